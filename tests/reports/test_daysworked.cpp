// "Days Worked": the range dialog, the days of the booking in use (current
// or released) printed five to a row, the count, the trusty status.
#include <QTest>

#include <QPushButton>
#include <QRegularExpression>

#include "booking_data/dmKarrow.h"
#include "foundation/forms/entrydialogs.h"
#include "inmatedetails_fixture.h"
#include "platform/report/document.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "reports/worklog/dmWorkLog.h"
#include "reports/worklog/fmInMateDaysWorked.h"
#include "support/uitest.h"

using namespace inmate_test;

// Each test gets a fresh InmateSuite and drives PrintDaysWorked end to end. The range dialog is
// answered ahead of time and the preview is caught instead of shown.
class TestDaysWorked : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;

  // Answers the range dialog (Cancel when `from` is invalid).
  void answerRange(const QDate &from, const QDate &to) {
    // Queues the answer for the next modal widget. It must be set up before PrintDaysWorked,
    // because the dialog blocks until it is answered.
    hv::test::whenModal([from, to](QWidget *w) {
      auto *d = qobject_cast<TfrmDateTimeEntry *>(w);
      QVERIFY(d);
      QCOMPARE(d->windowTitle(), QStringLiteral("Select a Date Range"));
      // The dialog is used for dates only, so its time field stays hidden.
      QVERIFY(!d->edtFromTime->isVisible());
      if (!from.isValid()) {
        d->btnCancel->click();
        return;
      }
      d->edtFromDate->setDate(from);
      d->edtToDate->setDate(to);
      hv::test::saveScreenshot(d, QStringLiteral("days-worked-range"));
      d->btnOK->click();
    });
  }
  // Returns the earliest WorkLog date of the booking, with the time part dropped. It is the start
  // of every range these tests ask for.
  QDate firstDay(const QString &bookNo) {
    return s->scalar(QStringLiteral("SELECT MIN(WorkLogDate) FROM WorkLog WHERE BookNo = :B"), {{"B", bookNo}})
        .toDateTime()
        .date();
  }
  // Both ends are passed as midnight timestamps. With BETWEEN, a row counts when its WorkLogDate
  // lies from midnight of `from` through midnight of `to`, both ends included.
  int daysBetween(const QString &bookNo, const QDate &from, const QDate &to) {
    return s->count(QStringLiteral("SELECT COUNT(*) FROM WorkLog WHERE BookNo = :B AND WorkLogDate BETWEEN :F AND :T"),
                    {{"B", bookNo}, {"F", QDateTime(from, QTime(0, 0))}, {"T", QDateTime(to, QTime(0, 0))}});
  }
  // simplified() squeezes the layout's blanks, so the result compares to "Total Days Worked: N".
  // It returns an empty string when no such line was printed.
  static QString totalLine(const QString &text) {
    for (const QString &line : text.split(u'\n'))
      if (line.contains(QStringLiteral("Total Days Worked:"))) return line.simplified();
    return {};
  }

 private slots:
  void init() { s = std::make_unique<InmateSuite>(); }
  void cleanup() { s.reset(); }

  // Offset 40 spans the demo worker's days, offset 6 only the first week, and the third row
  // repeats the full span on a released booking.
  void daysOfTheRangePrint_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<int>("lastDayOffset");
    QTest::newRow("current booking, all days") << false << 40;
    QTest::newRow("current booking, first week") << false << 6;
    QTest::newRow("released booking") << true << 40;
  }
  void daysOfTheRangePrint() {
    QFETCH(bool, released);
    QFETCH(int, lastDayOffset);
    const QString bookNo = s->demoBooking(released, true);
    QVERIFY(!bookNo.isEmpty());
    s->openBooking(bookNo, released);
    const QDate from = firstDay(bookNo), to = from.addDays(lastDayOffset);
    const int expected = daysBetween(bookNo, from, to);
    // The range must hold more than one day, so the total checks a real count rather than a single
    // row.
    QVERIFY(expected > 1);
    PreviewCatcher catcher;
    // Only the current booking's full-range row saves a preview screenshot.
    if (!released && lastDayOffset > 10) catcher.screenshot = QStringLiteral("days-worked");
    hv::ui::ScopedMessageResponder answers;
    answerRange(from, to);
    PrintDaysWorked();
    // An empty list means the print raised no message box at all.
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(int(catcher.docs.size()), 1);
    const QString text = catcher.pageText();
    QCOMPARE(totalLine(text), QStringLiteral("Total Days Worked: %1").arg(expected));
    QVERIFY2(text.contains(bookNo), qPrintable(text));
    // A released booking's trusty status is read from KRHISTO and a current one from KARROW,
    // matching the data source the booking was opened on.
    const QString status = s->scalar(QStringLiteral("SELECT TRUSTYSTATUS FROM %1 WHERE BOOKNO = :B")
                                         .arg(released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW")),
                                     {{"B", bookNo}})
                               .toString();
    const QString description =
        s->scalar(QStringLiteral("SELECT TRUSTY_STATUS_DESC FROM CFGTRUSTYSTATUS WHERE TRUSTY_STATUS = :S"), {{"S", status}})
            .toString();
    QVERIFY(!description.isEmpty());
    QVERIFY2(text.contains(description), qPrintable(text));
    // The report's data module is freed once the print returns.
    QVERIFY(dtmInmateWrkLog == nullptr);
  }

  // The days fill a row of five columns before the next row starts.
  void daysFillRowsLeftToRight() {
    // A worker with more days than a row holds.
    const QString bookNo =
        s->scalar(QStringLiteral("SELECT BookNo FROM WorkLog WHERE BookNo IN (SELECT BOOKNO FROM KARROW WHERE FNAME IS NOT NULL "
                                 "AND CELLNO IS NOT NULL) GROUP BY BookNo HAVING COUNT(*) >= 7 ORDER BY BookNo LIMIT 1"))
            .toString();
    QVERIFY(!bookNo.isEmpty());
    s->openBooking(bookNo, false);
    PreviewCatcher catcher;
    answerRange(firstDay(bookNo), firstDay(bookNo).addDays(60));
    PrintDaysWorked();
    QCOMPARE(int(catcher.docs.size()), 1);
    // The day texts of the detail band, in the order the days were printed.
    QList<QPointF> days;
    // Matches day texts such as 3/14/2024 and keeps only those more than 50 units below the page
    // top, leaving out dates printed higher on the page.
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    for (const auto &p : catcher.docs[0]->pages[0].items)
      if (p.kind == hv::report::Primitive::Kind::Text && date.match(p.text).hasMatch() && p.rect.top() > 50)
        days << p.rect.topLeft();
    QVERIFY(days.size() >= 7);
    // For days 0 to 4, the y stays equal and x grows, so they share a row. Day 5 has a larger y
    // but the same x as day 0, so it opens the next row at the left.
    QCOMPARE(days[1].y(), days[0].y());
    QVERIFY(days[1].x() > days[0].x());
    QCOMPARE(days[4].y(), days[0].y());
    QVERIFY(days[5].y() > days[0].y());
    QCOMPARE(days[5].x(), days[0].x());
  }

  void noDaysInTheRange() {
    const QString bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    // The demo booking has no work days in this range, so the report stops with a message and
    // prints nothing.
    answerRange(QDate(2001, 1, 1), QDate(2001, 1, 31));
    PrintDaysWorked();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("No work days found for Book Number ") + bookNo});
    QCOMPARE(int(catcher.docs.size()), 0);
  }

  void cancelledRangePrintsNothing() {
    const QString bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    // Invalid dates make answerRange press Cancel.
    answerRange(QDate(), QDate());
    PrintDaysWorked();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(int(catcher.docs.size()), 0);
  }

  // An error shows its message alone, and the report's data module is freed.
  void aFailureShowsItsMessage() {
    const QString bookNo = s->demoBooking(false, true);
    s->openBooking(bookNo, false);
    // Dropping WorkLog makes the report's query fail inside PrintDaysWorked.
    s->exec(QStringLiteral("DROP TABLE WorkLog"));
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    answerRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    PrintDaysWorked();
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY2(answers.texts().first().contains(QStringLiteral("WorkLog"), Qt::CaseInsensitive),
             qPrintable(answers.texts().first()));
    // The message carries the error text alone, without the " / procedure:" suffix that the face
    // sheet's handler adds.
    QVERIFY(!answers.texts().first().contains(QStringLiteral("procedure")));
    QCOMPARE(answers.requests().first().kind, hv::ui::MsgKind::Error);
    QCOMPARE(int(catcher.docs.size()), 0);
    QVERIFY(dtmInmateWrkLog == nullptr);
  }

  void aStatusMissingFromTheConfigurationPrintsItsCode() {
    const QString bookNo = s->demoBooking(false, true);
    // 'ZZZ' has no row in CFGTRUSTYSTATUS, so no description can be looked up.
    s->exec(QStringLiteral("UPDATE KARROW SET TRUSTYSTATUS = 'ZZZ' WHERE BOOKNO = :B"), {{"B", bookNo}});
    s->openBooking(bookNo, false);
    PreviewCatcher catcher;
    answerRange(firstDay(bookNo), firstDay(bookNo).addDays(3));
    PrintDaysWorked();
    const QString text = catcher.pageText();
    QString statusLine;
    for (const QString &line : text.split(u'\n'))
      if (line.contains(QStringLiteral("Trusty Status:"))) statusLine = line.simplified();
    QVERIFY2(statusLine.contains(QStringLiteral("Trusty Status: ZZZ")), qPrintable(statusLine));
    // The code is printed and the description label is left with nothing after it.
    QVERIFY2(statusLine.endsWith(QStringLiteral("Trusty Status Desc:")), qPrintable(statusLine));
  }
};

QTEST_MAIN(TestDaysWorked)
#include "test_daysworked.moc"
