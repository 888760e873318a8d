/*
 * Builds the shared pieces of the property screens: a nullable integer that reports its changes,
 * the two container queries of a location, and the one-line texts for items and cash.
 * TdmPropertyCommon sets its queries' SQL and fields once, in the constructor. A caller then gives
 * it a connection with SetConnection and fills both lists with OpenFor, in that order. The static
 * line builders read the current row of an items dataset through the helpers in the anonymous
 * namespace, so each works on whatever row the caller has positioned. The global pointer names the
 * instance a dialog is using.
 */
#include "record_details/property/PropertyItemCommon.h"

#include "booking_data/reportmasterinterface.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"

using hv::db::DataSet;

// Set by the code that creates an instance for a dialog; the destructor resets it only while it
// still names that instance.
TdmPropertyCommon *dmPropertyCommon = nullptr;

// ---- TIntegerId ----------------------------------------------------------------

int TIntegerId::Value() const {
  // Reading an empty value is an error rather than a silent 0, even though FValue is kept at 0
  // while cleared.
  if (!FHasValue) throw hv::db::DbError(QStringLiteral("Nullable value not set."));
  return FValue;
}

void TIntegerId::SetValue(int aValue) {
  // Computed before the assignment, so the first SetValue always reports and setting the same
  // number again is silent.
  const bool changed = !FHasValue || FValue != aValue;
  FValue = aValue;
  FHasValue = true;
  // The callback runs after the new state is stored, so a handler that calls HasValue or Value
  // sees the new number.
  if (changed && OnValueChanged) OnValueChanged();
}

void TIntegerId::ClearValue() {
  // Clearing a value that is already empty reports nothing.
  if (!FHasValue) return;
  FHasValue = false;
  FValue = 0;
  if (OnValueChanged) OnValueChanged();
}

// ---- TdmPropertyCommon ------------------------------------------------------------

namespace {

// Container names sort as numbers when every container of the location is
// named by a number (right-aligned in 30 characters, blanks made zeros),
// else as text. Items and containers are matched on location and
// container, since container numbers repeat from one location to the next.
const char *const kSortField =
    "  CASE WHEN (SELECT COUNT(*) FROM CFGPROPC n (READUNCOMMITTED) WHERE n.LOCKEY = :locationId"
    " AND ISNUMERIC(n.CONTAINER) = 0) = 0\n"
    "  THEN SUBSTRING(CONCAT('000000000000000000000000000000', LTRIM(RTRIM(c.CONTAINER))),"
    " LEN(LTRIM(RTRIM(c.CONTAINER))) + 1, 30)\n"
    "  ELSE c.CONTAINER END AS SORTFIELD";

// Thin readers for a named column of the dataset's current row.
QString text(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }
bool flag(DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asBoolean(); }

// Declares CONTAINERID as a large integer and CONTAINER as a 30-character string labelled
// "Container".
void defineContainerFields(TNvMSQuery &q) {
  q.addFieldDef({QStringLiteral("CONTAINERID"), hv::db::FieldType::LargeInt, 0, true, {}, QString(), false});
  q.addFieldDef({QStringLiteral("CONTAINER"), hv::db::FieldType::String, 30, true, {}, QStringLiteral("Container"), false});
}

// Empty when the column is null; otherwise the time is formatted with the "c" pattern of the
// format settings.
QString releasedOn(DataSet &ds) {
  const hv::db::Field &f = ds.fieldByName(QStringLiteral("ReleasedDateTime"));
  return f.isNull() ? QString() : hv::sys::formatDateTime(QStringLiteral("c"), f.asDateTime());
}

// The row's Location column supplies the container text of the line.
QString itemLine(DataSet &ds) {
  return TdmPropertyCommon::GetItemLine(ds.fieldByName(QStringLiteral("Qty")).asInteger(), text(ds, "Description"),
                                        text(ds, "Type"), text(ds, "Location"), flag(ds, "KeptByInmate"));
}

QString cashLine(DataSet &ds) {
  return TdmPropertyCommon::GetCashLine(ds.fieldByName(QStringLiteral("CashAmount")).asFloat(), text(ds, "Location"),
                                        text(ds, "Description"), flag(ds, "KeptByInmate"), flag(ds, "InInmateAccount"));
}

}  // namespace

TdmPropertyCommon::TdmPropertyCommon(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("dmPropertyCommon"));
  qryInmateContainers.setObjectName(QStringLiteral("qryInmateContainers"));
  // Items are joined to containers on both CONTAINERID and LOCKEY. DISTINCT keeps one row per
  // container, however many of the booking's items it holds. An item counts while RELEASE is 0 or
  // null.
  qryInmateContainers.setSql(SqlLines(
      {"SELECT DISTINCT c.CONTAINERID, c.CONTAINER, c.UNIQUEKEY,", kSortField,
       "FROM KRPITEMS i (READUNCOMMITTED) INNER JOIN CFGPROPC c (READUNCOMMITTED)",
       "  ON c.CONTAINERID = i.CONTAINERID AND c.LOCKEY = i.LOCKEY",
       "WHERE i.BOOKNO = :BookingNumber AND i.LOCKEY = :locationId AND (i.RELEASE = 0 OR i.RELEASE IS NULL)",
       "ORDER BY SORTFIELD"}));
  qryInmateContainers.setReadOnly(true);
  qryAvailableContainers.setObjectName(QStringLiteral("qryAvailableContainers"));
  // A container is available when no unreleased item at the same location points at it. The IS NOT
  // NULL test matters because NOT IN against a list holding a null matches no row.
  qryAvailableContainers.setSql(SqlLines(
      {"SELECT c.CONTAINERID, c.CONTAINER, c.UNIQUEKEY,", kSortField, "FROM CFGPROPC c (READUNCOMMITTED)",
       "WHERE c.LOCKEY = :locationId AND c.CONTAINERID NOT IN (SELECT i.CONTAINERID FROM KRPITEMS i (READUNCOMMITTED)",
       "  WHERE i.LOCKEY = c.LOCKEY AND (i.RELEASE = 0 OR i.RELEASE IS NULL) AND i.CONTAINERID IS NOT NULL)",
       "ORDER BY SORTFIELD"}));
  qryAvailableContainers.setReadOnly(true);
  for (TNvMSQuery *q : {&qryInmateContainers, &qryAvailableContainers}) defineContainerFields(*q);
}

TdmPropertyCommon::~TdmPropertyCommon() {
  // Clears the global only while it still points here, so destroying an older instance does not
  // drop a newer one.
  if (dmPropertyCommon == this) dmPropertyCommon = nullptr;
}

void TdmPropertyCommon::SetConnection(IReportMaster *appInfoProvider) {
  // A null provider leaves both queries with no connection.
  hv::db::Connection *c = appInfoProvider ? appInfoProvider->GetDatabaseConnection() : nullptr;
  qryInmateContainers.setConnection(c);
  qryAvailableContainers.setConnection(c);
}

void TdmPropertyCommon::OpenFor(int locationId, const QString &bookingNumber) {
  // Each query is closed before its parameters change, so that open runs it again with the new
  // values.
  qryInmateContainers.close();
  qryInmateContainers.paramByName(QStringLiteral("locationId")).value = locationId;
  qryInmateContainers.paramByName(QStringLiteral("BookingNumber")).value = bookingNumber;
  qryInmateContainers.open();
  qryAvailableContainers.close();
  qryAvailableContainers.paramByName(QStringLiteral("locationId")).value = locationId;
  qryAvailableContainers.open();
  // Columns are hidden after open, when the fields exist; a column the query lacks is skipped,
  // because findField then returns null.
  for (TNvMSQuery *q : {&qryInmateContainers, &qryAvailableContainers})
    for (const char *hidden : {"CONTAINERID", "UNIQUEKEY", "SORTFIELD"})
      if (hv::db::Field *f = q->findField(QLatin1String(hidden))) f->setVisible(false);
}

QString TdmPropertyCommon::GetItemLine(int quantity, const QString &desc, const QString &itemType,
                                       const QString &container, bool keptByInmate) {
  // QString::arg fills the lowest remaining marker, so quantity 1, "WATCH", "JEWELRY" gives "1
  // WATCH JEWELRY Kept By Inmate."; the container is not used in this form.
  if (keptByInmate) return QStringLiteral("%1 %2 %3 Kept By Inmate.").arg(quantity).arg(desc, itemType);
  // Quantity 2, "RING", "JEWELRY", "12" gives "2 RING JEWELRY in Container 12.".
  return QStringLiteral("%1 %2 %3 in Container %4.").arg(quantity).arg(desc, itemType, container);
}

QString TdmPropertyCommon::GetCashLine(double amount, const QString &container, const QString &desc,
                                       bool keptByInmate, bool inInmateAccount) {
  const QString money = hv::sys::formatCurrency(amount);
  // Kept by inmate wins over in inmate account when both flags are set; only the last form names
  // the container.
  if (keptByInmate) return QStringLiteral("%1 Cash Kept By Inmate. %2").arg(money, desc);
  if (inInmateAccount) return QStringLiteral("%1 Cash In Inmate Account. %2").arg(money, desc);
  return QStringLiteral("%1 Cash in Container %2. %3").arg(money, container, desc);
}

// The CASH flag chooses between the cash line and the item line.
QString TdmPropertyCommon::GetItemDescription(DataSet &ds) { return flag(ds, "CASH") ? cashLine(ds) : itemLine(ds); }

TItemForRelease TdmPropertyCommon::GetItemForRelease(DataSet &ds) {
  TItemForRelease item;
  // Cash always carries a refusal; a non-cash item is refused only when it is flagged released.
  // The bookmark is left empty for the caller.
  if (flag(ds, "CASH")) {
    item.ItemDescription = cashLine(ds);
    item.ErrorMessage = QStringLiteral("Money can't be returned or released from here.");
  } else {
    item.ItemDescription = itemLine(ds);
    if (flag(ds, "Release")) item.ErrorMessage = QStringLiteral("Item released on %1.").arg(releasedOn(ds));
  }
  return item;
}

TItemForRelease TdmPropertyCommon::GetItemForContainerSwap(DataSet &ds) {
  TItemForRelease item;
  // Cash in the inmate account stops here. Other cash still goes through GetItemDescription and
  // gets a cash line.
  if (flag(ds, "InInmateAccount")) {
    item.ItemDescription = cashLine(ds);
    item.ErrorMessage = QStringLiteral("Cash in inmate account.");
    return item;
  }
  item.ItemDescription = GetItemDescription(ds);
  // Released is tested before kept by inmate, so an item that is both reports its release.
  if (flag(ds, "Release"))
    item.ErrorMessage = QStringLiteral("Item released on %1.").arg(releasedOn(ds));
  else if (flag(ds, "KeptByInmate"))
    item.ErrorMessage = QStringLiteral("Item kept by inmate.");
  return item;
}
