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

}  // namespace hv::ui
