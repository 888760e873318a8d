// Property handed back at release: groups marked returned, their items
// released, containers given back; groups released before are skipped;
// a group, item or container that cannot be released makes the release
// answer False and changes nothing; a group's cash released alone.
#include <QApplication>
#include <QTest>

#include <memory>

#include "booking_data/dmCell.h"
#include "foundation/db/dbhelpers.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/translog.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

namespace {

// Booking number and person id shared by every stored row; the item and group helpers filter on
// kBook, so each read returns the row of this booking only.
const QString kBook = QStringLiteral("TST26KRN000020");
const QString kPerson = QStringLiteral("TST26MNI000020");
constexpr int kLocation = 3;  // the demo's property safe: containers 1 and 2

}  // namespace

// Each test slot gets a fresh suite and cell from init(), stores rows through the helpers, then
// reads columns back one at a time to check what the cell changed.
class TestPropertyRelease : public QObject {
  Q_OBJECT
  std::unique_ptr<karrow_test::KarrowSuite> s;
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server row
  std::unique_ptr<TdtmCell> cell;

  hv::db::Connection &jail() { return s->jail(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }

  // PROPERTYINT comes from the last character of the number, so "PROP0002" gives 2; RELEASETONAME
  // is "EARLIER" only when released converts to true, so a null flag leaves it null as well.
  void storeGroup(const QString &propertyNo, const QVariant &released) {
    jail().execute(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, PROPRELEASE, RELEASETONAME, "
                                  "UNIQUEKEY) VALUES (:p, :i, :b, :e, :r, :n, :k)"),
                   {{"p", propertyNo}, {"i", propertyNo.right(1).toInt()}, {"b", kBook}, {"e", kPerson}, {"r", released},
                    {"n", released.toBool() ? QVariant("EARLIER") : QVariant()}, {"k", GenerateUniqueKey()}});
  }
  // A released item gets fixed marker values ("EARLIER", "SOMEONE" and a set timestamp), so later
  // checks can show that a release left it untouched; every item is placed at kLocation.
  void storeItem(const QString &propertyNo, const QString &itemNo, bool released, int container) {
    jail().execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, ECSOID, RELEASE, "
                                  "RELEASENAME, RELEASETOMNI, ReleasedDateTime, LOCKEY, CONTAINERID, UNIQUEKEY) VALUES "
                                  "(:n, :i, :p, :b, :e, :r, :rn, :rm, :rt, :l, :c, :k)"),
                   {{"n", itemNo}, {"i", itemNo.right(1).toInt()}, {"p", propertyNo}, {"b", kBook}, {"e", kPerson},
                    {"r", released}, {"rn", released ? QVariant("EARLIER") : QVariant()},
                    {"rm", released ? QVariant("SOMEONE") : QVariant()},
                    {"rt", released ? QVariant("2026-01-02 03:04:05") : QVariant()}, {"l", kLocation}, {"c", container},
                    {"k", GenerateUniqueKey()}});
  }
  // The column name is spliced into the SQL text with arg(), so callers pass only literal column
  // names; the booking and item numbers go in as parameters.
  QVariant item(const QString &itemNo, const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRPITEMS WHERE PROPITEMNO = :n AND BOOKNO = :b").arg(QLatin1String(column)),
                  {{"n", itemNo}, {"b", kBook}});
  }
  QVariant group(const QString &propertyNo, const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRIPROP WHERE PROPERTYNO = :p AND BOOKNO = :b").arg(QLatin1String(column)),
                  {{"p", propertyNo}, {"b", kBook}});
  }
  // A missing row or a null AVAILABLE reads as 0 through toInt().
  int containerAvailable(int container) {
    return scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = :l AND CONTAINERID = :c"),
                  {{"l", kLocation}, {"c", container}}).toInt();
  }
  // Counts tables whose names start with ##LOCK in tempdb; each check expects 0, meaning no lock
  // table is left behind after a release.
  int lockTables() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt();
  }
  // The officer's name and number, the receiver's name and the person id are fixed, so the tests
  // can match them in RETOFFNAME, RETOFFNO, RELEASETONAME and RELEASETOMNINO; a null connection is
  // the default.
  bool release(hv::db::Connection *connection = nullptr) {
    return cell->ReleasePropertyOnInmateRelease(kBook, kPerson, QStringLiteral("SGT. OFFICER"), QStringLiteral("E1001"),
                                                QStringLiteral("JANE DOE"), connection);
  }
  // Group PROP0001 unreleased with an item in container 1 and one released
  // before; group PROP0002 released before, with an item still held in
  // container 2.
  void storeProperty() {
    storeGroup(QStringLiteral("PROP0001"), false);
    storeItem(QStringLiteral("PROP0001"), QStringLiteral("PROPITEM0001"), false, 1);
    storeItem(QStringLiteral("PROP0001"), QStringLiteral("PROPITEM0002"), true, 1);
    storeGroup(QStringLiteral("PROP0002"), true);
    storeItem(QStringLiteral("PROP0002"), QStringLiteral("PROPITEM0003"), false, 2);
    // Every container at the location starts unavailable, so an AVAILABLE of 1 afterwards can only
    // come from the release.
    jail().execute(QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = 0 WHERE LOCKEY = :l"), {{"l", kLocation}});
  }
  // Checks the state that storeProperty leaves for PROP0001, its item and container 1; it is used
  // after a release that failed or was rolled back.
  void expectNothingReleased() {
    QCOMPARE(group(QStringLiteral("PROP0001"), "PROPRELEASE").toInt(), 0);
    QVERIFY(group(QStringLiteral("PROP0001"), "RETOFFNO").isNull());
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASE").toInt(), 0);
    QCOMPARE(containerAvailable(1), 0);
    QCOMPARE(lockTables(), 0);
  }

 private slots:
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    cell = std::make_unique<TdtmCell>();
  }
  void cleanup() {
    // The cell goes before the suite, the same order that releaseOnInmateRelease uses when it
    // rebuilds both.
    cell.reset();
    s.reset();
    server.reset();  // after the suite's modules, which sign out through it
  }

  // Releasing the cash of a property group only: its unreleased cash item
  // is released to the person named, its other items stay.
  void cashOnlyReleased() {
    storeProperty();
    // Among the items stored so far, only PROPITEM0001 is marked as cash; PROPITEM0004 is stored
    // after this update, so the update does not mark it.
    jail().execute(QStringLiteral("UPDATE KRPITEMS SET CASH = CASE WHEN PROPITEMNO = 'PROPITEM0001' THEN 1 ELSE 0 END "
                                  "WHERE BOOKNO = :b"),
                   {{"b", kBook}});
    storeItem(QStringLiteral("PROP0001"), QStringLiteral("PROPITEM0004"), false, 1);
    // The query is run directly with its parameters, not through release(), so only the cash path
    // is tested.
    TNvMSQuery &q = cell->qryKRPItems_Release_None_Cash_Only;
    const QDateTime at(QDate(2026, 12, 2), QTime(10, 30));
    q.paramByName(QStringLiteral("RELEASE")).value = true;
    q.paramByName(QStringLiteral("RELEASENAME")).value = QStringLiteral("SGT. OFFICER");
    q.paramByName(QStringLiteral("RELEASETOMNI")).value = QStringLiteral("JANE DOE");
    q.paramByName(QStringLiteral("ReleasedDateTime")).value = at;
    q.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    q.paramByName(QStringLiteral("PROPERTYNO")).value = QStringLiteral("PROP0001");
    q.paramByName(QStringLiteral("CASH")).value = true;
    QCOMPARE(ExecSQL(&q), 1);
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASE").toInt(), 1);
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASETOMNI").toString(), QStringLiteral("JANE DOE"));
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "ReleasedDateTime").toDateTime(), at);
    QCOMPARE(item(QStringLiteral("PROPITEM0002"), "RELEASENAME").toString(), QStringLiteral("EARLIER"));
    QCOMPARE(item(QStringLiteral("PROPITEM0004"), "RELEASE").toInt(), 0);
  }

  void inmatePropertyReleased_data() {
    QTest::addColumn<QVariantList>("groups");  // PROPRELEASE of each group
    QTest::addColumn<bool>("expected");
    QTest::newRow("no property") << QVariantList{} << true;
    QTest::newRow("all released") << QVariantList{true, true} << true;
    QTest::newRow("one unreleased") << QVariantList{true, false} << false;
    // A group whose PROPRELEASE is null does not count as unreleased, so the answer is still true.
    QTest::newRow("flag unset does not count") << QVariantList{QVariant()} << true;
  }
  void inmatePropertyReleased() {
    QFETCH(QVariantList, groups);
    QFETCH(bool, expected);
    int n = 0;
    // Groups are numbered in list order: the first is PROP0001, the second PROP0002.
    for (const QVariant &g : groups) storeGroup(QStringLiteral("PROP000%1").arg(++n), g);
    QCOMPARE(cell->InmatePropertyReleased(kBook), expected);
  }

  void inmatePropertyReleasedFails() {
    // With KRIPROP renamed, the read inside InmatePropertyReleased fails; the test expects false
    // and one Error message.
    hv::test::ownSql([&] { return jail().execute(QStringLiteral("ALTER TABLE KRIPROP RENAME TO KRIPROP_GONE")); });
    // Records the message boxes raised while it lives, so the test can check their kind and text.
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!cell->InmatePropertyReleased(kBook));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" Error On InmatePropertyReleased")));
  }

  // Unreleased groups are handed back with their items; items and groups
  // released before keep their values; the containers come back once no
  // unreleased item of the booking is left in them.
  void releaseOnInmateRelease_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded suite") << false;
    // Every suite connection through the FreeTDS driver to the TDS test
    // server (tests/support/tds), as at a site.
    QTest::newRow("SQL Server") << true;
  }
  void releaseOnInmateRelease() {
    QFETCH(bool, sqlServer);
    if (sqlServer) {
      cell.reset();
      s.reset();
      QString notServed;
      s = std::make_unique<karrow_test::KarrowSuite>(hv::test::TdsTestServer::serving(server, &notServed));
      HV_NEED_TDS_SERVER(*server);
      QVERIFY2(notServed.isEmpty(), qPrintable(notServed));
      cell = std::make_unique<TdtmCell>();
      QCOMPARE(cell->dbJail.dialect(), hv::db::Dialect::SqlServer);
    }
    storeProperty();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(release());
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(group(QStringLiteral("PROP0001"), "PROPRELEASE").toInt(), 1);
    QCOMPARE(group(QStringLiteral("PROP0001"), "RETOFFNO").toString(), QStringLiteral("E1001"));
    QCOMPARE(group(QStringLiteral("PROP0001"), "RETOFFNAME").toString(), QStringLiteral("SGT. OFFICER"));
    QCOMPARE(group(QStringLiteral("PROP0001"), "RELEASETONAME").toString(), QStringLiteral("JANE DOE"));
    QCOMPARE(group(QStringLiteral("PROP0001"), "RELEASETOMNINO").toString(), kPerson);
    // RETDATE holds today's date at midnight, and RETTIME holds a time on the day 1899-12-30, so
    // the two columns keep the date and the time apart.
    QCOMPARE(group(QStringLiteral("PROP0001"), "RETDATE").toString(),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    QVERIFY(group(QStringLiteral("PROP0001"), "RETTIME").toString().startsWith(QStringLiteral("1899-12-30 ")));
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASE").toInt(), 1);
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASENAME").toString(), QStringLiteral("JANE DOE"));
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASETOMNI").toString(), kPerson);
    QVERIFY(!item(QStringLiteral("PROPITEM0001"), "ReleasedDateTime").isNull());
    // Released before: kept.
    QCOMPARE(item(QStringLiteral("PROPITEM0002"), "RELEASENAME").toString(), QStringLiteral("EARLIER"));
    QCOMPARE(item(QStringLiteral("PROPITEM0002"), "RELEASETOMNI").toString(), QStringLiteral("SOMEONE"));
    QCOMPARE(item(QStringLiteral("PROPITEM0002"), "ReleasedDateTime").toString(), QStringLiteral("2026-01-02 03:04:05"));
    QCOMPARE(group(QStringLiteral("PROP0002"), "RELEASETONAME").toString(), QStringLiteral("EARLIER"));
    // PROP0002 was released earlier, so the release passes over it and its item PROPITEM0003 stays
    // held.
    QCOMPARE(item(QStringLiteral("PROPITEM0003"), "RELEASE").toInt(), 0);  // its group was skipped
    // Container 1 comes back because both of its items are now released. Container 2 does not,
    // because PROPITEM0003 is still in it.
    QCOMPARE(containerAvailable(1), 1);
    QCOMPARE(containerAvailable(2), 0);  // still holds an unreleased item
    QCOMPARE(lockTables(), 0);
    QVERIFY(cell->InmatePropertyReleased(kBook));
    if (server) {
      // Error lines that the test server logged also fail the run, even when release() returned
      // true.
      const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
  }

  void itemLockedElsewhere() {
    storeProperty();
    // PROPITEM0003 is opened for edit on a second connection, so that row is held elsewhere; the
    // release answers false with one message and changes nothing, even in PROP0001.
    const QString key = item(QStringLiteral("PROPITEM0003"), "UNIQUEKEY").toString();
    hv::db::Connection other;
    other.setConnectionString(s->suite().jailConnectionString());
    TNvMSQuery editor;
    editor.setConnection(&other);
    editor.setSqlText(QStringLiteral("SELECT PROPITEMNO, RELEASE, UNIQUEKEY FROM KRPITEMS WHERE UNIQUEKEY = :k"));
    editor.paramByName(QStringLiteral("k")).value = key;
    editor.open();
    editor.edit();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!release());
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" Error On:ReleasePropertyOnInmateRelease")));
    // The edit is cancelled before the read-back checks run on the suite's connection.
    editor.cancel();
    expectNothingReleased();
  }

  // An item (or a container) that cannot be released: the release answers
  // False, the group stays held, and one message names the cause.
  void failedItemOrContainer_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("item") << "KRPITEMS";
    QTest::newRow("container") << "CFGPROPC";
  }
  void failedItemOrContainer() {
    QFETCH(QString, table);
    storeProperty();
    // The trigger aborts every UPDATE on the chosen table with a message that names it; the test
    // expects that text inside the one Warning the release raises.
    hv::test::ownSql([&] { return jail().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused by %1'); END")
                       .arg(table)); });
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!release());
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
    QVERIFY2(boxes.texts()[0].contains(QStringLiteral("refused by ") + table), qPrintable(boxes.texts()[0]));
    QVERIFY(boxes.texts()[0].endsWith(QStringLiteral(" Error On:ReleasePropertyOnInmateRelease")));
    // The trigger is dropped so the table behaves as before the test.
    hv::test::ownSql([&] { return jail().execute(QStringLiteral("DROP TRIGGER refuse")); });
    expectNothingReleased();
  }

  // In the caller's transaction: rolled back with it.
  void releaseInCallersTransaction() {
    storeProperty();
    hv::db::Connection caller;
    caller.setConnectionString(s->suite().jailConnectionString());
    caller.startTransaction();
    QVERIFY(release(&caller));
    QVERIFY(caller.inTransaction());
    caller.rollback();
    expectNothingReleased();
    // After the call, the cell's property query is back on its own dbJail connection, not the
    // caller's.
    QCOMPARE(cell->qryProperty.connection(), &cell->dbJail);
  }

  void goreleaseKeepsReleasedItems() {
    storeProperty();
    // Only the unreleased items of PROP0001 take the new name. PROPITEM0002 keeps "EARLIER" and
    // PROPITEM0003 of PROP0002 stays held.
    cell->GoreleasePropertyItems(kBook, QStringLiteral("PROP0001"), QStringLiteral("JOHN ROE"), QStringLiteral("MNI9"));
    QCOMPARE(item(QStringLiteral("PROPITEM0001"), "RELEASENAME").toString(), QStringLiteral("JOHN ROE"));
    QCOMPARE(item(QStringLiteral("PROPITEM0002"), "RELEASENAME").toString(), QStringLiteral("EARLIER"));
    QCOMPARE(item(QStringLiteral("PROPITEM0003"), "RELEASE").toInt(), 0);  // another group
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  // The QApplication is created before the test object and lives through the whole of qExec.
  QApplication app(argc, argv);
  TestPropertyRelease t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_propertyrelease.moc"
