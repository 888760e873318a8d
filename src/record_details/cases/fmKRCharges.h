#pragma once
// The charge editor: the current charge of a case (the booking data
// module's qryCharges row) with its statute picked from the state statute
// table, general offense code, counts, status, bond amount, flags and
// comments. Saving keeps the case's bond amount in step with the charges'.
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace hv::ui {
class Action;
class DataGrid;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmKRCharges : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRCharges(QWidget *parent = nullptr);
  ~TfrmKRCharges() override;

  QTabWidget *pgcCharges = nullptr;
  QWidget *tsChargeRecord = nullptr, *tsChargeComments = nullptr;
  QGroupBox *gbChargeInfo = nullptr;
  hv::ui::DBEdit *dbedtFSN = nullptr, *dbedtFSDesc = nullptr, *dbedtChargeCode = nullptr, *dbedtAON = nullptr,
                 *dbedtACL = nullptr, *dbedtACD = nullptr, *dbedtGOCDesc = nullptr, *dbedtCounts = nullptr,
                 *dbedtStatusDesc = nullptr, *dbedtBondAmount = nullptr;
  QLabel *lblACLDesc = nullptr, *lblACDDesc = nullptr, *lblPublicRecord = nullptr;
  hv::ui::DBLookupCombo *dblcGOC = nullptr, *dblcStatus = nullptr;
  hv::ui::DBCheckBox *dbchkDV = nullptr, *dbchkHC = nullptr, *dbchkExcludeFromLivescan = nullptr;
  hv::ui::DBMemo *dbmemComments = nullptr;
  hv::ui::DataGrid *dbgCaseCharges = nullptr;
  QPushButton *btnSelectCharge = nullptr, *btnAddAnotherCharge = nullptr;
  hv::ui::Action *actEditChargeRecord = nullptr, *actSaveSoFar = nullptr, *actCancel = nullptr,
                 *actSaveAndExit = nullptr, *actSpellCheck = nullptr;
  QAbstractButton *btnCancel = nullptr;
  QAction *mnuStatute = nullptr;  // hidden: Ctrl+S opens the statute picker

  // The texts of the level and degree codes ("FELONY", "SECOND DEGREE").
  static QString LevelText(const QString &acl);
  static QString DegreeText(const QString &acd);
  void SetACL_ACD_Desc();
  void ShowPublicRecordState();
  // The statute picked (by the picker, or a test): false when refused.
  bool PickStatute();
  bool ApplyStatute(const QString &fsn, const QString &desc, const QString &code, const QString &chargeNum,
                    const QString &acl, const QString &acd, const QString &aon);
  bool ChargeExistsOnCase(const QString &bookNo, const QString &caseNo, const QString &fsn);
  void SaveRecord();
  void CancelRecord();
  void AddAnotherCharge();

  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void updateActions();
  void SetChargesFocus();
  bool Editing() const;
  // The officer may change the charge here: his rights, and the charges
  // not held for viewing only (view mode, a released booking, no right, or
  // the case's lock refused to the case window: the case and its charges
  // are then only shown).
  bool MayChange() const;
  bool FSaveRefused = false;
  bool FClosing = false;
  double FStoredBond = 0;

 public:
  // The charge was found deleted by another workstation as the officer
  // went to change it: told once (the edit's own error), the charge is
  // then only shown and the editor closes.
  bool ChargeGone() const { return FChargeGone; }

 private:
  bool FChargeGone = false;
  TViewOnlyHolds FGoneHold;
};

// Creates the editor on the current charge, shows it modally and frees
// it; its modal result (3 after a warning on an unexpected error).
// `toldGone`, when given, tells whether the editor told the officer that
// the charge no longer exists.
int ViewCharges(bool *toldGone = nullptr);
