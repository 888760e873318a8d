// The program itself (its own main body, not a test's copy of its start-up)
// started on a suite it cannot start on: it shows the cause in a window and
// waits for the officer's answer, then ends without a crash. The program
// runs as a child process on the offscreen platform (or on an X server of
// the test's own with a window manager, where it matters whether a window
// reaches the screen); a small library
// loaded into it (tests/support/windowobserver) reports the windows it
// shows and answers them when told.
#include <QTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"

class TestStartupDialogs : public QObject {
  Q_OBJECT

  // Reads the child's output lines until one starts with `prefix` (or the
  // child ends); the line, or empty.
  static QString waitForLine(QProcess &child, QStringList &seen, const QString &prefix) {
    QElapsedTimer t;
    t.start();
    for (;;) {
      while (child.canReadLine()) {
        const QString line = QString::fromUtf8(child.readLine()).trimmed();
        seen << line;
        if (line.startsWith(prefix)) return line;
      }
      if (child.state() == QProcess::NotRunning || t.elapsed() > 120000) return {};
      child.waitForReadyRead(200);
    }
  }

  // Damages the suite as `fault` says ("cut EMPMAST", "random JAIL", ...).
  static void damage(hv::test::TempSuite &suite, const QString &fault) {
    auto overwrite = [](const QString &file, const QByteArray &bytes) {
      for (const QString &extra : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(file + extra);
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
    };
    if (fault == QLatin1String("no ini")) QVERIFY(QFile::remove(suite.iniFile()));
    if (fault == QLatin1String("empty CFG")) overwrite(suite.databaseFile(QStringLiteral("CFG")), {});
    if (fault == QLatin1String("empty JAIL")) overwrite(suite.databaseFile(QStringLiteral("JAIL")), {});
    if (fault == QLatin1String("empty EMPMAST")) overwrite(suite.databaseFile(QStringLiteral("EMPMAST")), {});
    for (const QString &name : {QStringLiteral("JAIL"), QStringLiteral("EMPMAST")}) {
      if (fault == QStringLiteral("random ") + name) {
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator random(42);
        for (char &c : bytes) c = char(random.bounded(256));
        overwrite(suite.databaseFile(name), bytes);
      }
    }
    if (fault == QLatin1String("cut EMPMAST")) {
      const QString file = suite.databaseFile(QStringLiteral("EMPMAST"));
      QVERIFY(!QFile::exists(file + QStringLiteral("-wal")) || QFileInfo(file + QStringLiteral("-wal")).size() == 0);
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray whole = f.readAll();
      f.close();
      QVERIFY(whole.size() >= 3 * 4096);
      overwrite(file, whole.left(whole.size() / 3));
    }
    if (fault == QLatin1String("damaged EMPMAST")) {
      // Its whole length, the header whole, every page after the first of
      // random bytes.
      const QString file = suite.databaseFile(QStringLiteral("EMPMAST"));
      QVERIFY(!QFile::exists(file + QStringLiteral("-wal")) || QFileInfo(file + QStringLiteral("-wal")).size() == 0);
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QByteArray whole = f.readAll();
      f.close();
      QVERIFY(whole.size() >= 3 * 4096);
      QRandomGenerator random(56);
      for (qsizetype i = 4096; i < whole.size(); ++i) whole[i] = char(random.bounded(256));
      overwrite(file, whole);
    }
  }

  // The program copied where a site installs it, so that it finds the suite.
  static QString installProgram(hv::test::TempSuite &suite) {
    const QString appDir = suite.root() + QStringLiteral("/NOLVANE.APP/Halvern");
    const QString program = appDir + QStringLiteral("/halvern");
    if (QFile::exists(program)) return program;
    [&] {
      QVERIFY(QDir().mkpath(appDir));
      QVERIFY(QFile::copy(QStringLiteral(HALVERN_PROGRAM), program));
      QFile(program).setPermissions(QFile(QStringLiteral(HALVERN_PROGRAM)).permissions());
    }();
    return program;
  }

  // The program's environment: the offscreen platform, its error reports
  // (and the record a crash leaves for the next run) in a folder of this
  // run, and the observer that reports its dialogs.
  static QProcessEnvironment programEnvironment(hv::test::TempSuite &suite) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString data = suite.root() + QStringLiteral("/data");
    QDir().mkpath(data);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HALVERN_WINDOW_OBSERVER));
#ifdef __SANITIZE_ADDRESS__
    // In the sanitizer build the observer loads before the sanitizer's
    // runtime, which then refuses to start unless told it may.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
#endif
    env.insert(QStringLiteral("HALVERN_OBSERVER_IGNORE"), QStringLiteral("TfrmSplash,TfrmJail_Progress"));
    env.remove(QStringLiteral("HALVERN_TEST_NAME"));
    return env;
  }

  // One facility, so that no chooser shows at start-up; the movements'
  // table dropped where a fault asks for it.
  static void keepOneFacility(hv::test::TempSuite &suite, bool dropMovements) {
    const hv::test::TestOwnSql own;
    hv::db::Connection jail;
    jail.setConnectionString(suite.jailConnectionString());
    jail.execute(QStringLiteral("DELETE FROM CFGFACI WHERE FACILITYID <> (SELECT MIN(FACILITYID) FROM CFGFACI)"));
    if (dropMovements) jail.execute(QStringLiteral("DROP TABLE KRMOVE"));
  }

  // A screen of our own: an X server of a free display number and a
  // window manager on it, as the officer's desktop has (the set-up script
  // installs both).
  QProcess xserver_, windowManager_;
  QString display_;
  void startScreen() {
    if (!display_.isEmpty()) return;
    for (const char *tool : {"Xvfb", "openbox", "xdotool"})
      QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
               qPrintable(QStringLiteral("%1 is needed (scripts/setup.sh installs it)").arg(QString::fromLatin1(tool))));
    QString display;
    for (int n = 140; n < 200 && display.isEmpty(); ++n)
      if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        display = QStringLiteral(":%1").arg(n);
    QVERIFY(!display.isEmpty());
    xserver_.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(xserver_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1))), 10000);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    windowManager_.setProcessEnvironment(env);
    // It runs its start-up command once it has taken the screen.
    const QString ready = QDir::tempPath() + QStringLiteral("/halvern-wm-ready-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(ready);
    windowManager_.start(QStringLiteral("openbox"),
                         {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    QVERIFY(windowManager_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready) || windowManager_.state() != QProcess::Running, 10000);
    QFile::remove(ready);
    display_ = display;
    QVERIFY(windowManager_.state() == QProcess::Running);
  }
  QString xdotool(const QStringList &args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) {
      p.kill();
      p.waitForFinished();
      return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  // The windows of process `pid` whose name matches `name` and that are
  // viewable (mapped, their parents too) on the screen.
  QStringList viewableWindows(qint64 pid, const QString &name) {
    return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid), QStringLiteral("--name"), name})
        .split(u'\n', Qt::SkipEmptyParts);
  }

 private slots:
  // A program that could not start ends with exit code 1 (a failure told
  // as success would let a launching module or a script go on as if it
  // ran); the officer's own Cancel at sign-in ends it with 0.
  void startUpFailureIsShownAndWaitsForTheAnswer_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("arguments");  // the launching module's, or none: the program's own sign-in
    QTest::addColumn<QStringList>("cause");      // texts the window holds
    QTest::addColumn<QString>("answer");         // "answer" (its default button) or "cancel"
    QTest::addColumn<int>("exitCode");
    const QStringList launched{QStringLiteral("DEMO_FA"), QStringLiteral("FA")};
    const QString ok = QStringLiteral("answer");
    // A configuration file or database the program cannot start on is
    // told in one plain Error box naming it, not in the error report
    // window: the site mends the file, no report helps.
    const QString plain = QStringLiteral("QMessageBox | Error | ");
    QTest::newRow("configuration file missing")
        << "no ini" << launched << QStringList{plain + "Nolvane.ini not found."} << ok << 1;
    QTest::newRow("configuration file missing, the program's own sign-in")
        << "no ini" << QStringList{} << QStringList{plain + "Nolvane.ini not found."} << ok << 1;
    QTest::newRow("configuration database empty")
        << "empty CFG" << launched << QStringList{plain, "CFG.db", "the file is empty", "It was left as it is."} << ok << 1;
    QTest::newRow("jail database empty")
        << "empty JAIL" << launched << QStringList{plain, "JAIL.db", "the file is empty", "It was left as it is."} << ok << 1;
    QTest::newRow("jail database of random bytes")
        << "random JAIL" << launched << QStringList{plain, "JAIL.db", "not a database of the suite"} << ok << 1;
    QTest::newRow("jail database of random bytes, the program's own sign-in")
        << "random JAIL" << QStringList{} << QStringList{plain, "JAIL.db", "not a database of the suite"} << ok << 1;
    // The main window's first showing fails: its message, then the program
    // ends without its main window.
    QTest::newRow("movement table missing") << "no KRMOVE" << launched << QStringList{"KRMOVE"} << ok << 1;
    // The sign-in database fails while the main window is made, after it
    // has let the start-up window go: the message names the file, and the
    // program ends without its main window.
    const QStringList damaged{"EMPMAST.db", "not a database of the suite. It was left as it is."};
    QTest::newRow("sign-in database cut to a third") << "cut EMPMAST" << launched << (QStringList{"cut short"} + damaged) << ok << 1;
    QTest::newRow("sign-in database of random bytes") << "random EMPMAST" << launched << damaged << ok << 1;
    QTest::newRow("sign-in database of full length, its pages damaged")
        << "damaged EMPMAST" << launched << (QStringList{"the file is damaged"} + damaged) << ok << 1;
    QTest::newRow("sign-in database damaged, the program's own sign-in")
        << "damaged EMPMAST" << QStringList{} << (QStringList{"the file is damaged"} + damaged) << ok << 1;
    QTest::newRow("unknown user") << "" << QStringList{"NOSUCHUSER", "FA"}
                                  << QStringList{"User 'NOSUCHUSER' does not exist."} << ok << 1;
    QTest::newRow("no right to run the program") << "" << QStringList{"DEMO_XX", "FA"}
                                                 << QStringList{"You have insufficient rights to access this module."} << ok << 1;
    QTest::newRow("the officer's Cancel at sign-in") << "" << QStringList{} << QStringList{"Jail Movement Module"}
                                                     << QStringLiteral("cancel") << 0;
  }
  void startUpFailureIsShownAndWaitsForTheAnswer() {
    QFETCH(QString, fault);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, cause);
    QFETCH(QString, answer);
    QFETCH(int, exitCode);
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();
    hv::test::TempSuite suite(hv::test::TempSuite::Demo, size);
    keepOneFacility(suite, fault == QLatin1String("no KRMOVE"));
    damage(suite, fault);
    if (QTest::currentTestFailed()) return;
    // The suite's files as the start found them: a start that fails writes
    // nothing to them.
    const auto files = [&suite] {
      QStringList state;
      for (const QString &name : {QStringLiteral("CFG"), QStringLiteral("JAIL"), QStringLiteral("EMPMAST")}) {
        QFile f(suite.databaseFile(name));
        state << name + u'=' + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex().left(64)) +
                                                                  QString::number(f.size())
                                                            : QStringLiteral("none"));
      }
      state << QStringLiteral("ini=") + (QFile::exists(suite.iniFile()) ? QStringLiteral("there") : QStringLiteral("none"));
      return state;
    };
    const QStringList filesBefore = files();

    // The program where a site installs it, so that it finds the suite.
    const QString program = installProgram(suite);
    if (QTest::currentTestFailed()) return;
    const QString data = suite.root() + QStringLiteral("/data");
    QProcess child;
    child.setProcessEnvironment(programEnvironment(suite));
    child.start(program, arguments);
    QVERIFY(child.waitForStarted());
    QStringList seen;
    auto finish = qScopeGuard([&] {
      if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
      }
    });
    const QString shown = waitForLine(child, seen, QStringLiteral("shown: "));
    QVERIFY2(!shown.isEmpty(), qPrintable(seen.join(u'\n') + u'\n' + QString::fromUtf8(child.readAllStandardError())));
    qInfo("%s", qPrintable(shown));
    for (const QString &c : cause) QVERIFY2(shown.contains(c, Qt::CaseInsensitive), qPrintable(shown));
    // The window stays until it is answered.
    const QString waiting = waitForLine(child, seen, QStringLiteral("waiting: "));
    QVERIFY2(waiting == QLatin1String("waiting: 1"),
             qPrintable(seen.join(u'\n') + u'\n' + QString::fromUtf8(child.readAllStandardError())));
    QVERIFY2(!seen.contains(QStringLiteral("closed")), qPrintable(seen.join(u'\n')));
    if (answer == QLatin1String("cancel")) {
      child.write("cancel\n");
      QCOMPARE(waitForLine(child, seen, QStringLiteral("cancelled")), QStringLiteral("cancelled"));
    } else {
      child.write("answer\n");
      QCOMPARE(waitForLine(child, seen, QStringLiteral("answered")), QStringLiteral("answered"));
    }
    QVERIFY(child.waitForFinished(60000));
    seen << QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    // Once, then the program ends by itself, cleanly, with its exit code.
    QCOMPARE(seen.filter(QRegularExpression(QStringLiteral("^shown: "))).size(), 1);
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(child.exitCode(), exitCode);
    const QStringList crashes = QDir(data + QStringLiteral("/halvern/ErrorReports"))
                                    .entryList({QStringLiteral("*crash*")}, QDir::Files);
    QVERIFY2(crashes.isEmpty(), qPrintable(crashes.join(u' ')));
    if (fault == QLatin1String("no ini") || fault.endsWith(QLatin1String(" CFG")) || fault.endsWith(QLatin1String(" JAIL")))
      QCOMPARE(files(), filesBefore);
  }

  // The box that tells a damaged sign-in database at start-up is shown at
  // every start, however the start-up window's going and the box's
  // showing fall (the box belongs to the start-up window, which goes or
  // hides while the box is being shown): the program is started many
  // times on each damaged file, several at once so that they compete for
  // the processors, on a real X server with a window manager (a box the
  // program counts as shown may still never reach the screen there), and
  // each start maps the plain Error box on the screen, never the error
  // report window, waits for the answer and then ends with its failure.
  void startUpBoxShownAtEveryStart_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("arguments");  // the launching module's, or none: the program's own sign-in
    const QStringList launched{QStringLiteral("DEMO_FA"), QStringLiteral("FA")};
    QTest::newRow("sign-in database cut to a third") << "cut EMPMAST" << launched;
    QTest::newRow("sign-in database of random bytes") << "random EMPMAST" << launched;
    QTest::newRow("sign-in database empty") << "empty EMPMAST" << launched;
    QTest::newRow("sign-in database cut to a third, the program's own sign-in") << "cut EMPMAST" << QStringList();
    QTest::newRow("sign-in database of random bytes, the program's own sign-in") << "random EMPMAST" << QStringList();
    QTest::newRow("sign-in database empty, the program's own sign-in") << "empty EMPMAST" << QStringList();
  }
  void startUpBoxShownAtEveryStart() {
    QFETCH(QString, fault);
    QFETCH(QStringList, arguments);
    startScreen();
    if (QTest::currentTestFailed()) return;
    constexpr int kStarts = 12, kAtOnce = 4;
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();
    hv::test::TempSuite suite(hv::test::TempSuite::Demo, size);
    keepOneFacility(suite, false);
    damage(suite, fault);
    if (QTest::currentTestFailed()) return;
    const QString program = installProgram(suite);
    if (QTest::currentTestFailed()) return;
    QProcessEnvironment env = programEnvironment(suite);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display_);
    struct Start {
      std::unique_ptr<QProcess> child;
      QStringList seen;
      QElapsedTimer sinceWaiting;
      bool answered = false;
    };
    int started = 0, ended = 0;
    QStringList failures;
    std::vector<Start> running;
    QElapsedTimer clock;
    clock.start();
    while (ended < kStarts && clock.elapsed() < 240000) {
      while (started < kStarts && int(running.size()) < kAtOnce) {
        Start s;
        s.child = std::make_unique<QProcess>();
        s.child->setProcessEnvironment(env);
        s.child->start(program, arguments);
        QVERIFY(s.child->waitForStarted());
        running.push_back(std::move(s));
        ++started;
      }
      running.front().child->waitForReadyRead(50);
      for (auto it = running.begin(); it != running.end();) {
        Start &s = *it;
        while (s.child->canReadLine()) s.seen << QString::fromUtf8(s.child->readLine()).trimmed();
        const QStringList shownLines = s.seen.filter(QRegularExpression(QStringLiteral("^shown: ")));
        const bool shown = !shownLines.filter(QStringLiteral("EMPMAST.db")).isEmpty();
        const bool waiting = s.seen.contains(QStringLiteral("waiting: 1"));
        const bool notShown = s.seen.contains(QStringLiteral("waiting: 0"));
        QString failure;
        if (notShown || (s.child->state() == QProcess::NotRunning && !s.answered))
          failure = QStringLiteral("start %1: the box was not on screen").arg(ended + 1);
        // The plain box, titled "Error": not the error report window.
        if (failure.isEmpty() && !shownLines.isEmpty() &&
            !shownLines.first().startsWith(QLatin1String("shown: QMessageBox | Error | ")))
          failure = QStringLiteral("start %1: not the plain Error box").arg(ended + 1);
        if (failure.isEmpty() && shown && waiting && !s.answered) {
          if (!s.sinceWaiting.isValid()) s.sinceWaiting.start();
          // Mapped by the window manager, on the screen.
          if (!viewableWindows(s.child->processId(), QStringLiteral("^Error$")).isEmpty()) {
            s.child->write("answer\n");
            s.answered = true;
          } else if (s.sinceWaiting.elapsed() > 10000) {
            failure = QStringLiteral("start %1: the box counted as shown but was not mapped on the screen").arg(ended + 1);
          }
        }
        if (failure.isEmpty() && s.answered && s.child->state() == QProcess::NotRunning &&
            (s.child->exitStatus() != QProcess::NormalExit || s.child->exitCode() != 1))
          failure = QStringLiteral("start %1: ended with %2").arg(ended + 1).arg(s.child->exitCode());
        if (!failure.isEmpty() || s.child->state() == QProcess::NotRunning) {
          if (!failure.isEmpty()) failures << failure + QStringLiteral(":\n  ") + s.seen.join(QStringLiteral("\n  "));
          if (s.child->state() != QProcess::NotRunning) {
            s.child->kill();
            s.child->waitForFinished();
          }
          ++ended;
          it = running.erase(it);
          continue;
        }
        ++it;
      }
    }
    for (Start &s : running) {
      failures << QStringLiteral("a start still running after 4 minutes:\n  ") + s.seen.join(QStringLiteral("\n  "));
      s.child->kill();
      s.child->waitForFinished();
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QCOMPARE(ended, kStarts);
  }

  void cleanupTestCase() {
    for (QProcess *p : {&windowManager_, &xserver_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished();
      }
    }
  }
};

QTEST_MAIN(TestStartupDialogs)
#include "test_startupdialogs.moc"
