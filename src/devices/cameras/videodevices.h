#pragma once
// The workstation's capture devices: which are connected (and when one is
// plugged in or out), their inputs, picture formats and picture controls,
// and a frame source for one of them. Qt Multimedia lists the devices and
// delivers their frames; V4L2 gives the inputs and controls Qt lacks.
// setVideoDevices puts another list in its place (tests, a site's own).
#include "devices/cameras/framesource.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace hv::cameras {

struct VideoDeviceInfo {
  QString name;  // as shown to the officer
  QString id;    // the system's id (a V4L2 device path on Linux)
};

struct VideoFormatInfo {
  QSize size;
  QString subtype;  // the pixel format: "MJPG", "YUYV", ...
};

// One picture control of a device (brightness, contrast, ...).
struct VideoControl {
  quint32 id = 0;
  QString name;
  int minimum = 0;
  int maximum = 0;
  int step = 1;
  int defaultValue = 0;
  int value = 0;
  bool boolean = false;
};

// "640x480".
QString sizeName(const QSize &size);

class VideoDevices : public QObject {
  Q_OBJECT
 public:
  explicit VideoDevices(QObject *parent = nullptr) : QObject(parent) {}
  ~VideoDevices() override = default;

  // The connected devices, in the system's order.
  virtual QList<VideoDeviceInfo> devices() = 0;
  virtual QStringList inputs(const QString &id) = 0;
  virtual QList<VideoFormatInfo> formats(const QString &id) = 0;
  virtual QList<VideoControl> controls(const QString &id) = 0;
  // False when the device refused the value.
  virtual bool setControl(const QString &id, quint32 control, int value) = 0;
  // A source for the device with the input (-1: the device's own) and the
  // format (an empty size or subtype: the device's choice).
  virtual std::unique_ptr<FrameSource> open(const QString &id, int input, const VideoFormatInfo &format) = 0;

 signals:
  // A device was plugged in or out.
  void devicesChanged();
};

// The installed list (Qt Multimedia's unless replaced), made on first use.
VideoDevices &videoDevices();
// Puts `devices` in place of the installed list (nullptr: Qt Multimedia's
// again); returns the former one.
std::unique_ptr<VideoDevices> setVideoDevices(std::unique_ptr<VideoDevices> devices);

// The capture devices through Qt Multimedia and V4L2.
class QtVideoDevices : public VideoDevices {
  Q_OBJECT
 public:
  explicit QtVideoDevices(QObject *parent = nullptr);
  ~QtVideoDevices() override;

  QList<VideoDeviceInfo> devices() override;
  QStringList inputs(const QString &id) override;
  QList<VideoFormatInfo> formats(const QString &id) override;
  QList<VideoControl> controls(const QString &id) override;
  bool setControl(const QString &id, quint32 control, int value) override;
  std::unique_ptr<FrameSource> open(const QString &id, int input, const VideoFormatInfo &format) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace hv::cameras
