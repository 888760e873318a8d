// The record view at a site, every suite connection reaching SQL Server
// through the real FreeTDS ODBC driver (the TDS test server,
// tests/support/tds, at the site's connection strings): a booking opened
// and closed, a new case saved with a new charge through the case window,
// a property group released to the inmate through the property window.
// Each time the rows stored are what the officer was told, nothing was
// refused by the server, no transaction is left open and no record lock
// left behind.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QLineEdit>
#include <QTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/connection.h"
#include "platform/db/sqltokens.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/property/PropertyDialogParts.h"
#include "record_details/property/PropertyReleaseDialog.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "record_view/fmReleaseValidation.h"
#include "record_view/medicalscreeningdetail.h"
#include "record_view/recorddetailframes.h"
#include "record_details/dmKRIncident.h"
#include "platform/db/sqlcapturetap.h"
#include "reports/dmSignatures.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

class TestRecordViewSqlServer : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  QString notServed;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  // The audit rows of the booking with `note`: "<table>|<event>|<key2>|<key3>" each.
  QStringList audits(const QString &book, const QString &note) {
    const QString rows =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(EVENT_TABLE || '|' || EVENT || '|' || IFNULL(KEY2, '') || '|' || "
                              "IFNULL(KEY3, ''), ',') FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 = :n"),
               {{"b", book}, {"n", note}})
            .toString();
    return rows.isEmpty() ? QStringList() : rows.split(u',');
  }
  // What a site's server would have refused, and what a save left behind.
  void nothingRefusedNothingLeftOpen() {
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      // The save was a transaction of the driver.
      QVERIFY(!server->requests().filter(QStringLiteral("TM COMMIT")).isEmpty());
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }
  // Charges "CHRG<n>" of the current booking's case `caseNo`.
  void addCharges(const QString &caseNo, std::initializer_list<const char *> numbers) {
    TdtmKarrow &d = s->dm();
    for (const char *n : numbers)
      s->execute(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                                "PublicRecord, UNIQUEKEY) VALUES (:n, :i, :c, :b, :e, '812.014', 'THEFT', 1, 1, :u)"),
                 {{"n", QStringLiteral("CHRG") + QLatin1String(n)},
                  {"i", QString::fromLatin1(n).toInt()},
                  {"c", caseNo},
                  {"b", d.xsKRNO},
                  {"e", d.xsKRMNINO},
                  {"u", QStringLiteral("TDSCHARGE000000000") + QLatin1String(n)}});
  }
  // Whether the record locks held are exactly `names` (empty: none).
  bool lockNamesAre(const QString &names) {
    return scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(name), '') FROM tempdb.sqlite_master WHERE name LIKE "
                                 "'##LOCK%'"))
               .toString() == names;
  }
  static constexpr const char *kEmbedded = "embedded suite";
  static void suites() {
    QTest::addColumn<bool>("sqlServer");  // the row's name says it; init makes the suite
    QTest::newRow(kEmbedded) << false;
    QTest::newRow("SQL Server") << true;
  }
  static void click(QWidget *w) { recordview_test::ClickEnabled(w); }
  // The current booking opened on its Cases tab, the case window ready.
  std::unique_ptr<TfrmKRInmRecView> openOnTheCasesTab() {
    RegisterCaseDetailFrames();
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    if (view) view->NavigateTabs(dfkCase);
    return view;
  }

 private slots:
  void init() {
    // The rows that hold the same expectations on the embedded suite.
    if (QLatin1String(QTest::currentDataTag()).endsWith(QLatin1String(kEmbedded))) {
      s = std::make_unique<recordview_test::RecordViewSuite>();
      return;
    }
    s = std::make_unique<recordview_test::RecordViewSuite>(hv::test::TdsTestServer::serving(server, &notServed));
    HV_NEED_TDS_SERVER(*server);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
  }
  void cleanup() {
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    RegisterDetailFrame(dfkProperty, nullptr);
    RegisterDetailFrame(dfkMedicalScreening, nullptr);
    s.reset();
    server.reset();
  }

  void openedAndClosed_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("current booking") << Mode::Current;
    QTest::newRow("released booking") << Mode::Released;
  }
  void openedAndClosed() {
    QFETCH(Mode, mode);
    QCOMPARE(s->dm().dbJAIL.dialect(), hv::db::Dialect::SqlServer);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), mode);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Inmate Record [Book No # %1 ]").arg(s->dm().xsKRNO));
    w->close();
    w.reset();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    // The booking was read through the server.
    QVERIFY(!server->requests().filter(QStringLiteral("KARROW"), Qt::CaseInsensitive).isEmpty());
    const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
  }

  // The Cases tab's Add Record (its question answered Yes): an offense
  // number typed, Add Charge (Yes), in the charge editor a statute, one
  // count and Save And Exit, then the case window's Close (the
  // transmission it offers declined). The case and its charge are stored
  // with the booking's next numbers, each with its audit row, and the
  // case's first appearance movement with the next movement number; the
  // officer was only asked.
  void caseSavedWithANewCharge_data() { suites(); }
  void caseSavedWithANewCharge() {
    RegisterCaseDetailFrames();
    BookingIniProvider::SetCaseLevelMandatory(false);  // the charge needs no case level here
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    TdtmKarrow &d = s->dm();
    const QString book = d.xsKRNO;
    const int casesBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    const int lastCase = scalar(QStringLiteral("SELECT MAX(CASEINT) FROM KRCASE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    const int lastMove = scalar(QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    view->NavigateTabs(dfkCase);
    if (server) server->clearLog();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrNo});
    bool edited = false;
    QVERIFY(recordview_test::OnCaseWindow(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbAddRecord,
                                          [&](QWidget *w, TfraCases *f) {
                                            recordview_test::TypeInto(f->dbedtOffenseNo, QStringLiteral("OFF-TDS-1"));
                                            hv::test::whenModal(
                                                [&](QWidget *editor) {
                                                  if (!qobject_cast<TfrmKRCharges *>(editor)) return;  // not ours
                                                  edited = true;
                                                  recordview_test::FillCharge(editor, QString(), "btnSaveAndExit");
                                                },
                                                w);
                                            click(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")));
                                            click(f->fraJailCloseCancelBtn->bbButton);
                                          }));
    QVERIFY2(edited, qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Add new CASE record?"), QStringLiteral("Add new CHARGE record?"),
                                         QStringLiteral("This case has not been transmitted to the court. Are you ready "
                                                        "to transmit to court?, click [Yes] otherwise answer [No]")}));
    // The case as stored: one more of the booking, open, with the typed
    // offense number and the booking's next case number.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{"b", book}}).toInt(),
             casesBefore + 1);
    const QString caseNo = scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO = 'OFF-TDS-1'"),
                                  {{"b", book}})
                               .toString();
    QCOMPARE(caseNo, QStringLiteral("CASE%1").arg(lastCase + 1, 4, 10, QLatin1Char('0')));
    QCOMPARE(scalar(QStringLiteral("SELECT ACTIVE || '|' || CANCEL || '|' || LENGTH(UNIQUEKEY) FROM KRCASE WHERE CASENO = "
                                   ":c AND BOOKNO = :b"),
                    {{"c", caseNo}, {"b", book}})
                 .toString(),
             QStringLiteral("1|0|22"));
    // Its one charge, the case's first: the statute and count the officer
    // gave.
    const QString chargeNo = QStringLiteral("CHRG0001");
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CHARGENO || '|' || CHARGEINT || '|' || FSN || '|' || COUNTS || "
                                   "'|' || LENGTH(UNIQUEKEY)) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c"),
                    {{"b", book}, {"c", caseNo}})
                 .toString(),
             chargeNo + QStringLiteral("|1|812.014|1|22"));
    // The first appearance the new case brings, with the booking's next
    // movement number, linked to the case, not yet done.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(M.MOVENO || '|' || M.MOVEINT || '|' || M.MOVETYPE || '|' || "
                                   "M.DEST || '|' || M.FIRSTAPPEAR || M.TRANSREQ || M.COMPLETE || M.CANCELED) FROM KRMOVE "
                                   "M JOIN KRCASE C ON C.UNIQUEKEY = M.MOVELINK WHERE M.BOOKNO = :b AND C.CASENO = :c AND "
                                   "C.BOOKNO = :b"),
                    {{"b", book}, {"c", caseNo}})
                 .toString(),
             QStringLiteral("MOV%1|%2|F|First Appearance Automatic Entry (Complete Schedule When Info Available)|1100")
                 .arg(lastMove + 1, 4, 10, QLatin1Char('0'))
                 .arg(lastMove + 1));
    // The audit rows: the case first stored by Add Charge under the add's
    // own row (no second row for the same change), saved again by Close
    // (its court case number filled in), the charge added.
    const QString caseRow = QStringLiteral("KRCASE|%1|%2|%3").arg(int(etUpdate)).arg(d.xsKRMNINO, caseNo);
    QCOMPARE(audits(book, QStringLiteral("Save Case Record - Case Record Window")), (QStringList{caseRow}));
    QCOMPARE(audits(book, QStringLiteral("Add Charge Record %1").arg(chargeNo)),
             QStringList{QStringLiteral("KRCHARGE|%1|%2|%3").arg(int(etAdd)).arg(d.xsKRMNINO, caseNo)});
    // The case tab lists it.
    QVERIFY(d.qryCases.locate(QStringLiteral("CASENO"), caseNo));
    nothingRefusedNothingLeftOpen();
  }

  // A charge added with a bond to a case whose LEO bond follows its
  // charges (the Cases tab's View Record, Add Charge, a statute, one count
  // and a bond of 500, Save And Exit): the server refuses the commit (its
  // transaction log full). The officer is told once and keeps the charge
  // window; neither the charge nor the case's bond is stored, no audit
  // row; the server was sent nothing else it refused (the case's lock,
  // let go by its post inside the transaction, is dropped once), and once
  // the window is left no lock stays.
  void chargeWithTheCaseBondRefusedAsItCommits_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("SQL Server") << true;
  }
  void chargeWithTheCaseBondRefusedAsItCommits() {
    BookingIniProvider::SetCaseLevelMandatory(false);
    const QString book = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KRCASE SET BONDLEO = 1, BONDJUD = 0, BONDLEOAMOUNT = 0 WHERE BOOKNO = :b"),
               {{"b", book}});
    auto view = openOnTheCasesTab();
    QVERIFY(view && !s->dm().qryCases.isEmpty());
    TdtmKarrow &d = s->dm();
    const QString caseKey = d.qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString caseNo = d.qryCases.fieldByName(QStringLiteral("CASENO")).asString();
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c) || '|' || "
                                   "(SELECT BONDLEOAMOUNT FROM KRCASE WHERE UNIQUEKEY = :k) || '|' || (SELECT COUNT(*) "
                                   "FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 LIKE 'Add Charge Record%')"),
                    {{"b", book}, {"c", caseNo}, {"k", caseKey}})
          .toString();
    };
    const QString before = stored();
    QStringList asked;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r.text;
      if (r.text.startsWith(QLatin1String("This case has not been transmitted"))) return int(hv::ui::mrNo);
      return r.buttons.testFlag(hv::ui::mbYes) ? int(hv::ui::mrYes) : int(hv::ui::mrOk);
    });
    const auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    bool edited = false, keptUp = false;
    QStringList toldOnSave;
    QString storedAfterFailure;
    if (server) server->clearLog();
    QVERIFY(recordview_test::OnCaseWindow(
        view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, [&](QWidget *w, TfraCases *f) {
          hv::test::whenModal(
              [&](QWidget *editor) {
                if (!qobject_cast<TfrmKRCharges *>(editor)) return;  // not ours
                edited = true;
                server->failNext(QStringLiteral("COMMIT"), 9002,
                                 QStringLiteral("The transaction log for database 'JAIL' is full due to 'LOG_BACKUP'."));
                const qsizetype was = asked.size();
                recordview_test::FillCharge(editor, QStringLiteral("500"), "btnSaveAndExit");
                toldOnSave = asked.mid(was).filter(QStringLiteral("full"));
                keptUp = editor->isVisible();
                storedAfterFailure = stored();
                if (editor->isVisible()) click(editor->findChild<QWidget *>(QStringLiteral("btnCancel")));
                if (editor->isVisible()) static_cast<QDialog *>(editor)->reject();
              },
              w);
          click(f->findChild<QWidget *>(QStringLiteral("btnAddCharge")));
          click(f->fraJailCloseCancelBtn->bbButton);
        }));
    QVERIFY2(edited, qPrintable(asked.join(u'|')));
    QCOMPARE(toldOnSave.size(), 1);
    QVERIFY(keptUp);
    QCOMPARE(storedAfterFailure, before);
    if (server) {
      const QStringList errors = server->errorsBut({9002});
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QCOMPARE(server->sessionsInTransaction(), QStringList());
    }
    QVERIFY(!d.dbJAIL.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    view->close();
  }

  // Release Inmate pressed while the booking is still stored; another
  // workstation releases the inmate or deletes the booking while the
  // officer is asked about the release sheet: after the release has locked
  // the booking, before its first write (the property's release, or with
  // no property held the issued property's return). The officer is told
  // once, in the booking's own words; nothing is written, no audit row,
  // nothing left open or locked; the window keeps showing the booking, only
  // to be viewed, and closes without a question.
  void releaseOfABookingGoneMeanwhile_data() {
    QTest::addColumn<bool>("released");      // else deleted
    QTest::addColumn<bool>("propertyHeld");  // else only the issued property is given back
    QTest::newRow("released, property held") << true << true;
    QTest::newRow("deleted, issued property only") << false << false;
  }
  void releaseOfABookingGoneMeanwhile() {
    QFETCH(bool, released);
    QFETCH(bool, propertyHeld);
    recordview_test::RevokeEditReleased(*s);
    const QString book = s->demoBooking();
    s->execute(QStringLiteral(
                   "UPDATE KARROW SET RELDATE = '2026-12-12 00:00:00', RELTIME = '1899-12-30 09:30:00', RELOFFNAME = "
                   "'SGT. OFFICER', RELOFFNO = 'E1001', RELSUPNAME = 'SGT. OFFICER', RELSUPNO = 'E1001', RELTIMESERVED = "
                   "1, RELESCAPE = 0, RELOTH = 0, RELROR = 0, RELCOURTORDER = 0, RELTXR = 0, RELDEMANDAGENCY = 0, RELEXT "
                   "= 0, RELCARECENTER = 0, BONDOUT = 0, RELFUR = 0, BONDOUTAMOUNT = NULL, DONOTREL = 0, HOLD = 0, "
                   "HOLDEXT = 0, RELEXTTO = NULL, RELDEMANDAGNCYDESC = NULL, JURISDICTION = 'Ashby Police Department', "
                   "INMATESTATUS = 'PT', SexualPredator = 0, SexOffender = 0, BOOKDATE = '2026-12-01 00:00:00', "
                   "BOOKTIME = '1899-12-30 08:00:00' WHERE BOOKNO = :b"),
               {{"b", book}});
    s->execute(QStringLiteral("UPDATE KRCASE SET CANCEL = 1 WHERE BOOKNO = :b"), {{"b", book}});
    s->execute(QStringLiteral("UPDATE KRCASE SET CANCEL = 0, BONDNONE = 0, Seal = 0, BONDJUD = 1, BONDJUDGEAMOUNT = "
                              "100, BONDLEO = 0 WHERE UNIQUEKEY = (SELECT MIN(UNIQUEKEY) FROM KRCASE WHERE BOOKNO = :b)"),
               {{"b", book}});
    if (!propertyHeld) s->execute(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1 WHERE BOOKNO = :b"), {{"b", book}});
    const auto count = [&](const char *where) {
      return scalar(QString::fromLatin1(where), {{"b", book}}).toInt();
    };
    const char *heldSql = "SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b AND IFNULL(PROPRELEASE, 0) = 0";
    const char *issuedSql = "SELECT COUNT(*) FROM KRISSUEDPROP WHERE BookNo = :b AND IFNULL(Returned, 0) = 0";
    const char *auditSql = "SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b";
    const int held = count(heldSql), issued = count(issuedSql);
    QCOMPARE(held > 0, propertyHeld);
    QVERIFY(issued > 0);
    BookingIniProvider::SetReleasePrintOption(rpAsk);
    const auto printOption = qScopeGuard([] { BookingIniProvider::SetReleasePrintOption(rpNever); });
    std::unique_ptr<TfrmKRInmRecView> view;
    {
      hv::ui::ScopedMessageResponder opening;
      view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
      QVERIFY(view);
      view->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiRelease);
      QApplication::processEvents();
    }
    TdtmKarrow &dm = s->dm();
    auto *lastName = view->findChild<QLineEdit *>(QStringLiteral("rvLNAME"));
    QVERIFY(lastName);
    const QString shownName = lastName->text();
    QVERIFY(!shownName.isEmpty());
    const QString booking =
        scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    const int audited = count(auditSql);
    if (server) server->clearLog();
    QStringList told;
    bool gone = false, lockedWhenAsked = false;
    hv::ui::ScopedMessageResponder boxes;
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      if (r.text.startsWith(QStringLiteral("Do you want to print a Release Sheet?"))) {
        lockedWhenAsked = !lockNamesAre(QString());
        const hv::test::TestOwnSql own;
        auto &jail = s->karrow().jail();
        if (released)
          jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", booking}});
        jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", booking}});
        gone = true;
        return int(hv::ui::mrNo);
      }
      if (r.orderedButtons().size() > 1) return int(hv::ui::mrYes);  // every other question: go on
      told << r.text;
      return int(hv::ui::mrOk);
    });
    const auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
    QTimer poll;  // the validation windows: released on their warnings
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &poll, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (auto *warn = qobject_cast<TfrmReleaseValidationWarnings *>(m))
        warn->btnOk->click();
      else if (auto *err = qobject_cast<TfrmBaseValidation *>(m)) {
        told << QStringLiteral("validation errors");
        err->btnOk->click();
      }
    });
    poll.start();
    QTest::mouseClick(view->fraKRInmRecView1->bbReleaseInmate, Qt::LeftButton);
    poll.stop();
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    QVERIFY2(gone, qPrintable(told.join(u'|')));
    QVERIFY(lockedWhenAsked);  // gone after the release locked the booking
    const QString goneText =
        released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")
                 : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    QVERIFY2(told == QStringList{goneText}, qPrintable(told.join(u'|')));
    // Nothing of the release was written.
    QCOMPARE(count(heldSql), held);
    QCOMPARE(count(issuedSql), issued);
    QCOMPARE(count(auditSql), audited);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE UNIQUEKEY = :k"), {{"k", booking}}).toInt(),
             released ? 1 : 0);
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    QVERIFY(!dm.dbJAIL.inTransaction());
    QVERIFY(lockNamesAre(QString()));
    // The booking still shown as it was read, only to be viewed.
    QVERIFY(dm.tblKarrow.active() && !dm.tblKarrow.isEmpty());
    QCOMPARE(dm.tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(), book);
    QCOMPARE(lastName->text(), shownName);
    QVERIFY(!view->actReleaseInmate->isEnabled());
    QVERIFY(!view->fraKRInmRecView1->bbReleaseInmate->isEnabled());
    QVERIFY(!HeldBookingViewOnlyReason().isEmpty());
    // The window's Close leaves without a question, writing nothing.
    told.clear();
    QTest::mouseClick(view->fraKRInmRecView1->fraJailButton->bbButton, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!view->isVisible());
    QCOMPARE(told, QStringList());
    QCOMPARE(count(auditSql), audited);
  }

  // "Exclude From Livescan" ticked on a case and Save So Far: the case and
  // every charge of it not yet excluded are stored excluded in one
  // transaction, each charge with its audit row; no charge lock is left.
  // A medical screening deleted from the record view after another
  // workstation released the inmate (the officer may not change released
  // bookings): the delete reads the booking in its transaction, finds it
  // released, and is refused with the release's message; the screening
  // stays, no audit row, nothing committed or left open.
  void medicalScreeningOfABookingReleasedElsewhere_data() { suites(); }
  void medicalScreeningOfABookingReleasedElsewhere() {
    recordview_test::RevokeEditReleased(*s);
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    RegisterMedicalScreeningDetail();
    view->NavigateTabs(dfkMedicalScreening);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    const QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString booking =
        scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", s->demoBooking()}}).toString();
    {
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", booking}});
      jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", booking}});
    }
    if (server) server->clearLog();
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      click(view->fraKRInmRecView1->fraKRGenericGrid2.buttons->bbDeleteRecord);
      for (const auto &r : boxes.requests())
        if (r.orderedButtons().size() <= 1) told << r.text;
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(
                 QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")),
             qPrintable(told.first()));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toInt(), 1);
    QCOMPARE(audits(dm.xsKRNO, QStringLiteral("Delete Medical Screening Record")), QStringList());
    if (server)
      QVERIFY2(!server->requests().filter(QRegularExpression(QStringLiteral("SELECT COUNT\\(\\*\\) FROM KARROW WHERE "
                                                                             "UNIQUEKEY"))).isEmpty(),
               qPrintable(server->requests().join(u'\n')));
    // Nothing refused by the server, nothing left open.
    if (server) {
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    QVERIFY(!dm.dbJAIL.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    view->close();
  }

  void caseExcludedFromLivescanWithItsCharges_data() { suites(); }
  void caseExcludedFromLivescanWithItsCharges() {
    BookingIniProvider::SetCaseLevelMandatory(false);
    auto view = openOnTheCasesTab();
    QVERIFY(view && !s->dm().qryCases.isEmpty());
    TdtmKarrow &d = s->dm();
    const QString book = d.xsKRNO;
    const QString caseNo = d.qryCases.fieldByName(QStringLiteral("CASENO")).asString();
    addCharges(caseNo, {"0911", "0912"});
    s->execute(QStringLiteral("UPDATE KRCHARGE SET ExcludeFromLiveScan = 0 WHERE BOOKNO = :b AND CASENO = :c"),
               {{"b", book}, {"c", caseNo}});
    s->execute(QStringLiteral("UPDATE KRCASE SET ExcludeFromLivescan = 0 WHERE BOOKNO = :b AND CASENO = :c"),
               {{"b", book}, {"c", caseNo}});
    if (server) server->clearLog();
    QStringList told;
    QVERIFY(recordview_test::OnCaseWindow(
        view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, [&](QWidget *, TfraCases *f) {
          click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
          QTest::mouseClick(f->dbchkExcludeFromLivescan, Qt::LeftButton);
          QApplication::processEvents();
          {
            hv::ui::ScopedMessageResponder boxes;
            click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
            told = boxes.texts();
          }
          hv::ui::ScopedMessageResponder closing({hv::ui::mrNo, hv::ui::mrNo});
          click(f->fraJailCloseCancelBtn->bbButton);
        }));
    QCOMPARE(told, QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT ExcludeFromLivescan FROM KRCASE WHERE BOOKNO = :b AND CASENO = :c"),
                    {{"b", book}, {"c", caseNo}})
                 .toInt(),
             1);
    for (const char *n : {"0911", "0912"}) {
      const QString chargeNo = QStringLiteral("CHRG") + QLatin1String(n);
      QCOMPARE(scalar(QStringLiteral("SELECT ExcludeFromLiveScan FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND "
                                     "CHARGENO = :n"),
                      {{"b", book}, {"c", caseNo}, {"n", chargeNo}})
                   .toInt(),
               1);
      QCOMPARE(audits(book, QStringLiteral("Save Charge Record %1 - Case Record Window").arg(chargeNo)),
               QStringList{QStringLiteral("KRCHARGE|%1|%2|%3").arg(int(etUpdate)).arg(d.xsKRMNINO, caseNo)});
    }
    nothingRefusedNothingLeftOpen();
  }

  // Delete Charge in the case window: a charge another workstation deleted
  // is read again under its lock first and told once (no question, no
  // audit row), and the grid no longer shows it; a stored one answered No
  // stays, its lock let go; answered Yes it goes with its audit row.
  void chargeDeletedThroughTheCaseWindow_data() { suites(); }
  void chargeDeletedThroughTheCaseWindow() {
    auto view = openOnTheCasesTab();
    QVERIFY(view && !s->dm().qryCases.isEmpty());
    TdtmKarrow &d = s->dm();
    const QString book = d.xsKRNO;
    const QString caseNo = d.qryCases.fieldByName(QStringLiteral("CASENO")).asString();
    addCharges(caseNo, {"0901", "0902"});
    const auto storedCharge = [&](const QString &chargeNo) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CASENO = :c AND CHARGENO = :n"),
                    {{"b", book}, {"c", caseNo}, {"n", chargeNo}})
          .toInt();
    };
    const auto locks = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%KRCHARGE%'")).toInt();
    };
    if (server) server->clearLog();
    QStringList toldGone, askedNo, askedYes;
    bool goneListed = true, keptListed = false;
    int locksAfterNo = -1;
    QVERIFY(recordview_test::OnCaseWindow(
        view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, [&](QWidget *, TfraCases *f) {
          QWidget *del = f->findChild<QWidget *>(QStringLiteral("btnDeleteCharge"));
          QVERIFY(d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHRG0902")));
          s->execute(QStringLiteral("DELETE FROM KRCHARGE WHERE UNIQUEKEY = 'TDSCHARGE0000000000902'"));
          {
            hv::ui::ScopedMessageResponder boxes;
            click(del);
            toldGone = boxes.texts();
          }
          goneListed = d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHRG0902"));
          QVERIFY(d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHRG0901")));
          {
            hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
            click(del);
            askedNo = boxes.texts();
          }
          locksAfterNo = locks();
          keptListed = d.qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHRG0901"));
          {
            hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
            click(del);
            askedYes = boxes.texts();
          }
          hv::ui::ScopedMessageResponder closing({hv::ui::mrNo, hv::ui::mrNo});
          click(f->fraJailCloseCancelBtn->bbButton);
        }));
    const QString question =
        QStringLiteral("Delete Charge Record: CHRG0901 from Inmate Booking Record: %1?").arg(book);
    QCOMPARE(toldGone, QStringList{QStringLiteral("This charge no longer exists: another user has deleted it.")});
    QVERIFY(!goneListed);
    QCOMPARE(audits(book, QStringLiteral("Delete Charge Record CHRG0902")), QStringList());
    QCOMPARE(askedNo, QStringList{question});
    QVERIFY(keptListed);
    QCOMPARE(locksAfterNo, 0);
    QCOMPARE(askedYes, QStringList{question});
    QCOMPARE(storedCharge(QStringLiteral("CHRG0901")), 0);
    QCOMPARE(audits(book, QStringLiteral("Delete Charge Record CHRG0901")),
             QStringList{QStringLiteral("KRCHARGE|%1|%2|%3").arg(int(etDelete)).arg(d.xsKRMNINO, caseNo)});
    nothingRefusedNothingLeftOpen();
  }

  // The server stops while the officer edits a case (Edit Case Record, a
  // court case number typed) and Save So Far is told that nothing was
  // saved, the case still in edit with the typed number. Once the server
  // is back (a new session, where the case's lock is gone), Save So Far
  // stores the case with its audit row (the case's reads of the other
  // databases inside its transaction included), and Close leaves no lock
  // behind.
  void caseSavedAfterTheServerCameBack_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("SQL Server") << true;
  }
  void caseSavedAfterTheServerCameBack() {
    auto view = openOnTheCasesTab();
    QVERIFY(view && !s->dm().qryCases.isEmpty());
    TdtmKarrow &d = s->dm();
    const QString book = d.xsKRNO;
    const QString caseKey = d.qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString note = QStringLiteral("Save Case Record - Case Record Window");
    const int auditsBefore = int(audits(book, note).size());
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
    QStringList toldWhileDown, toldAfter;
    bool inEditWhileDown = false;
    QString typedWhileDown;
    int auditsAfterSave = -1;
    QVERIFY(recordview_test::OnCaseWindow(
        view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, [&](QWidget *, TfraCases *f) {
          f->actEditCaseRecord->update();
          f->actEditCaseRecord->execute();
          recordview_test::TypeInto(f->dbedtCourtCaseNum, QStringLiteral("26-CF-333"));
          server->stop();
          f->actSaveSoFar->update();
          f->actSaveSoFar->execute();
          toldWhileDown = boxes.texts();
          boxes.clear();
          inEditWhileDown = d.qryCases.state() == hv::db::DataSetState::Edit;
          typedWhileDown = f->dbedtCourtCaseNum->text();
          QVERIFY(server->restart());
          f->actSaveSoFar->update();
          f->actSaveSoFar->execute();
          toldAfter = boxes.texts();
          auditsAfterSave = int(audits(book, note).size());
          click(f->fraJailCloseCancelBtn->bbButton);
        }));
    QVERIFY(!toldWhileDown.isEmpty());
    for (const QString &t : std::as_const(toldWhileDown))
      QVERIFY2(t.contains(QLatin1String("was lost: nothing was saved.")), qPrintable(t));
    QVERIFY(inEditWhileDown);
    QCOMPARE(typedWhileDown, QStringLiteral("26-CF-333"));
    QCOMPARE(toldAfter.filter(QStringLiteral("lost")), QStringList());
    QCOMPARE(toldAfter.filter(QStringLiteral("cannot be opened")), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT COURTCASENUM FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
             QStringLiteral("26-CF-333"));
    QCOMPARE(auditsAfterSave, auditsBefore + 1);
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // A booking number with a quote in it, through the TDS server: the
  // Transportation, Incidents and All Victims tabs show the booking's rows,
  // and no statement they send holds the booking's number nor the
  // inmate's: they are bound.
  void tabsOfABookingNumberWithAQuote() {
    const QString numbered = s->demoBooking();
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, UNIQUEKEY) SELECT 'IN-QUOTE', BOOKNO, "
                              "ECSOID, 'IncidentQuoteTestKey01' FROM KARROW WHERE BOOKNO = :b"),
               {{"b", numbered}});
    s->execute(QStringLiteral("INSERT INTO KRVICTIM (VICTIMID, BOOKNO, ECSOID, CASENO, VICECSOID, UNIQUEKEY) SELECT "
                              "'VIC-Q', BOOKNO, ECSOID, '', ECSOID, 'VictimQuoteTestKey0001' FROM KARROW WHERE BOOKNO = :b"),
               {{"b", numbered}});
    const QString book = QStringLiteral("O'B-") + numbered.right(11);
    recordview_test::RenumberBooking(*s, numbered, book);
    const QString person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    const int moves = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    QVERIFY(moves > 0);
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    QStringList sent;
    {
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      hv::ui::ScopedMessageResponder boxes;
      view->NavigateTabs(TfrmKRInmRecView::tiTransportation);
      QCOMPARE(s->dm().qryKRMove.recordCount(), moves);
      view->NavigateTabs(TfrmKRInmRecView::tiIncidents);
      QVERIFY(KRIncident().qryMainGridIncidents.locate(QStringLiteral("INCIDENTNO"), QStringLiteral("IN-QUOTE")));
      view->NavigateTabs(TfrmKRInmRecView::tiAllVictims);
      QVERIFY(s->dm().qryVictims.locate(QStringLiteral("VICTIMID"), QStringLiteral("VIC-Q")));
      QCOMPARE(boxes.texts(), QStringList());
    }
    QVERIFY(!sent.isEmpty());
    QCOMPARE(recordview_test::StatementsHolding(sent, {book, person}), QStringList());
  }

  // The Cases tab's View Record, once before the server restarts (a crash,
  // a restart, the network gone and back) and twice after: each time the
  // case window opens without a word and its "View Case Record" audit row
  // is written, after the restart on the new session.
  void caseViewAuditedAfterTheServerRestarted() {
    RegisterCaseDetailFrames();
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    const QString book = s->dm().xsKRNO;
    view->NavigateTabs(dfkCase);
    QVERIFY(!s->dm().qryCases.isEmpty());
    const int before = int(audits(book, QStringLiteral("View Case Record")).size());
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
    for (int opening = 0; opening < 3; ++opening) {
      if (opening == 1) {
        server->stop();
        QVERIFY(server->restart());
      }
      QVERIFY(recordview_test::OnCaseWindow(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord,
                                            [](QWidget *, TfraCases *) {}));
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(int(audits(book, QStringLiteral("View Case Record")).size()), before + 3);
  }

  // The server stops while the officer edits a case (a crash, the network
  // gone): the case window's Save So Far tells once that nothing was saved,
  // and the case stays in edit with what the officer typed; nothing is
  // stored.
  void caseSaveToldOnceWhileTheServerIsDown() {
    RegisterCaseDetailFrames();
    const QString book = s->demoBooking();
    const QString person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    const QString key = QStringLiteral("TCASEKEY00000000000093");
    s->execute(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, "
                              "COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, BONDJUD, "
                              "BONDJUDGEAMOUNT, UNIQUEKEY) VALUES ('CASE0093', 93, :b, :e, 1, 0, 0, 'FEL', "
                              "'CC-3', 'OBTS3', 1, 0, 0, 1, 0, :k)"),
               {{"b", book}, {"e", person}, {"k", key}});
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    view->NavigateTabs(dfkCase);
    QVERIFY(s->dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), key));
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
    QStringList toldWhileDown;
    bool inEditWhileDown = false;
    QString shownWhileDown;
    QVERIFY(recordview_test::OnCaseWindow(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord,
                                          [&](QWidget *, TfraCases *f) {
                                            click(f->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")));
                                            recordview_test::TypeInto(f->dbedtCourtCaseNum, QStringLiteral("26-CF-333"));
                                            boxes.clear();
                                            server->stop();
                                            click(f->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")));
                                            toldWhileDown = boxes.texts();
                                            inEditWhileDown = s->dm().qryCases.state() == hv::db::DataSetState::Edit;
                                            shownWhileDown = f->dbedtCourtCaseNum->text();
                                            QVERIFY(server->restart());
                                          }));
    QCOMPARE(toldWhileDown.size(), 1);
    static const QRegularExpression lost(
        QStringLiteral("^The connection to the database [A-Z_]+ was lost: nothing was saved\\."));
    QVERIFY2(lost.match(toldWhileDown.first()).hasMatch(), qPrintable(toldWhileDown.first()));
    QVERIFY(inEditWhileDown);
    QCOMPARE(shownWhileDown, QStringLiteral("26-CF-333"));
    QCOMPARE(scalar(QStringLiteral("SELECT COURTCASENUM FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("CC-3"));
    QCOMPARE(audits(book, QStringLiteral("Save Case Record - Case Record Window")), QStringList());
  }

  // The property window opened from the Property tab on a group with its
  // return data: Release All Items ticked, Release To Inmate (its question
  // answered Yes), then Close. The group and each of its items are released
  // to the inmate by name and number (one given to a relative before
  // stays so), the containers no longer holding an
  // item of the booking are free, one audit row.
  void propertyGroupReleasedToInmate_data() { suites(); }
  void propertyGroupReleasedToInmate() {
    RegisterPropertyDetailFrame();
    const QString book = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', RETOFFNAME = "
                              "'SGT. DEMO', RETOFFNO = '9001' WHERE BOOKNO = :b"),
               {{"b", book}});
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    TdtmKarrow &d = s->dm();
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QVERIFY(d.qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    const QString mni = d.xsKRMNINO;
    const QString name = scalar(QStringLiteral("SELECT TRIM(LNAME) || ', ' || TRIM(FNAME) || ' ' || TRIM(IFNULL(MNAME, "
                                               "'')) FROM KARROW WHERE BOOKNO = :b"),
                                {{"b", book}})
                             .toString();
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                             {{"b", book}})
                          .toInt();
    const int unreleased = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = "
                                                 "'PROP0001' AND IFNULL(RELEASE, 0) = 0"),
                                  {{"b", book}})
                               .toInt();
    QVERIFY(unreleased > 0 && unreleased < items);  // one item given to a relative before
    if (server) server->clearLog();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrNo, hv::ui::mrNo});
    bool released = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      hv::ui::Action::updateAll();
      f->chkReleaseAll->click();  // the box and its caption
      click(hv::test::findButton(f, QStringLiteral("Release To Inmate")));
      released = true;
      click(hv::test::findButton(w, QStringLiteral("&Close")));
      if (w->isVisible()) w->close();
    });
    click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    QVERIFY(released);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to release this Property record?")});
    QCOMPARE(scalar(QStringLiteral("SELECT PROPRELEASE || '|' || RELEASETONAME || '|' || RELEASETOMNINO FROM KRIPROP "
                                   "WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                    {{"b", book}})
                 .toString(),
             QStringLiteral("1|%1|%2").arg(name, mni));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                                   "RELEASE = 1 AND RELEASENAME = :n AND RELEASETOMNI = :m"),
                    {{"b", book}, {"n", name}, {"m", mni}})
                 .toInt(),
             unreleased);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                                   "RELEASE = 1 AND RELEASENAME = 'DOE, MARY'"),
                    {{"b", book}})
                 .toInt(),
             items - unreleased);
    // No container still marked in use without an unreleased item of the
    // booking in it.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CFGPROPC C WHERE C.AVAILABLE = 0 AND EXISTS (SELECT 1 FROM "
                                   "KRPITEMS I WHERE I.BOOKNO = :b AND I.PROPERTYNO = 'PROP0001' AND I.LOCKEY = C.LOCKEY "
                                   "AND I.CONTAINERID = C.CONTAINERID) AND NOT EXISTS (SELECT 1 FROM KRPITEMS I WHERE "
                                   "I.BOOKNO = :b AND I.LOCKEY = C.LOCKEY AND I.CONTAINERID = C.CONTAINERID AND "
                                   "IFNULL(I.RELEASE, 0) = 0)"),
                    {{"b", book}})
                 .toInt(),
             0);
    QCOMPARE(audits(book, QStringLiteral("Release To Inmate")),
             QStringList{QStringLiteral("KRIPROP|%1|PROP0001|%2").arg(int(etUpdate)).arg(mni)});
    nothingRefusedNothingLeftOpen();
  }

  // Release To Relative on the Property tab: while the release window
  // lists the group's items, a program that takes no record lock (through
  // the server on the SQL Server rows) releases, deletes or changes one of
  // them, and the officer then types a name and presses Release Property.
  // Release To Inmate: the same change after the tab read the group's
  // items with the group, before the officer presses it.
  // The release is refused naming the item as listed and what became of
  // it; nothing of it is written, no audit row, nothing left open, and
  // another workstation can lock the items at once.
  void relativeReleaseOfAnItemChangedMeanwhile_data() {
    QTest::addColumn<bool>("toInmate");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("reason");
    const QString changed = QStringLiteral("The property item has been moved or changed by another user. Nothing was saved.");
    const struct {
      const char *name, *meanwhile;
      QString reason;
    } rows[] = {
        {"released", "UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD' WHERE UNIQUEKEY = :k",
         QStringLiteral("The property item has been released. Nothing was saved.")},
        {"deleted", "DELETE FROM KRPITEMS WHERE UNIQUEKEY = :k",
         QStringLiteral("This property item no longer exists: another user has deleted it. Nothing was saved.")},
        {"quantity changed", "UPDATE KRPITEMS SET QTY = QTY + 1 WHERE UNIQUEKEY = :k", changed},
        {"description changed", "UPDATE KRPITEMS SET DESCRIPTION = 'RING (2 GOLD, 2 SILVER)' WHERE UNIQUEKEY = :k",
         changed},
    };
    // Each change through the server; one also on the embedded suite, to
    // hold the same expectations there (the embedded suite's own rows are
    // the property release tests').
    for (const bool toInmate : {false, true})
      for (const auto &r : rows) {
        const char *to = toInmate ? "to inmate, " : "";
        if (QLatin1String(r.name) == QLatin1String("quantity changed"))
          QTest::addRow("%s%s, %s", to, r.name, kEmbedded) << toInmate << QString::fromLatin1(r.meanwhile) << r.reason;
        QTest::addRow("%s%s, SQL Server", to, r.name) << toInmate << QString::fromLatin1(r.meanwhile) << r.reason;
      }
  }
  void relativeReleaseOfAnItemChangedMeanwhile() {
    QFETCH(bool, toInmate);
    QFETCH(QString, meanwhile);
    QFETCH(QString, reason);
    RegisterPropertyDetailFrame();
    const QString book = s->demoBooking();
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    TdtmKarrow &d = s->dm();
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QVERIFY(d.qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    // An item the window lists for release: not released, no money.
    const QString item = scalar(QStringLiteral("SELECT MIN(UNIQUEKEY) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = "
                                               "'PROP0001' AND IFNULL(RELEASE, 0) = 0 AND IFNULL(CASH, 0) = 0"),
                                {{"b", book}})
                             .toString();
    QVERIFY(!item.isEmpty());
    const QString description =
        scalar(QStringLiteral("SELECT DESCRIPTION FROM KRPITEMS WHERE UNIQUEKEY = :k"), {{"k", item}}).toString().trimmed();
    const QString stored = QStringLiteral(
        "SELECT GROUP_CONCAT(UNIQUEKEY || '|' || IFNULL(RELEASE, 0) || '|' || IFNULL(RELEASENAME, '') || '|' || "
        "IFNULL(RELEASETOMNI, ''), ',') FROM (SELECT * FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' "
        "ORDER BY UNIQUEKEY)");
    const QString group = QStringLiteral(
        "SELECT IFNULL(PROPRELEASE, 0) || '|' || IFNULL(RETDATE, '') || '|' || IFNULL(RELEASETONAME, '') FROM KRIPROP "
        "WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'");
    const QString groupBefore = scalar(group, {{"b", book}}).toString();
    const QString jail = hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL"));
    QString itemsAfterChange;
    QStringList listed;
    bool typed = false;
    const auto changeMeanwhile = [&] {
      {
        hv::db::Connection other;
        other.setConnectionString(jail);
        hv::test::ownSql([&] { return other.execute(meanwhile, {{QStringLiteral("k"), item}}); });
      }
      itemsAfterChange = scalar(stored, {{"b", book}}).toString();
    };
    if (toInmate) {
      changeMeanwhile();
      typed = true;
    }
    hv::test::whenModal([&](QWidget *w) {
      auto *dialog = qobject_cast<TfrmPropertyRelease *>(w);
      if (!dialog) return;
      for (int i = 0; i < dialog->lists->lstItems->count(); ++i) listed << dialog->lists->lstItems->item(i)->text();
      changeMeanwhile();
      QTest::keyClicks(dialog->txtReleaseTo, QStringLiteral("DOE, JANE"));
      typed = dialog->btnRelease->isEnabled();
      QTest::mouseClick(dialog->btnRelease, Qt::LeftButton);
      if (dialog->isVisible()) dialog->reject();
    });
    const int auditsBefore = int(audits(book, QStringLiteral("Release Property")).size());
    if (server) server->clearLog();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    QAbstractButton *release = hv::test::findButton(
        view->fraKRInmRecView1->fraKRGenericGrid5.buttons,
        toInmate ? QStringLiteral("Release To Inmate") : QStringLiteral("Release To Relative"));
    QVERIFY(release);
    click(release);
    QVERIFY(typed);
    QVERIFY2(toInmate || !listed.isEmpty(), "the release window listed no item");
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts()[0], QStringLiteral("Are you sure you want to release this Property Record?"));
    // The item as the window listed it, then why.
    const QString refusal = boxes.texts()[1];
    const QString named = refusal.section(QStringLiteral("\r\n\r\n"), 0, 0);
    QVERIFY2((toInmate || listed.contains(named)) && named.contains(description), qPrintable(refusal));
    QVERIFY2(refusal.endsWith(reason), qPrintable(refusal));
    // Nothing of the release written.
    QCOMPARE(scalar(stored, {{"b", book}}).toString(), itemsAfterChange);
    QCOMPARE(scalar(group, {{"b", book}}).toString(), groupBefore);
    QCOMPARE(int(audits(book, QStringLiteral("Release Property")).size()), auditsBefore);
    // The items are free for another workstation.
    hv::db::Connection second;
    second.setConnectionString(jail);
    const QString where = QStringLiteral("BOOKNO = ") + hv::db::quotedSqlString(book);
    QStringList taken;
    try {
      LockRowsWhere(&second, QStringLiteral("KRPITEMS"), where, &taken);
    } catch (const std::exception &e) {
      QFAIL(qPrintable(QStringLiteral("the items stay locked: ") + QString::fromUtf8(e.what())));
    }
    UnlockRowsByKeys(&second, QStringLiteral("KRPITEMS"), taken);
    QVERIFY(!taken.isEmpty());
    if (server) {
      const QStringList errors = server->errorsBut({});
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QCOMPARE(server->sessionsInTransaction(), QStringList());
      // The items were read again under their update locks.
      QVERIFY(server->requests().join(u'\n').contains(QLatin1String("KRPITEMS i WITH (UPDLOCK, HOLDLOCK)")));
    }
    QVERIFY(!d.dbJAIL.inTransaction());
    view->close();
  }

  // A print from the open record view, the report read through the
  // server: Reports > Issued Property, and File > Identifications >
  // Property Tag. Previewed, its audit row is stored and committed (read
  // through another connection once the print returned, no session left
  // in a transaction); a preview that fails is told once and writes no
  // row.
  void printAuditedOnlyWhenPrinted_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fails");
    for (const char *item : {"miIssuedProperty", "PropertyTag1"}) {
      QTest::addRow("%s: previewed, SQL Server", item) << QString::fromLatin1(item) << false;
      QTest::addRow("%s: preview fails, SQL Server", item) << QString::fromLatin1(item) << true;
    }
  }
  void printAuditedOnlyWhenPrinted() {
    QFETCH(QString, item);
    QFETCH(bool, fails);
    const bool issued = item == QLatin1String("miIssuedProperty");
    const QString book = s->demoBooking();
    const QString table = issued ? QStringLiteral("KRISSUEDPROP") : QStringLiteral("KARROW");
    const QString note = issued ? QStringLiteral("Inmate Reports, Issued Property")
                                : QStringLiteral("Inmate Reports, Identifications, Property Tag");
    const QString title = issued ? QStringLiteral("Issued Property Report") : QStringLiteral("Property Tag");
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BookNo = :b").arg(table), {{"b", book}}).toInt() > 0);
    s->dm().xsFacilityID = scalar(QStringLiteral("SELECT FACICODE FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    auto view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    const auto forgetSignatures = qScopeGuard([] {
      delete dtmSignatures;  // made on first use, on this suite's connections
    });
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND EVENT_TABLE = :t AND "
                                          "NOTE2 = :n AND EVENT = :e");
    const hv::db::ParamValues row{{"b", book}, {"t", table}, {"n", note}, {"e", int(etPrint)}};
    const int before = scalar(stored, row).toInt();
    QStringList printed;
    hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &w) {
      if (fails) throw hv::report::ReportError(QStringLiteral("preview refused by the test"));
      const auto doc = w.viewer().document();
      printed << (doc ? doc->title : QString());
    });
    const auto noInterceptor = qScopeGuard([] { hv::report::PreviewWindow::setInterceptor({}); });
    QStringList told;
    const hv::ui::ExceptionHandler previous =
        hv::ui::setApplicationExceptionHandler([&](const std::exception_ptr &e) { told << hv::ui::exceptionText(e); });
    const auto restore = qScopeGuard([&] { hv::ui::setApplicationExceptionHandler(previous); });
    if (server) server->clearLog();
    hv::ui::ScopedMessageResponder boxes;
    if (issued) {
      auto *a = view->findChild<hv::ui::Action *>(item);
      QVERIFY(a);
      a->execute();
    } else {
      auto *a = view->findChild<QAction *>(item);  // in the window's own Identifications menu
      QVERIFY(a);
      a->trigger();
    }
    told = boxes.texts() + told;
    QCOMPARE(scalar(stored, row).toInt(), before + (fails ? 0 : 1));
    QCOMPARE(printed.size(), fails ? 0 : 1);
    if (!fails) QVERIFY2(printed.first().contains(title), qPrintable(printed.first()));
    if (fails) {
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.first().contains(QLatin1String("preview refused by the test")), qPrintable(told.first()));
    } else {
      QCOMPARE(told, QStringList());
    }
    if (server) {
      // The report's rows and the audit row went through the server.
      QVERIFY(!server->requests().filter(table, Qt::CaseInsensitive).isEmpty());
      QCOMPARE(!server->requests()
                    .filter(QStringLiteral("JailTransLog"), Qt::CaseInsensitive)
                    .filter(QStringLiteral("INSERT"), Qt::CaseInsensitive)
                    .isEmpty(),
               !fails);
      HV_SERVER_LEFT_NOTHING_OPEN(server);
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    view->close();
  }
};

QTEST_MAIN(TestRecordViewSqlServer)
#include "test_recordviewsqlserver.moc"
