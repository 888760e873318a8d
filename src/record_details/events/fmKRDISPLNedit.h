#pragma once
// One disciplinary report of an event (the current row of the booking data
// module's qryKRDispln): the charge, the statement of facts, the reporting,
// investigation, committee hearing, corrective actions and reviews, and
// the fifteen-question checklist whose questions 3 and 6 are the site's
// texts. An officer without the discipline rights sees the report only:
// nothing can be changed or saved. For an officer with them the report is
// edited from the moment it opens, under its record lock, as stored; a
// report another workstation holds is told once and only shown.
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
namespace hv::db {
class Connection;
}  // namespace hv::db
namespace hv::ui {
class DBCheckBox;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmKRDISPLNedit : public TOrnThemeForm {
  Q_OBJECT
 public:
  TfrmKRDISPLNedit(const QString &question3, const QString &question6, bool readOnly, QWidget *parent = nullptr);
  ~TfrmKRDISPLNedit() override;

  QMenuBar *mmMain = nullptr;
  QAction *PRINTCOMPLETEDFORM1 = nullptr, *PRINTBLANKFORM1 = nullptr, *SAVESOFAR1 = nullptr, *SaveAndExit1 = nullptr,
          *EXIT1 = nullptr, *SpellCheck1 = nullptr;
  QScrollArea *sbxPaper = nullptr;
  QPushButton *BitBtn1 = nullptr;  // "&Charges"
  // The checklist's numbered question labels (index 0 is question 1).
  QList<QLabel *> lblQuestions;
  // The officer choosers: reporting officer, delivering officer,
  // investigator, assisting staff member, chairperson, two members and the
  // shift commander.
  hv::ui::DBLookupCombo *dbedtReportedBy = nullptr;
  QList<hv::ui::DBLookupCombo *> officerChoosers;
  // Memos offered to the spell check, in the dialog's order.
  QList<hv::ui::DBMemo *> spellMemos;

  bool ReadOnly() const { return readOnly_; }
  // The label of a checklist question: the number, a point, eight blanks
  // and the text.
  static QString QuestionLabel(int number, const QString &text);

  void BitBtn1Click();
  // A rule picked replaces the rule the report shows: true when the report
  // is in edit with that rule still stored; else the officer was told and
  // nothing changes.
  bool RuleAsShown();
  void dbedtReportedByCloseUp();
  void PRINTCOMPLETEDFORM1Click();
  void PRINTBLANKFORM1Click();
  void SAVESOFAR1Click();
  void SaveAndExit1Click();
  void EXIT1Click();
  void SpellCheck1Click();

  void reject() override;

  // The officer was told that another workstation deleted the report.
  bool toldGone = false;

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;

 private:
  QWidget *buildPaper();
  bool Editing() const;
  // Puts the report into edit under its record lock (read again as
  // stored); refused, the window only shows it from then on.
  void EditReport(const char *handler);
  void SetReadOnly();
  // With `tx`, the row is written in that connection's open transaction
  // (its failure fails the transaction).
  void Audit(const QString &note, int event, hv::db::Connection *tx = nullptr);
  void SaveReport(const QString &note);
  void CancelReport();
  void warn(const std::exception &e, const char *handler);

  QString question3_, question6_;
  bool readOnly_ = false;
  bool closing_ = false;
  bool shown_ = false;
  std::vector<std::function<void(bool)>> readOnlySetters_;
  TViewOnlyHolds viewOnly_{this};
  // The row, once a save found it deleted by another workstation.
  std::unique_ptr<TRowGoneHold> rowGone_;
};

// Shows the editor over qryKRDispln's current row modally; the modal
// result (3 after an error). `toldGone`, when given, says whether the
// editor told the officer that the report was deleted elsewhere.
int ViewOrEditDisReport(const QString &question3, const QString &question6, bool readOnly, bool *toldGone = nullptr);
