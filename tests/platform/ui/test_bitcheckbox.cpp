// A data-aware check box on a bit column of SQL Server, through the real
// FreeTDS ODBC driver and the TDS test server (tests/support/tds): a
// stored 1 shows checked, a click posts a bit the server stores.
#include <QFileInfo>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/sqlcapture.h"
#include "platform/ui/dataeditors.h"
#include "support/suite_fixture.h"
#include "tds/tdstestserver.h"

using namespace hv::db;

class TestBitCheckBox : public QObject {
  Q_OBJECT

 private slots:
  // Row A stores 1, so its box starts checked; row B stores 0, so it starts unchecked. One click
  // then flips either one.
  void storedFlagsShowAndPost_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shown");
    QTest::newRow("stored 1") << "A" << true;
    QTest::newRow("stored 0") << "B" << false;
  }
  void storedFlagsShowAndPost() {
    QFETCH(QString, key);
    QFETCH(bool, shown);
    hv::test::TempSuite suite(hv::test::TempSuite::Empty);
    Connection local;
    // This direct connection to the jail database seeds the table and later reads back what the
    // server stored.
    local.setConnectionString(suite.jailConnectionString());
    {
      SqlCapturePause pause;
      local.execute(QStringLiteral("CREATE TABLE KRFLAGS (KEYCOL varchar(22) NOT NULL PRIMARY KEY, FLAG bit)"));
      local.execute(QStringLiteral("INSERT INTO KRFLAGS (KEYCOL, FLAG) VALUES ('A', 1), ('B', 0)"));
    }
    // The server serves the folder that holds the JAIL database file, so the driver reaches the
    // table seeded above.
    hv::test::TdsTestServer server(QFileInfo(suite.databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(server);
    Connection conn;
    conn.setConnectionString(server.connectionString(QStringLiteral("JAIL")));
    DataSet ds;
    ds.setConnection(&conn);
    ds.setSqlText(QStringLiteral("SELECT KEYCOL, FLAG FROM KRFLAGS WHERE KEYCOL = :K"));
    // Binding the key to :K leaves exactly one record in the dataset.
    ds.paramByName(QStringLiteral("K")).value = key;
    ds.open();
    hv::ui::DBCheckBox box(QStringLiteral("Flag"));
    box.setDataSet(&ds);
    box.setDataField(QStringLiteral("FLAG"));
    box.show();
    QCOMPARE(box.isChecked(), shown);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(box.isChecked(), !shown);
    // The click writes into the field before any post. For row A, FLAG becomes false.
    QCOMPARE(ds.fieldByName(QStringLiteral("FLAG")).value(), QVariant(!shown));
    ds.post();
    SqlCapturePause pause;
    // Read past the server. Row A must now hold 0 and row B 1.
    QCOMPARE(local.select(QStringLiteral("SELECT FLAG FROM KRFLAGS WHERE KEYCOL = '%1'").arg(key)).rows.front().value(0).toInt(),
             shown ? 0 : 1);
    const QString log = server.log().join(u'\n');
    // The server log must show the parameter sent as a bit, for example " bit = false" for row A.
    QVERIFY2(log.contains(shown ? QLatin1String(" bit = false") : QLatin1String(" bit = true")), qPrintable(log));
  }
};

QTEST_MAIN(TestBitCheckBox)
#include "test_bitcheckbox.moc"
