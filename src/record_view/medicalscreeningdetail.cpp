#include "record_view/medicalscreeningdetail.h"

#include "assessments/MedicalScreeningSharedFrame.h"
#include "booking_data/dmKarrow.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "record_view/fmDetails.h"

namespace {

// The suite configuration file (the spell checker's folder); empty when it
// cannot be found.
QString iniPath() {
  try {
    return GetNolvaneIniFileName();
  } catch (...) {
    return {};
  }
}

int viewMedicalScreening(TfrmDetails &window, bool) {
  TdtmKarrow &dm = *dtmKarrow;
  hv::db::DataSet &medical = dm.qryMedical;
  dm.xsKRMEDNO = medical.fieldByName(QStringLiteral("MEDICALNO")).asString();
  window.setWindowTitle(QStringLiteral("Medical Screening Record # [") + dm.xsKRMEDNO + QStringLiteral("] / Inmate: [") +
                        dm.xsInmateFullName + QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
  auto *frame = TfraMedicalScreeningShared::CreateWithSettings(
      &window, dm.xsAddMedicalScreening == QLatin1String("FA"), &medical, &dm, &dm, dm.xbIsRelease, dm.xbViewMode,
      dm.xsFacilityID, iniPath());
  window.HostFrame(frame);
  frame->InitializeMedicalRecordSecurity();
  if (dtmJAILCFG && !dtmJAILCFG->tblCfgRelationship.active()) dtmJAILCFG->tblCfgRelationship.open();
  // Every way out of the window (Close, Save And Exit, Esc, the close box)
  // has decided about a pending edit before the window is gone.
  return window.exec();
}

}  // namespace

void RegisterMedicalScreeningDetail() { RegisterDetailFrame(dfkMedicalScreening, &viewMedicalScreening); }
