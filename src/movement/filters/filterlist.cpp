#include "movement/filters/filterlist.h"

#include <QRegularExpression>

#include "movement/filters/subqueryfilter.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"

namespace hv::movement {

namespace {
bool inGroups(const TFilter &f, const QList<int> &groupIndexes) { return groupIndexes.contains(f.GroupIndex()); }
}  // namespace

// ---- TBaseFilterList ----

TBaseFilterList::TBaseFilterList() = default;
TBaseFilterList::~TBaseFilterList() = default;

TFilter *TBaseFilterList::GetItem(int index) const { return filters_.at(size_t(index)).get(); }

void TBaseFilterList::SetItem(int index, std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.at(size_t(index)) = std::move(filter);
}

void TBaseFilterList::adopt(TFilter *filter) {
  if (!filter) throw FilterError(QStringLiteral("A filter list holds filters only."));
  filter->ownerList_ = this;
}

QString TBaseFilterList::FilterStr() {
  QString r;
  int lastGroup = 0;
  bool emitted = false;
  for (int i = 0; i < Count(); ++i) {
    TFilter &f = *filters_[size_t(i)];
    if (!f.Enabled()) continue;
    const QString c = f.FilterStr();
    if (c.isEmpty()) continue;
    QString open, close, conjunction;
    if (!emitted || f.GroupIndex() != lastGroup) {
      open = QStringLiteral("(");
      if (emitted) close = QStringLiteral(")");
    }
    if (emitted) {
      const bool orJoin = f.Conjunction() == fcOr || (i == 1 && filters_[0]->Conjunction() == fcOr);
      conjunction = orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    r += close + conjunction + open + c;
    lastGroup = f.GroupIndex();
    emitted = true;
  }
  if (!r.isEmpty()) r += u')';
  return r;
}

QString TBaseFilterList::TextValueSql(const QString &text) {
  TBaseFilterList *list = BindingList();
  if (!list->binding_) return hv::db::quotedSqlString(text);
  const QString name = QStringLiteral("SearchText%1").arg(list->bound_.size() + 1);
  list->bound_ << qMakePair(name, QVariant(text));
  return u':' + name;
}

QString TBaseFilterList::StateStr() {
  QString r;
  for (const auto &f : filters_) {
    if (!f->Enabled() || f->FilterStr().isEmpty()) continue;
    r += QChar(kStateLevelOpen) + f->FieldName() + QChar(kStateItemSeparator) + f->StateStr() + QChar(kStateLevelClose);
  }
  return r;
}

void TBaseFilterList::SetStateStr(const QString &state) {
  // The outermost #2 ... #3 pairs are the items; text outside them is not.
  QStringList items;
  QString current;
  int depth = 0;
  for (const QChar c : state) {
    if (c == kStateLevelOpen) {
      if (depth == 0)
        current.clear();
      else
        current += c;
      ++depth;
    } else if (c == kStateLevelClose) {
      if (depth == 0) continue;
      if (--depth == 0)
        items << current;
      else
        current += c;
    } else if (depth > 0) {
      current += c;
    }
  }
  ResetAllValues({ftFilter});
  for (const QString &item : items) {
    const int sep = item.indexOf(QChar(kStateItemSeparator));
    TFilter *f = FindByFieldName(sep < 0 ? item : item.left(sep));
    if (!f) continue;
    f->SetFilterInUse(true);
    f->SetStateStr(sep < 0 ? QString() : item.mid(sep + 1));
  }
}

QString TBaseFilterList::Summary() const {
  QStringList lines;
  for (const auto &f : filters_) {
    if (!f->Enabled()) continue;
    const QString line = f->Summary();
    if (!line.isEmpty()) lines << line;
  }
  return lines.join(QStringLiteral("\r\n"));
}

bool TBaseFilterList::Modified() const {
  for (const auto &f : filters_)
    if (f->Modified()) return true;
  return false;
}

void TBaseFilterList::SetModified(bool modified) {
  for (const auto &f : filters_) f->SetModified(modified);
}

bool TBaseFilterList::Enabled() const {
  for (const auto &f : filters_)
    if (f->Enabled()) return true;
  return false;
}

void TBaseFilterList::SetEnabled(bool enabled) {
  for (const auto &f : filters_) f->SetEnabled(enabled);
}

int TBaseFilterList::MaxFieldTitleWidth() const {
  int w = 0;
  for (const auto &f : filters_)
    if (f->Enabled()) w = qMax(w, int(f->FieldTitle().size()));
  return w;
}

int TBaseFilterList::Add(std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.push_back(std::move(filter));
  return Count() - 1;
}

int TBaseFilterList::IndexOf(const TFilter *filter) const {
  for (int i = 0; i < Count(); ++i)
    if (filters_[size_t(i)].get() == filter) return i;
  return -1;
}

void TBaseFilterList::Insert(int index, std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.insert(filters_.begin() + qBound(0, index, Count()), std::move(filter));
}

int TBaseFilterList::Remove(TFilter *filter) {
  const int i = IndexOf(filter);
  if (i >= 0) filters_.erase(filters_.begin() + i);
  return i;
}

TFilter *TBaseFilterList::FindByFieldName(const QString &fieldName) const {
  for (const auto &f : filters_)
    if (f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

bool TBaseFilterList::IsFiltered(const TSetofFilterType &types) const {
  for (const auto &f : filters_)
    if (f->Enabled() && types.contains(f->FilterType())) return true;
  return false;
}

void TBaseFilterList::ResetAllValues(const TSetofFilterType &types) {
  for (const auto &f : filters_) {
    if (!types.contains(f->FilterType()) || f->Mask()) continue;
    f->ResetValue();
    f->SetFilterInUse(false);
  }
}

void TBaseFilterList::UndoAllChanges() {
  for (const auto &f : filters_) f->UndoChanges();
}

void TBaseFilterList::UpdateAllFromControls() { runGuarded(updatingFromControls_, &TFilter::UpdateFromControls); }

void TBaseFilterList::UpdateAllControls() { runGuarded(updatingControls_, &TFilter::UpdateControls); }

void TBaseFilterList::runGuarded(bool &flag, void (TFilter::*operation)()) {
  // Control handlers that call back into the list meanwhile are ignored.
  if (updatingControls_ || updatingFromControls_) return;
  flag = true;
  try {
    for (const auto &f : filters_) (f.get()->*operation)();
  } catch (...) {
    flag = false;
    throw;
  }
  flag = false;
}

bool TBaseFilterList::GetGroupsEnabled(const QList<int> &groupIndexes) const {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes) && f->Enabled()) return true;
  return false;
}

void TBaseFilterList::SetGroupsEnabled(const QList<int> &groupIndexes, bool enabled) {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes)) f->SetEnabled(enabled);
}

void TBaseFilterList::SetGroupsEnabledToDefault(const QList<int> &groupIndexes) {
  for (const auto &f : filters_) f->SetGroupsEnabledToDefault(groupIndexes);
}

void TBaseFilterList::ResetGroupsValues(const QList<int> &groupIndexes) {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes)) f->ResetValue();
}

void TBaseFilterList::SetAllEnabledCheckBoxToDefault(bool useDefault) {
  for (const auto &f : filters_) f->SetEnabledCheckBoxToDefault(useDefault);
}

void TBaseFilterList::SetAllEnabledToDefault() {
  for (const auto &f : filters_) f->SetEnabledToDefault();
}

// ---- TFilterList ----

TFilterList::TFilterList() = default;
TFilterList::~TFilterList() = default;

hv::db::DataSet *TFilterList::DataSet() const { return dataSet_; }
void TFilterList::SetDataSet(hv::db::DataSet *dataSet) { dataSet_ = dataSet; }

QString TFilterList::FilterStr() {
  const QString r = TBaseFilterList::FilterStr();
  return r.isEmpty() ? entireCondition_ : r;
}

hv::db::Dialect TFilterList::dialect() const {
  if (dataSet_ && dataSet_->connection()) return dataSet_->connection()->dialect();
  return dialect_;
}

void TFilterList::openWith(const QStringList &sql) {
  dataSet_->close();
  dataSet_->setSql(sql);
  for (const auto &[name, value] : std::as_const(bound_)) dataSet_->paramByName(name).value = value;
  dataSet_->open();
}

void TFilterList::ApplyFilter() {
  if (!dataSet_) throw FilterError(QStringLiteral("The search has no query to filter."));
  // The texts the officer typed go into the query as bound values.
  bound_.clear();
  binding_ = true;
  QString condition;
  try {
    condition = FilterStr();
  } catch (...) {
    binding_ = false;
    throw;
  }
  binding_ = false;
  openWith(withResultsLimit(withWhereCondition(dataSet_->sql(), condition), resultsLimit_));
}

void TFilterList::OpenEmptyDataSet() {
  if (!dataSet_) throw FilterError(QStringLiteral("The search has no query to filter."));
  bound_.clear();
  openWith(withWhereCondition(dataSet_->sql(), emptyCondition_));
}

// ---- TSubQueryFilterList ----

TSubQueryFilterList::TSubQueryFilterList(TSubQueryFilter *owner) : owner_(owner) {}

QString TSubQueryFilterList::FinalSQL() {
  const QString condition = FilterStr();
  if (condition.isEmpty()) return {};
  QString text = sql_.join(u'\n');
  text.replace(QStringLiteral("&Where"), condition, Qt::CaseInsensitive);
  return text.trimmed();
}

TBaseFilterList *TSubQueryFilterList::BindingList() {
  return owner_ && owner_->ownerList() ? owner_->ownerList()->BindingList() : this;
}

hv::db::Dialect TSubQueryFilterList::dialect() const {
  return owner_ ? owner_->dialect() : hv::db::Dialect::SqlServer;
}

// ---- SQL lines ----

QStringList withWhereCondition(QStringList sql, const QString &condition) {
  for (int i = 0; i < sql.size(); ++i) {
    if (sql[i].trimmed().compare(QLatin1String("WHERE"), Qt::CaseInsensitive) != 0) continue;
    if (i + 1 < sql.size())
      sql[i + 1] = condition;
    else
      sql << condition;
    return sql;
  }
  throw FilterError(QStringLiteral("The search query has no WHERE line for the search condition."));
}

QStringList withResultsLimit(QStringList sql, int limit) {
  if (sql.isEmpty()) return sql;
  static const QRegularExpression hasTop(QStringLiteral("^SELECT\\s+TOP\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression numberedTop(QStringLiteral("^SELECT\\s+TOP\\s+\\d+\\s?"),
                                              QRegularExpression::CaseInsensitiveOption);
  int lead = 0;
  while (lead < sql[0].size() && sql[0][lead].isSpace()) ++lead;
  const QString line = sql[0].mid(lead);
  const bool top = hasTop.match(line).hasMatch();
  if (limit > 0) {
    if (line.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !top)
      sql[0] = QStringLiteral("SELECT TOP ") + QString::number(limit) + u' ' + line.mid(6);
  } else if (top) {
    const QRegularExpressionMatch m = numberedTop.match(line);
    if (m.hasMatch()) sql[0] = QStringLiteral("SELECT ") + line.mid(m.capturedLength());
  }
  return sql;
}

// ---- Search state and summary texts ----

QString searchStateText(int pageIndex, bool advancedSearch, const QString &listState) {
  if (pageIndex < 0 || pageIndex > 9)
    throw FilterError(QStringLiteral("A saved search can only keep search pages 0 to 9."));
  return QString::number(pageIndex) + stateBoolean(advancedSearch) + listState;
}

SearchStateHeader searchStateHeader(const QString &searchState) {
  SearchStateHeader h;
  if (!searchState.isEmpty() && searchState[0] >= u'0' && searchState[0] <= u'9')
    h.pageIndex = searchState[0].unicode() - u'0';
  if (searchState.size() > 1) {
    bool ok = false;
    const bool b = readStateBoolean(QString(searchState[1]), &ok);
    h.advancedSearch = ok && b;
  }
  return h;
}

QString searchSummaryText(const QString &pageCaption, const QString &listSummary) {
  QString heading = pageCaption;
  heading.remove(u'&');
  heading.chop(4);
  int longest = 0;
  for (const QString &line : listSummary.split(QStringLiteral("\r\n"))) longest = qMax(longest, int(line.size()));
  return heading.toUpper() + QStringLiteral(" SEARCH") + QStringLiteral("\r\n") + QString(longest, u'=') +
         QStringLiteral("\r\n") + listSummary;
}

}  // namespace hv::movement
