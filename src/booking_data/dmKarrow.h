#pragma once
// The booking data module: the jail database connection, the queries over
// the current and released bookings (KARROW, KRHISTO) and every detail
// table of a booking, the fields that say who is working, in which facility
// and with which rights, the facility chooser and the audit rows of the
// booking screens. Created once at start-up into dtmKarrow and kept for the
// whole run; detail screens reach the current user, the audit log and the
// database through the three small interfaces it implements.
#include <QObject>
#include <QTimer>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "booking_data/karrowlookupdialog.h"
#include "booking_data/karrowrecordview.h"
#include "booking_data/reportmasterinterface.h"
#include "booking_data/transactionloginterface.h"
#include "booking_data/userinformationinterface.h"
#include "devices/cic/cicserviceinterface.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/db/translog.h"
#include "platform/db/datasource.h"

// An event that still has persons is not deleted (DeleteEventRec in a
// caller's transaction).
struct TEventHasPersons : std::runtime_error {
  TEventHasPersons() : std::runtime_error("You can't delete an event with persons in it.") {}
};

class TdtmKarrow : public QObject, public IUserInformation, public ITransLogData, public IReportMaster {
  Q_OBJECT
 public:
  explicit TdtmKarrow(QObject *owner = nullptr);
  ~TdtmKarrow() override;

  // ---- Who is working, where, on which booking -------------------------
  QString xsKRUserName;     // login name of the officer on the booking side
  QString xsKRAccessLevel;  // the officer's level of the booking module
  QString xsFacilityID, xsFacilityDesc;
  QString xsKRNO, xsKRMNINO;  // booking (BOOKNO) and person (ECSOID) in view
  QString xsInmateRecordUniqueKey, xsInmateFullName;
  // "LNAME, FNAME MNAME" of the booking being released (set by the release action).
  QString xsInmateName;
  // Numbers of the record last added or selected.
  QString xsKRCASENO, xsKRCHARGENO, xsKRMEDNO, xsKREVNNO, xsPROPERTYNO, xsPROPITEMNO, xsVICMNINO, xsEVNT_UNIQUEKEY;
  // The booking dataset whose current row is the inmate in view, and the
  // data source of the booking list the detail refresh follows.
  hv::db::DataSet *xsJailTableInUse = nullptr;
  hv::db::DataSource *xsJailDataSourceInUse = nullptr;
  // Record modes: a released booking (KRHISTO row), a new booking being
  // added, a record opened read-only.
  bool xbIsRelease = false, xbInsertMode = false, xbViewMode = false;

  // ---- Rights (access levels "FA", "LA", "XX"; empty until filled) ------
  // Movement rights (JAIL, JAILTRANS, MARK_COMPLETE / MARK_CANCEL / EDIT).
  QString xsCompleteMoveAccess, xsCancelMoveAccess, xsEditMoveAccess;
  // Rights of the booking actions, filled by the record view per tab.
  QString xsAdd_EditCasesAccess, xsDeleteCasesAccess, xsCloseCasesAccess, xsOpenCasesAccess, xsCancelCasesAccess,
      xsImportArrestChargesAccess, xsImportOffenseCharges, xsAdd_EditChargesAccess, xsDeleteChargesAccess,
      xsAddVisitorsAccess, xsDeleteVisitorsAccess, xsAllowOrDisallowAccess, xsAddVisitorAsVictim, xsAddProperty,
      xsDeleteProperty, xsReleaseProperty, xsViewProperty, xsAddKeepFromAccess, xsDeleteKeepFromAccess,
      xsEditKeepFromAccess, xsEnableKeepFromAccess, xsAddMedicalScreening, xsDeleteMedicalScreening,
      xsViewMedicalScreening, xsKRViewJuvenileInfoAccessLevel, xsEditReleasedInmate, xsInmateHoldAccessLevel,
      xsViewAssessmentAccess, xsAddEditAssessmentAccess, xsDeleteAssessmentAccess, xsPrintAssessmentAccess,
      xsTransferInmateAccess, xsSuicideTestAccess, xsCellAssignmentsAccess, xsReserveCellAccess, xsUnReserveCellAccess,
      xsOverwriteReservedCellAccess, xsOverrideCellCustodyAssignmentsAccess, xsAddEditCustodyAssess,
      xsDeleteCustodyAssess, xsViewCustodyAssess, xsOverrideRecommendedCustodyLevel, xsApproveDisapproveOverride,
      xsViewVictimAccessLevel, xsAddVictimAccessLevel, xsDeleteVictimAccessLevel, xsAddSpecialRequirementsAccess,
      xsDeleteSpecialRequirementsAccess, xsMakeRecordPublic, xsFingerPrint, xsCanEditBookDate,
      xsEditJurisdictionHistoryAccess, xsKRRELAccessLevel, xsChangeJurisdictionAccess;
  // The work-log right, filled by the work-log window.
  QString xsEditWorkLogAccess;
  // Overall levels of the booking module's areas and rights of its main
  // window's actions (FillBookingSideAccessLevels).
  QString xsKRINSIDAccessLevel, xsKRINFIRMAccessLevel, xsKRTRANSAccessLevel, xsKRCLASSIAccessLevel,
      xsJailCFGAccessLevel, xsKRVISITAccessLevel, xsKRSENTEAccessLevel, xsBookInmateAccess, xsExpungementAccess,
      xsHeadCountDiscrepAccess, xKRsArchiveInmatesAccess, xsKRUnArchiveInmatesAccess, xsPrepareForDiscrepAccess,
      xsEditSpecialRequirementsAccess;

  // ---- State of the open booking's screens ------------------------------
  // Running judge, officer and total bond amounts of the cases in view.
  double xdBONJUDAMOUNTTOTAL = 0, xdBONLEOAMOUNTTOTAL = 0, xdBONDAMOUNTSTOTAL = 0;
  // Bond side of the case being edited.
  bool xbCaseBond = false, xbLeoBond = false, xbJudgeBond = false;
  // The assessment hub is in custody mode; the kind of custody
  // classification being opened; the housing unit chosen in the picker.
  bool xbCustodyAssessment = false, xbNewAssessment = false, xbNewAssessmentModify = false, xbCustodyReClass = false;
  QString xsHousingUnit;
  // Property location and container chosen for new property items.
  int xiActualLocationKey = 0, xiActualContainerKey = 0;
  QString xsActualContainerDesc, xsActualLocDesc, xsActualLocCode;
  int xiInmatesOnJail = 0;  // checked-in, unreleased bookings of the facility
  int xiGetCellKey = 0;      // the cell the inmate was last placed into
  QString xsActualIndex;    // last sort expression given to SetSort
  // Fields of the booking reports that no operation of this program sets.
  QString xsBankAccountNo, xsCellNORangeStart, xsCellNORangeEnd;
  int xiLabelsAmount = 0;
  bool xbAllCells = false;

  // The jail connection was already open when the module was created (a
  // module must be built with its connection closed).
  bool xbBuiltWithDBConnected = false;
  // The crime-information-center service in use (set by the record view).
  std::shared_ptr<ICicService> cicService;
  // The tables an expungement walks, in order.
  static constexpr int ExpungementTableCount = 30;
  std::array<QString, ExpungementTableCount> aTablesToBeExpungment;

  // Shared setting Booking/KeepFromAtCellLevel, read at creation.
  bool KeepFromAtCellLevel() const { return FKeepFromAtCellLevel; }
  // Whether the inmate-details reports print their witness signatures.
  bool ShowWitnessSignatures() const { return FShowWitnessSignatures; }

  // ---- Components --------------------------------------------------------
  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;

  // Bookings.
  TNvMSQuery qryKarrow_MainGrid, tblKarrow, qryKRHisto, QryKarrow_SelectOne;
  // Cases, charges, dispositions, victims, movements.
  TNvMSQuery qryCases, qryCharges, qryKRDispo, qryVictims, qryKRMove;
  // Events and their persons, tickets and disciplinary reports.
  TNvMSQuery qryEvent, qryEvnPer, qryKRTickets, qryKRDispln;
  // Medical screenings, property, visitors, keep-from.
  TNvMSQuery qryMedical, qryProperty, qryPropItems, qryVisit, qryVstLog, qryKpFrom, qryDeletedKeepFrom;
  TNvMSQuery qryInmatesCharges, qryPrevBookings, qryJailTransLog, qryInmateTracking_Select, qryGetInmateFullName,
      qryCellHistory;
  TNvMSQuery qryDeleteDispo_Movement_Link, qryDeleteCaseVictims, qryDeleteCaseCharges, qryCicReplies;
  // Scratch queries: callers put a statement of their own in them.
  TNvMSQuery qryGeneric, qryGeneric2, qryGeneric3, qryGeneric4;
  // Plain selections used by the record-view screens.
  TNvMSQuery qryAnswer, qryAsses, qrySuiSummary, qrySuicidalTest, qryHeadCount, qryHighestCase, qryInmateCountRefresh,
      qryGetTimesInJail, qrySentenceAdjCaseList, qrySentenceAdjustments, qryOfficerLog, qryJL_KR_XRef,
      qryInmateTracking, qryErrorLog, qryLookupWorkReleaseColor, qryReleasedCases, qryReleasedKR,
      qryHeadCountDescrepancy, qryCalculateBonds, qryGetPropertyType, qryDOCTemp, qryDOCTotals, qryKarrowInm,
      qryEvntPersonSelect, qryCheckInOut, qryCheckInOutLog, qryKRIssuedProp, qryGetBookNoFromKRAndKRHisto,
      qryInsertEvent, qryAddEventPer, qryAddEvent, qryGetOrigialFromKREvent, qryGetTotalFinesAndBonds,
      qryCalculateFines, qryCalcTotalFines, qryKRCUSTODYASSESS, qryAllCurrentCharges, qryPriorConvictions, qryKRImages,
      qryBedStatus, qryKeepFromTypes, qryTrackingHist, qrySpecialRequirements, qryHasNoBondCases,
      qryHasIncompleteBondInfo, qryKRWatchLog, qryKRVisitRestrictionLog, qryReservedCells, qryGroupCheckInOut,
      qryScheduledVisits, qryGroupScheduleVisitInmates, qryGroupScheduleVisitVisitors, qryInmateSkills,
      qryInmateAvailibleSkills, qrySelectedCharges;
  // Stored procedures of the jail database.
  TNvMSStoredProc spnvProgramUnassignJMS, spnvDeleteCheckInOutRecord;
  hv::db::StoredProc spnvCopyToKeepFromHistory;

  // Data sources.
  hv::db::DataSource dtsKarrow_MainGrid, dtsKarrow, dtsJailHistory, dtsKarrow_SelectOne, dtsCases, dtsCharges,
      dtsKRDispo, dtsVictims, dtsMove, dtsEvent, dtsEVNPer, dtsKRTickets, dtsKRDispln, dtsMedical, dtsProperty,
      dtsPropItems, dtsVisit, dtsVstLog, dtsKpFrom, dtsDeletedKeepFrom, dtsInmatesCharges, dtsPrevBookings,
      dtsInmateTracking_Select, dtsCellHistory, dtsCicReplies, dtsGeneric, dtsGeneric2, dtsGeneric3, dtsGeneric4,
      dtsAnswer, dsAsses, dsSuiSummary, dsHeadCount, dtsSentenceAdjCaseList, dtsSentenceAdjustments, dtsOfficerLog,
      dtsJL_KR_XRef, dtsInmateTracking, dtsDOCTotals, dtsqryEvntPersonSelect, dtsKRIssuedProp, dtsKRCUSTODYASSESS,
      dtsAllCurrentCharges, dtsPriorConvictions, dtsKRImages, dtsKeepFromTypes, dtsSpecialRequirements, dtsKRWatchLog,
      dtsKRVisitRestrictionLog, dtsScheduledVisits, dtsGroupScheduleVisitInmates, dtsGroupScheduleVisitVisitors,
      dtsInmateSkills, dtsInmateAvailibleSkills, dtsSelectedCharges, dtsCheckInOut, dtsCheckInOutLog;

  // Look-up dialogs.
  TKarrowLookupDialog dlstSelectFaci, dlstKpFromInm, dlstCellHistory, lkpdlgRelationship;
  TKarrowRecordViewDialog dlgViewKPFrom;  // the current keep-from row

  // Waits for a pause of the booking list's scrolling before the detail
  // queries follow it.
  QTimer tmrMasterDetailRefresh;
  static constexpr int MasterDetailRefreshInterval = 400;

  // Every dataset of the module, in declaration order.
  QList<hv::db::DataSet *> DataSets() const;

  // ---- Operations --------------------------------------------------------
  // One audit row (JAILTRANSLOG) of a booking action: NOTE1 "Karrow Module",
  // the officer's login name and person number. Errors reach the caller.
  void WriteKarrowTransLog(const QString &Key1, const QString &Key2, const QString &Key3, const QString &Note2,
                           const QString &Event_Table, TnvTransEventType Event);
  // The same row written on `tx`, in the transaction open there, so that
  // it commits (or rolls back) with the change it records; errors raise.
  void WriteKarrowTransLogIn(hv::db::Connection &tx, const QString &Key1, const QString &Key2, const QString &Key3,
                             const QString &Note2, const QString &Event_Table, TnvTransEventType Event);

  void TurnOnKRTables();
  // Opens the booking's charges and earlier bookings with their current
  // parameters.
  void TurnOnKRQueries();
  void SetSort(hv::db::DataSet *tTableToSort, const QString &sExpression);
  // Order, master fields and master source of a detail query, each set only
  // where it differs.
  void SetupMasterDetail(hv::db::DataSet *dDataSet, const QString &sIndex, const QString &sField,
                         hv::db::DataSource *dsDataSource);
  void SetJailMasterFields2();
  // Reopens the charges and earlier bookings of the booking list's current
  // row (when a booking-list source is in use).
  void RefreshDetailTablesInUse();

  // Fills the officer's login name and the overall access levels of the
  // booking side (the module's areas and its main window's actions) from
  // the officer's rights, as the host that opens the booking side does.
  using TAccessLevelReader =
      std::function<QString(const QString &login, const QString &suite, const QString &module, const QString &section)>;
  void FillBookingSideAccessLevels(const QString &loginName, const TAccessLevelReader &accessLevel);
  // The same with the access data module's levels.
  void FillBookingSideAccessLevels(const QString &loginName);

  // ---- The booking row and the person index ------------------------------
  // Starts a new booking: asks, takes a booking number and appends the row
  // (left in insert mode for the person to be chosen). True unless the
  // number could not be taken or the start failed.
  bool AddInmateRecord();
  // Opens the record view on the new booking (installed by the record
  // view's host); without it the new row waits in insert mode.
  static std::function<void()> OpenNewBookingInRecordView;
  // Fills the new booking row from the chosen person, asks the arrival time
  // and writes the booking, its visitation restriction and its check-in
  // row together; then marks the person in custody. False when the officer
  // stops or a write fails (nothing written).
  bool AppendInmateFromMNI(const QString &sInmateMNINO);
  // Posts the booking row (current, then released) where it has changes;
  // `alongside` (the caller's audit row) runs in the same transaction of
  // the jail database. A failure stores nothing, is told once and leaves
  // the officer's values in edit.
  bool SaveInmateRecord(const std::function<void()> &alongside = {});
  // The person's in-custody (KARROW) and booked-before (JAILHIST) flags.
  bool SetInJailOnMNI(bool sInJail, const QString &sMNINO);
  void SetInmateCasePendingFlag(bool bCasePending, const QString &sMNINo, const QString &sBookNo);
  void SetInmateCheckedINorOUTStatusFlag(bool bSetFlag, const QString &sMNINo, const QString &sBookNo);
  // The person has a current booking; was booked before.
  bool ExistOnInmatesList(const QString &sMNINo);
  bool ExistInJailBefore(const QString &sAddMni);
  QString GetInmateCellNo(const QString &sBookNo, const QString &sFacicode);
  QString GetInmateFullName(const QString &sBookNo);
  QString GetLastReclassDate(const QString &sBookno);
  // Takes the inmate in view off the work programs; errors reach the caller.
  void CallProgramUnassignJMS(const QString &RemovalReason);
  // Counts of the facility's bookings (xiInmatesOnJail).
  void UpdateTabsInmatesCountCaption(int iGridIndex);
  // Hands the booking's data to every active "Synch" commissary vendor.
  void SynchInmateInfoForCommissaryVendor(const QString &sBookno, const QString &sMNINo, bool bTriggerByInmateCheckout);
  // The housing (dorm code and description) of the booking in view, for
  // the release's officer-log row.
  void FillOfficerLogHousing();
  // Before-post handler of the booking rows: the day and login of the change.
  void BookingRowBeforePost(hv::db::DataSet &dataSet);

  // ---- Keep-from pairs and mug shots -------------------------------------
  // Adds a keep-from pair with a person picked in the master name index
  // for the inmate in view (xsKRNO, xsKRMNINO, the current tblKarrow row).
  // `alongside`, given the other person's booking (empty when he is not in
  // custody), runs in the pair's transaction: what it writes commits with
  // the pair. False when an error was told (nothing of the pair stored).
  bool AddKpFromFromMNI(const std::function<void(const QString &otherBooking)> &alongside = {});
  // The inmate already has a keep-from row against that person.
  bool EnemyExistOnInmateKeepFromList(const QString &sInmateMNINo, const QString &sEnemyMNINo);
  // The record key (UNIQUEKEY) of the current booking `bookNo`: the row whose
  // record lock every writer of the inmate's cell or keep-from list takes.
  // Empty for none.
  QString BookingRecordKey(const QString &bookNo);
  // The person has a current booking (BookNo is not used).
  bool CurrentlyInJail(const QString &BookNo, const QString &MNINo);
  // The newest mug shot of that type, byte for byte; empty when none.
  QByteArray GoGetPersonMugShot(const QString &sMNINo, const QString &sMug_Type);
  // Copies the newest mug shot of the type into the booking row.
  bool Synch_MUG_W_MNI(const QString &sMNINO, const QString &sImageType, const QString &sMessage, bool bShowMessage);
  void SetLatestMugShotImageType(const QString &sMNINo);
  bool HasMugShotButNotFrontal(const QString &sMNINo);

  // ---- Events, medical screenings, property and visitors -----------------
  bool AddEventRec();
  // In a caller's transaction nothing is told here: a refusal raises
  // TEventHasPersons and an error passes on, for the caller to tell once
  // it rolled back.
  bool DeleteEventRec();
  // Deletes the current person of an event; removing an event's original
  // inmate deletes the event, its persons and its incident together.
  // Deletes the current event person after the officer's Yes; the event's
  // own inmate takes the event, its copies and its incident along.
  // `inSameTransaction` runs in the deletion's transaction (the caller's
  // further deletes and audit row); a failure rolls all of it back.
  bool DeleteIncPerson(const std::function<void()> &inSameTransaction = {});
  // Inside the caller's transaction on dbJAIL: deletes the events `where`
  // selects in KREVENT, each with the disciplinary reports and minor
  // infraction warnings filed under its booking and event number (an audit
  // row for each, as the lists write it), so that no later event of that
  // number takes them over. Every row goes under its record lock: one
  // another workstation holds refuses the call (ENvDBLockError), and so
  // does an event deleted or added meanwhile (RowNotChangedError).
  void DeleteEventsWithTheirReports(const QString &where, const hv::db::ParamValues &params);
  // The reports and warnings part of it, the events left: answers how many
  // events `where` selects.
  int DeleteReportsFiledUnder(const QString &where, const hv::db::ParamValues &params);
  int GetAmountOfTickets(const QString &sBookno, const QString &sEventNo);
  bool AddMedScreeningRec();
  // `alongside` runs in the delete's transaction (its audit row).
  bool DeleteMedScreeningRec(const std::function<void()> &alongside = {});
  bool AddPropertyRec();
  bool AddPropItems(bool ShowMessage);
  // Deletes the current property group when it has no items, counted
  // again in the deletion's transaction under the group row's update lock
  // (an item stored since the question keeps the group); `inSameTransaction`
  // runs in that transaction (the caller's audit row).
  bool DeletePropertyRec(const std::function<void()> &inSameTransaction = {});
  void ClearAsignContainersFromPropItems();
  bool AddToNewPropertyLocation(int iLocKey);
  void IncrementContainersInUse(int iLockey);
  void SubstracItemFromContainer(int iLockey, int iContainerKey);
  QString GetPropertyType(const QString &sGroupID);
  bool CheckForCompletePropertyItemInformation(int iQty, const QString &sDescription);
  bool CheckForCashPropertyItemOnInmatePropertyRecord(const QString &sBookno, const QString &sPropertyNo);
  bool DeletePropItemImage(const QString &sPropItemUniqueKey);
  void GoReleasePropertyItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName,
                              const QString &sMNINO);
  bool IssuedPropertyReturned(const QString &sBookNo);
  // Picks a person in the person index and adds him as the inmate's
  // visitor through the add-visitor workflow; always false. `inserted`
  // runs in the transaction of the jail connection that inserts the row,
  // after every dialog (the visitor's person number, the row's
  // UniqueKey): the caller writes the audit row there, so that row and
  // audit row commit together or not at all.
  bool AddVisitorRec(const QString &sCaller, const QString &sUserName, const QString &sDescription,
                     const QString &sInmateMNINo,
                     const std::function<void(const QString &visitorMni, const QString &uniqueKey)> &inserted = {});
  bool DeleteVisitorRec();
  // A person's ban rows: the strongest decides (a permanent one, else the
  // latest end); an ended ban bans nothing.
  bool VisitorIsBanned(const QString &aPotentialVisitor);
  bool ExistOnBanList(const QString &sAddMni, QDateTime &ldExpiredDate, bool &lbPermanentBan);
  bool ExistOnInmateVisitList(const QString &sVisitorMniNo, const QString &sInmateBookNo);
  bool InmateVisitorsAreCurrentlyVisiting(const QString &sBookNo);
  bool InmateVisitorsHadVisitationLogs(const QString &sBookNo, const QString &sVisitorMnino);
  void UpdateVisitorRecordWithMNIData(const QString &sVisitorMNINo, const QString &sUserName);
  // `post`, when given, stores the row once the officer confirmed the
  // expiration, before its dialog closes (a refusal is told there and the
  // dialog stays with his values).
  bool SetDisallowExpirationTime(const std::function<void()> &post = {});
  bool CheckForDisallowExpirationTime();

  // ---- Cases, charges, dispositions and victims ---------------------------
  bool AddCaseRec();
  bool AddCharges();
  // `alongside` (the caller's audit row) is written in the delete's
  // transaction.
  bool DeleteCharges(const std::function<void()> &alongside = {});
  // `alongside` runs in the delete's transaction (its audit row).
  bool DeleteDispo(const std::function<void()> &alongside = {});
  // `alongside` runs in the delete's transaction (its audit row).
  // What it takes along (charges, dispositions, victims, their movements)
  // is read before its questions and again, under the case's record lock,
  // in its transaction: changed meanwhile, nothing is deleted (told once).
  bool DeleteCaseRecord(const QString &sBookno, const QString &sCaseNo, const std::function<void()> &alongside = {});
  // The rows a delete of the case takes along, as stored: "<table> <key>",
  // sorted by table, then key.
  QStringList RowsTakenAlongByCase(const QString &sBookno, const QString &sCaseNo, const QString &caseKey);
  void DeleteCaseVictims(const QString &sBookno, const QString &sCaseno);
  void DeleteCaseCharges(const QString &sBookno, const QString &sCaseno);
  // `alongside` runs in the delete's transaction (its audit row).
  bool DeleteTransportationRec(const std::function<void()> &alongside = {});
  // True (with the message) when the current case may not be changed.
  bool CaseCloseOrCancel(QString &sMessage);
  bool AddDispositionMove(const QString &sBookNo, const QString &sMNINo);
  bool EditDispositionMove(const QString &sUniqueKey);
  // The two steps of AddDispositionMove for a caller that stores the
  // movement in its own transaction with the disposition. First what the
  // movement takes from elsewhere, read before the transaction: the
  // inmate's facility (asked for when the inmate has none; false when the
  // officer gives none), the officer who creates it, the booking's
  // movements. Then the movement written, any error passed on.
  struct TDispositionMove {
    QString faciCode, facility;
    QString createdBy;
  };
  bool PrepareDispositionMove(const QString &sBookNo, TDispositionMove &move);
  void WriteDispositionMove(const QString &sBookNo, const TDispositionMove &move);
  // EditDispositionMove with any error passed on.
  void UpdateDispositionMove(const QString &sUniqueKey);
  // The charges of the current arrest report chosen by the officer (rows
  // of the arrest module's charge list) into the current case. Built with
  // the arrest module (record_details), which programs that import link.
  // The case, charges, victims and their audit rows are stored in one
  // transaction, decided on the case as stored (read again under its lock:
  // one deleted, closed or cancelled meanwhile, or given an arrest number
  // other than the one shown, refuses the import with one message) and on
  // the report, its charges and victims read again in it. An audit row is
  // written for each row the import changes only; `first` and `last` (the
  // caller's own audit rows of the import) run in it, before its audit rows
  // and after them, so that they are stored exactly when the import stores
  // something. True when the import went through (a failure to show the
  // reports again afterwards is told, and changes nothing of that), also
  // when the report imported again brought nothing new; false when it was
  // refused or failed and nothing was stored.
  bool ImportArrestCharges(const QList<int> &selectedCharges, const std::function<void()> &first = {},
                           const std::function<void()> &last = {});
  // `alongside` runs in the transaction that stores the victim (its audit
  // row), which reads the case and its victims again under the case's lock.
  bool AddVictimFromMNI(const std::function<void()> &alongside = {});
  bool AppendVictimFromMNI(const QString &sVictimMNINO, const std::function<void()> &alongside = {});
  bool ViewVictimMNIRecord();
  bool ExistOnInmateVictimsList(const QString &sVictimMniNo, const QString &sInmateMNINo);
  bool InmateVictimsNeedToBeNotify(const QString &sBookNo);
  // True when the booking has an active case; stored in its CASESPEND.
  // Whether the booking in use has open cases; `store` also writes the
  // answer to the booking's CASESPEND (left out where the officer may
  // only view the booking).
  bool CheckIfCasesPending(bool store = true);
  void StoreCasesPendingFlag(bool pending);

  // ---- Release support ------------------------------------------------------
  bool ReturnIssuedPropertyOnInmateRelease(const QString &Bookno);
  // The first-appearance movements of booking `sKRNO` still open (neither
  // complete nor cancelled), locked for the caller until it lets go of
  // `lockNames` (UnlockRecords on dbJAIL); their keys. A row another
  // officer has refuses them all (ENvDBLockError).
  QStringList LockPendingInmMoves(const QString &sKRNO, QStringList &lockNames);
  // Completes those of `moveKeys` still open, each read again under its
  // lock, with its audit row, on dbJAIL: inside the transaction of the
  // change that marks the first appearance done. Errors raise. How many
  // were completed.
  int SetPendingInmMovesDone(const QStringList &moveKeys);
  int GetDaysServe(const QDateTime &dRelDate, const QDateTime &dBookDate, hv::db::DataSet *stable);
  int GetTimesInJail(const QString &sSQLStatement, const QString &sMNINo);
  int GetFieldIntSum(hv::db::DataSet *sTable, const QString &sFieldName);
  bool UpdateInmateRecordWithMNIData(const QString &sMNINo, bool bInmateRecordIsRelease, bool bRecordInViewMode);
  void SetMedLogicals();
  void SetKarrowLogicals();
  void SetMoveLogicals();
  void SetEventLogicals();
  void OpenCloseOrCancelCase(int iWhatToDo);
  void AllowOrDisallowVisitor(int iWhatToDo);
  bool PropLocationAvailable();
  bool SubtractFromLocation(int iLocKey);
  // A person picked in the person index (nothing picked: an empty number)
  // written into the caller's release-to fields: "PROPRELTO" the group,
  // "PROPITEMRELTO" the current item; gives the name and number.
  void AddPropertyReleasePerson(const QString &sCaller, QString &sPropertyReleasePersonName,
                                QString &sPropertyReleasePersonMNINo);
  bool AppendFromMNIForPropertyRelease(const QString &sSender, const QString &sMNINo, QString &sName);
  bool AppendToKPFROMList();
  void TurnOnMastCFGTables();
  bool CheckIfJuvenile(const QString &sDOB);
  void ErroLoggingEntry(const QString &sDescription, const QString &sModule, const QString &sPlace);
  void WritePerformanceLog(const QDate &dDATE, const QTime &tNOW, const QString &sWhat, const QString &sOn);
  void RefreshCaseReleatedTables();
  // The bond totals of the booking's cases (sums over qryCases).
  void RecalculateBondTotals();
  // The days served of the booking list's current row (its calculated
  // `daysserve`, filled for each row by qryKarrow_MainGridCalcFields).
  int MainGridDaysServe();
  void qryKarrow_MainGridCalcFields(hv::db::DataSet &ds);

  // ---- Release to history and expungement (dmKarrowRelease.cpp, dmKarrowExpunge.cpp)
  // The booking row being released (its UNIQUEKEY), taken at the start of
  // the release.
  QString xbToBeRelease;
  bool InmateHasSealedCases(const QString &bookingNumber);
  bool InmateHasWarrants(const QString &sMNINo);
  bool AnyCaseNoBond();
  // Closes everything still open for the booking in view and moves its
  // row from KARROW to KRHISTO, inside the caller's transaction on dbJAIL.
  // A failure frees the progress window, leaves xbIsRelease False and is
  // raised with " On: TdtmKarrow.GoReleaseInmate" after its text, so that
  // the caller rolls the whole release back and shows one message.
  void GoReleaseInmate();
  // Appends to xDestination a copy of xSource's row xbToBeRelease:
  // NAMERELEAS True, ACCOUNT False, the computed columns left out.
  void MoveReleaseInmateToHistory(hv::db::DataSet &xSource, hv::db::DataSet &xDestination);
  // Around the release's transaction. Begin: the person index is attached
  // to the jail connection and, in the embedded suite, a recovery row
  // (booking, person, the person's in-custody flags, this program) is
  // committed; then the transaction starts on dbJAIL. End: commits (or
  // rolls back) and deletes the recovery row. A release that does not
  // commit leaves the booking's datasets reading the rows as stored (the
  // booking current, no history row). A commit that fails part-way (the
  // embedded suite commits each file on its own) keeps the recovery row
  // and repairs at once; when the booking reached the history the release
  // stands and End returns, otherwise the failure is raised.
  void BeginReleaseTransaction();
  void EndReleaseTransaction(bool commit);
  // Recovery rows left by a program that no longer runs on this computer:
  // the person's flags are set from the person's jail rows (a current
  // booking: in custody; only released bookings: not in custody, booked
  // before) and the row goes. Run when the booking data module is created
  // (and whenever dbJAIL connects); a live holder's row is left alone.
  // Returns how many were repaired.
  int RepairInterruptedReleases();
  // Asks the person index for an expungement record and runs the walk.
  bool ExpungmentOfInmate(const QString &sSelectedMNINoFromJailBok);
  // Moves every row of the booking in view from the inmate's person number
  // to the expungement record's, with its person data, in one transaction
  // with its audit row.
  bool GoExpungeInmateRecords(const QString &sSelectedMNINo);

  // ---- Display texts of booking fields ------------------------------------
  static QString PFieldTimeDisplay(const hv::db::Field &field);
  static QString PFieldDateDisplay(const hv::db::Field &field);
  // Whole days of a duration held in days: "12d".
  static QString DaysText(double duration);
  static QString DaysTextGetText(const hv::db::Field &field);
  static QString DaysTextOrEmptyGetText(const hv::db::Field &field);
  static QString qryKarrow_MainGridInmateReleaseTimeGetText(const hv::db::Field &field);
  static QString ReleaseDateGetText(const hv::db::Field &field);
  static QString CellNoGetText(const hv::db::Field &field);
  static QString tblKarrowwarrantlkpGetText(const hv::db::Field &field);
  static QString qryPropItemsLOCATIONGetText(const hv::db::Field &field);
  static QString qryPropItemsCASHAMOUNTGetText(const hv::db::Field &field);
  static QString ZeroAsEmptyGetText(const hv::db::Field &field);

  // ---- Interfaces --------------------------------------------------------
  TUserInformation GetCurrentUser() override;
  QString GetLogModuleName() override;
  hv::db::DataSet *GetLogTable() override;
  TNvSQLDatabase *GetDatabaseConnection() override;
  TFacilityInformation GetFacility() override;

  // ---- Handlers -----------------------------------------------------------
  static void AllDataSetsAfterInsert(hv::db::DataSet &dataSet);
  static void qryKRDispoAfterInsert(hv::db::DataSet &dataSet);
  void qryKarrow_MainGridAfterScroll(hv::db::DataSet &dataSet);
  void tblKarrowAfterScroll(hv::db::DataSet &dataSet);
  void QryKarrow_SelectOneAfterScroll(hv::db::DataSet &dataSet);
  void qryKRHistoAfterScroll(hv::db::DataSet &dataSet);
  void qryEventAfterPost(hv::db::DataSet &dataSet);
  void qryPropertyAfterScroll(hv::db::DataSet &dataSet);
  void qryVisitAfterScroll(hv::db::DataSet &dataSet);
  void tmrMasterDetailRefreshTimer();

  // The booking list's statement, and the value creation gives its macro
  // AdditionalFields.
  static QStringList KarrowMainGridSql();
  static QString KarrowMainGridAdditionalFields();

 signals:
  // A detail refresh ran (the 400 ms wait after the booking list scrolled
  // ended).
  void detailTablesRefreshed();

 private:
  void DataModuleCreate();
  void DefineQueries();
  void DefineBookingQueries();
  void DefineListQueries();
  void DefineRecordViewQueries();
  void DefineSchedulingQueries();
  // A query of the jail connection; with a data source of its own; new
  // rows keyed by AllDataSetsAfterInsert (NewKeys), or no editing (ReadOnly).
  enum DefineOption : unsigned { NewKeys = 1, ReadOnly = 2 };
  void Define(hv::db::DataSet &query, const char *name, const QStringList &sql, hv::db::DataSource *source = nullptr,
              const char *sourceName = nullptr, unsigned options = 0);
  static void Source(hv::db::DataSource &source, const char *name, hv::db::DataSet &query);
  static void NewKey(hv::db::DataSet &query);
  void DefineDialogs();
  // The guard of the booking datasets' after-scroll handlers: true (after
  // the warning and the request to end) when the module was built with an
  // open connection.
  bool BuiltWithOpenConnection(const QString &warning);
  void BindDisplayHandlers();
  void tblKarrowDetailRefresh();
  void BindCaseHandlers();
  // The booking's CHECKEDIN flag; errors reach the caller.
  void WriteCheckedInFlag(bool bSetFlag, const QString &sMNINo, const QString &sBookNo);
  QString FReleaseRecoveryKey;
  // The datasets a release changes, as they were before it: open or not,
  // their parameters and the key of their row.
  struct ReleaseDataSetState {
    hv::db::DataSet *dataSet;
    bool active;
    QVector<hv::db::Param> params;
    QVariant key;
  };
  QList<ReleaseDataSetState> FReleaseDataSets;
  void NoteReleaseDataSets();
  void ReadReleaseDataSetsAgain();
  // The person index of a recovery row's person set from the person's
  // jail rows, then the row deleted; errors reach the caller.
  void RepairReleaseRecoveryRow(const QString &recoveryKey, const QString &person);
  // The pair is decided again where it is written, under the record locks
  // of both bookings: the person listed meanwhile refuses it with
  // `alreadyListed`; the two inmates found in one cell when the officer
  // was not asked about it (`sameCellAsked`) refuse it as changed.
  QString WriteKeepFromPair(const QString &otherBooking, const QString &person, const QString &last,
                            const QString &first, const QString &middle, const QString &otherCellNo,
                            const QString &otherFacility, const QByteArray &picture, const QString &alreadyListed,
                            bool sameCellAsked, const std::function<void()> &alongside = {});
  void qryKRHistoDetailRefresh();

  bool FKeepFromAtCellLevel = true;
  bool FShowWitnessSignatures = false;
};

extern TdtmKarrow *dtmKarrow;

// Whether a case's bond amount agrees with its charges' bonds (their
// total): equal to the cent, or charges without bonds. A case that agrees
// follows its charges' bonds without a question.
bool CaseBondAgreesWithCharges(double caseAmount, double chargesTotal);

// The arrest data module's charges and persons of the current report
// (its qryArr_Afss and qryArr_Per), which the booking module's case-related
// refresh opens and refreshes; the arrest module hands them over when it
// is created. Null: none.
void SetArrestCaseQueries(hv::db::DataSet *charges, hv::db::DataSet *persons);
