/*
 * Lets an officer pick an inmate, an officer or a visitor and adds that person to the current
 * incident, together with the records that depend on the addition. AddIncidentPerson runs the
 * dialog modally. Ok opens a person search over the incident module's list for the chosen type,
 * and the row left current in that list is the selection. AddSelectedPerson reads that row into a
 * TIncidentPersonValues and, in one transaction, posts the incident person row through qryIncPer,
 * may set the primary inmate, adds the person and an event copy to a linked event, and writes the
 * audit row. Errors the officer has already seen travel as TReported and a late duplicate as
 * TListedMeanwhile; both roll the transaction back.
 */
#include "record_details/incidents/fmPersonsSelec.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmJailMNI.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "platform/db/copiedvalue.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formposition.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/eventcopy.h"
#include "record_details/personsearch.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::DataColumn;

namespace {

// Midnight of the current date, so the date columns written below carry no time part.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
// Pairs the clock time with the fixed date 1899-12-30, so every time column written holds the same
// date and only the time part differs.
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }

// An error whose message the officer has seen already: what was written
// is rolled back without a second message.
struct TReported : std::exception {
  const char *what() const noexcept override { return "reported"; }
};

// The person chosen was listed by another workstation after the list was
// checked: nothing is written, the officer is told as for a person listed.
struct TListedMeanwhile : std::exception {
  const char *what() const noexcept override { return "listed meanwhile"; }
};

// Shown both when the quick check finds the person and when TListedMeanwhile is caught, so the two
// cases read alike to the officer; the CR LF splits it over two lines.
const QString kAlreadyListed = QStringLiteral("This person is already listed, please \r\nselect another one.");

// Returns an empty string for a closed or empty data set or an absent field, so optional columns
// can be read without checks; e.g. a visitor without a master name record gets "" for RACE.
QString fieldText(DataSet &ds, const char *name) {
  if (!ds.active() || ds.isEmpty()) return {};
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}

// Gives 0 for a closed or empty set, an absent field or a null value, so an unknown WEIGHT is
// written as 0 rather than null.
int fieldInt(DataSet &ds, const char *name) {
  if (!ds.active() || ds.isEmpty()) return 0;
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f && !f->isNull() ? f->asInteger() : 0;
}

// Reports true when there is no current row at all, so AddSelectedPerson treats an empty list like
// a row without a key and writes nothing.
bool fieldIsNull(DataSet &ds, const char *name) {
  if (!ds.active() || ds.isEmpty()) return true;
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return !f || f->isNull();
}

// Only a row being appended or edited is discarded; after a successful post, or on a closed set,
// this does nothing, so it can be called in any failure path.
void cancelPending(DataSet &ds) {
  if (ds.active() && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert)) ds.cancel();
}

// Any error from the rollback itself is swallowed, so the exception the caller rethrows afterwards
// is the one that gets reported.
void rollbackQuietly(hv::db::Connection &db) {
  try {
    if (db.inTransaction()) db.rollback();
  } catch (...) {
  }
}

// The three name columns offered as search fields; each search appends them after its own number
// field, so the number is the first search choice.
const QList<QPair<QString, QString>> kNameSearch = {{QStringLiteral("LNAME"), QStringLiteral("Last Name")},
                                                    {QStringLiteral("FNAME"), QStringLiteral("First Name")},
                                                    {QStringLiteral("MNAME"), QStringLiteral("Middle Name")}};

}  // namespace

// Key is cleared first, so a cancelled dialog leaves it empty. btnOkClick always ends with mrOk,
// even after an error or a duplicate, so Key is only as filled as KeyOfAddedPerson is.
void AddIncidentPerson(TdtmKRIncident &incident, QString &Key, QWidget *parent) {
  Key.clear();
  TfrmPersonsSelection dialog(incident, parent);
  if (dialog.exec() == hv::ui::mrOk) Key = dialog.KeyOfAddedPerson();
}

// Builds the type radio group with Inmate preselected and Ok and Cancel as the default and cancel
// buttons. It makes two search dialogs: wwPersonSearchDlg for inmates, with two extra buttons that
// reload the booking list, and wwSearchDlg for officers and visitors. Both query helpers use the
// incident's jail connection.
TfrmPersonsSelection::TfrmPersonsSelection(TdtmKRIncident &incident, QWidget *parent)
    : TOrnThemeForm(parent), qryGeneric(this), qryGeneric2(this), inc_(incident) {
  setObjectName(QStringLiteral("frmPersonsSelection"));
  setWindowTitle(QStringLiteral("Persons"));
  auto *v = new QVBoxLayout(this);
  rgPersonType = new QGroupBox(QStringLiteral("Type of Person"), this);
  rgPersonType->setObjectName(QStringLiteral("rgPersonType"));
  auto *row = new QHBoxLayout(rgPersonType);
  rbInmate = new QRadioButton(QStringLiteral("Inmate"), rgPersonType);
  rbOfficer = new QRadioButton(QStringLiteral("Officer"), rgPersonType);
  rbVisitor = new QRadioButton(QStringLiteral("Visitor"), rgPersonType);
  rbInmate->setObjectName(QStringLiteral("rbInmate"));
  rbOfficer->setObjectName(QStringLiteral("rbOfficer"));
  rbVisitor->setObjectName(QStringLiteral("rbVisitor"));
  rbInmate->setChecked(true);
  for (QRadioButton *r : {rbInmate, rbOfficer, rbVisitor}) row->addWidget(r);
  v->addWidget(rgPersonType);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);
  setDefaultButton(btnOk);
  setCancelButton(btnCancel);
  hv::ui::resizeWithinScreen(this, QSize(213, 106));
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  wwPersonSearchDlg = new TwwPersonSearchDlg(this);
  wwPersonSearchDlg->setObjectName(QStringLiteral("wwPersonSearchDlg"));
  // Each extra button asks for confirmation, then reloads tblKarrow with or without released
  // bookings and sets up the same grid again, under runGuarded.
  btnShowActiveInmates = wwPersonSearchDlg->AddUserButton(QStringLiteral("Show Active Inmates"), 200);
  btnShowActiveInmates->setObjectName(QStringLiteral("btnShowActiveInmates"));
  btnShowAllInmates = wwPersonSearchDlg->AddUserButton(QStringLiteral("Show Active/Released  Inmates"), 200);
  btnShowAllInmates->setObjectName(QStringLiteral("btnShowAllInmates"));
  connect(btnShowActiveInmates, &QPushButton::clicked, this, [this] {
    if (hv::ui::messageDlg(QStringLiteral("Released Inmates will now be excluded. Remove Released Inmates? "),
                           hv::ui::MsgKind::Information, hv::ui::mbYesNo) == hv::ui::mrYes)
      hv::ui::runGuarded([this] { loadInmates(false); });
  });
  connect(btnShowAllInmates, &QPushButton::clicked, this, [this] {
    if (hv::ui::messageDlg(QStringLiteral("Released Inmates will now be included. Add Released Inmates? "),
                           hv::ui::MsgKind::Information, hv::ui::mbYesNo) == hv::ui::mrYes)
      hv::ui::runGuarded([this] { loadInmates(true); });
  });
  wwSearchDlg = new TwwPersonSearchDlg(this);
  wwSearchDlg->setObjectName(QStringLiteral("wwSearchDlg"));

  qryGeneric.setObjectName(QStringLiteral("qryGeneric"));
  qryGeneric.setConnection(&inc_.dbJail);
  qryGeneric2.setObjectName(QStringLiteral("qryGeneric2"));
  qryGeneric2.setConnection(&inc_.dbJail);

  // The employee table is opened and filtered only when it is not already open. A table the
  // incident module has already opened keeps its own filter. The filter leaves out hidden rows and
  // apparatus rows.
  hv::ui::runGuarded([this] {
    DataSet &emp = inc_.tblEmpMast;
    if (!emp.active()) {
      emp.open();
      emp.setFilter(QStringLiteral("(HIDE <> TRUE) AND (ISAPPARATUS = False)"));
      emp.setFiltered(true);
    }
  });
}

TfrmPersonsSelection::~TfrmPersonsSelection() = default;

// Maps the checked button to "O" or "V"; any other state yields "I", so with no button checked the
// form acts for inmates.
QString TfrmPersonsSelection::PersonType() const {
  return rbOfficer->isChecked() ? QStringLiteral("O") : rbVisitor->isChecked() ? QStringLiteral("V") : QStringLiteral("I");
}

// Same mapping to the module's data sets; after a search, the current row of the returned set is
// the chosen person for PersonAlreadyOnList and AddSelectedPerson.
DataSet *TfrmPersonsSelection::searchList() const {
  const QString type = PersonType();
  if (type == QLatin1String("O")) return &inc_.tblEmpMast;
  if (type == QLatin1String("V")) return &inc_.qrySelectVisitorNames;
  return &inc_.tblKarrow;
}

// allBookings true lets LoadInmateSearchList include released inmates. The grid then shows book
// number, MNI number, names and status, and offers the book and MNI numbers ahead of the names as
// search fields.
void TfrmPersonsSelection::loadInmates(bool allBookings) {
  hv::ui::BusyCursor busy;
  inc_.LoadInmateSearchList(allBookings);
  wwPersonSearchDlg->Setup(&inc_.tblKarrow,
                           {DataColumn(QStringLiteral("BOOKNO"), 17, QStringLiteral("Book No.")),
                            DataColumn(QStringLiteral("ECSOID"), 17, QStringLiteral("MNI No.")),
                            DataColumn(QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")),
                            DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                            DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name")),
                            DataColumn(QStringLiteral("STATUS"), 15, QStringLiteral("Status"))},
                           QList<QPair<QString, QString>>{{QStringLiteral("BOOKNO"), QStringLiteral("Book No.")},
                                                          {QStringLiteral("ECSOID"), QStringLiteral("MNI No.")}} +
                               kNameSearch);
}

// Prepares the list for the chosen type, runs the search modally, rejects a person already listed,
// adds the selection and re-reads the incident's data sets. Every path ends by clearing both grids
// and closing with mrOk.
void TfrmPersonsSelection::btnOkClick() {
  try {
    const QString type = PersonType();
    // Officers and visitors use wwSearchDlg; only the inmate branch switches to wwPersonSearchDlg.
    TwwPersonSearchDlg *search = wwSearchDlg;
    {
      hv::ui::BusyCursor busy;
      if (type == QLatin1String("I")) {
        // Each Ok reloads active bookings only; released inmates come in only through the search
        // dialog's own button.
        loadInmates(false);
        wwPersonSearchDlg->setWindowTitle(QStringLiteral("Search For Inmates"));
        search = wwPersonSearchDlg;
      } else {
        // Officers or visitors: the number, then the names.
        const bool officer = type == QLatin1String("O");
        DataSet &list = *searchList();
        // The visitor query is closed first, so open re-runs it and picks up recent visitors; the
        // officer table is only refreshed, which keeps its filter.
        if (!officer) list.close();
        if (list.active())
          list.refresh();
        else
          list.open();
        // PERNO for officers and VECSOID for visitors serve both as the first grid column and as
        // the first search field.
        const QString key = officer ? QStringLiteral("PERNO") : QStringLiteral("VECSOID");
        wwSearchDlg->setWindowTitle(officer ? QStringLiteral("Search for Officers") : QStringLiteral("Search for Visitors"));
        wwSearchDlg->Setup(&list,
                           {DataColumn(key, 17, officer ? QStringLiteral("Personnel No.") : QStringLiteral("MNI No")),
                            DataColumn(QStringLiteral("LNAME"), 15, QStringLiteral("Last Name")),
                            DataColumn(QStringLiteral("FNAME"), 15, QStringLiteral("First Name")),
                            DataColumn(QStringLiteral("MNAME"), 15, QStringLiteral("Middle Name"))},
                           QList<QPair<QString, QString>>{
                               {key, officer ? QStringLiteral("Personnel No") : QStringLiteral("MNI No")}} +
                               kNameSearch);
      }
    }
    // A cancelled search or an empty list adds nothing and still closes the form with mrOk.
    DataSet *list = searchList();
    if (search->exec() == QDialog::Accepted && list->active() && !list->isEmpty()) {
      // This first check reads uncommitted rows without locks, for a quick warning;
      // AddSelectedPerson repeats it under locks inside its transaction.
      if (PersonAlreadyOnList()) {
        hv::ui::warningBox(kAlreadyListed);
      } else {
        {
          hv::ui::BusyCursor busy;
          AddSelectedPerson();
        }
        DataSet &per = inc_.qryIncPer;
        // Only sets in Browse state are re-read, so a row still being edited in the module is left
        // alone; the re-read makes the new person and any primary-inmate change visible.
        if (per.active() && per.state() == DataSetState::Browse) RefreshAndRelocate(&per);
        DataSet &incide = inc_.tblIncide;
        if (incide.active() && incide.state() == DataSetState::Browse) RefreshAndRelocate(&incide);
      }
    }
  } catch (const std::exception &e) {
    // The cursor is reset because an exception can leave the busy cursor of the branch above in
    // place before the message box shows.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmPersonsSelection.btnOkClick"));
  }
  wwPersonSearchDlg->ClearList();
  wwSearchDlg->ClearList();
  done(hv::ui::mrOk);
}

// Writes an audit entry with no person, then closes with mrCancel, so AddIncidentPerson leaves Key
// empty.
void TfrmPersonsSelection::btnCancelClick() {
  inc_.WriteJailIncidentTransLog(inc_.xsIncidentNo, QString(), QString(), QStringLiteral("Cancel Add Persons Involved"),
                                 QStringLiteral("KRINCIDE"), etCancel);
  done(hv::ui::mrCancel);
}

// Takes the key of the current row of the type's list (PERNO, VECSOID or ECSOID), trimmed, and
// counts KRINCPER rows with that incident and PERECSOID. Without underLock it is a dirty read.
// With underLock, UPDLOCK and HOLDLOCK keep the range locked until the caller's transaction ends,
// so a second workstation's check for the same person waits.
bool TfrmPersonsSelection::PersonAlreadyOnList(bool underLock) {
  const QString type = PersonType();
  DataSet &list = *searchList();
  const char *keyField = type == QLatin1String("O") ? "PERNO" : type == QLatin1String("V") ? "VECSOID" : "ECSOID";
  const QString person = fieldText(list, keyField).trimmed();
  // The persons stored for the incident (the form's list shows the same).
  const auto rs = inc_.dbJail.select(QStringLiteral("SELECT COUNT(*) FROM KRINCPER %1 WHERE INCIDENTNO = :INCIDENTNO AND "
                                                    "PERECSOID = :PERECSOID")
                                         .arg(underLock ? QStringLiteral("WITH (UPDLOCK, HOLDLOCK)")
                                                        : QStringLiteral("(READUNCOMMITTED)")),
                                     {{QStringLiteral("INCIDENTNO"), inc_.xsIncidentNo},
                                      {QStringLiteral("PERECSOID"), person}});
  // No row or a zero count means the person is not listed.
  return !rs.rows.empty() && rs.rows.front().value(0).toInt() > 0;
}

// Prefers the loaded tblIncide row when its INCIDENTNO matches the current incident, compared
// trimmed and case-insensitively, and otherwise reads KRINCIDE. When neither has the incident, all
// four links stay empty, which later counts as not linked.
TfrmPersonsSelection::TIncidentLinks TfrmPersonsSelection::incidentLinks() {
  TIncidentLinks l;
  DataSet &i = inc_.tblIncide;
  if (i.active() && !i.isEmpty() &&
      fieldText(i, "INCIDENTNO").trimmed().compare(inc_.xsIncidentNo.trimmed(), Qt::CaseInsensitive) == 0) {
    l.EventKey = fieldText(i, "EVNT_UNIQUEKEY");
    l.EventNo = fieldText(i, "LINK_EVNTNO");
    l.BookNo = fieldText(i, "BOOKNO");
    l.MNINo = fieldText(i, "ECSOID");
    return l;
  }
  const auto rs = inc_.dbJail.select(QStringLiteral("SELECT EVNT_UNIQUEKEY, LINK_EVNTNO, BOOKNO, ECSOID FROM KRINCIDE "
                                                    "(READUNCOMMITTED) WHERE INCIDENTNO = :INCIDENTNO"),
                                     {{QStringLiteral("INCIDENTNO"), inc_.xsIncidentNo}});
  if (!rs.rows.empty()) {
    const auto &r = rs.rows.front();
    l.EventKey = r.value(0).toString();
    l.EventNo = r.value(1).toString();
    l.BookNo = r.value(2).toString();
    l.MNINo = r.value(3).toString();
  }
  return l;
}

// Only a non-blank event unique key counts as linked; a link event number alone does not.
bool TfrmPersonsSelection::IncidentIsLinkedToEvent() { return !incidentLinks().EventKey.trimmed().isEmpty(); }

// Counts KREVNPER rows for the person and event. On error it shows the message and returns false,
// so the caller goes on to insert the person into the event.
bool TfrmPersonsSelection::PersonInLinkedEventPersonList(const QString &EventUniqueKey, const QString &PersonNo) {
  try {
    const auto rs = inc_.dbJail.select(QStringLiteral("select Count(linktokr) from KREVNPER (READUNCOMMITTED) where "
                                                      "PERECSOID = :PERECSOID and EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                                       {{QStringLiteral("PERECSOID"), PersonNo},
                                        {QStringLiteral("EVNT_UNIQUEKEY"), EventUniqueKey}});
    return !rs.rows.empty() && rs.rows.front().value(0).toInt() > 0;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfrmPersonsSelection.PersonInLinkedEventPersonList"));
    return false;
  }
}

// Column names and bind names are built from one value list, so they stay in step; e.g. "LNAME"
// yields "[LNAME]" and ":LNAME". STATEMENT and SSN are written empty and both generated flags
// true. A failure is shown here and then raised as TReported, so the caller rolls back without a
// second message.
void TfrmPersonsSelection::AddPersonToLinkedEvent(const QString &LinkEventNo, const QString &EventUniqueKey,
                                                  const QString &IncidentNo, const QString &LinkToBookNo,
                                                  const QString &LinkInMNI, const TIncidentPersonValues &p) {
  try {
    const hv::db::ParamValues values{{QStringLiteral("INCIDENTNO"), IncidentNo},
                                     {QStringLiteral("LINKTOEVN"), LinkEventNo},
                                     {QStringLiteral("LINKTOKR"), LinkToBookNo},
                                     {QStringLiteral("LINKINMNI"), LinkInMNI},
                                     {QStringLiteral("PERECSOID"), p.PersonNo},
                                     {QStringLiteral("LNAME"), p.LName},
                                     {QStringLiteral("FNAME"), p.FName},
                                     {QStringLiteral("MNAME"), p.MName},
                                     {QStringLiteral("STATEMENT"), QString()},
                                     {QStringLiteral("ST_DATE"), today()},
                                     {QStringLiteral("ST_TIME"), timeOfDayNow()},
                                     {QStringLiteral("PERSONTYPE"), p.PersonType},
                                     {QStringLiteral("ADDRESS"), p.Address},
                                     {QStringLiteral("CITY"), p.City},
                                     {QStringLiteral("STATE"), p.State},
                                     {QStringLiteral("PHONE"), p.Phone},
                                     {QStringLiteral("ZIP"), p.Zip},
                                     {QStringLiteral("HAIR"), p.Hair},
                                     {QStringLiteral("EYES"), p.Eyes},
                                     {QStringLiteral("SEX"), p.Sex},
                                     {QStringLiteral("RACE"), p.Race},
                                     {QStringLiteral("SSN"), QString()},
                                     {QStringLiteral("HEIGHT"), p.Height},
                                     {QStringLiteral("WEIGHT"), p.Weight},
                                     {QStringLiteral("UNIQUEKEY"), GenerateUniqueKey()},
                                     {QStringLiteral("INVOVLED_BOOKNO"), p.InvolvedBookNo},
                                     {QStringLiteral("EVNT_UNIQUEKEY"), EventUniqueKey},
                                     {QStringLiteral("EVNT_GENERATED"), true},
                                     {QStringLiteral("INCDNT_GENERATED"), true}};
    QStringList columns, binds;
    for (const auto &v : values) {
      columns << u'[' + v.first + u']';
      binds << u':' + v.first;
    }
    inc_.dbJail.execute(QStringLiteral("INSERT INTO [KREVNPER] (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", "))),
                        values);
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmEvnPersonsSelection.AddPersonToLinkedEvent"));
    throw TReported();
  }
}

// Copies the linked event's EventCopyColumns into a new KREVENT row for the inmate's booking. The
// new row gets its own key, the current report date and time, and a link back to the event key. No
// row is written when the event is not found. On any error both queries are closed and the pending
// append is cancelled before the exception reaches the caller's transaction.
void TfrmPersonsSelection::AddEventToInmateBeingLink(const QString &MNINo, const QString &BookNo,
                                                     const QString &EventUniqueKey) {
  qryGeneric.close();
  qryGeneric.setSql({QStringLiteral("SELECT %1, VIC_UPDATE FROM KREVENT (READUNCOMMITTED)")
                         .arg(EventCopyColumns().join(QStringLiteral(", "))),
                     QStringLiteral("WHERE UNIQUEKEY = :UNIQUEKEY")});
  try {
    SetParamsAndOpen(&qryGeneric, QStringLiteral("UNIQUEKEY"), EventUniqueKey);
    if (!qryGeneric.isEmpty()) {
      qryGeneric2.close();
      // The WHERE 1 = 0 query returns KREVENT's columns but no rows, and serves only to append the
      // copy.
      qryGeneric2.setSql({QStringLiteral("Select * From KREVENT"), QStringLiteral("Where 1 = 0")});
      qryGeneric2.open();
      qryGeneric2.append();
      auto set = [this](const QString &field, const QVariant &value) { hv::db::setCopied(qryGeneric2, field, value); };
      for (const QString &c : EventCopyColumns()) set(c, qryGeneric.fieldByName(c).value());
      set(QStringLiteral("BOOKNO"), BookNo);
      set(QStringLiteral("ECSOID"), MNINo);
      set(QStringLiteral("REPORTDATE"), today());
      set(QStringLiteral("REPORTTIME"), timeOfDayNow());
      set(QStringLiteral("UNIQUEKEY"), GenerateUniqueKey());
      set(QStringLiteral("LINK_TO_KREVNPER"), EventUniqueKey);
      // The next event number of the inmate's booking, taken in this
      // transaction.
      PostWithRecordNumber(qryGeneric2, TRecordNumberKind::Event);
    }
  } catch (...) {
    cancelPending(qryGeneric2);
    qryGeneric2.close();
    qryGeneric.close();
    throw;
  }
  qryGeneric2.close();
  qryGeneric.close();
}

// Reads everything needed before the transaction, including the officer's answer about the primary
// inmate. The writes then happen under a lock that repeats the duplicate check. Early returns
// write nothing and set no key.
void TfrmPersonsSelection::AddSelectedPerson() {
  hv::db::Connection &db = inc_.dbJail;
  DataSet &per = inc_.qryIncPer;
  TdtmJailMNI *mni = nullptr;
  try {
    // The access level is read again on each addition; without an access module "XX" is assumed,
    // the same value that refuses a primary inmate.
    inc_.xsAddPrimaryInmAccess =
        dtmAccess ? dtmAccess->GetAccessLevel(inc_.xsUserName.trimmed(), QStringLiteral("JAIL"),
                                              QStringLiteral("JAILINSID"), QStringLiteral("ADD_PRIMARY_INM"))
                  : QStringLiteral("XX");
    // Read once before the transaction; these links decide whether the event rows are written and
    // fill the link columns of the new row.
    const TIncidentLinks links = incidentLinks();
    const bool linked = !links.EventKey.trimmed().isEmpty();
    const QString type = PersonType();
    TIncidentPersonValues p;
    p.PersonType = type;
    bool primary = false;
    if (type == QLatin1String("I")) {
      DataSet &s = inc_.tblKarrow;
      // No current row, or an inmate without ECSOID, returns silently.
      if (fieldIsNull(s, "ECSOID")) return;
      // The primary question is asked only for inmates on incidents not linked to an event, so on
      // a linked incident primary stays false.
      if (!linked && hv::ui::messageDlg(QStringLiteral("Is this the primary inmate for this Incident Report?"),
                                        hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes) {
        // Compared trimmed and upper-cased, so " xx" also refuses; the return drops the whole
        // addition, not only the primary part.
        if (inc_.xsAddPrimaryInmAccess.trimmed().toUpper() == QLatin1String("XX")) {
          hv::ui::setScreenCursor(Qt::ArrowCursor);
          hv::ui::warningBox(QStringLiteral("No Rights To Add Primary Inmate To Incident Report"));
          return;
        }
        primary = true;
      }
      // Everything comes from the inmate list, with PHYSICALADDRESS as the address and BOOKNO as
      // the involved booking.
      p.PersonNo = fieldText(s, "ECSOID");
      p.InvolvedBookNo = fieldText(s, "BOOKNO");
      p.LName = fieldText(s, "LNAME");
      p.FName = fieldText(s, "FNAME");
      p.MName = fieldText(s, "MNAME");
      p.Address = fieldText(s, "PHYSICALADDRESS");
      p.City = fieldText(s, "CITY");
      p.State = fieldText(s, "STATE");
      p.Zip = fieldText(s, "ZIP");
      p.Phone = fieldText(s, "PHONE");
      p.Race = fieldText(s, "RACE");
      p.Sex = fieldText(s, "SEX");
      p.Height = fieldText(s, "HEIGHT");
      p.Weight = fieldInt(s, "WEIGHT");
      p.Hair = fieldText(s, "HAIR");
      p.Eyes = fieldText(s, "EYES");
    } else if (type == QLatin1String("O")) {
      // Officers have no body description; those fields keep their defaults and are not written
      // (see the type check further down).
      DataSet &s = inc_.tblEmpMast;
      if (fieldIsNull(s, "PERNO")) return;
      p.PersonNo = fieldText(s, "PERNO");
      p.LName = fieldText(s, "LNAME");
      p.FName = fieldText(s, "FNAME");
      p.MName = fieldText(s, "MNAME");
      p.Address = fieldText(s, "ADDRESS");
      p.City = fieldText(s, "CITY");
      p.State = fieldText(s, "STATE");
      p.Zip = fieldText(s, "ZIP");
      p.Phone = fieldText(s, "PHONE");
      p.Race = fieldText(s, "RACE");
      p.Sex = fieldText(s, "SEX");
    } else {
      DataSet &s = inc_.qrySelectVisitorNames;
      if (fieldIsNull(s, "VECSOID")) return;
      p.PersonNo = fieldText(s, "VECSOID");
      // The master name index, made on first use.
      mni = &JailMNI();
      // Both master name queries are opened by the visitor's number. The address query is closed
      // at the end of this branch; the person query stays open until the end of the method.
      SetParamsAndOpen(&mni->qryMNI_Select, QStringLiteral("ECSOID"), p.PersonNo);
      SetParamsAndOpen(&mni->qryMNI_Add_Select, QStringLiteral("ECSOID"), p.PersonNo);
      DataSet &person = mni->qryMNI_Select;
      DataSet &address = mni->qryMNI_Add_Select;
      // A visitor without a master name record keeps the visit's names.
      const bool known = !person.isEmpty();
      p.LName = known ? fieldText(person, "LNAME") : fieldText(s, "LNAME");
      p.FName = known ? fieldText(person, "FNAME") : fieldText(s, "FNAME");
      p.MName = known ? fieldText(person, "MNAME") : fieldText(s, "MNAME");
      // The address is house number, a space and the street, e.g. "12" and "Main St" give "12 Main
      // St"; with no address row, address, city, state and zip stay empty.
      if (!address.isEmpty()) {
        p.Address = fieldText(address, "HOUSENU") + QLatin1Char(' ') + fieldText(address, "STREET");
        p.City = fieldText(address, "CITY");
        p.State = fieldText(address, "STATE");
        p.Zip = fieldText(address, "ZIP");
      }
      // Fills p.Phone in place from the master name index.
      mni->GetMNIMainPhone(p.PersonNo, p.Phone);
      // The description comes only from the master record; a visitor without one gets empty
      // strings and weight 0.
      p.Race = fieldText(person, "RACE");
      p.Sex = fieldText(person, "SEX");
      p.Height = fieldText(person, "HEIGHT");
      p.Weight = fieldInt(person, "WEIGHT");
      p.Hair = fieldText(person, "HAIR");
      p.Eyes = fieldText(person, "EYES");
      address.close();
    }

    // The person, the primary inmate, the event's person, the event's
    // copy and the audit row of the addition: all of them or nothing.
    const QString key = GenerateUniqueKey();
    // Started only after every prompt, so no lock is held while the officer answers a dialog.
    db.startTransaction();
    try {
      // The list was checked when the person was chosen; it is checked
      // again on the persons as stored, under update locks, in the
      // transaction that adds him: another workstation may have listed him
      // since.
      if (PersonAlreadyOnList(true)) throw TListedMeanwhile();
      // Opened for this incident only when closed, so the append has a set to go into.
      if (!per.active()) SetParamsAndOpen(&per, QStringLiteral("INCIDENTNO"), inc_.xsIncidentNo);
      per.append();
      auto set = [&per](const char *field, const QVariant &value) { hv::db::setCopied(per, QLatin1String(field), value); };
      set("UNIQUEKEY", key);
      set("INCIDENTNO", inc_.xsIncidentNo);
      set("ST_DATE", today());
      set("ST_TIME", timeOfDayNow());
      set("EVNT_UNIQUEKEY", links.EventKey);
      set("LINKTOEVN", links.EventNo);
      set("LINKTOKR", links.BookNo);
      set("LINKINMNI", links.MNINo);
      set("PERSONTYPE", p.PersonType);
      set("PERECSOID", p.PersonNo);
      set("LNAME", p.LName);
      set("FNAME", p.FName);
      set("MNAME", p.MName);
      set("ADDRESS", p.Address);
      set("CITY", p.City);
      set("STATE", p.State);
      set("ZIP", p.Zip);
      set("PHONE", p.Phone);
      set("RACE", p.Race);
      set("SEX", p.Sex);
      // Height, weight, hair and eyes are written for inmates and visitors only.
      if (type != QLatin1String("O")) {
        set("HEIGHT", p.Height);
        set("WEIGHT", p.Weight);
        set("HAIR", p.Hair);
        set("EYES", p.Eyes);
      }
      // Only inmates carry an involved booking number.
      if (type == QLatin1String("I")) set("INVOLVED_BOOKNO", p.InvolvedBookNo);
      // Posted inside the transaction; if a later step fails, the rollback removes the row and the
      // refresh in the handler drops it from the list.
      per.post();
      // A false return means the module has already shown its message, so TReported rolls back
      // without another.
      if (primary) {
        if (!inc_.GoUpdatePrimaryInmateOnIncidentReport(p.PersonNo, p.InvolvedBookNo, p.LName, p.FName, p.MName,
                                                        QStringLiteral("I"), inc_.xsIncidentNo))
          throw TReported();
        if (!inc_.GoUpdateIncidentPersonsLink(inc_.xsIncidentNo, p.PersonNo, p.InvolvedBookNo)) throw TReported();
      }
      // The person is added to the event only when not already there, and the inmate's event copy
      // is made only together with that addition.
      if (linked && !PersonInLinkedEventPersonList(links.EventKey, p.PersonNo)) {
        AddPersonToLinkedEvent(links.EventNo, links.EventKey, inc_.xsIncidentNo, links.BookNo, links.MNINo, p);
        if (type == QLatin1String("I")) AddEventToInmateBeingLink(p.PersonNo, p.InvolvedBookNo, links.EventKey);
      }
      // Written through the same connection inside the transaction, so the audit row is rolled
      // back with the rest.
      inc_.WriteJailIncidentTransLogIn(db, inc_.xsIncidentNo, p.PersonNo, QString(),
                                       QStringLiteral("Add Persons Involved"), QStringLiteral("IncPer"), etAdd);
      db.commit();
      // Set only after commit, so a failed addition leaves FKeyOfAddedPerson as it was.
      FKeyOfAddedPerson = key;
    } catch (...) {
      // Undoes the transaction and the pending append, re-reads the list, then rethrows to the
      // typed handlers below.
      rollbackQuietly(db);
      cancelPending(per);
      // The list showed the row that is gone again.
      try {
        if (per.active()) per.refresh();
      } catch (...) {
      }
      throw;
    }
  } catch (const TReported &) {
  } catch (const TListedMeanwhile &) {
    // Same warning as the quick check in btnOkClick; nothing was committed.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(kAlreadyListed);
  } catch (const std::exception &e) {
    // Any other error cancels the pending row, closes the master name query and shows the message;
    // the return skips the close at the end, which this handler has already done.
    cancelPending(per);
    if (mni) mni->qryMNI_Select.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TfrmPersonsSelection.AddSelectedPerson"), hv::ui::MsgKind::Custom);
    return;
  }
  // Reached after success or either reported case; closes the master name query a visitor opened.
  if (mni && mni->qryMNI_Select.active()) mni->qryMNI_Select.close();
}
