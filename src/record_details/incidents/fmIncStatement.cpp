/*
 * Shows the STATEMENT field of the incident module's current person row (qryIncPer) in a modal
 * window and lets an officer with full access edit it. The memo starts read-only; Edit takes the
 * row under its lock through EditUnderLock and only then unlocks the memo. UpdateButtons
 * recomputes the three buttons on every state change of the dataset. Close goes through
 * SaveStatement, which posts the edit with its audit row in one transaction, or lets an unchanged
 * edit go. A row found deleted by another workstation is held through viewOnly_ and recorded in
 * toldGone, which ViewIncidentPersonStatement hands back to its caller.
 */
#include "record_details/incidents/fmIncStatement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/heldedit.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/incidentscommon.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace incidents_ui;

// Points at the form only while ViewIncidentPersonStatement runs its modal loop.
TfrmIncStatement *frmIncStatement = nullptr;

TfrmIncStatement::TfrmIncStatement(TdtmKRIncident &dm, QWidget *parent) : TOrnThemeForm(parent), dm_(dm) {
  setObjectName(QStringLiteral("frmIncStatement"));
  setWindowTitle(QStringLiteral("Statement"));
  // First sizing; showEvent repeats it once the window frame is known.
  hv::ui::resizeWithinScreen(this, QSize(1024, 768));
  auto *v = new QVBoxLayout(this);
  reStatement = new hv::ui::DBMemo(this);
  reStatement->setObjectName(QStringLiteral("reStatement"));
  reStatement->setDataSet(&dm.qryIncPer);
  reStatement->setDataField(QStringLiteral("STATEMENT"));
  // Stays read-only until btnEditClick has the row in edit under its lock.
  reStatement->setEditorReadOnly(true);
  reStatement->setClearSelectionOnChange(true);
  reStatement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(reStatement, 1);
  auto *buttons = new QHBoxLayout;
  btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnSpell = new QPushButton(QStringLiteral("Spell Chec&k"), this);
  btnSpell->setObjectName(QStringLiteral("btnSpell"));
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnSpell);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  v->addLayout(buttons);
  setCancelButton(btnClose);
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnSpell, &QPushButton::clicked, this, [this] { btnSpellClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // Any state change (edit begun, posted, cancelled) re-enables the buttons to match.
  connect(&dm.qryIncPer, &DataSet::stateChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

TfrmIncStatement::~TfrmIncStatement() {
  // The live spell checker is detached only if it is still attached to this memo, so it is not
  // left on a widget that is being destroyed.
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() &&
      dtmSpellCheck->AddictAutoLiveSpell()->control() == reStatement)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

// Approved means COMPLETED is true on the current incident row; an inactive or empty incident
// table counts as not approved.
bool TfrmIncStatement::FullAccessOpenReport() const {
  const bool approved = dm_.tblIncide.active() && !dm_.tblIncide.isEmpty() &&
                        dm_.tblIncide.fieldByName(QStringLiteral("COMPLETED")).asBoolean();
  return dm_.xsAccessLevel == QLatin1String("FA") && !approved;
}

bool TfrmIncStatement::Editing() const { return hv::db::changePending(dm_.qryIncPer); }

// The incident form has already told the officer, so toldGone is set here without a second
// message.
void TfrmIncStatement::FollowReportDeleted() {
  toldGone = true;
  viewOnly_.holdDeleted({&dm_.qryIncPer}, [this] {
    reStatement->setEditorReadOnly(true);
    UpdateButtons();
  });
}

void TfrmIncStatement::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // The setup below runs on the first show only, not each time the window is shown again.
  if (shown_) return;
  shown_ = true;
  // With its frame known, the window is kept within the screen.
  hv::ui::resizeWithinScreen(this, QSize(1024, 768));
  try {
    DataSet &p = dm_.qryIncPer;
    // For LNAME "LAST", FNAME "FIRST", MNAME "M", INCIDENTNO "12" the title reads "STATEMENT FROM
    // [ LAST, FIRST M   ON INCIDENT NUMBER [12 ]".
    setWindowTitle(QStringLiteral("STATEMENT FROM [ ") + text(p, "LNAME").trimmed() + QStringLiteral(", ") +
                   text(p, "FNAME").trimmed() + u' ' + text(p, "MNAME").trimmed() + u' ' +
                   QStringLiteral("  ON INCIDENT NUMBER [") + text(p, "INCIDENTNO").trimmed() + QStringLiteral(" ]"));
    if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dm_.xsUserName, reStatement);
    // The row is re-read only while browsing, so an edit already in progress is not thrown away.
    if (p.state() == DataSetState::Browse) RefreshAndRelocate(&p);
    UpdateButtons();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmIncStatement.FormShow"));
  }
}

void TfrmIncStatement::UpdateButtons() {
  const bool full = FullAccessOpenReport();
  // Edit needs full access and a writable dataset that is browsing a row.
  btnEdit->setEnabled(full && !dm_.qryIncPer.readOnly() && dm_.qryIncPer.state() == DataSetState::Browse &&
                      !dm_.qryIncPer.isEmpty());
  btnSpell->setEnabled(full && Editing() && !reStatement->editorReadOnly());
  // "&&" shows a literal ampersand, so the caption reads "Save & Exit" with X as its key while an
  // edit is pending.
  btnClose->setText(full && Editing() ? QStringLiteral("Save && E&xit") : QStringLiteral("&Close"));
}

void TfrmIncStatement::btnEditClick() {
  try {
    // The person's row is read again under its lock: one another
    // workstation holds or has deleted is told once and only shown.
    bool gone = false;
    // True only when the row was re-read and put into edit under its lock; `gone` reports a row
    // another workstation deleted.
    const bool editing = EditUnderLock(
        dm_.qryIncPer, QLatin1String(kIncPersonGone), viewOnly_,
        [](const std::exception &e) {
          hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmIncStatement.btnEditClick"));
        },
        &gone);
    // Once the officer has been told, toldGone stays true.
    toldGone = toldGone || gone;
    if (editing) {
      reStatement->setEditorReadOnly(false);
      reStatement->setFocus();
    }
    UpdateButtons();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmIncStatement.btnEditClick"));
  }
}

void TfrmIncStatement::btnSpellClick() {
  try {
    // Does nothing while the memo is read-only or when no spell engine is loaded.
    if (reStatement->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), reStatement, this);
    dialog.exec();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmIncStatement.btnSpellClick"));
  }
}

bool TfrmIncStatement::SaveStatement() {
  // Nothing pending: the window may close at once.
  if (!Editing()) return true;
  DataSet &p = dm_.qryIncPer;
  // The key is read before posting so a failure can still name the row that vanished.
  const QString key = text(p, "UNIQUEKEY");
  try {
    // Incident and person are read before the post, for the audit row.
    const QString incident = text(p, "INCIDENTNO"), person = text(p, "PERECSOID");
    // An edit in which nothing of the statement changed stores nothing, so
    // no audit row says it was edited: it is let go (and its lock with it).
    p.takePendingInput();
    if (p.state() == DataSetState::Edit && !p.modified()) {
      p.cancel();
      return true;
    }
    // The post and the audit row (etUpdate) share one transaction on dbJail, so neither is stored
    // without the other.
    PostInTransaction(dm_.dbJail, dm_.qryIncPer, [&] {
      dm_.WriteJailIncidentTransLogIn(
          dm_.dbJail, incident, person, QString(), QStringLiteral("Edit Statement Person Involved"),
          QStringLiteral("KRIncident"), etUpdate);
    });
    return true;
  } catch (const std::exception &e) {
    // The person (or the report) deleted by another workstation: told once,
    // what was typed stays shown with no save offered, and the window is
    // left by any of its ways out, dropping it.
    if (SaveFoundRecordDeleted(e, p, key, kIncPersonGone, viewOnly_, [this] {
          reStatement->setEditorReadOnly(true);
          UpdateButtons();
        })) {
      // Only this case counts as told; any other error is shown generically below.
      toldGone = true;
      return false;
    }
    // False keeps the window open and the officer's text on screen.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmIncStatement.btnCloseClick"));
    return false;
  }
}

void TfrmIncStatement::btnCloseClick() {
  // The window closes with mrOk only after a successful save (or with nothing to save).
  if (SaveStatement()) done(hv::ui::mrOk);
}

int ViewIncidentPersonStatement(TdtmKRIncident &dm, bool *toldGone) {
  // The form lives on the stack for the length of the modal call.
  TfrmIncStatement form(dm);
  frmIncStatement = &form;
  const int result = form.exec();
  frmIncStatement = nullptr;
  if (toldGone) *toldGone = form.toldGone;
  return result;
}
