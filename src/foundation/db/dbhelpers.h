#pragma once
// Database helper routines shared by every data module and form: reopen
// with parameters, change the sort order only when it changes, refresh
// without losing the current row, read one value, and hold record locks on
// rows by key for as long as a multi-step operation needs them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"

using hv::db::Connection;
using hv::db::DataSet;

// Switches a dataset to another connection (when one is given) for one
// call, so that its statements join that connection's open transaction;
// closes it and gives it its own connection back when it ends.
class ConnectionSwitch {
 public:
  ConnectionSwitch(DataSet &ds, Connection *other) : ds_(ds), former_(ds.connection()) {
    if (other) ds_.setConnection(other);
  }
  // The dataset is the routine's own for the call: a row it left in edit
  // (the routine failed half-way) was the routine's, never an officer's,
  // and is cancelled with the routine's error on its way.
  ~ConnectionSwitch() {
    try {
      if (ds_.pendingEdit()) ds_.cancel();
      ds_.close();
      ds_.setConnection(former_);
    } catch (...) {
    }
  }
  ConnectionSwitch(const ConnectionSwitch &) = delete;
  ConnectionSwitch &operator=(const ConnectionSwitch &) = delete;

 private:
  DataSet &ds_;
  Connection *former_;
};

// Parameters and reopening. ParamNames holds one name, or several separated
// by "," or ";" whose values are the elements of Values (a QVariantList).
void SetParamsAndOpen(DataSet *dataSet, const QString &paramNames, const QVariant &values);
void SetParamsAndOpenMany(const QList<DataSet *> &dataSets, const QString &paramNames, const QVariant &values);

// A scratch query: closes it, puts `sql` in place of its statement, sets
// the parameters and opens it.
void OpenScratchQuery(DataSet &query, const QString &sql, const hv::db::ParamValues &params = {});

// Sort order.
QString NormalizeOrderBy(const QString &orderBy);
QString GetOrderByTrimmed(const DataSet *query);
void SetOrderByIfChanged(DataSet *dataSet, const QString &orderBy);
void SetOrderByMany(const QList<DataSet *> &dataSets, const QString &orderBy);
void SetTableOrderFields(hv::db::Table *table, const QString &orderFields);
QString ToggleSortDirection(const QString &item);
QString ToggleOrderByDirections(const QString &orderBy);
QString StripSortDirection(const QString &item);
QString MergeOrderBy(const QString &orderBy, const QString &extra);

// Refreshing: reopen and return to the row with the same UniqueKey.
void RefreshAndRelocate(DataSet *dataSet, const QString &sql = QString());
void RefreshQueryAndRelocate(DataSet *query, bool openAlways, const QString &sql = QString());

// The lines of a statement as the source writes them, one string a line.
QStringList SqlLines(std::initializer_list<const char *> lines);

// The first column of the first row (null without a row or a column).
QVariant ExecuteScalar(Connection *connection, const QString &sql, const QVariantList &params = {});

// Runs the dataset's statement (INSERT, UPDATE, DELETE, ...) with its
// macros and parameters, for its effect; returns the rows it changed.
int ExecSQL(DataSet *dataSet);

// Record locks held by key until released, kept in a registry for the run.
bool LockRowByKey(Connection *connection, const QString &tableName, const QString &uniqueKey);
bool UnlockRowByKey(Connection *connection, const QString &tableName, const QString &uniqueKey);
void LockRowsWhere(Connection *connection, const QString &tableName, const QString &where, QStringList *lockedKeys = nullptr);
// Several rows are locked at once (one transaction of the lock tables, not
// one per row); a row held elsewhere refuses them all (ENvDBLockError),
// leaving none of them locked. They are let go together as well.
void UnlockRowsWhere(Connection *connection, const QString &tableName, const QString &where);
void UnlockRowsByKeys(Connection *connection, const QString &tableName, const QStringList &uniqueKeys);
// Drops every held lock and frees its dataset (at shutdown, also after a
// failed start-up).
void ReleaseAllRowLocks();

// A new row gives every bit column of its table a value: each one the
// program has not set yet stores 0, as the suite reads a flag, never NULL
// (the columns a site's table has beyond the ones named, too).
void setUnsetFlagsFalse(DataSet &ds);
