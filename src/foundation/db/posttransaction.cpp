#include "foundation/db/posttransaction.h"

#include <QVariant>
#include <QVector>

using hv::db::DataSetState;

namespace {

struct PendingRecord {
  bool inserting = false;
  QString key;
  QVector<QPair<QString, QVariant>> values;  // the writable fields
};

PendingRecord capture(TNvMSQuery &ds) {
  PendingRecord r;
  r.inserting = ds.state() == DataSetState::Insert;
  if (hv::db::Field *k = ds.findField(QStringLiteral("UNIQUEKEY"))) r.key = k->asString();
  for (const auto &f : ds.fields())
    if (!f->readOnly()) r.values.append({f->fieldName(), f->value()});
  return r;
}

// After a rolled-back post: the record as stored, in edit (or a new
// record again) with the officer's values.
void restore(TNvMSQuery &ds, const PendingRecord &r) {
  ds.close();
  ds.open();
  const bool found = !r.key.isEmpty() && !ds.isEmpty() && ds.locate(QStringLiteral("UNIQUEKEY"), r.key);
  if (found && !r.inserting)
    ds.edit();
  else
    ds.append();
  for (const auto &v : r.values) {
    hv::db::Field *f = ds.findField(v.first);
    if (!f || f->value() == v.second) continue;
    try {
      f->setValue(v.second);
    } catch (const std::exception &) {
    }
  }
}

}  // namespace

void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more,
                       const std::function<void()> &post) {
  const bool pending = dataSet.state() == DataSetState::Edit || dataSet.state() == DataSetState::Insert;
  const PendingRecord record = pending ? capture(dataSet) : PendingRecord{};
  const QString lockName = dataSet.HeldLockName();
  bool posted = false;
  db.startTransaction();
  try {
    if (pending) {
      if (post)
        post();
      else
        dataSet.post();
      posted = true;
    }
    if (more) more();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
    if (posted) {
      // The rollback brought back the lock the post had dropped.
      if (!lockName.isEmpty()) {
        try {
          db.execute(QStringLiteral("DROP TABLE ") + lockName);
        } catch (...) {
        }
      }
      try {
        restore(dataSet, record);
      } catch (...) {
      }
    }
    throw;
  }
}
