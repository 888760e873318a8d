// The copies of an event for its other persons, and the incident report
// made from an event.
#include <QDate>

#include <algorithm>

#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/restsonstored.h"
#include "foundation/db/translog.h"
#include "foundation/text/textroutines.h"
#include "platform/db/copiedvalue.h"
#include "platform/report/richtext.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/eventcopy.h"
#include "record_details/events/eventsinternal.h"
#include "record_details/events/faEvents.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace events_detail;

namespace {

QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }

// The event person columns an incident person takes.
const char *const kIncidentPersonColumns[] = {"LINKTOKR", "LINKINMNI", "LINKTOEVN", "LNAME",   "FNAME",   "PERSONTYPE",
                                              "EVNT_UNIQUEKEY", "MNAME", "PERECSOID", "ADDRESS", "CITY", "STATE",
                                              "ZIP", "PHONE", "STATEMENT", "ST_DATE", "ST_TIME", "RACE", "SEX",
                                              "HEIGHT", "WEIGHT", "HAIR", "EYES", "SSN"};

// A stored answer as the plain text it shows (rich text read through the
// rich-text reader; plain text stays as it is).
QString plainAnswer(const QString &stored) {
  if (hv::report::richTextKind(stored) == hv::report::RichTextKind::Plain) return stored;
  return hv::report::richPlainText(hv::report::readRichText(stored)).replace(u'\n', QStringLiteral("\r\n"));
}

// The columns of a person row the copy decides on (whether he is copied,
// whether he is asked about the incident, who he is) or writes: read
// before the questions, compared again where the copy is stored.
const char *const kCopyRestsOn[] = {"PERSONTYPE", "PERECSOID",    "EVNT_GENERATED", "INCDNT_GENERATED", "INCIDENTNO",
                                    "LINKTOEVN",  "LINKTOKR",     "LINKINMNI",      "INVOVLED_BOOKNO"};

const QString kPersonsChanged = QStringLiteral(
    "Another user has changed the persons involved in this event meanwhile. No copy of the event was made.");

// A value as read, the same whichever driver read it: a null as an empty
// text, a flag or number as its number, a text without trailing blanks.
QString readValue(const QVariant &v) {
  if (v.isNull() || !v.isValid()) return {};
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::UChar: return QString::number(v.toLongLong());
    default: break;
  }
  QString t = v.toString();
  while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
  return t;
}

// One person the event goes to, as found before anything is written.
struct TCopyPlan {
  QVector<QVariant> person;  // the event person's row
  QString type;              // "I", "O", "V"
  QString identity;          // MNI or personnel number
  QString bookNo;            // the inmate's booking (empty for officers and visitors)
  QString eventNo;           // the copy's number on that booking (empty for the others)
  int eventInt = 0;
  QString personKey;         // the KREVNPER row to mark
  bool addToIncident = false;
  QStringList shown;         // kCopyRestsOn as read before the questions
};

}  // namespace

QString TfraEvents::EventNarrative() {
  DataSet &ev = dtmKarrow->qryEvent;
  auto answer = [&ev](const char *field) { return plainAnswer(FieldText(ev, field)); };
  auto flag = [&ev](const char *field) {
    hv::db::Field *f = ev.findField(QLatin1String(field));
    return f && f->asBoolean();
  };
  QString where = QStringLiteral("N/A");
  if (flag("JAILHOSPITAL")) where = QStringLiteral("JAIL HOSPITAL");
  else if (flag("EMS")) where = QStringLiteral("E.M.S.");
  else if (flag("HOSPITAL_ER")) where = QStringLiteral("HOSPITAL_ER");
  else if (flag("MEDICALCLINIC")) where = QStringLiteral("MEDICAL CLINIC");
  const QStringList sections = {
      QStringLiteral("INJURIES SUFFERED BY STAFF: ") + answer("STAFFINJURIES"),
      QStringLiteral("INJURIES SUSTAINED BY THE INMATE DURING THE INCIDENT: ") + answer("INMATEINJURIES"),
      QStringLiteral("INJURIES NOTED ON INMATE PRIOR TO USE OF FORCE: ") + answer("PRIORINMATEINJURIES"),
      QStringLiteral("MEDICAL TREATMENT OFFERED TO INMATE: ") + answer("MEDICALTREATMENTOFFERED"),
      QStringLiteral("WHERE WAS TREATMENT RECEIVED?: ") + where,
      QStringLiteral("TYPE OF TREATMENT INMATE RECEIVED: ") + answer("MEDICALTREATMENTTYPE"),
      QStringLiteral("LIST MEDICAL PERSONNEL ADMINISTERING MEDICAL TREATMENT: ") + answer("TREATMENTPERSONAL"),
      QStringLiteral("NARRATIVE JUSTIFICATION FOR THE USE OF FORCE: ") + answer("USEOFFORCEJUSTIF"),
      QStringLiteral("ORAL INTERVIEW WITH INMATE INVOLVED: ") + answer("INMATEINTERVIEW"),
      QStringLiteral("EVENT COMMENTS: ") + answer("COMMENTS"),
  };
  return sections.join(QStringLiteral("\r\n\r\n"));
}

// ---- Copies for the persons ------------------------------------------------------------------

void TfraEvents::btnExptEventClick() {
  TdtmKarrow &dm = *dtmKarrow;
  // A save that fails ends the copy; its error reaches the caller's one
  // message.
  SaveEventAndPerson(QStringLiteral("Save So Far"));
  DataSet &ev = dm.qryEvent;
  DataSet &persons = dm.qryEvnPer;
  if (!ev.active() || ev.isEmpty() || !persons.active()) return;
  // On a copy made for another person, the persons and their copies hang
  // on its source event.
  const QString sourceKey = PersonsEventKey();
  // Every person of the event is linked to the source event's number,
  // booking and inmate, whichever booking shows it.
  const TPersonsEventLinks source = PersonsEventLinks(sourceKey);
  hv::db::Connection &db = dm.dbJAIL;

  // The incident of the source event, if it has one.
  QString incidentNo;
  {
    const auto rs = db.select(QStringLiteral("Select EVNT_UNIQUEKEY, INCIDENTNO from KRINCIDE WHERE EVNT_UNIQUEKEY = "
                                             ":EVNT_UNIQUEKEY"),
                              {{QStringLiteral("EVNT_UNIQUEKEY"), sourceKey}});
    if (!rs.rows.empty()) incidentNo = rs.rows.front().value(1).toString();
  }

  // First every person is looked up and every question asked; then the
  // copies, the marks and the incident persons are stored together.
  QList<TCopyPlan> plans;
  const auto rows = db.select(QStringLiteral("SELECT * FROM KREVNPER WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                              {{QStringLiteral("EVNT_UNIQUEKEY"), sourceKey}});
  auto col = [&rows](const QVector<QVariant> &row, const char *name) {
    for (int c = 0; c < rows.columns.size(); ++c)
      if (rows.columns[c].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return row[c];
    return QVariant();
  };
  const auto restsOn = [&col](const QVector<QVariant> &row) {
    QStringList values;
    for (const char *c : kCopyRestsOn) values << readValue(col(row, c));
    return values;
  };
  for (const auto &row : rows.rows) {
    if (col(row, "EVNT_GENERATED").toBool()) continue;  // the event's own inmate always is
    TCopyPlan plan;
    plan.person = row;
    plan.shown = restsOn(row);
    plan.type = col(row, "PERSONTYPE").toString().trimmed().toUpper();
    const QString id = col(row, "PERECSOID").toString();
    if (plan.type == QLatin1String("I")) {
      const auto found = db.select(QStringLiteral("Select ECSOID, BookNo from Karrow where ECSOID = :ECSOID"),
                                   {{QStringLiteral("ECSOID"), id}});
      if (found.rows.empty()) {
        // Not in custody: no copy, the officer is told who and why (a
        // released inmate's booking is in the history).
        const auto history = db.select(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE ECSOID = :ECSOID"),
                                       {{QStringLiteral("ECSOID"), id}});
        const bool released = !history.rows.empty() && history.rows.front().value(0).toInt() > 0;
        const QString who = FormatPersonName(col(row, "FNAME").toString(), col(row, "MNAME").toString(),
                                             col(row, "LNAME").toString(), QString());
        hv::ui::warningBox(QStringLiteral("Inmate [") + who +
                           (released ? QStringLiteral("] has been released") : QStringLiteral("] has no booking")) +
                           QStringLiteral(": no copy of this event was made for this inmate."));
        continue;
      }
      plan.identity = found.rows.front().value(0).toString();
      plan.bookNo = found.rows.front().value(1).toString();
      // A first number; the insert takes the next free one if it is gone.
      plan.eventNo = JailGetNextNumber().KRGetNextEventNo(plan.bookNo, plan.eventInt);
    } else if (plan.type == QLatin1String("O")) {
      const auto found = db.select(QStringLiteral("Select PERNO from  EMPMAST..EMPMAST where PERNO = :ECSOID"),
                                   {{QStringLiteral("ECSOID"), id}});
      plan.identity = found.rows.empty() ? QString() : found.rows.front().value(0).toString();
    } else {
      const auto found = db.select(QStringLiteral("Select VECSOID from KRVISIT where VECSOID = :ECSOID"),
                                   {{QStringLiteral("ECSOID"), id}});
      plan.identity = found.rows.empty() ? QString() : found.rows.front().value(0).toString();
    }
    const auto match = db.select(QStringLiteral("Select UNIQUEKEY from KREVNPER Where PERECSOID = :PERECSOID AND "
                                                "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                                 {{QStringLiteral("PERECSOID"), plan.identity},
                                  {QStringLiteral("EVNT_UNIQUEKEY"), sourceKey}});
    if (match.rows.empty()) {
      hv::ui::warningBox(QStringLiteral("No record found in KREVNPER database"));
      continue;
    }
    if (match.rows.size() > 1) {
      hv::ui::warningBox(QStringLiteral("More than one record found."));
      continue;
    }
    plan.personKey = match.rows.front().value(0).toString();
    if (!col(row, "INCDNT_GENERATED").toBool() && !incidentNo.isEmpty())
      plan.addToIncident =
          hv::ui::messageDlg(QStringLiteral("Add this inmate to incident report ") + incidentNo + QStringLiteral(" ?"),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes;
    plans << plan;
  }
  if (plans.isEmpty()) return;

  DataSet &add = dm.qryAddEvent;
  try {
    // The copies are decided again where they are stored, once every
    // question has been answered: under the source event's record lock
    // (which every delete of the event takes too), the event must still be
    // stored, its incident still the one asked about, and each person to
    // be copied still as read before the questions; otherwise nothing is
    // written and the officer is told once.
    const TParentRecordLock eventLock(db, QStringLiteral("KREVENT"), sourceKey);
    InJailTransaction([&] {
      RequireEventStored(sourceKey);
      const auto stored = db.select(QStringLiteral("SELECT * FROM KREVNPER WITH (UPDLOCK, HOLDLOCK) WHERE "
                                                   "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                                    {{QStringLiteral("EVNT_UNIQUEKEY"), sourceKey}});
      auto storedCol = [&stored](const QVector<QVariant> &row, const char *name) {
        for (int c = 0; c < stored.columns.size(); ++c)
          if (stored.columns[c].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return row[c];
        return QVariant();
      };
      for (const TCopyPlan &plan : plans) {
        const QString planned = col(plan.person, "UNIQUEKEY").toString();
        const auto row = std::find_if(stored.rows.cbegin(), stored.rows.cend(), [&](const QVector<QVariant> &r) {
          return storedCol(r, "UNIQUEKEY").toString() == planned;
        });
        QStringList values;
        if (row != stored.rows.cend())
          for (const char *name : kCopyRestsOn) values << readValue(storedCol(*row, name));
        if (row == stored.rows.cend() || values != plan.shown) throw hv::db::RowNotChangedError(kPersonsChanged);
      }
      if (std::any_of(plans.cbegin(), plans.cend(), [](const TCopyPlan &p) { return p.addToIncident; })) {
        const auto incident = db.select(QStringLiteral("Select INCIDENTNO from KRINCIDE WITH (UPDLOCK, HOLDLOCK) WHERE "
                                                       "EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                                        {{QStringLiteral("EVNT_UNIQUEKEY"), sourceKey}});
        if (incident.rows.empty() || incident.rows.front().value(0).toString() != incidentNo)
          throw hv::db::RowNotChangedError(kPersonsChanged);
      }
      for (const TCopyPlan &plan : plans) {
        if (!add.active()) add.open();
        add.append();
        auto set = [&add](const char *field, const QVariant &value) {
          hv::db::setCopied(add, QLatin1String(field), value);
        };
        set("BOOKNO", plan.bookNo);
        set("ECSOID", plan.identity);
        set("REPORTDATE", today());
        set("REPORTTIME", timeOfDayNow());
        set("LINK_TO_KREVNPER", sourceKey);
        set("UNIQUEKEY", GenerateUniqueKey());
        for (const QString &c : EventCopyColumns()) set(qPrintable(c), ev.fieldByName(c).value());
        if (plan.type == QLatin1String("I")) {
          set("EVENTNO", plan.eventNo);
          set("EVENTINT", plan.eventInt);
          PostWithRecordNumber(add, TRecordNumberKind::Event);
        } else {
          set("EVENTNO", QString());
          set("EVENTINT", 0);
          add.post();
        }
        db.execute(QStringLiteral("UPDATE KREVNPER SET LINKTOEVN = :LINKTOEVN, LINKTOKR = :LINKTOKR, LINKINMNI = "
                                  ":LINKINMNI, INVOVLED_BOOKNO = CASE WHEN :ISINMATE = 1 THEN :BOOKNO ELSE "
                                  "INVOVLED_BOOKNO END, EVNT_GENERATED = 1 WHERE UNIQUEKEY = :UNIQUEKEY"),
                   {{QStringLiteral("LINKTOEVN"), source.eventNo},
                    {QStringLiteral("LINKTOKR"), source.bookNo},
                    {QStringLiteral("LINKINMNI"), source.mniNo},
                    {QStringLiteral("ISINMATE"), plan.type == QLatin1String("I") ? 1 : 0},
                    {QStringLiteral("BOOKNO"), plan.bookNo},
                    {QStringLiteral("UNIQUEKEY"), plan.personKey}});
        if (plan.addToIncident) {
          QStringList names, binds;
          hv::db::ParamValues params;
          auto bind = [&](const QString &name, const QVariant &value) {
            names << name;
            binds << u':' + name;
            params.append({name, value});
          };
          bind(QStringLiteral("UNIQUEKEY"), GenerateUniqueKey());
          bind(QStringLiteral("INCIDENTNO"), incidentNo);
          bind(QStringLiteral("VIC_UPDATE"), false);
          // The person's links as just stored, not as they were read.
          for (const char *c : kIncidentPersonColumns) {
            const QLatin1String name(c);
            bind(name, name == QLatin1String("LINKTOKR")    ? QVariant(source.bookNo)
                       : name == QLatin1String("LINKINMNI") ? QVariant(source.mniNo)
                       : name == QLatin1String("LINKTOEVN") ? QVariant(source.eventNo)
                                                            : col(plan.person, c));
          }
          bind(QStringLiteral("INVOLVED_BOOKNO"), plan.bookNo);
          db.execute(QStringLiteral("INSERT INTO KRINCPER (%1) VALUES (%2)")
                         .arg(names.join(QStringLiteral(", ")), binds.join(QStringLiteral(", "))),
                     params);
          db.execute(QStringLiteral("UPDATE KREVNPER SET INCDNT_GENERATED = 1, INCIDENTNO = :INCIDENTNO WHERE "
                                    "UNIQUEKEY = :UNIQUEKEY"),
                     {{QStringLiteral("INCIDENTNO"), incidentNo}, {QStringLiteral("UNIQUEKEY"), plan.personKey}});
        }
      }
    });
  } catch (...) {
    // Nothing was stored: no copy shows, the persons read as stored.
    try {
      CancelPending(add);
      add.close();
      persons.refresh();
    } catch (...) {
    }
    throw;
  }
  add.close();
  persons.refresh();
  persons.first();
}

// ---- The incident of the event -------------------------------------------------------------------

void TfraEvents::bbAddIncidentClick() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &ev = dm.qryEvent;
  try {
    if (!EventHasMinimalInfo()) return;
    if (hv::ui::messageDlg(QStringLiteral("Add New Incident Report To Global Incidents?"), hv::ui::MsgKind::Information,
                           hv::ui::mbYesNo) != hv::ui::mrYes)
      return;
    // The incident is made from the event as stored, under the event's
    // lock: an event the window only shows goes into edit for it (its
    // lock taken, the row read again), so that no other workstation
    // changes the event or makes its incident meanwhile; a lock another
    // workstation holds is told and nothing is made. It is let go once the
    // incident is stored (or not made).
    const bool onlyShown = ev.state() == DataSetState::Browse;
    const QString eventKey = FieldText(ev, "UNIQUEKEY");
    if (onlyShown) {
      try {
        ev.edit();
      } catch (const ENvDBLockError &) {
        throw;
      } catch (const std::exception &) {
        if (!RowGone(ev, eventKey)) throw;
        hv::ui::warningBox(QStringLiteral("This event no longer exists: another user has deleted it."));
        return;
      }
    }
    const auto letGo = [&] {
      if (onlyShown && ev.state() == DataSetState::Edit && !ev.modified()) ev.cancel();
    };
    // What the officer saw may have changed: the event as read again must
    // still hold what an incident needs.
    if (onlyShown && !EventHasMinimalInfo()) {
      letGo();
      return;
    }
    TIncidentFromEventData d;
    try {
      hv::ui::BusyCursor busy;
      // The event as typed is stored first (no audit row of its own), and
      // stays in edit under its lock: the window still takes input.
      StoreEvent({});
      DataSet &booking = dm.xsJailTableInUse ? *dm.xsJailTableInUse : dm.tblKarrow;
      DataSet &current = dm.tblKarrow;
      auto b = [&booking](const char *f) { return FieldText(booking, f); };
      auto k = [&current](const char *f) { return FieldText(current, f); };
      auto e = [&ev](const char *f) { return FieldText(ev, f); };
      auto when = [&ev](const char *f) { return ev.fieldByName(QLatin1String(f)).asDateTime(); };
      d.EventUniqueKey = e("UNIQUEKEY");
      d.BookNo = dm.xsKRNO;
      d.MNINo = dm.xsKRMNINO;
      d.EventNo = dm.xsKREVNNO;
      d.AccessLevel = dm.xsKRINSIDAccessLevel;
      d.UserName = dm.xsKRUserName;
      d.LName = b("LNAME");
      d.FName = b("FNAME");
      d.MName = b("MNAME");
      d.Location = e("LOCATION");
      d.FK_CfgMove = e("FK_CFGMOVE");
      d.RepOffName = e("REPOFFNAME");
      d.RepOffNo = e("REPOFFNO");
      d.SupOffName = e("SUPOFFNAME");
      d.SupOffNo = e("SUPOFFNO");
      d.PhysicalAddress = k("PHYSICALADDRESS");
      d.City = k("CITY");
      d.State = k("STATE");
      d.Zip = k("ZIP");
      d.Phone = k("PHONE");
      d.Race = k("RACE");
      d.Sex = k("SEX");
      d.Height = k("HEIGHT");
      d.Hair = k("HAIR");
      d.Eyes = k("EYES");
      d.SSN = k("SSN");
      d.FacilityID = dm.xsFacilityID;
      d.FacilityDesc = dm.xsFacilityDesc;
      d.Narrative = EventNarrative();
      d.Weight = current.active() && !current.isEmpty() ? current.fieldByName(QStringLiteral("WEIGHT")).asInteger() : 0;
      d.ReportedOnDate = when("REPORTDATE");
      d.ReportedOnTime = when("REPORTTIME");
      d.OccurFromDate = when("OCCURFROMD");
      d.OccurFromTime = when("OCCURFROMT");
      d.OccurToDate = when("OCCURTOD");
      d.OccurToTime = when("OCCURTOT");
    } catch (...) {
      letGo();
      throw;
    }
    const QString book = BookingText("BOOKNO"), person = BookingText("ECSOID");
    TdtmKRIncident &incident = KRIncident();
    // The audit row is stored with the new incident, and only then.
    bool done = false;
    try {
      done = incident.AddIncidentFromOutside(
          d,
          [&](hv::db::Connection &tx) {
            hv::inmatedetails::WriteKarrowTransLogIn(tx, book, person, incident.xsIncidentNo,
                                                     QStringLiteral("Add Incident Report"), QStringLiteral("KRINCIDE"),
                                                     etAdd);
          },
          letGo);
    } catch (...) {
      letGo();
      throw;
    }
    letGo();
    // The event has an incident also when another workstation made it (the
    // officer declined to open it, or the add was refused for it).
    if (!done && !eventKey.isEmpty()) {
      try {
        done = !dm.dbJAIL
                    .select(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :EVNT_UNIQUEKEY"),
                            {{QStringLiteral("EVNT_UNIQUEKEY"), eventKey}})
                    .rows.empty();
      } catch (const std::exception &) {
        // Unreadable now: the add told its own failure; the buttons stay.
      }
    }
    if (done) SetIncidentForThisEvent(true);
  } catch (const std::exception &e) {
    warn(e, "bbAddIncidentClick");
  }
  try {
    if (dm.qryEvnPer.active()) RefreshAndRelocate(&dm.qryEvnPer);
  } catch (const std::exception &e) {
    warn(e, "bbAddIncidentClick");
  }
}
