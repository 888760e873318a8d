// The Bond Options page of the case record frame: who set the bond (the
// arresting officer's side, a judge, or none), its amount against the
// charges' bonds, the site's bond options, the conditions, who posted it,
// and the state and superior-court bond forms.
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/links/linklibraries.h"
#include "devices/reports/nvreportlist.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/dberror.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/casesinternal.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmChargeSelect.h"

using namespace cases_detail;
using hv::db::DataSet;

namespace {

// The qryCases columns behind the judge side's options 2 to 10, in the same order as
// chkJudgeOptions and the BondJudgeOption captions: index i is option i + 2, so index 0,
// "BONDCASH", is option 2.
const char *const kJudgeColumns[9] = {"BONDCASH", "BONDANY",   "BONDPRO",    "BONDPTRIQ",  "BONDROR",
                                      "BONDPTR",  "JUDOPTION8", "JUDOPTION9", "JUDOPTION10"};
// The officer side's option columns, indexed like chkLEOOptions and the BondLEOOption captions:
// index 0, "LEO_ROR", is option 2 and index 8 is option 10.
const char *const kLEOColumns[9] = {"LEO_ROR",     "LEO_OPTION3", "LEO_OPTION4", "LEO_OPTION5", "LEO_OPTION6",
                                    "LEO_OPTION7", "LEO_OPTION8", "LEO_OPTION9", "LEO_OPTION10"};

// Replaces the widget's whole style sheet with a background of the colour's #rrggbb name. The bond
// handlers use it to mark an amount box red when it disagrees with the charges and aqua otherwise.
void paint(QWidget *box, const QColor &colour) {
  box->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
}

// Takes the first `count` names as Latin-1 strings and skips any that appear in `leftAsTheyAre`.
// With the default empty list every name is kept; `count` must not exceed the array's length.
QStringList columns(const char *const *names, int count, const QStringList &leftAsTheyAre = {}) {
  QStringList out;
  for (int i = 0; i < count; ++i)
    if (!leftAsTheyAre.contains(QLatin1String(names[i]))) out << QLatin1String(names[i]);
  return out;
}
// All nine judge option columns, none left out.
QStringList judgeOptions() { return columns(kJudgeColumns, 9); }
// All nine officer option columns, LEO_OPTION7 and LEO_OPTION8 included, unlike leoSideOptions.
QStringList leoOptions() { return columns(kLEOColumns, 9); }
// The officer-side options a change of side clears: LEO_OPTION7 and
// LEO_OPTION8 stay as they are (sites use them for conditions of their own
// that outlast the side).
QStringList leoSideOptions() { return columns(kLEOColumns, 9, {QStringLiteral("LEO_OPTION7"), QStringLiteral("LEO_OPTION8")}); }

}  // namespace

// Builds the Bond Options page over qryCases and appends it as a tab of pgctrlCaseRecordEdit, so
// that tab widget must exist before this runs. The tab's place depends on when this is called
// relative to the other build*Page routines.
void TfraCases::buildBondPage() {
  tsBondOptions = new QWidget;
  tsBondOptions->setObjectName(QStringLiteral("tsBondOptions"));
  auto *outer = new QVBoxLayout(tsBondOptions);
  DataSet *c = &dm().qryCases;
  gbBond = new QGroupBox(QStringLiteral("Bond"), tsBondOptions);
  gbBond->setObjectName(QStringLiteral("gbBond"));
  // The page's group starts disabled, so no bond box takes input until it is enabled.
  gbBond->setEnabled(false);
  auto *v = new QVBoxLayout(gbBond);
  // Every check box on this page binds to a qryCases column; `c` is captured by pointer and must
  // outlive the boxes.
  auto check = [c](const QString &caption, const char *field, const QString &name, QWidget *parent) {
    return FieldCheckBox(caption, c, field, name, parent);
  };
  auto *sides = new QHBoxLayout;
  dbchkBondByLEO = check(QStringLiteral("Bond By LEO"), "BONDLEO", QStringLiteral("dbchkBondByLEO"), gbBond);
  dbchkBondByJudge = check(QStringLiteral("Bond By Judge"), "BONDJUD", QStringLiteral("dbchkBondByJudge"), gbBond);
  dbchkNoBond = check(QStringLiteral("No Bond"), "BONDNONE", QStringLiteral("dbchkNoBond"), gbBond);
  // The three side boxes sit in one row, followed by a stretch that keeps them to the left.
  for (QWidget *w : {static_cast<QWidget *>(dbchkBondByLEO), static_cast<QWidget *>(dbchkBondByJudge),
                     static_cast<QWidget *>(dbchkNoBond)})
    sides->addWidget(w);
  sides->addStretch(1);
  v->addLayout(sides);
  // What choosing or leaving a side empties (each handler below empties
  // it, as the officer's choice does; the judge's amount taken over from
  // the officer's first).
  const auto fields = [](std::initializer_list<const char *> names, const QStringList &more = {}) {
    // For example, fields({"BONDNONE"}) gives ["BONDNONE"], and a second argument such as
    // judgeOptions() is appended after the named columns.
    QStringList out;
    for (const char *n : names) out << QLatin1String(n);
    return out + more;
  };
  // Ticking Bond By LEO empties the whole judge side: its flag, surety, judge name, judge amount
  // and all nine judge options. It also empties the officer's own amount and No Bond.
  dbchkBondByLEO->setFieldsEmptied(
      true, fields({"BONDJUD", "BONDSURETY", "BONJUDNAME", "BONDLEOAMOUNT", "BONDJUDGEAMOUNT"}, judgeOptions()) +
                fields({"BONDNONE"}));
  // Unticking Bond By LEO empties the officer's authority, his amount and seven of his nine
  // options; LEO_OPTION7 and LEO_OPTION8 are kept.
  dbchkBondByLEO->setFieldsEmptied(false, fields({"BONDLEOAUTH", "BONDLEOAMOUNT"}, leoSideOptions()));
  // Ticking Bond By Judge empties the judge amount, the officer side (flag, authority, amount and
  // seven options) and No Bond. The judge handler copies the officer's amount in afterwards.
  dbchkBondByJudge->setFieldsEmptied(
      true, fields({"BONDJUDGEAMOUNT", "BONDLEO", "BONDLEOAUTH", "BONDLEOAMOUNT"}, leoSideOptions()) + fields({"BONDNONE"}));
  // Leaving the judge's side clears the judge's options, not the officer's.
  dbchkBondByJudge->setFieldsEmptied(false, fields({"BONJUDNAME", "BONDJUDGEAMOUNT", "BONDSURETY"}, judgeOptions()));
  // Ticking No Bond empties both sides completely, including all nine officer options. The
  // officer-only LEO_OPTION7 and LEO_OPTION8 survive only a change of side, not No Bond.
  dbchkNoBond->setFieldsEmptied(true, fields({"BONDLEOAUTH", "BONDLEOAMOUNT"}, leoOptions()) +
                                          fields({"BONDJUD", "BONDLEO", "BONDSURETY"}, judgeOptions()) +
                                          fields({"BONJUDNAME", "BONDJUDGEAMOUNT"}));
  // Unticking No Bond empties only the judge flag, surety, name and amount; the officer fields
  // stay as they are.
  dbchkNoBond->setFieldsEmptied(false, fields({"BONDJUD", "BONDSURETY", "BONJUDNAME", "BONDJUDGEAMOUNT"}));
  // A side chosen or left empties those fields (and the case's total
  // follows its amounts): the click rests on them as shown too.
  for (hv::ui::DBCheckBox *side : {dbchkBondByLEO, dbchkBondByJudge, dbchkNoBond}) {
    // The union of both emptied lists plus BONDLEO and BONDAMOUNT. For dbchkBondByLEO the
    // duplicate BONDLEOAMOUNT appears once, and its own BONDLEO is dropped again below.
    QStringList along = side->fieldsEmptied(true) + side->fieldsEmptied(false) + fields({"BONDLEO", "BONDAMOUNT"});
    along.removeDuplicates();
    // A box's own column is written by its link anyway, so it is kept out of the also-written
    // list.
    along.removeAll(side->link().fieldName());
    // The link is told about every column a click on this box may change.
    side->link().setAlsoWrites(along);
  }
  // Wired to clicked, which Qt emits only for a user click or click(), not for setChecked. Bound
  // values shown on a row change therefore do not run the handlers. Guarded names the handler in
  // any error that escapes it.
  connect(dbchkBondByLEO, &QCheckBox::clicked, this,
          [this](bool on) { Guarded("HandleBondByLeoSelection", [&] { HandleBondByLeoSelection(on); }); });
  connect(dbchkBondByJudge, &QCheckBox::clicked, this,
          [this](bool on) { Guarded("HandleBondByJudgeSelection", [&] { HandleBondByJudgeSelection(on); }); });
  connect(dbchkNoBond, &QCheckBox::clicked, this,
          [this](bool on) { Guarded("HandleNoBondSelection", [&] { HandleNoBondSelection(on); }); });

  // Creates a money box bound to a qryCases column. When focus leaves it, BondAmountLeft checks
  // the typed amount; `procedure` names the box in any error text.
  auto amount = [this, c](const char *field, const QString &name, QWidget *parent, const QString &procedure) {
    auto *e = new hv::ui::DBEdit(parent);
    e->setObjectName(name);
    e->setDataSet(c);
    e->setDataField(QLatin1String(field));
    ShowAsMoney(e);
    connect(e, &hv::ui::DBEdit::exited, this, [this, e, field, procedure] {
      // The temporary Latin-1 array lives until the end of the full expression, so the pointer
      // stays valid throughout the Guarded call.
      Guarded(procedure.toLatin1().constData(), [&] { BondAmountLeft(e, QLatin1String(field), procedure); });
    });
    return e;
  };

  auto *groups = new QHBoxLayout;
  gbLEOOptions = new QGroupBox(QStringLiteral("BOND LEO OPTIONS"), gbBond);
  gbLEOOptions->setObjectName(QStringLiteral("gbLEOOptions"));
  auto *lg = new QGridLayout(gbLEOOptions);
  lblLEOBondAuthority = new QLabel(QStringLiteral("LEO Bond Authority"), gbLEOOptions);
  dbedtBondLEOAuth = new hv::ui::DBEdit(gbLEOOptions);
  dbedtBondLEOAuth->setObjectName(QStringLiteral("dbedtBondLEOAuth"));
  dbedtBondLEOAuth->setDataSet(c);
  dbedtBondLEOAuth->setDataField(QStringLiteral("BONDLEOAUTH"));
  // The officer's amount box; "dbedtBondAmountLEOPopupClose" is only the name shown in its error
  // text.
  dbedtBondAmountLEO =
      amount("BONDLEOAMOUNT", QStringLiteral("dbedtBondAmountLEO"), gbLEOOptions, QStringLiteral("dbedtBondAmountLEOPopupClose"));
  lg->addWidget(lblLEOBondAuthority, 0, 0);
  lg->addWidget(dbedtBondLEOAuth, 0, 1);
  lg->addWidget(new QLabel(QStringLiteral("Bond Amount"), gbLEOOptions), 1, 0);
  lg->addWidget(dbedtBondAmountLEO, 1, 1);
  gbTypeLEOBond = new QGroupBox(QStringLiteral("Type of LEO Bond"), gbLEOOptions);
  gbTypeLEOBond->setObjectName(QStringLiteral("gbTypeLEOBond"));
  // The type groups get an empty layout here so that SetChkBxProperties can add option boxes
  // through layout(). Without a layout that call would go through a null pointer.
  gbTypeLEOBond->setLayout(new QVBoxLayout);
  lg->addWidget(gbTypeLEOBond, 2, 0, 1, 2);
  groups->addWidget(gbLEOOptions);

  gbJudgeOptions = new QGroupBox(QStringLiteral("BOND JUDGE OPTIONS"), gbBond);
  gbJudgeOptions->setObjectName(QStringLiteral("gbJudgeOptions"));
  auto *jg = new QGridLayout(gbJudgeOptions);
  dblcBondJudgeName = new hv::ui::DBLookupCombo(gbJudgeOptions);
  dblcBondJudgeName->setObjectName(QStringLiteral("dblcBondJudgeName"));
  // Without the jail configuration module the judge combo has no lookup table, although its field
  // and columns are still set.
  if (dtmJAILCFG) dblcBondJudgeName->setLookupTable(&dtmJAILCFG->tblCFGJUDGE);
  dblcBondJudgeName->setLookupField(QStringLiteral("JUDGE"));
  // The drop-down shows judge code, name and personnel number, at widths 20, 30 and 10.
  dblcBondJudgeName->setSelected({hv::ui::DataColumn(QStringLiteral("JUDGE"), 20, QStringLiteral("Judge")),
                                  hv::ui::DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("Name")),
                                  hv::ui::DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("Per No"))});
  dblcBondJudgeName->setDataSet(c);
  dblcBondJudgeName->setDataField(QStringLiteral("BONJUDNAME"));
  OvcDbBondAmountJudge = amount("BONDJUDGEAMOUNT", QStringLiteral("OvcDbBondAmountJudge"), gbJudgeOptions,
                                QStringLiteral("OvcDbBondAmountJudgePopupClose"));
  jg->addWidget(new QLabel(QStringLiteral("Bond Judge Name"), gbJudgeOptions), 0, 0);
  jg->addWidget(dblcBondJudgeName, 0, 1);
  jg->addWidget(new QLabel(QStringLiteral("Bond Amount"), gbJudgeOptions), 1, 0);
  jg->addWidget(OvcDbBondAmountJudge, 1, 1);
  gbTypeJudgeBond = new QGroupBox(QStringLiteral("Type of Judge Bond"), gbJudgeOptions);
  gbTypeJudgeBond->setObjectName(QStringLiteral("gbTypeJudgeBond"));
  gbTypeJudgeBond->setLayout(new QVBoxLayout);
  jg->addWidget(gbTypeJudgeBond, 2, 0, 1, 2);
  groups->addWidget(gbJudgeOptions);
  v->addLayout(groups);

  // The twenty option boxes, laid out by SetupBondChkBxes.
  for (int i = 0; i < 9; ++i) {
    // Each option box is named after its option number (chkJudgeOption2 to chkJudgeOption10) and
    // starts hidden in gbBond. SetupBondChkBxes later moves the captioned ones into the type
    // groups.
    chkJudgeOptions[size_t(i)] = check(QString(), kJudgeColumns[i],
                                       QStringLiteral("chkJudgeOption%1").arg(i + 2), gbBond);
    chkLEOOptions[size_t(i)] = check(QString(), kLEOColumns[i], QStringLiteral("chkLEOOption%1").arg(i + 2), gbBond);
    chkJudgeOptions[size_t(i)]->hide();
    chkLEOOptions[size_t(i)]->hide();
  }
  // Both None boxes are bound to BONDNONE, the same column as dbchkNoBond, and they start hidden.
  chkJudgeNone = check(QStringLiteral("None"), "BONDNONE", QStringLiteral("chkJudgeNone"), gbBond);
  chkLEONone = check(QStringLiteral("None"), "BONDNONE", QStringLiteral("chkLEONone"), gbBond);
  chkJudgeNone->hide();
  chkLEONone->hide();

  gbBondConditions = new QGroupBox(QStringLiteral("Bond Conditions"), gbBond);
  gbBondConditions->setObjectName(QStringLiteral("gbBondConditions"));
  auto *cg = new QGridLayout(gbBondConditions);
  // Nine condition columns with their captions, each bound to qryCases as a check box.
  const std::pair<const char *, const char *> conditions[] = {
      {"BONDCONDNOTVIOLAW", "Not violate any law"},
      {"BONDCONDNOTALCOHOL", "Not possess or consume any alcoholic beverages"},
      {"BONDCONDNOTOPVEH", "Not operate a motor vehicle"},
      {"BONDCONDNVL", "Not commit any acts or threats of violence"},
      {"BONDCONDNOTVICTIM", "Have no contact, direct or indirect, with victim"},
      {"BONDCONDNOTLEAVE_C", "Not leave county"},
      {"BONDCONDPUBDEFEND", "Make appointment with Public Defender upon Release"},
      {"BONDCONDNOTLEAVE_S", "Not leave state"},
      {"BONDCONDOTHER", "Other :"}};
  int row = 0;
  // The boxes fill two columns: grid row row / 2 and column row % 2. For example, the ninth (row
  // 8), "Other :", lands on grid row 4, column 0.
  for (const auto &[field, caption] : conditions) {
    cg->addWidget(check(QLatin1String(caption), field, QStringLiteral("dbchk") + QLatin1String(field), gbBondConditions),
                  row / 2, row % 2);
    ++row;
  }
  dbmemBondCondComments = new hv::ui::DBMemo(gbBondConditions);
  dbmemBondCondComments->setObjectName(QStringLiteral("dbmemBondCondComments"));
  dbmemBondCondComments->setDataSet(c);
  dbmemBondCondComments->setDataField(QStringLiteral("BONDCONDCOMMENTS"));
  dbmemBondCondComments->setClearSelectionOnChange(true);
  dbmemBondCondComments->setMaximumHeight(60);
  // The frame's eventFilter receives this memo's events.
  dbmemBondCondComments->installEventFilter(this);
  // After the loop `row` is 9, so the memo goes on grid row 9 / 2 + 1 = 5, spanning both columns
  // below the last condition row.
  cg->addWidget(dbmemBondCondComments, row / 2 + 1, 0, 1, 2);
  v->addWidget(gbBondConditions);

  auto *bottom = new QHBoxLayout;
  bottom->addWidget(check(QStringLiteral("Purge"), "BONDPURGE", QStringLiteral("dbchkBondPurge"), gbBond));
  bottom->addWidget(check(QStringLiteral("Surety"), "BONDSURETY", QStringLiteral("dbchkBondSurety"), gbBond));
  bottom->addWidget(check(QStringLiteral("Bond Satisfied"), "BONDSATISFIED", QStringLiteral("dbchkBondSatisfied"), gbBond));
  bottom->addSpacing(20);
  bottom->addWidget(new QLabel(QStringLiteral("Bond Posted By"), gbBond));
  dbedtBondPaidBy = new hv::ui::DBEdit(gbBond);
  dbedtBondPaidBy->setObjectName(QStringLiteral("dbedtBondPaidBy"));
  // The box has no data binding. ShowBondPaidBy fills it, so typing cannot change who posted the
  // bond.
  dbedtBondPaidBy->setReadOnly(true);
  bottom->addWidget(dbedtBondPaidBy, 1);
  btnBondPaidByPick = new QToolButton(gbBond);
  btnBondPaidByPick->setObjectName(QStringLiteral("btnBondPaidByPick"));
  btnBondPaidByPick->setText(QStringLiteral("Pick"));
  btnBondPaidByPick->setPopupMode(QToolButton::InstantPopup);
  // The pick menu offers two lookups, a bond company or a person; both end in PickBondPaidBy.
  pmBondPaidBy = new QMenu(btnBondPaidByPick);
  pmBondPaidBy->addAction(QStringLiteral("Bond Company"), this,
                          [this] { Guarded("PickBondPaidBy", [this] { PickBondPaidBy(true); }); });
  pmBondPaidBy->addAction(QStringLiteral("Person"), this, [this] { Guarded("PickBondPaidBy", [this] { PickBondPaidBy(false); }); });
  btnBondPaidByPick->setMenu(pmBondPaidBy);
  btnBondPaidByDelete = new QToolButton(gbBond);
  btnBondPaidByDelete->setObjectName(QStringLiteral("btnBondPaidByDelete"));
  btnBondPaidByDelete->setText(QStringLiteral("X"));
  btnBondPaidByDelete->setToolTip(QStringLiteral("Remove who posted the bond"));
  // The delete button runs DeleteBondPaidBy under Guarded, which asks for confirmation before
  // emptying anything.
  connect(btnBondPaidByDelete, &QToolButton::clicked, this, [this] { Guarded("DeleteBondPaidBy", [this] { DeleteBondPaidBy(); }); });
  bottom->addWidget(btnBondPaidByPick);
  bottom->addWidget(btnBondPaidByDelete);
  v->addLayout(bottom);
  v->addStretch(1);
  outer->addWidget(gbBond);
  pgctrlCaseRecordEdit->addTab(tsBondOptions, QStringLiteral("Bond Options"));
}

// An empty caption leaves the box hidden where it is. Otherwise the box is moved into the group,
// added to the group's layout, captioned and shown. The group must already have a layout.
void TfraCases::SetChkBxProperties(const QString &sCaption, hv::ui::DBCheckBox *ckCheckBox, QGroupBox *gbGroupBox) {
  if (sCaption.isEmpty()) return;
  ckCheckBox->setParent(gbGroupBox);
  gbGroupBox->layout()->addWidget(ckCheckBox);
  ckCheckBox->setText(sCaption);
  ckCheckBox->show();
}

// Every option box is hidden first, so an option whose caption has since become empty does not
// stay on show. Without the shared settings module every caption is empty and all eighteen boxes
// stay hidden.
void TfraCases::SetupBondChkBxes() {
  for (int i = 0; i < 9; ++i) {
    chkJudgeOptions[size_t(i)]->hide();
    chkLEOOptions[size_t(i)]->hide();
  }
  // Captions come from the UserStrings section, from keys BondJudgeOption2 to BondJudgeOption10
  // and BondLEOOption2 to BondLEOOption10; a missing key gives an empty caption.
  auto caption = [](const QString &key) {
    return dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("UserStrings"), key, QString()) : QString();
  };
  for (int i = 0; i < 9; ++i)
    SetChkBxProperties(caption(QStringLiteral("BondJudgeOption%1").arg(i + 2)), chkJudgeOptions[size_t(i)],
                       gbTypeJudgeBond);
  for (int i = 0; i < 9; ++i)
    SetChkBxProperties(caption(QStringLiteral("BondLEOOption%1").arg(i + 2)), chkLEOOptions[size_t(i)], gbTypeLEOBond);
}

// Sums BONDCHARGEAMOUNT over the KRCHARGE rows of the current case (xsKRCASENO) and booking, and
// compares the side's amount with that sum through CaseBondAgreesWithCharges. On the compare it
// sets xbCaseBond and paints the side's box aqua or red. It returns the same answer.
bool TfraCases::CheckAndSetCaseBond(const QString &sBondType) {
  TdtmKarrow &d = dm();
  try {
    // Only the exact string "Leo" selects the officer side; any other value, "LEO" included,
    // checks the judge amount.
    const bool leo = sBondType == QLatin1String("Leo");
    OpenScratchQuery(d.qryGeneric,
                     QStringLiteral("Select sum(BONDCHARGEAMOUNT) As TotalBondAmount From KRCHARGE WHERE CaseNo = "
                                    ":CaseNo AND BookNo = :BookNo"),
                     {{QStringLiteral("CaseNo"), d.xsKRCASENO}, {QStringLiteral("BookNo"), text(bookingRow(), "BOOKNO")}});
    // An empty result returns false without touching xbCaseBond or the box's colour.
    if (d.qryGeneric.isEmpty()) {
      d.qryGeneric.close();
      return false;
    }
    const double total = d.qryGeneric.fieldByName(QStringLiteral("TotalBondAmount")).asFloat();
    // qryGeneric is closed before the case values are read, leaving it free for the next scratch
    // query.
    d.qryGeneric.close();
    const double amount =
        d.qryCases.fieldByName(leo ? QStringLiteral("BONDLEOAMOUNT") : QStringLiteral("BONDJUDGEAMOUNT")).asFloat();
    QWidget *box = leo ? static_cast<QWidget *>(dbedtBondAmountLEO) : static_cast<QWidget *>(OvcDbBondAmountJudge);
    if (CaseBondAgreesWithCharges(amount, total)) {
      d.xbCaseBond = true;
      paint(box, clAqua);
      return true;
    }
    d.xbCaseBond = false;
    paint(box, clRed);
    return false;
  } catch (const hv::db::DbConnectionLostError &) {
    // Nothing more can be read or saved: the caller tells it, once.
    d.qryGeneric.close();
    throw;
  } catch (const std::exception &e) {
    d.qryGeneric.close();
    LogError(QStringLiteral("CheckAndSetCaseBond"), e);
    return false;
  }
}

// Ticking opens the officer group, closes the judge group, name and amount, and empties the fields
// listed in buildBondPage. It then re-checks the bond and records the officer side in xbLeoBond
// and xbJudgeBond. Unticking closes only the officer group.
void TfraCases::HandleBondByLeoSelection(bool selected) {
  TdtmKarrow &d = dm();
  DataSet &c = d.qryCases;
  try {
    // The click began the edit on the bond as shown; refused, the box
    // took no click.
    if (!editing(c)) return;
    if (selected) {
      gbLEOOptions->setEnabled(true);
      gbJudgeOptions->setEnabled(false);
      dblcBondJudgeName->setEnabled(false);
      OvcDbBondAmountJudge->setEnabled(false);
      paint(OvcDbBondAmountJudge, clAqua);
      // The fields are emptied before the check, so the comparison sees the amounts as they are
      // after the change of side.
      dbchkBondByLEO->emptyFields(true);
      // The check compares the amounts just set.
      d.xbCaseBond = CheckAndSetCaseBond(QStringLiteral("Leo"));
      d.xbLeoBond = true;
      d.xbJudgeBond = false;
    } else {
      gbLEOOptions->setEnabled(false);
      dbchkBondByLEO->emptyFields(false);
      // The officer box goes back to aqua, so a red left by an earlier check does not remain on an
      // emptied amount.
      paint(dbedtBondAmountLEO, clAqua);
    }
  } catch (const std::exception &e) {
    LogError(QStringLiteral("HandleBondByLeoSelection"), e);
  }
}

// Ticking opens the judge group, name and amount, closes the officer group, empties the listed
// fields, carries over the officer amount if that side was chosen, and re-checks the bond.
// Unticking closes the judge controls and empties the judge side.
void TfraCases::HandleBondByJudgeSelection(bool selected) {
  TdtmKarrow &d = dm();
  DataSet &c = d.qryCases;
  try {
    // The click began the edit on the bond as shown; refused, the box
    // took no click.
    if (!editing(c)) return;
    if (selected) {
      gbJudgeOptions->setEnabled(true);
      dblcBondJudgeName->setEnabled(true);
      OvcDbBondAmountJudge->setEnabled(true);
      gbLEOOptions->setEnabled(false);
      // The officer's amount moves over whole, cents included.
      const bool fromLeo = flag(c, "BONDLEO");
      // Both values are read before emptyFields(true), because it clears BONDLEO and
      // BONDLEOAMOUNT. For example, BONDLEO ticked with 1500.50 gives BONDJUDGEAMOUNT 1500.50;
      // read afterwards, nothing would move over.
      const double leoAmount = c.fieldByName(QStringLiteral("BONDLEOAMOUNT")).asFloat();
      dbchkBondByJudge->emptyFields(true);
      if (fromLeo) {
        set(c, "BONDJUDGEAMOUNT", leoAmount);
        paint(dbedtBondAmountLEO, clAqua);
      }
      // Checked after the copy, so the judge amount compared is the one just carried over.
      d.xbCaseBond = CheckAndSetCaseBond(QStringLiteral("Judge"));
      d.xbLeoBond = false;
      d.xbJudgeBond = true;
    } else {
      gbJudgeOptions->setEnabled(false);
      dblcBondJudgeName->setEnabled(false);
      OvcDbBondAmountJudge->setEnabled(false);
      dbchkBondByJudge->emptyFields(false);
      paint(OvcDbBondAmountJudge, clAqua);
    }
  } catch (const std::exception &e) {
    LogError(QStringLiteral("HandleBondByJudgeSelection"), e);
  }
}

// Ticking No Bond leaves both option groups, the judge name and the judge amount enabled, but
// empties them and paints both amounts aqua. xbLeoBond and xbJudgeBond are not changed here.
// Unticking disables only the judge name and amount.
void TfraCases::HandleNoBondSelection(bool selected) {
  DataSet &c = dm().qryCases;
  try {
    // The click began the edit on the bond as shown; refused, the box
    // took no click.
    if (!editing(c)) return;
    if (selected) {
      gbLEOOptions->setEnabled(true);
      gbJudgeOptions->setEnabled(true);
      dblcBondJudgeName->setEnabled(true);
      OvcDbBondAmountJudge->setEnabled(true);
      dbchkNoBond->emptyFields(true);
      paint(dbedtBondAmountLEO, clAqua);
      paint(OvcDbBondAmountJudge, clAqua);
    } else {
      dblcBondJudgeName->setEnabled(false);
      OvcDbBondAmountJudge->setEnabled(false);
      dbchkNoBond->emptyFields(false);
    }
  } catch (const std::exception &e) {
    LogError(QStringLiteral("HandleNoBondSelection"), e);
  }
}

// Does nothing without a row or an edit. MoneyFieldsFit answering true keeps the typed amount.
// Otherwise the column gets back the value from before the typing, or 0 if that also does not fit;
// a null earlier value stays null. For example, 250 held and an unfitting amount typed gives 250
// again.
void TfraCases::BondAmountLeft(hv::ui::DBEdit *box, const QString &field, const QString &procedure) {
  DataSet &c = dm().qryCases;
  try {
    if (!hasRow(c) || !editing(c)) return;
    // A negative amount, or one beyond what the column holds, is refused:
    // the box shows again the amount it held before the typing.
    const QString caption =
        box == dbedtBondAmountLEO ? officerBondAmountCaption_ : QStringLiteral("Judge Bond Amount");
    // The byte array is kept in a variable so the pointer handed to MoneyFieldsFit stays valid
    // during the call.
    const QByteArray name = field.toLatin1();
    if (MoneyFieldsFit(c, {{name.constData(), caption}})) return;
    QVariant before = box->valueBeforeTyping();
    if (!before.isNull() && !MoneyFits(before.toDouble())) before = 0;
    c.fieldByName(field).setValue(before);
  } catch (const std::exception &e) {
    // The arrow cursor is restored before the error box, so a busy cursor is not left on screen
    // behind it.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfraCases.") + procedure);
  }
}

// The posted-by name is shown only when BondPaidByNo has something besides spaces; a number of
// blanks shows an empty box.
void TfraCases::ShowBondPaidBy() {
  DataSet &c = dm().qryCases;
  dbedtBondPaidBy->setText(text(c, "BondPaidByNo").trimmed().isEmpty() ? QString() : text(c, "BondPaidBy"));
}

// A blank pick counts as cancelled and changes nothing. Otherwise the trimmed key is stored and
// posted with its audit note, qryCases is read again on the same row, and the box is refreshed.
void TfraCases::PickBondPaidBy(bool company) {
  TdtmKarrow &d = dm();
  const QString picked =
      company ? LinkMasterBusinessIndex(QString(), d.xsKRUserName, QStringLiteral("Case Bond Company"),
                                        QStringLiteral("5LuikwfEj2mwyd7LekIrVC"), false)
              : LinkMasterNameIndex(QString(), d.xsKRUserName, QStringLiteral("Case Bond Person"), false);
  if (picked.trimmed().isEmpty()) return;
  DataSet &c = d.qryCases;
  // An edit already under way is joined rather than restarted.
  if (!editing(c)) c.edit();
  set(c, "BondPaidByNo", picked.trimmed());
  const QString caseNo = text(c, "CASENO");
  PostCaseWithAudit(QStringLiteral("Save Bond Posted By - Case Record Window"));
  RefreshAndRelocate(&c);
  ShowBondPaidBy();
}

// An empty number returns at once. Unlike ShowBondPaidBy, a number of spaces counts here. After a
// Yes, the number is emptied in the open edit and not posted here, so it is saved or dropped with
// the case.
void TfraCases::DeleteBondPaidBy() {
  DataSet &c = dm().qryCases;
  if (text(c, "BondPaidByNo").isEmpty()) return;
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to remove the bond company?"),
                         hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  if (!editing(c)) c.edit();
  set(c, "BondPaidByNo", QString());
  ShowBondPaidBy();
}

// ------------------------------------------------------------- bond forms

namespace {

// The court date and time printed on a state bond form: the time entered,
// or "DEFAULT" for the form's own text.
QString AskStateCourtTime(QWidget *parent) {
  // Closing the dialog any other way returns 0 and so prints "DEFAULT", like the default button,
  // which returns 2.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("dlgStateBondCourtTime"));
  dialog.setWindowTitle(QStringLiteral("State Bond Form Court Date and Time"));
  auto *v = new QVBoxLayout(&dialog);
  v->addWidget(new QLabel(
      QStringLiteral("Do you want to enter the court date and time or use the default text to print on the form?"),
      &dialog));
  auto *picker = new hv::ui::DateTimePicker(hv::ui::PickerKind::DateTime, &dialog);
  picker->setObjectName(QStringLiteral("dtpCourtDateTime"));
  // The picker starts on the whole hour one hour from now: at 14:20 it shows 15:00, and at 23:30
  // it shows 00:00 of the next day.
  const QDateTime inAnHour = QDateTime::currentDateTime().addSecs(3600);
  picker->setDateTime(QDateTime(inAnHour.date(), QTime(inAnHour.time().hour(), 0)));
  v->addWidget(picker);
  auto *buttons = new QHBoxLayout;
  auto *entered = new QPushButton(QStringLiteral("Use Entered Date/Time"), &dialog);
  entered->setObjectName(QStringLiteral("btnUseEntered"));
  auto *standard = new QPushButton(QStringLiteral("    Use Default Text     "), &dialog);
  standard->setObjectName(QStringLiteral("btnUseDefault"));
  buttons->addWidget(entered);
  buttons->addWidget(standard);
  v->addLayout(buttons);
  QObject::connect(entered, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
  QObject::connect(standard, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
  // Only the entered button (result 1) with a valid date and time gives a value, formatted like
  // "2000-01-31 15:00".
  if (dialog.exec() == 1 && !picker->dateTime().isNull())
    return picker->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  return QStringLiteral("DEFAULT");
}

QString AskCounty(QWidget *parent, const QString &type) {
  // The preset is the primary agency in upper case, or empty when the access module is absent.
  const QString preset = dtmAccess ? dtmAccess->GetPrimaryAgency().toUpper() : QString();
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("dlgBondFormCounty"));
  // The title's [Type] is replaced with "State" or "Superior".
  dialog.setWindowTitle(QStringLiteral("[Type] Bond Form Court County").replace(QStringLiteral("[Type]"), type));
  dialog.setLabelText(QStringLiteral("County Court Name:"));
  dialog.setTextValue(preset);
  // As the suite's input box does, a cancelled entry keeps the preset.
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : preset;
}

}  // namespace

// State form: asks for the court date and time, the county and the charges.
void TfraCases::PrepareStateBondForm() { PrepareBondForm(true); }

// Superior form: asks for the county and the charges only, with no court time.
void TfraCases::PrepareSuperiorBondForm() { PrepareBondForm(false); }

// The case is saved first, and a failed save cancels the print. Next come the court time (state
// form only), the county and the charge choice; choosing no charge cancels the print. Any error
// also cancels it and is logged under the public procedure's name.
void TfraCases::PrepareBondForm(bool state) {
  TNvReportList *list = state ? NvStateBondRpt : NvSuperiorBondRpt;
  TdtmKarrow &d = dm();
  try {
    if (!SaveCaseRecord()) {
      list->CancelPrint = true;
      return;
    }
    const QString court = state ? AskStateCourtTime(this) : QString();
    const QString county = AskCounty(this, state ? QStringLiteral("State") : QStringLiteral("Superior"));
    TfrmChargeSelect select(this, d.xsKRNO, text(d.qryCases, "CASENO"));
    select.exec();
    if (select.FChargeKeys.isEmpty()) {
      list->CancelPrint = true;
      return;
    }
    QString keys;
    // Each key is followed by a comma, trailing one included: keys A and B give "A,B,".
    for (const QString &k : select.FChargeKeys) keys += k + u',';
    // The parameters go to the form being printed (the list's default one
    // when the print did not come from a menu entry).
    TNvReportInfo *report = FBondFormReport ? FBondFormReport.data() : list->DefaultReport();
    const QString caseKey = text(d.qryCases, "UNIQUEKEY");
    // Without a report the parameters are not set, but the print is not cancelled. The state form
    // gets case key, court, county and keys; the superior form gets case key, county and keys.
    if (report)
      report->ParamValues = state ? QVariantList{caseKey, court, county, keys} : QVariantList{caseKey, county, keys};
  } catch (const std::exception &e) {
    list->CancelPrint = true;
    LogError(state ? QStringLiteral("PrepareStateBondForm") : QStringLiteral("PrepareSuperiorBondForm"), e);
  }
}
