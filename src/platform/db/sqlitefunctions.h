#pragma once
// The SQL Server functions the suite's SQL calls, registered on an SQLite
// connection of the embedded suite: JustTheDate, JustTheTime,
// fnnv_GetUniqueID, NEWID, SOUNDEX, DIFFERENCE, CONCAT, GETDATE, DATEADD,
// DATEDIFF, CONVERT, CHARINDEX, YEAR, MONTH, DAY, LEN, DATALENGTH, SUBSTRING, STR, OBJECT_ID
// and COLUMNPROPERTY. Dates are texts 'YYYY-MM-DD HH:MM:SS'; DATEADD,
// DATEDIFF and CONVERT take their datepart or type as a text argument
// (the translator of tsqltranslator.h writes them so).
#include <functional>

struct sqlite3;

namespace hv::db {

// Registers every function on the connection; std::runtime_error when
// SQLite refuses one.
void registerSuiteFunctions(sqlite3 *db);

// Functions of the suite's databases that live outside the platform (the
// sign-in functions, ...): `registrar` is called for every connection
// handle opened from now on and at once for every handle open now. It may
// throw std::runtime_error when SQLite refuses a function.
void registerExtraSqliteFunctions(std::function<void(sqlite3 *)> registrar);

}  // namespace hv::db
