// A key typed into an editor starts the edit of its row, which reads the
// row again as stored. The key was typed over the value the editor
// showed: a value another workstation changed meanwhile refuses it once
// (the editor then shows the stored value); a value read back in the
// driver's own form (SQL Server's date and time steps, a money as a
// double, a char(n) padded, a bit) is the value shown, and the key is
// taken (a date and time this program wrote comes back to the second on
// the embedded suite). On the embedded suite and through FreeTDS.
#include <QFileInfo>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/sqlcapture.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "support/suite_fixture.h"
#include "tds/tdstestserver.h"

using namespace hv::db;

namespace {
const QString kChanged = QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
}

class TestEditOverShown : public QObject {
  Q_OBJECT

 private slots:
  void keyOverAValueChangedElsewhereIsRefused_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("saved");   // written by this program's own post first; invalid: none
    QTest::addColumn<QString>("elsewhere");  // set by another workstation then; empty: nothing
    QTest::addColumn<bool>("refused");
    const QDateTime odd(QDate(2026, 12, 4), QTime(10, 15, 30, 125));
    for (const char *suite : {"", ", SQL Server"}) {
      QTest::addRow("date and time saved with milliseconds%s", suite) << "STAMP" << QVariant(odd) << "" << false;
      QTest::addRow("money saved%s", suite) << "AMOUNT" << QVariant(600.5) << "" << false;
      QTest::addRow("char(6) saved%s", suite) << "CODE" << QVariant(QStringLiteral("AB")) << "" << false;
      QTest::addRow("bit saved%s", suite) << "FLAG" << QVariant(true) << "" << false;
      QTest::addRow("text emptied%s", suite) << "NOTE" << QVariant(QString()) << "" << false;
      QTest::addRow("date and time changed elsewhere%s", suite)
          << "STAMP" << QVariant() << "'2026-12-05 08:00:00'" << true;
      QTest::addRow("money changed elsewhere%s", suite) << "AMOUNT" << QVariant() << "250" << true;
      QTest::addRow("char(6) changed elsewhere%s", suite) << "CODE" << QVariant() << "'ZZ'" << true;
      QTest::addRow("another column changed elsewhere%s", suite) << "CODE" << QVariant() << "" << false;
    }
  }
  void keyOverAValueChangedElsewhereIsRefused() {
    QFETCH(QString, column);
    QFETCH(QVariant, saved);
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    const bool sqlServer = QByteArray(QTest::currentDataTag()).endsWith(", SQL Server");
    hv::test::TempSuite suite(hv::test::TempSuite::Empty);
    Connection local;
    local.setConnectionString(suite.jailConnectionString());
    {
      SqlCapturePause pause;
      local.execute(QStringLiteral("CREATE TABLE KRVALUES (UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY, STAMP datetime, "
                                   "AMOUNT money, CODE char(6), FLAG bit, NOTE varchar(20), OTHER varchar(20))"));
      local.execute(QStringLiteral("INSERT INTO KRVALUES (UNIQUEKEY, STAMP, AMOUNT, CODE, FLAG, NOTE, OTHER) VALUES ('A', "
                                   "'2026-12-04 10:00:00', 100, 'AA', 0, 'FIRST', 'FIRST')"));
    }
    std::unique_ptr<hv::test::TdsTestServer> server;
    Connection conn;
    if (sqlServer) {
      server = std::make_unique<hv::test::TdsTestServer>(QFileInfo(suite.databaseFile(QStringLiteral("JAIL"))).absolutePath());
      HV_NEED_TDS_SERVER(*server);
      conn.setConnectionString(server->connectionString(QStringLiteral("JAIL")));
    } else {
      conn.setConnectionString(suite.jailConnectionString());
    }
    DataSet ds;
    ds.setConnection(&conn);
    ds.setSqlText(QStringLiteral("SELECT UNIQUEKEY, STAMP, AMOUNT, CODE, FLAG, NOTE, OTHER FROM KRVALUES"));
    ds.open();
    if (saved.isValid()) {
      ds.edit();
      ds.fieldByName(column).setValue(saved);
      ds.post();
    }
    {
      SqlCapturePause pause;
      local.execute(QStringLiteral("UPDATE KRVALUES SET %1 WHERE UNIQUEKEY = 'A'")
                        .arg(elsewhere.isEmpty() ? QStringLiteral("OTHER = 'ELSEWHERE'")
                                                 : column + QStringLiteral(" = ") + elsewhere));
    }
    const QString shownBefore = ds.fieldByName(column).asString();
    QWidget form;
    hv::ui::DBEdit box(&form);
    box.setDataSet(&ds);
    box.setDataField(column);
    form.show();
    hv::ui::ScopedMessageResponder answers;
    box.setFocus();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_1);
    QCOMPARE(answers.texts(), refused ? QStringList{kChanged} : QStringList());
    // A refused key took nothing: the edit begun for it is given up, and
    // a save finds nothing to store.
    QCOMPARE(ds.state(), refused ? DataSetState::Browse : DataSetState::Edit);
    if (refused) {
      // The editor shows the value stored elsewhere, not the key.
      QCOMPARE(box.text(), ds.fieldByName(column).asString());
      QVERIFY(box.text() != shownBefore);
    } else {
      QCOMPARE(box.text(), QStringLiteral("1"));
      QCOMPARE(ds.fieldByName(QStringLiteral("OTHER")).asString(), QStringLiteral("ELSEWHERE"));
    }
    ds.cancel();
  }
};

QTEST_MAIN(TestEditOverShown)
#include "test_editovershown.moc"
