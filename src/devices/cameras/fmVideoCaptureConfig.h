#pragma once
// "Video Capture Configuration": the officer chooses among the capture
// devices connected to the workstation and the agency's IP cameras, sets a
// device's input, size and subtype, and adds, edits and deletes IP cameras
// (with full access to the jail configuration). The capture window fills
// the lists and reads the choice; the device is handed over by name.
#include "devices/cameras/utIPCameraSettings.h"
#include "foundation/forms/themeforms.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class TfrmVideoCaptureConfig : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmVideoCaptureConfig(QWidget *parent = nullptr);
  ~TfrmVideoCaptureConfig() override;

  static const QString AddIPCameraItem;  // "<Add IP Camera>"

  // Called with the name chosen in the device list.
  std::function<void(const QString &deviceName)> OnVideoDeviceChanged;

  QStringList VideoDevices() const;
  // The connected capture devices, one a line.
  void SetVideoDevicesText(const QString &text);
  QString VideoDevicesText() const { return FVideoGrabberDevices; }
  int VideoDevice() const;
  void SetVideoDevice(int index);
  QString DeviceName() const { return FDeviceName; }
  void SetDeviceName(const QString &name);

  QStringList VideoInputs() const;
  QStringList VideoSizes() const;
  QStringList VideoSubtypes() const;
  void SetVideoInputs(const QStringList &items);
  void SetVideoSizes(const QStringList &items);
  void SetVideoSubtypes(const QStringList &items);
  int VideoInput() const;
  int VideoSize() const;
  int VideoSubtype() const;
  void SetVideoInput(int index);
  void SetVideoSize(int index);
  void SetVideoSubtype(int index);

  TNvIPCameraSettings &IPCameras() { return *FIPCameras; }
  bool IsIpCamera() const { return FIsIpCamera; }
  // Full access to the jail configuration: IP cameras may be added,
  // edited and deleted.
  bool CanEditIPCameras() const { return FCanEditIPCameras; }

  // Asks for a new camera's name ("Enter Camera Name"); false when
  // cancelled.
  static bool AskCameraName(QWidget *parent, QString &name);

  void DeleteIPCamera();

  QComboBox *cbVideoDevice = nullptr;
  QComboBox *cbVideoInput = nullptr;
  QComboBox *cbVideoSize = nullptr;
  QComboBox *cbVideoSubtype = nullptr;
  QLabel *lblVideoInput = nullptr;
  QLabel *lblVideoSize = nullptr;
  QLabel *lblVideoSubtype = nullptr;
  QWidget *pnlCapture = nullptr;
  QWidget *pnlIPCamera = nullptr;
  QLineEdit *edtURL = nullptr;
  QLineEdit *edtUserName = nullptr;
  QLineEdit *edtPassword = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnDeleteIPCamera = nullptr;
  QTimer *ComboBoxTimer = nullptr;

  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void RebuildDeviceList();
  void SelectName(const QString &name);
  void UpdatePanels();
  void DeviceChosen(int index);
  void StoreFields(const QString &name);
  void CloseWithOK();
  void CloseOtherwise();

  QString FOriginalDeviceName;
  QString FDeviceName;
  std::unique_ptr<TNvIPCameraSettings> FIPCameras;
  bool FIsIpCamera = false;
  bool FCanEditIPCameras = false;
  QString FVideoGrabberDevices;
  bool FChoosing = false;
};
