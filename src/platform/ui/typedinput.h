#pragma once
// Typed text a control holds before it is left: a date or time typed into
// a picker (taken when the picker is left or Enter is pressed), a text that
// does not read as its field's type, a drop-down combo's typed value, an
// open cell editor of a grid. No action may start on a record without it:
// whatever starts one first has every control of the window that holds
// typed text hand it over, as leaving the control would: taken (into its
// field, for a data-aware control), or refused with the control's own
// message, and then the action does not start and the window stays open.
//
// The application-wide watch (installed with the first such control) sees
// the triggers before their targets do:
//  - a shortcut: a button's underlined Alt key, an action's or a menu
//    item's key, a menu-bar title, a QShortcut;
//  - a mouse button pressed on a button or tool button, the menu bar, a
//    menu, or a list or grid (a row's click or double click);
//  - Enter or Return in the control itself (before the dialog's default
//    button takes it; a grid's cell editor ends its cell's edit itself).
// A text taken that puts its record into edit only now (a control whose
// typing began no edit: an unbound one whose value a screen copies into
// a record) drops the trigger as a refused text does: the window stays and shows
// the edit, its Close turned into Cancel and its saves on, so the officer
// decides again from what he sees; a press under the captions of a
// browsing window never acts on a record that is being edited.
// A shortcut that had text taken otherwise is matched again afterwards,
// against the commands as the taken text left them (a caption or an
// enabled state that a field's exit changed, and its Alt key with it).
// hv::ui::Action::execute and a window's way out (Esc, the close box,
// Alt+F4) hand the typed text over too. A press on a button that takes
// the focus makes the picker's text refused as the picker is left: the
// press does not reach the button, so its click does not run either.
// The data-aware controls also hand their text over before their dataset
// posts, whatever posts it (hv::db::DataSet::takePendingInput).
// Nothing is handed over while a view paints: reading fields is no trigger.
#include <functional>

class QWidget;

namespace hv::ui {

// Registers `control`, which holds typed text while `holds` says so; its
// `handOver` takes the text (true) or refuses it after telling the officer
// (false). The control unregisters itself before it goes (or is forgotten
// when it is destroyed).
void registerTypedInput(QWidget *control, std::function<bool()> holds, std::function<bool()> handOver);
void unregisterTypedInput(QWidget *control);

// Every visible registered control of `window` (of every window when
// null) that holds typed text hands it over; false at the first refusal
// (the officer was told), and when a text taken put a record into edit
// that was not in edit before (the window now shows the edit: the action
// or way out that asked does not go on). A call made while a hand-over
// runs does nothing.
bool handOverTypedInput(const QWidget *window = nullptr);

// The window a trigger acts in: the widget's window, or for a pop-up (a
// menu, a list dropped from a combo) the window it was opened from.
QWidget *triggerWindow(const QWidget *widget);

// The window's close box (and Alt+F4) hands over the typed text of its
// controls before the window's own close handling decides; a refused text,
// or one that put a record into edit only now, keeps the window open.
void handOverTypedInputOnClose(QWidget *window);

}  // namespace hv::ui
