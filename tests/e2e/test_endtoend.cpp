// The real program under a virtual X server, as an officer uses it: sign
// in through the login dialog, mark a movement completed with the mouse,
// leave through File > Exit and its question; then the database is checked. Keys
// and clicks go through the X server's test extension, as a keyboard's and
// a mouse's would.
#include <QtTest>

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
  // keyboard; its id, or empty.
  QString focusWindow(const QString &title) {
    bool ok = false;
    const QString id = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), title}, &ok)
                           .split(u'\n')
                           .value(0);
    if (!ok || id.isEmpty()) return {};
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    return id;
  }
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
    // A fresh demo suite laid out as a site installs it, the program copied
    // under NOLVANE.APP so that it finds its configuration.
    QTemporaryDir root;
    hv::schema::DemoSize size;
    size.facilities = 1;
    size.movements = 300;
    qputenv("HALVERN_DEMO_PASSWORD_DEMO_FA", "SECRET1");
    hv::schema::SuiteBuilder builder(root.path());
    builder.build(&size, true);
    const QString appDir = root.filePath(QStringLiteral("NOLVANE.APP/Halvern"));
    QVERIFY(QDir().mkpath(appDir));
    const QString program = appDir + QStringLiteral("/halvern");
    QVERIFY(QFile::copy(QStringLiteral(HALVERN_PROGRAM), program));
    QFile(program).setPermissions(QFile(QStringLiteral(HALVERN_PROGRAM)).permissions());

    hv::db::Connection jail;
    jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
    // Every movement pending, so that the list's first row can be marked.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 0, CANCELED = 0"));

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(program, {});
    QVERIFY(app.waitForStarted());
    auto stop = qScopeGuard([&app] {
      if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
      }
    });

    QVERIFY2(!focusWindow(QStringLiteral("Jail Movement Module")).isEmpty(), "the login dialog did not come up");
    type(QStringLiteral("DEMO_FA"));
    key(QStringLiteral("Tab"));
    type(QStringLiteral("SECRET1"));
    key(QStringLiteral("Return"));

    const QString main = focusWindow(QStringLiteral("Inmate Movements"));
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
    // File > Exit: the menu bar's first menu, its first item; again until the
    // question comes.
    QString question;
    for (int attempt = 0; attempt < 5 && question.isEmpty(); ++attempt) {
      if (attempt > 0) {
        key(QStringLiteral("Escape"));
        QTest::qWait(300);
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
      }
      click(main, 20, 8);
      QTest::qWait(500);
      key(QStringLiteral("Down"));
      key(QStringLiteral("Return"));
      question = waitWindow(QStringLiteral("Confirm"), 5000);
    }
    QVERIFY2(!question.isEmpty(), "no exit question");
    key(QStringLiteral("Return"));  // Yes, the question's default
    QVERIFY2(app.waitForFinished(20000), "the program did not end");
    QCOMPARE(app.exitCode(), 0);

    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 1")).toInt(), 1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 24 AND USER_ID = 'DEMO_FA'")).toInt(), 1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 13 AND NOTE2 = 'Mark Completed Move Record' "
                                         "AND KEY3 = (SELECT MOVENO FROM KRMOVE WHERE COMPLETE = 1)")).toInt(),
             1);
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 25 AND NOTE2 = 'Exit Halvern'")).toInt(), 1);
  }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
