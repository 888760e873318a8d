#include "platform/ui/shortcutcheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSet>
#include <QTabBar>
#include <QWidget>

#include "platform/ui/action.h"

namespace hv::ui {

namespace {

QString nameOf(const QObject *o) {
  if (!o) return QString();
  if (!o->objectName().isEmpty()) return o->objectName();
  for (const QObject *p = o->parent(); p; p = p->parent())
    if (!p->objectName().isEmpty()) return QStringLiteral("in ") + p->objectName();
  return QString::fromLatin1(o->metaObject()->className());
}

bool shownIn(const QWidget *w, const QWidget *window) {
  return w && (w == window || (w->window() == window && w->isVisibleTo(window)));
}

// Whether an action's shortcut can act in the window now: one of the
// widgets that show it is visible there, a menu counting when its own
// entry can be reached (a pop-up menu that no menu bar holds only while it
// is open).
bool actionReachable(const QAction *a, const QWidget *window, int depth = 0) {
  if (!a || !a->isVisible() || depth > 8) return false;
  const auto objects = a->associatedObjects();
  for (QObject *o : objects) {
    if (auto *menu = qobject_cast<QMenu *>(o)) {
      if (menu->isVisible() && menu->window() == menu && menu->parentWidget() &&
          menu->parentWidget()->window() == window)
        return true;
      if (actionReachable(menu->menuAction(), window, depth + 1)) return true;
      continue;
    }
    if (auto *w = qobject_cast<QWidget *>(o); w && shownIn(w, window)) return true;
  }
  return false;
}

void addActionKeys(QList<ShortcutOwner> &out, QAction *a, QWidget *window) {
  if (!actionReachable(a, window)) return;
  QWidget *scope = nullptr;
  bool withChildren = true;
  switch (a->shortcutContext()) {
    case Qt::WidgetShortcut:
    case Qt::WidgetWithChildrenShortcut:
      for (QObject *o : a->associatedObjects())
        if (auto *w = qobject_cast<QWidget *>(o); w && !qobject_cast<QMenu *>(w) && !qobject_cast<QMenuBar *>(w)) {
          scope = w;
          break;
        }
      withChildren = a->shortcutContext() == Qt::WidgetWithChildrenShortcut;
      break;
    default:
      break;
  }
  for (const QKeySequence &k : a->shortcuts()) {
    if (k.isEmpty()) continue;
    out << ShortcutOwner{k, a, scope, withChildren,
                         QStringLiteral("action \"%1\" (%2)").arg(a->text(), nameOf(a))};
  }
}

// Whether two owners can be in effect at the same time.
bool overlap(const ShortcutOwner &a, const ShortcutOwner &b) {
  if (!a.scope || !b.scope) return true;
  if (a.scope == b.scope) return true;
  if (a.withChildren && a.scope->isAncestorOf(b.scope)) return true;
  if (b.withChildren && b.scope->isAncestorOf(a.scope)) return true;
  return false;
}

}  // namespace

QList<ShortcutOwner> windowShortcuts(QWidget *window) {
  QList<ShortcutOwner> out;
  if (!window) return out;
  QSet<QAction *> actions;
  const auto collect = [&actions](QWidget *w) {
    for (QAction *a : w->actions()) actions.insert(a);
  };
  collect(window);
  const auto widgets = window->findChildren<QWidget *>();
  for (QWidget *w : widgets) collect(w);
  for (QAction *a : window->findChildren<QAction *>()) actions.insert(a);
  for (QAction *a : std::as_const(actions)) addActionKeys(out, a, window);

  for (QShortcut *s : window->findChildren<QShortcut *>()) {
    auto *parent = qobject_cast<QWidget *>(s->parent());
    if (!parent || !shownIn(parent, window)) continue;
    const bool widgetScope = s->context() == Qt::WidgetShortcut || s->context() == Qt::WidgetWithChildrenShortcut;
    for (const QKeySequence &k : s->keys())
      if (!k.isEmpty())
        out << ShortcutOwner{k, s, widgetScope ? parent : nullptr, s->context() != Qt::WidgetShortcut,
                             QStringLiteral("shortcut (%1)").arg(nameOf(s))};
  }

  for (QWidget *w : widgets) {
    if (!shownIn(w, window)) continue;
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
      // A button owns its shortcut, and the key its caption underlines: an
      // underline whose key was taken from the button promises the officer
      // a key that runs something else. Only the key of the button's own
      // action, or of the same command elsewhere, is no second owner.
      const QKeySequence underlined = QKeySequence::mnemonic(b->text());
      const auto *ab = qobject_cast<ActionButton *>(b);
      const bool itsAction = ab && ((ab->action() && ab->action()->shortcuts().contains(underlined)) ||
                                    ab->captionKeyRunsTheSameElsewhere());
      QList<QKeySequence> keys;
      if (!b->shortcut().isEmpty()) keys << b->shortcut();
      if (!underlined.isEmpty() && !itsAction && !keys.contains(underlined)) keys << underlined;
      for (const QKeySequence &k : keys)
        out << ShortcutOwner{k, b, nullptr, true, QStringLiteral("button \"%1\" (%2)").arg(b->text(), nameOf(b))};
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
      const QKeySequence k = QKeySequence::mnemonic(l->text());
      if (l->buddy() && !k.isEmpty())
        out << ShortcutOwner{k, l, nullptr, true, QStringLiteral("label \"%1\" (%2)").arg(l->text(), nameOf(l))};
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
      const QKeySequence k = QKeySequence::mnemonic(g->title());
      if (!k.isEmpty())
        out << ShortcutOwner{k, g, nullptr, true, QStringLiteral("group box \"%1\" (%2)").arg(g->title(), nameOf(g))};
    } else if (auto *t = qobject_cast<QTabBar *>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        const QKeySequence k = QKeySequence::mnemonic(t->tabText(i));
        if (t->isTabVisible(i) && !k.isEmpty())
          out << ShortcutOwner{k, t, nullptr, true, QStringLiteral("tab \"%1\" (%2)").arg(t->tabText(i), nameOf(t))};
      }
    } else if (auto *m = qobject_cast<QMenuBar *>(w)) {
      for (QAction *a : m->actions()) {
        const QKeySequence k = QKeySequence::mnemonic(a->text());
        if (a->isVisible() && !k.isEmpty())
          out << ShortcutOwner{k, m, nullptr, true, QStringLiteral("menu-bar title \"%1\"").arg(a->text())};
      }
    }
  }
  return out;
}

QList<ShortcutOwner> ownersOf(QWidget *window, const QKeySequence &key) {
  QList<ShortcutOwner> r;
  for (const ShortcutOwner &o : windowShortcuts(window))
    if (o.key.matches(key) == QKeySequence::ExactMatch) r << o;
  return r;
}

QStringList ambiguousShortcuts(QWidget *window) {
  QMap<QString, QList<ShortcutOwner>> byKey;
  for (const ShortcutOwner &o : windowShortcuts(window)) byKey[o.key.toString(QKeySequence::PortableText)] << o;
  QStringList lines;
  for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
    const QList<ShortcutOwner> &owners = it.value();
    bool clash = false;
    for (int i = 0; i < owners.size() && !clash; ++i)
      for (int j = i + 1; j < owners.size() && !clash; ++j) clash = overlap(owners[i], owners[j]);
    if (!clash) continue;
    QStringList who;
    for (const ShortcutOwner &o : owners) who << o.description;
    lines << it.key() + QStringLiteral(": ") + who.join(QStringLiteral("; "));
  }
  return lines;
}

}  // namespace hv::ui
