/*
 * Runs the modal "Capture Picture From Video" window. It shows live video from a capture device or
 * an IP camera, freezes a frame, and returns it as JPEG. The window starts the camera after it is
 * first shown. It loads the device, input, size, subtype and rotation from a settings storage, and
 * saves them on a non-spontaneous hide. The embedded TfrmVideoCaptureConfig keeps the device
 * lists, and device changes flow between it and the grabber. A stacked widget switches between the
 * live grabber and the frozen frame. FrozenPicture reads whichever page is current. In ANSI/NIST
 * frontal mode, an overlay draws a 4:5 face frame; the frozen picture is cropped to that frame and
 * the status panes report compliance.
 */
#include "devices/cameras/fmVideoFrameCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "devices/cameras/fmVideoDialogs.h"
#include "devices/capture/fmScanImage.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

using hv::cameras::FrameRotation;
using hv::cameras::VideoSource;

namespace {

const QString kMalfunction = QStringLiteral("Camera is malfunctioning or is not connected.");
// Connection time-out in milliseconds, given to the grabber in SetupIPCamera.
const int kIPCameraTimeoutMs = 2000;

// The line at `index` of `items`, empty beyond the list.
QString lineAt(const QStringList &items, int index) {
  return index >= 0 && index < items.size() ? items[index] : QString();
}

// Empty chooses the first item; otherwise the item of that name (the first
// when the device does not offer it).
int indexForName(const QStringList &items, const QString &name) {
  if (items.isEmpty()) return -1;
  if (name.isEmpty()) return 0;
  const int i = items.indexOf(name);
  return i >= 0 ? i : 0;
}

}  // namespace

// Any angle other than 0, 180 or 270 becomes R90; for example, 45 gives R90.
FrameRotation RotationOfAngle(int angle) {
  switch (angle) {
    case 0: return FrameRotation::None;
    case 180: return FrameRotation::R180;
    case 270: return FrameRotation::R270;
    default: return FrameRotation::R90;
  }
}

int AngleOfRotation(FrameRotation rotation) {
  switch (rotation) {
    case FrameRotation::None: return 0;
    case FrameRotation::R180: return 180;
    case FrameRotation::R270: return 270;
    default: return 90;
  }
}

TfrmVideoFrameCapture::TfrmVideoFrameCapture(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmVideoFrameCapture"));
  setWindowTitle(QStringLiteral("Capture Picture From Video"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
  setSizeGripEnabled(true);
  setFormPosition(hv::ui::FormPosition::ScreenCenter);

  FVideoCaptureConfig = new TfrmVideoCaptureConfig(this);
  // While the configuration dialog is open, a device picked in its list is applied to the grabber
  // at once. The dialog then gets that device's input, size and subtype lists. VideoConfiguration
  // puts the old device back on Cancel.
  FVideoCaptureConfig->OnVideoDeviceChanged = [this](const QString &name) {
    const int index = vgVideo->videoDeviceIndexOf(name);
    if (index >= 0 && index != vgVideo->videoDevice()) {
      vgVideo->setVideoDevice(index);
      CopyListsToConfig();
    }
  };

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mnuMain = new QMenuBar(this);
  layout->setMenuBar(mnuMain);
  mnuConfig = mnuMain->addMenu(QStringLiteral("Config"));
  actVideoConfiguration = mnuConfig->addAction(QStringLiteral("&Video Configuration..."));
  actVideoConfiguration->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  actVideoFormat = mnuConfig->addAction(QStringLiteral("Video Format..."));
  actVideoDisplay = mnuConfig->addAction(QStringLiteral("Video Display..."));
  mnuConfig->addSeparator();
  actRotateRight = mnuConfig->addAction(QStringLiteral("Rotate &Right"));
  actRotateRight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  actRotateLeft = mnuConfig->addAction(QStringLiteral("Rotate &Left"));
  actRotateLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  mnuConfig->addSeparator();
  actVideoCardInformation = mnuConfig->addAction(QStringLiteral("Display Video Card Information..."));
  for (QAction *a : mnuConfig->actions()) addAction(a);  // their shortcuts work in the whole window

  auto *toolbar = new QToolBar(this);
  auto makeButton = [&](const QString &caption) {
    auto *b = new QToolButton(toolbar);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addWidget(b);
    return b;
  };
  btnFreeze = makeButton(QStringLiteral("&Freeze Video Image"));
  btnLive = makeButton(QStringLiteral("&Live Video Image"));
  toolbar->addSeparator();
  btnSave = makeButton(QStringLiteral("&Save Video Image"));
  btnCancel = makeButton(QStringLiteral("&Cancel Video Image"));
  btnFreeze->setCheckable(true);
  btnLive->setCheckable(true);
  // Freeze and Live are exclusive toggles, so exactly one of them shows the current mode. Live
  // starts checked.
  auto *group = new QButtonGroup(this);
  group->setExclusive(true);
  group->addButton(btnFreeze);
  group->addButton(btnLive);
  btnLive->setChecked(true);
  btnSave->setEnabled(false);
  layout->addWidget(toolbar);

  // Page one is the live grabber and page two the frozen frame. FrozenPicture and DevicesPlugged
  // decide the mode by which page is current.
  pcPages = new QStackedWidget(this);
  vgVideo = new hv::cameras::VideoGrabber(pcPages);
  imgGrabbedFrame = new TScannedImageView(pcPages);
  QPalette black = imgGrabbedFrame->palette();
  black.setColor(QPalette::Dark, Qt::black);
  black.setColor(QPalette::Window, Qt::black);
  imgGrabbedFrame->setPalette(black);
  imgGrabbedFrame->setCenter(true);
  imgGrabbedFrame->setBestFit(true);
  pcPages->addWidget(vgVideo);
  pcPages->addWidget(imgGrabbedFrame);
  pcPages->setCurrentWidget(vgVideo);
  layout->addWidget(pcPages, 1);

  sbStatus = new QStatusBar(this);
  pnResolution = new QLabel(sbStatus);
  pnAspectRatio = new QLabel(sbStatus);
  pnANSINISTCompliant = new QLabel(sbStatus);
  sbStatus->addWidget(pnResolution, 1);
  sbStatus->addWidget(pnAspectRatio, 1);
  sbStatus->addWidget(pnANSINISTCompliant, 1);
  layout->addWidget(sbStatus);
  setCancelButton(btnCancel);

  // Wraps a member function so the button or menu item runs it through hv::ui::runGuarded.
  auto guarded = [this](void (TfrmVideoFrameCapture::*f)()) {
    return [this, f] { hv::ui::runGuarded([&] { (this->*f)(); }); };
  };
  connect(btnFreeze, &QToolButton::clicked, this, guarded(&TfrmVideoFrameCapture::FreezeVideo));
  connect(btnLive, &QToolButton::clicked, this, guarded(&TfrmVideoFrameCapture::LiveVideo));
  connect(btnSave, &QToolButton::clicked, this, guarded(&TfrmVideoFrameCapture::SaveVideoImage));
  connect(btnCancel, &QToolButton::clicked, this, [this] { done(hv::ui::mrCancel); });
  connect(actVideoConfiguration, &QAction::triggered, this, guarded(&TfrmVideoFrameCapture::VideoConfiguration));
  connect(actVideoFormat, &QAction::triggered, this, guarded(&TfrmVideoFrameCapture::VideoFormat));
  connect(actVideoDisplay, &QAction::triggered, this, guarded(&TfrmVideoFrameCapture::VideoDisplay));
  connect(actRotateRight, &QAction::triggered, this, guarded(&TfrmVideoFrameCapture::RotateRight));
  connect(actRotateLeft, &QAction::triggered, this, guarded(&TfrmVideoFrameCapture::RotateLeft));
  connect(actVideoCardInformation, &QAction::triggered, this,
          guarded(&TfrmVideoFrameCapture::DisplayVideoCardInformation));
  // Double-clicking the video shows its current width and height.
  connect(vgVideo, &hv::cameras::VideoGrabber::videoDoubleClicked, this, [this] {
    hv::ui::showMessage(QStringLiteral("%1x%2").arg(vgVideo->videoWidth()).arg(vgVideo->videoHeight()));
  });
  // On a device plug change, the list of removed device names is passed to DevicesPlugged.
  connect(vgVideo, &hv::cameras::VideoGrabber::devicesPlugged, this,
          [this](const QStringList &removed) { hv::ui::runGuarded([&] { DevicesPlugged(removed); }); });
  resize(720, 600);
}

TfrmVideoFrameCapture::~TfrmVideoFrameCapture() { vgVideo->stopPreview(); }

void TfrmVideoFrameCapture::SetAnsiNistFrontal(bool on) {
  FAnsiNistFrontal = on;
  // The overlay is called with the painter and the video size on each frame. It also updates
  // FFrame and the status panes.
  if (on)
    vgVideo->onFrameOverlay = [this](QPainter &p, const QSize &video) { DrawFrontalGuides(p, video); };
  else
    vgVideo->onFrameOverlay = nullptr;
}

int TfrmVideoFrameCapture::RotationAngle() const { return AngleOfRotation(vgVideo->rotation()); }

void TfrmVideoFrameCapture::SetRotationAngle(int angle) { ApplyRotation(angle); }

void TfrmVideoFrameCapture::ApplyRotation(int angle) { vgVideo->setRotation(RotationOfAngle(angle)); }

// Each name getter returns the grabber's entry at its current index, or an empty string when the
// index is out of range.
QString TfrmVideoFrameCapture::VideoInputName() const { return lineAt(vgVideo->videoInputs(), vgVideo->videoInput()); }
QString TfrmVideoFrameCapture::VideoSizeName() const { return lineAt(vgVideo->videoSizes(), vgVideo->videoSize()); }
QString TfrmVideoFrameCapture::VideoSubtypeName() const {
  return lineAt(vgVideo->videoSubtypes(), vgVideo->videoSubtype());
}
// Each name setter selects by name. An empty or unknown name selects the first entry, and an empty
// list sets -1.
void TfrmVideoFrameCapture::SetVideoInputName(const QString &name) {
  vgVideo->setVideoInput(indexForName(vgVideo->videoInputs(), name));
}
void TfrmVideoFrameCapture::SetVideoSizeName(const QString &name) {
  vgVideo->setVideoSize(indexForName(vgVideo->videoSizes(), name));
}
void TfrmVideoFrameCapture::SetVideoSubtypeName(const QString &name) {
  vgVideo->setVideoSubtype(indexForName(vgVideo->videoSubtypes(), name));
}

QImage TfrmVideoFrameCapture::FrozenPicture() const {
  // Empty unless the frozen page is showing, so a cancelled or live window gives no picture.
  return pcPages->currentWidget() == imgGrabbedFrame ? imgGrabbedFrame->picture() : QImage();
}

std::optional<QByteArray> TfrmVideoFrameCapture::JPEGImage() const {
  const QImage picture = FrozenPicture();
  if (picture.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Converted to RGB32 and encoded as JPEG at quality 90 into the in-memory buffer.
  picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
  return bytes;
}

int TfrmVideoFrameCapture::CurrentIPCamera() const {
  // -1 when the selected device is a capture device. Callers treat only a non-negative result as a
  // known IP camera.
  return FVideoCaptureConfig->IsIpCamera() ? FVideoCaptureConfig->IPCameras().GetIndexByName(VideoDeviceName()) : -1;
}

void TfrmVideoFrameCapture::SelectDeviceByName(const QString &name) {
  // The stored device when it is connected, else the first one.
  const int index = vgVideo->videoDeviceIndexOf(name);
  if (index >= 0)
    vgVideo->setVideoDevice(index);
  else
    vgVideo->setVideoDevice(vgVideo->videoDevices().isEmpty() ? -1 : 0);
}

void TfrmVideoFrameCapture::LoadSettings() {
  if (!FSettingsStorage) return;
  FSettingsStorage->Load();
  // The device list is refreshed first so the stored name is looked up among connected devices.
  // The device is chosen before input, size and subtype, because those lists belong to the chosen
  // device.
  vgVideo->refreshDevices();
  FVideoCaptureConfig->SetDeviceName(FSettingsStorage->VideoDeviceName);
  SelectDeviceByName(FSettingsStorage->VideoDeviceName);
  SetVideoInputName(FSettingsStorage->VideoInputName);
  SetVideoSizeName(FSettingsStorage->VideoSizeName);
  SetVideoSubtypeName(FSettingsStorage->VideoSubtypeName);
  const int camera = CurrentIPCamera();
  // An IP camera keeps its own rotation in the camera list, while a capture device uses the single
  // stored angle.
  SetRotationAngle(camera >= 0 ? FVideoCaptureConfig->IPCameras().GetRotationAngle(camera)
                               : FSettingsStorage->RotationAngle);
}

void TfrmVideoFrameCapture::SaveSettings() {
  if (!FSettingsStorage) return;
  const int angle = RotationAngle();
  // Mirrors LoadSettings: the rotation goes to the IP camera entry when one is current, and to the
  // storage otherwise.
  if (CurrentIPCamera() >= 0)
    FVideoCaptureConfig->IPCameras().UpdateRotationAngle(VideoDeviceName(), angle);
  else
    FSettingsStorage->RotationAngle = angle;
  FSettingsStorage->VideoDeviceName = VideoDeviceName();
  FSettingsStorage->VideoInputName = VideoInputName();
  FSettingsStorage->VideoSizeName = VideoSizeName();
  FSettingsStorage->VideoSubtypeName = VideoSubtypeName();
  FSettingsStorage->Save();
}

bool TfrmVideoFrameCapture::SetupIPCamera() {
  vgVideo->setVideoSource(VideoSource::IPCamera);
  vgVideo->setConnectionTimeout(kIPCameraTimeoutMs);
  // The connection data is cleared first, so when no IP camera matches the name, nothing from an
  // earlier camera is kept.
  vgVideo->setIPCamera(QString(), QString(), QString());
  const int camera = CurrentIPCamera();
  if (camera >= 0) {
    const TNvIPCameraSettings &cameras = FVideoCaptureConfig->IPCameras();
    SetRotationAngle(cameras.GetRotationAngle(camera));
    vgVideo->setIPCamera(cameras.GetURL(camera), cameras.GetUserName(camera), cameras.GetPassword(camera));
  }
  return false;
}

void TfrmVideoFrameCapture::CopyListsToConfig() {
  // With no device selected (index -1), the dialog's lists are emptied and no selection is copied.
  const bool device = vgVideo->videoDevice() >= 0;
  FVideoCaptureConfig->SetVideoInputs(device ? vgVideo->videoInputs() : QStringList());
  FVideoCaptureConfig->SetVideoSizes(device ? vgVideo->videoSizes() : QStringList());
  FVideoCaptureConfig->SetVideoSubtypes(device ? vgVideo->videoSubtypes() : QStringList());
  if (!device) return;
  FVideoCaptureConfig->SetVideoInput(vgVideo->videoInput());
  FVideoCaptureConfig->SetVideoSize(vgVideo->videoSize());
  FVideoCaptureConfig->SetVideoSubtype(vgVideo->videoSubtype());
}

void TfrmVideoFrameCapture::RefreshDeviceLists() {
  vgVideo->refreshDevices();
  // The dialog expects one device per line, so the names are joined with CRLF.
  FVideoCaptureConfig->SetVideoDevicesText(vgVideo->videoDevices().join(QLatin1String("\r\n")));
  CopyListsToConfig();
}

bool TfrmVideoFrameCapture::CheckCamera() {
  // A stopped grabber means the camera could not be opened, so Freeze is disabled and the officer
  // is told.
  if (vgVideo->currentState() == hv::cameras::vsStopped) {
    btnFreeze->setEnabled(false);
    hv::ui::errorBox(kMalfunction);
    return false;
  }
  btnFreeze->setEnabled(true);
  return true;
}

void TfrmVideoFrameCapture::UpdateCaptureMenus() {
  const bool capture = !FVideoCaptureConfig->IsIpCamera();
  // Format and display settings belong only to capture devices, and stay off while the whole
  // Config menu is disabled.
  actVideoFormat->setEnabled(capture && mnuConfig->isEnabled());
  actVideoDisplay->setEnabled(capture && mnuConfig->isEnabled());
}

void TfrmVideoFrameCapture::SetConfigEnabled(bool on) {
  mnuConfig->setEnabled(on);
  // UpdateCaptureMenus reads mnuConfig->isEnabled(), so it must run after the menu is re-enabled.
  // It then turns format and display back off for IP cameras.
  for (QAction *a : mnuConfig->actions()) a->setEnabled(on);
  if (on) UpdateCaptureMenus();
}

void TfrmVideoFrameCapture::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (FStarted) return;
  FStarted = true;
  // The camera is opened once the window is up (opening can take up to
  // the IP camera's time-out).
  QTimer::singleShot(0, this, [this] { hv::ui::runGuarded([&] { StartUp(); }); });
}

void TfrmVideoFrameCapture::StartUp() {
  // Order matters: settings pick the device, the lists are refreshed and copied to the dialog, and
  // an IP camera is configured before the preview starts. CheckCamera then reports whether the
  // start succeeded.
  hv::ui::BusyCursor busy;
  LoadSettings();
  RefreshDeviceLists();
  if (FVideoCaptureConfig->IsIpCamera()) SetupIPCamera();
  vgVideo->startPreview();
  CheckCamera();
  UpdateCaptureMenus();
}

void TfrmVideoFrameCapture::hideEvent(QHideEvent *e) {
  // Only a hide caused by the program, such as closing the dialog, stops the camera and saves
  // settings; minimising does not. FStarted skips this when the window was never started.
  if (!e->spontaneous() && FStarted) {
    vgVideo->stopPreview();
    hv::ui::runGuarded([&] { SaveSettings(); });
  }
  TOrnThemeForm::hideEvent(e);
}

QImage TfrmVideoFrameCapture::GetPicture() const {
  const QImage frame = vgVideo->lastFrame();
  if (!FAnsiNistFrontal || frame.isNull()) return frame;
  // In frontal mode the frame is cropped to the 4:5 face frame. For example, a 640x480 frame
  // becomes the 384x480 area starting at x=128.
  return frame.copy(FrontalFrame(frame.size()));
}

void TfrmVideoFrameCapture::FreezeVideo() {
  if (!CheckCamera()) {
    btnLive->setChecked(true);
    return;
  }
  // The picture is taken from the last frame before the preview pauses. Config stays disabled
  // while frozen, so the device cannot change under the frozen frame.
  btnFreeze->setChecked(true);
  SetConfigEnabled(false);
  imgGrabbedFrame->setPicture(GetPicture());
  btnSave->setEnabled(true);
  // Lets queued events run before the preview is paused.
  QCoreApplication::processEvents();
  vgVideo->pausePreview();
  pcPages->setCurrentWidget(imgGrabbedFrame);
}

void TfrmVideoFrameCapture::LiveVideo() {
  btnLive->setChecked(true);
  btnSave->setEnabled(false);
  SetConfigEnabled(true);
  vgVideo->resumePreview();
  pcPages->setCurrentWidget(vgVideo);
  // The frozen picture is dropped, so FrozenPicture is empty again until the next freeze.
  imgGrabbedFrame->setPicture(QImage());
  CheckCamera();
}

void TfrmVideoFrameCapture::SaveVideoImage() {
  // OK is returned only when a frame is frozen; JPEGImage then encodes it.
  if (!FrozenPicture().isNull()) {
    done(hv::ui::mrOk);
    return;
  }
  hv::ui::errorBox(QStringLiteral("There is no video image to save."));
  done(hv::ui::mrCancel);
}

void TfrmVideoFrameCapture::RestartPreview() {
  vgVideo->stopPreview();
  vgVideo->startPreview();
  // Brings the window back to the front after the restart or a closed dialog.
  raise();
  activateWindow();
}

void TfrmVideoFrameCapture::RotateRight() {
  static const FrameRotation next[] = {FrameRotation::R90, FrameRotation::R180, FrameRotation::R270,
                                       FrameRotation::None};
  // The table is indexed by the enum's integer value, so its entries must follow the order in
  // which FrameRotation's values are declared.
  vgVideo->setRotation(next[int(vgVideo->rotation())]);
  RestartPreview();
  btnLive->setChecked(true);
  const int camera = CurrentIPCamera();
  // A new rotation for an IP camera is stored in its camera entry at once. A capture device's
  // rotation is kept only through SaveSettings.
  if (camera >= 0) FVideoCaptureConfig->IPCameras().UpdateRotationAngle(VideoDeviceName(), RotationAngle());
}

void TfrmVideoFrameCapture::RotateLeft() {
  static const FrameRotation next[] = {FrameRotation::R270, FrameRotation::None, FrameRotation::R90,
                                       FrameRotation::R180};
  vgVideo->setRotation(next[int(vgVideo->rotation())]);
  RestartPreview();
  btnLive->setChecked(true);
  const int camera = CurrentIPCamera();
  if (camera >= 0) FVideoCaptureConfig->IPCameras().UpdateRotationAngle(VideoDeviceName(), RotationAngle());
}

void TfrmVideoFrameCapture::VideoConfiguration() {
  RefreshDeviceLists();
  vgVideo->stopPreview();
  // The dialog's device list changes the grabber live through OnVideoDeviceChanged, so the former
  // indices are remembered to be restored on Cancel.
  const int formerDevice = vgVideo->videoDevice();
  const int formerInput = vgVideo->videoInput(), formerSize = vgVideo->videoSize(),
            formerSubtype = vgVideo->videoSubtype();
  if (FVideoCaptureConfig->exec() != hv::ui::mrOk) {
    // Cancel keeps the device the video came from.
    if (vgVideo->videoDevice() != formerDevice) {
      vgVideo->setVideoDevice(formerDevice);
      vgVideo->setVideoInput(formerInput);
      vgVideo->setVideoSize(formerSize);
      vgVideo->setVideoSubtype(formerSubtype);
    }
    vgVideo->startPreview();
    return;
  }
  // On OK, a connected capture device gets the dialog's input, size and subtype and the stored
  // rotation. Anything else, including an IP camera or a device no longer connected, goes through
  // SetupIPCamera.
  UpdateCaptureMenus();
  const int device = vgVideo->videoDeviceIndexOf(VideoDeviceName());
  if (!FVideoCaptureConfig->IsIpCamera() && device >= 0) {
    vgVideo->setVideoSource(VideoSource::CaptureDevice);
    if (device != vgVideo->videoDevice()) vgVideo->setVideoDevice(device);
    vgVideo->setVideoInput(FVideoCaptureConfig->VideoInput());
    vgVideo->setVideoSize(FVideoCaptureConfig->VideoSize());
    vgVideo->setVideoSubtype(FVideoCaptureConfig->VideoSubtype());
    if (FSettingsStorage) ApplyRotation(FSettingsStorage->RotationAngle);
  } else {
    SetupIPCamera();
  }
  RestartPreview();
  CheckCamera();
}

void TfrmVideoFrameCapture::VideoFormat() {
  if (vgVideo->videoSource() != VideoSource::CaptureDevice) return;
  std::unique_ptr<TfrmVideoFormat> dialog;
  {
    hv::ui::BusyCursor busy;
    // The dialog is built under a busy cursor because it queries the device's formats.
    dialog = std::make_unique<TfrmVideoFormat>(vgVideo->videoFormats(), VideoSizeName(), VideoSubtypeName(), this);
  }
  if (dialog->exec() == hv::ui::mrOk) {
    const hv::cameras::VideoFormatInfo f = dialog->chosen();
    // The chosen format is applied by name, so a format the device lacks falls back to the first
    // entry. The dialog lists are then refreshed.
    SetVideoSizeName(hv::cameras::sizeName(f.size));
    SetVideoSubtypeName(f.subtype);
    CopyListsToConfig();
  }
  RestartPreview();
}

void TfrmVideoFrameCapture::VideoDisplay() {
  if (vgVideo->videoSource() != VideoSource::CaptureDevice) return;
  std::unique_ptr<TfrmVideoDisplay> dialog;
  {
    hv::ui::BusyCursor busy;
    // The setter applies each control change to the device at once. The dialog restores the
    // original values itself when it is cancelled.
    dialog = std::make_unique<TfrmVideoDisplay>(
        vgVideo->videoControls(), [this](quint32 id, int value) { return vgVideo->setVideoControl(id, value); },
        this);
  }
  dialog->exec();
  RestartPreview();
}

void TfrmVideoFrameCapture::DisplayVideoCardInformation() {
  if (FVideoCaptureConfig->IsIpCamera())
    hv::ui::showMessage(QStringLiteral("IP Camera: ") + VideoDeviceName());
  else
    hv::ui::showMessage(vgVideo->videoDeviceName());
}

void TfrmVideoFrameCapture::DevicesPlugged(const QStringList &removed) {
  // Removed device names are dropped from the IP camera list's ignored cameras.
  for (const QString &name : removed) FVideoCaptureConfig->IPCameras().RemoveIgnoredCamera(name);
  const VideoSource former = vgVideo->videoSource();
  const QString formerDevice = vgVideo->videoDeviceName();
  const bool frozen = pcPages->currentWidget() == imgGrabbedFrame;
  // The source is switched to capture devices only while the device list is refreshed, then set
  // back.
  vgVideo->setVideoSource(VideoSource::CaptureDevice);
  vgVideo->refreshDevices();
  vgVideo->setVideoSource(former);
  // Reselects the former device by name when the refresh moved it to another index. A frozen
  // picture is left alone, and only live video restarts.
  if (vgVideo->videoDeviceName() != formerDevice) SelectDeviceByName(formerDevice);
  if (!frozen) RestartPreview();
  FVideoCaptureConfig->SetVideoDevicesText(vgVideo->videoDevices().join(QLatin1String("\r\n")));
  CopyListsToConfig();
}

QRect TfrmVideoFrameCapture::FrontalFrame(const QSize &video) {
  const int w = video.width(), h = video.height();
  if (w <= 0 || h <= 0) return {};
  int fw = 0, fh = 0;
  // The frame is the largest 4:5 (width:height) rectangle centred in the video. For example,
  // 640x480 (ratio 1.33) gives 384x480 at (128,0), and 480x800 (ratio 0.6) gives 480x600 at
  // (0,100).
  if (double(w) / h < 0.8) {
    fw = w;
    fh = int(std::lround(w / 0.8));
  } else {
    fw = int(std::lround(h * 0.8));
    fh = h;
  }
  return QRect((w - fw) / 2, (h - fh) / 2, fw, fh);
}

void TfrmVideoFrameCapture::DrawFrontalGuides(QPainter &p, const QSize &video) {
  // FFrame is kept so UpdateStatusPanes can report the frame's size. Because FrontalFrame fills
  // the full width or the full height, only the side pair or only the top and bottom pair gets
  // hatched.
  FFrame = FrontalFrame(video);
  const QRect r = FFrame;
  const int w = video.width(), h = video.height();
  const QBrush hatch(Qt::white, Qt::BDiagPattern);
  if (r.left() > 0) {
    p.fillRect(QRect(0, 0, r.left(), h), hatch);
    p.fillRect(QRect(r.left() + r.width(), 0, w - r.left() - r.width(), h), hatch);
  }
  if (r.top() > 0) {
    p.fillRect(QRect(0, 0, w, r.top()), hatch);
    p.fillRect(QRect(0, r.top() + r.height(), w, h - r.top() - r.height()), hatch);
  }
  QPen guide(Qt::green);
  guide.setStyle(Qt::DotLine);
  p.setBackgroundMode(Qt::TransparentMode);
  auto label = [&p](int x, int y, const QString &text) {
    p.setPen(Qt::yellow);
    p.drawText(QPoint(x + 3, y - 14 + p.fontMetrics().ascent()), text);
  };
  // The eyes line is at 45% of the frame's height; for a 384x480 frame at top 0, that is y=216.
  // Vertical lines mark 25%, 50% and 75% of the width.
  const int eyes = r.top() + int(std::lround(r.height() * 0.45));
  p.setPen(guide);
  p.drawLine(r.left(), eyes, r.left() + r.width() - 1, eyes);
  label(r.left(), eyes, QStringLiteral("Eyes"));
  const std::pair<double, QString> lines[] = {
      {0.25, QStringLiteral("Right Ear")}, {0.5, QStringLiteral("Nose")}, {0.75, QStringLiteral("Left Ear")}};
  for (const auto &[part, text] : lines) {
    const int x = r.left() + int(std::lround(r.width() * part));
    p.setPen(guide);
    p.drawLine(x, r.top(), x, r.top() + r.height() - 1);
    label(x, r.height(), text);
  }
  UpdateStatusPanes();
}

void TfrmVideoFrameCapture::UpdateStatusPanes() {
  int w = 0, h = 0;
  QString compliant;
  if (FAnsiNistFrontal) {
    w = FFrame.width();
    h = FFrame.height();
    const double ratio = h > 0 ? double(w) / h : 0.0;
    // Compliant when the frame's ratio is within 0.01 of 0.8 and it is at least 480x600. For
    // example, 1280x720 video gives 576x720, so Yes, while 640x480 gives 384x480, so No.
    const bool ok = std::fabs(ratio - 0.8) < 0.01 && w >= 480 && h >= 600;
    compliant = ok ? QStringLiteral("Yes") : QStringLiteral("No");
    for (QLabel *pane : {pnResolution, pnAspectRatio, pnANSINISTCompliant}) SetStatusFont(pane, ok);
  } else {
    w = vgVideo->videoWidth();
    h = vgVideo->videoHeight();
    compliant = QStringLiteral("N/A");
  }
  const double ratio = h > 0 ? double(w) / h : 0.0;
  pnResolution->setText(QString::asprintf(" Resolution: %dx%d", w, h));
  pnAspectRatio->setText(QString::asprintf(" Aspect Ratio: %3.2f", ratio));
  pnANSINISTCompliant->setText(QStringLiteral(" ANSI/NIST Compliant: %1").arg(compliant));
}

void TfrmVideoFrameCapture::SetStatusFont(QLabel *pane, bool compliant) {
  QFont f = pane->font();
  // Non-compliant panes are shown bold and red, compliant ones normal and black.
  f.setBold(!compliant);
  pane->setFont(f);
  QPalette pal = pane->palette();
  pal.setColor(QPalette::WindowText, compliant ? QColor(Qt::black) : QColor(Qt::red));
  pane->setPalette(pal);
}

std::optional<QByteArray> CapturePictureFromVideo(QWidget *owner, bool ansiNistFrontal,
                                                  TNvVideoSettingsStorage *settings) {
  std::optional<QByteArray> picture;
  hv::ui::runModalRoutine(QStringLiteral(" / procedure: CapturePictureFromVideo"), [&]() -> int {
    // Without a storage from the caller, a shared-ini storage is made for this capture and freed
    // when the routine ends.
    std::unique_ptr<TNvVideoSettingsSharedIni> own;
    if (!settings) {
      own = std::make_unique<TNvVideoSettingsSharedIni>();
      settings = own.get();
    }
    TfrmVideoFrameCapture form(owner);
    form.SetSettingsStorage(settings);
    form.SetAnsiNistFrontal(ansiNistFrontal);
    const int result = form.exec();
    // Only an OK result yields a picture; any other result leaves the optional empty.
    if (result == hv::ui::mrOk) picture = form.JPEGImage();
    return result;
  });
  return picture;
}

// Returns an empty byte array when no picture was captured.
QByteArray CaptureCameraPicture(QWidget *owner) { return CapturePictureFromVideo(owner).value_or(QByteArray()); }
