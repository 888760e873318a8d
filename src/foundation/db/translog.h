#pragma once
// Unique keys of new rows and the audit log (JAILTRANSLOG).
#include <QString>

#include <functional>

#include "platform/db/dataset.h"

// Audit event kinds, stored as their ordinal.
enum TnvTransEventType {
  etAdd, etUpdate, etDelete, etImport, etReimport, etSent, etKeyChange, etCheckOut, etCheckIn, etApprove,
  etUnapprove, etUcrOverride, etUcrReview, etFinish, etUnfinish, etAssign, etStatusChange, etPrint,
  etPrintPreview, etView, etSeal, etExpunge, etMerge, etExport, etLogIn, etLogOut, etReActivateCall,
  etEditCallTimes, etEditCallNote, etDeleteCallNote, etEditTsdr, etDeleteTsdr, etDispositionChange,
  etUndoCheckOut, etCancel, etReassign, etArchive, etUnarchive
};

// One audit-log event.
class TnvTransEvent {
 public:
  QString sKEY1, sKEY2, sKEY3;
  TnvTransEventType nvEVENT = etAdd;
  QString sEVENT_TABLE, sUSER_ID, sUSER_KEY, sNOTE1, sNOTE2, sNOTE3;
};

// A new 22-character unique key.
QString GenerateUniqueKey();

// Appends one audit row through LogDataSet (open) or a copy of it that
// returns no rows (closed). Shows "Error updating transaction log, please
// contact your system administrator." on failure and never raises; returns
// whether the row was written.
bool WriteTransLog(hv::db::DataSet *logDataSet, const TnvTransEvent &event);

// Appends one audit row as WriteTransLog does, but shows nothing: a failure
// raises a database error whose text is the audit-log message followed by
// the cause (a DbBusyError when the database was busy), for the caller to
// show once.
void WriteTransLogOrRaise(hv::db::DataSet *logDataSet, const TnvTransEvent &event);

// Appends one audit row through LogDataSet itself, opening it when closed.
// Shows nothing: a failure is returned to the caller (false, with the
// error's text in *error).
bool WriteTransLogToOpenDataSet(hv::db::DataSet *logDataSet, const TnvTransEvent &event, QString *error = nullptr);

// How audit failures are shown (a message box by default; tests replace it).
extern std::function<void(const QString &)> TransLogErrorHandler;
