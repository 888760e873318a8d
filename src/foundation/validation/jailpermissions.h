#pragma once
// The two rights over sealed booking records, and the quoted timestamp of
// the movement reports' search conditions.
#include <QString>

#include "platform/db/sqldialect.h"

class JailPermissionsReader {
 public:
  // Full access to the right (JAIL, KARROW, VIEW_SEALED) for the signed-in
  // officer; false without the access module or a signed-in officer.
  static bool HasViewSealedFullAccess();
  // The same for (JAIL, KARROW, SEAL).
  static bool HasSetSealedFullAccess();
};

// " '<date> <hh:nn:00>' " from a date text and a time text in the
// program's date and time formats (seconds :59 with AEndOfMinute), the
// literal written for the server's dialect. A text that is not a date, or
// not a time, raises hv::sys::ConvertError "The date/time selected is not a
// valid date/time.": no part of a timestamp is ever handed out.
QString GetSQLTimeStamp(const QString &ADate, const QString &ATime, bool AEndOfMinute, hv::db::Dialect ADialect);
