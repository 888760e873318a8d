// The record window's keep-from list, cell, facility transfer, property and
// issued-property actions, and its File > Identifications menu.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/fmKRCellAssigment.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/fmKPFROM.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "record_actions/bookingcontext.h"
#include "record_actions/cells/cellactions.h"
#include "record_actions/keepfrom/keepfromactions.h"
#include "record_actions/property/propertyactions.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewinternal.h"
#include "reports/labels/identificationsmenu.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::Action;

namespace {

// Access levels must equal "FA" exactly; any other value, including an empty one, denies.
bool fa(const QString &level) { return level == QLatin1String("FA"); }
// A closed dataset counts as having no row, so callers never read fields from it.
bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }
QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }

// The window's re-raise style: the error named with its handler. A
// refusal (the record changed or went, the inmate released, elsewhere)
// passes as it is, told in its own words as every window tells it.
[[noreturn]] void reraise(const std::exception &e, const char *handler) {
  // The bare throw rethrows the exception being handled, so a refusal keeps its own type and text.
  // reraise must only be called from inside a catch block.
  if (hv::ui::isRefusal(e)) throw;
  // Any other error becomes a std::runtime_error carrying the handler's name, for example "<text>
  // / procedure: TfrmKRInmRecView.actAddKeepFromExecute". Its original type is lost.
  throw std::runtime_error(
      (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.") + QLatin1String(handler))
          .toStdString());
}
// Runs work and passes each std::exception through reraise. Exceptions not derived from
// std::exception pass through unchanged.
template <class Work>
void reraising(const char *handler, Work &&work) {
  try {
    work();
  } catch (const std::exception &e) {
    reraise(e, handler);
  }
}
// The ignore style: the error goes to the error log hook, which records nothing.
template <class Work>
void ignoring(Work &&work) {
  // Every exception is swallowed, non-standard ones included. Update handlers use this so that
  // checking whether an action is enabled never raises.
  try {
    work();
  } catch (...) {
  }
}

// A fresh context is built on every call, so it always reflects the signed-in officer held by
// dtmKarrow at that moment.
TBookingActionContext context() { return TBookingActionContext::forSignedInOfficer(*dtmKarrow); }

// Runs the facility chooser; on a choice the facility fields name the
// chosen facility while `work` runs, and are restored afterwards.
bool AtChosenFacility(QWidget *parent, const std::function<void()> &work) {
  TdtmKarrow &dm = *dtmKarrow;
  const QString id = dm.xsFacilityID, desc = dm.xsFacilityDesc;
  // The guard puts back the old facility on every way out: after a cancel, after work returns, and
  // when work throws.
  auto restore = qScopeGuard([&] {
    dm.xsFacilityID = id;
    dm.xsFacilityDesc = desc;
  });
  // A cancelled chooser returns false and work never runs.
  if (!dm.dlstSelectFaci.Execute(parent)) return false;
  DataSet &faci = dtmJAILCFG->tblCFGFACI;
  // The chosen facility is read from the current row of tblCFGFACI after the chooser returns.
  // Values are trimmed before use.
  dm.xsFacilityID = text(faci, "FACILITYID").trimmed();
  dm.xsFacilityDesc = text(faci, "FACILITYDESC").trimmed();
  work();
  return true;
}

// Shows the current entry of the keep-from list (or of its deleted
// entries, read-only) in the keep-from window, with its audit row.
void ViewKeepFromRow(TNvMSQuery &list, bool deleted) {
  TdtmKarrow &dm = *dtmKarrow;
  // A current row whose BOOKNO is null counts as an empty list too.
  if (!hasRow(list) || list.fieldByName(QStringLiteral("BOOKNO")).isNull()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return;
  }
  // An entry another workstation deleted since the list read it is told
  // once and leaves the list: no window opens, and no view is logged.
  if (!StillStoredBeforeViewing(list, text(list, "UNIQUEKEY"),
                                "This keep from record no longer exists: another user has deleted it."))
    return;
  // The view is audited under KPF_BOOKNO before the window opens, so it is logged even if the
  // window fails afterwards.
  context().auditBooking(text(list, "KPF_BOOKNO"), QStringLiteral("View Keep From Record"), QStringLiteral("KRKPFROM"),
                         etView);
  // A booking only viewed (view mode, released without the right to edit
  // released bookings) shows its entries read-only too.
  const bool viewOnly = deleted || !fa(dm.xsKRAccessLevel) || !BookingRecordsViewOnlyReason(dm).isEmpty();
  // Deleted entries always open read-only. So does any officer whose access level is not "FA".
  TfrmKPFROM::ViewKPFromRec(text(list, "UNIQUEKEY"), dm.xsKRUserName, viewOnly, deleted);
  // The list is read again after the window closes, so any edit made there is shown and the list
  // keeps its place.
  RefreshAndRelocate(&list);
}

// Moves tblCFGFACI to the signed-in facility, opening it first if needed. Callers then read the
// configuration from that row. When the facility is missing it tells the officer and returns
// false.
bool LocateOwnFacility() {
  DataSet &faci = dtmJAILCFG->tblCFGFACI;
  if (!faci.active()) faci.open();
  if (faci.locate(QStringLiteral("FACILITYID"), dtmKarrow->xsFacilityID)) return true;
  hv::ui::messageDlg(
      QStringLiteral("Facility was not found on the facility configuration. Please contact your Supervisor."),
      hv::ui::MsgKind::Custom, hv::ui::mbOK);
  return false;
}

// Locks or unlocks every KRKPFROM row of the current person (ECSOID = xsKRMNINO) on qryKpFrom's
// connection. Each lock with true is paired with a later call with false.
void keepFromRowsLocked(bool lock) {
  TdtmKarrow &dm = *dtmKarrow;
  const QString where = QStringLiteral("ECSOID = :ECSOID");
  const hv::db::ParamValues person{{QStringLiteral("ECSOID"), dm.xsKRMNINO}};
  if (lock)
    LockRowsWhere(dm.qryKpFrom.connection(), QStringLiteral("KRKPFROM"), where, person);
  else
    UnlockRowsWhere(dm.qryKpFrom.connection(), QStringLiteral("KRKPFROM"), where, person);
}

}  // namespace

void TfrmKRInmRecView::ShowReservedCell() {
  if (!dtmCell) Cell();
  // Nothing happens until wireKeepPropActions has created the memo. Once it exists, the memo's
  // text is replaced with the current reservation.
  if (mmReservedLocation) mmReservedLocation->setPlainText(ReservedCellText(context()));
}

void TfrmKRInmRecView::wireKeepPropActions() {
  TfraKRInmRecView &f = *fraKRInmRecView1;
  // Creates an action owned by the window and adds it to the window's actions, so its shortcut
  // works window-wide. The update handler is optional.
  auto action = [this](const QString &caption, std::function<void()> execute, std::function<void()> update = {}) {
    auto *a = new Action(caption, this);
    a->setOnExecute(std::move(execute));
    if (update) a->setOnUpdate(std::move(update));
    addAction(a);
    return a;
  };
  // Actions created by other frames get their handlers here, so they are first removed from
  // pendingActions.
  auto takeOver = [this](Action *a) { pendingActions.removeAll(a); };
  // Wrapping Editable() means each update handler reads the record's mode when it runs, not when
  // it was wired.
  auto editable = [this] { return Editable(); };

  // ---- File > Identifications.
  // The File menu is made with the report menus (its Forms submenu).
  if (!mnuFile) {
    mnuFile = new QMenu(QStringLiteral("Fi&le"), mnKRRecord);
    mnKRRecord->insertMenu(mnuView->menuAction(), mnuFile);
  }
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  // If the identifications menu fails, the error box shows the FormCreate procedure name and
  // wiring goes on. miInmateTagArm then stays unset.
  try {
    IdentificationsMenu = new TInmateIdentificationsMenu(this);
    mnuFile->addMenu(IdentificationsMenu->IDs1);
    miInmateTagArm = IdentificationsMenu->miInmateTagArm;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.FormCreate"));
  }

  // ---- Keep-from list.
  actViewKeepFromRec = action(
      QStringLiteral("View Record"),
      [] { reraising("actViewKeepFromRecExecute", [] { ViewKeepFromRow(dtmKarrow->qryKpFrom, false); }); },
      [this] { ignoring([this] { actViewKeepFromRec->setEnabled(hasRow(dtmKarrow->qryKpFrom)); }); });
  // This action has no update handler, so it stays enabled. ViewKeepFromRow's empty-list check
  // covers an empty deleted list.
  actViewDeletedKeepFrom = action(QStringLiteral("View Record"), [] {
    reraising("actViewDeletedKeepFromExecute", [] { ViewKeepFromRow(dtmKarrow->qryDeletedKeepFrom, true); });
  });
  actAddKeepFrom = action(
      QStringLiteral("Add Record"),
      [this] {
        reraising("actAddKeepFromExecute", [this] {
          bool editors = false;
          // AddKeepFromExecute reports through editors whether the memo, group box and checkbox
          // may be edited.
          AddKeepFromExecute(context(), editors);
          fraKRInmRecView1->dbmmKeepFrom->setReadOnly(!editors);
          fraKRInmRecView1->grpbxKeepFrom->setEnabled(editors);
          fraKRInmRecView1->dbchkEnableKpFrm->setEnabled(editors);
        });
      },
      [this] {
        // The record mode is not looked at: the list belongs to the person.
        ignoring([this] {
          actAddKeepFrom->setEnabled(fa(dtmKarrow->xsAddKeepFromAccess) && fa(dtmKarrow->xsKRAccessLevel));
        });
      });
  actDeleteKeepFrom = action(
      QStringLiteral("Delete Record"),
      [this] {
        reraising("actDeleteKeepFromExecute", [this] {
          // After a successful delete, the memo becomes read-only once the list has no row left.
          if (DeleteKeepFromExecute(context(), DeleteKeepFromReasonInput))
            fraKRInmRecView1->dbmmKeepFrom->setReadOnly(!hasRow(dtmKarrow->qryKpFrom));
        });
      },
      [this] {
        ignoring([this] {
          TdtmKarrow &dm = *dtmKarrow;
          actDeleteKeepFrom->setEnabled(fa(dm.xsDeleteKeepFromAccess) && fa(dm.xsKRAccessLevel) &&
                                        hasRow(dm.qryKpFrom));
        });
      });
  // This action has no execute handler. Its update handler keeps the action and the checkbox
  // enabled together: the right must be "FA", the record editable, and the list must have a row.
  actEnableKeepFrom = action(QStringLiteral("Enable Keep From"), {}, [this, editable] {
    ignoring([this, editable] {
      const bool on = fa(dtmKarrow->xsEnableKeepFromAccess) && editable() && hasRow(dtmKarrow->qryKpFrom);
      actEnableKeepFrom->setEnabled(on);
      fraKRInmRecView1->dbchkEnableKpFrm->setEnabled(on);
    });
  });
  {
    auto *page = f.tsKeepFromList;
    auto *row = new QHBoxLayout;
    hv::ui::ActionButton *viewButton = nullptr;
    // The buttons are laid out as View, Add, Delete. The first one, View, is kept so its action
    // can be swapped later.
    for (Action *a : {actViewKeepFromRec, actAddKeepFrom, actDeleteKeepFrom}) {
      auto *b = new hv::ui::ActionButton(page);
      b->setAction(a);
      row->addWidget(b);
      if (!viewButton) viewButton = b;
    }
    row->addStretch(1);
    static_cast<QBoxLayout *>(page->layout())->addLayout(row);
    // View Record opens the entry of the list shown: the deleted entries on
    // their page.
    connect(f.pgcKeepFrom, &QTabWidget::currentChanged, viewButton, [this, viewButton] {
      // The check compares the current page with grdDeletedKeepFrom itself, so that grid must be
      // the deleted page's widget.
      const bool deleted = fraKRInmRecView1->pgcKeepFrom->currentWidget() == fraKRInmRecView1->grdDeletedKeepFrom;
      viewButton->setAction(deleted ? actViewDeletedKeepFrom : actViewKeepFromRec);
    });
    connect(f.grdKeepFrom, &hv::ui::DataGrid::rowActivated, this, [this] { actViewKeepFromRec->execute(); });
    connect(f.grdDeletedKeepFrom, &hv::ui::DataGrid::rowActivated, this, [this] { actViewDeletedKeepFrom->execute(); });
    // The other person in jail: the In Jail cell red with white text.
    f.grdKeepFrom->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
      ignoring([&] {
        if (cell.field && cell.fieldName.compare(QLatin1String("calcInJail"), Qt::CaseInsensitive) == 0 &&
            cell.field->asBoolean()) {
          style.background = Qt::red;
          style.foreground = Qt::white;
        }
      });
    };
  }

  // ---- Cells.
  auto cellRight = [this, editable](Action *a, QString TdtmKarrow::*right) {
    a->setOnUpdate([a, right, editable] {
      ignoring([&] { a->setEnabled(editable() && fa(dtmKarrow->*right) && fa(dtmKarrow->xsKRAccessLevel)); });
    });
  };
  actAssignCell = action(QStringLiteral("Assign Cell (Ctrl+C)"), [this] {
    // locked is set only after the lock succeeded, so a failed lock is never followed by an
    // unlock.
    bool locked = false;
    try {
      keepFromRowsLocked(true);
      locked = true;
      // Other inmates' keep-from entries follow the new cell within the
      // placement itself.
      if (LocateOwnFacility()) {
        DataSet &booking = Booking();
        // Pending edits to the booking are posted first, so the cell assignment works from the
        // stored row.
        if (booking.state() == DataSetState::Edit || booking.state() == DataSetState::Insert) booking.post();
        if (AssignCellToInmate()) {
          RefreshAndRelocate(&Booking());
          ShowReservedCell();
        }
        // The check boxes and warning lights are refreshed even when no cell was assigned.
        UpdateCheckBoxesAndWarnignLights();
      }
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actAssignCellExecute"));
    }
    // The catch does not rethrow, so the unlock also runs after an error box. An error while
    // unlocking is swallowed.
    if (locked) ignoring([] { keepFromRowsLocked(false); });
  });
  actAssignCell->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  actAssignCell->setShortcutContext(Qt::WindowShortcut);
  cellRight(actAssignCell, &TdtmKarrow::xsCellAssignmentsAccess);
  actUnAssignCell = action(QStringLiteral("Unassign Cell"), [this] {
    reraising("actUnAssignCellExecute", [this] {
      if (UnassignCellExecute(context())) {
        RefreshAndRelocate(&Booking());
        UpdateCheckBoxesAndWarnignLights();
      }
    });
  });
  cellRight(actUnAssignCell, &TdtmKarrow::xsCellAssignmentsAccess);
  actReserveCell = action(QStringLiteral("Reserve Cell"), [this] {
    try {
      if (LocateOwnFacility() && ReserveCellForInmate()) ShowReservedCell();
    } catch (const std::exception &e) {
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actReserveCellExecute"));
    }
  });
  cellRight(actReserveCell, &TdtmKarrow::xsReserveCellAccess);
  actUnreserveCell = action(QStringLiteral("Unreserve Cell"), [this] {
    // The memo's text is the reservation as last shown. Empty means no cell is reserved, and that
    // same text is what gets unreserved.
    const QString reserved = mmReservedLocation->toPlainText();
    if (reserved.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("Unable to unreserve.  No cell has been reserved to this inmate."));
      return;
    }
    if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to unreserve the cell?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    if (UnreserveCellExecute(context(), reserved)) ShowReservedCell();
  });
  cellRight(actUnreserveCell, &TdtmKarrow::xsUnReserveCellAccess);
  // Unlike the other update handlers, this one uses reraising, so an error from FacilityCount
  // propagates out of the update. At least two facilities are required.
  auto transferRule = [editable](Action *a) {
    a->setOnUpdate([a, editable] {
      reraising("actReserveCellAtFacilityUpdate", [&] {
        a->setEnabled(editable() && fa(dtmKarrow->xsTransferInmateAccess) && fa(dtmKarrow->xsKRAccessLevel) &&
                      FacilityCount() >= 2);
      });
    });
  };
  actReserveCellAtFacility = action(QStringLiteral("Reserve Cell at Facility"), [this] {
    reraising("actReserveCellAtFacilityExecute", [this] {
      // The chooser's result is ignored: a cancel simply does nothing.
      AtChosenFacility(this, [this] {
        if (ReserveCellForInmate()) ShowReservedCell();
      });
    });
  });
  transferRule(actReserveCellAtFacility);
  actCellHistory = action(QStringLiteral("Cell History"), [this] {
    TdtmKarrow &dm = *dtmKarrow;
    // The guard closes the history query and restores the window title on every exit, including an
    // empty history and an error.
    auto caption = qScopeGuard([this, &dm] {
      dm.qryCellHistory.close();
      setWindowTitle(QStringLiteral("Inmate Record [Book No # ") + dm.xsKRNO + QStringLiteral(" ]"));
    });
    reraising("actCellHistoryExecute", [this, &dm] {
      TNvMSQuery &h = dm.qryCellHistory;
      h.close();
      h.paramByName(QStringLiteral("BOOKNO")).value = dm.xsKRNO;
      h.paramByName(QStringLiteral("ECSOID")).value = dm.xsKRMNINO;
      h.open();
      if (h.isEmpty()) {
        hv::ui::informationBox(QStringLiteral("There is no history available."));
        return;
      }
      // Labels are set only on fields the query actually returns.
      for (auto [name, label] : {std::pair{"DATE", "Date"}, {"TIME", "Time"}, {"DEST", "Destination"},
                                 {"Complete", "Complete"}, {"Canceled", "Canceled"}})
        if (h.findField(QLatin1String(name))) h.fieldByName(QLatin1String(name)).setDisplayLabel(QLatin1String(label));
      // The window shows this title only while the history list is open; the guard puts the
      // booking title back.
      setWindowTitle(QStringLiteral("Cell Movements History"));
      dm.dlstCellHistory.Execute(this);
    });
  });

  // The transfer to another facility.
  takeOver(actTransferToFacility);
  actTransferToFacility->setOnExecute([this] {
    reraising("actTransferToFacilityExecute", [this] {
      // Zero facilities also counts here as "the only Facility".
      if (FacilityCount() <= 1) {
        hv::ui::informationBox(QStringLiteral(
            "This is the only Facility in the System. \r\n\r\nA transfer to another Facility can't be done."));
        return;
      }
      keepFromRowsLocked(true);
      // The unlock guard is declared after the lock, so a failed lock does not attempt an unlock.
      auto unlock = qScopeGuard([] { ignoring([] { keepFromRowsLocked(false); }); });
      hv::ui::informationBox(QStringLiteral(
          "Be aware that when the process of transferring an inmate to another facility is complete, this inmate's "
          "record will be closed and the main Booking window will appear.\r\n\r\n* This record will not be listed on "
          "the main window until you access the correct facility because it no longer belongs to the facility you "
          "are viewing."));
      // The placement at the other facility takes the other inmates'
      // keep-from entries along.
      bool transferred = false;
      // AtChosenFacility has already put the facility back by the time close() runs. The window
      // stays open if the chooser was cancelled or the assignment failed.
      AtChosenFacility(this, [&] { transferred = AssignCellToInmate(); });
      if (transferred) close();
    });
  });
  transferRule(actTransferToFacility);

  mnuCell = new QMenu(QStringLiteral("Cell"), this);
  mnuCell->setObjectName(QStringLiteral("mnuCell"));
  for (Action *a : {actAssignCell, actUnAssignCell, actReserveCell, actUnreserveCell, actReserveCellAtFacility,
                    actCellHistory})
    mnuCell->addAction(a);
  mnuOptions->addMenu(mnuCell);
  {
    auto *box = new QGroupBox(QStringLiteral("Reserved Cell"), f.tsHousing);
    auto *v = new QVBoxLayout(box);
    mmReservedLocation = new QPlainTextEdit(box);
    mmReservedLocation->setObjectName(QStringLiteral("mmReservedLocation"));
    mmReservedLocation->setReadOnly(true);
    mmReservedLocation->setMaximumHeight(48);
    v->addWidget(mmReservedLocation);
    // The Reserved Cell box is added in a new last row spanning four columns, but only when the
    // housing page uses a grid layout.
    if (auto *g = qobject_cast<QGridLayout *>(f.tsHousing->layout())) g->addWidget(box, g->rowCount(), 0, 1, 4);
  }
  connect(f.pgctrlInmateRecView, &QTabWidget::currentChanged, this, [this](int index) {
    // The reserved cell is read again each time the tab at index tiClassification is selected. A
    // failure is swallowed.
    if (index == tiClassification) ignoring([this] { ShowReservedCell(); });
  });

  // ---- Property records.
  TRecordTabGrid &property = f.fraKRGenericGrid5;
  actViewProperty = property.view;
  actAddProperty = property.add;
  actDeleteProperty = property.del;
  // These are the generic grid frame's own actions, taken over and given property-specific
  // handlers.
  for (Action *a : {actViewProperty, actAddProperty, actDeleteProperty}) takeOver(a);
  actViewProperty->setOnExecute([] {
    ignoring([] {
      // Every step runs under ignoring, so a failure while viewing shows nothing to the officer.
      TdtmKarrow &dm = *dtmKarrow;
      if (!DetailFrameAvailable(dfkProperty)) return;
      // A group deleted elsewhere opens no window (nor another group in
      // its place once the list is read again).
      if (!DetailRecordStillStored(dfkProperty)) return;
      RefreshAndRelocate(&dm.qryProperty);
      // The group viewed, as it was opened: the list may stand on another
      // row once the window is left (the group deleted meanwhile).
      const QString number = text(dm.qryProperty, "PROPERTYNO");
      ViewDetails(dfkProperty, false);
      // The view is audited after the window closes, using the number captured before it opened.
      context().auditBooking(number, QStringLiteral("View Property Record"), QStringLiteral("KRIPROP"), etView);
    });
  });
  actViewProperty->setOnUpdate([this] {
    ignoring([this] {
      actViewProperty->setEnabled(fa(dtmKarrow->xsViewProperty) && hasRow(dtmKarrow->qryProperty) &&
                                  DetailFrameRegistered(dfkProperty));
    });
  });
  actAddProperty->setOnExecute([this] {
    ignoring([this] {
      TdtmKarrow &dm = *dtmKarrow;
      // If the property record could not be added, nothing is shown and nothing is audited.
      if (!DetailFrameAvailable(dfkProperty) || !dm.AddPropertyRec()) return;
      // The audit row names the new record, stored with it.
      ShowAddedRecord(dm.qryProperty, dfkProperty, QStringLiteral("KRIPROP"), TRecordNumberKind::Property,
                      QStringLiteral("PROPERTYNO"), QStringLiteral("Add Property Record"));
    });
  });
  actAddProperty->setOnUpdate([this, editable] {
    ignoring([&] {
      actAddProperty->setEnabled(fa(dtmKarrow->xsAddProperty) && fa(dtmKarrow->xsKRAccessLevel) && editable() &&
                                 DetailFrameRegistered(dfkProperty));
    });
  });
  actDeleteProperty->setOnExecute([] {
    ignoring([] {
      TdtmKarrow &dm = *dtmKarrow;
      // The number is captured before the delete, because the row is gone afterwards.
      const QString number = text(dm.qryProperty, "PROPERTYNO");
      // The audit row commits with the delete.
      dm.DeletePropertyRec([&] {
        context().auditBooking(number, QStringLiteral("Delete Property Record"), QStringLiteral("KRIPROP"), etDelete);
      });
    });
  });
  actDeleteProperty->setOnUpdate([this, editable] {
    ignoring([&] {
      actDeleteProperty->setEnabled(fa(dtmKarrow->xsDeleteProperty) && fa(dtmKarrow->xsKRAccessLevel) && editable() &&
                                    hasRow(dtmKarrow->qryProperty));
    });
  });
  // Release needs both the release right and the add-property right, an editable record and a
  // property row. Release to a relative also needs the release dialog to be available.
  auto releaseRule = [editable](Action *a, bool relative) {
    a->setOnUpdate([a, editable, relative] {
      ignoring([&] {
        TdtmKarrow &dm = *dtmKarrow;
        a->setEnabled(fa(dm.xsReleaseProperty) && fa(dm.xsAddProperty) && editable() && hasRow(dm.qryProperty) &&
                      (!relative || PropertyReleaseDialogAvailable()));
      });
    });
  };
  // ReleaseProperty is not wrapped, so its errors propagate to whatever runs the action.
  actReleasePropertyToReleative = action(QStringLiteral("Release To Relative"), [] {
    const TBookingActionContext c = context();
    ReleaseProperty(c, ReleaseToRelativeProvider(c));
  });
  releaseRule(actReleasePropertyToReleative, true);
  actReleaseToInmate = action(QStringLiteral("Release To Inmate"), [] {
    const TBookingActionContext c = context();
    ReleaseProperty(c, ReleaseToInmateProvider(c));
  });
  releaseRule(actReleaseToInmate, false);

  // ---- Issued property.
  TRecordTabGrid &issued = f.fraKRGenericGrid10;
  actViewIssuedProperty = issued.view;
  actAddIssuedProperty = issued.add;
  actDeleteIssuedProperty = issued.del;
  for (Action *a : {actViewIssuedProperty, actAddIssuedProperty, actDeleteIssuedProperty}) takeOver(a);
  actViewIssuedProperty->setOnExecute([] { ignoring([] { ViewIssuedPropertyExecute(context()); }); });
  actViewIssuedProperty->setOnUpdate([this] {
    ignoring([this] {
      actViewIssuedProperty->setEnabled(fa(dtmKarrow->xsViewProperty) && hasRow(dtmKarrow->qryKRIssuedProp));
    });
  });
  actAddIssuedProperty->setOnExecute([] { ignoring([] { AddIssuedPropertyExecute(context()); }); });
  actAddIssuedProperty->setOnUpdate([this, editable] {
    ignoring([&] {
      actAddIssuedProperty->setEnabled(fa(dtmKarrow->xsAddProperty) && fa(dtmKarrow->xsKRAccessLevel) && editable());
    });
  });
  actDeleteIssuedProperty->setOnExecute([] { ignoring([] { DeleteIssuedPropertyExecute(context()); }); });
  actDeleteIssuedProperty->setOnUpdate([this, editable] {
    ignoring([&] {
      actDeleteIssuedProperty->setEnabled(fa(dtmKarrow->xsDeleteProperty) && fa(dtmKarrow->xsKRAccessLevel) &&
                                          editable() && hasRow(dtmKarrow->qryKRIssuedProp));
    });
  });
  // ChangeReturnedStatusExecute is not wrapped either, unlike its neighbours.
  actChangeReturnedStatus = action(
      QStringLiteral("Change Returned Status"), [] { ChangeReturnedStatusExecute(context()); },
      [this, editable] {
        ignoring([&] {
          actChangeReturnedStatus->setEnabled(fa(dtmKarrow->xsAddProperty) && editable() &&
                                              hasRow(dtmKarrow->qryKRIssuedProp));
        });
      });
  for (auto [grid, extra] : {std::pair{&property, QList<Action *>{actReleasePropertyToReleative, actReleaseToInmate}},
                             std::pair{&issued, QList<Action *>{actChangeReturnedStatus}}}) {
    // The extra buttons go after the grid's own buttons. If the panel layout is not a box layout,
    // they are created as children but never placed.
    auto *row = qobject_cast<QBoxLayout *>(grid->buttons->layout());
    for (Action *a : extra) {
      auto *b = new hv::ui::ActionButton(grid->buttons);
      b->setAction(a);
      if (row) row->addWidget(b);
    }
  }
}
