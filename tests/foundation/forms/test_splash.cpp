/*
 * Tests the splash window: the bar percentage from steps, the name and version labels, centring on
 * the screen, names set in code, and InitializeObjects. InitializeObjects creates each item behind
 * a splash of its own and steps the bar before each one. On failure it restores the cursor and
 * frees that splash, then passes the exception on.
 */
#include <QTest>

#include <QLabel>
#include <QScreen>

#include <stdexcept>

#include "foundation/appinfo/applicationinfo.h"
#include "foundation/forms/splash.h"
#include "platform/ui/cursor.h"
#include "platform/ui/progressbar.h"
#include "support/uitest.h"

class TestSplash : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("Halvern Inmate Movement"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nolvane Jail Management"));
  }

  // The bar stands at Trunc(steps / max x 100), at most 100.
  void percentages_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::newRow("3 of 10") << 3 << 10 << 30;
    // 1 / 3 x 100 = 33.33, truncated to 33.
    QTest::newRow("1 of 3 truncated") << 1 << 3 << 33;
    QTest::newRow("2 of 3 truncated") << 2 << 3 << 66;
    QTest::newRow("10 of 10") << 10 << 10 << 100;
    // 12 / 10 x 100 = 120, held at 100.
    QTest::newRow("12 of 10 held at 100") << 12 << 10 << 100;
  }
  void percentages() {
    QFETCH(int, steps);
    QFETCH(int, max);
    QFETCH(int, position);
    TfrmSplash s;
    for (int i = 0; i < steps; ++i) s.PrimaryStepIt(max, QStringLiteral("Step"));
    // The counter keeps counting steps past the maximum; only the bar is held.
    QCOMPARE(s.xiPrimaryStepCnt, steps);
    QCOMPARE(s.pbarPrimary->value(), position);
  }

  // Names and version from the program's version block; the first step
  // shows them; the step caption trims its text.
  void namesAndSteps() {
    TfrmSplash s;
    QCOMPARE(s.windowTitle(), QStringLiteral("Initializing..."));
    QCOMPARE(s.size(), QSize(531, 310));
    // The group label carries the application name and the module label the organisation name.
    QCOMPARE(s.lblPROGRAM_GROUP->text(), QStringLiteral("Halvern Inmate Movement"));
    QCOMPARE(s.lblMODULE_NAME->text(), QStringLiteral("Nolvane Jail Management"));
    QCOMPARE(s.lblVERSION_NO->text(), QStringLiteral("Version " HALVERN_VERSION));
    QCOMPARE(s.pbarPrimary->value(), 0);
    // The labels stay hidden until the first step.
    QVERIFY(s.lblPROGRAM_GROUP->isHidden());
    s.show();
    s.pbarPrimary->show();
    s.lblPrimaryCaption->show();
    s.PrimaryStepIt(10, QStringLiteral("  Server Connection Connected "));
    QVERIFY(s.lblPROGRAM_GROUP->isVisible());
    QVERIFY(s.lblMODULE_NAME->isVisible());
    QVERIFY(s.lblVERSION_NO->isVisible());
    // The step text is trimmed and wrapped as "Initializing [text]...".
    QCOMPARE(s.lblPrimaryCaption->text(), QStringLiteral("Initializing [Server Connection Connected]..."));
    s.PrimaryStepIt(10, QStringLiteral("Server Access Granted"));
    s.PrimaryStepIt(QStringLiteral("Shared Initialization"));
    // The one-argument step counts like the two steps of 10 before it: 3 / 10 gives 30.
    QCOMPARE(s.pbarPrimary->value(), 30);
    hv::test::saveScreenshot(&s, QStringLiteral("splash"));
  }

  // The splash window is centred on the screen when it shows (a box it
  // asks for is centred over it, so on the screen too).
  void centredOnTheScreen() {
    TfrmSplash s;
    s.show();
    // Waiting for exposure lets the window system's placement settle before the geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPoint centre = s.frameGeometry().center();
    const QPoint screen = s.screen()->availableGeometry().center();
    // Two pixels of slack cover rounding when an odd size is halved.
    QVERIFY2((centre - screen).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centred at %1,%2, the screen's centre is %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(screen.x())
                            .arg(screen.y())));
  }

  // Names set in code take the place of the version block's.
  void namesFromApplicationInfo() {
    NvApplicationInfo().setLongName(QStringLiteral("Inmate Movement"));
    NvApplicationInfo().setLongGroupName(QStringLiteral("Jail Suite"));
    TfrmSplash s;
    // The names are cleared right after construction yet still reported, so the splash takes them
    // when it is built.
    NvApplicationInfo().setLongName(QString());
    NvApplicationInfo().setLongGroupName(QString());
    QCOMPARE(s.ProgramGroup(), QStringLiteral("Inmate Movement"));
    QCOMPARE(s.ModuleName(), QStringLiteral("Jail Suite"));
  }

  // Objects are created in order behind a splash of their own; a failure
  // restores the cursor and frees the splash before it goes on.
  void initializeObjects() {
    QStringList made;
    QList<int> bar;
    auto item = [&](const QString &name) {
      // Each creation records its name and the bar value of every splash shown at that moment.
      return TNvCreationItem{name, [&made, &bar, name] {
                               made << name;
                               for (QWidget *w : QApplication::topLevelWidgets())
                                 if (auto *s = qobject_cast<TfrmSplash *>(w)) bar << s->pbarPrimary->value();
                             }};
    };
    TfrmSplash::InitializeObjects({item("Access"), item("Shared Settings"), item("Master Configuration")}, true);
    QCOMPARE(made, (QStringList{"Access", "Shared Settings", "Master Configuration"}));
    // Three items step out of four: 1/4, 2/4 and 3/4 give 25, 50 and 75, each taken before that
    // item is created.
    QCOMPARE(bar, (QList<int>{25, 50, 75}));
    QCOMPARE(hv::ui::screenCursor(), Qt::ArrowCursor);

    made.clear();
    QList<TNvCreationItem> failing{item("Access"),
                                   TNvCreationItem{"Jail Configuration", [] { throw std::runtime_error("no database"); }},
                                   item("Booking")};
    // The item's exception leaves InitializeObjects unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TfrmSplash::InitializeObjects(failing, true));
    // Items after the failing one are not created.
    QCOMPARE(made, QStringList{"Access"});
    QCOMPARE(hv::ui::screenCursor(), Qt::ArrowCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The failure's splash has been freed: no top-level splash remains.
    for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<TfrmSplash *>(w));
  }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
