#pragma once
// Reading the date and time values of the movement reports' queries.
#include <QDateTime>
#include <QString>
#include <QVariant>

// The range and destination a movement report prints, as the range dialog
// hands them on: the texts as entered; the destination as the report
// commands use it (with their "%" wild cards).
struct TMoveReportRange {
  QString xsDateStart, xsDateEnd, xsTimeStart, xsTimeEnd, xsDestToPrint;
  void Clear() { *this = TMoveReportRange(); }
};

namespace hv::movement {

// A date-time value of a query (a date-time, a date, or the embedded
// suite's stored text); invalid for NULL or a text that is no date.
QDateTime ReportDateTime(const QVariant &value);

// True for a time that is not set: NULL, no date-time, or the zero point
// of time-only values (midnight of 30 December 1899 or of 1 January 1900,
// the days time-only values lie on). The value decides, never its text in
// the workstation's date format.
bool IsEmptyTimeValue(const QVariant &value);

}  // namespace hv::movement
