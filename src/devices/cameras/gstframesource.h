#pragma once
// Frames from a GStreamer pipeline into an appsink: network cameras (RTSP,
// or MJPEG over HTTP) and a pipeline of test pictures.
#include "devices/cameras/framesource.h"

#include <QUrl>

#include <memory>

namespace hv::cameras {

class GstFrameSource : public FrameSource {
  Q_OBJECT
 public:
  ~GstFrameSource() override;

  // A network camera: rtsp:// and rtsps:// through rtspsrc, http:// and
  // https:// as a multipart MJPEG stream. The user name and password go
  // to the source element's own properties, never into the URL; a user
  // part written into the URL is taken out and used the same way. Any
  // other scheme fails on start().
  static std::unique_ptr<GstFrameSource> forIpCamera(const QString &url, const QString &userName,
                                                     const QString &password);
  // A pipeline of our own making up to (not including) the conversion into
  // the appsink, such as "videotestsrc ! video/x-raw,width=640,height=480".
  // Never built from what an operator typed.
  static std::unique_ptr<GstFrameSource> forPipeline(const QString &description);

  bool start(int timeoutMs) override;
  void stop() override;
  bool running() const override;

  // The URL as shown to the operator: without a user part.
  static QString displayUrl(const QString &url);

  struct Impl;  // shared with GStreamer's streaming threads

 private:
  GstFrameSource();
  std::unique_ptr<Impl> d;
};

// Starts GStreamer once per process; false (with the reason) when it cannot.
bool ensureGStreamer(QString *error = nullptr);

}  // namespace hv::cameras
