#include "foundation/db/restsonstored.h"

#include <algorithm>

#include "foundation/db/nvdatasets.h"

TParentRecordLock::TParentRecordLock(hv::db::Connection &db, const QString &table, const QString &key) : db_(db) {
  if (!key.isEmpty()) names_ = LockRecords(&db, table, {key});
}

TParentRecordLock::~TParentRecordLock() {
  if (names_.isEmpty()) return;
  try {
    UnlockRecords(&db_, names_);
  } catch (...) {
    // Kept as the program's own and dropped later (UnlockRecords).
  }
}

bool StoredNow(hv::db::Connection &db, const QString &table, const QString &key) {
  return !db.select(QStringLiteral("SELECT UNIQUEKEY FROM %1 WHERE UNIQUEKEY = :UNIQUEKEY").arg(table),
                    {{QStringLiteral("UNIQUEKEY"), key}})
              .rows.empty();
}

QStringList StoredKeys(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params) {
  QStringList keys;
  for (const auto &row : db.select(sql, params).rows) keys << row.value(0).toString().trimmed();
  std::sort(keys.begin(), keys.end());
  return keys;
}
