#pragma once
// Boolean filter: a check box compared with a bit column.
#include "movement/filters/filter.h"

namespace hv::movement {

class TBooleanFilter : public TFilter {
 public:
  TBooleanFilter(const QString &fieldName, bool defaultBoolean);

  bool fieldBoolean() const { return fieldBoolean_; }
  void setFieldBoolean(bool b);
  bool defaultBoolean() const { return defaultBoolean_; }
  void setDefaultBoolean(bool b) { defaultBoolean_ = b; }

  void setModified(bool modified) override;
  QString filterStr() override;
  QString stateStr() override;
  QString summary() const override;
  bool applyStateItem(const QString &name, const QString &value) override;
  QString displayText() const override;
  void undoChanges() override;
  void resetValue() override;

 private:
  bool fieldBoolean_, defaultBoolean_, oldBoolean_;
};

}  // namespace hv::movement
