#pragma once
// The cell data module: the one place that changes a cell's head count
// (CfgCell.OnCell), a bed's availability and reservation (CfgBed) and the
// cell and bed columns of the booking row (KARROW) together, when an inmate
// is placed in a cell and bed, moved, taken out or given a reservation. It
// writes the cell movement rows (MOVETYPE "C"), keeps other inmates'
// keep-from rows about the inmate pointing at the inmate's cell, answers
// whether someone on the inmate's keep-from list is housed in (or has a bed
// reserved in) a cell or its dorm, gives the cell and bed texts, and
// releases a booking's property when the inmate is released.
//
// Made on first use (Cell()) and kept until shutdown; every caller works on
// the global dtmCell. It reads the officer's facility, login name and the
// keep-from level from the booking data module (dtmKarrow).
//
// The connection argument: where an operation takes `aConnection`, the
// queries it names run on that connection for the call (and get their own
// back after), so that they join the caller's open transaction; without
// one they run on the module's own connection. An operation that changes
// several rows on its own connection runs them in one transaction of its
// own: they commit together or not at all.
#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/datasource.h"
#include "platform/db/dberror.h"

// A bed that is no longer available when the placement takes it (another
// officer or program took it first).
class BedTakenError : public hv::db::DbError {
 public:
  using hv::db::DbError::DbError;
};

class TdtmCell : public QObject {
  Q_OBJECT
 public:
  explicit TdtmCell(QObject *owner = nullptr);
  ~TdtmCell() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;

  // Occupancy.
  TNvMSQuery qryCfgCell_Subtract, qryCfgCell_UpdateOnCell, qryCfgBed_UpdateAvailability;
  // The booking row (editable), a booking's movements (appended to) and
  // its cell columns.
  TNvMSQuery QryKarrow_SelectOne, qryKRMove, qryKarrow_CellStuff;
  TNvMSQuery qryKarrow_InmatesAssignedToCellCount, qryKarrow_InmatesAssignedToBedCount, qryCfgBed_AvailableBedCount;
  // Cells and beds with their texts.
  TNvMSQuery qryCfgCell_SelectByCellKey, qryCfgCell_SelectOne, qryCfgBed_SelectOne, qryCfgBed_SelectByReserveBookFKey;
  // Reservations.
  TNvMSQuery qryKRMove_UpdateReserveComplete, qryCfgBed_ClearReserve;
  // Keep-from.
  TNvMSQuery qryKRKpFrom_SelectBookNos, qryKeepFromReserveCell, qryKRKpFrom_UpdateFacilityAndCellNo;
  // Property release.
  TNvMSQuery qryKRIProp_SelectBasedOnReleasedState, qryProperty, qryKRPItems_Select, qryKRPItems_Release,
      qryKRPItems_Release_None_Cash_Only;
  hv::db::DataSource dsCfgCell_SelectOne, dsCfgBed_SelectOne;

  // ---- Occupancy -------------------------------------------------------
  // One inmate fewer in the cell (never below 0); a zero key does nothing.
  // Errors: a warning (" On: SubtracInmateFromCell"); with a connection
  // (inside the caller's transaction) they reach the caller.
  void SubtracInmateFromCell(int iCellKey, hv::db::Connection *aConnection = nullptr);
  // One inmate more in the cell. Errors: an error box
  // (" Location : AddInmateToCell").
  void AddInmateToCell(int iCellKey);
  // "ADD" (exactly) takes the bed, which must be available; anything else
  // frees it. Nothing with a zero cell or bed. Errors (a bed that is not
  // available among them): an error box (" Location : UpdateBedOccupancy");
  // with a connection they reach the caller.
  void UpdateBedOccupancy(int iCellKey, int iBedNo, const QString &sWhatToDo, hv::db::Connection *aConnection = nullptr);

  // ---- Movement rows (numbered inside the inserting transaction) --------
  // A completed cell movement ("Move To Cell - A-101*Bed 1"). Errors: a
  // warning, no row; a booking that cannot be read reaches the caller.
  // With a connection (inside the caller's transaction) every error
  // reaches the caller, which rolls back.
  void AddCellMovementToMoveTable(const QString &BookNo, const QString &sMoveType, const QString &sMoveToCell,
                                  int iCellKey, hv::db::Connection *aConnection = nullptr);
  // A pending reservation movement; its UNIQUEKEY, empty after a warning.
  // With a connection, errors reach the caller.
  QString AddReserveCellMovementRecord(const QString &BookNo, const QString &sMoveToCell, int iCellKey,
                                       hv::db::Connection *aConnection = nullptr);

  // ---- Placement ------------------------------------------------------------
  // Places the booking in the cell and bed at the officer's facility (or
  // the given one): the old cell's count and bed, the new cell's count and
  // bed and the booking row's cell columns change together in one
  // transaction, or nothing changes (a bed taken by someone else, a record
  // lock held elsewhere, a database error): a warning
  // (" / Procedure : TdtmCell.AssignInmateToCell") and False. With a
  // connection the changes join the caller's transaction and every error
  // reaches the caller (a bed taken meanwhile as BedTakenError), which
  // rolls back.
  bool AssignInmateToCell(const QString &BookNo, int iSelectedCellKey, int iSelectedBedNo,
                          hv::db::Connection *aConnection = nullptr);
  bool AssignInmateToCellWithFacility(const QString &BookNo, int iSelectedCellKey, int iSelectedBedNo,
                                      const QString &aFaciCode, const QString &aFaciDesc,
                                      hv::db::Connection *aConnection = nullptr);

  // ---- Reservations -------------------------------------------------------
  // Cancels (UnreserveCell) or completes (ReserveComplete) the booking's bed
  // reservation: its movement row and the bed's reservation columns change
  // together (in the caller's transaction when a connection is given).
  // False when no bed is reserved for the booking (row key KarrowPKey).
  // Errors reach the caller.
  bool UnreserveCell(const QString &KarrowPKey, hv::db::Connection *aConnection = nullptr);
  bool ReserveComplete(const QString &KarrowPKey, hv::db::Connection *aConnection = nullptr);

  // ---- Keep-from ----------------------------------------------------------
  // Someone on the inmate's keep-from list is housed in the cell (or its
  // dorm, when keep-from conflicts count at dorm level) at the officer's
  // facility; an error counts as a conflict (after a warning).
  bool InmateEnemyHouseOnDormCell(int iCellKey, const QString &sInmateMNINo, const QString &sInmateBookNo,
                                  const QString &sExcludeBedNo);
  // The bookings of the people on the inmate's keep-from list housed in the
  // cell (or its dorm) at the officer's facility, sorted: what the
  // keep-away question rests on, read before it and again inside the
  // placement's transaction, through `connection` (the jail's own when
  // null). Errors reach the caller.
  QStringList EnemiesHousedOnDormCell(int iCellKey, const QString &sInmateMNINo, const QString &sInmateBookNo,
                                      hv::db::Connection *connection = nullptr);
  // Someone on the list has a bed reserved in the cell (or its dorm).
  bool InmateEnemyReserveOnDormCell(int iCellKey, const QString &sInmateMNINo);
  // The same as stored now, through `connection` (inside a reservation's
  // transaction; the jail's own when null): the people on the list with a
  // bed reserved there, sorted. Errors reach the caller.
  QStringList EnemiesReservedOnDormCell(int iCellKey, const QString &sInmateMNINo,
                                        hv::db::Connection *connection = nullptr);
  // Other inmates' keep-from rows about this person take the new facility
  // and cell.
  void UpdateKeepFromListInmateCell(const QString &sMNINo, const QString &sFacility, const QString &sCellNo,
                                    hv::db::Connection *aConnection = nullptr);

  // ---- Texts and counts -----------------------------------------------------
  QString GetReservedCellAndBedShortDescription(const QString &BookUniqueKey);
  QString GetCellAndBedShortDescription(int BedKey);
  QString GetCellAndBedLongDescription(int BedKey);
  QString GetCellShortDescription(int CellKey);
  QString GetCellLongDescription(int CellKey);
  QString GetBedLongDescription(int BedKey);
  // The booking's CELLKEY (0 when null) and BED as a number; -1 without a
  // booking row, and for the bed also when BED is empty or not a number.
  int GetAssignedCell(const QString &BookNo);
  int GetAssignedBed(const QString &BookNo);
  QString GetAssignedCellAndBedLongDescription(const QString &BookNo);
  int InmatesInCellCount(int CellKey);
  // False for a cell that does not exist; with AllowMany, True while fewer
  // bookings than Allow sit in it; True otherwise.
  bool CellAvailable(int CellKey);
  // True when no booking of the officer's facility sits in that bed.
  bool BedAvailable(const QString &sBedNo, int iCellKey);

  // ---- Property release ------------------------------------------------------
  // No property group of the booking is still unreleased (a group whose
  // release flag is unset does not count).
  bool InmatePropertyReleased(const QString &sBookNo);
  // Hands back every unreleased property group of the booking with its
  // items and gives its containers back. False (after a warning) when a
  // group, an item or a container could not be released. In a caller's
  // transaction no box waits while it holds the rows: the warning's text
  // is left in FailureText, for the caller to tell once it rolled back
  // (FailureLocked: the failure was a record another user holds).
  bool ReleasePropertyOnInmateRelease(const QString &BookNo, const QString &MNINo, const QString &OfficerName,
                                      const QString &OfficerNo, const QString &ReleaseToName,
                                      hv::db::Connection *aConnection = nullptr);
  QString FailureText;
  bool FailureLocked = false;
  // Marks the unreleased items of one group released; items released
  // before keep their values. Errors: a warning; with `ok` given it is set
  // to false. In a caller's transaction the error passes on to the caller
  // instead, who tells it once the transaction rolled back.
  void GoreleasePropertyItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName,
                              const QString &sMNINO, hv::db::Connection *aConnection = nullptr, bool *ok = nullptr);
  // Marks the items `uniqueKeys` released to that person now, each by its
  // key: only the items a release dialog listed as released, never the
  // money it listed as not releasable. An item gone or released meanwhile
  // raises (RowNotChangedError); the caller's transaction then keeps none
  // of it.
  void ReleaseItemsByKey(const QStringList &uniqueKeys, const QString &sName, const QString &sMNINO,
                         hv::db::Connection &aConnection);
  // Makes the containers of the booking's items available again (unless
  // the booking still has unreleased items in them). Errors are silent;
  // with `ok` given it is set to false.
  void ClearAllContainersOnPropertyRelease(const QString &sBookNO, hv::db::Connection *aConnection = nullptr,
                                           bool *ok = nullptr);

 private:
  // The steps that raise their errors, for the operations that must stop
  // on the first one.
  void ReleaseGroupItems(const QString &sBookno, const QString &sPropertyNo, const QString &sName, const QString &sMNINO,
                         hv::db::Connection *aConnection);
  void GiveContainersBack(const QString &sBookNO, hv::db::Connection *aConnection);
  void SubtractInmate(int cellKey, hv::db::Connection *connection);
  void AddInmate(int cellKey, hv::db::Connection *connection);
  void SetBedOccupancy(int cellKey, int bedNo, bool take, hv::db::Connection *connection);
  QString AppendCellMovement(const QString &BookNo, const QString &dest, int cellKey, bool complete, bool scheduled,
                          hv::db::Connection *connection);
  bool FinishCellReservation(const QString &KarrowPKey, bool Complete, hv::db::Connection *aConnection);
  bool KeepFromQueryFinds(TNvMSQuery &query);
  // The "CellKey = n" or dorm condition of the keep-from checks.
  QString DormCellCondition(int cellKey, const QString &column) const;
  QString FacilityID() const;
  QString FacilityDesc() const;
  bool KeepFromAtCellLevel() const;
};

extern TdtmCell *dtmCell;
// The global instance, made (owned by the application) when there is none.
TdtmCell &Cell();
