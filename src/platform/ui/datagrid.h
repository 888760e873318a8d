#pragma once
// The data grid: a read-only table over a dataset whose selected row is
// the dataset's current record (both ways). Titles take one or two lines;
// on two lines, neighbouring columns of the same group share a group title
// above their own. Boolean columns show check boxes. Handlers, as the
// screens set them:
//  - onCalcCellColors: background, font and font colour of each data cell;
//    the dataset shows the painted row through its fields meanwhile;
//  - onCalcTitleImage: which of the title images a column title shows;
//  - onTitleButtonClick: a click on a title (with title buttons on) gives
//    the column's field name, or the group's title for a click on a group.
// Tab leaves the grid for the window's next control.
// Masked cells (see DataSetModel) are drawn plainly, without the colour
// handler, showing only the mask text at their top left.
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>

#include <functional>

#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

namespace hv::ui {

class DataGridHeader;

struct CellStyle {
  QColor background;
  QColor foreground;
  QFont font;
};

struct CellInfo {
  int row = -1;
  int column = -1;
  hv::db::Field *field = nullptr;
  QString fieldName;
  bool highlight = false;  // the cell is in the selected row
};

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  using CellColorHandler = std::function<void(DataGrid &grid, const CellInfo &cell, CellStyle &style)>;
  // The index in titleImages() of the title's image; -1 for none.
  using TitleImageHandler = std::function<int(DataGrid &grid, const QString &fieldName)>;
  using TitleClickHandler = std::function<void(DataGrid &grid, const QString &name)>;

  explicit DataGrid(QWidget *parent = nullptr);
  ~DataGrid() override;

  void setDataSet(hv::db::DataSet *ds);
  hv::db::DataSet *dataSet() const;
  DataSetModel *dataModel() const { return model_; }

  void setColumns(const QList<DataColumn> &columns);
  QList<DataColumn> columns() const { return model_->columns(); }
  int columnOfField(const QString &fieldName) const { return model_->columnOfField(fieldName); }

  void setMaskHandler(DataSetModel::MaskHandler h) { model_->setMaskHandler(std::move(h)); }

  // Title lines: 1 or 2 (group titles show on two lines only).
  void setTitleLines(int lines);
  int titleLines() const { return titleLines_; }
  void setTitleButtons(bool on);
  bool titleButtons() const { return titleButtons_; }
  void setTitleImages(const QList<QPixmap> &images);
  const QList<QPixmap> &titleImages() const { return titleImages_; }
  // The title image a column shows now (-1 for none).
  int titleImageOf(int column) const;

  // Several rows can be marked (click toggles a row's mark).
  void setMultiSelect(bool on);
  bool multiSelect() const;
  QList<int> selectedRows() const;  // marked rows, in row order

  // Where a column's own title and its group title are drawn (in the
  // header's coordinates; an empty group rectangle when it has none).
  QRect titleRect(int column) const;
  QRect groupTitleRect(int column) const;
  DataGridHeader *titleHeader() const { return header_; }

  // Widths of the columns from their widths in characters; with fitting
  // on, each column is as wide as its title and the widest value it shows
  // (up to 60 characters), measured again whenever the rows change.
  void applyColumnWidths();
  void setFitColumnsToContents(bool on);
  bool fitColumnsToContents() const { return fit_; }

  // The style a data cell is painted with.
  CellStyle cellStyle(int row, int column, bool highlight) const;

  // A title image `size` pixels large (drawn at twice the resolution for
  // sharp edges), transparent, drawn by `paint` with antialiasing and no
  // pen, in the image's own pixel coordinates.
  static QPixmap paintTitleImage(const QSize &size, const std::function<void(QPainter &)> &paint);

  CellColorHandler onCalcCellColors;
  TitleImageHandler onCalcTitleImage;
  TitleClickHandler onTitleButtonClick;

 signals:
  // After the current record changed through the grid.
  void rowChosen(int row);

 protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void changeEvent(QEvent *e) override;

 private:
  friend class DataGridHeader;
  void followDataSet();
  void titleClicked(const QString &name);

  DataSetModel *model_;
  DataGridHeader *header_;
  int titleLines_ = 1;
  bool titleButtons_ = false;
  bool fit_ = false;
  bool fitPending_ = false;
  int fittedWidth(int column) const;
  QList<QPixmap> titleImages_;
  bool syncing_ = false;
  QList<QMetaObject::Connection> links_;
};

class DataGridHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit DataGridHeader(DataGrid *grid);
  QRect titleRect(int logical) const;
  QRect groupTitleRect(int logical) const;

 protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent *e) override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void mousePressEvent(QMouseEvent *e) override;

 private:
  bool grouped(int logical) const;
  int bandHeight() const;
  QString groupOf(int logical) const;
  void paintPanel(QPainter *painter, const QRect &rect, int logical) const;
  DataGrid *grid_;
  QPoint pressPos_;
};

}  // namespace hv::ui
