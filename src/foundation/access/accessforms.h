#pragma once
// Small pieces the sign-in windows share: edits that take capitals only,
// the warning box of the change-password window, the suite logo and the
// application's main window.
#include <QPixmap>
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

// Turns every character typed or pasted into a capital.
class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override;
};

// A password edit: capitals, hidden characters, at most `maxLength` characters.
void SetupPasswordEdit(QLineEdit *edit, int maxLength);
// A warning box with one OK button.
void AccessWarning(QWidget *parent, const QString &text);
// The suite's logo for the login window.
QPixmap NolvaneLogo(int size);
// The application's main window, when one exists.
QWidget *ApplicationMainWindow();
