#pragma once
// The statement of one person involved in an event: read-only until
// "Edit", saved by "Save & Exit" with its audit row.
#include "foundation/forms/themeforms.h"

class QFrame;
class QPushButton;
namespace hv::ui {
class DBMemo;
}

class TfrmEVNPerStatement : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmEVNPerStatement(QWidget *parent = nullptr);
  ~TfrmEVNPerStatement() override;

  QFrame *pnlStatement = nullptr;
  hv::ui::DBMemo *reStatement = nullptr;
  QPushButton *btnEdit = nullptr, *btnSpell = nullptr, *btnSaveExit = nullptr;

  void FormShow();
  void btnEditClick();
  void btnSaveExitClick();
  void btnSpellClick();
  void UpdateButtons();

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  bool shown_ = false;
};

// Shows the statement of the current person modally; its modal result
// (3 after an error).
int ViewPersonStatement();
