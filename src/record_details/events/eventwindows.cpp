/*
 * Shared helpers for the event frame and the event's list windows. Rights are computed from the
 * booking data module's access levels and its release, view-mode and held-record state. Writes are
 * refused for an event another workstation has deleted, and a list row is deleted together with
 * its audit row in one jail transaction. Other helpers detect or drop pending changes and build
 * today's date and the current time of day. InstallEventListWindows plugs the disciplinary-report
 * and warning list windows into the event frame's launchers.
 */
#include "record_details/events/eventwindows.h"

#include "booking_data/dmKarrow.h"
#include <QPushButton>

#include "booking_data/viewonlyholds.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/restsonstored.h"
#include "foundation/db/translog.h"
#include "platform/db/heldedit.h"
#include "platform/db/sqldialect.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmTicketSelection.h"

namespace events_detail {

namespace {
// Neither released, nor opened for viewing, nor found released or
// deleted elsewhere while the record view shows it (nor the event the
// window shows found deleted elsewhere).
bool notLocked(const TdtmKarrow &dm) {
  // All three must hold: a released booking, view mode, or any held view-only reason (booking or
  // event deleted or released elsewhere) counts as locked.
  return !dm.xbIsRelease && !dm.xbViewMode && HeldRecordViewOnlyReason().isEmpty();
}
// Trimmed but case-sensitive: "FA " passes, "fa" does not.
bool full(const QString &level) { return level.trimmed() == QLatin1String("FA"); }
}  // namespace

bool EventListRights() {
  const TdtmKarrow *dm = dtmKarrow;
  // A missing data module yields no rights rather than a dereference of null.
  return dm && full(dm->xsKRINSIDAccessLevel) && full(dm->xsKRAccessLevel) && notLocked(*dm);
}

void FollowBookingInEventList(TViewOnlyHolds &holds, hv::db::DataSet &rows, const QList<QPushButton *> &changes) {
  // The callback captures the button list by value, so it stays valid after the caller's list is
  // gone.
  holds.followBooking({&rows}, [changes] {
    for (QPushButton *b : changes) b->setEnabled(false);
  });
  // So does the event the list belongs to, once the event window finds it
  // deleted elsewhere (its pin holds the list's rows then).
  if (changes.isEmpty()) return;
  // front() on an empty list would be undefined, hence the early return above. The first button is
  // the connection's context, so the connection ends when that button is destroyed.
  QObject::connect(&rows, &hv::db::DataSet::stateChanged, changes.front(), [changes] {
    if (!HeldRecordViewOnlyReason().isEmpty())
      for (QPushButton *b : changes) b->setEnabled(false);
  });
}

void RequireEventStored(const QString &eventKey) {
  // An empty key short-circuits before any query and is treated as an event that is not stored.
  if (eventKey.isEmpty() || !StoredNow(dtmKarrow->dbJAIL, QStringLiteral("KREVENT"), eventKey))
    throw RecordGoneError(QLatin1String(kEventGone) + QStringLiteral(" Nothing was saved."));
}

void DeleteEventListRow(hv::db::DataSet &q, const char *keyField, const QString &emptyText, const QString &auditText,
                        const QString &table, const char *goneText, bool ask) {
  // A closed or empty list only informs: no question is asked and nothing is written.
  if (!q.active() || q.isEmpty()) {
    hv::ui::informationBox(emptyText);
    return;
  }
  if (ask && hv::ui::messageDlg(QStringLiteral("Delete selected record? Are you sure?"), hv::ui::MsgKind::Confirmation,
                         hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  // Both values are read before deleteRecord moves the current row. The number becomes the audit
  // row's key, and UNIQUEKEY is what RowGone checks after a failure.
  const QString number = FieldText(q, keyField);
  const QString key = FieldText(q, "UNIQUEKEY");
  // A refresh error is swallowed so that the original failure is the one passed on.
  const auto reread = [&] {
    try {
      q.refresh();
    } catch (...) {
    }
  };
  try {
    // The audit row is written before the delete, inside the same transaction, so either both are
    // stored or neither is.
    InJailTransaction([&] {
      dtmKarrow->WriteKarrowTransLogIn(dtmKarrow->dbJAIL, BookingText("BOOKNO"), BookingText("ECSOID"), number,
                                       auditText, table, etDelete);
      q.deleteRecord();
    });
  } catch (...) {
    // Deleted elsewhere: nothing was deleted here, and the audit row went
    // back with the transaction.
    const bool gone = RowGone(q, key);
    // A row already gone ends here, with the warning and a re-read, and the exception is
    // swallowed.
    if (gone) hv::ui::warningBox(QLatin1String(goneText));
    reread();
    if (!gone) throw;
  }
}

bool HasChanges(const hv::db::DataSet &q) {
  // A new row always counts. An edit counts only once a value has changed, and only while
  // changePending still holds.
  return q.active() && hv::db::changePending(q) &&
         (q.state() == hv::db::DataSetState::Insert || (q.state() == hv::db::DataSetState::Edit && q.modified()));
}

void ReleaseUntouchedEdit(hv::db::DataSet &q) {
  // A new row, or an edit with a changed value, is left pending. Only an untouched edit is
  // cancelled.
  if (q.active() && q.state() == hv::db::DataSetState::Edit && !q.modified()) q.cancel();
}

bool TicketEditingRight() {
  const TdtmKarrow *dm = dtmKarrow;
  return dm && full(dm->xsKRCLASSIAccessLevel) && notLocked(*dm);
}

// Time set to 00:00:00 on the current local date.
QDateTime TodayDate() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// Milliseconds are dropped. For example, 14:05:33.812 becomes 14:05:33 on hv::db::timeOnlyDate().
QDateTime TimeOfDayNow() {
  const QTime t = QTime::currentTime();
  return QDateTime(hv::db::timeOnlyDate(), QTime(t.hour(), t.minute(), t.second()));
}

}  // namespace events_detail

void InstallEventListWindows() {
  // Each registration replaces the frame's previous routine, and each launcher calls its routine
  // with no arguments.
  TfraEvents::RegisterDisciplinaryForms([] { ViewDisciplinaryForms(); });
  TfraEvents::RegisterInfractionWarnings([] { ViewTicketSelection(); });
}
