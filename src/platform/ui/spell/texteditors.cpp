#include "platform/ui/spell/texteditors.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace hv::ui {

namespace {

// Calls `f` with the editor as its own type; `otherwise` for other widgets.
template <class F, class R>
R withEditor(QWidget *control, F f, R otherwise) {
  if (auto *t = qobject_cast<QTextEdit *>(control)) return f(t);
  if (auto *p = qobject_cast<QPlainTextEdit *>(control)) return f(p);
  return otherwise;
}

}  // namespace

QTextDocument *editorDocument(QWidget *control) {
  return withEditor(control, [](auto *e) -> QTextDocument * { return e->document(); }, static_cast<QTextDocument *>(nullptr));
}

QWidget *editorViewport(QWidget *control) {
  return withEditor(control, [](auto *e) -> QWidget * { return e->viewport(); }, static_cast<QWidget *>(nullptr));
}

bool isEditorReadOnly(QWidget *control) {
  return withEditor(control, [](auto *e) { return e->isReadOnly(); }, true);
}

void setEditorCursor(QWidget *control, const QTextCursor &cursor) {
  withEditor(control, [&cursor](auto *e) {
    e->setTextCursor(cursor);
    return true;
  }, false);
}

QTextCursor editorCursorAt(QWidget *control, const QPoint &viewportPos) {
  return withEditor(control, [&viewportPos](auto *e) { return e->cursorForPosition(viewportPos); }, QTextCursor());
}

QRect editorCursorRect(QWidget *control, const QTextCursor &cursor) {
  return withEditor(control, [&cursor](auto *e) { return e->cursorRect(cursor); }, QRect());
}

QMenu *editorStandardMenu(QWidget *control, const QPoint &viewportPos) {
  return withEditor(control, [&viewportPos](auto *e) { return e->createStandardContextMenu(viewportPos); }, new QMenu);
}

}  // namespace hv::ui
