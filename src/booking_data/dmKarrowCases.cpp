// The booking data module's cases with their charges, dispositions and
// victims, and the movement that takes an inmate to a disposition's next
// court date.
#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/caseasstored.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/dmKarrowInternal.h"
#include "booking_data/viewonlyholds.h"
#include "devices/links/linklibraries.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/restsonstored.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/copiedvalue.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

using hv::db::DataSet;
using hv::db::setCopied;
using hv::db::DataSetState;
using karrow_detail::cancelPending;
using karrow_detail::errorText;
using karrow_detail::fieldText;
using karrow_detail::inEditOrInsert;
using karrow_detail::inTransaction;

namespace {

// Shown by the charge, case and movement deletes when their list is closed or holds no row.
const QString kNoRecordsToDelete = QStringLiteral("There are no records available to delete.");
// Shared by CaseCloseOrCancel and CaseAsStoredRefusal, so a case refused as loaded and one refused
// as stored show the same words.
const QString kCaseClosedText = QStringLiteral(
    "A change can't be made to a canceled, closed or dismissed case. To do so, contact \r\nyour Supervisor.");

// Only an explicit Yes returns true; closing the dialog any other way counts as No. The default
// button is none unless a caller passes one, as the case delete passes mbNo for its first warning.
bool askYesNo(const QString &text, hv::ui::MsgKind kind = hv::ui::MsgKind::Confirmation,
              hv::ui::MsgButton defaultButton = hv::ui::mbNone) {
  return hv::ui::messageDlg(text, kind, hv::ui::mbYesNo, defaultButton) == hv::ui::mrYes;
}

// Midnight of the current date, so DATE and ENTRYDATE columns carry the day with no time part.
QDateTime today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }
// The current clock time on one fixed date, so TIME and ENTRYTIME carry only the time of day while
// the day goes in the date column.
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }

}  // namespace

// Judges the case as qryCases loaded it, not as stored; true means refuse. A row with CANCEL true
// or ACTIVE false sets sMessage and returns true; ACTIVE true with CANCEL false returns false and
// leaves sMessage untouched.
bool TdtmKarrow::CaseCloseOrCancel(QString &sMessage) {
  try {
    if (qryCases.fieldByName(QStringLiteral("CANCEL")).asBoolean() ||
        !qryCases.fieldByName(QStringLiteral("ACTIVE")).asBoolean()) {
      sMessage = kCaseClosedText;
      return true;
    }
    return false;
  } catch (const std::exception &e) {
    // A failed field read also returns true, so an unreadable case row is treated like a closed
    // one and the change is refused.
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.CaseCloseOrCancel"));
    return true;
  }
}

// Returned by CaseAsStoredRefusal when KRCASE has no row for the key, whatever mustBeOpen asks.
QString CaseGoneText() {
  return QStringLiteral("The case was not found: another user has deleted it meanwhile. This change was not saved.");
}

QString CaseNoLongerExistsText() { return QStringLiteral("This case no longer exists: another user has deleted it."); }

// Locks the case before rows under it are written and returns the lock list for the caller to
// release. An empty key gives no lock, and nothing is locked when qryCases is already editing that
// same case.
QStringList LockCaseForRowsUnder(TdtmKarrow &karrow, const QString &caseKey) {
  if (caseKey.isEmpty()) return {};
  if (karrow.qryCases.state() == DataSetState::Edit && fieldText(karrow.qryCases, "UNIQUEKEY") == caseKey) return {};
  return LockRecords(&karrow.dbJAIL, QStringLiteral("KRCASE"), {caseKey});
}

// Reads ACTIVE and CANCEL from KRCASE itself, not from qryCases. An empty key refuses nothing,
// since a case still being inserted has no stored row. With mustBeOpen, a NULL CANCEL counts as
// not cancelled but a NULL ACTIVE counts as closed: ACTIVE 1 with CANCEL NULL passes, ACTIVE NULL
// is refused with kCaseClosedText.
QString CaseAsStoredRefusal(TdtmKarrow &karrow, const QString &caseKey, bool mustBeOpen) {
  if (caseKey.isEmpty()) return {};
  const hv::db::ResultSet stored =
      karrow.dbJAIL.select(QStringLiteral("SELECT ACTIVE, CANCEL FROM KRCASE WHERE UNIQUEKEY = :UNIQUEKEY"),
                           {{QStringLiteral("UNIQUEKEY"), caseKey}});
  if (stored.rows.empty()) return CaseGoneText();
  if (!mustBeOpen) return {};
  const QVariant active = stored.rows.front().value(0), cancel = stored.rows.front().value(1);
  if ((!cancel.isNull() && cancel.toInt() != 0) || active.isNull() || active.toInt() == 0) return kCaseClosedText;
  return {};
}

// The throwing form, for use inside a transaction body: the RowNotChangedError carries the refusal
// text out of it, so the writes that follow never run.
void RequireCaseAsStored(TdtmKarrow &karrow, const QString &caseKey, bool mustBeOpen) {
  if (const QString refusal = CaseAsStoredRefusal(karrow, caseKey, mustBeOpen); !refusal.isEmpty())
    throw hv::db::RowNotChangedError(refusal);
}

// Asks first, then takes the booking's next case number, which also fills caseInt. An empty number
// appends nothing. The appended row is left in Insert for the caller to post, and any exception
// cancels it.
bool TdtmKarrow::AddCaseRec() {
  if (!askYesNo(QStringLiteral("Add new $ record?").replace(QLatin1Char('$'), QStringLiteral("CASE")))) return false;
  try {
    int caseInt = 0;
    xsKRCASENO = JailGetNextNumber().KRGetNextCaseNo(xsKRNO, caseInt);
    if (xsKRCASENO.isEmpty()) return false;
    // The case list is opened for the booking only when closed; an open list gets the new row
    // appended as it is.
    if (!qryCases.active()) SetParamsAndOpen(&qryCases, QStringLiteral("BookNo"), xsKRNO);
    qryCases.append();
    setCopied(qryCases, "CASENO", xsKRCASENO);
    setCopied(qryCases, "CASEINT", caseInt);
    setCopied(qryCases, "ECSOID", xsKRMNINO);
    setCopied(qryCases, "BOOKNO", xsKRNO);
    // Without dtmAccess, perNo stays empty and the login name is used; with it, an empty name from
    // the lookup also falls back to the login name.
    const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(xsKRUserName) : QString();
    const QString officerName = dtmAccess ? dtmAccess->GetLoginName(perNo) : xsKRUserName;
    setCopied(qryCases, "ADDBY", officerName.isEmpty() ? xsKRUserName : officerName);
    setCopied(qryCases, "ADDBYNO", perNo);
    setCopied(qryCases, "TransmitStatusKey", 1);
    // A new case is open: it takes charges and counts as pending (the
    // suite's tables give these columns no default).
    setCopied(qryCases, "ACTIVE", true);
    setCopied(qryCases, "CANCEL", false);
    // One generated key fills both UNIQUEKEY and CaseID, so the two are equal on every case added
    // here.
    const QString key = GenerateUniqueKey();
    setCopied(qryCases, "UNIQUEKEY", key);
    setCopied(qryCases, "CaseID", key);
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On Procedure: TdtmKarrow.AddCaseRec"));
    cancelPending(qryCases);
    return false;
  }
}

// Refuses twice before asking: on the case as loaded, then on the case as stored. Then it numbers
// the charge within the booking and case, opens qryCharges on both, and leaves the appended row in
// Insert for the caller to post.
bool TdtmKarrow::AddCharges() {
  QString message;
  if (CaseCloseOrCancel(message)) {
    hv::ui::warningBox(message);
    return false;
  }
  // The case as stored now, not as the window loaded it: one another
  // workstation closed, cancelled or deleted meanwhile takes no charge
  // (the charge's save reads it again in its transaction).
  if (qryCases.state() != DataSetState::Insert) {
    try {
      // mustBeOpen is true: a case closed or cancelled elsewhere refuses just as a deleted one
      // does.
      RequireCaseAsStored(*this, fieldText(qryCases, "UNIQUEKEY"), true);
    } catch (const hv::db::DbError &e) {
      hv::ui::warningBox(e.message());
      return false;
    }
  }
  if (!askYesNo(QStringLiteral("Add new $ record?").replace(QLatin1Char('$'), QStringLiteral("CHARGE")))) return false;
  try {
    xsKRCASENO = fieldText(qryCases, "CASENO");
    const QString bookNo = fieldText(qryCases, "BookNo");
    int chargeInt = 0;
    // chargeInt is filled with the number's integer form alongside the text number; an empty text
    // number appends nothing.
    xsKRCHARGENO = JailGetNextNumber().KRGetNextChargeNo(bookNo, xsKRCASENO, chargeInt);
    if (xsKRCHARGENO.isEmpty()) return false;
    if (!qryCharges.active())
      SetParamsAndOpen(&qryCharges, QStringLiteral("BookNo;CaseNo"), QVariantList{bookNo, xsKRCASENO});
    qryCharges.append();
    setCopied(qryCharges, "CHARGENO", xsKRCHARGENO);
    setCopied(qryCharges, "CHARGEINT", chargeInt);
    setCopied(qryCharges, "CASENO", xsKRCASENO);
    setCopied(qryCharges, "BOOKNO", xsKRNO);
    setCopied(qryCharges, "ECSOID", xsKRMNINO);
    setCopied(qryCharges, "DV", false);
    setCopied(qryCharges, "HC", false);
    // Takes the Booking section's DefaultMakeRecordPublic setting, with true passed as its
    // default, and true outright when dtmSharedINI is null.
    setCopied(qryCharges, "PublicRecord",
             dtmSharedINI ? dtmSharedINI->GetBooleanValue(QStringLiteral("Booking"),
                                                          QStringLiteral("DefaultMakeRecordPublic"), true)
                          : true);
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddCharges"));
    cancelPending(qryCharges);
    return false;
  }
}

// alongside runs inside the delete's transaction after the row goes, so its writes commit or roll
// back with the charge.
bool TdtmKarrow::DeleteCharges(const std::function<void()> &alongside) {
  QString message;
  if (CaseCloseOrCancel(message)) {
    hv::ui::warningBox(message);
    return false;
  }
  try {
    if (!qryCharges.active() || qryCharges.isEmpty()) {
      hv::ui::showMessage(kNoRecordsToDelete);
      return false;
    }
    xsKRCHARGENO = fieldText(qryCharges, "CHARGENO");
    if (!askYesNo(QStringLiteral("Delete Charge Record: ") + xsKRCHARGENO +
                  QStringLiteral(" from Inmate Booking Record: ") + xsKRNO + QStringLiteral("?")))
      return false;
    // The question was asked on the case as the window loaded it: under
    // the case's lock, which every writer of the case and its rows takes,
    // the case is read again in the delete's transaction; one closed,
    // cancelled or deleted meanwhile keeps the charge.
    const QString caseKey =
        qryCases.state() == DataSetState::Insert ? QString() : fieldText(qryCases, "UNIQUEKEY");
    // Declared before the transaction starts, so it outlives both commit and rollback within this
    // block.
    const TParentRecordLock caseLock(dbJAIL, QStringLiteral("KRCASE"), caseKey);
    dbJAIL.startTransaction();
    try {
      RequireCaseAsStored(*this, caseKey, true);
      qryCharges.deleteRecord();
      if (alongside) alongside();
      dbJAIL.commit();
    } catch (...) {
      // A failing rollback is swallowed, so the error that is rethrown is the one that stopped the
      // delete.
      try {
        dbJAIL.rollback();
      } catch (...) {
      }
      // The charge is still stored: the list shows it again.
      try {
        // deleteRecord already dropped the row from the dataset; closing and reopening rereads the
        // list so the kept charge reappears.
        qryCharges.close();
        qryCharges.open();
      } catch (...) {
      }
      // Rethrown to the outer catch, which shows the error and returns false.
      throw;
    }
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteCharges"));
    return false;
  }
}

// Exceptions from its transaction are not caught here and reach the caller. Both questions are
// warnings, and a No to either leaves everything as stored.
bool TdtmKarrow::DeleteDispo(const std::function<void()> &alongside) {
  if (!qryKRDispo.active() || qryKRDispo.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("There is no disposition to delete."));
    return false;
  }
  // One deleted elsewhere is told once, before any question, and the list
  // shows the dispositions as stored.
  if (!StillStoredBeforeEditor(qryKRDispo, fieldText(qryKRDispo, "UNIQUEKEY"),
                               "This disposition no longer exists: another user has deleted it."))
    return false;
  if (!askYesNo(QStringLiteral("Delete Disposition: ") + fieldText(qryKRDispo, "DISPODESC") +
                    QStringLiteral(" from the list?"),
                hv::ui::MsgKind::Warning) ||
      !askYesNo(QStringLiteral("Are you sure?"), hv::ui::MsgKind::Warning))
    return false;
  // The disposition and its movements go together.
  const QString key = fieldText(qryKRDispo, "UNIQUEKEY");
  inTransaction(dbJAIL, [&] {
    // Movements whose MOVELINK is the disposition's key go first, in the same transaction, so
    // neither is removed without the other.
    qryDeleteDispo_Movement_Link.paramByName(QStringLiteral("MOVELINK")).value = key;
    ExecSQL(&qryDeleteDispo_Movement_Link);
    qryKRDispo.deleteRecord();
    if (alongside) alongside();
  });
  return true;
}

// Deletes every victim of the booking and case, with no question, lock or transaction of its own;
// DeleteCaseRecord runs it inside its transaction.
void TdtmKarrow::DeleteCaseVictims(const QString &sBookno, const QString &sCaseno) {
  qryDeleteCaseVictims.paramByName(QStringLiteral("BOOKNO")).value = sBookno;
  qryDeleteCaseVictims.paramByName(QStringLiteral("CASENO")).value = sCaseno;
  ExecSQL(&qryDeleteCaseVictims);
}

// Deletes every charge of the booking and case, like DeleteCaseVictims, with no lock or
// transaction of its own.
void TdtmKarrow::DeleteCaseCharges(const QString &sBookno, const QString &sCaseno) {
  qryDeleteCaseCharges.paramByName(QStringLiteral("BOOKNO")).value = sBookno;
  qryDeleteCaseCharges.paramByName(QStringLiteral("CASENO")).value = sCaseno;
  ExecSQL(&qryDeleteCaseCharges);
}

namespace {
// A delete of a case found what it takes along changed since its questions.
struct TCaseChangedMeanwhile {};
}  // namespace

// Shown when the rows found at delete time differ from those the questions were asked on.
QString CaseChangedBeforeDeleteText() {
  return QStringLiteral(
      "Another user has changed the charges, dispositions, victims or movements of this case meanwhile. Nothing was "
      "deleted.");
}

// A snapshot of every row a case delete removes, as table-prefixed keys such as "KRCHARGE k1".
// KRMOVE rows count both when linked to the case key and when linked to any of the case's
// dispositions. Two snapshots that compare equal mean nothing was added or removed in between.
QStringList TdtmKarrow::RowsTakenAlongByCase(const QString &sBookno, const QString &sCaseNo, const QString &caseKey) {
  const hv::db::ParamValues keys{
      {QStringLiteral("BOOKNO"), sBookno}, {QStringLiteral("CASENO"), sCaseNo}, {QStringLiteral("MOVELINK"), caseKey}};
  QStringList rows;
  const auto add = [&](const char *table, const QString &sql) {
    // The table prefix keeps equal keys from different tables apart in the comparison.
    for (const QString &key : StoredKeys(dbJAIL, sql, keys)) rows << QLatin1String(table) + u' ' + key;
  };
  add("KRCHARGE", QStringLiteral("SELECT UNIQUEKEY FROM KRCHARGE WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"));
  add("KRDISPO", QStringLiteral("SELECT UNIQUEKEY FROM KRDISPO WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"));
  add("KRVICTIM", QStringLiteral("SELECT UNIQUEKEY FROM KRVICTIM WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"));
  add("KRMOVE", QStringLiteral("SELECT M.UNIQUEKEY FROM KRMOVE M WHERE M.MOVELINK = :MOVELINK OR M.MOVELINK IN (SELECT "
                               "D.UNIQUEKEY FROM KRDISPO D WHERE D.BOOKNO = :BOOKNO AND D.CASENO = :CASENO)"));
  return rows;
}

// Refuses an empty list, a case with a sentence or one deleted elsewhere, asks every question,
// then deletes under the case lock in one transaction. alongside runs last inside it. Returns true
// only when the transaction completed.
bool TdtmKarrow::DeleteCaseRecord(const QString &sBookno, const QString &sCaseNo,
                                  const std::function<void()> &alongside) {
  bool deleting = false;
  QString caseKey;
  try {
    if (!qryCases.active() || qryCases.isEmpty()) {
      hv::ui::showMessage(kNoRecordsToDelete);
      return false;
    }
    // A nonzero CaseGroup refuses with the sentence message before any question.
    if (qryCases.fieldByName(QStringLiteral("CaseGroup")).asInteger() != 0) {
      hv::ui::informationBox(
          QStringLiteral("This Case has a Sentence.\r\nYou must delete the Sentence before deleting the Case."));
      return false;
    }
    // A case another workstation deleted is told once, before any
    // question, and the tab lists the cases as stored.
    if (!StillStoredBeforeEditor(qryCases, fieldText(qryCases, "UNIQUEKEY"),
                                 "This case no longer exists: another user has deleted it."))
      return false;
    // Every question first; a No anywhere deletes nothing. The questions
    // rest on what the delete takes along as stored now.
    caseKey = fieldText(qryCases, "UNIQUEKEY");
    const QStringList takenAlong = RowsTakenAlongByCase(sBookno, sCaseNo, caseKey);
    // Only charges bring the extra warning: a case with dispositions or victims but no charge
    // skips it.
    const bool charges = std::any_of(takenAlong.cbegin(), takenAlong.cend(),
                                     [](const QString &row) { return row.startsWith(QLatin1String("KRCHARGE ")); });
    // mbNo is the default, so pressing Enter keeps the case.
    if (charges &&
        !askYesNo(QStringLiteral("Deleting this case will remove all associated charges, dispositions and victims. Are "
                                 "you sure you want to continue?"),
                  hv::ui::MsgKind::Warning, hv::ui::mbNo))
      return false;
    if (!askYesNo(QStringLiteral("Delete Case: ") + sCaseNo + QStringLiteral(" from Inmate Booking Record: ") + xsKRNO +
                      QStringLiteral("?"),
                  hv::ui::MsgKind::Warning) ||
        !askYesNo(QStringLiteral("Delete Case: ") + sCaseNo + QStringLiteral("?  Are you sure?"), hv::ui::MsgKind::Warning))
      return false;
    const hv::db::ParamValues keys{{QStringLiteral("BOOKNO"), sBookno}, {QStringLiteral("CASENO"), sCaseNo}};
    // Set just before the writes, so the outer catch rereads the cases only after a delete was
    // tried, not after a failed question or lookup.
    deleting = true;
    try {
      // Under the case's lock, which every writer of a charge, disposition
      // or victim of the case takes too, what the delete takes along is
      // read again in its transaction: a row stored or gone since the
      // questions were answered refuses the whole delete.
      const TParentRecordLock caseLock(dbJAIL, QStringLiteral("KRCASE"), caseKey);
      inTransaction(dbJAIL, [&] {
        // For example, the questions saw "KRCHARGE a" and "KRDISPO b"; a victim added meanwhile
        // makes the recount longer, the lists differ and the throw ends the body before any
        // delete.
        if (RowsTakenAlongByCase(sBookno, sCaseNo, caseKey) != takenAlong) throw TCaseChangedMeanwhile{};
        DeleteCaseCharges(sBookno, sCaseNo);
        DeleteCaseVictims(sBookno, sCaseNo);
        // The movements of each disposition, the dispositions, the
        // movements tied to the case itself, then the case.
        dbJAIL.execute(QStringLiteral("DELETE FROM KRMOVE WHERE MOVELINK IN (SELECT D.UNIQUEKEY FROM KRDISPO D WHERE "
                                      "D.BOOKNO = :BOOKNO AND D.CASENO = :CASENO)"),
                       keys);
        dbJAIL.execute(QStringLiteral("DELETE FROM KRDISPO WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO"), keys);
        dbJAIL.execute(QStringLiteral("DELETE FROM KRMOVE WHERE MOVELINK = :MOVELINK"),
                       {{QStringLiteral("MOVELINK"), caseKey}});
        qryCases.deleteRecord();
        // Recounts the booking's open cases now that this one is removed, inside the same
        // transaction.
        CheckIfCasesPending();
        if (alongside) alongside();
      });
    } catch (const TCaseChangedMeanwhile &) {
      // Nothing was deleted: told once, the case and its rows shown as
      // stored, for the officer to decide again on what they hold now.
      cancelPending(qryCases);
      hv::ui::refusalBox(CaseChangedBeforeDeleteText());
      // Only lists in Browse are refreshed, so a row being edited keeps its unsaved values.
      for (DataSet *rows : {static_cast<DataSet *>(&qryCharges), static_cast<DataSet *>(&qryKRDispo),
                            static_cast<DataSet *>(&qryVictims)})
        if (rows->active() && rows->state() == DataSetState::Browse) rows->refresh();
      RefreshAndRelocate(&qryCases);
      return false;
    }
    // After a completed delete the disposition and charge lists are reread, since their rows went
    // with the case.
    if (qryKRDispo.active()) qryKRDispo.refresh();
    if (qryCharges.active()) qryCharges.refresh();
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteCaserec"));
    // A delete rolled back: the case is listed again, as stored.
    if (deleting && qryCases.active()) {
      try {
        qryCases.refresh();
        qryCases.locate(QStringLiteral("UNIQUEKEY"), caseKey);
      } catch (...) {
      }
    }
    return false;
  }
}

// The movement delete and alongside share one transaction. On failure the movement list is shown
// as stored before the error is reported.
bool TdtmKarrow::DeleteTransportationRec(const std::function<void()> &alongside) {
  try {
    if (!qryKRMove.active() || qryKRMove.isEmpty()) {
      hv::ui::showMessage(kNoRecordsToDelete);
      return false;
    }
    if (!askYesNo(QStringLiteral("Are you sure you want to delete the selected Movement \r\nRecord?"))) return false;
    inTransaction(dbJAIL, [&] {
      qryKRMove.deleteRecord();
      if (alongside) alongside();
    });
    return true;
  } catch (const std::exception &e) {
    karrow_detail::showAsStored(qryKRMove);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.DeleteTransportationRec"));
    return false;
  }
}

// Fills move with the booking's facility; when the booking has none, the picker repeats until a
// facility with both a code and a description is chosen, and a cancelled picker returns false. The
// chosen facility is set on the booking row but not posted here. It then opens qryKRMove on the
// booking, which WriteDispositionMove requires.
bool TdtmKarrow::PrepareDispositionMove(const QString &sBookNo, TDispositionMove &move) {
  // The record view's booking dataset when one is set, otherwise tblKarrow.
  DataSet *booking = xsJailTableInUse ? xsJailTableInUse : &tblKarrow;
  move.faciCode = fieldText(*booking, "FACICODE").trimmed();
  move.facility = fieldText(*booking, "FACILITY").trimmed();
  if (move.faciCode.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("This inmate has not been assigned to a facility.  Please select one."));
    dlstSelectFaci.LookupTable = &dtmJAILCFG->tblCFGFACI;
    for (;;) {
      if (!dlstSelectFaci.Execute()) return false;
      move.faciCode = fieldText(dtmJAILCFG->tblCFGFACI, "FACILITYID").trimmed();
      move.facility = fieldText(dtmJAILCFG->tblCFGFACI, "FACILITYDESC").trimmed();
      if (!move.faciCode.isEmpty() && !move.facility.isEmpty()) break;
      hv::ui::informationBox(QStringLiteral("Select a facility."));
    }
    // The booking row is put into edit only when not already editing or inserting, so a pending
    // change there is kept.
    if (!inEditOrInsert(*booking)) booking->edit();
    setCopied(*booking, "FACICODE", move.faciCode);
    setCopied(*booking, "FACILITY", move.facility);
  }
  const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(xsKRUserName) : QString();
  // createdBy is looked up from the login's PERNO; an empty PERNO is passed as it stands.
  move.createdBy = JailEmpMast().GetEmployeeUniqueKey(perNo);
  // The booking's movements are read with their creators' names (another
  // database): opened here, they are read again in the transaction that
  // adds the movement.
  if (!qryKRMove.active()) {
    // The booking filter is added to the query's own text before it opens, bound to sBookNo
    // through MOVEBOOKNO.
    qryKRMove.setSqlText(AddWhereToSQL(qryKRMove.sqlText(), QStringLiteral("M.BOOKNO = :MOVEBOOKNO")));
    qryKRMove.paramByName(QStringLiteral("MOVEBOOKNO")).value = sBookNo;
    qryKRMove.open();
  }
  return true;
}

// Appends a movement built from the current qryKRDispo row and the booking, and posts it with its
// number. MOVELINK and FK_DISPO both take the disposition's key: the disposition and case deletes
// find it through MOVELINK, UpdateDispositionMove through FK_DISPO. Any failure cancels the
// append, closes the query and rethrows.
void TdtmKarrow::WriteDispositionMove(const QString &sBookNo, const TDispositionMove &move) {
  try {
    if (!qryKRMove.active()) throw std::logic_error("The movements are read before the movement is written.");
    DataSet *booking = xsJailTableInUse ? xsJailTableInUse : &tblKarrow;
    // The movement's number is taken as it is stored, in the caller's
    // transaction.
    qryKRMove.append();
    setCopied(qryKRMove, "BOOKNO", sBookNo);
    setCopied(qryKRMove, "ECSOID", xsKRMNINO);
    setCopied(qryKRMove, "DATE", today());
    setCopied(qryKRMove, "TIME", timeOfDayNow());
    // The schedule is copied only when the disposition has a next date; the time is taken with it
    // as stored, even when null.
    if (!qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).isNull()) {
      setCopied(qryKRMove, "SCHMOVDATE", qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).value());
      setCopied(qryKRMove, "SCHMOVTIME", qryKRDispo.fieldByName(QStringLiteral("NEXTDISPOTIME")).value());
    }
    setCopied(qryKRMove, "APPROX_AGE", booking->fieldByName(QStringLiteral("AGE")).value());
    setCopied(qryKRMove, "DEST", QStringLiteral("Disposition Move"));
    setCopied(qryKRMove, "COMMENTS", qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).value());
    setCopied(qryKRMove, "COURT", QStringLiteral("NONE"));
    setCopied(qryKRMove, "MOVETYPE", QStringLiteral("D"));
    const QString dispoKey = fieldText(qryKRDispo, "UNIQUEKEY");
    setCopied(qryKRMove, "MOVELINK", dispoKey);
    setCopied(qryKRMove, "FK_DISPO", dispoKey);
    setCopied(qryKRMove, "CreatedByFKey", move.createdBy);
    SetMoveLogicals();
    setCopied(qryKRMove, "FACICODE", move.faciCode);
    setCopied(qryKRMove, "FACILITY", move.facility);
    // Posted only while still in Insert.
    if (qryKRMove.state() == DataSetState::Insert) PostMovementWithNumber(qryKRMove);
    // Closed after the write, so the next PrepareDispositionMove reopens it and rereads the
    // booking's movements.
    qryKRMove.close();
  } catch (...) {
    cancelPending(qryKRMove);
    qryKRMove.close();
    throw;
  }
}

// Finds the movement by FK_DISPO and edits it only when exactly one row matches; none or several
// leave every movement unchanged without an error. Values come from the current qryKRDispo row.
void TdtmKarrow::UpdateDispositionMove(const QString &sUniqueKey) {
  try {
    qryGeneric.close();
    qryGeneric.setSqlText(QStringLiteral("Select [UniqueKey], [SCHMOVDATE], [SCHMOVTIME], [DEST], [COMMENTS] From "
                                         "KRMove Where FK_DISPO = :FK_DISPO"));
    qryGeneric.paramByName(QStringLiteral("FK_DISPO")).value = sUniqueKey;
    qryGeneric.open();
    if (qryGeneric.recordCount() == 1) {
      qryGeneric.edit();
      if (!qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).isNull()) {
        setCopied(qryGeneric, "SCHMOVDATE", qryKRDispo.fieldByName(QStringLiteral("NEXTDISPODAY")).value());
        setCopied(qryGeneric, "SCHMOVTIME", qryKRDispo.fieldByName(QStringLiteral("NEXTDISPOTIME")).value());
      }
      setCopied(qryGeneric, "DEST", QStringLiteral("Disposition Move"));
      setCopied(qryGeneric, "COMMENTS", qryKRDispo.fieldByName(QStringLiteral("DISPOCOMMENTS")).value());
      qryGeneric.post();
    }
    qryGeneric.close();
  } catch (...) {
    // Any failure cancels the edit and closes qryGeneric before rethrowing, so the next call
    // starts from a closed query.
    cancelPending(qryGeneric);
    qryGeneric.close();
    throw;
  }
}

// A facility left unchosen returns false without an error box; a failed write shows the error and
// returns false.
bool TdtmKarrow::AddDispositionMove(const QString &sBookNo, const QString & /*sMNINo*/) {
  try {
    TDispositionMove move;
    if (!PrepareDispositionMove(sBookNo, move)) return false;
    WriteDispositionMove(sBookNo, move);
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddDispositionMove"));
    return false;
  }
}

bool TdtmKarrow::EditDispositionMove(const QString &sUniqueKey) {
  try {
    UpdateDispositionMove(sUniqueKey);
    return true;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.EditDispositionMove"));
    return false;
  }
}

// An empty pick from the name index means the person search was left without a choice. A visitor
// of this booking may be added only when xsAddVisitorAsVictim is "FA", and then only after a
// warning question; a person already among the loaded victims is refused.
bool TdtmKarrow::AddVictimFromMNI(const std::function<void()> &alongside) {
  try {
    const QString person =
        LinkMasterNameIndex(QString(), xsKRUserName, QStringLiteral("Inmate Victims List"), false).trimmed();
    if (person.isEmpty()) return false;
    SetParamsAndOpen(&qryVisit, QStringLiteral("BOOKNO"), xsKRNO);
    bool result = false;
    QCoreApplication::processEvents();
    if (qryVisit.locate(QStringLiteral("VECSOID"), person)) {
      if (xsAddVisitorAsVictim != QLatin1String("FA")) {
        hv::ui::warningBox(QStringLiteral("This person is on the visitor list of the inmate.\r\n You do not have access "
                                          "rights to add a Visitor to the Victims list."));
        return false;
      }
      if (askYesNo(QStringLiteral("This person is on the visitors list of the inmate.  Do\r\nyou still wish to add "
                                  "this person as a victim?"),
                   hv::ui::MsgKind::Warning))
        result = AppendVictimFromMNI(person, alongside);
    } else if (qryVictims.active() && qryVictims.locate(QStringLiteral("VICECSOID"), person)) {
      hv::ui::warningBox(QStringLiteral("This person is already on the victims list."));
      return false;
    } else {
      result = AppendVictimFromMNI(person, alongside);
    }
    QCoreApplication::processEvents();
    return result;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.AddVictimFromMNI"));
    return false;
  }
}

// Fills the victim row, requires a relationship, then posts in a transaction under the case lock
// after rereading the case and the case's stored victims. Any failure cancels the row, rereads the
// list and shows the error text.
bool TdtmKarrow::AppendVictimFromMNI(const QString &sVictimMNINO, const std::function<void()> &alongside) {
  try {
    xsVICMNINO = sVictimMNINO;
    // A qryVictims row already in edit or insert is filled in place rather than a second row
    // appended.
    if (!inEditOrInsert(qryVictims)) qryVictims.append();
    setCopied(qryVictims, "ENTRYDATE", today());
    setCopied(qryVictims, "ENTRYTIME", timeOfDayNow());
    setCopied(qryVictims, "ARRESTNO", qryCases.fieldByName(QStringLiteral("ARRESTNO")).value());
    setCopied(qryVictims, "BOOKNO", xsKRNO);
    setCopied(qryVictims, "ECSOID", xsKRMNINO);
    setCopied(qryVictims, "VICECSOID", sVictimMNINO);
    setCopied(qryVictims, "CASENO", xsKRCASENO);
    setCopied(qryVictims, "VIC_UPDATE", true);
    setCopied(qryVictims, "NOTIFYOFREL", false);
    DataSet *relationships = lkpdlgRelationship.LookupTable;
    if (relationships && !relationships->active()) relationships->open();
    // A relationship must be chosen: the dialog has no Cancel.
    lkpdlgRelationship.ShowCancel = false;
    // Execute repeats until it returns true; with Cancel hidden, choosing a relationship is the
    // only way on.
    while (!lkpdlgRelationship.Execute()) {
    }
    setCopied(qryVictims, "RELATIONSHIP", fieldText(*lkpdlgRelationship.LookupTable, "RELATIONSHIP"));
    // Once every question and picker is answered, the victim rests on its
    // case and the case's victims as stored: under the case's lock, which
    // every writer of the case's rows takes too, a case deleted meanwhile
    // or the person listed meanwhile refuses it, with its audit row.
    const QString caseKey =
        qryCases.state() == DataSetState::Insert ? QString() : fieldText(qryCases, "UNIQUEKEY");
    // Taken from the row being added, before it is posted.
    const QString caseNo = fieldText(qryVictims, "CASENO"), bookNo = fieldText(qryVictims, "BOOKNO");
    const TParentRecordLock caseLock(dbJAIL, QStringLiteral("KRCASE"), caseKey);
    PostInTransaction(
        dbJAIL, qryVictims,
        [&] {
          // mustBeOpen is false: a closed or cancelled case still takes a victim; only a deleted
          // one refuses.
          RequireCaseAsStored(*this, caseKey, false);
          // A stored row with the same booking, case and person refuses the post, even when the
          // loaded list did not show it.
          if (!StoredKeys(dbJAIL,
                          QStringLiteral("SELECT UNIQUEKEY FROM KRVICTIM WHERE BOOKNO = :BOOKNO AND CASENO = :CASENO "
                                         "AND VICECSOID = :VICECSOID"),
                          {{QStringLiteral("BOOKNO"), bookNo},
                           {QStringLiteral("CASENO"), caseNo},
                           {QStringLiteral("VICECSOID"), sVictimMNINO}})
                   .isEmpty())
            throw hv::db::RowNotChangedError(QStringLiteral("This person is already on the victims list."));
          qryVictims.post();
        },
        [&] {
          if (alongside) alongside();
        });
    qryVictims.refresh();
    return true;
  } catch (const std::exception &e) {
    cancelPending(qryVictims);
    // Nothing was stored: the victims as stored, the one listed meanwhile
    // among them.
    try {
      // A failed reread is swallowed so the warning below still shows the first error.
      qryVictims.refresh();
    } catch (...) {
    }
    hv::ui::warningBox(errorText(e));
    return false;
  }
}

// Opens the selected victim's person in the name index, then rereads the victim list.
bool TdtmKarrow::ViewVictimMNIRecord() {
  if (!qryVictims.active() || qryVictims.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("There are no records available to view."));
    return false;
  }
  xsVICMNINO = fieldText(qryVictims, "VICECSOID");
  if (xsVICMNINO.trimmed().isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There is no MNI No on the record you want to view."));
    return false;
  }
  LinkMasterNameIndex(xsVICMNINO, xsKRUserName, QStringLiteral("Jail Booking"), false);
  qryVictims.refresh();
  return false;
}

// Counts victim rows that pair this person with this inmate by their MNI numbers, across every
// booking. READUNCOMMITTED reads without waiting on other transactions' locks. A failure shows the
// error and answers false.
bool TdtmKarrow::ExistOnInmateVictimsList(const QString &sVictimMniNo, const QString &sInmateMNINo) {
  try {
    return karrow_detail::scalar(dbJAIL,
                         QStringLiteral("SELECT Count(*) FROM KRVICTIM (READUNCOMMITTED) WHERE VICECSOID = :P1 AND "
                                        "ECSOID = :P2"),
                         {sVictimMniNo, sInmateMNINo})
               .toInt() > 0;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.ExistOnVictimsList"));
    return false;
  }
}

bool TdtmKarrow::InmateVictimsNeedToBeNotify(const QString &sBookNo) {
  try {
    const auto rs = dbJAIL.select(QStringLiteral("SELECT BOOKNO FROM KRVICTIM (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO "
                                                 "AND NOTIFYOFREL = :NOTIFYOFREL"),
                                  {{QStringLiteral("BOOKNO"), sBookNo}, {QStringLiteral("NOTIFYOFREL"), true}});
    return rs.rows.empty();
  } catch (const std::exception &e) {
    // A failure shows the error as MsgKind::Error and answers false.
    hv::ui::handlerErrorBox(e, QStringLiteral(" Error On TdtmKarrow.InmateVictimsNeedToBeNotify"), hv::ui::MsgKind::Error);
    return false;
  }
}

// The flag is written only when it differs from the one stored, and only
// under the booking row's record lock: this program's own while its record
// view edits the booking, otherwise taken for the write. A booking another
// workstation holds keeps its stored flag (the caller shows the answer
// computed); the next check made without that lock stores it.
void TdtmKarrow::StoreCasesPendingFlag(bool pending) {
  // Reads uncommitted so a booking locked or being written elsewhere does not make the check wait.
  const auto rs = dbJAIL.select(QStringLiteral("SELECT UNIQUEKEY, CASESPEND FROM KARROW (READUNCOMMITTED) WHERE "
                                               "ECSOID = :ECSOID AND BOOKNO = :BOOKNO"),
                                {{QStringLiteral("ECSOID"), xsKRMNINO}, {QStringLiteral("BOOKNO"), xsKRNO}});
  // Two rows for one booking also return without writing.
  if (rs.rows.size() != 1) return;  // a released booking, or none: no current row to mark
  const QString key = rs.rows[0][0].toString();
  const QVariant stored = rs.rows[0][1];
  // A stored NULL is always written; an equal stored value is left alone. Stored 1 with pending
  // true writes nothing; stored NULL with pending false writes 0.
  if (!stored.isNull() && stored.toBool() == pending) return;
  DataSet *booking = xsJailTableInUse;
  // True when the record view's booking dataset has a pending edit of this same row.
  const bool ownLock = booking && booking->active() && booking->pendingEdit() &&
                       booking->fieldByName(QStringLiteral("UNIQUEKEY")).asString() == key;
  QStringList locks;
  if (!ownLock) {
    try {
      locks = LockRecords(&dbJAIL, QStringLiteral("KARROW"), {key});
    } catch (const ENvDBLockError &) {
      return;  // another workstation holds the booking: its row is left as stored
    }
  }
  // Releases only locks taken here, after the UPDATE, including when it throws.
  auto unlock = qScopeGuard([&] {
    if (!locks.isEmpty()) UnlockRecords(&dbJAIL, locks);
  });
  dbJAIL.execute(QStringLiteral("UPDATE KARROW SET CASESPEND = :CASESPENDING WHERE ECSOID = :ECSOID AND BOOKNO = "
                                ":BOOKNO"),
                 {{QStringLiteral("CASESPENDING"), pending},
                  {QStringLiteral("ECSOID"), xsKRMNINO},
                  {QStringLiteral("BOOKNO"), xsKRNO}});
}

// Pending when the booking has any case with ACTIVE 1 and CANCEL 0; for two cases, one cancelled,
// the count is 1, so true. With store set, the flag is then stored. A failure shows the error and
// answers false, the same answer as no open case.
bool TdtmKarrow::CheckIfCasesPending(bool store) {
  try {
    const bool pending = karrow_detail::scalar(dbJAIL,
                                       QStringLiteral("SELECT COUNT(BOOKNO) AS Expr FROM KRCASE (READUNCOMMITTED) WHERE "
                                                      "BOOKNO = :P1 AND ACTIVE = 1 AND CANCEL = 0"),
                                       {xsKRNO})
                             .toInt() != 0;
    if (store) StoreCasesPendingFlag(pending);
    return pending;
  } catch (const std::exception &e) {
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TdtmKarrow.CheckIfCasesPending"));
    return false;
  }
}
