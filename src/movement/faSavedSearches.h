#pragma once
// Saved searches: the searches an officer saved in a program, kept per
// program and officer in the employee database's SavedSearches table. The
// frame lists them by name; a double click (or Enter, or "Open") hands the
// search's state text to OnOpenSearch; the pop-up menu deletes, renames in
// place and refreshes. The search frame's save event goes to SaveSearch,
// which saves the search as the first free "Search n" and starts renaming
// it.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"

class QAction;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTimer;

namespace hv::db {
class Connection;
}

namespace hv::movement {

// One saved search as the list keeps it.
class TNvSavedSearch {
 public:
  // A new search: a new unique key.
  TNvSavedSearch(const QString &AStateStr, const QString &ASummary);
  TNvSavedSearch(const QString &AStateStr, const QString &ASummary, const QString &AUniqueKey);

  QString StateStr, Summary, UniqueKey;
};

using TNvOpenSearchEvent = std::function<void(const QString &state)>;

class TfraSavedSearches : public QWidget {
  Q_OBJECT
 public:
  // Unless the terminal is mobile, the list reads the employee database of
  // the access data module and follows its sign-ins (the officer's person
  // number); the program name is the running program's.
  explicit TfraSavedSearches(QWidget *owner = nullptr);
  ~TfraSavedSearches() override;

  TNvOpenSearchEvent OnOpenSearch;

  // Shows or hides the frame with its group box and splitter, and captions
  // the menu item to match.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  QAction *ShowHideSavedSearchesMenuItem() const { return menuItem_; }
  // The item's click toggles Visible.
  void SetShowHideSavedSearchesMenuItem(QAction *item);
  QWidget *SavedSearchesSplitter() const { return splitter_; }
  void SetSavedSearchesSplitter(QWidget *splitter);

  hv::db::Connection *Connection() const;
  void SetConnection(hv::db::Connection *connection);
  // Setting the program or the officer reads the list again.
  const QString &ProgramName() const { return programName_; }
  void SetProgramName(const QString &name);
  const QString &PerNo() const { return perNo_; }
  void SetPerNo(const QString &perNo);
  // True: the system's window colours; false: white on black.
  bool UseWindowsFontsAndColors() const { return useWindowsFontsAndColors_; }
  void SetUseWindowsFontsAndColors(bool use);

  // Reads the list from the table.
  void LoadSearchList();
  // Reads it again, keeping the selection (the same search when it is
  // still there, else the same place, else the last one).
  void RefreshSavedList();
  // The save event of the search frame: saves the search as the first
  // free "Search n" and puts its name into in-place rename.
  void SaveSearch(const QString &ASearchState, const QString &ASearchSummary);
  // The selected search to OnOpenSearch.
  void OpenSelected();
  // Deletes the selected search (no confirmation).
  void DeleteSelected();
  // Puts the selected search's name into in-place rename.
  void RenameSelected();
  // Ends a rename of `item` with `name`: refused when another search has
  // that name (any case); otherwise the row is renamed.
  void RenameSearch(QListWidgetItem *item, const QString &name);

  // The search an item stands for (null for none).
  static TNvSavedSearch *SavedSearchOf(const QListWidgetItem *item);
  // The item of the search with that key (null when the list has none).
  QListWidgetItem *ItemOfKey(const QString &uniqueKey) const;
  // How many characters a search name may have: the size of the table's
  // SearchName column as the database declares it (0 while unknown).
  int SearchNameMaxLength() const;

  TNvConfigInfo NvConfigInfo;
  QGroupBox *gbSavedSearches = nullptr;
  QListWidget *lvSavedSearches = nullptr;
  QMenu *pmSavedSearches = nullptr;
  QAction *miOpen = nullptr, *miDelete = nullptr, *miRename = nullptr, *miRefresh = nullptr;
  TNvMSQuery qrySavedSearches;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void AfterLogin();
  void FillList();
  // Finds the row of a search in the query; false when it is gone.
  bool LocateRow(const QString &uniqueKey);
  QListWidgetItem *SelectedItem() const;

  QString programName_, perNo_;
  bool visible_ = true;
  bool useWindowsFontsAndColors_ = false;
  QPointer<QAction> menuItem_;
  QPointer<QWidget> splitter_;
  QTimer *scrollTimer_ = nullptr;
};

}  // namespace hv::movement
