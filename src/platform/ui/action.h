#pragma once
// Actions: one command with an execute handler and an update handler,
// shared by the menus, pop-up menus, tool bars and buttons that show it.
// The update handlers run in an update pass whenever the program becomes
// idle (after the pending events are processed) and again just before a
// shortcut is matched and before an action executes, so that a command is
// never run on a stale enabled state.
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

  // Runs the update handler (when there is one).
  void update();
  // Update, then the execute handler when the action is enabled. Returns
  // true when the handler ran. An error escaping the handler goes to the
  // application's exception handler.
  bool execute();

  // One update pass over every action that has an update handler.
  static void updateAll();

 private:
  void init();
  Handler onExecute_;
  Handler onUpdate_;
  bool executing_ = false;
};

// A push button that shows an action: caption, enabled and visible state,
// tool tip and checked state follow the action; a click executes it.
class ActionButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ActionButton(QWidget *parent = nullptr);
  explicit ActionButton(QAction *action, QWidget *parent = nullptr);

  void setAction(QAction *action);
  QAction *action() const { return action_; }

 private:
  void syncFromAction();
  QPointer<QAction> action_;
  QMetaObject::Connection changed_;
};

}  // namespace hv::ui
