#include "platform/ui/apphelp.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace hv::ui {

namespace {
QString &helpFile() {
  static QString f;
  return f;
}
HelpHandler &handler() {
  static HelpHandler h;
  return h;
}
}  // namespace

void setApplicationHelpFile(const QString &fileName) { helpFile() = fileName; }
QString applicationHelpFile() { return helpFile(); }

HelpHandler setHelpHandler(HelpHandler h) {
  HelpHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

bool helpCommand(int command, qintptr data) {
  const HelpHandler &h = handler();
  if (h && h(command, data)) return true;
  // No handler took it: the platform's own handling opens the file.
  const QString file = applicationHelpFile();
  return command != HelpQuit && QFileInfo(file).isFile() && openWithDesktopViewer(file);
}

bool openWithDesktopViewer(const QString &filePath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)); }

}  // namespace hv::ui
