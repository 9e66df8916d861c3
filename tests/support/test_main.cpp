/*
 * Keeps a name-keyed table of test classes, filled as each class's static registration runs. main
 * looks up the class named by the first argument and drops that argument. It runs the class's
 * initMain, builds the class's application when it asks for one, and then runs the class.
 */
#include "support/test_main.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace support {
namespace {

std::map<std::string, TestEntry>& registry() {
    // A function-local static is built on its first call, so registrations from other files'
    // static initializers find it whatever order those initializers run in.
    static std::map<std::string, TestEntry> entries;
    return entries;
}

} // namespace

bool registerTest(const TestEntry& entry) {
    // A second entry under a name already taken is refused, returns false and leaves the first
    // entry in place.
    return registry().emplace(entry.name, entry).second;
}

} // namespace support

// <program> <test class> [Qt Test arguments...]
int main(int argc, char* argv[]) {
    const auto& entries = support::registry();
    const auto found = argc > 1 ? entries.find(argv[1]) : entries.end();
    if (found == entries.end()) {
        std::fprintf(stderr, "Usage: %s <test class> [Qt Test arguments]\nTest classes:\n", argv[0]);
        for (const auto& [name, entry] : entries)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // Qt Test sees the program's name and the arguments after the class.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int testArgc = argc - 1;
    const support::TestEntry& entry = found->second;
    entry.initMain();
    std::unique_ptr<QCoreApplication> app;
    if (entry.makeApp) app = entry.makeApp(testArgc, args.data());
    return entry.run(testArgc, args.data());
}
