#include "foundation/validation/jailpermissions.h"

#include "foundation/access/dmaccess.h"
#include "platform/sys/formatsettings.h"

namespace {

bool signedInOfficerHasFullAccess(const QString &section) {
  if (!dtmAccess || dtmAccess->UserName().isEmpty()) return false;
  return dtmAccess->GetAccessLevel(dtmAccess->UserName(), QStringLiteral("JAIL"), QStringLiteral("KARROW"), section) ==
         QLatin1String("FA");
}

const QString &invalidText() {
  static const QString text = QStringLiteral("The date/time selected is not a valid date/time.");
  return text;
}

// A date alone (no time of day in the text).
QDate readDate(const QString &text) {
  const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
  if (text.contains(fs.timeSeparator) || text.contains(u':')) throw hv::sys::ConvertError(invalidText());
  try {
    const QDateTime dt = hv::sys::strToDateTime(text, fs);
    if (dt.date() == QDate(1899, 12, 30) || dt.time() != QTime(0, 0)) throw hv::sys::ConvertError(invalidText());
    return dt.date();
  } catch (const hv::sys::ConvertError &) {
    throw hv::sys::ConvertError(invalidText());
  }
}

// A time of day alone (no date in the text).
QTime readTime(const QString &text) {
  try {
    const QDateTime dt = hv::sys::strToDateTime(text, hv::sys::formatSettings());
    if (dt.date() != QDate(1899, 12, 30)) throw hv::sys::ConvertError(invalidText());
    return dt.time();
  } catch (const hv::sys::ConvertError &) {
    throw hv::sys::ConvertError(invalidText());
  }
}

}  // namespace

bool JailPermissionsReader::HasViewSealedFullAccess() { return signedInOfficerHasFullAccess(QStringLiteral("VIEW_SEALED")); }

bool JailPermissionsReader::HasSetSealedFullAccess() { return signedInOfficerHasFullAccess(QStringLiteral("SEAL")); }

QString GetSQLTimeStamp(const QString &ADate, const QString &ATime, bool AEndOfMinute, hv::db::Dialect ADialect) {
  const QDate date = readDate(ADate);
  const QTime time = readTime(ATime);
  const QDateTime stamp(date, QTime(time.hour(), time.minute(), AEndOfMinute ? 59 : 0));
  return u' ' + hv::db::dateTimeLiteral(ADialect, stamp) + u' ';
}
