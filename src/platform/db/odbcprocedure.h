#pragma once
// Stored-procedure calls through the ODBC API (the SQL Server backend).
#include <QString>
#include <QVariant>
#include <QVector>

#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace hv::db {

// The ODBC call escape for a procedure with `count` parameters:
// "{? = call name(?, ?)}" when the return value is wanted, else
// "{call name(?, ?)}". A trailing ";1" of the name (the procedure's first
// and only group, the procedure itself) is left out, so that no driver has
// to read the group suffix.
QString procedureCallText(const QString &name, int count, bool withReturnValue);

// Runs `callText` (made by procedureCallText) on the ODBC connection
// `connection` (an SQLHDBC) with `params` bound in order, each in a buffer
// of its declared type and size (see Param); reads every result the
// procedure sends, then the return value and the output parameters (NULL
// outputs come back as null values of their declared type). The rows are
// those of the first result that has columns. DbError (DbBusyError for a
// lock time-out) with the driver's messages on failure.
ResultSet callOdbcProcedure(void *connection, const QString &callText, QVector<Param> &params, QVariant *returnValue);

}  // namespace hv::db
