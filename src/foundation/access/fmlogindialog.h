#pragma once
// The login window: user name, password and, when offered, a request to
// change the password after the login.
#include <QPointer>

#include "foundation/forms/themeforms.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLoginDialog : public TOrnStartupForm {
  Q_OBJECT
 public:
  explicit TfrmLoginDialog(QWidget *AOwner = nullptr);

  QFrame *pnlLogin;
  QFrame *pnlNameAndPassword;
  QLabel *lblUserName;
  QLineEdit *edtUserName;
  QLabel *lblPassword;
  QLineEdit *edtPassword;
  QFrame *pnlImage;
  QLabel *imgNolvane;
  QFrame *pnlRequestChangePassword;
  QCheckBox *ckRequestChangePassword;
  QFrame *pnlButtons;
  QPushButton *btnLogin;
  QPushButton *btnCancel;

  void SetAllowChangePassword(bool AValue);
  bool RequestChangePassword() const;
  // True only after Login was pressed.
  bool LoginPressed() const { return xbModalResult; }

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void btnLoginClick();
  bool xbModalResult = false;
  bool FAllowChangePassword = false;
  QPointer<QWidget> FDisabledMainWindow;
};

// Shows the login window with the caption "Ornwick Login: " + ACaption and
// hands back what was typed; true when Login was pressed.
bool ShowLoginDialog(const QString &ACaption, bool AAllowChangePassword, QString &AUserName,
                     bool &ARequestChangePassword, QString &APassword);
