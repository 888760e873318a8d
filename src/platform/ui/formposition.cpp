#include "platform/ui/formposition.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace hv::ui {

namespace {
QPointer<QWidget> &mainFormRef() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

void setMainForm(QWidget *w) { mainFormRef() = w; }
QWidget *mainForm() { return mainFormRef().data(); }

void placeWindow(QWidget *w, FormPosition position) {
  if (position == FormPosition::Designed) return;
  const QSize size = w->frameGeometry().size().expandedTo(w->size());
  QWidget *host = mainForm();
  QRect area;
  if (position == FormPosition::MainFormCenter && host && host != w && host->isVisible()) {
    area = host->frameGeometry();
  } else {
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    area = s->availableGeometry();
  }
  QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
  if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
    const QRect avail = s->availableGeometry();
    topLeft.setX(qBound(avail.left(), topLeft.x(), qMax(avail.left(), avail.right() - size.width())));
    topLeft.setY(qBound(avail.top(), topLeft.y(), qMax(avail.top(), avail.bottom() - size.height())));
  }
  w->move(topLeft);
}

QSize sizeWithin(const QSize &designed, const QRect &available, const QSize &frame) {
  if (available.isEmpty()) return designed;
  return designed.boundedTo(available.size() - frame).expandedTo(QSize(1, 1));
}

QSize sizeWithinScreen(const QWidget *w, const QSize &designed) {
  const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return designed;
  // The frame is known once the window has been shown; before that, a
  // title bar's height and a border on each side are reckoned with.
  QSize frame = w->frameGeometry().size() - w->geometry().size();
  if (!w->isVisible() || frame == QSize(0, 0)) {
    const int border = qMax(2, w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w));
    frame = QSize(2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + 2 * border);
  }
  return sizeWithin(designed, s->availableGeometry(), frame);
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

int titleWidth(const QWidget *w) {
  QFont font = QApplication::font();
  font.setBold(true);
  const int bar = qMax(22, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
  // A window manager's title bar: the icon, three buttons and its margins.
  return QFontMetrics(font).horizontalAdvance(w->windowTitle()) + 6 * bar;
}

}  // namespace hv::ui
