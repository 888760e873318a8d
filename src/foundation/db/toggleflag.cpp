#include "foundation/db/toggleflag.h"

#include "foundation/db/dbhelpers.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/refusal.h"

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

QVariantList ShownValues(const hv::db::DataSet &ds, const QStringList &fields) {
  QVariantList shown;
  for (const QString &f : fields) shown << ds.fieldByName(f).value();
  return shown;
}

bool StillAsShown(const hv::db::DataSet &ds, const QStringList &fields, const QVariantList &shown) {
  for (int i = 0; i < fields.size(); ++i) {
    const QVariant stored = ds.fieldByName(fields[i]).value();
    const QVariant &seen = shown.value(i);
    const bool same = (stored.isNull() && seen.isNull()) || (!stored.isNull() && !seen.isNull() && stored == seen);
    if (!same) return false;
  }
  return true;
}

bool EditAsShown(hv::db::DataSet &ds, const QStringList &fields, const std::function<bool()> &edit) {
  using hv::db::DataSetState;
  if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) return true;
  const QVariantList shown = ShownValues(ds, fields);
  if (edit) {
    if (!edit()) return false;
  } else {
    ds.edit();
  }
  if (StillAsShown(ds, fields, shown)) return true;
  ds.cancel();
  hv::ui::refusalBox(hv::db::rowChangedMessage());
  RefreshAndRelocate(&ds);
  return false;
}
