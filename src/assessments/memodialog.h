#pragma once
// A memo editor on one text column of a dataset's current row, opened
// modally by the "Explain" and "Additional Info" buttons of the interview
// and the medical screening. Typing puts the row into edit; OK or closing
// keeps what was typed in the row (it is stored when the row is saved).
#include "foundation/forms/themeforms.h"

namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DBMemo;
}
class QPushButton;

namespace hv::assessments {

class TMemoDialog : public TOrnThemeForm {
  Q_OBJECT
 public:
  TMemoDialog(const QString &caption, hv::db::DataSet *row, const QString &column, bool readOnly,
              QWidget *parent = nullptr);
  hv::ui::DBMemo *memo = nullptr;
  QPushButton *btnOk = nullptr;
};

// Shows the dialog modally; its modal result.
int ShowMemoDialog(const QString &caption, hv::db::DataSet *row, const QString &column, bool readOnly,
                   QWidget *parent = nullptr);

}  // namespace hv::assessments
