#include "record_actions/bookingcontext.h"

#include <stdexcept>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/signedinofficer.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/translog.h"
#include "reports/inmatedetails/inmatedetails.h"

TBookingActionContext TBookingActionContext::forSignedInOfficer(TdtmKarrow &karrow) {
  TBookingActionContext c{karrow, {}, {}};
  if (dtmAccess) {
    // Kept since the sign-in: the update handlers build a context on every
    // pass.
    const TSignedInOfficer officer = SignedInOfficer(*dtmAccess, karrow.xsKRUserName);
    c.officerPerNo = officer.perNo;
    c.officerName = officer.name;
  }
  return c;
}

// A booking the record view holds view-only (found released or deleted by
// another workstation while it showed it) is not editable either; the hold
// is kept in memory, so an update handler reads nothing to know it.
bool TBookingActionContext::editable() const {
  return !karrow.xbIsRelease && !karrow.xbViewMode && HeldBookingViewOnlyReason().isEmpty();
}

bool TBookingActionContext::released() const { return karrow.xbIsRelease; }

hv::db::DataSet &TBookingActionContext::bookingRow() const {
  if (!karrow.xsJailTableInUse) throw std::runtime_error("No booking is in view.");
  return *karrow.xsJailTableInUse;
}

void TBookingActionContext::audit(const QString &key1, const QString &key2, const QString &key3, const QString &note2,
                                  const QString &eventTable, int event) const {
  hv::inmatedetails::WriteKarrowTransLogIn(karrow.dbJAIL, key1, key2, key3, note2, eventTable, TnvTransEventType(event));
}

void TBookingActionContext::auditBooking(const QString &key3, const QString &note2, const QString &eventTable,
                                         int event) const {
  hv::db::DataSet &b = bookingRow();
  audit(b.fieldByName(QStringLiteral("BOOKNO")).asString(), b.fieldByName(QStringLiteral("ECSOID")).asString(), key3,
        note2, eventTable, event);
}


void InBookingTransaction(TdtmKarrow &karrow, const QList<hv::db::DataSet *> &rows, const std::function<void()> &work) {
  TNvSQLDatabase &db = karrow.dbJAIL;
  db.startTransaction();
  try {
    work();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (...) {
    }
    // Each row's lock goes with its edit, once: a lock let go inside the
    // transaction was dropped as it ended (the lock layer waits for the
    // end), and dropping it again here would drop a table that is gone or
    // that another holder of the program has taken since.
    for (hv::db::DataSet *r : rows) {
      try {
        if (r->state() == hv::db::DataSetState::Edit || r->state() == hv::db::DataSetState::Insert) r->cancel();
      } catch (...) {
      }
      try {
        if (r->active()) RefreshAndRelocate(r);
      } catch (...) {
      }
    }
    throw;
  }
}
