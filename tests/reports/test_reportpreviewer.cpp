// The report previewer frame: paging and zoom edits, redaction mode and
// printing (which counts as printed only once pages reached the printer).
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/preview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "report_holder_fixture.h"
#include "reports/NvRedactionLib.h"
#include "reports/fraReportPreviewer.h"

using namespace hv::reports;

class TestReportPreviewer : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test function. It resets the static printer-check and print-dialog hooks, so
  // stubs installed by the print test do not reach later tests.
  void cleanup() {
    TfraReportPreviewer::setPrinterCheck({});
    TfraReportPreviewer::setPrintDialog({});
  }

  // Entered text is trimmed. Text that is not a number goes to page 1, not to the page shown
  // before. A number past the end is capped at the last page (5 of 5).
  void pageEditAndZoomEdit_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << "3" << 3;
    QTest::newRow("blanks") << " 2 " << 2;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("beyond") << "99" << 5;
  }
  void pageEditAndZoomEdit() {
    QFETCH(QString, page);
    QFETCH(int, expected);
    auto r = hv::test::pagedReport(5);
    QWidget w;
    auto *f = new TfraReportPreviewer(&w);
    f->setReport(r.report.get());
    f->generate();
    f->ppViewer1()->setPage(3);
    f->pageEdit()->setText(page);
    f->pageEditEntered();
    // page() is zero-based and the edit is one-based. The edit is rewritten with the page actually
    // shown.
    QCOMPARE(f->ppViewer1()->page() + 1, expected);
    QCOMPARE(f->pageEdit()->text(), QString::number(expected));
  }

  // FrameShow starts in whole-page zoom. An empty zoom entry switches to a 100 percent zoom and
  // leaves all three preset zoom actions unchecked, 100 Percent included.
  void emptyZoomIsHundred() {
    auto r = hv::test::pagedReport(2);
    TfraReportPreviewer f;
    f.setReport(r.report.get());
    f.generate();
    f.FrameShow();
    QVERIFY(f.actZoomWhole->isChecked());
    f.zoomEdit()->setText("");
    f.zoomEditEntered();
    QCOMPARE(f.ppViewer1()->zoomMode(), hv::report::PreviewWidget::ZoomMode::Percent);
    QCOMPARE(f.ppViewer1()->zoomPercent(), 100);
    QCOMPARE(f.zoomEdit()->text(), "100");
    QVERIFY(!f.actZoomWhole->isChecked() && !f.actZoomWidth->isChecked() && !f.actZoom100Percent->isChecked());
  }

  // Without a report, Redact is disabled and the Close button is hidden. Setting a report enables
  // Redact, and the frame's shortcuts must show no ambiguity.
  void redactIsOnlyOfferedWithAReport() {
    TfraReportPreviewer f;
    QVERIFY(!f.actRedact->isEnabled());
    QVERIFY(!f.CloseButtonVisible());
    auto r = hv::test::pagedReport(1);
    f.setReport(r.report.get());
    QVERIFY(f.actRedact->isEnabled());
    QVERIFY(hv::ui::ambiguousShortcuts(&f).isEmpty());
  }

  void togglingRedactionDropsRectangles() {
    auto r = hv::test::pagedReport(3);
    TfraReportPreviewer f;
    f.resize(900, 700);
    f.setReport(r.report.get());
    f.generate();
    f.ppViewer1()->setPage(1);
    f.actRedact->trigger();
    QVERIFY(f.RedactionEnabled());
    // Entering redaction keeps the page that was shown (index 1). It fixes zoom at 100 and
    // disables the zoom edit.
    QCOMPARE(f.redactor()->CurrentViewPage(), 1);
    QVERIFY(!f.zoomEdit()->isEnabled());
    QCOMPARE(f.zoomEdit()->text(), "100");
    QWidget *img = f.redactor()->previewImage();
    QTest::mousePress(img, Qt::LeftButton, {}, {20, 20});
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 90), img->mapToGlobal(QPointF(80, 90)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(img, &move);
    QTest::mouseRelease(img, Qt::LeftButton, {}, {80, 90});
    QCOMPARE(f.redactor()->rectangles(1).size(), 1);
    // While redacting, the paging actions drive the redactor, and the page edit shows the
    // one-based number 3.
    f.actNextPage->trigger();
    QCOMPARE(f.redactor()->CurrentViewPage(), 2);
    QCOMPARE(f.pageEdit()->text(), "3");
    f.actRedact->trigger();
    QVERIFY(!f.RedactionEnabled());
    f.actRedact->trigger();
    // Turning redaction off and on again starts over: the rectangle drawn on page 1 is gone.
    QVERIFY(f.redactor()->rectangles(1).isEmpty());
  }

  // Printing counts only when a printer is detected and the dialog is confirmed, with or without
  // redaction. Success is also checked by the stub's PDF actually being written.
  void wasPrintedOnlyWhenPagesReachedThePrinter_data() {
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("redact");
    QTest::addColumn<bool>("printed");
    QTest::newRow("no printer") << false << true << false << false;
    QTest::newRow("no printer, redacting") << false << true << true << false;
    QTest::newRow("dialog cancelled") << true << false << false << false;
    QTest::newRow("dialog cancelled, redacting") << true << false << true << false;
    QTest::newRow("printed") << true << true << false << true;
    QTest::newRow("printed, redacting") << true << true << true << true;
  }
  void wasPrintedOnlyWhenPagesReachedThePrinter() {
    QFETCH(bool, printer);
    QFETCH(bool, confirm);
    QFETCH(bool, redact);
    QFETCH(bool, printed);
    QTemporaryDir dir;
    // The hooks are static, which is why cleanup() resets them after each test.
    TfraReportPreviewer::setPrinterCheck([printer] { return printer; });
    // The stub dialog points the printer at a PDF file in the temporary folder and answers with
    // the row's confirm value. It ignores its int and parent arguments.
    TfraReportPreviewer::setPrintDialog([&](QPrinter &p, int, QWidget *) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(dir.filePath("out.pdf"));
      return confirm;
    });
    auto r = hv::test::pagedReport(2);
    QStringList afterPrint;
    // Collects one device name per afterPrint call; a real print is expected to add exactly
    // "Printer".
    r.report->afterPrint = [&](hv::report::Report &, const QString &device) { afterPrint << device; };
    TfraReportPreviewer f;
    f.setReport(r.report.get());
    f.generate();
    if (redact) f.setRedactionEnabled(true);
    // Collects the texts of message boxes shown while it lives, so the missing-printer warning can
    // be compared.
    hv::ui::ScopedMessageResponder boxes;
    f.actPrint->trigger();
    QCOMPARE(f.WasPrinted(), printed);
    QCOMPARE(QFile::exists(dir.filePath("out.pdf")), printed);
    QCOMPARE(afterPrint, printed ? QStringList{"Printer"} : QStringList{});
    if (!printer) {
      // The expected text is compared exactly, including its "\n\r" pair.
      QCOMPARE(boxes.texts(),
               QStringList{"An installed printer was not detected.\n\rA printer must be installed to view or print reports."});
    }
  }
};

QTEST_MAIN(TestReportPreviewer)
#include "test_reportpreviewer.moc"
