/*
 * Builds the windows that list the rules a release failed. The base dialog lays out an inmate
 * header, a right-aligned failure count, a scroll box holding one design panel of caption and
 * message, and a button row. On the first show, showEvent calls ShowFailures, which walks the
 * failed rules of the list handed to SetValidationList. The first failure fills the design panel,
 * and each later one gets a copied panel inserted before the closing stretch. Subclasses supply
 * the title and count wording, and the warnings window adds a Cancel Release button and its own
 * accent. ShowReleaseErrors and ShowReleaseWarnings run them modally.
 */
#include "record_view/fmReleaseValidation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "foundation/validation/validationtools.h"
#include "platform/ui/modalresult.h"

namespace {

// Sizes are set in pixels, not points.
QFont tahoma(int pixels, bool underline = false) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixels);
  f.setUnderline(underline);
  return f;
}

// Only the WindowText role changes, which is the role a QLabel draws its text in.
void colour(QLabel *l, const QColor &c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// The width a failure message is wrapped to.
constexpr int kMessageWidth = 470;

}  // namespace

// accent_ starts as red, and the SetAccentColor call at the end applies it once the labels exist.
TfrmBaseValidation::TfrmBaseValidation(QWidget *parent) : QDialog(parent), accent_(Qt::red) {
  setObjectName(QStringLiteral("frmBaseValidation"));
  setWindowTitle(QStringLiteral("Base Validation Failures"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFont(tahoma(13));
  resize(559, 642);

  auto *v = new QVBoxLayout(this);
  auto *top = new QHBoxLayout();
  lblInmate = new QLabel(QStringLiteral("Inmate:"), this);
  lblInmate->setFont(tahoma(19, true));
  colour(lblInmate, Qt::blue);
  lblInmateName = new QLabel(this);
  lblInmateName->setObjectName(QStringLiteral("lblInmateName"));
  lblInmateName->setFont(tahoma(16));
  top->addWidget(lblInmate);
  top->addWidget(lblInmateName, 1);
  v->addLayout(top);
  lblFailureCount = new QLabel(this);
  lblFailureCount->setObjectName(QStringLiteral("lblFailureCount"));
  lblFailureCount->setFont(tahoma(13));
  lblFailureCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblFailureCount->setMinimumWidth(221);
  v->addWidget(lblFailureCount, 0, Qt::AlignRight);

  sbViewPanel = new QScrollArea(this);
  sbViewPanel->setObjectName(QStringLiteral("sbViewPanel"));
  sbViewPanel->setWidgetResizable(true);
  sbViewPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The frame is created without a parent; setWidget below hands it to the scroll area.
  pnlScrollable = new QFrame();
  pnlScrollable->setObjectName(QStringLiteral("pnlScrollable"));
  panelsLayout_ = new QVBoxLayout(pnlScrollable);
  panelsLayout_->setSpacing(15);
  pnlFailureDisplay = new QFrame(pnlScrollable);
  pnlFailureDisplay->setObjectName(QStringLiteral("pnlFailureDisplay"));
  // The design panel is the template that later panels copy for their minimum height and margins.
  pnlFailureDisplay->setMinimumHeight(68);
  auto *pv = new QVBoxLayout(pnlFailureDisplay);
  pv->setContentsMargins(4, 4, 4, 5);
  lblFailureCaption = new QLabel(pnlFailureDisplay);
  lblFailureCaption->setObjectName(QStringLiteral("lblFailureCaption"));
  lblFailureCaption->setFont(tahoma(19, true));
  lblFailureMessage = new QLabel(pnlFailureDisplay);
  lblFailureMessage->setObjectName(QStringLiteral("lblFailureMessage"));
  lblFailureMessage->setFont(tahoma(16));
  lblFailureMessage->setWordWrap(true);
  lblFailureMessage->setMinimumWidth(kMessageWidth);
  pv->addWidget(lblFailureCaption);
  pv->addWidget(lblFailureMessage);
  panelsLayout_->addWidget(pnlFailureDisplay);
  // The trailing stretch keeps panels packed at the top; AddFailure inserts each new panel before
  // it.
  panelsLayout_->addStretch(1);
  sbViewPanel->setWidget(pnlScrollable);
  v->addWidget(sbViewPanel, 1);

  pnlButtons = new QFrame(this);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  buttonRow_ = new QHBoxLayout(pnlButtons);
  buttonRow_->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("OK"), pnlButtons);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  buttonRow_->addWidget(btnOk);
  // done ends exec with mrOk, the value ShowReleaseWarnings tests for.
  connect(btnOk, &QPushButton::clicked, this, [this] { done(hv::ui::mrOk); });
  v->addWidget(pnlButtons);
  SetAccentColor(Qt::red);
}

void TfrmBaseValidation::SetAccentColor(const QColor &c) {
  accent_ = c;
  colour(lblFailureCount, c);
  colour(lblFailureCaption, c);
}

void TfrmBaseValidation::showEvent(QShowEvent *e) {
  // filled_ limits the walk to the first show. Showing the window again keeps the panels already
  // built, and a list changed after that is not read again.
  if (!filled_) ShowFailures();
  QDialog::showEvent(e);
}

void TfrmBaseValidation::ShowFailures() {
  filled_ = true;
  FTotalFailures = 0;
  // With a null list or all rules passed, the count stays 0, the design panel is hidden, and the
  // count text takes the plural form, for example "0 Errors Releasing Inmate".
  if (FValidationList && !FValidationList->AllRulesPassed()) {
    FValidationList->FirstError();
    // The walk ends when CurrentError returns null after NextError. With two failures, it fills
    // panels 1 and 2, and the third CurrentError call ends the loop.
    for (TValidationRule *r = FValidationList->CurrentError(); r; r = FValidationList->CurrentError()) {
      ++FTotalFailures;
      AddFailure(FTotalFailures, r->ErrorCaption(), r->ErrorMessage());
      FValidationList->NextError();
      if (FValidationList->EndOfErrors() && !FValidationList->CurrentError()) break;
    }
  }
  pnlFailureDisplay->setVisible(FTotalFailures > 0);
  ShowFailureCount();
}

void TfrmBaseValidation::AddFailure(int n, const QString &caption, const QString &message) {
  QFrame *panel = pnlFailureDisplay;
  QLabel *cap = lblFailureCaption, *msg = lblFailureMessage;
  // Failure 1 uses the design panel. Failure 3, for example, gets pnlFailureDisplay_3 holding
  // lblFailureCaption_3 and lblFailureMessage_3. The copies take the design labels' palette at
  // fill time, so the accent must be set before the first show to reach them.
  if (n > 1) {
    const QString suffix = QStringLiteral("_%1").arg(n);
    panel = new QFrame(pnlScrollable);
    panel->setObjectName(pnlFailureDisplay->objectName() + suffix);
    panel->setMinimumHeight(pnlFailureDisplay->minimumHeight());
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(pnlFailureDisplay->layout()->contentsMargins());
    // Copies of the design labels.
    auto copy = [&](QLabel *design) {
      auto *l = new QLabel(panel);
      l->setObjectName(design->objectName() + suffix);
      l->setFont(design->font());
      l->setPalette(design->palette());
      l->setWordWrap(design->wordWrap());
      l->setAlignment(design->alignment());
      l->setMinimumWidth(design->minimumWidth());
      pv->addWidget(l);
      return l;
    };
    cap = copy(lblFailureCaption);
    msg = copy(lblFailureMessage);
    // Before the stretch at the end.
    panelsLayout_->insertWidget(panelsLayout_->count() - 1, panel);
  }
  cap->setText(caption);
  msg->setText(message);
  // panels_ starts with the design panel itself, followed by the copies in order.
  panels_.append(panel);
}

// ---- The two windows ------------------------------------------------------------

TfrmReleaseValidationErrors::TfrmReleaseValidationErrors(QWidget *parent) : TfrmBaseValidation(parent) {
  setObjectName(QStringLiteral("frmReleaseValidationErrors"));
  InitializeCaption();
}

void TfrmReleaseValidationErrors::InitializeCaption() { setWindowTitle(QStringLiteral("Inmate Release Validation Errors")); }

void TfrmReleaseValidationErrors::ShowFailureCount() {
  // Only a count of exactly 1 takes the singular wording.
  lblFailureCount->setText(FTotalFailures == 1 ? QStringLiteral("1 Error Releasing Inmate")
                                               : QStringLiteral("%1 Errors Releasing Inmate").arg(FTotalFailures));
}

TfrmReleaseValidationWarnings::TfrmReleaseValidationWarnings(QWidget *parent) : TfrmBaseValidation(parent) {
  setObjectName(QStringLiteral("frmReleaseValidationWarnings"));
  InitializeCaption();
  // This overrides the red that the base constructor applied, before any panel is copied.
  SetAccentColor(QColor(0, 128, 128));
  btnOk->setText(QStringLiteral("Release Inmate"));
  btnOk->setMinimumWidth(207);
  btnCancel = new QPushButton(QStringLiteral("Cancel Release"), pnlButtons);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttonRow_->addWidget(btnCancel);
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(hv::ui::mrCancel); });
}

void TfrmReleaseValidationWarnings::InitializeCaption() { setWindowTitle(QStringLiteral("Release Validation Warnings")); }

void TfrmReleaseValidationWarnings::ShowFailureCount() {
  lblFailureCount->setText(FTotalFailures == 1 ? QStringLiteral("1 Warning Releasing Inmate")
                                               : QStringLiteral("%1 Warnings Releasing Inmate").arg(FTotalFailures));
}

void ShowReleaseErrors(const QString &inmateName, TValidationList &list) {
  // The window lives on the stack with no parent. The list is only borrowed while exec runs.
  TfrmReleaseValidationErrors w;
  w.lblInmateName->setText(inmateName);
  w.SetValidationList(&list);
  w.exec();
}

bool ShowReleaseWarnings(const QString &inmateName, TValidationList &list) {
  TfrmReleaseValidationWarnings w;
  w.lblInmateName->setText(inmateName);
  w.SetValidationList(&list);
  // The result is true only when exec returns mrOk, which the Release Inmate button produces.
  return w.exec() == hv::ui::mrOk;
}
