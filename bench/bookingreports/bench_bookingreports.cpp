// The record view's Movements report of the booking with the most
// movements on a large suite: from the menu item to the preview (the
// booking read again, the movements read, the pages laid out, the audit
// row), with the preview window answered at once.
//
//   bench_bookingreports [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "benchsuite.h"
#include "schema/suite/suitebuilder.h"

using hv::bench::median;

namespace {
QTextStream out(stdout);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 7, out);
  const int runs = bench.runs;
  hv::schema::SuiteBuilder &builder = *bench.builder;

  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  hv::db::Connection jail;
  jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  // The booking with the most movements; ties go to the lowest BOOKNO, so repeated runs pick the
  // same booking.
  const auto top = jail.select(QStringLiteral(
      "SELECT BOOKNO, COUNT(*) FROM KRMOVE GROUP BY BOOKNO ORDER BY COUNT(*) DESC, BOOKNO LIMIT 1"));
  const QString bookNo = top.rows.front().value(0).toString();
  const int bookingMoves = top.rows.front().value(1).toInt();
  const int moves = jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).rows.front().value(0).toInt();
  // A booking missing from KARROW counts as released.
  const bool released =
      jail.select(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :b"), {{QStringLiteral("b"), bookNo}})
          .rows.front()
          .value(0)
          .toInt() == 0;
  // The facility is read from Karrow_KRHisto_View, which the query expects to hold the booking
  // whether current or released.
  const QString facility =
      jail.select(QStringLiteral("SELECT FACICODE FROM Karrow_KRHisto_View WHERE BOOKNO = :b"), {{QStringLiteral("b"), bookNo}})
          .rows.front()
          .value(0)
          .toString();
  out << "Suite: " << moves << " movements; booking " << bookNo << (released ? " (released)" : " (current)")
      << " with " << bookingMoves << " movements" << Qt::endl;

  TRecordViewRequest request;
  request.LoginName = QStringLiteral("DEMO_FA");
  request.BookNo = bookNo;
  request.Released = released;
  // User and facility are set on the booking module before the booking is prepared.
  dtmKarrow->xsKRUserName = request.LoginName;
  dtmKarrow->xsFacilityID = facility;
  if (!PrepareBookingForRecordView(request)) {
    out << "The booking could not be opened." << Qt::endl;
    return 1;
  }
  auto window = std::make_unique<TfrmKRInmRecView>();
  auto *item = window->findChild<hv::ui::Action *>(QStringLiteral("Movement1"));
  QElapsedTimer t;
  double toPreview = 0;
  int pages = 0;
  // Takes the time and page count when the preview appears; a viewer without a document reports 0
  // pages.
  hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &w) {
    toPreview = t.nsecsElapsed() / 1e6;
    pages = w.viewer().document() ? w.viewer().document()->pageCount() : 0;
  });
  std::vector<double> preview, total;
  for (int run = 0; run < runs; ++run) {
    // Reset on each run, so a run whose preview never appears shows 0 rather than the last run's
    // time.
    toPreview = 0;
    t.start();
    item->execute();
    // The whole item: everything execute does, including what follows the intercepted preview.
    total.push_back(t.nsecsElapsed() / 1e6);
    preview.push_back(toPreview);
    out << "run " << run + 1 << ": to preview " << Qt::fixed << qSetRealNumberPrecision(1) << toPreview
        << " ms, whole item " << total.back() << " ms, " << pages << " pages" << Qt::endl;
  }
  hv::report::PreviewWindow::setInterceptor({});
  // Prints any message box texts that were answered during the runs.
  if (!boxes.texts().isEmpty()) out << "messages: " << boxes.texts().join(QStringLiteral(" | ")) << Qt::endl;
  // The target is judged on the worst whole-item time.
  const double worst = *std::max_element(total.begin(), total.end());
  out << "Movements report (" << bookingMoves << " movements, " << pages << " pages): median to preview "
      << median(preview) << " ms, median whole item " << median(total) << " ms, worst " << worst << " ms (target < 1000 ms: "
      << (worst < 1000 ? "met" : "NOT met") << ")" << Qt::endl;
  return 0;
}
