// The rights over sealed booking records, read for the signed-in officer.
#include <QTest>

#include "foundation/access/dmaccess.h"
#include "foundation/validation/jailpermissions.h"
#include "platform/db/connection.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

class TestJailPermissions : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite_;
  std::unique_ptr<hv::test::ProgramInSuite> place_;

  void grant(const QString &perNo, const QString &section, const QString &level) {
    hv::db::Connection c;
    c.setConnectionString(suite_->connectionString(QStringLiteral("UserAccess")));
    c.execute(QStringLiteral("INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) "
                             "VALUES (:p, 'JAIL', 'KARROW', :s, :l, :k)"),
              {{QStringLiteral("p"), perNo},
               {QStringLiteral("s"), section},
               {QStringLiteral("l"), level},
               {QStringLiteral("k"), (perNo + section).leftJustified(22, u'0')}});
  }

 private slots:
  void initTestCase() {
    suite_ = std::make_unique<hv::test::TempSuite>();
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    grant(QStringLiteral("9001"), QStringLiteral("VIEW_SEALED"), QStringLiteral("FA"));
    grant(QStringLiteral("9001"), QStringLiteral("SEAL"), QStringLiteral("LA"));
    grant(QStringLiteral("9002"), QStringLiteral("SEAL"), QStringLiteral("FA"));
  }
  void cleanupTestCase() { place_.reset(); }

  void rights_data() {
    QTest::addColumn<QString>("user");  // empty: nobody signed in
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("seal");
    QTest::newRow("nobody signed in") << "" << false << false;
    QTest::newRow("view only (seal limited)") << "DEMO_FA" << true << false;
    QTest::newRow("seal only") << "DEMO_LA" << false << true;
    QTest::newRow("neither") << "DEMO_XX" << false << false;
  }
  void rights() {
    QFETCH(QString, user);
    QFETCH(bool, view);
    QFETCH(bool, seal);
    TdtmAccess access;
    if (!user.isEmpty()) access.SetUserName(user, true);
    QCOMPARE(JailPermissionsReader::HasViewSealedFullAccess(), view);
    QCOMPARE(JailPermissionsReader::HasSetSealedFullAccess(), seal);
  }

  void withoutTheAccessModule() {
    QVERIFY(dtmAccess == nullptr);
    QVERIFY(!JailPermissionsReader::HasViewSealedFullAccess());
    QVERIFY(!JailPermissionsReader::HasSetSealedFullAccess());
  }
};

QTEST_GUILESS_MAIN(TestJailPermissions)
#include "test_jailpermissions.moc"
