#include "platform/ui/dbimage.h"

#include <QResizeEvent>

#include "platform/picture/pictureblob.h"

namespace hv::ui {

DBImage::DBImage(QWidget *parent) : DataAware<QLabel>(parent) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(16, 16);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  connect(&link_, &FieldLink::changed, this, &DBImage::showValue);
}

void DBImage::showValue() {
  hv::db::Field *f = link_.field();
  const QByteArray bytes = f && !f->isNull() ? f->asBytes() : QByteArray();
  bytes_ = bytes;
  // The field's picture as assigning it gives it: a value of no known
  // picture kind, or one its kind's reader cannot read, shows nothing.
  hv::picture::Picture picture;
  try {
    if (auto *enh = dynamic_cast<hv::picture::TEnhBlobField *>(f))
      enh->AssignTo(picture);
    else
      hv::picture::PictureBlobReader(bytes).assignTo(picture);
  } catch (const hv::picture::PictureError &) {
    picture.clear();
  }
  pixmap_ = picture.isEmpty() ? QPixmap() : QPixmap::fromImage(picture.image());
  fit();
  emit pictureChanged(!pixmap_.isNull());
}

void DBImage::fit() {
  if (pixmap_.isNull()) {
    clear();
    return;
  }
  setPixmap(pixmap_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void DBImage::resizeEvent(QResizeEvent *e) {
  QLabel::resizeEvent(e);
  fit();
}

}  // namespace hv::ui
