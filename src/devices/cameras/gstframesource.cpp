/*
 * Builds a GStreamer pipeline that ends in an appsink of BGRx frames, either from a network camera
 * URL (rtspsrc or souphttpsrc, chosen by scheme) or from a description the caller gives.
 * GStreamer's streaming threads put each decoded frame into the shared Impl under its mutex and
 * wake start(), which blocks until the first frame arrives, a bus error or end-of-stream is seen,
 * or the timeout runs out. Frames and end-of-stream reach the main thread through queued calls
 * tagged with a generation number. Each start() and stop() bumps that number, so calls queued for
 * an earlier run do nothing. start() always calls stop() first, so a source can be started again.
 */
#include "devices/cameras/gstframesource.h"

#include <QMetaObject>
#include <QPointer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hv::cameras {

// gst_init_check runs once per process; later calls return the cached result and reason, so a
// failed start of GStreamer is never retried. On success the reason is empty.
bool ensureGStreamer(QString *error) {
  static std::once_flag once;
  static bool ok = false;
  static QString reason;
  std::call_once(once, [] {
    GError *err = nullptr;
    ok = gst_init_check(nullptr, nullptr, &err);
    if (!ok) reason = err ? QString::fromUtf8(err->message) : QStringLiteral("GStreamer cannot start.");
    if (err) g_error_free(err);
  });
  if (error) *error = reason;
  return ok;
}

namespace {

// Appended to every description: converts whatever the source decodes into BGRx, the byte order
// Format_RGB32 has on little-endian machines. It also names the appsink "sink" so that start() can
// look it up.
const char kToAppSink[] = " ! videoconvert ! video/x-raw,format=BGRx ! appsink name=sink";

}  // namespace

// Shared with the streaming threads. latest, gotFrame, failed and error are guarded by mutex; the
// flags the callbacks read without the lock are atomics.
struct GstFrameSource::Impl {
  enum class Kind { IpCamera, Pipeline };
  Kind kind = Kind::Pipeline;
  QString description;
  QUrl url;
  QString userName;
  QString password;

  GstElement *pipeline = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  QImage latest;
  bool gotFrame = false;
  bool failed = false;
  QString error;
  // True while a frame delivery is queued on the main thread; frames that come in meanwhile only
  // replace latest.
  std::atomic<bool> deliveryPending{false};
  std::atomic<bool> running{false};
  // Queued calls capture this value and do nothing when it has changed since.
  std::atomic<int> generation{0};
  GstFrameSource *owner = nullptr;
};

GstFrameSource::GstFrameSource() : d(std::make_unique<Impl>()) { d->owner = this; }

GstFrameSource::~GstFrameSource() { stop(); }

std::unique_ptr<GstFrameSource> GstFrameSource::forIpCamera(const QString &url, const QString &userName,
                                                           const QString &password) {
  std::unique_ptr<GstFrameSource> s(new GstFrameSource);
  s->d->kind = Impl::Kind::IpCamera;
  QUrl u(url.trimmed(), QUrl::StrictMode);
  s->d->userName = userName;
  s->d->password = password;
  if (!u.userName().isEmpty() && userName.isEmpty()) {
    s->d->userName = u.userName();
    s->d->password = u.password();
  }
  u.setUserInfo(QString());
  s->d->url = u;
  return s;
}

std::unique_ptr<GstFrameSource> GstFrameSource::forPipeline(const QString &description) {
  std::unique_ptr<GstFrameSource> s(new GstFrameSource);
  s->d->kind = Impl::Kind::Pipeline;
  s->d->description = description;
  return s;
}

// Parsed without StrictMode, so even an address start() rejects can still be shown.
QString GstFrameSource::displayUrl(const QString &url) {
  QUrl u(url.trimmed());
  u.setUserInfo(QString());
  return u.toString();
}

bool GstFrameSource::running() const { return d->running; }

namespace {

// Runs on a streaming thread. A sample that cannot be read or mapped is skipped, and GST_FLOW_OK
// keeps the stream going.
GstFlowReturn onNewSample(GstAppSink *sink, gpointer data) {
  auto *impl = static_cast<GstFrameSource::Impl *>(data);
  GstSample *sample = gst_app_sink_pull_sample(sink);
  if (!sample) return GST_FLOW_OK;
  GstVideoInfo info;
  GstBuffer *buffer = gst_sample_get_buffer(sample);
  GstCaps *caps = gst_sample_get_caps(sample);
  QImage frame;
  if (buffer && caps && gst_video_info_from_caps(&info, caps)) {
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      // The stride comes from the caps, so padded rows work. copy() is needed because map.data is
      // no longer valid after the unmap.
      frame = QImage(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                     GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGB32)
                  .copy();
      gst_buffer_unmap(buffer, &map);
    }
  }
  gst_sample_unref(sample);
  if (frame.isNull()) return GST_FLOW_OK;
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    impl->latest = frame;
    impl->gotFrame = true;
  }
  // Wakes start() waiting for the first frame.
  impl->wake.notify_all();
  // One delivery to the main thread at a time; it takes the latest frame.
  if (impl->running && !impl->deliveryPending.exchange(true)) {
    const int generation = impl->generation;
    QPointer<GstFrameSource> owner(impl->owner);
    QMetaObject::invokeMethod(
        impl->owner,
        [impl, owner, generation] {
          // The QPointer test comes first because impl belongs to the source and is gone with it.
          // The flag is cleared before the generation test, so a leftover call still opens the way
          // for the next delivery.
          if (!owner) return;
          impl->deliveryPending = false;
          if (generation != impl->generation || !impl->running) return;
          QImage f;
          {
            std::lock_guard<std::mutex> lock(impl->mutex);
            f = impl->latest;
          }
          if (!f.isNull()) emit owner->frameArrived(f);
        },
        Qt::QueuedConnection);
  }
  return GST_FLOW_OK;
}

// Called synchronously on the thread that posts the message. Only error and end-of-stream are
// handled; the first cause is kept. notify_all lets start() fail at once instead of waiting out
// the timeout. While start() is still waiting, running is false, so start() reports the failure
// itself. After that, the main thread is asked to stop() and emit stopped(). Handled messages are
// dropped, and the others go on to the bus.
GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data) {
  auto *impl = static_cast<GstFrameSource::Impl *>(data);
  const GstMessageType type = GST_MESSAGE_TYPE(message);
  if (type != GST_MESSAGE_ERROR && type != GST_MESSAGE_EOS) return GST_BUS_PASS;
  QString text = QStringLiteral("The stream ended.");
  if (type == GST_MESSAGE_ERROR) {
    GError *err = nullptr;
    gst_message_parse_error(message, &err, nullptr);  // the debug text is not kept: it may name the address
    text = err ? QString::fromUtf8(err->message) : QStringLiteral("The stream failed.");
    if (err) g_error_free(err);
  }
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    if (!impl->failed) {
      impl->failed = true;
      impl->error = text;
    }
  }
  impl->wake.notify_all();
  if (impl->running) {
    const int generation = impl->generation;
    QPointer<GstFrameSource> owner(impl->owner);
    QMetaObject::invokeMethod(
        impl->owner,
        [impl, owner, generation] {
          if (!owner || generation != impl->generation) return;
          owner->stop();
          emit owner->stopped();
        },
        Qt::QueuedConnection);
  }
  return GST_BUS_DROP;
}

}  // namespace

bool GstFrameSource::start(int timeoutMs) {
  stop();
  setLastError(QString());
  QString why;
  if (!ensureGStreamer(&why)) {
    setLastError(why);
    return false;
  }
  QString description;
  if (d->kind == Impl::Kind::IpCamera) {
    const QString scheme = d->url.scheme().toLower();
    if (scheme == QLatin1String("rtsp") || scheme == QLatin1String("rtsps"))
      description = QStringLiteral("rtspsrc name=src latency=200 ! decodebin");  // a short jitter buffer
    else if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
      description = QStringLiteral("souphttpsrc name=src ! multipartdemux ! jpegdec");
    if (!d->url.isValid() || d->url.scheme().isEmpty() || (!description.isEmpty() && d->url.host().isEmpty())) {
      setLastError(QStringLiteral("The camera's address is not a valid URL."));
      return false;
    }
    if (description.isEmpty()) {
      setLastError(QStringLiteral("The camera's address must begin with rtsp://, rtsps://, http:// or https://."));
      return false;
    }
  } else {
    description = d->description;
  }
  description += QLatin1String(kToAppSink);

  GError *err = nullptr;
  GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &err);
  // gst_parse_launch can return a pipeline together with a recoverable error; that pipeline is
  // released too.
  if (err) {
    setLastError(QString::fromUtf8(err->message));
    g_error_free(err);
    if (pipeline) gst_object_unref(pipeline);
    return false;
  }
  if (d->kind == Impl::Kind::IpCamera) {
    GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    const QByteArray location = d->url.toString(QUrl::FullyEncoded).toUtf8();
    g_object_set(src, "location", location.constData(), nullptr);
    if (!d->userName.isEmpty()) {
      const QByteArray user = d->userName.toUtf8();
      const QByteArray pw = d->password.toUtf8();
      g_object_set(src, "user-id", user.constData(), "user-pw", pw.constData(), nullptr);
    }
    // The timeout is at least 1 ms. tcp-timeout takes the milliseconds times 1000 (3000 ms gives
    // 3000000); timeout takes whole seconds rounded up (2500 ms gives 3).
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(src), "tcp-timeout"))
      g_object_set(src, "tcp-timeout", guint64(std::max(timeoutMs, 1)) * 1000, nullptr);
    else if (g_object_class_find_property(G_OBJECT_GET_CLASS(src), "timeout"))
      g_object_set(src, "timeout", guint((std::max(timeoutMs, 1) + 999) / 1000), nullptr);
    gst_object_unref(src);
  }
  GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  // Keeps at most two samples and drops older ones, handing frames over as they come rather than
  // by the clock.
  g_object_set(sink, "max-buffers", 2, "drop", TRUE, "sync", FALSE, nullptr);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = onNewSample;
  // d.get() is the callback data. stop(), also run by the destructor, tears the pipeline down
  // before Impl goes away.
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, d.get(), nullptr);
  gst_object_unref(sink);
  GstBus *bus = gst_element_get_bus(pipeline);
  gst_bus_set_sync_handler(bus, onBusMessage, d.get(), nullptr);
  gst_object_unref(bus);

  {
    // Reset before PLAYING so that values from an earlier run cannot end the wait.
    std::lock_guard<std::mutex> lock(d->mutex);
    d->gotFrame = false;
    d->failed = false;
    d->error.clear();
    d->latest = QImage();
  }
  d->pipeline = pipeline;
  ++d->generation;
  // A failed state change counts as a failure, so the wait below returns at once.
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->failed) {
      d->failed = true;
      d->error = QStringLiteral("The stream could not be started.");
    }
  }
  bool ok = false;
  {
    std::unique_lock<std::mutex> lock(d->mutex);
    // A negative timeout becomes 0, which only tests the condition once; the message still shows
    // the value given.
    d->wake.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                     [this] { return d->gotFrame || d->failed; });
    ok = d->gotFrame && !d->failed;
    if (!ok) why = d->failed ? d->error : QStringLiteral("The camera did not answer within %1 ms.").arg(timeoutMs);
  }
  if (!ok) {
    stop();
    setLastError(why);
    return false;
  }
  // Set only after the wait: before this, onNewSample queues no deliveries, so the first frame is
  // queued here explicitly.
  d->running = true;
  // The first frame, delivered like the others.
  QImage first;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    first = d->latest;
  }
  const int generation = d->generation;
  QPointer<GstFrameSource> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, first, generation] {
        if (self && self->d->running && generation == self->d->generation) emit self->frameArrived(first);
      },
      Qt::QueuedConnection);
  return true;
}

// running and generation change first, so callbacks and queued calls from now on do nothing. A
// second call only bumps the generation. The pipeline goes to NULL before its bus handler is
// removed. deliveryPending is reset so the next run can deliver.
void GstFrameSource::stop() {
  d->running = false;
  ++d->generation;
  if (!d->pipeline) return;
  GstElement *pipeline = d->pipeline;
  d->pipeline = nullptr;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  GstBus *bus = gst_element_get_bus(pipeline);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(pipeline);
  d->deliveryPending = false;
}

}  // namespace hv::cameras
