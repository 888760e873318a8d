#pragma once
// What the tests of stored interview forms share.
#include <QString>
#include <QVariant>

#include "support/suite_fixture.h"

namespace userforms_test {

// One column of the jail database row with that UNIQUEKEY, read on a
// connection of its own (as another program would see it).
QVariant JailValue(const hv::test::TempSuite &suite, const QString &table, const QString &column, const QString &key);

}  // namespace userforms_test
