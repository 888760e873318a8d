#include "foundation/db/nvdatasets.h"

#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/sysinfo.h"

using hv::db::DbError;
using hv::db::quotedSqlString;

namespace {
const QString kLockRefused = QStringLiteral("The requested lock could not be granted.");

}  // namespace

QString TNvRecordLock::LockTableName(const QString &database, const QString &table, const QString &uniqueKey) {
  return QStringLiteral("[tempdb].[dbo].[##LOCK-%1.%2.%3]").arg(database, table, uniqueKey);
}

void TNvRecordLock::LockRecord() {
  if (!recordLocksMake) {
    held_.clear();
    return;
  }
  hv::db::Field *key = ds_.findField(QStringLiteral("UniqueKey"));
  hv::db::Connection *conn = ds_.connection();
  if (!key || !conn) {
    held_.clear();
    return;
  }
  const hv::db::Dialect dialect = conn->dialect();
  QString table = ds_.updatingTable();
  // The bare table name, as the platform names it for generated updates.
  const auto tokens = hv::db::tokenize(table);
  for (int i = tokens.size() - 1; i >= 0; --i)
    if (tokens[i].kind == hv::db::TokenKind::Word || tokens[i].kind == hv::db::TokenKind::QuotedName) {
      table = tokens[i].name();
      break;
    }
  const QString name = LockTableName(conn->databaseName(), table, key->asString());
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
  for (int attempt = 0;; ++attempt) {
    try {
      conn->execute(create);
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
  const QString values =
      QStringList{quotedSqlString(conn->databaseName().left(30)), quotedSqlString(table.left(100)),
                  quotedSqlString(key->asString().left(22)), quotedSqlString(hv::sys::computerName().left(30)),
                  quotedSqlString(hv::sys::userName().left(30)), quotedSqlString(hv::sys::programFileName().left(30)),
                  hv::db::dateTimeLiteral(dialect, QDateTime::currentDateTime())}
          .join(QStringLiteral(", "));
  const qint64 pid = hv::sys::processId();
  try {
    conn->execute(QStringLiteral("INSERT INTO ") + name +
                  QStringLiteral("  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked%1) ")
                      .arg(embedded ? QStringLiteral(", ProcessID, ProcessStart") : QString()) +
                  QStringLiteral("VALUES   (") + values +
                  (embedded ? QStringLiteral(", %1, %2").arg(pid).arg(quotedSqlString(hv::sys::processStartIdentity(pid)))
                            : QString()) +
                  u')');
  } catch (...) {
    Hold(conn, name);
    UnlockRecord();
    throw;
  }
  Hold(conn, name);
}

void TNvRecordLock::Hold(hv::db::Connection *conn, const QString &name) {
  held_ = name;
  heldOn_ = conn;
  QObject::disconnect(watch_);
  // A connection that closes (or is freed) first drops the lock: the
  // embedded suite keeps lock tables in a file, not per connection.
  watch_ = QObject::connect(conn, &hv::db::Connection::beforeDisconnect, &ds_, [this] { UnlockRecord(); });
}

bool TNvRecordLock::HolderIsGone(hv::db::Connection *conn, const QString &name, const ENvDBLockError &holder) {
  // Only a holder on this computer can be checked.
  if (holder.ComputerName != hv::sys::computerName().left(30)) return false;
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

ENvDBLockError TNvRecordLock::BuildLockError(const QString &name) {
  ENvDBLockError err(kLockRefused, {}, {}, {}, {}, {}, {}, {});
  try {
    hv::db::DataSet *q = ds_.connection()->createDataSet(nullptr);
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
    connection->execute(QStringLiteral("DROP TABLE ") + lockName);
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
