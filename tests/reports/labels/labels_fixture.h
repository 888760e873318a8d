#pragma once
// A demo suite with the data modules the record window's Identifications
// items use (access, shared settings, master and jail configuration, the
// booking data module), a booking opened as the record window opens it,
// and the catching of the previews the items print to.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "support/suite_fixture.h"

class TdtmAccess;
class TdtmSharedINI;
class TdtmMastCfg;
class TdtmJAILCFG;
class TdtmKarrow;

namespace labels_test {

// A booking of the demo suite.
struct Booking {
  QString bookNo, mniNo, uniqueKey, facility, last, first, middle, title;
  bool released = false;
};

class LabelSuite {
 public:
  LabelSuite();
  ~LabelSuite();

  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  TdtmKarrow &karrow() { return *karrow_; }

  // A current booking with a picture, or a released one.
  Booking currentBooking();
  Booking releasedBooking();
  // The first booking of `table` (KARROW or KRHISTO) meeting `condition`.
  Booking booking(const QString &table, const QString &condition);
  // Opens the booking as the record window does: the officer's rights and
  // facility, the booking row in use and its source.
  void view(const Booking &b, const QString &login = QStringLiteral("DEMO_FA"));

  // The test's own statements on the jail database.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  QStringList row(const QString &sql, const hv::db::ParamValues &params = {});
  void execute(const QString &sql, const hv::db::ParamValues &params = {});

  // Audit rows with that second note: their number, and the last one's
  // KEY1, KEY2, KEY3, EVENT_TABLE, EVENT, USER_ID.
  int audits(const QString &note2);
  QStringList lastAudit(const QString &note2);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmSharedINI> shared_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmKarrow> karrow_;
  hv::db::Connection jail_;
};

// While it lives, previews are caught instead of shown; each caught
// document is kept, and saved as a picture of its first page under
// HALVERN_SCREENSHOT_DIR when that variable is set and `screenshot` names
// the picture.
class PreviewCatcher {
 public:
  PreviewCatcher();
  ~PreviewCatcher();
  QList<std::shared_ptr<const hv::report::Document>> documents;
  QString screenshot;
};

// The text primitives of a page whose text is `text`, in page order.
QList<hv::report::Primitive> textsOf(const hv::report::Document &doc, int page, const QString &text);
// The text printed on the same line right after the text `caption`.
QString textRightOf(const hv::report::Document &doc, int page, const QString &caption);
// The first primitive of a page filled with a colour (a filled shape).
const hv::report::Primitive *firstFilledShape(const hv::report::Document &doc, int page);

}  // namespace labels_test
