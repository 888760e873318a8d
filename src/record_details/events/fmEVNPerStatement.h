#pragma once
// The statement of one person involved in an event: read-only until
// "Edit", saved by "Save & Exit" with its audit row. Opened from an event
// window without the right to change the event (see TfraEvents), or once
// another workstation is found holding the person's row, it only shows the
// statement.
#include <memory>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QFrame;
class QPushButton;
namespace hv::ui {
class DBMemo;
}

class TfrmEVNPerStatement : public TOrnThemeForm {
  Q_OBJECT
 public:
  // `viewOnlyReason`: why the officer may not change the statement (the
  // event window's), empty when he may.
  explicit TfrmEVNPerStatement(const QString &viewOnlyReason, QWidget *parent = nullptr);
  ~TfrmEVNPerStatement() override;

  QFrame *pnlStatement = nullptr;
  hv::ui::DBMemo *reStatement = nullptr;
  QPushButton *btnEdit = nullptr, *btnSpell = nullptr, *btnSaveExit = nullptr;

  void FormShow();
  void btnEditClick();
  void btnSaveExitClick();
  void btnSpellClick();
  void UpdateButtons();
  // The statement may be changed here: the officer's right, and the
  // person's row not held for viewing only (another workstation holding
  // its lock, told once, holds it so).
  bool MayChange() const;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  bool shown_ = false;
  // The statement may not be changed: the person rows are held view-only
  // while the window is open.
  bool viewOnly_ = false;
  TViewOnlyHolds holds_{this};
  // A lock on the person's row refused while typing holds the row
  // view-only from then on.
  std::unique_ptr<TLockRefusalHold> personLock_;
};

// Shows the statement of the current person modally, only to be read when
// `viewOnlyReason` is given; its modal result (3 after an error).
int ViewPersonStatement(const QString &viewOnlyReason);
