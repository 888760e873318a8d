// Program configuration from ConnectLib and the suite's connection.
#include <QTest>

#include <optional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/writewait.h"
#include "platform/db/sqlcapturetap.h"
#include "support/boundvalues.h"
#include "support/testsql.h"

using namespace hv::db;

// The configuration database CFG.db holds the ConnectLib rows; JAIL.db is the database that a
// program's row points at.
class TestNvConnection : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // The path of the Nolvane.ini written by initTestCase, whose ConnStr points at CFG.db and whose
  // Paths give the suite's help and log folders.
  QString ini;
  QString cfg() const { return QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("CFG.db")); }
  QString jail() const { return QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")); }

  // Loading is deferred so that the ini file name can be set before Loaded() runs; the overlay is
  // applied to each connection string fetched afterwards.
  std::unique_ptr<TNvConfigInfo> config(const QString &overlay = {}) {
    auto c = std::make_unique<TNvConfigInfo>(nullptr, TNolvaneIni::Loading::Deferred);
    c->setOverrideIniFileName(true);
    c->setNolvaneIni(ini);
    c->Loaded();
    // The overlay's key replaces the same key in the fetched string, so "Application Name=x" in
    // the row comes back as "Application Name=Movements".
    c->setConnectionStringOverlay(overlay);
    return c;
  }
  // Replaces a program's ConnectLib row; the help and log columns come from the program id, so
  // JAIL gets /help/JAIL and /log/JAIL.
  void setRow(const QString &program, const QString &connStr, int useInitial) {
    const hv::test::TestOwnSql ownSql;
    Connection c;
    c.setConnectionString(cfg());
    c.execute(QStringLiteral("DELETE FROM ConnectLib WHERE ProgramID = :p"), {{QStringLiteral("p"), program}});
    c.execute(QStringLiteral("INSERT INTO ConnectLib VALUES (:p, :c, '/help/' || :p, '/log/' || :p, :u)"),
              {{QStringLiteral("p"), program}, {QStringLiteral("c"), connStr}, {QStringLiteral("u"), useInitial}});
  }

 private slots:
  void initTestCase() {
    createSqliteDatabase(dir.filePath(QStringLiteral("CFG.db")));
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    const hv::test::TestOwnSql ownSql;
    Connection c;
    c.setConnectionString(cfg());
    // COLLATE NOCASE on ProgramID lets "jail" find the JAIL row.
    c.execute(QStringLiteral("CREATE TABLE ConnectLib (ProgramID varchar(20) PRIMARY KEY COLLATE NOCASE, ConnString varchar(255),"
                             " HelpFile varchar(255), LogFile varchar(255), UseInitial bit)"));
    Connection j;
    j.setConnectionString(jail());
    j.execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)"));
    j.execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('MOV0001', 'K1')"));
    ini = dir.filePath(QStringLiteral("Nolvane.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[DataProvider]\nConnStr=%1\n[Paths]\nHelpPath=/suite/help\nLogPath=/suite/log\n").arg(cfg()).toUtf8());
  }

  void lookups() {
    setRow(QStringLiteral("JAIL"), jail() + QStringLiteral(";Application Name=x"), 0);
    auto c = config(QStringLiteral("Application Name=Movements"));
    QCOMPARE(c->GetConnectString(QStringLiteral("JAIL")), jail() + QStringLiteral(";Application Name=Movements"));
    QCOMPARE(c->GetHelpPath(QStringLiteral("JAIL")), QStringLiteral("/help/JAIL"));
    QCOMPARE(c->GetLogPath(QStringLiteral("jail")), QStringLiteral("/log/JAIL"));
    // No row: empty, not the default.
    QCOMPARE(c->GetConnectString(QStringLiteral("CAD")), QString());
    QCOMPARE(c->GetConnectString(QString()), QString());
    // UseInitial: the file's values; the overlay laid on twice is the same.
    setRow(QStringLiteral("JAIL"), QStringLiteral("ignored"), 1);
    // With UseInitial set, the row's "ignored" string is passed over and the ini file's ConnStr,
    // which points at CFG.db, is used with the overlay added.
    QCOMPARE(c->GetConnectString(QStringLiteral("JAIL")), cfg() + QStringLiteral(";Application Name=Movements"));
    QCOMPARE(c->GetHelpPath(QStringLiteral("JAIL")), QStringLiteral("/suite/help"));
    QStringList programs;
    // At this point JAIL is the only row, since the CFG and O'NEIL rows are written later.
    c->GetProgramList(programs);
    QCOMPARE(programs, QStringList{QStringLiteral("JAIL")});
    QCOMPARE(QString::fromLatin1(TNvConfigInfo::NvVersion), QStringLiteral("2.1"));
    // A program's name with a quote in it is read as any other, bound.
    setRow(QStringLiteral("O'NEIL"), QStringLiteral("x"), 0);
    QStringList sent;
    {
      // The tap collects every SQL text sent while it is in scope; if no statement holds the name,
      // the name went to the database as a bound value and not inside the SQL.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      QCOMPARE(c->GetLogPath(QStringLiteral("O'NEIL")), QStringLiteral("/log/O'NEIL"));
    }
    QVERIFY(!sent.isEmpty());
    QCOMPARE(hv::test::StatementsHolding(sent, {QStringLiteral("O'NEIL")}), QStringList());
  }

  // The string is looked up when the program name is set and again at open, so the row changed
  // just before open is the one used.
  void connectionFetchesItsStringAtEveryConnect() {
    setRow(QStringLiteral("JAIL"), jail(), 0);
    setRow(QStringLiteral("CFG"), cfg(), 0);
    auto c = config();
    TNvSQLDatabase db;
    db.SetNvConfigInfo(c.get());
    db.SetProgramName(QStringLiteral("JAIL"));
    QCOMPARE(db.connectionString(), jail());
    QCOMPARE(db.HelpFilePath(), QStringLiteral("/help/JAIL"));
    // With an empty program name there is no row to find, so the string is empty.
    db.SetProgramName(QString());
    QCOMPARE(db.connectionString(), QString());
    db.SetProgramName(QStringLiteral("CFG"));
    QCOMPARE(db.connectionString(), cfg());
    db.SetProgramName(QStringLiteral("JAIL"));
    setRow(QStringLiteral("JAIL"), jail() + QStringLiteral(";Application Name=later"), 0);
    db.open();
    QCOMPARE(db.connectionString(), jail() + QStringLiteral(";Application Name=later"));
    QCOMPARE(db.databaseName(), QStringLiteral("JAIL"));
    // The caller owns the dataset, and for this database it is a TNvMSQuery.
    std::unique_ptr<DataSet> q(db.createDataSet(nullptr));
    QVERIFY(dynamic_cast<TNvMSQuery *>(q.get()));
    db.close();

    // Without a configuration the program name does not replace a string that was set directly.
    TNvSQLDatabase bare;
    bare.setConnectionString(jail());
    bare.SetProgramName(QStringLiteral("JAIL"));  // no configuration: kept
    QCOMPARE(bare.connectionString(), jail());
    bare.open();

    TNvSQLDatabase missing;
    missing.SetNvConfigInfo(c.get());
    missing.SetProgramName(QStringLiteral("CAD"));
    // CAD has no ConnectLib row, so open gets an empty string and throws.
    QVERIFY_THROWS_EXCEPTION(DbError, missing.open());
  }

  // A session never waits for a lock without end: the option's -1 gives
  // the connection's write wait (a minute while start-up waits for its
  // writes); a time-out set on purpose is kept.
  void lockWaitEnds_data() {
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("writeWait");
    QTest::addColumn<bool>("startingUp");
    QTest::addColumn<int>("expected");
    QTest::newRow("default") << -1 << -1 << false << 5000;
    QTest::newRow("default, shorter write wait") << -1 << 1500 << false << 1500;
    QTest::newRow("default at start-up") << -1 << -1 << true << 60000;
    QTest::newRow("set on purpose") << 2000 << -1 << true << 2000;
    QTest::newRow("no wait") << 0 << -1 << false << 0;
  }
  void lockWaitEnds() {
    QFETCH(int, configured);
    QFETCH(int, writeWait);
    QFETCH(bool, startingUp);
    QFETCH(int, expected);
    setRow(QStringLiteral("JAIL"), jail(), 0);
    auto c = config();
    TNvSQLDatabase db;
    // -1 is the default of the option.
    QCOMPARE(db.Options.DefaultLockTimeout, -1);
    db.Options.DefaultLockTimeout = configured;
    db.setWriteWait(writeWait);
    db.SetNvConfigInfo(c.get());
    db.SetProgramName(QStringLiteral("JAIL"));
    // The write-wait scope is made only for start-up rows, and it lasts until the end of the slot,
    // so it still applies when open() runs.
    std::optional<hv::db::ScopedWriteWait> startup;
    if (startingUp) startup.emplace(hv::db::kStartupWriteWaitMs);
    db.open();
    QCOMPARE(db.lockTimeout(), expected);
  }

  // The look-ups of a scope share one connection: each still reads the
  // rows as they are, a failed one leaves the next to connect afresh, and
  // the connection closes with the last scope, so that a configuration
  // database replaced afterwards is read anew.
  void lookupScopeSharesOneConnectionUntilItEnds() {
    // A separate folder lets the configuration file be deleted and made again without touching
    // CFG.db.
    const QString scopedDir = dir.filePath(QStringLiteral("scoped"));
    QVERIFY(QDir().mkpath(scopedDir));
    const QString file = scopedDir + QStringLiteral("/CFG.db");
    const QString connStr = QStringLiteral("Provider=SQLite;Data Source=") + file;
    auto makeConfig = [&](const QString &program) {
      // The SQLite -wal and -shm side files are removed as well, so the recreated database starts
      // from nothing.
      for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
      createSqliteDatabase(file);
      const hv::test::TestOwnSql ownSql;
      Connection c;
      c.setConnectionString(connStr);
      c.execute(QStringLiteral("CREATE TABLE ConnectLib (ProgramID varchar(20) PRIMARY KEY COLLATE NOCASE, "
                               "ConnString varchar(255), HelpFile varchar(255), LogFile varchar(255), UseInitial bit)"));
      c.execute(QStringLiteral("INSERT INTO ConnectLib VALUES (:p, 'Data Source=first', NULL, NULL, 0)"),
                {{QStringLiteral("p"), program}});
    };
    auto setConnString = [&](const QString &program, const QString &value) {
      const hv::test::TestOwnSql ownSql;
      Connection c;
      c.setConnectionString(connStr);
      c.execute(QStringLiteral("UPDATE ConnectLib SET ConnString = :c WHERE ProgramID = :p"),
                {{QStringLiteral("c"), value}, {QStringLiteral("p"), program}});
    };
    const QString scopedIni = scopedDir + QStringLiteral("/Nolvane.ini");
    QFile f(scopedIni);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[DataProvider]\nConnStr=%1\n").arg(connStr).toUtf8());
    f.close();
    // c reads the scoped ini, which points at the file that makeConfig recreates.
    TNvConfigInfo c(nullptr, TNolvaneIni::Loading::Deferred);
    c.setOverrideIniFileName(true);
    c.setNolvaneIni(scopedIni);
    c.Loaded();
    // A configuration that points at a database without ConnectLib.
    const QString brokenIni = scopedDir + QStringLiteral("/Broken.ini");
    QFile b(brokenIni);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(QStringLiteral("[DataProvider]\nConnStr=%1\n").arg(jail()).toUtf8());
    b.close();
    // broken points at JAIL.db, which has no ConnectLib table, so each of its look-ups throws.
    TNvConfigInfo broken(nullptr, TNolvaneIni::Loading::Deferred);
    broken.setOverrideIniFileName(true);
    broken.setNolvaneIni(brokenIni);
    broken.Loaded();

    makeConfig(QStringLiteral("JAIL"));
    {
      const TNvConfigLookupScope outer;
      QCOMPARE(c.GetConnectString(QStringLiteral("JAIL")), QStringLiteral("Data Source=first"));
      // The update goes through a separate connection, outside the scope's shared one.
      setConnString(QStringLiteral("JAIL"), QStringLiteral("Data Source=second"));
      {
        const TNvConfigLookupScope inner;
        QCOMPARE(c.GetConnectString(QStringLiteral("JAIL")), QStringLiteral("Data Source=second"));
      }
      // A failing look-up inside the scope does not stop the next look-up through c; the second
      // failure shows the failure is not kept either.
      QVERIFY_THROWS_EXCEPTION(DbError, broken.GetConnectString(QStringLiteral("JAIL")));
      QCOMPARE(c.GetConnectString(QStringLiteral("JAIL")), QStringLiteral("Data Source=second"));
      QVERIFY_THROWS_EXCEPTION(DbError, broken.GetConnectString(QStringLiteral("JAIL")));
      // A NULL HelpFile reads as an empty string.
      QCOMPARE(c.GetHelpPath(QStringLiteral("JAIL")), QString());
    }
    // The scope has closed, so the replaced file, which holds only an MNI row, is read: JAIL is
    // not found and gives an empty string.
    makeConfig(QStringLiteral("MNI"));
    QCOMPARE(c.GetConnectString(QStringLiteral("JAIL")), QString());
    QCOMPARE(c.GetConnectString(QStringLiteral("MNI")), QStringLiteral("Data Source=first"));
  }

  // A connection that cannot be made says for which program id, and which
  // file it could not read.
  void failedConnectNamesTheProgramIdAndTheFile() {
    auto c = config();
    TNvSQLDatabase missing;
    missing.SetNvConfigInfo(c.get());
    missing.SetProgramName(QStringLiteral("CAD"));
    try {
      missing.open();
      QFAIL("connected without a connection string");
    } catch (const DbError &e) {
      // The message starts with the program id, so the test checks its beginning only.
      QVERIFY2(e.message().startsWith(QStringLiteral("Connection string is empty for program id \"CAD\"")),
               qPrintable(e.message()));
    }
    const QString broken = dir.filePath(QStringLiteral("BROKEN.db"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no SQLite header, so SQLite answers "file is not a database".
    f.write(QByteArray(4096, 'x'));
    f.close();
    setRow(QStringLiteral("MNI"), QStringLiteral("Provider=SQLite;Data Source=") + broken, 0);
    TNvSQLDatabase notADatabase;
    notADatabase.SetNvConfigInfo(c.get());
    notADatabase.SetProgramName(QStringLiteral("MNI"));
    try {
      notADatabase.open();
      QFAIL("opened a file that is no database");
    } catch (const DbError &e) {
      QVERIFY2(e.message().startsWith(QStringLiteral("Program id \"MNI\": ")), qPrintable(e.message()));
      // The path in the message uses the platform's own separators.
      QVERIFY(e.message().contains(QDir::toNativeSeparators(broken)));
      QVERIFY(e.message().contains(QStringLiteral("file is not a database")));
    }
  }
};

QTEST_GUILESS_MAIN(TestNvConnection)
#include "test_nvconnection.moc"
