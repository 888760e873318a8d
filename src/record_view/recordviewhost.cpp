/*
 * Loads a booking into the shared booking data module and runs the inmate record window over it.
 * OpenBookingInRecordView shows the progress window, then PrepareBookingForRecordView looks up the
 * booking's unique key and opens the live row or the history row. It then sets the module's table,
 * data source, modes and booking values before ViewInmateRecord runs. The global frmJail_Progress
 * points at the progress window only while it is open. ViewNewBookingInRecordView runs the same
 * window over a freshly appended booking in insert mode, and InstallRecordViewHost hooks it up.
 */
#include "record_view/recordviewhost.h"

#include "booking_data/dmKarrow.h"
#include "devices/attachmentsframe/cameracapture.h"
#include "devices/cameras/fmVideoFrameCapture.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/progressbar.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmKRInmRecView.h"

#include <QLabel>
#include <memory>

namespace {

// The progress window the record window steps and hides while it opens.
std::unique_ptr<TfrmJail_Progress> showOpeningProgress() {
  auto window = std::make_unique<TfrmJail_Progress>();
  // Published through the global so the record window can step and hide it, while the unique_ptr
  // returned to the caller still owns the window.
  frmJail_Progress = window.get();
  window->lblProcess->setText(QStringLiteral("Please wait while the inmate record is loading."));
  window->prgJAIL->setRange(0, 100);
  window->prgJAIL->setPosition(0);
  window->prgJAIL->setStep(10);
  window->show();
  return window;
}

void openBookingRow(hv::db::DataSet &row, const QString &bookNo, const QString &key) {
  // Closed first so the new parameters take effect when the row reopens.
  row.close();
  row.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
  row.paramByName(QStringLiteral("UNIQUEKEY")).value = key;
  row.open();
}

}  // namespace

bool PrepareBookingForRecordView(const TRecordViewRequest &r) {
  TdtmKarrow &dm = *dtmKarrow;
  dm.FillBookingSideAccessLevels(r.LoginName);
  const QString table = r.Released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
  const auto rs = dm.dbJAIL.select(
      QStringLiteral("SELECT UNIQUEKEY, FACICODE, FACILITY FROM %1 (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO").arg(table),
      {{QStringLiteral("BOOKNO"), r.BookNo}});
  if (rs.rows.empty()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return false;
  }
  // Only the first matching row is used, and its UNIQUEKEY picks the exact booking row to open.
  const QString key = rs.rows.front().value(0).toString();
  hv::db::DataSet &row = r.Released ? static_cast<hv::db::DataSet &>(dm.qryKRHisto) : dm.tblKarrow;
  if (r.Released) {
    openBookingRow(dm.qryKRHisto, r.BookNo, key);
    openBookingRow(dm.tblKarrow, r.BookNo, QString());  // no current row
  } else {
    openBookingRow(dm.tblKarrow, r.BookNo, key);
  }
  dm.xsJailTableInUse = &row;
  // The booking source in use: the history's for a released booking.
  dm.xsJailDataSourceInUse = r.Released ? &dm.dtsJailHistory : &dm.dtsKarrow;
  dm.xbIsRelease = r.Released;
  dm.xbViewMode = r.ViewOnly;
  dm.xbInsertMode = false;
  dm.xsKRNO = r.BookNo;
  dm.xsKRMNINO = row.fieldByName(QStringLiteral("ECSOID")).asString();
  dm.xsInmateRecordUniqueKey = key;
  dm.xsInmateFullName = row.fieldByName(QStringLiteral("FullName")).asString();
  // The booking's own facility is taken only when no facility is chosen yet, so a facility already
  // in use is kept.
  if (dm.xsFacilityID.isEmpty()) {
    dm.xsFacilityID = rs.rows.front().value(1).toString();
    dm.xsFacilityDesc = rs.rows.front().value(2).toString();
  }
  return true;
}

int OpenBookingInRecordView(const TRecordViewRequest &request) {
  auto progress = showOpeningProgress();
  if (!PrepareBookingForRecordView(request)) {
    progress->close();
    frmJail_Progress = nullptr;
    return hv::ui::mrCancel;
  }
  const int result = ViewInmateRecord();
  // Cleared before the unique_ptr deletes the progress window at return, so the global never
  // outlives the window.
  frmJail_Progress = nullptr;
  return result;
}

int ViewNewBookingInRecordView() {
  TdtmKarrow &dm = *dtmKarrow;
  dm.FillBookingSideAccessLevels(dm.xsKRUserName);
  dm.xsJailTableInUse = &dm.tblKarrow;
  dm.xbIsRelease = false;
  dm.xbViewMode = false;
  dm.xbInsertMode = true;
  return ViewInmateRecord();
}

void InstallRecordViewHost() {
  TdtmKarrow::OpenNewBookingInRecordView = [] { ViewNewBookingInRecordView(); };
  // The Attachments tab's "Add Image From Camera..." takes its picture from
  // the camera capture window.
  hv::attachments::setCameraCapture(&CaptureCameraPicture);
  RegisterCaseDetailFrames();
}
