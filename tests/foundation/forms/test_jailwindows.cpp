/*
 * Checks the jail button frame, the progress window and the legend window. The frame's kind sets
 * the caption, the icon and the modal result, which buttonModalResult reads back. Modal windows
 * are driven by hv::test::whenModal callbacks that click while exec blocks, and the value exec
 * returns is then compared.
 */
#include <QTest>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/forms/jailwindows.h"
#include "platform/ui/modalform.h"
#include "platform/ui/progressbar.h"
#include "support/uitest.h"

using namespace hv::ui;

// Lets TButtonType be used as a QTest data column.
Q_DECLARE_METATYPE(TButtonType)

class TestJailWindows : public QObject {
  Q_OBJECT
 private slots:
  void buttonKinds_data() {
    QTest::addColumn<TButtonType>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("image");
    QTest::addColumn<int>("result");
    QTest::newRow("close") << TButtonType::btClose << "&Close" << true << int(mrAbort);
    QTest::newRow("cancel") << TButtonType::btCancel << "&Cancel" << true << int(mrCancel);
    // btNone gives a "Not Set" caption, no icon and mrNone.
    QTest::newRow("not set") << TButtonType::btNone << "Not Set" << false << int(mrNone);
  }
  void buttonKinds() {
    QFETCH(TButtonType, type);
    QFETCH(QString, caption);
    QFETCH(bool, image);
    QFETCH(int, result);
    TfraJailButton frame;
    frame.setButtonType(type);
    QCOMPARE(frame.ButtonType(), type);
    QCOMPARE(frame.bbButton->text(), caption);
    QCOMPARE(!frame.bbButton->icon().isNull(), image);
    QCOMPARE(buttonModalResult(frame.bbButton), result);
  }

  // A new frame shows "&Close"; setting the kind it has changes nothing;
  // on a modal window a click closes it with the button's result.
  void buttonOnAModalWindow() {
    TOrnThemeForm host;
    auto *frame = new TfraJailButton(&host);
    // A new frame is of the close kind.
    QCOMPARE(frame->ButtonType(), TButtonType::btClose);
    QCOMPARE(frame->bbButton->text(), QStringLiteral("&Close"));
    frame->bbButton->setText(QStringLiteral("changed"));
    // Setting the kind the frame already has leaves the caption alone, so the edited text
    // survives.
    frame->setButtonType(TButtonType::btClose);
    QCOMPARE(frame->bbButton->text(), QStringLiteral("changed"));
    frame->setButtonType(TButtonType::btCancel);
    // After the round trip through btCancel the result is mrAbort again, which the click below
    // returns.
    frame->setButtonType(TButtonType::btClose);
    hv::test::whenModal([frame](QWidget *) { frame->bbButton->click(); });
    // A click on a button inside a modal host ends its exec with that button's result.
    QCOMPARE(host.exec(), int(mrAbort));
  }

  // Showing steps the bar and puts the hourglass over the window; closing
  // says "Finishing", steps once more and puts the pointer back.
  void progressWindow() {
    frmJail_Progress = new TfrmJail_Progress();
    TfrmJail_Progress *p = frmJail_Progress;
    QCOMPARE(p->windowTitle(), QStringLiteral("Loading Inmate Record..."));
    QCOMPARE(p->lblProcess->text(), QStringLiteral("Starting...."));
    // A new progress window's bar stands at 50 before the test resets it.
    QCOMPARE(p->prgJAIL->value(), 50);
    p->setWindowTitle(QStringLiteral("Please wait while Jail Movements settings are loading."));
    p->prgJAIL->setPosition(0);
    p->prgJAIL->setMaximum(50);
    p->prgJAIL->setStep(10);
    p->show();
    // Showing steps once: position 0 plus step 10 gives 10.
    QCOMPARE(p->prgJAIL->value(), 10);
    QCOMPARE(p->cursor().shape(), Qt::WaitCursor);
    p->prgJAIL->stepIt();
    QCOMPARE(p->prgJAIL->value(), 20);
    p->close();
    QCOMPARE(p->windowTitle(), QStringLiteral("Finishing"));
    // Closing steps again, from 20 to 30.
    QCOMPARE(p->prgJAIL->value(), 30);
    QCOMPARE(p->cursor().shape(), Qt::ArrowCursor);
    delete frmJail_Progress;
    // Deleting the window also leaves the global pointer empty.
    QVERIFY(!frmJail_Progress);
  }

  void legend() {
    TfrmJailLegend l;
    QCOMPARE(l.windowTitle(), QStringLiteral("Jail Legend"));
    QStringList labels;
    for (QLabel *lab : l.findChildren<QLabel *>()) labels << lab->text();
    for (const char *t : {"Female", "Male", "Unknown", "Unapproved", "Approved"})
      QVERIFY2(labels.contains(QLatin1String(t)), t);
    hv::test::whenModal([&l](QWidget *) { hv::test::findButton(&l, QStringLiteral("Close"))->click(); });
    // The legend's Close button ends exec with mrOk, unlike the frame's close kind, which gives
    // mrAbort.
    QCOMPARE(l.exec(), int(mrOk));
  }
};

QTEST_MAIN(TestJailWindows)
#include "test_jailwindows.moc"
