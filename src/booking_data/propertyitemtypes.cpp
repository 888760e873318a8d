#include "booking_data/propertyitemtypes.h"

#include <QHash>

#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/connection.h"

QString PropertyItemTypeText(const QString &choiceId) {
  static QHash<QString, QString> types;
  static const hv::db::Connection *readFrom = nullptr;
  static QString readString;
  if (choiceId.isEmpty() || !dtmJAILCFG) return {};
  hv::db::Connection &cfg = dtmJAILCFG->dbCFG;
  if (readFrom != &cfg || readString != cfg.connectionString()) {
    readFrom = &cfg;
    readString = cfg.connectionString();
    types.clear();
    try {
      const auto rs =
          cfg.select(QStringLiteral("Select ChoiceId, LongDescr from CfgChoices (READUNCOMMITTED) where GroupId = '20'"));
      for (const auto &row : rs.rows) types.insert(row.value(0).toString(), row.value(1).toString());
    } catch (...) {
      // Without the configuration the items show no type; they still list.
    }
  }
  return types.value(choiceId);
}
