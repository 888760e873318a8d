#pragma once
// The error report of the assessment windows' handlers: the error text
// with " / procedure : " and the handler goes to the error log, the
// default cursor comes back and a warning shows the error text with
// " / procedure: " and the handler.
#include <QString>

#include <exception>

namespace hv::assessments {

// `where`: the class and handler ("TfrmInitialCustody.actSaveAndExitExecute").
void ReportHandlerError(const QString &where, const std::exception_ptr &error = std::current_exception());
// The same without the error-log line.
void WarnHandlerError(const QString &where, const std::exception_ptr &error = std::current_exception());

}  // namespace hv::assessments

class QWidget;

namespace hv::assessments {

// Live spell checking of a comments field for the officer of the booking
// side (when the spelling module is there).
void AttachSpellChecker(QWidget *control);
// The "Spell Check" button of a comments field: "There are no comments to
// spell check." for empty comments, else the check over an editable field.
void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent);

}  // namespace hv::assessments
