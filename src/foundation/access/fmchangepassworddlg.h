#pragma once
// The change-password window: checks the old password (when asked to),
// compares the new password with its confirmation and stores it through
// the access data module, which applies the suite's strength rules.
#include "foundation/forms/themeforms.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmChangePasswordDlg : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmChangePasswordDlg(QWidget *AOwner = nullptr);

  QFrame *pnlMessage;
  QLabel *lblMessage;
  QFrame *pnlUserName;
  QLineEdit *edtUserName;
  QFrame *pnlOldPassword;
  QLineEdit *edtOldPassword;
  QFrame *pnlNewPassword;
  QLineEdit *edtNewPassword;
  QLineEdit *edtConfirmNewPassword;
  QFrame *pnlButtons;
  QPushButton *btnOK;
  QPushButton *btnCancel;

  QString UserName() const { return FUserName; }
  // ENvAccessError "User 'X' does not exist." for a name without a Users row.
  void SetUserName(const QString &AValue);
  bool RequireOldPassword() const { return FRequireOldPassword; }
  void SetRequireOldPassword(bool AValue);
  QString PasswordMessage() const { return FPasswordMessage; }
  void SetPasswordMessage(const QString &AValue);

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void btnOKClick();
  void ClearAndFocus();
  void ClearNewPasswords();

  QString FUserName;
  bool FRequireOldPassword = true;
  QString FPasswordMessage;
};

// Asks for a new password for AUserName; true when it was stored. Works
// also before the access data module exists (one is made for the call).
bool ShowChangePasswordDialog(const QString &AUserName, bool ARequireOldPassword, const QString &AMessage);
