#pragma once
// The classification interview a site designed itself: the form is built
// from its stored definition, bound to the booking's assessment row, filled
// in and printed through the form's own report file. In edit mode the
// designer window floats beside it and the form is redesigned in place.
#include <QDialog>
#include <QPointer>

#include "booking_data/viewonlyholds.h"

#include <functional>
#include <memory>
#include <vector>

class TNvUserFormPrint;
class TNvUserFormLookup;
class TNvUserFormLookupDisplay;
namespace hv::db {
class DataSet;
class Field;
}  // namespace hv::db
namespace hv::forms {
class TFormDesigner;
class UserFormView;
}  // namespace hv::forms

class TfrmClassificationInterview : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmClassificationInterview(QWidget *parent = nullptr);
  ~TfrmClassificationInterview() override;

  hv::forms::UserFormView *view() const { return view_; }
  hv::forms::TFormDesigner *cmpFormDesigner = nullptr;
  bool xbEdit = false;
  TNvUserFormPrint *xscPrintInfo = nullptr;
  std::function<void()> xTransLogCall;
  hv::db::DataSet *dsDataSource = nullptr;
  hv::db::DataSet *dsEmpLookUpDataSet = nullptr;

  void FormShow();
  void Exit1Click();
  void ClassificationInterviewForm1Click();
  // Runs a handler an event of the stored form is bound to.
  void callHandler(const QString &handler);
  // Whether closing may save what the officer entered (else it is
  // cancelled: a viewer's row is never written). A viewer's row is held
  // view-only for `reason` while the form is open.
  void setCanEdit(bool on, const QString &reason = QString());

  // Exit and the close box: what the officer typed and did not leave is
  // taken first (refused, the form stays); the row is saved, or cancelled for a viewer;
  // a save that fails keeps the form open with the officer's entries and
  // the row's lock, unless the officer chooses to close without saving.
  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;
  // Esc is no way out of the form (it has no Cancel; Exit and the close
  // box are): what the officer entered stays pending. In design mode it
  // leaves the design as Exit does.
  void keyPressEvent(QKeyEvent *e) override;
  // In design mode every way out (Exit, the close box, Esc, the
  // designer's own) asks about unsaved design changes first.
  void closeEvent(QCloseEvent *e) override;

 private:
  hv::forms::UserFormView *view_;
  std::vector<std::unique_ptr<TNvUserFormLookupDisplay>> lookupColumns_;
  std::unique_ptr<TNvUserFormLookup> empLookup_;
  bool shown_ = false;
  // Puts the interview into edit under its record lock (outside design
  // mode, for an officer who may change it); a lock refused or a row
  // deleted meanwhile is told once and the form then only shows it.
  void EditUnderItsLock(const char *handler);

  bool canEdit_ = true;
  bool closing_ = false;
  TViewOnlyHolds viewOnly_{this};  // the row, while the officer may not change it
  // A save (a print's, the way out's) that finds the interview deleted by
  // another workstation is told once, by the save; the form then only
  // shows the officer's answers, and leaving asks nothing more.
  std::unique_ptr<TRowGoneHold> rowGone_;
};

// Opens the interview over a stored form (its FORM_DFM field) and the data
// set to edit; returns when the form closes. The print-audit call runs after
// a print that ran. A stored form that cannot be read or is not allowed
// raises after the clean-up, before anything is shown; `shown`, when
// given, runs once the form is about to be shown.
void ShowClassificationInterview(bool editMode, hv::db::Field *formField, hv::db::DataSet *dataSet,
                                 std::function<void()> printAudit, TNvUserFormPrint *printInfo,
                                 hv::db::DataSet *employeeTable, const std::function<void()> &shown = {});
