/*
 * Tests how errors escaping event handlers are reported: the ReportingApplication built in main
 * passes each exception to the shared ExceptionReporter, which asks a dialog provider, writes a
 * password-protected zip to a temporary log folder and may end the program. Each test sets the
 * provider (a lambda, ExceptionDialog::ask, or a notify handler that declines) and then makes
 * FailingHandler throw. A timer started before the throw inspects or answers any dialog from
 * inside its modal loop. init empties the folder between tests, but the reporter's error count is
 * kept, so the terminate test depends on the errors raised before it.
 */
#include <QTest>

#include "platform/sys/reportarchive.h"
#include "platform/ui/exceptiondialog.h"
#include "platform/ui/reportingapplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace hv::sys;
using hv::ui::ExceptionDialog;

namespace {

// An event type of this file's own, so FailingHandler throws only for the events the tests send
// and passes every other event to QObject.
const QEvent::Type kThrowEvent = QEvent::Type(QEvent::User + 17);

// An object whose event handler fails, as a screen's handler may.
class FailingHandler : public QObject {
 public:
  bool event(QEvent *e) override {
    if (e->type() == kThrowEvent) throw std::runtime_error("Movement list could not be loaded");
    return QObject::event(e);
  }
  // Its handler runs now, through the application (which reports what
  // escapes it).
  void failNow() {
    QEvent failing(kThrowEvent);
    // sendEvent runs the handler at once, so failNow returns only after the reporter and any
    // dialog it shows are done, and the checks right after it already see the zip.
    QCoreApplication::sendEvent(this, &failing);
  }
};

// Returns the first visible top-level widget of type W, or nullptr; timers use it to reach a box
// or dialog that is running its own modal loop.
template <class W>
W *findTopLevel() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *t = qobject_cast<W *>(w); t && t->isVisible()) return t;
  return nullptr;
}

// Opens the zip with the password set in initTestCase and returns the text of the first entry
// whose name ends with entry, or an empty string if there is none.
QString archiveText(const QString &zip, const QString &entry) {
  for (const auto &e : readReportArchive(zip, QStringLiteral("pw")))
    if (e.first.endsWith(entry)) return QString::fromUtf8(e.second);
  return {};
}

}  // namespace

class TestReportingApplication : public QObject {
  Q_OBJECT
  QTemporaryDir logDir_;
  // One reporter serves every test, so its options, handlers and error count carry over from one
  // test to the next.
  ExceptionReporter &reporter_ = ExceptionReporter::instance();

  DialogRequest request(const ExceptionInfo &info, const ReportOptions &o, int number, bool terminate) {
    return DialogRequest{info, o, QStringLiteral("Exception:\n  Message: details text\n"), true, number, terminate};
  }

 private slots:
  void initTestCase() {
    reporter_.setLogFolder(logDir_.path());
    ReportOptions o;
    o.zipPassword = QStringLiteral("pw");
    o.saveModulesAndProcesses = false;
    reporter_.setOptions(o);
  }
  void init() {
    // Each test starts with an empty folder, so the zip counts it checks are its own.
    QDir(logDir_.path()).removeRecursively();
    QDir().mkpath(logDir_.path());
    hv::ui::installReporterUi(reporter_);
    // Clears the declining handler that declinedErrorIsShownPlainly sets, so that it does not
    // reach the other tests.
    reporter_.setNotifyHandler(nullptr);
  }

  void errorInAnEventHandlerIsReportedAndTheProgramGoesOn() {
    QList<QString> shown;
    reporter_.setDialogProvider([&shown](const DialogRequest &r) {
      shown << r.info.message;
      return DialogResult{};
    });
    FailingHandler handler;
    // The throw happens later, inside the event loop; the single shot posted after it runs after
    // it, so once later is true the error has been handled and the loop went on.
    QCoreApplication::postEvent(&handler, new QEvent(kThrowEvent));
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(shown, QList<QString>{QStringLiteral("Movement list could not be loaded")});
    const QStringList kept = QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
  }

  void dialogReportsWhatTheUserChose() {
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("Booking Screen"));
    auto *password = new QLineEdit(&screen);
    password->setEchoMode(QLineEdit::Password);
    password->setText(QStringLiteral("hunter2-secret"));
    auto *layout = new QVBoxLayout(&screen);
    layout->addWidget(password);
    screen.show();
    QApplication::setActiveWindow(&screen);
    password->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    reporter_.setDialogProvider(&ExceptionDialog::ask);
    // Runs inside the dialog's modal loop after 100 ms; a failed QVERIFY here returns only from
    // this lambda.
    QTimer::singleShot(100, [] {
      auto *dlg = findTopLevel<ExceptionDialog>();
      QVERIFY(dlg);
      QVERIFY(dlg->sendCheck()->isChecked());
      QVERIFY(dlg->screenshotCheck()->isChecked());
      QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
      QVERIFY(dlg->findChild<QLabel *>(QStringLiteral("message"))->text().contains(QLatin1String("Movement list")));
      QVERIFY(!dlg->detailsView()->isVisible());
      QTest::mouseClick(dlg->detailsButton(), Qt::LeftButton);
      QVERIFY(dlg->detailsView()->isVisible());
      QVERIFY(dlg->detailsView()->toPlainText().contains(QLatin1String("Movement list could not be loaded")));
      dlg->reproduceEdit()->setPlainText(QStringLiteral("Opened the movement list"));
      QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    FailingHandler handler;
    handler.failNow();
    const QStringList kept = QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    const QString zip = QDir(logDir_.path()).filePath(kept.first());
    const QString log = archiveText(zip, QStringLiteral(".log"));
    QVERIFY2(log.contains(QLatin1String("Form Text         : Booking Screen")), qPrintable(log.left(1500)));
    QVERIFY(log.contains(QLatin1String("Control Class     : QLineEdit")));
    // The password field's text must not reach the log, although the field had focus when the
    // error was raised.
    QVERIFY(!log.contains(QLatin1String("hunter2-secret")));
    QVERIFY(log.contains(QLatin1String("Reproduce Text:\n  Opened the movement list")));
    QVERIFY(archiveText(zip, QStringLiteral("Screenshot.png")).size() > 0);
  }

  void dialogClosesItselfAfterTheConfiguredSeconds() {
    ExceptionInfo info;
    info.message = QStringLiteral("Timed out");
    ReportOptions o;
    o.autoCloseDialogSecs = 1;
    ExceptionDialog dlg(request(info, o, 1, false));
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(5000, &dlg, &QDialog::reject);  // a safety net only
    // With autoCloseDialogSecs at 1, the dialog accepts itself well before the 5 s reject, and the
    // send choice is kept.
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QVERIFY(t.elapsed() < 4000);
    QVERIFY(dlg.choice().send);
  }

  void terminateButtonFromTheSecondError_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("visible");
    QTest::newRow("first error") << 1 << false;
    QTest::newRow("second error") << 2 << true;
  }
  void terminateButtonFromTheSecondError() {
    QFETCH(int, number);
    QFETCH(bool, visible);
    ExceptionInfo info;
    ReportOptions o;
    // The button shows when number reaches errorsNumberToShowTerminateButton; the rows expect the
    // default threshold to be 2, hidden for error 1 and shown for error 2.
    ExceptionDialog dlg(request(info, o, number, number >= o.errorsNumberToShowTerminateButton));
    dlg.show();
    QCOMPARE(dlg.terminateButton()->isVisible(), visible);
    if (visible) {
      QTest::mouseClick(dlg.terminateButton(), Qt::LeftButton);
      QVERIFY(dlg.choice().terminate);
    }
  }

  void terminateChoiceEndsTheProgram() {
    bool ended = false;
    reporter_.setTerminateHandler([&ended] { ended = true; });
    reporter_.setDialogProvider([](const DialogRequest &r) {
      DialogResult res;
      // Terminate is chosen only when the button would be shown; errorCount of at least 2 counts
      // the errors raised by the earlier tests.
      res.terminate = r.showTerminateButton;
      return res;
    });
    FailingHandler handler;
    handler.failNow();
    QVERIFY(reporter_.errorCount() >= 2);
    QVERIFY(ended);
  }

  void declinedErrorIsShownPlainly() {
    // Declining makes the reporter skip its dialog and zip, and the message is shown in a plain
    // QMessageBox.
    reporter_.setNotifyHandler([](const ExceptionInfo &, ReportOptions &, bool &handle) { handle = false; });
    QString text;
    QTimer::singleShot(100, [&text] {
      auto *box = findTopLevel<QMessageBox>();
      QVERIFY(box);
      text = box->text();
      box->accept();
    });
    FailingHandler handler;
    handler.failNow();
    QCOMPARE(text, QStringLiteral("Movement list could not be loaded"));
    QVERIFY(QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  // The reporting application must exist before qExec, so that exceptions thrown in event handlers
  // reach the reporter.
  hv::ui::ReportingApplication app(argc, argv);
  TestReportingApplication t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_reportingapplication.moc"
