// Per-booking record numbers: the fourteen kinds, their first numbers,
// gaps, other bookings and parents, the width past the digits, a database
// that cannot answer, and a new row that takes its number inside the
// transaction that inserts it, also against another process.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <memory>

#include "booking_data/dmJailGetNextNumber.h"
#include "support/testsql.h"
#include "foundation/db/translog.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"

using hv::db::DataSetState;

// Registers TRecordNumberKind with Qt's meta-type system so the data tables can carry it in a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(TRecordNumberKind)

namespace {

// The booking the tests number rows for; rows stored under kOtherBooking must never count toward
// its next number.
const QString kBooking = QStringLiteral("TST26KRN000001");
const QString kOtherBooking = QStringLiteral("TST26KRN000002");

// Brackets a column name only when it holds a space, so "MedVisit No" becomes "[MedVisit No]"
// while "BookNo" passes through unchanged.
QString columnRef(const QString &c) { return c.contains(u' ') ? u'[' + c + u']' : c; }

// A stored row of `kind`: the booking (and parent values), its integer and
// its number text.
void storeRow(hv::db::Connection &jail, TRecordNumberKind kind, const QStringList &parents, int value,
              const QString &text = QString()) {
  // Builds the INSERT from the kind's own table and column names. When `text` is empty the number
  // text is formatted from `value`, so text and integer agree unless a test passes a different
  // text on purpose.
  const TRecordNumberKindInfo &k = RecordNumberKind(kind);
  QStringList cols{k.numberColumn, k.intColumn, QStringLiteral("UNIQUEKEY")};
  hv::db::ParamValues params{{QStringLiteral("n"), text.isEmpty() ? FormatRecordNumber(kind, value) : text},
                             {QStringLiteral("i"), value},
                             {QStringLiteral("k"), GenerateUniqueKey()}};
  QStringList marks{QStringLiteral(":n"), QStringLiteral(":i"), QStringLiteral(":k")};
  // Each parent column gets the next ":p0", ":p1", ... mark in the kind's order; parents.value(p)
  // yields an empty string when the list is shorter than the kind's parent columns.
  for (int p = 0; p < k.parentColumns.size(); ++p) {
    cols << columnRef(k.parentColumns[p]);
    marks << QStringLiteral(":p%1").arg(p);
    params << qMakePair(QStringLiteral("p%1").arg(p), QVariant(parents.value(p)));
  }
  // A duplicate that a unique index refuses surfaces here as hv::db::DbError, which uniqueIndexes
  // relies on.
  jail.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.table, cols.join(u','), marks.join(u',')), params);
}

// The parents of a row of `kind` in booking `book`: the booking, then
// "P1", "P2", ... for the other parent keys.
QStringList parentsOf(TRecordNumberKind kind, const QString &book, const QString &first = QStringLiteral("P1")) {
  // The booking always comes first. For a kind with four parent columns the result is {book,
  // first, "P2", "P3"}; for a kind with only the booking column it is {book}.
  QStringList p{book};
  const int n = int(RecordNumberKind(kind).parentColumns.size());
  // Only index 1 takes `first`, which lets edgeCases store rows under "P1" and then ask with "P9"
  // to reach a different first parent under the same booking.
  for (int i = 1; i < n; ++i) p << (i == 1 ? first : QStringLiteral("P%1").arg(i));
  return p;
}

// A movement row being added on `jail` for the booking, showing `moveInt`.
std::unique_ptr<TNvMSQuery> appendMovement(hv::db::Connection &jail, const QString &book, int moveInt) {
  // The row is appended to an opened query and stays in insert state; nothing reaches the table
  // until PostMovementWithNumber posts it.
  auto q = std::make_unique<TNvMSQuery>();
  q->setObjectName(QStringLiteral("qryMove"));
  q->setConnection(&jail);
  q->setSqlText(QStringLiteral("SELECT MOVENO, MOVEINT, BOOKNO, ECSOID, MOVETYPE, COMPLETE, UNIQUEKEY FROM KRMOVE "
                               "WHERE UNIQUEKEY = :UniqueKey"));
  q->paramByName(QStringLiteral("UniqueKey")).value = QString();
  // The dataset is opened before append, since the new row is added to the open query.
  q->open();
  q->append();
  // MOVENO and MOVEINT both come from moveInt, so the number shown at append matches the integer;
  // the post may replace both when the number was taken meanwhile.
  q->fieldByName(QStringLiteral("MOVENO")).setAsString(FormatRecordNumber(TRecordNumberKind::Move, moveInt));
  q->fieldByName(QStringLiteral("MOVEINT")).setAsInteger(moveInt);
  q->fieldByName(QStringLiteral("BOOKNO")).setAsString(book);
  q->fieldByName(QStringLiteral("MOVETYPE")).setAsString(QStringLiteral("O"));
  q->fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(false);
  // A fresh key per row lets the tests find the posted row by UNIQUEKEY afterwards.
  q->fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(GenerateUniqueKey());
  return q;
}

// Child process: adds `count` movements to the booking, each with the
// number shown at append and posted through the numbered insert.
int addMovements(const QString &jailConnStr, const QString &book, int count) {
  // The child uses a connection of its own, separate from the parent test's, so the two processes
  // compete like two workstations.
  hv::db::Connection jail;
  jail.setConnectionString(jailConnStr);
  for (int i = 0; i < count; ++i) {
    // The booking's largest MOVEINT is read again each round. MAX over no rows is NULL, which
    // toInt turns into 0, so on an empty booking the first shown number is 1.
    const QVariant max = jail.select(QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"),
                                     {{QStringLiteral("b"), book}})
                             .rows.front()
                             .front();
    // The shown number is max + 1. The other process may post that same number first, and then the
    // numbered insert is relied on to move this row to the next free one.
    auto q = appendMovement(jail, book, max.toInt() + 1);
    // DbBusyError is retried: the catch returns 2 once `attempt` exceeds 50, so at most 52 tries
    // are made. Any other DbError returns 3. The parent tests accept only exit code 0.
    for (int attempt = 0;; ++attempt) {
      try {
        PostMovementWithNumber(*q);
        break;
      } catch (const hv::db::DbBusyError &) {
        // The other process held the database for longer than the wait:
        // nothing was written, the row is tried again.
        if (attempt > 50) return 2;
      } catch (const hv::db::DbError &) {
        return 3;  // a number taken twice, or another failure
      }
    }
  }
  // Exit code 0 means all `count` movements were posted.
  return 0;
}

}  // namespace

// init gives every test a fresh temporary suite, a fresh number module and a connection to the
// suite's jail database; cleanup takes them down in reverse order.
class TestJailGetNextNumber : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  // Made on the suite in init and reset before the suite in cleanup.
  std::unique_ptr<hv::test::ProgramInSuite> place;
  // The module under test; globalInstance and madeOnFirstUse show that constructing it sets the
  // global dtmJailGetNextNumber and destroying it clears it.
  std::unique_ptr<TdtmJailGetNextNumber> numbers;
  // The test's own connection, used to store rows and to check what the module wrote.
  hv::db::Connection jail;

  // Returns the first column of the first row, or a null QVariant when the query returns no rows.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    const auto rs = jail.select(sql, p);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }

 private slots:
  // The suite and its program come first and the module after them, so the module is made while
  // that suite is in place.
  void init() {
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo);
    place = std::make_unique<hv::test::ProgramInSuite>(*suite);
    numbers = std::make_unique<TdtmJailGetNextNumber>();
    jail.setConnectionString(suite->jailConnectionString());
  }
  // The connection is closed before the suite it points at is removed.
  void cleanup() {
    jail.close();
    numbers.reset();
    place.reset();
    suite.reset();
  }

  // One row per kind: the kind, its operation name, its table, the text expected on a booking with
  // no rows, and its parent columns in order.
  void kindsAsNamed_data() {
    QTest::addColumn<TRecordNumberKind>("kind");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("parents");
    // The first-number text shows each kind's digit width, e.g. "MOV0001" with four digits and
    // "TCK001" with three.
    QTest::newRow("move") << TRecordNumberKind::Move << "KRGetNextMoveNo" << "KRMove" << "MOV0001" << QStringList{"BookNo"};
    QTest::newRow("event") << TRecordNumberKind::Event << "KRGetNextEventNo" << "KREvent" << "EVN0001" << QStringList{"BookNo"};
    QTest::newRow("case") << TRecordNumberKind::Case << "KRGetNextCaseNo" << "KRCase" << "CASE0001" << QStringList{"BookNo"};
    QTest::newRow("charge") << TRecordNumberKind::Charge << "KRGetNextChargeNo" << "KRCharge" << "CHRG0001"
                            << QStringList{"BookNo", "CaseNo"};
    QTest::newRow("property") << TRecordNumberKind::Property << "KRGetNextPropertyNo" << "KRIProp" << "PROP0001"
                              << QStringList{"BookNo"};
    QTest::newRow("item") << TRecordNumberKind::PropItem << "KRGetNextPropItemNo" << "KRPItems" << "PROPITEM0001"
                          << QStringList{"BookNo", "PropertyNo"};
    QTest::newRow("medical") << TRecordNumberKind::Medical << "KRGetNextMedicalNo" << "KRMedi" << "MED0001"
                             << QStringList{"BookNo"};
    QTest::newRow("ticket") << TRecordNumberKind::Ticket << "KRGetNextTicketNo" << "KRTicket" << "TCK001"
                            << QStringList{"BookNo", "EventNo"};
    QTest::newRow("dispense") << TRecordNumberKind::Dispense << "KRGetNextDispenseNo" << "KRMdLog" << "DISP001"
                              << QStringList{"BookNo", "MedVisit No", "PrescrptNo", "PresItem_No"};
    QTest::newRow("prescribed item") << TRecordNumberKind::PresItem << "KRGetNextPresItemNo" << "KRPMItem" << "PRSI001"
                                     << QStringList{"BookNo", "MedVisit No", "PrescrptNo"};
    QTest::newRow("follow-up") << TRecordNumberKind::FollowUp << "KRGetNextFollowUpNo" << "KRMedApt" << "FWUP001"
                               << QStringList{"BookNo", "MedVisit No"};
    QTest::newRow("lab test") << TRecordNumberKind::LabTest << "KRGetNextLabTestNo" << "KRMedLab" << "LABT001"
                              << QStringList{"BookNo", "MedVisit No"};
    QTest::newRow("service") << TRecordNumberKind::MedSvc << "KRGetNextMedSvcNo" << "KRMedSvc" << "MSVC001"
                             << QStringList{"BookNo", "MedVisit No"};
    QTest::newRow("disciplinary report") << TRecordNumberKind::Displn << "KRGetNextDisplnNo" << "KRDispln" << "DSP0001"
                                         << QStringList{"BookNo"};
  }
  // Each kind's operation, table and parents, and its first number on a
  // booking without rows.
  void kindsAsNamed() {
    QFETCH(TRecordNumberKind, kind);
    QFETCH(QString, operation);
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(QStringList, parents);
    const TRecordNumberKindInfo &k = RecordNumberKind(kind);
    QCOMPARE(k.operation, operation);
    QCOMPARE(k.table, table);
    QCOMPARE(k.parentColumns, parents);
    // next starts at -7 so the check below shows that GetNextNumber writes the integer rather than
    // leaving it alone.
    int next = -7;
    // kOtherBooking has no rows of any kind in the fresh suite, so each kind must answer its first
    // number.
    QCOMPARE(numbers->GetNextNumber(kind, parentsOf(kind, kOtherBooking), next), first);
    QCOMPARE(next, 1);
  }

  // Builds the same four cases for every kind, plus a fifth for kinds that have a parent after the
  // booking.
  void edgeCases_data() {
    QTest::addColumn<TRecordNumberKind>("kind");
    QTest::addColumn<QList<int>>("stored");        // integers stored for the booking (parent "P1")
    QTest::addColumn<QList<int>>("storedElsewhere");  // for the other booking
    QTest::addColumn<QString>("askFirstParent");  // the first parent after the booking asked for
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedInt");
    struct Kind {
      TRecordNumberKind kind;
      const char *name;
      const char *prefix;
      int digits;
    };
    // Prefix and digit width per kind; the expected texts below are built from these, so they must
    // agree with what FormatRecordNumber produces.
    const Kind all[] = {{TRecordNumberKind::Move, "move", "MOV", 4},        {TRecordNumberKind::Event, "event", "EVN", 4},
                        {TRecordNumberKind::Case, "case", "CASE", 4},       {TRecordNumberKind::Charge, "charge", "CHRG", 4},
                        {TRecordNumberKind::Property, "property", "PROP", 4},
                        {TRecordNumberKind::PropItem, "item", "PROPITEM", 4},
                        {TRecordNumberKind::Medical, "medical", "MED", 4},  {TRecordNumberKind::Ticket, "ticket", "TCK", 3},
                        {TRecordNumberKind::Dispense, "dispense", "DISP", 3},
                        {TRecordNumberKind::PresItem, "presitem", "PRSI", 3},
                        {TRecordNumberKind::FollowUp, "followup", "FWUP", 3},
                        {TRecordNumberKind::LabTest, "labtest", "LABT", 3}, {TRecordNumberKind::MedSvc, "medsvc", "MSVC", 3},
                        {TRecordNumberKind::Displn, "displn", "DSP", 4}};
    for (const Kind &k : all) {
      const QString p = QString::fromLatin1(k.prefix);
      // Only kinds with more than one parent column have a first parent after the booking that can
      // be varied, so only they get the "other parent" row.
      const bool hasParent = RecordNumberKind(k.kind).parentColumns.size() > 1;
      QTest::addRow("%s first", k.name) << k.kind << QList<int>{} << QList<int>{} << "P1"
                                        << (k.digits == 4 ? p + "0001" : p + "001") << 1;
      // The next number follows the largest integer, not the first gap: {1, 2, 5} gives 6, and 3
      // and 4 stay unused.
      QTest::addRow("%s after gaps", k.name) << k.kind << QList<int>{1, 2, 5} << QList<int>{} << "P1"
                                             << (k.digits == 4 ? p + "0006" : p + "006") << 6;
      // Rows of the other booking never count: {1, 2, 3, 9} stored there still leaves 1 as this
      // booking's next number.
      QTest::addRow("%s other booking", k.name) << k.kind << QList<int>{} << QList<int>{1, 2, 3, 9} << "P1"
                                                << (k.digits == 4 ? p + "0001" : p + "001") << 1;
      // At the top of the width the number keeps all its digits: 9999 gives "MOV10000", and a
      // three-digit kind at 999 gives its prefix followed by "1000".
      const int last = k.digits == 4 ? 9999 : 999;
      QTest::addRow("%s past the digits", k.name) << k.kind << QList<int>{last} << QList<int>{} << "P1"
                                                  << (k.digits == 4 ? p + "10000" : p + "1000") << last + 1;
      // Rows 1 and 2 stored under "P1", asked for under "P9": the other parent has none, so 1.
      if (hasParent)
        QTest::addRow("%s other parent", k.name) << k.kind << QList<int>{1, 2} << QList<int>{} << "P9"
                                                 << (k.digits == 4 ? p + "0001" : p + "001") << 1;
    }
  }
  void edgeCases() {
    QFETCH(TRecordNumberKind, kind);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, storedElsewhere);
    QFETCH(QString, askFirstParent);
    QFETCH(QString, expected);
    QFETCH(int, expectedInt);
    for (int v : stored) storeRow(jail, kind, parentsOf(kind, kBooking), v);
    for (int v : storedElsewhere) storeRow(jail, kind, parentsOf(kind, kOtherBooking), v);
    int next = 0;
    // Records every message box the module raises; a successful lookup must raise none.
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(numbers->GetNextNumber(kind, parentsOf(kind, kBooking, askFirstParent), next), expected);
    QCOMPARE(next, expectedInt);
    QVERIFY(boxes.requests().isEmpty());
  }

  // The named operations pass their parents in the order of the kind.
  void namedOperations() {
    // A charge stored with integer 4 under CASE0002 makes that case's next "CHRG0005", while
    // CASE0001 starts again at "CHRG0001".
    storeRow(jail, TRecordNumberKind::Charge, {kBooking, QStringLiteral("CASE0002")}, 4);
    storeRow(jail, TRecordNumberKind::Dispense, {kBooking, QStringLiteral("V1"), QStringLiteral("RX1"), QStringLiteral("I1")}, 7);
    int n = 0;
    QCOMPARE(numbers->KRGetNextChargeNo(kBooking, QStringLiteral("CASE0002"), n), QStringLiteral("CHRG0005"));
    QCOMPARE(numbers->KRGetNextChargeNo(kBooking, QStringLiteral("CASE0001"), n), QStringLiteral("CHRG0001"));
    // Dispense rows are counted per visit, prescription and item: 7 stored under V1/RX1/I1 gives
    // "DISP008" with n = 8, and item I2 starts at "DISP001".
    QCOMPARE(numbers->KRGetNextDispenseNo(kBooking, QStringLiteral("V1"), QStringLiteral("RX1"), QStringLiteral("I1"), n),
             QStringLiteral("DISP008"));
    QCOMPARE(n, 8);
    QCOMPARE(numbers->KRGetNextDispenseNo(kBooking, QStringLiteral("V1"), QStringLiteral("RX1"), QStringLiteral("I2"), n),
             QStringLiteral("DISP001"));
  }

  // A demo booking with movements, events and cases: the next numbers
  // follow its largest stored integers.
  void demoBooking() {
    // Takes the demo booking with the most movements, ties broken by booking number, so the choice
    // is the same on every run.
    const QString book = scalar(QStringLiteral("SELECT BOOKNO FROM KRMOVE GROUP BY BOOKNO ORDER BY COUNT(*) DESC, BOOKNO")).toString();
    QVERIFY(!book.isEmpty());
    const int moves = scalar(QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}}).toInt();
    // At least two movements, so the expected number really follows stored rows rather than the
    // first number.
    QVERIFY(moves > 1);
    int n = 0;
    // Four-digit zero padding matches the move kind's width, e.g. 12 stored gives "MOV0013".
    QCOMPARE(numbers->KRGetNextMoveNo(book, n), QStringLiteral("MOV%1").arg(moves + 1, 4, 10, QLatin1Char('0')));
    QCOMPARE(n, moves + 1);
    // The case check runs on the demo booking with the most cases, which can differ from the
    // movement booking.
    const QString caseBook = scalar(QStringLiteral("SELECT BOOKNO FROM KRCASE GROUP BY BOOKNO ORDER BY COUNT(*) DESC, BOOKNO")).toString();
    const int cases = scalar(QStringLiteral("SELECT MAX(CASEINT) FROM KRCASE WHERE BOOKNO = :b"), {{QStringLiteral("b"), caseBook}}).toInt();
    QCOMPARE(numbers->KRGetNextCaseNo(caseBook, n), QStringLiteral("CASE%1").arg(cases + 1, 4, 10, QLatin1Char('0')));
  }

  // The integer, not the text, drives the sequence.
  void textEditedByHand() {
    // The second row's text is edited to "MOV0099" while its integer stays 2; the next number is
    // 3, so the text is never parsed.
    storeRow(jail, TRecordNumberKind::Move, {kBooking}, 1);
    storeRow(jail, TRecordNumberKind::Move, {kBooking}, 2, QStringLiteral("MOV0099"));
    int n = 0;
    QCOMPARE(numbers->KRGetNextMoveNo(kBooking, n), QStringLiteral("MOV0003"));
    QCOMPARE(n, 3);
  }

  // Any instance answers from the global one.
  void globalInstance() {
    // Constructing the module in init set the global pointer, and JailGetNextNumber() hands that
    // same instance back instead of making another.
    QCOMPARE(dtmJailGetNextNumber, numbers.get());
    QCOMPARE(&JailGetNextNumber(), numbers.get());
  }

  // Made on first use, owned by the application; made again for the suite
  // found now when the suite it was made for is gone.
  void madeOnFirstUse() {
    // Destroying the module clears the global pointer, as the next check shows.
    numbers.reset();
    QVERIFY(!dtmJailGetNextNumber);
    // The first call makes an instance parented to the application object, and the call after
    // returns the same one.
    TdtmJailGetNextNumber &first = JailGetNextNumber();
    QCOMPARE(first.parent(), QCoreApplication::instance());
    QCOMPARE(&JailGetNextNumber(), &first);
    // The instance made now reads the ini file of the suite in place when it is made.
    QCOMPARE(first.NvConfigInfo.NolvaneIni(), suite->iniFile());
    storeRow(jail, TRecordNumberKind::Move, {kBooking}, 4);
    int n = 0;
    QCOMPARE(first.KRGetNextMoveNo(kBooking, n), QStringLiteral("MOV0005"));

    // The jail connection is closed and the demo suite replaced by an empty one. The next call
    // makes a new instance for the new suite, so moves start again at "MOV0001" although 4 was
    // stored in the old suite.
    jail.close();
    place.reset();
    suite.reset();
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Empty);
    place = std::make_unique<hv::test::ProgramInSuite>(*suite);
    TdtmJailGetNextNumber &again = JailGetNextNumber();
    QCOMPARE(again.NvConfigInfo.NolvaneIni(), suite->iniFile());
    QCOMPARE(again.KRGetNextMoveNo(kBooking, n), QStringLiteral("MOV0001"));
    // Deleting the instance directly also clears the global pointer.
    delete dtmJailGetNextNumber;
    QVERIFY(!dtmJailGetNextNumber);
  }

  // A database that cannot answer: the warning, an empty text, the
  // integer unchanged.
  void failureWarns() {
    // With the kind's table gone, the next-number query for medical services fails.
    hv::test::ownSql([&] { jail.execute(QStringLiteral("DROP TABLE KRMedSvc")); });
    hv::ui::ScopedMessageResponder boxes;
    // n starts at 41 to show that a failure returns an empty text and leaves the integer as it
    // was.
    int n = 41;
    QCOMPARE(numbers->KRGetNextMedSvcNo(kBooking, QStringLiteral("V1"), n), QString());
    QCOMPARE(n, 41);
    QCOMPARE(boxes.requests().size(), 1);
    // The warning ends with the class and method that failed, in the form checked here.
    QVERIFY(boxes.texts().front().endsWith(QStringLiteral(" / procedure: TdtmJailGetNextNumber.KRGetNextMedSvcNo")));
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
  }

  // The suite refuses a number taken twice for one booking, and allows it
  // in another.
  void uniqueIndexes() {
    // The same move number is accepted once in each booking but refused a second time in one
    // booking; charges are told apart by case and lab tests by visit as well.
    storeRow(jail, TRecordNumberKind::Move, {kBooking}, 1);
    storeRow(jail, TRecordNumberKind::Move, {kOtherBooking}, 1);
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, storeRow(jail, TRecordNumberKind::Move, {kBooking}, 1));
    storeRow(jail, TRecordNumberKind::Charge, {kBooking, QStringLiteral("CASE0001")}, 1);
    storeRow(jail, TRecordNumberKind::Charge, {kBooking, QStringLiteral("CASE0002")}, 1);
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError,
                             storeRow(jail, TRecordNumberKind::Charge, {kBooking, QStringLiteral("CASE0002")}, 1));
    storeRow(jail, TRecordNumberKind::LabTest, {kBooking, QStringLiteral("V1")}, 1);
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError,
                             storeRow(jail, TRecordNumberKind::LabTest, {kBooking, QStringLiteral("V1")}, 1));
  }

  // The number shown at append is kept when it is still free; taken by
  // another row meanwhile, the row gets the next free one.
  void postKeepsOrMovesTheShownNumber_data() {
    // storedBefore holds the rows present when the number is shown, storedMeanwhile the rows added
    // between append and post, and expected the integer the post must store.
    QTest::addColumn<QList<int>>("storedBefore");  // when the number was shown
    QTest::addColumn<QList<int>>("storedMeanwhile");
    QTest::addColumn<int>("expected");
    // E.g. "taken meanwhile": 1 and 2 stored, 3 shown, 3 stored by another row before the post, so
    // the post stores 4.
    QTest::newRow("still free") << QList<int>{1, 2} << QList<int>{} << 3;
    QTest::newRow("taken meanwhile") << QList<int>{1, 2} << QList<int>{3} << 4;
    QTest::newRow("two taken meanwhile") << QList<int>{} << QList<int>{1, 2} << 3;
    QTest::newRow("other booking meanwhile") << QList<int>{1} << QList<int>{} << 2;
  }
  void postKeepsOrMovesTheShownNumber() {
    QFETCH(QList<int>, storedBefore);
    QFETCH(QList<int>, storedMeanwhile);
    QFETCH(int, expected);
    for (int v : storedBefore) storeRow(jail, TRecordNumberKind::Move, {kBooking}, v);
    // Every row also stores the very number about to be shown in the other booking, so the post
    // must look only at this booking; with no meanwhile rows the shown number stands.
    storeRow(jail, TRecordNumberKind::Move, {kOtherBooking}, int(storedBefore.size()) + 1);
    int shown = 0;
    // The before-rows are 1..n without gaps, so the shown number is n + 1.
    QCOMPARE(numbers->KRGetNextMoveNo(kBooking, shown), FormatRecordNumber(TRecordNumberKind::Move, int(storedBefore.size()) + 1));
    auto q = appendMovement(jail, kBooking, shown);
    for (int v : storedMeanwhile) storeRow(jail, TRecordNumberKind::Move, {kBooking}, v);
    // PostMovementWithNumber returns the integer it stored. Afterwards the query is in browse
    // state and its MOVENO field shows the number actually used.
    QCOMPARE(PostMovementWithNumber(*q), expected);
    QCOMPARE(q->state(), DataSetState::Browse);
    QCOMPARE(q->fieldByName(QStringLiteral("MOVENO")).asString(), FormatRecordNumber(TRecordNumberKind::Move, expected));
    const QString key = q->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // Both columns are read back by the row's unique key and must match the returned integer.
    QCOMPARE(scalar(QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toString(),
             FormatRecordNumber(TRecordNumberKind::Move, expected));
    QCOMPARE(scalar(QStringLiteral("SELECT MOVEINT FROM KRMOVE WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), key}}).toInt(),
             expected);
  }

  // Inside a caller's transaction the row goes with the caller's rollback.
  void postJoinsTheCallersTransaction() {
    // The caller opens the transaction before the post. The post leaves it open, and the caller's
    // rollback removes the row, leaving count 0.
    auto q = appendMovement(jail, kBooking, 1);
    jail.startTransaction();
    QCOMPARE(PostMovementWithNumber(*q), 1);
    QVERIFY(jail.inTransaction());
    jail.rollback();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), kBooking}}).toInt(), 0);
  }

  // A post that fails writes nothing and keeps the row being added.
  void failedPostKeepsTheInsert() {
    // The new row's UNIQUEKEY is copied onto the other booking's stored row, and the post is then
    // expected to throw.
    auto q = appendMovement(jail, kBooking, 1);
    const QString key = GenerateUniqueKey();
    q->fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(key);
    storeRow(jail, TRecordNumberKind::Move, {kOtherBooking}, 1);
    jail.execute(QStringLiteral("UPDATE KRMOVE SET UNIQUEKEY = :k WHERE BOOKNO = :b"),
                 {{QStringLiteral("k"), key}, {QStringLiteral("b"), kOtherBooking}});
    // After the failure the row is still in insert state, no transaction is left open and nothing
    // was stored for the booking; cancel then discards the unposted row.
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, PostMovementWithNumber(*q));
    QCOMPARE(q->state(), DataSetState::Insert);
    QVERIFY(!jail.inTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), kBooking}}).toInt(), 0);
    q->cancel();
  }

  // Another process adds a movement to the booking between the number
  // shown here and the save: both rows keep different numbers.
  void anotherProcessTakesTheShownNumber() {
    // Move 1 is stored and 2 shown here. The child reads max 1 and posts 2, so this post must move
    // to 3.
    storeRow(jail, TRecordNumberKind::Move, {kBooking}, 1);
    int shown = 0;
    QCOMPARE(numbers->KRGetNextMoveNo(kBooking, shown), QStringLiteral("MOV0002"));
    auto q = appendMovement(jail, kBooking, shown);
    QProcess child;
    // Runs this same executable; main sees --add-movements and runs addMovements instead of the
    // test cases.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--add-movements"), suite->jailConnectionString(), kBooking, QStringLiteral("1")});
    // Waits up to 60 000 ms for the child to finish.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(PostMovementWithNumber(*q), 3);
    const auto rs = jail.select(QStringLiteral("SELECT MOVEINT, MOVENO FROM KRMOVE WHERE BOOKNO = :b ORDER BY MOVEINT"),
                                {{QStringLiteral("b"), kBooking}});
    // Ordered by MOVEINT, the rows are 1 (stored), 2 (the child's) and 3 (posted here); column 1
    // is MOVENO.
    QCOMPARE(int(rs.rows.size()), 3);
    QCOMPARE(rs.rows[1][1].toString(), QStringLiteral("MOV0002"));
    QCOMPARE(rs.rows[2][1].toString(), QStringLiteral("MOV0003"));
  }

  // Two processes add movements to one booking at the same time: every
  // movement gets its own number, without gaps.
  void twoProcessesAddAtOnce() {
    // Each process adds 15 movements to a booking that starts empty. 30 distinct integers, all at
    // least 1 and with a largest of 30, can only be 1..30, so no number is repeated and none is
    // skipped.
    constexpr int perProcess = 15;
    QProcess a, b;
    const QStringList args{QStringLiteral("--add-movements"), suite->jailConnectionString(), kBooking,
                           QString::number(perProcess)};
    a.start(QCoreApplication::applicationFilePath(), args);
    b.start(QCoreApplication::applicationFilePath(), args);
    // Each child gets up to 120 000 ms.
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"),
                    {{QStringLiteral("b"), kBooking}}).toInt(), 2 * perProcess);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT MOVENO) FROM KRMOVE WHERE BOOKNO = :b"),
                    {{QStringLiteral("b"), kBooking}}).toInt(), 2 * perProcess);
    QCOMPARE(scalar(QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :b"), {{QStringLiteral("b"), kBooking}}).toInt(),
             2 * perProcess);
  }
};

// The application object is made first, for the child as well as the tests.
HALVERN_TEST_MAIN(argc, argv) {
  QApplication app(argc, argv);
  // Child mode needs at least four arguments after the program: the flag, the jail connection
  // string, the booking and the count; a count that is not a number reads as 0 and adds nothing.
  if (argc >= 5 && QByteArray(argv[1]) == "--add-movements")
    return addMovements(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
  TestJailGetNextNumber t;
  // Without the flag the test cases run.
  return QTest::qExec(&t, argc, argv);
}
#include "test_jailgetnextnumber.moc"
