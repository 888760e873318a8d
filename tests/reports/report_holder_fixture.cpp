/*
 * Builds a report over an in-memory pipeline that holds one "Line N" row per page. A 250 mm detail
 * band leaves no room for a second one on a Letter page, so each row starts a new page.
 */
#include "report_holder_fixture.h"

namespace hv::test {

PagedReport pagedReport(int pages) {
  PagedReport r;
  r.rows = std::make_unique<hv::report::MemoryPipeline>("rows", QStringList{QStringLiteral("LINE")});
  for (int i = 1; i <= pages; ++i) r.rows->addRow({QStringLiteral("Line %1").arg(i)});
  r.report = std::make_unique<hv::report::Report>(QStringLiteral("rptPaged"));
  hv::report::Report &rep = *r.report;
  rep.page().setPaper(hv::report::Paper::Letter).setMargins(10, 12, 10, 10);
  rep.setPipeline(r.rows.get());
  rep.detail().setHeight(250);
  rep.detail().dbText(QStringLiteral("LINE")).at(0, 0, 100, 6);
  return r;
}

}  // namespace hv::test
