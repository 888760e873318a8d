#include "movement/filters/subqueryfilter.h"

namespace hv::movement {

TSubQueryFilter::TSubQueryFilter(const QString &fieldName)
    : TFilter(fieldName), subList_(std::make_unique<TSubQueryFilterList>(this)) {}

TSubQueryFilter::~TSubQueryFilter() = default;

bool TSubQueryFilter::modified() const { return subList_->modified(); }

void TSubQueryFilter::setModified(bool modified) {
  TFilter::setModified(modified);
  subList_->setModified(modified);
}

bool TSubQueryFilter::enabled() const { return subList_->enabled(); }

void TSubQueryFilter::setEnabled(bool enabled) {
  TFilter::setEnabled(enabled);
  if (enabled)
    subList_->setAllEnabledToDefault();
  else
    subList_->setEnabled(false);
}

QString TSubQueryFilter::filterStr() {
  const QString s = subList_->finalSql();
  if (s.isEmpty()) return {};
  return wrapped(fieldName() + QStringLiteral(" = ANY (") + s + u')');
}

QString TSubQueryFilter::stateStr() {
  return TFilter::stateStr() + QChar(kStateItemSeparator) + QStringLiteral("SubQueryFilterList=") +
         subList_->stateStr();
}

QString TSubQueryFilter::summary() const { return subList_->summary(); }

bool TSubQueryFilter::applyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("SUBQUERYFILTERLIST")) return TFilter::applyStateItem(name, value);
  subList_->setStateStr(value);
  return true;
}

void TSubQueryFilter::undoChanges() {
  TFilter::undoChanges();
  subList_->undoAllChanges();
}

void TSubQueryFilter::resetValue() { subList_->resetAllValues({ftFilter}); }

void TSubQueryFilter::updateFromControls() {
  TFilter::updateFromControls();
  subList_->updateAllFromControls();
}

void TSubQueryFilter::updateControls() {
  TFilter::updateControls();
  subList_->updateAllControls();
}

void TSubQueryFilter::setGroupsEnabledToDefault(const QList<int> &groupIndexes) {
  TFilter::setGroupsEnabledToDefault(groupIndexes);
  for (const auto &f : subList_->filters()) f->setGroupsEnabledToDefault(groupIndexes);
}

void TSubQueryFilter::setEnabledCheckBoxToDefault(bool useDefault) {
  subList_->setAllEnabledCheckBoxToDefault(useDefault);
}

}  // namespace hv::movement
