#include "foundation/jail/durations.h"

#include "platform/sys/formatsettings.h"

#include <QTime>

#include <cfenv>
#include <cmath>

namespace {
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
}

TDurationParts DecodeDuration(double duration) {
  TDurationParts p;
  const double whole = std::trunc(duration);
  p.days = int(whole);
  qint64 ms = std::llround(std::fabs(duration - whole) * double(kMsPerDay));
  if (ms >= kMsPerDay) {
    // A fraction that rounds to a whole day.
    p.days += duration < 0 ? -1 : 1;
    ms -= kMsPerDay;
  }
  p.hours = int(ms / 3600000);
  p.minutes = int(ms / 60000 % 60);
  p.seconds = int(ms / 1000 % 60);
  p.milliseconds = int(ms % 1000);
  return p;
}

double RoundToWholeMinutes(double duration) {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double minutes = std::nearbyint(duration * 1440.0);
  std::fesetround(mode);
  return minutes / 1440.0;
}

void SplitDaysHoursMinutes(double duration, int &days, int &hours, int &minutes) {
  const TDurationParts p = DecodeDuration(RoundToWholeMinutes(duration));
  days = p.days;
  hours = p.hours;
  minutes = p.minutes;
}

QString DayOfWeekName(double value, bool longForm, double &timeOfDay) {
  static const char *const longNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char *const shortNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const double day = std::trunc(value);
  timeOfDay = value - day;
  if (day < 0 || day > 6) return QStringLiteral("Unknown");
  return QString::fromLatin1(longForm ? longNames[int(day)] : shortNames[int(day)]);
}

QString DayTimeToText(double value) {
  double fraction = 0;
  const QString day = DayOfWeekName(value, false, fraction);
  qint64 ms = std::llround(std::fabs(fraction) * double(kMsPerDay)) % kMsPerDay;
  const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
  return day + u' ' + hv::sys::formatDateTime(QStringLiteral("t"), QDateTime(QDate(1899, 12, 30), t));
}
