#pragma once
// Controls that change a field beside the editors of dataeditors.h: the
// data-aware spin box, and the rules a plain control's change of a field
// passes (the same as a data-aware editor's).
#include <QSpinBox>
#include <QString>
#include <QVariant>

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"

namespace hv::ui {

// Spin box over an integer field: each step, wheel turn or number typed
// writes the field at once, the first one putting the record into edit as
// any other editor's first key does (its lock taken, the row read again
// and the value shown compared with the one stored: changed elsewhere, the
// step is refused once and the stored value shown). A spin box that takes
// no input (a record held for viewing only, a read-only field or dataset)
// is read-only: its arrows, keys and wheel step nothing. An empty field
// shows the minimum.
class DBSpinEdit : public DataAware<QSpinBox> {
  Q_OBJECT
 public:
  explicit DBSpinEdit(QWidget *parent = nullptr);

 private:
  void showValue();
  void stepped(int value);
};

// A plain control (a spin box, combo box, radio button or line edit not
// bound to a field) whose handler changes a field of a record: the change
// passes the rules of the data-aware editors. `fieldTakesInput`: whether
// the field may be changed now (FieldLink::canModify: not while the record
// is held for viewing only, the booking's hold included); the screen shows
// the control off or read-only otherwise. `writeField`: writes the value as
// a data-aware editor does (FieldLink::write): nothing while the field
// takes no input; the record put into edit, its lock taken and the value
// the control showed (the field's, before the change) compared with the
// one stored; a refusal told once in a Warning box. False when refused:
// the control shows the field's value again.
bool fieldTakesInput(hv::db::DataSet &ds, const QString &fieldName);
bool writeField(hv::db::DataSet &ds, const QString &fieldName, const QVariant &value);

}  // namespace hv::ui
