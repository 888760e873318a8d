#pragma once
// Pieces the small dialogs of the record-view actions share.
class QBoxLayout;
class QPushButton;
class TOrnThemeForm;
namespace hv::db {
class DataSet;
}

// The "&Save" and "&Cancel" buttons at the bottom right of `form`:
// Cancel (and Escape) closes with mrCancel, Save is wired by the caller.
struct TSaveCancelButtons {
  QPushButton *save = nullptr, *cancel = nullptr;
};
TSaveCancelButtons AddSaveCancelButtons(TOrnThemeForm *form, QBoxLayout *layout, bool saveEnabled,
                                        const char *saveCaption = "&Save");

// Cancels a pending edit or insert of `dataSet` (dropping its lock).
void CancelIfEditing(hv::db::DataSet &dataSet);
bool IsEditing(const hv::db::DataSet &dataSet);
// Starts a new record of `dataSet`; a refusal (the booking released or
// deleted elsewhere, a record held view-only) is told in a warning and
// gives false.
bool AppendOrTell(hv::db::DataSet &dataSet);
