#pragma once
// The benchmarks make one program: each benchmark's file is compiled in a namespace of its
// own (see noval_benchmark_program in cmake/Noval.cmake), its main registered under its name,
// and the program, called as bench_<name> (a hard link to it), runs that one.

namespace bench {

using BenchmarkMain = int (*)(int argc, char** argv);

// Registers the main of the benchmark <name>; returns true, for a static initialiser.
bool registerBenchmark(const char* name, BenchmarkMain run);

} // namespace bench
