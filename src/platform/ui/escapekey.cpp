#include "platform/ui/escapekey.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/dataeditors.h"

namespace hv::ui {

namespace {

class EscapeAction : public QObject {
 public:
  EscapeAction(QWidget *frame, std::function<void()> act) : QObject(frame), frame_(frame), act_(std::move(act)) {
    frame->installEventFilter(this);
    for (DBMemo *m : frame->findChildren<DBMemo *>()) m->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == frame_ && event->type() == QEvent::Show) {
      if (QWidget *w = frame_->window(); w && w != frame_ && window_ != w) {
        window_ = w;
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
    if (!memoHasFocus()) act_();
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
  QPointer<QWidget> window_;
};

}  // namespace

void installEscapeAction(QWidget *frame, std::function<void()> act) { new EscapeAction(frame, std::move(act)); }

}  // namespace hv::ui
