// Start-up of the movement program to the first painted movement list, on
// a large generated suite, beside a bare Qt main window with an empty table
// painted in the same run; then the peak memory with the list loaded.
//
//   bench_startup [--suite DIR] [--movements N] [--facilities N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with bench_movelist). The program's start-up is measured in this process:
// from before the data modules are created until the list's first paint.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/dmMove.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "schema/suite/suitebuilder.h"

namespace {
QTextStream out(stdout);

// Waits until `w` has been painted once; returns the elapsed milliseconds.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
  bool painted = false;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void waitPainted(PaintWatch &watch) {
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 peakMemoryKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}
}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QString suiteDir;
  hv::schema::DemoSize size;
  size.movements = 1000000;
  size.facilities = 10;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--suite")) suiteDir = args[i + 1];
    if (args[i] == QLatin1String("--movements")) size.movements = args[i + 1].toInt();
    if (args[i] == QLatin1String("--facilities")) size.facilities = args[i + 1].toInt();
  }
  if (suiteDir.isEmpty()) suiteDir = QDir::current().filePath(QStringLiteral("bench-suite-%1").arg(size.movements));
  hv::schema::SuiteBuilder builder(suiteDir);
  if (!builder.exists()) {
    out << "Generating a suite of " << size.movements << " movements..." << Qt::endl;
    builder.build(&size);
  }
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{builder.layout().root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), builder.layout().root(), {}});

  // A bare main window with an empty table, shown and painted.
  QElapsedTimer bare;
  bare.start();
  {
    QMainWindow w;
    auto *table = new QTableView(&w);
    w.setCentralWidget(table);
    w.resize(1024, 768);
    PaintWatch watch(table->viewport());
    w.show();
    waitPainted(watch);
  }
  const double bareMs = bare.nsecsElapsed() / 1e6;

  // The program: data modules, sign-in by name, the first facility, the list.
  QElapsedTimer t;
  t.start();
  hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
  QObject modules;
  CreateMovementDataModules(&modules);
  QTimer pick;
  pick.setInterval(5);
  QObject::connect(&pick, &QTimer::timeout, [&pick] {
    if (auto *d = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget())) {
      pick.stop();
      d->accept();
    }
  });
  pick.start();
  TfrmHalvernMainMenu window({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
  pick.stop();
  PaintWatch watch(window.dbgHALVERN->viewport());
  window.show();
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [&watch] { watch.painted = true; });
  giveUp.start(60000);
  waitPainted(watch);
  for (const QString &text : boxes.texts()) out << "message: " << text << Qt::endl;
  const double programMs = t.nsecsElapsed() / 1e6;

  out << "Suite: " << size.movements << " movements, list of " << dtmMove->qryMove.recordCount() << " rows" << Qt::endl;
  out << QStringLiteral("bare Qt main window painted:     %1 ms").arg(bareMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("program to first painted list:   %1 ms").arg(programMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("difference:                      %1 ms").arg(programMs - bareMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("peak memory with the list:       %1 MB").arg(peakMemoryKb() / 1024.0, 8, 'f', 1) << Qt::endl;
  hv::config::setSuiteSearchPlaces(std::nullopt);
  return 0;
}
