// The record window's visitor list actions: view, add and delete a visitor,
// and allow or disallow a visitor's visits to the inmate.
#include <QBoxLayout>
#include <algorithm>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "platform/ui/action.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "record_actions/bookingcontext.h"
#include "record_actions/visits/scheduledvisits.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewinternal.h"

using hv::db::DataSet;
using hv::ui::Action;

namespace {

bool fa(const QString &level) { return level == QLatin1String("FA"); }
bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }
QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }
bool flag(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asBoolean(); }

TBookingActionContext context() { return TBookingActionContext::forSignedInOfficer(*dtmKarrow); }

// The ignore style: the error goes to the error log hook, which records nothing.
template <class Work>
void ignoring(Work &&work) {
  try {
    work();
  } catch (...) {
  }
}

// The booking row's ALLOWVISIT: visits to the inmate are allowed.
bool visitsAllowed(TdtmKarrow &dm) {
  DataSet &b = dm.tblKarrow;
  return b.active() && !b.isEmpty() && flag(b, "ALLOWVISIT");
}

// A visitor who is in the building now is neither deleted nor allowed or
// disallowed.
bool visitorPresent(TdtmKarrow &dm) { return flag(dm.qryVisit, "ACTIVE"); }

}  // namespace

void TfrmKRInmRecView::wireVisitorActions() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  TRecordTabGrid &grid = f.fraKRGenericGrid6;
  actViewVisitor = grid.view;
  actAddVisitor = grid.add;
  actDeleteVisitor = grid.del;
  actAddVisitor->setText(QStringLiteral("&Add Record"));
  actDeleteVisitor->setText(QStringLiteral("&Delete Record"));
  for (Action *a : {actViewVisitor, actAddVisitor, actDeleteVisitor}) pendingActions.removeAll(a);
  actViewVisitor->setObjectName(QStringLiteral("actViewVisitor"));
  actAddVisitor->setObjectName(QStringLiteral("actAddVisitor"));
  actDeleteVisitor->setObjectName(QStringLiteral("actDeleteVisitor"));

  // ---- View.
  actViewVisitor->setOnExecute([] { ignoring([] { ViewDetails(dfkVisitor, false); }); });
  actViewVisitor->setOnUpdate([this] { ignoring([this] { actViewVisitor->setEnabled(hasRow(dtmKarrow->qryVisit)); }); });

  // ---- Add: the audit row names the visitor added and commits with his
  // row, in the transaction the data module opens once the officer has
  // answered every dialog; a pick cancelled or refused writes none, and a
  // failed audit row takes the visitor row back with it.
  actAddVisitor->setOnExecute([] {
    TdtmKarrow &dm = *dtmKarrow;
    try {
      const TBookingActionContext ctx = context();
      dm.AddVisitorRec(QStringLiteral("KARROW"), dm.xsKRUserName, QStringLiteral("Jail Visitation List"), dm.xsKRMNINO,
                       [&ctx](const QString &visitor, const QString &) {
                         ctx.auditBooking(visitor, QStringLiteral("Add Visitor Record"), QStringLiteral("KRVISIT"),
                                          etAdd);
                       });
      RefreshAndRelocate(&dm.qryVisit);
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actAddVisitor"));
    }
  });
  actAddVisitor->setOnUpdate([this] {
    try {
      TdtmKarrow &dm = *dtmKarrow;
      actAddVisitor->setEnabled(fa(dm.xsAddVisitorsAccess) && fa(dm.xsKRAccessLevel) && Editable() &&
                                visitsAllowed(dm));
    } catch (...) {
      actAddVisitor->setEnabled(false);
    }
  });

  // ---- Delete: refused for a visitor with visit logs; the audit row and
  // the delete commit together, only once the officer confirmed.
  actDeleteVisitor->setOnExecute([] {
    ignoring([] {
      TdtmKarrow &dm = *dtmKarrow;
      DataSet &v = dm.qryVisit;
      if (!hasRow(v)) {
        hv::ui::informationBox(QStringLiteral("There are no records available to view."));
        return;
      }
      if (visitorPresent(dm)) {
        hv::ui::messageDlg(QStringLiteral("Visitor is visiting at this moment. Can't be deleted."),
                           hv::ui::MsgKind::Information, hv::ui::mbOK);
        return;
      }
      const QString visitor = text(v, "VECSOID");
      if (dm.InmateVisitorsHadVisitationLogs(dm.xsKRNO, visitor)) {
        hv::ui::informationBox(
            QStringLiteral("This visitor has visited in the past and can't be deleted due to historical logs."));
        return;
      }
      if (hv::ui::messageDlg(QStringLiteral("Are You Sure?"), hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) !=
          hv::ui::mrYes)
        return;
      try {
        const QString visitRow = text(v, "UniqueKey");
        InBookingTransaction(dm, {&v}, [&] {
          context().auditBooking(visitor, QStringLiteral("Delete Visitor Record"), QStringLiteral("KRVISIT"), etDelete);
          // Scheduled visits of the row go with it: none is left pointing at
          // a visitor row that is gone.
          DeleteScheduledVisitsOfVisitor(context(), visitRow);
          v.deleteRecord();
        });
      } catch (const std::exception &e) {
        hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteVisitorRec"));
      }
    });
  });
  actDeleteVisitor->setOnUpdate([this] {
    ignoring([this] {
      TdtmKarrow &dm = *dtmKarrow;
      actDeleteVisitor->setEnabled(false);
      actDeleteVisitor->setEnabled(fa(dm.xsDeleteVisitorsAccess) && fa(dm.xsKRAccessLevel) && Editable() &&
                                   hasRow(dm.qryVisit) && !visitorPresent(dm));
    });
  });

  // ---- Allow and disallow (the data module asks and writes).
  auto allowRule = [this](Action *a, bool allowed) {
    a->setOnUpdate([this, a, allowed] {
      ignoring([&] {
        TdtmKarrow &dm = *dtmKarrow;
        a->setEnabled(false);
        a->setEnabled(hasRow(dm.qryVisit) && !visitorPresent(dm) && flag(dm.qryVisit, "ALLOWED") == allowed &&
                      dm.xsAllowOrDisallowAccess != QLatin1String("XX") && Editable());
      });
    });
  };
  auto allowWork = [](int whatToDo) {
    return [whatToDo] {
      ignoring([whatToDo] {
        TdtmKarrow &dm = *dtmKarrow;
        if (!hasRow(dm.qryVisit)) {
          hv::ui::informationBox(QStringLiteral("There are no records available to view."));
          return;
        }
        dm.AllowOrDisallowVisitor(whatToDo);
      });
    };
  };
  actAllowVisitor = new Action(QStringLiteral("Allow"), this);
  actAllowVisitor->setObjectName(QStringLiteral("actAllowVisitor"));
  actAllowVisitor->setOnExecute(allowWork(0));
  allowRule(actAllowVisitor, false);
  actDisallowVisitor = new Action(QStringLiteral("Disallow"), this);
  actDisallowVisitor->setObjectName(QStringLiteral("actDisallowVisitor"));
  actDisallowVisitor->setOnExecute(allowWork(1));
  allowRule(actDisallowVisitor, true);
  if (auto *h = qobject_cast<QBoxLayout *>(grid.buttons->layout())) {
    int at = 3;
    for (Action *a : {actAllowVisitor, actDisallowVisitor}) {
      auto *b = new hv::ui::ActionButton(a, grid.buttons);
      b->setObjectName(QStringLiteral("bb") + a->objectName());
      at = std::min(at + 1, h->count());
      h->insertWidget(at, b);
    }
  }
}
