/*
 * Main window of the movement module. It signs the officer in, picks a facility, and loads that
 * facility's movements for a chosen time window into a list. From there the officer can sort,
 * search, view, mark completed or cancelled, print and change facility. The constructor builds the
 * actions, layout, menus and grid, then FormCreate signs in, reads rights and wires the search and
 * reports; the first showEvent runs FormShow, which lays out the panes, loads the list and starts
 * a one-minute refresh. The list, the search frame and the grid sorter all share dtmMove->qryMove.
 * xsCurrentOrderBy holds the sort name that the cell colours and title images read. The refresh is
 * stopped around dialogs, reports, marks and while the list has focus.
 */
#include "movement/fmMoveMainMenu.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/access/nvuseraccesslib.h"
#include "foundation/db/boundmacro.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/toggleflag.h"
#include "foundation/forms/about.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/forms/splash.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/jail/krlib.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/faSavedSearches.h"
#include "movement/fmHalvernRecord.h"
#include "movement/reports/movereports.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/formposition.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/shownvalue.h"
#include "platform/ui/statuspanels.h"
#include "platform/ui/versioninfo.h"
#include "platform/ui/refusal.h"

// Set to the one main window in the constructor; being a QPointer, it reads null once that window
// is destroyed.
QPointer<TfrmHalvernMainMenu> frmHalvernMainMenu;

using hv::ui::BusyCursor;

namespace {

// Windows colour values as the list paints them.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// What each colour is used for: silver for a cancelled flag, aqua for completed and medication
// cells and for highlighted text, lime for in jail, red for either risk, yellow for first
// appearance, and green or navy text for female or male rows.
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);

// Shown when the officer's run level is "XX", either at start-up (the program then ends with exit
// code 1) or for a caller's level in HalvernExecute.
const QString kInsufficientRights =
    QStringLiteral("You have insufficient rights to access this module. Contact your System Administrator.");

// The sort menu: caption, ORDER BY text, sort name. The schedule and entry
// orders sort by the date, then the time (the same order as their sum).
struct SortItem {
  // caption is the pop-up item's text; orderBy goes to SetOrderByIfChanged; name is what sortBy
  // stores in xsCurrentOrderBy, so isSortedColumn can match it against column field names.
  const char *caption;
  const char *orderBy;
  const char *name;
};
// The index is shared: pmSort's first ten actions are built from these items in order, sortBy(i)
// and sortItems[i] use the same i, and Cancel Sort follows as index 10.
const SortItem kSortItems[] = {
    {"1) By Scheduled Date/Time", "dbo.JustTheDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC", "SCHEDULE"},
    {"2) By Last Name", "B.LNAME", "LNAME"},
    {"3) By First Name", "B.FNAME", "FNAME"},
    {"4) By Middle Name", "B.MNAME", "MNAME"},
    {"5) By Full Name", "FULLNAME", "FULLNAME"},
    {"6) By Destination", "DEST", "DEST"},
    {"7) By Court", "COURT", "COURT"},
    {"8) By Vehicle", "VEHICLE", "VEHICLE"},
    {"9) By Entry Date/Time", "dbo.JustTHeDate(M.DATE) DESC, dbo.JustTheTime(M.TIME) DESC", "ENTRY"},
    {"A) By Booking No", "M.BOOKNO", "BOOKNO"},
};
// The menu item the sorter's field name checks (index into the items).
int sortItemOfSorterName(const QString &name) {
  // Kept in step with kSortItems by index. For example, "DEST" gives 5. A name matching none gives
  // -1; GridAfterSort then unchecks every item and keeps the name itself as the current order.
  static const char *names[] = {"SCHEDULE", "LNAME", "FNAME", "MNAME", "NAME", "DEST", "COURT", "VEHICLE", "ENTRY", "BOOKNO"};
  for (int i = 0; i < 10; ++i)
    if (name == QLatin1String(names[i])) return i;
  return -1;
}

// Ranks a level text so that two levels can be compared: full 2, limited 1, anything else 0.
// signIn uses it to cap a level passed by the launcher at the level the user holds.
int levelRank(const QString &level) {
  switch (AccessLevelFromText(level)) {
    case salFull: return 2;
    case salLimited: return 1;
    default: return 0;
  }
}

// The title image of the columns a click sorts that the list is not sorted
// by: a faint pair of arrows.
QPixmap sortableImage() {
  // A 9x11 grey image: a triangle pointing up in the top half and one pointing down in the bottom
  // half, with a gap between y 4.5 and 6.5.
  return hv::ui::DataGrid::paintTitleImage(QSize(9, 11), [](QPainter &p) {
    p.setBrush(QColor(0xA0, 0xA0, 0xA0));
    p.drawPolygon(QPolygonF{QPointF(1.5, 4.5), QPointF(7.5, 4.5), QPointF(4.5, 1)});
    p.drawPolygon(QPolygonF{QPointF(1.5, 6.5), QPointF(7.5, 6.5), QPointF(4.5, 10)});
  });
}

// F is a column's field name and O the current sort name, both upper-cased by the callers. A
// composite sort marks each of its columns: SCHEDULE marks SCHMOVDATE and SCHMOVTIME, ENTRY marks
// DATE and TIME, and FULLNAME marks the three name columns. Any other column counts as sorted only
// when its name equals O.
bool isSortedColumn(const QString &F, const QString &O) {
  if (F == O) return true;
  if (O == QLatin1String("SCHEDULE") && (F == QLatin1String("SCHMOVDATE") || F == QLatin1String("SCHMOVTIME"))) return true;
  if (O == QLatin1String("ENTRY") && (F == QLatin1String("DATE") || F == QLatin1String("TIME"))) return true;
  if (O == QLatin1String("FULLNAME") && (F == QLatin1String("LNAME") || F == QLatin1String("FNAME") || F == QLatin1String("MNAME")))
    return true;
  return false;
}

}  // namespace

// Each "name=ORDER BY text" entry tells the grid sorter what to order by for that column or sort
// name. wireSearch appends these to AltSortDefs and then starts with Schedule. Event and Entry
// carry the same order.
QStringList TfrmHalvernMainMenu::MoveListSortDefinitions() {
  // The list's columns named as the list shows them: the booking's names
  // and flags (B), the movement's own columns (M). A bare name that both
  // tables have would be refused as ambiguous.
  return {QStringLiteral("Name=FullName"),
          QStringLiteral("Schedule=dbo.JustTHeDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC"),
          QStringLiteral("Event=dbo.JustTHeDate(M.DATE) DESC, dbo.JustTheTime(M.TIME) DESC"),
          QStringLiteral("Entry=dbo.JustTHeDate(M.DATE) DESC, dbo.JustTheTime(M.TIME) DESC"),
          QStringLiteral("LNAME=B.LNAME"),
          QStringLiteral("FNAME=B.FNAME"),
          QStringLiteral("MNAME=B.MNAME"),
          QStringLiteral("ESCAPERISK=B.ESCAPERISK"),
          QStringLiteral("MEDICATION=B.MEDICATION"),
          QStringLiteral("SEX=B.SEX"),
          QStringLiteral("COMPLETE=M.COMPLETE"),
          QStringLiteral("CANCELED=M.CANCELED"),
          QStringLiteral("FIRSTAPPEAR=M.FIRSTAPPEAR"),
          QStringLiteral("DEST=M.DEST"),
          QStringLiteral("COURT=M.COURT"),
          QStringLiteral("VEHICLE=M.VEHICLE"),
          QStringLiteral("BOOKNO=M.BOOKNO")};
}

// Index 0 is the sorter's descending arrow, or an empty pixmap while GridSorter does not exist
// yet; index 1 is the faint pair. TitleImageOf returns these indices.
QList<QPixmap> TfrmHalvernMainMenu::TitleImages() const {
  // The sorted columns show the sorter's arrow.
  return {GridSorter ? GridSorter->Images().value(TNvGridSorter::SORT_DESCENDING) : QPixmap(), sortableImage()};
}

// Returns -1 (no image) for a flag-like column, matched by field name or by upper-cased title; 0
// for a column the list is sorted by; 1 otherwise. Example: with xsCurrentOrderBy "FullName",
// "LNAME" (title "LAST") is in neither list, and isSortedColumn("LNAME", "FULLNAME") holds, so the
// result is 0.
int TfrmHalvernMainMenu::TitleImageOf(const QString &fieldName) const {
  static const QStringList none = {QStringLiteral("FIRSTAPPEAR"), QStringLiteral("SUICIDEW"), QStringLiteral("MEDICATION"),
                                   QStringLiteral("ESCAPERISK"),  QStringLiteral("COMPLETE"), QStringLiteral("CANCELED"),
                                   QStringLiteral("SEX"),         QStringLiteral("ESCAPE"),   QStringLiteral("SUICIDE"),
                                   QStringLiteral("MED"),         QStringLiteral("DONE"),     QStringLiteral("CANCELLED")};
  const QString F = fieldName.toUpper();
  // columnOfField gives a negative value when the field has no column; the title is then empty and
  // only the field name is tested.
  const int column = dbgHALVERN->columnOfField(fieldName);
  const QString title = column >= 0 ? dbgHALVERN->columns().at(column).title.toUpper() : QString();
  if (none.contains(F) || none.contains(title)) return -1;
  return isSortedColumn(F, xsCurrentOrderBy.toUpper()) ? 0 : 1;
}

// Caption i is radio button id i. Ids 0 to 3 mean 1, 2, 7 and 14 days in ShowLast24hrOrAll; id 4
// adds no time condition. The "&" marks a mnemonic and is stripped when a caption is quoted in a
// message.
QStringList TfrmHalvernMainMenu::TimeWindowCaptions() {
  return {QStringLiteral("24 Hrs ( Defaul&t )"), QStringLiteral("48 Hrs"), QStringLiteral("7 days"), QStringLiteral("14 days"),
          QStringLiteral("or &All ( Limited to 1000 )")};
}

// The order matters. buildLayout creates EsMoveSort and dbgHALVERN, which buildMenus and buildGrid
// use, and the layout's buttons and the menus bind to the actions made first. FormCreate comes
// last because it drives everything built before it.
TfrmHalvernMainMenu::TfrmHalvernMainMenu(const QStringList &arguments, QWidget *parent) : TOrnMainThemeForm(parent) {
  frmHalvernMainMenu = this;
  setWindowTitle(QStringLiteral("Halvern Module (INMATE MOVEMENT)"));
  // Only the interval is set here. FormShow starts the timer once the first load has succeeded.
  MoveRefresh.setInterval(60000);
  connect(&MoveRefresh, &QTimer::timeout, this, &TfrmHalvernMainMenu::MoveRefreshTimer);
  buildActions();
  buildLayout();
  buildMenus();
  buildGrid();
  FormCreate(arguments);
}

// The focus moves once more while the widget part closes the window, after
// this part is gone: it must not reach focusMoved then.
TfrmHalvernMainMenu::~TfrmHalvernMainMenu() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

// Collects the current row's keys and names for the reports and the print captions. When there is
// no data module, the query is closed or the list is empty, a default-constructed value is
// returned.
TSelectedMove TfrmHalvernMainMenu::selectedMove() const {
  TSelectedMove m;
  hv::db::DataSet *q = dtmMove ? &dtmMove->qryMove : nullptr;
  if (!q || !q->active() || q->isEmpty()) return m;
  auto text = [q](const char *f) { return q->fieldByName(QLatin1String(f)).asString(); };
  m.BOOKNO = text("BOOKNO");
  m.ECSOID = text("ECSOID");
  m.MOVENO = text("MOVENO");
  m.UNIQUEKEY = text("UNIQUEKEY");
  m.LNAME = text("LNAME");
  m.FNAME = text("FNAME");
  m.MNAME = text("MNAME");
  return m;
}

// Runs at the end of FormCreate, once the user and facility are known. It fills the report
// environment from the shared queries and the signed-in user, adds one Reports menu item per
// report command, and binds the two print actions.
void TfrmHalvernMainMenu::wireReports() {
  TMoveReportEnvironment env;
  env.Parent = this;
  env.FacilityID = dtmKarrow->xsFacilityID;
  env.UserName = xsHVUsername;
  env.qryGeneric = &dtmKarrow->qryGeneric;
  env.qryGeneric2 = &dtmKarrow->qryGeneric2;
  env.qryMoveGeneric = &dtmMove->qryGeneric;
  env.qryInmateTracking_Select = &dtmKarrow->qryInmateTracking_Select;
  env.WriteTransLog = [this](const QString &k1, const QString &k2, const QString &k3, const QString &note2, const QString &table,
                             TnvTransEventType event) { WriteHalvernTransLog(k1, k2, k3, note2, table, event); };
  // Reports keeps its own environment. guarded therefore copies the facility in again before each
  // run, because ChangeFacility can change dtmKarrow->xsFacilityID after this wiring.
  Reports = std::make_unique<TMoveReportCommands>(env);
  // Each report runs with the refresh switched off.
  auto guarded = [this](const std::function<void()> &run) {
    MoveRefresh.stop();
    Reports->Environment.FacilityID = dtmKarrow->xsFacilityID;
    // A report's std::exception is shown as a warning and stops there; the refresh then starts
    // again.
    try {
      run();
    } catch (const std::exception &e) {
      hv::ui::warningBox(QString::fromUtf8(e.what()));
    }
    MoveRefresh.start();
  };
  AddMoveReportMenuItems(mnuReports, [this, guarded](TMoveReportCommand c) { guarded([this, c] { Reports->Execute(c); }); });
  mnuReports->addSeparator();
  mnuReports->addAction(actPrintSelected);
  mnuReports->addAction(actPrintAll);
  actPrintSelected->setOnExecute([this, guarded] { guarded([this] { Reports->PrintSelected(selectedMove()); }); });
  actPrintAll->setOnExecute([this, guarded] { guarded([this] { Reports->PrintAll(selectedMove()); }); });
}

// ---------------------------------------------------------------- layout

void TfrmHalvernMainMenu::buildActions() {
  // Each action is parented to the window and added to it, so its shortcut works wherever the
  // focus is inside the window.
  auto make = [this](hv::ui::Action *&a, const QString &caption, const char *name) {
    a = new hv::ui::Action(caption, this);
    a->setObjectName(QLatin1String(name));
    addAction(a);
  };
  make(actViewRecord, QStringLiteral("&View Record"), "actViewRecord");
  make(actMarkCompleted, QStringLiteral("Mark Com&pleted"), "actMarkCompleted");
  make(actMarkCanceled, QStringLiteral("Mark Ca&nceled"), "actMarkCanceled");
  make(actFind, QStringLiteral("&Find"), "actFind");
  make(actClose, QStringLiteral("&Close"), "actClose");
  make(actExit, QStringLiteral("Exit"), "actExit");
  make(actChangeFacility, QStringLiteral("Change Facility"), "actChangeFacility");
  make(actReports, QStringLiteral("Reports"), "actReports");
  // The "[XX]" in these captions is replaced on each update by PrintSelectedCaption or
  // PrintAllCaption, computed from the selected movement.
  make(actPrintSelected, QStringLiteral("Print [XX] Selected Movement"), "actPrintSelected");
  make(actPrintAll, QStringLiteral("Print All [XX] Movements"), "actPrintAll");
  actPrintSelected->setOnUpdate([this] { actPrintSelected->setText(PrintSelectedCaption(selectedMove())); });
  actPrintAll->setOnUpdate([this] { actPrintAll->setText(PrintAllCaption(selectedMove())); });
  actFind->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
  actExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

  // A juvenile's movement stays closed to an officer without the right.
  actViewRecord->setOnUpdate([this] {
    // The action is disabled only when the juvenile view level is "XX" and the current row is
    // juvenile. With no row, juvenile stays false, the action stays enabled, and ViewRecordExecute
    // reports that there is no record.
    bool juvenile = false;
    if (dtmMove && dtmMove->qryMove.active() && !dtmMove->qryMove.isEmpty())
      juvenile = dtmMove->qryMove.fieldByName(QStringLiteral("JUVENILE")).asBoolean();
    actViewRecord->setEnabled(!(dtmMove && dtmMove->xsKRViewJuvenileInfoAccessLevel == QLatin1String("XX") && juvenile));
  });
  actViewRecord->setOnExecute([this] { ViewRecordExecute(); });

  // Marking needs both the module run level "FA" and the specific mark right "FA" that readRights
  // reads. Until readRights runs, those strings are empty and the actions stay disabled.
  actMarkCompleted->setOnUpdate([this] {
    actMarkCompleted->setEnabled(xsKRMoveAccessLevel == QLatin1String("FA") && dtmKarrow &&
                                 dtmKarrow->xsCompleteMoveAccess == QLatin1String("FA"));
  });
  actMarkCompleted->setOnExecute([this] { MarkCompleted(); });
  actMarkCanceled->setOnUpdate([this] {
    actMarkCanceled->setEnabled(xsKRMoveAccessLevel == QLatin1String("FA") && dtmKarrow &&
                                dtmKarrow->xsCancelMoveAccess == QLatin1String("FA"));
  });
  actMarkCanceled->setOnExecute([this] { MarkCanceled(); });
  actFind->setOnExecute([this] {
    setSearchBarVisible(true);
    if (fraHalvernSearch) fraHalvernSearch->FocusFirstControl(0);
  });
  // Close and Exit both go through CloseExecute's confirmation.
  actClose->setOnExecute([this] { CloseExecute(); });
  actExit->setOnExecute([this] { CloseExecute(); });
  actChangeFacility->setOnUpdate([this] {
    // Enabled only with at least two facility rows; while tblCFGFACI is closed, rows stays 0.
    int rows = 0;
    if (dtmJAILCFG && dtmJAILCFG->tblCFGFACI.active()) rows = dtmJAILCFG->tblCFGFACI.recordCount();
    actChangeFacility->setEnabled(rows >= 2);
  });
  actChangeFacility->setOnExecute([this] { ChangeFacility(); });
  actReports->setOnUpdate([this] {
    // Without dtmMove the reports stay enabled; otherwise MoveReportsMenuEnabled decides from the
    // juvenile level. The Reports menu follows the action, whose execute handler is empty.
    const bool on = !dtmMove || MoveReportsMenuEnabled(dtmMove->xsKRViewJuvenileInfoAccessLevel);
    actReports->setEnabled(on);
    if (mnuReports) mnuReports->setEnabled(on);
  });
  actReports->setOnExecute([] {});
}

void TfrmHalvernMainMenu::buildLayout() {
  auto *central = new QWidget(this);
  auto *outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Pane 0 is the scrolling search pane; pane 1 is the horizontal splitter holding the list and
  // the saved searches.
  SplitSearchBar = new QSplitter(Qt::Vertical, central);
  SplitSearchBar->setObjectName(QStringLiteral("SplitSearchBar"));
  SplitSearchBar->setHandleWidth(10);
  // The search pane scrolls when the window is too low for it, so that
  // the list keeps its room.
  auto *searchScroll = new QScrollArea(SplitSearchBar);
  searchScroll->setObjectName(QStringLiteral("searchScroll"));
  searchScroll->setFrameShape(QFrame::NoFrame);
  searchScroll->setFocusPolicy(Qt::NoFocus);
  searchScroll->setWidgetResizable(true);
  searchScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gbSearch = new QGroupBox(QStringLiteral("Search"));
  gbSearch->setObjectName(QStringLiteral("gbSearch"));
  auto *searchLayout = new QVBoxLayout(gbSearch);
  searchLayout->setContentsMargins(4, 4, 4, 4);
  fraHalvernSearch = new TfraHalvernSearch(gbSearch);
  fraHalvernSearch->setObjectName(QStringLiteral("fraHalvernSearch"));
  searchLayout->addWidget(fraHalvernSearch);
  searchScroll->setWidget(gbSearch);
  // The filter catches this splitter's resizes so that the search pane is refitted until the
  // officer drags the handle.
  SplitSearchBar->installEventFilter(this);
  // Every focus change in the application reaches focusMoved, which turns Find's Space key off and
  // on; the destructor removes this connection.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });

  SplitSavedSearches = new QSplitter(Qt::Horizontal, SplitSearchBar);
  SplitSavedSearches->setObjectName(QStringLiteral("SplitSavedSearches"));
  dbgHALVERN = new hv::ui::DataGrid(SplitSavedSearches);
  dbgHALVERN->setObjectName(QStringLiteral("dbgHALVERN"));
  fraSavedSearches = new TfraSavedSearches(SplitSavedSearches);
  fraSavedSearches->setObjectName(QStringLiteral("fraSavedSearches"));
  // The list and the saved searches share their width 85:15. Pane 0 of the vertical splitter gets
  // no stretch, so extra height goes to the list, and the list's pane cannot be collapsed.
  SplitSavedSearches->setStretchFactor(0, 85);
  SplitSavedSearches->setStretchFactor(1, 15);
  SplitSearchBar->setStretchFactor(0, 0);
  SplitSearchBar->setStretchFactor(1, 1);
  SplitSearchBar->setCollapsible(1, false);
  // A drag marks the search pane as placed by hand, so later resizes and re-shows keep the
  // officer's sizes instead of calling fitSearchPane. Dragging the pane down to zero counts as
  // hiding it, and the menu caption follows.
  connect(SplitSearchBar, &QSplitter::splitterMoved, this, [this] {
    searchPaneMoved_ = true;
    const QList<int> s = SplitSearchBar->sizes();
    searchBarVisible_ = s.value(0) != 0;
    miShowHideSearchBar->setText(searchBarVisible_ ? QStringLiteral("Hide &Search Bar") : QStringLiteral("Show &Search Bar"));
  });
  connect(SplitSavedSearches, &QSplitter::splitterMoved, this, [this] {
    const QList<int> s = SplitSavedSearches->sizes();
    // The saved searches count as shown while their pane has any width.
    savedSearchesVisible_ = s.value(1) != 0;
    miShowHideSavedSearches->setText(savedSearchesVisible_ ? QStringLiteral("Hide Saved Sea&rches")
                                                           : QStringLiteral("Show Saved Sea&rches"));
  });
  outer->addWidget(SplitSearchBar, 1);

  // "Display the last:" and the sort button.
  auto *pnlDisplayLastX = new QWidget(central);
  pnlDisplayLastX->setObjectName(QStringLiteral("pnlDisplayLastX"));
  auto *lastLayout = new QHBoxLayout(pnlDisplayLastX);
  lastLayout->setContentsMargins(2, 2, 2, 2);
  rgLastXTime = new QGroupBox(QStringLiteral("Display the last:"), pnlDisplayLastX);
  rgLastXTime->setObjectName(QStringLiteral("rgLastXTime"));
  auto *radios = new QHBoxLayout(rgLastXTime);
  radios->setContentsMargins(6, 2, 6, 2);
  // The button ids are the caption indices, and checkedTimeWindow returns the checked id. Id 0 (24
  // hours) is checked before the first load.
  rgLastXTimeItems = new QButtonGroup(this);
  const QStringList captions = TimeWindowCaptions();
  for (int i = 0; i < captions.size(); ++i) {
    auto *r = new QRadioButton(captions[i], rgLastXTime);
    rgLastXTimeItems->addButton(r, i);
    radios->addWidget(r);
  }
  rgLastXTimeItems->button(0)->setChecked(true);
  // Clicking any time window reloads the list at once through ShowLast24hrOrAll.
  connect(rgLastXTimeItems, &QButtonGroup::idClicked, this, [this](int) { ShowLast24hrOrAll(); });
  lastLayout->addWidget(rgLastXTime, 1);
  EsMoveSort = new QPushButton(QStringLiteral("Sort"), pnlDisplayLastX);
  EsMoveSort->setObjectName(QStringLiteral("EsMoveSort"));
  EsMoveSort->setCursor(Qt::PointingHandCursor);
  lastLayout->addWidget(EsMoveSort, 0, Qt::AlignRight | Qt::AlignVCenter);
  outer->addWidget(pnlDisplayLastX);

  // The bottom tool bar.
  pnlToolBar = new QWidget(central);
  pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
  pnlToolBar->setMinimumHeight(35);
  auto *tools = new QHBoxLayout(pnlToolBar);
  tools->setContentsMargins(4, 4, 4, 4);
  // The buttons are 125 x 25, or as wide as their captions need; a narrow
  // window shrinks them down to their captions.
  auto button = [this, tools](hv::ui::Action *a, const char *caption, const char *name) {
    auto *b = new hv::ui::ActionButton(a, pnlToolBar);
    b->setObjectName(QLatin1String(name));
    b->setCaption(QString::fromUtf8(caption));
    // The 125x25 preferred size with a Preferred horizontal policy lets the layout shrink a button
    // below 125 when the window is narrow.
    b->setPreferredSize(QSize(125, 25));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tools->addWidget(b);
    return b;
  };
  button(actViewRecord, "&View Record", "btnViewRecord");
  button(actMarkCompleted, "Mark Com&pleted", "btnMarkCompleted");
  button(actMarkCanceled, "Mark Ca&ncelled", "btnMarkCanceled");
  button(actFind, "&Find", "btnFind")->setCursor(Qt::PointingHandCursor);
  tools->addStretch(1);
  // Alt+X is Exit's key (File > Exit): the button runs the same command.
  button(actClose, "E&xit", "btnExit")->setCaptionKeyOwnedElsewhere(true);
  outer->addWidget(pnlToolBar);
  setCentralWidget(central);

  // The four panels, in order, are the user, access level, agency name and version;
  // fillStatusBarAndLogIn fills them through SetStatusBarInfo.
  barHVRecord = statusBar();
  barHVRecord->setObjectName(QStringLiteral("barHVRecord"));
  hv::ui::addStatusPanel(barHVRecord, 150, QStringLiteral("<Login As>"));
  hv::ui::addStatusPanel(barHVRecord, 150, QStringLiteral("<AccessLevel>"));
  hv::ui::addStatusPanel(barHVRecord, 340, QStringLiteral("<PrimaryAgency>"));
  hv::ui::addStatusPanel(barHVRecord, 120, QStringLiteral("<Version>"));
}

void TfrmHalvernMainMenu::buildMenus() {
  QMenuBar *mm = menuBar();
  mm->setObjectName(QStringLiteral("mmHALVERN"));
  // Alt+F is Find's key (its action and its button): the File menu, whose
  // one item Exit has its own key Alt+X, opens with the mouse.
  QMenu *file = mm->addMenu(QStringLiteral("File"));
  file->addAction(actExit);
  QMenu *view = mm->addMenu(QStringLiteral("View"));
  // Each View item flips its own flag through the matching setter, which also rewrites the item's
  // caption.
  miShowHideSearchBar = view->addAction(QStringLiteral("Hide &Search Bar"), this, [this] { setSearchBarVisible(!searchBarVisible_); });
  miShowHideSavedSearches =
      view->addAction(QStringLiteral("Hide Saved Sea&rches"), this, [this] { setSavedSearchesVisible(!savedSearchesVisible_); });
  miShowHideToolbar = view->addAction(QStringLiteral("Hide &Toolbar"), this, [this] { setToolbarVisible(!toolbarVisible_); });
  QMenu *options = mm->addMenu(QStringLiteral("Options"));
  options->addAction(actChangeFacility);
  options->addSeparator();
  // F4 pops the sort menu up at the mouse pointer.
  miChangeSortOrder = options->addAction(QStringLiteral("Change Sort Order"), this, [this] { pmSort->popup(QCursor::pos()); });
  miChangeSortOrder->setShortcut(QKeySequence(Qt::Key_F4));
  miFind = options->addAction(actFind->text(), this, [this] { actFind->execute(); });
  // Space runs Find. focusMoved clears this shortcut while the focus is on a control that takes
  // Space itself, and restores it afterwards.
  miFind->setShortcut(QKeySequence(Qt::Key_Space));
  mnuReports = mm->addMenu(QStringLiteral("Reports"));
  mnuReports->menuAction()->setObjectName(QStringLiteral("actReports"));
  QMenu *help = mm->addMenu(QStringLiteral("&Help"));
  miHelp = help->addAction(QStringLiteral("&Help"), this, [] {
    // Help does nothing while dtmMove does not exist.
    if (dtmMove) ShowHelpContents(dtmMove->NvConfigInfo.HelpFilePath(), QStringLiteral("Bastrel_Move.chm"));
  });
  miHelp->setShortcut(QKeySequence(Qt::Key_F1));
  miLegend = help->addAction(QStringLiteral("Legend"), this, [this] {
    TfrmJailLegend legend(this);
    legend.exec();
  });
  miAbout = help->addAction(QStringLiteral("About"), this, [] { ShowAbout(); });

  pmSort = new QMenu(this);
  pmSort->setObjectName(QStringLiteral("pmSort"));
  // The group is exclusive, so only one item shows checked at a time. Cancel Sort starts checked
  // and sits at sortItems index 10.
  auto *group = new QActionGroup(pmSort);
  for (int i = 0; i < 10; ++i) {
    // Item i calls sortBy(i), with the same index into kSortItems.
    QAction *a = pmSort->addAction(QLatin1String(kSortItems[i].caption), this, [this, i] { sortBy(i); });
    a->setCheckable(true);
    group->addAction(a);
    sortItems << a;
  }
  QAction *cancelSort = pmSort->addAction(QStringLiteral("X) Cancel Sort"));
  cancelSort->setCheckable(true);
  cancelSort->setChecked(true);
  group->addAction(cancelSort);
  sortItems << cancelSort;
  EsMoveSort->setMenu(pmSort);

  ppmMoveOptions = new QMenu(this);
  ppmMoveOptions->setObjectName(QStringLiteral("ppmMoveOptions"));
  ppmMoveOptions->addAction(actMarkCompleted);
  QAction *cancelItem = ppmMoveOptions->addAction(QStringLiteral("Mark Ca&ncel"), this, [this] { actMarkCanceled->execute(); });
  // The context menu's cancel item is not the action itself, so it copies the action's enabled
  // state whenever the action changes.
  connect(actMarkCanceled, &QAction::changed, cancelItem, [this, cancelItem] { cancelItem->setEnabled(actMarkCanceled->isEnabled()); });
}

void TfrmHalvernMainMenu::buildGrid() {
  using hv::ui::DataColumn;
  // Each column gives a field, a width, a title and an optional group title; with two title lines,
  // SCHMOVDATE shows "Date" under "Schedule".
  QList<DataColumn> cols = {
      DataColumn(QStringLiteral("InJail"), 10, QStringLiteral("In Jail ?")),
      DataColumn(QStringLiteral("SCHMOVDATE"), 11, QStringLiteral("Date"), QStringLiteral("Schedule")),
      DataColumn(QStringLiteral("SCHMOVTIME"), 11, QStringLiteral("Time"), QStringLiteral("Schedule")),
      DataColumn(QStringLiteral("LNAME"), 16, QStringLiteral("Last"), QStringLiteral("Name")),
      DataColumn(QStringLiteral("FNAME"), 13, QStringLiteral("First"), QStringLiteral("Name")),
      DataColumn(QStringLiteral("MNAME"), 12, QStringLiteral("Middle"), QStringLiteral("Name")),
      DataColumn(QStringLiteral("ESCAPERISK"), 10, QStringLiteral("Escape"), QStringLiteral("Risk")),
      DataColumn(QStringLiteral("SUICIDERISK"), 10, QStringLiteral("Suicide"), QStringLiteral("Risk")),
      DataColumn(QStringLiteral("MEDICATION"), 10, QStringLiteral("Med"), QStringLiteral("Need")),
      DataColumn(QStringLiteral("COMPLETE"), 10, QStringLiteral("Done"), QStringLiteral("Flags")),
      DataColumn(QStringLiteral("CANCELED"), 12, QStringLiteral("Cancelled"), QStringLiteral("Flags")),
      DataColumn(QStringLiteral("FIRSTAPPEAR"), 6, QStringLiteral("FA"), QStringLiteral("Flags")),
      DataColumn(QStringLiteral("DEST"), 40, QStringLiteral("Destination")),
      DataColumn(QStringLiteral("SEX"), 10, QStringLiteral("Gender")),
      DataColumn(QStringLiteral("COURT"), 30, QStringLiteral("Court")),
      DataColumn(QStringLiteral("VEHICLE"), 19, QStringLiteral("Vehicle")),
      DataColumn(QStringLiteral("DATE"), 10, QStringLiteral("Date"), QStringLiteral("Entry")),
      DataColumn(QStringLiteral("TIME"), 11, QStringLiteral("Time"), QStringLiteral("Entry")),
      DataColumn(QStringLiteral("BOOKNO"), 17, QStringLiteral("Booking No")),
      DataColumn(QStringLiteral("CreatedBy"), 72, QStringLiteral("Created By")),
  };
  // The In Jail column is a check box, checked when its value equals 1. The last column, Created
  // By, is read-only.
  cols[0].checkBox = hv::ui::CheckBoxMode::On;
  cols[0].checkedValue = 1;
  cols.last().readOnly = true;
  dbgHALVERN->setColumns(cols);
  dbgHALVERN->setTitleLines(2);
  dbgHALVERN->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgHALVERN, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &p) { ppmMoveOptions->popup(dbgHALVERN->viewport()->mapToGlobal(p)); });
  dbgHALVERN->installEventFilter(this);
  // A double click opens the movement, as View Record does.
  connect(dbgHALVERN, &hv::ui::DataGrid::rowActivated, actViewRecord, &QAction::trigger);

  // Colours and fonts of the list's cells.
  dbgHALVERN->onCalcCellColors = [this](hv::ui::DataGrid &grid, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    // A cell with no field keeps the grid's default style.
    if (!cell.field) return;
    hv::db::DataSet *ds = grid.dataSet();
    const QString F = cell.fieldName.toUpper();
    const QString O = xsCurrentOrderBy.toUpper();
    // A flag that the data set lacks counts as false.
    auto flag = [ds](const char *name) {
      hv::db::Field *f = ds->findField(QLatin1String(name));
      return f && f->asBoolean();
    };
    if (isSortedColumn(F, O)) {
      style.font.setBold(true);
      style.background = kSkyBlue;
    }
    if (F == QLatin1String("CANCELED") && flag("CANCELED")) {
      style.background = kSilver;
      style.font.setBold(false);
      style.font.setStrikeOut(true);
    }
    if (F == QLatin1String("COMPLETE") && flag("COMPLETE") && !flag("CANCELED")) style.background = kAqua;
    if (F == QLatin1String("INJAIL")) {
      hv::db::Field *f = ds->findField(QStringLiteral("InJail"));
      // In jail only for a non-null value that is exactly 1.
      if (f && !f->isNull() && f->asInteger() == 1) style.background = kLime;
    }
    if ((F == QLatin1String("SUICIDERISK") || F == QLatin1String("ESCAPERISK")) && cell.field->asBoolean()) style.background = kRed;
    if (F == QLatin1String("MEDICATION") && cell.field->asBoolean()) style.background = kAqua;
    if (F == QLatin1String("FIRSTAPPEAR") && cell.field->asBoolean()) style.background = kYellow;
    if (cell.highlight) {
      style.foreground = kAqua;
      style.font.setBold(true);
    } else if (hv::db::Field *sex = ds->findField(QStringLiteral("SEX"))) {
      const QString s = sex->isNull() ? QStringLiteral("U") : sex->asString();
      if (s == QLatin1String("F"))
        style.foreground = kGreen;
      else if (s == QLatin1String("M"))
        style.foreground = kNavy;
      else if (s == QLatin1String("U"))
        style.foreground = Qt::black;
    }
  };

  // Juvenile rows: what the officer may not see is not in the list's data
  // either.
  dbgHALVERN->setMaskHandler([](const hv::db::Field &field) -> std::optional<QString> {
    // Masking applies only when the officer's juvenile level is "XX" and the row's JUVENILE flag
    // is set. The four flag columns then show blank and every other field shows "[JUVENILE]";
    // nullopt leaves the value as stored.
    if (!dtmMove || dtmMove->xsKRViewJuvenileInfoAccessLevel != QLatin1String("XX")) return std::nullopt;
    hv::db::Field *juvenile = field.dataSet()->findField(QStringLiteral("JUVENILE"));
    if (!juvenile || !juvenile->asBoolean()) return std::nullopt;
    const QString F = field.fieldName().toUpper();
    if (F == QLatin1String("COMPLETE") || F == QLatin1String("CANCELED") || F == QLatin1String("FIRSTAPPEAR") ||
        F == QLatin1String("SEX"))
      return QString();
    return QStringLiteral("[JUVENILE]");
  });
}

// ------------------------------------------------------------- creation

void TfrmHalvernMainMenu::requestTerminate(int exitCode) {
  // terminate_ stops showEvent from running FormShow. The exit code only ever rises: a later
  // request for 0 after one for 1 still ends with 1.
  terminate_ = true;
  // The program's main body reads the code once the message loop ends.
  terminateExitCode_ = qMax(terminateExitCode_, exitCode);
  // The quit is queued for the event loop. The caller returns first, and a request made inside the
  // constructor takes effect as soon as the loop starts.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Makes a new progress window on each call and steps it once, from 0 to the given step. FormShow,
// ChangeFacility and failStartup close and delete it.
void TfrmHalvernMainMenu::startProgress(const QString &caption, int maximum, int step) {
  frmJail_Progress = new TfrmJail_Progress(this);
  frmJail_Progress->setWindowTitle(caption);
  frmJail_Progress->lblProcess->setText(caption);
  frmJail_Progress->show();
  frmJail_Progress->prgJAIL->setPosition(0);
  frmJail_Progress->prgJAIL->setMaximum(maximum);
  frmJail_Progress->prgJAIL->setStep(step);
  frmJail_Progress->prgJAIL->stepIt();
}

// Runs inside the constructor, before the window is shown. Each early return has already asked for
// termination (in signIn, chooseFacility or just above), and any std::exception ends start-up
// through failStartup.
void TfrmHalvernMainMenu::FormCreate(const QStringList &arguments) {
  hv::ui::setScreenCursor(Qt::WaitCursor);
  // The designed outer size, the frame included, within the screen's
  // available area: the status bar stays on a 1024x768 screen.
  hv::ui::resizeWithinScreen(this, QSize(1024, 768));
  try {
    dtmJAILCFG->TurnKRCFGTalesOn();
    dtmJAILCFG->tblCFGMOVE.close();
    // The movement configuration table is closed, its Where macro set to keep only movement rows,
    // and then reopened.
    dtmJAILCFG->tblCFGMOVE.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
    dtmJAILCFG->tblCFGMOVE.open();
    InmateIsRelease = false;
    if (frmSplash) {
      // The splash is removed before the sign-in dialog can appear.
      frmSplash->deleteLater();
      frmSplash = nullptr;
    }
    if (!signIn(arguments)) return;
    setCursor(Qt::WaitCursor);
    // A run level of "XX" means no access to the module.
    if (xsKRMoveAccessLevel == QLatin1String("XX")) {
      unsetCursor();
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      hv::ui::errorBox(kInsufficientRights);
      requestTerminate(1);
      return;
    }
    if (!chooseFacility()) return;
    readRights();
    wireSearch();
    wireReports();
  } catch (const std::exception &e) {
    // A window that could not be set up is never shown half built: the
    // cause is shown once and the program ends.
    failStartup(QString::fromUtf8(e.what()) + QStringLiteral(" / Procedure: TfrmHalvernMainMenu.FormCreate"));
  }
}

// Used for start-up failures in FormCreate and FormShow. It stops the timer, removes the progress
// window, restores the cursors, shows the message and asks to end with code 1. The window is
// hidden only if it had already been shown.
void TfrmHalvernMainMenu::failStartup(const QString &message) {
  MoveRefresh.stop();
  if (frmJail_Progress) {
    frmJail_Progress->close();
    delete frmJail_Progress;
  }
  unsetCursor();
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::errorBox(message);
  requestTerminate(1);
  if (shown_) hide();
}

// With no arguments, the login dialog asks for the user. With arguments, the first is the user
// name and the optional second is a level passed by the launching module. Returns false after
// asking for termination.
bool TfrmHalvernMainMenu::signIn(const QStringList &arguments) {
  if (arguments.isEmpty()) {
    unsetCursor();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    xsHVUsername = dtmAccess->Login(QStringLiteral("Jail Movement Module"), true);
    if (xsHVUsername.trimmed().isEmpty()) {
      // The officer's Cancel ends the program as asked; a sign-in that
      // failed (its database unreadable) ends it with a failure.
      requestTerminate(dtmAccess->LoginFailed() ? 1 : 0);
      return false;
    }
    xsKRMoveAccessLevel = dtmAccess->GetAccessLevel(xsHVUsername, QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("RUN"));
    return true;
  }
  // value() returns an empty string for a missing index, so a single argument means no level was
  // passed.
  xsHVUsername = arguments.value(0).trimmed();
  const QString given = arguments.value(1).trimmed();
  if (xsHVUsername.isEmpty()) {
    requestTerminate(1);
    return false;
  }
  // A name given by the launching module signs in only when the user
  // exists, and the level it passes never exceeds what the user holds.
  try {
    dtmAccess->SetUserName(xsHVUsername, true);
    const QString held =
        dtmAccess->GetAccessLevel(xsHVUsername, QStringLiteral("JAIL"), QStringLiteral("JAILTRANS"), QStringLiteral("RUN"));
    if (given.isEmpty()) {
      xsKRMoveAccessLevel = held;
    } else {
      AccessLevelFromText(given);  // refuses a text that is no access level
      // For example, given limited and held full gives ranks 1 ≤ 2, so the given level is kept;
      // given full and held limited gives 2 > 1, so the held level is used.
      xsKRMoveAccessLevel = levelRank(given) <= levelRank(held) ? given : held;
    }
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::errorBox(QString::fromUtf8(e.what()));
    requestTerminate(1);
    return false;
  }
  return true;
}

// With fewer than two facilities, no choice is offered: the single facility is used, or blanks
// when there is none, after a warning. With two or more, the officer picks in a loop until a
// choice that is not blank, or until Cancel, which ends the program with code 0.
bool TfrmHalvernMainMenu::chooseFacility() {
  hv::db::DataSet &faci = dtmJAILCFG->tblCFGFACI;
  faci.close();
  faci.open();
  if (faci.isEmpty())
    hv::ui::messageDlg(QStringLiteral("No Facilities had been configure. Please contact you administrator"), hv::ui::MsgKind::Warning,
                       hv::ui::mbOK);
  if (faci.recordCount() < 2) {
    startProgress(QStringLiteral("Please wait while Jail Movements settings are loading."), 50, 10);
    dtmKarrow->xsFacilityID = faci.isEmpty() ? QString() : faci.fieldByName(QStringLiteral("FACILITYID")).asString();
    dtmKarrow->xsFacilityDesc = faci.isEmpty() ? QString() : faci.fieldByName(QStringLiteral("FACILITYDESC")).asString();
    frmJail_Progress->prgJAIL->stepIt();
    fillStatusBarAndLogIn();
    frmJail_Progress->prgJAIL->stepIt();
    return true;
  }
  for (;;) {
    // After the dialog, the choice is read from tblCFGFACI's current row.
    if (!dtmKarrow->dlstSelectFaci.Execute(this)) {
      requestTerminate(0);
      return false;
    }
    hv::ui::setScreenCursor(Qt::WaitCursor);
    dtmKarrow->xsFacilityID = faci.fieldByName(QStringLiteral("FACILITYID")).asString();
    dtmKarrow->xsFacilityDesc = faci.fieldByName(QStringLiteral("FACILITYDESC")).asString();
    // A choice is refused only when both the ID and the description are blank.
    if (dtmKarrow->xsFacilityID.trimmed().isEmpty() && dtmKarrow->xsFacilityDesc.trimmed().isEmpty()) {
      hv::ui::informationBox(QStringLiteral("You need to select a facility."));
      hv::ui::setScreenCursor(Qt::ArrowCursor);
      continue;
    }
    startProgress(QStringLiteral("Please wait while Jail Movements settings are loading."), 50, 10);
    frmJail_Progress->prgJAIL->stepIt();
    fillStatusBarAndLogIn();
    frmJail_Progress->prgJAIL->stepIt();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    return true;
  }
}

// The version comes from the program's "FileVersion" block. The log-in audit row written here can
// throw, and FormCreate's handler then ends start-up.
void TfrmHalvernMainMenu::fillStatusBarAndLogIn() {
  const QString version = hv::ui::VersionInfo::programBlock().value(QStringLiteral("FileVersion"));
  SetStatusBarInfo(barHVRecord, xsHVUsername.trimmed(), xsKRMoveAccessLevel.trimmed(), GetAgencyInfo(QStringLiteral("NAME")).trimmed(),
                   version);
  WriteHalvernTransLog(QString(), QString(), QString(), QStringLiteral("Log In Halvern"), QStringLiteral("KRMOVE"), etLogIn);
}

// Reads the current user's mark, edit and juvenile-view levels onto the shared data modules. The
// action update handlers and the grid's mask handler read them from there.
void TfrmHalvernMainMenu::readRights() {
  auto level = [this](const char *module, const char *section) {
    return dtmAccess->GetAccessLevel(xsHVUsername, QStringLiteral("JAIL"), QLatin1String(module), QLatin1String(section));
  };
  dtmKarrow->xsCancelMoveAccess = level("JAILTRANS", "MARK_CANCEL");
  dtmKarrow->xsCompleteMoveAccess = level("JAILTRANS", "MARK_COMPLETE");
  dtmKarrow->xsEditMoveAccess = level("JAILTRANS", "EDIT");
  dtmMove->xsKRViewJuvenileInfoAccessLevel = level("ALL_APPS", "VIEWJUV");
}

// Binds the grid and the search frame to qryMove, links the search frame and the saved searches,
// shows all three panes, sets the tab order, and creates the grid sorter with Schedule as its
// first order.
void TfrmHalvernMainMenu::wireSearch() {
  dbgHALVERN->setDataSet(&dtmMove->qryMove);
  fraHalvernSearch->SetDataSet(&dtmMove->qryMove);
  fraHalvernSearch->OnSaveSearch = [this](const QString &state, const QString &summary) { fraSavedSearches->SaveSearch(state, summary); };
  fraHalvernSearch->OnSearchComplete = [this] { fraHalvernSearchSearchComplete(); };
  fraSavedSearches->OnOpenSearch = [this](const QString &state) { fraSavedSearchesOpenSearch(state); };
  fraSavedSearches->SetUseWindowsFontsAndColors(true);
  setSearchBarVisible(true);
  setSavedSearchesVisible(true);
  setToolbarVisible(true);

  setTabChain();

  // The search's commands take their keys anywhere in the window.
  for (hv::ui::Action *a : {fraHalvernSearch->actApply, fraHalvernSearch->actSave, fraHalvernSearch->actClearAll}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }

  GridSorter = new TNvGridSorter(this, dbgHALVERN);
  GridSorter->AfterSort = [this](TNvGridSorter &s) { GridAfterSort(s); };
  // The definitions map column and sort names to ORDER BY text for the sorter.
  GridSorter->AltSortDefs << MoveListSortDefinitions();
  GridSorter->SetSortOrder(QStringLiteral("Schedule"), false);
  // The titles show which columns the list is sorted by.
  dbgHALVERN->setTitleImages(TitleImages());
  // The grid asks for each column's image index, which is computed from xsCurrentOrderBy.
  dbgHALVERN->onCalcTitleImage = [this](hv::ui::DataGrid &, const QString &name) { return TitleImageOf(name); };
}

void TfrmHalvernMainMenu::showEvent(QShowEvent *e) {
  TOrnMainThemeForm::showEvent(e);
  // FormShow runs only on the first show, and never once FormCreate has asked for termination.
  if (shown_ || terminate_) return;
  shown_ = true;
  // Shown, its frame is known: the whole window within the screen.
  hv::ui::resizeWithinScreen(this, size());
  FormShow();
}

void TfrmHalvernMainMenu::FormShow() {
  // The panes as laid out: the search bar its height as far as the list
  // keeps its room, the saved searches the right sixth of the list's width.
  const int h = SplitSearchBar->height(), wd = SplitSavedSearches->width();
  SplitSearchBar->setSizes({0, h});
  fitSearchPane();
  // For example, a width of 1000 gives the list 850 and the saved searches 150; hidden, they get 0
  // and the list gets all 1000.
  SplitSavedSearches->setSizes({savedSearchesVisible_ ? wd * 85 / 100 : wd, savedSearchesVisible_ ? wd - wd * 85 / 100 : 0});
  try {
    ShowLast24hrOrAll();
    dbgHALVERN->setFocus();
    setWindowTitle(QStringLiteral("Halvern (Inmate Movements) For Facility [ ") + dtmKarrow->xsFacilityID + QStringLiteral(" - ") +
                   dtmKarrow->xsFacilityDesc + QStringLiteral(" ]"));
    // The refresh starts only after the first load has succeeded.
    MoveRefresh.start();
    if (frmJail_Progress) {
      frmJail_Progress->close();
      delete frmJail_Progress;
    }
    unsetCursor();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    // From here on, ShowLast24hrOrAll shows its own errors instead of rethrowing them to start-up.
    ready_ = true;
  } catch (const std::exception &e) {
    failStartup(QString::fromUtf8(e.what()) + QStringLiteral(" / Procedure: TfrmHalvernMainMenu.FormShow"));
  }
}

// ------------------------------------------------------------- the list

int TfrmHalvernMainMenu::checkedTimeWindow() const { return rgLastXTimeItems->checkedId(); }

void TfrmHalvernMainMenu::selectTimeWindow(int item) {
  rgLastXTimeItems->button(item)->setChecked(true);
  ShowLast24hrOrAll();
}

// Reloads the list for the checked time window and the current facility, and keeps the current row
// by reading its UNIQUEKEY before the reload and locating it after. Example: item 2 adds the 7-day
// condition; item 4 adds no time condition.
void TfrmHalvernMainMenu::ShowLast24hrOrAll() {
  try {
    hv::ui::ScreenCursorOverride busy(Qt::WaitCursor);
    hv::db::DataSet &q = dtmMove->qryMove;
    // xsCurrentOrderBy is read again from the query's present ORDER BY before each reload.
    xsCurrentOrderBy = GetOrderByTrimmed(&q);
    static const int days[] = {1, 2, 7, 14};
    const int item = checkedTimeWindow();
    const QString timeCondition = item >= 0 && item < 4 ? TdtmMove::ScheduleWindowCondition(days[item]) : QString();
    // The 1000-row limit is set for every time window, not only All.
    fraHalvernSearch->FilterList().SetResultsLimit(1000);
    QString key;
    if (q.active() && !q.isEmpty()) key = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // The facility is bound; the search keeps the value as it applies its
    // own conditions.
    SetBoundMacro(q, QStringLiteral("UserFilter"), QStringLiteral(" AND M.FaciCode = :ListFaciCode") + timeCondition,
                  {{QStringLiteral("ListFaciCode"), dtmKarrow->xsFacilityID}});
    fraHalvernSearch->actApplyExecute();
    // Locating is skipped when the reload is empty or when no row was current before it.
    if (!q.isEmpty() && !key.isEmpty()) q.locate(QStringLiteral("UNIQUEKEY"), key);
  } catch (const std::exception &e) {
    if (!ready_) throw;  // the first load belongs to start-up, which fails as a whole
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmHalvernMainMenu.ShowLast24hrOrAll"));
  }
}

// Called by the search frame after each search. When nothing matched and the window is not All,
// the officer is offered a wider one: Yes moves to the next window (24 hours to 48 hours), All to
// item 4, and No keeps the list as it is. The new window is chosen on a zero timer, so this
// handler and the search finish before the list reloads.
void TfrmHalvernMainMenu::fraHalvernSearchSearchComplete() {
  try {
    const int item = checkedTimeWindow();
    if (dtmMove->qryMove.isEmpty() && item != 4) {
      // Stripping "&" turns "24 Hrs ( Defaul&t )" into "24 Hrs ( Default )" for the message.
      const QString caption = TimeWindowCaptions().value(item).remove(u'&');
      const int answer = hv::ui::messageDlg(
          QStringLiteral("Match not found for the search criteria.\r\n\r\nNOTE: You are currently looking at the last ") + caption +
              QStringLiteral(" of the Inmate Movement Records. \r\n\r\nSelect Yes to search against the next highest group, All to "
                             "search all records or No to cancel."),
          hv::ui::MsgKind::Information, hv::ui::MsgButtons(hv::ui::mbYes) | hv::ui::mbNo | hv::ui::mbAll);
      if (answer == hv::ui::mrYes)
        QTimer::singleShot(0, this, [this, item] { selectTimeWindow(item + 1); });
      else if (answer == hv::ui::mrAll)
        QTimer::singleShot(0, this, [this] { selectTimeWindow(4); });
    }
    dbgHALVERN->setFocus();
  } catch (const std::exception &e) {
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / procedure: TfrmHalvernMainMenu.fraHalvernSearchSearchComplete"));
  }
}

void TfrmHalvernMainMenu::fraSavedSearchesOpenSearch(const QString &searchString) {
  // The search bar is shown so that the criteria loaded from the saved search are in view.
  setSearchBarVisible(true);
  fraHalvernSearch->SetSearchString(searchString);
}

// Runs every 60 seconds and after a movement window closes. It queries again, keeps the current
// row, and repaints so that the colours follow changed flags.
void TfrmHalvernMainMenu::MoveRefreshTimer() {
  hv::ui::ScreenCursorOverride busy(Qt::WaitCursor);
  RefreshAndRelocate(&dtmMove->qryMove);
  dbgHALVERN->viewport()->update();
}

// Applies sort menu item `item`. Controls are disabled during the reorder and enabled again by the
// scope guard, even when SetOrderByIfChanged throws.
void TfrmHalvernMainMenu::sortBy(int item) {
  hv::db::DataSet &q = dtmMove->qryMove;
  try {
    hv::ui::ScreenCursorOverride busy(Qt::WaitCursor);
    q.disableControls();
    auto enable = qScopeGuard([&q] { q.enableControls(); });
    SetOrderByIfChanged(&q, QLatin1String(kSortItems[item].orderBy));
  } catch (const std::exception &e) {
    // The list keeps its rows and its order; the menu shows that order.
    sortItems[item]->setChecked(false);
    // On failure, the check mark goes back to the item whose sort name equals the current order,
    // if any.
    for (int i = 0; i < 10; ++i)
      if (xsCurrentOrderBy == QLatin1String(kSortItems[i].name)) sortItems[i]->setChecked(true);
    hv::ui::warningBox(QString::fromUtf8(e.what()));
    return;
  }
  // The sort name is stored rather than the ORDER BY text, so isSortedColumn can match it against
  // columns; both the cells and the title images are then repainted.
  xsCurrentOrderBy = QLatin1String(kSortItems[item].name);
  sortItems[item]->setChecked(true);
  dbgHALVERN->viewport()->update();
  dbgHALVERN->titleHeader()->viewport()->update();
}

// Called after a column click has sorted the list. Clicking Booking No gives "BOOKNO": item 9 is
// checked and the current order becomes "BOOKNO". A column with no menu item, such as "SEX",
// leaves every item unchecked and "SEX" as the current order.
void TfrmHalvernMainMenu::GridAfterSort(TNvGridSorter &sorter) {
  const QString name = sorter.SortFieldName().toUpper();
  const int item = sortItemOfSorterName(name);
  for (QAction *a : sortItems) a->setChecked(false);
  if (item >= 0) sortItems[item]->setChecked(true);
  // The columns shown as sorted are the ones the list is sorted by now:
  // the menu item's sort name, or the clicked column.
  xsCurrentOrderBy = item >= 0 ? QLatin1String(kSortItems[item].name) : name;
  dbgHALVERN->viewport()->update();
}

// ---------------------------------------------------------- show / hide

void TfrmHalvernMainMenu::setSearchBarVisible(bool value) {
  // A call that would not change the state returns early, so the saved sizes are not overwritten
  // by a repeated call.
  if (value == searchBarVisible_) return;
  searchBarVisible_ = value;
  miShowHideSearchBar->setText(value ? QStringLiteral("Hide &Search Bar") : QStringLiteral("Show &Search Bar"));
  QList<int> sizes = SplitSearchBar->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // Showing the pane fits it to its natural height, unless the officer has dragged the handle and
  // sizes were saved. Hiding it saves the sizes and gives the whole height to the list.
  if (value) {
    if (searchSplitSizes_.isEmpty() || !searchPaneMoved_)
      fitSearchPane();
    else
      SplitSearchBar->setSizes(searchSplitSizes_);
  } else {
    searchSplitSizes_ = sizes;
    SplitSearchBar->setSizes({0, total});
  }
}

void TfrmHalvernMainMenu::setSavedSearchesVisible(bool value) {
  if (value == savedSearchesVisible_) return;
  savedSearchesVisible_ = value;
  miShowHideSavedSearches->setText(value ? QStringLiteral("Hide Saved Sea&rches") : QStringLiteral("Show Saved Sea&rches"));
  QList<int> sizes = SplitSavedSearches->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  if (value) {
    // Without saved sizes the width is split 85:15; for example, a total of 800 gives 680 and 120.
    SplitSavedSearches->setSizes(savedSplitSizes_.isEmpty() ? QList<int>{total * 85 / 100, total - total * 85 / 100} : savedSplitSizes_);
  } else {
    savedSplitSizes_ = sizes;
    SplitSavedSearches->setSizes({total, 0});
  }
}

void TfrmHalvernMainMenu::setToolbarVisible(bool value) {
  // There is no early return, so the panel and caption are always set.
  toolbarVisible_ = value;
  pnlToolBar->setVisible(value);
  miShowHideToolbar->setText(value ? QStringLiteral("Hide &Toolbar") : QStringLiteral("Show &Toolbar"));
}

// --------------------------------------------------------------- events

bool TfrmHalvernMainMenu::eventFilter(QObject *watched, QEvent *e) {
  if (watched == dbgHALVERN) {
    // Entering the list from another control stops the refresh, leaving it
    // for another control starts it again; the window's own activation
    // does neither.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
      // Clicking into the list from a search field stops the refresh; switching to another program
      // and back does neither. The popup reason is excluded so that the list's context menu
      // changes nothing.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        if (e->type() == QEvent::FocusIn)
          MoveRefresh.stop();
        else if (shown_)
          MoveRefresh.start();
      }
    }
    if (e->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(e);
      // Enter on the list opens the movement and is consumed, so the grid does not handle it
      // itself.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        actViewRecord->execute();
        return true;
      }
    }
  } else if (watched == SplitSearchBar && e->type() == QEvent::Resize && shown_ && searchBarVisible_ && !searchPaneMoved_) {
    // The refit runs on the next loop turn, after the splitter has laid itself out at its new
    // size; it applies only while the search bar is shown and has not been placed by hand.
    QTimer::singleShot(0, this, [this] { fitSearchPane(); });
  }
  return TOrnMainThemeForm::eventFilter(watched, e);
}

void TfrmHalvernMainMenu::setTabChain() {
  // Tab walks the window as it reads: the search page's fields, the
  // search's own buttons, the list, the saved searches, the time window,
  // the sort button and the tool bar, then round again.
  QList<QWidget *> chain;
  // Only widgets that accept Tab focus join the chain.
  auto takes = [](QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
  auto below = [&chain, &takes](QWidget *root) {
    // Descendants in their present order, each once.
    for (QWidget *w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain()) {
      if (root->isAncestorOf(w) && takes(w) && !chain.contains(w)) chain << w;
      // The walk ends at a null link or once 500 widgets have been collected.
      if (!w->nextInFocusChain() || chain.size() > 500) break;
    }
  };
  below(fraHalvernSearch->pcSearch);
  chain << fraHalvernSearch->ckAdvancedSearchEnabled << fraHalvernSearch->btnApply << fraHalvernSearch->btnSave
        << fraHalvernSearch->btnClearAll << dbgHALVERN;
  below(fraSavedSearches);
  below(rgLastXTime);
  chain << EsMoveSort;
  below(pnlToolBar);
  // Consecutive pairs are linked, so Tab moves through the chain in the order it was built.
  for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TfrmHalvernMainMenu::focusMoved(QWidget *now) {
  // Ignores focus moves into other windows, and calls made before the menus exist.
  if (!miFind || !now || now->window() != this) return;
  // Space is Find's key, except where the focused control takes Space
  // itself: the search fields (typed) and the buttons and boxes (pressed).
  const bool typed = gbSearch->isAncestorOf(now) || qobject_cast<QAbstractButton *>(now) ||
                     fraSavedSearches->isAncestorOf(now);
  // The key is saved before it is cleared and restored only when the shortcut is empty and a saved
  // key exists, so moving between two typing controls never loses it.
  if (typed && !miFind->shortcut().isEmpty()) {
    OldSearchShortCut = miFind->shortcut();
    miFind->setShortcut(QKeySequence());
  } else if (!typed && miFind->shortcut().isEmpty() && !OldSearchShortCut.isEmpty()) {
    miFind->setShortcut(OldSearchShortCut);
  }
}

void TfrmHalvernMainMenu::fitSearchPane() {
  if (!searchBarVisible_) return;
  // The search pane takes its natural height, but never the list's room:
  // the list keeps at least a dozen rows where the window allows it, and
  // the search pane at least a fifth of the height (it scrolls then).
  const int total = SplitSearchBar->height() - SplitSearchBar->handleWidth();
  const int natural = gbSearch->sizeHint().height();
  const int rowsHeight = dbgHALVERN->verticalHeader()->defaultSectionSize() * 12 + dbgHALVERN->horizontalHeader()->height() +
                         dbgHALVERN->horizontalScrollBar()->sizeHint().height() + 2 * dbgHALVERN->frameWidth();
  // Example: with total 600, natural 300 and rowsHeight 300, min(300, 300) = 300 and max(120, 300)
  // = 300, so the halves are 300 and 300. With total 300, min(300, 0) = 0 and max(60, 0) = 60, so
  // the search pane gets 60 and scrolls. When total - rowsHeight is negative, the fifth still
  // wins.
  const int search = qMax(total / 5, qMin(natural, total - rowsHeight));
  SplitSearchBar->setSizes({search, total - search});
}

// ---------------------------------------------------------------- audit

void TfrmHalvernMainMenu::WriteHalvernTransLog(const QString &Key1, const QString &Key2, const QString &Key3, const QString &Note2,
                                               const QString &Event_Table, TnvTransEventType Event) {
  // For a mark or a view, the keys are booking number, ECSOID and move number; log-in and exit
  // pass blanks. USER_KEY is the login's person number, and NOTE1 always names the module.
  TnvTransEvent ev;
  ev.sKEY1 = Key1;
  ev.sKEY2 = Key2;
  ev.sKEY3 = Key3;
  ev.sEVENT_TABLE = Event_Table;
  ev.sUSER_ID = xsHVUsername;
  ev.sUSER_KEY = dtmAccess->GetLoginPERNO(xsHVUsername);
  ev.sNOTE1 = QStringLiteral("Halvern Module");
  ev.sNOTE2 = Note2;
  ev.nvEVENT = Event;
  // The failure, with its cause, goes to the calling handler, which shows
  // it once.
  WriteTransLogOrRaise(&dtmMove->qryJailTransLog, ev);
}

// -------------------------------------------------------------- marking

namespace {
// Marked: the flags were written. AlreadyCompleted: completing a row that is already stored as
// complete. AlreadyAsChosen: the stored flags already match the choice but differ from what was
// shown. ChangedMeanwhile: the stored flags differ from what was shown in any other way.
enum class MarkOutcome { Marked, AlreadyCompleted, AlreadyAsChosen, ChangedMeanwhile };

const QString kRecordLocked = QStringLiteral("Record locked by another user. Please try again later.");

// The flags a mark decides on: both of them, as the list showed them.
const QStringList kMarkFlags{QStringLiteral("COMPLETE"), QStringLiteral("CANCELED")};

// One mark, in one transaction: the row's record lock is taken and the row
// read again inside it, so that the test sees the row as stored now, not as
// the list showed it. The officer chose on both flags as the list showed
// them (`shown`): when either was changed by another workstation since,
// nothing is written. The flags, the audit row and the release of the lock
// then commit together; a refusal or a failure rolls all of them back, the
// lock included, and leaves the row in the list as stored.
MarkOutcome markCurrentMovement(TfrmHalvernMainMenu &w, bool complete, const QVariantList &shown) {
  hv::db::DataSet &q = dtmMove->qryMove;
  TNvSQLDatabase &db = dtmMove->dbJail;
  db.startTransaction();
  try {
    q.edit();  // takes the row's record lock and reads the row again
    const bool storedComplete = q.fieldByName(QStringLiteral("COMPLETE")).asBoolean();
    const bool storedCancelled = q.fieldByName(QStringLiteral("CANCELED")).asBoolean();
    MarkOutcome outcome = MarkOutcome::Marked;
    // Completing a stored-complete row is refused before the shown values are compared. Example:
    // when cancelling with shown (false, false) and stored (false, true), the check against the
    // shown values fails but the stored values match the choice, giving AlreadyAsChosen; stored
    // (true, false) gives ChangedMeanwhile.
    if (complete && storedComplete)
      outcome = MarkOutcome::AlreadyCompleted;
    else if (!hv::ui::stillAsShown(q, kMarkFlags, shown))
      outcome = storedComplete == complete && storedCancelled == !complete ? MarkOutcome::AlreadyAsChosen
                                                                          : MarkOutcome::ChangedMeanwhile;
    if (outcome != MarkOutcome::Marked) {
      q.cancel();  // releases the lock; the row now shows as stored
      db.rollback();
      return outcome;
    }
    // The two flags are always written as opposites: completing clears cancelled, and cancelling
    // clears completed.
    q.fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(complete);
    q.fieldByName(QStringLiteral("CANCELED")).setAsBoolean(!complete);
    q.post();  // the UPDATE of the row; releases the lock
    // The audit row is written inside the same transaction, so an audit failure rolls back the
    // flag change as well.
    w.WriteHalvernTransLog(q.fieldByName(QStringLiteral("BOOKNO")).asString(), q.fieldByName(QStringLiteral("ECSOID")).asString(),
                           q.fieldByName(QStringLiteral("MOVENO")).asString(),
                           complete ? QStringLiteral("Mark Completed Move Record") : QStringLiteral("Mark Move Record Cancelled"),
                           QStringLiteral("KRMOVE"), complete ? etFinish : etUnfinish);
    db.commit();
    return MarkOutcome::Marked;
  } catch (...) {
    // Each clean-up step has its own try, so a failing cancel, rollback or refresh cannot replace
    // the first exception, which is rethrown.
    if (q.state() == hv::db::DataSetState::Edit) {
      try {
        q.cancel();  // releases the lock
      } catch (...) {
      }
    }
    try {
      db.rollback();
    } catch (...) {
    }
    // A rolled-back post leaves the list's row as posted: show it as stored.
    try {
      RefreshAndRelocate(&q);
    } catch (...) {
    }
    throw;
  }
}
}  // namespace

void TfrmHalvernMainMenu::MarkCompleted() { markMovement(true); }

void TfrmHalvernMainMenu::MarkCanceled() { markMovement(false); }

// Checks that there is a row and that the list does not already show it completed, takes the flags
// as shown, and runs the mark under a wait cursor. Lock and busy errors both show the lock
// message; other std exceptions show their own text.
void TfrmHalvernMainMenu::markMovement(bool complete) {
  // The refresh is off while the action runs and on again whatever happens.
  MoveRefresh.stop();
  auto restart = qScopeGuard([this] { MoveRefresh.start(); });
  hv::db::DataSet &q = dtmMove->qryMove;
  if (!q.active() || q.isEmpty()) return;
  if (complete && q.fieldByName(QStringLiteral("COMPLETE")).asBoolean()) {
    hv::ui::warningBox(QStringLiteral("The status of a completed move cannot be changed."));
    return;
  }
  // The outcome starts as Marked, so an exception skips the refusal and the refresh here;
  // markCurrentMovement has already refreshed the list on failure.
  MarkOutcome outcome = MarkOutcome::Marked;
  const QVariantList shown = hv::ui::shownValues(q, kMarkFlags);
  try {
    hv::ui::ScreenCursorOverride busy(Qt::WaitCursor);
    outcome = markCurrentMovement(*this, complete, shown);
  } catch (const ENvDBLockError &) {
    hv::ui::warningBox(kRecordLocked);
  } catch (const hv::db::DbBusyError &) {
    // Another program holds the database for writing beyond the bounded
    // wait: nothing was changed, as with a locked row.
    hv::ui::warningBox(kRecordLocked);
  } catch (const std::exception &e) {
    hv::ui::warningBox(QString::fromUtf8(e.what()));
  }
  if (outcome == MarkOutcome::AlreadyAsChosen || outcome == MarkOutcome::ChangedMeanwhile) {
    // Told once, with the lock let go; the list then shows the movements
    // as stored.
    hv::ui::refusalBox(outcome == MarkOutcome::AlreadyAsChosen ? FlagAlreadySetText() : hv::db::rowChangedMessage());
    try {
      RefreshAndRelocate(&q);
    } catch (const std::exception &e) {
      hv::ui::warningBox(QString::fromUtf8(e.what()));
    }
  }
  dbgHALVERN->viewport()->update();
  // This is the same warning as the early check, now given because the stored row was found
  // already complete.
  if (outcome == MarkOutcome::AlreadyCompleted)
    hv::ui::warningBox(QStringLiteral("The status of a completed move cannot be changed."));
}

// ------------------------------------------------------ change facility

void TfrmHalvernMainMenu::ChangeFacility() {
  // A Cancel in the dialog keeps the facility. Otherwise the new ID is stored before
  // ShowLast24hrOrAll, which binds it into the list's filter, so the list reloads for the new
  // facility.
  MoveRefresh.stop();
  try {
    if (dtmKarrow->dlstSelectFaci.Execute(this)) {
      hv::db::DataSet &faci = dtmJAILCFG->tblCFGFACI;
      const QString code = faci.fieldByName(QStringLiteral("FACILITYID")).asString();
      const QString desc = faci.fieldByName(QStringLiteral("FACILITYDESC")).asString();
      // A blank choice is refused here as at start-up.
      if (code.trimmed().isEmpty() && desc.trimmed().isEmpty()) {
        hv::ui::informationBox(QStringLiteral("You need to select a facility."));
      } else {
        startProgress(QStringLiteral("Please wait while facility settings are loading."), 100, 45);
        dtmKarrow->xsFacilityID = code;
        dtmKarrow->xsFacilityDesc = desc;
        frmJail_Progress->prgJAIL->stepIt();
        frmJail_Progress->prgJAIL->stepIt();
        ShowLast24hrOrAll();
        frmJail_Progress->prgJAIL->stepIt();
        setWindowTitle(QStringLiteral("Jail Movements List For Facility [ ") + code + QStringLiteral(" - ") + desc + QStringLiteral(" ]"));
        frmJail_Progress->close();
        delete frmJail_Progress;
      }
    }
  } catch (const std::exception &e) {
    delete frmJail_Progress;
    hv::ui::handlerErrorBox(e, QStringLiteral(" On: TfrmHalvernMainMenu.Changefacility1Click"), hv::ui::MsgKind::Error);
  }
  MoveRefresh.start();
}

// ----------------------------------------------------------------- exit

void TfrmHalvernMainMenu::CloseExecute() {
  // Answering No leaves the window open and writes no audit row.
  if (hv::ui::messageDlg(QStringLiteral("Are you sure you want to exit Halvern?"), hv::ui::MsgKind::Confirmation,
                         hv::ui::mbYesNo) != hv::ui::mrYes)
    return;
  try {
    WriteHalvernTransLog(QString(), QString(), QString(), QStringLiteral("Exit Halvern"), QStringLiteral("KRMOVE"), etLogOut);
  } catch (const std::exception &e) {
    // The failure is shown; leaving goes on.
    hv::ui::warningBox(QString::fromUtf8(e.what()));
  }
  close();
}

// ---------------------------------------------------------- view record

int TfrmHalvernMainMenu::frmHalvernRecordCreate(const std::function<void()> &opening) {
  // Builds the request from the current row and from the xsSelected fields, which the caller must
  // set first. opening runs only after Initialize has succeeded, just before the modal exec; a
  // failed Initialize returns mrCancel. The window is kept in frmHalvernRecord while it runs.
  hv::db::DataSet &q = dtmMove->qryMove;
  TMoveRecordRequest r;
  r.UniqueKey = q.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
  r.BookNo = xsSelectedMoveKRNO;
  r.MNINo = xsSelectedMoveMNINO;
  r.MoveNo = xsSelectedMoveNo;
  r.UserName = xsHVUsername;
  r.RunLevel = xsKRMoveAccessLevel;
  r.InmateIsRelease = InmateIsRelease;
  r.EscapeRisk = q.fieldByName(QStringLiteral("ESCAPERISK")).asBoolean();
  r.Medication = q.fieldByName(QStringLiteral("MEDICATION")).asBoolean();
  r.SuicideRisk = q.fieldByName(QStringLiteral("SUICIDERISK")).asBoolean();
  auto window = std::make_unique<TfrmHalvernRecord>();
  frmHalvernRecord = window.get();
  // A movement that cannot be shown (gone meanwhile, a database error) was
  // reported by the window: it is not opened empty.
  if (!window->Initialize(r)) return hv::ui::mrCancel;
  if (opening) opening();
  return window->exec();
}

void TfrmHalvernMainMenu::ViewRecordExecute() {
  MoveRefresh.stop();
  hv::db::DataSet &q = dtmMove->qryMove;
  if (!q.active() || q.isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There is no record to view."));
    MoveRefresh.start();
    return;
  }
  try {
    hv::ui::setScreenCursor(Qt::WaitCursor);
    xsSelectedMoveKRNO = q.fieldByName(QStringLiteral("BOOKNO")).asString();
    xsSelectedMoveMNINO = q.fieldByName(QStringLiteral("ECSOID")).asString();
    xsSelectedMoveNo = q.fieldByName(QStringLiteral("MOVENO")).asString();
    // tblKarrow is closed before the movement window opens.
    if (dtmKarrow->tblKarrow.active()) dtmKarrow->tblKarrow.close();
    InmateIsRelease = q.fieldByName(QStringLiteral("NAMERELEAS")).asBoolean();
    // The keep-from query is opened for this person's ECSOID only if it is not open already; it is
    // closed again both after the window and on an error.
    if (!dtmMove->qryKpFrom.active()) {
      dtmMove->qryKpFrom.paramByName(QStringLiteral("ECSOID")).value = xsSelectedMoveMNINO;
      dtmMove->qryKpFrom.open();
    }
    // Once the window has closed, or an exception has left the block, the list is refreshed
    // keeping its row, so changes made in the window show.
    auto after = qScopeGuard([this] {
      delete frmHalvernRecord.data();
      dtmMove->qryKpFrom.close();
      MoveRefreshTimer();
    });
    // The view's audit row only for a movement whose window opens.
    frmHalvernRecordCreate([this] {
      WriteHalvernTransLog(xsSelectedMoveKRNO, xsSelectedMoveMNINO, xsSelectedMoveNo, QStringLiteral("View Move Record"),
                           QStringLiteral("KRMOVE"), etView);
    });
  } catch (const std::exception &e) {
    dtmMove->qryKpFrom.close();
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::handlerErrorBox(e, QStringLiteral(" / Procedure : TfrmHalvernMainMenu.actViewRecordExecute"), hv::ui::MsgKind::Error);
  }
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  MoveRefresh.start();
}

// Entry point used when another module launches this one for a booking: args 0, 1 and 2 are the
// booking number, the user and the calling module. The checks run in order: user given, caller
// given, level not "XX", caller "KARROW". The level, booking and user are stored only after all
// four pass. The movement key is read from qryMove's current row.
bool TfrmHalvernMainMenu::HalvernExecute(const QStringList &args) {
  const QString userName = args.value(1), caller = args.value(2);
  if (userName.isEmpty()) {
    hv::ui::errorBox(QStringLiteral("Halvern: UserName has empty value..."));
    return false;
  }
  if (caller.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("HALVERN MODULE: Unable to validate access. Caller \r\nprogram not sent."));
    return false;
  }
  // The caller's level is kept only when the call is accepted.
  const QString level = AccessGetLevelByLegacyColumn(userName.toUpper(), QStringLiteral("JAILTRANS"));
  if (level == QLatin1String("XX")) {
    hv::ui::errorBox(kInsufficientRights);
    return false;
  }
  if (caller != QLatin1String("KARROW")) {
    hv::ui::warningBox(QStringLiteral("Caller Module not authorized."));
    return false;
  }
  xsKRMoveAccessLevel = level;
  xsSelectedMoveKRNO = args.value(0);
  xsHVUsername = userName;
  frmHalvernRecordCreate();
  delete frmHalvernRecord.data();
  return true;
}
