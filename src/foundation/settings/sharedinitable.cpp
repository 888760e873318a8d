#include "foundation/settings/sharedinitable.h"

#include "foundation/db/dbhelpers.h"

namespace hv::settings {

namespace {
void setKeyParams(hv::db::DataSet &q, const QString &group, const QString &key) {
  q.paramByName(QStringLiteral("VariableGroup")).value = group;
  q.paramByName(QStringLiteral("VariableId")).value = key;
}
}  // namespace

std::optional<QString> readSharedIniValue(hv::db::DataSet &query, const QString &group, const QString &key) {
  query.close();
  setKeyParams(query, group, key);
  query.open();
  std::optional<QString> value;
  if (!query.isEmpty()) value = query.fieldByName(QStringLiteral("VariableValue")).asString();
  query.close();
  return value;
}

void writeSharedIniValue(hv::db::DataSet &update, hv::db::DataSet &insert, bool exists, const QString &group,
                         const QString &key, const QString &value) {
  if (exists) {
    setKeyParams(update, group, key);
    update.paramByName(QStringLiteral("VariableValue")).value = value;
    if (ExecSQL(&update) > 0) return;
  }
  setKeyParams(insert, group, key);
  insert.paramByName(QStringLiteral("VariableValue")).value = value;
  ExecSQL(&insert);
}

}  // namespace hv::settings
