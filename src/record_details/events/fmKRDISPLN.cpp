/*
 * The disciplinary reports list of the current event's booking: a grid over the booking data
 * module's qryKRDispln showing each report's incident date and time, with buttons to add, view or
 * edit, delete and print reports. Adding takes the next report number, fills the new row from the
 * booking and the event, and posts it with its audit row in one transaction under the event's lock
 * before the editor opens. Viewing and printing first check that the selected report is still
 * stored, and write their audit rows after. FormShow sets the buttons from EventListRights on each
 * show, and every changing handler checks the rights again.
 */
#include "record_details/events/fmKRDISPLN.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/restsonstored.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "reports/fmSignatureReporting.h"
#include "reports/jailforms/fmKarrowForms.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace {

// The table name written into every audit row of this window.
const QString kTable = QStringLiteral("KRDISPLN");

// Every Boolean column of a report: a new report starts with all of them
// False.
const char *const kBooleanColumns[] = {
    "VIC_UPDATE", "INMATE_WAIVE_24HRS", "INMATE_WAIVE_24HRS_NO", "INMATE_PLEA_GUILTY", "INMATE_PLEA_NOTGUILTY",
    "INMATE_PLEA_NOCONTEST", "COMMITTEE_FIND_GUILTY", "COMMITTEE_FIND_NOTGUILTY", "COMMITTEE_FIND_CHARGEDISMISSED",
    "DIRECTOR_GAINTIMEFORT_APPROVED", "DIRECTOR_GAINTIMEFORT_NOTAPPROVED", "REFUSED", "WAIVED", "UNRULY",
    "SHIFTCOMMREVIEW_APPROVED", "SHIFTCOMMREVIEW_DISAPPROVED", "SHIFTCOMMREVIEW_MODIFIED", "MEMBER_COMM_INVOLVED",
    "MEMBER_COMM_INVOLVED_NO", "24HRS_EXPIRED", "24HRS_EXPIRED_NO", "HEARING_WITHIN5", "HEARING_WITHIN5_NO",
    "SIGNED_COPY", "SIGNED_COPY_NO", "REFUSAL_WITNESSED", "REFUSAL_WITNESSED_NO", "INVESTIGATE_WITHIN24HRS",
    "INVESTIGATE_WITHIN24HRS_NO", "ONECHARGE_PERRPT", "ONECHARGE_PERRPT_NO", "INMATE_PRESENT", "INMATE_PRESENT_NO",
    "INMATE_PRESENT_NA", "CHARGE_READ_INMATE", "CHARGE_READ_INMATE_NO", "INMATE_ASSISTANCE", "INMATE_ASSISTANCE_NO",
    "WITNESS_REQUESTED", "WITNESS_REQUESTED_NO", "INFO_RESTRICTED", "INFO_RESTRICTED_NO", "HEARING_POSTPONED",
    "HEARING_POSTPONED_NO", "HEARING_FURTHER_REVIEW", "HEARING_INVESTIGATION", "HEARING_CORRECTION",
    "HEARING_INMATE_UNAVAIL", "HEARING_POSTPONED_INMATE", "HEARING_POSTPONED_INMATE_NO", "HEARING_POSTPONED_INMATE_NA",
    "INMATE_SIGNED_COMPCOPY", "INMATE_SIGNED_COMPCOPY_NO"};

// Reads a key of the "JailIncident" section of the shared settings; empty when the settings module
// does not exist.
QString sharedText(const char *key) {
  return dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("JailIncident"), QLatin1String(key), QString())
                      : QString();
}

}  // namespace

// Returned by reference so the routine can be replaced; by default it prints the selected report
// with its data through the jail forms, given the two checklist question texts.
TfrmKRDISPLN::TPrintRoutine &TfrmKRDISPLN::PrintWithData() {
  static TPrintRoutine r = [](const QString &q3, const QString &q6) {
    return TfrmJailForms::instance().GoPrintDispReptWithData(q3, q6);
  };
  return r;
}

// Same as PrintWithData, but the default prints a blank disciplinary form.
TfrmKRDISPLN::TPrintRoutine &TfrmKRDISPLN::PrintBlank() {
  static TPrintRoutine r = [](const QString &q3, const QString &q6) {
    return TfrmJailForms::instance().GoPrintDispRptBlank(q3, q6);
  };
  return r;
}

// The two checklist question texts are read once here and passed to every print and to the editor.
TfrmKRDISPLN::TfrmKRDISPLN(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmKRDISPLN"));
  setWindowTitle(QStringLiteral("Disciplinary Reports"));
  hv::ui::resizeWithinScreen(this, QSize(520, 331));
  TdtmKarrow &dm = *dtmKarrow;
  xsDisciplinaryCheckListQuestion3 = sharedText("DisciplinaryCheckListQuestion3");
  xsDisciplinaryCheckListQuestion6 = sharedText("DisciplinaryCheckListQuestion6");
  if (!dm.qryKRDispln.active()) dm.qryKRDispln.open();

  auto *v = new QVBoxLayout(this);
  dgrdDispln = new hv::ui::DataGrid(this);
  dgrdDispln->setObjectName(QStringLiteral("dgrdDispln"));
  dgrdDispln->setTitleLines(2);
  dgrdDispln->setColumns({hv::ui::DataColumn(QStringLiteral("INCIDENT_DATE"), 12, QStringLiteral("Date"),
                                             QStringLiteral("Incident")),
                          hv::ui::DataColumn(QStringLiteral("INCIDENT_TIME"), 10, QStringLiteral("Time"),
                                             QStringLiteral("Incident"))});
  dgrdDispln->setDataSet(&dm.qryKRDispln);
  // Activating a grid row opens the same view or edit as the button.
  connect(dgrdDispln, &hv::ui::DataGrid::rowActivated, this, [this](int) { btnEditClick(); });
  v->addWidget(dgrdDispln, 1);

  auto *buttons = new QHBoxLayout;
  // Each button is made with auto-default off, so Enter in the grid does not press one of them.
  auto button = [this, buttons](const QString &caption, const char *name) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnAdd = button(QStringLiteral("&Add A New Record"), "btnAdd");
  btnEdit = button(QStringLiteral("&View/Edit Selected Record"), "btnEdit");
  btnDelete = button(QStringLiteral("&Delete Selected Record"), "btnDelete");
  v->addLayout(buttons);
  auto *buttons2 = new QHBoxLayout;
  bbPrintBlankForm = new QPushButton(QStringLiteral("&Print Blank Form"), this);
  bbPrintBlankForm->setObjectName(QStringLiteral("bbPrintBlankForm"));
  bbPrintReport = new QPushButton(QStringLiteral("P&rint Report"), this);
  bbPrintReport->setObjectName(QStringLiteral("bbPrintReport"));
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton *b : {bbPrintBlankForm, bbPrintReport, btnClose}) {
    b->setAutoDefault(false);
    buttons2->addWidget(b);
  }
  v->addLayout(buttons2);
  // Close is the cancel button, so Escape closes the window as mrCancel.
  setCancelButton(btnClose);

  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(bbPrintBlankForm, &QPushButton::clicked, this, [this] { bbPrintBlankFormClick(); });
  connect(bbPrintReport, &QPushButton::clicked, this, [this] { bbPrintReportClick(); });
  FollowBookingInEventList(following_, dm.qryKRDispln, {btnAdd, btnDelete});
}

TfrmKRDISPLN::~TfrmKRDISPLN() = default;

// FormShow runs on every show, so the title and the button states follow the current booking and
// rights.
void TfrmKRDISPLN::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // With its frame known, the window is kept within the screen.
  hv::ui::resizeWithinScreen(this, size());
  FormShow();
}

void TfrmKRDISPLN::FormShow() {
  try {
    TdtmKarrow &dm = *dtmKarrow;
    if (!dm.qryKRDispln.active()) dm.qryKRDispln.open();
    // For example, booking names Doe, John and A give "Disciplinary Reports For [Doe, John A]".
    setWindowTitle(QStringLiteral("Disciplinary Reports For [") + BookingText("LNAME") + QStringLiteral(", ") +
                   BookingText("FNAME") + u' ' + BookingText("MNAME") + u']');
    // Without the rights, only View/Edit and Close stay enabled; View/Edit then opens the report
    // read-only.
    const bool rights = EventListRights();
    for (QPushButton *b : {btnAdd, btnDelete, bbPrintBlankForm, bbPrintReport}) b->setEnabled(rights);
    btnEdit->setEnabled(true);
    btnClose->setEnabled(true);
  } catch (const std::exception &e) {
    warn(e, "FormShow");
  }
}

void TfrmKRDISPLN::closeEvent(QCloseEvent *e) {
  // The event window closes the list's query when it closes.
  TOrnThemeForm::closeEvent(e);
}

// The cursor is reset first, since a handler may have failed while the wait cursor was set; the
// message names the failing handler.
void TfrmKRDISPLN::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRDISPLN.") + QLatin1String(handler));
}

void TfrmKRDISPLN::btnAddClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &q = dm.qryKRDispln;
  // Checked again here, not only through the disabled button.
  if (!EventListRights()) return;
  try {
    const QString book = BookingText("BOOKNO"), person = BookingText("ECSOID");
    int next = 0;
    // `next` holds the numeric part that goes to DISPLNINT, beside the formatted number in
    // DISPLNNO.
    const QString number = JailGetNextNumber().KRGetNextDisplnNo(book, next);
    if (number.isEmpty()) return;  // warned already
    q.append();
    try {
      q.fieldByName(QStringLiteral("DISPLNNO")).setAsString(number);
      q.fieldByName(QStringLiteral("DISPLNINT")).setAsInteger(next);
      q.fieldByName(QStringLiteral("BOOKNO")).setAsString(book);
      q.fieldByName(QStringLiteral("MNINO")).setAsString(person);
      q.fieldByName(QStringLiteral("CELLNO")).setAsString(BookingText("CELLNO"));
      q.fieldByName(QStringLiteral("INCIDENT_DATE")).setValue(TodayDate());
      q.fieldByName(QStringLiteral("INCIDENT_TIME")).setValue(TimeOfDayNow());
      q.fieldByName(QStringLiteral("INMATE_NAME"))
          .setAsString(BookingText("LNAME") + QStringLiteral(", ") + BookingText("FNAME") + u' ' + BookingText("MNAME"));
      q.fieldByName(QStringLiteral("EVENTNO")).setAsString(FieldText(dm.qryEvent, "EVENTNO"));
      q.fieldByName(QStringLiteral("LINKEVENT_UNIQUEKEY")).setAsString(FieldText(dm.qryEvent, "UNIQUEKEY"));
      // A new report starts with every checklist answer False rather than empty.
      for (const char *column : kBooleanColumns) q.fieldByName(QLatin1String(column)).setValue(false);
      // The report takes its number and its audit row in one transaction,
      // filed under its event as stored.
      const QString eventKey = FieldText(dm.qryEvent, "UNIQUEKEY");
      // The lock on the event's row is held until this scope ends, so the whole transaction runs
      // under it.
      const TParentRecordLock eventLock(dm.dbJAIL, QStringLiteral("KREVENT"), eventKey);
      InJailTransaction([&] {
        // Checked inside the transaction, so a report is posted only under an event still stored;
        // a throw here rolls back both the report and its audit row.
        RequireEventStored(eventKey);
        PostWithRecordNumber(q, TRecordNumberKind::Displn);
        dm.WriteKarrowTransLogIn(dm.dbJAIL, book, person, FieldText(q, "DISPLNNO"),
                                 QStringLiteral("Add Disciplinary Record"), kTable, etAdd);
      });
    } catch (...) {
      // On any failure, the unposted row is cancelled and the list read again before the error
      // reaches the outer handler; the editor is then not opened.
      CancelPending(q);
      q.refresh();
      throw;
    }
    // The new report opens in the editor for changing (not read-only).
    ViewOrEditDisReport(xsDisciplinaryCheckListQuestion3, xsDisciplinaryCheckListQuestion6, false);
  } catch (const std::exception &e) {
    warn(e, "btnAddClick");
  }
}

void TfrmKRDISPLN::btnEditClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    if (!dm.qryKRDispln.active() || dm.qryKRDispln.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no reports to view."));
      return;
    }
    // Key and number are read before the editor runs, so the audit row names the report that was
    // opened even if the editor moves the list's current row.
    const QString key = FieldText(dm.qryKRDispln, "UNIQUEKEY"), number = FieldText(dm.qryKRDispln, "DISPLNNO");
    if (!StillStoredBeforeEditor(dm.qryKRDispln, key, kDisplnGone)) return;
    bool toldGone = false;
    // Read-only when the officer lacks the list rights; `toldGone` records whether the editor
    // already told the officer the report was gone.
    ViewOrEditDisReport(xsDisciplinaryCheckListQuestion3, xsDisciplinaryCheckListQuestion6, !EventListRights(),
                        &toldGone);
    // A report another workstation deleted was not there to be viewed.
    if (!StillListedAfterEditor(dm.qryKRDispln, key, kDisplnGone, toldGone)) return;
    // The view audit row is written only when the report was still listed after the editor closed.
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), number,
                           QStringLiteral("View Disciplinary Record"), kTable, etView);
  } catch (const std::exception &e) {
    warn(e, "btnEditClick");
  }
}

void TfrmKRDISPLN::btnDeleteClick() {
  if (!EventListRights()) return;
  try {
    // The row's DISPLNNO and the "Delete Disciplinary Record" note go to the shared delete
    // routine, with the message shown for an empty list.
    DeleteEventListRow(dtmKarrow->qryKRDispln, "DISPLNNO", QStringLiteral("There are no reports to delete."),
                       QStringLiteral("Delete Disciplinary Record"), kTable, kDisplnGone);
  } catch (const std::exception &e) {
    warn(e, "btnDeleteClick");
  }
}

// Closing is always a cancel; the window has no result of its own.
void TfrmKRDISPLN::btnCloseClick() { done(hv::ui::mrCancel); }

void TfrmKRDISPLN::bbPrintBlankFormClick() {
  TdtmKarrow &dm = *dtmKarrow;
  if (!EventListRights()) return;
  try {
    hv::ui::setScreenCursor(Qt::WaitCursor);
    // The audit step is passed after the print routine; the blank form's audit row names no
    // booking, person or report number.
    PrintThenAudit([this] { return PrintBlank()(xsDisciplinaryCheckListQuestion3, xsDisciplinaryCheckListQuestion6); },
                   [&dm] {
                     dm.WriteKarrowTransLog(QString(), QString(), QString(),
                                            QStringLiteral("Print Blank Disciplinary Report"), kTable, etPrint);
                   });
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &e) {
    warn(e, "bbPrintBlankFormClick");
  }
}

void TfrmKRDISPLN::bbPrintReportClick() {
  TdtmKarrow &dm = *dtmKarrow;
  if (!EventListRights()) return;
  try {
    if (!dm.qryKRDispln.active() || dm.qryKRDispln.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no reports to view."));
      return;
    }
    // The report prints as stored: one another workstation deleted
    // meanwhile is told, the list read again, nothing printed or written.
    if (!StillStoredBeforeViewing(dm.qryKRDispln, FieldText(dm.qryKRDispln, "UNIQUEKEY"), kDisplnGone)) return;
    // The wait cursor is reset after the print, or by warn when the print throws.
    hv::ui::setScreenCursor(Qt::WaitCursor);
    // The row is read before the print: the row printed is the one logged.
    const QString bookNo = BookingText("BOOKNO"), ecsoId = BookingText("ECSOID"),
                  reportNo = FieldText(dm.qryKRDispln, "DISPLNNO");
    PrintThenAudit(
        [this] { return PrintWithData()(xsDisciplinaryCheckListQuestion3, xsDisciplinaryCheckListQuestion6); },
        [&] {
          dm.WriteKarrowTransLog(bookNo, ecsoId, reportNo, QStringLiteral("Print Disciplinary Report"), kTable,
                                 etPrint);
        });
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &e) {
    warn(e, "bbPrintReportClick");
  }
}

// Runs the list as a modal window and returns its modal result; errors are reported under the
// named procedure.
int ViewDisciplinaryForms() {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmKRDISPLN.ViewDisciplinaryForms"), [] {
    // The form lives on the stack, so it is freed when the routine returns.
    TfrmKRDISPLN form;
    // Sized before exec, and again in showEvent once its frame is known.
    hv::ui::resizeWithinScreen(&form, QSize(520, 331));
    return form.exec();
  });
}
