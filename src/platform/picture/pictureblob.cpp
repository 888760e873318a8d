#include "platform/picture/pictureblob.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cstdio>
#include <cstring>

#include <libwmf/api.h>
#include <libwmf/gd.h>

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

// The folder libwmf takes its standard fonts from (Debian's
// fonts-urw-base35).
const QString kMetafileFontDir = QStringLiteral("/usr/share/fonts/type1/urw-base35");

bool metafileFontsInstalled() {
  return !QDir(kMetafileFontDir).entryList({QStringLiteral("*.t1"), QStringLiteral("*.pfb")}, QDir::Files).isEmpty();
}

// A placeable metafile drawn by libwmf at 96 dots per inch, read back from
// the PNG it writes.
QImage drawMetafile(const QByteArray &bytes) {
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  wmfAPI *api = nullptr;
  if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    throw PictureError(QStringLiteral("The metafile reader cannot be started."));
  }
  std::FILE *png = std::tmpfile();
  bool opened = false;
  auto finish = [&] {
    if (opened) wmf_mem_close(api);
    wmf_api_destroy(api);
    if (png) std::fclose(png);
  };
  QByteArray data = bytes;
  wmfD_Rect box;
  unsigned int width = 0, height = 0;
  wmf_gd_t *gd = WMF_GD_GetData(api);
  opened = png && wmf_mem_open(api, reinterpret_cast<unsigned char *>(data.data()), long(data.size())) == wmf_E_None;
  if (!opened || wmf_scan(api, 0, &box) != wmf_E_None || wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None || width == 0 ||
      height == 0 || width > 20000 || height > 20000 || !(gd->flags & WMF_GD_SUPPORTS_PNG)) {
    finish();
    // libwmf loads its fonts while it scans, whether or not the metafile
    // writes text, and fails every metafile without them.
    if (!metafileFontsInstalled())
      throw PictureError(QStringLiteral("The metafile cannot be drawn: the fonts for metafiles are not installed (%1).").arg(kMetafileFontDir));
    throw PictureError(QStringLiteral("The metafile cannot be read."));
  }
  gd->type = wmf_gd_png;
  gd->flags |= WMF_GD_OUTPUT_FILE;
  gd->file = png;
  gd->bbox = box;
  gd->width = width;
  gd->height = height;
  const bool played = wmf_play(api, 0, &box) == wmf_E_None;
  QByteArray out;
  if (played) {
    std::fflush(png);
    std::rewind(png);
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, png)) > 0;) out.append(buffer, qsizetype(n));
  }
  finish();
  QImage img;
  if (!played || !img.loadFromData(out, "png")) throw PictureError(QStringLiteral("The metafile cannot be read."));
  return img;
}

}  // namespace

void Graphic::loadFromBytes(const QByteArray &bytes) {
  if (kind_ == GraphicKind::Metafile) {
    image_ = drawMetafile(bytes);
    return;
  }
  const char *format = readerFormat(kind_);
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
