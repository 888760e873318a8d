#pragma once
// The values of a dataset's current row as the officer saw them, against
// the values the row's next read (the one an edit begins with) finds
// stored: an input or a change resting on a value another workstation
// changed since it was shown is refused. One comparison serves every such
// edit (of one control's field, of a list of fields, of the whole record),
// on the embedded suite and through FreeTDS alike.
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "platform/db/dataset.h"

namespace hv::ui {

// Whether `stored`, a value of a field of type `type` read again, is the
// value `shown` as the window showed it. The value read again comes
// through the driver, and one this program wrote may come back in the
// driver's own form: a date and time within SQL Server's 3.33 ms steps or
// to the second (the embedded suite), where no control shows less than a
// second; a money or decimal as the nearest double; a char(n) padded with
// blanks. A null shows as an empty text or an unticked box.
bool sameValueShown(hv::db::FieldType type, const QVariant &shown, const QVariant &stored);

// The values of `fields` the current row shows, taken before the row is
// read again under its lock (a field the row lacks throws)...
QVariantList shownValues(const hv::db::DataSet &ds, const QStringList &fields);
// ... and whether the row, as read again, still holds them as shown
// (sameValueShown): what a change that tells its refusal itself (after
// its transaction has ended, say) compares.
bool stillAsShown(const hv::db::DataSet &ds, const QStringList &fields, const QVariantList &shown);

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

// The same for the values of `fields` alone: the state a change was
// decided on (a watch's end, a case's bond side, a movement's flags).
// `afterRefusal`, when given, runs once the refusal was told (a window
// that reads its list again there).
bool editRecordAsShown(hv::db::DataSet &ds, const QStringList &fields, const std::function<bool()> &edit = {},
                       const std::function<void()> &afterRefusal = {});

}  // namespace hv::ui
