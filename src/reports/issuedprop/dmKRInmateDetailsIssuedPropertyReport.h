#pragma once
// The issued-property report of the booking open in the record view: the
// items the jail issued, grouped by the minute they were issued, with
// their return, and the inmate's, officer's and witness's signatures
// (report key '41').
#include <QObject>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

class TdtmKRInmateDetailsIssuedPropertyReport : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsIssuedPropertyReport(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsIssuedPropertyReport() override;

  // Reads the booking and its issued property, writes the audit row and
  // prints (or signs) the report; "No issued property was found for this
  // inmate." when there is none.
  void GenerateKRInmateDetailsIssuedPropertyReport();

  hv::report::DataSetPipeline ppKarrow, ppProperty;
  hv::report::Report rptProperty;
  TSignatureDataSet dsInmateSig, dsOfficerSig, dsWitnessSignature;

 private:
  void DataModuleCreate();
  void build();
  QString GetAgencyName();
  QString FAgencyName;
};

extern TdtmKRInmateDetailsIssuedPropertyReport *dtmKRInmateDetailsIssuedPropertyReport;
