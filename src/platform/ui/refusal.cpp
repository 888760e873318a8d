#include "platform/ui/refusal.h"

#include "platform/db/dberror.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

#include <utility>

namespace hv::ui {

namespace {
bool &begun() {
  static bool b = false;  // main thread only, as every database call
  return b;
}
}  // namespace

bool isRefusal(const std::exception &e) { return dynamic_cast<const hv::db::RowNotChangedError *>(&e) != nullptr; }

void refusalBox(const QString &text) { warningBox(text); }

void caughtErrorBox(const std::exception &e, const QString &text) {
  if (isRefusal(e))
    refusalBox(text);
  else
    errorBox(text);
}

void handlerErrorBox(const std::exception &e, const QString &where, MsgKind kind) {
  if (isRefusal(e))
    refusalBox(exceptionText(e));
  else if (dynamic_cast<const hv::sys::OutsideLibraryError *>(&e))
    messageDlg(exceptionText(e), kind, mbOK);  // the site's set-up: no handler of ours to name
  else
    messageDlg(exceptionText(e) + where, kind, mbOK);
}

void handlerErrorBox(const std::exception_ptr &e, const QString &where, MsgKind kind) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception &x) {
    handlerErrorBox(x, where, kind);
    return;
  } catch (...) {
  }
  messageDlg(exceptionText(e) + where, kind, mbOK);
}

bool storeOrTell(const std::function<void()> &store) {
  if (!store) return true;
  try {
    store();
  } catch (const std::exception &e) {
    warningBox(exceptionText(e));
    return false;
  }
  return true;
}

BeginningEdit::BeginningEdit() : was_(std::exchange(begun(), true)) {}

BeginningEdit::~BeginningEdit() { begun() = was_; }

bool beginningEdit() { return begun(); }

}  // namespace hv::ui
