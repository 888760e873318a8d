// A booking with 1,000 property items in 50 containers: the property record
// opened from the Property tab up to its items grid painted, and the whole
// group released to the inmate (the confirmation answered; timed from the
// click to its return, then undone for the next run).
//
//   bench_property [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

#include "benchsuite.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/access/dmaccess.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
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

const int kItems = 1000, kContainers = 50, kLocation = 99;

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 7, out);
  hv::schema::SuiteBuilder &builder = *bench.builder;
  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  InstallRecordViewHost();

  hv::db::Connection jail;
  jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  const auto first = jail.select(QStringLiteral("SELECT BOOKNO, ECSOID FROM KARROW WHERE IFNULL(JUVENILE, 0) = 0 AND "
                                                "IFNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO LIMIT 1"));
  const QString book = first.rows.front().value(0).toString(), person = first.rows.front().value(1).toString();
  // The group: a location of 50 containers, 1,000 items, 20 in each.
  jail.startTransaction();
  jail.execute(QStringLiteral("DELETE FROM KRPITEMS WHERE PROPERTYNO = 'PROP0099'"));
  jail.execute(QStringLiteral("DELETE FROM KRIPROP WHERE PROPERTYNO = 'PROP0099'"));
  jail.execute(QStringLiteral("DELETE FROM CFGPROPL WHERE LOCKEY = :l"), {{QStringLiteral("l"), kLocation}});
  jail.execute(QStringLiteral("DELETE FROM CFGPROPC WHERE LOCKEY = :l"), {{QStringLiteral("l"), kLocation}});
  jail.execute(QStringLiteral("INSERT INTO CFGPROPL (LOCKEY, FACILITYID, LOCATIONCODE, LOCATION, ALLOW, ONLOC, AVAILABLE, "
                              "DEFAULTLOCATION, UNIQUEKEY) VALUES (:l, 'MAIN', 'BENCH', 'Bench shelves', 50, 0, 1, 0, "
                              "'BenchPropertyLocation1')"),
               {{QStringLiteral("l"), kLocation}});
  for (int c = 1; c <= kContainers; ++c)
    jail.execute(QStringLiteral("INSERT INTO CFGPROPC (CONTAINERID, LOCKEY, LOCATIONCODE, CONTAINER, AVAILABLE, UNIQUEKEY) "
                                "VALUES (:c, :l, 'BENCH', :n, 0, :k)"),
                 {{QStringLiteral("c"), c},
                  {QStringLiteral("l"), kLocation},
                  {QStringLiteral("n"), QString::number(c)},
                  {QStringLiteral("k"), QStringLiteral("BenchContainer%1").arg(c, 7, 10, QLatin1Char('0'))}});
  jail.execute(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, RECDATE, RECTIME, RECOFFNO, "
                              "RECOFFNAME, PROPRELEASE, LOCATION, LOCATIONCODE, LOCKEY, UNIQUEKEY) VALUES ('PROP0099', 99, "
                              ":b, :e, '2026-12-01 00:00:00', '1899-12-30 10:00:00', '9001', 'SGT. DEMO', 0, 'Bench "
                              "shelves', 'BENCH', :l, 'BenchPropertyGroup0001')"),
               {{QStringLiteral("b"), book}, {QStringLiteral("e"), person}, {QStringLiteral("l"), kLocation}});
  for (int i = 1; i <= kItems; ++i) {
    const int c = (i - 1) % kContainers + 1;
    jail.execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, "
                                "DESCRIPTION, LOCATION, COMMENTS, CASH, RELEASE, KEPTBYINMATE, CONTAINERID, LOCKEY, "
                                "UNIQUEKEY) VALUES (:n, :i, 'PROP0099', :b, :e, '20002', 1, :d, :c, :m, 0, 0, 0, :ci, :l, "
                                ":k)"),
                 {{QStringLiteral("n"), QStringLiteral("PROPITEM%1").arg(i, 4, 10, QLatin1Char('0'))},
                  {QStringLiteral("i"), i},
                  {QStringLiteral("b"), book},
                  {QStringLiteral("e"), person},
                  {QStringLiteral("d"), QStringLiteral("BENCH ITEM %1").arg(i)},
                  {QStringLiteral("c"), QString::number(c)},
                  {QStringLiteral("m"), i % 10 == 0 ? QStringLiteral("Has a comment.") : QString()},
                  {QStringLiteral("ci"), c},
                  {QStringLiteral("l"), kLocation},
                  {QStringLiteral("k"), QStringLiteral("BenchPropertyItem%1").arg(i, 5, 10, QLatin1Char('0'))}});
  }
  jail.commit();
  out << "Booking " << book << ": group PROP0099 with " << kItems << " items in " << kContainers << " containers"
      << Qt::endl;

  std::vector<double> open, release;
  PaintWatch watch;
  app.installEventFilter(&watch);
  TRecordViewRequest request;
  request.LoginName = QStringLiteral("DEMO_FA");
  request.BookNo = book;
  for (int run = 0; run < bench.runs; ++run) {
    // The return data the release needs (the previous run's undo cleared it).
    jail.execute(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-02 00:00:00', RETTIME = '1899-12-30 09:00:00', "
                                "RETOFFNAME = 'SGT. DEMO', RETOFFNO = '9001' WHERE PROPERTYNO = 'PROP0099'"));
    QTimer find;
    find.setInterval(0);
    QObject::connect(&find, &QTimer::timeout, [&] {
      TfrmKRInmRecView *w = frmKRInmRecView.data();
      if (!w || !w->isVisible()) return;
      find.stop();
      QTimer::singleShot(0, w, [&, w] {
        TdtmKarrow &dm = *dtmKarrow;
        w->NavigateTabs(TfrmKRInmRecView::tiProperty);
        // A group that is not found (a suite whose settings name another
        // folder) would time another group: the run stops instead.
        if (!dm.qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0099"))) {
          out << "the bench group is not in the booking the record view opened ("
              << dm.dbJAIL.connectionString() << ")" << Qt::endl;
          std::exit(1);
        }
        QElapsedTimer t;
        double openMs = -1, releaseMs = -1;
        QTimer hook;
        hook.setInterval(0);
        QObject::connect(&hook, &QTimer::timeout, [&] {
          auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
          auto *frame = d ? d->findChild<TfraPropertyRec *>() : nullptr;
          if (!frame) return;
          hook.stop();
          watch.target = frame->grdItems->viewport();
          watch.onPaint = [&, d, frame] {
            openMs = t.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, d, [&, d, frame] {
              frame->chkReleaseAll->setChecked(true);
              hv::ui::Action::updateAll();
              hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
              QElapsedTimer r;
              r.start();
              if (!frame->actReleaseToInmate->execute()) {
                out << "Release To Inmate is not enabled on the bench group" << Qt::endl;
                std::exit(1);
              }
              releaseMs = r.nsecsElapsed() / 1e6;
              frame->GoUnreleasePropertyItems(dm.xsKRNO, QStringLiteral("PROP0099"));
              d->done(hv::ui::mrOk);
            });
          };
        });
        hook.start();
        t.start();
        w->actViewProperty->execute();
        open.push_back(openMs);
        release.push_back(releaseMs);
        out << QStringLiteral("run %1: property record painted %2 ms, released %3 ms")
                   .arg(run + 1)
                   .arg(openMs, 0, 'f', 1)
                   .arg(releaseMs, 0, 'f', 1)
            << Qt::endl;
        w->close();
      });
    });
    find.start();
    OpenBookingInRecordView(request);
  }
  // What the release spends on its record locks: the group's items locked
  // and let go again, one lock table per item.
  {
    QElapsedTimer t;
    t.start();
    QStringList keys;
    LockRowsWhere(&jail, QStringLiteral("KRPITEMS"), QStringLiteral("PROPERTYNO = 'PROP0099'"), &keys);
    UnlockRowsByKeys(&jail, QStringLiteral("KRPITEMS"), keys);
    out << QStringLiteral("the group's %1 item locks taken and let go: %2 ms").arg(keys.size()).arg(t.nsecsElapsed() / 1e6, 0, 'f', 1)
        << Qt::endl;
  }
  out << QStringLiteral("median: opened and painted %1 ms (target: under 200 ms), released %2 ms (target: under 1 s)")
             .arg(median(open), 0, 'f', 1)
             .arg(median(release), 0, 'f', 1)
      << Qt::endl;
  for (const QString &text : boxes.texts()) out << "message: " << text.left(160) << Qt::endl;
  return 0;
}
