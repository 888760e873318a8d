#pragma once
// The report holder of a booking's property records (the medical screening
// report is the assessments library's). It reads the booking and its records
// itself, writes what it is asked to, shows its empty message and prints (or
// goes to the signature window); the caller creates and frees it.
#include <QObject>

#include "foundation/db/nvdatasets.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class TdtmKRInmateDetailsPropertyReport : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsPropertyReport(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsPropertyReport() override;
  // One property group (sPropertyNo) or all of the booking with their
  // items; audit row "KRIPROP" / "Inmate Reports, Property"; report key '6'.
  void GenerateKRInmateDetailsPropertyReport(bool bReleasedInmate, bool bAllPropertyRecords,
                                             const QString &sPropertyNo, const QString &sBookNo,
                                             const QString &sFacilityID);
  hv::report::DataSetPipeline ppKarrow, ppProperty, ppItems;
  hv::report::Report rptProperty;
};

extern TdtmKRInmateDetailsPropertyReport *dtmKRInmateDetailsPropertyReport;
