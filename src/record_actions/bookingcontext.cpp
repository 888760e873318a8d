#include "record_actions/bookingcontext.h"

#include <stdexcept>

#include "booking_data/dmKarrow.h"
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

bool TBookingActionContext::editable() const { return !karrow.xbIsRelease && !karrow.xbViewMode; }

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
  QStringList locks;
  for (hv::db::DataSet *r : rows) {
    auto *locking = dynamic_cast<TNvCustomMSQuery *>(r);
    locks << (locking ? locking->HeldLockName() : QString());
  }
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
    for (int i = 0; i < rows.size(); ++i) {
      hv::db::DataSet *r = rows[i];
      try {
        if (r->state() == hv::db::DataSetState::Edit || r->state() == hv::db::DataSetState::Insert) r->cancel();
      } catch (...) {
      }
      auto *locking = dynamic_cast<TNvCustomMSQuery *>(r);
      if (!locks[i].isEmpty() && (!locking || locking->HeldLockName() != locks[i])) DropRecordLock(&db, locks[i]);
      try {
        if (r->active()) RefreshAndRelocate(r);
      } catch (...) {
      }
    }
    throw;
  }
}
