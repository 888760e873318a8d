#include "foundation/forms/jailwindows.h"

#include "platform/ui/modalform.h"
#include "platform/ui/progressbar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmJail_Progress> frmJail_Progress;

namespace {

// The button frame's images: a door with an arrow for Close, a struck
// circle for Cancel; grey when disabled.
QPixmap buttonImage(bool cancel, bool enabled) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = enabled ? (cancel ? QColor(0xC0, 0x20, 0x20) : QColor(0x1F, 0x5F, 0xAF)) : QColor(0xA0, 0xA0, 0xA0);
  if (cancel) {
    p.setPen(QPen(ink, 3));
    p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
    p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
  } else {
    p.setPen(QPen(ink, 2));
    p.setBrush(enabled ? QColor(0xDD, 0xE8, 0xF7) : QColor(0xEE, 0xEE, 0xEE));
    p.drawRect(QRectF(3, 2, 12, 20));
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
    QPainterPath arrow;
    arrow.moveTo(15, 10);
    arrow.lineTo(19, 10);
    arrow.lineTo(19, 7);
    arrow.lineTo(23, 12);
    arrow.lineTo(19, 17);
    arrow.lineTo(19, 14);
    arrow.lineTo(15, 14);
    arrow.closeSubpath();
    p.drawPath(arrow);
  }
  return pm;
}

QIcon buttonIcon(bool cancel) {
  QIcon icon;
  icon.addPixmap(buttonImage(cancel, true), QIcon::Normal);
  icon.addPixmap(buttonImage(cancel, false), QIcon::Disabled);
  return icon;
}

QWidget *legendRow(const QColor &colour, const QString &text, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  auto *square = new QFrame(row);
  square->setFixedSize(16, 16);
  square->setFrameStyle(QFrame::Box | QFrame::Plain);
  square->setAutoFillBackground(true);
  QPalette p = square->palette();
  p.setColor(QPalette::Window, colour);
  square->setPalette(p);
  lay->addWidget(square);
  lay->addWidget(new QLabel(text, row), 1);
  return row;
}

}  // namespace

TfrmJail_Progress::TfrmJail_Progress(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Loading Inmate Record..."));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  resize(728, 18);
  prgJAIL = new hv::ui::StepProgressBar(this);
  prgJAIL->setGeometry(0, 0, 729, 19);
  prgJAIL->setRange(0, 100);
  prgJAIL->setPosition(50);
  prgJAIL->setStep(50);
  prgJAIL->setTextVisible(false);
  lblProcess = new QLabel(QStringLiteral("Starting...."), this);
  lblProcess->setGeometry(0, 21, 641, 20);
  lblProcess->setAlignment(Qt::AlignCenter);
  lblProcess->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblProcess->setAutoFillBackground(true);
  QPalette p = lblProcess->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::yellow);
  lblProcess->setPalette(p);
}

void TfrmJail_Progress::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  prgJAIL->stepIt();
  setCursor(Qt::WaitCursor);
}

void TfrmJail_Progress::closeEvent(QCloseEvent *e) {
  setWindowTitle(QStringLiteral("Finishing"));
  prgJAIL->stepIt();
  unsetCursor();
  TOrnThemeForm::closeEvent(e);
}

TfraJailButton::TfraJailButton(QWidget *parent) : QFrame(parent) {
  setFixedSize(119, 52);
  bbButton = new QToolButton(this);
  bbButton->setGeometry(0, 0, 119, 49);
  bbButton->setCursor(Qt::PointingHandCursor);
  bbButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bbButton->setIconSize(QSize(24, 24));
  FButtonType = TButtonType::btNone;
  setButtonType(TButtonType::btClose);
}

void TfraJailButton::setButtonType(TButtonType type) {
  if (type == FButtonType) return;
  FButtonType = type;
  switch (type) {
    case TButtonType::btNone:
      bbButton->setText(QStringLiteral("Not Set"));
      bbButton->setIcon(QIcon());
      hv::ui::setButtonModalResult(bbButton, hv::ui::mrNone);
      break;
    case TButtonType::btClose:
      bbButton->setText(QStringLiteral("&Close"));
      bbButton->setIcon(buttonIcon(false));
      hv::ui::setButtonModalResult(bbButton, hv::ui::mrAbort);
      break;
    case TButtonType::btCancel:
      bbButton->setText(QStringLiteral("&Cancel"));
      bbButton->setIcon(buttonIcon(true));
      hv::ui::setButtonModalResult(bbButton, hv::ui::mrCancel);
      break;
  }
}

TfrmJailLegend::TfrmJailLegend(QWidget *parent) : TOrnThemeForm(parent) {
  setWindowTitle(QStringLiteral("Jail Legend"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  auto *lay = new QVBoxLayout(this);
  auto *people = new QGroupBox(QStringLiteral("Booking / Medical / Movement"), this);
  auto *pl = new QVBoxLayout(people);
  pl->addWidget(legendRow(QColor(0x00, 0x80, 0x00), QStringLiteral("Female"), people));
  pl->addWidget(legendRow(QColor(0x00, 0x00, 0x80), QStringLiteral("Male"), people));
  pl->addWidget(legendRow(Qt::black, QStringLiteral("Unknown"), people));
  lay->addWidget(people);
  auto *incident = new QGroupBox(QStringLiteral("Jail Incident"), this);
  auto *il = new QVBoxLayout(incident);
  il->addWidget(legendRow(QColor(0x00, 0x80, 0x00), QStringLiteral("Unapproved"), incident));
  il->addWidget(legendRow(QColor(0xC0, 0xC0, 0xC0), QStringLiteral("Approved"), incident));
  lay->addWidget(incident);
  lay->addStretch(1);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  lay->addWidget(line);
  auto *pbClose = new QPushButton(QStringLiteral("&Close"), this);
  pbClose->setObjectName(QStringLiteral("pbClose"));
  hv::ui::setButtonModalResult(pbClose, hv::ui::mrOk);
  pbClose->setDefault(true);
  lay->addWidget(pbClose, 0, Qt::AlignHCenter);
  // Its classic size, or larger where its titles and texts need it.
  setFixedSize(sizeHint().expandedTo(QSize(186, 274)));
}
