/*
 * Lets an officer place the booked inmate in view into a cell and bed, or reserve a bed for him,
 * choosing from three linked grids: the facility's dorms, the chosen dorm's cells and the chosen
 * cell's beds. Moving in one grid reopens the next through the queries' afterScroll handlers:
 * DormChanged, then CellChanged, then BedChanged. The Assign/Reserve button, or a double click on
 * a cell or bed, runs checks on the rows shown and the officer's answers. It then writes under the
 * booking's and the cell's record locks in one transaction, asking the keep-away question again
 * against the stored rows. The mode given at construction chooses AssignCell or ReserveCell, and
 * the modal result tells ShowCellAssignment whether anything was placed or reserved.
 */
#include "booking_data/fmKRCellAssigment.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/restsonstored.h"
#include "foundation/db/translog.h"
#include "foundation/dialogs/choicedialogs.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/jail/errorlog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dberror.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/refusal.h"

using hv::db::Connection;
using hv::db::DataSet;
using namespace hv::ui;

namespace {

// The audit table named in every transaction-log row this window writes: assign, reserve, cancel
// assign and cancel reservation.
const QString kEventTable = QStringLiteral("Karrow/KRHisto");

QString text(const std::exception &e) { return exceptionText(e); }

TdtmKarrow &dm() { return *dtmKarrow; }
// Throws instead of dereferencing a null booking, so that any caller of inUse or bookingInUse
// lands in its handler's catch when the record view has no booking in use.
DataSet &bookingInUse() {
  if (!dtmKarrow->xsJailTableInUse) throw hv::db::DbError(QStringLiteral("No booking is in view."));
  return *dtmKarrow->xsJailTableInUse;
}
// Reads a field of the booking in use as text. The audit rows' book number and person key, and the
// booking's unique key that reservations are matched against, come from here.
QString inUse(const char *field) { return bookingInUse().fieldByName(QLatin1String(field)).asString(); }
// Reads a field of the data module's booking table as text. The inmate's name, old cell and bed
// and the book number of the writes come from here, not from the booking in use.
QString karrow(const char *field) { return dm().tblKarrow.fieldByName(QLatin1String(field)).asString(); }

// True only for a Yes answer; any other result of the box counts as No.
bool yes(const QString &question, MsgKind kind) { return messageDlg(question, kind, mbYesNo) == mrYes; }

// The statement the cell query is given at construction. DormChanged sets kCellStatementOfDorm
// before every open it makes. Status is worked out by the server: a cell on maintenance hold reads
// 'Maintenance Hold', one with ONCELL at or above ALLOW and ALLOWMANY 0 reads 'Full', any other
// reads 'Available'. For example ALLOW 2, ONCELL 2, ALLOWMANY 0 gives 'Full'; the same counts with
// ALLOWMANY 1 give 'Available'.
const QStringList kCellStatement = {
    "SELECT CELLKEY, FACILITYID, FACILITY, DORMCODE, [ALLOWMANY], [ALLOW], [ONCELL], PHASE, TOWER, [FLOOR], POD, CELLNO,",
    "  CELLTYPE, AVAILABLE, c.UNIQUEKEY, MaintenanceHold, MaintenanceHoldBy, MaintenanceHoldComment,",
    "  MaintenanceHoldDateTime, CfgCustodyLevelsFKey, cl.LevelName,",
    "  'Status' = CASE WHEN (MaintenanceHold = 1) THEN 'Maintenance Hold' WHEN (ONCELL >= ALLOW) AND (ALLOWMANY = 0)",
    "  THEN 'Full' ELSE 'Available' END",
    "FROM CFGCELL c LEFT OUTER JOIN CfgCustodyLevels cl ON c.CfgCustodyLevelsFKey = cl.UniqueKey",
    "WHERE FACILITYID = :FACILITYID AND DORMCODE = :DORMCODE", "ORDER BY CELLNO"};

// The same cells, Status rule and order as kCellStatement, with each weekday's visiting-time
// columns added; DormChanged puts it in place on each dorm change.
const QString kCellStatementOfDorm = QStringLiteral(
    "SELECT [CELLKEY], [FACILITYID], [FACILITY],[DORMCODE], [ALLOWMANY], [ALLOW], [ONCELL], [PHASE], [TOWER], [FLOOR],"
    "[POD], [CELLNO], [CELLTYPE], [SUN_FROM], [SUN_TO], [MON_FROM],[MON_TO], [TUE_FROM], [TUE_TO], [WED_FROM], [WED_TO], "
    "[THU_FROM],MaintenanceHold, MaintenanceHoldBy, MaintenanceHoldComment, MaintenanceHoldDateTime,[THU_TO], [FRI_FROM], "
    "[FRI_TO], [SAT_FROM], [SAT_TO], [AVAILABLE], c.UniqueKey, CfgCustodyLevelsFKey, cl.LevelName,Status =CASE WHEN "
    "(MaintenanceHold = 1) THEN 'Maintenance Hold' WHEN (ONCELL >= ALLOW) AND (ALLOWMANY = 0) THEN 'Full' ELSE "
    "'Available'END FROM CFGCELL c LEFT OUTER JOIN CfgCustodyLevels cl ON c.CfgCustodyLevelsFKey = cl.UniqueKey WHERE "
    "FACILITYID = :FACILITYID AND DORMCODE = :DORMCODE ORDER BY CELLNO");

// One step of the placement or reservation: the change and its audit row
// in one transaction on the booking data module's connection, where the
// audit row is written; the cell module's statements are given that
// connection, so that they join it.
template <class Work>
void inOneTransaction(Work &&work) {
  // The audit row is written by WriteKarrowTransLog on this connection, so it shares the change's
  // commit or rollback only because the work runs here and the cell module's calls are handed tx.
  Connection &tx = dtmKarrow->dbJAIL;
  tx.startTransaction();
  try {
    work(tx);
    tx.commit();
  } catch (...) {
    // Any exception from work, including the refusal types declared below, rolls everything back
    // and is rethrown unchanged, so each caller can catch it by type knowing nothing was written.
    tx.rollback();
    throw;
  }
}

// The booking as stored already holds the cell and bed chosen (another
// workstation placed the inmate there meanwhile).
class AlreadyInChosenBedError : public hv::db::DbError {
 public:
  using hv::db::DbError::DbError;
};

// Someone on the inmate's keep-from list housed in the cell (or its dorm)
// since the keep-away question was asked, or was not needed.
class KeepAwayChangedError : public hv::db::DbError {
 public:
  using hv::db::DbError::DbError;
};
// Shown when someone on the keep-from list holds a reservation in the dorm/cell. It is used both
// before the questions are asked and when the check is repeated inside the reservation's
// transaction.
const QString kEnemyReserved = QStringLiteral(
    "There are Inmates with reserved cells on this dorm/cell that are on this Inmate Keep Away From List.");
// Builds the refusal text for either mode. With reserving true it reads "...The cell was not
// reserved: reserve it again ..."; with false it reads "not assigned ... assign it again".
QString KeepAwayChangedText(bool reserving) {
  return QStringLiteral("Another user has housed someone on this Inmate Keep Away From List in this dorm/cell "
                        "meanwhile. The cell was not %1: %2 it again to decide on it as it is now.")
      .arg(reserving ? QStringLiteral("reserved") : QStringLiteral("assigned"),
           reserving ? QStringLiteral("reserve") : QStringLiteral("assign"));
}

// The sort menu's items and the cell table's columns they order by.
const QList<QPair<QString, QString>> kSortItems = {
    {QStringLiteral("By Facility"), QStringLiteral("FACILITY")},
    {QStringLiteral("By Phase"), QStringLiteral("PHASE")},
    {QStringLiteral("By Tower"), QStringLiteral("TOWER")},
    {QStringLiteral("By Floor"), QStringLiteral("FLOOR")},
    {QStringLiteral("By Pod"), QStringLiteral("POD")},
    {QStringLiteral("By Cell No"), QStringLiteral("CELLNO")},
    {QStringLiteral("By Bed"), QStringLiteral("BED")},
    {QStringLiteral("By Cell Type"), QStringLiteral("CELLTYPE")},
    {QStringLiteral("By Maximum Inmates Allowed in Cell"), QStringLiteral("MAXALLOW")},
    {QStringLiteral("By Inmates in Cell"), QStringLiteral("ONCELL")},
    {QStringLiteral("By Sunday Visit Range"), QStringLiteral("SUNDAYVIS")},
    {QStringLiteral("By Monday Visit Range"), QStringLiteral("MONDAYVIS")},
    {QStringLiteral("By Tuesday Visit Range"), QStringLiteral("TUESVIS")},
    {QStringLiteral("By Wednesday Visit Range"), QStringLiteral("WENDVIS")},
    {QStringLiteral("By Thursday Visit Range"), QStringLiteral("THURSVIS")},
    {QStringLiteral("By Friday Visit Range"), QStringLiteral("FRIDVIS")},
    {QStringLiteral("By Saturday Visit Range"), QStringLiteral("SATVIS")}};

// A framed square filled with the given colour for the legend beside the buttons; the parent
// widget owns it.
QWidget *colourSquare(const QColor &c, QWidget *parent) {
  auto *w = new QLabel(parent);
  w->setFixedSize(14, 14);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setFrameShape(QFrame::Box);
  return w;
}

}  // namespace

// The mode is kept in FCellViewMode and decides the title, the button caption and whether the
// button runs AssignCell or ReserveCell.
TfrmKRCellAssigment::TfrmKRCellAssigment(CellViewMode mode, QWidget *parent)
    : TOrnThemeForm(parent), NvConfigInfo(this), dbJail(this), FCellViewMode(mode) {
  setObjectName(QStringLiteral("frmKRCellAssigment"));
  // A member callable, so AssignCell and ReserveCell reach the choice dialog through one point.
  // Both treat 1 as the first button (exit) and 3 as the third (go ahead), and any other number as
  // resume.
  ChooseButton = [](const QString &caption, const QString &t, const QStringList &buttons) {
    return ShowButtonChoiceDialog(caption, t, 0, buttons);
  };
  // The window's own connection, dbJail, serves only the three listing queries. Every write goes
  // through the data module's connection in inOneTransaction.
  SetupSuiteConnection(dbJail, QStringLiteral("dbJail"), &NvConfigInfo, QStringLiteral("JAIL"));
  // Names each listing query, binds it to dbJail and sets its statement.
  auto define = [this](TNvMSQuery &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJail);
    q.setSql(sql);
  };
  // The facility's dorms, read without waiting on other sessions' locks (ReadUncommitted), ordered
  // by code.
  define(qryCfgDorms, "qryCfgDorms",
         {"SELECT DormCode, FacilityId, DormDesc, UniqueKey", "FROM CfgDorms (ReadUncommitted)",
          "WHERE FacilityId = :FacilityId", "ORDER BY DormCode, DormDesc"});
  define(QryCfgCell, "QryCfgCell", kCellStatement);
  // The cell's beds, each with the booking its reservation points to and the reserving employee's
  // name. ReservedStatus is 'Yes' whenever ReserveBookFKey is non-empty, which the bed grid
  // colours red.
  define(qryCfgBed, "qryCfgBed",
         {"SELECT cb.CellKey, cb.CellNo, cb.BedNo, cb.BedDesc, cb.Available, cb.UniqueKey, cb.ReserveBookFKey,",
          "  cb.ReserveMoveFKey, cb.ReservedByFKey, cb.ReserveDateTime, kr.BookNo, kr.FName, kr.MName, kr.LName,",
          "  CONCAT(RTrim(LTrim(IsNull(E.LName, ''))), ' ', RTrim(LTrim(IsNull(E.FName, ''))), ' ',",
          "  RTrim(LTrim(IsNull(E.MName, '')))) AS 'Reserved By',",
          "  'ReservedStatus' = CASE WHEN IsNull(cb.ReserveBookFKey,'') <> '' THEN 'Yes' ELSE 'No' END",
          "FROM CfgBed cb LEFT OUTER JOIN Karrow kr ON cb.ReserveBookFKey = kr.UniqueKey",
          "LEFT OUTER JOIN Empmast.dbo.Empmast E ON cb.ReservedByFKey = E.UniqueKey", "WHERE cb.CellKey = :CELLKEY",
          "ORDER BY cb.BedDesc"});

  // The inmate's name and book number are those in the data module as the window opens; the title
  // does not follow later changes.
  setWindowTitle(
      (mode == CellViewMode::cvmReservingCell ? QStringLiteral("Cell Reservation / Inmate: [%1] Book No # [%2 ]")
                                              : QStringLiteral("Cell Assignment / Inmate: [%1] Book No # [%2 ]"))
          .arg(dm().xsInmateFullName, dm().xsKRNO));
  setMinimumSize(1024, 740);
  resize(1024, 740);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);

  auto *outer = new QVBoxLayout(this);
  auto *pages = new QTabWidget(this);
  auto *page = new QWidget(pages);
  pages->addTab(page, QStringLiteral("Dorms And Cells Listing"));
  outer->addWidget(pages);
  auto *pageLayout = new QVBoxLayout(page);
  auto *split = new QSplitter(Qt::Vertical, page);
  pageLayout->addWidget(split);
  // Builds one labelled grid in the vertical splitter. The label is the grid's buddy, so its
  // mnemonic moves focus to the grid.
  auto section = [&](QLabel *&label, hv::ui::DataGrid *&grid, const char *labelName, const char *gridName) {
    auto *box = new QWidget(split);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(box);
    label->setObjectName(QLatin1String(labelName));
    grid = new hv::ui::DataGrid(box);
    grid->setObjectName(QLatin1String(gridName));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    label->setBuddy(grid);
    l->addWidget(label);
    l->addWidget(grid);
    split->addWidget(box);
  };
  section(lblDorms, wwDBGrid1, "lblDorms", "wwDBGrid1");
  section(lblCells, dbgrdCells, "lblCells", "dbgrdCells");
  section(lblBeds, dbgrdBedAssigment, "lblBeds", "dbgrdBedAssigment");
  // Starting heights of the three panes; stretch factor 1 on the middle pane gives the cell grid
  // any extra height.
  split->setSizes({116, 300, 215});
  split->setStretchFactor(1, 1);

  wwDBGrid1->setDataSet(&qryCfgDorms);
  // Each column gives the field, a width in characters and a title.
  wwDBGrid1->setColumns({{QStringLiteral("DORMCODE"), 10, QStringLiteral("Code")},
                         {QStringLiteral("DORMDESC"), 60, QStringLiteral("Description")}});
  dbgrdCells->setDataSet(&QryCfgCell);
  const QString hold = QStringLiteral("MaintenanceHold");
  dbgrdCells->setColumns({{QStringLiteral("Status"), 17, QStringLiteral("Status")},
                          {QStringLiteral("LevelName"), 20, QStringLiteral("Custody Level")},
                          {QStringLiteral("ALLOWMANY"), 11, QStringLiteral("Allow Many ?")},
                          {QStringLiteral("CELLNO"), 7, QStringLiteral("Cell No")},
                          {QStringLiteral("CELLTYPE"), 8, QStringLiteral("Cell Type")},
                          {QStringLiteral("FLOOR"), 5, QStringLiteral("Floor")},
                          {QStringLiteral("POD"), 5, QStringLiteral("Pod")},
                          {QStringLiteral("MaintenanceHoldComment"), 50, QStringLiteral("Comment"), hold},
                          {QStringLiteral("MaintenanceHoldBy"), 60, QStringLiteral("By Officer"), hold},
                          {QStringLiteral("MaintenanceHoldDateTime"), 18, QStringLiteral("DateTime"), hold}});
  dbgrdBedAssigment->setDataSet(&qryCfgBed);
  dbgrdBedAssigment->setTitleLines(2);
  // AVAILABLE is shown as text, not as a check box. The onGetText hook set in afterOpen below
  // turns it into "Available" or "In Use".
  hv::ui::DataColumn bedStatus(QStringLiteral("AVAILABLE"), 9, QStringLiteral("Status"));
  bedStatus.checkBox = hv::ui::CheckBoxMode::Off;  // "Available" or "In Use"
  const QString reservedFor = QStringLiteral("Cell Reserved For:");
  dbgrdBedAssigment->setColumns({{QStringLiteral("ReservedStatus"), 1, QStringLiteral("Reserved")},
                                 bedStatus,
                                 {QStringLiteral("BEDNO"), 4, QStringLiteral("Bed No")},
                                 {QStringLiteral("BEDDESC"), 5, QStringLiteral("Bed Description")},
                                 {QStringLiteral("BookNo"), 20, QStringLiteral("Book No"), reservedFor},
                                 {QStringLiteral("LName"), 20, QStringLiteral("Last Name"), reservedFor},
                                 {QStringLiteral("FName"), 20, QStringLiteral("First Name"), reservedFor},
                                 {QStringLiteral("MName"), 20, QStringLiteral("Middle Name"), reservedFor},
                                 {QStringLiteral("Reserved By"), 60, QStringLiteral("Reserved By")},
                                 {QStringLiteral("ReserveDateTime"), 20, QStringLiteral("Reserved On")}});
  // The bed columns' widths in characters are narrower than their titles
  // and values (a flag of one character titled "Reserved"): each column
  // takes the width of its title and of the beds it shows.
  dbgrdBedAssigment->setFitColumnsToContents(true);

  // Colours of the cells and beds by state.
  dbgrdCells->onCalcCellColors = [this](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    // Runs for each painted grid cell. An exception is shown as a warning and does not leave the
    // paint handler.
    try {
      if (!cell.field) return;
      if (cell.fieldName.compare(QLatin1String("ALLOWMANY"), Qt::CaseInsensitive) == 0) {
        if (cell.field->asBoolean()) style.background = Qt::yellow;
      } else if (cell.fieldName.compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0) {
        // The Status colour repeats the statement's rule from QryCfgCell's fields: hold gives red,
        // ONCELL >= ALLOW without ALLOWMANY gives grey, anything else gives green. For example
        // ONCELL 3, ALLOW 3, ALLOWMANY false gives grey.
        const auto value = [this](const char *n) -> decltype(auto) { return QryCfgCell.fieldByName(QLatin1String(n)); };
        if (value("MaintenanceHold").asBoolean()) style.background = Qt::red;
        else if (value("ONCELL").asInteger() >= value("ALLOW").asInteger() && !value("ALLOWMANY").asBoolean())
          style.background = QColor(192, 192, 192);
        else style.background = QColor(0, 255, 0);
        style.font.setBold(true);
      }
    } catch (const std::exception &e) {
      warningBox(text(e) + QStringLiteral(" / procedure: TfrmKRCellAssigment.dbgrdCellsCalcCellColors"));
    }
  };
  // Bed colours: AVAILABLE true gives green and false gives grey, in bold. A 'Yes' in
  // ReservedStatus gives red, in line with the legend.
  dbgrdBedAssigment->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    try {
      if (!cell.field) return;
      if (cell.fieldName.compare(QLatin1String("AVAILABLE"), Qt::CaseInsensitive) == 0) {
        style.background = cell.field->asBoolean() ? QColor(0, 255, 0) : QColor(192, 192, 192);
        style.font.setBold(true);
      } else if (cell.fieldName.compare(QLatin1String("ReservedStatus"), Qt::CaseInsensitive) == 0 &&
                 cell.field->asString() == QLatin1String("Yes")) {
        style.background = Qt::red;
        style.font.setBold(true);
      }
    } catch (const std::exception &e) {
      warningBox(text(e) + QStringLiteral(" / procedure: TfrmKRCellAssigment.dbgrdBedAssigmentCalcCellColors"));
    }
  };
  // Set in afterOpen, so every opening of the bed query puts the text hook on the AVAILABLE field
  // it then has. An empty result shows a blank instead of "In Use".
  qryCfgBed.afterOpen = [](DataSet &ds) {
    if (hv::db::Field *a = ds.findField(QStringLiteral("AVAILABLE")))
      a->onGetText = [](const hv::db::Field &field) {
        if (field.dataSet()->isEmpty()) return QString();
        return field.asBoolean() ? QStringLiteral("Available") : QStringLiteral("In Use");
      };
  };

  // Filter and buttons.
  auto *filterPanel = new QHBoxLayout;
  pldnFilterButton = new QPushButton(QStringLiteral("Filter"), this);
  pldnFilterButton->setObjectName(QStringLiteral("pldnFilterButton"));
  ppFilterCells = new QMenu(pldnFilterButton);
  ppFilterCells->setObjectName(QStringLiteral("ppFilterCells"));
  auto *group = new QActionGroup(ppFilterCells);
  // Each item sets a filter on the cell query from the rows already fetched; the last item passes
  // an empty expression.
  const QList<QPair<QString, QString>> filters = {
      {QStringLiteral("Show Allow Many"), QStringLiteral("ALLOWMANY <> NULL AND ALLOWMANY = TRUE")},
      {QStringLiteral("Show Available Cells"),
       QStringLiteral("ALLOW <> NULL AND ONCELL <> NULL AND ALLOWMANY <> NULL AND ONCELL < ALLOW OR ALLOWMANY = TRUE")},
      {QStringLiteral("Show Full Cells"), QStringLiteral("ONCELL <> NULL AND ALLOW <> NULL AND ONCELL >= ALLOW")},
      {QStringLiteral("Show All Cells"), QString()}};
  // The items share an exclusive action group, so the menu marks only the filter chosen last.
  for (const auto &[caption, expression] : filters) {
    QAction *a = ppFilterCells->addAction(caption);
    a->setCheckable(true);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, expression] { CellFilter(expression); });
  }
  pldnFilterButton->setMenu(ppFilterCells);
  filterPanel->addWidget(pldnFilterButton);
  pldnSortButton = new QPushButton(QStringLiteral("Sort"), this);
  pldnSortButton->setObjectName(QStringLiteral("pldnSortButton"));
  ppmSortCells = new QMenu(pldnSortButton);
  ppmSortCells->setObjectName(QStringLiteral("ppmSortCells"));
  auto *sortGroup = new QActionGroup(ppmSortCells);
  // Each sort item carries its column in the action's data, which CellsSort compares to mark the
  // one in force.
  for (const auto &[caption, column] : kSortItems) {
    QAction *a = ppmSortCells->addAction(caption);
    a->setCheckable(true);
    a->setData(column);
    sortGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, column] { CellsSort(column); });
  }
  pldnSortButton->setMenu(ppmSortCells);
  // The sort button and its menu are built but not shown.
  pldnSortButton->setVisible(false);
  filterPanel->addWidget(pldnSortButton);
  filterPanel->addStretch();
  outer->addLayout(filterPanel);

  auto *buttons = new QHBoxLayout;
  // The caption follows the mode; bbAssignCellClick runs the matching step either way.
  bbAssignCell = new QPushButton(mode == CellViewMode::cvmReservingCell ? QStringLiteral("&Reserve")
                                                                        : QStringLiteral("&Assign"),
                                 this);
  bbAssignCell->setObjectName(QStringLiteral("bbAssignCell"));
  buttons->addWidget(bbAssignCell);
  buttons->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("Legend :"), this));
  for (const auto &[colour, caption] :
       QList<QPair<QColor, QString>>{{QColor(0, 255, 0), QStringLiteral("Available Bed Or Cell")},
                                     {QColor(192, 192, 192), QStringLiteral("In Use Bed Or Full Cell")},
                                     {Qt::red, QStringLiteral("Reserved Bed")}}) {
    buttons->addWidget(colourSquare(colour, this));
    buttons->addWidget(new QLabel(caption, this));
  }
  buttons->addStretch();
  BitBtnCancel = new QPushButton(QStringLiteral("&Close"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  buttons->addWidget(BitBtnCancel);
  outer->addLayout(buttons);
  setCancelButton(BitBtnCancel);
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
  connect(bbAssignCell, &QPushButton::clicked, this, [this] { bbAssignCellClick(); });
  // A double click on a cell or bed row acts as the button. bbAssignCellClick returns at once
  // while the button is disabled.
  connect(dbgrdCells, &hv::ui::DataGrid::rowActivated, this, [this](int) { bbAssignCellClick(); });
  connect(dbgrdBedAssigment, &hv::ui::DataGrid::rowActivated, this, [this](int) { bbAssignCellClick(); });
  // Once the booking in view is found released or deleted elsewhere the button is disabled, which
  // also stops the double clicks.
  following_.followBooking({}, [this] { bbAssignCell->setEnabled(false); });

  // Opening: the dorms of the facility, the first dorm's cells, the first
  // cell's beds.
  try {
    // The handlers are set before the dorm query opens, so any scroll it causes reaches
    // DormChanged. DormChanged opens the cells, whose scroll in turn opens the beds.
    qryCfgDorms.afterScroll = [this](DataSet &) { DormChanged(); };
    QryCfgCell.afterScroll = [this](DataSet &) { CellChanged(); };
    qryCfgBed.afterScroll = [this](DataSet &) { BedChanged(); };
    // The facility is the data module's current one; the dorm label names its description.
    qryCfgDorms.paramByName(QStringLiteral("FacilityId")).value = dm().xsFacilityID;
    qryCfgDorms.open();
    lblDorms->setText(QStringLiteral("Dorms On Facility [ ") + dm().xsFacilityDesc + QStringLiteral(" ]"));
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("FormCreate"));
  }
}

// Clears the scroll handlers first, so that nothing the queries do as members are torn down calls
// back into DormChanged, CellChanged or BedChanged.
TfrmKRCellAssigment::~TfrmKRCellAssigment() {
  qryCfgDorms.afterScroll = nullptr;
  QryCfgCell.afterScroll = nullptr;
  qryCfgBed.afterScroll = nullptr;
}

// Resets the cursor, since a handler may have left a busy cursor. Refusals are shown but not
// written to the error log; every other error is logged, then shown with the handler's name.
void TfrmKRCellAssigment::ShowError(const std::exception &e, const QString &handler) {
  setScreenCursor(Qt::ArrowCursor);
  // A refusal (released or deleted, or the row changed, elsewhere) is
  // news, not an error: told once, in its own words.
  if (!hv::ui::isRefusal(e))
    WriteErrorLog(QStringLiteral("N/A"), text(e) + QStringLiteral(" / procedure : TfrmKRCellAssigment.") + handler, 0);
  hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRCellAssigment.") + handler);
}

void TfrmKRCellAssigment::showEvent(QShowEvent *e) {
  TOrnThemeForm::showEvent(e);
  // Focus starts on the dorm grid, the first of the cascade.
  wwDBGrid1->setFocus();
}

void TfrmKRCellAssigment::closeEvent(QCloseEvent *e) {
  try {
    // Closes beds, cells and dorms in the reverse of the order the cascade opens them. A failure
    // is reported, and the window still closes.
    qryCfgBed.close();
    QryCfgCell.close();
    qryCfgDorms.close();
  } catch (const std::exception &ex) {
    ShowError(ex, QStringLiteral("FormClose"));
  }
  TOrnThemeForm::closeEvent(e);
}

void TfrmKRCellAssigment::DormChanged() {
  try {
    QryCfgCell.close();
    // Swaps in the statement with the visiting columns on every dorm change, replacing the one set
    // at construction.
    QryCfgCell.setSqlText(kCellStatementOfDorm);
    QryCfgCell.paramByName(QStringLiteral("FACILITYID")).value = dm().xsFacilityID;
    // An empty dorm list passes an empty dorm code instead of reading a field of no row.
    QryCfgCell.paramByName(QStringLiteral("DORMCODE")).value =
        qryCfgDorms.isEmpty() ? QVariant(QString()) : qryCfgDorms.fieldByName(QStringLiteral("DORMCODE")).asString();
    QryCfgCell.open();
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("wwDBGrid1RowChanged"));
  }
}

// Retitles the cell label from the current dorm and reopens the beds for the current cell.
void TfrmKRCellAssigment::CellChanged() {
  try {
    if (!qryCfgDorms.isEmpty())
      lblCells->setText(QStringLiteral("Cells On Dorm [ ") + qryCfgDorms.fieldByName(QStringLiteral("DORMCODE")).asString() +
                        QStringLiteral(" - ") + qryCfgDorms.fieldByName(QStringLiteral("DORMDESC")).asString() +
                        QStringLiteral(" ]"));
    qryCfgBed.close();
    qryCfgBed.paramByName(QStringLiteral("CELLKEY")).value =
        QryCfgCell.isEmpty() ? QVariant(0) : QVariant(QryCfgCell.fieldByName(QStringLiteral("CELLKEY")).asInteger());
    qryCfgBed.open();
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("dbgrdCellsRowChanged"));
  }
}

// Names the current cell's number in the bed label, or leaves empty brackets when no cell is
// shown.
void TfrmKRCellAssigment::BedChanged() {
  lblBeds->setText(QStringLiteral("Beds On Cell [ ") +
                   (QryCfgCell.isEmpty() ? QString() : QryCfgCell.fieldByName(QStringLiteral("CELLNO")).asString()) +
                   QStringLiteral(" ]"));
}

// Turns filtering off, sets the new expression and turns it on again, so the expression in force
// changes. The cell and bed labels and the bed list are then rebuilt, because the current cell may
// have changed under the filter.
void TfrmKRCellAssigment::CellFilter(const QString &sFilter) {
  try {
    QryCfgCell.setFiltered(false);
    QryCfgCell.setFilter(sFilter);
    QryCfgCell.setFiltered(true);
    CellChanged();
    BedChanged();
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("CellFilter"));
  }
}

// Orders the configuration module's cell table, not the grid's query, and throws when that module
// is not open.
void TfrmKRCellAssigment::CellsSort(const QString &sSortBy) {
  try {
    if (!dtmJAILCFG) throw hv::db::DbError(QStringLiteral("The jail configuration is not open."));
    hv::db::DataSet *cells = &dtmJAILCFG->tblCFGCELL;
    // Clearing the order first means the next call always counts as a change, so choosing the
    // column already in force applies it again.
    SetOrderByIfChanged(cells, QString());
    SetOrderByIfChanged(cells, sSortBy);
    for (QAction *a : ppmSortCells->actions()) a->setChecked(a->data().toString() == sSortBy);
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("CellsSort"));
  }
}

// ---- The Assign/Reserve button --------------------------------------------------------

void TfrmKRCellAssigment::bbAssignCellClick() {
  // A double click acts as the button, and not while it is off.
  if (!bbAssignCell->isEnabled()) return;
  try {
    // None of these checks writes anything; each keeps the window open.
    if (!QryCfgCell.active() || QryCfgCell.isEmpty()) {
      showMessage(QStringLiteral("There are no records available to view."));
      return;
    }
    if (QryCfgCell.fieldByName(QStringLiteral("MaintenanceHold")).asBoolean()) {
      informationBox(QStringLiteral("This Cell is currently on Maintenance Hold and can't be assign."));
      return;
    }
    if (FCellViewMode == CellViewMode::cvmReservingCell) {
      const int result = ReserveCell();
      // mrNone from ReserveCell keeps the window open; any other result ends it with that result.
      if (result != mrNone) setModalResult(result);
      return;
    }
    // AssignCell answers "RESUME" (stay open), "OK" (placed), "CANCEL" (the officer chose exit) or
    // "ERROR" (failed and already told).
    const QString outcome = AssignCell();
    if (outcome == QLatin1String("RESUME")) return;
    if (outcome == QLatin1String("OK")) {
      // The audit row of the placement was written with it; the vendors
      // hear of the new cell once it is stored.
      dm().SynchInmateInfoForCommissaryVendor(dm().xsKRNO, dm().xsKRMNINO, false);
      setModalResult(mrOk);
    } else {
      // The officer's cancel is recorded; an assignment that failed was
      // told with its cause, and nothing of it happened to record.
      if (outcome != QLatin1String("ERROR"))
        dm().WriteKarrowTransLog(inUse("BOOKNO"), inUse("ECSOID"), inUse("CELLNO"),
                                 QStringLiteral("Cancel Assign (Cell Assignment)"), kEventTable, etCancel);
      setModalResult(mrCancel);
    }
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("bbAssignCellClick"));
  }
}

QString TfrmKRCellAssigment::AssignCell() {
  // Starts as "ERROR", so an exception from any step that reaches the outer catch closes the
  // window as failed, with no cancel audit.
  QString result = QStringLiteral("ERROR");
  try {
    // Zero until the placement commits; only then is the new cell key put here.
    dm().xiGetCellKey = 0;
    // The old cell and bed as the record view read them. The stored values are read again under
    // the locks before anything is written.
    const QString oldCellNo = karrow("CELLNO");
    const int oldCellKey = dm().tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asInteger();
    const QString oldBed = karrow("BED");
    const int cellKey = QryCfgCell.fieldByName(QStringLiteral("CELLKEY")).asInteger();
    // A cell without beds gives bed number 0 and an empty bed text.
    const bool noBed = qryCfgBed.isEmpty();
    const int bedNo = noBed ? 0 : qryCfgBed.fieldByName(QStringLiteral("BEDNO")).asInteger();
    const QString bedText = noBed ? QString() : qryCfgBed.fieldByName(QStringLiteral("BEDNO")).asString();
    // The booking the selected bed is reserved for, if any. It is compared with this booking's
    // unique key to complete its own reservation.
    const QString reservedFor = noBed ? QString() : qryCfgBed.fieldByName(QStringLiteral("ReserveBookFKey")).asString();
    const QString uniqueKey = inUse("UniqueKey");

    // Who of the inmate's keep-from list is housed there as the officer is
    // asked: the placement rests on it, and decides on it again where it
    // is written.
    const QStringList enemiesAsked = Cell().EnemiesHousedOnDormCell(cellKey, dm().xsKRMNINO, dm().xsKRNO);
    if (!enemiesAsked.isEmpty() &&
        !yes(QStringLiteral("There are Inmates on this dorm/cell that are on this Inmate Keep Away From List.\r\n\r\n Continue ?"),
             MsgKind::Warning))
      return QStringLiteral("RESUME");
    // Same cell key and same bed text as the record view holds, for example cell 12 bed "2" chosen
    // again, stops here. Inside the transaction the stored bed is compared after trimming.
    if (cellKey == oldCellKey && oldBed == bedText) {
      warningBox(QStringLiteral("Inmate is already assigned to this cell. Please pick another one."));
      return QStringLiteral("RESUME");
    }
    // Room is counted from the cell row shown, leaving out the inmate himself when it is his own
    // cell.
    if (!CellAvailable()) {
      warningBox(QStringLiteral("Cell already full. Please pick another one."));
      return QStringLiteral("RESUME");
    }
    QString bedMessage;
    // BedAvailable fills in the message to show when it refuses.
    if (!BedAvailable(bedText, cellKey, bedMessage)) {
      warningBox(bedMessage);
      return QStringLiteral("RESUME");
    }
    // True means stop. Any reservation the officer chose to cancel on the way has already been
    // committed in its own transaction.
    if (HasReservedCell()) return QStringLiteral("RESUME");
    if (!CheckCustodyLevel()) return QStringLiteral("RESUME");
    QString shortText, longText;
    GetSelectedBedDescriptions(shortText, longText);
    const QString name = karrow("LNAME") + QStringLiteral(", ") + karrow("FNAME") + QStringLiteral(", ") + karrow("MNAME");
    // Choice 1 gives "CANCEL", which closes the window and is audited; 3 assigns; any other number
    // resumes.
    const int choice = ChooseButton(QStringLiteral("Karrow Cell Assigment"),
                                    QStringLiteral("Link: ") + longText + QStringLiteral(" to: ") + name + u'?',
                                    {QStringLiteral(" Cancel Link && E&xit Cell Assigment"),
                                     QStringLiteral(" Cancel Link && &Resume "),
                                     QStringLiteral(" &Assign Cell to Inmate ") + name});
    if (choice == 1) return QStringLiteral("CANCEL");
    if (choice != 3) return QStringLiteral("RESUME");

    // The placement: every row it writes and its audit row, or nothing.
    const QString bookNo = karrow("BookNo");
    // The progress window is reached through a global pointer. It starts at 20 and steps by 20:
    // two steps here bring it to 60, and a last step after the commit brings it to 80 before it
    // closes.
    frmJail_Progress = new TfrmJail_Progress(this);
    frmJail_Progress->setWindowTitle(QStringLiteral("Please Wait While Inmate Record Is Update ..."));
    frmJail_Progress->prgJAIL->setMaximum(100);
    frmJail_Progress->prgJAIL->setValue(20);
    frmJail_Progress->prgJAIL->setStep(20);
    frmJail_Progress->show();
    frmJail_Progress->prgJAIL->stepIt();
    frmJail_Progress->prgJAIL->stepIt();
    // Called on every way out of the placement: closes and deletes the progress window and clears
    // the pointer, so later code sees none.
    auto closeProgress = [] {
      if (frmJail_Progress) {
        frmJail_Progress->close();
        delete frmJail_Progress.data();
      }
      frmJail_Progress = nullptr;
    };
    try {
      // The booking's record lock (every writer of its keep-from list takes
      // it) and the cell's (every placement into it through this window
      // takes it), held until the placement has ended.
      const TParentRecordLock bookingLock(dm().dbJAIL, QStringLiteral("KARROW"), dm().BookingRecordKey(bookNo));
      const TParentRecordLock cellLock(dm().dbJAIL, QStringLiteral("CFGCELL"),
                                       QryCfgCell.fieldByName(QStringLiteral("UNIQUEKEY")).asString());
      // The other inmates' keep-from entries naming this inmate show where
      // he is housed: they follow the placement in its transaction, held
      // from before it begins. One held by another workstation refuses the
      // placement before anything is written.
      const QString person = inUse("ECSOID");
      // The keep-from rows that name this inmate by person key. They are locked before the
      // transaction begins, and the scope guard unlocks them on every exit, throwing ones
      // included.
      const QString listedWhere = QStringLiteral("KPF_MNINO = :MNINO");
      const hv::db::ParamValues listed{{QStringLiteral("MNINO"), person}};
      LockRowsWhere(&dm().dbJAIL, QStringLiteral("KRKPFROM"), listedWhere, listed);
      const auto unlockListed = qScopeGuard([&] {
        try {
          UnlockRowsWhere(&dm().dbJAIL, QStringLiteral("KRKPFROM"), listedWhere, listed);
        } catch (const std::exception &) {
          // A lock table not dropped is dropped by the next lock taken.
        }
      });
      inOneTransaction([&](Connection &tx) {
        // Someone of the list housed there since the officer was asked
        // (a keep-from pair or an occupant added meanwhile) was not asked
        // about: nothing is placed.
        const QStringList enemies = Cell().EnemiesHousedOnDormCell(cellKey, dm().xsKRMNINO, dm().xsKRNO, &tx);
        for (const QString &book : enemies)
          if (!enemiesAsked.contains(book)) throw KeepAwayChangedError(KeepAwayChangedText(false));
        // The cell and bed he is taken out of are those the booking holds
        // as stored, under its lock: another workstation may have moved
        // him since the record view read it. (A booking gone is told by
        // the placement below.)
        int heldCellKey = oldCellKey;
        QString heldCellNo = oldCellNo;
        const auto held = tx.select(QStringLiteral("SELECT CELLKEY, BED, CELLNO FROM KARROW WHERE BOOKNO = :BOOKNO"),
                                    {{QStringLiteral("BOOKNO"), bookNo}});
        if (!held.rows.empty()) {
          const QVariantList &row = held.rows.front();
          // A null stored cell key counts as 0, so no "Remove From Cell" movement is written for
          // it.
          heldCellKey = row.value(0).isNull() ? 0 : row.value(0).toInt();
          heldCellNo = row.value(2).toString();
          if (heldCellKey == cellKey && row.value(1).toString().trimmed() == bedText)
            throw AlreadyInChosenBedError(QStringLiteral("Inmate is already assigned to this cell. Please pick another one."));
        }
        // The removal movement names the cell the booking holds as stored, so a move made
        // elsewhere meanwhile is the one closed.
        if (heldCellKey > 0)
          Cell().AddCellMovementToMoveTable(dm().xsKRNO, QStringLiteral("Remove From Cell"), heldCellNo, heldCellKey, &tx);
        Cell().AssignInmateToCell(bookNo, cellKey, bedNo, &tx);
        // Completes the reservation only when the chosen bed is reserved for this very booking.
        if (!reservedFor.isEmpty() && reservedFor == uniqueKey) Cell().ReserveComplete(uniqueKey, &tx);
        Cell().AddCellMovementToMoveTable(bookNo, QStringLiteral("Move To Cell"), shortText, cellKey, &tx);
        // Facility and cell number are read back after the assignment, so the other inmates'
        // keep-from entries get the values as stored.
        const auto placed = tx.select(QStringLiteral("SELECT FACILITY, CELLNO FROM KARROW WHERE BOOKNO = :BOOKNO"),
                                      {{QStringLiteral("BOOKNO"), bookNo}});
        if (!placed.rows.empty())
          Cell().UpdateKeepFromListInmateCell(person, placed.rows.front().value(0).toString(),
                                              placed.rows.front().value(1).toString(), &tx);
        // The audit row is written inside the transaction, so it exists only if the placement
        // commits.
        dm().WriteKarrowTransLog(inUse("BOOKNO"), inUse("ECSOID"), shortText,
                                 QStringLiteral("Assign (Cell Assignment)"), kEventTable, etAssign);
      });
    } catch (const KeepAwayChangedError &e) {
      // Told once; the officer presses Assign again to be asked about the
      // cell as it is now.
      closeProgress();
      refusalBox(text(e));
      // Refreshes the cells so that the counts and occupants the officer decides on next are those
      // stored now.
      QryCfgCell.refresh();
      return QStringLiteral("RESUME");
    } catch (const BedTakenError &) {
      closeProgress();
      warningBox(QStringLiteral("This cell bed is already taken. Please pick another one."));
      // Only the bed list is refreshed, to show who holds the bed now.
      qryCfgBed.refresh();
      return QStringLiteral("RESUME");
    } catch (const AlreadyInChosenBedError &e) {
      // Told as the same place is told; the booking and the beds shown as
      // stored.
      closeProgress();
      warningBox(text(e));
      // The booking is refreshed only while it is browsed, so a pending edit is not thrown away.
      if (dm().tblKarrow.state() == hv::db::DataSetState::Browse) RefreshAndRelocate(&dm().tblKarrow);
      qryCfgBed.refresh();
      return QStringLiteral("RESUME");
    } catch (const BookingGoneError &e) {
      // Released or deleted elsewhere: told once, in the booking's words;
      // the record view holds the booking from now on.
      if (dm().tblKarrow.state() != hv::db::DataSetState::Browse) dm().tblKarrow.cancel();
      closeProgress();
      warningBox(text(e));
      return QStringLiteral("ERROR");
    } catch (const ENvDBLockError &e) {
      // The booking, the cell or an entry of the others' keep-from lists
      // held by another workstation: told once, as every lock is; nothing
      // placed, the window stays for another try.
      closeProgress();
      refusalBox(text(e));
      return QStringLiteral("RESUME");
    } catch (const std::exception &e) {
      // Any other failure: a pending booking edit is cancelled, the error is shown with its
      // location, and the window closes as failed.
      if (dm().tblKarrow.state() != hv::db::DataSetState::Browse) dm().tblKarrow.cancel();
      closeProgress();
      errorBox(text(e) + QStringLiteral(" Location: TfrmKRCellAssigment.AssignCell"));
      return QStringLiteral("ERROR");
    }
    // Set only after the commit, for code that reads the new cell key once the window returns.
    dm().xiGetCellKey = cellKey;
    // Reloads the booking as stored, so that the record view shows the new cell and bed.
    RefreshAndRelocate(&dm().tblKarrow);
    if (frmJail_Progress) frmJail_Progress->prgJAIL->stepIt();
    closeProgress();
    result = QStringLiteral("OK");
  } catch (const std::exception &e) {
    ShowError(e, QStringLiteral("AssignCell"));
  }
  return result;
}

// True when the cell has room. ALLOW 0 means no limit, and ALLOWMANY lets any number in.
bool TfrmKRCellAssigment::CellAvailable() {
  try {
    const int allow = QryCfgCell.fieldByName(QStringLiteral("ALLOW")).asInteger();
    int onCell = QryCfgCell.fieldByName(QStringLiteral("ONCELL")).asInteger();
    // The inmate's own cell counts without the inmate: a move to another
    // bed of it needs no room beyond the inmate's own place.
    const int cellKey = QryCfgCell.fieldByName(QStringLiteral("CELLKEY")).asInteger();
    // For example ALLOW 2 and ONCELL 2 with the inmate already in this cell counts 1, and 1 < 2
    // lets a move to another bed of the same cell go ahead.
    if (cellKey == dm().tblKarrow.fieldByName(QStringLiteral("CELLKEY")).asInteger() && onCell > 0) --onCell;
    return allow == 0 || QryCfgCell.fieldByName(QStringLiteral("ALLOWMANY")).asBoolean() || onCell < allow;
  } catch (const std::exception &e) {
    warningBox(text(e) + QStringLiteral(" / procedure: TfrmKRCellAssigment.CellAvailable"));
    // A failure to read counts as no room, after a warning.
    return false;
  }
}

// Two counts decide the answer. held is the number of unreleased bookings (NAMERELEAS false) of
// this facility in this bed and cell. beds is the number of configured beds of that number and
// cell whose AVAILABLE equals held == 0. For example, held 0 and one available bed gives true.
// held 1 with the bed marked not available gives "taken". held 1 with the bed still marked
// available, or held 0 with no available bed, gives the discrepancy message.
bool TfrmKRCellAssigment::BedAvailable(const QString &sBedNo, int iCellKey, QString &sBedMessage) {
  // The data module's shared query, closed after each count and on failure, so its next user
  // starts from a closed query.
  TNvMSQuery &q = dm().qryGeneric;
  try {
    q.close();
    q.setSqlText(QStringLiteral("SELECT COUNT(BOOKNO) FROM KARROW WHERE NAMERELEAS = :NAMERELEAS AND FACICODE = :FACICODE "
                                "AND BED = :BEDNO AND CELLKEY = :CELLKEY"));
    q.paramByName(QStringLiteral("NAMERELEAS")).value = false;
    q.paramByName(QStringLiteral("FACICODE")).value = dm().xsFacilityID.trimmed();
    q.paramByName(QStringLiteral("BEDNO")).value = sBedNo;
    q.paramByName(QStringLiteral("CELLKEY")).value = iCellKey;
    q.open();
    const int held = q.fieldAt(0).asInteger();
    q.close();
    q.setSqlText(QStringLiteral("SELECT COUNT(BEDNO) FROM CFGBED WHERE BEDNO = :BEDNO AND CELLKEY = :CELLKEY AND "
                                "AVAILABLE = :AVAILABLE"));
    q.paramByName(QStringLiteral("BEDNO")).value = sBedNo;
    q.paramByName(QStringLiteral("CELLKEY")).value = iCellKey;
    q.paramByName(QStringLiteral("AVAILABLE")).value = held == 0;
    q.open();
    const int beds = q.fieldAt(0).asInteger();
    q.close();
    const QString discrepancy = QStringLiteral(
        "There is a discrepancy between the Beds configuration and current population, Please contact you Supervisor");
    if (held != 0) {
      sBedMessage = beds > 0 ? QStringLiteral("This cell bed is already taken. Please pick another one.") : discrepancy;
      return false;
    }
    if (beds > 0) return true;
    sBedMessage = discrepancy;
    return false;
  } catch (const std::exception &e) {
    q.close();
    warningBox(text(e) + QStringLiteral(" / procedure: TfrmKRCellAssigment.BedAvailable"));
    return false;
  }
}

// Unreserves the bed and audits the cancel in one transaction. The audit row is written only when
// UnreserveCell reports a change, and the bed grid is refreshed only after a commit; a failure
// propagates before the refresh.
bool TfrmKRCellAssigment::CancelReservation(const QString &bookUniqueKey, const QString &key1, const QString &key2,
                                            const QString &reserved) {
  bool cancelled = false;
  inOneTransaction([&](Connection &tx) {
    cancelled = Cell().UnreserveCell(bookUniqueKey, &tx);
    if (cancelled)
      dm().WriteKarrowTransLog(key1, key2, reserved, QStringLiteral("Cancel Reservation (Cell Assignment)"), kEventTable,
                               etCancel);
  });
  qryCfgBed.refresh();
  return cancelled;
}

// Returns true to stop the assignment or reservation. A bed reserved for this booking returns
// false at once, without either question.
bool TfrmKRCellAssigment::HasReservedCell() {
  const QString uniqueKey = inUse("UniqueKey");
  const QString reservedFor =
      qryCfgBed.isEmpty() ? QString() : qryCfgBed.fieldByName(QStringLiteral("ReserveBookFKey")).asString();
  if (!reservedFor.isEmpty() && reservedFor == uniqueKey) return false;
  bool result = false;
  const QString noRight = QStringLiteral("You do not have access rights to overwrite reserved cells.");
  if (!reservedFor.isEmpty()) {
    // A bed reserved for someone else stops unless the officer says Yes and holds the overwrite
    // right. Then that booking's reservation is cancelled and audited under its own book and
    // person, and the check goes on.
    result = true;
    if (yes(QStringLiteral("The cell is already reserved for another inmate.  Do you want to cancel the previous reservation?"),
            MsgKind::Information)) {
      // Only the value "FA" in the access field permits overwriting a reservation.
      if (dm().xsOverwriteReservedCellAccess != QLatin1String("FA")) {
        informationBox(noRight);
      } else {
        TNvMSQuery &q = dm().qryGeneric;
        q.close();
        // Looks the other booking up in both Karrow and KRHisto by its unique key. When neither
        // has it, the audit row gets empty book and person keys.
        q.setSqlText(QStringLiteral("SELECT BookNo, ECSOID FROM Karrow WHERE UniqueKey = :Key1\nUNION\n"
                                    "SELECT BookNo, ECSOID FROM KRHisto WHERE UniqueKey = :Key2"));
        q.paramByName(QStringLiteral("Key1")).value = reservedFor;
        q.paramByName(QStringLiteral("Key2")).value = reservedFor;
        q.open();
        const QString otherBook = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("BookNo")).asString();
        const QString otherPerson = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("ECSOID")).asString();
        q.close();
        const QString reserved = Cell().GetReservedCellAndBedShortDescription(reservedFor);
        CancelReservation(reservedFor, otherBook, otherPerson, reserved);
        result = false;
      }
    }
  }
  // Then this inmate's own reservation elsewhere. None leaves the earlier answer; a No or a
  // missing right stops; with the right it is cancelled, and the earlier answer stands.
  const QString own = Cell().GetReservedCellAndBedShortDescription(uniqueKey);
  if (own.isEmpty()) return result;
  if (!yes(QStringLiteral("The inmate already has cell [") + own +
               QStringLiteral("] reserved.  Do you want to cancel the previous reservation?"),
           MsgKind::Information))
    return true;
  if (dm().xsOverwriteReservedCellAccess != QLatin1String("FA")) {
    informationBox(noRight);
    return true;
  }
  CancelReservation(uniqueKey, inUse("BOOKNO"), inUse("ECSOID"), own);
  return result;
}

// True when the inmate may go in. It passes when the cell has no custody level, when the booking
// has none of the three observation flags, or when the cell's level key matches a flag set: "1"
// with high, "2" with close, "3" with low.
bool TfrmKRCellAssigment::CheckCustodyLevel() {
  const hv::db::Field &level = QryCfgCell.fieldByName(QStringLiteral("CfgCustodyLevelsFKey"));
  if (level.isNull() || level.asString().isEmpty()) return true;
  DataSet &b = bookingInUse();
  const bool high = b.fieldByName(QStringLiteral("HIGHOBSERVATION")).asBoolean();
  const bool close = b.fieldByName(QStringLiteral("CLOSEOBSERVATION")).asBoolean();
  const bool low = b.fieldByName(QStringLiteral("LOWOBSERVATION")).asBoolean();
  if (!high && !close && !low) return true;
  const QString key = level.asString();
  if ((key == QLatin1String("1") && high) || (key == QLatin1String("2") && close) || (key == QLatin1String("3") && low))
    return true;
  // The inmate's class is taken from the first flag set, in the order high, close, low. For
  // example close observation in a cell keyed "1" reads "[Medium]" against the cell's LevelName,
  // or "Unknown" when that is empty.
  const QString inmate = high ? QStringLiteral("Maximum") : (close ? QStringLiteral("Medium") : QStringLiteral("Minimum"));
  QString cell = QryCfgCell.fieldByName(QStringLiteral("LevelName")).asString();
  if (cell.isEmpty()) cell = QStringLiteral("Unknown");
  const QString classified = QStringLiteral("This Inmate is classified as [") + inmate +
                             QStringLiteral("]. This cell is classified as [") + cell + QStringLiteral("].");
  // Without the override right, which only "FA" grants, the mismatch is told and stops; with it
  // the officer confirms.
  if (dm().xsOverrideCellCustodyAssignmentsAccess != QLatin1String("FA")) {
    informationBox(classified + QStringLiteral("  You do not have permission to override and complete this assignment."));
    return false;
  }
  return yes(classified + QStringLiteral(" Do you still want to assign the Inmate to this cell?"), MsgKind::Confirmation);
}

void TfrmKRCellAssigment::GetSelectedBedDescriptions(QString &sShort, QString &sLong) {
  // With no bed shown the descriptions are asked for bed 0.
  const int bed = qryCfgBed.isEmpty() ? 0 : qryCfgBed.fieldByName(QStringLiteral("BedNo")).asInteger();
  sShort = Cell().GetCellAndBedShortDescription(bed);
  sLong = Cell().GetCellAndBedLongDescription(bed);
}

// Returns the window's modal result: mrNone keeps it open, mrCancel closes it with nothing
// reserved, and mrOk closes it after a reservation.
int TfrmKRCellAssigment::ReserveCell() {
  if (qryCfgBed.isEmpty()) {
    informationBox(QStringLiteral("The cell does not have any beds configured."));
    return mrNone;
  }
  const int cellKey = QryCfgCell.fieldByName(QStringLiteral("CELLKEY")).asInteger();
  // Checked before any question, and checked again inside the transaction against the stored rows.
  if (Cell().InmateEnemyReserveOnDormCell(cellKey, dm().xsKRMNINO)) {
    warningBox(kEnemyReserved);
    return mrNone;
  }
  const QString uniqueKey = inUse("UniqueKey");
  if (qryCfgBed.fieldByName(QStringLiteral("ReserveBookFKey")).asString() == uniqueKey) {
    informationBox(QStringLiteral("The inmate is already reserved for this cell."));
    return mrNone;
  }
  // Compares the booking's bed with the selected bed's number only.
  if (karrow("BED") == qryCfgBed.fieldByName(QStringLiteral("BEDNO")).asString()) {
    informationBox(QStringLiteral("The inmate is already assinged to this cell."));
    return mrNone;
  }
  // Who of the list is housed there as the officer is asked: decided on
  // again where the reservation is written.
  const QStringList enemiesAsked = Cell().EnemiesHousedOnDormCell(cellKey, dm().xsKRMNINO, dm().xsKRNO);
  if (!enemiesAsked.isEmpty() &&
      !yes(QStringLiteral("There are Inmates on this dorm/cell that are on this Inmate Keep Away From List. Continue ?"),
           MsgKind::Warning))
    return mrCancel;
  QString shortText, longText;
  GetSelectedBedDescriptions(shortText, longText);
  // Either refusal, or an own reservation the officer keeps, closes the window with mrCancel.
  if (HasReservedCell() || !CheckCustodyLevel()) return mrCancel;
  const QString name = karrow("LNAME") + QStringLiteral(", ") + karrow("FNAME") + QStringLiteral(", ") + karrow("MNAME");
  const int choice = ChooseButton(QStringLiteral("Karrow Cell Reservation"),
                                  QStringLiteral("Link: ") + longText + QStringLiteral(" to: ") + name + u'?',
                                  {QStringLiteral(" Cancel Reservation && E&xit Cell Reservation"),
                                   QStringLiteral(" &Cancel Reservation && Resume"),
                                   QStringLiteral(" &Reserve Cell for Inmate ") + name});
  if (choice == 1) return mrCancel;
  if (choice != 3) return mrNone;

  // The movement row, the bed's reservation and the audit row together;
  // the bed must still be free of reservations when it is written.
  const QString bedKey = qryCfgBed.fieldByName(QStringLiteral("UniqueKey")).asString();
  // The reserving officer's employee key, from the login's personnel number.
  const QString officerKey = JailEmpMast().GetEmployeeUniqueKey(AccessGetLoginPERNO(dm().xsKRUserName));
  // Mark which failure occurred, so that the general catch can answer it without another error
  // box.
  bool taken = false, noMovement = false;
  try {
  const TParentRecordLock bookingLock(dm().dbJAIL, QStringLiteral("KARROW"), dm().BookingRecordKey(karrow("BookNo")));
  const TParentRecordLock cellLock(dm().dbJAIL, QStringLiteral("CFGCELL"),
                                   QryCfgCell.fieldByName(QStringLiteral("UNIQUEKEY")).asString());
  inOneTransaction([&](Connection &tx) {
    for (const QString &book : Cell().EnemiesHousedOnDormCell(cellKey, dm().xsKRMNINO, dm().xsKRNO, &tx))
      if (!enemiesAsked.contains(book)) throw KeepAwayChangedError(KeepAwayChangedText(true));
    // Nobody of the list may have a bed reserved there, as stored now
    // (one reserved while the questions were up).
    if (!Cell().EnemiesReservedOnDormCell(cellKey, dm().xsKRMNINO, &tx).isEmpty())
      throw KeepAwayChangedError(kEnemyReserved);
    // An empty movement key stops the reservation. It is rolled back and closes the window without
    // an error box.
    const QString moveKey = Cell().AddReserveCellMovementRecord(karrow("BookNo"), shortText, cellKey, &tx);
    if (moveKey.isEmpty()) {
      noMovement = true;
      throw hv::db::DbError(QStringLiteral("The reservation movement was not written."));
    }
    // Writes only while the bed has no reservation stored. When another workstation reserved it
    // meanwhile, no row changes, and that is told as taken.
    const int changed = tx.execute(
        QStringLiteral("UPDATE CfgBed SET ReserveBookFKey = :ReserveBookFKey, ReserveMoveFKey = :ReserveMoveFKey, "
                       "ReservedByFKey = :ReservedByFKey, ReserveDateTime = :ReserveDateTime "
                       "WHERE UniqueKey = :UniqueKey AND (ReserveBookFKey IS NULL OR ReserveBookFKey = '')"),
        {{QStringLiteral("ReserveBookFKey"), uniqueKey},
         {QStringLiteral("ReserveMoveFKey"), moveKey},
         {QStringLiteral("ReservedByFKey"), officerKey},
         {QStringLiteral("ReserveDateTime"), QDateTime::currentDateTime()},
         {QStringLiteral("UniqueKey"), bedKey}});
    if (changed != 1) {
      taken = true;
      throw hv::db::DbError(QStringLiteral("The cell is already reserved for another inmate."));
    }
    dm().WriteKarrowTransLog(inUse("BOOKNO"), inUse("ECSOID"), shortText, QStringLiteral("Reserve (Cell Assignment)"),
                             kEventTable, etAdd);
  });
  } catch (const KeepAwayChangedError &e) {
    // Told once; the next press asks about the cell as it is now.
    refusalBox(text(e));
    QryCfgCell.refresh();
    return mrNone;
  } catch (const ENvDBLockError &e) {
    // The booking or the cell held by another workstation: told once, as
    // every lock is; nothing reserved, the window stays for another try.
    refusalBox(text(e));
    return mrNone;
  } catch (const std::exception &e) {
    // A bed reserved elsewhere meanwhile: told, the bed list is reloaded, and the window stays for
    // another choice.
    if (taken) {
      informationBox(QStringLiteral("The cell is already reserved for another inmate."));
      qryCfgBed.refresh();
      return mrNone;
    }
    // Other failures are shown with the handler's name and close the window with mrCancel.
    if (!noMovement)
      hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmKRCellAssigment.bbAssignCellClick"));
    return mrCancel;
  }
  // Reloads the beds so the new reservation shows before the window closes with mrOk.
  qryCfgBed.refresh();
  return mrOk;
}

// ---- Opening the window ------------------------------------------------------------------

bool ShowCellAssignment(CellViewMode Mode) {
  // Runs the window modally on the stack; true only when it closed with mrOk, that is after a
  // placement or a reservation.
  TfrmKRCellAssigment window(Mode);
  return window.exec() == mrOk;
}

// Assign mode: true when the inmate was placed.
bool AssignCellToInmate() { return ShowCellAssignment(CellViewMode::cvmAssigningCell); }
// Reserve mode: true when a bed was reserved.
bool ReserveCellForInmate() { return ShowCellAssignment(CellViewMode::cvmReservingCell); }
