// "Select Property to Issue" and "Issuable Property" on a demo booking:
// the configured items with their defaults, sizes and quantities, the
// batch written in one transaction (or not at all, with its error shown
// and the dialog open), and editing one issued item.
#include <QTest>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "booking_data/dmKarrow.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "inmatedetails_fixture.h"
#include "platform/db/dataset.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "reports/issuedprop/fmIssuedProperty.h"
#include "support/uitest.h"

using namespace inmate_test;

namespace {
// Item keys for the jumpsuit and the sandals, and the key of the jumpsuit's size L, as stored in
// CfgIssuePropFKey and CfgIssuePropSizeFKey; the tests compare written rows against them.
const QString kJumpsuit = QStringLiteral("2yobn3BBXCgAbzlu8Y0Nqc");
const QString kSizeL = QStringLiteral("1lWXQoxfj8JKy1VHO8csAs");
const QString kSandals = QStringLiteral("0WBOaLtk5AAvO5SNgsXj4G");
}  // namespace

class TestIssuedProperty : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  // Booking number that init opens; issued() and issuedRows() both filter by it.
  QString bookNo;

  // The where text is pasted after AND into the SQL, so callers quote string values themselves, as
  // the tests do with arg(); the default "1 = 1" counts every row of the booking.
  int issued(const QString &where = QStringLiteral("1 = 1")) {
    return s->count(QStringLiteral("SELECT COUNT(*) FROM KRISSUEDPROP WHERE BookNo = :B AND ") + where, {{"B", bookNo}});
  }
  // Returns the dialog row whose description matches exactly, or -1 when none does;
  // FindItemCheckBox, FindQuantityEdit and FindSizeCombo take this row index.
  int indexOf(TfrmAddIssuedProperty &d, const QString &description) {
    for (int i = 0; i < d.issueItems().size(); ++i)
      if (d.issueItems()[i].Description == description) return i;
    return -1;
  }
  // The booking module's issued-property rows of the booking.
  TNvMSQuery &issuedRows() {
    // The query belongs to the booking module and is shared, so it is closed before the parameter
    // changes and reopened to apply it; callers edit or append on it and must post or cancel.
    TNvMSQuery &row = s->karrow().qryKRIssuedProp;
    row.close();
    row.paramByName(QStringLiteral("BookNo")).value = bookNo;
    row.open();
    return row;
  }
  // A click on the box itself, as the officer clicks it.
  static void clickBox(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
  // Adds a configured issuable item; Defaulted is stored as 1 or 0 and decides whether the dialog
  // pre-checks it.
  void addItem(const QString &description, bool defaulted, const QString &key) {
    s->exec(QStringLiteral("INSERT INTO CFGISSUEPROP (Description, Defaulted, UniqueKey) VALUES (:D, :F, :K)"),
            {{"D", description}, {"F", defaulted ? 1 : 0}, {"K", key}});
  }

 private slots:
  // Each test gets a new suite and a current demo booking with its issued rows removed, so
  // issued() counts only what the test writes.
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    // The officer may change issued property, as the record view reads it.
    s->karrow().xsAddProperty = QStringLiteral("FA");
    s->exec(QStringLiteral("DELETE FROM KRISSUEDPROP WHERE BookNo = :B"), {{"B", bookNo}});
  }
  void cleanup() { s.reset(); }

  void itemsStartAsConfigured() {
    TfrmAddIssuedProperty d;
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Property to Issue"));
    // Description order: Blanket, Jumpsuit, Sandals, Towel; all but the sandals pre-checked.
    QCOMPARE(d.issueItems().size(), 4);
    const QStringList names{"Blanket", "Jumpsuit", "Sandals", "Towel"};
    // Every row starts at quantity 1 within 1..10000, and rows are stacked 50 pixels apart, so row
    // 3 (Towel) starts at 150.
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(d.FindItemCheckBox(i)->text(), names[i]);
      QCOMPARE(d.FindItemCheckBox(i)->isChecked(), names[i] != QLatin1String("Sandals"));
      QCOMPARE(d.FindQuantityEdit(i)->value(), 1);
      QCOMPARE(d.FindQuantityEdit(i)->minimum(), 1);
      QCOMPARE(d.FindQuantityEdit(i)->maximum(), 10000);
      QCOMPARE(d.FindItemCheckBox(i)->geometry().top(), 50 * i);
    }
    // With defaulted items already checked, the issue button starts enabled.
    QVERIFY(d.btnSaveAndExit->isEnabled());
    // Each size list holds its own item's sizes.
    QCOMPARE(d.FindSizeCombo(indexOf(d, "Jumpsuit"))->lookupTable()->recordCount(), 4);
    QCOMPARE(d.FindSizeCombo(indexOf(d, "Sandals"))->lookupTable()->recordCount(), 2);
    QCOMPARE(d.FindSizeCombo(indexOf(d, "Blanket"))->lookupTable()->recordCount(), 0);
    // No two controls in the dialog share an Alt shortcut letter.
    QCOMPARE(hv::ui::ambiguousShortcuts(&d), QStringList());
    // A size is chosen so that the screenshot shows a filled size list.
    d.FindSizeCombo(indexOf(d, "Jumpsuit"))->pick(1);
    hv::test::saveScreenshot(&d, QStringLiteral("issue-property"));
  }

  // Each action is read by prefix and suffix: "check" clicks the sandals box, "check twice" clicks
  // it again, "all" presses Select All and a trailing "clear" then presses Clear Selected;
  // unchecking the only box again still leaves the button enabled.
  void issueButtonWithoutDefaults_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing done") << "" << false;
    QTest::newRow("a box checked") << "check" << true;
    QTest::newRow("a box checked and unchecked again") << "check twice" << true;
    QTest::newRow("Select All") << "all" << true;
    QTest::newRow("Select All, then Clear Selected") << "all clear" << false;
  }
  void issueButtonWithoutDefaults() {
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    // With nothing defaulted, no box starts checked, so the button starts disabled.
    s->exec(QStringLiteral("UPDATE CFGISSUEPROP SET Defaulted = 0"));
    TfrmAddIssuedProperty d;
    d.show();
    QVERIFY(!d.btnSaveAndExit->isEnabled());
    // Row 2 is Sandals in description order.
    if (action.startsWith(QLatin1String("check"))) clickBox(d.FindItemCheckBox(2));
    if (action == QLatin1String("check twice")) clickBox(d.FindItemCheckBox(2));
    if (action.startsWith(QLatin1String("all"))) d.bbSelectAll->click();
    if (action.endsWith(QLatin1String("clear"))) d.bbClearSelected->click();
    QCOMPARE(d.btnSaveAndExit->isEnabled(), enabled);
    if (action.startsWith(QLatin1String("all")))
      for (int i = 0; i < 4; ++i) QCOMPARE(d.FindItemCheckBox(i)->isChecked(), !action.endsWith(QLatin1String("clear")));
  }

  void issuingWritesOneRowPerCheckedItem() {
    TfrmAddIssuedProperty d;
    d.setModal(true);
    d.show();
    // Clearing the defaults first leaves only the two clicked items checked, so exactly two rows
    // are expected.
    d.bbClearSelected->click();
    const int jumpsuit = indexOf(d, "Jumpsuit"), blanket = indexOf(d, "Blanket");
    clickBox(d.FindItemCheckBox(jumpsuit));
    clickBox(d.FindItemCheckBox(blanket));
    d.FindSizeCombo(jumpsuit)->pick(d.FindSizeCombo(jumpsuit)->lookupTable()->recordCount() - 1);  // "XL"? by order
    // The size text and key are read back so that the checks hold whichever size the last entry
    // is.
    const QString sizeText = d.FindSizeCombo(jumpsuit)->currentText();
    const QString sizeKey = d.FindSizeCombo(jumpsuit)->lookupValue().toString();
    d.FindQuantityEdit(jumpsuit)->setValue(3);
    // Captures every message box; the empty list below shows that the save raised none.
    hv::ui::ScopedMessageResponder answers;
    d.btnSaveAndExit->click();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(d.result(), int(hv::ui::mrOk));
    QCOMPARE(issued(), 2);
    QCOMPARE(issued(QStringLiteral("Item = 'Jumpsuit' AND Size = '%1' AND CfgIssuePropSizeFKey = '%2' AND Quantity = 3 "
                                   "AND CfgIssuePropFKey = '%3' AND Returned = 0")
                        .arg(sizeText, sizeKey, kJumpsuit)),
             1);
    // The blanket has no sizes, so both size columns stay NULL and its quantity keeps the starting
    // value 1.
    QCOMPARE(issued(QStringLiteral("Item = 'Blanket' AND Size IS NULL AND CfgIssuePropSizeFKey IS NULL AND Quantity = 1")), 1);
    // One moment and the officer's person number for the batch.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(DISTINCT IssuedOn) FROM KRISSUEDPROP WHERE BookNo = :B"), {{"B", bookNo}}),
             1);
    // Both rows carry the same issuing person number and a 22-character UniqueKey.
    QCOMPARE(issued(QStringLiteral("IssuedByPerNo = '9001' AND LENGTH(UniqueKey) = 22")), 2);
  }

  // Alt+I issues the checked items (the defaults here) and closes.
  void issuingByKey() {
    TfrmAddIssuedProperty d;
    d.setModal(true);
    d.show();
    d.activateWindow();
    d.FindItemCheckBox(0)->setFocus(Qt::OtherFocusReason);
    // Focus arrives after activation, so this waits for it before the key is sent.
    QTRY_VERIFY(d.FindItemCheckBox(0)->hasFocus());
    QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(d.result(), int(hv::ui::mrOk));  // the button's click follows its press
    // The three defaulted items (Blanket, Jumpsuit and Towel) are each written once.
    QCOMPARE(issued(), 3);
  }

  // Qt reads a single & in a check box label as a mnemonic marker, so the label doubles it to show
  // one; the stored Item must keep the single &.
  void anAmpersandShowsAndIsStoredOnce() {
    addItem(QStringLiteral("Soap & Shampoo"), true, QStringLiteral("SOAP-AND-SHAMPOO-00001"));
    TfrmAddIssuedProperty d;
    d.bbClearSelected->click();
    const int soap = indexOf(d, "Soap & Shampoo");
    QVERIFY(soap >= 0);
    QCOMPARE(d.FindItemCheckBox(soap)->text(), QStringLiteral("Soap && Shampoo"));
    d.FindItemCheckBox(soap)->setChecked(true);
    // The box was checked without a mouse click, so the button is enabled directly.
    d.btnSaveAndExit->setEnabled(true);
    d.btnSaveAndExit->click();
    QCOMPARE(issued(QStringLiteral("Item = 'Soap & Shampoo'")), 1);
  }

  // A row of the batch that cannot be written: none of the batch stays, the
  // officer sees why, and the dialog stays open to try again.
  void aFailedBatchLeavesNoRowAndStaysOpen() {
    for (const char *item : {"A-item", "B-item", "C-item", "D-item", "E-item"})
      addItem(QLatin1String(item), false, QStringLiteral("KEY-%1-00000000000000").arg(QLatin1String(item)));
    // The trigger aborts the insert of C-item, the third of the five rows; issued() staying 0
    // shows that A-item and B-item were rolled back with it.
    s->exec(QStringLiteral("CREATE TRIGGER refuse_item BEFORE INSERT ON KRISSUEDPROP WHEN NEW.Item = 'C-item' BEGIN "
                           "SELECT RAISE(ABORT, 'item refused'); END"));
    TfrmAddIssuedProperty d;
    d.setModal(true);
    d.show();
    d.bbClearSelected->click();
    for (const char *item : {"A-item", "B-item", "C-item", "D-item", "E-item"})
      d.FindItemCheckBox(indexOf(d, QLatin1String(item)))->setChecked(true);
    d.btnSaveAndExit->setEnabled(true);
    hv::ui::ScopedMessageResponder answers;
    d.btnSaveAndExit->click();
    // Exactly one message, carrying the database text and the name of the failing procedure.
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY(answers.texts().first().contains(QStringLiteral("item refused")));
    QVERIFY(answers.texts().first().endsWith(QStringLiteral(" / procedure: TfrmAddIssuedProperty.btnSaveAndExitClick")));
    QCOMPARE(issued(), 0);
    QVERIFY(d.isVisible());
    // Result 0: the dialog was not accepted.
    QCOMPARE(d.result(), 0);
    // With the trigger gone, the same checked batch is saved from the dialog that is still open,
    // writing all five rows.
    s->exec(QStringLiteral("DROP TRIGGER refuse_item"));
    d.btnSaveAndExit->click();
    QCOMPARE(issued(), 5);
    QCOMPARE(d.result(), int(hv::ui::mrOk));
  }

  // Writes one issued jumpsuit in size L, quantity 2, directly into the table; the dialog then
  // shows the module row that issuedRows() puts into edit mode.
  void editingAnIssuedItem() {
    s->exec(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, CfgIssuePropFKey, CfgIssuePropSizeFKey, Item, Size, Returned, "
                           "Quantity, IssuedOn, UniqueKey) VALUES (:B, :I, :S, 'Jumpsuit', 'L', 0, 2, :T, "
                           "'ISSUED-ROW-KEY-0000001')"),
            {{"B", bookNo}, {"I", kJumpsuit}, {"S", kSizeL}, {"T", QDateTime(QDate(2024, 3, 1), QTime(10, 15))}});
    TNvMSQuery &row = issuedRows();
    row.edit();
    TfrmIssuedProperty d;
    d.setModal(true);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Issuable Property"));
    // Nothing has changed yet, so saving is disabled.
    QVERIFY(!d.btnSaveAndExit->isEnabled());
    QCOMPARE(d.dcbPropertyType->currentText(), QStringLiteral("Jumpsuit"));
    QCOMPARE(d.dcbPropertySize->currentText(), QStringLiteral("L"));
    QCOMPARE(d.seQuantity->value(), 2);
    // The size list holds the jumpsuit's sizes.
    QCOMPARE(dtmJAILCFG->tblCfgIssuePropSize.recordCount(), 4);
    QCOMPARE(hv::ui::ambiguousShortcuts(&d), QStringList());
    hv::test::saveScreenshot(&d, QStringLiteral("issuable-property"));
    // Another item: the size goes, the list holds that item's sizes.
    d.dcbPropertyType->pick(dtmJAILCFG->tblCfgIssueProp.locate(QStringLiteral("UniqueKey"), kSandals)
                                ? dtmJAILCFG->tblCfgIssueProp.recNo()
                                : -1);
    QVERIFY(d.btnSaveAndExit->isEnabled());
    QCOMPARE(d.dcbPropertySize->currentText(), QString());
    QCOMPARE(dtmJAILCFG->tblCfgIssuePropSize.recordCount(), 2);
    // Every size row still listed belongs to the sandals.
    for (auto &r = dtmJAILCFG->tblCfgIssuePropSize; !r.eof(); r.next())
      QCOMPARE(r.fieldByName(QStringLiteral("CfgIssuePropFKey")).asString(), kSandals);
    d.dcbPropertySize->pick(0);
    d.seQuantity->setValue(5);
    d.btnSaveAndExit->click();
    QCOMPARE(d.result(), int(hv::ui::mrOk));
    // The dialog only fills the row; post writes it, and the count then finds the sandals with
    // quantity 5 and a size.
    row.post();
    QCOMPARE(issued(QStringLiteral("CfgIssuePropFKey = '%1' AND Quantity = 5 AND CfgIssuePropSizeFKey IS NOT NULL")
                        .arg(kSandals)),
             1);
    // The item table is closed once the dialog is done.
    QVERIFY(!dtmJAILCFG->tblCfgIssueProp.active());
  }

  // A new row (the record view appends it and posts it after OK): one of
  // the chosen item.
  void addingANewItem() {
    TNvMSQuery &row = issuedRows();
    row.append();
    row.fieldByName(QStringLiteral("BookNo")).setValue(bookNo);
    TfrmIssuedProperty d;
    d.setModal(true);
    d.show();
    QVERIFY(!d.btnSaveAndExit->isEnabled());
    // Positions the item table on the towel so that recNo gives the index to pick.
    QVERIFY(dtmJAILCFG->tblCfgIssueProp.locate(QStringLiteral("Description"), QStringLiteral("Towel")));
    d.dcbPropertyType->pick(dtmJAILCFG->tblCfgIssueProp.recNo());
    QVERIFY(d.btnSaveAndExit->isEnabled());
    QCOMPARE(dtmJAILCFG->tblCfgIssuePropSize.recordCount(), 0);  // towels come in one size
    // The quantity is left at 1, which the count below checks.
    d.btnSaveAndExit->click();
    QCOMPARE(d.result(), int(hv::ui::mrOk));
    row.post();
    // The stored item key must be the towel's configured key.
    QCOMPARE(issued(QStringLiteral("CfgIssuePropFKey = '11FqoPyo{5Oef7AqxBGa9I' AND Quantity = 1")), 1);
  }

  // No item is chosen; the button is enabled by hand so that the save check itself is reached.
  void savingWithoutAnItemIsRefused() {
    TNvMSQuery &row = issuedRows();
    row.append();
    TfrmIssuedProperty d;
    d.setModal(true);
    d.show();
    hv::ui::ScopedMessageResponder answers;
    d.btnSaveAndExit->setEnabled(true);
    d.btnSaveAndExit->click();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("A property item must be selected to save the record.")});
    QVERIFY(d.isVisible());
    // Cancel ends the dialog with mrAbort, and the appended row is discarded.
    d.btnCancel->click();
    QCOMPARE(d.result(), int(hv::ui::mrAbort));
    row.cancel();
  }
};

// QTEST_MAIN runs each private slot in turn, with init before it and cleanup after it.
QTEST_MAIN(TestIssuedProperty)
#include "test_issuedproperty.moc"
