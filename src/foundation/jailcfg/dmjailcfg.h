#pragma once
// The jail's configuration tables (facilities, dorms, cells, beds,
// movements, courts, judges, vehicles, charges, log codes, property
// locations and containers, vendors and many more) for the look-ups and
// configuration screens of every jail module; the readers of the local
// jail ini files, the custom report paragraphs, the facility condition of
// the report commands and the property-container checks. At creation the
// jail ini file's [SYSTEM] date and time formats become the program-wide
// formats.
#include <QObject>
#include <QStringList>

#include <memory>

#include "foundation/config/inifile.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvmssearchquery.h"
#include "foundation/db/nvsqldatabase.h"

namespace hv::ui {
class LookupDialog;
}

class TdtmJAILCFG : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJAILCFG(QObject *owner = nullptr);
  ~TdtmJAILCFG() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvSQLDatabase dbCFG;

  // Tables.
  TNvMSTable tblCFGCOURT, tblCFGCPR, tblCFGVEH, tblCFGJUDGE, tblCFGPROPC, tblCFGLOGCODE, tblCFGCASST, tblCFGCHRST,
      tblCFGDOORMS, tblCFGFACI, tblCFGGOC, tblCFGMEDSVC, tblCFGMedication, tblCFGBED, tblCFGWORKREL, tblCFGGlobalFees,
      tblINSCountryCodes, tblImateStatus, tblCFGDispoCodes, tblCFGFINGERPRINT, tblCFGCHARGECODES_FBI,
      tblCfgRelationship, tblCFGMedInteract, tblCFGMedLab, tblCFGDLL, tblCFGInmatesIDTemplates, tblCFGEducationLevel,
      tblCfgSpecialRequirements, tblCfgKeepFromTypes, tblCfgLabelPrinters, tblCfgIssueProp, tblCfgIssuePropSize,
      tblCfgCustodyLevels;
  // Queries.
  // Queries over one configuration table, which can be ordered by one of
  // the table's indexes.
  TNvMSSearchQuery tblCFGVendor, tblCFGPROPL, tblCFGINCHG, tblCFGCLASS, tblCFGCHECKINOUTREASONS, tblCheckedOutReasons,
      tblFSS_AFIS, tblCFGMOVE, tblCFGCELL, tblCFGSUICTEST, tblCFGCTQ;
  TNvMSQuery qryCFGCount, QryCell, qryBed, qryContainers,
      qryCFGGeneric, QryGeneric, qryPropertyLocationFull, qryDorm, qryPropertyLocations, qryCustAssessPoints,
      qryCFGPopulationAssigment, qryCfg_UserDef_Forms, qryCfgIncidentTypes, qryCfgConditionAttitude, qryCfgWatchType,
      qryCFGCustomReportText, qryCfgBooths, qryGenericCellInfo, qrySelectedSuicideTest, qryAvailabileSupervisors,
      qryAssignedSupervisors, qryProgramTypes, qryCFGTRUSTYSTATUS, qryFilteredCFGTRUSTYSTATUS,
      qryCfgProgramAvailableSkills, qryGetEmbassyInfo;

  // Fields other modules use.
  QString xsPerNo, xsAccessLevel, xsUserName;
  bool xbIndigentAccounts = false, xbBasedOnZeroBalance = false, xbBasedOnNoDeposits = false,
       xbAllowOutstandingOrders = false;
  double xcIndigentBalanceAmt = 0;
  QString xsBankAccount;
  bool xbModified = false, xbHighRiskOrSuicidal = false, xbUserAbort = false;
  int xeSUICIDAL_TEST_TYPE = 0;
  QString xsFacilityString;
  bool xbBuildIWthDBConnected = false;
  QString xsNVShortDateFormat, xsNVLongDateFormat, xsNVShortTimeFormat, xsNVLongTimeFormat;
  // The jail ini file of the suite configuration folder, when it exists.
  std::unique_ptr<hv::config::IniFile> xfJailCFGini;

  // Opens the tables the movement program looks up; errors pass.
  void TurnKRCFGTalesOn();

  // [Section] Key of JailConfig.Ini in the suite configuration folder; the
  // default when the file or the key is missing.
  bool ReadJailConfigBoolean(const QString &Section, const QString &Key, bool DefaultValue);
  QString ReadJailConfigString(const QString &Section, const QString &Key, const QString &DefaultValue);
  int ReadJailConfigInteger(const QString &Section, const QString &Key, int DefaultValue);
  // The same for KarrowUISettings.ini.
  QString ReadJailUISettingsString(const QString &Section, const QString &Key, const QString &DefaultValue);

  // The jail paragraph of the printed forms with that key; empty when none.
  // Errors pass.
  QString GetCustomReportText(const QString &UniqueKey);

  // Look-up dialogs: "Select Your Facility" over tblCFGFACI (one row, or
  // several), "Select an ID template layout" over the ID card templates.
  // Made on first use.
  hv::ui::LookupDialog &dlstSelectFaci();
  hv::ui::LookupDialog &dlstSelectMultiFaci();
  hv::ui::LookupDialog &dlgInmateIDTemplates();

  // The condition on FaciCode of the facilities the officer marks in the
  // multiple facility chooser ("AND ( FaciCode = 'A' OR FaciCode = 'B')";
  // the first facility when none is marked); empty when it is cancelled.
  QString CreateFacilityString();
  // The condition on FaciCode of these facilities.
  static QString FacilityCondition(const QStringList &facilityIds);

  // Commissary, fees and property locations.
  QString GetPrimaryVendor();
  // The fee in that column of CFGGlobalFees; 0 (after a warning) for an
  // unknown column or an error.
  double GetFees(const QString &sFieldName);
  int GetCurrentPropertyLocation_Key(const QString &sLocationCode);
  // True when the location has no free container.
  bool PropertyLocationFull(int iLocationKey);
  // Marks the container in use ("INUSE") or, for another status, free when
  // no unreleased item is left in it, of this booking or any other (a
  // container two bookings share stays in use while either has property
  // in it; sBookNo is not needed for that). With a connection the
  // statements run on it (in the caller's transaction).
  // With `ok` given, a failure (after its message) sets it to false.
  void UpdateContainerStatus(int iLocationKey, int iContainerKey, const QString &sStatus, const QString &sBookNo,
                             hv::db::Connection *aConnection = nullptr, bool *ok = nullptr);
  bool RemainingInmateItemsOnContainer(const QString &sBookNo, int iLocationKey, int iContainerKey,
                                       hv::db::Connection *aConnection = nullptr, bool *ok = nullptr);
  // The same two without a message: an error reaches the caller.
  void SetContainerStatus(int iLocationKey, int iContainerKey, const QString &sStatus, const QString &sBookNo,
                          hv::db::Connection *aConnection = nullptr);
  bool HasRemainingInmateItems(const QString &sBookNo, int iLocationKey, int iContainerKey,
                               hv::db::Connection *aConnection = nullptr);
  // Any booking's unreleased item in the container (read without the
  // READUNCOMMITTED hint: in a caller's transaction it is the container's
  // state as committed or written there).
  bool HasUnreleasedItems(int iLocationKey, int iContainerKey, hv::db::Connection *aConnection = nullptr);
  bool InmateIsUsingContainersOnThisLocation(const QString &sBookNo, int iLocKey);
  bool InmateIsUsingThisContainer(const QString &sBookNo, int iLocKey, int iContainerID);

  // Keys held down at the moment.
  static bool CtrlDown();
  static bool ShiftDown();
  static bool AltDown();
  // Ends every process whose program file is FileName (file name or full
  // path, without regard to case); the outcome of the last one (1 ended,
  // 0 not, or none found).
  static int KillTask(const QString &FileName);

  // Field and dataset handlers.
  void tblCFGLOGCODEConsulateNotificationLogCodeChange(hv::db::DataSet &dataSet);
  void tblCFGINCHGBeforePost(hv::db::DataSet &dataSet);

 private:
  void DataModuleCreate();
  void WriteContainerAvailable(int iLocationKey, int iContainerKey, bool available, hv::db::Connection *aConnection);
  QString JailConfigFolder() const;
  // Whether a count of the booking's unreleased items is above 0; errors
  // are shown with the procedure's name and answer false.
  bool CountsUnreleasedItems(const QString &sql, const hv::db::ParamValues &params, const char *procedure);
  std::unique_ptr<hv::ui::LookupDialog> FSelectFaci, FSelectMultiFaci, FInmateIDTemplates;
};

extern TdtmJAILCFG *dtmJAILCFG;
