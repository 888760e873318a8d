// The access data module on a demo suite: access levels per right with the
// agency and report-number downgrades and the caches, employee and agency
// look-ups, sign-in by a given name, sign-in by the operating-system
// account, the exception reporter's identity fields, rights
// administration and the module's creation options.
#include <QScopeGuard>
#include <optional>
#include <QTest>

#include "access_fixture.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqltokens.h"
#include "support/boundvalues.h"
#include "foundation/access/dmaccess.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "platform/sys/sysinfo.h"

using access_test::AccessSuite;


class TestDmAccess : public QObject {
  Q_OBJECT
  std::unique_ptr<AccessSuite> s;
  std::unique_ptr<TdtmAccess> m;
  QStringList caught;

  std::unique_ptr<TdtmAccess> freshModule(const QString &iniExtra = {}) {
    s->setIniExtra(iniExtra);
    auto module = std::make_unique<TdtmAccess>();
    s->setIniExtra(QString());
    return module;
  }
  QString level(TdtmAccess &a, const QString &user, const QString &section, const QString &module = QStringLiteral("JAILTRANS")) {
    return a.GetAccessLevel(user, QStringLiteral("JAIL"), module, section);
  }
  QVariant lastHistory(const QString &user, const QString &column) {
    return AccessSuite::scalar(
        s->empmast(), QStringLiteral("SELECT %1 FROM LoginHistory WHERE UserName = :u ORDER BY rowid DESC LIMIT 1").arg(column),
        {{QStringLiteral("u"), user}});
  }

 private slots:
  void initTestCase() {
    s = std::make_unique<AccessSuite>();
    AccessExceptionHandler = [this](const std::exception_ptr &e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception &x) {
        caught << QString::fromUtf8(x.what());
      }
    };
    m = freshModule();
  }
  void cleanupTestCase() {
    m.reset();
    s.reset();
  }

  void createdWithItsDatabases() {
    QCOMPARE(dtmAccess, m.get());
    QCOMPARE(m->dbEmpMast->ProgramName(), QStringLiteral("EmpMast"));
    QCOMPARE(m->dbUserAccess->ProgramName(), QStringLiteral("UserAccess"));
    QCOMPARE(m->dbCFG->ProgramName(), QStringLiteral("Cfg"));
    QCOMPARE(m->dbEmpMast->databaseName(), QStringLiteral("EMPMAST"));
    QCOMPARE(m->dbUserAccess->databaseName(), QStringLiteral("UserAccess"));
    QCOMPARE(m->dbCFG->databaseName(), QStringLiteral("CFG"));
    QVERIFY(m->AllowAllAgencyAccess());
    QVERIFY(!m->UseWindowsAuthentication());
    QVERIFY(m->PermissionCaching());
    QCOMPARE(m->xsUsersSql, QStringLiteral("SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)"));
    QCOMPARE(m->UserName(), QString());
    QCOMPARE(m->GetWindowsUserName(), hv::sys::userName().left(30));
    QCOMPARE(QDir(m->GetLibPath()).canonicalPath(), QDir(s->suite().layout().libDir()).canonicalPath());
    QVERIFY(m->findChild<TNvMSQuery *>(QStringLiteral("qryCheckPassword")));
    QVERIFY(m->findChild<TNvMSStoredProc *>(QStringLiteral("nvsp_Login")));
    // The sign-in procedures' outputs with their declared types and sizes,
    // which a SQL Server connection binds room for.
    const auto declared = [](hv::db::StoredProc *sp, const char *name) {
      const hv::db::Param *p = sp->findParam(QLatin1String(name));
      return p ? QStringList{p->output ? QStringLiteral("out") : QStringLiteral("in"),
                             QString::fromLatin1(QMetaType(p->type).name()), QString::number(p->size)}
               : QStringList();
    };
    QCOMPARE(declared(m->nvsp_Login, "@PasswordExpired"), (QStringList{"out", "bool", "0"}));
    QCOMPARE(declared(m->nvsp_Login, "@ErrorMessage"), (QStringList{"out", "QString", "300"}));
    QCOMPARE(declared(m->nvsp_Login, "@LoginSessionKey"), (QStringList{"out", "QString", "22"}));
    QCOMPARE(declared(m->nvsp_WriteLoginHistory, "@LoginSessionKey"), (QStringList{"out", "QString", "22"}));
    QCOMPARE(declared(m->nvsp_CheckPasswordStrength, "@ErrorMessage"), (QStringList{"out", "QString", "300"}));

    auto other = freshModule(QStringLiteral("[UserAccess]\nAllowAllAgencyAccess=0\nUseWindowsAuthentication=1\nPermissionCaching=0\n"));
    QVERIFY(!other->AllowAllAgencyAccess());
    QVERIFY(other->UseWindowsAuthentication());
    QVERIFY(!other->PermissionCaching());
    QCOMPARE(dtmAccess, other.get());
    other.reset();
    QCOMPARE(dtmAccess, nullptr);
    dtmAccess = m.get();
  }

  void levelsPerSection_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("level");
    QTest::newRow("full: run") << "DEMO_FA" << "JAILTRANS" << "RUN" << "FA";
    QTest::newRow("full: mark complete") << "DEMO_FA" << "JAILTRANS" << "MARK_COMPLETE" << "FA";
    QTest::newRow("full: mark cancel") << "DEMO_FA" << "JAILTRANS" << "MARK_CANCEL" << "FA";
    QTest::newRow("full: edit") << "DEMO_FA" << "JAILTRANS" << "EDIT" << "FA";
    QTest::newRow("full: juveniles") << "DEMO_FA" << "ALL_APPS" << "VIEWJUV" << "FA";
    QTest::newRow("limited: run") << "DEMO_LA" << "JAILTRANS" << "RUN" << "LA";
    QTest::newRow("limited: edit") << "demo_la" << "jailtrans" << " edit " << "LA";
    QTest::newRow("none: run") << "DEMO_XX" << "JAILTRANS" << "RUN" << "XX";
    QTest::newRow("none: no row") << "DEMO_XX" << "JAILTRANS" << "EDIT" << "XX";
    QTest::newRow("no juveniles") << "DEMO_NOJUV" << "ALL_APPS" << "VIEWJUV" << "XX";
    QTest::newRow("no user") << "BOB" << "JAILTRANS" << "RUN" << "XX";
    QTest::newRow("empty name") << "" << "JAILTRANS" << "RUN" << "XX";
  }
  void levelsPerSection() {
    QFETCH(QString, user);
    QFETCH(QString, module);
    QFETCH(QString, section);
    QFETCH(QString, level);
    QCOMPARE(this->level(*m, user, section, module), level);
  }

  void storedLevelsAreTrimmedAndCapitalised() {
    s->userAccess().execute(QStringLiteral("UPDATE AccessV4 SET Level = ' fa ' WHERE PerNo = '9002' AND Section = 'MARK_CANCEL'"));
    auto fresh = freshModule();
    QCOMPARE(level(*fresh, QStringLiteral("DEMO_LA"), QStringLiteral("MARK_CANCEL")), QStringLiteral("FA"));
    s->userAccess().execute(QStringLiteral("UPDATE AccessV4 SET Level = 'LA' WHERE PerNo = '9002' AND Section = 'MARK_CANCEL'"));
    dtmAccess = m.get();
  }

  void levelsAreReadOncePerRun() {
    auto cached = freshModule();
    auto uncached = freshModule(QStringLiteral("[UserAccess]\nPermissionCaching=0\n"));
    QCOMPARE(level(*cached, QStringLiteral("DEMO_LA"), QStringLiteral("EDIT")), QStringLiteral("LA"));
    QCOMPARE(level(*cached, QStringLiteral("DEMO_XX"), QStringLiteral("EDIT")), QStringLiteral("XX"));
    QCOMPARE(level(*uncached, QStringLiteral("DEMO_LA"), QStringLiteral("EDIT")), QStringLiteral("LA"));
    s->userAccess().execute(QStringLiteral("UPDATE AccessV4 SET Level = 'FA' WHERE PerNo = '9002' AND Section = 'EDIT'"));
    s->userAccess().execute(QStringLiteral("INSERT INTO AccessV4 VALUES ('9003', 'JAIL', 'JAILTRANS', 'EDIT', 'FA', 'k-9003-edit')"));
    // The cache keeps what it read, "XX" included; without it the change shows.
    QCOMPARE(level(*cached, QStringLiteral("DEMO_LA"), QStringLiteral("EDIT")), QStringLiteral("LA"));
    QCOMPARE(level(*cached, QStringLiteral("DEMO_XX"), QStringLiteral("EDIT")), QStringLiteral("XX"));
    QCOMPARE(level(*uncached, QStringLiteral("DEMO_LA"), QStringLiteral("EDIT")), QStringLiteral("FA"));
    QCOMPARE(level(*uncached, QStringLiteral("DEMO_XX"), QStringLiteral("EDIT")), QStringLiteral("FA"));
    s->userAccess().execute(QStringLiteral("UPDATE AccessV4 SET Level = 'LA' WHERE PerNo = '9002' AND Section = 'EDIT'"));
    s->userAccess().execute(QStringLiteral("DELETE FROM AccessV4 WHERE UniqueKey = 'k-9003-edit'"));

    // A user unknown at first is found once added: an empty person number
    // is not kept.
    QCOMPARE(cached->GetLoginPERNO(QStringLiteral("NEWUSER")), QString());
    s->empmast().execute(QStringLiteral("INSERT INTO Users (UserName, PerNo) VALUES ('NEWUSER', ' 9002 ')"));
    QCOMPARE(cached->GetLoginPERNO(QStringLiteral(" newuser ")), QStringLiteral("9002"));
    s->empmast().execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'NEWUSER'"));
    QCOMPARE(cached->GetLoginPERNO(QStringLiteral("NEWUSER")), QStringLiteral("9002"));
    QCOMPARE(uncached->GetLoginPERNO(QStringLiteral("NEWUSER")), QString());
    dtmAccess = m.get();
  }

  void otherAgenciesGetLimitedAccess_data() {
    QTest::addColumn<bool>("allowAll");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("level");
    QTest::newRow("all agencies allowed") << true << "DEMO_FA" << "APD" << "FA";
    QTest::newRow("own agency") << false << "DEMO_FA" << "HCSO" << "FA";
    QTest::newRow("own agency in small letters") << false << "DEMO_FA" << "hcso" << "FA";
    QTest::newRow("blank agency") << false << "DEMO_FA" << "  " << "FA";
    QTest::newRow("other agency: full drops") << false << "DEMO_FA" << "APD" << "LA";
    QTest::newRow("other agency: limited stays") << false << "DEMO_LA" << "APD" << "LA";
    QTest::newRow("other agency: none stays") << false << "DEMO_XX" << "APD" << "XX";
  }
  void otherAgenciesGetLimitedAccess() {
    QFETCH(bool, allowAll);
    QFETCH(QString, user);
    QFETCH(QString, agency);
    QFETCH(QString, level);
    m->SetAllowAllAgencyAccess(allowAll);
    QCOMPARE(m->GetAccessLevelByAgency(user, QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("RUN"), agency),
             level);
    m->SetAllowAllAgencyAccess(true);
  }

  void reportNumbersNameTheirAgency_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("level");
    QTest::newRow("own agency's number") << "HCSO24KRN000001" << "FA";
    QTest::newRow("other agency's number") << "APD24KRN000001" << "LA";
    QTest::newRow("ABC12345") << "ABC12345" << "LA";
    QTest::newRow("five letters: no agency") << "ABCDE12345" << "FA";
    QTest::newRow("starts with a digit") << "1234567" << "FA";
    QTest::newRow("blank") << " " << "FA";
  }
  void reportNumbersNameTheirAgency() {
    QFETCH(QString, number);
    QFETCH(QString, level);
    m->SetAllowAllAgencyAccess(false);
    QCOMPARE(m->GetAccessLevelByReportNumber(QStringLiteral("DEMO_FA"), QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"),
                                             QStringLiteral("RUN"), number),
             level);
    m->SetAllowAllAgencyAccess(true);
  }

  void levelTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");  // -1: refused
    QTest::newRow("XX") << "XX" << int(salNone);
    QTest::newRow("la") << "la" << int(salLimited);
    QTest::newRow("Fa") << "Fa" << int(salFull);
    QTest::newRow("leading blank") << " FA" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("other code") << "RO" << -1;
  }
  void levelTexts() {
    QFETCH(QString, text);
    QFETCH(int, level);
    if (level >= 0) {
      QCOMPARE(int(AccessLevelFromText(text)), level);
      return;
    }
    try {
      AccessLevelFromText(text);
      QFAIL("no error");
    } catch (const hv::sys::ConvertError &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid access level '%1'").arg(text));
    }
  }

  // A sign-in name is a bound value, whatever it holds: a user whose name
  // has a quote is found, a name written as SQL finds nobody and changes
  // nothing, and no name reaches the statement's text.
  void signInNameBound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("officer");
    QTest::newRow("quote") << "O'B" << "Marsh, Lena";
    QTest::newRow("condition") << "' OR '1'='1" << "";
    QTest::newRow("statement") << "X'; DROP TABLE Users; --" << "";
  }
  void signInNameBound() {
    QFETCH(QString, name);
    QFETCH(QString, officer);
    s->empmast().execute(QStringLiteral("INSERT INTO Users (UserName, PerNo) VALUES ('O''B', '9002')"));
    auto cleanUp = qScopeGuard([&] {
      s->userAccess().execute(QStringLiteral("DELETE FROM AccessV4 WHERE Section = :s"), {{"s", name}});
      s->empmast().execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'O''B'"));
    });
    const int users = s->empmast().select(QStringLiteral("SELECT COUNT(*) FROM Users")).rows.front().value(0).toInt();
    QCOMPARE(m->GetLoginOFFNAME(name), officer);
    QCOMPARE(m->CheckUserExists(name), !officer.isEmpty());
    const QString sent = m->sqlUsers_SelectAll->sqlText();
    QVERIFY2(!sent.contains(name) && !sent.contains(hv::db::quotedSqlString(name)), qPrintable(sent));
    m->AddUserAccess(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), name, QStringLiteral("LA"), QStringLiteral("9002"));
    QCOMPARE(s->userAccess().select(QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE Section = :s"), {{"s", name}})
                 .rows.front().value(0).toInt(),
             1);
    cleanUp.dismiss();
    s->userAccess().execute(QStringLiteral("DELETE FROM AccessV4 WHERE Section = :s"), {{"s", name}});
    s->empmast().execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'O''B'"));
    QCOMPARE(s->empmast().select(QStringLiteral("SELECT COUNT(*) FROM Users")).rows.front().value(0).toInt(), users - 1);
  }

  void employeeLookUps() {
    QCOMPARE(m->GetLoginPERNO(QStringLiteral(" demo_fa ")), QStringLiteral("9001"));
    QCOMPARE(m->GetLoginName(QStringLiteral("9002")), QStringLiteral("DEMO_LA"));
    QCOMPARE(m->GetLoginName(QStringLiteral("0000")), QString());
    QCOMPARE(m->GetLoginOFFNAME(QStringLiteral("DEMO_FA")), QStringLiteral("Holbrook, Avery J"));
    QCOMPARE(m->GetLoginOFFRANK(QStringLiteral("DEMO_FA")), QStringLiteral("SERGEANT"));
    QCOMPARE(m->GetLoginRank(QStringLiteral("DEMO_LA")), QStringLiteral("DEPUTY"));
    QCOMPARE(m->GetLoginSSN(QStringLiteral("DEMO_FA")), QStringLiteral("900-11-0001"));
    QCOMPARE(m->GetUserUnit(QStringLiteral("DEMO_NOJUV")), QStringLiteral("TRANSPORT"));
    QCOMPARE(m->GetLoginOFFBADGE(QStringLiteral("DEMO_FA")), QStringLiteral("E9001/901"));
    QCOMPARE(m->GetLoginOFFBADGE(QStringLiteral("DEMO_XX")), QStringLiteral("E9003/"));
    QCOMPARE(m->GetUserLongName(QStringLiteral("DEMO_FA"), false), QStringLiteral("Avery J Holbrook"));
    QCOMPARE(m->GetUserLongName(QStringLiteral("DEMO_FA"), true), QStringLiteral("Holbrook, Avery J"));
    QCOMPARE(m->GetUserLongName(QStringLiteral("DEMO_LA"), false), QStringLiteral("Lena Marsh"));
    QCOMPARE(m->GetUserLongName(QStringLiteral("DEMO_LA"), true), QStringLiteral("Marsh, Lena"));
    QCOMPARE(AccessGetUserLongName(QStringLiteral("DEMO_LA")), QStringLiteral("Lena Marsh"));
    QCOMPARE(AccessGetLoginPERNO(QStringLiteral("DEMO_LA")), QStringLiteral("9002"));
    QCOMPARE(m->GetLoginOFFNAME(QStringLiteral("BOB")), QString());
    QCOMPARE(m->GetLoginOFFNAME(QStringLiteral("O'BRIEN")), QString());  // quotes stay inside the text
    QCOMPARE(m->GetEmployeeNameByPerNo(QStringLiteral("9002")), QStringLiteral("Marsh, Lena"));
    QCOMPARE(m->GetEmployeeNameByPerNo(QStringLiteral("0000")), QString());
    QVERIFY(m->CheckUserExists(QStringLiteral("demo_xx")));
    QVERIFY(!m->CheckUserExists(QStringLiteral("BOB")));
    QVERIFY(!m->sqlUsers_SelectAll->active() || m->sqlUsers_SelectAll->sql().size() == 2);
  }

  void agencies() {
    QCOMPARE(m->GetUserPrimaryAgency(QStringLiteral("DEMO_FA")), QStringLiteral("HCSO"));
    QCOMPARE(m->GetUserPrimaryAgency(QStringLiteral("  ")), QString());
    QCOMPARE(m->GetUserPrimaryAgency(QStringLiteral("BOB")), QString());
    QCOMPARE(m->GetPrimaryAgency(), QStringLiteral("HCSO"));
    QCOMPARE(m->GetAgencyNameFromAbrev(QStringLiteral("APD")), QStringLiteral("Ashby Police Department"));
    QCOMPARE(m->GetAgencyNameFromAbrev(QStringLiteral("HCSO")), QStringLiteral("Halvern County Sheriff's Office"));
    // The abbreviation is a value, never part of the statement.
    QCOMPARE(m->GetAgencyNameFromAbrev(QStringLiteral("X' OR '1'='1")), QString());
    QCOMPARE(m->GetAgencyNameFromAbrev(QStringLiteral("NONE")), QString());
    QCOMPARE(m->GetPrimaryAgencyState(QStringLiteral("HCSO")), QStringLiteral("OH"));
    QCOMPARE(m->GetPrimaryAgencyState(QStringLiteral(" ")), QString());
    QVERIFY(!m->qryCfgAgncy->active());
  }

  void nameGivenByTheCaller() {
    QVector<QObject *> senders;
    QStringList order;
    QObject receiver;
    auto *gone = new QObject;
    m->AddAfterLoginEvent([&](QObject *sender) { senders << sender; order << QStringLiteral("first"); });
    m->AddAfterLoginEvent([&](QObject *) { order << QStringLiteral("gone"); }, gone);
    m->AddAfterLoginEvent([&](QObject *) { order << QStringLiteral("second"); }, &receiver);
    m->AddAfterLoginEvent(TNotifyEvent());
    delete gone;

    m->SetUserName(QStringLiteral("DEMO_FA"), true);
    QCOMPARE(m->UserName(), QStringLiteral("DEMO_FA"));
    QCOMPARE(m->xsUserName(), QStringLiteral("DEMO_FA"));
    QCOMPARE(m->Password(), QString());
    QVERIFY(m->CanViewJuvenileInfo());
    QCOMPARE(m->Telephone(), QStringLiteral("555-0191"));
    QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCOMPARE(senders, QVector<QObject *>{m.get()});
    const QString key = m->LoginSessionKey();
    QCOMPARE(key.size(), 22);
    QCOMPARE(lastHistory(QStringLiteral("DEMO_FA"), QStringLiteral("PasswordChecked")).toInt(), 0);
    QCOMPARE(lastHistory(QStringLiteral("DEMO_FA"), QStringLiteral("Success")).toInt(), 1);
    // Such a sign-in does not refill the exception reporter's fields.
    QVERIFY(!ExceptionReportFieldNames().contains(QStringLiteral("NVPerNo")));

    // A second primary sign-in ends the first session.
    m->SetUserName(QStringLiteral("DEMO_NOJUV"), true);
    QVERIFY(!AccessSuite::scalar(s->empmast(), QStringLiteral("SELECT LogoutTime FROM LoginSessions WHERE LoginSessionKey = :k"),
                                 {{QStringLiteral("k"), key}})
                 .isNull());
    QVERIFY(!m->CanViewJuvenileInfo());
    QCOMPARE(m->Telephone(), QStringLiteral("555-0194"));

    // A name that is no user is refused and recorded as refused.
    try {
      m->SetUserName(QStringLiteral("bob"), true);
      QFAIL("no error");
    } catch (const ENvAccessError &e) {
      QCOMPARE(e.message(), QStringLiteral("User 'BOB' does not exist."));
    }
    QCOMPARE(m->UserName(), QString());
    QCOMPARE(m->LoginSessionKey(), QString());
    QCOMPARE(lastHistory(QStringLiteral("BOB"), QStringLiteral("Success")).toInt(), 0);
    QCOMPARE(lastHistory(QStringLiteral("BOB"), QStringLiteral("PasswordChecked")).toInt(), 0);

    m->SetUserName(QString(), true);
    QCOMPARE(m->UserName(), QString());
    m->SetUserName(QStringLiteral("DEMO_LA"), false);
    QCOMPARE(m->LoginSessionKey(), QString());
    QCOMPARE(m->UserName(), QStringLiteral("DEMO_LA"));
    m->Logout();
    QCOMPARE(m->UserName(), QString());
    QVERIFY(!m->CanViewJuvenileInfo());
  }

  void operatingSystemAccount() {
    const QString account = hv::sys::userName().left(30);
    QVERIFY(!account.isEmpty());
    s->empmast().execute(QStringLiteral("UPDATE Users SET WindowsUserName = :w, UseWindowsAuthentication = 1 WHERE UserName = 'DEMO_FA'"),
                         {{QStringLiteral("w"), account}});
    auto module = freshModule(QStringLiteral("[UserAccess]\nUseWindowsAuthentication=1\n"));
    int events = 0;
    module->AddAfterLoginEvent([&](QObject *) { ++events; });
    caught.clear();
    QCOMPARE(module->Login(QStringLiteral("Jail Movement Module"), true), QStringLiteral("DEMO_FA"));
    QCOMPARE(caught, QStringList());
    QCOMPARE(module->UserName(), QStringLiteral("DEMO_FA"));
    QCOMPARE(events, 2);  // once for the name, once for the sign-in
    QCOMPARE(module->xsAgencyAbbrev, QStringLiteral("HCSO"));
    QVERIFY(module->CanViewJuvenileInfo());
    QCOMPARE(ExceptionReportFieldNames(), (QStringList{QStringLiteral("NVPerNo"), QStringLiteral("NVUserName"),
                                                       QStringLiteral("NVFullName"), QStringLiteral("NVAgencyName"),
                                                       QStringLiteral("NVAgencyAbbrev"), QStringLiteral("NVState")}));
    QCOMPARE(ExceptionReportFieldValues(),
             (QStringList{QStringLiteral("9001"), QStringLiteral("DEMO_FA"), QStringLiteral("Avery J Holbrook"),
                          QStringLiteral("Halvern County Sheriff's Office"), QStringLiteral("HCSO"), QStringLiteral("OH")}));
    QCOMPARE(ExceptionReportAgencyName(), QStringLiteral("Halvern County Sheriff's Office"));
    s->empmast().execute(QStringLiteral("UPDATE Users SET WindowsUserName = NULL, UseWindowsAuthentication = 0 WHERE UserName = 'DEMO_FA'"));
    module.reset();
    dtmAccess = m.get();
  }

  void rightsAdministration() {
    auto count = [this](const QString &table, const QString &where) {
      return AccessSuite::scalar(s->userAccess(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    };
    const QStringList modulesSql = m->qryModules->sql(), accessSql = m->qryAccessV4_SelectAll->sql();
    m->AddAccessLevel(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("FA"),
                      QStringLiteral("Jail movements"), QStringLiteral("Print the officer's reports"), QStringLiteral("Full access"));
    m->AddAccessLevel(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("FA"),
                      QStringLiteral("again"), QStringLiteral("again"), QStringLiteral("again"));
    QCOMPARE(count(QStringLiteral("UAMODULES"), QStringLiteral("SECTION = 'PRINT'")), 1);
    QCOMPARE(count(QStringLiteral("UAMODULES"),
                   QStringLiteral("SECTION = 'PRINT' AND AVAILABLE = 1 AND SECTIONDESC = 'Print the officer''s reports' "
                                  "AND length(UNIQUEKEY) = 22")),
             1);
    QCOMPARE(m->qryModules->sql(), modulesSql);
    QVERIFY(!m->qryModules->active());

    m->AddUserAccess(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("LA"),
                     QStringLiteral("9002"));
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("PerNo = '9002' AND Section = 'PRINT' AND Level = 'LA'")), 1);
    // An existing right gets the level asked for.
    m->AddUserAccess(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("XX"),
                     QStringLiteral("9002"));
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("PerNo = '9002' AND Section = 'PRINT'")), 1);
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("PerNo = '9002' AND Section = 'PRINT' AND Level = 'XX'")), 1);
    QCOMPARE(m->qryAccessV4_SelectAll->sql(), accessSql);

    m->AddUserAccess(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("FA"),
                     QStringLiteral("9001"));
    m->DeleteAccessLevel(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("PRINT"), QStringLiteral("FA"));
    QCOMPARE(count(QStringLiteral("UAMODULES"), QStringLiteral("SECTION = 'PRINT'")), 0);
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("Section = 'PRINT' AND Level = 'FA'")), 0);
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("Section = 'PRINT' AND Level = 'XX'")), 1);
    // Values with quotes are values, bound: no statement holds them.
    QStringList sent;
    std::optional<hv::db::SqlCaptureTap> tap(std::in_place, [&sent](const QString &sql) { sent << sql; });
    m->AddAccessLevel(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("O'NEILL"), QStringLiteral("LA"),
                      QString(), QString(), QString());
    tap.reset();
    QCOMPARE(count(QStringLiteral("UAMODULES"), QStringLiteral("SECTION = 'O''NEILL'")), 1);
    m->AddUserAccess(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("O'NEILL"), QStringLiteral("LA"),
                     QStringLiteral("9001"));
    tap.emplace([&sent](const QString &sql) { sent << sql; });
    m->DeleteAccessLevel(QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("O'NEILL"), QStringLiteral("LA"));
    tap.reset();
    QCOMPARE(count(QStringLiteral("UAMODULES"), QStringLiteral("SECTION = 'O''NEILL'")), 0);
    QCOMPARE(count(QStringLiteral("AccessV4"), QStringLiteral("Section = 'O''NEILL'")), 0);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(hv::test::StatementsHolding(sent, {QStringLiteral("O'NEILL")}), QStringList());
  }

  void legacyColumns() {
    s->userAccess().execute(QStringLiteral("INSERT INTO Access_Map VALUES ('JAILMOVES', 'JAIL', 'JAILTRANS', 'MARK_COMPLETE')"));
    QCOMPARE(AccessGetLevelByLegacyColumn(QStringLiteral("DEMO_FA"), QStringLiteral(" jailmoves ")), QStringLiteral("FA"));
    QCOMPARE(AccessGetLevelByLegacyColumn(QStringLiteral("DEMO_LA"), QStringLiteral("JAILMOVES")), QStringLiteral("LA"));
    QCOMPARE(AccessGetLevelByLegacyColumn(QStringLiteral("DEMO_FA"), QStringLiteral("NOSUCHCOLUMN")), QStringLiteral("XX"));
  }

  void configurationFileLogin_data() {
    QTest::addColumn<QString>("configFile");
    QTest::addColumn<QString>("suiteIni");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("from the file") << "[SQL]\nUsername=jailsvc\nPassword=s3cret\n" << ""
                                   << "Integrated Security=;User ID=jailsvc;Password=s3cret";
    QTest::newRow("from the suite's settings") << "[SQL]\nUsername=jailsvc\n" << "[SQL]\nUsername=sitesvc\nPassword=site9\n"
                                               << "Integrated Security=;User ID=sitesvc;Password=site9";
    QTest::newRow("the service login") << "" << "" << "Integrated Security=;User ID=hubportsvc;Password=plumb4re";
  }
  void configurationFileLogin() {
    QFETCH(QString, configFile);
    QFETCH(QString, suiteIni);
    QFETCH(QString, overlay);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Program.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(configFile.toUtf8());
    f.close();
    s->setIniExtra(suiteIni);
    TdtmAccess module(nullptr, file);
    s->setIniExtra(QString());
    QCOMPARE(module.NvConfigInfo.ConnectionStringOverlay(), overlay);
    dtmAccess = m.get();
  }

  void overlayAtCreation() {
    TdtmAccess module(nullptr, QStringLiteral("Application Name=Movements"), true);
    QVERIFY(module.NvConfigInfo.OverrideSettings());
    QCOMPARE(module.NvConfigInfo.ConnectionStringOverlay(), QStringLiteral("Application Name=Movements"));
    QCOMPARE(module.GetLoginPERNO(QStringLiteral("DEMO_FA")), QStringLiteral("9001"));
    dtmAccess = m.get();
  }
};

QTEST_GUILESS_MAIN(TestDmAccess)
#include "test_dmaccess.moc"
