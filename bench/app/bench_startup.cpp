// Start-up of the movement program to the first painted movement list, on
// a large generated suite, beside a bare Qt main window with an empty table
// painted in the same run; then the peak memory with the list loaded,
// beside the peak memory of a bare Qt main window showing a table of 1,000
// rows of the list's width (measured by this program run again with
// --bare-list, in a process of its own, as peak memory is per process).
//
//   bench_startup [--suite DIR] [--movements N] [--facilities N] [--mappings]
//
// --mappings lists where the resident memory is at the end (by file).
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with bench_movelist). The program's start-up is measured in this process:
// from before the data modules are created until the list's first paint.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QAbstractTableModel>
#include <QMainWindow>
#include <QProcess>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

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

// Accepts the facility chooser once its own event loop runs.
class FacilityPick : public QObject {
 public:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Show)
      if (auto *d = qobject_cast<hv::ui::LookupDialog *>(o)) QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
    return false;
  }
};

void waitPainted(PaintWatch &watch) {
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// 1,000 rows of 41 short texts, held in memory, as a plain table model.
class BareListModel : public QAbstractTableModel {
 public:
  BareListModel() {
    for (int r = 0; r < 1000; ++r) {
      QStringList row;
      for (int c = 0; c < 41; ++c) row << QStringLiteral("Row %1 column %2").arg(r).arg(c);
      rows_ << row;
    }
  }
  int rowCount(const QModelIndex &) const override { return int(rows_.size()); }
  int columnCount(const QModelIndex &) const override { return 41; }
  QVariant data(const QModelIndex &i, int role) const override {
    return role == Qt::DisplayRole ? QVariant(rows_[i.row()][i.column()]) : QVariant();
  }

 private:
  QVector<QStringList> rows_;
};

qint64 peakMemoryKb();

// The bare window with the 1,000-row list, shown and painted; prints its
// peak memory in kB.
int runBareList() {
  QMainWindow w;
  auto *table = new QTableView(&w);
  BareListModel model;
  table->setModel(&model);
  w.setCentralWidget(table);
  w.resize(1024, 768);
  PaintWatch watch(table->viewport());
  w.show();
  waitPainted(watch);
  out << peakMemoryKb() << Qt::endl;
  return 0;
}

// The resident memory of the mappings that hold the most, largest first,
// summed by file (anonymous memory under its kind).
void printResidentMappings(int count) {
  QFile f(QStringLiteral("/proc/self/smaps"));
  if (!f.open(QIODevice::ReadOnly)) return;
  QHash<QString, qint64> kb;
  QString current;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() >= 5 && parts[0].contains('-') && !parts[0].endsWith(':')) {
      current = parts.size() >= 6 ? QString::fromUtf8(parts[5]) : QStringLiteral("[anonymous]");
    } else if (line.startsWith("Rss:")) {
      kb[current] += parts.value(1).toLongLong();
    }
  }
  QList<QPair<qint64, QString>> sorted;
  for (auto it = kb.cbegin(); it != kb.cend(); ++it) sorted.append({it.value(), it.key()});
  std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  for (int i = 0; i < count && i < sorted.size(); ++i)
    out << QStringLiteral("  %1 MB  %2").arg(sorted[i].first / 1024.0, 7, 'f', 1).arg(sorted[i].second) << Qt::endl;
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
  if (app.arguments().contains(QStringLiteral("--bare-list"))) return runBareList();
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
  const double modulesMs = t.nsecsElapsed() / 1e6;
  // The facility chooser takes the first facility as soon as it is shown
  // (the officer's choice is no part of the start-up's time).
  FacilityPick pick;
  app.installEventFilter(&pick);
  TfrmHalvernMainMenu window({QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
  app.removeEventFilter(&pick);
  const double windowMs = t.nsecsElapsed() / 1e6;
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
  out << QStringLiteral("  data modules made:             %1 ms").arg(modulesMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("  main window made, signed in:   %1 ms").arg(windowMs - modulesMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("  shown to the list painted:     %1 ms").arg(programMs - windowMs, 8, 'f', 1) << Qt::endl;
  const double programMb = peakMemoryKb() / 1024.0;
  QProcess bareList;
  bareList.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-list")});
  bareList.waitForFinished(60000);
  const double bareMb = bareList.readAllStandardOutput().trimmed().toLongLong() / 1024.0;
  out << QStringLiteral("peak memory with the list:       %1 MB").arg(programMb, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("bare window, 1,000-row table:    %1 MB").arg(bareMb, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("memory over the bare window:     %1 MB").arg(programMb - bareMb, 8, 'f', 1) << Qt::endl;
  if (args.contains(QStringLiteral("--mappings"))) {
    out << "resident memory by mapping, now:" << Qt::endl;
    printResidentMappings(15);
  }
  hv::config::setSuiteSearchPlaces(std::nullopt);
  return 0;
}
