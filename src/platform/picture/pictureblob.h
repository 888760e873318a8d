#pragma once
// Pictures stored in blob columns as the picture file's bytes, without a
// header naming their kind: the kind is told by the value's first two
// bytes and each kind is read by its own reader. Data-aware picture
// controls and report images fill their pictures through here, and start-up
// makes every blob field of every dataset a picture-aware one.
#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <memory>
#include <stdexcept>

#include "platform/db/field.h"

namespace hv::picture {

// The graphic classes a picture can hold.
enum class GraphicKind { Icon, Bitmap, Metafile, Jpeg, Png, Gif };

// A value a graphic's reader cannot read.
class PictureError : public std::runtime_error {
 public:
  explicit PictureError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// One graphic of one kind. Loading reads the bytes with that kind's reader
// alone (a bitmap reads only bitmaps).
class Graphic {
 public:
  explicit Graphic(GraphicKind kind) : kind_(kind) {}
  virtual ~Graphic() = default;
  GraphicKind kind() const { return kind_; }
  bool isEmpty() const { return image_.isNull(); }
  const QImage &image() const { return image_; }
  QImage &image() { return image_; }
  void loadFromBytes(const QByteArray &bytes);

 private:
  GraphicKind kind_;
  QImage image_;
};

// A bitmap: a graphic whose size stays when another picture is drawn on it.
class Bitmap : public Graphic {
 public:
  Bitmap() : Graphic(GraphicKind::Bitmap) {}
  explicit Bitmap(QSize size);
};

// A picture holds one graphic of any kind, or none.
class Picture {
 public:
  Graphic *graphic() const { return graphic_.get(); }
  void setGraphic(std::unique_ptr<Graphic> g) { graphic_ = std::move(g); }
  void clear() { graphic_.reset(); }
  bool isEmpty() const { return !graphic_ || graphic_->isEmpty(); }
  QImage image() const { return graphic_ ? graphic_->image() : QImage(); }

 private:
  std::unique_ptr<Graphic> graphic_;
};

// The kind told by the value's first two bytes read as one little-endian
// word: 0x0000 icon, 0x4D42 ("BM") bitmap, 0xCDD7 placeable metafile,
// 0xD8FF JPEG; false for anything else (PNG and GIF among them).
bool graphicKindOf(const QByteArray &value, GraphicKind *kind);

// Reads one stored value into pictures, bitmaps, graphics and string lists.
class PictureBlobReader {
 public:
  explicit PictureBlobReader(QByteArray value) : value_(std::move(value)) {}

  // A picture gets a new graphic of the value's kind, loaded from it; a
  // value of no known kind clears the picture.
  void saveToPicture(Picture &picture) const;
  // The graphic loads itself from the whole value; an empty value leaves
  // it as it is.
  void saveToAnyImage(Graphic &graphic) const;
  // A bitmap loads from the value, after the 8-byte graphic-field header
  // when there is one (count 1, type 0x0100, the size of what follows).
  void saveToBitmap(Bitmap &bitmap) const;
  // One line per line of the value's text.
  void saveToStrings(QStringList &strings) const;

  // Assigning the value: a string list, a bitmap (a JPEG is drawn onto it
  // at its top-left corner at its own size, the bitmap keeping its size),
  // a picture, any other graphic.
  void assignTo(QStringList &strings) const { saveToStrings(strings); }
  void assignTo(Bitmap &bitmap) const;
  void assignTo(Picture &picture) const { saveToPicture(picture); }
  void assignTo(Graphic &graphic) const;

 private:
  QByteArray value_;
};

// A blob field that reads its value as a picture.
class TEnhBlobField : public hv::db::Field {
 public:
  using hv::db::Field::Field;
  virtual void SaveToPicture(Picture &picture) const { reader().saveToPicture(picture); }
  virtual void SaveToAnyImage(Graphic &graphic) const { reader().saveToAnyImage(graphic); }
  void SaveToBitmap(Bitmap &bitmap) const { reader().saveToBitmap(bitmap); }
  void SaveToStrings(QStringList &strings) const { reader().saveToStrings(strings); }
  template <class Dest>
  void AssignTo(Dest &dest) const {
    reader().assignTo(dest);
  }

 private:
  PictureBlobReader reader() const { return PictureBlobReader(isNull() ? QByteArray() : asBytes()); }
};

// The same for picture columns declared as such.
class TEnhGraphicField : public TEnhBlobField {
 public:
  using TEnhBlobField::TEnhBlobField;
};

// Makes TEnhBlobField the default class of blob fields (start-up), and puts
// the plain field back (shutdown).
void InstallPictureFieldClasses();
void UninstallPictureFieldClasses();

}  // namespace hv::picture
