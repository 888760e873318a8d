#pragma once
// The value of one field of a dataset's current row as the officer saw it,
// against the value the row's next read (the one an edit begins with)
// finds stored: an input resting on a value another workstation changed
// since it was shown is refused.
#include <QMetaObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "platform/db/dataset.h"

namespace hv::ui {

class ShownValue {
 public:
  ShownValue(hv::db::DataSet &ds, const QString &fieldName);
  ~ShownValue();
  ShownValue(const ShownValue &) = delete;
  ShownValue &operator=(const ShownValue &) = delete;

  // Whether the value read again since is the one shown (true when the row
  // was not read again).
  bool stillStored() const;

 private:
  QVariant shown_;
  QVariant stored_;
  hv::db::FieldType type_ = hv::db::FieldType::String;
  QMetaObject::Connection reread_;
};

// Puts `ds` into edit on its current row, the row read again as the edit
// begins (a failure to begin throws). False when the value of `fieldName`
// read again is not the one shown: the officer is told once, and the edit
// is given up, the row showing its stored values (a save then finds
// nothing to store).
bool editAsShown(hv::db::DataSet &ds, const QString &fieldName);

// The same for every value of the row that comes from its table (binary
// values aside): a window whose record is only shown until the officer
// presses its Edit begins the edit only on the record as it showed it.
// One value changed by another workstation since: told once, the edit
// given up (its lock let go), the window showing the record as stored,
// so that the officer decides again on what is stored; false. `edit`,
// when given, begins the edit in place of the dataset's own (false from
// it: no edit, nothing told here). A record already in edit or insert is
// the officer's own: true.
bool editRecordAsShown(hv::db::DataSet &ds, const std::function<bool()> &edit = {});

}  // namespace hv::ui
