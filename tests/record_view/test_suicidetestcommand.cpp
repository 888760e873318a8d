// The record window's Suicide Test command: the choice between a new test
// and the earlier results (a new test only for a current booking the
// officer may edit), and the questionnaire it opens on the demo run.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "assessments/suicide/fmSuiQuestions.h"
#include "booking_data/dmKarrow.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "recordview_fixture.h"
#include "support/gridfit.h"
#include "support/uitest.h"

using recordview_test::Mode;

class TestSuicideTestCommand : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Gathers every push button's caption with the & mnemonic markers removed and spaces trimmed,
  // then sorts them, so "&Cancel " compares as "Cancel" whatever order the dialog created its
  // buttons in.
  static QStringList captions(QWidget *dialog) {
    QStringList list;
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) list << b->text().remove(u'&').trimmed();
    list.sort();
    return list;
  }

 private slots:
  // Each test function and each data row gets a fresh suite, and cleanup destroys it before the
  // next one starts.
  void init() { s = std::make_unique<recordview_test::RecordViewSuite>(); }
  void cleanup() { s.reset(); }

  void choicesByBooking_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("buttons");
    // The expected lists are written already sorted, because captions() sorts what it finds; a
    // current booking adds New Suicide Test to the two captions a view-only booking shows.
    QTest::newRow("current booking") << int(Mode::Current)
                                     << QStringList{"Cancel", "New Suicide Test", "View Previous Test Results"};
    QTest::newRow("view only") << int(Mode::ViewOnly) << QStringList{"Cancel", "View Previous Test Results"};
  }
  void choicesByBooking() {
    QFETCH(int, mode);
    QFETCH(QStringList, buttons);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode(mode), s->demoBooking());
    QVERIFY(w);
    // The access level is set after the window opens, so it is in place when the command runs.
    s->dm().xsSuicideTestAccess = QStringLiteral("FA");
    QStringList shown, history, cut;
    QString questionnaire;
    // The inner handler is registered before the click, because the click opens the questionnaire
    // as a modal dialog and blocks until it closes; the inner handler closes it.
    hv::test::whenModal([&](QWidget *choice) {
      shown = captions(choice);
      // The earlier results: the questionnaire opens over the demo run.
      hv::test::whenModal(
          [&](QWidget *q) {
            questionnaire = q->windowTitle();
            if (auto *f = qobject_cast<TfrmSuiQuestions *>(q)) {
              // The row count is kept as a string in a list, so if the cast fails the list stays
              // empty and the comparison below fails.
              history << QString::number(f->dbgrdHistory->model()->rowCount());
              // The run's numbers, titles and officer read whole, without
              // scrolling sideways.
              cut = hv::test::columnsCut(f->dbgrdHistory);
              hv::test::saveScreenshot(f, QStringLiteral("suicide-test-history"));
            }
            q->close();
          },
          choice);
      if (auto *b = hv::test::findButton(choice, QStringLiteral("View Previous Test Results"))) b->click();
    });
    // Both modal handlers run while execute() is still on the stack, so every captured value is
    // filled in when it returns.
    QVERIFY(w->actSuicideTest->execute());
    QCOMPARE(shown, buttons);
    QVERIFY2(questionnaire.startsWith(QStringLiteral("Suicide Test For Inmate: [")), qPrintable(questionnaire));
    QCOMPARE(history, QStringList{QStringLiteral("1")});
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    w->hide();
  }

  void needsTheSuicideTestRight() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, s->demoBooking());
    QVERIFY(w);
    // With a level other than FA, update() must re-read the right and disable the command without
    // it being run.
    s->dm().xsSuicideTestAccess = QStringLiteral("XX");
    w->actSuicideTest->update();
    QVERIFY(!w->actSuicideTest->isEnabled());
    w->hide();
  }
};

QTEST_MAIN(TestSuicideTestCommand)
#include "test_suicidetestcommand.moc"
