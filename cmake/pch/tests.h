// The tests' precompiled header: the libraries' headers and Qt Test.
#include "libraries.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Turns each test file's QTEST_MAIN into a registration in its subsystem's
// test program: the one project header here.
#include "../../tests/support/testprogram.h"
