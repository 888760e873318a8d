// Linked into every test program: texts captured for the T-SQL check
// (HALVERN_SQL_CAPTURE) name the test, the test function and the data row
// that sent them (a folder's program runs several tests: see
// tests/support/testprogram.h).
#include <QTest>

#include "platform/db/sqlcapture.h"

namespace {

QString currentTest() {
  static const QString test = qEnvironmentVariable("HALVERN_TEST_NAME");
  QString where = test;
  if (const char *f = QTest::currentTestFunction()) where += (where.isEmpty() ? "" : " ") + QString::fromLatin1(f);
  if (const char *tag = QTest::currentDataTag()) where += QStringLiteral("(%1)").arg(QString::fromUtf8(tag));
  return where;
}

const bool installed = [] {
  hv::db::setSqlCaptureOrigin(currentTest);
  return true;
}();

}  // namespace
