#pragma once
// The two kinds of free-text editor (QTextEdit and QPlainTextEdit) seen as
// one: spell checking works on either through these routines. For any
// other widget they answer null, an empty cursor or "read-only".
#include <QPoint>
#include <QRect>
#include <QTextCursor>

class QMenu;
class QTextDocument;
class QWidget;

namespace hv::ui {

QTextDocument *editorDocument(QWidget *control);
QWidget *editorViewport(QWidget *control);
bool isEditorReadOnly(QWidget *control);
void setEditorCursor(QWidget *control, const QTextCursor &cursor);
QTextCursor editorCursorAt(QWidget *control, const QPoint &viewportPos);
QRect editorCursorRect(QWidget *control, const QTextCursor &cursor);
// The editor's own context menu (cut, copy, paste, ...), owned by the caller.
QMenu *editorStandardMenu(QWidget *control, const QPoint &viewportPos);

}  // namespace hv::ui
