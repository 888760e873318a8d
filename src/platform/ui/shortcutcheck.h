#pragma once
// The keys a window answers to, and who owns each: the shortcuts of its
// actions (in its widgets, its menu bar and the menus below it), its
// QShortcut objects, and the underlined Alt keys of its buttons, labels
// with a buddy, group boxes, tab bars and menu-bar titles. Two owners of one
// key that can be in effect at the same time make the key ambiguous: Qt then
// runs neither. Windows keep a test that their keys have one owner each.
//
// Only owners that the window shows now count (a control on a hidden page
// or a hidden tool bar owns nothing until it is shown), so a test checks the
// window in each of its states. Disabled owners do count: they may be
// enabled later.
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace hv::ui {

struct ShortcutOwner {
  QKeySequence key;
  QPointer<QObject> owner;  // the action, shortcut or widget
  // Where the key is in effect: null for the whole window, else the widget
  // (with its children when `withChildren`).
  QPointer<QWidget> scope;
  bool withChildren = true;
  QString description;  // e.g. `button "&Find" (pnlToolBar)`
};

// Every key the window answers to now, with its owners.
QList<ShortcutOwner> windowShortcuts(QWidget *window);

// One line per key with two or more owners that can be in effect together:
// "Alt+F: menu-bar title "&File"; action "&Find" (actFind)". Empty when every
// key has one owner.
QStringList ambiguousShortcuts(QWidget *window);

// The owners of one key (empty when none).
QList<ShortcutOwner> ownersOf(QWidget *window, const QKeySequence &key);

}  // namespace hv::ui
