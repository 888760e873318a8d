#include "platform/sys/daynumber.h"

#include <cmath>

namespace hv::sys {

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double dayNumberFromDateTime(const QDateTime &value) {
  if (!value.isValid()) return 0;
  const qint64 days = kDayZero.daysTo(value.date());
  const double fraction = value.time().msecsSinceStartOfDay() / kMsPerDay;
  // Before day zero the fraction still counts forward from midnight, as the
  // suite's other programs write it: -1.25 is 6 a.m. of 29 December 1899.
  return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime dateTimeFromDayNumber(double dayNumber) {
  const double whole = std::trunc(dayNumber);
  const double fraction = std::fabs(dayNumber - whole);
  const QDate date = kDayZero.addDays(qint64(whole));
  const int ms = int(std::llround(fraction * kMsPerDay));
  return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

}  // namespace hv::sys
