#include "booking_data/dmKarrow.h"

#include "booking_data/karrowroutines.h"
#include "foundation/access/dmaccess.h"
#include "foundation/app/applicationterminate.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::FieldDef;
using hv::db::FieldType;

TdtmKarrow *dtmKarrow = nullptr;

TdtmKarrow::TdtmKarrow(QObject *owner)
    : QObject(owner),
      NvConfigInfo(this),
      dbJAIL(this),
      dlstSelectFaci(this),
      dlstKpFromInm(this),
      dlstCellHistory(this),
      lkpdlgRelationship(this),
      dlgViewKPFrom(this),
      tmrMasterDetailRefresh(this) {
  dtmKarrow = this;
  setObjectName(QStringLiteral("dtmKarrow"));
  RegisterKarrowSuiteRoutines();

  dbJAIL.setObjectName(QStringLiteral("dbJAIL"));
  dbJAIL.Options.Provider = QStringLiteral("SQLOLEDB.1");
  dbJAIL.setLoginPrompt(false);
  dbJAIL.SetNvConfigInfo(&NvConfigInfo);
  dbJAIL.SetProgramName(QStringLiteral("JAIL"));

  DefineQueries();
  BindDisplayHandlers();
  BindCaseHandlers();
  DefineDialogs();

  tmrMasterDetailRefresh.setObjectName(QStringLiteral("tmrMasterDetailRefresh"));
  tmrMasterDetailRefresh.setSingleShot(false);
  tmrMasterDetailRefresh.setInterval(MasterDetailRefreshInterval);
  connect(&tmrMasterDetailRefresh, &QTimer::timeout, this,
          [this] { hv::ui::runGuarded([this] { tmrMasterDetailRefreshTimer(); }); });

  DataModuleCreate();
}

TdtmKarrow::~TdtmKarrow() {
  tmrMasterDetailRefresh.stop();
  if (dtmKarrow == this) dtmKarrow = nullptr;
}

QList<DataSet *> TdtmKarrow::DataSets() const {
  auto *self = const_cast<TdtmKarrow *>(this);
  return {&self->qryKarrow_MainGrid,
          &self->tblKarrow,
          &self->qryKRHisto,
          &self->QryKarrow_SelectOne,
          &self->qryCases,
          &self->qryCharges,
          &self->qryKRDispo,
          &self->qryVictims,
          &self->qryKRMove,
          &self->qryEvent,
          &self->qryEvnPer,
          &self->qryKRTickets,
          &self->qryKRDispln,
          &self->qryMedical,
          &self->qryProperty,
          &self->qryPropItems,
          &self->qryVisit,
          &self->qryVstLog,
          &self->qryKpFrom,
          &self->qryDeletedKeepFrom,
          &self->qryInmatesCharges,
          &self->qryPrevBookings,
          &self->qryJailTransLog,
          &self->qryInmateTracking_Select,
          &self->qryGetInmateFullName,
          &self->qryCellHistory,
          &self->qryDeleteDispo_Movement_Link,
          &self->qryDeleteCaseVictims,
          &self->qryDeleteCaseCharges,
          &self->qryCicReplies,
          &self->qryGeneric,
          &self->qryGeneric2,
          &self->qryGeneric3,
          &self->qryGeneric4,
          &self->qryAnswer,
          &self->qryAsses,
          &self->qrySuiSummary,
          &self->qrySuicidalTest,
          &self->qryHeadCount,
          &self->qryHighestCase,
          &self->qryInmateCountRefresh,
          &self->qryGetTimesInJail,
          &self->qrySentenceAdjCaseList,
          &self->qrySentenceAdjustments,
          &self->qryOfficerLog,
          &self->qryJL_KR_XRef,
          &self->qryInmateTracking,
          &self->qryErrorLog,
          &self->qryLookupWorkReleaseColor,
          &self->qryReleasedCases,
          &self->qryReleasedKR,
          &self->qryHeadCountDescrepancy,
          &self->qryCalculateBonds,
          &self->qryGetPropertyType,
          &self->qryDOCTemp,
          &self->qryDOCTotals,
          &self->qryKarrowInm,
          &self->qryEvntPersonSelect,
          &self->qryCheckInOut,
          &self->qryCheckInOutLog,
          &self->qryKRIssuedProp,
          &self->qryGetBookNoFromKRAndKRHisto,
          &self->qryInsertEvent,
          &self->qryAddEventPer,
          &self->qryAddEvent,
          &self->qryGetOrigialFromKREvent,
          &self->qryGetTotalFinesAndBonds,
          &self->qryCalculateFines,
          &self->qryCalcTotalFines,
          &self->qryKRCUSTODYASSESS,
          &self->qryAllCurrentCharges,
          &self->qryPriorConvictions,
          &self->qryKRImages,
          &self->qryBedStatus,
          &self->qryKeepFromTypes,
          &self->qryTrackingHist,
          &self->qrySpecialRequirements,
          &self->qryHasNoBondCases,
          &self->qryHasIncompleteBondInfo,
          &self->qryKRWatchLog,
          &self->qryKRVisitRestrictionLog,
          &self->qryReservedCells,
          &self->qryGroupCheckInOut,
          &self->qryScheduledVisits,
          &self->qryGroupScheduleVisitInmates,
          &self->qryGroupScheduleVisitVisitors,
          &self->qryInmateSkills,
          &self->qryInmateAvailibleSkills,
          &self->qrySelectedCharges,
          &self->spnvProgramUnassignJMS,
          &self->spnvDeleteCheckInOutRecord,
          &self->spnvCopyToKeepFromHistory};
}

void TdtmKarrow::DefineQueries() {
  DefineBookingQueries();
  DefineListQueries();
  DefineRecordViewQueries();
  DefineSchedulingQueries();
}

void TdtmKarrow::Define(DataSet &query, const char *name, const QStringList &sql, hv::db::DataSource *source,
                        const char *sourceName, unsigned options) {
  query.setObjectName(QLatin1String(name));
  query.setConnection(&dbJAIL);
  if (!sql.isEmpty()) query.setSql(sql);
  if (options & NewKeys) NewKey(query);
  if (options & ReadOnly) query.setReadOnly(true);
  if (source) Source(*source, sourceName, query);
}

void TdtmKarrow::Source(hv::db::DataSource &source, const char *name, DataSet &query) {
  source.setObjectName(QLatin1String(name));
  source.setDataSet(&query);
}

void TdtmKarrow::NewKey(DataSet &query) { query.afterInsert = &TdtmKarrow::AllDataSetsAfterInsert; }

void TdtmKarrow::DefineDialogs() {
  dlstSelectFaci.setObjectName(QStringLiteral("dlstSelectFaci"));
  dlstSelectFaci.Caption = QStringLiteral("Select Your Facility");
  dlstSelectFaci.Selected = {hv::ui::DataColumn(QStringLiteral("FACILITYID"), 11, QStringLiteral("Facility")),
                             hv::ui::DataColumn(QStringLiteral("FACILITYDESC"), 50, QStringLiteral("Description"))};
  dlstSelectFaci.MaxHeight = 209;
  dlstSelectFaci.UpperCaseSearch = true;

  dlstKpFromInm.setObjectName(QStringLiteral("dlstKpFromInm"));
  dlstKpFromInm.LookupTable = &qryKarrowInm;
  dlstKpFromInm.UpperCaseSearch = true;

  dlstCellHistory.setObjectName(QStringLiteral("dlstCellHistory"));
  dlstCellHistory.LookupTable = &qryCellHistory;
  dlstCellHistory.Selected = {
      hv::ui::DataColumn(QStringLiteral("DATE"), 10, QStringLiteral("Date")),
      hv::ui::DataColumn(QStringLiteral("TIME"), 10, QStringLiteral("Time")),
      hv::ui::DataColumn(QStringLiteral("DEST"), 30, QStringLiteral("Description")),
      hv::ui::DataColumn(QStringLiteral("Complete"), 0, QStringLiteral("Complete")),
      hv::ui::DataColumn(QStringLiteral("Canceled"), 0, QStringLiteral("Canceled")),
      hv::ui::DataColumn(QStringLiteral("CreatedByFullName"), 62, QStringLiteral("Created By"))};

  lkpdlgRelationship.setObjectName(QStringLiteral("lkpdlgRelationship"));
  lkpdlgRelationship.Caption = QStringLiteral("Select Relationship To Inmate");
  lkpdlgRelationship.Selected = {
      hv::ui::DataColumn(QStringLiteral("RELATIONSHIP"), 20, QStringLiteral("RELATIONSHIP"))};
  lkpdlgRelationship.UpperCaseSearch = true;
  // A relationship must be chosen.
  lkpdlgRelationship.ShowCancel = false;

  dlgViewKPFrom.setObjectName(QStringLiteral("dlgViewKPFrom"));
  dlgViewKPFrom.Caption = QStringLiteral("Keep From");
  dlgViewKPFrom.DataSet = &qryKpFrom;
  dlgViewKPFrom.RichTextFields = {QStringLiteral("KPFROM_COMMENTS")};
  dlgViewKPFrom.PictureFields = {QStringLiteral("KPFROM_INM_PIC")};
}

void TdtmKarrow::DataModuleCreate() {
  cicService.reset();
  xsJailDataSourceInUse = &dtsKarrow;
  xbBuiltWithDBConnected = dbJAIL.connected();
  // A release another run of the program left in the middle of its commit
  // is put right as soon as the jail database is open: now, when it opened
  // while the module was being built, otherwise when it opens.
  connect(&dbJAIL, &hv::db::Connection::afterConnect, this, [this] { RepairInterruptedReleases(); });
  if (dbJAIL.connected()) RepairInterruptedReleases();
  hv::sys::FormatSettings &fs = hv::sys::formatSettings();
  fs.currencyFormat = 0;
  fs.negCurrFormat = 1;

  // The queries that live on the jail configuration module's connections.
  if (dtmJAILCFG) {
    qryGetPropertyType.setConnection(&dtmJAILCFG->dbCFG);
    qryCalcTotalFines.setConnection(&dtmJAILCFG->dbJail);
    dlstSelectFaci.LookupTable = &dtmJAILCFG->tblCFGFACI;
    lkpdlgRelationship.LookupTable = &dtmJAILCFG->tblCfgRelationship;
  }

  try {
    SetOrderByIfChanged(&qryKRHisto, QStringLiteral("BOOKNO"));
    const char *tables[ExpungementTableCount] = {"KRVISIT",  "KREVENT",  "KRVSTLOG", "KRVICTIM", "KRTICKET", "KRSURRES",
                                                 "KRCASE",   "KRCHARGE", "KRASSES",  "KRDISPO",  "KREVNPER", "KRPMITEM",
                                                 "KRMOVE",   "KRIPROP",  "KRPITEMS", "KRMEDLAB", "KRMEDI",   "KRMEDVIS",
                                                 "KRMEDSVC", "KRMEDS",   "KRMEDREC", "KRMEDAPT", "KRKPFROM", "KRINCPER",
                                                 "KRINCIDE", "KRVICTIM", "KRADJLOG", "KRINCPER", "KARROW",   "KRHISTO"};
    for (int i = 0; i < ExpungementTableCount; ++i) aTablesToBeExpungment[size_t(i)] = QLatin1String(tables[i]);
    FKeepFromAtCellLevel = dtmSharedINI ? dtmSharedINI->GetBooleanValue(QStringLiteral("Booking"),
                                                                        QStringLiteral("KeepFromAtCellLevel"), true)
                                        : true;
    qryKarrow_MainGrid.macroByName(QStringLiteral("AdditionalFields")).value = KarrowMainGridAdditionalFields();
    qryKarrow_MainGrid.macroByName(QStringLiteral("TableName")).value = QStringLiteral("Karrow");
    qryGroupScheduleVisitVisitors.addFieldDef(FieldDef{QStringLiteral("ScheduledDateTime"),
                                                       FieldType::DateTime,
                                                       0,
                                                       false,
                                                       fs.shortDateFormat + u' ' + fs.shortTimeFormat,
                                                       {}});
  } catch (...) {
    hv::ui::messageDlg(hv::ui::exceptionText(std::current_exception()) +
                           QStringLiteral(" / Procedure: TdtmKarrow.DataModuleCreate (Application will terminate)"),
                       hv::ui::MsgKind::Warning, hv::ui::mbOK);
    if (dtmJAILCFG) dtmJAILCFG->xbUserAbort = true;
    TerminateApplication();
  }
}

// ---- Audit rows -------------------------------------------------------------------

namespace {

TnvTransEvent karrowEvent(const QString &userName, const QString &Key1, const QString &Key2, const QString &Key3,
                          const QString &Note2, const QString &Event_Table, TnvTransEventType Event) {
  TnvTransEvent event;
  event.sKEY1 = Key1;
  event.sKEY2 = Key2;
  event.sKEY3 = Key3;
  event.sEVENT_TABLE = Event_Table;
  event.sUSER_ID = userName;
  event.sUSER_KEY = AccessGetLoginPERNO(userName);
  event.sNOTE1 = QStringLiteral("Karrow Module");
  event.sNOTE2 = Note2;
  event.sNOTE3.clear();
  event.nvEVENT = Event;
  return event;
}

}  // namespace

void TdtmKarrow::WriteKarrowTransLog(const QString &Key1, const QString &Key2, const QString &Key3,
                                     const QString &Note2, const QString &Event_Table, TnvTransEventType Event) {
  const TnvTransEvent event = karrowEvent(xsKRUserName, Key1, Key2, Key3, Note2, Event_Table, Event);
  // The log is read anew for each row, on the connection as it is now
  // (a read the connection tries again on a new session), never kept from
  // an earlier session: after the server ended that session (a restart,
  // the network lost), the next row is written on the new one. A log that
  // cannot be read reaches the caller.
  if (qryJailTransLog.active()) qryJailTransLog.close();
  qryJailTransLog.open();
  WriteTransLog(&qryJailTransLog, event);
}

void TdtmKarrow::WriteKarrowTransLogIn(hv::db::Connection &tx, const QString &Key1, const QString &Key2,
                                       const QString &Key3, const QString &Note2, const QString &Event_Table,
                                       TnvTransEventType Event) {
  const TnvTransEvent event = karrowEvent(xsKRUserName, Key1, Key2, Key3, Note2, Event_Table, Event);
  // The audit dataset on the transaction's connection.
  ConnectionSwitch use(qryJailTransLog, &tx);
  WriteTransLogOrRaise(&qryJailTransLog, event);
}

// ---- Small operations ---------------------------------------------------------------

void TdtmKarrow::TurnOnKRTables() {}

void TdtmKarrow::TurnOnKRQueries() {
  qryInmatesCharges.open();
  qryPrevBookings.open();
}

void TdtmKarrow::SetSort(DataSet *tTableToSort, const QString &sExpression) {
  hv::ui::BusyCursor busy;
  SetOrderByIfChanged(tTableToSort, sExpression);
  xsActualIndex = sExpression;
}

void TdtmKarrow::SetupMasterDetail(DataSet *dDataSet, const QString &sIndex, const QString &sField,
                                   hv::db::DataSource *dsDataSource) {
  if (!dDataSet) return;
  SetOrderByIfChanged(dDataSet, sIndex);
  hv::db::MasterDetailLink *link = hv::db::MasterDetailLink::of(dDataSet);
  if (!link) link = new hv::db::MasterDetailLink(dDataSet);
  if (link->masterFields().compare(sField, Qt::CaseInsensitive) != 0) link->setMasterFields(sField);
  if (link->masterSource() != dsDataSource) link->setMasterSource(dsDataSource);
}

void TdtmKarrow::SetJailMasterFields2() {
  hv::db::DataSource *master = &dtsKarrow_MainGrid;
  SetupMasterDetail(&tblKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO;UNIQUEKEY"), master);
  SetupMasterDetail(&qryCases, QStringLiteral("c.CaseInt"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryCharges, QStringLiteral("ChargeNo"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryKRDispo,
                    QStringLiteral("dbo.JustTheDate(NEXTDISPODAY) DESC, dbo.JustTheTime(NEXTDISPOTIME) DESC"),
                    QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryProperty, QStringLiteral("PROPERTYNO"), QStringLiteral("BOOKNO"), master);
  SetupMasterDetail(&qryPropItems, QStringLiteral("i.PROPITEMNO"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryEvent, QStringLiteral("EventNo"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryEvnPer, QStringLiteral("p.IncidentNo"), QStringLiteral("EVNT_UNIQUEKEY"), &dtsEvent);
  SetupMasterDetail(&qryKRTickets, QStringLiteral("TicketNo"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryVictims, QStringLiteral("m.LNAME, m.FNAME"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryKpFrom, QStringLiteral("K.LName, K.FName"), QStringLiteral("ECSOID"), master);
  SetupMasterDetail(&qryMedical, QStringLiteral("MedicalNo"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryAnswer, QStringLiteral("question"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryVisit, QStringLiteral("V.VisitNo"), QStringLiteral("BOOKNO"), master);
  SetupMasterDetail(&qryVstLog, QStringLiteral("dbo.JustTheDate(VISITDATE) DESC, dbo.JustTheTime(TIMEIN) DESC"),
                    QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryKRMove, QStringLiteral("M.MoveNo"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qryAsses, QStringLiteral("AssessDate"), QStringLiteral("BookNo"), master);
  SetupMasterDetail(&qrySuiSummary, QStringLiteral("S.SurveyDate, S.SURVEYTIMESTART DESC"),
                    QStringLiteral("BookNo"), master);
}

void TdtmKarrow::RefreshDetailTablesInUse() {
  try {
    if (xsJailDataSourceInUse) {
      const QVariant bookNo = qryKarrow_MainGrid.active() && !qryKarrow_MainGrid.isEmpty()
                                  ? qryKarrow_MainGrid.fieldByName(QStringLiteral("BookNo")).value()
                                  : QVariant();
      const QVariant ecsoid = qryKarrow_MainGrid.active() && !qryKarrow_MainGrid.isEmpty()
                                  ? qryKarrow_MainGrid.fieldByName(QStringLiteral("ECSOID")).value()
                                  : QVariant();
      SetParamsAndOpenMany({&qryInmatesCharges}, QStringLiteral("BookNo"), bookNo);
      SetParamsAndOpenMany({&qryPrevBookings}, QStringLiteral("ECSOID"), ecsoid);
    } else {
      hv::ui::messageDlg(
          QStringLiteral("Warning.. RefreshDetailsTablesInUse() called and \r\nxsDatatSourceInUse = nil"),
          hv::ui::MsgKind::Warning, hv::ui::mbOK);
    }
  } catch (...) {
    // The lists keep what they showed; the next pause tries again.
  }
}

// ---- Rights of the booking side ---------------------------------------------------------

void TdtmKarrow::FillBookingSideAccessLevels(const QString &loginName, const TAccessLevelReader &accessLevel) {
  xsKRUserName = loginName;
  const QString suite = QStringLiteral("JAIL");
  struct Right {
    QString *field;
    const char *module;
    const char *section;
  };
  const Right rights[] = {
      {&xsKRAccessLevel, "KARROW", "RUN"},
      {&xsKRINSIDAccessLevel, "JAILINSID", "RUN"},
      {&xsKRINFIRMAccessLevel, "JAILINFIRM", "RUN"},
      {&xsKRTRANSAccessLevel, "JAILTRANS", "RUN"},
      {&xsKRCLASSIAccessLevel, "JAILCLASSI", "RUN"},
      {&xsJailCFGAccessLevel, "JAILCFG", "RUN"},
      {&xsKRVISITAccessLevel, "JAILVISIT", "RUN"},
      {&xsKRSENTEAccessLevel, "JAILSENTE", "RUN"},
      {&xsKRRELAccessLevel, "JAILREL", "RUN"},
      {&xsBookInmateAccess, "KARROW", "BOOK_INMATE"},
      {&xsExpungementAccess, "KARROW", "EXPUNGEMENT"},
      {&xsHeadCountDiscrepAccess, "KARROW", "HEADCOUNT_DISCREP"},
      {&xKRsArchiveInmatesAccess, "KARROW", "ARCHIVE_INMATES"},
      {&xsKRUnArchiveInmatesAccess, "KARROW", "UNARCHIVE_INMATES"},
      {&xsPrepareForDiscrepAccess, "KARROW", "PREPARE_DISCREP"},
      {&xsEditSpecialRequirementsAccess, "KARROW", "EDIT_SPEC_REQ"},
  };
  for (const Right &r : rights)
    *r.field = accessLevel ? accessLevel(loginName, suite, QLatin1String(r.module), QLatin1String(r.section))
                           : QStringLiteral("XX");
}

void TdtmKarrow::FillBookingSideAccessLevels(const QString &loginName) {
  FillBookingSideAccessLevels(
      loginName, [](const QString &login, const QString &suite, const QString &module, const QString &section) {
        return dtmAccess ? dtmAccess->GetAccessLevel(login, suite, module, section) : QStringLiteral("XX");
      });
}

// ---- Interfaces -----------------------------------------------------------------------

TUserInformation TdtmKarrow::GetCurrentUser() { return TUserInformation{xsKRUserName, QString()}; }

QString TdtmKarrow::GetLogModuleName() { return QStringLiteral("Karrow Module"); }

DataSet *TdtmKarrow::GetLogTable() { return &qryJailTransLog; }

TNvSQLDatabase *TdtmKarrow::GetDatabaseConnection() { return &dbJAIL; }

TFacilityInformation TdtmKarrow::GetFacility() { return TFacilityInformation{xsFacilityDesc, xsFacilityID}; }

// ---- Handlers ------------------------------------------------------------------------------

void TdtmKarrow::AllDataSetsAfterInsert(DataSet &dataSet) {
  dataSet.fieldByName(QStringLiteral("UniqueKey")).setAsString(GenerateUniqueKey());
}

void TdtmKarrow::qryKRDispoAfterInsert(DataSet &dataSet) {
  AllDataSetsAfterInsert(dataSet);
  // Today and now as the program writes them (short date, long time): a
  // time keeps only what the long time format shows.
  const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
  const QDateTime now = QDateTime::currentDateTime();
  if (hv::db::Field *f = dataSet.findField(QStringLiteral("ENTRYDATE")))
    f->setAsDateTime(
        QDateTime(hv::sys::strToDateTime(hv::sys::formatDateTime(fs.shortDateFormat, now)).date(), QTime(0, 0)));
  if (hv::db::Field *f = dataSet.findField(QStringLiteral("ENTRYTIME")))
    f->setAsDateTime(
        QDateTime(hv::db::timeOnlyDate(), hv::sys::strToDateTime(hv::sys::formatDateTime(fs.longTimeFormat, now)).time()));
}

bool TdtmKarrow::BuiltWithOpenConnection(const QString &warning) {
  if (!xbBuiltWithDBConnected) return false;
  hv::ui::messageDlg(warning, hv::ui::MsgKind::Warning, hv::ui::mbOK);
  TerminateApplication();
  return true;
}

namespace {
const char *const kRebuildWarning =
    "You built the Application with the DB connected, please close \r\nand rebuild with DB disconnected.";
}

void TdtmKarrow::qryKarrow_MainGridAfterScroll(DataSet &) {
  if (BuiltWithOpenConnection(QLatin1String(kRebuildWarning))) return;
  // Each scroll restarts the wait, so that a burst of scrolls gives one
  // refresh after the last of them.
  tmrMasterDetailRefresh.stop();
  tmrMasterDetailRefresh.setInterval(MasterDetailRefreshInterval);
  tmrMasterDetailRefresh.start();
}

void TdtmKarrow::tblKarrowAfterScroll(DataSet &) {
  if (BuiltWithOpenConnection(QLatin1String(kRebuildWarning))) return;
  tblKarrowDetailRefresh();
}

void TdtmKarrow::QryKarrow_SelectOneAfterScroll(DataSet &) { BuiltWithOpenConnection(QLatin1String(kRebuildWarning)); }

void TdtmKarrow::qryKRHistoAfterScroll(DataSet &) {
  if (BuiltWithOpenConnection(QStringLiteral(
          "You build the Application with the DB connected, please close \r\nand rebuild with DB disconnected !!")))
    return;
  qryKRHistoDetailRefresh();
}

// The detail queries of the open booking follow the record view's tabs, not
// the booking row's scrolling.
void TdtmKarrow::tblKarrowDetailRefresh() {}
void TdtmKarrow::qryKRHistoDetailRefresh() {}

void TdtmKarrow::tmrMasterDetailRefreshTimer() {
  RefreshDetailTablesInUse();
  tmrMasterDetailRefresh.stop();
  tmrMasterDetailRefresh.setInterval(MasterDetailRefreshInterval);
  emit detailTablesRefreshed();
}

void TdtmKarrow::qryEventAfterPost(DataSet &dataSet) {
  try {
    const QVariant bookNo = dataSet.fieldByName(QStringLiteral("BookNo")).value();
    const QVariant eventNo = dataSet.fieldByName(QStringLiteral("EventNo")).value();
    SetParamsAndOpenMany({&qryKRDispln, &qryKRTickets}, QStringLiteral("BookNo;EventNo"),
                         QVariantList{bookNo, eventNo});
    // A copy made for another person lists the persons of its source event.
    const QString source = dataSet.fieldByName(QStringLiteral("LINK_TO_KREVNPER")).asString().trimmed();
    SetParamsAndOpen(&qryEvnPer, QStringLiteral("EVNT_UNIQUEKEY"),
                     source.isEmpty() ? dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).value() : QVariant(source));
  } catch (...) {
    // The event is saved; its lists are reloaded when it is shown again.
  }
}

void TdtmKarrow::qryPropertyAfterScroll(DataSet &dataSet) {
  if (dataSet.isEmpty()) return;
  SetParamsAndOpen(&qryPropItems, QStringLiteral("BookNo;PropertyNo"),
                   QVariantList{dataSet.fieldByName(QStringLiteral("BookNo")).value(),
                                dataSet.fieldByName(QStringLiteral("PropertyNo")).value()});
}

void TdtmKarrow::qryVisitAfterScroll(DataSet &dataSet) {
  try {
    if (dataSet.isEmpty()) return;
    SetParamsAndOpen(&qryVstLog, QStringLiteral("BookNo"), dataSet.fieldByName(QStringLiteral("INM_BOOKNO")).value());
  } catch (...) {
    // The visit log keeps what it showed.
  }
}
