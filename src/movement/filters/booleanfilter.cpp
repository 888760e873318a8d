#include "movement/filters/booleanfilter.h"

namespace hv::movement {

TBooleanFilter::TBooleanFilter(const QString &fieldName, bool defaultBoolean)
    : TFilter(fieldName), fieldBoolean_(defaultBoolean), defaultBoolean_(defaultBoolean), oldBoolean_(defaultBoolean) {}

void TBooleanFilter::SetFieldBoolean(bool b) {
  fieldBoolean_ = b;
  SetModified(true);
}

void TBooleanFilter::SetModified(bool modified) {
  TFilter::SetModified(modified);
  if (!modified) oldBoolean_ = fieldBoolean_;
}

QString TBooleanFilter::FilterStr() {
  return withNullOption(wrapped(SqlFieldName() + QStringLiteral(" = ") + stateBoolean(fieldBoolean_)));
}

QString TBooleanFilter::StateStr() {
  return TFilter::StateStr() + QChar(kStateItemSeparator) + QStringLiteral("FieldBoolean=") + stateBoolean(fieldBoolean_);
}

QString TBooleanFilter::Summary() const { return summaryLine(DisplayText()); }

bool TBooleanFilter::ApplyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("FIELDBOOLEAN")) return TFilter::ApplyStateItem(name, value);
  bool ok = false;
  const bool b = readStateBoolean(value, &ok);
  if (ok) SetFieldBoolean(b);
  return true;
}

QString TBooleanFilter::DisplayText() const { return fieldBoolean_ ? QStringLiteral("Yes") : QStringLiteral("No"); }

void TBooleanFilter::UndoChanges() {
  SetFieldBoolean(oldBoolean_);
  TFilter::UndoChanges();
}

void TBooleanFilter::ResetValue() { SetFieldBoolean(defaultBoolean_); }

}  // namespace hv::movement
