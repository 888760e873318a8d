#include "platform/picture/pictureblob.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace hv::picture {

namespace {

const char *readerFormat(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Icon: return "ico";
    case GraphicKind::Bitmap: return "bmp";
    case GraphicKind::Jpeg: return "jpeg";
    case GraphicKind::Png: return "png";
    case GraphicKind::Gif: return "gif";
    case GraphicKind::Metafile: break;
  }
  return nullptr;
}

QString kindName(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Icon: return QStringLiteral("icon");
    case GraphicKind::Bitmap: return QStringLiteral("bitmap");
    case GraphicKind::Metafile: return QStringLiteral("metafile");
    case GraphicKind::Jpeg: return QStringLiteral("JPEG image");
    case GraphicKind::Png: return QStringLiteral("PNG image");
    case GraphicKind::Gif: return QStringLiteral("GIF image");
  }
  return {};
}

// The graphic-field header in front of a bitmap: count 1, type 0x0100 and
// the number of bytes after the header.
bool hasGraphicFieldHeader(const QByteArray &v) {
  if (v.size() < 8) return false;
  const auto *p = reinterpret_cast<const uchar *>(v.constData());
  return qFromLittleEndian<quint16>(p) == 1 && qFromLittleEndian<quint16>(p + 2) == 0x0100 &&
         qint64(qFromLittleEndian<quint32>(p + 4)) == v.size() - 8;
}

}  // namespace

void Graphic::loadFromBytes(const QByteArray &bytes) {
  const char *format = readerFormat(kind_);
  if (!format)
    throw PictureError(QStringLiteral("Windows metafile pictures cannot be shown on this system."));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  QImage img;
  if (!reader.read(&img))
    throw PictureError(QStringLiteral("The %1 cannot be read: %2").arg(kindName(kind_), reader.errorString()));
  image_ = img;
}

Bitmap::Bitmap(QSize size) : Graphic(GraphicKind::Bitmap) {
  image() = QImage(size, QImage::Format_RGB32);
  if (!image().isNull()) image().fill(Qt::white);
}

bool graphicKindOf(const QByteArray &value, GraphicKind *kind) {
  if (value.size() < 2) return false;
  switch (qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(value.constData()))) {
    case 0x0000: *kind = GraphicKind::Icon; return true;
    case 0x4D42: *kind = GraphicKind::Bitmap; return true;
    case 0xCDD7: *kind = GraphicKind::Metafile; return true;
    case 0xD8FF: *kind = GraphicKind::Jpeg; return true;
    default: return false;
  }
}

void PictureBlobReader::saveToPicture(Picture &picture) const {
  GraphicKind kind;
  if (!graphicKindOf(value_, &kind)) {
    picture.clear();
    return;
  }
  auto graphic = kind == GraphicKind::Bitmap ? std::make_unique<Bitmap>() : std::make_unique<Graphic>(kind);
  picture.setGraphic(std::move(graphic));
  saveToAnyImage(*picture.graphic());
}

void PictureBlobReader::saveToAnyImage(Graphic &graphic) const {
  if (value_.isEmpty()) return;
  graphic.loadFromBytes(value_);
}

void PictureBlobReader::saveToBitmap(Bitmap &bitmap) const {
  bitmap.loadFromBytes(hasGraphicFieldHeader(value_) ? value_.mid(8) : value_);
}

void PictureBlobReader::saveToStrings(QStringList &strings) const {
  QString text = QString::fromLocal8Bit(value_);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  if (text.endsWith(u'\n')) text.chop(1);
  strings = text.isEmpty() ? QStringList() : text.split(u'\n');
}

void PictureBlobReader::assignTo(Bitmap &bitmap) const {
  GraphicKind kind;
  if (!graphicKindOf(value_, &kind) || kind != GraphicKind::Jpeg) {
    saveToBitmap(bitmap);
    return;
  }
  Graphic jpeg(GraphicKind::Jpeg);
  jpeg.loadFromBytes(value_);
  if (bitmap.image().isNull()) return;  // nothing to draw on
  QPainter painter(&bitmap.image());
  painter.drawImage(QPoint(0, 0), jpeg.image());
}

void PictureBlobReader::assignTo(Graphic &graphic) const {
  if (auto *bitmap = dynamic_cast<Bitmap *>(&graphic)) {
    assignTo(*bitmap);
    return;
  }
  saveToAnyImage(graphic);
}

void InstallPictureFieldClasses() {
  hv::db::setDefaultFieldClass(hv::db::FieldType::Blob, [](hv::db::DataSet *ds, int index, const hv::db::FieldDef &def) {
    return std::make_unique<TEnhBlobField>(ds, index, def);
  });
}

void UninstallPictureFieldClasses() { hv::db::setDefaultFieldClass(hv::db::FieldType::Blob, nullptr); }

}  // namespace hv::picture
