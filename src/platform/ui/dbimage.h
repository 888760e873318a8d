#pragma once
// A read-only picture bound to a blob field: the picture of the dataset's
// current record, stretched to the control, read by the picture-blob reader
// (icons, bitmaps, JPEG images; see platform/picture/pictureblob.h). A value
// of another kind, an unreadable one or none shows nothing and hasPicture()
// is false.
#include <QLabel>
#include <QPixmap>

#include "platform/ui/dataeditors.h"

namespace hv::ui {

class DBImage : public DataAware<QLabel> {
  Q_OBJECT
 public:
  explicit DBImage(QWidget *parent = nullptr);

  bool hasPicture() const { return !pixmap_.isNull(); }
  const QPixmap &picture() const { return pixmap_; }

 signals:
  // The shown picture changed (record, value or state).
  void pictureChanged(bool hasPicture);

 protected:
  void resizeEvent(QResizeEvent *e) override;

 private:
  void showValue();
  void fit();
  QPixmap pixmap_;
  QByteArray bytes_;
};

}  // namespace hv::ui
