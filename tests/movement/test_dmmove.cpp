// The movement data module on the demo suite: the movement list of a
// facility, its edge cases, the look-ups of one movement and of a booking's
// risk flags, editing under record locks and the audit log.
#include <QTest>

#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "movement/dmMove.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"

using namespace hv::db;

namespace {
QVariant scalar(Connection &c, const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = c.select(sql);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}
}  // namespace

class TestDmMove : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<TdtmMove> dm;
  Connection direct;

  void placeProgram(const hv::test::TempSuite &s) {
    hv::config::setSuiteSearchPlaces(
        hv::config::SuiteSearchPlaces{s.root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), s.root(), {}});
  }
  void openList(const QString &filter) {
    dm->qryMove.close();
    dm->qryMove.macroByName(QStringLiteral("UserFilter")).value = filter;
    dm->qryMove.open();
  }

 private slots:
  void initTestCase() {
    suite = std::make_unique<hv::test::TempSuite>();
    placeProgram(*suite);
    dm = std::make_unique<TdtmMove>();
    QCOMPARE(dtmMove, dm.get());
    QVERIFY(dm->dbJail.connected());
    QCOMPARE(dm->qryMove.sql().size(), 23);
    QCOMPARE(dm->qryMove.sql().at(19), QStringLiteral("WHERE"));
    QCOMPARE(dm->qryMove.sql().at(21), QStringLiteral("  &UserFilter"));
    direct.setConnectionString(suite->jailConnectionString());
  }
  void cleanupTestCase() {
    dm.reset();
    QVERIFY(!dtmMove);
    hv::config::setSuiteSearchPlaces(std::nullopt);
  }

  void listOfAFacilityNewestFirst() {
    const QString faci = scalar(direct, QStringLiteral("SELECT TOP 1 FACILITYID FROM CFGFACI ORDER BY FACILITYID")).toString();
    openList(QStringLiteral(" AND M.FaciCode = '%1'").arg(faci));
    QCOMPARE(dm->qryMove.recordCount(),
             scalar(direct, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FACICODE = '%1'").arg(faci)).toInt());
    QDateTime prev;
    bool sawUnscheduled = false;
    for (dm->qryMove.first(); !dm->qryMove.eof(); dm->qryMove.next()) {
      auto &date = dm->qryMove.fieldByName(QStringLiteral("SCHMOVDATE"));
      if (date.isNull()) {
        sawUnscheduled = true;  // unscheduled movements come last
        continue;
      }
      QVERIFY(!sawUnscheduled);
      const QDateTime at(date.asDateTime().date(), dm->qryMove.fieldByName(QStringLiteral("SCHMOVTIME")).asDateTime().time());
      if (prev.isValid()) QVERIFY(at <= prev);
      prev = at;
    }
    auto &f = dm->qryMove.fieldByName(QStringLiteral("SCHMOVDATE"));
    QCOMPARE(f.displayFormat(), QStringLiteral("ddddd"));
    QVERIFY(f.readOnly());
  }

  // The look-ups of one movement and of a booking's risk flags, current
  // or released: each finds its row, names and flags as stored.
  void movementAndBookingLookUps() {
    const auto row = [&](const QString &sql) {
      const hv::test::TestOwnSql ownSql;
      const auto rs = direct.select(sql);
      return rs.rows.empty() ? QVector<QVariant>() : rs.rows.front();
    };
    const auto move = row(QStringLiteral("SELECT TOP 1 M.UNIQUEKEY, M.BOOKNO, K.LNAME FROM KRMOVE M JOIN KARROW K ON K.BOOKNO = "
                                         "M.BOOKNO ORDER BY M.UNIQUEKEY"));
    QVERIFY(!move.isEmpty());
    SetParamsAndOpen(&dm->qrySelectedMove, QStringLiteral("UNIQUEKEY"), move[0]);
    QCOMPARE(dm->qrySelectedMove.recordCount(), 1);
    QCOMPARE(dm->qrySelectedMove.fieldByName(QStringLiteral("BOOKNO")).asString(), move[1].toString());
    QCOMPARE(dm->qrySelectedMove.fieldByName(QStringLiteral("LNAME")).asString(), move[2].toString());
    dm->qrySelectedMove.close();
    for (const char *table : {"KARROW", "KRHISTO"}) {
      const auto booking = row(QStringLiteral("SELECT TOP 1 BOOKNO, ESCAPERISK, SUICIDEW, UNIQUEKEY FROM %1 ORDER BY BOOKNO")
                                   .arg(QLatin1String(table)));
      QVERIFY2(!booking.isEmpty(), table);
      TNvMSQuery &q = QLatin1String(table) == QLatin1String("KARROW") ? dm->qryKarrow : dm->qryKRHISTO;
      SetParamsAndOpen(&q, QStringLiteral("BOOKNO"), booking[0]);
      QCOMPARE(q.recordCount(), 1);
      QCOMPARE(q.fieldByName(QStringLiteral("ESCAPERISK")).asBoolean(), booking[1].toBool());
      QCOMPARE(q.fieldByName(QStringLiteral("SUICIDEW")).asBoolean(), booking[2].toBool());
      QCOMPARE(q.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), booking[3].toString());
      q.close();
    }
  }

  void edgeCasesOfTheList() {
    openList(QString());
    const QString missingBooking = scalar(direct, QStringLiteral(
        "SELECT TOP 1 UNIQUEKEY FROM KRMOVE WHERE BOOKNO NOT IN (SELECT BOOKNO FROM Karrow_KRHisto_View)")).toString();
    QVERIFY(!missingBooking.isEmpty());
    QVERIFY(dm->qryMove.locate(QStringLiteral("UNIQUEKEY"), missingBooking));
    QCOMPARE(dm->qryMove.fieldByName(QStringLiteral("FULLNAME")).asString(), QString());
    QVERIFY(dm->qryMove.fieldByName(QStringLiteral("LNAME")).isNull());
    QVERIFY(dm->qryMove.fieldByName(QStringLiteral("InJail")).isNull());
    QVERIFY(!dm->qryMove.fieldByName(QStringLiteral("ESCAPERISK")).asBoolean());

    const QString noCreator = scalar(direct, QStringLiteral(
        "SELECT TOP 1 UNIQUEKEY FROM KRMOVE WHERE CreatedByFKey IS NULL OR CreatedByFKey NOT IN (SELECT UniqueKey FROM EMPMAST.dbo.EMPMAST)")).toString();
    QVERIFY(dm->qryMove.locate(QStringLiteral("UNIQUEKEY"), noCreator));
    QCOMPARE(dm->qryMove.fieldByName(QStringLiteral("CreatedBy")).asString(), QString());

    const QString lastNameOnly = scalar(direct, QStringLiteral(
        "SELECT TOP 1 M.UNIQUEKEY FROM KRMOVE M JOIN Karrow_KRHisto_View B ON B.BOOKNO = M.BOOKNO "
        "WHERE B.FNAME IS NULL AND B.MNAME IS NULL")).toString();
    QVERIFY(dm->qryMove.locate(QStringLiteral("UNIQUEKEY"), lastNameOnly));
    QCOMPARE(dm->qryMove.fieldByName(QStringLiteral("FULLNAME")).asString(),
             dm->qryMove.fieldByName(QStringLiteral("LNAME")).asString().trimmed());

    for (int released : {0, 1}) {
      const QString key = scalar(direct, QStringLiteral(
          "SELECT TOP 1 M.UNIQUEKEY FROM KRMOVE M JOIN Karrow_KRHisto_View B ON B.BOOKNO = M.BOOKNO WHERE B.NAMERELEAS = %1").arg(released)).toString();
      QVERIFY(dm->qryMove.locate(QStringLiteral("UNIQUEKEY"), key));
      QCOMPARE(dm->qryMove.fieldByName(QStringLiteral("InJail")).asInteger(), released ? 0 : 1);
    }
  }

  void timeWindowsAgainstNow() {
    // A suite centred on the present, so that GETDATE() windows hold rows.
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    size.now = QDateTime();
    hv::test::TempSuite live(hv::test::TempSuite::Demo, size);
    placeProgram(live);
    TdtmMove m;
    Connection c;
    c.setConnectionString(live.jailConnectionString());
    const QString faci = scalar(c, QStringLiteral("SELECT TOP 1 FACILITYID FROM CFGFACI ORDER BY FACILITYID")).toString();
    const auto all = c.select(QStringLiteral("SELECT SCHMOVDATE, SCHMOVTIME FROM KRMOVE WHERE FACICODE = :f"), {{QStringLiteral("f"), faci}});
    for (int days : {1, 2, 7, 14}) {
      const QDateTime since = QDateTime::currentDateTime().addDays(-days);
      int expected = 0;
      for (const auto &r : all.rows) {
        if (r[0].isNull()) continue;
        const QDateTime at(fromStorageText(r[0].toString()).date(), fromStorageText(r[1].toString()).time());
        if (at >= since.addSecs(5)) ++expected;  // leave a few seconds for the query to run
      }
      m.qryMove.close();
      m.qryMove.macroByName(QStringLiteral("UserFilter")).value =
          QStringLiteral(" AND M.FaciCode = '%1'").arg(faci) + TdtmMove::ScheduleWindowCondition(days);
      m.qryMove.open();
      QVERIFY2(qAbs(m.qryMove.recordCount() - expected) <= 1, qPrintable(QStringLiteral("%1 days: %2 rows, %3 expected").arg(days).arg(m.qryMove.recordCount()).arg(expected)));
      QVERIFY(m.qryMove.recordCount() > 0);
    }
    placeProgram(*suite);
    QCOMPARE(dtmMove, &m);
  }

  void markingWritesTheMovementUnderItsLock() {
    dtmMove = dm.get();
    openList(QString());
    dm->qryMove.first();
    const QString key = dm->qryMove.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    dm->qryMove.edit();
    dm->qryMove.fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(true);
    dm->qryMove.fieldByName(QStringLiteral("CANCELED")).setAsBoolean(false);
    dm->qryMove.post();
    QCOMPARE(scalar(direct, QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key)).toInt(), 1);

    // Another connection holds the row: the edit is refused, nothing changes.
    TNvMSQuery other;
    other.setConnection(&direct);
    other.setSqlText(QStringLiteral("SELECT M.COMPLETE, M.CANCELED, M.UNIQUEKEY FROM KRMOVE M WHERE M.UNIQUEKEY = '%1'").arg(key));
    other.open();
    other.edit();
    QVERIFY_THROWS_EXCEPTION(ENvDBLockError, dm->qryMove.edit());
    other.cancel();
    QCOMPARE(scalar(direct, QStringLiteral("SELECT CANCELED FROM KRMOVE WHERE UNIQUEKEY = '%1'").arg(key)).toInt(), 0);
  }

  void keepFromAndAuditLog() {
    const QString person = scalar(direct, QStringLiteral("SELECT TOP 1 ECSOID FROM KRKPFROM")).toString();
    dm->qryKpFrom.close();
    dm->qryKpFrom.paramByName(QStringLiteral("ECSOID")).value = person;
    dm->qryKpFrom.open();
    QVERIFY(dm->qryKpFrom.recordCount() > 0);
    dm->qryKpFrom.append();
    QCOMPARE(dm->qryKpFrom.fieldByName(QStringLiteral("UNIQUEKEY")).asString().size(), 22);
    QCOMPARE(dm->qryKpFrom.fieldByName(QStringLiteral("VIC_UPDATE")).asBoolean(), false);
    dm->qryKpFrom.cancel();

    TnvTransEvent e;
    e.nvEVENT = etLogIn;
    e.sEVENT_TABLE = QStringLiteral("KRMOVE");
    e.sNOTE1 = QStringLiteral("Halvern Module");
    e.sNOTE2 = QStringLiteral("Log In Halvern");
    const int before = scalar(direct, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    QVERIFY(WriteTransLog(&dm->qryJailTransLog, e));
    QCOMPARE(scalar(direct, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 24")).toInt(), before + 1);
  }

  void dateAndTimeTextHandlers() {
    openList(QString());
    dm->qryMove.first();
    auto &date = dm->qryMove.fieldByName(QStringLiteral("SCHMOVDATE"));
    auto &time = dm->qryMove.fieldByName(QStringLiteral("SCHMOVTIME"));
    if (!date.isNull()) {
      QCOMPARE(TdtmMove::PFieldDateDisplay(date), hv::sys::formatDateTime(hv::sys::formatSettings().shortDateFormat, date.asDateTime()));
      QCOMPARE(TdtmMove::PFieldTimeDisplay(time), hv::sys::formatDateTime(hv::sys::formatSettings().shortTimeFormat, time.asDateTime()));
    }
    QVERIFY(dm->qryMove.locate(QStringLiteral("SCHMOVDATE"), QVariant()));
    QCOMPARE(TdtmMove::PFieldDateDisplay(date), QString());
  }
};

QTEST_GUILESS_MAIN(TestDmMove)
#include "test_dmmove.moc"
