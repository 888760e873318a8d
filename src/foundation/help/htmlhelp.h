#pragma once
// The application's help handler: a help request opens the application's
// help file with the desktop's viewer for its type. A compiled help file
// (.chm) on a network share is first copied to the user's temporary
// folder and shown from there; the copies are deleted at shutdown.
#include <QList>
#include <QString>

#include <memory>

class QWidget;

struct TNvTempHelpInfo {
  QString TempFileName;  // full path of the copy
};

class TNvHtmlHelp {
 public:
  TNvHtmlHelp();
  virtual ~TNvHtmlHelp();  // deletes the copies
  TNvHtmlHelp(const TNvHtmlHelp &) = delete;
  TNvHtmlHelp &operator=(const TNvHtmlHelp &) = delete;

  // The application's help event: help files other than ".HLP" are
  // opened here (callHelp := false); ".HLP" files are left to the
  // platform's own handling (callHelp := true). Always true.
  bool ApplicationOnHelp(int command, qintptr data, bool &callHelp);
  // Shows a help file: an error box when it does not exist; a network
  // .chm through its local copy.
  void OpenHTMLHelpFile(QWidget *owner, const QString &helpFileName, int command, qintptr data);

  // Requested file (full path) and its local copy, in order of copying.
  QList<QPair<QString, TNvTempHelpInfo>> slTempFiles;

 protected:
  // Whether the file lies on a network share.
  virtual bool IsOnNetworkDrive(const QString &path) const;
  // Opens a file in the viewer; false when no viewer could be started.
  virtual bool ShowHelpFile(const QString &path, int command, qintptr data);

 private:
  bool ShowCopiedHelpFile(const QString &fullPath, int command, qintptr data);
  bool CopyAndShowHelpFile(const QString &fullPath, int command, qintptr data);
  void ShowOrReport(const QString &path, int command, qintptr data);
};

// The process's help handler (null until installed).
TNvHtmlHelp *NvHtmlHelp();
// Installs `handler` (a new TNvHtmlHelp when null) as the application's
// help handler; the previous one is freed.
void InstallHtmlHelp(std::unique_ptr<TNvHtmlHelp> handler = nullptr);
// Removes the help handler and frees it (its copies are deleted).
void UninstallHtmlHelp();

// The user's own temporary folder (created when missing, readable by the
// user only); empty when it cannot be had safely.
QString GetTempDirectory(bool includeDelimiter);
// Copies a file in blocks of 4096 bytes and gives the copy the source's
// date and permissions. 0 on success; 1 source unreadable, 2 destination
// not creatable (or already there), 3 read error, 4 write error, 5 the
// source's date unreadable. A failed copy is deleted.
int CopyFileKeepDate(const QString &source, const QString &destination);
// True when the path lies on a network file system.
bool IsNetworkDrive(const QString &path);
