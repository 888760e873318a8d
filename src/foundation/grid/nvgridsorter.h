#pragma once
// The grid sorter: a click on a column title of a data grid sorts the
// grid's query by that column, a second click on the same title reverses
// the direction, and the sorted column's title shows an arrow. Named
// alternative sort expressions stand for titles that are no plain field
// (a group title, a computed order), and secondary sort fields follow the
// main one.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"

// A column that cannot be sorted.
class EGridSorterError : public std::runtime_error {
 public:
  explicit EGridSorterError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }
  virtual const char *className() const { return "EGridSorterError"; }

 private:
  QString message_;
};

class TNvGridSorter;
using TNvGridSorterEvent = std::function<void(TNvGridSorter &sorter)>;

class TNvGridSorter : public QObject {
  Q_OBJECT
 public:
  // Indexes of the two title images.
  enum { SORT_ASCENDING = 0, SORT_DESCENDING = 1 };

  // Takes the grid's title images and its title-image and title-click
  // handlers, and switches its title buttons on.
  TNvGridSorter(QObject *owner, hv::ui::DataGrid *grid);
  ~TNvGridSorter() override;

  hv::ui::DataGrid *Grid() const { return grid_; }
  hv::db::DataSet *DataSet() const { return dataSet_; }
  bool SortDescending() const { return sortDescending_; }
  QString SortFieldName() const { return sortFieldName_; }
  QString SortFieldDisplayLabel() const { return sortFieldDisplayLabel_; }
  // The ORDER BY text last applied.
  QString SortExpression() const { return sortExpression_; }

  // "Name=expression" entries; an expression may carry its display label
  // in square brackets ("Name=[Full name]LNAME, FNAME").
  QStringList AltSortDefs;
  // Comma-separated sort items added after the main one.
  QString SecondarySortFields;
  TNvGridSorterEvent BeforeSort;
  TNvGridSorterEvent AfterSort;

  // Sorts by a field or an alternative definition; EGridSorterError for a
  // column that cannot be sorted.
  void SetSortOrder(const QString &ASortFieldName, bool ASortDescending);

  // The grid's title click and title image, as the sorter answers them.
  void TitleButtonClick(const QString &name);
  int CalcTitleImage(const QString &fieldName) const;

  const QList<QPixmap> &Images() const { return images_; }

 private:
  // The value of the AltSortDefs entry named `name` (false when none).
  bool AltSortDef(const QString &name, QString *value) const;

  QPointer<hv::ui::DataGrid> grid_;
  QPointer<hv::db::DataSet> dataSet_;
  bool sortDescending_ = false;
  QString sortFieldName_;
  QString sortFieldDisplayLabel_;
  QString sortExpression_;
  QList<QPixmap> images_;
};
