#pragma once
// The error report of the assessment windows' handlers: the error text
// with " / procedure : " and the handler goes to the error log, the
// default cursor comes back and a warning shows the error text with
// " / procedure: " and the handler (a refusal: its own words alone,
// hv::ui::handlerErrorBox).
#include <QString>

#include <functional>

#include <exception>

namespace hv::assessments {

// `where`: the class and handler ("TfrmInitialCustody.actSaveAndExitExecute").
void ReportHandlerError(const QString &where, const std::exception_ptr &error = std::current_exception());
// The same without the error-log line.
void WarnHandlerError(const QString &where, const std::exception_ptr &error = std::current_exception());

}  // namespace hv::assessments

class QWidget;
namespace hv::db {
class DataSet;
}

namespace hv::assessments {

// Closing an interview over its assessment row (the housing and needs
// interview, its PREA version, a site's own form), whichever way the
// officer leaves: the row's edit ends as FinishAssessmentOnClose says. A
// save that fails is told once through `report`, and the officer chooses:
// stay, with the values on screen and the record lock held, to try again,
// or close without saving (the edit cancelled, its lock let go). True
// when the window may close.
bool MayCloseInterview(hv::db::DataSet &row, bool canEdit, const std::function<void(const std::exception &)> &report);

// Whether a save of the row has anything to store: a new row, or an edit
// in which a value was changed (what the controls hold typed is handed
// over first, and counts). An edit in which nothing changed stores
// nothing, so no audit row may say it was saved.
bool SaveHasChange(hv::db::DataSet &row);

// Live spell checking of a comments field for the officer of the booking
// side (when the spelling module is there).
void AttachSpellChecker(QWidget *control);
// The "Spell Check" button of a comments field: "There are no comments to
// spell check." for empty comments, else the check over an editable field.
void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent);

}  // namespace hv::assessments
