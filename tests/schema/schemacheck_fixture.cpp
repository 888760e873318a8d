/*
 * Helpers for the schema tests that read a suite back two ways. platformRows and platformScalar
 * send a statement through the data platform's Connection. RawDatabase and plainQueryPlan work on
 * the SQLite file directly, for the catalogue and for EXPLAIN QUERY PLAN output.
 */
#include "schemacheck_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/sqltokens.h"

namespace hv::test {

// A new Connection is built on every call and discarded afterwards, so nothing is carried over
// between calls.
QVector<QVector<QVariant>> platformRows(const QString &connStr, const QString &sql) {
  hv::db::Connection c;
  c.setConnectionString(connStr);
  const hv::db::ResultSet rs = c.select(sql);
  return QVector<QVector<QVariant>>(rs.rows.begin(), rs.rows.end());
}

QVariant platformScalar(const QString &connStr, const QString &sql) {
  const auto rows = platformRows(connStr, sql);
  // A statement with no rows, or a first row with no columns, yields a null QVariant, which a
  // caller's toInt() turns into 0.
  return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void RawDatabase::attach(const QString &database, const QString &file) {
  // The file path goes in as a quoted SQL string literal, and the schema name goes inside double
  // quotes.
  exec(QStringLiteral("ATTACH DATABASE %1 AS \"%2\"").arg(hv::db::quotedSqlString(file), database));
}

QStringList RawDatabase::column(const QString &sql) {
  QStringList result;
  for (const QStringList &row : select(sql)) result << row.value(0);
  return result;
}

QString RawDatabase::queryPlan(const QString &sql) {
  QStringList lines;
  // Column 3 of each EXPLAIN QUERY PLAN row is the detail text, such as "SEARCH M USING INDEX
  // ...".
  for (const QStringList &row : select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) lines << row.value(3);
  return lines.join(u'\n');
}

QString plainQueryPlan(sqlite3 *db, const QString &sql) {
  const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
  sqlite3_stmt *st = nullptr;
  // If prepare fails, the SQLite error message is returned in place of a plan, so a caller's
  // contains() check fails and the message appears in the test output.
  if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(db));
  QStringList lines;
  while (sqlite3_step(st) == SQLITE_ROW) lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  return lines.join(u'\n');
}

QStringList RawDatabase::tablesAndViews() {
  return column(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite%' ORDER BY name"));
}

}  // namespace hv::test
