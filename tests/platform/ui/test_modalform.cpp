#include <QTest>

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "support/uitest.h"

using namespace hv::ui;

namespace {

// A window opened for one task, as the form units have them.
class TaskForm : public QDialog {
 public:
  TaskForm() {
    auto *lay = new QVBoxLayout(this);
    ok = new QPushButton(QStringLiteral("OK"), this);
    abort = new QPushButton(QStringLiteral("Close"), this);
    lay->addWidget(ok);
    lay->addWidget(abort);
    setButtonModalResult(ok, mrOk);
    setButtonModalResult(abort, mrAbort);
  }
  QPushButton *ok, *abort;
  QString caption;
};

}  // namespace

class TestModalForm : public QObject {
  Q_OBJECT
 private slots:
  // The routine creates, shows modally and frees the form and returns the
  // result of the button pressed.
  void routineReturnsTheResult_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "OK" << int(mrOk);
    QTest::newRow("Close") << "Close" << int(mrAbort);
  }
  void routineReturnsTheResult() {
    QFETCH(QString, button);
    QFETCH(int, result);
    hv::test::whenModal([button](QWidget *w) { hv::test::findButton(w, button)->click(); });
    QString seenCaption;
    int seenResult = -1;
    const int r = showModalForm<TaskForm>(
        QStringLiteral(" / procedure: TfrmTask.Execute"),
        [](TaskForm &f) { f.setWindowTitle(QStringLiteral("Task")); },
        [&](TaskForm &f, int res) {
          seenCaption = f.windowTitle();
          seenResult = res;
        });
    QCOMPARE(r, result);
    QCOMPARE(seenResult, result);
    QCOMPARE(seenCaption, QStringLiteral("Task"));
  }

  // An unexpected error: a warning with the routine's suffix, result 3.
  void errorGivesAbort() {
    ScopedMessageResponder boxes;
    const int r = showModalForm<TaskForm>(
        QStringLiteral(" / procedure: TfrmTask.Execute"),
        [](TaskForm &) { throw std::runtime_error("Invalid column name 'DEST'"); }, [](TaskForm &, int) {});
    QCOMPARE(r, int(mrAbort));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests()[0].kind, MsgKind::Warning);
    QCOMPARE(boxes.texts()[0], QStringLiteral("Invalid column name 'DEST' / procedure: TfrmTask.Execute"));
  }

  // A window that is not modal stays open; a result can be changed later.
  void onlyModalWindowsClose() {
    TaskForm f;
    f.show();
    f.ok->click();
    QVERIFY(f.isVisible());
    f.hide();
    setButtonModalResult(f.ok, mrRetry);
    QCOMPARE(buttonModalResult(f.ok), int(mrRetry));
    hv::test::whenModal([&f](QWidget *) { f.ok->click(); });
    QCOMPARE(f.exec(), int(mrRetry));
  }
};

QTEST_MAIN(TestModalForm)
#include "test_modalform.moc"
