#include "frames_fixture.h"

#include "foundation/config/nolvaneini.h"
#include "movement/dmMove.h"

namespace frames_test {

MovementSuite::MovementSuite() : suite_(std::make_unique<hv::test::TempSuite>()) {
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suite_->root(), {}});
  move_ = std::make_unique<TdtmMove>();
  jail_.setConnectionString(suite_->jailConnectionString());
  empmast_.setConnectionString(suite_->empmastConnectionString());
  auto lookup = [this](TNvMSQuery &q, const QString &sql) {
    q.setConnection(&move_->dbJail);
    q.setSqlText(sql);
  };
  // Gender and race codes as the master configuration lists them.
  lookup(gender_, QStringLiteral("SELECT 'F' AS GENDER, 'FEMALE' AS DESCRIPT UNION ALL SELECT 'M', 'MALE' "
                                 "UNION ALL SELECT 'U', 'UNKNOWN'"));
  lookup(race_, QStringLiteral("SELECT 'A' AS RACE, 'ASIAN' AS DESCRIPT UNION ALL SELECT 'B', 'BLACK' "
                               "UNION ALL SELECT 'H', 'HISPANIC' UNION ALL SELECT 'I', 'AMERICAN INDIAN' "
                               "UNION ALL SELECT 'U', 'UNKNOWN' UNION ALL SELECT 'W', 'WHITE'"));
  lookup(movement_, QStringLiteral("SELECT MOVEMENT, DESCRIPT FROM CFGMOVE ORDER BY MOVEMENT"));
  lookup(court_, QStringLiteral("SELECT COURT, CITY, STATE FROM CFGCOURT ORDER BY COURT"));
  lookup(vehicle_, QStringLiteral("SELECT VEHICLE, DESCRIPT FROM CFGVEH ORDER BY VEHICLE"));
}

MovementSuite::~MovementSuite() {
  for (TNvMSQuery *q : {&gender_, &race_, &movement_, &court_, &vehicle_}) q->close();
  move_.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

hv::movement::THalvernSearchLookups MovementSuite::lookups() {
  return {&gender_, &race_, &movement_, &court_, &vehicle_};
}

QStringList MovementSuite::column(hv::db::Connection &c, const QString &sql) {
  QStringList values;
  for (const auto &row : c.select(sql).rows) values << row.value(0).toString();
  values.sort();
  return values;
}

QVariant MovementSuite::scalar(hv::db::Connection &c, const QString &sql) {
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
