#include "platform/ui/modalform.h"

#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

#include <QAbstractButton>
#include <QDialog>

namespace hv::ui {

namespace {
constexpr const char *kResultProperty = "hvModalResult";
constexpr const char *kConnectedProperty = "hvModalResultConnected";

// The click handler that takes the place of the modal result.
class ClickHandler : public QObject {
 public:
  using QObject::QObject;
  std::function<void()> run;
};

constexpr const char *kClickHandlerName = "hvClickHandler";

ClickHandler *clickHandlerOf(QAbstractButton *button) {
  return static_cast<ClickHandler *>(
      button->findChild<QObject *>(QLatin1String(kClickHandlerName), Qt::FindDirectChildrenOnly));
}

void connectOnce(QAbstractButton *button) {
  if (button->property(kConnectedProperty).toBool()) return;
  button->setProperty(kConnectedProperty, true);
  QObject::connect(button, &QAbstractButton::clicked, button, [button] {
    if (ClickHandler *h = clickHandlerOf(button); h && h->run) {
      h->run();
      return;
    }
    const int r = button->property(kResultProperty).toInt();
    auto *dlg = qobject_cast<QDialog *>(button->window());
    if (r != mrNone && dlg && dlg->isModal()) dlg->done(r);
  });
}
}  // namespace

void setButtonModalResult(QAbstractButton *button, int result) {
  button->setProperty(kResultProperty, result);
  connectOnce(button);
}

void setButtonClickHandler(QAbstractButton *button, std::function<void()> handler) {
  ClickHandler *h = clickHandlerOf(button);
  if (!h) {
    h = new ClickHandler(button);
    h->setObjectName(QLatin1String(kClickHandlerName));
  }
  h->run = std::move(handler);
  connectOnce(button);
}

int buttonModalResult(const QAbstractButton *button) { return button->property(kResultProperty).toInt(); }

int runModalRoutine(const QString &errorSuffix, const std::function<int()> &body) {
  try {
    return body();
  } catch (...) {
    handlerErrorBox(std::current_exception(), errorSuffix);
    return mrAbort;
  }
}

}  // namespace hv::ui
