#include "foundation/db/dbhelpers.h"


#include <memory>
#include <vector>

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

struct HeldRow {
  QString key;
  std::unique_ptr<TNvMSQuery> dataSet;
};
std::vector<HeldRow> &registry() {
  static std::vector<HeldRow> r;
  return r;
}

}  // namespace

void SetParamsAndOpen(DataSet *dataSet, const QString &paramNames, const QVariant &values) {
  SetParamsAndOpenMany({dataSet}, paramNames, values);
}

void SetParamsAndOpenMany(const QList<DataSet *> &dataSets, const QString &paramNames, const QVariant &values) {
  hv::ui::BusyCursor busy;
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
  ds->setSqlText(QStringLiteral("SELECT UniqueKey FROM ") + tableName + QStringLiteral(" WHERE UniqueKey = ") +
                 hv::db::quotedSqlString(uniqueKey));
  ds->open();
  if (ds->isEmpty()) return false;
  ds->edit();  // takes the record lock; a refused lock passes to the caller
  registry().push_back(HeldRow{uniqueKey, std::move(ds)});
  return true;
}

bool UnlockRowByKey(Connection *, const QString &, const QString &uniqueKey) {
  auto &r = registry();
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it->key == uniqueKey) {
      it->dataSet->cancel();
      r.erase(it);
      return true;
    }
  return false;
}

void LockRowsWhere(Connection *connection, const QString &tableName, const QString &where, QStringList *lockedKeys) {
  std::unique_ptr<DataSet> scan(connection->createDataSet(nullptr));
  scan->setSqlText(QStringLiteral("SELECT UniqueKey FROM ") + tableName + QStringLiteral(" WHERE ") + where);
  scan->open();
  if (lockedKeys) lockedKeys->clear();
  QStringList taken;
  for (int r = 0; r < scan->recordCount(); ++r) {
    const QString key = scan->valueAt(r, 0).toString();
    try {
      if (lockedKeys) *lockedKeys << key;
      LockRowByKey(connection, tableName, key);
      taken << key;
    } catch (...) {
      if (lockedKeys) lockedKeys->clear();
      for (int i = taken.size() - 1; i >= 0; --i) UnlockRowByKey(connection, tableName, taken[i]);
      throw;
    }
  }
}

void UnlockRowsWhere(Connection *connection, const QString &tableName, const QString &where) {
  std::unique_ptr<DataSet> scan(connection->createDataSet(nullptr));
  scan->setSqlText(QStringLiteral("SELECT UniqueKey FROM ") + tableName + QStringLiteral(" WHERE ") + where);
  scan->open();
  for (int r = 0; r < scan->recordCount(); ++r) UnlockRowByKey(connection, tableName, scan->valueAt(r, 0).toString());
}

void ReleaseAllRowLocks() {
  // Each row's lock is dropped (its edit cancelled) before the registry
  // forgets it, newest first; a failing drop does not keep the others.
  auto &r = registry();
  while (!r.empty()) {
    HeldRow held = std::move(r.back());
    r.pop_back();
    try {
      held.dataSet->cancel();
    } catch (...) {
    }
    held.dataSet->UnlockRecord();
  }
}

void OpenScratchQuery(DataSet &query, const QString &sql, const hv::db::ParamValues &params) {
  query.close();
  query.setSqlText(sql);
  for (const auto &[name, value] : params) query.paramByName(name).value = value;
  query.open();
}
