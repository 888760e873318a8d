#pragma once
// The two SQL dialects the program speaks: SQL Server itself, and the
// embedded SQLite stand-in. Every date or time that code writes into SQL
// text goes through these routines, so that the literal is read the same
// way whatever the server's or workstation's date settings are.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace hv::db {

enum class Dialect { SqlServer, Sqlite };

// Quoted literal of a date-time: SQL Server 'YYYYMMDD HH:MM:SS' (read alike
// under every DATEFORMAT and language), SQLite 'YYYY-MM-DD HH:MM:SS' (the
// form the embedded suite stores).
QString dateTimeLiteral(Dialect d, const QDateTime &dt);
QString dateLiteral(Dialect d, const QDate &date);                 // midnight of that day
// A time of day, on the day SQL Server counts from (1900-01-01).
QString timeLiteral(Dialect d, const QTime &time);

// The text the embedded suite stores for a date-time, and its reading.
QString toStorageText(const QDateTime &dt);
QDateTime fromStorageText(const QString &text);  // invalid when the text is no date
bool looksLikeStorageDateTime(const QString &text);

// The base date of time-only values.
inline QDate sqlServerBaseDate() { return QDate(1900, 1, 1); }

}  // namespace hv::db
