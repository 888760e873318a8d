#pragma once
// The booking's header row as the booking reports read it again from the
// database before printing: every booking column of one booking of the
// facility, from the current (KARROW) or released (KRHISTO) table.
#include <QString>
#include <QStringList>

namespace hv::db {
class DataSet;
}
class TdtmKarrow;

// The booking columns the booking reports print, in their order.
const QStringList &BookingReportColumns();

// "SELECT [BOOKNO], ... FROM <table> (READUNCOMMITTED) WHERE FACICODE =
// :FACICODE AND BOOKNO = :BOOKNO"; the table must be KARROW or KRHISTO
// (anything else is refused with an error).
QString BookingHeaderSql(const QString &bookingTable);

// The table the open booking is read from: "KRHISTO" when the booking
// source in use is the released bookings', else "KARROW".
QString BookingTableInUse(const TdtmKarrow &karrow);
// BOOKNO of the dataset behind the booking source in use.
QString BookingNumberInUse(const TdtmKarrow &karrow);

// Closes the query, gives it the header statement with the facility (trimmed)
// and booking number bound, and opens it.
void OpenBookingHeader(hv::db::DataSet &query, const QString &bookingTable, const QString &facilityCode,
                       const QString &bookNo);
