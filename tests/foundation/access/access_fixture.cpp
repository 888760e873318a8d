#include "access_fixture.h"

#include <QFile>

#include "foundation/config/nolvaneini.h"
#include "schema/suite/demosignin.h"
#include "support/testsql.h"

namespace access_test {

namespace {
std::unique_ptr<hv::db::Connection> connect(const QString &connStr) {
  auto c = std::make_unique<hv::db::Connection>();
  c->setConnectionString(connStr);
  return c;
}

hv::schema::DemoSize smallDemo() {
  hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
  size.facilities = 1;
  size.movements = 20;
  return size;
}
}  // namespace

AccessSuite::AccessSuite() {
  const QString passwords[] = {kPasswordFA, kPasswordLA, kPasswordXX, kPasswordNoJuv};
  const QStringList users = hv::schema::demoSignInUserNames();
  for (int i = 0; i < users.size(); ++i)
    qputenv(qPrintable(hv::schema::demoPasswordVariable(users[i])), passwords[i].toLower().toUtf8());
  suite_ = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, smallDemo());
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QString(), {}});
  QFile ini(suite_->iniFile());
  if (!ini.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(suite_->iniFile()));
  ini_ = ini.readAll();
  empmast_ = connect(suite_->empmastConnectionString());
  userAccess_ = connect(suite_->connectionString(QStringLiteral("UserAccess")));
  cfg_ = connect(suite_->cfgConnectionString());
}

AccessSuite::~AccessSuite() {
  empmast_.reset();
  userAccess_.reset();
  cfg_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

void AccessSuite::setIniExtra(const QString &text) {
  QFile f(suite_->iniFile());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(suite_->iniFile()));
  f.write(ini_ + '\n' + text.toUtf8());
}

QVariant AccessSuite::scalar(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = c.select(sql, params);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

int AccessSuite::loginHistoryRows(const QString &userName) {
  return scalar(empmast(), QStringLiteral("SELECT count(*) FROM LoginHistory WHERE UserName = :u"), {{QStringLiteral("u"), userName}})
      .toInt();
}

}  // namespace access_test
