#pragma once
// A window's way out: the one decision (save, ask, or discard with its
// cancel row) that every way of leaving the window goes through. Its
// Close or Cancel button runs it, and so do Esc, the window manager's
// close box and Alt+F4, so that no window can be closed around it.
//
// A window holds at most one way out. The window class calls
// runWayOut() from its Esc and close handling (TOrnThemeForm does); a
// window that has none leaves as it always did.
#include <functional>

class QWidget;

namespace hv::ui {

// Makes `act` the way out of `window`. `act` decides and, when the
// officer may leave, closes the window itself (done(), reject() or
// close(): called from inside `act` they leave at once).
void setWayOut(QWidget *window, std::function<void()> act);
// Whether `window` has a way out that is not running now.
bool hasWayOut(const QWidget *window);
// Runs the way out of `window`; false when it has none or it is running
// already (the caller then leaves the plain way: the call came from the
// way out itself).
bool runWayOut(QWidget *window);

// The way out of a frame shown in another window (the record-details
// window): `act` (the frame's Cancel, Exit or Close) becomes the way out of
// the window the frame is shown in, from the frame's first show; Esc
// pressed anywhere in that window runs it, except while one of the
// frame's memos has the focus: there Esc does nothing at all. The frame's
// memos are those it holds when this is called.
void installWayOut(QWidget *frame, std::function<void()> act);
// The same for a frame whose Esc is a button that leaves the window open
// (a Cancel that only ends the edit): Esc runs `escape`, while the close
// box and Alt+F4, which ask for the window to close, run `act`.
void installWayOut(QWidget *frame, std::function<void()> act, std::function<void()> escape);

}  // namespace hv::ui
