// The main window's layout as an officer sees it: the status bar's panels
// show their whole texts and never overlap, the legend's titles fit, and a
// small window gives the list the room while the search pane scrolls.
#include <QTest>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>

#include "foundation/forms/jailwindows.h"
#include "mainwindow_fixture.h"
#include "movement/dmMove.h"
#include "movement/fmMoveMainMenu.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/statuspanels.h"
#include "support/uitest.h"

class TestMainWindowLayout : public QObject {
  Q_OBJECT
  std::unique_ptr<mainwindow_test::MainWindowSuite> suite;
  std::unique_ptr<TfrmHalvernMainMenu> w;

  void resizeTo(int width, int height) {
    w->resize(width, height);
    QTRY_COMPARE(w->size(), w->size().expandedTo(w->minimumSizeHint()));
    QApplication::processEvents();
    QTest::qWait(20);
  }
  // Rows of the list the viewport shows whole.
  int visibleRows() const {
    hv::ui::DataGrid *g = w->dbgHALVERN;
    return g->viewport()->height() / g->verticalHeader()->defaultSectionSize();
  }

 private slots:
  void initTestCase() {
    suite = std::make_unique<mainwindow_test::MainWindowSuite>();
    // The longest of the demo officers' names.
    w = suite->openOnAll(QStringLiteral("DEMO_NOJUV"));
    QVERIFY(w);
  }
  void cleanupTestCase() {
    w.reset();
    suite.reset();
  }

  // Opened, the window with its frame lies within the screen's available
  // area (the status bar included), whatever the screen's size.
  void theWindowFitsItsScreen() {
    const QRect available = w->screen()->availableGeometry();
    QVERIFY2(available.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(w->barHVRecord->isVisible());
    QVERIFY(available.contains(QRect(w->barHVRecord->mapToGlobal(QPoint(0, 0)), w->barHVRecord->size())));
  }

  // At the window's size each panel shows its whole text; narrower, the
  // panels shorten their texts but never lie over one another.
  void statusPanelsShowTheirTexts() {
    resizeTo(1024, 768);
    const QList<QLabel *> panels = hv::ui::statusPanels(w->barHVRecord);
    QCOMPARE(panels.size(), 4);
    QCOMPARE(panels[0]->text(), QStringLiteral("User Name: [DEMO_NOJUV]"));
    for (QLabel *p : panels) {
      const int room = p->contentsRect().width();
      // With the text's indent on both sides (half an "x" each) to spare.
      QVERIFY2(p->fontMetrics().horizontalAdvance(p->text()) + 2 * (p->fontMetrics().horizontalAdvance(u'x') / 2) + 2 <= room,
               qPrintable(QStringLiteral("%1: %2 of %3").arg(p->text()).arg(p->fontMetrics().horizontalAdvance(p->text())).arg(room)));
      QVERIFY(p->toolTip().isEmpty() || p->toolTip() == p->text());
    }
    for (int width : {800, 640}) {
      resizeTo(width, 600);
      for (int i = 0; i + 1 < panels.size(); ++i)
        QVERIFY2(panels[i]->geometry().right() < panels[i + 1]->geometry().left(),
                 qPrintable(QStringLiteral("%1 overlaps %2 at %3").arg(panels[i]->text(), panels[i + 1]->text()).arg(width)));
      for (QLabel *p : panels) QVERIFY(p->geometry().right() <= w->barHVRecord->width());
    }
    resizeTo(1024, 768);
  }

  void theWindowGoesDownTo640By420() {
    resizeTo(640, 420);
    QStringList widths;
    for (QWidget *c : w->centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
      widths << QStringLiteral("%1 %2").arg(c->objectName()).arg(c->minimumSizeHint().width());
    widths << QStringLiteral("status %1").arg(w->barHVRecord->minimumSizeHint().width());
    QVERIFY2(w->width() <= 640, qPrintable(QStringLiteral("narrowest: %1 (%2)").arg(w->width()).arg(widths.join(u','))));
    QVERIFY(w->height() <= 420);
    resizeTo(1024, 768);
  }

  // A small window: the search pane gives up height (it scrolls), the list
  // keeps its rows; a large one shows the whole search pane.
  void theListKeepsItsRoom() {
    resizeTo(1024, 768);
    QTRY_VERIFY(w->SplitSearchBar->sizes().value(0) >= w->gbSearch->sizeHint().height());
    QVERIFY2(visibleRows() >= 15, qPrintable(QString::number(visibleRows())));
    resizeTo(640, 420);
    QTRY_VERIFY2(visibleRows() >= 6, qPrintable(QString::number(visibleRows())));
    QVERIFY(w->SplitSearchBar->sizes().value(0) > 0);
    QVERIFY2(w->SplitSearchBar->sizes().value(0) * 3 < w->SplitSearchBar->sizes().value(1),
             qPrintable(QStringLiteral("%1 / %2").arg(w->SplitSearchBar->sizes().value(0)).arg(w->SplitSearchBar->sizes().value(1))));
    QVERIFY(w->SearchBarVisible());
    resizeTo(1024, 768);
    QTRY_VERIFY(w->SplitSearchBar->sizes().value(0) >= w->gbSearch->sizeHint().height());
  }

  // The legend's group titles and texts are whole.
  void legendTitlesFit() {
    TfrmJailLegend legend(w.get());
    legend.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legend));
    const auto boxes = legend.findChildren<QGroupBox *>();
    QVERIFY(boxes.size() >= 2);
    for (QGroupBox *b : boxes) {
      const int title = b->fontMetrics().horizontalAdvance(b->title());
      QVERIFY2(title + 16 <= b->width(), qPrintable(QStringLiteral("%1: %2 in %3").arg(b->title()).arg(title).arg(b->width())));
    }
    QVERIFY(legend.width() >= 186);
    QVERIFY(legend.height() >= 274);
    hv::test::saveScreenshot(&legend, QStringLiteral("legend"));
  }

  // The window at its size and small (with HALVERN_SCREENSHOT_DIR set).
  void screenshot() {
    resizeTo(1024, 768);
    w->dbgHALVERN->setFocus();
    QTest::qWait(200);  // the buttons' update handlers run when the program goes idle
    hv::test::saveScreenshot(w.get(), QStringLiteral("main-window"));
    resizeTo(640, 420);
    hv::test::saveScreenshot(w.get(), QStringLiteral("main-window-small"));
    resizeTo(1024, 768);
  }
};

QTEST_MAIN(TestMainWindowLayout)
#include "test_mainwindow_layout.moc"
