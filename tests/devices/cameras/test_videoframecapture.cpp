// "Capture Picture From Video" fed by GStreamer test patterns in place of
// the workstation's cameras and by an MJPEG camera on the loopback
// interface: the frontal photograph's frame and status, rotation, saving,
// IP cameras with basic authentication and their time-out, devices
// plugged in and out, and the device chosen by name.
#include "devices/cameras/fmVideoFrameCapture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "cameras_fixture.h"
#include "devices/attachmentsframe/cameracapture.h"
#include "devices/cameras/fmVideoDialogs.h"
#include "devices/cameras/gstframesource.h"
#include "devices/capture/fmScanImage.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"

using hv::cameras::vsPreviewing;
using hv::cameras::vsStopped;
using hv::test::CameraSuite;
using hv::test::ScopedTestDevices;

namespace {

// The malfunction text is compared against whole lists of collected boxes, so each failure adds
// one more copy of it and a count mismatch fails the test.
const QString kMalfunction = QStringLiteral("Camera is malfunctioning or is not connected.");
// Milliseconds; the same limit serves QTest::qWaitFor and every QTRY_*_WITH_TIMEOUT below, so one
// slow start does not cause a spurious failure.
const int kWait = 15000;  // a loaded machine starts GStreamer slowly

// The workstation's stored settings before the window opens.
void store(TNvVideoSettingsSharedIni &settings, const QString &device, int rotation,
           const QString &size = QStringLiteral("640x480")) {
  // Loading first keeps the fields this helper does not set, such as the input and subtype, as
  // they were stored, so Save writes them back unchanged.
  settings.Load();
  settings.VideoDeviceName = device;
  settings.RotationAngle = rotation;
  settings.VideoSizeName = size;
  settings.Save();
}

// Shows the window and waits until its video runs.
bool showLive(TfrmVideoFrameCapture &form) {
  form.show();
  // Making the form active lets the Alt and Ctrl shortcuts sent later with QTest::keyClick reach
  // it.
  QApplication::setActiveWindow(&form);
  // Both conditions are needed: the state can already read previewing before the first frame has
  // arrived.
  QTest::qWaitFor([&] { return form.VideoGrabber()->currentState() == vsPreviewing && !form.VideoGrabber()->lastFrame().isNull(); },
                  kWait);
  // The condition is evaluated again after the wait, so a timeout makes the caller's QVERIFY fail.
  return form.VideoGrabber()->currentState() == vsPreviewing && !form.VideoGrabber()->lastFrame().isNull();
}

// The window over the given devices with the workstation's stored device
// and rotation, not yet shown.
struct CaptureWindow {
  // Members are built in declaration order before this body runs, so the form already exists when
  // the settings are stored; it only sees them through SetSettingsStorage.
  CaptureWindow(QList<hv::test::TestPatternDevices::Device> connected, const QString &device, int rotation,
                const QString &size = QStringLiteral("640x480"))
      : devices(std::move(connected)) {
    store(settings, device, rotation, size);
    form.SetSettingsStorage(&settings);
  }
  // The declaration order also fixes the structured bindings `[s, devices, settings, form]` used
  // by the tests. It fixes destruction too: the form goes first, so its closing writes reach
  // settings and a database that still exist.
  CameraSuite suite;
  ScopedTestDevices devices;
  TNvVideoSettingsSharedIni settings{QStringLiteral("WS01")};
  TfrmVideoFrameCapture form;
};

}  // namespace

class TestVideoFrameCapture : public QObject {
  Q_OBJECT

 private slots:
  // A failure here stops every test function of the class from running, instead of each one timing
  // out on a missing pipeline.
  void initTestCase() { QVERIFY(hv::cameras::ensureGStreamer()); }

  // The frontal photograph of a 640 x 480 camera is 384 x 480 and too
  // small; of a 1920 x 1080 camera 864 x 1080 and compliant.
  void frozenFrontalPicture_data() {
    // Worked numbers: the picture keeps the camera height, and its width is the height times 0.8,
    // so 480 gives 384 and 1080 gives 864; only the second reaches a compliant size.
    QTest::addColumn<QSize>("camera");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("compliant");
    QTest::newRow("640x480") << QSize(640, 480) << QSize(384, 480) << " Resolution: 384x480"
                             << " ANSI/NIST Compliant: No";
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(864, 1080) << " Resolution: 864x1080"
                               << " ANSI/NIST Compliant: Yes";
  }
  void frozenFrontalPicture() {
    QFETCH(QSize, camera);
    QFETCH(QSize, picture);
    QFETCH(QString, resolution);
    QFETCH(QString, compliant);
    // The stored size name is made from the camera size, so the device opens at its native
    // resolution, as the opened-device string checked below confirms.
    CaptureWindow w({{QStringLiteral("Test Camera"), camera}}, QStringLiteral("Test Camera"), 0, hv::cameras::sizeName(camera));
    auto &[s, devices, settings, form] = w;
    // The responder collects any message box; the test ends by requiring that none appeared.
    hv::ui::ScopedMessageResponder boxes;
    // Frontal mode is set before showing, so the status panes and guides are active from the first
    // frame.
    form.SetAnsiNistFrontal(true);
    QVERIFY(showLive(form));
    QCOMPARE(devices.devices().opened.last(),
             QStringLiteral("Test Camera %1 I420 input 0").arg(hv::cameras::sizeName(camera)));
    // The status panes fill in only after frames arrive, so the text is polled rather than read
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(form.pnResolution->text(), resolution, kWait);
    QCOMPARE(form.pnAspectRatio->text(), QStringLiteral(" Aspect Ratio: 0.80"));
    QCOMPARE(form.pnANSINISTCompliant->text(), compliant);
    // Bold marks only the non-compliant case, whose text ends in "No".
    QCOMPARE(form.pnANSINISTCompliant->font().bold(), compliant.endsWith(QLatin1String("No")));
    // The guides are drawn on the shown picture only.
    const QImage shown = form.VideoGrabber()->shownFrame();
    const QImage frame = form.VideoGrabber()->lastFrame();
    // The shown frame keeps the full camera size; only the frozen picture is cropped.
    QCOMPARE(shown.size(), camera);
    QVERIFY(shown != frame);
    QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(form.btnFreeze->isChecked());  // a mnemonic clicks after a moment
    // Freezing switches the page stack from the live grabber to the grabbed-frame image.
    QCOMPARE(form.pcPages->currentWidget(), static_cast<QWidget *>(form.imgGrabbedFrame));
    // The frozen picture is the frontal crop from the data row, not the whole frame.
    QCOMPARE(form.FrozenPicture().size(), picture);
    QVERIFY(form.btnSave->isEnabled());
    // While frozen, configuration and rotation are disabled, so the picture cannot change under
    // the Save button.
    QVERIFY(!form.mnuConfig->isEnabled());
    QVERIFY(!form.actRotateRight->isEnabled());
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
    form.btnSave->click();
    // Save closes the dialog with OK, and JPEGImage then holds the encoded crop.
    QCOMPARE(form.result(), int(hv::ui::mrOk));
    const std::optional<QByteArray> jpeg = form.JPEGImage();
    QVERIFY(jpeg.has_value());
    // Decoding the JPEG back checks that the saved bytes carry the cropped size.
    QCOMPARE(QImage::fromData(*jpeg, "JPG").size(), picture);
    QVERIFY(boxes.texts().isEmpty());
  }

  // Without the frontal frame the whole (rotated) frame is frozen and the
  // status panes stay empty.
  void plainPictureAndLiveAgain() {
    // A stored rotation of 90 turns the 640 x 480 camera into 480 x 640 frames.
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 90);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    QCOMPARE(form.VideoGrabber()->lastFrame().size(), QSize(480, 640));
    // Called directly rather than through the button; with frontal mode off, the whole rotated
    // frame is frozen.
    form.FreezeVideo();
    QCOMPARE(form.FrozenPicture().size(), QSize(480, 640));
    QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(form.btnLive->isChecked());
    // Back in live mode, Save is disabled, no JPEG is held and the resolution pane is empty, since
    // frontal mode was never set.
    QVERIFY(!form.btnSave->isEnabled());
    QVERIFY(form.mnuConfig->isEnabled());
    QVERIFY(!form.JPEGImage().has_value());
    QCOMPARE(form.pnResolution->text(), QString());
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
  }

  // A stored rotation of 45 turns the video by 90 and is saved as 90.
  void storedRotation45() {
    CameraSuite s;
    ScopedTestDevices devices({{QStringLiteral("Test Camera"), QSize(640, 480)}});
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    store(settings, QStringLiteral("Test Camera"), 45);
    {
      // The inner scope destroys the window before the database is read, so its closing writes are
      // present.
      TfrmVideoFrameCapture form;
      form.SetSettingsStorage(&settings);
      QVERIFY(showLive(form));
      QCOMPARE(form.RotationAngle(), 90);
      QCOMPARE(form.VideoGrabber()->lastFrame().size(), QSize(480, 640));
      // Escape closes with Cancel, and the rotation is still written back.
      QTest::keyClick(&form, Qt::Key_Escape);
      QCOMPARE(form.result(), int(hv::ui::mrCancel));
    }
    // The raw SharedINI row is keyed by the workstation name given to the settings, and the value
    // is stored as the text "90".
    QCOMPARE(s.scalar(QStringLiteral("CFG"), QStringLiteral("SELECT VariableValue FROM SharedINI WHERE VariableGroup "
                                                            "= 'VideoCapture' AND VariableId = 'RotationAngle (WS01)'")),
             QVariant(QStringLiteral("90")));
  }

  // Rotating right and left turns the frames; the angle is saved on
  // closing.
  void rotateRightAndLeft() {
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 0);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    // Each Ctrl+R adds 90 degrees and each Ctrl+L takes 90 away. From 180, three turns left give
    // -90, which reads back as 270.
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form.RotationAngle(), 90);
    // Frames of the turned size arrive only after the pipeline restarts, so the size is polled.
    QTRY_COMPARE_WITH_TIMEOUT(form.VideoGrabber()->lastFrame().size(), QSize(480, 640), kWait);
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form.RotationAngle(), 180);
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(form.RotationAngle(), 270);
    // Closing with Cancel still saves the workstation settings, and a fresh settings object reads
    // them back from storage.
    form.done(hv::ui::mrCancel);
    TNvVideoSettingsSharedIni again(QStringLiteral("WS01"));
    again.Load();
    QCOMPARE(again.RotationAngle, 270);
    QCOMPARE(again.VideoDeviceName, QStringLiteral("Test Camera"));
    QCOMPARE(again.VideoSizeName, QStringLiteral("640x480"));
    // The input and subtype are never set by store; they come from the device the window opened.
    QCOMPARE(again.VideoInputName, QStringLiteral("Camera"));
    QCOMPARE(again.VideoSubtypeName, QStringLiteral("I420"));
  }

  void noVideoImageToSave() {
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 0);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    // With live video and nothing frozen, Save is disabled. Calling SaveVideoImage anyway shows a
    // message, leaves the result at Cancel and stores no JPEG.
    QVERIFY(!form.btnSave->isEnabled());
    hv::ui::ScopedMessageResponder boxes;
    form.SaveVideoImage();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There is no video image to save.")});
    QCOMPARE(form.result(), int(hv::ui::mrCancel));
    QVERIFY(!form.JPEGImage().has_value());
  }

  // No device at all: the malfunction message, Freeze off; freezing
  // anyway tells it again and stays live.
  void noCameraConnected() {
    CameraSuite s;
    // Built with no list, so no capture device is connected.
    ScopedTestDevices devices;
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    // The responder is installed before the form is built, so the box raised on showing is caught.
    hv::ui::ScopedMessageResponder boxes;
    TfrmVideoFrameCapture form;
    form.SetSettingsStorage(&settings);
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts(), QStringList{kMalfunction}, kWait);
    QVERIFY(!form.btnFreeze->isEnabled());
    // Freezing without video repeats the message and keeps the live page, with Live still checked.
    form.FreezeVideo();
    QCOMPARE(boxes.texts(), (QStringList{kMalfunction, kMalfunction}));
    QVERIFY(form.btnLive->isChecked());
    QCOMPARE(form.pcPages->currentWidget(), static_cast<QWidget *>(form.VideoGrabber()));
    // The device list holds only an empty entry and the add item, as in the empty-list case of the
    // configuration window.
    QCOMPARE(form.VideoCaptureConfig()->VideoDevices(), (QStringList{QString(), QStringLiteral("<Add IP Camera>")}));
  }

  // IP cameras on the loopback interface asking for basic authentication,
  // as an MJPEG stream over HTTP and as RTSP: the right password gives
  // frames; a wrong one, or a camera that never answers, the malfunction
  // message. The password never goes into the address.
  void ipCamera_data() {
    // Six rows cover HTTP and RTSP, each with the right password, a wrong one and a server that
    // never answers.
    QTest::addColumn<bool>("rtsp");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("works");
    QTest::newRow("MJPEG, right password") << false << "s3cret!" << false << true;
    QTest::newRow("MJPEG, wrong password") << false << "guess" << false << false;
    QTest::newRow("MJPEG, never answers") << false << "s3cret!" << true << false;
    QTest::newRow("RTSP, right password") << true << "s3cret!" << false << true;
    QTest::newRow("RTSP, wrong password") << true << "guess" << false << false;
    QTest::newRow("RTSP, never answers") << true << "s3cret!" << true << false;
  }
  void ipCamera() {
    QFETCH(bool, rtsp);
    QFETCH(QString, password);
    QFETCH(bool, silent);
    QFETCH(bool, works);
    CameraSuite s;
    ScopedTestDevices devices;
    // The MJPEG server is always started: its request log is checked for every row, and its port
    // also serves as the silent RTSP target.
    hv::test::MjpegCamera http(QStringLiteral("officer"), QStringLiteral("s3cret!"), silent);
    std::unique_ptr<hv::test::RtspCamera> rtspCamera;
    QString url = http.url();
    // For silent RTSP, the address points at the MJPEG server's port, which never answers.
    if (rtsp && silent) url = QStringLiteral("rtsp://127.0.0.1:%1/camera").arg(http.port());
    if (rtsp && !silent) {
      rtspCamera = std::make_unique<hv::test::RtspCamera>(QStringLiteral("officer"), QStringLiteral("s3cret!"));
      // Without a listening RTSP server, the row would fail for the wrong reason.
      QVERIFY(rtspCamera->listening());
      url = rtspCamera->url();
    }
    // The stored row carries the user name, the row's password and rotation 0, unlike the
    // workstation's stored 90.
    s.addCamera(QStringLiteral("Dock Camera"), url, CameraSuite::hcsoKey(), QStringLiteral("officer"), password, 0);
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    store(settings, QStringLiteral("Dock Camera"), 90);
    hv::ui::ScopedMessageResponder boxes;
    TfrmVideoFrameCapture form;
    form.SetSettingsStorage(&settings);
    form.show();
    QApplication::setActiveWindow(&form);
    if (works) {
      // The grabber's last error becomes the failure message if no frame arrives in time.
      QTRY_VERIFY2_WITH_TIMEOUT(!form.VideoGrabber()->lastFrame().isNull(),
                                qPrintable(form.VideoGrabber()->lastError()), kWait);
      QCOMPARE(form.VideoGrabber()->lastFrame().size(), QSize(320, 240));  // the row's rotation: 0
      QVERIFY(boxes.texts().isEmpty());
      QVERIFY(form.btnFreeze->isEnabled());
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(boxes.texts(), QStringList{kMalfunction}, kWait);
      // On failure, exactly one malfunction box appears and Freeze stays disabled.
      QVERIFY(!form.btnFreeze->isEnabled());
    }
    QVERIFY(form.VideoCaptureConfig()->IsIpCamera());
    // Format and display dialogs are disabled for IP cameras whether or not the stream works.
    QVERIFY(!form.actVideoFormat->isEnabled());
    QVERIFY(!form.actVideoDisplay->isEnabled());
    // The 2000 ms connection limit is well below kWait, so the malfunction box comes within the
    // wait.
    QCOMPARE(form.VideoGrabber()->connectionTimeout(), 2000);
    const QStringList requests = http.requests();
    // Only the working RTSP rows leave the HTTP server without requests; the silent RTSP row still
    // connects to its port.
    QCOMPARE(requests.isEmpty(), rtsp && !silent);
    for (const QString &r : requests) {
      if (!rtsp) QVERIFY2(r.startsWith(QLatin1String("GET /video.mjpg HTTP/1.1 | ")), qPrintable(r));
      // Neither the password nor the user name appears in plain text in any logged request.
      QVERIFY2(!r.contains(password) && !r.contains(QLatin1String("officer")), qPrintable(r));
    }
    // Rotating an IP camera writes its row at once.
    if (works) {
      // Rotating an IP camera writes its row at once: 0 + 90 = 90, and 320 x 240 frames become 240
      // x 320.
      QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
      QCOMPARE(s.scalar(QStringLiteral("CFG"), QStringLiteral("SELECT RotationAngle FROM CfgIPCamera")).toInt(), 90);
      QTRY_COMPARE_WITH_TIMEOUT(form.VideoGrabber()->lastFrame().size(), QSize(240, 320), kWait);
    }
    form.done(hv::ui::mrCancel);
    // The workstation's rotation is not the IP camera's.
    TNvVideoSettingsSharedIni again(QStringLiteral("WS01"));
    again.Load();
    // The workstation's 90 is kept as stored, and the device name saved is the IP camera's name.
    QCOMPARE(again.RotationAngle, 90);
    QCOMPARE(again.VideoDeviceName, QStringLiteral("Dock Camera"));
  }

  void displayUrlHasNoUserPart() {
    // The user name and password are dropped from the address, while host, port and path stay.
    QCOMPARE(hv::cameras::GstFrameSource::displayUrl(QStringLiteral("http://me:pw@10.0.0.1:8080/v.mjpg")),
             QStringLiteral("http://10.0.0.1:8080/v.mjpg"));
  }

  // Plugging in a device named like an IP camera shows the clash and
  // leaves the camera out; unplugging it takes the camera off the ignore
  // list. Unplugging the device in use leaves no video.
  void devicesPluggedInAndOut() {
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 0);
    auto &[s, devices, settings, form] = w;
    s.addCamera(QStringLiteral("Cam1"), QStringLiteral("http://127.0.0.1:9/"));
    form.VideoCaptureConfig()->IPCameras().GetCameras();  // the window was made before the camera
    QVERIFY(showLive(form));
    TfrmVideoCaptureConfig *config = form.VideoCaptureConfig();
    QCOMPARE(config->VideoDevices(),
             (QStringList{QStringLiteral("Cam1"), QStringLiteral("Test Camera"), QStringLiteral("<Add IP Camera>")}));
    // A temporary application exception handler collects clash texts instead of showing them.
    QStringList shown;
    auto previous = hv::ui::setApplicationExceptionHandler(
        [&shown](const std::exception_ptr &e) { shown << hv::ui::exceptionText(e); });
    // Plugging in a device with the IP camera's name raises one clash message.
    devices.devices().plug(QStringLiteral("Cam1"), QSize(320, 240));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QLatin1String("IP Camera named [Cam1]")));
    // The IP camera drops out of the camera names; the "Cam1" still listed is now the plugged-in
    // device.
    QCOMPARE(config->IPCameras().CameraNames(), QStringList());
    QCOMPARE(config->VideoDevices(),
             (QStringList{QStringLiteral("Cam1"), QStringLiteral("Test Camera"), QStringLiteral("<Add IP Camera>")}));
    // The running video stays on its device and keeps previewing while the list changes.
    QCOMPARE(form.VideoGrabber()->videoDeviceName(), QStringLiteral("Test Camera"));
    QTRY_VERIFY_WITH_TIMEOUT(form.VideoGrabber()->currentState() == vsPreviewing, kWait);
    devices.devices().unplug(QStringLiteral("Cam1"));
    // Unplugging the clashing device empties the ignore list, so reloading brings the IP camera
    // back.
    QCOMPARE(config->IPCameras().IgnoredCameras(), QStringList());
    config->IPCameras().GetCameras();
    QCOMPARE(config->IPCameras().CameraNames(), QStringList{QStringLiteral("Cam1")});
    // The former handler is restored before the later steps, which expect message boxes instead.
    hv::ui::setApplicationExceptionHandler(previous);

    hv::ui::ScopedMessageResponder boxes;
    devices.devices().unplug(QStringLiteral("Test Camera"));
    // Unplugging the device in use stops the grabber; freezing then shows the malfunction box and
    // stays live.
    QCOMPARE(form.VideoGrabber()->currentState(), int(vsStopped));
    form.FreezeVideo();
    QCOMPARE(boxes.texts(), QStringList{kMalfunction});
    QVERIFY(form.btnLive->isChecked());
  }

  // The stored device is used again when connected; choosing in the
  // configuration window goes by name through the mixed, sorted list;
  // Cancel keeps the device the video came from.
  void deviceChosenByName() {
    // Zeta is connected first and Alpha second, while Alpha is the stored device.
    CaptureWindow w({{QStringLiteral("Zeta USB"), QSize(640, 480)},
                               {QStringLiteral("Alpha USB"), QSize(640, 480)}}, QStringLiteral("Alpha USB"), 0);
    auto &[s, devices, settings, form] = w;
    s.addCamera(QStringLiteral("Middle"), QStringLiteral("http://127.0.0.1:9/"));
    form.VideoCaptureConfig()->IPCameras().GetCameras();  // the window was made before the camera
    QVERIFY(showLive(form));
    QVERIFY(devices.devices().opened.last().startsWith(QLatin1String("Alpha USB ")));
    // The index follows connection order, so Alpha is 1 here even though it sorts first in the
    // configuration list.
    QCOMPARE(form.VideoGrabber()->videoDevice(), 1);

    // Queues a handler for the configuration dialog that picks a device by name, sets input index
    // 1 (Composite) and size index 1 (320x240), then presses OK or Cancel.
    auto chooseInConfig = [&form](const QString &name, bool ok) {
      hv::test::whenModal([name, ok, &form](QWidget *w) {
        TfrmVideoCaptureConfig *config = form.VideoCaptureConfig();
        QCOMPARE(w, static_cast<QWidget *>(config));
        QCOMPARE(config->VideoDevices(), (QStringList{QStringLiteral("Alpha USB"), QStringLiteral("Middle"),
                                                      QStringLiteral("Zeta USB"), QStringLiteral("<Add IP Camera>")}));
        QCOMPARE(config->VideoInputs(), (QStringList{QStringLiteral("Camera"), QStringLiteral("Composite")}));
        QCOMPARE(config->VideoSizes(), (QStringList{QStringLiteral("640x480"), QStringLiteral("320x240")}));
        QCOMPARE(config->VideoSubtypes(), (QStringList{QStringLiteral("I420"), QStringLiteral("YUY2")}));
        const int i = config->cbVideoDevice->findText(name);
        config->cbVideoDevice->setCurrentIndex(i);
        emit config->cbVideoDevice->activated(i);
        config->cbVideoInput->setCurrentIndex(1);
        config->cbVideoSize->setCurrentIndex(1);
        if (ok) hv::test::saveScreenshot(config, QStringLiteral("video-capture-configuration"));
        (ok ? config->btnOK : config->btnCancel)->click();
      });
    };
    chooseInConfig(QStringLiteral("Zeta USB"), true);
    // Ctrl+V opens the configuration window, whose queued handler answers it; the device is
    // reopened with the chosen input 1 and size.
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(devices.devices().opened.last(), QStringLiteral("Zeta USB 320x240 I420 input 1"));
    QCOMPARE(form.VideoDeviceName(), QStringLiteral("Zeta USB"));
    QCOMPARE(form.VideoInputName(), QStringLiteral("Composite"));
    QCOMPARE(form.VideoSizeName(), QStringLiteral("320x240"));

    chooseInConfig(QStringLiteral("Alpha USB"), false);
    // Called directly this time; after Cancel the video stays on Zeta, even though Alpha was
    // picked in the dialog.
    form.VideoConfiguration();
    QVERIFY(devices.devices().opened.last().startsWith(QLatin1String("Zeta USB ")));
    QCOMPARE(form.VideoDeviceName(), QStringLiteral("Zeta USB"));

    form.done(hv::ui::mrCancel);
    TNvVideoSettingsSharedIni again(QStringLiteral("WS01"));
    again.Load();
    // Closing saves the device and size chosen through OK, not those seen under Cancel.
    QCOMPARE(again.VideoDeviceName, QStringLiteral("Zeta USB"));
    QCOMPARE(again.VideoSizeName, QStringLiteral("320x240"));
  }

  // A stored device that is not connected: the first device is used.
  void storedDeviceNotConnected() {
    // The stored device is not connected, so the window falls back to the first connected device.
    CaptureWindow w({{QStringLiteral("Zeta USB"), QSize(640, 480)}}, QStringLiteral("Gone USB"), 0);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    QCOMPARE(form.VideoGrabber()->videoDeviceName(), QStringLiteral("Zeta USB"));
  }

  // "Video Format..." offers the device's formats; "Video Display..." its
  // picture controls, Cancel putting them back.
  void videoFormatAndDisplay() {
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 0);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    QVERIFY(form.actVideoFormat->isEnabled());
    hv::test::whenModal([](QWidget *w) {
      auto *list = w->findChild<QListWidget *>();
      QCOMPARE(w->windowTitle(), QStringLiteral("Video Format"));
      // The test device offers three formats; row 2 selects the 640x480 YUY2 entry, and the device
      // reopens with it.
      QCOMPARE(list->count(), 3);
      QCOMPARE(list->currentItem()->text(), QStringLiteral("640x480  I420"));
      list->setCurrentRow(2);
      hv::test::findButton(w, QStringLiteral("OK"))->click();
    });
    form.actVideoFormat->trigger();
    QCOMPARE(devices.devices().opened.last(), QStringLiteral("Test Camera 640x480 YUY2 input 0"));
    QCOMPARE(form.VideoSubtypeName(), QStringLiteral("YUY2"));

    // The first pass sets 200 with OK. The second moves the slider to 17 and cancels, which must
    // put 200 back on the device.
    for (const bool ok : {true, false}) {
      hv::test::whenModal([ok](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Video Display"));
        w->findChild<QSlider *>()->setValue(ok ? 200 : 17);
        hv::test::findButton(w, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
      });
      form.actVideoDisplay->trigger();
      QCOMPARE(devices.devices().controlValues.value(0x00980900), 200);
    }
  }

  void informationBoxes() {
    CaptureWindow w({{QStringLiteral("Test Camera"), QSize(640, 480)}}, QStringLiteral("Test Camera"), 0);
    auto &[s, devices, settings, form] = w;
    QVERIFY(showLive(form));
    hv::ui::ScopedMessageResponder boxes;
    // The card information box shows the device name, and a double-click on the video shows the
    // frame size, in that order.
    form.actVideoCardInformation->trigger();
    QTest::mouseDClick(form.VideoGrabber(), Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Test Camera"), QStringLiteral("640x480")}));
  }

  // The routine the attachments frame calls: the saved picture as JPEG
  // bytes, nothing on Cancel.
  void captureRoutine() {
    CameraSuite s;
    ScopedTestDevices devices({{QStringLiteral("Test Camera"), QSize(640, 480)}});
    TNvVideoSettingsSharedIni settings(QStringLiteral("WS01"));
    store(settings, QStringLiteral("Test Camera"), 0);
    // Each pass queues a handler for the next modal window, then calls the routine that opens it.
    for (const bool save : {true, false}) {
      hv::test::whenModal([save](QWidget *w) {
        auto *form = qobject_cast<TfrmVideoFrameCapture *>(w);
        QVERIFY(form);
        QVERIFY(QTest::qWaitFor([form] { return !form->VideoGrabber()->lastFrame().isNull(); }, kWait));
        if (!save) {
          // Alt+C closes without a picture, so the routine returns no value.
          QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
          return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->pnResolution->text().isEmpty(), kWait);
        hv::test::saveScreenshot(form, QStringLiteral("capture-picture-from-video"));
        form->btnFreeze->click();
        QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
      });
      // With true as the second argument and the stored settings, the saved picture is the 384 x
      // 480 frontal crop.
      const std::optional<QByteArray> picture = CapturePictureFromVideo(nullptr, true, &settings);
      QCOMPARE(picture.has_value(), save);
      if (save) QCOMPARE(QImage::fromData(*picture, "JPG").size(), QSize(384, 480));
    }
  }

  // The attachments frame's routine: this computer's settings (a first
  // run: turned by 90 degrees), no guides; empty on Cancel.
  void attachmentsFrameRoutine() {
    CameraSuite s;
    ScopedTestDevices devices({{QStringLiteral("Test Camera"), QSize(640, 480)}});
    // No settings are stored, so the routine starts from a first run, turned 90 degrees, and 640 x
    // 480 becomes 480 x 640.
    for (const bool save : {true, false}) {
      hv::test::whenModal([save](QWidget *w) {
        auto *form = qobject_cast<TfrmVideoFrameCapture *>(w);
        QVERIFY(form);
        QVERIFY(!form->AnsiNistFrontal());
        QVERIFY(QTest::qWaitFor([form] { return !form->VideoGrabber()->lastFrame().isNull(); }, kWait));
        if (save) form->FreezeVideo();
        (save ? form->btnSave : form->btnCancel)->click();
      });
      // Plugged into the attachments frame as its camera routine.
      const hv::attachments::CameraCapture previous = hv::attachments::setCameraCapture(&CaptureCameraPicture);
      const QByteArray jpeg = hv::attachments::cameraCapture()(nullptr);
      hv::attachments::setCameraCapture(previous);
      QCOMPARE(jpeg.isEmpty(), !save);
      if (save) QCOMPARE(QImage::fromData(jpeg, "JPG").size(), QSize(480, 640));
    }
  }

  void frontalFrame_data() {
    QTest::addColumn<QSize>("video");
    QTest::addColumn<QRect>("frame");
    // Wide: 480 x 0.8 = 384 wide, centred at (640 - 384) / 2 = 128. Tall: 480 / 0.8 = 600 high,
    // centred at (640 - 600) / 2 = 20.
    QTest::newRow("wide") << QSize(640, 480) << QRect(128, 0, 384, 480);
    QTest::newRow("tall") << QSize(480, 640) << QRect(0, 20, 480, 600);
    // 800 x 1000 already has the 0.8 ratio and is kept whole.
    QTest::newRow("exact") << QSize(800, 1000) << QRect(0, 0, 800, 1000);
    // 1001 x 0.8 = 800.8 rounds to 801, centred at (1001 - 801) / 2 = 100. An empty video gives a
    // null rectangle.
    QTest::newRow("rounded") << QSize(1001, 1001) << QRect(100, 0, 801, 1001);
    QTest::newRow("empty") << QSize(0, 0) << QRect();
  }
  void frontalFrame() {
    QFETCH(QSize, video);
    QFETCH(QRect, frame);
    QCOMPARE(TfrmVideoFrameCapture::FrontalFrame(video), frame);
  }

  void rotationMapping() {
    QCOMPARE(RotationOfAngle(0), hv::cameras::FrameRotation::None);
    // An angle that is not a multiple of 90, such as 45, maps to R90, matching the stored-rotation
    // test; AngleOfRotation turns the enum back into degrees.
    QCOMPARE(RotationOfAngle(45), hv::cameras::FrameRotation::R90);
    QCOMPARE(RotationOfAngle(180), hv::cameras::FrameRotation::R180);
    QCOMPARE(RotationOfAngle(270), hv::cameras::FrameRotation::R270);
    QCOMPARE(RotationOfAngle(-90), hv::cameras::FrameRotation::R90);
    QCOMPARE(AngleOfRotation(hv::cameras::FrameRotation::None), 0);
    QCOMPARE(AngleOfRotation(hv::cameras::FrameRotation::R90), 90);
  }
};

QTEST_MAIN(TestVideoFrameCapture)
#include "test_videoframecapture.moc"
