#include "platform/db/rowsasread.h"

#include "platform/db/dataset.h"
#include "platform/db/rowchangederror.h"

namespace hv::db {

RowsAsRead::RowsAsRead(Connection &db) : db_(&db) {}
RowsAsRead::~RowsAsRead() = default;
RowsAsRead::RowsAsRead(RowsAsRead &&) noexcept = default;

void RowsAsRead::read(const QString &table, const QString &where, const ParamValues &params) {
  Part part{table, where, params, std::make_unique<DataSet>()};
  part.rows->setObjectName(table);
  part.rows->setConnection(db_);
  part.rows->setSqlText(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
  for (const auto &[name, value] : params)
    if (Param *p = part.rows->findParam(name)) p->value = value;
  part.rows->open();
  parts_.push_back(std::move(part));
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
      rows.first();
      rows.deleteRecord();
    }
  }
  // Nothing the change takes along may stay behind: a row stored
  // elsewhere since the rows were read was never part of the decision.
  for (const Part &part : parts_) {
    const ResultSet rs =
        db_->select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(part.table, part.where), part.params);
    if (!rs.rows.empty() && rs.rows.front().value(0).toInt() > 0) throw RowChangedError(rowChangedMessage());
  }
}

}  // namespace hv::db
