#pragma once
// Incident report printing: one or several incident reports with their
// institutional charges, persons involved and narratives, and a signature
// block per role (the role captions of JailConfig.Ini [REPORTS]; an empty
// caption prints "NOT APPLICABLE" without a name or signature line).
// The record view prints the incidents marked in its incident grid
// through PrintSelectedIncidents; the module lives for one print run.
//
// The selection conditions compare the incident number with a bound
// parameter per incident (INCIDENTNO1, INCIDENTNO2, ...): a number is
// never written into the statement.
#include <QObject>
#include <QStringList>

#include "foundation/db/nvdatasets.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QWidget;
namespace hv::db {
class Connection;
}
namespace hv::ui {
class DataGrid;
}

// The eight role captions, in the order the signature blocks print them.
struct TIncidentRoleCaptions {
  QString ReportingOfficer, Supervisor, SecuritySergeant, ShiftCommander, Lieutenant, DivisionCommander,
      DepartmentDirector, BureauSupervisor;
};

class TdtmIncidentReport : public QObject {
  Q_OBJECT
 public:
  // The queries read the jail database through `jail`.
  explicit TdtmIncidentReport(hv::db::Connection *jail, QObject *owner = nullptr);
  ~TdtmIncidentReport() override;

  int FIncidentCount = 0;
  // The selection conditions of incidents, persons, charges, narratives.
  QString FIIncidentSQL, FPIncidentSQL, FCIncidentSQL, FNIncidentSQL;
  QString FUserName;
  QString FReportingOfficerSignatureLabel, FSupervisorSignatureLabel, FSecuritySergeantSignatureLabel,
      FShiftCommanderSignatureLabel, FLieutenantSignatureLabel, FDivisionCommanderSignatureLabel,
      FDepartmentDirectorSignatureLabel, FBureauSupervisorSignatureLabel;

  TNvMSQuery QryGeneric, qryGeneric2, qryGeneric3, qryGeneric4;
  hv::report::DataSetPipeline ppIncident, ppIncPer, ppIncChrg, ppIncNar;
  hv::report::Report rptSelectedIncidents;

  void ResetIncidentNumbers();
  void AddIncidentNumber(const QString &AIncidentNo);
  // The numbers added (trimmed), bound to INCIDENTNO1... in this order.
  const QStringList &IncidentNumbers() const { return numbers_; }
  // Opens the four queries; false (after a warning when the incidents
  // are gone) when there is nothing to print.
  bool LoadReportData();
  void SetLabels(const TIncidentRoleCaptions &captions);
  void SetUserName(const QString &AUserName);
  // Closes the four queries.
  void CloseQueries();

  // The statements as LoadReportData gives them to the queries.
  QString IncidentsSql() const;
  QString PersonsSql() const;
  QString ChargesSql() const;
  QString NarrativesSql() const;

 private:
  void buildLayout();
  void openWithNumbers(TNvMSQuery &query, const QString &sql);
  QStringList numbers_;
};

extern TdtmIncidentReport *dtmIncidentReport;

// A narrative's type in words: "I" INITIAL, "S" SUPPLEMENT, "N"
// INVESTIGATIVE, "P" PROBABLE CAUSE, anything else UNKNOWN.
QString IncidentNarrativeTypeText(const QVariant &type);

// Prints the incidents marked in `grid` (its dataset's INCIDENTNO), to the
// preview; nothing marked: "You must select a record or records for this
// report!". Always 0.
int PrintSelectedIncidents(hv::ui::DataGrid &Grid, const QString &UserName, const TIncidentRoleCaptions &captions,
                           QWidget *parent = nullptr);
