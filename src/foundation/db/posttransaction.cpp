#include "foundation/db/posttransaction.h"
#include "foundation/db/restsonstored.h"
#include "platform/db/commitanswerlost.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "platform/db/rowchangederror.h"

#include <QScopeGuard>

#include <utility>

using hv::db::DataSetState;

TPendingRecord::TPendingRecord(hv::db::DataSet &ds) {
  pending_ = ds.active() && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert);
  if (!pending_) return;
  inserting_ = ds.state() == DataSetState::Insert;
  if (hv::db::Field *k = ds.findField(QStringLiteral("UNIQUEKEY"))) key_ = k->asString();
  for (const auto &f : ds.fields())
    if (!f->readOnly()) values_.append({f->fieldName(), f->value()});
}

void TPendingRecord::Restore(hv::db::DataSet &ds) const {
  if (!pending_) return;
  if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.cancel();
  ds.close();
  ds.open();
  // A new record found stored was stored by the save whose answer was
  // lost with the connection: it is edited from now on, never added twice.
  const bool found = !key_.isEmpty() && !ds.isEmpty() && ds.locate(QStringLiteral("UNIQUEKEY"), key_);
  if (found)
    ds.edit();
  else
    ds.append();
  for (const auto &v : values_) {
    hv::db::Field *f = ds.findField(v.first);
    if (!f || f->value() == v.second) continue;
    try {
      f->setValue(v.second);
    } catch (const std::exception &) {
    }
  }
}

void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more) {
  PostInTransaction(db, dataSet, [&dataSet] { dataSet.post(); }, more);
}

namespace {

// Whether the error being handled is an `Error`: a row found changed by
// another user since it was read (hv::db::RowChangedError, nothing of the
// change written), a COMMIT whose answer was lost with the connection
// (hv::db::DbCommitAnswerLostError, the change may be stored).
template <class Error>
bool Handling() {
  try {
    throw;
  } catch (const Error &) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int RestOnStoredRow(hv::db::DataSet &ds, const QStringList &givenUp) {
  QVector<QVariant> pending;
  for (const auto &f : ds.fields()) pending << f->value();
  // The same edit goes on: what a window does as an edit begins or is
  // given up (its checks, its rows) is not done again here.
  using Handler = hv::db::DataSet::Handler;
  Handler *const handlers[] = {&ds.beforeEdit, &ds.afterEdit, &ds.beforeCancel, &ds.afterCancel};
  QVector<Handler> saved;
  for (Handler *h : handlers) saved << std::exchange(*h, Handler());
  const auto restore = qScopeGuard([&] {
    for (int i = 0; i < saved.size(); ++i) *handlers[i] = saved[i];
  });
  ds.cancel();
  QVector<QVariant> read;
  for (const auto &f : ds.fields()) read << f->value();
  ds.edit();
  int kept = 0;
  for (const auto &f : ds.fields()) {
    const int i = f->index();
    if (f->calculated() || f->readOnly() || pending.value(i) == read.value(i)) continue;
    if (givenUp.contains(f->fieldName(), Qt::CaseInsensitive)) continue;
    ++kept;
    if (f->value() != pending.value(i)) f->setValue(pending.value(i));
  }
  return kept;
}

namespace {

void Post(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &post,
          const std::function<void()> &more, bool editAgain) {
  // What the window's controls hold typed belongs to the record: taken
  // (or refused) before the transaction opens, and kept if it fails.
  dataSet.takePendingInput();
  const TPendingRecord record(dataSet);
  bool posted = false;
  // The row stays locked until the transaction is committed: a failed save
  // (the lock database's writes included: a full disk) puts the officer's
  // values back into edit under the lock the window holds, never taking it
  // anew.
  dataSet.SetKeepLock(true);
  auto letGo = [&dataSet] {
    dataSet.SetKeepLock(false);
    if (dataSet.state() != DataSetState::Edit) dataSet.UnlockRecord();
  };
  try {
    db.startTransaction();
  } catch (...) {
    dataSet.SetKeepLock(false);
    throw;
  }
  try {
    if (record.pending()) {
      post();
      posted = true;
    }
    if (more) more();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
    if (posted || (record.pending() && dataSet.state() == DataSetState::Browse)) {
      try {
        // A save whose answer was lost with the connection that is found
        // stored as the officer gave it is shown as stored, not left in
        // edit to be saved (and audited) a second time.
        record.Restore(dataSet);
        if (Handling<hv::db::DbCommitAnswerLostError>() && dataSet.state() == DataSetState::Edit && !dataSet.modified())
          dataSet.cancel();
      } catch (...) {
      }
    } else if (!record.inserting() && dataSet.state() == DataSetState::Edit && Handling<hv::db::RowChangedError>()) {
      try {
        RestOnStoredRow(dataSet);
      } catch (...) {
      }
    }
    letGo();
    throw;
  }
  if (editAgain && record.pending()) {
    // Still kept: the edit holds the same lock again.
    try {
      dataSet.edit();
    } catch (...) {
    }
  }
  letGo();
}

}  // namespace

void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &post,
                       const std::function<void()> &more) {
  Post(db, dataSet, post, more, false);
}

void PostInTransactionAndEdit(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more) {
  Post(db, dataSet, [&dataSet] { dataSet.post(); }, more, true);
}

namespace {

// Whether the record `dataSet` edits is no longer stored: another
// workstation deleted it while it was being edited here. A record that
// cannot be looked at (no key, the database failing) counts as stored.
bool DeletedMeanwhile(const hv::db::DataSet &dataSet) {
  const hv::db::Field *key = dataSet.findField(QStringLiteral("UNIQUEKEY"));
  if (!key || key->asString().isEmpty() || !dataSet.connection() || dataSet.updatingTable().isEmpty()) return false;
  try {
    return !StoredNow(*dataSet.connection(), dataSet.updatingTable(), key->asString());
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace

bool CancelWithItsRow(hv::db::DataSet &dataSet, const std::function<void()> &cancelRow) {
  if (!dataSet.active()) return false;
  const DataSetState state = dataSet.state();
  if (state != DataSetState::Edit && state != DataSetState::Insert) return false;
  const bool stored = state == DataSetState::Edit;
  // An edit held view-only since it began could not be stored (the
  // refusal was told), nor one of a record another workstation deleted
  // meanwhile: giving it up is no cancel of a change, no row.
  if (stored && cancelRow && !hv::db::editHeld(dataSet) && !DeletedMeanwhile(dataSet)) cancelRow();
  dataSet.cancel();
  return stored;
}
