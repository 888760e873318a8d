#pragma once
// The cell assignment window: the dorms, cells and beds of the officer's
// facility in three linked grids, where an officer places the inmate in
// view in a bed (assign mode) or reserves a bed for a later placement
// (reserve mode), with the keep-from, capacity, bed, reservation and
// custody rules and their questions.
//
// A placement (the "Remove From Cell" and "Move To Cell" movement rows,
// the occupancy of both cells and beds, the booking row's cell columns, a
// completed reservation) and its audit row commit together or not at all;
// so do a reservation and each cancelled reservation with their audit
// rows. A bed another officer took meanwhile is refused inside the
// transaction.
#include <QStringList>

#include <functional>

#include "booking_data/viewonlyholds.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/forms/themeforms.h"

class QLabel;
class QMenu;
class QPushButton;
class QActionGroup;
namespace hv::ui {
class DataGrid;
}

enum class CellViewMode { cvmAssigningCell, cvmReservingCell };

class TfrmKRCellAssigment : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRCellAssigment(CellViewMode mode, QWidget *parent = nullptr);
  ~TfrmKRCellAssigment() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryCfgDorms, QryCfgCell, qryCfgBed;

  QLabel *lblDorms = nullptr, *lblCells = nullptr, *lblBeds = nullptr;
  hv::ui::DataGrid *wwDBGrid1 = nullptr, *dbgrdCells = nullptr, *dbgrdBedAssigment = nullptr;
  QPushButton *pldnFilterButton = nullptr, *bbAssignCell = nullptr, *BitBtnCancel = nullptr;
  QMenu *ppFilterCells = nullptr;
  // The hidden "Sort" button and its menu: the sort order of the
  // configuration's cell table (the grids here keep their own order).
  QPushButton *pldnSortButton = nullptr;
  QMenu *ppmSortCells = nullptr;

  // The three-button question; tests answer it in place of the officer.
  std::function<int(const QString &caption, const QString &text, const QStringList &buttons)> ChooseButton;

  CellViewMode mode() const { return FCellViewMode; }
  // The Assign/Reserve button (also a double click on a cell or bed).
  void bbAssignCellClick();
  // The cells of the dorm that pass the expression (empty: every cell).
  void CellFilter(const QString &sFilter);
  // Orders the configuration's cell table by the column and checks the
  // menu item of that column.
  void CellsSort(const QString &sSortBy);

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  QString AssignCell();
  int ReserveCell();
  bool HasReservedCell();
  bool CellAvailable();
  bool BedAvailable(const QString &sBedNo, int iCellKey, QString &sBedMessage);
  bool CheckCustodyLevel();
  void GetSelectedBedDescriptions(QString &sShort, QString &sLong);
  // A reservation cancelled with its audit row, in one transaction.
  bool CancelReservation(const QString &bookUniqueKey, const QString &key1, const QString &key2, const QString &text);
  void DormChanged();
  void CellChanged();
  void BedChanged();
  void ShowError(const std::exception &e, const QString &handler);

  CellViewMode FCellViewMode;
  // The window follows the booking in view: it no longer places or
  // reserves once the booking is found released or deleted elsewhere.
  TViewOnlyHolds following_{this};
};

// Opens the window modally for the inmate in view; True when a placement
// or reservation was made.
bool ShowCellAssignment(CellViewMode Mode);
bool AssignCellToInmate();
bool ReserveCellForInmate();
