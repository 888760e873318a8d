// A group header stays with what must follow it: the inner group it heads,
// when that group is kept together, moves to the next page with it.
#include <QTest>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"

using namespace hv::report;

namespace {
// Days of bookings of movements: a day header (8 mm), a booking header
// (10 mm) kept together with its movements (45 mm each), on Letter paper
// with 266.7 mm of body.
void dayBookingLayout(Report &r, Pipeline *rows) {
  r.page().setPaper(Paper::Letter).setMargins(6.35, 6.35, 6.35, 6.35);
  r.setPipeline(rows);
  Group &day = r.addGroup(QStringLiteral("DAY"));
  day.header().setHeight(8);
  day.header().dbText(QStringLiteral("DAY")).at(0, 1, 50, 5);
  Group &booking = r.addGroup(QStringLiteral("BOOKNO")).setKeepTogether();
  booking.header().setHeight(10);
  booking.header().dbText(QStringLiteral("BOOKNO")).at(0, 1, 50, 5);
  r.detail().setHeight(45);
  r.detail().label(QStringLiteral("movement")).at(0, 1, 50, 5);
}
}  // namespace

class TestGroupOrphans : public QObject {
  Q_OBJECT
 private slots:
  void headerMovesWithAKeptTogetherGroup() {
    MemoryPipeline rows(QStringLiteral("rows"), {QStringLiteral("DAY"), QStringLiteral("BOOKNO")});
    for (int b = 1; b <= 4; ++b) rows.addRow({QStringLiteral("Day 1"), QStringLiteral("B%1").arg(b)});
    rows.addRow({QStringLiteral("Day 2"), QStringLiteral("B5")});
    Report r;
    dayBookingLayout(r, &rows);
    // Day 1 fills 8 + 4 x 55 = 228 mm: the header of day 2 and the header
    // of its booking would fit under it, the booking's movement would not.
    const Document doc = r.generate();
    QCOMPARE(doc.pageCount(), 2);
    QVERIFY(!doc.pageText(0).contains(QStringLiteral("Day 2")));
    QVERIFY(doc.pageText(1).startsWith(QStringLiteral("Day 2\nB5")));
  }

  void headerStaysWhenTheGroupCannotFitAnyPage() {
    MemoryPipeline rows(QStringLiteral("rows"), {QStringLiteral("DAY"), QStringLiteral("BOOKNO")});
    rows.addRow({QStringLiteral("Day 1"), QStringLiteral("B1")});
    for (int m = 0; m < 8; ++m) rows.addRow({QStringLiteral("Day 2"), QStringLiteral("B2")});
    Report r;
    dayBookingLayout(r, &rows);
    // Booking B2 (10 + 8 x 45 mm) is taller than a page: day 2 starts right
    // under day 1 with its header and first line.
    const Document doc = r.generate();
    QVERIFY(doc.pageText(0).contains(QStringLiteral("Day 2\nB2\nmovement")));
  }
};

QTEST_MAIN(TestGroupOrphans)
#include "test_grouporphans.moc"
