// The record window's Cases, Events, Incidents and All Victims actions:
// what each enables on, the sealed-case guard of the cases, the automatic
// first-appearance movement of a new case, the two kinds of event delete,
// the grids' colours and what they hide from an officer without the right.
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>

#include <optional>
#include <vector>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/eventsalong.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/toggleflag.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jail/krlib.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/validation/jailpermissions.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/sys/abort.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/refusal.h"
#include "record_actions/bookingcontext.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/incidentscommon.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordentrypoints.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::Action;

namespace {

bool fa(const QString &level) { return level == QLatin1String("FA"); }

QString text(DataSet &ds, const char *name) {
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f ? f->asString() : QString();
}
bool flag(DataSet &ds, const char *name) {
  hv::db::Field *f = ds.findField(QLatin1String(name));
  return f && f->asBoolean();
}
bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }

int countOf(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params) {
  const auto rs = db.select(sql, params);
  return rs.rows.empty() ? 0 : rs.rows.front().value(0).toInt();
}

const QString kNoRecordsToView = QStringLiteral("There are no records available to view.");

// Handlers whose errors are dropped: the text goes to the error log.
template <typename Body>
void ignoringErrors(const char *handler, Body &&body) {
  try {
    body();
  } catch (const std::exception &e) {
    WriteErrorLog(QStringLiteral("TfrmKRInmRecView"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TfrmKRInmRecView.") +
                      QLatin1String(handler),
                  0);
  }
}

// A refused or declined step inside a transaction: rolls it back quietly
// (the officer has been told already).
struct TRefused : std::exception {
  const char *what() const noexcept override { return "refused"; }
};

// What a source event takes along: its incident persons and incidents,
// its persons, every inmate's copy and the reports and warnings filed
// under each (under the event itself too); the event's own row when
// `withEvent`.
void ReadEventWithCopies(TdtmKarrow &dm, hv::db::RowsAsRead &along, const QString &eventKey, bool withEvent) {
  const hv::db::ParamValues p{{QStringLiteral("EventKey"), eventKey}};
  along.read(QStringLiteral("KRINCPER"), QStringLiteral("EVNT_UNIQUEKEY = :EventKey or UNIQUEKEY = :EventKey"), p);
  along.read(QStringLiteral("KRINCIDE"), QStringLiteral("EVNT_UNIQUEKEY = :EventKey or UNIQUEKEY = :EventKey"), p);
  along.read(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :EventKey"), p);
  if (withEvent) {
    ReadEventsWithTheirReports(dm, along, QStringLiteral("LINK_TO_KREVNPER = :EventKey or UNIQUEKEY = :EventKey"), p);
  } else {
    ReadReportsFiledUnder(dm, along, QStringLiteral("UNIQUEKEY = :EventKey"), p);
    ReadEventsWithTheirReports(dm, along, QStringLiteral("LINK_TO_KREVNPER = :EventKey"), p);
  }
}

// A source event with everything that hangs on it, as stored now.
void DeleteEventWithCopies(TdtmKarrow &dm, const QString &eventKey) {
  hv::db::RowsAsRead along(dm.dbJAIL);
  ReadEventWithCopies(dm, along, eventKey, true);
  DeleteTakenAlong(dm, along);
}

// An event as stored: its row, its person rows, and how many copies,
// incidents, disciplinary reports and warnings hang on it.
struct TStoredEvent {
  std::vector<QVector<QVariant>> event, persons;
  int attached = 0;
  bool operator==(const TStoredEvent &o) const {
    return event == o.event && persons == o.persons && attached == o.attached;
  }
};

TStoredEvent readStoredEvent(hv::db::Connection &db, const QString &bookNo, const QString &eventNo,
                             const QString &eventKey) {
  const hv::db::ParamValues key{{QStringLiteral("EventKey"), eventKey}};
  TStoredEvent stored;
  stored.event = db.select(QStringLiteral("SELECT * FROM KREVENT WHERE UNIQUEKEY = :EventKey"), key).rows;
  stored.persons =
      db.select(QStringLiteral("SELECT * FROM KREVNPER WHERE EVNT_UNIQUEKEY = :EventKey ORDER BY UNIQUEKEY"), key).rows;
  const hv::db::ParamValues all{{QStringLiteral("EventKey"), eventKey},
                                {QStringLiteral("BookNo"), bookNo},
                                {QStringLiteral("EventNo"), eventNo}};
  for (const char *sql :
       {"SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :EventKey",
        "SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :EventKey OR (BOOKNO = :BookNo AND LINK_EVNTNO = :EventNo)",
        "SELECT COUNT(*) FROM KRINCPER WHERE EVNT_UNIQUEKEY = :EventKey",
        "SELECT COUNT(*) FROM KRDISPLN WHERE BOOKNO = :BookNo AND EVENTNO = :EventNo",
        "SELECT COUNT(*) FROM KRTICKET WHERE BOOKNO = :BookNo AND EVENTNO = :EventNo"}) {
    const QString text = QLatin1String(sql);
    hv::db::ParamValues used;
    for (const auto &p : all)
      if (text.contains(u':' + p.first)) used.append(p);
    const auto rs = db.select(text, used);
    stored.attached += rs.rows.empty() ? 0 : rs.rows.front().value(0).toInt();
  }
  return stored;
}

const char *const kJudgeBondFields[] = {"BONDCASH", "BONDANY", "BONDPRO", "BONDPTRIQ", "BONDROR", "BONDPTR"};
const char *const kLeoBondFields[] = {"LEO_ROR",     "LEO_OPTION3", "LEO_OPTION4", "LEO_OPTION5", "LEO_OPTION6",
                                      "LEO_OPTION7", "LEO_OPTION8", "LEO_OPTION9", "LEO_OPTION10"};

}  // namespace

// ---- The sealed-case guard ------------------------------------------------------------

bool TfrmKRInmRecView::CanEditSealedCase() const {
  if (JailPermissionsReader::HasViewSealedFullAccess()) return true;
  DataSet &c = dtmKarrow->qryCases;
  return !(hasRow(c) && flag(c, "Seal"));
}

void TfrmKRInmRecView::CasesBeforeEdit(DataSet &) {
  if (!CanEditSealedCase()) hv::sys::Abort();
  TdtmKarrow &dm = *dtmKarrow;
  dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = dm.xdBONDAMOUNTSTOTAL = 0;
}

void TfrmKRInmRecView::RemoveBondOptionsFromGrid(const QString &sFieldName, const QString &sLabel,
                                                 const QString &AIdent) {
  const QString option =
      dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("UserStrings"), AIdent, QString()) : QString();
  hv::ui::DataGrid *grid = fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
  QList<hv::ui::DataColumn> cols = grid->columns();
  for (int i = 0; i < cols.size(); ++i) {
    if (cols[i].fieldName.compare(sFieldName, Qt::CaseInsensitive) != 0) continue;
    if (option.isEmpty())
      cols.removeAt(i);
    else
      cols[i].title = sLabel + option;
    grid->setColumns(cols);
    return;
  }
}

// ---- Cases ------------------------------------------------------------------------------

void TfrmKRInmRecView::actViewCasesExecute() {
  if (!CanEditSealedCase() || !DetailFrameAvailable(dfkCase)) return;
  TdtmKarrow &dm = *dtmKarrow;
  ignoringErrors("actViewCasesExecute", [&] {
    dm.qryCases.beforeEdit = FSavedOnBeforeEdit;
    try {
      // The view's audit row only for a case whose window opens.
      ViewDetails(ActiveTab(), false, [&] {
        dm.WriteKarrowTransLog(dm.xsKRNO, dm.xsKRMNINO, text(dm.qryCases, "CASENO"),
                               QStringLiteral("View Case Record"), QStringLiteral("KRCASE"), etView);
      });
    } catch (...) {
      dm.qryCases.beforeEdit = [this](DataSet &d) { CasesBeforeEdit(d); };
      throw;
    }
    dm.qryCases.beforeEdit = [this](DataSet &d) { CasesBeforeEdit(d); };
  });
}

bool TfrmKRInmRecView::ShowAddedRecord(DataSet &dataSet, int frame, const QString &table, TRecordNumberKind kind,
                                       const QString &numberField, const QString &note2, int *windowResult) {
  TdtmKarrow &dm = *dtmKarrow;
  const TBookingActionContext ctx = TBookingActionContext::forSignedInOfficer(dm);
  const QString key = dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
  auto audit = [&](const QString &number) {
    ctx.audit(dm.xsKRNO, dm.xsKRMNINO, number, note2, table, etAdd);
  };
  int detailsResult = hv::ui::mrCancel;
  {
    // The window's save that first stores the record writes its audit
    // row, in the save's transaction.
    const TFirstStoreStep added(kind, key, [&](DataSet &stored) { audit(stored.fieldByName(numberField).asString()); });
    detailsResult = ViewDetails(frame, true);
  }
  if (windowResult) *windowResult = detailsResult;
  const bool pending = dataSet.state() == DataSetState::Insert &&
                       dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).asString() == key;
  if (pending) {
    if (detailsResult == hv::ui::mrCancel) {
      dataSet.cancel();
      return false;
    }
    // Stored with its number taken as it is inserted, and its audit row
    // with it.
    InBookingTransaction(dm, {&dataSet}, [&] {
      PostWithRecordNumber(dataSet, kind);
      audit(dataSet.fieldByName(numberField).asString());
    });
    return true;
  }
  // The details window stored the record (with its audit row), or dropped
  // it.
  const auto stored = dm.dbJAIL.select(
      QStringLiteral("SELECT %1 FROM %2 WHERE UNIQUEKEY = :UniqueKey").arg(numberField, table),
      {{QStringLiteral("UniqueKey"), key}});
  return !stored.rows.empty();
}

void TfrmKRInmRecView::actAddCasesExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &cases = dm.qryCases;
  if (!DetailFrameAvailable(dfkCase)) return;
  ignoringErrors("actAddCasesExecute", [&] {
    if (!dm.AddCaseRec()) return;
    cases.beforeEdit = FSavedOnBeforeEdit;
    struct Reinstall {
      TfrmKRInmRecView *w;
      ~Reinstall() { dtmKarrow->qryCases.beforeEdit = [w = w](DataSet &d) { w->CasesBeforeEdit(d); }; }
    } reinstall{this};
    const QString caseKey = text(cases, "UniqueKey");
    dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = dm.xdBONDAMOUNTSTOTAL = 0;
    // A cancelled add leaves no case, no "Add Case Record" row and no
    // movement (the case window writes its own cancel row).
    int result = hv::ui::mrCancel;
    if (!ShowAddedRecord(cases, ActiveTab(), QStringLiteral("KRCASE"), TRecordNumberKind::Case,
                         QStringLiteral("CASENO"), QStringLiteral("Add Case Record"), &result) ||
        result == hv::ui::mrCancel)
      return;

    // One open first appearance per booking: a flag never set counts as
    // not set.
    const int open =
        countOf(dm.dbJAIL,
                       QStringLiteral("SELECT COUNT (*) AS \"Counted\"  FROM KRMove  WHERE BookNo = :BookNo "
                                      " AND FirstAppear = 1  AND COALESCE(Complete, 0) = 0 "
                                      " AND COALESCE(Canceled, 0) = 0 "),
                       {{QStringLiteral("BookNo"), dm.xsKRNO}});
    if (open != 0) return;

    DataSet &move = dm.qryKRMove;
    if (!move.active())
      AddWhereToQuery(&dm.qryKRMove, QStringLiteral("M.BOOKNO = :MOVEBOOKNO"), {{QStringLiteral("MOVEBOOKNO"), dm.xsKRNO}});
    DataSet &booking = Booking();
    int moveInt = 0;
    const QString moveNo = JailGetNextNumber().KRGetNextMoveNo(text(booking, "BookNo"), moveInt);
    if (moveNo.isEmpty()) return;
    move.append();
    auto set = [&](const char *n, const QVariant &v) { hv::db::setCopied(move, QLatin1String(n), v); };
    set("BOOKNO", dm.xsKRNO);
    set("ECSOID", dm.xsKRMNINO);
    set("MOVENO", moveNo);
    set("MOVEInt", moveInt);
    set("DATE", QDateTime(QDate::currentDate(), QTime(0, 0)));
    set("TIME", QDateTime(QDate(1899, 12, 30), QTime::currentTime()));
    set("FACICODE", dm.xsFacilityID);
    set("FACILITY", dm.xsFacilityDesc);
    set("MoveLink", caseKey);
    set("SSN", booking.fieldByName(QStringLiteral("SSN")).value());
    set("APPROX_AGE", booking.fieldByName(QStringLiteral("AGE")).asInteger());
    set("DEST", QStringLiteral("First Appearance Automatic Entry (Complete Schedule When Info Available)"));
    set("CANCELED", false);
    set("FIRSTAPPEAR", true);
    set("TRANSREQ", true);
    set("COMPLETE", false);
    set("MOVETYPE", QStringLiteral("F"));
    set("RELEASED", false);
    const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(dm.xsKRUserName) : QString();
    set("CreatedByFKey", JailEmpMast().GetEmployeeUniqueKey(perNo));
    try {
      PostMovementWithNumber(move);
    } catch (...) {
      if (move.state() == DataSetState::Insert) move.cancel();
      throw;
    }
  });
}

void TfrmKRInmRecView::actDeleteCasesExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  ignoringErrors("actDeleteCasesExecute", [&] {
    const QString caseNo = text(dm.qryCases, "CASENO");
    dm.xdBONJUDAMOUNTTOTAL = dm.xdBONLEOAMOUNTTOTAL = dm.xdBONDAMOUNTSTOTAL = 0;
    const QString bookNo = text(Booking(), "BOOKNO"), personNo = text(Booking(), "ECSOID");
    // Written with the delete, in its transaction: never for a refused or
    // declined delete, and a row that cannot be written deletes nothing.
    dm.DeleteCaseRecord(bookNo, caseNo, [&] {
      dm.WriteKarrowTransLogIn(dm.dbJAIL, bookNo, personNo, caseNo, QStringLiteral("Delete Case Record"),
                               QStringLiteral("KRCASE"), etDelete);
    });
  });
}

void TfrmKRInmRecView::CaseStateExecute(int iWhatToDo) {
  ignoringErrors("CaseStateExecute", [&] {
    if (!hasRow(dtmKarrow->qryCases)) {
      hv::ui::informationBox(kNoRecordsToView);
      return;
    }
    dtmKarrow->OpenCloseOrCancelCase(iWhatToDo);
  });
}

bool TfrmKRInmRecView::CanEditCaseInGrid() const {
  TdtmKarrow &dm = *dtmKarrow;
  return !dm.xbViewMode && fa(dm.xsAdd_EditCasesAccess) && fa(dm.xsKRAccessLevel) &&
         (!dm.xbIsRelease || fa(dm.xsEditReleasedInmate));
}

void TfrmKRInmRecView::CasesGridExcludeFromLiveScanClick(bool toggle) {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &cases = dm.qryCases;
  if (!hasRow(cases)) return;
  if (toggle && !CanEditCaseInGrid()) return;
  const bool editing = cases.state() == DataSetState::Edit || cases.state() == DataSetState::Insert;
  try {
    if (toggle) {
      // The box as the grid shows it is switched (a case another
      // workstation marked meanwhile is told, not unmarked).
      const QString box = QStringLiteral("ExcludeFromLiveScan");
      try {
        // The click rests on the case as the grid shows it: another
        // workstation's change of a shown column refuses it.
        QStringList shown;
        for (const hv::ui::DataColumn &c : fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1->columns())
          if (c.fieldName.compare(box, Qt::CaseInsensitive) != 0 && cases.findField(c.fieldName) &&
              !cases.fieldByName(c.fieldName).calculated())
            shown << c.fieldName;
        if (!SetOppositeOfShown(cases, box, ShownFlag(cases, box), [&] { return EditAsShown(cases, shown); })) return;
      } catch (const hv::sys::EAbort &) {
        return;  // the sealed-case guard refuses silently
      }
    }
    QList<DataSet *> rows{&cases};
    if (flag(cases, "ExcludeFromLiveScan")) {
      // The charges of this case, whichever case they were open for.
      SetParamsAndOpen(&dm.qryCharges, QStringLiteral("BookNo;CaseNo"),
                       QVariantList{text(cases, "BOOKNO"), text(cases, "CASENO")});
      rows << &dm.qryCharges;
    }
    // Every charge of the case follows it, each one posted, with the case.
    InBookingTransaction(dm, rows, [&] {
      if (rows.contains(&dm.qryCharges)) {
        DataSet &charges = dm.qryCharges;
        for (int row = 0; row < charges.recordCount(); ++row) {
          charges.setRecNo(row);
          charges.edit();
          charges.fieldByName(QStringLiteral("ExcludeFromLiveScan")).setValue(true);
          charges.post();
        }
      }
      if (!editing || toggle) {
        if (cases.state() == DataSetState::Browse) cases.edit();
        cases.post();
      }
    });
  } catch (const std::exception &e) {
    // A case or charge held by another workstation (or any other refusal)
    // is told once, as the popup's flags tell it; an edit this click began
    // is let go.
    if (!editing && cases.state() != DataSetState::Browse) cases.cancel();
    hv::ui::warningBox(hv::ui::exceptionText(e));
  }
}

// ---- Events -----------------------------------------------------------------------------

void TfrmKRInmRecView::actViewEventExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  if (!DetailFrameAvailable(dfkEvent)) return;
  ignoringErrors("actViewEventExecute", [&] {
    // The view's audit row only for an event whose window opened, with
    // the number of the event it showed.
    std::optional<QString> shown;
    ViewDetails(ActiveTab(), false, [&] { shown = text(dm.qryEvent, "EVENTNO"); });
    if (shown)
      dm.WriteKarrowTransLog(dm.xsKRNO, dm.xsKRMNINO, *shown, QStringLiteral("View Event Record"),
                             QStringLiteral("KREVENT"), etView);
  });
}

void TfrmKRInmRecView::actAddEventExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  if (!DetailFrameAvailable(dfkEvent)) return;
  if (!dm.AddEventRec()) return;
  const QString eventNo = text(dm.qryEvent, "EVENTNO");
  const QString eventKey = text(dm.qryEvent, "UNIQUEKEY");
  const QString bookNo = dm.xsKRNO;
  // What is kept is decided on what was stored, not on how the window
  // closed: an event still as the add stored it (never saved, copied,
  // given an incident, a person, a statement, a report or a warning) is
  // taken back with the inmate it was stored with, and writes no audit
  // row; any other is kept.
  std::optional<TStoredEvent> added;
  try {
    added = readStoredEvent(dm.dbJAIL, bookNo, eventNo, eventKey);
  } catch (const std::exception &e) {
    WriteErrorLog(QStringLiteral("TfrmKRInmRecView"),
                  hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TfrmKRInmRecView.actAddEventExecute"), 0);
  }
  ViewDetails(ActiveTab(), true);
  bool takenBack = false;
  if (added) {
    try {
      InBookingTransaction(dm, {}, [&] {
        if (!(readStoredEvent(dm.dbJAIL, bookNo, eventNo, eventKey) == *added)) return;
        DeleteEventWithCopies(dm, eventKey);
        takenBack = true;
      });
    } catch (const std::exception &e) {
      takenBack = false;
      WriteErrorLog(QStringLiteral("TfrmKRInmRecView"),
                    hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TfrmKRInmRecView.actAddEventExecute"), 0);
    }
  }
  // An event the window itself deleted (its own inmate's row taken out
  // takes the event along) was not kept either: no add row for it.
  if (!takenBack) {
    try {
      takenBack = dm.dbJAIL
                      .select(QStringLiteral("SELECT UNIQUEKEY FROM KREVENT WHERE UNIQUEKEY = :EventKey"),
                              {{QStringLiteral("EventKey"), eventKey}})
                      .rows.empty();
    } catch (const std::exception &e) {
      WriteErrorLog(QStringLiteral("TfrmKRInmRecView"),
                    hv::ui::exceptionText(e) + QStringLiteral(" / Procedure : TfrmKRInmRecView.actAddEventExecute"), 0);
    }
  }
  if (takenBack) {
    if (dm.qryEvent.active()) dm.qryEvent.refresh();
    return;
  }
  dm.WriteKarrowTransLog(dm.xsKRNO, dm.xsKRMNINO, eventNo, QStringLiteral("Add Event Record"),
                         QStringLiteral("KREVENT"), etAdd);
}

void TfrmKRInmRecView::actDeleteEventExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  DataSet &event = dm.qryEvent;
  const QString level = dtmAccess ? dtmAccess->GetAccessLevel(dm.xsKRUserName.trimmed(), QStringLiteral("JAIL"),
                                                              QStringLiteral("KARROW"), QStringLiteral("KRDELETEEVENTS"))
                                  : QString();
  if (!fa(level)) {
    hv::ui::warningBox(QStringLiteral("You do not have access rights to delete events."));
    if (event.active()) event.refresh();
    return;
  }
  if (!hasRow(event)) {
    dm.DeleteEventRec();  // tells the officer there is nothing to delete
    return;
  }
  const QString eventNo = text(event, "EVENTNO");
  const QString eventKey = text(event, "UNIQUEKEY");
  const QString sourceKey = text(event, "LINK_TO_KREVNPER").trimmed();
  const TBookingActionContext ctx = TBookingActionContext::forSignedInOfficer(dm);
  hv::db::Connection &db = dm.dbJAIL;
  try {
    if (!sourceKey.isEmpty()) {
      // This inmate's copy of an event of several inmates: his persons and
      // incident persons of the source event, then his copy.
      const hv::db::ParamValues p{{QStringLiteral("EventKey"), sourceKey},
                                  {QStringLiteral("ECSOID"), text(event, "ECSOID")}};
      hv::db::RowsAsRead along(db);
      along.read(QStringLiteral("KRINCPER"), QStringLiteral("EVNT_UNIQUEKEY = :EventKey and PERECSOID = :ECSOID"), p);
      along.read(QStringLiteral("KREVNPER"), QStringLiteral("EVNT_UNIQUEKEY = :EventKey AND PERECSOID = :ECSOID"), p);
      InBookingTransaction(dm, {&event}, [&] {
        DeleteTakenAlong(dm, along);
        dm.DeleteEventRec();
        const int left = countOf(db, QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = :EventKey"),
                                 {{QStringLiteral("EventKey"), eventKey}});
        if (left != 0) throw TRefused();
        ctx.auditBooking(eventNo, QStringLiteral("Delete Event Record"), QStringLiteral("KREVENT"), etDelete);
      });
    } else {
      // The source event: every inmate's copy goes with it. The event goes
      // as the list shows it, what it takes along as read when the
      // officer is asked: a row changed elsewhere refuses all of it.
      hv::db::RowsAsRead along(db);
      ReadEventWithCopies(dm, along, eventKey, false);
      if (hv::ui::messageDlg(QStringLiteral("Deleting the original inmate event will result in all inmates events "
                                            "\r\nbeing deleted.  Do you want to continue? "),
                             hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes)
        InBookingTransaction(dm, {&event}, [&] {
          DeleteTakenAlong(dm, along);
          event.deleteRecord();
          ctx.auditBooking(eventNo, QStringLiteral("Delete Event Record"), QStringLiteral("KREVENT"), etDelete);
        });
    }
  } catch (const TRefused &) {
  } catch (const TEventHasPersons &e) {
    // Told once the transaction has rolled back.
    hv::ui::informationBox(QString::fromUtf8(e.what()));
  } catch (const std::exception &e) {
    // A row the delete would take along is held elsewhere or changed
    // there since it was read, or the database refused: nothing was
    // deleted, told once.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRInmRecView.actDeleteEventExecute"));
  }
  if (event.active()) event.refresh();
}

// ---- Incidents and victims ----------------------------------------------------------

void TfrmKRInmRecView::actViewIncidentExecute() {
  TdtmKarrow &dm = *dtmKarrow;
  TNvMSQuery &list = KRIncident().qryMainGridIncidents;
  if (!hasRow(list)) return;
  // An incident another workstation deleted since the tab read it is
  // told once and leaves the list; no window opens on it.
  if (!StillStoredBeforeViewing(list, text(list, "UNIQUEKEY"), incidents_ui::kIncidentGone))
    return;
  TIncidentFromEvent request;
  request.userName = dm.xsKRUserName;
  request.bookNo = dm.xsKRNO;
  request.incidentNo = text(list, "INCIDENTNO");
  request.eventKey = QString();
  request.accessLevel = dm.xsKRINSIDAccessLevel;
  request.facilityId = dm.xsFacilityID;
  request.personNo = dm.xsKRMNINO;
  ViewIncidentFromEvent(request);
}

// ---- Wiring -------------------------------------------------------------------------

void TfrmKRInmRecView::wireCaseActions() {
  TdtmKarrow &dm = *dtmKarrow;
  TfraKRInmRecView &f = *fraKRInmRecView1;
  auto make = [this](const QString &caption, void (TfrmKRInmRecView::*run)()) {
    auto *a = new Action(caption, this);
    a->setOnExecute([this, run] { (this->*run)(); });
    return a;
  };
  // Add, delete and the state changes of a case: never in a read-only
  // view; the right, and for a released booking the right to edit
  // released inmates.
  auto caseRule = [](Action *a, std::function<bool()> rule) {
    a->setOnUpdate([a, rule] {
      TdtmKarrow &d = *dtmKarrow;
      a->setEnabled(!d.xbViewMode && rule() && (!d.xbIsRelease || fa(d.xsEditReleasedInmate)));
    });
  };

  actViewCases = make(QStringLiteral("View Record"), &TfrmKRInmRecView::actViewCasesExecute);
  actViewCases->setOnUpdate([this] { actViewCases->setEnabled(CanEditSealedCase() && DetailFrameRegistered(dfkCase)); });
  actAddCases = make(QStringLiteral("&Add Record"), &TfrmKRInmRecView::actAddCasesExecute);
  caseRule(actAddCases, [] {
    return fa(dtmKarrow->xsAdd_EditCasesAccess) && fa(dtmKarrow->xsKRAccessLevel) && DetailFrameRegistered(dfkCase);
  });
  actDeleteCases = make(QStringLiteral("&Delete Record"), &TfrmKRInmRecView::actDeleteCasesExecute);
  caseRule(actDeleteCases, [] { return fa(dtmKarrow->xsDeleteCasesAccess) && fa(dtmKarrow->xsKRAccessLevel); });

  auto state = [this, &caseRule](const QString &caption, int what, std::function<bool()> rule) {
    auto *a = new Action(caption, this);
    a->setOnExecute([this, what] { CaseStateExecute(what); });
    caseRule(a, std::move(rule));
    return a;
  };
  auto cases = [] { return std::ref(dtmKarrow->qryCases); };
  actOpenCase = state(QStringLiteral("Open"), 0, [cases] {
    DataSet &c = cases();
    return fa(dtmKarrow->xsOpenCasesAccess) && hasRow(c) && !flag(c, "ACTIVE");
  });
  actCloseCase = state(QStringLiteral("Close"), 1, [cases] {
    DataSet &c = cases();
    return fa(dtmKarrow->xsCloseCasesAccess) && hasRow(c) &&
           text(c, "CASE_STATE").toUpper() != QLatin1String("CLOSE");
  });
  actCancelCase = state(QStringLiteral("Cancel"), 2, [cases] {
    DataSet &c = cases();
    return fa(dtmKarrow->xsCancelCasesAccess) && hasRow(c) && flag(c, "ACTIVE") && !flag(c, "CANCEL");
  });
  actBondSatisfied = state(QStringLiteral("Bond Satisfied"), 3, [cases] {
    return fa(dtmKarrow->xsKRCLASSIAccessLevel) && hasRow(cases());
  });
  actFineSatisfied = state(QStringLiteral("Fine Satisfied"), 4, [cases] {
    return fa(dtmKarrow->xsKRCLASSIAccessLevel) && hasRow(cases());
  });
  actFirstAppearance = state(QStringLiteral("First Appearance Done"), 5, [cases] {
    DataSet &c = cases();
    return fa(dtmKarrow->xsKRCLASSIAccessLevel) && hasRow(c) && flag(c, "ACTIVE") && !flag(c, "FIRSTAPPEARANCEDONE");
  });

  actViewEvent = make(QStringLiteral("View Record"), &TfrmKRInmRecView::actViewEventExecute);
  actViewEvent->setOnUpdate([this] { actViewEvent->setEnabled(DetailFrameRegistered(dfkEvent)); });
  auto eventRule = [this] {
    TdtmKarrow &d = *dtmKarrow;
    return fa(d.xsKRINSIDAccessLevel) && fa(d.xsKRAccessLevel) && Editable();
  };
  actAddEvent = make(QStringLiteral("&Add Record"), &TfrmKRInmRecView::actAddEventExecute);
  actAddEvent->setOnUpdate([this, eventRule] { actAddEvent->setEnabled(eventRule() && DetailFrameRegistered(dfkEvent)); });
  actDeleteEvent = make(QStringLiteral("&Delete Record"), &TfrmKRInmRecView::actDeleteEventExecute);
  actDeleteEvent->setOnUpdate([this, eventRule] { actDeleteEvent->setEnabled(eventRule()); });

  actViewIncident = make(QStringLiteral("View Record"), &TfrmKRInmRecView::actViewIncidentExecute);
  actViewVictim = new Action(QStringLiteral("View Record"), this);
  actViewVictim->setOnExecute([] { ViewVictimQuickRecord(); });

  // The victims tab's view button: no access, or a juvenile victim hidden
  // from this officer.
  acViewVictimRec->setOnUpdate([this] {
    TdtmKarrow &d = *dtmKarrow;
    DataSet &v = d.qryVictims;
    const bool hidden = d.xsViewVictimAccessLevel == QLatin1String("XX") ||
                        (d.xsKRViewJuvenileInfoAccessLevel == QLatin1String("XX") && hasRow(v) && flag(v, "IsJuvenile"));
    acViewVictimRec->setEnabled(!hidden && DetailFrameRegistered(dfkAllVictims) && hasRow(v));
  });

  // The tabs' buttons take these actions in place of the waiting ones.
  auto place = [this](TRecordTabGrid &g, Action *view, Action *add, Action *del) {
    for (Action **slot : {&g.view, &g.add, &g.del}) {
      Action *now = *slot;
      Action *mine = slot == &g.view ? view : slot == &g.add ? add : del;
      if (!mine) continue;
      if (pendingActions.removeOne(now)) now->deleteLater();
      *slot = mine;
    }
    g.buttons->bbViewRecord->setAction(g.view);
    g.buttons->bbAddRecord->setAction(g.add);
    g.buttons->bbDeleteRecord->setAction(g.del);
  };
  place(f.fraCasesGenericGrid, actViewCases, actAddCases, actDeleteCases);
  place(f.fraKRGenericGrid4, actViewEvent, actAddEvent, actDeleteEvent);
  place(f.fraKRGenericGrid11, actViewIncident, nullptr, nullptr);

  // The case popup of the cases grid.
  pmCases = new QMenu(this);
  pmCases->setObjectName(QStringLiteral("pmCases"));
  for (Action *a : {actOpenCase, actCloseCase, actCancelCase}) pmCases->addAction(a);
  pmCases->addSeparator();
  for (Action *a : {actBondSatisfied, actFineSatisfied, actFirstAppearance}) pmCases->addAction(a);
  hv::ui::DataGrid *casesGrid = f.fraCasesGenericGrid.grid->wwDBGrid1;
  casesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(casesGrid, &QWidget::customContextMenuRequested, this, [this, casesGrid](const QPoint &at) {
    for (Action *a : {actOpenCase, actCloseCase, actCancelCase, actBondSatisfied, actFineSatisfied, actFirstAppearance})
      a->update();
    pmCases->popup(casesGrid->viewport()->mapToGlobal(at));
  });
  // A click on the Exclude From Live Scan box of a case.
  connect(casesGrid, &QAbstractItemView::clicked, this, [this, casesGrid](const QModelIndex &at) {
    const QList<hv::ui::DataColumn> cols = casesGrid->columns();
    if (at.column() >= 0 && at.column() < cols.size() &&
        cols[at.column()].fieldName.compare(QLatin1String("ExcludeFromLiveScan"), Qt::CaseInsensitive) == 0)
      CasesGridExcludeFromLiveScanClick(true);
  });
  hv::ui::DataGrid *incidentsGrid = f.fraKRGenericGrid11.grid->wwDBGrid1;

  // The cases grid's columns: the live-scan and sealed marks, the case and
  // its state, the bond flags, then the court, arrest and bond columns.
  using C = hv::ui::DataColumn;
  auto s = [](const char *n) { return QLatin1String(n); };
  QList<C> cols{C(s("ExcludeFromLiveScan"), 10, s("Exclude From Live Scan")),
                C(s("IsSealed"), 7, s("Sealed?")),
                C(s("CASENO"), 10, s("Case No")),
                C(s("CASE_STATE"), 9, s("State")),
                C(s("SENTENCE_STATUS"), 12, s("Sentence")),
                C(s("STATUS"), 6, s("Status")),
                C(s("BONDSATISFIED"), 6, s("Bond Satisfied")),
                C(s("FINESATISFIED"), 6, s("Fine Satisfied")),
                C(s("BONDNONE"), 6, s("No Bond")),
                C(s("FIRSTAPPEARANCEDONE"), 5, s("FAD")),
                C(s("COURTCASENUM"), 14, s("Court Case")),
                C(s("BONDLEO"), 9, s("Bond LEO?")),
                C(s("BONDLEOAMOUNT"), 10, s("LEO Amount")),
                C(s("BONDJUD"), 9, s("Bond Judge?")),
                C(s("BONDJUDGEAMOUNT"), 10, s("Judge Amount")),
                C(s("TOTALBONDS"), 10, s("Total Bonds"))};
  for (const char *n : kJudgeBondFields) cols << C(QLatin1String(n), 6, QLatin1String(n));
  for (const char *n : kLeoBondFields) cols << C(QLatin1String(n), 6, QLatin1String(n));
  const bool sealing = [&] {
    for (const C &c : casesGrid->columns())
      if (c.fieldName == QLatin1String("IsSealed")) return true;
    return false;
  }();
  if (!sealing) cols.removeAt(1);
  casesGrid->setColumns(cols);
  static const char *const judgeIdents[] = {"BondJudgeOption2", "BondJudgeOption3", "BondJudgeOption4",
                                            "BondJudgeOption5", "BondJudgeOption6", "BondJudgeOption7"};
  for (int i = 0; i < 6; ++i)
    RemoveBondOptionsFromGrid(QLatin1String(kJudgeBondFields[i]), QStringLiteral("Judge "),
                              QLatin1String(judgeIdents[i]));
  for (int i = 0; i < 9; ++i)
    RemoveBondOptionsFromGrid(QLatin1String(kLeoBondFields[i]), QStringLiteral("LEO "),
                              QStringLiteral("BondLEOOption%1").arg(i + 2));

  // Colours of the cases: the bond flags and the first appearance; a
  // sealed case shows only its Sealed mark to an officer who may not see it.
  casesGrid->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    style.background = cell.highlight ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
    style.foreground = cell.highlight ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text);
    const QString F = cell.fieldName.toUpper();
    const bool on = cell.field && cell.field->asBoolean();
    if (F == QLatin1String("FIRSTAPPEARANCEDONE") || F == QLatin1String("BONDSATISFIED") ||
        F == QLatin1String("FINESATISFIED"))
      style.background = on ? QColor(0, 128, 0) : QColor(255, 0, 0);
    else if (F == QLatin1String("BONDNONE"))
      style.background = on ? QColor(255, 0, 0) : palette().color(QPalette::Base);
    if (!CanEditSealedCase()) {
      style.background = Qt::black;
      style.foreground = F == QLatin1String("ISSEALED") ? Qt::white : Qt::black;
    }
  };
  casesGrid->setMaskHandler([this](const hv::db::Field &field) -> std::optional<QString> {
    if (field.fieldName().compare(QLatin1String("IsSealed"), Qt::CaseInsensitive) == 0) return std::nullopt;
    if (JailPermissionsReader::HasViewSealedFullAccess()) return std::nullopt;
    hv::db::Field *seal = field.dataSet()->findField(QStringLiteral("Seal"));
    if (!seal || !seal->asBoolean()) return std::nullopt;
    return QString();
  });

  // Events: a source event's number in yellow, after the frame's colours.
  hv::ui::DataGrid *eventsGrid = f.fraKRGenericGrid4.grid->wwDBGrid1;
  auto frameColours = eventsGrid->onCalcCellColors;
  eventsGrid->onCalcCellColors = [frameColours](hv::ui::DataGrid &g, const hv::ui::CellInfo &cell,
                                                hv::ui::CellStyle &style) {
    if (frameColours) frameColours(g, cell, style);
    if (cell.fieldName.compare(QLatin1String("EVENTNO"), Qt::CaseInsensitive) != 0 || !cell.field) return;
    hv::db::Field *link = cell.field->dataSet()->findField(QStringLiteral("LINK_TO_KREVNPER"));
    if (link && link->asString().trimmed().isEmpty()) {
      style.background = QColor(255, 255, 0);
      style.foreground = Qt::black;
    }
  };

  // Incidents: completed ones struck out in silver, open ones green.
  incidentsGrid->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (cell.highlight) {
      style.foreground = QColor(0, 255, 255);
      return;
    }
    hv::db::Field *done = cell.field ? cell.field->dataSet()->findField(QStringLiteral("COMPLETED")) : nullptr;
    if (done && done->asBoolean()) {
      style.foreground = QColor(192, 192, 192);
      style.font.setStrikeOut(true);
    } else {
      style.foreground = QColor(0, 128, 0);
    }
  };

  // All victims: a juvenile victim is not shown to an officer without the
  // right, not even in the grid's data.
  hv::ui::DataGrid *victimsGrid = f.fraKRGenericGrid8.grid->wwDBGrid1;
  victimsGrid->setMaskHandler([](const hv::db::Field &field) -> std::optional<QString> {
    if (!dtmKarrow || dtmKarrow->xsKRViewJuvenileInfoAccessLevel != QLatin1String("XX")) return std::nullopt;
    hv::db::Field *juvenile = field.dataSet()->findField(QStringLiteral("IsJuvenile"));
    if (!juvenile || !juvenile->asBoolean()) return std::nullopt;
    const QString F = field.fieldName().toUpper();
    if (F == QLatin1String("AGE") || F == QLatin1String("STATE")) return QString();
    return QStringLiteral("[JUVENILE]");
  });

  // The cases keep this window's guard while it is open; the data
  // module's own comes back with the view and add of a case and when the
  // window goes.
  FSavedOnBeforeEdit = dm.qryCases.beforeEdit;
  dm.qryCases.beforeEdit = [this](DataSet &d) { CasesBeforeEdit(d); };
  connect(this, &QObject::destroyed, [saved = FSavedOnBeforeEdit] {
    if (dtmKarrow) dtmKarrow->qryCases.beforeEdit = saved;
  });

  // The bond totals under the cases follow the cases after every change the
  // list takes on the Cases tab: read again, a row saved, added or deleted
  // (a case window saved, a case added, deleted or changed state), not only
  // when the tab is entered. The data module counts first (its handlers are
  // bound before this window's); a row still being typed into is not shown.
  const auto follow = [this] {
    if (ActiveTab() == tiCases && dtmKarrow && dtmKarrow->qryCases.state() == hv::db::DataSetState::Browse)
      UpdateBondLabels();
  };
  connect(&dm.qryCases, &DataSet::rowsReset, this, [this] {
    if (ActiveTab() == tiCases) UpdateBondLabels();
  });
  connect(&dm.qryCases, &DataSet::stateChanged, this, follow);
  connect(&dm.qryCases, &DataSet::rowRemoved, this, follow);
}
