#include "movement/filters/filterlist.h"

#include <QRegularExpression>

#include "movement/filters/subqueryfilter.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace hv::movement {

namespace {
bool inGroups(const TFilter &f, const QList<int> &groupIndexes) { return groupIndexes.contains(f.groupIndex()); }
}  // namespace

// ---- TBaseFilterList ----

TBaseFilterList::TBaseFilterList() = default;
TBaseFilterList::~TBaseFilterList() = default;

TFilter *TBaseFilterList::getItem(int index) const { return filters_.at(size_t(index)).get(); }

void TBaseFilterList::setItem(int index, std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.at(size_t(index)) = std::move(filter);
}

void TBaseFilterList::adopt(TFilter *filter) {
  if (!filter) throw FilterError(QStringLiteral("A filter list holds filters only."));
  filter->ownerList_ = this;
}

QString TBaseFilterList::filterStr() {
  QString r;
  int lastGroup = 0;
  bool emitted = false;
  for (int i = 0; i < count(); ++i) {
    TFilter &f = *filters_[size_t(i)];
    if (!f.enabled()) continue;
    const QString c = f.filterStr();
    if (c.isEmpty()) continue;
    QString open, close, conjunction;
    if (!emitted || f.groupIndex() != lastGroup) {
      open = QStringLiteral("(");
      if (emitted) close = QStringLiteral(")");
    }
    if (emitted) {
      const bool orJoin = f.conjunction() == fcOr || (i == 1 && filters_[0]->conjunction() == fcOr);
      conjunction = orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    r += close + conjunction + open + c;
    lastGroup = f.groupIndex();
    emitted = true;
  }
  if (!r.isEmpty()) r += u')';
  return r;
}

QString TBaseFilterList::stateStr() {
  QString r;
  for (const auto &f : filters_) {
    if (!f->enabled() || f->filterStr().isEmpty()) continue;
    r += QChar(kStateLevelOpen) + f->fieldName() + QChar(kStateItemSeparator) + f->stateStr() + QChar(kStateLevelClose);
  }
  return r;
}

void TBaseFilterList::setStateStr(const QString &state) {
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
  resetAllValues({ftFilter});
  for (const QString &item : items) {
    const int sep = item.indexOf(QChar(kStateItemSeparator));
    TFilter *f = findByFieldName(sep < 0 ? item : item.left(sep));
    if (!f) continue;
    f->setFilterInUse(true);
    f->setStateStr(sep < 0 ? QString() : item.mid(sep + 1));
  }
}

QString TBaseFilterList::summary() const {
  QStringList lines;
  for (const auto &f : filters_) {
    if (!f->enabled()) continue;
    const QString line = f->summary();
    if (!line.isEmpty()) lines << line;
  }
  return lines.join(QStringLiteral("\r\n"));
}

bool TBaseFilterList::modified() const {
  for (const auto &f : filters_)
    if (f->modified()) return true;
  return false;
}

void TBaseFilterList::setModified(bool modified) {
  for (const auto &f : filters_) f->setModified(modified);
}

bool TBaseFilterList::enabled() const {
  for (const auto &f : filters_)
    if (f->enabled()) return true;
  return false;
}

void TBaseFilterList::setEnabled(bool enabled) {
  for (const auto &f : filters_) f->setEnabled(enabled);
}

int TBaseFilterList::maxFieldTitleWidth() const {
  int w = 0;
  for (const auto &f : filters_)
    if (f->enabled()) w = qMax(w, int(f->fieldTitle().size()));
  return w;
}

int TBaseFilterList::add(std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.push_back(std::move(filter));
  return count() - 1;
}

int TBaseFilterList::indexOf(const TFilter *filter) const {
  for (int i = 0; i < count(); ++i)
    if (filters_[size_t(i)].get() == filter) return i;
  return -1;
}

void TBaseFilterList::insert(int index, std::unique_ptr<TFilter> filter) {
  adopt(filter.get());
  filters_.insert(filters_.begin() + qBound(0, index, count()), std::move(filter));
}

int TBaseFilterList::remove(TFilter *filter) {
  const int i = indexOf(filter);
  if (i >= 0) filters_.erase(filters_.begin() + i);
  return i;
}

TFilter *TBaseFilterList::findByFieldName(const QString &fieldName) const {
  for (const auto &f : filters_)
    if (f->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

bool TBaseFilterList::isFiltered(const TSetofFilterType &types) const {
  for (const auto &f : filters_)
    if (f->enabled() && types.contains(f->filterType())) return true;
  return false;
}

void TBaseFilterList::resetAllValues(const TSetofFilterType &types) {
  for (const auto &f : filters_) {
    if (!types.contains(f->filterType()) || f->mask()) continue;
    f->resetValue();
    f->setFilterInUse(false);
  }
}

void TBaseFilterList::undoAllChanges() {
  for (const auto &f : filters_) f->undoChanges();
}

void TBaseFilterList::updateAllFromControls() {
  if (updatingControls_ || updatingFromControls_) return;
  updatingFromControls_ = true;
  try {
    for (const auto &f : filters_) f->updateFromControls();
  } catch (...) {
    updatingFromControls_ = false;
    throw;
  }
  updatingFromControls_ = false;
}

void TBaseFilterList::updateAllControls() {
  if (updatingControls_ || updatingFromControls_) return;
  updatingControls_ = true;
  try {
    for (const auto &f : filters_) f->updateControls();
  } catch (...) {
    updatingControls_ = false;
    throw;
  }
  updatingControls_ = false;
}

bool TBaseFilterList::getGroupsEnabled(const QList<int> &groupIndexes) const {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes) && f->enabled()) return true;
  return false;
}

void TBaseFilterList::setGroupsEnabled(const QList<int> &groupIndexes, bool enabled) {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes)) f->setEnabled(enabled);
}

void TBaseFilterList::setGroupsEnabledToDefault(const QList<int> &groupIndexes) {
  for (const auto &f : filters_) f->setGroupsEnabledToDefault(groupIndexes);
}

void TBaseFilterList::resetGroupsValues(const QList<int> &groupIndexes) {
  for (const auto &f : filters_)
    if (inGroups(*f, groupIndexes)) f->resetValue();
}

void TBaseFilterList::setAllEnabledCheckBoxToDefault(bool useDefault) {
  for (const auto &f : filters_) f->setEnabledCheckBoxToDefault(useDefault);
}

void TBaseFilterList::setAllEnabledToDefault() {
  for (const auto &f : filters_) f->setEnabledToDefault();
}

// ---- TFilterList ----

TFilterList::TFilterList() = default;
TFilterList::~TFilterList() = default;

hv::db::DataSet *TFilterList::dataSet() const { return dataSet_; }
void TFilterList::setDataSet(hv::db::DataSet *dataSet) { dataSet_ = dataSet; }

QString TFilterList::filterStr() {
  const QString r = TBaseFilterList::filterStr();
  return r.isEmpty() ? entireCondition_ : r;
}

hv::db::Dialect TFilterList::dialect() const {
  if (dataSet_ && dataSet_->connection()) return dataSet_->connection()->dialect();
  return dialect_;
}

void TFilterList::openWith(const QStringList &sql) {
  dataSet_->close();
  dataSet_->setSql(sql);
  dataSet_->open();
}

void TFilterList::applyFilter() {
  if (!dataSet_) throw FilterError(QStringLiteral("The search has no query to filter."));
  const QString condition = filterStr();
  openWith(withResultsLimit(withWhereCondition(dataSet_->sql(), condition), resultsLimit_));
}

void TFilterList::openEmptyDataSet() {
  if (!dataSet_) throw FilterError(QStringLiteral("The search has no query to filter."));
  openWith(withWhereCondition(dataSet_->sql(), emptyCondition_));
}

// ---- TSubQueryFilterList ----

TSubQueryFilterList::TSubQueryFilterList(TSubQueryFilter *owner) : owner_(owner) {}

QString TSubQueryFilterList::finalSql() {
  const QString condition = filterStr();
  if (condition.isEmpty()) return {};
  QString text = sql_.join(u'\n');
  text.replace(QStringLiteral("&Where"), condition, Qt::CaseInsensitive);
  return text.trimmed();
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
