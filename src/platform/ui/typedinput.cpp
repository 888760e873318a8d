#include "platform/ui/typedinput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

#include "platform/db/editsbegun.h"

namespace hv::ui {

namespace {

struct Holder {
  QPointer<QWidget> control;
  std::function<bool()> holds;
  std::function<bool()> handOver;
};

std::vector<Holder> &holders() {
  static std::vector<Holder> list;
  return list;
}

bool handingOver = false;

// `inner` is `outer` or lies in it, also across the pop-ups `outer` opened
// (a picker's calendar, a combo's list).
bool within(const QWidget *inner, const QWidget *outer) {
  for (const QWidget *w = inner; w; w = w->parentWidget())
    if (w == outer) return true;
  return false;
}

// The registered control that holds typed text and `w` lies in.
Holder *holderOf(const QWidget *w) {
  if (!w) return nullptr;
  for (Holder &h : holders())
    if (h.control && within(w, h.control) && h.holds()) return &h;
  return nullptr;
}

// Hands over the typed text of every control of `window` (all windows when
// null) but those `target` lies in: a control's own parts (a picker's
// calendar button, a combo's list) are no trigger for it. False at the
// first refusal, and when a text taken put a record into edit that was
// not in edit as the officer set the trigger off (see typedinput.h).
bool handOver(const QWidget *window, const QWidget *target, bool *took = nullptr) {
  if (handingOver) return true;
  handingOver = true;
  const hv::db::EditsBegunWatch edits;
  bool ok = true;
  // A hand-over may bind or free controls: a copy, each checked again.
  std::vector<QPointer<QWidget>> controls;
  for (const Holder &h : holders())
    if (h.control) controls.push_back(h.control);
  for (const QPointer<QWidget> &c : controls) {
    if (!c || !c->isVisible() || (window && c->window() != window) || (target && within(target, c))) continue;
    Holder *h = nullptr;
    for (Holder &x : holders())
      if (x.control == c) h = &x;
    if (!h || !h->holds()) continue;
    if (took) *took = true;
    const std::function<bool()> take = h->handOver;
    try {
      ok = take();
    } catch (...) {
      handingOver = false;
      throw;
    }
    if (!ok) break;
  }
  handingOver = false;
  return ok && !edits.anyPending();
}

// A press of a button, a menu or menu-bar item, or a row of a list or grid
// starts an action (or opens the menu that does).
bool isTrigger(const QWidget *w) {
  if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMenu *>(w))
    return true;
  const auto *view = w->parentWidget() ? qobject_cast<const QAbstractItemView *>(w->parentWidget()) : nullptr;
  return view && view->viewport() == w;
}

// A control that would take a key's text as typed text.
bool takesText(const QObject *o) {
  return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o) ||
         qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o) ||
         (o->parent() && (qobject_cast<const QTextEdit *>(o->parent()) || qobject_cast<const QPlainTextEdit *>(o->parent())));
}

// Sees the triggers before their targets do (see typedinput.h).
class TypedInputWatch : public QObject {
 public:
  static void ensure() {
    static QPointer<TypedInputWatch> instance;
    QCoreApplication *app = QCoreApplication::instance();
    if (instance || !app) return;
    instance = new TypedInputWatch(app);
    app->installEventFilter(instance);
  }

 protected:
  bool eventFilter(QObject *receiver, QEvent *e) override {
    switch (e->type()) {
      case QEvent::FocusOut: {
        // A press that takes the focus from a control holding typed text:
        // the text is handed over here, before the control's own
        // leaving; refused, or putting its record into edit only now, the
        // press that left it starts nothing. The press is delivered right
        // after this (the mark is let go once it was).
        if (static_cast<QFocusEvent *>(e)->reason() != Qt::MouseFocusReason || handingOver) return false;
        Holder *h = holderOf(qobject_cast<QWidget *>(receiver));
        if (!h) return false;
        const std::function<bool()> take = h->handOver;
        handingOver = true;
        bool ok = true;
        try {
          const hv::db::EditsBegunWatch edits;
          ok = take() && !edits.anyPending();
        } catch (...) {
          handingOver = false;
          throw;
        }
        handingOver = false;
        if (!ok) {
          refusedByPress_ = true;
          QMetaObject::invokeMethod(this, [this] { refusedByPress_ = false; }, Qt::QueuedConnection);
        }
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto *w = qobject_cast<QWidget *>(receiver);
        if (!w) return false;
        // The double click of a press that started nothing starts nothing.
        if (e->type() == QEvent::MouseButtonDblClick && refusedPressOn_ == w) {
          refusedPressOn_ = nullptr;
          return true;
        }
        refusedPressOn_ = nullptr;
        bool stop = false;
        if (std::exchange(refusedByPress_, false))
          stop = isTrigger(w);
        else
          stop = isTrigger(w) && !handOver(triggerWindow(w), w);
        if (stop) refusedPressOn_ = w;
        return stop;
      }
      case QEvent::Shortcut: {
        const QWidget *window = nullptr;
        const QWidget *target = nullptr;
        if (auto *w = qobject_cast<QWidget *>(receiver)) {
          window = triggerWindow(w);
          target = w;
        } else if (auto *s = qobject_cast<QShortcut *>(receiver)) {
          window = triggerWindow(qobject_cast<QWidget *>(s->parent()));
        } else if (qobject_cast<QAction *>(receiver)) {
          // An action's key answers only in the active window.
          window = triggerWindow(QApplication::activeWindow());
        } else {
          return false;
        }
        bool took = false;
        if (!handOver(window, target, &took)) return true;
        if (!took || redispatching_) return false;
        // The text taken may have changed the window's commands (a caption
        // and with it its Alt key, an enabled state): the key is matched
        // again, against the commands as they are now.
        const QKeyCombination key = static_cast<QShortcutEvent *>(e)->key()[0];
        QMetaObject::invokeMethod(
            this,
            [this, key, win = QPointer<QWidget>(const_cast<QWidget *>(window)), anyWindow = !window] {
              redispatch(key, win, anyWindow, kActivationWaits);
            },
            Qt::QueuedConnection);
        return true;
      }
      case QEvent::KeyPress: {
        const auto *ke = static_cast<QKeyEvent *>(e);
        // An Alt key no command took (its command off, or none) types
        // nothing: its letter would go into the field as text, and the
        // next save would store it.
        if ((ke->modifiers() & Qt::AltModifier) && !(ke->modifiers() & Qt::ControlModifier) && !ke->text().isEmpty() &&
            takesText(receiver))
          return true;
        // Enter takes the text before the dialog's default button does.
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) || handingOver) return false;
        Holder *h = holderOf(qobject_cast<QWidget *>(receiver));
        // A grid's cell editor takes Enter itself (it ends the cell's edit).
        if (!h || qobject_cast<QAbstractItemView *>(h->control)) return false;
        return !handOver(h->control->window(), nullptr);
      }
      default:
        return false;
    }
  }

 private:
  using QObject::QObject;

  // A box the hand-over showed (a field's exit warns) took the window's
  // activation; the window manager gives it back a moment after the box
  // closes, and a command's key answers only in the active window: the
  // key waits for it (a second at most).
  static constexpr int kActivationWaits = 50;
  void redispatch(QKeyCombination key, const QPointer<QWidget> &win, bool anyWindow, int waits) {
    if (win && win->isVisible() && QApplication::activeWindow() != win && waits > 0) {
      QTimer::singleShot(20, this, [this, key, win, anyWindow, waits] { redispatch(key, win, anyWindow, waits - 1); });
      return;
    }
    // Sent where the focus is then (the control that held the text may
    // be gone: a grid's cell editor closes).
    QPointer<QWidget> to = win ? win->focusWidget() : QApplication::focusWidget();
    if (!to) to = win;
    if (!to || (!win && !anyWindow) || !to->isVisible()) return;
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    redispatching_ = true;
    QCoreApplication::sendEvent(to, &press);
    if (to) QCoreApplication::sendEvent(to, &release);
    redispatching_ = false;
  }

  bool refusedByPress_ = false;
  QPointer<QWidget> refusedPressOn_;
  bool redispatching_ = false;
};

// Sees a window's close before the window's own close handling.
class HandOverOnClose : public QObject {
 public:
  explicit HandOverOnClose(QWidget *window) : QObject(window), window_(window) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    if (handOver(window_, nullptr)) return false;
    event->ignore();
    return true;
  }

 private:
  QWidget *window_;
};

}  // namespace

void registerTypedInput(QWidget *control, std::function<bool()> holds, std::function<bool()> handOver) {
  if (!control) return;
  TypedInputWatch::ensure();
  auto &list = holders();
  // Entries of controls gone meanwhile are dropped on the way.
  std::erase_if(list, [control](const Holder &h) { return !h.control || h.control == control; });
  list.push_back(Holder{control, std::move(holds), std::move(handOver)});
}

void unregisterTypedInput(QWidget *control) {
  std::erase_if(holders(), [control](const Holder &h) { return !h.control || h.control == control; });
}

bool handOverTypedInput(const QWidget *window) { return handOver(window, nullptr); }

QWidget *triggerWindow(const QWidget *widget) {
  QWidget *w = widget ? widget->window() : nullptr;
  while (w && w->windowType() == Qt::Popup && w->parentWidget()) w = w->parentWidget()->window();
  return w;
}

void handOverTypedInputOnClose(QWidget *window) { window->installEventFilter(new HandOverOnClose(window)); }

}  // namespace hv::ui
