#pragma once
// The booking module's demo fixture with what the record view needs beside
// it (master configuration, spelling), an officer signed in by name, and
// the demo bookings the record view tests open.
#include <functional>
#include <memory>

#include <QByteArray>
#include <QMap>

#include "karrow_fixture.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "tds/tdstestserver.h"

class TdtmMastCfg;
class TdtmSpellCheck;
class TdtmJailMNI;
class TdtmKRIncident;
class TfraCases;
class TfrmDetails;
class QAbstractButton;
class QLineEdit;
class QWidget;

namespace recordview_test {

enum class Mode { Current, Released, ViewOnly, Insert };

class RecordViewSuite {
 public:
  // `prepare` runs on the new suite before the data modules are made.
  explicit RecordViewSuite(const std::function<void(const hv::test::TempSuite &)> &prepare = {});
  ~RecordViewSuite();

  karrow_test::KarrowSuite &karrow() { return *karrow_; }
  TdtmKarrow &dm();
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});
  void execute(const QString &sql, const hv::db::ParamValues &params = {});

  void signIn(const QString &login);
  // Every table of every database of the suite (tempdb aside), as a digest
  // of its rows; the audit log without its view and print rows.
  QMap<QString, QByteArray> tableDigests();
  // The first current adult booking (the one with a row on every tab), the
  // first released booking.
  QString demoBooking();
  QString releasedBooking();
  // Prepares the booking for `login` in `mode` (Insert: a new booking
  // appended as AddInmateRecord appends it) and makes the window, shown.
  std::unique_ptr<TfrmKRInmRecView> open(const QString &login, Mode mode, const QString &bookNo = QString());
  // The same, every box the opening shows answered and left unchecked.
  std::unique_ptr<TfrmKRInmRecView> openQuietly(const QString &login, Mode mode, const QString &bookNo = QString());
  // The UNIQUEKEY of the current booking `bookNo` (KARROW).
  QString bookingKey(const QString &bookNo);

 private:
  std::unique_ptr<karrow_test::KarrowSuite> karrow_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
  std::unique_ptr<TdtmSpellCheck> spell_;
};

// Clicks `opener` (a button of the record view) and runs `act` on the case
// window it opens, with its case frame, once the window is up; the window
// is then closed by its Close/Cancel button if `act` left it up. False when
// no case window came.
bool OnCaseWindow(QAbstractButton *opener, const std::function<void(QWidget *, TfraCases *)> &act);
// The case window as the record view opens it (a record-details window
// holding the case frame, 1024 wide), on the case `caseKey` of the
// booking `book`: the booking's cases read and the case made current.
// `frame` stays null when the case is not there.
void OpenCaseWindow(TdtmKarrow &dm, const QString &book, const QString &caseKey, std::unique_ptr<TfrmDetails> &window,
                    TfraCases *&frame);
// Turns `view` to the tab `tab` (the tab's loading run), every box it shows
// answered; the texts of those boxes.
QStringList TurnToTab(TfrmKRInmRecView &view, int tab);
// The rows `sql` selects from the jail database of `s`, as text: a row's
// values joined by '|' (a null as "<null>"), the rows by new lines.
QString RowsText(RecordViewSuite &s, const QString &sql, const hv::db::ParamValues &params = {});
// Gives the booking `from` the number `to` in every table of the jail
// database of `s` that holds a booking number (a BOOKNO column).
void RenumberBooking(RecordViewSuite &s, const QString &from, const QString &to);
// The statements of `sent` that hold one of `values` in their text, as
// it is or written as a quoted literal (its quotes doubled).
QStringList StatementsHolding(const QStringList &sent, const QStringList &values);
// Clicks `w`, which must be there and enabled (the actions' state brought
// up to date before and after).
void ClickEnabled(QWidget *w);
// `text` typed over the box's text, then Tab.
void TypeInto(QLineEdit *box, const QString &text);
// In the charge editor of Add Charge (`editor`): Edit Charge Record, a
// theft statute, one count, `bond` typed when given; then the button named
// `leave` pressed.
void FillCharge(QWidget *editor, const QString &bond, const char *leave);
// The officer may no longer change a released booking: the right to edit
// released bookings is taken from every officer of the suite `s`.
void RevokeEditReleased(RecordViewSuite &s);
// The flag (bit) columns of the jail table `table`, as its schema declares
// them, that are NULL in the row whose UNIQUEKEY is `key`.
QStringList unsetFlags(RecordViewSuite &s, const QString &table, const QString &key);
// How wide `title` is in a title bar (the bold face title bars use), and
// the room a 1024-pixel screen leaves it beside the frame's icon and
// buttons (about 110 pixels).
int TitleBarWidth(const QString &title);
inline constexpr int kTitleBarRoom = 1024 - 110;

}  // namespace recordview_test

// Makes the suite `s` for the current row of a test's table: on SQL Server
// through the FreeTDS driver (the TDS test server started into `server`)
// for the rows named "..., SQL Server", on the embedded suite otherwise.
#define RECORDVIEW_SUITE_FOR_ROW(s, server)                                                       \
  do {                                                                                          \
    QString notServed_;                                                                         \
    (s) = std::make_unique<recordview_test::RecordViewSuite>(                                   \
        hv::test::TdsTestServer::servingSqlServerRows((server), &notServed_));                  \
    if (server) {                                                                               \
      HV_NEED_TDS_SERVER(*(server));                                                            \
      QVERIFY2(notServed_.isEmpty(), qPrintable(notServed_));                                   \
      QCOMPARE((s)->dm().dbJAIL.dialect(), hv::db::Dialect::SqlServer);                          \
    }                                                                                           \
  } while (0)
