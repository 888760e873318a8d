#pragma once
// The suite's dataset classes. Over the platform's datasets they add two
// decisions: a row is re-read from the server before it is edited, and
// editing or deleting a row takes a pessimistic record lock that other
// workstations see: a global temporary table in tempdb named after the
// database, the table and the row's unique key, whose single row names the
// holder.
#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/table.h"

class ENvDBLockError : public hv::db::DbError {
 public:
  ENvDBLockError(const QString &message, const QString &databaseName, const QString &tableName,
                 const QString &uniqueKey, const QString &computerName, const QString &userName,
                 const QString &programName, const QDateTime &timeLocked)
      : DbError(message), DatabaseName(databaseName), TableName(tableName), UniqueKey(uniqueKey),
        ComputerName(computerName), UserName(userName), ProgramName(programName), TimeLocked(timeLocked) {}
  const char *className() const override { return "ENvDBLockError"; }
  QString DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName;
  QDateTime TimeLocked;
};

// Drops the record-lock table `lockName` (as a dataset's HeldLockName()
// gives it) on `connection`. Callers use it for a lock whose drop a
// rolled-back transaction undid: the post that dropped the lock was part
// of the transaction, so the table is back. A drop that cannot be written
// (a full disk, a lock database another program holds) throws nothing:
// the lock stays this program's, its drop is tried again when the program
// next takes or lets go of a lock on that connection, commits a
// transaction on it or disconnects it, and an edit of that row meanwhile
// holds it again.
void DropRecordLock(hv::db::Connection *connection, const QString &lockName);

// The record locks of several rows of one table, taken at once, each the
// same lock table a dataset editing that row takes. Answers the lock
// tables' names (to let go with UnlockRecords). When another holder has
// one of the rows, nothing of this call stays taken and the
// ENvDBLockError names that holder.
// `database`: the database the table belongs to when it is not `data`'s own.
QStringList LockRecords(hv::db::Connection *data, const QString &table, const QStringList &uniqueKeys,
                        const QString &database = QString());
// Drops the lock tables LockRecords gave; one that cannot be dropped is
// kept as DropRecordLock keeps it.
void UnlockRecords(hv::db::Connection *data, const QStringList &lockNames);

// Whether this program holds the lock table `lockName`: taken through one
// of its suite connections (TNvSQLDatabase), by a dataset editing the row,
// by rows locked together or by a change's rows (changelocks.h), and not
// let go since. A lock held through any other connection (a test's other
// workstation) or by another program is not this program's.
bool HeldByThisProgram(const QString &lockName);
// Forgets lock tables that are gone without a drop (on SQL Server, made
// inside a transaction that rolled back).
void ForgetRecordLocks(const QStringList &lockNames);

// The record lock of one dataset: at most one held lock table at a time.
// The lock is dropped on post, cancel, close, when the dataset is freed and
// when its connection closes.
class TNvRecordLock {
 public:
  explicit TNvRecordLock(hv::db::DataSet &ds) : ds_(ds) {}
  ~TNvRecordLock() {
    UnlockRecord();
    QObject::disconnect(watch_);
    StopWatchingTransaction();
  }
  TNvRecordLock(const TNvRecordLock &) = delete;
  TNvRecordLock &operator=(const TNvRecordLock &) = delete;
  bool recordLocksMake = true;
  // While set, the held lock stays through a post, cancel or close, and an
  // edit of the same row holds it again instead of taking it anew.
  bool keep = false;
  // Takes the lock of the current row (nothing without a UniqueKey field
  // or a connection); ENvDBLockError when another holder has it.
  void LockRecord();
  // Lets go of a held lock (dropped as DropRecordLock drops it). A lock
  // whose SQL Server session is gone (LockSessionGone) is only forgotten:
  // the server dropped it with the session, and a table of that name now
  // is another holder's.
  void UnlockRecord();
  // True when the held lock lived in a SQL Server session that has ended
  // since (the server restarted, the network lost): the row is no longer
  // locked for this program.
  bool LockSessionGone() const;
  // Before a held row is written: a lock whose session is gone, or that
  // was taken inside a transaction since rolled back, is taken again
  // (ENvDBLockError when another holder has the row meanwhile). True when
  // it was taken again.
  bool RetakeIfGone();
  QString heldLockName() const { return held_; }
  // The lock table's name for a row.
  static QString LockTableName(const QString &database, const QString &table, const QString &uniqueKey);

 private:
  void Hold(hv::db::Connection *conn, const QString &name);
  hv::db::DataSet &ds_;
  QString held_;
  QPointer<hv::db::Connection> heldOn_;
  quint64 heldSession_ = 0;  // heldOn_'s session when the lock was taken
  QMetaObject::Connection watch_;
  // A SQL Server lock table made inside a transaction lives only if the
  // transaction is committed: rolled back, the lock is forgotten (the
  // table is gone, and one of that name is another holder's) and taken
  // again before the row is written.
  QMetaObject::Connection rollbackWatch_, commitWatch_;
  bool forgotten_ = false;
  void StopWatchingTransaction();
};

// The suite's locking behaviour over any platform dataset.
template <class Base>
class TNvLockingDataSet : public Base {
 public:
  explicit TNvLockingDataSet(QObject *owner = nullptr) : Base(owner), lock_(*this) {}
  // A dataset freed while it holds a lock drops it (its lock member does).
  ~TNvLockingDataSet() override = default;
  static constexpr const char *NvVersion = "2.1";

  bool RecordLocksMake() const { return lock_.recordLocksMake; }
  void SetRecordLocksMake(bool on) { lock_.recordLocksMake = on; }
  bool RecordLocksCheck() const { return RecordLocksMake(); }
  void SetRecordLocksCheck(bool on) { SetRecordLocksMake(on); }
  // Refresh options: only "before edit" exists.
  bool RefreshBeforeEdit() const { return this->refreshBeforeEdit_; }
  void SetRefreshBeforeEdit(bool on) { this->refreshBeforeEdit_ = on; }
  QString HeldLockName() const { return lock_.heldLockName(); }
  // Drops the lock this dataset holds, if any, without leaving its state.
  void UnlockRecord() { lock_.UnlockRecord(); }
  // Keeps the held lock through a post, cancel or close (and an edit of the
  // same row holds it again) until switched off: a post in a transaction
  // lets go of its row only once the transaction is committed, and a
  // rolled-back post is edited again under the lock it never gave up.
  void SetKeepLock(bool on) { lock_.keep = on; }
  // Runs when an edit is refused because another holder has the row's
  // lock, before the refusal passes on to the caller: the window that
  // edits the row holds it view-only from then on, so that the lock is
  // told once and no other path of the window tries it again.
  std::function<void(const ENvDBLockError &)> onLockRefused;
  // Runs when an edit finds the row no longer stored (another workstation
  // deleted it meanwhile), before the error passes on to the caller: the
  // window that edits the row stops offering it.
  std::function<void(const hv::db::RowNotChangedError &)> onRowGone;
  // Runs when a post of an edited row finds it no longer stored (another
  // workstation deleted it while it was being edited here), before the
  // refusal passes on to the caller, who tells it: the window that edits
  // the row holds it view-only from then on (TRowGoneHold), so that no
  // save of it is offered again.
  std::function<void(const hv::db::RowGoneError &)> onPostRowGone;

  // True when the current row is being edited here or cannot be locked.
  bool IsLocked() {
    using hv::db::DataSetState;
    if (!RecordLocksMake() || !this->active() || this->isEmpty()) return false;
    if (this->state() == DataSetState::Edit || this->state() == DataSetState::Insert) return true;
    try {
      this->edit();
    } catch (...) {
      return true;
    }
    this->cancel();
    return false;
  }

 protected:
  void internalEdit() override {
    try {
      lock_.LockRecord();
    } catch (const ENvDBLockError &e) {
      if (onLockRefused) onLockRefused(e);
      throw;
    }
    try {
      Base::internalEdit();
    } catch (const hv::db::RowNotChangedError &e) {
      lock_.UnlockRecord();
      if (onRowGone) onRowGone(e);
      throw;
    } catch (...) {
      lock_.UnlockRecord();
      throw;
    }
  }
  void internalDelete() override {
    lock_.LockRecord();
    try {
      Base::internalDelete();
    } catch (...) {
      lock_.UnlockRecord();
      throw;
    }
    lock_.UnlockRecord();
  }
  void internalPost() override {
    const bool editing = this->state() == hv::db::DataSetState::Edit;
    // The row's lock went with a session the server ended: it is taken
    // again before the row is written, and the row must still be as it was
    // read (another workstation may have changed it while it was not
    // locked).
    if (editing && lock_.RetakeIfGone() && this->currentRecordChangedMeanwhile())
      throw hv::db::RowNotChangedError(QStringLiteral(
          "The connection to the database was lost while this record was open, and another user has changed it "
          "meanwhile. This change was not saved: close the record and open it again."));
    try {
      Base::internalPost();
    } catch (const hv::db::RowGoneError &e) {
      if (editing && onPostRowGone) onPostRowGone(e);
      throw;
    }
    if (editing && !lock_.keep) lock_.UnlockRecord();
  }
  void internalCancel() override {
    const bool editing = this->state() == hv::db::DataSetState::Edit;
    Base::internalCancel();
    if (editing && !lock_.keep) lock_.UnlockRecord();
  }
  void internalClose() override {
    Base::internalClose();
    if (!lock_.keep) lock_.UnlockRecord();
  }

 private:
  TNvRecordLock lock_;
};

using TNvCustomMSQuery = TNvLockingDataSet<hv::db::DataSet>;
using TNvMSTable = TNvLockingDataSet<hv::db::Table>;
using TNvMSStoredProc = TNvLockingDataSet<hv::db::StoredProc>;

// Queries. Index settings belong to the index-aware query class; a query
// that still carries them is refused when it finishes loading.
class TNvMSQuery : public TNvCustomMSQuery {
 public:
  using TNvCustomMSQuery::TNvCustomMSQuery;
  QString IndexName, TableName;
  QStringList IndexDefs;
  bool AutoLoadIndexDefs = true;
  // Called when the query's settings are complete (as after loading from
  // a form definition).
  virtual void Loaded();
};
