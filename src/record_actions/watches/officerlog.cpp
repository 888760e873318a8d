#include "record_actions/watches/officerlog.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "platform/db/readagain.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/logs/fmOfficerLogView.h"
#include "reports/logs/fmWatchLogRpt.h"

using namespace hv::ui;

namespace {
// An entry another workstation deleted after the tab listed it.
constexpr char kOfficerLogGone[] = "This officer log entry no longer exists: another user has deleted it.";
}  // namespace

bool ViewOfficerLogExecute(const TBookingActionContext &c) {
  TdtmKarrow &k = c.karrow;
  bool shown = false;
  try {
    if (!k.qryJL_KR_XRef.active() || k.qryJL_KR_XRef.isEmpty()) {
      informationBox(QStringLiteral("There are no records available to view."));
      return false;
    }
    const QString logNo = k.qryJL_KR_XRef.fieldByName(QStringLiteral("JAILOGNO")).asString();
    k.qryOfficerLog.close();
    SetParamsAndOpenMany({&k.qryOfficerLog}, QStringLiteral("JailLogNo"), logNo);
    if (k.qryOfficerLog.isEmpty()) {
      // Deleted by another workstation since the tab read it: told once,
      // and the tab's list read again to show what is stored; nothing was
      // viewed.
      k.qryOfficerLog.close();
      warningBox(QLatin1String(kOfficerLogGone));
      hv::db::ReadListAgain(k.qryJL_KR_XRef);
      return false;
    }
    ShowOfficerLogView();
    shown = true;
    k.qryOfficerLog.close();
    // The view is logged once the entry was shown.
    c.auditBooking(logNo, QStringLiteral("View Related Officer Log Record"), QStringLiteral("JL_KR_XREF"), etView);
  } catch (const std::exception &e) {
    k.qryOfficerLog.close();
    warningBox(exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.actViewOfficerLogExecute"));
  }
  return shown;
}

bool PrintWatchEnabled(const TBookingActionContext &c) {
  return c.karrow.qryKRWatchLog.active() && !c.karrow.qryKRWatchLog.isEmpty();
}

void PrintWatchExecute(const TBookingActionContext &c) {
  if (!PrintWatchEnabled(c)) return;
  TdtmKarrow &k = c.karrow;
  ShowWatchLogReport(k.xsFacilityID, QString(), k.qryKRWatchLog.fieldByName(QStringLiteral("UniqueKey")).asString(),
                     k.xsKRUserName, false);
}
