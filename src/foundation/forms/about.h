#pragma once
// The About box: the program's names, version, configuration file,
// database access type and parent application, and on a second page the
// loaded modules with their versions.
#include "foundation/forms/themeforms.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

class TfrmAbout : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget *parent = nullptr);

  // The file whose About box this is (the program file unless set).
  void setModuleFileName(const QString &fileName);
  QString ModuleFileName() const { return FFilename; }

  // Fills the "File Versions" page from the process's modules and shows
  // it; stays on the "About" page when the module list cannot be read.
  void ShowFileVersions();
  void ShowAboutPage();
  // A click on a column title of the module list.
  void SortByColumn(int column);
  int SortColumn() const { return iSortColumn; }
  bool SortDescending() const { return bSortDescending; }

  QStackedWidget *pcAbout = nullptr;
  QWidget *tsAbout = nullptr;
  QWidget *tsFileVersions = nullptr;
  QLabel *lblPROGRAM_GROUP = nullptr;
  QLabel *lblMODULE_NAME = nullptr;
  QLabel *lblVERSION_NO = nullptr;
  QWidget *pnlParentAppInfo = nullptr;
  QLabel *lblParentAppInfo = nullptr;
  QLabel *lblConfigFile = nullptr;
  QLabel *lblDBAccessTypes = nullptr;
  QPlainTextEdit *MemoRights = nullptr;
  QTextEdit *MemoWARN = nullptr;
  QPushButton *btnFileVersions = nullptr;
  QPushButton *btnOK = nullptr;
  QTreeWidget *lvFileVersions = nullptr;
  QPushButton *btnOk2 = nullptr;
  QString mapsFile;  // the process's module map

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void FillAboutPage();
  void SortList();
  QString FFilename;
  int iSortColumn = 0;
  bool bSortDescending = false;
};

extern QPointer<TfrmAbout> frmAbout;

// Creates the About box, shows it modally and frees it.
void ShowAbout();
