// The record view and the editor windows opened from it while nobody
// touches them: for two seconds of idling and fifty pointer moves over the
// window, on every tab and in each editor window, they send nothing to the
// databases, change no cursor and set no style. The windows are opened
// through the record view's own commands, with the program's own frames.
#include <QComboBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "assessmenthub/fmAssesSelection.h"
#include "booking_data/dmKarrow.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/idlecheck.h"
#include "support/uitest.h"

using recordview_test::Mode;

class TestIdle : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;

  // The current booking with the most cases.
  QString busiestBooking() {
    return s->scalar(QStringLiteral("SELECT k.BOOKNO FROM KARROW k JOIN KRCASE c ON c.BOOKNO = k.BOOKNO "
                                    "GROUP BY k.BOOKNO ORDER BY COUNT(*) DESC, k.BOOKNO LIMIT 1"))
        .toString();
  }
  // A click on the tab; false when the window keeps another one.
  bool clickTab(QTabWidget *tabs, int index) {
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    return tabs->currentIndex() == index;
  }
  // Opens the window the command shows (a modal window over the record
  // view), counts there, then closes it and every window it opened.
  hv::test::IdleCounts countInWindow(const std::function<void()> &command, QString *caption,
                                     const std::function<void(QWidget *)> &into = {}) {
    hv::test::IdleCounts counts;
    bool counted = false;
    hv::test::whenModal([&](QWidget *w) {
      auto measure = [&](QWidget *window) {
        *caption = window->windowTitle();
        counts = hv::test::countWhileIdle(window);
        counted = true;
        window->close();
        if (window->isVisible()) QMetaObject::invokeMethod(window, "reject");
      };
      if (into) {
        // The window in between may have closed itself already (a choice
        // of buttons ends when one is clicked, before the window it chose
        // comes up): nothing of this call is used once it returned.
        const QPointer<QWidget> between(w);
        hv::test::whenModal(
            [measure, between](QWidget *inner) {
              measure(inner);
              if (between) between->close();
            },
            w, 20000);
        into(w);
      } else {
        measure(w);
      }
    }, view.get(), 20000);
    command();
    hv::test::runEventLoop(50);
    if (!counted) qWarning("no window came up");
    [&] { QVERIFY2(counted, "the window did not come up"); }();
    return counts;
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    InstallRecordViewHost();
  }
  void cleanup() {
    view.reset();
    s.reset();
  }

  // Every tab of the record view, and every page of the Classification
  // tab.
  void recordViewTabs() {
    hv::ui::ScopedMessageResponder boxes;
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, busiestBooking());
    QVERIFY(view);
    QTabWidget *tabs = view->fraKRInmRecView1->pgctrlInmateRecView;
    QStringList noisy;
    int visited = 0, shown = 0;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
      ++shown;
      if (i == TfrmKRInmRecView::tiSentence) {
        // The Sentence tab is the sentencing library's own window; the
        // record view is back on Info when it closes, and quiet there.
        QVERIFY(!clickTab(tabs, i));
        QCOMPARE(view->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
        const hv::test::IdleCounts c = hv::test::countWhileIdle(view.get());
        if (!c.quiet()) noisy << QStringLiteral("Info after Sentence: ") + c.describe();
        ++visited;
        continue;
      }
      if (!clickTab(tabs, i)) {
        qInfo("tab %s not shown", qPrintable(tabs->tabText(i)));
        continue;
      }
      ++visited;
      if (i == TfrmKRInmRecView::tiClassification) {
        QTabWidget *pages = view->fraKRInmRecView1->pgcClassification;
        for (int p = 0; p < pages->count(); ++p)
          if (pages->isTabEnabled(p) && pages->isTabVisible(p)) {
            QVERIFY(clickTab(pages, p));
            const hv::test::IdleCounts c = hv::test::countWhileIdle(view.get());
            if (!c.quiet()) noisy << tabs->tabText(i) + u'/' + pages->tabText(p) + QStringLiteral(": ") + c.describe();
          }
        continue;
      }
      const hv::test::IdleCounts c = hv::test::countWhileIdle(view.get());
      if (!c.quiet()) noisy << tabs->tabText(i) + QStringLiteral(": ") + c.describe();
    }
    QVERIFY2(noisy.isEmpty(), qPrintable(noisy.join(u'\n')));
    QCOMPARE(visited, shown);
    view->hide();
  }

  // The editor windows opened from the record view's tabs.
  void editorWindows_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("case") << "case";
    QTest::newRow("event") << "event";
    QTest::newRow("incident") << "incident";
    QTest::newRow("property") << "property";
    QTest::newRow("interview") << "interview";
    QTest::newRow("custody") << "custody";
    QTest::newRow("suicide test") << "suicide test";
    QTest::newRow("new suicide test") << "new suicide test";
  }
  void editorWindows() {
    QFETCH(QString, window);
    // The custody window, in edit for an officer who may change it, asks
    // whether to leave without saving when it closes: Yes lets it close.
    hv::ui::ScopedMessageResponder boxes(window == QLatin1String("custody")
                                             ? QList<int>{hv::ui::mrYes}
                                             : QList<int>{hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
    // The booking with the most cases for the case window; the one with a
    // row on every tab for the others.
    const QString book = window == QLatin1String("case") ? busiestBooking() : s->demoBooking();
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    TdtmKarrow &dm = s->dm();
    QString caption;
    hv::test::IdleCounts c;
    if (window == QLatin1String("case")) {
      view->NavigateTabs(dfkCase);
      QVERIFY(!dm.qryCases.isEmpty());
      c = countInWindow([&] { view->actViewCases->execute(); }, &caption);
    } else if (window == QLatin1String("event")) {
      view->NavigateTabs(dfkEvent);
      QVERIFY(!dm.qryEvent.isEmpty());
      c = countInWindow([&] { view->actViewEvent->execute(); }, &caption);
    } else if (window == QLatin1String("incident")) {
      view->NavigateTabs(TfrmKRInmRecView::tiIncidents);
      c = countInWindow([&] { view->actViewIncident->execute(); }, &caption);
    } else if (window == QLatin1String("property")) {
      view->NavigateTabs(dfkProperty);
      QVERIFY(!dm.qryProperty.isEmpty());
      c = countInWindow([&] { view->actViewProperty->execute(); }, &caption);
    } else if (window == QLatin1String("interview")) {
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
      dm.xsViewAssessmentAccess = dm.xsAddEditAssessmentAccess = QStringLiteral("FA");
      c = countInWindow([&] { view->actAssessment->execute(); }, &caption, [](QWidget *hub) {
        auto *h = qobject_cast<TfrmAssesSelection *>(hub);
        QVERIFY(h);
        h->dbgInterview->setFocus();
        QTest::keyClick(h->dbgInterview, Qt::Key_Return);
      });
    } else if (window == QLatin1String("custody")) {
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
      dm.xsViewCustodyAssess = dm.xsAddEditCustodyAssess = QStringLiteral("FA");
      c = countInWindow([&] { view->actCustodyAssessment->execute(); }, &caption, [](QWidget *hub) {
        auto *h = qobject_cast<TfrmAssesSelection *>(hub);
        QVERIFY(h);
        QVERIFY(h->CustodyMode());
        QTest::mouseClick(h->btnView, Qt::LeftButton);
      });
    } else if (window == QLatin1String("suicide test")) {
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
      dm.xsSuicideTestAccess = QStringLiteral("FA");
      c = countInWindow([&] { view->actSuicideTest->execute(); }, &caption, [](QWidget *choice) {
        QAbstractButton *b = hv::test::findButton(choice, QStringLiteral("View Previous Test Results"));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
      });
    } else if (window == QLatin1String("new suicide test")) {
      // A new test: the choice, the questionnaire picker, then the
      // questionnaire itself, where the counting is done.
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
      dm.xsSuicideTestAccess = QStringLiteral("FA");
      bool counted = false;
      hv::test::whenModal(
          [&](QWidget *choice) {
            hv::test::whenModal(
                [&](QWidget *picker) {
                  hv::test::whenModal(
                      [&](QWidget *questions) {
                        caption = questions->windowTitle();
                        c = hv::test::countWhileIdle(questions);
                        counted = true;
                        questions->close();
                      },
                      picker, 20000);
                  auto *templates = picker->findChild<QComboBox *>(QStringLiteral("cbTemplate"));
                  QVERIFY(templates);
                  templates->setFocus();
                  QTest::keyClick(templates, Qt::Key_Down);
                  QVERIFY(!templates->currentText().isEmpty());
                  QAbstractButton *ok = hv::test::findButton(picker, QStringLiteral("OK"));
                  QVERIFY(ok);
                  QTest::mouseClick(ok, Qt::LeftButton);
                  if (picker->isVisible()) picker->close();
                },
                choice, 20000);
            QAbstractButton *b = hv::test::findButton(choice, QStringLiteral("New Suicide Test"));
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
          },
          view.get(), 20000);
      view->actSuicideTest->execute();
      QVERIFY2(counted, "the questionnaire did not come up");
      QVERIFY2(caption.startsWith(QStringLiteral("Suicide Test")), qPrintable(caption));
    }
    qInfo("%s: %s", qPrintable(caption), qPrintable(c.describe()));
    QVERIFY2(!caption.isEmpty(), "no window");
    QVERIFY2(c.quiet(), qPrintable(caption + QStringLiteral(": ") + c.describe()));
    view->hide();
  }
};

QTEST_MAIN(TestIdle)
#include "test_idle.moc"
