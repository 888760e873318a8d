// PDF files in the standard fonts: what a reader gets back out of them
// (texts, fonts, shapes, pictures, pages), and the fall-back to embedded
// fonts for texts the standard fonts cannot print.
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/devices.h"
#include "platform/report/pdffile.h"
#include "platform/report/report.h"
#include "report_fixture.h"

using namespace hv::report;

namespace {

// Starts an external PDF tool and returns what it printed on standard output. It returns an empty
// string when the tool cannot start or runs past 30 seconds, so a missing tool makes the
// comparisons fail rather than hang.
QString run(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Portrait Letter with no margins, so device coordinates start at the corner of the paper.
QPageLayout letter() { return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()); }

}  // namespace

class TestPdfFile : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs a Qt font with the standard PDF base font that pdffonts is expected to list:
  // Arial maps to Helvetica, Times New Roman to Times and Courier New to Courier. Bold and italic
  // pick the variant, and underlining leaves the base font unchanged.
  void textsReadBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("baseFont");
    QFont bold(QStringLiteral("Arial"), 12);
    bold.setBold(true);
    QFont italic(QStringLiteral("Times New Roman"), 12);
    italic.setItalic(true);
    QFont underlined(QStringLiteral("Arial"), 10);
    underlined.setUnderline(true);
    QTest::newRow("plain") << "Move Number: MOV9026" << QFont(QStringLiteral("Arial"), 10) << "Helvetica";
    // Parentheses and backslashes delimit and escape PDF string literals, so this row checks that
    // they read back unchanged.
    QTest::newRow("parentheses, backslash") << "(A) \\ B (C" << bold << "Helvetica-Bold";
    QTest::newRow("Latin-1") << "JOSÉ PEÑA MÜLLER" << italic << "Times-Italic";
    // The euro sign, en dash and curly quotes lie outside Latin-1, yet the row expects canPrint to
    // accept them and the text to come out in Courier.
    QTest::newRow("Windows Latin-1") << "€ 5 – “O’BRIEN”" << QFont(QStringLiteral("Courier New"), 10) << "Courier";
    QTest::newRow("underlined") << "Transportation Required" << underlined << "Helvetica";
  }
  void textsReadBack() {
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QString, baseFont);
    // Only texts that canPrint accepts are expected to come out in a standard base font, so the
    // row is checked first.
    QVERIFY(PdfFile::canPrint(text));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.pdf"));
    {
      // The third argument is dots per inch, so the point (600, 600) lies one inch in from the
      // top-left corner.
      PdfFile pdf(file, letter(), 600);
      QPainter p(&pdf);
      p.setFont(font);
      p.drawText(QPointF(600, 600), text);
      p.end();
      QVERIFY(pdf.finish());
    }
    // trimmed drops the line and page breaks that pdftotext adds around the text.
    QCOMPARE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).trimmed(), text);
    // The trailing space keeps "Helvetica" from matching inside "Helvetica-Bold".
    QVERIFY(run(QStringLiteral("pdffonts"), {file}).contains(baseFont + QLatin1Char(' ')));
  }

  void charactersOutsideTheStandardSet_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("standard");
    QTest::newRow("accents") << "Pérez Núñez" << true;
    QTest::newRow("euro and dashes") << "Bond of € 500 — paid in full…" << true;
    QTest::newRow("Vietnamese") << "Nguyễn Văn" << false;
    QTest::newRow("Greek") << "Ωmega" << false;
  }
  void charactersOutsideTheStandardSet() {
    QFETCH(QString, text);
    QFETCH(bool, standard);
    QCOMPARE(PdfFile::canPrint(text), standard);
    // A report goes to a PDF file whatever it prints: in the standard fonts
    // when it can, with embedded fonts when it cannot.
    MemoryPipeline data(QStringLiteral("names"), {QStringLiteral("NAME")});
    data.addRow({text});
    Report r;
    r.setPipeline(&data);
    r.detail().setHeight(10);
    r.detail().dbText(QStringLiteral("NAME")).at(0, 0, 100, 6);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.pdf"));
    PdfDevice(file).output(r.generate());
    QCOMPARE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).trimmed(), text);
    const QString fonts = run(QStringLiteral("pdffonts"), {file});
    // pdffonts labels the standard fonts "Type 1", and the test expects that label exactly when
    // the text stays in the standard set.
    QCOMPARE(fonts.contains(QLatin1String("Type 1 ")), standard);
  }

  void shapesPicturesAndPages() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shapes.pdf"));
    // The same 20 x 10 green picture is drawn on two pages.
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    {
      PdfFile pdf(file, letter(), 600);
      pdf.setTitle(QStringLiteral("Shapes – Test"));
      QPainter p(&pdf);
      p.scale(2, 2);  // the report engine draws in its own units
      p.fillRect(QRectF(100, 100, 500, 500), Qt::red);
      p.setPen(QPen(Qt::blue, 40));
      p.drawLine(QPointF(1000, 100), QPointF(1000, 600));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawEllipse(QRectF(1500, 100, 500, 500));
      p.drawImage(QRectF(100, 1000, 600, 300), green);
      QVERIFY(pdf.newPage());
      p.drawImage(QRectF(100, 100, 600, 300), green);  // the same picture once more
      // The second newPage opens a third, empty page, which pageCount counts.
      QVERIFY(pdf.newPage());
      p.end();
      QVERIFY(pdf.finish());
      QCOMPARE(pdf.pageCount(), 3);
    }
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Shapes – Test"))));
    // pdfimages lists one "rgb" line per stored picture, and two are expected, one for each page
    // that draws the green image.
    QCOMPARE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).count(QLatin1String("rgb")), 2);

    // Page 1 at 60 dots per inch: a device unit is 1/600 inch, drawn at twice
    // its size, so a point (x, y) of the drawing lands at pixel (x / 5, y / 5).
    QVERIFY(run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), file,
                                             dir.filePath(QStringLiteral("page"))})
                .isEmpty());
    // pdftoppm names its output after the given prefix and the page number.
    QImage page(dir.filePath(QStringLiteral("page-1.png")));
    QVERIFY(!page.isNull());
    // Letter paper, 8.5 x 11 inches at 60 dots per inch, gives 510 x 660 pixels.
    QCOMPARE(page.size(), QSize(510, 660));
    // For example, at(350, 350) reads pixel (70, 70), in the middle of the red square that spans
    // 100 to 600.
    auto at = [&](double x, double y) { return page.pixelColor(qRound(x / 5), qRound(y / 5)); };
    QCOMPARE(at(350, 350).red() > 200 && at(350, 350).green() < 60, true);         // the red square
    QCOMPARE(at(1000, 350).blue() > 200 && at(1000, 350).red() < 60, true);        // the blue line
    QCOMPARE(at(1750, 350).lightness() < 60, true);                                // the black circle
    // (1520, 120) lies inside the circle's bounding square, 1500 to 2000, but outside the round
    // edge, so it should be white.
    QCOMPARE(at(1520, 120).lightness() > 200, true);                               // outside its curve
    QCOMPARE(at(400, 1150).green() > 200 && at(400, 1150).red() < 60, true);       // the picture
    // (2500, 2500) lies past every shape drawn, so only paper shows there.
    QCOMPARE(at(2500, 2500).lightness() > 240, true);                              // paper
  }

  void landscapePages() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.pdf"));
    {
      // In landscape the sides swap: 11 inches x 300 gives a width of 3300, and 8.5 inches x 300
      // gives a height of 2550.
      PdfFile pdf(file, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()), 300);
      QCOMPARE(pdf.width(), 3300);
      QCOMPARE(pdf.height(), 2550);
      QPainter p(&pdf);
      p.drawText(QPointF(3000, 2400), QStringLiteral("Bottom right"));
      p.end();
      QVERIFY(pdf.finish());
    }
    // 72 points per inch turn 11 x 8.5 inches into 792 x 612 points.
    QVERIFY(run(QStringLiteral("pdfinfo"), {file}).contains(QLatin1String("792 x 612 pts")));
    QCOMPARE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).trimmed(), QStringLiteral("Bottom right"));
  }

  // Drawing into a file that cannot be created still goes through; the failure shows only when
  // finish returns false and errorString is filled in.
  void unwritableFile() {
    PdfFile pdf(QStringLiteral("/nonexistent-folder/x.pdf"), letter(), 600);
    QPainter p(&pdf);
    p.drawText(QPointF(100, 100), QStringLiteral("x"));
    p.end();
    QVERIFY(!pdf.finish());
    QVERIFY(!pdf.errorString().isEmpty());
  }
};

QTEST_MAIN(TestPdfFile)
#include "test_pdffile.moc"
