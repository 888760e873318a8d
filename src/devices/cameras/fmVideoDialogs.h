#pragma once
// The capture device's own settings behind "Video Format..." (the
// picture formats the device offers) and "Video Display..." (its picture
// controls: brightness, contrast, ...).
#include "devices/cameras/videodevices.h"
#include "foundation/forms/themeforms.h"

#include <QList>

#include <functional>

class QListWidget;

// Chooses one of the device's formats (size and subtype).
class TfrmVideoFormat : public TOrnThemeForm {
  Q_OBJECT
 public:
  TfrmVideoFormat(const QList<hv::cameras::VideoFormatInfo> &formats, const QString &currentSize,
                  const QString &currentSubtype, QWidget *parent = nullptr);
  // The chosen format (an empty one when the device offers none).
  hv::cameras::VideoFormatInfo chosen() const;
  QListWidget *lstFormats = nullptr;

 private:
  QList<hv::cameras::VideoFormatInfo> formats_;
};

// The device's picture controls, applied as they are moved; Cancel puts
// the values back as they were.
class TfrmVideoDisplay : public TOrnThemeForm {
  Q_OBJECT
 public:
  using Setter = std::function<bool(quint32 control, int value)>;
  TfrmVideoDisplay(const QList<hv::cameras::VideoControl> &controls, Setter set, QWidget *parent = nullptr);
  void done(int r) override;

 private:
  QList<hv::cameras::VideoControl> controls_;
  Setter set_;
};
