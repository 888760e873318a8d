#pragma once
// Small pieces the sign-in windows share: edits that take capitals only,
// the button row and the suite logo.
#include <QPixmap>
#include <QString>
#include <QValidator>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

// Turns every character typed or pasted into a capital.
class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override;
};

// A password edit: capitals, hidden characters, at most `maxLength` characters.
void SetupPasswordEdit(QLineEdit *edit, int maxLength);
// The row of a window's two buttons, right-aligned: the action button and
// Cancel. Enter is handled by the window's own controls, so neither button
// takes it as a default button.
QFrame *MakeButtonPanel(QWidget *parent, const QString &actionCaption, const char *actionName, QPushButton **action,
                        QPushButton **cancel);
// The suite's logo for the login window.
QPixmap NolvaneLogo(int size);
