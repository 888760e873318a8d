#pragma once
// The inmate event frame: one event of a booking in the record-details
// window, with its report and occurrence times, the reporting and
// supervising officers, the location, the incident, discipline and use of
// force flags, the seven use-of-force answers and the comments; the
// persons involved with their statements; the copies of the event for the
// other persons; the incident report made from the event; the event
// report; and the launchers of the event's disciplinary reports, warnings
// and the gain or loss days of the sentencing library.
//
// All data lives in the booking data module (qryEvent, qryEvnPer and its
// scratch queries); the frame owns no dataset.
#include <QFrame>
#include <QHash>
#include <QPixmap>

#include <functional>

#include "booking_data/viewonlyholds.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QPushButton;
namespace hv::ui {
class Action;
class ActionButton;
class DataGrid;
class DBCheckBox;
class DBDateTimePicker;
class DBEdit;
class DBLookupCombo;
class DBMemo;
struct CellInfo;
struct CellStyle;
}  // namespace hv::ui
namespace hv::report {
class Report;
}

class TfraEvents : public QFrame {
  Q_OBJECT
 public:
  explicit TfraEvents(QWidget *parent = nullptr);
  ~TfraEvents() override;

  // ---- Pages ---------------------------------------------------------------
  QTabWidget *pgctrlEvents = nullptr;  // "Record", "Use of force", "Comments"
  QGroupBox *grpInfo = nullptr, *grpPersons = nullptr, *grpComments = nullptr;
  hv::ui::DBDateTimePicker *dtpReportDate = nullptr, *dtpReportTime = nullptr, *dtpOccurFromDate = nullptr,
                           *dtpOccurFromTime = nullptr, *dtpOccurToDate = nullptr, *dtpOccurToTime = nullptr;
  hv::ui::DBLookupCombo *dlsReportOff = nullptr, *dlsSupervisorName = nullptr, *dlsIncidentLocation = nullptr;
  hv::ui::DBEdit *edtReportOffNo = nullptr, *edtSupervisorNo = nullptr, *edtLocationOld = nullptr;
  hv::ui::DBCheckBox *chkIncident = nullptr, *chkDiscipline = nullptr, *chkUseOfForce = nullptr;
  hv::ui::ActionButton *btnAdjustGainDays = nullptr;
  // The use-of-force questions, one tab each (index 0 to 6).
  QTabWidget *tabUseOfForce = nullptr;
  hv::ui::DBMemo *dmmQuestion[7] = {};      // the "Question (n) Comments" memo of each tab
  hv::ui::DBMemo *dmmTreatmentType = nullptr;  // tab 4: type of treatment
  hv::ui::DBCheckBox *chkEMS = nullptr, *chkHospitalER = nullptr, *chkMedicalClinic = nullptr,
                     *chkJailHospital = nullptr, *chkInjuriesPicture = nullptr;
  hv::ui::DBMemo *dmmComments = nullptr;
  // Persons involved.
  hv::ui::DataGrid *dgrdEVNPer = nullptr;
  // The images of the grid's Incident column: 11 a person copied into the
  // incident report, 12 a person the event was copied to.
  QHash<int, QPixmap> imlPersons;
  QPushButton *pbAddInc_Per = nullptr, *pbDelInc_Per = nullptr, *pbIncState = nullptr;
  // Side buttons.
  QPushButton *bbEdtEvent = nullptr, *bbSaveEvent = nullptr, *bbViewIncident = nullptr, *bbAddIncident = nullptr,
              *bbViewOrPrintTickets = nullptr, *bbDisciplinaryForms = nullptr, *bbSaveAndExit = nullptr,
              *bbEXIT = nullptr;
  hv::ui::ActionButton *bbPrintEvent = nullptr, *bbSpellCheck = nullptr;
  hv::ui::Action *actSpellCheck = nullptr, *actAdjustGainDays = nullptr, *actPrintEvent = nullptr;

  // ---- Operations -----------------------------------------------------------
  // Rights, the linked incident and the buttons; the host calls it once.
  void InitializeEventRecordSecurity();
  // Enables editing when allowed and puts the event row into edit.
  void SetEventEdit();
  void SetFocusOnUseOfForcetab();
  // Occurrence date, reporting officer (name and number) and a location;
  // otherwise "Not all info has been entered." and false.
  bool EventHasMinimalInfo();
  bool IncidentForThisEvent() const { return FIncidentForThisEvent; }
  // Both incident and booking rights "FA", the booking neither released
  // nor opened read-only.
  bool FullRights() const;
  // Why the event and its persons may not be changed here (empty with full
  // rights): what the statement editor of a person is opened with.
  QString ViewOnlyReason() const;
  // "[" + count + "] Infraction Warnings" for the booking and event.
  void RefreshTicketsCaption();

  // ---- Handlers --------------------------------------------------------------
  void bbEdtEventClick();
  void bbSaveEventClick();
  void bbEXITClick();
  void bbSaveAndExitClick();
  void dlsReportOffCloseUp(bool modified);
  void dlsSupervisorNameCloseUp(bool modified);
  void dlsIncidentLocationCloseUp(bool modified);
  void pgctrlEventsChange();
  void actSpellCheckUpdate();
  void actSpellCheckExecute();
  void actAdjustGainDaysUpdate();
  void actAdjustGainDaysExecute();
  void bbViewIncidentClick();
  void bbDisciplinaryFormsClick();
  void bbViewOrPrintTicketsClick();
  // Persons involved.
  void pbAddInc_PerClick();
  void pbDelInc_PerClick();
  void pbIncStateClick();
  void dgrdEVNPerCalcCellColors(const hv::ui::CellInfo &cell, hv::ui::CellStyle &style);
  // Copies and the incident.
  void btnExptEventClick();
  void bbAddIncidentClick();
  // The event report.
  void actPrintEventExecute();

  // The narrative an incident made from the current event starts with.
  static QString EventNarrative();

  // ---- Windows of later versions ---------------------------------------------
  // The event's disciplinary reports and its warnings; until a window
  // registers, the officer is told that it is not available.
  using TEventListRoutine = std::function<void()>;
  static void RegisterDisciplinaryForms(TEventListRoutine routine);
  static void RegisterInfractionWarnings(TEventListRoutine routine);
  // The signature step of the event report (tests replace it).
  using TSignatureStep = std::function<void(const QString &caption, const QString &reportKey, hv::report::Report *)>;
  static TSignatureStep &SignatureStep();

 signals:
  // The window is to close with this modal result.
  void closeRequested(int modalResult);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *buildRecordPage();
  QWidget *buildUseOfForcePage();
  QWidget *buildCommentsPage();
  QWidget *buildSidePanel();
  void SetIncidentForThisEvent(bool value);
  // The Info group's controls, editable or not.
  void SetInfoEnabled(bool enabled);
  // Posts the event and the current person with their audit rows (note
  // "Save So Far" or "Save and Exit"); false when a post failed. Unless
  // the window is being left, an event being edited stays in edit under
  // the lock it held throughout: the window still takes input.
  bool SaveEventAndPerson(const QString &note, bool leaving = false);
  // Stores the event being edited (an untouched edit stores nothing) with
  // what `audit` writes, in one transaction; unless the window is being
  // left, the event stays in edit under the lock it held throughout. A
  // failed save keeps the officer's values in edit, under that lock.
  void StoreEvent(const std::function<void()> &audit, bool leaving = false);
  void warn(const std::exception &e, const char *handler);
  hv::ui::DBMemo *visibleUseOfForceMemo() const;

  // Whether a person owns the event (by event key and person), read once.
  QHash<QString, bool> ownsEvent_;
  bool FIncidentForThisEvent = false;
  TViewOnlyHolds FViewOnly{this};  // the event and its persons, without the right
  QString FLockRefusedReason;  // the event's record lock was refused
  QString sAddSentenceAdjustmentAccess;
};

