#pragma once
// Fixtures of the camera tests: capture devices that are GStreamer test
// patterns (plugged in and out by the test), a demo suite with an officer
// signed in, and an MJPEG camera on the loopback interface with basic
// authentication.
#include "devices/cameras/videodevices.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <memory>

class TdtmAccess;
class TdtmMastCfg;

namespace hv::test {

// Test double of the workstation's capture devices: each device is a
// GStreamer videotestsrc of a fixed size.
class TestPatternDevices : public hv::cameras::VideoDevices {
  Q_OBJECT
 public:
  struct Device {
    QString name;
    QSize size;
  };
  explicit TestPatternDevices(QList<Device> devices = {});

  // Plugging in and out, as the system reports it.
  void plug(const QString &name, const QSize &size);
  void unplug(const QString &name);

  QList<hv::cameras::VideoDeviceInfo> devices() override;
  QStringList inputs(const QString &id) override;
  QList<hv::cameras::VideoFormatInfo> formats(const QString &id) override;
  QList<hv::cameras::VideoControl> controls(const QString &id) override;
  bool setControl(const QString &id, quint32 control, int value) override;
  std::unique_ptr<hv::cameras::FrameSource> open(const QString &id, int input,
                                                 const hv::cameras::VideoFormatInfo &format) override;

  QMap<quint32, int> controlValues;  // what setControl was given last
  QStringList opened;                 // "<name> <size> <subtype> input <n>" per open

 private:
  QList<Device> devices_;
};

// While it lives, TestPatternDevices are the workstation's devices.
class ScopedTestDevices {
 public:
  explicit ScopedTestDevices(QList<TestPatternDevices::Device> devices = {});
  ~ScopedTestDevices();
  TestPatternDevices &devices() { return *devices_; }

 private:
  TestPatternDevices *devices_;
};

// The demo suite with an officer signed in (DEMO_FA: full access to the
// jail configuration; DEMO_LA: none) and the master configuration.
class CameraSuite {
 public:
  explicit CameraSuite(const QString &userName = QStringLiteral("DEMO_FA"));
  ~CameraSuite();
  TempSuite &suite() { return suite_; }
  // A test's own statements and reads on a database of the suite.
  void exec(const QString &database, const QString &sql) const;
  QList<QVariantList> rows(const QString &database, const QString &sql) const;
  QVariant scalar(const QString &database, const QString &sql) const;
  // The agency keys of the demo suite.
  static QString hcsoKey() { return QStringLiteral("3UFqWRuBb3EVXqAXEwvP83"); }
  static QString apdKey() { return QStringLiteral("3Rfm4JgMN4Axnwbe58|rdF"); }
  // Stores a camera of an agency straight into the table.
  void addCamera(const QString &name, const QString &url, const QString &agencyKey = hcsoKey(),
                 const QString &user = QString(), const QString &password = QString(),
                 const QVariant &rotation = QVariant()) const;
  // The cameras in the table: "name|url|user|password|rotation|agency", sorted.
  QStringList cameraRows() const;

 private:
  TempSuite suite_;
  ProgramInSuite place_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
};

// A network camera on 127.0.0.1 sending a multipart MJPEG stream to a
// request with the right basic authentication (401 otherwise), or, when
// `silent`, accepting connections and never answering. Runs on a thread
// of its own, so that the window may wait for it.
class MjpegCamera : public QThread {
  Q_OBJECT
 public:
  MjpegCamera(const QString &user, const QString &password, bool silent = false);
  ~MjpegCamera() override;
  quint16 port() const { return port_; }
  QString url() const;
  // The requests' first lines and authorization headers, as received.
  QStringList requests() const;

 protected:
  void run() override;

 private:
  QString user_, password_;
  bool silent_;
  quint16 port_ = 0;
  mutable QMutex mutex_;
  QStringList requests_;
  QSemaphore ready_;
};

// A network camera speaking RTSP on 127.0.0.1 that asks for basic
// authentication: the program halvern_rtsp_test_camera (GStreamer's RTSP
// server, a test pattern as RTP/JPEG), run while this object lives.
class RtspCamera {
 public:
  RtspCamera(const QString &user, const QString &password);
  ~RtspCamera();
  RtspCamera(const RtspCamera &) = delete;
  RtspCamera &operator=(const RtspCamera &) = delete;
  QString url() const;
  bool listening() const { return port_ > 0; }

 private:
  QProcess server_;
  int port_ = 0;
};

}  // namespace hv::test
