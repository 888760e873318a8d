// Stored procedures through the SQL Server backend's ODBC calls, against a
// real ODBC driver and server this machine runs: PostgreSQL's ODBC driver
// and a PostgreSQL server the test starts in a temporary folder (on a unix
// socket only) and stops at the end, with functions standing in for the
// suite's procedures; also the backend's key look-up (over views standing
// in for SQL Server's catalogue) and a committed transaction.
// docs/ARCHITECTURE.md ("Stored procedures over ODBC") says what this
// cannot show about SQL Server.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/odbcprocedure.h"
#include "platform/db/table.h"

using namespace hv::db;

namespace {

const char *const kSetup = R"sql(
CREATE FUNCTION db_name() RETURNS text LANGUAGE sql AS $$ SELECT current_database() $$;
CREATE TABLE numbers (kind varchar(10) PRIMARY KEY, next int NOT NULL);
INSERT INTO numbers VALUES ('KRN', 42), ('JIN', 7);
-- The number service: the number, or a reason when the kind is unknown.
CREATE FUNCTION nvsp_getnextnumber(numbertype varchar, agency varchar, serverkey varchar, INOUT nextnumber varchar)
LANGUAGE plpgsql AS $$
DECLARE n int;
BEGIN
  UPDATE numbers SET next = next + 1 WHERE kind = numbertype RETURNING next - 1 INTO n;
  IF n IS NULL THEN
    nextnumber := 'No number of type ' || numbertype || ' for agency ' || agency || ' (server ' || serverkey || ').';
  ELSE
    nextnumber := numbertype || '26-' || lpad(n || '', 6, '0');
  END IF;
END $$;
-- A number text as long as the declared size.
CREATE FUNCTION long_number(INOUT nextnumber varchar) LANGUAGE plpgsql AS $$
BEGIN nextnumber := repeat('N', 254) || 'Z'; END $$;
-- A number text one character longer than the declared size.
CREATE FUNCTION too_long_number(INOUT nextnumber varchar) LANGUAGE plpgsql AS $$
BEGIN nextnumber := repeat('N', 255) || 'Z'; END $$;
-- Sign-in: a Boolean, a message of 300 and a session key of 22 out.
CREATE FUNCTION nvsp_login(username varchar, password varchar, INOUT passwordexpired boolean, INOUT errormessage varchar,
                           primarylogin boolean, modulename varchar, moduleversion varchar, INOUT loginsessionkey varchar)
LANGUAGE plpgsql AS $$
BEGIN
  IF password = 'right' THEN
    passwordexpired := username = 'OLDPW';
    errormessage := NULL;
    loginsessionkey := '0AB{|c' || rpad(username, 16, 'x');
  ELSE
    passwordexpired := false;
    errormessage := repeat('Invalid user name or password. ', 9) || 'Try again.';
    loginsessionkey := NULL;
  END IF;
END $$;
-- Every type the program's procedures use, out; NULL when asked.
CREATE FUNCTION every_type(makenull boolean, INOUT t varchar, INOUT b boolean, INOUT i int, INOUT l bigint,
                           INOUT d double precision, INOUT ts timestamp, INOUT bin bytea) LANGUAGE plpgsql AS $$
BEGIN
  IF makenull THEN
    t := NULL; b := NULL; i := NULL; l := NULL; d := NULL; ts := NULL; bin := NULL;
  ELSE
    t := 'Ünïcode ’quoted’ – text'; b := true; i := -2147483647; l := 9007199254740993; d := 1234.5;
    ts := '2026-03-01 09:30:15.250'; bin := '\x00ff10'::bytea;
  END IF;
END $$;
-- A procedure's return value alone.
CREATE FUNCTION nvsp_logout(loginsessionkey varchar) RETURNS int LANGUAGE sql AS $$ SELECT length(loginsessionkey) $$;
-- Rows, after a write.
CREATE TABLE log (line varchar(40));
CREATE FUNCTION rows_after_a_count(n int) RETURNS TABLE (line varchar, pos int) LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO log SELECT 'line ' || g FROM generate_series(1, n) g;
  RETURN QUERY SELECT l.line, row_number() OVER (ORDER BY l.line)::int FROM log l ORDER BY l.line;
END $$;
-- SQL Server's catalogue views as far as the key look-up reads them, over
-- PostgreSQL's own catalogue; OBJECT_ID of a name.
CREATE SCHEMA sys;
CREATE VIEW sys.indexes AS SELECT x.indrelid::int AS object_id, x.indexrelid::int AS index_id,
  CASE WHEN x.indisprimary THEN 1 ELSE 0 END AS is_primary_key, c.relname::text AS name
  FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid;
CREATE VIEW sys.index_columns AS SELECT x.indrelid::int AS object_id, x.indexrelid::int AS index_id,
  k.attnum::int AS column_id, k.ord::int AS key_ordinal
  FROM pg_index x, unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord);
CREATE VIEW sys.columns AS SELECT attrelid::int AS object_id, attnum::int AS column_id, attname::text AS name
  FROM pg_attribute WHERE attnum > 0;
CREATE FUNCTION object_id(name text) RETURNS int LANGUAGE sql AS $$ SELECT to_regclass(name)::oid::int $$;
-- A key of two columns, the second column first; a table without a key.
CREATE TABLE visits (booking varchar(20), person varchar(20), note varchar(40), PRIMARY KEY (person, booking));
CREATE TABLE notes (line varchar(40));
)sql";

QString pgBin() {
  const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
    const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
    if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
  }
  return {};
}

bool odbcDriverInstalled() {
  QFile ini(QStringLiteral("/etc/odbcinst.ini"));
  return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[PostgreSQL Unicode]");
}

}  // namespace

class TestOdbcProcedures : public QObject {
  Q_OBJECT
  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/hv-odbc-XXXXXX")};
  QString bin_;
  QStringList asServerUser_;  // the command prefix that runs a server tool as a user other than root
  bool started_ = false;
  std::unique_ptr<Connection> conn_;

  // Runs a PostgreSQL tool; its output when it fails.
  QString run(const QString &tool, const QStringList &args) {
    QProcess p;
    QStringList command = asServerUser_;
    command << bin_ + u'/' + tool << args;
    p.start(command.takeFirst(), command);
    if (!p.waitForFinished(60000)) return tool + QStringLiteral(" did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return {};
  }

  QString connectionString() const {
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=%1;Port=5432;Database=postgres;Username=halvern").arg(dir_.path());
  }

 private slots:
  void initTestCase() {
    bin_ = pgBin();
    if (bin_.isEmpty() || !odbcDriverInstalled() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
      QSKIP("PostgreSQL's server or its ODBC driver is not installed (Debian packages postgresql, odbc-postgresql, "
            "unixodbc, libqt6sql6-odbc; scripts/deps/sqlserver.txt)");
    QVERIFY(dir_.isValid());
    if (::geteuid() == 0) {
      // The server refuses to run as root: as the server's own user.
      const passwd *pw = ::getpwnam("postgres");
      if (!pw) QSKIP("running as root without the postgres user to run the server as");
      QVERIFY(::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) == 0);
      asServerUser_ = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")};
    }
    const QString data = dir_.filePath(QStringLiteral("data"));
    QString failed = run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("halvern"),
                                                    QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                                    QStringLiteral("--no-sync"), QStringLiteral("--no-locale")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    failed = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")),
                                            QStringLiteral("-o"),
                                            QStringLiteral("-k %1 -c listen_addresses='' -F").arg(dir_.path()),
                                            QStringLiteral("-w"), QStringLiteral("start")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    started_ = true;
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-h"), dir_.path(), QStringLiteral("-U"), QStringLiteral("halvern"),
                                        QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-q"),
                                        QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")});
    QVERIFY(psql.waitForStarted());
    psql.write(kSetup);
    psql.closeWriteChannel();
    QVERIFY(psql.waitForFinished(60000));
    QVERIFY2(psql.exitCode() == 0, psql.readAllStandardError().constData());
    conn_ = std::make_unique<Connection>();
    conn_->setConnectionString(connectionString());
    conn_->open();
    QCOMPARE(conn_->dialect(), Dialect::SqlServer);
    QCOMPARE(conn_->databaseName(), QStringLiteral("postgres"));
  }

  void cleanupTestCase() {
    conn_.reset();
    if (started_)
      run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                     QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
  }

  // The group suffix ";1" of the suite's procedure names is left out of the
  // call escape; the return value's marker only when it is wanted.
  void callText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("returnValue");
    QTest::addColumn<QString>("text");
    QTest::newRow("number service") << "nvsp_GetNextNumber;1" << 4 << true << "{? = call nvsp_GetNextNumber(?, ?, ?, ?)}";
    QTest::newRow("named database") << "JAIL.dbo.spnv_ProgramUnassignJMS;1" << 2 << false
                                    << "{call JAIL.dbo.spnv_ProgramUnassignJMS(?, ?)}";
    QTest::newRow("no group") << "nvsp_Logout" << 1 << true << "{? = call nvsp_Logout(?)}";
    QTest::newRow("no parameters") << "nvsp_Nothing;1" << 0 << false << "{call nvsp_Nothing()}";
  }
  void callText() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(bool, returnValue);
    QFETCH(QString, text);
    QCOMPARE(procedureCallText(name, count, returnValue), text);
  }

  // The number service as the master configuration declares it (a text of
  // 255 out, NULL before the call): the number, a reason, a number as long
  // as the declared size.
  void nextNumber_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("booking number") << "nvsp_GetNextNumber;1" << "KRN" << "KRN26-000042";
    QTest::newRow("incident number") << "nvsp_GetNextNumber;1" << "JIN" << "JIN26-000007";
    QTest::newRow("reason") << "nvsp_GetNextNumber;1" << "XXX"
                            << "No number of type XXX for agency HCSO (server SRV1).";
    QTest::newRow("as long as declared") << "long_number" << "" << QString(254, u'N') + u'Z';
  }
  void nextNumber() {
    QFETCH(QString, procedure);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    StoredProc sp;
    sp.setConnection(conn_.get());
    sp.setStoredProcName(procedure);
    if (procedure.startsWith(QLatin1String("nvsp_"))) {
      sp.param(QStringLiteral("@NumberType")).value = kind;
      sp.param(QStringLiteral("@Agency")).value = QStringLiteral("HCSO");
      sp.param(QStringLiteral("@ServerKey")).value = QStringLiteral("SRV1");
    }
    sp.outputParam(QStringLiteral("@NextNumber"), QMetaType::QString, 255).value = QVariant();
    conn_->callProcedure(sp.storedProcName(), sp.params(), nullptr);
    QCOMPARE(sp.param(QStringLiteral("@NextNumber")).value.toString(), expected);
  }

  // An output longer than its declared size is refused, naming the
  // parameter, never handed on cut.
  void outputLongerThanDeclared() {
    StoredProc sp;
    sp.setConnection(conn_.get());
    sp.setStoredProcName(QStringLiteral("too_long_number"));
    sp.outputParam(QStringLiteral("@NextNumber"), QMetaType::QString, 255).value = QVariant();
    try {
      conn_->callProcedure(sp.storedProcName(), sp.params(), nullptr);
      QFAIL(qPrintable(QStringLiteral("no error; the output read %1 characters")
                           .arg(sp.param(QStringLiteral("@NextNumber")).value.toString().size())));
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("@NextNumber")), qPrintable(e.message()));
      QVERIFY2(e.message().contains(QStringLiteral("at most 255")), qPrintable(e.message()));
    }
  }

  // Sign-in: the Boolean, the message of 300 and the session key of 22 as
  // the access module declares them; a NULL output comes back null.
  void signIn_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sessionKey");
    QTest::newRow("accepted") << "DEMO_FA" << "right" << false << QString() << "0AB{|cDEMO_FAxxxxxxxxx";
    QTest::newRow("password expired") << "OLDPW" << "right" << true << QString() << "0AB{|cOLDPWxxxxxxxxxxx";
    QTest::newRow("refused") << "DEMO_FA" << "wrong" << false
                             << QStringLiteral("Invalid user name or password. ").repeated(9) + QStringLiteral("Try again.")
                             << QString();
  }
  void signIn() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, expired);
    QFETCH(QString, message);
    QFETCH(QString, sessionKey);
    StoredProc sp;
    sp.setConnection(conn_.get());
    sp.setStoredProcName(QStringLiteral("nvsp_Login"));
    sp.param(QStringLiteral("@UserName")).value = user;
    sp.param(QStringLiteral("@Password")).value = password;
    sp.outputParam(QStringLiteral("@PasswordExpired"), QMetaType::Bool).value = false;
    sp.outputParam(QStringLiteral("@ErrorMessage"), QMetaType::QString, 300).value = QString();
    sp.param(QStringLiteral("@PrimaryLogin")).value = true;
    sp.param(QStringLiteral("@ModuleName")).value = QStringLiteral("Halvern");
    sp.param(QStringLiteral("@ModuleVersion")).value = QStringLiteral("1.0");
    sp.outputParam(QStringLiteral("@LoginSessionKey"), QMetaType::QString, 22).value = QString();
    conn_->callProcedure(sp.storedProcName(), sp.params(), nullptr);
    QCOMPARE(sp.param(QStringLiteral("@PasswordExpired")).value.toBool(), expired);
    const QVariant m = sp.param(QStringLiteral("@ErrorMessage")).value;
    QCOMPARE(m.isNull(), message.isNull());
    QCOMPARE(m.toString(), message);
    QCOMPARE(m.typeId(), int(QMetaType::QString));
    const QVariant k = sp.param(QStringLiteral("@LoginSessionKey")).value;
    QCOMPARE(k.isNull(), sessionKey.isNull());
    QCOMPARE(k.toString(), sessionKey);
  }

  // Outputs of every type the program's procedures use, declared without
  // a value before the call (an invalid value as well); NULL outputs come
  // back as null values of their declared type.
  void everyType_data() {
    QTest::addColumn<bool>("makeNull");
    QTest::newRow("values") << false;
    QTest::newRow("NULL") << true;
  }
  void everyType() {
    QFETCH(bool, makeNull);
    QVector<Param> params;
    params << Param{QStringLiteral("@MakeNull"), makeNull};
    const QList<QPair<QMetaType::Type, int>> declared = {{QMetaType::QString, 40}, {QMetaType::Bool, 0},
                                                         {QMetaType::Int, 0},      {QMetaType::LongLong, 0},
                                                         {QMetaType::Double, 0},   {QMetaType::QDateTime, 0},
                                                         {QMetaType::QByteArray, 16}};
    for (const auto &[type, size] : declared) {
      Param p{QStringLiteral("@out"), QVariant(), true};
      p.type = type;
      p.size = size;
      params << p;
    }
    conn_->callProcedure(QStringLiteral("every_type;1"), params, nullptr);
    const QVariantList expected = {QStringLiteral("Ünïcode ’quoted’ – text"),
                                   true,
                                   -2147483647,
                                   qlonglong(9007199254740993LL),
                                   1234.5,
                                   QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250)),
                                   QByteArray("\x00\xff\x10", 3)};
    for (int i = 0; i < declared.size(); ++i) {
      const QVariant v = params[i + 1].value;
      QCOMPARE(v.typeId(), int(declared[i].first));
      QCOMPARE(v.isNull(), makeNull);
      if (!makeNull) QCOMPARE(v, expected[i]);
    }
  }

  // The return value of a procedure that has no outputs.
  void returnValue() {
    QVector<Param> params{Param{QStringLiteral("@LoginSessionKey"), QStringLiteral("0123456789012345678901")}};
    QVariant returned;
    conn_->callProcedure(QStringLiteral("nvsp_Logout"), params, &returned);
    QCOMPARE(returned, QVariant(22));
  }

  // A procedure that writes (a count) and then returns rows: the rows come
  // back, and the connection goes on with the next statement.
  void rowsAfterACount() {
    QVector<Param> params{Param{QStringLiteral("@n"), 3}};
    const ResultSet rs = conn_->callProcedure(QStringLiteral("rows_after_a_count;1"), params, nullptr);
    QCOMPARE(rs.columns.size(), 2);
    QCOMPARE(rs.columns[0].name, QStringLiteral("line"));
    QCOMPARE(rs.rows.size(), size_t(3));
    QCOMPARE(rs.rows[2].value(0).toString(), QStringLiteral("line 3"));
    QCOMPARE(rs.rows[2].value(1).toInt(), 3);
    QCOMPARE(conn_->select(QStringLiteral("SELECT COUNT(*) FROM log")).rows.front().value(0).toInt(), 3);
  }

  // A failing procedure: the driver's message, nothing half-read.
  void failure() {
    QVector<Param> params{Param{QStringLiteral("@x"), 1}};
    try {
      conn_->callProcedure(QStringLiteral("no_such_procedure;1"), params, nullptr);
      QFAIL("no error");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(QStringLiteral("no_such_procedure")), qPrintable(e.message()));
    }
    QCOMPARE(conn_->select(QStringLiteral("SELECT COUNT(*) FROM numbers")).rows.front().value(0).toInt(), 2);
  }

  // A table's key columns come from the catalogue views, in key order.
  void primaryKeyFromTheCatalogue_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("key");
    QTest::newRow("two columns") << "visits" << QStringList{"person", "booking"};
    QTest::newRow("no key") << "notes" << QStringList();
  }
  void primaryKeyFromTheCatalogue() {
    QFETCH(QString, table);
    QFETCH(QStringList, key);
    QCOMPARE(conn_->primaryKey(table), key);
  }

  // A transaction's writes are kept when it commits.
  void transactionCommitted() {
    conn_->startTransaction();
    QVERIFY(conn_->inTransaction());
    conn_->execute(QStringLiteral("INSERT INTO notes (line) VALUES (:Line)"), {{QStringLiteral("Line"), QStringLiteral("kept")}});
    conn_->commit();
    QVERIFY(!conn_->inTransaction());
    QCOMPARE(conn_->select(QStringLiteral("SELECT COUNT(*) FROM notes WHERE line = 'kept'")).rows.front().value(0).toInt(), 1);
  }
};

QTEST_GUILESS_MAIN(TestOdbcProcedures)
#include "test_odbcprocedures.moc"
