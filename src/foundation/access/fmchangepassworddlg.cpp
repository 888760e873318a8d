#include "foundation/access/fmchangepassworddlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "foundation/access/accessforms.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/signinroutines.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

namespace {

constexpr int kLabelWidth = 130;

QFrame *panel(QWidget *parent, const char *name) {
  auto *f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  return f;
}

// One labelled edit on a row of `grid`.
QLineEdit *labelledEdit(QWidget *parent, QGridLayout *grid, int row, const QString &caption, const char *name) {
  auto *label = new QLabel(caption, parent);
  label->setMinimumWidth(kLabelWidth);
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

QGridLayout *rowsLayout(QFrame *panel) {
  auto *grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 3, 0, 3);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

TfrmChangePasswordDlg::TfrmChangePasswordDlg(QWidget *AOwner) : TOrnThemeForm(AOwner) {
  setObjectName(QStringLiteral("frmChangePasswordDlg"));
  setWindowTitle(QStringLiteral("Change Password"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(2);
  outer->setSizeConstraint(QLayout::SetFixedSize);

  pnlMessage = panel(this, "pnlMessage");
  auto *messageLayout = new QVBoxLayout(pnlMessage);
  messageLayout->setContentsMargins(0, 0, 0, 6);
  lblMessage = new QLabel(QStringLiteral("Your password has expired. Please enter a new one."), pnlMessage);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  messageLayout->addWidget(lblMessage);
  outer->addWidget(pnlMessage);

  pnlUserName = panel(this, "pnlUserName");
  edtUserName = labelledEdit(pnlUserName, rowsLayout(pnlUserName), 0, QStringLiteral("User Name"), "edtUserName");
  edtUserName->setReadOnly(true);
  edtUserName->setFocusPolicy(Qt::NoFocus);
  edtUserName->setFrame(false);
  edtUserName->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
  outer->addWidget(pnlUserName);

  pnlOldPassword = panel(this, "pnlOldPassword");
  edtOldPassword =
      labelledEdit(pnlOldPassword, rowsLayout(pnlOldPassword), 0, QStringLiteral("&Old Password"), "edtOldPassword");
  outer->addWidget(pnlOldPassword);

  pnlNewPassword = panel(this, "pnlNewPassword");
  auto *newGrid = rowsLayout(pnlNewPassword);
  edtNewPassword = labelledEdit(pnlNewPassword, newGrid, 0, QStringLiteral("&New Password"), "edtNewPassword");
  edtConfirmNewPassword =
      labelledEdit(pnlNewPassword, newGrid, 1, QStringLiteral("&Confirm New Password"), "edtConfirmNewPassword");
  outer->addWidget(pnlNewPassword);
  for (QLineEdit *e : {edtOldPassword, edtNewPassword, edtConfirmNewPassword}) {
    SetupPasswordEdit(e, hv::access::kMaxPasswordLength);
    e->setMinimumWidth(150);
    e->installEventFilter(this);
  }

  pnlButtons = MakeButtonPanel(this, QStringLiteral("OK"), "btnOK", &btnOK, &btnCancel);
  outer->addWidget(pnlButtons);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  setCancelButton(btnCancel);

  FUserName.clear();
  SetPasswordMessage(QString());
  SetRequireOldPassword(true);
}

void TfrmChangePasswordDlg::SetUserName(const QString &AValue) {
  if (!dtmAccess->CheckUserExists(AValue))
    throw ENvAccessError(QStringLiteral("User '%1' does not exist.").arg(AValue.toUpper()));
  FUserName = AValue.toUpper();
  edtUserName->setText(FUserName);
}

void TfrmChangePasswordDlg::SetRequireOldPassword(bool AValue) {
  FRequireOldPassword = AValue;
  pnlOldPassword->setVisible(AValue);
}

void TfrmChangePasswordDlg::SetPasswordMessage(const QString &AValue) {
  FPasswordMessage = AValue;
  lblMessage->setText(AValue);
  pnlMessage->setVisible(!AValue.isEmpty());
}

void TfrmChangePasswordDlg::ClearAndFocus() {
  edtOldPassword->clear();
  edtNewPassword->clear();
  edtConfirmNewPassword->clear();
  (FRequireOldPassword ? edtOldPassword : edtNewPassword)->setFocus();
}

void TfrmChangePasswordDlg::ClearNewPasswords() {
  edtNewPassword->clear();
  edtConfirmNewPassword->clear();
  edtNewPassword->setFocus();
}

void TfrmChangePasswordDlg::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  ClearAndFocus();
  activateWindow();
}

bool TfrmChangePasswordDlg::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == edtOldPassword) {
        edtNewPassword->setFocus();
        return true;
      }
      if (watched == edtNewPassword) {
        edtConfirmNewPassword->setFocus();
        return true;
      }
      if (watched == edtConfirmNewPassword) {
        btnOK->click();
        return true;
      }
    }
  }
  return TOrnThemeForm::eventFilter(watched, e);
}

void TfrmChangePasswordDlg::btnOKClick() {
  // Without the old-password panel the old password does not matter.
  if (FRequireOldPassword && !dtmAccess->CheckUserPassWord(FUserName, edtOldPassword->text())) {
    hv::ui::warningBox(QStringLiteral("The old password is incorrect."));
    ClearAndFocus();
    return;
  }
  if (edtNewPassword->text() != edtConfirmNewPassword->text()) {
    hv::ui::warningBox(QStringLiteral("The passwords you typed do not match. Type the same \r\npassword in both text boxes."));
    ClearNewPasswords();
    return;
  }
  QString errorMessage;
  if (dtmAccess->UpdateUserPassword(FUserName, edtNewPassword->text(), errorMessage)) {
    setModalResult(hv::ui::mrOk);
    return;
  }
  hv::ui::warningBox(errorMessage);
  ClearNewPasswords();
}

bool ShowChangePasswordDialog(const QString &AUserName, bool ARequireOldPassword, const QString &AMessage) {
  // The dialog needs the access data module; without one, one is made for
  // the call and the global is empty again afterwards.
  std::unique_ptr<TdtmAccess> own;
  if (!dtmAccess) own = std::make_unique<TdtmAccess>(nullptr);
  struct ClearGlobal {
    bool active;
    ~ClearGlobal() {
      if (active) dtmAccess = nullptr;
    }
  } clearGlobal{own != nullptr};
  auto dialog = std::make_unique<TfrmChangePasswordDlg>();
  dialog->SetPasswordMessage(AMessage);
  dialog->SetRequireOldPassword(ARequireOldPassword);
  dialog->SetUserName(AUserName);
  return dialog->exec() == hv::ui::mrOk;
}
