#pragma once
// The embedded suite: each suite database is one SQLite file; the files of
// one suite lie in one folder and are attached to each other by database
// name, so that three-part names resolve. Logical connections of one
// process to the same file share one physical handle.
#include "platform/db/connection.h"

namespace hv::db {

std::unique_ptr<Backend> createSqliteBackend(const QString &file, int writeWaitMs, Connection *owner);
// The settings every connection of the embedded suite runs with.
QStringList sqlitePerformancePragmas();
// Makes a new, empty database file (used by the suite generator).
void createSqliteDatabase(const QString &file);

}  // namespace hv::db
