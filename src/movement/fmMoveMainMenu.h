#pragma once

#include <functional>
// The movement program's main window: the movement list of the chosen
// facility with its time window, search bar, saved searches, sort, colours
// and refresh; sign-in and the facility choice happen when it is created.
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "foundation/db/translog.h"
#include "foundation/forms/themeforms.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class TNvGridSorter;
class TMoveReportCommands;
struct TSelectedMove;
namespace hv::movement {
class TfraHalvernSearch;
class TfraSavedSearches;
}  // namespace hv::movement
using hv::movement::TfraHalvernSearch;
using hv::movement::TfraSavedSearches;
namespace hv::ui {
class Action;
class DataGrid;
}  // namespace hv::ui

class TfrmHalvernMainMenu : public TOrnMainThemeForm {
  Q_OBJECT
 public:
  // `arguments`: the command line without the program (user name, level).
  explicit TfrmHalvernMainMenu(const QStringList &arguments, QWidget *parent = nullptr);
  ~TfrmHalvernMainMenu() override;

  QString xsHVUsername;
  QString xsKRMoveAccessLevel;
  QString xsSelectedMoveKRNO, xsSelectedMoveMNINO, xsSelectedMoveNo;
  QString xsCurrentOrderBy;
  QString xsDateStart, xsDateEnd, xsTimeStart, xsTimeEnd, xsDestToPrint;
  QString xsKRCaller;
  bool InmateIsRelease = false;

  bool SearchBarVisible() const { return searchBarVisible_; }
  void setSearchBarVisible(bool value);
  bool SavedSearchesVisible() const { return savedSearchesVisible_; }
  void setSavedSearchesVisible(bool value);
  bool ToolbarVisible() const { return toolbarVisible_; }
  void setToolbarVisible(bool value);

  // Sign-in refused the program (empty name, no run right, no facility
  // chosen): the program ends when its message loop runs.
  bool TerminateRequested() const { return terminate_; }
  // The program's exit code once it ends so: 0 when the officer chose to
  // end it (Cancel at the sign-in or at the facility), 1 when it could not
  // start (sign-in refused or failed, no right to run it, a database that
  // cannot be read).
  int TerminateExitCode() const { return terminateExitCode_; }

  void WriteHalvernTransLog(const QString &Key1, const QString &Key2, const QString &Key3, const QString &Note2,
                            const QString &Event_Table, TnvTransEventType Event);
  void ShowLast24hrOrAll();
  void fraHalvernSearchSearchComplete();
  void fraSavedSearchesOpenSearch(const QString &searchString);
  void GridAfterSort(TNvGridSorter &sorter);
  // One tick of the refresh timer.
  void MoveRefreshTimer();
  void MarkCompleted();
  void MarkCanceled();
  void ChangeFacility();
  // Close and Exit: asks, writes the log-out row and closes.
  void CloseExecute();
  // View Record: the selected movement's record window, its audit row, and
  // the list refreshed afterwards.
  void ViewRecordExecute();
  // Shows the move record window of the list's current movement; its
  // modal result. `opening`, when given, runs once the movement was read,
  // just before the window shows (a movement that cannot be shown runs it
  // not): what records that it was viewed.
  int frmHalvernRecordCreate(const std::function<void()> &opening = {});
  // The entry for a calling module of this program: booking number, user
  // name, calling module. False (with its message) when refused.
  bool HalvernExecute(const QStringList &args);

  // Controls (named as the screens name them).
  QStatusBar *barHVRecord = nullptr;
  QWidget *pnlToolBar = nullptr;
  QGroupBox *rgLastXTime = nullptr;
  QButtonGroup *rgLastXTimeItems = nullptr;
  QPushButton *EsMoveSort = nullptr;
  QMenu *pmSort = nullptr;
  QMenu *ppmMoveOptions = nullptr;
  QSplitter *SplitSearchBar = nullptr;
  QSplitter *SplitSavedSearches = nullptr;
  QGroupBox *gbSearch = nullptr;
  TfraHalvernSearch *fraHalvernSearch = nullptr;
  TfraSavedSearches *fraSavedSearches = nullptr;
  hv::ui::DataGrid *dbgHALVERN = nullptr;
  QTimer MoveRefresh;
  hv::ui::Action *actPrintSelected = nullptr, *actPrintAll = nullptr;
  std::unique_ptr<TMoveReportCommands> Reports;
  hv::ui::Action *actViewRecord = nullptr, *actMarkCompleted = nullptr, *actMarkCanceled = nullptr, *actFind = nullptr,
                 *actClose = nullptr, *actExit = nullptr, *actChangeFacility = nullptr, *actReports = nullptr;
  QAction *miShowHideSearchBar = nullptr, *miShowHideSavedSearches = nullptr, *miShowHideToolbar = nullptr,
          *miChangeSortOrder = nullptr, *miFind = nullptr, *miHelp = nullptr, *miLegend = nullptr, *miAbout = nullptr;
  QMenu *mnuReports = nullptr;
  QList<QAction *> sortItems;  // the sort menu's items 1 to 9, A, X
  TNvGridSorter *GridSorter = nullptr;

  // The time-window captions, as the radio group shows them.
  static QStringList TimeWindowCaptions();
  // The title-click sorter's named sort expressions.
  static QStringList MoveListSortDefinitions();
  // The title images (0: sorted column, 1: other column) and the one a
  // column's title shows now (-1: none).
  QList<QPixmap> TitleImages() const;
  int TitleImageOf(const QString &fieldName) const;
  // The search pane's height: its own, as far as the list keeps its room.
  void fitSearchPane();

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void buildLayout();
  void buildActions();
  void buildMenus();
  void buildGrid();
  void FormCreate(const QStringList &arguments);
  void FormShow();
  bool signIn(const QStringList &arguments);
  bool chooseFacility();
  void fillStatusBarAndLogIn();
  void readRights();
  void wireSearch();
  void wireReports();
  TSelectedMove selectedMove() const;
  void sortBy(int item);
  int checkedTimeWindow() const;
  void selectTimeWindow(int item);
  void requestTerminate(int exitCode);
  // Start-up failed before the window was ready: the cause once, then the end.
  void failStartup(const QString &message);
  void markMovement(bool complete);
  void startProgress(const QString &caption, int maximum, int step);
  void focusMoved(QWidget *now);
  void setTabChain();

  bool searchBarVisible_ = false, savedSearchesVisible_ = false, toolbarVisible_ = false;
  bool terminate_ = false;
  int terminateExitCode_ = 0;
  bool shown_ = false;
  bool ready_ = false;  // the first showing has loaded the list
  bool searchPaneMoved_ = false;
  QKeySequence OldSearchShortCut;
  QList<int> searchSplitSizes_, savedSplitSizes_;
};

extern QPointer<TfrmHalvernMainMenu> frmHalvernMainMenu;
