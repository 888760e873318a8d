/*
 * The list window of an event's minor infraction warnings, kept over the booking data module's
 * qryKRTickets, which the constructor refreshes (or opens) and shows in a grid by date, time and
 * location. Add checks that the event is still stored, takes the next ticket number, fills a
 * pending appended row and hands it to the warning editor, then discards whatever the editor left
 * unsaved. View/Edit checks the warning is stored before the editor and still listed after it, and
 * only then writes its audit row. Delete passes the current row to the shared event-list delete.
 * Add and Delete depend on the event-list rights, checked when shown and again in each handler.
 */
#include "record_details/events/fmTicketSelection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/restsonstored.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/fmMinorWarning.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace {
// Table name written into this window's audit rows and passed to the shared delete.
const QString kTable = QStringLiteral("KRTICKET");
}

TfrmTicketSelection::TfrmTicketSelection(QWidget *parent) : TOrnThemeForm(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmTicketSelection"));
  setWindowTitle(QStringLiteral("Minor Infraction Warning Selection"));
  hv::ui::resizeWithinScreen(this, QSize(560, 330));
  TdtmKarrow &dm = *dtmKarrow;
  // An already open query is refreshed, so the list shows the rows as stored now rather than as
  // last read.
  if (dm.qryKRTickets.active())
    dm.qryKRTickets.refresh();
  else
    dm.qryKRTickets.open();

  auto *v = new QVBoxLayout(this);
  dgrdTickets = new hv::ui::DataGrid(this);
  dgrdTickets->setObjectName(QStringLiteral("dgrdTickets"));
  dgrdTickets->setColumns({hv::ui::DataColumn(QStringLiteral("DATE"), 12, QStringLiteral("Date")),
                           hv::ui::DataColumn(QStringLiteral("TIME"), 10, QStringLiteral("Time")),
                           hv::ui::DataColumn(QStringLiteral("LOCATION"), 25, QStringLiteral("Location"))});
  dgrdTickets->setDataSet(&dm.qryKRTickets);
  // Activating a row acts as View/Edit; the row index is unused because btnEditClick works on the
  // dataset's current row.
  connect(dgrdTickets, &hv::ui::DataGrid::rowActivated, this, [this](int) { btnEditClick(); });
  v->addWidget(dgrdTickets, 1);
  auto *buttons = new QHBoxLayout;
  auto button = [this, buttons](const QString &caption, const char *name) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // No button takes over Enter when it has focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnAdd = button(QStringLiteral("&Add A New Record"), "btnAdd");
  btnEdit = button(QStringLiteral("&View/Edit Selected Record"), "btnEdit");
  btnDelete = button(QStringLiteral("&Delete Selected Record"), "btnDelete");
  btnClose = button(QStringLiteral("&Close"), "btnClose");
  v->addLayout(buttons);
  setCancelButton(btnClose);
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // Only Add and Delete are handed to the booking follow-up, so View/Edit stays available after
  // the booking is found released or deleted elsewhere.
  FollowBookingInEventList(following_, dm.qryKRTickets, {btnAdd, btnDelete});
}

TfrmTicketSelection::~TfrmTicketSelection() = default;

void TfrmTicketSelection::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // With its frame known, the window is kept within the screen.
  hv::ui::resizeWithinScreen(this, size());
  // Rights are read again on every show; the handlers check them again, since they can also be
  // called directly.
  const bool rights = EventListRights();
  btnAdd->setEnabled(rights);
  btnDelete->setEnabled(rights);
  hv::ui::setScreenCursor(Qt::ArrowCursor);
}

void TfrmTicketSelection::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmTicketSelection.") +
                     QLatin1String(handler));
}

void TfrmTicketSelection::btnAddClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &q = dm.qryKRTickets;
  if (!EventListRights()) return;
  try {
    hv::ui::setScreenCursor(Qt::WaitCursor);
    const QDateTime now = TimeOfDayNow();
    const QString eventNo = FieldText(dm.qryEvent, "EVENTNO");
    const QString book = FieldText(dm.qryEvent, "BOOKNO");
    // An event another workstation deleted takes no warning: told before
    // the editor opens (its save reads the event again as it stores it).
    const QString eventKey = FieldText(dm.qryEvent, "UNIQUEKEY");
    // A blank key counts as gone, the same as a key no longer stored in KREVENT.
    if (eventKey.isEmpty() || !StoredNow(dm.dbJAIL, QStringLiteral("KREVENT"), eventKey)) {
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::refusalBox(QLatin1String(kEventGone));
      return;
    }
    int next = 0;
    // Returns the ticket number as text and sets `next` to its integer part for TICKETINT; an
    // empty result means the call has already told the officer why.
    const QString number = JailGetNextNumber().KRGetNextTicketNo(book, eventNo, next);
    if (number.isEmpty()) {
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      return;  // warned already
    }
    q.append();
    try {
      q.fieldByName(QStringLiteral("TICKETNO")).setAsString(number);
      q.fieldByName(QStringLiteral("TICKETINT")).setAsInteger(next);
      q.fieldByName(QStringLiteral("BOOKNO")).setAsString(dm.xsKRNO);
      q.fieldByName(QStringLiteral("ECSOID")).setAsString(dm.xsKRMNINO);
      q.fieldByName(QStringLiteral("EVENTNO")).setAsString(eventNo);
      q.fieldByName(QStringLiteral("DATE")).setValue(TodayDate());
      // DATE takes today's date; TIME takes the whole moment read before the number was fetched.
      q.fieldByName(QStringLiteral("TIME")).setValue(now);
      for (const char *f : {"LNAME", "FNAME", "MNAME", "CELLNO"})
        q.fieldByName(QLatin1String(f)).setAsString(BookingText(f));
      q.fieldByName(QStringLiteral("FACICODE")).setAsString(dm.xsFacilityID);
      q.fieldByName(QStringLiteral("FACILITY")).setAsString(dm.xsFacilityDesc);
    } catch (...) {
      // A failed field leaves no half-filled pending row behind in qryKRTickets.
      CancelPending(q);
      throw;
    }
    // The editor stores the new warning, with its "Add Ticket Record" row,
    // only when the officer saves it.
    ViewTickets();
    // After the editor returns, a row it did not store is discarded here, so the list never keeps
    // an unsaved warning.
    CancelPending(q);
    hv::ui::setScreenCursor(Qt::ArrowCursor);
  } catch (const std::exception &e) {
    warn(e, "btnAddClick");
  }
}

void TfrmTicketSelection::btnEditClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &q = dm.qryKRTickets;
  try {
    // A closed or empty list has no current row to open.
    if (!q.active() || q.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no records available to view."));
      return;
    }
    // Key and number are read before the editor runs, so the after-check and the audit row use the
    // warning as it was listed.
    const QString key = FieldText(q, "UNIQUEKEY"), number = FieldText(q, "TICKETNO");
    if (!StillStoredBeforeEditor(dm.qryKRTickets, key, kTicketGone)) return;
    bool toldGone = false;
    // `toldGone` tells the after-check whether the editor has already told the officer the warning
    // is gone.
    ViewTickets(&toldGone);
    // A warning another workstation deleted was not there to be viewed.
    if (!StillListedAfterEditor(dm.qryKRTickets, key, kTicketGone, toldGone)) return;
    // The audit row carries the booking's BOOKNO and ECSOID with the warning's number; it is
    // written only when the warning was still listed.
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), number,
                           QStringLiteral("View/Edit Ticket Record"), kTable, etView);
  } catch (const std::exception &e) {
    warn(e, "btnEditClick");
  }
}

void TfrmTicketSelection::btnDeleteClick() {
  if (!EventListRights()) return;
  try {
    // A warning is deleted at once, without a question.
    DeleteEventListRow(dtmKarrow->qryKRTickets, "TICKETNO", QStringLiteral("There are no records available to view."),
                       QStringLiteral("Delete Ticket Record"), kTable, kTicketGone, false);
  } catch (const std::exception &e) {
    warn(e, "btnDeleteClick");
  }
}

// Closing is a cancel result; nothing is stored here.
void TfrmTicketSelection::btnCloseClick() { done(hv::ui::mrCancel); }

int ViewTicketSelection() {
  // The form lives only for the modal run; an error inside is reported under this procedure name.
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmTicketSelection.ViewTicketSelection"), [] {
    TfrmTicketSelection form;
    return form.exec();
  });
}
