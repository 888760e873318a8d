// Start-up that cannot complete: the officer sees the cause once and the
// program ends, never a half-built main window. Each case starts the
// program's start-up afresh in a child process on its own demo suite.
#include <QTest>

#include "support/testsql.h"

#include <QLabel>
#include <QMainWindow>
#include <QProcess>

#include "foundation/config/nolvaneini.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/forms/splash.h"
#include "foundation/forms/startupwait.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/db/writewait.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "support/suite_fixture.h"

namespace {

// Child process: the program's start-up (splash window, data modules, main
// window, first showing) in the suite at `root`, with `fault` applied
// first. Prints one line per message box ("box: ..."), the start-up
// window's caption each time a write starts waiting for the database
// ("waiting: ..."), then whether the program ends and whether its window
// is visible. Start-up waits `waitMs` for a database another program is
// writing.
int startUp(int &argc, char **argv, const QString &root, const QString &fault, const QString &jailConnStr, int waitMs) {
  QApplication app(argc, argv);
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{root + QStringLiteral("/NOLVANE.APP/Halvern/Halvern"), QStringLiteral("/"), {}});
  QTextStream out(stdout);
  hv::ui::ScopedMessageResponder boxes;
  hv::db::Connection holder;
  if (fault == QLatin1String("read-only")) {
    // The program's connections share this handle: none of them can write.
    holder.setConnectionString(jailConnStr);
    hv::test::ownSql([&] { holder.execute(QStringLiteral("PRAGMA query_only = 1")); });
  }
  bool ends = true, visible = false;
  auto modules = std::make_unique<QObject>();
  hv::db::setBusyWaitHook([&out](bool waiting) {
    if (!waiting) return;
    if (frmSplash) out << "waiting: splash: " << frmSplash->lblPrimaryCaption->text() << Qt::endl;
    else if (frmJail_Progress) out << "waiting: progress: " << frmJail_Progress->lblProcess->text() << Qt::endl;
    else out << "waiting: no start-up window" << Qt::endl;
  });
  try {
    // As the program's main body: the splash window, the data modules and
    // the main window, with the start-up's longer wait.
    auto startupWait = std::make_unique<TStartupDatabaseWait>(waitMs);
    frmSplash = new TfrmSplash();
    frmSplash->show();
    CreateMovementDataModules(modules.get(), [](const QString &text) { frmSplash->PrimaryStepIt(10, text); });
    auto *window = new TfrmHalvernMainMenu({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
    delete frmSplash;
    startupWait.reset();
    out << "write wait after start-up: " << hv::db::ScopedWriteWait::current() << Qt::endl;
    if (!window->TerminateRequested()) window->show();
    QCoreApplication::processEvents();
    ends = window->TerminateRequested();
    visible = window->isVisible();
    delete window;
  } catch (const std::exception &e) {
    delete frmSplash;
    // What main() hands to the exception reporter.
    out << "reported: " << QString::fromUtf8(e.what()).replace(u'\n', u' ') << Qt::endl;
  }
  for (const QString &t : boxes.texts()) out << "box: " << QString(t).replace(u'\r', u' ').replace(u'\n', u' ') << Qt::endl;
  out << "ends: " << int(ends) << Qt::endl << "visible: " << int(visible) << Qt::endl;
  return 0;
}

}  // namespace

class TestStartupFailures : public QObject {
  Q_OBJECT

 private slots:
  void startUpThatCannotComplete_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("sql");        // run on the jail database before the start
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QStringList>("cause");  // texts the one message holds
    QTest::addColumn<int>("heldMs");         // how long another program holds the jail database (-1: throughout)
    QTest::newRow("sound suite") << "" << "" << false << QStringList() << 0;
    QTest::newRow("read-only database") << "read-only" << "" << true
                                        << QStringList{"Error updating transaction log", "readonly"} << 0;
    QTest::newRow("movement table missing") << "" << "DROP TABLE KRMOVE" << true << QStringList{"KRMOVE"} << 0;
    QTest::newRow("database held by another program throughout")
        << "" << "" << true
        << QStringList{"Error updating transaction log", "JAIL.db", "being written by another program", "within 8 seconds"}
        << -1;
    // Longer than ordinary writes wait (5 s), shorter than start-up does.
    QTest::newRow("database held by another program for 7 s") << "" << "" << false << QStringList() << 7000;
    QTest::newRow("audit log refuses rows")
        << ""
        << "CREATE TRIGGER HV_REFUSE_AUDIT BEFORE INSERT ON JAILTRANSLOG BEGIN SELECT RAISE(ABORT, 'audit rows refused here'); END"
        << true << QStringList{"Error updating transaction log", "audit rows refused here"} << 0;
  }
  void startUpThatCannotComplete() {
    QFETCH(QString, fault);
    QFETCH(QString, sql);
    QFETCH(bool, ends);
    QFETCH(QStringList, cause);
    QFETCH(int, heldMs);
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();  // around the present: the first window holds movements
    hv::test::TempSuite suite(hv::test::TempSuite::Demo, size);
    {
      hv::db::Connection jail;
      jail.setConnectionString(suite.jailConnectionString());
      // One facility: no chooser at start-up.
      jail.execute(QStringLiteral("DELETE FROM CFGFACI WHERE FACILITYID <> (SELECT MIN(FACILITYID) FROM CFGFACI)"));
      if (!sql.isEmpty()) hv::test::ownSql([&] { return jail.execute(sql); });
    }
    // Another program holds the jail database for writing while this one
    // starts.
    hv::db::Connection other;
    if (heldMs != 0) {
      other.setConnectionString(suite.jailConnectionString());
      other.startTransaction();
      hv::test::ownSql([&] { other.execute(QStringLiteral("CREATE TABLE HV_ANOTHER_PROGRAM_WRITES (X int)")); });
    }
    QProcess child;
    QElapsedTimer started;
    started.start();
    // Start-up waits 8 s here, the program a minute.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start-up"), suite.root(), fault, suite.jailConnectionString(), QStringLiteral("8000")});
    while (!child.waitForFinished(100)) {
      QVERIFY(started.elapsed() < 120000);
      if (heldMs > 0 && other.inTransaction() && started.elapsed() >= heldMs) other.rollback();
    }
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (heldMs != 0) {
      // The start-up window said what the program waited for.
      QStringList waits = lines.filter(QRegularExpression(QStringLiteral("^waiting: ")));
      QVERIFY2(!waits.isEmpty(), qPrintable(lines.join(u'\n')));
      for (const QString &w : waits)
        QVERIFY2(w.endsWith(QStringLiteral("Waiting for the database: another program is writing it (at most 8 seconds)...")),
                 qPrintable(w));
    }
    QStringList shown;
    for (const QString &l : lines)
      if (l.startsWith(QLatin1String("box: ")) || l.startsWith(QLatin1String("reported: "))) shown << l;
    QVERIFY2(lines.contains(QStringLiteral("ends: %1").arg(int(ends))), qPrintable(lines.join(u'\n')));
    if (!ends) {
      QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));
      // Ordinary writes wait their few seconds again.
      QVERIFY(lines.contains(QStringLiteral("write wait after start-up: 0")));
      QVERIFY(lines.contains(QStringLiteral("visible: 1")));
      return;
    }
    // The cause, once; no window left behind.
    qInfo("%s", qPrintable(shown.join(u'\n')));
    QCOMPARE(shown.size(), 1);
    for (const QString &c : cause) QVERIFY2(shown.front().contains(c, Qt::CaseInsensitive), qPrintable(shown.front()));
    QVERIFY(lines.contains(QStringLiteral("visible: 0")));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  if (argc >= 6 && QByteArray(argv[1]) == "--start-up")
    return startUp(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                   QByteArray(argv[5]).toInt());
  QApplication app(argc, argv);
  TestStartupFailures t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_startupfailures.moc"
