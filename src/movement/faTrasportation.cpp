/*
 * Shows one inmate movement (transportation) record, read from KRMove joined to the booking view,
 * next to the inmate's keep-from list, and lets an officer whose access levels allow it add, edit
 * and save that record. A host calls InitializeMoveRecordSecurity to load the access levels, then
 * InitializeMoveRecordForViewing (or AddTransportationRecord for a new row) to open the three
 * queries. UpdateActions then sets every button's enabled state from those levels and from whether
 * the movement has a pending change. Editing starts in actEditMoveExecute, which locks and rereads
 * the row before enabling the editors. Save checks the scheduled time and posts through
 * PostMovement, and Close either cancels or posts depending on whether its button currently reads
 * Cancel before it emits closeRequested.
 */
#include "movement/faTrasportation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/nvuseraccesslib.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/db/translog.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "movement/fmKPFROM.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/dberror.h"
#include "platform/db/heldedit.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"
#include "platform/ui/wayout.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/refusal.h"

using hv::db::DataSetState;
using hv::db::FieldDef;
using hv::db::FieldType;

namespace {

// Edit, run, complete and cancel rights are granted only when a level equals this text exactly;
// any other level leaves the matching control disabled.
const QString kFA = QStringLiteral("FA");

// Returns an empty string when the data set is closed, has no rows or lacks the field, so callers
// can read a field without checking the query's state first.
QString fieldText(hv::db::DataSet &ds, const char *name) {
  if (!ds.active() || ds.isEmpty()) return {};
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}
// Same guards as fieldText: a closed or empty data set, or a missing field, gives false rather
// than an error.
bool fieldFlag(hv::db::DataSet &ds, const char *name) {
  if (!ds.active() || ds.isEmpty()) return false;
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f && f->asBoolean();
}

// Declares the movement query's fields, named as in its select list, including the aliases
// ESCAPERISK, SUICIDERISK and RELEASED. Size is a string length and is 0 for non-string types. The
// entries after MOVENO..CreatedByFKey come from the booking view and are flagged read-only.
void defineMoveRecordFields(TNvMSQuery &q) {
  struct F {
    const char *name;
    FieldType type;
    int size;
    bool readOnly;
  };
  static const F fields[] = {
      {"MOVENO", FieldType::String, 15, false},    {"MOVEINT", FieldType::Integer, 0, false},
      {"BOOKNO", FieldType::String, 15, false},    {"ECSOID", FieldType::String, 15, false},
      {"ADDITIONALKEY", FieldType::String, 21, false}, {"APPROX_AGE", FieldType::Integer, 0, false},
      {"COMPLETE", FieldType::Boolean, 0, false},  {"TRANSREQ", FieldType::Boolean, 0, false},
      {"DATE", FieldType::DateTime, 0, false},     {"TIME", FieldType::DateTime, 0, false},
      {"SCHMOVDATE", FieldType::DateTime, 0, false}, {"SCHMOVTIME", FieldType::DateTime, 0, false},
      {"DEST", FieldType::String, 75, false},      {"JUDGE", FieldType::String, 20, false},
      {"VEHICLE", FieldType::String, 10, false},   {"COMMENTS", FieldType::Memo, 0, false},
      {"CANCELED", FieldType::Boolean, 0, false},  {"COURT", FieldType::String, 50, false},
      {"FIRSTAPPEAR", FieldType::Boolean, 0, false}, {"UPDATE", FieldType::Boolean, 0, false},
      {"FACICODE", FieldType::String, 10, false},  {"CITY", FieldType::String, 10, false},
      {"FACILITY", FieldType::String, 45, false},  {"STATE", FieldType::String, 2, false},
      {"MOVETYPE", FieldType::String, 1, false},   {"CELLKEY", FieldType::LargeInt, 0, false},
      {"MOVELINK", FieldType::String, 22, false},  {"UNIQUEKEY", FieldType::String, 22, false},
      {"FK_DISPO", FieldType::String, 22, false},  {"CreatedByFKey", FieldType::String, 22, false},
      // From the booking.
      {"SSN", FieldType::String, 11, true},        {"LNAME", FieldType::String, 20, true},
      {"FNAME", FieldType::String, 15, true},      {"MNAME", FieldType::String, 15, true},
      {"TITLE", FieldType::String, 5, true},       {"RACE", FieldType::String, 2, true},
      {"SEX", FieldType::String, 1, true},         {"DOB", FieldType::DateTime, 0, true},
      {"ESCAPERISK", FieldType::Boolean, 0, true}, {"MEDICATION", FieldType::Boolean, 0, true},
      {"SUICIDERISK", FieldType::Boolean, 0, true}, {"Juvenile", FieldType::Boolean, 0, true},
      {"RELEASED", FieldType::Boolean, 0, true}};
  // Each table row becomes one FieldDef, with both trailing members left default-constructed.
  for (const F &f : fields) q.addFieldDef(FieldDef{QLatin1String(f.name), f.type, f.size, f.readOnly, {}, {}});
}

// The employee key of the booking side's signed-in officer.
QString employeeKey() {
  // Without dtmKarrow the login is an empty string, and without dtmAccess an empty personnel
  // number is passed to the employee lookup.
  const QString login = dtmKarrow ? dtmKarrow->xsKRUserName : QString();
  return JailEmpMast().GetEmployeeUniqueKey(dtmAccess ? dtmAccess->GetLoginPERNO(login) : QString());
}

// Builds a bold 13-pixel red label that starts hidden; SetWarningFlags alone decides later whether
// it shows.
QLabel *warningLabel(const QString &text, const char *name, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  QFont f = l->font();
  f.setBold(true);
  f.setPixelSize(13);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  l->setPalette(p);
  l->hide();
  return l;
}

}  // namespace

// Owns the jail connection and the three queries as members, so they live and close with the
// frame.
TfraTrasportation::TfraTrasportation(QWidget *parent)
    : QFrame(parent),
      NvConfigInfo(this),
      dbJail(this),
      qrySelectedInmateMoveRecord(this),
      qryKarrow_KRHisto_View_SelectOne(this),
      qryInmateKeepFromList(this) {
  setObjectName(QStringLiteral("fraTrasportation"));
  // The connection is set up before any query is bound to it by the bind lambda below.
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  // Gives a query its object name and points it at this frame's dbJail connection.
  auto bind = [this](TNvMSQuery &q, const char *name) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJail);
  };
  bind(qrySelectedInmateMoveRecord, "qrySelectedInmateMoveRecord");
  // The movement's own columns carry its alias, so that a post writes them
  // to KRMOVE; the person's identity and flags come from the booking.
  qrySelectedInmateMoveRecord.setSql(
      {QStringLiteral("Select"),
       QStringLiteral("\tM.MOVENO, M.MOVEINT, M.BOOKNO, M.ECSOID, M.ADDITIONALKEY, M.APPROX_AGE, M.COMPLETE, "),
       QStringLiteral("\tM.TRANSREQ, M.[DATE], M.[TIME], M.SCHMOVDATE, M.SCHMOVTIME, M.DEST, M.JUDGE, "),
       QStringLiteral("\tM.VEHICLE, M.COMMENTS, M.CANCELED, M.COURT, M.FIRSTAPPEAR, M.[UPDATE], M.FACICODE, "),
       QStringLiteral("\tM.CITY, M.FACILITY, M.[STATE], M.MOVETYPE, M.CELLKEY, "),
       QStringLiteral("\tM.MOVELINK, M.UNIQUEKEY, M.FK_DISPO, M.CreatedByFKey,"),
       QStringLiteral("\tJ.SSN, J.LNAME, J.FNAME, J.MNAME, J.TITLE, J.RACE, J.SEX, J.DOB, J.EscapeRisk AS ESCAPERISK, "
                      "J.MEDICATION, J.SuicideW AS SUICIDERISK, J.Juvenile, J.NameReleas AS RELEASED"),
       QStringLiteral("From"),
       QStringLiteral("  KRMove M LEFT JOIN Karrow_KRHisto_View J (ReadUnCommitted) ON j.Bookno = m.bookno"),
       QStringLiteral("           LEFT JOIN [EMPMAST].dbo.[EMPMAST] Emp on M.[CreatedByFKey] = emp.UniqueKey"),
       QStringLiteral("Where"), QStringLiteral("  M.UniqueKey= :UniqueKey")});
  // The field definitions are added after the SQL and must match its column names for the editors'
  // data fields to resolve.
  defineMoveRecordFields(qrySelectedInmateMoveRecord);
  bind(qryKarrow_KRHisto_View_SelectOne, "qryKarrow_KRHisto_View_SelectOne");
  // Reads one booking by BookNo. FullName joins last, first and middle names with single spaces,
  // treating NULL parts as empty, e.g. Doe, John, Q gives "Doe John Q".
  qryKarrow_KRHisto_View_SelectOne.setSql(
      {QStringLiteral("SELECT BookNo, ECSOID, INSNumber, RTrim(LTrim(CONCAT(IsNull(LName, ''), ' ', RTrim(LTrim(IsNull(FName, "
                      "''))), ' ', RTrim(LTrim(IsNull(MName, '')))))) AS FullName,"),
       QStringLiteral("LName, FName, MName, DOB, Sex, Title, Race, SSN, Juvenile, NameReleas, Medication, EscapeRisk, SuicideW"),
       QStringLiteral("FROM Karrow_KRHisto_View"), QStringLiteral("WHERE BOOKNO=:BookNo")});
  // Used only as a source: copied into a new movement and read for the warning labels, never
  // posted.
  qryKarrow_KRHisto_View_SelectOne.setReadOnly(true);
  bind(qryInmateKeepFromList, "qryInmateKeepFromList");
  // JUVENILE: either booking of the pair is a juvenile's, the inmate's own
  // (K.BOOKNO) or the other person's (K.KPF_BOOKNO).
  qryInmateKeepFromList.setSql(
      {QStringLiteral("Select"), QStringLiteral("K.[BOOKNO], K.[ECSOID], K.[KPF_BOOKNO], K.[KPF_MNINO], K.[LNAME], "),
       QStringLiteral("K.[FNAME], K.[MNAME], K.[FACILITY], K.[CELLNO], K.[KPFROM_INM_PIC], "),
       QStringLiteral("K.[KPFROM_COMMENTS], K.[VIC_UPDATE], K.[UNIQUEKEY], "),
       QStringLiteral("CASE WHEN J.JUVENILE = 1 OR O.JUVENILE = 1 THEN CAST(1 AS BIT) ELSE CAST(0 AS BIT) END AS JUVENILE, "
                      "K.KeepFromType"),
       QStringLiteral("From"),
       QStringLiteral("  KRKpFrom K LEFT OUTER JOIN Karrow_KRHisto_View J (ReadUncommitted) ON J.BOOKNO = K.BOOKNO"),
       QStringLiteral("    LEFT OUTER JOIN Karrow_KRHisto_View O (ReadUncommitted) ON O.BOOKNO = K.KPF_BOOKNO"),
       QStringLiteral("Where "), QStringLiteral("  K.ECSOID = :ECSOID"), QStringLiteral("Order By"),
       QStringLiteral("  K.LName, K.FName")});
  // JUVENILE is computed by the CASE and is read-only; KPFROM_COMMENTS is declared Memo so the
  // keep-from comments memo can bind to it.
  qryInmateKeepFromList.addFieldDef(FieldDef{QStringLiteral("JUVENILE"), FieldType::Boolean, 0, true, {}, {}});
  qryInmateKeepFromList.addFieldDef(FieldDef{QStringLiteral("KPFROM_COMMENTS"), FieldType::Memo, 0, false, {}, {}});
  qryInmateKeepFromList.setReadOnly(true);

  // The actions must exist before the layout is built, since buildLayout makes a button for each
  // action and buildRecordPage wires grid activation to actViewKeepFromDetail.
  buildActions();
  buildLayout();
  // Esc (outside the comments), the close box and Alt+F4 are the Close
  // button's (Cancel's while the record is edited).
  hv::ui::installWayOut(this, [this] { actCloseExecute(); });
  // Any state change of the movement (edit begun, posted, cancelled) recomputes the buttons, which
  // also flips Close and Cancel.
  connect(&qrySelectedInmateMoveRecord, &hv::db::DataSet::stateChanged, this, [this] { UpdateActions(); });
}

TfraTrasportation::~TfraTrasportation() {
  // Live spelling is detached only when it is attached to this frame's comments memo; an
  // attachment to any other control is left alone.
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() && dtmSpellCheck->AddictAutoLiveSpell()->control() == mmoComments)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
  // A change still pending when the window goes (closed without its
  // Cancel or Close button) is dropped, as Cancel drops it, and the record
  // lock released.
  try {
    // Runs inside a try whose catch swallows everything, so closing the query can never throw out
    // of the destructor.
    if (qrySelectedInmateMoveRecord.pendingEdit()) qrySelectedInmateMoveRecord.cancel();
    qrySelectedInmateMoveRecord.close();
  } catch (...) {
  }
}

// ---------------------------------------------------------------- layout

void TfraTrasportation::buildActions() {
  // Creates an action owned by the frame and adds it to the frame's actions.
  auto make = [this](hv::ui::Action *&a, const QString &caption, const char *name) {
    a = new hv::ui::Action(caption, this);
    a->setObjectName(QLatin1String(name));
    addAction(a);
  };
  make(actEditMove, QStringLiteral("&Edit Transportation"), "actEditMove");
  make(actViewKeepFromDetail, QStringLiteral("&View Keep From"), "actViewKeepFromDetail");
  make(actSaveSoFar, QStringLiteral("&Save So Far"), "actSaveSoFar");
  make(actSaveAndExit, QStringLiteral("Save And E&xit"), "actSaveAndExit");
  make(actSpellCheck, QStringLiteral("Spell Chec&k"), "actSpellCheck");
  make(actClose, QStringLiteral("&Close"), "actClose");
  actEditMove->setOnExecute([this] { actEditMoveExecute(); });
  actViewKeepFromDetail->setOnExecute([this] { actViewKeepFromDetailExecute(); });
  actSaveSoFar->setOnExecute([this] { actSaveSoFarExecute(); });
  actSaveAndExit->setOnExecute([this] { actSaveAndExitExecute(); });
  actSpellCheck->setOnExecute([this] { actSpellCheckExecute(); });
  // Every action except Close recomputes the whole button state through UpdateActions when asked
  // to update.
  for (hv::ui::Action *a : {actEditMove, actViewKeepFromDetail, actSaveSoFar, actSaveAndExit, actSpellCheck})
    a->setOnUpdate([this] { UpdateActions(); });
  // Both save actions start disabled; UpdateActions enables them only while a change is pending.
  actSaveSoFar->setEnabled(false);
  actSaveAndExit->setEnabled(false);
}

// Builds the Record tab. The Info group starts disabled and is enabled only by EnableEditing, so
// its editors stay inert until an edit is granted.
QWidget *TfraTrasportation::buildRecordPage() {
  auto *page = new QWidget;
  auto *v = new QVBoxLayout(page);
  hv::db::DataSet *m = &qrySelectedInmateMoveRecord;

  gbInfo = new QGroupBox(QStringLiteral("Info"), page);
  gbInfo->setObjectName(QStringLiteral("gbInfo"));
  gbInfo->setEnabled(false);
  auto *g = new QGridLayout(gbInfo);
  int col = 0;
  // Places a caption at row and its editor at row+1, then advances col by span. col is captured by
  // reference, so resetting it to 0 starts a new line: four pickers take columns 0-3 and
  // Destination spans 4-5, leaving col at 6.
  auto put = [g, &col](const QString &caption, QWidget *w, int row, int span = 1) {
    g->addWidget(new QLabel(caption), row, col);
    g->addWidget(w, row + 1, col, 1, span);
    col += span;
  };
  // Date or time picker bound to a movement field; only the entry date and time are made
  // read-only.
  auto picker = [this, m](hv::ui::PickerKind kind, const char *field, const char *name, bool readOnly) {
    auto *p = new hv::ui::DBDateTimePicker(kind, gbInfo);
    p->setObjectName(QLatin1String(name));
    p->setDataSet(m);
    p->setDataField(QLatin1String(field));
    p->setEditorReadOnly(readOnly);
    return p;
  };
  // Lookup combo bound to a movement field. list chooses DropDownList (Destination, Court) over
  // DropDown (Judge, Vehicle).
  auto combo = [this, m](hv::db::DataSet *table, const char *lookupField, const QList<hv::ui::DataColumn> &columns,
                         const char *field, const char *name, bool list) {
    auto *c = new hv::ui::DBLookupCombo(gbInfo);
    c->setObjectName(QLatin1String(name));
    c->setLookupTable(table);
    c->setLookupField(QLatin1String(lookupField));
    c->setSelected(columns);
    c->setComboStyle(list ? hv::ui::DBLookupCombo::Style::DropDownList : hv::ui::DBLookupCombo::Style::DropDown);
    c->setDataSet(m);
    c->setDataField(QLatin1String(field));
    return c;
  };
  // Read-only editor bound to a movement field; used for city, state and the identity block.
  auto edit = [this, m](const char *field, const char *name) {
    auto *e = new hv::ui::DBEdit(gbInfo);
    e->setObjectName(QLatin1String(name));
    e->setDataSet(m);
    e->setDataField(QLatin1String(field));
    e->setEditorReadOnly(true);
    return e;
  };
  using hv::ui::DataColumn;
  dtpEntryDate = picker(hv::ui::PickerKind::Date, "DATE", "dtpEntryDate", true);
  dtpEntryTime = picker(hv::ui::PickerKind::Time, "TIME", "dtpEntryTime", true);
  dtpScheduledDate = picker(hv::ui::PickerKind::Date, "SCHMOVDATE", "dtpScheduledDate", false);
  dtpScheduledTime = picker(hv::ui::PickerKind::Time, "SCHMOVTIME", "dtpScheduledTime", false);
  // Without dtmJAILCFG each lookup table pointer is null and the combo is given no table.
  hv::db::DataSet *move = dtmJAILCFG ? &dtmJAILCFG->tblCFGMOVE : nullptr;
  hv::db::DataSet *judge = dtmJAILCFG ? &dtmJAILCFG->tblCFGJUDGE : nullptr;
  hv::db::DataSet *veh = dtmJAILCFG ? &dtmJAILCFG->tblCFGVEH : nullptr;
  hv::db::DataSet *court = dtmJAILCFG ? &dtmJAILCFG->tblCFGCOURT : nullptr;
  cboDestination = combo(move, "MOVEMENT",
                         {DataColumn(QStringLiteral("MOVEMENT"), 40, QStringLiteral("Destination")),
                          DataColumn(QStringLiteral("DESCRIPT"), 40, QStringLiteral("Description"))},
                         "DEST", "cboDestination", true);
  // The judge combo is given an empty column list.
  cboJudge = combo(judge, "JUDGE", {}, "JUDGE", "cboJudge", false);
  cboVehicle = combo(veh, "VEHICLE",
                     {DataColumn(QStringLiteral("VEHICLE"), 10, QStringLiteral("Vehicle")),
                      DataColumn(QStringLiteral("DESCRIPT"), 30, QStringLiteral("Description"))},
                     "VEHICLE", "cboVehicle", false);
  cboCourt = combo(court, "COURT",
                   {DataColumn(QStringLiteral("COURT"), 30, QStringLiteral("COURT")),
                    DataColumn(QStringLiteral("CITY"), 10, QStringLiteral("CITY")),
                    DataColumn(QStringLiteral("STATE"), 4, QStringLiteral("STATE"))},
                   "COURT", "cboCourt", true);
  // A court picked brings its city and state: the pick rests on them as
  // shown too.
  cboCourt->link().setAlsoWrites({QStringLiteral("CITY"), QStringLiteral("STATE")});
  // After a court pick, CourtCloseUp copies that court's city and state into the movement.
  connect(cboCourt, &hv::ui::DBLookupCombo::closeUp, this, [this](bool modified) { CourtCloseUp(modified); });
  edtCity = edit("CITY", "edtCity");
  edtState = edit("STATE", "edtState");
  // Second line of the grid at rows 2-3: Judge spans 0-1, then Vehicle, Court, City and State take
  // 2 to 5, matching the six columns the flags and identity rows span.
  col = 0;
  put(QStringLiteral("Entry Date"), dtpEntryDate, 0);
  put(QStringLiteral("Entry Time"), dtpEntryTime, 0);
  put(QStringLiteral("Scheduled Date"), dtpScheduledDate, 0);
  put(QStringLiteral("Scheduled Time"), dtpScheduledTime, 0);
  put(QStringLiteral("Destination"), cboDestination, 0, 2);
  col = 0;
  put(QStringLiteral("Judge To Be Seen"), cboJudge, 2, 2);
  put(QStringLiteral("Vehicle Used"), cboVehicle, 2);
  put(QStringLiteral("Court"), cboCourt, 2);
  put(QStringLiteral("City"), edtCity, 2);
  put(QStringLiteral("State"), edtState, 2);

  auto check = [this, m](const QString &caption, const char *field, const char *name) {
    auto *c = new hv::ui::DBCheckBox(caption, gbInfo);
    c->setObjectName(QLatin1String(name));
    c->setDataSet(m);
    c->setDataField(QLatin1String(field));
    return c;
  };
  chkFirstAppear = check(QStringLiteral("First Appearance "), "FIRSTAPPEAR", "chkFirstAppear");
  chkTransReq = check(QStringLiteral("Transportation Required?"), "TRANSREQ", "chkTransReq");
  dbchkCompleted = check(QStringLiteral("Completed"), "COMPLETE", "dbchkCompleted");
  dbChkCanceled = check(QStringLiteral("Canceled"), "CANCELED", "dbChkCanceled");
  // Completed and Canceled exclude each other: ticking one clears the
  // other, so the tick rests on both as shown.
  dbchkCompleted->link().setAlsoWrites({QStringLiteral("CANCELED")});
  dbChkCanceled->link().setAlsoWrites({QStringLiteral("COMPLETE")});
  // clicked passes the box's new state; the first argument tells ExclusiveFlagClicked which of the
  // two boxes was clicked.
  connect(dbchkCompleted, &QCheckBox::clicked, this, [this](bool on) { ExclusiveFlagClicked(true, on); });
  connect(dbChkCanceled, &QCheckBox::clicked, this, [this](bool on) { ExclusiveFlagClicked(false, on); });
  auto *flags = new QHBoxLayout;
  for (QWidget *w : {chkFirstAppear, chkTransReq, dbchkCompleted, dbChkCanceled}) flags->addWidget(w);
  flags->addStretch(1);
  // The four flag boxes sit in grid row 4 across all six columns.
  g->addLayout(flags, 4, 0, 1, 6);

  struct Ident {
    const char *caption, *field, *name;
  };
  static const Ident idents[] = {{"Book No.", "BOOKNO", "edtBookNo"},   {"MNI No.", "ECSOID", "edtMNINo"},
                                 {"First Name", "FNAME", "edtFirstName"}, {"Last Name", "LNAME", "edtLastName"},
                                 {"Middle Name", "MNAME", "edtMiddleName"}, {"Title", "TITLE", "edtTitle"},
                                 {"Race", "RACE", "edtRace"},           {"Sex", "SEX", "edtSex"},
                                 {"DOB", "DOB", "edtDOB"},              {"SSN", "SSN", "edtSSN"}};
  auto *identity = new QGridLayout;
  int i = 0;
  for (const Ident &id : idents) {
    // Five fields per line, each line using a caption row and an editor row: i=7 (Sex) gives
    // caption row 2, editor row 3, column 2.
    const int row = i / 5 * 2, column = i % 5;
    identity->addWidget(new QLabel(QLatin1String(id.caption)), row, column);
    identity->addWidget(edit(id.field, id.name), row + 1, column);
    ++i;
  }
  // The ten identity editors sit below the flags, in grid row 5.
  g->addLayout(identity, 5, 0, 1, 6);
  v->addWidget(gbInfo);

  gbWarnings = new QGroupBox(page);
  gbWarnings->setObjectName(QStringLiteral("gbWarnings"));
  auto *w = new QHBoxLayout(gbWarnings);
  lblEscapeRisk = warningLabel(QStringLiteral("ESCAPE RISK"), "lblEscapeRisk", gbWarnings);
  lblMedicationNeeded = warningLabel(QStringLiteral("MEDICATION NEEDED"), "lblMedicationNeeded", gbWarnings);
  lblSuicideRisk = warningLabel(QStringLiteral("SUICIDE RISK"), "lblSuicideRisk", gbWarnings);
  w->addWidget(lblEscapeRisk);
  w->addWidget(lblMedicationNeeded);
  w->addWidget(lblSuicideRisk);
  w->addStretch(1);
  // Keeps the warnings strip from collapsing when all three labels are hidden.
  gbWarnings->setMinimumHeight(36);
  v->addWidget(gbWarnings);

  v->addWidget(new QLabel(QStringLiteral("Keep From:"), page));
  auto *split = new QSplitter(Qt::Vertical, page);
  dgrdKeepFrom = new hv::ui::DataGrid(split);
  dgrdKeepFrom->setObjectName(QStringLiteral("dgrdKeepFrom"));
  // Each column is given a second caption that groups it under Inmate Numbers, Name or Location.
  dgrdKeepFrom->setColumns({DataColumn(QStringLiteral("KPF_BOOKNO"), 17, QStringLiteral("Book No."), QStringLiteral("Inmate Numbers")),
                            DataColumn(QStringLiteral("KPF_MNINO"), 15, QStringLiteral("MNI No."), QStringLiteral("Inmate Numbers")),
                            DataColumn(QStringLiteral("LNAME"), 18, QStringLiteral("Last Name"), QStringLiteral("Name")),
                            DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name"), QStringLiteral("Name")),
                            DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name"), QStringLiteral("Name")),
                            DataColumn(QStringLiteral("FACILITY"), 25, QStringLiteral("Facility"), QStringLiteral("Location")),
                            DataColumn(QStringLiteral("CELLNO"), 12, QStringLiteral("Cell No."), QStringLiteral("Location"))});
  dgrdKeepFrom->setTitleLines(2);
  dgrdKeepFrom->setDataSet(&qryInmateKeepFromList);
  // A juvenile's entry shows nothing of the juvenile to an officer without
  // the right, also when a row is copied.
  dgrdKeepFrom->setMaskHandler([this](const hv::db::Field &field) -> std::optional<QString> {
    if (FViewJuvenileInfoAccessLevel != QLatin1String("XX")) return std::nullopt;
    hv::db::Field *juvenile = field.dataSet()->findField(QStringLiteral("JUVENILE"));
    if (!juvenile || !juvenile->asBoolean()) return std::nullopt;
    if (field.fieldName().compare(QLatin1String("FACILITY"), Qt::CaseInsensitive) == 0) return QString();
    return QStringLiteral("[JUVENILE]");
  });
  // Activating a row runs the view action, which returns at once when the action is disabled, as
  // it is for an empty list or a masked row.
  connect(dgrdKeepFrom, &hv::ui::DataGrid::rowActivated, this, [this] { actViewKeepFromDetail->execute(); });
  mmoKeepFromComments = new hv::ui::DBMemo(split);
  mmoKeepFromComments->setObjectName(QStringLiteral("mmoKeepFromComments"));
  mmoKeepFromComments->setEditorReadOnly(true);
  mmoKeepFromComments->setDataSet(&qryInmateKeepFromList);
  mmoKeepFromComments->setDataField(QStringLiteral("KPFROM_COMMENTS"));
  // The comments of a masked entry are not shown either.
  auto maskComments = [this] { mmoKeepFromComments->setVisible(!KeepFromEntryMasked()); };
  connect(&qryInmateKeepFromList, &hv::db::DataSet::currentChanged, this, maskComments);
  connect(&qryInmateKeepFromList, &hv::db::DataSet::rowsReset, this, maskComments);
  // The grid gets three parts of the splitter height for the memo's one.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  v->addWidget(split, 1);
  return page;
}

// Record and Comments tabs on the left, a black panel of action buttons on the right, with the
// Close/Cancel button at its foot.
void TfraTrasportation::buildLayout() {
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  pgcMovement = new QTabWidget(this);
  pgcMovement->setObjectName(QStringLiteral("pgcMovement"));
  tsRecord = buildRecordPage();
  tsRecord->setObjectName(QStringLiteral("tsRecord"));
  pgcMovement->addTab(tsRecord, QStringLiteral("Record"));
  tsComments = new QWidget;
  tsComments->setObjectName(QStringLiteral("tsComments"));
  auto *cv = new QVBoxLayout(tsComments);
  gbComments = new QGroupBox(QStringLiteral("Comments"), tsComments);
  gbComments->setObjectName(QStringLiteral("gbComments"));
  // Disabled with gbInfo until EnableEditing, so the comments cannot be typed before an edit is
  // granted.
  gbComments->setEnabled(false);
  auto *gv = new QVBoxLayout(gbComments);
  mmoComments = new hv::ui::DBMemo(gbComments);
  mmoComments->setObjectName(QStringLiteral("mmoComments"));
  mmoComments->setDataSet(&qrySelectedInmateMoveRecord);
  mmoComments->setDataField(QStringLiteral("COMMENTS"));
  mmoComments->setClearSelectionOnChange(true);
  gv->addWidget(mmoComments);
  cv->addWidget(gbComments);
  pgcMovement->addTab(tsComments, QStringLiteral("Comments"));
  h->addWidget(pgcMovement, 1);

  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlKREvents2"));
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::black);
  panel->setPalette(p);
  auto *pv = new QVBoxLayout(panel);
  for (hv::ui::Action *a : {actEditMove, actViewKeepFromDetail, actSaveSoFar, actSaveAndExit, actSpellCheck}) {
    auto *b = new hv::ui::ActionButton(a, panel);
    // Button names come from the action names without their three-letter prefix, e.g. actEditMove
    // becomes btnEditMove.
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    b->setMinimumSize(130, 48);
    QPalette bp = b->palette();
    bp.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    bp.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
    bp.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
    bp.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
    bp.setColor(QPalette::Disabled, QPalette::Button, QColor(0x28, 0x28, 0x28));
    b->setPalette(bp);
    pv->addWidget(b);
  }
  pv->addStretch(1);
  // The only control without an action; UpdateActions switches its type between Close and Cancel,
  // and either click goes to actCloseExecute.
  fraMoveRecordCancelButton = new TfraJailButton(panel);
  fraMoveRecordCancelButton->setObjectName(QStringLiteral("fraMoveRecordCancelButton"));
  fraMoveRecordCancelButton->setButtonType(TButtonType::btClose);
  hv::ui::setButtonClickHandler(fraMoveRecordCancelButton->bbButton, [this] { actCloseExecute(); });
  pv->addWidget(fraMoveRecordCancelButton);
  h->addWidget(panel);
}

// ------------------------------------------------------------- enabling

bool TfraTrasportation::Editing() const {
  // A movement in edit when its save found the booking released or
  // deleted elsewhere is held: its values stay shown, but no save of
  // them is offered, and Close leaves without a word.
  return hv::db::changePending(qrySelectedInmateMoveRecord);
}

bool TfraTrasportation::KeepFromEntryMasked() const {
  // const_cast only because fieldFlag takes a non-const data set; the query is only read.
  auto &q = const_cast<TNvMSQuery &>(qryInmateKeepFromList);
  // True only for the current keep-from row, and only when the juvenile level is exactly XX and
  // that row's JUVENILE is set.
  return FViewJuvenileInfoAccessLevel == QLatin1String("XX") && fieldFlag(q, "JUVENILE");
}

void TfraTrasportation::UpdateActions() {
  // A caller flagged as Karrow is gated by the KARROW RUN level, any other by the JAILTRANS RUN
  // level.
  const QString run = FCallerIsKarrow ? FKarrowRunAccessLevel : FHalvernRunAccessLevel;
  // Edit needs both the edit and the run level equal to kFA, no view-only mode (FInmateIsRelease
  // holds it), and a movement query not in view-only.
  actEditMove->setEnabled(FEditMoveAccessLevel == kFA && !FInmateIsRelease && run == kFA &&
                          !qrySelectedInmateMoveRecord.viewOnly());
  const bool emptyList = !qryInmateKeepFromList.active() || qryInmateKeepFromList.isEmpty();
  // Viewing needs a current keep-from row that is not masked for this officer.
  actViewKeepFromDetail->setEnabled(!emptyList && !KeepFromEntryMasked());
  const bool editing = Editing();
  actSaveSoFar->setEnabled(editing);
  actSaveAndExit->setEnabled(editing);
  // Spell check is offered only while editing and only when the Comments tab is the one shown.
  actSpellCheck->setEnabled(editing && pgcMovement->currentWidget() == tsComments);
  // These follow their own levels regardless of editing; they still take no clicks until
  // EnableEditing enables gbInfo around them.
  dbchkCompleted->setEnabled(FCompleteMoveAccess == kFA);
  dbChkCanceled->setEnabled(FCancelMoveAccess == kFA);
  // While a change is pending the bottom button reads Cancel, so actCloseExecute drops the change
  // instead of posting it.
  fraMoveRecordCancelButton->setButtonType(editing ? TButtonType::btCancel : TButtonType::btClose);
}

// ---------------------------------------------------------- initialising

bool TfraTrasportation::InitializeMoveRecordForViewing(const QString &sSelectedInmateMoveRecordUniqueKey,
                                                       const QString &sBookNo, const QString &sInmateMNINo) {
  // Opens the booking, then the movement by its unique key, then the keep-from list by MNI number.
  // A missing movement raises DbError, which shows the error box and returns false, with the
  // keep-from list left unopened.
  try {
    // The look-up lists, when no host has opened them yet (the movement
    // program opens them at sign-in).
    if (dtmJAILCFG) {
      if (!dtmJAILCFG->tblCFGMOVE.active()) {
        // The Where macro is set only when the table is still closed, so a table opened by a host
        // keeps its own filter.
        dtmJAILCFG->tblCFGMOVE.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
        dtmJAILCFG->tblCFGMOVE.open();
      }
      for (hv::db::DataSet *t : {static_cast<hv::db::DataSet *>(&dtmJAILCFG->tblCFGJUDGE),
                                 static_cast<hv::db::DataSet *>(&dtmJAILCFG->tblCFGVEH),
                                 static_cast<hv::db::DataSet *>(&dtmJAILCFG->tblCFGCOURT)})
        if (!t->active()) t->open();
    }
    SetParamsAndOpen(&qryKarrow_KRHisto_View_SelectOne, QStringLiteral("BookNo"), sBookNo);
    SetParamsAndOpen(&qrySelectedInmateMoveRecord, QStringLiteral("UniqueKey"), sSelectedInmateMoveRecordUniqueKey);
    if (qrySelectedInmateMoveRecord.isEmpty())
      throw hv::db::DbError(QStringLiteral("The movement record no longer exists."));
    SetParamsAndOpen(&qryInmateKeepFromList, QStringLiteral("ECSOID"), sInmateMNINo);
    // The warning labels are taken from the booking columns read with the movement row.
    SetWarningFlags(fieldFlag(qrySelectedInmateMoveRecord, "ESCAPERISK"), fieldFlag(qrySelectedInmateMoveRecord, "MEDICATION"),
                    fieldFlag(qrySelectedInmateMoveRecord, "SUICIDERISK"));
    UpdateActions();
    return true;
  } catch (const std::exception &e) {
    // The arrow cursor is restored before the error box is shown.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.InitializeMoveRecordForViewing"));
    return false;
  }
}

// Stores the caller's identity and reads each access level. Without dtmAccess every level is XX,
// so no edit, run, complete or cancel level equals kFA, and juvenile keep-from rows are masked.
void TfraTrasportation::InitializeMoveRecordSecurity(const QString &sUserName, bool /*bInmateIsRelease*/, bool bViewOnlyMode,
                                                     bool bCallerIsKarrow) {
  try {
    // Each call shows the Record tab first.
    pgcMovement->setCurrentIndex(0);
    // Only the view-only mode makes the frame read-only.
    FInmateIsRelease = bViewOnlyMode;
    FCallerIsKarrow = bCallerIsKarrow;
    FCallerUserName = sUserName;
    auto level = [&sUserName](const char *module, const char *section) {
      return dtmAccess ? dtmAccess->GetAccessLevel(sUserName, QStringLiteral("JAIL"), QLatin1String(module),
                                                   QLatin1String(section))
                       : QStringLiteral("XX");
    };
    FHalvernRunAccessLevel = level("JAILTRANS", "RUN");
    FEditMoveAccessLevel = level("JAILTRANS", "EDIT");
    FCancelMoveAccess = level("JAILTRANS", "MARK_CANCEL");
    FCompleteMoveAccess = level("JAILTRANS", "MARK_COMPLETE");
    FViewJuvenileInfoAccessLevel = level("ALL_APPS", "VIEWJUV");
    FKarrowRunAccessLevel = level("KARROW", "RUN");
    // The grid is repainted so its mask handler runs again under the new juvenile level.
    dgrdKeepFrom->viewport()->update();
    mmoKeepFromComments->setVisible(!KeepFromEntryMasked());
    UpdateActions();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.InitializeMoveRecordSecurity"));
  }
}

// Can only lower the stored JAILTRANS RUN level, never raise it; a blank level is ignored. When
// the program level ranks lower than the officer's, it replaces it.
void TfraTrasportation::LimitRunLevel(const QString &programLevel) {
  if (programLevel.trimmed().isEmpty()) return;
  try {
    if (AccessLevelFromText(programLevel.trimmed()) < AccessLevelFromText(FHalvernRunAccessLevel))
      FHalvernRunAccessLevel = programLevel.trimmed();
  } catch (const std::exception &) {
    // A level that is none at all grants nothing.
    FHalvernRunAccessLevel = QStringLiteral("XX");
  }
  // Runs after either branch, including the fallback to XX, so Edit follows the new level at once.
  UpdateActions();
}

void TfraTrasportation::SetWarningFlags(bool bEscapeRiskFlag, bool bMedicationsNeededFlag, bool bSuicideRiskFlag) {
  lblEscapeRisk->setVisible(bEscapeRiskFlag);
  lblMedicationNeeded->setVisible(bMedicationsNeededFlag);
  lblSuicideRisk->setVisible(bSuicideRiskFlag);
}

// Reads the booking query, whose flag columns carry the view's own names (EscapeRisk, Medication,
// SuicideW) rather than the movement query's aliases.
void TfraTrasportation::SetWarningFlagsFromBooking() {
  hv::db::DataSet &b = qryKarrow_KRHisto_View_SelectOne;
  SetWarningFlags(fieldFlag(b, "EscapeRisk"), fieldFlag(b, "Medication"), fieldFlag(b, "SuicideW"));
}

// Asks for confirmation, then takes a new unique key and move number and appends an unposted
// movement with defaults, the booking's identity and the caller's facility. Returns false when the
// officer says No or no number is returned; the row is written only when it is posted.
bool TfraTrasportation::AddTransportationRecord(const QString &sBookNo, const QString &sInmateMNINo, const QString &sFacicode,
                                                const QString &sFacility, QString &sNewKRMOVENO, QString &sNewUniqueKey) {
  hv::db::DataSet &m = qrySelectedInmateMoveRecord;
  try {
    // The $ is replaced to give the prompt "Add new MOVE record?".
    if (hv::ui::messageDlg(QStringLiteral("Add new $ record?").replace(u'$', QStringLiteral("MOVE")),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return false;
    sNewUniqueKey = GenerateUniqueKey();
    // Receives the number's integer part from KRGetNextMoveNo, stored in MOVEINT.
    int next = 0;
    // The number shown now; it is taken for good when the row is written.
    sNewKRMOVENO = JailGetNextNumber().KRGetNextMoveNo(sBookNo, next);
    if (sNewKRMOVENO.isEmpty()) return false;  // the number routine has warned
    SetParamsAndOpen(&qryKarrow_KRHisto_View_SelectOne, QStringLiteral("BookNo"), sBookNo);
    // The movement query is reopened under the freshly made key before append, so the new row is
    // added to that query.
    SetParamsAndOpen(&qrySelectedInmateMoveRecord, QStringLiteral("UniqueKey"), sNewUniqueKey);
    m.append();
    auto set = [&m](const char *f, const QVariant &v) { hv::db::setCopied(m, QLatin1String(f), v); };
    set("UNIQUEKEY", sNewUniqueKey);
    set("MOVENO", sNewKRMOVENO);
    set("MOVEINT", next);
    set("BOOKNO", sBookNo);
    set("ECSOID", sInmateMNINo);
    const QDateTime now = QDateTime::currentDateTime();
    set("DATE", QDateTime(now.date(), QTime(0, 0)));
    set("TIME", now);
    set("MOVETYPE", QStringLiteral("O"));
    set("FIRSTAPPEAR", false);
    set("TRANSREQ", false);
    set("UPDATE", false);
    set("CANCELED", false);
    set("COMPLETE", false);
    set("FACICODE", sFacicode);
    set("FACILITY", sFacility);
    set("CreatedByFKey", employeeKey());
    // The inmate as the booking shows him, as a stored movement shows him
    // (read with it from the booking; not written to the movement).
    hv::db::DataSet &booking = qryKarrow_KRHisto_View_SelectOne;
    // Without a booking row these fields stay blank on the new movement and no error is raised.
    if (booking.active() && !booking.isEmpty()) {
      static const char *const fromBooking[][2] = {
          {"SSN", "SSN"},       {"LNAME", "LName"},       {"FNAME", "FName"},        {"MNAME", "MName"},
          {"TITLE", "Title"},   {"RACE", "Race"},         {"SEX", "Sex"},            {"DOB", "DOB"},
          {"ESCAPERISK", "EscapeRisk"}, {"MEDICATION", "Medication"}, {"SUICIDERISK", "SuicideW"},
          {"Juvenile", "Juvenile"}, {"RELEASED", "NameReleas"}};
      // Each pair copies the booking view's column (second) into the movement's read-only field
      // (first).
      for (const auto &f : fromBooking)
        m.fieldByName(QLatin1String(f[0])).setValue(booking.fieldByName(QLatin1String(f[1])).value());
    }
    SetParamsAndOpen(&qryInmateKeepFromList, QStringLiteral("ECSOID"), sInmateMNINo);
    SetWarningFlagsFromBooking();
    UpdateActions();
    return true;
  } catch (const std::exception &e) {
    // A half-built insert is cancelled, so the query is not left in Insert state after the error.
    if (m.state() == DataSetState::Insert) m.cancel();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfraTrasportation.AddTransportationRecord"));
    return false;
  }
}

// ------------------------------------------------------------- handlers

void TfraTrasportation::EnableEditing() {
  // Opens both editor groups; gbInfo and gbComments stay disabled until this is called.
  FEditingEnabled = true;
  gbInfo->setEnabled(true);
  gbComments->setEnabled(true);
}

// In Browse, locks and rereads the row first and enables editing only when it still matches what
// was shown. A row already in Insert or Edit goes straight to EnableEditing.
void TfraTrasportation::actEditMoveExecute() {
  try {
    hv::db::DataSet &m = qrySelectedInmateMoveRecord;
    if (m.state() == DataSetState::Browse) {
      // The edit takes the record lock and reads the row again; the
      // movement's columns must still hold what the window showed, so
      // that its save rests on the values the officer saw. Changed
      // meanwhile: told once, the movement shown as stored, no edit.
      QStringList shown;
      // Only stored columns are compared: calculated fields and fields without an origin column
      // are left out.
      for (const auto &f : m.fields())
        if (!f->calculated() && !f->originColumn().isEmpty()) shown << f->fieldName();
      bool asShown = false;
      try {
        const hv::ui::BeginningEdit beginning;
        asShown = EditAsShown(m, shown);
      } catch (const ENvDBLockError &e) {
        // Told once; from then on the window only shows the movement.
        viewOnly_.holdLocked({&m}, e.message());
        // Rethrown after the hold so the outer catch shows the lock error box.
        throw;
      }
      // The row changed since it was shown: the buttons are refreshed and the editors stay
      // disabled.
      if (!asShown) {
        UpdateActions();
        return;
      }
    }
    EnableEditing();
    // Focus goes to the editor on the tab currently shown.
    if (pgcMovement->currentWidget() == tsComments)
      mmoComments->setFocus();
    else
      dtpScheduledDate->setFocus();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.actEditMoveExecute"));
  }
  // Runs on every path that reaches it, including after an error box, so the buttons match the
  // query's final state.
  UpdateActions();
}

// Runs when the court list closes. Only a modification made while the movement is in edit copies
// the court's city and state, or blanks both.
void TfraTrasportation::CourtCloseUp(bool modified) {
  if (!modified || !dtmJAILCFG) return;
  try {
    hv::db::DataSet &m = qrySelectedInmateMoveRecord;
    // The pick began the edit on the movement as shown; refused, nothing
    // was picked.
    if (m.state() == DataSetState::Browse) return;
    // A court emptied (Delete or Backspace) takes its city and state
    // along: they came with the court chosen.
    const QVariant chosen = cboCourt->lookupValue();
    // An invalid, null or whitespace-only lookup value counts as a cleared court.
    const bool emptied = !chosen.isValid() || chosen.isNull() || chosen.toString().trimmed().isEmpty();
    hv::db::DataSet &court = dtmJAILCFG->tblCFGCOURT;
    // City and state are read from the court table's current row.
    m.fieldByName(QStringLiteral("CITY")).setValue(emptied ? QVariant() : court.fieldByName(QStringLiteral("CITY")).value());
    m.fieldByName(QStringLiteral("STATE")).setValue(emptied ? QVariant() : court.fieldByName(QStringLiteral("STATE")).value());
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.dblcCourtCloseUp"));
  }
}

// Unticking does nothing. Ticking one box clears the other flag when either its field or its box
// shows it ticked, so Completed and Canceled are never both set by this path.
void TfraTrasportation::ExclusiveFlagClicked(bool completed, bool checked) {
  try {
    hv::db::DataSet &m = qrySelectedInmateMoveRecord;
    // The tick began the edit on both flags as shown; refused, the box
    // took no click.
    if (m.state() == DataSetState::Browse || !checked) return;
    hv::ui::DBCheckBox *other = completed ? dbChkCanceled : dbchkCompleted;
    hv::db::Field &otherField = m.fieldByName(completed ? QStringLiteral("CANCELED") : QStringLiteral("COMPLETE"));
    if (otherField.asBoolean() || other->isChecked()) otherField.setAsBoolean(false);
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, (completed ? QStringLiteral(" / procedure: TfraTrasportation.dbchkCompletedMouseDown")
                                  : QStringLiteral(" / procedure: TfraTrasportation.dbChkCanceledMouseDown")));
  }
}

// Insert goes through PostMovementWithNumber, Edit through a transaction on dbJail, and Browse
// posts nothing.
void TfraTrasportation::PostMovement() {
  TNvMSQuery &m = qrySelectedInmateMoveRecord;
  if (m.state() == DataSetState::Insert) {
    // A new movement takes its number in the transaction that writes it;
    // the number shown changes only when another row took it meanwhile.
    PostMovementWithNumber(m);
    return;
  }
  // Posts the edit in a transaction on the frame's own connection.
  if (m.state() == DataSetState::Edit) PostInTransaction(dbJail, m);
}

// Returns false only when the officer declines the past-date warning; otherwise posts any pending
// change and returns true. Errors from the post propagate to the caller.
bool TfraTrasportation::Save() {
  hv::db::DataSet &m = qrySelectedInmateMoveRecord;
  const QDateTime date = m.fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime();
  const QDateTime time = m.fieldByName(QStringLiteral("SCHMOVTIME")).asDateTime();
  const bool empty = m.fieldByName(QStringLiteral("SCHMOVDATE")).isNull() || !date.isValid();
  // The schedule joins SCHMOVDATE's date with SCHMOVTIME's time, or midnight when the time is
  // invalid: date today, time 08:00, at 10:00 it is in the past and the warning is asked.
  const QDateTime schedule(date.date(), time.isValid() ? time.time() : QTime(0, 0));
  // An empty or invalid date also gets the past-date question.
  if (empty || schedule < QDateTime::currentDateTime()) {
    if (hv::ui::messageDlg(QStringLiteral("Move date is in the past, are you sure you want to continue?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
      return false;
  }
  // With nothing pending, nothing is posted, yet the save still counts as done.
  if (Editing()) PostMovement();
  return true;
}

// After a save the warning labels are refreshed from the booking query rather than from the
// movement row.
bool TfraTrasportation::actSaveSoFarExecute() {
  try {
    if (!Save()) return false;
    SetWarningFlagsFromBooking();
    UpdateActions();
    return true;
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.bbSaveMoveRecordClick"));
    UpdateActions();
    return false;
  }
}

bool TfraTrasportation::actSaveAndExitExecute() {
  try {
    // The window closes only when the movement was saved.
    if (!Save()) return false;
    // The window is asked to close with mrAbort only after a successful save; a declined warning
    // or an error keeps it open.
    emit closeRequested(hv::ui::mrAbort);
    return true;
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.bbSaveAndExitClick"));
    UpdateActions();
    return false;
  }
}

void TfraTrasportation::actCloseExecute() {
  // The result is chosen from the button's type before anything runs: Cancel gives mrCancel, Close
  // gives mrAbort.
  const TButtonType type = fraMoveRecordCancelButton->ButtonType();
  const int result = type == TButtonType::btCancel ? hv::ui::mrCancel : hv::ui::mrAbort;
  try {
    // While a change is pending, Cancel drops it; under the Close type the change is posted
    // instead.
    if (Editing()) {
      if (type == TButtonType::btCancel)
        qrySelectedInmateMoveRecord.cancel();
      else
        PostMovement();
    }
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.bbCLOSEClick"));
  }
  // Emitted even after an error box, so the frame always asks to close.
  emit closeRequested(result);
}

void TfraTrasportation::actViewKeepFromDetailExecute() {
  try {
    // Guards the grid's row activation, which bypasses the action's enabled state.
    if (!actViewKeepFromDetail->isEnabled()) return;
    const QString key = fieldText(qryInmateKeepFromList, "UNIQUEKEY");
    // The keep-from detail opens read-only unless the JAILTRANS RUN level is kFA and view-only
    // mode is off.
    const bool viewOnly = FHalvernRunAccessLevel != kFA || FInmateIsRelease;
    TfrmKPFROM::ViewKPFromRec(key, FCallerUserName, viewOnly, false);
    // Live spelling comes back to the movement's comments.
    if (dtmSpellCheck && window() && window()->isVisible())
      dtmSpellCheck->InitializeSpellChecker(FCallerUserName, mmoComments);
    // The list is reloaded and returned to its entry, so edits made in the detail window show
    // here.
    RefreshAndRelocate(&qryInmateKeepFromList);
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraTrasportation.actViewKeepFromDetailExecute"));
  }
}

void TfraTrasportation::actSpellCheckExecute() {
  // A closed movement query also yields empty text and gets the same message.
  if (fieldText(qrySelectedInmateMoveRecord, "COMMENTS").isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
    return;
  }
  // Returns without a word when the memo is read-only or no spell engine is available.
  if (mmoComments->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  // The modal dialog checks the memo's text in place.
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), mmoComments, this);
  dialog.exec();
}
