// The Incidents tab's printing: the officer marks incidents in the grid
// (a click marks or unmarks one, Space the current one) and "P&rint
// Selected" prints their reports; with none marked, the current one.
#include <QHBoxLayout>

#include "booking_data/dmKarrow.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/dmIncidentReport.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"

using hv::db::DataSet;
using hv::ui::Action;
using hv::ui::ActionButton;

// Turns the incidents grid into a multi-select grid and adds the Print Selected action, with its
// button placed in the grid's own button row.
void TfrmKRInmRecView::wireIncidentPrinting() {
  TRecordTabGrid &incidents = fraKRInmRecView1->fraKRGenericGrid11;
  hv::ui::DataGrid *grid = incidents.grid->wwDBGrid1;
  grid->setMultiSelect(true);
  // Marks are tied to each row's INCIDENTNO value, not to the row's position.
  grid->setMarkKeyField(QStringLiteral("INCIDENTNO"));

  actPrintSelectedIncidents = new Action(QStringLiteral("P&rint Selected"), this);
  actPrintSelectedIncidents->setObjectName(QStringLiteral("actPrintSelectedIncidents"));
  actPrintSelectedIncidents->setOnExecute([this] { actPrintSelectedIncidentsExecute(); });
  bbPrintSelectedIncidents = new ActionButton(actPrintSelectedIncidents, incidents.buttons);
  bbPrintSelectedIncidents->setObjectName(QStringLiteral("bbPrintSelectedIncidents"));
  bbPrintSelectedIncidents->setPreferredSize(QSize(115, 25));
  // The button is placed only when the button panel's layout is a QHBoxLayout; otherwise it stays
  // a child of the panel but outside any layout. If Delete is not in the row, indexOf gives -1, so
  // the button goes in at index 0.
  if (auto *row = qobject_cast<QHBoxLayout *>(incidents.buttons->layout()))
    row->insertWidget(row->indexOf(incidents.buttons->bbDeleteRecord) + 1, bbPrintSelectedIncidents);
}

// Prints the marked incidents with the signed-in user's name and the configured role labels. When
// the incident list is closed or empty, it only tells the officer and returns.
void TfrmKRInmRecView::actPrintSelectedIncidentsExecute() {
  TdtmKRIncident &inc = KRIncident();
  DataSet &list = inc.qryMainGridIncidents;
  hv::ui::DataGrid *grid = fraKRInmRecView1->fraKRGenericGrid11.grid->wwDBGrid1;
  if (!list.active() || list.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return;
  }
  // With nothing marked, the current row is marked first. With no current row, row() is -1 and
  // qMax makes it 0, so the first incident is printed.
  if (grid->markedCount() == 0) grid->setRowMarked(qMax(0, grid->currentIndex().row()), true);
  // ReadRoleCaptions must run before the captions struct is built, because the struct takes the
  // label fields' values at that point.
  inc.ReadRoleCaptions();
  const TIncidentRoleCaptions captions{inc.xsReportingOfficerLabel,   inc.xsSupervisorLabel,
                                       inc.xsSecuritySergeantLabel,   inc.xsShiftCommanderLabel,
                                       inc.xsLieutenantLabel,         inc.xsDivisionCommanderLabel,
                                       inc.xsDepartmentDirectorLabel, inc.xsBureauSupervisorLabel};
  PrintSelectedIncidents(*grid, dtmKarrow->xsKRUserName, captions, this);
}
