// Expunging a booking into an expungement record of the person index,
// picked through the link library (its test double): which records are
// accepted, every row of the booking moved to the record's number with its
// person data, the person's other booking untouched, the picture kept
// byte for byte, the audit row, and a failure halfway that changes nothing.
#include <QTest>

#include <dlfcn.h>

#include <memory>

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/translog.h"
#include "karrow_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

namespace {

// The person number the booking starts with; every row storeBooking writes puts it in the table's
// person column, and the tests check whether it stays there or is replaced.
const QString kOld = QStringLiteral("TSTEXPOLD01");
// The current booking, written to KARROW; kOtherBook is the same person's released booking,
// written to KRHISTO, and should keep kOld after the expungement.
const QString kBook = QStringLiteral("TST26EXP000001");
const QString kOtherBook = QStringLiteral("TST26EXP000002");
// Only the current booking's KARROW row gets this fixed unique key; every other inserted row draws
// a fresh one from newKey.
const QString kBookingKey = QStringLiteral("TestExpungeBooking0001");
// Expungement records: complete (marker in MNAME only), mixed-case marker,
// no birth date, no address or picture; and an ordinary person.
const QString kRecord = QStringLiteral("TSTEXPREC01"), kMixed = QStringLiteral("TSTEXPREC02"),
              kNoDob = QStringLiteral("TSTEXPREC03"), kBare = QStringLiteral("TSTEXPREC04"),
              kPlain = QStringLiteral("TSTEXPPER01");
// A picture with every byte value, so that a text conversion would show.
QByteArray picture() {
  QByteArray b;
  // i runs to 511, so each byte value 0 to 255 appears twice; char(i % 256) wraps above 127, but
  // the stored bytes are still those values.
  for (int i = 0; i < 512; ++i) b.append(char(i % 256));
  return b;
}

// The link library's test double, loaded by the test too so that its
// state stays while the program loads and frees it.
struct LinkDouble {
  void *handle = nullptr;
  // The test holds its own reference with RTLD_NOW, so the double's stored answer and call count
  // survive while the program loads and frees the same library.
  explicit LinkDouble(const QString &path) { handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW); }
  ~LinkDouble() {
    // The program's references are dropped first, so the test's dlclose releases the last one.
    UnloadLinkLibraries();
    if (handle) dlclose(handle);
  }
  void answer(const QString &number) const {
    // The UTF-8 temporary lives until the end of this statement, so the pointer stays valid for
    // the whole call; the double hands this number back when the program asks for a record.
    reinterpret_cast<void (*)(const char *)>(dlsym(handle, "TestDouble_SetAnswer"))(number.toUtf8().constData());
  }
  // The number of times the program asked the double to pick a record, used to prove that no pick
  // was attempted.
  int calls() const { return reinterpret_cast<int (*)()>(dlsym(handle, "TestDouble_Calls"))(); }
};

// The booking tables a test fills, with the columns holding the person.
struct Table {
  const char *name;
  const char *person;
  const char *booking;
};
// Twenty entries: KREVNPER and KRINCPER each appear twice, once through PERECSOID and a booking
// column and once through the LINKINMNI/LINKTOKR link. The KARROW entry is written separately by
// storeBooking, which fills every other entry with one row, so each booking has exactly
// std::size(kTables) rows.
const Table kTables[] = {{"KARROW", "ECSOID", "BOOKNO"},   {"KRMOVE", "ECSOID", "BOOKNO"},
                         {"KRVISIT", "INM_ECSOID", "INM_BOOKNO"}, {"KRVSTLOG", "ECSOID", "BOOKNO"},
                         {"KRCASE", "ECSOID", "BOOKNO"},   {"KRCHARGE", "ECSOID", "BOOKNO"},
                         {"KRDISPO", "MNINO", "BOOKNO"},   {"KRTICKET", "ECSOID", "BOOKNO"},
                         {"KRASSES", "ECSOID", "BOOKNO"},  {"KRMEDI", "ECSOID", "BOOKNO"},
                         {"KRMEDVIS", "ECSOID", "BOOKNO"}, {"KRMEDS", "ECSOID", "BOOKNO"},
                         {"KRMEDREC", "ECSOID", "BOOKNO"}, {"KRADJLOG", "ECSOID", "BOOKNO"},
                         {"KRKPFROM", "ECSOID", "BOOKNO"}, {"KRVICTIM", "ECSOID", "BOOKNO"},
                         {"KREVNPER", "PERECSOID", "INVOVLED_BOOKNO"}, {"KRINCPER", "PERECSOID", "INVOLVED_BOOKNO"},
                         {"KREVNPER", "LINKINMNI", "LINKTOKR"}, {"KRINCPER", "LINKINMNI", "LINKTOKR"}};

}  // namespace

// A fresh suite, link double and person index rows are built by init before each test slot and
// dropped by cleanup after it, so no test sees another's changes.
class TestExpungement : public QObject {
  Q_OBJECT
  std::unique_ptr<karrow_test::KarrowSuite> s;
  std::unique_ptr<LinkDouble> link;
  // Connection to the person index database, where the records and their address, occupation and
  // picture are stored.
  hv::db::Connection mni;
  // Counter behind newKey; it keeps rising through one test so every unique key inserted in that
  // test differs.
  int key = 0;

  TdtmKarrow &dm() { return s->karrow(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  void ownMni(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return mni.execute(sql, p); });
  }
  // Zero-padded to eight digits: the first call gives TestExpungeKey00000001.
  QString newKey() { return QStringLiteral("TestExpungeKey%1").arg(++key, 8, 10, QLatin1Char('0')); }

  // A null middle pointer stores a NULL MNAME. HENRY_TOP 'T', HENRY_BOT 'B' and APPROX_AGE 41 are
  // the values the moved booking is expected to carry as HENRY 'T/B' and KRMOVE's APPROX_AGE.
  void person(const QString &number, const char *last, const char *first, const char *middle, const QVariant &dob) {
    ownMni(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, DOB, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, SSN, "
                          "B_COUNTY, CITIZEN_OF, NCIC_FPC, IDSTATE, SID, FBI, OCA, HENRY_TOP, HENRY_BOT, APPROX_AGE, "
                          "UNIQUEKEY) VALUES (:e, :l, :f, :m, :d, 'U', 'U', '509', '170', 'XXX', 'XXX', '000-00-0000', "
                          "'ROSS', 'USA', 'FPC1', 'OH000', 'SID0', 'FBI0', 'OCA0', 'T', 'B', 41, :k)"),
           {{"e", number}, {"l", QString::fromLatin1(last)}, {"f", QString::fromLatin1(first)},
            {"m", middle ? QVariant(QString::fromLatin1(middle)) : QVariant()}, {"d", dob}, {"k", newKey()}});
  }
  // One row of the booking in each table, and the same person's other
  // booking, released, in a few of them.
  void storeBooking(const QString &book, bool current) {
    // The released booking goes to KRHISTO with NAMERELEAS true, because :r is bound to !current.
    const QString table = current ? QStringLiteral("KARROW") : QStringLiteral("KRHISTO");
    own(QStringLiteral("INSERT INTO %1 (BOOKNO, ECSOID, LNAME, FNAME, MNAME, DOB, AGE, NAMERELEAS, PHYSICALADDRESS, "
                       "INMPICTURE, UNIQUEKEY) VALUES (:b, :e, 'OLDNAME', 'PAT', 'Q', '1990-04-04 00:00:00', 36, :r, "
                       "'12 MILL RD', X'0102', :k)")
            .arg(table),
        {{"b", book}, {"e", kOld}, {"r", !current}, {"k", current ? kBookingKey : newKey()}});
    for (const Table &t : kTables) {
      const QString name = QLatin1String(t.name);
      // KARROW's row (or KRHISTO's) was written just above with the person's name, address and
      // picture.
      if (name == QLatin1String("KARROW")) continue;
      // For the link entries the old number and booking go into LINKINMNI/LINKTOKR, while
      // PERECSOID holds 'SOMEONE', so the PERECSOID entry for the same table does not count this
      // row again.
      if (QLatin1String(t.person) == QLatin1String("LINKINMNI"))
        own(QStringLiteral("INSERT INTO %1 (LINKINMNI, LINKTOKR, PERECSOID, PERSONTYPE, UNIQUEKEY) VALUES (:e, :b, "
                           "'SOMEONE', 'V', :k)")
                .arg(name),
            {{"e", kOld}, {"b", book}, {"k", newKey()}});
      else if (name == QLatin1String("KREVNPER") || name == QLatin1String("KRINCPER"))
        own(QStringLiteral("INSERT INTO %1 (PERECSOID, PERSONTYPE, %2, LNAME, UNIQUEKEY) VALUES (:e, 'I', :b, 'OLDNAME', :k)")
                .arg(name, QLatin1String(t.booking)),
            {{"e", kOld}, {"b", book}, {"k", newKey()}});
      else
        own(QStringLiteral("INSERT INTO %1 (%2, %3, UNIQUEKEY) VALUES (:e, :b, :k)")
                .arg(name, QLatin1String(t.person), QLatin1String(t.booking)),
            {{"e", kOld}, {"b", book}, {"k", newKey()}});
    }
  }
  // Trace for the current booking before expunging: 1 in KARROW, 19 in the other entries and 0 in
  // KRHISTO, giving 20. The released booking gives 0 in KARROW, 19 in the others and 1 in KRHISTO,
  // also 20.
  int rowsUnder(const QString &number, const QString &book) {
    int n = 0;
    for (const Table &t : kTables)
      n += scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :e AND %3 = :b")
                      .arg(QLatin1String(t.name), QLatin1String(t.person), QLatin1String(t.booking)),
                  {{"e", number}, {"b", book}})
               .toInt();
    // KRHISTO is not in kTables, so the released booking's main row is counted here.
    n += scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE ECSOID = :e AND BOOKNO = :b"), {{"e", number}, {"b", book}})
             .toInt();
    return n;
  }
  // Every row of the booking tables, as one text.
  QString snapshot() {
    QString out;
    // JAILTRANSLOG is included, so a stray audit row also makes two snapshots differ. The person
    // index database is not part of the text.
    for (const char *table : {"KARROW", "KRHISTO", "KRMOVE", "KRVISIT", "KRVSTLOG", "KRCASE", "KRCHARGE", "KRDISPO", "KRTICKET",
                              "KRASSES", "KRMEDI", "KRMEDVIS", "KRMEDS", "KRMEDREC", "KRADJLOG", "KRKPFROM", "KRVICTIM",
                              "KREVNPER", "KRINCPER", "JAILTRANSLOG"}) {
      const auto rs = hv::test::ownSql(
          [&] { return s->jail().select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table))); });
      out += QLatin1String(table) + u':';
      for (const auto &row : rs.rows)
        for (const QVariant &v : row) out += v.isNull() ? QStringLiteral("~|") : v.toString() + u'|';
      out += u'\n';
    }
    return out;
  }
  // Sets the data module as if the officer were viewing the current booking. "FA" is the right the
  // tests treat as allowed, and "LA" is used for the refused case.
  void view(const QString &right = QStringLiteral("FA")) {
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().xsExpungementAccess = right;
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = kOld;
  }
  // The answer must be stored in the double before the call, because the program asks the double
  // for the record during ExpungmentOfInmate.
  bool expunge(const QString &answer) {
    link->answer(answer);
    return dm().ExpungmentOfInmate(QString());
  }

 private slots:
  void init() {
    s = std::make_unique<karrow_test::KarrowSuite>();
    // The suite copies the test library and returns its path; loading that same path here is what
    // lets the test share the double's state with the program.
    link = std::make_unique<LinkDouble>(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    const QVariant dob(QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    person(kOld, "OLDNAME", "PAT", "Q", QDateTime(QDate(1990, 4, 4), QTime(0, 0)));
    // Marker exactly "EXPUNGED" in MNAME, with a birth date: the only record the data rows accept.
    person(kRecord, "DOE", "JOHN", "EXPUNGED", dob);
    person(kMixed, "DOE", "JOHN", "Expunged", dob);
    // "EXPUNGE" is a marker in LNAME, but there is no birth date, so this record is refused with
    // the birth date message.
    person(kNoDob, "EXPUNGE", "JOHN", nullptr, QVariant());
    // Born exactly fifteen years before today, so the expected age is 15 and the booking counts as
    // a juvenile's.
    person(kBare, "EXPUNGEMENT", "JANE", nullptr, QDateTime(QDate::currentDate().addYears(-15), QTime(0, 0)));
    person(kPlain, "SMITH", "JOHN", nullptr, dob);
    // The expected PHYSICALADDRESS "1 NW COURT SQ HALVERN OH 45601" is house number, quadrant,
    // street, city, state and zip joined by spaces.
    ownMni(QStringLiteral("INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], UNIQUEKEY) "
                          "VALUES (:e, '1', 'NW', 'COURT SQ', 'HALVERN', 'OH', '45601', 1, '2021-01-01 00:00:00', :k)"),
           {{"e", kRecord}, {"k", newKey()}});
    ownMni(QStringLiteral("INSERT INTO MNI_OCCU (ECSOID, [DATE], TITLE, BUSINESS, UNIQUEKEY) VALUES (:e, '2021-01-01 "
                          "00:00:00', 'CLERK', 'COUNTY', :k)"),
           {{"e", kRecord}, {"k", newKey()}});
    // The MNI_MUG picture is the one the booking's INMPICTURE must match byte for byte; IMAGE_TYPE
    // 'F' is expected in KARROW too.
    ownMni(QStringLiteral("INSERT INTO MNI_MUG (MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, UNIQUEKEY) VALUES ('MUG1', "
                          ":e, '2021-01-01 00:00:00', '1899-12-30 10:00:00', :p, 'F', :k)"),
           {{"e", kRecord}, {"p", picture()}, {"k", newKey()}});
    // The persons are written first, then both bookings; only the current booking is named by
    // view.
    storeBooking(kBook, true);
    storeBooking(kOtherBook, false);
  }
  void cleanup() {
    mni.close();
    // The link double goes before the suite, so the program's libraries are unloaded while its
    // suite still exists.
    link.reset();
    s.reset();
  }

  // Which records are taken: a marker word, exactly, in any name part, and
  // a birth date; the refusals touch nothing.
  void markerAndBirthDate_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("marker in the middle name") << kRecord << true << QString();
    // A differently cased marker is refused with the same message as an ordinary person.
    QTest::newRow("marker in mixed case")
        << kMixed << false
        << QStringLiteral("You need to be sure you expunge inmate with an MNI expungement record.  Please select another record.");
    QTest::newRow("ordinary person")
        << kPlain << false
        << QStringLiteral("You need to be sure you expunge inmate with an MNI expungement record.  Please select another record.");
    QTest::newRow("no birth date")
        << kNoDob << false
        << QStringLiteral("You need to be sure you expunge inmate with an MNI expungement record that have a Date of Birth.  "
                          "Please select another record or update and retry the selected record from the MNI.");
    // An empty answer stands for the officer picking nobody.
    QTest::newRow("nobody picked") << QString() << false << QStringLiteral("Expungement canceled by user.");
  }
  void markerAndBirthDate() {
    QFETCH(QString, answer);
    QFETCH(bool, result);
    QFETCH(QString, message);
    view();
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(expunge(answer), result);
    // A successful row expects no message box at all.
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refusal must leave every booking table and the audit log as they were.
    if (!result) QCOMPARE(snapshot(), before);
  }

  void withoutTheRightNothingIsAsked() {
    view(QStringLiteral("LA"));
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!expunge(kRecord));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You do not have access rights to expunge inmate records.")});
    // The access check comes before the pick, so the link library is never asked.
    QCOMPARE(link->calls(), 0);
    QCOMPARE(snapshot(), before);
  }

  void everyRowOfTheBookingMoves() {
    view();
    const int otherBefore = rowsUnder(kOld, kOtherBook);
    // The released booking must have rows, or the later check that it keeps them would prove
    // nothing.
    QVERIFY(otherBefore > 0);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(expunge(kRecord));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(rowsUnder(kOld, kBook), 0);
    // After the move all 20 rows counted for the booking are under the record.
    QCOMPARE(rowsUnder(kRecord, kBook), int(std::size(kTables)));
    // The person's other booking keeps the old number.
    QCOMPARE(rowsUnder(kOld, kOtherBook), otherBefore);
    QCOMPARE(rowsUnder(kRecord, kOtherBook), 0);
    // The booking row takes the record's person data.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(LNAME, '|', FNAME, '|', MNAME, '|', PHYSICALADDRESS, '|', CITY, '|', "
                                   "EMPLOYER, '|', OCCUPATION, '|', HENRY, '|', ADULT, '|', JUVENILE, '|', IMAGE_TYPE) FROM "
                                   "KARROW WHERE BOOKNO = :b"),
                    {{"b", kBook}})
                 .toString(),
             QStringLiteral("DOE|JOHN|EXPUNGED|1 NW COURT SQ HALVERN OH 45601|HALVERN|COUNTY|CLERK|T/B|1|0|F"));
    // Born on 1 January 1970: as old as the years since.
    QCOMPARE(scalar(QStringLiteral("SELECT AGE FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(),
             QDate::currentDate().year() - 1970);
    // Compared as bytes, so any text conversion of the 0..255 values would fail here.
    QCOMPARE(scalar(QStringLiteral("SELECT INMPICTURE FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).toByteArray(),
             picture());
    // Taken from the record's APPROX_AGE of 41.
    QCOMPARE(scalar(QStringLiteral("SELECT APPROX_AGE FROM KRMOVE WHERE BOOKNO = :b"), {{"b", kBook}}).toInt(), 41);
    QCOMPARE(scalar(QStringLiteral("SELECT VICLNAME FROM KRVICTIM WHERE BOOKNO = :b"), {{"b", kBook}}).toString(),
             QStringLiteral("DOE"));
    // One audit row naming the booking and the record, never the old number.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(KEY1, '|', KEY2, '|', NOTE2, '|', EVENT) FROM JAILTRANSLOG WHERE EVENT = :e"),
                    {{"e", int(etExpunge)}})
                 .toString(),
             QStringLiteral("%1|%2|Expungement Of Inmate|%3").arg(kBook, kRecord).arg(int(etExpunge)));
    // The old number appears in no key of the audit log.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :o OR KEY2 = :o OR KEY3 = :o"),
                    {{"o", kOld}})
                 .toInt(),
             0);
  }

  // A record without an address or a picture empties them; a birth date
  // under 18 years ago makes the booking a juvenile's.
  void bareRecordEmptiesAddressAndPicture() {
    view();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(expunge(kBare));
    // IFNULL turns a NULL into '-', so the expected empty field means the address was set to an
    // empty string, not NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(IFNULL(PHYSICALADDRESS, '-'), '|', ADULT, '|', JUVENILE, '|', AGE) FROM "
                                   "KARROW WHERE BOOKNO = :b"),
                    {{"b", kBook}})
                 .toString(),
             QStringLiteral("|0|1|15"));
    QVERIFY(scalar(QStringLiteral("SELECT INMPICTURE FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).isNull());
    QVERIFY(scalar(QStringLiteral("SELECT IMAGE_TYPE FROM KARROW WHERE BOOKNO = :b"), {{"b", kBook}}).isNull());
  }

  // A statement that fails halfway through the walk: nothing is changed,
  // and the officer is told.
  void failureHalfwayChangesNothing() {
    view();
    // The trigger aborts every update of KRMEDS, which lies partway through the table list.
    own(QStringLiteral("CREATE TRIGGER TestExpungeFails BEFORE UPDATE ON KRMEDS BEGIN SELECT RAISE(ABORT, 'injected "
                       "failure'); END"));
    const QString before = snapshot();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!expunge(kRecord));
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("injected failure / Procedure: TdtmKarrow.GoExpungeInmateRecords")});
    // Even tables updated before KRMEDS are back as they were, so the whole walk is undone.
    QCOMPARE(snapshot(), before);
  }

  // An empty entry ends the walk; a table listed twice changes nothing the
  // second time.
  void emptyEntryEndsTheWalk() {
    view();
    // Blanks the second entry of the program's table list before the walk starts.
    dm().aTablesToBeExpungment[1] = QString();
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(expunge(kRecord));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE INM_ECSOID = :e"), {{"e", kRecord}}).toInt(), 1);
    // KRMOVE keeps its row under the old number, so KRMOVE was not updated.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE ECSOID = :e AND BOOKNO = :b"),
                    {{"e", kOld}, {"b", kBook}})
                 .toInt(),
             1);
  }

  void demoSuiteHoldsExpungementRecords() {
    const auto rs = hv::test::ownSql([&] {
      // Only HCSO-numbered rows count, which leaves out the TSTEXP records init inserts.
      return mni.select(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN DOB IS NULL THEN 1 ELSE 0 END) FROM MNI WHERE (LNAME IN "
                                       "('EXPUNGE', 'EXPUNGED', 'EXPUNGEMENT') OR FNAME IN ('EXPUNGE', 'EXPUNGED', "
                                       "'EXPUNGEMENT') OR MNAME IN ('EXPUNGE', 'EXPUNGED', 'EXPUNGEMENT')) AND ECSOID LIKE 'HCSO%'"));
    });
    // Two marker records, one of them without a birth date.
    QCOMPARE(rs.rows.front().value(0).toInt(), 2);
    QCOMPARE(rs.rows.front().value(1).toInt(), 1);
  }
};

// Runs each private slot with init before it and cleanup after it.
QTEST_MAIN(TestExpungement)
#include "test_expungement.moc"
