/*
 * Builds and runs the custody classification window for one booking, a modal form with four tabs
 * over the single current row of the booking data module's qryKRCUSTODYASSESS. Picking an answer
 * writes that answer's points into the row. ScoreAndShow then re-sums the points, stores the
 * subtotals, the total and the scored level, and ShowLevels brings the bottom bar and the approval
 * controls in line with the row. CanEdit gates every edit, and ensureEditing puts the row in edit
 * once, keeping a snapshot of its values for the change test when the window is left. Saving
 * checks the override fields, may offer to align the booking's observation flags with the result,
 * and posts the row, the audit rows and the flags in one transaction. Leaving without saving
 * cancels the edit, and asks first only when some value has changed.
 */
#include "assessments/custody/fmInitialCustody.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "assessments/common/assessmentcommon.h"
#include "assessments/custody/dmCustodyAssessReport.h"
#include "assessments/custody/fmHousingUnitSelection.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/heldedit.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;
using namespace hv::custody;

// The window that is open, if any. ViewInitialCustody sets it, and the destructor clears it only
// while it still points at the window being destroyed.
QPointer<TfrmInitialCustody> frmInitialCustody;

namespace {
// Prefix of the handler names passed to the error log and the warnings, for example
// "TfrmInitialCustody.FormShow".
const QString kClass = QStringLiteral("TfrmInitialCustody.");
// Table name written into this window's audit rows, for both a save and a cancel.
const QString kTable = QStringLiteral("KRCUSTODYASSESS");
// All three levels in list order. The final-level list shows all of them; the recommended list
// shows every level except the scored one.
const QStringList kLevels{kMinimum, kMedium, kMaximum};
const QColor kAqua(0, 255, 255);

// Every helper in this file reaches the booking data module through this, so the module must exist
// while the window lives.
TdtmKarrow &dm() { return *dtmKarrow; }
// True only when the right string, once trimmed, equals "FA". It tests the module's access
// strings, such as xsAddEditCustodyAssess.
bool fa(const QString &level) { return level.trimmed() == QLatin1String("FA"); }

// An error that goes to the error log only.
void logError(const QString &handler, const std::exception &e) {
  // The handler name appears twice: once as the log's source and once after " / Procedure : " in
  // the logged text.
  WriteErrorLog(kClass + handler, hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : ") + kClass + handler, 0);
}

// A required field that is enabled is aqua; a disabled one takes the
// button face. A drop-down list paints its face with the button colour.
void setRequired(QWidget *w, bool enabled) {
  // The colours follow the enabled state. An enabled required field is aqua; a disabled one takes
  // the application's button face for this widget, so a field that stops being required also stops
  // looking required.
  w->setEnabled(enabled);
  QPalette p = w->palette();
  const QColor face = QApplication::palette(w).color(QPalette::Button);
  p.setColor(QPalette::Base, enabled ? kAqua : face);
  // A combo box also gets its Button role recoloured, because a drop-down list paints its face
  // with that role instead of Base.
  if (qobject_cast<QComboBox *>(w)) p.setColor(QPalette::Button, enabled ? kAqua : face);
  w->setPalette(p);
}

// Maps the approval button-group ids, added in the order Approved, Disapproved, Pending, to the
// stored codes A, D and P. Any other id, such as -1, gives an empty string.
QString approvalOf(int id) {
  switch (id) {
    case 0: return QStringLiteral("A");
    case 1: return QStringLiteral("D");
    case 2: return QStringLiteral("P");
    default: return {};
  }
}

// Inverse of approvalOf over the trimmed value. Empty, "F" (stored by CheckForSave without an
// override) or anything else gives -1, which leaves every approval radio button unchecked in
// ShowStatus.
int approvalId(const QString &value) {
  const QString v = value.trimmed();
  if (v == QLatin1String("A")) return 0;
  if (v == QLatin1String("D")) return 1;
  if (v == QLatin1String("P")) return 2;
  return -1;
}

// A read-only edit bound to one field of the given dataset and owned by its parent widget. The
// booking-record loop passes the field name as the object name.
DBEdit *readOnlyEdit(QWidget *parent, DataSet *ds, const QString &field, const char *name) {
  auto *e = new DBEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setDataSet(ds);
  e->setDataField(field);
  e->setEditorReadOnly(true);
  return e;
}

// A lookup combo bound to one field. Each caller then sets its list dataset, list field and list
// columns.
DBLookupCombo *lookup(QWidget *parent, DataSet *ds, const QString &field, const char *name) {
  auto *c = new DBLookupCombo(parent);
  c->setObjectName(QLatin1String(name));
  c->setDataSet(ds);
  c->setDataField(field);
  return c;
}

// The factors that justify an override, by group.
struct Factor {
  // A factor's checkbox caption and the field it is bound to.
  const char *caption, *field;
};
// The override factors in four groups. buildSummary lays the groups out two per grid row and binds
// one checkbox per factor.
const struct {
  const char *title;
  std::vector<Factor> factors;
} kFactorGroups[] = {
    {"Non-Discretionary - Minimum Custody Restrictions",
     {{"Federal Inmate", "FEDERAL_INMATE"},
      {"Felony Detainer or Warrant", "FELONY_DETAINER_OR_WARRANT"},
      {"Sex Offender", "SEX_OFFENDER"}}},
    {"Non-Discretionary - Min/Med Custody Restrictions",
     {{"Sentence to 20 Years or More", "SENTENCE_TO_20YEARS_OR_MORE"},
      {"Sentenced to DOC", "SENTENCED_TO_DOC"},
      {"High Bail Amount", "HIGH_BAIL_AMOUNT"}}},
    {"Discretionary Over-Ride - Higher Custody",
     {{"Offense More Severe Than Scored", "OFFENSE_MORE_SEVERE_THAN_SCORED"},
      {"Prior Record More Severe Than Scored", "PRIOR_RECORD_MORE_SEVERE_THAN_SCORED"},
      {"Escape Threat", "ESCAPE_THREAT"},
      {"Serious Violence Threat", "SERIOUS_VIOLENCE_THREAT"},
      {"Known Gang Affiliation", "KNOWN_GANG_AFF"},
      {"Known Management Problem", "KNOWN_MANAGEMENT_PROB"},
      {"Current Mental Status", "CURRENT_MENTAL_STATUS"}}},
    {"Discretionary Over-Ride - Lower Custody",
     {{"Prior Good Institutional Conduct", "PRIOR_GOOD_INSTITUTIONAL_CONDUCT"},
      {"Isolated Prior Institutional Misconduct", "ISOLATED_PRIOR_INSTITUTIONAL_MISCONDUCT"},
      {"Emotional Vulnerability", "EMOTIONAL_VULNERABILITY"},
      {"Physical Vulnerability", "PHYSICAL_VULNERABILITY"},
      {"Prior Record Less Severe Than Scored", "PRIOR_RECORD_LESS_SEVERE_THAN_SCORED"},
      {"Offense Not As Serious As Scored", "OFFENSE_NOT_AS_SERIOUS_AS_SCORED"}}},
};
}  // namespace

// ---- Construction ---------------------------------------------------------------------

TfrmInitialCustody::TfrmInitialCustody(bool newRecord, QWidget *parent) : TOrnThemeForm(parent), FNewRecord(newRecord) {
  // The maximize button is added to the form's window flags, so the window can be enlarged beyond
  // its designed size.
  setObjectName(QStringLiteral("frmInitialCustody"));
  setWindowTitle(QStringLiteral("Initial Custody Classification"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  // The score thresholds are read once per window. The scoring, the subtotal mark and the
  // high-score note all use this copy.
  thresholds_ = Thresholds::Read();
  // One answer list per item, all with the same parameterised query. Each uses the configuration
  // module's connection when that module exists and the jail database otherwise. FormShow sets the
  // QUESTION parameter and opens them.
  for (auto &q : pointQueries_) {
    q.setConnection(dtmJAILCFG ? dtmJAILCFG->qryCustAssessPoints.connection() : &dm().dbJAIL);
    q.setSqlText(QStringLiteral(
        "SELECT QUESTION, ANSWER, POINTS, UNIQUEKEY FROM CFGCUSTASSESSPOINTS WHERE QUESTION = :QUESTION ORDER BY POINTS"));
    q.setReadOnly(true);
  }
  // The employee list shared by the officer and supervisor combos; its current row after a pick
  // supplies the PERNO that is copied.
  employees_.setConnection(&dm().dbJAIL);
  employees_.setSqlText(QStringLiteral("SELECT NAME, PERNO FROM EMPMAST.dbo.EMPMAST ORDER BY LNAME, FNAME, MNAME"));
  employees_.setReadOnly(true);

  // The tabs are added in the build order, Pre-Assessment, Assessment, Summary, Comments. Pages
  // are always found through PageIndexOf, never by a fixed index.
  auto *layout = new QVBoxLayout(this);
  pgctrlCustodyAssess = new QTabWidget(this);
  pgctrlCustodyAssess->setObjectName(QStringLiteral("pgctrlCustodyAssess"));
  layout->addWidget(pgctrlCustodyAssess, 1);
  buildPreAssessment();
  buildAssessment();
  buildSummary();
  buildComments();
  // buildBottomBar must run before the next line, because it is what sets bottomBar_.
  buildBottomBar();
  layout->addLayout(bottomBar_);
  // Every tab change goes through PageChanging, which may send the user back to the previous tab.
  connect(pgctrlCustodyAssess, &QTabWidget::currentChanged, this, [this](int index) { PageChanging(index); });
  // The window follows the row when it is read again or cancelled.
  connect(&row(), &DataSet::rowsReset, this, [this] { ShowLevels(); });
  connect(&row(), &DataSet::stateChanged, this, [this] { ShowLevels(); });
  // A save that finds the classification deleted by another workstation
  // is told once, by the save; the window then only shows the officer's
  // values: nothing more to save, and leaving asks nothing.
  rowGone_ = std::make_unique<TRowGoneHold>(dm().qryKRCUSTODYASSESS, viewOnly_, [this] {
    EnableContents();
    Action::updateAll();
  });
  // The designed size, within the screen's available area.
  resize(sizeWithinScreen(this, QSize(1024, 764)));
  // The prior values of the change test.
  prior_ = Decision::Of(row());
}

// QPointer would null the global on its own; the check only avoids clearing a pointer that another
// window now holds.
TfrmInitialCustody::~TfrmInitialCustody() {
  if (frmInitialCustody == this) frmInitialCustody = nullptr;
}

// The single row all bound controls and helpers read and write: the module's current custody
// assessment row.
DataSet &TfrmInitialCustody::row() const { return dm().qryKRCUSTODYASSESS; }

void TfrmInitialCustody::buildPreAssessment() {
  tsPreAssessment = new QWidget;
  tsPreAssessment->setObjectName(QStringLiteral("tsPreAssessment"));
  pgctrlCustodyAssess->addTab(tsPreAssessment, QStringLiteral("Pre-Assessment"));
  auto *outer = new QVBoxLayout(tsPreAssessment);
  pnlPreAssessment = new QWidget(tsPreAssessment);
  pnlPreAssessment->setObjectName(QStringLiteral("pnlPreAssessment"));
  outer->addWidget(pnlPreAssessment);
  outer->addStretch(1);
  auto *g = new QGridLayout(pnlPreAssessment);
  // The booking fields show the module's jail table in use when one is set, and tblKarrow
  // otherwise. They are all read-only here.
  DataSet *booking = dm().xsJailTableInUse ? dm().xsJailTableInUse : &dm().tblKarrow;
  DataSet *cu = &row();
  int r = 0;
  lblAdmission = new QLabel(QStringLiteral("Admission Date/Time"), pnlPreAssessment);
  dbedtAdmission = readOnlyEdit(pnlPreAssessment, booking, QStringLiteral("BOOKTIMESTAMP"), "dbedtAdmission");
  g->addWidget(lblAdmission, r, 0);
  g->addWidget(dbedtAdmission, r++, 1);
  auto *record = new QGroupBox(QStringLiteral("Booking Record"), pnlPreAssessment);
  auto *rg = new QGridLayout(record);
  // Each booking field gets its caption in grid row 0 and its read-only edit in row 1 of the
  // group. The edit's object name equals the field name.
  const struct {
    const char *caption, *field;
  } bookingFields[] = {{"Book No.", "BOOKNO"}, {"MNI No.", "ECSOID"}, {"Last Name", "LNAME"}, {"First Name", "FNAME"},
                       {"Middle Name", "MNAME"}};
  int c = 0;
  for (const auto &b : bookingFields) {
    rg->addWidget(new QLabel(QLatin1String(b.caption), record), 0, c);
    rg->addWidget(readOnlyEdit(record, booking, QLatin1String(b.field), b.field), 1, c++);
  }
  g->addWidget(record, r++, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("Date/Time:"), pnlPreAssessment), r, 0);
  dbedtDateTime = readOnlyEdit(pnlPreAssessment, cu, QStringLiteral("CUSTASSESSDATETIME"), "dbedtDateTime");
  g->addWidget(dbedtDateTime, r++, 1);
  lblCurrentClassification = new QLabel(QStringLiteral("Current Classification"), pnlPreAssessment);
  dbedtCurrentClassification =
      readOnlyEdit(pnlPreAssessment, cu, QStringLiteral("CURRENTCLASSIFICATION"), "dbedtCurrentClassification");
  lblLastClassification = new QLabel(QStringLiteral("Last Classification Date/Time:"), pnlPreAssessment);
  dbedtLastClassification =
      readOnlyEdit(pnlPreAssessment, cu, QStringLiteral("LASTCLASSIFICATIONDATETIME"), "dbedtLastClassification");
  g->addWidget(lblCurrentClassification, r, 0);
  g->addWidget(dbedtCurrentClassification, r, 1);
  g->addWidget(lblLastClassification, r, 2);
  g->addWidget(dbedtLastClassification, r++, 3);
  // Adds a caption row and then a memo row, each spanning four columns, so r advances by two per
  // memo. The memo is named "dbmmo" plus its field.
  auto memo = [&](const char *caption, const char *field, DBMemo *&m) {
    g->addWidget(new QLabel(QLatin1String(caption), pnlPreAssessment), r++, 0, 1, 4);
    m = new DBMemo(pnlPreAssessment);
    m->setObjectName(QStringLiteral("dbmmo") + QLatin1String(field));
    m->setDataSet(cu);
    m->setDataField(QLatin1String(field));
    m->setClearSelectionOnChange(true);
    m->setMaximumHeight(70);
    g->addWidget(m, r++, 0, 1, 4);
  };
  memo("Most Serious Current Charges/Offense:", "SERIOUSCURRENTCHARGES", dbmmoCurrentCharges);
  memo("Most Serious Detainer Charges:", "SERIOUSDETAINERCHARGES", dbmmoDetainerCharges);
  auto *legal = new QGroupBox(QStringLiteral("Legal Status:"), pnlPreAssessment);
  auto *lg = new QGridLayout(legal);
  // The four editable statuses and the read-only DOC and FED boxes are laid out two per row: for
  // example the fifth entry, i = 4, goes to row 2, column 0.
  const struct {
    const char *caption, *field;
    bool readOnly;
  } status[] = {{"Pretrial", "PRETRIAL", false},          {"Parole Violator", "PAROLEVIOLATOR", false},
                {"Sentenced", "SENTENCED", false},        {"Probation Violator", "PROBATIONVIOLATOR", false},
                {"DOC", "DOC", true},                      {"FED", "FEDERAL", true}};
  int i = 0;
  for (const auto &s : status) {
    auto *box = new DBCheckBox(QLatin1String(s.caption), legal);
    box->setObjectName(QStringLiteral("dbchk") + QLatin1String(s.field));
    box->setDataSet(cu);
    box->setDataField(QLatin1String(s.field));
    box->setEditorReadOnly(s.readOnly);
    lg->addWidget(box, i / 2, i % 2);
    ++i;
  }
  g->addWidget(legal, r++, 0, 1, 4);
  memo("Other:", "OTHERLEGALSTATUS", dbmmoOtherLegalStatus);
  auto *buttons = new QHBoxLayout;
  bbViewCharges = new QPushButton(QStringLiteral("View Char&ges"), pnlPreAssessment);
  bbViewCharges->setObjectName(QStringLiteral("bbViewCharges"));
  bbViewPriorConvictions = new QPushButton(QStringLiteral("View &Prior Convictions"), pnlPreAssessment);
  bbViewPriorConvictions->setObjectName(QStringLiteral("bbViewPriorConvictions"));
  buttons->addWidget(bbViewCharges);
  buttons->addWidget(bbViewPriorConvictions);
  buttons->addStretch(1);
  g->addLayout(buttons, r++, 0, 1, 4);
  connect(bbViewCharges, &QPushButton::clicked, this, [this] { actViewChargesExecute(); });
  connect(bbViewPriorConvictions, &QPushButton::clicked, this, [this] { actViewPriorConvictionsExecute(); });
}

void TfrmInitialCustody::buildAssessment() {
  tsAssessment = new QWidget;
  tsAssessment->setObjectName(QStringLiteral("tsAssessment"));
  pgctrlCustodyAssess->addTab(tsAssessment, QStringLiteral("Assessment"));
  auto *outer = new QVBoxLayout(tsAssessment);
  pnlItems = new QWidget(tsAssessment);
  pnlItems->setObjectName(QStringLiteral("pnlItems"));
  auto *g = new QGridLayout(pnlItems);
  g->setColumnStretch(0, 3);
  g->setColumnStretch(1, 2);
  DataSet *cu = &row();
  // One grid row per item: a wrapped caption, a lookup combo bound to the item's answer column,
  // and a read-only edit on its points column.
  for (int i = 0; i < kItemCount; ++i) {
    const CustodyItem &item = CustodyItems()[size_t(i)];
    lblItems[size_t(i)] = new QLabel(item.caption, pnlItems);
    lblItems[size_t(i)]->setObjectName(QStringLiteral("lblItem") + item.letter);
    lblItems[size_t(i)]->setWordWrap(true);
    auto *combo = lookup(pnlItems, cu, item.answerColumn, "cbItem");
    combo->setObjectName(QStringLiteral("cbItem") + item.letter);
    // An answer is chosen from the list, never emptied: its points stay
    // with it.
    combo->setClearKey(false);
    // Item i's combo lists from point query i. After a pick, that query's current row is the
    // chosen answer, and ItemChosen reads POINTS from it.
    combo->setLookupTable(&pointQueries_[size_t(i)]);
    combo->setLookupField(QStringLiteral("ANSWER"));
    combo->setSelected({DataColumn(QStringLiteral("ANSWER"), 40, QStringLiteral("Answer")),
                        DataColumn(QStringLiteral("POINTS"), 6, QStringLiteral("Points"))});
    cbItems[size_t(i)] = combo;
    dbedtPoints[size_t(i)] = readOnlyEdit(pnlItems, cu, item.pointsColumn, "dbedtPoints");
    dbedtPoints[size_t(i)]->setObjectName(QStringLiteral("dbedtPoints") + item.letter);
    dbedtPoints[size_t(i)]->setMaximumWidth(60);
    g->addWidget(lblItems[size_t(i)], i, 0);
    g->addWidget(combo, i, 1);
    g->addWidget(dbedtPoints[size_t(i)], i, 2);
    // i is captured by value, so each combo reports its own item. A close without a change does
    // not rescore.
    connect(combo, &DBLookupCombo::closeUp, this, [this, i](bool modified) {
      if (modified) ItemChosen(i);
    });
  }
  outer->addWidget(pnlItems);
  pnlTotals = new QWidget(tsAssessment);
  pnlTotals->setObjectName(QStringLiteral("pnlTotals"));
  auto *t = new QGridLayout(pnlTotals);
  t->addWidget(new QLabel(QStringLiteral("SubTotal 1 (Items A-E):"), pnlTotals), 0, 0);
  dbedtSubtotal1 = readOnlyEdit(pnlTotals, cu, QStringLiteral("SUBTOTAL1"), "dbedtSubtotal1");
  t->addWidget(dbedtSubtotal1, 0, 1);
  t->addWidget(new QLabel(QStringLiteral("SubTotal 2 (Items F-J):"), pnlTotals), 0, 2);
  dbedtSubtotal2 = readOnlyEdit(pnlTotals, cu, QStringLiteral("SUBTOTAL2"), "dbedtSubtotal2");
  t->addWidget(dbedtSubtotal2, 0, 3);
  t->addWidget(new QLabel(QStringLiteral("Comprehensive Total:"), pnlTotals), 0, 4);
  dbedtCompTotal = readOnlyEdit(pnlTotals, cu, QStringLiteral("COMPTOTAL"), "dbedtCompTotal");
  t->addWidget(dbedtCompTotal, 0, 5);
  // The "XX" in the note is replaced by the threshold read at construction: a highCustodyScore of
  // 12 shows "If score 12 or higher".
  lblHighScoreNote = new QLabel(QStringLiteral("If score XX or higher, assign to maximum custody. (Complete remaining "
                                               "items, even if the inmate already assigned to maximum custody)")
                                    .replace(QStringLiteral("XX"), QString::number(thresholds_.highCustodyScore)),
                                pnlTotals);
  lblHighScoreNote->setObjectName(QStringLiteral("lblHighScoreNote"));
  lblHighScoreNote->setWordWrap(true);
  t->addWidget(lblHighScoreNote, 1, 0, 1, 6);
  t->addWidget(new QLabel(QStringLiteral("Officer Conducting Assessment:"), pnlTotals), 2, 0, 1, 2);
  cbOfficer = lookup(pnlTotals, cu, QStringLiteral("ASSESSOFFICERNAME"), "cbOfficer");
  cbOfficer->setLookupTable(&employees_);
  cbOfficer->setLookupField(QStringLiteral("NAME"));
  cbOfficer->setSelected({DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("Name")),
                          DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("PER. NO."))});
  t->addWidget(cbOfficer, 2, 2, 1, 2);
  t->addWidget(new QLabel(QStringLiteral("Officer No.:"), pnlTotals), 2, 4);
  dbedtOfficerNo = readOnlyEdit(pnlTotals, cu, QStringLiteral("ASSESSOFFICERNO"), "dbedtOfficerNo");
  t->addWidget(dbedtOfficerNo, 2, 5);
  // On a pick, the officer number is copied from the employee list's current row. An empty combo
  // text or an empty list stores null, so the number never outlives a cleared name.
  connect(cbOfficer, &DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    ensureEditing();
    setText("ASSESSOFFICERNO", cbOfficer->currentText().isEmpty() || employees_.isEmpty()
                                   ? QVariant()
                                   : QVariant(employees_.fieldByName(QStringLiteral("PERNO")).asString()));
  });
  outer->addWidget(pnlTotals);
  outer->addStretch(1);
}

void TfrmInitialCustody::buildSummary() {
  tsSummary = new QWidget;
  tsSummary->setObjectName(QStringLiteral("tsSummary"));
  // The summary page sits inside a scroll area, which is itself the tab. This is why PageIndexOf
  // also matches ancestors.
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setWidget(tsSummary);
  pgctrlCustodyAssess->addTab(scroll, QStringLiteral("Summary"));
  // The scale, the factors and the recommendation on the left, the
  // supervisor's approval beside them: the page fits a 1024 x 768 screen
  // whole, the approval in sight.
  auto *outer = new QHBoxLayout(tsSummary);
  pnlSummary = new QWidget(tsSummary);
  pnlSummary->setObjectName(QStringLiteral("pnlSummary"));
  outer->addWidget(pnlSummary, 2);
  auto *g = new QGridLayout(pnlSummary);
  DataSet *cu = &row();
  int r = 0;
  g->addWidget(new QLabel(QStringLiteral("Custody level indicated by scale:"), pnlSummary), r, 0);
  dbedtCustodyResult = readOnlyEdit(pnlSummary, cu, QStringLiteral("CUSTODYRESULT"), "dbedtCustodyResult");
  g->addWidget(dbedtCustodyResult, r, 1);
  g->addWidget(new QLabel(QStringLiteral("Comprehensive Total:"), pnlSummary), r, 2);
  dbedtSummaryTotal = readOnlyEdit(pnlSummary, cu, QStringLiteral("COMPTOTAL"), "dbedtSummaryTotal");
  g->addWidget(dbedtSummaryTotal, r++, 3);
  // The group index places each group: gi / 2 adds to the row and (gi % 2) * 2 picks column 0 or
  // 2, each group spanning two columns. The four groups fill rows r and r + 1, hence r += 2 after
  // the loop.
  int gi = 0;
  for (const auto &group : kFactorGroups) {
    auto *box = new QGroupBox(QLatin1String(group.title), pnlSummary);
    auto *v = new QVBoxLayout(box);
    for (const Factor &f : group.factors) {
      auto *chk = new DBCheckBox(QLatin1String(f.caption), box);
      chk->setObjectName(QStringLiteral("dbchk") + QLatin1String(f.field));
      chk->setDataSet(cu);
      chk->setDataField(QLatin1String(f.field));
      v->addWidget(chk);
      chkFactors << chk;
    }
    v->addStretch(1);
    g->addWidget(box, r + gi / 2, (gi % 2) * 2, 1, 2);
    ++gi;
  }
  r += 2;
  dbchkOther = new DBCheckBox(QStringLiteral("Other,"), pnlSummary);
  dbchkOther->setObjectName(QStringLiteral("dbchkOther"));
  dbchkOther->setDataSet(cu);
  dbchkOther->setDataField(QStringLiteral("OTHER"));
  g->addWidget(dbchkOther, r, 0);
  g->addWidget(new QLabel(QStringLiteral("If other, specify:"), pnlSummary), r, 1);
  dbedtOtherExplain = new DBEdit(pnlSummary);
  dbedtOtherExplain->setObjectName(QStringLiteral("dbedtOtherExplain"));
  dbedtOtherExplain->setDataSet(cu);
  dbedtOtherExplain->setDataField(QStringLiteral("OTHER_EXPLAIN"));
  g->addWidget(dbedtOtherExplain, r++, 2, 1, 2);
  // The "Other" explanation is required only while "Other" is checked and the row can be edited.
  connect(dbchkOther, &QCheckBox::clicked, this, [this](bool on) { setRequired(dbedtOtherExplain, on && CanEdit()); });

  dbchkOverride = new DBCheckBox(QStringLiteral("Override of Scored custody level is recommended?"), pnlSummary);
  dbchkOverride->setObjectName(QStringLiteral("dbchkOverride"));
  dbchkOverride->setDataSet(cu);
  dbchkOverride->setDataField(QStringLiteral("OVERRIDERECOMMENDED"));
  g->addWidget(dbchkOverride, r++, 0, 1, 4);
  connect(dbchkOverride, &QCheckBox::clicked, this, [this](bool on) { OverrideClicked(on); });
  g->addWidget(new QLabel(QStringLiteral("Reason for Override (required if overriding): "), pnlSummary), r++, 0, 1, 4);
  dbmmoOverrideExplain = new DBMemo(pnlSummary);
  dbmmoOverrideExplain->setObjectName(QStringLiteral("dbmmoOverrideExplain"));
  dbmmoOverrideExplain->setDataSet(cu);
  dbmmoOverrideExplain->setDataField(QStringLiteral("OVERRIDE_EXPLAIN"));
  dbmmoOverrideExplain->setClearSelectionOnChange(true);
  dbmmoOverrideExplain->setMaximumHeight(60);
  g->addWidget(dbmmoOverrideExplain, r++, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("Recommended Custody Level:"), pnlSummary), r, 0);
  cbRecommendedLevel = new QComboBox(pnlSummary);
  cbRecommendedLevel->setObjectName(QStringLiteral("cbRecommendedLevel"));
  g->addWidget(cbRecommendedLevel, r++, 1);
  // activated fires only on the user's choice, so ShowStatus and RefreshRecommendedLevels can set
  // the index without writing the row back.
  connect(cbRecommendedLevel, &QComboBox::activated, this, [this](int) { RecommendedLevelChosen(); });
  g->addWidget(new QLabel(QStringLiteral("Recommended Population Assignment:"), pnlSummary), r, 0);
  // The population combos list from the configuration module's population query, and only when
  // that module exists.
  auto population = [&](const char *field, const char *name) {
    DBLookupCombo *p = lookup(pnlSummary, cu, QLatin1String(field), name);
    if (dtmJAILCFG) p->setLookupTable(&dtmJAILCFG->qryCFGPopulationAssigment);
    p->setLookupField(QStringLiteral("POPULATION_ASSIGMENT_CODE"));
    p->setSelected({DataColumn(QStringLiteral("POPULATION_ASSIGMENT_CODE"), 10, QStringLiteral("Population Code")),
                    DataColumn(QStringLiteral("POPULATION_ASSIGMENT_DESC"), 30, QStringLiteral("Description"))});
    return p;
  };
  cbRecommendedPopulation = population("RECOMMENDEDPOPULATIONCODE", "cbRecommendedPopulation");
  g->addWidget(cbRecommendedPopulation, r, 1);
  dbedtRecommendedPopulationDesc =
      readOnlyEdit(pnlSummary, cu, QStringLiteral("RECOMMENDEDPOPULATIONDESC"), "dbedtRecommendedPopulationDesc");
  g->addWidget(dbedtRecommendedPopulationDesc, r++, 2, 1, 2);
  // Both population combos share one configuration query, whose current row is the pick. Code and
  // description are copied together, or both set to null when nothing was chosen; an error is only
  // logged.
  auto copyPopulation = [this](DBLookupCombo *combo, const char *code, const char *desc) {
    try {
      ensureEditing();
      const bool chosen = !combo->currentText().isEmpty() && dtmJAILCFG &&
                          !dtmJAILCFG->qryCFGPopulationAssigment.isEmpty();
      DataSet &p = dtmJAILCFG->qryCFGPopulationAssigment;
      setText(code, chosen ? QVariant(p.fieldByName(QStringLiteral("POPULATION_ASSIGMENT_CODE")).asString()) : QVariant());
      setText(desc, chosen ? QVariant(p.fieldByName(QStringLiteral("POPULATION_ASSIGMENT_DESC")).asString()) : QVariant());
    } catch (const std::exception &e) {
      logError(QStringLiteral("cbPopulationCloseUp"), e);
    }
  };
  connect(cbRecommendedPopulation, &DBLookupCombo::closeUp, this, [this, copyPopulation](bool picked) {
    if (picked) copyPopulation(cbRecommendedPopulation, "RECOMMENDEDPOPULATIONCODE", "RECOMMENDEDPOPULATIONDESC");
  });
  g->addWidget(new QLabel(QStringLiteral("Housing Unit:"), pnlSummary), r, 0);
  dbedtHousingUnit = readOnlyEdit(pnlSummary, cu, QStringLiteral("HOUSINGUNIT"), "dbedtHousingUnit");
  g->addWidget(dbedtHousingUnit, r, 1, 1, 2);
  bbHousingUnit = new QPushButton(QStringLiteral("..."), pnlSummary);
  bbHousingUnit->setObjectName(QStringLiteral("bbHousingUnit"));
  g->addWidget(bbHousingUnit, r++, 3, Qt::AlignLeft);
  g->setRowStretch(r, 1);
  connect(bbHousingUnit, &QPushButton::clicked, this, [this] { HousingUnitButtonClick(); });

  // The approval group sits beside the summary with stretch 1 against the summary's 2.
  gbApproval = new QGroupBox(QStringLiteral("SUPERVISOR APPROVAL OF OVERRIDE"), tsSummary);
  gbApproval->setObjectName(QStringLiteral("gbApproval"));
  // One column: each caption over its box.
  auto *a = new QVBoxLayout(gbApproval);
  auto *choice = new QGroupBox(QStringLiteral("Recommended Custody Level"), gbApproval);
  auto *cv = new QVBoxLayout(choice);
  // Ids 0, 1 and 2 are assigned in the loop order Approved, Disapproved, Pending. approvalOf,
  // approvalId and the stored approvalPrevious_ values all rely on this order.
  rgApproval = new QButtonGroup(this);
  rbApproved = new QRadioButton(QStringLiteral("Approved"), choice);
  rbDisapproved = new QRadioButton(QStringLiteral("Disapproved"), choice);
  rbPending = new QRadioButton(QStringLiteral("Pending"), choice);
  int id = 0;
  for (QRadioButton *rb : {rbApproved, rbDisapproved, rbPending}) {
    rb->setObjectName(QStringLiteral("rb") + rb->text());
    rgApproval->addButton(rb, id++);
    cv->addWidget(rb);
  }
  rgApproval->setExclusive(true);
  connect(rgApproval, &QButtonGroup::idClicked, this, [this](int clicked) { ApprovalClicked(clicked); });
  a->addWidget(choice);
  a->addWidget(new QLabel(QStringLiteral("Final Custody Level:"), gbApproval));
  cbFinalLevel = new QComboBox(gbApproval);
  cbFinalLevel->setObjectName(QStringLiteral("cbFinalLevel"));
  // The final level offers all three levels. It is not bound to a field: FinalLevelChosen writes
  // the choice and ShowStatus shows the stored value.
  cbFinalLevel->addItems(kLevels);
  a->addWidget(cbFinalLevel);
  connect(cbFinalLevel, &QComboBox::activated, this, [this](int) { FinalLevelChosen(); });
  a->addWidget(new QLabel(QStringLiteral("Explanation of Disapproval:"), gbApproval));
  dbmmoApprovalExplain = new DBMemo(gbApproval);
  dbmmoApprovalExplain->setObjectName(QStringLiteral("dbmmoApprovalExplain"));
  dbmmoApprovalExplain->setDataSet(cu);
  dbmmoApprovalExplain->setDataField(QStringLiteral("APPROVALEXPLAIN"));
  dbmmoApprovalExplain->setClearSelectionOnChange(true);
  dbmmoApprovalExplain->setMaximumHeight(60);
  a->addWidget(dbmmoApprovalExplain);
  a->addWidget(new QLabel(QStringLiteral("Supervisor Conducting Review: "), gbApproval));
  cbSupervisor = lookup(gbApproval, cu, QStringLiteral("SUPERVISORNAME"), "cbSupervisor");
  cbSupervisor->setLookupTable(&employees_);
  cbSupervisor->setLookupField(QStringLiteral("NAME"));
  cbSupervisor->setSelected({DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("Name")),
                             DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("PER. NO."))});
  a->addWidget(cbSupervisor);
  a->addWidget(new QLabel(QStringLiteral("Supervisor Per No."), gbApproval));
  dbedtSupervisorNo = readOnlyEdit(gbApproval, cu, QStringLiteral("SUPERVISORNO"), "dbedtSupervisorNo");
  a->addWidget(dbedtSupervisorNo);
  // Same as the officer combo: the supervisor number follows the employee list's current row, or
  // becomes null.
  connect(cbSupervisor, &DBLookupCombo::closeUp, this, [this](bool picked) {
    if (!picked) return;
    ensureEditing();
    setText("SUPERVISORNO", cbSupervisor->currentText().isEmpty() || employees_.isEmpty()
                                ? QVariant()
                                : QVariant(employees_.fieldByName(QStringLiteral("PERNO")).asString()));
  });
  a->addWidget(new QLabel(QStringLiteral("Final Population Assignment:"), gbApproval));
  cbFinalPopulation = population("FINALRECOMMENDEDPOPULATIONCODE", "cbFinalPopulation");
  // The population lambda creates its combo on pnlSummary; here it is moved into the approval
  // group.
  cbFinalPopulation->setParent(gbApproval);
  a->addWidget(cbFinalPopulation);
  dbedtFinalPopulationDesc =
      readOnlyEdit(gbApproval, cu, QStringLiteral("FINALRECOMMENDEDPOPULATIONDESC"), "dbedtFinalPopulationDesc");
  a->addWidget(dbedtFinalPopulationDesc);
  a->addStretch(1);
  connect(cbFinalPopulation, &DBLookupCombo::closeUp, this, [this, copyPopulation](bool picked) {
    if (picked) copyPopulation(cbFinalPopulation, "FINALRECOMMENDEDPOPULATIONCODE", "FINALRECOMMENDEDPOPULATIONDESC");
  });
  // Disabled from the start; EnableApprovalPanel opens the group only for an editable, overridden
  // row and an officer with the approve right.
  gbApproval->setEnabled(false);
  outer->addWidget(gbApproval, 1);
}

void TfrmInitialCustody::buildComments() {
  tsComments = new QWidget;
  tsComments->setObjectName(QStringLiteral("tsComments"));
  pgctrlCustodyAssess->addTab(tsComments, QStringLiteral("Comments"));
  auto *outer = new QVBoxLayout(tsComments);
  gbComments = new QGroupBox(QStringLiteral("Comments"), tsComments);
  gbComments->setObjectName(QStringLiteral("gbComments"));
  auto *v = new QVBoxLayout(gbComments);
  dbmmoComments = new DBMemo(gbComments);
  dbmmoComments->setObjectName(QStringLiteral("dbmmoComments"));
  dbmmoComments->setDataSet(&row());
  dbmmoComments->setDataField(QStringLiteral("COMMENTS"));
  dbmmoComments->setClearSelectionOnChange(true);
  v->addWidget(dbmmoComments, 1);
  bbSpellCheck = new QPushButton(QStringLiteral("Spell Chec&k"), gbComments);
  bbSpellCheck->setObjectName(QStringLiteral("bbSpellCheck"));
  v->addWidget(bbSpellCheck, 0, Qt::AlignLeft);
  // The spell checker may change the comments only while the row is editable and the comments
  // group is enabled; otherwise it gets false for that.
  connect(bbSpellCheck, &QPushButton::clicked, this, [this] {
    hv::assessments::SpellCheckComments(dbmmoComments, text("COMMENTS"), CanEdit() && gbComments->isEnabled(), this);
  });
  outer->addWidget(gbComments, 1);
}

void TfrmInitialCustody::buildBottomBar() {
  auto *bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Custody Level:"), this));
  lblCustodyLevel = new QLabel(this);
  lblCustodyLevel->setObjectName(QStringLiteral("lblCustodyLevel"));
  QFont bold = lblCustodyLevel->font();
  bold.setBold(true);
  lblCustodyLevel->setFont(bold);
  bar->addWidget(lblCustodyLevel);
  bar->addSpacing(20);
  bar->addWidget(new QLabel(QStringLiteral("Status:"), this));
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setFont(bold);
  bar->addWidget(lblStatus);
  bar->addStretch(1);
  actSaveAndExit = new Action(QStringLiteral("Save and E&xit"), this);
  actCancel = new Action(QStringLiteral("&Cancel"), this);
  actPrintAssessment = new Action(QStringLiteral("Print &Assessment"), this);
  actViewSummary = new Action(QStringLiteral("&View Summary"), this);
  actSaveSoFar = new Action(QStringLiteral("&Save So Far"), this);
  actSaveAndExit->setOnExecute([this] { actSaveAndExitExecute(); });
  // Each Action's update handler runs on Action::updateAll. Save and Exit is offered only while
  // the row is in edit.
  actSaveAndExit->setOnUpdate([this] { actSaveAndExit->setEnabled(CanEdit() && editing()); });
  // Cancel only closes the window; closeEvent and LeaveWindow decide whether to ask and what to
  // cancel.
  actCancel->setOnExecute([this] { close(); });
  actPrintAssessment->setOnExecute([this] { actPrintAssessmentExecute(); });
  actPrintAssessment->setOnUpdate([this] { actPrintAssessment->setEnabled(!row().isEmpty()); });
  actViewSummary->setOnExecute([this] { actViewSummaryExecute(); });
  // Each action refresh also re-shows the levels, so the bottom bar follows the row after any
  // change.
  actViewSummary->setOnUpdate([this] {
    actViewSummary->setEnabled(AllQuestionsAnswered());
    ShowLevels();
  });
  actSaveSoFar->setOnExecute([this] { actSaveSoFarExecute(); });
  actSaveSoFar->setOnUpdate([this] {
    try {
      // Save So Far is also withheld for a released booking and in the module's view mode, even
      // when editing.
      actSaveSoFar->setEnabled(editing() && !dm().xbIsRelease && !dm().xbViewMode && CanEdit());
    } catch (const std::exception &e) {
      logError(QStringLiteral("actSaveSoFarUpdate"), e);
    }
  });
  bbSaveAndExit = new ActionButton(actSaveAndExit, this);
  bbCancel = new ActionButton(actCancel, this);
  bbPrint = new ActionButton(actPrintAssessment, this);
  bbViewSummary = new ActionButton(actViewSummary, this);
  bbSaveSoFar = new ActionButton(actSaveSoFar, this);
  const struct {
    ActionButton *b;
    const char *name;
  } named[] = {{bbSaveAndExit, "bbSaveAndExit"}, {bbCancel, "bbCancel"}, {bbPrint, "bbPrint"},
               {bbViewSummary, "bbViewSummary"}, {bbSaveSoFar, "bbSaveSoFar"}};
  for (const auto &n : named) {
    n.b->setObjectName(QLatin1String(n.name));
    bar->addWidget(n.b);
  }
  setCancelButton(bbCancel);
  bottomBar_ = bar;
}

// ---- Row helpers ----------------------------------------------------------------------

bool TfrmInitialCustody::editing() const {
  // An edit held since the booking was found gone elsewhere is no longer
  // one: nothing of it can be stored, and it goes with the window unasked.
  return hv::db::changePending(row());
}

// Does nothing when the row is already in edit or cannot be edited. Otherwise it puts the row in
// edit, which may fail on a lock (FormShow catches that), and keeps each field's value by field
// index for ChangedSinceEditBegan.
void TfrmInitialCustody::ensureEditing() {
  if (editing() || !CanEdit()) return;
  row().edit();
  editStart_.clear();
  for (const auto &f : row().fields()) editStart_.append(f->value());
}

// An inserted row always counts as changed; a row neither in edit nor in insert never does. The
// calculated fields and the four derived ones are skipped, because ScoreAndShow rewrites them
// whenever the window is shown.
bool TfrmInitialCustody::ChangedSinceEditBegan() const {
  if (row().state() != DataSetState::Edit) return row().state() == DataSetState::Insert;
  static const QStringList derived{QStringLiteral("SUBTOTAL1"), QStringLiteral("SUBTOTAL2"), QStringLiteral("COMPTOTAL"),
                                   QStringLiteral("CUSTODYRESULT")};
  // Null and empty text count as equal. Otherwise values match by equality or by their text, so an
  // integer 5 and the string "5" are the same. A field beyond the snapshot counts as changed.
  auto same = [](const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull()) return a.toString().isEmpty() && b.toString().isEmpty();
    return a == b || a.toString() == b.toString();
  };
  for (const auto &f : row().fields()) {
    if (f->calculated() || derived.contains(f->fieldName(), Qt::CaseInsensitive)) continue;
    if (f->index() >= editStart_.size() || !same(f->value(), editStart_[f->index()])) return true;
  }
  return false;
}

// Writes through fieldByName; text below uses findField instead and gives an empty string for a
// field the row does not have.
void TfrmInitialCustody::setText(const char *field, const QVariant &value) {
  row().fieldByName(QLatin1String(field)).setValue(value);
}

QString TfrmInitialCustody::text(const char *field) const {
  const hv::db::Field *f = row().findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

// Editing is refused while a view-only hold is in place, in the module's view mode, when the held
// booking gives a view-only reason, or when the row is closed or empty. A released booking also
// needs the edit-released-inmate right.
bool TfrmInitialCustody::CanEdit() const {
  const TdtmKarrow &k = dm();
  if (viewOnly_.holding() || k.xbViewMode || !HeldBookingViewOnlyReason().isEmpty() || !row().active() ||
      row().isEmpty())
    return false;
  if (k.xbIsRelease) return fa(k.xsAddEditCustodyAssess) && fa(k.xsEditReleasedInmate);
  return fa(k.xsAddEditCustodyAssess);
}

// ---- Scoring ---------------------------------------------------------------------------

void TfrmInitialCustody::GoCalculateAustinQuestionary() {
  // Reads every item's stored points, sums them and writes the subtotals and the total into the
  // row. Callers invoke it only when CanEdit is true.
  const std::array<int, kItemCount> points = PointsOf(row());
  const Sums s = Sum(points);
  ensureEditing();
  setText("SUBTOTAL1", s.subtotal1);
  setText("SUBTOTAL2", s.subtotal2);
  setText("COMPTOTAL", s.total);
  // Subtotal 1 at the high score, with items A to E all scored, is marked.
  MarkSubtotal1(s.subtotal1, QStringLiteral("E"));
}

// Subtotal 1 is marked red with white text only when it reaches the high score and every
// subtotal-1 item up to lastItem has points. Letters compare as strings, so with "E" the items A
// to E are checked: a subtotal of 14 against a threshold of 12 with item C unscored stays
// unmarked.
void TfrmInitialCustody::MarkSubtotal1(int subtotal1, const QString &lastItem) {
  bool scored = true;
  for (const CustodyItem &item : CustodyItems())
    if (item.subtotal == 1 && item.letter <= lastItem && row().fieldByName(item.pointsColumn).isNull()) scored = false;
  QPalette p = dbedtSubtotal1->palette();
  const bool mark = subtotal1 >= thresholds_.highCustodyScore && scored;
  p.setColor(QPalette::Base, mark ? QColor(Qt::red) : palette().color(QPalette::Button));
  p.setColor(QPalette::Text, mark ? QColor(Qt::white) : QColor(Qt::black));
  dbedtSubtotal1->setPalette(p);
}

// Builds thresholds from the arguments alone. The level is written only when it differs from the
// stored text, so rescoring an unchanged row changes no field. Any error is shown in a message,
// not rethrown.
void TfrmInitialCustody::UpdateCustodyAssesmentLevel(int iSubtotal1, int iHighCustodyScore, int iCompTotal,
                                                     int iTotalCustodyScoreMax, int iTotalCustodyScoreMed1,
                                                     int iTotalCustodyScoreMed2, int iTotalCustodyScoreMin1) {
  try {
    Thresholds t;
    t.highCustodyScore = iHighCustodyScore;
    t.totalCustodyScoreMax = iTotalCustodyScoreMax;
    t.totalCustodyScoreMed1 = iTotalCustodyScoreMed1;
    t.totalCustodyScoreMed2 = iTotalCustodyScoreMed2;
    t.totalCustodyScoreMin1 = iTotalCustodyScoreMin1;
    ensureEditing();
    // A total in no band leaves no level: an earlier level of other
    // answers would be stale.
    const std::optional<QString> level = ScoredLevel(iSubtotal1, iCompTotal, t);
    if (text("CUSTODYRESULT") != level.value_or(QString())) setText("CUSTODYRESULT", level ? QVariant(*level) : QVariant());
  } catch (const std::exception &e) {
    hv::ui::showMessage(hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TfrmInitialCustody.UpdateCustodyAssesmentLevel"));
  }
}

// An editable row shows the stored scored level. A viewed row is rescored from its stored points
// with this window's thresholds, falling back to the stored level. Any exception is reported and
// gives an empty level.
QString TfrmInitialCustody::GetFinalCustodyResult(bool overrideChecked) {
  try {
    QString scored = text("CUSTODYRESULT");
    if (!CanEdit()) {
      // A record only viewed is scored for the officer's eyes, not stored;
      // a total in no band leaves the level it was saved with.
      const Sums s = Sum(PointsOf(row()));
      scored = ScoredLevel(s.subtotal1, s.total, thresholds_).value_or(scored);
    }
    return FinalCustodyResult(overrideChecked, text("SUPERVISORAPPROVAL"), text("RECOMMENDEDLEVEL"),
                              text("FINALCUSTODYLEVEL"), scored);
  } catch (...) {
    hv::assessments::ReportHandlerError(QStringLiteral("TfrmInitialCustody.GetFinalCustodyResult"));
    return {};
  }
}

// Every item combo must show an answer, and the row must be open, non-empty and carry an officer
// name. Both Summary access and the View Summary action use this test.
bool TfrmInitialCustody::AllQuestionsAnswered() const {
  for (const DBLookupCombo *c : cbItems)
    if (c->currentText().trimmed().isEmpty()) return false;
  return row().active() && !row().isEmpty() && !row().fieldByName(QStringLiteral("ASSESSOFFICERNAME")).isNull();
}

// Takes the current decision from the row, but the override from the checkbox, and compares it
// with prior_ under the approve right and the new-record flag.
bool TfrmInitialCustody::CustodyDecisionChanged() const {
  Decision now = Decision::Of(row());
  now.overrideRecommended = dbchkOverride->isChecked();
  return hv::custody::CustodyDecisionChanged(fa(dm().xsApproveDisapproveOverride), FNewRecord, prior_, now);
}

// A viewed row with data is only marked, checking items A to D. An editable row is rescored and
// stored; the second Sum reads the points again to choose the level. With no row, ShowLevels
// returns at once.
void TfrmInitialCustody::ScoreAndShow() {
  if (!CanEdit() && row().active() && !row().isEmpty()) {
    // Shown as stored: the sums of the stored points, marked by items A
    // to D.
    MarkSubtotal1(Sum(PointsOf(row())).subtotal1, QStringLiteral("D"));
  } else if (CanEdit()) {
    GoCalculateAustinQuestionary();
    const Sums s = Sum(PointsOf(row()));
    UpdateCustodyAssesmentLevel(s.subtotal1, thresholds_.highCustodyScore, s.total, thresholds_.totalCustodyScoreMax,
                                thresholds_.totalCustodyScoreMed1, thresholds_.totalCustodyScoreMed2,
                                thresholds_.totalCustodyScoreMin1);
  }
  ShowLevels();
}

// Returns before the bottom bar exists, since row signals can arrive during construction, and when
// there is no row to show.
void TfrmInitialCustody::ShowLevels() {
  if (!lblCustodyLevel || !row().active() || row().isEmpty()) return;
  lblCustodyLevel->setText(GetFinalCustodyResult(dbchkOverride->isChecked()));
  ShowStatus();
}

// The radio buttons follow the stored approval. Exclusivity is switched off around the loop
// because an exclusive group cannot uncheck its checked button, which an id of -1 requires.
void TfrmInitialCustody::ShowStatus() {
  lblStatus->setText(ApprovalStatusText(text("SUPERVISORAPPROVAL")));
  const int id = approvalId(text("SUPERVISORAPPROVAL"));
  if (rgApproval->checkedId() != id) {
    rgApproval->setExclusive(false);
    for (QAbstractButton *b : rgApproval->buttons()) b->setChecked(rgApproval->id(b) == id);
    rgApproval->setExclusive(true);
  }
  const QString fin = text("FINALCUSTODYLEVEL");
  // A stored level missing from a list gives findText -1, a blank combo. setCurrentIndex does not
  // emit activated, so nothing is written back.
  if (cbFinalLevel->currentText() != fin) cbFinalLevel->setCurrentIndex(cbFinalLevel->findText(fin));
  const QString rec = text("RECOMMENDEDLEVEL");
  if (cbRecommendedLevel->currentText() != rec) cbRecommendedLevel->setCurrentIndex(cbRecommendedLevel->findText(rec));
}

// ---- Showing ---------------------------------------------------------------------------

void TfrmInitialCustody::showEvent(QShowEvent *e) {
  // Runs only on the first show. Later shows, such as after a restore, keep the window's state.
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // With its frame now known, the window fits the screen with it.
  resize(sizeWithinScreen(this, size()));
  try {
    FormShow();
  } catch (...) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormShow"));
  }
  // From here on the approval and override handlers, which return while loading_ is set, act on
  // the user's clicks.
  loading_ = false;
  Action::updateAll();
}

void TfrmInitialCustody::FormShow() {
  TdtmKarrow &k = dm();
  // Only a classification the officer may change is put in edit (and
  // locked); a viewed one, or one another workstation holds (said once),
  // is shown as stored and cannot be changed from anywhere in the window.
  try {
    // A row locked by another workstation puts the window into a locked view-only hold carrying
    // the lock's message, after a warning.
    ensureEditing();
  } catch (const ENvDBLockError &e) {
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("FormShow"));
    viewOnly_.holdLocked({&row()}, e.message());
  }
  // A row that could not be put in edit for any other reason is held view-only with the booking's
  // reason.
  if (!editing() && row().active() && !row().isEmpty())
    viewOnly_.hold({&row()}, BookingViewOnlyReason(k, {k.xsAddEditCustodyAssess}));
  // So is one whose booking is found released or deleted elsewhere while
  // it is open.
  viewOnly_.followBooking({&row()}, [this] {
    EnableContents();
    Action::updateAll();
  });
  const QString who = QStringLiteral("For Inmate: [") + k.xsInmateFullName + QStringLiteral("] Book No # [") + k.xsKRNO +
                      QStringLiteral(" ]");
  if (k.xbCustodyReClass) {
    setWindowTitle(QStringLiteral("Custody Reclassification ") + who);
    // A reclassification shows each item from index 6 onward with that item's reclass caption.
    for (int i = 6; i < kItemCount; ++i) lblItems[size_t(i)]->setText(CustodyItems()[size_t(i)].reclassCaption);
  } else if (k.xbNewAssessmentModify) {
    setWindowTitle(QStringLiteral("Modified Initial Custody Classification ") + who);
  } else {
    setWindowTitle(QStringLiteral("Initial Custody Classification ") + who);
  }
  for (QWidget *w : std::initializer_list<QWidget *>{lblCurrentClassification, dbedtCurrentClassification,
                                                     lblLastClassification, dbedtLastClassification})
    w->setVisible(k.xbCustodyReClass);
  lblAdmission->setVisible(!k.xbCustodyReClass);
  dbedtAdmission->setVisible(!k.xbCustodyReClass);
  // The starting approval id, against which ApprovalClicked detects leaving a disapproval.
  approvalPrevious_ = approvalId(text("SUPERVISORAPPROVAL"));
  // The answers each item offers: a reclassification's under its own codes.
  for (int i = 0; i < kItemCount; ++i) {
    TNvMSQuery &q = pointQueries_[size_t(i)];
    q.close();
    // Each list is reopened with its item's point code, which depends on whether this is a
    // reclassification.
    q.paramByName(QStringLiteral("QUESTION")).value = PointCode(CustodyItems()[size_t(i)], k.xbCustodyReClass);
    q.open();
  }
  if (dtmJAILCFG && !dtmJAILCFG->qryCFGPopulationAssigment.active()) dtmJAILCFG->qryCFGPopulationAssigment.open();
  employees_.close();
  employees_.open();
  // The lists show the row's values again now that they have rows.
  for (DBLookupCombo *c : cbItems) emit c->link().changed();
  for (DBLookupCombo *c : {cbOfficer, cbSupervisor, cbRecommendedPopulation, cbFinalPopulation}) emit c->link().changed();
  // The recommended list must follow the stored scored level before ScoreAndShow. FOldTab is then
  // set, so PageChanging has a valid tab to return to.
  RefreshRecommendedLevels();
  ScoreAndShow();
  pgctrlCustodyAssess->setCurrentWidget(tsPreAssessment);
  FOldTab = pgctrlCustodyAssess->currentIndex();
  EnableContents();
  hv::assessments::AttachSpellChecker(dbmmoComments);
}

// Enables the panels by CanEdit. The pre-assessment panel itself stays enabled so its two view
// buttons work, and its other children, apart from labels and group boxes, follow CanEdit.
void TfrmInitialCustody::EnableContents() {
  const bool on = CanEdit();
  for (QWidget *w : std::initializer_list<QWidget *>{pnlPreAssessment, pnlItems, pnlTotals, pnlSummary, gbComments})
    w->setEnabled(on);
  // The viewing buttons stay usable on a record only viewed.
  bbViewCharges->setEnabled(true);
  bbViewPriorConvictions->setEnabled(true);
  pnlPreAssessment->setEnabled(true);
  for (QWidget *w : pnlPreAssessment->findChildren<QWidget *>())
    if (w != bbViewCharges && w != bbViewPriorConvictions && !qobject_cast<QLabel *>(w) && !qobject_cast<QGroupBox *>(w))
      w->setEnabled(on);
  const bool override = dbchkOverride->isChecked();
  // The override checkbox also needs the override right; the override fields are required while it
  // is checked.
  dbchkOverride->setEnabled(on && fa(dm().xsOverrideRecommendedCustodyLevel));
  for (QWidget *w : std::initializer_list<QWidget *>{dbmmoOverrideExplain, cbRecommendedLevel, cbRecommendedPopulation})
    setRequired(w, on && override);
  setRequired(dbedtOtherExplain, on && dbchkOther->isChecked());
  EnableApprovalPanel();
}

// With the approval group open, a disapproval requires an explanation, a final level and a final
// population. A supervisor is required for either an approval or a disapproval, but not while
// pending.
void TfrmInitialCustody::EnableApprovalPanel() {
  // Only an officer with the approve right reviews an override.
  const bool on = CanEdit() && dbchkOverride->isChecked() && fa(dm().xsApproveDisapproveOverride);
  gbApproval->setEnabled(on);
  const QString a = text("SUPERVISORAPPROVAL").trimmed();
  const bool disapproved = on && a == QLatin1String("D");
  for (QWidget *w : std::initializer_list<QWidget *>{dbmmoApprovalExplain, cbFinalLevel, cbFinalPopulation})
    setRequired(w, disapproved);
  setRequired(cbSupervisor, on && (a == QLatin1String("A") || a == QLatin1String("D")));
}

// ---- Answers and choices ---------------------------------------------------------------

void TfrmInitialCustody::ItemChosen(int item) {
  DBLookupCombo *c = cbItems[size_t(item)];
  TNvMSQuery &q = pointQueries_[size_t(item)];
  ensureEditing();
  if (!c->currentText().trimmed().isEmpty() && !q.isEmpty())
    row().fieldByName(CustodyItems()[size_t(item)].pointsColumn).setValue(q.fieldByName(QStringLiteral("POINTS")).asInteger());
  ScoreAndShow();
}

// Ignored while cancelling or loading, so state changes made by the form itself are not taken as
// clicks.
void TfrmInitialCustody::OverrideClicked(bool checked) {
  if (FCanceling || loading_) return;
  // Checking starts a pending approval: the code is "P", the previous id is 2 (Pending), and
  // ApprovalChanged clears the supervisor.
  if (checked) {
    for (QWidget *w : std::initializer_list<QWidget *>{dbmmoOverrideExplain, cbRecommendedLevel, cbRecommendedPopulation})
      setRequired(w, true);
    ensureEditing();
    setText("SUPERVISORAPPROVAL", QStringLiteral("P"));
    approvalPrevious_ = 2;
    ApprovalChanged(QStringLiteral("P"));
  } else {
    for (QWidget *w : std::initializer_list<QWidget *>{dbmmoOverrideExplain, cbRecommendedLevel, cbRecommendedPopulation})
      setRequired(w, false);
    ensureEditing();
    // Without an override there is no approval: the supervisor's decision
    // and its final level go with it, or the saved and printed record would
    // show a disapproval of an override it does not have.
    for (const char *f : {"RECOMMENDEDLEVEL", "RECOMMENDEDPOPULATIONCODE", "RECOMMENDEDPOPULATIONDESC", "OVERRIDE_EXPLAIN",
                          "SUPERVISORAPPROVAL", "APPROVALEXPLAIN", "FINALCUSTODYLEVEL", "FINALRECOMMENDEDPOPULATIONCODE",
                          "FINALRECOMMENDEDPOPULATIONDESC", "SUPERVISORNAME", "SUPERVISORNO"})
      setText(f, QVariant());
    // No approval id remains after unchecking, so a later click never asks about leaving a
    // disapproval.
    approvalPrevious_ = -1;
  }
  EnableApprovalPanel();
  ShowLevels();
}

// Leaving a complete disapproval (previous id 1, with explanation, final level and supervisor)
// asks first. On No, the radio buttons go back to the stored approval and the focus returns to the
// previous button; on Yes, those four fields are cleared.
void TfrmInitialCustody::ApprovalClicked(int id) {
  if (loading_) return;
  if (dbchkOverride->isChecked() && approvalPrevious_ == 1 && id != 1 && !text("APPROVALEXPLAIN").isEmpty() &&
      !text("FINALCUSTODYLEVEL").isEmpty() && !text("SUPERVISORNAME").isEmpty()) {
    if (messageDlg(QStringLiteral("Changing the Status will clear the Explanation of Disapproval, Final Custody Level, "
                                  "and Supervisor Name. Continue?"),
                   MsgKind::Confirmation, mbYesNo) == mrNo) {
      ShowStatus();
      if (QAbstractButton *b = rgApproval->button(approvalPrevious_)) b->setFocus();
      return;
    }
    ensureEditing();
    for (const char *f : {"APPROVALEXPLAIN", "FINALCUSTODYLEVEL", "SUPERVISORNAME", "SUPERVISORNO"}) setText(f, QVariant());
    lblStatus->setText(QStringLiteral("Approved"));
  }
  // The click is stored as A, D or P and becomes the previous id for the next click.
  approvalPrevious_ = id;
  ensureEditing();
  setText("SUPERVISORAPPROVAL", approvalOf(id));
  ApprovalChanged(approvalOf(id));
}

// Pending has no reviewer yet, so the supervisor name and number are cleared.
void TfrmInitialCustody::ApprovalChanged(const QString &value) {
  if (loading_) return;
  if (value == QLatin1String("P")) {
    ensureEditing();
    setText("SUPERVISORNAME", QVariant());
    setText("SUPERVISORNO", QVariant());
  }
  EnableApprovalPanel();
  ShowLevels();
}

// Any answer other than No clears a set final level and rebuilds the final list with nothing
// selected. The recommended level is written in either case.
void TfrmInitialCustody::RecommendedLevelChosen() {
  const QString chosen = cbRecommendedLevel->currentText();
  if (!text("FINALCUSTODYLEVEL").isEmpty()) {
    if (messageDlg(QStringLiteral("Changing the Recommended Level will clear the Final Custody Level and you will have to "
                                  "re-enter it. Continue?"),
                   MsgKind::Confirmation, mbYesNo) != mrNo) {
      ensureEditing();
      setText("FINALCUSTODYLEVEL", QVariant());
      cbFinalLevel->clear();
      cbFinalLevel->addItems(kLevels);
      cbFinalLevel->setCurrentIndex(-1);
    }
  }
  ensureEditing();
  setText("RECOMMENDEDLEVEL", chosen.isEmpty() ? QVariant() : QVariant(chosen));
  ShowLevels();
}

void TfrmInitialCustody::FinalLevelChosen() {
  ensureEditing();
  const QString chosen = cbFinalLevel->currentText();
  setText("FINALCUSTODYLEVEL", chosen.isEmpty() ? QVariant() : QVariant(chosen));
  ShowLevels();
}

// Signals are blocked so that rebuilding the list emits nothing. A scored level equal to kMedium
// lists kMinimum and kMaximum; a stored recommendation equal to the new score shows blank.
void TfrmInitialCustody::RefreshRecommendedLevels() {
  // An override recommends another level than the scored one; the list
  // follows the score as it changes.
  const QSignalBlocker block(cbRecommendedLevel);
  const QString scored = text("CUSTODYRESULT").trimmed();
  cbRecommendedLevel->clear();
  for (const QString &l : kLevels)
    if (l != scored) cbRecommendedLevel->addItem(l);
  cbRecommendedLevel->setCurrentIndex(cbRecommendedLevel->findText(text("RECOMMENDEDLEVEL")));
}

// Ignored until the first show. The Summary tab needs every question answered; otherwise the tab
// goes back to FOldTab with its signals blocked, so this handler does not run again.
void TfrmInitialCustody::PageChanging(int index) {
  if (loading_ && !shown_) return;
  try {
    if (index == PageIndexOf(tsSummary) && !AllQuestionsAnswered()) {
      const QSignalBlocker block(pgctrlCustodyAssess);
      pgctrlCustodyAssess->setCurrentIndex(FOldTab);
      informationBox(QStringLiteral("All questions on the Assessment tab must be answered before viewing summary."));
      return;
    }
    // An accepted tab becomes the return point, and an editable row is rescored for the page now
    // shown.
    FOldTab = index;
    if (CanEdit()) ScoreAndShow();
    RefreshRecommendedLevels();
    if (!fa(dm().xsOverrideRecommendedCustodyLevel)) dbchkOverride->setEnabled(false);
    if (dbchkOverride->isChecked() && fa(dm().xsApproveDisapproveOverride) && CanEdit()) {
      const QString a = text("SUPERVISORAPPROVAL").trimmed();
      if (a == QLatin1String("P")) setRequired(cbFinalLevel, true);
      if (a == QLatin1String("D")) setRequired(bbHousingUnit, true);
    }
  } catch (const std::exception &e) {
    logError(QStringLiteral("pgctrlCustodyAssessChange"), e);
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("pgctrlCustodyAssessChange"));
  }
}

// ---- Actions ---------------------------------------------------------------------------

int TfrmInitialCustody::PageIndexOf(QWidget *page) const {
  for (int i = 0; i < pgctrlCustodyAssess->count(); ++i)
    if (pgctrlCustodyAssess->widget(i) == page || pgctrlCustodyAssess->widget(i)->isAncestorOf(page)) return i;
  return -1;
}

void TfrmInitialCustody::actViewSummaryExecute() { pgctrlCustodyAssess->setCurrentIndex(PageIndexOf(tsSummary)); }

// The tab is switched with its signals blocked, so PageChanging's Summary check cannot send the
// user away from the field that failed, and FOldTab follows it.
void TfrmInitialCustody::fail(QWidget *page, QWidget *focus, const QString &message) {
  informationBox(message);
  {
    const QSignalBlocker block(pgctrlCustodyAssess);
    pgctrlCustodyAssess->setCurrentIndex(PageIndexOf(page));
    FOldTab = PageIndexOf(page);
  }
  if (focus) focus->setFocus();
}

// Without an override the approval is stored as "F" and nothing else is checked. With an override,
// the checks run in order and the first one that fails shows its tab and field; a field counts as
// missing when it is null or its text is empty.
bool TfrmInitialCustody::CheckForSave() {
  const bool override = dbchkOverride->isChecked();
  auto null = [this](const char *f) { return row().fieldByName(QLatin1String(f)).isNull() || text(f).isEmpty(); };
  if (!override) {
    ensureEditing();
    setText("SUPERVISORAPPROVAL", QStringLiteral("F"));
    return true;
  }
  if (null("ASSESSOFFICERNAME")) {
    fail(tsAssessment, cbOfficer, QStringLiteral("You must enter an Officer for this assessment!"));
    return false;
  }
  if (null("OVERRIDE_EXPLAIN") || null("RECOMMENDEDLEVEL")) {
    fail(tsSummary, dbmmoOverrideExplain,
         QStringLiteral("You have selected to override the custody level.  You must enter a reason for the override and a "
                        "recommended custody level!"));
    return false;
  }
  const QString a = text("SUPERVISORAPPROVAL").trimmed();
  if (a == QLatin1String("D") && (null("APPROVALEXPLAIN") || null("FINALCUSTODYLEVEL"))) {
    fail(tsSummary, null("APPROVALEXPLAIN") ? static_cast<QWidget *>(dbmmoApprovalExplain) : cbFinalLevel,
         QStringLiteral("You have selected to Disapprove the override of custody level.  You must enter a reason for the "
                        "disapproval AND a Final Custody Level!"));
    return false;
  }
  if (a == QLatin1String("D") && null("SUPERVISORNAME")) {
    fail(tsSummary, cbSupervisor,
         QStringLiteral("You have selected to Disapprove the override of custody level.  You must select a Supervisor Name!"));
    return false;
  }
  if (a == QLatin1String("A") && null("SUPERVISORNAME")) {
    fail(tsSummary, cbSupervisor,
         QStringLiteral("You have selected to Approve the override of custody level.  You must select Supervisor Name!"));
    return false;
  }
  return true;
}

// Returns the level to write into the booking's flags, or empty. It is empty when the decision is
// unchanged since the window opened, when there is no booking table, when the stored flags already
// match, or when the officer declines.
QString TfrmInitialCustody::UpdateSecurityHousing() {
  housingAsAsked_.reset();
  const QString result = GetFinalCustodyResult(dbchkOverride->isChecked());
  if (!CustodyDecisionChanged() || !dm().xsJailTableInUse) return {};
  DataSet &booking = *dm().xsJailTableInUse;
  // The booking's flags as stored: another workstation may have changed
  // them since the record view loaded the booking. Only asking: the write
  // reads them again under the row's lock.
  // Read from the booking master in use (a released booking's history
  // row), as the write reads them again.
  const auto stored = dm().dbJAIL.select(
      QStringLiteral("SELECT LOWOBSERVATION, CLOSEOBSERVATION, HIGHOBSERVATION FROM %1 WHERE UNIQUEKEY = :UniqueKey")
          .arg(hv::inmatedetails::BookingTableInUse()),
      {{QStringLiteral("UniqueKey"), booking.fieldByName(QStringLiteral("UNIQUEKEY")).asString()}});
  // Uses the stored row's flag in column order Low, Close, High. Only when the select finds no row
  // does it fall back to the booking dataset's field, where null counts as false.
  auto flag = [&booking, &stored](int column, const char *f) {
    if (!stored.rows.empty()) return stored.rows.front().value(column).toBool();
    const hv::db::Field *x = booking.findField(QLatin1String(f));
    return x && !x->isNull() && x->asBoolean();
  };
  const std::array<bool, 3> asked{flag(0, "LOWOBSERVATION"), flag(1, "CLOSEOBSERVATION"), flag(2, "HIGHOBSERVATION")};
  if (!ObservationOutOfStep(result, asked[0], asked[1], asked[2])) return {};
  if (messageDlg(QStringLiteral("Would you like to update the Security Housing level in Karrow to correspond with this "
                                "assessment result [") +
                     result + u']' + u'?',
                 MsgKind::Confirmation, mbYesNo) != mrYes)
    return {};
  // The flags the officer was asked about; WriteHousingLevel refuses the write if the stored flags
  // differ from these under the lock.
  housingAsAsked_ = asked;
  return result;
}

// Returns false only when the row has nothing to store and no housing level was given. Otherwise
// it posts and then refreshes the row; a failure propagates to the caller.
bool TfrmInitialCustody::SaveRow(const QString &action, const QString &housingLevel) {
  // An edit in which nothing changed stores nothing of the classification
  // and writes no audit row saying it was saved; the booking's flags the
  // officer agreed to bring in line are still stored, with their own row.
  const bool changed = hv::assessments::SaveHasChange(row());
  if (!changed && housingLevel.isEmpty()) return false;
  TNvSQLDatabase &db = dm().dbJAIL;
  DataSet *booking = housingLevel.isEmpty() ? nullptr : dm().xsJailTableInUse;
  const QVector<QPair<QString, QVariant>> flags = ObservationFlags(housingLevel);
  QString bookingKey, bookNo, person;
  // The booking master in use: a released booking's flags are its
  // history row's.
  const QString table = hv::inmatedetails::BookingTableInUse();
  // The booking's security housing flags are written by a statement of
  // their own, never through the booking's dataset: a change the officer
  // has pending there (the record view's Info tab) stays his, unsaved and
  // in edit. While the record view edits the booking it holds the row's
  // lock; otherwise the row is locked here for the write.
  QStringList locks;
  if (booking) {
    bookingKey = booking->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    bookNo = booking->fieldByName(QStringLiteral("BOOKNO")).asString();
    person = booking->fieldByName(QStringLiteral("ECSOID")).asString();
    if (!booking->pendingEdit()) locks = LockRecords(&db, table, {bookingKey});
  }
  // The guard releases the locks if the transaction throws; on success it is dismissed and the
  // locks are released before the refresh.
  auto unlock = qScopeGuard([&] {
    if (!locks.isEmpty()) UnlockRecords(&db, locks);
  });
  // The classification with its audit row, and the booking's flags with
  // theirs, are stored together or not at all; after a failure the
  // officer's values stay in edit.
  try {
    // Inside the transaction, the audit row is written only when the classification changed, and
    // the booking's flags only when a level was given.
    PostInTransaction(db, dm().qryKRCUSTODYASSESS, [&] {
      if (changed)
        hv::inmatedetails::WriteKarrowTransLogIn(db, text("BOOKNO"), text("MNINO"), text("UNIQUEKEY"),
                                                 action + QStringLiteral(" (Custody Classification)"), kTable, etUpdate);
      if (booking) WriteHousingLevel(table, bookingKey, bookNo, person, housingLevel);
    });
  } catch (const hv::db::RowChangedError &) {
    // Refused over a change another workstation made: the row is shown
    // again as stored with the officer's answers over it, and its
    // subtotals, total and level are those of the answers now shown.
    if (editing()) ScoreAndShow();
    throw;
  }
  unlock.dismiss();
  if (!locks.isEmpty()) UnlockRecords(&db, locks);
  // The booking shows the flags as stored, with the officer's own pending
  // change, if any, kept.
  if (booking) booking->takeStoredValues(flags);
  RefreshAndRelocate(&row());
  if (booking) informationBox(QStringLiteral("Update completed."));
  return true;
}

// Runs inside SaveRow's transaction, so any throw here also rolls back the classification.
void TfrmInitialCustody::WriteHousingLevel(const QString &table, const QString &bookingKey, const QString &bookNo, const QString &person,
                                           const QString &level) {
  TNvSQLDatabase &db = dm().dbJAIL;
  const QVector<QPair<QString, QVariant>> flags = ObservationFlags(level);
  // Read again under the row's lock: a booking already held at this
  // level is left as it is, without an audit row.
  const auto stored = db.select(QStringLiteral("SELECT LOWOBSERVATION, CLOSEOBSERVATION, HIGHOBSERVATION FROM %1 "
                                               "WHERE UNIQUEKEY = :UniqueKey")
                                    .arg(table),
                                {{QStringLiteral("UniqueKey"), bookingKey}});
  // A booking row that no longer exists aborts the whole save with a database error.
  if (stored.rows.empty())
    throw hv::db::DbError(QStringLiteral("This booking no longer exists: another user has deleted it. Nothing was saved."));
  // Already at the level chosen (also when another workstation set that
  // very level meanwhile): nothing to write, nothing in conflict.
  bool inStep = true;
  // The flags compare by position with the selected columns; the update binds flags 0, 1 and 2 to
  // Low, Close and High in that same order.
  for (int i = 0; i < flags.size(); ++i)
    if (stored.rows.front().value(i).toBool() != flags[i].second.toBool()) inStep = false;
  if (inStep) return;
  // Another workstation set another level since the officer was asked: his
  // answer rested on the level he was asked about, so nothing is stored.
  if (housingAsAsked_)
    for (int i = 0; i < 3; ++i)
      if (stored.rows.front().value(i).toBool() != (*housingAsAsked_)[i])
        throw hv::db::RowChangedError(QStringLiteral(
            "Another user has changed the Security Housing level of this booking meanwhile. Nothing was saved: save "
            "again to decide on it as it is now."));
  db.executeOneRow(QStringLiteral("UPDATE %1 SET LOWOBSERVATION = :Low, CLOSEOBSERVATION = :Close, "
                                  "HIGHOBSERVATION = :High WHERE UNIQUEKEY = :UniqueKey")
                       .arg(table),
                   {{QStringLiteral("Low"), flags[0].second},
                    {QStringLiteral("Close"), flags[1].second},
                    {QStringLiteral("High"), flags[2].second},
                    {QStringLiteral("UniqueKey"), bookingKey}});
  // The housing audit row carries the booking's book number and ECSOID, an empty key, and the
  // booking table's name.
  hv::inmatedetails::WriteKarrowTransLogIn(
      db, bookNo, person, QString(),
      QStringLiteral("Security Housing Level: ") + level + QStringLiteral(" (Custody Classification)"), table,
      etUpdate);
}

// A validation failure keeps the window open for correction. Any error, including a row refused
// over another workstation's change, is logged and warned about, and the window stays in edit.
void TfrmInitialCustody::actSaveAndExitExecute() {
  if (!CanEdit()) return;
  try {
    ScoreAndShow();
    if (!CheckForSave()) return;
    // With nothing to store the row is let go as stored, with its lock.
    if (!SaveRow(QStringLiteral("Save and Exit"), UpdateSecurityHousing())) row().cancel();
    dm().xbNewAssessment = false;
    // closing_ lets LeaveWindow close without asking once the modal result ends the dialog.
    closing_ = true;
    setModalResult(mrOk);
  } catch (const std::exception &e) {
    logError(QStringLiteral("actSaveAndExitExecute"), e);
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("actSaveAndExitExecute"));
  }
}

// Saves without the housing question; the housing update is offered only by Save and Exit.
void TfrmInitialCustody::actSaveSoFarExecute() {
  if (!CanEdit()) return;
  try {
    ScoreAndShow();
    // The change test still compares with the values the window opened
    // with: a decision first saved here is offered the housing update on
    // Save and Exit.
    SaveRow(QStringLiteral("Save So Far"), QString());
    // The window goes on editing the row (an edit with nothing to store
    // never left it).
    ensureEditing();
    ShowLevels();
  } catch (const std::exception &e) {
    logError(QStringLiteral("actSaveSoFarExecute"), e);
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("actSaveSoFarExecute"));
  }
}

void TfrmInitialCustody::actPrintAssessmentExecute() {
  try {
    PrintCustodyAssessment();
  } catch (const std::exception &e) {
    logError(QStringLiteral("actPrintAssessmentExecute"), e);
    hv::assessments::WarnHandlerError(kClass + QStringLiteral("actPrintAssessmentExecute"));
  }
}

// The charges query is opened by BOOKNO only when it is closed; an already open query is shown as
// it stands, even when empty.
void TfrmInitialCustody::actViewChargesExecute() {
  try {
    DataSet &q = dm().qryAllCurrentCharges;
    if (!q.active()) SetParamsAndOpen(&q, QStringLiteral("BookNo"), text("BOOKNO"));
    if (q.isEmpty()) {
      informationBox(QStringLiteral("No Current Charges have been entered for this inmate"));
      return;
    }
    LookupDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Current Charges"));
    dlg.setDataSet(&q);
    dlg.setColumns({DataColumn(QStringLiteral("CHARGENO"), 10, QStringLiteral("Charge No.")),
                    DataColumn(QStringLiteral("FSN"), 12, QStringLiteral("Statute")),
                    DataColumn(QStringLiteral("FSDESC"), 40, QStringLiteral("Charge Description")),
                    DataColumn(QStringLiteral("FCICCODEV"), 10, QStringLiteral("Charge Code"))});
    dlg.resize(700, 400);
    dlg.execute();
  } catch (const std::exception &e) {
    errorBox(hv::ui::exceptionText(e) + QStringLiteral(" / Procedure: TfrmInitialCustody.actViewChargesExecute"));
  }
}

// Prior convictions are looked up by the row's MNINO, passed as the ECSOID parameter, and also
// opened only when the query is closed.
void TfrmInitialCustody::actViewPriorConvictionsExecute() {
  try {
    DataSet &q = dm().qryPriorConvictions;
    if (!q.active()) SetParamsAndOpen(&q, QStringLiteral("ECSOID"), text("MNINO"));
    if (q.isEmpty()) {
      informationBox(QStringLiteral("Inmate has no prior convictions"));
      return;
    }
    LookupDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Prior Convictions"));
    dlg.setDataSet(&q);
    dlg.setColumns({DataColumn(QStringLiteral("BOOKDATE"), 12, QStringLiteral("Booking Date")),
                    DataColumn(QStringLiteral("RELDATE"), 12, QStringLiteral("Release Date")),
                    DataColumn(QStringLiteral("CASENO"), 10, QStringLiteral("Case No.")),
                    DataColumn(QStringLiteral("CHARGENO"), 10, QStringLiteral("Charge No.")),
                    DataColumn(QStringLiteral("FCICCODEV"), 10, QStringLiteral("Charge Code")),
                    DataColumn(QStringLiteral("FSDESC"), 35, QStringLiteral("Charge Description")),
                    DataColumn(QStringLiteral("FSN"), 12, QStringLiteral("Statute"))});
    // Only when the trimmed juvenile access level equals the tested value: any cell of a row whose
    // JUVENILE flag is true shows "[JUVENILE]", and returning nullopt shows the cell's own value.
    if (dm().xsKRViewJuvenileInfoAccessLevel.trimmed() == QLatin1String("XX")) {
      // An officer without the juvenile right sees no juvenile record.
      dlg.grid()->setMaskHandler([](const hv::db::Field &f) -> std::optional<QString> {
        try {
          const hv::db::Field *j = f.dataSet()->findField(QStringLiteral("JUVENILE"));
          if (j && !j->isNull() && j->asBoolean()) return QStringLiteral("[JUVENILE]");
        } catch (const std::exception &e) {
          errorBox(hv::ui::exceptionText(e) + QStringLiteral(" / TfrmInitialCustody.grdPriorConvictionsLkpDrawDataCell"));
        }
        return std::nullopt;
      });
    }
    dlg.resize(800, 400);
    dlg.execute();
  } catch (const std::exception &e) {
    errorBox(hv::ui::exceptionText(e) + QStringLiteral(" / Procedure: TfrmInitialCustody.actViewPriorConvictionsExecute"));
  }
}

void TfrmInitialCustody::HousingUnitButtonClick() {
  try {
    // The picker starts from the unit the classification holds: OK with
    // no node chosen keeps it.
    dm().xsHousingUnit = text("HOUSINGUNIT");
    // Cancel in the picker empties the unit, which then stores null here; leaving by the close box
    // keeps the unit as seeded, so the stored value is rewritten unchanged.
    ShowHousingUnitSelection();
    ensureEditing();
    setText("HOUSINGUNIT", dm().xsHousingUnit.isEmpty() ? QVariant() : QVariant(dm().xsHousingUnit));
  } catch (const std::exception &e) {
    logError(QStringLiteral("deedtHousingUnitButtonClick"), e);
    hv::assessments::WarnHandlerError(QStringLiteral("TfrmiInitailCustody.deedtHousingUnitButtonClick"));
  }
}

// ---- Closing ---------------------------------------------------------------------------

void TfrmInitialCustody::keyPressEvent(QKeyEvent *e) {
  // Escape belongs to a comments field while it has the focus.
  if (e->key() == Qt::Key_Escape && qobject_cast<DBMemo *>(focusWidget())) {
    // Accepting the key stops the form from treating Escape as cancel.
    e->accept();
    return;
  }
  TOrnThemeForm::keyPressEvent(e);
}

// Returns false only when the officer declines to discard changes. Every other path ends editing
// and closes the answer and employee lists, so the window closes.
bool TfrmInitialCustody::LeaveWindow() {
  if (closing_) return true;
  if (editing() && !ChangedSinceEditBegan()) {
    // Nothing to lose: the window closes without a question, and the row's
    // lock is let go.
    try {
      // An edit with no real change is cancelled without asking, which releases the row's lock. An
      // error is only warned about, and the window still closes.
      row().cancel();
    } catch (const std::exception &ex) {
      hv::ui::warningBox(hv::ui::exceptionText(ex));
    }
  } else if (editing()) {
    if (messageDlg(QStringLiteral("Are you sure you want to exit without saving? Any changes you made will not be saved."),
                   MsgKind::Confirmation, mbYesNo) != mrYes)
      return false;
    // FCanceling makes OverrideClicked ignore the checkbox echo that the cancel causes.
    FCanceling = true;
    try {
      // The keys are read before the cancel, which restores or discards the row's values; the
      // cancel audit row then uses the values the edit held.
      const QString bookNo = text("BOOKNO"), mniNo = text("MNINO"), key = text("UNIQUEKEY");
      row().cancel();
      dm().WriteKarrowTransLog(bookNo, mniNo, key, QStringLiteral("Cancel (Custody Classification)"), kTable, etCancel);
    } catch (const std::exception &ex) {
      hv::ui::warningBox(hv::ui::exceptionText(ex));
    }
  }
  closing_ = true;
  for (auto &q : pointQueries_) q.close();
  employees_.close();
  return true;
}

void TfrmInitialCustody::closeEvent(QCloseEvent *e) {
  // A declined discard keeps the window open by ignoring the close.
  if (!LeaveWindow()) {
    e->ignore();
    return;
  }
  TOrnThemeForm::closeEvent(e);
}

// Escape and the dialog's reject go through the same leave test as the close box.
void TfrmInitialCustody::reject() {
  if (LeaveWindow()) TOrnThemeForm::reject();
}

// Always opens an existing classification (newRecord false). The form lives only for this call,
// and toldGone is read from it before it is destroyed. A construction or run error restores the
// arrow cursor, shows a warning and returns 3.
int ViewInitialCustody(bool *toldGone) {
  if (toldGone) *toldGone = false;
  try {
    auto form = std::make_unique<TfrmInitialCustody>(false);
    frmInitialCustody = form.get();
    const int result = form->exec();
    if (toldGone) *toldGone = form->toldGone();
    return result;
  } catch (const std::exception &e) {
    setScreenCursor(Qt::ArrowCursor);
    warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: ViewInitialCustody"));
    return 3;
  }
}
