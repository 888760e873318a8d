#pragma once
// The housing-unit picker of a custody classification: the facility's
// dorms, pods, floors, cells and beds as a tree; OK hands the chosen node's
// housing record ("FAC*D1*P1*2*C5*B1") to the booking data module's
// xsHousingUnit, Cancel empties it.
#include <QPointer>

#include "foundation/forms/themeforms.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hv::db {
class DataSet;
}

class TfrmHousingUnitSelection : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmHousingUnitSelection(QWidget *parent = nullptr);
  ~TfrmHousingUnitSelection() override;

  QTreeWidget *tvHousing = nullptr;
  QPushButton *bbOK = nullptr, *bbCancel = nullptr;

  // The housing record a node hands back.
  static QString HousingRecord(const QTreeWidgetItem *node);

  // Fills the tree from the housing query's rows (the facility's, in
  // dorm, pod, floor, cell and bed order).
  void BuildTree(hv::db::DataSet &rows, const QString &facility);

 protected:
  // The close box (and Alt+F4) leaves without a pick: the unit stays as it
  // was; only the Cancel button (and Esc) empties it.
  void closeEvent(QCloseEvent *e) override;

 private:
  void FormCreate();
  void OKClick();
  void CancelClick();
};

extern QPointer<TfrmHousingUnitSelection> frmHousingUnitSelection;

// Shows the picker modally over the facility in use; returns its modal
// result (xsHousingUnit holds the pick, or is empty after Cancel).
int ShowHousingUnitSelection();
