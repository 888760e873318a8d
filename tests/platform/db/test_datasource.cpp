// Data sources and master-detail links: a detail dataset follows the
// current row of its master.
#include <QSignalSpy>
#include <QTest>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/datasource.h"
#include "platform/db/dberror.h"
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

  // A detail being edited or added when its master moves, closes or
  // re-reads its rows: without a decision of the detail's own the master's
  // call is refused before anything changed (the same error a dataset
  // gives over its own pending record): master and detail stay on their
  // rows, both edits kept, nothing written. The detail's decision runs
  // first when it has one: saved or cancelled, the master's call goes on;
  // kept (raising), nothing changed.
  void masterRefusesToLeaveAPendingDetail_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("decision");  // none, post, cancel, keep
    for (const char *call : {"next", "setRecNo", "locate", "close", "refresh", "deleteRecord"})
      for (bool inserting : {false, true})
        for (const char *decision : {"none", "post", "cancel", "keep"})
          QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(QLatin1String(call), inserting ? "insert" : "edit", QLatin1String(decision))))
              << QString::fromLatin1(call) << inserting << QString::fromLatin1(decision);
  }
  void masterRefusesToLeaveAPendingDetail() {
    QFETCH(QString, call);
    QFETCH(bool, inserting);
    QFETCH(QString, decision);
    DataSet master;
    master.setObjectName(QStringLiteral("qryBookings"));
    master.setConnection(conn.get());
    master.setSqlText(QStringLiteral("SELECT * FROM KARROW ORDER BY BOOKNO"));
    DataSource source;
    source.setDataSet(&master);
    DataSet detail;
    detail.setObjectName(QStringLiteral("qryCases"));
    detail.setConnection(conn.get());
    detail.setSqlText(QStringLiteral("SELECT * FROM KRCASE WHERE BOOKNO = :BOOKNO ORDER BY CASENO"));
    auto *link = new MasterDetailLink(&detail);
    link->setMasterFields(QStringLiteral("BOOKNO"));
    link->setMasterSource(&source);
    master.open();
    link->applyMasterValues();
    detail.open();
    detail.next();  // CASE0002 of B1
    if (inserting) {
      detail.append();
      detail.fieldByName(QStringLiteral("BOOKNO")).setAsString(QStringLiteral("B1"));
      detail.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("C9"));
    } else {
      detail.edit();
    }
    detail.fieldByName(QStringLiteral("CASENO")).setAsString(QStringLiteral("TYPED"));
    // The master is being edited too where its own call allows it: a move
    // meets the master's own decision, which saves it.
    int masterDecided = 0, detailDecided = 0;
    struct Kept {};
    if (decision != QLatin1String("none"))
      detail.onBeforeRowChange = [&](DataSet &ds) {
        ++detailDecided;
        QCOMPARE(ds.fieldByName(QStringLiteral("CASENO")).asString(), QStringLiteral("TYPED"));
        if (decision == QLatin1String("post")) ds.post();
        if (decision == QLatin1String("cancel")) ds.cancel();
        if (decision == QLatin1String("keep")) throw Kept{};
      };
    const bool masterMoves = call == QLatin1String("next") || call == QLatin1String("setRecNo") ||
                             call == QLatin1String("locate");
    if (masterMoves) {
      master.edit();
      master.fieldByName(QStringLiteral("BOOKNO")).setAsString(QStringLiteral("B1"));  // unchanged value, a pending edit
      master.onBeforeRowChange = [&](DataSet &ds) {
        ++masterDecided;
        ds.post();
      };
    }
    const int detailRows = detail.recordCount(), detailRow = detail.recNo();
    QString message;
    bool kept = false;
    try {
      if (call == QLatin1String("next")) master.next();
      if (call == QLatin1String("setRecNo")) master.setRecNo(1);
      if (call == QLatin1String("locate")) QVERIFY(master.locate(QStringLiteral("BOOKNO"), QStringLiteral("B2")));
      if (call == QLatin1String("close")) master.close();
      if (call == QLatin1String("refresh")) master.refresh();
      if (call == QLatin1String("deleteRecord")) master.deleteRecord();
    } catch (const DbPendingEditError &e) {
      message = e.message();
    } catch (const Kept &) {
      kept = true;
    }
    const auto stored = [&](const QString &where) {
      return conn->select(QStringLiteral("SELECT count(*) FROM KRCASE WHERE ") + where).rows.front().value(0).toInt();
    };
    QCOMPARE(detailDecided, decision == QLatin1String("none") ? 0 : 1);
    if (decision == QLatin1String("none") || decision == QLatin1String("keep")) {
      if (decision == QLatin1String("none")) {
        QVERIFY2(message.startsWith(QStringLiteral("qryCases.close (its master's qryBookings.%1):").arg(call)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("The %1 is kept.").arg(inserting ? "new record" : "edit")),
                 qPrintable(message));
      } else {
        QVERIFY(kept);
      }
      // Nothing changed: the master's own decision did not run either.
      QCOMPARE(masterDecided, 0);
      QVERIFY(master.active());
      QCOMPARE(master.recNo(), 0);
      QCOMPARE(master.recordCount(), 3);
      QCOMPARE(master.state(), masterMoves ? DataSetState::Edit : DataSetState::Browse);
      QCOMPARE(detail.state(), inserting ? DataSetState::Insert : DataSetState::Edit);
      QCOMPARE(detail.recordCount(), detailRows);
      QCOMPARE(detail.recNo(), detailRow);
      QCOMPARE(detail.fieldByName(QStringLiteral("CASENO")).asString(), QStringLiteral("TYPED"));
      QCOMPARE(stored(QStringLiteral("CASENO = 'TYPED'")), 0);
      QCOMPARE(stored(QStringLiteral("1 = 1")), 3);
      detail.cancel();
      master.cancel();
      return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(masterDecided, masterMoves ? 1 : 0);
    QCOMPARE(stored(QStringLiteral("CASENO = 'TYPED'")), decision == QLatin1String("post") ? 1 : 0);
    QCOMPARE(detail.state(), call == QLatin1String("close") ? DataSetState::Inactive : DataSetState::Browse);
    if (masterMoves) {
      // The detail follows the master's new row.
      QCOMPARE(master.fieldByName(QStringLiteral("BOOKNO")).asString(), QStringLiteral("B2"));
      QCOMPARE(detail.recordCount(), 1);
      QCOMPARE(detail.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("C3"));
    }
  }
};

QTEST_GUILESS_MAIN(TestDataSource)
#include "test_datasource.moc"
