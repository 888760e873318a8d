#pragma once
// The booking's header row as the booking reports read it again from the
// database before printing: every booking column of one booking of the
// facility, from the current (KARROW) or released (KRHISTO) table.
#include <QString>

namespace hv::db {
class DataSet;
}

// The booking table name as the statements use it: "KARROW" or "KRHISTO"
// (in any case and with blanks around); anything else is refused with an
// error, since the name becomes part of a statement.
QString CheckedBookingTable(const QString &bookingTable);

// "SELECT [BOOKNO], ... FROM <table> (READUNCOMMITTED) WHERE FACICODE =
// :FACICODE AND BOOKNO = :BOOKNO"; the table must be KARROW or KRHISTO
// (anything else is refused with an error).
QString BookingHeaderSql(const QString &bookingTable);

// Closes the query, gives it the header statement with the facility (trimmed)
// and booking number bound, and opens it.
void OpenBookingHeader(hv::db::DataSet &query, const QString &bookingTable, const QString &facilityCode,
                       const QString &bookNo);

// The booking's cases as its Cases tab lists them when it opens (by their
// order within the booking), with every case column, read for a print:
// a print reads its rows itself, whatever a tab of the window has read.
void OpenBookingCases(hv::db::DataSet &query, const QString &bookNo);
