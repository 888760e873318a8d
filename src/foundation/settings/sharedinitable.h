#pragma once
// The shared settings table SharedINI of the configuration database: one
// row per group (VariableGroup) and key (VariableId) with its text value
// (VariableValue). Both settings modules read and write it through their
// own queries; these routines hold the steps they share.
#include <QString>

#include <optional>

#include "platform/db/dataset.h"

namespace hv::settings {

// Opens `query` (parameters VariableGroup and VariableId) for the group and
// key and gives VariableValue of its first row (an empty value stays
// empty), or nothing without a row; the query is closed again. Database
// errors pass to the caller.
std::optional<QString> readSharedIniValue(hv::db::DataSet &query, const QString &group, const QString &key);

// Writes a value: with `exists`, runs `update`; an update that finds no row
// (the row went away meanwhile) and a key that did not exist run `insert`.
// Both take the parameters VariableGroup, VariableId and VariableValue.
// Database errors pass to the caller, so that a failed write is never
// taken for a written one.
void writeSharedIniValue(hv::db::DataSet &update, hv::db::DataSet &insert, bool exists, const QString &group,
                         const QString &key, const QString &value);

}  // namespace hv::settings
