#include "reports/jailforms/fmKarrowForms.h"

#include "platform/ui/messagebox.h"

TfrmJailForms &TfrmJailForms::instance() {
  static TfrmJailForms holder;
  return holder;
}

void TfrmJailForms::GoPrintDispReptWithData(const QString &, const QString &) {
  hv::ui::informationBox(QStringLiteral("Printing the disciplinary report is not available in this version."));
}

void TfrmJailForms::GoPrintDispRptBlank(const QString &, const QString &) {
  hv::ui::informationBox(QStringLiteral("Printing the disciplinary report is not available in this version."));
}
