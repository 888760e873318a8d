// What the record view costs while nobody touches it: the processor time
// the program takes during an idle spell (as a share of one core) and the
// requests it sends to the databases meanwhile, for a bare dialog, the
// record view of the booking with the most cases, and the record view with
// the case window and with the custody classification window open over
// it, in one run.
//
//   bench_idle [--suite DIR] [--movements N] [--facilities N] [--runs SECONDS]
//
// --runs is the length of each idle spell in seconds (5 unless given).
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "assessmenthub/fmAssesSelection.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/forms/themeforms.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/db/statementcount.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "benchsuite.h"

namespace {
QTextStream out(stdout);

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Idles the event loop for `seconds` (after half a second to settle) and
// prints the share of a core used and the requests sent.
void measure(const QString &what, int seconds) {
  {
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
  }
  const quint64 sent = hv::db::statementsSent();
  const double cpu = cpuSeconds();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  const double used = cpuSeconds() - cpu;
  out << QStringLiteral("%1: %2 % of a core, %3 requests to the databases a second")
             .arg(what, -45)
             .arg(100.0 * used / seconds, 5, 'f', 1)
             .arg(double(hv::db::statementsSent() - sent) / seconds, 0, 'f', 1)
      << Qt::endl;
}

// Runs `act` on the first modal window other than `except` once it shows.
void whenModal(QWidget *except, std::function<void(QWidget *)> act) {
  auto *timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, except, act] {
    QWidget *w = QApplication::activeModalWidget();
    if (!w || w == except || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(w);
  });
  timer->start();
}
}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 5, out);
  const int seconds = std::max(1, bench.runs);

  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  InstallRecordViewHost();
  TRecordViewRequest request;
  request.LoginName = QStringLiteral("DEMO_FA");
  request.BookNo = hv::bench::CurrentBookingWithMostCases(bench);
  out << "Booking " << request.BookNo << "; each figure over " << seconds << " s of idling" << Qt::endl;

  {
    TOrnThemeForm d;
    auto *v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(QStringLiteral("Bare dialog"), &d));
    d.resize(1024, 740);
    QTimer::singleShot(0, &d, [&d, seconds] {
      measure(QStringLiteral("bare dialog"), seconds);
      d.done(0);
    });
    d.exec();
  }

  QTimer find;
  find.setInterval(20);
  QObject::connect(&find, &QTimer::timeout, [&] {
    TfrmKRInmRecView *w = frmKRInmRecView.data();
    if (!w || !w->isVisible()) return;
    find.stop();
    TdtmKarrow &dm = *dtmKarrow;
    w->NavigateTabs(TfrmKRInmRecView::tiInfo);
    measure(QStringLiteral("record view, Info tab"), seconds);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    measure(QStringLiteral("record view, Classification tab"), seconds);

    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    whenModal(w, [seconds](QWidget *caseWindow) {
      measure(QStringLiteral("record view with the case window open"), seconds);
      caseWindow->close();
      if (caseWindow->isVisible()) QMetaObject::invokeMethod(caseWindow, "done", Q_ARG(int, hv::ui::mrCancel));
    });
    w->actViewCases->execute();

    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    dm.xsViewCustodyAssess = dm.xsAddEditCustodyAssess = QStringLiteral("FA");
    whenModal(w, [seconds, &boxes](QWidget *hub) {
      whenModal(hub, [seconds, &boxes](QWidget *) {
        measure(QStringLiteral("record view with the custody window open"), seconds);
        for (const QString &text : boxes.texts()) out << "message: " << text.left(120) << Qt::endl;
        // The figures are out; the program ends here, as the windows
        // would ask their own questions on closing.
        std::_Exit(0);
      });
      if (auto *h = qobject_cast<TfrmAssesSelection *>(hub)) {
        if (h->dbgCustody->model() && h->dbgCustody->model()->rowCount() > 0) {
          h->dbgCustody->setFocus();
          QTest::keyClick(h->dbgCustody, Qt::Key_Return);
        } else {
          auto *add = h->btnAdd;
          whenModal(hub, [](QWidget *choice) {
            for (QAbstractButton *b : choice->findChildren<QAbstractButton *>())
              if (b->text().remove(u'&').trimmed() == QLatin1String("Initial")) b->click();
          });
          QTest::mouseClick(add, Qt::LeftButton);
        }
      }
    });
    w->actCustodyAssessment->execute();
    for (const QString &text : boxes.texts()) out << "message: " << text.left(120) << Qt::endl;
    // The figures are out; the program ends here, as the record window
    // would ask its own questions on closing.
    std::_Exit(0);
  });
  find.start();
  OpenBookingInRecordView(request);
  return 0;
}
