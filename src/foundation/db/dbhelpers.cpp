#include "foundation/db/dbhelpers.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/db/boundmacro.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/cursor.h"

using hv::db::DbError;

namespace {

QStringList splitNames(const QString &paramNames) {
  QString s = paramNames;
  s.replace(u';', u',');
  QStringList names;
  for (const QString &n : s.split(u',')) names << n.trimmed();
  return names;
}

void setParams(DataSet *ds, const QString &paramNames, const QVariant &values) {
  const QStringList names = splitNames(paramNames);
  if (names.size() == 1) {
    ds->paramByName(paramNames.trimmed()).value = values;
    return;
  }
  const QVariantList list = values.toList();
  for (int i = 0; i < names.size(); ++i) ds->paramByName(names[i]).value = list.value(i);
}

QStringList splitOrderBy(const QString &orderBy) {
  QStringList items;
  for (const QString &i : orderBy.split(u',', Qt::SkipEmptyParts)) {
    const QString t = i.trimmed().toUpper();
    if (!t.isEmpty()) items << t;
  }
  return items;
}

// A held row lock: either a dataset editing the row (LockRowByKey), or a
// lock table taken together with others (LockRowsWhere) and the connection
// it was taken for.
struct HeldRow {
  QString key;
  std::unique_ptr<TNvMSQuery> dataSet;
  QString lockName;
  QPointer<Connection> connection;
};
std::vector<HeldRow> &registry() {
  static std::vector<HeldRow> r;
  return r;
}

// Lets go of the given held rows (removed from the registry): the lock
// tables taken together are dropped together, each per connection.
void letGo(std::vector<HeldRow> rows) {
  QList<QPair<QPointer<Connection>, QStringList>> tables;
  for (HeldRow &held : rows) {
    if (held.dataSet) {
      try {
        held.dataSet->cancel();
      } catch (...) {
      }
      held.dataSet->UnlockRecord();
      continue;
    }
    if (held.lockName.isEmpty() || !held.connection) continue;
    auto it = std::find_if(tables.begin(), tables.end(), [&](const auto &t) { return t.first == held.connection; });
    if (it == tables.end()) {
      tables.append({held.connection, {}});
      it = tables.end() - 1;
    }
    it->second << held.lockName;
  }
  for (const auto &[connection, names] : tables)
    if (connection) UnlockRecords(connection, names);
}

// Takes the rows of the registry whose keys are among `keys` (the newest
// of each key; every one when `keys` is empty and `all` is set).
std::vector<HeldRow> takeHeld(const QStringList &keys, bool all = false) {
  auto &r = registry();
  std::vector<HeldRow> taken;
  for (const QString &key : keys)
    for (auto it = r.rbegin(); it != r.rend(); ++it)
      if (it->key == key) {
        taken.push_back(std::move(*it));
        r.erase(std::next(it).base());
        break;
      }
  if (all)
    while (!r.empty()) {
      taken.push_back(std::move(r.back()));
      r.pop_back();
    }
  return taken;
}

// The keys of the rows of `tableName` that `where` reaches, its values
// bound from `params`.
QStringList keysWhere(Connection *connection, const QString &tableName, const QString &where,
                      const hv::db::ParamValues &params) {
  std::unique_ptr<DataSet> scan(connection->createDataSet(nullptr));
  scan->setSqlText(QStringLiteral("SELECT UniqueKey FROM ") + tableName + QStringLiteral(" WHERE ") + where);
  for (const auto &[name, value] : params) scan->paramByName(name).value = value;
  scan->open();
  QStringList keys;
  keys.reserve(scan->recordCount());
  for (int r = 0; r < scan->recordCount(); ++r) keys << scan->valueAt(r, 0).toString();
  return keys;
}

// A connection that closes drops the lock tables taken for it, as a
// dataset's own lock is dropped (the embedded suite keeps lock tables in a
// file, not per connection). The rows stay held until let go.
void watchConnection(Connection *connection) {
  static QSet<Connection *> watched;
  if (watched.contains(connection)) return;
  watched.insert(connection);
  QObject::connect(connection, &QObject::destroyed, [connection] { watched.remove(connection); });
  QObject::connect(connection, &Connection::beforeDisconnect, connection, [connection] {
    QStringList names;
    for (HeldRow &held : registry())
      if (!held.dataSet && held.connection == connection && !held.lockName.isEmpty()) {
        names << held.lockName;
        held.lockName.clear();
      }
    UnlockRecords(connection, names);
  });
}

}  // namespace

void SetParamsAndOpen(DataSet *dataSet, const QString &paramNames, const QVariant &values) {
  SetParamsAndOpenMany({dataSet}, paramNames, values);
}

void SetParamsAndOpenMany(const QList<DataSet *> &dataSets, const QString &paramNames, const QVariant &values) {
  hv::ui::BusyCursor busy;
  // A pending edit of any of them refuses the whole call before anything
  // is reopened.
  for (DataSet *ds : dataSets) ds->refuseOverPendingEdit(QStringLiteral("SetParamsAndOpen"));
  for (DataSet *ds : dataSets) {
    try {
      ds->close();
      setParams(ds, paramNames, values);
      ds->open();
    } catch (const DbError &e) {
      throw DbError(e.message() + QStringLiteral("\nDataSet: ") + ds->name(), e.nativeCode());
    }
  }
}

QString NormalizeOrderBy(const QString &orderBy) {
  QString s = orderBy;
  s.remove(u' ');
  return s.toUpper().trimmed();
}

QString GetOrderByTrimmed(const DataSet *query) { return hv::db::orderByClause(query->sqlText()).trimmed(); }

void SetOrderByIfChanged(DataSet *dataSet, const QString &orderBy) { SetOrderByMany({dataSet}, orderBy); }

void SetOrderByMany(const QList<DataSet *> &dataSets, const QString &orderBy) {
  for (DataSet *ds : dataSets)
    if (NormalizeOrderBy(GetOrderByTrimmed(ds)) != NormalizeOrderBy(orderBy))
      ds->refuseOverPendingEdit(QStringLiteral("SetOrderByIfChanged"));
  for (DataSet *ds : dataSets) {
    if (NormalizeOrderBy(GetOrderByTrimmed(ds)) == NormalizeOrderBy(orderBy)) continue;
    const bool wasOpen = ds->active();
    const QString oldSql = ds->sqlText();
    const hv::db::Field *keyField = wasOpen && !ds->isEmpty() ? ds->findField(QStringLiteral("UNIQUEKEY")) : nullptr;
    const QString key = keyField ? keyField->asString() : QString();
    const auto params = ds->params();
    const auto putBack = [ds, &params](const QString &sql) {
      ds->setSqlText(sql);
      for (const auto &p : params)
        if (auto *np = ds->findParam(p.name)) np->value = p.value;
    };
    putBack(hv::db::replaceOrderBy(oldSql, orderBy));
    if (!wasOpen) continue;
    try {
      ds->open();
    } catch (...) {
      // An order the database refuses leaves the dataset as it was: its
      // statement, its rows read again and the same row current.
      putBack(oldSql);
      try {
        ds->open();
        if (!key.isEmpty()) ds->locate(QStringLiteral("UNIQUEKEY"), key);
      } catch (...) {
      }
      throw;
    }
  }
}

void SetTableOrderFields(hv::db::Table *table, const QString &orderFields) { table->setOrderFields(orderFields); }

QString ToggleSortDirection(const QString &item) {
  QString r = item;
  if (item.endsWith(QLatin1String(" DESC"))) {
    const int at = r.indexOf(QLatin1String(" DESC"), 0, Qt::CaseInsensitive);
    return r.replace(at, 5, QStringLiteral(" ASC"));
  }
  if (item.endsWith(QLatin1String(" ASC"))) {
    const int at = r.indexOf(QLatin1String(" ASC"), 0, Qt::CaseInsensitive);
    return r.replace(at, 4, QStringLiteral(" DESC"));
  }
  return r + QStringLiteral(" DESC");
}

QString ToggleOrderByDirections(const QString &orderBy) {
  QStringList out;
  for (const QString &i : splitOrderBy(orderBy)) out << ToggleSortDirection(i);
  return out.join(u',');
}

QString StripSortDirection(const QString &item) {
  QString r = item;
  int at = r.indexOf(QLatin1String(" ASC"), 0, Qt::CaseInsensitive);
  if (at >= 0) r.remove(at, 4);
  at = r.indexOf(QLatin1String(" DESC"), 0, Qt::CaseInsensitive);
  if (at >= 0) r.remove(at, 5);
  return r;
}

QString MergeOrderBy(const QString &orderBy, const QString &extra) {
  QStringList items = splitOrderBy(orderBy);
  QStringList bare;
  for (const QString &i : items) bare << StripSortDirection(i);
  for (const QString &e : splitOrderBy(extra))
    if (!bare.contains(StripSortDirection(e))) items << e;
  return items.join(u',');
}

void RefreshQueryAndRelocate(DataSet *query, bool openAlways, const QString &sql) {
  query->refuseOverPendingEdit(QStringLiteral("RefreshAndRelocate"));
  hv::ui::BusyCursor busy;
  QVariant key;
  bool hasKey = false;
  const bool wasOpen = query->active();
  if (wasOpen) {
    if (hv::db::Field *f = query->findField(QStringLiteral("UniqueKey")); f && !query->isEmpty()) {
      key = f->value();
      hasKey = true;
    }
  }
  query->close();
  if (!sql.isEmpty()) {
    const auto params = query->params();
    query->setSqlText(sql);
    for (const auto &p : params)
      if (auto *np = query->findParam(p.name)) np->value = p.value;
  }
  if (!wasOpen && !openAlways) return;
  query->open();
  if (!hasKey) return;
  const int col = query->fieldByName(QStringLiteral("UniqueKey")).index();
  for (int r = 0; r < query->recordCount(); ++r)
    if (query->valueAt(r, col).toString() == key.toString()) {
      query->setRecNo(r);
      return;
    }
  query->first();
}

void RefreshAndRelocate(DataSet *dataSet, const QString &sql) { RefreshQueryAndRelocate(dataSet, false, sql); }

QStringList SqlLines(std::initializer_list<const char *> lines) {
  QStringList r;
  for (const char *l : lines) r << QString::fromUtf8(l);
  return r;
}

QVariant ExecuteScalar(Connection *connection, const QString &sql, const QVariantList &params) {
  std::unique_ptr<DataSet> ds(connection->createDataSet(nullptr));
  ds->setReadOnly(true);
  ds->setSqlText(sql);
  for (int i = 0; i < ds->params().size() && i < params.size(); ++i) ds->params()[i].value = params[i];
  ds->open();
  if (ds->fieldCount() == 0 || ds->isEmpty()) return {};
  return ds->fieldAt(0).value();
}

int ExecSQL(DataSet *dataSet) {
  if (!dataSet->connection()) throw DbError(QStringLiteral("%1: Connection is not defined").arg(dataSet->name()));
  hv::db::ParamValues values;
  for (const hv::db::Param &p : dataSet->params()) values << qMakePair(p.name, p.value);
  return dataSet->connection()->execute(dataSet->finalSql(), values);
}

bool LockRowByKey(Connection *connection, const QString &tableName, const QString &uniqueKey) {
  auto ds = std::make_unique<TNvMSQuery>();
  ds->setConnection(connection);
  ds->setSqlText(QStringLiteral("SELECT UniqueKey FROM ") + tableName + QStringLiteral(" WHERE UniqueKey = :UniqueKey"));
  ds->paramByName(QStringLiteral("UniqueKey")).value = uniqueKey;
  ds->open();
  if (ds->isEmpty()) return false;
  ds->edit();  // takes the record lock; a refused lock passes to the caller
  registry().push_back(HeldRow{uniqueKey, std::move(ds), QString(), nullptr});
  return true;
}

bool UnlockRowByKey(Connection *, const QString &, const QString &uniqueKey) {
  std::vector<HeldRow> held = takeHeld({uniqueKey});
  if (held.empty()) return false;
  letGo(std::move(held));
  return true;
}

void LockRowsWhere(Connection *connection, const QString &tableName, const QString &where, QStringList *lockedKeys) {
  LockRowsWhere(connection, tableName, where, {}, lockedKeys);
}

void LockRowsWhere(Connection *connection, const QString &tableName, const QString &where,
                   const hv::db::ParamValues &params, QStringList *lockedKeys) {
  const QStringList keys = keysWhere(connection, tableName, where, params);
  if (lockedKeys) lockedKeys->clear();
  // On SQL Server a lock table made inside a transaction goes with its
  // rollback: the rows are then no longer held, and nothing is dropped
  // (a table of that name since is another holder's). A lock the program
  // held already stays as it was.
  QStringList madeInTransaction;
  if (connection->dialect() == hv::db::Dialect::SqlServer && connection->inTransaction())
    for (const QString &key : std::as_const(keys)) {
      const QString name = TNvRecordLock::LockTableName(connection->databaseName(), tableName, key);
      if (!HeldByThisProgram(name)) madeInTransaction << name;
    }
  // All the rows' lock tables at once: a row another holder has refuses
  // the lot, and nothing of this call stays taken.
  const QStringList names = LockRecords(connection, tableName, keys);
  watchConnection(connection);
  auto &r = registry();
  for (int i = 0; i < keys.size(); ++i) r.push_back(HeldRow{keys[i], nullptr, names.value(i), connection});
  if (lockedKeys) *lockedKeys = keys;
  if (madeInTransaction.isEmpty()) return;
  const QPointer<Connection> target(connection);
  auto ended = std::make_shared<QList<QMetaObject::Connection>>();
  auto stop = [ended] {
    for (const QMetaObject::Connection &c : std::as_const(*ended)) QObject::disconnect(c);
  };
  *ended << QObject::connect(connection, &Connection::afterCommit, connection, stop)
         << QObject::connect(connection, &Connection::afterRollback, connection, [target, madeInTransaction, stop] {
              stop();
              QStringList gone;
              for (HeldRow &held : registry())
                if (!held.dataSet && held.connection == target && madeInTransaction.contains(held.lockName)) {
                  gone << held.lockName;
                  held.lockName.clear();
                }
              ForgetRecordLocks(gone);
            });
}

void UnlockRowsByKeys(Connection *, const QString &, const QStringList &uniqueKeys) { letGo(takeHeld(uniqueKeys)); }

void UnlockRowsWhere(Connection *connection, const QString &tableName, const QString &where) {
  UnlockRowsWhere(connection, tableName, where, {});
}

void UnlockRowsWhere(Connection *connection, const QString &tableName, const QString &where,
                     const hv::db::ParamValues &params) {
  letGo(takeHeld(keysWhere(connection, tableName, where, params)));
}

void ReleaseAllRowLocks() {
  // Every held lock is dropped before the registry forgets it, newest
  // first; a failing drop does not keep the others.
  letGo(takeHeld({}, true));
}

void SetBoundMacro(DataSet &dataSet, const QString &macro, const QString &text, const hv::db::ParamValues &values) {
  dataSet.macroByName(macro).value = text;
  dataSet.setSql(dataSet.sql());
  for (const auto &[name, value] : values) dataSet.paramByName(name).value = value;
}

void OpenScratchQuery(DataSet &query, const QString &sql, const hv::db::ParamValues &params) {
  query.close();
  query.setSqlText(sql);
  for (const auto &[name, value] : params) query.paramByName(name).value = value;
  query.open();
}

void setUnsetFlagsFalse(DataSet &ds) {
  for (const auto &f : ds.fields())
    if (f->dataType() == hv::db::FieldType::Boolean && !f->readOnly() && f->isNull()) f->setValue(false);
}
