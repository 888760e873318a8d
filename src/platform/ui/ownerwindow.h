#pragma once
// The window an outside library's own screens are owned by, as the native
// window id the library takes (it finds the widget with QWidget::find when
// it runs in this process).
#include <cstdint>

namespace hv::ui {

// The active window, else the visible main window; 0 without a window
// system or a window.
std::uintptr_t ownerWindowId();

}  // namespace hv::ui
