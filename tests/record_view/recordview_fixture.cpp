/*
 * Wraps the booking-module fixture with the modules the record view needs and supplies helpers
 * that open the record-view window and case windows and drive their controls like an officer. The
 * master configuration and spell checker are made after the booking suite and released before it,
 * so they never outlive its connections. Most helpers refresh action state with
 * hv::ui::Action::updateAll and process pending events after each step, so enabled states and
 * slots triggered by clicks are settled before the test looks. The SQL helpers read the jail
 * database directly, and RenumberBooking and unsetFlags walk its schema through SQLite catalogue
 * queries.
 */
#include "recordview_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmSentencingNew.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "support/boundvalues.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmKRIncident.h"
#include "record_view/fmDetails.h"
#include "support/testsql.h"
#include "support/windowsweep/windowsweep.h"
#include "support/uitest.h"

namespace recordview_test {

RecordViewSuite::RecordViewSuite(const std::function<void(const hv::test::TempSuite &)> &prepare)
    : karrow_(std::make_unique<karrow_test::KarrowSuite>(prepare)) {
  mastCfg_ = std::make_unique<TdtmMastCfg>();
  // The spell checker is given the folder that holds the suite's ini file.
  spell_ = std::make_unique<TdtmSpellCheck>(QFileInfo(GetNolvaneIniFileName()).absolutePath());
}

RecordViewSuite::~RecordViewSuite() {
  // Modules made on first use belong to this suite.
  delete dtmKRIncident;
  delete dtmSentencingNew;
  // Clears the static hook so no later suite calls into a record view tied to this one's modules.
  TdtmKarrow::OpenNewBookingInRecordView = nullptr;
  spell_.reset();
  mastCfg_.reset();
  // Released in the reverse order of creation, the booking suite last because the others run on
  // its connections.
  karrow_.reset();
}

TdtmKarrow &RecordViewSuite::dm() { return karrow_->karrow(); }

QVariant RecordViewSuite::scalar(const QString &sql, const hv::db::ParamValues &params) {
  return karrow_->scalar(sql, params);
}

void RecordViewSuite::execute(const QString &sql, const hv::db::ParamValues &params) { karrow_->execute(sql, params); }

QMap<QString, QByteArray> RecordViewSuite::tableDigests() {
  const auto &suite = karrow_->suite();
  // The audit log's print, preview and view rows aside.
  return sweep_test::tableDigests(
      suite.configDir(), [&suite](const QString &db) { return suite.connectionString(db); }, {17, 18, 19});
}

void RecordViewSuite::signIn(const QString &login) { dtmAccess->SetUserName(login, true); }

QString RecordViewSuite::demoBooking() {
  // IFNULL counts a null juvenile or release flag as unset; ordering by booking number makes the
  // pick repeatable.
  return scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND IFNULL(NAMERELEAS, 0) = 0 "
                               "ORDER BY BOOKNO LIMIT 1"))
      .toString();
}

QString RecordViewSuite::releasedBooking() {
  return scalar(QStringLiteral("SELECT BOOKNO FROM KRHISTO ORDER BY BOOKNO LIMIT 1")).toString();
}

std::unique_ptr<TfrmKRInmRecView> RecordViewSuite::open(const QString &login, Mode mode, const QString &bookNo) {
  signIn(login);
  TdtmKarrow &k = dm();
  k.xsKRUserName = login;
  if (mode == Mode::Insert) {
    // Every question AddInmateRecord asks is answered Yes while it runs.
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    k.AddInmateRecord();
    k.FillBookingSideAccessLevels(login);
    // The module flags are set by hand to the state the record view expects for a new booking.
    k.xsJailTableInUse = &k.tblKarrow;
    k.xbIsRelease = k.xbViewMode = false;
    k.xbInsertMode = true;
  } else {
    TRecordViewRequest r;
    r.LoginName = login;
    r.Released = mode == Mode::Released;
    r.ViewOnly = mode == Mode::ViewOnly;
    r.BookNo = !bookNo.isEmpty() ? bookNo : r.Released ? releasedBooking() : demoBooking();
    // A booking that cannot be prepared gives nullptr and no window.
    if (!PrepareBookingForRecordView(r)) return nullptr;
  }
  auto w = std::make_unique<TfrmKRInmRecView>();
  w->show();
  // Lets the newly shown window finish the work it queues on showing before the test reads it.
  QApplication::processEvents();
  return w;
}

bool OnCaseWindow(QAbstractButton *opener, const std::function<void(QWidget *, TfraCases *)> &act) {
  bool shown = false;
  // Queued before the click so it runs inside the modal loop the click starts.
  hv::test::whenModal([&](QWidget *w) {
    auto *f = w->findChild<TfraCases *>();
    // A modal without a case frame is closed and leaves shown false.
    if (!f) {
      w->close();
      return;
    }
    shown = true;
    // Action states are refreshed first so act sees the case window's buttons as the officer
    // would.
    hv::ui::Action::updateAll();
    act(w, f);
    if (w->isVisible()) QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
  });
  hv::ui::Action::updateAll();
  QTest::mouseClick(opener, Qt::LeftButton);
  QApplication::processEvents();
  return shown;
}

void OpenCaseWindow(TdtmKarrow &dm, const QString &book, const QString &caseKey, std::unique_ptr<TfrmDetails> &window,
                    TfraCases *&frame) {
  frame = nullptr;
  SetParamsAndOpen(&dm.qryCases, QStringLiteral("BookNo"), book);
  // On failure QVERIFY returns from this function, leaving frame null and the window unmade.
  QVERIFY(dm.qryCases.locate(QStringLiteral("UNIQUEKEY"), caseKey));
  window = std::make_unique<TfrmDetails>();
  // The global frmDetails is pointed at this window while the test uses it.
  frmDetails = window.get();
  window->resize(1024, 740);
  frame = new TfraCases();
  window->FCreatedFrame = frame;
  // The frame is attached and set up in its container before the window is shown.
  frame->OnContainerSetup(window.get());
  window->show();
  QApplication::processEvents();
  hv::ui::Action::updateAll();
}

void ClickEnabled(QWidget *w) {
  QVERIFY(w);
  hv::ui::Action::updateAll();
  // The object name goes into the failure message so a disabled or missing control is easy to
  // identify.
  QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
  QTest::mouseClick(w, Qt::LeftButton);
  QApplication::processEvents();
  hv::ui::Action::updateAll();
}

void TypeInto(QLineEdit *box, const QString &text) {
  box->setFocus();
  // Selecting the existing text first makes the typing replace it.
  box->selectAll();
  QTest::keyClicks(box, text);
  // Tab moves focus off the box, so handlers that run on leaving it see the new text.
  QTest::keyClick(box, Qt::Key_Tab);
  QApplication::processEvents();
}

void FillCharge(QWidget *editor, const QString &bond, const char *leave) {
  auto *form = qobject_cast<TfrmKRCharges *>(editor);
  QVERIFY(form);
  ClickEnabled(form->findChild<QWidget *>(QStringLiteral("btnEditChargeRecord")));
  // Fills the charge's statute fields directly; the test stops here if the form refuses them.
  QVERIFY(form->ApplyStatute(QStringLiteral("812.014"), QStringLiteral("THEFT"), QStringLiteral("1234"),
                             QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("C"), QString()));
  TypeInto(form->dbedtCounts, QStringLiteral("1"));
  if (!bond.isEmpty()) TypeInto(form->dbedtBondAmount, bond);
  // leave is the object name of the button that ends the edit.
  ClickEnabled(form->findChild<QWidget *>(QLatin1String(leave)));
}

void RevokeEditReleased(RecordViewSuite &s) {
  const hv::test::TestOwnSql own;
  hv::db::Connection access;
  access.setConnectionString(s.karrow().suite().connectionString(QStringLiteral("UserAccess")));
  // Changes the rights table through its own connection to the UserAccess database, outside the
  // suite's modules.
  access.execute(QStringLiteral("UPDATE AccessV4 SET Level = 'XX' WHERE Suite = 'JAIL' AND Module = 'KARROW' AND "
                                "Section = 'EDIT_RELEASED'"));
}

std::unique_ptr<TfrmKRInmRecView> RecordViewSuite::openQuietly(const QString &login, Mode mode, const QString &bookNo) {
  // Runs open with a responder in scope for the boxes the opening shows.
  hv::ui::ScopedMessageResponder opening;
  return open(login, mode, bookNo);
}

QString RecordViewSuite::bookingKey(const QString &bookNo) {
  return scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{QStringLiteral("b"), bookNo}}).toString();
}

QStringList TurnToTab(TfrmKRInmRecView &view, int tab) {
  hv::ui::ScopedMessageResponder turning;
  view.NavigateTabs(tab);
  QApplication::processEvents();
  // The texts the responder collected while the tab loaded.
  return turning.texts();
}

QString RowsText(RecordViewSuite &s, const QString &sql, const hv::db::ParamValues &params) {
  const hv::test::TestOwnSql own;
  const auto rs = s.karrow().jail().select(sql, params);
  QStringList out;
  for (const auto &r : rs.rows) {
    QStringList values;
    for (const QVariant &v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    out << values.join(u'|');
  }
  return out.join(u'\n');
}

void RenumberBooking(RecordViewSuite &s, const QString &from, const QString &to) {
  const hv::test::TestOwnSql own;
  hv::db::Connection &jail = s.karrow().jail();
  for (const auto &t : jail.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")).rows)
    for (const auto &c : jail.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.value(0).toString())).rows)
      if (c.value(1).toString().compare(QLatin1String("BOOKNO"), Qt::CaseInsensitive) == 0)
        jail.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = :to WHERE \"%2\" = :from")
                         .arg(t.value(0).toString(), c.value(1).toString()),
                     {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}});
}

QStringList StatementsHolding(const QStringList &sent, const QStringList &values) {
  return hv::test::StatementsHolding(sent, values);
}

QStringList unsetFlags(RecordViewSuite &s, const QString &table, const QString &key) {
  const hv::test::TestOwnSql own;
  hv::db::Connection &jail = s.karrow().jail();
  QStringList unset;
  for (const auto &c : jail.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)).rows) {
    if (c.value(2).toString().compare(QLatin1String("bit"), Qt::CaseInsensitive) != 0) continue;
    const QString column = c.value(1).toString();
    const auto rs = jail.select(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UNIQUEKEY = :k").arg(column, table),
                                {{QStringLiteral("k"), key}});
    // A missing row gives a single marker entry instead of column names, found on the first bit
    // column; a table with no bit columns returns an empty list either way.
    if (rs.rows.empty()) return {QStringLiteral("(no row %1)").arg(key)};
    if (rs.rows.front().value(0).isNull()) unset << column;
  }
  return unset;
}

int TitleBarWidth(const QString &title) {
  // The application font made bold stands in for the title-bar face.
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  return QFontMetrics(titleFont).horizontalAdvance(title);
}

}  // namespace recordview_test
