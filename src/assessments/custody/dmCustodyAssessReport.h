#pragma once
// The printed custody classification (rptCustodyAssess) with the booking
// row it prints, its three signature sets (inmate, supervisor, case
// worker), and the housing query of the housing-unit picker. Made on
// first use into dtmCustodyAssessReport and freed after a print: its
// signature sets leave the signature store with it.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

class TdtmCustodyAssessReport : public QObject {
  Q_OBJECT
 public:
  explicit TdtmCustodyAssessReport(QObject *owner = nullptr);
  ~TdtmCustodyAssessReport() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;
  // The booking row, current or released (parameter BOOKNO).
  TNvMSQuery qryKarrow;
  // The facility's dorms, pods, floors, cells and beds (parameter FACILITYID).
  TNvMSQuery qryHousingUnit;
  hv::report::DataSetPipeline ppKarrow, ppCustodyAssess;
  TSignatureDataSet dsInmateSig, dsSupervisorSig, dsCaseWorkerSignature;
  hv::report::Report rptCustodyAssess;

  // Set by the printer before printing.
  QString xsKRUserName, xsRptDesc, xsLetterF, xsLetterG, xsLetterH, xsLetterI, xsTitleFirst, xsTitleMiddle,
      xsTitleLast;

  // Texts of the computed items.
  QString HighScoreNoteText() const;
  QString AgencyNameText();

  // Sets the titles and item labels of the classification's type, the
  // booking row and the classification's own pipeline (the booking data
  // module's custody query, current record) for a print.
  void Prepare(hv::db::DataSet &classification);

 private:
  void build();
  QString FAgencyName;
};

extern TdtmCustodyAssessReport *dtmCustodyAssessReport;
// The report module, made on first use.
TdtmCustodyAssessReport &CustodyAssessReport();
// Frees the report module (its signature sets leave the store with it).
void FreeCustodyAssessReport();

// Prints the custody classification that is current in the booking data
// module's custody query: through the signature window when the signature
// step applies to report "39" (a current booking), else to the preview.
// The report module is freed afterwards in every case.
void PrintCustodyAssessment();
