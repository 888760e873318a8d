#pragma once
// A demo suite with the data modules the booking data module is created
// after at start-up (access, shared settings, jail configuration), the
// suite configuration file found through the usual search, and a plain
// connection to the jail database to look at what the module wrote.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"

class TdtmAccess;
class TdtmSharedINI;
class TdtmJAILCFG;
class TdtmKarrow;

namespace karrow_test {

class KarrowSuite {
 public:
  // `prepare` runs on the new suite before the data modules are made (to
  // store shared settings they read at creation).
  explicit KarrowSuite(const std::function<void(const hv::test::TempSuite &)> &prepare = {});
  ~KarrowSuite();

  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  TdtmKarrow &karrow() { return *karrow_; }

  // One value of a query on the jail database (null without a row).
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  // A test's own statement on the jail database (kept out of the T-SQL check).
  void execute(const QString &sql, const hv::db::ParamValues &params = {});

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmSharedINI> shared_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmKarrow> karrow_;
  hv::db::Connection jail_;
};

}  // namespace karrow_test

// Makes the suite `s` for the current row of a test's table: on SQL Server
// through the FreeTDS driver (the TDS test server started into `server`)
// for the rows named "..., SQL Server", on the embedded suite otherwise.
// (Needs tds/tdstestserver.h.)
#define KARROW_SUITE_FOR_ROW(s, server)                                                         \
  do {                                                                                          \
    QString notServed_;                                                                         \
    (s) = std::make_unique<karrow_test::KarrowSuite>(                                           \
        hv::test::TdsTestServer::servingSqlServerRows((server), &notServed_));                  \
    if (server) {                                                                               \
      HV_NEED_TDS_SERVER(*(server));                                                            \
      QVERIFY2(notServed_.isEmpty(), qPrintable(notServed_));                                   \
      QCOMPARE((s)->karrow().dbJAIL.dialect(), hv::db::Dialect::SqlServer);                      \
    }                                                                                           \
  } while (0)
