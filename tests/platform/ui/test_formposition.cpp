#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/ui/formposition.h"

using hv::ui::FormPosition;

// A window is placed by its frame, title bar included: a window as tall as
// the screen allows has its title bar on the screen, whatever the window
// manager's title bar turns out to be.
class TestFormPosition : public QObject {
  Q_OBJECT
 private slots:
  void windowPlacedByItsFrame_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("screen centre") << int(FormPosition::ScreenCenter);
    QTest::newRow("main form centre, none shown") << int(FormPosition::MainFormCenter);
  }
  void windowPlacedByItsFrame() {
    QFETCH(int, position);
    QWidget w;
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    w.resize(hv::ui::sizeWithinScreen(&w, QSize(1024, 768)));
    w.winId();  // made, not yet shown: its frame is not known
    hv::ui::placeWindow(&w, FormPosition(position));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The frame as a window manager draws it (openbox: a 20-pixel title
    // bar, a border of 1 and a handle of 4 below) put where the window's
    // frame was placed: all of it on the screen.
    const QRect framed(w.frameGeometry().topLeft(), w.size() + QSize(2, 25));
    QVERIFY2(avail.contains(framed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(framed.x())
                                                    .arg(framed.y())
                                                    .arg(framed.width())
                                                    .arg(framed.height())));
  }
};

QTEST_MAIN(TestFormPosition)
#include "test_formposition.moc"
