// The housing and needs interview (several hundred controls) opened on a
// demo booking's interview and painted: from the form's creation to the
// first paint of its question page, beside a bare dialog shown and painted
// the same way; and the same for the PREA version.
//
//   bench_interview [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include "assessments/fmKRInmateAssessment.h"
#include "benchsuite.h"
#include "paintwatch.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/messagebox.h"
#include "schema/suite/suitebuilder.h"

using hv::bench::median;
using hv::bench::PaintWatch;

namespace {
QTextStream out(stdout);

// Shows the dialog modally and returns the time from `t`'s start to the
// first paint of `painted`.
double timeToPaint(QDialog &d, QWidget *painted, QElapsedTimer &t, PaintWatch &watch) {
  double ms = -1;
  watch.painted = false;
  watch.target = painted;
  watch.onPaint = [&] {
    ms = t.nsecsElapsed() / 1e6;
    QTimer::singleShot(0, &d, [&d] { d.done(0); });
  };
  d.exec();
  return ms;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 9, out);
  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  TdtmKarrow &dm = *dtmKarrow;
  hv::db::Connection jail;
  jail.setConnectionString(bench.builder->layout().connectionString(QStringLiteral("JAIL")));
  const auto row = jail.select(QStringLiteral("SELECT BOOKNO, ECSOID FROM KRASSES ORDER BY BOOKNO LIMIT 1")).rows;
  if (row.empty()) {
    out << "The suite has no interview." << Qt::endl;
    return 1;
  }
  dm.xsKRNO = row.front().value(0).toString();
  dm.xsKRMNINO = row.front().value(1).toString();
  dm.xsKRUserName = QStringLiteral("DEMO_FA");
  dm.xsAddEditAssessmentAccess = QStringLiteral("FA");
  dm.xsPrintAssessmentAccess = QStringLiteral("FA");
  SetParamsAndOpen(&dm.qryAsses, QStringLiteral("BookNo"), dm.xsKRNO);
  out << "Booking " << dm.xsKRNO << ", " << dm.qryAsses.recordCount() << " interviews" << Qt::endl;

  PaintWatch watch;
  app.installEventFilter(&watch);
  std::vector<double> bare, housing, prea;
  int controls = 0;
  for (int run = 0; run < bench.runs; ++run) {
    {
      QElapsedTimer t;
      t.start();
      TOrnThemeForm d;
      auto *label = new QLabel(QStringLiteral("Interview"), &d);
      (new QVBoxLayout(&d))->addWidget(label);
      d.resize(800, 768);
      bare.push_back(timeToPaint(d, label, t, watch));
    }
    {
      QElapsedTimer t;
      t.start();
      TfrmKRInmateAssessment f;
      controls = int(f.pnlQuestions->findChildren<QWidget *>().size());
      housing.push_back(timeToPaint(f, f.pnlQuestions, t, watch));
    }
    {
      QElapsedTimer t;
      t.start();
      TfrmKRInmateAssessment_PREA f;
      prea.push_back(timeToPaint(f, f.pnlQuestions, t, watch));
    }
    out << QStringLiteral("run %1: bare dialog %2 ms, interview %3 ms, PREA interview %4 ms")
               .arg(run + 1)
               .arg(bare.back(), 0, 'f', 1)
               .arg(housing.back(), 0, 'f', 1)
               .arg(prea.back(), 0, 'f', 1)
        << Qt::endl;
  }
  out << QStringLiteral("interview: %1 controls; median: bare dialog %2 ms, interview %3 ms, PREA %4 ms "
                        "(target: under 300 ms)")
             .arg(controls)
             .arg(median(bare), 0, 'f', 1)
             .arg(median(housing), 0, 'f', 1)
             .arg(median(prea), 0, 'f', 1)
      << Qt::endl;
  return 0;
}
