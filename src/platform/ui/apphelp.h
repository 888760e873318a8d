#pragma once
// The application's help: a help file name and a help command that the
// installed help handler carries out. Help files are shown with the
// desktop's viewer for their file type.
#include <QString>

#include <functional>

namespace hv::ui {

// Help commands (the numbers the suite's code passes).
enum HelpCommand : int { HelpContext = 1, HelpQuit = 2, HelpContents = 3 };

void setApplicationHelpFile(const QString &fileName);
QString applicationHelpFile();

// The handler gets the command and its data; it returns true when it has
// dealt with the request.
using HelpHandler = std::function<bool(int command, qintptr data)>;
HelpHandler setHelpHandler(HelpHandler handler);

// Sends a help command for the application's help file. A request the
// handler leaves (or all, without handler) opens the file with the
// desktop's viewer. False when nothing was shown.
bool helpCommand(int command, qintptr data);

// Opens a file with the desktop's viewer for its type; false when no
// viewer could be started.
bool openWithDesktopViewer(const QString &filePath);

}  // namespace hv::ui
