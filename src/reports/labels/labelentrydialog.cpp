/*
 * A modal dialog that asks for one short entry: a bold prompt enlarged by a fifth, a wrapped
 * explanation, a line edit and OK/Cancel. Ask builds one on the stack, fills in the current value
 * and copies the entry back only on OK.
 */
#include "reports/labels/labelentrydialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLabelEntryDialog::TLabelEntryDialog(const QString &prompt, const QString &text, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgLabelEntry"));
  // When the application has no display name, the title falls back to "Halvern".
  setWindowTitle(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Halvern")
                                                                   : QApplication::applicationDisplayName());
  auto *layout = new QVBoxLayout(this);
  FPrompt = new QLabel(prompt, this);
  FPrompt->setObjectName(QStringLiteral("lblPrompt"));
  QFont f = FPrompt->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  FPrompt->setFont(f);
  FText = new QLabel(text, this);
  FText->setObjectName(QStringLiteral("lblText"));
  FText->setWordWrap(true);
  FEntry = new QLineEdit(this);
  FEntry->setObjectName(QStringLiteral("edtEntry"));
  // Entry is limited to 9 characters.
  FEntry->setMaxLength(9);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(FPrompt);
  layout->addWidget(FText);
  layout->addWidget(FEntry);
  layout->addWidget(buttons);
  setMinimumWidth(380);
  // Focus starts in the entry, so the officer can type at once.
  FEntry->setFocus();
}

// On Cancel or close, `value` keeps what it held; it changes only when OK is pressed.
bool TLabelEntryDialog::Ask(const QString &prompt, const QString &text, QString &value, QWidget *parent) {
  TLabelEntryDialog dialog(prompt, text, parent);
  dialog.FEntry->setText(value);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.FEntry->text();
  return true;
}
