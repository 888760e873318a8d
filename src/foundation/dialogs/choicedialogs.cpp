#include "foundation/dialogs/choicedialogs.h"

#include "platform/ui/formposition.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QEventLoop>
#include <QTimer>

namespace {

// A dialog that only its buttons close (no close box, Escape does nothing);
// one without buttons closes as any window does, with the result 0.
class ChoiceForm : public QDialog {
 public:
  explicit ChoiceForm(const QString &caption) : QDialog(nullptr) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void reject() override {
    if (closable) QDialog::reject();
  }
  bool closable = false;

 protected:
  void closeEvent(QCloseEvent *e) override {
    if (closable) QDialog::closeEvent(e);
    else e->ignore();
  }
};

void centreOnScreen(QWidget *w) {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

int widestText(const QFontMetrics &fm, const QStringList &texts) {
  int widest = 0;
  for (const QString &t : texts) widest = qMax(widest, fm.horizontalAdvance(t));
  return widest;
}

// Height of the text label on a form `clientWidth` wide: three lines, or
// enough lines for a text wider than the form.
int labelHeight(const QFontMetrics &fm, const QString &text, int clientWidth) {
  const int h = fm.height();
  const int textWidth = fm.horizontalAdvance(text);
  if (clientWidth > 0 && textWidth > clientWidth) return h * (textWidth / clientWidth + 3);
  return 3 * h;
}

// The text's label, word-wrapped; `scrolled`: in a scrolled area of that
// place, for a text taller than the room a box has on the screen.
QLabel *textLabel(QWidget *form, const QString &text, int left, int top, int height, bool scrolled = false) {
  auto *label = new QLabel(text);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!scrolled) {
    label->setParent(form);
    label->setGeometry(left, top, form->width() - 20, height);
    return label;
  }
  auto *area = new QScrollArea(form);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidgetResizable(true);
  area->setWidget(label);
  area->setGeometry(left, top, form->width() - 20, height);
  return label;
}

// A form's height, and its label's, within the room a box has: a label
// that would make it taller is given what is left (and scrolled).
bool fitHeight(const QSize &room, int &labelHeight, int &formHeight) {
  if (formHeight <= room.height()) return false;
  labelHeight = qMax(0, labelHeight - (formHeight - room.height()));
  formHeight = room.height();
  return true;
}

int runChoice(ChoiceForm &form, const QList<QPushButton *> &buttons) {
  for (int k = 0; k < buttons.size(); ++k) {
    buttons[k]->setAutoDefault(true);
    QObject::connect(buttons[k], &QPushButton::clicked, &form, [&form, k] { form.done(k + 1); });
  }
  form.closable = buttons.isEmpty();
  form.setFixedSize(form.size());
  centreOnScreen(&form);
  if (!buttons.isEmpty()) buttons.first()->setFocus();
  return form.exec();
}

// Ends a timed message's wait when its window is closed.
class TimedMessageCloseWatch : public QObject {
 public:
  explicit TimedMessageCloseWatch(QEventLoop *wait) : wait_(wait) {}
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Close) wait_->quit();
    return false;
  }

 private:
  QEventLoop *wait_;
};

}  // namespace

int ShowButtonChoiceDialog(const QString &Caption, const QString &Text, int, const QStringList &Buttons) {
  ChoiceForm form(Caption);
  const QFontMetrics fm(form.font());
  const int h = fm.height();
  const int n = static_cast<int>(Buttons.size());
  int b = widestText(fm, Buttons);
  const int row = n * (b + 10) + (n + 1) * 10;
  int width = 450;
  if (width < row || fm.horizontalAdvance(Text) < row) width = row;
  // Never wider than the screen holds: a button row too wide for it goes
  // on in rows above, from right to left as ever.
  const QSize room = hv::ui::boxRoom(&form);
  width = qMin(width, room.width());
  b = qMin(b, width - 30);
  const int perRow = qMax(1, (width - 10) / (b + 20));
  const int rowsAbove = n > 0 ? (n - 1) / perRow : 0;
  int lh = labelHeight(fm, Text, width);
  int height = lh + 4 * h + 22 + rowsAbove * 30;
  const bool scrolled = fitHeight(room, lh, height);
  form.resize(width, height);
  textLabel(&form, Text, 10, 10, lh, scrolled);
  QList<QPushButton *> buttons;
  for (int k = 1; k <= n; ++k) {
    auto *button = new QPushButton(Buttons[k - 1], &form);
    const int column = (k - 1) % perRow, line = (k - 1) / perRow;
    button->setGeometry(form.width() - (column + 1) * (b + 20), form.height() - 35 - line * 30, b + 10, 25);
    buttons << button;
  }
  return runChoice(form, buttons);
}

int ShowVerticalChoiceDialog(const QString &Caption, const QString &Text, const QStringList &Buttons) {
  ChoiceForm form(Caption);
  QFont measure(QStringLiteral("Courier New"));
  measure.setPointSizeF(form.font().pointSizeF());
  const QFontMetrics fm(measure);
  const int h = fm.height();
  const int b = widestText(fm, Buttons);
  int width = 500;
  if (width < b || fm.horizontalAdvance(Text) < b) width = b + 100;
  const QSize room = hv::ui::boxRoom(&form);
  width = qMin(width, room.width());
  int lh = labelHeight(fm, Text, width);
  int height = lh + 4 * h + 35 * static_cast<int>(Buttons.size());
  const bool scrolled = fitHeight(room, lh, height);
  form.resize(width, height);
  textLabel(&form, Text, 10, 22, lh, scrolled);
  QList<QPushButton *> buttons;
  for (int k = 1; k <= Buttons.size(); ++k) {
    auto *button = new QPushButton(Buttons[k - 1], &form);
    button->setGeometry((form.width() - b) / 2, lh + 22 + (k - 1) * 35, b, 25);
    buttons << button;
  }
  return runChoice(form, buttons);
}

void ShowTimedMessage(const QString &Caption, const QString &Text, int, int Seconds) {
  QWidget form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                            Qt::MSWindowsFixedSizeDialogHint);
  form.setWindowTitle(Caption);
  // The program takes no other input while the message shows; it still
  // paints, moves and answers the window manager.
  form.setWindowModality(Qt::ApplicationModal);
  const QFontMetrics fm(form.font());
  const QSize room = hv::ui::boxRoom(&form);
  const int width = qMin(450, room.width());
  int lh = labelHeight(fm, Text, width);
  int height = lh + 4 * fm.height() + 22;
  const bool scrolled = fitHeight(room, lh, height);
  form.resize(width, height);
  textLabel(&form, Text, 10, 10, lh, scrolled);
  form.setFixedSize(form.size());
  centreOnScreen(&form);
  // The wait runs the program's events (a timer, not a sleep): the message
  // is painted and the program stays alive for its seconds. Closed by the
  // window manager, it ends early.
  QEventLoop wait;
  TimedMessageCloseWatch watch(&wait);
  form.installEventFilter(&watch);
  form.show();
  if (Seconds > 0) {
    QTimer::singleShot(Seconds * 1000, &wait, &QEventLoop::quit);
    wait.exec();
  }
  form.removeEventFilter(&watch);
  form.close();
}
