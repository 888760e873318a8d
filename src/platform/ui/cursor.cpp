#include "platform/ui/cursor.h"

#include "platform/ui/cursorcount.h"

#include <QCursor>
#include <QGuiApplication>

namespace hv::ui {

namespace {
// The program keeps at most one entry on Qt's override stack.
Qt::CursorShape g_shape = Qt::ArrowCursor;
bool g_pushed = false;
int g_changes = 0;
}  // namespace

Qt::CursorShape screenCursor() { return g_shape; }

int screenCursorChanges() { return g_changes; }

void setScreenCursor(Qt::CursorShape shape) {
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    g_shape = shape;
    return;
  }
  if (shape == Qt::ArrowCursor) {
    if (g_pushed) {
      QGuiApplication::restoreOverrideCursor();
      ++g_changes;
    }
    g_pushed = false;
  } else if (g_pushed) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
    ++g_changes;
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
    g_pushed = true;
    ++g_changes;
  }
  g_shape = shape;
}

ScreenCursorOverride::ScreenCursorOverride(Qt::CursorShape shape) : previous_(screenCursor()) {
  setScreenCursor(shape);
}

ScreenCursorOverride::~ScreenCursorOverride() { setScreenCursor(previous_); }

}  // namespace hv::ui
