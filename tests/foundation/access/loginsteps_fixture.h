#pragma once
// The officer's steps in the login and change-password windows, for a
// ModalScript.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QFrame>
#include <QLabel>

#include "foundation/access/fmchangepassworddlg.h"
#include "foundation/access/fmlogindialog.h"
#include "modal_fixture.h"

namespace access_test {

// Types a user name and a password as the officer would and presses Enter
// in the password edit.
inline ModalScript::Step typeAndLogin(const QString &user, const QString &password, bool requestChange = false) {
  return [=](QWidget *w) {
    auto *d = qobject_cast<TfrmLoginDialog *>(w);
    QTest::keyClicks(d->edtUserName, user);
    QTest::keyClick(d->edtUserName, Qt::Key_Return);
    QTest::keyClicks(d->edtPassword, password);
    if (requestChange) d->ckRequestChangePassword->setChecked(true);
    QTest::keyClick(d->edtPassword, Qt::Key_Return);
  };
}

inline ModalScript::Step cancelLogin() {
  return [](QWidget *w) { qobject_cast<TfrmLoginDialog *>(w)->btnCancel->click(); };
}


// Types the passwords into the change-password window and presses OK.
inline ModalScript::Step typeNewPassword(const QString &oldPassword, const QString &newPassword, const QString &confirm,
                                  QStringList *seen = nullptr) {
  return [=](QWidget *w) {
    auto *d = qobject_cast<TfrmChangePasswordDlg *>(w);
    if (seen)
      *seen << d->windowTitle() << d->lblMessage->text() << QString::number(d->pnlMessage->isVisibleTo(d))
            << QString::number(d->pnlOldPassword->isVisibleTo(d)) << d->edtUserName->text();
    if (d->pnlOldPassword->isVisibleTo(d)) QTest::keyClicks(d->edtOldPassword, oldPassword);
    QTest::keyClicks(d->edtNewPassword, newPassword);
    QTest::keyClicks(d->edtConfirmNewPassword, confirm);
    d->btnOK->click();
  };
}

}  // namespace access_test
