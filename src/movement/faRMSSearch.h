#pragma once
// The suite's search frame: one page of search controls per topic, a hidden
// "Advanced" page with the summary of every active filter, and a side panel
// with the result count and the Search (F8), Save Search (F9) and Clear
// (F10) buttons. The frame owns the filter list bound to the dataset being
// searched; a subclass creates the filters, one per control, each in the
// group of the page that holds its control.
//
// Normal mode: only the filters of the active page count; changing pages
// clears the others. Advanced mode ("Adv Search"): the filters of every page
// count together and the Advanced page shows their summary.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "movement/filters/filterlist.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace hv::db {
class DataSet;
class DbError;
}  // namespace hv::db

namespace hv::ui {
class Action;
class DBLookupCombo;
class DateTimePicker;
}  // namespace hv::ui

namespace hv::movement {

class FilterCheckBox;
class FilterDateTimePicker;
class FilterEdit;

// The state text and the summary text of a search the officer saves.
using TNvSaveSearchEvent = std::function<void(const QString &state, const QString &summary)>;

class TfraRMSSearch : public QWidget {
  Q_OBJECT
 public:
  // Focuses the first control of the page that takes the focus.
  void FocusFirstControl(int pageIndex);
  explicit TfraRMSSearch(QWidget *owner = nullptr);
  ~TfraRMSSearch() override;

  hv::db::DataSet *DataSet() const;
  void SetDataSet(hv::db::DataSet *dataSet);
  TFilterList &FilterList() { return filterList_; }

  TNvSaveSearchEvent OnSaveSearch;
  std::function<void()> OnSearchComplete;

  // The search state text: the active page, the advanced flag and the
  // filters' states, read from the controls. Writing it clears the search,
  // puts the page, the mode and the filters' states back into the controls
  // and searches.
  QString SearchString();
  void SetSearchString(const QString &value);
  // The summary text taken with the last state text.
  const QString &SearchSummary() const { return summary_; }

  bool AdvancedSearchEnabled() const { return advancedSearchEnabled_; }
  virtual void SetAdvancedSearchEnabled(bool enabled);

  // Every filter reads its control; the filters go into the dataset's SQL
  // and the dataset is opened; the count is shown (with the warning when
  // the results limit was reached). A full-text search error of the server
  // is shown and ends the search; any other error goes to the caller.
  virtual void RunSearch();
  // The Search action: the Search button takes the focus (so that the
  // control being typed in gives up its value), then the search.
  void actApplyExecute();
  // The Save Search action: the state text and summary to OnSaveSearch.
  void actSaveExecute();
  // The Clear action: the filters' values, check boxes and enabled flags
  // back to their defaults, without searching.
  void ClearAll();
  // The dataset opened without rows, and the count shown again.
  virtual void ClearSearchResults();
  // The dataset's record count in the count label; red when the results
  // limit was reached, and then, with showWarning, the limit warning.
  void UpdateResultCountDisplay(bool showWarning);

  // The page control with the search pages, the Advanced page last.
  QTabWidget *pcSearch = nullptr;
  QWidget *tsAdvancedSearch = nullptr;
  QPlainTextEdit *mmSummary = nullptr;
  QLabel *lblResultCount = nullptr;
  QCheckBox *ckAdvancedSearchEnabled = nullptr;
  hv::ui::Action *actApply = nullptr, *actSave = nullptr, *actClearAll = nullptr;
  QPushButton *btnApply = nullptr, *btnSave = nullptr, *btnClearAll = nullptr;

  // The index of the Advanced page.
  int AdvancedPageIndex() const;

 protected:
  // Creates the search's filters in the list.
  virtual void SearchFilters(TFilterList &filterList) = 0;
  // Runs before the controls are read for a search or a state text.
  virtual void BeforeSearch() {}
  virtual void SearchCompleted();

  // A new search page before the Advanced page; its group index is its
  // position.
  QWidget *AddSearchPage(const QString &caption);
  void SetActivePage(int index);
  // The summary of the active filters into the Advanced page's memo.
  void RefreshSummary();

  // The controls the filters are bound to, kept by the frame.
  FilterCheckBox *CheckBoxControlOf(QCheckBox *box);
  FilterEdit *EditControlOf(QLineEdit *edit);
  FilterEdit *ComboControlOf(hv::ui::DBLookupCombo *combo);
  // Fills a lookup combo's list before its filter reads the text of its
  // value: a frame that fills its combos only when their page is first
  // shown fills one here first. Nothing by default.
  virtual void FillLookupCombo(hv::ui::DBLookupCombo * /*combo*/) {}
  FilterDateTimePicker *PickerControlOf(hv::ui::DateTimePicker *picker);

  // Control events: leaving an edit or closing up a lookup combo makes the
  // filters read their controls; a click on a check box or a new value in
  // a picker also writes the controls back.
  void ReadControlsOnLeave(QLineEdit *edit);
  void ReadControlsOnCloseUp(hv::ui::DBLookupCombo *combo);
  void ReadAndWriteControlsOnClick(QCheckBox *box);
  void ReadAndWriteControlsOnChange(hv::ui::DateTimePicker *picker);
  void ReadAndWriteControls();

  void keyPressEvent(QKeyEvent *event) override;
  // Cuts the controls' events off the frame: a frame being destroyed must
  // not hear its controls lose the focus (each destructor calls it).
  void DetachControls();

 private:
  void PageChanged(int index);
  void FocusChanged(QWidget *old, QWidget *now);
  // The server's full-text search errors.
  static bool IsFullTextSearchError(const hv::db::DbError &e);

  TFilterList filterList_;
  QString summary_;
  bool advancedSearchEnabled_ = false;
  bool changingPage_ = false;
  std::vector<std::unique_ptr<FilterCheckBox>> boxes_;
  std::vector<std::unique_ptr<FilterEdit>> edits_;
  std::vector<std::unique_ptr<FilterDateTimePicker>> pickers_;
};

}  // namespace hv::movement
