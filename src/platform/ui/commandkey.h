#pragma once
// Keys that belong to a window's commands, not to the control that has the
// focus.
class QKeyEvent;

namespace hv::ui {

// A key with Alt or Ctrl that belongs to a window's command (a mnemonic, a
// shortcut), not to a list's own keys (Alt+Down/Up opens and closes it): a
// list never takes it as a letter typed to pick a row, also when the
// command is off. A list that takes typed text (`editable`) keeps its
// text's Ctrl keys (select all, copy, paste, undo).
bool isCommandKey(const QKeyEvent *e, bool editable);

}  // namespace hv::ui
