#include "movement/faHalvernSearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/dmMove.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"
#include "movement/reportnumberedit.h"
#include "platform/db/dataset.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"

namespace hv::movement {

using hv::ui::DataColumn;
using hv::ui::DateTimePicker;
using hv::ui::DBLookupCombo;
using hv::ui::PickerKind;

// ---- TPendingMoveFilter ----

TPendingMoveFilter::TPendingMoveFilter(const QString &fieldName, const QString &cancelledFieldName)
    : TBooleanFilter(fieldName, false), cancelledFieldName_(cancelledFieldName) {}

QString TPendingMoveFilter::FilterStr() {
  const QString completed = QStringLiteral("IsNull(") + SqlFieldName() + QStringLiteral(", 0)");
  const QString cancelled = QStringLiteral("IsNull(") + cancelledFieldName_ + QStringLiteral(", 0)");
  const QString pending = FieldBoolean() ? completed + QStringLiteral(" = 1 OR ") + cancelled + QStringLiteral(" = 1")
                                         : completed + QStringLiteral(" = 0 AND ") + cancelled + QStringLiteral(" = 0");
  return withNullOption(wrapped(pending));
}

QString TPendingMoveFilter::DisplayText() const {
  return FieldBoolean() ? QStringLiteral("No") : QStringLiteral("Yes");
}

// ---- TfraHalvernSearch ----

namespace {

// Typed letters become capitals, the caret staying where it was.
void upperCaseEdit(QLineEdit *edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int pos = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(pos);
  });
}

template <class W>
W *named(W *w, const char *name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

TfraHalvernSearch::TfraHalvernSearch(QWidget *owner) : TfraRMSSearch(owner) {
  setObjectName(QStringLiteral("fraHalvernSearch"));
  BuildNamePage();
  BuildIDNumbersPage();
  BuildDateTimePage();
  BuildLocationPage();
  BuildStatusPage();

  // The pages with lookup combos fill them when first shown.
  for (QWidget *page : {tsIDNumbers, tsLocation}) page->installEventFilter(this);
  connect(pcSearch, &QTabWidget::currentChanged, this, [this](int index) { FillLookupCombos(pcSearch->widget(index)); });
  if (dtmMastCfg && dtmJAILCFG)
    SetLookupTables({&dtmMastCfg->tblCFGGEND, &dtmMastCfg->tblCFGRACE, &dtmJAILCFG->tblCFGMOVE, &dtmJAILCFG->tblCFGCOURT,
                     &dtmJAILCFG->tblCFGVEH});
  if (dtmMove) SetDataSet(&dtmMove->qryMove);
  SearchFilters(FilterList());
  {
    const QSignalBlocker block(pcSearch);
    SetActivePage(0);
  }
  FilterList().SetGroupsEnabledToDefault({0});
  FilterList().UpdateAllControls();
  FilterList().SetModified(false);
  {
    const QSignalBlocker block(ckIncludeAKAs);
    ckIncludeAKAs->setChecked(false);
  }
}

TfraHalvernSearch::~TfraHalvernSearch() { DetachControls(); }

QGridLayout *TfraHalvernSearch::NewPage(QWidget *&page, const char *name, const QString &caption) {
  page = AddSearchPage(caption);
  page->setObjectName(QLatin1String(name));
  return new QGridLayout(page);
}

void TfraHalvernSearch::BuildNamePage() {
  QGridLayout *g = NewPage(tsName, "tsName", QStringLiteral("Name (&1)"));
  auto edit = [&](QLineEdit *&e, const char *name, const QString &caption, int row) {
    e = named(new QLineEdit(tsName), name);
    upperCaseEdit(e);
    g->addWidget(label(caption, e, tsName), row, 0);
    g->addWidget(e, row, 1);
    ReadControlsOnLeave(e);
  };
  edit(edtLastName, "edtLastName", QStringLiteral("&Last Name"), 0);
  // Alt+F is the main window's Find.
  edit(edtFirstName, "edtFirstName", QStringLiteral("Fi&rst Name"), 1);
  edit(edtMiddleName, "edtMiddleName", QStringLiteral("&Middle Name"), 2);
  edit(edtNickname, "edtNickname", QStringLiteral("Nic&kname"), 3);
  edtNickname->setMaxLength(20);
  ckSoundex = named(new QCheckBox(QStringLiteral("Soundex"), tsName), "ckSoundex");
  ckIncludeAKAs = named(new QCheckBox(QStringLiteral("Include AKAs"), tsName), "ckIncludeAKAs");
  g->addWidget(ckSoundex, 0, 2);
  g->addWidget(ckIncludeAKAs, 1, 2);
  g->setColumnStretch(1, 1);
  g->setRowStretch(4, 1);
  connect(ckSoundex, &QCheckBox::clicked, this,
          [this] { hv::ui::runGuarded([&] { FilterList().UpdateAllFromControls(); }); });
  ReadAndWriteControlsOnClick(ckIncludeAKAs);
}

void TfraHalvernSearch::BuildIDNumbersPage() {
  QGridLayout *g = NewPage(tsIDNumbers, "tsIDNumbers", QStringLiteral("ID Numbers && Demographics (&2)"));
  edtKarrowNo = named(new QLineEdit(tsIDNumbers), "edtKarrowNo");
  edtMNINo = named(new QLineEdit(tsIDNumbers), "edtMNINo");
  for (QLineEdit *e : {edtKarrowNo, edtMNINo}) {
    upperCaseEdit(e);
    e->installEventFilter(this);
    ReadControlsOnLeave(e);
  }
  ckDisableFormatting = named(new QCheckBox(QStringLiteral("Disable Formatting"), tsIDNumbers), "ckDisableFormatting");
  auto combo = [&](DBLookupCombo *&c, const char *name) {
    c = named(new DBLookupCombo(tsIDNumbers), name);
    c->setComboStyle(DBLookupCombo::Style::DropDownList);
    ReadControlsOnCloseUp(c);
  };
  combo(wdlcSex, "wdlcSex");
  combo(wdlcRace, "wdlcRace");
  g->addWidget(label(QStringLiteral("Karrow No."), edtKarrowNo, tsIDNumbers), 0, 0);
  g->addWidget(edtKarrowNo, 0, 1);
  g->addWidget(ckDisableFormatting, 0, 2);
  g->addWidget(label(QStringLiteral("MNI No."), edtMNINo, tsIDNumbers), 1, 0);
  g->addWidget(edtMNINo, 1, 1);
  g->addWidget(label(QStringLiteral("Sex"), wdlcSex, tsIDNumbers), 2, 0);
  g->addWidget(wdlcSex, 2, 1);
  g->addWidget(label(QStringLiteral("Race"), wdlcRace, tsIDNumbers), 3, 0);
  g->addWidget(wdlcRace, 3, 1);
  g->setColumnStretch(1, 1);
  g->setRowStretch(4, 1);
}

void TfraHalvernSearch::BuildDateTimePage() {
  QGridLayout *g = NewPage(tsDateTime, "tsDateTime", QStringLiteral("Date and Time (&3)"));
  g->addWidget(new QLabel(QStringLiteral("From"), tsDateTime), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("To"), tsDateTime), 0, 2);
  auto row = [&](const QString &caption, PickerKind kind, DateTimePicker *&from, const char *fromName,
                 DateTimePicker *&to, const char *toName, int r) {
    from = named(new DateTimePicker(kind, tsDateTime), fromName);
    to = named(new DateTimePicker(kind, tsDateTime), toName);
    g->addWidget(label(caption, from, tsDateTime), r, 0);
    g->addWidget(from, r, 1);
    g->addWidget(to, r, 2);
    ReadAndWriteControlsOnChange(from);
    ReadAndWriteControlsOnChange(to);
  };
  row(QStringLiteral("Entry Date"), PickerKind::Date, dtpEntryFromDate, "dtpEntryFromDate", dtpEntryToDate,
      "dtpEntryToDate", 1);
  row(QStringLiteral("Entry Time"), PickerKind::Time, dtpEntryFromTime, "dtpEntryFromTime", dtpEntryToTime,
      "dtpEntryToTime", 2);
  row(QStringLiteral("Scheduled Date"), PickerKind::Date, dtpScheduledFromDate, "dtpScheduledFromDate",
      dtpScheduledToDate, "dtpScheduledToDate", 3);
  row(QStringLiteral("Scheduled Time"), PickerKind::Time, dtpScheduledFromTime, "dtpScheduledFromTime",
      dtpScheduledToTime, "dtpScheduledToTime", 4);
  g->setColumnStretch(3, 1);
  g->setRowStretch(5, 1);
  for (DateTimePicker *p : {dtpEntryFromTime, dtpEntryToTime}) p->lineEdit()->installEventFilter(this);
}

void TfraHalvernSearch::BuildLocationPage() {
  QGridLayout *g = NewPage(tsLocation, "tsLocation", QStringLiteral("Location && Transport (&4)"));
  auto combo = [&](DBLookupCombo *&c, const char *name, const QString &caption, DBLookupCombo::Style style, int r) {
    c = named(new DBLookupCombo(tsLocation), name);
    c->setComboStyle(style);
    g->addWidget(label(caption, c, tsLocation), r, 0);
    g->addWidget(c, r, 1);
    ReadControlsOnCloseUp(c);
  };
  combo(wdlcDestination, "wdlcDestination", QStringLiteral("Destination"), DBLookupCombo::Style::DropDown, 0);
  combo(wdlcCourt, "wdlcCourt", QStringLiteral("Court"), DBLookupCombo::Style::DropDownList, 1);
  combo(wdlcVehicle, "wdlcVehicle", QStringLiteral("Vehicle"), DBLookupCombo::Style::DropDownList, 2);
  if (QLineEdit *typed = wdlcDestination->lineEdit()) ReadControlsOnLeave(typed);
  g->setColumnStretch(1, 1);
  g->setRowStretch(3, 1);
}

void TfraHalvernSearch::BuildStatusPage() {
  QGridLayout *g = NewPage(tsStatus, "tsStatus", QStringLiteral("Status && Events Due (&5)"));
  auto box = [&](QCheckBox *&b, const char *name, const QString &caption, int r, int c) {
    b = named(new QCheckBox(caption, tsStatus), name);
    g->addWidget(b, r, c);
    ReadAndWriteControlsOnClick(b);
  };
  box(ckEscapeRisk, "ckEscapeRisk", QStringLiteral("Escape Risk"), 0, 0);
  box(ckSuicideWatch, "ckSuicideWatch", QStringLiteral("Suicide Watch"), 1, 0);
  box(ckMedicated, "ckMedicated", QStringLiteral("On Medication"), 2, 0);
  box(ckFirstAppearance, "ckFirstAppearance", QStringLiteral("First Appearance"), 3, 0);
  box(ckPending, "ckPending", QStringLiteral("Pending"), 0, 1);
  box(ckCompleted, "ckCompleted", QStringLiteral("Completed"), 1, 1);
  box(ckCancelled, "ckCancelled", QStringLiteral("Cancelled"), 2, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(4, 1);
}

void TfraHalvernSearch::SetLookupTables(const THalvernSearchLookups &lookups) {
  // The tables are opened now: filling a combo later reads no database.
  for (hv::db::DataSet *table : {lookups.Gender, lookups.Race, lookups.Movement, lookups.Court, lookups.Vehicle})
    if (table && !table->active()) table->open();
  lookups_ = lookups;
  auto columns = [](DBLookupCombo *combo, const char *field, const QList<DataColumn> &shown) {
    combo->setLookupField(QLatin1String(field));
    combo->setSelected(shown);
  };
  columns(wdlcSex, "GENDER", {DataColumn(QStringLiteral("DESCRIPT"))});
  columns(wdlcRace, "RACE", {DataColumn(QStringLiteral("DESCRIPT"))});
  columns(wdlcDestination, "MOVEMENT",
          {DataColumn(QStringLiteral("MOVEMENT"), 30, QStringLiteral("Destination")),
           DataColumn(QStringLiteral("DESCRIPT"), 50, QStringLiteral("Description"))});
  columns(wdlcCourt, "COURT",
          {DataColumn(QStringLiteral("COURT")), DataColumn(QStringLiteral("CITY")), DataColumn(QStringLiteral("STATE"))});
  columns(wdlcVehicle, "VEHICLE",
          {DataColumn(QStringLiteral("VEHICLE"), 50, QStringLiteral("Vehicle")),
           DataColumn(QStringLiteral("DESCRIPT"), 50, QStringLiteral("Description"))});
  // A combo that lists a table already lists the new one at once.
  const QList<DBLookupCombo *> wereFilled = std::exchange(filled_, {});
  for (DBLookupCombo *combo : wereFilled) FillLookupCombo(combo);
  for (QWidget *page : {tsIDNumbers, tsLocation})
    if (page->isVisible()) FillLookupCombos(page);
}

void TfraHalvernSearch::FillLookupCombo(DBLookupCombo *combo) {
  if (!combo || filled_.contains(combo)) return;
  filled_ << combo;
  if (combo == wdlcSex) combo->setLookupTable(lookups_.Gender);
  else if (combo == wdlcRace) combo->setLookupTable(lookups_.Race);
  else if (combo == wdlcDestination) combo->setLookupTable(lookups_.Movement);
  else if (combo == wdlcCourt) combo->setLookupTable(lookups_.Court);
  else if (combo == wdlcVehicle) combo->setLookupTable(lookups_.Vehicle);
}

void TfraHalvernSearch::FillLookupCombos(const QWidget *page) {
  if (!page) return;
  for (DBLookupCombo *combo : {wdlcSex, wdlcRace, wdlcDestination, wdlcCourt, wdlcVehicle})
    if (page->isAncestorOf(combo)) FillLookupCombo(combo);
}

void TfraHalvernSearch::SearchFilters(TFilterList &filterList) {
  FilterCheckBox *soundex = CheckBoxControlOf(ckSoundex);
  FilterCheckBox *akas = CheckBoxControlOf(ckIncludeAKAs);

  // Text filters: "not exact" is LIKE with a trailing wildcard.
  auto text = [&](TBaseFilterList &list, const char *field, FilterEdit *edit, bool exact, const QString &title,
                  int group) {
    auto *f = list.addNew<TStringFilter>(QLatin1String(field));
    f->SetExactMatch(exact);
    f->SetCustomEdit(edit);
    f->SetFieldTitle(title);
    f->SetGroupIndex(group);
    return f;
  };
  // Names of the booking, or of an alias or street name (both disabled
  // until "Include AKAs" is ticked, and then joined with OR).
  auto name = [&](TBaseFilterList &list, const char *field, QLineEdit *edit, const QString &title) {
    TStringFilter *f = text(list, field, EditControlOf(edit), false, title, 0);
    f->SetSoundexCheckBox(soundex);
    return f;
  };
  auto otherNames = [&](const char *field, const char *sql) {
    auto *q = filterList.addNew<TSubQueryFilter>(QLatin1String(field));
    q->SubQueryFilterList().SetSQL({QLatin1String(sql)});
    q->SetEnabledCheckBox(akas);
    q->SetConjunction(fcOr);
    q->SetGroupIndex(0);
    q->SetDefaultEnabled(false);
    q->SetEnabled(false);
    return q;
  };
  auto otherName = [&](TSubQueryFilter *q, const char *field, QLineEdit *edit, const QString &title,
                       bool drivesEdit) {
    auto *f = q->SubQueryFilterList().addNew<TStringFilter>(QLatin1String(field));
    f->SetExactMatch(false);
    f->SetCanSetControlProperties(drivesEdit);
    f->SetCustomEdit(EditControlOf(edit));
    f->SetEnabledCheckBox(akas);
    f->SetSoundexCheckBox(soundex);
    f->SetFieldTitle(title);
    f->SetGroupIndex(0);
    f->SetDefaultEnabled(false);
    f->SetEnabled(false);
    return f;
  };

  fltLastName = name(filterList, "B.LName", edtLastName, QStringLiteral("Last Name"));
  fltFirstName = name(filterList, "B.FName", edtFirstName, QStringLiteral("First Name"));
  fltMiddleName = name(filterList, "B.MName", edtMiddleName, QStringLiteral("Middle Name"));
  fltAliases = otherNames("/*MNI_AKA*/B.ECSOID", "SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where");
  fltLastNameAlias = otherName(fltAliases, "/*MNI_AKA*/LName", edtLastName, QStringLiteral("Last Name Alias"), false);
  fltFirstNameAlias =
      otherName(fltAliases, "/*MNI_AKA*/FName", edtFirstName, QStringLiteral("First Name Alias"), false);
  fltMiddleNameAlias =
      otherName(fltAliases, "/*MNI_AKA*/MName", edtMiddleName, QStringLiteral("Middle Name Alias"), false);
  fltNicknames = otherNames("/*MNI_SNAM*/B.ECSOID", "SELECT ECSOID FROM MNI.DBO.MNI_SNAM WHERE &Where");
  fltNickname = otherName(fltNicknames, "STREETNAME", edtNickname, QStringLiteral("Nickname"), true);

  fltKarrowNo = text(filterList, "B.BookNo", EditControlOf(edtKarrowNo), false, QStringLiteral("Karrow Number"), 1);
  fltMNINo = text(filterList, "/*KARROW*/B.ECSOID", EditControlOf(edtMNINo), false, QStringLiteral("MNI Number"), 1);
  fltSex = text(filterList, "B.Sex", ComboControlOf(wdlcSex), false, QStringLiteral("Sex"), 1);
  fltSex->SetUseLookupValue(true);
  fltRace = text(filterList, "B.Race", ComboControlOf(wdlcRace), false, QStringLiteral("Race"), 1);
  fltRace->SetUseLookupValue(true);

  auto dates = [&](const char *field, DateTimePicker *from, DateTimePicker *to, const QString &title) {
    auto *f = filterList.addNew<TDateRangeFilter>(QLatin1String(field), TDateRange{zeroDateTime(), zeroDateTime()});
    f->SetFromDatePicker(PickerControlOf(from));
    f->SetToDatePicker(PickerControlOf(to));
    f->SetFieldTitle(title);
    f->SetGroupIndex(2);
    return f;
  };
  auto times = [&](const char *field, DateTimePicker *from, DateTimePicker *to, const QString &title) {
    auto *f = filterList.addNew<TTimeRangeFilter>(QLatin1String(field), TTimeRange{});
    f->SetFromTimePicker(PickerControlOf(from));
    f->SetToTimePicker(PickerControlOf(to));
    f->SetFieldTitle(title);
    f->SetGroupIndex(2);
    return f;
  };
  // The columns of the movement and the booking carry their table's alias
  // in the conditions (the search joins the employee table too, which may
  // have a column of the same name); the saved searches' state text keeps
  // the bare field names.
  fltEntryDate = dates("Date", dtpEntryFromDate, dtpEntryToDate, QStringLiteral("Entry Date"));
  fltEntryDate->SetSqlFieldName(QStringLiteral("M.Date"));
  fltEntryTime = times("Time", dtpEntryFromTime, dtpEntryToTime, QStringLiteral("Entry Time"));
  fltEntryTime->SetSqlFieldName(QStringLiteral("M.Time"));
  fltScheduledDate = dates("SchMovDate", dtpScheduledFromDate, dtpScheduledToDate, QStringLiteral("Scheduled Date"));
  fltScheduledDate->SetSqlFieldName(QStringLiteral("M.SchMovDate"));
  fltScheduledTime = times("SchMovTime", dtpScheduledFromTime, dtpScheduledToTime, QStringLiteral("Scheduled Time"));
  fltScheduledTime->SetSqlFieldName(QStringLiteral("M.SchMovTime"));

  text(filterList, "Dest", ComboControlOf(wdlcDestination), false, QStringLiteral("Destination"), 3)
      ->SetSqlFieldName(QStringLiteral("M.Dest"));
  TStringFilter *court = text(filterList, "Court", ComboControlOf(wdlcCourt), true, QStringLiteral("Court"), 3);
  court->SetUseLookupValue(true);
  court->SetSqlFieldName(QStringLiteral("M.Court"));
  TStringFilter *vehicle = text(filterList, "Vehicle", ComboControlOf(wdlcVehicle), true, QStringLiteral("Vehicle"), 3);
  vehicle->SetUseLookupValue(true);
  vehicle->SetSqlFieldName(QStringLiteral("M.Vehicle"));

  auto status = [&](TBooleanFilter *f, QCheckBox *box, const QString &title) {
    f->SetEnabledCheckBox(CheckBoxControlOf(box));
    f->SetDefaultEnabled(false);
    f->SetFieldTitle(title);
    f->SetGroupIndex(4);
  };
  auto flag = [&](const char *field, const char *column, QCheckBox *box, const QString &title) {
    auto *f = filterList.addNew<TBooleanFilter>(QLatin1String(field), true);
    f->SetSqlFieldName(QLatin1String(column));
    status(f, box, title);
  };
  flag("B.EscapeRisk", "B.EscapeRisk", ckEscapeRisk, QStringLiteral("Escape Risk"));
  flag("SuicideW", "B.SuicideW", ckSuicideWatch, QStringLiteral("Suicide Watch"));
  flag("B.Medication", "B.Medication", ckMedicated, QStringLiteral("Medicated"));
  flag("FirstAppear", "M.FirstAppear", ckFirstAppearance, QStringLiteral("First Appearance"));
  auto *pending = filterList.addNew<TPendingMoveFilter>(QStringLiteral("/*Pending*/Complete"), QStringLiteral("M.Canceled"));
  pending->SetSqlFieldName(QStringLiteral("/*Pending*/M.Complete"));
  status(pending, ckPending, QStringLiteral("Pending"));
  flag("/*Completed*/Complete", "/*Completed*/M.Complete", ckCompleted, QStringLiteral("Completed"));
  flag("Canceled", "M.Canceled", ckCancelled, QStringLiteral("Cancelled"));

  filterList.UpdateAllControls();
}

bool TfraHalvernSearch::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Show && (watched == tsIDNumbers || watched == tsLocation))
    FillLookupCombos(static_cast<QWidget *>(watched));
  // Booking and person numbers: an empty edit starts with the agency's
  // prefix; a number is written in full on leaving.
  if ((watched == edtKarrowNo || watched == edtMNINo) && !ckDisableFormatting->isChecked()) {
    auto *edit = static_cast<QLineEdit *>(watched);
    const QString type = watched == edtKarrowNo ? QStringLiteral("KRN") : QStringLiteral("MNI");
    if (event->type() == QEvent::FocusIn) {
      // After the edit's own handling, which selects all on a Tab.
      QTimer::singleShot(0, edit, [this, edit, type] {
        hv::ui::runGuarded([&] {
          if (edit->hasFocus()) PrepareReportNumberEdit(edit, GetAgencyInfo(QStringLiteral("ABBREV")), type);
        });
      });
    } else if (event->type() == QEvent::FocusOut) {
      FormatReportNumberEdit(edit);
    }
  }
  // Backspace or Delete in an entry-time picker takes the to time away.
  if (event->type() == QEvent::KeyRelease &&
      (watched == dtpEntryFromTime->lineEdit() || watched == dtpEntryToTime->lineEdit())) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
      // The pickers show the range again; that is no new value to read.
      const QSignalBlocker fromBlock(dtpEntryFromTime), toBlock(dtpEntryToTime);
      hv::ui::runGuarded([&] { fltEntryTime->ResetToValue(); });
    }
  }
  return TfraRMSSearch::eventFilter(watched, event);
}

}  // namespace hv::movement
