#pragma once
// The SQL Server functions the suite's SQL calls, registered on an SQLite
// connection of the embedded suite: JustTheDate, JustTheTime,
// fnnv_GetUniqueID, NEWID, SOUNDEX, DIFFERENCE, CONCAT, GETDATE, DATEADD,
// DATEDIFF, CONVERT, CHARINDEX, YEAR, MONTH, DAY, LEN, DATALENGTH, SUBSTRING, STR, OBJECT_ID
// and COLUMNPROPERTY. Dates are texts 'YYYY-MM-DD HH:MM:SS'; DATEADD,
// DATEDIFF and CONVERT take their datepart or type as a text argument
// (the translator of tsqltranslator.h writes them so).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

struct sqlite3;

namespace hv::db {

// Registers every function on the connection; std::runtime_error when
// SQLite refuses one.
void registerSuiteFunctions(sqlite3 *db);

// While one lives on this thread, GETDATE() gives one moment, the one of
// its first call: every row of one statement sees the same time, as on SQL
// Server, where GETDATE() is taken once for the statement (a list whose
// window starts at "a day before now" never judges its rows by different
// nows), and the clock is read once instead of once a row. The embedded
// suite's backend makes one for each statement it runs; without one,
// every call reads the clock. Scopes nest; the innermost one counts.
class StatementClock {
 public:
  StatementClock();
  ~StatementClock();
  StatementClock(const StatementClock &) = delete;
  StatementClock &operator=(const StatementClock &) = delete;

 private:
  friend struct StatementClockAccess;
  StatementClock *outer_;
  bool taken_ = false;
  qint64 msecsSinceEpoch_ = 0;
};

// Functions of the suite's databases that live outside the platform (the
// sign-in functions, ...): `registrar` is called for every connection
// handle opened from now on and at once for every handle open now. It may
// throw std::runtime_error when SQLite refuses a function.
void registerExtraSqliteFunctions(std::function<void(sqlite3 *)> registrar);

// A function of the suite's own (JustTheDate, fnnv_IsJuvenile2) lives in a
// database, and SQL Server finds it only there: as dbo.F on a connection to
// that database, or as DB.dbo.F from another one. SQLite has no functions
// per database, so every handle carries them all; the translator
// (tsqltranslator.h) refuses a call that names such a function in a
// database that does not own it, with SQL Server's message. JustTheDate and
// JustTheTime belong to JAIL, fnnv_GetUniqueID to ZaDavov and SCADMIN; the
// registrars of registerExtraSqliteFunctions name the owners of theirs here.
// Names and databases compare without regard to case.
void setFunctionDatabases(const QString &function, const QStringList &databases);
// The databases that own `function`; empty for SQL Server's built-in
// functions and for names nobody declared.
QStringList functionDatabases(const QString &function);

}  // namespace hv::db
