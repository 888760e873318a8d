#pragma once
// Rows locked together (LockRowsWhere, UnlockRowsWhere, dbhelpers.h) by a
// condition whose values are bound: `where` names them as `:name`
// parameters and `params` gives them, so a booking number or a person's
// number is never written into the statement's text.
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/params.h"

void LockRowsWhere(hv::db::Connection *connection, const QString &tableName, const QString &where,
                   const hv::db::ParamValues &params, QStringList *lockedKeys = nullptr);
void UnlockRowsWhere(hv::db::Connection *connection, const QString &tableName, const QString &where,
                     const hv::db::ParamValues &params);
