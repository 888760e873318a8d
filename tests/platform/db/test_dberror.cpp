// Database errors: a record lock refused by SQL Server is told from any
// other failure whatever form the driver gives the server's error number.
#include <QTest>

#include "platform/db/dberror.h"

using hv::db::DbError;

class TestDbError : public QObject {
  Q_OBJECT

 private slots:
  void objectAlreadyExists_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<bool>("exists");
    const QString serverText = QStringLiteral(
        "[FreeTDS][SQL Server]There is already an object named '##LOCK-JAIL.KRMOVE.0AB{|c' in the database.");
    QTest::newRow("number as integer") << QStringLiteral("error") << 2714 << QString() << true;
    QTest::newRow("number as text") << QStringLiteral("error") << 0 << QStringLiteral("2714") << true;
    QTest::newRow("number among several") << QStringLiteral("error") << 0 << QStringLiteral("3701;2714") << true;
    QTest::newRow("number padded") << QStringLiteral("error") << 0 << QStringLiteral(" 2714 ") << true;
    QTest::newRow("server text only") << serverText << 0 << QString() << true;
    QTest::newRow("number in the text") << QStringLiteral("Msg 2714, Level 16, State 6, Line 1") << 0 << QString() << true;
    QTest::newRow("native error in the text") << QStringLiteral("QODBC: Unable to execute statement (native error 2714)")
                                              << 0 << QString() << true;
    QTest::newRow("embedded suite") << QStringLiteral("table \"##LOCK-JAIL.KRMOVE.0AB{|c\" already exists") << 1
                                    << QString() << true;
    QTest::newRow("other error") << QStringLiteral("Invalid object name 'tempdb.dbo.x'.") << 208 << QStringLiteral("208")
                                 << false;
    QTest::newRow("key holding the digits") << QStringLiteral(
        "CREATE TABLE permission denied in database 'tempdb' (##LOCK-JAIL.KRMOVE.ab{2714|x)") << 262
                                            << QStringLiteral("262") << false;
    QTest::newRow("busy") << QStringLiteral("database is locked") << 5 << QString() << false;
  }

  void objectAlreadyExists() {
    QFETCH(QString, message);
    QFETCH(int, code);
    QFETCH(QString, codeText);
    QFETCH(bool, exists);
    QCOMPARE(hv::db::isObjectAlreadyExistsError(DbError(message, code, codeText)), exists);
  }
};

QTEST_GUILESS_MAIN(TestDbError)
#include "test_dberror.moc"
