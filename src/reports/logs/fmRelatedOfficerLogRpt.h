#pragma once
// The related officer-log report: the officer-log entries linked to one
// booking (JL_KR_XREF), current or released. Either all of them within a
// date range and a choice of log codes, picked in the selection window
// ("Select Date and Log Code"), or one given entry printed without any
// window (the officer-log viewer's print).
//
// Values written into the statement are quoted with their quotes doubled,
// dates through the dialect routine.
#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TNvGridSorter;
namespace hv::ui {
class DataGrid;
class DateTimePicker;
}  // namespace hv::ui

class TfrmRelatedOfficerLogRpt : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmRelatedOfficerLogRpt(QWidget *parent = nullptr);
  ~TfrmRelatedOfficerLogRpt() override;

  // The selection window for a booking; History: the booking is a released
  // one (KRHISTO).
  static void CreateRelatedOfficerLogRpt(const QString &BookNo, const QString &UserName, bool History);
  // One entry of the booking, printed at once (nothing when LogNo is empty).
  static void CreateRelatedOfficerLogRpt(const QString &BookNo, const QString &LogNo, const QString &UserName,
                                         bool History);

  // Handlers.
  void FormShow();
  void ckAllDatesClick();
  void ckAllLogCodesClick();
  void dgrLogCodesMultiSelectRecord(int row, bool selecting, bool &accept);
  void btnOKClick();
  void GridBeforeSort();
  void GridAfterSort();

  // The selected rows of the log-code grid.
  int SelectedCount() const;

  QString FBookNo, FUserName, FLogNo, FDateStart, FDateEnd, FCurrentUniqueKey;
  bool FHistory = false;
  QStringList FTempList;

  hv::ui::DateTimePicker *dtpFromDate = nullptr;
  hv::ui::DateTimePicker *dtpToDate = nullptr;
  QCheckBox *ckAllDates = nullptr;
  hv::ui::DataGrid *dgrLogCodes = nullptr;
  QCheckBox *ckAllLogCodes = nullptr;
  QGroupBox *rgOrderBy = nullptr;
  QRadioButton *rbOrderLogCode = nullptr;
  QRadioButton *rbOrderLogDescription = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  TNvGridSorter *GridSorter = nullptr;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryLogCodes, qryJailTransLog, qryJailLog;
  hv::report::DataSetPipeline ppJailLog;
  hv::report::Report rptJailLogEntries;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  QString GetAgencyName();
  bool QueryAndPrintLog();
  void WriteReportTransLog();
  void buildReport();
  QString logCodeText();

  QString FAgencyName;
  bool agencyRead_ = false;
};
