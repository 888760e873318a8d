#pragma once
// The officer-log viewer ("Officer Log Info"): the current officer-log row
// of the booking data module, read only, with a print of that one entry
// for the booking in view.
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QPushButton;
class QTextEdit;

class TfrmOfficerLogView : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmOfficerLogView(QWidget *parent = nullptr);

  void btnCloseClick();
  void bbPrintOfficerLogClick();

  // The entry as the officer wrote it (rich text shown with its styles).
  QTextEdit *memLogEntry = nullptr;
  QPushButton *btnClose = nullptr;
  QPushButton *bbPrintOfficerLog = nullptr;

 private:
  void showEntry();
  // It only shows the entry, but says in its title, as every window of the
  // booking does, once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// Shows the viewer over the booking data module's current officer-log row.
void ShowOfficerLogView();
