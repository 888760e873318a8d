#pragma once
// Where a window appears when it is first shown, and the application's
// main form (the window that "centred on the main form" refers to).
#include <QWidget>

namespace hv::ui {

enum class FormPosition { Designed, ScreenCenter, MainFormCenter };

void setMainForm(QWidget *w);
QWidget *mainForm();

// Moves a top-level window to its position (before or after it is shown).
void placeWindow(QWidget *w, FormPosition position);

// The window's designed size, made small enough that the window with its
// frame fits the available area of its screen.
QSize sizeWithinScreen(const QWidget *w, const QSize &designed);
// The same for a given available area and frame (extra width and height
// the window manager's frame adds).
QSize sizeWithin(const QSize &designed, const QRect &available, const QSize &frame);
// Gives the window its designed size within the available area of its
// screen (sizeWithinScreen), its minimum size bounded to that as well, so
// that the whole window is on the screen whatever its layout asks for.
void resizeWithinScreen(QWidget *w, const QSize &designed);
// The most room a message or question box takes, its frame aside: the
// available area of its screen, and never more than a 1024 x 768 screen
// holds, so that its text and its buttons are on any screen the program
// runs on.
QSize boxRoom(const QWidget *w);
// The width a window needs for a window manager to show its whole title:
// the title in the bold application font, with room for the window's icon
// and its buttons.
int titleWidth(const QWidget *w);

}  // namespace hv::ui
