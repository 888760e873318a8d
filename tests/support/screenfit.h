#pragma once
// Whether a window's controls can be reached on a small screen: the size a
// window takes on a screen of a given size, and the controls that lie
// outside the window (or outside the scrolled area that holds them) or are
// squeezed below their minimum size, and scrolled pages wider than their
// area, on every page of every tab widget.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "platform/ui/formposition.h"

namespace hv::test {

// The size a window designed at `designed` takes on a screen of `screen`
// pixels, below a title bar.
inline QSize sizeOnScreen(const QSize &designed, const QSize &screen = QSize(1024, 768)) {
  return hv::ui::sizeWithin(designed, QRect(QPoint(0, 0), screen), QSize(0, 30));
}

// Where a box or dialog shown now lies beyond its screen's available
// area, or is bigger than a 1024 x 768 screen (its frame included): ""
// when it fits.
inline QString shownBeyondScreen(const QWidget *w) {
  const QRect shown = w->frameGeometry().united(w->geometry());
  const QRect area = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  if (shown.width() <= 1024 && shown.height() <= 768 && area.contains(shown)) return {};
  return QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6 at %7,%8")
      .arg(shown.x())
      .arg(shown.y())
      .arg(shown.width())
      .arg(shown.height())
      .arg(area.width())
      .arg(area.height())
      .arg(area.x())
      .arg(area.y());
}

namespace detail {

inline QString nameOf(const QWidget *w, const QString &where) {
  return where + u'/' + (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName());
}

// The widget inside which `c` must lie: the content of the scroll area
// that holds it, else the window.
inline QWidget *areaOf(QWidget *c, QWidget *window) {
  for (QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto *s = qobject_cast<QScrollArea *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
      if (s->widget() == p) return p;
  return window;
}

inline void checkShown(QWidget *window, const QString &where, QStringList &problems) {
  QApplication::processEvents();
  for (QWidget *c : window->findChildren<QWidget *>()) {
    if (!c->isVisible() || c->isWindow() || qobject_cast<QTabBar *>(c->parentWidget()) ||
        qobject_cast<QComboBox *>(c->parentWidget()))
      continue;
    const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                         qobject_cast<QComboBox *>(c) || qobject_cast<QGroupBox *>(c) ||
                         qobject_cast<QAbstractScrollArea *>(c);
    if (!control) continue;
    const QString name = nameOf(c, where);
    QWidget *area = areaOf(c, window);
    const QRect r(c->mapTo(area, QPoint(0, 0)), c->size());
    if (!area->rect().contains(r))
      problems << QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                      .arg(name)
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(area->width())
                      .arg(area->height());
    if (auto *scroll = qobject_cast<QScrollArea *>(c)) {
      // A page scrolls up and down only: nothing of it lies beyond its
      // right edge.
      if (scroll->widget() && scroll->widget()->width() > scroll->viewport()->width())
        problems << QStringLiteral("%1 is %2 px wide in %3 px").arg(name).arg(scroll->widget()->width()).arg(scroll->viewport()->width());
    }
    if (qobject_cast<QAbstractScrollArea *>(c)) continue;
    const QSize m = c->minimumSizeHint();
    if (c->width() < m.width() || c->height() < m.height())
      problems << QStringLiteral("%1 %2x%3 < %4x%5").arg(name).arg(c->width()).arg(c->height()).arg(m.width()).arg(m.height());
  }
}

}  // namespace detail

// The controls (buttons, edits, lists, group boxes, scrolled areas) of
// `window` as it is now sized that lie outside it or outside the scrolled
// area that holds them, or are smaller than their minimum size; each page
// of each tab widget is shown in turn and the first page shown again.
inline QStringList controlsOffWindow(QWidget *window) {
  QStringList problems;
  detail::checkShown(window, window->objectName(), problems);
  for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
    if (!tabs->isVisible()) continue;
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      detail::checkShown(window, window->objectName() + u'/' + tabs->tabText(i), problems);
    }
    tabs->setCurrentIndex(current);
  }
  problems.removeDuplicates();
  return problems;
}

// What keeps the window `window`, designed at `designed`, from being used
// on a 1024 x 768 screen: opened larger than its own screen's available
// area (and its least size), not taking the size such a screen gives it, or controls out of
// reach at that size (controlsOffWindow).
inline QStringList unreachableOnSmallScreen(QWidget *window, const QSize &designed) {
  QStringList problems;
  // Within the available area of the screen it opened on, unless that is
  // smaller than the window can be.
  const QRect area = window->screen()->availableGeometry();
  const QSize opened = window->frameGeometry().size();
  const QSize least = window->minimumSize() + (opened - window->size());
  if ((opened.width() > area.width() && opened.width() > least.width()) ||
      (opened.height() > area.height() && opened.height() > least.height()))
    problems << QStringLiteral("opened at %1x%2 on a %3x%4 area").arg(opened.width()).arg(opened.height()).arg(area.width()).arg(area.height());
  const QSize fit = sizeOnScreen(designed);
  window->resize(fit);
  if (window->size() != fit)
    problems << QStringLiteral("takes %1x%2, not %3x%4").arg(window->width()).arg(window->height()).arg(fit.width()).arg(fit.height());
  return problems + controlsOffWindow(window);
}

// Runs the tests of `T` on the offscreen platform with one screen of
// 1024 x 768 (a test program's main()).
template <class T>
int execOnSmallScreen(int argc, char **argv) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screen.json"));
  {
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [{"name": "officer", "x": 0, "y": 0, "width": 1024, "height": 768,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  }
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
  QApplication app(argc, argv);
  T test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace hv::test
