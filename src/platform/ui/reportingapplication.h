#pragma once
// The application object of the suite's programs: an exception that leaves
// an event handler reaches the exception reporter instead of ending the
// program, and the reporter gets its dialog, the screenshot of the active
// window and the description of the focused control from here.
#include "platform/sys/exceptionreporter.h"

#include <QApplication>

namespace hv::ui {

class ReportingApplication : public QApplication {
  Q_OBJECT
 public:
  ReportingApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;
};

// Gives `reporter` the windows of this layer: the report dialog, the
// screenshot (PNG of the active window, or of the screen), the active
// window and control, and the plain message box for errors the reporter
// declines.
void installReporterUi(hv::sys::ExceptionReporter &reporter);

// What the reporter learns of the screen and the focused window; a
// password field's text is never included.
hv::sys::ActiveControls describeActiveControls();
QByteArray activeWindowScreenshot(bool activeWindowOnly);

}  // namespace hv::ui
