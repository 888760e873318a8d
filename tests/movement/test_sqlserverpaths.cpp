// The movement program at a site: every connection of the suite reaches
// SQL Server through the FreeTDS ODBC driver, with the connection strings
// a site's configuration holds (the OLE DB form), here the TDS test server
// (tests/support/tds) over a demo suite. Each test compares the suite's
// rows afterwards with what the officer was told.
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QAbstractButton>

#include "booking_data/dmKarrow.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/faSavedSearches.h"
#include "movement/faTrasportation.h"
#include "movement/fmHalvernRecord.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "markchecks_fixture.h"
#include "support/programinsuite.h"
#include "support/sessioncheckpause.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using hv::ui::ScopedMessageResponder;

namespace {
const QString kLocked = QStringLiteral("Record locked by another user. Please try again later.");

}  // namespace

class TestSqlServerPaths : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<hv::test::ProgramInSuite> program;
  std::unique_ptr<QObject> modules;
  hv::db::Connection jail;  // the suite as stored
  std::unique_ptr<TfrmHalvernMainMenu> w;

  markchecks_test::MarkChecks marks{jail};
  hv::db::DataSet &list() { return marks.list(); }
  QString field(const char *name) { return marks.field(name); }
  hv::ui::Action *action(bool complete) { return complete ? w->actMarkCompleted : w->actMarkCanceled; }
  // Nothing the server refused behind the officer's back, and no
  // transaction text inside an RPC.
  void checkServerLog() {
    const QString log = server->log().join(u'\n');
    QVERIFY2(!log.contains(QLatin1String("-> ERROR 266")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("BEGIN TRANSACTION")), qPrintable(log));
  }

  // The move record window on the list's current movement, shown.
  std::unique_ptr<TfrmHalvernRecord> moveRecordWindow() {
    auto r = std::make_unique<TfrmHalvernRecord>();
    TMoveRecordRequest q;
    q.UniqueKey = field("UNIQUEKEY");
    q.BookNo = field("BOOKNO");
    q.MNINo = field("ECSOID");
    q.MoveNo = field("MOVENO");
    q.UserName = QStringLiteral("DEMO_FA");
    if (!r->Initialize(q)) return nullptr;
    r->show();
    if (!QTest::qWaitForWindowExposed(r.get())) return nullptr;
    return r;
  }
  void clickButton(QWidget *window, const QString &caption) {
    QAbstractButton *b = hv::test::findButton(window, caption);
    QVERIFY2(b, qPrintable(caption));
    hv::ui::Action::updateAll();
    QVERIFY2(b->isEnabled(), qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString storedMove(const QString &column, const QString &key) {
    return markchecks_test::scalar(jail, QStringLiteral("SELECT %1 FROM KRMOVE WHERE UNIQUEKEY = '%2'").arg(column, key)).toString();
  }
  static bool toldMayHaveBeenSaved(const QStringList &texts) {
    return texts.size() == 1 &&
           texts.front().startsWith(QStringLiteral(
               "The connection to the database JAIL was lost as the change was being saved: it may have been saved. "
               "What is stored now is shown again: check it before you change anything again.")) &&
           !texts.front().contains(QLatin1String("nothing was saved"));
  }

 private slots:
  void initTestCase() {
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, size);
    server = std::make_unique<hv::test::TdsTestServer>(QFileInfo(suite->databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(*server);
    const QString notServed = server->serveSuite(*suite);
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
    program = std::make_unique<hv::test::ProgramInSuite>(*suite);
    jail.setConnectionString(suite->jailConnectionString());
    modules = std::make_unique<QObject>();
    CreateMovementDataModules(modules.get());
    QCOMPARE(dtmMove->dbJail.dialect(), hv::db::Dialect::SqlServer);
    QStringList messages;
    w = markchecks_test::openMarkingWindow(&messages);
    QVERIFY2(w, qPrintable(messages.join(u'\n') + u'\n' + server->log().filter(QStringLiteral("ERROR")).join(u'\n')));
    QVERIFY(list().recordCount() > 10);
    checkServerLog();
  }
  void cleanupTestCase() {
    w.reset();
    modules.reset();
    program.reset();
    server.reset();
  }

  // Mark Completed and Mark Cancelled: the flag and its audit row stored
  // together through the driver's transaction, no lock left behind.
  void mark_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("mark completed") << true;
    QTest::newRow("mark cancelled") << false;
  }
  void mark() {
    QFETCH(bool, complete);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString moveNo = field("MOVENO");
    const int event = complete ? 13 : 14;
    const int before = marks.auditRows(event, moveNo);
    server->clearLog();
    ScopedMessageResponder boxes;
    action(complete)->execute();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(marks.storedFlags(key), complete ? QStringLiteral("10") : QStringLiteral("01"));
    QCOMPARE(marks.auditRows(event, moveNo), before + 1);
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(!dtmMove->dbJail.inTransaction());
    checkServerLog();
    QVERIFY2(server->requests().filter(QStringLiteral("TM COMMIT")).size() >= 1, qPrintable(server->log().join(u'\n')));
  }

  // The server refuses the commit: the officer reads the server's message,
  // neither the flag nor its audit row is stored, no transaction stays
  // open and no lock is left.
  void aCommitTheServerRefuses() {
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString moveNo = field("MOVENO");
    const int before = marks.auditRows(13, moveNo);
    const QString message = QStringLiteral("The transaction log for database 'JAIL' is full due to 'LOG_BACKUP'.");
    server->failNext(QStringLiteral("COMMIT"), 9002, message);
    ScopedMessageResponder boxes;
    action(true)->execute();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().contains(message), qPrintable(boxes.texts().front()));
    QCOMPARE(marks.storedFlags(key), QStringLiteral("00"));
    QCOMPARE(marks.auditRows(13, moveNo), before);
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(!dtmMove->dbJail.inTransaction());
    QCOMPARE(markchecks_test::scalar(dtmMove->dbJail, QStringLiteral("SELECT @@TRANCOUNT")).toInt(), 0);
  }

  // The connection lost as the mark's COMMIT was on the way: the server
  // stored the flag and its audit row, the answer never came. The officer
  // is told that it may have been saved (not that nothing was), the list
  // is read again on the new session and shows the movement as stored,
  // completed; the officer's retry writes nothing more.
  void aCommitWhoseAnswerWasLost() {
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString moveNo = field("MOVENO");
    const int before = marks.auditRows(13, moveNo);
    server->loseAnswerToNextCommit();
    {
      ScopedMessageResponder boxes;
      action(true)->execute();
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts().front().startsWith(QStringLiteral(
                   "The connection to the database JAIL was lost as the change was being saved: it may have been saved. "
                   "What is stored now is shown again: check it before you change anything again.")),
               qPrintable(boxes.texts().front()));
      QVERIFY2(!boxes.texts().front().contains(QLatin1String("nothing was saved")), qPrintable(boxes.texts().front()));
    }
    QCOMPARE(marks.storedFlags(key), QStringLiteral("10"));
    QCOMPARE(marks.auditRows(13, moveNo), before + 1);
    QCOMPARE(field("UNIQUEKEY"), key);
    QVERIFY(list().fieldByName(QStringLiteral("COMPLETE")).asBoolean());
    QVERIFY(!list().fieldByName(QStringLiteral("CANCELED")).asBoolean());
    QVERIFY(!dtmMove->dbJail.inTransaction());
    {
      ScopedMessageResponder boxes;
      action(true)->execute();
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The status of a completed move cannot be changed.")});
    }
    QCOMPARE(marks.auditRows(13, moveNo), before + 1);
    QCOMPARE(marks.lockTables(), QString());
  }

  // The move record window's save whose COMMIT answer was lost: the server
  // stored the comments. The officer is told that they may have been
  // saved, the window shows the movement as stored (out of edit, its
  // comments as typed), no transaction or lock stays, and the window stays
  // open for the officer to check it.
  void moveRecordSaveWhoseAnswerWasLost_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Save So Far") << QStringLiteral("Save So Far");
    QTest::newRow("Save And Exit") << QStringLiteral("Save And Exit");
  }
  void moveRecordSaveWhoseAnswerWasLost() {
    QFETCH(QString, button);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString before = storedMove(QStringLiteral("COMMENTS"), key);
    auto r = moveRecordWindow();
    QVERIFY(r);
    TfraTrasportation &f = *r->fraTrasportation1;
    clickButton(r.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.Editing());
    f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("SCHMOVDATE"))
        .setValue(QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
    f.pgcMovement->setCurrentWidget(f.tsComments);
    f.mmoComments->setFocus();
    QTest::keyClick(f.mmoComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.mmoComments, QStringLiteral(" lost answer"));
    const QString typed = before + QStringLiteral(" lost answer");
    server->loseAnswerToNextCommit();
    {
      ScopedMessageResponder boxes;
      clickButton(r.get(), button);
      QVERIFY2(toldMayHaveBeenSaved(boxes.texts()), qPrintable(boxes.texts().join(u'|')));
    }
    QCOMPARE(storedMove(QStringLiteral("COMMENTS"), key), typed);
    QVERIFY(r->isVisible());
    QVERIFY(!f.Editing());
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("COMMENTS")).asString(), typed);
    QVERIFY(!dtmMove->dbJail.inTransaction());
    QCOMPARE(markchecks_test::scalar(dtmMove->dbJail, QStringLiteral("SELECT @@TRANCOUNT")).toInt(), 0);
    QCOMPARE(marks.lockTables(), QString());
    // The window goes on working on the new session: the next save stores.
    clickButton(r.get(), QStringLiteral("Edit Transportation"));
    QTest::keyClick(f.mmoComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.mmoComments, QStringLiteral(" again"));
    {
      ScopedMessageResponder boxes;
      clickButton(r.get(), QStringLiteral("Save So Far"));
      QCOMPARE(boxes.texts(), QStringList());
    }
    QCOMPARE(storedMove(QStringLiteral("COMMENTS"), key), typed + QStringLiteral(" again"));
    r.reset();
    QCOMPARE(marks.lockTables(), QString());
  }

  // A new movement of the move record window whose COMMIT answer was lost:
  // the server stored it. The window shows it as stored, and the officer's
  // save again stores no second movement.
  void newMovementWhoseAnswerWasLost() {
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString book = field("BOOKNO"), mni = field("ECSOID");
    auto r = moveRecordWindow();
    QVERIFY(r);
    TfraTrasportation &f = *r->fraTrasportation1;
    const QString facility = field("FACICODE"), facilityDesc = field("FACILITY");
    const auto movesOfBooking = [&] {
      return markchecks_test::scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = '%1'").arg(book)).toInt();
    };
    const int before = movesOfBooking();
    QString number, newKey;
    {
      ScopedMessageResponder boxes({hv::ui::mrYes});
      QVERIFY(f.AddTransportationRecord(book, mni, facility, facilityDesc, number, newKey));
    }
    f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("SCHMOVDATE"))
        .setValue(QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("new, answer lost"));
    server->loseAnswerToNextCommit();
    {
      ScopedMessageResponder boxes;
      clickButton(r.get(), QStringLiteral("Save So Far"));
      QVERIFY2(toldMayHaveBeenSaved(boxes.texts()), qPrintable(boxes.texts().join(u'|')));
    }
    QCOMPARE(movesOfBooking(), before + 1);
    QCOMPARE(storedMove(QStringLiteral("COMMENTS"), newKey), QStringLiteral("new, answer lost"));
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), newKey);
    QVERIFY(!f.Editing());
    QVERIFY(!dtmMove->dbJail.inTransaction());
    {
      // Saved again (when still offered), nothing is added.
      ScopedMessageResponder boxes;
      hv::ui::Action::updateAll();
      if (f.actSaveSoFar->isEnabled()) clickButton(r.get(), QStringLiteral("Save So Far"));
      QCOMPARE(boxes.texts(), QStringList());
    }
    QCOMPARE(movesOfBooking(), before + 1);
    QCOMPARE(markchecks_test::scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = '%1' AND MOVENO = '%2'")
                                               .arg(book, storedMove(QStringLiteral("MOVENO"), newKey)))
                 .toInt(),
             1);
    r.reset();
    QCOMPARE(marks.lockTables(), QString());
  }

  // The officer's own save leaves a new movement as the window shows it,
  // whatever the server made of what was sent (its moment of entry to the
  // server's 3.33 ms steps): his next Edit Transportation begins without a
  // word, and its save stores his comments.
  void newMovementEditedAgainAfterItsSave() {
    QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    auto r = moveRecordWindow();
    QVERIFY(r);
    TfraTrasportation &f = *r->fraTrasportation1;
    {
      QString number;
      ScopedMessageResponder boxes({hv::ui::mrYes});
      QVERIFY(f.AddTransportationRecord(field("BOOKNO"), field("ECSOID"), field("FACICODE"), field("FACILITY"), number, key));
    }
    f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("SCHMOVDATE"))
        .setValue(QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    ScopedMessageResponder boxes;
    clickButton(r.get(), QStringLiteral("Save So Far"));
    clickButton(r.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.Editing());
    f.pgcMovement->setCurrentWidget(f.tsComments);
    f.mmoComments->setFocus();
    QTest::keyClicks(f.mmoComments, QStringLiteral("edited again"));
    clickButton(r.get(), QStringLiteral("Save So Far"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(storedMove(QStringLiteral("COMMENTS"), key), QStringLiteral("edited again"));
    r.reset();
    QCOMPARE(marks.lockTables(), QString());
    checkServerLog();
  }

  // A saved search at a site: saved under the first free name in the
  // officer's rows of the person database, reopened (the search runs
  // through the server and the list holds the rows it names), deleted.
  void savedSearch() {
    TfraHalvernSearch &search = *w->fraHalvernSearch;
    TfraSavedSearches &saved = *w->fraSavedSearches;
    hv::db::Connection empmast;
    empmast.setConnectionString(suite->empmastConnectionString());
    auto storedSearches = [&] {
      return markchecks_test::scalar(empmast, QStringLiteral("SELECT COUNT(*) FROM SavedSearches WHERE PerNo = '9001' "
                                                            "AND SearchName = 'Search 1'"))
          .toInt();
    };
    QCOMPARE(storedSearches(), 0);
    server->clearLog();
    const QString name = markchecks_test::scalar(jail, QStringLiteral("SELECT MIN(LNAME) FROM KARROW")).toString();
    ScopedMessageResponder boxes;
    search.actClearAll->execute();
    search.edtLastName->setText(name);
    search.actSave->execute();
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())) QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(storedSearches(), 1);
    search.actClearAll->execute();
    QCOMPARE(search.edtLastName->text(), QString());
    const auto found = saved.lvSavedSearches->findItems(QStringLiteral("Search 1"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    saved.lvSavedSearches->setCurrentItem(found.front());
    saved.OpenSelected();
    QCOMPARE(search.edtLastName->text(), name);
    QVERIFY(list().recordCount() > 0);
    for (list().first(); !list().eof(); list().next()) QCOMPARE(field("LNAME"), name);
    saved.DeleteSelected();
    QCOMPARE(storedSearches(), 0);
    QCOMPARE(boxes.texts(), QStringList());
    const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
  }

  // A search by the scheduled time of day, in SQL Server's own form
  // (CONVERT(time, ...) between time literals): the list holds the
  // movements of the unfiltered list whose scheduled time lies within the
  // minutes asked for, whatever their date.
  void scheduledTimeOfDaySearch() {
    TfraHalvernSearch &search = *w->fraHalvernSearch;
    const QTime from(8, 0), to(10, 15, 59);
    auto listed = [&](bool all) {
      QStringList keys;
      for (list().first(); !list().eof(); list().next()) {
        const QTime t = list().fieldByName(QStringLiteral("SCHMOVTIME")).value().toDateTime().time();
        if (all && (!t.isValid() || t < from || t > to)) continue;
        keys << field("UNIQUEKEY");
      }
      keys.sort();
      return keys;
    };
    ScopedMessageResponder boxes;
    search.actClearAll->execute();
    search.RunSearch();
    const QStringList expected = listed(true);
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.size() < list().recordCount());
    server->clearLog();
    search.pcSearch->setCurrentWidget(search.tsDateTime);
    search.dtpScheduledFromTime->setTime(QTime(8, 0));
    search.dtpScheduledToTime->setTime(QTime(10, 15));
    search.RunSearch();
    QCOMPARE(listed(false), expected);
    const QString log = server->log().join(u'\n');
    QVERIFY2(log.contains(QLatin1String("CONVERT(time, M.SchMovTime) BETWEEN '08:00:00.000' AND '10:15:59.999'")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("-> ERROR")), qPrintable(log));
    QCOMPARE(boxes.texts(), QStringList());
    search.actClearAll->execute();
  }

  // Each date and time filter of the list's Date/Time page at a site: the
  // program's own date literals ('20270102 00:00:00') are read by the
  // server as dates, so the list holds exactly the movements of the
  // unfiltered list whose value lies within the range asked for (a date
  // range from the first day's midnight to the last day's, a time range
  // to the last second of its minute, whatever the date), neither none
  // nor all of them.
  void dateAndTimeFilters_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("date");
    QTest::newRow("entry date") << "DATE" << true;
    QTest::newRow("entry time") << "TIME" << false;
    QTest::newRow("scheduled date") << "SCHMOVDATE" << true;
    QTest::newRow("scheduled time") << "SCHMOVTIME" << false;
  }
  void dateAndTimeFilters() {
    QFETCH(QString, column);
    QFETCH(bool, date);
    TfraHalvernSearch &search = *w->fraHalvernSearch;
    ScopedMessageResponder boxes;
    search.actClearAll->execute();
    search.RunSearch();
    QList<QDateTime> values;
    for (list().first(); !list().eof(); list().next()) values << list().fieldByName(column).value().toDateTime();
    QList<QDateTime> known;
    for (const QDateTime &v : std::as_const(values))
      if (v.isValid()) known << v;
    QVERIFY(known.size() > 10);
    std::sort(known.begin(), known.end(), [&](const QDateTime &a, const QDateTime &b) {
      return date ? a < b : a.time() < b.time();
    });
    // A range around the middle of the values.
    const QDateTime middle = known[known.size() / 2];
    const QDate fromDate = middle.date().addDays(-2), toDate = middle.date().addDays(2);
    const QTime fromTime(middle.time().hour(), 0), toTime(qMin(23, middle.time().hour() + 2), 30);
    auto within = [&](const QDateTime &v) {
      if (!v.isValid()) return false;
      if (date) return v >= QDateTime(fromDate, QTime(0, 0)) && v <= QDateTime(toDate, QTime(0, 0));
      return v.time() >= fromTime && v.time() <= QTime(toTime.hour(), toTime.minute(), 59, 999);
    };
    QStringList expected;
    int i = 0;
    for (list().first(); !list().eof(); list().next(), ++i)
      if (within(values[i])) expected << field("UNIQUEKEY");
    expected.sort();
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.size() < list().recordCount());
    server->clearLog();
    search.pcSearch->setCurrentWidget(search.tsDateTime);
    const bool entry = column == QLatin1String("DATE") || column == QLatin1String("TIME");
    if (date) {
      (entry ? search.dtpEntryFromDate : search.dtpScheduledFromDate)->setDate(fromDate);
      (entry ? search.dtpEntryToDate : search.dtpScheduledToDate)->setDate(toDate);
    } else {
      (entry ? search.dtpEntryFromTime : search.dtpScheduledFromTime)->setTime(fromTime);
      (entry ? search.dtpEntryToTime : search.dtpScheduledToTime)->setTime(toTime);
    }
    search.RunSearch();
    QStringList listed;
    for (list().first(); !list().eof(); list().next()) listed << field("UNIQUEKEY");
    listed.sort();
    QCOMPARE(listed, expected);
    const QString log = server->log().join(u'\n');
    if (date)
      QVERIFY2(log.contains(QStringLiteral(" BETWEEN '%1 00:00:00' AND '%2 00:00:00'")
                                .arg(fromDate.toString(QStringLiteral("yyyyMMdd")), toDate.toString(QStringLiteral("yyyyMMdd")))),
               qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("-> ERROR")), qPrintable(log));
    QCOMPARE(boxes.texts(), QStringList());
    search.actClearAll->execute();
  }

  // Two workstations on one row: another program edits the movement (its
  // lock on the server); the mark is refused with the program's message at
  // once, changes nothing and leaves the other program's lock alone.
  void anotherWorkstationEditsTheRow() {
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString moveNo = field("MOVENO");
    const int before = marks.auditRows(13, moveNo);
    hv::db::Connection other;
    other.setConnectionString(server->connectionString(QStringLiteral("JAIL")));
    TNvMSQuery q;
    q.setConnection(&other);
    q.setSqlText(QStringLiteral("SELECT M.COMPLETE, M.CANCELED, M.UNIQUEKEY FROM KRMOVE M WHERE M.UNIQUEKEY = :KEY"));
    q.paramByName(QStringLiteral("KEY")).value = key;
    q.open();
    q.edit();
    QVERIFY(!marks.lockTables().isEmpty());
    {
      ScopedMessageResponder boxes;
      action(true)->execute();
      QCOMPARE(boxes.texts(), QStringList{kLocked});
    }
    QCOMPARE(marks.storedFlags(key), QStringLiteral("00"));
    QCOMPARE(marks.auditRows(13, moveNo), before);
    QVERIFY(!marks.lockTables().isEmpty());
    q.cancel();
    QCOMPARE(marks.lockTables(), QString());
  }
};

QTEST_MAIN(TestSqlServerPaths)
#include "test_sqlserverpaths.moc"
