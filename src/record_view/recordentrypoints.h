#pragma once
// Entry points of the record view into windows of the record-details
// screens that come with a later version: the incident of an event and the
// "All Victims On Inmate Cases" list. Each is a registration; until its
// window registers, a call tells the officer it is not available.
#include <QString>

#include <functional>

// What the incident window is opened with, by meaning.
struct TIncidentFromEvent {
  QString userName;     // the officer's login name
  QString bookNo;       // the booking in view
  QString incidentNo;   // the incident to show
  QString eventKey;     // the event it is opened from (empty: none)
  QString accessLevel;  // the officer's incident right
  QString facilityId;   // the facility in use
  QString personNo;     // the inmate's person number
};

using TViewIncidentFromEventRoutine = std::function<void(const TIncidentFromEvent &)>;
using TViewVictimQuickRecordRoutine = std::function<void()>;

// A null routine removes the registration.
void RegisterViewIncidentFromEvent(TViewIncidentFromEventRoutine routine);
void RegisterViewVictimQuickRecord(TViewVictimQuickRecordRoutine routine);
bool ViewIncidentFromEventAvailable();
bool ViewVictimQuickRecordAvailable();

void ViewIncidentFromEvent(const TIncidentFromEvent &request);
void ViewVictimQuickRecord();
