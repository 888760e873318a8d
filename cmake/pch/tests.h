// The tests' precompiled header: the libraries' headers and Qt Test.
#include "libraries.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
