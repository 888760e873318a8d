#include "platform/ui/modalform.h"

#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QDialog>

namespace hv::ui {

namespace {
constexpr const char *kResultProperty = "hvModalResult";
}

void setButtonModalResult(QAbstractButton *button, int result) {
  const bool connected = button->property(kResultProperty).isValid();
  button->setProperty(kResultProperty, result);
  if (connected) return;
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    const int r = button->property(kResultProperty).toInt();
    auto *dlg = qobject_cast<QDialog *>(button->window());
    if (r != mrNone && dlg && dlg->isModal()) dlg->done(r);
  });
}

int buttonModalResult(const QAbstractButton *button) { return button->property(kResultProperty).toInt(); }

int runModalRoutine(const QString &errorSuffix, const std::function<int()> &body) {
  try {
    return body();
  } catch (...) {
    warningBox(exceptionText(std::current_exception()) + errorSuffix);
    return mrAbort;
  }
}

}  // namespace hv::ui
