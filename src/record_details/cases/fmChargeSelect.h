#pragma once
// "Select Charges to print": the charges of one case, of which the officer
// marks those a bond form prints. Submit keeps the keys of the marked
// charges; Cancel keeps none.
#include <QStringList>

#include "foundation/forms/themeforms.h"

class QPushButton;
namespace hv::ui {
class DataGrid;
}

class TfrmChargeSelect : public TOrnThemeForm {
  Q_OBJECT
 public:
  TfrmChargeSelect(QWidget *AOwner, const QString &sBookNo, const QString &sCaseNo);
  ~TfrmChargeSelect() override;

  QStringList FChargeKeys;  // the UniqueKey of each charge chosen
  hv::ui::DataGrid *dbgCharges = nullptr;
  QPushButton *btnSelectAll = nullptr, *btnDeselectAll = nullptr, *btnSubmit = nullptr, *btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void done(int r) override;
};
