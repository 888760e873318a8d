// Signature pad frames on the on-screen pad: a signature counts with more
// than 20 pen points, by mouse and by tablet; the picture is a monochrome
// bitmap; the binding opens against the signed file only.
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ui/messagebox.h"
#include "reports/fraSignature.h"
#include "reports/signaturepad.h"

using namespace hv::reports;

namespace {
// Every tablet event uses this one static pen device, which outlives them all. It declares
// position and pressure only.
const QPointingDevice *stylus() {
  static QPointingDevice dev(QStringLiteral("test stylus"), 4242, QInputDevice::DeviceType::Stylus,
                             QPointingDevice::PointerType::Pen,
                             QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
  return &dev;
}

// Sends one tablet event at pos. Press and release name LeftButton as the changing button and a
// move names none. Only the release reports no buttons held.
void tablet(QWidget *w, QEvent::Type type, QPointF pos, double pressure) {
  QTabletEvent e(type, stylus(), pos, w->mapToGlobal(pos), pressure, 0, 0, 0, 0, 0, {},
                 type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                 type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
  QApplication::sendEvent(w, &e);
}

// Hand-built so its buttons state holds the left button, like a move during a drag.
void mouseMove(QWidget *w, QPointF pos) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &e);
}

// One stroke of `points` pen samples.
void sign(QWidget *pad, int points, bool byTablet, double pressure = 0.8) {
  const QPointF start(20, 30);
  // Points step 12 px in x, wrapping at 300, while y cycles through 0, 8, … 32 every five points.
  // For example i = 26 gives (20 + 12, 30 + 8).
  auto at = [&](int i) { return start + QPointF(i * 12 % 300, (i % 5) * 8); };
  if (byTablet) {
    tablet(pad, QEvent::TabletPress, at(0), pressure);
    for (int i = 1; i < points; ++i) tablet(pad, QEvent::TabletMove, at(i), pressure);
    // The release repeats the last position at zero pressure; the counted points still equal
    // `points`.
    tablet(pad, QEvent::TabletRelease, at(points - 1), 0);
  } else {
    QTest::mousePress(pad, Qt::LeftButton, {}, at(0).toPoint());
    for (int i = 1; i < points; ++i) mouseMove(pad, at(i));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, at(points - 1).toPoint());
  }
}
}  // namespace

class TestSignaturePad : public QObject {
  Q_OBJECT
 private slots:
  // The limit is strict: 20 points is refused and 21 accepted, by mouse and by tablet alike.
  void acceptNeedsMoreThanTwentyPoints_data() {
    QTest::addColumn<bool>("byTablet");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("mouse 20") << false << 20 << false;
    QTest::newRow("mouse 21") << false << 21 << true;
    QTest::newRow("tablet 20") << true << 20 << false;
    QTest::newRow("tablet 21") << true << 21 << true;
  }
  void acceptNeedsMoreThanTwentyPoints() {
    QFETCH(bool, byTablet);
    QFETCH(int, points);
    QFETCH(bool, accepted);
    TfraSignatureTopaz1By5 frame(nullptr, 1);
    frame.resize(400, 200);
    frame.show();
    frame.setCaptureLabelCaption("Officer");
    // The caption gets a leading space and " signature:" appended.
    QCOMPARE(frame.lblCaptureName->text(), " Officer signature:");
    QVERIFY(frame.SignaturePadActive());
    QCOMPARE(frame.RzConnectionStatus->text(), "Connected");
    QCOMPARE(frame.SignatureStatus(), mtNotAccepted);
    QVERIFY(frame.GetSignatureBMPStream().isEmpty());
    // Before Edit the pad takes no points.
    sign(frame.pad()->widget(), 30, byTablet);
    // A stroke drawn before Edit leaves the point count at 0.
    QCOMPARE(frame.NumberOfTablePoints(), 0);
    frame.pbEditing->click();
    QCOMPARE(frame.SignatureStatus(), mtEditing);
    sign(frame.pad()->widget(), points, byTablet);
    QCOMPARE(frame.NumberOfTablePoints(), points);
    // A refused accept shows exactly one box and stays in editing. An accepted one shows none and
    // yields a non-empty bitmap stream.
    hv::ui::ScopedMessageResponder boxes;
    frame.pbAccept->click();
    QCOMPARE(frame.SignatureStatus(), accepted ? mtAccepted : mtEditing);
    QCOMPARE(boxes.texts(), accepted ? QStringList{} : QStringList{"Please enter a signature to accept."});
    QCOMPARE(frame.GetSignatureBMPStream().isEmpty(), !accepted);
  }

  void pictureIsAMonochromeBitmapWithTheTimeStamp() {
    TfraSignatureTopaz1By5 frame(nullptr, 1);
    frame.resize(400, 200);
    frame.show();
    frame.pbEditing->click();
    sign(frame.pad()->widget(), 40, false);
    QCOMPARE(frame.NumberOfTablePoints(), 40);
    frame.pbAccept->click();
    QCOMPARE(frame.SignatureStatus(), mtAccepted);
    QByteArray bytes = frame.GetSignatureBMPStream();
    // The bytes start with the BMP "BM" signature, and the image reader agrees on the format.
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QBuffer buf(&bytes);
    QImageReader reader(&buf);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage img = reader.read();
    QCOMPARE(img.size(), QSize(422, 74));
    // The picture is 422 × 74 at one bit per pixel.
    QCOMPARE(img.depth(), 1);
    QCOMPARE(frame.pad()->settings.imageTimeStampSize, 125);
    QCOMPARE(frame.pad()->settings.imageTimeStampPosX, 1100);
    // The time stamp prints along the bottom, right of its position.
    int dark = 0;
    // Rows 60–73 are the bottom 14 rows of the 74-row picture. More than 20 dark pixels there,
    // right of x = 116, show the time stamp was drawn.
    for (int y = 60; y < 74; ++y)
      for (int x = 116; x < 422; ++x) dark += qGray(img.pixel(x, y)) < 128;
    QVERIFY(dark > 20);
  }

  // Draws the same 30-point tablet stroke on a bare pad at two pressures and counts dark pixels in
  // a 422 × 74 rendering.
  void pressureSetsTheStrokeWidth() {
    auto ink = [](double pressure) {
      OnScreenPad pad;
      pad.resize(345, 89);
      // The pad is used bare here, without a frame or an Edit click, so its tablet state is set
      // directly.
      pad.setTabletState(1);
      sign(&pad, 30, true, pressure);
      const QImage img = pad.render({422, 74}, true);
      int dark = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
      return dark;
    };
    // Full pressure must ink more than 1.5 times the light stroke. The integer division rounds
    // down, e.g. 201 × 3 / 2 = 301.
    QVERIFY(ink(1.0) > ink(0.1) * 3 / 2);
  }

  // Deselecting an editing frame with only 10 points resets it to not accepted and clears the
  // points. The empty responder proves no question was asked.
  void leavingAnEditingFrameWithTooFewPointsClearsWithoutAQuestion() {
    TfraSignatureTopaz1By5 frame(nullptr, 1);
    frame.resize(400, 200);
    frame.show();
    frame.pbEditing->click();
    sign(frame.pad()->widget(), 10, false);
    hv::ui::ScopedMessageResponder boxes;
    frame.SetFrameSelected(false);
    QCOMPARE(frame.SignatureStatus(), mtNotAccepted);
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(frame.NumberOfTablePoints(), 0);
  }

  // With 25 points, deselecting asks whether to accept, naming the caption. The responder answers
  // Yes, so the signature is accepted.
  void leavingWithEnoughPointsAsks() {
    TfraSignatureTopaz1By5 frame(nullptr, 1);
    frame.resize(400, 200);
    frame.show();
    frame.setCaptureLabelCaption("Inmate");
    frame.pbEditing->click();
    sign(frame.pad()->widget(), 25, false);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    frame.SetFrameSelected(false);
    QCOMPARE(boxes.texts(), QStringList{"Do you want to accept the Inmate signature?"});
    QCOMPARE(frame.SignatureStatus(), mtAccepted);
  }

  void bindingOpensAgainstTheSignedFileOnly() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Report Signed 261213000500.pdf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Fifty copies of a 31-byte line, 1550 bytes, so offset 100 lies well inside the file.
    f.write(QByteArray("%PDF-1.4 signed report content\n").repeated(50));
    f.close();
    TfraSignatureTopaz1By5 frame(nullptr, 1);
    frame.resize(400, 200);
    frame.show();
    frame.pbEditing->click();
    sign(frame.pad()->widget(), 25, true);
    frame.pbAccept->click();
    QVERIFY(frame.GetBindingInformation().isEmpty());  // no file yet
    frame.ExportedFile = path;
    const QString binding = frame.GetBindingInformation();
    QVERIFY(!binding.isEmpty());
    // The binding must not carry the file's text in the clear.
    QVERIFY(!binding.contains("signed report"));
    const auto points = openSignatureBinding(binding, path);
    QVERIFY(points.has_value());
    // Against the matching file, the binding gives back all 25 pen points.
    QCOMPARE(points->size(), 25);
    // One byte changed: nothing opens.
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Byte 100 has its lowest bit flipped in place: read it, seek back, write the changed byte.
    f.seek(100);
    char c = 0;
    f.getChar(&c);
    f.seek(100);
    f.putChar(char(c ^ 1));
    f.close();
    QVERIFY(!openSignatureBinding(binding, path).has_value());
  }

  void padThatDoesNotAnswerStaysNotConnected() {
    struct DeadPad : OnScreenPad {
      bool TabletConnectQuery() override { return false; }
    };
    // The factory is set only for this frame's construction and reset right after. The frame keeps
    // the dead pad, while later frames get the default pad.
    setPadFactory([](int, QWidget *) { return std::make_unique<DeadPad>(); });
    TfraSignatureTopaz1By5 frame(nullptr, 3);
    setPadFactory({});
    QVERIFY(!frame.SignaturePadActive());
    QCOMPARE(frame.RzConnectionStatus->text(), "Not Connected");
    frame.pbEditing->click();
    QCOMPARE(frame.SignatureStatus(), mtEditing);
    hv::ui::ScopedMessageResponder boxes;
    frame.pbAccept->click();
    // No stroke was drawn, so Accept refuses and shows the same message as for too few points.
    QCOMPARE(frame.SignatureStatus(), mtEditing);
    QCOMPARE(boxes.texts(), QStringList{"Please enter a signature to accept."});
  }
};

QTEST_MAIN(TestSignaturePad)
#include "test_signaturepad.moc"
