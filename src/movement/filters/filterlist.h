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
#include "platform/db/params.h"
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

  int Count() const { return int(filters_.size()); }
  virtual TFilter *GetItem(int index) const;
  // Replaces (and frees) the filter at index.
  virtual void SetItem(int index, std::unique_ptr<TFilter> filter);
  const std::vector<std::unique_ptr<TFilter>> &filters() const { return filters_; }

  // The conditions of the enabled filters, in list order, consecutive
  // filters of one group parenthesised together.
  virtual QString FilterStr();
  // #2 field name #31 filter state #3 for each enabled filter that has a
  // condition.
  virtual QString StateStr();
  // Resets the values of the ftFilter filters, then applies the items that
  // name a filter of the list; other text is ignored.
  virtual void SetStateStr(const QString &state);
  // The summary lines of the enabled filters, joined with CR LF.
  virtual QString Summary() const;
  virtual bool Modified() const;
  virtual void SetModified(bool modified);
  virtual bool Enabled() const;
  virtual void SetEnabled(bool enabled);
  // The longest title among the enabled filters.
  int MaxFieldTitleWidth() const;
  bool UpdatingControls() const { return updatingControls_; }
  bool UpdatingFromControls() const { return updatingFromControls_; }

  // The list owns its filters; add returns the index.
  virtual int Add(std::unique_ptr<TFilter> filter);
  // Adds a new filter and returns it.
  template <class T, class... Args>
  T *addNew(Args &&...args) {
    auto f = std::make_unique<T>(std::forward<Args>(args)...);
    T *p = f.get();
    Add(std::move(f));
    return p;
  }
  virtual int IndexOf(const TFilter *filter) const;
  virtual void Insert(int index, std::unique_ptr<TFilter> filter);
  // Removes and frees the filter; returns its former index (-1 when absent).
  virtual int Remove(TFilter *filter);
  virtual TFilter *FindByFieldName(const QString &fieldName) const;
  virtual bool IsFiltered(const TSetofFilterType &types) const;
  // Values of the unmasked filters of those types back to their defaults
  // (their Enabled flags stay).
  virtual void ResetAllValues(const TSetofFilterType &types);
  virtual void UndoAllChanges();
  virtual void UpdateAllFromControls();
  virtual void UpdateAllControls();
  virtual bool GetGroupsEnabled(const QList<int> &groupIndexes) const;
  virtual void SetGroupsEnabled(const QList<int> &groupIndexes, bool enabled);
  virtual void SetGroupsEnabledToDefault(const QList<int> &groupIndexes);
  virtual void ResetGroupsValues(const QList<int> &groupIndexes);
  void SetAllEnabledCheckBoxToDefault(bool useDefault);
  void SetAllEnabledToDefault();

  // The SQL dialect the conditions are written in.
  virtual hv::db::Dialect dialect() const { return hv::db::Dialect::SqlServer; }

  // The SQL of a text a filter compares with. While a list writes its
  // condition into its query (TFilterList::ApplyFilter) the text is a
  // parameter of the query (":SearchText1", ...) and its value is bound;
  // otherwise (the condition shown, tested or saved) a quoted literal. A
  // sub-query's list binds through the list that holds the sub-query.
  QString TextValueSql(const QString &text);
  // The list whose query takes the values of this list's filters.
  virtual TBaseFilterList *BindingList() { return this; }

 protected:
  bool binding_ = false;
  hv::db::ParamValues bound_;

 private:
  void adopt(TFilter *filter);
  void runGuarded(bool &flag, void (TFilter::*operation)());

  std::vector<std::unique_ptr<TFilter>> filters_;
  bool updatingControls_ = false, updatingFromControls_ = false;
};

// The list bound to a query: writes its condition into the line after the
// query's "WHERE" line, limits the rows with TOP in the first line, opens.
class TFilterList : public TBaseFilterList {
 public:
  TFilterList();
  ~TFilterList() override;

  hv::db::DataSet *DataSet() const;
  void SetDataSet(hv::db::DataSet *dataSet);
  const QString &EntireDataSetCondition() const { return entireCondition_; }
  void SetEntireDataSetCondition(const QString &c) { entireCondition_ = c; }
  const QString &EmptyDataSetCondition() const { return emptyCondition_; }
  void SetEmptyDataSetCondition(const QString &c) { emptyCondition_ = c; }
  int ResultsLimit() const { return resultsLimit_; }
  void SetResultsLimit(int limit) { resultsLimit_ = limit; }

  // The joined condition, or the entire-dataset condition when no filter
  // speaks.
  QString FilterStr() override;
  // Writes the condition and the row limit into the query and opens it.
  void ApplyFilter();
  // Opens the query with the empty-dataset condition: no rows, all columns.
  void OpenEmptyDataSet();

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

  const QStringList &SQL() const { return sql_; }
  void SetSQL(const QStringList &lines) { sql_ = lines; }
  // The template with every "&Where" (any case) replaced by the condition,
  // trimmed; empty when no filter speaks.
  QString FinalSQL();

  hv::db::Dialect dialect() const override;
  TBaseFilterList *BindingList() override;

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
