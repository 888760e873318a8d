#include "platform/ui/commandkey.h"

#include <QKeyEvent>

namespace hv::ui {

bool isCommandKey(const QKeyEvent *e, bool editable) {
  const Qt::KeyboardModifiers command = editable ? Qt::KeyboardModifiers(Qt::AltModifier)
                                                 : (Qt::AltModifier | Qt::ControlModifier);
  if (!(e->modifiers() & command)) return false;
  const int k = e->key();
  return k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Alt && k != Qt::Key_Control;
}

}  // namespace hv::ui
