#pragma once
// The small entry dialog of the label printing: a prompt in bold, an
// explanation below it, one entry line, OK and Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;

class TLabelEntryDialog : public QDialog {
  Q_OBJECT
 public:
  TLabelEntryDialog(const QString &prompt, const QString &text, QWidget *parent = nullptr);

  QLabel *PromptLabel() const { return FPrompt; }
  QLabel *TextLabel() const { return FText; }
  QLineEdit *Entry() const { return FEntry; }

  // Shows the dialog modally with `value` in the entry; True (and the
  // entry in `value`) when the officer pressed OK.
  static bool Ask(const QString &prompt, const QString &text, QString &value, QWidget *parent = nullptr);

 private:
  QLabel *FPrompt;
  QLabel *FText;
  QLineEdit *FEntry;
};
