// Releasing an inmate: the checks the record view asks before it starts,
// the release sequence that closes what is still open for the booking and
// moves its row to the history, and the transaction the release runs in,
// with the recovery row that keeps the person index in step with the jail
// database when a program stops in the middle of a commit.
#include "booking_data/dmKarrow.h"

#include <QDateTime>
#include <QLabel>
#include <memory>
#include <utility>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrowInternal.h"
#include "booking_data/dmSentencingNew.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jail/errorlog.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jail/krlib.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/copiedvalue.h"
#include "platform/db/dberror.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/progressbar.h"

using hv::db::DataSet;
using karrow_detail::cancelPending;
using karrow_detail::errorText;
using karrow_detail::fieldText;

namespace {

const QString kReleaseCaption = QStringLiteral(
    "Please while the system validation release data. Interrupting this process may cause errors. (Can take couple "
    "of seconds)");

// The other databases the release's statements on the jail connection name.
constexpr const char *kReleaseDatabases[] = {"MNI", "EMPMAST"};

// A progress window of the release, freed with its owner (also on error).
struct ReleaseProgress {
  std::unique_ptr<TfrmJail_Progress> window;
  void show(const QString &caption, int maximum, int step) {
    window = std::make_unique<TfrmJail_Progress>();
    frmJail_Progress = window.get();
    window->lblProcess->setText(caption);
    window->prgJAIL->setRange(0, maximum);
    window->prgJAIL->setPosition(0);
    window->prgJAIL->setStep(step);
    window->show();
  }
  void stepIt() {
    if (window) window->prgJAIL->stepIt();
  }
  void free() {
    if (window) window->close();
    window.reset();
  }
  ~ReleaseProgress() { free(); }
};

// Runs one statement on a scratch query for its effect.
int runOn(TNvMSQuery &query, const QString &sql, const hv::db::ParamValues &values) {
  query.close();
  query.setSqlText(sql);
  for (const auto &v : values) query.paramByName(v.first).value = v.second;
  const int rows = ExecSQL(&query);
  query.close();
  return rows;
}

// The release's time-of-day values are stored on the zero date.
QDateTime timeOfDayNow() { return QDateTime(QDate(1899, 12, 30), QTime::currentTime()); }

// Whether the program that wrote a recovery row no longer runs. Only a
// program on this computer can be checked; a process id now used by
// another process counts as gone.
bool holderIsGone(const QString &computer, qint64 pid, const QString &started) {
  if (computer != hv::sys::computerName().left(30) || pid <= 0) return false;
  const QString now = hv::sys::processStartIdentity(pid);
  if (!started.isEmpty() && !now.isEmpty()) return now != started;
  if (pid == hv::sys::processId()) return false;
  return !hv::sys::isProcessAlive(pid);
}

}  // namespace

// ---- Checks before the release -------------------------------------------------

bool TdtmKarrow::InmateHasSealedCases(const QString &bookingNumber) {
  try {
    qryGeneric.close();
    qryGeneric.setSql({QStringLiteral("Select count(CaseNo) cnt"), QStringLiteral("from KRCase"),
                       QStringLiteral("Where Seal = 1"), QStringLiteral("and BookNo = :bookNo")});
    qryGeneric.paramByName(QStringLiteral("bookNo")).value = bookingNumber;
    qryGeneric.open();
    const int count = qryGeneric.fieldByName(QStringLiteral("cnt")).asInteger();
    qryGeneric.close();
    qryGeneric.setSql({});
    return count > 0;
  } catch (...) {
    qryGeneric.close();
    qryGeneric.setSql({});
    throw;
  }
}

bool TdtmKarrow::InmateHasWarrants(const QString &sMNINo) {
  TNvMSQuery &warrant = JailMNI().qryMNI_ActiveWarrant;
  try {
    warrant.close();
    warrant.paramByName(QStringLiteral("ECSOID")).value = sMNINo;
    warrant.open();
    const bool active = !warrant.isEmpty() && warrant.fieldByName(QStringLiteral("WARACT")).asBoolean();
    warrant.close();
    return active;
  } catch (const std::exception &e) {
    warrant.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TdtmKarrow.InmateHasWarrants"));
    return false;
  }
}

bool TdtmKarrow::AnyCaseNoBond() {
  try {
    qryGeneric.close();
    qryGeneric.setConnection(tblKarrow.connection());
    qryGeneric.setSqlText(QStringLiteral("SELECT COUNT(*) AS EXPR FROM KRCASE (READUNCOMMITTED) WHERE BOOKNO = :BOOKNO "
                                         "AND CANCEL = 0 AND BONDNONE = 1"));
    qryGeneric.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO.trimmed();
    qryGeneric.open();
    const bool any = qryGeneric.fieldByName(QStringLiteral("EXPR")).asInteger() > 0;
    qryGeneric.close();
    return any;
  } catch (const std::exception &e) {
    qryGeneric.close();
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TdtmKarrow.AnyCaseNoBond"));
    return false;
  }
}

// ---- The release sequence --------------------------------------------------------

void TdtmKarrow::GoReleaseInmate() {
  ReleaseProgress progress;
  hv::db::Connection *jail = tblKarrow.connection();
  DataSet &row = xsJailTableInUse ? *xsJailTableInUse : tblKarrow;
  try {
    // 1, 2. The booking as stored, read again under its record lock inside
    // this transaction: the cell and bed freed below, the housing the
    // officer-log rows name and the history row are those it holds now,
    // not those the window read before another workstation moved the
    // inmate.
    progress.show(kReleaseCaption, 100, 10);
    if (tblKarrow.state() == hv::db::DataSetState::Browse) {
      const QString key = tblKarrow.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      // Gone meanwhile (released or deleted elsewhere): told in the
      // booking's own words, as an edit of it would tell it.
      if (RowGone(tblKarrow, key)) {
        const hv::db::RowGoneError gone(QStringLiteral("The booking row to release (%1) is no longer there.").arg(key));
        if (tblKarrow.onRowGone) tblKarrow.onRowGone(gone);
        throw gone;
      }
      tblKarrow.refresh();
      tblKarrow.locate(QStringLiteral("UNIQUEKEY"), key);
    }
    xbToBeRelease = fieldText(row, "UniqueKey");
    const QString bookNo = fieldText(row, "BOOKNO"), person = fieldText(row, "ECSOID");

    // 3. The person index: not in custody, booked before.
    runOn(qryGeneric, QStringLiteral("UPDATE MNI.dbo.MNI SET KARROW = :INJAIL, JAILHIST = :NOTINJAIL WHERE ECSOID = :ECSOID"),
          {{QStringLiteral("ECSOID"), xsKRMNINO}, {QStringLiteral("INJAIL"), false}, {QStringLiteral("NOTINJAIL"), true}});
    qryGeneric.setConnection(jail);
    progress.stepIt();

    // 4. Movements.
    runOn(qryGeneric, QStringLiteral("UPDATE KRMOVE SET RELEASED = :RELEASED WHERE ECSOID = :ECSOID AND BOOKNO = :BOOKNO"),
          {{QStringLiteral("ECSOID"), xsKRMNINO}, {QStringLiteral("BOOKNO"), xsKRNO}, {QStringLiteral("RELEASED"), true}});
    progress.stepIt();

    // 5. The cell reservation, cancelled in this transaction.
    QString reserved;
    {
      ConnectionSwitch onRelease(Cell().qryCfgBed_SelectByReserveBookFKey, &dbJAIL);
      reserved = Cell().GetReservedCellAndBedShortDescription(xbToBeRelease);
    }
    if (Cell().UnreserveCell(xbToBeRelease, &dbJAIL))
      WriteKarrowTransLog(bookNo, person, reserved, QStringLiteral("Cancel Reservation (Cell Assignment)"),
                          QStringLiteral("Karrow/KRHisto"), etCancel);
    progress.stepIt();

    // 6. Open watches: one officer-log row each, then all completed.
    qryGeneric.close();
    qryGeneric.setConnection(jail);
    qryGeneric.setSqlText(QStringLiteral("Select UniqueKey FROM KRWatchLog WHERE BookNo = :BookNo AND Complete = 0"));
    qryGeneric.paramByName(QStringLiteral("BookNo")).value = xsKRNO;
    qryGeneric.open();
    QStringList watches;
    for (qryGeneric.first(); !qryGeneric.eof(); qryGeneric.next()) watches << fieldText(qryGeneric, "UniqueKey");
    qryGeneric.close();
    if (!watches.isEmpty()) {
      QString logCode, codeDesc;
      qryGeneric2.close();
      qryGeneric2.setConnection(jail);
      qryGeneric2.setSqlText(QStringLiteral("Select LogCode, CodeDesc FROM CfgLog WHERE UniqueKey = :UniqueKey"));
      qryGeneric2.paramByName(QStringLiteral("UniqueKey")).value =
          dtmSharedINI ? dtmSharedINI->GetStringValue(QStringLiteral("Karrow"),
                                                      QStringLiteral("WatchReleaseCompleteLogCodeKey"), QString())
                       : QString();
      qryGeneric2.open();
      if (!qryGeneric2.isEmpty()) {
        logCode = fieldText(qryGeneric2, "LogCode");
        codeDesc = fieldText(qryGeneric2, "CodeDesc");
      }
      qryGeneric2.close();
      const QString userName = dtmAccess ? dtmAccess->UserName() : xsKRUserName;
      const QString perNo = dtmAccess ? dtmAccess->GetLoginPERNO(userName) : QString();
      const QString officer = dtmAccess ? dtmAccess->GetLoginName(perNo) : QString();
      for (const QString &watch : watches) {
        if (!dtmMastCfg) throw hv::db::DbError(QStringLiteral("The master configuration module is not available."));
        const QString logNo = dtmMastCfg->GetNextNumber(QStringLiteral("JLG"), QString());
        if (logNo.isEmpty() || logNo.contains(QLatin1String("ERROR"), Qt::CaseInsensitive))
          throw hv::db::DbError(QStringLiteral("No officer log number could be taken (%1).").arg(logNo));
        if (!qryOfficerLog.active()) qryOfficerLog.open();
        qryOfficerLog.append();
        auto set = [this](const char *name, const QVariant &v) { hv::db::setCopied(qryOfficerLog, QLatin1String(name), v); };
        const QDateTime now = QDateTime::currentDateTime();
        set("JailLogNo", logNo);
        set("Date", QDateTime(now.date(), QTime(0, 0)));
        set("Time", now);
        set("LogEntry", QStringLiteral("Watch Closed Automatically Due To Inmate Release"));
        set("PerNo", perNo);
        set("Officer", officer);
        set("UserName", userName);
        set("Priority", false);
        set("LogCode", logCode);
        set("CodeDesc", codeDesc);
        set("FaciCode", xsFacilityID);
        set("Facility", xsFacilityDesc);
        if (!fieldText(row, "Cellkey").isEmpty()) FillOfficerLogHousing();
        set("runningcount", GetLastJailLogRunningCountForSpecificFacilityDorm(
                                xsFacilityID, qryOfficerLog.fieldByName(QStringLiteral("DoormsCode")).asString(), &dbJAIL));
        set("OccurrenceDateTime", now);
        set("WatchLogFKey", watch);
        if (!row.fieldByName(QStringLiteral("CellNo")).isNull()) set("CellNo", row.fieldByName(QStringLiteral("CellNo")).value());
        qryOfficerLog.post();
      }
    }
    runOn(qryGeneric,
          QStringLiteral("UPDATE KRWatchLog SET Suspend = 0, Complete = 1, WatchEnd = GetDate(), WatchEndPerNo = :PerNo "
                         "WHERE BookNo = :BookNo AND Complete = 0"),
          {{QStringLiteral("BookNo"), xsKRNO}, {QStringLiteral("PerNo"), AccessGetLoginPERNO(xsKRUserName)}});
    progress.stepIt();

    // 7. Visits and visitor logs; the visit's length as "hh:mm:ss".
    runOn(qryGeneric, QStringLiteral(" UPDATE KRVisit SET Active = 0, Completed = 1  WHERE Inm_BookNo = :BookNo AND Active = 1"),
          {{QStringLiteral("BookNo"), xsKRNO}});
    runOn(qryGeneric,
          QStringLiteral(" UPDATE KRVstLog \n SET TimeOut = CASE \n"
                         "               WHEN dbo.JustTheTime (TimeIn) > dbo.JustTheTime (GETDATE()) THEN TimeIn \n"
                         "               ELSE :OutTime END \n WHERE BookNo = :BookNo AND Active = 1"),
          {{QStringLiteral("OutTime"), timeOfDayNow()}, {QStringLiteral("BookNo"), xsKRNO}});
    runOn(qryGeneric,
          QStringLiteral(" UPDATE KRVstLog SET Active = 0, Completed = 1, \n TotalTime = CONVERT(VARCHAR(8), DATEADD(second, "
                         "DATEDIFF(second, dbo.JustTheTime(TimeIn), dbo.JustTheTime(TimeOut)), dbo.JustTheDate(TimeIn)), 108)"
                         "\n WHERE BookNo = :BookNo AND Active = 1"),
          {{QStringLiteral("BookNo"), xsKRNO}});
    progress.stepIt();

    // 8. Cell and bed, in this transaction.
    const hv::db::Field &cellKey = tblKarrow.fieldByName(QStringLiteral("CELLKEY"));
    if (!cellKey.isNull()) {
      Cell().SubtracInmateFromCell(cellKey.asInteger(), &dbJAIL);
      const QString bed = fieldText(tblKarrow, "BED").trimmed();
      if (!bed.isEmpty()) Cell().UpdateBedOccupancy(cellKey.asInteger(), bed.toInt(), QString(), &dbJAIL);
    }
    progress.stepIt();

    // 9. An open check-out.
    {
      TNvMSQuery &checkOut = SentencingNew().qryCheckInOut_CheckOut;
      checkOut.close();
      ConnectionSwitch onJail(checkOut, &dbJAIL);
      checkOut.paramByName(QStringLiteral("BookNo")).value = xsKRNO;
      checkOut.paramByName(QStringLiteral("CheckOutTime")).value = QDateTime::currentDateTime();
      checkOut.paramByName(QStringLiteral("CheckOutReasonCode")).value = -2;
      checkOut.paramByName(QStringLiteral("CheckOutOfficerName")).value = AccessGetUserLongName(xsKRUserName);
      checkOut.paramByName(QStringLiteral("CheckOutOfficerNumber")).value = AccessGetLoginPERNO(xsKRUserName);
      ExecSQL(&checkOut);
    }
    // 10, 11.
    WriteCheckedInFlag(false, xsKRMNINO, xsKRNO);
    const QString longName = dtmAccess ? dtmAccess->GetUserLongName(xsKRUserName, false) : xsKRUserName;
    CallProgramUnassignJMS(QStringLiteral("Inmate Released by: ") + longName + QStringLiteral(" (") +
                           AccessGetLoginPERNO(xsKRUserName) + QStringLiteral(")"));
    progress.stepIt();

    // 12. The history row, with the booking row as the steps above left it
    // (checked out).
    progress.free();
    tblKarrow.refresh();
    MoveReleaseInmateToHistory(tblKarrow, qryKRHisto);

    // 13-16. The current row goes; the views follow.
    progress.show(kReleaseCaption, 8, 1);
    progress.stepIt();
    UnlockRowsWhere(jail, QStringLiteral("KARROW"), QStringLiteral("ECSOID = :ECSOID AND BOOKNO = :BOOKNO"),
                    {{QStringLiteral("ECSOID"), xsKRMNINO}, {QStringLiteral("BOOKNO"), xsKRNO}});
    tblKarrow.locate(QStringLiteral("UNIQUEKEY"), xbToBeRelease);
    tblKarrow.deleteRecord();
    qryKRHisto.close();
    qryKRHisto.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO;
    qryKRHisto.paramByName(QStringLiteral("UNIQUEKEY")).value = xbToBeRelease;
    qryKRHisto.open();
    progress.stepIt();
    tblKarrow.refresh();
    progress.stepIt();
    if (!qryPrevBookings.active()) qryPrevBookings.open();
    qryPrevBookings.refresh();
    progress.stepIt();
    // The booking main window this program has no part of is not pointed
    // at the released booking.
    xbIsRelease = true;
  } catch (const std::exception &e) {
    cancelPending(qryOfficerLog);
    cancelPending(qryKRHisto);
    qryGeneric.close();
    qryGeneric.setConnection(jail);
    progress.free();
    xbIsRelease = false;
    // The booking gone meanwhile: the release tells it in its own words.
    if (dynamic_cast<const BookingGoneError *>(&e)) throw;
    throw hv::db::DbError(errorText(e) + QStringLiteral(" On: TdtmKarrow.GoReleaseInmate"));
  }
}

void TdtmKarrow::MoveReleaseInmateToHistory(DataSet &xSource, DataSet &xDestination) {
  ReleaseProgress progress;
  progress.show(QStringLiteral("Please wait, inmate release data transfer to history in progress... (Can take couple "
                               "of seconds, (DON'T INTERRUPT)"),
                xSource.fieldCount() + 2, 1);
  if (!xDestination.active()) {
    xDestination.paramByName(QStringLiteral("BOOKNO")).value = xsKRNO;
    xDestination.paramByName(QStringLiteral("UNIQUEKEY")).value = xsInmateRecordUniqueKey;
    xDestination.open();
  }
  xDestination.append();
  if (!xSource.locate(QStringLiteral("UNIQUEKEY"), xbToBeRelease))
    throw hv::db::DbError(QStringLiteral("The booking row to release (%1) is no longer there.").arg(xbToBeRelease));
  for (const auto &field : xSource.fields()) {
    progress.stepIt();
    const QString name = field->fieldName();
    hv::db::Field *target = xDestination.findField(name);
    const QString upper = name.toUpper();
    if (!target || upper == QLatin1String("CONFINMENTDAYS") || upper == QLatin1String("FULLNAME")) continue;
    // Whatever case the source gives the two names.
    if (upper == QLatin1String("NAMERELEAS"))
      target->setValue(true);
    else if (upper == QLatin1String("ACCOUNT"))
      target->setValue(false);
    else
      target->setValue(field->value());
  }
  xDestination.post();
}

// ---- The release's transaction -------------------------------------------------------

void TdtmKarrow::BeginReleaseTransaction() {
  FReleaseRecoveryKey.clear();
  NoteReleaseDataSets();
  if (dbJAIL.dialect() == hv::db::Dialect::Sqlite) {
    // The person index is written inside the transaction and the employee
    // master read (issued property); the embedded suite cannot attach a
    // database there.
    for (const char *name : kReleaseDatabases) dbJAIL.useDatabase(QLatin1String(name));
    const auto flags = dbJAIL.select(QStringLiteral("SELECT KARROW, JAILHIST FROM MNI.dbo.MNI WHERE ECSOID = :ECSOID"),
                                     {{QStringLiteral("ECSOID"), xsKRMNINO}});
    const qint64 pid = hv::sys::processId();
    const QString key = GenerateUniqueKey();
    {
      hv::db::AutonomousWrites own(&dbJAIL);
      dbJAIL.execute(
          QStringLiteral("INSERT INTO ReleaseRecovery (UniqueKey, BookNo, ECSOID, BookingKey, MniKarrow, MniJailHist, "
                         "ComputerName, ProcessID, ProcessStart, TimeStarted) VALUES (:UniqueKey, :BookNo, :ECSOID, "
                         ":BookingKey, :MniKarrow, :MniJailHist, :ComputerName, :ProcessID, :ProcessStart, :TimeStarted)"),
          {{QStringLiteral("UniqueKey"), key},
           {QStringLiteral("BookNo"), xsKRNO},
           {QStringLiteral("ECSOID"), xsKRMNINO},
           {QStringLiteral("BookingKey"), fieldText(tblKarrow, "UNIQUEKEY")},
           {QStringLiteral("MniKarrow"), flags.rows.empty() ? QVariant() : flags.rows.front().value(0)},
           {QStringLiteral("MniJailHist"), flags.rows.empty() ? QVariant() : flags.rows.front().value(1)},
           {QStringLiteral("ComputerName"), hv::sys::computerName().left(30)},
           {QStringLiteral("ProcessID"), pid},
           {QStringLiteral("ProcessStart"), hv::sys::processStartIdentity(pid)},
           {QStringLiteral("TimeStarted"), QDateTime::currentDateTime()}});
    }
    FReleaseRecoveryKey = key;
  }
  try {
    dbJAIL.startTransaction();
  } catch (...) {
    EndReleaseTransaction(false);
    throw;
  }
}

void TdtmKarrow::EndReleaseTransaction(bool commit) {
  const QString recoveryKey = FReleaseRecoveryKey;
  FReleaseRecoveryKey.clear();
  const QString person = xsKRMNINO, bookNo = xsKRNO;
  // Nothing of the release was kept: the recovery row goes (the person
  // index was never written outside the transaction).
  auto dropRecoveryRow = [&] {
    if (recoveryKey.isEmpty()) return;
    try {
      hv::db::AutonomousWrites own(&dbJAIL);
      dbJAIL.execute(QStringLiteral("DELETE FROM ReleaseRecovery WHERE UniqueKey = :UniqueKey"),
                     {{QStringLiteral("UniqueKey"), recoveryKey}});
    } catch (const std::exception &e) {
      // Left for the next start, which sets the flags from the jail rows.
      WriteErrorLog(QStringLiteral("TdtmKarrow.EndReleaseTransaction"), errorText(e), 0);
    }
  };
  auto rollBackQuietly = [this] {
    try {
      if (dbJAIL.inTransaction()) dbJAIL.rollback();
    } catch (...) {
    }
  };
  // The person index set from the jail rows as they are now; false (the
  // row kept for the next start) when that fails too.
  QString repairError;
  auto repairNow = [&] {
    if (recoveryKey.isEmpty()) return true;
    try {
      RepairReleaseRecoveryRow(recoveryKey, person);
      return true;
    } catch (const std::exception &e) {
      repairError = errorText(e);
      WriteErrorLog(QStringLiteral("TdtmKarrow.EndReleaseTransaction"), repairError, 0);
      return false;
    }
  };
  if (!dbJAIL.inTransaction()) {
    dropRecoveryRow();
    if (!commit) ReadReleaseDataSetsAgain();
    return;
  }
  if (!commit) {
    try {
      dbJAIL.rollback();
    } catch (...) {
      rollBackQuietly();
      repairNow();
      ReadReleaseDataSetsAgain();
      throw;
    }
    dropRecoveryRow();
    ReadReleaseDataSetsAgain();
    return;
  }
  try {
    dbJAIL.commit();
  } catch (const std::exception &failure) {
    rollBackQuietly();
    if (recoveryKey.isEmpty()) {
      ReadReleaseDataSetsAgain();
      throw;
    }
    // Each file of the embedded suite commits on its own, the jail database
    // first: the booking may be in the history while the person index
    // kept nothing. The person index follows the jail rows at once; when
    // that fails too the recovery row stays for the next start.
    bool stored = false;
    try {
      auto rows = [&](const char *table) {
        return dbJAIL
            .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :BOOKNO").arg(QLatin1String(table)),
                    {{QStringLiteral("BOOKNO"), bookNo}})
            .rows.front()
            .value(0)
            .toInt();
      };
      stored = rows("KRHISTO") > 0 && rows("KARROW") == 0;
    } catch (...) {
    }
    WriteErrorLog(QStringLiteral("TdtmKarrow.EndReleaseTransaction"), errorText(failure), 0);
    // The release stands when it reached the history; what is left undone
    // is named.
    if (!repairNow() && stored)
      hv::ui::warningBox(repairError + QStringLiteral(" On: TdtmKarrow.EndReleaseTransaction"));
    if (stored) return;
    ReadReleaseDataSetsAgain();
    throw;
  }
  dropRecoveryRow();
}

void TdtmKarrow::NoteReleaseDataSets() {
  FReleaseDataSets.clear();
  for (DataSet *d : std::initializer_list<DataSet *>{&tblKarrow, &qryKRHisto, &qryPrevBookings, &qryOfficerLog,
                                                      &qryKarrow_MainGrid}) {
    ReleaseDataSetState state{d, d->active(), d->params(), QVariant()};
    if (state.active && !d->isEmpty() && d->findField(QStringLiteral("UNIQUEKEY")))
      state.key = d->fieldByName(QStringLiteral("UNIQUEKEY")).value();
    FReleaseDataSets.append(state);
  }
}

void TdtmKarrow::ReadReleaseDataSetsAgain() {
  xbIsRelease = false;
  const QList<ReleaseDataSetState> noted = std::exchange(FReleaseDataSets, {});
  for (const ReleaseDataSetState &state : noted) {
    try {
      cancelPending(*state.dataSet);
      // A booking another workstation released or deleted meanwhile stays
      // shown as it was read (read again, it would show nothing).
      if (state.dataSet == &tblKarrow && state.active && RowGone(tblKarrow, state.key.toString())) continue;
      state.dataSet->close();
      state.dataSet->params() = state.params;
      if (!state.active) continue;
      state.dataSet->open();
      if (state.key.isValid() && !state.key.isNull()) state.dataSet->locate(QStringLiteral("UNIQUEKEY"), state.key);
    } catch (const std::exception &e) {
      // A dataset that cannot be read now stays closed.
      WriteErrorLog(QStringLiteral("TdtmKarrow.EndReleaseTransaction"), errorText(e), 0);
    }
  }
}

void TdtmKarrow::RepairReleaseRecoveryRow(const QString &recoveryKey, const QString &person) {
  if (!person.isEmpty()) {
    dbJAIL.useDatabase(QStringLiteral("MNI"));
    // Under the jail database's write lock, so that no booking or release
    // of the person commits between the reading and the writing.
    karrow_detail::inTransaction(dbJAIL, [&] {
      auto any = [&](const QString &sql) {
        return dbJAIL.select(sql, {{QStringLiteral("ECSOID"), person}}).rows.front().value(0).toInt() > 0;
      };
      const bool current =
          any(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE ECSOID = :ECSOID AND ISNULL(NAMERELEAS, 0) = 0"));
      const bool released = !current && any(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE ECSOID = :ECSOID"));
      // A person with no booking at all is left as the person index has it.
      if (current || released)
        dbJAIL.execute(QStringLiteral("UPDATE MNI.dbo.MNI SET KARROW = :INJAIL, JAILHIST = :NOTINJAIL WHERE ECSOID = :ECSOID"),
                       {{QStringLiteral("INJAIL"), current},
                        {QStringLiteral("NOTINJAIL"), !current},
                        {QStringLiteral("ECSOID"), person}});
    });
  }
  // The flags first, then the row: a stop in between repairs again.
  hv::db::AutonomousWrites own(&dbJAIL);
  dbJAIL.execute(QStringLiteral("DELETE FROM ReleaseRecovery WHERE UniqueKey = :UniqueKey"),
                 {{QStringLiteral("UniqueKey"), recoveryKey}});
}

int TdtmKarrow::RepairInterruptedReleases() {
  int repaired = 0;
  try {
    if (dbJAIL.dialect() != hv::db::Dialect::Sqlite || dbJAIL.inTransaction()) return 0;
    const auto rows = dbJAIL.select(QStringLiteral(
        "SELECT UniqueKey, ECSOID, ComputerName, ProcessID, ProcessStart FROM ReleaseRecovery"));
    for (const auto &r : rows.rows) {
      if (!holderIsGone(r.value(2).toString(), r.value(3).toLongLong(), r.value(4).toString())) continue;
      RepairReleaseRecoveryRow(r.value(0).toString(), r.value(1).toString());
      ++repaired;
    }
  } catch (const std::exception &e) {
    // A jail database made before the table existed has nothing to repair;
    // any other failure leaves the rows for the next start.
    if (errorText(e).contains(QLatin1String("no such table"), Qt::CaseInsensitive)) return repaired;
    WriteErrorLog(QStringLiteral("TdtmKarrow.RepairInterruptedReleases"), errorText(e), 0);
  }
  return repaired;
}
