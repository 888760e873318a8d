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
// A click or an arrow key only selects a row (currentRowChanged); a double
// click on a row or Enter acts on it (rowActivated). With nothing listening
// to rowActivated, Enter goes on to the window (its default button).
// Marks (multi-select): a click marks or unmarks a row, a shift-click marks
// every row from the last clicked one to it, Space marks or unmarks the
// current row; onMultiSelectRecord hears of each change first and may
// refuse it. With a key field set, marks survive a reload of the rows (a
// sort). A mark column shows each row's mark as a check box.
// Footers: a line below the rows with a text per column (totals, counts).
// An image column shows an image per value (setImageColumn).
// Masked cells (see DataSetModel) are drawn plainly, without the colour
// handler, showing only the mask text at their top left.
#include <QHeaderView>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QTableView>

#include <functional>

#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

namespace hv::ui {

class DataGridHeader;
class DataGridFooter;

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
  // Before the officer marks (`selecting`) or unmarks a row; the dataset
  // shows that row through its fields meanwhile. `accept` false keeps the
  // row as it is.
  using MultiSelectHandler = std::function<void(DataGrid &grid, int row, bool selecting, bool &accept)>;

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

  // The column of this field shows, on a row whose value (an integer) has
  // an image here, that image centred in place of the value; other values
  // show nothing. Empty images: the column shows its values again.
  void setImageColumn(const QString &fieldName, const QHash<int, QPixmap> &images);
  QString imageColumn() const { return imageColumn_; }
  // The image a data cell shows (null when none).
  QPixmap cellImage(int row, int column) const;

  // Several rows can be marked (see above).
  void setMultiSelect(bool on);
  bool multiSelect() const;
  QList<int> selectedRows() const;  // marked rows, in row order
  int markedCount() const;
  bool isRowMarked(int row) const;
  // Marks set by the program: the handler is not asked.
  void setRowMarked(int row, bool marked);
  void markAllRows();
  void unmarkAllRows();
  // The values of `fieldName` on the marked rows, in row order; marks the
  // rows whose value is among `values` (others keep their state).
  QStringList markedValues(const QString &fieldName) const;
  void markRowsWithValues(const QString &fieldName, const QStringList &values);
  // Marks survive a reload of the rows (re-open, sort): after it, the rows
  // with the same value of this field are marked again. Empty: a reload
  // clears the marks.
  void setMarkKeyField(const QString &fieldName);
  QString markKeyField() const { return markKeyField_; }
  // The column of this field name (which need not be a field of the
  // dataset) shows a check box ticked on marked rows.
  void setMarkColumn(const QString &fieldName);
  QString markColumn() const { return markColumn_; }
  // A plain click marks the clicked row alone (the other marks go);
  // Ctrl+click marks or unmarks one row, Shift+click a range.
  void setClickReplacesMarks(bool on) { clickReplacesMarks_ = on; }
  bool clickReplacesMarks() const { return clickReplacesMarks_; }

  // The footer line below the rows, one text per column.
  void setFooterVisible(bool on);
  bool footerVisible() const { return footerVisible_; }
  void setFooterText(const QString &fieldName, const QString &text);
  QString footerText(const QString &fieldName) const;
  void clearFooterTexts();
  // Where a column's footer cell is drawn, in the footer's coordinates.
  QRect footerRect(int column) const;
  DataGridFooter *footer() const { return footer_; }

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
  // On two title lines, a fitted column whose title has no group may break
  // its title onto both lines (as wide as the longer line).
  void setFitTitlesOnTwoLines(bool on);
  bool fitTitlesOnTwoLines() const { return fitTwoLines_; }

  // The style a data cell is painted with.
  CellStyle cellStyle(int row, int column, bool highlight) const;

  // A title image `size` pixels large (drawn at twice the resolution for
  // sharp edges), transparent, drawn by `paint` with antialiasing and no
  // pen, in the image's own pixel coordinates.
  static QPixmap paintTitleImage(const QSize &size, const std::function<void(QPainter &)> &paint);

  CellColorHandler onCalcCellColors;
  TitleImageHandler onCalcTitleImage;
  TitleClickHandler onTitleButtonClick;
  MultiSelectHandler onMultiSelectRecord;
  // Before the officer moves to another row (a click, a key): false keeps
  // the row where it is (a pending change the screen did not save).
  std::function<bool(DataGrid &grid)> onBeforeRowChange;

 signals:
  // After the current record changed through the grid (a click, a key):
  // the row is selected, nothing is to be done with it.
  void currentRowChanged(int row);
  // The officer acts on the row: a double click on it, or Enter.
  void rowActivated(int row);
  // After the officer marked or unmarked rows.
  void marksChanged();

 protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void changeEvent(QEvent *e) override;
  void updateGeometries() override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event = nullptr) const override;

 private:
  friend class DataGridHeader;
  friend class DataGridFooter;
  void followDataSet();
  void refitLater();
  void titleClicked(const QString &name);
  // The officer's change of a row's mark, through the handler; true when
  // the row changed.
  bool officerMarks(int row, bool marked);
  void officerMarksRange(int from, int to);
  QString keyOf(int row, int fieldIndex) const;
  void rememberMarks(const QItemSelection &selected, const QItemSelection &deselected);
  void restoreMarks();

  DataSetModel *model_;
  DataGridHeader *header_;
  DataGridFooter *footer_;
  bool footerVisible_ = false;
  QHash<QString, QString> footerTexts_;  // by upper-case field name
  QString markColumn_;
  QString markKeyField_;
  QSet<QString> keptMarks_;
  bool restoring_ = false;
  int anchorRow_ = -1;
  int titleLines_ = 1;
  bool titleButtons_ = false;
  bool fit_ = false;
  bool fitPending_ = false;
  bool fitTwoLines_ = false;
  int fittedWidth(int column) const;
  // The width the column's title needs (on two lines when the titles
  // have two and the column is in no group), without the cell margins.
  int titleWidth(int column, bool twoLines) const;
  QList<QPixmap> titleImages_;
  QString imageColumn_;
  QHash<int, QPixmap> cellImages_;
  bool syncing_ = false;
  bool clickReplacesMarks_ = false;
  QList<QMetaObject::Connection> links_;
};

// The footer line: one panel per column, aligned with the titles.
class DataGridFooter : public QWidget {
  Q_OBJECT
 public:
  explicit DataGridFooter(DataGrid *grid);
  QRect cellRect(int logical) const;
  int lineHeight() const;

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  DataGrid *grid_;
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
