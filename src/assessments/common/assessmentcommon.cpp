#include "assessments/common/assessmentcommon.h"

#include "foundation/jail/errorlog.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

namespace hv::assessments {

void ReportHandlerError(const QString &where, const std::exception_ptr &error) {
  const QString text = hv::ui::exceptionText(error);
  WriteErrorLog(where, text + QStringLiteral(" / procedure : ") + where, 0);
  WarnHandlerError(where, error);
}

void WarnHandlerError(const QString &where, const std::exception_ptr &error) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(error, QStringLiteral(" / procedure: ") + where);
}

}  // namespace hv::assessments

#include "assessments/assessmentrecord.h"
#include "booking_data/dmKarrow.h"
#include "platform/db/dataset.h"
#include "platform/db/heldedit.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/ui/spell/spellcheckdialog.h"

namespace hv::assessments {

bool SaveHasChange(hv::db::DataSet &row) {
  row.takePendingInput();
  return row.state() == hv::db::DataSetState::Insert || (row.state() == hv::db::DataSetState::Edit && row.modified());
}

bool MayCloseInterview(hv::db::DataSet &row, bool canEdit, const std::function<void(const std::exception &)> &report) {
  try {
    FinishAssessmentOnClose(row, canEdit);
    return true;
  } catch (const std::exception &e) {
    report(e);
  }
  const auto pending = [&row] {
    return row.state() == hv::db::DataSetState::Edit || row.state() == hv::db::DataSetState::Insert;
  };
  // The save found the booking released or deleted elsewhere (the officer
  // was told): the answers cannot be stored any more, and are dropped
  // without asking.
  if (hv::db::editHeld(row)) {
    row.cancel();
    return true;
  }
  // The interview could not be saved: the officer's answers are still in
  // the row, under its lock.
  if (!pending()) return true;
  if (hv::ui::messageDlg(QStringLiteral("The interview could not be saved. Close without saving the changes?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo, hv::ui::mbNo) != hv::ui::mrYes)
    return false;
  try {
    row.cancel();
  } catch (const std::exception &e) {
    report(e);
  }
  return !pending();
}

void AttachSpellChecker(QWidget *control) {
  if (dtmSpellCheck && dtmKarrow) dtmSpellCheck->InitializeSpellChecker(dtmKarrow->xsKRUserName, control);
}

void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}  // namespace hv::assessments
