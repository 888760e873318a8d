/*
 * A widget that holds the device list and the selected device, input, size and subtype indexes. It
 * opens a frame source, either a GstFrameSource for a network camera or one from the installed
 * VideoDevices, and paints the latest frame scaled inside its area. Frames go from frameArrived to
 * onFrame, which drops them unless previewing, rotates them, draws the overlay on a copy and
 * repaints. Plug events are reported through devicesPlugged, but the list is re-read only by
 * refreshDevices.
 */
#include "devices/cameras/videograbber.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include "devices/cameras/gstframesource.h"

namespace hv::cameras {

QImage rotated(const QImage &frame, FrameRotation rotation) {
  switch (rotation) {
    case FrameRotation::None: return frame;
    // For example, a 640x480 frame turned by R90 becomes 480x640.
    case FrameRotation::R90: return frame.transformed(QTransform().rotate(90));
    case FrameRotation::R180: return frame.transformed(QTransform().rotate(180));
    case FrameRotation::R270: return frame.transformed(QTransform().rotate(270));
  }
  return frame;
}

VideoGrabber::VideoGrabber(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  // The connection stays with the instance installed at construction, even if setVideoDevices
  // later replaces it.
  connect(&hv::cameras::videoDevices(), &VideoDevices::devicesChanged, this, &VideoGrabber::onDevicesChanged);
  devices_ = hv::cameras::videoDevices().devices();
}

VideoGrabber::~VideoGrabber() { stopPreview(); }

void VideoGrabber::refreshDevices() {
  const QString current = videoDeviceName();
  devices_ = hv::cameras::videoDevices().devices();
  // Keeps the selection by its name. For example, if "Cam B" was index 1 and device 0 is
  // unplugged, "Cam B" is found again at index 0. If the name is gone, the first device is taken,
  // or -1 when the list is empty. Only in this case are input, size and subtype reset.
  if (device_ >= devices_.size() || (device_ >= 0 && devices_[device_].name != current)) {
    const int again = videoDeviceIndexOf(current);
    setVideoDevice(again >= 0 ? again : (devices_.isEmpty() ? -1 : 0));
  }
}

QStringList VideoGrabber::videoDevices() const {
  QStringList names;
  for (const VideoDeviceInfo &d : devices_) names << d.name;
  return names;
}

QString VideoGrabber::videoDeviceName() const {
  return device_ >= 0 && device_ < devices_.size() ? devices_[device_].name : QString();
}

void VideoGrabber::setVideoDevice(int index) {
  // Out-of-range indexes become -1. All four lists are rebuilt and each selection returns to its
  // first entry, or to -1 when its list is empty.
  device_ = index >= 0 && index < devices_.size() ? index : -1;
  inputs_.clear();
  sizes_.clear();
  subtypes_.clear();
  formats_.clear();
  if (device_ >= 0) {
    const QString id = devices_[device_].id;
    inputs_ = hv::cameras::videoDevices().inputs(id);
    formats_ = hv::cameras::videoDevices().formats(id);
    for (const VideoFormatInfo &f : formats_) {
      // Sizes and subtypes are listed separately, each without repeats and in format order. A
      // chosen pair may not exist together on the device, and then the camera keeps its default
      // format.
      if (!f.size.isEmpty() && !sizes_.contains(sizeName(f.size))) sizes_ << sizeName(f.size);
      if (!f.subtype.isEmpty() && !subtypes_.contains(f.subtype)) subtypes_ << f.subtype;
    }
  }
  input_ = inputs_.isEmpty() ? -1 : 0;
  size_ = sizes_.isEmpty() ? -1 : 0;
  subtype_ = subtypes_.isEmpty() ? -1 : 0;
}

QList<VideoControl> VideoGrabber::videoControls() const {
  if (source_ != VideoSource::CaptureDevice || device_ < 0) return {};
  return hv::cameras::videoDevices().controls(devices_[device_].id);
}

bool VideoGrabber::setVideoControl(quint32 control, int value) {
  if (source_ != VideoSource::CaptureDevice || device_ < 0) return false;
  return hv::cameras::videoDevices().setControl(devices_[device_].id, control, value);
}

void VideoGrabber::setIPCamera(const QString &url, const QString &userName, const QString &password) {
  ipUrl_ = url;
  ipUser_ = userName;
  ipPassword_ = password;
}

bool VideoGrabber::startPreview() {
  stopPreview();
  lastError_.clear();
  if (source_ == VideoSource::IPCamera) {
    frames_ = GstFrameSource::forIpCamera(ipUrl_, ipUser_, ipPassword_);
  } else if (device_ >= 0) {
    VideoFormatInfo format;
    // The size text is parsed back, so "1280x720" gives 1280 by 720. Malformed text leaves the
    // size empty, which means the device chooses.
    if (size_ >= 0 && size_ < sizes_.size()) {
      const QStringList wh = sizes_[size_].split(u'x');
      if (wh.size() == 2) format.size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    if (subtype_ >= 0 && subtype_ < subtypes_.size()) format.subtype = subtypes_[subtype_];
    frames_ = hv::cameras::videoDevices().open(devices_[device_].id, input_, format);
  }
  // Reached when no device is selected, or when no source was returned.
  if (!frames_) {
    lastError_ = QStringLiteral("No video device is selected.");
    return false;
  }
  connect(frames_.get(), &FrameSource::frameArrived, this, &VideoGrabber::onFrame);
  // Runs inside the source's own signal, so frames_ is only read here and not reset.
  connect(frames_.get(), &FrameSource::stopped, this, [this] {
    state_ = vsStopped;
    if (frames_) lastError_ = frames_->lastError();
  });
  if (!frames_->start(timeoutMs_)) {
    lastError_ = frames_->lastError();
    frames_.reset();
    return false;
  }
  state_ = vsPreviewing;
  return true;
}

void VideoGrabber::stopPreview() {
  state_ = vsStopped;
  if (frames_) {
    // Disconnected first, so nothing the source emits while stopping reaches this widget.
    frames_->disconnect(this);
    frames_->stop();
    frames_.reset();
  }
}

void VideoGrabber::pausePreview() {
  if (state_ == vsPreviewing) state_ = vsPaused;
}

void VideoGrabber::resumePreview() {
  if (state_ == vsPaused) state_ = vsPreviewing;
}

void VideoGrabber::onFrame(const QImage &frame) {
  // While paused, frames still arrive but are dropped, so lastFrame keeps the frame from the
  // moment of pausing.
  if (state_ != vsPreviewing) return;
  last_ = rotated(frame, rotation_);
  // shown_ shares last_'s data until the painter writes to it. At that point it detaches, which
  // leaves last_ free of the overlay.
  shown_ = last_;
  if (onFrameOverlay) {
    QPainter p(&shown_);
    onFrameOverlay(p, shown_.size());
  }
  update();
  emit frameShown();
}

void VideoGrabber::onDevicesChanged() {
  // before is the cached list, which is not updated here, so removed is measured against the last
  // refresh. An added device still emits the signal, with an empty list.
  const QStringList before = videoDevices();
  const QStringList now = [] {
    QStringList names;
    for (const VideoDeviceInfo &d : hv::cameras::videoDevices().devices()) names << d.name;
    return names;
  }();
  QStringList removed;
  for (const QString &n : before)
    if (!now.contains(n)) removed << n;
  emit devicesPlugged(removed);
}

void VideoGrabber::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (shown_.isNull()) return;
  // For example, a 640x480 frame in an 800x400 widget is drawn 533x400, starting at x 133.
  QSize s = shown_.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, shown_);
}

void VideoGrabber::mouseDoubleClickEvent(QMouseEvent *e) {
  emit videoDoubleClicked();
  e->accept();
}

}  // namespace hv::cameras
