#pragma once
// Filter lists: the filters of one search, their conditions joined with
// grouping and AND / OR, their state texts joined into the search state
// text that saved searches keep, and their summary lines.
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "movement/filters/filter.h"
#include "platform/db/sqldialect.h"

namespace hv::db {
class DataSet;
}

namespace hv::movement {

class TSubQueryFilter;

class TBaseFilterList {
 public:
  TBaseFilterList();
  virtual ~TBaseFilterList();
  TBaseFilterList(const TBaseFilterList &) = delete;
  TBaseFilterList &operator=(const TBaseFilterList &) = delete;

  int count() const { return int(filters_.size()); }
  virtual TFilter *getItem(int index) const;
  // Replaces (and frees) the filter at index.
  virtual void setItem(int index, std::unique_ptr<TFilter> filter);
  const std::vector<std::unique_ptr<TFilter>> &filters() const { return filters_; }

  // The conditions of the enabled filters, in list order, consecutive
  // filters of one group parenthesised together.
  virtual QString filterStr();
  // #2 field name #31 filter state #3 for each enabled filter that has a
  // condition.
  virtual QString stateStr();
  // Resets the values of the ftFilter filters, then applies the items that
  // name a filter of the list; other text is ignored.
  virtual void setStateStr(const QString &state);
  // The summary lines of the enabled filters, joined with CR LF.
  virtual QString summary() const;
  virtual bool modified() const;
  virtual void setModified(bool modified);
  virtual bool enabled() const;
  virtual void setEnabled(bool enabled);
  // The longest title among the enabled filters.
  int maxFieldTitleWidth() const;
  bool updatingControls() const { return updatingControls_; }
  bool updatingFromControls() const { return updatingFromControls_; }

  // The list owns its filters; add returns the index.
  virtual int add(std::unique_ptr<TFilter> filter);
  // Adds a new filter and returns it.
  template <class T, class... Args>
  T *addNew(Args &&...args) {
    auto f = std::make_unique<T>(std::forward<Args>(args)...);
    T *p = f.get();
    add(std::move(f));
    return p;
  }
  virtual int indexOf(const TFilter *filter) const;
  virtual void insert(int index, std::unique_ptr<TFilter> filter);
  // Removes and frees the filter; returns its former index (-1 when absent).
  virtual int remove(TFilter *filter);
  virtual TFilter *findByFieldName(const QString &fieldName) const;
  virtual bool isFiltered(const TSetofFilterType &types) const;
  // Values of the unmasked filters of those types back to their defaults
  // (their Enabled flags stay).
  virtual void resetAllValues(const TSetofFilterType &types);
  virtual void undoAllChanges();
  virtual void updateAllFromControls();
  virtual void updateAllControls();
  virtual bool getGroupsEnabled(const QList<int> &groupIndexes) const;
  virtual void setGroupsEnabled(const QList<int> &groupIndexes, bool enabled);
  virtual void setGroupsEnabledToDefault(const QList<int> &groupIndexes);
  virtual void resetGroupsValues(const QList<int> &groupIndexes);
  void setAllEnabledCheckBoxToDefault(bool useDefault);
  void setAllEnabledToDefault();

  // The SQL dialect the conditions are written in.
  virtual hv::db::Dialect dialect() const { return hv::db::Dialect::SqlServer; }

 private:
  void adopt(TFilter *filter);

  std::vector<std::unique_ptr<TFilter>> filters_;
  bool updatingControls_ = false, updatingFromControls_ = false;
};

// The list bound to a query: writes its condition into the line after the
// query's "WHERE" line, limits the rows with TOP in the first line, opens.
class TFilterList : public TBaseFilterList {
 public:
  TFilterList();
  ~TFilterList() override;

  hv::db::DataSet *dataSet() const;
  void setDataSet(hv::db::DataSet *dataSet);
  const QString &entireDataSetCondition() const { return entireCondition_; }
  void setEntireDataSetCondition(const QString &c) { entireCondition_ = c; }
  const QString &emptyDataSetCondition() const { return emptyCondition_; }
  void setEmptyDataSetCondition(const QString &c) { emptyCondition_ = c; }
  int resultsLimit() const { return resultsLimit_; }
  void setResultsLimit(int limit) { resultsLimit_ = limit; }

  // The joined condition, or the entire-dataset condition when no filter
  // speaks.
  QString filterStr() override;
  // Writes the condition and the row limit into the query and opens it.
  void applyFilter();
  // Opens the query with the empty-dataset condition: no rows, all columns.
  void openEmptyDataSet();

  // The dialect of the query's connection; without one, the one set here.
  hv::db::Dialect dialect() const override;
  void setDialect(hv::db::Dialect d) { dialect_ = d; }

 private:
  void openWith(const QStringList &sql);

  QPointer<hv::db::DataSet> dataSet_;
  QString entireCondition_ = QStringLiteral("1 = 1");
  QString emptyCondition_ = QStringLiteral("1 = 2");
  int resultsLimit_ = 1000;
  hv::db::Dialect dialect_ = hv::db::Dialect::SqlServer;
};

// The list inside a sub-query filter: its condition fills "&Where" of an
// SQL template.
class TSubQueryFilterList : public TBaseFilterList {
 public:
  explicit TSubQueryFilterList(TSubQueryFilter *owner = nullptr);

  const QStringList &sql() const { return sql_; }
  void setSql(const QStringList &lines) { sql_ = lines; }
  // The template with every "&Where" (any case) replaced by the condition,
  // trimmed; empty when no filter speaks.
  QString finalSql();

  hv::db::Dialect dialect() const override;

 private:
  TSubQueryFilter *owner_;
  QStringList sql_;
};

// The SQL lines with the line after the "WHERE" line replaced by the
// condition. Throws FilterError when no line is "WHERE".
QStringList withWhereCondition(QStringList sql, const QString &condition);
// The SQL lines with "TOP limit" put into a first line "SELECT ..." (one
// that already has a TOP is kept), or, for a limit of 0 or less, the TOP
// taken out of it.
QStringList withResultsLimit(QStringList sql, int limit);

// The search state text: the active page (one digit), "1" or "0" for the
// advanced search, then the list's state text. Throws FilterError for a
// page index that is not one digit.
QString searchStateText(int pageIndex, bool advancedSearch, const QString &listState);
struct SearchStateHeader {
  int pageIndex = 0;
  bool advancedSearch = false;
};
// The page and mode of a search state text (page 0, normal mode when
// they cannot be read).
SearchStateHeader searchStateHeader(const QString &searchState);
// The summary saved with a search: a heading from the page caption
// ("Name (&1)" gives "NAME SEARCH"), a line of "=" as long as the longest
// summary line, and the list's summary.
QString searchSummaryText(const QString &pageCaption, const QString &listSummary);

}  // namespace hv::movement
