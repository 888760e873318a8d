#pragma once
// The start-up splash window: the program's names and version over the
// product artwork, and a progress bar with a step caption while the main
// body creates the data modules.
#include "foundation/forms/themeforms.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QFrame;
namespace hv::ui {
class StepProgressBar;
}

// One object to create at start-up, with the step text shown before.
struct TNvCreationItem {
  QString FCaption;
  std::function<void()> FCreate;  // creates the object and stores it in its global
};

class TfrmSplash : public TOrnStartupForm {
  Q_OBJECT
 public:
  explicit TfrmSplash(QWidget *parent = nullptr);

  QString FileName() const { return FFileName; }
  // Reads the file's version block and fills the names and the version.
  void setFileName(const QString &fileName);
  QString ModuleName() const { return FModuleName; }
  void setModuleName(const QString &name);
  QString ProgramGroup() const { return FProgramGroup; }
  void setProgramGroup(const QString &name);

  // One step: caption "Initializing [caption]...", bar at step / iMax.
  void PrimaryStepIt(int iMax, const QString &sCaption);
  void PrimaryStepIt(const QString &sCaption);

  // Creates the objects in order, each step shown on a splash window of
  // its own when `showSplash`; the cursor is restored and the window
  // freed also when a creation fails (the error goes on to the caller).
  static void InitializeObjects(const QList<TNvCreationItem> &items, bool showSplash);

  int xiPrimaryStepCnt = 0;

  QLabel *lblPROGRAM_GROUP = nullptr;
  QLabel *lblMODULE_NAME = nullptr;
  QLabel *lblVERSION_NO = nullptr;
  QLabel *lblPrimaryCaption = nullptr;
  hv::ui::StepProgressBar *pbarPrimary = nullptr;

 private:
  QString FFileName, FModuleName, FProgramGroup;
  int FMaxSteps = 10;
};

extern QPointer<TfrmSplash> frmSplash;
