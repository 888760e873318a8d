#include "platform/db/connection.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>

#include "platform/db/dataset.h"
#include "platform/db/commitanswerlost.h"
#include "platform/db/dberror.h"
#include "platform/db/odbcbackend.h"
#include "platform/db/sessioncheck.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/statementcount.h"
#include "platform/db/writehold.h"

namespace hv::db {

namespace {
QStringList items(const QString &connStr) { return connStr.split(u';'); }

// The session check (sessioncheck.h).
std::function<void(const SessionConflict &)> &conflictHandler() {
  static std::function<void(const SessionConflict &)> h;
  return h;
}
struct SessionState {
  int ownDepth = 0;     // the connection's own transaction depth
  QStringList written;  // databases its own transaction wrote
  int autonomous = 0;   // open AutonomousWrites scopes
};
// Per connection; main thread only, as every database call of the program.
QHash<const Connection *, SessionState> &sessions() {
  static QHash<const Connection *, SessionState> s;
  return s;
}

// The databases a statement names besides its connection's own:
// "[DB].[dbo].[T]", "DB.dbo.T", "DB..T".
QStringList namedDatabases(const QString &sql) {
  static const QRegularExpression re(
      QStringLiteral(R"((?:\[([A-Za-z_][A-Za-z0-9_]*)\]|\b([A-Za-z_][A-Za-z0-9_]*))\s*\.\s*(?:\[?dbo\]?)?\s*\.)"));
  QStringList out;
  for (auto it = re.globalMatch(sql); it.hasNext();) {
    const auto m = it.next();
    const QString name = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
    if (!out.contains(name)) out << name;
  }
  return out;
}

bool writesData(const QString &sql) {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE|CREATE|DROP|ALTER|TRUNCATE)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// An UPDATE or DELETE: a statement that changes rows already stored.
bool changesRows(const QString &sql) {
  static const QRegularExpression re(QStringLiteral(R"(^\s*(UPDATE|DELETE)\b)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}

// Runs what beforeRowsChange answered when the statement is done.
struct AfterRowsChange {
  std::function<void()> after;
  ~AfterRowsChange() {
    if (!after) return;
    try {
      after();
    } catch (...) {
    }
  }
};

// Reports a statement of `sender` to a database another connection's open
// transaction wrote; records what a write of the sender's own transaction
// touched.
void checkSession(Connection *sender, Backend &backend, const QString &sql, bool write) {
  if (!conflictHandler()) return;
  if (sql.contains(QLatin1String("##LOCK-"))) return;  // record locks, which commit on their own
  QStringList databases = namedDatabases(sql);
  const QString own = backend.databaseName().toUpper();
  if (!databases.contains(own)) databases.prepend(own);
  databases.removeAll(QStringLiteral("TEMPDB"));  // record locks
  auto &all = sessions();
  const SessionState mine = all.value(sender);
  if (mine.autonomous == 0) {
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
      if (it.key() == sender || it.value().ownDepth == 0) continue;
      for (const QString &db : std::as_const(databases))
        if (it.value().written.contains(db)) {
          conflictHandler()(SessionConflict{sql, db, connectionDisplayName(sender), connectionDisplayName(it.key())});
          break;
        }
    }
  }
  if (write && mine.ownDepth > 0) {
    SessionState &state = all[sender];
    for (const QString &db : std::as_const(databases))
      if (!state.written.contains(db)) state.written << db;
  }
}

// Refuses a statement of `c` that writes what a WriteHold covers
// (writehold.h), before it is sent,
// and shows what it writes to the WriteChecks.
void refuseHeld(Connection *c, const QString &sql) {
  refuseOrCheckWrites(*c, [&] { return writeTargets(sql); });
}

void endOwnTransaction(const Connection *c) {
  auto &all = sessions();
  auto it = all.find(c);
  if (it == all.end()) return;
  if (it->ownDepth > 0) --it->ownDepth;
  if (it->ownDepth == 0) {
    it->written.clear();
    if (it->autonomous == 0) all.erase(it);
  }
}
}  // namespace

void setSessionConflictHandler(std::function<void(const SessionConflict &)> handler) {
  conflictHandler() = std::move(handler);
}

std::function<void(const SessionConflict &)> sessionConflictHandler() { return conflictHandler(); }

namespace {
std::atomic<quint64> sentCount{0};
void countSent() { sentCount.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

quint64 statementsSent() { return sentCount.load(std::memory_order_relaxed); }

QString transactionHolder() {
  for (auto it = sessions().cbegin(); it != sessions().cend(); ++it)
    if (it.value().ownDepth > 0 && it.key()->inTransaction()) return connectionDisplayName(it.key());
  return QString();
}

QString connectionDisplayName(const Connection *c) {
  if (!c) return QStringLiteral("(none)");
  QString name = c->objectName().isEmpty() ? QStringLiteral("(unnamed connection)") : c->objectName();
  if (c->parent() && !c->parent()->objectName().isEmpty()) name = c->parent()->objectName() + u'.' + name;
  return name;
}

QString connectionStringValue(const QString &connStr, const QString &name) {
  for (const QString &item : items(connStr)) {
    const int eq = item.indexOf(u'=');
    if (eq < 0) continue;
    if (item.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return item.mid(eq + 1).trimmed();
  }
  return {};
}

bool isSqliteConnectionString(const QString &connStr) {
  return connectionStringValue(connStr, QStringLiteral("Provider")).compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

QString odbcConnectionString(const QString &connStr) {
  if (!connectionStringValue(connStr, QStringLiteral("Driver")).isEmpty() ||
      !connectionStringValue(connStr, QStringLiteral("DSN")).isEmpty())
    return connStr;
  // The suite's OLE DB form: Provider=SQLOLEDB.1;Data Source=S;Initial Catalog=JAIL;User ID=u;Password=p
  // or Integrated Security=SSPI.
  QStringList out{QStringLiteral("DRIVER={FreeTDS}")};
  auto take = [&](const char *from, const char *to) {
    const QString v = connectionStringValue(connStr, QLatin1String(from));
    if (!v.isEmpty()) out << QLatin1String(to) + u'=' + v;
  };
  QString server = connectionStringValue(connStr, QStringLiteral("Data Source"));
  if (server.isEmpty()) server = connectionStringValue(connStr, QStringLiteral("Server"));
  if (!server.isEmpty()) {
    // "host,port" and "host\instance" are FreeTDS's own forms too.
    out << QStringLiteral("SERVER=") + server;
  }
  take("Initial Catalog", "DATABASE");
  take("Database", "DATABASE");
  take("User ID", "UID");
  take("Password", "PWD");
  take("Application Name", "APP");
  take("Connect Timeout", "Timeout");
  out << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
  return out.join(u';');
}

Connection::Connection(QObject *owner) : QObject(owner) {}

Connection::~Connection() {
  try {
    close();
  } catch (...) {
  }
}

void Connection::setConnectionString(const QString &s) {
  if (s == connStr_) return;
  connStr_ = s;
}

void Connection::open() {
  if (backend_) return;
  doConnect();
  lastAnswer_.start();
  emit afterConnect();
}

void Connection::doConnect() {
  if (connStr_.trimmed().isEmpty())
    throw DbError(objectName().isEmpty() ? QStringLiteral("Connection string is empty")
                                         : QStringLiteral("Connection string of \"%1\" is empty").arg(objectName()));
  if (isSqliteConnectionString(connStr_)) {
    const QString file = connectionStringValue(connStr_, QStringLiteral("Data Source"));
    backend_ = createSqliteBackend(file, writeWaitMs_, this);
  } else {
    // FreeTDS would give up before signing in, told as a lost connection.
    if (asksForWindowsAuthentication(connStr_)) {
      QString database = connectionStringValue(connStr_, QStringLiteral("Initial Catalog"));
      if (database.isEmpty()) database = connectionStringValue(connStr_, QStringLiteral("Database"));
      throw DbError(windowsAuthenticationMessage(database));
    }
    backend_ = createOdbcBackend(odbcConnectionString(connStr_), lockTimeout_);
  }
}

void Connection::close() {
  sessions().remove(this);
  transactionLost_ = false;
  if (!backend_) return;
  emit beforeDisconnect();
  ++sessionNumber_;
  // Closing one of several connections that share a transaction leaves it
  // to the one that began it.
  try {
    if (backend_->ownsTransaction()) backend_->rollback();
  } catch (const DbConnectionLostError &) {
    // The server ended the session and its transaction already.
  }
  backend_.reset();
}

// The server ended the session (stopped, restarted, the network lost): it
// is let go without a word to the server. Its record locks went with it
// (nothing is dropped on the new session, where a table of that name may
// be another holder's); an open transaction is over.
void Connection::sessionLost(const DbConnectionLostError &e) {
  if (!backend_) return;
  const bool inTransaction = backend_->inTransaction();
  sessions().remove(this);
  backend_.reset();
  ++sessionNumber_;
  if (inTransaction) {
    transactionLost_ = true;
    lostText_ = e.message();
  }
}

template <class F>
auto Connection::onSession(bool retry, F &&f) -> decltype(f(std::declval<Backend &>())) {
  if (transactionLost_) throw DbConnectionLostError(lostText_);
  const bool idle = backend_ && !backend_->inTransaction();
  // Whatever the session answers (rows or an error) shows it is there.
  struct Answered {
    QElapsedTimer &since;
    ~Answered() { since.start(); }
  };
  try {
    Answered answered{lastAnswer_};
    return f(session());
  } catch (const DbConnectionLostError &e) {
    sessionLost(e);
    if (!retry || !idle) throw;
  }
  try {
    Answered answered{lastAnswer_};
    return f(session());
  } catch (const DbConnectionLostError &e) {
    sessionLost(e);
    throw;
  }
}

// A server that restarted (or a network that dropped) while the program
// sat idle ended its session unseen; a write sent on it fails, and is not
// sent again (the server may have run it). So a session that has not
// answered for a while is asked first, with a statement that may be sent
// twice: a session found gone is let go (its record locks with it) and
// the write goes to a new one.
void Connection::checkIdleSession() {
  if (!backend_ || backend_->inTransaction() || backend_->dialect() != Dialect::SqlServer) return;
  if (lastAnswer_.isValid() && lastAnswer_.elapsed() < idleCheckAfterMs_) return;
  onSession(true, [&](Backend &backend) {
    countSent();
    backend.select(QStringLiteral("SELECT 1"), {});
  });
}

Backend &Connection::session() {
  open();
  backend_->setSessionLockTimeout(lockTimeoutInForce());
  return *backend_;
}

Dialect Connection::dialect() {
  if (!backend_) {
    if (isSqliteConnectionString(connStr_)) return Dialect::Sqlite;
    if (!connStr_.isEmpty()) return Dialect::SqlServer;
    open();
  }
  return backend_->dialect();
}

QString Connection::databaseName() {
  open();
  return backend_->databaseName();
}

ResultSet Connection::select(const QString &sql, const ParamValues &params) {
  refuseHeld(this, sql);
  // A text that also writes is not sent twice: the server may have run it.
  if (writesData(sql)) checkIdleSession();
  AfterRowsChange done;
  if (changesRows(sql)) done.after = beforeRowsChange(sql, params);
  return onSession(!writesData(sql), [&](Backend &backend) {
    countSent();
    checkSession(this, backend, sql, writesData(sql));
    // A SQL Server backend takes the text as it stands (the embedded
    // suite's translator records its own).
    if (backend.dialect() == Dialect::SqlServer) captureTSql(sql, Dialect::SqlServer);
    return backend.select(sql, params);
  });
}

int Connection::execute(const QString &sql, const ParamValues &params) {
  refuseHeld(this, sql);
  checkIdleSession();
  AfterRowsChange done;
  if (changesRows(sql)) done.after = beforeRowsChange(sql, params);
  return onSession(false, [&](Backend &backend) {
    countSent();
    checkSession(this, backend, sql, writesData(sql));
    if (backend.dialect() == Dialect::SqlServer) captureTSql(sql, Dialect::SqlServer);
    return backend.execute(sql, params);
  });
}

void Connection::executeOneRow(const QString &sql, const ParamValues &params) {
  const int n = execute(sql, params);
  if (n == 0)
    throw RowGoneError(rowGoneMessage());
  if (n > 1)
    throw RowNotChangedError(
        QStringLiteral("The change was meant for one record but reached %1. It was not saved.").arg(n));
}

void Connection::startTransaction() {
  checkIdleSession();
  onSession(true, [&](Backend &backend) {
    countSent();
    backend.startTransaction();
  });
  if (conflictHandler()) ++sessions()[this].ownDepth;
}
void Connection::commit() {
  if (transactionLost_) throw DbConnectionLostError(lostText_);
  if (!backend_) throw DbError(QStringLiteral("Connection is not open"));
  const bool wasInTransaction = backend_->inTransaction();
  QString database;
  try {
    database = backend_->databaseName();
  } catch (const DbError &) {
  }
  try {
    backend_->commit();
  } catch (const DbConnectionLostError &e) {
    sessionLost(e);
    // The COMMIT may have reached the server before the connection went:
    // the change may be stored. Not told as "nothing was saved".
    if (wasInTransaction && !backend_) {
      endOwnTransaction(this);
      throw DbCommitAnswerLostError(commitAnswerLostMessage(database, e.message()), e.nativeCode(), e.nativeCodeText());
    }
    throw;
  } catch (...) {
    // A commit that failed and ended the transaction (SQL Server) ends it
    // for the session check too.
    if (!backend_->inTransaction()) {
      endOwnTransaction(this);
      emit afterRollback();
    }
    throw;
  }
  endOwnTransaction(this);
  if (!backend_->inTransaction()) emit afterCommit();
}
void Connection::rollback() {
  if (transactionLost_) {
    // Ended with its session on the server.
    transactionLost_ = false;
    endOwnTransaction(this);
    return;
  }
  if (!backend_) return;
  // The transaction is over for the session check whatever the rollback
  // answers.
  try {
    backend_->rollback();
  } catch (const DbConnectionLostError &e) {
    // The server ended the session, and the transaction with it.
    sessionLost(e);
    transactionLost_ = false;
    endOwnTransaction(this);
    return;
  } catch (...) {
    endOwnTransaction(this);
    throw;
  }
  endOwnTransaction(this);
  if (backend_ && !backend_->inTransaction()) emit afterRollback();
}
bool Connection::hasBlobStreams() {
  if (!backend_) open();
  return backend_->hasBlobStreams();
}

std::unique_ptr<BlobStream> Connection::openBlob(const BlobLocation &where, bool writable, qint64 resizeTo) {
  if (!backend_) open();
  if (writable)
    refuseOrCheckWrites(*this, [&] { return writeTargets(QStringLiteral("UPDATE ") + where.table + QStringLiteral(" SET")); });
  countSent();
  checkSession(this, *backend_,
               QStringLiteral("%1 %2 (stored value %3)")
                   .arg(writable ? QStringLiteral("UPDATE") : QStringLiteral("SELECT"), where.table, where.column),
               writable);
  auto blob = backend_->openBlob(where, writable, resizeTo);
  if (!blob) throw DbError(QStringLiteral("This database cannot read or write stored values in pieces."));
  return blob;
}

bool Connection::inTransaction() const { return transactionLost_ || (backend_ && backend_->inTransaction()); }
bool Connection::ownsTransaction() const { return transactionLost_ || (backend_ && backend_->ownsTransaction()); }

QStringList Connection::primaryKey(const QString &table) {
  return onSession(true, [&](Backend &backend) { return backend.primaryKey(table); });
}

void Connection::useDatabase(const QString &name) {
  open();
  backend_->useDatabase(name);
}

ResultSet Connection::callProcedure(const QString &name, QVector<Param> &params, QVariant *returnValue) {
  refuseOrCheckWrites(*this, [&] { return writeTargets(QStringLiteral("EXEC ") + name); });
  checkIdleSession();
  return onSession(false, [&](Backend &backend) {
    countSent();
    checkSession(this, backend, QStringLiteral("EXEC ") + name, false);
    return backend.callProcedure(name, params, returnValue);
  });
}

AutonomousWrites::AutonomousWrites(Connection *connection) {
  if (!connection) return;
  connection->open();
  connection_ = connection;
  backend_ = connection->backend_.get();
  backend_->beginAutonomous();
  if (conflictHandler()) ++sessions()[connection].autonomous;
}

AutonomousWrites::~AutonomousWrites() {
  if (connection_) {
    auto it = sessions().find(connection_.data());
    if (it != sessions().end() && it->autonomous > 0 && --it->autonomous == 0 && it->ownDepth == 0) sessions().erase(it);
  }
  // Nothing to end when the connection closed meanwhile.
  if (backend_ && connection_ && connection_->backend_.get() == backend_) backend_->endAutonomous();
}

DataSet *Connection::createDataSet(QObject *owner) {
  auto *ds = new DataSet(owner);
  ds->setConnection(this);
  return ds;
}

// Stored procedures of the embedded suite.
namespace {
QMutex procMutex;
QHash<QString, ProcedureFn> &procedures() {
  static QHash<QString, ProcedureFn> p;
  return p;
}
}  // namespace

void registerProcedure(const QString &name, ProcedureFn fn) {
  QMutexLocker l(&procMutex);
  procedures().insert(name.toLower(), std::move(fn));
}

ProcedureFn findProcedure(const QString &name) {
  QMutexLocker l(&procMutex);
  return procedures().value(name.toLower());
}

QVariant ProcedureCall::param(const QString &n) const {
  if (params)
    for (const Param &p : *params)
      if (p.name.compare(n, Qt::CaseInsensitive) == 0) return p.value;
  return {};
}

void ProcedureCall::setParam(const QString &n, const QVariant &value) {
  if (!params) return;
  for (Param &p : *params)
    if (p.name.compare(n, Qt::CaseInsensitive) == 0) {
      p.value = value;
      return;
    }
  params->push_back(Param{n, value, true});
}

}  // namespace hv::db
