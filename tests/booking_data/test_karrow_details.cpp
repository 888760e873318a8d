// Events with their persons and incident, property-location counters and
// item checks, an item's photos deleted, the visit-list, victims-list and
// cash-item look-ups, visitor bans and disallowed visitors, through the
// booking data module on a demo suite.
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "booking_data/addvisitorforms.h"
#include "booking_data/dmJailGetNextNumber.h"
#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "platform/ui/datetimepicker.h"
#include "support/failingwrites.h"
#include "support/testdouble.h"
#include "support/uitest.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {
// Booking number of the one booking row that init() stores before each test; most inserts and
// look-ups below filter on it.
const QString kBook = QStringLiteral("TDBOOK1");
// Person id stored with that booking; it owns the events in most event tests and is what a row's
// owner is compared against in deletesAnEventPerson.
const QString kPerson = QStringLiteral("TDMNI1");
}  // namespace

// Each test gets a fresh suite from init() holding one booking row for kBook and kPerson with a
// known last name, address and weight, which the add tests later expect copied; cleanup() drops
// everything again.
class TestKarrowDetails : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // Created beside the suite in init() and released before it in cleanup().
  std::unique_ptr<TdtmJailGetNextNumber> numbers;

  // Shortcut to the booking data module under test; usable only between init() and cleanup().
  TdtmKarrow &dm() { return s->karrow(); }
  void exec(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  // First column of the first row as an int, so COUNT(*) and flag queries compare directly; a NULL
  // or non-number gives 0.
  int count(const QString &sql) { return s->scalar(sql).toInt(); }
  // Keeps the raw variant so that a NULL stays distinguishable from 0, which location() relies on.
  QVariant value(const QString &sql) { return s->scalar(sql); }

  // Points the module at the stored booking and reopens its booking table; the table is closed
  // first so the new BOOKNO and UNIQUEKEY parameters take effect on open. The user name set here
  // is the one disallowWithExpiry expects as DisAllowedBy.
  void openBooking() {
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = kPerson;
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("K") + kBook;
    dm().tblKarrow.open();
  }
  // An event of `owner` with the owner as its first person, an incident
  // and an incident person; answers the event key.
  QString addEvent(const QString &key, const QString &owner, const QString &ownerBook) {
    // The owner's own event row, keyed by the given key.
    exec(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, UNIQUEKEY) VALUES ('EVN0001', 1, :B, "
                        ":E, :K)"),
         {{"B", ownerBook}, {"E", owner}, {"K", key}});
    // A second event row for booking TDBOOK2, tied back to the first through LINK_TO_KREVNPER and
    // keyed key+"C"; with the rows below, one event makes 6 rows for eventRows: 2 events, 2
    // persons, 1 incident, 1 incident person.
    exec(QStringLiteral("INSERT INTO KREVENT (EVENTNO, EVENTINT, BOOKNO, ECSOID, LINK_TO_KREVNPER, UNIQUEKEY) VALUES "
                        "('EVN0001', 1, 'TDBOOK2', 'TDMNI2', :K, :C)"),
         {{"K", key}, {"C", key + QStringLiteral("C")}});
    // Two persons: OWNER, linked to ownerBook, and OTHER on TDBOOK2; deletesAnEventPerson picks
    // one of them by last name.
    exec(QStringLiteral("INSERT INTO KREVNPER (EVNT_UNIQUEKEY, LINKTOKR, INVOVLED_BOOKNO, LNAME, FNAME, UNIQUEKEY) "
                        "VALUES (:K, :B, :B, 'OWNER', 'O', :P1), (:K, :B, 'TDBOOK2', 'OTHER', 'X', :P2)"),
         {{"K", key}, {"B", ownerBook}, {"P1", key + QStringLiteral("P1")}, {"P2", key + QStringLiteral("P2")}});
    // The incident and its person hang off the same event key, so deleting the whole event has to
    // take them too.
    exec(QStringLiteral("INSERT INTO KRINCIDE (EVNT_UNIQUEKEY, BOOKNO, UNIQUEKEY) VALUES (:K, :B, :I)"),
         {{"K", key}, {"B", ownerBook}, {"I", key + QStringLiteral("I")}});
    exec(QStringLiteral("INSERT INTO KRINCPER (EVNT_UNIQUEKEY, LNAME, UNIQUEKEY) VALUES (:K, 'OWNER', :I)"),
         {{"K", key}, {"I", key + QStringLiteral("IP")}});
    return key;
  }
  // Sums the rows that belong to one event: KREVENT rows keyed or linked by it, plus the persons,
  // incident and incident persons carrying it as EVNT_UNIQUEKEY. The key is pasted into the SQL,
  // so it must hold no quote.
  int eventRows(const QString &key) {
    return count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = '%1' OR LINK_TO_KREVNPER = '%1'").arg(key)) +
           count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = '%1'").arg(key)) +
           count(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = '%1'").arg(key)) +
           count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE EVNT_UNIQUEKEY = '%1'").arg(key));
  }
  // Opens the persons of one event and moves to the row with that last name; a failed locate fails
  // the running test.
  void openPersons(const QString &key, const QString &lastName) {
    dm().qryEvnPer.close();
    dm().qryEvnPer.paramByName(QStringLiteral("EVNT_UNIQUEKEY")).value = key;
    dm().qryEvnPer.open();
    QVERIFY(dm().qryEvnPer.locate(QStringLiteral("LNAME"), lastName));
  }
  // Stores location `key` with code TST, AVAILABLE 1 and the given ALLOW and ONLOC; a null
  // QVariant stores NULL.
  void addLocation(int key, const QVariant &allow, const QVariant &onLoc) {
    exec(QStringLiteral("INSERT INTO CFGPROPL (LOCKEY, LOCATIONCODE, ALLOW, ONLOC, AVAILABLE, UNIQUEKEY) VALUES (:L, "
                        "'TST', :A, :O, 1, :K)"),
         {{"L", key}, {"A", allow}, {"O", onLoc}, {"K", QStringLiteral("LOC%1").arg(key)}});
  }
  // Answers "ONLOC/AVAILABLE" for a location, writing null for a NULL count; e.g. ONLOC 2 and
  // AVAILABLE 1 give "2/1".
  QString location(int key) {
    const QVariant on = value(QStringLiteral("SELECT ONLOC FROM CFGPROPL WHERE LOCKEY = %1").arg(key));
    return (on.isNull() ? QStringLiteral("null") : on.toString()) + QLatin1Char('/') +
           value(QStringLiteral("SELECT AVAILABLE FROM CFGPROPL WHERE LOCKEY = %1").arg(key)).toString();
  }

 private slots:
  // Installed once for the whole run; single tests switch refused writes on with failWritesTo and
  // off with stopFailingWrites.
  void initTestCase() { hv::test::installFailingWrites(); }
  // Every test starts from a new suite with only the booking row stored, so rows one test adds
  // never reach the next.
  void init() {
    s = std::make_unique<KarrowSuite>();
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    exec(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, PHYSICALADDRESS, WEIGHT, UNIQUEKEY) "
                        "VALUES (:B, :E, 'DETLAST', 'FIRST', 'M', '1 MAIN ST', 180, :K)"),
         {{"B", kBook}, {"E", kPerson}, {"K", QStringLiteral("K") + kBook}});
  }
  // Released in the reverse order of init(), the numbers object before the suite.
  void cleanup() {
    numbers.reset();
    s.reset();
  }

  // One Yes answers the add question; the new event gets number EVN0001 with both flags 0, and its
  // first person (type I) copies last name, address and weight from the row init() stored, marked
  // as generated and linked to the event number.
  void addsAnEventWithTheInmateAsFirstPerson() {
    openBooking();
    ScopedMessageResponder answers({hv::ui::mrYes});
    QVERIFY(dm().AddEventRec());
    QCOMPARE(answers.texts().value(0), QStringLiteral("Add new EVENT record?"));
    QCOMPARE(dm().xsKREVNNO, QStringLiteral("EVN0001"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = 'TDBOOK1' AND EVENTNO = 'EVN0001' AND "
                                  "EVENTINT = 1 AND INCIDENT = 0 AND USEOFFORCE = 0")),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER P JOIN KREVENT E ON E.UNIQUEKEY = P.EVNT_UNIQUEKEY "
                                  "WHERE E.BOOKNO = 'TDBOOK1' AND P.PERSONTYPE = 'I' AND P.LINKTOKR = 'TDBOOK1' AND "
                                  "P.LNAME = 'DETLAST' AND P.ADDRESS = '1 MAIN ST' AND P.WEIGHT = 180 AND "
                                  "P.EVNT_GENERATED = 1 AND P.LINKTOEVN = 'EVN0001'")),
             1);
  }

  // A numbered new row whose commit fails (a full disk) is not stored and
  // shows again as a new row with what it held before, its number
  // included; posted again it is stored once.
  void numberedRowFailingAtCommitStaysNew() {
    openBooking();
    TdtmKarrow &k = dm();
    k.qryEvent.close();
    k.qryEvent.paramByName(QStringLiteral("BookNo")).value = kBook;
    k.qryEvent.open();
    k.qryEvent.append();
    k.qryEvent.fieldByName(QStringLiteral("EVENTNO")).setAsString(QStringLiteral("EVN0007"));
    k.qryEvent.fieldByName(QStringLiteral("EVENTINT")).setAsInteger(7);
    k.qryEvent.fieldByName(QStringLiteral("BOOKNO")).setAsString(kBook);
    k.qryEvent.fieldByName(QStringLiteral("ECSOID")).setAsString(kPerson);
    k.qryEvent.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    // The generated unique key is read before posting so it can be compared after the failed post.
    const QString key = k.qryEvent.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // Writes to JAIL.db are refused from here until stopFailingWrites.
    hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
    bool failed = false;
    try {
      PostWithRecordNumber(k.qryEvent, TRecordNumberKind::Event);
    } catch (const std::exception &) {
      failed = true;
    }
    // The refused-write count is read before writes are let through again; a count of 0 would mean
    // the post never reached the database.
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    QVERIFY(failed);
    // No row reached KREVENT, yet the dataset is still inserting and keeps the typed number,
    // comment and key.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = 'TDBOOK1'")), 0);
    QCOMPARE(k.qryEvent.state(), hv::db::DataSetState::Insert);
    QCOMPARE(k.qryEvent.fieldByName(QStringLiteral("EVENTNO")).asString(), QStringLiteral("EVN0007"));
    QCOMPARE(k.qryEvent.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
    QCOMPARE(k.qryEvent.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QCOMPARE(k.qryEvent.recordCount(), 1);  // the new row alone
    // Posted again with writes allowed, the routine answers 7, the EVENTINT typed above, and
    // exactly one row is stored.
    QCOMPARE(PostWithRecordNumber(k.qryEvent, TRecordNumberKind::Event), 7);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = 'TDBOOK1' AND EVENTNO = 'EVN0007' AND "
                                  "COMMENTS = 'typed'")),
             1);
  }

  // A new event whose commit fails leaves no event and no person, and the
  // booking's events show none.
  void addedEventFailingAtCommit() {
    openBooking();
    // Yes to "Add new EVENT record?"; the second message recorded is the error report.
    ScopedMessageResponder answers({hv::ui::mrYes});
    hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
    const bool added = dm().AddEventRec();
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    QVERIFY(!added);
    // Two messages: the add question, then the error naming the procedure.
    QCOMPARE(answers.texts().size(), 2);
    QVERIFY2(answers.texts().value(1).endsWith(QLatin1String(" On Procedure: TdtmKarrow.AddEventRec")),
             qPrintable(answers.texts().value(1)));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = 'TDBOOK1'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE LINKTOKR = 'TDBOOK1'")), 0);
    // The event dataset is back in browse with no rows, so no half-made event stays shown.
    QCOMPARE(dm().qryEvent.state(), hv::db::DataSetState::Browse);
    QCOMPARE(dm().qryEvent.recordCount(), 0);
    QVERIFY(!dm().qryEvnPer.active() || dm().qryEvnPer.recordCount() == 0);
  }

  // Each row picks a person of the event built by addEvent and the answer given; rowsLeft is what
  // eventRows counts afterwards, e.g. deleting OTHER removes its one person row, 6 to 5, and
  // deleting the original removes all 6.
  void deletesAnEventPerson_data() {
    QTest::addColumn<QString>("person");   // the person row chosen
    QTest::addColumn<QString>("owner");    // the event's original inmate
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("rowsLeft");     // of the event, its persons and incident (6 at first)
    QTest::addColumn<QString>("message");
    const int y = hv::ui::mrYes, n = hv::ui::mrNo;
    QTest::newRow("another person, Yes") << "OTHER" << "TDMNI1" << QList<int>{y} << true << 5 << "Delete person: [OTHER, X ]  from Event#: [EVN0001] ?";
    QTest::newRow("another person, No") << "OTHER" << "TDMNI1" << QList<int>{n} << false << 6 << "Delete person: [OTHER, X ]  from Event#: [EVN0001] ?";
    QTest::newRow("original inmate, Yes: the whole event") << "OWNER" << "TDMNI1" << QList<int>{y} << true << 0 << "You are trying to delete the original inmate involved in the incident.  Deleting this inmate will cause this event and incident to be deleted.\r\n\r\n Continue?";
    QTest::newRow("original inmate, No") << "OWNER" << "TDMNI1" << QList<int>{n} << false << 6 << "You are trying to delete the original inmate involved in the incident.  Deleting this inmate will cause this event and incident to be deleted.\r\n\r\n Continue?";
    // Owner TDMNI9 is not the booking's person, so deleting the original is refused: no answers
    // are given and only the message is expected, with all 6 rows kept.
    QTest::newRow("original of another inmate's event") << "OWNER" << "TDMNI9" << QList<int>{} << false << 6 << "You are trying to delete the original inmate from another members event record. Please delete this event record from the original members record.";
  }
  void deletesAnEventPerson() {
    QFETCH(QString, person);
    QFETCH(QString, owner);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(int, rowsLeft);
    QFETCH(QString, message);
    // The owner varies per row, while the event always sits on booking kBook.
    const QString key = addEvent(QStringLiteral("EVKEY000000000000001"), owner, kBook);
    QCOMPARE(eventRows(key), 6);
    openBooking();
    // The event number is given with a trailing space, yet the expected messages show it as
    // [EVN0001].
    dm().xsKREVNNO = QStringLiteral("EVN0001 ");
    openPersons(key, person);
    // Replies to the message boxes in order with the row's answers and records their texts.
    ScopedMessageResponder responder(answers);
    QCOMPARE(dm().DeleteIncPerson(), result);
    QCOMPARE(responder.texts().value(0), message);
    QCOMPARE(eventRows(key), rowsLeft);
  }

  void aFailureHalfwayDeletesNothing() {
    const QString key = addEvent(QStringLiteral("EVKEY000000000000002"), kPerson, kBook);
    // The incident's persons cannot be deleted: the cascade fails after
    // the incident row was deleted.
    exec(QStringLiteral("CREATE TRIGGER KRINCPER_KEPT BEFORE DELETE ON KRINCPER BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    // Yes confirms deleting the original inmate and with it the event; Ok dismisses the error the
    // trigger causes.
    openBooking();
    openPersons(key, QStringLiteral("OWNER"));
    ScopedMessageResponder responder({hv::ui::mrYes, hv::ui::mrOk});
    QVERIFY(!dm().DeleteIncPerson());
    QVERIFY2(responder.texts().value(1).endsWith(QStringLiteral(" / Procedure : TdtmKarrow.DeleteIncPerson")),
             qPrintable(responder.texts().join(u'|')));
    // All three counts are as addEvent left them, so the incident's deletion was undone together
    // with the rest.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE EVNT_UNIQUEKEY = '%1'").arg(key)), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE EVNT_UNIQUEKEY = '%1'").arg(key)), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = '%1'").arg(key)), 1);
  }

  // ALLOW is 3 in every row. Add at ONLOC 2 gives 3 and AVAILABLE 0; add at 3 still counts to 4; a
  // NULL count stays NULL on add and subtract; subtract at 0 stays 0; deleting a property group
  // lowers 1 to 0 and leaves 0 at 0.
  void locationCounters_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("allow");
    QTest::addColumn<QVariant>("onLoc");
    QTest::addColumn<QString>("after");  // ONLOC/AVAILABLE
    QTest::newRow("add to a free location") << "add" << QVariant(3) << QVariant(1) << "2/1";
    QTest::newRow("add filling it") << "add" << QVariant(3) << QVariant(2) << "3/0";
    QTest::newRow("add to a full location still counts") << "add" << QVariant(3) << QVariant(3) << "4/0";
    QTest::newRow("add with null count") << "add" << QVariant(3) << QVariant() << "null/1";
    QTest::newRow("subtract") << "subtract" << QVariant(3) << QVariant(3) << "2/1";
    QTest::newRow("subtract at 0 stays 0") << "subtract" << QVariant(3) << QVariant(0) << "0/1";
    QTest::newRow("subtract with null count") << "subtract" << QVariant(3) << QVariant() << "null/1";
    QTest::newRow("delete the group at 1") << "delete" << QVariant(3) << QVariant(1) << "0/1";
    QTest::newRow("delete the group at 0 stays 0") << "delete" << QVariant(3) << QVariant(0) << "0/1";
  }
  void locationCounters() {
    QFETCH(QString, action);
    QFETCH(QVariant, allow);
    QFETCH(QVariant, onLoc);
    QFETCH(QString, after);
    // Location 77 serves every row; the delete rows also store a property group at it.
    addLocation(77, allow, onLoc);
    if (action == QLatin1String("add")) {
      QVERIFY(dm().AddToNewPropertyLocation(77));
    } else if (action == QLatin1String("subtract")) {
      QVERIFY(dm().SubtractFromLocation(77));
    } else {
      // A property group at location 77, so deleting it lowers that location's count.
      exec(QStringLiteral("INSERT INTO KRIPROP (BOOKNO, ECSOID, PROPERTYNO, PROPERTYINT, LOCKEY, UNIQUEKEY) VALUES (:B, "
                          ":E, 'PROP0001', 1, 77, 'TDPROP1')"),
           {{"B", kBook}, {"E", kPerson}});
      openBooking();
      dm().qryProperty.close();
      dm().qryProperty.paramByName(QStringLiteral("BOOKNO")).value = kBook;
      dm().qryProperty.open();
      // Yes answers the delete question.
      ScopedMessageResponder responder({hv::ui::mrYes});
      QVERIFY(dm().DeletePropertyRec());
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE UNIQUEKEY = 'TDPROP1'")), 0);
    }
    QCOMPARE(location(77), after);
  }

  // A location's count that cannot be written: alone, the routine tells
  // it; inside a transaction it raises to the transaction's owner, who
  // rolls the change back and tells it once, and tells nothing itself.
  void locationCounterFailures_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<bool>("inTransaction");
    // Four routines, each once alone and once inside a transaction: 8 rows.
    for (const char *r : {"add", "subtract", "increment", "container"}) {
      QTest::addRow("%s alone", r) << QString::fromLatin1(r) << false;
      QTest::addRow("%s in a transaction", r) << QString::fromLatin1(r) << true;
    }
  }
  void locationCounterFailures() {
    QFETCH(QString, routine);
    QFETCH(bool, inTransaction);
    // Location 77 starts at ONLOC 1 and AVAILABLE 1, its container BAG at AVAILABLE 0; the checks
    // at the end expect exactly these values back.
    addLocation(77, 3, 1);
    exec(QStringLiteral("INSERT INTO CFGPROPC (CONTAINERID, LOCKEY, CONTAINER, AVAILABLE, UNIQUEKEY) VALUES (1, 77, "
                        "'BAG', 0, 'CNT77')"));
    // Triggers abort every update of both tables, so each routine's write fails inside the
    // database.
    for (const char *table : {"CFGPROPL", "CFGPROPC"})
      exec(QStringLiteral("CREATE TRIGGER REFUSE_%1 BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(QLatin1String(table)));
    // Given no answers, it only records the boxes shown.
    ScopedMessageResponder boxes;
    bool raised = false;
    // Starts true so that a false can only come from the routine; increment and container answer
    // nothing and leave it true.
    bool answer = true;
    // The transaction is begun here, outside the routine, which makes the test its owner.
    if (inTransaction) dm().dbJAIL.startTransaction();
    try {
      if (routine == QLatin1String("add"))
        answer = dm().AddToNewPropertyLocation(77);
      else if (routine == QLatin1String("subtract"))
        answer = dm().SubtractFromLocation(77);
      else if (routine == QLatin1String("increment"))
        dm().IncrementContainersInUse(77);
      else
        dm().SubstracItemFromContainer(77, 1);
    } catch (const std::exception &) {
      raised = true;
    }
    // Rolled back by the test as owner; the values checked below must match the starting ones in
    // both cases.
    if (inTransaction) dm().dbJAIL.rollback();
    // A raise is expected exactly inside the transaction; alone, the routine reports instead with
    // one box holding the database's refused text.
    QCOMPARE(raised, inTransaction);
    QCOMPARE(boxes.texts().size(), inTransaction ? 0 : 1);
    if (!inTransaction) {
      QVERIFY2(boxes.texts().first().contains(QStringLiteral("refused")), qPrintable(boxes.texts().first()));
      if (routine == QLatin1String("add") || routine == QLatin1String("subtract")) QVERIFY(!answer);
    }
    QCOMPARE(location(77), QStringLiteral("1/1"));
    QCOMPARE(count(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE UNIQUEKEY = 'CNT77'")), 0);
  }

  // Message "" means the check passes and shows no box. Level LA passes with cash amount,
  // container, type and quantity all missing; each FA row lacks one piece and expects its message,
  // and a mandatory description is not asked of a released item.
  void propertyItemChecks_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("cash");
    QTest::addColumn<QVariant>("cashAmount");
    QTest::addColumn<QString>("container");
    QTest::addColumn<bool>("keptByInmate");
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<int>("qty");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("mandatory");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");  // empty: passes
    QTest::newRow("limited level passes") << "LA" << true << QVariant() << "" << false << "" << 0 << false << "1" << "" << "";
    QTest::newRow("cash without amount") << "FA" << true << QVariant() << "" << false << "" << 0 << false << "" << "" << "You must enter a Cash Amount.";
    QTest::newRow("cash with amount") << "FA" << true << QVariant(5.0) << "" << false << "" << 0 << false << "" << "" << "";
    QTest::newRow("no container") << "FA" << false << QVariant() << "" << false << "CLOTHES" << 1 << false << "" << "" << "You must enter a Container.";
    QTest::newRow("kept by inmate, no container") << "FA" << false << QVariant() << "" << true << "CLOTHES" << 1 << false << "" << "" << "";
    QTest::newRow("no item type") << "FA" << false << QVariant() << "BIN 1" << false << "" << 1 << false << "" << "" << "You must enter an Item Type.";
    QTest::newRow("no quantity") << "FA" << false << QVariant() << "BIN 1" << false << "CLOTHES" << 0 << false << "" << "" << "You must enter a Quantity.";
    QTest::newRow("description required") << "FA" << false << QVariant() << "BIN 1" << false << "CLOTHES" << 1 << false << "1" << "" << "You must enter a Description.";
    QTest::newRow("description required, released item") << "FA" << false << QVariant() << "BIN 1" << false << "CLOTHES" << 1 << true << "1" << "" << "";
    QTest::newRow("description given") << "FA" << false << QVariant() << "BIN 1" << false << "CLOTHES" << 1 << false << "1" << "Shirt" << "";
  }
  void propertyItemChecks() {
    QFETCH(QString, level);
    QFETCH(bool, cash);
    QFETCH(QVariant, cashAmount);
    QFETCH(QString, container);
    QFETCH(bool, keptByInmate);
    QFETCH(QString, itemType);
    QFETCH(int, qty);
    QFETCH(bool, released);
    QFETCH(QString, mandatory);
    QFETCH(QString, description);
    QFETCH(QString, message);
    {
      // A separate connection to the CFG database, scoped to this block, replaces any
      // PropertyDescriptionMandatory setting with the row's value, "" or "1".
      hv::db::Connection cfg;
      cfg.setConnectionString(s->suite().connectionString(QStringLiteral("CFG")));
      hv::test::ownSql([&] {
        cfg.execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'Booking' AND VariableId = "
                                   "'PropertyDescriptionMandatory'"));
        cfg.execute(QStringLiteral("INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue, UniqueKey) VALUES "
                                   "('Booking', 'PropertyDescriptionMandatory', :V, 'TDSHARED1')"),
                    {{"V", mandatory}});
      });
    }
    // Group PROP0001, not released, holding the one item built from the row's values.
    exec(QStringLiteral("INSERT INTO KRIPROP (BOOKNO, ECSOID, PROPERTYNO, PROPERTYINT, PROPRELEASE, UNIQUEKEY) VALUES "
                        "(:B, :E, 'PROP0001', 1, 0, 'TDPROP1')"),
         {{"B", kBook}, {"E", kPerson}});
    exec(QStringLiteral("INSERT INTO KRPITEMS (BOOKNO, PROPERTYNO, PROPITEMNO, PROPITEMINT, CASH, CASHAMOUNT, LOCATION, "
                        "KEPTBYINMATE, GROUPID, RELEASE, UNIQUEKEY) VALUES (:B, 'PROP0001', 'PROPITEM0001', 1, :C, :A, "
                        ":L, :K, :G, :R, 'TDITEM1')"),
         {{"B", kBook}, {"C", cash}, {"A", cashAmount}, {"L", container}, {"K", keptByInmate}, {"G", itemType},
          {"R", released}});
    // The access level varies per row; xsAddProperty is FA throughout.
    dm().xsKRAccessLevel = level;
    dm().xsAddProperty = QStringLiteral("FA");
    dm().qryProperty.close();
    dm().qryProperty.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryProperty.open();
    dm().qryPropItems.close();
    dm().qryPropItems.paramByName(QStringLiteral("BookNo")).value = kBook;
    dm().qryPropItems.paramByName(QStringLiteral("PropertyNo")).value = QStringLiteral("PROP0001");
    dm().qryPropItems.open();
    ScopedMessageResponder responder;
    // Quantity and description are passed in, not read from the stored item.
    QCOMPARE(dm().CheckForCompletePropertyItemInformation(qty, description), message.isEmpty());
    // value(0) gives "" when no box was shown, matching a passing row's empty message.
    QCOMPARE(responder.texts().value(0), message);
  }

  // The booking's small look-ups answer from the stored rows: a visitor on
  // the inmate's visit list, a victim on the inmate's victims list, a cash
  // item in a property record.
  void lookUps_data() {
    QTest::addColumn<QString>("lookUp");
    QTest::addColumn<QString>("stored");  // the test's row, "" for none
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("found");
    // Insert statements kept per row; the cash item's CASH is filled in by arg() as 1 or 0.
    const QString visit = QStringLiteral(
        "INSERT INTO KRVISIT (VECSOID, INM_BOOKNO, UNIQUEKEY) VALUES ('TDVISITOR1', 'TDBOOK1', 'TDVISIT1')");
    const QString victim = QStringLiteral(
        "INSERT INTO KRVICTIM (VICECSOID, ECSOID, BOOKNO, UNIQUEKEY) VALUES ('TDVICTIM1', 'TDMNI1', 'TDBOOK1', 'TDVICT1')");
    const QString item = QStringLiteral(
        "INSERT INTO KRPITEMS (BOOKNO, PROPERTYNO, PROPITEMNO, PROPITEMINT, CASH, UNIQUEKEY) VALUES ('TDBOOK1', "
        "'PROP0001', 'PROPITEM0001', 1, %1, 'TDITEM1')");
    // asked holds the routine's two arguments: visitor and booking, victim and person, or booking
    // and property number.
    QTest::newRow("visitor listed") << "visit" << visit << QStringList{"TDVISITOR1", "TDBOOK1"} << true;
    QTest::newRow("visitor of another booking") << "visit" << visit << QStringList{"TDVISITOR1", "TDBOOK2"} << false;
    QTest::newRow("no visitor") << "visit" << "" << QStringList{"TDVISITOR1", "TDBOOK1"} << false;
    QTest::newRow("victim listed") << "victim" << victim << QStringList{"TDVICTIM1", "TDMNI1"} << true;
    QTest::newRow("victim of another inmate") << "victim" << victim << QStringList{"TDVICTIM1", "TDMNI2"} << false;
    QTest::newRow("cash item") << "cash" << item.arg(1) << QStringList{"TDBOOK1", "PROP0001"} << true;
    QTest::newRow("item not cash") << "cash" << item.arg(0) << QStringList{"TDBOOK1", "PROP0001"} << false;
    QTest::newRow("cash item of another record") << "cash" << item.arg(1) << QStringList{"TDBOOK1", "PROP0002"} << false;
  }
  void lookUps() {
    QFETCH(QString, lookUp);
    QFETCH(QString, stored);
    QFETCH(QStringList, asked);
    QFETCH(bool, found);
    // An empty stored leaves the table without a row, as in "no visitor".
    if (!stored.isEmpty()) exec(stored);
    ScopedMessageResponder boxes;
    bool answer = false;
    if (lookUp == QLatin1String("visit"))
      answer = dm().ExistOnInmateVisitList(asked[0], asked[1]);
    else if (lookUp == QLatin1String("victim"))
      answer = dm().ExistOnInmateVictimsList(asked[0], asked[1]);
    else
      answer = dm().CheckForCashPropertyItemOnInmatePropertyRecord(asked[0], asked[1]);
    QCOMPARE(answer, found);
    // No look-up shows a box, whether it finds a row or not.
    QCOMPARE(boxes.texts(), QStringList());
  }

  // An item's photos go with the item; another item's stay.
  void itemPhotosDeleted() {
    // Two photos of item TDITEM1 and one of TDITEM2, all of type Property.
    exec(QStringLiteral("INSERT INTO KRIMAGES (FK_UNIQUEKEY, IMAGE_TYPE, UNIQUEKEY) VALUES ('TDITEM1', 'Property', "
                        "'TDIMAGE1'), ('TDITEM1', 'Property', 'TDIMAGE2'), ('TDITEM2', 'Property', 'TDIMAGE3')"));
    ScopedMessageResponder boxes;
    dm().DeletePropItemImage(QStringLiteral("TDITEM1"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRIMAGES WHERE FK_UNIQUEKEY = 'TDITEM1'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRIMAGES WHERE FK_UNIQUEKEY = 'TDITEM2'")), 1);
  }

  void bans_data() {
    QTest::addColumn<QStringList>("rows");  // "P" permanent, or the end as seconds from now, "M" for today at midnight
    QTest::addColumn<bool>("banned");
    // A ban counts while permanent or while its end is still ahead: midnight at the start of today
    // has passed, a minute from now has not. With several rows, any running one bans, in either
    // order.
    QTest::newRow("permanent") << QStringList{"P"} << true;
    QTest::newRow("ending tomorrow") << QStringList{"86400"} << true;
    QTest::newRow("ended yesterday") << QStringList{"-86400"} << false;
    QTest::newRow("ending today at midnight") << QStringList{"M"} << false;
    QTest::newRow("ending later today") << QStringList{"60"} << true;
    QTest::newRow("an ended row before a permanent one") << QStringList{"-86400", "P"} << true;
    QTest::newRow("an ended row after a running one") << QStringList{"86400", "-86400"} << true;
    QTest::newRow("no ban") << QStringList{} << false;
  }
  void bans() {
    QFETCH(QStringList, rows);
    QFETCH(bool, banned);
    // i numbers the rows, giving each its own VisitNo, booking TDBOOKX1, TDBOOKX2 and so on, and
    // unique key.
    int i = 0;
    for (const QString &r : rows) {
      // Stays null for "P", which is marked by PERMANENTBAN instead.
      QVariant end;
      if (r == QLatin1String("M"))
        end = QDateTime(QDate::currentDate(), QTime(0, 0));
      else if (r != QLatin1String("P"))
        end = QDateTime::currentDateTime().addSecs(r.toInt());
      // Each ban on another inmate's list.
      ++i;
      // Every row is the same visitor with STATUS 2.
      exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, PERMANENTBAN, EXPIRED, UNIQUEKEY) "
                          "VALUES (:N, :B, 'TDVISITOR', 2, :P, :X, :K)"),
           {{"N", i}, {"B", QStringLiteral("TDBOOKX%1").arg(i)}, {"P", r == QLatin1String("P")}, {"X", end},
            {"K", QStringLiteral("TDBAN%1").arg(i)}});
    }
    ScopedMessageResponder responder;
    QCOMPARE(dm().VisitorIsBanned(QStringLiteral("TDVISITOR")), banned);
    // The check asks no question and shows no box.
    QVERIFY(responder.requests().isEmpty());
  }

  void disallowExpiry_data() {
    // With status 0 and an expiry still ahead the user is asked whether to override: Yes allows,
    // No keeps the restriction. A passed or missing expiry, or status 1, answers allowed without
    // asking.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expiresIn");  // seconds from now; 0 for none
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("asked");
    QTest::newRow("passed expiry: no question") << 0 << -60 << QList<int>{} << true << false;
    QTest::newRow("no expiry") << 0 << 0 << QList<int>{} << true << false;
    QTest::newRow("running expiry, override") << 0 << 3600 << QList<int>{hv::ui::mrYes} << true << true;
    QTest::newRow("running expiry, keep") << 0 << 3600 << QList<int>{hv::ui::mrNo} << false << true;
    QTest::newRow("allowed visitor") << 1 << 3600 << QList<int>{} << true << false;
  }
  void disallowExpiry() {
    QFETCH(int, status);
    QFETCH(int, expiresIn);
    QFETCH(QList<int>, answers);
    QFETCH(bool, allowed);
    QFETCH(bool, asked);
    // One visitor row of kBook; expiresIn 0 stores a NULL expiry.
    exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, DisAllowedExpirationDate, "
                        "DisAllowedBy, DisAllowedComment, UNIQUEKEY) VALUES (1, :B, 'TDVISITOR', :S, :X, 'SGT', 'fight', "
                        "'TDVIS1')"),
         {{"B", kBook}, {"S", status},
          {"X", expiresIn == 0 ? QVariant() : QVariant(QDateTime::currentDateTime().addSecs(expiresIn))}});
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryVisit.open();
    ScopedMessageResponder responder(answers);
    QCOMPARE(dm().CheckForDisallowExpirationTime(), allowed);
    QCOMPARE(!responder.requests().isEmpty(), asked);
    if (asked) QVERIFY(responder.texts().value(0).startsWith(QStringLiteral("This Inmate has been placed on visitation restrictions until ")));
    // Any edit the check left open on the visit dataset is cancelled before the test ends.
    if (dm().qryVisit.state() != hv::db::DataSetState::Browse) dm().qryVisit.cancel();
  }

  void medicalScreeningAdd_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(hv::ui::mrYes);
    QTest::newRow("No") << int(hv::ui::mrNo);
  }
  // A new screening: numbered, the booking's keys, today, every flag False,
  // left for the screen to save.
  void medicalScreeningAdd() {
    QFETCH(int, answer);
    openBooking();
    ScopedMessageResponder answers({answer});
    // Yes starts a new record and answers true; No answers false and adds nothing.
    QCOMPARE(dm().AddMedScreeningRec(), answer == hv::ui::mrYes);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Add new MEDICAL record?")});
    if (answer != hv::ui::mrYes) {
      QVERIFY(!dm().qryMedical.active() || dm().qryMedical.state() == hv::db::DataSetState::Browse);
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = 'TDBOOK1'")), 0);
      return;
    }
    hv::db::DataSet &m = dm().qryMedical;
    QCOMPARE(m.state(), hv::db::DataSetState::Insert);
    // The first medical number for the booking.
    QCOMPARE(dm().xsKRMEDNO, QStringLiteral("MED0001"));
    QCOMPARE(m.fieldByName(QStringLiteral("RPTDATE")).asDateTime().date(), QDate::currentDate());
    // The test posts the row itself; the query then finds the booking's keys and every flag stored
    // as 0.
    m.post();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE MEDICALNO = 'MED0001' AND MEDICALINT = 1 AND "
                                  "BOOKNO = 'TDBOOK1' AND ECSOID = 'TDMNI1' AND PREGNANT = 0 AND SEIZURES = 0 AND "
                                  "VIC_UPDATE = 0 AND INMATEDOC = 0")),
             1);
  }

  // A property group, then an item in it: the group is saved first, the
  // item numbered within the group and placed in the chosen container.
  void propertyGroupAndItemAdds() {
    // First a No: nothing is added and exactly one question is asked.
    openBooking();
    {
      ScopedMessageResponder answers({hv::ui::mrNo});
      QVERIFY(!dm().AddPropertyRec());
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("Add new PROPERTY record?")});
    }
    // Two Yes answers, used in order: the group question now, the item question at
    // AddPropItems(true).
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
    QVERIFY(dm().AddPropertyRec());
    QCOMPARE(dm().xsPROPERTYNO, QStringLiteral("PROP0001"));
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Insert);
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RECDATE")).asDateTime().date(), QDate::currentDate());
    // The group is not stored yet while it is still inserting.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = 'TDBOOK1'")), 0);
    // Container and location are chosen before the item is added; they come back as LOCATION,
    // CONTAINERID and LOCKEY.
    dm().xsActualContainerDesc = QStringLiteral("BIN 7");
    dm().xiActualContainerKey = 7;
    dm().xiActualLocationKey = 70;
    QVERIFY(dm().AddPropItems(true));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Add new PROPERTY ITEM record?"));
    // Adding the item stored the group first, as PROP0001 with PROPERTYINT 1.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE PROPERTYNO = 'PROP0001' AND PROPERTYINT = 1 AND "
                                  "BOOKNO = 'TDBOOK1' AND ECSOID = 'TDMNI1'")),
             1);
    QCOMPARE(dm().xsPROPITEMNO, QStringLiteral("PROPITEM0001"));
    hv::db::DataSet &item = dm().qryPropItems;
    QCOMPARE(item.state(), hv::db::DataSetState::Insert);
    item.post();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE PROPITEMNO = 'PROPITEM0001' AND PROPITEMINT = 1 "
                                  "AND PROPERTYNO = 'PROP0001' AND BOOKNO = 'TDBOOK1' AND ECSOID = 'TDMNI1' AND "
                                  "LOCATION = 'BIN 7' AND CONTAINERID = 7 AND LOCKEY = 70 AND CASHAMOUNT = 0")),
             1);
    // Without the question, a second item of the same group.
    QVERIFY(dm().AddPropItems(false));
    // Still two texts, so no further question was asked, and the number moved on to PROPITEM0002.
    QCOMPARE(answers.texts().size(), 2);
    QCOMPARE(dm().xsPROPITEMNO, QStringLiteral("PROPITEM0002"));
    // The second item is dropped unsaved.
    item.cancel();
  }

  // A visitor found in the person index takes its data; one not found keeps the stored last name.
  void visitorFromThePersonIndex_data() {
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("lastName");
    QTest::newRow("found") << "TDVISMNI1" << "INDEXLAST";
    QTest::newRow("not in the index") << "TDNOBODY" << "OLDLAST";
  }
  // The visitor row refreshed from the person index after the person's
  // record was shown.
  void visitorFromThePersonIndex() {
    QFETCH(QString, person);
    QFETCH(QString, lastName);
    // The person-index double, held by the test too, so that what it was
    // asked outlives the program's unloading of it.
    hv::test::LoadedDouble link(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    QVERIFY(link.isLoaded());
    // The index person TDVISMNI1 with a current address, written through the MNI database's own
    // connection.
    hv::db::Connection mni;
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    hv::test::ownSql([&] {
      mni.execute(QStringLiteral(
          "INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, DOB, RACE, SEX, WEIGHT, B_COUNTY, CITIZEN_OF, IDNO, FBI, OCA, "
          "NCIC_FPC, IDSTATE, SID, HENRY_TOP, HENRY_BOT, UNIQUEKEY) VALUES ('TDVISMNI1', 'INDEXLAST', 'INDEXFIRST', 'Q', "
          "'1990-03-04 00:00:00', 'W', 'F', 140, 'HALVERN', 'USA', 'D123', 'F456', 'O789', 'PP', 'S1', 'SID9', 'T1', '', "
          "'TDVISMNI1')"));
      mni.execute(QStringLiteral(
          "INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], UNIQUEKEY) VALUES "
          "('TDVISMNI1', '12', 'SW ', 'PINE ST', 'TOWN', 'FL', '32001', 1, '2021-01-01 00:00:00', 'TDVISADD1')"));
    });
    // The visitor row starts with last name OLDLAST and the row's person id.
    exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, LNAME, STATUS, UNIQUEKEY) VALUES (1, :B, :V, "
                        "'OLDLAST', 1, 'TDVIS1')"),
         {{"B", kBook}, {"V", person}});
    openBooking();
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryVisit.open();
    ScopedMessageResponder responder;
    dm().UpdateVisitorRecordWithMNIData(person, QStringLiteral("DEMO_FA"));
    QCOMPARE(responder.texts(), QStringList());
    UnloadLinkLibraries();
    // The double was called once, for the visitor's person id and with the description Jail
    // Visitor Record, whether or not the person was found.
    QCOMPARE(link.intOf("TestDouble_Calls"), 1);
    QCOMPARE(link.textOf("TestDouble_LastNumber"), person);
    QCOMPARE(link.textOf("TestDouble_LastDescription"), QStringLiteral("Jail Visitor Record"));
    // The visit dataset ends in browse, and the stored row holds the expected last name.
    QCOMPARE(dm().qryVisit.state(), hv::db::DataSetState::Browse);
    QCOMPARE(value(QStringLiteral("SELECT LNAME FROM KRVISIT WHERE UNIQUEKEY = 'TDVIS1'")).toString(), lastName);
    // Only a found person has the remaining fields to check.
    if (lastName != QLatin1String("INDEXLAST")) return;
    // Age in whole years on today's date: the year difference, less one while this year's birthday
    // is still ahead.
    const QDate dob(1990, 3, 4);
    int age = QDate::currentDate().year() - dob.year();
    if (QDate::currentDate() < dob.addYears(age)) --age;
    // Fields joined with '|': HENRY is the top and bottom parts joined by '/', here with an empty
    // bottom; the address is house number, quad, street, city, state and zip with single spaces,
    // and QUAD is stored without its trailing space.
    QCOMPARE(value(QStringLiteral(
                       "SELECT CONCAT(FNAME, '|', MNAME, '|', PLACEOFBIRTH, '|', CITIZENSHIP, '|', WEIGHT, '|', "
                       "DRIVERLICENSENO, '|', FBI_ID, '|', OCA_ID, '|', PRINTS, '|', STATE_ID, '|', SID, '|', HENRY, '|', "
                       "PHYSICALADDRESS, '|', QUAD, '|', AGE) FROM KRVISIT WHERE UNIQUEKEY = 'TDVIS1'"))
                 .toString(),
             QStringLiteral("INDEXFIRST|Q|HALVERN|USA|140|D123|F456|O789|PP|S1|SID9|T1/|12 SW PINE ST TOWN FL 32001|SW|%1")
                 .arg(age));
    QCOMPARE(value(QStringLiteral("SELECT DOB FROM KRVISIT WHERE UNIQUEKEY = 'TDVIS1'")).toDateTime().date(), dob);
  }

  void disallowWithExpiry_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }
  // "Yes" to the expiry question: the dialog's date, time and comment and
  // the officer go into the visitor row; cancelled, nothing changes.
  void disallowWithExpiry() {
    QFETCH(bool, confirm);
    // An existing restriction: expiry tomorrow at 08:15, comment fight, set by SGT; the dialog is
    // expected to show these.
    exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, DisAllowedExpirationDate, "
                        "DisAllowedBy, DisAllowedComment, UNIQUEKEY) VALUES (1, :B, 'TDVISITOR', 0, :X, 'SGT', 'fight', "
                        "'TDVIS1')"),
         {{"B", kBook}, {"X", QDateTime(QDate::currentDate().addDays(1), QTime(8, 15))}});
    openBooking();
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryVisit.open();
    const QDate until = QDate::currentDate().addDays(3);
    QString shownComment;
    QTime shownTime;
    // Handles each modal window and closes any that is not the expiry dialog. The dialog's shown
    // comment and time are recorded, then a date three days ahead, 17:45 and a new comment are
    // entered before Ok or Cancel is pressed.
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<TfrmJVDisallowedExpiration *>(w);
      if (!d) {
        w->close();
        return;
      }
      shownComment = d->dbREDisallowedComment->toPlainText();
      shownTime = d->edtExpirationTime->time();
      d->edtDisallowedExpirationDate->setDate(until);
      d->edtExpirationTime->setTime(QTime(17, 45));
      d->dbREDisallowedComment->setPlainText(QStringLiteral("until the hearing"));
      (confirm ? d->btnOk : d->btnCancel)->click();
    });
    // Yes to the question whether to set an expiry.
    ScopedMessageResponder responder({hv::ui::mrYes});
    QCOMPARE(dm().SetDisallowExpirationTime(), confirm);
    QCOMPARE(responder.texts(),
             QStringList{QStringLiteral("Do you want to set an expiration time for disallowed visitation privileges ? ")});
    QCOMPARE(shownComment, QStringLiteral("fight"));
    QCOMPARE(shownTime, QTime(8, 15));
    // The row is posted if the routine left it in edit, so the stored values can be read back.
    if (dm().qryVisit.state() != hv::db::DataSetState::Browse) dm().qryVisit.post();
    // Confirmed: the entered date and time, the new comment and the user set by openBooking;
    // cancelled: the stored values stay as they were.
    const QString expected = confirm ? QStringLiteral("%1 17:45:00|until the hearing|DEMO_FA").arg(until.toString(Qt::ISODate))
                                     : QStringLiteral("%1 08:15:00|fight|SGT").arg(QDate::currentDate().addDays(1).toString(Qt::ISODate));
    QCOMPARE(value(QStringLiteral("SELECT CONCAT(DisAllowedExpirationDate, '|', DisAllowedComment, '|', DisAllowedBy) "
                                  "FROM KRVISIT WHERE UNIQUEKEY = 'TDVIS1'"))
                 .toString(),
             expected);
  }
};

// Runs every slot of the class as the test executable's main.
QTEST_MAIN(TestKarrowDetails)
#include "test_karrow_details.moc"
