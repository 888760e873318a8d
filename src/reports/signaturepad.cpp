/*
 * Captures a signature on an on-screen pad and turns it into a picture and a sealed string. Pen
 * points are stored in widget-relative coordinates from 0 to 1, so render can redraw them at any
 * size, for example the widget for painting or the configured bitmap size for BitMapBufferWrite.
 * The sealed string is the serialized points encrypted with AES-256-GCM under a key that is the
 * SHA-256 digest of a file's bytes. openPenPoints or openSignatureBinding reverse it only when
 * given the same file content. createPad builds pads through a replaceable factory and falls back
 * to OnScreenPad.
 */
#include "reports/signaturepad.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace hv::reports {

SignaturePad::~SignaturePad() = default;

// ---------------------------------------------------------------- binding

namespace {
// Marks a sealed string. openPenPoints rejects any string that does not start with it.
constexpr char kSealPrefix[] = "HVSIG1:";
// A 12-byte GCM nonce and a 16-byte authentication tag; both are stored in front of the
// ciphertext.
constexpr int kIvLen = 12, kTagLen = 16;

QByteArray fileKey(const QByteArray &fileBytes) {
  // The 32-byte SHA-256 digest serves as the 256-bit AES key, so any change to the file's bytes
  // gives a different key.
  QByteArray key(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const unsigned char *>(fileBytes.constData()), size_t(fileBytes.size()),
         reinterpret_cast<unsigned char *>(key.data()));
  return key;
}

QByteArray serialize(const QVector<PenPoint> &points) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setVersion(QDataStream::Qt_6_0);
  // Layout: a 32-bit point count, then x, y, pressure and pen-down per point, using Qt 6.0 stream
  // rules so that deserialize reads the same encoding.
  s << quint32(points.size());
  for (const PenPoint &p : points) s << p.pos.x() << p.pos.y() << p.pressure << p.penDown;
  return out;
}

std::optional<QVector<PenPoint>> deserialize(const QByteArray &in) {
  QDataStream s(in);
  s.setVersion(QDataStream::Qt_6_0);
  quint32 n = 0;
  s >> n;
  // An oversized count is refused before reserve is called, which keeps a bad count from forcing a
  // huge allocation.
  if (n > 10'000'000) return std::nullopt;
  QVector<PenPoint> points;
  points.reserve(int(n));
  for (quint32 i = 0; i < n; ++i) {
    double x, y, pr;
    bool down;
    s >> x >> y >> pr >> down;
    points.push_back({QPointF(x, y), pr, down});
  }
  // A truncated or short stream sets the status, so partial input yields no points rather than
  // zero-filled ones.
  if (s.status() != QDataStream::Ok) return std::nullopt;
  return points;
}
}  // namespace

QString sealPenPoints(const QVector<PenPoint> &points, const QByteArray &fileBytes) {
  const QByteArray key = fileKey(fileBytes);
  const QByteArray plain = serialize(points);
  QByteArray iv(kIvLen, '\0');
  // A fresh random nonce for each seal. If none can be drawn, the result is an empty string.
  if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvLen) != 1) return {};
  // GCM adds no padding, so the output is as long as the input; the spare 16 bytes are cut off by
  // the truncate below.
  QByteArray cipher(plain.size() + 16, '\0');
  QByteArray tag(kTagLen, '\0');
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  int len = 0, total = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                               reinterpret_cast<const unsigned char *>(iv.constData())) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &len,
                              reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + total, &len) == 1;
  total += len;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) == 1;
  EVP_CIPHER_CTX_free(ctx);
  // Any failed step, including a failed context allocation, gives an empty string.
  if (!ok) return {};
  cipher.truncate(total);
  // The result is the prefix followed by base64 of nonce, tag and ciphertext, which is the order
  // openPenPoints splits it back into.
  return QString::fromLatin1(kSealPrefix) + QString::fromLatin1((iv + tag + cipher).toBase64());
}

std::optional<QVector<PenPoint>> openPenPoints(const QString &sigString, const QByteArray &fileBytes) {
  if (!sigString.startsWith(QLatin1String(kSealPrefix))) return std::nullopt;
  const QByteArray raw = QByteArray::fromBase64(sigString.mid(int(qstrlen(kSealPrefix))).toLatin1());
  // Shorter than nonce plus tag means there is nothing to decrypt.
  if (raw.size() < kIvLen + kTagLen) return std::nullopt;
  const QByteArray iv = raw.left(kIvLen), tag = raw.mid(kIvLen, kTagLen), cipher = raw.mid(kIvLen + kTagLen);
  const QByteArray key = fileKey(fileBytes);
  QByteArray plain(cipher.size() + 16, '\0');
  EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
  int len = 0, total = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                               reinterpret_cast<const unsigned char *>(iv.constData())) == 1 &&
            EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &len,
                              reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1;
  total = len;
  // The expected tag must be set before the final call; DecryptFinal fails when the tag does not
  // match the key and data, so a wrong file or an altered string gives nullopt.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagLen, const_cast<char *>(tag.constData())) == 1;
  ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  // The final length is added only on success, and the decrypted bytes are then checked again by
  // deserialize.
  total += len;
  plain.truncate(total);
  return deserialize(plain);
}

std::optional<QVector<PenPoint>> openSignatureBinding(const QString &sigString, const QString &filePath) {
  QFile f(filePath);
  // An unreadable file gives nullopt, the same result as a failed seal check.
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return openPenPoints(sigString, f.readAll());
}

// ---------------------------------------------------------------- on-screen pad

OnScreenPad::OnScreenPad(QWidget *parent) : QWidget(parent) {
  // With tablet tracking off, tablet move events come only while the pen is in contact, not while
  // it hovers.
  setAttribute(Qt::WA_TabletTracking, false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setCursor(Qt::CrossCursor);
  setMinimumSize(240, 60);
  setToolTip(tr("Sign here with the pen or the mouse"));
}

void OnScreenPad::ClearTablet() {
  points_.clear();
  penDown_ = false;
  update();
}

void OnScreenPad::addPoint(QPointF widgetPos, double pressure, bool penDown) {
  // Points are taken only while state_ is 1 and the widget has a size, which also keeps the
  // divisions below away from zero.
  if (state_ != 1 || width() <= 0 || height() <= 0) return;
  // Positions are stored relative to the widget size and clamped to 0 to 1. For example, x 120 on
  // a 240-wide pad is stored as 0.5.
  const QPointF pos(qBound(0.0, widgetPos.x() / width(), 1.0), qBound(0.0, widgetPos.y() / height(), 1.0));
  points_.push_back({pos, qBound(0.0, pressure, 1.0), penDown});
  update();
}

void OnScreenPad::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  penDown_ = true;
  // The mouse has no pressure, so it uses a fixed 0.5. The first point of a stroke is stored with
  // pen-down false, so no line joins it to the previous stroke.
  addPoint(e->position(), 0.5, false);
}

void OnScreenPad::mouseMoveEvent(QMouseEvent *e) {
  if (penDown_) addPoint(e->position(), 0.5, true);
}

void OnScreenPad::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) penDown_ = false;
}

void OnScreenPad::tabletEvent(QTabletEvent *e) {
  switch (e->type()) {
    case QEvent::TabletPress:
      penDown_ = true;
      addPoint(e->position(), e->pressure(), false);
      break;
    case QEvent::TabletMove:
      if (penDown_) addPoint(e->position(), e->pressure(), true);
      break;
    case QEvent::TabletRelease:
      penDown_ = false;
      break;
    default:
      break;
  }
  // Accepting the event stops Qt from also delivering it as a mouse event, which would add each
  // point twice.
  e->accept();
}

QImage OnScreenPad::render(QSize size, bool mono) const {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, !mono);
  // The pen width of the picture is in thousandths of an inch at the
  // pad's resolution; the pressure scales it (full width at full pressure).
  const double baseWidth = qMax(1.0, settings.imagePenWidth * size.width() / 1000.0);
  for (int i = 1; i < points_.size(); ++i) {
    const PenPoint &a = points_[i - 1], &b = points_[i];
    // A segment is drawn only into a pen-down point, so the gap between strokes stays empty.
    if (!b.penDown) continue;
    // Pressure 0.5 gives baseWidth, 1.0 gives 1.5 times baseWidth, and 0 gives half of it. The
    // result is never less than 1 pixel.
    const double w = qMax(1.0, baseWidth * (0.5 + b.pressure));
    p.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(a.pos.x() * size.width(), a.pos.y() * size.height()),
               QPointF(b.pos.x() * size.width(), b.pos.y() * size.height()));
  }
  p.end();
  return img;
}

void OnScreenPad::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, render(size(), false));
  p.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
  // A dashed signing line at three quarters of the height, drawn over the strokes but not part of
  // the rendered picture.
  p.drawLine(10, height() * 3 / 4, width() - 10, height() * 3 / 4);
  if (state_ == 1) {
    p.setPen(Qt::darkGray);
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignTop | Qt::AlignLeft, tr("Sign here"));
  }
}

void OnScreenPad::BitMapBufferWrite() {
  // A size of zero or less in the settings falls back to 422 by 74.
  const QSize size(settings.imageXSize > 0 ? settings.imageXSize : 422, settings.imageYSize > 0 ? settings.imageYSize : 74);
  QImage img = render(size, true);
  if (settings.imageTimeStamp) {
    // The time is fixed on the first write and reused by later writes, so repeated writes keep the
    // same stamp.
    if (!stamp_.isValid()) stamp_ = QDateTime::currentDateTime();
    QPainter p(&img);
    QFont f(QStringLiteral("Arial"));
    // Size and position are given in the pad's units (1/1000 of the
    // picture's width for the position, 1/10 point for the size).
    f.setPixelSize(qMax(6, settings.imageTimeStampSize / 12));
    p.setFont(f);
    p.setPen(Qt::black);
    // For example, a position of 2000 on a 422-wide picture starts the text at 211 pixels. The
    // text fills the rest of the width along the bottom edge.
    const int x = settings.imageTimeStampPosX * size.width() / 4000;
    p.drawText(QRect(x, size.height() - f.pixelSize() - 2, size.width() - x, f.pixelSize() + 2),
               Qt::AlignLeft | Qt::AlignVCenter, stamp_.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
  }
  // Threshold dithering turns the black-on-white strokes into pure black and white. The BMP then
  // replaces the previous contents of buffer_.
  const QImage mono = img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  buffer_.clear();
  QBuffer out(&buffer_);
  out.open(QIODevice::WriteOnly);
  mono.save(&out, "BMP");
}

void OnScreenPad::AutoKeyFinish() {
  keyBytes_.clear();
  keyReady_ = false;
  QFile f(keyFile_);
  // If the key file cannot be read, keyBytes_ stays empty and keyReady_ stays false, so SigString
  // returns an empty string.
  if (!f.open(QIODevice::ReadOnly)) return;
  keyBytes_ = f.readAll();
  keyReady_ = true;
}

QString OnScreenPad::SigString() {
  // Empty unless the key file was read and encryption_ is non-zero; otherwise the points are
  // sealed with the key file's contents.
  if (!keyReady_ || encryption_ == 0) return {};
  return sealPenPoints(points_, keyBytes_);
}

// ---------------------------------------------------------------- factory

namespace {
PadFactory &padFactory() {
  // A function-local static, so the factory exists on first use regardless of the order in which
  // files are initialized.
  static PadFactory factory;
  return factory;
}
}  // namespace

void setPadFactory(PadFactory factory) { padFactory() = std::move(factory); }

std::unique_ptr<SignaturePad> createPad(int comPort, QWidget *parent) {
  // An installed factory takes precedence and may return null. The port is set only on a pad that
  // was actually created.
  std::unique_ptr<SignaturePad> pad = padFactory() ? padFactory()(comPort, parent) : std::make_unique<OnScreenPad>(parent);
  if (pad) pad->setTabletComPort(comPort);
  return pad;
}

}  // namespace hv::reports
