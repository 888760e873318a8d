#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/ui/exceptions.h"

namespace hv::ui {

using hv::db::DataSet;
using hv::db::FieldType;

namespace {

constexpr int kCellMargin = 3;

bool isNumeric(const hv::db::Field *f) {
  return f && (f->dataType() == FieldType::Integer || f->dataType() == FieldType::LargeInt ||
               f->dataType() == FieldType::Float);
}

class DataGridDelegate : public QStyledItemDelegate {
 public:
  explicit DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    DataSetModel *m = grid_->dataModel();
    const int row = index.row(), col = index.column();
    const bool highlight = option.state & QStyle::State_Selected;
    const bool masked = m->isMasked(row, col);
    CellStyle st = masked ? grid_->cellStyle(-1, col, highlight) : grid_->cellStyle(row, col, highlight);
    p->save();
    p->fillRect(option.rect, st.background);
    if (m->isCheckBoxColumn(col) && !masked) {
      QStyleOptionButton box;
      const QStyle *style = grid_->style();
      const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_);
      const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, grid_);
      box.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
      box.state = QStyle::State_Enabled | (m->isChecked(row, col) ? QStyle::State_On : QStyle::State_Off);
      box.palette = option.palette;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, grid_);
    } else {
      const QString text = m->displayText(row, col);
      const QRect r = option.rect.adjusted(kCellMargin, 1, -kCellMargin, -1);
      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
      if (masked)
        align = Qt::AlignLeft | Qt::AlignTop;
      else if (isNumeric(m->field(col)))
        align = Qt::AlignRight | Qt::AlignVCenter;
      p->setFont(st.font);
      p->setPen(st.foreground);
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
    : QTableView(parent), model_(new DataSetModel(this)), header_(new DataGridHeader(this)) {
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(new DataGridDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  // Tab moves on to the window's next control, as in every other control;
  // the arrow keys move within the grid.
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  header_->setSectionsMovable(false);
  header_->setHighlightSections(false);
  header_->setSortIndicatorShown(false);
  header_->setSectionsClickable(false);
  header_->setStretchLastSection(false);
  // The selected row stays marked while another window has focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyColumnWidths();
    followDataSet();
    // Fitted widths are measured again once the dataset's own after-open
    // handlers (display texts) have run.
    if (fit_ && !fitPending_) {
      fitPending_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            fitPending_ = false;
            if (fit_) applyColumnWidths();
          },
          Qt::QueuedConnection);
    }
  });
  connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::followDataSet);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::followDataSet);
}

DataGrid::~DataGrid() {
  for (const auto &c : links_) disconnect(c);
}

void DataGrid::setDataSet(DataSet *ds) {
  for (const auto &c : links_) disconnect(c);
  links_.clear();
  model_->setDataSet(ds);
  if (ds) links_ << connect(ds, &DataSet::currentChanged, this, [this] { followDataSet(); });
  followDataSet();
}

DataSet *DataGrid::dataSet() const { return model_->dataSet(); }

void DataGrid::setColumns(const QList<DataColumn> &columns) { model_->setColumns(columns); }

void DataGrid::setTitleLines(int lines) {
  titleLines_ = qBound(1, lines, 2);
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
  if (!onCalcTitleImage || column < 0 || column >= model_->columnCount()) return -1;
  int image = -1;
  runGuarded([&] { image = onCalcTitleImage(const_cast<DataGrid &>(*this), model_->column(column).fieldName); });
  return (image >= 0 && image < titleImages_.size()) ? image : -1;
}

void DataGrid::setMultiSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

bool DataGrid::multiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }

QList<int> DataGrid::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex &i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

QRect DataGrid::titleRect(int column) const { return header_->titleRect(column); }

QRect DataGrid::groupTitleRect(int column) const { return header_->groupTitleRect(column); }

void DataGrid::applyColumnWidths() {
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const auto cols = model_->columns();
  for (int c = 0; c < cols.size(); ++c)
    setColumnWidth(c, fit_ ? fittedWidth(c) : cols[c].width * digit + 2 * kCellMargin + 1);
}

void DataGrid::setFitColumnsToContents(bool on) {
  fit_ = on;
  applyColumnWidths();
}

int DataGrid::fittedWidth(int column) const {
  constexpr int kMaxChars = 60;
  constexpr int kMeasuredRows = 500;  // enough for a screenful and more
  const int pad = 2 * kCellMargin + 1;
  const QFontMetrics fm(header_->font());
  const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  int width = fm.horizontalAdvance(title) + pad + 2;
  const int cap = kMaxChars * fontMetrics().horizontalAdvance(QLatin1Char('0')) + pad;
  int content = 0;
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
  st.background = pal.color(QPalette::Active, highlight ? QPalette::Highlight : QPalette::Base);
  st.foreground = pal.color(QPalette::Active, highlight ? QPalette::HighlightedText : QPalette::Text);
  st.font = font();
  DataSet *ds = dataSet();
  hv::db::Field *f = model_->field(column);
  if (row < 0 || !onCalcCellColors || !ds || !f || row >= ds->recordCount()) return st;
  CellInfo info;
  info.row = row;
  info.column = column;
  info.field = f;
  info.fieldName = f->fieldName();
  info.highlight = highlight;
  DataSet::DisplayRow shown(*ds, row);
  runGuarded([&] { onCalcCellColors(const_cast<DataGrid &>(*this), info, st); });
  return st;
}

void DataGrid::followDataSet() {
  DataSet *ds = dataSet();
  if (syncing_ || !ds || !selectionModel()) return;
  const int row = ds->active() ? ds->recNo() : -1;
  if (row < 0 || row >= model_->rowCount()) return;
  if (currentIndex().row() == row && selectionModel()->isRowSelected(row, QModelIndex())) return;
  syncing_ = true;
  const int col = qMax(0, currentIndex().column());
  const auto flags = multiSelect() ? QItemSelectionModel::NoUpdate
                                   : (QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(model_->index(row, col), flags);
  scrollTo(model_->index(row, col));
  syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  DataSet *ds = dataSet();
  if (syncing_ || !ds || !ds->active() || !current.isValid() || current.row() == ds->recNo()) return;
  bool moved = false;
  runGuarded([&] {
    ds->setRecNo(current.row());
    moved = true;
  });
  if (moved) {
    emit rowChosen(current.row());
  } else {
    // The dataset refused to move (a pending edit did not post): the grid
    // goes back to its record.
    syncing_ = false;
    QMetaObject::invokeMethod(this, &DataGrid::followDataSet, Qt::QueuedConnection);
  }
}

void DataGrid::changeEvent(QEvent *e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    applyColumnWidths();
  }
}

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
  if (!titleButtons_ || !onTitleButtonClick || name.isEmpty()) return;
  runGuarded([&] { onTitleButtonClick(*this, name); });
  header_->viewport()->update();
}

// ---------------------------------------------------------------------------

DataGridHeader::DataGridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setDefaultAlignment(Qt::AlignCenter);
  connect(this, &QHeaderView::sectionClicked, this, [this](int logical) {
    const QString name = groupTitleRect(logical).contains(pressPos_) ? groupOf(logical)
                                                                     : grid_->dataModel()->column(logical).fieldName;
    grid_->titleClicked(name);
  });
}

QString DataGridHeader::groupOf(int logical) const { return grid_->dataModel()->column(logical).groupTitle; }

bool DataGridHeader::grouped(int logical) const { return grid_->titleLines() > 1 && !groupOf(logical).isEmpty(); }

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
  int first = visualIndex(logical), last = first;
  while (first > 0 && groupOf(logicalIndex(first - 1)) == group) --first;
  while (last + 1 < count() && groupOf(logicalIndex(last + 1)) == group) ++last;
  const int left = sectionViewportPosition(logicalIndex(first));
  const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
  return QRect(left, 0, right - left, bandHeight());
}

QSize DataGridHeader::sectionSizeFromContents(int logicalIndex) const {
  QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
  s.setHeight(grid_->titleLines() * (fontMetrics().height() + 4) + 4);
  return s;
}

void DataGridHeader::paintPanel(QPainter *painter, const QRect &rect, int logical) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logical;
  opt.text.clear();
  opt.state |= QStyle::State_Enabled;
  opt.position = QStyleOptionHeader::Middle;
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QRect r = rect;
  if (grouped(logicalIndex)) r.setTop(rect.top() + bandHeight());
  paintPanel(painter, r, logicalIndex);
  QRect textRect = r.adjusted(kCellMargin, 1, -kCellMargin, -1);
  const int image = grid_->titleImageOf(logicalIndex);
  if (image >= 0) {
    const QPixmap &pm = grid_->titleImages().at(image);
    const QSize size = pm.deviceIndependentSize().toSize();
    const QRect at(textRect.right() - size.width() + 1, textRect.center().y() - size.height() / 2, size.width(),
                   size.height());
    painter->drawPixmap(at, pm);
    textRect.setRight(at.left() - 2);
  }
  painter->save();
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->setFont(font());
  const QString title = grid_->dataModel()->column(logicalIndex).title;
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
    if (v > 0 && groupOf(logicalIndex(v - 1)) == groupOf(logical)) continue;  // drawn with the run's first column
    const QRect band = groupTitleRect(logical);
    paintPanel(&painter, band, logical);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(band.adjusted(kCellMargin, 1, -kCellMargin, -1), int(Qt::AlignCenter), groupOf(logical));
  }
}

void DataGridHeader::mousePressEvent(QMouseEvent *e) {
  pressPos_ = e->position().toPoint();
  QHeaderView::mousePressEvent(e);
}

}  // namespace hv::ui
