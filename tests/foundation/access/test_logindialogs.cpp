// The login and change-password windows, driven through their real
// widgets, and the interactive sign-in of the access data module.
#include <QTest>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "access_fixture.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/fmchangepassworddlg.h"
#include "foundation/access/fmlogindialog.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "modal_fixture.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"

using access_test::AccessSuite;
using access_test::ModalScript;

namespace {

TfrmLoginDialog *asLogin(QWidget *w) { return qobject_cast<TfrmLoginDialog *>(w); }
TfrmChangePasswordDlg *asChange(QWidget *w) { return qobject_cast<TfrmChangePasswordDlg *>(w); }

// Types a user name and a password as the officer would and presses Enter
// in the password edit.
ModalScript::Step typeAndLogin(const QString &user, const QString &password, bool requestChange = false) {
  return [=](QWidget *w) {
    auto *d = asLogin(w);
    QTest::keyClicks(d->edtUserName, user);
    QTest::keyClick(d->edtUserName, Qt::Key_Return);
    QTest::keyClicks(d->edtPassword, password);
    if (requestChange) d->ckRequestChangePassword->setChecked(true);
    QTest::keyClick(d->edtPassword, Qt::Key_Return);
  };
}

ModalScript::Step cancelLogin() {
  return [](QWidget *w) { asLogin(w)->btnCancel->click(); };
}

// Types the passwords into the change-password window and presses OK.
ModalScript::Step typeNewPassword(const QString &oldPassword, const QString &newPassword, const QString &confirm,
                                  QStringList *seen = nullptr) {
  return [=](QWidget *w) {
    auto *d = asChange(w);
    if (seen)
      *seen << d->windowTitle() << d->lblMessage->text() << QString::number(d->pnlMessage->isVisibleTo(d))
            << QString::number(d->pnlOldPassword->isVisibleTo(d)) << d->edtUserName->text();
    if (d->pnlOldPassword->isVisibleTo(d)) QTest::keyClicks(d->edtOldPassword, oldPassword);
    QTest::keyClicks(d->edtNewPassword, newPassword);
    QTest::keyClicks(d->edtConfirmNewPassword, confirm);
    d->btnOK->click();
  };
}

}  // namespace

class TestLoginDialogs : public QObject {
  Q_OBJECT
  std::unique_ptr<AccessSuite> s;
  std::unique_ptr<TdtmAccess> m;
  QStringList invalid;  // messages of refused sign-ins
  QStringList caught;   // errors handed to the exception reporter

  void run(ModalScript &script) {
    QVERIFY2(script.done(), qPrintable(script.errors().join(u'\n')));
    QVERIFY2(script.errors().isEmpty(), qPrintable(script.errors().join(u'\n')));
  }
  QVariant session(const QString &key, const QString &column) {
    return AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT %1 FROM LoginSessions WHERE LoginSessionKey = :k").arg(column),
                               {{QStringLiteral("k"), key}});
  }
  void setPassword(const QString &user, const QString &password, bool changeNow) {
    s->empmast().execute(QStringLiteral("UPDATE Users SET EncryptedPassword = dbo.fnnv_EncryptPassword (:p), PwdChangeNow = :c "
                                        "WHERE UserName = :u"),
                         {{QStringLiteral("p"), password}, {QStringLiteral("c"), changeNow ? 1 : 0}, {QStringLiteral("u"), user}});
  }

 private slots:
  void initTestCase() {
    s = std::make_unique<AccessSuite>();
    m = std::make_unique<TdtmAccess>();
    InvalidLoginMessageHandler = [this](const QString &caption, const QString &text, int seconds) {
      invalid << caption + QStringLiteral(" | ") + text + QStringLiteral(" | ") + QString::number(seconds);
    };
    AccessExceptionHandler = [this](const std::exception_ptr &e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception &x) {
        caught << QString::fromUtf8(x.what());
      }
    };
  }
  void init() {
    invalid.clear();
    caught.clear();
  }
  void cleanupTestCase() {
    m.reset();
    s.reset();
  }

  void loginWindowLayout() {
    TfrmLoginDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Ornwick Login"));
    QCOMPARE(d.lblUserName->text(), QStringLiteral("&User Name:"));
    QCOMPARE(d.lblPassword->text(), QStringLiteral("&Password:"));
    QCOMPARE(d.ckRequestChangePassword->text(), QStringLiteral("&Change password after login"));
    QCOMPARE(d.btnLogin->text(), QStringLiteral("&Login"));
    QCOMPARE(d.btnCancel->text(), QStringLiteral("Cancel"));
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Without the offer the request panel is hidden and the login panel
    // holds only the name-and-password panel.
    QVERIFY(!d.pnlRequestChangePassword->isVisible());
    QCOMPARE(d.pnlLogin->height(), d.pnlNameAndPassword->height() + 2 * d.pnlLogin->frameWidth());
    const int small = d.height();
    d.SetAllowChangePassword(true);
    QApplication::processEvents();
    QVERIFY(d.pnlRequestChangePassword->isVisible());
    QCOMPARE(d.pnlLogin->height(),
             d.pnlNameAndPassword->height() + d.pnlRequestChangePassword->height() + 2 * d.pnlLogin->frameWidth());
    QVERIFY(d.height() > small);
    QCOMPARE(d.focusWidget(), d.edtUserName);
    // Names and passwords arrive in capitals; passwords hold at most 15.
    QTest::keyClicks(d.edtUserName, QStringLiteral("demo_fa"));
    QCOMPARE(d.edtUserName->text(), QStringLiteral("DEMO_FA"));
    QTest::keyClick(d.edtUserName, Qt::Key_Return);
    QCOMPARE(d.focusWidget(), d.edtPassword);
    QTest::keyClicks(d.edtPassword, QStringLiteral("abcdefghij1234567890"));
    QCOMPARE(d.edtPassword->text(), QStringLiteral("ABCDEFGHIJ12345"));
    QCOMPARE(d.edtPassword->echoMode(), QLineEdit::Password);
    d.setWindowTitle(QStringLiteral("Ornwick Login: Jail Movement Module"));
    hv::test::saveScreenshot(&d, QStringLiteral("login"));
  }

  void loginWindowOutcomes_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    QTest::newRow("Enter in the password") << "enter" << true;
    QTest::newRow("Enter on the check box") << "check box" << true;
    QTest::newRow("Login button") << "login" << true;
    QTest::newRow("Escape in the password") << "escape" << false;
    QTest::newRow("Cancel button") << "cancel" << false;
  }
  void loginWindowOutcomes() {
    QFETCH(QString, how);
    QFETCH(bool, result);
    TOrnMainThemeForm main;
    hv::ui::setMainForm(&main);
    main.show();
    bool mainEnabledMeanwhile = true, titleFits = false;
    QString title;
    ModalScript script;
    script.then("TfrmLoginDialog", [&](QWidget *w) {
      auto *d = asLogin(w);
      title = d->windowTitle();
      QFont bold = QApplication::font();
      bold.setBold(true);
      // The title with room for the icon, the buttons and the margins of a
      // window manager's title bar (about 110 pixels with openbox).
      titleFits = d->width() >= QFontMetrics(bold).horizontalAdvance(title) + 110;
      mainEnabledMeanwhile = main.isEnabled();
      QTest::keyClicks(d->edtUserName, QStringLiteral("demo_la"));
      QTest::keyClicks(d->edtPassword, QStringLiteral("secret1"));
      d->ckRequestChangePassword->setChecked(true);
      if (how == QLatin1String("enter")) QTest::keyClick(d->edtPassword, Qt::Key_Return);
      if (how == QLatin1String("check box")) QTest::keyClick(d->ckRequestChangePassword, Qt::Key_Return);
      if (how == QLatin1String("login")) d->btnLogin->click();
      if (how == QLatin1String("escape")) QTest::keyClick(d->edtPassword, Qt::Key_Escape);
      if (how == QLatin1String("cancel")) d->btnCancel->click();
    });
    script.start();
    QString user, password;
    bool request = false;
    QCOMPARE(ShowLoginDialog(QStringLiteral("Jail Movement Module"), true, user, request, password), result);
    run(script);
    QCOMPARE(title, QStringLiteral("Ornwick Login: Jail Movement Module"));
    // The window leaves room for its whole title.
    QVERIFY(titleFits);
    QVERIFY(!mainEnabledMeanwhile);
    QVERIFY(main.isEnabled());
    hv::ui::setMainForm(nullptr);
    QCOMPARE(user, QStringLiteral("DEMO_LA"));
    QCOMPARE(password, QStringLiteral("SECRET1"));
    QVERIFY(request);
  }

  void signsADemoOfficerIn() {
    ModalScript script;
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("demo_fa"), access_test::kPasswordFA.toLower()));
    script.start();
    QCOMPARE(AccessLogin(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_FA"));
    run(script);
    QCOMPARE(caught, QStringList());
    QCOMPARE(m->UserName(), QStringLiteral("DEMO_FA"));
    QCOMPARE(m->Password(), access_test::kPasswordFA);
    QCOMPARE(m->LoginSessionKey().size(), 22);
    QVERIFY(session(m->LoginSessionKey(), QStringLiteral("LogoutTime")).isNull());
    QVERIFY(m->CanViewJuvenileInfo());
    QCOMPARE(m->xsAgencyAbbrev, QStringLiteral("HCSO"));
    QCOMPARE(m->GetAccessLevel(m->UserName(), QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("RUN")),
             QStringLiteral("FA"));
    QCOMPARE(ExceptionReportFieldValues(),
             (QStringList{QStringLiteral("9001"), QStringLiteral("DEMO_FA"), QStringLiteral("Avery J Holbrook"),
                          QStringLiteral("Halvern County Sheriff's Office"), QStringLiteral("HCSO"), QStringLiteral("OH")}));

    // The next primary sign-in first ends this one.
    const QString key = m->LoginSessionKey();
    script = ModalScript();
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("DEMO_NOJUV"), access_test::kPasswordNoJuv));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_NOJUV"));
    run(script);
    QVERIFY(!session(key, QStringLiteral("LogoutTime")).isNull());
    QVERIFY(!m->CanViewJuvenileInfo());

    // A second confirmation of identity changes nobody.
    script = ModalScript();
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("DEMO_LA"), access_test::kPasswordLA));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Confirm"), false), QStringLiteral("DEMO_LA"));
    run(script);
    QCOMPARE(m->UserName(), QStringLiteral("DEMO_NOJUV"));
    m->Logout();
  }

  void refusedSignInsAskAgain_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "DEMO_FA" << "WRONG1234" << "The password is incorrect.";
    QTest::newRow("unknown user") << "bob" << "ANYTHING1" << "User 'BOB' does not exist.";
    QTest::newRow("name cut to the column") << "DEMO_FAXXXXXXXXXXXX" << "ANYTHING1" << "User 'DEMO_FAXXXXXXXX' does not exist.";
  }
  void refusedSignInsAskAgain() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    ModalScript script;
    script.then("TfrmLoginDialog", typeAndLogin(user, password)).then("TfrmLoginDialog", cancelLogin());
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QString());
    run(script);
    QCOMPARE(invalid, QStringList{QStringLiteral("Invalid Login Attempt | ") + message + QStringLiteral(" | 5")});
    QCOMPARE(m->UserName(), QString());
    QCOMPARE(caught, QStringList());
  }

  void expiredPasswordMustBeChanged() {
    setPassword(QStringLiteral("DEMO_LA"), access_test::kPasswordLA, true);
    QStringList seen;
    hv::ui::ScopedMessageResponder boxes;
    ModalScript script;
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("DEMO_LA"), access_test::kPasswordLA))
        .then("TfrmChangePasswordDlg", typeNewPassword(QString(), QStringLiteral("short"), QStringLiteral("short"), &seen))
        .then("TfrmChangePasswordDlg", typeNewPassword(QString(), QStringLiteral("newpass77"), QStringLiteral("newpass77")));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_LA"));
    run(script);
    QCOMPARE(seen, (QStringList{QStringLiteral("Change Password"), QStringLiteral("Your password has expired and must be changed."),
                                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("DEMO_LA")}));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The password must be at least 8 characters long.")});
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(m->UserName(), QStringLiteral("DEMO_LA"));
    QVERIFY(m->CheckUserPassWord(QStringLiteral("DEMO_LA"), QStringLiteral("NEWPASS77")));
    QVERIFY(!m->CheckUserPassWord(QStringLiteral("DEMO_LA"), access_test::kPasswordLA));
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT PwdChangeNow FROM Users WHERE UserName = 'DEMO_LA'")).toInt(), 0);
    m->Logout();
    setPassword(QStringLiteral("DEMO_LA"), access_test::kPasswordLA, false);
  }

  void cancelledChangeFailsTheSignIn() {
    setPassword(QStringLiteral("DEMO_LA"), access_test::kPasswordLA, true);
    ModalScript script;
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("DEMO_LA"), access_test::kPasswordLA))
        .then("TfrmChangePasswordDlg", [](QWidget *w) { asChange(w)->btnCancel->click(); });
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QString());
    run(script);
    QCOMPARE(m->UserName(), QString());
    QCOMPARE(m->LoginSessionKey(), QString());
    // The session the accepted password opened is closed again.
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT count(*) FROM LoginSessions WHERE UserName = 'DEMO_LA' "
                                                              "AND LogoutTime IS NULL"))
                 .toInt(),
             0);
    setPassword(QStringLiteral("DEMO_LA"), access_test::kPasswordLA, false);
  }

  void changeRequestedAtLogin() {
    QStringList seen;
    ModalScript script;
    script.then("TfrmLoginDialog", typeAndLogin(QStringLiteral("DEMO_XX"), access_test::kPasswordXX, true))
        .then("TfrmChangePasswordDlg", typeNewPassword(QString(), QStringLiteral("CHOSEN123"), QStringLiteral("CHOSEN123"), &seen));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_XX"));
    run(script);
    QCOMPARE(seen.mid(1, 3), (QStringList{QString(), QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(m->CheckUserPassWord(QStringLiteral("DEMO_XX"), QStringLiteral("CHOSEN123")));
    m->Logout();
    setPassword(QStringLiteral("DEMO_XX"), access_test::kPasswordXX, false);
  }

  void accountWithoutWindowsSignInGetsTheDialog() {
    s->empmast().execute(QStringLiteral("UPDATE Users SET WindowsUserName = :w, UseWindowsAuthentication = 0 WHERE UserName = 'DEMO_FA'"),
                         {{QStringLiteral("w"), m->GetWindowsUserName()}});
    m->SetUseWindowsAuthentication(true);
    ModalScript script;
    script.then("TfrmLoginDialog", cancelLogin());
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QString());
    run(script);
    m->SetUseWindowsAuthentication(false);
    s->empmast().execute(QStringLiteral("UPDATE Users SET WindowsUserName = NULL WHERE UserName = 'DEMO_FA'"));
  }

  void changePasswordRules() {
    hv::ui::ScopedMessageResponder boxes;
    QString focusAfterWrongOld, oldAfterMismatch;
    ModalScript script;
    script
        .then("TfrmChangePasswordDlg",
              typeNewPassword(QStringLiteral("WRONG"), QStringLiteral("GOODPASS1"), QStringLiteral("GOODPASS1")))
        .then("TfrmChangePasswordDlg",
              [&](QWidget *w) {
                auto *d = asChange(w);
                focusAfterWrongOld = d->focusWidget() ? d->focusWidget()->objectName() : QString();
                QVERIFY(d->edtOldPassword->text().isEmpty() && d->edtNewPassword->text().isEmpty() &&
                        d->edtConfirmNewPassword->text().isEmpty());
                typeNewPassword(access_test::kPasswordNoJuv, QStringLiteral("GOODPASS1"), QStringLiteral("GOODPASS2"))(w);
              })
        .then("TfrmChangePasswordDlg",
              [&](QWidget *w) {
                auto *d = asChange(w);
                oldAfterMismatch = d->edtOldPassword->text();
                QVERIFY(d->edtNewPassword->text().isEmpty() && d->edtConfirmNewPassword->text().isEmpty());
                // Enter walks old -> new -> confirmation -> OK.
                d->edtOldPassword->setFocus();
                QTest::keyClick(d->edtOldPassword, Qt::Key_Return);
                QCOMPARE(d->focusWidget(), d->edtNewPassword);
                QTest::keyClicks(d->focusWidget(), QStringLiteral("goodpass1"));
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
                QCOMPARE(d->focusWidget(), d->edtConfirmNewPassword);
                QTest::keyClicks(d->focusWidget(), QStringLiteral("goodpass1"));
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
              });
    script.start();
    QVERIFY(ShowChangePasswordDialog(QStringLiteral("demo_nojuv"), true, QString()));
    run(script);
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("The old password is incorrect."),
                                    QStringLiteral("The passwords you typed do not match. Type the same \r\npassword in both "
                                                   "text boxes.")}));
    QCOMPARE(focusAfterWrongOld, QStringLiteral("edtOldPassword"));
    QCOMPARE(oldAfterMismatch, access_test::kPasswordNoJuv);
    QVERIFY(m->CheckUserPassWord(QStringLiteral("DEMO_NOJUV"), QStringLiteral("GOODPASS1")));
    setPassword(QStringLiteral("DEMO_NOJUV"), access_test::kPasswordNoJuv, false);
  }

  void unknownUserCannotChangeAPassword() {
    try {
      ShowChangePasswordDialog(QStringLiteral("bob"), true, QString());
      QFAIL("no error");
    } catch (const ENvAccessError &e) {
      QCOMPARE(e.message(), QStringLiteral("User 'BOB' does not exist."));
    }
  }

  void changeWorksBeforeTheAccessModuleExists() {
    TdtmAccess *kept = dtmAccess;
    dtmAccess = nullptr;
    ModalScript script;
    script.then("TfrmChangePasswordDlg", [](QWidget *w) { asChange(w)->btnCancel->click(); });
    script.start();
    QVERIFY(!ShowChangePasswordDialog(QStringLiteral("DEMO_LA"), true, QStringLiteral("Please choose a new password.")));
    run(script);
    QCOMPARE(dtmAccess, nullptr);
    dtmAccess = kept;
  }
};

QTEST_MAIN(TestLoginDialogs)
#include "test_logindialogs.moc"
