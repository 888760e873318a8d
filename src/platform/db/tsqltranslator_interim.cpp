#include "platform/db/tsqltranslator.h"

namespace hv::db {
Translation translateTSql(const QString &tsql, const TranslateContext &) {
  Translation t;
  t.sql = tsql;
  return t;
}
void registerSuiteFunctions(sqlite3 *) {}
}  // namespace hv::db
