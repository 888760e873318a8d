#include "platform/ui/formposition.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace hv::ui {

namespace {
QPointer<QWidget> &mainFormRef() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

void setMainForm(QWidget *w) { mainFormRef() = w; }
QWidget *mainForm() { return mainFormRef().data(); }

namespace {
// The frame's extra width and height: as it is once the window manager has
// framed the window; before that, a title bar's height and a border on
// each side are reckoned with. A window without a frame (the splash
// window) has none.
QSize frameExtra(const QWidget *w, bool *known = nullptr) {
  if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    if (known) *known = true;
    return {0, 0};
  }
  const QSize frame = w->frameGeometry().size() - w->geometry().size();
  const bool framed = w->isVisible() && frame != QSize(0, 0);
  if (known) *known = framed;
  if (framed) return frame;
  const int border = qMax(2, w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w));
  return QSize(2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + 2 * border);
}
}  // namespace

void placeWindow(QWidget *w, FormPosition position) {
  if (position == FormPosition::Designed) return;
  bool framed = false;
  const QSize size = w->size() + frameExtra(w, &framed);
  QWidget *host = mainForm();
  QRect area;
  if (position == FormPosition::MainFormCenter && host && host != w && host->isVisible()) {
    area = host->frameGeometry();
  } else {
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    area = s->availableGeometry();
  }
  // Where the frame's top left goes: the whole window, its title bar
  // too, within the available area.
  QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
  if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
    const QRect avail = s->availableGeometry();
    topLeft.setX(qBound(avail.left(), topLeft.x(), qMax(avail.left(), avail.right() + 1 - size.width())));
    topLeft.setY(qBound(avail.top(), topLeft.y(), qMax(avail.top(), avail.bottom() + 1 - size.height())));
  }
  // A window not framed yet is placed by its frame: the window manager
  // puts the frame there, whatever its title bar's height (placed by its
  // inside, the title bar of a window as tall as the screen began above
  // the screen).
  if (!framed && w->isWindow() && w->windowHandle())
    w->windowHandle()->setFramePosition(topLeft);
  else
    w->move(topLeft);
}

QSize sizeWithin(const QSize &designed, const QRect &available, const QSize &frame) {
  if (available.isEmpty()) return designed;
  return designed.boundedTo(available.size() - frame).expandedTo(QSize(1, 1));
}

QSize sizeWithinScreen(const QWidget *w, const QSize &designed) {
  const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return designed;
  return sizeWithin(designed, s->availableGeometry(), frameExtra(w));
}

void resizeWithinScreen(QWidget *w, const QSize &designed) {
  const QSize fit = sizeWithinScreen(w, designed);
  w->setMinimumSize(w->minimumSize().boundedTo(fit));
  w->resize(fit);
  if (!w->isVisible()) return;
  // A window on the screen (its frame known) is moved back within the
  // available area where its frame reaches beyond it.
  const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect avail = s->availableGeometry();
  const QRect frame = w->frameGeometry();
  QPoint at = frame.topLeft();
  at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() + 1 - frame.width())));
  at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() + 1 - frame.height())));
  if (at != frame.topLeft()) w->move(at);
}

QSize boxRoom(const QWidget *w) {
  const QSize smallest(1024, 768);
  const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const QSize screen = s ? s->availableGeometry().size().boundedTo(smallest) : smallest;
  return (screen - frameExtra(w)).expandedTo(QSize(1, 1));
}

int titleWidth(const QWidget *w) {
  QFont font = QApplication::font();
  font.setBold(true);
  const int bar = qMax(22, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
  // A window manager's title bar: the icon, three buttons and its margins.
  return QFontMetrics(font).horizontalAdvance(w->windowTitle()) + 6 * bar;
}

}  // namespace hv::ui
