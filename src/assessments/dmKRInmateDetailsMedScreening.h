#pragma once
// The medical screening report of a booking: one screening or all of them
// (a group per MEDICALNO), with the inmate's identification, next of kin and
// emergency contact, every section of the screening, the placement
// recommendation and the inmate's, officer's and witness's signatures.
// Created on demand by the medical screening frame and the record view,
// used through MedScreenPrint and freed afterwards; a current booking's
// report may go through the signature step (report key "1").
#include <QObject>

#include "foundation/db/nvdatasets.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

class TdtmKRInmateDetailsMedScreening : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsMedScreening(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsMedScreening() override;

  QString xsKRUserName, xsFacilityID;

  // All screenings of the booking, or the one numbered sMedicalScreeningNo.
  // True when the report was printed (or went to the signature window);
  // false after telling the officer why not (no booking of that number in
  // the facility, no screening).
  bool MedScreenPrint(bool bReleasedInmate, bool bAllMedicalScreeningRecords, const QString &sMedicalScreeningNo,
                      const QString &sBookNo, const QString &sFacilityID);

  // The statement of the screenings, as both backends read it (the hints
  // apply on SQL Server only); the booking table is KRHISTO or KARROW.
  static QString MedicalSql(bool released, bool all);

  TNvMSQuery qryInmate, qryMedical;
  hv::report::DataSetPipeline ppKarrow, ppMedical;
  TSignatureDataSet dsInmateSig, dsOfficerSig, dsWitnessSignature;
  hv::report::Report rptMedical;

 private:
  void build();
  QString FAgencyName;
  bool agencyRead_ = false;
};

extern TdtmKRInmateDetailsMedScreening *dtmKRInmateDetailsMedScreening;
