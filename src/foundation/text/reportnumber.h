#pragma once
// Agency report numbers, the form of booking, person and case numbers: a
// prefix P of one to four characters that are not digits (an agency
// abbreviation), a two-digit year YY, a three-letter type code TTT and a
// sequence S (the rest, possibly empty), written together: "SO15KRN000123".
#include <QString>

// The characters before the first digit when there are one to four of them;
// empty otherwise (also without any digit).
QString GetReportNumberPrefix(const QString &Text);
// -1 when Text is no report number; 0 when it ends with the type code;
// otherwise the position (from 1) where the sequence begins.
int ReportNumberSequenceStart(const QString &Text);
bool IsReportNumber(const QString &Text);
// The sequence S; empty when there is none.
QString GetReportNumberSequence(const QString &Text);
// The four parts; false (parts untouched) when Text is no report number.
bool SplitReportNumber(const QString &Text, QString &Prefix, QString &Year, QString &TypeCode, QString &Sequence);
// A report number upper-cased with its sequence padded to six digits
// ("so15abc123" gives "SO15ABC000123"); any other text unchanged.
QString NormalizeReportNumber(const QString &Text);
// The leading capitals A-Z stay in front; after them "0" characters are
// inserted until the whole text is Width long (none when it already is).
void PadLeftWithZeros(QString &Text, int Width);
