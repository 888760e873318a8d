#include "platform/db/odbcbackend.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include "platform/db/dberror.h"
#include "platform/db/odbcprocedure.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"

namespace hv::db {

namespace {

QAtomicInt counter;

// The diagnostics a handle holds after a failed call: their SQLSTATEs and
// native numbers, each joined by ";" (Qt's error keeps the texts and the
// last number only).
struct Diagnostics {
  QString states;
  QString codes;
};
Diagnostics diagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle) {
  QStringList states, codes;
  for (SQLSMALLINT i = 1; handle && i <= 20; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecA(handleType, handle, i, state, &native, message, SQLSMALLINT(sizeof message), &length)))
      break;
    states << QString::fromLatin1(reinterpret_cast<const char *>(state), 5);
    codes << QString::number(native);
  }
  return Diagnostics{states.join(u';'), codes.join(u';')};
}

// `diagnostics`: the failure's (diagnosticsOf, with "08S01" added for a
// connection the driver calls dead); `database`: the session's database,
// named when the connection was lost.
[[noreturn]] void fail(const QSqlError &e, const Diagnostics &diagnostics = {}, const QString &database = QString()) {
  QString msg = e.databaseText();
  if (msg.isEmpty()) msg = e.text();
  // A refused sign-in comes with the driver's "unable to connect" too: it
  // is told as what it is, not as a lost network.
  if (isSignInRefusedError(e.nativeErrorCode() + u';' + diagnostics.codes, msg))
    throw DbError(signInRefusedMessage(database, msg), 18456, e.nativeErrorCode());
  if (isConnectionLostError(diagnostics.states, msg)) throw DbConnectionLostError(connectionLostMessage(database, msg));
  // The driver joins the numbers of several messages with ";": the first
  // one that reads as a number is the code, the text keeps them all.
  QString codes = e.nativeErrorCode();
  int code = 0;
  for (const QString &source : {codes, diagnostics.codes}) {
    for (const QString &part : source.split(u';', Qt::SkipEmptyParts)) {
      bool ok = false;
      const int n = part.trimmed().toInt(&ok);
      if (ok && n != 0) {
        code = n;
        break;
      }
    }
    if (code != 0) {
      codes = source;
      break;
    }
  }
  // A lock that could not be had within the connection's lock time-out.
  if (code == 1222) throw DbBusyError(lockTimeOutMessage(database, msg), code, codes);
  throw DbError(msg, code, codes);
}

// ":name" parameters become ODBC's "?" markers, in order of appearance.
// A null value goes as the keyword NULL in place of its marker: Qt's
// driver binds a null without a type as varbinary, which SQL Server
// refuses to convert to date, time, datetime2, text, ntext or float even
// for a NULL ("Operand type clash"), and no one type converts to every
// column (a text does not go into a binary column). The keyword is the
// program's own constant, never a value pasted into the text.
// Text goes to the server in its code page, Windows-1252, the one the
// suite's other programs write its varchar columns in: a character it has
// no place for is refused by the driver with a text of its own (or a
// wrong one: "Invalid cursor state"). Such a value is refused before it
// is sent, naming the characters.
bool inCodePage1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  static const char16_t kHigh[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                   0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                   0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  return std::find(std::begin(kHigh), std::end(kHigh), c) != std::end(kHigh);
}

void refuseCharactersOutsideCodePage(const QVariant &value, const QString &database) {
  if (value.metaType().id() != QMetaType::QString) return;
  const QString text = value.toString();
  QString outside;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (inCodePage1252(c.unicode())) continue;
    // A character beyond the first 65536 is two units: named whole.
    const QString one = c.isHighSurrogate() && i + 1 < text.size() ? text.mid(i++, 2) : QString(c);
    if (!outside.contains(one)) outside += one;
  }
  if (outside.isEmpty()) return;
  const QString shown = text.size() > 40 ? text.left(40) + QChar(0x2026) : text;
  throw DbError(QStringLiteral("The text \"%1\" holds characters the database %2cannot store: %3. Nothing was sent to the "
                               "database: change them, then try again.")
                    .arg(shown, database.isEmpty() ? QString() : database + u' ', outside));
}

QString toPositional(const QString &sql, const ParamValues &params, QVariantList &ordered) {
  QString out;
  int positional = 0;
  const auto marker = [&](const QVariant &v) {
    if (v.isNull()) {
      out += QLatin1String("NULL");
      return;
    }
    ordered << v;
    out += u'?';
  };
  for (const Token &t : tokenize(sql)) {
    if (t.kind == TokenKind::Param) {
      bool found = false;
      for (const auto &p : params)
        if (p.first.compare(t.name(), Qt::CaseInsensitive) == 0) { marker(p.second); found = true; break; }
      if (!found) throw DbError(QStringLiteral("Parameter '%1' not found").arg(t.name()));
    } else if (t.kind == TokenKind::QuestionMark) {
      marker(positional < params.size() ? params[positional].second : QVariant());
      ++positional;
    } else {
      out += t.text;
    }
  }
  return out;
}

// The column's declared type from the SQL type the driver reports
// (QSqlField::typeID() carries the ODBC type code), not from the type Qt
// reads the value with: FreeTDS describes bit and tinyint as unsigned,
// which Qt reads as uint.
QString declTypeOf(const QSqlField &f) {
  const int length = f.length();
  const auto sized = [&](const char *name) {
    return length > 0 && length <= 8000 ? QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(length)
                                        : QStringLiteral("%1(max)").arg(QLatin1String(name));
  };
  switch (f.typeID()) {
    case SQL_BIT: return QStringLiteral("bit");
    case SQL_TINYINT: return QStringLiteral("tinyint");
    case SQL_SMALLINT: return QStringLiteral("smallint");
    case SQL_INTEGER: return QStringLiteral("int");
    case SQL_BIGINT: return QStringLiteral("bigint");
    // money and smallmoney arrive as decimal(19,4) and decimal(10,4).
    case SQL_DECIMAL: return QStringLiteral("decimal(%1,%2)").arg(length).arg(std::max(f.precision(), 0));
    case SQL_NUMERIC: return QStringLiteral("numeric(%1,%2)").arg(length).arg(std::max(f.precision(), 0));
    case SQL_REAL: return QStringLiteral("real");
    case SQL_FLOAT:
    case SQL_DOUBLE: return QStringLiteral("float");
    // datetime has 23 characters, smalldatetime 16.
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return length > 0 && length <= 16 ? QStringLiteral("smalldatetime") : QStringLiteral("datetime");
    case SQL_TYPE_DATE:
    case SQL_DATE: return QStringLiteral("date");
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case -154:  // SQL_SS_TIME2
      return QStringLiteral("time");
    case SQL_CHAR: return sized("char");
    case SQL_VARCHAR: return sized("varchar");
    case SQL_WCHAR: return sized("nchar");
    case SQL_WVARCHAR: return sized("nvarchar");
    // text and ntext; "(max)" texts report a length beyond 8,000 too.
    case SQL_LONGVARCHAR: return QStringLiteral("text");
    case SQL_WLONGVARCHAR: return QStringLiteral("ntext");
    case SQL_BINARY: return sized("binary");
    case SQL_VARBINARY: return sized("varbinary");
    case SQL_LONGVARBINARY: return QStringLiteral("image");
    case SQL_GUID: return QStringLiteral("uniqueidentifier");
    default: break;
  }
  switch (f.metaType().id()) {
    case QMetaType::Bool: return QStringLiteral("bit");
    case QMetaType::Int:
    case QMetaType::Short: return QStringLiteral("int");
    case QMetaType::LongLong: return QStringLiteral("bigint");
    case QMetaType::Double: return QStringLiteral("float");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return QStringLiteral("datetime");
    case QMetaType::QByteArray:
      return length > 0 && length <= 8000 ? QStringLiteral("varbinary(%1)").arg(length) : QStringLiteral("image");
    default: return length > 0 && length <= 8000 ? QStringLiteral("varchar(%1)").arg(length) : QStringLiteral("text");
  }
}

// A value as its column's type holds it: a bit as a Boolean, the small
// integers FreeTDS calls unsigned as int.
QVariant columnValue(const QSqlField &f, const QVariant &v) {
  if (v.isNull()) return QVariant();
  switch (f.typeID()) {
    case SQL_BIT: return QVariant(v.toInt() != 0);
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: return QVariant(v.toInt());
    default: return v;
  }
}

class OdbcBackend : public Backend {
 public:
  OdbcBackend(const QString &connStr, int lockTimeoutMs) {
    name_ = QStringLiteral("halvern-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    db.setDatabaseName(connStr);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    if (!db.open()) {
      const QSqlError e = db.lastError();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name_);
      fail(e, Diagnostics{}, connectionStringValue(connStr, QStringLiteral("DATABASE")));
    }
    setSessionLockTimeout(lockTimeoutMs);
    const ResultSet rs = select(QStringLiteral("SELECT DB_NAME()"), {});
    if (!rs.rows.empty()) dbName_ = rs.rows.front().value(0).toString();
  }
  ~OdbcBackend() override {
    // A transaction still open (a session that is gone) is let go first,
    // so that the driver disconnects.
    if (depth_ > 0) endServerTransaction();
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  Dialect dialect() const override { return Dialect::SqlServer; }
  // A language batch: SQL Server undoes a SET made inside an RPC. Sent
  // only when the time-out changes (a new session waits without end).
  void setSessionLockTimeout(int ms) override {
    ms = std::max(ms, -1);
    if (ms == lockTimeout_) return;
    execute(QStringLiteral("SET LOCK_TIMEOUT %1").arg(ms), {});
    lockTimeout_ = ms;
  }
  QString databaseName() const override { return dbName_; }

  QSqlQuery run(const QString &sql, const ParamValues &params) {
    // The backend's own statements (the lock time-out, the transaction,
    // the key look-up) are recorded for the T-SQL check as well.
    captureTSql(sql, Dialect::SqlServer);
    QVariantList values;
    const QString text = toPositional(sql, params, values);
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    // A text without parameters goes as it stands (SQLExecDirect, a
    // language batch): FreeTDS runs a prepared text as an RPC
    // (sp_prepexec), and SQL Server undoes a SET made in an RPC when it
    // returns.
    if (values.isEmpty()) {
      if (!q.exec(text)) failed(q);
      return q;
    }
    for (const QVariant &v : values) refuseCharactersOutsideCodePage(v, dbName_);
    if (!q.prepare(text)) failed(q);
    for (const QVariant &v : values) q.addBindValue(storedParameterValue(v));
    if (!q.exec()) failed(q);
    return q;
  }

  // A statement failed. SQL Server may have ended the open transaction
  // with it (XACT_ABORT, a deadlock, a severe error): then it is over here
  // too, so that the caller's commit cannot report as stored what the
  // server rolled back.
  [[noreturn]] void failed(QSqlQuery &q) {
    const QSqlError e = q.lastError();
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    const Diagnostics d = withConnectionState(
        h.isValid() && h.metaType().sizeOf() == int(sizeof(void *)) && h.constData()
            ? diagnosticsOf(SQL_HANDLE_STMT, *static_cast<const SQLHANDLE *>(h.constData()))
            : Diagnostics{});
    q.finish();
    // A session that is gone ends the transaction with it: nothing to ask.
    if (isConnectionLostError(d.states, e.databaseText().isEmpty() ? e.text() : e.databaseText())) fail(e, d, dbName_);
    if (depth_ > 0) {
      QSqlQuery count(QSqlDatabase::database(name_, false));
      count.setForwardOnly(true);
      if (count.exec(QStringLiteral("SELECT @@TRANCOUNT")) && count.next() && count.value(0).toInt() == 0) {
        count.finish();
        depth_ = 0;
        endServerTransaction();
      }
    }
    fail(e, d, dbName_);
  }

  // Several statements in one text run in order; the rows are those of the
  // last statement that returns rows (an UPDATE followed by
  // "SELECT @@ROWCOUNT" gives the count).
  ResultSet select(const QString &sql, const ParamValues &params) override {
    QSqlQuery q = run(sql, params);
    ResultSet rs;
    do {
      if (!q.isSelect()) continue;
      rs = ResultSet();
      const QSqlRecord rec = q.record();
      for (int c = 0; c < rec.count(); ++c)
        rs.columns.push_back(ResultColumn{rec.fieldName(c), declTypeOf(rec.field(c)), {}, {}});
      while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int c = 0; c < rec.count(); ++c) row[c] = q.isNull(c) ? QVariant() : columnValue(rec.field(c), q.value(c));
        rs.rows.push_back(std::move(row));
      }
    } while (q.nextResult());
    return rs;
  }
  int execute(const QString &sql, const ParamValues &params) override { return run(sql, params).numRowsAffected(); }

  // Transactions through the driver's own calls (autocommit off, then
  // SQLEndTran), which FreeTDS sends as the transaction manager's requests:
  // a BEGIN TRANSACTION text would travel inside an RPC, which SQL Server
  // ends with error 266 and the transaction left open. A nested start
  // counts; the outermost commit commits, any rollback rolls back all.
  void startTransaction() override {
    if (depth_ == 0) {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (!db.transaction()) {
        const QSqlError e = db.lastError();
        const Diagnostics d = withConnectionState(connectionDiagnostics());
        endServerTransaction();
        fail(e, d, dbName_);
      }
    }
    ++depth_;
  }
  void commit() override {
    if (depth_ == 0)
      throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), 3902);
    if (depth_ > 1) {
      --depth_;
      return;
    }
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    const bool committed = db.commit();
    depth_ = 0;
    if (!committed) {
      // Whatever the server kept of it, no transaction stays open.
      const QSqlError e = db.lastError();
      const Diagnostics d = withConnectionState(connectionDiagnostics());
      endServerTransaction();
      fail(e, d, dbName_);
    }
  }
  void rollback() override {
    if (depth_ == 0) return;
    depth_ = 0;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.rollback()) {
      const QSqlError e = db.lastError();
      const Diagnostics d = withConnectionState(connectionDiagnostics());
      endServerTransaction();
      fail(e, d, dbName_);
    }
  }
  bool inTransaction() const override { return depth_ > 0; }

  QStringList primaryKey(const QString &table) override {
    const ResultSet rs = select(QStringLiteral("SELECT c.name FROM sys.indexes i "
                                               "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
                                               "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
                                               "WHERE i.is_primary_key = 1 AND i.object_id = OBJECT_ID(:t) ORDER BY ic.key_ordinal"),
                                ParamValues{{QStringLiteral("t"), table}});
    QStringList keys;
    for (const auto &r : rs.rows) keys << r.value(0).toString();
    return keys;
  }

  // Through the ODBC API itself: SQL Server sends a procedure's return
  // value and output parameters after every result of the procedure (its
  // rows and row counts), when the last one has been read, and writes them
  // into the buffers bound for them then. Qt's driver copies its output
  // buffers straight after the execution and frees them when its exec()
  // returns, and sizes them by the value bound. Here every parameter has a
  // buffer of its declared type and size that lives until all results are
  // read; the outputs are taken from them afterwards.
  ResultSet callProcedure(const QString &name, QVector<Param> &params, QVariant *returnValue) override {
    try {
      return callOdbcProcedure(connectionHandle(), procedureCallText(name, params.size(), returnValue != nullptr), params,
                               returnValue);
    } catch (const DbConnectionLostError &e) {
      throw DbConnectionLostError(connectionLostMessage(dbName_, e.message()), e.nativeCode(), e.nativeCodeText());
    } catch (const DbBusyError &e) {
      throw DbBusyError(lockTimeOutMessage(dbName_, e.message()), e.nativeCode(), e.nativeCodeText());
    }
  }

 private:
  // Rolls back what the server may still hold and puts the connection back
  // to committing each statement, ignoring what fails (the caller reports
  // the first failure).
  void endServerTransaction() {
    try {
      const SQLHDBC h = connectionHandle();
      SQLEndTran(SQL_HANDLE_DBC, h, SQL_ROLLBACK);
      SQLSetConnectAttr(h, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    } catch (const DbError &) {
    }
  }

  // The diagnostics of the connection's last failed call (a transaction's
  // begin, commit or rollback).
  Diagnostics connectionDiagnostics() const {
    try {
      return diagnosticsOf(SQL_HANDLE_DBC, connectionHandle());
    } catch (const DbError &) {
      return {};
    }
  }
  // FreeTDS tells some failures of a session that is gone only as an
  // "Unknown error" (S1000); the driver knows the connection is dead.
  Diagnostics withConnectionState(Diagnostics d) const {
    try {
      SQLUINTEGER dead = SQL_CD_FALSE;
      if (SQL_SUCCEEDED(SQLGetConnectAttr(connectionHandle(), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr)) &&
          dead == SQL_CD_TRUE)
        d.states += QStringLiteral(";08S01");
    } catch (const DbError &) {
    }
    return d;
  }

  SQLHDBC connectionHandle() const {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt's ODBC driver hands out its SQLHDBC (a pointer) in the variant.
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(void *)) || !h.constData())
      throw DbError(QStringLiteral("The ODBC connection gives no handle for a procedure call."));
    return *static_cast<const SQLHANDLE *>(h.constData());
  }

  QString name_;
  QString dbName_;
  int depth_ = 0;
  int lockTimeout_ = -1;  // the session's, as last set
};

}  // namespace

std::unique_ptr<Backend> createOdbcBackend(const QString &odbcConnStr, int lockTimeoutMs) {
  return std::make_unique<OdbcBackend>(odbcConnStr, lockTimeoutMs);
}

}  // namespace hv::db
