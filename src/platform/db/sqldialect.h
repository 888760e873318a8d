#pragma once
// The two SQL dialects the program speaks: SQL Server itself, and the
// embedded SQLite stand-in. Every date or time that code writes into SQL
// text goes through these routines, so that the literal is read the same
// way whatever the server's or workstation's date settings are.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace hv::db {

enum class Dialect { SqlServer, Sqlite };

// Quoted literal of a date-time: SQL Server 'YYYYMMDD HH:MM:SS' (read alike
// under every DATEFORMAT and language), SQLite 'YYYY-MM-DD HH:MM:SS' (the
// form the embedded suite stores).
QString dateTimeLiteral(Dialect d, const QDateTime &dt);
QString dateLiteral(Dialect d, const QDate &date);                 // midnight of that day
// A time-only value as the suite's programs store it: the time of day on
// 1899-12-30, the zero date (whole seconds).
QString timeLiteral(Dialect d, const QTime &time);

// "<time of day of expression> BETWEEN <from> AND <to>": compares the time
// of day only, whatever the stored date part. Time-only columns hold their
// times on 1899-12-30 as the suite's programs write them, on 1900-01-01
// where SQL Server turned a time into a date-time, or with the full date
// of entry (rows the move record window adds); all three match alike. Both
// bounds are included, to the millisecond. SQL Server compares
// CONVERT(time, ...) with time literals; the embedded suite's CONVERT(time,
// ...) gives the time of day on 1900-01-01 in whole seconds, which its
// bounds match.
QString timeOfDayBetween(Dialect d, const QString &expression, const QTime &from, const QTime &to);

// The text the embedded suite stores for a date-time, and its reading.
QString toStorageText(const QDateTime &dt);
QDateTime fromStorageText(const QString &text);  // invalid when the text is no date
bool looksLikeStorageDateTime(const QString &text);

// Day 0 of SQL Server's date-time numbers: DATEDIFF(day, 0, d) counts from
// it, a time converted to a date-time lies on it, and so does what the
// jail database's dbo.JustTheTime gives.
inline QDate sqlServerBaseDate() { return QDate(1900, 1, 1); }
// The zero date of the suite's programs: time-only values are stored on it.
inline QDate timeOnlyDate() { return QDate(1899, 12, 30); }
// The dates a SQL Server datetime column holds: 1 January 1753 to 31
// December 9999. The server refuses a statement with a date outside them.
inline QDate firstStorableDate() { return QDate(1753, 1, 1); }
inline QDate lastStorableDate() { return QDate(9999, 12, 31); }
inline bool storableDate(const QDate &d) { return d >= firstStorableDate() && d <= lastStorableDate(); }
// A parameter value as a date-time column stores it: a time alone becomes
// that time on the zero date (a server would put it on 1900-01-01); any
// other value is returned as it is.
QVariant storedParameterValue(const QVariant &v);

}  // namespace hv::db
