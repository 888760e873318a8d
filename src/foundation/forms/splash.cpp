#include "foundation/forms/splash.h"

#include "foundation/appinfo/applicationinfo.h"
#include "foundation/forms/artwork.h"
#include "platform/ui/cursor.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/versioninfo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <memory>

QPointer<TfrmSplash> frmSplash;

namespace {

const QColor kSplashBlue(0x2F, 0x60, 0xBB);

QLabel *splashLabel(QWidget *parent, const QRect &geometry, int pixelSize, bool bold) {
  auto *l = new QLabel(parent);
  l->setGeometry(geometry);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kSplashBlue);
  l->setPalette(pal);
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->hide();
  return l;
}

// Names longer than their line get a smaller font instead of being cut.
void fitText(QLabel *label, const QString &text, int pixelSize) {
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  while (f.pixelSize() > 12 && QFontMetrics(f).horizontalAdvance(text) > label->width()) f.setPixelSize(f.pixelSize() - 1);
  label->setFont(f);
  label->setText(text);
}

}  // namespace

TfrmSplash::TfrmSplash(QWidget *parent) : TOrnStartupForm(parent) {
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Initializing..."));
  setFixedSize(531, 310);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  auto *panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(rect());

  auto *picture = new QLabel(panel);
  picture->setGeometry(16, 16, 497, 237);
  picture->setPixmap(ProductArtwork(QSize(497, 237)));

  lblPROGRAM_GROUP = splashLabel(panel, QRect(24, 20, 340, 30), 24, true);
  lblMODULE_NAME = splashLabel(panel, QRect(24, 52, 340, 24), 19, true);
  lblVERSION_NO = splashLabel(panel, QRect(24, 78, 340, 18), 13, false);
  lblPrimaryCaption = splashLabel(panel, QRect(8, 256, 513, 25), 13, false);
  lblPrimaryCaption->setAlignment(Qt::AlignCenter);
  lblPrimaryCaption->setText(QStringLiteral("..."));

  pbarPrimary = new hv::ui::StepProgressBar(panel);
  pbarPrimary->setGeometry(16, 278, 500, 23);
  pbarPrimary->setRange(0, 100);
  pbarPrimary->setTextVisible(false);
  QPalette bar = pbarPrimary->palette();
  bar.setColor(QPalette::Highlight, kSplashBlue);
  pbarPrimary->setPalette(bar);
  pbarPrimary->hide();

  // Creation handler.
  pbarPrimary->setPosition(0);
  setFileName(GetApplicationFileName());
  FMaxSteps = 10;
  xiPrimaryStepCnt = 0;
}

void TfrmSplash::setFileName(const QString &fileName) {
  FFileName = fileName;
  const hv::ui::VersionInfo vi(fileName);
  auto item = [&vi](hv::ui::VersionItem i) { return vi.itemOrNotAvailable(i); };
  const TNvApplicationInfo &info = NvApplicationInfo();
  setModuleName(info.LongGroupName().isEmpty() ? item(hv::ui::VersionItem::ProductName) : info.LongGroupName());
  setProgramGroup(info.LongName().isEmpty() ? item(hv::ui::VersionItem::FileDescription) : info.LongName());
  lblVERSION_NO->setText(QStringLiteral("Version ") + item(hv::ui::VersionItem::FileVersion));
}

void TfrmSplash::setModuleName(const QString &name) {
  FModuleName = name;
  fitText(lblMODULE_NAME, name, 19);
}

void TfrmSplash::setProgramGroup(const QString &name) {
  FProgramGroup = name;
  fitText(lblPROGRAM_GROUP, name, 24);
}

void TfrmSplash::PrimaryStepIt(int iMax, const QString &sCaption) {
  if (xiPrimaryStepCnt == 0) {
    lblPROGRAM_GROUP->show();
    lblMODULE_NAME->show();
    lblVERSION_NO->show();
    repaint();
  }
  ++xiPrimaryStepCnt;
  lblPrimaryCaption->setText(QStringLiteral("Initializing [") + sCaption.trimmed() + QStringLiteral("]..."));
  lblPrimaryCaption->repaint();
  const int percent = iMax > 0 ? int(double(xiPrimaryStepCnt) / iMax * 100.0) : 100;
  pbarPrimary->setPosition(percent);
  QCoreApplication::processEvents();
}

void TfrmSplash::PrimaryStepIt(const QString &sCaption) { PrimaryStepIt(FMaxSteps, sCaption); }

void TfrmSplash::InitializeObjects(const QList<TNvCreationItem> &items, bool showSplash) {
  hv::ui::ScreenCursorOverride keep(hv::ui::screenCursor());
  std::unique_ptr<TfrmSplash> splash;
  if (showSplash) {
    splash = std::make_unique<TfrmSplash>();
    hv::ui::setScreenCursor(Qt::WaitCursor);
    splash->show();
    splash->pbarPrimary->show();
    splash->lblPrimaryCaption->show();
    splash->FMaxSteps = int(items.size()) + 1;
  }
  for (const TNvCreationItem &item : items) {
    if (splash) splash->PrimaryStepIt(item.FCaption);
    item.FCreate();
  }
  if (splash) {
    splash->PrimaryStepIt(items.isEmpty() ? QString() : items.last().FCaption);
    splash->hide();
  }
}
