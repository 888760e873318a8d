#include "platform/ui/wayout.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/dataeditors.h"
#include "platform/ui/typedinput.h"

namespace hv::ui {

namespace {

const char *const kWayOutName = "hvWayOut";

// The way out a window holds (a child object of the window).
class WayOut : public QObject {
 public:
  WayOut(QWidget *window, std::function<void()> act) : QObject(window), act_(std::move(act)) {
    setObjectName(QLatin1String(kWayOutName));
  }
  void setAct(std::function<void()> act) { act_ = std::move(act); }
  const std::function<void()> &act() const { return act_; }
  bool running() const { return running_; }
  void setRunning(bool on) { running_ = on; }

 private:
  std::function<void()> act_;
  bool running_ = false;
};

WayOut *wayOutOf(const QWidget *window) {
  return window ? window->findChild<WayOut *>(QLatin1String(kWayOutName), Qt::FindDirectChildrenOnly) : nullptr;
}

// Esc in the window of a frame: its way out, but nothing in its memos.
class FrameEscape : public QObject {
 public:
  FrameEscape(QWidget *frame, std::function<void()> act, std::function<void()> escape)
      : QObject(frame), frame_(frame), act_(std::move(act)), escape_(std::move(escape)) {
    frame->installEventFilter(this);
    for (DBMemo *m : frame->findChildren<DBMemo *>()) m->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == frame_ && event->type() == QEvent::Show) {
      if (QWidget *w = frame_->window(); w && w != frame_ && window_ != w) {
        window_ = w;
        setWayOut(w, act_);
        w->installEventFilter(this);
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    // Esc in a memo stays there.
    if (dynamic_cast<DBMemo *>(watched)) return true;
    if (watched != window_.data()) return false;
    if (memoHasFocus()) return true;
    if (!escape_) {
      runWayOut(window_);
    } else if (hasWayOut(window_)) {
      // Not while the way out runs (a question it asks is open).
      escape_();
    }
    return true;
  }

 private:
  // The focus is in one of the frame's memos.
  bool memoHasFocus() const {
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !frame_->isAncestorOf(focus)) return false;
    for (QWidget *w = focus; w && w != frame_; w = w->parentWidget())
      if (dynamic_cast<DBMemo *>(w)) return true;
    return false;
  }

  QWidget *frame_;
  std::function<void()> act_;
  std::function<void()> escape_;
  QPointer<QWidget> window_;
};

}  // namespace

void setWayOut(QWidget *window, std::function<void()> act) {
  if (!window) return;
  if (WayOut *w = wayOutOf(window))
    w->setAct(std::move(act));
  else
    new WayOut(window, std::move(act));
}

bool hasWayOut(const QWidget *window) {
  const WayOut *w = wayOutOf(window);
  return w && !w->running();
}

bool runWayOut(QWidget *window) {
  WayOut *w = wayOutOf(window);
  if (!w || w->running()) return false;
  // The decision sees what is typed and not yet taken; a refused text,
  // or one that put a record into edit only now (the window shows the
  // edit, its Close turned into Cancel: the officer decides from that),
  // keeps the window (decided: it stays).
  if (!handOverTypedInput(window)) return true;
  // The window may be freed, or given another way out, by what it does.
  QPointer<WayOut> guard(w);
  const std::function<void()> act = w->act();
  w->setRunning(true);
  try {
    act();
  } catch (...) {
    if (guard) guard->setRunning(false);
    throw;
  }
  if (guard) guard->setRunning(false);
  return true;
}

void installWayOut(QWidget *frame, std::function<void()> act) { new FrameEscape(frame, std::move(act), {}); }

void installWayOut(QWidget *frame, std::function<void()> act, std::function<void()> escape) {
  new FrameEscape(frame, std::move(act), std::move(escape));
}

}  // namespace hv::ui
