#pragma once
// Boolean filter: a check box compared with a bit column.
#include "movement/filters/filter.h"

namespace hv::movement {

class TBooleanFilter : public TFilter {
 public:
  TBooleanFilter(const QString &fieldName, bool defaultBoolean);

  bool FieldBoolean() const { return fieldBoolean_; }
  void SetFieldBoolean(bool b);
  bool DefaultBoolean() const { return defaultBoolean_; }
  void SetDefaultBoolean(bool b) { defaultBoolean_ = b; }

  void SetModified(bool modified) override;
  QString FilterStr() override;
  QString StateStr() override;
  QString Summary() const override;
  bool ApplyStateItem(const QString &name, const QString &value) override;
  QString DisplayText() const override;
  void UndoChanges() override;
  void ResetValue() override;

 private:
  bool fieldBoolean_, defaultBoolean_, oldBoolean_;
};

}  // namespace hv::movement
