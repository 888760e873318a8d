#include "movement/filters/filter.h"

#include "movement/filters/filtercontrols.h"
#include "movement/filters/filterlist.h"

namespace hv::movement {

namespace {
int longestTitle = 0;
}  // namespace

QDateTime zeroDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QStringList splitStateItems(const QString &state) {
  QStringList items;
  QString current;
  int depth = 0;
  for (const QChar c : state) {
    if (c == kStateLevelOpen) {
      ++depth;
    } else if (c == kStateLevelClose) {
      if (depth > 0) --depth;
    } else if (c == kStateItemSeparator && depth == 0) {
      items << current;
      current.clear();
      continue;
    }
    current += c;
  }
  items << current;
  return items;
}

bool readStateBoolean(const QString &text, bool *ok) {
  const QString t = text.trimmed();
  *ok = true;
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool isNumber = false;
  const double n = t.toDouble(&isNumber);
  if (isNumber) return n != 0;
  *ok = false;
  return false;
}

TFilter::TFilter(const QString &fieldName) : fieldName_(fieldName), fieldTitle_(fieldName) {}

TFilter::~TFilter() = default;

void TFilter::SetFieldName(const QString &name) {
  fieldName_ = name;
  if (fieldTitle_.isEmpty()) fieldTitle_ = name;
}

void TFilter::SetFieldTitle(const QString &title) {
  fieldTitle_ = title;
  longestTitle = qMax(longestTitle, int(title.size()));
}

int TFilter::longestFieldTitleLength() { return longestTitle; }

bool TFilter::Enabled() const { return enabled_; }

void TFilter::SetEnabled(bool enabled) {
  enabled_ = enabled;
  SetModified(true);
}

bool TFilter::Modified() const { return modified_; }

void TFilter::SetModified(bool modified) {
  modified_ = modified;
  if (!modified) oldEnabled_ = Enabled();
}

QString TFilter::StateStr() { return QStringLiteral("Enabled=") + stateBoolean(Enabled()); }

void TFilter::SetStateStr(const QString &state) {
  struct Loading {
    bool &flag;
    explicit Loading(bool &f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
  } loading(loadingState_);
  for (const QString &item : splitStateItems(state)) {
    if (item.isEmpty()) continue;
    const int eq = item.indexOf(u'=');
    if (eq < 0) continue;  // no value: nothing to apply
    ApplyStateItem(item.left(eq), item.mid(eq + 1));
  }
}

QString TFilter::DisplayText() const { return {}; }

bool TFilter::ApplyStateItem(const QString &name, const QString &value) {
  if (name.toUpper() != QLatin1String("ENABLED")) return false;
  bool ok = false;
  const bool b = readStateBoolean(value, &ok);
  if (ok) SetEnabled(b);
  return true;
}

void TFilter::UndoChanges() {
  SetEnabled(oldEnabled_);
  SetModified(false);
}

void TFilter::UpdateFromControls() {
  if (OnUpdateFromControls) OnUpdateFromControls(*this);
  if (enabledCheckBox_) {
    SetEnabled(enabledCheckBox_->isChecked());
    filterInUse_ = Enabled();
  }
}

void TFilter::UpdateControls() {
  if (OnUpdateControls) OnUpdateControls(*this);
  if (enabledCheckBox_ && filterInUse_) enabledCheckBox_->setChecked(Enabled());
}

void TFilter::SetEnabledToDefault() { SetEnabled(defaultEnabled_); }

void TFilter::SetGroupsEnabledToDefault(const QList<int> &groupIndexes) {
  if (groupIndexes.contains(groupIndex_)) SetEnabledToDefault();
}

void TFilter::SetEnabledCheckBoxToDefault(bool useDefault) {
  if (enabledCheckBox_) enabledCheckBox_->setCheckedSilently(useDefault && defaultEnabled_);
}

hv::db::Dialect TFilter::dialect() const {
  return ownerList_ ? ownerList_->dialect() : hv::db::Dialect::SqlServer;
}

QString TFilter::wrapped(const QString &condition) const {
  return u'(' + prefix_ + condition + suffix_ + u')';
}

QString TFilter::withNullOption(const QString &c) const {
  const QString isNull = u'(' + SqlFieldName() + QStringLiteral(" IS NULL)");
  const QString isNotNull = u'(' + SqlFieldName() + QStringLiteral(" IS NOT NULL)");
  switch (nullOption_) {
    case fnoIgnoreNulls: return c;
    case fnoIsNull_Only: return isNull;
    case fnoIsNotNull_Only: return isNotNull;
    case fnoIsNull_Or: return c.isEmpty() ? c : u'(' + c + QStringLiteral(" OR ") + isNull + u')';
    case fnoIsNotNull_Or: return c.isEmpty() ? c : u'(' + c + QStringLiteral(" OR ") + isNotNull + u')';
  }
  return c;
}

QString TFilter::summaryLine(const QString &text) const {
  const int blanks = qMax(0, longestTitle - int(fieldTitle_.size()) + 2);
  return fieldTitle_ + QString(blanks, u' ') + QStringLiteral(": ") + text;
}

}  // namespace hv::movement
