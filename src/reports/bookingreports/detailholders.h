#pragma once
// The report holders of a booking's property records and medical
// screenings. Each reads the booking and its records itself, writes what it
// is asked to, shows its empty message and prints (or goes to the signature
// window); the caller creates and frees it.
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

class TdtmKRInmateDetailsMedScreening : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsMedScreening(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsMedScreening() override;
  QString xsKRUserName, xsFacilityID;
  // All screenings of the booking, or the one numbered
  // sMedicalScreeningNo; report key '1'.
  void MedScreenPrint(bool bReleasedInmate, bool bAllMedicalScreeningRecords, const QString &sMedicalScreeningNo,
                      const QString &sBookNo, const QString &sFacilityID);
  TNvMSQuery qryInmate, qryMedical;
  hv::report::DataSetPipeline ppKarrow, ppMedical;
  hv::report::Report rptMedical;
};

extern TdtmKRInmateDetailsPropertyReport *dtmKRInmateDetailsPropertyReport;
extern TdtmKRInmateDetailsMedScreening *dtmKRInmateDetailsMedScreening;
