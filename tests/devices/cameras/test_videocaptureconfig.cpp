// "Video Capture Configuration" on the demo suite: the device list, adding,
// editing and deleting IP cameras (full access to the jail configuration
// only), Cancel leaving the table as it was, name clashes, and the device
// handed over by name.
#include "devices/cameras/fmVideoCaptureConfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "cameras_fixture.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"

using hv::test::CameraSuite;

namespace {

const QString kAdd = QStringLiteral("<Add IP Camera>");

// The officer picks an item of the device list.
void choose(QComboBox *box, const QString &text) {
  const int i = box->findText(text, Qt::MatchExactly);
  QVERIFY2(i >= 0, qPrintable(text));
  box->setCurrentIndex(i);
  emit box->activated(i);
}

// Answers the next "Enter Camera Name" prompt with `name` (OK) or, with a
// null name, Cancel.
void answerNamePrompt(const QString &name, QWidget *except = nullptr) {
  hv::test::whenModal(
      [name](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Enter Camera Name"));
        QVERIFY(w->findChild<QLabel *>()->text() == QStringLiteral("Enter a name for the new IP camera"));
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edtCameraName"));
        QCOMPARE(edit->maxLength(), 25);
        if (name.isNull()) {
          hv::test::findButton(w, QStringLiteral("Cancel"))->click();
          return;
        }
        QTest::keyClicks(edit, name);
        hv::test::findButton(w, QStringLiteral("OK"))->click();
      },
      except);
}

}  // namespace

class TestVideoCaptureConfig : public QObject {
  Q_OBJECT

 private slots:
  void emptyDeviceList() {
    CameraSuite s;
    TfrmVideoCaptureConfig form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Video Capture Configuration"));
    form.SetVideoDevicesText(QString());
    QCOMPARE(form.VideoDevices(), (QStringList{QString(), kAdd}));
    QCOMPARE(form.DeviceName(), QString());
    QVERIFY(!form.IsIpCamera());
  }

  // Devices and cameras sorted together, the add item last; the first
  // item is chosen when nothing was.
  void devicesAndCamerasSorted() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Middle"), QStringLiteral("http://m/"));
    s.addCamera(QStringLiteral("beta"), QStringLiteral("http://b/"));
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("Zeta USB\r\nAlpha USB\r\n"));
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("Alpha USB"), QStringLiteral("beta"),
                                               QStringLiteral("Middle"), QStringLiteral("Zeta USB"), kAdd}));
    QCOMPARE(form.DeviceName(), QStringLiteral("Alpha USB"));
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("Alpha USB"));
    form.SetVideoInputs({QStringLiteral("Camera")});
    form.show();
    QVERIFY(form.pnlCapture->isVisible());
    QVERIFY(!form.pnlIPCamera->isVisible());
    QVERIFY(form.cbVideoInput->isEnabled());
    QVERIFY(!form.cbVideoSize->isEnabled());  // no items
    QVERIFY(!form.lblVideoSubtype->isEnabled());
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
  }

  // The device is handed over by its name, whatever its place in the
  // mixed, sorted list.
  void deviceChosenByName() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Middle"), QStringLiteral("http://m/"));
    TfrmVideoCaptureConfig form;
    QStringList told;
    form.OnVideoDeviceChanged = [&told](const QString &name) { told << name; };
    form.SetVideoDevicesText(QStringLiteral("Zeta USB\r\nAlpha USB"));
    form.show();
    choose(form.cbVideoDevice, QStringLiteral("Zeta USB"));
    choose(form.cbVideoDevice, QStringLiteral("Middle"));
    QCOMPARE(told, (QStringList{QStringLiteral("Zeta USB"), QStringLiteral("Middle")}));
    QVERIFY(form.IsIpCamera());
    QVERIFY(form.pnlIPCamera->isVisible());
    QCOMPARE(form.edtURL->text(), QStringLiteral("http://m/"));
    QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
  }

  // Adding through the prompt, filling the camera in and pressing OK
  // writes the row; the password is stored as typed but never shown.
  void addAnIPCamera() {
    CameraSuite s;
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    hv::test::whenModal([&form](QWidget *w) {
      QCOMPARE(w, &form);
      form.cbVideoDevice->setFocus();
      answerNamePrompt(QStringLiteral("Cam2"), &form);
      QTest::keyClick(form.cbVideoDevice, Qt::Key_End);  // the last item: add
      QCOMPARE(form.DeviceName(), QStringLiteral("Cam2"));
      QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("Cam2"));
      QVERIFY(form.IsIpCamera());
      QVERIFY(form.pnlIPCamera->isVisible());
      QVERIFY(form.btnDeleteIPCamera->isEnabled());
      QCOMPARE(form.edtPassword->echoMode(), QLineEdit::Password);
      QCOMPARE(form.edtURL->maxLength(), 100);
      QCOMPARE(form.edtUserName->maxLength(), 25);
      QCOMPARE(form.edtPassword->maxLength(), 15);
      QTest::keyClicks(form.edtURL, QStringLiteral("http://10.0.0.8/video.mjpg"));
      QTest::keyClicks(form.edtUserName, QStringLiteral("viewer"));
      QTest::keyClicks(form.edtPassword, QStringLiteral("Pa$s'word"));
      QVERIFY(hv::ui::ambiguousShortcuts(&form).isEmpty());
      hv::test::saveScreenshot(&form, QStringLiteral("video-capture-configuration-ip"));
      form.btnOK->click();
    });
    QCOMPARE(form.exec(), int(hv::ui::mrOk));
    QCOMPARE(s.cameraRows(), QStringList{QStringLiteral("Cam2|http://10.0.0.8/video.mjpg|viewer|Pa$s'word|NULL|") +
                                         CameraSuite::hcsoKey()});
    QCOMPARE(form.DeviceName(), QStringLiteral("Cam2"));
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("Cam2"), QStringLiteral("USB Camera"), kAdd}));
  }

  // A name already in the list (a connected webcam's too, in any case) is
  // refused and asked again; cancelling goes back to the former choice.
  void nameAlreadyExists() {
    CameraSuite s;
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    form.show();
    hv::ui::ScopedMessageResponder boxes;
    hv::test::whenModal([](QWidget *w) {
      auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edtCameraName"));
      QTest::keyClicks(edit, QStringLiteral("usb camera"));
      answerNamePrompt(QString(), w);  // the second prompt: Cancel
      hv::test::findButton(w, QStringLiteral("OK"))->click();
    });
    choose(form.cbVideoDevice, kAdd);
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("A camera with that name already exists. Please enter a different name.")});
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("USB Camera"));
    QCOMPARE(form.DeviceName(), QStringLiteral("USB Camera"));
    QCOMPARE(form.IPCameras().Count(), 0);
  }

  // Cancel after adding, editing and deleting leaves the table as it was
  // and the list as the table holds it; a rotation written meanwhile
  // stays.
  void cancelLeavesTheTableUntouched() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://l/"));
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://y/"), CameraSuite::hcsoKey(), QStringLiteral("u"),
                QStringLiteral("p"));
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QString());
    form.SetDeviceName(QStringLiteral("Yard"));
    form.show();
    const QStringList before = s.cameraRows();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    answerNamePrompt(QStringLiteral("New1"));
    choose(form.cbVideoDevice, kAdd);
    QTest::keyClicks(form.edtURL, QStringLiteral("http://n/"));
    choose(form.cbVideoDevice, QStringLiteral("Lobby"));
    form.btnDeleteIPCamera->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to remove this camera from the list?")});
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("New1"), QStringLiteral("Yard"), kAdd}));
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("New1"));  // the item at the same place
    choose(form.cbVideoDevice, QStringLiteral("Yard"));
    form.edtURL->setText(QStringLiteral("http://changed/"));
    form.IPCameras().UpdateRotationAngle(QStringLiteral("Yard"), 180);
    form.btnCancel->click();  // not modal here: Cancel as closing does it
    form.done(hv::ui::mrCancel);
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("Yard|http://y/|u|p|NULL|"), QStringLiteral("Yard|http://y/|u|p|180|"));
    QCOMPARE(s.cameraRows(), expected);
    QCOMPARE(form.DeviceName(), QStringLiteral("Yard"));
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("Lobby"), QStringLiteral("Yard"), kAdd}));
  }

  // Delete and OK removes the row; the selection stays at the same place,
  // never on the add item.
  void deleteAndOK() {
    CameraSuite s;
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://l/"));
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://y/"));
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QString());
    form.SetDeviceName(QStringLiteral("Yard"));
    form.show();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo, hv::ui::mrYes});
    form.btnDeleteIPCamera->click();  // No: nothing happens
    QCOMPARE(form.VideoDevices().size(), 3);
    form.btnDeleteIPCamera->click();
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("Lobby"));
    QCOMPARE(form.DeviceName(), QStringLiteral("Lobby"));
    form.done(hv::ui::mrOk);
    QCOMPARE(s.cameraRows(), QStringList{QStringLiteral("Lobby|http://l/|||NULL|") + CameraSuite::hcsoKey()});
  }

  // Without full access to the jail configuration the officer chooses
  // devices only: no adding, no deleting, the IP fields read-only, and OK
  // writes nothing.
  void withoutFullAccessIPCamerasCannotChange() {
    CameraSuite s(QStringLiteral("DEMO_LA"));
    s.addCamera(QStringLiteral("Yard"), QStringLiteral("http://y/"), CameraSuite::hcsoKey(), QStringLiteral("u"),
                QStringLiteral("p"));
    const QStringList before = s.cameraRows();
    TfrmVideoCaptureConfig form;
    QVERIFY(!form.CanEditIPCameras());
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    form.show();
    auto *model = qobject_cast<QStandardItemModel *>(form.cbVideoDevice->model());
    QVERIFY(!model->item(form.cbVideoDevice->count() - 1)->isEnabled());
    choose(form.cbVideoDevice, kAdd);  // no prompt comes
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("USB Camera"));
    choose(form.cbVideoDevice, QStringLiteral("Yard"));
    QVERIFY(form.IsIpCamera());
    QVERIFY(form.edtURL->isReadOnly());
    QVERIFY(form.edtPassword->isReadOnly());
    QVERIFY(!form.btnDeleteIPCamera->isEnabled());
    form.DeleteIPCamera();
    form.done(hv::ui::mrOk);
    QCOMPARE(s.cameraRows(), before);
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("USB Camera"), QStringLiteral("Yard"), kAdd}));
  }

  // A camera named like a connected capture device is told through the
  // application's error display and left out of the list.
  void nameClashIsShownAndLeftOut() {
    CameraSuite s;
    s.addCamera(QStringLiteral("USB Camera"), QStringLiteral("http://u/"));
    s.addCamera(QStringLiteral("Lobby"), QStringLiteral("http://l/"));
    QStringList shown;
    auto previous = hv::ui::setApplicationExceptionHandler(
        [&shown](const std::exception_ptr &e) { shown << hv::ui::exceptionText(e); });
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    hv::ui::setApplicationExceptionHandler(previous);
    QCOMPARE(shown, QStringList{QStringLiteral("A name conflict has been found between a camera connected to the "
                                               "computer and an IP Camera named [USB Camera]. Please rename the IP "
                                               "Camera to make it available for use.")});
    QCOMPARE(form.VideoDevices(), (QStringList{QStringLiteral("Lobby"), QStringLiteral("USB Camera"), kAdd}));
    form.SetDeviceName(QStringLiteral("USB Camera"));
    QVERIFY(!form.IsIpCamera());
  }

  // A chosen device that is unplugged: the item before the add item is
  // selected when the former selection was at the end.
  void chosenDeviceUnplugged() {
    CameraSuite s;
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("Alpha USB\r\nZeta USB"));
    choose(form.cbVideoDevice, QStringLiteral("Zeta USB"));
    form.SetVideoDevicesText(QStringLiteral("Alpha USB"));
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("Alpha USB"));
    form.SetVideoDevicesText(QStringLiteral("Alpha USB\r\nZeta USB"));
    QCOMPARE(form.cbVideoDevice->currentText(), QStringLiteral("Zeta USB"));
  }
};

QTEST_MAIN(TestVideoCaptureConfig)
#include "test_videocaptureconfig.moc"
