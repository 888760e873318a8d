// A stored interview form of 300 controls (labels, edits, check boxes,
// combo boxes, memos, date pickers, group boxes with controls inside):
// read from its stream and shown, and saved into its row of an embedded
// suite. Prints the median of the runs.
//
//   bench_userforms [--controls N] [--runs N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "foundation/config/nolvaneini.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "schema/suite/suitebuilder.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"
#include "userforms/formclasses.h"
#include "userforms/userformview.h"

using namespace hv::forms;

namespace {

QTextStream out(stdout);

// Takes the middle of the sorted copy: the upper middle value for an even count, and 0 when there
// are no runs.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

StreamProperty P(const char *name, const StreamValue &v) { return {name, v}; }

// Every generated control starts with the four position properties. bigForm appends the
// kind-specific ones after them.
StreamComponent control(const char *cls, const QString &name, int x, int y, int w, int h) {
  StreamComponent c;
  c.className = cls;
  c.name = name.toUtf8();
  c.properties = {P("Left", StreamValue::fromInteger(x)), P("Top", StreamValue::fromInteger(y)),
                  P("Width", StreamValue::fromInteger(w)), P("Height", StreamValue::fromInteger(h))};
  return c;
}

// The default form with `count` controls on its scroll box, in rows.
StreamComponent bigForm(int count) {
  StreamComponent root = DefaultInterviewForm();
  // The default interview form must contain the scroll box: the result of the lookup is
  // dereferenced without a check.
  StreamComponent &box = *root.findComponent(QLatin1String(kScrollBoxName));
  const char *kinds[] = {"TLabel", "TDBEdit", "TDBCheckBox", "TDBComboBox", "TDBMemo", "TwwDBDateTimePicker", "TGroupBox"};
  int made = 0;
  // made counts group box children too, so the loop ends with exactly count controls. i only names
  // and places the top-level ones.
  for (int i = 0; made < count; ++i) {
    const char *cls = kinds[i % 7];
    // There are four controls per row, each 190 apart across and 30 apart down. For example, i = 5
    // gives column 1 and row 1, so x = 16 + 190 = 206 and y = 40 + 30 = 70.
    StreamComponent c = control(cls, QStringLiteral("C%1").arg(i), 16 + (i % 4) * 190, 40 + (i / 4) * 30, 180, 24);
    ++made;
    // Only the data-aware kinds get a binding, and every bound control uses the same field and
    // data source.
    if (QLatin1String(cls) != QLatin1String("TLabel") && QLatin1String(cls) != QLatin1String("TGroupBox")) {
      c.properties.push_back(P("DataField", StreamValue::fromText(QStringLiteral("NOK_NAME"))));
      c.properties.push_back(P("DataSource", StreamValue::fromIdent(QLatin1String(kDataSourceName))));
    }
    if (QLatin1String(cls) == QLatin1String("TLabel") || QLatin1String(cls) == QLatin1String("TDBCheckBox"))
      c.properties.push_back(P("Caption", StreamValue::fromText(QStringLiteral("Question %1").arg(i))));
    if (QLatin1String(cls) == QLatin1String("TDBComboBox"))
      c.properties.push_back(P("Items.Strings", StreamValue::fromStrings({QStringLiteral("Yes"), QStringLiteral("No")})));
    // The group box gets its inner edit only while the count is not yet reached. A count that
    // lands on a group box therefore ends with an empty box.
    if (QLatin1String(cls) == QLatin1String("TGroupBox") && made < count) {
      c.children.push_back(control("TDBEdit", QStringLiteral("C%1a").arg(i), 8, 4, 100, 16));
      ++made;
    }
    box.children.push_back(std::move(c));
  }
  return root;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  int controls = 300, runs = 15;
  const QStringList args = app.arguments();
  // Options take the following argument. A trailing option with no value is ignored.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--controls")) controls = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
  }
  QTemporaryDir dir;
  // Starts from an empty suite in a temporary folder that is removed when dir goes out of scope.
  // The search places then point the program's lookups at that suite.
  const hv::schema::SuiteLayout suite = hv::schema::SuiteBuilder::createEmpty(dir.path());
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{suite.root() + QStringLiteral("/NOLVANE.APP/Halvern/Halvern"), QStringLiteral("/"), {}});
  hv::db::Connection jail;
  jail.setConnectionString(suite.connectionString(QStringLiteral("JAIL")));
  // The form is serialized once, outside the timed loop. Each run reads it back from the stored
  // row, so building the form is never timed.
  const QByteArray stream = writeComponentStream(bigForm(controls));
  jail.execute(QStringLiteral("INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, UNIQUEKEY) VALUES "
                              "(1, 'Bench', :F, 'BenchForm0000000000001')"),
               {{QStringLiteral("F"), stream}});
  hv::db::DataSet forms;
  forms.setConnection(&jail);
  // FORM_TYPE 1 matches the row just inserted, so FORM_DFM below reads that stream.
  forms.setSqlText(QStringLiteral("SELECT * FROM cfg_userdef_forms WHERE FORM_TYPE = :FORM_TYPE"));
  forms.paramByName(QStringLiteral("FORM_TYPE")).value = 1;
  forms.open();
  hv::db::DataSet asses;
  asses.setConnection(&jail);
  // The empty suite has no booking rows, so the form is bound to an opened dataset with no
  // records.
  asses.setSqlText(QStringLiteral("SELECT * FROM KRASSES WHERE BOOKNO = 'none'"));
  asses.open();
  TdtmUserDefForms &dm = UserDefForms();

  std::vector<double> show, save;
  int shown = 0;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    // The timed span covers reading the bytes from the field, parsing them, building and showing
    // the form, and one pass of the event loop.
    t.start();
    QByteArray bytes;
    dm.LoadFormStream(bytes, &forms.fieldByName(QStringLiteral("FORM_DFM")));
    TfrmClassificationInterview form;
    form.view()->setDataSet(&asses);
    form.view()->load(readComponentStream(bytes), false);
    form.show();
    // Lets the queued show, layout and paint events run before the time is taken.
    QApplication::processEvents();
    show.push_back(t.nsecsElapsed() / 1e6);
    // Each run overwrites this count, so the report shows the count from the last run. It stays 0
    // when runs is 0.
    shown = int(form.view()->visualComponents().size());
    // Saving is timed on its own, after the show time has been taken.
    t.restart();
    dm.SaveForm(1, form.view()->root());
    save.push_back(t.nsecsElapsed() / 1e6);
  }
  out << "controls: " << shown << ", stream: " << stream.size() << " bytes, runs: " << runs << "\n";
  out << "read and shown: " << QString::number(median(show), 'f', 1) << " ms (median)\n";
  out << "saved: " << QString::number(median(save), 'f', 1) << " ms (median)\n";
  return 0;
}
