/*
 * Checks the demo data generator's output in a temporary suite: counts, the cases the movement
 * list must handle, rows that must never occur, the stored forms of dates and keys, determinism by
 * seed, and the SQLite query plans of the main look-ups. One demo suite is built in initTestCase
 * and shared through suite_ and jail_ by every slot except sameSeedSameData and largerSuite, which
 * build their own. Most checks go through count(), a scalar statement run on the platform. The
 * data-driven slots pair a _data table of SQL with a slot that requires a count above zero or
 * exactly zero. Plan checks open the JAIL file read-only, either as a RawDatabase or with plain
 * sqlite3.
 */
#include <QDirIterator>
#include <QTest>

#include <sqlite3.h>

#include <memory>

#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"
#include "platform/db/tsqltranslator.h"
#include "schema/suite/demodata.h"
#include "schema/suite/demosignin.h"
#include "schemacheck_fixture.h"
#include "support/suite_fixture.h"

using hv::test::platformRows;
using hv::test::platformScalar;
using hv::test::RawDatabase;
using hv::test::TempSuite;

namespace {

// Matches exactly 22 characters: a first character from 0 to 3, then 21 characters from letters,
// digits, '{' or '|'. For example, "1" followed by 21 'a' matches, while a 21-character key or one
// starting with '4' fails.
bool isUniqueKey(const QString &key) {
  static const QRegularExpression re(QStringLiteral("^[0-3][0-9A-Za-z{|]{21}$"));
  return re.match(key).hasMatch();
}

}  // namespace

class TestDemoData : public QObject {
  Q_OBJECT
 private:
  // Created in initTestCase rather than in the constructor, and shared by every slot for the rest
  // of the run.
  std::unique_ptr<TempSuite> suite_;
  QString jail_;

  // The statement runs through the platform; an empty result becomes 0 because the null QVariant
  // converts to 0.
  int count(const QString &sql) { return platformScalar(jail_, sql).toInt(); }
  // The demo clock's date as an SQLite date literal, so past and future are judged against the
  // demo's now rather than the wall clock.
  QString nowDate() const { return hv::db::dateLiteral(hv::db::Dialect::Sqlite, TempSuite::demoNow().date()); }

 private slots:
  void initTestCase() {
    suite_ = std::make_unique<TempSuite>();
    jail_ = suite_->jailConnectionString();
  }

  void sizes() {
    // The expected booking counts are derived from the default demo size, so the checks below
    // follow any change to demoCounts.
    const hv::schema::DemoCounts expected = hv::schema::demoCounts(TempSuite::defaultDemoSize());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CFGFACI")), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")), 4000);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW")), expected.currentBookings);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRHISTO")), expected.releasedBookings);
    // The bounds keep the default size in a range where each booking table is neither tiny nor
    // very large.
    QVERIFY(expected.currentBookings >= 200 && expected.currentBookings < 1000);
    QVERIFY(expected.releasedBookings >= 200 && expected.releasedBookings < 1000);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM CFGMOVE WHERE IsMovement = 1")) >= 10);
    // The generated officers and the fixed sign-in officers.
    QCOMPARE(platformScalar(suite_->empmastConnectionString(), QStringLiteral("SELECT COUNT(*) FROM EMPMAST")).toInt(),
             expected.officers + int(hv::schema::demoSignInUserNames().size()));
  }

  void everyFacilityHasMovementsPastAndFuture() {
    const QString today = nowDate();
    for (const auto &row : platformRows(jail_, QStringLiteral("SELECT FACILITYID, FACILITYDESC FROM CFGFACI"))) {
      const QString code = hv::db::quotedSqlString(row[0].toString());
      // Both comparisons are strict, so movements dated exactly today count toward neither the
      // past nor the future.
      QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FACICODE = %1 AND SCHMOVDATE < %2").arg(code, today)) > 0);
      QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FACICODE = %1 AND SCHMOVDATE > %2").arg(code, today)) > 0);
      // Every movement's FACILITY text must equal the description of its FACICODE facility, so a
      // renamed description shows up here.
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE FACICODE = %1 AND FACILITY <> %2")
                         .arg(code, hv::db::quotedSqlString(row[1].toString()))),
               0);
    }
  }

  // Every facility has dorms, cells and beds to place an inmate in.
  void everyFacilityHasCellsAndBeds() {
    for (const auto &row : platformRows(jail_, QStringLiteral("SELECT FACILITYID FROM CFGFACI"))) {
      const QString code = hv::db::quotedSqlString(row[0].toString());
      // The quoted facility code is the failure message, so a failure names the facility.
      QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM CFGCELL c JOIN CFGDORMS d ON d.FACILITYID = c.FACILITYID AND "
                                    "d.DORMCODE = c.DORMCODE WHERE c.FACILITYID = %1").arg(code)) > 0,
               qPrintable(code));
      // Beds reach a facility only through their cell, and at least one of them must be AVAILABLE.
      QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM CFGBED b JOIN CFGCELL c ON c.CELLKEY = b.CELLKEY WHERE "
                                    "c.FACILITYID = %1 AND b.AVAILABLE = 1").arg(code)) > 0,
               qPrintable(code));
    }
  }

  // The watch log's suspend and resume log codes are set and name codes
  // of the log configuration.
  void watchSuspensionLogCodes() {
    for (const char *id : {"WatchSuspendLogCodeKey", "WatchUnsuspendLogCodeKey"}) {
      const QString key = platformScalar(suite_->cfgConnectionString(),
                                         QStringLiteral("SELECT VariableValue FROM SharedINI WHERE VariableGroup = 'Karrow' "
                                                        "AND VariableId = '%1'").arg(QLatin1String(id)))
                              .toString();
      // Either a missing SharedINI row or an empty value fails here, because a null scalar reads
      // back as an empty string.
      QVERIFY2(!key.isEmpty(), id);
      // Exactly one log code must carry the key; zero or a duplicate both fail.
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CFGLOG WHERE UNIQUEKEY = %1").arg(hv::db::quotedSqlString(key))), 1);
    }
  }

  // DEMO_FA holds at full access every right that the record view and its
  // actions read (as the sources name them).
  void demoFullAccessOfficerHoldsEveryRecordViewRight() {
    const QString root = qEnvironmentVariable("HALVERN_SOURCE_DIR");
    // Without this variable the test fails rather than skipping.
    QVERIFY(!root.isEmpty());
    QSet<QString> read;
    static const QRegularExpression right(
        QStringLiteral("(?:QStringLiteral\\()?\"(KARROW|JAILVISIT|ALL_APPS)\"\\)?,\\s*(?:QStringLiteral\\()?\"([A-Za-z_0-9]+)\""));
    for (const QString &folder : {QStringLiteral("src/record_view"), QStringLiteral("src/record_actions")}) {
      QDirIterator it(QDir(root).filePath(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = right.globalMatch(text); m.hasNext();) {
          const auto one = m.next();
          read.insert(one.captured(1) + u'/' + one.captured(2));
        }
      }
    }
    // These two checks stop the scan from passing on nothing: a known right must be found, and
    // more than 20 distinct pairs.
    QVERIFY(read.contains(QStringLiteral("KARROW/KRDELETEEVENTS")));
    QVERIFY(read.size() > 20);
    const QString access = suite_->connectionString(QStringLiteral("UserAccess"));
    QStringList missing;
    for (const QString &r : read) {
      const QStringList parts = r.split(u'/');
      // Each pair needs at least one full-access row for PerNo '9001' in the JAIL suite; any other
      // level does not count.
      if (platformScalar(access, QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE PerNo = '9001' AND Suite = 'JAIL' AND "
                                                "Module = '%1' AND Section = '%2' AND Level = 'FA'")
                                     .arg(parts[0], parts[1]))
              .toInt() < 1)
        missing << r;
    }
    // QSet order is arbitrary, so the list is sorted to keep the failure message stable.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
  }

  // The cases the movement list must cope with are all in the demo.
  void promisedCases_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("missing booking")
        << "SELECT COUNT(*) FROM KRMOVE M WHERE NOT EXISTS (SELECT 1 FROM Karrow_KRHisto_View B WHERE B.BOOKNO = M.BOOKNO)";
    QTest::newRow("no creator") << "SELECT COUNT(*) FROM KRMOVE WHERE CreatedByFKey IS NULL";
    QTest::newRow("both flags NULL") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE IS NULL AND CANCELED IS NULL";
    // COMPLETE is set while CANCELED is NULL, which is different from the row above where both are
    // NULL.
    QTest::newRow("one flag NULL") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 0 AND CANCELED IS NULL";
    QTest::newRow("completed") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 1 AND CANCELED = 0";
    QTest::newRow("cancelled") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 0 AND CANCELED = 1";
    QTest::newRow("pending") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 0 AND CANCELED = 0";
    QTest::newRow("unscheduled") << "SELECT COUNT(*) FROM KRMOVE WHERE SCHMOVDATE IS NULL";
    QTest::newRow("juvenile with movements")
        << "SELECT COUNT(*) FROM KRMOVE M JOIN KARROW B ON B.BOOKNO = M.BOOKNO WHERE B.JUVENILE = 1 AND B.ADULT = 0";
    QTest::newRow("released juvenile") << "SELECT COUNT(*) FROM KRHISTO WHERE JUVENILE = 1";
    QTest::newRow("juvenile flag unknown") << "SELECT COUNT(*) FROM Karrow_KRHisto_View WHERE JUVENILE IS NULL";
    QTest::newRow("last name only, with movements")
        << "SELECT COUNT(*) FROM KRMOVE M JOIN KARROW B ON B.BOOKNO = M.BOOKNO WHERE B.FNAME IS NULL AND B.MNAME IS NULL";
    QTest::newRow("escape risk") << "SELECT COUNT(*) FROM KARROW WHERE ESCAPERISK = 1";
    QTest::newRow("suicide watch") << "SELECT COUNT(*) FROM KARROW WHERE SUICIDEW = 1";
    QTest::newRow("medication") << "SELECT COUNT(*) FROM KARROW WHERE MEDICATION = 1";
    QTest::newRow("risk flags NULL") << "SELECT COUNT(*) FROM KARROW WHERE ESCAPERISK IS NULL";
    QTest::newRow("released booking movements") << "SELECT COUNT(*) FROM KRMOVE M JOIN KRHISTO B ON B.BOOKNO = M.BOOKNO";
    QTest::newRow("disposition moves") << "SELECT COUNT(*) FROM KRMOVE WHERE MOVETYPE = 'D' AND MOVELINK = FK_DISPO";
    QTest::newRow("cell moves") << "SELECT COUNT(*) FROM KRMOVE WHERE MOVETYPE = 'C' AND CELLKEY IS NOT NULL";
    QTest::newRow("first appearances") << "SELECT COUNT(*) FROM KRMOVE WHERE MOVETYPE = 'F' AND FIRSTAPPEAR = 1";
    QTest::newRow("transport frame moves")
        << "SELECT COUNT(*) FROM KRMOVE M JOIN CFGMOVE C ON C.MOVEMENT = M.DEST WHERE M.MOVETYPE = 'O'";
    // The doubled quote inside the SQL literal matches a real apostrophe in the last name.
    QTest::newRow("name with a quote") << "SELECT COUNT(*) FROM Karrow_KRHisto_View WHERE LNAME LIKE '%''%'";
    QTest::newRow("keep-from rows") << "SELECT COUNT(*) FROM KRKPFROM";
    QTest::newRow("work release") << "SELECT COUNT(*) FROM KARROW WHERE WORKRELEASE = 1 AND INMATESTATUS = 'WR'";
    QTest::newRow("released property") << "SELECT COUNT(*) FROM KRIPROP WHERE PROPRELEASE = 1 AND RETDATE IS NOT NULL";
    // A released booking with a medical screening and the items of its
    // property group, handed back with the group to whom it went.
    QTest::newRow("released booking's screening and returned items")
        << "SELECT COUNT(*) FROM KRHISTO H WHERE EXISTS (SELECT 1 FROM KRMEDI M WHERE M.BOOKNO = H.BOOKNO) AND EXISTS "
           "(SELECT 1 FROM KRPITEMS I JOIN KRIPROP P ON P.BOOKNO = I.BOOKNO AND P.PROPERTYNO = I.PROPERTYNO WHERE "
           "I.BOOKNO = H.BOOKNO AND P.PROPRELEASE = 1 AND I.RELEASE = 1 AND I.RELEASENAME = P.RELEASETONAME AND "
           "I.RELEASETOMNI = P.RELEASETOMNINO)";
    // The same person (ECSOID) is current again after a release dated on or before the new booking
    // date.
    QTest::newRow("person booked again")
        << "SELECT COUNT(*) FROM KARROW A JOIN KRHISTO H ON H.ECSOID = A.ECSOID WHERE H.RELDATE <= A.BOOKDATE";
    // The Case Adjustment(s) report has adjustments to print, and the
    // Watches grid types to show.
    QTest::newRow("sentence adjustments") << "SELECT COUNT(*) FROM SentenceAdjCaseList";
    // Takes the minimum of the per-type watch counts, so the row passes only if every configured
    // type has a log row. With no types at all, MIN is NULL, which count() reads as 0, and the row
    // fails.
    QTest::newRow("watches of each configured type")
        << "SELECT MIN(n) FROM (SELECT (SELECT COUNT(*) FROM KRWatchLog w WHERE w.WatchTypeFKey = t.UniqueKey) AS n "
           "FROM CFGWATCHTYPE t) X";
  }
  void promisedCases() {
    QFETCH(QString, sql);
    // Each row of promisedCases_data must find at least one match; the SQL itself is the failure
    // message.
    QVERIFY2(count(sql) > 0, qPrintable(sql));
  }

  // What the data must never hold.
  void brokenCasesAreAbsent_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("booking current and released")
        << "SELECT COUNT(*) FROM KARROW A JOIN KRHISTO H ON H.BOOKNO = A.BOOKNO";
    // Counts booking numbers that appear more than once across both tables of the view.
    QTest::newRow("booking number twice") << "SELECT COUNT(*) FROM (SELECT BOOKNO FROM Karrow_KRHisto_View GROUP BY BOOKNO HAVING COUNT(*) > 1) X";
    QTest::newRow("movement number twice")
        << "SELECT COUNT(*) FROM (SELECT BOOKNO, MOVENO FROM KRMOVE GROUP BY BOOKNO, MOVENO HAVING COUNT(*) > 1) X";
    QTest::newRow("released before booked") << "SELECT COUNT(*) FROM KRHISTO WHERE RELDATE < BOOKDATE";
    QTest::newRow("current booking released") << "SELECT COUNT(*) FROM KARROW WHERE NAMERELEAS <> 0 OR RELDATE IS NOT NULL";
    QTest::newRow("released booking not released") << "SELECT COUNT(*) FROM KRHISTO WHERE NAMERELEAS <> 1";
    // Only scheduled cell moves must be completed; cell moves with no scheduled date are not
    // checked.
    QTest::newRow("cell move not completed") << "SELECT COUNT(*) FROM KRMOVE WHERE MOVETYPE = 'C' AND SCHMOVDATE IS NOT NULL AND COMPLETE <> 1";
    QTest::newRow("movement of a released booking not marked")
        << "SELECT COUNT(*) FROM KRMOVE M JOIN KRHISTO B ON B.BOOKNO = M.BOOKNO WHERE M.RELEASED <> 1";
    QTest::newRow("juvenile and adult") << "SELECT COUNT(*) FROM Karrow_KRHisto_View WHERE JUVENILE = 1 AND ADULT = 1";
    // Marking a movement completed clears its cancelled flag and the other
    // way round; a release completes the first appearances.
    QTest::newRow("movement completed and cancelled") << "SELECT COUNT(*) FROM KRMOVE WHERE COMPLETE = 1 AND CANCELED = 1";
    QTest::newRow("visitor twice on one list")
        << "SELECT COUNT(*) FROM (SELECT INM_BOOKNO, VECSOID FROM KRVISIT GROUP BY INM_BOOKNO, VECSOID HAVING COUNT(*) > 1) X";
    // An interview holds its booking's person as the assessment records'
    // Add copies it (the date of birth without its time).
    QTest::newRow("interview unlike its booking")
        << "SELECT COUNT(*) FROM KRASSES A JOIN Karrow_KRHisto_View B ON B.BOOKNO = A.BOOKNO WHERE "
           "ISNULL(A.ECSOID, '') <> ISNULL(B.ECSOID, '') OR ISNULL(A.LNAME, '') <> ISNULL(B.LNAME, '') OR "
           "ISNULL(A.FNAME, '') <> ISNULL(B.FNAME, '') OR ISNULL(A.MNAME, '') <> ISNULL(B.MNAME, '') OR "
           "ISNULL(A.SEX, '') <> ISNULL(B.SEX, '') OR ISNULL(A.RACE, '') <> ISNULL(B.RACE, '') OR "
           "ISNULL(A.AGE, -1) <> ISNULL(B.AGE, -1) OR ISNULL(A.WEIGHT, -1) <> ISNULL(B.WEIGHT, -1) OR "
           "ISNULL(A.HEIGHT, '') <> ISNULL(B.HEIGHT, '') OR ISNULL(A.EYES, '') <> ISNULL(B.EYES, '') OR "
           "ISNULL(A.HAIR, '') <> ISNULL(B.HAIR, '') OR ISNULL(A.INMATE_ADDRESS, '') <> ISNULL(B.PHYSICALADDRESS, '') OR "
           "ISNULL(A.INMATE_PHONENO, '') <> ISNULL(B.PHONENO, '') OR (A.DOB IS NULL AND B.DOB IS NOT NULL) OR "
           "(A.DOB IS NOT NULL AND (B.DOB IS NULL OR A.DOB <> CAST(CAST(B.DOB AS date) AS datetime)))";
    // The case window picks the bond judge from the judge table.
    QTest::newRow("bond judge not in the judge table")
        << "SELECT COUNT(*) FROM KRCASE WHERE BONJUDNAME IS NOT NULL AND BONJUDNAME NOT IN (SELECT JUDGE FROM CFGJUDGE)";
    // Every charge's statute is one of the statute catalogue's.
    QTest::newRow("case charge's statute not in the catalogue")
        << "SELECT COUNT(*) FROM KRCHARGE WHERE FSN NOT IN (SELECT FSN FROM CFG..FSS_AFIS WHERE ACTIVE = 1)";
    // A statute counts only if the catalogue lists it with ACTIVE = 1, so an inactive entry fails
    // the same way as a missing one.
    QTest::newRow("arrest charge's statute not in the catalogue")
        << "SELECT COUNT(*) FROM ARREST..Arr_Afss WHERE FSN NOT IN (SELECT FSN FROM CFG..FSS_AFIS WHERE ACTIVE = 1)";
    // Interviewers, screeners and property officers are employees, named
    // as the employee table names them; relationships are the list's.
    QTest::newRow("interviewer not an employee")
        << "SELECT COUNT(*) FROM KRASSES A WHERE A.INTERVIEWEDBY IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
           "EMPMAST..EMPMAST E WHERE E.PERNO = A.INTERVIEWEDBY_OFFICERID AND E.NAME = A.INTERVIEWEDBY)";
    QTest::newRow("screener not an employee")
        << "SELECT COUNT(*) FROM KRMEDI M WHERE M.MEDICALHISTBY IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
           "EMPMAST..EMPMAST E WHERE E.PERNO = M.MEDICALHISTBYNO AND E.NAME = M.MEDICALHISTBY)";
    QTest::newRow("next of kin's relationship not in the list")
        << "SELECT COUNT(*) FROM KRMEDI WHERE NextOfKinRelationship IS NOT NULL AND NextOfKinRelationship NOT IN "
           "(SELECT RELATIONSHIP FROM CFGRELATIONSHIP)";
    QTest::newRow("property received by no employee")
        << "SELECT COUNT(*) FROM KRIPROP P WHERE P.RECOFFNAME IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
           "EMPMAST..EMPMAST E WHERE E.PERNO = P.RECOFFNO AND E.NAME = P.RECOFFNAME)";
    QTest::newRow("property returned by no employee")
        << "SELECT COUNT(*) FROM KRIPROP P WHERE P.RETOFFNAME IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
           "EMPMAST..EMPMAST E WHERE E.PERNO = P.RETOFFNO AND E.NAME = P.RETOFFNAME)";
    // A released property group has its return date, time, officer and
    // the person it went to.
    QTest::newRow("released property without its return")
        << "SELECT COUNT(*) FROM KRIPROP WHERE PROPRELEASE = 1 AND (RETDATE IS NULL OR RETTIME IS NULL OR "
           "ISNULL(RETOFFNO, '') = '' OR ISNULL(RETOFFNAME, '') = '' OR ISNULL(RELEASETONAME, '') = '')";
    // An assigned booking's cell is stored as the cell assignment stores
    // it: the cell, "*", the bed.
    QTest::newRow("assigned cell without its bed")
        << "SELECT COUNT(*) FROM Karrow_KRHisto_View WHERE ISNULL(CELLNO, '') <> '' AND CELLNO NOT LIKE '%*%'";
    // A sentence adjustment names a case of its own booking, and belongs
    // to its adjustment; a watch is of a configured watch type.
    QTest::newRow("adjustment naming a case its booking does not have")
        << "SELECT COUNT(*) FROM SentenceAdjCaseList l WHERE NOT EXISTS (SELECT 1 FROM KRCASE c WHERE c.BOOKNO = l.BookNo "
           "AND c.CASENO = l.CaseNo)";
    QTest::newRow("adjustment's case list row without its adjustment")
        << "SELECT COUNT(*) FROM SentenceAdjCaseList l WHERE NOT EXISTS (SELECT 1 FROM SentenceAdjustments a WHERE "
           "a.AdjustmentID = l.AdjustmentID AND a.BookNo = l.BookNo)";
    QTest::newRow("watch without a configured watch type")
        << "SELECT COUNT(*) FROM KRWatchLog w WHERE NOT EXISTS (SELECT 1 FROM CFGWATCHTYPE t WHERE t.UniqueKey = "
           "w.WatchTypeFKey)";
    // A WR status needs WORKRELEASE set to a non-zero value and a non-empty WORKRELTYPE.
    QTest::newRow("work release status without the work release flag")
        << "SELECT COUNT(*) FROM KARROW WHERE INMATESTATUS = 'WR' AND (WORKRELEASE IS NULL OR WORKRELEASE = 0 OR "
           "ISNULL(WORKRELTYPE, '') = '')";
  }
  void brokenCasesAreAbsent() {
    QFETCH(QString, sql);
    QCOMPARE(count(sql), 0);
  }

  void futureMovementsAreNotCompleted() {
    // No future movement is completed, yet at least one future movement is still open, neither
    // completed nor cancelled.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE SCHMOVDATE > %1 AND COMPLETE = 1").arg(nowDate())), 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE SCHMOVDATE > %1 AND COMPLETE = 0 AND CANCELED = 0").arg(nowDate())) > 0);
  }

  // Movements whose creator has no employee row any more.
  void missingCreator() {
    QSet<QString> employees;
    for (const auto &row : platformRows(suite_->empmastConnectionString(), QStringLiteral("SELECT UniqueKey, Name FROM EMPMAST"))) {
      // Every employee has a well-formed key and a name that is not blank after trimming.
      QVERIFY(isUniqueKey(row[0].toString()));
      QVERIFY(!row[1].toString().trimmed().isEmpty());
      employees.insert(row[0].toString());
    }
    int known = 0, missing = 0;
    for (const auto &row : platformRows(jail_, QStringLiteral("SELECT CreatedByFKey FROM KRMOVE WHERE CreatedByFKey IS NOT NULL")))
      employees.contains(row[0].toString()) ? ++known : ++missing;
    // Some creators must be missing, but known creators must outnumber them more than tenfold. For
    // example, 950 known and 50 missing passes, while 900 and 100 fails because 900 is not above
    // 1000.
    QVERIFY(missing > 0);
    QVERIFY(known > missing * 10);
  }

  // Two current bookings billed to another jurisdiction in an open period
  // their booking rows name, one released booking whose period ended at
  // its release; the record view's demo booking has two ended periods and
  // an open one of the jurisdiction its row names.
  void jurisdictionPeriods() {
    // Exactly three periods are still open across all bookings.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE EndDate IS NULL")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW k JOIN JURISDICTIONHISTORY j ON j.BookNo = k.BOOKNO AND "
                                  "j.EndDate IS NULL WHERE k.JURISDICTIONCODE = j.JurisdictionCode AND k.OTHERCOUNTY = 1")),
             2);
    // Together with the previous count, all three open periods belong to current bookings whose
    // row names the same code. Two of these bookings are marked OTHERCOUNTY = 1, and one is not.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW k JOIN JURISDICTIONHISTORY j ON j.BookNo = k.BOOKNO AND "
                                  "j.EndDate IS NULL WHERE k.JURISDICTIONCODE = j.JurisdictionCode")),
             3);
    // The booking picked here is the first by number that is neither juvenile nor released; a NULL
    // in either flag counts as 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JURISDICTIONHISTORY WHERE BookNo = (SELECT TOP 1 BOOKNO FROM "
                                  "KARROW WHERE ISNULL(JUVENILE, 0) = 0 AND ISNULL(NAMERELEAS, 0) = 0 ORDER BY BOOKNO)")),
             3);
    // The released booking's period ends at exactly its release date and time.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRHISTO k JOIN JURISDICTIONHISTORY j ON j.BookNo = k.BOOKNO WHERE "
                                  "j.EndDate = k.RELDATE AND j.EndTime = k.RELTIME AND k.OTHERCOUNTY = 1")),
             1);
  }

  void officersCanSignIn() {
    const QString emp = suite_->empmastConnectionString();
    // The LEFT JOIN with a NULL check counts sign-in users who have no employee row; there must be
    // none.
    QCOMPARE(platformScalar(emp, QStringLiteral("SELECT COUNT(*) FROM Users U LEFT JOIN EMPMAST E ON E.PERNO = U.PerNo WHERE E.PERNO IS NULL")).toInt(), 0);
    const QString access = suite_->connectionString(QStringLiteral("UserAccess"));
    // Both the full-access and the limited-access levels of MARK_CANCEL must occur at least once.
    QVERIFY(platformScalar(access, QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE Suite = 'JAIL' AND Module = 'JAILTRANS' "
                                                  "AND Section = 'MARK_CANCEL' AND Level = 'FA'")).toInt() > 0);
    QVERIFY(platformScalar(access, QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE Suite = 'JAIL' AND Module = 'JAILTRANS' "
                                                  "AND Section = 'MARK_CANCEL' AND Level = 'LA'")).toInt() > 0);
    // One officer has no right to run the movement module.
    const int officers = platformScalar(emp, QStringLiteral("SELECT COUNT(*) FROM EMPMAST")).toInt();
    const int runners = platformScalar(access, QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE Module = 'JAILTRANS' AND Section = 'RUN'")).toInt();
    // Counts AccessV4 rows rather than distinct officers, so the total must come out at exactly
    // one fewer than the employees.
    QCOMPARE(runners, officers - 1);
  }

  // Dates as the embedded suite stores them; keys and numbers in the
  // suite's forms.
  void storedForms() {
    const auto rows = platformRows(
        jail_, QStringLiteral("SELECT MOVENO, MOVEINT, BOOKNO, ECSOID, DATE, TIME, SCHMOVDATE, SCHMOVTIME, UNIQUEKEY FROM KRMOVE"));
    // For example, HCSO24KRN000001 matches bookno: "HCSO", two digits, "KRN" and six digits;
    // ecsoid is the same with "MNI".
    static const QRegularExpression bookno(QStringLiteral("^HCSO\\d\\dKRN\\d{6}$")), ecsoid(QStringLiteral("^HCSO\\d\\dMNI\\d{6}$"));
    QSet<QString> keys;
    int timeOnly = 0, withDate = 0;
    for (const auto &r : rows) {
      // MOVENO is "MOV" plus MOVEINT zero-padded to at least four digits: 7 gives "MOV0007", and
      // 12345 gives "MOV12345".
      QCOMPARE(r[0].toString(), QStringLiteral("MOV%1").arg(r[1].toInt(), 4, 10, QLatin1Char('0')));
      QVERIFY2(bookno.match(r[2].toString()).hasMatch(), qPrintable(r[2].toString()));
      QVERIFY2(ecsoid.match(r[3].toString()).hasMatch(), qPrintable(r[3].toString()));
      // Columns 4 and 6 are DATE and SCHMOVDATE, which must be midnight in the 19-character form,
      // such as "2024-03-13 00:00:00".
      for (int c : {4, 6}) {
        if (r[c].isNull()) continue;
        const QDateTime dt = hv::db::fromStorageText(r[c].toString());
        QVERIFY(dt.isValid());
        QCOMPARE(dt.time(), QTime(0, 0));
        QCOMPARE(r[c].toString().size(), 19);
      }
      // Times of day on 1899-12-30, as the suite's programs store them;
      // the entry time of some rows carries the moment of entry instead.
      const QDateTime entered = hv::db::fromStorageText(r[5].toString());
      QVERIFY(entered.isValid());
      // The date 1899-12-30 marks a time-only value; any other date must be the same day as the
      // row's DATE.
      if (entered.date() == QDate(1899, 12, 30)) ++timeOnly;
      else {
        QCOMPARE(entered.date(), hv::db::fromStorageText(r[4].toString()).date());
        ++withDate;
      }
      if (!r[7].isNull()) QCOMPARE(hv::db::fromStorageText(r[7].toString()).date(), QDate(1899, 12, 30));
      // The scheduled date and the scheduled time are either both set or both NULL.
      QVERIFY(r[6].isNull() == r[7].isNull());
      QVERIFY(isUniqueKey(r[8].toString()));
      keys.insert(r[8].toString());
    }
    // Every UNIQUEKEY is distinct, because the set loses duplicates.
    QCOMPARE(keys.size(), rows.size());
    // Time-only entry times must be the majority, and at least one row must carry a full
    // timestamp.
    QVERIFY(timeOnly > withDate && withDate > 0);
    for (const auto &r : platformRows(jail_, QStringLiteral("SELECT BOOKDATE, BOOKTIME, BOOKTIMESTAMP, DOB FROM Karrow_KRHisto_View"))) {
      // The booking date and time must match the two halves of BOOKTIMESTAMP, and no booking may
      // lie after the demo's now.
      QCOMPARE(hv::db::fromStorageText(r[0].toString()).date(), hv::db::fromStorageText(r[2].toString()).date());
      QCOMPARE(hv::db::fromStorageText(r[1].toString()).time(), hv::db::fromStorageText(r[2].toString()).time());
      QVERIFY(hv::db::fromStorageText(r[2].toString()) <= TempSuite::demoNow());
      if (!r[3].isNull()) QCOMPARE(hv::db::fromStorageText(r[3].toString()).time(), QTime(0, 0));
    }
  }

  // Every special requirement of an inmate names a configured one, as the
  // requirement window needs to change it.
  void specialRequirementsNameAConfiguredOne() {
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KRSpecialRequirements")) > 1);
    // A LEFT JOIN row with a NULL configured key is a requirement that names nothing configured.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRSpecialRequirements r LEFT JOIN CFGSPECIALREQUIREMENTS c ON "
                                  "c.UniqueKey = r.FK_SRUniqueKey WHERE c.UniqueKey IS NULL")),
             0);
  }

  // A separation is two mirrored rows.
  void keepFromPairsAreMirrored() {
    const auto rows = platformRows(jail_, QStringLiteral("SELECT ECSOID, KPF_MNINO FROM KRKPFROM"));
    QVERIFY(!rows.isEmpty());
    // For every (a, b) row there must be a (b, a) row; the arguments are swapped to look for the
    // mirror.
    for (const auto &r : rows)
      QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE ECSOID = %1 AND KPF_MNINO = %2")
                        .arg(hv::db::quotedSqlString(r[1].toString()), hv::db::quotedSqlString(r[0].toString()))) > 0);
  }

  void sameSeedSameData() {
    hv::schema::DemoSize size = TempSuite::defaultDemoSize();
    // Movements are shrunk to 500 and the seed is fixed at 7, and both suites below use the same
    // size.
    size.movements = 500;
    size.seed = 7;
    TempSuite a(TempSuite::Demo, size), b(TempSuite::Demo, size);
    const QString sql = QStringLiteral(
        "SELECT UNIQUEKEY, BOOKNO, SCHMOVDATE, SCHMOVTIME, DEST, COMPLETE, CANCELED, CreatedByFKey FROM KRMOVE ORDER BY UNIQUEKEY");
    const auto rowsA = platformRows(a.jailConnectionString(), sql);
    QCOMPARE(rowsA.size(), 500);
    // The same seed must give identical rows.
    QCOMPARE(platformRows(b.jailConnectionString(), sql), rowsA);
    size.seed = 8;
    TempSuite c(TempSuite::Demo, size);
    // Changing only the seed to 8 must change the rows.
    QVERIFY(platformRows(c.jailConnectionString(), sql) != rowsA);
  }

  void largerSuite() {
    hv::schema::DemoSize size = TempSuite::defaultDemoSize();
    size.facilities = 10;
    size.movements = 20000;
    TempSuite big(TempSuite::Demo, size);
    const QString jail = big.jailConnectionString();
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).toInt(), 20000);
    // Every one of the ten facilities gets movements.
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(DISTINCT FACICODE) FROM KRMOVE")).toInt(), 10);
    // Exactly one facility description contains an apostrophe.
    QCOMPARE(platformScalar(jail, QStringLiteral("SELECT COUNT(*) FROM CFGFACI WHERE FACILITYDESC LIKE '%''%'")).toInt(), 1);
  }

  // The movement list, the booking look-ups and the name search run on
  // indexes (bookings through the rows behind the booking view).
  void queryPlans_data() {
    QTest::addColumn<QString>("sql");
    // Each named index must appear in the plan; the names are matched as substrings of the plan
    // text.
    QTest::addColumn<QStringList>("indexes");
    QTest::newRow("list with a window")
        << "SELECT * FROM KRMOVE M WHERE 1 = 1 AND M.FACICODE = 'MAIN' AND M.SCHMOVDATE >= '2024-03-13 00:00:00' "
           "ORDER BY M.SCHMOVDATE DESC, M.SCHMOVTIME DESC LIMIT 1000"
        << QStringList{"IX_KRMOVE_FACI_SCHEDULE"};
    QTest::newRow("movements of a booking")
        << "SELECT * FROM KRMOVE M WHERE M.BOOKNO = 'HCSO24KRN000001' ORDER BY M.MOVENO" << QStringList{"IX_KRMOVE_BOOKNO"};
    QTest::newRow("rows of a case") << "SELECT * FROM KRMOVE WHERE MOVELINK = 'x'" << QStringList{"IX_KRMOVE_MOVELINK"};
    QTest::newRow("booking by number")
        << "SELECT * FROM Karrow_KRHisto_View WHERE BOOKNO = 'HCSO24KRN000001'"
        << QStringList{"IX_Karrow_KRHisto_View_Rows_BOOKNO"};
    QTest::newRow("last-name search")
        << "SELECT * FROM Karrow_KRHisto_View B WHERE B.LNAME LIKE 'SMI%'" << QStringList{"IX_Karrow_KRHisto_View_Rows_LNAME"};
    QTest::newRow("keep-from list") << "SELECT * FROM KRKPFROM K WHERE K.ECSOID = 'x'" << QStringList{"IX_KRKPFROM_ECSOID"};
  }
  void queryPlans() {
    QFETCH(QString, sql);
    QFETCH(QStringList, indexes);
    // The file is opened read-only with the suite's SQL functions registered, so plans reflect
    // what the platform's own file handling sees.
    RawDatabase raw(suite_->databaseFile(QStringLiteral("JAIL")));
    const QString plan = raw.queryPlan(sql);
    for (const QString &index : indexes) QVERIFY2(plan.contains(index), qPrintable(plan));
    // A TEMP B-TREE step means SQLite sorted or grouped outside an index; its absence shows the
    // ORDER BY is served by the index.
    QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
  }

  // The movement list as the program sends it, after translation: one
  // facility newest first, in full, from a date on, or by a last name (which
  // starts from the name index, not from every movement of the facility).
  void movementListPlans_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("step");
    QTest::newRow("all") << "" << "SEARCH M USING INDEX IX_KRMOVE_FACI_SCHEDULEDAY";
    // The prefix accepts any of the facility indexes for the dated window.
    QTest::newRow("last 24 hours") << "AND M.SCHMOVDATE >= DATEADD(day, -1, GETDATE())" << "SEARCH M USING INDEX IX_KRMOVE_FACI_";
    QTest::newRow("last name") << "AND ((B.LName LIKE 'SMI%'))"
                               << "SEARCH Karrow_KRHisto_View_Rows USING INDEX IX_Karrow_KRHisto_View_Rows_LNAME";
  }
  void movementListPlans() {
    QFETCH(QString, window);
    QFETCH(QString, step);
    const QString tsql = QStringLiteral(
        "SELECT TOP 1000 RTrim(LTrim(IsNull(b.LName, ''))) AS FULLNAME, M.MOVENO, M.BOOKNO, B.JUVENILE, "
        "dbo.JustTheDate(M.SCHMOVDATE) AS SCHMOVDATE, dbo.JustTheTime(M.SCHMOVTIME) AS SCHMOVTIME, Emp.[Name] CreatedBy\n"
        "FROM krmove M (READUNCOMMITTED)\n"
        "LEFT JOIN Karrow_KRHisto_View B (READUNCOMMITTED) ON M.BOOKNO = B.BOOKNO\n"
        "LEFT JOIN [EMPMAST].dbo.[EMPMAST] Emp ON M.[CreatedByFKey] = emp.UniqueKey\n"
        "WHERE 1 = 1 AND M.FaciCode = 'MAIN' %1\n"
        "ORDER BY dbo.JustTheDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC")
                             .arg(window);
    RawDatabase raw(suite_->databaseFile(QStringLiteral("JAIL")));
    // Attached under the name EMPMAST so that the query's join to the employee table resolves.
    raw.attach(QStringLiteral("EMPMAST"), suite_->databaseFile(QStringLiteral("EMPMAST")));
    // The plan is taken on the translated SQL, while the rows below come from the platform running
    // the same T-SQL text.
    const QString plan = raw.queryPlan(hv::db::translateTSql(tsql, {QStringLiteral("JAIL")}).sql);
    QVERIFY2(plan.contains(step), qPrintable(plan));
    // The employee join must be an index search rather than a scan, whatever the window.
    QVERIFY2(plan.contains(QLatin1String("SEARCH Emp USING INDEX")), qPrintable(plan));
    // Only the unfiltered list must avoid a sort; the windowed and name queries are only checked
    // for their index step.
    if (window.isEmpty()) QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    // 1000 rows of the facility come back, newest first.
    const auto rows = platformRows(jail_, tsql);
    // Only the unfiltered list must fill the 1000-row cap; windowed lists may return fewer.
    QCOMPARE(rows.size(), window.isEmpty() ? 1000 : rows.size());
    if (window.contains(QLatin1String("LName"))) {
      // The same rows as the facility's movements filtered one by one.
      const auto all = platformRows(jail_, QString(tsql).replace(window, QString()).replace(QLatin1String("TOP 1000"), QString()));
      int expected = 0;
      for (const auto &r : all) expected += r[0].toString().startsWith(QLatin1String("SMI"), Qt::CaseInsensitive) ? 1 : 0;
      QVERIFY(expected > 0);
      // For example, 40 matches must give 40 rows, while 1500 matches are capped at 1000.
      QCOMPARE(rows.size(), qMin(expected, 1000));
    }
    for (int i = 1; i < rows.size(); ++i)
      QVERIFY(rows[i - 1][4].toString() + rows[i - 1][5].toString() >= rows[i][4].toString() + rows[i][5].toString());
  }

  // The index on the scheduled day and time of day stands on SQLite's own
  // functions: a file opened without the suite's functions has it and
  // sorts the facility's movements on it.
  void scheduleIndexOnSqliteFunctions() {
    // Plain sqlite3 without the suite's functions, as the comment above requires.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(suite_->databaseFile(QStringLiteral("JAIL")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    // The scope guard closes the handle even when a check below fails and returns early.
    auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    const QString plan = hv::test::plainQueryPlan(
        db, QStringLiteral("SELECT * FROM KRMOVE M WHERE M.FACICODE = 'MAIN' "
                           "ORDER BY datetime(M.SCHMOVDATE, 'start of day') DESC, time(M.SCHMOVTIME) DESC LIMIT 1000"));
    QVERIFY2(plan.contains(QLatin1String("IX_KRMOVE_FACI_SCHEDULEDAY")) && !plan.contains(QLatin1String("TEMP B-TREE")),
             qPrintable(plan));
  }
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "test_demodata.moc"
