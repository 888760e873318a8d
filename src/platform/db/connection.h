#pragma once
// A database connection of the suite. Two backends stand behind it:
//  - the embedded SQLite suite ("Provider=SQLite;Data Source=<file>"),
//    which translates the T-SQL the program speaks and runs the suite's
//    stored procedures as C++ routines;
//  - SQL Server over ODBC (FreeTDS), for every other connection string;
//    T-SQL passes unchanged.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

#include "platform/db/params.h"
#include "platform/db/sqldialect.h"

namespace hv::db {

class DataSet;
class DbConnectionLostError;

// The longest a write of the embedded suite waits for a database another
// program is writing, before it gives up with DbBusyError (ms).
constexpr int kDefaultWriteWaitMs = 5000;

struct ResultColumn {
  QString name;
  QString declType;  // declared type of the source column ("varchar(15)", "bit", ...), empty for expressions
  QString table;     // source table, empty for expressions
  QString origin;    // source column, empty for expressions
};

struct ResultSet {
  QVector<ResultColumn> columns;
  std::vector<QVector<QVariant>> rows;  // raw backend values
};

// One stored binary value read and written in place, piece by piece,
// without ever holding it whole (the embedded suite's incremental blob
// I/O). Which value: the column of the row whose key column equals the key.
struct BlobLocation {
  QString table;      // "T", "DB..T" or "DB.dbo.T"
  QString column;
  QString keyColumn;
  QVariant key;
};

class BlobStream {
 public:
  virtual ~BlobStream() = default;
  virtual qint64 size() const = 0;
  // Reads or writes `length` bytes at `offset`; DbError beyond the end.
  virtual void read(char *buffer, qint64 length, qint64 offset) = 0;
  virtual void write(const char *buffer, qint64 length, qint64 offset) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Dialect dialect() const = 0;
  virtual QString databaseName() const = 0;
  virtual ResultSet select(const QString &sql, const ParamValues &params) = 0;
  virtual int execute(const QString &sql, const ParamValues &params) = 0;  // rows affected
  virtual void startTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;
  // Whether the open transaction is this connection's own (in the embedded
  // suite connections to one file share one; only the one that began it
  // ends it when it closes).
  virtual bool ownsTransaction() const { return inTransaction(); }
  // Writes between these two calls commit on their own (see
  // AutonomousWrites); a backend whose connections are separate sessions
  // has nothing to do.
  virtual void beginAutonomous() {}
  virtual void endAutonomous() {}
  virtual QStringList primaryKey(const QString &table) = 0;
  // Makes another database of the suite reachable by name (see
  // Connection::useDatabase); a backend that reaches every database of
  // its server has nothing to do.
  virtual void useDatabase(const QString & /*name*/) {}
  // The session's lock time-out from now on (ms, -1 without end); a
  // backend whose waits are bounded otherwise has nothing to do.
  virtual void setSessionLockTimeout(int /*ms*/) {}
  // Runs a stored procedure; output parameters are written back.
  virtual ResultSet callProcedure(const QString &name, QVector<Param> &params, QVariant *returnValue) = 0;
  // Incremental blob I/O; null when the backend has none (SQL Server,
  // whose statements write pieces themselves).
  virtual bool hasBlobStreams() const { return false; }
  virtual std::unique_ptr<BlobStream> openBlob(const BlobLocation &, bool /*writable*/, qint64 /*resizeTo*/) { return nullptr; }
};

// Parses "a=b;c=d" connection strings (names compared without case).
QString connectionStringValue(const QString &connStr, const QString &name);
bool isSqliteConnectionString(const QString &connStr);
// The ODBC form of a SQL Server connection string (an ODBC string is kept;
// the OLE DB form is mapped to the FreeTDS driver).
QString odbcConnectionString(const QString &connStr);

class Connection : public QObject {
  Q_OBJECT
 public:
  explicit Connection(QObject *owner = nullptr);
  ~Connection() override;

  QString connectionString() const { return connStr_; }
  void setConnectionString(const QString &s);
  bool loginPrompt() const { return loginPrompt_; }
  void setLoginPrompt(bool p) { loginPrompt_ = p; }
  int lockTimeout() const { return lockTimeout_; }
  void setLockTimeout(int ms) { lockTimeout_ = ms; }
  // Embedded suite: how long a write waits for a database that another
  // program is writing before it fails with DbBusyError, changing
  // nothing (ms; the default is kDefaultWriteWaitMs). Reads do not wait.
  int writeWait() const { return writeWaitMs_; }
  void setWriteWait(int ms) { writeWaitMs_ = ms < 0 ? kDefaultWriteWaitMs : ms; }

  void open();   // connects (DbError on failure)
  void close();
  bool connected() const { return backend_ != nullptr; }
  // Which session of the server the connection is on: it changes whenever
  // one ends (closed, or lost with the server or the network), so that
  // what lived with a session (a record lock on SQL Server) is known gone.
  // A lost session (DbConnectionLostError) is let go at once: the next
  // statement opens a new one. A read or a transaction's start that finds
  // an idle session gone is tried once more on a new one; a write is not
  // (the server may have run it). A transaction open on the lost session
  // is over: its statements and its commit are refused with the same text
  // until the caller rolls it back. A SQL Server session left idle for
  // longer than `idleCheckAfter` (ms) is asked whether it is still there
  // before a write or a transaction is begun on it, so that a server that
  // restarted meanwhile costs no failed save.
  quint64 sessionNumber() const { return sessionNumber_; }
  int idleCheckAfter() const { return idleCheckAfterMs_; }
  void setIdleCheckAfter(int ms) { idleCheckAfterMs_ = ms; }
  void setConnected(bool c) { c ? open() : close(); }

  Dialect dialect();
  QString databaseName();  // "JAIL", "CFG", ... (connects)

  // Statements with ":name" parameters; both connect when needed.
  ResultSet select(const QString &sql, const ParamValues &params = {});
  int execute(const QString &sql, const ParamValues &params = {});
  // A statement that changes one row by its key (an UPDATE or DELETE of a
  // row the program has shown): RowNotChangedError unless it changed
  // exactly one row, so that a row another user deleted meanwhile is never
  // taken as changed. A count the driver cannot tell (-1) is taken as one.
  void executeOneRow(const QString &sql, const ParamValues &params = {});

  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;
  // Whether the open transaction is this connection's own (in the embedded
  // suite connections to one file share one, which only the one that began
  // it ends).
  bool ownsTransaction() const;

  QStringList primaryKey(const QString &table);
  // Makes the suite's database `name` reachable from this connection's
  // statements now. The embedded suite attaches it to the handle, which it
  // cannot do inside a transaction: a transaction that will write another
  // database (the person index, from the jail connection) calls this
  // before it begins. SQL Server: nothing to do. DbError when the database
  // does not exist or the handle is in a transaction without it.
  void useDatabase(const QString &name);
  ResultSet callProcedure(const QString &name, QVector<Param> &params, QVariant *returnValue = nullptr);

  // Incremental blob I/O (embedded suite only: hasBlobStreams()). With
  // `resizeTo` >= 0 the value is first replaced by that many zero bytes,
  // to be written in place. DbError when the row does not exist.
  bool hasBlobStreams();
  std::unique_ptr<BlobStream> openBlob(const BlobLocation &where, bool writable, qint64 resizeTo = -1);

  // A new dataset bound to this connection, owned by `owner`.
  virtual DataSet *createDataSet(QObject *owner);

 signals:
  void afterConnect();
  void beforeDisconnect();
  // A commit that ended the connection's outermost transaction.
  void afterCommit();
  // The connection's outermost transaction ended without being committed
  // (rolled back, or a commit the server refused and ended): what it
  // wrote, a lock table it made included, is gone.
  void afterRollback();

 protected:
  // Connects the backend; derived connections first fetch their
  // connection string.
  virtual void doConnect();
  // The lock time-out the session has in force for the next statement
  // (SQL Server's SET LOCK_TIMEOUT): the one set, by default. A suite
  // connection follows the write wait in force at the time.
  virtual int lockTimeoutInForce() { return lockTimeout_; }
  // Before a statement that changes rows of a table (an UPDATE or a
  // DELETE, sent by execute, executeOneRow or select) is sent; throwing
  // refuses it unsent. What it answers runs once the statement has run or
  // failed. The suite's connection takes the record locks of the rows the
  // statement reaches here (nvsqldatabase.h); a plain connection does
  // nothing.
  virtual std::function<void()> beforeRowsChange(const QString & /*sql*/, const ParamValues & /*params*/) {
    return {};
  }
  // For connections that bring a backend of their own (test doubles of a
  // server).
  void setBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

 private:
  QString connStr_;
  bool loginPrompt_ = false;
  int lockTimeout_ = -1;
  int writeWaitMs_ = kDefaultWriteWaitMs;
  // Connects when needed and gives the session the settings in force.
  Backend &session();
  // Runs `f` on the session, letting go of a session that is gone (once
  // more on a new one when `retry` and the session was idle).
  template <class F>
  auto onSession(bool retry, F &&f) -> decltype(f(std::declval<Backend &>()));
  void sessionLost(const DbConnectionLostError &e);
  // Before a write or a transaction's start on an idle session.
  void checkIdleSession();
  quint64 sessionNumber_ = 0;
  int idleCheckAfterMs_ = 30000;
  QElapsedTimer lastAnswer_;
  bool transactionLost_ = false;
  QString lostText_;
  std::unique_ptr<Backend> backend_;
  friend class AutonomousWrites;
};

// While it lives, the writes of `connection` commit on their own, as on a
// connection of their own: on SQL Server every connection is its own
// session already; in the embedded suite, where connections to one file
// share one handle and so one transaction, a write made while another
// connection's transaction is open is kept and, should that transaction
// roll back, written again and committed before the write lock is let go.
// Writes inside the connection's own transaction join it, as on SQL Server.
class AutonomousWrites {
 public:
  explicit AutonomousWrites(Connection *connection);
  ~AutonomousWrites();
  AutonomousWrites(const AutonomousWrites &) = delete;
  AutonomousWrites &operator=(const AutonomousWrites &) = delete;

 private:
  QPointer<Connection> connection_;
  Backend *backend_ = nullptr;
};

// Called with true when a write starts waiting for a database another
// program is writing and with false when the wait ends (the busy cursor).
void setBusyWaitHook(std::function<void(bool waiting)> hook);

// Stored procedures of the embedded suite: C++ routines registered by name
// (without schema and ";1"), called for EXEC and ODBC call escapes.
struct ProcedureCall {
  Connection *connection = nullptr;
  QString name;
  QVector<Param> *params = nullptr;  // named "@x" inputs and outputs, as the caller passed them
  QVariant returnValue;
  ResultSet result;  // when the procedure returns rows
  QVariant param(const QString &name) const;
  void setParam(const QString &name, const QVariant &value);
};
using ProcedureFn = std::function<void(ProcedureCall &)>;
void registerProcedure(const QString &name, ProcedureFn fn);
ProcedureFn findProcedure(const QString &name);

}  // namespace hv::db
