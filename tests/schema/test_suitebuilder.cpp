/*
 * Tests how SuiteBuilder lays out a suite on disk: the ini file, one SQLite file per database, the
 * schema files and their order, and the ConnectLib rows. It checks these through the data
 * platform, through the sqlite3 C API and through TNvConfigInfo. Most slots make a throwaway
 * TempSuite with no demo rows. The data-driven slots keep one static suite across all their rows.
 * Other slots use SuiteBuilder directly to show that an existing suite is kept and a forced build
 * makes it afresh. They also show that a half-made suite is rebuilt and that a folder with a
 * semicolon is refused before anything is written.
 */
#include <QTest>

#include "platform/db/tsqltranslator.h"

#include "schema/suite/sqlitefile.h"

#include <sqlite3.h>

#include "foundation/config/nvconfiginfo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "schema/suite/schemafiles.h"
#include "schema/suite/suitebuilder.h"
#include "schemacheck_fixture.h"
#include "support/suite_fixture.h"

using hv::schema::SuiteBuilder;
using hv::test::platformRows;
using hv::test::platformScalar;
using hv::test::RawDatabase;
using hv::test::TempSuite;

namespace {

// [Section] Key=Value lines of an ini file, keys as "Section/Key".
QMap<QString, QString> readIni(const QString &file) {
  // A file that cannot be opened gives an empty map, so every lookup returns an empty string and
  // the comparisons that use it fail.
  QMap<QString, QString> values;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return values;
  QString section;
  for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      // Takes the text between the brackets, e.g. "[Paths]" gives section "Paths".
      section = line.mid(1, line.size() - 2);
    } else if (const int eq = line.indexOf(u'='); eq > 0) {
      // Splits at the first "=", so "ConnStr=Provider=SQLite;..." keeps the whole value. eq > 0
      // skips lines without "=" and lines that start with it. Keys before any section come out as
      // "/Key".
      values.insert(section + u'/' + line.left(eq), line.mid(eq + 1));
    }
  }
  return values;
}

}  // namespace

class TestSuiteBuilder : public QObject {
  Q_OBJECT
 private slots:
  void iniFileNamesTheConfigurationDatabase() {
    TempSuite suite(TempSuite::Empty);
    const auto ini = readIni(suite.iniFile());
    // The ini file points only at the CFG database; every other database is found through
    // ConnectLib in that file.
    QCOMPARE(ini.value(QStringLiteral("DataProvider/ConnStr")),
             QStringLiteral("Provider=SQLite;Data Source=") + suite.configDir() + QStringLiteral("/CFG.db"));
    QCOMPARE(ini.value(QStringLiteral("Paging/Enabled")), QStringLiteral("0"));
    QVERIFY(!ini.value(QStringLiteral("Server/ServerKey")).isEmpty());
    for (const char *key : {"Paths/HelpPath", "Paths/LogPath", "Paths/LibPath"}) {
      const QString dir = ini.value(QLatin1String(key));
      // Each path must be absolute and already exist as a folder after the suite is made.
      QVERIFY2(QDir::isAbsolutePath(dir) && QFileInfo(dir).isDir(), key);
    }
  }

  // Files apply per database in name order, demo rows after the tables;
  // the movement list's index needs none of the suite's functions.
  void schemaFilesInOrder() {
    const QVector<hv::schema::SchemaFile> files = hv::schema::schemaFiles();
    QStringList jail;
    for (const auto &f : files)
      if (f.database == QLatin1String("JAIL")) jail << f.name + (f.requiredFunctions.isEmpty() ? QString() : QStringLiteral(" *"));
    QCOMPARE(jail.first(), QStringLiteral("JAIL/010_bookings.sql"));
    QVERIFY(jail.contains(QStringLiteral("JAIL/080_krmove_schedule_index.sql")));
    // Demo rows load after every table file of the jail database.
    QVERIFY(jail.last().startsWith(QLatin1String("JAIL/demo/")));
  }

  // On a file without the suite's functions, the movement list as the
  // program sends it (after translation) reads one facility newest first
  // from the schedule index, without sorting.
  void scheduleIndexWithoutTheSuiteFunctions() {
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    // A bare SQLite connection with none of the suite's functions registered, so any use of them
    // in the schema files would fail here.
    QCOMPARE(sqlite3_open_v2(dir.filePath(QStringLiteral("JAIL.db")).toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    // Closes the handle however the slot leaves, including an early return from a failed QVERIFY.
    auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    for (const auto &f : hv::schema::schemaFiles()) {
      // Only the movement table's files are applied; everything else is skipped.
      if (!f.name.contains(QLatin1String("krmove"))) continue;  // the movement table and its indexes
      char *error = nullptr;
      // error stays null on success, hence the guarded conversion for the message.
      QVERIFY2(sqlite3_exec(db, f.sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK,
               qPrintable(f.name + QStringLiteral(": ") + QString::fromUtf8(error ? error : "")));
    }
    // The query is written in the T-SQL the program sends and translated for the JAIL database
    // before its plan is read.
    const QString plan = hv::test::plainQueryPlan(
        db, hv::db::translateTSql(QStringLiteral("SELECT TOP 1000 M.MOVENO FROM KRMOVE M WHERE 1 = 1 AND M.FACICODE = 'MAIN' "
                                                 "ORDER BY dbo.JustTheDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC"),
                                  {QStringLiteral("JAIL")})
                .sql);
    // The plan must use the facility-and-day index and must have no TEMP B-TREE step, which SQLite
    // adds when it has to sort rows itself.
    QVERIFY2(plan.contains(QLatin1String("IX_KRMOVE_FACI_SCHEDULEDAY")) && !plan.contains(QLatin1String("TEMP B-TREE")),
             qPrintable(plan));
  }

  void everyDatabaseFileIsThere() {
    TempSuite suite(TempSuite::Empty);
    const QStringList names = SuiteBuilder::databases();
    // Each of these 12 names must be listed by SuiteBuilder::databases and have a file on disk.
    for (const char *db : {"JAIL", "CFG", "EMPMAST", "MNI", "CAD", "OFFENSE", "MCT_WEB", "ARREST", "UserAccess", "ZaDavov",
                           "Quentar", "tempdb"}) {
      QVERIFY2(names.contains(QLatin1String(db)), db);
      QVERIFY2(QFileInfo::exists(suite.databaseFile(QLatin1String(db))), db);
    }
  }

  // Every table and view of every database opens through the data platform.
  void everyTableAndViewOpens() {
    TempSuite suite(TempSuite::Empty);
    int opened = 0;
    for (const QString &db : SuiteBuilder::databases()) {
      RawDatabase raw(suite.databaseFile(db));
      for (const QString &table : raw.tablesAndViews()) {
        // Square brackets quote table names that are reserved words or contain odd characters; an
        // invalid result names the database and table that failed to open.
        const QVariant n = platformScalar(suite.connectionString(db), QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table));
        QVERIFY2(n.isValid(), qPrintable(db + u'.' + table));
        ++opened;
      }
    }
    // Guards against an empty loop passing: at least 17 tables and views must have been counted.
    QVERIFY(opened >= 17);
  }

  void tablesOfTheSuite_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    for (const char *t : {"KARROW", "KRHISTO", "Karrow_KRHisto_View", "KRMOVE", "KRKPFROM", "JAILTRANSLOG", "CFGFACI",
                          "CFGMOVE", "CFGCOURT", "CFGVEH", "CFGJUDGE"})
      QTest::newRow(t) << "JAIL" << t;
    QTest::newRow("ConnectLib") << "CFG" << "ConnectLib";
    QTest::newRow("EMPMAST") << "EMPMAST" << "EMPMAST";
    QTest::newRow("Users") << "EMPMAST" << "Users";
    QTest::newRow("AccessV4") << "UserAccess" << "AccessV4";
    QTest::newRow("UAMODULES") << "UserAccess" << "UAMODULES";
    QTest::newRow("Access_Map") << "UserAccess" << "Access_Map";
  }
  void tablesOfTheSuite() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    // Static, so the suite is made on the first data row and reused by the rest.
    static TempSuite suite(TempSuite::Empty);
    RawDatabase raw(suite.databaseFile(database));
    QVERIFY(raw.tablesAndViews().contains(table));
  }

  // The movement row: every column with its SQL Server type, in order.
  void movementColumnsAndTypes() {
    TempSuite suite(TempSuite::Empty);
    hv::db::Connection c;
    c.setConnectionString(suite.jailConnectionString());
    const hv::db::ResultSet rs = c.select(QStringLiteral("SELECT * FROM KRMOVE WHERE 1 = 0"));
    const QStringList expected = {
        "MOVENO varchar(15)",  "MOVEINT int",       "BOOKNO varchar(15)",   "ECSOID varchar(15)",   "ADDITIONALKEY varchar(21)",
        "SSN varchar(11)",     "APPROX_AGE int",    "DATE datetime",        "TIME datetime",        "SCHMOVDATE datetime",
        "SCHMOVTIME datetime", "DEST varchar(75)",  "JUDGE varchar(20)",    "VEHICLE varchar(10)",  "COURT varchar(50)",
        "CITY varchar(10)",    "STATE varchar(2)",  "COMMENTS text",        "TRANSREQ bit",         "FIRSTAPPEAR bit",
        "COMPLETE bit",        "CANCELED bit",      "RELEASED bit",         "UPDATE bit",           "VIC_UPDATE bit",
        "FACICODE varchar(10)", "FACILITY varchar(45)", "MOVETYPE char(1)", "CELLKEY bigint",       "MOVELINK varchar(22)",
        "FK_DISPO varchar(22)", "CreatedByFKey varchar(22)", "UNIQUEKEY varchar(22)"};
    QStringList actual;
    // SQLite gives the standard type names (int, text) in upper case.
    for (const hv::db::ResultColumn &col : rs.columns) actual << col.name + u' ' + col.declType.toLower();
    QCOMPARE(actual, expected);
    RawDatabase raw(suite.databaseFile(QStringLiteral("JAIL")));
    // UNIQUEKEY must be the only primary-key column of KRMOVE.
    QCOMPARE(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('KRMOVE') WHERE pk > 0")),
             QStringList{QStringLiteral("UNIQUEKEY")});
  }

  // Current and released bookings have the same columns, and the view
  // shows them all.
  void bookingTablesMatchTheView() {
    TempSuite suite(TempSuite::Empty);
    // Reads column names and declared types from an empty result of table, in the order they are
    // declared.
    auto columns = [&](const QString &table) {
      hv::db::Connection c;
      c.setConnectionString(suite.jailConnectionString());
      QStringList names;
      for (const auto &col : c.select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).columns)
        names << col.name + u' ' + col.declType.toLower();
      return names;
    };
    const QStringList karrow = columns(QStringLiteral("KARROW"));
    // Same names, types and order in both tables.
    QCOMPARE(columns(QStringLiteral("KRHISTO")), karrow);
    QVERIFY(karrow.size() > 150);
    for (const char *c : {"BOOKNO varchar(15)", "ECSOID varchar(15)", "LNAME varchar(20)", "FNAME varchar(15)",
                          "DOB datetime", "JUVENILE bit", "ESCAPERISK bit", "SUICIDEW bit", "MEDICATION bit",
                          "NAMERELEAS bit", "FACICODE varchar(10)", "INMPICTURE image", "UNIQUEKEY varchar(22)"})
      QVERIFY2(karrow.contains(QLatin1String(c)), c);
    QStringList view;
    hv::db::Connection c;
    c.setConnectionString(suite.jailConnectionString());
    for (const auto &col : c.select(QStringLiteral("SELECT * FROM Karrow_KRHisto_View WHERE 1 = 0")).columns) view << col.name;
    // Only the count is compared, since the view exposes the names without declared types.
    QCOMPARE(view.size(), karrow.size());
  }

  // Text compares without case, as on the suite's SQL Server.
  void textComparesWithoutCase() {
    TempSuite suite(TempSuite::Empty);
    const QString jail = suite.jailConnectionString();
    hv::db::Connection c;
    c.setConnectionString(jail);
    c.execute(QStringLiteral("INSERT INTO CFGFACI (FACILITYID, FACILITYDESC, UNIQUEKEY) VALUES ('MAIN', 'Main Jail', 'k1')"));
    // Stored as 'MAIN' but found with 'main'.
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT FACILITYDESC FROM CFGFACI WHERE FACILITYID = 'main'")).toString(),
             QStringLiteral("Main Jail"));
    // Facility codes are unique, also when they differ only in case.
    QVERIFY_THROWS_EXCEPTION(
        hv::db::DbError,
        c.execute(QStringLiteral("INSERT INTO CFGFACI (FACILITYID, FACILITYDESC, UNIQUEKEY) VALUES ('Main', 'Other', 'k2')")));
  }

  // Each program's connection, found by its id without regard to case.
  void connectLibRows_data() {
    QTest::addColumn<QString>("programId");
    QTest::addColumn<QString>("database");
    // One row for each program SuiteBuilder knows; the extra row below checks a mixed-case id that
    // only matches if the lookup ignores case.
    for (const auto &p : SuiteBuilder::programs()) QTest::newRow(qPrintable(p.programId)) << p.programId << p.database;
    QTest::newRow("Cfg as the access module asks") << "Cfg" << "CFG";
  }
  void connectLibRows() {
    QFETCH(QString, programId);
    QFETCH(QString, database);
    // Made once on the first data row and shared by every row.
    static TempSuite suite(TempSuite::Empty);
    const auto rows = platformRows(
        suite.cfgConnectionString(),
        QStringLiteral("SELECT ConnString, HelpFile, LogFile, UseInitial FROM ConnectLib WHERE ProgramID = %1")
            .arg(hv::db::quotedSqlString(programId)));
    QCOMPARE(rows.size(), 1);
    const QString connStr = rows[0][0].toString();
    QCOMPARE(connStr, suite.connectionString(database));
    QCOMPARE(rows[0][1].toString(), suite.layout().helpDir());
    QCOMPARE(rows[0][2].toString(), suite.layout().logDir());
    // UseInitial is stored as 0 for every program.
    QCOMPARE(rows[0][3].toInt(), 0);
    hv::db::Connection c;
    c.setConnectionString(connStr);
    // The connection string opened on its own must report the expected database name.
    QCOMPARE(c.databaseName(), database);
  }

  // The configuration components find every program's connection through
  // the suite's ini file and ConnectLib.
  void configurationComponentReadsTheSuite() {
    TempSuite suite(TempSuite::Empty);
    // Deferred loading keeps the component from reading an ini before the file name is set below;
    // Loaded() must come last so it reads the suite's file.
    TNvConfigInfo info(nullptr, TNolvaneIni::Loading::Deferred);
    info.setOverrideIniFileName(true);
    info.setNolvaneIni(suite.iniFile());
    info.Loaded();
    QCOMPARE(info.ConnectionString(), suite.cfgConnectionString());
    QVERIFY(!info.PagingEnabled());
    QCOMPARE(info.LibPath(), suite.layout().libDir());
    for (const auto &p : SuiteBuilder::programs()) {
      // Each program's connection, help path and log path come from its ConnectLib row, reached
      // through the CFG connection that the ini names.
      QCOMPARE(info.GetConnectString(p.programId), suite.connectionString(p.database));
      QCOMPARE(info.GetHelpPath(p.programId), suite.layout().helpDir());
      QCOMPARE(info.GetLogPath(p.programId), suite.layout().logDir());
    }
  }

  void allProgramIdsAreListed() {
    TempSuite suite(TempSuite::Empty);
    QStringList ids;
    for (const auto &row : platformRows(suite.cfgConnectionString(), QStringLiteral("SELECT ProgramID FROM ConnectLib ORDER BY ProgramID")))
      ids << row[0].toString();
    // Eleven ids, with EmpMast and the other mixed-case ids spelled as ConnectLib stores them.
    QStringList expected = {"ARREST", "CAD", "CFG", "EmpMast", "JAIL", "MCT_WEB", "MNI", "OFFENSE", "Quentar", "UserAccess", "ZaDavov"};
    QCOMPARE(ids, expected);
  }

  void emptySuiteHasNoDemoRows() {
    TempSuite suite(TempSuite::Empty);
    for (const char *t : {"KRMOVE", "KARROW", "KRHISTO", "CFGFACI", "CFGMOVE"})
      QCOMPARE(platformScalar(suite.jailConnectionString(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
    QCOMPARE(platformScalar(suite.empmastConnectionString(), QStringLiteral("SELECT COUNT(*) FROM EMPMAST")).toInt(), 0);
  }

  // An existing suite is kept; replacing makes it afresh.
  void existingSuiteIsKept() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/suite");
    // Default demo size with 300 movements, so the kept and replaced states can be told apart.
    hv::schema::DemoSize size = TempSuite::defaultDemoSize();
    size.movements = 300;
    SuiteBuilder builder(root);
    QVERIFY(!builder.exists());
    // build returns true when it makes the suite; exists() turns true once it has.
    QVERIFY(builder.build(&size));
    QVERIFY(builder.exists());
    const QString jail = builder.layout().connectionString(QStringLiteral("JAIL"));
    {
      hv::db::Connection c;
      c.setConnectionString(jail);
      c.execute(QStringLiteral("INSERT INTO CFGFACI (FACILITYID, FACILITYDESC, UNIQUEKEY) VALUES ('KEEP', 'Kept', 'keep')"));
    }
    // A second build on an existing suite returns false and writes nothing, so the row added above
    // survives.
    QVERIFY(!SuiteBuilder(root).build(&size));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM CFGFACI WHERE FACILITYID = 'KEEP'")).toInt(), 1);
    // The second argument forces a fresh build, and a null size means no demo rows; afterwards
    // both tables read 0.
    QVERIFY(SuiteBuilder(root).build(nullptr, true));
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM CFGFACI")).toInt(), 0);
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 0);
  }

  // A suite folder whose name would break the connection strings.
  void folderWithSemicolonIsRefused() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/a;b");
    // Refused before anything is written, so the folder must not exist afterwards.
    QVERIFY_THROWS_EXCEPTION(hv::schema::SuiteError, SuiteBuilder::createEmpty(root));
    QVERIFY(!QFileInfo::exists(root));
  }

  // A half-made suite (no ini file) is made again over its leftovers.
  void leftoversOfAnInterruptedRunAreReplaced() {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/suite");
    hv::schema::SuiteLayout layout = SuiteBuilder::createEmpty(root);
    // Removing the ini file makes the suite count as half-made.
    QVERIFY(QFile::remove(layout.iniFile()));
    // A leftover journal file beside the jail database; the rebuild must remove it along with the
    // other leftovers.
    QFile stray(layout.databaseFile(QStringLiteral("JAIL")) + QStringLiteral("-journal"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QVERIFY(SuiteBuilder(root).build(nullptr));
    QVERIFY(QFileInfo::exists(layout.iniFile()));
    QVERIFY(!stray.exists());
  }
};

QTEST_GUILESS_MAIN(TestSuiteBuilder)
#include "test_suitebuilder.moc"
