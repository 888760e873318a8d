#pragma once
// The narrative editor of an incident report: one narrative (the current
// row of the incident module's narratives), read-only until Edit. Only
// its author or a supervisor (the right to approve reports) edits, finishes
// or unfinishes a narrative; editing a narrative of an approved report
// unapproves the report. Saves stamp the date and time of the edit.
#include <functional>
#include <memory>

#include "booking_data/viewonlyholds.h"
#include "foundation/db/translog.h"
#include "foundation/forms/themeforms.h"

class QComboBox;
class QLabel;
class QMenuBar;
class QStatusBar;
class TdtmKRIncident;
class TfrmKRIncident;
namespace hv::ui {
class Action;
class ActionButton;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmKRIncNarrative : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRIncNarrative(TfrmKRIncident &owner);
  ~TfrmKRIncNarrative() override;

  bool xbNewNar = false;
  QString xsApproveReport;

  // Whether the signed-in officer may edit (and finish) this narrative:
  // its author or a supervisor.
  bool AuthorOrSupervisor() const;
  // The questions before editing; true when editing may start.
  bool CanEditNarrative();
  // A finished narrative is marked unfinished before it is edited, when
  // the officer agrees; true when editing may start.
  bool UnfinishToEdit();
  // Marks the narrative unfinished and saves it; false when it could not.
  bool Unfinish();
  void StartEditing();
  void MarkFinishedUnfinished();
  // Stamps the edit date and time (unless `stampEdit` is false), posts
  // (with the audit row `note` when given) and reads the narratives again.
  void SaveNarrative(const QString &note = QString(), TnvTransEventType event = etUpdate, bool stampEdit = true);
  void SetStatusLabels();
  // The checks of closing; false (the form stays) for an empty type or
  // officer.
  bool CloseChecks();
  // Before the window shows: the narratives read again; false (told once,
  // nothing to show) when another workstation has deleted the narrative
  // the editor was opened on.
  bool ReadAgainBeforeShowing();
  // The officer was told that another workstation deleted the narrative.
  bool toldGone = false;
  // The report was found deleted by another workstation (the incident
  // form's check told the officer): the narrative only shows from now on,
  // what was written held unsaved until the window goes.
  void FollowReportDeleted();

  QMenuBar *mnuMain = nullptr;
  QWidget *pnlHeader = nullptr;
  hv::ui::DBLookupCombo *dlcOfficer = nullptr;
  QComboBox *cboType = nullptr;
  QLabel *lblFinished = nullptr, *lblUnfinished = nullptr;
  hv::ui::DBMemo *reNarrative = nullptr;
  hv::ui::ActionButton *btnSpell = nullptr, *btnSaveDone = nullptr, *btnSaveSoFar = nullptr, *btnEdit = nullptr,
                       *btnUndo = nullptr, *btnClose = nullptr;
  QStatusBar *stbNarrative = nullptr;
  hv::ui::Action *actUndo = nullptr, *actSpell = nullptr, *actSaveSoFar = nullptr, *actSaveDone = nullptr,
                 *actEditNarrative = nullptr, *actMarkFinished = nullptr, *actClose = nullptr, *actHelp = nullptr,
                 *actAbout = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildActions();
  void FormShow();
  void ShowType();
  void TypeChosen(int index);
  void PaintRequired(QWidget *w, bool empty);
  void ShowHelp();
  void SpellCheck();
  bool Editing() const;
  // The officer may change the narrative: full access, the report neither
  // shown for viewing only nor found approved on another workstation.
  bool MayChange() const;
  // Runs `change` unless the report reads approved as stored (see the
  // incident form's own); refused once, the window changes nothing more.
  bool UnlessApproved(const std::function<void()> &change);
  // The narrative into edit, read again under its lock: one another
  // workstation holds or has deleted is told once and from then on only
  // shown. True when it is in edit.
  bool EditRow();
  // The window shows the narrative without taking input.
  void ShowOnly();

  TfrmKRIncident &owner_;
  TdtmKRIncident &dm_;
  bool shown_ = false;
  bool closing_ = false;
  // The report was found approved on another workstation.
  bool approvedElsewhere_ = false;
  // Then, the narrative the officer was writing, held unsaved until Close.
  TViewOnlyHolds unsaved_;
  // The narrative another workstation holds or has deleted: only shown.
  TViewOnlyHolds viewOnly_{this};
  std::unique_ptr<TLockRefusalHold> lockRefusal_;
};

// Opens the editor on the current narrative of the owner's incident.
// `opening` runs once the narrative is known to be stored, just before the
// editor shows; `toldGone`, when given, tells whether the officer was told
// that another workstation deleted the narrative (then nothing opened, or
// the editor only showed it).
int RunNarrativeEditor(TfrmKRIncident &owner, bool newNarrative, bool *toldGone = nullptr,
                       const std::function<void()> &opening = {});
