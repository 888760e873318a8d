// The persons involved in an event: the frame's grid and its buttons, the
// person dialog with its search, and the statement editor.
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/spelling/spellcheck.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/heldedit.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalform.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmEvnPersonsSelec.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace events_detail {

// Reads the current record's field as text. Returns an empty string when the dataset is closed,
// has no rows, or lacks the field, so callers never have to check first.
QString FieldText(DataSet &ds, const char *field) {
  if (!ds.active() || ds.isEmpty()) return {};
  hv::db::Field *f = ds.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}

// Reads a field of the booking table currently in use. Returns an empty string when dtmKarrow or
// its table in use is null.
QString BookingText(const char *field) {
  DataSet *booking = dtmKarrow ? dtmKarrow->xsJailTableInUse : nullptr;
  return booking ? FieldText(*booking, field) : QString();
}

// Gives the key the persons are stored under: a trimmed LINK_TO_KREVNPER when the shown event has
// one (a copy), otherwise the event's own UNIQUEKEY. For example, a copy linked to "K7" gives
// "K7", while an unlinked event gives its own key.
QString PersonsEventKey() {
  DataSet &ev = dtmKarrow->qryEvent;
  const QString source = FieldText(ev, "LINK_TO_KREVNPER").trimmed();
  return source.isEmpty() ? FieldText(ev, "UNIQUEKEY") : source;
}

// Looks up the event number, book number and MNI of the event with this key. Those three values
// fill the link fields of a new person row.
TPersonsEventLinks PersonsEventLinks(const QString &eventKey) {
  TdtmKarrow &dm = *dtmKarrow;
  const auto rs = dm.dbJAIL.select(QStringLiteral("SELECT EVENTNO, BOOKNO, ECSOID FROM KREVENT WHERE UNIQUEKEY = :UNIQUEKEY"),
                                   {{QStringLiteral("UNIQUEKEY"), eventKey}});
  // No such event row: falls back to the data module's current event, booking and MNI numbers, in
  // the same order.
  if (rs.rows.empty()) return {dm.xsKREVNNO, dm.xsKRNO, dm.xsKRMNINO};
  const auto &row = rs.rows.front();
  return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

// Cancels only a pending edit or insert. A closed dataset, or one in browse, is left as it is.
void CancelPending(DataSet &ds) {
  if (ds.active() && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert)) ds.cancel();
}

// Runs the work inside one transaction on the jail connection. It commits when the work returns
// and rolls back when it throws.
void InJailTransaction(const std::function<void()> &work) {
  hv::db::Connection &db = dtmKarrow->dbJAIL;
  db.startTransaction();
  try {
    work();
    db.commit();
  } catch (...) {
    // A failing rollback is swallowed, so the caller sees the work's own exception rather than the
    // rollback's.
    try {
      db.rollback();
    } catch (...) {
    }
    // Rethrows the original exception unchanged after the rollback.
    throw;
  }
}

}  // namespace events_detail

namespace {

// Today's date at midnight; this fills ST_DATE for a new person.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
// The current clock time on a fixed date part, so ST_TIME carries only the time of day.
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }

const QString kNoRecordsToView = QStringLiteral("There are no records available to view.");
const QString kAlreadyOnList = QStringLiteral("This person is already on the list.  Please select another. \r\nONE");
const QString kOwnRowOnCopy = QStringLiteral(
    "This event is this person's copy of another inmate's event. To take the person off the event, delete the person "
    "from that inmate's event.");

}  // namespace

// ---- The frame's persons -------------------------------------------------------------------

void TfraEvents::dgrdEVNPerCalcCellColors(const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
  // Called for each painted cell of the persons grid. It reads the person row the grid is
  // currently drawing.
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &p = dm.qryEvnPer;
  try {
    bool owner = false;
    // Only the ST_DATE cell checks whether the row's person owns the event; every other cell skips
    // the query.
    if (cell.fieldName.compare(QLatin1String("ST_DATE"), Qt::CaseInsensitive) == 0) {
      // The person who owns the event: looked up once per person, not on
      // every paint.
      const QString person = FieldText(p, "PERECSOID").trimmed();
      const QString eventKey = FieldText(p, "EVNT_UNIQUEKEY");
      // The cache key joins event key and person with a control character, so that "AB"+"C" and
      // "A"+"BC" stay distinct entries.
      const QString known = eventKey + QChar(0x1f) + person;
      auto it = ownsEvent_.constFind(known);
      if (it == ownsEvent_.cend()) {
        // Ownership means a KREVENT row exists with this key whose ECSOID is this person.
        const auto rs = dm.dbJAIL.select(
            QStringLiteral("Select UNIQUEKEY, ECSOID FROM KREVENT WHERE UNIQUEKEY = :UNIQUEKEY AND ECSOID = :ECSOID "),
            {{QStringLiteral("UNIQUEKEY"), eventKey}, {QStringLiteral("ECSOID"), person}});
        // Stores the result, true or false, so later paints of the same pair skip the query. The
        // trimmed ECSOID is compared again because the SQL match may differ on padding.
        it = ownsEvent_.insert(known, !rs.rows.empty() && rs.rows.front().value(1).toString().trimmed() == person);
      }
      owner = it.value();
      if (owner) {
        // The owner's Entry Date cell is painted grey with black text.
        style.background = QColor(128, 128, 128);
        style.foreground = QColor(0, 0, 0);
      }
    }
    const QString type = FieldText(p, "PERSONTYPE").trimmed().toUpper();
    // Every cell but the owner's Entry Date takes the person's colour.
    if (!owner) {
      // Inmates are shown red, officers green and visitors navy. Any other type keeps the grid's
      // default colour.
      if (type == QLatin1String("I")) style.foreground = QColor(255, 0, 0);
      else if (type == QLatin1String("O")) style.foreground = QColor(0, 128, 0);
      else if (type == QLatin1String("V")) style.foreground = QColor(0, 0, 128);
    }
    // A person with a statement is shown in italics in every cell, the owner's cell included.
    if (!FieldText(p, "STATEMENT").isEmpty()) style.font.setItalic(true);
  } catch (const std::exception &) {
    // A row that cannot be looked up keeps the default colours.
  }
}

// Opens the persons dialog for the shown event after storing the officer's edits. It then writes a
// view audit row and calls btnExptEventClick.
void TfraEvents::pbAddInc_PerClick() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    // No event loaded: tells the officer and does nothing more.
    if (!dm.qryEvent.active() || dm.qryEvent.isEmpty()) {
      hv::ui::informationBox(kNoRecordsToView);
      return;
    }
    // An event lacking its minimal information stops here, before anything is saved.
    if (!EventHasMinimalInfo()) return;
    // A save that fails stops here, with its one message.
    SaveEventAndPerson(QStringLiteral("Save So Far"));
    // On a copy the persons shown are those of its source event.
    ShowEventPersonsDialog(PersonsEventKey());
    // The audit names the person on the persons list's current row, as it stands after the dialog
    // closes. It is written whatever the dialog returned.
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), FieldText(dm.qryEvnPer, "PERECSOID"),
                           QStringLiteral("View Event Persons Involved"), QStringLiteral("KREVNPER"), etView);
    btnExptEventClick();
  } catch (const std::exception &e) {
    warn(e, "pbAddInc_PerClick");
  }
}

// Deletes the chosen person row. Only users whose KRDELETEEVENTS access level is "FA" may do this.
void TfraEvents::pbDelInc_PerClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &persons = dm.qryEvnPer;
  QString shownEvent;
  // The person chosen: a delete refused leaves the list on him.
  const QString chosen = persons.active() && !persons.isEmpty() ? FieldText(persons, "UNIQUEKEY") : QString();
  // Set only when DeleteIncPerson reports success. It decides both the relocation and whether the
  // window closes.
  bool deleted = false;
  try {
    const QString login = dtmAccess ? dtmAccess->UserName().trimmed() : QString();
    const QString level = dtmAccess ? dtmAccess->GetAccessLevel(login, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                                                QStringLiteral("KRDELETEEVENTS"))
                                    : QString();
    // Any other level, including the empty string returned when dtmAccess is null, is refused with
    // a message.
    if (level != QLatin1String("FA")) {
      hv::ui::informationBox(QStringLiteral("You do not have access to delete events."));
      return;
    }
    const QString person = FieldText(persons, "PERECSOID");
    const QString eventKey = FieldText(persons, "EVNT_UNIQUEKEY");
    const QString book = BookingText("BOOKNO"), inmate = BookingText("ECSOID");
    // On the copy an inmate holds of another inmate's event, his own row is
    // the one whose deletion takes the copy shown here with it.
    if (!eventKey.isEmpty() && FieldText(dm.qryEvent, "LINK_TO_KREVNPER") == eventKey &&
        FieldText(dm.qryEvent, "ECSOID") == person) {
      hv::ui::informationBox(kOwnRowOnCopy);
      return;
    }
    // Remembered so the code after the delete can check whether this event row still exists.
    shownEvent = FieldText(dm.qryEvent, "UNIQUEKEY");
    // After the officer's Yes, the person, what the person takes along
    // (the person's incident copy, the event copy made for the person with
    // the reports and warnings filed under it, each as read when he was
    // asked and under its record lock) and the audit row are stored
    // together.
    deleted = dm.DeleteIncPerson([&] {
      // Runs inside the delete's storage, so the audit row goes in with the deletion on the same
      // connection.
      dm.WriteKarrowTransLogIn(dm.dbJAIL, book, inmate, person, QStringLiteral("Delete Persons Involved"),
                               QStringLiteral("KREVNPER"), etDelete);
    });
  } catch (const std::exception &e) {
    warn(e, "pbDelInc_PerClick");
  }
  // Runs whether or not the first block threw, so the grid always reflects the stored persons.
  try {
    if (persons.active()) {
      persons.refresh();
      // After a refusal or failure the cursor returns to the chosen row. After a real delete the
      // refresh's own position is kept.
      if (!deleted && !chosen.isEmpty()) persons.locate(QStringLiteral("UNIQUEKEY"), chosen);
    }
    dgrdEVNPer->viewport()->update();
    // The event's own inmate took the event along: the window has nothing
    // left to show or edit, and its event is not read again here (it is
    // no news of another workstation's).
    if (deleted && !shownEvent.isEmpty() &&
        dm.dbJAIL.select(QStringLiteral("SELECT UNIQUEKEY FROM KREVENT WHERE UNIQUEKEY = :UNIQUEKEY"),
                         {{QStringLiteral("UNIQUEKEY"), shownEvent}})
            .rows.empty()) {
      TRecordPin::deletedHere(shownEvent);
      emit closeRequested(hv::ui::mrAbort);
      return;
    }
    // The event is re-read only in browse state, so an edit in progress on it is not disturbed.
    if (dm.qryEvent.active() && dm.qryEvent.state() == DataSetState::Browse) RefreshAndRelocate(&dm.qryEvent);
  } catch (const std::exception &e) {
    warn(e, "pbDelInc_PerClick");
  }
}

// Stores the event first, then opens the current person's statement. It passes ViewOnlyReason,
// which decides whether the editor may change the statement.
void TfraEvents::pbIncStateClick() {
  TdtmKarrow &dm = *dtmKarrow;
  auto audit = [&] {
    dm.WriteKarrowTransLog(BookingText("BOOKNO"), BookingText("ECSOID"), FieldText(dm.qryEvnPer, "PERECSOID"),
                           QStringLiteral("View Event Person Statement"), QStringLiteral("KREVNPER"), etView);
  };
  try {
    bbSaveEventClick();
    // Either the event or the persons list is closed or empty: nothing to show, and no audit row
    // is written.
    if (!dm.qryEvent.active() || dm.qryEvent.isEmpty() || !dm.qryEvnPer.active() || dm.qryEvnPer.isEmpty()) {
      hv::ui::informationBox(kNoRecordsToView);
      return;
    }
    ViewPersonStatement(ViewOnlyReason());
    audit();
  } catch (const std::exception &e) {
    // A failure while showing still writes the view audit row. A failing audit is swallowed so the
    // first error is the one reported.
    try {
      audit();
    } catch (...) {
    }
    warn(e, "pbIncStateClick");
  }
}

// ---- The person dialog -------------------------------------------------------------------------

TfrmEvnPersonsSelection::TfrmEvnPersonsSelection(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEvnPersonsSelection"));
  setWindowTitle(QStringLiteral("Persons"));
  auto *v = new QVBoxLayout(this);
  auto *group = new QGroupBox(QStringLiteral("Type of Person"), this);
  auto *gv = new QVBoxLayout(group);
  rbInmate = new QRadioButton(QStringLiteral("Inmate"), group);
  rbOfficer = new QRadioButton(QStringLiteral("Officer"), group);
  rbVisitor = new QRadioButton(QStringLiteral("Visitor"), group);
  rbInmate->setObjectName(QStringLiteral("rbInmate"));
  rbOfficer->setObjectName(QStringLiteral("rbOfficer"));
  rbVisitor->setObjectName(QStringLiteral("rbVisitor"));
  // Inmate starts checked, so PersonType gives "I" until the officer picks another type.
  rbInmate->setChecked(true);
  for (QRadioButton *r : {rbInmate, rbOfficer, rbVisitor}) gv->addWidget(r);
  v->addWidget(group);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Cancel closes the dialog through its modal result. OK instead runs Button1Click, which closes
  // the dialog only after a successful pick.
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  buttons->addWidget(Button1);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Owned by this dialog. The same search window is set up again for each type on every OK.
  wwPersonSearchDlg = new TwwPersonSearchDlg(this);
}

TfrmEvnPersonsSelection::~TfrmEvnPersonsSelection() = default;

// Maps the checked radio button to the stored person type: "O" for Officer, "V" for Visitor, and
// "I" otherwise.
QString TfrmEvnPersonsSelection::PersonType() const {
  return rbOfficer->isChecked() ? QStringLiteral("O") : rbVisitor->isChecked() ? QStringLiteral("V") : QStringLiteral("I");
}

// Prepares the search list for the chosen type and configures the search window. Each Setup call
// passes columns (field, width, caption) and a list pairing fields with captions. Officers come
// from the employee master table; inmates and visitors share qryEvntPersonSelect with different
// SQL.
void TfrmEvnPersonsSelection::SetDatasetOnDlg() {
  TdtmKarrow &dm = *dtmKarrow;
  using hv::ui::DataColumn;
  try {
    const QString type = PersonType();
    if (type == QLatin1String("O")) {
      DataSet &employees = JailEmpMast().tblEmpMast;
      // The employee table is refreshed if already open, or opened otherwise.
      if (employees.active())
        employees.refresh();
      else
        employees.open();
      searchList_ = &employees;
      wwPersonSearchDlg->setWindowTitle(QStringLiteral("Search for Officers"));
      wwPersonSearchDlg->Setup(&employees,
                               {DataColumn(QStringLiteral("PERNO"), 20, QStringLiteral("Personnel No.")),
                                DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                                DataColumn(QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")),
                                DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name"))},
                               {{QStringLiteral("PERNO"), QStringLiteral("Personal No")},
                                {QStringLiteral("LNAME"), QStringLiteral("Last Name")},
                                {QStringLiteral("FNAME"), QStringLiteral("First Name")},
                                {QStringLiteral("MNAME"), QStringLiteral("Middle Name")}});
      return;
    }
    DataSet &q = dm.qryEvntPersonSelect;
    // The shared query is closed before its SQL is replaced, so the new statement and parameter
    // apply when it opens.
    q.close();
    if (type == QLatin1String("I")) {
      // Inmates: only rows with NAMERELEAS = 0 at the current facility, whose ID is trimmed before
      // binding.
      q.setSql({QStringLiteral("SELECT BOOKNO,ECSOID,FNAME,LNAME,MNAME,PHYSICALADDRESS,CITY,STATE,ZIP,PHONE,RACE,SEX,"
                               "HEIGHT,WEIGHT,HAIR,EYES,SSN FROM KARROW WHERE NAMERELEAS = 0 AND FACICODE = :FACICODE")});
      q.paramByName(QStringLiteral("FACICODE")).value = dm.xsFacilityID.trimmed();
      q.open();
      wwPersonSearchDlg->setWindowTitle(QStringLiteral("Search for Inmates"));
      wwPersonSearchDlg->Setup(&q,
                               {DataColumn(QStringLiteral("BOOKNO"), 20, QStringLiteral("Book No.")),
                                DataColumn(QStringLiteral("ECSOID"), 20, QStringLiteral("MNI No.")),
                                DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                                DataColumn(QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")),
                                DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name"))},
                               {{QStringLiteral("BOOKNO"), QStringLiteral("Book No.")},
                                {QStringLiteral("ECSOID"), QStringLiteral("MNI No.")},
                                {QStringLiteral("LNAME"), QStringLiteral("Last Name")},
                                {QStringLiteral("FNAME"), QStringLiteral("First Name")},
                                {QStringLiteral("MNAME"), QStringLiteral("Middle Name")},
                                {QStringLiteral("RACE"), QStringLiteral("Race")},
                                {QStringLiteral("SEX"), QStringLiteral("Sex")},
                                {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
                                {QStringLiteral("WEIGHT"), QStringLiteral("Weight")},
                                {QStringLiteral("HAIR"), QStringLiteral("Hair")},
                                {QStringLiteral("EYES"), QStringLiteral("Eyes")},
                                {QStringLiteral("SSN"), QStringLiteral("SSN")}});
    } else {
      // Visitors: one row per distinct VECSOID from the visit table, ordered by last name.
      q.setSql({QStringLiteral("SELECT DISTINCT(VECSOID),FNAME,LNAME,MNAME FROM KRVISIT ORDER BY LNAME")});
      q.open();
      wwPersonSearchDlg->setWindowTitle(QStringLiteral("Search for Visitors"));
      wwPersonSearchDlg->Setup(&q,
                               {DataColumn(QStringLiteral("VECSOID"), 20, QStringLiteral("MNI No.")),
                                DataColumn(QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")),
                                DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                                DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name"))},
                               {{QStringLiteral("VECSOID"), QStringLiteral("MNI No.")},
                                {QStringLiteral("LNAME"), QStringLiteral("Last Name")},
                                {QStringLiteral("FNAME"), QStringLiteral("First Name")},
                                {QStringLiteral("MNAME"), QStringLiteral("Middle Name")}});
    }
    searchList_ = &q;
  } catch (const std::exception &e) {
    // On any failure there is no search list, and Button1Click then skips the search window.
    searchList_ = nullptr;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEvnPersonsSelection.SetDatasetOnDlg"));
  }
}

// Checks whether the person picked in the search is already on the event's loaded persons list.
// The picked key is compared with PERECSOID after trimming both sides.
bool TfrmEvnPersonsSelection::PersonAlreadyOnList() {
  try {
    if (!searchList_ || !searchList_->active() || searchList_->isEmpty()) return false;
    const QString type = PersonType();
    // The key field follows the type: PERNO for officers, VECSOID for visitors, ECSOID for
    // inmates. For example, an officer whose PERNO is " 123 " matches a row whose PERECSOID is
    // "123".
    const char *keyField = type == QLatin1String("O") ? "PERNO" : type == QLatin1String("V") ? "VECSOID" : "ECSOID";
    const QString key = FieldText(*searchList_, keyField).trimmed();
    // The persons the event shows.
    DataSet &persons = dtmKarrow->qryEvnPer;
    // A closed list, a missing PERECSOID field or an error all answer false. The transactional
    // check in AddSelectedPerson still catches the duplicate.
    if (!persons.active()) return false;
    const hv::db::Field *id = persons.findField(QStringLiteral("PERECSOID"));
    if (!id) return false;
    for (int r = 0; r < persons.recordCount(); ++r)
      if (persons.valueAt(r, id->index()).toString().trimmed() == key) return true;
    return false;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEvnPersonsSelection.PersonAlreadyOnList"));
    return false;
  }
}

// Appends a person row for the search list's current record and stores it. Returns false only when
// the person turns out to be listed already.
bool TfrmEvnPersonsSelection::AddSelectedPerson() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &p = dm.qryEvnPer;
  bool listedMeanwhile = false;
  try {
    DataSet &s = *searchList_;
    // Every field is written through setCopied on the new persons row.
    auto set = [&p](const char *field, const QVariant &value) { hv::db::setCopied(p, QLatin1String(field), value); };
    // Reads a field of the picked search row, giving a null QVariant when the list lacks that
    // field.
    auto from = [&s](const char *field) -> QVariant {
      hv::db::Field *f = s.findField(QLatin1String(field));
      return f ? f->value() : QVariant();
    };
    // The persons list may not be open yet: it is opened for this event key before appending.
    if (!p.active()) SetParamsAndOpen(&p, QStringLiteral("EVNT_UNIQUEKEY"), xsEvent_UniqueKey);
    // The person belongs to the event the persons are stored under (the
    // source event when a copy is shown), whichever booking is open.
    const TPersonsEventLinks links = PersonsEventLinks(xsEvent_UniqueKey);
    // From here until the post or cancel, the persons dataset is in insert state.
    p.append();
    set("LINKTOEVN", links.eventNo);
    set("LINKTOKR", links.bookNo);
    set("LINKINMNI", links.mniNo);
    set("ST_DATE", today());
    set("ST_TIME", timeOfDayNow());
    set("EVNT_UNIQUEKEY", xsEvent_UniqueKey);
    const QString type = PersonType();
    set("PERSONTYPE", type);
    // Inmate details come straight from the search row. WEIGHT is converted to an integer, the MNI
    // becomes PERECSOID, the book number becomes INVOVLED_BOOKNO and PHYSICALADDRESS becomes
    // ADDRESS.
    if (type == QLatin1String("I")) {
      for (const char *c : {"LNAME", "FNAME", "MNAME", "CITY", "STATE", "ZIP", "PHONE", "RACE", "SEX", "HEIGHT", "HAIR",
                            "EYES", "SSN"})
        set(c, from(c));
      set("WEIGHT", from("WEIGHT").toInt());
      set("PERECSOID", from("ECSOID"));
      set("INVOVLED_BOOKNO", from("BOOKNO"));
      set("ADDRESS", from("PHYSICALADDRESS"));
    } else if (type == QLatin1String("O")) {
      const QString perNo = from("PERNO").toString();
      TdtmJailEmpMast &emp = JailEmpMast();
      // Reads the officer's full employee record by personnel number. The personnel number itself
      // becomes PERECSOID.
      SetParamsAndOpen(&emp.qryEmpMast_Select, QStringLiteral("PerNo"), perNo);
      DataSet &e = emp.qryEmpMast_Select;
      set("PERECSOID", perNo);
      for (const char *c : {"LNAME", "FNAME", "MNAME", "ADDRESS", "CITY", "STATE", "ZIP", "PHONE", "RACE", "SEX"})
        if (hv::db::Field *f = e.findField(QLatin1String(c)); f && !e.isEmpty()) set(c, f->value());
      // Closed at once, since it is only read for this row.
      e.close();
    } else {
      const QString mni = from("VECSOID").toString();
      TdtmJailMNI &m = JailMNI();
      // Reads the visitor's MNI record and address record by the VECSOID picked in the search.
      SetParamsAndOpen(&m.qryMNI_Select, QStringLiteral("ECSOID"), mni);
      SetParamsAndOpen(&m.qryMNI_Add_Select, QStringLiteral("ECSOID"), mni);
      DataSet &person = m.qryMNI_Select;
      DataSet &address = m.qryMNI_Add_Select;
      set("PERECSOID", mni);
      set("LNAME", person.isEmpty() ? from("LNAME") : person.fieldByName(QStringLiteral("LNAME")).value());
      set("FNAME", person.isEmpty() ? from("FNAME") : person.fieldByName(QStringLiteral("FNAME")).value());
      set("MNAME", person.isEmpty() ? from("MNAME") : person.fieldByName(QStringLiteral("MNAME")).value());
      // The address is built as house number, quadrant and street joined by spaces, for example
      // "12 NW MAIN". It is filled only when an address record exists.
      if (!address.isEmpty()) {
        set("ADDRESS", FieldText(address, "HOUSENU") + QLatin1Char(' ') + FieldText(address, "QUAD") + QLatin1Char(' ') +
                           FieldText(address, "STREET"));
        set("CITY", FieldText(address, "CITY"));
        set("STATE", FieldText(address, "STATE"));
        set("ZIP", FieldText(address, "ZIP"));
      }
      QString phone;
      // Fills the phone through the output argument. An empty phone is still written.
      m.GetMNIMainPhone(mni, phone);
      set("PHONE", phone);
      if (!person.isEmpty()) {
        for (const char *c : {"RACE", "SEX", "HEIGHT", "HAIR", "EYES"}) set(c, FieldText(person, c));
        set("WEIGHT", person.fieldByName(QStringLiteral("WEIGHT")).asInteger());
      }
      person.close();
      address.close();
    }
    // The list shown was read when the event opened: whether the person is
    // on it already is decided again on the persons as stored, inside the
    // transaction that stores the new one, under update locks (another
    // workstation may have added the same person meanwhile).
    const QString personKey = p.fieldByName(QStringLiteral("PERECSOID")).asString().trimmed();
    PostInTransaction(
        dm.dbJAIL, dm.qryEvnPer,
        [&] {
          // The duplicate check compares a trimmed stored PERECSOID with the trimmed key, and runs
          // in the same transaction as the post.
          listedMeanwhile = !dm.dbJAIL
                                 .select(QStringLiteral("SELECT UNIQUEKEY FROM KREVNPER WITH (UPDLOCK, HOLDLOCK) WHERE "
                                                        "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY AND LTRIM(RTRIM(PERECSOID)) = "
                                                        ":PERECSOID"),
                                         {{QStringLiteral("EVNT_UNIQUEKEY"), xsEvent_UniqueKey},
                                          {QStringLiteral("PERECSOID"), personKey}})
                                 .rows.empty();
          // Throwing aborts the transaction before the post. The catch below tells this case apart
          // through listedMeanwhile.
          if (listedMeanwhile) throw hv::db::DbError(kAlreadyOnList);
          p.post();
        },
        {});
    // Reached only when the post went through.
    return true;
  } catch (const std::exception &e) {
    // Drops the appended row, so the dataset is not left in insert state.
    CancelPending(p);
    if (listedMeanwhile) {
      // Told as a person already listed is told; nothing was added, and
      // the list shows the persons as stored.
      try {
        // A failed refresh is ignored, so the warning still shows.
        RefreshAndRelocate(&p);
      } catch (...) {
      }
      hv::ui::warningBox(kAlreadyOnList);
      // False keeps the persons dialog open for another pick.
      return false;
    }
    // Any other failure is shown and true is returned, so Button1Click closes the dialog anyway.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEvnPersonsSelection.AddSelectedPerson"));
  }
  // Reached only after the error message for a failure other than the duplicate case.
  return true;
}

// Builds the search list for the chosen type, runs the search and adds the pick. The dialog closes
// with mrOk only when the add succeeds or nothing was available to pick.
void TfrmEvnPersonsSelection::Button1Click() {
  TdtmKarrow &dm = *dtmKarrow;
  try {
    SetDatasetOnDlg();
    if (searchList_ && wwPersonSearchDlg->exec() == QDialog::Accepted) {
      // A person already on the loaded list is refused before any row is appended, and the dialog
      // stays open.
      if (PersonAlreadyOnList()) {
        hv::ui::warningBox(kAlreadyOnList);
      } else if (!searchList_->active() || searchList_->isEmpty() || AddSelectedPerson()) {
        done(hv::ui::mrOk);
      }
    }
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEvnPersonsSelection.Button1Click"));
  }
  // Runs on every path, errors included, so the shared query is closed before another use. The
  // officers' table is not closed here.
  if (dm.qryEvntPersonSelect.active()) dm.qryEvntPersonSelect.close();
}

// The event key must be set before exec, because the add reads it when OK is pressed. The return
// value is the dialog's modal result.
int ShowEventPersonsDialog(const QString &eventUniqueKey) {
  TfrmEvnPersonsSelection dialog;
  dialog.xsEvent_UniqueKey = eventUniqueKey;
  return dialog.exec();
}

// ---- The statement editor ----------------------------------------------------------------------

TfrmEVNPerStatement::TfrmEVNPerStatement(const QString &viewOnlyReason, QWidget *parent)
    : TOrnThemeForm(parent), viewOnly_(!viewOnlyReason.isEmpty()) {
  // Holds the persons dataset for this window. A non-empty reason holds it for viewing only and
  // also sets viewOnly_.
  holds_.hold({&dtmKarrow->qryEvnPer}, viewOnlyReason);
  // Created after the holds it is given, and released before them in the destructor.
  personLock_ = std::make_unique<TLockRefusalHold>(dtmKarrow->qryEvnPer, QList<DataSet *>{}, holds_);
  setObjectName(QStringLiteral("frmEVNPerStatement"));
  setWindowTitle(QStringLiteral("Statement"));
  resize(1024, 740);
  // Removes the title bar's close, minimise, maximise and help buttons, so the window is left
  // through the Close button, which is also the cancel button.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                                               Qt::WindowContextHelpButtonHint));
  auto *v = new QVBoxLayout(this);
  pnlStatement = new QFrame(this);
  pnlStatement->setObjectName(QStringLiteral("pnlStatement"));
  auto *pv = new QVBoxLayout(pnlStatement);
  pv->setContentsMargins(0, 0, 0, 0);
  reStatement = new hv::ui::DBMemo(pnlStatement);
  reStatement->setObjectName(QStringLiteral("reStatement"));
  reStatement->setDataSet(&dtmKarrow->qryEvnPer);
  reStatement->setDataField(QStringLiteral("STATEMENT"));
  // The statement opens read-only; only Edit makes it writable.
  reStatement->setEditorReadOnly(true);
  reStatement->setClearSelectionOnChange(true);
  // Typing after Edit takes the person's row into edit: a refusal (another
  // workstation holding the row) is told as the editor's Edit tells its
  // failures.
  reStatement->link().onEditFailed = [](const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.btnEditClick"));
  };
  pv->addWidget(reStatement);
  v->addWidget(pnlStatement, 1);
  auto *buttons = new QHBoxLayout;
  btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnSpell = new QPushButton(QStringLiteral("Spell Chec&k"), this);
  btnSpell->setObjectName(QStringLiteral("btnSpell"));
  btnSaveExit = new QPushButton(QStringLiteral("&Close"), this);
  btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
  buttons->addWidget(btnEdit);
  buttons->addWidget(btnSpell);
  buttons->addStretch(1);
  buttons->addWidget(btnSaveExit);
  v->addLayout(buttons);
  setDefaultButton(btnEdit);
  setCancelButton(btnSaveExit);
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnSpell, &QPushButton::clicked, this, [this] { btnSpellClick(); });
  connect(btnSaveExit, &QPushButton::clicked, this, [this] { btnSaveExitClick(); });
  // Both the typed text and the dataset's state drive the button labels and enabling.
  connect(reStatement, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(&dtmKarrow->qryEvnPer, &DataSet::stateChanged, this, [this] { UpdateButtons(); });
}

// Drops the lock before the holds, reversing the order of construction.
TfrmEVNPerStatement::~TfrmEVNPerStatement() {
  personLock_.reset();
  holds_.release();
  // The shared live spell checker is detached only when it is attached to this window's editor,
  // which is about to be destroyed.
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() &&
      dtmSpellCheck->AddictAutoLiveSpell()->control() == reStatement)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

// FormShow runs once, on the first show only, not on later re-shows.
void TfrmEVNPerStatement::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Starts spell checking for the user and titles the window with the person's name and event
// number. For example: "STATEMENT FROM DOE, JOHN A . EVENT NUMBER [42 ]".
void TfrmEVNPerStatement::FormShow() {
  try {
    DataSet &p = dtmKarrow->qryEvnPer;
    if (dtmSpellCheck) dtmSpellCheck->InitializeSpellChecker(dtmKarrow->xsKRUserName, reStatement);
    setWindowTitle(QStringLiteral("STATEMENT FROM ") + FieldText(p, "LNAME").trimmed() + QStringLiteral(", ") +
                   FieldText(p, "FNAME").trimmed() + QLatin1Char(' ') + FieldText(p, "MNAME").trimmed() +
                   QStringLiteral(" . EVENT NUMBER [") + FieldText(p, "LINKTOEVN").trimmed() + QStringLiteral(" ]"));
    // The statement panel stays disabled until Edit is pressed.
    pnlStatement->setEnabled(false);
    UpdateButtons();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.FormShow"));
  }
}

// Changes are allowed only when no view-only reason was given and the persons dataset is not
// read-only.
bool TfrmEVNPerStatement::MayChange() const { return !viewOnly_ && !dtmKarrow->qryEvnPer.readOnly(); }

void TfrmEVNPerStatement::UpdateButtons() {
  // An edit held since the person was found deleted elsewhere offers no
  // save: the window is only left.
  const bool editing = hv::db::changePending(dtmKarrow->qryEvnPer);
  if (!MayChange() && !editing) {
    // Held for viewing only meanwhile (told once): nothing takes input.
    pnlStatement->setEnabled(false);
    reStatement->setEditorReadOnly(true);
  }
  // Edit is offered only when nothing is pending and changes are allowed.
  btnEdit->setEnabled(!editing && MayChange());
  // The same button saves and leaves while changes are pending, and simply closes otherwise.
  btnSaveExit->setText(editing ? QStringLiteral("Save && E&xit") : QStringLiteral("&Close"));
  // Spell Check is enabled whenever there is text, but btnSpellClick does nothing while the editor
  // is read-only.
  btnSpell->setEnabled(!reStatement->toPlainText().isEmpty());
}

// Only unlocks the editor. The row itself goes into edit when typing starts.
void TfrmEVNPerStatement::btnEditClick() {
  if (!MayChange()) return;
  try {
    pnlStatement->setEnabled(true);
    reStatement->setEditorReadOnly(false);
    reStatement->setFocus();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.btnEditClick"));
  }
}

void TfrmEVNPerStatement::btnSaveExitClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &p = dm.qryEvnPer;
  // The key is read before the save, so the deleted-elsewhere handling knows which row was meant.
  const QString key = FieldText(p, "UNIQUEKEY");
  try {
    if (hv::db::changePending(p)) {
      const QString person = FieldText(p, "PERECSOID");
      // The statement and its audit row are stored in one transaction.
      PostInTransaction(dm.dbJAIL, dm.qryEvnPer, [&] {
        dm.WriteKarrowTransLogIn(dm.dbJAIL, BookingText("BOOKNO"), BookingText("ECSOID"), person,
                                 QStringLiteral("Update Event Person Statement"), QStringLiteral("KREVNPER"), etUpdate);
      });
    }
    // Closes with mrOk whether or not anything needed saving.
    done(hv::ui::mrOk);
  } catch (const std::exception &e) {
    // The person deleted by another workstation: told once, what was typed
    // stays shown with no save offered, and any way out then leaves,
    // dropping it.
    if (SaveFoundRecordDeleted(e, p, key, kEvnPersonGone, holds_, [this] { UpdateButtons(); })) return;
    // Any other failure leaves the window open with the typed text still pending.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.btnSaveExitClick"));
  }
}

void TfrmEVNPerStatement::btnSpellClick() {
  try {
    // Returns without a dialog when the editor is read-only or no spell engine is available.
    if (reStatement->editorReadOnly() || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
    hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), reStatement, this);
    dialog.exec();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.btnSpellClick"));
  }
}

// Runs the statement window modally. A failure while building or running it is shown, and mrAbort
// is returned.
int ViewPersonStatement(const QString &viewOnlyReason) {
  try {
    TfrmEVNPerStatement form(viewOnlyReason);
    return form.exec();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEVNPerStatement.ViewPersonStatement"));
    return hv::ui::mrAbort;
  }
}
