// Today's first-appearance reports on a demo suite around the present time.
#include <QTest>

#include "platform/ui/messagebox.h"
#include "reports_fixture.h"

using hv::test::addMove;
using hv::test::auditRow;
using hv::test::Move;
using Cmd = TMoveReportCommand;

class TestTodayReports : public QObject {
  Q_OBJECT
 private slots:
  // Pending first appearances of active inmates scheduled today, without a range.
  void firstAppearancesToday() {
    hv::schema::DemoSize size;
    size.movements = 600;
    size.facilities = 1;
    hv::test::ReportSuite today(hv::test::TempSuite::Demo, size);
    const QString facility = today.scalar(QStringLiteral("SELECT FACILITYID FROM CFGFACI"));
    TMoveReportCommands todays(today.environment(facility));
    const QString booking = today.scalar(
        QStringLiteral("SELECT BOOKNO FROM KARROW WHERE NAMERELEAS = 0 AND FACICODE = '%1' LIMIT 1").arg(facility));
    Move m{booking, QStringLiteral("MOV4101"), QDate::currentDate().toString(Qt::ISODate), QStringLiteral("13:15:00"),
           QStringLiteral("FIRST APPEARANCE")};
    m.firstAppear = QStringLiteral("1");
    m.court = QStringLiteral("ASHBY MUNICIPAL COURT");
    m.facility = facility;
    addMove(today, m);
    const QString expectedSql = QStringLiteral(
        "SELECT COUNT(*) FROM KRMOVE m JOIN KARROW j ON j.BOOKNO = m.BOOKNO WHERE m.FACICODE = '%1' AND j.NAMERELEAS = 0 "
        "AND m.FIRSTAPPEAR = 1 AND IFNULL(m.COMPLETE, 0) = 0 AND IFNULL(m.CANCELED, 0) = 0 AND substr(m.SCHMOVDATE, 1, 10) = '%2'")
                                    .arg(facility, QDate::currentDate().toString(Qt::ISODate));
    for (Cmd c : {Cmd::FirstAppearTodayByCourt, Cmd::FirstAppearTodayByDestination}) {
      hv::ui::ScopedMessageResponder answers;
      hv::test::PreviewCatcher catcher;
      todays.Execute(c);
      QCOMPARE(catcher.printed.size(), 1);
      const hv::test::PrintedReport &p = catcher.printed.front();
      QCOMPARE(p.rows.size(), today.scalar(expectedSql).toInt());
      QVERIFY(p.rows.contains(booking + u'|' + m.date));
      const QString text = p.text();
      QVERIFY(text.contains(QStringLiteral("Today's First Appearance Movements")));
      // No range on today's reports.
      QVERIFY(!text.contains(QStringLiteral("From:")));
      QVERIFY(!text.contains(QStringLiteral("By Specific Date/Time of Movement")));
      QVERIFY(text.contains(c == Cmd::FirstAppearTodayByCourt ? QStringLiteral("Ordered By Court")
                                                               : QStringLiteral("Ordered By Destination")));
      QVERIFY(text.contains(QStringLiteral("01:15 PM")));
      QCOMPARE(today.lastAudit(),
               auditRow(c == Cmd::FirstAppearTodayByCourt ? QStringLiteral("Print First Appear Todays Order By Court Report")
                                                          : QStringLiteral("Print First Appear Todays Order By Destination Report")));
    }
    // Nothing today at another facility.
    TMoveReportCommands elsewhere(today.environment(QStringLiteral("NOWHERE")));
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    elsewhere.Execute(Cmd::FirstAppearTodayByCourt);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("There are no first appearances scheduled today.")});
    QVERIFY(catcher.printed.isEmpty());
  }

};

QTEST_MAIN(TestTodayReports)
#include "test_todayreports.moc"
