#include "devices/capture/fmScanImage.h"

#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using hv::capture::ScanDevice;
using hv::capture::ScanSetting;

namespace {

const QString kNotInstalled = QStringLiteral("TWAIN is not installed.");

QString sourceText(const hv::capture::ScanSource &s) {
  return QStringLiteral("%1 %2 (%3)").arg(s.vendor, s.model, s.name);
}

}  // namespace

// ---------------------------------------------------------------------------

TScannedImageView::TScannedImageView(QWidget *parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Dark);
}

void TScannedImageView::setPicture(const QImage &picture) {
  picture_ = picture;
  update();
}
void TScannedImageView::setCenter(bool on) {
  center_ = on;
  update();
}
void TScannedImageView::setBestFit(bool on) {
  bestFit_ = on;
  update();
}

QRect TScannedImageView::placement(const QRect &area) const {
  if (picture_.isNull()) return {};
  QSize size = picture_.size();
  if (bestFit_) size.scale(area.size(), Qt::KeepAspectRatio);
  QPoint at = area.topLeft();
  if (center_) at += QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
  return QRect(at, size);
}

void TScannedImageView::paintEvent(QPaintEvent *) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(placement(rect()), picture_);
}

// ---------------------------------------------------------------------------

TfrmScanImage::TfrmScanImage(QWidget *parent) : TOrnThemeForm(parent), printer_(new QPrinter) {
  setObjectName(QStringLiteral("frmScanImage"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);

  pmScanningOptions = new QMenu(this);
  actSelectScanner = pmScanningOptions->addAction(QStringLiteral("Select Scanner"));
  actScanImage = pmScanningOptions->addAction(QStringLiteral("Scan Image"));
  QMenu *print = pmScanningOptions->addMenu(QStringLiteral("Print Image"));
  actPortrait = print->addAction(QStringLiteral("Portrait"));
  actLandscape = print->addAction(QStringLiteral("Landscape"));
  pmScanningOptions->addSeparator();
  actCenter = pmScanningOptions->addAction(QStringLiteral("Center"));
  actBestFit = pmScanningOptions->addAction(QStringLiteral("Best Fit"));
  actCenter->setCheckable(true);
  actBestFit->setCheckable(true);
  actCenter->setChecked(true);
  actBestFit->setChecked(true);

  btnScanningOptions = new QToolButton(this);
  btnScanningOptions->setText(QStringLiteral("Scanning Options..."));
  btnScanningOptions->setMenu(pmScanningOptions);
  btnScanningOptions->setPopupMode(QToolButton::InstantPopup);
  btnScanningOptions->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnCopyToClipboard = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
  btnClearImage = new QPushButton(QStringLiteral("Clear Image"), this);
  btnSaveImage = new QPushButton(QStringLiteral("&Save Image"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  hv::ui::setButtonModalResult(btnSaveImage, hv::ui::mrOk);
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  setCancelButton(btnCancel);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  for (QWidget *b : std::initializer_list<QWidget *>{btnScanningOptions, btnCopyToClipboard, btnClearImage,
                                                     btnSaveImage, btnCancel}) {
    b->setMinimumSize(102, 36);
    if (auto *pb = qobject_cast<QPushButton *>(b)) pb->setAutoDefault(false);
    bar->addWidget(b);
  }
  bar->addStretch();

  imgScannedImage = new TScannedImageView(this);
  imgScannedImage->setObjectName(QStringLiteral("imgScannedImage"));
  auto *main = new QVBoxLayout(this);
  main->setContentsMargins(3, 3, 3, 3);
  main->addLayout(bar);
  main->addWidget(imgScannedImage, 1);

  connect(actSelectScanner, &QAction::triggered, this, &TfrmScanImage::SelectScanner);
  connect(actScanImage, &QAction::triggered, this, &TfrmScanImage::ScanImage);
  connect(actPortrait, &QAction::triggered, this, [this] { PrintImage(QPageLayout::Portrait); });
  connect(actLandscape, &QAction::triggered, this, [this] { PrintImage(QPageLayout::Landscape); });
  connect(actCenter, &QAction::toggled, imgScannedImage, &TScannedImageView::setCenter);
  connect(actBestFit, &QAction::toggled, imgScannedImage, &TScannedImageView::setBestFit);
  connect(btnCopyToClipboard, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setImage(imgScannedImage->picture()); });
  connect(btnClearImage, &QPushButton::clicked, this, [this] { setPicture(QImage()); });

  session_ = std::make_unique<hv::capture::SaneSession>();
  if (session_->isLoaded()) sources_ = session_->sources();
  UpdateCaption();
  UpdateActions();
}

TfrmScanImage::~TfrmScanImage() = default;

void TfrmScanImage::showEvent(QShowEvent *e) {
  if (!sized_) {
    sized_ = true;
    setFixedSize(800, 600);
  }
  TOrnThemeForm::showEvent(e);
}

QImage TfrmScanImage::GetPicture() const { return imgScannedImage->picture(); }

void TfrmScanImage::setPicture(const QImage &picture) {
  imgScannedImage->setPicture(picture);
  UpdateActions();
}

QByteArray TfrmScanImage::GetJPEGImage() const {
  const QImage picture = imgScannedImage->picture();
  if (picture.isNull()) return {};
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG", 90);
  return jpeg;
}

void TfrmScanImage::UpdateCaption() {
  const bool has = FSelectedSource >= 0 && FSelectedSource < sources_.size();
  const QString vendor = has ? sources_[FSelectedSource].vendor : QStringLiteral("NONE");
  const QString model = has ? sources_[FSelectedSource].model : QStringLiteral("NONE");
  setWindowTitle(QStringLiteral("Scan Image - [ Selected Scanner: %1 - Model: %2 ]").arg(vendor, model));
}

void TfrmScanImage::UpdateActions() {
  const bool loaded = session_ && session_->isLoaded();
  const bool source = FSelectedSource < 0 ? !sources_.isEmpty() : FSelectedSource < sources_.size();
  actScanImage->setEnabled(loaded && source && !scanning_);
  actSelectScanner->setEnabled(!scanning_);
  const bool shown = !imgScannedImage->picture().isNull();
  btnCopyToClipboard->setEnabled(shown && !scanning_);
  btnClearImage->setEnabled(shown && !scanning_);
  btnSaveImage->setEnabled(shown && !scanning_);
}

void TfrmScanImage::SelectScanner() {
  // Whatever goes wrong in choosing a scanner leaves the choice as it was.
  try {
    if (!session_ || !session_->isLoaded()) {
      hv::ui::errorBox(kNotInstalled);
      return;
    }
    sources_ = session_->sources();
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Select Source"));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstSources"));
    for (const auto &s : sources_) list->addItem(sourceText(s));
    list->setCurrentRow(FSelectedSource >= 0 && FSelectedSource < sources_.size() ? FSelectedSource : 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!sources_.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Sources:"), &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    FSelectedSource = dialog.exec() == QDialog::Accepted && !sources_.isEmpty() ? list->currentRow() : -1;
  } catch (...) {
  }
  UpdateCaption();
  UpdateActions();
}

bool TfrmScanImage::AskSettings(ScanDevice &device, QList<QPair<QString, QString>> *chosen) {
  const QList<ScanSetting> settings = device.settings();
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("dlgScanSettings"));
  dialog.setWindowTitle(sources_[FSelectedSource].model);
  auto *form = new QFormLayout;
  QList<std::function<QString()>> values;
  for (const ScanSetting &s : settings) {
    QWidget *editor = nullptr;
    if (s.isRange) {
      auto *spin = new QSpinBox(&dialog);
      spin->setRange(s.minimum, s.maximum);
      spin->setValue(s.value.toInt());
      if (!s.unit.isEmpty()) spin->setSuffix(u' ' + s.unit);
      values << [spin] { return QString::number(spin->value()); };
      editor = spin;
    } else {
      auto *combo = new QComboBox(&dialog);
      combo->addItems(s.choices.isEmpty() ? QStringList{s.value} : s.choices);
      combo->setCurrentText(s.value);
      values << [combo] { return combo->currentText(); };
      editor = combo;
    }
    editor->setObjectName(s.name);
    editor->setEnabled(!s.readOnly);
    form->addRow(s.title + u':', editor);
  }
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Scan"));
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto *layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (int i = 0; i < settings.size(); ++i) {
    const QString v = values[i]();
    QString error;
    if (!settings[i].readOnly && v != settings[i].value && !device.setValue(settings[i].name, v, &error)) {
      hv::ui::errorBox(QStringLiteral("The scanner refused %1 \"%2\": %3").arg(settings[i].title, v, error));
      return false;
    }
    if (!settings[i].readOnly && v != settings[i].value) chosen->append({settings[i].name, v});
  }
  return true;
}

void TfrmScanImage::ScanImage() {
  if (!session_ || !session_->isLoaded()) {
    hv::ui::errorBox(kNotInstalled);
    return;
  }
  if (FSelectedSource < 0) {
    SelectScanner();
    if (FSelectedSource < 0) return;
  }
  if (FSelectedSource >= sources_.size()) return;
  const hv::capture::ScanSource source = sources_[FSelectedSource];
  QString error;
  std::unique_ptr<ScanDevice> device = ScanDevice::open(source.name, &error);
  if (!device) {
    hv::ui::errorBox(QStringLiteral("The source \"") + source.model + QStringLiteral("\" could not be loaded"));
    return;
  }
  QList<QPair<QString, QString>> chosen;
  if (!AskSettings(*device, &chosen)) return;
  // The scanning program opens the scanner itself.
  device.reset();

  // The scan runs in the scanning program; the window waits for its
  // result without taking input.
  scanning_ = true;
  UpdateActions();
  hv::capture::ScanResult result;
  {
    hv::ui::ScreenCursorOverride wait(Qt::WaitCursor);
    setEnabled(false);
    result = RunScanProgram(source.name, chosen);
    setEnabled(true);
  }
  scanning_ = false;
  const QImage page = result.page;
  error = result.error;
  if (page.isNull()) {
    UpdateActions();
    hv::ui::errorBox(QStringLiteral("The scan on \"%1\" failed: %2").arg(source.model, error));
    return;
  }
  setPicture(page);
}

hv::capture::ScanResult TfrmScanImage::RunScanProgram(const QString &device,
                                                      const QList<QPair<QString, QString>> &settings) {
  // The process outlives the window when its driver's clean-up hangs: it is
  // ended a few seconds after its result, or with the application.
  auto *process = new QProcess(QCoreApplication::instance());
  process->setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/halvern-scan"));
  process->setArguments(hv::capture::scanArguments(device, settings));
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::finished, process, &QObject::deleteLater);

  hv::capture::ScanResult result;
  bool done = false;
  QByteArray output;
  QEventLoop loop;
  connect(process, &QProcess::readyReadStandardOutput, &loop, [&] {
    output += process->readAllStandardOutput();
    if (!done && hv::capture::readScanResult(output, &result)) {
      done = true;
      loop.quit();
    }
  });
  connect(process, &QProcess::finished, &loop, [&] {
    output += process->readAllStandardOutput();
    if (!done && !hv::capture::readScanResult(output, &result))
      result = {QImage(), QStringLiteral("the scanning program stopped without a result")};
    done = true;
    loop.quit();
  });
  connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart || done) return;
    result = {QImage(), QStringLiteral("the scanning program could not be started (%1)").arg(process->errorString())};
    done = true;
    process->deleteLater();
    loop.quit();
  });
  process->start();
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(process, nullptr, &loop, nullptr);
  if (process->state() != QProcess::NotRunning) {
    QPointer<QProcess> running(process);
    QTimer::singleShot(5000, process, [running] {
      if (running) running->kill();
    });
  }
  return result;
}

void TfrmScanImage::PrintImage(QPageLayout::Orientation orientation) {
  const QImage picture = imgScannedImage->picture();
  if (picture.isNull()) {
    hv::ui::informationBox(QStringLiteral("No image to print"));
    return;
  }
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  printer_->setPageOrientation(orientation);
  printer_->setDocName(QStringLiteral("Scanned Image"));
  QPainter painter;
  if (!painter.begin(printer_.get())) {
    printer_->abort();
    hv::ui::errorBox(QStringLiteral("The scanned image could not be printed."));
    return;
  }
  // The page fitted to the printable area, keeping its proportions.
  const QRect area = painter.viewport();
  QSize size = picture.size();
  size.scale(area.size(), Qt::KeepAspectRatio);
  const QRect target(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                     size.width(), size.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  painter.end();
}
