#include "platform/ui/action.h"

#include "platform/ui/typedinput.h"
#include "platform/ui/exceptions.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QStyle>
#include <QThread>
#include <QTimer>

namespace hv::ui {

namespace {

QList<Action *> &liveActions() {
  static QList<Action *> list;
  return list;
}

bool passRunning = false;

// Watches the main thread's event loop: one update pass when the loop is
// about to wait after something that can change what the commands show
// (a key, a mouse button or wheel, the focus, a window shown, hidden,
// closed or activated, a timer's time-out or a queued call), and one before
// a key press is matched against the shortcuts. Repaints, the pointer
// moving over the windows, cursor and style changes, the widgets' own
// timers (a blinking caret) and whatever the pass itself causes start
// none: a window nobody touches runs no pass, however often the loop wakes.
class IdleUpdater : public QObject {
 public:
  static void ensure() {
    static IdleUpdater *instance = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (instance || !app) return;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(app->thread());
    if (!d) return;
    instance = new IdleUpdater(app);
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, instance, &IdleUpdater::onIdle);
    app->installEventFilter(instance);
  }

 protected:
  bool eventFilter(QObject *receiver, QEvent *e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      Action::updateAll();
      return false;
    }
    if (!pending_ && !passRunning && startsPass(receiver, e)) pending_ = true;
    return false;
  }

 private:
  using QObject::QObject;

  static bool startsPass(QObject *receiver, const QEvent *e) {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::InputMethod:
      case QEvent::Drop:
      case QEvent::FocusIn:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Close:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::MetaCall:
        return true;
      case QEvent::Timer:
        // A QTimer's or single-shot timer's time-out runs the program's
        // code; a widget's own timers do not.
        return qobject_cast<QTimer *>(receiver) ||
               qstrcmp(receiver->metaObject()->className(), "QSingleShotTimer") == 0;
      default:
        return false;
    }
  }
  void onIdle() {
    if (!pending_) return;
    pending_ = false;
    Action::updateAll();
  }

  bool pending_ = true;
};

}  // namespace

Action::Action(QObject *parent) : QAction(parent) { init(); }

Action::Action(const QString &text, QObject *parent) : QAction(text, parent) { init(); }

Action::~Action() { liveActions().removeAll(this); }

void Action::init() {
  liveActions().append(this);
  IdleUpdater::ensure();
  // The widgets showing the action trigger it only while it is enabled;
  // execute() checks again after a fresh update.
  connect(this, &QAction::triggered, this, [this] { execute(); });
}

void Action::update() {
  if (!onUpdate_) return;
  runGuarded(onUpdate_);
}

bool Action::execute() {
  if (executing_) return false;
  // What is typed into a control of the action's window and not yet taken
  // counts, as leaving the control would take it; refused, or putting a
  // record into edit only now (the window shows the edit: the officer
  // decides again), nothing runs.
  const auto *owner = qobject_cast<const QWidget *>(parent());
  if (!handOverTypedInput(owner ? triggerWindow(owner) : nullptr)) return false;
  update();
  if (!isEnabled() || !onExecute_) return false;
  executing_ = true;
  runGuarded(onExecute_);
  executing_ = false;
  return true;
}

void Action::updateAll() {
  if (passRunning) return;
  passRunning = true;
  // Handlers may create or delete actions: walk a guarded copy.
  QList<QPointer<Action>> snapshot;
  for (Action *a : liveActions())
    if (a->hasUpdateHandler()) snapshot << a;
  for (const auto &a : snapshot)
    if (a) a->update();
  passRunning = false;
}

int captionClearWidth(const QPushButton *button, const QStringList &captions) {
  const QFontMetrics fm(button->font());
  const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  int widest = 0;
  for (QString caption : captions) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    widest = qMax(widest, fm.horizontalAdvance(caption));
  }
  return widest + 2 * (frame + kCaptionRoom);
}

ActionButton::ActionButton(QWidget *parent) : QPushButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_) action_->trigger();
  });
}

ActionButton::ActionButton(QAction *action, QWidget *parent) : ActionButton(parent) { setAction(action); }

void ActionButton::setAction(QAction *action) {
  if (action_) {
    disconnect(changed_);
    removeAction(action_);
  }
  action_ = action;
  if (!action) return;
  // Added to the button, the action's shortcut works in the button's window.
  addAction(action);
  changed_ = connect(action, &QAction::changed, this, &ActionButton::syncFromAction);
  syncFromAction();
}

void ActionButton::setCaption(const QString &caption) {
  caption_ = caption;
  if (action_) syncFromAction();
  else applyCaption(caption);
}

void ActionButton::setCaptionKeyOwnedElsewhere(bool elsewhere, bool sameCommand) {
  keyElsewhere_ = elsewhere;
  sameElsewhere_ = sameCommand;
  applyCaption(shownCaption_.isNull() ? text() : shownCaption_);
}

namespace {
// A caption without its Alt key's mark ("&&" stays a literal ampersand).
QString withoutAltKey(const QString &caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == u'&' && i + 1 < caption.size()) {
      if (caption.at(i + 1) == u'&') out += QStringLiteral("&&");
      else out += caption.at(i + 1);
      ++i;
      continue;
    }
    out += caption.at(i);
  }
  return out;
}
}  // namespace

void ActionButton::applyCaption(const QString &caption) {
  shownCaption_ = caption;
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
  // Two owners of one key make Qt run neither: the key stays with the
  // action's own shortcut, or with the command the window named, and then
  // the button underlines nothing.
  const bool elsewhere = keyElsewhere_ && !mnemonic.isEmpty();
  setText(elsewhere && !sameElsewhere_ ? withoutAltKey(caption) : caption);
  const bool taken = elsewhere || (action_ && action_->shortcuts().contains(mnemonic));
  setShortcut(taken ? QKeySequence() : mnemonic);
}

void ActionButton::syncFromAction() {
  if (!action_) return;
  applyCaption(caption_.isEmpty() ? action_->text() : caption_);
  setEnabled(action_->isEnabled());
  // Only our own hiding is undone: a button its window hid stays hidden
  // whatever its action does, and showing a button that was never hidden
  // would turn a button without a parent into a window of its own.
  if (!action_->isVisible()) {
    if (!isHidden() || hiddenByAction_) {
      hiddenByAction_ = true;
      hide();
    }
  } else if (hiddenByAction_) {
    hiddenByAction_ = false;
    show();
  }
  setToolTip(action_->toolTip());
  setCheckable(action_->isCheckable());
  setChecked(action_->isChecked());
  if (!action_->icon().isNull()) setIcon(action_->icon());
}

}  // namespace hv::ui
