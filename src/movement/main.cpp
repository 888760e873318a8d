// The movement program's main body: the splash window while the data
// modules are created in their fixed order, the main window last, then the
// message loop. A configuration file or database it cannot start on is told
// in one plain box; every other error that escapes goes to the exception
// reporter.
#include <QCoreApplication>
#include <QPointer>

#include <memory>

#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "foundation/forms/splash.h"
#include "foundation/forms/startupwait.h"
#include "foundation/help/htmlhelp.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/dberror.h"
#include "platform/picture/pictureblob.h"
#include "platform/sys/exceptionreporter.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/reportingapplication.h"
#include "platform/ui/versioninfo.h"

int main(int argc, char **argv) {
  hv::ui::ReportingApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Halvern"));
  QCoreApplication::setOrganizationName(QStringLiteral("Nolvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(HALVERN_VERSION));
  hv::ui::VersionInfo::registerBlock(hv::sys::programFilePath(),
                                     {{QStringLiteral("FileDescription"), QStringLiteral("Halvern (Inmate Movements)")},
                                      {QStringLiteral("ProductName"), QStringLiteral("Nolvane Jail Management")},
                                      {QStringLiteral("FileVersion"), QStringLiteral(HALVERN_VERSION)}});
  InitializeExceptionReportSetup();
  InstallHtmlHelp();
  // Every blob field of every dataset reads its value as a picture.
  hv::picture::InstallPictureFieldClasses();
  int result = 0;
  // Until the main window shows, the splash window is the only one: its
  // going must not end the program before a failure is told, or the
  // report's window would close as it opens.
  app.setQuitOnLastWindowClosed(false);
  // The data modules, deleted before the application in the reverse order
  // of their creation: each uses the ones made before it to its end.
  auto modules = std::make_unique<QObject>();
  try {
    // Until the main window is ready a database another program is
    // writing is waited for longer, and the start-up windows say so.
    auto startupWait = std::make_unique<TStartupDatabaseWait>();
    frmSplash = new TfrmSplash();
    frmSplash->setCursor(Qt::WaitCursor);
    frmSplash->setFileName(hv::sys::programFilePath());
    frmSplash->show();
    CreateMovementDataModules(modules.get(), [](const QString &text) { frmSplash->PrimaryStepIt(10, text); });
    QStringList args = app.arguments();
    args.removeFirst();
    auto *window = new TfrmHalvernMainMenu(args);
    window->setAttribute(Qt::WA_DeleteOnClose);
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    delete frmSplash;
    startupWait.reset();
    if (!window->TerminateRequested()) {
      const QPointer<TfrmHalvernMainMenu> shown = window;
      window->show();
      app.setQuitOnLastWindowClosed(true);
      result = app.exec();
      // A start that failed as the window first showed ends with a failure.
      if (shown && shown->TerminateRequested()) result = qMax(result, shown->TerminateExitCode());
    } else {
      // Ended at sign-in: a failure unless the officer chose to end it.
      result = window->TerminateExitCode();
      delete window;
    }
  } catch (...) {
    delete frmSplash;
    frmSplash = nullptr;
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    // A configuration file or database the program cannot start on
    // (missing, empty, damaged, out of reach) is told plainly in one box,
    // as the sign-in tells its own: the site mends the file, no error
    // report helps. Anything else goes to the error report.
    try {
      throw;
    } catch (const EIniFileException &e) {
      hv::ui::errorBox(QString::fromUtf8(e.what()));
    } catch (const hv::db::DbError &e) {
      hv::ui::errorBox(e.message());
    } catch (...) {
      hv::sys::ExceptionReporter::instance().reportCurrentException();
    }
    result = 1;
  }
  ReleaseAllRowLocks();
  const QObjectList made = modules->children();
  for (auto it = made.crbegin(); it != made.crend(); ++it) delete *it;
  modules.reset();
  FinalizeExceptionReportSetup();
  hv::picture::UninstallPictureFieldClasses();
  return result;
}
