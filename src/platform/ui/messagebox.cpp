#include "platform/ui/messagebox.h"

#include <algorithm>

#include "platform/ui/cursor.h"
#include "platform/ui/formposition.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

namespace hv::ui {

namespace {

MessageResponder &responder() {
  static MessageResponder r;
  return r;
}
MessageGuard &guard() {
  static MessageGuard g;
  return g;
}

constexpr MsgButton kOrder[] = {mbYes,   mbNo,     mbOK,       mbCancel, mbAbort, mbRetry,
                                mbIgnore, mbAll,   mbNoToAll, mbYesToAll, mbHelp, mbClose};

QMessageBox::Icon iconOf(MsgKind k) {
  switch (k) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Custom: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QList<MsgButton> MessageRequest::orderedButtons() const {
  QList<MsgButton> list;
  for (MsgButton b : kOrder)
    if (buttons.testFlag(b)) list << b;
  if (list.isEmpty()) list << mbOK;
  return list;
}

MsgButton MessageRequest::effectiveDefault() const {
  const auto list = orderedButtons();
  if (defaultButton != mbNone && list.contains(defaultButton)) return defaultButton;
  if (list.contains(mbOK)) return mbOK;
  if (list.contains(mbYes)) return mbYes;
  return list.first();
}

MsgButton MessageRequest::escapeButton() const {
  const auto list = orderedButtons();
  for (MsgButton b : {mbCancel, mbNo, mbOK})
    if (list.contains(b)) return b;
  return mbNone;
}

QString MessageRequest::effectiveCaption() const {
  if (!caption.isEmpty()) return caption;
  switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Custom: break;
  }
  const QString app = QApplication::applicationDisplayName();
  return app.isEmpty() ? QApplication::applicationName() : app;
}

int modalResultOf(MsgButton b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    case mbNone: break;
  }
  return mrNone;
}

QString buttonCaption(MsgButton b) {
  switch (b) {
    case mbYes: return QStringLiteral("&Yes");
    case mbNo: return QStringLiteral("&No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAbort: return QStringLiteral("&Abort");
    case mbRetry: return QStringLiteral("&Retry");
    case mbIgnore: return QStringLiteral("&Ignore");
    case mbAll: return QStringLiteral("&All");
    case mbNoToAll: return QStringLiteral("N&o to All");
    case mbYesToAll: return QStringLiteral("Yes to &All");
    case mbHelp: return QStringLiteral("&Help");
    case mbClose: return QStringLiteral("&Close");
    case mbNone: break;
  }
  return {};
}

namespace {
// A box that stays within the room a box has on the screen (boxRoom): a
// text taller than that is shown whole in a scrolled area of the box,
// word-wrapped, its buttons below it as ever.
class FittingMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent *e) override {
    QMessageBox::showEvent(e);
    fit();
  }

 private:
  void fit() {
    const QSize room = boxRoom(this);
    if (width() <= room.width() && height() <= room.height()) return;
    auto *grid = qobject_cast<QGridLayout *>(layout());
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (grid && label && !findChild<QScrollArea *>(QStringLiteral("hvMessageText"))) {
      int row = 0, column = 0, rows = 1, columns = 1;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
      grid->removeWidget(label);
      auto *area = new QScrollArea(this);
      area->setObjectName(QStringLiteral("hvMessageText"));
      area->setFrameShape(QFrame::NoFrame);
      area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      area->setWidgetResizable(true);
      label->setWordWrap(true);
      area->setWidget(label);
      grid->addWidget(area, row, column, rows, columns);
      area->show();
    }
    setFixedSize(size().boundedTo(room));
    // Moved back onto the screen where the box as first sized reached
    // beyond it.
    if (const QScreen *screen = this->screen()) {
      const QRect avail = screen->availableGeometry();
      const QRect frame = frameGeometry();
      QPoint at = frame.topLeft();
      at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() + 1 - frame.width())));
      at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() + 1 - frame.height())));
      if (at != frame.topLeft()) move(at);
    }
  }
};
}  // namespace

std::unique_ptr<QMessageBox> createMessageBox(const MessageRequest &request, QWidget *parent) {
  std::unique_ptr<QMessageBox> box = std::make_unique<FittingMessageBox>(parent);
  box->setIcon(iconOf(request.kind));
  box->setWindowTitle(request.effectiveCaption());
  box->setText(request.text);
  box->setTextFormat(Qt::PlainText);
  const MsgButton def = request.effectiveDefault();
  const MsgButton esc = request.escapeButton();
  for (MsgButton b : request.orderedButtons()) {
    // Action role for all keeps the buttons in the order above on every desktop.
    QPushButton *pb = box->addButton(buttonCaption(b), QMessageBox::ActionRole);
    pb->setProperty("hvMessageResult", modalResultOf(b));
    if (b == def) box->setDefaultButton(pb);
    if (b == esc) box->setEscapeButton(pb);
  }
  return box;
}

int resultOfMessageBox(const QMessageBox &box, const MessageRequest &request) {
  if (QAbstractButton *b = box.clickedButton()) {
    const QVariant v = b->property("hvMessageResult");
    if (v.isValid()) return v.toInt();
  }
  const MsgButton esc = request.escapeButton();
  return esc == mbNone ? mrCancel : modalResultOf(esc);
}

namespace {
// Whether a window of the program shown now stays on top of the others.
bool programWindowStaysOnTop() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
    return w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  });
}

// The boxes asked for so far, and the texts of the last of them.
quint64 asked = 0;
QStringList &lastTexts() {
  static QStringList texts;
  return texts;
}
constexpr int kTextsKept = 16;
QList<BoxListener *> &listeners() {
  static QList<BoxListener *> list;
  return list;
}
}  // namespace

BoxListener::BoxListener(std::function<void(const QString &)> answered) : answered_(std::move(answered)) {
  listeners().append(this);
}

BoxListener::~BoxListener() { listeners().removeAll(this); }

quint64 boxesAsked() { return asked; }

QStringList boxTextsSince(quint64 count) {
  const QStringList &kept = lastTexts();
  const quint64 after = asked > count ? asked - count : 0;
  return kept.mid(kept.size() - int(qMin<quint64>(after, quint64(kept.size()))));
}

int messageDlg(const MessageRequest &request, QWidget *parent) {
  if (const MessageGuard &g = guard()) g(request);
  ++asked;
  lastTexts() << request.text;
  if (lastTexts().size() > kTextsKept) lastTexts().removeFirst();
  // The listeners hear the box once it is answered, those that still live.
  const auto tell = qScopeGuard([text = request.text] {
    const QList<BoxListener *> now = listeners();
    for (BoxListener *l : now)
      if (listeners().contains(l)) l->heard(text);
  });
  if (const MessageResponder &r = responder()) return r(request);
  // Without a window system (a command-line tool) the text goes to the
  // log and the default button answers.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
    qWarning("%s: %s", qPrintable(request.effectiveCaption()), qPrintable(request.text));
    return modalResultOf(request.effectiveDefault());
  }
  QWidget *owner = parent ? parent : QApplication::activeWindow();
  auto box = createMessageBox(request, owner);
  // A box is seen above the window that asked, whatever stays on top of
  // the program's other windows (the form designer, a "Working..." note):
  // never under it, its text or its buttons covered.
  if (programWindowStaysOnTop()) box->setWindowFlag(Qt::WindowStaysOnTopHint);
  // The user must see the normal pointer while the box waits for an answer.
  ScreenCursorOverride normal(Qt::ArrowCursor);
  execOutlivingItsWindow(*box, [&box] { return box->clickedButton() != nullptr; });
  return resultOfMessageBox(*box, request);
}

void execOutlivingItsWindow(QDialog &dialog, const std::function<bool()> &answered) {
  // The dialog is a window of its own, kept above the window it belongs to
  // by the window system alone (as that window's transient): the window
  // may go or hide while the dialog is shown or waits (a start-up window
  // freed through deleteLater, whose deletion the dialog's own event loop
  // carries out) without taking the dialog with it or hiding it. A dialog
  // hidden and shown again at once on the screen may be left unmapped by
  // the window manager, with nothing on screen and the program waiting.
  QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
  if (dialog.parentWidget()) dialog.setParent(nullptr, dialog.windowFlags());
  // Centred over the window, within its screen, as a dialog that belongs
  // to it; with no window showing, on the screen. A message box takes its
  // final size (its text wrapped) only as it is shown: it is centred again
  // at every change of size until it first reaches the screen, so that it
  // is seen where it belongs.
  struct Placing : QObject {
    QDialog *dialog = nullptr;
    QPointer<QWidget> over;
    bool done = false;
    void place() {
      QRect placed(QPoint(), dialog->frameGeometry().size().expandedTo(dialog->size()));
      const QScreen *screen = over ? over->screen() : dialog->screen();
      if (!screen) screen = QGuiApplication::primaryScreen();
      const QRect area = screen ? screen->availableGeometry() : QRect();
      placed.moveCenter(over ? over->frameGeometry().center() : area.center());
      if (screen) {
        placed.moveRight(std::min(placed.right(), area.right()));
        placed.moveBottom(std::min(placed.bottom(), area.bottom()));
        placed.moveLeft(std::max(placed.left(), area.left()));
        placed.moveTop(std::max(placed.top(), area.top()));
      }
      dialog->move(placed.topLeft());
    }
    bool eventFilter(QObject *, QEvent *e) override {
      if (done) return false;
      if (e->type() == QEvent::Resize) place();
      if (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) done = true;
      return false;
    }
  } placing;
  const bool centre = !dialog.testAttribute(Qt::WA_Moved);
  if (centre) {
    placing.dialog = &dialog;
    placing.over = owner && owner->isVisible() ? owner.data() : nullptr;
    dialog.ensurePolished();
    dialog.adjustSize();
    placing.place();
    dialog.installEventFilter(&placing);
  }
  auto stopPlacing = qScopeGuard([&dialog, &placing, centre] {
    if (centre) dialog.removeEventFilter(&placing);
  });
  const auto keepAbove = [&dialog, owner] {
    if (QWindow *w = dialog.windowHandle())
      w->setTransientParent(owner && owner->isVisible() ? owner->windowHandle() : nullptr);
  };
  // A window that hides while the dialog is up no longer holds it.
  struct OwnerHidden : QObject {
    std::function<void()> hidden;
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { hidden(); });
      return false;
    }
  } watch;
  watch.hidden = keepAbove;
  if (owner) owner->installEventFilter(&watch);
  auto stopWatching = qScopeGuard([&watch, owner] {
    if (owner) owner->removeEventFilter(&watch);
  });
  dialog.winId();
  keepAbove();
  // Should the dialog be hidden before its run's event loop starts, the
  // run's first pass shows it again, so that it never waits for an answer
  // with nothing on screen.
  QTimer::singleShot(0, &dialog, [&dialog, answered] {
    if (!dialog.isVisible() && !answered()) dialog.show();
  });
  dialog.exec();
}

int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton, QWidget *parent) {
  MessageRequest r;
  r.kind = kind;
  r.text = text;
  r.buttons = buttons;
  r.defaultButton = defaultButton;
  return messageDlg(r, parent);
}

void showMessage(const QString &text) { messageDlg(text, MsgKind::Custom, mbOK); }
void warningBox(const QString &text) { messageDlg(text, MsgKind::Warning, mbOK); }
void errorBox(const QString &text) { messageDlg(text, MsgKind::Error, mbOK); }
void informationBox(const QString &text) { messageDlg(text, MsgKind::Information, mbOK); }

MessageGuard setMessageGuard(MessageGuard g) {
  MessageGuard old = std::move(guard());
  guard() = std::move(g);
  return old;
}

MessageResponder setMessageResponder(MessageResponder r) {
  MessageResponder old = std::move(responder());
  responder() = std::move(r);
  return old;
}

ScopedMessageResponder::ScopedMessageResponder(QList<int> answers) : answers_(std::move(answers)) {
  previous_ = setMessageResponder([this](const MessageRequest &req) {
    requests_ << req;
    if (!answers_.isEmpty()) return answers_.takeFirst();
    return modalResultOf(req.effectiveDefault());
  });
}

ScopedMessageResponder::~ScopedMessageResponder() { setMessageResponder(std::move(previous_)); }

QStringList ScopedMessageResponder::texts() const {
  QStringList t;
  for (const auto &r : requests_) t << r.text;
  return t;
}

}  // namespace hv::ui
