#pragma once
// Day numbers: the date-time form the suite's outside libraries take, a
// floating-point count of days since 30 December 1899 with the time of day
// as the fraction (noon of 31 December 1899 is 1.5).
#include <QDateTime>

namespace hv::sys {

// 0 for an invalid date-time. The local wall-clock value counts, as it is
// shown and stored.
double dayNumberFromDateTime(const QDateTime &value);
// The local date-time of a day number (to the millisecond).
QDateTime dateTimeFromDayNumber(double dayNumber);

}  // namespace hv::sys
