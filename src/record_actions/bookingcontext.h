#pragma once
// What a record-view action needs to know about the booking in view: the
// booking data module with its booking number, person number, booking row
// in use, record modes and rights (filled by the record view as it opens a
// booking), and the officer working on it.
#include <QList>
#include <QString>

#include <functional>

class TdtmKarrow;
namespace hv::db {
class DataSet;
}

struct TBookingActionContext {
  TdtmKarrow &karrow;
  // The signed-in officer's person number and name, as the booking side's
  // main window holds them.
  QString officerPerNo;
  QString officerName;

  // The officer of the booking side (xsKRUserName) as the access data
  // module knows him.
  static TBookingActionContext forSignedInOfficer(TdtmKarrow &karrow);

  // Neither a released booking, nor a record opened read-only, nor a
  // booking the record view holds view-only.
  bool editable() const;
  bool released() const;
  // A right held as an access-level text is granted ("FA").
  static bool granted(const QString &level) { return level == QLatin1String("FA"); }
  // The booking dataset whose current row is the inmate in view.
  hv::db::DataSet &bookingRow() const;
  // One audit row of a booking action (JAILTRANSLOG); a failure raises, so
  // that a change written with it in one transaction is rolled back.
  void audit(const QString &key1, const QString &key2, const QString &key3, const QString &note2,
             const QString &eventTable, int event) const;
  // The same with KEY1 and KEY2 the booking row's BOOKNO and ECSOID.
  void auditBooking(const QString &key3, const QString &note2, const QString &eventTable, int event) const;
};


// Runs `work` in one transaction of the booking module's jail connection.
// `rows` are the datasets whose edits or inserts the work posts (their
// record locks taken before, outside the transaction). When anything
// fails, all of it is rolled back, each of `rows` is cancelled (its lock
// let go once) and read again as stored, and the error passes on.
void InBookingTransaction(TdtmKarrow &karrow, const QList<hv::db::DataSet *> &rows, const std::function<void()> &work);
