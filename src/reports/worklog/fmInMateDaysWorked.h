#pragma once
// "Total Days Worked": the days of work credit of the booking open in the
// record view within a chosen date range, five columns of days filled left
// to right, with the count at the end.
#include <QObject>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QWidget;

// The report holder (never shown itself).
class TfrmInMateDaysWorked : public QObject {
  Q_OBJECT
 public:
  explicit TfrmInMateDaysWorked(QObject *owner = nullptr);
  ~TfrmInMateDaysWorked() override;

  hv::report::DataSetPipeline ppHrsWrk;
  hv::report::Report ppDaysWorked;
  // Header texts set before printing.
  hv::report::Label *ppBookNo, *ppName, *ppInsNo, *ppCellNo, *pplblCategory, *pplblDescription, *ppUserName;

 private:
  void build();
};

// The record view's "Days Worked": asks the date range, reads the days of
// the booking in use and prints them; "No work days found for Book Number
// ..." when there are none.
void PrintDaysWorked(QWidget *owner = nullptr);
