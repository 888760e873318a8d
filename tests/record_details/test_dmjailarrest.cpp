// The arrest data module on the demo suite: its queries, the details that
// follow the current report, the booking number written back to a report,
// and the three bond tests, which report the error when the arrest
// database cannot answer.
#include <QTest>

#include "platform/db/dberror.h"

#include "foundation/app/applicationterminate.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmJailArrest.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"

using hv::db::DataSet;

class TestDmJailArrest : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<TdtmJailArrest> dm;
  hv::db::Connection arrest;
  int terminations = 0;

  // Runs the query on the test's own ARREST connection inside a TestOwnSql scope and returns the
  // first column of the first row; with no row it returns a null QVariant, which reads as an empty
  // string or 0.
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    const hv::test::TestOwnSql ownSql;
    const auto rs = arrest.select(sql, p);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }
  // A person named in a report that has a victim.
  QString personWithVictim() {
    // Picks the lowest ECSOID of an arrestee (CODE 'A') whose report also lists a person with CODE
    // 'V'; the result is an empty string when the demo data has none.
    return scalar(QStringLiteral(
                      "SELECT TOP 1 P.ECSOID FROM Arr_Per P WHERE P.CODE = 'A' AND EXISTS (SELECT 1 FROM Arr_Per V"
                      " WHERE V.ARRESTNO = P.ARRESTNO AND V.CODE = 'V') ORDER BY P.ECSOID"))
        .toString();
  }
  // Replaces the report row for arrestNo with one that holds only ARRESTNO, a UNIQUEKEY of "bond-"
  // plus the number, and the columns in flags, e.g. "LEO_ROR = 1, LEOBOND = 500" adds columns ",
  // LEO_ROR, LEOBOND" and values ", 1, 500"; an empty flags string leaves every other column
  // unset.
  void addReport(const QString &arrestNo, const QString &flags) {
    // Deleting first lets each row of the data-driven bond test rebuild the same report from
    // scratch.
    arrest.execute(QStringLiteral("DELETE FROM Arrest WHERE ARRESTNO = :a"), {{QStringLiteral("a"), arrestNo}});
    QString columns, values;
    for (const QString &f : flags.split(u',', Qt::SkipEmptyParts)) {
      // Each value is pasted into the SQL text as written, so literals such as NULL or 0 reach the
      // table unchanged; section(u'=', 1) keeps everything after the first '='.
      const QString name = f.section(u'=', 0, 0).trimmed(), value = f.section(u'=', 1).trimmed();
      columns += QStringLiteral(", ") + name;
      values += QStringLiteral(", ") + value;
    }
    arrest.execute(QStringLiteral("INSERT INTO Arrest (ARRESTNO, UNIQUEKEY%1) VALUES (:a, :k%2)").arg(columns, values),
                   {{QStringLiteral("a"), arrestNo}, {QStringLiteral("k"), QStringLiteral("bond-") + arrestNo}});
  }

 private slots:
  // The search places must point at the suite before the module is built, and the terminate
  // handler must be in place before anything can call it.
  void initTestCase() {
    suite = std::make_unique<hv::test::TempSuite>();
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
        suite->root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suite->root(), {}});
    // Counting replaces ending the process, so a test that sets off the terminate path can go on
    // and check what followed.
    SetTerminateApplicationHandler([this] { ++terminations; });
    dm = std::make_unique<TdtmJailArrest>();
    arrest.setConnectionString(suite->connectionString(QStringLiteral("ARREST")));
  }
  // Resetting the module must clear the global pointer it registered; the handler and search
  // places are undone only after that.
  void cleanupTestCase() {
    dm.reset();
    QVERIFY(!dtmJailArrest);
    SetTerminateApplicationHandler({});
    hv::config::setSuiteSearchPlaces(std::nullopt);
  }

  // Must run before any test opens a query, since it checks the state straight after construction;
  // QtTest runs slots in declaration order.
  void createdUnconnected() {
    QCOMPARE(dtmJailArrest, dm.get());
    QCOMPARE(dm->dbArrest.ProgramName(), QStringLiteral("ARREST"));
    QCOMPARE(dm->dbArrest.Options.Provider, QStringLiteral("SQLOLEDB.1"));
    QVERIFY(!dm->dbArrest.loginPrompt());
    QVERIFY(!dm->dbArrest.connected());  // nothing is opened at creation
    QVERIFY(!dm->xbBuiltWithDBConnected);
    // All six datasets start closed and are bound to the module's dbArrest connection.
    for (DataSet *q : {static_cast<DataSet *>(&dm->qryArrest), static_cast<DataSet *>(&dm->qryArr_Afss),
                       static_cast<DataSet *>(&dm->qryArr_Per), static_cast<DataSet *>(&dm->qryArr_Per_Victims),
                       static_cast<DataSet *>(&dm->qryBondInfo), static_cast<DataSet *>(&dm->tblCfgArrType)}) {
      QVERIFY(!q->active());
      QCOMPARE(q->connection(), &dm->dbArrest);
    }
    QCOMPARE(dm->dtsArrest.dataSet(), &dm->qryArrest);
    QCOMPARE(dm->dtsArr_Afss.dataSet(), &dm->qryArr_Afss);
    QCOMPARE(dm->dtsArr_Per_Victims.dataSet(), &dm->qryArr_Per_Victims);
    QCOMPARE(dm->dtsBondInfo.dataSet(), &dm->qryBondInfo);
  }

  void reportsOfAPersonAndTheirDetails() {
    const QString person = personWithVictim();
    QVERIFY(!person.isEmpty());
    // Opening the report query also refreshes the detail queries with the current ARRESTNO; the
    // checks below depend on that.
    SetParamsAndOpen(&dm->qryArrest, QStringLiteral("ECSOID"), person);
    QVERIFY(dm->qryArrest.recordCount() >= 1);
    const QString arrestNo = dm->qryArrest.fieldByName(QStringLiteral("ARRESTNO")).asString();
    // The details stand on the current report.
    for (DataSet *d : {static_cast<DataSet *>(&dm->qryArr_Afss), static_cast<DataSet *>(&dm->qryArr_Per),
                       static_cast<DataSet *>(&dm->qryArr_Per_Victims)}) {
      QVERIFY2(d->active(), qPrintable(d->objectName()));
      QCOMPARE(d->paramByName(QStringLiteral("ArrestNo")).value.toString(), arrestNo);
    }
    QCOMPARE(dm->qryArr_Afss.recordCount(), scalar(QStringLiteral("SELECT COUNT(*) FROM Arr_Afss WHERE ARRESTNO = :a"),
                                                   {{QStringLiteral("a"), arrestNo}})
                                                .toInt());
    // The report chosen by personWithVictim is expected to list two persons, the arrestee and the
    // victim, of whom only the victim row passes the victims query.
    QCOMPARE(dm->qryArr_Per.recordCount(), 2);
    QCOMPARE(dm->qryArr_Per_Victims.recordCount(), 1);
    QCOMPARE(dm->qryArr_Per_Victims.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("V"));
    QVERIFY(!dm->qryArr_Per_Victims.fieldByName(QStringLiteral("ECSOID")).asString().isEmpty());
    QVERIFY(dm->qryArr_Per.findField(QStringLiteral("IsJuvenile")));
    QVERIFY(dm->qryArr_Per.findField(QStringLiteral("REPORTDATE")));
    // The display texts of the report.
    QCOMPARE(dm->qryArrest.fieldByName(QStringLiteral("ArrTypeLongLookup")).asString(),
             QStringLiteral("ON-VIEW ARREST"));
    QCOMPARE(dm->qryArrest.fieldByName(QStringLiteral("ArrTypeShortLookup")).asString(), QStringLiteral("ON-VIEW"));
    QCOMPARE(dm->qryArrest.fieldByName(QStringLiteral("BasePaperType")).asString(), QStringLiteral("A"));
    QCOMPARE(dm->qryArrest.fieldByName(QStringLiteral("WarStatusLookup")).asString(), QString());
    // The arrestee's last name must lead the reversed name followed by a space, and appear between
    // spaces in the forward name.
    const QString lname =
        scalar(QStringLiteral("SELECT LNAME FROM Arr_Per WHERE ECSOID = :p"), {{QStringLiteral("p"), person}})
            .toString();
    QVERIFY(dm->qryArrest.fieldByName(QStringLiteral("NameCalcReverse")).asString().startsWith(lname + u' '));
    QVERIFY(dm->qryArrest.fieldByName(QStringLiteral("NameCalcForward")).asString().contains(u' ' + lname + u' '));

    // A person without reports: no report, the details keep their report.
    SetParamsAndOpen(&dm->qryArrest, QStringLiteral("ECSOID"), QStringLiteral("NO SUCH PERSON"));
    // An empty result leaves the detail queries open and still on the previous ARRESTNO rather
    // than clearing them.
    QVERIFY(dm->qryArrest.isEmpty());
    QCOMPARE(dm->qryArr_Afss.paramByName(QStringLiteral("ArrestNo")).value.toString(), arrestNo);
    QVERIFY(dm->qryArr_Afss.active());
  }

  void arrestTypesOffered() {
    // Only arrest types of GroupID 1 flagged Include = 1 are offered; the first of them is
    // expected to be ARREST ON WARRANT.
    dm->tblCfgArrType.open();
    QCOMPARE(dm->tblCfgArrType.recordCount(),
             scalar(QStringLiteral("SELECT COUNT(*) FROM CfgArrType WHERE GroupID = 1 AND Include = 1")).toInt());
    QCOMPARE(dm->tblCfgArrType.fieldByName(QStringLiteral("LongDescription")).asString(),
             QStringLiteral("ARREST ON WARRANT"));
    dm->tblCfgArrType.close();
  }

  void bookingNumberWrittenBackToTheReport() {
    const QString person = personWithVictim();
    SetParamsAndOpen(&dm->qryArrest, QStringLiteral("ECSOID"), person);
    const QString arrestNo = dm->qryArrest.fieldByName(QStringLiteral("ARRESTNO")).asString();
    // Editing and posting through the module must write KARROWNO to the Arrest row, which is read
    // back over the separate connection.
    dm->qryArrest.edit();
    dm->qryArrest.fieldByName(QStringLiteral("KARROWNO")).setAsString(QStringLiteral("HCSO26KRN999999"));
    dm->qryArrest.post();
    QCOMPARE(
        scalar(QStringLiteral("SELECT KARROWNO FROM Arrest WHERE ARRESTNO = :a"), {{QStringLiteral("a"), arrestNo}})
            .toString(),
        QStringLiteral("HCSO26KRN999999"));
    dm->qryArrest.close();
  }

  // Each row's flags feed addReport; the expectations show that an amount alone (LEOBOND or
  // JUDBOND) does not count as bond info, and that flags set to NULL or 0 count as not set.
  void bondTests_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("leo");
    QTest::addColumn<bool>("judge");
    QTest::addColumn<bool>("noBond");
    QTest::newRow("officer released on recognizance") << "LEO_ROR = 1, LEOBOND = 500" << true << false << false;
    QTest::newRow("officer option 10") << "LEO_OPTION10 = 1" << true << false << false;
    QTest::newRow("officer amount only") << "LEOBOND = 500" << false << false << false;
    QTest::newRow("judge cash bond") << "JUDCASH = 1, JUDBOND = 2500" << false << true << false;
    QTest::newRow("judge amount only") << "JUDBOND = 2500" << false << false << false;
    QTest::newRow("judge bond flag") << "LJBONDFLAG = 1" << false << true << false;
    QTest::newRow("judge: no bond") << "JUDNONE = 1" << false << true << true;
    QTest::newRow("officer: no bond") << "LEO_NONE = 1" << true << false << true;
    QTest::newRow("nothing recorded") << "" << false << false << false;
    QTest::newRow("flags unset") << "JUDNONE = NULL, LEO_NONE = NULL, JUDCASH = 0" << false << false << false;
  }
  void bondTests() {
    QFETCH(QString, flags);
    QFETCH(bool, leo);
    QFETCH(bool, judge);
    QFETCH(bool, noBond);
    addReport(QStringLiteral("BOND-TEST"), flags);
    QCOMPARE(dm->HasLEOBondInfo(QStringLiteral("BOND-TEST")), leo);
    QCOMPARE(dm->HasJudgeBondInfo(QStringLiteral("BOND-TEST")), judge);
    QCOMPARE(dm->HasNoBond(QStringLiteral("BOND-TEST")), noBond);
    // After each test the bond query is left closed, so no result of one report carries over to
    // the next call.
    QVERIFY(!dm->qryBondInfo.active());
  }

  void unknownReportHasNoBond() {
    // A report that does not exist gives false from all three tests without an error.
    QVERIFY(!dm->HasLEOBondInfo(QStringLiteral("NO SUCH REPORT")));
    QVERIFY(!dm->HasJudgeBondInfo(QStringLiteral("NO SUCH REPORT")));
    QVERIFY(!dm->HasNoBond(QStringLiteral("NO SUCH REPORT")));
  }

  void bondTestsReportTheDatabaseError() {
    addReport(QStringLiteral("BOND-DOWN"), QStringLiteral("JUDNONE = 1, LEO_NONE = 1"));
    // Closed first so the next call has to run the query against the renamed table.
    dm->qryBondInfo.close();
    hv::test::ownSql([&] { return arrest.execute(QStringLiteral("ALTER TABLE Arrest RENAME TO Arrest_Away")); });
    {
      hv::ui::ScopedMessageResponder boxes;
      // Each failing test must throw DbError and show no message box; after the table is renamed
      // back the same report reads again and JUDNONE = 1 gives HasNoBond true.
      QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm->HasNoBond(QStringLiteral("BOND-DOWN")));
      QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm->HasJudgeBondInfo(QStringLiteral("BOND-DOWN")));
      QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm->HasLEOBondInfo(QStringLiteral("BOND-DOWN")));
      QVERIFY(boxes.requests().isEmpty());
    }
    QVERIFY(!dm->qryBondInfo.active());
    hv::test::ownSql([&] { return arrest.execute(QStringLiteral("ALTER TABLE Arrest_Away RENAME TO Arrest")); });
    QVERIFY(dm->HasNoBond(QStringLiteral("BOND-DOWN")));
  }

  void detailErrorIsShown() {
    const QString person = personWithVictim();
    // Closed so that the next open runs the detail refresh again, this time against the missing
    // Arr_Afss table.
    dm->qryArrest.close();
    hv::test::ownSql([&] { return arrest.execute(QStringLiteral("ALTER TABLE Arr_Afss RENAME TO Arr_Afss_Away")); });
    {
      hv::ui::ScopedMessageResponder boxes;
      SetParamsAndOpen(&dm->qryArrest, QStringLiteral("ECSOID"), person);
      // The failed detail refresh shows exactly one warning naming qryArrestAfterScroll, and the
      // report query still opens.
      QCOMPARE(boxes.requests().size(), 1);
      QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
      QVERIFY(boxes.texts().front().endsWith(QLatin1String(" / procedure: TdtmJailArrest.qryArrestAfterScroll")));
    }
    QVERIFY(dm->qryArrest.active());
    // The table is restored before closing so later tests see the normal schema.
    hv::test::ownSql([&] { return arrest.execute(QStringLiteral("ALTER TABLE Arr_Afss_Away RENAME TO Arr_Afss")); });
    dm->qryArrest.close();
  }

  void builtWithAnOpenConnection() {
    const QString person = personWithVictim();
    // With this flag set, opening the report shows the rebuild message and calls the terminate
    // handler; the counter is reset so exactly that one call is counted.
    dm->xbBuiltWithDBConnected = true;
    terminations = 0;
    {
      hv::ui::ScopedMessageResponder boxes;
      SetParamsAndOpen(&dm->qryArrest, QStringLiteral("ECSOID"), person);
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You build the Application with the DB connected, please "
                                                         "close \r\nand rebuild with DB disconnected !!")});
    }
    // Cleared before the checks so a failed QCOMPARE, which returns at once, cannot leave the flag
    // set.
    dm->xbBuiltWithDBConnected = false;
    QCOMPARE(terminations, 1);
    // The handler goes on: the details follow the report.
    QCOMPARE(dm->qryArr_Per.paramByName(QStringLiteral("ArrestNo")).value.toString(),
             dm->qryArrest.fieldByName(QStringLiteral("ARRESTNO")).asString());
    dm->qryArrest.close();
  }
};

QTEST_MAIN(TestDmJailArrest)
#include "test_dmjailarrest.moc"
