#include <QTest>

#include <QAbstractEventDispatcher>
#include <QMainWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/ui/action.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {

// A main window with one action shown in the menu, a pop-up menu, the
// tool bar and a push button; the right is a field the update handler
// reads, as the mark actions read the officer's rights.
struct Window {
  QMainWindow w;
  QMenu popup;
  Action *act = nullptr;
  ActionButton *button = nullptr;
  QString right = QStringLiteral("XX");
  int runs = 0;

  Window() {
    act = new Action(QStringLiteral("Mark Com&pleted"), &w);
    act->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    act->setOnUpdate([this] { act->setEnabled(right == QLatin1String("FA")); });
    act->setOnExecute([this] { ++runs; });
    w.menuBar()->addMenu(QStringLiteral("&Options"))->addAction(act);
    popup.addAction(act);
    w.addToolBar(QStringLiteral("Tools"))->addAction(act);
    auto *central = new QWidget(&w);
    auto *lay = new QVBoxLayout(central);
    button = new ActionButton(act, central);
    lay->addWidget(button);
    w.setCentralWidget(central);
  }
  QToolButton *toolButton() const {
    return qobject_cast<QToolButton *>(w.findChild<QToolBar *>()->widgetForAction(act));
  }
};

}  // namespace

class TestActions : public QObject {
  Q_OBJECT
 private slots:
  // The update handlers run when the program goes idle; every widget
  // showing the action follows.
  void updatedAtIdle_data() {
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("full access") << "FA" << true;
    QTest::newRow("limited access") << "LA" << false;
    QTest::newRow("no access") << "XX" << false;
  }
  void updatedAtIdle() {
    QFETCH(QString, right);
    QFETCH(bool, enabled);
    Window win;
    win.w.show();
    win.act->setEnabled(!enabled);
    win.right = right;
    hv::test::runEventLoop(30);
    QCOMPARE(win.act->isEnabled(), enabled);
    QCOMPARE(win.button->isEnabled(), enabled);
    QCOMPARE(win.toolButton()->isEnabled(), enabled);
    QCOMPARE(win.popup.actions().first()->isEnabled(), enabled);
    QCOMPARE(win.button->text(), QStringLiteral("Mark Com&pleted"));
  }

  // An event that changes the right is followed by an update pass before
  // the program waits again.
  void updatedAfterEvents() {
    Window win;
    win.w.show();
    hv::test::runEventLoop(20);
    QVERIFY(!win.act->isEnabled());
    QTimer::singleShot(5, &win.w, [&win] { win.right = QStringLiteral("FA"); });
    hv::test::runEventLoop(40);
    QVERIFY(win.act->isEnabled());
  }

  // The program waking for what changes nothing a command shows (the
  // pointer moving over a window, a repaint) runs no update pass; a key
  // runs one.
  void noPassWhileNobodyTouches() {
    Window win;
    int passes = 0;
    win.act->setOnUpdate([&] {
      ++passes;
      win.act->setEnabled(win.right == QLatin1String("FA"));
    });
    win.w.show();
    hv::test::runEventLoop(50);
    QVERIFY(passes > 0);
    passes = 0;
    int wakes = 0;
    QEventLoop loop;
    const auto counting = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                                  [&wakes] { ++wakes; });
    QWidget *central = win.w.centralWidget();
    std::thread feeder([&] {
      for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const QPointF at(5 + i, 5 + i);
        QCoreApplication::postEvent(central, new QMouseEvent(QEvent::MouseMove, at, central->mapToGlobal(at),
                                                             Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(central, new QEvent(QEvent::UpdateRequest));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    feeder.join();
    disconnect(counting);
    QVERIFY2(wakes >= 25, qPrintable(QString::number(wakes)));
    // At most the pass owed to the loop that ran before.
    QVERIFY2(passes <= 1, qPrintable(QStringLiteral("%1 passes in %2 wakes").arg(passes).arg(wakes)));
    // A key pressed: a pass once the program is idle again.
    passes = 0;
    win.button->setFocus();
    QTest::keyClick(win.button, Qt::Key_Shift);
    hv::test::runEventLoop(30);
    QVERIFY(passes >= 1);
  }

  // A shortcut pressed before the next idle pass sees the fresh state.
  void shortcutUpdatesFirst() {
    Window win;
    win.w.show();
    win.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&win.w));
    hv::test::runEventLoop(20);
    QVERIFY(!win.act->isEnabled());
    win.right = QStringLiteral("FA");  // no idle pass in between
    QTest::keyClick(&win.w, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(win.runs, 1);
    // And the other way: a right taken away stops the shortcut.
    win.right = QStringLiteral("XX");
    QTest::keyClick(&win.w, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(win.runs, 1);
  }

  // Executing updates first: a stale enabled state does not run the handler.
  void executeUpdatesFirst() {
    Window win;
    win.act->setEnabled(true);
    QVERIFY(!win.act->execute());
    QCOMPARE(win.runs, 0);
    QVERIFY(!win.button->isEnabled());
    win.right = QStringLiteral("FA");
    hv::test::runEventLoop(20);
    win.button->click();
    QCOMPARE(win.runs, 1);
    win.toolButton()->click();
    QCOMPARE(win.runs, 2);
    // Taken away after the last idle pass: the click finds it disabled.
    win.right = QStringLiteral("LA");
    win.toolButton()->click();
    QCOMPARE(win.runs, 2);
  }

  // An error escaping a handler reaches the application's exception
  // handler; by default it is shown in an error box.
  void errorsReachTheApplication() {
    Action act(QStringLiteral("Exit"), nullptr);
    act.setOnExecute([] { throw std::runtime_error("Connection lost"); });
    {
      ScopedMessageResponder boxes;
      act.trigger();
      QCOMPARE(boxes.requests().size(), 1);
      QCOMPARE(boxes.requests()[0].kind, MsgKind::Error);
      QCOMPARE(boxes.requests()[0].text, QStringLiteral("Connection lost"));
    }
    QString seen;
    auto old = setApplicationExceptionHandler([&seen](const std::exception_ptr &e) { seen = exceptionText(e); });
    act.trigger();
    setApplicationExceptionHandler(old);
    QCOMPARE(seen, QStringLiteral("Connection lost"));
  }

  // Hidden actions hide their buttons; shown again, the buttons return.
  void visibility() {
    Window win;
    win.w.show();
    win.act->setVisible(false);
    QVERIFY(win.button->isHidden());
    win.act->setVisible(true);
    QVERIFY(!win.button->isHidden());
    ActionButton loose(win.act);  // a button without a window stays hidden
    QVERIFY(!loose.isVisible());
  }

  // A button its window hid stays hidden when its action changes, is
  // hidden and shown again.
  void aButtonTheWindowHidStaysHidden() {
    Window win;
    win.w.show();
    win.button->hide();
    win.act->setEnabled(false);
    win.act->setEnabled(true);
    QVERIFY(win.button->isHidden());
    win.act->setVisible(false);
    win.act->setVisible(true);
    QVERIFY(win.button->isHidden());
    QVERIFY(win.button->isEnabled());
  }
};

QTEST_MAIN(TestActions)
#include "test_actions.moc"
