/*
 * Shows a dataset's records as rows through a DataSetModel and keeps the grid's current row and
 * the dataset's record in step. A change in the dataset runs followDataSet, and a row the officer
 * picks runs currentChanged, which moves the dataset; syncing_ stops either move from setting off
 * the other. The delegate draws each cell as an image, a check box or text, using colours from
 * cellStyle. The first change in a cell editor puts that row into edit before the value is
 * committed. In multi-select mode the marks are the selection model's selected rows, but each mark
 * changes only through officerMarks, so the handler can refuse it, and the marks can be kept as
 * key-field values across a reload. A header draws one- or two-line titles with group bands and
 * images, and a footer line below the rows draws per-field texts lined up with the header's
 * sections.
 */
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

#include "platform/ui/exceptions.h"
#include "platform/ui/shownvalue.h"
#include "platform/ui/refusal.h"
#include "platform/ui/textlimit.h"
#include "platform/ui/typedinput.h"

namespace hv::ui {

using hv::db::DataSet;
using hv::db::FieldType;

namespace {

// Space on each side of a cell's or footer's text, also used in width padding: 2 × 3 + 1 = 7
// pixels per column.
constexpr int kCellMargin = 3;

// Integer, large-integer and float fields are right-aligned in cells and in the footer; a column
// with no field counts as not numeric.
bool isNumeric(const hv::db::Field *f) {
  return f && (f->dataType() == FieldType::Integer || f->dataType() == FieldType::LargeInt ||
               f->dataType() == FieldType::Float);
}

// A cell editor's marks: its value is being given to it; the officer
// changed its value (the row went into edit); the row's edit was refused
// (the officer was told, the editor closes and takes nothing); its row's
// edit is being begun (from inside the editor's own key or arrow handling);
// the view let go of it meanwhile.
const char *const kLoading = "hvCellLoading";
const char *const kChanged = "hvCellChanged";
const char *const kRefused = "hvCellRefused";
const char *const kBeginning = "hvCellBeginning";
const char *const kLetGo = "hvCellLetGo";

// Holds only the grid; each call reads the column setup, field and style from the grid afresh.
class DataGridDelegate : public QStyledItemDelegate {
 public:
  explicit DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // Date-time columns edit as the column says: date and time, the date
  // alone or the time of day alone; other columns as Qt edits their type.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // A column with no field (null here) gets Qt's default editor for its data, like any non-date
    // column.
    const hv::db::Field *f = grid_->dataModel()->field(index.column());
    QWidget *editor = nullptr;
    if (!f || f->dataType() != FieldType::DateTime) {
      editor = QStyledItemDelegate::createEditor(parent, option, index);
      // A text cell takes no more than its column holds, typed or pasted.
      if (auto *line = qobject_cast<QLineEdit *>(editor); line && textLimit(f) > 0) line->setMaxLength(textLimit(f));
    } else {
      QDateTimeEdit *dateEditor = nullptr;
      switch (grid_->dataModel()->column(index.column()).dateTimeEditor) {
        case DateTimeEditor::Date: dateEditor = new QDateEdit(parent); break;
        case DateTimeEditor::Time: dateEditor = new QTimeEdit(parent); break;
        case DateTimeEditor::DateTime: dateEditor = new QDateTimeEdit(parent); break;
      }
      dateEditor->setObjectName(QStringLiteral("gridDateTimeEditor"));
      editor = dateEditor;
    }
    // Every editor gets the first-change hook before the view loads its value; setEditorData marks
    // the loading so that the signals fired while it loads are not counted as the officer's
    // change.
    if (editor) editAtFirstChange(editor, index);
    return editor;
  }
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    // What the officer typed stays while its row goes into edit (the row
    // is read again as the edit begins).
    if (editor->property(kChanged).toBool()) return;
    // Setting a spin box's or date editor's value emits valueChanged or dateTimeChanged; kLoading
    // makes the first-change hook ignore those.
    editor->setProperty(kLoading, true);
    auto *edit = qobject_cast<QDateTimeEdit *>(editor);
    if (!edit) {
      QStyledItemDelegate::setEditorData(editor, index);
    } else {
      // A cell without a valid date opens on today at midnight instead of an invalid date-time.
      const QDateTime v = index.data(Qt::EditRole).toDateTime();
      if (v.isValid()) edit->setDateTime(v);
      else edit->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    editor->setProperty(kLoading, false);
  }
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override {
    // kRefused is set from the first change until the edit has begun, so an editor closed
    // meanwhile, or one whose edit was refused, writes nothing to the model.
    if (editor->property(kRefused).toBool()) return;
    auto *edit = qobject_cast<QDateTimeEdit *>(editor);
    if (!edit) return QStyledItemDelegate::setModelData(editor, model, index);
    QDateTime v = edit->dateTime();
    // The column decides what is stored. With Date the time is dropped: 5 March picked gives 5
    // March 00:00. With Time, the time of day is stored on a fixed base date. With DateTime, the
    // editor's value is stored as it stands.
    switch (grid_->dataModel()->column(index.column()).dateTimeEditor) {
      case DateTimeEditor::Date: v = QDateTime(edit->date(), QTime(0, 0)); break;
      case DateTimeEditor::Time: v = QDateTime(QDate(1899, 12, 30), edit->time()); break;
      case DateTimeEditor::DateTime: break;
    }
    model->setData(index, v, Qt::EditRole);
  }
  // An editor whose change is still being handled (the box telling a
  // refused edit runs its own event loop, and the focus it takes closes the
  // editor) is deleted only once that handling is over: the key that
  // changed it is still being delivered to it.
  void destroyEditor(QWidget *editor, const QModelIndex &index) const override {
    // While editAtFirstChange is still handling a change, the view's request only marks kLetGo,
    // and the hook deletes the editor later with deleteLater.
    if (editor->property(kBeginning).toBool()) {
      editor->setProperty(kLetGo, true);
      return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  // The first change the officer makes in a cell editor (a key typed, a
  // step of a date's or a number's arrows) puts the cell's row into edit,
  // as the first key in any other data-aware editor does: its record lock
  // is taken, so the window shows the edit while the value waits in the
  // editor. A refused edit (the lock held elsewhere, the row gone, the
  // cell's value changed elsewhere since it was shown) is told once and the
  // editor closes, the cell showing the value as it stands.
  void editAtFirstChange(QWidget *editor, const QModelIndex &index) const {
    // A persistent index keeps the cell's row and column right if the model changes while a
    // refusal box runs its own event loop; the QPointer lets the hook see that the editor was
    // deleted meanwhile.
    const QPersistentModelIndex cell(index);
    QPointer<QWidget> guarded(editor);
    const auto changed = [this, guarded, cell] {
      // Runs once for each editor: a change made while loading, or any change after the first,
      // returns here at once.
      if (!guarded || guarded->property(kLoading).toBool() || guarded->property(kChanged).toBool()) return;
      guarded->setProperty(kChanged, true);
      DataSet *ds = grid_->dataSet();
      // With no dataset, or when the cell is gone, kChanged is set but no edit is begun and
      // kRefused is not set, so setModelData still writes the value.
      if (!ds || !cell.isValid()) return;
      // Marked refused until the edit began: the box telling a refusal
      // takes the focus, and the editor left meanwhile takes nothing.
      guarded->setProperty(kRefused, true);
      guarded->setProperty(kBeginning, true);
      bool ok = false;
      runGuarded([&] {
        // The dataset is moved to the cell's row first; when it will not move (another row's
        // pending edit did not post, say), the next check returns with ok still false.
        if (ds->recNo() != cell.row()) ds->setRecNo(cell.row());
        if (ds->recNo() != cell.row()) return;  // the dataset refused to move
        // A cell whose value another workstation changed since the grid
        // showed it takes no input (the stored value is shown).
        const BeginningEdit beginning;
        // A row already in edit needs nothing more. Otherwise editAsShown begins the edit for the
        // column's field, and its false result leaves the editor refused.
        ok = ds->pendingEdit() || editAsShown(*ds, grid_->dataModel()->column(cell.column()).fieldName);
      });
      // The refusal box's event loop may have deleted the editor; then nothing more is done.
      if (!guarded) return;
      // The refusal mark stays only on failure, so an edit that began lets the later commit write
      // the typed value.
      guarded->setProperty(kRefused, !ok);
      // Closed already when the box took the focus from it.
      if (!ok && guarded->isVisible() && !guarded->property(kLetGo).toBool())
        emit const_cast<DataGridDelegate *>(this)->closeEditor(guarded, QAbstractItemDelegate::RevertModelCache);
      guarded->setProperty(kBeginning, false);
      // Deleted once the key or step that changed it has been handled.
      if (guarded->property(kLetGo).toBool()) guarded->deleteLater();
    };
    // The change signals watched are textEdited of every line edit inside the editor (a spin
    // box's, a date editor's, an editable combo's) or of the editor itself, and the value signals
    // of date, spin and combo editors. The connections use the editor as context, so they end when
    // it is deleted.
    QList<QLineEdit *> lines = editor->findChildren<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) lines << line;
    for (QLineEdit *line : lines) connect(line, &QLineEdit::textEdited, editor, changed);
    if (auto *e = qobject_cast<QDateTimeEdit *>(editor)) connect(e, &QDateTimeEdit::dateTimeChanged, editor, changed);
    if (auto *e = qobject_cast<QSpinBox *>(editor)) connect(e, &QSpinBox::valueChanged, editor, changed);
    if (auto *e = qobject_cast<QDoubleSpinBox *>(editor)) connect(e, &QDoubleSpinBox::valueChanged, editor, changed);
    if (auto *e = qobject_cast<QComboBox *>(editor)) connect(e, &QComboBox::currentIndexChanged, editor, changed);
  }

  // Each cell is painted as an image, a check box or elided text, over a background from
  // cellStyle. A masked cell asks cellStyle for row -1, which returns the grid's default colours
  // without calling the handler.
  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    DataSetModel *m = grid_->dataModel();
    const int row = index.row(), col = index.column();
    const bool highlight = option.state & QStyle::State_Selected;
    const bool masked = m->isMasked(row, col);
    CellStyle st = masked ? grid_->cellStyle(-1, col, highlight) : grid_->cellStyle(row, col, highlight);
    p->save();
    p->fillRect(option.rect, st.background);
    // The mark column shows the row's mark from the selection, not the field's value; field names
    // are compared without regard to case.
    const bool markBox = !grid_->markColumn().isEmpty() &&
                         m->column(col).fieldName.compare(grid_->markColumn(), Qt::CaseInsensitive) == 0;
    const bool imageCell = !masked && !grid_->imageColumn().isEmpty() &&
                           m->column(col).fieldName.compare(grid_->imageColumn(), Qt::CaseInsensitive) == 0;
    if (imageCell) {
      const QPixmap pm = grid_->cellImage(row, col);
      if (!pm.isNull()) {
        const QSize size = pm.deviceIndependentSize().toSize();
        // The image is centred at its device-independent size, not scaled to the cell.
        const QRect target(QPoint(option.rect.center().x() - size.width() / 2, option.rect.center().y() - size.height() / 2),
                           size);
        p->drawPixmap(target, pm);
      }
    } else if ((markBox || m->isCheckBoxColumn(col)) && !masked) {
      QStyleOptionButton box;
      const QStyle *style = grid_->style();
      const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_);
      const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, grid_);
      // The indicator takes the style's own size, centred in the cell.
      box.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
      const bool on = markBox ? grid_->isRowMarked(row) : m->isChecked(row, col);
      // Drawn enabled and on or off only; the painted box takes no clicks itself.
      box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
      box.palette = option.palette;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, grid_);
    } else {
      const QString text = m->displayText(row, col);
      const QRect r = option.rect.adjusted(kCellMargin, 1, -kCellMargin, -1);
      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
      // A masked cell's text sits at the top left; numbers are right-aligned and other text
      // left-aligned, vertically centred.
      if (masked)
        align = Qt::AlignLeft | Qt::AlignTop;
      else if (isNumeric(m->field(col)))
        align = Qt::AlignRight | Qt::AlignVCenter;
      p->setFont(st.font);
      p->setPen(st.foreground);
      // Text too wide for the cell, less its margins, is cut with an ellipsis at the right.
      p->drawText(r, int(align), QFontMetrics(st.font).elidedText(text, Qt::ElideRight, r.width()));
    }
    p->restore();
  }

 private:
  DataGrid *grid_;
};

}  // namespace

// ---------------------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent),
      model_(new DataSetModel(this)),
      header_(new DataGridHeader(this)),
      footer_(new DataGridFooter(this)) {
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(new DataGridDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // No click, double click or key opens a cell editor on its own.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  // Tab moves on to the window's next control, as in every other control;
  // the arrow keys move within the grid.
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  // Rows are the font's height plus 6 pixels and cannot be resized; changeEvent keeps this after a
  // font change.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  header_->setSectionsMovable(false);
  header_->setHighlightSections(false);
  header_->setSortIndicatorShown(false);
  // Titles take no clicks until setTitleButtons turns them on.
  header_->setSectionsClickable(false);
  header_->setStretchLastSection(false);
  // The selected row stays marked while another window has focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  // After the rows are read again, the order is: widths recalculated, kept marks selected again
  // from their key values, the dataset's record made current, the footer repainted, and a fit
  // queued.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyColumnWidths();
    restoreMarks();
    followDataSet();
    footer_->update();
    refitLater();
  });
  // A row added or changed (a new record posted) may be wider than the
  // rows measured before.
  connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::refitLater);
  connect(model_, &QAbstractItemModel::dataChanged, this, &DataGrid::refitLater);
  // Each selection change updates the kept key values, so marks outlive a reload.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::rememberMarks);
  // A cell being edited gives its field the value when the editor closes;
  // an action started meanwhile (a button's Alt key, a menu item) closes
  // it first, as leaving it would.
  registerTypedInput(
      this, [this] { return state() == QAbstractItemView::EditingState; },
      [this] {
        // The open editor is the focus widget's ancestor that is a direct child of the viewport;
        // failing that, the first visible direct child of the viewport. The editor is committed
        // and closed, and the hook answers true in every case, so the action goes ahead even when
        // setModelData wrote nothing.
        QWidget *editor = nullptr;
        for (QWidget *w = QApplication::focusWidget(); w && !editor; w = w->parentWidget())
          if (w->parentWidget() == viewport()) editor = w;
        const auto children = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : children)
          if (!editor && w->isVisible()) editor = w;
        if (editor) {
          commitData(editor);
          closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        return true;
      });
  footer_->hide();
  // The footer mirrors the header's sections, so it repaints whenever scrolling or resizing moves
  // them.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
  // Rows added or removed can change which row holds the dataset's record, so the grid follows it
  // again.
  connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::followDataSet);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::followDataSet);
}

DataGrid::~DataGrid() {
  // The typed-input hook is removed so that no action calls a grid being destroyed; links_ holds
  // only the connection to the dataset.
  unregisterTypedInput(this);
  for (const auto &c : links_) disconnect(c);
}

void DataGrid::setDataSet(DataSet *ds) {
  // Earlier dataset connections are dropped first, so only the new dataset moves the grid.
  for (const auto &c : links_) disconnect(c);
  links_.clear();
  model_->setDataSet(ds);
  if (ds) links_ << connect(ds, &DataSet::currentChanged, this, [this] { followDataSet(); });
  followDataSet();
}

DataSet *DataGrid::dataSet() const { return model_->dataSet(); }

void DataGrid::setColumns(const QList<DataColumn> &columns) { model_->setColumns(columns); }

void DataGrid::setTitleLines(int lines) {
  // Only 1 or 2 lines are used: 3 becomes 2 and 0 becomes 1. The header's height then comes from
  // sectionSizeFromContents.
  titleLines_ = qBound(1, lines, 2);
  applyColumnWidths();
  header_->setMinimumHeight(0);
  header_->resizeSections(QHeaderView::Interactive);
  header_->updateGeometry();
  header_->viewport()->update();
  updateGeometries();
}

void DataGrid::setTitleButtons(bool on) {
  titleButtons_ = on;
  header_->setSectionsClickable(on);
}

void DataGrid::setTitleImages(const QList<QPixmap> &images) {
  titleImages_ = images;
  header_->viewport()->update();
}

int DataGrid::titleImageOf(int column) const {
  // -1 means no image: no handler, a column out of range, or a handler index outside titleImages_
  // (3 with two images gives -1).
  if (!onCalcTitleImage || column < 0 || column >= model_->columnCount()) return -1;
  int image = -1;
  runGuarded([&] { image = onCalcTitleImage(const_cast<DataGrid &>(*this), model_->column(column).fieldName); });
  return (image >= 0 && image < titleImages_.size()) ? image : -1;
}

void DataGrid::setMultiSelect(bool on) {
  // Asking for the mode already set changes nothing and keeps the marks.
  if (on == multiSelect()) return;
  // The current row is no mark: switching starts with none.
  setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  // Switching clears every mark; in single mode the current row is selected again so it stays
  // highlighted.
  selectionModel()->clearSelection();
  anchorRow_ = -1;
  if (!on) {
    const QModelIndex current = currentIndex();
    if (current.isValid())
      selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

bool DataGrid::multiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }

// Row numbers in ascending order, whatever order they were marked in.
QList<int> DataGrid::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex &i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

int DataGrid::markedCount() const { return int(selectionModel()->selectedRows().size()); }

bool DataGrid::isRowMarked(int row) const {
  // A row outside the model counts as unmarked.
  return row >= 0 && row < model_->rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void DataGrid::setRowMarked(int row, bool marked) {
  // Out-of-range rows and rows already in the wanted state are left alone, and no selection signal
  // is emitted.
  if (row < 0 || row >= model_->rowCount() || isRowMarked(row) == marked) return;
  selectionModel()->select(model_->index(row, 0),
                           (marked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                               QItemSelectionModel::Rows);
}

void DataGrid::markAllRows() {
  const int rows = model_->rowCount(), cols = model_->columnCount();
  if (rows == 0 || cols == 0) return;
  // A single selection range over every cell, so one selectionChanged covers every row.
  selectionModel()->select(QItemSelection(model_->index(0, 0), model_->index(rows - 1, cols - 1)),
                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DataGrid::unmarkAllRows() { selectionModel()->clearSelection(); }

QString DataGrid::keyOf(int row, int fieldIndex) const {
  DataSet *ds = dataSet();
  // Model row n is read as dataset record n; with the dataset closed or the row out of range the
  // answer is an empty text.
  if (!ds || !ds->active() || fieldIndex < 0 || row < 0 || row >= ds->recordCount()) return {};
  return ds->valueAt(row, fieldIndex).toString();
}

QStringList DataGrid::markedValues(const QString &fieldName) const {
  QStringList values;
  DataSet *ds = dataSet();
  const hv::db::Field *f = ds ? ds->findField(fieldName) : nullptr;
  if (!f) return values;
  // One value per marked row, in row order; equal values are not merged.
  for (int row : selectedRows()) values << keyOf(row, f->index());
  return values;
}

void DataGrid::markRowsWithValues(const QString &fieldName, const QStringList &values) {
  DataSet *ds = dataSet();
  const hv::db::Field *f = ds ? ds->findField(fieldName) : nullptr;
  // An unknown field or an empty list marks nothing, and Select only adds, so the marks already
  // made stay.
  if (!f || values.isEmpty()) return;
  const QSet<QString> wanted(values.begin(), values.end());
  QItemSelection marks;
  const int cols = model_->columnCount();
  for (int row = 0; row < model_->rowCount(); ++row)
    if (wanted.contains(keyOf(row, f->index())))
      marks.select(model_->index(row, 0), model_->index(row, qMax(0, cols - 1)));
  if (!marks.isEmpty()) selectionModel()->select(marks, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DataGrid::setMarkKeyField(const QString &fieldName) {
  markKeyField_ = fieldName;
  // The kept values start as the present marks of the new key field; an empty name keeps none.
  const QStringList values = fieldName.isEmpty() ? QStringList() : markedValues(fieldName);
  keptMarks_ = QSet<QString>(values.begin(), values.end());
}

// The marks as values of the key field, kept up to date with every change
// so that they are known when the rows are read again (a reload clears the
// selection without a signal, so the kept values stay).
void DataGrid::rememberMarks(const QItemSelection &selected, const QItemSelection &deselected) {
  // restoreMarks selects from keptMarks_ itself, so restoring_ keeps that selection from being
  // recorded again.
  if (restoring_ || markKeyField_.isEmpty()) return;
  DataSet *ds = dataSet();
  const hv::db::Field *f = ds ? ds->findField(markKeyField_) : nullptr;
  if (!f) return;
  // Unmarked rows are removed from the kept values first, then marked rows added.
  for (const QItemSelectionRange &r : deselected)
    for (int row = r.top(); row <= r.bottom(); ++row) keptMarks_.remove(keyOf(row, f->index()));
  for (const QItemSelectionRange &r : selected)
    for (int row = r.top(); row <= r.bottom(); ++row) keptMarks_.insert(keyOf(row, f->index()));
}

void DataGrid::restoreMarks() {
  if (markKeyField_.isEmpty() || keptMarks_.isEmpty()) return;
  // While restoring_ is set, values with no row in the new rows are not dropped from keptMarks_,
  // so those marks come back on a later reload that brings their rows back.
  const QStringList values(keptMarks_.begin(), keptMarks_.end());
  restoring_ = true;
  markRowsWithValues(markKeyField_, values);
  restoring_ = false;
}

void DataGrid::setMarkColumn(const QString &fieldName) {
  markColumn_ = fieldName;
  viewport()->update();
}

// Returns true only when the row's mark actually changed. The handler may refuse through accept;
// the row's DisplayRow is held while it runs, and if runGuarded does not finish the handler,
// nothing is marked.
bool DataGrid::officerMarks(int row, bool marked) {
  if (row < 0 || row >= model_->rowCount() || isRowMarked(row) == marked) return false;
  bool accept = true;
  if (onMultiSelectRecord) {
    DataSet *ds = dataSet();
    std::optional<DataSet::DisplayRow> shown;
    if (ds && ds->active() && row < ds->recordCount()) shown.emplace(*ds, row);
    bool ran = false;
    runGuarded([&] {
      onMultiSelectRecord(*this, row, marked, accept);
      ran = true;
    });
    if (!ran) return false;
  }
  if (!accept) return false;
  setRowMarked(row, marked);
  return true;
}

void DataGrid::officerMarksRange(int from, int to) {
  // The range is inclusive and may be given in either order; each row goes through officerMarks,
  // so the handler can refuse single rows, and marksChanged is emitted once.
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int row = qMax(0, from); row <= to && row < model_->rowCount(); ++row) changed |= officerMarks(row, true);
  if (changed) emit marksChanged();
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex &index, const QEvent *event) const {
  // Marks change only through officerMarks, so that the handler hears of
  // each one.
  if (multiSelect()) return QItemSelectionModel::NoUpdate;
  // In multi-select mode the view's own clicks and keys never change the selection.
  return QTableView::selectionCommand(index, event);
}

void DataGrid::mousePressEvent(QMouseEvent *e) {
  // The clicked index is taken before the base class handles the press, which may move the current
  // row.
  const QModelIndex index = indexAt(e->position().toPoint());
  QTableView::mousePressEvent(e);
  if (!multiSelect() || !index.isValid() || e->button() != Qt::LeftButton) return;
  const int row = index.row();
  // Shift-click marks every row from the anchor to the clicked row; the anchor stays, and no row
  // is unmarked.
  if ((e->modifiers() & Qt::ShiftModifier) && anchorRow_ >= 0) {
    officerMarksRange(anchorRow_, row);
    return;
  }
  anchorRow_ = row;
  // With clickReplacesMarks_, a plain click leaves only the clicked row marked: with marks on 2
  // and 5, a click on 7 unmarks 2 and 5 and marks 7, and marksChanged is emitted once. Ctrl-click
  // toggles as usual.
  if (clickReplacesMarks_ && !(e->modifiers() & Qt::ControlModifier)) {
    bool changed = false;
    for (int other : selectedRows())
      if (other != row) changed |= officerMarks(other, false);
    changed |= officerMarks(row, true);
    if (changed) emit marksChanged();
    return;
  }
  // A plain click toggles the row's mark.
  if (officerMarks(row, !isRowMarked(row))) emit marksChanged();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  QTableView::mouseDoubleClickEvent(e);
  // Only a double click on the row that is now current activates it; if the row change was
  // refused, the current row differs and nothing is emitted.
  if (e->button() == Qt::LeftButton && index.isValid() && index.row() == currentIndex().row())
    emit rowActivated(index.row());
}

void DataGrid::keyPressEvent(QKeyEvent *e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Enter, with at most the keypad modifier, activates the current row only when something listens
  // to rowActivated; otherwise it goes to the base class.
  if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid() &&
      isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowActivated))) {
    e->accept();
    emit rowActivated(currentIndex().row());
    return;
  }
  if (!multiSelect()) {
    QTableView::keyPressEvent(e);
    return;
  }
  const int before = currentIndex().row();
  // Space toggles the current row's mark and makes that row the anchor for Shift moves.
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
    if (before >= 0) {
      anchorRow_ = before;
      if (officerMarks(before, !isRowMarked(before))) emit marksChanged();
    }
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
  const int after = currentIndex().row();
  const bool vertical = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp ||
                        e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Home || e->key() == Qt::Key_End;
  // A Shift move up or down marks from the anchor to the new row. With no anchor, the row left
  // becomes one: current 3 and Shift+Down marks rows 3 and 4.
  if ((e->modifiers() & Qt::ShiftModifier) && vertical && after >= 0 && after != before) {
    if (anchorRow_ < 0) anchorRow_ = qMax(0, before);
    officerMarksRange(anchorRow_, after);
  }
}

// ---------------------------------------------------------------------------
// Footers

void DataGrid::setFooterVisible(bool on) {
  footerVisible_ = on;
  updateGeometries();
}

void DataGrid::setFooterText(const QString &fieldName, const QString &text) {
  // Field names are upper-cased, so footer texts are found regardless of case.
  footerTexts_.insert(fieldName.toUpper(), text);
  footer_->update();
}

QString DataGrid::footerText(const QString &fieldName) const { return footerTexts_.value(fieldName.toUpper()); }

void DataGrid::clearFooterTexts() {
  footerTexts_.clear();
  footer_->update();
}

QRect DataGrid::footerRect(int column) const { return footer_->cellRect(column); }

void DataGrid::updateGeometries() {
  QTableView::updateGeometries();
  // The base class sets the margins for the titles alone; the footer takes
  // a line below the rows, above the horizontal scroll bar.
  const QMargins m = viewportMargins();
  // The footer takes a line of its own height below the viewport, and the margin is set only when
  // it differs.
  const int bottom = footerVisible_ ? footer_->lineHeight() : 0;
  if (m.bottom() != bottom) setViewportMargins(m.left(), m.top(), m.right(), bottom);
  if (footerVisible_) {
    const QRect vg = viewport()->geometry();
    footer_->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), bottom);
    footer_->show();
    footer_->update();
  } else {
    footer_->hide();
  }
}

QRect DataGrid::titleRect(int column) const { return header_->titleRect(column); }

QRect DataGrid::groupTitleRect(int column) const { return header_->groupTitleRect(column); }

void DataGrid::applyColumnWidths() {
  // A width in characters times the width of "0", at least the title's width, plus 7 pixels of
  // padding: 10 characters at 7 px gives max(70, title) + 7.
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int pad = 2 * kCellMargin + 1;
  const auto cols = model_->columns();
  // A column is never narrower than its title: a title cut short names
  // no column.
  for (int c = 0; c < cols.size(); ++c)
    setColumnWidth(c, fit_ ? fittedWidth(c) : qMax(cols[c].width * digit, titleWidth(c, titleLines_ > 1)) + pad);
}

int DataGrid::titleWidth(int column, bool twoLines) const {
  const QFontMetrics fm(header_->font());
  const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  // For a title with no group on two lines, each split between words is tried: "Date of birth"
  // tries "Date | of birth" and "Date of | birth", and the smaller of the wider halves is kept.
  int width = fm.horizontalAdvance(title);
  if (twoLines && model_->column(column).groupTitle.isEmpty()) {
    // A title without a group takes both lines: split where its longer
    // line is shortest.
    const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
    for (int at = 1; at < words.size(); ++at)
      width = qMin(width, qMax(fm.horizontalAdvance(words.mid(0, at).join(u' ')),
                               fm.horizontalAdvance(words.mid(at).join(u' '))));
  }
  return width;
}

void DataGrid::refitLater() {
  // Fitted widths are measured again once the dataset's own handlers
  // (display texts) have run.
  if (!fit_ || fitPending_) return;
  fitPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fitPending_ = false;
        if (fit_) applyColumnWidths();
      },
      Qt::QueuedConnection);
}

void DataGrid::setFitTitlesOnTwoLines(bool on) {
  fitTwoLines_ = on;
  applyColumnWidths();
}

void DataGrid::setFitColumnsToContents(bool on) {
  fit_ = on;
  applyColumnWidths();
}

int DataGrid::fittedWidth(int column) const {
  // The width is the title's width plus padding, or the widest display text in the first 500 rows,
  // drawn in each row's own cellStyle font, whichever is larger. The content part is capped at 60
  // digit widths, but a wider title still wins.
  constexpr int kMaxChars = 60;
  constexpr int kMeasuredRows = 500;  // enough for a screenful and more
  const int pad = 2 * kCellMargin + 1;
  int width = titleWidth(column, fitTwoLines_ && titleLines_ > 1) + pad + 2;
  const int cap = kMaxChars * fontMetrics().horizontalAdvance(QLatin1Char('0')) + pad;
  int content = 0;
  // A check-box column needs only the indicator's width.
  if (model_->isCheckBoxColumn(column)) {
    content = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + pad;
  } else {
    const int rows = qMin(model_->rowCount(), kMeasuredRows);
    for (int r = 0; r < rows; ++r) {
      const QString text = model_->displayText(r, column);
      if (text.isEmpty()) continue;
      const QFont font = cellStyle(r, column, false).font;
      content = qMax(content, QFontMetrics(font).horizontalAdvance(text) + pad + 1);
    }
  }
  return qMax(width, qMin(content, cap));
}

CellStyle DataGrid::cellStyle(int row, int column, bool highlight) const {
  CellStyle st;
  const QPalette &pal = palette();
  // Active colours are used whether or not the grid has focus.
  st.background = pal.color(QPalette::Active, highlight ? QPalette::Highlight : QPalette::Base);
  st.foreground = pal.color(QPalette::Active, highlight ? QPalette::HighlightedText : QPalette::Text);
  st.font = font();
  DataSet *ds = dataSet();
  hv::db::Field *f = model_->field(column);
  // Defaults are returned for a masked cell (row -1), when no handler is set, and for a column
  // with no field or a row past the records.
  if (row < 0 || !onCalcCellColors || !ds || !f || row >= ds->recordCount()) return st;
  CellInfo info;
  info.row = row;
  info.column = column;
  info.field = f;
  info.fieldName = f->fieldName();
  info.highlight = highlight;
  // The row's DisplayRow is held while the handler fills in the style.
  DataSet::DisplayRow shown(*ds, row);
  runGuarded([&] { onCalcCellColors(const_cast<DataGrid &>(*this), info, st); });
  return st;
}

void DataGrid::followDataSet() {
  DataSet *ds = dataSet();
  // syncing_ keeps the resulting currentChanged from moving the dataset back.
  if (syncing_ || !ds || !selectionModel()) return;
  const int row = ds->active() ? ds->recNo() : -1;
  if (row < 0 || row >= model_->rowCount()) return;
  // Nothing happens when the row is already current and selected.
  if (currentIndex().row() == row && selectionModel()->isRowSelected(row, QModelIndex())) return;
  syncing_ = true;
  const int col = qMax(0, currentIndex().column());
  // In multi-select mode the current row moves without touching the marks.
  const auto flags = multiSelect() ? QItemSelectionModel::NoUpdate
                                   : (QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(model_->index(row, col), flags);
  scrollTo(model_->index(row, col));
  syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  DataSet *ds = dataSet();
  // Changes made by followDataSet, and moves to the record the dataset is already on, do not move
  // the dataset.
  if (syncing_ || !ds || !ds->active() || !current.isValid() || current.row() == ds->recNo()) return;
  bool moved = false;
  runGuarded([&] {
    // onBeforeRowChange is asked only while the dataset is not browsing; its false keeps the
    // dataset where it is.
    if (onBeforeRowChange && ds->state() != hv::db::DataSetState::Browse && !onBeforeRowChange(*this)) return;
    // The dataset is checked again, because the handler may have closed it or removed rows.
    if (!ds->active() || current.row() >= ds->recordCount()) return;
    ds->setRecNo(current.row());
    moved = true;
  });
  if (moved) {
    emit currentRowChanged(current.row());
  } else {
    // The dataset refused to move (a pending edit did not post): the grid
    // goes back to its record.
    syncing_ = false;
    // Queued, so that the base class finishes this change before the dataset's record is selected
    // again.
    QMetaObject::invokeMethod(this, &DataGrid::followDataSet, Qt::QueuedConnection);
  }
}

void DataGrid::changeEvent(QEvent *e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    // Row height and column widths are measured again in the new font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    applyColumnWidths();
  }
}

void DataGrid::setImageColumn(const QString &fieldName, const QHash<int, QPixmap> &images) {
  // An empty image map turns the image column off.
  imageColumn_ = images.isEmpty() ? QString() : fieldName;
  cellImages_ = images;
  viewport()->update();
}

QPixmap DataGrid::cellImage(int row, int column) const {
  if (imageColumn_.isEmpty() || column < 0 ||
      model_->column(column).fieldName.compare(imageColumn_, Qt::CaseInsensitive) != 0)
    return {};
  DataSet *ds = dataSet();
  hv::db::Field *f = model_->field(column);
  if (!ds || !f || row < 0 || row >= ds->recordCount()) return {};
  const QVariant v = ds->valueAt(row, f->index());
  if (v.isNull() || !v.isValid()) return {};
  bool ok = false;
  // The field's value is used as an integer key; a value that is not an integer shows no image.
  const int key = v.toInt(&ok);
  return ok ? cellImages_.value(key) : QPixmap();
}

// Drawn at twice the device pixel ratio onto a transparent pixmap, with no pen, so the caller's
// shapes are filled by its brush alone.
QPixmap DataGrid::paintTitleImage(const QSize &size, const std::function<void(QPainter &)> &paint) {
  const qreal ratio = 2.0;
  QPixmap pm(size * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  paint(p);
  return pm;
}

void DataGrid::titleClicked(const QString &name) {
  // Runs only when titles are buttons and a handler is set; the header is repainted because title
  // images may depend on the click.
  if (!titleButtons_ || !onTitleButtonClick || name.isEmpty()) return;
  runGuarded([&] { onTitleButtonClick(*this, name); });
  header_->viewport()->update();
}

// ---------------------------------------------------------------------------

DataGridFooter::DataGridFooter(DataGrid *grid) : QWidget(grid), grid_(grid) {}

int DataGridFooter::lineHeight() const { return fontMetrics().height() + 8; }

QRect DataGridFooter::cellRect(int logical) const {
  const QHeaderView *h = grid_->horizontalHeader();
  // Section positions are in viewport coordinates, so footer cells follow horizontal scrolling.
  if (logical < 0 || logical >= h->count()) return {};
  return QRect(h->sectionViewportPosition(logical), 0, h->sectionSize(logical), height());
}

void DataGridFooter::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QHeaderView *h = grid_->horizontalHeader();
  painter.fillRect(rect(), palette().color(QPalette::Button));
  // Columns are visited in view order; hidden sections and those scrolled out of sight are
  // skipped.
  for (int v = 0; v < h->count(); ++v) {
    const int logical = h->logicalIndex(v);
    if (h->isSectionHidden(logical)) continue;
    const QRect r = cellRect(logical);
    if (r.right() < 0 || r.left() > width()) continue;
    QStyleOptionHeader opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.section = logical;
    opt.state |= QStyle::State_Enabled;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
    const QString text = grid_->footerText(grid_->dataModel()->column(logical).fieldName);
    if (text.isEmpty()) continue;
    const Qt::Alignment align =
        (isNumeric(grid_->dataModel()->field(logical)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect textRect = r.adjusted(kCellMargin, 1, -kCellMargin, -1);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textRect, int(align), fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  }
}

// ---------------------------------------------------------------------------

DataGridHeader::DataGridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setDefaultAlignment(Qt::AlignCenter);
  // The press position decides the name: a press in a group's band gives the group title, and any
  // other press gives the column's field name.
  connect(this, &QHeaderView::sectionClicked, this, [this](int logical) {
    const QString name = groupTitleRect(logical).contains(pressPos_) ? groupOf(logical)
                                                                     : grid_->dataModel()->column(logical).fieldName;
    grid_->titleClicked(name);
  });
}

QString DataGridHeader::groupOf(int logical) const { return grid_->dataModel()->column(logical).groupTitle; }

bool DataGridHeader::grouped(int logical) const { return grid_->titleLines() > 1 && !groupOf(logical).isEmpty(); }

// A two-line header is split in half: group band above, column titles below.
int DataGridHeader::bandHeight() const { return height() / 2; }

QRect DataGridHeader::titleRect(int logical) const {
  QRect r(sectionViewportPosition(logical), 0, sectionSize(logical), height());
  if (grouped(logical)) r.setTop(bandHeight());
  return r;
}

QRect DataGridHeader::groupTitleRect(int logical) const {
  if (!grouped(logical)) return {};
  // The run of neighbouring columns (in view order) with the same group.
  const QString group = groupOf(logical);
  // The run is widened left and right over neighbouring columns, in view order, that have the same
  // group title.
  int first = visualIndex(logical), last = first;
  while (first > 0 && groupOf(logicalIndex(first - 1)) == group) --first;
  while (last + 1 < count() && groupOf(logicalIndex(last + 1)) == group) ++last;
  const int left = sectionViewportPosition(logicalIndex(first));
  const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
  return QRect(left, 0, right - left, bandHeight());
}

QSize DataGridHeader::sectionSizeFromContents(int logicalIndex) const {
  QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
  // Height is lines × (font height + 4) + 4: two lines at 13 px give 38.
  s.setHeight(grid_->titleLines() * (fontMetrics().height() + 4) + 4);
  return s;
}

void DataGridHeader::paintPanel(QPainter *painter, const QRect &rect, int logical) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logical;
  // The panel is drawn without text; the caller draws the title or group.
  opt.text.clear();
  opt.state |= QStyle::State_Enabled;
  opt.position = QStyleOptionHeader::Middle;
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QRect r = rect;
  // A grouped column's own panel takes only the lower half; paintEvent draws the band above.
  if (grouped(logicalIndex)) r.setTop(rect.top() + bandHeight());
  paintPanel(painter, r, logicalIndex);
  QRect textRect = r.adjusted(kCellMargin, 1, -kCellMargin, -1);
  const int image = grid_->titleImageOf(logicalIndex);
  if (image >= 0) {
    const QPixmap &pm = grid_->titleImages().at(image);
    const QSize size = pm.deviceIndependentSize().toSize();
    // The image sits at the right of the text area, vertically centred, and the text area ends 2
    // pixels before it.
    const QRect at(textRect.right() - size.width() + 1, textRect.center().y() - size.height() / 2, size.width(),
                   size.height());
    painter->drawPixmap(at, pm);
    textRect.setRight(at.left() - 2);
  }
  painter->save();
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->setFont(font());
  const QString title = grid_->dataModel()->column(logicalIndex).title;
  // Word wrap lets a title fill both lines of a two-line header.
  painter->drawText(textRect, int(Qt::AlignCenter | Qt::TextWordWrap), title);
  painter->restore();
}

void DataGridHeader::paintEvent(QPaintEvent *e) {
  QHeaderView::paintEvent(e);
  if (grid_->titleLines() < 2) return;
  QPainter painter(viewport());
  for (int v = 0; v < count(); ++v) {
    const int logical = logicalIndex(v);
    if (!grouped(logical)) continue;
    // Each band is drawn once, across the whole run, when its first column is reached.
    if (v > 0 && groupOf(logicalIndex(v - 1)) == groupOf(logical)) continue;  // drawn with the run's first column
    const QRect band = groupTitleRect(logical);
    paintPanel(&painter, band, logical);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(band.adjusted(kCellMargin, 1, -kCellMargin, -1), int(Qt::AlignCenter), groupOf(logical));
  }
}

void DataGridHeader::mousePressEvent(QMouseEvent *e) {
  // Stored before the base class emits sectionClicked, so the click handler knows whether the band
  // was hit.
  pressPos_ = e->position().toPoint();
  QHeaderView::mousePressEvent(e);
}

}  // namespace hv::ui
