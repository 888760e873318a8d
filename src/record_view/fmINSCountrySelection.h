#pragma once
// The consulate notification dialog: the contact data of the chosen
// country's consulate and a new officer-log entry for the inmate, saved
// with its link to the booking when the officer reports the notification
// "Successful" or "Unsuccessful". Showing the dialog writes nothing; each
// button writes the log entry and its link to the booking together; closing
// the dialog otherwise drops the entry.
#include <QPointer>

#include "foundation/forms/themeforms.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TfrmINSCountrySelection : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmINSCountrySelection(QWidget *parent = nullptr);
  ~TfrmINSCountrySelection() override;

  QWidget *rvpINSCountryCodes = nullptr;
  QList<QLineEdit *> countryFields;
  QCheckBox *chkNotification = nullptr;
  QTextEdit *edtLogEntry = nullptr;
  QPushButton *btnSuccesful = nullptr, *btnUnsuccessful = nullptr;

  void SetLogInfo();
  void SetDormInfo();
  // The entry's text from the country in view.
  QString MakeLogEntry(bool bSuccess) const;
  void btnSuccesfulClick();
  void btnUnsuccessfulClick();

 protected:
  void showEvent(QShowEvent *e) override;
  void done(int r) override;

 private:
  void FormShow();
  void SaveEntry(bool bSuccess);
  bool shown_ = false;
  bool saved_ = false;
};

extern QPointer<TfrmINSCountrySelection> frmINSCountrySelection;

// Shows the dialog for the current row of the jail configuration's country
// table; the modal result.
int ShowINSCountrySelection(QWidget *owner = nullptr);
