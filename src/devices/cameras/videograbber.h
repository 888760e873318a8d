#pragma once
// The live video of the camera capture window: the source (a capture
// device of the workstation or a network camera), its device, input, size
// and subtype lists, the rotation applied to every frame, and the preview.
// An overlay hook draws over the shown picture only; lastFrame() is the
// rotated frame without it.
#include "devices/cameras/framesource.h"
#include "devices/cameras/videodevices.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace hv::cameras {

enum class VideoSource { CaptureDevice, IPCamera };
enum class FrameRotation { None, R90, R180, R270 };

// The preview's states.
enum VideoState { vsStopped = 0, vsPreviewing = 1, vsPaused = 2 };

class VideoGrabber : public QWidget {
  Q_OBJECT
 public:
  explicit VideoGrabber(QWidget *parent = nullptr);
  ~VideoGrabber() override;

  // The connected capture devices, read again from the system's list.
  void refreshDevices();
  QStringList videoDevices() const;
  int videoDevice() const { return device_; }
  // Selects a device (-1: none) and reads its inputs, sizes and subtypes.
  void setVideoDevice(int index);
  int videoDeviceIndexOf(const QString &name) const { return videoDevices().indexOf(name); }
  QString videoDeviceName() const;

  QStringList videoInputs() const { return inputs_; }
  int videoInput() const { return input_; }
  void setVideoInput(int index) { input_ = index; }
  QStringList videoSizes() const { return sizes_; }
  int videoSize() const { return size_; }
  void setVideoSize(int index) { size_ = index; }
  QStringList videoSubtypes() const { return subtypes_; }
  int videoSubtype() const { return subtype_; }
  void setVideoSubtype(int index) { subtype_ = index; }
  // The device's picture controls (V4L2); empty for a network camera.
  QList<VideoControl> videoControls() const;
  bool setVideoControl(quint32 control, int value);
  QList<VideoFormatInfo> videoFormats() const { return formats_; }

  VideoSource videoSource() const { return source_; }
  void setVideoSource(VideoSource s) { source_ = s; }
  // The network camera; the password is kept for the connection only.
  void setIPCamera(const QString &url, const QString &userName, const QString &password);
  QString ipCameraUrl() const { return ipUrl_; }
  void setConnectionTimeout(int ms) { timeoutMs_ = ms; }
  int connectionTimeout() const { return timeoutMs_; }

  FrameRotation rotation() const { return rotation_; }
  void setRotation(FrameRotation r) { rotation_ = r; }

  // Starts the preview; false when the source does not deliver (the state
  // stays vsStopped, the cause in lastError()).
  bool startPreview();
  void stopPreview();
  void pausePreview();
  void resumePreview();
  int currentState() const { return state_; }
  QString lastError() const { return lastError_; }

  // The last frame, rotated, without the overlay (null before the first).
  QImage lastFrame() const { return last_; }
  // The last frame as shown, overlay included.
  QImage shownFrame() const { return shown_; }
  int videoWidth() const { return last_.width(); }
  int videoHeight() const { return last_.height(); }

  // Draws over each shown frame, in the frame's pixels.
  std::function<void(QPainter &, const QSize &)> onFrameOverlay;

 signals:
  // A capture device was plugged in or out; `removed` names those gone.
  void devicesPlugged(const QStringList &removed);
  void frameShown();
  void videoDoubleClicked();

 protected:
  void paintEvent(QPaintEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;

 private:
  void onFrame(const QImage &frame);
  void onDevicesChanged();

  QList<VideoDeviceInfo> devices_;
  int device_ = -1;
  QStringList inputs_, sizes_, subtypes_;
  QList<VideoFormatInfo> formats_;
  int input_ = -1, size_ = -1, subtype_ = -1;
  VideoSource source_ = VideoSource::CaptureDevice;
  QString ipUrl_, ipUser_, ipPassword_;
  int timeoutMs_ = 2000;
  FrameRotation rotation_ = FrameRotation::None;
  std::unique_ptr<FrameSource> frames_;
  int state_ = vsStopped;
  QString lastError_;
  QImage last_, shown_;
};

// The frame turned clockwise by the rotation.
QImage rotated(const QImage &frame, FrameRotation rotation);

}  // namespace hv::cameras
