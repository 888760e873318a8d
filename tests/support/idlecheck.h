#pragma once
// What a window does while nobody touches it: the requests its program
// sends to the databases, the screen cursor changes (each one a round trip
// to the windowing system), widgets' cursors and style sheets set, while
// the event loop idles and while the pointer moves over the window.
//
//   const hv::test::IdleCounts c = hv::test::countWhileIdle(window);
//   QVERIFY2(c.quiet(), qPrintable(c.describe()));
#include <QApplication>
#include <QEvent>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/db/statementcount.h"
#include "platform/ui/cursorcount.h"
#include "support/uitest.h"

namespace hv::test {

struct IdleCounts {
  quint64 statements = 0;
  int screenCursorChanges = 0;
  int widgetCursorChanges = 0;  // while idle (a pointer over a grip may take the grip's shape)
  int styleChanges = 0;
  QStringList styled;  // the classes of the widgets whose style changed
  bool quiet() const {
    return statements == 0 && screenCursorChanges == 0 && widgetCursorChanges == 0 && styleChanges == 0;
  }
  QString describe() const {
    return QStringLiteral("%1 requests to the databases, %2 screen cursor changes, %3 widget cursor changes, %4 style "
                          "changes")
        .arg(statements)
        .arg(screenCursorChanges)
        .arg(widgetCursorChanges)
        .arg(styleChanges) +
           (styled.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(styled.join(QStringLiteral(", "))));
  }
};

class IdleEventCounter : public QObject {
 public:
  IdleEventCounter() { qApp->installEventFilter(this); }
  ~IdleEventCounter() override { qApp->removeEventFilter(this); }
  int cursorChanges = 0, styleChanges = 0;
  bool countCursors = true;
  QStringList styled;

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::CursorChange && countCursors) ++cursorChanges;
    if (e->type() == QEvent::StyleChange) {
      ++styleChanges;
      const QString name = QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
      if (!styled.contains(name) && styled.size() < 10) styled << name;
    }
    return false;
  }
};

// Lets the window settle (its first pass of updates after showing), then
// counts over `idleMs` of an idle event loop followed by `moves` pointer
// moves over the window (the event loop running between them).
inline IdleCounts countWhileIdle(QWidget *window, int idleMs = 2000, int moves = 50) {
  runEventLoop(200);
  IdleEventCounter events;
  const quint64 statements = hv::db::statementsSent();
  const int cursor = hv::ui::screenCursorChanges();
  runEventLoop(idleMs);
  events.countCursors = false;
  QRandomGenerator random(7);
  QWindow *handle = window->window()->windowHandle();
  const QSize size = window->window()->size();
  for (int i = 0; i < moves && handle; ++i) {
    const QPoint p(int(random.bounded(qMax(1, size.width()))), int(random.bounded(qMax(1, size.height()))));
    QTest::mouseMove(handle, p);
    runEventLoop(10);
  }
  IdleCounts c;
  c.statements = hv::db::statementsSent() - statements;
  c.screenCursorChanges = hv::ui::screenCursorChanges() - cursor;
  c.widgetCursorChanges = events.cursorChanges;
  c.styleChanges = events.styleChanges;
  c.styled = events.styled;
  return c;
}

}  // namespace hv::test
