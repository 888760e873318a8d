#pragma once
// The screen cursor: one pointer shape for every window of the program,
// as the code sets it around database work ("hourglass ... default").
#include <Qt>

namespace hv::ui {

// Qt::ArrowCursor stands for the default cursor (no override).
Qt::CursorShape screenCursor();
void setScreenCursor(Qt::CursorShape shape);

// Sets the screen cursor for its lifetime and puts back the one that was
// there before, also when the guarded work ends with an exception.
class ScreenCursorOverride {
 public:
  explicit ScreenCursorOverride(Qt::CursorShape shape = Qt::WaitCursor);
  ~ScreenCursorOverride();
  ScreenCursorOverride(const ScreenCursorOverride &) = delete;
  ScreenCursorOverride &operator=(const ScreenCursorOverride &) = delete;

 private:
  Qt::CursorShape previous_;
};

// The hourglass while database work runs.
using BusyCursor = ScreenCursorOverride;

}  // namespace hv::ui
