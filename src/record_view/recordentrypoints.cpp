/*
 * Keeps one routine for each of the two record-view entry points in a function-local static. The
 * Register calls overwrite that routine, the Available calls test whether one is set, and the View
 * calls either run it or tell the officer the window is not available.
 */
#include "record_view/recordentrypoints.h"

#include "platform/ui/messagebox.h"

namespace {
TViewIncidentFromEventRoutine &incidentRoutine() {
  static TViewIncidentFromEventRoutine r;
  return r;
}
TViewVictimQuickRecordRoutine &victimsRoutine() {
  static TViewVictimQuickRecordRoutine r;
  return r;
}
}  // namespace

void RegisterViewIncidentFromEvent(TViewIncidentFromEventRoutine routine) { incidentRoutine() = std::move(routine); }
void RegisterViewVictimQuickRecord(TViewVictimQuickRecordRoutine routine) { victimsRoutine() = std::move(routine); }
bool ViewIncidentFromEventAvailable() { return bool(incidentRoutine()); }
bool ViewVictimQuickRecordAvailable() { return bool(victimsRoutine()); }

void ViewIncidentFromEvent(const TIncidentFromEvent &request) {
  // Calling an empty std::function throws bad_function_call, so the test comes before the call.
  if (!incidentRoutine()) {
    hv::ui::informationBox(QStringLiteral("Viewing an incident is not available in this version."));
    return;
  }
  incidentRoutine()(request);
}

void ViewVictimQuickRecord() {
  if (!victimsRoutine()) {
    hv::ui::informationBox(QStringLiteral("The list of all victims on the inmate's cases is not available in this version."));
    return;
  }
  victimsRoutine()();
}
