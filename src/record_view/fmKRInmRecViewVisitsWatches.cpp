// The record window's scheduled visits, visit restrictions and visitation
// status, the watches of the Housing page, the special requirements tab and
// the related officer log, each on the action units of the booking side.
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>

#include "booking_data/dmKarrow.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "record_actions/bookingcontext.h"
#include "record_actions/visits/scheduledvisits.h"
#include "record_actions/visits/visitrestriction.h"
#include "record_actions/watches/officerlog.h"
#include "record_actions/watches/specialrequirements.h"
#include "record_actions/watches/watchlog.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"

using hv::ui::Action;
using hv::ui::ActionButton;

namespace {

// A fresh context is built on every call, so each enabling rule and each piece of work sees the
// signed-in officer and the booking data module as they stand at that moment.
TBookingActionContext ctx() { return TBookingActionContext::forSignedInOfficer(*dtmKarrow); }

// An action on the units' enabling rule and work; the work's errors reach
// the program's exception reporter.
Action *unitAction(QObject *owner, const QString &caption, std::function<bool()> enabled,
                   std::function<void()> work) {
  auto *a = new Action(caption, owner);
  // The update handler holds the action by pointer and the rule by copy. A rule that throws
  // disables the action instead of letting the exception out of the update pass. The work is
  // stored as given and is not wrapped here.
  a->setOnUpdate([a, enabled] {
    try {
      a->setEnabled(enabled());
    } catch (...) {
      a->setEnabled(false);
    }
  });
  a->setOnExecute(std::move(work));
  return a;
}

// A button's underlined key that a command of the window already answers
// (Alt+E saves and exits) stays with that command; the button then shows
// no underline, the key running something else.
void keepWindowKeys(ActionButton *b) {
  // QKeySequence::mnemonic reads the key from the ampersand in the caption, so "Add &Watch" gives
  // Alt+W. A caption with no ampersand gives an empty sequence, and nothing is checked.
  const QKeySequence key = QKeySequence::mnemonic(b->text());
  if (key.isEmpty()) return;
  // b->window() is the top-level widget above the button, so the button must already sit in the
  // record window for that window's actions to be compared.
  for (QAction *a : b->window()->actions())
    if (a->shortcuts().contains(key)) b->setCaptionKeyOwnedElsewhere(true, false);
}

// A row of buttons for `actions`, added at the end of `box`'s layout.
void addButtonRow(QWidget *box, const QList<Action *> &actions) {
  auto *row = new QWidget(box);
  auto *h = new QHBoxLayout(row);
  // Zero margins keep the buttons level with the box's own edges, and the trailing stretch packs
  // them to the left.
  h->setContentsMargins(0, 0, 0, 0);
  for (Action *a : actions) {
    auto *b = new ActionButton(a, row);
    b->setObjectName(QStringLiteral("bb") + a->objectName());
    keepWindowKeys(b);
    h->addWidget(b);
  }
  h->addStretch(1);
  // A box without a layout still owns the row as its child, but no layout places the row.
  if (box->layout()) box->layout()->addWidget(row);
}

}  // namespace

void TfrmKRInmRecView::RefreshVisitationStatus(bool allowed) {
  // visitationStatus is created in wireVisitAndWatchActions, so a call made before that finds it
  // null and does nothing.
  if (visitationStatus) visitationStatus->Refresh(allowed);
}

void TfrmKRInmRecView::wireVisitAndWatchActions() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  auto take = [this](Action *a) { pendingActions.removeAll(a); };

  // ---- The visitation status and the restrictions.
  visitationStatus = std::make_shared<TVisitationStatusDisplay>([this](int, const QString &caption) {
    // Only the caption reaches the status label; the integer the display reports is ignored.
    fraKRInmRecView1->lblVisitationStatus->setText(caption);
  });
  actAddVisitRestriction = unitAction(
      this, QStringLiteral("Add &Restriction"),
      [this] {
        // This enabling rule also recomputes the visitation status from a fresh context on every
        // update pass, so the label follows the booking even when nothing is clicked.
        TBookingActionContext c = ctx();
        visitationStatus->Refresh(c);
        return AddVisitRestrictionEnabled(c, xsEditInmateVisitRestrictionAccess);
      },
      [this] {
        // Add, edit and cancel each refresh the status right after their work, with a new context,
        // so the label shows the change just made.
        AddVisitRestrictionExecute(ctx());
        visitationStatus->Refresh(ctx());
      });
  actEditVisitRestriction = unitAction(
      this, QStringLiteral("&Edit Restriction"),
      [this] { return EditVisitRestrictionEnabled(ctx(), xsEditInmateVisitRestrictionAccess); },
      [this] {
        EditVisitRestrictionExecute(ctx());
        visitationStatus->Refresh(ctx());
      });
  actCancelVisitRestriction = unitAction(
      this, QStringLiteral("Ca&ncel Restriction"),
      [this] { return EditVisitRestrictionEnabled(ctx(), xsEditInmateVisitRestrictionAccess); },
      [this] {
        CancelVisitRestrictionExecute(ctx());
        visitationStatus->Refresh(ctx());
      });
  actAddVisitRestriction->setObjectName(QStringLiteral("actAddVisitRestriction"));
  actEditVisitRestriction->setObjectName(QStringLiteral("actEditVisitRestriction"));
  actCancelVisitRestriction->setObjectName(QStringLiteral("actCancelVisitRestriction"));
  addButtonRow(f.gbVisitation, {actAddVisitRestriction, actEditVisitRestriction, actCancelVisitRestriction});

  // ---- Scheduled visits of the current visitor.
  actScheduleVisits = unitAction(this, QStringLiteral("Sch&edule Visits"), [] { return ScheduleVisitsEnabled(ctx()); },
                                 [] { ScheduleVisitsExecute(ctx()); });
  actScheduleVisits->setObjectName(QStringLiteral("actScheduleVisits"));
  {
    auto *b = new ActionButton(actScheduleVisits, f.fraKRGenericGrid6.buttons);
    b->setObjectName(QStringLiteral("bbScheduleVisits"));
    b->setPreferredSize(QSize(115, 25));
    keepWindowKeys(b);
    // The button goes in at index 3 of the visitor grid's button row. If that layout is not a
    // QBoxLayout, the button is created but never placed.
    if (auto *h = qobject_cast<QBoxLayout *>(f.fraKRGenericGrid6.buttons->layout())) h->insertWidget(3, b);
  }

  // ---- Watches (Housing page).
  actAddWatch = unitAction(this, QStringLiteral("Add &Watch"), [] { return AddWatchEnabled(ctx()); },
                           [] { AddWatchExecute(ctx()); });
  actEditWatch = unitAction(this, QStringLiteral("&Edit Watch"), [] { return EditWatchEnabled(ctx()); },
                            [] { EditWatchExecute(ctx()); });
  actSuspendWatch = new Action(QStringLiteral("S&uspend"), this);
  // Suspend is built by hand, not with unitAction, because its update also rewrites the caption
  // from SuspendWatchCaption for the current enabled state. On an exception only the enabling is
  // cleared, and the caption keeps its last text.
  actSuspendWatch->setOnUpdate([this] {
    try {
      const TBookingActionContext c = ctx();
      const bool enabled = SuspendWatchEnabled(c, xsSuspendWatchAccess);
      actSuspendWatch->setEnabled(enabled);
      actSuspendWatch->setText(SuspendWatchCaption(c, enabled));
    } catch (...) {
      actSuspendWatch->setEnabled(false);
    }
  });
  actSuspendWatch->setOnExecute([] { SuspendWatchExecute(ctx()); });
  actWatchComplete = unitAction(
      this, QStringLiteral("Set Comple&te"), [this] { return CompleteWatchEnabled(ctx(), xsCompleteWatchAccess); },
      [] { CompleteWatchExecute(ctx()); });
  actPrintWatch = unitAction(this, QStringLiteral("&Print Watch"), [] { return PrintWatchEnabled(ctx()); },
                             [] { PrintWatchExecute(ctx()); });
  actAddWatch->setObjectName(QStringLiteral("actAddWatch"));
  actEditWatch->setObjectName(QStringLiteral("actEditWatch"));
  actSuspendWatch->setObjectName(QStringLiteral("actSuspendWatch"));
  actWatchComplete->setObjectName(QStringLiteral("actWatchComplete"));
  actPrintWatch->setObjectName(QStringLiteral("actPrintWatch"));
  addButtonRow(f.tsWatchLog, {actAddWatch, actEditWatch, actSuspendWatch, actWatchComplete, actPrintWatch});
  // Activating a row in the watch log runs the Edit Watch action's execute, the same work as
  // pressing its button.
  connect(f.grdWatchLog, &hv::ui::DataGrid::rowActivated, this, [this] { actEditWatch->execute(); });

  // ---- Special requirements tab: add, edit (the view button) and delete.
  TRecordTabGrid &req = f.fraKRGenericGrid9;
  // The three grid actions leave pendingActions here, before they receive the handlers below.
  for (Action *a : {req.view, req.add, req.del}) take(a);
  auto requirementRule = [](Action *a, std::function<bool()> rule) {
    a->setOnUpdate([a, rule] {
      try {
        a->setEnabled(rule());
      } catch (...) {
        a->setEnabled(false);
      }
    });
  };
  req.add->setText(QStringLiteral("&Add Record"));
  req.view->setText(QStringLiteral("&Edit Record"));
  req.del->setText(QStringLiteral("&Delete Record"));
  // This runs after the new captions are set, because keepWindowKeys reads the mnemonic from the
  // current text; for example, "&Edit Record" yields Alt+E.
  for (ActionButton *b : {req.buttons->bbAddRecord, req.buttons->bbViewRecord, req.buttons->bbDeleteRecord})
    keepWindowKeys(b);
  requirementRule(req.add, [] { return AddSpecialRequirementEnabled(ctx()); });
  requirementRule(req.view, [] { return EditSpecialRequirementEnabled(ctx()); });
  requirementRule(req.del, [] { return DeleteSpecialRequirementEnabled(ctx()); });
  req.add->setOnExecute([] { AddSpecialRequirementExecute(ctx()); });
  req.view->setOnExecute([] {
    const QVariant index = dtmKarrow->qrySpecialRequirements.paramByName(QStringLiteral("ActiveIndex")).value;
    // The second argument is true only when ActiveIndex converts to 0. A null or non-numeric value
    // also converts to 0 through toInt, so it passes true as well.
    EditSpecialRequirementExecute(ctx(), index.toInt() == 0);
  });
  req.del->setOnExecute([] { DeleteSpecialRequirementExecute(ctx()); });
  connect(f.rgActiveSpecialRequirements, &QButtonGroup::idToggled, this, [](int id, bool checked) {
    // Switching buttons toggles twice: the old one goes off and the new one goes on. Only the
    // toggle to checked refreshes, once, with the new id.
    if (checked) hv::ui::runGuarded([id] { RefreshSpecialRequirements(ctx(), id); });
  });

  // ---- Related officer log: view only (add and delete have no work).
  TRecordTabGrid &log = f.fraKRGenericGrid7;
  take(log.view);
  log.view->setText(QStringLiteral("View Record"));
  // The officer log's view action is always enabled; its add and delete actions are hidden and
  // leave pendingActions.
  log.view->setOnUpdate([a = log.view] { a->setEnabled(true); });
  log.view->setOnExecute([] { ViewOfficerLogExecute(ctx()); });
  for (Action *a : {log.add, log.del}) {
    take(a);
    a->setVisible(false);
  }
}
