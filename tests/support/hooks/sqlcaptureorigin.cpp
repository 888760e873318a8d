// Linked into every test program: texts captured for the T-SQL check
// (HALVERN_SQL_CAPTURE) name the test function and data row that sent them
// (the program's name, or the test's that a subsystem's test program
// runs, names the test file).
#include <QTest>

#include "platform/db/sqlcapture.h"

namespace {

QString currentTest() {
  QString where;
  if (const char *f = QTest::currentTestFunction()) where = QString::fromLatin1(f);
  if (const char *tag = QTest::currentDataTag()) where += QStringLiteral("(%1)").arg(QString::fromUtf8(tag));
  return where;
}

const bool installed = [] {
  hv::db::setSqlCaptureOrigin(currentTest);
  return true;
}();

}  // namespace
