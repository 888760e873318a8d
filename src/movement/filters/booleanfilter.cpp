#include "movement/filters/booleanfilter.h"

namespace hv::movement {

TBooleanFilter::TBooleanFilter(const QString &fieldName, bool defaultBoolean)
    : TFilter(fieldName), fieldBoolean_(defaultBoolean), defaultBoolean_(defaultBoolean), oldBoolean_(defaultBoolean) {}

void TBooleanFilter::setFieldBoolean(bool b) {
  fieldBoolean_ = b;
  setModified(true);
}

void TBooleanFilter::setModified(bool modified) {
  TFilter::setModified(modified);
  if (!modified) oldBoolean_ = fieldBoolean_;
}

QString TBooleanFilter::filterStr() {
  return withNullOption(wrapped(fieldName() + QStringLiteral(" = ") + stateBoolean(fieldBoolean_)));
}

QString TBooleanFilter::stateStr() {
  return TFilter::stateStr() + QChar(kStateItemSeparator) + QStringLiteral("FieldBoolean=") + stateBoolean(fieldBoolean_);
}

QString TBooleanFilter::summary() const { return summaryLine(displayText()); }

bool TBooleanFilter::applyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("FIELDBOOLEAN")) return TFilter::applyStateItem(name, value);
  bool ok = false;
  const bool b = readStateBoolean(value, &ok);
  if (ok) setFieldBoolean(b);
  return true;
}

QString TBooleanFilter::displayText() const { return fieldBoolean_ ? QStringLiteral("Yes") : QStringLiteral("No"); }

void TBooleanFilter::undoChanges() {
  setFieldBoolean(oldBoolean_);
  TFilter::undoChanges();
}

void TBooleanFilter::resetValue() { setFieldBoolean(defaultBoolean_); }

}  // namespace hv::movement
