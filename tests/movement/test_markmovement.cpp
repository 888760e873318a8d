// Marking a movement completed or cancelled while other programs work on
// the same rows: the mark tests the row as stored once its lock is taken,
// a busy database changes nothing, and no lock outlives the mark.
#include <QTest>

#include "support/testsql.h"

#include <QButtonGroup>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <csignal>

#include "support/killchild.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/action.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "markchecks_fixture.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;

namespace {
const QString kCompleted = QStringLiteral("The status of a completed move cannot be changed.");
const QString kLocked = QStringLiteral("Record locked by another user. Please try again later.");

// Child process: another officer's program marks one movement through the
// suite's dataset (lock, re-read, post) and ends.
int markElsewhere(const QString &connStr, const QString &key, bool complete) {
  hv::db::Connection c;
  c.setConnectionString(connStr);
  TNvMSQuery q;
  q.setConnection(&c);
  q.setSqlText(QStringLiteral("SELECT M.COMPLETE, M.CANCELED, M.UNIQUEKEY FROM KRMOVE M WHERE M.UNIQUEKEY = :KEY"));
  q.paramByName(QStringLiteral("KEY")).value = key;
  q.open();
  q.edit();
  q.fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(complete);
  q.fieldByName(QStringLiteral("CANCELED")).setAsBoolean(!complete);
  q.post();
  return 0;
}

// Child process: holds a write transaction on the database until killed.
int holdWrite(const QString &connStr) {
  hv::db::Connection c;
  c.setConnectionString(connStr);
  c.startTransaction();
  c.execute(QStringLiteral("UPDATE CFGFACI SET FACILITYDESC = FACILITYDESC WHERE 1 = 2"));
  hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE HV_HOLDS_THE_WRITE_LOCK (X int)")); });
  QTextStream(stdout) << "held" << Qt::endl;
  QThread::sleep(120);
  return 0;
}

}  // namespace

class TestMarkMovement : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<hv::test::ProgramInSuite> program;
  std::unique_ptr<QObject> modules;
  hv::db::Connection jail;
  std::unique_ptr<TfrmHalvernMainMenu> w;

  markchecks_test::MarkChecks marks{jail};
  hv::db::DataSet &list() { return marks.list(); }
  QString field(const char *name) { return marks.field(name); }
  hv::ui::Action *action(bool complete) { return complete ? w->actMarkCompleted : w->actMarkCanceled; }

 private slots:
  void initTestCase() {
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();  // around the present, so that the first window holds movements
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, size);
    program = std::make_unique<hv::test::ProgramInSuite>(*suite);
    jail.setConnectionString(suite->jailConnectionString());
    modules = std::make_unique<QObject>();
    CreateMovementDataModules(modules.get());
    // A short wait for a busy database keeps the test quick.
    jail.setWriteWait(300);
    dtmMove->dbJail.setWriteWait(300);
    QStringList messages;
    w = markchecks_test::openMarkingWindow(&messages);
    QVERIFY2(w, qPrintable(messages.join(u'\n')));
    QVERIFY(list().recordCount() > 10);
    w->actMarkCompleted->update();
    w->actMarkCanceled->update();
    QVERIFY(w->actMarkCompleted->isEnabled());
    QVERIFY(w->actMarkCanceled->isEnabled());
  }
  void cleanupTestCase() {
    w.reset();
    modules.reset();
    program.reset();
  }

  // Another officer marked the movement after this list was loaded (or
  // nobody did): this officer's mark rests on both flags as the list showed
  // them. Changed meanwhile, it is refused with one message, nothing is
  // written and the list shows the row as stored; a completed movement
  // keeps its own message; one the list showed cancelled or completed may
  // be marked the other way.
  void markAfterAnotherOfficer_data() {
    QTest::addColumn<QString>("shown");       // COMPLETE, CANCELED as the list read them
    QTest::addColumn<QString>("elsewhere");   // "complete", "cancel" or "" (nobody)
    QTest::addColumn<bool>("hereCompletes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("flags");       // COMPLETE, CANCELED as stored afterwards
    QTest::addColumn<int>("newAuditRows");    // rows this officer's mark wrote
    const QString changed = QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
    const QString already = QStringLiteral(
        "Another user has changed this record meanwhile: it already holds what you chose. Nothing was saved.");
    QTest::newRow("completed there, completed here") << "00" << "complete" << true << kCompleted << "10" << 0;
    QTest::newRow("cancelled there, cancelled here") << "00" << "cancel" << false << already << "01" << 0;
    QTest::newRow("completed there, cancelled here") << "00" << "complete" << false << changed << "10" << 0;
    QTest::newRow("cancelled there, completed here") << "00" << "cancel" << true << changed << "01" << 0;
    QTest::newRow("shown cancelled, completed there, completed here") << "01" << "complete" << true << kCompleted << "10" << 0;
    QTest::newRow("shown completed, cancelled there, cancelled here") << "10" << "cancel" << false << already << "01" << 0;
    QTest::newRow("shown cancelled, completed here") << "01" << "" << true << QString() << "10" << 1;
    QTest::newRow("shown completed, cancelled here") << "10" << "" << false << QString() << "01" << 1;
    QTest::newRow("shown pending, completed here") << "00" << "" << true << QString() << "10" << 1;
  }
  void markAfterAnotherOfficer() {
    QFETCH(QString, shown);
    QFETCH(QString, elsewhere);
    QFETCH(bool, hereCompletes);
    QFETCH(QString, message);
    QFETCH(QString, flags);
    QFETCH(int, newAuditRows);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const QString moveNo = field("MOVENO");
    if (shown != QLatin1String("00")) {
      // The list reads the movement so marked.
      hv::test::ownSql([&] {
        return jail.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = :C, CANCELED = :X WHERE UNIQUEKEY = :K"),
                            {{"C", shown == QLatin1String("10")}, {"X", shown == QLatin1String("01")}, {"K", key}});
      });
      RefreshAndRelocate(&list());
      QCOMPARE(field("UNIQUEKEY"), key);
    }
    if (!elsewhere.isEmpty())
      QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--mark-elsewhere"), suite->jailConnectionString(), key, elsewhere}),
               0);
    // The list still shows the movement as it read it.
    QCOMPARE(QStringLiteral("%1%2")
                 .arg(int(list().fieldByName(QStringLiteral("COMPLETE")).asBoolean()))
                 .arg(int(list().fieldByName(QStringLiteral("CANCELED")).asBoolean())),
             shown);
    const int event = hereCompletes ? 13 : 14;
    const int before = marks.auditRows(event, moveNo);
    ScopedMessageResponder boxes;
    // The officer's press of the tool bar's button.
    auto *button = w->findChild<QPushButton *>(hereCompletes ? QStringLiteral("btnMarkCompleted")
                                                             : QStringLiteral("btnMarkCanceled"));
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(marks.storedFlags(key), flags);
    QCOMPARE(marks.auditRows(event, moveNo), before + newAuditRows);
    // The list shows the row as stored, and nothing stays locked.
    QCOMPARE(field("UNIQUEKEY"), key);
    QCOMPARE(QStringLiteral("%1%2")
                 .arg(int(list().fieldByName(QStringLiteral("COMPLETE")).asBoolean()))
                 .arg(int(list().fieldByName(QStringLiteral("CANCELED")).asBoolean())),
             flags);
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(w->MoveRefresh.isActive());
  }

  // A write that cannot get the database: the mark says the record is
  // locked, changes nothing, leaves no lock and the refresh runs again.
  void aBusyDatabaseChangesNothing_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("mark completed") << true;
    QTest::newRow("mark cancelled") << false;
  }
  void aBusyDatabaseChangesNothing() {
    QFETCH(bool, complete);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const int before = marks.allAuditRows();
    list().beforePost = [](hv::db::DataSet &) {
      throw hv::db::DbBusyError(QStringLiteral("The database is busy: another program is writing to it."));
    };
    auto reset = qScopeGuard([this] { list().beforePost = nullptr; });
    ScopedMessageResponder boxes;
    action(complete)->execute();
    QCOMPARE(boxes.texts(), QStringList{kLocked});
    QCOMPARE(marks.storedFlags(key), QStringLiteral("00"));
    QCOMPARE(marks.allAuditRows(), before);
    QCOMPARE(field("UNIQUEKEY"), key);
    QVERIFY(!list().fieldByName(QStringLiteral("COMPLETE")).asBoolean());
    QVERIFY(!list().fieldByName(QStringLiteral("CANCELED")).asBoolean());
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(w->MoveRefresh.isActive());
  }

  // The audit row cannot be written: the movement keeps its flags (the
  // change and its audit row commit together), the cause is shown once.
  void anAuditRowThatFailsUndoesTheMark_data() { aBusyDatabaseChangesNothing_data(); }
  void anAuditRowThatFailsUndoesTheMark() {
    QFETCH(bool, complete);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const int before = marks.allAuditRows();
    hv::test::ownSql([&] { return jail.execute(QStringLiteral("CREATE TRIGGER HV_REFUSE_AUDIT BEFORE INSERT ON JAILTRANSLOG "
                                "BEGIN SELECT RAISE(ABORT, 'audit rows refused here'); END")); });
    auto drop = qScopeGuard([this] { hv::test::ownSql([&] { return jail.execute(QStringLiteral("DROP TRIGGER HV_REFUSE_AUDIT")); }); });
    ScopedMessageResponder boxes;
    action(complete)->execute();
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY2(boxes.texts().front().contains(QStringLiteral("audit rows refused here")), qPrintable(boxes.texts().front()));
    QCOMPARE(marks.storedFlags(key), QStringLiteral("00"));
    QCOMPARE(marks.allAuditRows(), before);
    QCOMPARE(field("UNIQUEKEY"), key);
    QVERIFY(!list().fieldByName(complete ? QStringLiteral("COMPLETE") : QStringLiteral("CANCELED")).asBoolean());
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(w->MoveRefresh.isActive());
  }

  // The same with another program holding a write transaction on the
  // database file.
  void anotherProgramHoldsTheDatabase_data() { aBusyDatabaseChangesNothing_data(); }
  void anotherProgramHoldsTheDatabase() {
    QFETCH(bool, complete);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    const int before = marks.allAuditRows();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-write"), suite->jailConnectionString()});
    QVERIFY(child.waitForReadyRead(20000));
    {
      auto stop = qScopeGuard([&child] {
        hv::test::killAtOnce(child);
        child.waitForFinished();
      });
      ScopedMessageResponder boxes;
      action(complete)->execute();
      QCOMPARE(boxes.texts(), QStringList{kLocked});
      QVERIFY(w->MoveRefresh.isActive());
    }
    QCOMPARE(marks.storedFlags(key), QStringLiteral("00"));
    QCOMPARE(marks.allAuditRows(), before);
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(!list().fieldByName(QStringLiteral("COMPLETE")).asBoolean());
  }

  // Another workstation deleted the movement after this list was loaded:
  // the mark is refused, the row leaves the list, and the count under the
  // search shows the rows the list now holds.
  void aMovementDeletedElsewhereLeavesTheCountRight_data() { aBusyDatabaseChangesNothing_data(); }
  void aMovementDeletedElsewhereLeavesTheCountRight() {
    QFETCH(bool, complete);
    const QString key = marks.pickPendingMovement();
    QVERIFY(!key.isEmpty());
    QLabel *count = w->fraHalvernSearch->lblResultCount;
    QCOMPARE(count->text(), QString::number(list().recordCount()));
    const int rows = list().recordCount();
    hv::test::ownSql([&] { return jail.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = :K"), {{"K", key}}); });
    ScopedMessageResponder boxes;
    action(complete)->execute();
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(list().recordCount(), rows - 1);
    QCOMPARE(count->text(), QString::number(rows - 1));
    QCOMPARE(marks.lockTables(), QString());
    QVERIFY(w->MoveRefresh.isActive());
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  if (argc >= 5 && QByteArray(argv[1]) == "--mark-elsewhere") {
    QCoreApplication app(argc, argv);
    return markElsewhere(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]) == "complete");
  }
  if (argc >= 3 && QByteArray(argv[1]) == "--hold-write") {
    QCoreApplication app(argc, argv);
    return holdWrite(QString::fromLocal8Bit(argv[2]));
  }
  QApplication app(argc, argv);
  TestMarkMovement t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_markmovement.moc"
