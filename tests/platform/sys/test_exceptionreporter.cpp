#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

#include "platform/sys/localservers_fixture.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/sys/reportarchive.h"

#include <csignal>
#include <stdexcept>
#include <thread>

using namespace hv::sys;

namespace {

const QString kZipPassword = QStringLiteral("zip-Pass-123");

QStringList gMessages;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &msg) { gMessages << msg; }

}  // namespace

// Routines whose names the call stacks of the reports must show.
extern "C++" {
[[gnu::noinline]] void throwingRoutine(const char *text) { throw std::runtime_error(text); }
[[gnu::noinline]] void frozenRoutine(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
// A real fault, also in the sanitizer build (which would stop at the store
// through null before the signal comes).
[[gnu::noinline, gnu::no_sanitize("undefined")]] void crashingRoutine() {
  volatile int *nowhere = nullptr;
  *nowhere = 1;
}
}

class TestExceptionReporter : public QObject {
  Q_OBJECT

  QTemporaryDir logDir_;

  void prepare(ExceptionReporter &r, const SendSettings &sending = {}) {
    ReportOptions o;
    o.zipPassword = kZipPassword;
    o.sending = sending;
    o.saveModulesAndProcesses = false;  // keeps the archives small
    r.setOptions(o);
    r.setLogFolder(logDir_.path());
    r.setCustomDataHandler([](QStringList &lines) { lines << QStringLiteral("NVUserName=JSMITH"); });
  }
  [[gnu::noinline]] static ReportOutcome reportThrown(ExceptionReporter &r, const char *text) {
    try {
      throwingRoutine(text);
    } catch (...) {
      return r.reportCurrentException();
    }
    return {};
  }
  static QString logOf(const QString &zipPath, const QString &password = kZipPassword) {
    const auto entries = readReportArchive(zipPath, password);
    for (const auto &e : entries)
      if (e.first.endsWith(QLatin1String(".log"))) return QString::fromUtf8(e.second);
    return {};
  }
  static QString logOfBytes(const QByteArray &zip) {
    QTemporaryFile f;
    if (!f.open()) return {};
    f.write(zip);
    f.close();
    return logOf(f.fileName());
  }

 private slots:
  void init() {
    QDir(logDir_.path()).removeRecursively();
    QDir().mkpath(logDir_.path());
  }

  void reportWithoutDestinationIsKeptInLogFolder() {
    ExceptionReporter r;
    prepare(r);
    const ReportOutcome out = reportThrown(r, "Booking number missing");
    QVERIFY(out.handled);
    QVERIFY(!out.sent);
    QCOMPARE(QFileInfo(out.savedPath).absolutePath(), QDir(logDir_.path()).absolutePath());
    QVERIFY(out.savedPath.endsWith(QLatin1String(".zip")));
    const QString log = logOf(out.savedPath);
    QVERIFY(log.contains(QLatin1String("Message           : Booking number missing")));
    QVERIFY(log.contains(QLatin1String("Type              : std::runtime_error")));
    QVERIFY(log.contains(QLatin1String("NVUserName=JSMITH")));
    // The stack is the one where the error was thrown.
    const QString stack = log.section(QStringLiteral("Call Stack:"), 1);
    QVERIFY2(stack.contains(QLatin1String("throwingRoutine")), qPrintable(stack.left(2000)));
    // The archive is closed to anyone without the password.
    QVERIFY(readReportArchive(out.savedPath, QString()).isEmpty());
  }

  void reportsByMailReachTheServer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("address");
    QTest::newRow("SMTP server of the site") << int(MailSendMode::SmtpClient) << QStringLiteral("support@example.org");
    QTest::newRow("recipient's own server") << int(MailSendMode::SmtpServer) << QStringLiteral("support@[127.0.0.1]");
  }
  void reportsByMailReachTheServer() {
    QFETCH(int, mode);
    QFETCH(QString, address);
    hv::test::LocalSmtpServer smtp;
    SendSettings s;
    s.mail = MailSendMode(mode);
    s.emailAddress = address;
    s.emailSubject = QStringLiteral("Technical support from: Halvern");
    s.emailMessage = QStringLiteral("An untrapped exception occured, see attached log and screenshot for more details.");
    s.smtpFrom = QStringLiteral("noreply@example.org");
    s.smtpHost = QStringLiteral("127.0.0.1");
    s.smtpPort = smtp.port();
    ExceptionReporter r;
    prepare(r, s);
    const ReportOutcome out = reportThrown(r, "Cell assignment failed");
    QVERIFY2(out.sent, qPrintable(out.errors.join(QLatin1Char('\n'))));
    QVERIFY(out.savedPath.isEmpty());
    QVERIFY(QDir(logDir_.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(smtp.messages.size(), 1);
    const QByteArray mail = smtp.messages.first();
    QVERIFY(mail.contains("Subject: Technical support from: Halvern\r\n"));
    QVERIFY(mail.contains(("To: <" + address + ">").toUtf8()));
    QVERIFY(smtp.commands.contains(("RCPT TO:<" + address + ">").toUtf8()));
    QVERIFY(logOfBytes(hv::test::mailAttachment(mail)).contains(QLatin1String("Cell assignment failed")));
  }

  void reportByHttpReachesTheServer() {
    hv::test::LocalHttpServer http;
    SendSettings s;
    s.web = WebSendMode::Http;
    s.url = QStringLiteral("http://127.0.0.1/Scripts/EurekaDispatcher.exe");
    s.webPort = http.port();
    ExceptionReporter r;
    prepare(r, s);
    const ReportOutcome out = reportThrown(r, "Transport list failed");
    QVERIFY2(out.sent, qPrintable(out.errors.join(QLatin1Char('\n'))));
    QCOMPARE(http.requests.size(), 1);
    QVERIFY(http.requests.first().head.startsWith("POST /Scripts/EurekaDispatcher.exe HTTP/1.1"));
    QVERIFY(logOfBytes(hv::test::multipartFile(http.requests.first())).contains(QLatin1String("Transport list failed")));
    QVERIFY(QDir(logDir_.path()).entryList(QDir::Files).isEmpty());
  }

  void failedSendingKeepsTheReportAndNoPasswordIsShown() {
    const QString smtpPassword = QStringLiteral("Smtp-Secret-917");
    const QString webPassword = QStringLiteral("Web-Secret-623");
    hv::test::LocalSmtpServer smtp;
    hv::test::LocalHttpServer http(500);
    SendSettings s;
    s.mail = MailSendMode::SmtpClient;
    s.emailAddress = QStringLiteral("support@example.org");
    s.smtpHost = QStringLiteral("127.0.0.1");
    s.smtpPort = smtp.port();
    s.smtpUser = QStringLiteral("reports");
    s.smtpPassword = smtpPassword;
    s.web = WebSendMode::Http;
    s.url = QStringLiteral("127.0.0.1/upload");
    s.webPort = http.port();
    s.webUser = QStringLiteral("reports");
    s.webPassword = webPassword;
    ExceptionReporter r;
    prepare(r, s);
    gMessages.clear();
    const auto previous = qInstallMessageHandler(captureMessages);
    const ReportOutcome out = reportThrown(r, "Release failed");
    qInstallMessageHandler(previous);
    QVERIFY(!out.sent);
    QCOMPARE(out.errors.size(), 2);
    QVERIFY(QFileInfo::exists(out.savedPath));
    QCOMPARE(QFileInfo(out.savedPath).absolutePath(), QDir(logDir_.path()).absolutePath());
    // The mail server offers no encryption: the password is not sent at all.
    for (const QByteArray &c : smtp.commands) QVERIFY2(!c.toUpper().startsWith("AUTH"), c.constData());
    QVERIFY(smtp.messages.isEmpty());
    QCOMPARE(http.requests.size(), 1);
    const QString everything = gMessages.join(QLatin1Char('\n')) + out.errors.join(QLatin1Char('\n')) + logOf(out.savedPath) +
                               QString::fromLatin1(http.requests.first().head);
    QVERIFY(!gMessages.isEmpty());
    QVERIFY(!everything.contains(smtpPassword));
    QVERIFY(!everything.contains(webPassword));
  }

  void repeatedErrorIsCountedOnce() {
    ExceptionReporter r;
    prepare(r);
    // Both errors arise at the same place, reached the same way.
    QList<ReportOutcome> outcomes;
    volatile int times = 2;
    for (int i = 0; i < times; ++i) outcomes << reportThrown(r, "Same error");
    const ReportOutcome first = outcomes.value(0), second = outcomes.value(1);
    QVERIFY(!first.duplicate);
    QVERIFY(second.duplicate);
    QCOMPARE(r.errorCount(), 2);
    QCOMPARE(r.sessionLog().count(QStringLiteral("Message           : Same error")), 1);
    QVERIFY(r.sessionLog().contains(QLatin1String("Occurrences: 2")));
    // The whole log of the run goes with every report.
    const QString log = logOf(reportThrown(r, "Another error").savedPath);
    QVERIFY(log.contains(QLatin1String("Same error")));
    QVERIFY(log.contains(QLatin1String("Another error")));
  }

  void declinedErrorMakesNoReport() {
    ExceptionReporter r;
    prepare(r);
    QString shown;
    r.setNotifyHandler([](const ExceptionInfo &info, ReportOptions &, bool &handle) {
      handle = info.className != QLatin1String("std::runtime_error");
    });
    const ReportOutcome out = reportThrown(r, "Record locked");
    QVERIFY(!out.handled);
    QCOMPARE(r.errorCount(), 0);
    QVERIFY(QDir(logDir_.path()).entryList(QDir::Files).isEmpty());
  }

  void frozenMainThreadIsReported() {
    ExceptionReporter r;
    prepare(r);
    ReportOptions o = r.options();
    o.freezeTimeoutSecs = 1;
    r.setOptions(o);
    r.applicationStarted();
    QTest::qWait(300);
    frozenRoutine(2500);
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty(), 5000);
    r.stopFreezeDetection();
    const QString zip = QDir(logDir_.path()).filePath(QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).first());
    const QString log = logOf(zip);
    QVERIFY(log.contains(QLatin1String("Type              : FrozenApplication")));
    QVERIFY2(log.section(QStringLiteral("Call Stack:"), 1).contains(QLatin1String("frozenRoutine")), qPrintable(log.left(3000)));
  }

  void crashIsReportedAtTheNextStart() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash"), logDir_.path()});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QStringList crashFiles = QDir(logDir_.path()).entryList({QStringLiteral("*_crash_*.txt")}, QDir::Files);
    QCOMPARE(crashFiles.size(), 1);

    ExceptionReporter r;
    prepare(r);
    const auto outcomes = r.reportPendingCrashes();
    QCOMPARE(outcomes.size(), 1);
    QVERIFY(QDir(logDir_.path()).entryList({QStringLiteral("*_crash_*.txt")}, QDir::Files).isEmpty());
    const QString log = logOf(outcomes.first().savedPath);
    QVERIFY(log.contains(QLatin1String("Type              : SIGSEGV")));
    QVERIFY(log.contains(QLatin1String("RIP 0x")));
    QVERIFY2(log.section(QStringLiteral("Call Stack:"), 1).contains(QLatin1String("crashingRoutine")), qPrintable(log.left(3000)));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  if (argc == 3 && qstrcmp(argv[1], "--crash") == 0) {
    QCoreApplication app(argc, argv);
    auto &reporter = ExceptionReporter::instance();
    reporter.setLogFolder(QString::fromLocal8Bit(argv[2]));
    reporter.installProcessHandlers();
    crashingRoutine();
    return 0;
  }
  QCoreApplication app(argc, argv);
  TestExceptionReporter t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_exceptionreporter.moc"
