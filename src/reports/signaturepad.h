#pragma once
// Signature pads. SignaturePad is the interface a pad driver offers to the
// pad frames: connection, capture on and off, the pen points, the picture
// of the signature and the binding of the signature to a signed file.
// Calls for a pad's own display do nothing on a pad without one.
// OnScreenPad is the pad built into the program: a widget signed with a
// pen, a tablet or the mouse, always connected.
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace hv::reports {

struct PenPoint {
  QPointF pos;        // in pad units (0 .. 1 across the signing window)
  double pressure;    // 0 .. 1; the mouse signs at 0.5
  bool penDown;       // false: the first point of a new stroke
};

class SignaturePad {
 public:
  virtual ~SignaturePad();
  // The widget the pad shows in its frame (may be a status-only widget).
  virtual QWidget *widget() = 0;

  // Connection.
  virtual void setTabletComPort(int port) = 0;
  virtual bool TabletConnectQuery() = 0;
  // Size of the pad's display; 0 for a pad without one.
  virtual int GetLCDSize() = 0;

  // Capture: 1 on, 0 off.
  virtual int TabletState() const = 0;
  virtual void setTabletState(int state) = 0;
  virtual void ClearTablet() = 0;
  virtual int NumberOfTabletPoints() const = 0;

  // The pad's display and signing window.
  virtual void LCDWriteBitmap(int dest, int mode, int x, int y, int w, int h, const QImage &picture) = 0;
  virtual void LCDSetWindow(int x, int y, int w, int h) = 0;
  virtual void SetSigWindow(int coords, int x, int y, int w, int h) = 0;
  virtual void ClearSigWindow(int inside) = 0;
  virtual void LCDRefresh(int mode, int x, int y, int w, int h) = 0;
  virtual void setLCDCaptureMode(int mode) = 0;
  virtual void LCDSetTabletMap(int type, int xSize, int ySize, int xStart, int yStart, int xStop, int yStop) = 0;

  // Display and picture settings.
  struct Settings {
    int displayAnnotateSize = 0, displayTimeStampSize = 0;
    bool displayAnnotate = false, displayTimeStamp = false, saveSigInfo = false;
    int imageFileFormat = 0, imageXSize = 422, imageYSize = 74, imagePenWidth = 14;
    bool imageTimeStamp = false;
    int imageTimeStampSize = 0, imageTimeStampPosX = 0;
    int justifyX = 0, justifyY = 0, justifyMode = 0;
    int tabletXStart = 0, tabletXStop = 0, tabletYStart = 0, tabletYStop = 0;
    int tabletLogicalXSize = 0, tabletLogicalYSize = 0;
  };
  Settings settings;
  // Stamps the picture with the current time.
  virtual void AutoTimeStamp() = 0;

  // The signature picture as file bytes.
  virtual void BitMapBufferWrite() = 0;
  virtual QByteArray GetBitmapBufferBytes() = 0;
  virtual void BitMapBufferClose() = 0;

  // Binding: the key data is a file; the signature string is the pen
  // points sealed so that they open against that file only.
  virtual void setAutoKeyData(const QString &filePath) = 0;
  virtual void AutoKeyFinish() = 0;
  virtual void setEncryptionMode(int mode) = 0;
  virtual QString SigString() = 0;
};

// Seals pen points under the SHA-256 of a file's bytes (AES-256-GCM), and
// opens them again; nothing opens when the file differs in any byte.
QString sealPenPoints(const QVector<PenPoint> &points, const QByteArray &fileBytes);
std::optional<QVector<PenPoint>> openPenPoints(const QString &sigString, const QByteArray &fileBytes);
// Opens against a file on disk.
std::optional<QVector<PenPoint>> openSignatureBinding(const QString &sigString, const QString &filePath);

class OnScreenPad : public QWidget, public SignaturePad {
  Q_OBJECT
 public:
  explicit OnScreenPad(QWidget *parent = nullptr);

  QWidget *widget() override { return this; }
  void setTabletComPort(int port) override { port_ = port; }
  bool TabletConnectQuery() override { return true; }
  int GetLCDSize() override { return 0; }
  int TabletState() const override { return state_; }
  void setTabletState(int state) override { state_ = state; }
  void ClearTablet() override;
  int NumberOfTabletPoints() const override { return int(points_.size()); }
  void LCDWriteBitmap(int, int, int, int, int, int, const QImage &) override {}
  void LCDSetWindow(int, int, int, int) override {}
  void SetSigWindow(int, int, int, int, int) override {}
  void ClearSigWindow(int) override { ClearTablet(); }
  void LCDRefresh(int, int, int, int, int) override {}
  void setLCDCaptureMode(int) override {}
  void LCDSetTabletMap(int, int, int, int, int, int, int) override {}
  void AutoTimeStamp() override { stamp_ = QDateTime::currentDateTime(); }
  void BitMapBufferWrite() override;
  QByteArray GetBitmapBufferBytes() override { return buffer_; }
  void BitMapBufferClose() override { buffer_.clear(); }
  void setAutoKeyData(const QString &filePath) override { keyFile_ = filePath; }
  void AutoKeyFinish() override;
  void setEncryptionMode(int mode) override { encryption_ = mode; }
  QString SigString() override;

  const QVector<PenPoint> &points() const { return points_; }
  // The signature drawn at the given size (the picture and the screen).
  QImage render(QSize size, bool mono) const;
  QSize sizeHint() const override { return {345, 89}; }

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void tabletEvent(QTabletEvent *e) override;

 private:
  void addPoint(QPointF widgetPos, double pressure, bool penDown);

  int port_ = 0, state_ = 0, encryption_ = 0;
  bool penDown_ = false;
  QVector<PenPoint> points_;
  QDateTime stamp_;
  QByteArray buffer_;
  QString keyFile_;
  QByteArray keyBytes_;
  bool keyReady_ = false;
};

// Makes the pad of a signature field (by its port); the default makes an
// on-screen pad. Replaceable for vendor pads and tests.
using PadFactory = std::function<std::unique_ptr<SignaturePad>(int comPort, QWidget *parent)>;
void setPadFactory(PadFactory factory);
std::unique_ptr<SignaturePad> createPad(int comPort, QWidget *parent);

}  // namespace hv::reports
