#include "schemacheck_fixture.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/db/tsqltranslator.h"

namespace hv::test {

QVector<QVector<QVariant>> platformRows(const QString &connStr, const QString &sql) {
  hv::db::Connection c;
  c.setConnectionString(connStr);
  const hv::db::ResultSet rs = c.select(sql);
  return QVector<QVector<QVariant>>(rs.rows.begin(), rs.rows.end());
}

QVariant platformScalar(const QString &connStr, const QString &sql) {
  const auto rows = platformRows(connStr, sql);
  return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

RawDatabase::RawDatabase(const QString &file) {
  if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + file.toStdString());
  hv::db::registerSuiteFunctions(db_);
}

RawDatabase::~RawDatabase() { sqlite3_close_v2(db_); }

QVector<QStringList> RawDatabase::rows(const QString &sql) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_));
  QVector<QStringList> result;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
      row << (t ? QString::fromUtf8(t) : QString());
    }
    result << row;
  }
  sqlite3_finalize(st);
  return result;
}

QStringList RawDatabase::column(const QString &sql) {
  QStringList result;
  for (const QStringList &row : rows(sql)) result << row.value(0);
  return result;
}

QString RawDatabase::queryPlan(const QString &sql) {
  QStringList lines;
  for (const QStringList &row : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) lines << row.value(3);
  return lines.join(u'\n');
}

QStringList RawDatabase::tablesAndViews() {
  return column(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%' ORDER BY name"));
}

}  // namespace hv::test
