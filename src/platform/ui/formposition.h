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

}  // namespace hv::ui
