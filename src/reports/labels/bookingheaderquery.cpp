/*
 * Builds and runs the booking reports' statements. The table name is checked against the two
 * booking tables before it is spliced into the header SELECT, and the facility and booking number
 * go in as bound parameters. The cases query is bound by booking number only.
 */
#include "reports/labels/bookingheaderquery.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "reports/inmatedetails/inmatedetails.h"

QString CheckedBookingTable(const QString &bookingTable) {
  // Trimmed and upper-cased first, so " karrow " passes and comes back as "KARROW".
  const QString table = bookingTable.trimmed().toUpper();
  if (table != QLatin1String("KARROW") && table != QLatin1String("KRHISTO"))
    throw hv::db::DbError(QStringLiteral("Unknown booking table \"%1\".").arg(bookingTable));
  return table;
}

QString BookingHeaderSql(const QString &bookingTable) {
  const QString table = CheckedBookingTable(bookingTable);
  return QStringLiteral("SELECT ") + hv::inmatedetails::BracketedBookingColumns(hv::inmatedetails::BookingColumns()) +
         QStringLiteral(" FROM ") + table + QStringLiteral(" (READUNCOMMITTED) WHERE FACICODE = :FACICODE AND BOOKNO = :BOOKNO");
}

void OpenBookingHeader(hv::db::DataSet &query, const QString &bookingTable, const QString &facilityCode,
                       const QString &bookNo) {
  // Closed first so the new statement and parameters are used by the open below.
  query.close();
  query.setSqlText(BookingHeaderSql(bookingTable));
  query.paramByName(QStringLiteral("FACICODE")).value = facilityCode.trimmed();
  query.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  query.open();
}

void OpenBookingCases(hv::db::DataSet &query, const QString &bookNo) {
  query.close();
  query.setSqlText(QStringLiteral("SELECT c.* FROM KRCASE c (READUNCOMMITTED) WHERE c.BOOKNO = :BOOKNO ORDER BY c.CaseInt"));
  query.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  query.open();
}
