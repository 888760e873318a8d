#pragma once
// The printer's dialog a print to the printer opens, cancelled by the
// officer: what a test of a print that did not go out needs.
#include <QPrintDialog>
#include <QStringList>

#include "support/uitest.h"

namespace hv::test {

// Cancels the next printer's dialog that opens (over any modal window but
// `except`) and sets `shown` once it did.
inline void cancelNextPrinterDialog(bool &shown, QWidget *except = nullptr) {
  whenModal(
      [&shown](QWidget *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        if (!dialog) return;
        shown = true;
        dialog->reject();
      },
      except);
}

// What the officer was told about a print that failed with `failure`
// (`failed`) or went its way: that failure once, or nothing. Empty when so;
// else what was told.
inline QString toldOnlyThePrintFailure(const QStringList &told, bool failed, const QString &failure) {
  const bool right = failed ? told.size() == 1 && told.front().contains(failure) : told.isEmpty();
  return right ? QString() : QStringLiteral("told: ") + told.join(QStringLiteral(" | "));
}

}  // namespace hv::test
