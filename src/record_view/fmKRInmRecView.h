#pragma once
// The inmate record window: one booking of one inmate on fifteen tabs, each
// loaded (with the rights it needs) when it is entered. Everything it shows
// lives in the booking data module: the booking row in use (xsJailTableInUse:
// tblKarrow, or qryKRHisto for a released booking), the detail queries of
// the tabs and the rights fields. Opened only through ViewInmateRecord, by
// the routine that opens a booking in the view (recordviewhost.h) and by a
// new booking (TdtmKarrow::AddInmateRecord).
#include <QFrame>
#include <QPointer>

#include <memory>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class TfraAttachments;
class TInmateIdentificationsMenu;
class TfraJailButton;
class TNvGridSorter;
class TfraKRGenericGrid;
class TnvReportOutput;
class TVisitationStatusDisplay;
class TValidationList;
enum class TRecordNumberKind;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class Action;
class ActionButton;
class DataGrid;
class DBCheckBox;
class DBDateTimePicker;
class DBEdit;
class DBImage;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

// The buttons under a tab's grid, with the bond labels of the Cases tab.
class TfraRecViewButtons : public QFrame {
  Q_OBJECT
 public:
  explicit TfraRecViewButtons(QWidget *parent = nullptr);
  hv::ui::ActionButton *bbAddRecord = nullptr, *bbViewRecord = nullptr, *bbDeleteRecord = nullptr;
  QLabel *lblGeneric = nullptr, *lblLEOBondAmount = nullptr, *lblJudgeBondAmount = nullptr,
         *lblBondsTotalAmount = nullptr;
};

// A tab's grid frame with its buttons.
struct TRecordTabGrid {
  TfraKRGenericGrid *grid = nullptr;
  TfraRecViewButtons *buttons = nullptr;
  hv::ui::Action *add = nullptr, *view = nullptr, *del = nullptr;
};

// The frame of the window: the inmate panel, the buttons, the tabs.
class TfraKRInmRecView : public QFrame {
  Q_OBJECT
 public:
  explicit TfraKRInmRecView(QWidget *parent = nullptr);
  ~TfraKRInmRecView() override;

  // The inmate's skills and the skills he can be given (by the booking's key).
  void LoadInmateSkills();

  QString OldMugShotTypeValue;

  // ---- Status bar.
  QStatusBar *barKRMainMenu = nullptr;

  // ---- The inmate panel (read-only labelled fields of the booking row).
  QGroupBox *gbxInmRecInfo = nullptr;
  QList<hv::ui::DBEdit *> recordPanelEdits;
  QLabel *lblEscapeRisk = nullptr, *lblSuicidalRisk = nullptr, *lblViolent = nullptr, *lblSexOffender = nullptr,
         *lblSexualPredator = nullptr, *lblPublicRecord = nullptr, *lblUniversalPrecautions = nullptr;
  hv::ui::DBImage *imgKRInmatePhoto = nullptr;
  QLabel *lblNoMugshot = nullptr;

  // ---- The vertical buttons.
  QFrame *pnlKRRecord2 = nullptr;
  hv::ui::ActionButton *bbViewFromMNI = nullptr, *bbSaveAndExit = nullptr, *bbSaveSoFarInmateRecord = nullptr,
                       *bbKRAddFromMNI = nullptr, *bbPrintInmateRecord = nullptr, *bbFingerprintInterface = nullptr,
                       *bbFingerprints = nullptr;
  TfraJailButton *fraJailButton = nullptr;

  // ---- Tabs.
  QTabWidget *pgctrlInmateRecView = nullptr;
  QWidget *tbsInfo = nullptr, *tbsProperties = nullptr, *tbsMedicalScreening = nullptr, *tbsClassification = nullptr,
          *tbsVisitors = nullptr, *tbsCases = nullptr, *tbsSentence = nullptr, *tbsEvents = nullptr,
          *tbsTrasportation = nullptr, *tbsRelease = nullptr, *tbsOfficerLogRelatedToInmate = nullptr,
          *tbsAttachments = nullptr, *tbsAllVictims = nullptr, *tbsSpecialRequirements = nullptr,
          *tsIncidents = nullptr;

  // Info tab.
  QGroupBox *grpBookingInfo1 = nullptr;
  hv::ui::DBLookupCombo *dbedtBookBy = nullptr, *wwDBLkpSearchBy = nullptr, *wwDBLkpPhotoBy = nullptr,
                        *wwDBLkpFingerPrintsBy = nullptr;
  hv::ui::DBEdit *dbedtBookDate = nullptr, *dbedtBookTime = nullptr;
  hv::ui::DBCheckBox *dbchlbxAdult = nullptr, *dbchkbxJuvenile = nullptr, *dbchkICE = nullptr, *dckDOC = nullptr,
                     *DBChkbxFedInmate = nullptr;
  QComboBox *dlstMugType = nullptr;
  QLabel *pgrbarMug = nullptr;
  hv::ui::DBEdit *dbedtOtherJurisdiction = nullptr, *dbereligion = nullptr, *lkpMaritalStatus = nullptr,
                 *dbedtICENumber = nullptr, *dbedtSID = nullptr, *dbedtDOCNumber = nullptr, *dbedtOther1 = nullptr;
  QPushButton *btnChangeJurisdiction = nullptr, *BitBtn3 = nullptr;
  // The country of citizenship: COUNTRY shown, COUNTRYCODE stored in INSCOUNTRYCODE.
  hv::ui::DBLookupCombo *lkpINSCountryCode = nullptr;
  QLabel *lblICECountryDesc = nullptr, *lblOther1 = nullptr, *lblDOCNumber = nullptr;

  // Property, medical, visitors, cases, events, transportation, officer
  // log, all victims, special requirements, incidents.
  TRecordTabGrid fraKRGenericGrid5, fraKRGenericGrid10, fraKRGenericGrid2, fraKRGenericGrid6, fraCasesGenericGrid,
      fraKRGenericGrid4, fraKRGenericGrid1, fraKRGenericGrid7, fraKRGenericGrid8, fraKRGenericGrid9,
      fraKRGenericGrid11;
  QTabWidget *pgcProperty = nullptr;
  QLabel *lblNoAccessMedical = nullptr;
  QLabel *lblNotVisitAllowedWarning = nullptr;
  // Special requirements listed: 0 the active ones, 1 the others.
  QButtonGroup *rgActiveSpecialRequirements = nullptr;

  // Classification tab.
  QTabWidget *pgcClassification = nullptr, *pgcKeepFrom = nullptr;
  QWidget *tsHousing = nullptr, *tsSpecials = nullptr, *tsKeepFromList = nullptr, *tsKeepFromComments = nullptr,
          *tsSkills = nullptr;
  QGroupBox *grpbxCustody = nullptr, *grpbxSecurity = nullptr, *grpbxSpecial = nullptr, *grpLastReclass = nullptr,
            *grpbxTrusty = nullptr, *gbxWorkReleaseType = nullptr, *grpbxClassCode = nullptr, *grpInmateStatus = nullptr,
            *grpbxKeepFrom = nullptr, *tsWatchLog = nullptr, *gbVisitation = nullptr;
  hv::ui::DBCheckBox *dbChkbxSepecialSegre = nullptr, *DBCHKbxGeneralPopu = nullptr, *dbChkBxHIGHOBSERVATION = nullptr,
                     *dbChkBxCloseObserv = nullptr, *dbChkBxLOWOBSERVATION = nullptr, *dbchkSuicide = nullptr,
                     *dbChkEscaperisk = nullptr, *dbchkbxSexOffender = nullptr, *dbchkbxViolent = nullptr,
                     *dbchkbxSexPredator = nullptr, *dcbxWorkRelease = nullptr, *chkbxTrusty = nullptr,
                     *chkbxTrusteeCleared = nullptr, *chkbxOfficerRequired = nullptr, *chkbxRestricted = nullptr,
                     *dbchkEnableKpFrm = nullptr;
  QList<hv::ui::DBCheckBox *> specialBoxes;
  hv::ui::DBLookupCombo *lkplstInmateStatus = nullptr, *wwDBLookupComboDlg1 = nullptr, *dlstWorkRelease = nullptr,
                        *dblstTrustyCodes = nullptr;
  // The colour of the work-release type (display only, takes no input).
  QComboBox *dlstWorkRelColors = nullptr;
  hv::ui::DBEdit *dedLastReclassDate = nullptr;
  hv::ui::DataGrid *grdWatchLog = nullptr, *grdVisitRestriction = nullptr, *grdKeepFrom = nullptr,
                   *grdDeletedKeepFrom = nullptr, *grdInmateSkills = nullptr, *grdAvailableSkills = nullptr;
  QLabel *lblVisitationStatus = nullptr;
  hv::ui::DBMemo *dbmmKeepFrom = nullptr;
  QPushButton *btnSpellCheckKeepFrom = nullptr, *btnAddSkillToInmate = nullptr, *btnRemoveSkillFromInmate = nullptr;

  // Release tab.
  QTabWidget *pgcRelease = nullptr;
  QWidget *tsReleaseInfo = nullptr, *tsReleaseComments = nullptr, *tsCicWanted = nullptr;
  QGroupBox *grpKRReleaseInfo = nullptr, *grpbxReaseComments = nullptr;
  QLabel *pnlReleaseFlag = nullptr, *lblLastRefreshed = nullptr, *lblCicMessage = nullptr;
  hv::ui::DBCheckBox *DBChkbxExtraditionTo = nullptr, *DBChkbxCourtOrder = nullptr, *DBchbxRORJOR = nullptr,
                     *dbchkbxRelEscape = nullptr, *DBChkbxFurlought = nullptr, *dbchkbxTimeServed = nullptr,
                     *DBChkbxTrasferred = nullptr, *dbchkbxRelOther = nullptr, *dbchkCareCenter = nullptr,
                     *dbchkDemandAgncy = nullptr, *dbxBondOutPayment = nullptr, *dbxHoldExt = nullptr,
                     *dbxDoNotRel = nullptr, *dbxHoldImate = nullptr;
  hv::ui::DBEdit *dedExtraditionTo = nullptr, *dedCourtOrder = nullptr, *dedRORJOR = nullptr, *dedFurlought = nullptr,
                 *dedFurloughtDate = nullptr, *dedFurloughtTime = nullptr, *dedTrasferred = nullptr,
                 *dedCareCenter = nullptr, *dedDemandingAgency = nullptr, *dedBondOutAmount = nullptr,
                 *dedPowerNo = nullptr, *dedOfficernum = nullptr, *DBEdit1 = nullptr, *dedDateOfRelease = nullptr,
                 *edTimeOfRelease = nullptr;
  hv::ui::DBLookupCombo *dlstOfficerName = nullptr, *dlstSupervisorName = nullptr;
  hv::ui::DBMemo *dbmmReleaseComments = nullptr;
  QPushButton *bbReleaseInmate = nullptr, *btnSpellCheckRelease = nullptr, *btnCicWanted = nullptr;
  hv::ui::DataGrid *grdCicReplies = nullptr;

  // Attachments: the booking's attachments frame in its host.
  QFrame *fraAttachmentsHost = nullptr;
  TfraAttachments *fraAttachments1 = nullptr;

 private:
  void buildTop();
  void buildButtons();
  void buildTabs();
  QWidget *buildInfoTab();
  QWidget *buildClassificationTab();
  QWidget *buildReleaseTab();
  TRecordTabGrid makeGrid(QWidget *page, const QString &name);
};

class TfrmKRInmRecView : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRInmRecView(QWidget *parent = nullptr);
  ~TfrmKRInmRecView() override;

  enum TabIndex {
    tiInfo = 0, tiProperty, tiMedical, tiClassification, tiVisitors, tiCases, tiSentence, tiEvents,
    tiTransportation, tiRelease, tiOfficerLog, tiAttachments, tiAllVictims, tiSpecialRequirements, tiIncidents,
    TabCount
  };

  TfraKRInmRecView *fraKRInmRecView1 = nullptr;
  QMenuBar *mnKRRecord = nullptr;
  QMenu *mnuView = nullptr, *mnuOptions = nullptr, *mnuHelp = nullptr, *miQuestionnaires = nullptr,
        *miInmateTagArm = nullptr;
  // The site's own classification interview forms, one item each.
  QMenu *ClassificationInterviews1 = nullptr;

  // ---- Report bridges.
  std::unique_ptr<TnvReportOutput> NvReports;
  std::unique_ptr<TnvReportOutput> FInmateCasesReport;

  bool xbFingerPrintInterfaceActive = false;
  bool xbCallOnInmateRelease = false;
  // While the sheet of a release just stored prints: its booking number and
  // person number (the booking no longer in the window's current table).
  QString releasedBookNo_, releasedPerson_;
  QStringList FDynamicMenus;  // unique keys of the arm-band label printers
  QString xsSuspendWatchAccess, xsCompleteWatchAccess, xsEditInmateVisitRestrictionAccess;
  bool FVisitationAllowedStatus = false;
  bool FCaptureFingerPrints = false;

  // ---- Actions.
  hv::ui::Action *acTabsInfo = nullptr, *acTabProperty = nullptr, *acTabsMedical = nullptr,
                 *acTabsClassification = nullptr, *acTabsVisitors = nullptr, *acTabsCases = nullptr,
                 *acTabsSentence = nullptr, *acTabsEvents = nullptr, *acTabsMove = nullptr, *acTabsRelease = nullptr,
                 *acTabsOfficerLog = nullptr, *acAttachments = nullptr, *acTabsAllVictims = nullptr,
                 *acTabsSpecialRequirements = nullptr, *acTabsIncidents = nullptr;
  hv::ui::Action *acGUIToTabs = nullptr, *actGUIToButtons = nullptr, *actGUIToFlat = nullptr, *actHelp = nullptr,
                 *actAbout = nullptr;
  hv::ui::Action *acAddInmate = nullptr, *acViewInmate = nullptr, *actSaveInmateSoFar = nullptr,
                 *actSaveAndExit = nullptr, *actInmateRecordCancel = nullptr, *actPrintCompleteInmateRecord = nullptr,
                 *actFingerPrintInterface = nullptr, *actFingerPrints = nullptr, *actChangeBookDate = nullptr,
                 *actAssessment = nullptr, *actSuicideTest = nullptr, *actTransferToFacility = nullptr,
                 *actCustodyAssessment = nullptr, *acViewVictimRec = nullptr, *actReleaseInmate = nullptr;
  // Actions whose work comes with later parts of the program: shown, never enabled.
  QList<hv::ui::Action *> pendingActions;

  // ---- Keep-from, cells, facility transfer, property and identifications
  // (fmKRInmRecViewKeepProp.cpp).
  TInmateIdentificationsMenu *IdentificationsMenu = nullptr;
  QMenu *mnuFile = nullptr, *mnuCell = nullptr;
  hv::ui::Action *actViewKeepFromRec = nullptr, *actViewDeletedKeepFrom = nullptr, *actAddKeepFrom = nullptr,
                 *actDeleteKeepFrom = nullptr, *actEnableKeepFrom = nullptr, *actAssignCell = nullptr,
                 *actUnAssignCell = nullptr, *actReserveCell = nullptr, *actUnreserveCell = nullptr,
                 *actReserveCellAtFacility = nullptr, *actCellHistory = nullptr;
  hv::ui::Action *actViewProperty = nullptr, *actAddProperty = nullptr, *actDeleteProperty = nullptr,
                 *actReleasePropertyToReleative = nullptr, *actReleaseToInmate = nullptr,
                 *actViewIssuedProperty = nullptr, *actAddIssuedProperty = nullptr, *actDeleteIssuedProperty = nullptr,
                 *actChangeReturnedStatus = nullptr;
  QPlainTextEdit *mmReservedLocation = nullptr;
  // The reason asked when a keep-from entry is deleted (the reason dialog
  // unless a test answers in its place).
  std::function<bool(QString &)> DeleteKeepFromReasonInput;
  void ShowReservedCell();
  void wireKeepPropActions();
  // ---- Movements, screenings, fingerprints, classification, CIC and the
  // remaining Info field actions (fmKRInmRecViewClassification.cpp).
  hv::ui::Action *actDefaultClassificationInterviewPREA = nullptr, *actChangeJurisdiction = nullptr,
                 *actCicWanted = nullptr, *actConfinementProtective = nullptr,
                 *actConfinementAdministrative = nullptr, *actWorkLog = nullptr;
  QMenu *miConfinementPlacement = nullptr;
  QPushButton *btnRefreshCicReplies = nullptr, *bbWorkLog = nullptr;
  QPlainTextEdit *mmAssessRecommend = nullptr;
  void wireClassificationActions();
  void ShowHousingRecommendation();
  void UserDefinedClassification();
  void LoadUserDefinedInterviews();
  void UserDefinedInterviewClick(const QString &formName);
  void RefreshCicReplies();
  void CicWantedClick();
  void PublicRecordDoubleClick();
  void PrintConfinementPlacement(bool protective);
  bool PrintJailFormsConfinement(bool protective);  // fmKRInmRecViewReports.cpp
  void ChangeJurisdictionExecute();
  // Scheduled visits, visit restrictions, watches, special requirements and
  // the related officer log (fmKRInmRecViewVisitsWatches.cpp).
  hv::ui::Action *actScheduleVisits = nullptr, *actAddVisitRestriction = nullptr, *actEditVisitRestriction = nullptr,
                 *actCancelVisitRestriction = nullptr, *actAddWatch = nullptr, *actEditWatch = nullptr,
                 *actSuspendWatch = nullptr, *actWatchComplete = nullptr, *actPrintWatch = nullptr;
  std::shared_ptr<TVisitationStatusDisplay> visitationStatus;
  void wireVisitAndWatchActions();
  void RefreshVisitationStatus(bool allowed);

  // ---- Visitors: view, add, delete, allow and disallow (fmKRInmRecViewVisitors.cpp).
  hv::ui::Action *actViewVisitor = nullptr, *actAddVisitor = nullptr, *actDeleteVisitor = nullptr,
                 *actAllowVisitor = nullptr, *actDisallowVisitor = nullptr;
  void wireVisitorActions();

  // ---- Incidents: printing the incident reports marked in the grid
  // (fmKRInmRecViewIncidents.cpp).
  hv::ui::Action *actPrintSelectedIncidents = nullptr;
  hv::ui::ActionButton *bbPrintSelectedIncidents = nullptr;
  void wireIncidentPrinting();
  void actPrintSelectedIncidentsExecute();

  // ---- Cases, events, incidents and victims (fmKRInmRecViewCases.cpp).
  hv::ui::Action *actViewCases = nullptr, *actAddCases = nullptr, *actDeleteCases = nullptr, *actOpenCase = nullptr,
                 *actCloseCase = nullptr, *actCancelCase = nullptr, *actBondSatisfied = nullptr,
                 *actFineSatisfied = nullptr, *actFirstAppearance = nullptr, *actViewEvent = nullptr,
                 *actAddEvent = nullptr, *actDeleteEvent = nullptr, *actViewIncident = nullptr,
                 *actViewVictim = nullptr;
  QMenu *pmCases = nullptr;
  // The movement grid's menu: "Show Cell Movements", "Show All".
  QMenu *pmTransportation = nullptr;
  QAction *miShowCellMovements = nullptr, *miShowAllMovements = nullptr;
  // The data module's own BeforeEdit of the cases, in place while a case
  // is viewed or added in the details window.
  std::function<void(hv::db::DataSet &)> FSavedOnBeforeEdit;
  bool CanEditSealedCase() const;
  void CasesBeforeEdit(hv::db::DataSet &dataSet);
  void RemoveBondOptionsFromGrid(const QString &sFieldName, const QString &sLabel, const QString &AIdent);
  void actViewCasesExecute();
  void actAddCasesExecute();
  void actDeleteCasesExecute();
  void CaseStateExecute(int iWhatToDo);
  void actViewEventExecute();
  void actAddEventExecute();
  void actDeleteEventExecute();
  void actViewIncidentExecute();
  // Shows the details window (`frame`) of the record just added in
  // `dataSet` (pending, UNIQUEKEY as it stands, in `table`). The save
  // that first stores it, whichever way the window saves, writes its
  // audit row ("Add ... Record", `note2`, naming the record's number) in
  // its own transaction: a refused save writes none, a save followed by
  // more saves one. After the window, a cancelled one (2) drops the row
  // still pending and writes nothing; otherwise a row still pending is
  // stored with its number and its audit row in one transaction. True
  // when the record is stored; `windowResult` gets the window's answer.
  bool ShowAddedRecord(hv::db::DataSet &dataSet, int frame, const QString &table, TRecordNumberKind kind,
                       const QString &numberField, const QString &note2, int *windowResult = nullptr);
  // A click on a case's Exclude From Live Scan box (toggle: the click
  // changes the box; the charges follow a case excluded).
  bool CanEditCaseInGrid() const;
  void CasesGridExcludeFromLiveScanClick(bool toggle = false);
  void wireCaseActions();

  // ---- Opening, tabs and security.
  void SetInitialRecordSecurity();
  // The Info controls that take input only on a booking that may be
  // changed (the check boxes, the mug-shot list, the officers' look-ups,
  // ...), and the booking's identifiers (jurisdiction, ICE, SID, DOC and
  // other number).
  QList<QWidget *> InfoControls() const;
  QList<QWidget *> IdentifierControls() const;
  // Both disabled, the jurisdiction button showing only ("View"), as for
  // a booking opened only to be viewed.
  void ShowInfoOnly();
  void NavigateTabs(int iIndex);
  // The officer's tab change: false (after the warning) while a new
  // booking has no inmate.
  bool pgctrlInmateRecViewChanging();
  void pgctrlInmateRecViewChange();
  int ActiveTab() const;

  // ---- Info and release fields.
  void InitializeReleaseCheckBoxes();
  void UpdateCheckBoxesAndWarnignLights();
  void ShowPublicRecordLabel();
  // Age classification: a click on Adult (true) or Juvenile (false) that
  // leaves the box `checkedNow`.
  void AgeClassificationClicked(bool adultBox, bool checkedNow);
  void OfficerCloseUp(hv::ui::DBLookupCombo *lookup, const char *numberField);
  void MugTypeDropDown();
  void MugTypeCloseUp();
  void ShowEmbassyInformation(bool placeOfBirthHeading = false);
  void FederalChanged();
  void acAddInmateExecute();
  void acAddInmateUpdate();
  void acViewInmateExecute();
  void ReleaseReasonChanged(hv::ui::DBCheckBox *box, bool checkedNow);
  // "Inmate Worker Cleared" clicked: checked stamps the time; unchecked
  // asks the reason ("Clearance Released Memo") and takes the inmate off
  // his programs, or checks the box again when the officer cancels.
  void TrusteeClearedClicked(bool checkedNow);
  // The colour box shows this colour (the suite's colour number as text);
  // empty clears it.
  void ShowWorkReleaseColour(const QString &colour);
  void ChangeBookDate();
  void CopyInmateSkillsFromPriorBookings();
  QString GetValidConsulateNotificationLogCode();
  void INSCountryCodeCloseUp();
  // Handlers kept without a control.
  void ReleaseDateExit();
  void LastReclassDateExit();
  void JurisdictionCloseUp(const QString &orgAbbrev);
  // Shows the consulate notification dialog for the chosen country.
  void ShowConsulateNotification();
  bool InmateHasWarrants(const QString &person);
  // "<--" (true) and "-->" (false) of the Skills page.
  void MoveSkills(bool toInmate);

  // The officer log's Date/Time sort: a click on it reverses both keys,
  // the date and the time of day; another column puts it back.
  void OfficerLogGridBeforeSort(TNvGridSorter &sorter);
  TNvGridSorter *OfficerLogSorter() const { return OfficerLogGridSorter; }

  // ---- Closing and saving.
  void actSaveInmateSoFarExecute();
  // Save So Far's store of the booking with its audit row; false (the
  // officer told) when the save was refused.
  bool SaveInmateSoFar();
  // Before a print of the Reports or Forms menu: an open edit of the
  // booking is stored as Save So Far stores it; false when it was refused
  // and nothing may print.
  bool SettleBookingEditBeforePrint();
  void actSaveAndExitExecute();
  void actInmateRecordCancelExecute();
  bool MandatoryFieldsEntered();
  bool ManageClosingOfAccount() { return false; }
  bool FormCloseQuery();

  // The booking row in use.
  hv::db::DataSet &Booking() const;
  // Whether a row of the booking is being edited or added: the current
  // booking's row or a released booking's history row.
  bool BookingEdited() const;
  bool Editable() const;
  // Reads the booking row again as stored (`b`: the booking in use). One
  // another workstation has released or deleted meanwhile stays shown as it
  // was read, so that the officer's next edit meets it gone (see
  // BookingGone) instead of an emptied booking that an edit would start
  // anew.
  static void RefreshShownBooking(hv::db::DataSet &b);
  // An edit of the booking found its row no longer stored: another
  // workstation released the inmate or deleted the booking. The booking
  // and every record of it are held view-only from then on (the window
  // shows the booking as it was, and any way out closes it without a
  // check of the booking's fields), and the edit is refused with what
  // happened: the one message the officer sees.
  [[noreturn]] void BookingGone();
  // Before a write of the program reaches the database while the window
  // shows a booking that may be changed: the booking is read by its key
  // (once per transaction of its database) where it was when shown (the
  // history for one opened released or released here, else in custody),
  // and one released or deleted on another workstation meanwhile refuses
  // the write through BookingGone, whatever the officer's rights. Audit
  // rows, record locks and temporary tables are not looked at (as the
  // view-only hold lets them through).
  void CheckBookingStoredBeforeWrite(hv::db::Connection &sender, const QVector<hv::db::WriteTarget> &targets);
  // Release Inmate and the tabs' Add, Edit and Delete Record are not
  // offered while the booking is held view-only.
  void offerChangesOnlyWhereRecordsMayChange();

  // ---- Reports and printed forms (fmKRInmRecViewReports.cpp).
  QMenu *Forms1 = nullptr, *Reports1 = nullptr;  // Forms1 sits in mnuFile
  hv::ui::Action *miFaceSheet = nullptr, *miIssuedProperty = nullptr, *miDaysWorked = nullptr;
  void wireReportMenus();
  void miFaceSheetClick();
  void mmMedicalScreenPrintClick();
  void Cases2Click();
  void CaseAdjustments1Click();
  void Movement1Click();
  void Events1Click();
  void Property1Click();
  void miIssuedPropertyClick();
  void VisitorsList1Click();
  void lassification1Click();
  void ReleaseSheet1Click();
  void ReleatedOfficerLog2Click();
  void miDaysWorkedClick();
  void ClassificationInterview1Click();
  void InmateVisitorsForm1Click();
  void PhisicalInfoForms1Click();
  void MedicalReceivingScreening1Click();
  void IntakeReleaseInformation1Click();
  void actPrintCompleteInmateRecordExecute();
  void actPrintCompleteInmateRecordUpdate();

  // Answers the questions the window asks (tests and the developer tool
  // replace it): the booking date entry.
  std::function<bool(QDateTime &)> GetNewBookTimeStamp;

  // ---- Release workflow (fmKRInmRecViewRelease.cpp; result windows in fmReleaseValidation.h).
  void acReleaseInmateExecute();
  bool InmateCanBeReleased();
  bool VerifyReleasePrints();
  void UpdateInmateRecordSexualOffenderOfficerAcknowledgement(const QString &officerName, const QString &officerPerNo,
                                                              const QString &personNo, const QString &bookNo);
  void ShowNotReleasedMessage();
  // Prints the release sheet when the release asks for it; unset, the
  // window's "Release Sheet" report item (ReleaseSheet1) is run.
  std::function<void()> PrintReleaseSheet;

 private:
  void wireReleaseAction();
  void BuildReleaseErrorRules(TValidationList &list);
  void BuildReleaseWarningRules(TValidationList &list);
  // The release sheet of a release just stored: the booking by its number,
  // now in the history table.
  void PrintReleaseSheetOnRelease(const QString &bookNo, const QString &person);
  // The release's rules read again inside its transaction: what refuses
  // it now (an error rule failing, a warning the officer was not shown),
  // in the officer's words; empty when it may go on.
  QString ReleaseRulesChangedMeanwhile();
  // The warnings the officer answered with Release Inmate (their captions).
  QStringList releaseWarningsAnswered_;
  // The rows the release changes by its own rule (the property groups and
  // items it releases to the inmate, the open watches it completes, the
  // issued property it sets returned, the open check-out it closes), with
  // the columns it sets or relies on, as read before its questions.
  QStringList ReleasedRowsAsStored(hv::db::Connection &db) const;
  QStringList releaseRowsAsked_;
  // Set while the rules are read again: they store nothing then.
  bool releaseRulesOnlyRead_ = false;
  // The Release tab read again after a refused release keeps the link to
  // the CIC service it made as it was entered.
  bool keepCicLink_ = false;

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void done(int r) override;

 private:
  void buildActions();
  void buildMenu();
  void wireFields();
  void FormCreate();
  void FormShow();
  void FormClose();
  void readCreationRights();
  QString right(const char *module, const char *section) const;
  // The custody classification rights (module JAILCLASSI), read on entering
  // the Classification tab and on opening the custody records from the
  // menu, which is live from every tab.
  void ReadCustodyRights();
  // The interview and suicide test rights (module KARROW), read when the
  // window is made (the Questionnaires menu's commands are enabled by
  // them), on entering the Classification tab and on opening an interview
  // or a test from the menu.
  void ReadInterviewRights();
  void enableClassificationFields();
  void enterReleaseTab();
  void enterIncidentsTab();
  // The Incidents tab's list read again (after the incident window
  // closed), on the incident it was on where that is still listed.
  void ReadIncidentsAgain();
  bool incidentsWatched_ = false;
  void loadTab(int index);
  void UpdateBondLabels();
  void SetStatusPanels();
  void SetupSpellChecking();
  hv::ui::Action *pending(const QString &caption);
  void UpdateAgeFromBirthDate();
  void setupGrids();
  void ShowVisitationStatus();
  void tabClicked(int index);
  QString xsDeleteAttachmentsAccess, xsModifyAttachmentsAccess;
  TNvGridSorter *MedicalScreeningGridSorter = nullptr, *MoveGridSorter = nullptr, *PropertyGridSorter = nullptr,
                *OfficerLogGridSorter = nullptr;
  QString FOfficerLogSortColumn;
  bool navigating_ = false;
  bool cancelling_ = false;  // the close box runs the Cancel button
  // The booking row held view-only while the booking may only be shown.
  TViewOnlyHolds bookingHold_;
  // The booking's view-only state, held for every window opened from this
  // one, for as long as the window shows the booking.
  TBookingRecordsHold bookingRecords_;
  // Why the booking may only be shown since another workstation released
  // or deleted it (empty while it is stored).
  QString bookingGone_;
  std::unique_ptr<hv::db::WriteCheck> bookingStoredCheck_;
  bool checkingBooking_ = false;
  // The connection whose open transaction found the booking stored.
  QPointer<hv::db::Connection> bookingCheckedIn_;
  bool shown_ = false;
  bool closing_ = false;
  int previousTab_ = 0;
};

// Creates the window, shows it modally, frees it; the modal result. An
// error: a warning (" / function: ViewInmateRecord") and 3.
int ViewInmateRecord();

// The window while ViewInmateRecord runs (tests and the developer tool
// reach it here).
extern QPointer<TfrmKRInmRecView> frmKRInmRecView;
