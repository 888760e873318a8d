#pragma once
// Display formats of report items.
//
// Dates and times: the suite's pattern letters of hv::sys::formatDateTime
// ("ddddd" short date, "t" short time, "ddddd t", "hh:nn AM/PM", ...), with
// the program-wide formats of hv::sys::formatSettings().
//
// Numbers: "#,0.00"-style patterns: '0' a digit always shown, '#' a digit
// shown when significant, ',' thousands separators, '.' the decimal point,
// other characters (or text in quotes) printed as they are; up to three
// sections separated by ';' for positive, negative and zero values, as in
// "$#,0.00;-$#,0.00".
#include <QString>
#include <QVariant>

namespace hv::report {

// A value as text: the format when one is given, otherwise the default
// text (dates as short date, times as long time, Booleans "True"/"False").
QString formatValue(const QVariant &value, const QString &format = {});
QString formatNumber(double value, const QString &pattern);
QString formatDateTime(const QDateTime &value, const QString &pattern);

bool isNullValue(const QVariant &value);
// Booleans, numbers other than 0 and the texts "1", "T", "TRUE", "Y", "YES".
bool isTrueValue(const QVariant &value);
// Two values as the report compares group breaks and master links: numbers
// by value, everything else as text without surrounding blanks and case.
bool sameValue(const QVariant &a, const QVariant &b);

}  // namespace hv::report
