#pragma once
// The officer-log entries linked to the inmate in view and the print of
// one watch: viewing the linked entry (its audit row once it was shown)
// and the watch report window for the current watch.
#include "record_actions/bookingcontext.h"

// "View Record" of the related officer log: the entry of the current
// cross-reference row (qryJL_KR_XRef) in the officer-log viewer. True when
// an entry was shown. An entry another workstation deleted is told once
// and the list read again.
bool ViewOfficerLogExecute(const TBookingActionContext &context);

// "&Print Watch": a watch row is current.
bool PrintWatchEnabled(const TBookingActionContext &context);
// The watch report window for the current watch, dorm selection hidden.
void PrintWatchExecute(const TBookingActionContext &context);
