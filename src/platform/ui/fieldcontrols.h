#pragma once
// Controls that change a field beside the editors of dataeditors.h, under
// the same rules (FieldLink): the data-aware spin box.
#include <QSpinBox>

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

}  // namespace hv::ui
