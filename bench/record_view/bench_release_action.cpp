// Releasing an inmate through the record window on a large suite: the
// booking opened by the host, the Release Inmate button pressed, the
// warnings window answered "Release Inmate" and the confirmation Yes, up to
// the window closed with the booking in the history. Timed from the press
// to its return; the release sheet is off (its print is the report's own
// time).
//
//   bench_release_action [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks). Each run releases another current booking,
// those with the most movements first.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/settings/dmsharedini.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/fmReleaseValidation.h"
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
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 5, out);
  const int runs = bench.runs;
  const QString &suiteDir = bench.dir;
  hv::schema::SuiteBuilder &builder = *bench.builder;
  // Message boxes take their default answer (Yes to the confirmation).
  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  InstallRecordViewHost();
  BookingIniProvider::SetReleasePrintOption(rpNever);

  hv::db::Connection jail;
  jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  const qint64 moves = jail.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).rows.front().value(0).toLongLong();
  const auto rs = jail.select(QStringLiteral(
      "SELECT TOP 20 K.BOOKNO, COUNT(*) AS N FROM KARROW K JOIN KRMOVE M ON M.BOOKNO = K.BOOKNO WHERE "
      "ISNULL(K.NAMERELEAS, 0) = 0 AND ISNULL(K.JUVENILE, 0) = 0 GROUP BY K.BOOKNO ORDER BY N DESC"));
  out << "Suite " << suiteDir << ": " << moves << " movements" << Qt::endl;

  std::vector<double> times;
  int released = 0;
  for (int run = 0; run < runs && run < int(rs.rows.size()); ++run) {
    const QString book = rs.rows[size_t(run)].value(0).toString();
    const int bookMoves = rs.rows[size_t(run)].value(1).toInt();
    // The release entries an officer fills in; no rule stops the release.
    jail.execute(QStringLiteral(
                     "UPDATE KARROW SET RELDATE = :d, RELTIME = :t, RELOFFNAME = 'SGT. BENCH', RELOFFNO = '9001', "
                     "RELSUPNAME = 'SGT. BENCH', RELSUPNO = '9001', RELTIMESERVED = 1, DONOTREL = 0, HOLD = 0, HOLDEXT = 0, "
                     "BONDOUT = 0, RELEXT = 0, RELDEMANDAGENCY = 0, SexualPredator = 0, SexOffender = 0, "
                     "JURISDICTION = ISNULL(JURISDICTION, 'Ashby Police Department'), INMATESTATUS = ISNULL(INMATESTATUS, "
                     "'PT'), BOOKDATE = '2026-01-01 00:00:00' WHERE BOOKNO = :b"),
                 {{QStringLiteral("d"), QDateTime(QDate(2026, 12, 12), QTime(0, 0))},
                  {QStringLiteral("t"), QDateTime(QDate(1899, 12, 30), QTime(9, 30))},
                  {QStringLiteral("b"), book}});
    jail.execute(QStringLiteral("UPDATE KRCASE SET BONDNONE = 0 WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}});

    double ms = -1;
    QTimer find;
    find.setInterval(0);
    QObject::connect(&find, &QTimer::timeout, [&] {
      TfrmKRInmRecView *w = frmKRInmRecView.data();
      if (!w || !w->isVisible()) return;
      find.stop();
      w->NavigateTabs(TfrmKRInmRecView::tiRelease);
      QTimer answer;
      answer.setInterval(0);
      QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *v = qobject_cast<TfrmBaseValidation *>(QApplication::activeModalWidget())) v->btnOk->click();
      });
      answer.start();
      QElapsedTimer t;
      t.start();
      w->fraKRInmRecView1->bbReleaseInmate->click();
      ms = t.nsecsElapsed() / 1e6;
      answer.stop();
      if (frmKRInmRecView && frmKRInmRecView->isVisible()) frmKRInmRecView->close();
    });
    find.start();
    TRecordViewRequest request;
    request.LoginName = QStringLiteral("DEMO_FA");
    request.BookNo = book;
    OpenBookingInRecordView(request);
    const bool ok = jail.select(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}})
                        .rows.front()
                        .value(0)
                        .toInt() == 1;
    released += ok;
    times.push_back(ms);
    out << "release " << book << " (" << bookMoves << " movements): " << ms << " ms" << (ok ? "" : " (NOT released)")
        << Qt::endl;
  }
  for (const QString &text : boxes.texts()) out << "message: " << text.left(120) << Qt::endl;
  if (!times.empty())
    out << "release through the window: median " << median(times) << " ms, max "
        << *std::max_element(times.begin(), times.end()) << " ms, " << released << "/" << times.size()
        << " released (target < 1000 ms)" << Qt::endl;
  return 0;
}
