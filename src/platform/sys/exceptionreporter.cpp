#include "platform/sys/exceptionreporter.h"

#include "platform/sys/crashcatcher.h"
#include "platform/sys/reportarchive.h"
#include "platform/sys/stacktrace.h"
#include "platform/sys/sysinfo.h"
#include "platform/sys/systemfacts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include <pthread.h>

namespace hv::sys {

ReportFields allReportFields() { return ReportFields().set(); }

namespace {

using Clock = std::chrono::steady_clock;

const QDateTime &programStart() {
  static const QDateTime start = QDateTime::currentDateTime();
  return start;
}

QString programBaseName() { return QFileInfo(programFilePath()).completeBaseName(); }

bool onApplicationThread() {
  const QCoreApplication *app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Runs `work` on a helper thread; the application's thread keeps painting
// (without user input) while it waits.
void runAside(const std::function<void()> &work) {
  if (!onApplicationThread()) {
    work();
    return;
  }
  QThread *t = QThread::create(work);
  QEventLoop loop;
  QObject::connect(t, &QThread::finished, &loop, &QEventLoop::quit);
  t->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  t->wait();
  delete t;
}

QString uniquePath(const QString &folder, const QString &fileName) {
  QDir dir(folder);
  QString candidate = dir.filePath(fileName);
  const QFileInfo fi(fileName);
  for (int i = 2; QFileInfo::exists(candidate); ++i)
    candidate = dir.filePath(QStringLiteral("%1_%2.%3").arg(fi.completeBaseName()).arg(i).arg(fi.suffix()));
  return candidate;
}

QString bugId(const ExceptionInfo &info) {
  static const QRegularExpression moduleOffset(QStringLiteral("\\S+\\+0x[0-9a-f]+"));
  QByteArray key = info.className.toUtf8();
  for (const QString &frame : info.stack.mid(0, 4)) key += '|' + moduleOffset.match(frame).captured().toUtf8();
  if (info.stack.isEmpty()) key += '|' + info.message.toUtf8();
  const QByteArray h = QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().toUpper();
  return QString::fromLatin1(h.left(4) + '-' + h.mid(4, 4));
}

void line(QString &out, const char *label, const QString &value) {
  out += QStringLiteral("  %1: %2\n").arg(QString::fromLatin1(label).leftJustified(18), value);
}

struct LogEntry {
  QString id;
  QString text;
  int count = 1;
};

}  // namespace

struct ExceptionReporter::Private {
  mutable std::mutex mutex;
  ReportOptions options;
  QString logFolder;
  NotifyHandler notify;
  CustomDataHandler customData;
  ScreenshotProvider screenshot;
  ActiveControlsProvider activeControls;
  DialogProvider dialog;
  MessageProvider message;
  TerminateHandler terminate;
  QList<LogEntry> log;
  std::atomic<int> errors{0};

  // Freeze detection
  std::thread watchdog;
  std::mutex watchMutex;
  std::condition_variable watchWake;
  bool watchStop = false;
  std::atomic<Clock::rep> lastBeat{0};
  QPointer<QTimer> heartbeat;
  pthread_t appThread{};

  QString crashFilePath() const {
    return QDir(logFolderPath()).filePath(QStringLiteral("%1_crash_%2.txt").arg(programBaseName()).arg(processId()));
  }
  QString logFolderPath() const {
    if (!logFolder.isEmpty()) return logFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + programBaseName() +
           QStringLiteral("/ErrorReports");
  }
  QString format(const ExceptionInfo &info, const ReportOptions &o, const QString &id, const QStringList &custom,
                 const ActiveControls &ac) const;
  void watch(ExceptionReporter *owner);
};

ExceptionReporter::ExceptionReporter() : d(std::make_unique<Private>()) { programStart(); }

ExceptionReporter::~ExceptionReporter() { stopFreezeDetection(); }

ExceptionReporter &ExceptionReporter::instance() {
  static ExceptionReporter reporter;
  return reporter;
}

void ExceptionReporter::setNotifyHandler(NotifyHandler h) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->notify = std::move(h);
}
void ExceptionReporter::setCustomDataHandler(CustomDataHandler h) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->customData = std::move(h);
}
void ExceptionReporter::setScreenshotProvider(ScreenshotProvider p) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->screenshot = std::move(p);
}
void ExceptionReporter::setActiveControlsProvider(ActiveControlsProvider p) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->activeControls = std::move(p);
}
void ExceptionReporter::setDialogProvider(DialogProvider p) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->dialog = std::move(p);
}
void ExceptionReporter::setMessageProvider(MessageProvider p) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->message = std::move(p);
}
void ExceptionReporter::setTerminateHandler(TerminateHandler h) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->terminate = std::move(h);
}

void ExceptionReporter::setLogFolder(const QString &folder) {
  {
    std::lock_guard<std::mutex> l(d->mutex);
    d->logFolder = folder;
  }
  if (this == &instance()) installFatalSignalHandlersIfInstalled();
}

QString ExceptionReporter::logFolder() const {
  std::lock_guard<std::mutex> l(d->mutex);
  return d->logFolderPath();
}

ReportOptions ExceptionReporter::options() const {
  std::lock_guard<std::mutex> l(d->mutex);
  return d->options;
}

void ExceptionReporter::setOptions(const ReportOptions &o) {
  std::lock_guard<std::mutex> l(d->mutex);
  d->options = o;
}

int ExceptionReporter::errorCount() const { return d->errors.load(); }

QString ExceptionReporter::sessionLog() const {
  std::lock_guard<std::mutex> l(d->mutex);
  QStringList parts;
  for (const LogEntry &e : d->log) parts << e.text + QStringLiteral("  Occurrences: %1\n").arg(e.count);
  return parts.join(QStringLiteral("\n----------------------------------------\n\n"));
}

// --- what ends the program ------------------------------------------------

namespace {
std::atomic<bool> gProcessHandlersInstalled{false};

[[noreturn]] void onTerminate() {
  static std::atomic<bool> inside{false};
  if (!inside.exchange(true)) {
    auto &reporter = ExceptionReporter::instance();
    if (std::current_exception()) {
      reporter.reportCurrentException(true);
    } else {
      ExceptionInfo info;
      info.className = QStringLiteral("std::terminate");
      info.message = QStringLiteral("The program was ended by the C++ runtime.");
      info.stack = captureStack(1);
      info.fatal = true;
      reporter.report(info);
    }
  }
  markFatalErrorReported();
  std::abort();
}
}  // namespace

void ExceptionReporter::installFatalSignalHandlersIfInstalled() {
  if (!gProcessHandlersInstalled) return;
  const QString folder = logFolder();
  QDir().mkpath(folder);
  installFatalSignalHandlers(d->crashFilePath());
}

void ExceptionReporter::installProcessHandlers() {
  gProcessHandlersInstalled = true;
  std::set_terminate(onTerminate);
  installFatalSignalHandlersIfInstalled();
}

// --- freeze detection -----------------------------------------------------

void ExceptionReporter::applicationStarted() {
  if (!onApplicationThread()) return;
  if (!d->heartbeat) {
    d->appThread = pthread_self();
    d->lastBeat = Clock::now().time_since_epoch().count();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(250);
    QObject::connect(timer, &QTimer::timeout, [this] { d->lastBeat = Clock::now().time_since_epoch().count(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { stopFreezeDetection(); });
    timer->start();
    d->heartbeat = timer;
    std::lock_guard<std::mutex> l(d->watchMutex);
    d->watchStop = false;
    d->watchdog = std::thread([this] { d->watch(this); });
  }
  QTimer::singleShot(0, QCoreApplication::instance(), [this] { reportPendingCrashes(); });
}

void ExceptionReporter::stopFreezeDetection() {
  {
    std::lock_guard<std::mutex> l(d->watchMutex);
    d->watchStop = true;
  }
  d->watchWake.notify_all();
  if (d->watchdog.joinable()) d->watchdog.join();
  if (d->heartbeat) d->heartbeat->stop();
}

void ExceptionReporter::Private::watch(ExceptionReporter *owner) {
  bool reported = false;
  std::unique_lock<std::mutex> l(watchMutex);
  while (!watchWake.wait_for(l, std::chrono::milliseconds(200), [this] { return watchStop; })) {
    int timeout = 0;
    {
      std::lock_guard<std::mutex> ol(mutex);
      timeout = options.freezeActivate ? options.freezeTimeoutSecs : 0;
    }
    const auto silent = Clock::now() - Clock::time_point(Clock::duration(lastBeat.load()));
    if (timeout <= 0 || silent < std::chrono::seconds(timeout)) {
      reported = false;
      continue;
    }
    if (reported) continue;
    reported = true;
    l.unlock();
    ExceptionInfo info;
    info.kind = ExceptionKind::Freeze;
    info.className = QStringLiteral("FrozenApplication");
    info.message = QStringLiteral("The program has not answered for %1 seconds.").arg(timeout);
    info.thread = QStringLiteral("main");
    info.stack = stackOfThread(appThread, 1000);
    owner->report(info);
    l.lock();
  }
}

// --- reports ----------------------------------------------------------------

namespace {
std::mutex gNamerMutex;
ExceptionClassNamer gNamer;
}  // namespace

void setExceptionClassNamer(ExceptionClassNamer namer) {
  std::lock_guard<std::mutex> l(gNamerMutex);
  gNamer = std::move(namer);
}

ExceptionInfo describeCurrentException() {
  ExceptionInfo info;
  info.time = QDateTime::currentDateTime();
  info.type = currentExceptionType();
  info.typeName = info.type ? demangledName(*info.type) : QString();
  info.className = info.type ? info.typeName : QStringLiteral("unknown");
  ExceptionClassNamer namer;
  {
    std::lock_guard<std::mutex> l(gNamerMutex);
    namer = gNamer;
  }
  if (namer) {
    try {
      const QString name = namer();
      if (!name.isEmpty()) info.className = name;
    } catch (...) {
    }
  }
  try {
    throw;
  } catch (const std::exception &e) {
    info.message = QString::fromUtf8(e.what());
  } catch (const QString &s) {
    info.message = s;
  } catch (const std::string &s) {
    info.message = QString::fromStdString(s);
  } catch (const char *s) {
    info.message = QString::fromUtf8(s);
  } catch (...) {
    info.message = QStringLiteral("An error of type %1 occurred.").arg(info.className);
  }
  const ThrowSite site = currentThrowSite();
  if (!site.stack.isEmpty()) {
    info.stack = site.stack;
    info.address = site.address;
    info.moduleName = site.module;
  } else {
    info.stack = captureStack(1);
  }
  return info;
}

ReportOutcome ExceptionReporter::reportCurrentException(bool fatal) {
  ExceptionInfo info = describeCurrentException();
  info.fatal = fatal;
  return report(info);
}

QString ExceptionReporter::Private::format(const ExceptionInfo &info, const ReportOptions &o, const QString &id,
                                           const QStringList &custom, const ActiveControls &ac) const {
  const auto on = [&o](ReportField f) { return o.contents.test(std::size_t(f)); };
  QString out;
  QString section;
  const auto flush = [&out, &section](const char *title) {
    if (!section.isEmpty()) out += QString::fromLatin1(title) + QStringLiteral(":\n") + section + QLatin1Char('\n');
    section.clear();
  };
  const QCoreApplication *app = QCoreApplication::instance();
  if (on(ReportField::AppStartDate)) line(section, "Start Date", programStart().toString(Qt::ISODate));
  if (on(ReportField::AppName)) line(section, "Name/Description", app ? app->applicationName() : programBaseName());
  if (on(ReportField::AppVersionNumber)) {
    const QString v = app ? app->applicationVersion() : QString();
    line(section, "Version Number", v.isEmpty() ? QStringLiteral(HALVERN_VERSION) : v);
  }
  if (on(ReportField::AppParameters)) line(section, "Parameters", app ? app->arguments().mid(1).join(QLatin1Char(' ')) : QString());
  if (on(ReportField::AppCompilationDate))
    line(section, "Compilation Date", QFileInfo(programFilePath()).lastModified().toString(Qt::ISODate));
  flush("Application");

  if (on(ReportField::ExcDate)) line(section, "Date", info.time.toString(Qt::ISODate));
  if (on(ReportField::ExcAddress))
    line(section, "Address", info.address ? QStringLiteral("0x%1").arg(info.address, 16, 16, QLatin1Char('0')) : QString());
  if (on(ReportField::ExcModuleName)) line(section, "Module Name", info.moduleName);
  if (on(ReportField::ExcType)) line(section, "Type", info.className);
  if (on(ReportField::ExcMessage)) line(section, "Message", info.message);
  line(section, "ID", id);
  line(section, "Thread", info.thread.isEmpty() ? QStringLiteral("main") : info.thread);
  flush("Exception");

  if (on(ReportField::ActCtlsFormClass)) line(section, "Form Class", ac.formClass);
  if (on(ReportField::ActCtlsFormText)) line(section, "Form Text", ac.formText);
  if (on(ReportField::ActCtlsControlClass)) line(section, "Control Class", ac.controlClass);
  if (on(ReportField::ActCtlsControlText)) line(section, "Control Text", ac.controlText);
  flush("Active Controls");

  for (const QString &c : custom) section += QStringLiteral("  ") + c + QLatin1Char('\n');
  flush("Custom Information");

  if (on(ReportField::CmpName)) line(section, "Name", computerName());
  if (on(ReportField::UserName)) line(section, "User Name", userName());
  const MemoryFacts mem = memoryFacts();
  if (on(ReportField::CmpTotalMemory)) line(section, "Total Memory", QStringLiteral("%1 Mb").arg(mem.totalMb));
  if (on(ReportField::CmpFreeMemory)) line(section, "Free Memory", QStringLiteral("%1 Mb").arg(mem.freeMb));
  const DiskFacts disk = diskFacts(QFileInfo(programFilePath()).absolutePath());
  if (on(ReportField::CmpTotalDisk)) line(section, "Total Disk", QStringLiteral("%1 Mb").arg(disk.totalMb));
  if (on(ReportField::CmpFreeDisk)) line(section, "Free Disk", QStringLiteral("%1 Mb").arg(disk.freeMb));
  if (on(ReportField::CmpSysUpTime)) line(section, "System Up Time", systemUpTime());
  if (on(ReportField::CmpProcessor)) line(section, "Processor", processorDescription());
  if (on(ReportField::CmpDisplayMode)) line(section, "Display Mode", ac.displayMode);
  flush("Computer");

  if (on(ReportField::OSType)) line(section, "Type", osType());
  if (on(ReportField::OSBuildN)) line(section, "Build #", osBuild());
  if (on(ReportField::OSUpdate)) line(section, "Update", osUpdate());
  if (on(ReportField::OSLanguage)) line(section, "Language", osLanguage());
  flush("Operating System");

  const bool anyNet = on(ReportField::NetIP) || on(ReportField::NetSubmask) || on(ReportField::NetGateway) ||
                      on(ReportField::NetDNS1) || on(ReportField::NetDNS2) || on(ReportField::NetDHCP);
  const NetworkFacts net = anyNet ? networkFacts() : NetworkFacts();
  if (on(ReportField::NetIP)) line(section, "IP Address", net.ip);
  if (on(ReportField::NetSubmask)) line(section, "Submask", net.submask);
  if (on(ReportField::NetGateway)) line(section, "Gateway", net.gateway);
  if (on(ReportField::NetDNS1)) line(section, "DNS 1", net.dns1);
  if (on(ReportField::NetDNS2)) line(section, "DNS 2", net.dns2);
  if (on(ReportField::NetDHCP)) line(section, "DHCP", net.dhcp);
  flush("Network");

  for (const QString &f : info.stack) section += QStringLiteral("  ") + f + QLatin1Char('\n');
  flush("Call Stack");

  if (o.saveAssemblerAndCpu) {
    for (const QString &r : info.cpu) section += QStringLiteral("  ") + r + QLatin1Char('\n');
    flush("CPU");
    for (const QString &a : info.assembler) section += QStringLiteral("  ") + a + QLatin1Char('\n');
    flush("Assembler");
  }
  if (o.saveModulesAndProcesses) {
    for (const QString &m : loadedModules()) section += QStringLiteral("  ") + m + QLatin1Char('\n');
    flush("Modules");
    for (const QString &p : runningProcesses()) section += QStringLiteral("  ") + p + QLatin1Char('\n');
    flush("Processes");
  }
  return out;
}

ReportOutcome ExceptionReporter::report(ExceptionInfo info) {
  ReportOutcome outcome;
  if (!info.time.isValid()) info.time = QDateTime::currentDateTime();

  // An error while a report is being made on this thread is noted only.
  static thread_local bool busy = false;
  if (busy) {
    qWarning("Error while reporting an error: %s: %s", qPrintable(info.className), qPrintable(info.message));
    return outcome;
  }
  busy = true;
  struct Reset {
    ~Reset() { busy = false; }
  } reset;

  ReportOptions opts;
  bool handle = true;
  NotifyHandler notify;
  CustomDataHandler customData;
  {
    std::lock_guard<std::mutex> l(d->mutex);
    notify = d->notify;
    customData = d->customData;
  }
  if (notify) {
    ReportOptions current = options();
    try {
      notify(info, current, handle);
    } catch (...) {
      qWarning("The error report set-up failed; the report goes out with the options in force.");
    }
    setOptions(current);
  }
  opts = options();
  std::unique_lock<std::mutex> l(d->mutex);
  const bool gui = onApplicationThread();
  if (!handle) {
    const MessageProvider message = d->message;
    l.unlock();
    if (gui && message)
      message(info);
    else
      qWarning("%s: %s", qPrintable(info.className), qPrintable(info.message));
    return outcome;
  }
  outcome.handled = true;
  const int number = ++d->errors;
  const ScreenshotProvider screenshotProvider = d->screenshot;
  const ActiveControlsProvider activeControlsProvider = d->activeControls;
  const DialogProvider dialog = d->dialog;
  const TerminateHandler terminate = d->terminate;
  const QString folder = d->logFolderPath();
  l.unlock();

  QStringList custom;
  if (customData) customData(custom);
  const ActiveControls ac = gui && activeControlsProvider ? activeControlsProvider() : ActiveControls();
  const QByteArray screenshot =
      gui && opts.sendScreenshot && screenshotProvider ? screenshotProvider(opts.screenshotActiveWindowOnly) : QByteArray();
  const QString id = bugId(info);
  QString text = d->format(info, opts, id, custom, ac);

  DialogResult choice;
  choice.send = opts.sendReportChecked;
  choice.attachScreenshot = opts.attachScreenshotChecked;
  if (opts.showSendDialog && gui && dialog) {
    const bool terminateButton = opts.errorsNumberToShowTerminateButton > 0 && number >= opts.errorsNumberToShowTerminateButton;
    choice = dialog(DialogRequest{info, opts, text, !screenshot.isEmpty(), number, terminateButton});
    outcome.shown = true;
  }
  if (opts.appendReproduceText && !choice.reproduceText.trimmed().isEmpty())
    text += QStringLiteral("Reproduce Text:\n  %1\n\n").arg(choice.reproduceText.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n  ")));

  QString logText;
  l.lock();
  auto existing = std::find_if(d->log.begin(), d->log.end(), [&id](const LogEntry &e) { return e.id == id; });
  if (opts.noDuplicateErrors && existing != d->log.end()) {
    // One entry per error: its count grows and it shows the latest occurrence.
    ++existing->count;
    existing->text = text;
    outcome.duplicate = true;
  } else {
    d->log.append({id, text, 1});
  }
  l.unlock();
  logText = opts.sendEntireLog ? sessionLog() : text;
  QDir().mkpath(folder);
  if (opts.saveLogFile) {
    QFile f(QDir(folder).filePath(programBaseName() + QStringLiteral("_errors.log")));
    if (f.open(QIODevice::Append)) f.write(text.toUtf8() + "\n");
  }

  // The archive: the report log and the screenshot.
  const QString stamp = opts.addDateInFileName ? QLatin1Char('_') + info.time.toString(QStringLiteral("yyyyMMdd_HHmmss")) : QString();
  const QString zipName = programBaseName() + stamp + QStringLiteral(".zip");
  QList<ArchiveEntry> entries{{programBaseName() + QStringLiteral(".log"), logText.toUtf8()}};
  if (choice.attachScreenshot && !screenshot.isEmpty()) entries.append({QStringLiteral("Screenshot.png"), screenshot});

  const bool mail = hasMailDestination(opts.sending);
  const bool web = hasWebDestination(opts.sending);
  const bool send = choice.send && (mail || web);
  // The mail program attaches the file after this routine has ended: it is
  // written where it stays.
  const bool keepFile = !send || opts.sending.mail == MailSendMode::MailProgram;
  const QString zipPath = keepFile ? uniquePath(folder, zipName)
                                   : uniquePath(QDir::tempPath(), QStringLiteral("%1_%2").arg(processId()).arg(zipName));
  QString zipError;
  if (!writeReportArchive(zipPath, entries, opts.zipPassword, &zipError)) {
    outcome.errors << zipError;
    qWarning("The error report could not be written to %s: %s", qPrintable(zipPath), qPrintable(zipError));
  } else if (send) {
    QList<SendResult> results;
    runAside([&] {
      if (mail) results << mailReport(opts.sending, zipPath);
      if (web) results << uploadReport(opts.sending, zipPath);
    });
    outcome.sent = std::all_of(results.begin(), results.end(), [](const SendResult &r) { return r.ok; });
    for (const SendResult &r : results)
      if (!r.ok) outcome.errors << r.error;
    if (keepFile) {
      outcome.savedPath = zipPath;
    } else if (outcome.sent) {
      QFile::remove(zipPath);
    } else {
      outcome.savedPath = uniquePath(folder, zipName);
      if (!QFile::rename(zipPath, outcome.savedPath) &&
          !(QFile::copy(zipPath, outcome.savedPath) && QFile::remove(zipPath)))
        outcome.savedPath = zipPath;
    }
    for (const QString &e : outcome.errors) qWarning("Error report not sent: %s", qPrintable(e));
  } else {
    outcome.savedPath = zipPath;
  }
  if (!outcome.sent && !outcome.savedPath.isEmpty())
    qInfo("Error report kept in %s", qPrintable(QDir::toNativeSeparators(outcome.savedPath)));

  if (info.fatal) markFatalErrorReported();
  outcome.terminate = choice.terminate;
  if (choice.terminate) {
    if (terminate)
      terminate();
    else
      std::_Exit(EXIT_FAILURE);
  }
  return outcome;
}

QList<ReportOutcome> ExceptionReporter::reportPendingCrashes() {
  QList<ReportOutcome> out;
  const QDir dir(logFolder());
  const auto files = dir.entryList({programBaseName() + QStringLiteral("_crash_*.txt")}, QDir::Files, QDir::Name);
  for (const QString &name : files) {
    qint64 pid = 0;
    if (!isCrashFileName(name, &pid) || pid == processId() || isProcessAlive(pid)) continue;
    ExceptionInfo info;
    const QString path = dir.filePath(name);
    if (readCrashFile(path, &info)) out << report(info);
    QFile::remove(path);
  }
  return out;
}

}  // namespace hv::sys
