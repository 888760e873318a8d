#pragma once
// The booking side's printed paper forms: the visitation, physical
// information, intake/release, classification interview, receiving
// screening, protective and administrative confinement forms, and the
// disciplinary report (filled in and blank). One holder serves the whole
// program; it is made on first use and lives until the program ends.
#include <QString>

class TfrmJailForms {
 public:
  // The program's holder, made on first use.
  static TfrmJailForms &instance();

  // The disciplinary report of the row open in the booking data module's
  // qryKRDispln, filled in (through the signature step when the site
  // captures signatures for it) and blank. Question 3 and 6 of the
  // checklist carry the caller's texts. Errors reach the caller.
  void GoPrintDispReptWithData(const QString &sQuestion3, const QString &sQuestion6);
  void GoPrintDispRptBlank(const QString &sQuestion3, const QString &sQuestion6);

 private:
  TfrmJailForms() = default;
};
