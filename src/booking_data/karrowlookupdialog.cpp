#include "booking_data/karrowlookupdialog.h"

#include <QPushButton>

#include "platform/db/dberror.h"
#include "platform/ui/lookupdialog.h"

bool TKarrowLookupDialog::Execute(QWidget *parent) {
  if (!LookupTable) throw hv::db::DbError(QStringLiteral("%1: the look-up table is not set").arg(objectName()));
  hv::ui::LookupDialog dialog(parent);
  dialog.setObjectName(objectName());
  dialog.setWindowTitle(Caption);
  dialog.setDataSet(LookupTable);
  dialog.setColumns(Selected);
  if (MaxHeight > 0) dialog.setMaximumHeight(MaxHeight);
  dialog.setUpperCaseSearch(UpperCaseSearch);
  dialog.cancelButton()->setVisible(ShowCancel);
  if (OnInitDialog) OnInitDialog(dialog);
  return dialog.execute().has_value();
}
