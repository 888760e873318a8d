// The signature step before printing and the signature window: when a
// report goes to the window, a two-pad signing end to end (rows, the
// signed file as PDF, rich text and spreadsheet), and the ways a signing
// stops without leaving anything behind, and the module's configuration
// writes.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "foundation/db/dbhelpers.h"
#include "platform/report/preview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "reports/dmSignatures.h"
#include "reports/NvRedactionLib.h"
#include "reports/fmSignatureReporting.h"
#include "reports/fraReportPreviewer.h"
#include "reports/fraSignature.h"
#include "reports/signaturepad.h"
#include "platform/db/sqlcapturetap.h"
#include "signature_fixture.h"
#include "support/boundvalues.h"
#include "support/uitest.h"

using namespace hv::reports;
using signature_test::SignatureSuite;
using signature_test::TestReportHolder;

namespace {
// Clicks Edit on the frame, then draws one mouse stroke of `points` samples on its pad. Frames
// passed here must be TfraSignatureTopaz1By5, since the static_cast does no check. x steps 9 px
// wrapping at 300 and y cycles 0–45 every six points; for example i = 34 gives (21, 56).
void sign(TfraSignatureBase *frame, int points) {
  auto *pad = static_cast<TfraSignatureTopaz1By5 *>(frame)->pad()->widget();
  frame->pbEditing->click();
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(15, 20));
  for (int i = 1; i < points; ++i) {
    const QPointF p(15 + i * 9 % 300, 20 + (i % 6) * 9);
    QMouseEvent e(QEvent::MouseMove, p, pad->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pad, &e);
  }
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(15 + (points - 1) * 9 % 300, 20));
}

// Signs and accepts every frame in order with 30 points, above the 20-point minimum.
void signAll(TfrmSignatureReporting *form) {
  for (TfraSignatureBase *f : form->frames()) {
    sign(f, 30);
    f->pbAccept->click();
  }
}

// Runs a tool and returns its standard output. If the tool does not finish within 60 s, whatever
// was read so far is returned; the exit code is not looked at.
QByteArray run(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput();
}

// Runs `act` on the signature window once it is up; the window is closed
// afterwards whatever `act` did.
void onForm(std::function<void(TfrmSignatureReporting *)> act) {
  hv::test::whenModal([act](QWidget *w) {
    // Any other modal widget is passed over by act but is still closed below.
    if (auto *form = qobject_cast<TfrmSignatureReporting *>(w)) act(form);
    // Rejects only if act did not already close the window, e.g. through Cancel or Close. The
    // modal widget is taken to be a QDialog.
    if (w->isVisible()) static_cast<QDialog *>(w)->reject();
  });
}

// Counts pixels with a gray value below 128 inside r, both edges inclusive: QRect's bottom() and
// right() are the last row and column.
int darkPixels(const QImage &img, const QRect &r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}
}  // namespace

class TestSignatureWindow : public QObject {
  Q_OBJECT
  std::unique_ptr<SignatureSuite> s;
  // One temporary folder for the whole suite. initTestCase points TMPDIR and XDG_CACHE_HOME into
  // it, so temporary and cache files land here.
  QTemporaryDir work;

  // Row count of a jail-database table. The name is pasted into the SQL, so only literal table
  // names are passed.
  int count(const QString &table) { return s->scalar(s->jail(), "SELECT COUNT(*) FROM " + table).toInt(); }
  // Empties both signature tables, so each test starts with no attachment and no signature row.
  void clearRows() {
    s->exec(s->jail(), "DELETE FROM KRSignatures");
    s->exec(s->jail(), "DELETE FROM KRAttachments");
  }
  // Sets the export type of configuration row 1: 0 gives PDF, 1 rich text and 2 a spreadsheet, as
  // the end-to-end rows use them.
  void setExportType(int type) {
    s->exec(s->cfg(), "UPDATE CfgSignatureReports SET ExportType = :T WHERE UniqueKey = '1'", {{"T", type}});
  }

 private slots:
  // The environment is set before any signing, so temporary files go below work/tmp;
  // GetTempDirForTest mirrors that path.
  void initTestCase() {
    s = std::make_unique<SignatureSuite>();
    qputenv("XDG_CACHE_HOME", work.path().toLocal8Bit());
    QDir().mkpath(work.filePath("tmp"));
    qputenv("TMPDIR", work.filePath("tmp").toLocal8Bit());
  }
  void cleanupTestCase() { s.reset(); }
  // Restores the defaults before each test: no rows, PDF export, signatures captured, booking not
  // released and the default pad factory. This undoes whatever the previous test changed.
  void init() {
    clearRows();
    setExportType(0);
    s->setCaptureSignatures(true);
    s->setReleasedBooking(false);
    setPadFactory({});
  }

  // The window opens only when capture is on, the booking is not released and the key matches a
  // configuration row; otherwise the report prints directly. A key with a quote must simply find
  // no row.
  void theSignatureStepOrPrintingDirectly_data() {
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("window");
    QTest::newRow("configured") << true << false << "1" << true;
    QTest::newRow("CaptureSignatures off") << false << false << "1" << false;
    QTest::newRow("released booking") << true << true << "1" << false;
    QTest::newRow("no configuration row") << true << false << "99" << false;
    QTest::newRow("quote in the key") << true << false << "1'2" << false;
  }
  void theSignatureStepOrPrintingDirectly() {
    QFETCH(bool, capture);
    QFETCH(bool, released);
    QFETCH(QString, key);
    QFETCH(bool, window);
    s->setCaptureSignatures(capture);
    s->setReleasedBooking(released);
    TestReportHolder holder;
    bool printed = false, opened = false;
    // Only rows expecting the window install a handler, and only that handler sets opened and
    // cancels.
    if (window) {
      onForm([&](TfrmSignatureReporting *form) {
        opened = true;
        QCOMPARE(form->windowTitle(), "Jail Signature Reports");
        QTest::mouseClick(form->btnCancel, Qt::LeftButton);
      });
    }
    hv::ui::ScopedMessageResponder boxes;
    QStringList sent;
    {
      // The tap records every SQL statement sent while it lives; the braces end it before the
      // checks.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      PrintWithSignatureStep(key, s->bookNo(), &holder.report, [&] { printed = true; });
    }
    // The report's key is bound: no statement writes it (a key of one
    // digit is looked for as a literal).
    QCOMPARE(hv::test::StatementsHolding(sent, {key.contains(u'\'') ? key : u'\'' + key + u'\''}), QStringList());
    QCOMPARE(printed, !window);
    QCOMPARE(opened, window);
    // Neither route shows a box or leaves an attachment, even when the window opened and was
    // cancelled.
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(count("KRAttachments"), 0);
  }

  // The configuration writes of the signature module: a report marked
  // used or not, a signature field's port and whether it is captured. The
  // stored configuration is put back afterwards.
  void configurationWrites_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("report not used") << "used" << QVariant(false);
    QTest::newRow("field on port 4") << "port" << QVariant(4);
    QTest::newRow("field not captured") << "capture" << QVariant(false);
  }
  // Finds the first signature field of report type 1. It writes the new value through the module's
  // own query, reads it back, then restores the old value with a direct UPDATE.
  void configurationWrites() {
    QFETCH(QString, write);
    QFETCH(QVariant, value);
    TdtmSignatures &sig = Signatures();
    const QString field =
        s->scalar(s->cfg(), "SELECT UniqueKey FROM CfgSignatureFields WHERE ReportTypeFKey = '1' AND Pos = 1").toString();
    QVERIFY(!field.isEmpty());
    const bool report = write == QLatin1String("used");
    const QString column = report ? QStringLiteral("Used") : write == QLatin1String("port") ? QStringLiteral("ComPort")
                                                                                            : QStringLiteral("Capture");
    const QString read = report ? QStringLiteral("SELECT Used FROM CfgSignatureReports WHERE UniqueKey = '1'")
                                : QStringLiteral("SELECT %1 FROM CfgSignatureFields WHERE UniqueKey = :K").arg(column);
    const QVariant before = s->scalar(s->cfg(), read, {{"K", field}});
    // The stored value must differ from the target, or the write would prove nothing.
    QVERIFY(before != value);
    TNvMSQuery &q = report ? sig.qrySetReportUsed : write == QLatin1String("port") ? sig.qrySetFieldPortUsed : sig.qrySetFieldCaptureUsed;
    // Parameters are named after the column in upper case (e.g. COMPORT), plus UKEY for the row
    // key.
    q.paramByName(column.toUpper()).value = value;
    q.paramByName(QStringLiteral("UKEY")).value = report ? QStringLiteral("1") : field;
    ExecSQL(&q);
    // Compared as integers, so a boolean false and a stored 0 match.
    QCOMPARE(s->scalar(s->cfg(), read, {{"K", field}}).toInt(), value.toInt());
    s->exec(s->cfg(),
            report ? QStringLiteral("UPDATE CfgSignatureReports SET Used = :V WHERE UniqueKey = '1'")
                   : QStringLiteral("UPDATE CfgSignatureFields SET %1 = :V WHERE UniqueKey = :K").arg(column),
            {{"V", before}, {"K", field}});
  }

  void twoKeyFieldsTakeTwoValues() {
    TdtmSignatures &sig = Signatures();
    // Semicolon-separated field and value lists pair by position: AttachedToFKey gets A and
    // Description gets B.
    sig.setAttachedToFKeyFields("AttachedToFKey;Description");
    sig.setAttachedToFKey("A;B");
    QVERIFY(sig.CreateAttachmentRecord());
    sig.setAttachedToFKeyFields("AttachedToFKey");
    QCOMPARE(s->scalar(s->jail(), "SELECT AttachedToFKey FROM KRAttachments").toString(), "A");
    QCOMPARE(s->scalar(s->jail(), "SELECT Description FROM KRAttachments").toString(), "B");
    // The new row's generated UniqueKey is 22 characters long.
    QCOMPARE(s->scalar(s->jail(), "SELECT UniqueKey FROM KRAttachments").toString().size(), 22);
  }

  // A signed file that cannot be stored in its attachment row takes the
  // row with it, whether the file cannot be read or the row refuses it.
  void aFileThatFailsToLoadDeletesItsRow_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("file missing") << false;
    QTest::newRow("row refuses the file") << true;
  }
  void aFileThatFailsToLoadDeletesItsRow() {
    QFETCH(bool, fileThere);
    TdtmSignatures &sig = Signatures();
    sig.setAttachedToFKey("B-LOAD");
    QVERIFY(sig.CreateAttachmentRecord());
    QCOMPARE(count("KRAttachments"), 1);
    const QString file = work.filePath("signed.pdf");
    // Removed first, so the "file missing" row really has no file left from an earlier run.
    QFile::remove(file);
    if (fileThere) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("%PDF-1.4 signed");
      f.close();
      // A trigger aborting every update makes the row refuse the file content.
      s->exec(s->jail(), "CREATE TRIGGER refuse_file BEFORE UPDATE ON KRAttachments BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    hv::ui::ScopedMessageResponder boxes;
    sig.FailureText.clear();
    QVERIFY(!sig.LoadAttachmentFromFile(file, false));
    // Dropped straight after the load, so later updates of the table are not refused.
    if (fileThere) s->exec(s->jail(), "DROP TRIGGER refuse_file");
    // Told by the caller once its transaction has ended, not here.
    QVERIFY(boxes.texts().isEmpty());
    // Both causes leave the same failure text for the caller.
    QCOMPARE(sig.FailureText, QStringLiteral("File cannot be opened. It is most likely used by another application."));
    // The row created above is gone after the failed load.
    QCOMPARE(count("KRAttachments"), 0);
  }

  void registeredSetsAddUpAndLeaveWhenFreed() {
    TdtmSignatures &sig = Signatures();
    // Counts are taken relative to before, since sets may already be registered.
    const size_t before = sig.signatureDataSets().size();
    auto a = std::make_unique<TSignatureDataSet>("a", 1);
    TSignatureDataSet b("b", 2, 2);
    QVERIFY(sig.AddSignatureDataSets({a.get()}));
    QVERIFY(sig.AddSignatureDataSets({&b}));
    QCOMPARE(sig.signatureDataSets().size(), before + 2);
    // With a position given, the filter adds Pos: set b filters on type 2 at position 2.
    QCOMPARE(b.filterText(), "SignatureType = 2 AND Pos = 2");
    a.reset();
    // Destroying a set takes it out of the registry, so the size drops by one.
    QCOMPARE(sig.signatureDataSets().size(), before + 1);
    sig.RefreshSignatureDataSets();  // a freed set is not touched
  }

  void twoPadSigningEndToEnd_data() {
    QTest::addColumn<int>("exportType");
    QTest::addColumn<QString>("extension");
    QTest::newRow("PDF") << 0 << "pdf";
    QTest::newRow("rich text") << 1 << "rtf";
    QTest::newRow("spreadsheet") << 2 << "xlsx";
  }
  void twoPadSigningEndToEnd() {
    QFETCH(int, exportType);
    QFETCH(QString, extension);
    setExportType(exportType);
    TestReportHolder holder;
    const QString bookNo = s->bookNo();
    int framesSeen = 0, shownDuring = 0;
    bool saveGone = false;
    // Answers No to the "close this form?" question after saving, so the window stays open and its
    // state after saving can be read.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
    onForm([&](TfrmSignatureReporting *form) {
      framesSeen = int(form->frames().size());
      // The pads follow the keyboard focus, which only an active window gets.
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      QVERIFY(form->btnNext->isVisible());
      QVERIFY(hv::ui::ambiguousShortcuts(form).isEmpty());
      QCOMPARE(form->frames()[0]->CaptureLabelCaption(), "Officer");
      QCOMPARE(form->frames()[1]->CaptureLabelCaption(), "Inmate");
      // Next and Previous go round the pads; one pad is selected at a time.
      QVERIFY(form->frames()[0]->FrameSelected());
      form->btnNext->click();
      QVERIFY(form->frames()[1]->FrameSelected() && !form->frames()[0]->FrameSelected());
      form->btnNext->click();
      // Next wraps from the last pad back to the first, and Previous below wraps from the first to
      // the last.
      QVERIFY(form->frames()[0]->FrameSelected() && !form->frames()[1]->FrameSelected());
      form->btnPrevious->click();
      QVERIFY(form->frames()[1]->FrameSelected());
      signAll(form);
      if (exportType == 0) hv::test::saveScreenshot(form, "signature-window");
      form->btnSave->click();
      // While the window is open, the holder's officer and inmate sets together hold two rows.
      shownDuring = int(holder.officer.recordCount() + holder.inmate.recordCount());
      // After saving, Save is hidden and Cancel turns into Close.
      saveGone = !form->btnSave->isVisible() && form->btnCancel->text() == "&Close";
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    // The direct-print callback must not run: configuration row 1 sends the report to the
    // signature window.
    PrintWithSignatureStep("1", bookNo, &holder.report, [] { QFAIL("printed directly"); });
    QCOMPARE(framesSeen, 2);
    QVERIFY(saveGone);
    QCOMPARE(shownDuring, 2);
    // The window closed: the holder's sets are empty again.
    QCOMPARE(holder.officer.recordCount() + holder.inmate.recordCount(), 0);
    QCOMPARE(boxes.texts(),
             QStringList{"The file has been successfully created and saved as an attachment.  Do you want to close this form?"});

    // One attachment row, named as the signing was, owned by the booking.
    QCOMPARE(count("KRAttachments"), 1);
    const QString fileName = s->scalar(s->jail(), "SELECT FileName FROM KRAttachments").toString();
    // The file name is the report title, "Signed", twelve digits and the export type's extension.
    QVERIFY2(QRegularExpression("^Medical Screening Report Signed \\d{12}\\." + extension + "$").match(fileName).hasMatch(),
             qPrintable(fileName));
    QCOMPARE(s->scalar(s->jail(), "SELECT AttachedToFKey FROM KRAttachments").toString(), bookNo);
    const QString attKey = s->scalar(s->jail(), "SELECT UniqueKey FROM KRAttachments").toString();
    const QByteArray file = s->scalar(s->jail(), "SELECT Attachment FROM KRAttachments").toByteArray();
    QVERIFY(!file.isEmpty());
    // The file went from the temporary folder into the row.
    QVERIFY(!QFile::exists(QDir(GetTempDirForTest()).filePath(fileName)));

    // Two signature rows below it, each with its bitmap and a binding that
    // opens against the signed file only.
    QCOMPARE(count("KRSignatures"), 2);
    // Both signature rows point at the attachment row's UniqueKey.
    QCOMPARE(s->scalar(s->jail(), "SELECT COUNT(*) FROM KRSignatures WHERE AttachmentFKey = :K", {{"K", attKey}}).toInt(), 2);
    for (int pos : {1, 2}) {
      const QByteArray bmp =
          s->scalar(s->jail(), "SELECT SIGNATUREIMAGE FROM KRSignatures WHERE Pos = :P", {{"P", pos}}).toByteArray();
      QCOMPARE(bmp.left(2), QByteArray("BM"));
      // Each stored picture is the pad's 422 × 74 BMP, and SignatureType equals the pad's
      // position.
      QCOMPARE(QImage::fromData(bmp).size(), QSize(422, 74));
      QCOMPARE(s->scalar(s->jail(), "SELECT SignatureType FROM KRSignatures WHERE Pos = :P", {{"P", pos}}).toInt(), pos);
      const QString binding =
          s->scalar(s->jail(), "SELECT SIGNATUREBINDING FROM KRSignatures WHERE Pos = :P", {{"P", pos}}).toString();
      QVERIFY(openPenPoints(binding, file).has_value());
      QByteArray changed = file;
      // Flipping the low bit of the middle byte of the stored file must make the binding refuse
      // it.
      changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
      QVERIFY(!openPenPoints(binding, changed).has_value());
    }

    // Read the signed file back.
    const QString path = work.filePath("signed." + extension);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    if (exportType == 0) {
      const QString text = QString::fromUtf8(run("pdftotext", {"-layout", path, "-"}));
      QVERIFY2(text.contains("Booking Receipt") && text.contains("Officer signature:") && text.contains("HCSO26KRN500001"),
               qPrintable(text));
      // pdfinfo prints the document's metadata, where the report title must appear.
      QVERIFY(run("pdfinfo", {path}).contains("Medical Screening Report"));
      run("pdftoppm", {"-r", "96", "-png", "-singlefile", path, work.filePath("signed")});
      const QImage page(work.filePath("signed.png"));
      QVERIFY(!page.isNull());
      // The officer's signature prints in its box (summary band after the
      // title and detail: 10 + 14 + 12 + 10 mm from the top, 10 mm left).
      const double px = 96 / 25.4;
      // An 80 × 14 mm box at (10, 56) mm; at about 3.78 px per mm this is (37, 211) with size 302
      // × 52 px.
      const QRect box(int(10 * px), int(56 * px), int(80 * px), int(14 * px));
      QVERIFY2(darkPixels(page, box) > 50, qPrintable(QString::number(darkPixels(page, box))));
    } else if (exportType == 1) {
      const QString text = QString::fromUtf8(run("unrtf", {"--text", path}));
      QVERIFY2(text.contains("Booking Receipt") && text.contains("Inmate signature:") && text.contains("DOE, JOHN"),
               qPrintable(text));
      // The RTF embeds the signature as a PNG picture (\pngblip) and positions it with \posx.
      QVERIFY(file.contains("\\pngblip"));
      QVERIFY(file.contains("\\posx"));
    } else {
      // An xlsx file is a ZIP archive, which starts with "PK".
      QVERIFY(file.startsWith("PK"));
      const QByteArray listing = run("unzip", {"-l", path});
      QVERIFY2(listing.contains("xl/media/image1.png"), listing.constData());
      // Both signatures float on the sheet (the same picture is stored once).
      QCOMPARE(run("unzip", {"-p", path, "xl/drawings/drawing1.xml"}).count("<xdr:pic>"), 2);
      const QImage picture = QImage::fromData(run("unzip", {"-p", path, "xl/media/image1.png"}));
      // The one stored picture must carry ink: more than 50 dark pixels.
      QVERIFY(darkPixels(picture, picture.rect()) > 50);
      const QByteArray strings = run("unzip", {"-p", path, "xl/sharedStrings.xml"});
      QVERIFY2(strings.contains("Booking Receipt") && strings.contains("HCSO26KRN500001"), strings.constData());
    }
  }

  // A Crystal report: shown and exported by the suite's Crystal library
  // (its test double writes the parameters it was given into the export);
  // the sub-report parameters take the attachment key, an excluded
  // position none.
  void crystalRoute() {
    const QString lib = s->suite().installTestLibrary("Lumbrae.so");
    QVERIFY(QFile::exists(lib));
    int frames = -1;
    // Answers Yes to close after saving, so the window ends itself; onForm rejects it only if it
    // is still visible.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    onForm([&](TfrmSignatureReporting *form) {
      frames = int(form->frames().size());
      hv::test::runEventLoop(50);  // the report opens in the report pane
      signAll(form);
      form->btnSave->click();
    });
    // Report key 9 with position 2 excluded; "B1" is passed as the BookNo parameter.
    CreateCRSignatureReport("Jail Signature Reports", "9", "/reports/Assessment.rpt", {2}, QVariant("B1"), "BookNo");
    // With position 2 excluded, only one pad frame is built.
    QCOMPARE(frames, 1);
    QCOMPARE(boxes.texts(),
             QStringList{"The file has been successfully created and saved as an attachment.  Do you want to close this form?"});
    const QString attKey = s->scalar(s->jail(), "SELECT UniqueKey FROM KRAttachments").toString();
    const QString fileName = s->scalar(s->jail(), "SELECT FileName FROM KRAttachments").toString();
    QVERIFY2(QRegularExpression("^User Defined Assessment Form Signed \\d{12}\\.pdf$").match(fileName).hasMatch(),
             qPrintable(fileName));
    const QString file = QString::fromUtf8(s->scalar(s->jail(), "SELECT Attachment FROM KRAttachments").toByteArray());
    // The export starts with the test double's header line, the report path and a 0 line, followed
    // by the parameters it received.
    QVERIFY2(file.startsWith("TEST DOUBLE EXPORT\n/reports/Assessment.rpt\n0\n"), qPrintable(file));
    // Position 1's sub-report parameter carries the attachment key. The excluded position 2 has an
    // empty value, with an optional \r before the line end.
    QVERIFY2(file.contains("BookNo=B1") && file.contains("@AttachmentKey1=" + attKey) &&
                 file.contains(QRegularExpression("@AttachmentKey2=\r?\n")),
             qPrintable(file));
    QCOMPARE(count("KRSignatures"), 1);
    const QString binding = s->scalar(s->jail(), "SELECT SIGNATUREBINDING FROM KRSignatures").toString();
    // The binding opens against the stored export bytes.
    QVERIFY(openPenPoints(binding, file.toUtf8()).has_value());
    QFile::remove(lib);
  }

  // Save stops: the signer is told why, nothing of the signing stays (no
  // row, no file) and Save can be pressed again.
  // The previewer of the signature window in redaction mode, with a
  // rectangle over the booking number.
  void redactingInTheSignatureWindow() {
    TestReportHolder holder;
    int rects = -1;
    onForm([&](TfrmSignatureReporting *form) {
      TfraReportPreviewer *p = form->fraReportPreviewer;
      p->actRedact->trigger();
      QWidget *img = p->redactor()->previewImage();
      const double px = 96 / 25.4;
      // From (34, 25) mm to (92, 33) mm at 96 dpi, i.e. (128, 94) to (347, 124) px on page 0.
      const QPoint from(int(34 * px), int(25 * px)), to(int(92 * px), int(33 * px));
      QTest::mousePress(img, Qt::LeftButton, {}, from);
      QMouseEvent move(QEvent::MouseMove, to, img->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(img, &move);
      QTest::mouseRelease(img, Qt::LeftButton, {}, to);
      // Read inside the handler, before Cancel closes the window and the redactor with it.
      rects = int(p->redactor()->rectangles(0).size());
      hv::test::runEventLoop(50);
      hv::test::saveScreenshot(form, "previewer-redacting");
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    CreateRBSignatureReport("Jail Signature Reports", "1", &holder.report);
    QCOMPARE(rects, 1);
  }

  void aStoppedSaveLeavesNothing_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("message");
    QTest::newRow("unaccepted pad") << "unaccepted" << "The Inmate signature must be accepted to continue.";
    QTest::newRow("failing signature row") << "row" << "The signature record could not be created.";
    QTest::newRow("failing attachment row") << "attachment" << "The attachement record could not be created.";
    QTest::newRow("no temporary folder")
        << "folder" << "The temporary directory could not be located.  The file was not \r\nsaved.";
  }
  // Each row breaks one step of Save. The handler below is set before the report call, so it runs
  // inside CreateRBSignatureReport after the environment changes made further down.
  void aStoppedSaveLeavesNothing() {
    QFETCH(QString, stop);
    QFETCH(QString, message);
    TestReportHolder holder;
    QStringList texts;
    bool saveEnabled = false;
    onForm([&](TfrmSignatureReporting *form) {
      if (stop == "unaccepted") {
        sign(form->frames()[0], 30);
        form->frames()[0]->pbAccept->click();
        // Ten points and no accept leave the inmate pad unaccepted, which is the pad the message
        // names.
        sign(form->frames()[1], 10);
      } else {
        signAll(form);
      }
      // The second pad's picture goes to a column the table does not have.
      if (stop == "row") form->frames()[1]->SignatureField = "NOSUCHCOLUMN";
      if (stop == "attachment")
        s->exec(s->jail(), "CREATE TRIGGER refuse_attachment BEFORE INSERT ON KRAttachments BEGIN SELECT RAISE(ABORT, 'refused'); END");
      // Told once the transaction has ended (a box while it is open fails
      // the test).
      hv::ui::ScopedMessageResponder boxes;
      form->btnSave->click();
      if (stop == "attachment") s->exec(s->jail(), "DROP TRIGGER refuse_attachment");
      texts = boxes.texts();
      // Save must stay enabled and visible for another attempt.
      saveEnabled = form->btnSave->isEnabled() && form->btnSave->isVisible();
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    // Neither the private temporary folder nor the cache can be had: the
    // private folder's name is taken by a file, the cache lies below one.
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (stop == "folder") {
      QDir().mkpath(work.filePath("blocked"));
      // A plain file takes the name the private folder would have (see GetTempDirForTest), so that
      // folder cannot be made below "blocked".
      QFile taken(work.filePath("blocked/nolvane-" + QString::number(geteuid())));
      QVERIFY(taken.open(QIODevice::WriteOnly));
      taken.close();
      qputenv("TMPDIR", work.filePath("blocked").toLocal8Bit());
      // The cache is placed below that file, so no folder can be created there either.
      qputenv("XDG_CACHE_HOME", taken.fileName().toLocal8Bit() + "/cache");
    }
    CreateRBSignatureReport("Jail Signature Reports", "1", &holder.report);
    // Restored at once, so later tests get working folders again.
    qputenv("TMPDIR", tmp);
    qputenv("XDG_CACHE_HOME", cache);
    QCOMPARE(texts, QStringList{message});
    QVERIFY(saveEnabled);
    QCOMPARE(count("KRAttachments"), 0);
    QCOMPARE(count("KRSignatures"), 0);
    // No file is left in the private temporary folder, nor in the temporary folder below the
    // cache, which is the work folder.
    QCOMPARE(QDir(GetTempDirForTest()).entryList(QDir::Files).size(), 0);
    QCOMPARE(QDir(work.filePath("Nolvane/Temp")).entryList(QDir::Files).size(), 0);
  }

  void withoutPadsOnlyCloseIsOffered_data() {
    QTest::addColumn<bool>("excludeAll");
    QTest::newRow("all positions excluded") << true;
    QTest::newRow("pad not connected") << false;
  }
  // Both rows leave no usable pad: excluding every position gives no frames, dead pads give two
  // unconnected frames. Either way only Close is offered and the signature pane is hidden, while
  // the preview still has pages.
  void withoutPadsOnlyCloseIsOffered() {
    QFETCH(bool, excludeAll);
    struct DeadPad : OnScreenPad {
      bool TabletConnectQuery() override { return false; }
    };
    // The dead-pad factory is left set here; init() resets it before the next test.
    if (!excludeAll) setPadFactory([](int, QWidget *) { return std::make_unique<DeadPad>(); });
    TestReportHolder holder;
    int frames = -1;
    bool onlyClose = false, paneShown = true;
    onForm([&](TfrmSignatureReporting *form) {
      frames = int(form->frames().size());
      onlyClose = !form->btnSave->isVisible() && form->btnCancel->text() == "&Close";
      paneShown = form->signaturePaneVisible();
      QVERIFY(form->fraReportPreviewer->ppViewer1()->pageCount() > 0);
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    // {1, 2} excludes both signature positions, and the empty list excludes none.
    CreateRBSignatureReport("Jail Signature Reports", "1", &holder.report, excludeAll ? QVector<int>{1, 2} : QVector<int>{});
    QCOMPARE(frames, excludeAll ? 0 : 2);
    QVERIFY(onlyClose);
    QVERIFY(!paneShown);
  }

 private:
  // The user's private temporary folder below TMPDIR.
  QString GetTempDirForTest() { return QDir(work.filePath("tmp")).filePath("nolvane-" + QString::number(geteuid())); }
};

QTEST_MAIN(TestSignatureWindow)
#include "test_signaturewindow.moc"
