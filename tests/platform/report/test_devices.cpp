// The devices a report goes to: PDF files, pictures, the text device, the
// preview window and the printing entry of the report.
#include <QBuffer>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "report_fixture.h"

using namespace hv::report;

namespace {

// A three-page report of movements with a page-set footer.
void movementLayout(Report &r, Pipeline *data) {
  r.setName("Movements");
  r.setDocumentTitle("Active Inmate Movement Report");
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 19.05);
  r.setPipeline(data);
  r.setTwoPass(true);
  r.title().setHeight(12);
  r.title().label("Active Inmate Movement Report").at(0, 0, 203, 8).size(14).bold().align(Qt::AlignHCenter);
  r.detail().setHeight(10);
  r.detail().label("Move Number:").at(0, 2, 30, 5);
  r.detail().dbText("MOVENO").at(32, 2, 20, 5);
  r.detail().dbText("DEST").at(60, 2, 80, 5);
  r.pageFooter().setHeight(8);
  r.pageFooter().hLine(0, 0, 203);
  r.pageFooter().systemVar(SystemVar::PageSetDesc).at(120, 2, 83, 5).align(Qt::AlignRight);
}

QByteArray jpegOf(const QColor &color, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPEG");
  return bytes;
}

}  // namespace

class TestDevices : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { PreviewWindow::setInterceptor(nullptr); }

  void pdfHoldsThePagesText() {
    auto data = hv::test::movements(1, 60);
    Report r;
    movementLayout(r, data.get());
    QTemporaryDir dir;
    const QString file = dir.filePath("movements.pdf");
    r.printOptions().deviceType = "PDF";
    r.printOptions().fileName = file;
    QString device;
    r.afterPrint = [&](Report &, const QString &d) { device = d; };
    QVERIFY(r.print());
    QCOMPARE(device, QStringLiteral("PDF"));
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.filter(QRegularExpression("\\S")).size(), 3);
    QVERIFY(pages[0].contains("Active Inmate Movement Report"));
    QVERIFY(pages[0].contains("Page 1 of 3"));
    QVERIFY(pages[2].contains("Page 3 of 3"));
    QVERIFY(text.contains(QRegularExpression("Move Number:\\s+60\\s+COURT ROOM 60")));
    QProcess info;
    info.start("pdfinfo", {file});
    QVERIFY(info.waitForFinished(30000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY(meta.contains(QRegularExpression("Title:\\s+Active Inmate Movement Report")));
    QVERIFY(meta.contains("612 x 792 pts"));
  }

  void unwritablePdfIsAnError() {
    auto data = hv::test::movements(1, 1);
    Report r;
    movementLayout(r, data.get());
    r.printOptions().deviceType = "PDF";
    r.printOptions().fileName = "/nonexistent-folder/x.pdf";
    QVERIFY_THROWS_EXCEPTION(ReportError, r.print());
    r.printOptions().deviceType = "Spreadsheet";
    QVERIFY_THROWS_EXCEPTION(ReportError, r.print());
  }

  void textDeviceAndRegisteredDevices() {
    auto data = hv::test::movements(1, 2);
    Report r;
    movementLayout(r, data.get());
    TextDevice text;
    text.output(r.generate());
    QCOMPARE(text.pages().size(), 1);
    QCOMPARE(text.pages()[0], QStringLiteral("Active Inmate Movement Report\n"
                                            "Move Number: 1 COURT ROOM 1\n"
                                            "Move Number: 2 COURT ROOM 2\n"
                                            "Page 1 of 1"));
    // A device added later (as rich-text or spreadsheet export will be).
    int pages = 0;
    class Counter : public OutputDevice {
     public:
      explicit Counter(int *n) : n_(n) {}
      QString type() const override { return "Counter"; }
      void output(const Document &doc) override { *n_ = doc.pageCount(); }

     private:
      int *n_;
    };
    registerDevice("Counter", [&pages](const PrintOptions &) { return std::make_unique<Counter>(&pages); });
    QVERIFY(deviceTypes().contains("Counter"));
    r.printOptions().deviceType = "Counter";
    QVERIFY(r.print());
    QCOMPARE(pages, 1);
  }

  void picturesFromBlobFields_data() {
    QTest::addColumn<int>("fit");
    QTest::addColumn<QRectF>("rect");
    // A 200 x 100 picture in a 40 x 40 mm item at (10, 10) of the band.
    QTest::newRow("stretch") << int(ImageFit::Stretch) << QRectF(10, 10, 40, 40);
    QTest::newRow("keep aspect") << int(ImageFit::KeepAspect) << QRectF(10, 20, 40, 20);
  }
  void picturesFromBlobFields() {
    QFETCH(int, fit);
    QFETCH(QRectF, rect);
    MemoryPipeline data("inmates", {"INMPICTURE"});
    data.addRow({jpegOf(Qt::red, QSize(200, 100))});
    data.addRow({QByteArray("not a picture")});
    Report r;
    r.page().setMargins(0, 0, 0, 0);
    r.setPipeline(&data);
    r.detail().setHeight(60);
    r.detail().dbImage("INMPICTURE").fit(ImageFit(fit)).at(10, 10, 40, 40);
    const Document doc = r.generate();
    const auto &items = doc.pages[0].items;
    QCOMPARE(items.size(), size_t(1));
    QCOMPARE(items[0].kind, Primitive::Kind::Image);
    QCOMPARE(items[0].rect, rect);
    const QImage page = ImageDevice::renderPage(doc, 0, 100);
    const double px = 100 / 25.4;
    const QColor c = page.pixelColor(int(rect.center().x() * px), int(rect.center().y() * px));
    QVERIFY(c.red() > 200 && c.green() < 60 && c.blue() < 60);
    QCOMPARE(page.pixelColor(int(12 * px), int(80 * px)), QColor(Qt::white));
  }

  void pagesRenderAsPictures() {
    auto data = hv::test::movements(1, 30);
    Report r;
    movementLayout(r, data.get());
    r.detail().shape(ShapeKind::Rectangle).fill(Qt::blue).pen(Qt::blue).at(150, 1, 20, 8);
    r.detail().barcode("BOOKNO").at(175, 1, 25, 8);
    ImageDevice images(50);
    images.output(r.generate());
    QCOMPARE(images.images().size(), 2);
    const QImage &first = images.images()[0];
    QCOMPARE(first.size(), QSize(qRound(215.9 * 50 / 25.4), qRound(279.4 * 50 / 25.4)));
    const double px = 50 / 25.4;
    // The filled rectangle of the first detail band.
    QCOMPARE(first.pixelColor(int((6.35 + 160) * px), int((6.35 + 12 + 5) * px)), QColor(Qt::blue));
    // Dark pixels where the title prints.
    int dark = 0;
    for (int x = 0; x < first.width(); ++x)
      for (int y = int(6.35 * px); y < int(14 * px); ++y) dark += qGray(first.pixel(x, y)) < 128;
    QVERIFY(dark > 50);
  }

  void previewWindowPagesAndZooms() {
    auto data = hv::test::movements(1, 60);
    Report r;
    movementLayout(r, data.get());
    auto doc = std::make_shared<Document>(r.generate());
    PreviewWindow w(doc);
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PreviewWidget &v = w.viewer();
    QCOMPARE(v.pageCount(), 3);
    QCOMPARE(v.page(), 0);
    v.nextPage();
    v.nextPage();
    v.nextPage();
    QCOMPARE(v.page(), 2);
    QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(v.page(), 0);
    QTest::keyClick(&v, Qt::Key_PageDown);
    QCOMPARE(v.page(), 1);
    auto *pageEdit = w.findChildren<QSpinBox *>().at(1);
    QCOMPARE(pageEdit->value(), 2);
    pageEdit->setValue(3);
    QCOMPARE(v.page(), 2);
    // Whole page fits the viewer; 100% is the page's real size.
    v.setZoomMode(PreviewWidget::ZoomMode::WholePage);
    const QImage whole = v.pageImage();
    QVERIFY(whole.height() / whole.devicePixelRatio() <= 600);
    v.setZoomPercent(100);
    QCOMPARE(v.zoomPercent(), 100);
    QCOMPARE(v.pageImage().width(), qRound(215.9 * v.logicalDpiX() / 25.4 * v.pageImage().devicePixelRatio()));
    v.setZoomMode(PreviewWidget::ZoomMode::PageWidth);
    QVERIFY(v.zoomPercent() != 100);
    // Save as PDF reports the device it went to.
    QTemporaryDir dir;
    QString device;
    w.onOutput = [&](const QString &d) { device = d; };
    QVERIFY(w.saveAsPdf(dir.filePath("copy.pdf")));
    QCOMPARE(device, QStringLiteral("PDF"));
    QVERIFY(QFileInfo(dir.filePath("copy.pdf")).size() > 1000);
  }

  // The preview opens maximized with the page's whole width in view, not
  // at the size its viewer had before the window was shown.
  void previewOpensWithThePageWidthInView() {
    auto data = hv::test::movements(1, 60);
    Report r;
    movementLayout(r, data.get());
    auto doc = std::make_shared<Document>(r.generate());
    PreviewWindow w(doc);
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.width() > 700);
    PreviewWidget &v = w.viewer();
    QCOMPARE(v.zoomMode(), PreviewWidget::ZoomMode::PageWidth);
    const QImage page = v.pageImage();
    const double shownWidth = page.width() / page.devicePixelRatio();
    // The page fills the viewer's width (less the gaps and a scroll bar)
    // without running past it.
    QVERIFY2(shownWidth <= v.width(), qPrintable(QStringLiteral("%1 > %2").arg(shownWidth).arg(v.width())));
    QVERIFY2(shownWidth >= v.width() - 80, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(v.width() - 80)));
    QVERIFY(v.zoomPercent() >= 50);
    // Resizing the window keeps the width in view.
    w.showNormal();
    w.resize(640, 480);
    QTRY_VERIFY(v.pageImage().width() / v.pageImage().devicePixelRatio() <= v.width());
    QVERIFY(v.pageImage().width() / v.pageImage().devicePixelRatio() >= v.width() - 80);
  }

  void printingToTheScreenOpensAMaximizedPreview() {
    auto data = hv::test::movements(1, 5);
    Report r;
    movementLayout(r, data.get());
    int shown = 0;
    PreviewWindow::setInterceptor([&](PreviewWindow &w) {
      ++shown;
      QVERIFY(w.windowState() & Qt::WindowMaximized);
      QCOMPARE(w.viewer().zoomMode(), PreviewWidget::ZoomMode::PageWidth);
      QCOMPARE(w.windowTitle(), QStringLiteral("Active Inmate Movement Report"));
      QCOMPARE(w.viewer().document()->pageText(0).count("Move Number:"), 5);
    });
    QStringList events;
    r.beforePrint = [&](Report &) { events << "before"; };
    r.afterPrint = [&](Report &, const QString &device) { events << "after " + device; };
    QVERIFY(r.print());
    QCOMPARE(shown, 1);
    QCOMPARE(events, (QStringList{"before", "after Screen"}));
  }
};

QTEST_MAIN(TestDevices)
#include "test_devices.moc"
