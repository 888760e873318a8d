// View Record on a large suite: from the command to the move record window
// painted with its movement and keep-from list, and from its Close button
// to the movement list refreshed and painted again. The first View Record
// after start-up is told apart: it also loads the spelling dictionary the
// comments are checked with (its load is measured on its own as well).
//
//   bench_viewrecord [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "foundation/config/nolvaneini.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/spelling/spellcheck.h"
#include "movement/dmMove.h"
#include "movement/faTrasportation.h"
#include "movement/fmHalvernRecord.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/sys/spellengine.h"
#include "platform/ui/messagebox.h"
#include "schema/suite/suitebuilder.h"

namespace {
QTextStream out(stdout);

// Notes the first paint of a chosen widget after arm().
class PaintWatch : public QObject {
 public:
  QWidget *target = nullptr;
  bool painted = false;
  std::function<void()> onPaint;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && target && o == target && !painted) {
      painted = true;
      if (onPaint) onPaint();
    }
    return false;
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QString suiteDir;
  hv::schema::DemoSize size;
  size.movements = 1000000;
  size.facilities = 10;
  int runs = 9;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--suite")) suiteDir = args[i + 1];
    if (args[i] == QLatin1String("--movements")) size.movements = args[i + 1].toInt();
    if (args[i] == QLatin1String("--facilities")) size.facilities = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
  }
  if (suiteDir.isEmpty()) suiteDir = QDir::current().filePath(QStringLiteral("bench-suite-%1").arg(size.movements));
  hv::schema::SuiteBuilder builder(suiteDir);
  if (!builder.exists()) {
    out << "Generating a suite of " << size.movements << " movements..." << Qt::endl;
    builder.build(&size);
  }
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{builder.layout().root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), QStringLiteral("/"), {}});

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
  window.show();
  window.rgLastXTimeItems->button(4)->click();  // all movements (the 1,000 newest)
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

  PaintWatch watch;
  app.installEventFilter(&watch);
  std::vector<double> opening, closing;
  for (int run = 0; run < runs; ++run) {
    dtmMove->qryMove.setRecNo(run * 7 % std::max(1, dtmMove->qryMove.recordCount()));
    QElapsedTimer t, c;
    double openMs = -1;
    // The record window is looked for as soon as it exists; its keep-from
    // list's first paint ends the opening, then Close is pressed.
    QTimer find;
    find.setInterval(0);
    QObject::connect(&find, &QTimer::timeout, [&] {
      TfrmHalvernRecord *w = frmHalvernRecord.data();
      if (!w || watch.target == w->fraTrasportation1->dgrdKeepFrom->viewport()) return;
      find.stop();
      watch.painted = false;
      watch.target = w->fraTrasportation1->dgrdKeepFrom->viewport();
      watch.onPaint = [&, w] {
        openMs = t.nsecsElapsed() / 1e6;
        QTimer::singleShot(0, w, [&, w] {
          watch.painted = false;
          watch.target = window.dbgHALVERN->viewport();
          watch.onPaint = nullptr;
          c.start();
          w->fraTrasportation1->fraMoveRecordCancelButton->bbButton->click();
        });
      };
    });
    find.start();
    t.start();
    window.actViewRecord->execute();  // returns when the window closed and the list was refreshed
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double closeMs = c.nsecsElapsed() / 1e6;
    watch.target = nullptr;
    opening.push_back(openMs);
    closing.push_back(closeMs);
    out << QStringLiteral("run %1: View Record to painted window %2 ms, Close to refreshed list %3 ms")
               .arg(run + 1)
               .arg(openMs, 0, 'f', 1)
               .arg(closeMs, 0, 'f', 1)
        << Qt::endl;
  }
  for (const QString &text : boxes.texts()) out << "message: " << text << Qt::endl;
  // What only the first View Record does: the spelling dictionary loaded
  // for the comments' live check.
  double dictionaryMs = -1;
  if (dtmSpellCheck && !dtmSpellCheck->MainAffixFile().isEmpty()) {
    QElapsedTimer d;
    d.start();
    hv::sys::SpellEngine engine(dtmSpellCheck->MainAffixFile(), dtmSpellCheck->MainWordFile());
    dictionaryMs = engine.isValid() ? d.nsecsElapsed() / 1e6 : -1;
  }
  out << "Suite: " << size.movements << " movements, list of " << dtmMove->qryMove.recordCount() << " rows" << Qt::endl;
  out << QStringLiteral("first View Record to painted window:    %1 ms").arg(opening.empty() ? 0 : opening.front(), 8, 'f', 1)
      << Qt::endl;
  out << QStringLiteral("  of it, the spelling dictionary:       %1 ms").arg(dictionaryMs, 8, 'f', 1) << Qt::endl;
  if (opening.size() > 1)
    out << QStringLiteral("median of the later View Records:       %1 ms")
               .arg(median(std::vector<double>(opening.begin() + 1, opening.end())), 8, 'f', 1)
        << Qt::endl;
  out << QStringLiteral("median View Record to painted window:   %1 ms").arg(median(opening), 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("median Close to refreshed list painted: %1 ms").arg(median(closing), 8, 'f', 1) << Qt::endl;
  hv::config::setSuiteSearchPlaces(std::nullopt);
  return 0;
}
