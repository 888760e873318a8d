#pragma once
// A small report of a given number of pages (one detail band per page), and
// a report holder whose layout prints the stored signature image of the
// booking (SIGNATUREIMAGE), as the booking screens' report holders do.
#include <memory>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"

namespace hv::test {

struct PagedReport {
  std::unique_ptr<hv::report::MemoryPipeline> rows;
  std::unique_ptr<hv::report::Report> report;
};
// Letter paper, margins 10 mm left and 12 mm top; `pages` pages.
PagedReport pagedReport(int pages);

}  // namespace hv::test
