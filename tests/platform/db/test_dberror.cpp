// Database errors: a record lock refused by SQL Server is told from any
// other failure whatever form the driver gives the server's error number;
// a full database is told plainly.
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

  // A write refused for a full database is told plainly, naming the
  // database, before the database's own text; other errors are left as
  // they are.
  void fullDatabaseIsToldPlainly_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("told");  // the message's opening sentence; empty: the message as given
    const QString jail = QStringLiteral(
        "The database JAIL is full: nothing was saved. Ask the site's administrator to free space, then try again.");
    const QString unnamed = QStringLiteral(
        "The database is full: nothing was saved. Ask the site's administrator to free space, then try again.");
    const QString noSpace = QStringLiteral(
        "[FreeTDS][SQL Server]Could not allocate space for object 'dbo.KRCASE'.'PK_KRCASE' in database 'JAIL' because "
        "the 'PRIMARY' filegroup is full.");
    const QString logFull = QStringLiteral(
        "[FreeTDS][SQL Server]The transaction log for database 'JAIL' is full due to 'LOG_BACKUP'.");
    QTest::newRow("embedded suite") << QStringLiteral("database or disk is full") << 13 << QString() << unnamed;
    QTest::newRow("embedded suite, text only") << QStringLiteral("database or disk is full") << 0 << QString()
                                               << unnamed;
    QTest::newRow("SQL Server, no space") << noSpace << 1105 << QString() << jail;
    QTest::newRow("SQL Server, log full") << logFull << 9002 << QString() << jail;
    QTest::newRow("SQL Server, among several numbers") << logFull << 3621 << QStringLiteral("3621;9002") << jail;
    QTest::newRow("SQL Server, text only") << noSpace << 0 << QString() << jail;
    QTest::newRow("other error") << QStringLiteral("Invalid object name 'KRCASE'.") << 208 << QString() << QString();
    QTest::newRow("busy") << QStringLiteral("database is locked") << 5 << QString() << QString();
    QTest::newRow("a full stop in a value") << QStringLiteral("Violation of PRIMARY KEY constraint: value 'is full'.")
                                            << 2627 << QString() << QString();
  }
  void fullDatabaseIsToldPlainly() {
    QFETCH(QString, message);
    QFETCH(int, code);
    QFETCH(QString, codeText);
    QFETCH(QString, told);
    const DbError e(message, code, codeText);
    QCOMPARE(QString::fromUtf8(e.what()), e.message());
    if (told.isEmpty()) {
      QCOMPARE(e.message(), message);
      return;
    }
    QCOMPARE(e.message(), told + QStringLiteral("\r\n\r\n") + message);
    // Wrapped again (an audit row's failure names the row first), it is
    // told once, and first.
    const DbError wrapped(QStringLiteral("Error updating transaction log.\r\n\r\n") + e.message(), code, codeText);
    QCOMPARE(wrapped.message(), told + QStringLiteral("\r\n\r\nError updating transaction log.\r\n\r\n") + message);
  }
};

QTEST_GUILESS_MAIN(TestDbError)
#include "test_dberror.moc"
