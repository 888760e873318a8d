#pragma once
// Date and duration routines over the suite's day-based date-time numbers
// (whole days in the integer part, the time of day in the fraction), and
// the weekly schedule times (day index 0 Sunday .. 6 Saturday plus the
// time of day).
#include <QString>

struct TDurationParts {
  int days = 0, hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
};

// Days = the integer part (truncated); the rest from the fraction.
TDurationParts DecodeDuration(double duration);
// Round(duration x 1440) / 1440, halves to the even minute.
double RoundToWholeMinutes(double duration);
// Days, hours and minutes of the duration rounded to whole minutes.
void SplitDaysHoursMinutes(double duration, int &days, int &hours, int &minutes);
// The name of day Trunc(value) ("Sunday".."Saturday", "Sun".."Sat";
// "Unknown" outside 0..6); timeOfDay receives value - Trunc(value).
QString DayOfWeekName(double value, bool longForm, double &timeOfDay);
// Short day name, a blank and the time of day in the short time format.
QString DayTimeToText(double value);
