#pragma once
// The tests of one folder (tests/<subsystem>, with its subfolders) share one
// program: each test file's QTEST_MAIN, QTEST_GUILESS_MAIN or
// QTEST_APPLESS_MAIN registers the file's main under the file's test name
// (its path below tests/ without ".cpp", "/" read as "_":
// "movement_test_mainwindow"), and the program runs the test its first
// argument names, as its own process:
//
//   bin/tests_movement movement_test_mainwindow [Qt Test options]
//
// A test file that needs a main of its own (a child process's part, an
// application object of its own) writes it as
//
//   HALVERN_TEST_MAIN(argc, argv) { ...; return QTest::qExec(&t, argc, argv); }
//
// A child process that a test starts with QCoreApplication::
// applicationFilePath() runs the same test's main again (the program
// passes the running test on in HALVERN_TEST_NAME).
//
// Forced into every test source (or, in a build with precompiled headers,
// included at the end of the tests' one, cmake/pch/tests.h), so that every
// test file sees it after Qt Test.
#include <QTest>

namespace hv::test {

using TestMain = int (*)(int argc, char **argv);

// Registers `main` as the test of the source file `file` (its __FILE__).
struct TestProgramEntry {
  TestProgramEntry(const char *file, TestMain main);
};

}  // namespace hv::test

#ifndef QTEST_MAIN_WRAPPER
#error "Qt Test no longer defines QTEST_MAIN_WRAPPER: tests/support/testprogram.h needs a look"
#endif
#undef QTEST_MAIN_WRAPPER
// Qt Test's own main, under another name and registered.
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                   \
  HALVERN_TEST_MAIN(argc, argv) {                                                             \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                   \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                        \
    __VA_ARGS__                                                                               \
    TestObject tc;                                                                            \
    QTEST_SET_MAIN_SOURCE_PATH                                                                \
    return QTest::qExec(&tc, argc, argv);                                                     \
  }

#define HALVERN_TEST_MAIN(argc, argv)                                                         \
  static int halvernTestMain(int argc, char **argv);                                          \
  static const ::hv::test::TestProgramEntry halvernTestProgramEntry(__FILE__, &halvernTestMain); \
  static int halvernTestMain(int argc, char **argv)
