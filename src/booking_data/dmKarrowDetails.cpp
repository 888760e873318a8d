// The booking data module's events with their persons, medical screenings,
// property groups and items with the location counters, and visitors.
#include <QDateTime>

#include "booking_data/addvisitorforms.h"
#include "booking_data/dmAddVisitor.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "foundation/access/dmaccess.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "booking_data/propertygroupstore.h"
#include "booking_data/propertyrows.h"
#include "booking_data/dmKarrowInternal.h"
#include "booking_data/eventsalong.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/text/textroutines.h"
#include "platform/db/copiedvalue.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

namespace karrow_detail {
// Drops the list's unposted edit, then reads the list again so it shows the rows as stored, for
// example after a rolled-back delete; a closed list is left closed.
void showAsStored(hv::db::DataSet &list) {
  cancelPending(list);
  try {
    if (list.active()) RefreshAndRelocate(&list);
  } catch (...) {
    // What cannot be read now is read at the list's next refresh.
  }
}
}  // namespace karrow_detail

using hv::db::DataSet;
using hv::db::setCopied;
using hv::db::DataSetState;
using karrow_detail::cancelPending;
using karrow_detail::showAsStored;
using karrow_detail::errorText;
using karrow_detail::fieldText;
using karrow_detail::inTransaction;

namespace {

// A property group placed on a location: one more on it (a full location
// too; callers check its room first), and it shows unavailable once full.
void PutOnPropertyLocation(TNvSQLDatabase &db, int locKey) {
  // The location's key and the increment are handed to the shared counter. The statement matches
  // no row whose count is null, so such a location's count stays as it is.
  karrow_detail::CountOnPropertyLocation(
      db, locKey,
      QStringLiteral("UPDATE CFGPROPL SET ONLOC = (ONLOC + 1) WHERE LOCKEY = :LOCKEY AND ONLOC <= ALLOW AND ONLOC IS "
                     "NOT NULL"));
}

// A property group gone from a location: one less on it.
void TakeOffPropertyLocation(TNvSQLDatabase &db, int locKey) {
  // The decrement runs first so that the availability below is worked out from the new count. A
  // count already at 0 is left at 0, so it never goes below zero.
  const hv::db::ParamValues p{{QStringLiteral("LOCKEY"), locKey}};
  db.execute(QStringLiteral("UPDATE CFGPROPL SET ONLOC = ONLOC - 1 WHERE LOCKEY = :LOCKEY AND ONLOC > 0"), p);
  // Availability follows from the count alone: with ONLOC 5 and ALLOW 5, the decrement leaves 4
  // and 4 < 5 gives AVAILABLE 1. This update runs even when the decrement matched no row.
  db.execute(QStringLiteral("UPDATE CFGPROPL SET AVAILABLE = CASE WHEN ONLOC < ALLOW THEN 1 ELSE 0 END "
                            "WHERE LOCKEY = :LOCKEY"),
             p);
}

// One message, shared by the event, medical screening and property deletes and the visitor delete,
// for a list that is closed or empty.
const QString kNoRecordsToDelete = QStringLiteral("There are no records available to delete.");

// True only for a Yes answer; any other result of the dialog counts as No.
bool confirm(const QString &text) {
  return hv::ui::messageDlg(text, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes;
}

// Puts the kind in place of the '$', so "EVENT" gives "Add new EVENT record?".
QString addQuestion(const char *kind) {
  return QStringLiteral("Add new $ record?").replace(QLatin1Char('$'), QLatin1String(kind));
}

// The time of day as the suite stores it: on 1899-12-30.
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }
// Midnight of the current date. The date columns take this value and the time columns take
// timeOfDayNow.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

}  // namespace

// ---- Events --------------------------------------------------------------

bool TdtmKarrow::AddEventRec() {
  // Nothing is numbered or appended until the officer agrees. Declining returns false with no
  // change.
  if (!confirm(addQuestion("EVENT"))) return false;
  try {
    int eventInt = 0;
    // The number service gives the text number and fills eventInt by reference with its numeric
    // part, which goes into EVENTINT. An empty number means none was given, so no row is appended.
    xsKREVNNO = JailGetNextNumber().KRGetNextEventNo(xsKRNO, eventInt);
    if (xsKREVNNO.isEmpty()) return false;
    // An open list is kept as it is. A closed one is opened for this booking so the new row lands
    // in the booking's events.
    if (!qryEvent.active()) SetParamsAndOpen(&qryEvent, QStringLiteral("BookNo"), xsKRNO);
    qryEvent.append();
    setCopied(qryEvent, "EVENTNO", xsKREVNNO);
    setCopied(qryEvent, "EVENTINT", eventInt);
    setCopied(qryEvent, "BOOKNO", xsKRNO);
    setCopied(qryEvent, "ECSOID", xsKRMNINO);
    setCopied(qryEvent, "REPORTDATE", today());
    setCopied(qryEvent, "REPORTTIME", timeOfDayNow());
    SetEventLogicals();
    // The new row's UNIQUEKEY is read before posting. It becomes the key the inmate's person row
    // links by, and the key the person list is opened for.
    const QString eventKey = fieldText(qryEvent, "UNIQUEKEY");
    xsEVNT_UNIQUEKEY = eventKey;
    // The event and its first person, the inmate, are stored together.
    inTransaction(dbJAIL, [&] {
      // Posting stores the event under a record number that may differ from the one reserved
      // above. xsKREVNNO is therefore rebuilt from the stored number, and LINKTOEVN below uses it.
      xsKREVNNO = FormatRecordNumber(TRecordNumberKind::Event, PostWithRecordNumber(qryEvent, TRecordNumberKind::Event));
      if (!qryEvnPer.active()) SetParamsAndOpen(&qryEvnPer, QStringLiteral("EVNT_UNIQUEKEY"), eventKey);
      qryEvnPer.append();
      setCopied(qryEvnPer, "INVOVLED_BOOKNO", xsKRNO);
      // Both LINKTOKR and INVOVLED_BOOKNO get this booking's number, which is how DeleteIncPerson
      // later tells this row apart as the event's original inmate.
      setCopied(qryEvnPer, "PERSONTYPE", QStringLiteral("I"));
      setCopied(qryEvnPer, "LINKTOEVN", xsKREVNNO);
      setCopied(qryEvnPer, "EVNT_UNIQUEKEY", eventKey);
      setCopied(qryEvnPer, "LINKTOKR", xsKRNO);
      setCopied(qryEvnPer, "LINKINMNI", xsKRMNINO);
      setCopied(qryEvnPer, "ST_DATE", today());
      setCopied(qryEvnPer, "ST_TIME", timeOfDayNow());
      // These columns share their names with the booking table, so they are copied by name; the
      // ones that follow are renamed or converted one by one.
      for (const char *c : {"LNAME", "FNAME", "MNAME", "CITY", "STATE", "ZIP", "RACE", "SEX", "HEIGHT", "HAIR", "EYES", "SSN"})
        setCopied(qryEvnPer, c, tblKarrow.fieldByName(QLatin1String(c)).value());
      setCopied(qryEvnPer, "PERECSOID", tblKarrow.fieldByName(QStringLiteral("ECSOID")).value());
      setCopied(qryEvnPer, "ADDRESS", tblKarrow.fieldByName(QStringLiteral("PHYSICALADDRESS")).value());
      setCopied(qryEvnPer, "PHONE", tblKarrow.fieldByName(QStringLiteral("PHONENO")).value());
      setCopied(qryEvnPer, "WEIGHT", tblKarrow.fieldByName(QStringLiteral("WEIGHT")).asInteger());
      // Marks the person row as written by this method rather than entered by the officer.
      setCopied(qryEvnPer, "EVNT_GENERATED", true);
      qryEvnPer.post();
    });
    return true;
  } catch (const std::exception &e) {
    // The person's pending row is cancelled before the event's, since it belongs to the event.
    cancelPending(qryEvnPer);
    cancelPending(qryEvent);
    // A failed commit took back rows the datasets show as posted.
    try {
      // Errors during this refresh are ignored so that the original failure is the one reported
      // below.
      if (qryEvent.active()) qryEvent.refresh();
      if (qryEvnPer.active()) qryEvnPer.refresh();
    } catch (...) {
    }
    hv::ui::handlerErrorBox(e, QStringLiteral(" On Procedure: TdtmKarrow.AddEventRec"));
    return false;
  }
}

// Returns false on every path, a completed delete included. With a transaction already open on
// dbJAIL, a refusal or failure is raised to the caller instead of being shown.
bool TdtmKarrow::DeleteEventRec() {
  // No box waits while a caller's transaction holds the rows.
  const bool callers = dbJAIL.ownsTransaction();
  try {
    if (!qryEvent.active() || qryEvent.isEmpty()) {
      hv::ui::informationBox(kNoRecordsToDelete);
      return false;
    }
    // READUNCOMMITTED also counts persons not yet committed by other sessions, so any person being
    // added elsewhere keeps the event too.
    const QVariant persons =
        karrow_detail::scalar(dbJAIL, QStringLiteral("SELECT COUNT(*) FROM KREVNPER (READUNCOMMITTED) WHERE EVNT_UNIQUEKEY = :P1"),
                      {fieldText(qryEvent, "UNIQUEKEY")});
    if (persons.toInt() > 0) {
      // Inside a caller's transaction, the refusal is thrown so the caller can roll back and
      // report it. Otherwise the officer sees the same text in a box.
      if (callers) throw TEventHasPersons();
      hv::ui::informationBox(QString::fromUtf8(TEventHasPersons().what()));
      return false;
    }
    // The reports and warnings filed under the event go with it, in the
    // caller's transaction when there is one.
    const hv::db::ParamValues key{{QStringLiteral("KEY"), fieldText(qryEvent, "UNIQUEKEY")}};
    // The reports and warnings are read and deleted, with their audit rows, before the event row
    // itself. The same lambda serves both the caller's transaction and one opened here.
    const auto remove = [&] {
      hv::db::RowsAsRead along(dbJAIL);
      ReadReportsFiledUnder(*this, along, QStringLiteral("UNIQUEKEY = :KEY"), key);
      DeleteTakenAlong(*this, along);
      qryEvent.deleteRecord();
    };
    if (callers)
      remove();
    else
      inTransaction(dbJAIL, remove);
  } catch (const std::exception &e) {
    // A caller's transaction must see the failure in order to roll back, so no box is shown for it
    // here.
    if (callers) throw;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteEventRec"));
  }
  return false;
}

// Two cases follow. A person from another booking goes with only its own copies. The event's
// original inmate takes the whole event and incident with it. inSameTransaction, when given, runs
// inside the same transaction as the deletes.
bool TdtmKarrow::DeleteIncPerson(const std::function<void()> &inSameTransaction) {
  try {
    if (!qryEvnPer.active() || qryEvnPer.isEmpty()) {
      hv::ui::warningBox(QStringLiteral("There are no records to delete."));
      return false;
    }
    // Builds the name for the question as "LAST, FIRST MIDDLE" from the trimmed parts, for example
    // "DOE, JANE Q".
    const QString name = fieldText(qryEvnPer, "LNAME").trimmed() + QStringLiteral(", ") +
                         fieldText(qryEvnPer, "FNAME").trimmed() + QStringLiteral(" ") +
                         fieldText(qryEvnPer, "MNAME").trimmed();
    // The person goes as the list shows it; what it takes along goes as it
    // is read here, when the officer is asked: a row changed elsewhere
    // refuses all of it.
    const QString eventKey = fieldText(qryEvnPer, "EVNT_UNIQUEKEY");
    const QString person = fieldText(qryEvnPer, "PERECSOID");
    // Rows read into along are deleted later by DeleteTakenAlong. Leaving early simply drops them.
    hv::db::RowsAsRead along(dbJAIL);
    // The two book numbers differ for a person linked in from another booking. For the inmate row
    // that AddEventRec writes, both hold this booking's number, so it takes the branch further
    // down.
    if (fieldText(qryEvnPer, "LINKTOKR").trimmed() != fieldText(qryEvnPer, "INVOVLED_BOOKNO").trimmed()) {
      // The person's copy in the incident, and the copy of the event made
      // for the person with the reports and warnings filed under it.
      const hv::db::ParamValues p{{QStringLiteral("EVNT_UNIQUEKEY"), eventKey}, {QStringLiteral("PERECSOID"), person}};
      along.read(QStringLiteral("KRINCPER"), QStringLiteral("EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY AND PERECSOID = :PERECSOID"),
                 p);
      ReadEventsWithTheirReports(*this, along,
                                 QStringLiteral("LINK_TO_KREVNPER = :EVNT_UNIQUEKEY AND ECSOID = :PERECSOID"), p);
      // Any answer but Yes leaves everything in place, and what was read is discarded.
      if (hv::ui::messageDlg(QStringLiteral("Delete person: [") + name + QStringLiteral("]  from Event#: [") +
                                 xsKREVNNO.trimmed() + QStringLiteral("] ?"),
                             hv::ui::MsgKind::Warning, hv::ui::mbYesNo) != hv::ui::mrYes)
        return false;
      // The person and what it takes along go together.
      inTransaction(dbJAIL, [&] {
        // The person row goes first, then the rows read above, then the caller's own step, all
        // inside one transaction.
        qryEvnPer.deleteRecord();
        DeleteTakenAlong(*this, along);
        if (inSameTransaction) inSameTransaction();
      });
      qryEvnPer.refresh();
      return true;
    }
    // The event's stored ECSOID names the inmate the event was first made for. The query is closed
    // at once so the next call opens it with new parameters.
    SetParamsAndOpen(&qryGetOrigialFromKREvent, QStringLiteral("EVNT_UNIQUEKEY"), eventKey);
    const QString original = fieldText(qryGetOrigialFromKREvent, "ECSOID");
    qryGetOrigialFromKREvent.close();
    // Only the booking of the inmate the event was made for may remove that inmate, and with it
    // the whole event.
    if (original != xsKRMNINO) {
      hv::ui::warningBox(QStringLiteral("You are trying to delete the original inmate from another members event "
                                        "record. Please delete this event record from the original members record."));
      return false;
    }
    // The incident, its persons, the event's other persons and the event
    // (with the copies made for other inmates) go together or not at all.
    // Each row goes under its record lock (the connection takes them): one
    // another workstation is editing refuses the whole delete.
    const hv::db::ParamValues key{{QStringLiteral("KEY"), eventKey}};
    // PERSON leaves out the row being deleted, because that one goes through
    // qryEvnPer.deleteRecord instead.
    const hv::db::ParamValues others{{QStringLiteral("KEY"), eventKey},
                                     {QStringLiteral("PERSON"), fieldText(qryEvnPer, "UNIQUEKEY")}};
    // The incident rows are read first, then their persons, all keyed by the event's UNIQUEKEY.
    along.read(QStringLiteral("KRINCIDE"), QStringLiteral("EVNT_UNIQUEKEY = :KEY"), key);
    along.read(QStringLiteral("KRINCPER"), QStringLiteral("EVNT_UNIQUEKEY = :KEY"), key);
    // The event's other persons are on the window's list: they go as the
    // list showed them.
    along.readShown(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :KEY AND UNIQUEKEY <> :PERSON"), others,
                    qryEvnPer);
    ReadReportsFiledUnder(*this, along, QStringLiteral("UNIQUEKEY = :KEY"), key);
    ReadEventsWithTheirReports(*this, along, QStringLiteral("LINK_TO_KREVNPER = :KEY"), key);
    // The event the window shows goes as the window read it.
    const bool eventShown = qryEvent.active() && !qryEvent.isEmpty() && fieldText(qryEvent, "UNIQUEKEY") == eventKey;
    if (!eventShown) along.read(QStringLiteral("KREVENT"), QStringLiteral("UNIQUEKEY = :KEY"), key);
    // The question comes only after every row has been read, so a refusal to read stops the delete
    // before anything is asked.
    if (!confirm(QStringLiteral("You are trying to delete the original inmate involved in the incident.  Deleting this "
                                "inmate will cause this event and incident to be deleted.\r\n\r\n Continue?")))
      return false;
    // Deletes the person first, then the incident, persons, reports and event copies that were
    // read, then the shown event, then the caller's step, all in one transaction.
    inTransaction(dbJAIL, [&] {
      qryEvnPer.deleteRecord();
      DeleteTakenAlong(*this, along);
      if (eventShown) qryEvent.deleteRecord();
      if (inSameTransaction) inSameTransaction();
    });
    // The event the window was editing is gone, by this change: its edit
    // has nothing left to save, and reading the list again is no news of
    // another workstation's.
    TRecordPin::deletedHere(eventKey);
    cancelPending(qryEvent);
    qryEvnPer.refresh();
    // The event list is re-read only if it is open; the person list is refreshed every time.
    if (qryEvent.active()) qryEvent.refresh();
    return true;
  } catch (const ENvDBLockError &e) {
    // A row another workstation holds refuses the whole delete: news for
    // the officer, in its own words.
    hv::ui::refusalBox(e.message());
    return false;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteIncPerson"));
    return false;
  }
}

namespace {

// The reports and warnings filed under an event, with the columns their
// audit rows name.
struct TFiledUnderEvent {
  // Each entry gives a table, the columns that hold its record number and person, and the note
  // written to its audit row.
  const char *table, *number, *person, *audit;
};
// The two tables holding reports filed under an event: disciplinary records and tickets.
const TFiledUnderEvent kFiledUnderEvent[] = {{"KRDISPLN", "DISPLNNO", "MNINO", "Delete Disciplinary Record"},
                                             {"KRTICKET", "TICKETNO", "ECSOID", "Delete Ticket Record"}};

}  // namespace

// The where text is appended to the SQL and its parameters are bound. For each event found, the
// rows of both tables with that event's book and event numbers are read into along. For example,
// book B1 and event E2 read the rows where BOOKNO = B1 and EVENTNO = E2.
void ReadReportsFiledUnder(TdtmKarrow &dm, hv::db::RowsAsRead &along, const QString &where,
                           const hv::db::ParamValues &params) {
  const auto events = dm.dbJAIL.select(QStringLiteral("SELECT BOOKNO, EVENTNO FROM KREVENT WHERE ") + where, params);
  for (const auto &event : events.rows) {
    const QString book = event.value(0).toString(), number = event.value(1).toString();
    // A copy made for someone without a booking has no number of its own.
    if (book.trimmed().isEmpty() || number.trimmed().isEmpty()) continue;
    const hv::db::ParamValues filedUnder{{QStringLiteral("BOOKNO"), book}, {QStringLiteral("EVENTNO"), number}};
    for (const TFiledUnderEvent &f : kFiledUnderEvent)
      along.read(QLatin1String(f.table), QStringLiteral("BOOKNO = :BOOKNO AND EVENTNO = :EVENTNO"), filedUnder);
  }
}

// The reports are read before the events, and both use the same where and parameters.
void ReadEventsWithTheirReports(TdtmKarrow &dm, hv::db::RowsAsRead &along, const QString &where,
                                const hv::db::ParamValues &params) {
  ReadReportsFiledUnder(dm, along, where, params);
  along.read(QStringLiteral("KREVENT"), where, params);
}

// The audit values are taken from along before the delete and written after it. If deleteAll
// throws, no audit row is written.
void DeleteTakenAlong(TdtmKarrow &dm, hv::db::RowsAsRead &along) {
  struct Audit {
    QString table, book, person, number;
    const char *note;
  };
  QList<Audit> audits;
  for (const TFiledUnderEvent &f : kFiledUnderEvent) {
    const QString table = QLatin1String(f.table);
    const QVariantList books = along.values(table, QStringLiteral("BOOKNO"));
    const QVariantList persons = along.values(table, QLatin1String(f.person));
    const QVariantList numbers = along.values(table, QLatin1String(f.number));
    // The book column sets the count. A missing person or number value becomes an empty string.
    for (int i = 0; i < books.size(); ++i)
      audits << Audit{table, books[i].toString(), persons.value(i).toString(), numbers.value(i).toString(), f.audit};
  }
  along.deleteAll();
  for (const Audit &a : audits)
    dm.WriteKarrowTransLogIn(dm.dbJAIL, a.book, a.person, a.number, QLatin1String(a.note), a.table, etDelete);
}

// Deletes only the reports and warnings filed under the matching events, leaving the events in
// place. Returns how many events matched, or 0 when the count comes back with no row.
int TdtmKarrow::DeleteReportsFiledUnder(const QString &where, const hv::db::ParamValues &params) {
  const auto events = dbJAIL.select(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE ") + where, params);
  hv::db::RowsAsRead along(dbJAIL);
  ReadReportsFiledUnder(*this, along, where, params);
  DeleteTakenAlong(*this, along);
  return events.rows.empty() ? 0 : events.rows.front().value(0).toInt();
}

// Removes the matching events together with the reports filed under them, and writes an audit row
// for each report.
void TdtmKarrow::DeleteEventsWithTheirReports(const QString &where, const hv::db::ParamValues &params) {
  hv::db::RowsAsRead along(dbJAIL);
  ReadEventsWithTheirReports(*this, along, where, params);
  DeleteTakenAlong(*this, along);
}

// The busy cursor stays up for the whole query. A failure shows a box and returns 0, the same
// value as no tickets.
int TdtmKarrow::GetAmountOfTickets(const QString &sBookno, const QString &sEventNo) {
  hv::ui::BusyCursor busy;
  try {
    return karrow_detail::scalar(dbJAIL,
                         QStringLiteral("SELECT COUNT(BOOKNO) FROM KRTICKET (READUNCOMMITTED) WHERE BOOKNO = :P1 AND "
                                        "EVENTNO = :P2"),
                         {sBookno, sEventNo})
        .toInt();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" Location : TdtmKarrow.GetAmountOfTickets"));
    return 0;
  }
}

// ---- Medical screenings -----------------------------------------------------

bool TdtmKarrow::AddMedScreeningRec() {
  // Numbers and appends a screening the same way AddEventRec does, but posts nothing. The row is
  // left in insert state for the form.
  if (!confirm(addQuestion("MEDICAL"))) return false;
  try {
    int medicalInt = 0;
    // An empty number from the number service means none was given, so no row is appended.
    xsKRMEDNO = JailGetNextNumber().KRGetNextMedicalNo(xsKRNO, medicalInt);
    if (xsKRMEDNO.isEmpty()) return false;
    if (!qryMedical.active()) SetParamsAndOpen(&qryMedical, QStringLiteral("BookNo"), xsKRNO);
    qryMedical.append();
    setCopied(qryMedical, "MEDICALNO", xsKRMEDNO);
    setCopied(qryMedical, "MEDICALINT", medicalInt);
    setCopied(qryMedical, "BOOKNO", xsKRNO);
    setCopied(qryMedical, "ECSOID", xsKRMNINO);
    setCopied(qryMedical, "RPTDATE", today());
    setCopied(qryMedical, "RPTTIME", timeOfDayNow());
    SetMedLogicals();
    return true;
  } catch (const std::exception &e) {
    cancelPending(qryMedical);
    hv::ui::handlerErrorBox(e, QStringLiteral(" On Procedure: TdtmKarrow.AddMedScreeningRec"));
    return false;
  }
}

// alongside, when given, runs inside the delete's transaction. A failure rolls both back, and the
// list is re-read to show what is stored.
bool TdtmKarrow::DeleteMedScreeningRec(const std::function<void()> &alongside) {
  try {
    if (!qryMedical.active() || qryMedical.isEmpty()) {
      hv::ui::informationBox(kNoRecordsToDelete);
      return false;
    }
    if (!confirm(QStringLiteral("Are you sure you want to delete selected Medical Screening \r\nRecord ?"))) return false;
    inTransaction(dbJAIL, [&] {
      qryMedical.deleteRecord();
      if (alongside) alongside();
    });
    return true;
  } catch (const std::exception &e) {
    showAsStored(qryMedical);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteMedScreeningRec"));
    return false;
  }
}

// ---- Property ---------------------------------------------------------------

bool TdtmKarrow::AddPropertyRec() {
  // Numbers and appends a property group for this booking and leaves the row unposted. The
  // location counts change only when PostPropertyGroup stores it.
  if (!confirm(addQuestion("PROPERTY"))) return false;
  try {
    int propertyInt = 0;
    xsPROPERTYNO = JailGetNextNumber().KRGetNextPropertyNo(xsKRNO, propertyInt);
    if (xsPROPERTYNO.isEmpty()) return false;
    if (!qryProperty.active()) SetParamsAndOpen(&qryProperty, QStringLiteral("BOOKNO"), xsKRNO);
    qryProperty.append();
    setCopied(qryProperty, "PROPERTYNO", xsPROPERTYNO);
    setCopied(qryProperty, "PROPERTYINT", propertyInt);
    setCopied(qryProperty, "BOOKNO", xsKRNO);
    setCopied(qryProperty, "ECSOID", xsKRMNINO);
    setCopied(qryProperty, "RECDATE", today());
    setCopied(qryProperty, "RECTIME", timeOfDayNow());
    // A new group is held, not released: the inmate's release asks for it.
    setCopied(qryProperty, "PROPRELEASE", false);
    // The new group starts with VIC_UPDATE false.
    setCopied(qryProperty, "VIC_UPDATE", false);
    return true;
  } catch (const std::exception &e) {
    cancelPending(qryProperty);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddPropertyRec"));
    return false;
  }
}

// With ShowMessage false, the item is added without asking.
bool TdtmKarrow::AddPropItems(bool ShowMessage) {
  if (ShowMessage && hv::ui::messageDlg(addQuestion("PROPERTY ITEM"), hv::ui::MsgKind::Information,
                                        hv::ui::mbYesNo) != hv::ui::mrYes)
    return false;
  try {
    // A pending group is stored first, so the item refers to a stored group. PROPERTYNO is read
    // only after this, because storing a new group may change its number.
    if (qryProperty.state() == DataSetState::Edit || qryProperty.state() == DataSetState::Insert)
      PostPropertyGroup(*this);
    xsPROPERTYNO = fieldText(qryProperty, "PROPERTYNO");
    int itemInt = 0;
    xsPROPITEMNO = JailGetNextNumber().KRGetNextPropItemNo(xsKRNO, xsPROPERTYNO, itemInt);
    if (xsPROPITEMNO.isEmpty()) return false;
    // An item list that is already open is used as it is. A closed one is opened for this booking
    // and group.
    if (!qryPropItems.active())
      SetParamsAndOpen(&qryPropItems, QStringLiteral("BookNo;PropertyNo"), QVariantList{xsKRNO, xsPROPERTYNO});
    qryPropItems.append();
    setCopied(qryPropItems, "PROPITEMNO", xsPROPITEMNO);
    setCopied(qryPropItems, "PROPITEMINT", itemInt);
    setCopied(qryPropItems, "PROPERTYNO", xsPROPERTYNO);
    setCopied(qryPropItems, "BOOKNO", xsKRNO);
    setCopied(qryPropItems, "ECSOID", xsKRMNINO);
    // The item starts in the container and at the location currently held in the xsActual and
    // xiActual fields.
    setCopied(qryPropItems, "LOCATION", xsActualContainerDesc);
    setCopied(qryPropItems, "CONTAINERID", xiActualContainerKey);
    setCopied(qryPropItems, "LOCKEY", xiActualLocationKey);
    setCopied(qryPropItems, "CASHAMOUNT", 0);
    return true;
  } catch (const std::exception &e) {
    cancelPending(qryPropItems);
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TdtmKarrow.AddPropItems"), hv::ui::MsgKind::Error);
    return false;
  }
}

// A group that still has items cannot be deleted. inSameTransaction, when given, runs in the
// delete's transaction.
bool TdtmKarrow::DeletePropertyRec(const std::function<void()> &inSameTransaction) {
  const QString hasItems = QStringLiteral(
      "This property record has items related to it. You cannot delete this\r"
      "record until the items are deleted.");
  try {
    if (!qryProperty.active() || qryProperty.isEmpty()) {
      hv::ui::messageDlg(kNoRecordsToDelete, hv::ui::MsgKind::Confirmation, hv::ui::mbOK);
      return false;
    }
    const QString propertyNo = fieldText(qryProperty, "PROPERTYNO");
    const QString bookNo = fieldText(qryProperty, "BOOKNO");
    // The same count runs twice: before the question, and again inside the transaction after the
    // group is locked.
    const auto countItems = [&] {
      return karrow_detail::scalar(dbJAIL,
                                   QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :P1 AND PROPERTYNO = :P2"),
                                   {bookNo, propertyNo})
          .toInt();
    };
    if (countItems() > 0) {
      hv::ui::informationBox(hasItems);
      return false;
    }
    if (!confirm(QStringLiteral("Are you sure you want to delete the selected Property \r\nRecord?"))) return false;
    // The location's count (of the location the group is stored on), the group and the caller's rows go together,
    // the group's items counted again first: one stored since the
    // question keeps the group.
    try {
      inTransaction(dbJAIL, [&] {
        // The group is read under its update lock. A group already deleted elsewhere refuses the
        // delete with kPropertyGroupGone.
        const TStoredPropertyGroup stored = ReadPropertyGroupForChange(dbJAIL, bookNo, propertyNo);
        if (!stored.found) throw TPropertyRefusal{kPropertyGroupGone};
        if (countItems() > 0) throw TPropertyRefusal{hasItems};
        // A location of 0 means the group sits on no location, so no count changes.
        if (stored.location != 0) TakeOffPropertyLocation(dbJAIL, stored.location);
        qryProperty.deleteRecord();
        if (inSameTransaction) inSameTransaction();
      });
    } catch (const TPropertyRefusal &refused) {
      // Nothing was deleted: the groups as stored.
      cancelPending(qryProperty);
      RefreshAndRelocate(&qryProperty);
      // The has-items refusal gets the same box as the check before the question. Any other
      // refusal is shown as a warning.
      if (refused.reason == hasItems)
        hv::ui::informationBox(hasItems);
      else
        hv::ui::warningBox(refused.reason);
      return false;
    }
    return true;
  } catch (const std::exception &e) {
    // Rolled back: the groups as stored.
    showAsStored(qryProperty);
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.DeletePropertyRec"));
    return false;
  }
}

// Puts every item of the current property group at the group's location
// (its LOCKEY, as the group row holds it now, a pending change included),
// out of its container. It runs in the caller's transaction on dbJAIL
// (the group's location change and its audit row), so its failure is
// raised to the caller, who rolls all of it back.
void TdtmKarrow::ClearAsignContainersFromPropItems() {
  dbJAIL.execute(QStringLiteral("UPDATE KRPITEMS SET LOCKEY = :LOCKEY, LOCATION = :LOCATION,CONTAINERID = :CONTAINERID "
                                "WHERE BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO"),
                 {{QStringLiteral("LOCKEY"), qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger()},
                  {QStringLiteral("LOCATION"), QString()},
                  {QStringLiteral("CONTAINERID"), 0},
                  {QStringLiteral("BOOKNO"), xsKRNO},
                  {QStringLiteral("PROPERTYNO"), fieldText(qryProperty, "PROPERTYNO")}});
}

// Outside a transaction, a failed count is shown here and gives false.
bool TdtmKarrow::AddToNewPropertyLocation(int iLocKey) {
  try {
    PutOnPropertyLocation(dbJAIL, iLocKey);
    return true;
  } catch (const std::exception &e) {
    // Inside a transaction the count goes with the change it belongs to:
    // the caller rolls all of it back and tells the failure once.
    if (dbJAIL.inTransaction()) throw;
    hv::ui::handlerErrorBox(e, QStringLiteral(" Procedure : TdtmKarrow.AddToNewPropertyLocation"));
    return false;
  }
}

// Passes an empty post step, so the group is stored the default way.
void PostPropertyGroup(TdtmKarrow &dm, const std::function<void()> &more) { PostPropertyGroup(dm, {}, more); }

// The stored location is read under lock before posting. After the post, the row's LOCKEY is
// compared with it and the counts are moved. A group going from 3 to 7 takes one off 3 and puts
// one on 7; from 0 to 7, only 7 counts up; an unchanged location changes nothing.
void PostPropertyGroup(TdtmKarrow &dm, const std::function<void()> &post, const std::function<void()> &more) {
  TNvMSQuery &group = dm.qryProperty;
  // A new group has no stored location, so from stays 0 and only its new location counts up.
  const bool adding = group.state() == DataSetState::Insert;
  int from = 0;
  PostInTransaction(
      dm.dbJAIL, group,
      [&] {
        // Where a stored group is now, under its update lock.
        if (!adding)
          from = ReadPropertyGroupForChange(dm.dbJAIL, fieldText(group, "BOOKNO"), fieldText(group, "PROPERTYNO"))
                     .location;
        // A caller's post step replaces the default one. Otherwise a new group is stored under a
        // record number and an existing group is posted.
        if (post)
          post();
        else if (adding)
          PostWithRecordNumber(group, TRecordNumberKind::Property);
        else
          group.post();
      },
      [&] {
        const int to = group.fieldByName(QStringLiteral("LOCKEY")).asInteger();
        if (to != from) {
          if (from != 0) TakeOffPropertyLocation(dm.dbJAIL, from);
          if (to != 0) PutOnPropertyLocation(dm.dbJAIL, to);
        }
        if (more) more();
      });
}

// Unlike PutOnPropertyLocation, this adds one whatever the allowance, and it leaves AVAILABLE as
// it is.
void TdtmKarrow::IncrementContainersInUse(int iLockey) {
  try {
    dbJAIL.execute(QStringLiteral("UPDATE CFGPROPL SET ONLOC = (ONLOC + 1) WHERE LOCKEY = :LOCKEY"),
                   {{QStringLiteral("LOCKEY"), iLockey}});
  } catch (const std::exception &e) {
    // Inside a transaction the count goes with the change it belongs to:
    // the caller rolls all of it back and tells the failure once.
    if (dbJAIL.inTransaction()) throw;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.IncrementContainersInUse"), hv::ui::MsgKind::Error);
  }
}

// Marks the container as available again at that location and changes no count.
void TdtmKarrow::SubstracItemFromContainer(int iLockey, int iContainerKey) {
  try {
    dbJAIL.execute(QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = :AVAILABLE WHERE LOCKEY = :LOCKEY AND CONTAINERID = "
                                  ":CONTAINERID"),
                   {{QStringLiteral("AVAILABLE"), true},
                    {QStringLiteral("LOCKEY"), iLockey},
                    {QStringLiteral("CONTAINERID"), iContainerKey}});
  } catch (const std::exception &e) {
    // Inside a transaction the count goes with the change it belongs to:
    // the caller rolls all of it back and tells the failure once.
    if (dbJAIL.inTransaction()) throw;
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.SubstracItemFromContainer"), hv::ui::MsgKind::Error);
  }
}

// An empty id returns an empty text without a query. The query is closed on both the success and
// the failure path, so the next call reopens it.
QString TdtmKarrow::GetPropertyType(const QString &sGroupID) {
  if (sGroupID.isEmpty()) return {};
  try {
    SetParamsAndOpen(&qryGetPropertyType, QStringLiteral("CHOICEID"), sGroupID);
    const QString text = qryGetPropertyType.isEmpty() ? QString() : fieldText(qryGetPropertyType, "LongDescr");
    qryGetPropertyType.close();
    return text;
  } catch (const std::exception &e) {
    qryGetPropertyType.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.GetPropertyType"), hv::ui::MsgKind::Error);
    return {};
  }
}

// The checks apply only when both access levels are "FA", and never to a released group. A cash
// item needs only an amount. Any other item needs a container unless the inmate keeps it, plus a
// type and a quantity. Any exception gives false without a box.
bool TdtmKarrow::CheckForCompletePropertyItemInformation(int iQty, const QString &sDescription) {
  try {
    if (xsKRAccessLevel != QLatin1String("FA") || xsAddProperty != QLatin1String("FA")) return true;
    if (qryProperty.active() && qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean()) return true;
    DataSet &item = qryPropItems;
    if (item.fieldByName(QStringLiteral("CASH")).asBoolean()) {
      if (item.fieldByName(QStringLiteral("CASHAMOUNT")).isNull()) {
        hv::ui::informationBox(QStringLiteral("You must enter a Cash Amount."));
        return false;
      }
    } else {
      if (fieldText(item, "LOCATION").isEmpty() && !item.fieldByName(QStringLiteral("KEPTBYINMATE")).asBoolean()) {
        hv::ui::informationBox(QStringLiteral("You must enter a Container."));
        return false;
      }
      if (fieldText(item, "GROUPID").isEmpty()) {
        hv::ui::informationBox(QStringLiteral("You must enter an Item Type."));
        return false;
      }
      if (iQty == 0) {
        hv::ui::informationBox(QStringLiteral("You must enter a Quantity."));
        return false;
      }
    }
    // With no shared settings, the value is empty, so a description is not required.
    const QString mandatory =
        dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("Booking"),
                                                    QStringLiteral("PropertyDescriptionMandatory"), QString())
                     : QString();
    // A required description is still skipped for a released item.
    if (mandatory == QLatin1String("1") && !item.fieldByName(QStringLiteral("RELEASE")).asBoolean() &&
        sDescription.isEmpty()) {
      hv::ui::informationBox(QStringLiteral("You must enter a Description."));
      return false;
    }
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

// True when at least one cash item is on this group.
bool TdtmKarrow::CheckForCashPropertyItemOnInmatePropertyRecord(const QString &sBookno, const QString &sPropertyNo) {
  try {
    return karrow_detail::scalar(dbJAIL,
                         QStringLiteral("SELECT Count(Bookno) FROM KRPITEMS (READUNCOMMITTED) WHERE CASH = :P1 AND "
                                        "PROPERTYNO = :P2 AND BOOKNO = :P3"),
                         {true, sPropertyNo, sBookno})
               .toInt() > 0;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.CheckForCashPropertyItemOnInmatePropertyRecord"));
    return false;
  }
}

// Returns false on every path, including a completed delete.
bool TdtmKarrow::DeletePropItemImage(const QString &sPropItemUniqueKey) {
  try {
    dbJAIL.execute(QStringLiteral("DELETE FROM KRIMAGES WHERE FK_UNIQUEKEY = :FK_UNIQUEKEY "),
                   {{QStringLiteral("FK_UNIQUEKEY"), sPropItemUniqueKey}});
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.DeletePropItemImage"));
  }
  return false;
}

// Only items not yet released are matched, so an item released earlier keeps its release name,
// person and time. The time comes from the database server.
void TdtmKarrow::GoReleasePropertyItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName,
                                        const QString &sMNINO) {
  hv::ui::BusyCursor busy;
  try {
    dbJAIL.execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME,RELEASETOMNI = "
                                  ":RELEASETOMNI, ReleasedDateTime = GetDate() WHERE BOOKNO = :BOOKNO AND PROPERTYNO = "
                                  ":PROPERTYNO AND RELEASE = 0"),
                   {{QStringLiteral("RELEASE"), true},
                    {QStringLiteral("RELEASENAME"), sName},
                    {QStringLiteral("RELEASETOMNI"), sMNINO},
                    {QStringLiteral("BOOKNO"), sBookno},
                    {QStringLiteral("PROPERTYNO"), sPropertyNo}});
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.GoReleasePropertyItems"));
  }
}

// True when no issued item of the booking is still marked not returned. A failed query shows a box
// and gives false.
bool TdtmKarrow::IssuedPropertyReturned(const QString &sBookNo) {
  try {
    const auto rs = dbJAIL.select(QStringLiteral("SELECT BOOKNO FROM KRISSUEDPROP (READUNCOMMITTED) WHERE BOOKNO = "
                                                 ":BOOKNO AND RETURNED = :RETURNED"),
                                  {{QStringLiteral("BOOKNO"), sBookNo}, {QStringLiteral("RETURNED"), false}});
    return rs.rows.empty();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" Error On TdtmKarrow.IssuedPropertyReturned"), hv::ui::MsgKind::Error);
    return false;
  }
}

// ---- Visitors ----------------------------------------------------------------

bool TdtmKarrow::AddVisitorRec(const QString & /*sCaller*/, const QString &sUserName, const QString &sDescription,
                               const QString &sInmateMNINo,
                               const std::function<void(const QString &, const QString &)> &inserted) {
  // Builds the inmate, facility and user records that the add-visitor forms work from, and returns
  // false on every path.
  try {
    TInmateInfo inmate;
    inmate.BookingNumber = xsKRNO;
    inmate.Mni = sInmateMNINo;
    inmate.FullName = xsInmateFullName;
    // With the booking table closed, the cell key is 0 and the cell number is empty.
    inmate.CellKey = tblKarrow.active() ? tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asInteger() : 0;
    inmate.CellAssign = tblKarrow.active() ? fieldText(tblKarrow, "CELLNO") : QString();
    const TFacilityInfo facility{xsFacilityID, xsFacilityDesc};
    TUserInfo user;
    // The signed-in user from the access module is used when it exists; otherwise the booking's
    // user name is used.
    user.UserName = dtmAccess ? dtmAccess->UserName() : xsKRUserName;
    user.CanAddVictimAsVisitor = xsAddVisitorAsVictim == QLatin1String("FA");
    user.CanAllowOrDisallowVisitor = xsAllowOrDisallowAccess == QLatin1String("FA");
    // The person is chosen through the master name index. An empty result means none was chosen,
    // so no visitor is added.
    const QString person = LinkMasterNameIndex(QString(), sUserName, sDescription, false).trimmed();
    if (!person.isEmpty()) AddVisitor(inmate, facility, user, &JailMNI().dbMNI, &dbJAIL, person, inserted);
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddVisitorRec"));
  }
  return false;
}

// An active visit refuses the delete. Otherwise the row is deleted at once, with no question and
// no transaction. Every path returns false.
bool TdtmKarrow::DeleteVisitorRec() {
  try {
    if (!qryVisit.active() || qryVisit.isEmpty()) {
      hv::ui::showMessage(kNoRecordsToDelete);
      return false;
    }
    if (qryVisit.fieldByName(QStringLiteral("ACTIVE")).asBoolean()) {
      hv::ui::messageDlg(QStringLiteral("Visitor is visiting at this moment. Can't be deleted."),
                         hv::ui::MsgKind::Information, hv::ui::mbOK);
      return false;
    }
    qryVisit.deleteRecord();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteVisitorRec"));
  }
  return false;
}

bool TdtmKarrow::ExistOnBanList(const QString &sAddMni, QDateTime &ldExpiredDate, bool &lbPermanentBan) {
  try {
    // Only rows with STATUS 2 are read as ban rows.
    const auto rs = dbJAIL.select(QStringLiteral("SELECT [VECSOID],[PERMANENTBAN],[EXPIRED] FROM KRVISIT "
                                                 "(READUNCOMMITTED) WHERE VECSOID = :VECSOID  AND STATUS = 2"),
                                  {{QStringLiteral("VECSOID"), sAddMni}});
    // With no ban row, the outputs are left as the caller passed them.
    if (rs.rows.empty()) return false;
    // Of several ban rows the strongest decides: a permanent one, else the
    // one that ends last.
    lbPermanentBan = false;
    ldExpiredDate = QDateTime();
    for (const auto &row : rs.rows) {
      // One permanent row ends the search and leaves no end date. Otherwise the latest valid end
      // is kept: rows ending on day 10 and on day 20 give day 20.
      if (row.value(1).toBool()) {
        lbPermanentBan = true;
        ldExpiredDate = QDateTime();
        break;
      }
      const QDateTime end = row.value(2).toDateTime();
      if (end.isValid() && (!ldExpiredDate.isValid() || end > ldExpiredDate)) ldExpiredDate = end;
    }
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmVisit.ExistOnBanList"));
    return false;
  }
}

// A ban that is not permanent and has no valid end date does not ban. Neither does one whose end
// has passed.
bool TdtmKarrow::VisitorIsBanned(const QString &aPotentialVisitor) {
  QDateTime expired;
  bool permanent = false;
  if (!ExistOnBanList(aPotentialVisitor, expired, permanent)) return false;
  if (permanent) return true;
  // A ban whose end has come bans nothing.
  return expired.isValid() && expired > QDateTime::currentDateTime();
}

// True when the visitor has any KRVISIT row for this booking, whatever its status.
bool TdtmKarrow::ExistOnInmateVisitList(const QString &sVisitorMniNo, const QString &sInmateBookNo) {
  try {
    return karrow_detail::scalar(dbJAIL,
                         QStringLiteral("SELECT Count(VECSOID) AS EXPR FROM JAIL.dbo.KRVISIT (READUNCOMMITTED) WHERE "
                                        "VECSOID = :P1 and INM_BOOKNO = :P2"),
                         {sVisitorMniNo, sInmateBookNo})
               .toInt() > 0;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.ExistOnInmateVisitList"));
    return false;
  }
}

bool TdtmKarrow::InmateVisitorsAreCurrentlyVisiting(const QString &sBookNo) {
  try {
    // TOP 1 is enough, because only whether a row exists is used.
    const auto rs = dbJAIL.select(QStringLiteral("SELECT TOP 1 JV.UniqueKey FROM KRVISIT JV (READUNCOMMITTED) WHERE "
                                                 "JV.INM_BOOKNO = :BOOKNO AND JV.ACTIVE = 1"),
                                  {{QStringLiteral("BOOKNO"), sBookNo}});
    return !rs.rows.empty();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.InmateVisitorsAreCurrentlyVisiting"));
    return false;
  }
}

bool TdtmKarrow::InmateVisitorsHadVisitationLogs(const QString &sBookNo, const QString &sVisitorMnino) {
  try {
    const auto rs = dbJAIL.select(
        QStringLiteral("SELECT * FROM KRVSTLOG (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO AND VECSOID = :VECSOID"),
        {{QStringLiteral("BOOKNO"), sBookNo}, {QStringLiteral("VECSOID"), sVisitorMnino}});
    // Only whether a row came back is used; the columns themselves are ignored.
    return !rs.rows.empty();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.InmateVisitorsHadVisitationLogs"));
    return false;
  }
}

// The visitor is linked in the name index first and then read by ECSOID. A person who is not found
// leaves the visit row unchanged. The person query is closed on every path.
void TdtmKarrow::UpdateVisitorRecordWithMNIData(const QString &sVisitorMNINo, const QString &sUserName) {
  TNvMSQuery &person = JailMNI().qryMNI_Select;
  try {
    LinkMasterNameIndex(sVisitorMNINo, sUserName, QStringLiteral("Jail Visitor Record"), false);
    SetParamsAndOpen(&person, QStringLiteral("ECSOID"), sVisitorMNINo);
    if (person.isEmpty()) {
      person.close();
      return;
    }
    DataSet &v = qryVisit;
    if (v.state() == DataSetState::Browse) v.edit();
    auto copy = [&](const char *to, const char *from) { setCopied(v, to, person.fieldByName(QLatin1String(from)).value()); };
    // These columns share their names on both sides. The copies after this rename columns, such as
    // B_COUNTY to PLACEOFBIRTH.
    for (const char *c : {"FNAME", "MNAME", "LNAME", "RACE", "SEX", "HEIGHT", "HAIR", "EYES", "SSN", "SID"}) copy(c, c);
    copy("PLACEOFBIRTH", "B_COUNTY");
    copy("CITIZENSHIP", "CITIZEN_OF");
    setCopied(v, "WEIGHT", person.fieldByName(QStringLiteral("WEIGHT")).asInteger());
    copy("DRIVERLICENSENO", "IDNO");
    copy("FBI_ID", "FBI");
    copy("OCA_ID", "OCA");
    copy("PRINTS", "NCIC_FPC");
    copy("STATE_ID", "IDSTATE");
    const QString top = fieldText(person, "HENRY_TOP"), bottom = fieldText(person, "HENRY_BOT");
    // HENRY is written as "top/bottom" only when either part has text; otherwise the row keeps its
    // value.
    if (!top.isEmpty() || !bottom.isEmpty()) setCopied(v, "HENRY", top + QStringLiteral("/") + bottom);
    const QDateTime dob = person.fieldByName(QStringLiteral("DOB")).asDateTime();
    if (dob.isValid()) {
      setCopied(v, "DOB", dob);
      // AGE is reckoned from the DOB to now, and both are written only for a valid DOB.
      setCopied(v, "AGE", CalculateAge(dob, QDateTime::currentDateTime()));
    }
    QString houseNo, zip, state, city, street, quad;
    JailMNI().GetMNIPersonAddress(sVisitorMNINo, houseNo, zip, state, city, street, quad);
    setCopied(v, "HOUSENU", houseNo);
    setCopied(v, "QUAD", quad.trimmed());
    setCopied(v, "STREET", street);
    setCopied(v, "CITY", city);
    setCopied(v, "STATE", state);
    setCopied(v, "ZIP", zip);
    // Parts are joined with single spaces, and an empty part still leaves its space.
    setCopied(v, "PHYSICALADDRESS", QStringList{houseNo, quad.trimmed(), street, city, state, zip}.join(QLatin1Char(' ')));
    const QByteArray picture = GoGetPersonMugShot(sVisitorMNINo, QStringLiteral("F"));
    // An empty picture leaves the row's VPICTURE as it was.
    if (!picture.isEmpty()) setCopied(v, "VPICTURE", picture);
    v.post();
    person.close();
  } catch (const std::exception &e) {
    person.close();
    cancelPending(qryVisit);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / On Procedure : TdtmKarrow.UpdateVisitorRecordWithMNIData"), hv::ui::MsgKind::Error);
  }
}

// Answering No clears the expiration, comment and officer, and returns true. The row is left in
// edit, because post is not called on that path.
bool TdtmKarrow::SetDisallowExpirationTime(const std::function<void()> &post) {
  DataSet &v = qryVisit;
  if (v.state() == DataSetState::Browse) v.edit();
  if (hv::ui::messageDlg(QStringLiteral("Do you want to set an expiration time for disallowed visitation privileges ? "),
                         hv::ui::MsgKind::Information, hv::ui::mbYesNo) != hv::ui::mrYes) {
    v.fieldByName(QStringLiteral("DisAllowedExpirationDate")).clear();
    setCopied(v, "DisAllowedComment", QString());
    setCopied(v, "DisAllowedBy", QString());
    return true;
  }
  const QDateTime current = v.fieldByName(QStringLiteral("DisAllowedExpirationDate")).asDateTime();
  QDate date = current.isValid() ? current.date() : QDate();
  QTime time = current.isValid() ? current.time() : QTime();
  QString comment = fieldText(v, "DisAllowedComment");
  TDisallowProperties properties;
  if (date.isValid()) properties.ExpirationDate = QDateTime(date, QTime(0, 0));
  // The time is shown on 1899-12-30, the day timeOfDayNow uses for times of day.
  if (time.isValid()) properties.ExpirationTime = QDateTime(QDate(1899, 12, 30), time);
  properties.Comments = comment;
  bool cancelled = true;
  // The officer's values go into the row as he confirms them, and `post`
  // stores it before the dialog closes: refused, the dialog stays with
  // his values.
  ShowDisallowedExpirationDialog(properties, cancelled, [&](const TDisallowProperties &chosen) {
    // A chosen date with no valid time is stored at midnight of that date.
    const QTime chosenTime = chosen.ExpirationTime.isValid() ? chosen.ExpirationTime.time() : QTime(0, 0);
    setCopied(v, "DisAllowedExpirationDate", QDateTime(chosen.ExpirationDate.date(), chosenTime));
    setCopied(v, "DisAllowedComment", chosen.Comments);
    setCopied(v, "DisAllowedBy", xsKRUserName);
    if (post) post();
  });
  // True only when the dialog ended without being cancelled.
  return !cancelled;
}

bool TdtmKarrow::CheckForDisallowExpirationTime() {
  DataSet &v = qryVisit;
  // Only a row with STATUS 0 is checked. Any other status, a missing expiry, or one already
  // reached lets the visit go ahead.
  if (v.fieldByName(QStringLiteral("STATUS")).asInteger() != 0) return true;
  const QDateTime expiry = v.fieldByName(QStringLiteral("DisAllowedExpirationDate")).asDateTime();
  if (!expiry.isValid() || QDateTime::currentDateTime() >= expiry) return true;
  if (hv::ui::messageDlg(QStringLiteral("This Inmate has been placed on visitation restrictions until ") +
                             expiry.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("\r\nBy: ") +
                             fieldText(v, "DisAllowedBy") + QStringLiteral("\r\nComments: ") +
                             fieldText(v, "DisAllowedComment") + QStringLiteral("\r\n\r\n Do you wish to override? "),
                         hv::ui::MsgKind::Information, hv::ui::mbYesNo) != hv::ui::mrYes)
    return false;
  // Overriding clears the restriction in the row, but leaves it in edit for the caller to post.
  if (v.state() == DataSetState::Browse) v.edit();
  v.fieldByName(QStringLiteral("DisAllowedExpirationDate")).clear();
  setCopied(v, "DisAllowedComment", QString());
  setCopied(v, "DisAllowedBy", QString());
  return true;
}
