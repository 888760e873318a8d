#pragma once
// One disciplinary report of an event (the current row of the booking data
// module's qryKRDispln): the charge, the statement of facts, the reporting,
// investigation, committee hearing, corrective actions and reviews, and
// the fifteen-question checklist whose questions 3 and 6 are the site's
// texts. An officer without the discipline rights sees the report only:
// nothing can be changed or saved.
#include <QList>
#include <QString>

#include "foundation/forms/themeforms.h"

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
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
  void dbedtReportedByCloseUp();
  void PRINTCOMPLETEDFORM1Click();
  void PRINTBLANKFORM1Click();
  void SAVESOFAR1Click();
  void SaveAndExit1Click();
  void EXIT1Click();
  void SpellCheck1Click();

  void reject() override;

 protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;

 private:
  QWidget *buildPaper();
  bool Editing() const;
  void Audit(const QString &note, int event);
  void SaveReport(const QString &note);
  void CancelReport();
  void warn(const std::exception &e, const char *handler);

  QString question3_, question6_;
  bool readOnly_ = false;
  bool closing_ = false;
};

// Shows the editor over qryKRDispln's current row modally; the modal
// result (3 after an error).
int ViewOrEditDisReport(const QString &question3, const QString &question6, bool readOnly);
