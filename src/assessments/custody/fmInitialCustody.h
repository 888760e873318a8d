#pragma once
// The custody classification window: one classification of the open
// booking (the current row of the booking data module's custody query),
// on four pages: Pre-Assessment, Assessment (the ten scored items),
// Summary (override, approval, housing unit) and Comments. It scores as
// the officer answers, saves the row with its audit row, offers to bring
// the booking's security housing flags in line with the result, and
// prints the classification.
#include <QList>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

#include "assessments/custody/custodyscoring.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/forms/themeforms.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace hv::db {
class DataSet;
}
namespace hv::ui {
class Action;
class ActionButton;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmInitialCustody : public TOrnThemeForm {
  Q_OBJECT
 public:
  // `newRecord`: the row was just added by the assessment records (the
  // hub fills it and shows the window).
  explicit TfrmInitialCustody(bool newRecord = true, QWidget *parent = nullptr);
  ~TfrmInitialCustody() override;

  // Pages.
  QTabWidget *pgctrlCustodyAssess = nullptr;
  QWidget *tsPreAssessment = nullptr, *tsAssessment = nullptr, *tsSummary = nullptr, *tsComments = nullptr;
  // Pre-Assessment.
  QWidget *pnlPreAssessment = nullptr;
  hv::ui::DBEdit *dbedtAdmission = nullptr, *dbedtDateTime = nullptr, *dbedtCurrentClassification = nullptr,
                 *dbedtLastClassification = nullptr;
  QLabel *lblAdmission = nullptr, *lblCurrentClassification = nullptr, *lblLastClassification = nullptr;
  hv::ui::DBMemo *dbmmoCurrentCharges = nullptr, *dbmmoDetainerCharges = nullptr, *dbmmoOtherLegalStatus = nullptr;
  QPushButton *bbViewCharges = nullptr, *bbViewPriorConvictions = nullptr;
  // Assessment.
  QWidget *pnlItems = nullptr, *pnlTotals = nullptr;
  std::array<QLabel *, hv::custody::kItemCount> lblItems{};
  std::array<hv::ui::DBLookupCombo *, hv::custody::kItemCount> cbItems{};
  std::array<hv::ui::DBEdit *, hv::custody::kItemCount> dbedtPoints{};
  hv::ui::DBEdit *dbedtSubtotal1 = nullptr, *dbedtSubtotal2 = nullptr, *dbedtCompTotal = nullptr;
  QLabel *lblHighScoreNote = nullptr;
  hv::ui::DBLookupCombo *cbOfficer = nullptr;
  hv::ui::DBEdit *dbedtOfficerNo = nullptr;
  // Summary.
  QWidget *pnlSummary = nullptr;
  hv::ui::DBEdit *dbedtCustodyResult = nullptr, *dbedtSummaryTotal = nullptr;
  QList<hv::ui::DBCheckBox *> chkFactors;
  hv::ui::DBCheckBox *dbchkOther = nullptr, *dbchkOverride = nullptr;
  hv::ui::DBEdit *dbedtOtherExplain = nullptr;
  hv::ui::DBMemo *dbmmoOverrideExplain = nullptr;
  QComboBox *cbRecommendedLevel = nullptr;
  hv::ui::DBLookupCombo *cbRecommendedPopulation = nullptr;
  hv::ui::DBEdit *dbedtRecommendedPopulationDesc = nullptr, *dbedtHousingUnit = nullptr;
  QPushButton *bbHousingUnit = nullptr;
  QGroupBox *gbApproval = nullptr;
  QButtonGroup *rgApproval = nullptr;
  QRadioButton *rbApproved = nullptr, *rbDisapproved = nullptr, *rbPending = nullptr;
  QComboBox *cbFinalLevel = nullptr;
  hv::ui::DBMemo *dbmmoApprovalExplain = nullptr;
  hv::ui::DBLookupCombo *cbSupervisor = nullptr, *cbFinalPopulation = nullptr;
  hv::ui::DBEdit *dbedtSupervisorNo = nullptr, *dbedtFinalPopulationDesc = nullptr;
  // Comments.
  QGroupBox *gbComments = nullptr;
  hv::ui::DBMemo *dbmmoComments = nullptr;
  QPushButton *bbSpellCheck = nullptr;
  // Bottom bar.
  QLabel *lblCustodyLevel = nullptr, *lblStatus = nullptr;
  hv::ui::Action *actSaveAndExit = nullptr, *actCancel = nullptr, *actPrintAssessment = nullptr,
                 *actViewSummary = nullptr, *actSaveSoFar = nullptr;
  hv::ui::ActionButton *bbSaveAndExit = nullptr, *bbCancel = nullptr, *bbPrint = nullptr, *bbViewSummary = nullptr,
                       *bbSaveSoFar = nullptr;

  // Scoring bound to the row (the rules are in custodyscoring.h).
  void GoCalculateAustinQuestionary();
  void UpdateCustodyAssesmentLevel(int iSubtotal1, int iHighCustodyScore, int iCompTotal, int iTotalCustodyScoreMax,
                                   int iTotalCustodyScoreMed1, int iTotalCustodyScoreMed2, int iTotalCustodyScoreMin1);
  QString GetFinalCustodyResult(bool overrideChecked);
  bool AllQuestionsAnswered() const;
  bool CustodyDecisionChanged() const;

  // The window may change the row: not a view-only record, not one another
  // workstation holds, and the rights to edit (a released booking's too).
  bool CanEdit() const;

  const hv::custody::Thresholds &thresholds() const { return thresholds_; }
  bool isNewRecord() const { return FNewRecord; }
  // A save told the officer that another workstation deleted the
  // classification.
  bool toldGone() const { return rowGone_ && rowGone_->gone(); }

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void reject() override;

 private:
  void buildPreAssessment();
  void buildAssessment();
  void buildSummary();
  void buildComments();
  void buildBottomBar();
  void FormShow();
  void ItemChosen(int item);
  void OverrideClicked(bool checked);
  void ApprovalClicked(int id);
  void ApprovalChanged(const QString &value);
  void RecommendedLevelChosen();
  void FinalLevelChosen();
  void PageChanging(int index);
  void RefreshRecommendedLevels();
  void ShowLevels();
  void ShowStatus();
  void EnableContents();
  void EnableApprovalPanel();
  void ScoreAndShow();
  // Marks subtotal 1 red when it reaches the high score and the items of
  // subtotal 1 up to `lastItem` all hold points.
  void MarkSubtotal1(int subtotal1, const QString &lastItem);
  void actSaveAndExitExecute();
  void actSaveSoFarExecute();
  void actPrintAssessmentExecute();
  void actViewSummaryExecute();
  void actViewChargesExecute();
  void actViewPriorConvictionsExecute();
  void HousingUnitButtonClick();
  // Saves the row with its audit row; a housing level also sets the
  // booking's observation flags in the same transaction. False when
  // nothing was stored: an edit in which nothing changed, and no housing
  // level (the row then stays in edit, as it was).
  bool SaveRow(const QString &action, const QString &housingLevel);
  // The booking's security housing flags for `level` with their audit
  // row, inside the save's transaction, in the booking master `table`
  // (KARROW, or KRHISTO for a released booking).
  void WriteHousingLevel(const QString &table, const QString &bookingKey, const QString &bookNo, const QString &person,
                         const QString &level);
  bool LeaveWindow();
  int PageIndexOf(QWidget *page) const;
  bool CheckForSave();
  // The level to set the booking's security housing flags to, when the
  // officer agrees to bring them in line; empty otherwise.
  QString UpdateSecurityHousing();
  bool editing() const;
  void ensureEditing();
  void setText(const char *field, const QVariant &value);
  QString text(const char *field) const;
  void fail(QWidget *page, QWidget *focus, const QString &message);

  hv::db::DataSet &row() const;
  hv::custody::Thresholds thresholds_;
  hv::custody::Decision prior_;
  // The row's values when its edit began, and whether the officer has
  // changed any of them since (the sums and the scored level follow the
  // answers and are no change of their own).
  QVector<QVariant> editStart_;
  bool ChangedSinceEditBegan() const;
  std::array<TNvMSQuery, hv::custody::kItemCount> pointQueries_;
  TNvMSQuery employees_;
  QHBoxLayout *bottomBar_ = nullptr;
  bool FNewRecord = true;
  bool FCanceling = false;
  bool loading_ = true;
  bool shown_ = false;
  // The row, while the window only shows it (no right, view mode, or a
  // lock another workstation holds).
  TViewOnlyHolds viewOnly_{this};
  // The row, once a save found it deleted by another workstation.
  std::unique_ptr<TRowGoneHold> rowGone_;
  bool closing_ = false;
  // The booking's security housing flags (low, close, high) as they were
  // when the officer was asked to bring them in line: the write rests on
  // them. Empty when he was not asked.
  std::optional<std::array<bool, 3>> housingAsAsked_;
  int FOldTab = 0;
  int approvalPrevious_ = -1;
};

extern QPointer<TfrmInitialCustody> frmInitialCustody;

// Opens the custody query's current row in the window (an existing
// classification); returns the modal result, 3 after an error it reported.
// `toldGone`, when given, says whether the window told the officer that
// the classification was deleted elsewhere.
int ViewInitialCustody(bool *toldGone = nullptr);
