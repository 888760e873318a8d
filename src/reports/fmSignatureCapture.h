#pragma once
// "Signature Capture And Verification": a small dialog with capture and
// verification buttons that are not available yet, and Close. Signatures
// on reports are taken by the signature window before printing.
#include "foundation/forms/themeforms.h"

class QPlainTextEdit;
class QLabel;
class QPushButton;

class TfrmSignatureCapture : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmSignatureCapture(QWidget *parent = nullptr);

  QPlainTextEdit *Memo1;
  QLabel *StaticText1;
  QPushButton *bbCapture, *bbVerifySignature, *bbClose;

  void bbCloseClick();
};

// Shows the dialog modally and returns its modal result (3 after an error,
// which is shown in a warning box).
int ViewSignatureCapture();
