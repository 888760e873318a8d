#include "foundation/grid/nvgridsorter.h"

#include <QPainter>
#include <QPolygonF>
#include <QScopeGuard>

#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

namespace {

// The sort arrows: a small triangle pointing up (ascending) or down.
QPixmap sortArrow(bool descending) {
  return hv::ui::DataGrid::paintTitleImage(QSize(9, 9), [descending](QPainter &p) {
    p.setBrush(QColor(0x40, 0x40, 0x40));
    const QPolygonF up{QPointF(0.5, 7.5), QPointF(8.5, 7.5), QPointF(4.5, 1.5)};
    const QPolygonF down{QPointF(0.5, 1.5), QPointF(8.5, 1.5), QPointF(4.5, 7.5)};
    p.drawPolygon(descending ? down : up);
  });
}

}  // namespace

TNvGridSorter::TNvGridSorter(QObject *owner, hv::ui::DataGrid *grid) : QObject(owner), grid_(grid) {
  images_ << sortArrow(false) << sortArrow(true);
  if (!grid) return;
  dataSet_ = grid->dataSet();
  grid->setTitleButtons(true);
  grid->setTitleImages(images_);
  grid->onCalcTitleImage = [this](hv::ui::DataGrid &, const QString &fieldName) { return CalcTitleImage(fieldName); };
  grid->onTitleButtonClick = [this](hv::ui::DataGrid &, const QString &name) { TitleButtonClick(name); };
}

TNvGridSorter::~TNvGridSorter() {
  // The grid outlives its sorter: it answers its titles alone again.
  if (grid_) {
    grid_->onCalcTitleImage = nullptr;
    grid_->onTitleButtonClick = nullptr;
    grid_->setTitleImages({});
  }
}

bool TNvGridSorter::AltSortDef(const QString &name, QString *value) const {
  for (const QString &entry : AltSortDefs) {
    const int eq = int(entry.indexOf(u'='));
    if (eq < 0) continue;
    if (entry.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
      *value = entry.mid(eq + 1);
      return true;
    }
  }
  return false;
}

void TNvGridSorter::SetSortOrder(const QString &ASortFieldName, bool ASortDescending) {
  QString alt;
  const bool hasAlt = AltSortDef(ASortFieldName, &alt);
  hv::db::Field *field = dataSet_ ? dataSet_->findField(ASortFieldName) : nullptr;
  if (!hasAlt) {
    if (!field) throw EGridSorterError(QStringLiteral("Field not found."));
    if (field->dataType() == hv::db::FieldType::Memo || field->dataType() == hv::db::FieldType::Blob)
      throw EGridSorterError(QStringLiteral("Field cannot be sorted."));
  }
  QString label;
  QString expression;
  if (!hasAlt) {
    label = field->displayLabel();
    expression = field->fieldName();
  } else {
    const int open = int(alt.indexOf(u'['));
    const int close = open < 0 ? -1 : int(alt.indexOf(u']', open));
    if (open >= 0 && close > open) {
      label = alt.mid(open + 1, close - open - 1);
      expression = (alt.left(open) + alt.mid(close + 1)).trimmed();
    } else {
      label = field ? field->displayLabel() : ASortFieldName;
      expression = alt;
    }
  }
  if (!SecondarySortFields.trimmed().isEmpty()) expression = MergeOrderBy(expression, SecondarySortFields);
  if (ASortDescending) expression = ToggleOrderByDirections(expression);

  // The grid hears of the new order once, when the rows are read again. An
  // order the database refuses leaves the rows and the sorter as they were.
  if (dataSet_) {
    dataSet_->disableControls();
    auto enable = qScopeGuard([this] {
      if (dataSet_) dataSet_->enableControls();
    });
    SetOrderByIfChanged(dataSet_, expression);
  }
  sortFieldName_ = ASortFieldName;
  sortDescending_ = ASortDescending;
  sortFieldDisplayLabel_ = label;
  sortExpression_ = expression;
  if (grid_) grid_->titleHeader()->viewport()->update();
  if (AfterSort) AfterSort(*this);
}

void TNvGridSorter::TitleButtonClick(const QString &name) {
  if (BeforeSort) BeforeSort(*this);
  try {
    if (name.compare(sortFieldName_, Qt::CaseInsensitive) != 0)
      SetSortOrder(name, false);
    else
      SetSortOrder(name, !sortDescending_);
  } catch (const EGridSorterError &) {
    hv::ui::messageDlg(QStringLiteral("This column cannot be sorted."), hv::ui::MsgKind::Information, hv::ui::mbOK);
  } catch (const hv::db::DbPendingEditError &) {
    // Sorting reads the rows again: the record being typed stays as it
    // is, unsorted, until its window saves or cancels it.
    hv::ui::messageDlg(QStringLiteral("The list cannot be sorted while a record in it is being edited. Save or cancel "
                                      "the record first."),
                       hv::ui::MsgKind::Information, hv::ui::mbOK);
  }
}

int TNvGridSorter::CalcTitleImage(const QString &fieldName) const {
  if (sortFieldName_.isEmpty() || fieldName.compare(sortFieldName_, Qt::CaseInsensitive) != 0) return -1;
  return sortDescending_ ? SORT_DESCENDING : SORT_ASCENDING;
}
