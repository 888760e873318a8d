#pragma once
// The statements that fill the booking reports' container layouts for one
// facility (parameter FACICODE; the one-booking layouts also BOOKNO): the
// rows a layout lists, in the order of its groups, and the detail rows its
// sub-reports read. Written for SQL Server and the embedded suite alike.
#include <QString>

namespace hv::bookingreports {

struct KarrowLayoutSql {
  QString rows = {};      // the layout's own rows (the scratch query)
  QString cases = {};     // the cases of the listed bookings
  QString charges = {};   // their charges
  QString other = {};     // keep-from rows, the adjustments' case list, ...
  QString more = {};      // the adjustments
};

// The statements of a layout by its name; empty rows for a layout whose
// rows the caller supplies (the population-data form, the transactions).
KarrowLayoutSql KarrowLayoutStatements(const QString &layout);

}  // namespace hv::bookingreports
