// The real program under a virtual X server, as an officer uses it: sign
// in through the login dialog, mark a movement completed with the mouse, or
// open a movement's record, type its comments and save; leave through
// File > Exit and its question; then the database is checked. Keys and
// clicks go through the X server's test extension, as a keyboard's and a
// mouse's would.
#include <QTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include "platform/db/connection.h"
#include "schema/suite/suitebuilder.h"
#include "support/testsql.h"

namespace {
QVariant scalar(hv::db::Connection &c, const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = c.select(sql);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}
}  // namespace

class TestEndToEnd : public QObject {
  Q_OBJECT
  QProcess xvfb;
  QString display;

  QString xdotool(const QStringList &args, bool *ok = nullptr, int timeoutMs = 30000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    const bool done = p.waitForFinished(timeoutMs) && p.exitCode() == 0;
    if (!done) p.kill();
    if (ok) *ok = done;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
  }
  // Waits for a visible window whose title contains `title` and gives it the
  // keyboard; its id, or empty. The search is made again while it fails:
  // xdotool gives up on the X error of a window that goes as it is read (the
  // sign-in dialog closing as the main window comes up).
  QString focusWindow(const QString &title) { return waitWindow(title, 60000); }
  // A visible window whose title contains `title`, looked for until
  // `timeoutMs` passes; its id, or empty. Gives it the keyboard.
  QString waitWindow(const QString &title, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    do {
      bool ok = false;
      const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title}, &ok)
                             .split(u'\n')
                             .value(0);
      if (ok && !id.isEmpty()) {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        return id;
      }
      QTest::qWait(200);
    } while (t.elapsed() < timeoutMs);
    return {};
  }
  void type(const QString &text) { xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text}); }
  void key(const QString &k) { xdotool({QStringLiteral("key"), k}); }
  // A click at a point of a window, in the window's coordinates.
  void click(const QString &window, int x, int y) {
    const QStringList geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(u'\n');
    int wx = 0, wy = 0;
    for (const QString &line : geometry) {
      if (line.startsWith(QLatin1String("X="))) wx = line.mid(2).toInt();
      if (line.startsWith(QLatin1String("Y="))) wy = line.mid(2).toInt();
    }
    xdotool({QStringLiteral("mousemove"), QString::number(wx + x), QString::number(wy + y)});
    QTest::qWait(200);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
  }

  // A fresh demo suite laid out as a site installs it, the program copied
  // under NOLVANE.APP so that it finds its configuration; the program is
  // started and the officer signs in. The main window's id, or empty.
  struct Run {
    QTemporaryDir root;
    std::unique_ptr<hv::schema::SuiteBuilder> builder;
    hv::db::Connection jail;
    QProcess app;
    ~Run() {
      if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
      }
    }
  };
  QString startAndSignIn(Run &run) {
    hv::schema::DemoSize size;
    size.facilities = 1;
    size.movements = 300;
    qputenv("HALVERN_DEMO_PASSWORD_DEMO_FA", "SECRET1");
    run.builder = std::make_unique<hv::schema::SuiteBuilder>(run.root.path());
    run.builder->build(&size, true);
    const QString appDir = run.root.filePath(QStringLiteral("NOLVANE.APP/Halvern"));
    if (!QDir().mkpath(appDir)) return {};
    const QString program = appDir + QStringLiteral("/halvern");
    if (!QFile::copy(QStringLiteral(HALVERN_PROGRAM), program)) return {};
    QFile(program).setPermissions(QFile(QStringLiteral(HALVERN_PROGRAM)).permissions());
    run.jail.setConnectionString(run.builder->layout().connectionString(QStringLiteral("JAIL")));
    // Every movement pending, so that the list's first row can be marked.
    run.jail.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 0, CANCELED = 0"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.app.setProcessEnvironment(env);
    run.app.setProcessChannelMode(QProcess::MergedChannels);
    run.app.start(program, {});
    if (!run.app.waitForStarted()) return {};
    if (focusWindow(QStringLiteral("Jail Movement Module")).isEmpty()) return {};
    type(QStringLiteral("DEMO_FA"));
    key(QStringLiteral("Tab"));
    type(QStringLiteral("SECRET1"));
    key(QStringLiteral("Return"));
    return focusWindow(QStringLiteral("Inmate Movements"));
  }
  // File > Exit: the menu bar's first menu, its first item; again until the
  // question comes; Yes; the program ends.
  void exitThroughTheMenu(Run &run, const QString &main) {
    QString question;
    for (int attempt = 0; attempt < 5 && question.isEmpty(); ++attempt) {
      if (attempt > 0) {
        key(QStringLiteral("Escape"));
        QTest::qWait(300);
      }
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
      click(main, 20, 8);
      QTest::qWait(500);
      key(QStringLiteral("Down"));
      key(QStringLiteral("Return"));
      question = waitWindow(QStringLiteral("Confirm"), 5000);
    }
    QVERIFY2(!question.isEmpty(), "no exit question");
    key(QStringLiteral("Return"));  // Yes, the question's default
    QVERIFY2(run.app.waitForFinished(20000), "the program did not end");
    QCOMPARE(run.app.exitCode(), 0);
  }
  bool windowGone(const QString &title) {
    bool ok = false;
    const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title}, &ok);
    return !ok || id.isEmpty();
  }

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      QSKIP("Xvfb and xdotool are needed (the set-up script installs them)");
    for (int n = 91; n < 140 && display.isEmpty(); ++n)
      if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        display = QStringLiteral(":%1").arg(n);
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x900x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1))), 10000);
  }
  void cleanupTestCase() {
    xvfb.terminate();
    xvfb.waitForFinished();
  }

  void signInMarkCompletedAndExit() {
    Run run;
    hv::db::Connection &jail = run.jail;
    const QString main = startAndSignIn(run);
    QVERIFY2(!main.isEmpty(), "the main window did not come up");
    QTest::qWait(500);
    // "Mark Com&pleted" on the tool bar at the window's foot (1024 x 768),
    // second from the left. The list loads after the window shows, and a
    // busy machine may take a while: the click is repeated until the mark is
    // stored (a completed movement cannot be marked again, so a second click
    // changes nothing).
    bool marked = false;
    for (int attempt = 0; attempt < 6 && !marked; ++attempt) {
      click(main, 196, 728);
      for (int i = 0; i < 25 && !marked; ++i) {
        QTest::qWait(200);
        marked = scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 1")).toInt() > 0;
      }
    }
    QVERIFY2(marked, "the movement was not marked completed");
    exitThroughTheMenu(run, main);
    if (QTest::currentTestFailed()) return;

    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 1")).toInt(), 1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 24 AND USER_ID = 'DEMO_FA'")).toInt(), 1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 13 AND NOTE2 = 'Mark Completed Move Record' "
                                         "AND KEY3 = (SELECT MOVENO FROM KRMOVE WHERE COMPLETE = 1)")).toInt(),
             1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 25 AND NOTE2 = 'Exit Halvern'")).toInt(), 1);
  }

  void viewRecordEditCommentsAndExit() {
    Run run;
    hv::db::Connection &jail = run.jail;
    const QString main = startAndSignIn(run);
    QVERIFY2(!main.isEmpty(), "the main window did not come up");
    // View Record on the list's first movement: Enter in the list. The list
    // loads after the window shows: until it has, Enter says there is no
    // record to view, which is answered and Enter given again.
    QString record;
    for (int attempt = 0; attempt < 10 && record.isEmpty(); ++attempt) {
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
      key(QStringLiteral("Return"));
      record = waitWindow(QStringLiteral("Transportation Record"), 3000);
      if (record.isEmpty() && !waitWindow(QStringLiteral("Information"), 500).isEmpty()) key(QStringLiteral("Return"));
    }
    QVERIFY2(!record.isEmpty(), "the record window did not come up");
    // Edit Transportation (Alt+E), the Comments page (Ctrl+Tab), Edit
    // Transportation again to reach the comments, the comments typed.
    key(QStringLiteral("alt+e"));
    QTest::qWait(300);
    key(QStringLiteral("ctrl+Tab"));
    QTest::qWait(300);
    key(QStringLiteral("alt+e"));
    QTest::qWait(300);
    key(QStringLiteral("ctrl+End"));
    const QString words = QStringLiteral(" Escorted by two deputies");
    type(words);
    // Save And Exit (Alt+X); a movement scheduled in the past asks first.
    key(QStringLiteral("alt+x"));
    for (int i = 0; i < 50 && !windowGone(QStringLiteral("Transportation Record")); ++i) {
      if (!waitWindow(QStringLiteral("Confirm"), 200).isEmpty()) key(QStringLiteral("Return"));  // Yes
      QTest::qWait(200);
    }
    QVERIFY2(windowGone(QStringLiteral("Transportation Record")), "the record window did not close");
    const QString mainAgain = waitWindow(QStringLiteral("Inmate Movements"), 10000);
    QVERIFY(!mainAgain.isEmpty());
    exitThroughTheMenu(run, mainAgain);
    if (QTest::currentTestFailed()) return;

    // One "View Move Record" row naming the movement, whose comments end
    // with the words; no other movement has them; no lock is left.
    const auto view = jail.select(QStringLiteral("SELECT KEY1, KEY2, KEY3 FROM JAILTRANSLOG WHERE EVENT = 19 AND NOTE2 = 'View Move Record'"));
    QCOMPARE(int(view.rows.size()), 1);
    const QString book = view.rows.front().value(0).toString(), move = view.rows.front().value(2).toString();
    const auto rs = jail.select(QStringLiteral("SELECT COMMENTS FROM KRMOVE WHERE BOOKNO = :B AND MOVENO = :M"),
                                {{QStringLiteral("B"), book}, {QStringLiteral("M"), move}});
    QCOMPARE(int(rs.rows.size()), 1);
    QVERIFY2(rs.rows.front().value(0).toString().endsWith(words), qPrintable(rs.rows.front().value(0).toString()));
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE COMMENTS LIKE '%Escorted by two deputies%'")).toInt(), 1);
    hv::db::Connection temp;
    temp.setConnectionString(run.builder->layout().connectionString(QStringLiteral("tempdb")));
    QCOMPARE(scalar(temp, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE '##LOCK-%'")).toInt(), 0);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 25 AND NOTE2 = 'Exit Halvern'")).toInt(), 1);
  }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
