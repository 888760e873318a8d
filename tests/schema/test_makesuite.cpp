/*
 * Tests the halvern-makesuite command-line program by running its binary as a child process and
 * checking its exit codes, its printed output and the SQLite files it writes under a temporary
 * suite folder. The helper run starts the binary with given arguments and environment and folds
 * stdout and stderr into one string. The slots cover making, keeping and forcibly replacing a
 * suite, and how demo sign-in officers get their passwords. They also check the owner-only
 * officers file, the --show-officers listing and how bad arguments are refused. Each slot makes
 * its own QTemporaryDir, so runs share no files.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "platform/sys/passwordhash.h"
#include "schema/suite/demosignin.h"
#include "schemacheck_fixture.h"
#include "support/testsupport.h"

using hv::test::platformScalar;

class TestMakeSuite : public QObject {
  Q_OBJECT
 private:
  // Result of one run; exitCode stays -1 when the process times out or does not end normally, and
  // output then stays empty.
  struct Run {
    int exitCode = -1;
    QString output;
  };
  // The default environment is read on each call; pass a changed copy to control which demo
  // password variables the child sees.
  static Run run(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(hv::test::binaryDir() + QStringLiteral("/bin/halvern-makesuite"), args);
    Run r;
    // Waits up to 120000 ms, that is two minutes; on timeout r is returned unchanged, so the
    // caller sees exit code -1 and no output.
    if (!p.waitForFinished(120000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Stderr text is appended after all stdout text, so the last lines of output come from stderr
    // whenever the program writes any.
    r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
  }

 private slots:
  // Made once, kept on the next run, replaced with --force.
  void makesKeepsAndReplaces() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/suite");
    const QString jail = QStringLiteral("Provider=SQLite;Data Source=%1/Nolvane.Cfg/JAIL.db").arg(root);
    // First run makes the suite with 300 demo movements and 2 facilities; the counts read back
    // from the jail database must match these arguments.
    Run r = run({QStringLiteral("--suite"), root, QStringLiteral("--movements"), QStringLiteral("300"),
                 QStringLiteral("--facilities"), QStringLiteral("2")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/Nolvane.Cfg/Nolvane.ini")));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 300);
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM CFGFACI")).toInt(), 2);

    // A second run without --force must report "kept" and leave the 300 movements as they were.
    r = run({QStringLiteral("--suite"), root});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QLatin1String("kept")), qPrintable(r.output));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 300);

    // --force with --empty replaces the suite, so the movement table comes back with 0 rows.
    r = run({QStringLiteral("--suite"), root, QStringLiteral("--force"), QStringLiteral("--empty")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 0);
  }

  // The demo sign-in officers get the passwords the environment chooses,
  // or random ones that are printed; only their hashes are stored.
  void demoOfficersGetPasswords() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/suite");
    const QString empmast = QStringLiteral("Provider=SQLite;Data Source=%1/Nolvane.Cfg/EMPMAST.db").arg(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Clears every demo password variable inherited from the caller's environment, so only the one
    // inserted below takes effect and the other officers get random passwords.
    for (const QString &user : hv::schema::demoSignInUserNames()) env.remove(hv::schema::demoPasswordVariable(user));
    // The value is given in lower case, but the checks below hash and search for "CHOSEN42", so
    // the stored password is expected in upper case.
    env.insert(QStringLiteral("HALVERN_DEMO_PASSWORD_DEMO_FA"), QStringLiteral("chosen42"));
    Run r = run({QStringLiteral("--suite"), root, QStringLiteral("--movements"), QStringLiteral("10")}, env);
    QCOMPARE(r.exitCode, 0);
    auto stored = [&](const QString &user) {
      return platformScalar(empmast, QStringLiteral("SELECT EncryptedPassword FROM Users WHERE UserName = '%1'").arg(user)).toString();
    };
    QVERIFY2(r.output.contains(QLatin1String("demo user DEMO_FA: password from HALVERN_DEMO_PASSWORD_DEMO_FA")), qPrintable(r.output));
    // A chosen password must never be echoed; the output only names the variable it came from.
    QVERIFY(!r.output.contains(QLatin1String("CHOSEN42")));
    QVERIFY(hv::sys::verifyPassword(QStringLiteral("CHOSEN42"), stored(QStringLiteral("DEMO_FA"))));
    // A random password is 10 characters from A-Z and 0-9, and the line names the variable that
    // would choose it instead.
    const QRegularExpression line(QStringLiteral("demo user DEMO_LA: password ([A-Z0-9]{10}) \\(made at random; "
                                                 "HALVERN_DEMO_PASSWORD_DEMO_LA chooses it\\)"));
    const QRegularExpressionMatch m = line.match(r.output);
    QVERIFY2(m.hasMatch(), qPrintable(r.output));
    QVERIFY(hv::sys::verifyPassword(m.captured(1), stored(QStringLiteral("DEMO_LA"))));
    // The stored column holds a hash that verifies against the printed password but does not
    // contain it as plain text.
    QVERIFY(!stored(QStringLiteral("DEMO_LA")).contains(m.captured(1)));

    // The officers end the output; their file is the owner's alone and
    // holds the random passwords, not the chosen one.
    const QString officers = root + QStringLiteral("/Nolvane.Cfg/DemoOfficers.txt");
    QVERIFY(QFileInfo::exists(officers));
    // ReadUser and WriteUser are masked out because, for the file's owner, Qt reports them
    // together with the Owner flags; what is left must be exactly owner read and write, with no
    // group or other bits.
    QCOMPARE(QFileInfo(officers).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QFile file(officers);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString kept = QString::fromUtf8(file.readAll());
    // Each random password sits on its own line as the user name, spaces, then the password;
    // MultilineOption lets ^ and $ match at line ends.
    QVERIFY2(kept.contains(QRegularExpression(QStringLiteral("^DEMO_LA +%1$").arg(m.captured(1)),
                                              QRegularExpression::MultilineOption)),
             qPrintable(kept));
    QVERIFY(!kept.contains(QLatin1String("CHOSEN42"), Qt::CaseInsensitive));
    QVERIFY(kept.contains(QLatin1String("HALVERN_DEMO_PASSWORD_DEMO_FA")));
    const QStringList outLines = r.output.trimmed().split(u'\n');
    QCOMPARE(outLines.size() > 4, true);
    // The last four output lines must start with the demo user names in the order
    // demoSignInUserNames returns them.
    for (int i = 0; i < 4; ++i)
      QVERIFY2(outLines[outLines.size() - 4 + i].trimmed().startsWith(hv::schema::demoSignInUserNames().value(i)),
               qPrintable(r.output));
    // Printed again on request, as the last lines before the program starts.
    Run shown = run({QStringLiteral("--suite"), root, QStringLiteral("--show-officers")}, env);
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.output.contains(QStringLiteral("DEMO_LA")) && shown.output.contains(m.captured(1)), qPrintable(shown.output));
    // --show-officers must end with the same final line as the run that made the suite.
    QVERIFY(shown.output.trimmed().endsWith(outLines.last().trimmed()));
    // A suite without them says so.
    shown = run({QStringLiteral("--suite"), dir.path() + QStringLiteral("/none"), QStringLiteral("--show-officers")}, env);
    // Exit code 1 when the named suite has no officers file.
    QCOMPARE(shown.exitCode, 1);
    QVERIFY(shown.output.contains(QLatin1String("has no demo officers")));

    // A 16-character value is one over the limit of 15, so making another suite must fail with
    // exit code 1 and name the variable.
    env.insert(QStringLiteral("HALVERN_DEMO_PASSWORD_DEMO_XX"), QStringLiteral("SIXTEENCHARS1234"));
    r = run({QStringLiteral("--suite"), dir.path() + QStringLiteral("/other"), QStringLiteral("--movements"), QStringLiteral("10")}, env);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.output.contains(QLatin1String("HALVERN_DEMO_PASSWORD_DEMO_XX must hold 1 to 15 characters.")), qPrintable(r.output));
  }

  // Usage errors are expected to exit with 2; a folder the program refuses exits with 1. "@"
  // stands for a fresh suite path inside the test's own temporary folder.
  void badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no suite") << QStringList{} << 2;
    QTest::newRow("no facilities") << QStringList{"--suite", "@", "--facilities", "0"} << 2;
    QTest::newRow("movements not a number") << QStringList{"--suite", "@", "--movements", "many"} << 2;
    QTest::newRow("semicolon in the folder") << QStringList{"--suite", "@;x"} << 1;
  }
  void badArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // Substitutes the temporary path for "@" in place, since args is a per-row copy.
    for (QString &a : args) a.replace(u'@', dir.path() + QStringLiteral("/suite"));
    const Run r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    // Every failure message is prefixed with the program name.
    QVERIFY(r.output.contains(QLatin1String("halvern-makesuite:")));
    // No failure may leave an ini file behind, since that file marks a made suite.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/suite/Nolvane.Cfg/Nolvane.ini")));
  }
};

QTEST_GUILESS_MAIN(TestMakeSuite)
#include "test_makesuite.moc"
