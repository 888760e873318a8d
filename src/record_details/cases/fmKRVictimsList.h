#pragma once
// "All Victims On Inmate Cases": the victims of all of an inmate's cases,
// one at a time, with their notification details, which "Edit" opens for
// change.
#include <QList>
#include <QPair>

#include "foundation/forms/themeforms.h"

class QLabel;
class QPushButton;
class QWidget;
namespace hv::ui {
class DataGrid;
class DBCheckBox;
class DBLookupCombo;
class DBMemo;
}  // namespace hv::ui

class TfrmKRVictimsList : public TOrnThemeForm {
  Q_OBJECT
 public:
  explicit TfrmKRVictimsList(QWidget *parent = nullptr);
  ~TfrmKRVictimsList() override;

  QWidget *pnlVictim = nullptr;
  QList<QPair<QString, QLabel *>> valueBoxes;  // field, read-only box
  hv::ui::DBCheckBox *dbchkNotifyOfRelease = nullptr;
  hv::ui::DBLookupCombo *dblcRelationship = nullptr;
  hv::ui::DBMemo *dbmemMessage = nullptr;
  hv::ui::DataGrid *dbgVictims = nullptr;
  QPushButton *btnClose = nullptr, *btnViewFromMNI = nullptr, *btnEdit = nullptr, *btnSpellCheck = nullptr;

  // Does nothing (kept for callers that sort the list).
  void VicSort(const QString &sSortBy);
  void EditClick();
  void ViewFromMNIClick();
  void SpellCheckClick();

  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void showVictim();
  // Saves the victim being edited with its audit row, in one transaction;
  // the panel then waits for Edit again.
  void SaveVictim();
  bool Masked();
  bool MayEdit();
  // Edit offered: the victim may be edited and is not being edited.
  void showEditOffered();
  void Audit(const QString &table, const QString &note, int event);
  QMetaObject::Connection editOffered_;
};

// Creates the dialog over the booking module's qryVictims, shows it
// modally and frees it; its modal result (3 after a warning on an error).
int ViewVictimQuickRecordDialog();
