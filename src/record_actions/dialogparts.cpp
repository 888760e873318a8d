/*
 * Shared dialog helpers: a right-aligned Save/Cancel button row, edit-state checks on a dataset,
 * and an append that turns its exception into a warning.
 */
#include "record_actions/dialogparts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "foundation/forms/themeforms.h"
#include "platform/db/dataset.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

TSaveCancelButtons AddSaveCancelButtons(TOrnThemeForm *form, QBoxLayout *layout, bool saveEnabled,
                                        const char *saveCaption) {
  TSaveCancelButtons b;
  auto *row = new QHBoxLayout;
  // The stretch ahead of the buttons pushes them to the right edge.
  row->addStretch();
  b.save = new QPushButton(QString::fromUtf8(saveCaption), form);
  b.cancel = new QPushButton(QStringLiteral("&Cancel"), form);
  row->addWidget(b.save);
  row->addWidget(b.cancel);
  layout->addLayout(row);
  // Only the enabled state is set here; the Save button gets no modal result, so the caller
  // decides what a click does.
  b.save->setEnabled(saveEnabled);
  hv::ui::setButtonModalResult(b.cancel, hv::ui::mrCancel);
  form->setCancelButton(b.cancel);
  return b;
}

bool IsEditing(const hv::db::DataSet &ds) {
  return ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert;
}

void CancelIfEditing(hv::db::DataSet &ds) {
  if (IsEditing(ds)) ds.cancel();
}

bool AppendOrTell(hv::db::DataSet &ds) {
  try {
    ds.append();
    return true;
  } catch (const std::exception &e) {
    hv::ui::warningBox(hv::ui::exceptionText(e));
    return false;
  }
}
