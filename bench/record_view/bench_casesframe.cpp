// Opening a court case from the record view's Cases tab on a large suite:
// from the View Record action to the case record frame painted in the
// record-details window (its set-up reads the case's charges,
// dispositions, victims and the inmate's arrest reports), beside a bare
// dialog shown and painted the same way. Each run opens the booking's
// cases in turn and closes the window with Cancel.
//
//   bench_casesframe [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/forms/themeforms.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/dmJailArrest.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "benchsuite.h"
#include "schema/suite/suitebuilder.h"

using hv::bench::median;

namespace {
QTextStream out(stdout);

class PaintWatch : public QObject {
 public:
  QWidget *target = nullptr;
  std::function<void()> onPaint;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && target && o == target) {
      target = nullptr;
      if (onPaint) onPaint();
    }
    return false;
  }
};
}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 9, out);
  hv::schema::SuiteBuilder &builder = *bench.builder;

  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  InstallRecordViewHost();
  hv::db::Connection jail;
  jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  TRecordViewRequest request;
  request.LoginName = QStringLiteral("DEMO_FA");
  request.BookNo = hv::bench::CurrentBookingWithMostCases(bench);
  const int moves = jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).rows.front().value(0).toInt();
  out << "Suite: " << moves << " movements; booking " << request.BookNo << Qt::endl;

  PaintWatch watch;
  app.installEventFilter(&watch);
  std::vector<double> bare, cases;
  for (int run = 0; run < bench.runs; ++run) {
    QElapsedTimer t;
    double ms = -1;
    TOrnThemeForm d;
    auto *v = new QVBoxLayout(&d);
    auto *label = new QLabel(QStringLiteral("Case"), &d);
    v->addWidget(label);
    d.resize(1024, 740);
    watch.target = label;
    watch.onPaint = [&] {
      ms = t.nsecsElapsed() / 1e6;
      QTimer::singleShot(0, &d, [&d] { d.done(0); });
    };
    t.start();
    d.exec();
    bare.push_back(ms);
  }

  QTimer find;
  find.setInterval(0);
  QObject::connect(&find, &QTimer::timeout, [&] {
    TfrmKRInmRecView *w = frmKRInmRecView.data();
    if (!w || !w->isVisible()) return;
    find.stop();
    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    TdtmKarrow &dm = *dtmKarrow;
    for (int run = 0; run < bench.runs; ++run) {
      dm.qryCases.setRecNo(run % std::max(1, dm.qryCases.recordCount()));
      QElapsedTimer t;
      double ms = -1;
      QTimer arm;
      arm.setInterval(0);
      QObject::connect(&arm, &QTimer::timeout, [&] {
        if (!frmDetails) return;
        auto *frame = frmDetails->findChild<TfraCases *>();
        if (!frame || !frame->isVisible()) return;
        arm.stop();
        watch.target = frame->pgctrlCaseRecordEdit->currentWidget();
        watch.onPaint = [&] {
          ms = t.nsecsElapsed() / 1e6;
          QTimer::singleShot(0, [] {
            if (frmDetails) frmDetails->done(hv::ui::mrCancel);
          });
        };
      });
      arm.start();
      t.start();
      w->actViewCases->execute();
      cases.push_back(ms);
      out << QStringLiteral("run %1: bare dialog %2 ms, View Record to painted case frame %3 ms")
                 .arg(run + 1)
                 .arg(bare[size_t(run)], 0, 'f', 1)
                 .arg(ms, 0, 'f', 1)
          << Qt::endl;
    }
    out << QStringLiteral("median: bare dialog %1 ms, case frame %2 ms, max %3 ms (target: under 150 ms)")
               .arg(median(bare), 0, 'f', 1)
               .arg(median(cases), 0, 'f', 1)
               .arg(*std::max_element(cases.begin(), cases.end()), 0, 'f', 1)
        << Qt::endl;
    for (const QString &text : boxes.texts()) out << "message: " << text.left(120) << Qt::endl;
    // The figures are out; the program ends here, as the record window
    // would ask its own questions on closing.
    std::_Exit(0);
  });
  find.start();
  OpenBookingInRecordView(request);
  return 0;
}
