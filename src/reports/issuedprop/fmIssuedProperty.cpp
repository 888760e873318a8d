/*
 * Two dialogs over the configured issuable-item table and its size table, both reached through the
 * jail configuration module. The edit dialog binds its item and size combos and its quantity to
 * the booking module's current issued-property row. It filters the shared size table to the chosen
 * item and removes that filter when it closes. The issue dialog builds one check box, quantity
 * spin box and size combo per configured item, each size combo fed by its own query, and on save
 * inserts one KrIssuedProp row per checked item inside one transaction. Each dialog opens both
 * configuration tables in FormCreate and closes them in done.
 */
#include "reports/issuedprop/fmIssuedProperty.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/sqltokens.h"
#include "platform/ui/cursor.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "reports/inmatedetails/inmatedetails.h"

using hv::db::DataSet;
using namespace hv::ui;

namespace {

// These shortcuts dereference the global data modules, so dtmKarrow and dtmJAILCFG must exist
// before either dialog is constructed.
TdtmKarrow &dm() { return *dtmKarrow; }
DataSet &itemTable() { return dtmJAILCFG->tblCfgIssueProp; }
DataSet &sizes() { return dtmJAILCFG->tblCfgIssuePropSize; }

// Each lookup combo stores the picked row's UniqueKey and shows a 50-wide Description column;
// DropDownList allows only listed entries, no typed text.
void setUpLookup(DBLookupCombo *combo, DataSet *table) {
  combo->setLookupTable(table);
  combo->setLookupField(QStringLiteral("UniqueKey"));
  combo->setSelected({DataColumn(QStringLiteral("Description"), 50)});
  combo->setComboStyle(DBLookupCombo::Style::DropDownList);
}

}  // namespace

// ---- "Issuable Property" ----------------------------------------------------------------

TfrmIssuedProperty::TfrmIssuedProperty(QWidget *parent) : TOrnThemeForm(parent), holds_(this) {
  setObjectName(QStringLiteral("frmIssuedProperty"));
  setWindowTitle(QStringLiteral("Issuable Property"));
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  dcbPropertyType = new DBLookupCombo(this);
  dcbPropertyType->setObjectName(QStringLiteral("dcbPropertyType"));
  dcbPropertySize = new DBLookupCombo(this);
  dcbPropertySize->setObjectName(QStringLiteral("dcbPropertySize"));
  seQuantity = new DBSpinEdit(this);
  seQuantity->setObjectName(QStringLiteral("seQuantity"));
  seQuantity->setRange(1, 10000);
  auto *typeLabel = new QLabel(QStringLiteral("Select Property Item"), this);
  auto *sizeLabel = new QLabel(QStringLiteral("Select Size (If applicable)"), this);
  auto *quantityLabel = new QLabel(QStringLiteral("Quantity"), this);
  typeLabel->setBuddy(dcbPropertyType);
  sizeLabel->setBuddy(dcbPropertySize);
  quantityLabel->setBuddy(seQuantity);
  dcbPropertyType->setMinimumWidth(260);
  dcbPropertySize->setMinimumWidth(260);
  form->addRow(typeLabel, dcbPropertyType);
  form->addRow(sizeLabel, dcbPropertySize);
  form->addRow(quantityLabel, seQuantity);
  layout->addLayout(form);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSaveAndExit = new QPushButton(QStringLiteral("&Save"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  buttons->addWidget(btnSaveAndExit);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Save starts disabled; only picking an item (dcbPropertyTypeChange) enables it.
  btnSaveAndExit->setEnabled(false);
  setDefaultButton(btnSaveAndExit);
  setCancelButton(btnCancel);
  // done() tells the two buttons apart by these results: only mrOk is checked for a selected item.
  connect(btnSaveAndExit, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { setModalResult(mrAbort); });

  TNvMSQuery &row = dm().qryKRIssuedProp;
  // Changed under the rights of the tab's issued-property commands.
  holds_.hold({&row}, BookingViewOnlyReason(dm(), {dm().xsAddProperty}));
  holds_.followBooking({&row});
  // The refusal hold covers only the issued-property row, with no further datasets, and reports
  // through holds_.
  lockRefused_ = std::make_unique<TLockRefusalHold>(row, QList<DataSet *>{}, holds_);
  setUpLookup(dcbPropertyType, &itemTable());
  setUpLookup(dcbPropertySize, &sizes());
  // A chosen item or size is changed, never emptied.
  dcbPropertyType->setClearKey(false);
  dcbPropertySize->setClearKey(false);
  dcbPropertyType->setDataSet(&row);
  dcbPropertyType->setDataField(QStringLiteral("CfgIssuePropFKey"));
  dcbPropertySize->setDataSet(&row);
  dcbPropertySize->setDataField(QStringLiteral("CfgIssuePropSizeFKey"));
  // Only a freshly inserted row with no quantity yet gets 1; an existing row keeps its stored
  // quantity. It is set before the spin edit is bound, so the control shows 1 from the start.
  if (row.active() && row.state() == hv::db::DataSetState::Insert && row.fieldByName(QStringLiteral("Quantity")).isNull())
    row.fieldByName(QStringLiteral("Quantity")).setValue(1);  // a new item: one of it
  seQuantity->setDataSet(&row);
  seQuantity->setDataField(QStringLiteral("Quantity"));
  // changeHandlerOn_ is false while FormCreate runs, so value changes fired by opening the tables
  // neither enable Save nor clear the size.
  connect(dcbPropertyType, &DBLookupCombo::lookupValueChanged, this, [this] {
    if (changeHandlerOn_) dcbPropertyTypeChange();
  });
  // Closing the item list with no item shown disables Save again.
  connect(dcbPropertyType, &DBLookupCombo::closeUp, this, [this](bool) { dcbPropertyTypeCloseUp(); });
  FormCreate();
}

TfrmIssuedProperty::~TfrmIssuedProperty() = default;

void TfrmIssuedProperty::FormCreate() {
  // The flag stays off until the tables are open and the first filter is applied; see the
  // lookupValueChanged connection.
  changeHandlerOn_ = false;
  itemTable().open();
  sizes().open();
  FilterSizesForItem();
  changeHandlerOn_ = true;
}

// Example: on a new row the combo has no value, so the key comes from whatever row the item table
// is on after opening. If that table is empty too, the filter compares with an empty quoted key
// and no sizes remain.
void TfrmIssuedProperty::FilterSizesForItem() {
  // The sizes of the item the row shows (the item list's current row when
  // none is chosen yet).
  QString key = dcbPropertyType->lookupValue().toString();
  if (key.isEmpty() && !itemTable().isEmpty()) key = itemTable().fieldByName(QStringLiteral("UniqueKey")).asString();
  // Filtering is switched off before the new filter text is set and on again after, so the new
  // condition takes effect.
  sizes().setFiltered(false);
  sizes().setFilter(QStringLiteral("CfgIssuePropFKey = ") + hv::db::quotedSqlString(key));
  sizes().setFiltered(true);
}

// A size belongs to one item, so the size picked for the previous item is cleared before the list
// is refiltered. This happens only while the item table is open.
void TfrmIssuedProperty::dcbPropertyTypeChange() {
  btnSaveAndExit->setEnabled(true);
  if (itemTable().active()) {
    dcbPropertySize->clearValue();
    FilterSizesForItem();
  }
}

void TfrmIssuedProperty::dcbPropertyTypeCloseUp() {
  if (dcbPropertyType->currentText().isEmpty()) btnSaveAndExit->setEnabled(false);
}

void TfrmIssuedProperty::done(int r) {
  // Returning before the base done() keeps the dialog open, so the officer can still pick an item.
  if (r == mrOk && dcbPropertyType->currentText().isEmpty()) {
    informationBox(QStringLiteral("A property item must be selected to save the record."));
    return;
  }
  // The filter is removed before closing so the shared size table is not left limited to this
  // item.
  sizes().setFiltered(false);
  itemTable().close();
  sizes().close();
  TOrnThemeForm::done(r);
}

// ---- "Select Property to Issue" --------------------------------------------------------

TfrmAddIssuedProperty::TfrmAddIssuedProperty(QWidget *parent) : TOrnThemeForm(parent) {
  setObjectName(QStringLiteral("frmAddIssuedProperty"));
  setWindowTitle(QStringLiteral("Select Property to Issue"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  bbSelectAll = new QPushButton(QStringLiteral("&Select All"), this);
  bbClearSelected = new QPushButton(QStringLiteral("C&lear Selected"), this);
  top->addWidget(bbSelectAll);
  top->addWidget(bbClearSelected);
  top->addStretch(1);
  layout->addLayout(top);
  sbxCheckBoxes = new QScrollArea(this);
  sbxCheckBoxes->setObjectName(QStringLiteral("sbxCheckBoxes"));
  sbxCheckBoxes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxCheckBoxes->setBackgroundRole(QPalette::Base);
  // The host has no layout: every row is placed with absolute geometry. So the scroll area does
  // not resize it, and FormCreate sets its size explicitly.
  itemsHost_ = new QWidget;
  itemsHost_->setAutoFillBackground(true);
  itemsHost_->setBackgroundRole(QPalette::Base);
  QPalette white = itemsHost_->palette();
  white.setColor(QPalette::Base, Qt::white);
  itemsHost_->setPalette(white);
  sbxCheckBoxes->setWidget(itemsHost_);
  sbxCheckBoxes->setWidgetResizable(false);
  layout->addWidget(sbxCheckBoxes, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSaveAndExit = new QPushButton(QStringLiteral("&Issue Property"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  buttons->addWidget(btnSaveAndExit);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  btnSaveAndExit->setEnabled(false);
  setDefaultButton(btnSaveAndExit);
  setCancelButton(btnCancel);
  connect(btnSaveAndExit, &QPushButton::clicked, this, [this] { btnSaveAndExitClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { setModalResult(mrAbort); });
  connect(bbSelectAll, &QPushButton::clicked, this, [this] { bbSelectAllClick(); });
  connect(bbClearSelected, &QPushButton::clicked, this, [this] { bbClearSelectedClick(); });

  qryInsertIssuedProp.setObjectName(QStringLiteral("qryInsertIssuedProp"));
  // Returned is always written as 0. The other parameters are refilled for each checked item in
  // btnSaveAndExitClick.
  qryInsertIssuedProp.setSql(SqlLines(
      {"Insert into KrIssuedProp (BookNo, Item, Size, UniqueKey, CfgIssuePropFKey, CfgIssuePropSizeFKey, IssuedOn, "
       "IssuedByPerNo, Quantity, Returned)",
       "values (:bookNo, :item, :size, :uniqueKey, :cfgIssuePropFKey, :cfgIssuePropSizeFKey, :issuedOn, "
       ":issuedByPerNo, :quantity, 0)"}));
  qryInsertIssuedProp.setConnection(&dm().dbJAIL);
  resize(640, 420);
  FormCreate();
}

TfrmAddIssuedProperty::~TfrmAddIssuedProperty() = default;

void TfrmAddIssuedProperty::FormCreate() {
  itemTable().open();
  sizes().open();
  int i = 0;
  // i counts item rows and is each row's index. It names that row's widgets, matches its position
  // in xIssuePropertyItemRecs, and sets its 50-high strip. Example: the third item (i = 2) puts
  // its check box at y = 100 and its quantity and size controls at y = 121 to 125.
  for (itemTable().first(); !itemTable().eof(); itemTable().next(), ++i) {
    TIssuePropertyItem item;
    item.KeyValue = itemTable().fieldByName(QStringLiteral("UniqueKey")).asString();
    item.Description = itemTable().fieldByName(QStringLiteral("Description")).asString();
    // A single & in a check box caption would be taken as a mnemonic marker; doubling it shows the
    // character itself.
    item.ItemName = QString(item.Description).replace(u'&', QStringLiteral("&&"));
    item.Used = itemTable().fieldByName(QStringLiteral("Defaulted")).asBoolean();
    // Any item configured as Defaulted starts checked, so Issue is enabled at once.
    if (item.Used) btnSaveAndExit->setEnabled(true);
    const int y = 50 * i;
    auto *check = new QCheckBox(item.ItemName, itemsHost_);
    check->setObjectName(QStringLiteral("ckIssueProp%1").arg(i));
    QFont bold = check->font();
    bold.setBold(true);
    check->setFont(bold);
    check->setChecked(item.Used);
    check->setGeometry(20, y, 380, 20);
    // Any click enables Issue, even one that unchecks the last checked item.
    connect(check, &QCheckBox::clicked, this, [this] { btnSaveAndExit->setEnabled(true); });
    auto *quantityLabel = new QLabel(QStringLiteral("Quantity:"), itemsHost_);
    quantityLabel->setObjectName(QStringLiteral("lblSpinEdit%1").arg(i));
    quantityLabel->setGeometry(40, y + 25, 80, 18);
    auto *quantity = new QSpinBox(itemsHost_);
    quantity->setObjectName(QStringLiteral("seQuantity%1").arg(i));
    quantity->setRange(1, 10000);
    quantity->setValue(1);
    quantity->setGeometry(100, y + 21, 60, 24);
    auto *sizeLabel = new QLabel(QStringLiteral("Select Size (If applicable):"), itemsHost_);
    sizeLabel->setObjectName(QStringLiteral("lblLookUpCombo%1").arg(i));
    sizeLabel->setGeometry(175, y + 25, 200, 18);
    // The item's own sizes (the shared size table is filtered by other
    // screens and by the other items of this dialog).
    auto sizeList = std::make_unique<TNvMSQuery>();
    sizeList->setObjectName(QStringLiteral("qrySizes%1").arg(i));
    sizeList->setConnection(sizes().connection());
    sizeList->setSql(SqlLines({"SELECT Description, CfgIssuePropFKey, UniqueKey FROM CFGISSUEPROPSIZE "
                               "WHERE CfgIssuePropFKey = :CfgIssuePropFKey ORDER BY Description"}));
    sizeList->paramByName(QStringLiteral("CfgIssuePropFKey")).value = item.KeyValue;
    sizeList->open();
    auto *size = new DBLookupCombo(itemsHost_);
    size->setObjectName(QStringLiteral("dcbSize%1").arg(i));
    size->setProperty("Tag", i);
    setUpLookup(size, sizeList.get());
    size->setGeometry(340, y + 21, 250, 24);
    // sizeLists_ owns each query for the dialog's lifetime, because the size combo keeps only a
    // pointer to it.
    sizeLists_.push_back(std::move(sizeList));
    xIssuePropertyItemRecs.push_back(item);
  }
  // qMax(1, i) keeps the host at least 60 high when no items are configured; four items give 4 *
  // 50 + 10 = 210.
  itemsHost_->resize(600, qMax(1, i) * 50 + 10);
}

QCheckBox *TfrmAddIssuedProperty::FindItemCheckBox(int i) const {
  // Widgets are found by the index-based names set in FormCreate. A missing name yields nullptr,
  // which the callers skip.
  return itemsHost_->findChild<QCheckBox *>(QStringLiteral("ckIssueProp%1").arg(i));
}

DBLookupCombo *TfrmAddIssuedProperty::FindSizeCombo(int i) const {
  return itemsHost_->findChild<DBLookupCombo *>(QStringLiteral("dcbSize%1").arg(i));
}

QSpinBox *TfrmAddIssuedProperty::FindQuantityEdit(int i) const {
  return itemsHost_->findChild<QSpinBox *>(QStringLiteral("seQuantity%1").arg(i));
}

void TfrmAddIssuedProperty::bbSelectAllClick() {
  for (int i = 0; i < xIssuePropertyItemRecs.size(); ++i)
    if (QCheckBox *c = FindItemCheckBox(i)) c->setChecked(true);
  btnSaveAndExit->setEnabled(true);
}

void TfrmAddIssuedProperty::bbClearSelectedClick() {
  for (int i = 0; i < xIssuePropertyItemRecs.size(); ++i)
    if (QCheckBox *c = FindItemCheckBox(i)) c->setChecked(false);
  // Clearing every box leaves nothing to issue, so Issue is disabled; a later click on a box
  // enables it again.
  btnSaveAndExit->setEnabled(false);
}

void TfrmAddIssuedProperty::btnSaveAndExitClick() {
  try {
    // Every row of the batch shares one booking number, one issue time and one issuing officer.
    // issuedBy is empty when no access module exists.
    const QString bookNo = hv::inmatedetails::BookingRow().fieldByName(QStringLiteral("BOOKNO")).asString();
    const QDateTime issuedOn = QDateTime::currentDateTime();
    const QString issuedBy = dtmAccess ? dtmAccess->GetLoginPERNO(dm().xsKRUserName) : QString();
    hv::inmatedetails::InOneTransaction(dm().dbJAIL, [&] {
      for (int i = 0; i < xIssuePropertyItemRecs.size(); ++i) {
        QCheckBox *check = FindItemCheckBox(i);
        DBLookupCombo *size = FindSizeCombo(i);
        // Items that are unchecked, or whose widgets cannot be found, are skipped without an
        // insert.
        if (!check || !size || !check->isChecked()) continue;
        const TIssuePropertyItem &item = xIssuePropertyItemRecs[i];
        // Whether a size was chosen is judged by the combo's text. With no text, both Size and
        // CfgIssuePropSizeFKey are written as NULL.
        const bool sized = !size->currentText().isEmpty();
        const hv::db::ParamValues values = {
            {QStringLiteral("bookNo"), bookNo},
            {QStringLiteral("item"), item.Description},
            {QStringLiteral("size"), sized ? QVariant(size->currentText()) : QVariant()},
            {QStringLiteral("uniqueKey"), GenerateUniqueKey()},
            {QStringLiteral("cfgIssuePropFKey"), item.KeyValue},
            {QStringLiteral("cfgIssuePropSizeFKey"), sized ? size->lookupValue() : QVariant()},
            {QStringLiteral("issuedOn"), issuedOn},
            {QStringLiteral("issuedByPerNo"), issuedBy},
            {QStringLiteral("quantity"), FindQuantityEdit(i)->value()}};
        // The same query is reused for every item, so each parameter is overwritten before each
        // ExecSQL.
        for (const auto &[name, value] : values) qryInsertIssuedProp.paramByName(name).value = value;
        ExecSQL(&qryInsertIssuedProp);
      }
    });
    // The dialog closes with mrOk only after InOneTransaction returns without throwing.
    setModalResult(mrOk);
  } catch (...) {
    // Nothing of the batch was written; the officer may try again.
    setScreenCursor(Qt::ArrowCursor);
    warningBox(exceptionText(std::current_exception()) +
               QStringLiteral(" / procedure: TfrmAddIssuedProperty.btnSaveAndExitClick"));
  }
}

void TfrmAddIssuedProperty::done(int r) {
  // This dialog never filtered the shared size table, so the tables are only closed.
  itemTable().close();
  sizes().close();
  TOrnThemeForm::done(r);
}
