#pragma once
// The property report of a booking: one property group or all of them with
// their items, and the signatures of the inmate, the officer and, where
// enabled, a witness (report key '6').
#include <QObject>

#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

class TdtmKRInmateDetailsPropertyReport : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRInmateDetailsPropertyReport(QObject *owner = nullptr);
  ~TdtmKRInmateDetailsPropertyReport() override;

  // Reads the booking (KRHISTO for a released one), its groups (all, or
  // the one numbered sPropertyNo) and their items, writes the audit row and
  // prints (or goes to the signature window); "No property was found for
  // this inmate." and nothing written when there is no group. True when
  // the report was made (its audit row written).
  bool GenerateKRInmateDetailsPropertyReport(bool bReleasedInmate, bool bAllPropertyRecords,
                                             const QString &sPropertyNo, const QString &sBookNo,
                                             const QString &sFacilityID);

  hv::report::DataSetPipeline ppKarrow, ppProperty, ppItems;
  hv::report::Report rptProperty;
  TSignatureDataSet dsInmateSig, dsOfficerSig, dsWitnessSignature;
  // A released group was printed (the released-property paragraph follows).
  bool FHasReleasedProperty = false;

 private:
  void DataModuleCreate();
  void build();
  QString GetAgencyName();
  QString FAgencyName;
};

extern TdtmKRInmateDetailsPropertyReport *dtmKRInmateDetailsPropertyReport;
