// Releasing an inmate through the record window's Release Inmate button on
// a demo booking: each error rule alone, the bond amount against the case
// bond total, several failures listed in one window, the fingerprint
// match, the sex-offender acknowledgement, a full release with what it
// closes, refusals and failures that leave the booking current, a booking
// gone elsewhere while a change of it is pending, a booking number with a
// quote in it, and the release sheet, printed only for a release that was
// stored, its preview open while another connection writes.
#include <algorithm>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "booking_data/dmJailMNI.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/report/preview.h"
#include "platform/ui/action.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/fmReleaseValidation.h"
#include "recordview_fixture.h"
#include "support/foreignlock.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"

namespace {

const QString kOfficer = QStringLiteral("SGT. OFFICER");
constexpr double kBondTotal = 1500.25;

struct Shown {
  QString title, count;
  QStringList captions;
};

// What a validation window shows.
Shown readWindow(QWidget *w) {
  Shown s;
  s.title = w->windowTitle();
  auto *v = qobject_cast<TfrmBaseValidation *>(w);
  if (!v) return s;
  s.count = v->lblFailureCount->text();
  for (QFrame *p : v->FailurePanels()) {
    const auto labels = p->findChildren<QLabel *>();
    s.captions << labels.first()->text();
  }
  return s;
}

}  // namespace

class TestRelease : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server row
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  QString book, person;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  void execute(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  int count(const char *table, const char *where = "BOOKNO = :b") {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(where)),
                  {{"b", book}})
        .toInt();
  }
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n AND KEY1 = :b"),
                  {{"n", note2}, {"b", book}})
        .toInt();
  }
  int lockTables() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt();
  }
  QString lockNames() {
    QStringList names;
    const auto rs = hv::test::ownSql([&] {
      return s->karrow().jail().select(QStringLiteral("SELECT name FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'"));
    });
    for (const auto &row : rs.rows) names << row.value(0).toString();
    return names.join(u',');
  }
  QString mniFlags() {
    hv::db::Connection c;
    c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
    const auto rs = hv::test::ownSql([&] {
      return c.select(QStringLiteral("SELECT KARROW, JAILHIST FROM MNI WHERE ECSOID = :e"), {{QStringLiteral("e"), person}});
    });
    return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString() + u'/' + rs.rows.front().value(1).toString();
  }
  void mni(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::db::Connection c;
    c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
    hv::test::ownSql([&] { return c.execute(sql, p); });
  }

  // The booking with every error rule passing: released for time served
  // today after its booking, both officers entered, one bonded case.
  void releasable() {
    execute(QStringLiteral(
                "UPDATE KARROW SET RELDATE = '2026-12-12 00:00:00', RELTIME = '1899-12-30 09:30:00', RELOFFNAME = :o, "
                "RELOFFNO = 'E1001', RELSUPNAME = :o, RELSUPNO = 'E1001', RELTIMESERVED = 1, RELESCAPE = 0, RELOTH = 0, "
                "RELROR = 0, RELCOURTORDER = 0, RELTXR = 0, RELDEMANDAGENCY = 0, RELEXT = 0, RELCARECENTER = 0, BONDOUT = 0, "
                "RELFUR = 0, BONDOUTAMOUNT = NULL, DONOTREL = 0, HOLD = 0, HOLDEXT = 0, RELEXTTO = NULL, "
                "RELDEMANDAGNCYDESC = NULL, JURISDICTION = 'Ashby Police Department', INMATESTATUS = 'PT', "
                "SexualPredator = 0, SexOffender = 0, BOOKDATE = '2026-12-01 00:00:00', BOOKTIME = '1899-12-30 08:00:00' "
                "WHERE BOOKNO = :b"),
            {{"o", kOfficer}, {"b", book}});
    execute(QStringLiteral("UPDATE KRCASE SET CANCEL = 1 WHERE BOOKNO = :b"), {{"b", book}});
    execute(QStringLiteral("UPDATE KRCASE SET CANCEL = 0, BONDNONE = 0, Seal = 0, BONDJUD = 1, BONDJUDGEAMOUNT = :a, "
                           "BONDLEO = 0 WHERE UNIQUEKEY = (SELECT MIN(UNIQUEKEY) FROM KRCASE WHERE BOOKNO = :b)"),
            {{"a", kBondTotal}, {"b", book}});
    // Property still held and an issued blanket not returned.
    execute(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, PROPRELEASE, UNIQUEKEY) VALUES "
                           "('PROPREL90', 90, :b, :e, 0, 'TestRelViewProperty001')"),
            {{"b", book}, {"e", person}});
    execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, RELEASE, UNIQUEKEY) "
                           "VALUES ('PROPITEMREL90', 90, 'PROPREL90', :b, :e, 0, 'TestRelViewPropItem001')"),
            {{"b", book}, {"e", person}});
    execute(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, Item, Returned, Quantity, UniqueKey) VALUES (:b, 'Blanket', "
                           "0, 1, 'TestRelViewIssued00001')"),
            {{"b", book}});
  }

  std::unique_ptr<TfrmKRInmRecView> open() {
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, book);
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiRelease);
    QApplication::processEvents();
    return w;
  }

  // Presses Release Inmate; each validation window is read and answered
  // (`releaseOnWarnings`), each message box by `answers` (Yes when none).
  QList<Shown> press(TfrmKRInmRecView &w, hv::ui::ScopedMessageResponder &boxes, bool releaseOnWarnings = true) {
    Q_UNUSED(boxes);
    return pressAnswering(w, [releaseOnWarnings](QWidget *m) {
      if (qobject_cast<TfrmBaseValidation *>(m) && !hv::ui::ambiguousShortcuts(m).isEmpty())
        qWarning("ambiguous shortcut in %s", qPrintable(m->objectName()));
      if (qobject_cast<TfrmBaseValidation *>(m))
        hv::test::saveScreenshot(m, qobject_cast<TfrmReleaseValidationWarnings *>(m) ? QStringLiteral("release-validation-warnings")
                                                                                     : QStringLiteral("release-validation-errors"));
      if (auto *warn = qobject_cast<TfrmReleaseValidationWarnings *>(m))
        (releaseOnWarnings ? warn->btnOk : warn->btnCancel)->click();
      else if (auto *err = qobject_cast<TfrmBaseValidation *>(m))
        err->btnOk->click();
      else if (auto *dlg = qobject_cast<QDialog *>(m))
        dlg->reject();
    });
  }
  // Presses Release Inmate; every modal window that comes up is read and
  // handed to `act` (message boxes go to the responder).
  QList<Shown> pressAnswering(TfrmKRInmRecView &w, const std::function<void(QWidget *)> &act) {
    QList<Shown> windows;
    QPointer<QWidget> last;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &poll, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || m == &w || m == last.data() || !m->isVisible()) return;
      last = m;
      windows << readWindow(m);
      act(m);
    });
    poll.start();
    w.fraKRInmRecView1->bbReleaseInmate->click();
    poll.stop();
    return windows;
  }

  bool released() { return count("KRHISTO") == 1 && count("KARROW") == 0; }

  // What a release writes beside the booking row: the property it releases,
  // the issued property it returns, the person's custody flags.
  struct ReleaseWrites {
    int property = 0, items = 0, issued = 0;
    QString personFlags;
  };
  ReleaseWrites releaseWrites() {
    return {count("KRIPROP", "BOOKNO = :b AND IFNULL(PROPRELEASE, 0) = 0"),
            count("KRPITEMS", "BOOKNO = :b AND IFNULL(RELEASE, 0) = 0"),
            count("KRISSUEDPROP", "BookNo = :b AND IFNULL(Returned, 0) = 0"), mniFlags()};
  }
  // What a refused release left behind, empty when nothing: each of
  // `before` as it was, `auditRows` rows in the booking's log, no recovery
  // row, no transaction open, no lock held.
  QString leftByRefusedRelease(const ReleaseWrites &before, int auditRows) {
    QStringList left;
    const ReleaseWrites now = releaseWrites();
    const auto same = [&left](const char *what, const QString &expected, const QString &actual) {
      if (actual != expected) left << QStringLiteral("%1 %2, not %3").arg(QLatin1String(what), actual, expected);
    };
    same("property held", QString::number(before.property), QString::number(now.property));
    same("items held", QString::number(before.items), QString::number(now.items));
    same("issued property out", QString::number(before.issued), QString::number(now.issued));
    same("person's flags", before.personFlags, now.personFlags);
    same("audit rows", QString::number(auditRows), QString::number(count("JAILTRANSLOG", "KEY1 = :b")));
    same("recovery rows", QStringLiteral("0"), QString::number(count("ReleaseRecovery", "BookNo = :b")));
    same("transaction open", QStringLiteral("false"), QVariant(dtmKarrow->dbJAIL.inTransaction()).toString());
    same("locks", QString(), lockNames());
    return left.join(QStringLiteral("; "));
  }
  // The same, and the booking current, in `w` as stored, ready to be
  // released again.
  QString leftByRefusedRelease(TfrmKRInmRecView &w, const ReleaseWrites &before, int auditRows) {
    QStringList left;
    if (const QString rows = leftByRefusedRelease(before, auditRows); !rows.isEmpty()) left << rows;
    if (released() || count("KARROW") != 1) left << QStringLiteral("booking released");
    if (dtmKarrow->xbIsRelease) left << QStringLiteral("shown released");
    if (!w.isVisible()) left << QStringLiteral("window closed");
    if (!w.fraKRInmRecView1->bbReleaseInmate->isEnabled()) left << QStringLiteral("Release Inmate off");
    return left.join(QStringLiteral("; "));
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
    book = s->demoBooking();
    person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    releasable();
    BookingIniProvider::SetReleasePrintOption(rpNever);
    BookingIniProvider::SetVerifyObts(false);
  }
  void cleanup() {
    hv::report::PreviewWindow::setInterceptor(nullptr);
    s.reset();
    server.reset();
  }

  // The Release tab tells whether the inmate has open cases; the answer is
  // stored with the booking (CASESPEND) only where the officer may change
  // the booking: an officer who only views it changes nothing, and a
  // booking another workstation holds under its record lock stays as that
  // workstation has it (the tab still tells the answer).
  void pendingCasesStoredOnlyByAnOfficerWhoMayChangeTheBooking_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<bool>("stored");
    QTest::newRow("full access") << "DEMO_FA" << int(recordview_test::Mode::Current) << false << true;
    QTest::newRow("limited access") << "DEMO_LA" << int(recordview_test::Mode::Current) << false << false;
    QTest::newRow("view mode") << "DEMO_FA" << int(recordview_test::Mode::ViewOnly) << false << false;
    QTest::newRow("held elsewhere") << "DEMO_FA" << int(recordview_test::Mode::Current) << true << false;
    QTest::newRow("held elsewhere, view mode") << "DEMO_FA" << int(recordview_test::Mode::ViewOnly) << true << false;
  }
  void pendingCasesStoredOnlyByAnOfficerWhoMayChangeTheBooking() {
    QFETCH(QString, login);
    QFETCH(int, mode);
    QFETCH(bool, heldElsewhere);
    QFETCH(bool, stored);
    execute(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, UNIQUEKEY) "
                           "VALUES ('CASEPEND01', 91, :b, :e, 1, 0, 'TestRelViewPendCase001')"),
            {{"b", book}, {"e", person}});
    execute(QStringLiteral("UPDATE KARROW SET CASESPEND = NULL WHERE BOOKNO = :b"), {{"b", book}});
    std::optional<hv::test::SessionCheckPause> pause;
    std::optional<hv::test::OtherWorkstation> other;
    if (heldElsewhere) {
      pause.emplace();  // a second workstation on purpose
      const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
      other.emplace(s->karrow().suite().connectionString(QStringLiteral("JAIL")), QStringLiteral("KARROW"), key);
      QVERIFY(other->edit());
    }
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(login, recordview_test::Mode(mode), book);
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiRelease);
    QApplication::processEvents();
    QCOMPARE(w->fraKRInmRecView1->pnlReleaseFlag->text(), QStringLiteral("This inmate has pending cases."));
    const QVariant pend = scalar(QStringLiteral("SELECT CASESPEND FROM KARROW WHERE BOOKNO = :b"), {{"b", book}});
    if (stored)
      QCOMPARE(pend.toInt(), 1);
    else
      QVERIFY2(pend.isNull(), qPrintable(pend.toString()));
    w->hide();
  }

  void eachErrorRuleAlone_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("caption");
    QTest::newRow("jurisdiction") << "JURISDICTION = NULL" << "Jurisdiction Not Set";
    QTest::newRow("status") << "INMATESTATUS = NULL" << "Inmate Status Not Set";
    QTest::newRow("reason") << "RELTIMESERVED = 0" << "Release Reason Not Set";
    QTest::newRow("do not release") << "DONOTREL = 1" << "Do Not Release Set";
    QTest::newRow("release date") << "RELDATE = NULL" << "Release Date Not Set";
    QTest::newRow("release time") << "RELTIME = NULL" << "Release Time Not Set";
    QTest::newRow("before booking, same day") << "RELDATE = '2026-12-01 00:00:00', RELTIME = '1899-12-30 07:59:00'"
                                              << "Release Before Booking";
    QTest::newRow("supervisor") << "RELSUPNAME = NULL" << "Supervisor Not Set";
    QTest::newRow("officer") << "RELOFFNAME = NULL" << "Releasing Officer Name Not Set";
    QTest::newRow("hold") << "HOLD = 1" << "Hold on Inmate";
    QTest::newRow("empty bond amount") << "BONDOUT = 1, BONDOUTAMOUNT = NULL" << "Empty Bond Amount";
    QTest::newRow("a cent less") << "BONDOUT = 1, BONDOUTAMOUNT = 1500.24" << "Insufficient Bond Amount";
    QTest::newRow("extradition") << "RELEXT = 1, RELEXTTO = NULL" << "No Destination for Extradition";
    QTest::newRow("demanding agency") << "RELDEMANDAGENCY = 1, RELDEMANDAGNCYDESC = NULL" << "No Demanding Agency";
    QTest::newRow("extradition hold") << "HOLDEXT = 1" << "No Destination for Extradition Hold";
    QTest::newRow("no bond case") << "" << "No Bond Cases";
  }
  void eachErrorRuleAlone() {
    QFETCH(QString, change);
    QFETCH(QString, caption);
    BookingIniProvider::SetJurisdicitonIsRequired(true);
    BookingIniProvider::SetInmateStatusIsRequired(true);
    if (change.isEmpty())
      execute(QStringLiteral("UPDATE KRCASE SET BONDNONE = 1 WHERE BOOKNO = :b AND CANCEL = 0"), {{"b", book}});
    else
      execute(QStringLiteral("UPDATE KARROW SET %1 WHERE BOOKNO = :b").arg(change), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].title, QStringLiteral("Inmate Release Validation Errors"));
    QCOMPARE(windows[0].captions, QStringList{caption});
    QCOMPARE(windows[0].count, QStringLiteral("1 Error Releasing Inmate"));
    QCOMPARE(boxes.texts().last(), QStringLiteral("Inmate [%1] was not released.").arg(dtmKarrow->xsInmateName));
    QVERIFY(!released());
    QVERIFY(w->isVisible());
    QCOMPARE(lockTables(), 0);
    w->hide();
  }

  // A reason the officer ticked before Release Inmate (the booking in
  // edit) is stored with the booking's own save row, together, even when
  // the validation then stops the release: no change without its row.
  void tickedReasonStoredWithItsRowWhenTheReleaseStops() {
    execute(QStringLiteral("UPDATE KARROW SET RELTIMESERVED = 0, HOLD = 1 WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::DBCheckBox *served = w->fraKRInmRecView1->dbchkbxTimeServed;
    QVERIFY(served->isEnabled() && !served->isChecked());
    QTest::mouseClick(served, Qt::LeftButton, {}, QPoint(4, served->height() / 2));
    QVERIFY(served->isChecked());
    QCOMPARE(w->Booking().state(), hv::db::DataSetState::Edit);
    const int saves = audits(QStringLiteral("Save So Far"));
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].captions, QStringList{QStringLiteral("Hold on Inmate")});
    QVERIFY(!released());
    QCOMPARE(scalar(QStringLiteral("SELECT RELTIMESERVED FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Save So Far")), saves + 1);
    QCOMPARE(lockTables(), 0);
    w->hide();
  }

  // An officer who types the releasing officer's or supervisor's name into
  // the open list and tabs on has chosen that officer: the name and his
  // number are the booking's, as with Enter, and the release finds them.
  void officerTypedIntoTheListAndTabbedOnIsChosen_data() {
    QTest::addColumn<QString>("combo");
    QTest::addRow("Releasing Officer") << "dlstOfficerName";
    QTest::addRow("Supervisor") << "dlstSupervisorName";
  }
  void officerTypedIntoTheListAndTabbedOnIsChosen() {
    QFETCH(QString, combo);
    {
      hv::db::Connection c;
      c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("EMPMAST")));
      hv::test::ownSql([&] {
        c.execute(QStringLiteral("INSERT INTO EMPMAST (PERNO, LNAME, FNAME, MNAME, NAME, HIDE, ISAPPARATUS, UniqueKey) "
                                 "VALUES ('T7701', 'ZZTABBED', 'TYPED', '', 'ZZTABBED, TYPED', 0, 0, 'TESTEMPLOYEETAB7701000')"));
      });
    }
    execute(QStringLiteral("UPDATE KARROW SET RELOFFNAME = NULL, RELOFFNO = NULL, RELSUPNAME = NULL, RELSUPNO = NULL "
                           "WHERE BOOKNO = :b"),
            {{"b", book}});
    auto w = open();
    if (dtmMastCfg->tblEmpMast.active()) dtmMastCfg->tblEmpMast.refresh();
    hv::ui::ScopedMessageResponder boxes;
    auto *c = w->fraKRInmRecView1->findChild<hv::ui::DBLookupCombo *>(combo);
    QVERIFY(c);
    w->activateWindow();
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(c->listView()->isVisible());
    QTest::keyClicks(c->listView(), QStringLiteral("ZZTAB"));
    QTest::keyClick(c->listView(), Qt::Key_Tab);
    hv::test::runEventLoop(100);
    QVERIFY(!c->listView()->isVisible());
    QVERIFY(w->focusWidget() != c);
    QCOMPARE(c->currentText(), QStringLiteral("ZZTABBED, TYPED"));
    const char *name = combo == QLatin1String("dlstOfficerName") ? "RELOFFNAME" : "RELSUPNAME";
    const char *number = combo == QLatin1String("dlstOfficerName") ? "RELOFFNO" : "RELSUPNO";
    QCOMPARE(w->Booking().fieldByName(QLatin1String(name)).asString(), QStringLiteral("ZZTABBED, TYPED"));
    QCOMPARE(w->Booking().fieldByName(QLatin1String(number)).asString(), QStringLiteral("T7701"));
    QCOMPARE(boxes.texts(), QStringList{});
    w->hide();
  }

  // A field a failed release highlighted loses the highlight once the
  // officer fills it.
  void highlightGoesWhenTheFieldIsFilled() {
    execute(QStringLiteral("UPDATE KARROW SET RELTIME = NULL WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].captions, QStringList{QStringLiteral("Release Time Not Set")});
    QLineEdit *time = w->fraKRInmRecView1->edTimeOfRelease;
    QVERIFY(time->styleSheet().contains(QColor(Qt::yellow).name()));
    time->setFocus();
    QTest::keyClicks(time, QStringLiteral("9:30 AM"));
    QCOMPARE(time->styleSheet(), QString());
    w->hide();
  }

  // The release time shows as a short time, without seconds; the officer
  // in the box types over the whole time.
  void releaseTimeShownShort() {
    execute(QStringLiteral("UPDATE KARROW SET RELTIME = '1899-12-30 07:00:00' WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::DBEdit *time = w->fraKRInmRecView1->edTimeOfRelease;
    QVERIFY(!time->hasFocus());
    QCOMPARE(time->text(), QStringLiteral("7:00 AM"));
    w->hide();
  }

  // With the focus the release time still shows the short time, and the
  // officer types a short time over it: the field takes it, and the box
  // shows it short again once left.
  void releaseTimeEditedShort() {
    execute(QStringLiteral("UPDATE KARROW SET RELTIME = '1899-12-30 07:00:00' WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::DBEdit *time = w->fraKRInmRecView1->edTimeOfRelease;
    recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiRelease);
    w->fraKRInmRecView1->pgcRelease->setCurrentWidget(w->fraKRInmRecView1->tsReleaseInfo);
    QTest::mouseClick(time, Qt::LeftButton);
    QVERIFY(time->hasFocus());
    QCOMPARE(time->text(), QStringLiteral("7:00 AM"));
    hv::ui::ScopedMessageResponder boxes;
    time->selectAll();
    QTest::keyClicks(time, QStringLiteral("9:45 PM"));
    QCOMPARE(time->text(), QStringLiteral("9:45 PM"));
    QTest::keyClick(time, Qt::Key_Tab);
    QVERIFY(!time->hasFocus());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->Booking().fieldByName(QStringLiteral("RELTIME")).asDateTime().time(), QTime(21, 45));
    QCOMPARE(time->text(), QStringLiteral("9:45 PM"));
    time->setFocus();
    QCOMPARE(time->text(), QStringLiteral("9:45 PM"));
    w->Booking().cancel();
    w->hide();
  }

  // The Spell Check buttons of the keep-from comments and the release
  // comments check the whole comment, as every Spell Check does: the
  // spelling window on its first misspelled word, "The spelling check is
  // complete." when there is none, their own message when it is empty.
  void spellCheckButtonsCheckTheWholeComment_data() {
    QTest::addColumn<bool>("keepFrom");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("word");     // the spelling window's first word ("": no window)
    QTest::addColumn<QString>("message");  // the box told ("": none)
    const QString complete = QStringLiteral("The spelling check is complete.");
    QTest::newRow("keep-from, misspelled") << true << QStringLiteral("Keep him seperate from the others") << QStringLiteral("seperate") << QString();
    QTest::newRow("keep-from, spelled right") << true << QStringLiteral("Keep him apart from the others") << QString() << complete;
    QTest::newRow("keep-from, empty") << true << QString() << QString()
                                      << QStringLiteral("There are no Keep From comments to spell check.");
    QTest::newRow("release, misspelled") << false << QStringLiteral("Released to his familly") << QStringLiteral("familly") << QString();
    QTest::newRow("release, spelled right") << false << QStringLiteral("Released to his family") << QString() << complete;
    QTest::newRow("release, empty") << false << QString() << QString() << QStringLiteral("There are no comments to spell check.");
  }
  void spellCheckButtonsCheckTheWholeComment() {
    QFETCH(bool, keepFrom);
    QFETCH(QString, comment);
    QFETCH(QString, word);
    QFETCH(QString, message);
    execute(QStringLiteral("UPDATE KARROW SET %1 = :c WHERE BOOKNO = :b").arg(keepFrom ? "KPFROMCOMMENTS" : "RELCOMMENT"),
            {{"c", comment.isEmpty() ? QVariant() : QVariant(comment)}, {"b", book}});
    auto w = open();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    if (keepFrom) {
      recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiClassification);
      f.pgcClassification->setCurrentWidget(f.tsKeepFromComments);
    } else {
      f.pgcRelease->setCurrentWidget(f.tsReleaseComments);
    }
    QPlainTextEdit *memo = keepFrom ? static_cast<QPlainTextEdit *>(f.dbmmKeepFrom) : f.dbmmReleaseComments;
    QCOMPARE(memo->toPlainText(), comment);
    QString shown;
    bool window = false;
    hv::test::whenModal(
        [&](QWidget *d) {
          window = true;
          if (auto *dialog = qobject_cast<hv::ui::SpellCheckDialog *>(d)) {
            shown = dialog->currentWord();
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
          } else {
            d->close();
          }
        },
        nullptr, 1500);
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseClick(keepFrom ? f.btnSpellCheckKeepFrom : f.btnSpellCheckRelease, Qt::LeftButton);
    hv::test::runEventLoop(1600);
    QCOMPARE(window, !word.isEmpty());
    QCOMPARE(shown, word);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(memo->toPlainText(), comment);
    w->hide();
  }

  // A release date never entered shows as "0" in its box: the release
  // still asks for one, and takes the date the officer types there.
  void releaseDateShownAsZeroIsNeeded() {
    execute(QStringLiteral("UPDATE KARROW SET RELDATE = NULL WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::DBEdit *date = w->fraKRInmRecView1->dedDateOfRelease;
    QCOMPARE(date->text(), QStringLiteral("0"));
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> refused = press(*w, boxes);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].captions, QStringList{QStringLiteral("Release Date Not Set")});
    QVERIFY(!released());
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("/"));
    const QList<Shown> windows = press(*w, boxes);
    for (const Shown &sh : windows)
      QVERIFY2(sh.title != QLatin1String("Inmate Release Validation Errors"), qPrintable(sh.captions.join(',')));
    QVERIFY(released());
  }

  // Without the release right nothing is checked and nothing stays locked.
  void releaseRightMissing() {
    auto w = open();
    dtmKarrow->xsKRUserName = QStringLiteral("DEMO_LA");
    hv::ui::ScopedMessageResponder boxes;
    w->acReleaseInmateExecute();
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("Insufficient rights to release inmate. Only supervisors \rcan release inmates.")});
    QVERIFY(!released());
    QCOMPARE(lockNames(), QString());
    w->hide();
  }

  // Both validation windows: no key stands for two controls.
  void validationWindowsHaveNoAmbiguousKeys() {
    TfrmReleaseValidationErrors errors;
    TfrmReleaseValidationWarnings warnings;
    QVERIFY(hv::ui::ambiguousShortcuts(&errors).isEmpty());
    QVERIFY(hv::ui::ambiguousShortcuts(&warnings).isEmpty());
  }

  void bondEqualToTotalPasses() {
    execute(QStringLiteral("UPDATE KARROW SET BONDOUT = 1, BONDOUTAMOUNT = :a WHERE BOOKNO = :b"),
            {{"a", kBondTotal}, {"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    const QList<Shown> windows = press(*w, boxes);
    for (const Shown &sh : windows) QVERIFY2(sh.title != QLatin1String("Inmate Release Validation Errors"), qPrintable(sh.captions.join(',')));
    QVERIFY(released());
  }

  void threeErrorsInTableOrder() {
    execute(QStringLiteral("UPDATE KARROW SET HOLD = 1, DONOTREL = 1, RELSUPNAME = NULL WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].count, QStringLiteral("3 Errors Releasing Inmate"));
    QCOMPARE(windows[0].captions,
             QStringList({"Do Not Release Set", "Supervisor Not Set", "Hold on Inmate"}));
    // The supervisor look-up is painted for the officer.
    QVERIFY(w->fraKRInmRecView1->dlstSupervisorName->styleSheet().contains(QStringLiteral("#ffff00")));
    w->hide();
  }

  void warningsCancelled() {
    execute(QStringLiteral("UPDATE KARROW SET BONDOUT = 0 WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes, false);
    QVERIFY(!windows.isEmpty());
    QCOMPARE(windows[0].title, QStringLiteral("Release Validation Warnings"));
    QVERIFY(windows[0].count.contains(QStringLiteral("Warning")));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Inmate [%1] was not released.").arg(dtmKarrow->xsInmateName)});
    // It tells; it asks nothing: an information box with its OK button.
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Information);
    QCOMPARE(boxes.requests().first().buttons, hv::ui::MsgButtons(hv::ui::mbOK));
    QVERIFY(!released());
    w->hide();
  }

  // The case-number warning comes first, under the site's label, only with
  // the verification on.
  void casesWithoutObts_data() {
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QString>("label");
    QTest::newRow("on, default label") << true << "";
    QTest::newRow("on, site label") << true << "SID";
    QTest::newRow("off") << false << "";
  }
  void casesWithoutObts() {
    QFETCH(bool, verify);
    QFETCH(QString, label);
    BookingIniProvider::SetVerifyObts(verify);
    if (!label.isEmpty())
      dtmSharedINI->WriteStringValue(QStringLiteral("UserStrings"), QStringLiteral("FingerPrintLabel"), label);
    execute(QStringLiteral("UPDATE KRCASE SET OBTS = NULL WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes, false);
    QVERIFY(!windows.isEmpty());
    const QString expected = label.isEmpty() ? QStringLiteral("OBTS") : label;
    QCOMPARE(windows[0].captions.first() == expected, verify);
    QVERIFY(!released());
    w->hide();
  }

  void fullRelease_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded") << false;
    // The window's release through the FreeTDS driver.
    QTest::newRow("SQL Server") << true;
  }
  void fullRelease() {
    QFETCH(bool, sqlServer);
    QCOMPARE(bool(server), sqlServer);
    const int history = count("KRHISTO");
    QCOMPARE(history, 0);
    QVERIFY(count("KRIPROP", "BOOKNO = :b AND IFNULL(PROPRELEASE, 0) = 0") > 0);
    QVERIFY(count("KRISSUEDPROP", "BookNo = :b AND IFNULL(Returned, 0) = 0") > 0);
    auto w = open();
    QVERIFY(hv::ui::ambiguousShortcuts(w.get()).isEmpty());
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    press(*w, boxes);
    QVERIFY2(released(), qPrintable(boxes.texts().join('\n')));
    QVERIFY(!w->isVisible());
    QVERIFY(dtmKarrow->xbIsRelease);
    QCOMPARE(count("KRIPROP", "BOOKNO = :b AND IFNULL(PROPRELEASE, 0) = 0"), 0);
    QCOMPARE(count("KRISSUEDPROP", "BookNo = :b AND IFNULL(Returned, 0) = 0"), 0);
    QCOMPARE(count("JURISDICTIONHISTORY", "BookNo = :b AND EndDate IS NULL"), 0);
    // The person index: no longer in custody, booked before.
    QCOMPARE(mniFlags(), QStringLiteral("0/1"));
    QCOMPARE(lockTables(), 0);
    // Every lock table dropped once: no drop of one that is gone.
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A record view opened before another workstation moved the inmate to
  // another cell releases him from the cell and bed he holds as stored,
  // read again under the booking's lock: that cell's count goes down by
  // one and its bed is free; the cell the view still showed is left as the
  // move left it (another inmate still counted in it).
  void releaseFreesTheCellHeldAsStored_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded") << false;
    QTest::newRow("SQL Server") << true;
  }
  void releaseFreesTheCellHeldAsStored() {
    QFETCH(bool, sqlServer);
    QCOMPARE(bool(server), sqlServer);
    // In bed 1 of N1-101 with one other inmate as the view opens.
    execute(QStringLiteral("UPDATE KARROW SET CELLKEY = 20101, BED = '2010101', CELLNO = 'N1-101*Bed 1' WHERE BOOKNO = :b"),
            {{"b", book}});
    execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = 2 WHERE CELLKEY = 20101"));
    execute(QStringLiteral("UPDATE CFGCELL SET ONCELL = 0 WHERE CELLKEY = 30101"));
    execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 2010101"));
    execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE BEDNO = 3010101"));
    auto w = open();
    // Another workstation moves him to bed 1 of W1-101.
    {
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      for (const QString &sql :
           {QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = 20101"),
            QStringLiteral("UPDATE CFGBED SET AVAILABLE = 1 WHERE BEDNO = 2010101"),
            QStringLiteral("UPDATE CFGCELL SET ONCELL = 1 WHERE CELLKEY = 30101"),
            QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 3010101"),
            QStringLiteral("UPDATE KARROW SET CELLKEY = 30101, BED = '3010101', CELLNO = 'W1-101*Bed 1' WHERE BOOKNO = '%1'")
                .arg(book)})
        hv::test::ownSql([&] { return other.execute(sql); });
    }
    QCOMPARE(dtmKarrow->tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asInteger(), 20101);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    press(*w, boxes);
    QVERIFY2(released(), qPrintable(boxes.texts().join('\n')));
    const auto placement = [&] {
      return scalar(QStringLiteral("SELECT (SELECT ONCELL FROM CFGCELL WHERE CELLKEY = 20101) || '|' || (SELECT ONCELL FROM "
                                   "CFGCELL WHERE CELLKEY = 30101) || '|' || (SELECT AVAILABLE FROM CFGBED WHERE BEDNO = "
                                   "2010101) || '|' || (SELECT AVAILABLE FROM CFGBED WHERE BEDNO = 3010101) || '|' || (SELECT "
                                   "CELLNO FROM KRHISTO WHERE BOOKNO = :b)"),
                    {{"b", book}})
          .toString();
    };
    QCOMPARE(placement(), QStringLiteral("1|0|1|1|W1-101*Bed 1"));
  }

  // A booking number with a quote in it (as a site's numbering may give
  // one) is released as any other: the rows of the booking and of its
  // inmate are locked while the release asks its questions (the person's
  // index row, the booking's movements and the booking row, no other) and
  // let go afterwards, and no statement the release sends holds the
  // number, nor the person's, in its text: they are bound.
  void bookingNumberWithAQuote_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded") << false;
    QTest::newRow("SQL Server") << true;
  }
  void bookingNumberWithAQuote() {
    QFETCH(bool, sqlServer);
    QCOMPARE(bool(server), sqlServer);
    // Every row of the booking takes the new number.
    const QString quoted = QStringLiteral("O'B-") + book.right(11);
    recordview_test::RenumberBooking(*s, book, quoted);
    book = quoted;
    QCOMPARE(count("KARROW"), 1);
    QVERIFY(count("KRMOVE", "BOOKNO = :b") > 0);
    // The lock tables of the rows the release holds.
    QStringList expected;
    const QString jail = dtmKarrow->dbJAIL.databaseName(), mni = JailMNI().dbMNI.databaseName();
    const auto lockOf = [](const QString &database, const QString &table, const QString &key) {
      QString name = TNvRecordLock::LockTableName(database, table, key);
      name = name.mid(name.indexOf(QLatin1String("##")));
      if (name.endsWith(u']')) name.chop(1);
      return name;
    };
    expected << lockOf(jail, QStringLiteral("KARROW"), s->bookingKey(book));
    hv::db::Connection index;
    index.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
    const QString personKey = hv::test::ownSql([&] {
      const auto rs =
          index.select(QStringLiteral("SELECT UNIQUEKEY FROM MNI WHERE ECSOID = :e"), {{QStringLiteral("e"), person}});
      return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
    });
    QVERIFY(!personKey.isEmpty());
    expected << lockOf(mni, QStringLiteral("MNI"), personKey);
    for (const auto &r : hv::test::ownSql([&] {
           return s->karrow().jail().select(QStringLiteral("SELECT UNIQUEKEY FROM KRMOVE WHERE BOOKNO = :b AND ECSOID = :e"),
                                            {{QStringLiteral("b"), book}, {QStringLiteral("e"), person}});
         }).rows)
      expected << lockOf(jail, QStringLiteral("KRMOVE"), r.value(0).toString());
    expected.sort(Qt::CaseInsensitive);

    BookingIniProvider::SetReleasePrintOption(rpAsk);
    auto w = open();
    QStringList sent;
    QStringList heldWhileAsked;
    {
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      hv::ui::ScopedMessageResponder boxes;
      const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        if (r.text.startsWith(QLatin1String("Do you want to print a Release Sheet?"))) {
          heldWhileAsked = lockNames().split(u',', Qt::SkipEmptyParts);
          heldWhileAsked.sort(Qt::CaseInsensitive);
          return int(hv::ui::mrNo);
        }
        return int(hv::ui::mrYes);
      });
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      press(*w, boxes);
    }
    QVERIFY(released());
    QCOMPARE(heldWhileAsked, expected);
    QCOMPARE(lockTables(), 0);
    QVERIFY(!sent.isEmpty());
    const QStringList holding = recordview_test::StatementsHolding(sent, {quoted, person});
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u'\n')));
    // The booking row's lock was looked for by the number bound.
    const QRegularExpression bound(QStringLiteral("FROM KARROW WHERE .*BOOKNO = :\\w+"),
                                   QRegularExpression::CaseInsensitiveOption);
    QVERIFY(std::any_of(sent.cbegin(), sent.cend(), [&](const QString &sql) { return bound.match(sql).hasMatch(); }));
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A property group added through the Property tab is stored unreleased
  // (every flag of the new row has a value), so the release asks for it.
  void addedPropertyGroupIsAskedForAtRelease() {
    execute(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}});
    execute(QStringLiteral("DELETE FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}});
    const QString officer = scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!officer.isEmpty());
    RegisterPropertyDetailFrame();
    const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkProperty, nullptr); });
    auto w = open();
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiProperty);
    QApplication::processEvents();
    hv::test::whenModal([&](QWidget *d) {
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      QTest::mouseClick(f->cboRecOffName->lineEdit(), Qt::LeftButton);
      QTest::keyClick(f->cboRecOffName->lineEdit(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->cboRecOffName->lineEdit(), officer);
      QTest::keyClick(f->cboRecOffName->lineEdit(), Qt::Key_Tab);
      hv::ui::Action::updateAll();
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Save So Far")), Qt::LeftButton);
      hv::ui::Action::updateAll();
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Close")), Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
      w->actAddProperty->update();
      QVERIFY(w->actAddProperty->execute());
      QVERIFY2(adding.texts().size() == 1, qPrintable(adding.texts().join(u'\n')));
    }
    QCOMPARE(count("KRIPROP"), 1);
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toString();
    QCOMPARE(recordview_test::unsetFlags(*s, QStringLiteral("KRIPROP"), key), QStringList());
    QCOMPARE(count("KRIPROP", "BOOKNO = :b AND PROPRELEASE = 0"), 1);

    hv::ui::ScopedMessageResponder boxes;
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiRelease);
    QApplication::processEvents();
    const QList<Shown> windows = press(*w, boxes, false);
    QVERIFY(!windows.isEmpty());
    QCOMPARE(windows.last().title, QStringLiteral("Release Validation Warnings"));
    QVERIFY2(windows.last().captions.contains(QStringLiteral("Inmate Property")),
             qPrintable(windows.last().captions.join(u',')));
    QVERIFY(!released());
    w->hide();
  }

  void propertyReleaseRefused() {
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRPITEMS WHERE BOOKNO = :b AND IFNULL(RELEASE, 0) = 0"),
                               {{"b", book}}).toString();
    QVERIFY(!key.isEmpty());
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().jailConnectionString());
    TNvMSQuery editor;
    editor.setConnection(&other);
    editor.setSqlText(QStringLiteral("SELECT PROPITEMNO, RELEASE, UNIQUEKEY FROM KRPITEMS WHERE UNIQUEKEY = :k"));
    editor.paramByName(QStringLiteral("k")).value = key;
    editor.open();
    editor.edit();
    const int locksBefore = lockTables();
    auto w = open();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    press(*w, boxes);
    editor.cancel();
    // Told in one box, the refusal's own: the tab read again keeps its
    // link to the CIC service (and its message) and shows nothing.
    QStringList told;
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) told << r.text;
    QCOMPARE(told, QStringList{QStringLiteral(
        "Unable to release Property Record and Items, they are being \r\nmodified by another user, please try again later.")});
    QVERIFY(!released());
    QVERIFY(!dtmKarrow->xbIsRelease);
    QVERIFY(w->isVisible());
    QVERIFY(lockTables() < locksBefore || lockTables() == 0);
    w->hide();
  }

  void failureAfterGoReleaseInmate() {
    execute(QStringLiteral("INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, JurisdictionCode, "
                           "Jurisdiction, UNIQUEKEY) VALUES (:b, :e, '2026-12-01 00:00:00', '1899-12-30 08:00:00', 'APD', "
                           "'Ashby Police Department', 'TestRelViewJurisdic001')"),
            {{"b", book}, {"e", person}});
    execute(QStringLiteral("CREATE TRIGGER TestBillingFails BEFORE UPDATE ON JURISDICTIONHISTORY BEGIN SELECT "
                           "RAISE(ABORT, 'billing refused'); END"));
    auto w = open();
    const QString last = scalar(QStringLiteral("SELECT LNAME FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    QVERIFY(!last.isEmpty());
    auto *lastName = w->findChild<QLineEdit *>(QStringLiteral("rvLNAME"));
    QVERIFY(lastName);
    QCOMPARE(lastName->text(), last);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    press(*w, boxes);
    QVERIFY(!boxes.texts().isEmpty());
    QVERIFY2(boxes.texts().last().endsWith(QStringLiteral(" On: TfrmKRInmRecView.acReleaseInmateExecute")),
             qPrintable(boxes.texts().join('\n')));
    QVERIFY(!released());
    QCOMPARE(count("KARROW"), 1);
    QVERIFY(!dtmKarrow->xbIsRelease);
    QVERIFY(w->isVisible());
    QCOMPARE(lockNames(), QString());
    // The window shows the booking as stored: its record, current, and no
    // history row; the release can be tried again.
    QCOMPARE(lastName->text(), last);
    QCOMPARE(dtmKarrow->tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(), book);
    QVERIFY(!dtmKarrow->qryKRHisto.active() || dtmKarrow->qryKRHisto.isEmpty());
    QVERIFY(w->fraKRInmRecView1->bbReleaseInmate->isEnabled());
    hv::test::saveScreenshot(w.get(), QStringLiteral("release-rolled-back"));
    w->hide();
  }

  void sexOffenderRegistration_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("note");
    QTest::newRow("Cancel") << " Cancel " << "User Canceled Sexual Predator or Offender Registration";
    QTest::newRow("Ok") << " Ok " << "User Acknowledge Sexual Predator or Offender Registration";
  }
  void sexOffenderRegistration() {
    QFETCH(QString, pressed);
    QFETCH(QString, note);
    execute(QStringLiteral("UPDATE KARROW SET SexualPredator = 1 WHERE BOOKNO = :b"), {{"b", book}});
    auto w = open();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    const QList<Shown> windows = pressAnswering(*w, [&](QWidget *m) {
      if (auto *warn = qobject_cast<TfrmReleaseValidationWarnings *>(m))
        warn->btnOk->click();
      else if (auto *b = hv::test::findButton(m, pressed))
        b->click();
    });
    QVERIFY(std::any_of(windows.begin(), windows.end(),
                        [](const Shown &sh) { return sh.title == QLatin1String("Sexual Predator / Offender Registration"); }));
    QCOMPARE(audits(note), 1);
    QVERIFY(released());
    if (pressed == QLatin1String(" Ok "))
      QCOMPARE(scalar(QStringLiteral("SELECT SexualOffenderOrPredatorRegistrationByPerNo FROM KRHISTO WHERE BOOKNO = :b"),
                      {{"b", book}}).isNull(), false);
  }

  void fingerprints_data() {
    QTest::addColumn<bool>("onFile");
    QTest::addColumn<bool>("library");
    QTest::addColumn<int>("libraryAnswer");
    QTest::addColumn<QList<int>>("answers");  // match question, then each "not matched"
    QTest::addColumn<bool>("releases");
    QTest::addColumn<QString>("message");
    const QString skipped = QStringLiteral("The option to verify the inmates fingerprint on release will be skipped");
    const QString notMatched = QStringLiteral("A fingerprint was not matched.");
    QTest::newRow("none on file") << false << false << 0 << QList<int>{} << true << skipped;
    QTest::newRow("not asked to match") << true << false << 0 << QList<int>{hv::ui::mrNo} << true << QString();
    QTest::newRow("no library: not matched, skip") << true << false << 0 << QList<int>{hv::ui::mrYes, hv::ui::mrNo}
                                                   << true << notMatched;
    QTest::newRow("not matched, Cancel") << true << true << 0 << QList<int>{hv::ui::mrYes, hv::ui::mrCancel} << false
                                         << notMatched;
    QTest::newRow("not matched, again, Cancel")
        << true << true << 0 << QList<int>{hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrCancel} << false << notMatched;
    QTest::newRow("matched") << true << true << 1 << QList<int>{hv::ui::mrYes} << true << QString();
    QTest::newRow("matched, low byte") << true << true << 0x100 << QList<int>{hv::ui::mrYes, hv::ui::mrCancel} << false
                                       << notMatched;
  }
  void fingerprints() {
    QFETCH(bool, onFile);
    QFETCH(bool, library);
    QFETCH(int, libraryAnswer);
    QFETCH(QList<int>, answers);
    QFETCH(bool, releases);
    QFETCH(QString, message);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("CaptureFingerPrints"), true);
    if (onFile)
      mni(QStringLiteral("INSERT INTO MNIBiometrics (UNIQUEKEY, MNINo, BiometricType) VALUES ('TestRelViewPrint000001', :e, "
                         "'FINGER')"),
          {{"e", person}});
    std::unique_ptr<hv::test::LoadedDouble> lib;
    if (library) {
      const QString path = s->karrow().suite().installTestLibrary(QStringLiteral("Fenmoor.so"));
      lib = std::make_unique<hv::test::LoadedDouble>(path, true);
      lib->fn<void (*)(int)>("TestDouble_SetAnswer")(libraryAnswer);
    }
    auto w = open();
    // The warnings' confirmation comes first.
    QList<int> all{hv::ui::mrYes};
    all += answers;
    hv::ui::ScopedMessageResponder boxes(all);
    press(*w, boxes);
    QCOMPARE(released(), releases);
    const QStringList texts = boxes.texts();
    if (!message.isEmpty())
      QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.startsWith(message); }),
               qPrintable(texts.join('\n')));
    if (library) QCOMPARE(lib->intOf("TestDouble_Calls"), answers.count(hv::ui::mrYes));
    if (!releases) w->hide();
  }

  // Another workstation releases the inmate or deletes the booking after
  // the release has locked the booking and asked its questions, just
  // before its first write: the property's release, the issued property's
  // return (no property held), or the booking's own release (neither). A
  // trigger on the release's recovery row, noted before its transaction
  // begins, stands in for the other workstation's timing. The officer is
  // told once, in the booking's own words; nothing is written, no audit
  // row, no lock or transaction left; the window keeps showing the booking,
  // only to be viewed, and closes without a question. An officer who may
  // change released bookings does not release an inmate released meanwhile
  // either.
  void bookingGoneBeforeTheFirstWrite_data() {
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<QString>("first");  // what the release writes first
    QTest::addColumn<bool>("mayChangeReleased");
    for (bool released : {true, false})
      for (const char *first : {"property", "issued property", "booking"})
        QTest::addRow("%s, %s first", released ? "released" : "deleted", first)
            << released << QString::fromLatin1(first) << false;
    for (const char *first : {"property", "issued property", "booking"})
      QTest::addRow("released, %s first, officer who may change released bookings", first)
          << true << QString::fromLatin1(first) << true;
  }
  void bookingGoneBeforeTheFirstWrite() {
    QFETCH(bool, released);
    QFETCH(QString, first);
    QFETCH(bool, mayChangeReleased);
    if (!mayChangeReleased) recordview_test::RevokeEditReleased(*s);
    if (first != QLatin1String("property")) {
      execute(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1 WHERE BOOKNO = :b"), {{"b", book}});
      execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1 WHERE BOOKNO = :b"), {{"b", book}});
    }
    if (first == QLatin1String("booking"))
      execute(QStringLiteral("UPDATE KRISSUEDPROP SET Returned = 1 WHERE BookNo = :b"), {{"b", book}});
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    execute(QStringLiteral("CREATE TRIGGER TestGoneMeanwhile AFTER INSERT ON ReleaseRecovery BEGIN %1 DELETE FROM KARROW "
                           "WHERE UNIQUEKEY = NEW.BookingKey; END")
                .arg(released ? QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = NEW.BookingKey;")
                              : QString()));
    const ReleaseWrites before = releaseWrites();
    QCOMPARE(before.property > 0, first == QLatin1String("property"));
    QCOMPARE(before.issued > 0, first != QLatin1String("booking"));
    auto w = open();
    QCOMPARE(dtmKarrow->xsEditReleasedInmate == QLatin1String("FA"), mayChangeReleased);
    auto *lastName = w->findChild<QLineEdit *>(QStringLiteral("rvLNAME"));
    QVERIFY(lastName);
    const QString shownName = lastName->text();
    QVERIFY(!shownName.isEmpty());
    const int audited = count("JAILTRANSLOG", "KEY1 = :b");
    hv::ui::ScopedMessageResponder boxes;
    const QList<Shown> windows = press(*w, boxes);
    hv::ui::Action::updateAll();
    for (const Shown &sh : windows)
      QVERIFY2(sh.title != QLatin1String("Inmate Release Validation Errors"), qPrintable(sh.captions.join(u',')));
    QStringList told;
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) told << r.text;
    const QString goneText =
        released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")
                 : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    QVERIFY2(told == QStringList{goneText}, qPrintable(told.join(u'|')));
    // Gone elsewhere; nothing of the release written.
    QCOMPARE(count("KARROW"), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE UNIQUEKEY = :k"), {{"k", key}}).toInt(),
             released ? 1 : 0);
    QCOMPARE(leftByRefusedRelease(before, audited), QString());
    // The booking still shown as it was read, only to be viewed.
    QVERIFY(w->isVisible());
    QCOMPARE(dtmKarrow->tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(), book);
    QCOMPARE(lastName->text(), shownName);
    QVERIFY(!w->actReleaseInmate->isEnabled());
    QVERIFY(!w->fraKRInmRecView1->bbReleaseInmate->isEnabled());
    QVERIFY(!HeldBookingViewOnlyReason().isEmpty());
    // The window's Close leaves without a question, writing nothing.
    hv::ui::ScopedMessageResponder leaving;
    QTest::mouseClick(w->fraKRInmRecView1->fraJailButton->bbButton, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!w->isVisible());
    QCOMPARE(leaving.texts(), QStringList());
    QCOMPARE(count("JAILTRANSLOG", "KEY1 = :b"), audited);
  }

  // A change of the booking pending, holding the booking's lock (a release
  // reason ticked, or a custody box), when another workstation releases
  // the inmate or deletes the booking; the officer's next change is
  // refused: Release Inmate, or the Cases list's Exclude box. The officer
  // is told once. The booking is then only to be viewed: Save So Far and
  // Save And Exit are off and, pressed or by their keys, tell nothing
  // more; the box still shows the officer's tick, nothing of it written;
  // Cancel drops the change with its one "Close Booking Record" row and
  // lets go of the booking's lock.
  void changePendingWhenTheBookingGoes_data() {
    QTest::addColumn<bool>("released");    // else deleted
    QTest::addColumn<QString>("refused");  // the change refused
    for (bool released : {true, false})
      for (const char *refused : {"Release Inmate", "Cases box"})
        QTest::addRow("%s, %s", released ? "released" : "deleted", refused) << released << QString::fromLatin1(refused);
  }
  void changePendingWhenTheBookingGoes() {
    QFETCH(bool, released);
    QFETCH(QString, refused);
    recordview_test::RevokeEditReleased(*s);
    const bool releasing = refused == QLatin1String("Release Inmate");
    execute(QStringLiteral("UPDATE KARROW SET RELTIMESERVED = 0, GENERALPOPULATION = 0 WHERE BOOKNO = :b"), {{"b", book}});
    const QString key = s->bookingKey(book);
    const ReleaseWrites before = releaseWrites();
    auto w = open();
    TdtmKarrow &dm = *dtmKarrow;
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    if (!releasing) recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiClassification);
    auto *box = w->findChild<hv::ui::DBCheckBox *>(releasing ? QStringLiteral("dbchkbxTimeServed")
                                                             : QStringLiteral("DBCHKbxGeneralPopu"));
    QVERIFY(box && box->isVisible() && box->isEnabled() && !box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Edit);
    hv::ui::Action::updateAll();
    QAbstractButton *leave = f.fraJailButton->bbButton;
    QCOMPARE(leave->text(), QStringLiteral("&Cancel"));
    QVERIFY(f.bbSaveSoFarInmateRecord->isEnabled() && f.bbSaveAndExit->isEnabled());
    const QString held = lockNames();
    QVERIFY2(held.contains(QStringLiteral("KARROW")), qPrintable(held));
    {
      const hv::test::TestOwnSql own;
      if (released)
        s->karrow().jail().execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"),
                                   {{"k", key}});
      s->karrow().jail().execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    }
    const QString historyRow = QStringLiteral("SELECT * FROM KRHISTO WHERE UNIQUEKEY = :k");
    const QString history = recordview_test::RowsText(*s, historyRow, {{"k", key}});
    QCOMPARE(history.isEmpty(), !released);
    const int audited = count("JAILTRANSLOG", "KEY1 = :b");
    const int closeRows = audits(QStringLiteral("Close Booking Record"));
    const QString casesRow = QStringLiteral("SELECT * FROM KRCASE WHERE BOOKNO = :b ORDER BY UNIQUEKEY");
    const QString caseRows = recordview_test::RowsText(*s, casesRow, {{"b", book}});

    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    if (releasing) {
      press(*w, boxes);
    } else {
      recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiCases);
      QVERIFY(dm.qryCases.active() && !dm.qryCases.isEmpty());
      hv::ui::DataGrid *cases = f.fraCasesGenericGrid.grid->wwDBGrid1;
      const QModelIndex cell =
          cases->dataModel()->index(dm.qryCases.recNo(), cases->columnOfField(QStringLiteral("ExcludeFromLiveScan")));
      QTest::mouseClick(cases->viewport(), Qt::LeftButton, {}, cases->visualRect(cell).center());
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    const QString goneText =
        released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")
                 : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    QCOMPARE(boxes.texts().join(u'|'), goneText);
    // Held for viewing only, the officer's change still pending, shown
    // and locked; nothing of it to be saved.
    QVERIFY(!HeldBookingViewOnlyReason().isEmpty());
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Edit);
    QVERIFY(box->isChecked());
    QCOMPARE(lockNames(), held);
    QCOMPARE(leave->text(), QStringLiteral("&Cancel"));
    QVERIFY(!w->actSaveInmateSoFar->isEnabled());
    QVERIFY(!w->actSaveAndExit->isEnabled());
    QVERIFY(!f.bbSaveSoFarInmateRecord->isEnabled());
    QVERIFY(!f.bbSaveAndExit->isEnabled());
    QTest::mouseClick(f.bbSaveSoFarInmateRecord, Qt::LeftButton);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    QTest::keyClick(w.get(), Qt::Key_E, Qt::AltModifier);
    QApplication::processEvents();
    QCOMPARE(boxes.texts().join(u'|'), goneText);
    QVERIFY(w->isVisible());
    QCOMPARE(count("KARROW"), 0);
    QCOMPARE(recordview_test::RowsText(*s, historyRow, {{"k", key}}), history);
    QCOMPARE(recordview_test::RowsText(*s, casesRow, {{"b", book}}), caseRows);
    QCOMPARE(count("JAILTRANSLOG", "KEY1 = :b"), audited);

    // Cancel drops the change with its one row, asking nothing.
    QTest::mouseClick(leave, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!w->isVisible());
    QCOMPARE(boxes.texts().join(u'|'), goneText);
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Browse);
    QCOMPARE(audits(QStringLiteral("Close Booking Record")), closeRows + 1);
    QCOMPARE(recordview_test::RowsText(*s, historyRow, {{"k", key}}), history);
    QCOMPARE(leftByRefusedRelease(before, audited + 1), QString());
  }

  // A release reason ticked (the booking in edit) when another workstation
  // released the inmate or deleted the booking: Release Inmate (which
  // stores the booking's edit first), Save So Far and Save And Exit each
  // tell it once, in the booking's own words, whether or not the officer
  // may change released bookings (the booking was shown in custody);
  // nothing is written, the booking is then held only to be viewed (no
  // release offered) and the ticked reason stays shown.
  void bookingEditPendingWhenTheBookingGoes_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("released");  // else deleted
    QTest::addColumn<bool>("mayChangeReleased");
    for (const char *action : {"Release Inmate", "Save So Far", "Save And Exit"})
      for (bool released : {true, false})
        for (bool may : {true, false})
          QTest::addRow("%s, %s, officer who may%s change released bookings", action,
                        released ? "released" : "deleted", may ? "" : " not")
              << QString::fromLatin1(action) << released << may;
  }
  void bookingEditPendingWhenTheBookingGoes() {
    QFETCH(QString, action);
    QFETCH(bool, released);
    QFETCH(bool, mayChangeReleased);
    if (!mayChangeReleased) recordview_test::RevokeEditReleased(*s);
    auto w = open();
    QCOMPARE(dtmKarrow->xsEditReleasedInmate == QLatin1String("FA"), mayChangeReleased);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QAbstractButton *other = f.dbchkbxRelOther;
    QVERIFY(other->isEnabled() && !other->isChecked());
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Space);
    hv::ui::Action::updateAll();
    QVERIFY(other->isChecked());
    QCOMPARE(f.fraJailButton->bbButton->text(), QStringLiteral("&Cancel"));
    const QString key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    {
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      if (released)
        jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
      jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    }
    const auto before = s->tableDigests();

    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
    if (action == QLatin1String("Release Inmate")) {
      press(*w, boxes);
    } else {
      hv::ui::Action *save = action == QLatin1String("Save So Far") ? w->actSaveInmateSoFar : w->actSaveAndExit;
      QVERIFY(save->isEnabled());
      save->trigger();
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    const QString goneText =
        released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing was saved.")
                 : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved.");
    // A save tells it as any refused save of the booking does.
    const QStringList told = boxes.texts();
    QVERIFY2(told.size() == 1 && (told.first() == goneText ||
                                  (action != QLatin1String("Release Inmate") &&
                                   told.first() == goneText + QStringLiteral(" / Procedure: TdtmKarrow.SaveInmateRecord"))),
             qPrintable(told.join(u'|')));
    QCOMPARE(s->tableDigests(), before);
    // Held only to be viewed, with what the officer ticked.
    QVERIFY(w->isVisible());
    QVERIFY(!HeldBookingViewOnlyReason().isEmpty());
    QVERIFY(other->isChecked());
    QVERIFY(!w->actReleaseInmate->isEnabled());
    QVERIFY(!f.bbReleaseInmate->isEnabled());
    QVERIFY(!dtmKarrow->dbJAIL.inTransaction());
  }

  // The property's or the issued property's return refused inside the
  // release's transaction by something else than another user's hold (not
  // the booking gone either): the release rolls back, and only then tells
  // the cause, in one box (not that another user is modifying the
  // property); nothing is written and the release can be tried again.
  void issuedPropertyRefusedIsToldAfterTheRollback_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("where");
    QTest::newRow("issued property") << "KRISSUEDPROP" << "issued property refused"
                                     << " Error On:TdtmKarrow.ReturnIssuedPropertyOnInmateRelease";
    QTest::newRow("property") << "KRIPROP" << "property refused" << " Error On:ReleasePropertyOnInmateRelease";
  }
  void issuedPropertyRefusedIsToldAfterTheRollback() {
    QFETCH(QString, table);
    QFETCH(QString, cause);
    QFETCH(QString, where);
    const ReleaseWrites before = releaseWrites();
    QVERIFY(before.property > 0);
    QVERIFY(before.issued > 0);
    execute(QStringLiteral("CREATE TRIGGER TestReturnRefused BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                .arg(table, cause));
    auto w = open();
    const int audited = count("JAILTRANSLOG", "KEY1 = :b");
    // A box shown while the transaction is open fails the test (the
    // program's guard); each box is also noted with the transaction's state.
    QList<bool> inTransactionWhileTold;
    hv::ui::MessageGuard previous;
    previous = hv::ui::setMessageGuard([&](const hv::ui::MessageRequest &r) {
      if (previous) previous(r);
      inTransactionWhileTold << dtmKarrow->dbJAIL.inTransaction();
    });
    const auto unguard = qScopeGuard([&] { hv::ui::setMessageGuard(previous); });
    hv::ui::ScopedMessageResponder boxes;
    press(*w, boxes);
    QStringList told;
    for (const auto &r : boxes.requests())
      if (r.orderedButtons().size() <= 1) told << r.text;
    // The last box (the demo suite's link to the CIC service may have
    // failed before, outside the transaction) tells the cause; none says
    // another user modifies the property.
    QVERIFY2(!told.isEmpty(), "nothing told");
    QVERIFY2(told.last().contains(cause) && told.last().endsWith(where), qPrintable(told.join(u'|')));
    QVERIFY2(told.filter(QStringLiteral("modified by another user")).isEmpty(), qPrintable(told.join(u'|')));
    QVERIFY(!inTransactionWhileTold.contains(true));
    // Nothing of the release written.
    QCOMPARE(leftByRefusedRelease(*w, before, audited), QString());
    w->hide();
  }

  // What the release decided on is read again inside its transaction:
  // another workstation's change made while "Are you sure?" is on screen
  // that makes an error rule fail, or brings a warning the officer was not
  // shown, refuses the release: one box naming it, nothing written, no
  // audit row, no lock left, the tab read again (its link to the CIC
  // service not made a second time). A change to what the officer was
  // already warned of releases as answered.
  void releaseRestsOnTheRulesAsStored_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");  // the caption its one box names; empty: released
    QTest::newRow("a case set to no bond") << "no bond" << "No Bond Cases";
    QTest::newRow("a case set to no bond, SQL Server") << "no bond" << "No Bond Cases";
    QTest::newRow("a warrant entered") << "warrant" << "Pending Warrants";
    QTest::newRow("a case's bond raised above the amount paid") << "bond raised" << "Insufficient Bond Amount";
    QTest::newRow("another issued item, already warned of") << "issued" << "";
    // Read again, the rules store nothing inside the transaction (the
    // booking's cases-pending answer would be written before a read of
    // another session).
    QTest::newRow("the cases closed, no longer pending") << "closed" << "";
    // What the release itself changes (the property it releases to the
    // inmate, the open watches it completes) changed meanwhile: refused,
    // the other workstation's values kept.
    QTest::newRow("an item released to another person") << "item elsewhere" << "Inmate Property";
    QTest::newRow("a property group released to another person") << "group elsewhere" << "Inmate Property";
    QTest::newRow("an open watch suspended") << "watch suspended" << "Watches";
    QTest::newRow("an open watch completed") << "watch completed" << "Watches";
    QTest::newRow("an issued item marked returned") << "issued returned" << "Issued Property";
    QTest::newRow("checked out elsewhere") << "checked out" << "Checked Out";
  }
  void releaseRestsOnTheRulesAsStored() {
    QFETCH(QString, change);
    QFETCH(QString, told);
    if (change == QLatin1String("bond raised"))
      execute(QStringLiteral("UPDATE KARROW SET BONDOUT = 1, BONDOUTAMOUNT = :a, POWERNO = 'P-1' WHERE BOOKNO = :b"),
              {{"a", kBondTotal}, {"b", book}});
    const QString watch = QStringLiteral("TestRelViewWatch000001");
    if (change.startsWith(QLatin1String("watch")))
      execute(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchStart, Suspend, Complete, UniqueKey) VALUES "
                             "(:b, :e, '2026-12-01 08:00:00', 0, 0, :k)"),
              {{"b", book}, {"e", person}, {"k", watch}});
    const QString visit = QStringLiteral("TestRelViewCheckOut001");
    if (change == QLatin1String("checked out"))
      execute(QStringLiteral("INSERT INTO CheckInOut (BookNo, CheckInTime, CheckInReasonCode, UniqueKey) VALUES (:b, "
                             "'2026-12-01 08:00:00', 1, :k)"),
              {{"b", book}, {"k", visit}});
    ReleaseWrites before = releaseWrites();
    auto w = open();
    const int audited = count("JAILTRANSLOG", "KEY1 = :b");
    const int officerLog = scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG")).toInt();
    const QString item =
        scalar(QStringLiteral("SELECT MIN(UNIQUEKEY) FROM KRPITEMS WHERE BOOKNO = :b AND IFNULL(RELEASE, 0) = 0"),
               {{"b", book}})
            .toString();
    const QString group =
        scalar(QStringLiteral("SELECT MIN(UNIQUEKEY) FROM KRIPROP WHERE BOOKNO = :b AND IFNULL(PROPRELEASE, 0) = 0"),
               {{"b", book}})
            .toString();
    const QString caseKey =
        scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b AND CANCEL = 0"), {{"b", book}}).toString();
    QVERIFY(!caseKey.isEmpty());
    bool struck = false;
    QList<hv::ui::MessageRequest> asked;
    hv::ui::ScopedMessageResponder boxes;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r;
      if (r.text.startsWith(QLatin1String("Release this inmate?"))) {
        struck = true;
        if (change == QLatin1String("no bond"))
          execute(QStringLiteral("UPDATE KRCASE SET BONDNONE = 1 WHERE UNIQUEKEY = :k"), {{"k", caseKey}});
        else if (change == QLatin1String("warrant"))
          mni(QStringLiteral("UPDATE MNI SET WARACT = 1 WHERE ECSOID = :e"), {{QStringLiteral("e"), person}});
        else if (change == QLatin1String("closed"))
          execute(QStringLiteral("UPDATE KRCASE SET ACTIVE = 0 WHERE BOOKNO = :b"), {{"b", book}});
        else if (change == QLatin1String("bond raised"))
          execute(QStringLiteral("UPDATE KRCASE SET BONDJUDGEAMOUNT = :a WHERE UNIQUEKEY = :k"),
                  {{"a", kBondTotal + 100}, {"k", caseKey}});
        else if (change == QLatin1String("item elsewhere"))
          execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'DOE, JANE', RELEASETOMNI = 'M-OTHER' "
                                 "WHERE UNIQUEKEY = :k"),
                  {{"k", item}});
        else if (change == QLatin1String("group elsewhere"))
          execute(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1, RELEASETONAME = 'DOE, JANE', RETOFFNAME = "
                                 "'OTHER, OFFICER' WHERE UNIQUEKEY = :k"),
                  {{"k", group}});
        else if (change == QLatin1String("issued returned"))
          execute(QStringLiteral("UPDATE KRISSUEDPROP SET Returned = 1 WHERE BookNo = :b"), {{"b", book}});
        else if (change == QLatin1String("checked out"))
          execute(QStringLiteral("UPDATE CheckInOut SET CheckOutTime = '2026-12-02 09:00:00', CheckOutOfficerName = "
                                 "'OTHER, OFFICER' WHERE UniqueKey = :k"),
                  {{"k", visit}});
        else if (change == QLatin1String("watch suspended"))
          execute(QStringLiteral("UPDATE KRWatchLog SET Suspend = 1 WHERE UniqueKey = :k"), {{"k", watch}});
        else if (change == QLatin1String("watch completed"))
          execute(QStringLiteral("UPDATE KRWatchLog SET Complete = 1, WatchEnd = '2026-12-02 09:00:00', WatchEndPerNo = "
                                 "'P-OTHER' WHERE UniqueKey = :k"),
                  {{"k", watch}});
        else
          execute(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, Item, Returned, Quantity, UniqueKey) VALUES (:b, "
                                 "'Towel', 0, 1, 'TestRelViewIssued00002')"),
                  {{"b", book}});
      }
      return int(hv::ui::mrYes);
    });
    const QList<Shown> windows = press(*w, boxes);
    hv::ui::setMessageResponder(previous);
    QVERIFY(struck);
    QVERIFY(!windows.isEmpty());
    QCOMPARE(windows.first().title, QStringLiteral("Release Validation Warnings"));
    QStringList single;
    for (const auto &r : asked)
      if (r.orderedButtons().size() <= 1) single << r.text;
    if (told.isEmpty()) {
      QVERIFY2(released(), qPrintable(single.join(u'|')));
      QCOMPARE(single, QStringList());
      return;
    }
    QCOMPARE(single.size(), 1);
    QVERIFY2(single.first().contains(QStringLiteral("Another user has changed")) && single.first().contains(told),
             qPrintable(single.first()));
    QCOMPARE(asked.last().kind, hv::ui::MsgKind::Warning);
    // The other workstation's values stay.
    if (change == QLatin1String("item elsewhere")) {
      before.items -= 1;
      QCOMPARE(scalar(QStringLiteral("SELECT RELEASENAME || '/' || RELEASETOMNI FROM KRPITEMS WHERE UNIQUEKEY = :k"),
                      {{"k", item}})
                   .toString(),
               QStringLiteral("DOE, JANE/M-OTHER"));
    } else if (change == QLatin1String("group elsewhere")) {
      before.property -= 1;
      QCOMPARE(scalar(QStringLiteral("SELECT RELEASETONAME || '/' || RETOFFNAME FROM KRIPROP WHERE UNIQUEKEY = :k"),
                      {{"k", group}})
                   .toString(),
               QStringLiteral("DOE, JANE/OTHER, OFFICER"));
    } else if (change == QLatin1String("issued returned")) {
      before.issued = 0;
    } else if (change == QLatin1String("checked out")) {
      QCOMPARE(scalar(QStringLiteral("SELECT CheckOutOfficerName FROM CheckInOut WHERE UniqueKey = :k"), {{"k", visit}})
                   .toString(),
               QStringLiteral("OTHER, OFFICER"));
    } else if (change.startsWith(QLatin1String("watch"))) {
      QCOMPARE(scalar(QStringLiteral("SELECT Suspend || '/' || Complete || '/' || IFNULL(WatchEndPerNo, '') FROM "
                                     "KRWatchLog WHERE UniqueKey = :k"),
                      {{"k", watch}})
                   .toString(),
               change == QLatin1String("watch suspended") ? QStringLiteral("1/0/") : QStringLiteral("0/1/P-OTHER"));
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG")).toInt(), officerLog);
    }
    QCOMPARE(leftByRefusedRelease(*w, before, audited), QString());
    HV_SERVER_LEFT_NOTHING_OPEN(server);
    w->hide();
  }

  // A row the release changes by its own rule (a property group or item,
  // an issued item, the open check-out, an open watch) or a case its
  // rules read, held by another workstation when the officer has answered
  // every question: the release takes their locks with the others before
  // its final compare, so it is refused then: told once in one Warning
  // (the property's own words, or the lock's), no handler named, nothing
  // written, no lock of its own left, the held row as the other left it.
  void releaseRefusedByARowHeldElsewhere_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("told");
    const QString property = QStringLiteral("Unable to release Property Record and Items");
    const QString issued = QStringLiteral("Unable to set property as returned.");
    const QString lock = QStringLiteral("The record is already being edited.");
    QTest::newRow("a property item held") << "KRPITEMS" << property;
    QTest::newRow("a property group held") << "KRIPROP" << property;
    QTest::newRow("an issued item held") << "KRISSUEDPROP" << issued;
    QTest::newRow("the open check-out held") << "CheckInOut" << lock;
    QTest::newRow("the open check-out held, SQL Server") << "CheckInOut" << lock;
    QTest::newRow("an open watch held") << "KRWatchLog" << lock;
    QTest::newRow("a case held") << "KRCASE" << lock;
  }
  void releaseRefusedByARowHeldElsewhere() {
    QFETCH(QString, table);
    QFETCH(QString, told);
    execute(QStringLiteral("INSERT INTO CheckInOut (BookNo, CheckInTime, CheckInReasonCode, UniqueKey) VALUES (:b, "
                           "'2026-12-01 08:00:00', 1, 'TestRelViewCheckOut001')"),
            {{"b", book}});
    execute(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchStart, Suspend, Complete, UniqueKey) VALUES "
                           "(:b, :e, '2026-12-01 08:00:00', 0, 0, 'TestRelViewWatch000001')"),
            {{"b", book}, {"e", person}});
    const QString key =
        table == QLatin1String("KRPITEMS")       ? QStringLiteral("TestRelViewPropItem001")
        : table == QLatin1String("KRIPROP")      ? QStringLiteral("TestRelViewProperty001")
        : table == QLatin1String("KRISSUEDPROP") ? QStringLiteral("TestRelViewIssued00001")
        : table == QLatin1String("CheckInOut")   ? QStringLiteral("TestRelViewCheckOut001")
        : table == QLatin1String("KRWatchLog")
            ? QStringLiteral("TestRelViewWatch000001")
            : scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRCASE WHERE BOOKNO = :b AND CANCEL = 0"), {{"b", book}}).toString();
    QVERIFY(!key.isEmpty());
    const ReleaseWrites before = releaseWrites();
    const int openCheckOuts = count("CheckInOut", "BookNo = :b AND CheckOutTime IS NULL");
    const int openWatches = count("KRWatchLog", "BookNo = :b AND Complete = 0");
    auto w = open();
    const int audited = count("JAILTRANSLOG", "KEY1 = :b");
    // The other workstation's hold, taken while the last question is up
    // (its connection lives until the end of the test).
    hv::db::Connection other;
    other.setConnectionString(hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")));
    bool held = false;
    auto letGo = qScopeGuard([&] {
      if (held) hv::test::dropForeignRecordLock(other, table, key);
    });
    QList<hv::ui::MessageRequest> asked;
    hv::ui::ScopedMessageResponder boxes;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      asked << r;
      if (r.text.startsWith(QLatin1String("Release this inmate?")) && !held) {
        hv::test::plantForeignRecordLock(other, table, key);
        held = true;
      }
      return int(hv::ui::mrYes);
    });
    press(*w, boxes);
    hv::ui::setMessageResponder(previous);
    QVERIFY(held);
    QStringList single;
    QList<hv::ui::MsgKind> kinds;
    for (const auto &r : asked)
      if (r.orderedButtons().size() <= 1) {
        single << r.text;
        kinds << r.kind;
      }
    QCOMPARE(single.size(), 1);
    QVERIFY2(single.first().contains(told), qPrintable(single.first()));
    QVERIFY2(!single.first().contains(QStringLiteral("TfrmKRInmRecView")), qPrintable(single.first()));
    QCOMPARE(kinds, QList<hv::ui::MsgKind>{hv::ui::MsgKind::Warning});
    // The check-out and the watch stay open.
    QCOMPARE(count("CheckInOut", "BookNo = :b AND CheckOutTime IS NULL"), openCheckOuts);
    QCOMPARE(count("KRWatchLog", "BookNo = :b AND Complete = 0"), openWatches);
    hv::test::dropForeignRecordLock(other, table, key);
    held = false;
    QCOMPARE(leftByRefusedRelease(*w, before, audited), QString());
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
    w->hide();
  }

  // "Do you want to print a Release Sheet?" answered Yes: the sheet comes
  // only for a release that was written, once it is stored, showing the
  // released booking and its case, with its audit row; a release then
  // refused (a case set to no bond while "Release this inmate?" was up)
  // prints nothing and writes no audit row.
  void releaseSheetOnlyForAReleaseWritten_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("released") << false;
    QTest::newRow("released, SQL Server") << false;
    QTest::newRow("refused after the question") << true;
  }
  void releaseSheetOnlyForAReleaseWritten() {
    QFETCH(bool, refused);
    BookingIniProvider::SetReleasePrintOption(rpAsk);
    const QString caseNo =
        scalar(QStringLiteral("SELECT CASENO FROM KRCASE WHERE BOOKNO = :b AND CANCEL = 0"), {{"b", book}}).toString();
    const QString lastName = scalar(QStringLiteral("SELECT LNAME FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    QVERIFY(!caseNo.isEmpty() && !lastName.isEmpty());
    auto w = open();
    QStringList shown;
    bool releasedWhenShown = false;
    hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &p) {
      releasedWhenShown = released();
      if (const auto doc = p.viewer().document()) shown << doc->text();
    });
    bool askedSheet = false, askedPreview = false;
    hv::ui::ScopedMessageResponder boxes;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      if (r.text.startsWith(QLatin1String("Release this inmate?")) && refused)
        execute(QStringLiteral("UPDATE KRCASE SET BONDNONE = 1 WHERE BOOKNO = :b AND CANCEL = 0"), {{"b", book}});
      if (r.text.startsWith(QLatin1String("Do you want to print a Release Sheet?"))) askedSheet = true;
      if (r.text.startsWith(QLatin1String("Show release information report preview?"))) askedPreview = true;
      return int(hv::ui::mrYes);
    });
    press(*w, boxes);
    hv::ui::setMessageResponder(previous);
    QVERIFY(askedSheet);
    QCOMPARE(released(), !refused);
    if (refused) {
      QVERIFY(!askedPreview);
      QCOMPARE(shown.size(), 0);
      QCOMPARE(audits(QStringLiteral("Inmate Reports, Release Sheet")), 0);
      QCOMPARE(lockTables(), 0);
      w->hide();
      return;
    }
    QVERIFY(askedPreview);
    QCOMPARE(shown.size(), 1);
    QVERIFY(releasedWhenShown);
    QVERIFY2(shown.first().contains(lastName) && shown.first().contains(caseNo), qPrintable(shown.first()));
    QCOMPARE(audits(QStringLiteral("Inmate Reports, Release Sheet")), 1);
    QCOMPARE(lockTables(), 0);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->xbCallOnInmateRelease);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A sheet that fails to print once the release is stored leaves the
  // release as stored: the failure is told once, no lock is left, the
  // window closes.
  void releaseStandsWhenItsSheetFails() {
    BookingIniProvider::SetReleasePrintOption(rpAlways);
    auto w = open();
    w->PrintReleaseSheet = [] { throw std::runtime_error("The printer is out of paper."); };
    QList<hv::ui::MessageRequest> told;
    hv::ui::ScopedMessageResponder boxes;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      if (r.orderedButtons().size() <= 1) told << r;
      return int(hv::ui::mrYes);
    });
    press(*w, boxes);
    hv::ui::setMessageResponder(previous);
    QVERIFY(released());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().text.contains(QStringLiteral("The printer is out of paper.")), qPrintable(told.first().text));
    QCOMPARE(lockTables(), 0);
    QVERIFY(!w->isVisible());
  }

  // The sheet is printed once the release is stored: while its preview is
  // open another program writes to the jail database at once.
  void anotherConnectionWritesWhileTheSheetIsPreviewed() {
    BookingIniProvider::SetReleasePrintOption(rpAsk);
    auto w = open();
    bool duringPrint = false, wrote = false;
    QString error;
    w->PrintReleaseSheet = [&] {
      duringPrint = w->xbCallOnInmateRelease;
      auto doc = std::make_shared<hv::report::Document>();
      hv::report::PreviewWindow preview(doc);
      preview.showModal();
    };
    hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &) {
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().jailConnectionString());
      try {
        hv::test::ownSql([&] {
          return other.execute(QStringLiteral("UPDATE KRCASE SET COMMENTS = 'written elsewhere' WHERE BOOKNO = :b"),
                               {{"b", book}});
        });
        wrote = true;
      } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
      }
    });
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    press(*w, boxes);
    QVERIFY(duringPrint);
    QVERIFY2(wrote, qPrintable(error));
    QVERIFY(!w->xbCallOnInmateRelease);
    QVERIFY2(released(), qPrintable(boxes.texts().join('\n')));
    QVERIFY(count("KRCASE", "BOOKNO = :b AND COMMENTS = 'written elsewhere'") > 0);
  }
};

QTEST_MAIN(TestRelease)
#include "test_release.moc"
