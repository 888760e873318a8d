/*
 * Edits one incident narrative, the current row of the incident module's qryIncNar, in a modal
 * window owned by the incident form. The header (officer, narrative type) and the memo stay
 * disabled until Edit Narrative passes the author-or-supervisor check, takes the row under its
 * lock and gets past the finished and approved checks of CanEditNarrative. Stores go through
 * SaveNarrative, which posts with an audit row in one transaction, and most are wrapped in
 * UnlessApproved, which asks the incident form whether the report is still unapproved. A refused
 * lock, a deleted row or an approval elsewhere turns the window view-only through ShowOnly. Every
 * way of closing passes through reject, which checks and saves first; RunNarrativeEditor re-reads
 * the narrative before showing it.
 */
#include "record_details/incidents/fmKRIncNarrative.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/forms/about.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/heldedit.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/statuspanels.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/incidentscommon.h"

using hv::db::DataSet;
using hv::db::setCopied;
using hv::db::DataSetState;
using namespace incidents_ui;

namespace {

// Shown wherever AuthorOrSupervisor refuses.
const QString kOnlyAuthor = QStringLiteral(
    "A finished narrative can only be edited by its original author or by a user with supervisor rights.");
// Asked by CanEditNarrative when the incident form reports the report approved.
const QString kReapprove =
    QStringLiteral("This report is APPROVED, Editing will require Re-approval\nMark this report Unapproved?");
const QString kMarkUnfinished = QStringLiteral("This narrative is marked Finished.\nMark Unfinished?");

}  // namespace

// The incident form is both the parent window and the source of the data module.
TfrmKRIncNarrative::TfrmKRIncNarrative(TfrmKRIncident &owner)
    : TOrnThemeForm(&owner), owner_(owner), dm_(owner.dm()) {
  setObjectName(QStringLiteral("frmKRIncNarrative"));
  setWindowTitle(QStringLiteral("Incident Narrative"));
  hv::ui::resizeWithinScreen(this, QSize(1024, 740));
  DataSet *nar = &dm_.qryIncNar;
  auto *v = new QVBoxLayout(this);
  mnuMain = new QMenuBar(this);
  mnuMain->setObjectName(QStringLiteral("mnuMain"));
  v->setMenuBar(mnuMain);

  pnlHeader = new QWidget(this);
  pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
  auto *g = new QGridLayout(pnlHeader);
  dlcOfficer = new hv::ui::DBLookupCombo(pnlHeader);
  dlcOfficer->setObjectName(QStringLiteral("dlcOfficer"));
  // Officers are looked up in tblEmpMast by NAME; the combo is bound to the narrative's
  // officername field.
  dlcOfficer->setLookupTable(&dm_.tblEmpMast);
  dlcOfficer->setLookupField(QStringLiteral("NAME"));
  dlcOfficer->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("NAME")),
                           hv::ui::DataColumn(QStringLiteral("CALLNO"), 8, QStringLiteral("CALL NO")),
                           hv::ui::DataColumn(QStringLiteral("RANK"), 15, QStringLiteral("RANK")),
                           hv::ui::DataColumn(QStringLiteral("PERNO"), 17, QStringLiteral("PERNO"))});
  dlcOfficer->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
  dlcOfficer->setDataSet(nar);
  dlcOfficer->setDataField(QStringLiteral("officername"));
  cboType = new QComboBox(pnlHeader);
  cboType->setObjectName(QStringLiteral("cboType"));
  // Only INITIAL and SUPPLEMENT can be chosen; the item data holds the stored one-letter code, and
  // other stored codes are added by ShowType.
  cboType->addItem(QStringLiteral("INITIAL"), QStringLiteral("I"));
  cboType->addItem(QStringLiteral("SUPPLEMENT"), QStringLiteral("S"));
  lblFinished = new QLabel(QStringLiteral("FINISHED"), pnlHeader);
  lblFinished->setObjectName(QStringLiteral("lblFinished"));
  lblUnfinished = new QLabel(QStringLiteral("UNFINISHED"), pnlHeader);
  lblUnfinished->setObjectName(QStringLiteral("lblUnfinished"));
  for (QLabel *l : {lblFinished, lblUnfinished}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  lblUnfinished->setStyleSheet(QStringLiteral("color: #ff00ff;"));
  g->addWidget(buddyLabel(QStringLiteral("Reporting Officer"), dlcOfficer, pnlHeader), 0, 0);
  g->addWidget(dlcOfficer, 0, 1);
  g->addWidget(buddyLabel(QStringLiteral("Narrative Type"), cboType, pnlHeader), 0, 2);
  g->addWidget(cboType, 0, 3);
  g->addWidget(lblFinished, 0, 4);
  g->addWidget(lblUnfinished, 0, 5);
  g->setColumnStretch(1, 1);
  // Disabled until StartEditing; CloseChecks treats an enabled header as "editing".
  pnlHeader->setEnabled(false);
  v->addWidget(pnlHeader);

  reNarrative = new hv::ui::DBMemo(this);
  reNarrative->setObjectName(QStringLiteral("reNarrative"));
  reNarrative->setDataSet(nar);
  reNarrative->setDataField(QStringLiteral("narrative"));
  reNarrative->setEditorReadOnly(true);
  reNarrative->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(reNarrative, 1);

  buildActions();
  auto *buttons = new QHBoxLayout;
  btnSpell = actionButton(actSpell, "btnSpell", this, buttons);
  btnSpell->setCaption(QStringLiteral("Spell [Ctrl+S]"));
  btnSaveDone = actionButton(actSaveDone, "btnSaveDone", this, buttons);
  btnSaveDone->setCaption(QStringLiteral("Save / Done [Ctrl+D]"));
  btnSaveSoFar = actionButton(actSaveSoFar, "btnSaveSoFar", this, buttons);
  btnSaveSoFar->setCaption(QStringLiteral("Save So Far [Ctrl+F]"));
  btnEdit = actionButton(actEditNarrative, "btnEdit", this, buttons);
  // Alt+E opens the Edit menu, which holds the same command.
  btnEdit->setCaptionKeyOwnedElsewhere(true);
  btnUndo = actionButton(actUndo, "btnUndo", this, buttons);
  buttons->addStretch(1);
  btnClose = actionButton(actClose, "btnClose", this, buttons);
  v->addLayout(buttons);
  setCancelButton(btnClose);

  stbNarrative = new QStatusBar(this);
  stbNarrative->setObjectName(QStringLiteral("stbNarrative"));
  stbNarrative->setSizeGripEnabled(false);
  // Five panels, filled in this order by SetStatusLabels.
  for (int i = 0; i < 5; ++i) hv::ui::addStatusPanel(stbNarrative, 180);
  v->addWidget(stbNarrative);

  connect(cboType, &QComboBox::activated, this, [this](int index) { TypeChosen(index); });
  // Only a changed choice during an edit copies the chosen employee's NAME and PERNO into the
  // narrative.
  connect(dlcOfficer, &hv::ui::DBLookupCombo::closeUp, this, [this](bool modified) {
    if (!modified || !Editing()) return;
    setCopied(dm_.qryIncNar, "officername", text(dm_.tblEmpMast, "NAME"));
    setCopied(dm_.qryIncNar, "officerperno", text(dm_.tblEmpMast, "PERNO"));
  });
  // Leaving either box repaints it through eventFilter.
  for (QWidget *w : {static_cast<QWidget *>(cboType), static_cast<QWidget *>(dlcOfficer)}) w->installEventFilter(this);
  // Any move, state change or row change of the narrative keeps the type box matching the stored
  // code.
  connect(nar, &DataSet::currentChanged, this, [this] { ShowType(); });
  connect(nar, &DataSet::stateChanged, this, [this] { ShowType(); });
  connect(nar, &DataSet::rowChanged, this, [this] { ShowType(); });

  // The employee list is re-read so that officers added since it was opened are offered.
  if (dm_.tblEmpMast.active()) dm_.tblEmpMast.refresh();
  ShowType();
  // A narrative another workstation holds is told once, by the path that
  // met its lock, and only shown from then on; one it has deleted is told
  // by the edit that found it gone (its own error) and only shown too.
  lockRefusal_ = std::make_unique<TLockRefusalHold>(dm_.qryIncNar, QList<DataSet *>{}, viewOnly_,
                                                    [this] { QMetaObject::invokeMethod(this, [this] { ShowOnly(); }); });
  // Reports only the first deletion; the row is held view-only and ShowOnly is queued to run after
  // the current dataset call returns.
  dm_.qryIncNar.onRowGone = [this](const hv::db::RowNotChangedError &) {
    if (toldGone) return;
    toldGone = true;
    viewOnly_.hold({&dm_.qryIncNar}, QStringLiteral("another workstation has deleted it"));
    QMetaObject::invokeMethod(this, [this] { ShowOnly(); }, Qt::QueuedConnection);
  };
}

TfrmKRIncNarrative::~TfrmKRIncNarrative() {
  // The dataset callback is cleared first so a later deletion does not call into this destroyed
  // form; then the lock hold goes and the view-only hold is let go.
  dm_.qryIncNar.onRowGone = nullptr;
  lockRefusal_.reset();
  viewOnly_.release();
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() &&
      dtmSpellCheck->AddictAutoLiveSpell()->control() == reNarrative)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

void TfrmKRIncNarrative::buildActions() {
  // Each action runs its command under an error box naming the action, gets its enabled state from
  // `enabled` on every update pass, and is added to the window so its shortcut works anywhere in
  // it.
  auto make = [this](const QString &caption, const char *name, QKeySequence key, std::function<void()> run,
                     std::function<bool()> enabled) {
    auto *a = new hv::ui::Action(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setOnExecute([this, name, run = std::move(run)] {
      try {
        run();
      } catch (const std::exception &e) {
        hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncNarrative.") +
                           QLatin1String(name));
      }
    });
    a->setOnUpdate([a, enabled = std::move(enabled)] { a->setEnabled(enabled()); });
    addAction(a);
    return a;
  };
  // A narrative of a report shown for viewing only is not changed.
  auto fa = [this] { return MayChange(); };
  // Undo only cancels an edit of an existing row (Edit, not Insert), and not once the report was
  // found approved elsewhere.
  actUndo = make(QStringLiteral("&Undo"), "actUndo", QKeySequence(Qt::CTRL | Qt::Key_Z),
                 [this] { dm_.qryIncNar.cancel(); },
                 [this] { return dm_.qryIncNar.state() == DataSetState::Edit && !approvedElsewhere_; });
  actSpell = make(QStringLiteral("Spell Check"), "actSpell", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SpellCheck(); },
                  [this] { return MayChange() && !reNarrative->editorReadOnly(); });
  actSaveSoFar = make(QStringLiteral("Save So Far"), "actSaveSoFar", QKeySequence(Qt::CTRL | Qt::Key_F),
                      [this] {
                        // The caret is kept across the save and re-read: caret at 250 with 200
                        // characters after refresh lands at 200.
                        const int caret = reNarrative->textCursor().position();
                        if (!UnlessApproved([this] { SaveNarrative(QStringLiteral("Save So Far Narrative")); }))
                          return;
                        QTextCursor c = reNarrative->textCursor();
                        c.setPosition(qMin(caret, reNarrative->toPlainText().size()));
                        reNarrative->setTextCursor(c);
                      },
                      [this] { return hv::db::changePending(dm_.qryIncNar) && !approvedElsewhere_; });
  actSaveDone = make(QStringLiteral("Save / Done"), "actSaveDone", QKeySequence(Qt::CTRL | Qt::Key_D),
                     [this] {
                       // Type and officer are checked before anything is stored.
                       if (!CloseChecks()) return;
                       // Done keeps the date and time of the last edit.
                       if (!UnlessApproved(
                               [this] { SaveNarrative(QStringLiteral("Save/Done Narrative"), etUpdate, false); }))
                         return;
                       // Marks the close as handled so reject does not check and save again.
                       closing_ = true;
                       done(hv::ui::mrOk);
                     },
                     [this] { return hv::db::changePending(dm_.qryIncNar) && !approvedElsewhere_; });
  actEditNarrative = make(QStringLiteral("&Edit Narrative"), "actEditNarrative", QKeySequence(),
                          [this] {
                            // The author check comes before the row is locked.
                            if (!AuthorOrSupervisor()) {
                              hv::ui::informationBox(kOnlyAuthor);
                              return;
                            }
                            // The narrative as stored, under its lock.
                            if (!EditRow()) return;
                            // On refusal the row may be in edit from EditRow.
                            if (CanEditNarrative()) {
                              StartEditing();
                              return;
                            }
                            DataSet &nar = dm_.qryIncNar;
                            // A declined edit with nothing changed is cancelled so its lock is let
                            // go.
                            if (nar.state() == DataSetState::Edit && !nar.modified()) nar.cancel();
                          },
                          fa);
  actMarkFinished = make(QStringLiteral("Mark Finished/Unfinished"), "actMarkFinished", QKeySequence(Qt::ALT | Qt::Key_F),
                         [this] { MarkFinishedUnfinished(); }, fa);
  // Close goes through reject, which saves a pending edit first.
  actClose = make(QStringLiteral("&Close"), "actClose", QKeySequence(Qt::ALT | Qt::Key_X), [this] { reject(); },
                  [] { return true; });
  actHelp = make(QStringLiteral("&Help"), "actHelp", QKeySequence(Qt::Key_F1), [this] { ShowHelp(); },
                 [] { return true; });
  actAbout = make(QStringLiteral("About"), "actAbout", QKeySequence(), [] { ShowAbout(); }, [] { return true; });

  // "File" carries no Alt key: Alt+F marks the narrative finished.
  QMenu *file = mnuMain->addMenu(QStringLiteral("File"));
  file->addAction(actClose);
  QMenu *edit = mnuMain->addMenu(QStringLiteral("&Edit"));
  edit->addAction(actUndo);
  edit->addAction(actSpell);
  edit->addAction(actSaveSoFar);
  edit->addAction(actSaveDone);
  edit->addAction(actEditNarrative);
  QMenu *status = mnuMain->addMenu(QStringLiteral("&Narrative Status"));
  status->addAction(actMarkFinished);
  QMenu *help = mnuMain->addMenu(QStringLiteral("&Help"));
  help->addAction(actHelp);
  help->addAction(actAbout);
}

// Changes need full access, an incident form not in view-only mode, no approval found elsewhere
// and no view-only hold on the narrative.
bool TfrmKRIncNarrative::MayChange() const {
  return dm_.xsAccessLevel == QLatin1String("FA") && !owner_.ViewOnly() && !approvedElsewhere_ &&
         !viewOnly_.holding();
}

// On refusal the window is turned view-only; a deletion found here adds to toldGone.
bool TfrmKRIncNarrative::EditRow() {
  bool gone = false;
  const bool editing = EditUnderLock(
      dm_.qryIncNar, QLatin1String(kNarrativeGone), viewOnly_,
      [](const std::exception &e) {
        hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncNarrative.actEditNarrative"));
      },
      &gone);
  toldGone = toldGone || gone;
  if (!editing) ShowOnly();
  return editing;
}

// The narrative is held as deleted and the window shows it only.
void TfrmKRIncNarrative::FollowReportDeleted() {
  viewOnly_.holdDeleted({&dm_.qryIncNar}, [this] { ShowOnly(); });
}

// Disables the header and memo, then refreshes labels and every action's enabled state.
void TfrmKRIncNarrative::ShowOnly() {
  pnlHeader->setEnabled(false);
  reNarrative->setEditorReadOnly(true);
  SetStatusLabels();
  hv::ui::Action::updateAll();
}

// Only a browsing narrative is re-read. If its key changed after the re-read (for example "17"
// before, "18" after, because the row went and the cursor moved to another), the officer is warned
// and the window is not shown; an empty key passes.
bool TfrmKRIncNarrative::ReadAgainBeforeShowing() {
  DataSet &nar = dm_.qryIncNar;
  if (nar.state() != DataSetState::Browse) return true;
  const QString key = text(nar, "uniquekey");
  RefreshAndRelocate(&nar);
  if (key.isEmpty() || text(nar, "uniquekey") == key) return true;
  // Deleted elsewhere since the list was read: no other narrative opens in
  // its place.
  toldGone = true;
  hv::ui::warningBox(QLatin1String(kNarrativeGone));
  return false;
}

// Once a refusal has been seen, every later call returns false without running `change`.
bool TfrmKRIncNarrative::UnlessApproved(const std::function<void()> &change) {
  if (approvedElsewhere_) return false;
  if (owner_.UnlessApproved(change)) return true;
  // The incident form has told the officer and shows the report approved:
  // from now on the window only shows. What he was writing stays on screen,
  // his own text, for him to read and copy, and is held so that nothing of
  // it is stored; Close lets it go. Nothing was being written: the
  // narrative is shown as stored.
  approvedElsewhere_ = true;
  DataSet &nar = dm_.qryIncNar;
  unsaved_.hold({&nar}, QStringLiteral("the report was approved on another workstation"));
  // A pending edit stays on screen; with none, the narrative is re-read as stored.
  if (!Editing() && nar.active()) RefreshAndRelocate(&nar);
  pnlHeader->setEnabled(false);
  reNarrative->setEditorReadOnly(true);
  SetStatusLabels();
  hv::ui::Action::updateAll();
  return false;
}

// Insert counts too, for a new narrative not yet posted.
bool TfrmKRIncNarrative::Editing() const {
  const DataSetState s = dm_.qryIncNar.state();
  return s == DataSetState::Edit || s == DataSetState::Insert;
}

void TfrmKRIncNarrative::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // The setup runs on the first show only.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmKRIncNarrative::FormShow() {
  // With its frame known, the window is kept within the screen.
  hv::ui::resizeWithinScreen(this, QSize(1024, 740));
  try {
    reNarrative->setEditorReadOnly(true);
    // Follows a maximized incident form.
    if (owner_.isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
    if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dm_.xsUserName, reNarrative);
    // The narratives were read again just before the window showed
    // (ReadAgainBeforeShowing).
    SetStatusLabels();
    hv::ui::Action::updateAll();
    // A new narrative goes straight into editing when changes are allowed.
    if (MayChange() && xbNewNar) actEditNarrative->execute();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncNarrative.FormShow"));
  }
}

void TfrmKRIncNarrative::ShowType() {
  // Trimmed and upper-cased: stored "n " is looked up as "N".
  const QString type = text(dm_.qryIncNar, "type").trimmed().toUpper();
  int index = cboType->findData(type);
  // A non-empty code the box lacks is appended with its caption and selected; an empty code leaves
  // index -1, clearing the box.
  if (index < 0 && !type.isEmpty()) {
    // A type this editor does not offer (investigative, probable cause)
    // is shown as it is.
    cboType->addItem(NarrativeTypeCaption(type), type);
    index = cboType->count() - 1;
  }
  cboType->setCurrentIndex(index);
}

// Runs on the officer's choice only (activated), not on ShowType's programmatic selection.
void TfrmKRIncNarrative::TypeChosen(int index) {
  DataSet &nar = dm_.qryIncNar;
  if (index < 0 || !nar.active()) return;
  if (nar.state() == DataSetState::Browse) nar.edit();
  setCopied(nar, "type", cboType->itemData(index).toString());
}

void TfrmKRIncNarrative::SetStatusLabels() {
  DataSet &nar = dm_.qryIncNar;
  // An inactive or empty dataset shows UNFINISHED.
  const bool finished = nar.active() && !nar.isEmpty() && nar.fieldByName(QStringLiteral("finished")).asBoolean();
  lblFinished->setVisible(finished);
  lblUnfinished->setVisible(!finished);
  auto value = [&](const char *field) {
    // A field that is absent, or no row, gives empty text after the panel's caption.
    hv::db::Field *f = nar.active() && !nar.isEmpty() ? nar.findField(QLatin1String(field)) : nullptr;
    return f ? f->displayText() : QString();
  };
  const QString texts[5] = {QStringLiteral("Date Entered: ") + value("adddate"),
                            QStringLiteral("Time Entered: ") + value("addtime"),
                            QStringLiteral("User Entered: ") + value("reptaker"),
                            QStringLiteral("Date Last Edited: ") + value("editdate"),
                            QStringLiteral("Time Last Edited: ") + value("edittime")};
  for (int i = 0; i < 5; ++i) hv::ui::setStatusPanelText(stbNarrative, i, texts[i]);
}

bool TfrmKRIncNarrative::AuthorOrSupervisor() const {
  const QString author = text(dm_.qryIncNar, "reptaker").trimmed();
  // The author is REPTAKER compared, trimmed and case-insensitively, with the user name; an
  // approve-report right of "FA" also qualifies.
  return author.compare(dm_.xsUserName.trimmed(), Qt::CaseInsensitive) == 0 || xsApproveReport == QLatin1String("FA");
}

bool TfrmKRIncNarrative::CanEditNarrative() {
  if (!AuthorOrSupervisor()) {
    hv::ui::informationBox(kOnlyAuthor);
    return false;
  }
  // Unapproved report: a finished narrative is unfinished inside UnlessApproved, and editing
  // starts only if that ran and the narrative ended unfinished.
  if (!owner_.Approved()) {
    // Read as unapproved by the incident form, the report may have been
    // approved on another workstation since: its narratives stay as they are.
    bool unfinished = false;
    // An already unfinished narrative gives true from UnfinishToEdit without a question.
    return UnlessApproved([&] { unfinished = UnfinishToEdit(); }) && unfinished;
  }
  if (!confirm(kReapprove)) return false;
  const bool finished = dm_.qryIncNar.fieldByName(QStringLiteral("finished")).asBoolean();
  if (finished && !confirm(kMarkUnfinished)) return false;
  // Both answered: the narrative marked unfinished and the report
  // unapproved in one transaction, so that either refused (the narrative
  // or the approval changed on another workstation) stores neither.
  if (!finished) return owner_.MarkIncidentApproved(false);
  DataSet &nar = dm_.qryIncNar;
  // The row is locked before the transaction starts.
  if (!EditRow()) return false;
  // The narrative's row stays locked until the transaction is committed.
  dm_.qryIncNar.SetKeepLock(true);
  // However this returns, keep-lock is switched off and a posted (browsing) row is unlocked.
  const auto letGo = qScopeGuard([this] {
    dm_.qryIncNar.SetKeepLock(false);
    if (dm_.qryIncNar.state() == DataSetState::Browse) dm_.qryIncNar.UnlockRecord();
  });
  // Nothing stored: the narrative is shown as stored, not held in edit.
  const auto asStored = [&] {
    try {
      if (nar.state() != DataSetState::Browse) nar.cancel();
      RefreshAndRelocate(&nar);
    } catch (...) {
    }
    ShowOnly();
  };
  bool unapproved = false;
  try {
    // The narrative's change is posted inside the incident form's unapproval, with a fresh edit
    // date and time.
    unapproved = owner_.MarkIncidentApproved(false, [&] {
      setCopied(nar, "finished", false);
      const QDateTime now = QDateTime::currentDateTime();
      setCopied(nar, "editdate", DateOnly(now.date()));
      setCopied(nar, "edittime", TimeOnly(now.time()));
      nar.post();
    });
  } catch (...) {
    // Restored, then rethrown to the action's error box.
    asStored();
    throw;
  }
  // False: the unapproval was refused and nothing was stored.
  if (!unapproved) {
    asStored();
    return false;
  }
  RefreshAndRelocate(&nar);
  SetStatusLabels();
  return true;
}

bool TfrmKRIncNarrative::UnfinishToEdit() {
  DataSet &nar = dm_.qryIncNar;
  // Already unfinished: nothing to do.
  if (!nar.fieldByName(QStringLiteral("finished")).asBoolean()) return true;
  if (!confirm(kMarkUnfinished)) return false;
  return Unfinish();
}

bool TfrmKRIncNarrative::Unfinish() {
  DataSet &nar = dm_.qryIncNar;
  // The row is re-read under its lock before the flag is cleared and saved.
  if (!EditRow()) return false;
  setCopied(nar, "finished", false);
  SaveNarrative();
  return true;
}

void TfrmKRIncNarrative::StartEditing() {
  SetStatusLabels();
  // Header and memo open for input; focus goes to the type box first.
  pnlHeader->setEnabled(true);
  reNarrative->setEditorReadOnly(false);
  hv::ui::Action::updateAll();
  cboType->setFocus();
}

void TfrmKRIncNarrative::MarkFinishedUnfinished() {
  DataSet &nar = dm_.qryIncNar;
  // Ignored when changes are not allowed or there is no narrative.
  if (!MayChange() || !nar.active() || nar.isEmpty()) return;
  // Finishing and unfinishing are the author's or a supervisor's, as
  // editing is.
  if (!AuthorOrSupervisor()) {
    hv::ui::informationBox(kOnlyAuthor);
    SetStatusLabels();
    return;
  }
  // The question follows the current flag; the flip is saved with a matching note and event
  // (etUnfinish or etFinish).
  const auto mark = [&] {
    const bool finished = nar.fieldByName(QStringLiteral("finished")).asBoolean();
    const QString question = finished
                                 ? QStringLiteral("This narrative is marked Finished.\nMark this narrative Unfinished?")
                                 : QStringLiteral("This narrative is marked Unfinished.\nMark this narrative Finished?");
    if (!confirm(question)) return;
    if (!EditRow()) return;
    setCopied(nar, "finished", !finished);
    SaveNarrative(finished ? QStringLiteral("Mark Narrative Unfinished") : QStringLiteral("Mark Narrative Finished"),
                  finished ? etUnfinish : etFinish);
  };
  // Read as unapproved by the incident form, the report may have been
  // approved on another workstation since: its narratives stay as they are.
  if (owner_.Approved())
    mark();
  else
    UnlessApproved(mark);
  // Labels are refreshed whether or not the flag changed.
  SetStatusLabels();
}

void TfrmKRIncNarrative::SaveNarrative(const QString &note, TnvTransEventType event, bool stampEdit) {
  DataSet &nar = dm_.qryIncNar;
  // Nothing pending, or held since it was found it cannot be stored.
  if (!hv::db::changePending(nar)) return;
  // With stampEdit false (Save / Done) the last edit's date and time stay as they were.
  if (stampEdit) {
    const QDateTime now = QDateTime::currentDateTime();
    setCopied(nar, "editdate", DateOnly(now.date()));
    setCopied(nar, "edittime", TimeOnly(now.time()));
  }
  // The key names the narrative in the audit row.
  const QString key = text(nar, "uniquekey");
  // The post and its audit row share one transaction; an empty note writes no audit row.
  PostInTransaction(dm_.dbJail, dm_.qryIncNar, [&] {
    if (!note.isEmpty())
      dm_.WriteJailIncidentTransLogIn(
          dm_.dbJail, dm_.xsIncidentNo, key, QString(), note, QStringLiteral("KRINC_NAR"), event);
  });
  // Re-read after posting so the status bar shows stored values.
  RefreshAndRelocate(&nar);
  SetStatusLabels();
}

namespace {
// Colours the box itself, not the list it drops down.
void paintBox(QWidget *w, const char *colour) {
  // The selector uses the widget's object name, for example "#cboType { background-color: yellow;
  // }"; no colour clears the sheet.
  w->setStyleSheet(colour ? QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), QLatin1String(colour))
                          : QString());
}
}  // namespace

// Yellow while the box is empty, plain otherwise.
void TfrmKRIncNarrative::PaintRequired(QWidget *w, bool empty) { paintBox(w, empty ? "yellow" : nullptr); }

bool TfrmKRIncNarrative::eventFilter(QObject *watched, QEvent *event) {
  // Opening a box's list takes the focus into the list: the box is not
  // left.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
    // Each box is repainted after its own text.
    if (watched == cboType) PaintRequired(cboType, cboType->currentText().isEmpty());
    if (watched == dlcOfficer) PaintRequired(dlcOfficer, dlcOfficer->currentText().isEmpty());
  }
  return TOrnThemeForm::eventFilter(watched, event);
}

bool TfrmKRIncNarrative::CloseChecks() {
  // Only checked while the header is enabled, that is while editing.
  if (!pnlHeader->isEnabled()) return true;
  // Shows the message, marks the box red, puts focus in it and refuses.
  auto refuse = [](QWidget *w, const QString &message) {
    hv::ui::errorBox(message);
    paintBox(w, "red");
    w->setFocus();
    return false;
  };
  // Type is checked before officer, so only the first blank one is reported.
  if (text(dm_.qryIncNar, "type").trimmed().isEmpty())
    return refuse(cboType, QStringLiteral("Narrative type cannot be blank."));
  if (text(dm_.qryIncNar, "officername").trimmed().isEmpty())
    return refuse(dlcOfficer, QStringLiteral("Officer Name cannot be blank."));
  return true;
}

void TfrmKRIncNarrative::reject() {
  try {
    // After Save / Done or a previous pass here, the window just goes.
    if (!closing_) {
      if (approvedElsewhere_) {
        // The report was approved elsewhere: what the officer wrote was
        // shown to him, not stored, and goes now.
        if (Editing()) dm_.qryIncNar.cancel();
        // The unsaved text held since the approval is let go.
        unsaved_.release();
      } else {
        if (!CloseChecks()) return;
        // Refused, the window stays and shows what the officer wrote. An
        // edit held since the report was found deleted goes with the
        // window.
        if (hv::db::changePending(dm_.qryIncNar) && !UnlessApproved([this] { SaveNarrative(); })) return;
      }
      // Lets closeEvent pass this close through.
      closing_ = true;
    }
    TOrnThemeForm::reject();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRIncNarrative.FormClose"));
  }
}

void TfrmKRIncNarrative::closeEvent(QCloseEvent *e) {
  if (closing_) {
    TOrnThemeForm::closeEvent(e);
    return;
  }
  // The close box is routed through reject so its checks and save run.
  e->ignore();
  reject();
}

void TfrmKRIncNarrative::SpellCheck() {
  if (reNarrative->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  // The narrative is put into edit first so corrections made in the dialog are stored.
  if (dm_.qryIncNar.state() == DataSetState::Browse) dm_.qryIncNar.edit();
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), reNarrative, this);
  dialog.exec();
}

void TfrmKRIncNarrative::ShowHelp() {
  // The help folder comes from the jail configuration module when it exists, otherwise from the
  // incident module's settings.
  const QString folder = dtmJAILCFG ? dtmJAILCFG->NvConfigInfo.GetHelpPath(QStringLiteral("JAIL"))
                                    : dm_.NvConfigInfo.GetHelpPath(QStringLiteral("JAIL"));
  // A blank folder is reported instead of opening the help.
  if (folder.trimmed().isEmpty()) {
    hv::ui::errorBox(QStringLiteral("Help file 'INCIDENT.HLP' not found: no help folder is configured."));
    return;
  }
  ShowHelpContents(folder, QStringLiteral("INCIDENT.HLP"));
}

int RunNarrativeEditor(TfrmKRIncident &owner, bool newNarrative, bool *toldGone,
                       const std::function<void()> &opening) {
  // The form lives on the stack for one modal run.
  TfrmKRIncNarrative form(owner);
  form.xbNewNar = newNarrative;
  form.xsApproveReport = owner.xsApproveReport;
  int result = hv::ui::mrCancel;
  // When the re-read finds the narrative gone, the window is never shown and mrCancel is returned.
  if (form.ReadAgainBeforeShowing()) {
    // Runs just before the modal loop starts.
    if (opening) opening();
    result = form.exec();
  }
  if (toldGone) *toldGone = form.toldGone;
  return result;
}
