// The inmate record view on a large suite: from the host call to the Info
// tab painted, beside a bare dialog shown and painted the same way, and the
// entry of each tab (its loading and first paint).
//
//   bench_recordview [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/forms/themeforms.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "benchsuite.h"
#include "paintwatch.h"
#include "schema/suite/suitebuilder.h"

using hv::bench::median;
using hv::bench::PaintWatch;

namespace {
QTextStream out(stdout);

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 9, out);
  const int runs = bench.runs;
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
  request.BookNo = jail.select(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                                              "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"))
                       .rows.front()
                       .value(0)
                       .toString();
  // A current booking is closed only with its jurisdiction and inmate
  // status entered; the booking viewed gets them where it lacks them.
  jail.execute(QStringLiteral("UPDATE KARROW SET JURISDICTION = ISNULL(JURISDICTION, 'Ashby Police Department'), "
                              "INMATESTATUS = ISNULL(INMATESTATUS, 'PT'), INMATESTATUSDESC = ISNULL(INMATESTATUSDESC, "
                              "'Pre-trial') WHERE BOOKNO = :b"),
               {{QStringLiteral("b"), request.BookNo}});
  const int moves = jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).rows.front().value(0).toInt();
  out << "Suite: " << moves << " movements; booking " << request.BookNo << Qt::endl;

  PaintWatch watch;
  app.installEventFilter(&watch);
  std::vector<double> bare, view;
  std::map<int, std::vector<double>> tabs;
  QStringList tabNames;
  for (int run = 0; run < runs; ++run) {
    // A bare dialog: made, shown modally, painted, closed.
    {
      QElapsedTimer t;
      double ms = -1;
      t.start();
      TOrnThemeForm d;
      auto *v = new QVBoxLayout(&d);
      auto *label = new QLabel(QStringLiteral("Inmate"), &d);
      v->addWidget(label);
      d.resize(1020, 820);
      watch.painted = false;
      watch.target = label;
      watch.onPaint = [&] {
        ms = t.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, &d, [&d] { d.done(0); });
      };
      d.exec();
      watch.target = nullptr;
      bare.push_back(ms);
    }
    // The record view: the host call to the Info tab painted; then each tab.
    QElapsedTimer t;
    double ms = -1;
    QTimer find;
    find.setInterval(0);
    QObject::connect(&find, &QTimer::timeout, [&] {
      TfrmKRInmRecView *w = frmKRInmRecView.data();
      if (!w || !w->isVisible()) return;
      find.stop();
      QWidget *info = w->fraKRInmRecView1->grpBookingInfo1;
      watch.painted = false;
      watch.target = info;
      watch.onPaint = [&, w] {
        ms = t.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, w, [&, w] {
          watch.onPaint = nullptr;
          QTabWidget *pages = w->fraKRInmRecView1->pgctrlInmateRecView;
          if (tabNames.isEmpty())
            for (int i = 0; i < pages->count(); ++i) tabNames << pages->tabText(i);
          for (int i = 1; i < pages->count(); ++i) {
            if (i == TfrmKRInmRecView::tiSentence) continue;
            QElapsedTimer tab;
            watch.painted = false;
            watch.target = pages->widget(i);
            tab.start();
            w->NavigateTabs(i);
            while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            tabs[i].push_back(tab.nsecsElapsed() / 1e6);
          }
          watch.target = nullptr;
          w->NavigateTabs(TfrmKRInmRecView::tiInfo);
          w->close();
        });
      };
    });
    find.start();
    t.start();
    OpenBookingInRecordView(request);
    view.push_back(ms);
    out << QStringLiteral("run %1: bare dialog %2 ms, host call to painted Info tab %3 ms")
               .arg(run + 1)
               .arg(bare.back(), 0, 'f', 1)
               .arg(ms, 0, 'f', 1)
        << Qt::endl;
  }
  out << QStringLiteral("median: bare dialog %1 ms, record view %2 ms, difference %3 ms (target: at most 400 ms)")
             .arg(median(bare), 0, 'f', 1)
             .arg(median(view), 0, 'f', 1)
             .arg(median(view) - median(bare), 0, 'f', 1)
      << Qt::endl;
  for (const auto &[i, values] : tabs)
    out << QStringLiteral("tab %1 %2: median %3 ms, max %4 ms (target: under 100 ms)")
               .arg(i)
               .arg(tabNames.value(i))
               .arg(median(values), 0, 'f', 1)
               .arg(*std::max_element(values.begin(), values.end()), 0, 'f', 1)
        << Qt::endl;
  for (const QString &text : boxes.texts()) out << "message: " << text.left(120) << Qt::endl;
  return 0;
}
