#pragma once
// Where the camera capture window's pictures come from: a capture device of
// the workstation (Qt Multimedia) or a network camera (GStreamer). A
// source delivers frames on the main thread; it is started synchronously
// (start() returns once the first frame is in, or gives up) so that the
// window can tell at once whether the camera works.
#include <QImage>
#include <QObject>
#include <QString>

namespace hv::cameras {

class FrameSource : public QObject {
  Q_OBJECT
 public:
  explicit FrameSource(QObject *parent = nullptr) : QObject(parent) {}
  ~FrameSource() override = default;

  // Starts the stream and waits at most `timeoutMs` for its first frame;
  // true when frames come. A failure leaves the source stopped, its cause
  // in lastError().
  virtual bool start(int timeoutMs) = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
  // The cause of the last failure, for the operator (never a password or
  // a URL's user part).
  QString lastError() const { return lastError_; }

 signals:
  // A new frame, as the camera gives it (not rotated).
  void frameArrived(const QImage &frame);
  // The stream ended or failed after it had started.
  void stopped();

 protected:
  void setLastError(const QString &text) { lastError_ = text; }

 private:
  QString lastError_;
};

}  // namespace hv::cameras
