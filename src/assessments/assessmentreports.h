#pragma once
// The printed interview and the blank interview sheet of a questionnaire:
// letter-size layouts over the current assessment row only, built from the
// questionnaire, one group per section (breaking on BOOKNO, each kept
// together on a page), the agency name and the inmate's name in the title,
// page, print date and time and the officer's user name in the footer. The
// filled-in interview prints the inmate's stored signature in its last
// group footer; the blank sheet fills in only the header of the row.
#include <QString>

#include "assessments/questionnaire.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"
#include "reports/dmSignatures.h"

namespace hv::assessments {

class TAssessmentReports {
 public:
  // `row`: the assessment query whose current row prints. The report names
  // are "rptInmateEval" and "rptAssessBlank", with `suffix` appended
  // ("PREA" for the PREA version).
  TAssessmentReports(const TQuestionnaire &q, hv::db::DataSet *row, const QString &suffix,
                     const QString &className);
  ~TAssessmentReports();

  hv::report::DataSetPipeline ppAsses;
  TSignatureDataSet dsInmateSig;
  hv::report::Report rptInmateEval, rptAssessBlank;

  // The name printed in the title: last name, comma, first and middle name.
  static QString InmateNameText(const hv::db::DataSet &row);
};

}  // namespace hv::assessments
