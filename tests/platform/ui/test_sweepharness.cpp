// The editors' sweep sees what it is there to see: under the program's own
// application object an error that leaves a handler opens the error-report
// window, which the sweep answers with Continue and reports as the
// target's; and its hooks strike while a question of the target is on
// screen, before the answer, at each question and at the first window the
// target opens.
#include <QTest>

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/sys/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reportingapplication.h"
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
};

HALVERN_TEST_MAIN(argc, argv) {
  hv::ui::ReportingApplication app(argc, argv);
  QTemporaryDir reports;
  hv::sys::ExceptionReporter::instance().setLogFolder(reports.path());
  TestSweepHarness t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_sweepharness.moc"
