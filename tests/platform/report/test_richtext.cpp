// Rich text in reports: the RTF that rich-edit controls write, HTML and
// plain text read into styled paragraphs, and the rich-text item that lays
// them out, stretches its band and prints on every device.
#include <QTemporaryDir>
#include <QTest>

#include "platform/report/devices.h"
#include "platform/report/layout.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/richtext.h"
#include "report_fixture.h"

using namespace hv::report;

Q_DECLARE_METATYPE(QList<hv::report::RichParagraph>)

namespace {

// What a Windows rich-edit control writes for two short paragraphs.
const char *kRichEdit =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil Tahoma;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\f0\\fs20 Inmate \\b refused\\b0  his \\i dinner\\i0  tray.\\par\r\n"
    "\\ul Caf\\'e9\\ulnone  closed \\u8364? 5\\par\r\n}\r\n";

QString runsOf(const QList<RichParagraph> &ps) {
  // A readable form: *bold*, /italic/, _underline_, paragraphs by "|".
  QStringList out;
  for (const RichParagraph &p : ps) {
    QString line;
    for (const RichRun &r : p.runs) {
      QString t = r.text;
      if (r.underline) t = u'_' + t + u'_';
      if (r.italic) t = u'/' + t + u'/';
      if (r.bold) t = u'*' + t + u'*';
      line += t;
    }
    if (p.alignment & Qt::AlignHCenter) line = QStringLiteral("^") + line;
    if (p.alignment & Qt::AlignRight) line = QStringLiteral(">") + line;
    out << line;
  }
  return out.join(u'|');
}

void letter(Report &r, Pipeline *p) {
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 19.05);
  r.setPipeline(p);
}

}  // namespace

class TestRichText : public QObject {
  Q_OBJECT
 private slots:
  void readsWhatRichEditControlsWrite_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rich edit") << QString::fromLatin1(kRichEdit)
                               << QStringLiteral("Inmate *refused* his /dinner/ tray.|_Caf\u00e9_ closed \u20ac 5");
    QTest::newRow("bold with parameter") << QStringLiteral("{\\rtf1 a\\b1 b\\b0 c}") << QStringLiteral("a*b*c");
    QTest::newRow("plain resets") << QStringLiteral("{\\rtf1\\b\\i\\ul x\\plain y}") << QStringLiteral("*/_x_/*y");
    QTest::newRow("group restores") << QStringLiteral("{\\rtf1 a{\\b b}c}") << QStringLiteral("a*b*c");
    QTest::newRow("escapes") << QStringLiteral("{\\rtf1 \\{a\\}\\\\b\\~c\\_d}") << QStringLiteral("{a}\\b c-d");
    QTest::newRow("code page 1252") << QStringLiteral("{\\rtf1 \\'93q\\'94 \\'96 \\'80}")
                                    << QStringLiteral("\u201cq\u201d \u2013 \u20ac");
    QTest::newRow("unicode, two replacement bytes")
        << QStringLiteral("{\\rtf1\\uc2 \\u-3913\\'3f\\'3fx}") << QStringLiteral("\uf0b7x");
    QTest::newRow("unicode pairs") << QStringLiteral("{\\rtf1 \\u55357?\\u56832?}") << QStringLiteral("\U0001F600");
    QTest::newRow("unknown starred destination") << QStringLiteral("{\\rtf1{\\*\\shppict{\\pict abc}}x}")
                                                 << QStringLiteral("x");
    QTest::newRow("picture skipped") << QStringLiteral("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << QStringLiteral("ab");
    QTest::newRow("blank line kept") << QStringLiteral("{\\rtf1 a\\par\\par b\\par}") << QStringLiteral("a||b");
    QTest::newRow("line breaks") << QStringLiteral("{\\rtf1 a\\line b}") << QStringLiteral("a|b");
    QTest::newRow("alignment") << QStringLiteral("{\\rtf1\\qc a\\par\\pard\\qr b\\par\\pard c}")
                               << QStringLiteral("^a|>b|c");
    QTest::newRow("raw line ends ignored") << QStringLiteral("{\\rtf1 ab\r\ncd}") << QStringLiteral("abcd");
    QTest::newRow("tab") << QStringLiteral("{\\rtf1 a\\tab b}") << QStringLiteral("a\tb");
    QTest::newRow("cut short") << QStringLiteral("{\\rtf1 a\\b b") << QStringLiteral("a*b*");
  }
  void readsWhatRichEditControlsWrite() {
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    QCOMPARE(richTextKind(rtf), RichTextKind::Rtf);
    QCOMPARE(runsOf(readRtf(rtf)), expected);
  }

  void readsHtmlAndPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("html") << QStringLiteral("<p>Inmate <b>refused</b> his <i>dinner</i>.</p><p><u>Seen</u> by nurse</p>")
                          << int(RichTextKind::Html) << QStringLiteral("Inmate *refused* his /dinner/.|_Seen_ by nurse");
    QTest::newRow("html break and centre")
        << QStringLiteral("<html><body><p align=\"center\">a<br>b</p></body></html>") << int(RichTextKind::Html)
        << QStringLiteral("^a|^b");
    QTest::newRow("plain") << QStringLiteral("Line one\r\nLine <two>\n\nthree") << int(RichTextKind::Plain)
                           << QStringLiteral("Line one|Line <two>||three");
    QTest::newRow("empty") << QString() << int(RichTextKind::Plain) << QString();
  }
  void readsHtmlAndPlainText() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(int(richTextKind(text)), kind);
    QCOMPARE(runsOf(readRichText(text)), expected);
  }

  void theItemStretchesAndPrintsItsRuns() {
    MemoryPipeline data("log", {"JAILLOGNO", "LOGENTRY"});
    QString longRtf = QStringLiteral("{\\rtf1\\ansi ");
    for (int i = 0; i < 12; ++i) longRtf += QStringLiteral("Round %1 \\b checked\\b0 , inmate asleep.\\par ").arg(i + 1);
    longRtf += u'}';
    data.addRow({"L1", QString::fromLatin1(kRichEdit)});
    data.addRow({"L2", QVariant()});
    data.addRow({"L3", longRtf});
    data.addRow({"L4", QStringLiteral("<b>Bold</b> html")});
    Report r;
    letter(r, &data);
    Band &d = r.detail();
    d.setHeight(17);
    d.dbText("JAILLOGNO").at(0, 0, 20, 5);
    d.label("Entry:").at(0, 6, 15, 5);
    d.dbRichText("LOGENTRY").named("LOGENTRY").at(16, 6, 60, 5).onGetText([](const TextEvent &e, QString &t) {
      if (e.value.isNull()) t = QStringLiteral("No entry is available.");
    });
    d.label("end").at(0, 11, 10, 5);  // below the entry: moves down with it
    const Document doc = r.generate();
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    QVERIFY2(text.startsWith(QStringLiteral("L1\nEntry: Inmate refused his dinner tray.\nCaf\u00e9 closed \u20ac 5\nend\nL2\n"
                                            "Entry: No entry is available.\nend\nL3\nEntry: Round 1 checked , inmate asleep.")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Round 12 checked , inmate asleep.\nend\nL4\nEntry: Bold html\nend")));
    // Bold and underlined runs print in their own fonts, on the line.
    const Page &page = doc.pages[0];
    auto find = [&](const QString &t) -> const Primitive * {
      for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && p.text.trimmed() == t) return &p;
      return nullptr;
    };
    const Primitive *inmate = find(QStringLiteral("Inmate")), *refused = find(QStringLiteral("refused"));
    const Primitive *dinner = find(QStringLiteral("dinner")), *cafe = find(QStringLiteral("Caf\u00e9"));
    QVERIFY(inmate && refused && dinner && cafe);
    QVERIFY(!inmate->font.bold());
    QVERIFY(refused->font.bold());
    QVERIFY(dinner->font.italic() && !dinner->font.bold());
    QVERIFY(cafe->font.underline());
    QCOMPARE(refused->rect.top(), inmate->rect.top());
    QVERIFY(refused->rect.left() > inmate->rect.right() - 0.6);
    QVERIFY(cafe->rect.top() > inmate->rect.top());
    // Twelve paragraphs stretch the band: the next record starts lower.
    const Primitive *l3 = find(QStringLiteral("L3")), *l4 = find(QStringLiteral("L4"));
    QVERIFY(l3 && l4);
    QVERIFY(l4->rect.top() - l3->rect.top() > 12 * 4.0);
    // Long lines wrap within the item's width.
    for (const Primitive &p : page.items)
      if (p.kind == Primitive::Kind::Text && p.rect.left() >= 16) QVERIFY2(p.rect.right() <= 16 + 60 + 6.35 + 0.6, qPrintable(p.text));
  }

  void aLongEntryContinuesOnTheNextPages() {
    // 150 paragraphs with a bold word each: cut between lines, none lost.
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    for (int i = 1; i <= 150; ++i) rtf += QStringLiteral("Check %1 \\b done\\b0\\par ").arg(i);
    rtf += u'}';
    MemoryPipeline data("log", {"LOGENTRY"});
    data.addRow({rtf});
    Report r;
    letter(r, &data);
    r.detail().setHeight(10);
    r.detail().dbRichText("LOGENTRY").at(0, 0, 100, 5);
    const Document doc = r.generate();
    QVERIFY(doc.pageCount() >= 3);
    QStringList lines;
    for (int p = 0; p < doc.pageCount(); ++p) lines << doc.pageText(p).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 150);
    for (int i = 0; i < 150; ++i) QCOMPARE(lines[i], QStringLiteral("Check %1 done").arg(i + 1));
    // Each page's lines stay within its body.
    for (int p = 0; p < doc.pageCount(); ++p)
      for (const Primitive &prim : doc.pages[size_t(p)].items) QVERIFY(prim.rect.bottom() <= 279.4 - 19.05 + 0.01);
  }

  void printsToPdfAndPictures() {
    MemoryPipeline data("log", {"LOGENTRY"});
    data.addRow({QString::fromLatin1(kRichEdit)});
    Report r;
    letter(r, &data);
    r.detail().setHeight(10);
    r.detail().dbRichText("LOGENTRY").at(0, 0, 100, 5);
    QTemporaryDir dir;
    r.printOptions().deviceType = QStringLiteral("PDF");
    r.printOptions().fileName = dir.filePath(QStringLiteral("entry.pdf"));
    r.printOptions().showPrintDialog = false;
    QVERIFY(r.print(nullptr));
    QFile pdf(dir.filePath(QStringLiteral("entry.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("Helvetica-Bold"));
    QVERIFY(bytes.contains("Helvetica-Oblique"));
    const QImage img = ImageDevice::renderPage(r.generate(), 0, 72);
    QVERIFY(!img.isNull());
  }
};

QTEST_MAIN(TestRichText)
#include "test_richtext.moc"
