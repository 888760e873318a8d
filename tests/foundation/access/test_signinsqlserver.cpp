// Sign-in at a site: the access module's procedures (nvsp_Login,
// nvsp_WriteLoginHistory, nvsp_Logout) through the real FreeTDS ODBC
// driver, with the suite's connections pointed at the TDS test server
// (tests/support/tds); what the officer is told against the sign-in
// history and sessions as stored.
#include <QTest>

#include "access_fixture.h"
#include "foundation/access/dmaccess.h"
#include "loginsteps_fixture.h"
#include "modal_fixture.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

using access_test::AccessSuite;
using access_test::ModalScript;

class TestSignInSqlServer : public QObject {
  Q_OBJECT
  std::unique_ptr<AccessSuite> s;
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<TdtmAccess> m;
  QStringList invalid;

  QVariant lastHistory(const QString &user, const QString &column) {
    return AccessSuite::scalar(
        s->empmast(), QStringLiteral("SELECT %1 FROM LoginHistory WHERE UserName = :u ORDER BY rowid DESC LIMIT 1").arg(column),
        {{QStringLiteral("u"), user}});
  }
  void run(ModalScript &script) {
    QVERIFY2(script.done(), qPrintable(script.errors().join(u'\n')));
    QVERIFY2(script.errors().isEmpty(), qPrintable(script.errors().join(u'\n')));
  }

 private slots:
  void initTestCase() {
    s = std::make_unique<AccessSuite>();
    server = std::make_unique<hv::test::TdsTestServer>(QFileInfo(s->suite().databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(*server);
    const QString notServed = server->serveSuite(s->suite());
    QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
    m = std::make_unique<TdtmAccess>();
    InvalidLoginMessageHandler = [this](const QString &, const QString &text, int) { invalid << text; };
  }
  void init() { invalid.clear(); }
  void cleanupTestCase() {
    InvalidLoginMessageHandler = nullptr;
    m.reset();
    server.reset();
    s.reset();
  }

  // The officer signs in: the procedure's outputs (the session key of 22,
  // the Boolean "expired") come back through the driver, the history and
  // the session are stored, and signing out ends the session.
  void signsIn() {
    ModalScript script;
    script.then("TfrmLoginDialog", access_test::typeAndLogin(QStringLiteral("demo_fa"), access_test::kPasswordFA.toLower()));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_FA"));
    run(script);
    QCOMPARE(invalid, QStringList());
    const QString key = m->LoginSessionKey();
    QCOMPARE(key.size(), 22);
    QCOMPARE(lastHistory(QStringLiteral("DEMO_FA"), QStringLiteral("Success")).toInt(), 1);
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT COUNT(*) FROM LoginSessions WHERE LoginSessionKey = :k "
                                                              "AND LogoutTime IS NULL"),
                                 {{QStringLiteral("k"), key}})
                 .toInt(),
             1);
    const QString log = server->log().join(u'\n');
    QVERIFY2(log.contains(QLatin1String("RPC nvsp_Login [")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("-> OUTPUT @LoginSessionKey = '%1'").arg(key)), qPrintable(log));
    m->Logout();
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT COUNT(*) FROM LoginSessions WHERE LoginSessionKey = :k "
                                                              "AND LogoutTime IS NOT NULL"),
                                 {{QStringLiteral("k"), key}})
                 .toInt(),
             1);
  }

  // A wrong password: the procedure's message reaches the officer, the
  // refused attempt is recorded, nobody is signed in.
  void refusedPassword() {
    ModalScript script;
    script.then("TfrmLoginDialog", access_test::typeAndLogin(QStringLiteral("DEMO_FA"), QStringLiteral("WRONG1234")))
        .then("TfrmLoginDialog", access_test::cancelLogin());
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QString());
    run(script);
    QCOMPARE(invalid, QStringList{QStringLiteral("The password is incorrect.")});
    QCOMPARE(lastHistory(QStringLiteral("DEMO_FA"), QStringLiteral("Success")).toInt(), 0);
    QCOMPARE(m->UserName(), QString());
  }

  // An expired password (the procedure's Boolean output): the officer must
  // change it, the new one is stored and the old one no longer works.
  void expiredPasswordChanged() {
    {
      const hv::test::TestOwnSql ownSql;
      s->empmast().execute(QStringLiteral("UPDATE Users SET PwdChangeNow = 1 WHERE UserName = 'DEMO_LA'"));
    }
    ModalScript script;
    script.then("TfrmLoginDialog", access_test::typeAndLogin(QStringLiteral("DEMO_LA"), access_test::kPasswordLA))
        .then("TfrmChangePasswordDlg",
              access_test::typeNewPassword(QString(), QStringLiteral("newpass77"), QStringLiteral("newpass77")));
    script.start();
    QCOMPARE(m->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_LA"));
    run(script);
    QVERIFY(m->CheckUserPassWord(QStringLiteral("DEMO_LA"), QStringLiteral("NEWPASS77")));
    QVERIFY(!m->CheckUserPassWord(QStringLiteral("DEMO_LA"), access_test::kPasswordLA));
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT PwdChangeNow FROM Users WHERE UserName = 'DEMO_LA'")).toInt(), 0);
    QVERIFY(server->log().join(u'\n').contains(QLatin1String("-> OUTPUT @PasswordExpired = true")));
    m->Logout();
  }
};

QTEST_MAIN(TestSignInSqlServer)
#include "test_signinsqlserver.moc"
