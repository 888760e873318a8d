#pragma once
// What the benchmarks on a large demo suite share: the command line
// (--suite DIR, --movements N, --facilities N, --runs N), the suite made
// once into bench-suite-<N> of the working folder when no --suite is given
// (and kept for the next run), the program's suite places pointed at it,
// and the median of the timings.
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <vector>

#include "schema/suite/suitebuilder.h"

namespace hv::bench {

struct BenchSuite {
  QString dir;
  int runs = 0;
  std::unique_ptr<hv::schema::SuiteBuilder> builder;
};

// Defaults: 1,000,000 movements over 10 facilities, `defaultRuns` runs.
BenchSuite OpenBenchSuite(const QStringList &args, int defaultRuns, QTextStream &out);

double median(std::vector<double> v);

// The current booking with the most cases (the fullest case window).
QString CurrentBookingWithMostCases(const BenchSuite &bench);

}  // namespace hv::bench
