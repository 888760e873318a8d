#include "frames_fixture.h"

#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/dmMove.h"
#include "support/testsql.h"

namespace frames_test {

MovementSuite::MovementSuite() : suite_(std::make_unique<hv::test::TempSuite>()) {
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suite_->root(), {}});
  // In the order the program creates them.
  mastCfg_ = std::make_unique<TdtmMastCfg>();
  jailCfg_ = std::make_unique<TdtmJAILCFG>();
  move_ = std::make_unique<TdtmMove>();
  jail_.setConnectionString(suite_->jailConnectionString());
  empmast_.setConnectionString(suite_->empmastConnectionString());
}

MovementSuite::~MovementSuite() {
  move_.reset();
  jailCfg_.reset();
  mastCfg_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

QStringList MovementSuite::column(hv::db::Connection &c, const QString &sql) {
  QStringList values;
  for (const auto &row : c.select(sql).rows) values << row.value(0).toString();
  values.sort();
  return values;
}

QVariant MovementSuite::scalar(hv::db::Connection &c, const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = c.select(sql);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

QStringList MovementSuite::uniqueKeys(hv::db::DataSet &ds) {
  QStringList keys;
  const int field = ds.fieldByName(QStringLiteral("UNIQUEKEY")).index();
  for (int r = 0; r < ds.recordCount(); ++r) keys << ds.valueAt(r, field).toString();
  keys.sort();
  return keys;
}

}  // namespace frames_test
