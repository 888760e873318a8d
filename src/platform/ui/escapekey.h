#pragma once
// Esc as a frame's own key: pressed anywhere in the window the frame is
// shown in, it runs the frame's action (Cancel, Exit), except while one
// of the frame's memos has the focus; there Esc does nothing at all.
#include <functional>

class QWidget;

namespace hv::ui {

// Gives Esc to `act` in `frame`'s window (watched from the frame's first
// show; a frame that is its own window is not). The frame's memos are
// those it holds when this is called.
void installEscapeAction(QWidget *frame, std::function<void()> act);

}  // namespace hv::ui
