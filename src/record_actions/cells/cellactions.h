#pragma once
// The inmate's cell from the record view: taking him out of his cell
// (unassign), the reservation text, the cell history and the facility
// checks of the transfer and of a reservation at another facility.
#include <QString>

#include "record_actions/bookingcontext.h"

// Takes the inmate out of his cell: the cell movement row, the cell's
// count, the bed and the booking row's cell columns, with the other
// inmates' keep-from rows about him, in one transaction on the jail
// connection; the commissary vendor is told afterwards. The inmate's
// keep-from rows are locked meanwhile. False (after the information
// message) when no cell is assigned. Errors pass on after the rollback,
// with everything as it was.
bool UnassignCellExecute(const TBookingActionContext &c);

// The reserved cell and bed of the booking row in use ("" when none).
QString ReservedCellText(const TBookingActionContext &c);

// The number of configured facilities.
int FacilityCount();

// Cancels the booking's cell reservation with its audit row, in one
// transaction. False when nothing was reserved.
bool UnreserveCellExecute(const TBookingActionContext &c, const QString &reservedText);
