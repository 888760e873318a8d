#pragma once
// What the record view's inmate-detail reports and windows share: the
// booking in use (current or released), the booking columns their header
// queries read, audit rows that commit with the change they record, the
// agency's name and logo for report titles, and the guard of a report's
// text handlers.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "foundation/db/translog.h"
#include "platform/db/connection.h"

namespace hv::db {
class DataSet;
}

namespace hv::inmatedetails {

// The booking source in use is the history source (a released booking).
bool ReleasedBookingInUse();
// "KRHISTO" for a released booking in use, else "KARROW".
QString BookingTableInUse();
// The booking row of the record view (xsJailTableInUse); raises when no
// booking is open.
hv::db::DataSet &BookingRow();
// The dataset behind the booking source in use, and its BOOKNO.
hv::db::DataSet &BookingInUse();
QString BookingNumberInUse();

// The booking columns of the inmate-detail header queries, in order.
const QStringList &BookingColumns();
// The columns bracketed and joined ("[BOOKNO], [ECSOID], ..."), each
// prefixed with `alias` + "." when one is given.
QString BracketedBookingColumns(const QStringList &columns, const QString &alias = {});

// One audit row of a booking action (as the booking data module writes
// them) inside the transaction `tx` has open: it commits or rolls back
// with the change; a failure raises.
void WriteKarrowTransLogIn(hv::db::Connection &tx, const QString &key1, const QString &key2, const QString &key3,
                           const QString &note2, const QString &table, TnvTransEventType event);

// Runs `work` in one transaction of `tx`; any error rolls all of it back
// and passes on.
void InOneTransaction(hv::db::Connection &tx, const std::function<void()> &work);

// The street address of a booking or person as one line: house number,
// quadrant and street, each left out when empty.
QString StreetAddress(const QVariant &houseNo, const QVariant &quad, const QVariant &street);

// The agency's name (trimmed) and logo for report titles.
QString AgencyName();
QImage AgencyLogo();

// The custom report text of a key as plain text (rich text read as the
// text it shows); empty when none.
QString CustomReportPlainText(const QString &key);

// A handler (a report's text handler, a window's event handler) that
// shows its own error: the default cursor, a warning with the error's text
// + " / procedure: " + `procedure` (a refusal: its own words alone,
// hv::ui::handlerErrorBox), and the report (or window) goes on.
void GuardedHandler(const QString &procedure, const std::function<void()> &handler);

}  // namespace hv::inmatedetails
