#include "record_details/property/faPropertyRec.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/propertygroupstore.h"
#include "booking_data/shownrecordgone.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/posttransaction.h"
#include "foundation/db/toggleflag.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/spelling/spellcheck.h"
#include "foundation/text/textroutines.h"
#include "platform/db/dataset.h"
#include "platform/db/heldedit.h"
#include "platform/db/sqldialect.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/action.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/wayout.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/refusal.h"
#include "platform/ui/shownvalue.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "record_details/property/faPropertyRecInternal.h"
#include "reports/inmatedetails/inmatedetails.h"
#include "reports/property/dmKRInmateDetailsPropertyReport.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using hv::ui::Action;
using namespace property_frame;

namespace property_frame {

QString text(const DataSet &ds, const char *name) { return ds.fieldByName(QLatin1String(name)).asString(); }
bool hasRow(const DataSet &ds) { return ds.active() && !ds.isEmpty(); }
bool fa(const QString &level) { return level == QLatin1String("FA"); }
bool editing(const DataSet &ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }

}  // namespace property_frame

namespace {

// The employee row of the officer list whose personnel number is `number`
// (-1: none).
int EmployeeRow(DataSet *emp, const QString &number) {
  const hv::db::Field *perNo = emp && emp->active() ? emp->findField(QStringLiteral("PERNO")) : nullptr;
  if (!perNo || number.trimmed().isEmpty()) return -1;
  for (int r = 0; r < emp->recordCount(); ++r)
    if (emp->valueAt(r, perNo->index()).toString().trimmed().compare(number.trimmed(), Qt::CaseInsensitive) == 0)
      return r;
  return -1;
}

// A personnel number typed into an officer's number box: the number of an
// employee brings that employee's name along (the two are stored
// together); one that names no employee is kept as typed, and the officer
// is told that the name is still to be chosen.
void OfficerNumberTyped(DataSet &prop, hv::ui::DBLookupCombo *combo, const char *nameField, const char *numberField) {
  if (prop.state() != DataSetState::Edit && prop.state() != DataSetState::Insert) return;
  const QString number = prop.fieldByName(QLatin1String(numberField)).asString().trimmed();
  if (number.isEmpty()) return;
  DataSet *emp = combo->lookupTable();
  const int row = EmployeeRow(emp, number);
  hv::db::Field &name = prop.fieldByName(QLatin1String(nameField));
  if (row < 0) {
    if (name.asString().trimmed().isEmpty())
      hv::ui::informationBox(QStringLiteral("No employee has the personnel number ") + number +
                             QStringLiteral(". Choose the officer by name."));
    return;
  }
  const QString employee = emp->valueAt(row, emp->fieldByName(QStringLiteral("NAME")).index()).toString();
  if (name.asString() != employee) name.setValueCutToColumn(employee);
}
// Money in the money format; none for other items.
void ShowMoneyAsMoney(DataSet &items) {
  if (hv::db::Field *cash = items.findField(QStringLiteral("CASHAMOUNT")))
    cash->onGetText = [](const hv::db::Field &f) {
      return f.isNull() ? QString() : hv::sys::formatCurrency(f.asFloat());
    };
}
}  // namespace

TfraPropertyRec::TfraPropertyRec(QWidget *parent) : QFrame(parent), dm_(*dtmKarrow) {
  setObjectName(QStringLiteral("fraPropertyRec"));
  buildScreen();
  buildActions();
  // Esc (anywhere but the comments) is Cancel's: an edit is dropped with
  // its cancel row and the window stays. The close box and Alt+F4 drop the
  // edit the same way and close the window; when the cancel row cannot be
  // written the edit, its values and its lock stay, and so does the window.
  // An edit held since its save found the booking gone is no change to
  // decide about: every way out leaves at once, as Close does.
  hv::ui::installWayOut(
      this,
      [this] {
        actCancel->execute();
        if (Editing()) return;
        if (auto *w = qobject_cast<QDialog *>(window()); w && w->isVisible()) w->done(hv::ui::mrCancel);
      },
      [this] { actCancel->execute(); });
  SetEditable(false);
  // The items are read again with the group's row as well (a save or
  // release the database failed puts the group back): each time, money
  // shows as money.
  connect(&dm_.qryPropItems, &DataSet::opened, this, [this] { ShowMoneyAsMoney(dm_.qryPropItems); });
}

TfraPropertyRec::~TfraPropertyRec() {
  if (dtmSpellCheck && dtmSpellCheck->AddictAutoLiveSpell() && dtmSpellCheck->AddictAutoLiveSpell()->control() == memComments)
    dtmSpellCheck->AddictAutoLiveSpell()->detach();
}

// ---- Screen -----------------------------------------------------------------------------

void TfraPropertyRec::buildScreen() {
  DataSet *prop = &dm_.qryProperty;
  auto *outer = new QVBoxLayout(this);
  pgcProperty = new QTabWidget(this);
  pgcProperty->setObjectName(QStringLiteral("pgcProperty"));
  outer->addWidget(pgcProperty, 1);

  tsPropertyRecord = new QWidget(pgcProperty);
  pgcProperty->addTab(tsPropertyRecord, QStringLiteral("Property Record"));
  auto *page = new QVBoxLayout(tsPropertyRecord);

  gbPropertyInfo = new QGroupBox(QStringLiteral("Property Information"), tsPropertyRecord);
  auto *info = new QGridLayout(gbPropertyInfo);
  auto label = [&](const QString &t, int row, int col) { info->addWidget(new QLabel(t, gbPropertyInfo), row, col); };
  auto bind = [&](auto *w, const char *field, const char *name) {
    w->setDataSet(prop);
    w->setDataField(QLatin1String(field));
    w->setObjectName(QLatin1String(name));
    return w;
  };
  auto officerCombo = [&](const char *field, const char *name) {
    auto *c = bind(new hv::ui::DBLookupCombo(gbPropertyInfo), field, name);
    DataSet &emp = JailEmpMast().tblEmpMast;
    c->setLookupTable(&emp);
    c->setLookupField(QStringLiteral("NAME"));
    c->setSelected({hv::ui::DataColumn(QStringLiteral("NAME"), 30, QStringLiteral("NAME")),
                    hv::ui::DataColumn(QStringLiteral("PERNO"), 10, QStringLiteral("PER. NO."))});
    c->setComboStyle(hv::ui::DBLookupCombo::Style::DropDown);
    // The officer's personnel number follows the name chosen, picked or
    // typed (whatever the officer does next: leaves the box or saves,
    // prints or closes from it); an emptied name empties it.
    const char *number = qstrcmp(field, "RECOFFNAME") == 0 ? "RECOFFNO" : "RETOFFNO";
    connect(c, &hv::ui::DBLookupCombo::closeUp, this, [this, c, number](bool modified) {
      if (modified) hv::ui::runGuarded([&] { OfficerChosen(c, number); });
    });
    connect(c, &hv::ui::DBLookupCombo::exited, this, [this, c, number] {
      if (editing(dm_.qryProperty)) hv::ui::runGuarded([&] { OfficerChosen(c, number); });
    });
    return c;
  };
  label(QStringLiteral("Receive Date:"), 0, 0);
  dtpRecDate = bind(new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date, gbPropertyInfo), "RECDATE", "dtpRecDate");
  info->addWidget(dtpRecDate, 0, 1);
  label(QStringLiteral("Receive Time:"), 0, 2);
  dtpRecTime = bind(new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Time, gbPropertyInfo), "RECTIME", "dtpRecTime");
  info->addWidget(dtpRecTime, 0, 3);
  label(QStringLiteral("Receiving Officer Name"), 1, 0);
  cboRecOffName = officerCombo("RECOFFNAME", "cboRecOffName");
  info->addWidget(cboRecOffName, 1, 1);
  label(QStringLiteral("Receiving Officer No"), 1, 2);
  edtRecOffNo = bind(new hv::ui::DBEdit(gbPropertyInfo), "RECOFFNO", "edtRecOffNo");
  info->addWidget(edtRecOffNo, 1, 3);
  connect(edtRecOffNo, &hv::ui::DBEdit::exited, this, [this] {
    hv::ui::runGuarded([&] { OfficerNumberTyped(dm_.qryProperty, cboRecOffName, "RECOFFNAME", "RECOFFNO"); });
  });
  label(QStringLiteral("Location"), 2, 0);
  {
    auto *row = new QHBoxLayout;
    edtLocation = bind(new hv::ui::DBEdit(gbPropertyInfo), "LOCATION", "edtLocation");
    edtLocation->setEditorReadOnly(true);
    edtLocation->installEventFilter(this);
    btnLocation = new QToolButton(gbPropertyInfo);
    btnLocation->setObjectName(QStringLiteral("btnLocation"));
    btnLocation->setText(QStringLiteral("..."));
    row->addWidget(edtLocation, 1);
    row->addWidget(btnLocation);
    info->addLayout(row, 2, 1, 1, 3);
  }

  gbRelease = new QGroupBox(QStringLiteral("Release"), gbPropertyInfo);
  auto *rel = new QGridLayout(gbRelease);
  auto rlabel = [&](const QString &t, int row, int col) { rel->addWidget(new QLabel(t, gbRelease), row, col); };
  rlabel(QStringLiteral("Released To:"), 0, 0);
  edtReleasedTo = bind(new hv::ui::DBEdit(gbRelease), "RELEASETONAME", "edtReleasedTo");
  edtReleasedTo->setEditorReadOnly(true);
  rel->addWidget(edtReleasedTo, 0, 1);
  rlabel(QStringLiteral("Person MNI No:"), 0, 2);
  edtReleaseMni = bind(new hv::ui::DBEdit(gbRelease), "RELEASETOMNINO", "edtReleaseMni");
  edtReleaseMni->setEditorReadOnly(true);
  rel->addWidget(edtReleaseMni, 0, 3);
  rlabel(QStringLiteral("Return Date"), 1, 0);
  dtpRetDate = bind(new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Date, gbRelease), "RETDATE", "dtpRetDate");
  rel->addWidget(dtpRetDate, 1, 1);
  rlabel(QStringLiteral("Return Time"), 1, 2);
  dtpRetTime = bind(new hv::ui::DBDateTimePicker(hv::ui::PickerKind::Time, gbRelease), "RETTIME", "dtpRetTime");
  rel->addWidget(dtpRetTime, 1, 3);
  rlabel(QStringLiteral("Returning Officer Name"), 2, 0);
  cboRetOffName = officerCombo("RETOFFNAME", "cboRetOffName");
  cboRetOffName->setParent(gbRelease);
  rel->addWidget(cboRetOffName, 2, 1);
  rlabel(QStringLiteral("Returning Officer No"), 2, 2);
  edtRetOffNo = bind(new hv::ui::DBEdit(gbRelease), "RETOFFNO", "edtRetOffNo");
  rel->addWidget(edtRetOffNo, 2, 3);
  connect(edtRetOffNo, &hv::ui::DBEdit::exited, this, [this] {
    hv::ui::runGuarded([&] { OfficerNumberTyped(dm_.qryProperty, cboRetOffName, "RETOFFNAME", "RETOFFNO"); });
  });
  chkReleaseAll = new QCheckBox(QStringLiteral("Release All Items"), gbRelease);
  chkReleaseAll->setObjectName(QStringLiteral("chkReleaseAll"));
  rel->addWidget(chkReleaseAll, 3, 0, 1, 2);
  info->addWidget(gbRelease, 3, 0, 1, 4);
  page->addWidget(gbPropertyInfo);

  gbItems = new QGroupBox(QStringLiteral("Property Items (Italics indicate an Item with Comments)"), tsPropertyRecord);
  gbItems->setObjectName(QStringLiteral("gbItems"));
  auto *items = new QVBoxLayout(gbItems);
  grdItems = new hv::ui::DataGrid(gbItems);
  grdItems->setObjectName(QStringLiteral("grdItems"));
  grdItems->setDataSet(&dm_.qryPropItems);
  grdItems->setColumns({hv::ui::DataColumn(QStringLiteral("Selected"), 6, QStringLiteral("Selected")),
                        hv::ui::DataColumn(QStringLiteral("RELEASE"), 7, QStringLiteral("Released")),
                        hv::ui::DataColumn(QStringLiteral("PROPITEMNO"), 14, QStringLiteral("Prop Item No")),
                        hv::ui::DataColumn(QStringLiteral("Type"), 14, QStringLiteral("Type")),
                        hv::ui::DataColumn(QStringLiteral("DESCRIPTION"), 28, QStringLiteral("Description")),
                        hv::ui::DataColumn(QStringLiteral("Photo"), 6, QStringLiteral("Photo")),
                        hv::ui::DataColumn(QStringLiteral("KEPTBYINMATE"), 8, QStringLiteral("Kept By Inmate")),
                        hv::ui::DataColumn(QStringLiteral("LOCATION"), 12, QStringLiteral("Container")),
                        hv::ui::DataColumn(QStringLiteral("QTY"), 5, QStringLiteral("Qty")),
                        hv::ui::DataColumn(QStringLiteral("CASHAMOUNT"), 10, QStringLiteral("Money")),
                        hv::ui::DataColumn(QStringLiteral("CASH"), 5, QStringLiteral("Cash")),
                        hv::ui::DataColumn(QStringLiteral("InInmateAccount"), 9, QStringLiteral("In Inmate Account")),
                        hv::ui::DataColumn(QStringLiteral("RELEASENAME"), 20, QStringLiteral("Release To")),
                        hv::ui::DataColumn(QStringLiteral("RELEASETOMNI"), 12, QStringLiteral("Release MNI No.")),
                        hv::ui::DataColumn(QStringLiteral("ReleasedDateTime"), 16, QStringLiteral("Released Date/Time"))});
  grdItems->setTitleLines(2);
  grdItems->setMultiSelect(true);
  grdItems->setMarkColumn(QStringLiteral("Selected"));
  grdItems->setMarkKeyField(QStringLiteral("UNIQUEKEY"));
  grdItems->onCalcCellColors = [](hv::ui::DataGrid &, const hv::ui::CellInfo &cell, hv::ui::CellStyle &style) {
    if (!cell.field) return;
    DataSet *ds = cell.field->dataSet();
    const QString f = cell.fieldName.toUpper();
    auto on = [&](const char *name) { return ds->fieldByName(QLatin1String(name)).asBoolean(); };
    if (f == QLatin1String("CASH") && on("CASH")) style.background = QColor(0, 255, 0);
    if (f == QLatin1String("KEPTBYINMATE") && on("KEPTBYINMATE")) style.background = QColor(255, 0, 0);
    if (f == QLatin1String("RELEASE") && on("RELEASE")) style.background = QColor(192, 192, 192);
    if (!ds->fieldByName(QStringLiteral("COMMENTS")).asString().trimmed().isEmpty()) style.font.setItalic(true);
  };
  grdItems->installEventFilter(this);
  items->addWidget(grdItems, 1);
  page->addWidget(gbItems, 1);

  tsComments = new QWidget(pgcProperty);
  pgcProperty->addTab(tsComments, QStringLiteral("Property Comments"));
  auto *comments = new QVBoxLayout(tsComments);
  memComments = bind(new hv::ui::DBMemo(tsComments), "COMMENTS", "memComments");
  comments->addWidget(memComments);
}

bool TfraPropertyRec::eventFilter(QObject *watched, QEvent *e) {
  if (watched == edtLocation && e->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(e)->key() == Qt::Key_Enter)) {
    if (actChooseLocation->isEnabled()) actChooseLocation->execute();
    return true;
  }
  // Delete or Backspace in the location box empties the group's location
  // while the group is edited.
  if (watched == edtLocation && e->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete || static_cast<QKeyEvent *>(e)->key() == Qt::Key_Backspace)) {
    if (editing(dm_.qryProperty) && actChooseLocation->isEnabled()) hv::ui::runGuarded([this] { LocationChosen(0, {}, {}); });
    return true;
  }
  if (watched == grdItems) {
    if (e->type() == QEvent::FocusIn) gbItems->setStyleSheet(QStringLiteral("QGroupBox#gbItems { color: blue; }"));
    if (e->type() == QEvent::FocusOut) gbItems->setStyleSheet(QString());
    if (e->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(e);
      if (k->key() == Qt::Key_A && k->modifiers() == Qt::ControlModifier) {
        grdItems->markAllRows();
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, e);
}

// ---- Actions ------------------------------------------------------------------------------

void TfraPropertyRec::warn(const QString &handler) {
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::handlerErrorBox(std::current_exception(), QStringLiteral(" / procedure: TfraPropertyRec.") + handler);
}

void TfraPropertyRec::buildActions() {
  auto action = [this](const QString &caption, const char *name, std::function<void()> run,
                       std::function<bool()> enabled) {
    auto *a = new Action(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setOnExecute([this, run, name] {
      try {
        run();
      } catch (...) {
        warn(QLatin1String(name) + QStringLiteral("Execute"));
      }
    });
    a->setOnUpdate([a, enabled] {
      try {
        a->setEnabled(enabled());
      } catch (...) {
        a->setEnabled(false);
      }
    });
    return a;
  };
  const auto bookingOpen = [this] { return BookingOpen(); };

  actEditRecord = action(QStringLiteral("&Edit Record"), "actEditRecord",
                         [this] {
                           if (!fa(dm_.xsAddProperty)) return;
                           if (!EditGroupAsShown()) return;
                           SetEditable(true);
                           if (pgcProperty->currentWidget() == tsComments)
                             memComments->setFocus();
                           else
                             btnLocation->setFocus();
                         },
                         [this] { return hasRow(dm_.qryProperty) && MayEditGroup(); });
  actSaveSoFar = action(QStringLiteral("&Save So Far"), "actSaveSoFar", [this] { Save(); },
                        [this] { return Editing(); });
  actSaveAndExit = action(QStringLiteral("Save And E&xit"), "actSaveAndExit",
                          [this] {
                            if (!Save() || Editing()) return;
                            if (auto *w = qobject_cast<QDialog *>(window())) w->done(hv::ui::mrOk);
                          },
                          [this] { return Editing() && filled("LOCATION") && filled("RECOFFNAME"); });
  actCancel = action(QStringLiteral("&Close"), "actCancel", [this] { CancelEdit(); }, [this] {
    actCancel->setText(Editing() ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    return true;
  });
  actAddItems = action(QStringLiteral("&Add Items"), "actAddItems", [this] { AddItems(); }, [this, bookingOpen] {
    return hasRow(dm_.qryProperty) && !GroupReleased() && fa(dm_.xsAddProperty) && fa(dm_.xsKRAccessLevel) &&
           bookingOpen() && filled("LOCATION") && filled("RECOFFNAME") && filled("RECOFFNO");
  });
  actDeleteItem = action(QStringLiteral("&Delete Item"), "actDeleteItem", [this] { DeleteItems(); },
                         [this, bookingOpen] {
                           return !GroupReleased() && fa(dm_.xsDeleteProperty) && fa(dm_.xsKRAccessLevel) &&
                                  HasItems() && bookingOpen();
                         });
  actViewItem = action(QStringLiteral("&View Item"), "actViewItem", [this] { ViewItem(); },
                       [this] { return HasItems() && grdItems->markedCount() <= 1; });
  actSelectAll = action(QStringLiteral("Select All"), "actSelectAll", [this] { grdItems->markAllRows(); },
                        [this] { return HasItems(); });
  actClearSelected = action(QStringLiteral("C&lear Selected"), "actClearSelected",
                            [this] { grdItems->unmarkAllRows(); }, [this] { return HasItems(); });
  actPrint = action(QStringLiteral("&Print Property Report"), "actPrint", [this] { PrintReport(); },
                    [] { return true; });
  actSpellCheck = action(QStringLiteral("Spell Chec&k"), "actSpellCheck", [this] { SpellCheck(); }, [this] {
    return Editing() && pgcProperty->currentWidget() == tsComments;
  });
  actReleaseSelectedItem = action(QStringLiteral("Release Selected Items To"), "actReleaseSelectedItem",
                                  [this] { ReleaseSelectedItems(); }, [this, bookingOpen] {
                                    return fa(dm_.xsReleaseProperty) && HasItems() && MovableItemChosen() &&
                                           bookingOpen();
                                  });
  actUnrelease = action(QStringLiteral("Unrelease Selected Items"), "actUnrelease", [this] { UnreleaseItems(); },
                        [this, bookingOpen] {
                          return fa(dm_.xsReleaseProperty) && fa(dm_.xsAddProperty) && HasItems() &&
                                 ReleasedItemChosen() && bookingOpen() && !GroupReleased();
                        });
  // The box edits the group's own row: not one another workstation holds.
  const auto releaseAllRule = [this, bookingOpen] {
    return fa(dm_.xsReleaseProperty) && HasItems() && bookingOpen() && !GroupLockRefused();
  };
  actReleaseAllProperties = action(QStringLiteral("Release All Items"), "actReleaseAllProperties",
                                   [this] { ReleaseAllToggled(); }, releaseAllRule);
  // A released group is released no more: the box then offers the undo.
  const auto groupReleaseRule = [this, releaseAllRule] {
    return releaseAllRule() && chkReleaseAll->isChecked() && !GroupReleased() && filled("RETDATE") &&
           filled("RETTIME") && filled("RETOFFNAME");
  };
  actReleaseToRelative = action(QStringLiteral("Release To A Relative"), "actReleaseToRelative",
                                [this] { ReleaseToRelative(); }, groupReleaseRule);
  actReleaseToInmate = action(QStringLiteral("Release To Inmate"), "actReleaseToInmate", [this] { ReleaseToInmate(); },
                              groupReleaseRule);
  actSwapContainer = action(QStringLiteral("Change Item Container"), "actSwapContainer", [this] { SwapContainer(); },
                            [this, bookingOpen] {
                              return fa(dm_.xsReleaseProperty) && fa(dm_.xsAddProperty) && HasItems() &&
                                     MovableItemChosen() && bookingOpen();
                            });
  // The location's button: only while the group itself may be changed
  // here (not once another workstation holds it, nor the booking).
  actChooseLocation = action(QStringLiteral("..."), "actChooseLocation", [this] { ChooseLocation(); },
                             [this] { return editable_ && MayEditGroup(); });
  btnLocation->setDefaultAction(actChooseLocation);

  // The release box's check box and buttons.
  connect(chkReleaseAll, &QCheckBox::clicked, this, [this] { actReleaseAllProperties->execute(); });
  connect(actReleaseAllProperties, &QAction::changed, this,
          [this] { chkReleaseAll->setEnabled(actReleaseAllProperties->isEnabled()); });
  auto *rel = qobject_cast<QGridLayout *>(gbRelease->layout());
  rel->addWidget(new hv::ui::ActionButton(actReleaseToRelative, gbRelease), 3, 2);
  rel->addWidget(new hv::ui::ActionButton(actReleaseToInmate, gbRelease), 3, 3);

  auto *itemButtons = new QHBoxLayout;
  for (Action *a : {actAddItems, actDeleteItem, actViewItem, actSelectAll, actClearSelected})
    itemButtons->addWidget(new hv::ui::ActionButton(a, gbItems));
  itemButtons->addStretch(1);
  qobject_cast<QVBoxLayout *>(gbItems->layout())->addLayout(itemButtons);

  auto *bottom = new QHBoxLayout;
  for (Action *a : {actEditRecord, actSaveSoFar, actSaveAndExit, actPrint, actSpellCheck}) {
    auto *b = new hv::ui::ActionButton(a, this);
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    bottom->addWidget(b);
  }
  bottom->addStretch(1);
  auto *cancel = new hv::ui::ActionButton(actCancel, this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(cancel);
  qobject_cast<QVBoxLayout *>(layout())->addLayout(bottom);

  mnuItems = new QMenu(this);
  mnuItems->setObjectName(QStringLiteral("mnuItems"));
  for (Action *a : {actReleaseSelectedItem, actUnrelease, actSwapContainer}) mnuItems->addAction(a);
  grdItems->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdItems, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    Action::updateAll();
    mnuItems->popup(grdItems->viewport()->mapToGlobal(p));
  });
  // Acting on the "Release To" cell picks the person the item goes to;
  // elsewhere on the row it views the item.
  connect(grdItems, &hv::ui::DataGrid::rowActivated, this, [this](int) {
    if (grdItems->currentIndex().column() == grdItems->columnOfField(QStringLiteral("RELEASENAME"))) {
      PickReleaseToPerson();
      return;
    }
    actViewItem->update();
    actViewItem->execute();
  });
}

// ---- Host window ----------------------------------------------------------------------------

void TfraPropertyRec::InitializePropGUI() {
  DataSet &prop = dm_.qryProperty;
  chkReleaseAll->setChecked(prop.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean());
  if (prop.state() == DataSetState::Insert) {
    const auto rs = dm_.dbJAIL.select(
        QStringLiteral("Select LOCKEY, LOCATION, LOCATIONCODE from CFGPROPL (ReadUncommitted) WHERE DefaultLocation = 1"));
    if (!rs.rows.empty() && rs.rows.front().value(0).toInt() > 0) {
      const auto &r = rs.rows.front();
      prop.fieldByName(QStringLiteral("LOCKEY")).setValue(r.value(0).toInt());
      prop.fieldByName(QStringLiteral("LOCATION")).setValue(r.value(1).toString());
      prop.fieldByName(QStringLiteral("LOCATIONCODE")).setValue(r.value(2).toString());
    }
  }
  dm_.xiActualLocationKey =
      dtmJAILCFG ? dtmJAILCFG->GetCurrentPropertyLocation_Key(text(prop, "LOCATIONCODE")) : text(prop, "LOCKEY").toInt();
  dm_.xsActualLocDesc = text(prop, "LOCATION");
  dm_.xsActualLocCode = text(prop, "LOCATIONCODE");
  // The officer look-ups list the employees.
  DataSet &employees = JailEmpMast().tblEmpMast;
  if (employees.active())
    employees.refresh();
  else
    employees.open();
  ReloadItems();
  // Without Edit Record's right nor the release box's, the group is only
  // shown; without a right over items, so are they.
  groupLock_.reset();
  viewOnly_.release();
  const QString groupReason = BookingViewOnlyReason(dm_, {dm_.xsAddProperty});
  const bool mayRelease = BookingOpen() && fa(dm_.xsReleaseProperty);
  viewOnly_.hold({&prop}, mayRelease ? QString() : groupReason);
  const bool mayChangeItems = BookingViewOnlyReason(dm_, {dm_.xsDeleteProperty}).isEmpty() || mayRelease;
  viewOnly_.hold({&dm_.qryPropItems}, groupReason.isEmpty() || mayChangeItems ? QString() : groupReason);
  groupLock_ = std::make_unique<TLockRefusalHold>(dm_.qryProperty, QList<DataSet *>{}, viewOnly_);
  SetEditable(editing(prop));
}

void TfraPropertyRec::OnContainerShow(bool inAddMode) {
  if (inAddMode) actEditRecord->execute();
}

bool TfraPropertyRec::OnContainerCloseQuery(int) { return true; }

void TfraPropertyRec::OnContainerSetup(QWidget *aParentForm) {
  setParent(aParentForm);
  if (aParentForm->layout()) aParentForm->layout()->addWidget(this);
  show();
}

void TfraPropertyRec::OnContainerAfterHide() {
  groupLock_.reset();
  viewOnly_.release();
}

void TfraPropertyRec::AfterItemAdded() {
  ReloadItems(hasRow(dm_.qryPropItems) ? text(dm_.qryPropItems, "UNIQUEKEY") : QString());
  grdItems->viewport()->update();
  QApplication::processEvents();
}

// ---- State ------------------------------------------------------------------------------------

bool TfraPropertyRec::filled(const char *field) const {
  return hasRow(dm_.qryProperty) && !dm_.qryProperty.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
}

// A receiving officer is his name and his personnel number: a record
// stored with a name alone is one every release refuses as incomplete.
bool TfraPropertyRec::ReceivingOfficerGiven() const { return filled("RECOFFNAME") && filled("RECOFFNO"); }

// A change of the group the officer may still save (not one held since
// its save found the booking released or deleted elsewhere: its values
// stay shown, no save of them is offered, and Close leaves without a word).
bool TfraPropertyRec::Editing() const { return hv::db::changePending(dm_.qryProperty); }
bool TfraPropertyRec::HasItems() const { return hasRow(dm_.qryPropItems); }
bool TfraPropertyRec::GroupReleased() const {
  return hasRow(dm_.qryProperty) && dm_.qryProperty.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean();
}

bool TfraPropertyRec::ReceiptComplete() const {
  for (const char *f : {"RECDATE", "RECTIME", "RECOFFNO", "RECOFFNAME"})
    if (dm_.qryProperty.fieldByName(QLatin1String(f)).asString().trimmed().isEmpty()) return false;
  return true;
}

namespace {
// The flags of the marked rows (the current row when none is marked).
template <class Test>
bool anyChosen(hv::ui::DataGrid *grid, const DataSet &items, Test test) {
  if (!hasRow(items)) return false;
  QList<int> rows = grid->selectedRows();
  if (rows.isEmpty()) rows << items.recNo();
  const auto col = [&](const char *name) { return items.fieldByName(QLatin1String(name)).index(); };
  const int release = col("RELEASE"), kept = col("KEPTBYINMATE"), account = col("InInmateAccount");
  for (int r : rows)
    if (r >= 0 && test(items.valueAt(r, release).toBool(), items.valueAt(r, kept).toBool(),
                       items.valueAt(r, account).toBool()))
      return true;
  return false;
}
}  // namespace

bool TfraPropertyRec::MovableItemChosen() const {
  return anyChosen(grdItems, dm_.qryPropItems, [](bool released, bool kept, bool account) {
    return !released && !kept && !account;
  });
}

bool TfraPropertyRec::ReleasedItemChosen() const {
  return anyChosen(grdItems, dm_.qryPropItems, [](bool released, bool, bool) { return released; });
}

QString TfraPropertyRec::InmateName() const {
  DataSet &k = dm_.tblKarrow;
  return FormatPersonName(text(k, "FNAME"), text(k, "MNAME"), text(k, "LNAME"), QString());
}

void TfraPropertyRec::WithItemsLocked(const std::function<void()> &work) {
  hv::db::Connection *c = dm_.qryPropItems.connection();
  // The locks go by the keys taken, so that items deleted meanwhile are
  // let go as well.
  QStringList keys;
  std::exception_ptr failure;
  ++itemsLocked_;
  try {
    LockRowsWhere(c, QStringLiteral("KRPITEMS"), QStringLiteral("BOOKNO = :BOOKNO AND PROPERTYNO = :PROPERTYNO"),
                  {{QStringLiteral("BOOKNO"), dm_.xsKRNO}, {QStringLiteral("PROPERTYNO"), text(dm_.qryProperty, "PROPERTYNO")}},
                  &keys);
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  // A release that fails is reported, never passed over.
  try {
    UnlockRowsByKeys(c, QStringLiteral("KRPITEMS"), keys);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (--itemsLocked_ == 0) {
    const QList<std::function<void()>> tell = std::exchange(afterUnlock_, {});
    for (const auto &t : tell) t();
  }
  if (failure) std::rethrow_exception(failure);
}

void TfraPropertyRec::TellUnlocked(const std::function<void()> &tell) {
  if (itemsLocked_ > 0)
    afterUnlock_ << tell;
  else
    tell();
}

void TfraPropertyRec::CheckStoredItems(const QStringList &keys, bool wholeItem) const {
  DataSet &items = dm_.qryPropItems;
  const auto column = [&](const char *name) { return items.fieldByName(QLatin1String(name)).index(); };
  const int keyColumn = column("UNIQUEKEY");
  for (const QString &key : keys) {
    int shown = -1;
    for (int r = 0; r < items.recordCount() && shown < 0; ++r)
      if (items.valueAt(r, keyColumn).toString() == key) shown = r;
    QString reason = kPropertyItemGone;
    if (shown >= 0) {
      TShownPropertyItem item = ShownPropertyItemAt(items, shown);
      if (!wholeItem) item.values.clear();
      reason = StoredPropertyItemRefusal(dm_.dbJAIL, key, item);
    }
    if (reason.isEmpty()) continue;
    // The item as the officer saw it, then why nothing was done.
    QString shownAs;
    if (shown >= 0) {
      const DataSet::DisplayRow display(items, shown);
      shownAs = TdmPropertyCommon::GetItemDescription(items) + QStringLiteral("\r\n\r\n");
    }
    throw TPropertyRefusal{shownAs + reason};
  }
}

QString TfraPropertyRec::StoredGroupRefusal() const {
  const TStoredPropertyGroup stored =
      ReadPropertyGroupForChange(dm_.dbJAIL, dm_.xsKRNO, text(dm_.qryProperty, "PROPERTYNO"));
  if (!stored.found) return kPropertyGroupGone;
  if (stored.released) return QStringLiteral("This property record has already been released.");
  return QString();
}

bool TfraPropertyRec::UnlessRefused(const std::function<void()> &change) {
  try {
    change();
    return true;
  } catch (const TPropertyRefusal &refused) {
    ShowRefusal(refused.reason);
  }
  return false;
}

void TfraPropertyRec::ShowRefusal(const QString &reason) {
  if (itemsLocked_ > 0) {
    TellUnlocked([this, reason] { ShowRefusal(reason); });
    return;
  }
  hv::ui::setScreenCursor(Qt::ArrowCursor);
  hv::ui::warningBox(reason);
  ShowAsStored();
}

void TfraPropertyRec::ShowAsStored() {
  // The rows as stored: the group (unless the officer is editing it) and
  // its items.
  DataSet &prop = dm_.qryProperty;
  if (!editing(prop)) {
    RefreshAndRelocate(&prop);
    chkReleaseAll->setChecked(GroupReleased());
  }
  ReloadItems(hasRow(dm_.qryPropItems) ? text(dm_.qryPropItems, "UNIQUEKEY") : QString());
}

bool TfraPropertyRec::ChangeInTransaction(const std::function<void()> &change, const QList<TPropertyContainer> &into) {
  return UnlessRefused([&] {
    const TPropertyContainerLocks held(&dm_.dbJAIL, into);
    hv::inmatedetails::InOneTransaction(dm_.dbJAIL, change);
  });
}

bool TfraPropertyRec::BookingOpen() const {
  return !dm_.xbIsRelease && !dm_.xbViewMode && HeldRecordViewOnlyReason().isEmpty();
}

bool TfraPropertyRec::MayEditGroup() const {
  return BookingViewOnlyReason(dm_, {dm_.xsAddProperty}).isEmpty() && HeldRecordViewOnlyReason().isEmpty() &&
         !GroupLockRefused();
}

void TfraPropertyRec::SetEditable(bool on, bool group) {
  editable_ = on && group && MayEditGroup();
  edtRecOffNo->setEditorReadOnly(!editable_);
  dtpRecDate->setEditorReadOnly(!editable_);
  dtpRecTime->setEditorReadOnly(!editable_);
  cboRecOffName->setEditorReadOnly(!editable_);
  if (actChooseLocation) actChooseLocation->setEnabled(editable_);
  memComments->setEditorReadOnly(!editable_);
  // The return data is the releasing officer's: the right to release
  // property opens it as well as the right to add it.
  const bool returnEditable =
      on && (editable_ || fa(dm_.xsReleaseProperty)) && chkReleaseAll->isChecked() && !GroupReleased() &&
      !GroupLockRefused();
  // Each looks as it takes input: read-only while closed, as every
  // data-aware field that takes none (a colour of its own would hide the
  // look of a field that takes input again).
  for (auto *d : {dtpRetDate, dtpRetTime}) d->setEditorReadOnly(!returnEditable);
  cboRetOffName->setEditorReadOnly(!returnEditable);
  edtRetOffNo->setEditorReadOnly(!returnEditable);
}

void TfraPropertyRec::ReloadItems(const QString &keepKey) {
  DataSet &items = dm_.qryPropItems;
  SetParamsAndOpen(&items, QStringLiteral("BookNo;PropertyNo"),
                   QVariantList{dm_.xsKRNO, text(dm_.qryProperty, "PROPERTYNO")});
  ShowMoneyAsMoney(items);
  if (!keepKey.isEmpty()) items.locate(QStringLiteral("UNIQUEKEY"), keepKey);
}

// ---- Record ---------------------------------------------------------------------------------------

bool TfraPropertyRec::EditGroupAsShown() {
  DataSet &prop = dm_.qryProperty;
  if (editing(prop)) return true;
  // Every stored column of the group, as the window shows it.
  {
    const hv::ui::BeginningEdit beginning;
    if (hv::ui::editRecordAsShown(prop)) return true;
  }
  // Told; the window shows the group as stored.
  RefreshAndRelocate(&prop);
  chkReleaseAll->setChecked(GroupReleased());
  SetEditable(false);
  ReloadItems(hasRow(dm_.qryPropItems) ? text(dm_.qryPropItems, "UNIQUEKEY") : QString());
  hv::ui::Action::updateAll();
  return false;
}

bool TfraPropertyRec::Save() {
  DataSet &prop = dm_.qryProperty;
  if (!editing(prop)) return true;
  if (!filled("LOCATION")) {
    hv::ui::informationBox(QStringLiteral("You must enter a Location to Save or Exit this window."));
    return false;
  }
  if (!ReceivingOfficerGiven()) {
    hv::ui::informationBox(QStringLiteral("You must enter a Receiving Officer to Save or Exit this window."));
    return false;
  }
  PostPropertyGroup(dm_);
  // The editors stay open for more changes: the next one edits the row
  // again.
  return true;
}

void TfraPropertyRec::CancelEdit() {
  DataSet &prop = dm_.qryProperty;
  if (!Editing()) {
    if (auto *w = qobject_cast<QDialog *>(window())) w->done(hv::ui::mrCancel);
    return;
  }
  const bool inserted = prop.state() == DataSetState::Insert;
  DataSet &booking = dm_.xsJailTableInUse ? *dm_.xsJailTableInUse : dm_.tblKarrow;
  // The cancel row first: when it cannot be written (a full disk) nothing
  // is cancelled: the officer's values, the release box and the group's
  // lock stay, with the message, and Cancel can be pressed again. A record
  // being added was never stored: no row.
  CancelWithItsRow(prop, [&] {
    dm_.WriteKarrowTransLogIn(dm_.dbJAIL, text(booking, "BOOKNO"), text(booking, "ECSOID"), text(prop, "PROPERTYNO"),
                              QStringLiteral("Cancel Property Record"), QStringLiteral("KRIPROP"), etCancel);
  });
  chkReleaseAll->setChecked(GroupReleased());
  SetEditable(false);
  if (inserted)
    if (auto *w = qobject_cast<QDialog *>(window())) w->done(hv::ui::mrCancel);
}

void TfraPropertyRec::ChooseLocation() {
  if (!dtmJAILCFG) return;
  DataSet &locations = dtmJAILCFG->qryPropertyLocations;
  if (locations.active())
    locations.refresh();
  else
    locations.open();
  if (!dlgLocations_) {
    dlgLocations_ = new hv::ui::LookupDialog(this);
    dlgLocations_->setObjectName(QStringLiteral("dlgLocations"));
    dlgLocations_->setWindowTitle(QStringLiteral("Select  A Property Location"));
    dlgLocations_->setDataSet(&locations);
    dlgLocations_->setColumns({hv::ui::DataColumn(QStringLiteral("LOCATION"), 30, QStringLiteral("Description")),
                               hv::ui::DataColumn(QStringLiteral("LOCATIONCODE"), 10, QStringLiteral("Code")),
                               hv::ui::DataColumn(QStringLiteral("ContainersOnLocation"), 8,
                                                  QStringLiteral("Containers On Location"), QStringLiteral("Containers")),
                               hv::ui::DataColumn(QStringLiteral("AmountUse2"), 8, QStringLiteral("In Use"),
                                                  QStringLiteral("Containers")),
                               hv::ui::DataColumn(QStringLiteral("Full"), 6, QStringLiteral("Full"),
                                                  QStringLiteral("Containers"))});
    dlgLocations_->setSearchField(QStringLiteral("LOCATION"));
  }
  const std::optional<int> row = dlgLocations_->execute();
  if (!row) return;
  locations.setRecNo(*row);
  LocationChosen(locations.fieldByName(QStringLiteral("LOCKEY")).asInteger(), text(locations, "LOCATION"),
                 text(locations, "LOCATIONCODE"));
}

void TfraPropertyRec::LocationChosen(int locationKey, const QString &location, const QString &code) {
  DataSet &prop = dm_.qryProperty;
  // The choice was made on the location the window shows: a group saved
  // so far is put into edit again only while it still holds it (changed
  // elsewhere meanwhile: told once, shown as stored, nothing chosen).
  bool begun = false;
  if (!editing(prop)) {
    const hv::ui::BeginningEdit beginning;
    if (!EditAsShown(prop, {QStringLiteral("LOCKEY"), QStringLiteral("LOCATION"), QStringLiteral("LOCATIONCODE")})) {
      SetEditable(editable_);
      return;
    }
    begun = true;
  }
  const int current = prop.fieldByName(QStringLiteral("LOCKEY")).asInteger();
  dm_.xiActualLocationKey = current;
  dm_.xsActualLocDesc = text(prop, "LOCATION");
  dm_.xsActualLocCode = text(prop, "LOCATIONCODE");
  auto copy = [&] {
    if (!editing(prop)) prop.edit();
    prop.fieldByName(QStringLiteral("LOCKEY")).setValue(locationKey);
    prop.fieldByName(QStringLiteral("LOCATION")).setValue(location);
    prop.fieldByName(QStringLiteral("LOCATIONCODE")).setValue(code);
  };
  // An emptied location is cleared without the question: the items keep
  // their containers until another location is chosen.
  if (locationKey == current || location.isEmpty() || !HasItems()) {
    copy();
    return;
  }
  WithItemsLocked([&] {
    const QString propertyNo = text(prop, "PROPERTYNO");
    if (hv::ui::messageDlg(QStringLiteral("If you change the actual location, the related Items will lose their actual "
                                          "containers and you will need to reassign them.\r\n\r\nAre you sure you want "
                                          "to change the Location?"),
                           hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) {
      // The group stays at its location: nothing changed, nothing to
      // record (the edit the choice began is given up).
      if (begun && editing(prop) && !prop.modified()) prop.cancel();
      return;
    }
    const QString keep = text(dm_.qryPropItems, "UNIQUEKEY");
    const bool wasEditing = editing(prop);
    copy();
    // The containers the items leave, given back once they are empty.
    const auto left = dm_.dbJAIL.select(
        QStringLiteral("SELECT DISTINCT LOCKEY, CONTAINERID FROM KRPITEMS WHERE BOOKNO = :BOOKNO AND PROPERTYNO = "
                       ":PROPERTYNO AND CONTAINERID > 0"),
        {{QStringLiteral("BOOKNO"), dm_.xsKRNO}, {QStringLiteral("PROPERTYNO"), propertyNo}});
    try {
      auto more = [&] {
        // The group row holds the new location now.
        dm_.ClearAsignContainersFromPropItems();
        for (const auto &r : left.rows)
          dtmJAILCFG->SetContainerStatus(r.value(0).toInt(), r.value(1).toInt(), QStringLiteral("AVAILABLE"),
                                         dm_.xsKRNO, &dm_.dbJAIL);
        hv::inmatedetails::WriteKarrowTransLogIn(
            dm_.dbJAIL, dm_.xsKRNO, propertyNo,
            QStringLiteral("%1-%2-%3").arg(locationKey).arg(location, code), QStringLiteral("Property Location Changed"),
            QStringLiteral("KRPITEMS"), etAdd);
      };
      PostPropertyGroup(dm_, more);
    } catch (...) {
      // Nothing of the move was stored: the group stays at its location,
      // with the changes the officer had pending before it. An edit the
      // choice itself began holds nothing of his: it is given up with its
      // lock, and the group shown as stored (a later save must not write
      // the location it read back over another workstation's).
      if (wasEditing && !begun && editing(prop)) {
        // The officer's own edit keeps his other changes; the location is
        // the group's as stored now (moved elsewhere meanwhile, the move's
        // refusal read the group again), so that his next save does not
        // write the location he saw over another workstation's.
        QVariant key = current, desc = dm_.xsActualLocDesc, locCode = dm_.xsActualLocCode;
        try {
          const auto stored = dm_.dbJAIL.select(
              QStringLiteral("SELECT LOCKEY, LOCATION, LOCATIONCODE FROM KRIPROP WHERE UNIQUEKEY = :UNIQUEKEY"),
              {{QStringLiteral("UNIQUEKEY"), text(prop, "UNIQUEKEY")}});
          if (!stored.rows.empty()) {
            key = stored.rows.front().value(0);
            desc = stored.rows.front().value(1);
            locCode = stored.rows.front().value(2);
          }
        } catch (...) {
          // Out of reach: the location he saw, which his next save compares
          // with the group as it was read.
        }
        prop.fieldByName(QStringLiteral("LOCKEY")).setValue(key);
        prop.fieldByName(QStringLiteral("LOCATION")).setValue(desc);
        prop.fieldByName(QStringLiteral("LOCATIONCODE")).setValue(locCode);
        dm_.xiActualLocationKey = key.toInt();
        dm_.xsActualLocDesc = desc.toString();
        dm_.xsActualLocCode = locCode.toString();
      } else if (editing(prop)) {
        prop.cancel();
        TellUnlocked([this] { ShowAsStored(); });
      }
      throw;
    }
    // The items are at the new location now: so are the item form and the
    // container change.
    dm_.xiActualLocationKey = locationKey;
    dm_.xsActualLocDesc = location;
    dm_.xsActualLocCode = code;
    SetEditable(editable_);
    ReloadItems(keep);
  });
}

void TfraPropertyRec::OfficerChosen(hv::ui::DBLookupCombo *combo, const char *numberField) {
  DataSet &prop = dm_.qryProperty;
  if (!hasRow(prop)) return;
  QString number;
  if (combo->lookupValue().toString().trimmed().isEmpty()) {
    // A number that names no employee was typed alone: no name went with
    // it, so no name emptied takes it away.
    const QString held = prop.fieldByName(QLatin1String(numberField)).asString();
    if (!held.trimmed().isEmpty() && EmployeeRow(combo->lookupTable(), held) < 0) return;
  } else {
    const int row = combo->lookupRow();
    DataSet *emp = combo->lookupTable();
    const hv::db::Field *perNo = emp && emp->active() ? emp->findField(QStringLiteral("PERNO")) : nullptr;
    if (!perNo) return;
    if (row < 0) {
      // A name typed that no employee has leaves the number to the officer,
      // unless the number is the one of the employee picked before: that
      // number is not the typed officer's, and goes with its name.
      const QString held = prop.fieldByName(QLatin1String(numberField)).asString().trimmed();
      bool picked = false;
      for (int r = 0; r < emp->recordCount() && !held.isEmpty() && !picked; ++r)
        picked = emp->valueAt(r, perNo->index()).toString().trimmed().compare(held, Qt::CaseInsensitive) == 0;
      if (!picked) return;
    } else {
      number = emp->valueAt(row, perNo->index()).toString().trimmed();
    }
  }
  hv::db::Field &target = prop.fieldByName(QLatin1String(numberField));
  if (target.asString() == number) return;
  if (!editing(prop)) prop.edit();
  target.setValue(number.isEmpty() ? QVariant() : QVariant(number));
}

TPropertyGroup TfraPropertyRec::CurrentGroup() const {
  DataSet &prop = dm_.qryProperty;
  DataSet &k = dm_.tblKarrow;
  TPropertyGroup g;
  g.GroupNumber = text(prop, "PROPERTYNO");
  g.PropertyNumber = g.GroupNumber;
  g.BookingNumber = text(prop, "BOOKNO");
  if (g.BookingNumber.isEmpty()) g.BookingNumber = dm_.xsKRNO;
  g.MniNumber = text(prop, "ECSOID");
  g.LocationId = dm_.xiActualLocationKey;
  g.LocationCode = text(prop, "LOCATIONCODE");
  g.LocationDescription = edtLocation->text();
  g.InmateName = FormatPersonName(text(k, "FNAME"), text(k, "MNAME"), text(k, "LNAME"), QString());
  return g;
}

QPoint TfraPropertyRec::ItemFormGuide() const {
  const QPoint top = grdItems->mapToGlobal(QPoint(0, 0));
  return QPoint(mapToGlobal(QPoint(width() / 2, 0)).x(), top.y() - 25);
}

// ---- Items --------------------------------------------------------------------------------------

void TfraPropertyRec::AddItems() {
  if (GroupReleased()) {
    hv::ui::warningBox(QStringLiteral("Record can't be altered.\r\nProperty record has been returned to inmate or "
                                      "released to a relative."));
    return;
  }
  if (!Save()) return;
  if (Editing()) {
    hv::ui::informationBox(QStringLiteral("Please save changes before adding new property items."));
    return;
  }
  DataSet &prop = dm_.qryProperty;
  dm_.xiActualLocationKey = prop.fieldByName(QStringLiteral("LOCKEY")).asInteger();
  dm_.xiActualContainerKey = 0;
  dm_.xsActualContainerDesc.clear();
  bool moved = false;
  ShowPropertyItemForAdd(&dm_, &dm_, CurrentGroup(), [this] { AfterItemAdded(); }, ItemFormGuide(), &moved);
  // Found moved to another location meanwhile: the group as stored now.
  if (moved) ShowAsStored();
}

void TfraPropertyRec::ViewItem() {
  if (!filled("LOCATION")) {
    hv::ui::informationBox(QStringLiteral("You must enter a Location to Save or Exit this window."));
    return;
  }
  if (!ReceivingOfficerGiven()) {
    hv::ui::informationBox(QStringLiteral("You must enter a Receiving Officer to Save or Exit this window."));
    return;
  }
  if (!HasItems()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to view."));
    return;
  }
  DataSet &prop = dm_.qryProperty;
  DataSet &items = dm_.qryPropItems;
  dm_.xiActualLocationKey = prop.fieldByName(QStringLiteral("LOCKEY")).asInteger();
  const QString key = text(items, "UNIQUEKEY");
  const QString itemNo = text(items, "PROPITEMNO");
  // An item another workstation deleted since the grid read it opens no
  // form, to view or to change, and no view of it is written: the officer
  // is told once and the grid lists the items as stored.
  if (!StillStoredBeforeEditor(dm_.qryPropItems, key, kPropertyItemDeleted)) return;
  // Nothing can be changed in a released group, a released booking or a
  // record opened read-only, nor without the right to add property; a
  // released item is unreleased before it is changed.
  const bool readOnly = GroupReleased() || !BookingOpen() || !fa(dm_.xsAddProperty) ||
                        items.fieldByName(QStringLiteral("RELEASE")).asBoolean();
  const auto afterItem = [this] { AfterItemAdded(); };
  bool moved = false;
  const bool shown = readOnly
                         ? ShowPropertyItemReadOnly(&dm_, &dm_, CurrentGroup(), key, afterItem, ItemFormGuide())
                         : ShowPropertyItemForEdit(&dm_, &dm_, CurrentGroup(), key, afterItem, ItemFormGuide(), &moved);
  if (moved) ShowAsStored();
  if (!shown) {
    AfterItemAdded();  // the item as stored now (gone, perhaps)
    return;
  }
  dm_.WriteKarrowTransLog(dm_.xsKRNO, text(prop, "PROPERTYNO"), itemNo, QStringLiteral("View Property Items Record"),
                          QStringLiteral("KRPITEMS"), etView);
}

QStringList TfraPropertyRec::ChosenItemKeys(bool currentWhenNone) const {
  DataSet &items = dm_.qryPropItems;
  if (!hasRow(items)) return {};
  QStringList keys = grdItems->markedValues(QStringLiteral("UNIQUEKEY"));
  if (keys.isEmpty() && currentWhenNone) keys << text(items, "UNIQUEKEY");
  return keys;
}

void TfraPropertyRec::DeleteItems() {
  DataSet &items = dm_.qryPropItems;
  if (!HasItems()) {
    hv::ui::informationBox(QStringLiteral("There are no records available to delete."));
    return;
  }
  const QStringList keys = ChosenItemKeys(true);
  QString question = QStringLiteral("Delete the following property items?\r\n");
  struct Doomed {
    QString key, itemNo;
    int location, container;
  };
  QList<Doomed> doomed;
  {
    const int here = items.recNo();
    items.disableControls();
    auto back = qScopeGuard([&] {
      items.setRecNo(here);
      items.enableControls();
    });
    for (const QString &key : keys) {
      if (!items.locate(QStringLiteral("UNIQUEKEY"), key)) continue;
      question += QStringLiteral("\r\n   ") + TdmPropertyCommon::GetItemDescription(items);
      doomed.push_back({key, text(items, "PROPITEMNO"), items.fieldByName(QStringLiteral("LOCKEY")).asInteger(),
                        items.fieldByName(QStringLiteral("CONTAINERID")).asInteger()});
    }
  }
  if (hv::ui::messageDlg(question, hv::ui::MsgKind::Confirmation, hv::ui::mbYesNo) != hv::ui::mrYes) return;
  const QString propertyNo = text(dm_.qryProperty, "PROPERTYNO");
  QStringList doomedKeys;
  for (const Doomed &d : doomed) doomedKeys << d.key;
  bool deleted = false;
  WithItemsLocked([&] {
    deleted = ChangeInTransaction([&] {
      // Only items as the question showed them: none deleted, released or
      // moved meanwhile.
      CheckStoredItems(doomedKeys, true);
      for (const Doomed &d : doomed) {
        dm_.dbJAIL.execute(QStringLiteral("DELETE FROM KRIMAGES WHERE FK_UNIQUEKEY = :KEY AND IMAGE_TYPE = 'Property'"),
                           {{QStringLiteral("KEY"), d.key}});
        dm_.dbJAIL.executeOneRow(QStringLiteral("DELETE FROM KRPITEMS WHERE UNIQUEKEY = :KEY"),
                                 {{QStringLiteral("KEY"), d.key}});
        hv::inmatedetails::WriteKarrowTransLogIn(dm_.dbJAIL, dm_.xsKRNO, propertyNo, d.itemNo,
                                                 QStringLiteral("Delete Property Items Record"),
                                                 QStringLiteral("KRPITEMS"), etDelete);
      }
      for (const Doomed &d : doomed)
        if (d.container > 0)
          dtmJAILCFG->SetContainerStatus(d.location, d.container, QStringLiteral("AVAILABLE"), dm_.xsKRNO, &dm_.dbJAIL);
    });
  });
  if (!deleted) return;
  grdItems->unmarkAllRows();
  ReloadItems();
}

bool TfraPropertyRec::GroupDeletedElsewhere() const { return ShownRecordDeletedElsewhere(dm_.qryProperty); }

void TfraPropertyRec::PrintReport() {
  // The report is the window's group's alone: once another workstation
  // deleted the group there is nothing of it to print, and the officer is
  // told so (not that the inmate has no property), once, as the window
  // turns to show the group deleted.
  if (GroupDeletedElsewhere()) {
    ShowRefusal(kPropertyGroupDeleted);
    return;
  }
  hv::ui::BusyCursor busy;
  DataSet &prop = dm_.qryProperty;
  const QString propertyNo = text(prop, "PROPERTYNO");
  bool printed = false;
  {
    auto report = std::make_unique<TdtmKRInmateDetailsPropertyReport>();
    dtmKRInmateDetailsPropertyReport = report.get();
    printed =
        report->GenerateKRInmateDetailsPropertyReport(dm_.xbIsRelease, false, propertyNo, dm_.xsKRNO, dm_.xsFacilityID);
  }
  // Recorded only when there was a group to print (a new one not yet
  // saved has none).
  if (!printed) return;
  dm_.WriteKarrowTransLog(dm_.xsKRNO, propertyNo, QString(), QStringLiteral("Print Property"), QStringLiteral("KRIPROP"),
                          etPrint);
}

void TfraPropertyRec::SpellCheck() {
  if (memComments->toPlainText().trimmed().isEmpty()) {
    hv::ui::informationBox(QStringLiteral("There are no comments to spell check."));
    return;
  }
  if (memComments->editorReadOnly() || !dtmSpellCheck) return;
  // The comments are checked as they are typed from now on, and at once
  // in the spelling window.
  dtmSpellCheck->InitializeSpellChecker(dm_.xsKRUserName, memComments);
  if (!dtmSpellCheck->Engine()) return;  // no dictionary on this workstation
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), memComments, this);
  dialog.exec();
}
