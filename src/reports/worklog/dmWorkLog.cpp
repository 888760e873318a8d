/*
 * Builds the two work-log data modules. Each opens its own connection to the JAIL database through
 * SetupSuiteConnection, prepares one WorkLog query on that connection and attaches the query to a
 * data source. TdtmWorkLog's query lists a booking's rows by date for the work-log window and
 * relabels or hides its fields after each open. TdtmInmateWrkLog's query takes a booking and a
 * date range for the days-worked report. Each global pointer is cleared by its object's destructor
 * only while it still points at that object.
 */
#include "reports/worklog/dmWorkLog.h"

#include "foundation/db/dbhelpers.h"
#include "platform/db/field.h"

using hv::db::DataSet;

// Set by the code that creates each module (the work-log window and PrintDaysWorked) and cleared
// by the destructors below.
TdtmWorkLog *dtmWorkLog = nullptr;
TdtmInmateWrkLog *dtmInmateWrkLog = nullptr;

TdtmWorkLog::TdtmWorkLog(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJAIL(this), dsWorkLog_Select(this) {
  setObjectName(QStringLiteral("dtmWorkLog"));
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  qryWorkLog_Select.setObjectName(QStringLiteral("qryWorkLog_Select"));
  qryWorkLog_Select.setConnection(&dbJAIL);
  qryWorkLog_Select.setSql(
      SqlLines({"Select BookNo, WorkLogDate, WorkLogId, TrustyType, TrustyTypeDescription, UniqueKey From WorkLog "
                "Where BookNo = :BookNo Order By WorkLogDate"}));
  // Runs after every open, so the labels, the short date format and the hidden key columns hold
  // again each time the list is reopened for another BookNo.
  qryWorkLog_Select.afterOpen = [](DataSet &ds) {
    ds.fieldByName(QStringLiteral("WorkLogDate")).setDisplayLabel(QStringLiteral("Days of Work Credit"));
    ds.fieldByName(QStringLiteral("WorkLogDate")).setDisplayFormat(QStringLiteral("ddddd"));
    ds.fieldByName(QStringLiteral("TrustyType")).setDisplayLabel(QStringLiteral("Trusty Status"));
    ds.fieldByName(QStringLiteral("TrustyTypeDescription")).setDisplayLabel(QStringLiteral("Trusty Description"));
    for (const char *hidden : {"BookNo", "WorkLogId", "UniqueKey"}) ds.fieldByName(QLatin1String(hidden)).setVisible(false);
  };
  dsWorkLog_Select.setDataSet(&qryWorkLog_Select);
}

TdtmWorkLog::~TdtmWorkLog() {
  // Clears the global only if it still points here, so destroying an older module cannot wipe the
  // pointer to a newer one.
  if (dtmWorkLog == this) dtmWorkLog = nullptr;
}

TdtmInmateWrkLog::TdtmInmateWrkLog(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbWrkLog(this), dsWorkLog(this) {
  setObjectName(QStringLiteral("dtmInmateWrkLog"));
  SetupSuiteConnection(dbWrkLog, QStringLiteral("dbWrkLog"), &NvConfigInfo, QStringLiteral("JAIL"));
  qryWorkLog.setObjectName(QStringLiteral("qryWorkLog"));
  qryWorkLog.setConnection(&dbWrkLog);
  qryWorkLog.setSql(SqlLines({"select * from WorkLog (READUNCOMMITTED) where BookNo = :BOOKNO and "
                              "dbo.JustTheDate(WORKLOGDATE) BETWEEN :StartDate AND :EndDate Order By WORKLOGDATE"}));
  dsWorkLog.setDataSet(&qryWorkLog);
}

TdtmInmateWrkLog::~TdtmInmateWrkLog() {
  if (dtmInmateWrkLog == this) dtmInmateWrkLog = nullptr;
}
