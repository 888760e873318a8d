/*
 * Sets up the shared large benchmark suite. OpenBenchSuite reads the command line, builds the demo
 * suite only when its folder holds none yet, and points the program's suite search places at it so
 * later lookups open that suite. median reduces the timings, and CurrentBookingWithMostCases asks
 * the suite's jail database which booking to time.
 */
#include "benchsuite.h"

#include <QDir>

#include <algorithm>

#include "foundation/config/nolvaneini.h"
#include "platform/db/connection.h"

namespace hv::bench {

BenchSuite OpenBenchSuite(const QStringList &args, int defaultRuns, QTextStream &out) {
  BenchSuite suite;
  hv::schema::DemoSize size;
  size.movements = 1000000;
  size.facilities = 10;
  suite.runs = defaultRuns;
  // Each option reads the next argument, so the loop stops one short of the end. A trailing option
  // with no value is ignored, and a repeated option keeps its last value.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--suite")) suite.dir = args[i + 1];
    if (args[i] == QLatin1String("--movements")) size.movements = args[i + 1].toInt();
    if (args[i] == QLatin1String("--facilities")) size.facilities = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) suite.runs = args[i + 1].toInt();
  }
  if (suite.dir.isEmpty()) suite.dir = QDir::current().filePath(QStringLiteral("bench-suite-%1").arg(size.movements));
  suite.builder = std::make_unique<hv::schema::SuiteBuilder>(suite.dir);
  if (!suite.builder->exists()) {
    out << "Generating a suite of " << size.movements << " movements..." << Qt::endl;
    suite.builder->build(&size);
  }
  hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
      suite.builder->layout().root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});
  return suite;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Sorts a copy. For an even count this takes the upper of the two middle values, and an empty
  // list gives 0.
  return v.empty() ? 0 : v[v.size() / 2];
}

QString CurrentBookingWithMostCases(const BenchSuite &bench) {
  hv::db::Connection jail;
  jail.setConnectionString(bench.builder->layout().connectionString(QStringLiteral("JAIL")));
  return jail
      .select(QStringLiteral("SELECT TOP 1 c.BOOKNO FROM KRCASE c INNER JOIN KARROW k ON k.BOOKNO = c.BOOKNO WHERE "
                             "ISNULL(k.NAMERELEAS, 0) = 0 GROUP BY c.BOOKNO ORDER BY COUNT(*) DESC, c.BOOKNO"))
      .rows.front()
      .value(0)
      .toString();
}

}  // namespace hv::bench
