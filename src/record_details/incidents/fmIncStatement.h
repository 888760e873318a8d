#pragma once
// The statement of the current person involved in the open incident:
// read-only until Edit (an officer with full access, the report not
// approved), saved with its audit row by "Save & Exit" and by every other
// way of closing the window (Esc, the close box).
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QPushButton;
class TdtmKRIncident;
namespace hv::ui {
class DBMemo;
}

class TfrmIncStatement : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmIncStatement(TdtmKRIncident &dm, QWidget *parent = nullptr);
  ~TfrmIncStatement() override;

  hv::ui::DBMemo *reStatement = nullptr;
  QPushButton *btnEdit = nullptr, *btnSpell = nullptr, *btnClose = nullptr;

  void btnEditClick();
  void btnSpellClick();
  void btnCloseClick();
  void UpdateButtons();
  // Another workstation deleted the person (or the report) while the
  // window was open, and the officer was told so.
  bool toldGone = false;
  // The report was found deleted by another workstation (the incident
  // form's check told the officer): the statement only shows from now on,
  // what was typed held unsaved until the window goes.
  void FollowReportDeleted();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  bool FullAccessOpenReport() const;
  // A change of the statement that can still be stored is pending.
  bool Editing() const;
  // Posts a pending edit with its audit row; false (the window stays, the
  // officer's text with it) when the post failed.
  bool SaveStatement();
  TdtmKRIncident &dm_;
  bool shown_ = false;
  // The person's row, when it is only shown from a refused edit on.
  TViewOnlyHolds viewOnly_{this};
};

// The global of the open statement editor (null while none is open).
extern TfrmIncStatement *frmIncStatement;

// Shows the statement of the incident's current person modally; its
// modal result. `toldGone`, when given, tells whether the officer was told
// that another workstation had deleted the person.
int ViewIncidentPersonStatement(TdtmKRIncident &dm, bool *toldGone = nullptr);
