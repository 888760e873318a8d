/*
 * Builds the incident data module and keeps a global pointer to it. The constructor publishes
 * itself in dtmKRIncident, connects dbJail through the JAIL configuration, gives
 * qryMainGridIncidents its SQL and the two macro names used in that SQL, and binds
 * dtsMainGridIncidents to the query. KRIncident() returns the module through OnDemandModule, and
 * the destructor unpublishes it.
 */
#include "record_view/dmKRIncident.h"

#include "booking_data/ondemandmodule.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"

TdtmKRIncident *dtmKRIncident = nullptr;

// HasDispln comes from a left join on the distinct disciplinary event keys. An incident whose
// event has three KRDISPLN rows still yields one row, with HasDispln 1. With no match it is 0.
QStringList TdtmKRIncident::MainGridIncidentsSql() {
  return {
      QStringLiteral("SELECT I.INCIDENTNO, I.BOOKNO, I.ECSOID, I.EVNT_UNIQUEKEY, I.PRIMARYTYPE,"),
      QStringLiteral("  dbo.JustTheDate(I.INCDATE) AS INCDATE, dbo.JustTheTime(I.INCTIME) AS INCTIME,"),
      QStringLiteral("  dbo.JustTheDate(I.REPTONDATE) AS REPTONDATE, dbo.JustTheTime(I.REPORTONTIME) AS REPORTONTIME,"),
      QStringLiteral("  I.SHORTDESC, I.DESCRIPTION, I.INCLOCATION, I.INMATELNAME, I.INMATEFNAME, I.INMATEMNAME,"),
      QStringLiteral("  I.REPOFFICERALLNAME, I.COMPLETED, I.FACICODE, I.FACILITY, I.UNIQUEKEY,"),
      QStringLiteral("  CASE WHEN D.LINKEVENT_UNIQUEKEY IS NULL THEN 0 ELSE 1 END AS HasDispln"),
      QStringLiteral("FROM KRINCIDE I (READUNCOMMITTED) LEFT OUTER JOIN (SELECT DISTINCT (LINKEVENT_UNIQUEKEY) FROM "
                     "KRDISPLN (READUNCOMMITTED)) D ON D.LINKEVENT_UNIQUEKEY = I.EVNT_UNIQUEKEY"),
      QStringLiteral("WHERE"),
      QStringLiteral("  I.INCIDENTNO IS NOT NULL  "),
      QStringLiteral("  &KarrowFilter"),
      QStringLiteral("  &UserFilter"),
      QStringLiteral("ORDER BY I.[REPTONDATE] DESC, I.[REPORTONTIME] DESC"),
  };
}

TdtmKRIncident::TdtmKRIncident(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbJail(this), qryMainGridIncidents(this), dtsMainGridIncidents(this) {
  dtmKRIncident = this;
  setObjectName(QStringLiteral("dtmKRIncident"));
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  qryMainGridIncidents.setObjectName(QStringLiteral("qryMainGridIncidents"));
  qryMainGridIncidents.setConnection(&dbJail);
  qryMainGridIncidents.setSql(MainGridIncidentsSql());
  qryMainGridIncidents.macroByName(QStringLiteral("KarrowFilter"));
  qryMainGridIncidents.macroByName(QStringLiteral("UserFilter"));
  // Each inserted incident row gets a freshly generated UNIQUEKEY.
  qryMainGridIncidents.afterInsert = [](hv::db::DataSet &ds) {
    ds.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(GenerateUniqueKey());
  };
  dtsMainGridIncidents.setObjectName(QStringLiteral("dtsMainGridIncidents"));
  dtsMainGridIncidents.setDataSet(&qryMainGridIncidents);
}

TdtmKRIncident::~TdtmKRIncident() {
  // The pointer is cleared only while it still refers to this module, so destroying another
  // instance leaves the published one in place.
  if (dtmKRIncident == this) dtmKRIncident = nullptr;
}

TdtmKRIncident &KRIncident() { return OnDemandModule(dtmKRIncident); }
