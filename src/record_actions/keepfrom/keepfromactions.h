#pragma once
// The inmate's keep-from list (people he is to be kept from): adding a
// person (the pair of mirrored rows), deleting one with its mirror on the
// other person's list, and the reason asked for a delete.
#include <QDateTime>
#include <QString>

#include <functional>

#include "record_actions/bookingcontext.h"

namespace hv::db {
class RowsAsRead;
}

// Asks the officer for the reason of a delete; false when cancelled.
using TKeepFromReasonInput = std::function<bool(QString &reason)>;

// The "Reason for Deleting Keep From" dialog.
bool KeepFromReasonDialog(QString &reason, QWidget *parent = nullptr);

// The reason of a delete when the comment is mandatory: what the officer
// typed, or empty (cancelled, or longer than 8000 characters, after
// "Comment cannot be longer than 8000 characters").
QString AskDeleteKeepFromReason(const TKeepFromReasonInput &input);

// One side of a pair: the row copied to the history with who deleted it,
// why and when, the row deleted, the booking's KPFROM cleared on KARROW and
// KRHISTO when the person has no row left, and its audit row. Runs in the
// caller's transaction on the jail connection. `asShown`, when given, is
// the list whose current row is the entry: it is deleted through it, as
// the list read it (a row changed meanwhile raises RowChangedError);
// `asRead`, when given, holds the entry as read before the questions and
// deletes it only as read; else it goes by its key.
void DeleteKeepFromRecord(const TBookingActionContext &c, const QString &key, const QString &bookNo,
                          const QString &ecsoId, const QString &comment, const QString &kpfBookNo,
                          const QDateTime &deleteDate, hv::db::DataSet *asShown = nullptr,
                          hv::db::RowsAsRead *asRead = nullptr);

// The Delete Record action on the current row of the keep-from list:
// confirmation, the reason when mandatory, then both sides of the pair in
// one transaction, under both bookings' and both entries' record locks; the
// entry must still be as the officer saw it when he chose (else refused
// with the changed message, the lists read again, nothing deleted). True when the pair was deleted. Errors pass on after
// the rollback.
bool DeleteKeepFromExecute(const TBookingActionContext &c, const TKeepFromReasonInput &input);

// The Add Record action: the person picked and the pair written by the
// booking module; the audit row (naming the new entry) once a pair was
// added; KPFROM set while the inmate has keep-from rows. True when a pair
// was added. `editorsEditable` answers whether the comment editor and the
// check box open (the edit right with a row on the list).
bool AddKeepFromExecute(const TBookingActionContext &c, bool &editorsEditable);

// The number of keep-from rows of a person.
int KeepFromRowCount(TdtmKarrow &karrow, const QString &ecsoId);
