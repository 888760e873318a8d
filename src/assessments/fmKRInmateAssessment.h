#pragma once
// The housing and needs interview ("Inmate Assessment For -
// Housing/Needs/Worker") and its PREA version: one long scrolling page of
// questions over the current row of the booking data module's assessment
// query (dtmKarrow->qryAsses), opened modally on the row the caller made
// current (or in insert state on a new row). Both are built from their
// questionnaire (questionnaire.h); the rules of the row are those of
// assessmentrecord.h. The Print menu prints the filled-in interview (with
// the signature step, report key "13") or a blank sheet.
//
// The interview is edited under its record lock, taken as the window
// opens. Without the right to change it (the add/edit right, the booking
// module's level, a booking opened for viewing only or released without
// the right to edit released bookings) or with its lock refused (told
// once), the page is read-only, the assessment query is held view-only
// and closing writes nothing; the ESE rule of a loaded row is shown on
// the screen only.
#include <QCheckBox>
#include <QMap>

#include "assessments/questionnaire.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"
#include "platform/ui/dataeditors.h"

class QMenuBar;
class QMenu;
class QScrollArea;
class QAction;
class QPushButton;
namespace hv::db {
class DataSet;
}
namespace hv::ui {
class DBLookupCombo;
}

namespace hv::assessments {
class TAssessmentReports;

// A box of an answer group: after the officer's click (mouse released) or
// key (released) the interview applies the group's rule.
class TAnswerBox : public hv::ui::DBCheckBox {
  Q_OBJECT
 public:
  using DBCheckBox::DBCheckBox;
  std::function<void(TAnswerBox *)> onMouseUp;
  std::function<void(TAnswerBox *, int key)> onKeyUp;

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override;
  void keyReleaseEvent(QKeyEvent *e) override;
};

}  // namespace hv::assessments

class TfrmKRInmateAssessment : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRInmateAssessment(QWidget *parent = nullptr);
  ~TfrmKRInmateAssessment() override;

  // Creates the form, shows it modally, frees it; the modal result, 3 after
  // a reported error.
  static int ViewInmateAssessment();

  QMenuBar *MainMenu = nullptr;
  QMenu *mnuPrint = nullptr;
  QAction *mnuPrintAsseesRpt = nullptr, *BlankInmateAssessmentReport1 = nullptr, *actExit = nullptr,
          *actPrint = nullptr;
  QScrollArea *sbxAssesmentReport = nullptr;
  QWidget *pnlQuestions = nullptr;  // the scroll box's page: disabled without the add/edit right
  hv::ui::DBLookupCombo *dbedtInterviewedBy = nullptr;

  // The box of an option's column ("dbcx" + column is its object name).
  hv::assessments::TAnswerBox *AnswerBox(const QString &column) const { return boxes_.value(column.toUpper()); }
  QWidget *Editor(const QString &column) const { return editors_.value(column.toUpper()); }
  const hv::assessments::TQuestionnaire &Questionnaire() const { return q_; }
  hv::assessments::TAssessmentReports &Reports() { return *reports_; }

  void InitializeAssesmentReport();
  void mnuPrintAsseesRptClick();
  void BlankInmateAssessmentReport1Click();
  void dbedtInterviewedByCloseUp();
  void actExitExecute();
  void actPrintUpdate();

  void done(int r) override;

 protected:
  TfrmKRInmateAssessment(const hv::assessments::TQuestionnaire &q, const QString &className, QWidget *parent);
  void showEvent(QShowEvent *e) override;

 private:
  void build();
  void FormCreate();
  void FormShow();
  QWidget *buildLine(const hv::assessments::TQuestionLine &line, QWidget *page);
  void boxMouseUp(hv::assessments::TAnswerBox *box);
  void boxKeyUp(hv::assessments::TAnswerBox *box, int key);
  void diplomaYes(bool cleared);
  void setEseEnabled(bool on);
  void warn(const std::exception &e, const char *handler);
  hv::db::DataSet &row() const;
  // The officer may change the interview: his rights, and its lock not
  // refused.
  bool CanEdit() const;
  // Puts the interview into edit under its record lock; a lock refused or
  // a row deleted meanwhile leaves the page read-only.
  void EditUnderItsLock(const char *handler);

  const hv::assessments::TQuestionnaire &q_;
  QString className_;
  QMap<QString, hv::assessments::TAnswerBox *> boxes_;
  QMap<QString, QWidget *> editors_;
  std::unique_ptr<hv::assessments::TAssessmentReports> reports_;
  TViewOnlyHolds viewOnly_{this};  // the assessment query, while the interview may not be changed
  // A save (a print's, the way out's) that finds the interview deleted by
  // another workstation is told once, by the save; the page then only
  // shows the officer's answers, and leaving asks nothing more.
  std::unique_ptr<TRowGoneHold> rowGone_;
  bool shown_ = false, closing_ = false;
};

// The PREA version: the same record, rules and printing, its own sections
// and layouts.
class TfrmKRInmateAssessment_PREA : public TfrmKRInmateAssessment {
  Q_OBJECT
 public:
  explicit TfrmKRInmateAssessment_PREA(QWidget *parent = nullptr);
  static int ViewInmateAssessment();
};
