#pragma once
// Modal windows as the program uses them: a button with a modal result
// closes the modal window it sits on with that result, and each window
// that is opened for one task has a routine that creates it, shows it
// modally, frees it and returns the modal result; an unexpected error in
// that routine is shown in a warning box and the routine returns mrAbort.
#include "platform/ui/modalresult.h"

#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;

namespace hv::ui {

// A click on the button closes its window, when that window is a dialog
// running modally, with `result` (mrNone: the click closes nothing).
void setButtonModalResult(QAbstractButton *button, int result);
int buttonModalResult(const QAbstractButton *button);
// A click runs `handler` in place of closing the window with the button's
// result (which buttonModalResult still gives): the handler does its work
// and closes the window itself when it should, so the window's close query
// runs once per click, after that work.
void setButtonClickHandler(QAbstractButton *button, std::function<void()> handler);

// Runs `body` (create, show modally, free; returns the modal result). An
// error escaping it: warning box with the error's text followed by
// `errorSuffix` (such as " / procedure: TfrmX.Execute"), a refusal in its
// own words (handlerErrorBox); result mrAbort.
int runModalRoutine(const QString &errorSuffix, const std::function<int()> &body);

// The usual routine in one call: `setup(form)` before the modal run,
// `collect(form, result)` after it (also when the result is not OK).
template <class Form, class Setup, class Collect>
int showModalForm(const QString &errorSuffix, Setup &&setup, Collect &&collect) {
  return runModalRoutine(errorSuffix, [&]() -> int {
    auto form = std::make_unique<Form>();
    setup(*form);
    const int result = form->exec();
    collect(*form, result);
    return result;
  });
}

}  // namespace hv::ui
