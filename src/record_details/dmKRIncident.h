#pragma once
// The incident data module: the incident report that is open (its row,
// persons, institutional charges and narratives), the look-ups of the
// incident screens, the booking's incident list of the record view, and
// the working context of the incident (number, booking, officer, rights).
// Its routines make an incident from an inmate event and copy the event's
// persons into it, open the incident of an event, keep the primary inmate
// and the persons' links up to date, and write the incident screens' audit
// rows. Made on first use (KRIncident()) and kept until shutdown.
//
// The event-incident link: an incident made from an event carries the
// event's key in EVNT_UNIQUEKEY and its number in LINK_EVNTNO, with the
// event's booking and person numbers; every event person copied into it
// gets the incident number and INCDNT_GENERATED on its KREVNPER row, and
// its KRINCPER copy keeps the event key and the person's own booking
// number. At most one incident is made per event.
#include <QDateTime>
#include <QObject>

#include <functional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/db/translog.h"
#include "platform/db/datasource.h"

// What an incident made from an event is filled with: the event's keys,
// the booking's person, the event's officers, place and times, and the
// narrative composed from the event's answers.
struct TIncidentFromEventData {
  QString EventUniqueKey, BookNo, MNINo, EventNo, AccessLevel, UserName;
  QString LName, FName, MName;
  QString Location, FK_CfgMove, RepOffName, RepOffNo, SupOffName, SupOffNo;
  QString PhysicalAddress, City, State, Zip, Phone, Race, Sex, Height, Hair, Eyes, SSN;
  QString FacilityID, FacilityDesc, Narrative;
  int Weight = 0;
  QDateTime ReportedOnDate, ReportedOnTime, OccurFromDate, OccurFromTime, OccurToDate, OccurToTime;
};

class TdtmKRIncident : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRIncident(QObject *owner = nullptr);
  ~TdtmKRIncident() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;     // program id "JAIL"
  TNvSQLDatabase dbEmpMast;  // program id "EMPMAST"

  // The open incident and what belongs to it.
  TNvMSQuery tblIncide, qryIncPer, qryIncChrg, qryIncNar;
  // Look-ups and lists.
  TNvMSQuery tblCFGINCHRG, tblEVNPer, tblEventx, qryInmateEvents, qryJailHistory, tblKarrow, tblEmpMast,
      qrySelectVisitorNames, qryJailTransLog, qryMainGridDispln, tblCfgIncidentTypes, tblCfgIncidentTypesForSearch,
      qryCfgMove;
  // The incident list of the record view (jail connection of its own):
  // incidents newest first; HasDispln is 1 when the incident's event has a
  // disciplinary report. Macros KarrowFilter and UserFilter.
  TNvMSQuery qryMainGridIncidents;
  TNvMSQuery QryGeneric, qryGeneric2, qryGeneric3, qryGeneric4;

  hv::db::DataSource dsIncide, dsIncPer, dsIncChrg, dsIncNar, dsCFGINCHRG, dsEVNPer, dsInmateEvents, dsKarrow,
      dtsJailHistory, dtsqryGeneric, dtsqryGeneric2, dtsqryGeneric3, dtsqryGeneric4, dsJailTransLog, dsEmpMast,
      dsqrySelectVisitorNames, dtsMainGridIncidents, dtsMainGridDispln, dsCfgMove, dtstblCfgincidentTypes,
      dtsCfgIncidentTypesForSearch;

  // ---- Working context ------------------------------------------------------
  QString xsIncidentNo, xsFacilityCode, xsAccessLevel, xsUserName;
  QString xsDelPrimaryInmAccess, xsAddPrimaryInmAccess;
  QString xsBookNo, xsMNINo, xsEventNo;
  QString xsReportingOfficerLabel, xsSupervisorLabel, xsSecuritySergeantLabel, xsShiftCommanderLabel,
      xsLieutenantLabel, xsDivisionCommanderLabel, xsDepartmentDirectorLabel, xsBureauSupervisorLabel;
  // The officer's right to view juvenile records ("FA", "LA", "XX"); read
  // from (JAIL, ALL_APPS, VIEWJUV) whenever the context is set; "XX" when
  // it cannot be told.
  QString xsJuvenileAccess = QStringLiteral("XX");
  bool xbViewOnly = false;
  bool xbFromOutside = false;

  static QStringList MainGridIncidentsSql();

  // ---- Operations -------------------------------------------------------------
  void SetTablesActive();
  void LoadInmateSearchList(bool AllBookings);

  // Makes the incident of an event, or offers to open the one it has.
  // `inTransaction` runs inside the transaction that stores the new
  // incident (the caller's audit row), on the connection it is given.
  // `decided` runs once the event's incident is found or stored, before
  // any form shows (the caller lets go of the event's lock).
  // True when an incident was made or opened; false after a refusal, a
  // declined question or a failure (nothing of it stored).
  bool AddIncidentFromOutside(const TIncidentFromEventData &d,
                              const std::function<void(hv::db::Connection &)> &inTransaction = {},
                              const std::function<void()> &decided = {});
  // The inmate as the incident's first person; the event's other persons.
  // Both write on the module's jail connection (inside the caller's
  // transaction when there is one) and raise on failure.
  void ExportInmateAsDefaultPersonInvolve(const TIncidentFromEventData &d, const QString &IncidentNo);
  void ExportPersonsInvolveOnEventToIncident(const QString &BookNo, const QString &EventUniqueKey, const QString &MNINo,
                                             const QString &IncidentNo);
  bool CheckIfInmateEventIsLinkToAInmate(const QString &EventUniqueKey, QString &IncidentNo);
  // What came of showing an event's incident: its form shown; nothing
  // shown (no form in this version, an error told); or the incident not
  // found, another workstation having deleted it (told once).
  // Shown; shown, and found deleted by another workstation while it was
  // (the report told it); not shown; not shown, found deleted (told).
  enum class TIncidentView { Shown, ShownThenGone, NotShown, Gone };
  // Shows the incident of the event (or the numbered one).
  TIncidentView ViewIncidentFromEvent(const QString &UserName, const QString &BookNo, const QString &MNINo,
                                      const QString &FacilityID, const QString &AccessLevel,
                                      const QString &EventUniqueKey, const QString &IncidentNo);
  bool GoUpdatePrimaryInmateOnIncidentReport(const QString &ECSOID, const QString &BookNo, const QString &LName,
                                             const QString &FName, const QString &MName, const QString &PrimaryType,
                                             const QString &IncidentNo);
  bool GoUpdateIncidentPersonsLink(const QString &IncidentNo, const QString &MNINo, const QString &BookNo);
  void WriteJailIncidentTransLog(const QString &Key1, const QString &Key2, const QString &Key3, const QString &Note2,
                                 const QString &EventTable, TnvTransEventType Event);
  // The same row written by a change's own transaction on `tx`: a row the
  // database refuses raises (a database error with the audit log's
  // message), so that the change goes back with it.
  void WriteJailIncidentTransLogIn(hv::db::Connection &tx, const QString &Key1, const QString &Key2,
                                   const QString &Key3, const QString &Note2, const QString &EventTable,
                                   TnvTransEventType Event);

  // The incident form over tblIncide (the incident screens register it).
  // Until it is registered the officer is told that it is not available.
  using TIncidentFormRoutine = std::function<void(TdtmKRIncident &)>;
  static void RegisterIncidentForm(TIncidentFormRoutine routine);
  static bool IncidentFormAvailable();
  void ViewIncidentReport();

 signals:
  // The incident form closed: what it stored is there to be read again.
  void IncidentFormClosed();

 public:

  // Whether the open incident's details are hidden from this officer: a
  // juvenile's incident and no right to view juvenile records.
  bool IncidentMaskedForJuvenile();
  // Reads xsJuvenileAccess for xsUserName.
  void ReadJuvenileAccess();
  // Reads the eight role captions (xsReportingOfficerLabel ...) from
  // [REPORTS] of JailConfig.Ini beside the suite configuration; a missing
  // key gives "Not Applicable", an empty key an empty caption (the role is
  // not used at this site).
  void ReadRoleCaptions();

  // "LAST,FIRST MIDDLE" as the incident stores the primary inmate's name.
  static QString InmateAllName(const QString &LName, const QString &FName, const QString &MName);

 private:
  TnvTransEvent IncidentEvent(const QString &Key1, const QString &Key2, const QString &Key3, const QString &Note2,
                              const QString &EventTable, TnvTransEventType Event);
  void openIncidentSets();
  QString newIncidentNumber();
};

extern TdtmKRIncident *dtmKRIncident;
// The global instance, made (owned by the application) when there is none.
TdtmKRIncident &KRIncident();
