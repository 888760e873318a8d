#include "support/suite_fixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "platform/sys/passwordhash.h"
#include "support/testsupport.h"

namespace hv::test {

namespace {
QString checkedPath(const QTemporaryDir &dir) {
  if (!dir.isValid()) throw std::runtime_error("Cannot create a temporary folder for the test suite");
  return dir.path() + QStringLiteral("/suite");
}
}  // namespace

QDateTime TempSuite::demoNow() { return QDateTime(QDate(2024, 3, 14), QTime(10, 30)); }

hv::schema::DemoSize TempSuite::defaultDemoSize() {
  hv::schema::DemoSize size;
  size.now = demoNow();
  return size;
}

TempSuite::TempSuite(Kind kind, const hv::schema::DemoSize &size) : layout_(checkedPath(dir_)) {
  // Password hashes of test suites take the least work, to keep tests quick.
  hv::sys::setPasswordHashIterations(hv::sys::kMinimumPasswordHashIterations);
  if (kind == Empty)
    hv::schema::SuiteBuilder::createEmpty(layout_.root());
  else
    hv::schema::SuiteBuilder::createDemo(layout_.root(), size);
}

}  // namespace hv::test

namespace hv::test {
QString TempSuite::installTestLibrary(const QString &fileName, const QString &subdir) const {
  const QString from = binaryDir() + QStringLiteral("/testlibs/") + (subdir.isEmpty() ? QString() : subdir + u'/') + fileName;
  const QString to = layout_.libDir() + u'/' + fileName;
  QDir().mkpath(layout_.libDir());
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw std::runtime_error(("Cannot copy the test library " + from).toStdString());
  return to;
}
}  // namespace hv::test
