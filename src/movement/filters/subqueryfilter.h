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

  TSubQueryFilterList &subQueryFilterList() const { return *subList_; }

  // Modified and enabled when any filter of the sub-query is.
  bool modified() const override;
  void setModified(bool modified) override;
  bool enabled() const override;
  // Enabling sets the sub-query's filters enabled to their defaults;
  // disabling disables them all.
  void setEnabled(bool enabled) override;
  QString filterStr() override;
  QString stateStr() override;
  QString summary() const override;
  bool applyStateItem(const QString &name, const QString &value) override;
  void undoChanges() override;
  void resetValue() override;
  void updateFromControls() override;
  void updateControls() override;
  void setGroupsEnabledToDefault(const QList<int> &groupIndexes) override;
  // Only the check boxes of the sub-query's filters.
  void setEnabledCheckBoxToDefault(bool useDefault) override;

 private:
  std::unique_ptr<TSubQueryFilterList> subList_;
};

}  // namespace hv::movement
