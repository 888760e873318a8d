#pragma once
// "Records Selection": the assessment records of the booking in view. In
// interview mode it lists the booking's classification interviews (KRAsses
// rows of the booking data module's assessment query) and opens them in the
// housing and needs questionnaire, its PREA version or the site's own
// interview form; in custody mode (the booking data module's
// xbCustodyAssessment) it lists the booking's custody classifications and
// opens them in the custody classification window. Adds, copies and deletes
// write their audit rows in the transaction that writes the record.
#include <QDateTime>

#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/forms/themeforms.h"

class QAction;
class QMenu;
namespace hv::ui {
class Action;
class ActionButton;
class DataGrid;
}  // namespace hv::ui

// The master name index's identification type of a person's SPN.
inline constexpr char kSpnIdentificationType[] = "2nNBcebib7YB1P4qgjsEBs";
// The agency of a new interview when no agency is marked primary.
inline constexpr char kNoPrimaryAgency[] = "PRIMARY AGENCY NOT AVAILABLE";

class TfrmAssesSelection : public TOrnThemeForm {
  Q_OBJECT
 public:
  // `useDefForm`: one of the fixed questionnaires (`defaultFormPREA`: the
  // PREA one) rather than the site's form that is current in the jail
  // configuration's form list.
  TfrmAssesSelection(bool useDefForm, bool defaultFormPREA, QWidget *parent = nullptr);
  ~TfrmAssesSelection() override;

  // Shows the window modally for the booking in view; its modal result.
  static int ShowAssessmentSelection(bool AUseDefaultForm, bool ADefaultFormPREA);
  // Makes ShowAssessmentSelection the record view's assessment records.
  static void Install();

  bool CustodyMode() const { return custodyMode_; }

  hv::ui::DataGrid *dbgInterview = nullptr, *dbgCustody = nullptr;
  hv::ui::ActionButton *btnAdd = nullptr, *btnView = nullptr, *btnDelete = nullptr, *btnCopy = nullptr,
                       *btnClose = nullptr;
  // "Design Form": the site's form in its edit mode with the form designer;
  // only on the site's own form, for an officer holding the jail
  // configuration right (null otherwise).
  hv::ui::ActionButton *btnDesignForm = nullptr;
  hv::ui::Action *actDesignForm = nullptr;
  hv::ui::Action *actAddRecord = nullptr, *actViewRecord = nullptr, *actDeleteRecord = nullptr,
                 *actCopyRecord = nullptr, *actClose = nullptr, *actAddCustodyAssessRec = nullptr,
                 *actViewCustodyAssessRec = nullptr, *actDeleteCustodyAssessRec = nullptr;
  QMenu *pmSort = nullptr;
  QAction *miByDate = nullptr, *miByTime = nullptr;

  void actAddRecordExecute();
  void actViewRecordExecute();
  void actDeleteRecordExecute();
  void actCopyRecordExecute();
  void actDesignFormExecute();
  void actAddCustodyAssessRecExecute();
  void actViewCustodyAssessRecExecute();
  void actDeleteCustodyAssessRecExecute();
  void SortBy(QAction *item, const QString &orderBy);
  // The print audit row of the interview form that printed.
  void LogAssessmentPrint();

  // The person's SPN in the master name index; empty when there is none.
  static QString LookUpSpn(const QString &mniNo);
  // ORG of the agency marked primary, or kNoPrimaryAgency.
  static QString PrimaryAgency();

 private:
  void buildActions();
  void buildLayout();
  // Opens the current interview in its form; `design`: the site's form in
  // its edit mode with the designer.
  // `shown`, when given, runs once the interview is about to be shown
  // (not for a stored form refused before anything is shown).
  void OpenRecord(bool design = false, const std::function<void()> &shown = {});
  void ViewCustodyRecord();
  void wireUpdates();

  bool FUseDefForm = true;
  bool FDefaultFormPREA = false;
  bool custodyMode_ = false;
  // The records follow the booking in view: none is added, copied or
  // deleted here once it is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};
