#include <QTest>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/forms/themeforms.h"
#include "platform/ui/modalform.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {

QFont appFont(const QString &family, qreal points) {
  QFont f(family);
  f.setPointSizeF(points);
  return f;
}

// A form with a caption label of the form's face 4 points larger, a label
// of another face, and a label that follows the form.
class SampleForm : public TOrnThemeForm {
 public:
  SampleForm() {
    auto *lay = new QVBoxLayout(this);
    caption = new QLabel(QStringLiteral("Halvern"), this);
    QFont f = font();
    f.setPointSizeF(OrnFontPoints(font()) + 4);
    caption->setFont(f);
    other = new QLabel(QStringLiteral("Code"), this);
    other->setFont(appFont(QStringLiteral("DejaVu Sans Mono"), 10));
    plain = new QLabel(QStringLiteral("Plain"), this);
    lay->addWidget(caption);
    lay->addWidget(other);
    lay->addWidget(plain);
    ok = new QPushButton(QStringLiteral("OK"), this);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    lay->addWidget(ok);
    lay->addWidget(cancel);
  }
  QLabel *caption, *other, *plain;
  QPushButton *ok, *cancel;
};

}  // namespace

class TestThemeForms : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QApplication::setFont(appFont(QStringLiteral("DejaVu Sans"), 9)); }

  // The form takes the desktop's font held to 8..9 points.
  void clampsTheSize_data() {
    QTest::addColumn<qreal>("desktop");
    QTest::addColumn<qreal>("form");
    QTest::newRow("12 points") << 12.0 << 9.0;
    QTest::newRow("7 points") << 7.0 << 8.0;
    QTest::newRow("8.5 points") << 8.5 << 8.5;
  }
  void clampsTheSize() {
    QFETCH(qreal, desktop);
    QFETCH(qreal, form);
    QApplication::setFont(appFont(QStringLiteral("DejaVu Serif"), desktop));
    TOrnThemeForm f;
    QCOMPARE(f.font().pointSizeF(), form);
    QCOMPARE(f.font().family(), QStringLiteral("DejaVu Serif"));
    TOrnMainThemeForm m;
    QCOMPARE(m.font().pointSizeF(), form);
  }

  // A changed desktop font reaches the open form: controls of the form's
  // face move with it, controls of another face keep face and size.
  void followsTheDesktop() {
    QApplication::setFont(appFont(QStringLiteral("DejaVu Sans"), 7));
    SampleForm f;
    f.show();
    QCOMPARE(f.font().pointSizeF(), 8.0);
    QCOMPARE(f.caption->font().pointSizeF(), 12.0);

    QApplication::setFont(appFont(QStringLiteral("DejaVu Serif"), 12));
    QTRY_COMPARE(f.font().pointSizeF(), 9.0);
    QCOMPARE(f.font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(f.caption->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(f.caption->font().pointSizeF(), 13.0);
    QCOMPARE(f.other->font().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(f.other->font().pointSizeF(), 10.0);
    QCOMPARE(f.plain->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(f.plain->font().pointSizeF(), 9.0);
  }

  // Modal results: buttons with a result close the form with it; closing
  // the window gives mrCancel; Escape presses the cancel button only.
  void modalResults_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << "ok" << int(mrOk);
    QTest::newRow("Cancel button") << "cancel" << int(mrCancel);
    QTest::newRow("Escape") << "escape" << int(mrCancel);
    QTest::newRow("window closed") << "close" << int(mrCancel);
    QTest::newRow("set in code") << "code" << int(mrAbort);
  }
  void modalResults() {
    QFETCH(QString, how);
    QFETCH(int, result);
    SampleForm f;
    setButtonModalResult(f.ok, mrOk);
    setButtonModalResult(f.cancel, mrCancel);
    f.setCancelButton(f.cancel);
    f.setDefaultButton(f.ok);
    hv::test::whenModal([&f, how](QWidget *) {
      if (how == QLatin1String("ok")) f.ok->click();
      else if (how == QLatin1String("cancel")) f.cancel->click();
      else if (how == QLatin1String("escape")) QTest::keyClick(&f, Qt::Key_Escape);
      else if (how == QLatin1String("close")) f.close();
      else f.setModalResult(mrAbort);
    });
    QCOMPARE(f.exec(), result);
    QCOMPARE(f.ModalResult(), result);
  }

  // Without a cancel button Escape leaves the form open.
  void escapeWithoutCancelButton() {
    SampleForm f;
    setButtonModalResult(f.ok, mrOk);
    bool stillOpen = false;
    hv::test::whenModal([&f, &stillOpen](QWidget *) {
      QTest::keyClick(&f, Qt::Key_Escape);
      stillOpen = f.isVisible();
      f.ok->click();
    });
    QCOMPARE(f.exec(), int(mrOk));
    QVERIFY(stillOpen);
  }

  // Windows shown before the main window are windows of their own.
  void startupForm() {
    TOrnStartupForm s;
    QCOMPARE(s.windowFlags() & Qt::WindowType_Mask, Qt::Window);
  }
};

QTEST_MAIN(TestThemeForms)
#include "test_themeforms.moc"
