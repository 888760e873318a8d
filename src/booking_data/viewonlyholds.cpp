#include "booking_data/viewonlyholds.h"

#include "booking_data/dmKarrow.h"
#include "foundation/db/nvdatasets.h"

QString BookingRecordsViewOnlyReason(const TdtmKarrow &d) {
  if (d.xbViewMode) return QStringLiteral("the booking was opened read-only");
  if (d.xbIsRelease && d.xsEditReleasedInmate != QLatin1String("FA"))
    return QStringLiteral("a released booking, without the right to edit released bookings");
  return {};
}

QString BookingViewOnlyReason(const TdtmKarrow &d, std::initializer_list<QString> rights) {
  if (const QString r = BookingRecordsViewOnlyReason(d); !r.isEmpty()) return r;
  bool granted = d.xsKRAccessLevel == QLatin1String("FA");
  for (const QString &r : rights) granted = granted && r == QLatin1String("FA");
  return granted ? QString() : QStringLiteral("the officer has no right to change it");
}

QString LockedViewOnlyReason(const QString &lockMessage) {
  return QStringLiteral("another workstation holds it: ") + lockMessage.trimmed();
}

void TViewOnlyHolds::hold(const QList<hv::db::DataSet *> &datasets, const QString &reason) {
  if (reason.isEmpty()) return;
  for (hv::db::DataSet *ds : datasets)
    if (ds) holds_.push_back(std::make_unique<hv::db::DataSet::ViewOnlyHold>(*ds, reason));
}

TLockRefusalHold::TLockRefusalHold(TNvMSQuery &row, QList<hv::db::DataSet *> with, TViewOnlyHolds &holds)
    : row_(row) {
  with.prepend(&row);
  row.onLockRefused = [this, with, &holds](const ENvDBLockError &e) {
    if (refused_) return;
    refused_ = true;
    holds.hold(with, LockedViewOnlyReason(e.message()));
  };
}

TLockRefusalHold::~TLockRefusalHold() { row_.onLockRefused = nullptr; }
