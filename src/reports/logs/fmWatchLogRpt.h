#pragma once
// The watch log report: confinements and watches (suicide watch, isolation
// and the like) with the officer-log entries written during each, one
// watch per page set. A small modal window asks for a date and time range
// and, in dorm mode, a range of dorms; opened for one watch (the record
// window's watch-log tab) it asks for the range alone.
//
// The statement reads the inmate from the current and the released
// bookings; cell and dorm are outer joins (an inmate without a cell still
// prints, the dorm matched within the cell's facility), and the range
// selects log entries inside the join, so that a watch without entries in
// the range still prints its headers.
#include <QString>

#include <memory>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"
#include "platform/db/params.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;
namespace hv::ui {
class DateTimePicker;
}

class TfrmWatchLogRpt : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmWatchLogRpt(QWidget *parent = nullptr);
  ~TfrmWatchLogRpt() override;

  bool ShowDormSelection() const { return FShowDormSelection; }
  void SetShowDormSelection(bool value);

  // Handlers.
  void FormShow();
  void dtpTimeExit();
  void ckAllDateTimesClick();
  void btnOKClick();

  // The texts ShowWatchLogReport hands over.
  QString xsFaciCode, xsDormCode, xsWatchLogPKey, xsUserName;
  // What OK took from the controls.
  QString xsDormStart, xsDormEnd, xsDateStart, xsDateEnd, xsTimeStart, xsTimeEnd;

  QWidget *pnlDateTime = nullptr;
  hv::ui::DateTimePicker *dtpFromDate = nullptr;
  hv::ui::DateTimePicker *dtpToDate = nullptr;
  hv::ui::DateTimePicker *dtpFromTime = nullptr;
  hv::ui::DateTimePicker *dtpToTime = nullptr;
  QCheckBox *ckAllDateTimes = nullptr;
  QWidget *pnlDorm = nullptr;
  QComboBox *edDormFrom = nullptr;
  QComboBox *edDormTo = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryGeneric, qryJailTransLog, qryKRWatchLog;
  hv::report::DataSetPipeline dbpWatchLog;
  hv::report::Report rptWatchLog;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void LoadDormList();
  void WriteReportTransLog();
  void buildReport();
  // The report's condition, its values bound (`values`).
  QString watchLogFilter(hv::db::ParamValues &values) const;
  QString logEntryRange() const;

  bool FShowDormSelection = true;
  int FInitialFormHeight = 0;
  bool closeWhenShown_ = false;
  QTime fromTime_, toTime_;  // the range as chosen, to the millisecond
};

// Opens the window for a facility (and a dorm, or one watch by its key)
// with both dates today, from 00:00 to 23:59:59.999.
void ShowWatchLogReport(const QString &FaciCode, const QString &DormCode, const QString &WatchLogPKey,
                        const QString &UserName, bool ShowDormSelection);
