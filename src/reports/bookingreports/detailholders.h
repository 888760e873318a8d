#pragma once
// The report holder of a booking's medical screenings. It reads the
// booking and its records itself, writes what it is asked to, shows its
// empty message and prints (or goes to the signature window); the caller
// creates and frees it.
#include <QObject>

#include "foundation/db/nvdatasets.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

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

extern TdtmKRInmateDetailsMedScreening *dtmKRInmateDetailsMedScreening;
