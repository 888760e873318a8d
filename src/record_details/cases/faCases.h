#pragma once
// The case record frame: one court case of the booking in view, hosted by
// the record-details window. Six pages (Case Record with the charges, Bond
// Options, First Appearance, Disposition, Victims List, Comments) over the
// booking data module's qryCases row and its qryCharges, qryKRDispo and
// qryVictims; the right-hand column edits, imports arrest charges, scans
// for arrest reports, seals, spell-checks, prints the bond forms,
// transmits to court and saves. The frame keeps only a few flags of its
// own: every value lives in the booking data module's datasets.
#include <QFrame>
#include <QPointer>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

#include "booking_data/viewonlyholds.h"
#include "foundation/db/nvdatasets.h"
#include "record_view/fmDetails.h"

class QCheckBox;
class QModelIndex;
class QRadioButton;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
class TfraJailButton;
class TNvGridSorter;
class TNvReportList;
class TNvReportInfo;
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
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfraCases : public QFrame, public IDetailFrameControl {
  Q_OBJECT
 public:
  explicit TfraCases(QWidget *AOwner = nullptr);
  ~TfraCases() override;

  // ---- IDetailFrameControl
  void OnContainerShow(bool inAddMode) override;
  bool OnContainerCloseQuery(int ContainerModalResult) override;
  void OnContainerSetup(QWidget *aParentForm) override;
  void OnContainerAfterHide() override;

  // ---- The frame as a whole
  void InitializeCaseSecurity();
  // True when the case level is given or not mandatory.
  bool IsCaseLevelOk();
  bool IsCaseSealed();
  void SetCasesEdit();
  void RefreshCaseInfo();
  void CheckIfAnyArrestReport(const QString &sMNINO, const QString &sInOrOut);
  void CheckCaseNeedsToBESendToCourt();

  // ---- Bond options and bond forms
  void SetupBondChkBxes();
  void SetChkBxProperties(const QString &sCaption, hv::ui::DBCheckBox *ckCheckBox, QGroupBox *gbGroupBox);
  bool CheckAndSetCaseBond(const QString &sBondType);
  void ShowBondPaidBy();

  // ---- Dispositions
  bool CheckForMovementRecord(const QString &sUniqueKey);
  void GridAfterSort(const QString &sortField);

  // The window the frame lives in (set up by OnContainerSetup).
  QWidget *ParentForm() const { return FParentForm; }

  // ---- Pages and controls (tests and the window reach them by name too)
  QTabWidget *pgctrlCaseRecordEdit = nullptr;
  QWidget *tsCaseRecord = nullptr, *tsBondOptions = nullptr, *tsFirstAppearance = nullptr, *tsDisposition = nullptr,
          *tsVictims = nullptr, *tsComments = nullptr;

  hv::ui::Action *actEditCaseRecord = nullptr, *actImportArrestCharges = nullptr, *actScanArrestReports = nullptr,
                 *actSealCase = nullptr, *actSpellCheck = nullptr, *actTransmitToCourt = nullptr,
                 *actSaveSoFar = nullptr, *actSaveAndExit = nullptr, *actClose = nullptr;
  hv::ui::ActionButton *btnSealCase = nullptr, *btnSaveAndExit = nullptr, *btnTransmitToCourt = nullptr,
                       *btnImportArrestCharges = nullptr;
  QToolButton *btnBondForms = nullptr;
  QMenu *pmBondForms = nullptr;
  QLabel *lblSealed = nullptr;
  TfraJailButton *fraJailCloseCancelBtn = nullptr;

  // Case Record page.
  QGroupBox *gbGeneralInformation = nullptr, *gbCaseLevel = nullptr;
  hv::ui::DBEdit *dbedtCourtCaseNum = nullptr, *dbedtOffenseNo = nullptr, *dbedtArrestNo = nullptr,
                 *dbedtAgency = nullptr, *dbedtAgencyNo = nullptr, *dbedtArrOffNo = nullptr, *dbedtAddByNo = nullptr,
                 *dbedtPrintByNo = nullptr, *dbedtOBTS = nullptr, *dbedtStatusDesc = nullptr,
                 *dbedtTransmitStatus = nullptr, *dbedtFingerPrintRecord = nullptr;
  hv::ui::DBLookupCombo *dblcArrOffName = nullptr, *dblcAgencyName = nullptr, *dblcAddBy = nullptr,
                        *dblcPrintBy = nullptr, *dblcCaseLevel = nullptr;
  hv::ui::DBDateTimePicker *dbdtArrDate = nullptr, *dbdtArrTime = nullptr;
  hv::ui::DBCheckBox *dbchkCivilCase = nullptr, *dbchkFAD = nullptr, *dbchkExcludeFromLivescan = nullptr;
  QLabel *lblOBTS = nullptr, *lblTransmitStatus = nullptr;
  hv::ui::DataGrid *dbgCharges = nullptr;
  hv::ui::Action *actViewCharge = nullptr, *actAddCharge = nullptr, *actDeleteCharge = nullptr;

  // Bond Options page.
  QGroupBox *gbBond = nullptr, *gbLEOOptions = nullptr, *gbJudgeOptions = nullptr, *gbTypeLEOBond = nullptr,
            *gbTypeJudgeBond = nullptr, *gbBondConditions = nullptr;
  hv::ui::DBCheckBox *dbchkBondByLEO = nullptr, *dbchkBondByJudge = nullptr, *dbchkNoBond = nullptr;
  hv::ui::DBEdit *dbedtBondLEOAuth = nullptr, *dbedtBondAmountLEO = nullptr, *OvcDbBondAmountJudge = nullptr,
                 *dbedtBondPaidBy = nullptr;
  hv::ui::DBLookupCombo *dblcBondJudgeName = nullptr;
  QLabel *lblLEOBondAuthority = nullptr;
  // The caption of the officer side's bond amount in messages: the site's
  // name for that side (BondByLabel) + " Bond Amount".
  QString officerBondAmountCaption_ = QStringLiteral("LEO Bond Amount");
  // Options 2 to 10 of each side (index 0 is option 2).
  std::array<hv::ui::DBCheckBox *, 9> chkJudgeOptions{}, chkLEOOptions{};
  hv::ui::DBCheckBox *chkJudgeNone = nullptr, *chkLEONone = nullptr;
  hv::ui::DBMemo *dbmemBondCondComments = nullptr;
  QToolButton *btnBondPaidByPick = nullptr;
  QToolButton *btnBondPaidByDelete = nullptr;
  QMenu *pmBondPaidBy = nullptr;

  // First Appearance page.
  QGroupBox *gbFirstAppearance = nullptr;
  hv::ui::DBCheckBox *dbchkProbableCause = nullptr, *dbchkNoProbableCause = nullptr, *dbchkPublicDefender = nullptr,
                     *dbchkGivesUpAttorney = nullptr, *dbchkRetainPrivate = nullptr;
  hv::ui::DBEdit *dbedtAttorneyName = nullptr;
  QLabel *lblAttorneyName = nullptr;

  // Disposition page.
  hv::ui::DataGrid *dbgDispositions = nullptr;
  QGroupBox *pnlDispositionRecord = nullptr;
  hv::ui::DBEdit *dbedtDispoDesc = nullptr, *dbedtOfficerNo = nullptr, *dbedtDispoCodeDesc = nullptr;
  hv::ui::DBDateTimePicker *dbdtNextDispoDay = nullptr, *dbdtNextDispoTime = nullptr;
  hv::ui::DBLookupCombo *dblcEntryByOff = nullptr, *dblcDispoCode = nullptr;
  hv::ui::DBMemo *dbmemDispoComments = nullptr;
  hv::ui::Action *actAddNewDisposition = nullptr, *actSaveDispo = nullptr, *actCancelDisposition = nullptr,
                 *actDeleteDisposition = nullptr, *actDispositionSort = nullptr;
  QMenu *pmDispositionSort = nullptr;

  // Victims List page.
  QGroupBox *pnlVictimRecord = nullptr;
  hv::ui::DataGrid *dbgVictims = nullptr;
  hv::ui::DBMemo *dbmemVictimMessage = nullptr;
  hv::ui::DBEdit *dbedtVictimEmail = nullptr, *dbedtVictimLanguage = nullptr, *dbedtVictimPin = nullptr;
  hv::ui::DBCheckBox *dbchkNotifyOfRelease = nullptr, *dbchkPhoneTypePager = nullptr;
  hv::ui::DBLookupCombo *dblcRelationship = nullptr;
  QList<QPair<QString, QLabel *>> victimPersonBoxes;  // field, read-only box
  hv::ui::Action *actAddVictimFromMNI = nullptr, *actDeleteVictim = nullptr, *actViewFormMNI = nullptr;

  // Comments page.
  hv::ui::DBMemo *dbmemComments = nullptr;

  // The bond-form report menus (when the site enables the button).
  TNvReportList *NvStateBondRpt = nullptr, *NvSuperiorBondRpt = nullptr;

  // Flags of the frame.
  bool xbCourtInterfaceEnable = true;
  bool xbInmateHaveArrestReports = false;
  int xiImportOffenseChrgs = 0;
  QString xsOBTSCustomCaption = QStringLiteral("OBTS");
  QString FCanSetSealedAccessLevel;

  // The routines a test and the bond-form menus use.
  bool SaveCaseRecord();
  void GoImportCharges();
  void PrepareStateBondForm();
  void PrepareSuperiorBondForm();
  void PrepareBondForm(bool state);
  void HandleBondByLeoSelection(bool selected);
  void HandleBondByJudgeSelection(bool selected);
  void HandleNoBondSelection(bool selected);
  // The amount box left: a negative amount becomes 0 with a message.
  void BondAmountLeft(hv::ui::DBEdit *box, const QString &field, const QString &procedure);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildActions();
  void buildDetailActions();
  void setupChargesGrid();
  void buildCaseRecordPage();
  void buildBondPage();
  void buildFirstAppearancePage();
  void buildDispositionPage();
  void buildVictimsPage();
  void buildCommentsPage();
  void buildButtonColumn(QWidget *column);
  void updateActions();
  void updateDetailActions();
  void updateVictimEditors();
  void showVictimPanel();
  // The victim's Phone Type radios show the stored type.
  void showPhoneType();
  // A disposition's or victim's editors take input: while the case is
  // being edited (Edit Case Record), or the row itself is (a new
  // disposition, say).
  bool DispositionOrVictimTakesInput(const hv::db::DataSet &row) const;
  bool Editing(hv::db::DataSet &ds) const;
  bool AnyEditing() const;
  // The records the window may hold pending, with their tables and the
  // names their audit rows give them; the cancel of them all (each with
  // its cancel row), the decision of every way that leaves unsaved.
  struct PendingRecord {
    TNvMSQuery *ds;
    const char *table;
    const char *what;
  };
  QVector<PendingRecord> PendingRecords() const;
  void CancelPendingRecords();
  // The officer may change the case in this window: the rights, and the
  // case's record lock not refused since the window opened.
  bool CaseChangeable() const;
  // The case's record lock was refused since the window opened: the case,
  // its charges, dispositions and victims are only shown from then on.
  bool CaseLockRefused() const;
  // The officer may change the case's charges in this window.
  bool ChargesChangeable() const;
  // Before a row of the case is changed while this window does not edit
  // the case itself: the case's lock is asked for and let go at once, so
  // that nothing of a case another workstation edits is changed here.
  // Refused, the window holds the case and its rows view-only from then on
  // and the refusal passes on to the action's handler, which tells it.
  void RequireCaseNotHeldElsewhere();
  bool CaseHasCharge();
  bool HoldOnCaseLevel();
  void ShowCaseLevelRequired(bool withMessage);
  void ShowSealState();
  void CloseWith(int modalResult);
  void FrameEnter();
  void EvaluateCurrentBond();
  // What Edit Case Record does on the Bond Options page: the side's group
  // (and the judge's name and amount) enabled, the amounts checked.
  void BondSideSteps();
  // Writes the frame's audit row of an action (NOTE2) on a table.
  void Audit(const QString &table, const QString &note, int event, const QString &key3 = QString());
  void LogError(const QString &procedure, const std::exception &e);
  void LogError(const QString &procedure);

  // Handlers of the right-hand column.
  void actSaveSoFarExecute();
  void actSaveAndExitExecute(bool fromClose);
  void actTransmitToCourtExecute();
  void actSealCaseExecute();
  void actScanArrestReportsExecute();
  void actImportArrestChargesExecute();
  void actSpellCheckExecute();
  void actEditCaseRecordExecute();
  // Handlers of the pages.
  void OfficerPicked(hv::ui::DBLookupCombo *combo, const char *numberField);
  void AgencyPicked();
  void AgencyTyped();
  void CaseLevelPicked();
  void ExclusivePair(hv::ui::DBCheckBox *ticked, const char *otherField);
  void ExcludeFromLivescanClicked();
  void TabChanging(int from, int to, bool &allow);
  void TabChanged(int index);
  void MemoEntered(QWidget *memo);
  void MemoLeft();
  void PickBondPaidBy(bool company);
  void DeleteBondPaidBy();
  void actViewChargeExecute();
  // After the charge editor: the case read again unless it is being edited.
  // `viewedKey`: the stored charge the editor was opened on; when another
  // workstation deleted it meanwhile, the officer is told so (unless the
  // editor told him, `toldGone`) and the charges are read again.
  void AfterChargeEditor(const QString &viewedKey = QString(), bool toldGone = false);
  // The current charge was deleted by another workstation: the officer is
  // told so once and the charges are read again (true); false while it is
  // still stored.
  bool CurrentChargeGone();
  // The current charge into edit: read again as stored, under its record
  // lock. False when another workstation has deleted it (told once, the
  // charges read again); a lock held elsewhere raises its error.
  bool EditChargeUnderLock();
  // The charges read again, the case left as it is: a case being edited
  // keeps the officer's values for his own save or cancel. A charge being
  // edited (which refuses a re-read) is kept as well.
  void ReadChargesAgain();
  void actAddChargeExecute();
  void actDeleteChargeExecute();
  void ChargesGridClicked(const QModelIndex &index);
  void SaveVictim();
  // Runs a handler; an error shows "<error> / procedure: TfraCases.<name>".
  void Guarded(const char *name, const std::function<void()> &run);
  void actAddNewDispositionExecute();
  void actSaveDispoExecute();
  void actCancelDispositionExecute();
  void actDeleteDispositionExecute();
  void DispositionCodePicked();
  void DispositionOfficerPicked();
  bool DispositionOfficerMissing(bool focus);
  void SortDispositions(const QString &name, bool descending);
  void actAddVictimFromMNIExecute();
  void actDeleteVictimExecute();
  void actViewFormMNIExecute();
  bool VictimMasked();

  QPointer<QWidget> FParentForm;
  // The bond form being printed (its parameters are set before it prints).
  QPointer<TNvReportInfo> FBondFormReport;
  QRadioButton *rbPhone = nullptr, *rbPager = nullptr;
  TNvGridSorter *FGridSorter = nullptr;
  int FCurrentTab = 0;
  bool FTabGuard = false;
  bool FMemoHasFocus = false;
  bool FSettingUp = false;
  // The case's datasets while the officer may not change them.
  TViewOnlyHolds FViewOnly{this};
  // The case another workstation holds: told once, then only shown.
  std::unique_ptr<TLockRefusalHold> FCaseLock;
  QString FVictimsWhereBefore;
  bool FVictimsOpenBefore = false;
  QList<QPair<QString, QAction *>> FSortItems;  // sort menu: name, item
};

