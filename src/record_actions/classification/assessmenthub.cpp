/*
 * Keeps one registered routine for the assessment window and one for the confinement form printer.
 * Each is held in a function-local static, and a later Register call replaces the earlier routine.
 * Each entry point checks for an empty std::function before calling; if it is empty, the officer
 * is told the feature is not installed.
 */
#include "record_actions/classification/assessmenthub.h"

#include "platform/ui/messagebox.h"

namespace {
TShowAssessmentSelection &assessmentRoutine() {
  // As a function-local static, it is built on first use, so a registration made during another
  // file's static initialisation still finds it.
  static TShowAssessmentSelection routine;
  return routine;
}
TPrintConfinementForm &confinementPrinter() {
  static TPrintConfinementForm routine;
  return routine;
}
}  // namespace

void RegisterShowAssessmentSelection(TShowAssessmentSelection routine) { assessmentRoutine() = std::move(routine); }

int ShowAssessmentSelection(bool AUseDefaultForm, bool ADefaultFormPREA) {
  if (!assessmentRoutine()) {
    hv::ui::informationBox(QStringLiteral("The assessment records are not installed with this program."));
    return 0;
  }
  return assessmentRoutine()(AUseDefaultForm, ADefaultFormPREA);
}

void RegisterConfinementFormPrinter(TPrintConfinementForm routine) { confinementPrinter() = std::move(routine); }

// Lets a caller check for a printer without the not-installed message.
bool ConfinementFormPrinterRegistered() { return bool(confinementPrinter()); }

bool PrintConfinementForm(const QString &reportName) {
  if (!confinementPrinter()) {
    hv::ui::informationBox(QStringLiteral("The confinement placement forms are not installed with this program."));
    return false;
  }
  return confinementPrinter()(reportName);
}
