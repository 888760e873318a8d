#pragma once
// Helpers for tests that drive real windows on the offscreen platform:
// answering a modal window once it is up, letting the event loop idle,
// finding buttons by caption, and saving screenshots for the docs.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QEventLoop>
#include <QPointer>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace hv::test {

namespace detail {

// Once a check failed in a callback run on a modal window, the window (and
// every modal window that comes up after it) is closed as soon as it is up,
// until the test function (or its data row) ends: the modal loop returns,
// so the failure ends the test at once instead of leaving a box open until
// the watchdog. A window that does not close when asked (its way out asks
// a question of its own) is hidden, which ends its modal loop.
inline void closeModalsAfterFailure() {
  static QPointer<QTimer> closer;
  if (closer) return;
  auto *timer = new QTimer(QCoreApplication::instance());
  closer = timer;
  const QByteArray function(QTest::currentTestFunction()), tag(QTest::currentDataTag());
  auto asked = std::make_shared<QMap<QWidget *, int>>();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, function, tag, asked] {
    if (!QTest::currentTestFailed() || QByteArray(QTest::currentTestFunction()) != function ||
        QByteArray(QTest::currentDataTag()) != tag) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (++(*asked)[w] > 3) {
      w->hide();
    } else if (auto *d = qobject_cast<QDialog *>(w)) {
      d->reject();
    } else {
      w->close();
    }
  });
  timer->start();
}

}  // namespace detail

// Runs `act` on the first modal window that is not `except`, as soon as
// it is up (polled from the event loop the modal window runs). A check
// that fails in `act` (QVERIFY, QCOMPARE, QFAIL) closes the window and
// every modal window after it, so that the test ends as failed at once.
inline void whenModal(std::function<void(QWidget *)> act, QWidget *except = nullptr, int timeoutMs = 5000) {
  auto timer = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QPointer<QWidget> skip(except);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, skip, timeoutMs] {
    QWidget *w = QApplication::activeModalWidget();
    if (w && w != skip.data() && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(w);
      if (QTest::currentTestFailed()) detail::closeModalsAfterFailure();
    } else if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start();
}

// Runs the event loop for `ms` milliseconds, letting it wait for events
// (so that it goes idle in between).
inline void runEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The button below `parent` whose caption, without '&', is `caption`.
inline QAbstractButton *findButton(QWidget *parent, const QString &caption) {
  const auto buttons = parent->findChildren<QAbstractButton *>();
  for (QAbstractButton *b : buttons)
    if (b->text().remove(u'&') == QString(caption).remove(u'&')) return b;
  return nullptr;
}

// Saves a picture of the window as <HALVERN_SCREENSHOT_DIR>/<name>.png
// when that variable is set (used to refresh docs/screenshots).
inline void saveScreenshot(QWidget *w, const QString &name) {
  const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QApplication::processEvents();
  w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The colour most of the part of `w` between `fromX` and `toX` (in its own
// pixels; negative: from its right edge) is drawn in, 3 pixels inside its
// frame top and bottom: the colour behind a field's value, or behind a
// combo box's drop arrow.
inline QColor mostDrawnColour(QWidget *w, int fromX, int toX) {
  const QImage drawn = w->grab().toImage();
  const qreal ratio = qreal(drawn.width()) / w->width();
  if (fromX < 0) fromX += w->width();
  if (toX < 0) toX += w->width();
  QMap<QRgb, int> seen;
  for (int y = int(3 * ratio); y < drawn.height() - int(3 * ratio); ++y)
    for (int x = int(fromX * ratio); x < int(toX * ratio); ++x) ++seen[drawn.pixel(x, y)];
  QRgb most = 0;
  for (auto it = seen.begin(); it != seen.end(); ++it)
    if (it.value() > seen.value(most)) most = it.key();
  return QColor(most);
}

// The darkest colour drawn between x = fromX and toX (negative: from the
// right edge), inside the frame top and bottom: the colour of a drop arrow
// drawn there.
inline QColor darkestDrawnColour(QWidget *w, int fromX, int toX) {
  const QImage drawn = w->grab().toImage();
  const qreal ratio = qreal(drawn.width()) / w->width();
  if (fromX < 0) fromX += w->width();
  if (toX < 0) toX += w->width();
  QColor darkest = Qt::white;
  for (int y = int(3 * ratio); y < drawn.height() - int(3 * ratio); ++y)
    for (int x = int(fromX * ratio); x < int(toX * ratio); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      if (c.lightness() < darkest.lightness()) darkest = c;
    }
  return darkest;
}

// The officer's click on a menu-bar item.
inline void clickMenu(QMenuBar *bar, QAction *action) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

// Makes `w` the active window, as the officer's click on it does, so that
// its shortcuts answer.
inline void activate(QWidget *w) {
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
}

}  // namespace hv::test
