#pragma once
// The persons dialog of an incident report: adds one person involved (an
// inmate, an officer or a visitor) to the incident open in the incident
// data module, and keeps the linked inmate event's persons in step.
#include <QString>

class QWidget;
class TdtmKRIncident;

// Shows the dialog modally over `parent`; when it closes with OK, Key holds
// the unique key of the person added (empty when none was). Key is emptied
// first.
void AddIncidentPerson(TdtmKRIncident &incident, QString &Key, QWidget *parent = nullptr);
