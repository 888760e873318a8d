#pragma once
// The officer's steps in the login window, for a ModalScript.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

}  // namespace access_test
