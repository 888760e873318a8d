#pragma once
// The two dialogs of adding a visitor: the warnings the officer must read
// before the visitor is added, and the expiration of a disallowed visitor.
#include <QPointer>

#include <functional>

#include "booking_data/dmAddVisitor.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QFrame;
namespace hv::ui {
class DateTimePicker;
}

class TfrmAddVisitor : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmAddVisitor(QWidget *parent = nullptr);

  QLabel *lblVisitorName = nullptr;
  QLabel *lblInmateName = nullptr;
  QFrame *pnlKeepFrom = nullptr;
  QFrame *pnlVictim = nullptr;
  QFrame *pnlBanned = nullptr;
  QFrame *pnlWasIncarcerated = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnOk = nullptr;

  // Shows the panels whose flag is set, in the order keep-from, victim,
  // banned, was-in-jail.
  void ShowWarnings(bool keepFrom, bool wasInJail, bool banned, bool victim);
};

class TfrmJVDisallowedExpiration : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmJVDisallowedExpiration(QWidget *parent = nullptr);

  hv::ui::DateTimePicker *edtDisallowedExpirationDate = nullptr;
  hv::ui::DateTimePicker *edtExpirationTime = nullptr;
  QTextEdit *dbREDisallowedComment = nullptr;
  QPushButton *btnOk = nullptr;
  QPushButton *btnCancel = nullptr;

  // OK: the date and time must be entered and the date lie after today;
  // then the values are stored (`store`, when set) and the dialog closes.
  // A refused store is told and the dialog stays with the officer's values.
  void btnOkClick();
  // The chosen expiration (the date's day, the time's time of day, the
  // comment).
  TDisallowProperties Chosen() const;
  std::function<void(const TDisallowProperties &)> store;

 private:
  // Follows the booking in view: once it is found released or deleted
  // elsewhere, the values stay shown and no store is offered.
  TViewOnlyHolds following_{this};
};

// True when the officer continues past the warnings.
bool ConfirmAddVisitorWarnings(const QString &inmateName, const QString &visitorName, bool keepFrom, bool wasInJail,
                               bool banned, bool victim);
// Shows the expiration of a disallowed visitor; on OK writes the values
// back, otherwise Cancelled is true. `store`, when given, stores the
// chosen values before the dialog closes: refused (it raises), the dialog
// tells why and stays open with the officer's values.
void ShowDisallowedExpirationDialog(TDisallowProperties &properties, bool &Cancelled,
                                    const std::function<void(const TDisallowProperties &)> &store = {});
