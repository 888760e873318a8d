#pragma once
// The movement list's search frame: the search frame bound to the movement
// data module's list query, with pages for names (with aliases and street
// names from the master name index), booking and person numbers and
// demographics, entry and scheduled dates and times, destination, court and
// vehicle, and the risk and status flags.
#include "movement/faRMSSearch.h"
#include "movement/filters/booleanfilter.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace hv::movement {

class TStringFilter;
class TSubQueryFilter;
class TDateRangeFilter;
class TTimeRangeFilter;

// The "Pending" status: movements neither completed nor cancelled, a flag
// that is not set counting as false. (Its value True asks for the others.)
class TPendingMoveFilter : public TBooleanFilter {
 public:
  TPendingMoveFilter(const QString &fieldName, const QString &cancelledFieldName);
  QString FilterStr() override;
  // "Yes" when it asks for pending movements.
  QString DisplayText() const override;

 private:
  QString cancelledFieldName_;
};

// The configuration tables behind the lookup combos: gender and race
// (CFGGEND: GENDER, DESCRIPT; CFGRACE: RACE, DESCRIPT), movements (CFGMOVE), courts
// (CFGCOURT) and vehicles (CFGVEH).
struct THalvernSearchLookups {
  hv::db::DataSet *Gender = nullptr;
  hv::db::DataSet *Race = nullptr;
  hv::db::DataSet *Movement = nullptr;
  hv::db::DataSet *Court = nullptr;
  hv::db::DataSet *Vehicle = nullptr;
};

class TfraHalvernSearch : public TfraRMSSearch {
  Q_OBJECT
 public:
  // Searches the movement data module's list query; the lookup combos list
  // the tables of the master and jail configuration modules. The data
  // modules must exist.
  explicit TfraHalvernSearch(QWidget *owner = nullptr);
  ~TfraHalvernSearch() override;

  // The lookup combos' tables; each is opened when it is closed. A combo
  // lists its table once its page is first shown (or its filter first
  // reads the text of its value), not while the frame is made.
  void SetLookupTables(const THalvernSearchLookups &lookups);

  // Pages.
  QWidget *tsName = nullptr, *tsIDNumbers = nullptr, *tsDateTime = nullptr, *tsLocation = nullptr, *tsStatus = nullptr;
  // Name page.
  QLineEdit *edtLastName = nullptr, *edtFirstName = nullptr, *edtMiddleName = nullptr, *edtNickname = nullptr;
  QCheckBox *ckSoundex = nullptr, *ckIncludeAKAs = nullptr;
  // ID numbers and demographics.
  QLineEdit *edtKarrowNo = nullptr, *edtMNINo = nullptr;
  QCheckBox *ckDisableFormatting = nullptr;
  hv::ui::DBLookupCombo *wdlcSex = nullptr, *wdlcRace = nullptr;
  // Date and time.
  hv::ui::DateTimePicker *dtpEntryFromDate = nullptr, *dtpEntryToDate = nullptr, *dtpEntryFromTime = nullptr,
                         *dtpEntryToTime = nullptr, *dtpScheduledFromDate = nullptr, *dtpScheduledToDate = nullptr,
                         *dtpScheduledFromTime = nullptr, *dtpScheduledToTime = nullptr;
  // Location and transport.
  hv::ui::DBLookupCombo *wdlcDestination = nullptr, *wdlcCourt = nullptr, *wdlcVehicle = nullptr;
  // Status and events due.
  QCheckBox *ckEscapeRisk = nullptr, *ckSuicideWatch = nullptr, *ckMedicated = nullptr, *ckFirstAppearance = nullptr,
            *ckPending = nullptr, *ckCompleted = nullptr, *ckCancelled = nullptr;

  // The filters the frame keeps at hand.
  TStringFilter *fltLastName = nullptr, *fltFirstName = nullptr, *fltMiddleName = nullptr;
  TStringFilter *fltLastNameAlias = nullptr, *fltFirstNameAlias = nullptr, *fltMiddleNameAlias = nullptr;
  TSubQueryFilter *fltAliases = nullptr, *fltNicknames = nullptr;
  TStringFilter *fltNickname = nullptr, *fltKarrowNo = nullptr, *fltMNINo = nullptr, *fltSex = nullptr,
                *fltRace = nullptr;
  TDateRangeFilter *fltEntryDate = nullptr, *fltScheduledDate = nullptr;
  TTimeRangeFilter *fltEntryTime = nullptr, *fltScheduledTime = nullptr;

 protected:
  void SearchFilters(TFilterList &filterList) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void FillLookupCombo(hv::ui::DBLookupCombo *combo) override;

 private:
  // A new search page and its grid.
  QGridLayout *NewPage(QWidget *&page, const char *name, const QString &caption);
  void BuildNamePage();
  void BuildIDNumbersPage();
  void BuildDateTimePage();
  void BuildLocationPage();
  void BuildStatusPage();
  // Fills the lookup combos of `page` not filled yet.
  void FillLookupCombos(const QWidget *page);
  THalvernSearchLookups lookups_;
  // The combos that list their table.
  QList<hv::ui::DBLookupCombo *> filled_;
};

}  // namespace hv::movement
