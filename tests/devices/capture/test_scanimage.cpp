// The scanning window on SANE's test scanner (switched on through a SANE
// configuration folder of the test's own): the caption, a scan compared
// with what scanimage delivers, a document feeder, printing.
#include "devices/capture/fmScanImage.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kTestCaption = QStringLiteral("Scan Image - [ Selected Scanner: Noname - Model: frontend-tester ]");

// A SANE configuration folder that offers only the test backend (or no
// backend at all), with the test scanner drawing its colour pattern. SANE
// reads SANE_CONFIG_DIR once per process, so every test of this program
// shares the folder and writes the files it wants into it.
class SaneConfig {
 public:
  explicit SaneConfig(bool withTestScanner, const QByteArray &more = {}) {
    static QTemporaryDir dir;
    static const bool set = qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
    Q_UNUSED(set);
    path_ = dir.path();
    write(QStringLiteral("dll.conf"), withTestScanner ? "test\n" : "");
    write(QStringLiteral("test.conf"),
          "number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\n"
          "test-picture \"Color pattern\"\nbr_x 80.0\nbr_y 100.0\n" + more);
  }
  QString path() const { return path_; }

 private:
  void write(const QString &name, const QByteArray &text) {
    QFile f(QDir(path_).filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
  }
  QString path_;
};

// The pages scanimage delivers with the same configuration.
QList<QImage> scanimagePages(const QString &out, const QStringList &extra) {
  QProcess p;
  p.setWorkingDirectory(out);
  p.start(QStringLiteral("scanimage"),
          QStringList{QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=pnm"),
                      QStringLiteral("--batch=page%d.pnm")} +
              extra);
  p.waitForFinished(60000);
  QList<QImage> pages;
  for (int n = 1;; ++n) {
    QImage page(QDir(out).filePath(QStringLiteral("page%1.pnm").arg(n)));
    if (page.isNull()) break;
    pages << page.convertToFormat(QImage::Format_RGB888);
  }
  return pages;
}

// Answers the scanner's settings dialog: the paper source chosen, then Scan.
void answerSettings(const QString &source = QString()) {
  hv::test::whenModal([source](QWidget *dialog) {
    if (!source.isEmpty()) {
      auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("source"));
      QVERIFY(combo);
      combo->setCurrentText(source);
    }
    QAbstractButton *scan = hv::test::findButton(dialog, QStringLiteral("Scan"));
    QVERIFY(scan);
    QTest::mouseClick(scan, Qt::LeftButton);
  });
}

}  // namespace

class TestScanImage : public QObject {
  Q_OBJECT
  QTemporaryDir temp;

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
      QSKIP("scanimage is not installed (Debian package sane-utils)");
  }

  void captionNamesTheScanner() {
    SaneConfig config(true);
    TfrmScanImage w;
    w.show();
    QCOMPARE(w.windowTitle(), kTestCaption);
    QCOMPARE(w.Sources().size(), 1);
    QCOMPARE(w.Sources()[0].name, QStringLiteral("test:0"));
    QVERIFY(w.actScanImage->isEnabled());
    QVERIFY(!w.btnSaveImage->isEnabled());
    QVERIFY(!w.btnCopyToClipboard->isEnabled());
    QVERIFY(!w.btnClearImage->isEnabled());
    QCOMPARE(w.size(), QSize(800, 600));
    QVERIFY2(hv::ui::ambiguousShortcuts(&w).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&w).join(u'\n')));
  }

  void noScanner() {
    SaneConfig config(false);
    TfrmScanImage w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Scan Image - [ Selected Scanner: NONE - Model: NONE ]"));
    QVERIFY(!w.actScanImage->isEnabled());
  }

  void scanGivesTheTestPicture() {
    SaneConfig config(true);
    QTemporaryDir out;
    const QList<QImage> expected = scanimagePages(out.path(), {QStringLiteral("--batch-count=1")});
    QCOMPARE(expected.size(), 1);
    TfrmScanImage w;
    w.show();
    hv::ui::ScopedMessageResponder boxes;
    answerSettings();
    w.actScanImage->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w.GetPicture().convertToFormat(QImage::Format_RGB888), expected[0]);
    QVERIFY(w.btnSaveImage->isEnabled());
    QVERIFY(w.btnCopyToClipboard->isEnabled());
    QVERIFY(w.btnClearImage->isEnabled());
    const QImage jpeg = QImage::fromData(w.GetJPEGImage(), "JPEG");
    QCOMPARE(jpeg.size(), expected[0].size());
    hv::test::saveScreenshot(&w, QStringLiteral("scan-image"));
    QVERIFY2(hv::ui::ambiguousShortcuts(&w).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&w).join(u'\n')));

    QTest::mouseClick(w.btnClearImage, Qt::LeftButton);
    QVERIFY(w.GetPicture().isNull());
    QVERIFY(w.GetJPEGImage().isEmpty());
    QVERIFY(!w.btnSaveImage->isEnabled());
  }

  void saveImageClosesWithOk() {
    SaneConfig config(true);
    TfrmScanImage w;
    hv::test::whenModal([&](QWidget *) {
      answerSettings();
      w.actScanImage->trigger();
      QTest::mouseClick(w.btnSaveImage, Qt::LeftButton);
    });
    QCOMPARE(w.exec(), int(hv::ui::mrOk));
    QVERIFY(!QImage::fromData(w.GetJPEGImage(), "JPEG").isNull());
  }

  void feederKeepsTheFirstPage() {
    SaneConfig config(true);
    QTemporaryDir out;
    const QString feeder = QStringLiteral("Automatic Document Feeder");
    const QList<QImage> pages = scanimagePages(out.path(), {QStringLiteral("--source"), feeder});
    QVERIFY2(pages.size() > 1, "the test scanner's feeder delivers several pages");
    TfrmScanImage w;
    w.show();
    answerSettings(feeder);
    w.actScanImage->trigger();
    QCOMPARE(w.GetPicture().convertToFormat(QImage::Format_RGB888), pages[0]);
    // The feeder's other pages were let go: the scanner scans again.
    w.setPicture(QImage());
    answerSettings(feeder);
    w.actScanImage->trigger();
    QCOMPARE(w.GetPicture().convertToFormat(QImage::Format_RGB888), pages[0]);
  }

  void failedScanKeepsThePicture() {
    SaneConfig config(true, "read-status-code \"SANE_STATUS_JAMMED\"\n");
    TfrmScanImage w;
    w.show();
    QImage before(40, 30, QImage::Format_RGB888);
    before.fill(Qt::yellow);
    w.setPicture(before);
    hv::ui::ScopedMessageResponder boxes;
    answerSettings();
    w.actScanImage->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The scan on \"frontend-tester\" failed: Document feeder jammed")});
    QCOMPARE(w.GetPicture(), before);
    QVERIFY(w.isEnabled());
    QVERIFY(w.actScanImage->isEnabled());
    QVERIFY(w.btnSaveImage->isEnabled());
  }

  // A scanner's driver stops its own threads at once when a scan fails;
  // many failed scans in a row leave the window and the program whole:
  // each failure told, the window closed, the next window scans.
  void repeatedFailedScansLeaveTheProgramWhole() {
    const int scans = 25;
    {
      SaneConfig config(true, "read-status-code \"SANE_STATUS_JAMMED\"\n");
      TfrmScanImage w;
      w.show();
      hv::ui::ScopedMessageResponder boxes;
      for (int i = 0; i < scans; ++i) {
        answerSettings();
        w.actScanImage->trigger();
      }
      QCOMPARE(boxes.texts(),
               QStringList(scans, QStringLiteral("The scan on \"frontend-tester\" failed: Document feeder jammed")));
      QVERIFY(w.GetPicture().isNull());
      QVERIFY(w.actScanImage->isEnabled());
    }
    SaneConfig config(true);
    TfrmScanImage w;
    w.show();
    answerSettings();
    w.actScanImage->trigger();
    QTemporaryDir out;
    const QList<QImage> expected = scanimagePages(out.path(), {QStringLiteral("--batch-count=1")});
    QCOMPARE(expected.size(), 1);
    QCOMPARE(w.GetPicture().convertToFormat(QImage::Format_RGB888), expected[0]);
  }

  // What the window reads of the scanning program's output, as it comes
  // in pieces: nothing until a result is whole; a garbled answer is a
  // failed scan, never a picture.
  void scanProgramOutput_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("error");
    QTest::newRow("error") << QByteArray("ERROR 25\nDocument feeder jammed\xe2\x80\xa6") << true
                           << QStringLiteral("Document feeder jammed\u2026");
    QTest::newRow("error, cut short") << QByteArray("ERROR 23\nDocument") << false << QString();
    QTest::newRow("header, cut short") << QByteArray("ERR") << false << QString();
    QTest::newRow("garbled header") << QByteArray("Segmentation fault\n") << true
                                    << QStringLiteral("the scanning program gave an answer this program cannot read");
    QTest::newRow("garbled size") << QByteArray("IMAGE x\n") << true
                                  << QStringLiteral("the scanning program gave an answer this program cannot read");
    QTest::newRow("not a picture") << QByteArray("IMAGE 4\nabcd") << true
                                   << QStringLiteral("the scanning program gave a picture this program cannot read");
  }
  void scanProgramOutput() {
    QFETCH(QByteArray, output);
    QFETCH(bool, whole);
    QFETCH(QString, error);
    hv::capture::ScanResult result;
    QCOMPARE(hv::capture::readScanResult(output, &result), whole);
    if (!whole) return;
    QCOMPARE(result.error, error);
    QVERIFY(result.page.isNull());
  }

  // A page goes through the scanning program's output as it was scanned.
  void scanProgramPage_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("colour") << QImage::Format_RGB888;
    QTest::newRow("grey") << QImage::Format_Grayscale8;
  }
  void scanProgramPage() {
    QFETCH(QImage::Format, format);
    QImage page(7, 5, format);
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) page.setPixelColor(x, y, QColor(x * 30, y * 50, 90));
    hv::capture::ScanResult result;
    QVERIFY(hv::capture::readScanResult(hv::capture::scanResultOutput({page, QString()}) + "more", &result));
    QCOMPARE(result.error, QString());
    QCOMPARE(result.page.format(), format);
    QCOMPARE(result.page, page);
  }

  void cancelledSelection() {
    SaneConfig config(true);
    TfrmScanImage w;
    w.show();
    hv::test::whenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &w);
    w.actSelectScanner->trigger();
    QCOMPARE(w.SelectedSource(), -1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Scan Image - [ Selected Scanner: NONE - Model: NONE ]"));
    QVERIFY(w.actScanImage->isEnabled());
    // Scan Image offers the list again; choosing the scanner scans.
    hv::test::whenModal(
        [](QWidget *dialog) {
          auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstSources"));
          QVERIFY(list);
          QCOMPARE(list->count(), 1);
          QVERIFY(list->item(0)->text().contains(QStringLiteral("frontend-tester")));
          answerSettings();
          QTest::mouseClick(hv::test::findButton(dialog, QStringLiteral("Select")), Qt::LeftButton);
        },
        &w);
    w.actScanImage->trigger();
    QCOMPARE(w.SelectedSource(), 0);
    QCOMPARE(w.windowTitle(), kTestCaption);
    QVERIFY(!w.GetPicture().isNull());
  }

  void noImageToPrint() {
    SaneConfig config(true);
    TfrmScanImage w;
    hv::ui::ScopedMessageResponder boxes;
    w.actPortrait->trigger();
    w.actLandscape->trigger();
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("No image to print"), QStringLiteral("No image to print")}));
    QCOMPARE(boxes.requests()[0].kind, hv::ui::MsgKind::Information);
  }

  void printsFittedToThePage_data() {
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
  }
  void printsFittedToThePage() {
    QFETCH(bool, landscape);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("pdfinfo is not installed");
    SaneConfig config(true);
    TfrmScanImage w;
    QImage page(300, 400, QImage::Format_RGB888);
    page.fill(Qt::darkBlue);
    w.setPicture(page);
    const QString pdf = temp.filePath(landscape ? QStringLiteral("landscape.pdf") : QStringLiteral("portrait.pdf"));
    w.Printer()->setOutputFormat(QPrinter::PdfFormat);
    w.Printer()->setOutputFileName(pdf);
    hv::test::whenModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    (landscape ? w.actLandscape : w.actPortrait)->trigger();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(20000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Title:\\s+Scanned Image\\n"))), qPrintable(text));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).toDouble() > m.captured(2).toDouble(), landscape);
    // Fitted: the picture fills the printable area in one direction (all
    // but the margins), keeping its proportions.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) return;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, pdf});
    render.waitForFinished(20000);
    const QImage shown(pdf + QStringLiteral(".png"));
    QVERIFY(!shown.isNull());
    QRect blue;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (qBlue(shown.pixel(x, y)) > 100 && qRed(shown.pixel(x, y)) < 60) blue |= QRect(x, y, 1, 1);
    QVERIFY(!blue.isEmpty());
    const double across = double(blue.width()) / shown.width(), down = double(blue.height()) / shown.height();
    QVERIFY2(qMax(across, down) > 0.85, qPrintable(QStringLiteral("%1 x %2").arg(across).arg(down)));
    QVERIFY(qAbs(double(blue.width()) / blue.height() - 0.75) < 0.05);
  }
};

QTEST_MAIN(TestScanImage)
#include "test_scanimage.moc"
