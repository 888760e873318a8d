#include "foundation/db/nvdatasets.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "foundation/db/recordlocks.h"

#include "platform/db/sqldialect.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/sysinfo.h"

using hv::db::DbError;
using hv::db::quotedSqlString;

namespace {
const QString kLockRefused = QStringLiteral("The requested lock could not be granted.");
const QString kLockConnectionName = QStringLiteral("recordLocks");

}  // namespace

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
  const hv::db::Dialect dialect = data->dialect();
  const QString database = data->databaseName();
  hv::db::Connection *conn = RecordLockConnection(data);
  QString table = ds_.updatingTable();
  // The bare table name, as the platform names it for generated updates.
  const auto tokens = hv::db::tokenize(table);
  for (int i = tokens.size() - 1; i >= 0; --i)
    if (tokens[i].kind == hv::db::TokenKind::Word || tokens[i].kind == hv::db::TokenKind::QuotedName) {
      table = tokens[i].name();
      break;
    }
  const QString name = LockTableName(database, table, key->asString());
  held_ = name;
  // The embedded suite also records the holder's process and when it
  // started, so that a lock left by a program that no longer runs (or
  // whose process id another program now has) can be taken over.
  const bool embedded = dialect == hv::db::Dialect::Sqlite;
  const QString create =
      QStringLiteral("CREATE TABLE ") + name +
      QStringLiteral("(  DatabaseName VARCHAR(%1),  TableName    VARCHAR(%2),  UniqueKey    VARCHAR(%3),"
                     "  ComputerName VARCHAR(%4),  UserName     VARCHAR(%5),  ProgramName  VARCHAR(%6),"
                     "  TimeLocked   DateTime%7)")
          .arg(30).arg(100).arg(22).arg(30).arg(30).arg(30)
          .arg(embedded ? QStringLiteral(",  ProcessID    BIGINT,  ProcessStart VARCHAR(80)") : QString());
  const QString values =
      QStringList{quotedSqlString(database.left(30)), quotedSqlString(table.left(100)),
                  quotedSqlString(key->asString().left(22)), quotedSqlString(hv::sys::computerName().left(30)),
                  quotedSqlString(hv::sys::userName().left(30)), quotedSqlString(hv::sys::programFileName().left(30)),
                  hv::db::dateTimeLiteral(dialect, QDateTime::currentDateTime())}
          .join(QStringLiteral(", "));
  const qint64 pid = hv::sys::processId();
  const QString insert =
      QStringLiteral("INSERT INTO ") + name +
      QStringLiteral("  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked%1) ")
          .arg(embedded ? QStringLiteral(", ProcessID, ProcessStart") : QString()) +
      QStringLiteral("VALUES   (") + values +
      (embedded ? QStringLiteral(", %1, %2").arg(pid).arg(quotedSqlString(hv::sys::processStartIdentity(pid))) : QString()) +
      u')';
  for (int attempt = 0;; ++attempt) {
    try {
      if (embedded) {
        // The table and its row commit together on the lock connection:
        // no other program ever meets a lock table that names no holder.
        conn->startTransaction();
        try {
          conn->execute(create);
          conn->execute(insert);
          conn->commit();
        } catch (...) {
          conn->rollback();
          throw;
        }
      } else {
        conn->execute(create);
      }
      break;
    } catch (const DbError &e) {
      if (!hv::db::isObjectAlreadyExistsError(e)) {
        held_.clear();
        throw;
      }
      ENvDBLockError err = BuildLockError(name);
      if (embedded && attempt == 0 && HolderIsGone(conn, name, err)) {
        DropRecordLock(conn, name);
        continue;
      }
      held_.clear();
      throw err;
    }
  }
  if (!embedded) {
    try {
      conn->execute(insert);
    } catch (...) {
      Hold(data, name);
      UnlockRecord();
      throw;
    }
  }
  Hold(data, name);
}

void TNvRecordLock::Hold(hv::db::Connection *conn, const QString &name) {
  held_ = name;
  heldOn_ = conn;
  QObject::disconnect(watch_);
  // A connection that closes (or is freed) first drops the lock: the
  // embedded suite keeps lock tables in a file, not per connection.
  watch_ = QObject::connect(conn, &hv::db::Connection::beforeDisconnect, &ds_, [this] { UnlockRecord(); });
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
}  // namespace

bool TNvRecordLock::HolderIsGone(hv::db::Connection *conn, const QString &name, const ENvDBLockError &holder) {
  return LockHolderIsGone(conn, name, holder.ComputerName);
}

int SweepAbandonedRecordLocks(hv::db::Connection *data) {
  if (!data || data->dialect() != hv::db::Dialect::Sqlite) return 0;
  hv::db::Connection *conn = RecordLockConnection(data);
  int dropped = 0;
  const auto tables = conn->select(QStringLiteral(
      "SELECT DISTINCT TABLE_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME LIKE '##LOCK-%'"));
  for (const auto &row : tables.rows) {
    const QString name = QStringLiteral("[tempdb].[dbo].[%1]").arg(row.value(0).toString());
    QString computer;
    try {
      const auto rs = conn->select(QStringLiteral("SELECT ComputerName FROM ") + name);
      if (rs.rows.empty()) continue;
      computer = rs.rows.front().value(0).toString();
    } catch (const DbError &) {
      continue;  // dropped meanwhile
    }
    if (!LockHolderIsGone(conn, name, computer)) continue;
    try {
      conn->execute(QStringLiteral("DROP TABLE ") + name);
      ++dropped;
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

ENvDBLockError TNvRecordLock::BuildLockError(const QString &name) {
  ENvDBLockError err(kLockRefused, {}, {}, {}, {}, {}, {}, {});
  try {
    hv::db::DataSet *q = RecordLockConnection(ds_.connection())->createDataSet(nullptr);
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
  } catch (...) {
  }
  return err;
}

void DropRecordLock(hv::db::Connection *connection, const QString &lockName) {
  if (!connection || lockName.isEmpty()) return;
  try {
    RecordLockConnection(connection)->execute(QStringLiteral("DROP TABLE ") + lockName);
  } catch (...) {
  }
}

void TNvRecordLock::UnlockRecord() {
  // A held lock is dropped even when locking has been switched off since
  // it was taken, so that it never outlives its edit.
  if (held_.isEmpty()) return;
  const QString name = held_;
  held_.clear();
  QObject::disconnect(watch_);
  hv::db::Connection *conn = heldOn_ ? heldOn_.data() : ds_.connection();
  heldOn_.clear();
  DropRecordLock(conn, name);
}

void TNvMSQuery::Loaded() {
  if (!IndexDefs.isEmpty() || !AutoLoadIndexDefs || !IndexName.isEmpty() || !TableName.isEmpty())
    throw DbError(QStringLiteral("TNvMSQuery '%1' must be converted to TNvMSSearchQuery").arg(objectName()));
}
