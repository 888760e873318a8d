#include "movement/filters/rangetext.h"

#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"

namespace hv::movement {

using hv::sys::formatSettings;

QString dateText(const QDateTime &date) {
  return hv::sys::formatDateTime(formatSettings().shortDateFormat, QDateTime(date.date(), QTime(0, 0)));
}

bool readDateText(const QString &text, QDateTime *date) {
  try {
    const QDateTime d = hv::sys::strToDateTime(text.trimmed());
    if (d.time() != QTime(0, 0)) return false;  // a date, not a time
    *date = d;
    return true;
  } catch (const hv::sys::ConvertError &) {
    return false;
  }
}

QString timeText(const QTime &time) {
  if (!time.isValid()) return {};
  return hv::sys::formatDateTime(formatSettings().longTimeFormat, QDateTime(hv::db::timeOnlyDate(), time));
}

bool readTimeText(const QString &text, QTime *time) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *time = QTime();
    return true;
  }
  try {
    *time = hv::sys::strToDateTime(t).time();
    return true;
  } catch (const hv::sys::ConvertError &) {
    return false;
  }
}

bool splitRangeText(const QString &value, const std::function<bool(const QString &, const QString &)> &read) {
  for (int comma = value.indexOf(u','); comma >= 0; comma = value.indexOf(u',', comma + 1))
    if (read(value.left(comma), value.mid(comma + 1))) return true;
  return false;
}

}  // namespace hv::movement
