#pragma once
// The scanning window: one page from a scanner, shown, copied to the
// clipboard, printed, and handed back as a JPEG image on "Save Image".
#include "devices/capture/sanescanner.h"
#include "foundation/forms/themeforms.h"

#include <QImage>
#include <QPageLayout>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QPushButton;
class QToolButton;

// The scanned page: centred and/or fitted to the control (keeping its
// proportions) as chosen.
class TScannedImageView : public QWidget {
  Q_OBJECT
 public:
  explicit TScannedImageView(QWidget *parent = nullptr);
  QImage picture() const { return picture_; }
  void setPicture(const QImage &picture);
  bool center() const { return center_; }
  bool bestFit() const { return bestFit_; }
  void setCenter(bool on);
  void setBestFit(bool on);
  // Where the picture is drawn inside `area`.
  QRect placement(const QRect &area) const;

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  QImage picture_;
  bool center_ = true;
  bool bestFit_ = true;
};

class TfrmScanImage : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmScanImage(QWidget *parent = nullptr);
  ~TfrmScanImage() override;

  // The shown page as a JPEG file's bytes; empty when no page is shown.
  QByteArray GetJPEGImage() const;
  // The shown page (null when none).
  QImage GetPicture() const;
  void setPicture(const QImage &picture);

  // The scanners SANE offers; FSelectedSource indexes this list.
  const QList<hv::capture::ScanSource> &Sources() const { return sources_; }
  int SelectedSource() const { return FSelectedSource; }
  // The printer Print Image prints on (its dialog starts from it).
  QPrinter *Printer() const { return printer_.get(); }

  void SelectScanner();
  void ScanImage();
  void PrintImage(QPageLayout::Orientation orientation);

  TScannedImageView *imgScannedImage = nullptr;
  QToolButton *btnScanningOptions = nullptr;
  QPushButton *btnCopyToClipboard = nullptr;
  QPushButton *btnClearImage = nullptr;
  QPushButton *btnSaveImage = nullptr;
  QPushButton *btnCancel = nullptr;
  QMenu *pmScanningOptions = nullptr;
  QAction *actSelectScanner = nullptr;
  QAction *actScanImage = nullptr;
  QAction *actPortrait = nullptr;
  QAction *actLandscape = nullptr;
  QAction *actCenter = nullptr;
  QAction *actBestFit = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void UpdateCaption();
  void UpdateActions();
  // The scanner's own settings, asked of the officer and applied to
  // `device`; false when cancelled or refused. `chosen` gets the settings
  // the officer changed, in the order they were applied.
  bool AskSettings(hv::capture::ScanDevice &device, QList<QPair<QString, QString>> *chosen);

  // Makes the scan in the scanning program and waits for its result.
  hv::capture::ScanResult RunScanProgram(const QString &device, const QList<QPair<QString, QString>> &settings);

  std::unique_ptr<hv::capture::SaneSession> session_;
  QList<hv::capture::ScanSource> sources_;
  int FSelectedSource = 0;
  std::unique_ptr<QPrinter> printer_;
  bool scanning_ = false;
  bool sized_ = false;
};
