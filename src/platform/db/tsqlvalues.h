#pragma once
// SQL Server's rules for the values the embedded suite computes: reading
// and writing date-times, DATEADD / DATEDIFF boundaries, the CONVERT
// styles, SOUNDEX and DIFFERENCE, and type names such as "varchar(10)".
// The SQLite functions of sqlitefunctions.h are built on these.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace hv::db::tsql {

// A datetime value as SQL Server keeps it: a calendar day and a time of
// day, without time zone.
struct DateTime {
  QDate date;
  QTime time;
  bool operator==(const DateTime &o) const { return date == o.date && time == o.time; }
};

// Day 0 of SQL Server's datetime numbers (and the day of time-only values).
inline QDate baseDate() { return QDate(1900, 1, 1); }

enum class DateOrder { MonthDayYear, DayMonthYear };

// Reads a date-time text: the stored form 'YYYY-MM-DD HH:MM:SS' (also with
// 'T' or milliseconds), 'YYYYMMDD [time]', 'M/D/YYYY [time]' (day first
// with DayMonthYear; '-' and '.' work as '/'), 'YYYY/MM/DD', month names
// ('Mar 4 2026', '4 Mar 2026'), a time alone (on 1900-01-01), 12-hour
// times with AM/PM; an empty text is 1900-01-01. Nothing when unreadable.
std::optional<DateTime> parseDateTime(const QString &text, DateOrder order = DateOrder::MonthDayYear);
// A datetime number: whole days since 1900-01-01 plus the fraction of a day.
DateTime dateTimeFromDays(double days);
// 'YYYY-MM-DD HH:MM:SS', the form the embedded suite stores.
QString storageText(const DateTime &v);
// The same into `out` (kStorageTextLength characters, no terminator), for
// a valid value of the years 0 to 9999; false (nothing written) otherwise.
constexpr int kStorageTextLength = 19;
bool writeStorageText(const DateTime &v, char *out);
// The stored form ('YYYY-MM-DD[ HH:MM[:SS[.fff]]]', also with 'T') read
// from UTF-8; nothing for any other form (parseDateTime reads those).
std::optional<DateTime> parseStorageText(const char *utf8, int size);

enum class DatePart { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };
// SQL Server's datepart names and abbreviations (year, yy, yyyy, mm, dd, mi, ...).
std::optional<DatePart> datePartFromName(const QString &name);
// DATEADD: a month or year added to the 31st (or 29 February) ends on the
// last day of the resulting month. Nothing when the result leaves the
// datetime range (years 1753 to 9999).
std::optional<DateTime> dateAdd(DatePart part, qint64 number, const DateTime &v);
// DATEDIFF: the number of datepart boundaries crossed from a to b (weeks
// start on Sunday), negative when b is earlier.
qint64 dateDiff(DatePart part, const DateTime &a, const DateTime &b);

// CONVERT's date styles 0-14, 20-21, 100-114, 120-121 and 126 as text;
// nothing for another style.
std::optional<QString> formatDateTime(const DateTime &v, int style);
// The date order a CONVERT style implies when it reads a text.
DateOrder dateOrderOfStyle(int style);

// A type name as written in CONVERT or CAST: "varchar(10)", "decimal(10, 2)".
struct TypeName {
  QString base;        // lower case: "varchar", "datetime", "int", ...
  int length = -1;     // first number in parentheses, -1 when none ("max" gives -2)
  int scale = -1;      // second number, -1 when none
};
std::optional<TypeName> parseTypeName(const QString &text);

// SQL Server's SOUNDEX: the first letter and three digits ("R163"); H and
// W do not separate letters of the same code, vowels do; leading blanks are
// skipped and the code ends at the first character that is no letter.
QString soundex(const QString &text);
// DIFFERENCE: how many of the four SOUNDEX characters agree (0 to 4).
int difference(const QString &a, const QString &b);

}  // namespace hv::db::tsql
