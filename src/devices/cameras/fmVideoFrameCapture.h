#pragma once
// "Capture Picture From Video": live video from a capture device or an IP
// camera, rotated as the officer turns it; a frozen frame is handed back
// as a JPEG image. With AnsiNistFrontal the guides of a frontal face
// photograph (4:5) are drawn over the live picture and the frozen frame is
// cropped to them.
#include "devices/cameras/fmVideoCaptureConfig.h"
#include "devices/cameras/utVideoSettingsSharedIni.h"
#include "devices/cameras/videograbber.h"
#include "foundation/forms/themeforms.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class TScannedImageView;

class TfrmVideoFrameCapture : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmVideoFrameCapture(QWidget *parent = nullptr);
  ~TfrmVideoFrameCapture() override;

  // Given by the caller, not owned.
  TNvVideoSettingsStorage *SettingsStorage() const { return FSettingsStorage; }
  void SetSettingsStorage(TNvVideoSettingsStorage *storage) { FSettingsStorage = storage; }
  bool AnsiNistFrontal() const { return FAnsiNistFrontal; }
  void SetAnsiNistFrontal(bool on);
  // Degrees: 0, 90, 180 or 270 as the video is turned (any other value
  // given turns it by 90).
  int RotationAngle() const;
  void SetRotationAngle(int angle);
  QString VideoDeviceName() const { return FVideoCaptureConfig->DeviceName(); }
  QString VideoInputName() const;
  QString VideoSizeName() const;
  QString VideoSubtypeName() const;
  void SetVideoInputName(const QString &name);
  void SetVideoSizeName(const QString &name);
  void SetVideoSubtypeName(const QString &name);
  // The frozen picture as a JPEG file's bytes; nothing without one.
  std::optional<QByteArray> JPEGImage() const;
  QImage FrozenPicture() const;

  void LoadSettings();
  void SaveSettings();
  bool SetupIPCamera();
  // The last frame, cropped to the frontal photograph's frame with
  // AnsiNistFrontal.
  QImage GetPicture() const;

  void FreezeVideo();
  void LiveVideo();
  void SaveVideoImage();
  void RotateRight();
  void RotateLeft();
  void VideoConfiguration();
  void VideoFormat();
  void VideoDisplay();
  void DisplayVideoCardInformation();

  // The frontal photograph's frame (4:5) in a video of the given size.
  static QRect FrontalFrame(const QSize &video);

  virtual void UpdateStatusPanes();
  virtual void SetStatusFont(QLabel *pane, bool compliant);
  virtual void RestartPreview();

  TfrmVideoCaptureConfig *VideoCaptureConfig() const { return FVideoCaptureConfig; }
  hv::cameras::VideoGrabber *VideoGrabber() const { return vgVideo; }

  QMenuBar *mnuMain = nullptr;
  QMenu *mnuConfig = nullptr;
  QAction *actVideoConfiguration = nullptr;
  QAction *actVideoFormat = nullptr;
  QAction *actVideoDisplay = nullptr;
  QAction *actRotateRight = nullptr;
  QAction *actRotateLeft = nullptr;
  QAction *actVideoCardInformation = nullptr;
  QToolButton *btnFreeze = nullptr;
  QToolButton *btnLive = nullptr;
  QToolButton *btnSave = nullptr;
  QToolButton *btnCancel = nullptr;
  QStackedWidget *pcPages = nullptr;
  hv::cameras::VideoGrabber *vgVideo = nullptr;
  TScannedImageView *imgGrabbedFrame = nullptr;
  QStatusBar *sbStatus = nullptr;
  QLabel *pnResolution = nullptr;
  QLabel *pnAspectRatio = nullptr;
  QLabel *pnANSINISTCompliant = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;

 private:
  void StartUp();
  void RefreshDeviceLists();
  void CopyListsToConfig();
  void ApplyRotation(int angle);
  bool CheckCamera();
  void UpdateCaptureMenus();
  void SetConfigEnabled(bool on);
  void DrawFrontalGuides(QPainter &p, const QSize &video);
  void DevicesPlugged(const QStringList &removed);
  void SelectDeviceByName(const QString &name);
  int CurrentIPCamera() const;

  TfrmVideoCaptureConfig *FVideoCaptureConfig = nullptr;
  TNvVideoSettingsStorage *FSettingsStorage = nullptr;
  bool FAnsiNistFrontal = false;
  bool FStarted = false;
  QRect FFrame;  // the frontal frame of the last drawn video frame
};

// Maps between degrees and the video's rotation: 0 -> none, 180, 270,
// anything else -> 90; and back.
hv::cameras::FrameRotation RotationOfAngle(int angle);
int AngleOfRotation(hv::cameras::FrameRotation rotation);

// Opens the capture window modally over `owner` with the workstation's
// settings (`settings`, or the shared settings of this computer when
// none is given) and returns the picture saved as JPEG bytes, or nothing
// when the officer cancels.
std::optional<QByteArray> CapturePictureFromVideo(QWidget *owner, bool ansiNistFrontal = false,
                                                  TNvVideoSettingsStorage *settings = nullptr);

// The same for the attachments frame's camera item (its CameraCapture
// routine): the JPEG bytes, empty when the officer cancels; the frontal
// guides off, the settings of this computer.
QByteArray CaptureCameraPicture(QWidget *owner);
