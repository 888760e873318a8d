#pragma once

#include <QString>

#include "booking_data/viewonlyholds.h"
#include "platform/db/dataset.h"

// The record a window shows (the current row of `shown`) was deleted by
// another workstation: its row is no longer stored, or the window, pinned
// to it, was already found showing a record deleted elsewhere (its list
// then shows no row). A record being added here is not stored yet. For the
// window's actions that act on the stored record alone (its print), which
// then tell the deletion instead of acting on nothing.
inline bool ShownRecordDeletedElsewhere(hv::db::DataSet &shown) {
  if (shown.state() == hv::db::DataSetState::Insert) return false;
  if (!shown.active() || shown.isEmpty()) return HeldRecordViewOnlyReason() == QLatin1String(kDeletedElsewhereReason);
  const hv::db::Field *key = shown.findField(QStringLiteral("UNIQUEKEY"));
  return key && RowGone(shown, key->asString());
}
