/*
 * Keeps jail housing data consistent: it places a booking in a cell and bed while keeping cell
 * head counts (CfgCell.OnCell) and bed availability (CfgBed.Available) in step, writes cell
 * movement rows, finishes bed reservations, checks keep-from (enemy) housing at cell or dorm
 * level, builds cell and bed description texts and counts, and releases an inmate's property
 * groups, items and containers. Every query is built once in the constructor on the module's own
 * jail connection; methods that take a Connection move the queries they use onto it for the call
 * through ConnectionSwitch. Most writing methods follow one rule: with a caller's connection
 * errors pass up so the caller's transaction can roll back, and without one they are shown in a
 * message box and a neutral value is returned. Changes of several steps go through inTransaction,
 * so they commit or roll back as one.
 */
#include "booking_data/dmCell.h"
#include "booking_data/ondemandmodule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

#include <stdexcept>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/karrowroutines.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/restsonstored.h"
#include "foundation/db/translog.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/db/writehold.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progressbar.h"

using hv::db::Connection;
using hv::db::DataSet;
using hv::db::DataSetState;
using hv::db::DbError;

// The module's single global pointer, set by the constructor and read by Cell() and the other
// modules that use it.
TdtmCell *dtmCell = nullptr;

namespace {

// Turns any caught exception into the message text that the warning and error boxes below show.
QString text(const std::exception &e) { return hv::ui::exceptionText(e); }

// The base day of the suite's time-only values.
QDateTime timeOfDay(const QDateTime &at) { return QDateTime(QDate(1899, 12, 30), at.time()); }

// Runs `work` in one transaction on `connection`: a savepoint inside one
// the caller already has open. A failure rolls its part back and passes.
template <class Work>
auto inTransaction(Connection &connection, Work &&work) {
  connection.startTransaction();
  try {
    // The if constexpr lets one template serve both kinds of work: void work
    // (AssignInmateToCellWithFacility) just commits, while work that returns a value
    // (FinishCellReservation's bool) has its result returned only after the commit succeeds.
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      connection.commit();
    } else {
      auto result = work();
      connection.commit();
      return result;
    }
  } catch (...) {
    // Commit sits inside the try, so a failing commit is rolled back too; the original exception
    // is rethrown unchanged so callers can still test its type (BedTakenError, BookingGoneError,
    // lock errors).
    connection.rollback();
    throw;
  }
}

// Runs an action query with parameters; the rows it changed.
int run(TNvMSQuery &q, const hv::db::ParamValues &params) {
  // Only the named parameters are set, and run does not reset the others, so any parameter left
  // out keeps whatever value an earlier call gave the shared query.
  for (const auto &[name, value] : params) q.paramByName(name).value = value;
  // The count of changed rows is what SetBedOccupancy uses to tell whether a bed was really taken.
  return ExecSQL(&q);
}

// Opens a query with parameters.
void openWith(TNvMSQuery &q, const hv::db::ParamValues &params) {
  // Closing first makes the new parameter values take effect; reopening an already open query
  // would otherwise keep the old rows.
  q.close();
  for (const auto &[name, value] : params) q.paramByName(name).value = value;
  q.open();
}

// BED of a booking row as a number; 0 when empty or not a number.
int bedNumber(const QVariant &bed) {
  // Examples: " 3 " gives 3, "A" gives 0, and a null BED becomes an empty string and gives 0, so 0
  // stands for no bed throughout.
  bool ok = false;
  const int n = bed.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

// The constructor registers the suite routines, connects dbJail from the JAIL configuration and
// defines every query and data source; nothing is opened here.
TdtmCell::TdtmCell(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJail(this) {
  // Registers this instance as the global module before anything else can ask for it.
  dtmCell = this;
  setObjectName(QStringLiteral("dtmCell"));
  RegisterKarrowSuiteRoutines();
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));

  // Gives each query its object name, binds it to dbJail and sets its SQL from the listed lines; a
  // later ConnectionSwitch may move it for a single call.
  auto define = [this](TNvMSQuery &q, const char *name, std::initializer_list<const char *> sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJail);
    q.setSql(SqlLines(sql));
  };
  // The OnCell <> 0 guard keeps the head count from going below zero when a cell is vacated more
  // often than it was filled.
  define(qryCfgCell_Subtract, "qryCfgCell_Subtract",
         {"UPDATE CfgCell", "SET OnCell = (OnCell - 1)", "WHERE CellKey = :CellKey AND OnCell <> 0"});
  define(qryCfgCell_UpdateOnCell, "qryCfgCell_UpdateOnCell",
         {"UPDATE CfgCell", "SET OnCell = OnCell + 1", "WHERE CellKey = :CellKey"});
  // Taking a bed needs it free (macro OnlyIfAvailable), so that a bed
  // another officer took meanwhile is not taken twice.
  define(qryCfgBed_UpdateAvailability, "qryCfgBed_UpdateAvailability",
         {"UPDATE CfgBed", "SET Available = :Available", "WHERE CellKey = :CellKey AND BedNo = :BedNo &OnlyIfAvailable"});
  define(QryKarrow_SelectOne, "QryKarrow_SelectOne", {"SELECT *", "FROM KARROW", "WHERE BOOKNO=:BookNo"});
  // The read is uncommitted on both tables and joins the booking history view for the person's
  // name, race, sex and risk flags; rows come back in movement-number order.
  define(qryKRMove, "qryKRMove",
         {"Select m.MOVENO, m.MOVEINT, m.BOOKNO, m.ECSOID, m.ADDITIONALKEY, j.SSN, j.LNAME, j.FNAME, j.MNAME, j.TITLE,",
          "  j.RACE, j.SEX, j.DOB, m.APPROX_AGE, m.COMPLETE, m.TRANSREQ, m.DATE, m.TIME, m.SCHMOVDATE, m.SCHMOVTIME,",
          "  m.DEST, m.JUDGE, m.VEHICLE, m.COMMENTS, m.CANCELED, j.ESCAPERISK, j.MEDICATION, m.COURT, m.FIRSTAPPEAR,",
          "  j.NAMERELEAS AS RELEASED, j.SUICIDEW AS SUICIDERISK, m.[UPDATE], m.FACICODE, m.CITY, m.FACILITY, m.STATE,",
          "  m.MOVETYPE, m.CELLKEY, m.MOVELINK, m.CreatedByFKey, m.UNIQUEKEY, m.RELEASED AS MOVERELEASED,",
          "  m.VIC_UPDATE",
          "From KRMOVE M (READUNCOMMITTED)",
          "LEFT JOIN Karrow_KRHisto_View J (READUNCOMMITTED) ON j.Bookno = m.bookno",
          "Where m.BookNo = :BookNo", "Order By m.MoveNo"});
  // Every appended movement row gets a fresh UniqueKey as soon as it is inserted into the data
  // set, which is what AppendCellMovement returns after posting.
  qryKRMove.afterInsert = [](DataSet &ds) {
    ds.fieldByName(QStringLiteral("UniqueKey")).setAsString(GenerateUniqueKey());
  };
  define(qryKarrow_CellStuff, "qryKarrow_CellStuff",
         {"SELECT BookNo, LName, FName, MName, CellKey, Bed, CellLocation, FaciCode, Facility, [Floor], Tower, Pod,",
          "  CellNo", "FROM Karrow", "WHERE BookNo = :BookNo"});
  // Counts every booking row on the cell, released or not; InmatesInCellCount and CellAvailable
  // rely on it.
  define(qryKarrow_InmatesAssignedToCellCount, "qryKarrow_InmatesAssignedToCellCount",
         {"SELECT COUNT(BookNo) As InmatesAssignedToCellCount", "FROM Karrow", "WHERE CellKey = :CellKey"});
  // A bed counts as used by a booking only when facility, cell key and bed number all match.
  define(qryKarrow_InmatesAssignedToBedCount, "qryKarrow_InmatesAssignedToBedCount",
         {"SELECT COUNT(BookNo) As InmatesAssignedToBedCount", "FROM Karrow",
          "WHERE FaciCode = :FaciCode AND Bed = :BedNo AND CellKey = :CellKey"});
  define(qryCfgBed_AvailableBedCount, "qryCfgBed_AvailableBedCount",
         {"SELECT COUNT(BedNo) AS AvailableBedCount", "FROM CfgBed",
          "WHERE BedNo = :BedNo AND CellKey = :CellKey AND Available = :Available"});
  define(qryCfgCell_SelectByCellKey, "qryCfgCell_SelectByCellKey",
         {"SELECT Phase, [Floor], Tower, Pod, CellNo, Allow, AllowMany, OnCell,",
          "  Jail.DBO.fnnv_GetCellDescription(CellKey) As CellDescription", "FROM CfgCell", "WHERE CellKey = :CellKey"});
  define(qryCfgCell_SelectOne, "qryCfgCell_SelectOne",
         {"SELECT CellKey, Jail.DBO.fnnv_GetCellDescription(CellKey) As CellDescription,",
          "  Jail.DBO.fnnv_GetCellLongDesc(CellKey) As CellLongDesc", "FROM CfgCell", "WHERE CellKey = :CellKey",
          "ORDER BY CellKey"});
  // The parameter is named BedKey but is matched against the BedNo column, so every caller passes
  // a bed number here.
  define(qryCfgBed_SelectOne, "qryCfgBed_SelectOne",
         {"SELECT CellKey, CellNo, BedNo, BedDesc, Available, UniqueKey,",
          "  Jail.DBO.fnnv_GetCellDescription(CellKey) As CellDescription,",
          "  Jail.DBO.fnnv_GetCellLongDesc(CellKey) As CellLongDesc,",
          "  Jail.DBO.fnnv_GetBedLongDesc(CellKey, BedNo) As BedLongDesc", "FROM CfgBed", "WHERE BedNo = :BedKey",
          "ORDER BY BedNo"});
  // Location is the cell description followed by '*' and BedDesc when the bed has a description,
  // the same format GetCellAndBedShortDescription builds.
  define(qryCfgBed_SelectByReserveBookFKey, "qryCfgBed_SelectByReserveBookFKey",
         {"SELECT UniqueKey, ReserveMoveFKey,",
          "  CONCAT(jail.dbo.fnnv_GetCellDescription (CellKey),",
          "    CASE WHEN ISNULL (BedDesc, '') = '' THEN '' ELSE CONCAT('*', BedDesc) END) AS Location",
          "FROM CfgBed", "WHERE ReserveBookFKey = :ReserveBookFKey"});
  // Closes the movement row a reservation wrote: either completed or cancelled.
  define(qryKRMove_UpdateReserveComplete, "qryKRMove_UpdateReserveComplete",
         {"UPDATE KRMove", "SET Complete = :Complete, Canceled = :Canceled", "WHERE UniqueKey = :UniqueKey"});
  // Emptying the three reserve fields is what makes the bed no longer reserved.
  define(qryCfgBed_ClearReserve, "qryCfgBed_ClearReserve",
         {"UPDATE CfgBed", "SET ReserveBookFKey = NULL, ReserveMoveFKey = NULL, ReserveDateTime = NULL",
          "WHERE UniqueKey = :UniqueKey"});
  // The macros are filled per call: &CellOrDormLevel with a cell or dorm condition and
  // &ExcludeBedNo with an optional bound bed filter; only unreleased bookings of the same
  // facility, other than the inmate's own, are looked at.
  define(qryKRKpFrom_SelectBookNos, "qryKRKpFrom_SelectBookNos",
         {"SELECT J.BOOKNO", "FROM KARROW J (READUNCOMMITTED)",
          "WHERE &CellOrDormLevel AND J.NAMERELEAS = :NAMERELEAS AND J.BOOKNO <> :BOOKNO And J.FaciCode = :FaciCode",
          "  &ExcludeBedNo",
          "  AND J.ECSOID IN (SELECT KRK.KPF_MNINO FROM KRKPFROM KRK (READUNCOMMITTED) WHERE KRK.ECSOID = :ECSOID)"});
  // &CellOrDormLevel is filled with a condition that starts with AND, since it follows the WHERE
  // clause directly.
  define(qryKeepFromReserveCell, "qryKeepFromReserveCell",
         {"select kr.ECSOID, b.CELLKEY", "from KARROW kr", "join [CFGBED] b on b.ReserveBookFKey = kr.UNIQUEKEY",
          "where kr.ECSOID in (select KPF_MNINO from KRKPFROM where ECSOID = :mniNo)", "&CellOrDormLevel"});
  // Every keep-from row that names this person as the one to keep from gets the person's new
  // facility and cell.
  define(qryKRKpFrom_UpdateFacilityAndCellNo, "qryKRKpFrom_UpdateFacilityAndCellNo",
         {"UPDATE KRKpFrom", "SET Facility = :Facility, CellNo = :CellNo", "WHERE KPF_MNINo = :MNINo"});

  define(qryKRIProp_SelectBasedOnReleasedState, "qryKRIProp_SelectBasedOnReleasedState",
         {"SELECT BookNo", "FROM KRIProp", "WHERE BookNo = :BookNo AND PropRelease = :PropRelease"});
  define(qryProperty, "qryProperty",
         {"Select PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, GROUPID, COMMENTS, RECDATE, RECTIME, RECOFFNO, RECOFFNAME,",
          "  RETDATE, RETTIME, RETOFFNO, RETOFFNAME, PROPRELEASE, RELEASETONAME, RELEASETOMNINO, LOCATION,",
          "  LOCATIONCODE, LOCKEY, VIC_UPDATE, UNIQUEKEY", "From KRIProp", "Where BOOKNO = :BOOKNO"});
  define(qryKRPItems_Select, "qryKRPItems_Select",
         {"SELECT PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, GROUPID, QTY, DESCRIPTION, LOCATION, COMMENTS,",
          "  CASH, CASHAMOUNT, [CHECK], MONEYORDER, CHECKNUMBER, MONEYORDERNUM, RELEASE, RELEASENAME, RELEASETOMNI,",
          "  ReleasedDateTime, CONTAINERID, VIC_UPDATE, LOCKEY, UNIQUEKEY", "FROM KRPITEMS", "WHERE BOOKNO = :BOOKNO"});
  // Only items not yet released (0 or null) are touched, so running it again does not overwrite an
  // earlier release's name, person or time.
  define(qryKRPItems_Release, "qryKRPItems_Release",
         {"UPDATE KRPITEMS",
          "SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME, RELEASETOMNI = :RELEASETOMNI,",
          "  ReleasedDateTime = :ReleasedDateTime",
          "WHERE BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO AND ((RELEASE = 0) or (Release is null))"});
  // Unlike qryKRPItems_Release this one also filters on CASH and matches only RELEASE = 0, not
  // null.
  define(qryKRPItems_Release_None_Cash_Only, "qryKRPItems_Release_None_Cash_Only",
         {"UPDATE KRPITEMS",
          "SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME, RELEASETOMNI = :RELEASETOMNI,",
          "  ReleasedDateTime = :ReleasedDateTime",
          "WHERE BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO AND CASH = :CASH AND RELEASE = 0"});

  // Data sources over the single cell and single bed queries, for screens that show these rows.
  dsCfgCell_SelectOne.setObjectName(QStringLiteral("dsCfgCell_SelectOne"));
  dsCfgCell_SelectOne.setDataSet(&qryCfgCell_SelectOne);
  dsCfgBed_SelectOne.setObjectName(QStringLiteral("dsCfgBed_SelectOne"));
  dsCfgBed_SelectOne.setDataSet(&qryCfgBed_SelectOne);
}

// Clears the global pointer only while it still points here, so a newer instance is not unset by
// an older one's destruction.
TdtmCell::~TdtmCell() {
  if (dtmCell == this) dtmCell = nullptr;
}

// Hands the global pointer to OnDemandModule and returns the module it yields.
TdtmCell &Cell() { return OnDemandModule(dtmCell); }

// Without the booking module the facility code and text are empty, and keep-from checks fall back
// to cell level.
QString TdtmCell::FacilityID() const { return dtmKarrow ? dtmKarrow->xsFacilityID : QString(); }
QString TdtmCell::FacilityDesc() const { return dtmKarrow ? dtmKarrow->xsFacilityDesc : QString(); }
bool TdtmCell::KeepFromAtCellLevel() const { return dtmKarrow ? dtmKarrow->KeepFromAtCellLevel() : true; }

// ---- Occupancy -----------------------------------------------------------------

void TdtmCell::SubtractInmate(int cellKey, Connection *connection) {
  // Cell key 0 means no cell, so there is no count to change.
  if (cellKey == 0) return;
  // The query runs on the caller's connection for this call only; the switch ends with the scope.
  ConnectionSwitch use(qryCfgCell_Subtract, connection);
  run(qryCfgCell_Subtract, {{QStringLiteral("CellKey"), cellKey}});
}

void TdtmCell::AddInmate(int cellKey, Connection *connection) {
  if (cellKey == 0) return;
  ConnectionSwitch use(qryCfgCell_UpdateOnCell, connection);
  run(qryCfgCell_UpdateOnCell, {{QStringLiteral("CellKey"), cellKey}});
}

// Taking a bed sets Available to false and adds the OnlyIfAvailable condition; freeing sets it to
// true with the condition left empty.
void TdtmCell::SetBedOccupancy(int cellKey, int bedNo, bool take, Connection *connection) {
  if (cellKey == 0 || bedNo == 0) return;
  ConnectionSwitch use(qryCfgBed_UpdateAvailability, connection);
  qryCfgBed_UpdateAvailability.macroByName(QStringLiteral("OnlyIfAvailable")).value =
      take ? QStringLiteral("AND Available = 1") : QString();
  const int changed = run(qryCfgBed_UpdateAvailability, {{QStringLiteral("Available"), !take},
                                                         {QStringLiteral("CellKey"), cellKey},
                                                         {QStringLiteral("BedNo"), bedNo}});
  // When taking, zero changed rows means the bed was already taken or does not exist, which raises
  // BedTakenError; freeing a bed that changes nothing is not an error.
  if (take && changed == 0)
    throw BedTakenError(QStringLiteral("Bed %1 of cell %2 is not available.").arg(bedNo).arg(cellKey));
}

// Inside a caller's transaction the error is rethrown so the caller can roll back; on the module's
// own connection it is only shown and the call returns normally.
void TdtmCell::SubtracInmateFromCell(int iCellKey, Connection *aConnection) {
  try {
    SubtractInmate(iCellKey, aConnection);
  } catch (const std::exception &e) {
    if (aConnection) throw;
    hv::ui::warningBox(text(e) + QStringLiteral(" On: SubtracInmateFromCell"));
  }
}

// Always runs on the module's connection; errors are shown and never reach the caller.
void TdtmCell::AddInmateToCell(int iCellKey) {
  try {
    AddInmate(iCellKey, nullptr);
  } catch (const std::exception &e) {
    hv::ui::errorBox(text(e) + QStringLiteral(" Location : AddInmateToCell"));
  }
}

// "ADD" takes the bed; any other text frees it.
void TdtmCell::UpdateBedOccupancy(int iCellKey, int iBedNo, const QString &sWhatToDo, Connection *aConnection) {
  try {
    SetBedOccupancy(iCellKey, iBedNo, sWhatToDo == QLatin1String("ADD"), aConnection);
  } catch (const std::exception &e) {
    if (aConnection) throw;
    hv::ui::errorBox(text(e) + QStringLiteral(" Location : UpdateBedOccupancy"));
  }
}

// ---- Movement rows -------------------------------------------------------------

QString TdtmCell::AppendCellMovement(const QString &BookNo, const QString &dest, int cellKey, bool complete,
                                     bool scheduled, Connection *connection) {
  // Both the booking read and the movement insert run on the caller's connection, so the new row
  // belongs to the caller's transaction.
  ConnectionSwitch useBooking(QryKarrow_SelectOne, connection);
  ConnectionSwitch useMove(qryKRMove, connection);
  // The booking row supplies the person number, city and state copied onto the movement.
  openWith(QryKarrow_SelectOne, {{QStringLiteral("BookNo"), BookNo}});
  const QString ecsoid = QryKarrow_SelectOne.fieldByName(QStringLiteral("ECSOID")).asString();
  const QVariant city = QryKarrow_SelectOne.fieldByName(QStringLiteral("CITY")).value();
  const QVariant state = QryKarrow_SelectOne.fieldByName(QStringLiteral("STATE")).value();
  const QString creator = JailEmpMast().GetEmployeeUniqueKey(QString());
  // The movement query is opened only when it is not open yet; append then starts a new row in
  // insert state.
  if (!qryKRMove.active()) qryKRMove.open();
  qryKRMove.append();
  try {
    // DATE holds the day at midnight and TIME holds the clock time on the suite's base day, the
    // split the suite uses for date and time columns.
    const QDateTime now = QDateTime::currentDateTime();
    auto set = [this](const char *field, const QVariant &value) {
      qryKRMove.fieldByName(QLatin1String(field)).setValue(value);
    };
    set("BOOKNO", BookNo);
    set("ECSOID", ecsoid);
    set("DATE", QDateTime(now.date(), QTime(0, 0)));
    set("TIME", timeOfDay(now));
    // Only a scheduled move gets scheduled date and time; reservations pass false and leave them
    // empty.
    if (scheduled) {
      set("SCHMOVDATE", QDateTime(now.date(), QTime(0, 0)));
      set("SCHMOVTIME", timeOfDay(now));
    }
    set("JUDGE", QStringLiteral("NONE"));
    set("VEHICLE", QStringLiteral("NONE"));
    set("DEST", dest);
    set("CANCELED", false);
    set("COURT", QStringLiteral("NONE"));
    set("FACICODE", FacilityID());
    set("FACILITY", FacilityDesc());
    set("CITY", city);
    set("STATE", state);
    set("TRANSREQ", true);
    set("COMPLETE", complete);
    set("MOVETYPE", QStringLiteral("C"));
    set("CELLKEY", cellKey);
    set("CreatedByFKey", creator);
    // A cell move is neither a release nor an update of the booking.
    setUnsetFlagsFalse(qryKRMove);
    // The number is taken inside the transaction that inserts the row.
    PostMovementWithNumber(qryKRMove);
    // The key set by afterInsert, readable once the row is posted.
    return qryKRMove.fieldByName(QStringLiteral("UniqueKey")).asString();
  } catch (...) {
    // Drops the appended row that was not posted, so the shared query is not left in insert state
    // for the next call.
    qryKRMove.cancel();
    throw;
  }
}

// The destination text is "<type> - <cell>", e.g. "Transfer" and "B-204" give "Transfer - B-204";
// the movement is written as complete and scheduled.
void TdtmCell::AddCellMovementToMoveTable(const QString &BookNo, const QString &sMoveType, const QString &sMoveToCell,
                                          int iCellKey, Connection *aConnection) {
  // Reading the booking row may fail before any row is appended: that
  // error reaches the caller.
  {
    ConnectionSwitch use(QryKarrow_SelectOne, aConnection);
    openWith(QryKarrow_SelectOne, {{QStringLiteral("BookNo"), BookNo}});
  }
  try {
    AppendCellMovement(BookNo, sMoveType + QStringLiteral(" - ") + sMoveToCell, iCellKey, true, true, aConnection);
  } catch (const std::exception &e) {
    if (aConnection) throw;
    hv::ui::warningBox(text(e));
  }
}

// A reservation movement is "Reserve Cell - <cell>", neither complete nor scheduled; its UniqueKey
// is returned, or an empty string when the error was shown here.
QString TdtmCell::AddReserveCellMovementRecord(const QString &BookNo, const QString &sMoveToCell, int iCellKey,
                                               Connection *aConnection) {
  {
    ConnectionSwitch use(QryKarrow_SelectOne, aConnection);
    openWith(QryKarrow_SelectOne, {{QStringLiteral("BookNo"), BookNo}});
  }
  try {
    return AppendCellMovement(BookNo, QStringLiteral("Reserve Cell - ") + sMoveToCell, iCellKey, false, false,
                              aConnection);
  } catch (const std::exception &e) {
    if (aConnection) throw;
    hv::ui::warningBox(text(e) + QStringLiteral(" / Procedure : TdtmCell.AddReserveCellMovementRecord"));
    return QString();
  }
}

// ---- Placement ------------------------------------------------------------------

bool TdtmCell::AssignInmateToCell(const QString &BookNo, int iSelectedCellKey, int iSelectedBedNo,
                                  Connection *aConnection) {
  // Places the booking in the current facility, as the booking module reports it.
  return AssignInmateToCellWithFacility(BookNo, iSelectedCellKey, iSelectedBedNo, FacilityID(), FacilityDesc(),
                                        aConnection);
}

bool TdtmCell::AssignInmateToCellWithFacility(const QString &BookNo, int iSelectedCellKey, int iSelectedBedNo,
                                              const QString &aFaciCode, const QString &aFaciDesc,
                                              Connection *aConnection) {
  // All steps of the placement run on the caller's connection when there is one, otherwise on the
  // module's own.
  Connection &connection = aConnection ? *aConnection : static_cast<Connection &>(dbJail);
  try {
    ConnectionSwitch useBooking(QryKarrow_SelectOne, aConnection);
    ConnectionSwitch useCell(qryCfgCell_SelectByCellKey, aConnection);
    ConnectionSwitch useBed(qryCfgBed_SelectOne, aConnection);
    // Freeing the old cell and bed, editing the booking and taking the new cell and bed commit or
    // roll back together.
    inTransaction(connection, [&] {
      openWith(QryKarrow_SelectOne, {{QStringLiteral("BookNo"), BookNo}});
      if (QryKarrow_SelectOne.isEmpty()) {
        // A booking another workstation released or deleted meanwhile is
        // told, by whoever shows it, as such, not as a missing row.
        hv::db::checkWrites(connection, {hv::db::WriteTarget{QStringLiteral("UPDATE"), QString(), QStringLiteral("KARROW")}});
        throw DbError(QStringLiteral("Booking %1 was not found.").arg(BookNo));
      }
      const hv::db::Field &cellField = QryKarrow_SelectOne.fieldByName(QStringLiteral("CELLKEY"));
      const hv::db::Field &bedField = QryKarrow_SelectOne.fieldByName(QStringLiteral("BED"));
      // A bed is only counted as held when there is also a cell, so a BED value without a CELLKEY
      // is never freed.
      const bool hadCell = !cellField.isNull(), hadBed = hadCell && !bedField.isNull();
      const int oldCell = hadCell ? cellField.asInteger() : 0;
      const int oldBed = bedNumber(bedField.value());
      // E.g. from cell 10 bed 2 to cell 10 bed 5: only the bed changed, so bed 2 is freed, bed 5
      // taken and OnCell left alone; to cell 11 bed 2 instead, cell 10 loses one, cell 11 gains
      // one, bed 2 of cell 10 is freed and bed 2 of cell 11 taken.
      const bool cellChanged = iSelectedCellKey != oldCell, bedChanged = iSelectedBedNo != oldBed;

      // The old cell and bed are released before the new ones are taken; when neither changed, no
      // counts or beds change at all.
      if (hadCell && cellChanged) SubtractInmate(oldCell, &connection);
      if (hadBed && bedChanged) SetBedOccupancy(oldCell, oldBed, false, &connection);
      // The target cell supplies phase, floor, tower and pod for the booking row.
      openWith(qryCfgCell_SelectByCellKey, {{QStringLiteral("CellKey"), iSelectedCellKey}});
      auto cell = [this](const char *name) { return qryCfgCell_SelectByCellKey.fieldByName(QLatin1String(name)).value(); };

      QryKarrow_SelectOne.edit();
      auto set = [this](const char *name, const QVariant &value) {
        QryKarrow_SelectOne.fieldByName(QLatin1String(name)).setValue(value);
      };
      set("CELLKEY", iSelectedCellKey);
      set("CELLLOCATION", GetCellAndBedLongDescription(iSelectedBedNo));
      set("FACICODE", aFaciCode);
      set("FACILITY", aFaciDesc);
      set("PHASE", cell("PHASE"));
      set("FLOOR", cell("FLOOR"));
      set("BED", QString::number(iSelectedBedNo));
      set("TOWER", cell("TOWER"));
      set("POD", cell("POD"));
      set("CELLNO", GetCellAndBedShortDescription(iSelectedBedNo));
      qryCfgCell_SelectByCellKey.close();
      // Steps the shared progress bar only when that form and its bar exist.
      if (frmJail_Progress && frmJail_Progress->prgJAIL) frmJail_Progress->prgJAIL->stepIt();

      if (cellChanged) AddInmate(iSelectedCellKey, &connection);
      // A bed taken meanwhile raises BedTakenError here, before the post, so the whole
      // transaction, including the old cell's subtraction, is rolled back.
      if (bedChanged) SetBedOccupancy(iSelectedCellKey, iSelectedBedNo, true, &connection);
      // Posted last, so the booking row only changes when every occupancy update has succeeded.
      QryKarrow_SelectOne.post();
    });
    QryKarrow_SelectOne.close();
    return true;
  } catch (const std::exception &e) {
    // Drops any pending edit and closes the shared queries so the next call starts clean, then
    // either passes the error to the caller or shows it and returns false.
    QryKarrow_SelectOne.cancel();
    QryKarrow_SelectOne.close();
    qryCfgCell_SelectByCellKey.close();
    if (aConnection) throw;
    hv::ui::warningBox(text(e) + QStringLiteral(" / Procedure : TdtmCell.AssignInmateToCell"));
    return false;
  }
}

// ---- Reservations ------------------------------------------------------------------

bool TdtmCell::FinishCellReservation(const QString &KarrowPKey, bool Complete, Connection *aConnection) {
  // Both queries are closed before their connection is switched.
  qryCfgBed_SelectByReserveBookFKey.close();
  qryKRMove_UpdateReserveComplete.close();
  ConnectionSwitch useBed(qryCfgBed_SelectByReserveBookFKey, aConnection);
  ConnectionSwitch useMove(qryKRMove_UpdateReserveComplete, aConnection);
  ConnectionSwitch useClear(qryCfgBed_ClearReserve, aConnection);
  Connection &connection = aConnection ? *aConnection : static_cast<Connection &>(dbJail);
  return inTransaction(connection, [&] {
    openWith(qryCfgBed_SelectByReserveBookFKey, {{QStringLiteral("ReserveBookFKey"), KarrowPKey}});
    // No bed is reserved by this booking: nothing changes and false is returned.
    if (qryCfgBed_SelectByReserveBookFKey.isEmpty()) return false;
    const QString moveKey = qryCfgBed_SelectByReserveBookFKey.fieldByName(QStringLiteral("ReserveMoveFKey")).asString();
    const QString bedKey = qryCfgBed_SelectByReserveBookFKey.fieldByName(QStringLiteral("UniqueKey")).asString();
    // Completing sets Complete 1 and Canceled 0; unreserving sets Complete 0 and Canceled 1 on the
    // reservation's movement row.
    run(qryKRMove_UpdateReserveComplete, {{QStringLiteral("Complete"), Complete},
                                          {QStringLiteral("Canceled"), !Complete},
                                          {QStringLiteral("UniqueKey"), moveKey}});
    // The bed's reserve fields are cleared in the same transaction as the movement update.
    run(qryCfgBed_ClearReserve, {{QStringLiteral("UniqueKey"), bedKey}});
    qryCfgBed_SelectByReserveBookFKey.close();
    return true;
  });
}

bool TdtmCell::UnreserveCell(const QString &KarrowPKey, Connection *aConnection) {
  return FinishCellReservation(KarrowPKey, false, aConnection);
}

bool TdtmCell::ReserveComplete(const QString &KarrowPKey, Connection *aConnection) {
  return FinishCellReservation(KarrowPKey, true, aConnection);
}

// ---- Keep-from ------------------------------------------------------------------------

QString TdtmCell::DormCellCondition(int cellKey, const QString &column) const {
  // E.g. cellKey 42 at cell level gives " J.CELLKEY = 42"; at dorm level it matches every cell
  // whose DormCode equals cell 42's. The key is put in as text, and the leading space lets callers
  // join it directly after WHERE or AND.
  const QString key = QString::number(cellKey);
  if (KeepFromAtCellLevel()) return QStringLiteral(" %1 = %2").arg(column, key);
  return QStringLiteral(" %1 IN (SELECT CellKey FROM CfgCell (READUNCOMMITTED) WHERE DormCode IN (SELECT DormCode FROM "
                        "CfgCell (READUNCOMMITTED) WHERE CellKey = %2))")
      .arg(column, key);
}

// True when the query returns any row; the query is closed again either way.
bool TdtmCell::KeepFromQueryFinds(TNvMSQuery &query) {
  query.close();
  query.open();
  const bool found = !query.isEmpty();
  query.close();
  return found;
}

// True when an unreleased inmate on the same cell or dorm is on this inmate's keep-from list,
// optionally leaving out one bed.
bool TdtmCell::InmateEnemyHouseOnDormCell(int iCellKey, const QString &sInmateMNINo, const QString &sInmateBookNo,
                                          const QString &sExcludeBedNo) {
  try {
    qryKRKpFrom_SelectBookNos.close();
    qryKRKpFrom_SelectBookNos.macroByName(QStringLiteral("CellOrDormLevel")).value =
        DormCellCondition(iCellKey, QStringLiteral("J.CELLKEY"));
    // The bed left out is bound, as the other values are.
    if (sExcludeBedNo.isEmpty())
      SetBoundMacro(qryKRKpFrom_SelectBookNos, QStringLiteral("ExcludeBedNo"), QString(), {});
    else
      SetBoundMacro(qryKRKpFrom_SelectBookNos, QStringLiteral("ExcludeBedNo"), QStringLiteral(" AND J.Bed <> :ExcludeBedNo"),
                    {{QStringLiteral("ExcludeBedNo"), sExcludeBedNo}});
    qryKRKpFrom_SelectBookNos.paramByName(QStringLiteral("ECSOID")).value = sInmateMNINo;
    qryKRKpFrom_SelectBookNos.paramByName(QStringLiteral("BOOKNO")).value = sInmateBookNo;
    // NAMERELEAS false limits the search to inmates not released, in the current facility, other
    // than this booking.
    qryKRKpFrom_SelectBookNos.paramByName(QStringLiteral("NAMERELEAS")).value = false;
    qryKRKpFrom_SelectBookNos.paramByName(QStringLiteral("FaciCode")).value = FacilityID();
    return KeepFromQueryFinds(qryKRKpFrom_SelectBookNos);
  } catch (const std::exception &e) {
    qryKRKpFrom_SelectBookNos.close();
    hv::ui::warningBox(text(e) + QStringLiteral(" On: InmateEnemyHouseOnDormCell"));
    // A check that fails is shown and then reads as an enemy found.
    return true;
  }
}

// The same search as InmateEnemyHouseOnDormCell, without the bed filter, returning the matching
// book numbers; errors pass up to the caller.
QStringList TdtmCell::EnemiesHousedOnDormCell(int iCellKey, const QString &sInmateMNINo, const QString &sInmateBookNo,
                                              Connection *connection) {
  return StoredKeys(connection ? *connection : static_cast<Connection &>(dbJail),
                    QStringLiteral("SELECT J.BOOKNO FROM KARROW J WHERE") + DormCellCondition(iCellKey, QStringLiteral("J.CELLKEY")) +
                        QStringLiteral(" AND J.NAMERELEAS = :NAMERELEAS AND J.BOOKNO <> :BOOKNO AND J.FaciCode = :FaciCode "
                                       "AND J.ECSOID IN (SELECT KRK.KPF_MNINO FROM KRKPFROM KRK WHERE KRK.ECSOID = :ECSOID)"),
                    {{QStringLiteral("NAMERELEAS"), false},
                     {QStringLiteral("BOOKNO"), sInmateBookNo},
                     {QStringLiteral("FaciCode"), FacilityID()},
                     {QStringLiteral("ECSOID"), sInmateMNINo}});
}

// Returns the person numbers of keep-from persons whose booking has a bed reserved in the cell or
// dorm; errors pass up.
QStringList TdtmCell::EnemiesReservedOnDormCell(int iCellKey, const QString &sInmateMNINo, Connection *connection) {
  return StoredKeys(connection ? *connection : static_cast<Connection &>(dbJail),
                    QStringLiteral("SELECT kr.ECSOID FROM KARROW kr JOIN [CFGBED] b ON b.ReserveBookFKey = kr.UNIQUEKEY "
                                   "WHERE kr.ECSOID IN (SELECT KPF_MNINO FROM KRKPFROM WHERE ECSOID = :mniNo) AND") +
                        DormCellCondition(iCellKey, QStringLiteral("b.CELLKEY")),
                    {{QStringLiteral("mniNo"), sInmateMNINo}});
}

bool TdtmCell::InmateEnemyReserveOnDormCell(int iCellKey, const QString &sInmateMNINo) {
  try {
    qryKeepFromReserveCell.close();
    // The condition gets a leading AND because the macro follows the WHERE clause directly.
    qryKeepFromReserveCell.macroByName(QStringLiteral("CellOrDormLevel")).value =
        QStringLiteral(" AND") + DormCellCondition(iCellKey, QStringLiteral("B.CELLKEY"));
    qryKeepFromReserveCell.paramByName(QStringLiteral("mniNo")).value = sInmateMNINo;
    return KeepFromQueryFinds(qryKeepFromReserveCell);
  } catch (const std::exception &e) {
    qryKeepFromReserveCell.close();
    hv::ui::warningBox(text(e) + QStringLiteral(" On: InmateEnemyReserveOnDormCell"));
    // As with the housing check, a failed check reads as an enemy found.
    return true;
  }
}

void TdtmCell::UpdateKeepFromListInmateCell(const QString &sMNINo, const QString &sFacility, const QString &sCellNo,
                                            Connection *aConnection) {
  // Errors pass up unhandled whether or not a connection was given.
  ConnectionSwitch use(qryKRKpFrom_UpdateFacilityAndCellNo, aConnection);
  run(qryKRKpFrom_UpdateFacilityAndCellNo,
      {{QStringLiteral("Facility"), sFacility}, {QStringLiteral("CellNo"), sCellNo}, {QStringLiteral("MNINo"), sMNINo}});
}

// ---- Texts and counts -------------------------------------------------------------------

QString TdtmCell::GetReservedCellAndBedShortDescription(const QString &BookUniqueKey) {
  // Empty string when the booking reserves no bed. The query is not switched, so it runs on
  // whatever connection it is bound to.
  openWith(qryCfgBed_SelectByReserveBookFKey, {{QStringLiteral("ReserveBookFKey"), BookUniqueKey}});
  const QString location = qryCfgBed_SelectByReserveBookFKey.isEmpty()
                               ? QString()
                               : qryCfgBed_SelectByReserveBookFKey.fieldByName(QStringLiteral("Location")).asString();
  qryCfgBed_SelectByReserveBookFKey.close();
  return location;
}

// E.g. cell "A12" with bed description "Top" gives "A12*Top", with no bed description "A12"; an
// empty cell description or unknown bed gives an empty string.
QString TdtmCell::GetCellAndBedShortDescription(int BedKey) {
  openWith(qryCfgBed_SelectOne, {{QStringLiteral("BedKey"), BedKey}});
  QString result;
  if (!qryCfgBed_SelectOne.isEmpty()) {
    const QString cell = qryCfgBed_SelectOne.fieldByName(QStringLiteral("CellDescription")).asString();
    const QString bed = qryCfgBed_SelectOne.fieldByName(QStringLiteral("BedDesc")).asString();
    if (!cell.isEmpty()) result = bed.isEmpty() ? cell : cell + u'*' + bed;
  }
  qryCfgBed_SelectOne.close();
  return result;
}

// The cell's long text followed directly by the bed's long text, with no separator added here;
// empty when the bed or its cell text is missing.
QString TdtmCell::GetCellAndBedLongDescription(int BedKey) {
  openWith(qryCfgBed_SelectOne, {{QStringLiteral("BedKey"), BedKey}});
  QString result;
  if (!qryCfgBed_SelectOne.isEmpty()) {
    const QString cell = qryCfgBed_SelectOne.fieldByName(QStringLiteral("CellLongDesc")).asString();
    if (!cell.isEmpty()) result = cell + qryCfgBed_SelectOne.fieldByName(QStringLiteral("BedLongDesc")).asString();
  }
  qryCfgBed_SelectOne.close();
  return result;
}

QString TdtmCell::GetCellShortDescription(int CellKey) {
  openWith(qryCfgCell_SelectOne, {{QStringLiteral("CellKey"), CellKey}});
  const QString result =
      qryCfgCell_SelectOne.isEmpty() ? QString() : qryCfgCell_SelectOne.fieldByName(QStringLiteral("CellDescription")).asString();
  qryCfgCell_SelectOne.close();
  return result;
}

QString TdtmCell::GetCellLongDescription(int CellKey) {
  openWith(qryCfgCell_SelectOne, {{QStringLiteral("CellKey"), CellKey}});
  const QString result =
      qryCfgCell_SelectOne.isEmpty() ? QString() : qryCfgCell_SelectOne.fieldByName(QStringLiteral("CellLongDesc")).asString();
  qryCfgCell_SelectOne.close();
  return result;
}

QString TdtmCell::GetBedLongDescription(int BedKey) {
  openWith(qryCfgBed_SelectOne, {{QStringLiteral("BedKey"), BedKey}});
  const QString result =
      qryCfgBed_SelectOne.isEmpty() ? QString() : qryCfgBed_SelectOne.fieldByName(QStringLiteral("BedLongDesc")).asString();
  qryCfgBed_SelectOne.close();
  return result;
}

// -1 when the booking row does not exist.
int TdtmCell::GetAssignedCell(const QString &BookNo) {
  openWith(qryKarrow_CellStuff, {{QStringLiteral("BookNo"), BookNo}});
  const int result = qryKarrow_CellStuff.isEmpty() ? -1 : qryKarrow_CellStuff.fieldByName(QStringLiteral("CellKey")).asInteger();
  qryKarrow_CellStuff.close();
  return result;
}

// -1 when there is no booking row or BED is not a number; " 4 " gives 4.
int TdtmCell::GetAssignedBed(const QString &BookNo) {
  openWith(qryKarrow_CellStuff, {{QStringLiteral("BookNo"), BookNo}});
  int result = -1;
  if (!qryKarrow_CellStuff.isEmpty()) {
    bool ok = false;
    const int bed = qryKarrow_CellStuff.fieldByName(QStringLiteral("Bed")).asString().trimmed().toInt(&ok);
    if (ok) result = bed;
  }
  qryKarrow_CellStuff.close();
  return result;
}

// Cell 0 or -1 gives "Cell not assigned"; a cell without a positive bed gives the cell's long text
// followed by "| No Bed Assigned".
QString TdtmCell::GetAssignedCellAndBedLongDescription(const QString &BookNo) {
  const int cell = GetAssignedCell(BookNo);
  if (cell <= 0) return QStringLiteral("Cell not assigned");
  const int bed = GetAssignedBed(BookNo);
  return GetCellLongDescription(cell) + (bed > 0 ? GetBedLongDescription(bed) : QStringLiteral("| No Bed Assigned"));
}

int TdtmCell::InmatesInCellCount(int CellKey) {
  openWith(qryKarrow_InmatesAssignedToCellCount, {{QStringLiteral("CellKey"), CellKey}});
  const int n = qryKarrow_InmatesAssignedToCellCount.fieldByName(QStringLiteral("InmatesAssignedToCellCount")).asInteger();
  qryKarrow_InmatesAssignedToCellCount.close();
  return n;
}

// An unknown cell is unavailable. A cell that does not allow many inmates always reads as
// available; otherwise it is available while fewer bookings than Allow are on it, e.g. Allow 4
// with 3 assigned is true and with 4 false.
bool TdtmCell::CellAvailable(int CellKey) {
  openWith(qryCfgCell_SelectByCellKey, {{QStringLiteral("CellKey"), CellKey}});
  if (qryCfgCell_SelectByCellKey.isEmpty()) {
    qryCfgCell_SelectByCellKey.close();
    return false;
  }
  const bool allowMany = qryCfgCell_SelectByCellKey.fieldByName(QStringLiteral("AllowMany")).asBoolean();
  const int allow = qryCfgCell_SelectByCellKey.fieldByName(QStringLiteral("Allow")).asInteger();
  qryCfgCell_SelectByCellKey.close();
  return !allowMany || InmatesInCellCount(CellKey) < allow;
}

// Free when no booking of the current facility holds this bed in this cell; CfgBed.Available is
// not consulted.
bool TdtmCell::BedAvailable(const QString &sBedNo, int iCellKey) {
  openWith(qryKarrow_InmatesAssignedToBedCount, {{QStringLiteral("FaciCode"), FacilityID()},
                                                 {QStringLiteral("BedNo"), sBedNo},
                                                 {QStringLiteral("CellKey"), iCellKey}});
  const int n = qryKarrow_InmatesAssignedToBedCount.fieldByName(QStringLiteral("InmatesAssignedToBedCount")).asInteger();
  qryKarrow_InmatesAssignedToBedCount.close();
  return n == 0;
}

// ---- Property release -------------------------------------------------------------------

bool TdtmCell::InmatePropertyReleased(const QString &sBookNo) {
  try {
    openWith(qryKRIProp_SelectBasedOnReleasedState,
             {{QStringLiteral("BookNo"), sBookNo}, {QStringLiteral("PropRelease"), false}});
    // Released means no property group of the booking is still unreleased; a booking with no
    // groups counts as released.
    const bool released = qryKRIProp_SelectBasedOnReleasedState.isEmpty();
    qryKRIProp_SelectBasedOnReleasedState.close();
    return released;
  } catch (const std::exception &e) {
    qryKRIProp_SelectBasedOnReleasedState.close();
    hv::ui::errorBox(text(e) + QStringLiteral(" Error On InmatePropertyReleased"));
    // On error the property reads as not released.
    return false;
  }
}

bool TdtmCell::ReleasePropertyOnInmateRelease(const QString &BookNo, const QString &MNINo, const QString &OfficerName,
                                              const QString &OfficerNo, const QString &ReleaseToName,
                                              Connection *aConnection) {
  // Without a caller's transaction the groups, items and containers change
  // in one of the module's own.
  Connection *connection = aConnection ? aConnection : &dbJail;
  // A failure inside the caller's transaction is the caller's to tell (on
  // SQL Server the failing part's rollback ends that transaction too).
  const bool callersTransaction = connection->inTransaction();
  ConnectionSwitch use(qryProperty, connection);
  // The items of the group in hand, while they are held.
  const QString itemsOfGroup = QStringLiteral("BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO");
  // The group whose item rows are locked right now, so the catch can unlock exactly that group.
  hv::db::ParamValues lockedGroup;
  // Cleared on every call; on failure FailureLocked tells a lock conflict apart, and FailureText
  // keeps the message when it is left to the caller to show.
  FailureText.clear();
  FailureLocked = false;
  try {
    inTransaction(*connection, [&] {
      openWith(qryProperty, {{QStringLiteral("BOOKNO"), BookNo}});
      qryProperty.first();
      // Each group's item rows are locked while that group is handled, whether or not it still
      // needs releasing.
      while (!qryProperty.eof()) {
        const QString propertyNo = qryProperty.fieldByName(QStringLiteral("PROPERTYNO")).asString();
        const hv::db::ParamValues group{{QStringLiteral("BOOKNO"), BookNo}, {QStringLiteral("PROPERTYNO"), propertyNo}};
        LockRowsWhere(connection, QStringLiteral("KRPITEMS"), itemsOfGroup, group);
        lockedGroup = group;
        // Groups already released are skipped but still locked and unlocked in turn.
        if (!qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean()) {
          const QDateTime now = QDateTime::currentDateTime();
          qryProperty.edit();
          auto set = [this](const char *name, const QVariant &value) {
            qryProperty.fieldByName(QLatin1String(name)).setValue(value);
          };
          set("RETDATE", QDateTime(now.date(), QTime(0, 0)));
          set("RETTIME", timeOfDay(now));
          set("RETOFFNO", OfficerNo);
          set("RETOFFNAME", OfficerName);
          set("RELEASETOMNINO", MNINo);
          set("RELEASETONAME", ReleaseToName);
          set("PROPRELEASE", true);
          qryProperty.post();
          // A failing item or container stops the release with its own
          // cause, told once below.
          ReleaseGroupItems(BookNo, propertyNo, ReleaseToName, MNINo, connection);
          GiveContainersBack(BookNo, connection);
          RefreshAndRelocate(&qryProperty);
        }
        // The group is unlocked and its record cleared before moving on, so the catch never
        // unlocks a group twice.
        UnlockRowsWhere(connection, QStringLiteral("KRPITEMS"), itemsOfGroup, lockedGroup);
        lockedGroup.clear();
        qryProperty.next();
      }
    });
    qryProperty.close();
    return true;
  } catch (const std::exception &e) {
    qryProperty.cancel();
    qryProperty.close();
    if (!lockedGroup.isEmpty()) UnlockRowsWhere(connection, QStringLiteral("KRPITEMS"), itemsOfGroup, lockedGroup);
    // The booking gone meanwhile ends the caller's whole change: the caller
    // tells it.
    if (callersTransaction && dynamic_cast<const BookingGoneError *>(&e)) throw;
    const QString failure = text(e) + QStringLiteral(" Error On:ReleasePropertyOnInmateRelease");
    // Lock conflicts are flagged so the caller can treat them differently from other failures.
    FailureLocked = dynamic_cast<const ENvDBLockError *>(&e) != nullptr;
    if (callersTransaction)
      FailureText = failure;
    else
      hv::ui::warningBox(failure);
    return false;
  }
}

// Releases every unreleased item of one group at the current time; errors pass up.
void TdtmCell::ReleaseGroupItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName,
                                 const QString &sMNINO, Connection *aConnection) {
  ConnectionSwitch use(qryKRPItems_Release, aConnection);
  run(qryKRPItems_Release, {{QStringLiteral("BOOKNO"), sBookno},
                            {QStringLiteral("PROPERTYNO"), sPropertyNo},
                            {QStringLiteral("RELEASENAME"), sName},
                            {QStringLiteral("RELEASETOMNI"), sMNINO},
                            {QStringLiteral("ReleasedDateTime"), QDateTime::currentDateTime()},
                            {QStringLiteral("RELEASE"), true}});
}

// Releases items one by one by key, all stamped with the same time; items already released are
// left out by the WHERE clause.
void TdtmCell::ReleaseItemsByKey(const QStringList &uniqueKeys, const QString &sName, const QString &sMNINO,
                                 Connection &aConnection) {
  const QDateTime now = QDateTime::currentDateTime();
  for (const QString &key : uniqueKeys)
    aConnection.executeOneRow(QStringLiteral("UPDATE KRPITEMS SET RELEASE = :RELEASE, RELEASENAME = :RELEASENAME, "
                                             "RELEASETOMNI = :RELEASETOMNI, ReleasedDateTime = :ReleasedDateTime WHERE "
                                             "UNIQUEKEY = :UNIQUEKEY AND (RELEASE = 0 OR RELEASE IS NULL)"),
                              {{QStringLiteral("RELEASE"), true},
                               {QStringLiteral("RELEASENAME"), sName},
                               {QStringLiteral("RELEASETOMNI"), sMNINO},
                               {QStringLiteral("ReleasedDateTime"), now},
                               {QStringLiteral("UNIQUEKEY"), key}});
}

// Sets *ok to false on failure but never to true, so the caller starts it at true. Inside a
// caller's open transaction the error is rethrown, otherwise it is shown.
void TdtmCell::GoreleasePropertyItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName,
                                      const QString &sMNINO, Connection *aConnection, bool *ok) {
  try {
    ReleaseGroupItems(sBookno, sPropertyNo, sName, sMNINO, aConnection);
  } catch (const std::exception &e) {
    qryKRPItems_Release.close();
    qryKRPItems_Release_None_Cash_Only.close();
    if (ok) *ok = false;
    if (aConnection && aConnection->inTransaction()) throw;
    hv::ui::warningBox(text(e) + QStringLiteral(" Location :  GoReleasePropertyItems"));
  }
}

// Marks every container holding an item of the booking AVAILABLE. It raises when the configuration
// module is missing, and the scope guard closes the item query on every way out.
void TdtmCell::GiveContainersBack(const QString &sBookNO, Connection *aConnection) {
  if (!dtmJAILCFG) throw DbError(QStringLiteral("The jail configuration data module is not created."));
  ConnectionSwitch use(qryKRPItems_Select, aConnection);
  openWith(qryKRPItems_Select, {{QStringLiteral("BOOKNO"), sBookNO}});
  const auto closeItems = qScopeGuard([this] { qryKRPItems_Select.close(); });
  for (qryKRPItems_Select.first(); !qryKRPItems_Select.eof(); qryKRPItems_Select.next())
    dtmJAILCFG->SetContainerStatus(qryKRPItems_Select.fieldByName(QStringLiteral("LOCKEY")).asInteger(),
                                   qryKRPItems_Select.fieldByName(QStringLiteral("CONTAINERID")).asInteger(),
                                   QStringLiteral("AVAILABLE"), sBookNO, aConnection);
}

// Like GiveContainersBack, but a container update reporting no change also counts as failure;
// every failure is swallowed and only signalled through *ok.
void TdtmCell::ClearAllContainersOnPropertyRelease(const QString &sBookNO, Connection *aConnection, bool *ok) {
  ConnectionSwitch use(qryKRPItems_Select, aConnection);
  try {
    openWith(qryKRPItems_Select, {{QStringLiteral("BOOKNO"), sBookNO}});
    if (!dtmJAILCFG) throw DbError(QStringLiteral("The jail configuration data module is not created."));
    for (qryKRPItems_Select.first(); !qryKRPItems_Select.eof(); qryKRPItems_Select.next()) {
      bool updated = true;
      dtmJAILCFG->UpdateContainerStatus(qryKRPItems_Select.fieldByName(QStringLiteral("LOCKEY")).asInteger(),
                                        qryKRPItems_Select.fieldByName(QStringLiteral("CONTAINERID")).asInteger(),
                                        QStringLiteral("AVAILABLE"), sBookNO, aConnection, &updated);
      if (!updated) throw DbError(QStringLiteral("A container of booking %1 could not be given back.").arg(sBookNO));
    }
    qryKRPItems_Select.close();
  } catch (const std::exception &) {
    qryKRPItems_Select.close();
    if (ok) *ok = false;
  }
}
