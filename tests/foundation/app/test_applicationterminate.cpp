// Ending the program on request: the message loop ends when it next runs,
// and a handler can take the request instead.
#include <QTest>
#include <QTimer>

#include "foundation/app/applicationterminate.h"

class TestApplicationTerminate : public QObject {
  Q_OBJECT
 private slots:
  void requestEndsTheMessageLoop() {
    bool askerWentOn = false;
    QTimer::singleShot(0, [&] {
      TerminateApplication();
      askerWentOn = true;
    });
    // Without the request the loop would end with 1 after two seconds.
    QTimer::singleShot(2000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(askerWentOn);
  }

  void handlerTakesTheRequest() {
    int requests = 0;
    const auto previous = SetTerminateApplicationHandler([&] { ++requests; });
    QVERIFY(!previous);
    TerminateApplication();
    TerminateApplication();
    QCOMPARE(requests, 2);
    QVERIFY(SetTerminateApplicationHandler({}));
  }
};

QTEST_GUILESS_MAIN(TestApplicationTerminate)
#include "test_applicationterminate.moc"
