#include "foundation/db/toggleflag.h"

#include <QScopeGuard>

#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/posttransaction.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"

bool ShownFlag(const hv::db::DataSet &ds, const QString &field) {
  const hv::db::Field &f = ds.fieldByName(field);
  return !f.isNull() && f.asBoolean();
}

QString FlagAlreadySetText() {
  return QStringLiteral("Another user has changed this record meanwhile: it already holds what you chose. "
                        "Nothing was saved.");
}

bool SetOppositeOfShown(hv::db::DataSet &ds, const QString &field, bool shown, const std::function<bool()> &edit) {
  using hv::db::DataSetState;
  const bool wasEditing = ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
  if (!wasEditing) {
    if (edit) {
      if (!edit()) return false;
    } else {
      ds.edit();
    }
    if (ShownFlag(ds, field) != shown) {
      ds.cancel();
      hv::ui::refusalBox(FlagAlreadySetText());
      RefreshAndRelocate(&ds);
      return false;
    }
  }
  ds.fieldByName(field).setValue(!shown);
  return true;
}

bool EditAsShown(hv::db::DataSet &ds, const QStringList &fields, const std::function<bool()> &edit) {
  return hv::ui::editRecordAsShown(ds, fields, edit, [&ds] { RefreshAndRelocate(&ds); });
}

namespace {

// Keeps the record lock of `ds` (a suite dataset) through a cancel and an
// edit of the same row while `on`; switched off, a lock no edit holds any
// more is let go.
template <class Locking>
bool KeepLockAs(hv::db::DataSet &ds, bool on) {
  auto *q = dynamic_cast<Locking *>(&ds);
  if (!q) return false;
  q->SetKeepLock(on);
  if (!on && ds.state() != hv::db::DataSetState::Edit && !q->HeldLockName().isEmpty()) q->UnlockRecord();
  return true;
}
void KeepLock(hv::db::DataSet &ds, bool on) {
  if (!KeepLockAs<TNvCustomMSQuery>(ds, on)) KeepLockAs<TNvMSTable>(ds, on);
}

}  // namespace

bool PostOrRefuse(hv::db::DataSet &ds, const QStringList &fields) {
  using hv::db::DataSetState;
  if (ds.state() != DataSetState::Edit && ds.state() != DataSetState::Insert) return true;
  try {
    ds.post();
    return true;
  } catch (const hv::db::RowNotChangedError &e) {
    const QString text = e.message();
    // Only the click is given up: values the officer had typed into the
    // row before it stay as typed, in edit under the lock he holds, over
    // the row as it is stored now.
    bool kept = false;
    if (ds.state() == DataSetState::Edit && dynamic_cast<const hv::db::RowChangedError *>(&e)) {
      KeepLock(ds, true);
      const auto letGo = qScopeGuard([&ds] { KeepLock(ds, false); });
      try {
        kept = RestOnStoredRow(ds, fields) > 0;
      } catch (...) {
      }
    }
    if (!kept) {
      try {
        if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.cancel();
      } catch (...) {
      }
    }
    hv::ui::refusalBox(text);
    if (!kept) RefreshAndRelocate(&ds);
    return false;
  }
}
