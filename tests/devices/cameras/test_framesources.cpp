// The frame sources on their own: a test pattern's frames, addresses an IP
// camera may not have, and the capture devices' list asked only about
// video device nodes.
#include "devices/cameras/gstframesource.h"
#include "devices/cameras/videodevices.h"

#include <QSignalSpy>
#include <QTest>

#include "cameras_fixture.h"

using hv::cameras::GstFrameSource;

class TestFrameSources : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(hv::cameras::ensureGStreamer()); }

  void testPatternDeliversFrames_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("640x480") << QSize(640, 480);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
  }
  void testPatternDeliversFrames() {
    QFETCH(QSize, size);
    auto source = GstFrameSource::forPipeline(
        QStringLiteral("videotestsrc is-live=true ! video/x-raw,width=%1,height=%2,framerate=15/1")
            .arg(size.width())
            .arg(size.height()));
    QSignalSpy frames(source.get(), &hv::cameras::FrameSource::frameArrived);
    QVERIFY2(source->start(15000), qPrintable(source->lastError()));
    QVERIFY(source->running());
    QVERIFY(frames.wait(15000));
    QCOMPARE(frames.first().first().value<QImage>().size(), size);
    source->stop();
    QVERIFY(!source->running());
  }

  // An RTSP camera asking for basic authentication: frames with the right
  // user and password only.
  void rtspCamera_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("works");
    QTest::newRow("right password") << "s3cret!" << true;
    QTest::newRow("wrong password") << "guess" << false;
  }
  void rtspCamera() {
    QFETCH(QString, password);
    QFETCH(bool, works);
    hv::test::RtspCamera camera(QStringLiteral("officer"), QStringLiteral("s3cret!"));
    QVERIFY(camera.listening());
    auto source = GstFrameSource::forIpCamera(camera.url(), QStringLiteral("officer"), password);
    QSignalSpy frames(source.get(), &hv::cameras::FrameSource::frameArrived);
    QCOMPARE(source->start(15000), works);
    if (!works) return;
    QVERIFY(frames.wait(15000));
    QCOMPARE(frames.first().first().value<QImage>().size(), QSize(320, 240));
  }

  // Only rtsp, rtsps, http and https addresses are opened.
  void addressesRefused_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    QTest::newRow("file") << "file:///etc/passwd"
                          << "The camera's address must begin with rtsp://, rtsps://, http:// or https://.";
    QTest::newRow("no host") << "http:///video" << "The camera's address is not a valid URL.";
    QTest::newRow("not a URL") << "camera one" << "The camera's address is not a valid URL.";
  }
  void addressesRefused() {
    QFETCH(QString, url);
    QFETCH(QString, error);
    auto source = GstFrameSource::forIpCamera(url, QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(!source->start(2000));
    QCOMPARE(source->lastError(), error);
    QVERIFY(!source->running());
  }

  // The system's devices on a machine without cameras; paths that are no
  // video device node are never opened.
  void captureDevicesWithoutHardware() {
    hv::cameras::QtVideoDevices devices;
    const auto list = devices.devices();
    for (const auto &d : list) QVERIFY(!d.name.isEmpty());
    QCOMPARE(devices.inputs(QStringLiteral("/etc/passwd")), QStringList());
    QCOMPARE(devices.controls(QStringLiteral("/dev/video0/../../etc/passwd")).size(), 0);
    QVERIFY(!devices.setControl(QStringLiteral("/dev/null"), 1, 1));
    // The installed list is Qt Multimedia's, made on first use and kept
    // until the program ends.
    QVERIFY(qobject_cast<hv::cameras::QtVideoDevices *>(&hv::cameras::videoDevices()));
    auto source = devices.open(QStringLiteral("no such camera"), -1, {});
    QVERIFY(!source->start(500));
    QCOMPARE(source->lastError(), QStringLiteral("The capture device is not connected."));
  }
};

QTEST_MAIN(TestFrameSources)
#include "test_framesources.moc"
