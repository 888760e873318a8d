#pragma once
// Small shared windows of the jail modules: the progress window shown
// while a record or the program's settings load, the close/cancel button
// frame of the record windows, and the colour legend.
#include "foundation/forms/themeforms.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QToolButton;
namespace hv::ui {
class StepProgressBar;
}

class TfrmJail_Progress : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmJail_Progress(QWidget *parent = nullptr);

  hv::ui::StepProgressBar *prgJAIL = nullptr;
  QLabel *lblProcess = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;   // one step, hourglass over the window
  void closeEvent(QCloseEvent *e) override;  // "Finishing", one step, default cursor
};

// Created and freed by its users.
extern QPointer<TfrmJail_Progress> frmJail_Progress;

enum class TButtonType { btNone, btClose, btCancel };

class TfraJailButton : public QFrame {
  Q_OBJECT
 public:
  explicit TfraJailButton(QWidget *parent = nullptr);

  TButtonType ButtonType() const { return FButtonType; }
  // btNone "Not Set" (no image, modal result 0), btClose "&Close"
  // (modal result 3), btCancel "&Cancel" (modal result 2).
  void setButtonType(TButtonType type);

  QToolButton *bbButton = nullptr;

 private:
  TButtonType FButtonType = TButtonType::btNone;
};

class TfrmJailLegend : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmJailLegend(QWidget *parent = nullptr);
};
