#pragma once
// The booking side's entry points into the assessment records and the
// booking forms: the record view calls them, the assessments library and
// the forms container register themselves (tests register doubles that
// record the calls). Without a registration an officer is told the
// feature is not installed and nothing is written.
#include <QString>

#include <functional>

// The assessment records window over the booking's classification
// interviews and custody assessments (default form, PREA default form);
// its modal result, 0 when nothing is registered.
using TShowAssessmentSelection = std::function<int(bool AUseDefaultForm, bool ADefaultFormPREA)>;
void RegisterShowAssessmentSelection(TShowAssessmentSelection routine);
int ShowAssessmentSelection(bool AUseDefaultForm, bool ADefaultFormPREA);

// Prints one confinement placement form ("rptProtective" or
// "rptAdministrative") of the booking in use; true when it was printed.
// The record view prints the booking forms container's own forms while
// nothing else is registered (a site's layouts, a test's double).
using TPrintConfinementForm = std::function<bool(const QString &reportName)>;
void RegisterConfinementFormPrinter(TPrintConfinementForm routine);
bool PrintConfinementForm(const QString &reportName);
bool ConfinementFormPrinterRegistered();
