#include "foundation/access/nvuseraccesslib.h"

#include "platform/sys/formatsettings.h"

TNvAccessLevel AccessLevelFromText(const QString &AText) {
  const QString upper = AText.toUpper();
  if (upper == QLatin1String("XX")) return salNone;
  if (upper == QLatin1String("LA")) return salLimited;
  if (upper == QLatin1String("FA")) return salFull;
  throw hv::sys::ConvertError(QStringLiteral("Invalid access level '%1'").arg(AText));
}
