#pragma once
// The record frames of the record-details libraries, joined to the
// record-details window by their kinds (RegisterDetailFrame).
// InstallRecordViewHost registers them all.
void RegisterRecordDetailFrames();

// Kind 1: the property record of the Property tab's current row.
void RegisterPropertyDetailFrame();

// The incident report form: the incident module's window, which the
// Incidents tab's "View Record" and an event's incident buttons open.
void RegisterIncidentScreens();
