#pragma once
// Reading a made suite back in the schema tests: through the data platform
// (as the program reads it) and directly through SQLite (catalogue and
// query plans, which only SQLite knows).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include "schema/suite/sqlitefile.h"

namespace hv::test {

// The rows of a statement run through the data platform.
QVector<QVector<QVariant>> platformRows(const QString &connStr, const QString &sql);
QVariant platformScalar(const QString &connStr, const QString &sql);

// A database file opened directly, read-only, with the suite's SQL
// functions registered as the platform registers them.
class RawDatabase : public hv::schema::SqliteFile {
 public:
  explicit RawDatabase(const QString &file) : SqliteFile(file, ReadOnly) {}
  void attach(const QString &database, const QString &file);
  QStringList column(const QString &sql);  // first column of every row
  QString queryPlan(const QString &sql);   // EXPLAIN QUERY PLAN details, one per line
  QStringList tablesAndViews();            // user tables and views, by name
};

// EXPLAIN QUERY PLAN details of a statement on a handle opened without the
// suite's functions (as a site's own tools open the files), one per line.
QString plainQueryPlan(sqlite3 *db, const QString &sql);

}  // namespace hv::test
