// Black-out rectangles on a report's pages: drawing, removing, printing
// and putting them into the report.
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/report.h"
#include "report_holder_fixture.h"
#include "reports/NvRedactionLib.h"

using namespace hv::reports;

namespace {
// Simulates a drag: press at `from`, one hand-built MouseMove to `to` with the left button held in
// its buttons state, then release at `to`. The move gives both widget and global positions, so the
// receiver sees a drag in progress between the press and the release.
void drag(QWidget *w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &move);
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}
}  // namespace

class TestRedaction : public QObject {
  Q_OBJECT
 private slots:
  void pagesAreRenderedAt96Dpi() {
    auto r = hv::test::pagedReport(5);
    QWidget area;
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    QCOMPARE(red.PageCount(), 5);
    QCOMPARE(red.pageImage(0).width(), 816);  // 8.5 in at 96 px
    // 1056 is 11 in × 96 px, the height of the same page, so each page image is one letter-size
    // page at 96 dpi.
    QCOMPARE(red.pageImage(0).height(), 1056);
  }

  // Only a drag that spans both axes adds a rectangle. A click, or a purely horizontal or vertical
  // drag, has zero width or height and adds none. Both one-rectangle rows cover the same box from
  // opposite corners.
  void dragAddsRectangle_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("count");
    QTest::newRow("click") << QPoint(100, 100) << QPoint(100, 100) << 0;
    QTest::newRow("horizontal") << QPoint(100, 100) << QPoint(300, 100) << 0;
    QTest::newRow("vertical") << QPoint(100, 100) << QPoint(100, 300) << 0;
    QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 200) << 1;
    QTest::newRow("up left") << QPoint(300, 200) << QPoint(100, 100) << 1;
  }
  void dragAddsRectangle() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, count);
    auto r = hv::test::pagedReport(2);
    QWidget area;
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    // The gesture goes to the preview image widget, the one the redactor hands out for drawing.
    drag(red.previewImage(), from, to);
    QCOMPARE(red.rectangles(0).size(), count);
    // In the "up left" row the drag runs from (300, 200) to (100, 100), so this checks that the
    // stored rectangle is normalised to its top-left corner.
    if (count) QCOMPARE(red.rectangles(0).first().topLeft(), QPoint(100, 100));
  }

  void clickRemovesRectangleAndPagesKeepTheirOwn() {
    auto r = hv::test::pagedReport(3);
    QWidget area;
    area.show();
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    drag(red.previewImage(), {50, 50}, {150, 150});
    // Rectangles are kept per page: the one drawn on page 0 does not appear on page 1.
    red.NextPage();
    QCOMPARE(red.CurrentViewPage(), 1);
    QVERIFY(red.rectangles(1).isEmpty());
    red.PriorPage();
    red.PriorPage();  // on page 0: nothing
    QCOMPARE(red.CurrentViewPage(), 0);
    red.LastPage();
    red.NextPage();  // on the last page: nothing
    QCOMPARE(red.CurrentViewPage(), 2);
    red.FirstPage();
    // The drawn rectangle exists as a TNvRedactionShape child of the area. FirstPage has brought
    // the view back to page 0, where that rectangle lives.
    auto *shape = area.findChild<TNvRedactionShape *>();
    QVERIFY(shape);
    // A left-button release on the shape alone removes it; no press is sent first.
    QTest::mouseRelease(shape, Qt::LeftButton, {}, {5, 5});
    QVERIFY(red.rectangles(0).isEmpty());
    // A new load drops every rectangle.
    drag(red.previewImage(), {50, 50}, {150, 150});
    red.LoadPages();
    QVERIFY(red.rectangles(0).isEmpty());
  }

  // A default-constructed redactor has no report and no pages. Moving to the last page or the next
  // page leaves the current page and the page count at 0.
  void noPagesMovesDoNothing() {
    TNvRedactor red;
    red.LastPage();
    red.NextPage();
    QCOMPARE(red.CurrentViewPage(), 0);
    QCOMPARE(red.PageCount(), 0);
  }

  void progressOfPagesTwoToThreeOfFive() {
    auto r = hv::test::pagedReport(5);
    QWidget area;
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    QList<QPair<quint32, quint32>> calls;
    // Records each (done, total) pair. With two pages printed, every call reports a total of 200
    // and the last call reports 200 done.
    red.OnPrintProgress = [&](quint32 done, quint32 total) {
      calls << qMakePair(done, total);
      return true;
    };
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    // The range is given as zero-based, inclusive page indices: 1 to 2 is the second and third
    // page of five, so PrintPageCount is 2.
    QVERIFY(red.PrintRange(printer, 1, 2));
    QCOMPARE(red.PrintPageCount(), 2u);
    QVERIFY(!calls.isEmpty());
    for (const auto &c : calls) QCOMPARE(c.second, 200u);
    QCOMPARE(calls.last().first, 200u);
  }

  void redactedPrintIsBlackWhereDrawn() {
    auto r = hv::test::pagedReport(1);
    QWidget area;
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    // Over the first line of text (10 mm left, 12 mm top margin).
    drag(red.previewImage(), {30, 40}, {300, 80});
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("redacted.pdf"));
    QVERIFY(red.Print(printer));
    QProcess p;
    // pdftoppm renders the PDF back at 96 dpi, so pixel positions match the preview's. -singlefile
    // writes page.png with no page-number suffix.
    p.start("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.filePath("redacted.pdf"), dir.filePath("page")});
    QVERIFY(p.waitForFinished(60000));
    QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());
    // Inside: the pattern's black lines over white; a diagonal line of
    // the hatching crosses every row of the box.
    int dark = 0, total = 0;
    // The sampled box is the drawn box (30,40)-(300,80) inset by 5 px on every side, so edge
    // pixels are not counted.
    for (int y = 45; y < 75; ++y)
      for (int x = 35; x < 295; ++x, ++total) dark += qGray(page.pixel(x, y)) < 100;
    // 30 rows × 260 columns = 7800 pixels. More than one in twenty, i.e. above 390, must have a
    // gray value below 100.
    QVERIFY2(dark > total / 20, qPrintable(QString::number(dark)));
    // Outside the rectangle the page is white.
    int darkOutside = 0;
    // A 300 × 100 px block well below the drawn box must have no dark pixel at all.
    for (int y = 500; y < 600; ++y)
      for (int x = 300; x < 600; ++x) darkOutside += qGray(page.pixel(x, y)) < 100;
    QCOMPARE(darkOutside, 0);
    // The text under the rectangle is hidden: no "Line 1" in the file.
    QProcess t;
    t.start("pdftotext", {dir.filePath("redacted.pdf"), "-"});
    QVERIFY(t.waitForFinished(60000));
    QVERIFY(!t.readAllStandardOutput().contains("Line 1"));
  }

  void rectanglesInTheReportAreClippedAtTheMargins() {
    auto r = hv::test::pagedReport(2);
    QWidget area;
    TNvRedactor red(r.report.get(), &area);
    red.LoadPages();
    // Margins: 10 mm = 38 px left, 12 mm = 45 px top.
    drag(red.previewImage(), {10, 20}, {110, 120});
    red.NextPage();
    drag(red.previewImage(), {200, 300}, {300, 400});
    red.AddRedactionToReport();
    const hv::report::Document doc = r.report->generate();
    auto rects = [&](int page) {
      QList<QRectF> out;
      for (const auto &p : doc.pages[size_t(page)].items)
        if (p.kind == hv::report::Primitive::Kind::Rect && p.brushColor == QColor(Qt::black)) out << p.rect;
      return out;
    };
    const auto p1 = rects(0);
    QCOMPARE(p1.size(), 1);
    // Starts at the printable origin; cut by the part inside the margins.
    QCOMPARE(p1[0].left(), 10.0);
    QCOMPARE(p1[0].top(), 12.0);
    QVERIFY(qAbs(p1[0].width() - (100 - 28) * 25.4 / 96) < 0.01);
    QVERIFY(qAbs(p1[0].height() - (100 - 25) * 25.4 / 96) < 0.01);
    const auto p2 = rects(1);
    QCOMPARE(p2.size(), 1);
    // The page-2 box lies wholly inside the printable area, so it is only shifted. (200 − 38) px =
    // 162 px ≈ 42.86 mm, plus the 10 mm margin gives about 52.86 mm.
    QVERIFY(qAbs(p2[0].left() - (10 + (200 - 38) * 25.4 / 96)) < 0.01);
    red.RemoveRedactionFromReport();
    const hv::report::Document clean = r.report->generate();
    // After removal, the regenerated first page holds no rectangle of any kind, not merely no
    // black one.
    for (const auto &p : clean.pages[0].items) QVERIFY(p.kind != hv::report::Primitive::Kind::Rect);
  }
};

QTEST_MAIN(TestRedaction)
#include "test_redaction.moc"
