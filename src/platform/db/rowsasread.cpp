/*
 * Reads the rows a change takes along into datasets it owns, one Part per read, keeping the table,
 * WHERE text and parameters so the same WHERE can be counted again later. readShown adds a check
 * of a shown list against the rows just read, matched by primary key: a shown row whose key is
 * stored nowhere raises RowGoneError, and a compared value that differs raises RowChangedError.
 * values gathers one column over every part in read order. deleteAll deletes each part's rows and
 * then counts each WHERE again, so read or readShown must come first.
 */
#include "platform/db/rowsasread.h"

#include <algorithm>

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"

namespace hv::db {

RowsAsRead::RowsAsRead(Connection &db) : db_(&db) {}
RowsAsRead::~RowsAsRead() = default;
RowsAsRead::RowsAsRead(RowsAsRead &&) noexcept = default;

void RowsAsRead::read(const QString &table, const QString &where, const ParamValues &params) {
  // The Part owns its dataset, which stays open for values and deleteAll; parts_ keeps the read
  // order.
  Part part{table, where, params, std::make_unique<DataSet>()};
  part.rows->setObjectName(table);
  part.rows->setConnection(db_);
  part.rows->setSqlText(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
  // A name the SQL text does not use finds no parameter and is skipped.
  for (const auto &[name, value] : params)
    if (Param *p = part.rows->findParam(name)) p->value = value;
  part.rows->open();
  parts_.push_back(std::move(part));
}

namespace {
// A value as a decision compares it: binary values are left out, as the
// as-read DELETE leaves them out.
bool comparable(const Field &f, const QVariant &v) {
  // Only stored columns of a known, non-binary type are compared; a calculated field or one
  // without an origin column never counts.
  return !f.calculated() && !f.originColumn().isEmpty() && f.dataType() != FieldType::Blob &&
         f.dataType() != FieldType::Unknown && v.typeId() != QMetaType::QByteArray;
}

const Field *columnOf(const DataSet &ds, const QString &column) {
  // Case-insensitive, so a key column "EventId" matches a field whose origin is "EVENTID"; the
  // first such field wins.
  for (const auto &f : ds.fields())
    if (!f->calculated() && f->originColumn().compare(column, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}
}  // namespace

void RowsAsRead::readShown(const QString &table, const QString &where, const ParamValues &params,
                           const DataSet &shown) {
  read(table, where, params);
  const DataSet &rows = *parts_.back().rows;
  const QStringList keys = db_->primaryKey(table);
  // Without key columns a shown row cannot be matched to a read row, so the check refuses to run.
  if (keys.isEmpty()) throw DbError(QStringLiteral("%1: Key fields of %2 are not known").arg(shown.name(), table));
  QVector<const Field *> shownKeys, readKeys;
  for (const QString &k : keys) {
    shownKeys << columnOf(shown, k);
    readKeys << columnOf(rows, k);
    if (!shownKeys.back() || !readKeys.back())
      throw DbError(QStringLiteral("%1: Key fields of %2 are not known").arg(shown.name(), table));
  }
  const auto keyOf = [](const DataSet &ds, const QVector<const Field *> &fields, int row) {
    QVariantList key;
    for (const Field *f : fields) key << ds.valueAt(row, f->index());
    return key;
  };
  // A row being edited or added in the list shows the officer's typing,
  // not what is stored: its own save decides on it.
  const bool pending = shown.state() == DataSetState::Edit || shown.state() == DataSetState::Insert;
  for (int s = 0; s < shown.recordCount(); ++s) {
    if (pending && s == shown.recNo()) continue;
    const QVariantList key = keyOf(shown, shownKeys, s);
    // A row without its key was never stored as such: nothing to rest on.
    if (std::any_of(key.begin(), key.end(), [](const QVariant &v) { return !v.isValid() || v.isNull(); })) continue;
    int found = -1;
    // Each shown row scans every read row for an equal key, so the cost grows with shown rows
    // times read rows.
    for (int r = 0; r < rows.recordCount() && found < 0; ++r)
      if (keyOf(rows, readKeys, r) == key) found = r;
    if (found < 0) {
      // Not reached: outside what the change takes along, or gone.
      QStringList match;
      ParamValues pv;
      // For keys EventId and PersonNo this builds "[EventId] = :K0 AND [PersonNo] = :K1", with K0
      // and K1 bound to the shown row's key values.
      for (int i = 0; i < keys.size(); ++i) {
        match << QStringLiteral("[%1] = :K%2").arg(keys[i]).arg(i);
        pv << qMakePair(QStringLiteral("K%1").arg(i), key[i]);
      }
      const ResultSet rs = db_->select(
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, match.join(QStringLiteral(" AND "))), pv);
      // A count above zero means the row is stored but outside the WHERE, and it is left
      // unchecked.
      if (rs.rows.empty() || rs.rows.front().value(0).toInt() == 0) throw RowGoneError(rowGoneMessage());
      continue;
    }
    for (const auto &f : rows.fields()) {
      const QVariant stored = rows.valueAt(found, f->index());
      if (!comparable(*f, stored)) continue;
      const Field *g = columnOf(shown, f->originColumn());
      if (!g) continue;
      const QVariant seen = shown.valueAt(s, g->index());
      if (!comparable(*g, seen)) continue;
      // Null and invalid count alike: two nulls are equal, while a null against a value is a
      // change.
      const bool storedNull = !stored.isValid() || stored.isNull(), seenNull = !seen.isValid() || seen.isNull();
      if (storedNull != seenNull || (!storedNull && stored != seen)) throw RowChangedError(rowChangedMessage());
    }
  }
}

QVariantList RowsAsRead::values(const QString &table, const QString &column) const {
  QVariantList out;
  for (const Part &part : parts_) {
    if (part.table.compare(table, Qt::CaseInsensitive) != 0) continue;
    const Field *f = part.rows->findField(column);
    if (!f) continue;
    for (int row = 0; row < part.rows->recordCount(); ++row) out << part.rows->valueAt(row, f->index());
  }
  return out;
}

void RowsAsRead::deleteAll() {
  for (Part &part : parts_) {
    DataSet &rows = *part.rows;
    while (!rows.isEmpty()) {
      // Each pass deletes the current first row, so the loop ends only once the dataset is empty.
      rows.first();
      rows.deleteRecord();
    }
  }
  // Nothing the change takes along may stay behind: a row stored
  // elsewhere since the rows were read was never part of the decision.
  for (const Part &part : parts_) {
    // The same WHERE and parameters as the read: any row it still reaches after every read row was
    // deleted was stored since the read.
    const ResultSet rs =
        db_->select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(part.table, part.where), part.params);
    if (!rs.rows.empty() && rs.rows.front().value(0).toInt() > 0) throw RowChangedError(rowChangedMessage());
  }
}

}  // namespace hv::db
