/*
 * Checks the screen-cursor guards against Qt's override cursor. Each test sets a cursor through
 * BusyCursor, ScreenCursorOverride or setScreenCursor, then compares both screenCursor() and the
 * shape Qt actually shows. cleanup() puts the arrow back after every test and data row.
 */
#include <QTest>

#include <stdexcept>

#include "platform/ui/cursor.h"

using namespace hv::ui;

namespace {
// Gives the shape Qt shows: the current override cursor, or the arrow when no override is set.
Qt::CursorShape shown() {
  const QCursor *c = QGuiApplication::overrideCursor();
  return c ? c->shape() : Qt::ArrowCursor;
}
}  // namespace

class TestCursor : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { setScreenCursor(Qt::ArrowCursor); }

  // The guard restores the cursor that was there before, also when the
  // guarded work fails.
  void restoresOnFailure_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("fail");
    QTest::newRow("default, success") << int(Qt::ArrowCursor) << false;
    QTest::newRow("default, failure") << int(Qt::ArrowCursor) << true;
    QTest::newRow("hourglass, failure") << int(Qt::WaitCursor) << true;
    QTest::newRow("other, failure") << int(Qt::PointingHandCursor) << true;
  }
  void restoresOnFailure() {
    QFETCH(int, before);
    QFETCH(bool, fail);
    setScreenCursor(Qt::CursorShape(before));
    bool sawBusy = false;
    try {
      BusyCursor busy;
      // Sampled inside the guard's scope, before any throw, so the check is of the busy cursor
      // itself.
      sawBusy = shown() == Qt::WaitCursor && screenCursor() == Qt::WaitCursor;
      // The throw leaves the block, so the guard is destroyed while the stack unwinds. The catch
      // swallows the error so the checks below run.
      if (fail) throw std::runtime_error("Record locked by another user. Please try again later.");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(sawBusy);
    // For "hourglass, failure" the value before is WaitCursor, so both reads must give WaitCursor
    // again.
    QCOMPARE(int(screenCursor()), before);
    QCOMPARE(int(shown()), before);
  }

  // Nested guards unwind in order; the default cursor leaves no override.
  void nested() {
    {
      BusyCursor outer;
      {
        ScreenCursorOverride inner(Qt::ArrowCursor);
        // An arrow override leaves no override cursor set, even inside a busy guard.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
      }
      QCOMPARE(shown(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // "hourglass ... default" set directly, as the screens do.
    setScreenCursor(Qt::WaitCursor);
    setScreenCursor(Qt::WaitCursor);
    // Setting the wait cursor twice and then the arrow once must still leave no override.
    setScreenCursor(Qt::ArrowCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }
};

QTEST_MAIN(TestCursor)
#include "test_cursor.moc"
