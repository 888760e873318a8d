#include "support/suite_fixture.h"

#include <stdexcept>

#include "platform/sys/passwordhash.h"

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
