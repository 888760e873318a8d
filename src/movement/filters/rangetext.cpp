#include "movement/filters/rangetext.h"

#include <QStringList>

#include "platform/db/field.h"

namespace hv::movement {

QString dateText(const QDateTime &date) { return date.date().toString(hv::db::formatSettings().shortDate); }

bool readDateText(const QString &text, QDateTime *date) {
  const QString t = text.trimmed();
  for (const QString &format : {hv::db::formatSettings().shortDate, QStringLiteral("M/d/yyyy")}) {
    const QDate d = QDate::fromString(t, format);
    if (d.isValid()) {
      *date = QDateTime(d, QTime(0, 0));
      return true;
    }
  }
  return false;
}

QString timeText(const QTime &time) {
  return time.isValid() ? time.toString(hv::db::formatSettings().longTime) : QString();
}

bool readTimeText(const QString &text, QTime *time) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    *time = QTime();
    return true;
  }
  const auto &fs = hv::db::formatSettings();
  for (const QString &format : {fs.longTime, fs.shortTime, QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"),
                                QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
    const QTime r = QTime::fromString(t, format);
    if (r.isValid()) {
      *time = r;
      return true;
    }
  }
  return false;
}

bool splitRangeText(const QString &value, const std::function<bool(const QString &, const QString &)> &read) {
  for (int comma = value.indexOf(u','); comma >= 0; comma = value.indexOf(u',', comma + 1))
    if (read(value.left(comma), value.mid(comma + 1))) return true;
  return false;
}

}  // namespace hv::movement
