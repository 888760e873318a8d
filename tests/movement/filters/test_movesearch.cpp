// Searches of the movement list on the embedded suite: saved search states
// loaded into the movement filters, written into the movement list query
// and run.
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include "filters_fixture.h"
#include "movement/dmMove.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/subqueryfilter.h"
#include "movement/filters/timerangefilter.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace hv::movement;

namespace {
// Runs one or more statements straight through SQLite on the given file. The error text is copied
// before it is freed, so a failure reports SQLite's message.
void run(const QString &file, const char *sql) {
  sqlite3 *db = nullptr;
  QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
  char *err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  const QString message = QString::fromUtf8(err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
  QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// The movement search's name, date, entry and scheduled time, court and
// pending filters.
void addMovementFilters(TFilterList &list) {
  auto text = [&](const char *field, bool exact, int group) {
    auto *f = list.addNew<TStringFilter>(QLatin1String(field));
    f->SetExactMatch(exact);
    f->SetGroupIndex(group);
    return f;
  };
  text("B.LName", false, 0);
  // Each subquery filter is joined by OR and stays in group 0, so it widens the last-name search.
  // Its inner list runs its SQL with the &Where macro and one non-exact text filter that is off by
  // default.
  auto subQuery = [&](const char *field, const char *sql, const char *inner) {
    auto *s = list.addNew<TSubQueryFilter>(QLatin1String(field));
    s->SetConjunction(fcOr);
    s->SubQueryFilterList().SetSQL({QLatin1String(sql)});
    auto *f = s->SubQueryFilterList().addNew<TStringFilter>(QLatin1String(inner));
    f->SetExactMatch(false);
    f->SetDefaultEnabled(false);
  };
  subQuery("/*MNI_AKA*/B.ECSOID", "SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE &Where", "/*MNI_AKA*/LName");
  subQuery("/*MNI_SNAM*/B.ECSOID", "SELECT ECSOID FROM MNI.DBO.MNI_SNAM WHERE &Where", "STREETNAME");
  list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{})->SetGroupIndex(2);
  // TIME is the entry time. It shares group 2 with the scheduled date and time.
  list.addNew<TTimeRangeFilter>(QStringLiteral("Time"), TTimeRange{})->SetGroupIndex(2);
  list.addNew<TTimeRangeFilter>(QStringLiteral("SchMovTime"), TTimeRange{})->SetGroupIndex(2);
  text("Court", true, 3);
  list.addNew<TBooleanFilter>(QStringLiteral("/*Pending*/Complete"), false)->SetGroupIndex(4);
}
}  // namespace

class TestMoveSearch : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  hv::db::Connection db_;

 private slots:
  // MNI.db holds the alias and street-name tables that the subqueries name. In MNI.db, P2 has
  // alias DOE and P3 has street name ACE. Three rows are created by E1 in EMPMAST, and MOV0003 has
  // a NULL creator and a NULL COMPLETE.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    run(dir_.filePath("tempdb.db"), "CREATE TABLE KEEP (K INTEGER)");
    run(dir_.filePath("EMPMAST.db"), "CREATE TABLE EMPMAST (UniqueKey TEXT, Name TEXT);"
                                     "INSERT INTO EMPMAST VALUES ('E1', 'OFFICER ONE');");
    run(dir_.filePath("MNI.db"), "CREATE TABLE MNI_AKA (ECSOID TEXT, LName TEXT, FName TEXT, MName TEXT);"
                                 "CREATE TABLE MNI_SNAM (ECSOID TEXT, STREETNAME TEXT);"
                                 "INSERT INTO MNI_AKA VALUES ('P2', 'DOE', 'ANNA', '');"
                                 "INSERT INTO MNI_SNAM VALUES ('P3', 'ACE');");
    run(dir_.filePath("JAIL.db"),
        "CREATE TABLE KRMOVE (MOVENO TEXT, MOVEINT INTEGER, BOOKNO TEXT, ECSOID TEXT, SSN TEXT, APPROX_AGE INTEGER,"
        " COMPLETE INTEGER, TRANSREQ INTEGER, DATE TEXT, TIME TEXT, SCHMOVDATE TEXT, SCHMOVTIME TEXT, DEST TEXT,"
        " JUDGE TEXT, VEHICLE TEXT, COMMENTS TEXT, CANCELED INTEGER, COURT TEXT, FIRSTAPPEAR INTEGER, FACICODE TEXT,"
        " FACILITY TEXT, CITY TEXT, STATE TEXT, MOVETYPE TEXT, MOVELINK TEXT, CreatedByFKey TEXT,"
        " UNIQUEKEY TEXT PRIMARY KEY);"
        "CREATE TABLE Karrow_KRHisto_View (BOOKNO TEXT, ECSOID TEXT, LNAME TEXT, FNAME TEXT, MNAME TEXT, TITLE TEXT,"
        " RACE TEXT, SEX TEXT, DOB TEXT, ESCAPERISK INTEGER, SUICIDEW INTEGER, MEDICATION INTEGER, JUVENILE INTEGER,"
        " NAMERELEAS INTEGER);"
        "INSERT INTO Karrow_KRHisto_View (BOOKNO, ECSOID, LNAME, FNAME, NAMERELEAS) VALUES"
        " ('BK1', 'P1', 'DOE', 'JOHN', 0), ('BK2', 'P2', 'SMITH', 'ANNA', 0), ('BK3', 'P3', 'ROE', 'RICK', 1);"
        "INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, COMPLETE, DATE, TIME, SCHMOVDATE, SCHMOVTIME, COURT, FACICODE,"
        " CreatedByFKey, UNIQUEKEY) VALUES"
        // Times in the three stored forms: on 1899-12-30 as the suite's
        // programs write them, on 1900-01-01, and with the full date of
        // entry as the move record window writes TIME.
        " ('MOV0001', 'BK1', 'P1', 0, '2024-02-20 00:00:00', '2024-02-20 10:00:30', '2024-03-01 00:00:00',"
        "  '1899-12-30 08:15:10', 'KING''S BENCH', 'A', 'E1', 'K1'),"
        " ('MOV0002', 'BK2', 'P2', 1, '2024-02-20 00:00:00', '1899-12-30 10:00:00', '2024-03-05 00:00:00',"
        "  '2024-03-05 09:00:00', 'DISTRICT', 'A', 'E1', 'K2'),"
        " ('MOV0003', 'BK3', 'P3', NULL, '2024-02-21 00:00:00', '1900-01-01 10:01:00', '2024-03-10 00:00:00',"
        "  '1900-01-01 08:15:59', 'KING''S BENCH', 'A', NULL, 'K3'),"
        " ('MOV0004', 'BK1', 'P1', 0, '2024-02-20 00:00:00', '1900-01-01 10:00:00', '2024-03-01 00:00:00',"
        "  '1900-01-01 08:15:10', 'KING''S BENCH', 'B', 'E1', 'K4');");
    db_.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir_.filePath("JAIL.db"));
  }

  void search_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("written");  // the state written back, when it differs
    // The facility A rows come back newest number first, and a limit of 2 keeps the first two of
    // that order.
    QTest::newRow("everything") << "00" << 1000 << QStringList{"MOV0003", "MOV0002", "MOV0001"} << QString();
    QTest::newRow("first two") << "00" << 2 << QStringList{"MOV0003", "MOV0002"} << QString();
    QTest::newRow("last name") << "00{B.LName|Enabled=1|FieldString=DOE|UseSoundex=0}" << 1000
                               << QStringList{"MOV0001"} << QString();
    QTest::newRow("sounds like") << "00{B.LName|Enabled=1|FieldString=DO|UseSoundex=1}" << 1000
                                 << QStringList{"MOV0001"} << QString();
    QTest::newRow("last name or alias")
        << "00{B.LName|Enabled=1|FieldString=DOE|UseSoundex=0}{/*MNI_AKA*/B.ECSOID|Enabled=1|SubQueryFilterList="
           "{/*MNI_AKA*/LName|Enabled=1|FieldString=DOE|UseSoundex=0}}"
        << 1000 << QStringList{"MOV0002", "MOV0001"} << QString();
    // The non-exact text AC finds P3's street name ACE and so finds MOV0003.
    QTest::newRow("nickname") << "00{/*MNI_SNAM*/B.ECSOID|Enabled=1|SubQueryFilterList={STREETNAME|Enabled=1|"
                                 "FieldString=AC|UseSoundex=0}}"
                              << 1000 << QStringList{"MOV0003"} << QString();
    QTest::newRow("court with quote") << "30{Court|Enabled=1|FieldString=KING'S BENCH|UseSoundex=0}" << 1000
                                      << QStringList{"MOV0003", "MOV0001"} << QString();
    QTest::newRow("scheduled dates") << "20{SchMovDate|Enabled=1|FieldDateRange=3/1/2024,3/5/2024}" << 1000
                                     << QStringList{"MOV0002", "MOV0001"} << QString();
    // Both 1899-12-30 08:15:10 and 1900-01-01 08:15:59 fall in 8:15:00 to 8:15:59, so only the
    // time of day counts.
    QTest::newRow("scheduled minute") << "20{SchMovTime|Enabled=1|FieldTimeRange=8:15:42 AM,}" << 1000
                                      << QStringList{"MOV0003", "MOV0001"}
                                      << "{SchMovTime|Enabled=1|FieldTimeRange=8:15:00 AM,8:15:59 AM}";
    // MOV0002's scheduled time carries its full date, 2024-03-05 09:00:00, and is still found by
    // the time of day.
    QTest::newRow("scheduled time with a full date")
        << "20{SchMovTime|Enabled=1|FieldTimeRange=9:00:00 AM,9:00:00 AM}" << 1000 << QStringList{"MOV0002"}
        << "{SchMovTime|Enabled=1|FieldTimeRange=9:00:00 AM,9:00:59 AM}";
    QTest::newRow("entry minute") << "20{Time|Enabled=1|FieldTimeRange=10:00:00 AM,}" << 1000
                                  << QStringList{"MOV0002", "MOV0001"}
                                  << "{Time|Enabled=1|FieldTimeRange=10:00:00 AM,10:00:59 AM}";
    // The start is cut to its minute and the end widened, giving 10:00:00 to 10:01:59. That
    // catches 10:00:30, 10:00:00 and 10:01:00.
    QTest::newRow("entry times") << "20{Time|Enabled=1|FieldTimeRange=10:00:45 AM,10:01:00 AM}" << 1000
                                 << QStringList{"MOV0003", "MOV0002", "MOV0001"}
                                 << "{Time|Enabled=1|FieldTimeRange=10:00:00 AM,10:01:59 AM}";
    QTest::newRow("entry time after")
        << "20{Time|Enabled=1|FieldTimeRange=10:01:00 AM,11:00:00 AM}" << 1000 << QStringList{"MOV0003"}
        << "{Time|Enabled=1|FieldTimeRange=10:01:00 AM,11:00:59 AM}";
    // Group 2 joins the date and time with AND. MOV0001 fails the date (3/1), MOV0002 fails the
    // time (9:00), and MOV0003 (3/10, 8:15:59) passes.
    QTest::newRow("date and time") << "20{SchMovDate|Enabled=1|FieldDateRange=3/2/2024,3/31/2024}{SchMovTime|"
                                      "Enabled=1|FieldTimeRange=8:00:00 AM,8:30:00 AM}"
                                   << 1000 << QStringList{"MOV0003"}
                                   << "{SchMovDate|Enabled=1|FieldDateRange=3/2/2024,3/31/2024}{SchMovTime|"
                                      "Enabled=1|FieldTimeRange=8:00:00 AM,8:30:59 AM}";
    // A movement whose COMPLETE is NULL is not found by "Complete = 0".
    QTest::newRow("pending") << "40{/*Pending*/Complete|Enabled=1|FieldBoolean=0}" << 1000
                             << QStringList{"MOV0001"} << QString();
  }
  void search() {
    QFETCH(QString, state);
    QFETCH(int, limit);
    QFETCH(QStringList, moves);
    QFETCH(QString, written);
    hv::db::DataSet qry;
    qry.setConnection(&db_);
    qry.setSql(TdtmMove::MoveListSql());
    qry.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral(" AND M.FACICODE = 'A'");
    TFilterList list;
    list.SetDataSet(&qry);
    list.SetResultsLimit(limit);
    addMovementFilters(list);
    list.SetStateStr(hv::test::stateText(state));
    list.ApplyFilter();
    QStringList found;
    for (qry.first(); !qry.eof(); qry.next()) found << qry.fieldByName(QStringLiteral("MOVENO")).asString();
    QCOMPARE(found, moves);
    // Every row has a positive limit, so TOP n is inserted with the two spaces left by the rest of
    // the line.
    QVERIFY(qry.sql()[0].startsWith(QStringLiteral("SELECT TOP %1  RTrim(").arg(limit)));
    // The facility macro line survives, so the condition replaced only the line after WHERE.
    QCOMPARE(qry.sql()[21], QStringLiteral("  &UserFilter"));
    // The state text written back: the one loaded without its header, the
    // times trimmed to whole minutes.
    QCOMPARE(list.StateStr(), hv::test::stateText(written.isEmpty() ? state.mid(2) : written));
  }

  void emptyList() {
    hv::db::DataSet qry;
    qry.setConnection(&db_);
    qry.setSql(TdtmMove::MoveListSql());
    TFilterList list;
    list.SetDataSet(&qry);
    list.OpenEmptyDataSet();
    QCOMPARE(qry.recordCount(), 0);
    // The empty open still brings the list's columns, such as FULLNAME and InJail.
    QVERIFY(qry.findField(QStringLiteral("FULLNAME")) && qry.findField(QStringLiteral("InJail")));
    list.SetResultsLimit(0);  // no limit: the whole list, the TOP taken out again
    list.ApplyFilter();
    // No UserFilter value is set here, so facility B's MOV0004 is counted too, which makes four
    // rows.
    QCOMPARE(qry.recordCount(), 4);
    QVERIFY(qry.sql()[0].startsWith(QStringLiteral("SELECT RTrim(")));
  }
};

QTEST_GUILESS_MAIN(TestMoveSearch)
#include "test_movesearch.moc"
