#pragma once
// How many times the program has set, changed or put back the screen
// cursor since it started (each one a request to the windowing system,
// whose answer wakes the program again). Lets a test tell that a window
// nobody touches leaves the cursor alone.

namespace hv::ui {

int screenCursorChanges();

}  // namespace hv::ui
