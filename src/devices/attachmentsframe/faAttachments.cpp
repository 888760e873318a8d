/*
 * Builds the attachments panel over one owned TdtmAttachments: a tool bar, a grid bound to the
 * module's list query with an icon column, a right-click menu and an add menu mirroring the tool
 * bar, and a progress panel laid over the grid. UpdateActions alone decides which commands are
 * enabled. Each handler calls it again and checks the result before acting, because the row, the
 * access level or a write hold may have changed. Transfers show progress through WithProgress, and
 * file additions also run in one transaction through TransferInTransaction. Keys reach the
 * commands through eventFilter on the buttons and the grid.
 */
#include "devices/attachmentsframe/faAttachments.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <sqlite3.h>

#include "devices/attachmentsframe/cameracapture.h"
#include "devices/capture/fmScanImage.h"
#include "devices/capture/fmSoundRcr.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "foundation/forms/themeforms.h"
#include "foundation/grid/nvgridsorter.h"
#include "foundation/text/textroutines.h"
#include "platform/db/writehold.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusal.h"

namespace hv::attachments {

// Asks a throwaway in-memory SQLite database for its length limit once; the static keeps the
// answer for every later call. Passing -1 to sqlite3_limit reads the limit without changing it.
// When the open fails, the default of one billion bytes stands. The handle is closed either way,
// as SQLite asks even after a failed open, and closing a null handle does nothing.
qint64 SqliteValueLimit() {
  static const qint64 limit = [] {
    sqlite3 *db = nullptr;
    qint64 n = 1000000000;  // the library's default
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK)
      n = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
    sqlite3_close(db);
    return n;
  }();
  return limit;
}

// With SQLite's limit at 1,000,000,000 bytes, the largest file is that less RowReserve, which
// keeps room for the row's other columns. Every other dialect gets SqlServerLargestValue.
qint64 LargestStorableAttachment(hv::db::Dialect dialect) {
  // SQLite's limit holds for a whole row, not only for the value.
  return dialect == hv::db::Dialect::Sqlite ? SqliteValueLimit() - RowReserve : SqlServerLargestValue;
}

}  // namespace hv::attachments

namespace {

// The add menu's captions, in the order its items are made in the constructor (index 0 is the file
// item, 5 the camera item). Each & marks the Alt key of the letter after it.
const QString kAddMenuText[] = {QStringLiteral("&Add From &File..."), QStringLiteral("Add Image From &Scanner..."),
                                QStringLiteral("Add Image From &Clipboard..."), QStringLiteral("Add &URL..."),
                                QStringLiteral("Add Audio File From Recorder..."), QStringLiteral("Add Image From Camera...")};

// File-type icons and glyphs come from the desktop's icon theme; where the
// desktop names none (or one without them), from the Adwaita theme.
void useIconThemeFallback() {
  // Runs once per process through the static's initialiser. Each system "icons" folder not already
  // searched is added, compared both as given and cleaned, so "/usr/share//icons" is not added
  // beside "/usr/share/icons". Without a theme name no themed icon resolves, so hicolor is named.
  // A fallback that is missing or hicolor becomes Adwaita.
  static const bool done = [] {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
      if (!paths.contains(dir) && !paths.contains(QDir::cleanPath(dir))) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
      QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    return true;
  }();
  Q_UNUSED(done);
}

// The themed icon by name, or else the current style's built-in pixmap, so every command has a
// glyph even with no icon theme installed.
QIcon glyph(const char *themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(fallback));
}

// Replaces the last extension with .jpg: "scan.png" gives "scan.jpg" and "scan" gives "scan.jpg".
// A dot at position 0 does not count, so ".photo" gives ".photo.jpg".
QString withJpegExtension(const QString &name) {
  const int dot = int(name.lastIndexOf(u'.'));
  return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
}

// The file-type icon of the row's file, in the first column.
class IconDelegate : public QStyledItemDelegate {
 public:
  IconDelegate(hv::ui::DataGrid *grid, TdtmAttachments *dm) : QStyledItemDelegate(grid), grid_(grid), dm_(dm) {}
  // The cell's own value, the row key, is never drawn. The grid's background for the cell
  // (selected or not) is painted first. The file name is then read raw from column 1, and the icon
  // index comes from its type. The icon is centred, at most 16 pixels and 2 less than the cell's
  // height, so a 14-pixel row gets a 12-pixel icon and a 30-pixel row gets 16.
  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool highlight = option.state & QStyle::State_Selected;
    const hv::ui::CellStyle st = grid_->cellStyle(index.row(), index.column(), highlight);
    p->fillRect(option.rect, st.background);
    const QString fileName = index.siblingAtColumn(1).data(hv::ui::DataSetModel::RawValueRole).toString();
    const QIcon icon = dm_->ilAttachmentIcons.value(dm_->IconIndexOf(fileName));
    const int side = qMin(16, option.rect.height() - 2);
    const QRect r(option.rect.left() + (option.rect.width() - side) / 2, option.rect.top() + (option.rect.height() - side) / 2,
                  side, side);
    icon.paint(p, r);
  }

 private:
  hv::ui::DataGrid *grid_;
  TdtmAttachments *dm_;
};

// The comments of an attachment, edited in a window of their own.
class TCommentsMemoDialog : public TOrnThemeForm {
 public:
  // The caller fills memo before exec and reads it back only after Ok.
  explicit TCommentsMemoDialog(QWidget *parent) : TOrnThemeForm(parent) {
    setWindowTitle(QStringLiteral("Comments"));
    setObjectName(QStringLiteral("wwMemoDialogComments"));
    auto *layout = new QVBoxLayout(this);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 260);
  }
  QPlainTextEdit *memo;
};

}  // namespace

TfraAttachments::TfraAttachments(QWidget *parent)
    : QWidget(parent), FdtmAttachments(std::make_unique<TdtmAttachments>()) {
  setObjectName(QStringLiteral("fraAttachments"));
  useIconThemeFallback();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Each tool-bar command calls its own slot through a member pointer. setOnExecute keeps the
  // handler, and `this` owns the action, so the action never outlives the frame.
  auto action = [this](const QString &text, const QString &hint, const QIcon &icon, void (TfraAttachments::*handler)()) {
    auto *a = new hv::ui::Action(text, this);
    a->setIconText(text);  // the tool bar's caption as written, with its Alt key
    a->setToolTip(hint);
    a->setIcon(icon);
    a->setOnExecute([this, handler] { (this->*handler)(); });
    return a;
  };
  actAdd = action(QStringLiteral("&Add..."), QStringLiteral("Add an attachment"), glyph("list-add", QStyle::SP_FileDialogNewFolder),
                  &TfraAttachments::tbAddClick);
  actOpen = action(QStringLiteral("&Open"), QStringLiteral("Open attachment"), glyph("document-open", QStyle::SP_DialogOpenButton),
                   &TfraAttachments::actOpenExecute);
  actSaveAs = action(QStringLiteral("&Save As..."), QStringLiteral("Save attachment"),
                     glyph("document-save-as", QStyle::SP_DialogSaveButton), &TfraAttachments::actSaveAsExecute);
  actDelete = action(QStringLiteral("&Delete"), QStringLiteral("Delete attachment"), glyph("edit-delete", QStyle::SP_TrashIcon),
                     &TfraAttachments::actDeleteExecute);
  actEditComments = action(QStringLiteral("&Edit Comments..."), QStringLiteral("Edit attachment comments"),
                           glyph("accessories-text-editor", QStyle::SP_FileDialogDetailedView),
                           &TfraAttachments::actEditCommentsExecute);
  actRefresh = action(QStringLiteral("&Refresh"), QStringLiteral("Refresh attachment list"),
                      glyph("view-refresh", QStyle::SP_BrowserReload), &TfraAttachments::actRefreshExecute);

  // The tool bar: glyph above caption.
  auto *bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("pnlToolbar"));
  auto *barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(3, 3, 3, 3);
  barLayout->setSpacing(2);
  // Every tool button is also filtered by eventFilter, so Insert and Ctrl+V still work while a
  // button has focus.
  auto button = [&](hv::ui::Action *a, const char *name) {
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->installEventFilter(this);
    barLayout->addWidget(b);
    return b;
  };
  auto separator = [&] {
    auto *line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    barLayout->addWidget(line);
  };
  tbAdd = button(actAdd, "tbAdd");
  separator();
  tbOpen = button(actOpen, "tbOpen");
  tbSaveAs = button(actSaveAs, "tbSaveAs");
  tbDelete = button(actDelete, "tbDelete");
  tbEditComments = button(actEditComments, "tbEditComments");
  separator();
  tbRefresh = button(actRefresh, "tbRefresh");
  barLayout->addStretch(1);
  layout->addWidget(bar);

  // The grid.
  wdgrAttachments = new hv::ui::DataGrid(this);
  wdgrAttachments->setObjectName(QStringLiteral("wdgrAttachments"));
  // The grid reads and scrolls the module's list query directly, so moving in the grid moves the
  // list's current row, which CurrentAttachment and the actions depend on.
  wdgrAttachments->setDataSet(FdtmAttachments->qryAttachmentList);
  // The icon column stands on the row's key (the grid needs a field); its
  // title sorts as "IconIndex", by file name.
  wdgrAttachments->setColumns({hv::ui::DataColumn(QStringLiteral("UniqueKey"), 4, QStringLiteral(" ")),
                               hv::ui::DataColumn(QStringLiteral("FileName"), 43, QStringLiteral("File Name")),
                               hv::ui::DataColumn(QStringLiteral("SizeDisplay"), 15, QStringLiteral("Size")),
                               hv::ui::DataColumn(QStringLiteral("DateAdded"), 20, QStringLiteral("Date Added")),
                               hv::ui::DataColumn(QStringLiteral("Comments"), 37, QStringLiteral("Comments"))});
  // Column 0 is painted by IconDelegate, which needs the module to map file names to icons. The
  // grid parents the delegate.
  wdgrAttachments->setItemDelegateForColumn(0, new IconDelegate(wdgrAttachments, FdtmAttachments.get()));
  wdgrAttachments->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The row height is at least 18 pixels, otherwise 120% of the font's line height plus 4. A
  // 13-pixel font gives 13*12/10 = 15 by integer division, plus 4 = 19.
  wdgrAttachments->verticalHeader()->setDefaultSectionSize(qMax(18, wdgrAttachments->fontMetrics().height() * 12 / 10 + 4));
  wdgrAttachments->setContextMenuPolicy(Qt::CustomContextMenu);
  wdgrAttachments->installEventFilter(this);
  layout->addWidget(wdgrAttachments, 1);
  // A double-click or activation on a row opens it, the same as the Open command.
  connect(wdgrAttachments, &hv::ui::DataGrid::rowActivated, this, [this] { actOpen->execute(); });

  // The grid's menu: its captions are its own, its commands the tool bar's.
  pmGridMenu = new QMenu(this);
  pmGridMenu->setObjectName(QStringLiteral("pmGridMenu"));
  // Each grid-menu item runs its tool-bar command and copies that command's enabled state whenever
  // it is updated. UpdateActions updates them all at its end, and the context menu updates them
  // before it pops up.
  auto mirror = [this](hv::ui::Action *of, const QString &text, const QKeySequence &key) {
    auto *a = new hv::ui::Action(text, pmGridMenu);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetShortcut);  // the keys themselves are the grid's (see KeyUp)
    a->setOnExecute([of] { of->execute(); });
    a->setOnUpdate([a, of] { a->setEnabled(of->isEnabled()); });
    pmGridMenu->addAction(a);
    return a;
  };
  QAction *menuOpen = mirror(actOpen, QStringLiteral("Open"), QKeySequence(Qt::Key_Return));
  pmGridMenu->setDefaultAction(menuOpen);
  mirror(actSaveAs, QStringLiteral("Save As..."), QKeySequence());
  mirror(actDelete, QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete));
  mirror(actEditComments, QStringLiteral("&Edit Comments..."), QKeySequence());
  // States are refreshed just before the popup, since the row under the mouse may not have been
  // current when they were last set.
  connect(wdgrAttachments, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    hv::ui::Action::updateAll();
    pmGridMenu->popup(wdgrAttachments->viewport()->mapToGlobal(at));
  });

  // The add menu.
  pmAddSourceMenu = new QMenu(this);
  pmAddSourceMenu->setObjectName(QStringLiteral("pmAddSourceMenu"));
  // Add-menu items run their own slot but are enabled only while Add is enabled.
  auto item = [this](const QString &text, void (TfraAttachments::*handler)(), const QKeySequence &key) {
    auto *a = new hv::ui::Action(text, pmAddSourceMenu);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetShortcut);  // the keys themselves are the frame's (see KeyUp)
    a->setOnExecute([this, handler] { (this->*handler)(); });
    a->setOnUpdate([this, a] { a->setEnabled(actAdd->isEnabled()); });
    pmAddSourceMenu->addAction(a);
    return a;
  };
  actAddFromFile = item(kAddMenuText[0], &TfraAttachments::actAddFromFileExecute, QKeySequence(Qt::Key_Insert));
  actAddImageFromScanner = item(kAddMenuText[1], &TfraAttachments::actAddImageFromScannerExecute, QKeySequence());
  actAddImageFromClipboard =
      item(kAddMenuText[2], &TfraAttachments::actAddImageFromClipboardExecute, QKeySequence(Qt::CTRL | Qt::Key_V));
  actAddURL = item(kAddMenuText[3], &TfraAttachments::actAddURLExecute, QKeySequence());
  actSound = item(kAddMenuText[4], &TfraAttachments::actSoundExecute, QKeySequence());
  actPicture = item(kAddMenuText[5], &TfraAttachments::actPictureExecute, QKeySequence());
  // Visibility is checked each time the menu opens, because a capture routine may be installed
  // after the frame was built. OnBeforeAddPopup comes last, so it can still change the items.
  connect(pmAddSourceMenu, &QMenu::aboutToShow, this, [this] {
    // The camera item is there once a camera capture window is.
    actPicture->setVisible(bool(hv::attachments::cameraCapture()));
    if (OnBeforeAddPopup) OnBeforeAddPopup(*this);
  });
  // The same check at build time, for the case where a capture routine is already installed.
  actPicture->setVisible(bool(hv::attachments::cameraCapture()));

  // The progress panel, over the grid while contents move.
  pnlProgress = new QFrame(this);
  pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
  pnlProgress->setFrameShape(QFrame::Box);
  pnlProgress->setAutoFillBackground(true);
  auto *progressLayout = new QVBoxLayout(pnlProgress);
  lblProgress = new QLabel(QStringLiteral("Processing attachment..."), pnlProgress);
  ProgressBar = new QProgressBar(pnlProgress);
  ProgressBar->setRange(0, 100);
  progressLayout->addWidget(lblProgress);
  progressLayout->addWidget(ProgressBar);
  pnlProgress->hide();

  // The list's events.
  FdtmAttachments->OnAttachmentsUpdated = [this] { ListUpdated(); };
  FdtmAttachments->qryAttachmentList->afterScroll = [this](hv::db::DataSet &) { UpdateActions(); };

  // Sorting by the column titles; the list starts by file name.
  FGridSorter = new TNvGridSorter(this, wdgrAttachments);
  FGridSorter->SecondarySortFields = QStringLiteral("FileName, DateAdded, UniqueKey");
  // The icon column's title sorts by file name. Comments are sorted through a cast to a
  // 50-character string, so only their first 50 characters decide the order.
  FGridSorter->AltSortDefs << QStringLiteral("IconIndex=FileName") << QStringLiteral("Comments=CAST(COMMENTS AS varchar(50))");
  SetOrderByIfChanged(FdtmAttachments->qryAttachmentList, QStringLiteral("FileName, DateAdded, UniqueKey"));
  // The grid names the icon column by its field, UniqueKey. Mapping that name to IconIndex makes
  // the sorter use the IconIndex=FileName definition and its title image.
  const auto sortName = [](const QString &field) {
    return field.compare(QLatin1String("UniqueKey"), Qt::CaseInsensitive) == 0 ? QStringLiteral("IconIndex") : field;
  };
  wdgrAttachments->onTitleButtonClick = [this, sortName](hv::ui::DataGrid &, const QString &name) {
    FGridSorter->TitleButtonClick(sortName(name));
  };
  wdgrAttachments->onCalcTitleImage = [this, sortName](hv::ui::DataGrid &, const QString &field) {
    return FGridSorter->CalcTitleImage(sortName(field));
  };

  UpdateActions();
}

TfraAttachments::~TfraAttachments() {
  // The grid lets go of the list before the data module goes.
  wdgrAttachments->setDataSet(nullptr);
}

void TfraAttachments::ListUpdated() {
  // Runs once, the first time the list is found open: the sorter is put on FileName so its state
  // matches the ORDER BY set in the constructor. Later updates leave the user's chosen order
  // alone.
  if (!sorted_ && FdtmAttachments->DataSetActive()) {
    sorted_ = true;
    FGridSorter->SetSortOrder(QStringLiteral("FileName"), false);
  }
  UpdateActions();
  if (OnAttachmentsUpdated) OnAttachmentsUpdated();
}

void TfraAttachments::SetAttachedToFKey(const QString &keys) {
  FdtmAttachments->SetAttachedToFKey(keys);
  UpdateActions();
}

void TfraAttachments::SetAccessDelete(TNvAccessLevel level) {
  FAccessDelete = level;
  UpdateActions();
}

void TfraAttachments::SetEditingEnabled(bool enabled) {
  FEditingEnabled = enabled;
  UpdateActions();
}

bool TfraAttachments::HasRows() const { return FdtmAttachments->DataSetActive() && FdtmAttachments->RecordCount() > 0; }

// Nothing is done until actAdd exists, because the actions are all made before any caller can
// reach this method. Add and Edit Comments need editing enabled, an open list and no held write on
// the table. Open and Save As need rows only, so a read-only list can still be viewed and saved.
void TfraAttachments::UpdateActions() {
  if (!actAdd) return;
  const bool listOpen = FdtmAttachments->DataSetActive();
  // Writes held back (the booking shown for viewing only): nothing is
  // added, changed or deleted.
  hv::db::WriteTarget write{QStringLiteral("INSERT"), QString(), TableName()};
  // The hold is looked up for an INSERT on this table, in the connected database's name
  // upper-cased. With no live connection the database name stays empty.
  if (hv::db::Connection *c = Connection(); c && c->connected()) write.database = c->databaseName().toUpper();
  const bool held = !hv::db::heldWriteReason(write).isEmpty();
  const bool editing = FEditingEnabled && listOpen && !held;
  const bool rows = HasRows();
  actAdd->setEnabled(editing);
  actOpen->setEnabled(rows);
  actSaveAs->setEnabled(rows);
  actEditComments->setEnabled(editing && rows);
  actRefresh->setEnabled(listOpen);
  bool canDelete = editing && rows;
  if (canDelete) {
    switch (FAccessDelete) {
      case salFull:
        break;
      // Limited access deletes only rows the current user added. Both keys are trimmed, so "42 "
      // matches "42". An empty user key never matches, so two blank keys cannot allow deletion.
      case salLimited:
        canDelete = FdtmAttachments->CurrentAttachment().AddedByFKey.trimmed() == UserFKey().trimmed() &&
                    !UserFKey().trimmed().isEmpty();
        break;
      // Any other level, including none, denies deletion.
      default:
        canDelete = false;
    }
  }
  actDelete->setEnabled(canDelete);
  // Each add-menu item follows editing, independently of its own onUpdate.
  for (QAction *a : pmAddSourceMenu->actions()) a->setEnabled(editing);
  for (QAction *a : pmGridMenu->actions()) static_cast<hv::ui::Action *>(a)->update();
}

// Commands run only while the frame and its window are both shown, so a shortcut that reaches a
// hidden frame does nothing.
bool TfraAttachments::OnScreen() const { return isVisible() && window()->isVisible(); }

void TfraAttachments::SetFocus() {
  setFocus();
  if (wdgrAttachments->isVisible() && wdgrAttachments->isEnabled() && wdgrAttachments->focusPolicy() != Qt::NoFocus)
    wdgrAttachments->setFocus();
}

// The actions are refreshed first so the check sees the current row and holds. The return value
// tells the filter whether the key was used. Insert adds from a file and Ctrl+V adds the clipboard
// image. While Add is disabled both keys pass on untouched.
bool TfraAttachments::KeyUp(int key, Qt::KeyboardModifiers modifiers) {
  UpdateActions();
  if (!actAdd->isEnabled()) return false;
  if (key == Qt::Key_Insert) {
    actAddFromFile->execute();
    return true;
  }
  if (key == Qt::Key_V && (modifiers & Qt::ControlModifier)) {
    actAddImageFromClipboard->execute();
    return true;
  }
  return false;
}

// Filters key presses from the tool buttons and the grid. KeyUp gets first pick. On the grid only,
// unmodified Return or Enter opens the row and Delete deletes it, through the actions' handlers,
// which make their own checks and ask for confirmation.
bool TfraAttachments::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (KeyUp(k->key(), k->modifiers())) return true;
    if (watched == wdgrAttachments && k->modifiers() == Qt::NoModifier) {
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        actOpen->execute();
        return true;
      }
      if (k->key() == Qt::Key_Delete) {
        actDelete->execute();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfraAttachments::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // Keeps the panel centred while it is shown; a hidden panel is placed again when WithProgress
  // shows it.
  if (pnlProgress->isVisible()) pnlProgress->move((width() - pnlProgress->width()) / 2, (height() - pnlProgress->height()) / 2);
}

void TfraAttachments::tbAddClick() {
  if (!OnScreen()) return;
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  // The add menu drops down from the button's bottom-left corner.
  pmAddSourceMenu->popup(tbAdd->mapToGlobal(QPoint(0, tbAdd->height())));
}

// Shows the panel at 0%, at least 260 pixels wide or a third of the frame (900 wide gives 300),
// and centred. The panel is repainted at once, and again on each progress call, because the work
// runs on the GUI thread without returning to the event loop. The scope guard hides the panel even
// when the work throws.
void TfraAttachments::WithProgress(const std::function<void(const TNvProgressEvent &)> &work) {
  hv::ui::BusyCursor busy;
  pnlProgress->resize(qMax(260, width() / 3), pnlProgress->sizeHint().height());
  pnlProgress->move((width() - pnlProgress->width()) / 2, (height() - pnlProgress->height()) / 2);
  ProgressBar->setValue(0);
  lblProgress->setText(QStringLiteral("Processing attachment..."));
  pnlProgress->show();
  pnlProgress->raise();
  repaint();
  auto hide = qScopeGuard([this] { pnlProgress->hide(); });
  work([this](QObject *, quint8 percent, const QString &message) {
    ProgressBar->setValue(percent);
    lblProgress->setText(message);
    pnlProgress->repaint();
  });
}

// Wraps the work in one transaction on the frame's connection and commits only when all of it
// succeeds. On any exception the transaction is rolled back if it is still open, and the list is
// reread. A failure of that reread is swallowed, so the original exception is the one rethrown.
// With three files, a failure on the third also undoes the first two records.
void TfraAttachments::TransferInTransaction(const std::function<void(const TNvProgressEvent &)> &work) {
  hv::db::Connection *c = Connection();
  c->startTransaction();
  try {
    WithProgress(work);
    c->commit();
  } catch (...) {
    if (c->inTransaction()) c->rollback();
    try {
      FdtmAttachments->RefreshDataSet();  // the list shows the table as it is again
    } catch (...) {
    }
    throw;
  }
}

// A size above the dialect's limit is refused with a message naming the file, and false is
// returned. Sizes at or under the limit pass.
bool TfraAttachments::CheckAttachmentSize(const QString &FileName, qint64 Size) {
  if (Size <= hv::attachments::LargestStorableAttachment(Connection()->dialect())) return true;
  hv::ui::showMessage(QStringLiteral("[%1] is too large to be added as an attachment.").arg(FileName));
  return false;
}

// Builds a heap dialog parented to the frame, using Qt's own widgets rather than the desktop's.
// When the dialog finishes, its directory is written back into `folder`, so the next dialog of
// that kind opens there. `folder` must outlive the dialog; OpenDialog and SaveDialog pass the
// members FOpenFolder and FSaveFolder.
QPointer<QFileDialog> TfraAttachments::NewFileDialog(const QString &title, const char *name, QString &folder) {
  auto *d = new QFileDialog(this, title);
  d->setObjectName(QLatin1String(name));
  d->setNameFilter(QStringLiteral("All files (*.*)"));
  d->setOption(QFileDialog::DontUseNativeDialog);
  if (!folder.isEmpty()) d->setDirectory(folder);
  connect(d, &QDialog::finished, this, [d, &folder] { folder = d->directory().absolutePath(); });
  return d;
}

QPointer<QFileDialog> TfraAttachments::OpenDialog() {
  QPointer<QFileDialog> d = NewFileDialog(QStringLiteral("File to attach"), "OpenDialog", FOpenFolder);
  d->setFileMode(QFileDialog::ExistingFiles);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  return d;
}

QPointer<QFileDialog> TfraAttachments::SaveDialog() {
  QPointer<QFileDialog> d = NewFileDialog(QStringLiteral("Save file as"), "SaveDialog", FSaveFolder);
  d->setFileMode(QFileDialog::AnyFile);
  d->setAcceptMode(QFileDialog::AcceptSave);
  return d;
}

void TfraAttachments::actAddFromFileExecute() {
  if (!OnScreen()) return;
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  QStringList chosen;
  {
    const QPointer<QFileDialog> dialog = OpenDialog();
    const auto gone = qScopeGuard([&] { delete dialog.data(); });
    // The QPointer check after exec catches a dialog that was destroyed while it ran. The guard
    // deletes a dialog that still exists when the block ends.
    if (dialog->exec() != QDialog::Accepted || !dialog) return;
    chosen = dialog->selectedFiles();
  }
  // The sizes are checked (and refused files named) before the
  // transaction starts, so that no message waits with the table held.
  QStringList accepted;
  for (const QString &file : std::as_const(chosen)) {
    const QFileInfo info(file);
    const qint64 size = info.exists() ? info.size() : -1;
    if (CheckAttachmentSize(file, size)) accepted << file;
  }
  if (accepted.isEmpty()) return;
  // Each accepted file gets a new record, then its contents, with the progress panel showing the
  // transfer.
  TransferInTransaction([&](const TNvProgressEvent &progress) {
    for (const QString &file : std::as_const(accepted)) {
      const QString key = FdtmAttachments->CreateAttachmentRecord();
      FdtmAttachments->LoadAttachmentFromFile(key, file, progress);
    }
  });
  SetFocus();
}

// Asks until the user cancels, which returns false, or enters a non-blank name without invalid
// characters. A blank or invalid entry just reopens the prompt with it. The accepted name is
// trimmed and given .jpg, so " photo.png " becomes "photo.jpg".
bool TfraAttachments::AskPictureName(const QString &prompt, QString &name) {
  for (;;) {
    if (!InputFileNameQuery(QStringLiteral("Filename"), prompt, name)) return false;
    if (name.trimmed().isEmpty() || FileNameHasInvalidChars(name)) continue;
    name = withJpegExtension(name.trimmed());
    return true;
  }
}

void TfraAttachments::StorePicture(const QByteArray &jpeg, const QString &name) {
  // The image is added directly through the module, without a transaction or progress panel of the
  // frame's own.
  FdtmAttachments->AddImageAttachment(jpeg, name);
  UpdateActions();
}

void TfraAttachments::actAddImageFromScannerExecute() {
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  QByteArray jpeg;
  {
    // The scanner window lives only in this block, so it is closed before the name is asked for. A
    // scan that gives no bytes adds nothing.
    TfrmScanImage scanner(nullptr);
    if (scanner.exec() != QDialog::Accepted) return;
    jpeg = scanner.GetJPEGImage();
  }
  if (jpeg.isEmpty()) return;
  QString name = QStringLiteral("ScannedImage.jpg");
  if (!AskPictureName(QStringLiteral("Enter a filename for the scanned image attachment."), name)) return;
  StorePicture(jpeg, name);
  SetFocus();
}

void TfraAttachments::actAddImageFromClipboardExecute() {
  if (!OnScreen()) return;
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) {
    ShowInformation(QStringLiteral("No bitmap images are in the clipboard."));
    return;
  }
  QString name = QStringLiteral("ClipboardImage.jpg");
  if (!AskPictureName(QStringLiteral("Enter a filename for the clipboard image attachment."), name)) return;
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  // Converted to 32-bit RGB first because JPEG has no alpha channel, then saved at quality 60 into
  // the byte array through the buffer.
  image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 60);
  StorePicture(jpeg, name);
  SetFocus();
}

void TfraAttachments::actAddURLExecute() {
  if (!OnScreen()) return;
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  QString url;
  // A cancelled prompt or a blank address adds nothing.
  if (!InputURLQuery(QStringLiteral("URL"), QStringLiteral("Enter URL"), url) || url.trimmed().isEmpty()) return;
  FdtmAttachments->AddURLAttachment(url);
  UpdateActions();
  SetFocus();
}

void TfraAttachments::actSoundExecute() {
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  // The recorder must be accepted before anything is stored. Its file and comments go into the new
  // row in the same transaction, so a failure rolls back both. After the commit the list is reread
  // and moved to the new row. An exception leaves before the reread, because TransferInTransaction
  // has already done it.
  TfrmSoundRcr recorder(nullptr);
  if (recorder.exec() != QDialog::Accepted) return;
  QString key;
  TransferInTransaction([&](const TNvProgressEvent &progress) {
    key = FdtmAttachments->CreateAttachmentRecord();
    if (FdtmAttachments->LoadAttachmentFromFile(key, recorder.Filename(), progress)) {
      TNvMSQuery *row = FdtmAttachments->qryOneAttachment;
      SetParamsAndOpen(row, QStringLiteral("UniqueKey"), key);
      row->edit();
      row->fieldByName(QStringLiteral("Comments")).setValue(recorder.Comments());
      row->post();
      row->close();
    }
  });
  FdtmAttachments->RefreshDataSet();
  FdtmAttachments->LocateAttachment(key);
  UpdateActions();
  SetFocus();
}

void TfraAttachments::actPictureExecute() {
  UpdateActions();
  if (!actAdd->isEnabled()) return;
  const hv::attachments::CameraCapture &capture = hv::attachments::cameraCapture();
  // An empty capture routine means none is installed; the menu item is hidden then, but the
  // command checks again.
  if (!capture) return;
  const QByteArray jpeg = capture(nullptr);
  if (jpeg.isEmpty()) return;
  QString name = QStringLiteral("CameraImage.jpg");
  if (!AskPictureName(QStringLiteral("Enter a filename for the captured image attachment."), name)) return;
  StorePicture(jpeg, name);
  SetFocus();
}

void TfraAttachments::actOpenExecute() {
  if (!OnScreen() || !HasRows()) return;
  const QString key = FdtmAttachments->CurrentAttachment().UniqueKey;
  try {
    // Only a failure to open a web address or file is shown here; any other exception propagates
    // to the caller.
    WithProgress([&](const TNvProgressEvent &progress) { FdtmAttachments->OpenAttachment(key, progress); });
  } catch (const ENvURLOpenError &e) {
    ShowError(e.Message());
  }
  SetFocus();
}

void TfraAttachments::actSaveAsExecute() {
  if (!OnScreen() || !HasRows()) return;
  // Copied by value, so the key and name stay those of the row chosen even if the list moves while
  // the dialog is open.
  const TNvAttachmentInfo current = FdtmAttachments->CurrentAttachment();
  QString path;
  {
    const QPointer<QFileDialog> dialog = SaveDialog();
    const auto gone = qScopeGuard([&] { delete dialog.data(); });
    // The suggested name lacks the characters CleanFileName removes, so "a:b?.txt" is offered as
    // "ab.txt".
    dialog->selectFile(TdtmAttachments::CleanFileName(current.FileName));
    if (dialog->exec() != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) return;
    path = dialog->selectedFiles().first();
  }
  WithProgress([&](const TNvProgressEvent &progress) { FdtmAttachments->SaveAttachmentToFile(current.UniqueKey, path, progress); });
  SetFocus();
}

void TfraAttachments::actDeleteExecute() {
  if (!OnScreen() || !HasRows()) return;
  UpdateActions();
  if (!actDelete->isEnabled()) return;
  if (!Confirm(QStringLiteral("Delete attachment?"))) return;
  // The guard refreshes the actions however the deletion ends, including when the error below is
  // rethrown.
  auto update = qScopeGuard([this] { UpdateActions(); });
  try {
    FdtmAttachments->qryAttachmentList->deleteRecord();
  } catch (const hv::db::RowNotChangedError &) {
    // Changed or deleted by another workstation since the list read it:
    // the list shows the table as it is now, then the officer is told.
    try {
      FdtmAttachments->RefreshDataSet();
    } catch (...) {
    }
    throw;
  }
  SetFocus();
}

void TfraAttachments::actEditCommentsExecute() {
  if (!OnScreen() || !HasRows()) return;
  UpdateActions();
  if (!actEditComments->isEnabled()) return;
  TNvMSQuery *list = FdtmAttachments->qryAttachmentList;
  const QString key = list->fieldByName(QStringLiteral("UniqueKey")).asString();
  // The row is put in edit state before the dialog opens. Cancel ends that edit, so the row is
  // never left in edit state.
  list->edit();
  QString comments = list->fieldByName(QStringLiteral("Comments")).asString();
  for (;;) {
    TCommentsMemoDialog dialog(this);
    dialog.memo->setPlainText(comments);
    if (dialog.exec() != QDialog::Accepted) {
      list->cancel();
      break;
    }
    comments = dialog.memo->toPlainText();
    try {
      list->fieldByName(QStringLiteral("Comments")).setValue(comments);
      list->post();
      FdtmAttachments->RefreshDataSet();
      break;
    } catch (const std::exception &e) {
      // The failed edit is cancelled first so the list returns to browsing before any message or
      // rethrow. Errors that are not refusals propagate unchanged.
      if (list->state() != hv::db::DataSetState::Browse) list->cancel();
      if (!hv::ui::isRefusal(e)) throw;
      // Another workstation changed (or deleted) the attachment since it
      // was read: told once, the list shows it as stored, and the officer's
      // comments are offered again over the row as it now is.
      hv::ui::caughtErrorBox(e, hv::ui::exceptionText(e));
      FdtmAttachments->RefreshDataSet();
      // Stops when the list is closed or empty, or when a different row is current after the
      // reread, because editing then would write the comments onto the wrong attachment.
      if (!list->active() || list->isEmpty() || list->fieldByName(QStringLiteral("UniqueKey")).asString() != key) break;
      list->edit();
    }
  }
  SetFocus();
}

void TfraAttachments::actRefreshExecute() {
  // A disabled frame ignores refresh even when the command is reached by its tool button.
  if (!OnScreen() || !isEnabled()) return;
  FdtmAttachments->RefreshDataSet();
  UpdateActions();
  SetFocus();
}

void TfraAttachments::ShowInformation(const QString &text) { hv::ui::informationBox(text); }

void TfraAttachments::ShowError(const QString &text) { hv::ui::errorBox(text); }

bool TfraAttachments::Confirm(const QString &text) {
  // True only for Yes; No or closing the box counts as a refusal.
  return hv::ui::messageDlg(text, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) == hv::ui::mrYes;
}

namespace {
// `value` is both the text shown at first and, after Ok, the text entered. On cancel it stays as
// it was and false is returned.
bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value, const char *name) {
  QInputDialog dialog(parent);
  dialog.setObjectName(QLatin1String(name));
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  dialog.setInputMode(QInputDialog::TextInput);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}
}  // namespace

bool TfraAttachments::InputFileNameQuery(const QString &caption, const QString &prompt, QString &value) {
  return inputQuery(this, caption, prompt, value, "InputFileNameQuery");
}

bool TfraAttachments::InputURLQuery(const QString &caption, const QString &prompt, QString &value) {
  return inputQuery(this, caption, prompt, value, "InputURLQuery");
}
