#include "sqlite_fixture.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/db/sqlitefunctions.h"

namespace hv::test {

SqliteMemoryDb::SqliteMemoryDb() {
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open an in-memory database");
  hv::db::registerSuiteFunctions(db_);
}

SqliteMemoryDb::~SqliteMemoryDb() { sqlite3_close(db_); }

QString SqliteMemoryDb::exec(const QString &sql) {
  char *error = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK) return {};
  const QString message = QString::fromUtf8(error);
  sqlite3_free(error);
  return message;
}

SqliteMemoryDb::Rows SqliteMemoryDb::query(const QString &sql) {
  Rows r;
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    r.error = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return r;
  }
  for (int c = 0; c < sqlite3_column_count(stmt); ++c) r.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    QVariantList row;
    for (int c = 0; c < r.columns.size(); ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL: row << QVariant(); break;
        case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, c))); break;
        case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
        default: row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
      }
    }
    r.rows << row;
  }
  if (rc != SQLITE_DONE) r.error = QString::fromUtf8(sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return r;
}

QString SqliteMemoryDb::scalar(const QString &sql) {
  const Rows r = query(sql);
  if (!r.error.isEmpty()) return QStringLiteral("<ERROR> ") + r.error;
  if (r.rows.isEmpty() || r.rows.first().isEmpty()) return QStringLiteral("<NO ROW>");
  const QVariant v = r.rows.first().first();
  return v.isValid() ? v.toString() : QStringLiteral("<NULL>");
}

}  // namespace hv::test
