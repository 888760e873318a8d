#pragma once
// The SQL files of the suite's databases, embedded in the program:
//   <DATABASE>/NNN_<topic>.sql        tables, views and indexes
//   <DATABASE>/demo/NNN_<topic>.sql   fixed rows of the demo suite
// Files apply in name order. A file whose leading comment holds the line
// "-- requires functions: A, B" applies only where the suite's SQL
// functions A and B are registered (indexes on function expressions).
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv::schema {

struct SchemaFile {
  QString database;  // folder name: "JAIL", "CFG", ...
  QString name;      // resource path below the schema root, "JAIL/020_krmove.sql"
  bool demo = false;
  QStringList requiredFunctions;
  QString sql;
};

// Every embedded file, in the order it applies (database, then file name).
QVector<SchemaFile> schemaFiles();
// The databases that have files (folder names as written).
QStringList schemaDatabases();

}  // namespace hv::schema
