// The booking data module's queries on the demo suite: every one of them
// opens, the computed columns of the booking list, the cases, the visitors
// and the special requirements, and the jail database's routines behind
// them.
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "karrow_fixture.h"
#include "platform/db/dberror.h"
#include "platform/sys/formatsettings.h"
#include "support/testsql.h"

using hv::db::DataSet;
using karrow_test::KarrowSuite;

// The test class for the booking data module. It owns one KarrowSuite per run, built in
// initTestCase, and every slot works through that suite's TdtmKarrow data module. Demo values are
// chosen once and fill the parameters of whatever query a slot opens. Slots run in declaration
// order, and some rely on rows an earlier slot left behind.
class TestDmKarrowQueries : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  QMap<QString, QVariant> demo;  // parameter values by upper-case name

  // Shortcut to the suite's data module, usable only between initTestCase and cleanupTestCase.
  TdtmKarrow &dm() { return s->karrow(); }
  // Runs a scalar query and returns its value as text, so a missing row or a NULL comes back as an
  // empty string, which callers check with isEmpty.
  QString text(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p).toString(); }

  // A current booking of the demo suite that has cases with charges and
  // dispositions.
  void chooseDemoValues() {
    // The booking is the first, by number, of those in KARROW that have a case with at least one
    // disposition row; an empty result means the demo suite has no such booking and the check
    // fails.
    const QString bookNo = text(QStringLiteral(
        "SELECT TOP 1 C.BOOKNO FROM KRCASE C JOIN KARROW K ON K.BOOKNO = C.BOOKNO"
        " WHERE EXISTS (SELECT 1 FROM KRDISPO D WHERE D.BOOKNO = C.BOOKNO AND D.CASENO = C.CASENO) ORDER BY C.BOOKNO"));
    QVERIFY(!bookNo.isEmpty());
    // One parameter binding, reused for each lookup of the chosen booking's columns.
    const hv::db::ParamValues b{{QStringLiteral("b"), bookNo}};
    demo[QStringLiteral("BOOKNO")] = bookNo;
    // Several parameter names across the module's queries stand for the same value, so each alias
    // is filled from the same lookup: BOOKNO and BOOKINGNUMBER, ECSOID and MNINO, and UNIQUEKEY
    // with INMATEID, BOOKUNIQUEKEY and FK_UNIQUEKEY.
    demo[QStringLiteral("BOOKINGNUMBER")] = bookNo;
    demo[QStringLiteral("ECSOID")] = text(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), b);
    demo[QStringLiteral("MNINO")] = demo[QStringLiteral("ECSOID")];
    demo[QStringLiteral("UNIQUEKEY")] = text(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), b);
    demo[QStringLiteral("INMATEID")] = demo[QStringLiteral("UNIQUEKEY")];
    demo[QStringLiteral("BOOKUNIQUEKEY")] = demo[QStringLiteral("UNIQUEKEY")];
    // Taken from any request row, not tied to the chosen booking.
    demo[QStringLiteral("INMATEUNIQUEKEY")] = text(QStringLiteral("SELECT TOP 1 Inmate_FKey FROM CICRequest"));
    // The case, event and property numbers are fixed literals rather than looked up.
    demo[QStringLiteral("CASENO")] = QStringLiteral("CASE0001");
    demo[QStringLiteral("EVENTNO")] = QStringLiteral("EVN0001");
    demo[QStringLiteral("EVNT_UNIQUEKEY")] = text(QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KREVENT"));
    demo[QStringLiteral("PROPERTYNO")] = QStringLiteral("PROP0001");
    demo[QStringLiteral("FK_UNIQUEKEY")] = demo[QStringLiteral("UNIQUEKEY")];
    demo[QStringLiteral("JAILLOGNO")] = text(QStringLiteral("SELECT TOP 1 JAILLOGNO FROM KRLOG"));
    demo[QStringLiteral("KRVISITFKEY")] = text(QStringLiteral("SELECT TOP 1 KRVisitFKey FROM KRVisitScheduled"));
    demo[QStringLiteral("FACICODE")] = text(QStringLiteral("SELECT FACICODE FROM KARROW WHERE BOOKNO = :b"), b);
    // Read with scalar rather than text, so the cell key keeps the type the database returns.
    demo[QStringLiteral("CELLKEY")] = s->scalar(QStringLiteral("SELECT CELLKEY FROM KARROW WHERE BOOKNO = :b"), b);
    // Fixed values for the remaining parameters: the first active-filter choice, choice 1, and the
    // two boolean flags.
    demo[QStringLiteral("ACTIVEINDEX")] = 0;
    demo[QStringLiteral("CHOICEID")] = 1;
    demo[QStringLiteral("NAMERELEAS")] = false;
    demo[QStringLiteral("CHECKEDIN")] = true;
  }

  // Fills every parameter of the query from the demo map by its upper-cased name, so the match
  // works whatever case the query spells it in; a parameter with no demo value fails the current
  // test, naming the query and the parameter.
  void setParams(DataSet &q) {
    for (auto &p : q.params()) {
      QVERIFY2(demo.contains(p.name.toUpper()),
               qPrintable(q.objectName() + QStringLiteral(": no demo value for ") + p.name));
      p.value = demo.value(p.name.toUpper());
    }
  }
  // Finds the module's dataset by object name with a linear search; an unknown name aborts the
  // whole run through qFatal rather than failing one test.
  DataSet &query(const QString &name) {
    for (DataSet *q : dm().DataSets())
      if (q->objectName() == name) return *q;
    qFatal("no dataset %s", qPrintable(name));
  }
  // Opens a query for the demo booking and returns its row count.
  int openFor(DataSet &q) {
    // Closed first so that the new parameter values take effect on the next open.
    q.close();
    setParams(q);
    q.open();
    return q.recordCount();
  }

 private slots:
  void initTestCase() {
    // Builds the suite before anything touches dm().
    s = std::make_unique<KarrowSuite>();
    chooseDemoValues();
    // The victims query is filtered through a Where macro rather than a parameter, so the macro is
    // set here to the demo booking before everyQueryOpens opens it; the booking number is pasted
    // into the text inside quotes.
    dm().qryVictims.macroByName(QStringLiteral("Where")).value =
        QStringLiteral("v.BookNo = '%1'").arg(demo.value(QStringLiteral("BOOKNO")).toString());
  }
  void cleanupTestCase() { s.reset(); }

  // One data row per dataset whose statement can be opened; stored procedures, scratch queries
  // with empty text and DELETE statements are left to other slots.
  void everyQueryOpens_data() {
    QTest::addColumn<QString>("name");
    int statements = 0;
    for (DataSet *q : dm().DataSets()) {
      if (qobject_cast<hv::db::StoredProc *>(q)) continue;
      if (q->sqlText().trimmed().isEmpty()) continue;  // scratch queries
      if (q->sqlText().trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)) continue;
      QTest::newRow(qPrintable(q->objectName())) << q->objectName();
      ++statements;
    }
    // Guards the row list itself: if the datasets could not be enumerated or most were filtered
    // out, this fails instead of the test passing with only a few rows.
    QVERIFY(statements > 70);
  }
  // Opens each selected query with the demo parameters and turns any exception into a failure that
  // names the query; a successful open must give an active dataset with at least one field.
  void everyQueryOpens() {
    QFETCH(QString, name);
    DataSet &q = query(name);
    q.close();
    setParams(q);
    try {
      q.open();
    } catch (const std::exception &e) {
      QFAIL(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(e.what())));
    }
    QVERIFY(q.active());
    QVERIFY(q.fieldCount() > 0);
    // Closed again so that later slots start from a closed dataset.
    q.close();
  }

  // These datasets get their SQL at run time, so they must start with no statement, and each must
  // point at the jail connection.
  void scratchQueriesHaveNoStatement() {
    for (DataSet *q :
         {&dm().qryGeneric, &dm().qryGeneric2, &dm().qryGeneric3, &dm().qryGeneric4, &dm().qryHeadCount,
          &dm().qrySuicidalTest, &dm().qryGetTimesInJail, &dm().qryCalculateBonds, &dm().qryEvntPersonSelect}) {
      QVERIFY2(q->sqlText().isEmpty(), qPrintable(q->objectName()));
      QCOMPARE(q->connection(), &dm().dbJAIL);
    }
  }

  void deleteStatementsRun() {
    // Values chosen to match no row, so the DELETE statements run without touching the demo data;
    // names are matched case-insensitively because each statement spells its parameters its own
    // way.
    const hv::db::ParamValues none{{QStringLiteral("MOVELINK"), QStringLiteral("no such link")},
                                   {QStringLiteral("BOOKNO"), QStringLiteral("no such booking")},
                                   {QStringLiteral("CASENO"), QStringLiteral("CASE0001")}};
    for (DataSet *q : {&dm().qryDeleteDispo_Movement_Link, &dm().qryDeleteCaseVictims, &dm().qryDeleteCaseCharges}) {
      for (auto &p : q->params())
        for (const auto &[n, v] : none)
          if (n.compare(p.name, Qt::CaseInsensitive) == 0) p.value = v;
      // Each statement must succeed and report zero affected rows.
      QCOMPARE(ExecSQL(q), 0);
    }
    // A case's charges and victims go with the case.
    const QString bookNo = text(QStringLiteral("SELECT TOP 1 BOOKNO FROM KRVICTIM ORDER BY BOOKNO"));
    const QString caseNo =
        text(QStringLiteral("SELECT TOP 1 CASENO FROM KRVICTIM WHERE BOOKNO = :b"), {{QStringLiteral("b"), bookNo}});
    dm().qryDeleteCaseVictims.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
    dm().qryDeleteCaseVictims.paramByName(QStringLiteral("CASENO")).value = caseNo;
    QVERIFY(ExecSQL(&dm().qryDeleteCaseVictims) >= 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :b AND CASENO = :c"),
                       {{QStringLiteral("b"), bookNo}, {QStringLiteral("c"), caseNo}})
                 .toInt(),
             0);
  }

  void queriesFindTheBookingsRows() {
    // Each count is compared with a direct count on the table for the demo booking, so the queries
    // must neither drop nor repeat rows.
    const hv::db::ParamValues b{{QStringLiteral("b"), demo.value(QStringLiteral("BOOKNO"))}};
    QCOMPARE(openFor(dm().qryCases),
             s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), b).toInt());
    QCOMPARE(openFor(dm().qryInmatesCharges),
             s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b"), b).toInt());
    QVERIFY(openFor(dm().qryCharges) > 0);
    QVERIFY(openFor(dm().qryKRDispo) > 0);
    QCOMPARE(openFor(dm().tblKarrow), 1);
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(),
             demo.value(QStringLiteral("BOOKNO")).toString());
    // The computed confinement days of the booking must be at least 1.
    QVERIFY(dm().tblKarrow.fieldByName(QStringLiteral("ConfinmentDays")).asInteger() >= 1);
    // The full name must start with the booking row's last name and a space, read from the
    // tblKarrow row opened just above.
    QCOMPARE(openFor(dm().qryGetInmateFullName), 1);
    QVERIFY(dm().qryGetInmateFullName.fieldByName(QStringLiteral("FullName"))
                .asString()
                .startsWith(dm().tblKarrow.fieldByName(QStringLiteral("LNAME")).asString() + u' '));
    QCOMPARE(openFor(dm().qryCheckInOut), 1);
    // The demo booking has exactly one check-in row, and its reason code reads -1.
    QCOMPARE(dm().qryCheckInOut.fieldByName(QStringLiteral("CheckInReasonCode")).asInteger(), -1);
    // Sentenced charges of earlier bookings are prior convictions.
    const QString convicted = text(QStringLiteral(
        "SELECT TOP 1 H.ECSOID FROM KRHISTO H JOIN KRCHARGE CH ON CH.BOOKNO = H.BOOKNO WHERE CH.CHRGDISPO = 'SENT'"
        " ORDER BY H.ECSOID"));
    SetParamsAndOpen(&dm().qryPriorConvictions, QStringLiteral("ECSOID"), convicted);
    QVERIFY(dm().qryPriorConvictions.recordCount() > 0);
    QVERIFY(!dm().qryPriorConvictions.fieldByName(QStringLiteral("FSN")).asString().isEmpty());
    // A choice's description, from the configuration database.
    SetParamsAndOpen(&dm().qryGetPropertyType, QStringLiteral("CHOICEID"), 1);
    QCOMPARE(dm().qryGetPropertyType.recordCount(), 1);
    // Released bookings of the person, newest release first.
    const QString person =
        text(QStringLiteral("SELECT TOP 1 ECSOID FROM KRHISTO GROUP BY ECSOID HAVING COUNT(*) > 1 ORDER BY ECSOID"));
    if (!person.isEmpty()) {
      dm().qryPrevBookings.close();
      dm().qryPrevBookings.paramByName(QStringLiteral("ECSOID")).value = person;
      dm().qryPrevBookings.open();
      QVERIFY(dm().qryPrevBookings.recordCount() > 1);
      // Starts invalid so that the first row has nothing to compare with; each later RELDATE must
      // be no later than the one before it.
      QDateTime last;
      for (dm().qryPrevBookings.first(); !dm().qryPrevBookings.eof(); dm().qryPrevBookings.next()) {
        const QDateTime rel = dm().qryPrevBookings.fieldByName(QStringLiteral("RELDATE")).asDateTime();
        if (last.isValid()) QVERIFY(rel <= last);
        last = rel;
      }
    }
  }

  // Rewrites the demo booking's flags and reads back the grid's computed inmate type, custody
  // level and picture flag for each combination.
  void bookingListComputedColumns() {
    const QString bookNo = demo.value(QStringLiteral("BOOKNO")).toString();
    // The arguments are SQL literals pasted into the UPDATE, hence "NULL" and quoted dates; every
    // call also sets high and low observation and clears the picture.
    auto row = [&](const char *adult, const char *dob, const char *juvenile, const char *custody) {
      s->jail().execute(
          QStringLiteral("UPDATE KARROW SET ADULT = %1, DOB = %2, JUVENILE = %3, CLOSEOBSERVATION = %4,"
                         " HIGHOBSERVATION = 1, LOWOBSERVATION = 1, INMPICTURE = NULL WHERE BOOKNO = :b")
              .arg(QLatin1String(adult), QLatin1String(dob), QLatin1String(juvenile), QLatin1String(custody)),
          {{QStringLiteral("b"), bookNo}});
      dm().qryKarrow_MainGrid.close();
      // The UserFilter macro narrows the grid to the demo booking, and it stays set for the reopen
      // after this lambda's last call.
      dm().qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter")).value =
          QStringLiteral("AND BOOKNO = '%1'").arg(bookNo);
      dm().qryKarrow_MainGrid.open();
      return QStringList{dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("typeofinmate")).asString(),
                         dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("custodylevel")).asString(),
                         dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("imgflag")).asString()};
    };
    // From these rows: only the adult flag 0 together with a birth date shows JUV, and close
    // observation 1 gives MEDIUM. Once close observation is 0 or NULL the level is MAXIMUM, and a
    // NULL adult flag or a missing birth date leaves the type empty.
    QCOMPARE(row("0", "'2010-05-01 00:00:00'", "0", "1"), (QStringList{"JUV", "MEDIUM", "0"}));
    QCOMPARE(row("NULL", "'2010-05-01 00:00:00'", "1", "0"), (QStringList{"", "MAXIMUM", "0"}));
    QCOMPARE(row("1", "NULL", "1", "NULL"), (QStringList{"", "MAXIMUM", "0"}));
    QCOMPARE(row("0", "NULL", "0", "0"), (QStringList{"", "MAXIMUM", "0"}));
    // With a picture stored, high observation cleared and a work release type set, the same row
    // must show picture flag 1, MINIMUM custody and the colour configured for that type.
    hv::test::ownSql([&] {
      return s->jail().execute(
          QStringLiteral("UPDATE KARROW SET INMPICTURE = x'FFD8FFE0', HIGHOBSERVATION = 0, WORKRELTYPE = 'DAY'"
                         " WHERE BOOKNO = :b"),
          {{QStringLiteral("b"), bookNo}});
    });
    dm().qryKarrow_MainGrid.close();
    dm().qryKarrow_MainGrid.open();
    QCOMPARE(dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("imgflag")).asInteger(), 1);
    QCOMPARE(dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("custodylevel")).asString(), QStringLiteral("MINIMUM"));
    QCOMPARE(dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("workrelcolor")).asInteger(),
             s->scalar(QStringLiteral("SELECT COLOR FROM CFGWORKREL WHERE WORKRELTYPE = 'DAY'")).toInt());
    // The grid's full name is compared with the last, first and middle names joined by spaces,
    // with missing parts left empty and the ends trimmed.
    QCOMPARE(
        dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("FullName")).asString(),
        text(QStringLiteral(
                 "SELECT CONCAT(LNAME, ' ', IFNULL(FNAME, ''), ' ', IFNULL(MNAME, '')) FROM KARROW WHERE BOOKNO = :b"),
             {{QStringLiteral("b"), bookNo}})
            .trimmed());
    // These columns only need to exist; their values are not checked.
    QVERIFY(dm().qryKarrow_MainGrid.findField(QStringLiteral("ConfinmentDays")));
    QVERIFY(dm().qryKarrow_MainGrid.findField(QStringLiteral("ScreeningDue")));
    QVERIFY(dm().qryKarrow_MainGrid.findField(QStringLiteral("TimesInJail")));
    // The released bookings through the same statement.
    dm().qryKarrow_MainGrid.close();
    // Pointing TableName at the released bookings table and clearing the extra fields and the
    // filter makes the same statement list every released booking.
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("TableName")).value = QStringLiteral("KRHISTO");
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("AdditionalFields")).value = QString();
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter")).value = QString();
    dm().qryKarrow_MainGrid.open();
    QCOMPARE(dm().qryKarrow_MainGrid.recordCount(), s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRHISTO")).toInt());
    dm().qryKarrow_MainGrid.close();
    // Restores the grid's macros so that later users of the data module see the current bookings
    // again; UserFilter stays empty.
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("TableName")).value = QStringLiteral("Karrow");
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("AdditionalFields")).value =
        TdtmKarrow::KarrowMainGridAdditionalFields();
  }

  // Each row's flags string is pasted as the six values of the INSERT in caseStates.
  void caseStates_data() {
    QTest::addColumn<QString>("flags");  // ACTIVE, CANCEL, BONDSATISFIED, FINESATISFIED, CASEGROUP, CASETIMEREMAINING
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("active") << "1, 0, 0, 0, 0, NULL"
                            << "Active"
                            << "Unsentenced";
    QTest::newRow("active and cancelled") << "1, 1, 0, 1, NULL, NULL"
                                          << "Active"
                                          << "Unsentenced";
    // Active and cancelled with the fine satisfied still reads Active, but once the bond is
    // satisfied too the state is empty. The fine alone, on an inactive case, also gives an empty
    // state, and the cancel flag alone gives Dismissed.
    QTest::newRow("active, cancelled, all satisfied") << "1, 1, 1, 1, 0, 0"
                                                      << ""
                                                      << "Unsentenced";
    QTest::newRow("closed") << "0, 0, 0, 0, 0, 0"
                            << "Closed"
                            << "Unsentenced";
    QTest::newRow("flags unset") << "NULL, NULL, NULL, NULL, NULL, NULL"
                                 << "Closed"
                                 << "Unsentenced";
    QTest::newRow("only the fine satisfied") << "0, 0, 0, 1, 0, 0"
                                             << ""
                                             << "Unsentenced";
    QTest::newRow("dismissed") << "0, 1, 0, 0, 0, 0"
                               << "Dismissed"
                               << "Unsentenced";
    // In these rows CASEGROUP decides the sentence status: 2 reads Time Served, 3 reads Sentenced,
    // and the other values read Unsentenced. Group 2 with the fine satisfied reads Closed even
    // though ACTIVE is 1.
    QTest::newRow("served and fine paid") << "1, 0, 0, 1, 2, 0"
                                          << "Closed"
                                          << "Time Served";
    QTest::newRow("sentenced") << "1, 0, 0, 0, 3, 12.5"
                               << "Active"
                               << "Sentenced";
  }
  // Replaces the test case row of the made-up booking each time, then reads the case query's
  // computed columns.
  void caseStates() {
    QFETCH(QString, flags);
    QFETCH(QString, state);
    QFETCH(QString, sentence);
    s->jail().execute(QStringLiteral("DELETE FROM KRCASE WHERE BOOKNO = 'STATE-TEST'"));
    // After the flags come fixed values (transmit status 2, probable cause 0, no probable cause 1
    // and seal 1), which must read Pending, No and Sealed.
    s->jail().execute(
        QStringLiteral("INSERT INTO KRCASE (BOOKNO, CASENO, CASEINT, ACTIVE, CANCEL, BONDSATISFIED, FINESATISFIED,"
                       " CASEGROUP, CASETIMEREMAINING, TransmitStatusKey, PROBABLECAUSE, NOPROBABLECAUSE, Seal,"
                       " UNIQUEKEY) VALUES ('STATE-TEST', 'CASE0001', 1, %1, 2, 0, 1, 1, 'state-test-case-key00')")
            .arg(flags));
    dm().qryCases.close();
    // The row from the last data row stays in KRCASE, and bondPaidBy reuses both that row and this
    // parameter.
    dm().qryCases.paramByName(QStringLiteral("BookNo")).value = QStringLiteral("STATE-TEST");
    dm().qryCases.open();
    QCOMPARE(dm().qryCases.recordCount(), 1);
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("CASE_STATE")).asString(), state);
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("SENTENCE_STATUS")).asString(), sentence);
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("TransmitStatusKeyDescription")).asString(),
             QStringLiteral("Pending"));
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("Probable_Cause")).asString(), QStringLiteral("No"));
    QCOMPARE(dm().qryCases.fieldByName(QStringLiteral("IsSealed")).asString(), QStringLiteral("Sealed"));
  }

  // Depends on caseStates having run first: it updates the STATE-TEST case row and reopens
  // qryCases with the parameter still set to that booking.
  void bondPaidBy() {
    const QString bondsman = text(QStringLiteral("SELECT TOP 1 ECSOBID FROM MBI..MBI ORDER BY ECSOBID"));
    const QString person =
        text(QStringLiteral("SELECT TOP 1 ECSOID FROM MNI..MNI WHERE MNAME IS NOT NULL ORDER BY ECSOID"));
    QVERIFY(!bondsman.isEmpty() && !person.isEmpty());
    // A bondsman number must show the business name, a person number must show the three name
    // parts, and a value found in neither table must give an empty string.
    for (const QString &payer : {bondsman, person, QStringLiteral("CASH")}) {
      s->jail().execute(QStringLiteral("UPDATE KRCASE SET BondPaidByNo = :p WHERE BOOKNO = 'STATE-TEST'"),
                        {{QStringLiteral("p"), payer}});
      dm().qryCases.close();
      dm().qryCases.open();
      const QString paidBy = dm().qryCases.fieldByName(QStringLiteral("BondPaidBy")).asString();
      if (payer == bondsman)
        QCOMPARE(paidBy, text(QStringLiteral("SELECT BUSINESSNAME FROM MBI..MBI WHERE ECSOBID = :k"),
                              {{QStringLiteral("k"), payer}}));
      else if (payer == person)
        QCOMPARE(paidBy,
                 text(QStringLiteral("SELECT CONCAT(LNAME, ' ', FNAME, ' ', MNAME) FROM MNI..MNI WHERE ECSOID = :k"),
                      {{QStringLiteral("k"), payer}}));
      else
        QCOMPARE(paidBy, QString());
    }
    // The case query's rows can be edited: the case table is its first.
    dm().qryCases.edit();
    dm().qryCases.fieldByName(QStringLiteral("COURT")).setAsString(QStringLiteral("CIRCUIT COURT"));
    dm().qryCases.post();
    QCOMPARE(text(QStringLiteral("SELECT COURT FROM KRCASE WHERE BOOKNO = 'STATE-TEST'")),
             QStringLiteral("CIRCUIT COURT"));
  }

  void visitorStates() {
    // Uses the first visitor, by visit number, of the first booking with visitors; setting status
    // 1 and clearing the schedule give a known start.
    const QString bookNo = text(QStringLiteral("SELECT TOP 1 INM_BOOKNO FROM KRVISIT ORDER BY INM_BOOKNO"));
    const QString visitor =
        text(QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KRVISIT WHERE INM_BOOKNO = :b ORDER BY VisitNo"),
             {{QStringLiteral("b"), bookNo}});
    const QString vecsoid =
        text(QStringLiteral("SELECT VECSOID FROM KRVISIT WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), visitor}});
    s->jail().execute(QStringLiteral("UPDATE KRVISIT SET STATUS = 1 WHERE UNIQUEKEY = :k"),
                      {{QStringLiteral("k"), visitor}});
    s->jail().execute(QStringLiteral("DELETE FROM KRVisitScheduled WHERE KRVisitFKey = :k"),
                      {{QStringLiteral("k"), visitor}});
    // Three schedules for the visitor, five days ahead, two days ahead and eight days back; the
    // query must show the two-day one, so the past schedule is passed over and the nearer future
    // one wins.
    const QDateTime soon(QDate::currentDate().addDays(2), QTime(10, 30));
    s->jail().execute(QStringLiteral("INSERT INTO KRVisitScheduled (KRVisitFKey, ScheduledDateTime, UniqueKey) VALUES"
                                     " (:k, :a, 'sched-test-1'), (:k, :b, 'sched-test-2'), (:k, :c, 'sched-test-3')"),
                      {{QStringLiteral("k"), visitor},
                       {QStringLiteral("a"), soon.addDays(3).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                       {QStringLiteral("b"), soon.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                       {QStringLiteral("c"), soon.addDays(-10).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    // A waiting-list row, and a victim row naming the visitor's person number on the inmate's
    // booking, must turn on WaitingList and ISVICTIM.
    s->jail().execute(QStringLiteral("INSERT INTO KRVisitWaiting (KRVisitFKey, UniqueKey) VALUES (:k, 'wait-test-1')"),
                      {{QStringLiteral("k"), visitor}});
    s->jail().execute(
        QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, CASENO, VICECSOID, UNIQUEKEY) VALUES (:b, 'CASE0001', :v,"
                       " 'victim-visitor-test')"),
        {{QStringLiteral("b"), bookNo}, {QStringLiteral("v"), vecsoid}});
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = bookNo;
    dm().qryVisit.open();
    QVERIFY(dm().qryVisit.locate(QStringLiteral("UNIQUEKEY"), visitor));
    QVERIFY(dm().qryVisit.fieldByName(QStringLiteral("CanVisit")).asBoolean());
    QVERIFY(dm().qryVisit.fieldByName(QStringLiteral("ISVICTIM")).asBoolean());
    QVERIFY(dm().qryVisit.fieldByName(QStringLiteral("WaitingList")).asBoolean());
    // Date and time come back as separate columns, and each is compared on its own part.
    QCOMPARE(dm().qryVisit.fieldByName(QStringLiteral("ScheduledDate")).asDateTime().date(), soon.date());
    QCOMPARE(dm().qryVisit.fieldByName(QStringLiteral("ScheduledTime")).asDateTime().time(), soon.time());
  }

  void scheduledVisitsDoneOnlyWithAVisitLog() {
    // Three schedules for a made-up visit, with a NULL, an empty and a real visit log key; only
    // the real key counts as complete.
    s->jail().execute(
        QStringLiteral("INSERT INTO KRVisitScheduled (KRVisitFKey, KRVSTLogFKey, ScheduledDateTime, UniqueKey)"
                       " VALUES ('visit-done-test', NULL, '2026-12-01 10:00:00', 'done-test-1'),"
                       " ('visit-done-test', '', '2026-12-02 10:00:00', 'done-test-2'),"
                       " ('visit-done-test', 'a-visit-log-row', '2026-12-03 10:00:00', 'done-test-3')"));
    SetParamsAndOpen(&dm().qryScheduledVisits, QStringLiteral("KRVisitFKey"), QStringLiteral("visit-done-test"));
    QStringList done;  // newest first
    for (dm().qryScheduledVisits.first(); !dm().qryScheduledVisits.eof(); dm().qryScheduledVisits.next())
      done << dm().qryScheduledVisits.fieldByName(QStringLiteral("VisitComplete")).asString();
    // Newest first puts the third insert first, and the empty key reads 0 just like NULL.
    QCOMPARE(done, (QStringList{"1", "0", "0"}));
  }

  // The booking's suicide tests day by day, the latest start of a day
  // first.
  void suicideTestsByDayThenLatestStart() {
    // Worked order: the single row of the earlier day comes first, then the later day's two rows,
    // with the afternoon start ahead of the morning start.
    s->jail().execute(
        QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, SURVEYDATE, SURVEYTIMESTART, CompletedByNo, UNIQUEKEY) VALUES"
                       " ('SUICIDE-TEST', '2026-11-01 00:00:00', '1900-01-01 09:00:00', '9001', 'sui-test-1'),"
                       " ('SUICIDE-TEST', '2026-11-03 00:00:00', '1900-01-01 08:00:00', '9001', 'sui-test-2'),"
                       " ('SUICIDE-TEST', '2026-11-03 00:00:00', '1900-01-01 15:00:00', '9001', 'sui-test-3')"));
    SetParamsAndOpen(&dm().qrySuiSummary, QStringLiteral("BookNo"), QStringLiteral("SUICIDE-TEST"));
    QStringList keys;
    for (dm().qrySuiSummary.first(); !dm().qrySuiSummary.eof(); dm().qrySuiSummary.next())
      keys << dm().qrySuiSummary.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QCOMPARE(keys, (QStringList{"sui-test-1", "sui-test-3", "sui-test-2"}));
    // After the loop the cursor rests on the last row, whose FullName is checked; all three rows
    // carry the same CompletedByNo.
    QCOMPARE(dm().qrySuiSummary.fieldByName(QStringLiteral("FullName")).asString(), QStringLiteral("Holbrook Avery J"));
  }

  // Four requirements of the demo booking, placed around today, decide which show as active (index
  // 0) and which as inactive (index 1).
  void specialRequirementsActiveOrNot() {
    const QString bookNo = demo.value(QStringLiteral("BOOKNO")).toString();
    const QString key = demo.value(QStringLiteral("UNIQUEKEY")).toString();
    const QDate today = QDate::currentDate();
    // Dates are written at midnight, in the text form the database takes.
    auto d = [](const QDate &x) { return x.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); };
    // Clears the booking's requirements first, so only the four inserted rows are counted.
    s->jail().execute(QStringLiteral("DELETE FROM KRSpecialRequirements WHERE FK_KRUniqueKey = :k"),
                      {{QStringLiteral("k"), key}});
    s->jail().execute(
        QStringLiteral(
            "INSERT INTO KRSpecialRequirements (FK_KRUniqueKey, StartDate, EndDate, Comments, UniqueKey) VALUES"
            " (:k, NULL, NULL, 'open both ends', 'sr-1'), (:k, :past, :yesterday, 'ended', 'sr-2'),"
            " (:k, :tomorrow, NULL, 'not yet', 'sr-3'), (:k, :past, :today, 'ends today', 'sr-4')"),
        {{QStringLiteral("k"), key},
         {QStringLiteral("past"), d(today.addDays(-20))},
         {QStringLiteral("yesterday"), d(today.addDays(-1))},
         {QStringLiteral("tomorrow"), d(today.addDays(1))},
         {QStringLiteral("today"), d(today)}});
    // Opens the requirements query with the booking and the active index passed together, their
    // names split by a semicolon, and returns the comments in row order.
    auto comments = [&](int activeIndex) {
      SetParamsAndOpen(&dm().qrySpecialRequirements, QStringLiteral("BookNo;ActiveIndex"),
                       QVariantList{bookNo, activeIndex});
      QStringList r;
      for (dm().qrySpecialRequirements.first(); !dm().qrySpecialRequirements.eof(); dm().qrySpecialRequirements.next())
        r << dm().qrySpecialRequirements.fieldByName(QStringLiteral("Comments")).asString();
      return r;
    };
    // Active means no start and no end, or an end of today; inactive means ended yesterday or
    // starting tomorrow.
    QCOMPARE(comments(0), (QStringList{"ends today", "open both ends"}));  // by end, then start (empty = today)
    // In the inactive set, the row that has ended lists before the one not yet started.
    QCOMPARE(comments(1), (QStringList{"ended", "not yet"}));
  }

  // Runs three stored procedures of the jail database and checks the rows each one leaves behind.
  void storedProcedures() {
    // A keep-from row copied into the history with why and when.
    const QString keepFrom = text(QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KRKPFROM ORDER BY UNIQUEKEY"));
    // All four parameters are set before execProc; the deletion time set here is read back later
    // through the deleted keep-from query.
    dm().spnvCopyToKeepFromHistory.param(QStringLiteral("@DeletedByPerno")).value = QStringLiteral("9001");
    dm().spnvCopyToKeepFromHistory.param(QStringLiteral("@KeepFromKey")).value = keepFrom;
    dm().spnvCopyToKeepFromHistory.param(QStringLiteral("@Comment")).value = QStringLiteral("Released co-defendant");
    dm().spnvCopyToKeepFromHistory.param(QStringLiteral("@DeleteDate")).value = QStringLiteral("2026-12-01 10:00:00");
    dm().spnvCopyToKeepFromHistory.execProc();
    QCOMPARE(text(QStringLiteral("SELECT Comment FROM KeepFromHistory WHERE UNIQUEKEY = :k"),
                  {{QStringLiteral("k"), keepFrom}}),
             QStringLiteral("Released co-defendant"));
    // The copied row keeps the keep-from person number of its source row.
    QCOMPARE(
        text(QStringLiteral("SELECT KPF_MNINO FROM KeepFromHistory WHERE UNIQUEKEY = :k"),
             {{QStringLiteral("k"), keepFrom}}),
        text(QStringLiteral("SELECT KPF_MNINO FROM KRKPFROM WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), keepFrom}}));
    dm().qryDeletedKeepFrom.close();
    // The history is listed by the ECSOID of the source keep-from row.
    dm().qryDeletedKeepFrom.paramByName(QStringLiteral("ECSOID")).value =
        text(QStringLiteral("SELECT ECSOID FROM KRKPFROM WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), keepFrom}});
    dm().qryDeletedKeepFrom.open();
    QVERIFY(dm().qryDeletedKeepFrom.locate(QStringLiteral("UNIQUEKEY"), keepFrom));
    QCOMPARE(dm().qryDeletedKeepFrom.fieldByName(QStringLiteral("DeleteDate")).asDateTime(),
             QDateTime(QDate(2026, 12, 1), QTime(10, 0)));

    // A check-in row of a booking deleted.
    const QString bookNo = demo.value(QStringLiteral("BOOKNO")).toString();
    // The demo booking's only check-in row, the same one qryCheckInOut found earlier.
    const QString checkIn =
        text(QStringLiteral("SELECT UniqueKey FROM CheckInOut WHERE BookNo = :b"), {{QStringLiteral("b"), bookNo}});
    dm().spnvDeleteCheckInOutRecord.param(QStringLiteral("@CheckInOutUniqueKey")).value = checkIn;
    // A booking number that does not own the row, so the procedure changes nothing.
    dm().spnvDeleteCheckInOutRecord.param(QStringLiteral("@BookNo")).value = QStringLiteral("another booking");
    // A row that is not the booking's (or no longer there) is not taken as
    // deleted: the caller is told.
    QString refused;
    try {
      dm().spnvDeleteCheckInOutRecord.execProc();
    } catch (const hv::db::RowNotChangedError &e) {
      // The refusal arrives as RowNotChangedError, whose message tells the user the row may have
      // been deleted meanwhile; the row must still be there afterwards.
      refused = e.message();
    }
    QVERIFY2(refused.contains(QStringLiteral("another user has deleted it meanwhile")), qPrintable(refused));
    QCOMPARE(
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM CheckInOut WHERE BookNo = :b"), {{QStringLiteral("b"), bookNo}})
            .toInt(),
        1);
    // With the owning booking, the same key deletes the row.
    dm().spnvDeleteCheckInOutRecord.param(QStringLiteral("@BookNo")).value = bookNo;
    dm().spnvDeleteCheckInOutRecord.execProc();
    QCOMPARE(
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM CheckInOut WHERE BookNo = :b"), {{QStringLiteral("b"), bookNo}})
            .toInt(),
        0);

    // The inmate taken off his work programs, and the removal recorded.
    const QString inmate = demo.value(QStringLiteral("UNIQUEKEY")).toString();
    // Two open assignments for the demo inmate; after the call, none may be left without
    // RemovedOn.
    s->jail().execute(
        QStringLiteral("INSERT INTO InmateProgramAssignments (InmateFKey, AssignedOn, UniqueKey) VALUES"
                       " (:i, '2026-11-01 08:00:00', 'program-a'), (:i, '2026-11-02 08:00:00', 'program-b')"),
        {{QStringLiteral("i"), inmate}});
    // The given unique key names the log row, which must hold the removal reason.
    dm().spnvProgramUnassignJMS.param(QStringLiteral("@Uniquekey")).value = QStringLiteral("unassign-test-key-0001");
    dm().spnvProgramUnassignJMS.param(QStringLiteral("@InmateFkey")).value = inmate;
    dm().spnvProgramUnassignJMS.param(QStringLiteral("@RemovedBy")).value = QStringLiteral("2pWv0d7mgIL4dUdI{|rEEI");
    dm().spnvProgramUnassignJMS.param(QStringLiteral("@RemovedDateTime")).value = QStringLiteral("2026-12-02 09:00:00");
    dm().spnvProgramUnassignJMS.param(QStringLiteral("@RemovalReason")).value = QStringLiteral("Inmate Released");
    dm().spnvProgramUnassignJMS.execProc();
    QCOMPARE(s->scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM InmateProgramAssignments WHERE InmateFKey = :i AND RemovedOn IS NULL"),
                       {{QStringLiteral("i"), inmate}})
                 .toInt(),
             0);
    QCOMPARE(
        text(QStringLiteral("SELECT RemovalReason FROM ProgramUnassignLog WHERE UniqueKey = 'unassign-test-key-0001'")),
        QStringLiteral("Inmate Released"));
  }

  // Each row is a call placed after SELECT, and its text result is compared; the juvenile checks
  // straddle the eighteenth birthday.
  void jailFunctions_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The second date falls on the day before the eighteenth birthday, giving 1; on the birthday
    // itself the result is 0.
    QTest::newRow("juvenile on the day")
        << "fnnv_IsJuvenile2('2010-06-15 00:00:00', '2028-06-14 00:00:00', GETDATE(), 'V')"
        << "1";
    QTest::newRow("adult from the birthday")
        << "fnnv_IsJuvenile2('2010-06-15 00:00:00', '2028-06-15 00:00:00', GETDATE(), 'V')"
        << "0";
    // With no birth date, the function reports not juvenile.
    QTest::newRow("no date of birth") << "fnnv_IsJuvenile2(NULL, '2028-06-15 00:00:00', GETDATE(), 'V')"
                                      << "0";
    // With no second date the current date is used, so a five-year-old counts as juvenile; here
    // the function is reached by its three-part name in the configuration database.
    QTest::newRow("no date: today") << "CFG.DBO.fnnv_IsJuvenile2(DATEADD(year, -5, GETDATE()), NULL, GETDATE(), 'V')"
                                    << "1";
    // A booking that has never been screened is due.
    QTest::newRow("never screened") << "jail.dbo.fnnv_MedScreeningDue('NO SUCH BOOKING', GETDATE())"
                                    << "1";
  }
  void jailFunctions() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(text(QStringLiteral("SELECT ") + sql), expected);
  }

  // Takes the latest screening report of the first screened booking: the screening is not due
  // exactly one year after that report and becomes due the day after.
  void medicalScreeningDue() {
    const QString bookNo = text(QStringLiteral("SELECT TOP 1 BOOKNO FROM KRMEDI ORDER BY BOOKNO"));
    const QString taken =
        text(QStringLiteral("SELECT MAX(RPTDATE) FROM KRMEDI WHERE BOOKNO = :b"), {{QStringLiteral("b"), bookNo}});
    // Parsed from the text form the scalar returns; only the date part is used.
    const QDate day = QDateTime::fromString(taken, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
    auto due = [&](const QDate &asOf) {
      return s
          ->scalar(QStringLiteral("SELECT fnnv_MedScreeningDue(:b, :d)"),
                   {{QStringLiteral("b"), bookNo},
                    {QStringLiteral("d"), asOf.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}})
          .toInt();
    };
    QCOMPARE(due(day.addYears(1)), 0);
    QCOMPARE(due(day.addYears(1).addDays(1)), 1);
  }
};

QTEST_MAIN(TestDmKarrowQueries)
#include "test_dmkarrow_queries.moc"
