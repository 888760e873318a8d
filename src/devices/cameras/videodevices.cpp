/*
 * Lists the capture devices with Qt Multimedia, which also supplies their formats and frames, and
 * reaches V4L2 through libv4l2 for the inputs and picture controls. One process-wide VideoDevices
 * is made lazily by videoDevices and can be swapped with setVideoDevices. open returns a
 * QtCameraFrameSource. Its start selects the V4L2 input, picks the first matching camera format,
 * wires a QCamera to a QVideoSink, and then blocks in a local event loop until the first frame, an
 * error or the timeout. Both formats and start name pixel formats through subtypeName, so a stored
 * subtype matches on the next start.
 */
#include "devices/cameras/videodevices.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>

#include <cstring>

namespace hv::cameras {

// For example, a QSize of 1280 by 720 gives "1280x720".
QString sizeName(const QSize &size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

namespace {

// A function-local static, so the installed list is made only when it is first asked for.
std::unique_ptr<VideoDevices> &installed() {
  static std::unique_ptr<VideoDevices> devices;
  return devices;
}

// V4L2 is asked only about video device nodes.
bool isV4l2Node(const QString &id) {
  // Any other id, and any path containing "..", leaves V4l2Device not ok. In that case inputs and
  // controls return empty lists and setControl returns false.
  return id.startsWith(QLatin1String("/dev/video")) && !id.contains(QLatin1String(".."));
}

// Owns one V4L2 file descriptor and closes it on destruction. Copying is deleted so that the
// descriptor is closed only once.
class V4l2Device {
 public:
  explicit V4l2Device(const QString &id) {
    if (isV4l2Node(id)) fd_ = v4l2_open(QFile::encodeName(id).constData(), O_RDWR | O_NONBLOCK);
  }
  ~V4l2Device() {
    if (fd_ >= 0) v4l2_close(fd_);
  }
  V4l2Device(const V4l2Device &) = delete;
  V4l2Device &operator=(const V4l2Device &) = delete;
  bool ok() const { return fd_ >= 0; }
  // Callers check ok() first, because fd_ stays -1 when the open was refused or failed.
  int ioctl(unsigned long request, void *arg) const { return v4l2_ioctl(fd_, request, arg); }

 private:
  int fd_ = -1;
};

// Known formats get four-letter names. Any other format falls back to Qt's own name for it, so
// every format still gets a name.
QString subtypeName(QVideoFrameFormat::PixelFormat format) {
  switch (format) {
    case QVideoFrameFormat::Format_Jpeg: return QStringLiteral("MJPG");
    case QVideoFrameFormat::Format_YUYV: return QStringLiteral("YUYV");
    case QVideoFrameFormat::Format_UYVY: return QStringLiteral("UYVY");
    case QVideoFrameFormat::Format_NV12: return QStringLiteral("NV12");
    case QVideoFrameFormat::Format_NV21: return QStringLiteral("NV21");
    case QVideoFrameFormat::Format_YUV420P: return QStringLiteral("I420");
    case QVideoFrameFormat::Format_YV12: return QStringLiteral("YV12");
    case QVideoFrameFormat::Format_RGBX8888: return QStringLiteral("RGBX");
    case QVideoFrameFormat::Format_BGRX8888: return QStringLiteral("BGRX");
    case QVideoFrameFormat::Format_Y8: return QStringLiteral("GREY");
    default: return QVideoFrameFormat::pixelFormatToString(format);
  }
}

// When no device id matches, this returns a null QCameraDevice, which start reports as "not
// connected".
QCameraDevice cameraById(const QString &id) {
  for (const QCameraDevice &c : QMediaDevices::videoInputs())
    if (QString::fromUtf8(c.id()) == id) return c;
  return {};
}

// A capture device's frames through QCamera into a QVideoSink.
class QtCameraFrameSource : public FrameSource {
 public:
  QtCameraFrameSource(const QCameraDevice &device, int input, const VideoFormatInfo &format)
      : device_(device), input_(input), format_(format) {}
  ~QtCameraFrameSource() override { stop(); }

  // Calls stop first, so a repeated start releases the previous camera before building a new one.
  bool start(int timeoutMs) override {
    stop();
    setLastError(QString());
    if (device_.isNull()) {
      setLastError(QStringLiteral("The capture device is not connected."));
      return false;
    }
    const QString id = QString::fromUtf8(device_.id());
    // The input is chosen through V4L2 before QCamera opens the device, and a refused ioctl is
    // ignored. The handle closes at the end of this block.
    if (input_ >= 0) {
      V4l2Device v4l2(id);
      int index = input_;
      if (v4l2.ok()) v4l2.ioctl(VIDIOC_S_INPUT, &index);
    }
    camera_ = std::make_unique<QCamera>(device_);
    // Takes the first device format that matches, and an empty size or subtype matches anything.
    // For example, size 1280x720 with an empty subtype takes the first 1280x720 format of any
    // pixel format. When nothing matches, no format is set and the camera uses its default.
    for (const QCameraFormat &f : device_.videoFormats()) {
      if ((format_.size.isEmpty() || f.resolution() == format_.size) &&
          (format_.subtype.isEmpty() || subtypeName(f.pixelFormat()) == format_.subtype)) {
        camera_->setCameraFormat(f);
        break;
      }
    }
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    bool failed = false;
    bool gotFrame = false;
    QEventLoop wait;
    // The lambdas capture the locals gotFrame, failed and wait by reference. They touch them only
    // while running_ is false, which holds only inside this call. Null images are skipped. The
    // first frame is also emitted.
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, [this, &gotFrame, &wait](const QVideoFrame &frame) {
      const QImage image = frame.toImage();
      if (image.isNull()) return;
      if (!running_) {
        gotFrame = true;
        wait.quit();
      }
      emit frameArrived(image);
    });
    // An error during startup ends the wait and records the text. Once running, stop is deferred
    // with a zero-delay timer, so the camera is not destroyed inside its own signal.
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this, &failed, &wait](QCamera::Error, const QString &text) {
              if (!running_) {
                failed = true;
                setLastError(text);
                wait.quit();
                return;
              }
              QTimer::singleShot(0, this, [this] {
                stop();
                emit stopped();
              });
            });
    // A device unplugged while it runs stops the camera without an error.
    connect(camera_.get(), &QCamera::activeChanged, this, [this](bool active) {
      if (active || !running_) return;
      QTimer::singleShot(0, this, [this] {
        stop();
        emit stopped();
      });
    });
    camera_->start();
    // A negative timeout is treated as 0. The timer's context is wait, so the timer is dropped
    // when wait goes out of scope.
    QTimer::singleShot(std::max(timeoutMs, 0), &wait, &QEventLoop::quit);
    // The exec is skipped when a frame or an error already arrived during camera_->start().
    // Otherwise the quit would already have happened and the wait would run until the timeout.
    // User input is held back while waiting.
    if (!gotFrame && !failed) wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!gotFrame) {
      // For example, a timeout of 2000 gives "The camera did not answer within 2000 ms."
      const QString why = failed ? lastError() : QStringLiteral("The camera did not answer within %1 ms.").arg(timeoutMs);
      stop();
      setLastError(why);
      return false;
    }
    // Set only on success. This switches the lambdas from ending the wait to running behaviour.
    running_ = true;
    return true;
  }

  // Connections are cut before the objects are freed, so no lambda runs on freed members. The
  // session is reset before the sink and the camera it refers to.
  void stop() override {
    running_ = false;
    if (camera_) camera_->stop();
    if (sink_) sink_->disconnect(this);
    if (camera_) camera_->disconnect(this);
    session_.reset();
    sink_.reset();
    camera_.reset();
  }

  bool running() const override { return running_; }

 private:
  QCameraDevice device_;
  int input_;
  VideoFormatInfo format_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QMediaCaptureSession> session_;
  std::unique_ptr<QVideoSink> sink_;
  bool running_ = false;
};

}  // namespace

VideoDevices &videoDevices() {
  auto &d = installed();
  if (!d) d = std::make_unique<QtVideoDevices>();
  return *d;
}

std::unique_ptr<VideoDevices> setVideoDevices(std::unique_ptr<VideoDevices> devices) {
  // Hands the former list to the caller. Passing nullptr makes the next videoDevices() call build
  // a new QtVideoDevices.
  auto former = std::move(installed());
  installed() = std::move(devices);
  return former;
}

struct QtVideoDevices::Impl {
  QMediaDevices media;
};

QtVideoDevices::QtVideoDevices(QObject *parent) : VideoDevices(parent), d(std::make_unique<Impl>()) {
  // Forwards the system's plug notifications as devicesChanged.
  connect(&d->media, &QMediaDevices::videoInputsChanged, this, &VideoDevices::devicesChanged);
}

QtVideoDevices::~QtVideoDevices() = default;

QList<VideoDeviceInfo> QtVideoDevices::devices() {
  QList<VideoDeviceInfo> list;
  for (const QCameraDevice &c : QMediaDevices::videoInputs())
    list << VideoDeviceInfo{c.description(), QString::fromUtf8(c.id())};
  return list;
}

QStringList QtVideoDevices::inputs(const QString &id) {
  QStringList list;
  V4l2Device v4l2(id);
  if (!v4l2.ok()) return list;
  // Asks for at most 64 inputs and stops at the first index the driver refuses.
  for (quint32 i = 0; i < 64; ++i) {
    v4l2_input input;
    std::memset(&input, 0, sizeof input);
    input.index = i;
    if (v4l2.ioctl(VIDIOC_ENUMINPUT, &input) != 0) break;
    list << QString::fromUtf8(reinterpret_cast<const char *>(input.name));
  }
  return list;
}

QList<VideoFormatInfo> QtVideoDevices::formats(const QString &id) {
  QList<VideoFormatInfo> list;
  for (const QCameraFormat &f : cameraById(id).videoFormats()) {
    const VideoFormatInfo info{f.resolution(), subtypeName(f.pixelFormat())};
    bool seen = false;
    // Qt formats that differ only in fields VideoFormatInfo does not hold, such as frame rate,
    // collapse into one entry, and the first order is kept.
    for (const VideoFormatInfo &x : list) seen = seen || (x.size == info.size && x.subtype == info.subtype);
    if (!seen) list << info;
  }
  return list;
}

QList<VideoControl> QtVideoDevices::controls(const QString &id) {
  QList<VideoControl> list;
  V4l2Device v4l2(id);
  if (!v4l2.ok()) return list;
  v4l2_queryctrl q;
  std::memset(&q, 0, sizeof q);
  // Starting with the flag alone asks the driver for the first control. Each later call ORs the
  // flag into the returned id to ask for the next control, and the loop ends when the ioctl fails.
  q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
  while (v4l2.ioctl(VIDIOC_QUERYCTRL, &q) == 0) {
    if (!(q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) &&
        (q.type == V4L2_CTRL_TYPE_INTEGER || q.type == V4L2_CTRL_TYPE_BOOLEAN)) {
      VideoControl c;
      c.id = q.id;
      c.name = QString::fromUtf8(reinterpret_cast<const char *>(q.name));
      c.minimum = q.minimum;
      c.maximum = q.maximum;
      // A step of 0 is reported as 1.
      c.step = q.step > 0 ? q.step : 1;
      c.defaultValue = q.default_value;
      c.boolean = q.type == V4L2_CTRL_TYPE_BOOLEAN;
      v4l2_control value{q.id, 0};
      // When the current value cannot be read, the default is reported instead.
      c.value = v4l2.ioctl(VIDIOC_G_CTRL, &value) == 0 ? value.value : q.default_value;
      list << c;
    }
    q.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
  }
  return list;
}

bool QtVideoDevices::setControl(const QString &id, quint32 control, int value) {
  V4l2Device v4l2(id);
  if (!v4l2.ok()) return false;
  v4l2_control c{control, value};
  return v4l2.ioctl(VIDIOC_S_CTRL, &c) == 0;
}

// The source is only built here and not started. An unknown id gives a source whose start fails
// with "not connected".
std::unique_ptr<FrameSource> QtVideoDevices::open(const QString &id, int input, const VideoFormatInfo &format) {
  return std::make_unique<QtCameraFrameSource>(cameraById(id), input, format);
}

}  // namespace hv::cameras
