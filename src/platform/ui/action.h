#pragma once
// Actions: one command with an execute handler and an update handler,
// shared by the menus, pop-up menus, tool bars and buttons that show it.
// The update handlers run in an update pass when the program becomes idle
// after input (a key, a click, the focus, a window shown or closed, a
// timer's time-out or a queued call; not the pointer moving or a repaint)
// and again just before a shortcut is matched and before an action
// executes, so that a command is never run on a stale enabled state. An
// update handler is cheap: it reads no database, changes no cursor and
// sets no style sheet.
#include <QAction>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace hv::ui {

class Action : public QAction {
  Q_OBJECT
 public:
  using Handler = std::function<void()>;

  explicit Action(QObject *parent = nullptr);
  Action(const QString &text, QObject *parent);
  ~Action() override;

  void setOnExecute(Handler h) { onExecute_ = std::move(h); }
  // The update handler sets the action's state (enabled, checked,
  // caption) through the action itself.
  void setOnUpdate(Handler h) { onUpdate_ = std::move(h); }
  bool hasUpdateHandler() const { return bool(onUpdate_); }
  const Handler &updateHandler() const { return onUpdate_; }

  // Runs the update handler (when there is one).
  void update();
  // Update, then the execute handler when the action is enabled. Returns
  // true when the handler ran. An error escaping the handler goes to the
  // application's exception handler.
  bool execute();
  // The execute handler is running.
  bool executing() const { return executing_; }

  // One update pass over every action that has an update handler.
  static void updateAll();

 private:
  void init();
  Handler onExecute_;
  Handler onUpdate_;
  bool executing_ = false;
};

// The least width of `button` that shows each of `captions` (its '&'
// marks aside) clear of the button's edges: a few pixels of room on both
// sides beyond the style's frame.
int captionClearWidth(const QPushButton *button, const QStringList &captions);
// The least room between a caption and its button's edge, on each side.
inline constexpr int kCaptionRoom = 8;

// A push button that shows an action: caption, enabled and visible state,
// tool tip and checked state follow the action; a click executes it.
// The caption's underlined Alt key presses the button, unless that key is
// already the action's own shortcut (the action answers it, once) or the
// window gives it to another command (setCaptionKeyOwnedElsewhere).
class ActionButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ActionButton(QWidget *parent = nullptr);
  explicit ActionButton(QAction *action, QWidget *parent = nullptr);

  void setAction(QAction *action);
  QAction *action() const { return action_; }

  // A caption of the button's own in place of the action's.
  void setCaption(const QString &caption);
  // The caption's Alt key belongs to another command of the window: the
  // button leaves the key to that command. Where that command runs the
  // same thing as the button (File > Exit beside Exit: `sameCommand`), the
  // caption keeps its underline; else it shows none, which would promise
  // that the key runs the button.
  void setCaptionKeyOwnedElsewhere(bool elsewhere, bool sameCommand = true);
  // Whether the caption's underlined key, taken from the button, runs the
  // same thing elsewhere in the window.
  bool captionKeyRunsTheSameElsewhere() const { return keyElsewhere_ && sameElsewhere_; }
  // The size the button takes where there is room (at least its caption's).
  void setPreferredSize(const QSize &size) {
    preferred_ = size;
    updateGeometry();
  }
  QSize sizeHint() const override { return QPushButton::sizeHint().expandedTo(preferred_); }
  QSize minimumSizeHint() const override { return QPushButton::sizeHint(); }

 private:
  void syncFromAction();
  void applyCaption(const QString &caption);
  QPointer<QAction> action_;
  QString caption_;
  QString shownCaption_;  // the caption as given, its Alt key marked
  bool keyElsewhere_ = false;
  bool sameElsewhere_ = true;
  bool hiddenByAction_ = false;  // hidden because its action was, not by its window
  QSize preferred_;
  QMetaObject::Connection changed_;
};

}  // namespace hv::ui
