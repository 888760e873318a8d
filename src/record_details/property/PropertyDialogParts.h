#pragma once
// Pieces the property item form and the property dialogs share: the
// container picker (a search box over the containers this inmate uses and
// the free ones, with the chosen container and its label) and the lists of
// chosen items, split into those that can be released or moved and those
// that cannot, with their count.
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "record_details/property/PropertyItemCommon.h"

class QLabel;
class QLineEdit;
class QListWidget;
namespace hv::ui {
class DataGrid;
}

class TPropertyContainerPicker : public QWidget {
  Q_OBJECT
 public:
  // Over the lists of `dm` (opened by the caller); `freeCaption` is the
  // title of the free containers' grid.
  TPropertyContainerPicker(TdmPropertyCommon &dm, const QString &freeCaption, QWidget *parent = nullptr);

  QLineEdit *txtSearch = nullptr;
  hv::ui::DataGrid *grdInmateContainers = nullptr;  // "In use by this inmate"
  hv::ui::DataGrid *grdAvailableContainers = nullptr;
  QLabel *lblSelectedContainer = nullptr;
  TIntegerId FSelectedContainerId;

  // The label's text when no container applies (kept by the inmate, cash
  // in the account); empty: the container or "Please select container...".
  std::function<QString()> OverrideLabel;

  // The first container this inmate uses, else the first free one, else
  // none.
  void SelectDefaultContainer();
  void ClearSelection();
  // Chooses the container with that id in either list; false when neither
  // has it.
  bool SelectContainer(int containerId);
  // The chosen container's name (empty without one).
  QString SelectedContainerName() const;
  // Re-reads both lists for the location and booking and chooses the
  // default container.
  void Reload(int locationId, const QString &bookingNumber);
  // The search of the box's text (as typing runs it).
  void Search();
  void UpdateLabel();
  void SetInputsEnabled(bool on);

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void selectRowOf(hv::ui::DataGrid *grid);
  void selectionChanged();
  TdmPropertyCommon &dm_;
  hv::ui::DataGrid *selectedGrid_ = nullptr;
  bool quiet_ = false;
};

// The chosen items of a release or container change.
class TPropertyItemLists : public QWidget {
  Q_OBJECT
 public:
  // `itemsCaption` heads the good items ("Items to release"),
  // `errorsCaption` the others ("Can't Be Released"); `verb` ends the
  // count ("released", "moved").
  TPropertyItemLists(const QString &itemsCaption, const QString &errorsCaption, const QString &verb,
                     QWidget *parent = nullptr);

  QLabel *lblItems = nullptr, *lblErrors = nullptr, *lblItemsCount = nullptr;
  QListWidget *lstItems = nullptr, *lstErrors = nullptr;

  // Lists the items: those with a reason under the errors heading (the
  // description, then six blanks and the reason, in red), the others in
  // the items list; without reasons the errors part is hidden and the
  // items list takes its room.
  void Fill(const QList<TItemForRelease> &items);
  int ItemCount() const;

 private:
  QString verb_;
};
