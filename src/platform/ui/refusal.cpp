#include "platform/ui/refusal.h"

#include "platform/db/dberror.h"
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

BeginningEdit::BeginningEdit() : was_(std::exchange(begun(), true)) {}

BeginningEdit::~BeginningEdit() { begun() = was_; }

bool beginningEdit() { return begun(); }

}  // namespace hv::ui
