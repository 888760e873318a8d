#pragma once
// A change refused because another workstation changed or deleted what it
// rested on since the officer saw it, or released the inmate it belongs to
// (hv::db::RowNotChangedError and the errors made from it): the same news
// wherever it is met, so it comes in the same box, a Warning, whichever
// window, control or handler meets it.
#include <QString>

#include <exception>
#include <functional>

#include "platform/ui/messagebox.h"

namespace hv::ui {

// Whether `e` is such a refusal.
bool isRefusal(const std::exception &e);

// Tells a refusal (its text, with whatever the caller adds to it).
void refusalBox(const QString &text);

// The box of an error a handler caught, `text` its words: a refusal is told
// as every window tells it (refusalBox), any other error in an Error box.
void caughtErrorBox(const std::exception &e, const QString &text);

// The box of an error a window's handler caught, `where` naming the handler
// as the program's error texts do (" / procedure: TfrmX.Handler",
// " On TfrmX.Handler"): a refusal is news for the officer, told in its own
// words as every window tells it (refusalBox), without the handler's name;
// an outside library the site's set-up lacks (hv::sys::OutsideLibraryError)
// is told in its own words too; any other error is told as its text
// followed by `where`, in a box of `kind` (Custom: no icon, the
// application's name as the caption).
void handlerErrorBox(const std::exception &e, const QString &where, MsgKind kind = MsgKind::Warning);
void handlerErrorBox(const std::exception_ptr &e, const QString &where, MsgKind kind = MsgKind::Warning);

// A window's save that stores before the window closes: runs `store`; an
// error it raises (a refusal, the booking gone elsewhere, a lock held) is
// told once, in one Warning box with its text, and the answer is false, so
// that the window stays open with the officer's values.
bool storeOrTell(const std::function<void()> &store);

// While one lives, the officer's press, key or click only begins an edit
// (the record's lock is taken and the row read again as stored): nothing
// is being saved, and a refusal met meanwhile says why and no more.
class BeginningEdit {
 public:
  BeginningEdit();
  ~BeginningEdit();
  BeginningEdit(const BeginningEdit &) = delete;
  BeginningEdit &operator=(const BeginningEdit &) = delete;

 private:
  bool was_;
};

// Whether an edit is being begun (a BeginningEdit lives).
bool beginningEdit();

}  // namespace hv::ui
