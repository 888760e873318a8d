#include "movement/filters/subqueryfilter.h"

namespace hv::movement {

TSubQueryFilter::TSubQueryFilter(const QString &fieldName)
    : TFilter(fieldName), subList_(std::make_unique<TSubQueryFilterList>(this)) {}

TSubQueryFilter::~TSubQueryFilter() = default;

bool TSubQueryFilter::Modified() const { return subList_->Modified(); }

void TSubQueryFilter::SetModified(bool modified) {
  TFilter::SetModified(modified);
  subList_->SetModified(modified);
}

bool TSubQueryFilter::Enabled() const { return subList_->Enabled(); }

void TSubQueryFilter::SetEnabled(bool enabled) {
  TFilter::SetEnabled(enabled);
  if (enabled)
    subList_->SetAllEnabledToDefault();
  else
    subList_->SetEnabled(false);
}

QString TSubQueryFilter::FilterStr() {
  const QString s = subList_->FinalSQL();
  if (s.isEmpty()) return {};
  return wrapped(SqlFieldName() + QStringLiteral(" = ANY (") + s + u')');
}

QString TSubQueryFilter::StateStr() {
  return TFilter::StateStr() + QChar(kStateItemSeparator) + QStringLiteral("SubQueryFilterList=") +
         subList_->StateStr();
}

QString TSubQueryFilter::Summary() const { return subList_->Summary(); }

bool TSubQueryFilter::ApplyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("SUBQUERYFILTERLIST")) return TFilter::ApplyStateItem(name, value);
  subList_->SetStateStr(value);
  return true;
}

void TSubQueryFilter::UndoChanges() {
  TFilter::UndoChanges();
  subList_->UndoAllChanges();
}

void TSubQueryFilter::ResetValue() { subList_->ResetAllValues({ftFilter}); }

void TSubQueryFilter::UpdateFromControls() {
  TFilter::UpdateFromControls();
  subList_->UpdateAllFromControls();
}

void TSubQueryFilter::UpdateControls() {
  TFilter::UpdateControls();
  subList_->UpdateAllControls();
}

void TSubQueryFilter::SetGroupsEnabledToDefault(const QList<int> &groupIndexes) {
  TFilter::SetGroupsEnabledToDefault(groupIndexes);
  for (const auto &f : subList_->filters()) f->SetGroupsEnabledToDefault(groupIndexes);
}

void TSubQueryFilter::SetEnabledCheckBoxToDefault(bool useDefault) {
  subList_->SetAllEnabledCheckBoxToDefault(useDefault);
}

}  // namespace hv::movement
