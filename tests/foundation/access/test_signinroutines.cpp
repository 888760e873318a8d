// The embedded suite's sign-in routines: password hashes, sign-in with
// sessions and login history, names signed in without a password, the
// strength rules and the password functions.
#include <QTest>

#include "access_fixture.h"
#include "foundation/access/signinroutines.h"
#include "platform/db/dberror.h"
#include "platform/sys/passwordhash.h"
#include "support/testsql.h"

using access_test::AccessSuite;
using hv::db::Param;

// Every test shares one AccessSuite created in initTestCase, so state changed by one test carries
// into the next, such as history rows, user flags and the DEMO_XX password.
class TestSignInRoutines : public QObject {
  Q_OBJECT
  std::unique_ptr<AccessSuite> s;

  // Holds the results read back from nvsp_Login: the procedure's return value, then its
  // @PasswordExpired, @ErrorMessage and @LoginSessionKey outputs.
  struct LoginResult {
    int returnValue = 0;
    bool expired = false;
    QString message, sessionKey;
  };
  // Parameters whose third field is true are the ones read back after the call. With primary set
  // to false, a successful sign-in opens no session.
  LoginResult login(const QString &user, const QString &password, bool primary = true) {
    QVector<Param> p{{QStringLiteral("@UserName"), user},
                     {QStringLiteral("@Password"), password},
                     {QStringLiteral("@PasswordExpired"), false, true},
                     {QStringLiteral("@ErrorMessage"), QString(), true},
                     {QStringLiteral("@PrimaryLogin"), primary},
                     {QStringLiteral("@ModuleName"), QStringLiteral("halvern")},
                     {QStringLiteral("@ModuleVersion"), QStringLiteral("1.0.0")},
                     {QStringLiteral("@LoginSessionKey"), QString(), true}};
    QVariant ret;
    s->empmast().callProcedure(QStringLiteral("nvsp_Login"), p, &ret);
    // The indexes 2, 3 and 7 depend on the order of the vector above, so reordering or inserting a
    // parameter means changing them too.
    return {ret.toInt(), p[2].value.toBool(), p[3].value.toString(), p[7].value.toString()};
  }
  // Returns the newest history row for the user, by rowid. Callers index it by the SELECT's column
  // order: 0 Success, 1 PasswordChecked, 2 PrimaryLogin, 3 ModuleName, 4 ModuleVersion, 5 Message,
  // 6 LoginSessionKey, 7 LoginTime.
  QVector<QVariant> lastHistory(const QString &user) {
    const hv::test::TestOwnSql ownSql;
    const auto rs = s->empmast().select(
        QStringLiteral("SELECT Success, PasswordChecked, PrimaryLogin, ModuleName, ModuleVersion, Message, LoginSessionKey, "
                       "LoginTime FROM LoginHistory WHERE UserName = :u ORDER BY rowid DESC LIMIT 1"),
        {{QStringLiteral("u"), user}});
    // With no row the vector is empty, and callers index it without a check, so a history row must
    // exist before the call.
    return rs.rows.empty() ? QVector<QVariant>() : rs.rows.front();
  }
  // The column name is pasted into the SQL text, while the key is bound, so column may only be a
  // known column name.
  QVariant sessionValue(const QString &key, const QString &column) {
    return AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT %1 FROM LoginSessions WHERE LoginSessionKey = :k").arg(column),
                               {{QStringLiteral("k"), key}});
  }

 private slots:
  void initTestCase() {
    s = std::make_unique<AccessSuite>();
    // A handle opened before the routines are registered gets the
    // password functions too.
    QCOMPARE(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'DEMO_FA'")).toInt(), 1);
    // Registration happens after the handle above is already open.
    hv::access::RegisterSignInRoutines();
    hv::access::RegisterSignInRoutines();  // a second call changes nothing
  }
  void cleanupTestCase() { s.reset(); }

  // Two hashes of the same password must differ, so each hash carries its own salt; verification
  // must reject an empty stored value and a stored value equal to the plain password.
  void hashesAreSaltedAndChecked() {
    const QString a = hv::sys::hashPassword(QStringLiteral("SECRET123")), b = hv::sys::hashPassword(QStringLiteral("SECRET123"));
    QVERIFY(a != b);
    QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$")));
    QVERIFY(!a.contains(QStringLiteral("SECRET123")));
    QVERIFY(hv::sys::verifyPassword(QStringLiteral("SECRET123"), a));
    QVERIFY(hv::sys::verifyPassword(QStringLiteral("SECRET123"), b));
    QVERIFY(!hv::sys::verifyPassword(QStringLiteral("SECRET124"), a));
    QVERIFY(!hv::sys::verifyPassword(QStringLiteral("SECRET123"), QString()));
    QVERIFY(!hv::sys::verifyPassword(QStringLiteral("SECRET123"), QStringLiteral("SECRET123")));
    // A hash made with another work factor still checks.
    const int before = hv::sys::passwordHashIterations();
    hv::sys::setPasswordHashIterations(2000);
    const QString c = hv::sys::hashPassword(QStringLiteral("X1"));
    hv::sys::setPasswordHashIterations(before);
    // The iteration count is stored inside the hash between dollar signs, so verification reads it
    // from the stored value rather than from the current setting.
    QVERIFY(c.contains(QStringLiteral("$2000$")));
    QVERIFY(hv::sys::verifyPassword(QStringLiteral("X1"), c));
    // Too weak a stored work factor is refused.
    QString weak = c;
    // Only the stored count changes, from 2000 to 10, and that alone makes the correct password
    // fail; a stored count that low is refused outright.
    weak.replace(QStringLiteral("$2000$"), QStringLiteral("$10$"));
    QVERIFY(!hv::sys::verifyPassword(QStringLiteral("X1"), weak));
  }

  // The fixture holds exactly four DEMO users. None stores the DEMO_FA password as plain text;
  // every one stores a hash in the same format.
  void storedPasswordsAreHashes() {
    const auto rs = s->empmast().select(QStringLiteral("SELECT UserName, EncryptedPassword FROM Users WHERE UserName LIKE 'DEMO%'"));
    QCOMPARE(int(rs.rows.size()), 4);
    for (const auto &row : rs.rows) {
      QVERIFY(row[1].toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
      QVERIFY(!row[1].toString().contains(access_test::kPasswordFA));
    }
  }

  void acceptedSignInOpensASession() {
    const int before = s->loginHistoryRows(QStringLiteral("DEMO_FA"));
    const LoginResult r = login(QStringLiteral("DEMO_FA"), access_test::kPasswordFA);
    QVERIFY(r.returnValue != 0);
    QVERIFY(!r.expired);
    QCOMPARE(r.message, QString());
    // An accepted primary sign-in returns a session key of 22 characters, and the session row
    // stays open until LogoutTime is set.
    QCOMPARE(r.sessionKey.size(), 22);
    QCOMPARE(sessionValue(r.sessionKey, QStringLiteral("UserName")).toString(), QStringLiteral("DEMO_FA"));
    QVERIFY(sessionValue(r.sessionKey, QStringLiteral("LogoutTime")).isNull());
    // Each attempt, accepted or refused, adds exactly one history row.
    QCOMPARE(s->loginHistoryRows(QStringLiteral("DEMO_FA")), before + 1);
    const auto h = lastHistory(QStringLiteral("DEMO_FA"));
    QCOMPARE(h[0].toInt(), 1);
    QCOMPARE(h[1].toInt(), 1);  // the password was checked
    QCOMPARE(h[2].toInt(), 1);
    QCOMPARE(h[3].toString(), QStringLiteral("halvern"));
    QCOMPARE(h[4].toString(), QStringLiteral("1.0.0"));
    QCOMPARE(h[6].toString(), r.sessionKey);
    // LoginTime is stored as text in this format, so a row written in any other format would fail
    // here.
    QVERIFY(QDateTime::fromString(h[7].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());

    // nvsp_Logout needs only the session key and sets that session's LogoutTime.
    QVector<Param> p{{QStringLiteral("@LoginSessionKey"), r.sessionKey}};
    s->empmast().callProcedure(QStringLiteral("nvsp_Logout"), p);
    QVERIFY(!sessionValue(r.sessionKey, QStringLiteral("LogoutTime")).isNull());
  }

  void passwordsCompareInCapitals() {
    // Both the lowercase name and the lowercased password are accepted, so both are compared in
    // capitals.
    QVERIFY(login(QStringLiteral("demo_la"), access_test::kPasswordLA.toLower(), false).returnValue != 0);
  }

  void secondConfirmationOpensNoSession() {
    const LoginResult r = login(QStringLiteral("DEMO_LA"), access_test::kPasswordLA, false);
    QVERIFY(r.returnValue != 0);
    QCOMPARE(r.sessionKey, QString());
    // A non-primary sign-in succeeds but returns no key, and its history row has PrimaryLogin 0.
    QCOMPARE(lastHistory(QStringLiteral("DEMO_LA"))[2].toInt(), 0);
  }

  void refusedSignIns_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "DEMO_FA" << "WRONG1234" << "The password is incorrect.";
    // An empty password gets the same message as a wrong one.
    QTest::newRow("empty password") << "DEMO_FA" << "" << "The password is incorrect.";
    QTest::newRow("unknown user") << "BOB" << "ANYTHING1" << "User 'BOB' does not exist.";
    // The message shows the name in capitals, so "bob" is reported as 'BOB'.
    QTest::newRow("unknown user in small letters") << "bob" << "ANYTHING1" << "User 'BOB' does not exist.";
  }
  void refusedSignIns() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    const int before = s->loginHistoryRows(user);
    const LoginResult r = login(user, password);
    QCOMPARE(r.returnValue, 0);
    QCOMPARE(r.message, message);
    QCOMPARE(r.sessionKey, QString());
    // Refused attempts are recorded too, with Success 0, the message shown to the user and a null
    // session key.
    QCOMPARE(s->loginHistoryRows(user), before + 1);
    const auto h = lastHistory(user);
    QCOMPARE(h[0].toInt(), 0);
    QCOMPARE(h[5].toString(), message);
    QVERIFY(h[6].isNull());
  }

  void userWithoutPasswordIsRefused() {
    // Picks any user with no stored hash; the fixture must contain at least one, or the check on
    // the next line fails.
    const QString user = AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT UserName FROM Users WHERE EncryptedPassword IS NULL LIMIT 1")).toString();
    QVERIFY(!user.isEmpty());
    const LoginResult r = login(user, QStringLiteral("ANYTHING1"));
    QCOMPARE(r.returnValue, 0);
    QCOMPARE(r.message, QStringLiteral("User '%1' has no password. Contact your System Administrator.").arg(user.toUpper()));
  }

  void expiredPasswordIsFlagged() {
    // The flag is cleared again before any assertion, because a failing QVERIFY returns early and
    // would leave DEMO_NOJUV flagged for later tests.
    s->empmast().execute(QStringLiteral("UPDATE Users SET PwdChangeNow = 1 WHERE UserName = 'DEMO_NOJUV'"));
    const LoginResult r = login(QStringLiteral("DEMO_NOJUV"), access_test::kPasswordNoJuv);
    s->empmast().execute(QStringLiteral("UPDATE Users SET PwdChangeNow = 0 WHERE UserName = 'DEMO_NOJUV'"));
    QVERIFY(r.returnValue != 0);
    QVERIFY(r.expired);
    // A wrong password says nothing about the expiry.
    s->empmast().execute(QStringLiteral("UPDATE Users SET PwdChangeNow = 1 WHERE UserName = 'DEMO_NOJUV'"));
    // The expiry flag is set, yet the refusal leaves @PasswordExpired false, so expiry is reported
    // only after the password matches.
    const LoginResult wrong = login(QStringLiteral("DEMO_NOJUV"), QStringLiteral("WRONG1234"));
    s->empmast().execute(QStringLiteral("UPDATE Users SET PwdChangeNow = 0 WHERE UserName = 'DEMO_NOJUV'"));
    QCOMPARE(wrong.returnValue, 0);
    QVERIFY(!wrong.expired);
  }

  void namesWithoutPasswordAreRecordedAsSuch() {
    // Records a sign-in made without a password through nvsp_WriteLoginHistory. It returns the
    // procedure's value, 0 when recorded as given and 1 when refused, and copies the
    // @LoginSessionKey output, the sixth parameter, into key.
    auto write = [this](const QString &user, bool success, bool primary, QString *key) {
      QVector<Param> p{{QStringLiteral("@UserName"), user},
                       {QStringLiteral("@Success"), success},
                       {QStringLiteral("@PrimaryLogin"), primary},
                       {QStringLiteral("@ModuleName"), QStringLiteral("halvern")},
                       {QStringLiteral("@ModuleVersion"), QStringLiteral("1.0.0")},
                       {QStringLiteral("@LoginSessionKey"), QString(), true}};
      QVariant ret;
      s->empmast().callProcedure(QStringLiteral("nvsp_WriteLoginHistory"), p, &ret);
      *key = p[5].value.toString();
      return ret.toInt();
    };
    QString key;
    QCOMPARE(write(QStringLiteral("DEMO_LA"), true, true, &key), 0);
    QCOMPARE(key.size(), 22);
    auto h = lastHistory(QStringLiteral("DEMO_LA"));
    QCOMPARE(h[0].toInt(), 1);
    QCOMPARE(h[1].toInt(), 0);  // no password was checked
    QCOMPARE(h[6].toString(), key);
    // The same call with primary false still returns 0 but clears key, because no session is
    // opened.
    QCOMPARE(write(QStringLiteral("DEMO_LA"), true, false, &key), 0);
    QCOMPARE(key, QString());
    // A name that is no user is refused whatever the caller says.
    QCOMPARE(write(QStringLiteral("BOB"), true, true, &key), 1);
    QCOMPARE(key, QString());
    h = lastHistory(QStringLiteral("BOB"));
    QCOMPARE(h[0].toInt(), 0);
    QCOMPARE(h[1].toInt(), 0);
    QCOMPARE(h[5].toString(), QStringLiteral("User 'BOB' does not exist."));
  }

  // Lengths bound the rule: 15 characters pass, 16 fail, and both 4 characters and the empty
  // string get the minimum-length message. The last row shows that the user must exist before any
  // rule applies.
  void strengthRules_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("good") << "DEMO_FA" << "NEWPASS42" << "";
    QTest::newRow("fifteen characters") << "DEMO_FA" << "ABCDEFGHIJKLM12" << "";
    QTest::newRow("short") << "DEMO_FA" << "AB12" << "The password must be at least 8 characters long.";
    QTest::newRow("empty") << "DEMO_FA" << "" << "The password must be at least 8 characters long.";
    QTest::newRow("long") << "DEMO_FA" << "ABCDEFGHIJKLM123" << "The password cannot be longer than 15 characters.";
    QTest::newRow("letters only") << "DEMO_FA" << "ONLYLETTERS" << "The password must contain both letters and digits.";
    QTest::newRow("digits only") << "DEMO_FA" << "1234567890" << "The password must contain both letters and digits.";
    // "XDEMO_FA99" passes the length and letter-and-digit rules, so only the user-name rule can
    // refuse it.
    QTest::newRow("user name inside") << "DEMO_FA" << "XDEMO_FA99" << "The password cannot contain the user name.";
    QTest::newRow("current password") << "DEMO_FA" << access_test::kPasswordFA
                                      << "The new password must be different from the current password.";
    QTest::newRow("unknown user") << "BOB" << "NEWPASS42" << "User 'BOB' does not exist.";
  }
  void strengthRules() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QVector<Param> p{{QStringLiteral("@UserName"), user},
                     {QStringLiteral("@Password"), password},
                     {QStringLiteral("@ErrorMessage"), QString(), true}};
    QVariant ret;
    s->empmast().callProcedure(QStringLiteral("nvsp_CheckPasswordStrength"), p, &ret);
    // The return value is true exactly when no message is expected, and the @ErrorMessage output
    // carries that message.
    QCOMPARE(ret.toBool(), message.isEmpty());
    QCOMPARE(p[2].value.toString(), message);
  }

  void passwordFunctions() {
    // Calls the SQL function fnnv_CheckPassword and returns 1 for a match and 0 otherwise,
    // including for an unknown user.
    auto check = [this](const QString &user, const QString &password) {
      return AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT dbo.fnnv_CheckPassword (:u, :p) AS Valid"),
                                 {{QStringLiteral("u"), user}, {QStringLiteral("p"), password}})
          .toInt();
    };
    QCOMPARE(check(QStringLiteral("DEMO_XX"), access_test::kPasswordXX), 1);
    QCOMPARE(check(QStringLiteral("DEMO_XX"), QStringLiteral("WRONG")), 0);
    QCOMPARE(check(QStringLiteral("BOB"), QStringLiteral("WRONG")), 0);
    // Storing dbo.fnnv_EncryptPassword's result directly gives a hash that fnnv_CheckPassword
    // accepts. The old password then fails and the lowercase new one passes.
    s->empmast().execute(QStringLiteral("UPDATE Users SET EncryptedPassword = dbo.fnnv_EncryptPassword (:p) WHERE UserName = 'DEMO_XX'"),
                         {{QStringLiteral("p"), QStringLiteral("CHANGED42")}});
    QCOMPARE(check(QStringLiteral("DEMO_XX"), QStringLiteral("changed42")), 1);
    QCOMPARE(check(QStringLiteral("DEMO_XX"), access_test::kPasswordXX), 0);
    // A NULL password yields NULL rather than a hash.
    QVERIFY(AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT dbo.fnnv_EncryptPassword (NULL)")).isNull());
  }

  void callsByPosition() {
    const LoginResult r = login(QStringLiteral("DEMO_FA"), access_test::kPasswordFA);
    // The same logout as a positional call in ODBC escape syntax, with a named placeholder without
    // "@" and a return-value slot.
    s->empmast().execute(QStringLiteral("{:RETURN_VALUE = CALL nvsp_Logout (:LoginSessionKey)}"),
                         {{QStringLiteral("LoginSessionKey"), r.sessionKey}});
    QVERIFY(!sessionValue(r.sessionKey, QStringLiteral("LogoutTime")).isNull());
  }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSignInRoutines)
#include "test_signinroutines.moc"
