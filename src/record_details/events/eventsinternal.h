#pragma once
// What the event frame's units share: field texts of the booking data
// module's datasets and of the booking row in use, and dropping pending
// changes.
#include <QDateTime>
#include <QString>

#include <functional>

#include "booking_data/viewonlyholds.h"
#include "platform/db/dataset.h"

class QPushButton;
class TNvMSQuery;

namespace events_detail {

// The text of a field; empty when the dataset is closed, empty or has no
// such field.
QString FieldText(hv::db::DataSet &ds, const char *field);
// A field of the booking row in use (xsJailTableInUse).
QString BookingText(const char *field);
// The key the current event's persons are stored under: its source
// event's key on a copy made for another person, else its own.
QString PersonsEventKey();
// What every person of an event is linked to: the number, booking and
// person (MNI) number of the event they belong to, `eventKey` (the source
// event of a copy), as stored; the event and booking in use when that
// event is not stored.
struct TPersonsEventLinks {
  QString eventNo, bookNo, mniNo;
};
TPersonsEventLinks PersonsEventLinks(const QString &eventKey);
// Cancels an edit or insert of the dataset (nothing when browsing).
void CancelPending(hv::db::DataSet &ds);
// Runs `work` in one transaction of the booking data module's jail
// connection; any error rolls all of it back and passes on.
void InJailTransaction(const std::function<void()> &work);

// The rights of the event's lists (persons, disciplinary reports,
// warnings): incident and booking levels "FA" (trimmed), the booking
// neither released nor opened read-only nor found released or deleted
// elsewhere.
bool EventListRights();
// A list window of the event's `rows` (disciplinary reports, warnings)
// follows the booking in view through `holds`: once it is found released
// or deleted elsewhere, `changes` (Add, Delete) are no longer offered.
void FollowBookingInEventList(TViewOnlyHolds &holds, hv::db::DataSet &rows, const QList<QPushButton *> &changes);
// Delete of an event list's current row (disciplinary reports, warnings):
// `emptyText` when there is none; otherwise asks "Delete selected record?
// Are you sure?" and deletes the row with its audit row (`auditText`, the
// row's `keyField` as its key) in one transaction. A row another
// workstation has deleted meanwhile is told with `goneText`, with nothing
// written, and the list is read again; any other failure refreshes the
// list and passes on.
// `ask` false deletes without the question (a minor infraction warning).
void DeleteEventListRow(hv::db::DataSet &q, const char *keyField, const QString &emptyText, const QString &auditText,
                        const QString &table, const char *goneText, bool ask = true);
// The right to edit a warning: the classification level "FA" (trimmed),
// the booking neither released nor opened read-only.
bool TicketEditingRight();
// A report or warning is filed under its event as stored: inside the
// transaction that stores it, under the event's record lock (a
// TParentRecordLock on KREVENT, taken before that transaction, the lock
// every delete of the event takes too), the event `eventKey` is read
// again. One another workstation deleted meanwhile (or none at all)
// refuses the whole write with RecordGoneError (kEventGone followed by
// " Nothing was saved."): nothing is stored under a number the booking's
// next event may take, and no audit row is written.
void RequireEventStored(const QString &eventKey);
inline constexpr char kEventGone[] = "This event no longer exists: another user has deleted it.";
// What an officer opening a row another workstation has deleted is told.
inline constexpr char kDisplnGone[] = "This disciplinary report no longer exists: another user has deleted it.";
inline constexpr char kEvnPersonGone[] = "This person involved no longer exists: another user has deleted it.";
inline constexpr char kTicketGone[] = "This minor infraction warning no longer exists: another user has deleted it.";
// The officer has changed something that can still be stored: a new row,
// or an edit in which a value was changed, not held since (the booking
// found released or deleted elsewhere meanwhile: its window drops it as
// it goes, asking nothing, writing no row).
bool HasChanges(const hv::db::DataSet &q);
// Lets go of an edit in which nothing was changed (its record lock with
// it); an edit with changes, or a new row, is left for its window to
// decide.
void ReleaseUntouchedEdit(hv::db::DataSet &q);
// Today at midnight, and the time of day now on the suite's zero date.
QDateTime TodayDate();
QDateTime TimeOfDayNow();

}  // namespace events_detail
