#include "foundation/db/toggleflag.h"

#include "foundation/db/dbhelpers.h"
#include "platform/ui/messagebox.h"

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
      hv::ui::informationBox(FlagAlreadySetText());
      RefreshAndRelocate(&ds);
      return false;
    }
  }
  ds.fieldByName(field).setValue(!shown);
  return true;
}
