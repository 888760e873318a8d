// Layout of records on pages: page breaks, groups, totals, sub-reports,
// stretching texts, columns and handlers, checked through the text each
// page prints and the positions of what it prints.
#include <QImage>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/devices.h"
#include "platform/report/format.h"
#include "platform/report/pdffile.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "report_fixture.h"
#include "support/reportdevices.h"

using namespace hv::report;
using hv::test::movements;
using hv::test::pageTexts;

namespace {

// Letter portrait with 6.35 mm margins: 266.7 mm of body.
void letter(Report &r, Pipeline *data) {
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setPipeline(data);
}

// A Letter report over the pipeline with a group on BOOKNO whose 8 mm
// header prints the booking number.
Group &bookingGroup(Report &r, Pipeline *data) {
  letter(r, data);
  Group &g = r.addGroup("BOOKNO");
  g.header().setHeight(8);
  g.header().dbText("BOOKNO").at(0, 1, 30, 5);
  return g;
}

// The first primitive on a page whose text is `text`.
const Primitive *findText(const Document &doc, int page, const QString &text) {
  for (const Primitive &p : doc.pages[size_t(page)].items) {
    if (p.kind == Primitive::Kind::Text && p.text == text) return &p;
  }
  return nullptr;
}

int pageOf(const Document &doc, const QString &text) {
  for (int i = 0; i < doc.pageCount(); ++i) {
    if (findText(doc, i, text)) return i;
  }
  return -1;
}

}  // namespace

class TestEngine : public QObject {
  Q_OBJECT
 private slots:
  void detailsFlowOverPages() {
    auto data = movements(1, 60);
    Report r;
    letter(r, data.get());
    r.detail().setHeight(10);
    r.detail().dbText("MOVENO").at(0, 2, 20, 5).format("'Move '0");
    const Document doc = r.generate();
    // 26 bands of 10 mm fit in 266.7 mm.
    QCOMPARE(doc.pageCount(), 3);
    QString all = doc.text();
    for (int m = 1; m <= 60; ++m) QCOMPARE(all.count(QRegularExpression(QStringLiteral("^Move %1$").arg(m),
                                                                          QRegularExpression::MultilineOption)), 1);
    QCOMPARE(pageOf(doc, "Move 26"), 0);
    QCOMPARE(pageOf(doc, "Move 27"), 1);
    QCOMPARE(pageOf(doc, "Move 53"), 2);
    // Each page starts at the top margin.
    QCOMPARE(findText(doc, 1, "Move 27")->rect.top(), 6.35 + 2);
    // The pipeline is back on the record it was on.
    data->setCurrentRow(7);
    r.generate();
    QCOMPARE(data->currentRow(), 7);
  }

  void pageHeaderFooterAndPageNOfM() {
    auto data = movements(1, 60);
    Report r;
    letter(r, data.get());
    r.title().setHeight(10);
    r.title().label("Movement Report").at(0, 0, 100, 6);
    r.pageHeader().setHeight(10).setPrintOnFirstPage(false);
    r.pageHeader().label("Movement Report (continued)").at(0, 0, 100, 6);
    r.pageFooter().setHeight(8);
    r.pageFooter().systemVar(SystemVar::PageSetDesc).at(150, 1, 50, 5).align(Qt::AlignRight);
    r.detail().setHeight(10);
    r.detail().dbText("MOVENO").at(0, 2, 20, 5);
    const QStringList pages = pageTexts(r);
    QVERIFY(pages.size() >= 3);
    QVERIFY(pages[0].startsWith("Movement Report\n"));
    QVERIFY(!pages[0].contains("continued"));
    for (int i = 1; i < pages.size(); ++i) QVERIFY(pages[i].startsWith("Movement Report (continued)"));
    for (int i = 0; i < pages.size(); ++i)
      QVERIFY(pages[i].endsWith(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
  }

  void printDateAndTime() {
    Report r;
    r.detail().setHeight(20);
    r.detail().systemVar(SystemVar::PrintDate).at(0, 0, 50, 5);
    r.detail().systemVar(SystemVar::PrintTime).at(0, 6, 50, 5);
    r.detail().systemVar(SystemVar::PrintDateTime).at(0, 12, 80, 5);
    r.detail().systemVar(SystemVar::PrintDate).format("yyyy").at(100, 0, 50, 5);
    const QStringList lines = pageTexts(r).join("\n").split('\n');
    const QDateTime at = r.printDateTime();
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(lines, (QStringList{formatDateTime(at, "ddddd") + " " + QString::number(at.date().year()),
                                 formatDateTime(at, "t"), formatDateTime(at, "ddddd t")}));
    QVERIFY(lines[2].contains(QRegularExpression("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2} (AM|PM)$")));
  }

  void twoPassHandlersSeeThePageCount() {
    auto data = movements(1, 60);
    Report r;
    letter(r, data.get());
    r.setTwoPass(true);
    r.detail().setHeight(10);
    r.detail().dbText("MOVENO").at(0, 2, 20, 5);
    QList<int> seen;
    r.pageFooter().setHeight(8);
    r.pageFooter().label("x").at(0, 1, 80, 5).onGetText([&](const TextEvent &e, QString &t) {
      seen << e.report.pageCount();
      t = QStringLiteral("%1/%2").arg(e.report.pageNo()).arg(e.report.pageCount());
    });
    const Document doc = r.generate();
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(seen, (QList<int>{0, 0, 0, 3, 3, 3}));
    QVERIFY(doc.pageText(2).endsWith("3/3"));
  }

  void groupsKeepTogether_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept together") << true;
    QTest::newRow("free") << false;
  }
  void groupsKeepTogether() {
    QFETCH(bool, keep);
    // Groups of 7 records: 8 mm header + 7 x 10 mm = 78 mm; three fit on
    // 266.7 mm, the fourth does not.
    auto data = movements(5, 7);
    Report r;
    bookingGroup(r, data.get()).setKeepTogether(keep);
    r.detail().setHeight(10);
    r.detail().dbText("BOOKNO").at(10, 2, 20, 5).onGetText([](const TextEvent &e, QString &t) {
      t += QStringLiteral("-%1").arg(e.report.pipeline()->value("MOVENO").toInt());
    });
    const Document doc = r.generate();
    QCOMPARE(pageOf(doc, "B004"), keep ? 1 : 0);
    if (keep) {
      for (int m = 1; m <= 7; ++m) QCOMPARE(pageOf(doc, QStringLiteral("B004-%1").arg(m)), 1);
      QCOMPARE(findText(doc, 1, "B004")->rect.top(), 6.35 + 1);
    } else {
      QCOMPARE(pageOf(doc, "B004-1"), 0);
      QCOMPARE(pageOf(doc, "B004-7"), 1);
    }
  }

  void groupHeaderNeverAloneAtPageBottom() {
    // Groups of 8 + 3 x 40 mm: after two of them the third header would
    // fit on page 1, its first detail would not.
    auto data = movements(4, 3);
    Report r;
    bookingGroup(r, data.get());
    r.detail().setHeight(40);
    r.detail().dbText("MOVENO").at(10, 2, 20, 5);
    const Document doc = r.generate();
    QCOMPARE(pageOf(doc, "B002"), 0);
    QCOMPARE(pageOf(doc, "B003"), 1);
    QCOMPARE(findText(doc, 1, "B003")->rect.top(), 6.35 + 1);
  }

  void groupHeaderReprintsOnNextPage() {
    auto data = movements(1, 40);
    Report r;
    bookingGroup(r, data.get()).setReprintHeader();
    r.detail().setHeight(10);
    r.detail().dbText("MOVENO").at(10, 2, 20, 5);
    const QStringList pages = pageTexts(r);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].startsWith("B001\n1\n"));
    QVERIFY(pages[1].startsWith("B001\n"));
    QCOMPARE(pages.join("\n").count("B001"), 2);
  }

  void groupStartsOnNewPage() {
    auto data = movements(3, 2);
    Report r;
    bookingGroup(r, data.get()).setNewPage();
    r.detail().setHeight(10);
    const QStringList pages = pageTexts(r);
    QCOMPARE(pages, (QStringList{"B001", "B002", "B003"}));
  }

  void pageNumbersStartAgainWithEachGroup() {
    // B001 fills two pages, B002 one, B003 two: each counts its own pages.
    MemoryPipeline data("rows", {"BOOKNO", "MOVENO"});
    for (const auto &[book, rows] : std::vector<std::pair<QString, int>>{{"B001", 40}, {"B002", 3}, {"B003", 30}})
      for (int i = 0; i < rows; ++i) data.addRow({book, i + 1});
    Report r;
    bookingGroup(r, &data).setNewPage().setResetPageNumber();
    r.detail().setHeight(10);
    r.pageFooter().setHeight(6);
    r.pageFooter().systemVar(SystemVar::PageSetDesc).at(0, 0, 40, 5);
    QStringList footers;
    for (const QString &page : pageTexts(r)) footers << page.section(u'\n', -1);
    QCOMPARE(footers, (QStringList{"Page 1 of 2", "Page 2 of 2", "Page 1 of 1", "Page 1 of 2", "Page 2 of 2"}));
  }

  void totalsResetWithTheirGroup() {
    // Nested groups with counts and sums; the summary holds grand totals.
    MemoryPipeline data("rows", {"FAC", "SEX", "AMOUNT"});
    for (const auto &[fac, sex, amount] : std::vector<std::tuple<QString, QString, int>>{
             {"EAST", "F", 5}, {"EAST", "F", 7}, {"EAST", "M", 1}, {"WEST", "M", 2}, {"WEST", "M", 3}})
      data.addRow({fac, sex, amount});
    Report r;
    letter(r, &data);
    Group &fac = r.addGroup("FAC");
    Group &sex = r.addGroup("SEX");
    fac.header().setHeight(6);
    fac.header().dbText("FAC").at(0, 0, 30, 5);
    // The facility's total shows in its header: a look-ahead total.
    fac.header().sum("AMOUNT").resetOnGroup(fac).lookAhead().at(40, 0, 20, 5).format("'total '0");
    sex.footer().setHeight(6);
    sex.footer().dbText("SEX").at(0, 0, 10, 5);
    sex.footer().count().resetOnGroup(sex).at(20, 0, 20, 5).format("'count '0");
    sex.footer().sum("AMOUNT").resetOnGroup(sex).at(50, 0, 20, 5).format("'sum '0");
    fac.footer().setHeight(6);
    fac.footer().count().resetOnGroup(fac).at(20, 0, 20, 5).format("'facility count '0");
    r.summary().setHeight(6);
    r.summary().sum("AMOUNT").at(0, 0, 40, 5).format("'grand total '0");
    r.summary().count().at(50, 0, 40, 5).format("'rows '0");
    r.detail().setHeight(0);
    QCOMPARE(pageTexts(r).join("\n"), QStringLiteral("EAST total 13\n"
                                                     "F count 2 sum 12\n"
                                                     "M count 1 sum 1\n"
                                                     "facility count 3\n"
                                                     "WEST total 5\n"
                                                     "M count 2 sum 5\n"
                                                     "facility count 2\n"
                                                     "grand total 18 rows 5"));
  }

  void runningCountAndPageTotals() {
    auto data = movements(1, 30);
    Report r;
    letter(r, data.get());
    r.detail().setHeight(10);
    r.detail().variable().onCalc([](QVariant &v) { v = v.toInt() + 1; }).at(0, 2, 20, 5).format("'row '0");
    r.pageFooter().setHeight(10);
    r.pageFooter().sum("AMOUNT").resetOn(Reset::Page).at(0, 2, 50, 5).format("'page total '0");
    const QStringList pages = pageTexts(r);
    QCOMPARE(pages.size(), 2);
    // 256.7 mm of body: 25 rows on the first page.
    QVERIFY(pages[0].endsWith("row 25\npage total 250"));
    QVERIFY(pages[1].startsWith("row 26\n"));
    QVERIFY(pages[1].endsWith("row 30\npage total 50"));
  }

  void subReportPrintsTheLinkedRecords() {
    MemoryPipeline bookings("bookings", {"BOOKNO", "NAME"});
    bookings.addRow({"B001", "ADAMS"});
    bookings.addRow({"B002", "BAKER"});
    bookings.addRow({"B003", "CLARK"});
    MemoryPipeline moves("moves", {"BOOKNO", "MOVENO"});
    for (const auto &[book, move] : std::vector<std::pair<QString, int>>{{"B001", 1}, {"B001", 2}, {"B003", 7}})
      moves.addRow({book, move});
    moves.setMaster(&bookings, "BOOKNO", "BOOKNO");
    Report r;
    letter(r, &bookings);
    r.detail().setHeight(20);
    r.detail().dbText("NAME").at(0, 0, 40, 5);
    r.detail().label("end of booking").at(0, 15, 40, 5);
    SubReport &sub = r.detail().subReport(&moves).at(10, 6, 100, 8);
    sub.section().title().setHeight(6);
    sub.section().title().label("Movements:").at(0, 0, 40, 5);
    sub.section().detail().setHeight(6);
    sub.section().detail().dbText("MOVENO").at(0, 0, 20, 5).format("'move '0");
    const Document doc = r.generate();
    QCOMPARE(doc.pageText(0), QStringLiteral("ADAMS\nMovements:\nmove 1\nmove 2\nend of booking\n"
                                             "BAKER\nend of booking\n"
                                             "CLARK\nMovements:\nmove 7\nend of booking"));
    // The sub-report is indented by its left edge and follows the band's
    // upper part; the lower part follows the sub-report.
    const Primitive *title = findText(doc, 0, "Movements:");
    QCOMPARE(title->rect.left(), 6.35 + 10);
    QCOMPARE(title->rect.top(), 6.35 + 6);
    QCOMPARE(findText(doc, 0, "end of booking")->rect.top(), 6.35 + 6 + 6 + 12 + 1);

    // Only the current booking, as an inmate's report does.
    bookings.setRange(Range::CurrentRecord);
    bookings.setCurrentRow(2);
    QCOMPARE(pageTexts(r).join("\n"), QStringLiteral("CLARK\nMovements:\nmove 7\nend of booking"));
  }

  // A field, or a text a label's rule makes, longer than its item ends
  // within the item's width, with an ellipsis where it was cut, so it never prints
  // over the caption beside it (on the screen and in a PDF file); a value
  // that fits and a fixed caption print whole.
  void aLongValueEndsWithinItsWidth_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("cut");
    const QString jurisdiction = QStringLiteral("Washington-Montgomery Regional Police Department of Halvern County");
    QTest::newRow("field") << "field" << int(Qt::AlignLeft) << jurisdiction << true;
    QTest::newRow("field, right aligned") << "field" << int(Qt::AlignRight) << jurisdiction << true;
    QTest::newRow("field, centred") << "field" << int(Qt::AlignHCenter) << jurisdiction << true;
    QTest::newRow("field through its text rule") << "rule" << int(Qt::AlignLeft) << jurisdiction << true;
    QTest::newRow("text made by a label's rule") << "label" << int(Qt::AlignLeft) << jurisdiction << true;
    QTest::newRow("one long word") << "field" << int(Qt::AlignLeft) << QStringLiteral("W").repeated(80) << true;
    QTest::newRow("a value that fits") << "field" << int(Qt::AlignLeft) << QStringLiteral("Ashby PD") << false;
  }
  void aLongValueEndsWithinItsWidth() {
    QFETCH(QString, kind);
    QFETCH(int, align);
    QFETCH(QString, value);
    QFETCH(bool, cut);
    MemoryPipeline data("rows", {"JURISDICTION", "CLASSCODE"});
    data.addRow({value, QStringLiteral("MAX")});
    Report r;
    letter(r, &data);
    Band &d = r.detail();
    d.setHeight(8);
    d.label("Jurisdiction:").at(0, 1, 22, 5);
    constexpr double left = 23, width = 40;
    if (kind == QLatin1String("label")) {
      d.label(QString()).at(left, 1, width, 5).align(Qt::Alignment(align)).onGetText([&data](const TextEvent &, QString &s) {
        s = data.value("JURISDICTION").toString();
      });
    } else {
      DbText &t = d.dbText(kind == QLatin1String("rule") ? "CLASSCODE" : "JURISDICTION").at(left, 1, width, 5).align(Qt::Alignment(align));
      if (kind == QLatin1String("rule")) t.onGetText([value](const TextEvent &, QString &s) { s = value; });
    }
    // The caption right after the value's place.
    d.label("Class:").at(left + width, 1, 12, 5);
    d.dbText("CLASSCODE").at(left + width + 13, 1, 20, 5);
    const Document doc = r.generate();
    const double at = r.page().marginLeft() + left;
    QString printed;
    for (const Primitive &p : doc.pages[0].items)
      if (p.kind == Primitive::Kind::Text && qAbs(p.rect.left() - at) < 0.01) printed = p.text;
    if (!cut) {
      QCOMPARE(printed, value);
    } else {
      QVERIFY2(printed.endsWith(QChar(0x2026)), qPrintable(printed));
      QVERIFY2(printed.size() > 5, qPrintable(printed));
      QVERIFY2(value.startsWith(printed.chopped(1).trimmed()), qPrintable(printed));
    }
    QVERIFY(doc.pageText(0).contains(QStringLiteral("Jurisdiction:")));
    QVERIFY(doc.pageText(0).contains(QStringLiteral("Class:")));
    const hv::test::ReportDevices devices;
    const QStringList over = devices.overlaps(doc);
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    for (const QPaintDevice *device : devices.both()) {
      for (const PrintedText &t : printedTexts(doc.pages[0], device))
        if (t.text == printed)
          QVERIFY2(t.box.right() <= at + width + 0.05,
                   qPrintable(QStringLiteral("%1 ends at %2 mm").arg(t.text).arg(t.box.right())));
    }
  }

  void stretchingMemoMovesWhatIsBelow() {
    MemoryPipeline data("rows", {"COMMENTS"});
    const QString longText = QStringLiteral("word ").repeated(120).trimmed();
    data.addRow({longText});
    data.addRow({QVariant()});
    Report r;
    letter(r, &data);
    r.detail().setHeight(20);
    r.detail().label("Comments:").at(0, 0, 30, 5);
    r.detail().dbMemo("COMMENTS").at(0, 5, 60, 5);
    r.detail().label("below").at(0, 12, 30, 5);
    r.detail().hLine(0, 19, 100);
    const Document doc = r.generate();
    const auto &items = doc.pages[0].items;
    double memoBottom = 0;
    int memoLines = 0;
    for (const Primitive &p : items) {
      if (p.kind == Primitive::Kind::Text && p.text.startsWith("word")) {
        memoBottom = qMax(memoBottom, p.rect.bottom());
        ++memoLines;
        QVERIFY(p.rect.width() <= 60.001);
      }
    }
    QVERIFY(memoLines > 5);
    QCOMPARE(doc.pageText(0).count("word"), 120);
    const Primitive *below = findText(doc, 0, "below");
    // Moved down by the memo's growth, keeping its 2 mm gap.
    QVERIFY(qAbs(below->rect.top() - (memoBottom + 2)) < 0.01);
    // The second record (no comments) starts right after the grown band.
    QList<double> belowTops;
    for (const Primitive &p : items)
      if (p.text == "below") belowTops << p.rect.top();
    QCOMPARE(belowTops.size(), 2);
    QVERIFY(qAbs(belowTops[1] - (belowTops[0] + 8 + 12)) < 0.01);
  }

  void longMemoContinuesOnTheNextPage() {
    MemoryPipeline data("rows", {"COMMENTS"});
    QStringList lines;
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("line %1").arg(i);
    data.addRow({lines.join('\n')});
    Report r;
    letter(r, &data);
    r.detail().setHeight(5);
    r.detail().dbMemo("COMMENTS").at(0, 0, 100, 5);
    const Document doc = r.generate();
    QVERIFY(doc.pageCount() >= 2);
    const QString all = doc.text();
    for (int i = 1; i <= 120; ++i)
      QVERIFY(all.contains(QRegularExpression(QStringLiteral("^line %1$").arg(i), QRegularExpression::MultilineOption)));
    QCOMPARE(all.count("line "), 120);
    QCOMPARE(doc.pages[1].items.front().rect.top(), 6.35);
  }

  void failingHandlersDoNotStopPrinting() {
    auto data = movements(1, 3);
    Report r;
    letter(r, data.get());
    QStringList errors;
    r.setErrorHandler([&](const QString &source, const QString &message) { errors << source + ": " + message; });
    r.detail().setHeight(6);
    r.detail().dbText("DEST").named("dbtDest").at(0, 0, 60, 5).onGetText([](const TextEvent &e, QString &t) {
      if (e.report.pipeline()->value("MOVENO").toInt() == 2) throw ReportError("lookup failed");
      t = t.toLower();
    });
    r.detail().dbText("NO_SUCH_FIELD").named("dbtMissing").at(70, 0, 30, 5);
    const QStringList pages = pageTexts(r);
    QCOMPARE(pages, QStringList{"court room 1\nCOURT ROOM 2\ncourt room 3"});
    QCOMPARE(errors.size(), 4);
    QCOMPARE(errors.count("dbtDest: lookup failed"), 1);
    QVERIFY(errors.filter("dbtMissing").size() == 3);
    QVERIFY(errors.filter("NO_SUCH_FIELD").size() == 3);
  }

  void columnsRunDownThenAcross() {
    auto data = movements(1, 25);
    Report r;
    r.page().setPaper(Paper::Letter).setMargins(4.826, 12.7, 0, 6.35);
    r.page().setColumns(3, 69.85).setColumnPositions({4.826, 74.676, 144.526});
    r.setPipeline(data.get());
    r.detail().setHeight(25.4);
    r.detail().dbText("MOVENO").at(2, 2, 20, 5).format("'label '0");
    const Document doc = r.generate();
    // 260.35 mm of body: 10 labels per column, 30 per page.
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(findText(doc, 0, "label 1")->rect.topLeft(), QPointF(4.826 + 2, 12.7 + 2));
    QCOMPARE(findText(doc, 0, "label 10")->rect.left(), 4.826 + 2);
    QCOMPARE(findText(doc, 0, "label 11")->rect.topLeft(), QPointF(74.676 + 2, 12.7 + 2));
    QCOMPARE(findText(doc, 0, "label 25")->rect.left(), 144.526 + 2);
  }

  void labelsRepeatAndSkip() {
    auto data = movements(2, 1);
    Report r;
    r.page().setPaper(Paper::Letter).setMargins(4.826, 12.7, 0, 6.35).setColumns(3, 69.85);
    r.setPipeline(data.get());
    // Three labels for each booking, the first two places of the sheet
    // left blank.
    r.detail().setHeight(25.4).setBandsPerRecord(3).setPrintPosition(12.7 + 2 * 25.4);
    r.detail().dbText("BOOKNO").at(2, 2, 20, 5);
    const Document doc = r.generate();
    QList<double> tops;
    for (const Primitive &p : doc.pages[0].items) tops << p.rect.top();
    QCOMPARE(doc.pageText(0).count("B001"), 3);
    QCOMPARE(doc.pageText(0).count("B002"), 3);
    QCOMPARE(tops.first(), 12.7 + 2 * 25.4 + 2);
  }

  // Five columns of 40.64 mm filled left to right: records 1-5 make the
  // first row, 6-10 the second; the column headers print side by side; a
  // row that does not fit goes to the next page; the summary follows the
  // last, partly filled row.
  void columnsFilledAcrossFirst_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::newRow("one row and a bit") << 7 << 1;
    QTest::newRow("48 full rows and the summary") << 5 * 48 << 1;
    QTest::newRow("a record past 50 full rows") << 5 * 50 + 1 << 2;
  }
  void columnsFilledAcrossFirst() {
    QFETCH(int, records);
    QFETCH(int, pages);
    auto data = movements(1, records);
    Report r;
    r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35 + 8.0);
    r.page().setColumns(5, 40.64).setColumnOrder(ColumnOrder::AcrossFirst);
    r.setPipeline(data.get());
    r.columnHeader().setHeight(8);
    r.columnHeader().label("Day").at(0, 1, 30, 5);
    r.detail().setHeight(5);
    r.detail().dbText("MOVENO").at(1, 0, 30, 5).format("'day '0");
    r.summary().setHeight(6);
    r.summary().label("end of list").at(0, 0, 60, 5);
    const Document doc = r.generate();
    QCOMPARE(doc.pageCount(), pages);
    const double col = r.page().columnLeft(1) - r.page().columnLeft(0);
    const double top = 6.35 + 8;  // below the column headers
    QCOMPARE(findText(doc, 0, "day 1")->rect.topLeft(), QPointF(6.35 + 1, top));
    QCOMPARE(findText(doc, 0, "day 2")->rect.topLeft(), QPointF(6.35 + col + 1, top));
    QCOMPARE(findText(doc, 0, "day 5")->rect.topLeft(), QPointF(6.35 + 4 * col + 1, top));
    QCOMPARE(findText(doc, 0, "day 6")->rect.topLeft(), QPointF(6.35 + 1, top + 5));
    QCOMPARE(doc.pageText(0).count("Day"), 5);
    const int last = doc.pageCount() - 1;
    const Primitive *lastDay = findText(doc, last, QStringLiteral("day %1").arg(records));
    QVERIFY(lastDay);
    const Primitive *end = findText(doc, last, "end of list");
    QVERIFY(end);
    QCOMPARE(end->rect.top(), lastDay->rect.top() + 5);
    QCOMPARE(end->rect.left(), 6.35);
    if (pages == 2) QCOMPARE(lastDay->rect.topLeft(), QPointF(6.35 + 1, top));
  }

  void paperAndOrientation_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("letter") << int(Paper::Letter) << false << QSizeF(215.9, 279.4);
    QTest::newRow("letter landscape") << int(Paper::Letter) << true << QSizeF(279.4, 215.9);
    QTest::newRow("legal") << int(Paper::Legal) << false << QSizeF(215.9, 355.6);
    QTest::newRow("a4 landscape") << int(Paper::A4) << true << QSizeF(297, 210);
    QTest::newRow("id card landscape") << int(Paper::IdCard) << true << QSizeF(85.6, 53.98);
  }
  void paperAndOrientation() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, size);
    Report r;
    r.page().setPaper(Paper(paper)).setOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
    QCOMPARE(r.generate().pageSize(), size);
  }

  void customCardsAndSetUpAtRunTime() {
    auto data = movements(3, 1);
    Report r;
    r.page().setPaperSize(85.725, 53.975).setOrientation(Orientation::Landscape).setMargins(3.175, 3.175, 3.175, 3.175);
    r.setPipeline(data.get());
    r.detail().setHeight(47.625);
    r.detail().dbText("BOOKNO").at(0, 0, 30, 5);
    Document doc = r.generate();
    QCOMPARE(doc.pageSize(), QSizeF(85.725, 53.975));
    QCOMPARE(doc.pageCount(), 3);
    // Margins given at print time replace the layout's.
    r.page().setMargins(10, 5, 1, 1);
    doc = r.generate();
    QCOMPARE(findText(doc, 0, "B001")->rect.topLeft(), QPointF(10, 5));
  }

  void pipelinesArePointedElsewhereAtRunTime() {
    auto first = movements(1, 1);
    auto second = movements(2, 1);
    Report r;
    r.setPipeline(first.get());
    r.detail().setHeight(6);
    r.detail().dbText("BOOKNO").at(0, 0, 30, 5);
    QCOMPARE(pageTexts(r).join("\n"), QStringLiteral("B001"));
    r.setPipeline(second.get());
    QCOMPARE(pageTexts(r).join("\n"), QStringLiteral("B001\nB002"));
  }

  void bandHandlerHidesItems() {
    auto data = movements(1, 3);
    Report r;
    r.setPipeline(data.get());
    r.detail().setHeight(6);
    Label &odd = r.detail().label("odd").at(0, 0, 20, 5);
    r.detail().dbText("MOVENO").at(30, 0, 20, 5);
    r.detail().onBeforePrint([&](Band &) { odd.setVisible(data->value("MOVENO").toInt() % 2 == 1); });
    QCOMPARE(pageTexts(r).join("\n"), QStringLiteral("odd 1\n2\nodd 3"));
  }

  void valuePlacedAfterACaptionSetAtRunTime() {
    Report r;
    r.detail().setHeight(6);
    Label &caption = r.detail().label("MNI No:").at(0, 0, 15, 5);
    Label &value = r.detail().label("12345").at(20, 0, 30, 5);
    r.beforePrint = [&](Report &) {
      caption.setCaption("Phone PIN:");
      const double w = caption.textWidth(caption.caption());
      value.setGeometry(QRectF(caption.geometry().left() + w * 1.1, 0, 30, 5));
    };
    // Printed through the text device, which runs beforePrint.
    QTemporaryDir dir;
    r.printOptions().deviceType = "Text";
    r.printOptions().fileName = dir.filePath("out.txt");
    QVERIFY(r.print());
    QFile out(dir.filePath("out.txt"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(out.readAll()), QStringLiteral("Phone PIN: 12345"));
    const double w = caption.textWidth("Phone PIN:");
    QVERIFY(w > caption.textWidth("MNI No:"));
    QVERIFY(w > 10 && w < 25);
    const Document doc = r.generate();
    QCOMPARE(findText(doc, 0, "12345")->rect.left(), 6.35 + w * 1.1);
  }

  void emptyPipelinePrintsTheFrame() {
    MemoryPipeline data("rows", {"A"});
    Report r;
    r.setPipeline(&data);
    r.title().setHeight(6);
    r.title().label("Title").at(0, 0, 30, 5);
    r.detail().setHeight(6);
    r.detail().label("detail").at(0, 0, 30, 5);
    r.pageFooter().setHeight(6);
    r.pageFooter().systemVar(SystemVar::PageSetDesc).at(0, 0, 50, 5);
    QCOMPARE(pageTexts(r), QStringList{"Title\nPage 1 of 1"});
  }
};

QTEST_MAIN(TestEngine)
#include "test_engine.moc"
