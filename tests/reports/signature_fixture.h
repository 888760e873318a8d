#pragma once
// The signature step on a demo suite: the data modules the booking data
// module is created after, the booking data module itself, and a test
// report holder whose small layout prints the officer's and the inmate's
// stored signature (SIGNATUREIMAGE) as the booking screens' report holders
// do.
#include <QString>
#include <QVariant>

#include <memory>

#include "platform/db/connection.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"
#include "support/suite_fixture.h"

class TdtmAccess;
class TdtmSharedINI;
class TdtmJAILCFG;
class TdtmKarrow;

namespace signature_test {

class SignatureSuite {
 public:
  SignatureSuite();
  ~SignatureSuite();
  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  hv::db::Connection &cfg() { return cfg_; }
  // A test's own statement and one value of it (null without a row).
  QVariant scalar(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params = {});
  void exec(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params = {});
  // A booking of the current inmates.
  QString bookNo();
  void setCaptureSignatures(bool on);
  // Shows a released booking (true) or a current one.
  void setReleasedBooking(bool released);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmSharedINI> shared_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmKarrow> karrow_;
  hv::db::Connection jail_, cfg_;
};

// A report holder: the booking receipt with the officer's (type 1,
// position 1) and the inmate's (type 2, position 2) signature.
class TestReportHolder {
 public:
  TestReportHolder();
  hv::report::Report report;
  hv::report::MemoryPipeline booking;
  TSignatureDataSet officer, inmate;
};

}  // namespace signature_test
