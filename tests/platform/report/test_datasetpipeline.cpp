// Reports over datasets of the data platform: the adapter moves the
// dataset's cursor, shows the fields' display texts, links master and
// detail datasets and leaves the datasets where they were.
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlitebackend.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

using namespace hv::report;

class TestDataSetPipeline : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<hv::db::Connection> db_;

 private slots:
  void init() {
    QFile::remove(dir_.filePath("JAIL.db"));
    hv::db::createSqliteDatabase(dir_.filePath("JAIL.db"));
    db_ = std::make_unique<hv::db::Connection>();
    db_->setConnectionString("Provider=SQLite;Data Source=" + dir_.filePath("JAIL.db"));
    db_->open();
    // The fixture's tables, in SQLite's dialect: not the program's T-SQL.
    const hv::test::TestOwnSql own;
    db_->execute("DROP TABLE IF EXISTS KARROW");
    db_->execute("DROP TABLE IF EXISTS KRMOVE");
    db_->execute("CREATE TABLE KARROW (BOOKNO varchar(15), LNAME varchar(30))");
    db_->execute("CREATE TABLE KRMOVE (BOOKNO varchar(15), MOVENO int, DEST varchar(50), SCHMOVDATE datetime, "
                 "COMPLETE bit)");
    db_->execute("INSERT INTO KARROW VALUES ('B001', 'ADAMS'), ('B002', 'BAKER')");
    db_->execute("INSERT INTO KRMOVE VALUES ('B001', 1, 'COURT', '2024-01-05 09:30:00', 1), "
                 "('B001', 2, NULL, '2024-01-06 00:00:00', 0), ('B002', 1, 'CLINIC', '2024-01-07 14:00:00', 0)");
  }
  void cleanup() { db_.reset(); }

  void masterAndDetailDatasets() {
    hv::db::DataSet *bookings = db_->createDataSet(db_.get());
    bookings->setSqlText("SELECT BOOKNO, LNAME FROM KARROW ORDER BY BOOKNO");
    bookings->open();
    hv::db::DataSet *moves = db_->createDataSet(db_.get());
    moves->setSqlText("SELECT BOOKNO, MOVENO, DEST, SCHMOVDATE, COMPLETE FROM KRMOVE ORDER BY BOOKNO, MOVENO");
    moves->open();
    moves->fieldByName("SCHMOVDATE").setDisplayFormat("ddddd");
    moves->setRecNo(2);

    DataSetPipeline dbpKarrow("dbpKarrow", bookings);
    DataSetPipeline dbpHalvern("dbpHalvern", moves);
    dbpHalvern.setMaster(&dbpKarrow, "BOOKNO", "BOOKNO");
    QCOMPARE(dbpHalvern.recordCount(), 3);
    QVERIFY(dbpHalvern.hasField("dest"));

    Report r;
    r.setPipeline(&dbpKarrow);
    r.detail().setHeight(6);
    r.detail().dbText("LNAME").at(0, 0, 40, 5);
    SubReport &sub = r.detail().subReport(&dbpHalvern).at(5, 6, 150, 6);
    sub.section().detail().setHeight(6);
    sub.section().detail().dbText("MOVENO").at(0, 0, 10, 5);
    // Handlers read the dataset itself, which is on the printed record.
    sub.section().detail().dbText("DEST").at(15, 0, 60, 5).onGetText([moves](const TextEvent &, QString &t) {
      if (moves->fieldByName("DEST").isNull()) t = "Destination not available.";
    });
    sub.section().detail().dbText("SCHMOVDATE").at(80, 0, 40, 5);
    sub.section().detail().checkBox("COMPLETE").caption("Completed").at(125, 0, 30, 5);
    QCOMPARE(r.generate().pageText(0), QStringLiteral("ADAMS\n"
                                                      "1 COURT 1/5/2024 [X] Completed\n"
                                                      "2 Destination not available. 1/6/2024 [ ] Completed\n"
                                                      "BAKER\n"
                                                      "1 CLINIC 1/7/2024 [ ] Completed"));
    QCOMPARE(moves->recNo(), 2);
    QCOMPARE(bookings->recNo(), 0);

    // Pointed at another dataset at run time; a closed one prints nothing.
    moves->close();
    QCOMPARE(r.generate().pageText(0), QStringLiteral("ADAMS\nBAKER"));
    dbpKarrow.setDataSet(nullptr);
    QCOMPARE(r.generate().pageText(0), QString());
  }
};

QTEST_MAIN(TestDataSetPipeline)
#include "test_datasetpipeline.moc"
