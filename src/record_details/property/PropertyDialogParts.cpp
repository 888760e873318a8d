/*
 * Two widgets for the property dialogs. The container picker shows two grids over the
 * inmate-container and available-container datasets of `dm` and keeps one chosen container id in
 * FSelectedContainerId. Row moves, a grid taking focus, the search and the public select calls all
 * choose through selectRowOf. A change of the id runs selectionChanged, which leaves a selection
 * in the chosen grid only and refreshes the label. quiet_ is set around record moves made by code,
 * so the grids' row-changed signals do not choose a row while that code is still working. The item
 * lists split items into those without an error message and those with one, and count the first
 * kind.
 */
#include "record_details/property/PropertyDialogParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"

using hv::db::DataSet;
using hv::ui::DataGrid;

namespace {

// A bold, underlined caption in the given colour (blue unless told otherwise).
QLabel *heading(const QString &text, QWidget *parent, const QColor &colour = QColor(Qt::blue)) {
  auto *l = new QLabel(text, parent);
  QFont f = l->font();
  f.setUnderline(true);
  f.setBold(true);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  return l;
}

DataGrid *containerGrid(DataSet &ds, const QString &caption, const char *name, QWidget *parent) {
  auto *g = new DataGrid(parent);
  g->setObjectName(QLatin1String(name));
  g->setDataSet(&ds);
  // The titles on two lines ("In use by this" over "inmate"); the grid
  // wide enough for its column, title and all in sight.
  g->setTitleLines(2);
  g->setColumns({hv::ui::DataColumn(QStringLiteral("CONTAINER"), 14, caption)});
  g->setMinimumHeight(120);
  // Column width, both frame edges, the row header when shown and the vertical scroll bar: the
  // grid is never narrower than its one column needs.
  g->setMinimumWidth(g->columnWidth(0) + 2 * g->frameWidth() +
                     (g->verticalHeader()->isHidden() ? 0 : g->verticalHeader()->sizeHint().width()) +
                     g->verticalScrollBar()->sizeHint().width());
  return g;
}

// The row of the grid's dataset whose container name starts with `text`
// (without regard to case); -1 when none.
int rowStartingWith(DataSet &ds, const QString &text) {
  // A closed dataset has no match.
  if (!ds.active()) return -1;
  // The field index is looked up once, outside the row loop.
  const int field = ds.fieldByName(QStringLiteral("CONTAINER")).index();
  for (int r = 0; r < ds.recordCount(); ++r)
    if (ds.valueAt(r, field).toString().trimmed().startsWith(text, Qt::CaseInsensitive)) return r;
  return -1;
}

}  // namespace

// ---- The container picker ------------------------------------------------------------

TPropertyContainerPicker::TPropertyContainerPicker(TdmPropertyCommon &dm, const QString &freeCaption, QWidget *parent)
    : QWidget(parent), dm_(dm) {
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Find Container"), this), 0, 0);
  txtSearch = new QLineEdit(this);
  txtSearch->setObjectName(QStringLiteral("txtSearch"));
  grid->addWidget(txtSearch, 0, 1);
  grdInmateContainers = containerGrid(dm.qryInmateContainers, QStringLiteral("In use by this inmate"),
                                      "grdInmateContainers", this);
  grdAvailableContainers = containerGrid(dm.qryAvailableContainers, freeCaption, "grdAvailableContainers", this);
  grid->addWidget(grdInmateContainers, 1, 0);
  grid->addWidget(grdAvailableContainers, 1, 1);
  lblSelectedContainer = new QLabel(this);
  lblSelectedContainer->setObjectName(QStringLiteral("lblSelectedContainer"));
  QFont f = lblSelectedContainer->font();
  f.setBold(true);
  lblSelectedContainer->setFont(f);
  grid->addWidget(lblSelectedContainer, 2, 0, 1, 2);

  // Setting or clearing the id runs selectionChanged; ClearSelection relies on this.
  FSelectedContainerId.OnValueChanged = [this] { selectionChanged(); };
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers}) {
    // A row move by the user chooses that row; moves made while quiet_ is set are ignored.
    connect(g, &DataGrid::currentRowChanged, this, [this, g](int) {
      if (!quiet_) selectRowOf(g);
    });
    // Focus events reach the grid itself and mouse presses reach its viewport, so both are
    // watched.
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
  }
  connect(txtSearch, &QLineEdit::textChanged, this, [this] { Search(); });
  UpdateLabel();
}

bool TPropertyContainerPicker::eventFilter(QObject *watched, QEvent *e) {
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers}) {
    // Tabbing into a grid chooses its current row, so focus switches the choice between the lists.
    if (e->type() == QEvent::FocusIn && watched == g && !quiet_) selectRowOf(g);
    if (e->type() == QEvent::MouseButtonPress && watched == g->viewport()) {
      // A click in a list puts the search aside without searching.
      const QSignalBlocker block(txtSearch);
      txtSearch->clear();
      txtSearch->setStyleSheet(QString());
    }
  }
  // The filter never swallows an event; each goes on to the grid.
  return QWidget::eventFilter(watched, e);
}

void TPropertyContainerPicker::selectRowOf(DataGrid *grid) {
  // Both grids are built on the datasets of `dm`, so dataSet() is not null here.
  DataSet &ds = *grid->dataSet();
  // A closed or empty list chooses nothing, and any earlier choice stays.
  if (!ds.active() || ds.isEmpty()) return;
  selectedGrid_ = grid;
  // The id comes from the dataset's current record, which is the row just moved to.
  const int id = ds.fieldByName(QStringLiteral("CONTAINERID")).asInteger();
  // The id may be unchanged while the grid differs, so selectionChanged is run directly to move
  // the highlight to this grid.
  if (FSelectedContainerId.HasValue() && FSelectedContainerId.Value() == id)
    selectionChanged();  // the same container, from the other list
  else
    FSelectedContainerId.SetValue(id);
}

void TPropertyContainerPicker::selectionChanged() {
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers})
    if (g != selectedGrid_ || !FSelectedContainerId.HasValue()) g->clearSelection();
  // The chosen grid highlights its dataset's current record.
  if (selectedGrid_ && FSelectedContainerId.HasValue()) selectedGrid_->selectRow(selectedGrid_->dataSet()->recNo());
  UpdateLabel();
}

void TPropertyContainerPicker::UpdateLabel() {
  // A non-empty override wins over both default texts; with no OverrideLabel set, only the
  // defaults are used.
  const QString override = OverrideLabel ? OverrideLabel() : QString();
  if (!override.isEmpty())
    lblSelectedContainer->setText(override);
  else if (!FSelectedContainerId.HasValue())
    lblSelectedContainer->setText(QStringLiteral("Please select container..."));
  else
    lblSelectedContainer->setText(QStringLiteral("Items will be stored in Container: ") + SelectedContainerName());
}

QString TPropertyContainerPicker::SelectedContainerName() const {
  // The name is read from the current record of the grid the choice came from.
  if (!FSelectedContainerId.HasValue() || !selectedGrid_) return {};
  DataSet &ds = *selectedGrid_->dataSet();
  if (!ds.active() || ds.isEmpty()) return {};
  return ds.fieldByName(QStringLiteral("CONTAINER")).asString().trimmed();
}

void TPropertyContainerPicker::SelectDefaultContainer() {
  // The inmate's own containers are tried before the free ones.
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers}) {
    DataSet &ds = *g->dataSet();
    if (ds.active() && !ds.isEmpty()) {
      // quiet_ keeps first() from choosing through the row-changed signal; the choice is made
      // once, just after.
      quiet_ = true;
      ds.first();
      quiet_ = false;
      selectRowOf(g);
      return;
    }
  }
  // Both lists closed or empty: nothing is chosen.
  ClearSelection();
}

void TPropertyContainerPicker::ClearSelection() {
  selectedGrid_ = nullptr;
  // Clearing a held id runs selectionChanged through the callback; with no id held it is called
  // directly, so the grids and label still refresh.
  if (FSelectedContainerId.HasValue())
    FSelectedContainerId.ClearValue();
  else
    selectionChanged();
}

bool TPropertyContainerPicker::SelectContainer(int containerId) {
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers}) {
    DataSet &ds = *g->dataSet();
    // A closed list is skipped, and the inmate's list is searched first; a null id reads as 0.
    if (!ds.active()) continue;
    const int field = ds.fieldByName(QStringLiteral("CONTAINERID")).index();
    for (int r = 0; r < ds.recordCount(); ++r)
      if (ds.valueAt(r, field).toInt() == containerId) {
        // The record is moved quietly, then chosen once by selectRowOf.
        quiet_ = true;
        ds.setRecNo(r);
        quiet_ = false;
        selectRowOf(g);
        return true;
      }
  }
  return false;
}

void TPropertyContainerPicker::Reload(int locationId, const QString &bookingNumber) {
  // Reopening the datasets moves their records; quiet_ keeps those moves from choosing rows.
  quiet_ = true;
  dm_.OpenFor(locationId, bookingNumber);
  quiet_ = false;
  // selectedGrid_ is cleared before the id, so selectionChanged clears both grids.
  selectedGrid_ = nullptr;
  FSelectedContainerId.ClearValue();
  SelectDefaultContainer();
}

void TPropertyContainerPicker::Search() {
  const QString text = txtSearch->text().trimmed();
  // An empty box goes back to the default container with a plain background.
  if (text.isEmpty()) {
    txtSearch->setStyleSheet(QString());
    SelectDefaultContainer();
    return;
  }
  // Yellow while the text only starts a name: "A1" finds "A10" and stays yellow; "A10" matches it
  // exactly and the background turns plain again.
  txtSearch->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
  for (DataGrid *g : {grdInmateContainers, grdAvailableContainers}) {
    DataSet &ds = *g->dataSet();
    const int row = rowStartingWith(ds, text);
    // No match in either list leaves the earlier choice and the yellow box.
    if (row < 0) continue;
    quiet_ = true;
    ds.setRecNo(row);
    quiet_ = false;
    selectRowOf(g);
    if (ds.fieldByName(QStringLiteral("CONTAINER")).asString().trimmed().compare(text, Qt::CaseInsensitive) == 0)
      txtSearch->setStyleSheet(QString());
    return;
  }
}

void TPropertyContainerPicker::SetInputsEnabled(bool on) {
  // Only the search box and the two grids; the label keeps its text.
  for (QWidget *w : {static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(grdInmateContainers),
                     static_cast<QWidget *>(grdAvailableContainers)})
    w->setEnabled(on);
}

// ---- The lists of chosen items -----------------------------------------------------

TPropertyItemLists::TPropertyItemLists(const QString &itemsCaption, const QString &errorsCaption,
                                       const QString &verb, QWidget *parent)
    : QWidget(parent), verb_(verb) {
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  // The errors part sits above the items part; Fill hides it when there are no errors.
  lblErrors = heading(errorsCaption, this, QColor(Qt::red));
  lblErrors->setObjectName(QStringLiteral("lblErrors"));
  lstErrors = new QListWidget(this);
  lstErrors->setObjectName(QStringLiteral("lstErrors"));
  // Both lists only display; nothing in them can be selected.
  lstErrors->setSelectionMode(QAbstractItemView::NoSelection);
  v->addWidget(lblErrors);
  v->addWidget(lstErrors, 1);
  auto *row = new QHBoxLayout;
  lblItems = heading(itemsCaption, this);
  lblItems->setObjectName(QStringLiteral("lblItems"));
  lblItemsCount = new QLabel(this);
  lblItemsCount->setObjectName(QStringLiteral("lblItemsCount"));
  lblItemsCount->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  row->addWidget(lblItems);
  row->addWidget(lblItemsCount, 1);
  v->addLayout(row);
  lstItems = new QListWidget(this);
  lstItems->setObjectName(QStringLiteral("lstItems"));
  lstItems->setSelectionMode(QAbstractItemView::NoSelection);
  v->addWidget(lstItems, 1);
}

void TPropertyItemLists::Fill(const QList<TItemForRelease> &items) {
  // Both lists are rebuilt from scratch on each call.
  lstErrors->clear();
  lstItems->clear();
  // Descriptions of refused items take the palette's disabled text colour.
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (const TItemForRelease &item : items) {
    if (item.ErrorMessage.isEmpty()) {
      lstItems->addItem(item.ItemDescription);
      continue;
    }
    // Each refused item adds two rows to the errors list: its description, then its indented
    // reason.
    auto *description = new QListWidgetItem(item.ItemDescription, lstErrors);
    description->setForeground(grey);
    auto *reason = new QListWidgetItem(QStringLiteral("      ") + item.ErrorMessage, lstErrors);
    reason->setForeground(QColor(Qt::red));
  }
  const int n = lstItems->count();
  // Only the items without an error are counted: 1 gives "1 item will be released.", 0 gives "0
  // items will be released.".
  lblItemsCount->setText(n == 1 ? QStringLiteral("1 item will be %1.").arg(verb_)
                                : QStringLiteral("%1 items will be %2.").arg(n).arg(verb_));
  const bool errors = lstErrors->count() > 0;
  lblErrors->setVisible(errors);
  lstErrors->setVisible(errors);
}

// Refused items are not counted.
int TPropertyItemLists::ItemCount() const { return lstItems->count(); }
