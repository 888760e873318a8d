/*
 * Holds the inmate property report. The constructor lays it out once as a generic listing: the
 * booking header, each property group, and each group's items. Generate reads the booking header,
 * the property rows and the item rows into the three scratch queries of the shared dtmKarrow
 * module. It then links the pipelines master to detail, writes an audit row and hands the report
 * to the signature print step. A scope guard closes the three queries on every exit.
 */
#include "reports/bookingreports/detailholders.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/bookingreports/genericlisting.h"
#include "reports/fmSignatureReporting.h"
#include "reports/labels/bookingheaderquery.h"

using hv::bookingreports::BuildGenericListing;
using hv::bookingreports::DefaultHeaderFields;
using hv::bookingreports::ListingBlock;

// Global handle to a holder. The destructor clears it only when it still points at the instance
// being destroyed, so the handle does not outlive that holder.
TdtmKRInmateDetailsPropertyReport *dtmKRInmateDetailsPropertyReport = nullptr;

namespace {
// true reads the history table KRHISTO; false reads the current table KARROW.
QString BookingTable(bool released) { return released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW"); }
}  // namespace

// ---- Property -------------------------------------------------------------------------------

TdtmKRInmateDetailsPropertyReport::TdtmKRInmateDetailsPropertyReport(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppProperty(QStringLiteral("ppProperty")),
      ppItems(QStringLiteral("ppItems")), rptProperty(QStringLiteral("rptProperty")) {
  // The Items block has no children of its own. It nests under Property, which nests under the
  // booking header pipeline.
  const ListingBlock items{QStringLiteral("Items"), &ppItems, {}};
  BuildGenericListing(rptProperty, QStringLiteral("Inmate Property"), &ppKarrow, DefaultHeaderFields(),
                      {ListingBlock{QStringLiteral("Property"), &ppProperty, {items}}});
}

TdtmKRInmateDetailsPropertyReport::~TdtmKRInmateDetailsPropertyReport() {
  if (dtmKRInmateDetailsPropertyReport == this) dtmKRInmateDetailsPropertyReport = nullptr;
}

void TdtmKRInmateDetailsPropertyReport::GenerateKRInmateDetailsPropertyReport(bool bReleasedInmate,
                                                                              bool bAllPropertyRecords,
                                                                              const QString &sPropertyNo,
                                                                              const QString &sBookNo,
                                                                              const QString &sFacilityID) {
  // dtmKarrow is dereferenced without a check, so it must be set before any report is generated.
  TdtmKarrow &k = *dtmKarrow;
  // Closing all three shared queries here covers the early returns and any exception, as well as
  // the normal end after printing.
  auto close = qScopeGuard([&k] {
    k.qryGeneric.close();
    k.qryGeneric2.close();
    k.qryGeneric3.close();
  });
  const QString table = BookingTable(bReleasedInmate);
  OpenBookingHeader(k.qryGeneric, table, sFacilityID, sBookNo);
  // With no booking row the method returns without a message, so nothing is logged or printed.
  if (k.qryGeneric.isEmpty()) return;
  hv::db::ParamValues params = {{QStringLiteral("BOOKNO"), sBookNo}};
  // PROPERTYNO is bound only in single-group mode, because only that statement has the :PROPERTYNO
  // placeholder.
  if (!bAllPropertyRecords) params.push_back({QStringLiteral("PROPERTYNO"), sPropertyNo});
  // In all-records mode, property rows come back only if the booking exists in the chosen table.
  // The single-group statement filters KRIPROP directly and does not consult that table.
  OpenScratchQuery(k.qryGeneric2,
                   QStringLiteral("SELECT p.* FROM KRIPROP p") +
                       (bAllPropertyRecords ? QStringLiteral(" WHERE p.BOOKNO IN (SELECT j.BOOKNO FROM ") + table +
                                                  QStringLiteral(" j WHERE j.BOOKNO = :BOOKNO) ORDER BY p.PROPERTYNO")
                                            : QStringLiteral(" WHERE p.BOOKNO = :BOOKNO AND p.PROPERTYNO = :PROPERTYNO "
                                                             "ORDER BY p.PROPERTYNO")),
                   params);
  // Only an empty property read shows the message. Items are not checked, so a group with no items
  // still prints.
  if (k.qryGeneric2.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("No property was found for this inmate."));
    return;
  }
  OpenScratchQuery(k.qryGeneric3,
                   QStringLiteral("SELECT pi.* FROM KRPITEMS pi") +
                       (bAllPropertyRecords
                            ? QStringLiteral(" WHERE pi.BOOKNO IN (SELECT p.BOOKNO FROM KRIPROP p WHERE  p.BOOKNO = "
                                             ":BOOKNO) ORDER BY pi.PROPERTYNO, pi.PROPITEMNO")
                            : QStringLiteral(" WHERE pi.BOOKNO = :BOOKNO AND pi.PROPERTYNO = :PROPERTYNO ORDER BY "
                                             "pi.PROPERTYNO, pi.PROPITEMNO")),
                   params);
  ppKarrow.setDataSet(&k.qryGeneric);
  ppKarrow.setRange(hv::report::Range::CurrentRecord);
  ppProperty.setDataSet(&k.qryGeneric2);
  ppItems.setDataSet(&k.qryGeneric3);
  // Property rows follow the booking row by BOOKNO. Items follow the current property row by both
  // PROPERTYNO and BOOKNO.
  ppProperty.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
  ppItems.setMaster(&ppProperty, {hv::report::FieldLink{QStringLiteral("PROPERTYNO"), QStringLiteral("PROPERTYNO")},
                                  hv::report::FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")}});
  // The audit row is written before the print step. It takes its ECSOID from the booking header
  // row that was just read.
  k.WriteKarrowTransLog(sBookNo, k.qryGeneric.fieldByName(QStringLiteral("ECSOID")).asString(), QString(),
                        QStringLiteral("Inmate Reports, Property"), QStringLiteral("KRIPROP"), etPrint);
  // Passes report key "6", the booking number, the report and a callback that prints it to the
  // signature print step.
  PrintWithSignatureStep(QStringLiteral("6"), sBookNo, &rptProperty, [this] { rptProperty.print(); });
}
