#include "platform/ui/ownerwindow.h"

#include <QApplication>
#include <QWidget>

namespace hv::ui {

std::uintptr_t ownerWindowId() {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return 0;
  QWidget *owner = QApplication::activeWindow();
  if (!owner) {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("QMainWindow")) owner = w;
  }
  return owner ? static_cast<std::uintptr_t>(owner->winId()) : 0;
}

}  // namespace hv::ui
