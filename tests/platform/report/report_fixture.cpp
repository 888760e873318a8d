#include "report_fixture.h"

#include <QDateTime>

namespace hv::test {

std::unique_ptr<hv::report::MemoryPipeline> movements(int bookings, int perBooking) {
  auto p = std::make_unique<hv::report::MemoryPipeline>(
      QStringLiteral("movements"),
      QStringList{"BOOKNO", "NAME", "MOVENO", "DEST", "COURT", "COMMENTS", "COMPLETE", "AMOUNT", "SCHMOVDATE"});
  for (int b = 1; b <= bookings; ++b) {
    for (int m = 1; m <= perBooking; ++m) {
      p->addRow({QStringLiteral("B%1").arg(b, 3, 10, QLatin1Char('0')), QStringLiteral("Inmate %1").arg(b), m,
                 QStringLiteral("COURT ROOM %1").arg(m), QVariant(), QVariant(), m % 2 == 0, 10,
                 QDateTime(QDate(2024, 1, 5), QTime(8 + m, 30))});
    }
  }
  return p;
}

QStringList pageTexts(hv::report::Report &report) {
  const hv::report::Document doc = report.generate();
  QStringList pages;
  for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
  return pages;
}

}  // namespace hv::test
