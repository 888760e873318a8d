// Searches of the movement list on the demo suite: each search finds
// exactly the movements the same condition counts, up to the results limit.
#include <QTest>

#include "filters_fixture.h"
#include "movement/dmMove.h"
#include "movement/filters/booleanfilter.h"
#include "movement/filters/daterangefilter.h"
#include "movement/filters/filterlist.h"
#include "movement/filters/stringfilter.h"
#include "movement/filters/timerangefilter.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqltokens.h"
#include "support/suite_fixture.h"

using namespace hv::movement;

namespace {
// Registers the movement search filters that the state rows below set. Each state's two-character
// header matches the group index of the filters it sets: last name in group 0, dates and times in
// 2, court in 3, the two booleans in 4.
void addMovementFilters(TFilterList &list) {
  auto *last = list.addNew<TStringFilter>(QStringLiteral("B.LName"));
  // With no exact match, the "last name" row's text S is counted as LIKE 'S%', which is a prefix
  // match.
  last->SetExactMatch(false);
  list.addNew<TDateRangeFilter>(QStringLiteral("SchMovDate"), TDateRange{})->SetGroupIndex(2);
  list.addNew<TTimeRangeFilter>(QStringLiteral("SchMovTime"), TTimeRange{})->SetGroupIndex(2);
  list.addNew<TStringFilter>(QStringLiteral("Court"))->SetGroupIndex(3);
  // The bracketed part is an SQL comment, so the condition still compares COMPLETE. The counting
  // condition "M.COMPLETE = 0" shows this.
  list.addNew<TBooleanFilter>(QStringLiteral("/*Pending*/Complete"), false)->SetGroupIndex(4);
  list.addNew<TBooleanFilter>(QStringLiteral("Canceled"), true)->SetGroupIndex(4);
}

// Reads the first column of the first row as the count, and gives 0 when the query returns no
// rows.
int count(hv::db::Connection &db, const QString &sql) {
  const hv::db::ResultSet rs = db.select(sql);
  return rs.rows.empty() ? 0 : rs.rows.front().front().toInt();
}
}  // namespace

class TestDemoSearch : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_;
  hv::db::Connection db_;
  QString facility_, court_;

 private slots:
  // Takes the lowest facility code and the lowest court other than 'NONE' from the demo data. This
  // lets every row search values that exist there. The QVERIFY stops the run when either comes
  // back empty.
  void initTestCase() {
    db_.setConnectionString(suite_.jailConnectionString());
    const auto pick = [&](const char *sql) { return db_.select(QLatin1String(sql)).rows.front().front().toString(); };
    facility_ = pick("SELECT MIN(FACICODE) FROM KRMOVE");
    court_ = pick("SELECT MIN(COURT) FROM KRMOVE WHERE COURT <> 'NONE'");
    QVERIFY(!facility_.isEmpty() && !court_.isEmpty());
  }

  void search_data() {
    QTest::addColumn<QString>("state");      // "%1" stands for a court of the demo
    QTest::addColumn<QString>("condition");  // the same condition, for counting
    QTest::addColumn<int>("limit");
    QTest::newRow("facility, limited") << "00" << "" << 1000;
    QTest::newRow("facility, all") << "00" << "" << 0;
    QTest::newRow("last name") << "00{B.LName|Enabled=1|FieldString=S|UseSoundex=0}" << "AND B.LNAME LIKE 'S%'" << 0;
    QTest::newRow("court") << "30{Court|Enabled=1|FieldString=%1|UseSoundex=0}" << "AND M.COURT = %1" << 1000;
    // Both ends become midnight, so a movement on the 14th is counted only if it is stored at
    // 00:00:00.
    QTest::newRow("two weeks") << "20{SchMovDate|Enabled=1|FieldDateRange=3/1/2024,3/14/2024}"
                               << "AND M.SCHMOVDATE BETWEEN '2024-03-01 00:00:00' AND '2024-03-14 00:00:00'" << 1000;
    // The end minute widens to its last second: 8:00:00 is 8*3600 = 28800, and 8:59:59 is 28800 +
    // 59*60 + 59 = 32399. Only the time of day is compared.
    QTest::newRow("eight o'clock") << "20{SchMovTime|Enabled=1|FieldTimeRange=8:00:00 AM,8:59:00 AM}"
                                   << "AND DATEDIFF(second, DATEADD(day, DATEDIFF(day, 0, M.SCHMOVTIME), 0), M.SCHMOVTIME) "
                                      "BETWEEN 28800 AND 32399"
                                   << 0;
    QTest::newRow("not completed and cancelled")
        << "40{/*Pending*/Complete|Enabled=1|FieldBoolean=0}{Canceled|Enabled=1|FieldBoolean=1}"
        << "AND M.COMPLETE = 0 AND M.CANCELED = 1" << 0;
  }
  void search() {
    QFETCH(QString, state);
    QFETCH(QString, condition);
    QFETCH(int, limit);
    hv::db::DataSet qry;
    qry.setConnection(&db_);
    qry.setSql(TdtmMove::MoveListSql());
    // The facility macro limits the list query to the same rows the counting query reads, so the
    // two totals can be compared.
    qry.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral(" AND M.FACICODE = '%1'").arg(facility_);
    TFilterList list;
    list.SetDataSet(&qry);
    list.SetResultsLimit(limit);
    addMovementFilters(list);
    // The court goes into the state text raw, while the counting condition gets it quoted.
    list.SetStateStr(hv::test::stateText(state.arg(court_)));
    list.ApplyFilter();

    const int expected =
        count(db_, QStringLiteral("SELECT COUNT(*) FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO "
                                  "WHERE M.FACICODE = '%1' ")
                           .arg(facility_) +
                       condition.arg(hv::db::quotedSqlString(court_)));
    // Ensures each row really matches something, so an empty search cannot pass by matching an
    // empty count.
    QVERIFY(expected > 0);
    // A positive limit caps the count, e.g. limit 1000 with 1500 matches expects 1000. A limit of
    // 0 expects every match.
    QCOMPARE(qry.recordCount(), limit > 0 ? qMin(limit, expected) : expected);
  }
};

QTEST_GUILESS_MAIN(TestDemoSearch)
#include "test_demosearch.moc"
