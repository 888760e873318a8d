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

// True for a time that is not set: NULL, no date-time, or midnight, the
// zero point of time-only values. Only the time of day counts, whatever
// the stored date part (30 December 1899 as the suite stores times,
// 1 January 1900, or the full date of entry). The value decides, never
// its text in the workstation's date format.
bool IsEmptyTimeValue(const QVariant &value);

}  // namespace hv::movement
