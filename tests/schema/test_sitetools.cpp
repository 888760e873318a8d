// A site looks into the embedded suite's files with its own tools: the
// sqlite3 command-line shell, which knows none of the suite's SQL
// functions, checks the jail database and writes the movement table.
#include <QTest>

#include "support/testsql.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"

namespace {
// Outcome of one sqlite3 shell run; exitCode -1 means the shell was not found or did not finish in
// time.
struct ShellResult {
  int exitCode = -1;
  QString out, err;
};

// Runs sql against file in the sqlite3 shell found on PATH and returns its trimmed stdout and
// stderr.
ShellResult runShell(const QString &file, const QString &sql) {
  ShellResult r;
  // When no shell is found, the -1 result makes the caller's exit-code check fail instead of
  // crashing.
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) return r;
  QProcess p;
  // -bail stops at the first failing statement, so a failure part-way through a multi-statement
  // script gives a nonzero exit code. The whole script is passed as one argument after the file.
  p.start(shell, {QStringLiteral("-bail"), file, sql});
  // 60000 ms, one minute, before the run is treated as failed.
  if (!p.waitForFinished(60000)) return r;
  r.exitCode = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
  return r;
}
}  // namespace

// Both slots share one suite made in initTestCase. QTest runs slots in declaration order, so the
// integrity check sees the suite before the shell writes to it.
class TestSiteTools : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  // Path of the jail database file that the shell opens directly.
  QString jailFile;

 private slots:
  void initTestCase() {
    // Fails the whole test case up front with an install hint, rather than letting each slot fail
    // on an empty result.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
             "the sqlite3 shell (Debian package sqlite3, scripts/deps/tools.txt) is not installed");
    suite = std::make_unique<hv::test::TempSuite>();
    jailFile = suite->databaseFile(QStringLiteral("JAIL"));
  }

  void integrityCheck() {
    // The shell prints the single word "ok" when the file passes integrity_check.
    const ShellResult r = runShell(jailFile, QStringLiteral("PRAGMA integrity_check;"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("ok"));
  }

  // The shell changes a movement and adds one; the program reads both, and
  // the file is still sound.
  void writesTheMovementTable() {
    hv::db::Connection jail;
    jail.setConnectionString(suite->jailConnectionString());
    // The platform connection accepts SQL Server syntax (TOP, ISNULL); this picks the lowest-keyed
    // movement not yet complete.
    const auto pending = jail.select(QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KRMOVE WHERE ISNULL(COMPLETE, 0) = 0 ORDER BY UNIQUEKEY"));
    QVERIFY(!pending.rows.empty());
    const QString key = pending.rows.front().value(0).toString();
    // Only plain SQL goes to the shell, because it has none of the suite's functions. Times are
    // stored as datetimes on a base day, 1899-12-30 or 1900-01-01, with only the time part meaning
    // anything.
    const ShellResult r = runShell(
        jailFile, QStringLiteral("UPDATE KRMOVE SET COMPLETE = 1, CANCELED = 0, SCHMOVDATE = '2031-05-06 00:00:00', "
                                 "SCHMOVTIME = '1899-12-30 14:25:00' WHERE UNIQUEKEY = '%1';"
                                 "INSERT INTO KRMOVE (MOVENO, BOOKNO, FACICODE, SCHMOVDATE, SCHMOVTIME, DEST, UNIQUEKEY) "
                                 "VALUES ('MOV9998', 'SHELL', 'MAIN', '2031-05-07 00:00:00', '1900-01-01 08:00:00', 'Court', "
                                 "'SHELLADDEDMOVEMENT0001');")
                      .arg(key));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // dbo.JustTheDate, run through the platform, drops the time part, so the updated day reads
    // back as 2031-05-06 at midnight.
    const auto changed = jail.select(QStringLiteral("SELECT COMPLETE, dbo.JustTheDate(SCHMOVDATE) FROM KRMOVE WHERE UNIQUEKEY = :k"),
                                     {{QStringLiteral("k"), key}});
    QCOMPARE(changed.rows.front().value(0).toInt(), 1);
    QCOMPARE(changed.rows.front().value(1).toString(), QStringLiteral("2031-05-06 00:00:00"));
    // The list's order finds the added movement of the facility by its day.
    const auto first = jail.select(QStringLiteral("SELECT TOP 1 M.UNIQUEKEY FROM KRMOVE M WHERE M.FACICODE = 'MAIN' "
                                                  "ORDER BY dbo.JustTheDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC"));
    QCOMPARE(first.rows.front().value(0).toString(), QStringLiteral("SHELLADDEDMOVEMENT0001"));
    // Writes by the shell followed by reads through the platform must leave the file sound.
    const ShellResult check = runShell(jailFile, QStringLiteral("PRAGMA integrity_check;"));
    QCOMPARE(check.out, QStringLiteral("ok"));
  }
};

QTEST_GUILESS_MAIN(TestSiteTools)
#include "test_sitetools.moc"
