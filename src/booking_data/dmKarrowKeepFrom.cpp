// The booking data module's keep-from pairs and mug shots.
#include "booking_data/dmKarrow.h"

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrowInternal.h"

#include <QDateTime>
#include <QScopeGuard>

#include "devices/links/linklibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/restsonstored.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;
using karrow_detail::errorText;
using karrow_detail::fieldText;
using karrow_detail::inTransaction;

namespace {

// Joins the parts as "last, first middle" with no trimming. An empty middle name leaves a trailing
// space, so ("DOE", "JOHN", "") gives "DOE, JOHN ". The same text serves the same-cell question
// for both inmates.
QString personName(const QString &last, const QString &first, const QString &middle) {
  return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
}

}  // namespace

// True as soon as one KRKPFROM row pairs the inmate's MNI number (ECSOID) with the other person's
// (KPF_MNINO). The check is one-directional: the mirror row on the other person's list is not
// looked at. A failed lookup shows the error box and answers false, so the caller then treats the
// person as not yet listed.
bool TdtmKarrow::EnemyExistOnInmateKeepFromList(const QString &sInmateMNINo, const QString &sEnemyMNINo) {
  try {
    // TOP 1 because only the existence of a row matters. READUNCOMMITTED means a pair another
    // workstation is still writing already counts as listed.
    const auto rs = dbJAIL.select(QStringLiteral("SELECT top 1 bookno FROM KRKPFROM (READUNCOMMITTED) WHERE  ECSOID = "
                                                 ":ECSOID and KPF_MNINO = :KPF_MNINO"),
                                  {{QStringLiteral("ECSOID"), sInmateMNINo}, {QStringLiteral("KPF_MNINO"), sEnemyMNINo}});
    // An empty result set means the pair is not on the list.
    return !rs.rows.empty();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On : TdtmKarrow.EnemyExistOnInmateKeepFromList"));
    return false;
  }
}

// The booking's UNIQUEKEY in KARROW, which WriteKeepFromPair uses as the key of a parent record
// lock. An empty booking number answers an empty key without a query, and so does a booking number
// with no current row. Database errors are not caught here and pass to the caller.
QString TdtmKarrow::BookingRecordKey(const QString &bookNo) {
  // No booking (the other person not in custody) means no lookup; the lock is then asked for with
  // an empty key.
  if (bookNo.isEmpty()) return QString();
  const auto rs = dbJAIL.select(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :BOOKNO"),
                                {{QStringLiteral("BOOKNO"), bookNo}});
  // Only the first row is read; BOOKNO is expected to name at most one current booking.
  return rs.rows.empty() ? QString() : rs.rows.front().value(0).toString();
}

// The booking-number parameter is not used. The answer rests only on whether any current KARROW
// row carries the MNI number. Errors show a box and answer false, so a failed lookup reads as "not
// in jail".
bool TdtmKarrow::CurrentlyInJail(const QString & /*BookNo*/, const QString &MNINo) {
  try {
    // qryGeneric2 is a shared scratch query, so any earlier statement is closed before the text is
    // replaced. On success it is left open with the found rows.
    qryGeneric2.close();
    qryGeneric2.setSqlText(QStringLiteral("SELECT BOOKNO FROM KARROW (READUNCOMMITTED) WHERE ECSOID = :MNINO"));
    qryGeneric2.paramByName(QStringLiteral("MNINO")).value = MNINo;
    qryGeneric2.open();
    // Any current booking of the person makes the answer true, whatever its number.
    return !qryGeneric2.isEmpty();
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.CurrentlyInJail"));
    return false;
  }
}

// Answers the picture bytes of the person's newest mug shot of the given type, or an empty array
// when there is none or the read fails. Callers cannot tell those two cases apart. The shared
// qryGeneric ends closed on every path.
QByteArray TdtmKarrow::GoGetPersonMugShot(const QString &sMNINo, const QString &sMug_Type) {
  try {
    qryGeneric.close();
    // Newest first: by the day, then the time of day.
    qryGeneric.setSql({QStringLiteral("SELECT mg.ecsoid, mg.image01 from mni.dbo.mni_mug mg (READUNCOMMITTED)"),
                       QStringLiteral("where mg.ecsoid = :ecsoid AND mg.image_type = :image_type"),
                       QStringLiteral("order by dbo.JustTheDate(mg.date) desc, dbo.JustTheTime(mg.time) desc")});
    qryGeneric.paramByName(QStringLiteral("ecsoid")).value = sMNINo;
    qryGeneric.paramByName(QStringLiteral("image_type")).value = sMug_Type;
    qryGeneric.open();
    // The shared query is left closed, as every other use leaves it.
    auto closing = qScopeGuard([this] { qryGeneric.close(); });
    // No picture of that type gives an empty array, which callers treat as "no mug shot".
    if (qryGeneric.isEmpty()) return {};
    // The first row is the newest because of the descending date and time order.
    qryGeneric.first();
    return qryGeneric.fieldByName(QStringLiteral("image01")).asBytes();
  } catch (const std::exception &e) {
    qryGeneric.close();
    // Unlike the other lookups here, this one reports with the Error message kind.
    hv::ui::handlerErrorBox(e, QStringLiteral(" On TdtmKarrow.GoGetPersonMugShot"), hv::ui::MsgKind::Error);
    return {};
  }
}

// Copies the person's newest picture of the given type onto the current tblKarrow row (INMPICTURE
// and IMAGE_TYPE). It answers true when the row already holds that picture or was updated. It
// answers false for a blank MNI number, a missing picture or an error. The messages are shown only
// when bShowMessage is set; error boxes appear regardless.
bool TdtmKarrow::Synch_MUG_W_MNI(const QString &sMNINO, const QString &sImageType, const QString &sMessage,
                                 bool bShowMessage) {
  try {
    // Whitespace-only MNI numbers count as unassigned.
    if (sMNINO.trimmed().isEmpty()) {
      if (bShowMessage) hv::ui::warningBox(QStringLiteral("An inmate has not been assigned to this Booking Record."));
      return false;
    }
    // An empty picture here also covers a failed read, since GoGetPersonMugShot reports its own
    // error and answers empty.
    const QByteArray picture = GoGetPersonMugShot(sMNINO, sImageType);
    if (picture.isEmpty()) {
      if (bShowMessage)
        hv::ui::informationBox(QStringLiteral("There is no mugshot of Type [ ") + sMessage + QStringLiteral(" ] available."));
      return false;
    }
    // The stored picture is replaced when its bytes differ, whatever their
    // number; the same picture writes nothing.
    if (tblKarrow.fieldByName(QStringLiteral("INMPICTURE")).asBytes() != picture) {
      // The row enters Edit only from Browse. A row already in Insert or Edit keeps its pending
      // values, and the post below stores them together with the picture.
      if (tblKarrow.state() == hv::db::DataSetState::Browse) tblKarrow.edit();
      tblKarrow.fieldByName(QStringLiteral("INMPICTURE")).setValue(picture);
      // IMAGE_TYPE is rewritten only together with a changed picture. The same bytes under another
      // type leave the stored type as it is.
      tblKarrow.fieldByName(QStringLiteral("IMAGE_TYPE")).setAsString(sImageType);
      tblKarrow.post();
    }
    return true;
  } catch (const std::exception &e) {
    // Only an edit is cancelled. A row in Insert state keeps the officer's pending new booking.
    if (tblKarrow.state() == hv::db::DataSetState::Edit) tblKarrow.cancel();
    hv::ui::handlerErrorBox(e, QStringLiteral("/ Procedure : TdtmKarrow.Synch_MUG_W_MNI"));
    return false;
  }
}

// True only when the person has at least one mug shot of a type other than 'F' and none of type
// 'F'. No pictures at all, or any frontal picture, answers false. Errors answer false after the
// error box.
bool TdtmKarrow::HasMugShotButNotFrontal(const QString &sMNINo) {
  try {
    // Both statements run on the person index's connection.
    ConnectionSwitch onMni2(qryGeneric2, &JailMNI().dbMNI);
    ConnectionSwitch onMni3(qryGeneric3, &JailMNI().dbMNI);
    qryGeneric2.close();
    qryGeneric2.setSqlText(QStringLiteral(
        "SELECT TOP 1 ECSOID FROM MNI_MUG (READUNCOMMITTED) WHERE ECSOID = :MNINO AND IMAGE_TYPE <> 'F'"));
    qryGeneric2.paramByName(QStringLiteral("MNINO")).value = sMNINo;
    qryGeneric2.open();
    // The result is captured before the query is closed. The second check runs on its own scratch
    // query.
    const bool other = !qryGeneric2.isEmpty();
    qryGeneric2.close();
    qryGeneric3.close();
    qryGeneric3.setSqlText(QStringLiteral(
        "SELECT TOP 1 ECSOID FROM MNI_MUG (READUNCOMMITTED) WHERE ECSOID = :MNINO AND IMAGE_TYPE = 'F'"));
    qryGeneric3.paramByName(QStringLiteral("MNINO")).value = sMNINo;
    qryGeneric3.open();
    const bool frontal = !qryGeneric3.isEmpty();
    qryGeneric3.close();
    // Example: pictures of types 'L' and 'R' only give other=true and frontal=false, so the answer
    // is true. Adding one 'F' picture makes it false.
    return other && !frontal;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.HasMugShotButNotFrontal"));
    return false;
  }
}

// Puts the person's newest non-frontal mug shot and its type on the current tblKarrow row. When
// the person has no such picture, the row keeps what it has. Nothing is posted when both the bytes
// and the type already match. Errors are shown and otherwise swallowed.
void TdtmKarrow::SetLatestMugShotImageType(const QString &sMNINo) {
  try {
    ConnectionSwitch onMni(qryGeneric2, &JailMNI().dbMNI);
    qryGeneric2.close();
    // On the person index: the jail database's date functions by its name.
    qryGeneric2.setSql({QStringLiteral("SELECT IMAGE01, IMAGE_TYPE FROM MNI_MUG (READUNCOMMITTED)"),
                        QStringLiteral("WHERE ECSOID = :MNINO AND IMAGE_TYPE <> 'F'"),
                        QStringLiteral("ORDER BY JAIL.dbo.JustTheDate([DATE]), JAIL.dbo.JustTheTime([TIME])")});
    qryGeneric2.paramByName(QStringLiteral("MNINO")).value = sMNINo;
    qryGeneric2.open();
    // No non-frontal picture leaves the booking row untouched, including any frontal picture it
    // already holds.
    if (qryGeneric2.isEmpty()) return;
    // The order is ascending, so the last row is the newest.
    qryGeneric2.last();
    const QByteArray picture = qryGeneric2.fieldByName(QStringLiteral("IMAGE01")).asBytes();
    const QString type = qryGeneric2.fieldByName(QStringLiteral("IMAGE_TYPE")).asString();
    hv::db::Field &stored = tblKarrow.fieldByName(QStringLiteral("INMPICTURE"));
    hv::db::Field &storedType = tblKarrow.fieldByName(QStringLiteral("IMAGE_TYPE"));
    // Both equal means nothing to write, and the row is not put into Edit.
    if (stored.asBytes() == picture && storedType.asString() == type) return;
    // As in Synch_MUG_W_MNI, Insert or Edit rows keep their pending values and are posted with the
    // change.
    if (tblKarrow.state() == hv::db::DataSetState::Browse) tblKarrow.edit();
    // Each field is assigned only when it differs, so an unchanged field is not marked as
    // modified.
    if (stored.asBytes() != picture) stored.setValue(picture);
    if (storedType.asString() != type) storedType.setAsString(type);
    tblKarrow.post();
  } catch (const std::exception &e) {
    // Only an Edit is cancelled; a pending insert survives the error.
    if (tblKarrow.state() == hv::db::DataSetState::Edit) tblKarrow.cancel();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.LatestMugShotType"));
  }
}

// Lets the officer pick a person and, after the checks, writes the keep-from pair through
// WriteKeepFromPair. It then reopens qryKpFrom on the new row. `alongside` receives the other
// person's booking number (empty when not in custody) and runs inside the pair's transaction. The
// answer is false only after an exception. Cancelling, a duplicate, the inmate himself or a
// declined same-cell question all end with true and nothing written.
bool TdtmKarrow::AddKpFromFromMNI(const std::function<void(const QString &otherBooking)> &alongside) {
  // Refused because the list as stored already holds the person (another
  // workstation listed him after the list was read): the officer then sees
  // the list as stored. An entry being edited keeps the officer's values.
  const auto showListAsStored = [this] {
    try {
      // Refreshed only when the list is open and holds no pending edit, so an entry being changed
      // keeps its values. A failed refresh is ignored, leaving the refusal message as the only
      // report.
      if (qryKpFrom.active() && !qryKpFrom.pendingEdit()) qryKpFrom.refresh();
    } catch (const std::exception &) {
    }
  };
  try {
    // The current inmate's name, used only in the same-cell question.
    const QString inmate = personName(fieldText(tblKarrow, "LNAME"), fieldText(tblKarrow, "FNAME"),
                                      fieldText(tblKarrow, "MNAME"));
    // The trimmed answer is used as the other person's MNI number. An empty answer means no person
    // was chosen and ends with nothing written.
    const QString person = LinkMasterNameIndex(QString(), xsKRUserName, QStringLiteral("Inmate Keep From List"), false).trimmed();
    if (person.isEmpty()) return true;
    // This early check only spares the officer the questions below. The same condition is checked
    // again inside the transaction, where it decides.
    if (EnemyExistOnInmateKeepFromList(xsKRMNINO, person)) {
      hv::ui::informationBox(QStringLiteral("Enemy is already on Keep From list of Inmate."));
      showListAsStored();
      return true;
    }
    // The person's current booking.
    qryGeneric.close();
    // TOP 1 without an order: if the person had more than one current booking, which one is used
    // is left to the database.
    qryGeneric.setSqlText(QStringLiteral(
        "SELECT TOP 1 [BOOKNO], [ECSOID], [CELLKEY], [LNAME],[FNAME], [MNAME], [TITLE], [DOB], [RACE], [SEX], "
        "[AGE],[CELLNO],[KPFROMCOMMENTS], [KPFROM], [INMPICTURE], [IMAGE_TYPE], [FACILITY] FROM KARROW (READUNCOMMITTED) "
        "WHERE ECSOID = :MNINO"));
    qryGeneric.paramByName(QStringLiteral("MNINO")).value = person;
    qryGeneric.open();
    // Not in custody leaves an empty booking, cell number and facility, and a zero cell key. The
    // pair is then written with NULLs in those columns.
    const bool inCustody = !qryGeneric.isEmpty();
    const QString otherBooking = inCustody ? fieldText(qryGeneric, "BOOKNO") : QString();
    const qint64 otherCell = inCustody ? qryGeneric.fieldByName(QStringLiteral("CELLKEY")).asLargeInt() : 0;
    const QString otherCellNo = inCustody ? fieldText(qryGeneric, "CELLNO") : QString();
    const QString otherFacility = inCustody ? fieldText(qryGeneric, "FACILITY") : QString();
    qryGeneric.close();
    // The inmate himself is found only through his current booking. A person with the same MNI
    // number but no booking is not caught here.
    if (inCustody && otherBooking == xsKRNO) {
      hv::ui::informationBox(QStringLiteral("You can't add Inmate to themself as an enemy."));
      return true;
    }
    // The person's names and latest frontal picture from the person index.
    TNvMSQuery &personQuery = JailMNI().qryMNI_Select;
    SetParamsAndOpen(&personQuery, QStringLiteral("ECSOID"), person);
    const QString last = fieldText(personQuery, "LNAME"), first = fieldText(personQuery, "FNAME"),
                  middle = fieldText(personQuery, "MNAME");
    personQuery.close();
    const QString personText = personName(last, first, middle);
    // Only a frontal ('F') picture goes on the inmate's row. With none, the column is stored as
    // NULL.
    const QByteArray picture = GoGetPersonMugShot(person, QStringLiteral("F"));

    // Passed on so that the transaction does not refuse a shared cell the officer has already
    // accepted.
    bool sameCellAsked = false;
    if (inCustody) {
      const qint64 ownCell = tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asLargeInt();
      // A zero cell key means no cell, so two inmates without cells never count as sharing one.
      // For example, own cell 12 and other cell 12 asks the question; own 0 and other 0 does not.
      if (ownCell != 0 && otherCell != 0 && ownCell == otherCell) {
        sameCellAsked = true;
        const int answer = hv::ui::messageDlg(
            QStringLiteral("Inmate [") + personText + QStringLiteral("] is actually living in Cell [") + otherCellNo +
                QStringLiteral("] which is the same\r\n Cell where Inmate [ ") + inmate +
                QStringLiteral("] is actually living.\r\n\r\nNOTE: If you continue be sure you take necessary "
                               "considerations \r\nto either reassign new cell to Inmate [") +
                personText + QStringLiteral("] or Inmate [") + inmate + QStringLiteral("].\r\n\r\nDo You Want To Continue ?"),
            hv::ui::MsgKind::Information, hv::ui::mbYesNo);
        // Any answer but Yes ends the operation with true and writes nothing.
        if (answer != hv::ui::mrYes) return true;
      }
    }

    // The duplicate message is passed so that a refusal inside the transaction shows the same text
    // as the early check.
    const QString rowKey = WriteKeepFromPair(otherBooking, person, last, first, middle, otherCellNo, otherFacility,
                                             picture, QStringLiteral("Enemy is already on Keep From list of Inmate."),
                                             sameCellAsked, [&] {
                                               if (alongside) alongside(otherBooking);
                                             });
    // Reopening rather than refreshing picks up both new rows. Locate puts the cursor on the
    // inmate's new row by the key WriteKeepFromPair returned. A closed list stays closed.
    if (qryKpFrom.active()) {
      qryKpFrom.close();
      qryKpFrom.open();
      qryKpFrom.locate(QStringLiteral("UNIQUEKEY"), rowKey);
    }
  } catch (const std::exception &e) {
    // qryGeneric may still be open if the failure came while it was read. The cursor is reset in
    // case a busy cursor was left by the failed step.
    qryGeneric.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddKpFromFromMNI"));
    // Only a refusal (such as the duplicate or shared-cell checks in the transaction) rereads the
    // list; other errors leave it as it was.
    if (hv::ui::isRefusal(e)) showListAsStored();
    return false;
  }
  return true;
}

// Both rows of a keep-from pair (the inmate's row against the person and
// the mirror row on the person's list) and the other booking's flag, in
// one transaction. Answers the key of the inmate's row.
QString TdtmKarrow::WriteKeepFromPair(const QString &otherBooking, const QString &person, const QString &last,
                                      const QString &first, const QString &middle, const QString &otherCellNo,
                                      const QString &otherFacility, const QByteArray &picture,
                                      const QString &alreadyListed, bool sameCellAsked,
                                      const std::function<void()> &alongside) {
    // Without an access module the officer's PERNO is stored empty, not NULL.
    const QString officer = dtmAccess ? dtmAccess->GetLoginPERNO(xsKRUserName) : QString();
    // One timestamp for both rows, so the pair carries the same AddedOn.
    const QDateTime now = QDateTime::currentDateTime();
    // The inmate's row key is generated before the transaction and returned to the caller. The
    // mirror row gets a separate key.
    const QString rowKey = GenerateUniqueKey();
    const QString insert = QStringLiteral(
        "INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, CELLNO, FACILITY, "
        "KPFROM_INM_PIC, AddedByPerno, AddedOn, UNIQUEKEY) VALUES (:BOOKNO, :ECSOID, :KPF_BOOKNO, :KPF_MNINO, :LNAME, "
        ":FNAME, :MNAME, :CELLNO, :FACILITY, :PIC, :PERNO, :ADDEDON, :UNIQUEKEY)");
    // Empty text is stored as NULL. For example, a person not in custody gives NULL KPF_BOOKNO,
    // CELLNO and FACILITY on the inmate's row and a NULL BOOKNO on the mirror row.
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    auto pictureOrNull = [](const QByteArray &b) { return b.isEmpty() ? QVariant() : QVariant(b); };
    // The bookings' record locks: every writer of either inmate's cell or
    // keep-from list takes them too.
    const TParentRecordLock ownLock(dbJAIL, QStringLiteral("KARROW"), BookingRecordKey(xsKRNO));
    const TParentRecordLock otherLock(dbJAIL, QStringLiteral("KARROW"), BookingRecordKey(otherBooking));
    // Any throw inside, including from `alongside`, rolls back the flag and both rows together and
    // passes the error on.
    inTransaction(dbJAIL, [&] {
      // What the officer was told and asked, as stored now.
      if (!StoredKeys(dbJAIL,
                      QStringLiteral("SELECT UNIQUEKEY FROM KRKPFROM WHERE ECSOID = :ECSOID AND KPF_MNINO = :KPF_MNINO"),
                      {{QStringLiteral("ECSOID"), xsKRMNINO}, {QStringLiteral("KPF_MNINO"), person}})
               .isEmpty())
        throw hv::db::RowNotChangedError(alreadyListed);
      // Skipped when the other person has no booking or the officer already accepted a shared
      // cell. Otherwise it catches a shared cell that arose after the officer's check.
      if (!otherBooking.isEmpty() && !sameCellAsked) {
        const auto cells = StoredKeys(
            dbJAIL, QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO IN (:OWN, :OTHER) AND CELLKEY <> 0"),
            {{QStringLiteral("OWN"), xsKRNO}, {QStringLiteral("OTHER"), otherBooking}});
        // Only bookings with a non-zero cell are returned. Two equal keys mean both inmates now
        // share a cell: for example 7 and 7 refuses, while 7 alone (the other has no cell) passes.
        if (cells.size() == 2 && cells.front() == cells.back())
          throw hv::db::RowNotChangedError(hv::db::rowChangedMessage());
      }
      // Only the other booking's KPFROM flag is set here; the current booking's flag is not
      // touched.
      if (!otherBooking.isEmpty())
        dbJAIL.execute(QStringLiteral("UPDATE KARROW SET KPFROM = 1 WHERE BOOKNO = :BOOKNO"),
                       {{QStringLiteral("BOOKNO"), otherBooking}});
      // The inmate's row: the other person's names as read from the person index, and his cell and
      // facility from his current booking.
      dbJAIL.execute(insert, {{QStringLiteral("BOOKNO"), xsKRNO},
                              {QStringLiteral("ECSOID"), xsKRMNINO},
                              {QStringLiteral("KPF_BOOKNO"), orNull(otherBooking)},
                              {QStringLiteral("KPF_MNINO"), person},
                              {QStringLiteral("LNAME"), last},
                              {QStringLiteral("FNAME"), first},
                              {QStringLiteral("MNAME"), middle},
                              {QStringLiteral("CELLNO"), orNull(otherCellNo)},
                              {QStringLiteral("FACILITY"), orNull(otherFacility)},
                              {QStringLiteral("PIC"), pictureOrNull(picture)},
                              {QStringLiteral("PERNO"), officer},
                              {QStringLiteral("ADDEDON"), now},
                              {QStringLiteral("UNIQUEKEY"), rowKey}});
      // The mirror row carries the inmate's booking in KPF_BOOKNO, so that
      // lists joined on it see the inmate's booking as they do on the
      // inmate's own row.
      dbJAIL.execute(insert, {{QStringLiteral("BOOKNO"), orNull(otherBooking)},
                              {QStringLiteral("ECSOID"), person},
                              {QStringLiteral("KPF_BOOKNO"), xsKRNO},
                              {QStringLiteral("KPF_MNINO"), xsKRMNINO},
                              {QStringLiteral("LNAME"), fieldText(tblKarrow, "LNAME")},
                              {QStringLiteral("FNAME"), fieldText(tblKarrow, "FNAME")},
                              {QStringLiteral("MNAME"), fieldText(tblKarrow, "MNAME")},
                              {QStringLiteral("CELLNO"), orNull(fieldText(tblKarrow, "CELLNO"))},
                              {QStringLiteral("FACILITY"), orNull(fieldText(tblKarrow, "FACILITY"))},
                              {QStringLiteral("PIC"), pictureOrNull(tblKarrow.fieldByName(QStringLiteral("INMPICTURE")).asBytes())},
                              {QStringLiteral("PERNO"), officer},
                              {QStringLiteral("ADDEDON"), now},
                              {QStringLiteral("UNIQUEKEY"), GenerateUniqueKey()}});
      // Runs last in the transaction, after both rows exist, so its writes commit or roll back
      // with the pair.
      if (alongside) alongside();
    });
  // The key of the inmate's row, used by the caller to locate it in qryKpFrom.
  return rowKey;
}
