#pragma once
// The movement screens on a demo suite: the suite found as the running
// program finds it, the data modules the screens use (master and jail
// configuration, movements), and a plain connection per database to check
// what the screens show against hand-written queries.
#include <QStringList>

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/suite_fixture.h"

class TdtmJAILCFG;
class TdtmMastCfg;
class TdtmMove;

namespace frames_test {

class MovementSuite {
 public:
  MovementSuite();
  ~MovementSuite();

  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  hv::db::Connection &empmast() { return empmast_; }

  // The values of the first column of a query, sorted.
  static QStringList column(hv::db::Connection &c, const QString &sql);
  static QVariant scalar(hv::db::Connection &c, const QString &sql);
  // The unique keys of the rows a dataset holds, sorted.
  static QStringList uniqueKeys(hv::db::DataSet &ds);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmMove> move_;
  hv::db::Connection jail_, empmast_;
};

}  // namespace frames_test
