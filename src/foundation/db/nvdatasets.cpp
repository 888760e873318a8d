#include "foundation/db/nvdatasets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QTimer>

#include "foundation/db/nvsqldatabase.h"
#include "foundation/db/recordlocks.h"

#include "platform/db/sqldialect.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/sysinfo.h"

using hv::db::DbError;

namespace {
const QString kLockRefused = QStringLiteral("The requested lock could not be granted.");
const QString kLockConnectionName = QStringLiteral("recordLocks");

// The lock tables this program holds, by name (in capitals: the server and
// the embedded suite compare table names without case), with the suite
// connection they were taken through and how many holders of the program
// share them (a dataset's edit of a row a change of the same transaction
// locked, rows locked together among rows a change holds): the table is
// made by the first and dropped when the last lets go. Main thread only,
// as every database call of the program.
struct OwnLock {
  QPointer<hv::db::Connection> data;
  int holders = 0;
};
QHash<QString, OwnLock> &ownLocks() {
  static QHash<QString, OwnLock> held;
  return held;
}
void NoteHeld(hv::db::Connection *data, const QString &name) {
  if (!qobject_cast<TNvSQLDatabase *>(data)) return;
  OwnLock &own = ownLocks()[name.toUpper()];
  own.data = data;
  ++own.holders;
}
// Whether the lock table is to be dropped: the last of the program's
// holders let go (or it was never the program's).
bool NoteLetGo(const QString &name) {
  auto it = ownLocks().find(name.toUpper());
  if (it == ownLocks().end()) return true;
  if (--it->holders > 0 && !it->data.isNull()) return false;
  ownLocks().erase(it);
  return true;
}

}  // namespace

void ForgetRecordLocks(const QStringList &lockNames) {
  for (const QString &name : lockNames) NoteLetGo(name);
}

bool HeldByThisProgram(const QString &lockName) {
  const auto it = ownLocks().constFind(lockName.toUpper());
  return it != ownLocks().cend() && !it->data.isNull() && it->holders > 0;
}

hv::db::Connection *RecordLockConnection(hv::db::Connection *data) {
  if (!data || data->dialect() != hv::db::Dialect::Sqlite) return data;
  if (data->objectName() == kLockConnectionName) return data;
  data->open();
  const QString file = hv::db::connectionStringValue(data->connectionString(), QStringLiteral("Data Source"));
  const QString folder = QFileInfo(file).absolutePath();
  QString tempdb = hv::sys::findEntryNoCase(folder, QStringLiteral("tempdb.db"));
  if (tempdb.isEmpty()) {
    tempdb = QDir(folder).filePath(QStringLiteral("tempdb.db"));
    hv::db::createSqliteDatabase(tempdb);
  }
  const QString connStr = QStringLiteral("Provider=SQLite;Data Source=") + tempdb;
  auto *locks = data->findChild<hv::db::Connection *>(kLockConnectionName, Qt::FindDirectChildrenOnly);
  if (locks && locks->connectionString() != connStr) {
    delete locks;
    locks = nullptr;
  }
  if (!locks) {
    locks = new hv::db::Connection(data);
    locks->setObjectName(kLockConnectionName);
    locks->setConnectionString(connStr);
  }
  locks->setWriteWait(data->writeWait());
  return locks;
}

QString TNvRecordLock::LockTableName(const QString &database, const QString &table, const QString &uniqueKey) {
  return QStringLiteral("[tempdb].[dbo].[##LOCK-%1.%2.%3]").arg(database, table, uniqueKey);
}

namespace {

// The bare table name, as the platform names it for generated updates.
QString BareTableName(const QString &table) {
  const auto tokens = hv::db::tokenize(table);
  for (int i = tokens.size() - 1; i >= 0; --i)
    if (tokens[i].kind == hv::db::TokenKind::Word || tokens[i].kind == hv::db::TokenKind::QuotedName)
      return tokens[i].name();
  return table;
}

// The statements that take one row's lock: the lock table and its single
// row naming the holder.
struct LockStatements {
  QString name, create, insert;
  hv::db::ParamValues values;  // the holder's row, bound into `insert`
};

LockStatements LockStatementsFor(hv::db::Connection *data, const QString &table, const QString &uniqueKey,
                                 const QString &otherDatabase = QString()) {
  const hv::db::Dialect dialect = data->dialect();
  const QString database = otherDatabase.isEmpty() ? data->databaseName() : otherDatabase;
  LockStatements s;
  s.name = TNvRecordLock::LockTableName(database, table, uniqueKey);
  // The embedded suite also records the holder's process and when it
  // started, so that a lock left by a program that no longer runs (or
  // whose process id another program now has) can be taken over.
  const bool embedded = dialect == hv::db::Dialect::Sqlite;
  s.create =
      QStringLiteral("CREATE TABLE ") + s.name +
      QStringLiteral("(  DatabaseName VARCHAR(%1),  TableName    VARCHAR(%2),  UniqueKey    VARCHAR(%3),"
                     "  ComputerName VARCHAR(%4),  UserName     VARCHAR(%5),  ProgramName  VARCHAR(%6),"
                     "  TimeLocked   DateTime%7)")
          .arg(30).arg(100).arg(22).arg(30).arg(30).arg(30)
          .arg(embedded ? QStringLiteral(",  ProcessID    BIGINT,  ProcessStart VARCHAR(80)") : QString());
  // The holder's names are bound: a computer, user or program name with a
  // quote in it takes the lock as any other.
  s.values = {{QStringLiteral("DatabaseName"), database.left(30)},
              {QStringLiteral("TableName"), table.left(100)},
              {QStringLiteral("UniqueKey"), uniqueKey.left(22)},
              {QStringLiteral("ComputerName"), hv::sys::computerName().left(30)},
              {QStringLiteral("UserName"), hv::sys::userName().left(30)},
              {QStringLiteral("ProgramName"), hv::sys::programFileName().left(30)}};
  const qint64 pid = hv::sys::processId();
  if (embedded) s.values.append({QStringLiteral("ProcessStart"), hv::sys::processStartIdentity(pid)});
  s.insert =
      QStringLiteral("INSERT INTO ") + s.name +
      QStringLiteral("  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked%1) ")
          .arg(embedded ? QStringLiteral(", ProcessID, ProcessStart") : QString()) +
      QStringLiteral("VALUES   (:DatabaseName, :TableName, :UniqueKey, :ComputerName, :UserName, :ProgramName, ") +
      hv::db::dateTimeLiteral(dialect, QDateTime::currentDateTime()) +
      (embedded ? QStringLiteral(", %1, :ProcessStart").arg(pid) : QString()) + u')';
  return s;
}

// The lock error naming the holder of `name` as far as it can be read;
// `*letGo` (when given) tells whether the lock table was gone by then.
ENvDBLockError LockErrorOf(hv::db::Connection *data, const QString &name, bool *letGo = nullptr);
// A lock refused (its table exists) whose holder let go before the holder
// was read is free: it is asked for once more rather than refused naming
// nobody, once per lock (`askedAgain` keeps the locks asked for again).
// Returns when the lock is to be asked for again; throws the lock error
// naming the holder otherwise.
void AskAgainIfLetGo(hv::db::Connection *data, const QString &name, QSet<QString> &askedAgain);
bool LockHolderIsGone(hv::db::Connection *conn, const QString &name, const QString &computerName);
bool DropLockOfGoneHolder(hv::db::Connection *conn, const QString &name);

// Lock tables this program let go of but could not drop (a full disk, a
// lock database another program held past the write wait): still its own,
// kept on the lock connection. Their drop is tried again whenever the
// program next takes or lets go of a lock on that connection, when a
// transaction of the data connection commits and when it disconnects, and
// at the officer's next key or click in the program (a one-press action
// that failed, a delete or a release, takes no lock after its failure:
// the officer's next touch lets its locks go once there is space again);
// an edit of one of those rows in the meantime holds its table again.
// Nothing polls: a program nobody uses sends nothing.
const char *const kUndropped = "halvernUndroppedLocks";
const char *const kUndroppedWatched = "halvernUndroppedLocksWatched";

QStringList Undropped(hv::db::Connection *locks) { return locks->property(kUndropped).toStringList(); }
void SetUndropped(hv::db::Connection *locks, const QStringList &names) {
  locks->setProperty(kUndropped, names.isEmpty() ? QVariant() : QVariant(names));
}

// Whether a drop or a read failed because the table is not there (dropped
// already).
bool IsMissingTableError(const DbError &e) {
  // SQL Server: cannot drop, it does not exist; no such object to read.
  if (e.nativeCode() == 3701 || e.nativeCode() == 208) return true;
  const QString &m = e.message();
  return m.contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
         m.contains(QLatin1String("because it does not exist"), Qt::CaseInsensitive) ||
         m.contains(QLatin1String("Invalid object name"), Qt::CaseInsensitive);
}

// Drops one lock table; answers whether it is gone.
bool TryDropLock(hv::db::Connection *locks, const QString &name) {
  try {
    locks->execute(QStringLiteral("DROP TABLE ") + name);
    return true;
  } catch (const DbError &e) {
    return IsMissingTableError(e);
  } catch (...) {
    return false;
  }
}

// Tries the drops that failed before again. Not inside a transaction of
// the lock connection: a drop there would be undone by its rollback.
void RetryUndroppedLocks(hv::db::Connection *locks) {
  if (!locks) return;
  const QStringList names = Undropped(locks);
  if (names.isEmpty() || locks->inTransaction()) return;
  QStringList still;
  for (const QString &name : names)
    if (!TryDropLock(locks, name)) still << name;
  // Another lock may have been added meanwhile (never by the drops above).
  for (const QString &name : Undropped(locks))
    if (!names.contains(name) && !still.contains(name)) still << name;
  SetUndropped(locks, still);
}

void KeepUndropped(hv::db::Connection *locks, const QString &name) {
  QStringList names = Undropped(locks);
  if (!names.contains(name)) names << name;
  SetUndropped(locks, names);
  if (locks->property(kUndroppedWatched).toBool()) return;
  locks->setProperty(kUndroppedWatched, true);
  // The data connection the locks belong to (on SQL Server the same).
  hv::db::Connection *owner = locks;
  if (locks->objectName() == kLockConnectionName)
    if (auto *parent = qobject_cast<hv::db::Connection *>(locks->parent())) owner = parent;
  const QPointer<hv::db::Connection> target(locks);
  auto retry = [target] {
    try {
      if (target) RetryUndroppedLocks(target);
    } catch (...) {
    }
  };
  QObject::connect(owner, &hv::db::Connection::afterCommit, locks, retry);
  QObject::connect(owner, &hv::db::Connection::afterRollback, locks, retry);
  QObject::connect(owner, &hv::db::Connection::beforeDisconnect, locks, retry);
  // The officer's next key or click: tried once the input is handled,
  // while undropped tables are left.
  struct OnOfficersInput : QObject {
    std::function<void()> retry;
    QPointer<hv::db::Connection> locks;
    bool eventFilter(QObject *, QEvent *e) override {
      const QEvent::Type t = e->type();
      if ((t == QEvent::KeyPress || t == QEvent::MouseButtonPress) && locks && !Undropped(locks).isEmpty())
        QTimer::singleShot(0, this, [this] { retry(); });
      return false;
    }
  };
  if (QCoreApplication *app = QCoreApplication::instance()) {
    auto *input = new OnOfficersInput;
    input->retry = retry;
    input->locks = target;
    input->setParent(locks);
    app->installEventFilter(input);
  }
}

// SQL Server: the lock tables made on the session inside its open
// transaction. Its rollback takes them back with the rest; a table made
// before the transaction is not taken back, and is not to be dropped
// inside it either (a rollback would make it again, held by nobody the
// program knows of).
const char *const kMadeInTransaction = "halvernLocksMadeInTransaction";
const char *const kMadeInTransactionWatched = "halvernLocksMadeInTransactionWatched";

void NoteMadeInTransaction(hv::db::Connection *conn, const QString &name) {
  if (conn->dialect() != hv::db::Dialect::SqlServer || !conn->inTransaction()) return;
  QStringList names = conn->property(kMadeInTransaction).toStringList();
  if (!names.contains(name, Qt::CaseInsensitive)) names << name;
  conn->setProperty(kMadeInTransaction, names);
  if (conn->property(kMadeInTransactionWatched).toBool()) return;
  conn->setProperty(kMadeInTransactionWatched, true);
  const QPointer<hv::db::Connection> target(conn);
  auto ended = [target] {
    if (target) target->setProperty(kMadeInTransaction, QVariant());
  };
  QObject::connect(conn, &hv::db::Connection::afterCommit, conn, ended);
  QObject::connect(conn, &hv::db::Connection::afterRollback, conn, ended);
}

bool MadeInTransaction(hv::db::Connection *conn, const QString &name) {
  return conn->property(kMadeInTransaction).toStringList().contains(name, Qt::CaseInsensitive);
}

// Whether dropping `name` now would be undone by a rollback: a SQL Server
// session inside a transaction, the table made before it.
bool DropWaitsForTheTransaction(hv::db::Connection *conn, const QString &name) {
  return conn->dialect() == hv::db::Dialect::SqlServer && conn->inTransaction() && !MadeInTransaction(conn, name);
}

// Takes `name` back from the tables this program could not drop: answers
// whether it was one of them (and so is held by this program still).
bool TakeBackUndropped(hv::db::Connection *locks, const QString &name) {
  QStringList names = Undropped(locks);
  if (!names.removeAll(name)) return false;
  SetUndropped(locks, names);
  return true;
}

}  // namespace

void TNvRecordLock::LockRecord() {
  if (!recordLocksMake) {
    held_.clear();
    return;
  }
  hv::db::Field *key = ds_.findField(QStringLiteral("UniqueKey"));
  hv::db::Connection *data = ds_.connection();
  if (!key || !data) {
    held_.clear();
    return;
  }
  hv::db::Connection *conn = RecordLockConnection(data);
  const LockStatements lock = LockStatementsFor(data, BareTableName(ds_.updatingTable()), key->asString());
  const QString &name = lock.name;
  if (LockSessionGone()) UnlockRecord();  // forgotten: taken anew below
  if (keep && !held_.isEmpty()) {
    if (held_ == name) return;  // still held, kept through a post
    UnlockRecord();
  }
  if (qobject_cast<TNvSQLDatabase *>(data) && HeldByThisProgram(name)) {
    // Held by this program already (a change of the open transaction
    // locked the row): the edit shares it.
    Hold(data, name);
    return;
  }
  held_ = name;
  const bool embedded = data->dialect() == hv::db::Dialect::Sqlite;
  RetryUndroppedLocks(conn);
  // Let go of inside a transaction and kept until it ends: this
  // program's still, held again as it is.
  if (!embedded && Undropped(conn).contains(name) && TakeBackUndropped(conn, name)) {
    Hold(data, name);
    return;
  }
  QSet<QString> askedAgain;
  for (int attempt = 0;; ++attempt) {
    try {
      if (embedded) {
        // The table and its row commit together on the lock connection:
        // no other program ever meets a lock table that names no holder.
        conn->startTransaction();
        try {
          conn->execute(lock.create);
          conn->execute(lock.insert, lock.values);
          conn->commit();
        } catch (...) {
          conn->rollback();
          throw;
        }
      } else {
        conn->execute(lock.create);
        NoteMadeInTransaction(conn, name);
      }
      break;
    } catch (const DbError &e) {
      if (!hv::db::isObjectAlreadyExistsError(e)) {
        held_.clear();
        throw;
      }
      if (TakeBackUndropped(conn, name)) {
        // Let go of earlier but never dropped: this program's still.
        Hold(data, name);
        return;
      }
      if (embedded && attempt == 0 && DropLockOfGoneHolder(conn, name)) continue;
      try {
        AskAgainIfLetGo(data, name, askedAgain);
      } catch (...) {
        held_.clear();
        throw;
      }
    }
  }
  if (!embedded) {
    try {
      conn->execute(lock.insert, lock.values);
    } catch (...) {
      Hold(data, name);
      UnlockRecord();
      throw;
    }
  }
  Hold(data, name);
}

QStringList LockRecords(hv::db::Connection *data, const QString &table, const QStringList &uniqueKeys,
                        const QString &database) {
  QStringList held;
  if (!data || uniqueKeys.isEmpty()) return held;
  hv::db::Connection *conn = RecordLockConnection(data);
  const QString bare = BareTableName(table);
  RetryUndroppedLocks(conn);
  // Tables this program let go of but could not drop are its own still:
  // held again as they are.
  const QStringList undropped = Undropped(conn);
  QStringList all, ownAlready;
  QList<LockStatements> locks;
  locks.reserve(uniqueKeys.size());
  QStringList joined;
  for (const QString &key : uniqueKeys) {
    LockStatements lock = LockStatementsFor(data, bare, key, database);
    all << lock.name;
    if (HeldByThisProgram(lock.name) && qobject_cast<TNvSQLDatabase *>(data))
      joined << lock.name;  // the program holds it already: shared
    else if (undropped.contains(lock.name))
      ownAlready << lock.name;
    else
      locks << lock;
  }
  // Every lock held: the names in the order of the keys.
  const auto takeBack = [&] {
    for (const QString &name : std::as_const(ownAlready)) TakeBackUndropped(conn, name);
    held = all;
    for (const QString &name : std::as_const(held)) NoteHeld(data, name);
  };
  if (locks.isEmpty()) {
    takeBack();
    return held;
  }
  if (data->dialect() != hv::db::Dialect::Sqlite) {
    // SQL Server: each lock table joins the session's transaction as it is
    // made; one refused lock lets go of those taken before it.
    try {
      QSet<QString> askedAgain;
      for (const LockStatements &lock : locks) {
        for (;;) {
          try {
            data->execute(lock.create);
            break;
          } catch (const DbError &e) {
            if (!hv::db::isObjectAlreadyExistsError(e)) throw;
            AskAgainIfLetGo(data, lock.name, askedAgain);
          }
        }
        NoteMadeInTransaction(data, lock.name);
        held << lock.name;
        data->execute(lock.insert, lock.values);
      }
    } catch (...) {
      UnlockRecords(data, held);
      throw;
    }
    takeBack();
    return held;
  }
  // The embedded suite: every lock table with its row in one transaction
  // of the lock connection, committed once. A refused lock rolls all of
  // them back, so nothing of this call stays taken; a lock left by a
  // program that no longer runs is taken over (once per lock) and the
  // whole set tried again.
  QSet<QString> takenOver, askedAgain;
  for (;;) {
    int at = -1;
    conn->startTransaction();
    try {
      for (at = 0; at < locks.size(); ++at) {
        conn->execute(locks[at].create);
        conn->execute(locks[at].insert, locks[at].values);
      }
      conn->commit();
      break;
    } catch (const DbError &e) {
      conn->rollback();
      if (!hv::db::isObjectAlreadyExistsError(e) || at < 0 || at >= locks.size()) throw;
      const QString &name = locks[at].name;
      if (!takenOver.contains(name) && DropLockOfGoneHolder(conn, name)) {
        takenOver.insert(name);
        continue;
      }
      // Let go of since it was refused: the whole set is asked for again.
      AskAgainIfLetGo(data, name, askedAgain);
    } catch (...) {
      conn->rollback();
      throw;
    }
  }
  takeBack();
  return held;
}

void UnlockRecords(hv::db::Connection *data, const QStringList &given) {
  if (!data || given.isEmpty()) return;
  // A lock another holder of the program still shares stays.
  QStringList lockNames;
  for (const QString &name : given)
    if (NoteLetGo(name)) lockNames << name;
  if (lockNames.isEmpty()) return;
  hv::db::Connection *conn = nullptr;
  try {
    conn = RecordLockConnection(data);
  } catch (...) {
    return;
  }
  if (data->dialect() != hv::db::Dialect::Sqlite || lockNames.size() == 1) {
    for (const QString &name : lockNames) DropRecordLock(data, name);
    return;
  }
  RetryUndroppedLocks(conn);
  // One transaction for all the drops; a lock that is gone already is no
  // reason to keep the others. One whose drop fails otherwise is dropped
  // on its own afterwards (and kept as undropped if that fails as well).
  try {
    conn->startTransaction();
  } catch (...) {
    for (const QString &name : lockNames) DropRecordLock(data, name);
    return;
  }
  QStringList failed;
  for (const QString &name : lockNames) {
    try {
      conn->execute(QStringLiteral("DROP TABLE ") + name);
    } catch (const DbError &e) {
      if (!IsMissingTableError(e)) failed << name;
    } catch (...) {
      failed << name;
    }
  }
  try {
    conn->commit();
  } catch (...) {
    try {
      conn->rollback();
    } catch (...) {
    }
    failed = lockNames;
  }
  for (const QString &name : std::as_const(failed)) DropRecordLock(data, name);
}

void TNvRecordLock::Hold(hv::db::Connection *conn, const QString &name) {
  NoteHeld(conn, name);
  held_ = name;
  heldOn_ = conn;
  heldSession_ = conn->sessionNumber();
  forgotten_ = false;
  QObject::disconnect(watch_);
  // A connection that closes (or is freed) first drops the lock: the
  // embedded suite keeps lock tables in a file, not per connection.
  watch_ = QObject::connect(conn, &hv::db::Connection::beforeDisconnect, &ds_, [this] { UnlockRecord(); });
  StopWatchingTransaction();
  if (conn->dialect() == hv::db::Dialect::SqlServer && conn->inTransaction() && MadeInTransaction(conn, name)) {
    rollbackWatch_ = QObject::connect(conn, &hv::db::Connection::afterRollback, &ds_, [this] {
      StopWatchingTransaction();
      if (held_.isEmpty()) return;
      NoteLetGo(held_);
      held_.clear();
      heldOn_.clear();
      QObject::disconnect(watch_);
      forgotten_ = true;
    });
    commitWatch_ = QObject::connect(conn, &hv::db::Connection::afterCommit, &ds_, [this] { StopWatchingTransaction(); });
  }
}

void TNvRecordLock::StopWatchingTransaction() {
  QObject::disconnect(rollbackWatch_);
  QObject::disconnect(commitWatch_);
}

namespace {
// Whether the program that holds the lock table `name` (on this computer,
// as `computerName` says) no longer runs.
bool LockHolderIsGone(hv::db::Connection *conn, const QString &name, const QString &computerName) {
  // Only a holder on this computer can be checked.
  if (computerName != hv::sys::computerName().left(30)) return false;
  qint64 pid = 0;
  QString started;
  bool startKnown = false;
  try {
    const auto rs = conn->select(QStringLiteral("SELECT ProcessID, ProcessStart FROM ") + name);
    if (!rs.rows.empty()) {
      pid = rs.rows.front().value(0).toLongLong();
      started = rs.rows.front().value(1).toString();
      startKnown = !started.isEmpty();
    }
  } catch (const DbError &) {
    // A lock table written before the start time was recorded.
    try {
      const auto rs = conn->select(QStringLiteral("SELECT ProcessID FROM ") + name);
      if (!rs.rows.empty()) pid = rs.rows.front().value(0).toLongLong();
    } catch (const DbError &) {
    }
  }
  if (pid <= 0) return false;
  const QString now = hv::sys::processStartIdentity(pid);
  if (startKnown && !now.isEmpty()) return now != started;  // the id belongs to another process now
  if (pid == hv::sys::processId()) return false;            // this program holds it
  return !hv::sys::isProcessAlive(pid);
}

std::function<void(const QString &)> &takeOverHook() {
  static std::function<void(const QString &)> hook;
  return hook;
}

// Drops the lock table `name` when the program it names no longer runs.
// The holder is read and the table dropped in one write transaction of the
// lock connection, so a program that took the lock over in the meantime
// (and runs) keeps it: the take-over is decided on the holder as stored
// when the table is dropped. Answers whether the lock is free now.
bool DropLockOfGoneHolder(hv::db::Connection *conn, const QString &name) {
  conn->startTransaction();
  try {
    QString computer;
    try {
      const auto rs = conn->select(QStringLiteral("SELECT ComputerName FROM ") + name);
      if (!rs.rows.empty()) computer = rs.rows.front().value(0).toString();
    } catch (const hv::db::DbBusyError &) {
      throw;
    } catch (const DbError &) {
      conn->rollback();
      return true;  // let go meanwhile
    }
    if (!LockHolderIsGone(conn, name, computer)) {
      conn->rollback();
      return false;
    }
    if (takeOverHook()) takeOverHook()(name);
    conn->execute(QStringLiteral("DROP TABLE ") + name);
    conn->commit();
    return true;
  } catch (...) {
    conn->rollback();
    throw;
  }
}
}  // namespace

void SetRecordLockTakeOverHook(std::function<void(const QString &lockName)> hook) { takeOverHook() = std::move(hook); }

int SweepAbandonedRecordLocks(hv::db::Connection *data) {
  if (!data || data->dialect() != hv::db::Dialect::Sqlite) return 0;
  hv::db::Connection *conn = RecordLockConnection(data);
  int dropped = 0;
  const auto tables = conn->select(QStringLiteral(
      "SELECT DISTINCT TABLE_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME LIKE '##LOCK-%'"));
  for (const auto &row : tables.rows) {
    const QString name = QStringLiteral("[tempdb].[dbo].[%1]").arg(row.value(0).toString());
    try {
      if (DropLockOfGoneHolder(conn, name)) ++dropped;
    } catch (const hv::db::DbBusyError &) {
      break;  // another program is writing tempdb: the next start sweeps
    } catch (const DbError &) {
    }
  }
  return dropped;
}

void SweepAbandonedRecordLocksOnce(hv::db::Connection *data) {
  if (!data || data->dialect() != hv::db::Dialect::Sqlite) return;
  static QMutex mutex;
  static QSet<QString> swept;
  const QString folder =
      QFileInfo(hv::db::connectionStringValue(data->connectionString(), QStringLiteral("Data Source"))).absolutePath();
  {
    QMutexLocker lock(&mutex);
    if (swept.contains(folder)) return;
    swept.insert(folder);
  }
  try {
    SweepAbandonedRecordLocks(data);
  } catch (const std::exception &) {
    // A sweep that cannot run leaves the locks to be taken over one by one.
  }
}

namespace {
ENvDBLockError LockErrorOf(hv::db::Connection *data, const QString &name, bool *letGo) {
  ENvDBLockError err(kLockRefused, {}, {}, {}, {}, {}, {}, {});
  if (letGo) *letGo = false;
  try {
    hv::db::DataSet *q = RecordLockConnection(data)->createDataSet(nullptr);
    std::unique_ptr<hv::db::DataSet> owner(q);
    q->setSqlText(QStringLiteral("SELECT * FROM ") + name);
    q->open();
    if (!q->isEmpty()) {
      auto text = [&](const char *f) { return q->fieldByName(QLatin1String(f)).asString(); };
      const QDateTime locked = q->fieldByName(QStringLiteral("TimeLocked")).asDateTime();
      const QString timeText = q->fieldByName(QStringLiteral("TimeLocked")).asString();
      const QString nl = QStringLiteral("\r\n");
      err = ENvDBLockError(kLockRefused + nl + nl + QStringLiteral("The record is already being edited.") + nl +
                               QStringLiteral("     User Name: ") + text("UserName") + nl +
                               QStringLiteral("     Computer Name: ") + text("ComputerName") + nl +
                               QStringLiteral("     Program Name: ") + text("ProgramName") + nl +
                               QStringLiteral("     Time Locked: ") + timeText + nl +
                               QStringLiteral("     Table Name: ") + text("TableName"),
                           text("DatabaseName"), text("TableName"), text("UniqueKey"), text("ComputerName"),
                           text("UserName"), text("ProgramName"), locked);
    }
  } catch (const DbError &e) {
    if (letGo) *letGo = IsMissingTableError(e);
  } catch (...) {
  }
  return err;
}

void AskAgainIfLetGo(hv::db::Connection *data, const QString &name, QSet<QString> &askedAgain) {
  bool letGo = false;
  ENvDBLockError refused = LockErrorOf(data, name, &letGo);
  if (!letGo || askedAgain.contains(name)) throw refused;
  askedAgain.insert(name);
}
}  // namespace

void DropRecordLock(hv::db::Connection *connection, const QString &lockName) {
  if (!connection || lockName.isEmpty()) return;
  hv::db::Connection *locks = nullptr;
  try {
    locks = RecordLockConnection(connection);
  } catch (...) {
    return;
  }
  try {
    RetryUndroppedLocks(locks);
  } catch (...) {
  }
  // Dropped once the transaction has ended, committed or rolled back.
  if (DropWaitsForTheTransaction(locks, lockName) || !TryDropLock(locks, lockName)) KeepUndropped(locks, lockName);
}

void TNvRecordLock::UnlockRecord() {
  forgotten_ = false;
  // A held lock is dropped even when locking has been switched off since
  // it was taken, so that it never outlives its edit.
  if (held_.isEmpty()) return;
  const QString name = held_;
  const bool last = NoteLetGo(name);
  const bool gone = LockSessionGone() || !last;
  held_.clear();
  QObject::disconnect(watch_);
  StopWatchingTransaction();
  hv::db::Connection *conn = heldOn_ ? heldOn_.data() : ds_.connection();
  heldOn_.clear();
  if (!gone) DropRecordLock(conn, name);
}

bool TNvRecordLock::LockSessionGone() const {
  return !held_.isEmpty() && heldOn_ && heldOn_->dialect() == hv::db::Dialect::SqlServer &&
         heldOn_->sessionNumber() != heldSession_;
}

bool TNvRecordLock::RetakeIfGone() {
  if (!LockSessionGone() && !forgotten_) return false;
  UnlockRecord();
  LockRecord();
  return !held_.isEmpty();
}

void TNvMSQuery::Loaded() {
  if (!IndexDefs.isEmpty() || !AutoLoadIndexDefs || !IndexName.isEmpty() || !TableName.isEmpty())
    throw DbError(QStringLiteral("TNvMSQuery '%1' must be converted to TNvMSSearchQuery").arg(objectName()));
}
