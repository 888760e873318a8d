/*
 * Edits one disciplinary report as a scrolling paper form whose widgets are bound to the current
 * row of qryKRDispln. The constructor opens the employee list, builds the menu and the paper
 * through buildPaper, and follows the booking so the form can turn read-only. The first showEvent
 * takes the report under lock through EditReport. Save So Far and Print Completed Form store
 * through SaveReport and then take the report again. Leaving the window closes the charges table
 * and releases the untouched edit in hideEvent. The flags readOnly_ and toldGone pass from step to
 * step, and ViewOrEditDisReport hands toldGone back to its caller.
 */
#include "record_details/events/fmKRDISPLNedit.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "booking_data/dmKarrow.h"
#include "booking_data/shownrecordgone.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/fmKRDISPLN.h"
#include "reports/fmSignatureReporting.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace {

// Table name written into every audit row that Audit makes for this report.
const QString kTable = QStringLiteral("KRDISPLN");

// One checklist question: its answer columns are listed in the order of kAnswerCaptions, so the
// first is ticked for Yes, the second for No and any third for N/A.
struct ChecklistQuestion {
  const char *text;  // nullptr: the site's question 3 or 6
  QList<const char *> answers;  // Yes, No (and N/A) columns
};

// The fifteen questions of the checklist with their answer columns.
const ChecklistQuestion kChecklist[15] = {
    {"Is any member of the disciplinary committee a witness to, or was involved in the disciplinary action?",
     {"MEMBER_COMM_INVOLVED", "MEMBER_COMM_INVOLVED_NO"}},
    {"Has 24 hours expired since the inmate received, and signed for, their copy of the disciplinary report?",
     {"24HRS_EXPIRED", "24HRS_EXPIRED_NO"}},
    {nullptr, {"HEARING_WITHIN5", "HEARING_WITHIN5_NO"}},
    {"Has the inmate signed for their copy of the disciplinary report? ", {"SIGNED_COPY", "SIGNED_COPY_NO"}},
    {"If refused, was their refusal witnessed by a staff member?", {"REFUSAL_WITNESSED", "REFUSAL_WITNESSED_NO"}},
    {nullptr, {"INVESTIGATE_WITHIN24HRS", "INVESTIGATE_WITHIN24HRS_NO"}},
    {"Is there only one charge per disciplinary report?", {"ONECHARGE_PERRPT", "ONECHARGE_PERRPT_NO"}},
    {"If the inmate is not present, was their presence waived in writing, or did the inmate refuse to attend, or was "
     "their behavior such that they were restricted?",
     {"INMATE_PRESENT", "INMATE_PRESENT_NO", "INMATE_PRESENT_NA"}},
    {"Has the charge and statement of facts been read to the inmate?", {"CHARGE_READ_INMATE", "CHARGE_READ_INMATE_NO"}},
    {"Does the inmate need, or request staff assistance to understand the process?",
     {"INMATE_ASSISTANCE", "INMATE_ASSISTANCE_NO"}},
    {"Are witnesses being requested? ", {"WITNESS_REQUESTED", "WITNESS_REQUESTED_NO"}},
    {"Is any information being restricted?", {"INFO_RESTRICTED", "INFO_RESTRICTED_NO"}},
    {"Is the hearing being postponed?", {"HEARING_POSTPONED", "HEARING_POSTPONED_NO"}},
    {"Has the inmate been informed of the decision to postpone?",
     {"HEARING_POSTPONED_INMATE", "HEARING_POSTPONED_INMATE_NO", "HEARING_POSTPONED_INMATE_NA"}},
    {"Has the inmate signed for a completed copy of the disciplinary report? ",
     {"INMATE_SIGNED_COMPCOPY", "INMATE_SIGNED_COMPCOPY_NO"}},
};

// Caption by answer position: index 0 is Yes, 1 is No, 2 is N/A. Only questions 8 and 14 have a
// third column, so only they show N/A.
const char *const kAnswerCaptions[3] = {"Yes", "No", "N/A"};

}  // namespace

// Number, a dot and a fixed run of spaces, then the text; question 3 with text "X" becomes "3."
// followed by the spaces and "X".
QString TfrmKRDISPLNedit::QuestionLabel(int number, const QString &text) {
  return QString::number(number) + QStringLiteral(".        ") + text;
}

// The menu and paper are built before the enabled states are set, because BitBtn1 only exists once
// buildPaper has run. A form opened read-only has its bound editors locked inside buildPaper and
// its save, spell-check and charge controls disabled here.
TfrmKRDISPLNedit::TfrmKRDISPLNedit(const QString &question3, const QString &question6, bool readOnly, QWidget *parent)
    : TOrnThemeForm(parent), question3_(question3), question6_(question6), readOnly_(readOnly) {
  setObjectName(QStringLiteral("frmKRDISPLNedit"));
  setWindowTitle(QStringLiteral("Disciplinary Report"));
  hv::ui::resizeWithinScreen(this, QSize(800, 768));
  // The officer choosers list the master configuration's employees.
  if (dtmMastCfg) {
    auto &employees = dtmMastCfg->tblEmpMast;
    // A table already open is refreshed to pick up changes; otherwise it is ordered by last, first
    // and middle name before it opens.
    if (employees.active()) {
      employees.refresh();
    } else {
      SetTableOrderFields(&employees, QStringLiteral("LNAME,FNAME,MNAME"));
      employees.open();
    }
  }

  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  mmMain = new QMenuBar(this);
  mmMain->setObjectName(QStringLiteral("mmMain"));
  QMenu *print = mmMain->addMenu(QStringLiteral("Print"));
  print->setObjectName(QStringLiteral("PRINT1"));
  PRINTCOMPLETEDFORM1 = print->addAction(QStringLiteral("Print Completed Form"));
  PRINTCOMPLETEDFORM1->setObjectName(QStringLiteral("PRINTCOMPLETEDFORM1"));
  PRINTCOMPLETEDFORM1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  PRINTBLANKFORM1 = print->addAction(QStringLiteral("Print Blank Form"));
  PRINTBLANKFORM1->setObjectName(QStringLiteral("PRINTBLANKFORM1"));
  SAVESOFAR1 = mmMain->addAction(QStringLiteral("Save so Far"));
  SAVESOFAR1->setObjectName(QStringLiteral("SAVESOFAR1"));
  SaveAndExit1 = mmMain->addAction(QStringLiteral("Save and Exit"));
  SaveAndExit1->setObjectName(QStringLiteral("SaveAndExit1"));
  EXIT1 = mmMain->addAction(QStringLiteral("Cancel"));
  EXIT1->setObjectName(QStringLiteral("EXIT1"));
  SpellCheck1 = mmMain->addAction(QStringLiteral("Spell Chec&k"));
  SpellCheck1->setObjectName(QStringLiteral("SpellCheck1"));
  v->setMenuBar(mmMain);
  // Shift+F1 works wherever the focus is in the window.
  addAction(PRINTCOMPLETEDFORM1);

  connect(PRINTCOMPLETEDFORM1, &QAction::triggered, this, [this] { PRINTCOMPLETEDFORM1Click(); });
  connect(PRINTBLANKFORM1, &QAction::triggered, this, [this] { PRINTBLANKFORM1Click(); });
  connect(SAVESOFAR1, &QAction::triggered, this, [this] { SAVESOFAR1Click(); });
  connect(SaveAndExit1, &QAction::triggered, this, [this] { SaveAndExit1Click(); });
  connect(EXIT1, &QAction::triggered, this, [this] { EXIT1Click(); });
  connect(SpellCheck1, &QAction::triggered, this, [this] { SpellCheck1Click(); });

  sbxPaper = new QScrollArea(this);
  sbxPaper->setObjectName(QStringLiteral("sbxPaper"));
  sbxPaper->setWidgetResizable(true);
  // The scroll area owns the paper; buildPaper also fills readOnlySetters_, officerChoosers,
  // lblQuestions and spellMemos, which later methods rely on.
  sbxPaper->setWidget(buildPaper());
  v->addWidget(sbxPaper, 1);

  // Print Blank Form and Print Completed Form stay enabled in a read-only form; only the changing
  // actions are turned off.
  SAVESOFAR1->setEnabled(!readOnly_);
  SaveAndExit1->setEnabled(!readOnly_);
  SpellCheck1->setEnabled(!readOnly_);
  BitBtn1->setEnabled(!readOnly_);
  // The booking found released or deleted elsewhere: the report is only
  // shown from then on (an edit keeps the officer's values, unsaved).
  viewOnly_.followBooking({&dtmKarrow->qryKRDispln}, [this] { SetReadOnly(); });
  // So is a report a save finds deleted by another workstation, once the
  // save told it: the list then reads itself again without telling it twice.
  rowGone_ = std::make_unique<TRowGoneHold>(dtmKarrow->qryKRDispln, viewOnly_, [this] {
    // Set before SetReadOnly, so that ViewOrEditDisReport reports the row as gone to the list even
    // if the window goes on showing it.
    toldGone = true;
    SetReadOnly();
  });
}

// The live spell-checker is detached only when the control it is attached to lies inside this
// window, which is about to be destroyed with it.
TfrmKRDISPLNedit::~TfrmKRDISPLNedit() {
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() && dtmSpellCheck->AddictAutoLiveSpell()->control() &&
      isAncestorOf(dtmSpellCheck->AddictAutoLiveSpell()->control()))
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

// Builds the paper group by group. The helper lambdas share group and g, which each newGroup call
// replaces, so a widget lands in the group opened last. Each widget made through bind adds a
// setter to readOnlySetters_, which is how SetReadOnly and a read-only opening reach it.
QWidget *TfrmKRDISPLNedit::buildPaper() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet *row = &dm.qryKRDispln;
  auto *paper = new QWidget;
  paper->setObjectName(QStringLiteral("pnlPaper"));
  paper->setMinimumHeight(1900);
  auto *v = new QVBoxLayout(paper);
  std::vector<std::function<void(bool)>> &readOnlySetters = readOnlySetters_;

  QGroupBox *group = nullptr;
  QGridLayout *g = nullptr;
  // Adds a titled group with its own grid to the paper and makes it the target of every helper
  // until the next call.
  auto newGroup = [&](const QString &title, const char *name) {
    group = new QGroupBox(title, paper);
    group->setObjectName(QLatin1String(name));
    g = new QGridLayout(group);
    v->addWidget(group);
  };
  // Names the widget "dbe" plus its field and binds it to that field of qryKRDispln. The setter
  // captures the widget so it can later be made read-only.
  auto bind = [&](auto *w, const char *field) {
    w->setObjectName(QStringLiteral("dbe") + QLatin1String(field));
    w->setDataSet(row);
    w->setDataField(QLatin1String(field));
    readOnlySetters.push_back([w](bool on) { w->setEditorReadOnly(on); });
    return w;
  };
  // A fixed edit is read-only from the start and never editable, so its setter is removed again.
  auto edit = [&](const char *field, bool fixed = false) {
    auto *e = bind(new hv::ui::DBEdit(group), field);
    if (fixed) {
      e->setEditorReadOnly(true);
      // Removes the setter that bind just pushed for this widget.
      readOnlySetters.pop_back();
    }
    return e;
  };
  auto memo = [&](const char *field) {
    auto *m = bind(new hv::ui::DBMemo(group), field);
    m->setClearSelectionOnChange(true);
    m->setMinimumHeight(70);
    return m;
  };
  auto picker = [&](hv::ui::PickerKind kind, const char *field) {
    return bind(new hv::ui::DBDateTimePicker(kind, group), field);
  };
  auto check = [&](const QString &caption, const char *field) {
    return bind(new hv::ui::DBCheckBox(caption, group), field);
  };
  DataSet *employees = dtmMastCfg ? &dtmMastCfg->tblEmpMast : nullptr;
  // Officer chooser: a drop-down list over the employee table that stores the NAME value and shows
  // the name and personnel number columns. Each one is also collected in officerChoosers.
  auto officer = [&](const char *field) {
    auto *c = bind(new hv::ui::DBLookupCombo(group), field);
    c->setLookupTable(employees);
    c->setLookupField(QStringLiteral("NAME"));
    c->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("NAME")),
                    hv::ui::DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("PER. NO."))});
    c->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
    officerChoosers << c;
    return c;
  };
  // Label on one grid row, spanning span columns (for example 4 for a caption over a full-width
  // memo).
  auto label = [&](const QString &text, int r, int c, int span = 1) {
    auto *l = new QLabel(text, group);
    g->addWidget(l, r, c, 1, span);
    return l;
  };
  // Caption in column 0, date picker in column 1 and time picker in column 2 of row r.
  auto dateTimeRow = [&](const QString &caption, int r, const char *date, const char *time) {
    label(caption, r, 0);
    g->addWidget(picker(hv::ui::PickerKind::Date, date), r, 1);
    g->addWidget(picker(hv::ui::PickerKind::Time, time), r, 2);
  };

  newGroup(QStringLiteral("Disciplinary Report"), "grpIdentity");
  label(QStringLiteral("Report No:"), 0, 0);
  // Report, inmate, book, cell and event numbers are only shown; Agency is the one editable
  // identity field.
  g->addWidget(edit("DISPLNNO", true), 0, 1);
  label(QStringLiteral("Inmate:"), 0, 2);
  g->addWidget(edit("INMATE_NAME", true), 0, 3);
  label(QStringLiteral("Book No:"), 1, 0);
  g->addWidget(edit("BOOKNO", true), 1, 1);
  label(QStringLiteral("Cell No:"), 1, 2);
  g->addWidget(edit("CELLNO", true), 1, 3);
  label(QStringLiteral("Event No:"), 2, 0);
  g->addWidget(edit("EVENTNO", true), 2, 1);
  label(QStringLiteral("Agency:"), 2, 2);
  g->addWidget(edit("AGENCY"), 2, 3);
  dateTimeRow(QStringLiteral("Incident Date / Time:"), 3, "INCIDENT_DATE", "INCIDENT_TIME");

  newGroup(QStringLiteral("Charge"), "grpCharge");
  // As the rule number and charge edits are fixed, this button's pick from the charges lookup is
  // the only way they change on the form.
  BitBtn1 = new QPushButton(QStringLiteral("&Charges"), group);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  g->addWidget(BitBtn1, 0, 0);
  label(QStringLiteral("Rule No:"), 0, 1);
  g->addWidget(edit("RULE_NUM", true), 0, 2);
  label(QStringLiteral("Charge:"), 1, 1);
  g->addWidget(edit("RULE_CHARGE", true), 1, 2, 1, 2);
  label(QStringLiteral("Statement of Facts:"), 2, 0, 4);
  g->addWidget(memo("STMT_OF_FACTS"), 3, 0, 1, 4);

  newGroup(QStringLiteral("Reporting"), "grpReporting");
  label(QStringLiteral("Reported By:"), 0, 0);
  // Kept as a member because its close-up fills REPT_BY_PERNO; the object name given here replaces
  // the one bind set.
  dbedtReportedBy = officer("REPT_BY");
  dbedtReportedBy->setObjectName(QStringLiteral("dbedtReportedBy"));
  // Only a close-up in which an employee was picked fills the officer ID.
  connect(dbedtReportedBy, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (picked) dbedtReportedByCloseUp();
  });
  g->addWidget(dbedtReportedBy, 0, 1);
  label(QStringLiteral("Officer ID:"), 0, 2);
  g->addWidget(edit("REPT_BY_PERNO", true), 0, 3);
  label(QStringLiteral("Delivered By:"), 1, 0);
  g->addWidget(officer("DELIV_BY_OFFNAME"), 1, 1);
  dateTimeRow(QStringLiteral("Delivered Date / Time:"), 2, "DELIV_DATE", "DELIV_TIME");
  dateTimeRow(QStringLiteral("Inmate Signed Date / Time:"), 3, "INMATE_SIGN_DATE", "INMATE_SIGN_TIME");
  label(QStringLiteral("Inmate waives 24 hours:"), 4, 0);
  g->addWidget(check(QStringLiteral("Yes"), "INMATE_WAIVE_24HRS"), 4, 1);
  g->addWidget(check(QStringLiteral("No"), "INMATE_WAIVE_24HRS_NO"), 4, 2);

  newGroup(QStringLiteral("Investigation"), "grpInvestigation");
  dateTimeRow(QStringLiteral("Investigation Began:"), 0, "INVESTIGATE_DATE_BEGAN", "INVESTIGATE_TIME_BEGAN");
  label(QStringLiteral("Inmate Statement and Attitude:"), 1, 0, 4);
  // The five memos are kept in locals so they can go into spellMemos in the order the spell-check
  // choices list them.
  auto *statement = memo("INMATE_STATEMENT");
  g->addWidget(statement, 2, 0, 1, 4);
  label(QStringLiteral("Other Facts:"), 3, 0, 4);
  auto *otherFacts = memo("OTHER_FACTS");
  g->addWidget(otherFacts, 4, 0, 1, 4);
  label(QStringLiteral("Investigated By:"), 5, 0);
  g->addWidget(officer("INVESTIGATED_BY"), 5, 1);
  dateTimeRow(QStringLiteral("Investigation Completed:"), 6, "INVESTIGATE_DATE_COMP", "INVESTIGATE_TIME_COMP");

  newGroup(QStringLiteral("Committee Hearing"), "grpCommittee");
  label(QStringLiteral("Inmate Comments to Committee:"), 0, 0, 4);
  auto *comments = memo("INMATE_CMTS_TOCOMM");
  g->addWidget(comments, 1, 0, 1, 4);
  label(QStringLiteral("Plea:"), 2, 0);
  g->addWidget(check(QStringLiteral("Guilty"), "INMATE_PLEA_GUILTY"), 2, 1);
  g->addWidget(check(QStringLiteral("Not Guilty"), "INMATE_PLEA_NOTGUILTY"), 2, 2);
  g->addWidget(check(QStringLiteral("No Contest"), "INMATE_PLEA_NOCONTEST"), 2, 3);
  label(QStringLiteral("Committee Finds:"), 3, 0);
  g->addWidget(check(QStringLiteral("Guilty"), "COMMITTEE_FIND_GUILTY"), 3, 1);
  g->addWidget(check(QStringLiteral("Not Guilty"), "COMMITTEE_FIND_NOTGUILTY"), 3, 2);
  g->addWidget(check(QStringLiteral("Charge Dismissed"), "COMMITTEE_FIND_CHARGEDISMISSED"), 3, 3);
  label(QStringLiteral("Committee Findings:"), 4, 0, 4);
  auto *findings = memo("COMMITTEE_FINDINGS");
  g->addWidget(findings, 5, 0, 1, 4);

  newGroup(QStringLiteral("Corrective Actions"), "grpActions");
  label(QStringLiteral("Privileges Suspended:"), 0, 0);
  g->addWidget(edit("ACTIONS_PRIVILEGESUSP"), 0, 1);
  label(QStringLiteral("Days:"), 0, 2);
  g->addWidget(edit("ACTIONS_PRIVILEGESUSPDAYS"), 0, 3);
  label(QStringLiteral("Disciplinary Confinement Days:"), 1, 0);
  g->addWidget(edit("ACTIONS_DISCIPLCONFINEDAYS"), 1, 1);
  label(QStringLiteral("Credit Days:"), 1, 2);
  g->addWidget(edit("ACTIONS_DISCIPLCONFINECREDITDAYS"), 1, 3);
  label(QStringLiteral("Gain Time Days:"), 2, 0);
  g->addWidget(edit("DOJSENTINM_GAINTIMEDAYS"), 2, 1);
  label(QStringLiteral("Gain Time Forfeited:"), 2, 2);
  g->addWidget(edit("DOJSENTINM_GAINTIME_FORTEITED"), 2, 3);
  label(QStringLiteral("Additional Comments:"), 3, 0);
  g->addWidget(edit("ADDITIONAL_CMTS"), 3, 1, 1, 3);

  newGroup(QStringLiteral("Director"), "grpDirector");
  label(QStringLiteral("Gain Time Forfeiture:"), 0, 0);
  g->addWidget(check(QStringLiteral("Approved"), "DIRECTOR_GAINTIMEFORT_APPROVED"), 0, 1);
  g->addWidget(check(QStringLiteral("Not Approved"), "DIRECTOR_GAINTIMEFORT_NOTAPPROVED"), 0, 2);
  label(QStringLiteral("Comments:"), 1, 0);
  g->addWidget(edit("DIRECTOR_GAINTIMEFORT_CMTS"), 1, 1, 1, 3);

  newGroup(QStringLiteral("Service"), "grpService");
  label(QStringLiteral("Completed Report Given to Inmate:"), 0, 0);
  g->addWidget(picker(hv::ui::PickerKind::Date, "SERV_DATE"), 0, 1);
  label(QStringLiteral("Inmate Absent:"), 1, 0);
  g->addWidget(check(QStringLiteral("Refused"), "REFUSED"), 1, 1);
  g->addWidget(check(QStringLiteral("Waived"), "WAIVED"), 1, 2);
  g->addWidget(check(QStringLiteral("Unruly"), "UNRULY"), 1, 3);

  newGroup(QStringLiteral("Committee Review"), "grpReview");
  // Name and date fields of the chairperson and the two committee members, one row each.
  const char *members[3][2] = {{"CHAIRPERSON_NAME", "CHAIRPERSON_DATE"},
                               {"COMMITTEEMEMBER_NAME", "COMMITTEEMEMBER_DATE"},
                               {"COMMITTEEMEMBER2_NAME", "COMMITTEEMEMBER2_DATE"}};
  const char *memberCaptions[3] = {"Chairperson:", "Committee Member:", "Committee Member:"};
  for (int i = 0; i < 3; ++i) {
    label(QLatin1String(memberCaptions[i]), i, 0);
    g->addWidget(officer(members[i][0]), i, 1);
    label(QStringLiteral("Date:"), i, 2);
    g->addWidget(picker(hv::ui::PickerKind::Date, members[i][1]), i, 3);
  }

  newGroup(QStringLiteral("Shift Commander Review"), "grpShiftCommander");
  g->addWidget(check(QStringLiteral("Approved"), "SHIFTCOMMREVIEW_APPROVED"), 0, 0);
  g->addWidget(check(QStringLiteral("Disapproved"), "SHIFTCOMMREVIEW_DISAPPROVED"), 0, 1);
  g->addWidget(check(QStringLiteral("Modified"), "SHIFTCOMMREVIEW_MODIFIED"), 0, 2);
  label(QStringLiteral("Shift Commander Comments:"), 1, 0, 4);
  auto *shiftComments = memo("SHIFTCOMMREVIEW_CMTS");
  g->addWidget(shiftComments, 2, 0, 1, 4);
  label(QStringLiteral("Shift Commander:"), 3, 0);
  g->addWidget(officer("SHIFTCOMMREVIEW_NAME"), 3, 1);
  label(QStringLiteral("Date:"), 3, 2);
  g->addWidget(picker(hv::ui::PickerKind::Date, "SHIFTCOMMREVIEW_DATE"), 3, 3);

  newGroup(QStringLiteral("Checklist"), "grpChecklist");
  g->setColumnStretch(0, 1);
  int r = 0;
  // r runs apart from i because questions 10, 12 and 13 add rows below themselves. With question
  // 10 on row r, for example, the note takes r+1, Assisted By takes r+2, and question 11 starts at
  // r+3.
  for (int i = 0; i < 15; ++i) {
    const ChecklistQuestion &q = kChecklist[i];
    // Only entries 2 and 5 have no text, so index 2 takes question3_ and any other null entry
    // takes question6_.
    const QString text = q.text ? QLatin1String(q.text) : (i == 2 ? question3_ : question6_);
    QLabel *l = label(QuestionLabel(i + 1, text), r, 0);
    l->setObjectName(QStringLiteral("lblQuestion%1").arg(i + 1));
    l->setWordWrap(true);
    lblQuestions << l;
    // Each answer is a box of its own: the officer ticks and unticks them
    // as the paper form is filled in.
    for (int a = 0; a < q.answers.size(); ++a) g->addWidget(check(QLatin1String(kAnswerCaptions[a]), q.answers[a]), r, 1 + a);
    ++r;
    // Indexes 9, 11 and 12 are questions 10, 12 and 13, which carry their follow-up fields.
    if (i == 9) {
      label(QStringLiteral("(Assistance is to be provided in the event of a language barrier or if the inmate is "
                           "illiterate.)"),
            r++, 0, 4);
      label(QStringLiteral("Assisted By:"), r, 0);
      g->addWidget(officer("INMATE_ASSISTANCE_WHO"), r++, 1, 1, 3);
    } else if (i == 11) {
      label(QStringLiteral("Reasons:"), r, 0);
      g->addWidget(edit("INFO_RESTRICTED_REASONS"), r++, 1, 1, 3);
    } else if (i == 12) {
      label(QStringLiteral("If yes, why?"), r++, 0, 4);
      g->addWidget(check(QStringLiteral("The incident was set aside for further review"), "HEARING_FURTHER_REVIEW"), r++, 0,
                   1, 4);
      g->addWidget(check(QStringLiteral("Investigation"), "HEARING_INVESTIGATION"), r++, 0, 1, 4);
      g->addWidget(check(QStringLiteral("Correction"), "HEARING_CORRECTION"), r++, 0, 1, 4);
      g->addWidget(check(QStringLiteral("Due to inmate's illness or unavailability of inmate (on loan, etc)"),
                         "HEARING_INMATE_UNAVAIL"),
                   r++, 0, 1, 4);
    }
  }
  v->addStretch(1);

  // The order matches choices 1 to 5 of the spell-check dialog.
  spellMemos = {statement, otherFacts, comments, findings, shiftComments};
  // Fixed edits are already read-only and are not in the setters; everything else is locked here
  // when the form opens read-only.
  if (readOnly_)
    for (auto &set : readOnlySetters) set(true);
  return paper;
}

// Runs on every show. It sets the spell checker, the charges table, the title and the question
// texts, and scrolls to the top. Only the first show takes the report for editing.
void TfrmKRDISPLNedit::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // With its frame known, the window is kept within the screen.
  hv::ui::resizeWithinScreen(this, size());
  try {
    TdtmKarrow &dm = *dtmKarrow;
    // The spell checker is started on the first memo only when the form can be edited.
    if (dtmSpellCheck && !readOnly_ && !spellMemos.isEmpty())
      dtmSpellCheck->InitializeSpellChecker(dm.xsKRUserName, spellMemos.front());
    // Opened for the Charges lookup in BitBtn1Click; hideEvent closes it again.
    if (dtmJAILCFG && !dtmJAILCFG->tblCFGINCHG.active()) dtmJAILCFG->tblCFGINCHG.open();
    setWindowTitle(QStringLiteral("Disciplinary Report # [") + FieldText(dm.qryKRDispln, "DISPLNNO") +
                   QStringLiteral("] / ") + QStringLiteral("Inmate: [") + dm.xsInmateFullName +
                   QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
    sbxPaper->verticalScrollBar()->setValue(0);
    // Guards indexes 2 and 5: the labels of questions 3 and 6 are set again from the texts this
    // form was given.
    if (lblQuestions.size() == 15) {
      lblQuestions[2]->setText(QuestionLabel(3, question3_));
      lblQuestions[5]->setText(QuestionLabel(6, question6_));
    }
  } catch (const std::exception &ex) {
    warn(ex, "FormShow");
  }
  // The report is edited as stored, under its lock, from the start: the
  // officer types into what another workstation may have saved since the
  // list was loaded, and no one else changes it meanwhile.
  if (!shown_) {
    shown_ = true;
    EditReport("FormShow");
  }
}

void TfrmKRDISPLNedit::hideEvent(QHideEvent *e) {
  // However the editor was left (Save and Exit, Cancel, the close box), the
  // charges table it opened is closed with it, and the report's lock is
  // let go. A window minimized by the officer (a hide the window system
  // sends) keeps both.
  if (!e->spontaneous()) {
    if (dtmJAILCFG) dtmJAILCFG->tblCFGINCHG.close();
    try {
      ReleaseUntouchedEdit(dtmKarrow->qryKRDispln);
    } catch (const std::exception &ex) {
      warn(ex, "FormClose");
    }
  }
  TOrnThemeForm::hideEvent(e);
}

// Puts the cursor back to the arrow before the error box. The handler name ends the procedure
// text, so "FormShow" shows as " / procedure: TfrmKRDISPLNedit.FormShow".
void TfrmKRDISPLNedit::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRDISPLNedit.") +
                     QLatin1String(handler));
}

// Does nothing on a read-only form. When EditUnderLock returns true the report is being edited and
// nothing else happens. Otherwise the form turns read-only, and if the report was found gone the
// window closes through a queued EXIT1Click, after the current handler (such as showEvent) has
// returned.
void TfrmKRDISPLNedit::EditReport(const char *handler) {
  if (readOnly_) return;
  bool gone = false;
  if (EditUnderLock(dtmKarrow->qryKRDispln, QLatin1String(kDisplnGone), viewOnly_,
                    [&](const std::exception &e) { warn(e, handler); }, &gone))
    return;
  SetReadOnly();
  // A report deleted elsewhere is not shown: once told, the window closes,
  // and the list reads itself again.
  toldGone = toldGone || gone;
  if (gone) QMetaObject::invokeMethod(this, [this] { EXIT1Click(); }, Qt::QueuedConnection);
}

// One way: readOnly_ is set here and turned back off nowhere in this file, so the window stays
// view-only until it closes.
void TfrmKRDISPLNedit::SetReadOnly() {
  readOnly_ = true;
  for (auto &set : readOnlySetters_) set(true);
  for (QAction *a : {SAVESOFAR1, SaveAndExit1, SpellCheck1}) a->setEnabled(false);
  BitBtn1->setEnabled(false);
}

// True only while the report query is open and in Edit or Insert state.
bool TfrmKRDISPLNedit::Editing() const {
  const DataSet &q = dtmKarrow->qryKRDispln;
  return q.active() && (q.state() == DataSetState::Edit || q.state() == DataSetState::Insert);
}

// With a connection the log row is written through it, inside the caller's transaction; without
// one it is written on its own. Book, event and report numbers come from the current row.
void TfrmKRDISPLNedit::Audit(const QString &note, int event, hv::db::Connection *tx) {
  DataSet &q = dtmKarrow->qryKRDispln;
  if (tx)
    dtmKarrow->WriteKarrowTransLogIn(*tx, FieldText(q, "BOOKNO"), FieldText(q, "EVENTNO"), FieldText(q, "DISPLNNO"), note,
                                     kTable, TnvTransEventType(event));
  else
    dtmKarrow->WriteKarrowTransLog(FieldText(q, "BOOKNO"), FieldText(q, "EVENTNO"), FieldText(q, "DISPLNNO"), note,
                                   kTable, TnvTransEventType(event));
}

// The post and its update log row go through PostInTransaction together. A failure is thrown to
// the caller, which keeps the window and the officer's values.
void TfrmKRDISPLNedit::SaveReport(const QString &note) {
  TdtmKarrow &dm = *dtmKarrow;
  // An edit in which nothing was changed stores nothing and writes no row.
  if (readOnly_ || !HasChanges(dm.qryKRDispln)) return;
  PostInTransaction(dm.dbJAIL, dm.qryKRDispln, [&] { Audit(note, etUpdate, &dm.dbJAIL); });
}

// A read-only or unchanged report only has its pending state dropped, with no log row. A changed
// one gets its Cancel row written before the changes are cancelled.
void TfrmKRDISPLNedit::CancelReport() {
  if (readOnly_ || !HasChanges(dtmKarrow->qryKRDispln)) {
    CancelPending(dtmKarrow->qryKRDispln);
    return;
  }
  Audit(QStringLiteral("Cancel (Disciplinary Report)"), etCancel);
  dtmKarrow->qryKRDispln.cancel();
}

// Lets the officer pick an institutional charge and copies its code and description into RULE_NUM
// and RULE_CHARGE. A closed dialog or a refused check changes nothing.
void TfrmKRDISPLNedit::BitBtn1Click() {
  if (readOnly_ || !dtmJAILCFG) return;
  try {
    DataSet &charges = dtmJAILCFG->tblCFGINCHG;
    hv::ui::LookupDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Institutional Charges"));
    dialog.setDataSet(&charges);
    dialog.setColumns({hv::ui::DataColumn(QStringLiteral("CHARGECODE"), 15, QStringLiteral("Code")),
                       hv::ui::DataColumn(QStringLiteral("CHARGEDESC"), 50, QStringLiteral("Description")),
                       hv::ui::DataColumn(QStringLiteral("PENALTY"), 10, QStringLiteral("Penalty"))});
    if (!dialog.execute()) return;
    DataSet &q = dtmKarrow->qryKRDispln;
    // The check comes after the pick, so a rule stored elsewhere while the dialog was open is also
    // caught.
    if (!RuleAsShown()) return;
    q.fieldByName(QStringLiteral("RULE_NUM")).setValue(charges.fieldByName(QStringLiteral("CHARGECODE")).asString());
    q.fieldByName(QStringLiteral("RULE_CHARGE")).setValue(charges.fieldByName(QStringLiteral("CHARGEDESC")).asString());
  } catch (const std::exception &e) {
    warn(e, "BitBtn1Click");
  }
}

// Returns true when the pick may be written. A browsed row is checked through EditAsShown, and an
// unstored row passes. A held row is read again under its lock and compared with the rule values
// the form showed before the read.
bool TfrmKRDISPLNedit::RuleAsShown() {
  DataSet &q = dtmKarrow->qryKRDispln;
  const QStringList rule{QStringLiteral("RULE_NUM"), QStringLiteral("RULE_CHARGE")};
  if (q.state() == DataSetState::Browse) return EditAsShown(q, rule);
  if (q.state() != DataSetState::Edit) return true;  // a report not stored yet
  // The report is held from the editor's opening: its row is read again
  // under that lock, the officer's own changes kept over it, and the rule
  // must still be the one shown.
  const QVariantList shown = hv::ui::shownValues(q, rule);
  // Without this query type no lock is kept across the read, and the steps below that need it are
  // skipped.
  auto *held = dynamic_cast<TNvCustomMSQuery *>(&q);
  if (held) held->SetKeepLock(true);
  {
    // Clears the keep-lock on every way out of this block, including the return in the catch.
    const auto keep = qScopeGuard([&] {
      if (held) held->SetKeepLock(false);
    });
    try {
      RestOnStoredRow(q);
    } catch (const hv::db::RowNotChangedError &) {
      // Gone meanwhile: its lock let go, told as an edit finds it, and the
      // window closes.
      if (held) {
        held->SetKeepLock(false);
        // The lock is let go only when the row is no longer being edited.
        if (q.state() != DataSetState::Edit) held->UnlockRecord();
      }
      EditReport("BitBtn1Click");
      return false;
    }
  }
  if (hv::ui::stillAsShown(q, rule, shown)) return true;
  // Another program stored another rule meanwhile: the pick is refused,
  // once, and the report shows the rule as stored.
  hv::ui::refusalBox(hv::db::rowChangedMessage());
  return false;
}

// Copies the picked employee's PERNO into REPT_BY_PERNO. Empty chooser text, or a missing or empty
// employee table, writes an empty number instead. A browsed row is put into edit first.
void TfrmKRDISPLNedit::dbedtReportedByCloseUp() {
  if (readOnly_) return;
  try {
    DataSet &q = dtmKarrow->qryKRDispln;
    DataSet *employees = dbedtReportedBy->lookupTable();
    QString number;
    if (!dbedtReportedBy->currentText().trimmed().isEmpty() && employees && employees->active() && !employees->isEmpty())
      number = employees->fieldByName(QStringLiteral("PERNO")).asString();
    if (q.state() == DataSetState::Browse) q.edit();
    q.fieldByName(QStringLiteral("REPT_BY_PERNO")).setValue(number);
  } catch (const std::exception &e) {
    warn(e, "dbedtReportedByCloseUp");
  }
}

void TfrmKRDISPLNedit::PRINTCOMPLETEDFORM1Click() {
  DataSet &q = dtmKarrow->qryKRDispln;
  try {
    // The printout shows the report as stored: the officer's changes are
    // stored first, as Save So Far stores them (with that row, written
    // only when something changed).
    SaveReport(QStringLiteral("Save So Far (Disciplinary Report)"));
  } catch (const std::exception &e) {
    // A refused save ends here, with the officer's values: nothing prints.
    warn(e, "PRINTCOMPLETEDFORM1Click");
    return;
  }
  // The report stays held while its form prints, as it is from the
  // editor's opening: taken again at once after the save, and kept through
  // the print (which reads the report's row while it browses), so that no
  // other workstation changes it before the officer goes on with it.
  EditReport("PRINTCOMPLETEDFORM1Click");
  // Once the report has been told gone, by this EditReport or earlier, nothing prints and no row
  // is written.
  if (toldGone) return;
  auto *held = dynamic_cast<TNvCustomMSQuery *>(&q);
  // The lock is kept only while the report is really being edited.
  if (held && !readOnly_ && q.state() == DataSetState::Edit) held->SetKeepLock(true);
  // Runs at every return below: it stops keeping the lock and unlocks the row if it is no longer
  // in Edit. An error there is only shown.
  const auto letGo = qScopeGuard([&] {
    if (!held) return;
    held->SetKeepLock(false);
    try {
      if (q.state() != DataSetState::Edit) held->UnlockRecord();
    } catch (const std::exception &e) {
      warn(e, "PRINTCOMPLETEDFORM1Click");
    }
  });
  try {
    // A release that fails ends the print here; the guard above still lets the lock go.
    if (!readOnly_) ReleaseUntouchedEdit(q);
  } catch (const std::exception &e) {
    warn(e, "PRINTCOMPLETEDFORM1Click");
    return;
  }
  // A report another workstation deleted has nothing left to print: told
  // once, nothing printed or written, and the window closes as it does
  // when an edit finds it gone.
  if (ShownRecordDeletedElsewhere(dtmKarrow->qryKRDispln)) {
    // The message appears only if the officer was not already told, so a second Print after a gone
    // report shows nothing new.
    if (!toldGone) hv::ui::warningBox(QLatin1String(kDisplnGone));
    toldGone = true;
    SetReadOnly();
    QMetaObject::invokeMethod(this, [this] { EXIT1Click(); }, Qt::QueuedConnection);
    return;
  }
  try {
    // The print's row says only that it printed.
    PrintThenAudit([this] { return TfrmKRDISPLN::PrintWithData()(question3_, question6_); },
                   [this] { Audit(QStringLiteral("Print Completed Form (Disciplinary Report)"), etPrint); });
  } catch (const std::exception &e) {
    warn(e, "PRINTCOMPLETEDFORM1Click");
  }
  // The officer goes on with the report as stored, still holding it.
  EditReport("PRINTCOMPLETEDFORM1Click");
}

// Prints the empty form with the site's question texts. Nothing is saved or locked, so this also
// works on a read-only form.
void TfrmKRDISPLNedit::PRINTBLANKFORM1Click() {
  try {
    PrintThenAudit([this] { return TfrmKRDISPLN::PrintBlank()(question3_, question6_); },
                   [this] { Audit(QStringLiteral("Print Blank Form (Disciplinary Report)"), etPrint); });
  } catch (const std::exception &e) {
    warn(e, "PRINTBLANKFORM1Click");
  }
}

// A failed save returns at once, leaving the officer's values and the edit as they were; a
// successful one takes the report again.
void TfrmKRDISPLNedit::SAVESOFAR1Click() {
  try {
    SaveReport(QStringLiteral("Save So Far (Disciplinary Report)"));
  } catch (const std::exception &e) {
    warn(e, "SAVESOFAR1Click");
    return;
  }
  // The officer goes on with the report as stored, still holding it.
  EditReport("SAVESOFAR1Click");
}

// On a read-only form this does nothing. closing_ is set only after the save succeeded, so a
// reject that follows closes without cancelling again.
void TfrmKRDISPLNedit::SaveAndExit1Click() {
  if (readOnly_) return;
  try {
    SaveReport(QStringLiteral("Save and Exit (Disciplinary Report)"));
  } catch (const std::exception &e) {
    warn(e, "SaveAndExit1Click");
    return;
  }
  closing_ = true;
  done(hv::ui::mrOk);
}

// If the cancel fails, the window stays open with the report as it was.
void TfrmKRDISPLNedit::EXIT1Click() {
  try {
    CancelReport();
  } catch (const std::exception &e) {
    warn(e, "EXIT1Click");
    return;
  }
  closing_ = true;
  done(hv::ui::mrCancel);
}

void TfrmKRDISPLNedit::reject() {
  // Closing the window drops the officer's pending changes as "Cancel" does.
  if (closing_) {
    TOrnThemeForm::reject();
    return;
  }
  // Escape and the close box go through Cancel, which writes its row for changed reports and then
  // closes with done.
  EXIT1Click();
}

// Choices 1 to 5 pick spellMemos[choice - 1]; choice 3, for example, is Inmate Comments to
// Committee. Cancel (6) and any other value return. The memo is tinted while it is checked, and
// its own style sheet is put back afterwards.
void TfrmKRDISPLNedit::SpellCheck1Click() {
  if (readOnly_) return;
  try {
    const int choice = ShowVerticalChoiceDialog(
        QStringLiteral("Spell Check Options"), QStringLiteral("Select the text you would like to spell check:"),
        {QStringLiteral(" Inmate Statement and Attitude "), QStringLiteral(" Other Facts "),
         QStringLiteral(" Inmate Comments to Committee "), QStringLiteral(" Committee Findings "),
         QStringLiteral(" Shift Commander Comments "), QStringLiteral(" Cancel ")});
    // Also bounded by spellMemos' size, so a shorter list is never indexed past its end.
    if (choice < 1 || choice > 5 || choice > spellMemos.size()) return;
    hv::ui::DBMemo *memo = spellMemos[choice - 1];
    if (memo->isReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    const QString sheet = memo->styleSheet();
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: rgb(166, 202, 240); }"));
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), memo, this);
    dialog.exec();
    memo->setStyleSheet(sheet);
  } catch (const std::exception &e) {
    warn(e, "SpellCheck1Click");
  }
}

// Runs the editor modally inside runModalRoutine, which is given this procedure name. When
// toldGone is given, it receives whether the report was found deleted elsewhere, so the caller can
// read its list again. The window is resized to 800 by 600 after the constructor's 800 by 768.
int ViewOrEditDisReport(const QString &question3, const QString &question6, bool readOnly, bool *toldGone) {
  return hv::ui::runModalRoutine(QStringLiteral(" / procedure: TfrmKRDISPLNedit.ViewOrEditDisReport"), [&] {
    TfrmKRDISPLNedit form(question3, question6, readOnly);
    hv::ui::resizeWithinScreen(&form, QSize(800, 600));
    const int result = form.exec();
    if (toldGone) *toldGone = form.toldGone;
    return result;
  });
}
