// The editors' sweep sees what it is there to see: under the program's own
// application object an error that leaves a handler opens the error-report
// window, which the sweep answers with Continue and reports as the
// target's; and its hooks strike while a question of the target is on
// screen, before the answer, at each question and at the first window the
// target opens; each press of a window's close box is an action of its
// own, answering the button the window's way out presses. A data-aware list whose choices offer no empty one is
// never emptied by an input while what came with its choice stays; windows of one class and title that the
// sweep is told apart (a designed form by its key) are each swept. A value
// another workstation stored is the officer's to decide on only once a
// window showed it as stored in every data-aware control of it, and only
// as he left it in its own control. A write that follows a read of its
// row under an update lock rests on the row as then stored. A value shown
// is compared with the stored one as the check compares it, a save's
// last-update stamps are told from a value overwritten, and typing ends at
// a key refused.
#include <QTest>

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <stdexcept>

#include "grid_fixture.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reportingapplication.h"
#include "platform/ui/wayout.h"
#include "support/testsql.h"
#include "support/windowsweep/windowsweep.h"

using sweep_test::Answer;
using sweep_test::Outcome;
using sweep_test::Target;
using sweep_test::WindowSweep;

namespace {

// A window with a handler that fails, one that asks twice before it
// "writes", one that opens a dialog, and a way out.
class Window : public QDialog {
 public:
  QStringList written;  // what each answered question led to, with what was known then
  QString seenByTheWrite;
  std::function<QString()> state;  // what the write sees as it runs
  Window() {
    auto *l = new QVBoxLayout(this);
    auto *fail = new QPushButton(QStringLiteral("Fail"), this);
    connect(fail, &QPushButton::clicked, this, [] { throw std::runtime_error("The list could not be read"); });
    auto *ask = new QPushButton(QStringLiteral("Delete Item"), this);
    connect(ask, &QPushButton::clicked, this, [this] {
      if (hv::ui::messageDlg(QStringLiteral("Delete this item?"), hv::ui::MsgKind::Confirmation, hv::ui::mbYes | hv::ui::mbNo) !=
          hv::ui::mrYes)
        return;
      if (hv::ui::messageDlg(QStringLiteral("Are you sure?"), hv::ui::MsgKind::Confirmation, hv::ui::mbYes | hv::ui::mbNo) !=
          hv::ui::mrYes)
        return;
      seenByTheWrite = state ? state() : QString();
    });
    auto *pick = new QPushButton(QStringLiteral("Pick"), this);
    connect(pick, &QPushButton::clicked, this, [this] {
      QDialog d(this);
      d.setWindowTitle(QStringLiteral("Select An Item"));
      auto *dl = new QVBoxLayout(&d);
      auto *ok = new QPushButton(QStringLiteral("OK"), &d);
      connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
      dl->addWidget(ok);
      d.exec();
    });
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *b : {static_cast<QWidget *>(fail), static_cast<QWidget *>(ask), static_cast<QWidget *>(pick),
                       static_cast<QWidget *>(close)})
      l->addWidget(b);
  }
};

// A record's window without a way out of its own: its close box is
// refused once with a word (a change made elsewhere), then stores the
// officer's values.
class RefusingForm : public QDialog {
 public:
  int presses = 0;
  bool stored = false;
  explicit RefusingForm(QWidget *parent) : QDialog(parent) { setWindowTitle(QStringLiteral("Record")); }

 protected:
  void closeEvent(QCloseEvent *e) override {
    if (++presses == 1) {
      hv::ui::warningBox(QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
      e->ignore();
      return;
    }
    stored = true;
    QDialog::closeEvent(e);
  }
};

// A window whose button opens that record's window.
class Opener : public QDialog {
 public:
  int presses = 0;
  bool stored = false;
  Opener() {
    auto *l = new QVBoxLayout(this);
    auto *open = new QPushButton(QStringLiteral("Open Record"), this);
    connect(open, &QPushButton::clicked, this, [this] {
      RefusingForm f(this);
      f.exec();
      presses = f.presses;
      stored = f.stored;
    });
    l->addWidget(open);
  }
};

// A window that opens one of two forms, each in a window of the same
// class and title ("Records Selection"), told apart by its "form".
class Forms : public QDialog {
 public:
  QStringList innerPressed;
  Forms() {
    auto *l = new QVBoxLayout(this);
    for (const QString &form : {QStringLiteral("A"), QStringLiteral("B")}) {
      auto *open = new QPushButton(QStringLiteral("Form ") + form, this);
      connect(open, &QPushButton::clicked, this, [this, form] {
        QDialog d(this);
        d.setWindowTitle(QStringLiteral("Records Selection"));
        d.setProperty("form", form);
        auto *dl = new QVBoxLayout(&d);
        auto *inner = new QPushButton(QStringLiteral("Add ") + form, &d);
        connect(inner, &QPushButton::clicked, &d, [this, form] { innerPressed << form; });
        auto *close = new QPushButton(QStringLiteral("Close"), &d);
        connect(close, &QPushButton::clicked, &d, &QDialog::reject);
        dl->addWidget(inner);
        dl->addWidget(close);
        d.exec();
      });
      l->addWidget(open);
    }
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(close);
  }
};

// A record's level list in edit: each key of the arrows saves the level
// it comes to; the first save is refused (a change made elsewhere),
// with a word or without one, the officer's level kept.
class LevelWindow : public QDialog {
 public:
  QStringList stored;
  int saves = 0;
  bool tell = true;
  QComboBox *levels;
  explicit LevelWindow(const QStringList &items) {
    auto *l = new QVBoxLayout(this);
    levels = new QComboBox(this);
    levels->setObjectName(QStringLiteral("cboLevel"));
    levels->addItems(items);
    connect(levels, &QComboBox::currentIndexChanged, this, [this](int i) {
      if (++saves == 1) {
        if (tell) hv::ui::warningBox(QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
        return;
      }
      stored << levels->itemText(i);
    });
    l->addWidget(levels);
  }
};

// A record's window whose Save And Exit is refused once (with a word or
// without one), the window kept; its Cancel asks to save the changes.
class SaveRefusingForm : public QDialog {
 public:
  bool tell = true;
  int saves = 0;
  bool stored = false;
  explicit SaveRefusingForm(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Warning Record"));
    auto *l = new QVBoxLayout(this);
    auto *save = new QPushButton(QStringLiteral("Save And Exit"), this);
    connect(save, &QPushButton::clicked, this, [this] {
      if (++saves == 1) {
        if (tell) hv::ui::warningBox(QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
        return;
      }
      stored = true;
      accept();
    });
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] {
      if (hv::ui::messageDlg(QStringLiteral("The changes were not saved. Save them now?"), hv::ui::MsgKind::Confirmation,
                             hv::ui::mbYes | hv::ui::mbNo) == hv::ui::mrYes)
        stored = true;
      reject();
    });
    l->addWidget(save);
    l->addWidget(cancel);
  }
};

// A record's window whose close box runs its way out, as the program's
// dialogs do: the press of its button `wayOut` ("" for none: the close
// box then closes it plainly). Each of its buttons keeps it open the
// first time it is pressed (an edit ended, a save refused) and leaves it
// the next, so that the sweep leaves it by its close box.
class WayOutForm : public QDialog {
 public:
  WayOutForm(QWidget *parent, const QStringList &buttons, const QString &wayOut) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Record"));
    auto *l = new QVBoxLayout(this);
    for (const QString &caption : buttons) {
      auto *b = new QPushButton(caption, this);
      connect(b, &QPushButton::clicked, this, [this, caption] {
        if (++presses_[caption] > 1) reject();
      });
      l->addWidget(b);
      if (caption == wayOut) hv::ui::setWayOut(this, [b] { b->click(); });
    }
  }

 protected:
  void closeEvent(QCloseEvent *e) override {
    if (hv::ui::runWayOut(this)) {
      e->ignore();
      return;
    }
    QDialog::closeEvent(e);
  }

 private:
  QHash<QString, int> presses_;
};

// A window whose button opens that record's window.
class WayOutOpener : public QDialog {
 public:
  WayOutOpener(const QStringList &buttons, const QString &wayOut) {
    auto *l = new QVBoxLayout(this);
    auto *open = new QPushButton(QStringLiteral("Open Record"), this);
    connect(open, &QPushButton::clicked, this, [this, buttons, wayOut] {
      WayOutForm f(this, buttons, wayOut);
      f.exec();
    });
    l->addWidget(open);
  }
};

class SaveOpener : public QDialog {
 public:
  bool tell = true;
  bool stored = false;
  SaveOpener() {
    auto *l = new QVBoxLayout(this);
    auto *open = new QPushButton(QStringLiteral("Add A New Record"), this);
    connect(open, &QPushButton::clicked, this, [this] {
      SaveRefusingForm f(this);
      f.tell = tell;
      f.exec();
      stored = f.stored;
    });
    l->addWidget(open);
  }
};

}  // namespace

namespace {

// A window showing the movements' destination in a data-aware box.
hv::ui::DBEdit *showDestination(QDialog &w, hv::db::DataSet &moves) {
  auto *l = new QVBoxLayout(&w);
  auto *dest = new hv::ui::DBEdit(&w);
  dest->setObjectName(QStringLiteral("dbeDEST"));
  dest->setDataSet(&moves);
  dest->setDataField(QStringLiteral("DEST"));
  l->addWidget(dest);
  w.show();
  return dest;
}
// The officer's typing into `control`, as the sweep names it.
Target typingInto(QWidget *control) {
  Target input;
  input.kind = Target::Input;
  input.widget = control;
  input.input = QStringLiteral("type");
  return input;
}

}  // namespace

class TestSweepHarness : public QObject {
  Q_OBJECT

 private slots:
  void anErrorReportWindowIsTheTargetsFinding() {
    Window w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    QHash<QString, Outcome> outcomes;
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) { outcomes.insert(t.name, o); };
    sweep.sweep(&w, QStringLiteral("test window"));
    QVERIFY(outcomes.contains(QStringLiteral("button Fail")));
    const QStringList reports = outcomes.value(QStringLiteral("button Fail")).errorReports;
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QLatin1String("Send this error report")) &&
                 reports.first().contains(QLatin1String("The list could not be read")),
             qPrintable(reports.first()));
    // No other target saw one, and the sweep went on past it.
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it)
      if (it.key() != QLatin1String("button Fail")) QVERIFY2(it.value().errorReports.isEmpty(), qPrintable(it.key()));
    QVERIFY(outcomes.contains(QStringLiteral("button Pick")));
  }

  // Each press of a window's close box is an action of its own, with the
  // boxes it asked for; the press right after one that told something and
  // left the window open answers it.
  void eachCloseBoxPressIsAnActionOfItsOwn() {
    Opener w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    QList<Target> ran;
    QHash<QString, Outcome> outcomes;
    QStringList changedBefore;
    sweep.beforeTarget = [&](QWidget *, const Target &t, int) {
      if (!t.answersRefusal) changedBefore << t.name;
    };
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) {
      ran << t;
      outcomes.insert(t.name, o);
    };
    sweep.sweep(&w, QStringLiteral("test window"));
    QCOMPARE(w.presses, 2);
    QVERIFY(w.stored);
    QStringList names;
    for (const Target &t : ran) names << t.name;
    QCOMPARE(names, (QStringList{QStringLiteral("close box"), QStringLiteral("close box, other answer"), QStringLiteral("button Open Record")}));
    QCOMPARE(ran.at(0).kind, Target::CloseBox);
    QVERIFY(!ran.at(0).answersRefusal);
    QVERIFY(ran.at(1).answersRefusal);
    // The first press told the change; the second told nothing; the button
    // that opened the window told nothing itself.
    QCOMPARE(outcomes.value(QStringLiteral("close box")).ownBoxes.size(), 1);
    QCOMPARE(outcomes.value(QStringLiteral("close box")).ownBoxes.first().kind, hv::ui::MsgKind::Warning);
    QVERIFY(outcomes.value(QStringLiteral("close box, other answer")).ownBoxes.isEmpty());
    QVERIFY(outcomes.value(QStringLiteral("button Open Record")).ownBoxes.isEmpty());
    QCOMPARE(outcomes.value(QStringLiteral("button Open Record")).boxes.size(), 1);
    // Nothing is set off elsewhere before the answer.
    QCOMPARE(changedBefore, (QStringList{QStringLiteral("button Open Record"), QStringLiteral("close box")}));
  }

  // The close box answers the button the window's way out presses: its
  // caption as the close box was pressed tells whether the press gave the
  // change up as Cancel does, whatever other Cancel the window shows (a
  // panel's, that only ends an edit). A close box that presses no button
  // (the window decides by its own rule as it closes) is taken as the
  // Cancel the window shows, if any.
  void theCloseBoxAnswersTheButtonItsWayOutPresses_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("wayOut");  // the button the close box presses ("" none)
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("givenUp");
    const QString cancel = QStringLiteral("Cancel"), close = QStringLiteral("Close");
    QTest::newRow("presses its Close, a panel's Cancel shown")
        << QStringList{cancel, close} << close << "close box (presses Close)" << false;
    QTest::newRow("presses its Cancel") << QStringList{cancel} << cancel << "close box (presses Cancel)" << true;
    QTest::newRow("presses its Cancel, a Close shown")
        << QStringList{close, cancel} << cancel << "close box (presses Cancel)" << true;
    QTest::newRow("presses none, a Cancel shown")
        << QStringList{cancel} << QString() << "close box (the window shows Cancel)" << true;
    QTest::newRow("presses none, no Cancel shown") << QStringList{close} << QString() << QString() << false;
  }
  void theCloseBoxAnswersTheButtonItsWayOutPresses() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, wayOut);
    QFETCH(QString, caption);
    QFETCH(bool, givenUp);
    WayOutOpener w(buttons, wayOut);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    QList<std::pair<Target, Outcome>> closes;
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) {
      if (t.kind == Target::CloseBox) closes << std::pair{t, o};
    };
    sweep.sweep(&w, QStringLiteral("test window"));
    QVERIFY(!closes.isEmpty());
    const auto &[t, o] = closes.first();
    QVERIFY2(!o.windowStayed, "the close box left the window");
    QCOMPARE(o.caption, caption);
    QCOMPARE(sweep_test::changeGivenUpByChoice(t, o), givenUp);
  }

  // A pick made with the arrows, one item a key: the keys after a key
  // whose save was refused and told are the officer's answer to it, a
  // target of their own; a refusal not told leaves the pick one action.
  void thePickAfterARefusalToldIsTheOfficersAnswer_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("tell");
    QTest::addColumn<QStringList>("ran");  // each target, "*" after an answer's name
    QTest::addColumn<QStringList>("stored");
    const QStringList three{QStringLiteral("Misd"), QStringLiteral("Petty"), QStringLiteral("Felony Charge")};
    QTest::newRow("told on the first key") << three << true
                                           << QStringList{QStringLiteral("pick cboLevel"),
                                                          QStringLiteral("pick cboLevel, the keys after the refusal*")}
                                           << QStringList{QStringLiteral("Felony Charge")};
    QTest::newRow("refused without a word") << three << false << QStringList{QStringLiteral("pick cboLevel")}
                                            << QStringList{QStringLiteral("Felony Charge")};
    QTest::newRow("told on the last key")
        << QStringList{QStringLiteral("Misd"), QStringLiteral("Felony Charge"), QStringLiteral("Petty")} << true
        << QStringList{QStringLiteral("pick cboLevel")} << QStringList{};
  }
  void thePickAfterARefusalToldIsTheOfficersAnswer() {
    QFETCH(QStringList, items);
    QFETCH(bool, tell);
    QFETCH(QStringList, ran);
    QFETCH(QStringList, stored);
    LevelWindow w(items);
    w.tell = tell;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    sweep.driveInputs = true;
    QStringList names, changedBefore;
    sweep.beforeTarget = [&](QWidget *, const Target &t, int) {
      if (!t.answersRefusal) changedBefore << t.name;
    };
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) {
      names << t.name + (t.answersRefusal ? QStringLiteral("*") : QString());
      QVERIFY2(o.inputFault.isEmpty(), qPrintable(o.inputFault));
    };
    sweep.sweep(&w, QStringLiteral("test window"), [](const Target &t) { return t.input == QLatin1String("pick"); });
    QCOMPARE(names, ran);
    QCOMPARE(w.stored, stored);
    QCOMPARE(w.levels->currentText(), QStringLiteral("Felony Charge"));
    // Nothing is set off elsewhere before the answer.
    QCOMPARE(changedBefore, QStringList{QStringLiteral("pick cboLevel")});
  }

  // A way out taken right after one that told the officer something and
  // left the window open is his answer to it.
  void aWayOutAfterARefusalToldIsTheOfficersAnswer_data() {
    QTest::addColumn<bool>("tell");
    QTest::newRow("told") << true;
    QTest::newRow("refused without a word") << false;
  }
  void aWayOutAfterARefusalToldIsTheOfficersAnswer() {
    QFETCH(bool, tell);
    SaveOpener w;
    w.tell = tell;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    QStringList names, changedBefore;
    sweep.beforeTarget = [&](QWidget *, const Target &t, int) {
      if (!t.answersRefusal) changedBefore << t.name;
    };
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &, int) {
      names << t.name + (t.answersRefusal ? QStringLiteral("*") : QString());
    };
    sweep.sweep(&w, QStringLiteral("test window"));
    QVERIFY(w.stored);
    const QString cancel = tell ? QStringLiteral("button Cancel*") : QStringLiteral("button Cancel");
    QCOMPARE(names, (QStringList{QStringLiteral("button Save And Exit"), cancel, QStringLiteral("button Add A New Record")}));
    QStringList before{QStringLiteral("button Add A New Record"), QStringLiteral("button Save And Exit")};
    if (!tell) before << QStringLiteral("button Cancel");
    QCOMPARE(changedBefore, before);
  }

  void hooksStrikeWhileAskedBeforeTheAnswer() {
    Window w;
    int strikes = 0;
    w.state = [&strikes] { return QString::number(strikes); };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    QList<QPair<QString, QString>> asked;  // target, what was on screen
    sweep.whileAsked = [&](QWidget *, const Target &t, int, const QString &asking) {
      ++strikes;
      asked << qMakePair(t.name, asking);
    };
    QHash<QString, Outcome> outcomes;
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) { outcomes.insert(t.name, o); };
    sweep.sweep(&w, QStringLiteral("test window"));
    // Each question of Delete Item, before its answer: the write saw both.
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("button Delete Item"), QStringLiteral("the question \"Delete this item?\"")},
        {QStringLiteral("button Delete Item"), QStringLiteral("the question \"Are you sure?\"")},
        {QStringLiteral("button Pick"), QStringLiteral("the window QDialog \"Select An Item\"")}};
    QCOMPARE(asked, expected);
    QCOMPARE(w.seenByTheWrite, QStringLiteral("2"));
    QCOMPARE(outcomes.value(QStringLiteral("button Delete Item")).askedAt, QStringLiteral("the question \"Delete this item?\""));
    QCOMPARE(outcomes.value(QStringLiteral("button Fail")).askedAt, QString());
  }

  // A drop-down list bound to a field (a movement's court, chosen from the
  // courts), whose choice brings the court's city into the comments:
  // Delete or Backspace emptying the court while the city stays is the
  // input's fault, where no choice of the list is empty.
  void aListEmptiedTakesWhatCameWithItsChoice_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("found");
    QTest::newRow("no empty choice, the city stays") << "city stays" << true;
    QTest::newRow("no empty choice, the city emptied with it") << "city emptied" << false;
    QTest::newRow("no empty choice, no clear key") << "no clear key" << false;
    QTest::newRow("an empty choice") << "an empty choice" << false;
  }
  void aListEmptiedTakesWhatCameWithItsChoice() {
    QFETCH(QString, list);
    QFETCH(bool, found);
    hv::test::GridFixture fx;
    auto courts = fx.query(list == QLatin1String("an empty choice")
                               ? QStringLiteral("SELECT COURT, CITY FROM CFGCOURT UNION ALL SELECT '', '' ORDER BY 1")
                               : QStringLiteral("SELECT COURT, CITY FROM CFGCOURT ORDER BY COURT"),
                           QStringLiteral("tblCFGCOURT"));
    auto moves = fx.movements();
    courts->open();
    moves->open();
    QDialog w;
    auto *l = new QVBoxLayout(&w);
    auto *combo = new hv::ui::DBLookupCombo(&w);
    combo->setObjectName(QStringLiteral("dlstCourt"));
    combo->setLookupTable(courts.get());
    combo->setLookupField(QStringLiteral("COURT"));
    combo->setDataSet(moves.get());
    combo->setDataField(QStringLiteral("COURT"));
    combo->setClearKey(list != QLatin1String("no clear key"));
    QObject::connect(combo, &hv::ui::DBLookupCombo::closeUp, &w, [&, combo](bool modified) {
      if (!modified) return;
      const bool emptied = combo->lookupValue().isNull();
      if (emptied && list != QLatin1String("city emptied")) return;
      if (moves->state() == hv::db::DataSetState::Browse) moves->edit();
      moves->fieldByName(QStringLiteral("COMMENTS"))
          .setValue(emptied ? QVariant() : courts->fieldByName(QStringLiteral("CITY")).value());
    });
    l->addWidget(combo);
    auto *close = new QPushButton(QStringLiteral("Close"), &w);
    QObject::connect(close, &QPushButton::clicked, &w, &QDialog::reject);
    l->addWidget(close);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(combo->currentText(), QStringLiteral("CIRCUIT"));
    WindowSweep sweep(Answer::Yes);
    sweep.driveInputs = true;
    QHash<QString, Outcome> outcomes;
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) { outcomes.insert(t.name, o); };
    sweep.sweep(&w, QStringLiteral("test window"));
    // The pick came first, and brought the city.
    QVERIFY(outcomes.contains(QStringLiteral("pick dlstCourt")));
    QVERIFY(outcomes.contains(QStringLiteral("Delete in dlstCourt")));
    const QString fault = outcomes.value(QStringLiteral("Delete in dlstCourt")).inputFault;
    if (found)
      QVERIFY2(fault.contains(QLatin1String("emptied qryMove.COURT")) && fault.contains(QLatin1String("COMMENTS \"Marlow\"")),
               qPrintable(fault));
    else
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    moves->cancel();
  }

  // A flag another workstation switched twice since the program's list
  // read it (back to what the list shows) is shown to the officer as
  // stored: the record view's sweep takes his switch of it as his own
  // decision. One switched once, or switched back after the list read it
  // in between, is not shown as stored: a write over it stays a finding.
  void aFlagShownAsStoredIsTheOfficersToSwitch_data() {
    QTest::addColumn<int>("beforeRead");  // the other workstation's switches before the list is read again
    QTest::addColumn<int>("afterRead");   // and after
    QTest::addColumn<bool>("shownAsStored");
    QTest::newRow("switched and back") << 0 << 2 << true;
    QTest::newRow("switched once") << 0 << 1 << false;
    QTest::newRow("switched, read, switched back") << 1 << 1 << false;
  }
  void aFlagShownAsStoredIsTheOfficersToSwitch() {
    QFETCH(int, beforeRead);
    QFETCH(int, afterRead);
    QFETCH(bool, shownAsStored);
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    moves->open();
    const QList<sweep_test::ChangeableColumn> complete{{QStringLiteral("COMPLETE"), sweep_test::ChangeableColumn::Flag, 0}};
    QString theirs;
    const auto switchIt = [&](int turn) {
      theirs = sweep_test::changeRows(fx.connection(), QStringLiteral("KRMOVE"), {QStringLiteral("K1")}, complete, turn)
                   .value(QStringLiteral("K1"))
                   .value(QStringLiteral("COMPLETE"));
    };
    for (int i = 0; i < beforeRead; ++i) switchIt(i);
    moves->refresh();
    for (int i = 0; i < afterRead; ++i) switchIt(beforeRead + i);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COMPLETE FROM KRMOVE WHERE UNIQUEKEY = 'K1'")).toString(), theirs);
    const QStringList shown =
        sweep_test::shownValues({moves.get()}, QStringLiteral("KRMOVE"), QStringLiteral("K1"), QStringLiteral("COMPLETE"));
    QCOMPARE(shown.size(), qsizetype(1));
    QCOMPARE(sweep_test::sameFlag(shown.first(), theirs), shownAsStored);
    // A list of another table shows nothing of the row.
    auto courts = fx.query(QStringLiteral("SELECT * FROM CFGCOURT"));
    courts->open();
    QVERIFY(sweep_test::shownValues({courts.get()}, QStringLiteral("KRMOVE"), QStringLiteral("K1"), QStringLiteral("COMPLETE"))
                .isEmpty());
  }

  // After Save So Far the record view's sweep takes a row the window read
  // again since the other workstation's change as shown, column by column,
  // where the list reads the column from the row's own table: a delete or
  // a cleared field then rests on what the officer saw. A joined table's
  // column under the same name shows nothing of the row, so a write over
  // it stays a finding.
  void aRowShownAsStoredIsReadFromItsOwnColumns() {
    hv::test::GridFixture fx;
    auto moves = fx.query(QStringLiteral("SELECT m.UNIQUEKEY, m.COMPLETE, m.COMMENTS, c.CITY AS LNAME FROM KRMOVE m "
                                         "LEFT JOIN CFGCOURT c ON c.COURT = m.COURT ORDER BY m.MOVENO"),
                          QStringLiteral("qryMoveJoined"));
    moves->open();
    const QList<sweep_test::ChangeableColumn> columns{
        {QStringLiteral("COMMENTS"), sweep_test::ChangeableColumn::Text, 0},
        {QStringLiteral("LNAME"), sweep_test::ChangeableColumn::Text, 0}};
    const auto theirs = sweep_test::changeRows(fx.connection(), QStringLiteral("KRMOVE"), {QStringLiteral("K1")}, columns, 7)
                            .value(QStringLiteral("K1"));
    moves->refresh();
    const auto shown = [&](const char *column, bool own) {
      return sweep_test::shownValues({moves.get()}, QStringLiteral("KRMOVE"), QStringLiteral("K1"), QLatin1String(column), own);
    };
    // Accepted: the list's own column shows the other workstation's value.
    QCOMPARE(shown("COMMENTS", true).size(), 1);
    QVERIFY(sweep_test::sameAsStored(shown("COMMENTS", true).first(), theirs.value(QStringLiteral("COMMENTS"))));
    // Still found: the joined column is no value of the row shown.
    QVERIFY(shown("LNAME", true).isEmpty());
    QCOMPARE(shown("LNAME", false).size(), 1);
    QVERIFY(!sweep_test::sameAsStored(shown("LNAME", false).first(), theirs.value(QStringLiteral("LNAME"))));
  }

  // Typing into a line edit goes a key at a time: a key whose change was
  // refused and told ends it (the box takes the keys after it, and no
  // Tab follows); typing nothing refuses goes on to the end and leaves
  // the box by Tab.
  void typingEndsAtARefusalTold_data() {
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("left");
    QTest::newRow("the first key refused") << true << 1 << false;
    QTest::newRow("nothing refused") << false << 0 << true;
  }
  void typingEndsAtARefusalTold() {
    QFETCH(bool, refuses);
    QFETCH(int, boxes);
    QFETCH(bool, left);
    QDialog w;
    auto *l = new QVBoxLayout(&w);
    auto *e = new QLineEdit(&w);
    e->setObjectName(QStringLiteral("dbedtCounts"));
    e->setText(QStringLiteral("14"));
    bool refused = false, leftBox = false;
    QObject::connect(e, &QLineEdit::textEdited, &w, [&, e] {
      if (!refuses || refused) return;
      refused = true;
      e->setText(QStringLiteral("14"));
      hv::ui::warningBox(QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
    });
    QObject::connect(e, &QLineEdit::editingFinished, &w, [&] { leftBox = true; });
    l->addWidget(e);
    auto *other = new QLineEdit(&w);
    other->setReadOnly(true);
    l->addWidget(other);
    auto *close = new QPushButton(QStringLiteral("Close"), &w);
    QObject::connect(close, &QPushButton::clicked, &w, &QDialog::reject);
    l->addWidget(close);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    sweep.driveInputs = true;
    QHash<QString, Outcome> outcomes;
    bool leftByTheTyping = false;
    QString typed;
    sweep.afterTarget = [&](QWidget *, const Target &t, const Outcome &o, int) {
      outcomes.insert(t.name, o);
      if (t.name != QLatin1String("type into dbedtCounts")) return;
      leftByTheTyping = leftBox;
      typed = e->text();
    };
    sweep.sweep(&w, QStringLiteral("test window"));
    QVERIFY(outcomes.contains(QStringLiteral("type into dbedtCounts")));
    QCOMPARE(outcomes.value(QStringLiteral("type into dbedtCounts")).boxes.size(), qsizetype(boxes));
    QCOMPARE(leftByTheTyping, left);
    if (refuses)
      QCOMPARE(typed, QStringLiteral("14"));
    else
      QVERIFY2(typed.startsWith(QLatin1String("SWP")) && typed.size() > 3, qPrintable(typed));
  }

  // What the program shows of a row another workstation changed, as the
  // check compares it with the stored value: a flag of a row in a list
  // (browsing), and the officer's own pending value of the row he edits;
  // a row the dataset does not hold shows nothing.
  void theValueShownIsComparedAsStored() {
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    moves->open();
    const QList<hv::db::DataSet *> shown{moves.get()};
    QCOMPARE(sweep_test::shownValues(shown, QStringLiteral("KRMOVE"), QStringLiteral("K2"), QStringLiteral("CANCELED")),
             QStringList{QStringLiteral("1")});
    QVERIFY(sweep_test::sameAsStored(QStringLiteral("1"), sweep_test::valueText(fx.scalar(QStringLiteral(
                                                              "SELECT CANCELED FROM KRMOVE WHERE UNIQUEKEY = 'K2'")))));
    QVERIFY(!sweep_test::sameAsStored(QStringLiteral("0"), QStringLiteral("1")));
    QVERIFY(sweep_test::sameAsStored(QStringLiteral("2005"), QStringLiteral("2005.0")));
    QVERIFY(sweep_test::sameAsStored(QStringLiteral("CIRCUIT"), QStringLiteral("CIRCUIT  ")));
    QVERIFY(sweep_test::shownValue(moves.get(), QStringLiteral("KRMOVE"), QStringLiteral("K9"), QStringLiteral("CANCELED")).isNull());
    QVERIFY(sweep_test::shownValue(moves.get(), QStringLiteral("CFGCOURT"), QStringLiteral("K2"), QStringLiteral("CANCELED")).isNull());
    // The row being edited shows the officer's value, not the one read.
    QVERIFY(moves->locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K1")));
    moves->edit();
    moves->fieldByName(QStringLiteral("COURT")).setValue(QStringLiteral("DISTRICT"));
    QCOMPARE(sweep_test::shownValue(moves.get(), QStringLiteral("KRMOVE"), QStringLiteral("K1"), QStringLiteral("COURT")),
             QStringLiteral("DISTRICT"));
    moves->cancel();
  }

  // The record's last-update stamps replaced by a save that began on the
  // row as stored are what every save writes; any other column, another
  // value or a write that did not compare the stamp stays a finding.
  void aSavesLastUpdateStampIsNoOverwrite_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString save = QStringLiteral(
        "UPDATE KARROW SET [LASTUPDDATE] = :P1, [LASTUPDUSERNAME] = :P2, [JUVENILE] = :P3 WHERE [UNIQUEKEY] = :K9 AND "
        "[LASTUPDDATE] = :O1 AND [LASTUPDUSERNAME] = :O2 AND [JUVENILE] = :O3");
    QTest::newRow("date stamped today") << "LASTUPDDATE" << today << save << true;
    QTest::newRow("officer stamped") << "LASTUPDUSERNAME" << "DEMO_FA" << save << true;
    QTest::newRow("stamp over a null stamp")
        << "LASTUPDUSERNAME" << "DEMO_FA"
        << "UPDATE KARROW SET [LASTUPDUSERNAME] = :P2 WHERE [UNIQUEKEY] = :K9 AND [LASTUPDUSERNAME] IS NULL" << true;
    QTest::newRow("another officer's name") << "LASTUPDUSERNAME" << "OWS0007" << save << false;
    QTest::newRow("another day") << "LASTUPDDATE" << "2026-01-02 00:00:00" << save << false;
    QTest::newRow("a column that is no stamp") << "JUVENILE" << "1" << save << false;
    QTest::newRow("the stamp not compared")
        << "LASTUPDUSERNAME" << "DEMO_FA"
        << "UPDATE KARROW SET [LASTUPDDATE] = :P1, [LASTUPDUSERNAME] = :P2 WHERE [UNIQUEKEY] = :K9" << false;
    QTest::newRow("another table's write") << "LASTUPDUSERNAME" << "DEMO_FA" << QString(save).replace("KARROW", "KRCASE") << false;
    QTest::newRow("no write") << "LASTUPDUSERNAME" << "DEMO_FA" << QString() << false;
  }
  void aSavesLastUpdateStampIsNoOverwrite() {
    QFETCH(QString, column);
    QFETCH(QString, now);
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QCOMPARE(sweep_test::stampedBySave(QStringLiteral("KARROW"), column, now, QStringLiteral("DEMO_FA"),
                                       sql.isEmpty() ? QStringList{} : QStringList{sql}),
             accepted);
  }

  // A cell another workstation changed, then set by the action, rests on
  // the row as stored when the action read the row's column again under
  // an update lock after that change and before the write (the write's
  // own transaction: the copies of an event marking the persons they were
  // made for). A write from a read made before the change, or after a read
  // that took no lock or not that column, is still an overwrite.
  void aWriteAfterALockedReadRestsOnTheRowAsStored_data() {
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("changedAt");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("restsOnIt");
    const QString plainRead = QStringLiteral("SELECT * FROM KREVNPER WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY");
    const QString lockedRead = QStringLiteral("SELECT * FROM KREVNPER WITH (UPDLOCK, HOLDLOCK) WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY");
    const QString mark = QStringLiteral("UPDATE KREVNPER SET LINKTOEVN = :LINKTOEVN, EVNT_GENERATED = 1 WHERE UNIQUEKEY = :UNIQUEKEY");
    const QString post = QStringLiteral(
        "UPDATE KREvent SET [INCIDENT] = :P5, [DISCIPLINE] = :P6 WHERE [UNIQUEKEY] = :K43 AND [INCIDENT] = :O5 AND [DISCIPLINE] = :O6");
    QTest::newRow("read again under lock after the change") << QStringList{plainRead, lockedRead, mark} << 1 << "KREVNPER"
                                                            << "EVNT_GENERATED" << true;
    QTest::newRow("schema, brackets and alias") << QStringList{QStringLiteral(
                                                                   "SELECT e.[INCIDENT], e.[UNIQUEKEY] FROM [Jail].[dbo].[KREVENT] e "
                                                                   "WITH (UPDLOCK, HOLDLOCK) WHERE e.[UNIQUEKEY] = :k"),
                                                               post}
                                                << 0 << "KREVENT" << "INCIDENT" << true;
    QTest::newRow("locked read before the change") << QStringList{lockedRead, plainRead, mark} << 1 << "KREVNPER"
                                                   << "EVNT_GENERATED" << false;
    QTest::newRow("read again without a lock") << QStringList{plainRead, plainRead, mark} << 1 << "KREVNPER"
                                               << "EVNT_GENERATED" << false;
    QTest::newRow("a locked read of other columns")
        << QStringList{QStringLiteral("Select Max(EventInt) As MaxEventInt From KREvent WITH (UPDLOCK, HOLDLOCK) Where BookNo = :BookNo"), post}
        << 0 << "KREVENT" << "INCIDENT" << false;
    QTest::newRow("a locked read of another table")
        << QStringList{QStringLiteral("Select INCIDENTNO from KRINCIDE WITH (UPDLOCK, HOLDLOCK) WHERE EVNT_UNIQUEKEY = :k"), mark}
        << 0 << "KREVNPER" << "EVNT_GENERATED" << false;
    QTest::newRow("a dataset's post comparing as it writes")
        << QStringList{QStringLiteral("SELECT UNIQUEKEY FROM KREvent WHERE [UNIQUEKEY] = :K43 AND [INCIDENT] = :O5"), post} << 0
        << "KREVENT" << "INCIDENT" << false;
    QTest::newRow("the column only compared, another one set")
        << QStringList{lockedRead, QStringLiteral("UPDATE KREVNPER SET INCDNT_GENERATED = 1 WHERE UNIQUEKEY = :k AND EVNT_GENERATED = 1")}
        << 0 << "KREVNPER" << "EVNT_GENERATED" << false;
    QTest::newRow("a first write before the read") << QStringList{mark, lockedRead, mark} << 0 << "KREVNPER" << "EVNT_GENERATED"
                                                   << false;
  }
  void aWriteAfterALockedReadRestsOnTheRowAsStored() {
    QFETCH(QStringList, sent);
    QFETCH(int, changedAt);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, restsOnIt);
    QCOMPARE(sweep_test::writtenAfterLockedRead(sent, changedAt, table, column), restsOnIt);
  }

  // A value another workstation stored is the officer's to decide on once
  // a window shows it as stored: every data-aware control of its record
  // and column holds it (the window read the row again). A window whose
  // record still holds the value read before, that shows it only through a
  // plain control, or whose second view of the record is the old one, has
  // not shown it; nor has one with no control of the column. What the
  // officer then changes himself is known by the control's binding.
  void aCellShownAsStoredIsTheOfficersToDecide_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("shown");
    for (const char *column : {"DEST", "COMPLETE"}) {
      QTest::addRow("%s read again, shown by its control", column) << column << "read again" << true;
      QTest::addRow("%s not read again", column) << column << "old" << false;
      QTest::addRow("%s shown only by a plain control", column) << column << "plain" << false;
      QTest::addRow("%s read again, a second view of it old", column) << column << "two views" << false;
    }
  }
  void aCellShownAsStoredIsTheOfficersToDecide() {
    QFETCH(QString, column);
    QFETCH(QString, window);
    QFETCH(bool, shown);
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    auto old = fx.movements();
    moves->open();
    old->open();
    QCOMPARE(moves->fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("K1"));
    // Another workstation changes the first movement (its destination from
    // COURT, its Done flag from 1).
    const QString theirs = column == QLatin1String("DEST") ? QStringLiteral("OWS0001") : QStringLiteral("0");
    {
      const hv::test::TestOwnSql own;
      fx.connection().execute(QStringLiteral("UPDATE KRMOVE SET %1 = :v WHERE UNIQUEKEY = 'K1'").arg(column),
                              {{QStringLiteral("v"), column == QLatin1String("DEST") ? QVariant(theirs) : QVariant(0)}});
    }
    if (window != QLatin1String("old")) moves->refresh();
    QDialog w;
    auto *l = new QVBoxLayout(&w);
    const auto bound = [&](hv::db::DataSet *ds) -> QWidget * {
      if (column == QLatin1String("COMPLETE")) {
        auto *box = new hv::ui::DBCheckBox(QStringLiteral("Done"), &w);
        box->setValueChecked(QStringLiteral("1"));
        box->setValueUnchecked(QStringLiteral("0"));
        box->setDataSet(ds);
        box->setDataField(column);
        return box;
      }
      auto *e = new hv::ui::DBEdit(&w);
      e->setDataSet(ds);
      e->setDataField(column);
      return e;
    };
    QWidget *control = window == QLatin1String("plain") ? new QLineEdit(theirs, &w) : bound(moves.get());
    l->addWidget(control);
    if (window == QLatin1String("two views")) l->addWidget(bound(old.get()));
    const QChar sep(0x1f);
    const QString cell = QStringLiteral("KRMOVE") + sep + QStringLiteral("K1") + sep + column;
    const QString noControl = QStringLiteral("KRMOVE") + sep + QStringLiteral("K1") + sep + QStringLiteral("COMMENTS");
    const QHash<QString, QString> seen = sweep_test::valuesShown(&w, {cell, noControl});
    QVERIFY(!seen.contains(noControl));
    QCOMPARE(seen.contains(cell) && seen.value(cell) == theirs, shown);
    // The officer's own change of it is known by the control he changed it
    // in (a plain one is bound to nothing).
    QCOMPARE(sweep_test::cellOfControl(control), window == QLatin1String("plain") ? QString() : cell);
  }

  // A value another workstation stored, which the window then showed as
  // stored (read again) and the officer changed himself in its control, is
  // his decision when it is stored as he left it. It is still the other
  // workstation's value overwritten when the window never showed it as
  // stored, when no input of his changed it, or when the save wrote
  // another value than the one he left (from an old read).
  void aChangeOnAValueShownAsStoredIsTheOfficers_data() {
    QTest::addColumn<bool>("readAgain");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("stored");  // what the save stores
    QTest::addColumn<bool>("decided");
    QTest::newRow("shown, typed over, stored as typed") << true << true << "MINE" << true;
    QTest::newRow("shown, typed over, the old value stored") << true << true << "COURT" << false;
    QTest::newRow("shown as first read, typed over") << false << true << "MINE" << false;
    QTest::newRow("shown, not typed into, the old value stored") << true << false << "COURT" << false;
  }
  void aChangeOnAValueShownAsStoredIsTheOfficers() {
    QFETCH(bool, readAgain);
    QFETCH(bool, typed);
    QFETCH(QString, stored);
    QFETCH(bool, decided);
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    moves->open();
    {
      const hv::test::TestOwnSql own;
      fx.connection().execute(QStringLiteral("UPDATE KRMOVE SET DEST = 'OWS0001' WHERE UNIQUEKEY = 'K1'"));
    }
    QDialog w;
    hv::ui::DBEdit *dest = showDestination(w, *moves);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QChar sep(0x1f);
    const QString cell = QStringLiteral("KRMOVE") + sep + QStringLiteral("K1") + sep + QStringLiteral("DEST");
    const QHash<QString, QString> latest{{cell, QStringLiteral("OWS0001")}};
    sweep_test::DecisionsOnShown decisions;
    // The window's Edit reads the row again (or does not).
    if (readAgain) moves->edit();
    const Target input = typingInto(dest);
    decisions.beforeTarget(&w, latest);
    if (typed) {
      if (!readAgain) moves->edit();  // the edit, its row not read again
      moves->fieldByName(QStringLiteral("DEST")).setValue(QStringLiteral("MINE"));
      decisions.afterTarget(&w, input, latest);
    }
    QCOMPARE(decisions.decided(cell, QStringLiteral("OWS0001"), stored), decided);
    moves->cancel();
  }

  // A value an input writes along with its own field (a description a
  // code brings: FieldLink::alsoWrites, its edit resting on it as shown)
  // is shown by that control and decided by the officer's input there, as
  // its own field is; written along by an input that does not rest on it,
  // it stays the other workstation's value overwritten.
  void aValueWrittenAlongIsDecidedWithTheInput_data() {
    QTest::addColumn<bool>("along");
    QTest::newRow("written along, rested on as shown") << true;
    QTest::newRow("written along, not rested on") << false;
  }
  void aValueWrittenAlongIsDecidedWithTheInput() {
    QFETCH(bool, along);
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    moves->open();
    {
      const hv::test::TestOwnSql own;
      fx.connection().execute(QStringLiteral("UPDATE KRMOVE SET COMMENTS = 'OWS0001' WHERE UNIQUEKEY = 'K1'"));
    }
    QDialog w;
    hv::ui::DBEdit *dest = showDestination(w, *moves);
    if (along) dest->link().setAlsoWrites({QStringLiteral("COMMENTS")});
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QChar sep(0x1f);
    const QString cell = QStringLiteral("KRMOVE") + sep + QStringLiteral("K1") + sep + QStringLiteral("COMMENTS");
    const QHash<QString, QString> latest{{cell, QStringLiteral("OWS0001")}};
    moves->edit();  // the row read again
    QCOMPARE(sweep_test::valuesShown(&w, {cell}).value(cell), along ? QStringLiteral("OWS0001") : QString());
    sweep_test::DecisionsOnShown decisions;
    const Target input = typingInto(dest);
    decisions.beforeTarget(&w, latest);
    moves->fieldByName(QStringLiteral("DEST")).setValue(QStringLiteral("MINE"));
    moves->fieldByName(QStringLiteral("COMMENTS")).setValue(QStringLiteral("ALONG"));
    decisions.afterTarget(&w, input, latest);
    QCOMPARE(decisions.decided(cell, QStringLiteral("OWS0001"), QStringLiteral("ALONG")), along);
    moves->cancel();
  }

  // The officer's decision on a value the other workstation stored gives
  // way, once it stores another that the window shows again, to his
  // decision on that one.
  void aDecisionOnANewerValueReplacesTheOlder() {
    hv::test::GridFixture fx;
    auto moves = fx.movements();
    moves->open();
    QDialog w;
    hv::ui::DBEdit *dest = showDestination(w, *moves);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QChar sep(0x1f);
    const QString cell = QStringLiteral("KRMOVE") + sep + QStringLiteral("K1") + sep + QStringLiteral("DEST");
    const Target input = typingInto(dest);
    sweep_test::DecisionsOnShown decisions;
    for (const auto &[theirs, mine] : {std::pair{QStringLiteral("OWS0001"), QStringLiteral("MINE1")},
                                       std::pair{QStringLiteral("OWS0002"), QStringLiteral("MINE2")}}) {
      {
        const hv::test::TestOwnSql own;
        fx.connection().execute(QStringLiteral("UPDATE KRMOVE SET DEST = :v WHERE UNIQUEKEY = 'K1'"),
                                {{QStringLiteral("v"), theirs}});
      }
      const QHash<QString, QString> latest{{cell, theirs}};
      moves->edit();  // the row read again
      decisions.beforeTarget(&w, latest);
      moves->fieldByName(QStringLiteral("DEST")).setValue(mine);
      decisions.afterTarget(&w, input, latest);
      QVERIFY(decisions.decided(cell, theirs, mine));
      moves->cancel();
    }
  }

  // Two windows of one class and title: swept once, unless windowKey
  // tells them apart, then each is swept.
  void windowsToldApartAreEachSwept_data() {
    QTest::addColumn<bool>("toldApart");
    QTest::addColumn<QStringList>("pressed");
    QTest::newRow("by class and title") << false << QStringList{QStringLiteral("A")};
    QTest::newRow("told apart by their form") << true << QStringList{QStringLiteral("A"), QStringLiteral("B")};
  }
  void windowsToldApartAreEachSwept() {
    QFETCH(bool, toldApart);
    QFETCH(QStringList, pressed);
    Forms w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WindowSweep sweep(Answer::Yes);
    if (toldApart) sweep.windowKey = [](QWidget *m) { return m->property("form").toString(); };
    sweep.sweep(&w, QStringLiteral("test window"));
    QCOMPARE(w.innerPressed, pressed);
    QCOMPARE(sweep.windows(), 1 + int(pressed.size()));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  hv::ui::ReportingApplication app(argc, argv);
  QTemporaryDir reports;
  hv::sys::ExceptionReporter::instance().setLogFolder(reports.path());
  TestSweepHarness t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_sweepharness.moc"
