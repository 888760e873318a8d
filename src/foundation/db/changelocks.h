#pragma once
// The record locks of the rows a change reaches. Every UPDATE and DELETE
// a suite connection (TNvSQLDatabase) sends passes here first: the rows
// its WHERE reaches in a table with a UniqueKey column are read, inside the
// caller's transaction, and each is locked as a dataset editing it would
// lock it (the same lock tables, nvdatasets.h). A row whose lock another
// holder has refuses the statement unsent with that holder's
// ENvDBLockError, and nothing of the call stays locked; the caller's
// transaction then rolls back whatever it wrote before. Rows this program
// holds already (its own edit, rows locked together) pass as they are.
//
// The locks taken here are let go when the connection's own transaction
// ends (committed or rolled back), or right after the statement when it
// runs outside one.
//
// A statement naming another database ("MNI.dbo.MNI") locks its rows under
// that database's name, as that database's own programs lock them. Not
// reached: temporary tables (no other program sees them), DELETE TOP (the
// server alone picks its rows) and stored procedures.
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/db/connection.h"

// Takes the locks of the rows `sql` (an UPDATE or DELETE) will change on
// `data`; answers what lets them go after the statement (nothing when they
// stay until the end of the transaction).
std::function<void()> LockRowsOfChange(hv::db::Connection *data, const QString &sql, const hv::db::ParamValues &params);

// The table an UPDATE or DELETE changes and a SELECT of the UniqueKey of
// each row it reaches, with the same parameters (`skipPositional`: how
// many leading positional values the SELECT does not use; `database`: the
// database the statement names when it is not `ownDatabase`, else empty).
// False when the statement is none of these, or changes a temporary table.
struct ChangedRowsQuery {
  QString table;
  QString database;
  QString select;
  int skipPositional = 0;
};
bool ChangedRowsQueryOf(const QString &sql, const QString &ownDatabase, ChangedRowsQuery *out);
