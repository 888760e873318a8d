/*
 * Lists the saved searches of one program and officer, read from the SavedSearches table through
 * qrySavedSearches, and acts on them. Each list item owns its TNvSavedSearch, and the list sorts
 * items by name. Open (menu, double click or Enter) hands the state text to OnOpenSearch. Save,
 * rename and delete write through the same query: rename and delete first reread the list, then
 * find the search again by its unique key and move the query onto its row with LocateRow. That
 * needs an open query, so a frame with no connection shows nothing and changes nothing.
 */
#include "movement/faSavedSearches.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "movement/searchcontrols.h"
#include "foundation/db/translog.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

namespace hv::movement {

// A search made here takes its key from GenerateUniqueKey; searches read from the table use the
// three-argument constructor with their stored key.
TNvSavedSearch::TNvSavedSearch(const QString &AStateStr, const QString &ASummary)
    : TNvSavedSearch(AStateStr, ASummary, GenerateUniqueKey()) {}

TNvSavedSearch::TNvSavedSearch(const QString &AStateStr, const QString &ASummary, const QString &AUniqueKey)
    : StateStr(AStateStr), Summary(ASummary), UniqueKey(AUniqueKey) {}

namespace {

// These column names are used both to read rows in FillList and to write them in SaveSearch and
// RenameSearch.
const QString kSearchName = QStringLiteral("SearchName");
const QString kUniqueKey = QStringLiteral("UniqueKey");

// A list item that owns its saved search; items sort by name, any case.
class SavedSearchItem : public QListWidgetItem {
 public:
  // A type of its own lets SavedSearchOf tell these items from any other item before its
  // static_cast.
  static constexpr int Type = QListWidgetItem::UserType + 17;
  SavedSearchItem(const QString &name, std::unique_ptr<TNvSavedSearch> search)
      : QListWidgetItem(name, nullptr, Type), search_(std::move(search)) {
    // The list's edit triggers are off, so this flag only lets editItem, called from
    // RenameSelected and SaveSearch, open the in-place editor.
    setFlags(flags() | Qt::ItemIsEditable);
    setToolTip(SummaryToolTip(search_->Summary));
    setIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
  }
  TNvSavedSearch *search() const { return search_.get(); }
  // The list sorts itself with this operator, by text and not by number, so "Search 10" comes
  // before "search 2".
  bool operator<(const QListWidgetItem &other) const override {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }

 private:
  // The search is freed with its item, whether that happens through the list's clear() or through
  // delete.
  std::unique_ptr<TNvSavedSearch> search_;
};

// In-place rename: the name typed goes to the frame (by the search's key,
// once the editor has closed), never straight into the item.
class RenameDelegate : public QStyledItemDelegate {
 public:
  // Parented to the frame, so the delegate is destroyed with it.
  explicit RenameDelegate(TfraSavedSearches *frame) : QStyledItemDelegate(frame), frame_(frame) {}
  // The name cannot be typed longer than the column that stores it.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // While the column size is unknown (0), no length limit is set.
    if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && frame_->SearchNameMaxLength() > 0)
      edit->setMaxLength(frame_->SearchNameMaxLength());
    return editor;
  }
  // The model is never written: the item keeps its old text until RenameSearch has posted the new
  // name.
  void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override {
    const auto *edit = qobject_cast<QLineEdit *>(editor);
    const TNvSavedSearch *search = TfraSavedSearches::SavedSearchOf(frame_->lvSavedSearches->item(index.row()));
    if (!edit || !search) return;
    const QString key = search->UniqueKey, name = edit->text();
    QPointer<TfraSavedSearches> frame(frame_);
    // The call is deferred and captures the key and the typed text, not the item. RenameSearch
    // rereads the list, which deletes every item, and that must not happen while the editor is
    // still closing. The QPointer drops the call if the frame is gone by then.
    QTimer::singleShot(0, frame_, [frame, key, name] {
      if (frame) hv::ui::runGuarded([&] { frame->RenameSearch(frame->ItemOfKey(key), name); });
    });
  }

 private:
  TfraSavedSearches *frame_;
};

}  // namespace

TfraSavedSearches::TfraSavedSearches(QWidget *owner) : QWidget(owner), NvConfigInfo(this), qrySavedSearches(this) {
  setObjectName(QStringLiteral("fraSavedSearches"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gbSavedSearches = new QGroupBox(QStringLiteral("Saved Searches"), this);
  gbSavedSearches->setObjectName(QStringLiteral("gbSavedSearches"));
  layout->addWidget(gbSavedSearches);
  auto *inner = new QVBoxLayout(gbSavedSearches);
  lvSavedSearches = new QListWidget(gbSavedSearches);
  lvSavedSearches->setObjectName(QStringLiteral("lvSavedSearches"));
  lvSavedSearches->setSortingEnabled(true);
  // With no edit triggers, a click or key never starts a rename by itself.
  lvSavedSearches->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvSavedSearches->setSelectionMode(QAbstractItemView::SingleSelection);
  lvSavedSearches->setItemDelegate(new RenameDelegate(this));
  lvSavedSearches->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches Enter on the list, in eventFilter.
  lvSavedSearches->installEventFilter(this);
  inner->addWidget(lvSavedSearches);

  pmSavedSearches = new QMenu(this);
  pmSavedSearches->setObjectName(QStringLiteral("pmSavedSearches"));
  // Creates one menu action and runs its handler inside runGuarded.
  auto item = [&](QAction *&a, const char *name, const QString &caption, std::function<void()> run) {
    a = pmSavedSearches->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [run] { hv::ui::runGuarded(run); });
  };
  item(miOpen, "miOpen", QStringLiteral("Open"), [this] { OpenSelected(); });
  item(miDelete, "miDelete", QStringLiteral("Delete"), [this] { DeleteSelected(); });
  item(miRename, "miRename", QStringLiteral("Rename..."), [this] { RenameSelected(); });
  item(miRefresh, "miRefresh", QStringLiteral("Refresh"), [this] { RefreshSavedList(); });
  pmSavedSearches->setDefaultAction(miOpen);
  connect(lvSavedSearches, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { pmSavedSearches->popup(lvSavedSearches->viewport()->mapToGlobal(pos)); });
  connect(lvSavedSearches, &QListWidget::itemDoubleClicked, this,
          [this] { hv::ui::runGuarded([&] { OpenSelected(); }); });

  // After a rename the list has sorted the name into its place: bring it
  // into view.
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setSingleShot(true);
  scrollTimer_->setInterval(100);
  connect(scrollTimer_, &QTimer::timeout, this, [this] {
    if (QListWidgetItem *i = SelectedItem()) lvSavedSearches->scrollToItem(i);
  });

  qrySavedSearches.setObjectName(QStringLiteral("qrySavedSearches"));
  // The rows of one program and one officer; the parameters are bound in FillList. The open query
  // also holds the rows that rename and delete later locate and change.
  qrySavedSearches.setSql({QStringLiteral("SELECT"), QStringLiteral("  UniqueKey,"), QStringLiteral("  ProgramName,"),
                           QStringLiteral("  PerNo,"), QStringLiteral("  SearchName,"), QStringLiteral("  SearchState,"),
                           QStringLiteral("  SearchSummary"), QStringLiteral("FROM"), QStringLiteral("  SavedSearches"),
                           QStringLiteral("WHERE"), QStringLiteral("  ProgramName = :ProgramName AND"),
                           QStringLiteral("  PerNo = :PerNo"), QStringLiteral("ORDER BY"), QStringLiteral("  SearchName")});

  // The list starts white on black.
  SetUseWindowsFontsAndColors(false);
  // The executable's base name in capitals, for example "rms.exe" becomes "RMS". The connection is
  // not set yet, so the FillList this triggers leaves the list empty.
  SetProgramName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper());
  // On a mobile terminal, or without the access module, the query gets no connection and the list
  // stays empty.
  if (!NvConfigInfo.IsMobile() && dtmAccess) {
    qrySavedSearches.setConnection(dtmAccess->dbEmpMast);
    dtmAccess->AddAfterLoginEvent([this](QObject *) { AfterLogin(); }, this);
    // If someone is already signed in, the person number is taken now; later sign-ins arrive
    // through the event.
    if (!dtmAccess->UserName().isEmpty()) AfterLogin();
  }
}

TfraSavedSearches::~TfraSavedSearches() {
  // A frame being destroyed must not hear its list lose the focus.
  lvSavedSearches->removeEventFilter(this);
  // Removes every connection from the list's signals to this frame.
  disconnect(lvSavedSearches, nullptr, this, nullptr);
}

void TfraSavedSearches::AfterLogin() {
  // SetPerNo rereads the list for the signed-in officer.
  if (dtmAccess) SetPerNo(dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
}

hv::db::Connection *TfraSavedSearches::Connection() const { return qrySavedSearches.connection(); }

void TfraSavedSearches::SetConnection(hv::db::Connection *connection) {
  // The query is closed before switching connection; the list is not reread here.
  qrySavedSearches.close();
  qrySavedSearches.setConnection(connection);
}

void TfraSavedSearches::SetProgramName(const QString &name) {
  programName_ = name;
  LoadSearchList();
}

void TfraSavedSearches::SetPerNo(const QString &perNo) {
  perNo_ = perNo;
  LoadSearchList();
}

void TfraSavedSearches::SetVisible(bool visible) {
  visible_ = visible;
  setVisible(visible);
  gbSavedSearches->setVisible(visible);
  if (splitter_) splitter_->setVisible(visible);
  if (menuItem_) menuItem_->setText(visible ? QStringLiteral("Hide Saved Sea&rches") : QStringLiteral("Show Saved Sea&rches"));
}

void TfraSavedSearches::SetShowHideSavedSearchesMenuItem(QAction *item) {
  // The old item stops toggling this frame.
  if (menuItem_) disconnect(menuItem_, nullptr, this, nullptr);
  menuItem_ = item;
  if (!item) return;
  connect(item, &QAction::triggered, this, [this] { SetVisible(!visible_); });
  // Gives the new item the caption that matches the current visibility.
  SetVisible(visible_);
}

void TfraSavedSearches::SetSavedSearchesSplitter(QWidget *splitter) {
  splitter_ = splitter;
  if (splitter_) splitter_->setVisible(visible_);
}

void TfraSavedSearches::SetUseWindowsFontsAndColors(bool use) {
  useWindowsFontsAndColors_ = use;
  QPalette p = lvSavedSearches->palette();
  const QPalette system = QApplication::palette(lvSavedSearches);
  p.setColor(QPalette::Base, use ? system.color(QPalette::Base) : QColor(Qt::black));
  p.setColor(QPalette::Text, use ? system.color(QPalette::Text) : QColor(Qt::white));
  lvSavedSearches->setPalette(p);
}

TNvSavedSearch *TfraSavedSearches::SavedSearchOf(const QListWidgetItem *item) {
  // Items of any other type give null rather than a bad cast.
  if (!item || item->type() != SavedSearchItem::Type) return nullptr;
  return static_cast<const SavedSearchItem *>(item)->search();
}

QListWidgetItem *TfraSavedSearches::ItemOfKey(const QString &uniqueKey) const {
  // An empty key matches nothing, so RefreshSavedList with no selection falls through to its other
  // choices.
  if (uniqueKey.isEmpty()) return nullptr;
  for (int i = 0; i < lvSavedSearches->count(); ++i) {
    QListWidgetItem *item = lvSavedSearches->item(i);
    if (const TNvSavedSearch *s = SavedSearchOf(item); s && s->UniqueKey == uniqueKey) return item;
  }
  return nullptr;
}

QListWidgetItem *TfraSavedSearches::SelectedItem() const {
  QListWidgetItem *item = lvSavedSearches->currentItem();
  // The current item counts only while it is also selected.
  return item && item->isSelected() ? item : nullptr;
}

void TfraSavedSearches::FillList() {
  // Clearing deletes every item and its search, so callers copy any key or name they need before
  // calling FillList.
  lvSavedSearches->clear();
  qrySavedSearches.close();
  // Without a connection (a mobile terminal) the list stays empty.
  if (!qrySavedSearches.connection()) return;
  // The names listed in the string are matched, in order, to the values.
  SetParamsAndOpen(&qrySavedSearches, QStringLiteral("ProgramName;PerNo"), QVariantList{programName_, perNo_});
  for (qrySavedSearches.first(); !qrySavedSearches.eof(); qrySavedSearches.next()) {
    auto search = std::make_unique<TNvSavedSearch>(qrySavedSearches.fieldByName(QStringLiteral("SearchState")).asString(),
                                                   qrySavedSearches.fieldByName(QStringLiteral("SearchSummary")).asString(),
                                                   qrySavedSearches.fieldByName(kUniqueKey).asString());
    lvSavedSearches->addItem(new SavedSearchItem(qrySavedSearches.fieldByName(kSearchName).asString(), std::move(search)));
  }
}

void TfraSavedSearches::LoadSearchList() { FillList(); }

void TfraSavedSearches::RefreshSavedList() {
  // The key is copied now because FillList deletes the search it comes from.
  const TNvSavedSearch *selected = SavedSearchOf(SelectedItem());
  const QString key = selected ? selected->UniqueKey : QString();
  const int index = lvSavedSearches->currentRow();
  FillList();
  QListWidgetItem *item = ItemOfKey(key);
  // Otherwise the same row: for example, if row 3 was deleted elsewhere, row 3 now holds the next
  // search.
  if (!item && index >= 0 && index < lvSavedSearches->count()) item = lvSavedSearches->item(index);
  if (!item && lvSavedSearches->count() > 0) item = lvSavedSearches->item(lvSavedSearches->count() - 1);
  if (!item) return;
  lvSavedSearches->setCurrentItem(item);
  lvSavedSearches->scrollToItem(item);
}

bool TfraSavedSearches::LocateRow(const QString &uniqueKey) {
  // locate moves the query's current row onto the match; the edit and deleteRecord that follow act
  // on that row.
  return qrySavedSearches.active() && qrySavedSearches.locate(kUniqueKey, uniqueKey);
}

void TfraSavedSearches::SaveSearch(const QString &ASearchState, const QString &ASearchSummary) {
  // The reread makes the free-name check see the names the table holds now.
  RefreshSavedList();
  QString name;
  // For example, with "Search 1" and "search 2" taken, 1 and 2 match regardless of case, so the
  // name is "Search 3".
  for (int n = 1;; ++n) {
    name = QStringLiteral("Search %1").arg(n);
    if (lvSavedSearches->findItems(name, Qt::MatchFixedString).isEmpty()) break;  // any case
  }
  auto search = std::make_unique<TNvSavedSearch>(ASearchState, ASearchSummary);
  // The row first: a save that fails leaves no search in the list.
  qrySavedSearches.append();
  try {
    qrySavedSearches.fieldByName(kUniqueKey).setAsString(search->UniqueKey);
    qrySavedSearches.fieldByName(QStringLiteral("ProgramName")).setAsString(programName_);
    qrySavedSearches.fieldByName(QStringLiteral("PerNo")).setAsString(perNo_);
    qrySavedSearches.fieldByName(kSearchName).setAsString(name);
    qrySavedSearches.fieldByName(QStringLiteral("SearchState")).setAsString(ASearchState);
    qrySavedSearches.fieldByName(QStringLiteral("SearchSummary")).setAsString(ASearchSummary);
    qrySavedSearches.post();
  } catch (...) {
    qrySavedSearches.cancel();
    throw;
  }
  auto *item = new SavedSearchItem(name, std::move(search));
  lvSavedSearches->addItem(item);
  SetVisible(true);
  // Lets the frame, just shown, handle its pending events before its item is scrolled to and
  // edited.
  QCoreApplication::processEvents();
  lvSavedSearches->setCurrentItem(item);
  lvSavedSearches->scrollToItem(item);
  // When the edit ends, the delegate passes the typed name to RenameSearch.
  lvSavedSearches->editItem(item);
}

void TfraSavedSearches::OpenSelected() {
  const TNvSavedSearch *search = SavedSearchOf(SelectedItem());
  if (search && OnOpenSearch) OnOpenSearch(search->StateStr);
}

void TfraSavedSearches::RenameSelected() {
  if (QListWidgetItem *item = SelectedItem()) lvSavedSearches->editItem(item);
}

int TfraSavedSearches::SearchNameMaxLength() const {
  // The query must be open to know the column; otherwise 0, which means no limit.
  const hv::db::Field *f = qrySavedSearches.active() ? qrySavedSearches.findField(kSearchName) : nullptr;
  return f ? f->size() : 0;
}

void TfraSavedSearches::RenameSearch(QListWidgetItem *item, const QString &name) {
  const TNvSavedSearch *search = SavedSearchOf(item);
  const int maxLength = SearchNameMaxLength();
  // Cut first, then trimmed: with a limit of 10, "  Burglary cases" becomes "  Burglary" and then
  // "Burglary".
  const QString newName = (maxLength > 0 ? name.left(maxLength) : name).trimmed();
  // Only an exact match with the current name counts as unchanged, so a change of case alone goes
  // ahead.
  if (!search || newName.isEmpty() || newName == item->text()) return;
  // The search by its key, in the list as the table has it now.
  const QString key = search->UniqueKey, oldName = item->text();
  // The reread deletes `item` and its search, which is why the key and the old name were copied
  // first.
  RefreshSavedList();
  item = ItemOfKey(key);
  if (!item || !LocateRow(key)) {
    hv::ui::warningBox(QStringLiteral("The saved search \"%1\" no longer exists.").arg(oldName));
    return;
  }
  lvSavedSearches->setCurrentItem(item);
  // Every other search is checked, regardless of case: "search 3" is refused while "Search 3"
  // exists, but the item's own name is skipped.
  for (int i = 0; i < lvSavedSearches->count(); ++i) {
    const QListWidgetItem *other = lvSavedSearches->item(i);
    if (other != item && other->text().compare(newName, Qt::CaseInsensitive) == 0) {
      hv::ui::errorBox(QStringLiteral("A search with the name you specified already exists.") + QStringLiteral("\r\n") +
                       QStringLiteral("Specify a different search name."));
      return;
    }
  }
  // Edits the row that LocateRow made current.
  qrySavedSearches.edit();
  try {
    qrySavedSearches.fieldByName(kSearchName).setAsString(newName);
    qrySavedSearches.post();
  } catch (...) {
    qrySavedSearches.cancel();
    throw;
  }
  // The text is set only after the post succeeds; the list then sorts the item into place, and the
  // timer scrolls to it afterwards.
  item->setText(newName);
  scrollTimer_->start();
}

void TfraSavedSearches::DeleteSelected() {
  // The search the officer chose, by its key: the refresh may move it.
  const TNvSavedSearch *selected = SavedSearchOf(SelectedItem());
  if (!selected) return;
  const QString key = selected->UniqueKey;
  RefreshSavedList();
  QListWidgetItem *item = ItemOfKey(key);
  if (!item || !LocateRow(key)) return;
  // The row goes first; deleting the item then frees its search.
  qrySavedSearches.deleteRecord();
  delete item;
}

bool TfraSavedSearches::eventFilter(QObject *watched, QEvent *event) {
  // Enter on the list opens (Enter in the name being edited ends the edit).
  if (watched == lvSavedSearches && event->type() == QEvent::KeyPress && lvSavedSearches->hasFocus()) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      hv::ui::runGuarded([&] { OpenSelected(); });
      // Returning true consumes the key, so the list does not handle Enter itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace hv::movement
