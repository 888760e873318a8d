#pragma once
// Small helpers shared by the booking data module's operation units.
#include <QString>
#include <QVariant>
#include <exception>

#include "foundation/db/nvsqldatabase.h"
#include "platform/db/dataset.h"

namespace karrow_detail {

inline QString fieldText(hv::db::DataSet &ds, const char *name) {
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}

inline QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Changes a property location's count by `count` (a statement on CFGPROPL
// with the parameter LOCKEY), then its availability follows the count:
// free while ONLOC < ALLOW.
inline void CountOnPropertyLocation(TNvSQLDatabase &db, int locKey, const QString &count) {
  const hv::db::ParamValues p{{QStringLiteral("LOCKEY"), locKey}};
  db.execute(count, p);
  db.execute(QStringLiteral("UPDATE CFGPROPL SET AVAILABLE = 1 WHERE LOCKEY = :LOCKEY AND ONLOC < ALLOW"), p);
  db.execute(QStringLiteral("UPDATE CFGPROPL SET AVAILABLE = 0 WHERE LOCKEY = :LOCKEY AND ONLOC >= ALLOW"), p);
}

// Runs `body` inside a transaction of `db`: committed when it returns,
// rolled back when it throws (the error passes on).
template <class Body>
void inTransaction(TNvSQLDatabase &db, Body &&body) {
  db.startTransaction();
  try {
    body();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
    throw;
  }
}

// The first column of the first row of a statement whose parameters are
// :P1, :P2, ... in the order of `values` (null without a row).
inline QVariant scalar(TNvSQLDatabase &db, const QString &sql, const QVariantList &values) {
  hv::db::ParamValues params;
  for (int i = 0; i < values.size(); ++i) params.append({QStringLiteral("P%1").arg(i + 1), values[i]});
  const auto rs = db.select(sql, params);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

// Cancels a pending insert or edit of a dataset, quietly.
inline void cancelPending(hv::db::DataSet &ds) {
  try {
    if (ds.state() == hv::db::DataSetState::Insert || ds.state() == hv::db::DataSetState::Edit) ds.cancel();
  } catch (...) {
  }
}

// After a change of a list that was refused or failed (a row another
// workstation changed or deleted meanwhile, a database error): its pending
// edit is dropped and the list is read again as stored, on the same row
// where it still is, so that the officer does not act again on old values.
void showAsStored(hv::db::DataSet &list);

inline bool inEditOrInsert(const hv::db::DataSet &ds) {
  return ds.state() == hv::db::DataSetState::Insert || ds.state() == hv::db::DataSetState::Edit;
}

}  // namespace karrow_detail
