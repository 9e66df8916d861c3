/*
 * Keeps a table from benchmark name to main, filled by registerBenchmark from each benchmark's
 * static initialiser. main() takes the last path part of argv[0], drops a leading "bench_" and
 * runs that entry; an unknown name lists the known ones and exits with 2.
 */
#include "harness/benchmark_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace bench {

namespace {

std::map<std::string, BenchmarkMain>& benchmarks() {
    static std::map<std::string, BenchmarkMain> all;
    return all;
}

} // namespace

bool registerBenchmark(const char* name, BenchmarkMain run) {
    benchmarks()[name] = run;
    return true;
}

} // namespace bench

// Runs the benchmark the program's own name (bench_<name>) names.
int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    std::string name = slash ? slash + 1 : argv[0];
    if (name.rfind("bench_", 0) == 0) name.erase(0, 6);
    const auto& all = bench::benchmarks();
    if (auto found = all.find(name); found != all.end()) return found->second(argc, argv);
    std::fprintf(stderr, "Run a benchmark by its program's name, one of:");
    for (const auto& [known, run] : all)
        std::fprintf(stderr, " bench_%s", known.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
