#pragma once
// One minor infraction warning of an event (the current row of the booking
// data module's qryKRTickets): the violation's date, time, place and
// remarks beside the inmate's details, and its two printed forms, the
// filled-in warning (through the signature step, report key "14") and the
// blank form. A new warning is stored only when the officer saves it;
// its "Add Ticket Record" audit row is written with it. Edit takes the
// warning's record lock and reads it again as stored; a warning another
// workstation holds is told once and only shown.
#include <functional>
#include <memory>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QAction;
class QMenuBar;
class QPushButton;
class QGroupBox;
class TSignatureDataSet;
namespace hv::report {
class Report;
}
namespace hv::ui {
class Action;
class ActionButton;
class DBDateTimePicker;
class DBEdit;
class DBMemo;
}  // namespace hv::ui

class TfrmMinorWarning : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmMinorWarning(QWidget *parent = nullptr);
  ~TfrmMinorWarning() override;

  QMenuBar *mmMain = nullptr;
  QAction *Report1 = nullptr, *BlankForm1 = nullptr;
  QGroupBox *pnlWarning = nullptr;
  hv::ui::DBEdit *dbeTicketNo = nullptr, *dbeLocation = nullptr;
  hv::ui::DBDateTimePicker *dtpDate = nullptr, *dtpTime = nullptr;
  hv::ui::DBMemo *dbmRemarks = nullptr;
  hv::ui::Action *actEdit = nullptr, *actSaveSoFar = nullptr, *actSaveAndExit = nullptr, *actClose = nullptr,
                 *actSpellCheck = nullptr;
  hv::ui::ActionButton *btnEdit = nullptr, *btnSaveSoFar = nullptr, *btnClose = nullptr, *btnSaveAndExit = nullptr,
                       *btnSpellCheck = nullptr;

  // The inmate's and the issuing officer's signatures of the last signing.
  TSignatureDataSet *dsInmateSig = nullptr, *dsOfficerSig = nullptr;
  // The filled-in warning and the blank form.
  hv::report::Report &rptMinorInfraction();
  hv::report::Report &rptMinInfraForm();

  void actEditExecute();
  void actSaveSoFarExecute();
  void actSaveAndExitExecute();
  void actCloseExecute();
  void actSpellCheckExecute();
  void Report1Click();
  void BlankForm1Click();

  void reject() override;

  // The signature step of the filled-in warning (tests replace it).
  using TSignatureStep = std::function<void(const QString &caption, const QString &reportKey, hv::report::Report *)>;
  static TSignatureStep &SignatureStep();

  // The officer was told that another workstation deleted the warning.
  bool toldGone = false;

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

 private:
  struct Reports;
  bool Editing() const;
  // The editing right, and the warning not held by another workstation.
  bool MayEdit() const;
  // Puts the warning into edit under its record lock, read again as
  // stored; false (told once, the window only shows it from then on) when
  // another workstation holds it.
  bool EditWarning(const char *handler);
  void UpdateActions();
  // Stores the warning (a new one with its number and its "Add Ticket
  // Record" row) with the audit row of `note`.
  void SaveWarning(const QString &note);
  void warn(const std::exception &e, const char *handler);
  std::unique_ptr<Reports> reports_;
  bool closing_ = false;
  TViewOnlyHolds viewOnly_{this};
  // The row, once a save found it deleted by another workstation.
  std::unique_ptr<TRowGoneHold> rowGone_;
  // The event a new warning is filed under (its key as the event window
  // showed it when the list added the warning).
  QString filedUnder_;
};

// Shows the editor over qryKRTickets's current row modally; the modal
// result (3 after an error). `toldGone`, when given, says whether the
// editor told the officer that the warning was deleted elsewhere.
int ViewTickets(bool *toldGone = nullptr);

// The two layouts on their own, over a dataset of warnings (current row
// only) and the two signature sets (tests and screenshots).
namespace hv::report {
class Pipeline;
}
void BuildMinorInfractionLayout(hv::report::Report &report, hv::report::Pipeline *tickets,
                                hv::report::Pipeline *inmateSignatures, hv::report::Pipeline *officerSignatures);
void BuildMinorInfractionBlankLayout(hv::report::Report &report);
