// The record window's visitor list actions (view, add, delete, allow and
// disallow), each run through the window on a demo booking.
#include <QTest>

#include "booking_data/addvisitorforms.h"
#include "platform/db/connection.h"
#include "platform/ui/lookupdialog.h"

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "recordview_fixture.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

namespace {
// The VECSOID of the single seeded visitor row, which is also the number the search double must
// receive and the KEY3 a delete audit row must name.
const QString kVisitor = QStringLiteral("TESTVISITOR1");
// The UNIQUEKEY of the seeded visitor row: scheduled visits point at it through KRVisitFKey, and
// the other workstation changes the row by this key.
const QString kVisitKey = QStringLiteral("TESTVISITKEY0000000001");
// The exact text the officer must be shown once when the row was changed elsewhere; the test picks
// it out of the recorded boxes by "another user".
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
}  // namespace

class TestVisitorActions : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Every statement the test issues itself goes through hv::test::ownSql. own() returns 0 only so
  // its callable gives back a value, as scalar's does.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      s->execute(sql, p);
      return 0;
    });
  }
  // Counts across all bookings, so callers take a count before acting and compare against it
  // afterwards instead of expecting an absolute number.
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }
  int visitorRows(const QString &book) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", book}}).toInt();
  }
  // The booking's only visitor row.
  void oneVisitor(const QString &book, bool active, bool allowed) {
    // Deleting first leaves exactly one row for the booking; STATUS is 1 for an allowed visitor
    // and 0 otherwise, which matches what Allow and Disallow store in the test below.
    own(QStringLiteral("DELETE FROM KRVISIT WHERE INM_BOOKNO = :b"), {{"b", book}});
    own(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, LNAME, FNAME, ACTIVE, ALLOWED, STATUS, UNIQUEKEY) "
                       "VALUES (:b, :v, 'VISITOR', 'TEST', :a, :al, :st, :k)"),
        {{"b", book}, {"v", kVisitor}, {"a", active}, {"al", allowed}, {"st", allowed ? 1 : 0}, {"k", kVisitKey}});
  }
  // A person of the person index, `ecsoid`, named `lastName` TEST.
  void indexPerson(const QString &ecsoid, const QString &lastName) {
    // The person index has its own database, so the row is written through a separate connection
    // built from the suite's MNI connection string; UNIQUEKEY takes the same value as ECSOID.
    hv::db::Connection mni;
    mni.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
    hv::test::ownSql([&] {
      mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, DOB, UNIQUEKEY) VALUES "
                                 "(:E, :L, 'TEST', '1990-02-03 00:00:00', :E)"),
                  {{"E", ecsoid}, {"L", lastName}});
      return 0;
    });
    mni.close();
  }
  void allowVisits(const QString &book, bool on) {
    own(QStringLiteral("UPDATE KARROW SET ALLOWVISIT = :v WHERE BOOKNO = :b"), {{"v", on}, {"b", book}});
  }
  // The scoped responder answers only the boxes raised while opening. The window is moved to the
  // Visitors tab and then every action is updated, so enabled states reflect that tab. A null
  // window is passed back for the caller to check.
  std::unique_ptr<TfrmKRInmRecView> openOn(Mode mode, const QString &book) {
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), mode, book);
    if (w) w->NavigateTabs(TfrmKRInmRecView::tiVisitors);
    hv::ui::Action::updateAll();
    return w;
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
  }
  void cleanup() {
    // The person index library is loaded from this test's suite.
    UnloadLinkLibraries();
    s.reset();
    server.reset();
  }

  // The enabled string lists add, delete, allow and disallow in that order. For example, "visitor
  // disallowed" expects 1110: allow is on, disallow is off, and add and delete stay on. "visits
  // restricted" (ALLOWVISIT false) turns add and allow off.
  void enabling_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("right");        // the visitor rights granted
    QTest::addColumn<bool>("allowVisit");   // the booking's ALLOWVISIT
    QTest::addColumn<bool>("active");       // the visitor is visiting now
    QTest::addColumn<bool>("allowed");      // the visitor's ALLOWED
    QTest::addColumn<QString>("enabled");   // add, delete, allow, disallow (1/0)
    QTest::addRow("current") << int(Mode::Current) << true << true << false << true << "1101";
    QTest::addRow("visitor disallowed") << int(Mode::Current) << true << true << false << false << "1110";
    QTest::addRow("visiting now") << int(Mode::Current) << true << true << true << true << "1000";
    QTest::addRow("visits restricted") << int(Mode::Current) << true << false << false << true << "0101";
    QTest::addRow("no rights") << int(Mode::Current) << false << true << false << true << "0000";
    QTest::addRow("view only") << int(Mode::ViewOnly) << true << true << false << true << "0000";
    QTest::addRow("released") << int(Mode::Released) << true << true << false << true << "0000";
  }
  void enabling() {
    QFETCH(int, mode);
    QFETCH(bool, right);
    QFETCH(bool, allowVisit);
    QFETCH(bool, active);
    QFETCH(bool, allowed);
    QFETCH(QString, enabled);
    // Released mode must open the suite's released booking; every other mode uses the demo
    // booking.
    const QString book = Mode(mode) == Mode::Released ? s->releasedBooking() : s->demoBooking();
    oneVisitor(book, active, allowed);
    allowVisits(book, allowVisit);
    auto w = openOn(Mode(mode), book);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    const QString level = right ? QStringLiteral("FA") : QStringLiteral("XX");
    // All three visitor rights are set after the window opens, so the second updateAll is what
    // makes the actions read them.
    dm.xsAddVisitorsAccess = dm.xsDeleteVisitorsAccess = dm.xsAllowOrDisallowAccess = level;
    hv::ui::Action::updateAll();
    // View is expected to be enabled in every row, so it is kept out of the compared string.
    QVERIFY(w->actViewVisitor->isEnabled());
    QString got;
    for (hv::ui::Action *a : {w->actAddVisitor, w->actDeleteVisitor, w->actAllowVisitor, w->actDisallowVisitor})
      got += a->isEnabled() ? u'1' : u'0';
    QCOMPARE(got, enabled);
    QVERIFY(!w->pendingActions.contains(w->actAddVisitor));
    // An empty list means that no two of the window's shortcuts clash.
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
  }

  // View Record shows the visitor through the person index for every
  // officer; his row is brought in line with the index only where the
  // officer may change the booking's records: not in view mode, not on a
  // released booking without the right to edit it, not below full access.
  // Either way no box comes up.
  void viewRecordRefreshesTheVisitorOnlyWhereTheOfficerMay_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("refreshed");
    // Only a full-access officer on a current booking may refresh the row; each other row lacks
    // one condition.
    QTest::addRow("view mode") << int(Mode::ViewOnly) << "DEMO_FA" << false;
    QTest::addRow("released, no right") << int(Mode::Released) << "DEMO_FA" << false;
    QTest::addRow("limited officer") << int(Mode::Current) << "DEMO_LA" << false;
    QTest::addRow("full access") << int(Mode::Current) << "DEMO_FA" << true;
  }
  void viewRecordRefreshesTheVisitorOnlyWhereTheOfficerMay() {
    QFETCH(int, mode);
    QFETCH(QString, login);
    QFETCH(bool, refreshed);
    const QString book = Mode(mode) == Mode::Released ? s->releasedBooking() : s->demoBooking();
    // The row says VISITOR while the index says INDEXNAME for the same number, so LNAME afterwards
    // shows whether the refresh wrote to the row.
    oneVisitor(book, true, true);
    indexPerson(kVisitor, QStringLiteral("INDEXNAME"));
    if (Mode(mode) == Mode::Released) recordview_test::RevokeEditReleased(*s);
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    // The responder is created after the window opens, so boxes.texts() covers only what the View
    // Record click raises.
    std::unique_ptr<TfrmKRInmRecView> w = s->openQuietly(login, Mode(mode), book);
    QVERIFY(w);
    w->NavigateTabs(TfrmKRInmRecView::tiVisitors);
    // Counted after opening, so only the click's own audit row moves the count by one.
    const int viewed = audits(QStringLiteral("View Visitor Record"));
    hv::ui::ScopedMessageResponder boxes;
    recordview_test::ClickEnabled(hv::test::findButton(w->fraKRInmRecView1->fraKRGenericGrid6.buttons, QStringLiteral("View Record")));
    QCOMPARE(boxes.texts(), QStringList());
    // The search double must be called once with the visitor's number in every row, whether or not
    // the row is refreshed.
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    QCOMPARE(search.textOf("TestDouble_LastNumber"), kVisitor);
    QCOMPARE(audits(QStringLiteral("View Visitor Record")), viewed + 1);
    QCOMPARE(scalar(QStringLiteral("SELECT LNAME FROM KRVISIT WHERE UNIQUEKEY = :k"), {{"k", kVisitKey}}).toString(),
             refreshed ? QStringLiteral("INDEXNAME") : QStringLiteral("VISITOR"));
  }

  void addCancelledWritesNoAuditRow() {
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    allowVisits(book, true);
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    // The test expects one search call, no new audit row and still only the seeded visitor row.
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")("");
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    QVERIFY(w->actAddVisitor->isEnabled());
    const int before = audits(QStringLiteral("Add Visitor Record"));
    hv::ui::ScopedMessageResponder boxes;
    w->actAddVisitor->execute();
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    QCOMPARE(audits(QStringLiteral("Add Visitor Record")), before);
    QCOMPARE(visitorRows(book), 1);
  }

  // A visitor picked and added: one audit row, naming the visitor added,
  // committed with his row. When the audit row cannot be written, neither
  // row is left, the officer gets one message, and a second try (the audit
  // table working again) adds him. No dialog waits in a transaction.
  void addNewVisitor_data() {
    QTest::addColumn<bool>("auditRefused");
    QTest::addRow("audit row written") << false;
    QTest::addRow("audit row refused") << true;
  }
  void addNewVisitor() {
    QFETCH(bool, auditRefused);
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    allowVisits(book, true);
    const QString person = QStringLiteral("TESTNEWVISIT");
    // The index person gives the lookup a row to pick; the double is told to answer with the same
    // number.
    indexPerson(person, QStringLiteral("NEWVISITOR"));
    // The trigger aborts only inserts of 'Add Visitor Record' audit rows, so the failure hits the
    // add's own audit write and nothing else.
    if (auditRefused)
      own(QStringLiteral("CREATE TRIGGER TestRefuseVisitorAudit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = "
                         "'Add Visitor Record' BEGIN SELECT RAISE(ABORT, 'audit rows refused here'); END"));
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(person.toUtf8().constData());
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    QVERIFY(w->actAddVisitor->isEnabled());
    TdtmKarrow &dm = s->dm();
    int dialogs = 0, dialogsInTransaction = 0;
    // The timer polls every 5 ms for a visible modal dialog. It answers each one once, using the
    // "answered" property, because the timer keeps firing while a dialog stays open. For each
    // dialog it records whether dbJAIL was in a transaction, then presses OK on the relationship
    // form, picks the first lookup row, or clicks Allow Visitor.
    QTimer answers;
    answers.setInterval(5);
    connect(&answers, &QTimer::timeout, this, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || !m->isVisible() || m->property("answered").toBool()) return;
      m->setProperty("answered", true);
      ++dialogs;
      if (dm.dbJAIL.inTransaction()) ++dialogsInTransaction;
      if (auto *warn = qobject_cast<TfrmAddVisitor *>(m)) {
        warn->btnOk->click();
      } else if (auto *look = qobject_cast<hv::ui::LookupDialog *>(m)) {
        look->dataSet()->first();
        look->okButton()->click();
      } else {
        for (QAbstractButton *b : m->findChildren<QAbstractButton *>())
          if (b->text().remove(u'&').trimmed() == QLatin1String("Allow Visitor")) {
            b->click();
            return;
          }
      }
    });
    answers.start();
    // Taken after the timer starts but before execute(), so only rows this add writes count.
    const int before = audits(QStringLiteral("Add Visitor Record"));
    // Counts audit rows that name this booking in KEY1 and this person in KEY3, so an audit row
    // for some other add does not satisfy the check.
    auto auditsNaming = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Add Visitor Record' AND KEY1 = :b "
                                   "AND KEY3 = :p"),
                    {{"b", book}, {"p", person}})
          .toInt();
    };
    auto rowsOfPerson = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = :b AND VECSOID = :p"),
                    {{"b", book}, {"p", person}})
          .toInt();
    };
    {
      hv::ui::ScopedMessageResponder boxes;
      w->actAddVisitor->execute();
      QCOMPARE(dialogs, 2);  // the relationship and the allow question
      QCOMPARE(dialogsInTransaction, 0);
      QVERIFY(!dm.dbJAIL.inTransaction());
      if (auditRefused) {
        // A single box that names the procedure at its end and carries the trigger's text, then
        // the state as before the add: no row for the person, only the seeded row, and no audit
        // row.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().value(0).endsWith(QStringLiteral(" / Procedure : TdtmKarrow.AddVisitorRec")),
                 qPrintable(boxes.texts().value(0)));
        QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("audit rows refused here")),
                 qPrintable(boxes.texts().value(0)));
        QCOMPARE(rowsOfPerson(), 0);
        QCOMPARE(visitorRows(book), 1);
        QCOMPARE(audits(QStringLiteral("Add Visitor Record")), before);
        // The audit table works again: nothing left behind stops a second try.
        own(QStringLiteral("DROP TRIGGER TestRefuseVisitorAudit"));
        // Clearing the recorded boxes lets the check after the block test the retry alone.
        // updateAll re-reads Add's state before it runs again. The retry answers two more dialogs,
        // for four in all.
        boxes.clear();
        hv::ui::Action::updateAll();
        w->actAddVisitor->execute();
        QCOMPARE(dialogs, 4);
        QCOMPARE(dialogsInTransaction, 0);
      }
      QCOMPARE(boxes.texts(), QStringList());
    }
    // The timer is stopped before the final checks so it answers no further dialog.
    answers.stop();
    // Two rows: the seeded visitor and the person just added, with exactly one audit row naming
    // him.
    QCOMPARE(visitorRows(book), 2);
    QCOMPARE(rowsOfPerson(), 1);
    QCOMPARE(audits(QStringLiteral("Add Visitor Record")), before + 1);
    QCOMPARE(auditsNaming(), 1);
  }

  void deleteVisitor_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addRow("declined") << false;
    QTest::addRow("confirmed") << true;
  }
  void deleteVisitor() {
    QFETCH(bool, confirm);
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    // Visit logs for the booking are cleared, because a logged visit makes the delete refuse (see
    // deleteRefusedWithVisitLogs).
    own(QStringLiteral("DELETE FROM KRVSTLOG WHERE BOOKNO = :b"), {{"b", book}});
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    QVERIFY(w->actDeleteVisitor->isEnabled());
    const int before = audits(QStringLiteral("Delete Visitor Record"));
    // The single answer goes to "Are You Sure?"; declining must leave both the row and the audit
    // count as they were.
    hv::ui::ScopedMessageResponder boxes({confirm ? hv::ui::mrYes : hv::ui::mrNo});
    w->actDeleteVisitor->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are You Sure?")});
    QCOMPARE(audits(QStringLiteral("Delete Visitor Record")), before + (confirm ? 1 : 0));
    QCOMPARE(visitorRows(book), confirm ? 0 : 1);
    if (confirm)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Visitor Record' "
                                     "ORDER BY UNIQUEKEY DESC LIMIT 1"))
                   .toString(),
               kVisitor);
  }

  // A visitor row taken off the list takes its scheduled visits with it,
  // each with its audit row, in the one transaction: a delete the database
  // refuses leaves the row, its visits and no audit row.
  void deleteVisitorTakesItsScheduledVisits_data() {
    QTest::addColumn<bool>("refused");
    QTest::addRow("deleted") << false;
    QTest::addRow("refused by the database") << true;
  }
  void deleteVisitorTakesItsScheduledVisits() {
    QFETCH(bool, refused);
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    own(QStringLiteral("DELETE FROM KRVSTLOG WHERE BOOKNO = :b"), {{"b", book}});
    // The table is emptied so the counts start from the three rows inserted next: two for the
    // seeded visitor, at day+3 10:00 and day+4 14:30, and one for another visitor that must
    // survive.
    own(QStringLiteral("DELETE FROM KRVisitScheduled"));
    const QDate day = QDate::currentDate().addDays(3);
    own(QStringLiteral("INSERT INTO KRVisitScheduled (UniqueKey, KRVisitFKey, ScheduledDateTime) VALUES "
                       "('TESTSCHEDVISIT00000001', :k, :d1), ('TESTSCHEDVISIT00000002', :k, :d2), "
                       "('TESTSCHEDVISIT00000003', 'TESTOTHERVISITOR000001', :d1)"),
        {{"k", kVisitKey},
         {"d1", day.toString(Qt::ISODate) + QStringLiteral(" 10:00:00")},
         {"d2", day.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 14:30:00")}});
    // The trigger aborts every KRVISIT delete, so the visitor row cannot go and everything deleted
    // with it must be rolled back.
    if (refused)
      own(QStringLiteral("CREATE TRIGGER test_refuse_visitor BEFORE DELETE ON KRVISIT BEGIN "
                         "SELECT RAISE(ABORT, 'visitor row refused'); END"));
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    hv::ui::Action::updateAll();
    QVERIFY(w->actDeleteVisitor->isEnabled());
    const int before = audits(QStringLiteral("Delete Visitor Record"));
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    w->actDeleteVisitor->execute();
    QVERIFY(!boxes.texts().isEmpty());
    QCOMPARE(boxes.texts().first(), QStringLiteral("Are You Sure?"));
    // A refused delete adds one more box after the confirmation.
    QCOMPARE(boxes.texts().size(), refused ? 2 : 1);
    auto scheduled = [this](const QString &key) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRVisitScheduled WHERE KRVisitFKey = :k"), {{"k", key}}).toInt();
    };
    QCOMPARE(scheduled(kVisitKey), refused ? 2 : 0);
    QCOMPARE(scheduled(QStringLiteral("TESTOTHERVISITOR000001")), 1);
    QCOMPARE(visitorRows(book), refused ? 1 : 0);
    // One 'Delete Scheduled Visit Record for:' audit row is expected for each deleted visit, keyed
    // by the visitor row's UNIQUEKEY, so 2 here and 0 when refused.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Delete Scheduled Visit Record for: %' "
                                   "AND KEY1 = :k AND EVENT_TABLE = 'KRVISITSCHEDULED'"),
                    {{"k", kVisitKey}})
                 .toInt(),
             refused ? 0 : 2);
    QCOMPARE(audits(QStringLiteral("Delete Visitor Record")), before + (refused ? 0 : 1));
    if (refused) own(QStringLiteral("DROP TRIGGER test_refuse_visitor"));
  }

  void deleteRefusedWithVisitLogs() {
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    // One visit log for the visitor is enough for Delete to refuse with its message, even though
    // the confirmation is answered Yes.
    own(QStringLiteral("INSERT INTO KRVSTLOG (BOOKNO, VECSOID, UNIQUEKEY) VALUES (:b, :v, 'TESTVSTLOG000000000001')"), {{"b", book}, {"v", kVisitor}});
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    const int before = audits(QStringLiteral("Delete Visitor Record"));
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    w->actDeleteVisitor->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                "This visitor has visited in the past and can't be deleted due to historical logs.")});
    QCOMPARE(audits(QStringLiteral("Delete Visitor Record")), before);
    QCOMPARE(visitorRows(book), 1);
  }

  void allowAndDisallow() {
    const QString book = s->demoBooking();
    oneVisitor(book, false, true);
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    auto allowedNow = [&] {
      return scalar(QStringLiteral("SELECT ALLOWED FROM KRVISIT WHERE UNIQUEKEY = :k"), {{"k", kVisitKey}}).toBool();
    };
    QVERIFY(w->actDisallowVisitor->isEnabled());
    {
      // No expiration time: disallowed until allowed again.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
      w->actDisallowVisitor->execute();
    }
    QVERIFY(!allowedNow());
    hv::ui::Action::updateAll();
    QVERIFY(w->actAllowVisitor->isEnabled());
    QVERIFY(!w->actDisallowVisitor->isEnabled());
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      w->actAllowVisitor->execute();
    }
    QVERIFY(allowedNow());
  }

  // Allow and Disallow rest on the visitor as the list showed him: a ban
  // (or the other button's change) another workstation stored meanwhile is
  // told once and left as stored, nothing is written, and the list shows
  // the visitor as stored. Unchanged elsewhere, the button acts.
  void allowOrDisallowRestsOnTheVisitorAsShown_data() {
    QTest::addColumn<bool>("allowed");       // the visitor as the list shows him
    // otherStatus -1 means no other write happens. Data tags matter: a tag containing "while
    // asked" moves the other write inside the expiration question.
    QTest::addColumn<int>("otherStatus");    // STATUS stored elsewhere meanwhile; -1: nothing
    QTest::addColumn<bool>("otherAllowed");  // ALLOWED stored with it
    QTest::addRow("Allow") << false << -1 << false;
    QTest::addRow("Allow over a ban made elsewhere") << false << 2 << false;
    QTest::addRow("Allow over an allow made elsewhere") << false << 1 << true;
    QTest::addRow("Disallow") << true << -1 << false;
    QTest::addRow("Disallow over a ban made elsewhere") << true << 2 << false;
    // A program that takes no record lock bans him while the officer is
    // asked for an expiration time: the UPDATE, which rests on the values
    // read under the lock, changes nothing.
    QTest::addRow("Disallow over a ban written around the lock while asked") << true << 2 << false;
    // The same through the FreeTDS driver.
    QTest::addRow("Allow, SQL Server") << false << -1 << false;
    QTest::addRow("Allow over a ban made elsewhere, SQL Server") << false << 2 << false;
    QTest::addRow("Disallow over a ban written around the lock while asked, SQL Server") << true << 2 << false;
  }
  void allowOrDisallowRestsOnTheVisitorAsShown() {
    QFETCH(bool, allowed);
    QFETCH(int, otherStatus);
    QFETCH(bool, otherAllowed);
    const QString book = s->demoBooking();
    oneVisitor(book, false, allowed);
    allowVisits(book, true);
    auto w = openOn(Mode::Current, book);
    QVERIFY(w);
    // The button acts on the visitor as seeded: Disallow for an allowed visitor, Allow otherwise.
    auto *button = w->findChild<QWidget *>(allowed ? QStringLiteral("bbactDisallowVisitor")
                                                   : QStringLiteral("bbactAllowVisitor"));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    const bool changedElsewhere = otherStatus >= 0;
    const bool whileAsked = QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("while asked"));
    // The other workstation writes STATUS and ALLOWED before the click. Rows tagged "while asked"
    // write later, from inside the responder.
    if (changedElsewhere && !whileAsked) {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(
          hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")),
          QStringLiteral("KRVISIT"), kVisitKey);
      other.change(QStringLiteral("STATUS"), otherStatus);
      other.change(QStringLiteral("ALLOWED"), otherAllowed);
    }
    // A count of the whole table, so any audit row written on a changed-elsewhere row fails the
    // check below.
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    QStringList told;
    {
      // Disallow asks for an expiration time: none.
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
      // previous receives the responder that was active, the scoped one that answers No, and the
      // lambda hands every request on to it, so boxes still records them. On the expiration
      // question in "while asked" rows it first stores the ban. The old responder is restored
      // before boxes goes out of scope.
      hv::ui::MessageResponder previous;
      previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        if (whileAsked && r.text.startsWith(QLatin1String("Do you want to set an expiration time")))
          own(QStringLiteral("UPDATE KRVISIT SET STATUS = :s, ALLOWED = :a WHERE UNIQUEKEY = :k"),
              {{"s", otherStatus}, {"a", otherAllowed}, {"k", kVisitKey}});
        return previous(r);
      });
      recordview_test::ClickEnabled(button);
      QApplication::processEvents();
      hv::ui::setMessageResponder(previous);
      told = boxes.texts().filter(QStringLiteral("another user"));
    }
    const auto stored = [&](const char *column) {
      return scalar(QStringLiteral("SELECT %1 FROM KRVISIT WHERE UNIQUEKEY = :k").arg(QLatin1String(column)),
                    {{"k", kVisitKey}})
          .toInt();
    };
    TdtmKarrow &dm = s->dm();
    // Either way the visit query must be back in Browse, not left in edit.
    QCOMPARE(dm.qryVisit.state(), hv::db::DataSetState::Browse);
    if (changedElsewhere) {
      QCOMPARE(told, QStringList{kChangedElsewhere});
      QCOMPARE(stored("STATUS"), otherStatus);
      QCOMPARE(stored("ALLOWED"), otherAllowed ? 1 : 0);
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
      // The list shows the visitor as stored.
      QCOMPARE(dm.qryVisit.fieldByName(QStringLiteral("STATUS")).asInteger(), otherStatus);
    } else {
      QCOMPARE(told, QStringList());
      // Unchanged elsewhere, both columns flip: an allowed visitor ends at ALLOWED 0 and STATUS 0,
      // a disallowed one at 1 and 1.
      QCOMPARE(stored("ALLOWED"), allowed ? 0 : 1);
      QCOMPARE(stored("STATUS"), allowed ? 0 : 1);
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }
};

QTEST_MAIN(TestVisitorActions)
#include "test_visitoractions.moc"
