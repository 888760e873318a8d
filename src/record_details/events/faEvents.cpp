/*
 * TfraEvents is the frame that shows and edits one event row (qryEvent of the booking data module)
 * and its persons involved (qryEvnPer). It has three tabs (record, seven use-of-force questions,
 * comments) and a side panel of buttons. Every editor binds directly to those datasets, so nothing
 * is typed until InitializeEventRecordSecurity has set rights and the view-only hold, and Edit
 * Record has taken the row's lock through SetEventEdit. Saving posts the event first and then a
 * pending person, each in a jail transaction with its audit row. Cancel drops both pending
 * changes. Disciplinary forms and infraction warnings open through routines kept in function-local
 * statics, which InstallEventListWindows fills.
 */
#include "record_details/events/faEvents.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "booking_data/dmKarrow.h"
#include "devices/sentencing/sentencinglibrary.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/posttransaction.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/wayout.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/refusal.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/eventsinternal.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace {

// Empty until registered. The launcher tests it and tells the officer the list is unavailable when
// nothing was installed.
TfraEvents::TEventListRoutine &disciplinaryForms() {
  static TfraEvents::TEventListRoutine r;
  return r;
}
TfraEvents::TEventListRoutine &infractionWarnings() {
  static TfraEvents::TEventListRoutine r;
  return r;
}

// Pairs a tab's question text with the qryEvent memo field that holds its comments.
struct Question {
  const char *caption;
  const char *field;
};
// The use-of-force questions, one tab each.
const Question kQuestions[7] = {
    {"(1) Injuries suffered by staff", "STAFFINJURIES"},
    {"(2)  Injuries sustained by the inmate during the incident", "INMATEINJURIES"},
    {"(3) Injuries noted on inmate prior to use of force", "PRIORINMATEINJURIES"},
    {"(4) Medical treatment offered to inmate", "MEDICALTREATMENTOFFERED"},
    {"(5) List medical personnel administering medical treatment", "TREATMENTPERSONAL"},
    {"(6) Narrative justification for the use of force", "USEOFFORCEJUSTIF"},
    {"(7) Oral interview with inmate involved", "INMATEINTERVIEW"},
};

// Indexes of pgctrlEvents' pages; they follow the order of the addTab calls in the constructor.
constexpr int kRecordPage = 0, kUseOfForcePage = 1, kCommentsPage = 2;

}  // namespace

// Registering again replaces the earlier routine.
void TfraEvents::RegisterDisciplinaryForms(TEventListRoutine routine) { disciplinaryForms() = std::move(routine); }
void TfraEvents::RegisterInfractionWarnings(TEventListRoutine routine) { infractionWarnings() = std::move(routine); }

// ---- Layout --------------------------------------------------------------------------------

TfraEvents::TfraEvents(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("fraEvents"));
  TdtmKarrow &dm = *dtmKarrow;

  // Each action's update handler decides its own enabled state. The buttons built from these
  // actions follow it.
  actSpellCheck = new hv::ui::Action(QStringLiteral("Spell Chec&k"), this);
  actSpellCheck->setObjectName(QStringLiteral("actSpellCheck"));
  actSpellCheck->setOnExecute([this] { actSpellCheckExecute(); });
  actSpellCheck->setOnUpdate([this] { actSpellCheckUpdate(); });
  actAdjustGainDays = new hv::ui::Action(QStringLiteral("Adjust Gain Or Loss Days"), this);
  actAdjustGainDays->setObjectName(QStringLiteral("actAdjustGainDays"));
  actAdjustGainDays->setOnExecute([this] { actAdjustGainDaysExecute(); });
  actAdjustGainDays->setOnUpdate([this] { actAdjustGainDaysUpdate(); });
  actPrintEvent = new hv::ui::Action(QStringLiteral("&Print Event"), this);
  actPrintEvent->setObjectName(QStringLiteral("actPrintEvent"));
  actPrintEvent->setOnExecute([this] { actPrintEventExecute(); });

  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  pgctrlEvents = new QTabWidget(this);
  pgctrlEvents->setObjectName(QStringLiteral("pgctrlEvents"));
  pgctrlEvents->addTab(buildRecordPage(), QStringLiteral("Record"));
  pgctrlEvents->addTab(buildUseOfForcePage(), QStringLiteral("Use of force"));
  pgctrlEvents->addTab(buildCommentsPage(), QStringLiteral("Comments"));
  // A page change resets the use-of-force tab to its first question and re-evaluates spell check.
  connect(pgctrlEvents, &QTabWidget::currentChanged, this, [this] { pgctrlEventsChange(); });
  h->addWidget(pgctrlEvents, 1);
  h->addWidget(buildSidePanel());

  // Esc (except while a memo has the focus), the close box and Alt+F4 are
  // the Cancel button's.
  hv::ui::installWayOut(this, [this] { bbEXIT->click(); });
  // Editing starts from "Edit Record".
  SetInfoEnabled(false);
  // Everything editable starts disabled. InitializeEventRecordSecurity and SetEventEdit enable
  // parts according to rights.
  grpPersons->setEnabled(false);
  grpComments->setEnabled(false);
  tabUseOfForce->setEnabled(false);
  for (QPushButton *b : {bbEdtEvent, bbSaveEvent, bbViewIncident, bbAddIncident, bbViewOrPrintTickets,
                         bbDisciplinaryForms, bbSaveAndExit})
    b->setEnabled(false);
  // An event held view-only while the window is open (the booking found
  // released or deleted elsewhere) offers no edit from then on.
  connect(&dm.qryEvent, &DataSet::stateChanged, this, [this] {
    // dtmKarrow is checked again because the slot can fire long after construction.
    // bbViewOrPrintTickets and bbDisciplinaryForms stay as they are, since their lists only view.
    if (!dtmKarrow || !dtmKarrow->qryEvent.viewOnly()) return;
    for (QPushButton *b : {bbEdtEvent, bbSaveEvent, bbSaveAndExit, bbAddIncident}) b->setEnabled(false);
  });
}

TfraEvents::~TfraEvents() {
  // Live spelling is detached only when the control it watches lies inside this frame. This
  // happens before the child widgets are destroyed.
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() && dtmSpellCheck->AddictAutoLiveSpell()->control() &&
      isAncestorOf(dtmSpellCheck->AddictAutoLiveSpell()->control()))
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

QWidget *TfraEvents::buildRecordPage() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet *ev = &dm.qryEvent;
  auto *page = new QWidget;
  auto *v = new QVBoxLayout(page);

  grpInfo = new QGroupBox(QStringLiteral("Info"), page);
  grpInfo->setObjectName(QStringLiteral("grpInfo"));
  auto *g = new QGridLayout(grpInfo);
  // The helper lambdas parent their editors to grpInfo, so grpInfo must exist before any of them
  // is called.
  auto picker = [this, ev](hv::ui::PickerKind kind, const char *field, const char *name, bool readOnly) {
    auto *p = new hv::ui::DBDateTimePicker(kind, grpInfo);
    p->setObjectName(QLatin1String(name));
    p->setDataSet(ev);
    p->setDataField(QLatin1String(field));
    p->setEditorReadOnly(readOnly);
    return p;
  };
  auto edit = [this, ev](const char *field, const char *name) {
    auto *e = new hv::ui::DBEdit(grpInfo);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(ev);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(true);
    return e;
  };
  // The officer choosers list the master configuration's employees.
  if (dtmMastCfg && !dtmMastCfg->tblEmpMast.active()) {
    SetTableOrderFields(&dtmMastCfg->tblEmpMast, QStringLiteral("LNAME,FNAME,MNAME"));
    dtmMastCfg->tblEmpMast.open();
  }
  // Without the master configuration module the choosers get no lookup table and list nothing.
  hv::db::DataSet *employees = dtmMastCfg ? &dtmMastCfg->tblEmpMast : nullptr;
  auto officer = [this, ev, employees](const char *field, const char *name) {
    auto *c = new hv::ui::DBLookupCombo(grpInfo);
    c->setObjectName(QLatin1String(name));
    c->setLookupTable(employees);
    c->setLookupField(QStringLiteral("NAME"));
    c->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("Name")),
                    hv::ui::DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("PER. NO."))});
    c->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
    // An officer stored on the event who has left the employee list still
    // shows, and the event keeps him unless another is chosen.
    c->setShowsUnlistedValue(true);
    c->setDataSet(ev);
    c->setDataField(QLatin1String(field));
    return c;
  };
  // Report date and time are shown read-only. Only the occurrence range is typed here.
  dtpReportDate = picker(hv::ui::PickerKind::Date, "REPORTDATE", "dtpReportDate", true);
  dtpReportTime = picker(hv::ui::PickerKind::Time, "REPORTTIME", "dtpReportTime", true);
  dtpOccurFromDate = picker(hv::ui::PickerKind::Date, "OCCURFROMD", "dtpOccurFromDate", false);
  dtpOccurFromTime = picker(hv::ui::PickerKind::Time, "OCCURFROMT", "dtpOccurFromTime", false);
  dtpOccurToDate = picker(hv::ui::PickerKind::Date, "OCCURTOD", "dtpOccurToDate", false);
  dtpOccurToTime = picker(hv::ui::PickerKind::Time, "OCCURTOT", "dtpOccurToTime", false);
  dlsReportOff = officer("REPOFFNAME", "dlsReportOff");
  dlsSupervisorName = officer("SUPOFFNAME", "dlsSupervisorName");
  edtReportOffNo = edit("REPOFFNO", "edtReportOffNo");
  edtSupervisorNo = edit("SUPOFFNO", "edtSupervisorNo");
  // Closing either chooser copies the chosen employee's PERNO into the matching number field
  // through officerChosen.
  connect(dlsReportOff, &hv::ui::DBLookupCombo::closeUp, this, [this](bool m) { dlsReportOffCloseUp(m); });
  connect(dlsSupervisorName, &hv::ui::DBLookupCombo::closeUp, this, [this](bool m) { dlsSupervisorNameCloseUp(m); });

  // The list shows DESCRIPT, and the event stores the chosen tblCFGMOVE row's UNIQUEKEY in
  // FK_CFGMOVE.
  dlsIncidentLocation = new hv::ui::DBLookupCombo(grpInfo);
  dlsIncidentLocation->setObjectName(QStringLiteral("dlsIncidentLocation"));
  dlsIncidentLocation->setLookupTable(dtmJAILCFG ? &dtmJAILCFG->tblCFGMOVE : nullptr);
  dlsIncidentLocation->setLookupField(QStringLiteral("UNIQUEKEY"));
  dlsIncidentLocation->setSelected({hv::ui::DataColumn(QStringLiteral("DESCRIPT"), 40, QStringLiteral("Description"))});
  dlsIncidentLocation->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
  dlsIncidentLocation->setDataSet(ev);
  dlsIncidentLocation->setDataField(QStringLiteral("FK_CFGMOVE"));
  connect(dlsIncidentLocation, &hv::ui::DBLookupCombo::closeUp, this,
          [this](bool m) { dlsIncidentLocationCloseUp(m); });
  // The old free-text LOCATION is shown read-only. Choosing a listed location empties it.
  edtLocationOld = edit("LOCATION", "edtLocationOld");

  auto check = [this, ev](const QString &caption, const char *field, const char *name) {
    auto *c = new hv::ui::DBCheckBox(caption, grpInfo);
    c->setObjectName(QLatin1String(name));
    c->setDataSet(ev);
    c->setDataField(QLatin1String(field));
    return c;
  };
  chkIncident = check(QStringLiteral("Incident"), "INCIDENT", "chkIncident");
  chkDiscipline = check(QStringLiteral("Discipline"), "DISCIPLINE", "chkDiscipline");
  chkUseOfForce = check(QStringLiteral("Use of Force Involved"), "USEOFFORCE", "chkUseOfForce");
  // An ActionButton, so its enabled state follows actAdjustGainDaysUpdate rather than
  // SetInfoEnabled.
  btnAdjustGainDays = new hv::ui::ActionButton(actAdjustGainDays, grpInfo);
  btnAdjustGainDays->setObjectName(QStringLiteral("btnAdjustGainDays"));

  auto label = [this](const QString &caption, QWidget *buddy) {
    auto *l = new QLabel(caption, grpInfo);
    l->setBuddy(buddy);
    return l;
  };
  // Six columns with each label row above its field row. Officer names span two columns and
  // locations span three.
  int r = 0;
  g->addWidget(label(QStringLiteral("Report Date"), dtpReportDate), r, 0);
  g->addWidget(label(QStringLiteral("Report Time"), dtpReportTime), r, 1);
  g->addWidget(label(QStringLiteral("Occur From Date"), dtpOccurFromDate), r, 2);
  g->addWidget(label(QStringLiteral("Occur From Time"), dtpOccurFromTime), r, 3);
  g->addWidget(label(QStringLiteral("Occur To Date"), dtpOccurToDate), r, 4);
  g->addWidget(label(QStringLiteral("Occur To Time"), dtpOccurToTime), r, 5);
  ++r;
  g->addWidget(dtpReportDate, r, 0);
  g->addWidget(dtpReportTime, r, 1);
  g->addWidget(dtpOccurFromDate, r, 2);
  g->addWidget(dtpOccurFromTime, r, 3);
  g->addWidget(dtpOccurToDate, r, 4);
  g->addWidget(dtpOccurToTime, r, 5);
  ++r;
  g->addWidget(label(QStringLiteral("Report Officer Name"), dlsReportOff), r, 0, 1, 2);
  g->addWidget(label(QStringLiteral("Report Officer No"), edtReportOffNo), r, 2);
  g->addWidget(label(QStringLiteral("Supervisor Name"), dlsSupervisorName), r, 3, 1, 2);
  g->addWidget(label(QStringLiteral("Supervisor No"), edtSupervisorNo), r, 5);
  ++r;
  g->addWidget(dlsReportOff, r, 0, 1, 2);
  g->addWidget(edtReportOffNo, r, 2);
  g->addWidget(dlsSupervisorName, r, 3, 1, 2);
  g->addWidget(edtSupervisorNo, r, 5);
  ++r;
  g->addWidget(label(QStringLiteral("Location of Incident "), dlsIncidentLocation), r, 0, 1, 3);
  g->addWidget(label(QStringLiteral("Location of Incident (Backward Compatibility)"), edtLocationOld), r, 3, 1, 3);
  ++r;
  g->addWidget(dlsIncidentLocation, r, 0, 1, 3);
  g->addWidget(edtLocationOld, r, 3, 1, 3);
  ++r;
  auto *flags = new QHBoxLayout;
  // The three flags sit on the left and the days button is pushed to the right by the stretch.
  for (QWidget *w : {static_cast<QWidget *>(chkIncident), static_cast<QWidget *>(chkDiscipline),
                     static_cast<QWidget *>(chkUseOfForce)})
    flags->addWidget(w);
  flags->addStretch(1);
  flags->addWidget(btnAdjustGainDays);
  g->addLayout(flags, r, 0, 1, 6);
  v->addWidget(grpInfo);

  grpPersons = new QGroupBox(QStringLiteral("Persons Involved"), page);
  grpPersons->setObjectName(QStringLiteral("grpPersons"));
  auto *pv = new QVBoxLayout(grpPersons);
  dgrdEVNPer = new hv::ui::DataGrid(grpPersons);
  dgrdEVNPer->setObjectName(QStringLiteral("dgrdEVNPer"));
  // The grid shows qryEvnPer directly, so its rows are the persons of whichever event the data
  // module has loaded.
  dgrdEVNPer->setDataSet(&dm.qryEvnPer);
  {
    using hv::ui::DataColumn;
    // At 1024 pixels every column is in sight, a person number whole.
    dgrdEVNPer->setColumns({DataColumn(QStringLiteral("imgflag"), 6, QStringLiteral("Incident")),
                            DataColumn(QStringLiteral("ST_DATE"), 10, QStringLiteral("Entry Date")),
                            DataColumn(QStringLiteral("ST_TIME"), 10, QStringLiteral("Entry Time")),
                            DataColumn(QStringLiteral("PERECSOID"), 16, QStringLiteral("MNI No.")),
                            DataColumn(QStringLiteral("PERSONTYPE"), 4, QStringLiteral("Type")),
                            DataColumn(QStringLiteral("LNAME"), 13, QStringLiteral("Last Name")),
                            DataColumn(QStringLiteral("FNAME"), 11, QStringLiteral("First Name")),
                            DataColumn(QStringLiteral("MNAME"), 9, QStringLiteral("Middle Name")),
                            DataColumn(QStringLiteral("SSN"), 11, QStringLiteral("SSN"))});
    // Two title lines let the narrow columns keep readable headers.
    dgrdEVNPer->setTitleLines(2);
  }
  // The mark of a person copied into the incident report (11) or given a
  // copy of the event (12).
  {
    // 16 by 16 images painted at run time and keyed by the imgflag value the grid reads.
    const QSize size(16, 16);
    // A report sheet with a red exclamation mark.
    imlPersons.insert(11, hv::ui::DataGrid::paintTitleImage(size, [](QPainter &p) {
      p.setBrush(QColor(255, 255, 255));
      p.setPen(QPen(QColor(64, 64, 64), 1));
      p.drawRect(QRectF(3.5, 1.5, 10, 13));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(204, 0, 0));
      p.drawRect(QRectF(7.5, 3.5, 2, 6));
      p.drawEllipse(QRectF(7.5, 10.5, 2, 2));
    }));
    // Two overlapping sheets in blue: the event went to this person.
    imlPersons.insert(12, hv::ui::DataGrid::paintTitleImage(size, [](QPainter &p) {
      p.setPen(QPen(QColor(0, 0, 128), 1));
      p.setBrush(QColor(170, 200, 255));
      p.drawRect(QRectF(1.5, 1.5, 9, 11));
      p.setBrush(QColor(90, 140, 230));
      p.drawRect(QRectF(5.5, 4.5, 9, 11));
    }));
  }
  // The imgflag column draws the image whose key matches the cell's value instead of showing text.
  dgrdEVNPer->setImageColumn(QStringLiteral("imgflag"), imlPersons);
  // Cell colours come from dgrdEVNPerCalcCellColors.
  dgrdEVNPer->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    dgrdEVNPerCalcCellColors(cell, style);
  };
  // Activating a row opens its statement, the same as the Statement button.
  connect(dgrdEVNPer, &hv::ui::DataGrid::rowActivated, this, [this] { pbIncStateClick(); });
  // Watched in eventFilter, so the Delete key on the grid acts like the Delete button.
  dgrdEVNPer->installEventFilter(this);
  pv->addWidget(dgrdEVNPer, 1);
  auto *legend = new QHBoxLayout;
  legend->addWidget(new QLabel(QStringLiteral("Type of Person:"), grpPersons));
  // Each legend entry is a 12-pixel square filled with its colour, followed by its caption.
  auto square = [this, legend](const QString &caption, const QColor &colour) {
    auto *box = new QLabel(grpPersons);
    box->setFixedSize(12, 12);
    box->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(colour.name()));
    legend->addWidget(box);
    legend->addWidget(new QLabel(caption, grpPersons));
  };
  square(QStringLiteral("Inmate"), QColor(255, 0, 0));
  square(QStringLiteral("Officer"), QColor(0, 128, 0));
  square(QStringLiteral("Visitor"), QColor(0, 0, 255));
  square(QStringLiteral("Original Inmate"), QColor(128, 128, 128));
  legend->addStretch(1);
  // The side panel's buttons own Alt+A, Alt+D and Alt+S: these three take
  // letters of their own.
  pbAddInc_Per = new QPushButton(QStringLiteral("Add Pe&rson"), grpPersons);
  pbAddInc_Per->setObjectName(QStringLiteral("pbAddInc_Per"));
  pbDelInc_Per = new QPushButton(QStringLiteral("De&lete"), grpPersons);
  pbDelInc_Per->setObjectName(QStringLiteral("pbDelInc_Per"));
  pbIncState = new QPushButton(QStringLiteral("S&tatement"), grpPersons);
  pbIncState->setObjectName(QStringLiteral("pbIncState"));
  // Auto-default off, so Enter in an editor does not press them. They stay disabled until
  // SetEventEdit finds full rights.
  for (QPushButton *b : {pbAddInc_Per, pbDelInc_Per, pbIncState}) {
    b->setAutoDefault(false);
    b->setEnabled(false);
    legend->addWidget(b);
  }
  connect(pbAddInc_Per, &QPushButton::clicked, this, [this] { pbAddInc_PerClick(); });
  connect(pbDelInc_Per, &QPushButton::clicked, this, [this] { pbDelInc_PerClick(); });
  connect(pbIncState, &QPushButton::clicked, this, [this] { pbIncStateClick(); });
  pv->addLayout(legend);
  v->addWidget(grpPersons, 1);
  return page;
}

QWidget *TfraEvents::buildUseOfForcePage() {
  DataSet *ev = &dtmKarrow->qryEvent;
  auto *page = new QWidget;
  auto *v = new QVBoxLayout(page);
  tabUseOfForce = new QTabWidget(page);
  tabUseOfForce->setObjectName(QStringLiteral("tabUseOfForce"));
  tabUseOfForce->setDocumentMode(true);
  // All seven questions stay in sight at 1024 pixels: each tab is named by
  // its number, the question itself stands whole above its comments (and
  // in the tab's tool tip).
  tabUseOfForce->setUsesScrollButtons(false);
  // Each memo keeps its vertical scroll bar always on.
  auto memo = [ev](QWidget *parent, const char *field, const QString &name) {
    auto *m = new hv::ui::DBMemo(parent);
    m->setObjectName(name);
    m->setDataSet(ev);
    m->setDataField(QLatin1String(field));
    m->setClearSelectionOnChange(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
  };
  auto check = [ev](QWidget *parent, const QString &caption, const char *field, const char *name) {
    auto *c = new hv::ui::DBCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setDataSet(ev);
    c->setDataField(QLatin1String(field));
    return c;
  };
  // dmmQuestion[i] belongs to tab i. visibleUseOfForceMemo relies on tab index and array index
  // being the same.
  for (int i = 0; i < 7; ++i) {
    auto *tab = new QWidget;
    auto *tv = new QVBoxLayout(tab);
    auto *question = new QLabel(QLatin1String(kQuestions[i].caption), tab);
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    tv->addWidget(question);
    auto *group = new QGroupBox(QStringLiteral("Question (%1) Comments").arg(i + 1), tab);
    auto *gv = new QVBoxLayout(group);
    dmmQuestion[i] = memo(group, kQuestions[i].field, QStringLiteral("dmmUFQuestion%1Comments").arg(i + 1));
    gv->addWidget(dmmQuestion[i]);
    // Question 4 (index 3) also asks where treatment was received and holds a second memo for the
    // treatment type. Spell check then asks which memo to check.
    if (i == 3) {
      auto *where = new QGroupBox(QStringLiteral("Where was treatment received?"), tab);
      auto *wh = new QHBoxLayout(where);
      chkEMS = check(where, QStringLiteral("E.M.S"), "EMS", "chkEMS");
      chkHospitalER = check(where, QStringLiteral("Hospital E.R."), "HOSPITAL_ER", "chkHospitalER");
      chkMedicalClinic = check(where, QStringLiteral("Medical Clinic"), "MEDICALCLINIC", "chkMedicalClinic");
      chkJailHospital = check(where, QStringLiteral("Jail Hospital"), "JAILHOSPITAL", "chkJailHospital");
      for (QWidget *w : {static_cast<QWidget *>(chkEMS), static_cast<QWidget *>(chkHospitalER),
                         static_cast<QWidget *>(chkMedicalClinic), static_cast<QWidget *>(chkJailHospital)})
        wh->addWidget(w);
      wh->addStretch(1);
      tv->addWidget(where);
      tv->addWidget(group, 1);
      auto *type = new QGroupBox(QStringLiteral("What type of treatment inmate received (X-ray, cast, etc.)"), tab);
      auto *tyv = new QVBoxLayout(type);
      dmmTreatmentType = memo(type, "MEDICALTREATMENTTYPE", QStringLiteral("dmmTreatmentType"));
      tyv->addWidget(dmmTreatmentType);
      tv->addWidget(type, 1);
    } else {
      tv->addWidget(group, 1);
      // Question 5 (index 4) adds the check box for a picture taken before treatment, below its
      // comments.
      if (i == 4) {
        chkInjuriesPicture = check(tab, QStringLiteral("Was a Picture Taken Prior To Medical Treatment"),
                                   "INJURIESPICTURE", "chkInjuriesPicture");
        tv->addWidget(chkInjuriesPicture);
      }
    }
    tabUseOfForce->addTab(tab, QStringLiteral("Question %1").arg(i + 1));
    // Tab i was just added as the i-th tab, so the tool tip index matches.
    tabUseOfForce->setTabToolTip(i, QLatin1String(kQuestions[i].caption));
  }
  v->addWidget(tabUseOfForce);
  return page;
}

QWidget *TfraEvents::buildCommentsPage() {
  auto *page = new QWidget;
  auto *v = new QVBoxLayout(page);
  grpComments = new QGroupBox(QStringLiteral("Comments"), page);
  grpComments->setObjectName(QStringLiteral("grpComments"));
  auto *gv = new QVBoxLayout(grpComments);
  dmmComments = new hv::ui::DBMemo(grpComments);
  dmmComments->setObjectName(QStringLiteral("dmmComments"));
  // Bound to qryEvent's COMMENTS, like every other editor of the event.
  dmmComments->setDataSet(&dtmKarrow->qryEvent);
  dmmComments->setDataField(QStringLiteral("COMMENTS"));
  dmmComments->setClearSelectionOnChange(true);
  dmmComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  gv->addWidget(dmmComments);
  v->addWidget(grpComments);
  return page;
}

QWidget *TfraEvents::buildSidePanel() {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlSide"));
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // Each button is added in creation order, with auto-default off.
  auto button = [panel, v](const QString &caption, const char *name) {
    auto *b = new QPushButton(caption, panel);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    v->addWidget(b);
    return b;
  };
  bbEdtEvent = button(QStringLiteral("&Edit Record"), "bbEdtEvent");
  bbSaveEvent = button(QStringLiteral("&Save So Far"), "bbSaveEvent");
  bbViewIncident = button(QStringLiteral("View Linked Incident Report"), "bbViewIncident");
  bbAddIncident = button(QStringLiteral("&Add Incident Report"), "bbAddIncident");
  bbViewOrPrintTickets = button(QStringLiteral("[0] Infraction &Warnings"), "bbViewOrPrintTickets");
  bbDisciplinaryForms = button(QStringLiteral("&Disciplinary Forms"), "bbDisciplinaryForms");
  bbSaveAndExit = button(QStringLiteral("Save And E&xit"), "bbSaveAndExit");
  bbPrintEvent = new hv::ui::ActionButton(actPrintEvent, panel);
  bbPrintEvent->setObjectName(QStringLiteral("bbPrintEvent"));
  v->addWidget(bbPrintEvent);
  bbSpellCheck = new hv::ui::ActionButton(actSpellCheck, panel);
  bbSpellCheck->setObjectName(QStringLiteral("bbSpellCheck"));
  v->addWidget(bbSpellCheck);
  v->addStretch(1);
  // Cancel is added after the stretch, so it sits at the bottom of the panel.
  bbEXIT = button(QStringLiteral("Cancel"), "bbEXIT");
  connect(bbEdtEvent, &QPushButton::clicked, this, [this] { bbEdtEventClick(); });
  connect(bbSaveEvent, &QPushButton::clicked, this, [this] { bbSaveEventClick(); });
  connect(bbViewIncident, &QPushButton::clicked, this, [this] { bbViewIncidentClick(); });
  connect(bbAddIncident, &QPushButton::clicked, this, [this] { bbAddIncidentClick(); });
  connect(bbViewOrPrintTickets, &QPushButton::clicked, this, [this] { bbViewOrPrintTicketsClick(); });
  connect(bbDisciplinaryForms, &QPushButton::clicked, this, [this] { bbDisciplinaryFormsClick(); });
  connect(bbSaveAndExit, &QPushButton::clicked, this, [this] { bbSaveAndExitClick(); });
  connect(bbEXIT, &QPushButton::clicked, this, [this] { bbEXITClick(); });
  return panel;
}

// Only an unmodified Delete on the persons grid is taken over. It is consumed even when the Delete
// button is disabled, so the grid never handles it itself. Every other event goes to QFrame.
bool TfraEvents::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == dgrdEVNPer && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      if (pbDelInc_Per->isEnabled()) pbDelInc_Per->click();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}


// ---- Rights and state --------------------------------------------------------------------------

bool TfraEvents::FullRights() const {
  // Unlike EventListRights, the levels are not trimmed here. This also fails while the frame's own
  // view-only hold (FViewOnly) is held, for example after a refused lock.
  const TdtmKarrow &dm = *dtmKarrow;
  return dm.xsKRINSIDAccessLevel == QLatin1String("FA") && dm.xsKRAccessLevel == QLatin1String("FA") &&
         !dm.xbIsRelease && !dm.xbViewMode && !FViewOnly.holding() && HeldRecordViewOnlyReason().isEmpty();
}

// The order matters: a refused lock's reason comes before the booking's reason, and a generic text
// is the fallback when neither applies.
QString TfraEvents::ViewOnlyReason() const {
  if (FullRights()) return {};
  if (!FLockRefusedReason.isEmpty()) return FLockRefusedReason;
  const QString reason = BookingViewOnlyReason(*dtmKarrow, {dtmKarrow->xsKRINSIDAccessLevel});
  return reason.isEmpty() ? QStringLiteral("the event is open for viewing only") : reason;
}

// Resets the cursor first, so that an error thrown under a busy cursor does not leave it showing.
void TfraEvents::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraEvents.") + QLatin1String(handler));
}

void TfraEvents::InitializeEventRecordSecurity() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // "XX" is not "FA", so without the access module the days adjustment stays disabled.
    sAddSentenceAdjustmentAccess =
        dtmAccess ? dtmAccess->GetAccessLevel(dm.xsKRUserName, QStringLiteral("JAIL"), QStringLiteral("SENTENCING"),
                                              QStringLiteral("ADJUST_SENTENCE"))
                  : QStringLiteral("XX");
    // Any KRINCIDE row linking this booking to the event's EVENTNO means an incident report
    // already exists.
    const auto rs = dm.dbJAIL.select(
        QStringLiteral("Select BOOKNO  from KRINCIDE (ReadUncommitted) WHERE BOOKNO = :BOOKNO AND LINK_EVNTNO = "
                       ":LINK_EVNTNO"),
        {{QStringLiteral("BOOKNO"), dm.xsKRNO}, {QStringLiteral("LINK_EVNTNO"), FieldText(dm.qryEvent, "EVENTNO")}});
    SetIncidentForThisEvent(!rs.rows.empty());
    const bool full = FullRights();
    // Without the right, the event and its persons are only shown.
    FViewOnly.release();
    FViewOnly.hold({&dm.qryEvent, &dm.qryEvnPer},
                   full ? QString() : BookingViewOnlyReason(dm, {dm.xsKRINSIDAccessLevel}));
    bbEdtEvent->setEnabled(full);
    bbSaveEvent->setEnabled(full);
    bbSaveAndExit->setEnabled(full);
    // Both lists are always offered; they can be viewed without edit rights.
    bbViewOrPrintTickets->setEnabled(true);
    bbDisciplinaryForms->setEnabled(true);
  } catch (const std::exception &e) {
    warn(e, "InitializeEventRecordSecurity");
  }
}

// Add Incident needs both that no report is linked and full rights. Its caption also tells the
// officer when one exists.
void TfraEvents::SetIncidentForThisEvent(bool value) {
  FIncidentForThisEvent = value;
  bbViewIncident->setEnabled(value);
  bbAddIncident->setEnabled(!value && FullRights());
  bbAddIncident->setText(value ? QStringLiteral("Incident Report Exist") : QStringLiteral("&Add Incident Report"));
}

// The caption shows the booking's count of warnings for this event, for example "[3] Infraction
// Warnings".
void TfraEvents::RefreshTicketsCaption() {
  TdtmKarrow &dm = *dtmKarrow;
  bbViewOrPrintTickets->setText(QStringLiteral("[") + QString::number(dm.GetAmountOfTickets(dm.xsKRNO, dm.xsKREVNNO)) +
                                QStringLiteral("] Infraction Warnings"));
}

// The lock is requested only from browse. A row already in edit or insert keeps its state.
void TfraEvents::SetEventEdit() {
  TdtmKarrow &dm = *dtmKarrow;
  // The row's record lock first: an event another workstation holds stays
  // as stored, and nothing of the window opens for input (the lock is told
  // by the caller).
  if (dm.qryEvent.state() != DataSetState::Edit && dm.qryEvent.state() != DataSetState::Insert) {
    try {
      // The BeginningEdit guard lives only around edit().
      const hv::ui::BeginningEdit beginning;
      dm.qryEvent.edit();
    } catch (const ENvDBLockError &e) {
      // A refused lock is recorded for ViewOnlyReason, holds event and persons as locked, and
      // disables every button that would write. It is then rethrown for the caller's error box.
      FLockRefusedReason = LockedViewOnlyReason(e.message());
      FViewOnly.holdLocked({&dm.qryEvent, &dm.qryEvnPer}, e.message());
      for (QWidget *b : std::initializer_list<QWidget *>{bbEdtEvent, bbSaveEvent, bbSaveAndExit, bbAddIncident})
        b->setEnabled(false);
      throw;
    }
  }
  // Editors open only with full rights. Focus goes to the first field of the page in view.
  if (FullRights()) {
    SetInfoEnabled(true);
    grpPersons->setEnabled(true);
    grpComments->setEnabled(true);
    tabUseOfForce->setEnabled(true);
    for (QPushButton *b : {pbAddInc_Per, pbDelInc_Per, pbIncState}) b->setEnabled(true);
    switch (pgctrlEvents->currentIndex()) {
      case kRecordPage: dtpOccurFromDate->setFocus(); break;
      case kUseOfForcePage: SetFocusOnUseOfForcetab(); break;
      case kCommentsPage: dmmComments->setFocus(); break;
      default: break;
    }
  }
}

// Only direct children of grpInfo are touched, which includes the flag check boxes.
void TfraEvents::SetInfoEnabled(bool enabled) {
  // Every control of the group but the gain or loss days button, which
  // follows its own rights (a released or read-only booking's event is
  // never edited, yet its days may be adjusted).
  for (QWidget *w : grpInfo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w != btnAdjustGainDays) w->setEnabled(enabled);
}

hv::ui::DBMemo *TfraEvents::visibleUseOfForceMemo() const {
  const int i = tabUseOfForce->currentIndex();
  // Guards against -1 when no tab is current.
  return i >= 0 && i < 7 ? dmmQuestion[i] : nullptr;
}

void TfraEvents::SetFocusOnUseOfForcetab() {
  if (hv::ui::DBMemo *m = visibleUseOfForceMemo()) m->setFocus();
}

// Needs the occurrence date, the reporting officer's number and name, and a location, either
// listed or old text. An exception counts as missing info.
bool TfraEvents::EventHasMinimalInfo() {
  try {
    const bool ok = !dtpOccurFromDate->text().trimmed().isEmpty() && !edtReportOffNo->text().trimmed().isEmpty() &&
                    !dlsReportOff->shownText().trimmed().isEmpty() &&
                    (!dlsIncidentLocation->currentText().trimmed().isEmpty() ||
                     !edtLocationOld->text().trimmed().isEmpty());
    if (ok) return true;
    // An event another workstation deleted shows nothing any more: that
    // is what the officer is told, not that its info is missing.
    if (HeldRecordViewOnlyReason() == QLatin1String(kDeletedElsewhereReason))
      hv::ui::refusalBox(QStringLiteral("This event no longer exists: another user has deleted it."));
    else
      hv::ui::informationBox(QStringLiteral("Not all info has been entered."));
    return false;
  } catch (const std::exception &e) {
    warn(e, "EventHasMinimalInfo");
    return false;
  }
}

// ---- Editing, saving, cancelling ---------------------------------------------------------------------

void TfraEvents::bbEdtEventClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // The row records an edit this press began (the event's lock taken):
    // an event already being edited (a new one, or one the officer has
    // typed into) begins nothing, and nothing is recorded for it.
    const DataSetState before = dm.qryEvent.state();
    const bool alreadyEditing = before == DataSetState::Edit || before == DataSetState::Insert;
    SetEventEdit();
    // The persons are re-read and the current person is kept, so the lists reflect what is stored
    // now that the event is locked.
    if (dm.qryEvnPer.active()) RefreshAndRelocate(&dm.qryEvnPer);
    // The audit row is written only when this press moved the event from browse into edit.
    if (alreadyEditing || dm.qryEvent.state() != DataSetState::Edit) return;
    // Audit readers rely on this table and text for an event's edit.
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), QString(), QStringLiteral("Edit Incidents"),
                           QStringLiteral("KRINCIDE"), etUpdate);
  } catch (const std::exception &e) {
    warn(e, "bbEdtEventClick");
  }
}

// Posts the event with `audit` run inside the same transaction. `leaving` decides what happens to
// the row afterwards.
void TfraEvents::StoreEvent(const std::function<void()> &audit, bool leaving) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &ev = dm.qryEvent;
  // An edit in which nothing changed saves nothing, so no audit row says
  // it was; it stays open (and locked) while the window takes input.
  const bool unchanged = ev.active() && ev.state() == DataSetState::Edit && !ev.modified();
  if (unchanged && leaving) ev.cancel();
  if (unchanged || !ev.active() || (ev.state() != DataSetState::Edit && ev.state() != DataSetState::Insert)) return;
  // The window keeps its persons (those of the source event, on the
  // officer's row, a pending statement included): the data module's
  // reloading of an event's lists after a post waits until it closes.
  auto reload = std::exchange(dm.qryEvent.afterPost, nullptr);
  try {
    // When leaving, only the post runs. When staying, the variant that resumes editing is used, so
    // the window keeps taking input.
    if (leaving)
      PostInTransaction(dm.dbJAIL, dm.qryEvent, audit);
    else
      PostInTransactionAndEdit(dm.dbJAIL, dm.qryEvent, audit);
  } catch (...) {
    dm.qryEvent.afterPost = reload;
    throw;
  }
  dm.qryEvent.afterPost = reload;
}

bool TfraEvents::SaveEventAndPerson(const QString &note, bool leaving) {
  TdtmKarrow &dm = *dtmKarrow;
  auto pending = [](DataSet &ds) {
    return ds.active() && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert);
  };
  // Booking and person are read once before any post, so both audit rows carry the same values.
  const QString book = BookingText("BOOKNO"), person = BookingText("ECSOID");
  // The person's untouched edit is let go.
  if (dm.qryEvnPer.active() && dm.qryEvnPer.state() == DataSetState::Edit && !dm.qryEvnPer.modified())
    dm.qryEvnPer.cancel();
  // The event is stored first. A failure there throws before the person is posted.
  StoreEvent(
      [&] {
        dm.WriteKarrowTransLogIn(dm.dbJAIL, book, person, QString(), note, QStringLiteral("KREVENT"), etUpdate);
      },
      leaving);
  // A person in edit or insert is posted in a transaction of its own, with an audit row on
  // KREVNPER.
  if (pending(dm.qryEvnPer))
    PostInTransaction(dm.dbJAIL, dm.qryEvnPer, [&] {
      dm.WriteKarrowTransLogIn(dm.dbJAIL, book, person, QString(), note, QStringLiteral("KREVNPER"), etUpdate);
    });
  // Always true: a failure leaves by exception instead.
  return true;
}

void TfraEvents::bbSaveEventClick() {
  try {
    SaveEventAndPerson(QStringLiteral("Save So Far"));
  } catch (const std::exception &e) {
    warn(e, "bbSaveEventClick");
  }
}

// Saving needs the minimal info. After a save the frame asks to close, and mrAbort is the result
// given on every close here.
void TfraEvents::bbSaveAndExitClick() {
  // Acts on the click alone: tabbing onto the button saves nothing.
  try {
    if (!EventHasMinimalInfo()) return;
    SaveEventAndPerson(QStringLiteral("Save and Exit"), true);
    emit closeRequested(hv::ui::mrAbort);
  } catch (const std::exception &e) {
    warn(e, "bbSaveAndExitClick");
  }
}

// Errors while cancelling are shown, yet the frame still asks to close.
void TfraEvents::bbEXITClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    CancelPending(dm.qryEvent);
    CancelPending(dm.qryEvnPer);
  } catch (const std::exception &e) {
    warn(e, "bbEXITClick");
  }
  emit closeRequested(hv::ui::mrAbort);
}

// ---- Choosers ----------------------------------------------------------------------------------

namespace {

// Copies the chosen employee's PERNO into the event field `numberField`. An emptied chooser clears
// the field.
void officerChosen(hv::ui::DBLookupCombo *chooser, hv::ui::DBEdit *number, const char *numberField) {
  TdtmKarrow &dm = *dtmKarrow;
  if (chooser->shownText().trimmed().isEmpty()) {
    // The officer emptied the list: the number shown goes, and with it the
    // number stored, as an emptied number box would store it; an event is
    // never kept with the number of an officer it no longer shows.
    number->clear();
    // A field already empty is not written, so an event in browse is not put into edit for
    // nothing.
    if (!dm.qryEvent.fieldByName(QLatin1String(numberField)).isNull()) {
      if (dm.qryEvent.state() == DataSetState::Browse) dm.qryEvent.edit();
      dm.qryEvent.fieldByName(QLatin1String(numberField)).setValue(QVariant());
    }
    return;
  }
  // The number of the employee row the chooser shows; an officer no longer
  // listed keeps the number stored with him.
  DataSet *employees = chooser->lookupTable();
  // A row below 0 means the shown officer is not in the employee list. The stored number then
  // stays as it is.
  const int row = chooser->lookupRow();
  const hv::db::Field *perNo = employees && row >= 0 ? employees->findField(QStringLiteral("PERNO")) : nullptr;
  if (!perNo) return;
  // The event is put into edit only when a number will be written.
  if (dm.qryEvent.state() == DataSetState::Browse) dm.qryEvent.edit();
  dm.qryEvent.fieldByName(QLatin1String(numberField)).setValue(employees->valueAt(row, perNo->index()).toString());
}

}  // namespace

void TfraEvents::dlsReportOffCloseUp(bool) {
  try {
    officerChosen(dlsReportOff, edtReportOffNo, "REPOFFNO");
  } catch (const std::exception &e) {
    warn(e, "dlsReportOffCloseUp");
  }
}

void TfraEvents::dlsSupervisorNameCloseUp(bool) {
  try {
    officerChosen(dlsSupervisorName, edtSupervisorNo, "SUPOFFNO");
  } catch (const std::exception &e) {
    warn(e, "dlsSupervisorNameCloseUp");
  }
}

// `modified` false, such as a list closed without a new pick, changes nothing.
void TfraEvents::dlsIncidentLocationCloseUp(bool modified) {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    if (!modified) return;
    // A listed location replaces the old free text.
    if (dm.qryEvent.state() == DataSetState::Browse) dm.qryEvent.edit();
    dm.qryEvent.fieldByName(QStringLiteral("LOCATION")).setValue(QString());
  } catch (const std::exception &e) {
    warn(e, "dlsIncidentLocationCloseUp");
  }
}

void TfraEvents::pgctrlEventsChange() {
  // Opening the use-of-force page always starts at question 1.
  if (pgctrlEvents->currentIndex() == kUseOfForcePage) tabUseOfForce->setCurrentIndex(0);
  actSpellCheck->update();
}

// ---- Spell check --------------------------------------------------------------------------------

void TfraEvents::actSpellCheckUpdate() {
  const DataSetState s = dtmKarrow->qryEvent.state();
  const int page = pgctrlEvents->currentIndex();
  // Enabled only while the event is in edit or insert and the page is use of force or comments.
  // The record page has no memo.
  actSpellCheck->setEnabled((s == DataSetState::Edit || s == DataSetState::Insert) &&
                            (page == kUseOfForcePage || page == kCommentsPage));
}

void TfraEvents::actSpellCheckExecute() {
  try {
    hv::ui::DBMemo *memo = nullptr;
    if (pgctrlEvents->currentIndex() == kCommentsPage) {
      memo = dmmComments;
    } else if (tabUseOfForce->currentIndex() == 3) {
      const int choice = ShowButtonChoiceDialog(
          QStringLiteral("Spell Check Options"),
          QStringLiteral("Do you want to spell check Question 4 Comments or Type of Treatment notes?"), 0,
          {QStringLiteral(" Cancel "), QStringLiteral(" Type of Treatment Notes "), QStringLiteral(" Question 4 Comments ")});
      if (choice == 2) memo = dmmTreatmentType;
      else if (choice == 3) memo = dmmQuestion[3];
      else return;
    } else {
      memo = visibleUseOfForceMemo();
    }
    if (!memo) return;
    // The field's stored text is tested before read-only or the engine, so an empty memo always
    // gets the "no comments" note.
    if (FieldText(dtmKarrow->qryEvent, memo->link().fieldName().toLatin1().constData()).trimmed().isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
      return;
    }
    // A read-only memo, or no spelling engine, ends here without a message.
    if (memo->isReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), memo, this);
    dialog.exec();
  } catch (const std::exception &e) {
    warn(e, "actSpellCheckExecute");
  }
}

// ---- Gain or loss days --------------------------------------------------------------------------

void TfraEvents::actAdjustGainDaysUpdate() {
  const TdtmKarrow &dm = *dtmKarrow;
  const auto fa = [](const QString &l) { return l == QLatin1String("FA"); };
  bool enabled = false;
  // In view mode the adjustment is never offered. A released booking also needs the right to edit
  // released inmates.
  if (!dm.xbViewMode) {
    enabled = dm.xbIsRelease
                  ? fa(dm.xsEditReleasedInmate) && fa(dm.xsKRAccessLevel) && fa(sAddSentenceAdjustmentAccess)
                  : fa(sAddSentenceAdjustmentAccess) && fa(dm.xsKRAccessLevel);
  }
  actAdjustGainDays->setEnabled(enabled);
}

void TfraEvents::actAdjustGainDaysExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // The minimal-info check runs first, so an incomplete event never reaches the sentencing
    // library.
    if (!EventHasMinimalInfo()) return;
    hv::ui::BusyCursor busy;
    DataSet *booking = dm.xsJailTableInUse;
    if (!booking || !booking->active() || booking->isEmpty()) {
      hv::ui::showMessage(QStringLiteral("In order to make an Adjustment, you must first select an Inmate."));
      return;
    }
    // The library name comes from the shared settings' Sentencing section. The same default is
    // used when that module is absent.
    const QString library = dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("Sentencing"), QStringLiteral("DLLName"),
                                                                        QStringLiteral("Corduff2.dll"))
                                         : QStringLiteral("Corduff2.dll");
    if (!OpenSentencingLibrary(library)) return;
    const QString bookNo = booking->fieldByName(QStringLiteral("BOOKNO")).asString();
    const QString empty, user = dm.xsKRUserName;
    // The pointers refer to the UTF-16 data of the local strings, which outlive the call.
    auto wide = [](const QString &t) { return reinterpret_cast<const char16_t *>(t.utf16()); };
    // Only the booking number and user are passed; the second text is empty.
    SentencingDll::AddAdjustment(0, wide(bookNo), wide(empty), wide(user));
  } catch (const std::exception &e) {
    warn(e, "actAdjustGainDaysExecute");
  }
}

// ---- Launchers ------------------------------------------------------------------------------

void TfraEvents::bbViewIncidentClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // Without the incident form only ViewIncidentReport is called, and no audit row follows.
    if (!TdtmKRIncident::IncidentFormAvailable()) {
      // Nothing opened, nothing recorded.
      KRIncident().ViewIncidentReport();
      return;
    }
    using TIncidentView = TdtmKRIncident::TIncidentView;
    TIncidentView viewed = TIncidentView::NotShown;
    {
      hv::ui::BusyCursor busy;
      // Incomplete info leaves `viewed` as NotShown, so nothing is recorded.
      if (EventHasMinimalInfo())
        viewed = KRIncident().ViewIncidentFromEvent(dm.xsKRUserName, dm.xsKRNO, dm.xsKRMNINO, dm.xsFacilityID,
                                                    dm.xsKRINSIDAccessLevel, FieldText(dm.qryEvent, "UNIQUEKEY"),
                                                    QString());
    }
    // An incident found deleted (and told so) is no longer offered.
    if (viewed == TIncidentView::Gone || viewed == TIncidentView::ShownThenGone) SetIncidentForThisEvent(false);
    // Recorded only when the incident was shown.
    if (viewed != TIncidentView::Shown && viewed != TIncidentView::ShownThenGone) return;
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), QString(), QStringLiteral("View Incident Reports"),
                           QString(), etView);
  } catch (const std::exception &e) {
    warn(e, "bbViewIncidentClick");
  }
}

void TfraEvents::bbDisciplinaryFormsClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // An empty routine means no list window was installed.
    if (!disciplinaryForms()) {
      hv::ui::informationBox(QStringLiteral("The disciplinary reports of an event are not available in this version."));
      return;
    }
    disciplinaryForms()();
    // The audit row is written after the list window returns.
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), QString(),
                           QStringLiteral("View Disciplinary Forms"), QStringLiteral("KARROW"), etView);
  } catch (const std::exception &e) {
    warn(e, "bbDisciplinaryFormsClick");
  }
}

void TfraEvents::bbViewOrPrintTicketsClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // An empty routine means no list window was installed.
    if (!infractionWarnings()) {
      hv::ui::informationBox(QStringLiteral("The infraction warnings of an event are not available in this version."));
      return;
    }
    {
      // The caption follows the list while it is open: a warning found
      // deleted elsewhere leaves the count at once.
      const QMetaObject::Connection followed =
          connect(&dm.qryKRTickets, &hv::db::DataSet::rowsReset, this, [this] { RefreshTicketsCaption(); });
      // The scope guard disconnects even when the list throws, so the caption stops following once
      // the list is closed.
      const auto unfollow = qScopeGuard([&] { disconnect(followed); });
      infractionWarnings()();
    }
    // Refreshed again after the list closes, in case no reset signal came.
    RefreshTicketsCaption();
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), QString(),
                           QStringLiteral("View Infraction Warnings"), QStringLiteral("KARROW"), etView);
  } catch (const std::exception &e) {
    warn(e, "bbViewOrPrintTicketsClick");
  }
}
