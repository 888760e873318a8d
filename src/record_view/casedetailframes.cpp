#include "record_view/casedetailframes.h"

#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRVictimsList.h"
#include "record_view/fmDetails.h"
#include "record_view/recordentrypoints.h"

void RegisterCaseDetailFrames() {
  RegisterDetailFrame(dfkCase, [](TfrmDetails &window, bool) {
    // The frame has no owner: the window frees it as its child.
    auto *frame = new TfraCases();
    return window.ShowSelfPlacingFrame(frame);
  });
  RegisterDetailFrame(dfkAllVictims, [](TfrmDetails &, bool) { return ViewVictimQuickRecordDialog(); });
  RegisterViewVictimQuickRecord([] { ViewVictimQuickRecordDialog(); });
}
