/*
 * Implements the camera test fixtures. TestPatternDevices stands in for the workstation's capture
 * devices: it hands out GStreamer videotestsrc sources and records each open and control write,
 * and ScopedTestDevices installs it for its lifetime. CameraSuite signs an officer in on a
 * temporary suite and runs each test's SQL inside ownSql, on a fresh connection per call.
 * MjpegCamera serves one pre-encoded JPEG as an MJPEG stream from its own thread after checking
 * basic authentication. RtspCamera starts a helper program, hands it the credentials and reads
 * back its port.
 */
#include "cameras_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "devices/cameras/gstframesource.h"

#include "foundation/access/dmaccess.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/connection.h"
#include "support/testsql.h"

namespace hv::test {

using hv::cameras::FrameSource;
using hv::cameras::VideoControl;
using hv::cameras::VideoDeviceInfo;
using hv::cameras::VideoFormatInfo;

// ---------------------------------------------------------------------------

TestPatternDevices::TestPatternDevices(QList<Device> devices) : devices_(std::move(devices)) {}

void TestPatternDevices::plug(const QString &name, const QSize &size) {
  devices_ << Device{name, size};
  emit devicesChanged();
}

void TestPatternDevices::unplug(const QString &name) {
  // Removes every entry with that name, so repeated plugs all go; the signal is emitted even when
  // nothing matched.
  devices_.removeIf([&](const Device &d) { return d.name == name; });
  emit devicesChanged();
}

QList<VideoDeviceInfo> TestPatternDevices::devices() {
  QList<VideoDeviceInfo> list;
  // An id is "test:" plus the name, the same form that formats and open match against.
  for (const Device &d : devices_) list << VideoDeviceInfo{d.name, QStringLiteral("test:") + d.name};
  return list;
}

QStringList TestPatternDevices::inputs(const QString &) {
  return {QStringLiteral("Camera"), QStringLiteral("Composite")};
}

QList<VideoFormatInfo> TestPatternDevices::formats(const QString &id) {
  // A known id gets three formats: native size in I420, 320x240 in I420, and native size in YUY2.
  for (const Device &d : devices_)
    if (QStringLiteral("test:") + d.name == id)
      return {VideoFormatInfo{d.size, QStringLiteral("I420")}, VideoFormatInfo{QSize(320, 240), QStringLiteral("I420")},
              VideoFormatInfo{d.size, QStringLiteral("YUY2")}};
  return {};
}

QList<VideoControl> TestPatternDevices::controls(const QString &) {
  VideoControl brightness;
  brightness.id = 0x00980900;
  brightness.name = QStringLiteral("Brightness");
  brightness.minimum = 0;
  brightness.maximum = 255;
  brightness.defaultValue = 128;
  // One map serves every device id, so a value set on one device shows on all; unset, it reads as
  // 128.
  brightness.value = controlValues.value(brightness.id, 128);
  return {brightness};
}

// Accepts any control for any device and reports success every time.
bool TestPatternDevices::setControl(const QString &, quint32 control, int value) {
  controlValues[control] = value;
  return true;
}

std::unique_ptr<FrameSource> TestPatternDevices::open(const QString &id, int input, const VideoFormatInfo &format) {
  for (const Device &d : devices_) {
    if (QStringLiteral("test:") + d.name != id) continue;
    // An empty requested size falls back to the device's own, so a default-constructed format
    // opens at native size.
    const QSize size = format.size.isEmpty() ? d.size : format.size;
    // The record is made before the pipeline is built; the subtype and input appear only here,
    // while the pipeline uses only the size.
    opened << QStringLiteral("%1 %2 %3 input %4").arg(d.name, hv::cameras::sizeName(size), format.subtype).arg(input);
    return hv::cameras::GstFrameSource::forPipeline(
        QStringLiteral("videotestsrc is-live=true pattern=smpte ! video/x-raw,width=%1,height=%2,framerate=15/1")
            .arg(size.width())
            .arg(size.height()));
  }
  // An unknown id yields no source.
  return nullptr;
}

ScopedTestDevices::ScopedTestDevices(QList<TestPatternDevices::Device> devices)
    : devices_(new TestPatternDevices(std::move(devices))) {
  // Ownership passes to setVideoDevices; devices_ is kept only as a non-owning pointer for
  // devices().
  hv::cameras::setVideoDevices(std::unique_ptr<hv::cameras::VideoDevices>(devices_));
}

ScopedTestDevices::~ScopedTestDevices() { hv::cameras::setVideoDevices(nullptr); }

// ---------------------------------------------------------------------------

CameraSuite::CameraSuite(const QString &userName) : place_(suite_) {
  access_ = std::make_unique<TdtmAccess>();
  access_->SetUserName(userName, true);
  mastCfg_ = std::make_unique<TdtmMastCfg>();
}

CameraSuite::~CameraSuite() {
  // Reset in reverse order of creation, and before suite_ and place_ are destroyed after this
  // body.
  mastCfg_.reset();
  access_.reset();
}

void CameraSuite::exec(const QString &database, const QString &sql) const {
  ownSql([&] {
    hv::db::Connection c;
    c.setConnectionString(suite_.connectionString(database));
    c.execute(sql);
  });
}

QList<QVariantList> CameraSuite::rows(const QString &database, const QString &sql) const {
  return ownSql([&] {
    hv::db::Connection c;
    c.setConnectionString(suite_.connectionString(database));
    QList<QVariantList> list;
    for (const auto &row : c.select(sql).rows) list << QVariantList(row.cbegin(), row.cend());
    return list;
  });
}

QVariant CameraSuite::scalar(const QString &database, const QString &sql) const {
  const QList<QVariantList> r = rows(database, sql);
  // An empty result, or a first row without columns, gives an invalid QVariant.
  return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

void CameraSuite::addCamera(const QString &name, const QString &url, const QString &agencyKey, const QString &user,
                            const QString &password, const QVariant &rotation) const {
  ownSql([&] {
    hv::db::Connection c;
    c.setConnectionString(suite_.cfgConnectionString());
    // The counter is shared by every suite in the process, so keys stay distinct: the third call
    // stores "TestCamera000000000003", 22 characters.
    static int n = 0;
    c.execute(QStringLiteral("INSERT INTO CfgIPCamera (CameraName, CameraURL, UserName, \"Password\", RotationAngle, "
                             "AgencyFKey, UniqueKey) VALUES (:n, :u, :user, :pw, :r, :a, :k)"),
              {{QStringLiteral("n"), name},
               {QStringLiteral("u"), url},
               {QStringLiteral("user"), user},
               {QStringLiteral("pw"), password},
               {QStringLiteral("r"), rotation},
               {QStringLiteral("a"), agencyKey},
               {QStringLiteral("k"), QStringLiteral("TestCamera%1").arg(++n, 12, 10, QLatin1Char('0'))}});
  });
}

QStringList CameraSuite::cameraRows() const {
  QStringList list;
  for (const QVariantList &r :
       rows(QStringLiteral("CFG"), QStringLiteral("SELECT CameraName, CameraURL, UserName, \"Password\", "
                                                  "RotationAngle, AgencyFKey FROM CfgIPCamera"))) {
    QStringList cells;
    // NULL is spelled out so it differs from an empty string, e.g. a rotation never written.
    for (const QVariant &v : r) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    list << cells.join(u'|');
  }
  // Sorting makes comparisons independent of the table's row order.
  list.sort();
  return list;
}

// ---------------------------------------------------------------------------

MjpegCamera::MjpegCamera(const QString &user, const QString &password, bool silent)
    : user_(user), password_(password), silent_(silent) {
  start();
  // Blocks until run() has bound the port, so port() and url() are valid once the constructor
  // returns.
  ready_.acquire();  // listening
}

MjpegCamera::~MjpegCamera() {
  // quit ends exec() in run(); wait must follow, because the connection lambdas capture run()'s
  // locals and this object by reference.
  quit();
  wait();
}

QString MjpegCamera::url() const { return QStringLiteral("http://127.0.0.1:%1/video.mjpg").arg(port_); }

QStringList MjpegCamera::requests() const {
  QMutexLocker lock(&mutex_);
  return requests_;
}

void MjpegCamera::run() {
  QTcpServer server;
  // Port 0 lets the system choose a free port.
  server.listen(QHostAddress::LocalHost, 0);
  port_ = server.serverPort();
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(QColor(40, 90, 160));
  {
    QPainter p(&picture);
    p.fillRect(100, 60, 120, 120, Qt::yellow);
  }
  QByteArray jpeg;
  {
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    picture.save(&b, "JPG", 85);
  }
  const QByteArray expected =
      "Basic " + (user_.toUtf8() + ':' + password_.toUtf8()).toBase64();
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
    while (QTcpSocket *socket = server.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      // Each connection gets its own buffer, kept alive by the lambda's shared_ptr copy, and it
      // collects bytes until a blank line ends the headers.
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, buffer] {
        buffer->append(socket->readAll());
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        QByteArray authorization;
        for (const QByteArray &l : lines)
          if (l.toLower().startsWith("authorization:")) authorization = l.mid(14).trimmed();
        {
          QMutexLocker lock(&mutex_);
          // Logged under the mutex because requests() is read from another thread; silent and
          // rejected requests are logged too.
          requests_ << QString::fromUtf8(lines.value(0).trimmed() + " | " + authorization);
        }
        // Silent mode reads and logs but never answers, leaving the connection open.
        if (silent_) return;
        if (authorization != expected) {
          socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"camera\"\r\n"
                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
          socket->disconnectFromHost();
          return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=frame\r\n"
                      "Cache-Control: no-cache\r\nConnection: close\r\n\r\n");
        // The timer is the socket's child, so it goes when the socket is deleted after
        // disconnecting.
        auto *timer = new QTimer(socket);
        // jpeg is captured by reference; it lives in run()'s frame until exec() returns.
        auto sendFrame = [socket, &jpeg] {
          socket->write("--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
                        "\r\n\r\n");
          socket->write(jpeg);
          socket->write("\r\n");
        };
        QObject::connect(timer, &QTimer::timeout, socket, sendFrame);
        // 66 ms gives about 15 frames a second; the first frame goes out at once.
        timer->start(66);
        sendFrame();
      });
    }
  });
  ready_.release();
  exec();
}

// ---------------------------------------------------------------------------

RtspCamera::RtspCamera(const QString &user, const QString &password) {
  server_.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/halvern_rtsp_test_camera"));
  server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server_.start();
  // If the program does not start, port_ stays 0 and listening() is false.
  if (!server_.waitForStarted(10000)) return;
  // Two lines, user then password, which is the order in which the helper reads them.
  server_.write((user + u'\n' + password + u'\n').toUtf8());  // never on the command line
  // With no reply within 10 seconds the port stays 0.
  if (server_.waitForReadyRead(10000)) port_ = server_.readLine().trimmed().toInt();
}

RtspCamera::~RtspCamera() {
  // Closing standard input is the helper's signal to stop; it is killed if it has not finished
  // within 5 seconds.
  server_.closeWriteChannel();
  if (!server_.waitForFinished(5000)) server_.kill();
  server_.waitForFinished(1000);
}

QString RtspCamera::url() const { return QStringLiteral("rtsp://127.0.0.1:%1/camera").arg(port_); }

}  // namespace hv::test
