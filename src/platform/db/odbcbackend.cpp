#include "platform/db/odbcbackend.h"

#include <sql.h>
#include <sqlext.h>

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/db/dberror.h"
#include "platform/db/odbcprocedure.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"

namespace hv::db {

namespace {

QAtomicInt counter;

[[noreturn]] void fail(const QSqlError &e) {
  QString msg = e.databaseText();
  if (msg.isEmpty()) msg = e.text();
  // The driver joins the numbers of several messages with ";": the first
  // one that reads as a number is the code, the text keeps them all.
  const QString codes = e.nativeErrorCode();
  int code = 0;
  for (const QString &part : codes.split(u';', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    if (ok) {
      code = n;
      break;
    }
  }
  // A lock that could not be had within the connection's lock time-out.
  if (code == 1222) throw DbBusyError(msg, code, codes);
  throw DbError(msg, code, codes);
}

// ":name" parameters become ODBC's "?" markers, in order of appearance.
QString toPositional(const QString &sql, const ParamValues &params, QVariantList &ordered) {
  QString out;
  int positional = 0;
  for (const Token &t : tokenize(sql)) {
    if (t.kind == TokenKind::Param) {
      bool found = false;
      for (const auto &p : params)
        if (p.first.compare(t.name(), Qt::CaseInsensitive) == 0) { ordered << p.second; found = true; break; }
      if (!found) throw DbError(QStringLiteral("Parameter '%1' not found").arg(t.name()));
      out += u'?';
    } else if (t.kind == TokenKind::QuestionMark) {
      ordered << (positional < params.size() ? params[positional].second : QVariant());
      ++positional;
      out += u'?';
    } else {
      out += t.text;
    }
  }
  return out;
}

QString declTypeOf(const QSqlField &f) {
  switch (f.metaType().id()) {
    case QMetaType::Bool: return QStringLiteral("bit");
    case QMetaType::Int:
    case QMetaType::Short: return QStringLiteral("int");
    case QMetaType::LongLong: return QStringLiteral("bigint");
    case QMetaType::Double: return QStringLiteral("float");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return QStringLiteral("datetime");
    // A length up to 8,000 is a declared size (the column's metadata);
    // "(max)", text and image report more.
    case QMetaType::QByteArray:
      return f.length() > 0 && f.length() <= 8000 ? QStringLiteral("varbinary(%1)").arg(f.length()) : QStringLiteral("image");
    default: return f.length() > 0 && f.length() <= 8000 ? QStringLiteral("varchar(%1)").arg(f.length()) : QStringLiteral("text");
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
      fail(e);
    }
    if (lockTimeoutMs >= 0) execute(QStringLiteral("SET LOCK_TIMEOUT %1").arg(lockTimeoutMs), {});
    const ResultSet rs = select(QStringLiteral("SELECT DB_NAME()"), {});
    if (!rs.rows.empty()) dbName_ = rs.rows.front().value(0).toString();
  }
  ~OdbcBackend() override {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  Dialect dialect() const override { return Dialect::SqlServer; }
  QString databaseName() const override { return dbName_; }

  QSqlQuery run(const QString &sql, const ParamValues &params) {
    // The backend's own statements (the lock time-out, the transaction,
    // the key look-up) are recorded for the T-SQL check as well.
    captureTSql(sql);
    QVariantList values;
    const QString text = toPositional(sql, params, values);
    QSqlQuery q(QSqlDatabase::database(name_, false));
    q.setForwardOnly(true);
    if (!q.prepare(text)) fail(q.lastError());
    for (const QVariant &v : values) q.addBindValue(storedParameterValue(v));
    if (!q.exec()) fail(q.lastError());
    return q;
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
        for (int c = 0; c < rec.count(); ++c) row[c] = q.isNull(c) ? QVariant() : q.value(c);
        rs.rows.push_back(std::move(row));
      }
    } while (q.nextResult());
    return rs;
  }
  int execute(const QString &sql, const ParamValues &params) override { return run(sql, params).numRowsAffected(); }

  void startTransaction() override {
    execute(QStringLiteral("BEGIN TRANSACTION"), {});
    ++depth_;
  }
  void commit() override {
    execute(QStringLiteral("COMMIT TRANSACTION"), {});
    if (depth_ > 0) --depth_;
  }
  void rollback() override {
    if (depth_ == 0) return;
    execute(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"), {});
    depth_ = 0;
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
    return callOdbcProcedure(connectionHandle(), procedureCallText(name, params.size(), returnValue != nullptr), params,
                             returnValue);
  }

 private:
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
};

}  // namespace

std::unique_ptr<Backend> createOdbcBackend(const QString &odbcConnStr, int lockTimeoutMs) {
  return std::make_unique<OdbcBackend>(odbcConnStr, lockTimeoutMs);
}

}  // namespace hv::db
