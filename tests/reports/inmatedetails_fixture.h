#pragma once
// The record view's inmate-detail reports and windows on a demo suite: the
// data modules the booking data module is created after, the booking data
// module, a booking opened as the record view opens it (the booking row in
// use, its context fields, the officer's rights), and previews caught
// instead of shown.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "platform/db/connection.h"

#include <functional>
#include "platform/report/document.h"
#include "support/suite_fixture.h"

class TdtmAccess;
class TdtmSharedINI;
class TdtmMastCfg;
class TdtmJAILCFG;
class TdtmKarrow;

namespace inmate_test {

class InmateSuite {
 public:
  InmateSuite();
  ~InmateSuite();
  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  hv::db::Connection &mni() { return mni_; }
  TdtmKarrow &karrow() { return *karrow_; }

  // A test's own statements (kept out of the T-SQL check).
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  int count(const QString &sql, const hv::db::ParamValues &params = {}) { return scalar(sql, params).toInt(); }
  void exec(const QString &sql, const hv::db::ParamValues &params = {});
  void execMni(const QString &sql, const hv::db::ParamValues &params = {});
  void execCfg(const QString &sql, const hv::db::ParamValues &params = {});

  // A demo booking: current or released; with days of work credit when
  // `worker` (else one without).
  QString demoBooking(bool released, bool worker = false);
  // Opens the booking as the record view does, for an officer.
  void openBooking(const QString &bookNo, bool released, const QString &user = QStringLiteral("DEMO_FA"));
  // Audit rows of a table and note.
  int auditRows(const QString &table, const QString &note);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmSharedINI> shared_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmKarrow> karrow_;
  hv::db::Connection jail_, mni_, cfg_;
};

// The signature sets registered with the signature store; -1 when one of
// them is gone but still listed.
int registeredSignatureSets();

// Catches report previews while it lives; each caught document is kept and,
// when HALVERN_SCREENSHOT_DIR is set and a name is given, its first page is
// saved as <dir>/reports/<name>.png.
class PreviewCatcher {
 public:
  PreviewCatcher();
  ~PreviewCatcher();
  QString screenshot;
  std::vector<std::shared_ptr<const hv::report::Document>> docs;
  // Runs while a caught preview is open.
  std::function<void()> whileOpen;
  QString pageText(int doc = 0, int page = 0) const;
};

}  // namespace inmate_test
