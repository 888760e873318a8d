#pragma once
// Turns the T-SQL the program writes (for SQL Server) into SQL the embedded
// SQLite suite runs: table hints dropped, TOP made LIMIT, three-part names
// made schema-qualified, brackets made double quotes, SQL Server functions
// written for the functions of sqlitefunctions.h, and stored-procedure
// calls parsed for the backend to run. String literals and comments are
// never touched. "docs/ARCHITECTURE.md" lists the subset the code may use.
//
// Forms that cannot be translated without knowing the column types (string
// concatenation and date-time arithmetic with + and -) are refused with a
// DbError naming the place; the code writes CONCAT(...) and DATEADD(...)
// instead.
#include <QString>
#include <QStringList>
#include <QVector>

// The backend opens its connections with both: registerSuiteFunctions lives there.
#include "platform/db/sqlitefunctions.h"

namespace hv::db {

struct TranslateContext {
  // The database of the connection ("JAIL"): three-part names that name it
  // resolve to the main schema.
  QString mainDatabase;
};

struct ProcedureArg {
  QString name;      // "@UserName", or empty when positional
  QString valueSql;  // ":param", "?", a literal or NULL, as written (N'x' becomes 'x')
  bool output = false;
};

struct Translation {
  // SQLite text; ":name" parameters and "?" are kept as they are. Several
  // statements (T-SQL may run them one after the other without ";") come
  // separated by ";": the backend runs them in order and the last one's
  // rows are the result.
  QString sql;
  // Other databases the text names ("EMPMAST", "tempdb"), as first
  // written, each once (compared without regard to case).
  QStringList databases;

  // A stored-procedure call ("EXEC proc ..." or "{[:ret =] call proc;1(...)}"):
  // sql stays empty.
  bool isProcedureCall = false;
  QString procedure;      // without database, "dbo.", brackets or ";1"
  QVector<ProcedureArg> args;
  QString returnParam;    // ":RETURN_VALUE" of "{:RETURN_VALUE = call ...}", "?" or "@rc"; empty when none
};

// DbError for a form the embedded suite cannot run (see above). Results are
// cached per thread.
Translation translateTSql(const QString &tsql, const TranslateContext &ctx);

}  // namespace hv::db
