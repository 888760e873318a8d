#pragma once
// The report commands of the main window's "Reports" menu and its two
// print actions, built so that the window only wires them in: it hands
// over what the commands need (TMoveReportEnvironment), places the menu
// items of MoveReportMenuItems() under "Reports" and calls Execute, and
// keeps its refresh timer off while a command runs.
//
// A command asks for a range where it needs one (TfrmMoveDestDateRange),
// fills a scratch query with its statement, points a layout of
// TfrmHalvernReports at it, writes a print audit row (event etPrint, table
// "KRMOVE") and prints to the screen preview. Nothing found: the command's
// message and no audit row. A cancelled dialog prints and logs nothing;
// an error shows its text in a warning box.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/db/translog.h"
#include "movement/reports/reportvalues.h"

class QMenu;
class QWidget;
namespace hv::db {
class DataSet;
}

// The audit routine of the main window (key 1 to 3, note 2, event table,
// event); note 1 and the officer are the routine's own.
using TMoveReportTransLog = std::function<void(const QString &Key1, const QString &Key2, const QString &Key3,
                                               const QString &Note2, const QString &Event_Table,
                                               TnvTransEventType Event)>;

struct TMoveReportEnvironment {
  QWidget *Parent = nullptr;  // owner of the dialog and the preview
  QString FacilityID;         // the facility the officer works in
  QString UserName;           // login name of the signed-in officer
  // Scratch queries, emptied and filled by each command: the inmate of the
  // print actions, the movements of every report but the grouped one, the
  // grouped report's movements; and the booking's active tracking rows
  // (:BookingNumber) for the location lines.
  hv::db::DataSet *qryGeneric = nullptr;
  hv::db::DataSet *qryGeneric2 = nullptr;
  hv::db::DataSet *qryMoveGeneric = nullptr;
  hv::db::DataSet *qryInmateTracking_Select = nullptr;
  TMoveReportTransLog WriteTransLog;
};

// The movement of the list's current row.
struct TSelectedMove {
  QString BOOKNO, ECSOID, MOVENO, UNIQUEKEY;
  QString LNAME, FNAME, MNAME;
};

enum class TMoveReportCommand {
  ActiveDateTime,
  ActiveDestinationDateTime,
  ActiveAllDestinations,
  ActiveUnscheduled,
  InactiveDateTime,
  InactiveDestinationDateTime,
  InactiveAllDestinations,
  FirstAppearTodayByCourt,
  FirstAppearTodayByDestination,
  FirstAppearActiveByCourt,
  FirstAppearActiveByDestination,
  FirstAppearInactiveByCourt,
  FirstAppearInactiveByDestination,
};

// One item of the "Reports" menu: the captions of its sub-menus, then its
// own caption; its object name.
struct TMoveReportMenuItem {
  TMoveReportCommand Command;
  QStringList Path;
  QString Name;
};
// The thirteen report items, in menu order.
const QList<TMoveReportMenuItem> &MoveReportMenuItems();
// Adds the items (and their sub-menus) to the "Reports" menu; choosing one
// calls `run` with its command.
void AddMoveReportMenuItems(QMenu *reports, const std::function<void(TMoveReportCommand)> &run);
// The "Reports" menu is enabled unless the officer may not view juveniles.
bool MoveReportsMenuEnabled(const QString &viewJuvenileAccessLevel);
// Captions of the two print actions (always enabled) for the list's row:
// "Print [Last,First Middle] Selected Movement", "Print All [...] Movements",
// "NO NAME" when the row has no name.
QString PrintSelectedCaption(const TSelectedMove &move);
QString PrintAllCaption(const TSelectedMove &move);

class TMoveReportCommands {
 public:
  explicit TMoveReportCommands(TMoveReportEnvironment environment);

  TMoveReportEnvironment Environment;
  // The range and destination of the last range dialog.
  TMoveReportRange Range;

  // One report of the menu.
  void Execute(TMoveReportCommand command);
  // The grouped report of active or inactive inmates.
  void PrintAllDestinationsReport(bool active);
  // The selected movement, or all movements, of the row's inmate.
  void PrintSelected(const TSelectedMove &move);
  void PrintAll(const TSelectedMove &move);

  // The LIKE pattern of a destination: contains (both ends open) or starts
  // with.
  static QString DestinationPattern(const QString &destination, bool contains);

 private:
  void PrintInmateMoves(const TSelectedMove &move, bool selectedOnly);
};
