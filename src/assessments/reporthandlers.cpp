/*
 * Wraps a report text handler so that any exception it throws is caught inside the returned
 * closure. The closure takes over the handler by move and holds the class.rule label, built once;
 * on a failure it logs and shows the error and returns normally.
 */
#include "assessments/reporthandlers.h"

#include "foundation/jail/errorlog.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

namespace hv::assessments {

hv::report::TextHandler GuardedText(const QString &className, const char *rule, hv::report::TextHandler handler) {
  const QString where = className + u'.' + QLatin1String(rule);
  return [where, h = std::move(handler)](const hv::report::TextEvent &e, QString &s) {
    try {
      h(e, s);
    } catch (...) {
      const QString text = hv::ui::exceptionText(std::current_exception());
      WriteErrorLog(QStringLiteral("N/A"), text + QStringLiteral(" / procedure : ") + where, 0);
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::warningBox(text + QStringLiteral(" / procedure: ") + where);
    }
  };
}

}  // namespace hv::assessments
