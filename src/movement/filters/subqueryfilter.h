#pragma once
// Sub-query filter: the column must be one of the values a sub-query
// selects; the sub-query's own conditions are the filters of its list.
#include <memory>

#include "movement/filters/filter.h"
#include "movement/filters/filterlist.h"

namespace hv::movement {

class TSubQueryFilter : public TFilter {
 public:
  explicit TSubQueryFilter(const QString &fieldName);
  ~TSubQueryFilter() override;

  TSubQueryFilterList &SubQueryFilterList() const { return *subList_; }

  // Modified and enabled when any filter of the sub-query is.
  bool Modified() const override;
  void SetModified(bool modified) override;
  bool Enabled() const override;
  // Enabling sets the sub-query's filters enabled to their defaults;
  // disabling disables them all.
  void SetEnabled(bool enabled) override;
  QString FilterStr() override;
  QString StateStr() override;
  QString Summary() const override;
  bool ApplyStateItem(const QString &name, const QString &value) override;
  void UndoChanges() override;
  void ResetValue() override;
  void UpdateFromControls() override;
  void UpdateControls() override;
  void SetGroupsEnabledToDefault(const QList<int> &groupIndexes) override;
  // Only the check boxes of the sub-query's filters.
  void SetEnabledCheckBoxToDefault(bool useDefault) override;

 private:
  std::unique_ptr<TSubQueryFilterList> subList_;
};

}  // namespace hv::movement
