#pragma once
// The program's exception reporter: every error that no handler catches
// (and those that handlers pass on) is described in a report with the
// program, the computer, the error's call stack and custom lines of the
// program's own, shown to the user in a dialog and sent by e-mail or by
// upload. A report that is not sent is kept in the log folder.
//
// The reporter itself knows no windows: the user-interface layer gives it
// the dialog, the screenshot and the description of the active window
// through the providers below. Two hooks let the program decide per error:
// the notification (handle it or not, and with which options) and the
// custom-data request (the program's own lines of the report).
#include "platform/sys/reportsender.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <bitset>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace hv::sys {

// What a report tells about the program, the error and the computer.
enum class ReportField {
  AppStartDate, AppName, AppVersionNumber, AppParameters, AppCompilationDate,
  ExcDate, ExcAddress, ExcModuleName, ExcType, ExcMessage,
  ActCtlsFormClass, ActCtlsFormText, ActCtlsControlClass, ActCtlsControlText,
  CmpName, UserName, CmpTotalMemory, CmpFreeMemory, CmpTotalDisk, CmpFreeDisk, CmpSysUpTime, CmpProcessor,
  CmpDisplayMode,
  OSType, OSBuildN, OSUpdate, OSLanguage,
  NetIP, NetSubmask, NetGateway, NetDNS1, NetDNS2, NetDHCP,
  Count
};
using ReportFields = std::bitset<std::size_t(ReportField::Count)>;
ReportFields allReportFields();

struct ReportOptions {
  // Sending
  bool showSendDialog = true;
  bool addDateInFileName = true;
  bool sendScreenshot = true;
  bool screenshotActiveWindowOnly = true;
  bool sendEntireLog = true;  // every error of this run, not only the last
  // Dialog
  bool sendReportChecked = true;
  bool attachScreenshotChecked = true;
  bool showDetailsButton = true;
  bool showInTopMostMode = true;
  bool showSendReportOption = true;
  bool showAttachScreenshotOption = true;
  // Report contents
  ReportFields contents = allReportFields();
  // Log
  bool noDuplicateErrors = true;  // a repeated error counts, it is not listed again
  bool appendReproduceText = true;
  bool saveModulesAndProcesses = true;
  bool saveAssemblerAndCpu = true;
  bool saveLogFile = false;  // keep every report text in a log file of the log folder
  // Behaviour
  int errorsNumberToShowTerminateButton = 2;
  int autoCloseDialogSecs = 30;  // 0: the dialog waits
  bool freezeActivate = true;
  int freezeTimeoutSecs = 60;
  // Packaging
  QString zipPassword;
  // Where to send
  SendSettings sending;
};

enum class ExceptionKind { Exception, Freeze, FatalSignal };

struct ExceptionInfo {
  ExceptionKind kind = ExceptionKind::Exception;
  QString className;  // the error's class as reports name it ("EDatabaseError"), the signal's name, ...
  QString typeName;   // the C++ type of an exception ("hv::db::DbError"), else empty
  QString message;
  const std::type_info *type = nullptr;  // the C++ type, when the error is an exception
  QDateTime time;
  quintptr address = 0;
  QString moduleName;
  QStringList stack;
  QString thread;
  QStringList cpu;        // registers (fatal signals)
  QStringList assembler;  // code bytes at the faulting instruction (fatal signals)
  bool fatal = false;     // the program ends after the report
};

// The window and control that had the focus, as the user-interface layer
// describes them.
struct ActiveControls {
  QString formClass, formText, controlClass, controlText, displayMode;
};

struct DialogRequest {
  const ExceptionInfo &info;
  const ReportOptions &options;
  QString reportText;   // the details
  bool hasScreenshot;   // a screenshot was taken
  int errorNumber;      // 1 for the first error of this run
  bool showTerminateButton;
};

struct DialogResult {
  bool send = true;
  bool attachScreenshot = true;
  QString reproduceText;
  bool terminate = false;
};

struct ReportOutcome {
  bool handled = false;  // false: the notification declined the error
  bool shown = false;    // the dialog was shown
  bool duplicate = false;
  bool sent = false;
  QString savedPath;  // the kept archive when it was not sent
  QStringList errors;  // why sending failed
  bool terminate = false;
};

class ExceptionReporter {
 public:
  using NotifyHandler = std::function<void(const ExceptionInfo &, ReportOptions &current, bool &handle)>;
  using CustomDataHandler = std::function<void(QStringList &lines)>;
  using ScreenshotProvider = std::function<QByteArray(bool activeWindowOnly)>;  // PNG
  using ActiveControlsProvider = std::function<ActiveControls()>;
  using DialogProvider = std::function<DialogResult(const DialogRequest &)>;
  using MessageProvider = std::function<void(const ExceptionInfo &)>;
  using TerminateHandler = std::function<void()>;

  ExceptionReporter();
  ~ExceptionReporter();
  ExceptionReporter(const ExceptionReporter &) = delete;
  ExceptionReporter &operator=(const ExceptionReporter &) = delete;

  // The program's reporter.
  static ExceptionReporter &instance();

  // Hooks of the program.
  void setNotifyHandler(NotifyHandler h);
  void setCustomDataHandler(CustomDataHandler h);
  // Providers of the user-interface layer (called on the application's thread only).
  void setScreenshotProvider(ScreenshotProvider p);
  void setActiveControlsProvider(ActiveControlsProvider p);
  void setDialogProvider(DialogProvider p);
  // Shows a declined error to the user the plain way (default: a warning in the log).
  void setMessageProvider(MessageProvider p);
  // Ends the program after the user chose to (default: immediate exit).
  void setTerminateHandler(TerminateHandler h);

  // Where reports that are not sent are kept (default: "<program>/ErrorReports"
  // in the user's data folder, ~/.local/share).
  void setLogFolder(const QString &folder);
  QString logFolder() const;
  // The options in force; the notification may change them for good.
  ReportOptions options() const;
  void setOptions(const ReportOptions &o);

  // Catches what ends the program: exceptions that leave every handler
  // (std::terminate) and fatal signals (a crash file is written from the
  // signal handler and reported at the next start).
  void installProcessHandlers();
  // Called once the application object exists, on its thread: starts the
  // freeze detection and reports crashes of earlier runs.
  void applicationStarted();
  void stopFreezeDetection();

  // Reports the exception being handled (call inside a catch block).
  ReportOutcome reportCurrentException(bool fatal = false);
  ReportOutcome report(ExceptionInfo info);

  // Reports kept from crashes of earlier runs, reported one by one.
  QList<ReportOutcome> reportPendingCrashes();

  int errorCount() const;
  // This run's report log: every error once, with its count.
  QString sessionLog() const;

 private:
  void installFatalSignalHandlersIfInstalled();
  struct Private;
  std::unique_ptr<Private> d;
};

// Describes the exception being handled (inside a catch block).
ExceptionInfo describeCurrentException();
// Names the exception being handled the program's way (called inside a
// catch block); an empty answer keeps the C++ type's name.
using ExceptionClassNamer = std::function<QString()>;
void setExceptionClassNamer(ExceptionClassNamer namer);

}  // namespace hv::sys
