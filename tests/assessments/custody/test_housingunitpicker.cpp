// The housing-unit picker over a facility of its own: the tree of dorms,
// pods, floors, cells and beds, the housing record each node hands back
// (the tower in the text but not in the tree), OK and Cancel.
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "../booking_for_assessments.h"
#include "assessments/custody/dmCustodyAssessReport.h"
#include "assessments/custody/fmHousingUnitSelection.h"
#include "support/uitest.h"

// Seeds facility FAC with dorm D1, a dorm whose code is empty, three cells and two beds. Then it
// checks the record that the picker writes to xsHousingUnit for each tree node.
class TestHousingUnitPicker : public assessments_test::AssessmentTest {
  Q_OBJECT

  void cell(int key, const QString &dorm, const QString &tower, const QString &pod, const QString &floor,
            const QString &cellNo) {
    // An empty tower is stored as NULL, so cell 9001 has no tower. The unique key is padded with
    // 'x' to 22 characters.
    own(QStringLiteral("INSERT INTO CFGCELL (CELLKEY, FACILITYID, DORMCODE, TOWER, POD, FLOOR, CELLNO, UNIQUEKEY) VALUES "
                       "(:k, 'FAC', :d, :t, :p, :f, :c, :u)"),
        {{"k", key}, {"d", dorm}, {"t", tower.isEmpty() ? QVariant() : QVariant(tower)}, {"p", pod}, {"f", floor},
         {"c", cellNo}, {"u", QStringLiteral("cell%1").arg(key).leftJustified(22, u'x')}});
  }
  void bed(int cellKey, qint64 bedNo, const QString &desc) {
    own(QStringLiteral("INSERT INTO CFGBED (CELLKEY, BEDNO, BEDDESC, UNIQUEKEY) VALUES (:k, :n, :d, :u)"),
        {{"k", cellKey}, {"n", bedNo}, {"d", desc}, {"u", QStringLiteral("bed%1").arg(bedNo).leftJustified(22, u'x')}});
  }
  // Returns the first child whose column-0 text matches exactly, or null if there is none; root
  // does the same over the top-level items.
  static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
  }
  static QTreeWidgetItem *root(QTreeWidget *tree, const QString &text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
    return nullptr;
  }

 private slots:
  void init() {
    openBooking();
    own(QStringLiteral("INSERT INTO CFGDORMS (FACILITYID, DORMCODE, UNIQUEKEY) VALUES ('FAC', 'D1', 'dormD1xxxxxxxxxxxxxxxx'), "
                       "('FAC', '', 'dormEmptyxxxxxxxxxxxxx')"));
    // Cell 9001 gets two beds. Cell 9002 has tower T9 in pod P2. Cell 9003 sits in the empty-code
    // dorm and has no beds.
    cell(9001, QStringLiteral("D1"), QString(), QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("C5"));
    cell(9002, QStringLiteral("D1"), QStringLiteral("T9"), QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("C1"));
    cell(9003, QStringLiteral(""), QString(), QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("C9"));
    bed(9001, 900101, QStringLiteral("B1"));
    bed(9001, 900102, QStringLiteral("B2"));
    dm().xsFacilityID = QStringLiteral("FAC");
    // A preset unit, so the tests can tell OK without a node (unit kept) from Cancel (unit
    // emptied).
    dm().xsHousingUnit = QStringLiteral("kept");
  }
  void cleanup() {
    FreeCustodyAssessReport();
    s.reset();
  }

  void treeAndRecords_data() {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("record");
    // Each record joins the facility and the node's path with '*'. A cell's tower is added after
    // the dorm even though the tree has no tower level. The empty dorm gives just "FAC*" and is
    // left out of deeper records ("FAC*P1"). A cell without beds has a bed node with empty text,
    // so its record ends in '*'.
    QTest::newRow("dorm") << QStringList{"Dorm: D1"} << "FAC*D1";
    QTest::newRow("pod") << QStringList{"Dorm: D1", "Pod: P1"} << "FAC*D1*P1";
    QTest::newRow("floor") << QStringList{"Dorm: D1", "Pod: P1", "Floor: 2"} << "FAC*D1*P1*2";
    QTest::newRow("cell") << QStringList{"Dorm: D1", "Pod: P1", "Floor: 2", "Cell: C5"} << "FAC*D1*P1*2*C5";
    QTest::newRow("bed, no tower") << QStringList{"Dorm: D1", "Pod: P1", "Floor: 2", "Cell: C5", "B1"}
                                   << "FAC*D1*P1*2*C5*B1";
    QTest::newRow("second bed") << QStringList{"Dorm: D1", "Pod: P1", "Floor: 2", "Cell: C5", "B2"}
                                << "FAC*D1*P1*2*C5*B2";
    QTest::newRow("tower in the text") << QStringList{"Dorm: D1", "Pod: P2", "Floor: 2", "Cell: C1"} << "FAC*D1*T9*P2*2*C1";
    QTest::newRow("empty dorm") << QStringList{"Dorm: Unassigned"} << "FAC*";
    QTest::newRow("pod of the empty dorm") << QStringList{"Dorm: Unassigned", "Pod: P1"} << "FAC*P1";
    QTest::newRow("cell without beds") << QStringList{"Dorm: Unassigned", "Pod: P1", "Floor: 1", "Cell: C9", ""}
                                       << "FAC*P1*1*C9*";
  }
  void treeAndRecords() {
    QFETCH(QStringList, path);
    QFETCH(QString, record);
    TfrmHousingUnitSelection w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Housing Unit Selection"));
    QTreeWidgetItem *node = root(w.tvHousing, path.first());
    QVERIFY2(node, qPrintable(path.first()));
    // The walk stops at the first missing node, leaving null for the check that follows.
    for (int i = 1; i < path.size() && node; ++i) node = child(node, path[i]);
    QVERIFY2(node, qPrintable(path.join(u'/')));
    // Two pods with the same floor keep their own floor nodes.
    QCOMPARE(root(w.tvHousing, QStringLiteral("Dorm: D1"))->childCount(), 2);
    w.show();
    // The window is shown first so that the click on OK reaches a visible button.
    w.tvHousing->setCurrentItem(node);
    QTest::mouseClick(w.bbOK, Qt::LeftButton);
    QCOMPARE(dm().xsHousingUnit, record);
  }

  void cancelEmptiesTheUnit() {
    TfrmHousingUnitSelection w;
    w.show();
    // A node is selected before Cancel, to show that Cancel empties the unit even with a node
    // chosen.
    w.tvHousing->setCurrentItem(w.tvHousing->topLevelItem(0));
    QTest::mouseClick(w.bbCancel, Qt::LeftButton);
    QCOMPARE(dm().xsHousingUnit, QString());
  }

  void okWithoutANodeKeepsTheUnit() {
    TfrmHousingUnitSelection w;
    w.show();
    // With no current item, OK leaves the preset "kept" unit in place.
    w.tvHousing->setCurrentItem(nullptr);
    QTest::mouseClick(w.bbOK, Qt::LeftButton);
    QCOMPARE(dm().xsHousingUnit, QStringLiteral("kept"));
    hv::test::saveScreenshot(&w, QStringLiteral("housing-unit-picker"));
  }
};

QTEST_MAIN(TestHousingUnitPicker)
#include "test_housingunitpicker.moc"
