// Saving and closing the record window.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

#include "booking_data/dmKarrow.h"
#include "booking_data/dmSentencingNew.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/versioninfo.h"
#include "platform/ui/refusal.h"
#include "record_view/fmINSCountrySelection.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewinternal.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

bool fa(const QString &level) { return level == QLatin1String("FA"); }
bool editing(const DataSet &ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }
QString text(const DataSet &ds, const char *field) {
  hv::db::Field *f = ds.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}
[[noreturn]] void reraise(const std::exception &e, const char *where) {
  if (hv::ui::isRefusal(e)) throw;
  throw std::runtime_error(
      (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmKRInmRecView.") + QLatin1String(where)).toStdString());
}

// Cancels the edit of the current booking's row and of a released
// booking's history row.
void DropBookingEdits(TdtmKarrow &dm) {
  for (DataSet *row : {static_cast<DataSet *>(&dm.tblKarrow), static_cast<DataSet *>(&dm.qryKRHisto)})
    if (editing(*row)) row->cancel();
}

// Whether a save of the booking has anything to store: a new row, or an
// edit in which something changed. An edit in which nothing changed (one a
// key began that was refused since the value had been changed elsewhere,
// say) stores nothing, so no audit row may say it was saved.
bool BookingChanged(TdtmKarrow &dm) {
  for (const DataSet *row : {static_cast<DataSet *>(&dm.tblKarrow), static_cast<DataSet *>(&dm.qryKRHisto)})
    if (row->state() == DataSetState::Insert || (row->state() == DataSetState::Edit && row->modified())) return true;
  return false;
}

// The audit row of a save of the booking, in the save's transaction.
void AuditBookingSave(const DataSet &booking, const QString &note) {
  TdtmKarrow &dm = *dtmKarrow;
  dm.WriteKarrowTransLogIn(dm.dbJAIL, text(booking, "BOOKNO"), text(booking, "ECSOID"), QString(), note,
                           QStringLiteral("KARROW"), etUpdate);
}

}  // namespace

QString RecordViewVersionText() {
  const QString v = hv::ui::VersionInfo::programBlock().value(QStringLiteral("FileVersion"));
  return v.isEmpty() ? QStringLiteral(HALVERN_VERSION) : v;
}

bool TfrmKRInmRecView::SaveInmateSoFar() {
  TdtmKarrow &dm = *dtmKarrow;
  // The booking and its audit row are stored together; a refused save
  // changes nothing else: no baseline, no audit row. An untouched edit is
  // let go.
  if (!BookingChanged(dm)) {
    DropBookingEdits(dm);
  } else if (!dm.SaveInmateRecord([&] { AuditBookingSave(Booking(), QStringLiteral("Save So Far")); })) {
    return false;
  }
  recordview::gKeepFromCommentBaseline = text(Booking(), "KPFROMCOMMENTS").trimmed();
  return true;
}

void TfrmKRInmRecView::actSaveInmateSoFarExecute() {
  try {
    SaveInmateSoFar();
  } catch (const std::exception &e) {
    reraise(e, "actSaveInmateSoFarExecute");
  }
}

bool TfrmKRInmRecView::SettleBookingEditBeforePrint() {
  // A print reads the booking as stored: the officer's open edit is stored
  // first, as Save So Far stores it; a refused save prints nothing.
  if (!BookingEdited()) return true;
  try {
    return SaveInmateSoFar();
  } catch (const std::exception &e) {
    reraise(e, "SettleBookingEditBeforePrint");
  }
}

void TfrmKRInmRecView::actSaveAndExitExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    auto progress = std::make_unique<TfrmJail_Progress>(this);
    frmJail_Progress = progress.get();
    progress->lblProcess->setText(QStringLiteral("Closing..."));
    progress->prgJAIL->setRange(0, 100);
    progress->prgJAIL->setPosition(0);
    progress->prgJAIL->setStep(50);
    progress->show();
    progress->prgJAIL->stepIt();
    // A refused save keeps the window open with the officer's changes. An
    // untouched edit is let go.
    if (!BookingChanged(dm)) {
      DropBookingEdits(dm);
    } else if (!dm.SaveInmateRecord([&] { AuditBookingSave(Booking(), QStringLiteral("Save and Exit")); })) {
      progress->close();
      frmJail_Progress = nullptr;
      return;
    }
    progress->prgJAIL->stepIt();
    progress->hide();
    frmJail_Progress = nullptr;
    progress.reset();
    close();
    QApplication::processEvents();
  } catch (const std::exception &e) {
    frmJail_Progress = nullptr;
    reraise(e, "actSaveAndExitExecute");
  }
}

void TfrmKRInmRecView::actInmateRecordCancelExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    {
      hv::ui::BusyCursor busy;
      // The booking's row in edit, the current one or a released booking's
      // history row, is dropped with its one audit row.
      if (BookingEdited()) {
        dm.WriteKarrowTransLog(text(Booking(), "BOOKNO"), text(Booking(), "ECSOID"), QString(),
                               QStringLiteral("Close Booking Record"), QStringLiteral("KARROW"), etCancel);
        DropBookingEdits(dm);
      }
    }
    close();
  } catch (const std::exception &e) {
    reraise(e, "actInmateRecordCancelExecute");
  }
}

bool TfrmKRInmRecView::MandatoryFieldsEntered() {
  bool result = true;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  auto setting = [](const char *key) {
    return dtmSharedINI ? dtmSharedINI->GetBooleanValue(QStringLiteral("Booking"), QLatin1String(key), true) : true;
  };
  if (setting("InmateJurisdictionMandatory") && f.dbedtOtherJurisdiction->text().trimmed().isEmpty()) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(QStringLiteral("Inmate Jurisdiction is required."));
    f.pgctrlInmateRecView->setCurrentIndex(tiInfo);
    result = false;
  }
  if (setting("InmateStatusMandatory") && f.lkplstInmateStatus->lookupValue().toString().trimmed().isEmpty()) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(QStringLiteral("Inmate Status is required."));
    NavigateTabs(tiClassification);
    f.pgcClassification->setCurrentIndex(1);
    return false;
  }
  return result;
}

bool TfrmKRInmRecView::FormCloseQuery() {
  TdtmKarrow &dm = *dtmKarrow;
  // A booking another workstation has released or deleted is no longer
  // there to complete: the window closes as it does in view mode.
  const bool current = !dm.xbInsertMode && !dm.xbViewMode && !dm.xbIsRelease && bookingGone_.isEmpty();
  if (current && fa(dm.xsKRAccessLevel) && fa(dm.xsKRCLASSIAccessLevel)) return MandatoryFieldsEntered();
  return true;
}

void TfrmKRInmRecView::closeEvent(QCloseEvent *e) {
  if (closing_) {
    e->accept();
    return;
  }
  e->ignore();
  // The close box and Alt+F4 leave as the window's Cancel does: an unsaved
  // change of the booking is dropped with its audit row, never silently.
  if (!cancelling_ && BookingEdited()) {
    {
      cancelling_ = true;
      const auto reset = qScopeGuard([this] { cancelling_ = false; });
      actInmateRecordCancel->execute();
    }
    // Its own close is not heard while this one runs: the window leaves
    // here once the edit is gone.
    if (closing_ || BookingEdited()) return;
  }
  done(hv::ui::mrCancel);
}

void TfrmKRInmRecView::done(int r) {
  if (closing_) {
    TOrnThemeForm::done(r);
    return;
  }
  if (!FormCloseQuery()) return;
  closing_ = true;
  FormClose();
  TOrnThemeForm::done(r);
  bookingRecords_.release();
}

void TfrmKRInmRecView::FormClose() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    auto progress = std::make_unique<TfrmJail_Progress>(this);
    progress->lblProcess->setText(QStringLiteral("Please wait. Interrupting this process may cause errors."));
    progress->prgJAIL->setRange(0, 10);
    progress->prgJAIL->setPosition(0);
    progress->prgJAIL->setStep(1);
    progress->show();
    progress->prgJAIL->stepIt();
    DropBookingEdits(dm);
    progress->prgJAIL->stepIt();
    // A booking only shown keeps its weekender flag as stored.
    if (!dm.xbViewMode && !bookingRecords_.holding() && !dm.tblKarrow.isEmpty())
      SentencingNew().UpdateWeekenderStatus(text(dm.tblKarrow, "BOOKNO"));
    progress->prgJAIL->stepIt();
    dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = dm.xdBONDAMOUNTSTOTAL = 0;
    progress->prgJAIL->stepIt();
    if (!dm.xbIsRelease && !dm.xbViewMode && dm.qryKarrow_MainGrid.active()) RefreshAndRelocate(&dm.qryKarrow_MainGrid);
    progress->hide();
  } catch (const std::exception &e) {
    reraise(e, "FormClose");
  }
}

void TfrmKRInmRecView::ShowConsulateNotification() { ShowINSCountrySelection(this); }
