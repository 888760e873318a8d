// Data sources and master-detail links: a detail dataset follows the
// current row of its master.
#include <QSignalSpy>
#include <QTest>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/datasource.h"
#include "platform/db/sqlitebackend.h"

using namespace hv::db;

class TestDataSource : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  std::unique_ptr<Connection> conn;

 private slots:
  void init() {
    conn.reset();
    const QString file = dir.filePath(QStringLiteral("JAIL.db"));
    QFile::remove(file);
    createSqliteDatabase(file);
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE KARROW (BOOKNO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral(
          "CREATE TABLE KRCASE (BOOKNO varchar(15), CASENO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    conn->execute(QStringLiteral("INSERT INTO KARROW VALUES ('B1', 'K1'), ('B2', 'K2'), ('B3', 'K3')"));
    conn->execute(QStringLiteral(
        "INSERT INTO KRCASE VALUES ('B1', 'CASE0001', 'C1'), ('B1', 'CASE0002', 'C2'), ('B2', 'CASE0001', 'C3')"));
  }

  void sourceSignalsFollowTheDataSet() {
    DataSet master;
    master.setConnection(conn.get());
    master.setSqlText(QStringLiteral("SELECT * FROM KARROW ORDER BY BOOKNO"));
    DataSource source;
    QSignalSpy setChanged(&source, &DataSource::dataSetChanged);
    source.setDataSet(&master);
    QCOMPARE(source.dataSet(), &master);
    QCOMPARE(setChanged.count(), 1);
    QSignalSpy changed(&source, &DataSource::dataChanged);
    QSignalSpy closed(&source, &DataSource::dataClosed);
    master.open();
    master.next();
    QCOMPARE(changed.count(), 2);
    source.setEnabled(false);
    master.next();
    QCOMPARE(changed.count(), 2);
    source.setEnabled(true);  // catches up once
    QCOMPARE(changed.count(), 3);
    master.close();
    QCOMPARE(closed.count(), 1);
  }

  void detailFollowsTheMastersRow() {
    DataSet master;
    master.setConnection(conn.get());
    master.setSqlText(QStringLiteral("SELECT * FROM KARROW ORDER BY BOOKNO"));
    DataSource source;
    source.setDataSet(&master);
    DataSet detail;
    detail.setConnection(conn.get());
    detail.setSqlText(QStringLiteral("SELECT * FROM KRCASE WHERE BOOKNO = :BOOKNO ORDER BY CASENO"));
    auto *link = new MasterDetailLink(&detail);
    link->setMasterFields(QStringLiteral("BOOKNO"));
    link->setMasterSource(&source);
    QCOMPARE(MasterDetailLink::of(&detail), link);
    QCOMPARE(link->masterFields(), QStringLiteral("BOOKNO"));

    master.open();
    QVERIFY(!detail.active());  // a closed detail stays closed
    link->applyMasterValues();
    detail.open();
    QCOMPARE(detail.recordCount(), 2);
    master.next();
    QCOMPARE(detail.recordCount(), 1);
    QCOMPARE(detail.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("C3"));
    master.next();
    QVERIFY(detail.active());
    QCOMPARE(detail.recordCount(), 0);
    master.close();
    QVERIFY(!detail.active());
  }
};

QTEST_GUILESS_MAIN(TestDataSource)
#include "test_datasource.moc"
