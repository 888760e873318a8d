/*
 * Builds a fixed-size dialog with a note box, a centred sunken label reading "N / A", Capture and
 * Verify buttons, and a Close button that ends the dialog with a cancel result.
 * ViewSignatureCapture runs it modally through the platform's modal routine wrapper.
 */
#include "reports/fmSignatureCapture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/modalform.h"

TfrmSignatureCapture::TfrmSignatureCapture(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmSignatureCapture"));
  setWindowTitle(QStringLiteral("Signature Capture And Verification"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto *layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFixedHeight(65);
  layout->addWidget(Memo1);
  StaticText1 = new QLabel(QStringLiteral("N / A"), this);
  StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StaticText1->setAlignment(Qt::AlignCenter);
  layout->addWidget(StaticText1, 0, Qt::AlignHCenter);
  auto *buttons = new QHBoxLayout;
  bbCapture = new QPushButton(QStringLiteral("Capture"), this);
  bbVerifySignature = new QPushButton(QStringLiteral("Verify"), this);
  bbClose = new QPushButton(QStringLiteral("Close"), this);
  // Capture and Verify start disabled, and nothing in this file enables them or connects their
  // clicks.
  for (QPushButton *b : {bbCapture, bbVerifySignature}) {
    b->setEnabled(false);
    b->setCursor(Qt::PointingHandCursor);
  }
  buttons->addWidget(bbCapture);
  buttons->addWidget(bbVerifySignature);
  buttons->addStretch(1);
  buttons->addWidget(bbClose);
  layout->addLayout(buttons);
  setCancelButton(bbClose);
  connect(bbClose, &QPushButton::clicked, this, &TfrmSignatureCapture::bbCloseClick);
  resize(430, 158);
  // The fixed size constraint makes the layout's size hint set the window size, so the resize
  // above does not last. The 409-pixel memo width then sets the dialog's width.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Memo1->setFixedWidth(409);
}

void TfrmSignatureCapture::bbCloseClick() { setModalResult(hv::ui::mrCancel); }

int ViewSignatureCapture() {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmSignatureCapture.ViewSignatureCapture"), [] {
    // The form lives inside the lambda, so each call builds and destroys its own dialog and
    // returns exec's result.
    TfrmSignatureCapture form;
    return form.exec();
  });
}
