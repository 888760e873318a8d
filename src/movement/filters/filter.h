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

  const QString &fieldName() const { return fieldName_; }
  void setFieldName(const QString &name);
  const QString &fieldTitle() const { return fieldTitle_; }
  // Also raises the longest title length that summary lines align to.
  void setFieldTitle(const QString &title);
  // The longest title ever set through setFieldTitle in this process.
  static int longestFieldTitleLength();

  virtual bool enabled() const;
  virtual void setEnabled(bool enabled);
  bool defaultEnabled() const { return defaultEnabled_; }
  void setDefaultEnabled(bool e) { defaultEnabled_ = e; }
  TNvFilterNullOptions nullOption() const { return nullOption_; }
  void setNullOption(TNvFilterNullOptions o) { nullOption_ = o; }
  TNvFilterConjuction conjunction() const { return conjunction_; }
  void setConjunction(TNvFilterConjuction c) { conjunction_ = c; }
  int groupIndex() const { return groupIndex_; }
  void setGroupIndex(int g) { groupIndex_ = g; }
  // A masked filter keeps its value when the list resets all values.
  bool mask() const { return mask_; }
  void setMask(bool m) { mask_ = m; }
  const QString &filterStrPrefix() const { return prefix_; }
  void setFilterStrPrefix(const QString &p) { prefix_ = p; }
  const QString &filterStrSuffix() const { return suffix_; }
  void setFilterStrSuffix(const QString &s) { suffix_ = s; }
  TNvFilterType filterType() const { return filterType_; }
  void setFilterType(TNvFilterType t) { filterType_ = t; }
  FilterCheckBox *enabledCheckBox() const { return enabledCheckBox_; }
  void setEnabledCheckBox(FilterCheckBox *box) { enabledCheckBox_ = box; }
  bool filterInUse() const { return filterInUse_; }
  void setFilterInUse(bool u) { filterInUse_ = u; }
  bool loadingState() const { return loadingState_; }

  virtual bool modified() const;
  // False also takes the current values as the ones undo goes back to.
  virtual void setModified(bool modified);

  // The SQL condition; empty when the filter has nothing to say. Throws
  // FilterError for a value that cannot go into SQL.
  virtual QString filterStr() = 0;
  // The state text: Name=Value items separated by character 31.
  virtual QString stateStr();
  // Applies a state text; unknown or malformed items are ignored.
  void setStateStr(const QString &state);
  // One summary line for the officer; empty when nothing is set.
  virtual QString summary() const = 0;
  virtual QString displayText() const;

  // Applies one state item; false when the name is not one of the filter's.
  virtual bool applyStateItem(const QString &name, const QString &value);
  virtual void undoChanges();
  virtual void resetValue() = 0;
  virtual void updateFromControls();
  virtual void updateControls();
  virtual void setEnabledToDefault();
  virtual void setGroupsEnabledToDefault(const QList<int> &groupIndexes);
  virtual void setEnabledCheckBoxToDefault(bool useDefault);

  std::function<void(TFilter &)> onUpdateControls, onUpdateFromControls;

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
  QString fieldName_, fieldTitle_, prefix_, suffix_;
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
