#pragma once
// What the deletion of an event (or of a person of it) takes along, read
// when the deletion is decided and deleted only as it was read: the
// events a WHERE selects with the disciplinary reports and warnings filed
// under each (hv::db::RowsAsRead).
#include <QString>

#include "platform/db/params.h"
#include "platform/db/rowsasread.h"

class TdtmKarrow;

// Reads the reports and warnings filed under the events `where` selects
// (KREVENT's columns), not the events.
void ReadReportsFiledUnder(TdtmKarrow &dm, hv::db::RowsAsRead &along, const QString &where,
                           const hv::db::ParamValues &params);
// Reads the events `where` selects and the reports and warnings filed
// under each.
void ReadEventsWithTheirReports(TdtmKarrow &dm, hv::db::RowsAsRead &along, const QString &where,
                                const hv::db::ParamValues &params);
// Deletes what `along` read, each row as it was read, with the audit row
// of each report and warning, in the caller's transaction.
void DeleteTakenAlong(TdtmKarrow &dm, hv::db::RowsAsRead &along);
