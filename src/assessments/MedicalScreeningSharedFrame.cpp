/*
 * Shows one medical screening row of the data set it is given, on four tabs: general information,
 * medical screening, medical continued and comments. The last three are confidential: without
 * medical access they show a "No Access" text instead of their content. Every editor is bound to
 * one column of that data set and is kept in editors_ under the upper-cased column name. Edit
 * begins an edit of the screening as shown and writes audit rows. Save So Far, Save And Exit,
 * Close (when saving) and Print post the row and its audit row in one transaction. UpdateActions
 * re-enables the buttons whenever the data set's state or the current tab changes.
 */
#include "assessments/MedicalScreeningSharedFrame.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "assessments/common/assessmentcommon.h"
#include "assessments/dmKRInmateDetailsMedScreening.h"
#include "assessments/memodialog.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/shownrecordgone.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/posttransaction.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/wayout.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"
#include "reports/fmSignatureReporting.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "platform/db/heldedit.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace {

// Class name that warn and the memo buttons append to warning texts, as "... / procedure:
// TfraMedicalScreeningShared.<handler>".
const QString kClass = QStringLiteral("TfraMedicalScreeningShared");
// The window's screening, deleted by another workstation.
constexpr char kScreeningDeleted[] = "This medical screening no longer exists: another user has deleted it.";
// Text of the label laid over each confidential page; it is visible only when the officer lacks
// medical access.
const QString kNoAccess = QStringLiteral("No Access To Confidential Information");

// One check box to build: the column it is bound to and its caption, which is read as UTF-8.
struct TBoxItem {
  const char *column, *caption;
};

// A bare group box with no layout. Callers give it one: vgroup adds a vertical layout, and the
// general and person groups set a grid.
QGroupBox *group(const QString &title, QWidget *parent) {
  auto *g = new QGroupBox(title, parent);
  return g;
}

}  // namespace

// Passes every setting unchanged to the constructor. The frame is parented to AOwner, so Qt
// deletes it along with its owner.
TfraMedicalScreeningShared *TfraMedicalScreeningShared::CreateWithSettings(
    QWidget *AOwner, bool HasMedicalAccess, DataSet *MedicalData, ITransLogData *TransactionLogData,
    IUserInformation *userInfo, bool isReleased, bool viewMode, const QString &FacilityId, const QString &IniPath) {
  return new TfraMedicalScreeningShared(AOwner, HasMedicalAccess, MedicalData, TransactionLogData, userInfo, isReleased,
                                        viewMode, FacilityId, IniPath);
}

// The constructor keeps all settings in fields, builds every page and button, and only then wires
// and evaluates the buttons. UpdateActions dereferences btnEdit, pgcMedical and the other widgets
// that build() creates, so build() must run first.
TfraMedicalScreeningShared::TfraMedicalScreeningShared(QWidget *AOwner, bool HasMedicalAccess, DataSet *MedicalData,
                                                       ITransLogData *TransactionLogData, IUserInformation *userInfo,
                                                       bool isReleased, bool viewMode, const QString &FacilityId,
                                                       const QString &IniPath)
    : QFrame(AOwner), FHasMedicalAccess(HasMedicalAccess), FMedicalData(MedicalData),
      FTransactionLogData(TransactionLogData), FUserInfo(userInfo), FIsReleased(isReleased), FViewMode(viewMode),
      FFacilityId(FacilityId), FIniPath(IniPath) {
  // The object name lets callers and styles find the frame.
  setObjectName(QStringLiteral("fraMedicalScreeningShared"));
  build();
  // Esc (outside the comments), the close box and Alt+F4 ask as Close does.
  hv::ui::installWayOut(this, [this] { actCloseExecute(); });
  // Every state change of the data set (edit, insert, post, cancel) re-evaluates the buttons, so
  // Save and Edit follow the row rather than the last click.
  connect(FMedicalData, &DataSet::stateChanged, this, &TfraMedicalScreeningShared::UpdateActions);
  UpdateActions();
}

// Resets the cursor first, because a busy cursor may still be up when an action throws. A refusal
// is shown with only its own text. Any other error also names the handler, e.g. "... / procedure:
// TfraMedicalScreeningShared.actSaveSoFarExecute".
void TfraMedicalScreeningShared::warn(const std::exception &e, const char *handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  // A refusal (the record changed or went, the inmate released,
  // elsewhere) is told in its own words, as every window tells it.
  if (hv::ui::isRefusal(e)) {
    hv::ui::refusalBox(hv::ui::exceptionText(e));
    return;
  }
  hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: ") + kClass + u'.' +
                     QLatin1String(handler));
}

// True while the data set holds a pending change (an edit or an insert), as hv::db::changePending
// reports it; most guards and button states below depend on it.
bool TfraMedicalScreeningShared::editingOrInserting() const { return hv::db::changePending(*FMedicalData); }

// ---- Building ---------------------------------------------------------------------

void TfraMedicalScreeningShared::build() {
  // Tabs fill the left with stretch 1; the button column sits on the right.
  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);
  pgcMedical = new QTabWidget(this);
  pgcMedical->setObjectName(QStringLiteral("pgcMedical"));
  pgcMedical->addTab(buildGeneralPage(), QStringLiteral("General Info"));
  pgcMedical->addTab(buildMedicalPage(), QStringLiteral("Medical Screening"));
  pgcMedical->addTab(buildContinuedPage(), QStringLiteral("Medical Continued"));
  pgcMedical->addTab(buildCommentsPage(), QStringLiteral("Medical Comments"));
  // This is connected only after all four tabs are added. Adding the first tab to an empty
  // QTabWidget emits currentChanged, and UpdateActions would then run before any button exists.
  connect(pgcMedical, &QTabWidget::currentChanged, this, &TfraMedicalScreeningShared::UpdateActions);
  h->addWidget(pgcMedical, 1);

  auto *side = new QVBoxLayout;
  // Makes one side button with a fixed object name and a minimum width of 150, connects its click
  // to the given member slot and appends it to the column. The pointer is returned so the caller
  // keeps it in its field.
  auto button = [&](const QString &caption, const char *name, void (TfraMedicalScreeningShared::*slot)()) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(150);
    connect(b, &QPushButton::clicked, this, slot);
    side->addWidget(b);
    return b;
  };
  btnEdit = button(QStringLiteral("&Edit Medical Record"), "btnEdit", &TfraMedicalScreeningShared::actMedicalRecordExecute);
  btnSaveSoFar = button(QStringLiteral("&Save So Far"), "btnSaveSoFar", &TfraMedicalScreeningShared::actSaveSoFarExecute);
  btnSaveAndExit =
      button(QStringLiteral("Save And E&xit"), "btnSaveAndExit", &TfraMedicalScreeningShared::actSaveAndExitExecute);
  pbNarrSpell = button(QStringLiteral("Spell Chec&k"), "pbNarrSpell", &TfraMedicalScreeningShared::pbNarrSpellClick);
  btnPrint = button(QStringLiteral("&Print Record"), "btnPrint", &TfraMedicalScreeningShared::actPrintMedicalRecordExecute);
  // The stretch pushes Close to the bottom, apart from the working buttons.
  side->addStretch(1);
  btnClose = button(QStringLiteral("&Close"), "btnClose", &TfraMedicalScreeningShared::actCloseExecute);
  h->addLayout(side);
}

// Adds a button named "btn"+column that opens the memo dialog for that column of the screening.
// The read-only flag is computed at click time as !editingOrInserting(), so the memo is editable
// only while a change is pending. Errors are shown with the given handler name.
void TfraMedicalScreeningShared::memoButton(QWidget *parent, QLayout *into, const QString &caption,
                                            const QString &dialog, const QString &column, const char *handler) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(QStringLiteral("btn") + column);
  // The handler text is copied into a QString so the click lambda holds its own value.
  const QString h = QLatin1String(handler);
  connect(b, &QPushButton::clicked, this, [this, dialog, column, h] {
    try {
      hv::assessments::ShowMemoDialog(dialog, FMedicalData, column, !editingOrInserting(), this);
    } catch (const std::exception &e) {
      // Only the medication memo ("Button2Click", column MEDICATIONUSED) also writes its failure
      // to the error log, keyed "N/A", before warning.
      if (h == QLatin1String("Button2Click"))
        WriteErrorLog(QStringLiteral("N/A"),
                      hv::ui::exceptionText(e) + QStringLiteral(" / procedure : TfraMedicalScreeningShared.Button2Click"), 0);
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::warningBox(hv::ui::exceptionText(e) + QStringLiteral(" / procedure: ") + kClass + u'.' + h);
    }
  });
  into->addWidget(b);
}

namespace {

// Adds a captioned editor of a column to a grid (caption left, editor right).
template <class Editor>
Editor *addField(QGridLayout *g, int row, int col, const QString &caption, const char *column, DataSet *ds,
                 QMap<QString, QWidget *> &editors, Editor *e) {
  // Each field takes two grid columns: the caption at col and the editor at col+1. Callers use col
  // 0 or 2 to put two fields on a row. The editor is keyed upper-cased, e.g.
  // "NextOfKinRelationship" becomes "NEXTOFKINRELATIONSHIP". A second editor on the same column
  // replaces the map entry.
  g->addWidget(new QLabel(caption), row, col);
  e->setObjectName(QStringLiteral("dbedt") + QLatin1String(column));
  e->setDataSet(ds);
  e->setDataField(QLatin1String(column));
  editors.insert(QString::fromLatin1(column).toUpper(), e);
  g->addWidget(e, row, col + 1);
  return e;
}

// A grid of check boxes, `columns` to a row.
void addBoxes(QGroupBox *g, std::initializer_list<TBoxItem> boxes, DataSet *ds, QMap<QString, QWidget *> &editors,
              int columns = 3) {
  // Box i goes to row i/columns, column i%columns. With 4 columns the sixth box (i=5) lands at row
  // 1, column 1. Each call appends a new grid below whatever the group already holds, so boxes,
  // fields and memo buttons appear in call order.
  auto *grid = new QGridLayout;
  int i = 0;
  for (const TBoxItem &b : boxes) {
    auto *c = new hv::ui::DBCheckBox(QString::fromUtf8(b.caption), g);
    c->setObjectName(QStringLiteral("dbcx") + QLatin1String(b.column));
    c->setDataSet(ds);
    c->setDataField(QLatin1String(b.column));
    editors.insert(QString::fromLatin1(b.column).toUpper(), c);
    grid->addWidget(c, i / columns, i % columns);
    ++i;
  }
  // The group must already have a QVBoxLayout (as vgroup gives it); the static_cast assumes so.
  static_cast<QVBoxLayout *>(g->layout())->addLayout(grid);
}

// A group box with a vertical layout, ready for addBoxes and static_cast<QVBoxLayout *> on its
// layout.
QGroupBox *vgroup(const QString &title, QWidget *parent) {
  QGroupBox *g = group(title, parent);
  new QVBoxLayout(g);
  return g;
}

// A page whose confidential content lies over the "No Access" text.
QWidget *confidentialPage(QWidget *content, QLabel **noAccess) {
  // In StackAll mode the scroll area and the "No Access" label are both shown, one over the other.
  // Which of them is visible is decided later by InitializeMedicalRecordSecurity, by toggling
  // visibility. The scroll area stays a direct child of the page, which is where that method looks
  // for it from the label's parent.
  auto *page = new QWidget;
  auto *stack = new QStackedLayout(page);
  stack->setStackingMode(QStackedLayout::StackAll);
  auto *scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  *noAccess = new QLabel(kNoAccess, page);
  (*noAccess)->setObjectName(QStringLiteral("lblNoAccess"));
  (*noAccess)->setAlignment(Qt::AlignCenter);
  QFont f = (*noAccess)->font();
  // The label is 6 points larger than its default font, and bold.
  f.setPointSizeF(f.pointSizeF() + 6);
  f.setBold(true);
  (*noAccess)->setFont(f);
  stack->addWidget(scroll);
  stack->addWidget(*noAccess);
  // With StackAll, the current widget is the one raised on top.
  stack->setCurrentWidget(scroll);
  return page;
}

}  // namespace

// The general page is not confidential: no scroll area and no "No Access" cover. Its contact boxes
// lie outside grpGeneral and are tied to its editing by a property.
QWidget *TfraMedicalScreeningShared::buildGeneralPage() {
  auto *page = new QWidget;
  auto *v = new QVBoxLayout(page);
  grpGeneral = group(QStringLiteral("General Information"), page);
  grpGeneral->setObjectName(QStringLiteral("grpGeneral"));
  auto *g = new QGridLayout(grpGeneral);
  DataSet *ds = FMedicalData;
  // Date and time pickers share row 0, at grid columns 0 and 2.
  addField(g, 0, 0, QStringLiteral("Date"), "RPTDATE", ds, editors_, new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date));
  addField(g, 0, 2, QStringLiteral("Time"), "RPTTIME", ds, editors_, new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Time));
  dbedtInmateDocName = addField(g, 1, 0, QStringLiteral("Inmate's Doctor's Name"), "INMATEDOCNAME", ds, editors_, new hv::ui::DBEdit);
  addField(g, 2, 0, QStringLiteral("Health Insurance Company"), "HEALTHINSNAME", ds, editors_, new hv::ui::DBEdit);
  addField(g, 2, 2, QStringLiteral("Health Insurance No"), "HEALTHINSNO", ds, editors_, new hv::ui::DBEdit);
  // The officer is picked by name from the master configuration's employee table, whose columns
  // show NAME and PERNO. The lookup is wired only when that module exists, and the table is opened
  // first if it is closed.
  dbedtMedicalHistBy = addField(g, 3, 0, QStringLiteral("Medical Screening By"), "MEDICALHISTBY", ds, editors_,
                                new hv::ui::DBLookupCombo);
  dbedtMedicalHistBy->setObjectName(QStringLiteral("dbedtMedicalHistBy"));
  if (dtmMastCfg) {
    if (!dtmMastCfg->tblEmpMast.active()) dtmMastCfg->tblEmpMast.open();
    dbedtMedicalHistBy->setLookupTable(&dtmMastCfg->tblEmpMast);
    dbedtMedicalHistBy->setLookupField(QStringLiteral("NAME"));
    dbedtMedicalHistBy->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 40, QStringLiteral("NAME")),
                                     hv::ui::DataColumn(QStringLiteral("PERNO"), 15, QStringLiteral("PER. NO."))});
  }
  // Only a completed pick copies the person number (see dbedtMedicalHistByCloseUp); a dismissed
  // drop-down changes nothing.
  connect(dbedtMedicalHistBy, &hv::ui::DBLookupCombo::closeUp, this, [this](bool picked) {
    if (picked) dbedtMedicalHistByCloseUp();
  });
  addField(g, 4, 0, QStringLiteral("Respiration"), "RESPIRATION", ds, editors_, new hv::ui::DBEdit);
  addField(g, 4, 2, QStringLiteral("Pulse"), "PULSE", ds, editors_, new hv::ui::DBEdit);
  addField(g, 5, 0, QStringLiteral("Temperature"), "TEMPERATURE", ds, editors_, new hv::ui::DBEdit);
  addField(g, 5, 2, QStringLiteral("Blood Pressure"), "BLOODPRESSURE", ds, editors_, new hv::ui::DBEdit);
  v->addWidget(grpGeneral);

  // Lays out the nine person fields in pairs: field i goes to row i/2, grid column (i%2)*2.
  // Captions are taken by position, so cols must hold at most nine names in the captions' order.
  // The ninth (i=8, row 4, column 0) is a drop-down list of the jail configuration's relationship
  // table, when that module exists.
  auto person = [&](const QString &title, const char *name, std::initializer_list<const char *> cols) {
    auto *box = group(title, page);
    box->setObjectName(QLatin1String(name));
    auto *pg = new QGridLayout(box);
    const char *captions[] = {"Last Name", "First Name", "Middle Name", "Address", "City", "State", "Zip Code",
                              "Telephone No", "Relationship"};
    int i = 0;
    for (const char *c : cols) {
      const QString caption = QLatin1String(captions[i]);
      if (i == 8) {
        auto *rel = addField(pg, i / 2, (i % 2) * 2, caption, c, ds, editors_, new hv::ui::DBLookupCombo);
        rel->setComboStyle(hv::ui::DBLookupCombo::Style::DropDownList);
        if (dtmJAILCFG) {
          rel->setLookupTable(&dtmJAILCFG->tblCfgRelationship);
          rel->setLookupField(QStringLiteral("RELATIONSHIP"));
        }
      } else {
        addField(pg, i / 2, (i % 2) * 2, caption, c, ds, editors_, new hv::ui::DBEdit);
      }
      ++i;
    }
    v->addWidget(box);
    return box;
  };
  QGroupBox *kin = person(QStringLiteral("Next of Kin Information"), "grpNextOfKin",
                          {"KINLNAME", "KINFNAME", "KINMNAME", "KINADDRESS", "KINCOUNTRY", "KINSTATE", "KINZIPCODE",
                           "KINPHONENO", "NextOfKinRelationship"});
  QGroupBox *emergency = person(QStringLiteral("Emergency Contact Information"), "grpEmergency",
                                {"EMERGCONTLNAME", "EMERGCONTFNAME", "EMERGCONTMNAME", "EMERGCONTADDRESS",
                                 "EMERGCONTCITY", "EMERGCONTSTATE", "EMERGENCYCONTZIPCODE", "EMERGCONTPHONE",
                                 "EmergencyContactRelationship"});
  // The contacts belong to the general group's editing.
  kin->setProperty("general", true);
  // setEditable finds these two boxes by this property, because they are not inside grpGeneral.
  emergency->setProperty("general", true);
  v->addStretch(1);
  return page;
}

// The medical page's content goes into a scroll area under lblNoAccess1 through confidentialPage.
QWidget *TfraMedicalScreeningShared::buildMedicalPage() {
  DataSet *ds = FMedicalData;
  auto *content = new QWidget;
  auto *v = new QVBoxLayout(content);
  grpMedical = group(QStringLiteral("Visual Observations/Conditions and Injuries"), content);
  grpMedical->setObjectName(QStringLiteral("grpMedical"));
  auto *mv = new QVBoxLayout(grpMedical);
  QGroupBox *suicide = vgroup(QStringLiteral("Suicide"), grpMedical);
  // The suicide group stacks, in order: three boxes per row, then a grid of the two "when" fields,
  // then the hopelessness box alone on its row, then its memo button.
  addBoxes(suicide, {{"CONTSUICIDE", "Contemplated Suicide"}, {"CURRENTSUICIDE", "Currently Contemplating"},
                     {"ATTEMPTSUICIDE", "Attempted Suicide"}},
           ds, editors_);
  {
    auto *g = new QGridLayout;
    addField(g, 0, 0, QStringLiteral("When contemplated"), "WHENCONTEMPSUICIDE", ds, editors_, new hv::ui::DBEdit);
    addField(g, 0, 2, QStringLiteral("When attempted"), "WHENATTEMPTEDSUICIDE", ds, editors_, new hv::ui::DBEdit);
    static_cast<QVBoxLayout *>(suicide->layout())->addLayout(g);
  }
  addBoxes(suicide,
           {{"HOPELESSNESS", "Feelings of Hopelessness (now or in the past) or feeling that there is no way out? "}},
           ds, editors_, 1);
  memoButton(suicide, suicide->layout(), QStringLiteral("Hopelessness - Additional Info"),
             QStringLiteral("Hopelessness - Additional Info"), QStringLiteral("HOPELESSNESS_EXPLAIN"),
             "btnHopelessnessInfoClick");
  mv->addWidget(suicide);
  QGroupBox *signs = vgroup(QStringLiteral("Signs Suggesting:"), grpMedical);
  addBoxes(signs, {{"SEVEREINJ", "Severe Injury"}, {"ILLNESS", "Illness"}, {"PAIN", "Pain"}, {"BLEEDING", "Bleeding"}},
           ds, editors_, 4);
  memoButton(signs, signs->layout(), QStringLiteral("Major Injury- Additional Info"),
             QStringLiteral("Visible Signs (Major Injury) - Additional Info"), QStringLiteral("VISIBLESIGNS_MAJOREXPLAIN"),
             "btnVisibleSignsMajorClick");
  addBoxes(signs, {{"FEVER", "Fever"}, {"JAUNDICE", "Jaundice"}, {"LESIONS", "Skin Lesions"}, {"BODYVERMIN", "Body Vermin"},
                   {"SKININFECTIONS", "Skin Infections"}, {"SKINRASH", "Skin Rash"}, {"CUTS", "Cuts"},
                   {"BRUISES", "Bruises"}, {"MINORINJURIES", "Other Injuries"}},
           ds, editors_, 4);
  memoButton(signs, signs->layout(), QStringLiteral("Minor Injury - Additional Info"),
             QStringLiteral("Visible Signs (Minor Injury) - Additional Info"), QStringLiteral("VISIBLESIGNS_MINOREXPLAIN"),
             "btnVisibleSignsMinorClick");
  addBoxes(signs, {{"APPEARSTOBEWITHDRAWING", "Withdrawing from drugs or alcohol"}, {"ASSAULTRISK", "Risk of Assault"},
                   {"SUICIDERISK", "Risk of Suicide"}},
           ds, editors_);
  // The three risk memo buttons share one row, added below the risk boxes.
  auto *buttons = new QHBoxLayout;
  memoButton(signs, buttons, QStringLiteral("Withdrawing - Additional Info"),
             QStringLiteral("Withdrawing Signs - Additional Info"), QStringLiteral("APPEARSTOBEWITHDRAWING_EXPLAIN"),
             "btnWithdrawingInfoClick");
  memoButton(signs, buttons, QStringLiteral("Assault Risk - Additional Info"),
             QStringLiteral("Assault Risk Signs - Additional Info"), QStringLiteral("ASSAULTRISK_EXPLAIN"),
             "btnAssaultSignsInfoClick");
  memoButton(signs, buttons, QStringLiteral("Suicide Risk - Additional Info"),
             QStringLiteral("Suicide Risk Signs - Additional Info"), QStringLiteral("SUICIDERISK_EXPLAIN"),
             "btnSuicideRiskInfoClick");
  static_cast<QVBoxLayout *>(signs->layout())->addLayout(buttons);
  mv->addWidget(signs);
  QGroupBox *consciousness = vgroup(QStringLiteral("State of Consciousness"), grpMedical);
  consciousness->layout()->addWidget(new QLabel(QStringLiteral("Within the last 72 hours have you,"), consciousness));
  addBoxes(consciousness, {{"CONSCIOUS", "Conscious"}, {"UNCONSCIOUS", "Unconscious"},
                           {"LOSTCONSIOUS", "Lost Consciousness in Last 12 Months"}, {"FAINTED", "Fainted"},
                           {"HEADINJURY", "Sustained a head injury "}},
           ds, editors_);
  memoButton(consciousness, consciousness->layout(), QStringLiteral("Consciousness - Additional Info"),
             QStringLiteral("Consciousness - Additional Info"), QStringLiteral("CONSCIOUSNESS_EXPLAIN"),
             "btnConsciousnessInfoClick");
  mv->addWidget(consciousness);
  QGroupBox *behavior = vgroup(QStringLiteral("Behavior"), grpMedical);
  addBoxes(behavior, {{"NORMALBEHAV", "Normal"}, {"ABNORMALBEHAV", "Abnormal"}}, ds, editors_);
  memoButton(behavior, behavior->layout(), QStringLiteral("If Abnormal - Additional Info"),
             QStringLiteral("Abnormal Description"), QStringLiteral("ABNORMALDESC"), "Button1Click");
  mv->addWidget(behavior);
  v->addWidget(grpMedical);

  grpContinued = vgroup(QStringLiteral("Continued"), content);
  grpContinued->setObjectName(QStringLiteral("grpContinued"));
  grpContinued->layout()->addWidget(new QLabel(QStringLiteral("Conditions/Injuries:"), grpContinued));
  addBoxes(grpContinued,
           {{"HIGHBLOOD", "High Blood Pressure"}, {"RHEUMATIC", "Rheumatic Fever"}, {"ARTHRITIS", "Arthritis"},
            {"HEARTCONDITION", "Heart Condition"}, {"ASTHMA", "Asthma"}, {"TUBERCU", "Tuberculosis"}, {"CANCER", "Cancer"},
            {"DIABETES", "Diabetes"}, {"GONORRHEA", "Gonorrhea"}, {"SYSPHILIS", "Syphilis"}, {"HEPATITS", "Hepatitis"},
            {"HERPES", "Herpes"}, {"ULCER", "Ulcer"}, {"SEIZURES", "Seizures"}, {"EPILEPSY", "Epilepsy"},
            {"LICE", "Lice"}, {"ABDOMINALPAIN", "Abdominal Pain"}, {"CHESTPAIN", "Chest Pain"},
            {"SHORTNESSOFBREATH", "Shortness of Breath"}, {"MAJORDENTAL", "Major Dental"},
            {"MENTALHEALTHPROBLEM", "Mental Health Problem"}, {"PAINFUL_DENTAL_CONDITION", "Painful Dental Condition"},
            {"GLASSES", "Glasses"}, {"CONTACTS", "Contacts"}, {"PROSTHETICS", "Prosthetics"}, {"DENTURES", "Dentures"}},
           ds, editors_, 4);
  // Builds one question row: a check box bound to box, or only a label when box is null, followed
  // by a stretching edit bound to the explain column. The first question uses the label form.
  auto question = [&](const char *text, const char *box, const char *explain) {
    auto *row = new QHBoxLayout;
    if (box) {
      auto *c = new hv::ui::DBCheckBox(QString::fromUtf8(text), grpContinued);
      c->setObjectName(QStringLiteral("dbcx") + QLatin1String(box));
      c->setDataSet(ds);
      c->setDataField(QLatin1String(box));
      editors_.insert(QString::fromLatin1(box).toUpper(), c);
      row->addWidget(c);
    } else {
      row->addWidget(new QLabel(QString::fromUtf8(text), grpContinued));
    }
    auto *e = new hv::ui::DBEdit(grpContinued);
    e->setObjectName(QStringLiteral("dbedt") + QLatin1String(explain));
    e->setDataSet(ds);
    e->setDataField(QLatin1String(explain));
    editors_.insert(QString::fromLatin1(explain).toUpper(), e);
    row->addWidget(e, 1);
    static_cast<QVBoxLayout *>(grpContinued->layout())->addLayout(row);
  };
  question("Have you been exposed to AIDS, hepatitis, TB, VD, or other communicable diseases?", nullptr, "EXPOSEDTOEXPLAIN");
  question("Do you currently have a productive cough?", "PRODUCTIVECOUGH", "PRODUCTIVECOUGHEXPLAIN");
  question("Have you had weight loss without dieting?", "WEIGHTLOSS_DIETING", "WEIGHTLOSS_DIETINGEXPLAIN");
  question("Is your mobility restricted in any way due to deformity, cast, injury, etc.", "MOBILITY_RESTRICTED",
           "MOBILITY_RESTRICTEDEXPLAIN");
  question("Have you had unusual tiredness or fatigue?", "TIREDNESS_FATIGUE", "TIREDNESS_FATIGUEEXPLAIN");
  v->addWidget(grpContinued);
  v->addStretch(1);
  // Confidential: covered by lblNoAccess1 when access is lacking.
  return confidentialPage(content, &lblNoAccess1);
}

QWidget *TfraMedicalScreeningShared::buildContinuedPage() {
  DataSet *ds = FMedicalData;
  auto *content = new QWidget;
  auto *v = new QVBoxLayout(content);
  // The outer group has no title; its subgroups carry the headings.
  grpMedicalContinued = vgroup(QString(), content);
  grpMedicalContinued->setObjectName(QStringLiteral("grpMedicalContinued"));
  auto *mv = static_cast<QVBoxLayout *>(grpMedicalContinued->layout());
  QGroupBox *female = vgroup(QStringLiteral("Female Information"), grpMedicalContinued);
  addBoxes(female, {{"PREGNANT", "Pregnant"}, {"BIRTHCONTROL", "Birth Control"}, {"RECENTLYBIRTH", "Recently Given Birth"},
                    {"RECENTLYABORT", "Recently Aborted"}, {"FEMALE_ABDOMINALPAIN", "Abdominal Pain"},
                    {"DISCHARGE", "Discharge"}},
           ds, editors_);
  {
    auto *g = new QGridLayout;
    addField(g, 0, 0, QStringLiteral("Number of Weeks"), "WEEKSPREG", ds, editors_, new hv::ui::DBEdit);
    addField(g, 0, 2, QStringLiteral("Number of Months"), "MONTHSPREG", ds, editors_, new hv::ui::DBEdit);
    addField(g, 1, 0, QStringLiteral("When"), "WHENABORT", ds, editors_, new hv::ui::DBEdit);
    addField(g, 1, 2, QStringLiteral("LMP"), "LMP", ds, editors_, new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date));
    static_cast<QVBoxLayout *>(female->layout())->addLayout(g);
  }
  memoButton(female, female->layout(), QStringLiteral("Female - Additional Info"), QStringLiteral("Female - Additional Info"),
             QStringLiteral("FEMALE_ADDITIONALINFO"), "btnFemaleAdditionalInfoClick");
  mv->addWidget(female);
  QGroupBox *tobacco = vgroup(QStringLiteral("Tobacco Use"), grpMedicalContinued);
  addBoxes(tobacco, {{"CHEWTOBACCO", "Chew Tobacco"}, {"SMOKE", "Smoke"}, {"CIGARETTE", "Cigarette"}, {"PIPE", "Pipe"},
                     {"CIGAR", "Cigar"}},
           ds, editors_, 5);
  mv->addWidget(tobacco);
  // One usage group: boxes four to a row, then up to four text fields in a 2×2 grid. The text
  // fields are captioned by position as How often, What kind, Last time, How much, so texts may
  // hold at most four columns.
  auto usage = [&](const QString &title, std::initializer_list<TBoxItem> boxes, std::initializer_list<const char *> texts) {
    QGroupBox *g = vgroup(title, grpMedicalContinued);
    addBoxes(g, boxes, ds, editors_, 4);
    auto *grid = new QGridLayout;
    const char *captions[] = {"How often", "What kind", "Last time", "How much"};
    int i = 0;
    for (const char *c : texts) {
      addField(grid, i / 2, (i % 2) * 2, QLatin1String(captions[i]), c, ds, editors_, new hv::ui::DBEdit);
      ++i;
    }
    static_cast<QVBoxLayout *>(g->layout())->addLayout(grid);
    mv->addWidget(g);
  };
  usage(QStringLiteral("Alcohol"),
        {{"ALCOHOLABUSE", "Alcohol Use/Abuse?"}, {"CONSUMEALCOHOL", "Consumed Alcohol in Last 24 Hours"},
         {"APPEARINTOX", "Appears Intoxicated"}, {"ALCOHOLAM", "AM"}, {"ALCOHOLPM", "PM"}, {"BEER", "Beer"},
         {"WINE", "Wine"}, {"LIQUOR", "Liquor"}},
        {"ALCOHOL_HOWOFTEN", "ALCOHOL_WHATKIND", "ALCOHOL_LASTTIME", "ALCOHOL_HOWMUCH"});
  usage(QStringLiteral("Drugs"),
        {{"DRUGUSAGE", "Drug Use/Abuse?"}, {"SIGNSOFDRUG", "Signs Of Drug Abuse"}, {"NEEDLEMARKS", "Needle Marks"},
         {"DRUGSLATELY", "Used in Last 24 Hours"}, {"DRUGAM", "AM"}, {"DRUGPM", "PM"},
         {"DRUGPROGRAM", "Drug/Alcohol Treatment Program"}},
        {"DRUGS_HOWOFTEN", "DRUGS_WHATKIND", "DRUGS_LASTTIME", "DRUGS_HOWMUCH"});
  QGroupBox *medication = vgroup(QStringLiteral("Medication"), grpMedicalContinued);
  medication->layout()->addWidget(new QLabel(QStringLiteral("Medical or Psychiatric problems?"), medication));
  addBoxes(medication, {{"ALLERGICMEDICINE", "Any Allergy (Meds, food, plants, etc.)"}, {"USEMEDICINE", "Medication"},
                        {"SPECIFICDIET", "Specific Diet"}, {"HOSPITLATELY", "Hospitalized in Last 12 Months"}},
           ds, editors_, 2);
  {
    auto *g = new QGridLayout;
    addField(g, 0, 0, QStringLiteral("Last Tetanus (Year)"), "LASTTETANUS", ds, editors_, new hv::ui::DBEdit);
    static_cast<QVBoxLayout *>(medication->layout())->addLayout(g);
  }
  // Memo buttons fill a two-column grid: button b goes to row b/2, column b%2, so the third (b=2)
  // starts row 1.
  auto *buttons = new QGridLayout;
  int b = 0;
  auto add = [&](const char *caption, const char *dialog, const char *column, const char *handler) {
    auto *cell = new QHBoxLayout;
    memoButton(medication, cell, QString::fromUtf8(caption), QString::fromUtf8(dialog), QLatin1String(column), handler);
    buttons->addLayout(cell, b / 2, b % 2);
    ++b;
  };
  add("If On Medication - Additional Info", "Medication Use Info", "MEDICATIONUSED", "Button2Click");
  add("If Allergic - Additional Info", "Allergy Description", "MEDALLERGICTO", "Button3Click");
  add("If Specific Diet - Additional Info", "Specific Diet Information", "SPECIFICDIETINFORMATION", "Button4Click");
  add("Medical/Psychiatric - Addtional Info", "Psychiatric Problem Info", "PROBLEMSOTHER", "Button5Click");
  static_cast<QVBoxLayout *>(medication->layout())->addLayout(buttons);
  mv->addWidget(medication);
  QGroupBox *placement = vgroup(QStringLiteral("Placement Recommendation"), grpMedicalContinued);
  addBoxes(placement, {{"PLACEMENT_EMERGENCYROOM", "Emergency Room"}, {"PLACEMENT_GENERALPOP", "General Population"},
                       {"PLACEMENT_INFIRMARY", "Infirmary"}, {"PLACEMENT_ISOLATION", "Isolation"},
                       {"PLACEMENT_OBSERVATION", "Observation"}, {"PLACEMENT_NEXTSICKCALL", "Next Sick Call"}},
           ds, editors_);
  memoButton(placement, placement->layout(), QStringLiteral("Placement Remarks"), QStringLiteral("Placement Remarks"),
             QStringLiteral("PLACEMENT_REMARKS"), "btnPlacementREmarksClick");
  mv->addWidget(placement);
  v->addWidget(grpMedicalContinued);
  v->addStretch(1);
  // Confidential: covered by lblNoAccess2.
  return confidentialPage(content, &lblNoAccess2);
}

QWidget *TfraMedicalScreeningShared::buildCommentsPage() {
  auto *content = new QWidget;
  auto *v = new QVBoxLayout(content);
  grpComments = vgroup(QStringLiteral("Comments"), content);
  grpComments->setObjectName(QStringLiteral("grpComments"));
  // The comments memo is the one editor the spell checker works on. It is keyed "MEDICATIONINFO",
  // the same column pbNarrSpellClick checks for text.
  dbmComments = new hv::ui::DBMemo(grpComments);
  dbmComments->setObjectName(QStringLiteral("dbmComments"));
  dbmComments->setDataSet(FMedicalData);
  dbmComments->setDataField(QStringLiteral("MEDICATIONINFO"));
  dbmComments->setClearSelectionOnChange(true);
  editors_.insert(QStringLiteral("MEDICATIONINFO"), dbmComments);
  grpComments->layout()->addWidget(dbmComments);
  v->addWidget(grpComments, 1);
  // Confidential: covered by lblNoAccess3.
  return confidentialPage(content, &lblNoAccess3);
}

// ---- Security and state -------------------------------------------------------------

void TfraMedicalScreeningShared::InitializeMedicalRecordSecurity() {
  // Shows or hides the confidential groups, their scroll areas and the Print button by medical
  // access, with the "No Access" labels shown the opposite way. Editing is enabled only for a new
  // (inserting) screening; a stored one stays read-only until Edit. The frame opens on the General
  // tab. A failure is rethrown with this procedure's name appended.
  try {
    for (QWidget *w : {static_cast<QWidget *>(grpMedical), static_cast<QWidget *>(grpContinued),
                       static_cast<QWidget *>(grpMedicalContinued), static_cast<QWidget *>(grpComments)})
      w->setVisible(FHasMedicalAccess);
    // Without the right a confidential page shows only its "No Access" text.
    for (QLabel *l : {lblNoAccess1, lblNoAccess2, lblNoAccess3}) {
      l->setVisible(!FHasMedicalAccess);
      // The scroll area is found as a direct child of the label's parent page, where
      // confidentialPage put it.
      if (auto *content = l->parentWidget()->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly))
        content->setVisible(FHasMedicalAccess);
    }
    btnPrint->setVisible(FHasMedicalAccess);
    setEditable(FMedicalData->state() == DataSetState::Insert);
    pgcMedical->setCurrentIndex(0);
    UpdateActions();
  } catch (const std::exception &e) {
    throw std::runtime_error((hv::ui::exceptionText(e) +
                              QStringLiteral(" / procedure: TfraMedicalScreeningShared.InitializeMedicalRecordSecurity"))
                                 .toStdString());
  }
}

// Enables or disables every editing group, plus the contact boxes tagged "general", which lie
// outside grpGeneral.
void TfraMedicalScreeningShared::setEditable(bool on) {
  for (QWidget *w : {static_cast<QWidget *>(grpGeneral), static_cast<QWidget *>(grpMedical),
                     static_cast<QWidget *>(grpContinued), static_cast<QWidget *>(grpMedicalContinued),
                     static_cast<QWidget *>(grpComments)})
    w->setEnabled(on);
  for (QGroupBox *g : findChildren<QGroupBox *>())
    if (g->property("general").toBool()) g->setEnabled(on);
}

// Edit needs medical access, an unreleased inmate, no view mode, a browsing data set and one not
// marked view-only. The save buttons need a pending change on an unreleased inmate. Spell check
// works only on the Comments tab (index 3) while a change is pending.
void TfraMedicalScreeningShared::UpdateActions() {
  const bool pending = editingOrInserting();
  const bool browsing = FMedicalData->state() == DataSetState::Browse;
  btnEdit->setEnabled(FHasMedicalAccess && !FIsReleased && !FViewMode && browsing && !FMedicalData->viewOnly());
  btnSaveSoFar->setEnabled(!FIsReleased && pending);
  btnSaveAndExit->setEnabled(!FIsReleased && pending);
  btnPrint->setEnabled(FHasMedicalAccess);
  pbNarrSpell->setEnabled(pgcMedical->currentIndex() == 3 && pending);
}

// ---- Audit rows -----------------------------------------------------------------------

void TfraMedicalScreeningShared::WriteFrameTransLog(const QString &key1, const QString &key2, const QString &key3,
                                                    TnvTransEventType event, const QString &table, const QString &note) {
  // Fills one audit event with the three keys, the event, the table, the current user, the log
  // module name and the note. It writes the event through the host's log table. A failed write
  // throws with its error text, so a transaction around the call fails with it.
  TnvTransEvent e;
  e.sKEY1 = key1;
  e.sKEY2 = key2;
  e.sKEY3 = key3;
  e.nvEVENT = event;
  e.sEVENT_TABLE = table;
  const TUserInformation user = FUserInfo->GetCurrentUser();
  e.sUSER_ID = user.UserName;
  // The row names the officer by his number as every other audit row of the
  // booking does; when the host gives no number, it is looked up by his login.
  e.sUSER_KEY = !user.UserId.isEmpty() ? user.UserId
                : dtmAccess              ? AccessGetLoginPERNO(user.UserName)
                                         : QString();
  // NOTE1 records the module that wrote the row, as the host names it.
  e.sNOTE1 = FTransactionLogData->GetLogModuleName();
  e.sNOTE2 = note;
  QString error;
  if (!WriteTransLogToOpenDataSet(FTransactionLogData->GetLogTable(), e, &error))
    throw std::runtime_error(error.toStdString());
}

// Keys every screening audit row by booking number, ECSOID and medical number from the current
// row, against table "KRMedi".
void TfraMedicalScreeningShared::WriteMedicalTransLog(const QString &note, TnvTransEventType event) {
  auto field = [this](const char *n) { return FMedicalData->fieldByName(QLatin1String(n)).asString(); };
  WriteFrameTransLog(field("BOOKNO"), field("ECSOID"), field("MEDICALNO"), event, QStringLiteral("KRMedi"), note);
}

// ---- Actions ---------------------------------------------------------------------------------

void TfraMedicalScreeningShared::SetMEdicalRecordEdit() {
  // A screening another workstation deleted is news of the screening, not
  // of a change of the officer's (he changed nothing yet): told once, and
  // the window, which has nothing left to show, is left.
  // The edit begins on the screening as the window shows it: one another
  // workstation changed since it was shown is told once and shown as
  // stored, still read-only, and the officer's next Edit begins on it.
  if (!editingOrInserting()) {
    // The key is read before the edit is tried, so that after a failure RowGone can check whether
    // the row with that key still exists.
    const hv::db::Field *keyField = FMedicalData->findField(QStringLiteral("UNIQUEKEY"));
    const QString key = keyField ? keyField->asString() : QString();
    const auto edit = [&] {
      try {
        const hv::ui::BeginningEdit beginning;
        FMedicalData->edit();
        return true;
      } catch (const ENvDBLockError &e) {
        // Told once; from then on the window only shows the screening.
        viewOnly_.holdLocked({FMedicalData}, e.message());
        throw;
      } catch (const std::exception &) {
        // Any failure other than a lock is passed on unless the row is gone. A vanished row is
        // told once, the host dialog is rejected, and false makes editRecordAsShown stop this
        // edit.
        if (!RowGone(*FMedicalData, key)) throw;
        hv::ui::warningBox(QLatin1String(kScreeningDeleted));
        if (auto *dialog = qobject_cast<QDialog *>(window())) dialog->reject();
        return false;
      }
    };
    if (!hv::ui::editRecordAsShown(*FMedicalData, edit)) return;
  }
  try {
    // The groups are enabled only for a stored screening now in edit; a new one was already
    // enabled when security was initialised.
    if (FMedicalData->state() == DataSetState::Edit) setEditable(true);
    // Tab-specific audit rows come first. On the General tab (0) or Comments tab (3), two rows are
    // written: the tab row, then "Edit Medical Screening". On tabs 1 and 2 only the latter is
    // written.
    if (pgcMedical->currentIndex() == 3) {
      dbmComments->setFocus();
      WriteMedicalTransLog(QStringLiteral("Edit Medical Screening (Comments Tab)"), etUpdate);
    } else if (pgcMedical->currentIndex() == 0) {
      dbedtInmateDocName->setFocus();
      WriteMedicalTransLog(QStringLiteral("Edit Medical Screening (General Tab)"), etUpdate);
    }
    WriteMedicalTransLog(QStringLiteral("Edit Medical Screening"), etUpdate);
  } catch (const std::exception &e) {
    throw std::runtime_error(
        (hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfraMedicalScreening.SetMedicalRecordEdit")).toStdString());
  }
}

void TfraMedicalScreeningShared::actMedicalRecordExecute() {
  try {
    // Errors go to warn; the buttons are re-evaluated whether or not the edit began.
    SetMEdicalRecordEdit();
  } catch (const std::exception &e) {
    warn(e, "actMedicalRecordExecute");
  }
  UpdateActions();
}

// The row itself and its audit row in one transaction; a new screening
// takes its number as it is stored. When the transaction fails, the
// officer keeps the screening as he left it, in edit (a stored one under
// its lock) or new, and may save it again.
void TfraMedicalScreeningShared::save(const QString &note) {
  // An edit in which nothing was changed (what the controls hold typed
  // counts as changed) stores nothing, so no audit row says it was: the
  // screening is let go as stored, with its lock.
  if (FMedicalData->state() == DataSetState::Edit && !hv::assessments::SaveHasChange(*FMedicalData)) {
    // The edit is cancelled and the controls disabled, with no audit row and no post.
    FMedicalData->cancel();
    setEditable(false);
    UpdateActions();
    return;
  }
  // The post is chosen by state: an insert is posted with the next medical record number; an edit
  // is posted plainly; any other state posts nothing.
  const auto post = [this] {
    if (FMedicalData->state() == DataSetState::Insert)
      PostWithRecordNumber(*FMedicalData, TRecordNumberKind::Medical);
    else if (FMedicalData->state() == DataSetState::Edit)
      FMedicalData->post();
  };
  const auto audit = [&] { WriteMedicalTransLog(note, etUpdate); };
  // When the data set is a TNvMSQuery on a TNvSQLDatabase, PostInTransaction is used. Otherwise
  // the generic helper runs the post and then the audit in one transaction on the data set's
  // connection.
  auto *query = dynamic_cast<TNvMSQuery *>(FMedicalData);
  auto *db = dynamic_cast<TNvSQLDatabase *>(FMedicalData->connection());
  if (query && db) {
    PostInTransaction(*db, *query, post, audit);
  } else {
    hv::inmatedetails::InOneTransaction(*FMedicalData->connection(), [&] {
      post();
      audit();
    });
  }
  // Reached only when post and audit both succeeded. A throw leaves the controls enabled and goes
  // on to the caller's warn.
  setEditable(false);
  UpdateActions();
}

void TfraMedicalScreeningShared::actSaveSoFarExecute() {
  // Without a pending change, or once the inmate is released, nothing is saved and nothing is
  // said.
  if (!editingOrInserting() || FIsReleased) return;
  try {
    save(QStringLiteral("Save So Far Medical Screening"));
  } catch (const std::exception &e) {
    warn(e, "actSaveSoFarExecute");
  }
}

void TfraMedicalScreeningShared::closeHost(int result) {
  // Only a dialog host is ended; when the frame sits in another kind of window, nothing closes.
  if (auto *dialog = qobject_cast<QDialog *>(window())) dialog->done(result);
}

void TfraMedicalScreeningShared::actSaveAndExitExecute() {
  if (!editingOrInserting() || FIsReleased) return;
  try {
    save(QStringLiteral("Save And Exit Medical Screening"));
    // The dialog ends with result 3 only after the save returned; a failed save throws first and
    // the window stays open.
    closeHost(3);
  } catch (const std::exception &e) {
    warn(e, "actSaveAndExitExecute");
  }
}

void TfraMedicalScreeningShared::actCloseExecute() {
  try {
    // Yes saves with the Save And Exit note, No cancels the change, and then the dialog ends with
    // mrCancel in both cases. A throwing save skips closeHost.
    if (editingOrInserting()) {
      if (hv::ui::messageDlg(QStringLiteral("Would you like to save your changes?"), hv::ui::MsgKind::Confirmation,
                             hv::ui::mbYesNo) == hv::ui::mrYes) {
        // Saved as Save And Exit saves it, with its audit row; when that
        // fails the officer is told and stays with his values.
        save(QStringLiteral("Save And Exit Medical Screening"));
      } else {
        FMedicalData->cancel();
      }
    }
    closeHost(hv::ui::mrCancel);
  } catch (const std::exception &e) {
    warn(e, "actCloseExecute");
  }
}

void TfraMedicalScreeningShared::actPrintMedicalRecordExecute() {
  // Without medical access, printing does nothing, matching the hidden Print button.
  if (!FHasMedicalAccess) return;
  // The print is of the window's screening alone: once another workstation
  // deleted it there is nothing of it to print, and the officer is told so
  // (not that the inmate has no medical information, while another
  // screening of his is stored), once; nothing is printed or written.
  if (ShownRecordDeletedElsewhere(*FMedicalData)) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(QLatin1String(kScreeningDeleted));
    return;
  }
  // The busy cursor lasts until this method returns; warn restores the arrow on errors.
  hv::ui::BusyCursor busy;
  try {
    if (editingOrInserting()) {
      if (hv::ui::messageDlg(QStringLiteral("Unsaved changes made to Medical Screening will be saved when you print. Are "
                                            "you sure you want to continue?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
        return;
      // Declining the prompt returns without saving or printing. Accepting posts the change with
      // its audit row before the report reads it.
      save(QStringLiteral("Save So Far Medical Screening"));
    }
    // The print module is deleted and the global reset to null when the try block is left, whether
    // the print succeeds or throws. The next print then builds it again.
    auto release = qScopeGuard([] {
      delete dtmKRInmateDetailsMedScreening;
      dtmKRInmateDetailsMedScreening = nullptr;
    });
    // A new module is created only when none exists, and is given the current user's name and the
    // facility.
    if (!dtmKRInmateDetailsMedScreening) {
      dtmKRInmateDetailsMedScreening = new TdtmKRInmateDetailsMedScreening();
      dtmKRInmateDetailsMedScreening->xsKRUserName = FUserInfo->GetCurrentUser().UserName;
      dtmKRInmateDetailsMedScreening->xsFacilityID = FFacilityId;
    }
    auto field = [this](const char *n) { return FMedicalData->fieldByName(QLatin1String(n)).asString(); };
    // The audit row says what printed: nothing is written when nothing did.
    PrintThenAudit(
        [&] {
          // Prints from the current row's medical and booking numbers. The released flag and the
          // facility are passed through, with false as the second argument.
          return dtmKRInmateDetailsMedScreening->MedScreenPrint(FIsReleased, false, field("MEDICALNO"), field("BOOKNO"),
                                                                FFacilityId);
        },
        [this] { WriteMedicalTransLog(QStringLiteral("Inmate Reports, Medical Screening"), etPrint); });
  } catch (const std::exception &e) {
    warn(e, "actPrintMedicalRecordExecute");
  }
}

// Empty or whitespace-only comments get an information box. Otherwise the spell checker is started
// on the comments memo only while a change is pending and the spell-check module exists; in any
// other case nothing happens.
void TfraMedicalScreeningShared::pbNarrSpellClick() {
  try {
    if (FMedicalData->fieldByName(QStringLiteral("MEDICATIONINFO")).asString().trimmed().isEmpty()) {
      hv::ui::informationBox(QStringLiteral("There are no Medical comments to spell check."));
      return;
    }
    if (editingOrInserting() && dtmSpellCheck)
      dtmSpellCheck->InitializeSpellChecker(FUserInfo->GetCurrentUser().UserName, dbmComments);
  } catch (const std::exception &e) {
    warn(e, "pbNarrSpellClick");
  }
}

// Runs after a completed pick, and only while a change is pending. MEDICALHISTBYNO gets the PERNO
// of the lookup table's current row when a name is shown and a row is selected. Otherwise it is
// set to null, so clearing the name also clears the number.
void TfraMedicalScreeningShared::dbedtMedicalHistByCloseUp() {
  try {
    if (!editingOrInserting()) return;
    QString perNo;
    if (!dbedtMedicalHistBy->currentText().isEmpty() && dtmMastCfg && dbedtMedicalHistBy->lookupRow() >= 0)
      perNo = dtmMastCfg->tblEmpMast.fieldByName(QStringLiteral("PERNO")).asString();
    FMedicalData->fieldByName(QStringLiteral("MEDICALHISTBYNO")).setValue(perNo.isEmpty() ? QVariant() : QVariant(perNo));
  } catch (const std::exception &e) {
    warn(e, "dbedtMedicalHistByCloseUp");
  }
}
