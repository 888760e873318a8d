#pragma once
// Issued property: "Issuable Property" edits the booking module's current
// issued-property row (item, size, quantity); "Select Property to Issue"
// issues several configured items at once, each with its quantity and
// size, in one transaction.
#include <QPointer>
#include <QVector>

#include <memory>
#include <vector>

#include "booking_data/viewonlyholds.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/forms/themeforms.h"
#include "platform/ui/fieldcontrols.h"

class QCheckBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
namespace hv::ui {
class DBLookupCombo;
}

class TfrmIssuedProperty : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmIssuedProperty(QWidget *parent = nullptr);
  ~TfrmIssuedProperty() override;

  hv::ui::DBLookupCombo *dcbPropertyType = nullptr, *dcbPropertySize = nullptr;
  hv::ui::DBSpinEdit *seQuantity = nullptr;
  QPushButton *btnSaveAndExit = nullptr, *btnCancel = nullptr;

 protected:
  void done(int r) override;

 private:
  void FormCreate();
  void FilterSizesForItem();
  void dcbPropertyTypeChange();
  void dcbPropertyTypeCloseUp();
  bool changeHandlerOn_ = false;
  // The item only shown: the booking held for viewing only, the officer
  // without the right to change issued property, the item's lock held by
  // another workstation (told once, at the first change).
  TViewOnlyHolds holds_;
  std::unique_ptr<TLockRefusalHold> lockRefused_;
};

struct TIssuePropertyItem {
  QString KeyValue;  // the item's UniqueKey
  QString ItemName;  // its Description with "&" doubled (a caption)
  bool Used = false;  // pre-checked (Defaulted)
  QString Description;  // as configured
};

class TfrmAddIssuedProperty : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmAddIssuedProperty(QWidget *parent = nullptr);
  ~TfrmAddIssuedProperty() override;

  QPushButton *btnSaveAndExit = nullptr, *btnCancel = nullptr, *bbSelectAll = nullptr, *bbClearSelected = nullptr;
  QScrollArea *sbxCheckBoxes = nullptr;
  TNvMSQuery qryInsertIssuedProp;

  const QVector<TIssuePropertyItem> &issueItems() const { return xIssuePropertyItemRecs; }
  QCheckBox *FindItemCheckBox(int i) const;
  hv::ui::DBLookupCombo *FindSizeCombo(int i) const;
  QSpinBox *FindQuantityEdit(int i) const;

  void bbSelectAllClick();
  void bbClearSelectedClick();
  // Inserts one row per checked item in one transaction. A failure rolls
  // the whole batch back, is shown, and the dialog stays open.
  void btnSaveAndExitClick();

 protected:
  void done(int r) override;

 private:
  void FormCreate();
  QVector<TIssuePropertyItem> xIssuePropertyItemRecs;
  QWidget *itemsHost_ = nullptr;
  // Each item's sizes, for its size combo.
  std::vector<std::unique_ptr<TNvMSQuery>> sizeLists_;
};
