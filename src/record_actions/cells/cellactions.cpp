/*
 * Takes an inmate out of his cell, reads the booking's reserved cell text, counts facilities, and
 * cancels a reservation. The unassign locks the inmate's KRKPFROM rows, checks the booking row
 * still shows the cell, then writes the movement, the cell count, the bed, the cleared booking
 * columns and the keep-from cell update inside InBookingTransaction. The commissary vendor is told
 * only after that commits. The unreserve runs the reservation cancel and its audit row in one
 * transaction.
 */
#include "record_actions/cells/cellactions.h"

#include <QScopeGuard>

#include "booking_data/dmCell.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::db::DataSetState;

bool UnassignCellExecute(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  const QString where = QStringLiteral("ECSOID = :ECSOID");
  const hv::db::ParamValues person{{QStringLiteral("ECSOID"), k.xsKRMNINO}};
  LockRowsWhere(k.qryPropItems.connection(), QStringLiteral("KRKPFROM"), where, person);
  // The guard lets go of the KRKPFROM locks on every exit, including the early returns and an
  // exception from the transaction.
  auto unlock = qScopeGuard(
      [&] { UnlockRowsWhere(k.qryPropItems.connection(), QStringLiteral("KRKPFROM"), where, person); });
  DataSet &booking = k.tblKarrow;
  const hv::db::Field &cell = booking.fieldByName(QStringLiteral("CELLKEY"));
  // A null CELLKEY and a CELLKEY of 0 both count as no cell assigned.
  if (cell.isNull() || cell.asInteger() == 0) {
    hv::ui::informationBox(QStringLiteral("Unable to unassign.  No cell has been assigned to this inmate."));
    return false;
  }
  // The cell, bed and their text the window shows are what the officer
  // takes the inmate out of: the booking's record lock is taken (every
  // placement takes it too) and the row read again; another workstation
  // that placed him elsewhere meanwhile refuses it, told once, the booking
  // shown as stored, nothing written.
  if (!EditAsShown(booking, {QStringLiteral("CELLKEY"), QStringLiteral("BED"), QStringLiteral("CELLNO")})) return false;
  // These values are read after EditAsShown has read the row again, so the writes use the stored
  // cell rather than the one first shown.
  const int cellKey = cell.asInteger();
  const QString cellNo = booking.fieldByName(QStringLiteral("CELLNO")).asString();
  // BED is trimmed so that a blank bed skips the occupancy update; a bed of "3" updates bed 3
  // through toInt.
  const QString bed = booking.fieldByName(QStringLiteral("BED")).asString().trimmed();
  hv::db::Connection *jail = &k.dbJAIL;
  TdtmCell &cells = Cell();
  InBookingTransaction(k, {&booking}, [&] {
    k.xiGetCellKey = cellKey;
    cells.AddCellMovementToMoveTable(k.xsKRNO, QStringLiteral("Remove From Cell"), cellNo, cellKey, jail);
    cells.SubtracInmateFromCell(cellKey, jail);
    if (!bed.isEmpty()) cells.UpdateBedOccupancy(cellKey, bed.toInt(), QString(), jail);
    // The cell columns are cleared in the booking's edit and posted inside the transaction, so a
    // failure cancels that edit and reads the row again.
    for (const char *name : {"CELLKEY", "CELLLOCATION", "PHASE", "FLOOR", "BED", "TOWER", "POD", "CELLNO"})
      booking.fieldByName(QLatin1String(name)).clear();
    booking.post();
    cells.UpdateKeepFromListInmateCell(booking.fieldByName(QStringLiteral("ECSOID")).asString(), QString(), QString(),
                                       jail);
  });
  // This runs outside the transaction, so it is reached only after the commit succeeded.
  k.SynchInmateInfoForCommissaryVendor(k.xsKRNO, k.xsKRMNINO, false);
  return true;
}

QString ReservedCellText(const TBookingActionContext &c) {
  return Cell().GetReservedCellAndBedShortDescription(c.bookingRow().fieldByName(QStringLiteral("UNIQUEKEY")).asString());
}

// The facility table is opened on first use and left open for later calls.
int FacilityCount() {
  DataSet &faci = dtmJAILCFG->tblCFGFACI;
  if (!faci.active()) faci.open();
  return faci.recordCount();
}

bool UnreserveCellExecute(const TBookingActionContext &c, const QString &reservedText) {
  TdtmKarrow &k = c.karrow;
  bool done = false;
  // No rows are passed because the unreserve posts no dataset edit; a failure only rolls back.
  InBookingTransaction(k, {}, [&] {
    done = Cell().UnreserveCell(c.bookingRow().fieldByName(QStringLiteral("UNIQUEKEY")).asString(), &k.dbJAIL);
    // The audit row is written only when UnreserveCell reports a cancelled reservation; otherwise
    // nothing is audited and false is returned.
    if (done)
      c.auditBooking(reservedText, QStringLiteral("Cancel Reservation (Cell Assignment)"),
                     QStringLiteral("Karrow/KRHisto"), etCancel);
  });
  return done;
}
