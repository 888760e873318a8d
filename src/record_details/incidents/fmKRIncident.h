#pragma once
// The incident report form: one incident of the incident data module with
// its general information and the signing roles, the persons involved,
// the narratives, the institutional charges and the attachments, and the
// approval of the report. It opens read-only; Edit unlocks it while the
// report is not approved.
#include <QDateTime>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

#include "booking_data/viewonlyholds.h"
#include "platform/db/connection.h"
#include "foundation/forms/themeforms.h"

class QComboBox;
class QLabel;
class QMenuBar;
class QTabWidget;
class QWidget;
class TdtmKRIncident;
class TfraAttachments;
namespace hv::ui {
class Action;
class ActionButton;
class DataGrid;
class DBCheckBox;
class DBDateTimePicker;
class DBEdit;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

// The charge of an incident, edited in a modal dialog over the incident
// module's charges.
class TfrmIncCharge : public TOrnThemeForm {
  Q_OBJECT
 public:
  TfrmIncCharge(TdtmKRIncident &dm, QWidget *parent = nullptr);
  hv::ui::DBLookupCombo *dlcChargeType = nullptr;
  hv::ui::DBEdit *edtDescription = nullptr, *edtPenalty = nullptr;
  hv::ui::DBMemo *memComments = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 private:
  TdtmKRIncident &dm_;
};

class TfrmKRIncident : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRIncident(TdtmKRIncident &dm, QWidget *parent = nullptr);
  ~TfrmKRIncident() override;

  TdtmKRIncident &dm() const { return dm_; }

  // The officer's level of the right to approve reports (handed to the
  // narrative editor).
  QString xsApproveReport;

  // Approves (true) or unapproves (false) the report, as the menu does;
  // false when nothing was changed (refused, told, or not asked for).
  // `withIt` (an unapproval's only) writes further rows in the unapproval's
  // own transaction: either refused, nothing of either is stored.
  bool MarkIncidentApproved(bool bValue, const std::function<void()> &withIt = {});
  bool Approved() const;
  // Runs `change` while the report's record lock is held, after reading
  // the report's approval again under it: a report approved meanwhile (on
  // another workstation) refuses the change (false), is shown as stored
  // and only shown from then on. The narrative editor asks it too.
  bool UnlessApproved(const std::function<void()> &change);
  // Whether the report is shown for viewing only (nothing of it changes).
  bool ViewOnly() const { return viewOnly_.holding(); }
  // Whether a write found the report deleted by another workstation while
  // the form showed it: from then on it only shows what it read.
  bool Deleted() const { return deleted_; }
  // Whether the range of occurrence lies (partly) after now.
  bool RangeOfOccurrenceInFuture() const;
  // Sets the caption from the incident's booking.
  void SetCaption();

  // One signing role: caption, officer look-up and personnel number.
  struct TRoleRow {
    const char *key;         // its caption's key in [REPORTS]
    const char *allName;     // whole-name column
    const char *number;      // personnel-number column
    QLabel *caption = nullptr;
    hv::ui::DBLookupCombo *lookup = nullptr;
    QLabel *numberLabel = nullptr;
    hv::ui::DBEdit *numberEdit = nullptr;
  };
  TRoleRow roles[7] = {{"ReportingOfficerSignatureLabel", "REPOFFICERALLNAME", "OFFPERNO"},
                       {"SupervisorSignatureLabel", "REPTSUPALLNAME", "SUPPERNO"},
                       {"SecuritySergeantSignatureLabel", "SECURITYSGTALLNAME", "SECURITYSGTPERNO"},
                       {"ShiftCommanderSignatureLabel", "SHIFTCOMMANDERALLNAME", "SHIFTCOMMANDERPERNO"},
                       {"LieutenantSignatureLabel", "LIEUTENANTALLNAME", "LIEUTENANTPERNO"},
                       {"DivisionCommanderSignatureLabel", "DIVISIONCOMMANDERALLNAME", "DIVISIONCOMMANDERPERNO"},
                       {"DepartmentDirectorSignatureLabel", "DEPARTMENTDIRECTORALLNAME", "DEPARTMENTDIRECTORPERNO"}};

  // Controls.
  QMenuBar *mnuMain = nullptr;
  QLabel *lblStatus = nullptr;
  QTabWidget *pgcIncident = nullptr;
  QWidget *tsGeneral = nullptr, *tsPersons = nullptr, *tsNarrative = nullptr, *tsCharges = nullptr,
          *tsAttachments = nullptr;
  QWidget *pnlGeneral = nullptr, *pnlPersonsButtons = nullptr, *pnlCharges = nullptr;
  hv::ui::DBDateTimePicker *dtpFromDate = nullptr, *dtpFromTime = nullptr, *dtpToDate = nullptr, *dtpToTime = nullptr,
                           *dtpReportedDate = nullptr, *dtpReportedTime = nullptr, *dtpCompletedDate = nullptr,
                           *dtpCompletedTime = nullptr;
  hv::ui::DBEdit *edtShortDesc = nullptr, *edtIncLocation = nullptr, *edtCaseNo = nullptr, *edtWitness1 = nullptr,
                 *edtWitness2 = nullptr;
  hv::ui::DBLookupCombo *dlcLocation = nullptr;
  QComboBox *cboIncidentType = nullptr;
  hv::ui::DBCheckBox *chkContraband = nullptr, *chkAttached = nullptr, *chkSOContacted = nullptr,
                     *chkDisciplinaryHearing = nullptr, *chkVictimsWillCharge = nullptr;
  hv::ui::DataGrid *dbgrdPersonsInvolved = nullptr, *dbgrdNarratives = nullptr, *dbgrdCharges = nullptr;
  hv::ui::ActionButton *btnAddPerson = nullptr, *btnDeletePerson = nullptr, *btnStatement = nullptr,
                       *btnMNIRecord = nullptr, *btnAddNarrative = nullptr, *btnDeleteNarrative = nullptr,
                       *btnViewNarrative = nullptr, *btnAddCharge = nullptr, *btnDeleteCharge = nullptr,
                       *btnEditCharge = nullptr;
  TfraAttachments *fraAttachments = nullptr;

  // Commands.
  hv::ui::Action *actMarkApproved = nullptr, *actEdit = nullptr, *actExit = nullptr, *actAddPersonInvolved = nullptr,
                 *actDeletePersonInvolved = nullptr, *actStatement = nullptr, *actMNIRecord = nullptr,
                 *actAddNarrative = nullptr, *actDeleteNarrative = nullptr, *actViewNarrative = nullptr,
                 *actAddCharge = nullptr, *actDeleteCharge = nullptr, *actEditCharge = nullptr;

  // Handlers.
  void actEditExecute();
  void actExitExecute();
  void actAddPersonInvolvedExecute();
  void actDeletePersonInvolvedExecute();
  void actStatementExecute();
  void actMNIRecordExecute();
  void actAddNarrativeExecute();
  void actViewNarrativeExecute();
  void actDeleteNarrativeExecute();
  void actAddChargeExecute();
  void actEditChargeExecute();
  void actDeleteChargeExecute();
  void cboIncidentTypeChange(const QString &text);
  void RoleCloseUp(int role);
  void UpdateStatusLabel();

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void reject() override;

 private:
  QWidget *buildGeneralPage();
  QWidget *buildPersonsPage();
  QWidget *buildNarrativePage();
  QWidget *buildChargesPage();
  void buildActions();
  void SetupRoleRows();
  void FillIncidentTypes();
  void FormShow();
  // Ends pending edits before the window closes; false (the window stays)
  // when the range of occurrence lies in the future.
  bool SaveBeforeClose();
  void SetEditing(bool on);
  void DeletePersonInvolved();
  // Appends a new narrative row of the report for the narrative editor.
  void AppendNarrative();
  // Deletes the current narrative once the officer confirms twice.
  void DeleteNarrative();
  // Whether the report is approved as stored now (read on the jail
  // connection, inside its transaction when one is open).
  bool StoredApproved();
  // Tells the officer the report is approved and shows it as stored:
  // pending changes are dropped, Edit and the changes it allows are off.
  void ShowApprovedAsStored();
  // Whether a narrative of the report is not finished, as stored now.
  bool StoredUnfinishedNarrative();
  // Runs the charge dialog; true when a charge was kept.
  bool RunChargeDialog(const QString &caption, const std::function<void()> &withPost = {});
  void ApplyFieldFormats();
  // Every write the form and the windows it opens send passes here first:
  // one that changes anything of the database (a record lock, a temporary
  // table aside) finds the report still stored, read in the write's own
  // transaction, under its lock; else ReportDeleted.
  void CheckReportStoredBeforeWrite(hv::db::Connection &sender, const QVector<hv::db::WriteTarget> &targets);
  // The report was found deleted by another workstation: the form (and
  // every window open from it) only shows from now on, its title says so,
  // its change commands go off, and the write that found it is refused
  // with the news, which the path that met it tells once.
  [[noreturn]] void ReportDeleted();
  // The report is gone: its pages list none of its rows (the report, its
  // persons, narratives and charges) until the form goes, whatever reads
  // them again meanwhile. A row the officer was editing stays shown, held,
  // until its edit is dropped.
  void ListNothingOfDeletedReport();
  TListedNothing listedNothing_;

  TdtmKRIncident &dm_;
  bool shown_ = false;
  bool editing_ = false;
  bool shownApproved_ = false;  // the status label reads APPROVED
  TViewOnlyHolds viewOnly_{this};  // the incident's rows, when it is only shown
  std::unique_ptr<TLockRefusalHold> lockRefusal_;
  bool closing_ = false;
  // The report's key, as the form read it, and its writes' check.
  QString reportKey_;
  // Shown over no stored report: every write of the form is refused.
  bool noStoredReport_ = false;
  std::unique_ptr<hv::db::WriteCheck> storedCheck_;
  bool checkingReport_ = false;
  // The transaction in which the report was last found stored.
  QPointer<hv::db::Connection> reportCheckedIn_;
  bool deleted_ = false;
  // Once deleted: no write of the program but an audit row goes.
  std::unique_ptr<hv::db::WriteHold> deletedHold_;
};

// Shows the incident open in `dm` (its tblIncide) modally: the routine the
// incident module's ViewIncidentReport runs.
void ShowIncidentReport(TdtmKRIncident &dm);
// Registers the form with the incident module.
void InstallIncidentReportForm();
