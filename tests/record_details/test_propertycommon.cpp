// What the property screens share: the item and cash lines, the release and
// container-change verdicts of an item, the nullable integer, and the two
// container lists of a location with their order, on the demo suite.
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "karrow_fixture.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "record_details/property/PropertyItemCommon.h"

using karrow_test::KarrowSuite;

namespace {
const QString kBook = QStringLiteral("TPCBOOK1");
// Location used for the containers; kLoc + 1 serves as a second location.
const int kLoc = 91;
}  // namespace

class TestPropertyCommon : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;

  // A location of its own with containers named `names` (ids 1, 2, ...).
  void location(const QStringList &names) {
    // Clears the location's containers and every item of a booking starting with TPC, which covers
    // all bookings used in this file; container keys are padded to 15 digits.
    s->execute(QStringLiteral("DELETE FROM CFGPROPC WHERE LOCKEY = :L"), {{"L", kLoc}});
    s->execute(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO LIKE 'TPC%'"));
    for (int i = 0; i < names.size(); ++i)
      s->execute(QStringLiteral("INSERT INTO CFGPROPC (CONTAINERID, LOCKEY, LOCATIONCODE, CONTAINER, AVAILABLE, UNIQUEKEY) "
                                "VALUES (:I, :L, 'TPC', :N, 1, :K)"),
                 {{"I", i + 1}, {"L", kLoc}, {"N", names[i]}, {"K", QStringLiteral("TPCCONT%1").arg(i + 1, 15, 10, QLatin1Char('0'))}});
  }
  void item(const QString &book, int container, bool released, int loc = kLoc) {
    // The static counter keeps counting across tests, so PROPITEMNO and UNIQUEKEY stay unique even
    // after location() deletes items.
    static int n = 0;
    ++n;
    s->execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, CONTAINERID, LOCKEY, RELEASE, UNIQUEKEY) "
                              "VALUES (:N, 'PROP0001', :B, :C, :L, :R, :K)"),
               {{"N", QStringLiteral("PI%1").arg(n)}, {"B", book}, {"C", container}, {"L", loc}, {"R", released ? 1 : 0},
                {"K", QStringLiteral("TPCITEM%1").arg(n, 15, 10, QLatin1Char('0'))}});
  }
  // Walks the query from first to eof and collects CONTAINER, leaving the cursor at the end.
  QStringList listed(TNvMSQuery &q) {
    QStringList r;
    for (q.first(); !q.eof(); q.next()) r << q.fieldByName(QStringLiteral("CONTAINER")).asString();
    return r;
  }

 private slots:
  void initTestCase() { s = std::make_unique<KarrowSuite>(); }
  void cleanupTestCase() { s.reset(); }

  void itemAndCashLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // The expected cash text uses the platform's currency format, so it follows the running
    // locale.
    const QString money = hv::sys::formatCurrency(40);
    QTest::newRow("item in a container") << TdmPropertyCommon::GetItemLine(2, "RING", "JEWELRY", "12", false)
                                         << QStringLiteral("2 RING JEWELRY in Container 12.");
    QTest::newRow("item kept by the inmate") << TdmPropertyCommon::GetItemLine(1, "WATCH", "JEWELRY", "12", true)
                                             << QStringLiteral("1 WATCH JEWELRY Kept By Inmate.");
    QTest::newRow("cash in a container") << TdmPropertyCommon::GetCashLine(40, "3", "WALLET", false, false)
                                         << money + QStringLiteral(" Cash in Container 3. WALLET");
    QTest::newRow("cash kept") << TdmPropertyCommon::GetCashLine(40, "3", "WALLET", true, false)
                               << money + QStringLiteral(" Cash Kept By Inmate. WALLET");
    QTest::newRow("cash in the account") << TdmPropertyCommon::GetCashLine(40, "3", "WALLET", false, true)
                                         << money + QStringLiteral(" Cash In Inmate Account. WALLET");
  }
  void itemAndCashLines() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
  }

  // The verdicts of an item row for a release and for a container change.
  void verdicts_data() {
    QTest::addColumn<bool>("cash");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("swap");
    const QString money = QStringLiteral("Money can't be returned or released from here.");
    QTest::newRow("plain item") << false << false << false << false << QString() << QString();
    // Cash can never be released from here, whatever its other flags; for a container change, cash
    // alone passes, while released cash or cash in the account is refused.
    QTest::newRow("cash, whatever else") << true << false << false << false << money << QString();
    QTest::newRow("cash released") << true << false << false << true << money << QStringLiteral("Item released on");
    QTest::newRow("cash in the account") << true << false << true << false << money
                                         << QStringLiteral("Cash in inmate account.");
    QTest::newRow("released item") << false << false << false << true << QStringLiteral("Item released on")
                                   << QStringLiteral("Item released on");
    QTest::newRow("kept by the inmate") << false << true << false << false << QString()
                                        << QStringLiteral("Item kept by inmate.");
  }
  void verdicts() {
    QFETCH(bool, cash);
    QFETCH(bool, kept);
    QFETCH(bool, account);
    QFETCH(bool, released);
    QFETCH(QString, release);
    QFETCH(QString, swap);
    s->execute(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :B"), {{"B", kBook}});
    s->execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, GROUPID, QTY, DESCRIPTION, LOCATION, "
                              "CASH, CASHAMOUNT, KEPTBYINMATE, InInmateAccount, RELEASE, ReleasedDateTime, UNIQUEKEY) VALUES "
                              "('PROPITEM0001', 'PROP0001', :B, '20003', 2, 'RING', 'Bag 12', :C, 40, :K, :A, :R, "
                              "'2026-12-01 10:00:00', 'TPCVERDICT000000000001')"),
               {{"B", kBook}, {"C", cash ? 1 : 0}, {"K", kept ? 1 : 0}, {"A", account ? 1 : 0}, {"R", released ? 1 : 0}});
    TdtmKarrow &dm = s->karrow();
    dm.qryPropItems.close();
    dm.qryPropItems.paramByName(QStringLiteral("BookNo")).value = kBook;
    dm.qryPropItems.paramByName(QStringLiteral("PropertyNo")).value = QStringLiteral("PROP0001");
    dm.qryPropItems.open();
    const TItemForRelease r = TdmPropertyCommon::GetItemForRelease(dm.qryPropItems);
    const TItemForRelease w = TdmPropertyCommon::GetItemForContainerSwap(dm.qryPropItems);
    QVERIFY2(r.ErrorMessage.startsWith(release) && (release.isEmpty() == r.ErrorMessage.isEmpty()), qPrintable(r.ErrorMessage));
    QVERIFY2(w.ErrorMessage.startsWith(swap) && (swap.isEmpty() == w.ErrorMessage.isEmpty()), qPrintable(w.ErrorMessage));
    // The description line is checked only for non-cash rows; the group shows as JEWELRY and the
    // LOCATION value as the container.
    if (!cash) {
      QCOMPARE(r.ItemDescription, kept ? QStringLiteral("2 RING JEWELRY Kept By Inmate.")
                                       : QStringLiteral("2 RING JEWELRY in Container Bag 12."));
    }
    dm.qryPropItems.close();
  }

  void integerId() {
    // Value on an empty id throws with the text checked below; setting the same number again or
    // clearing an empty id raises no change event.
    TIntegerId id;
    int changes = 0;
    id.OnValueChanged = [&] { ++changes; };
    QVERIFY(!id.HasValue());
    try {
      (void)id.Value();
      QFAIL("no value should raise");
    } catch (const std::exception &e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Nullable value not set."));
    }
    id.SetValue(4);
    id.SetValue(4);  // the same number: no change
    QCOMPARE(changes, 1);
    QCOMPARE(id.Value(), 4);
    id.ClearValue();
    id.ClearValue();  // already empty: no change
    QCOMPARE(changes, 2);
    QCOMPARE(TIntegerId(7).Value(), 7);
  }

  // Numbers sort as numbers until one name is not a number.
  void containerOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // With only numbers the order is 1, 2, 10; one text name makes the whole list sort as text: 1,
    // 10, 2, A.
    QTest::newRow("numbers") << QStringList{"10", "2", "1"} << QStringList{"1", "2", "10"};
    QTest::newRow("one name is text") << QStringList{"10", "2", "1", "A"} << QStringList{"1", "10", "2", "A"};
  }
  void containerOrder() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    location(names);
    TdmPropertyCommon common;
    common.SetConnection(&s->karrow());
    common.OpenFor(kLoc, kBook);
    QCOMPARE(listed(common.qryAvailableContainers), expected);
    // The inmate's containers sort the same way.
    for (int i = 1; i <= names.size(); ++i) item(kBook, i, false);
    common.OpenFor(kLoc, kBook);
    QCOMPARE(listed(common.qryInmateContainers), expected);
    QVERIFY(common.qryAvailableContainers.isEmpty());
  }

  // In use: unreleased items of this booking (inmate list) or of any
  // booking (not free); numbers repeat between locations.
  void containerLists() {
    location({"1", "2", "3", "4"});
    item(kBook, 1, false);
    item(kBook, 2, true);                 // released: free again
    item(QStringLiteral("TPCOTHER"), 3, false);  // another inmate's
    // Container 2 is free because its item is released, container 3 appears in neither list, and
    // container 4 stays free because this item belongs to the other location.
    item(kBook, 4, false, kLoc + 1);      // container 4 of another location
    TdmPropertyCommon common;
    common.SetConnection(&s->karrow());
    common.OpenFor(kLoc, kBook);
    QCOMPARE(listed(common.qryInmateContainers), QStringList{"1"});
    QCOMPARE(listed(common.qryAvailableContainers), (QStringList{"2", "4"}));
  }
};

QTEST_MAIN(TestPropertyCommon)
#include "test_propertycommon.moc"
