// The test classes of a folder share one program: each registers itself by its class name, and
// the program runs the class its command line names (the rest of the line goes to Qt Test).
// <QtTest> (tests/include) turns QTEST_MAIN and its kin into a registration, so a test is
// written as with Qt's own main and a new tst_*.cpp is picked up as it is.
#ifndef NOVAL_TESTS_SUPPORT_TEST_MAIN_H
#define NOVAL_TESTS_SUPPORT_TEST_MAIN_H

#include <memory>

class QCoreApplication;

namespace support {

struct TestEntry {
    const char* name;
    // Set-up that comes before the application (the class's initMain(), when it has one).
    void (*initMain)();
    // The application the class runs under; null for a class that wants none.
    std::unique_ptr<QCoreApplication> (*makeApp)(int& argc, char** argv);
    int (*run)(int argc, char** argv);
};

bool registerTest(const TestEntry& entry);

} // namespace support

#define NOVAL_TEST_ENTRY(TestObject, makeApp)                                                                \
    static const bool novalTestRegistered_##TestObject = support::registerTest(                              \
        {#TestObject, &QTest::Internal::callInitMain<TestObject>, makeApp, [](int argc, char** argv) {       \
             TestObject tc;                                                                                  \
             return QTest::qExec(&tc, argc, argv);                                                           \
         }});

// The application of QTEST_MAIN follows what the folder links, as Qt's does.
#define NOVAL_TEST_APP(Application)                                                                          \
    [](int& argc, char** argv) -> std::unique_ptr<QCoreApplication> {                                        \
        auto app = std::make_unique<Application>(argc, argv);                                                \
        app->setAttribute(Qt::AA_Use96Dpi, true);                                                            \
        return app;                                                                                          \
    }

#endif
