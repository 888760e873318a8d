// The signature capture and verification dialog: capture and verify are
// not offered; Close and the window frame give Cancel and store nothing.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "reports/fmSignatureCapture.h"
#include "support/uitest.h"

class TestSignatureCapture : public QObject {
  Q_OBJECT
 private slots:
  void closeGivesCancel_data() {
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("Close button") << false;
    QTest::newRow("window frame") << true;
  }
  // whenModal sets a callback that runs on the dialog once it is up, so the checks run inside
  // ViewSignatureCapture's modal loop. Both the Close button and the window frame must make it
  // return mrCancel.
  void closeGivesCancel() {
    QFETCH(bool, byFrame);
    bool checked = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSignatureCapture *>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), "Signature Capture And Verification");
      // "N / A" with Capture and Verify disabled means only Close is offered.
      QCOMPARE(form->StaticText1->text(), "N / A");
      QVERIFY(!form->bbCapture->isEnabled());
      QVERIFY(!form->bbVerifySignature->isEnabled());
      QVERIFY(form->bbClose->isEnabled());
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      hv::test::saveScreenshot(form, "signature-capture");
      checked = true;
      if (byFrame) form->close();
      else QTest::mouseClick(form->bbClose, Qt::LeftButton);
    });
    QCOMPARE(ViewSignatureCapture(), int(hv::ui::mrCancel));
    // checked shows the callback really ran; without it, a dialog that never opened would pass.
    QVERIFY(checked);
  }
};

QTEST_MAIN(TestSignatureCapture)
#include "test_signaturecapture.moc"
