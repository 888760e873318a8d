#include "platform/ui/dbimage.h"

#include <QResizeEvent>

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
  QPixmap p;
  if (!bytes.isEmpty()) p.loadFromData(bytes);
  pixmap_ = p;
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
