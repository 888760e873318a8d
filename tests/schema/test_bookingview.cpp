// The booking view of the embedded suite follows every write to the current
// and released bookings.
#include <QTest>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"

// Builds an empty temporary suite and checks that Karrow_KRHisto_View follows inserts, updates and
// releases across KARROW and KRHISTO.
class TestBookingView : public QObject {
  Q_OBJECT
 private slots:
  void followsWrites() {
    hv::test::TempSuite suite(hv::test::TempSuite::Empty);
    hv::db::Connection c;
    c.setConnectionString(suite.jailConnectionString());
    // Re-reads the whole view on each call and formats every row as "BOOKNO LNAME NAMERELEAS",
    // ordered by booking number, so each comparison sees the current state.
    auto names = [&] {
      QStringList r;
      for (const auto &row : c.select(QStringLiteral("SELECT BOOKNO, LNAME, NAMERELEAS FROM Karrow_KRHisto_View ORDER BY BOOKNO")).rows)
        r << QStringLiteral("%1 %2 %3").arg(row[0].toString(), row[1].toString(), row[2].toString());
      return r;
    };
    c.execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, LNAME, NAMERELEAS, UNIQUEKEY) VALUES ('B1', 'SMITH', 0, 'K1'), ('B2', 'JONES', 0, 'K2')"));
    QCOMPARE(names(), (QStringList{"B1 SMITH 0", "B2 JONES 0"}));
    c.execute(QStringLiteral("UPDATE KARROW SET LNAME = 'SMYTH' WHERE BOOKNO = 'B1'"));
    QCOMPARE(names(), (QStringList{"B1 SMYTH 0", "B2 JONES 0"}));
    // Release: the booking moves to history, for a moment in both tables.
    c.startTransaction();
    c.execute(QStringLiteral("INSERT INTO KRHISTO (BOOKNO, LNAME, NAMERELEAS, UNIQUEKEY) SELECT BOOKNO, LNAME, 1, UNIQUEKEY FROM KARROW WHERE BOOKNO = 'B2'"));
    // Inside the open transaction, B2 is in both tables, and the view returns three rows: it does
    // not merge a booking number that appears twice.
    QCOMPARE(names().size(), 3);
    c.execute(QStringLiteral("DELETE FROM KARROW WHERE BOOKNO = 'B2'"));
    c.commit();
    // After the delete and commit, B2 appears only once, now from history with NAMERELEAS 1.
    QCOMPARE(names(), (QStringList{"B1 SMYTH 0", "B2 JONES 1"}));
    c.execute(QStringLiteral("DELETE FROM KRHISTO"));
    QCOMPARE(names(), QStringList{"B1 SMYTH 0"});
    // The view has the booking table's columns, in order.
    const auto cols = c.select(QStringLiteral("SELECT * FROM Karrow_KRHisto_View WHERE 1 = 0")).columns;
    const auto karrow = c.select(QStringLiteral("SELECT * FROM KARROW WHERE 1 = 0")).columns;
    QCOMPARE(cols.size(), karrow.size());
    // Column names are compared position by position, so a reordered view fails even if it has the
    // same set of names.
    for (int i = 0; i < cols.size(); ++i) QCOMPARE(cols[i].name, karrow[i].name);
  }
};

QTEST_GUILESS_MAIN(TestBookingView)
#include "test_bookingview.moc"
