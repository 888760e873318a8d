#pragma once
// A search filter: one search control turned into one SQL condition over
// one column of a query, and into a state text that saved searches keep.
// The filter kinds live beside this file; a filter list (filterlist.h)
// joins the conditions and state texts of its filters.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <stdexcept>

#include "platform/db/sqldialect.h"

namespace hv::movement {

class FilterCheckBox;
class TBaseFilterList;

enum TNvFilterNullOptions { fnoIgnoreNulls, fnoIsNull_Only, fnoIsNotNull_Only, fnoIsNull_Or, fnoIsNotNull_Or };
enum TNvFilterConjuction { fcAnd, fcOr };
enum TNvFilterType { ftGroup, ftFilter, ftSearch };
using TSetofFilterType = QList<TNvFilterType>;

// A range of dates; the zero date (see zeroDateTime) means "no date".
struct TDateRange {
  QDateTime FromDate, ToDate;
  bool operator==(const TDateRange &o) const { return FromDate == o.FromDate && ToDate == o.ToDate; }
};
// A range of times of day; an invalid (null) QTime means "no time".
struct TTimeRange {
  QTime FromTime, ToTime;
  bool operator==(const TTimeRange &o) const { return FromTime == o.FromTime && ToTime == o.ToTime; }
};

// The day date-time values count from (30 December 1899); a date range
// bound on it, or before it, is empty.
QDateTime zeroDateTime();

// A value that cannot be put into a condition (or a search control that
// holds no valid date or time).
class FilterError : public std::runtime_error {
 public:
  explicit FilterError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// The characters that structure state texts: items are separated by
// character 31; characters 2 and 3 open and close a nested level.
inline constexpr char16_t kStateItemSeparator = 31;
inline constexpr char16_t kStateLevelOpen = 2;
inline constexpr char16_t kStateLevelClose = 3;

// Splits a state text at each character 31 that lies outside any pair of
// characters 2 and 3 (the pairs are kept inside the items).
QStringList splitStateItems(const QString &state);
// Reads a Boolean state value: "0" and "False" are false, other numbers and
// "True" true (any case). False in *ok for anything else.
bool readStateBoolean(const QString &text, bool *ok);
inline QString stateBoolean(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

class TFilter {
 public:
  explicit TFilter(const QString &fieldName);
  virtual ~TFilter();
  TFilter(const TFilter &) = delete;
  TFilter &operator=(const TFilter &) = delete;

  // The name the search's state text keys the filter by (saved searches
  // store it).
  const QString &FieldName() const { return fieldName_; }
  void SetFieldName(const QString &name);
  // The column as the filter's condition names it: the field name, or
  // the column qualified with its table's alias where the search joins
  // tables that may share a column name.
  const QString &SqlFieldName() const { return sqlFieldName_.isEmpty() ? fieldName_ : sqlFieldName_; }
  void SetSqlFieldName(const QString &column) { sqlFieldName_ = column; }
  const QString &FieldTitle() const { return fieldTitle_; }
  // Also raises the longest title length that summary lines align to.
  void SetFieldTitle(const QString &title);
  // The longest title ever set through SetFieldTitle in this process.
  static int longestFieldTitleLength();

  virtual bool Enabled() const;
  virtual void SetEnabled(bool enabled);
  bool DefaultEnabled() const { return defaultEnabled_; }
  void SetDefaultEnabled(bool e) { defaultEnabled_ = e; }
  TNvFilterNullOptions NullOption() const { return nullOption_; }
  void SetNullOption(TNvFilterNullOptions o) { nullOption_ = o; }
  TNvFilterConjuction Conjunction() const { return conjunction_; }
  void SetConjunction(TNvFilterConjuction c) { conjunction_ = c; }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int g) { groupIndex_ = g; }
  // A masked filter keeps its value when the list resets all values.
  bool Mask() const { return mask_; }
  void SetMask(bool m) { mask_ = m; }
  const QString &FilterStrPrefix() const { return prefix_; }
  void SetFilterStrPrefix(const QString &p) { prefix_ = p; }
  const QString &FilterStrSuffix() const { return suffix_; }
  void SetFilterStrSuffix(const QString &s) { suffix_ = s; }
  TNvFilterType FilterType() const { return filterType_; }
  void SetFilterType(TNvFilterType t) { filterType_ = t; }
  FilterCheckBox *EnabledCheckBox() const { return enabledCheckBox_; }
  void SetEnabledCheckBox(FilterCheckBox *box) { enabledCheckBox_ = box; }
  bool FilterInUse() const { return filterInUse_; }
  void SetFilterInUse(bool u) { filterInUse_ = u; }
  bool LoadingState() const { return loadingState_; }

  virtual bool Modified() const;
  // False also takes the current values as the ones undo goes back to.
  virtual void SetModified(bool modified);

  // The SQL condition; empty when the filter has nothing to say. Throws
  // FilterError for a value that cannot go into SQL.
  virtual QString FilterStr() = 0;
  // The state text: Name=Value items separated by character 31.
  virtual QString StateStr();
  // Applies a state text; unknown or malformed items are ignored.
  void SetStateStr(const QString &state);
  // One summary line for the officer; empty when nothing is set.
  virtual QString Summary() const = 0;
  virtual QString DisplayText() const;

  // Applies one state item; false when the name is not one of the filter's.
  virtual bool ApplyStateItem(const QString &name, const QString &value);
  virtual void UndoChanges();
  virtual void ResetValue() = 0;
  virtual void UpdateFromControls();
  virtual void UpdateControls();
  virtual void SetEnabledToDefault();
  virtual void SetGroupsEnabledToDefault(const QList<int> &groupIndexes);
  virtual void SetEnabledCheckBoxToDefault(bool useDefault);

  std::function<void(TFilter &)> OnUpdateControls, OnUpdateFromControls;

  // The list that holds the filter, and the SQL dialect of its conditions
  // (that of the list's query; SQL Server for a filter in no list).
  TBaseFilterList *ownerList() const { return ownerList_; }
  hv::db::Dialect dialect() const;

 protected:
  // "(" + prefix + condition + suffix + ")".
  QString wrapped(const QString &condition) const;
  // The null option applied to a condition. An empty condition stays empty
  // under the "or" options: it restricts nothing, so neither does "or NULL".
  QString withNullOption(const QString &condition) const;
  // Title, blanks up to the longest title, ": " and the text.
  QString summaryLine(const QString &text) const;

 private:
  friend class TBaseFilterList;
  QString fieldName_, sqlFieldName_, fieldTitle_, prefix_, suffix_;
  bool enabled_ = false, oldEnabled_ = false, defaultEnabled_ = true;
  bool modified_ = false, filterInUse_ = false, loadingState_ = false, mask_ = false;
  TNvFilterNullOptions nullOption_ = fnoIgnoreNulls;
  TNvFilterConjuction conjunction_ = fcAnd;
  TNvFilterType filterType_ = ftFilter;
  int groupIndex_ = 0;
  FilterCheckBox *enabledCheckBox_ = nullptr;
  TBaseFilterList *ownerList_ = nullptr;
};

}  // namespace hv::movement
