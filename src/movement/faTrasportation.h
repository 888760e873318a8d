#pragma once
// The transportation frame: one movement in full (schedule, destination,
// judge, vehicle, court, flags, comments), the inmate's identity and risk
// warnings, and the inmate's keep-from list. An officer with the edit
// right changes the movement; the frame also adds a new movement of a
// booking. Hosted by the move record window and by the booking screens.
#include <QFrame>

#include "booking_data/viewonlyholds.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

class QGroupBox;
class QLabel;
class QSplitter;
class QTabWidget;
class TfraJailButton;
namespace hv::ui {
class Action;
class DataGrid;
class DBCheckBox;
class DBDateTimePicker;
class DBEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfraTrasportation : public QFrame {
  Q_OBJECT
 public:
  explicit TfraTrasportation(QWidget *parent = nullptr);
  ~TfraTrasportation() override;

  QString xsCancelMoveAccess, xsCompleteMoveAccess;

  // ---- Calling order: the movement (or a new one), the rights, showing.
  bool InitializeMoveRecordForViewing(const QString &sSelectedInmateMoveRecordUniqueKey, const QString &sBookNo,
                                      const QString &sInmateMNINo);
  void InitializeMoveRecordSecurity(const QString &sUserName, bool bInmateIsRelease, bool bViewOnlyMode,
                                    bool bCallerIsKarrow);
  // The level the program runs at, when lower than the officer's own run
  // right (a launching module may start it at a lower one), bounds the
  // frame's: below full access the movement and its keep-from entries
  // are for viewing only. After InitializeMoveRecordSecurity; "" leaves
  // the officer's right.
  void LimitRunLevel(const QString &programLevel);
  void SetWarningFlags(bool bEscapeRiskFlag, bool bMedicationsNeededFlag, bool bSuicideRiskFlag);
  // Asks, then appends a new movement ("O") of the booking, numbered and
  // keyed; it is written by a later save. False when answered No or on a
  // failure.
  bool AddTransportationRecord(const QString &sBookNo, const QString &sInmateMNINo, const QString &sFacicode,
                               const QString &sFacility, QString &sNewKRMOVENO, QString &sNewUniqueKey);

  // ---- Handlers.
  void actEditMoveExecute();
  void actViewKeepFromDetailExecute();
  // Both saves; true when the movement was saved (or had nothing to save).
  bool actSaveSoFarExecute();
  bool actSaveAndExitExecute();
  void actSpellCheckExecute();
  void actCloseExecute();
  void CourtCloseUp(bool modified);
  // A click on "Completed" or "Canceled": the other one is cleared.
  void ExclusiveFlagClicked(bool completed, bool checked);

  bool Editing() const;
  // The keep-from entry in view is a juvenile's the officer may not see.
  bool KeepFromEntryMasked() const;

  // ---- State (rights as access-level texts).
  bool FInmateIsRelease = false;  // the frame is read-only
  QString FHalvernRunAccessLevel, FEditMoveAccessLevel, FCancelMoveAccess, FCompleteMoveAccess,
      FViewJuvenileInfoAccessLevel, FKarrowRunAccessLevel;
  bool FCallerIsKarrow = false;
  QString FCallerUserName;

  // ---- Components.
  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qrySelectedInmateMoveRecord, qryKarrow_KRHisto_View_SelectOne, qryInmateKeepFromList;

  QTabWidget *pgcMovement = nullptr;
  QWidget *tsRecord = nullptr, *tsComments = nullptr;
  QGroupBox *gbInfo = nullptr, *gbComments = nullptr, *gbWarnings = nullptr;
  hv::ui::DBDateTimePicker *dtpEntryDate = nullptr, *dtpEntryTime = nullptr, *dtpScheduledDate = nullptr,
                           *dtpScheduledTime = nullptr;
  hv::ui::DBLookupCombo *cboDestination = nullptr, *cboJudge = nullptr, *cboVehicle = nullptr, *cboCourt = nullptr;
  hv::ui::DBEdit *edtCity = nullptr, *edtState = nullptr;
  hv::ui::DBCheckBox *chkFirstAppear = nullptr, *chkTransReq = nullptr, *dbchkCompleted = nullptr, *dbChkCanceled = nullptr;
  QLabel *lblEscapeRisk = nullptr, *lblMedicationNeeded = nullptr, *lblSuicideRisk = nullptr;
  hv::ui::DataGrid *dgrdKeepFrom = nullptr;
  hv::ui::DBMemo *mmoKeepFromComments = nullptr;
  hv::ui::DBMemo *mmoComments = nullptr;
  hv::ui::Action *actEditMove = nullptr, *actViewKeepFromDetail = nullptr, *actSaveSoFar = nullptr,
                 *actSaveAndExit = nullptr, *actSpellCheck = nullptr, *actClose = nullptr;
  TfraJailButton *fraMoveRecordCancelButton = nullptr;

 signals:
  // The hosting window is to close with this modal result.
  void closeRequested(int modalResult);

 private:
  void buildLayout();
  void buildActions();
  QWidget *buildRecordPage();
  void UpdateActions();
  bool Save();
  void PostMovement();
  void SetWarningFlagsFromBooking();
  void EnableEditing();
  bool FEditingEnabled = false;
  // The movement only shown because another workstation holds it.
  TViewOnlyHolds viewOnly_{this};
};
