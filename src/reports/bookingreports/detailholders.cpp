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

TdtmKRInmateDetailsMedScreening *dtmKRInmateDetailsMedScreening = nullptr;

namespace {
QString BookingTable(bool released) { return released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW"); }
}  // namespace

// ---- Medical screening ----------------------------------------------------------------------

TdtmKRInmateDetailsMedScreening::TdtmKRInmateDetailsMedScreening(QObject *owner)
    : QObject(owner), ppKarrow(QStringLiteral("ppKarrow")), ppMedical(QStringLiteral("ppMedical")),
      rptMedical(QStringLiteral("rptMedical")) {
  qryInmate.setConnection(&dtmKarrow->dbJAIL);
  qryMedical.setConnection(&dtmKarrow->dbJAIL);
  ppKarrow.setDataSet(&qryInmate);
  ppKarrow.setRange(hv::report::Range::CurrentRecord);
  ppMedical.setDataSet(&qryMedical);
  // The screenings are the report's rows, each under the inmate's header.
  BuildGenericListing(rptMedical, QStringLiteral("Medical Screening"), &ppKarrow, DefaultHeaderFields(),
                      {ListingBlock{QStringLiteral("Medical Screening"), &ppMedical, {}}});
  ppMedical.setMaster(&ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
}

TdtmKRInmateDetailsMedScreening::~TdtmKRInmateDetailsMedScreening() {
  if (dtmKRInmateDetailsMedScreening == this) dtmKRInmateDetailsMedScreening = nullptr;
}

void TdtmKRInmateDetailsMedScreening::MedScreenPrint(bool bReleasedInmate, bool bAllMedicalScreeningRecords,
                                                     const QString &sMedicalScreeningNo, const QString &sBookNo,
                                                     const QString &sFacilityID) {
  try {
    OpenBookingHeader(qryInmate, BookingTable(bReleasedInmate), sFacilityID, sBookNo);
    hv::db::ParamValues params = {{QStringLiteral("BOOKNO"), sBookNo}};
    QString sql = QStringLiteral("SELECT m.* FROM KRMEDI m (READUNCOMMITTED) WHERE m.BOOKNO = :BOOKNO");
    if (!bAllMedicalScreeningRecords) {
      sql += QStringLiteral(" AND m.MEDICALNO = :MEDICALNO");
      params.push_back({QStringLiteral("MEDICALNO"), sMedicalScreeningNo});
    }
    OpenScratchQuery(qryMedical, sql + QStringLiteral(" ORDER BY m.MEDICALNO"), params);
    if (qryMedical.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("This inmate does not have any medical information available."));
      return;
    }
    PrintWithSignatureStep(QStringLiteral("1"), sBookNo, &rptMedical, [this] { rptMedical.print(); });
  } catch (const std::exception &e) {
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TdtmKRInmateDetailsMedScreening.MedScreenPrint"))
            .toStdString());
  }
}
