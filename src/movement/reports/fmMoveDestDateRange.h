#pragma once
// The range dialog of the movement reports: a scheduled date and time range
// and, for the destination reports, a destination (typed, or looked up
// among the configured movements) with the choice of a "contains" search.
//
// Two modes: the date-only mode of the range reports (SetDateOnlyMode: the
// caller's height and the caption "Select a Scheduled Move Date/Time
// Range", the destination controls out of the way) and the destination
// mode (the form's own size and caption). OK needs both dates and both
// times in either mode, and a destination in the destination mode; it then
// hands the five texts, as entered, to the report fields and closes.
#include <QPointer>
#include <QString>

#include "foundation/forms/themeforms.h"
#include "movement/reports/reportvalues.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DateTimePicker;
}

class TfrmMoveDestDateRange : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmMoveDestDateRange(QWidget *parent = nullptr);
  ~TfrmMoveDestDateRange() override;

  // Date-only mode. `formHeight` counts the title bar and the borders, as
  // the callers' heights do (186 for the range reports, 188 for the grouped
  // report).
  void SetDateOnlyMode(int formHeight);
  bool DateOnlyMode() const { return dateOnly_; }

  // Where OK puts the texts (the report fields of the caller); showing the
  // dialog empties them.
  TMoveReportRange *ReportFields = nullptr;
  // The configured movements the "..." button looks up (MOVEMENT, DESCRIPT):
  // the jail configuration's movement table, opened when the dialog shows.
  // Without it the button is disabled.
  hv::db::DataSet *tblCFGMOVE = nullptr;
  // The close action: "none" after a refused OK.
  QString xaAction;
  // The warning for a range whose end lies before its start.
  static QString RangeEndsBeforeItStartsText();

  // Handlers.
  void FormShow();
  void btnOkClick();
  void btnLookupClick();

  QLabel *lblFrom = nullptr;
  QLabel *lblTo = nullptr;
  hv::ui::DateTimePicker *edtFromDate = nullptr;
  hv::ui::DateTimePicker *edtToDate = nullptr;
  hv::ui::DateTimePicker *dtFromTime = nullptr;
  hv::ui::DateTimePicker *dtToTime = nullptr;
  QLabel *lblDestination = nullptr;
  QLineEdit *edtDestination = nullptr;
  QPushButton *btnLookup = nullptr;
  QCheckBox *chkbxPrintAllMovementsDestinationsThatInclude_X_Word = nullptr;
  QWidget *pnlBottom = nullptr;
  QPushButton *btnOk = nullptr;
  QPushButton *btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void refuse(const QString &message);
  bool dateOnly_ = false;
};

extern QPointer<TfrmMoveDestDateRange> frmMoveDestDateRange;
