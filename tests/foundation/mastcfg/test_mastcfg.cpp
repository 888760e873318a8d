// The master configuration module on a demo suite: agency facts, next
// numbers through the number service, server keys, shared settings,
// juvenile ages, divisions, the logo, a site without the dispatch system,
// and every dataset of the catalogue.
#include <QTest>

#include <QDir>

#include "support/sessioncheckpause.h"
#include "foundation/access/dmaccess.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/db/connection.h"
#include "platform/sys/abort.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "schema/suite/procedures.h"
#include "support/datasetcheck.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"

using hv::test::TempSuite;

// Runs every private slot against one temporary demo suite and one TdtmMastCfg held in module_.
// Constructing a TdtmMastCfg makes it the global dtmMastCfg. Tests that build a second instance
// therefore point dtmMastCfg back at module_ afterwards.
class TestMastCfg : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  // Built from *suite_, so it must be created after suite_. cleanupTestCase resets it explicitly,
  // after the module.
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  // The instance under test. initTestCase shows that creating it sets dtmMastCfg, and
  // cleanupTestCase shows that destroying it clears dtmMastCfg again.
  std::unique_ptr<TdtmMastCfg> module_;

  // Opens a new connection to the named suite database for each call and runs one statement on it,
  // so no connection state carries from one call to the next.
  void exec(const QString &database, const QString &sql) {
    hv::db::Connection c;
    c.setConnectionString(suite_->connectionString(database));
    c.execute(sql);
  }
  // Returns the first column of the first row, or an invalid QVariant when the query yields no
  // rows. A TestOwnSql is held while the query runs.
  QVariant scalar(const QString &database, const QString &sql) {
    const hv::test::TestOwnSql ownSql;
    hv::db::Connection c;
    c.setConnectionString(suite_->connectionString(database));
    const hv::db::ResultSet rs = c.select(sql);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }
  // Two-digit current year, zero-padded: 2024 % 100 gives 24, giving "24", and 2007 gives 7,
  // giving "07". Expected next numbers use it because the number service stamps today's date.
  static QString yy() { return QStringLiteral("%1").arg(QDate::currentDate().year() % 100, 2, 10, QChar(u'0')); }

 private slots:
  // The order is suite, then program placement in it, then module. The comparison proves the
  // constructor registers the new module as dtmMastCfg.
  void initTestCase() {
    suite_ = std::make_unique<TempSuite>();
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    module_ = std::make_unique<TdtmMastCfg>();
    QCOMPARE(dtmMastCfg, module_.get());
  }
  // After the module is destroyed the global is null, yet GetAgencyInfo still answers, with the
  // "XXXX" fallback rather than an error.
  void cleanupTestCase() {
    module_.reset();
    QVERIFY(dtmMastCfg == nullptr);
    QCOMPARE(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("XXXX"));
    place_.reset();
  }

  // Keywords match case-insensitively ("name", "Boss_Title"), and STATE answers the same
  // two-letter value as ORG_STATEA. An unknown or empty keyword yields "XXXX".
  void agencyFacts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("NAME") << "NAME" << "Halvern County Sheriff's Office";
    QTest::newRow("lower-case name") << "name" << "Halvern County Sheriff's Office";
    QTest::newRow("ABBREV") << "ABBREV" << "HCSO";
    QTest::newRow("ORGCOUNTY") << "ORGCOUNTY" << "HALVERN";
    QTest::newRow("ORGSTATE") << "ORGSTATE" << "OHIO";
    QTest::newRow("ORG_STATEA") << "ORG_STATEA" << "OH";
    QTest::newRow("STATE is the two-letter state") << "STATE" << "OH";
    QTest::newRow("BOSS") << "BOSS" << "Dana R. Whitlock";
    QTest::newRow("BOSS_TITLE") << "Boss_Title" << "Sheriff";
    QTest::newRow("STREET") << "STREET" << "400 Court Street";
    QTest::newRow("CITY") << "CITY" << "HALVERN";
    QTest::newRow("ZIP") << "ZIP" << "45990";
    QTest::newRow("MSTREET") << "MSTREET" << "P.O. Box 400";
    QTest::newRow("MCITY") << "MCITY" << "HALVERN";
    QTest::newRow("MSTATE") << "MSTATE" << "OH";
    QTest::newRow("MZIP") << "MZIP" << "45990";
    QTest::newRow("PHONE") << "PHONE" << "555-0100";
    QTest::newRow("ORI") << "ORI" << "OH0990000";
    QTest::newRow("UNIQUEKEY") << "UNIQUEKEY" << "3UFqWRuBb3EVXqAXEwvP83";
    QTest::newRow("POPULATION") << "POPULATION" << "84200";
    QTest::newRow("unknown keyword") << "FOO" << "XXXX";
    QTest::newRow("empty keyword") << "" << "XXXX";
  }
  // Nobody is signed in here, so every answer comes from the primary agency of the demo suite.
  void agencyFacts() {
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(GetAgencyInfo(item), expected);
  }

  // A signed-in officer gets the facts of the officer's own primary agency.
  void signedInOfficersAgency_data() {
    // An empty user means no sign-in is made for that row.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("officersAgency");  // EMPMAST.PrimaryAgency of the officer
    QTest::addColumn<QString>("name");
    QTest::newRow("nobody signed in") << "" << "" << "Halvern County Sheriff's Office";
    QTest::newRow("officer of another agency") << "DEMO_LA" << "APD" << "Ashby Police Department";
    QTest::newRow("officer of the primary agency") << "DEMO_LA" << "HCSO" << "Halvern County Sheriff's Office";
    QTest::newRow("officer without an agency") << "DEMO_LA" << "" << "Halvern County Sheriff's Office";
  }
  void signedInOfficersAgency() {
    QFETCH(QString, user);
    QFETCH(QString, officersAgency);
    QFETCH(QString, name);
    // Every row first rewrites the primary agency of employee 9002. The "another agency" row shows
    // that DEMO_LA's facts follow this column, and both an empty value and the primary agency's
    // own abbreviation fall back to the primary agency.
    exec(QStringLiteral("EMPMAST"), QStringLiteral("UPDATE EMPMAST SET PrimaryAgency = '%1' WHERE PERNO = '9002'").arg(officersAgency));
    TdtmAccess access;
    if (!user.isEmpty()) access.SetUserName(user, true);
    // The free function and the module's own method must agree for every row.
    QCOMPARE(GetAgencyInfo(QStringLiteral("NAME")), name);
    QCOMPARE(module_->GetAgencyName(), name);
  }

  // The primary agency changes: the facts follow (the table is refreshed);
  // a population that is not set reads "0"; no primary agency gives XXXX.
  void primaryAgencyChanges() {
    // APD is made primary, and its population cleared, before HCSO is unset. The next reads
    // therefore see APD, and its missing population reads as "0".
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 1, Pop_Served = NULL WHERE ORG_ABBREV = 'APD'"));
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 0 WHERE ORG_ABBREV = 'HCSO'"));
    QCOMPARE(GetAgencyInfo(QStringLiteral("ABBREV")), QStringLiteral("APD"));
    QCOMPARE(GetAgencyInfo(QStringLiteral("POPULATION")), QStringLiteral("0"));
    // With no row marked primary, the facts fall back to "XXXX".
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 0"));
    QCOMPARE(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("XXXX"));
    // Restores HCSO as the only primary with its demo population of 84200, so later tests see the
    // demo agency again. APD stays unset from the previous statement.
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 1, Pop_Served = 84200 WHERE ORG_ABBREV = 'HCSO'"));
    QCOMPARE(GetAgencyInfo(QStringLiteral("ABBREV")), QStringLiteral("HCSO"));
    QCOMPARE(module_->GetAgencyName(), QStringLiteral("Halvern County Sheriff's Office"));
  }

  // [YY] gives two year digits and [YYYY] four. A run of N gives a zero-padded width: 123 in
  // [NNNNNN] becomes 000123, so "HCSO[YY]KRN[NNNNNN]" in 2024 gives "HCSO24KRN000123". A longer
  // number is not cut ("X[NN]" with 1234 gives "X1234"), and the codes are case-insensitive. A
  // format without an N part yields an empty string.
  void numberFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("booking") << "HCSO[YY]KRN[NNNNNN]" << qint64(123) << "HCSO24KRN000123";
    QTest::newRow("four-digit year") << "[YYYY]-[NNNN]" << qint64(7) << "2024-0007";
    QTest::newRow("longer than the width") << "X[NN]" << qint64(1234) << "X1234";
    QTest::newRow("lower case codes") << "jlg[yy][nnn]" << qint64(5) << "jlg24005";
    QTest::newRow("no number part") << "HCSO[YY]" << qint64(5) << "";
  }
  void numberFormats() {
    QFETCH(QString, format);
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    // The date is fixed, so the expected strings do not depend on today.
    QCOMPARE(hv::schema::formatNextNumber(format, number, QDate(2024, 3, 14)), expected);
  }

  // Numbers come from the number service, one after the other.
  void nextNumbers_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QStringList>("expected");
    // An empty agency means the current agency, HCSO. Each type keeps its own counter and width:
    // booking has six digits and starts at 500001 in the demo data, the jail log has seven, and
    // the incident five. APD's booking counter is separate from HCSO's and starts at 1.
    QTest::newRow("booking, current agency") << "KRN" << "" << QStringList{"HCSO" + yy() + "KRN500001", "HCSO" + yy() + "KRN500002"};
    QTest::newRow("jail log") << "JLG" << "HCSO" << QStringList{"JLG" + yy() + "0000001", "JLG" + yy() + "0000002"};
    QTest::newRow("incident") << "JIN" << "" << QStringList{"JIN" + yy() + "-00001"};
    QTest::newRow("other agency, any server") << "KRN" << "APD" << QStringList{"APD" + yy() + "KRN000001"};
  }
  void nextNumbers() {
    QFETCH(QString, type);
    QFETCH(QString, agency);
    QFETCH(QStringList, expected);
    // Each call must return the next value in order, so one row checks consecutive numbers from
    // the same counter.
    for (const QString &number : expected) QCOMPARE(module_->GetNextNumber(type, agency), number);
    // The number comes back in an output declared as a text of 255, which a
    // SQL Server connection binds room for.
    const hv::db::Param *out = module_->scsp_GetNextNum.findParam(QStringLiteral("@NextNumber"));
    // The output parameter must be flagged as output, typed as a string, and sized 255, which is
    // the room the connection binds for the returned text.
    QVERIFY(out && out->output);
    QCOMPARE(out->type, int(QMetaType::QString));
    QCOMPARE(out->size, 255);
  }

  // A number handed out is never handed out again: it commits on its own,
  // also when a transaction that was open at the time (on the
  // configuration database, or on the jail database that reads it) rolls
  // back; nor does the jail's transaction keep the number service waiting.
  void numberOutlivesTheRollbackOfAnOpenTransaction() {
    // Another connection of the shared handle holds a transaction on purpose.
    const hv::test::SessionCheckPause onPurpose;
    // Earlier tests have already used some jail-log numbers, so the first one fixes the base n.
    // For example, "JLG" + yy + "0000003" gives right(7) = "0000003", so n = 3.
    const QString first = module_->GetNextNumber(QStringLiteral("JLG"), QStringLiteral("HCSO"));
    const int n = first.right(7).toInt();
    // Rebuilds the expected number for counter i; for example, i = 5 gives "JLG" + yy + "0000005".
    auto number = [&](int i) { return QStringLiteral("JLG%1%2").arg(yy()).arg(i, 7, 10, QChar(u'0')); };
    hv::db::Connection cfg;
    cfg.setConnectionString(suite_->cfgConnectionString());
    // The open transaction on the configuration database holds a no-op write to the JIN row, which
    // is not the JLG row being numbered.
    cfg.startTransaction();
    cfg.execute(QStringLiteral("UPDATE CfgNextNumber SET NUMBERFORMAT = NUMBERFORMAT WHERE TYPE = 'JIN'"));
    // n + 1 comes back while that transaction is still open. After the rollback, the next call
    // must give n + 2, proving n + 1 stayed committed and is not reissued.
    QCOMPARE(module_->GetNextNumber(QStringLiteral("JLG"), QStringLiteral("HCSO")), number(n + 1));
    cfg.rollback();
    QCOMPARE(module_->GetNextNumber(QStringLiteral("JLG"), QStringLiteral("HCSO")), number(n + 2));

    hv::db::Connection jail;
    jail.setConnectionString(suite_->jailConnectionString());
    // The jail connection reads the configuration table across databases before it opens its
    // transaction.
    jail.select(QStringLiteral("SELECT count(*) FROM CFG.dbo.CfgNextNumber"));
    jail.startTransaction();
    // "WHERE 1 = 0" changes no row but makes the transaction a writing one. Numbers n + 3, taken
    // while it is open, and n + 4, taken after its rollback, must both follow on.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET COMMENTS = COMMENTS WHERE 1 = 0"));
    QCOMPARE(module_->GetNextNumber(QStringLiteral("JLG"), QStringLiteral("HCSO")), number(n + 3));
    jail.rollback();
    QCOMPARE(module_->GetNextNumber(QStringLiteral("JLG"), QStringLiteral("HCSO")), number(n + 4));
  }

  // A refusal of the number service never comes back as a number.
  void refusedNumberStopsTheCaller() {
    // The sum of all counters is taken before the refusals and compared at the end, to show that
    // no refused call advanced any counter.
    const QVariant before = scalar(QStringLiteral("CFG"), QStringLiteral("SELECT SUM(NEXTNUMBER) FROM CfgNextNumber"));
    try {
      // The empty agency resolves to the current agency: the description and the trailer both name
      // HCSO.
      module_->GetNextNumber(QStringLiteral("XYZ"), QString());
      QFAIL("a number for a type that is not set up");
    } catch (const ENextNumberError &e) {
      const QString text = e.message();
      QVERIFY2(text.startsWith(QLatin1String("Could not obtain next number for ")), qPrintable(text));
      // The message is built from "\r\n"-separated parts: a header, the code, the description, and
      // a trailer of type, agency and server key.
      QVERIFY(text.contains(QLatin1String("Error returned by nvsp_GetNextNumber.  \r\n")));
      QVERIFY(text.contains(QLatin1String("Code: 1\r\n")));
      QVERIFY(text.contains(QLatin1String("Description: Number type 'XYZ' is not set up for agency 'HCSO'.")));
      QVERIFY(text.contains(QLatin1String("Number Type: XYZ\r\nAgency: HCSO\r\nServer Key: EMBEDDED")));
    }
    // An unusable format for JIN is refused as well. The line after it puts back the five-digit
    // incident format that nextNumbers expects.
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CfgNextNumber SET NUMBERFORMAT = 'BAD' WHERE TYPE = 'JIN'"));
    QVERIFY_THROWS_EXCEPTION(ENextNumberError, module_->GetNextNumber(QStringLiteral("JIN"), QStringLiteral("HCSO")));
    exec(QStringLiteral("CFG"), QStringLiteral("UPDATE CfgNextNumber SET NUMBERFORMAT = 'JIN[YY]-[NNNNN]' WHERE TYPE = 'JIN'"));
    QCOMPARE(scalar(QStringLiteral("CFG"), QStringLiteral("SELECT SUM(NEXTNUMBER) FROM CfgNextNumber")), before);
    // A database that cannot be reached: an error as well, with its reason.
    module_->scsp_GetNextNum.setStoredProcName(QStringLiteral("nvsp_NoSuchProcedure"));
    try {
      module_->GetNextNumber(QStringLiteral("KRN"), QString());
      QFAIL("a number without the number service");
    } catch (const ENextNumberError &e) {
      // Even so, the message keeps the same header as a refusal and the same trailer of type,
      // agency and server key; only its description carries the database error.
      QVERIFY(e.message().contains(QLatin1String("nvsp_NoSuchProcedure")));
      // The same message for the administrator as a refusal.
      QVERIFY2(e.message().startsWith(QLatin1String("Could not obtain next number for ")), qPrintable(e.message()));
      QVERIFY(e.message().contains(QLatin1String(
          "Please contact your administrator with the following information:  \r\nError returned by nvsp_GetNextNumber.  \r\n")));
      QVERIFY(e.message().contains(QLatin1String("\r\nDescription: ")));
      QVERIFY(e.message().endsWith(QLatin1String("Number Type: KRN\r\nAgency: HCSO\r\nServer Key: EMBEDDED")));
    }
    // Restores the procedure name so that later calls reach the number service again.
    module_->scsp_GetNextNum.setStoredProcName(QStringLiteral("nvsp_GetNextNumber;1"));
  }

  // With no argument, the current agency's key is returned. An unknown agency raises a DbError
  // whose text names the agency and the table.
  void serverKeys() {
    QCOMPARE(module_->GetServerKey(QStringLiteral("HCSO")), QStringLiteral("EMBEDDED"));
    QCOMPARE(module_->GetServerKey(), QStringLiteral("EMBEDDED"));
    try {
      module_->GetServerKey(QStringLiteral("NOPE"));
      QFAIL("a server key of an unknown agency");
    } catch (const hv::db::DbError &e) {
      QCOMPARE(e.message(), QStringLiteral("Agency 'NOPE' does not exist in table CfgAgncy."));
    }
  }

  // Each data tag also serves as the SharedINI key, so every row reads its own entry. Integers
  // fall back to the default 5 when the text is not a number, including "false" and "TRUE".
  // Booleans take 0 as false and other numbers as true, and accept "true"/"false" in any case.
  // "Y", "12a" and an empty value raise ConvertError instead of falling back. A missing row gives
  // each default.
  void sharedIniReads_data() {
    QTest::addColumn<QVariant>("stored");  // invalid: no row
    QTest::addColumn<QString>("asString");
    QTest::addColumn<int>("asInteger");   // default 5
    QTest::addColumn<QString>("asBool");  // "true", "false", "raises"; default true
    QTest::newRow("no row") << QVariant() << "d" << 5 << "true";
    QTest::newRow("1") << QVariant("1") << "1" << 1 << "true";
    QTest::newRow("0") << QVariant("0") << "0" << 0 << "false";
    QTest::newRow("-1") << QVariant("-1") << "-1" << -1 << "true";
    QTest::newRow("false") << QVariant("false") << "false" << 5 << "false";
    QTest::newRow("TRUE") << QVariant("TRUE") << "TRUE" << 5 << "true";
    QTest::newRow("Y") << QVariant("Y") << "Y" << 5 << "raises";
    QTest::newRow("12a") << QVariant("12a") << "12a" << 5 << "raises";
    QTest::newRow("empty") << QVariant("") << "" << 5 << "raises";
  }
  void sharedIniReads() {
    QFETCH(QVariant, stored);
    QFETCH(QString, asString);
    QFETCH(int, asInteger);
    QFETCH(QString, asBool);
    const QString group = QStringLiteral("MastTest"), key = QString::fromLatin1(QTest::currentDataTag());
    if (stored.isValid())
      exec(QStringLiteral("CFG"), QStringLiteral("INSERT INTO SharedINI VALUES ('MastTest', '%1', '%2', 'M%3')")
                                      .arg(key, stored.toString(), QString::number(qHash(key)).rightJustified(21, u'0')));
    // A stored empty string reads back as "", not as the default "d"; only a missing row gives the
    // default.
    QCOMPARE(module_->SharedIniReadString(group, key, QStringLiteral("d")), asString);
    QCOMPARE(module_->SharedIniReadInteger(group, key, 5), asInteger);
    // Existence is true exactly for the rows that inserted a value.
    QCOMPARE(module_->SharedIniCheckIfExist(group, key), stored.isValid());
    if (asBool == QLatin1String("raises"))
      QVERIFY_THROWS_EXCEPTION(hv::sys::ConvertError, module_->SharedIniReadBool(group, key, true));
    else
      QCOMPARE(module_->SharedIniReadBool(group, key, true), asBool == QLatin1String("true"));
  }

  void sharedIniWriteUpserts() {
    // Collects any message boxes the module raises, so the test can check how many appeared.
    hv::ui::ScopedMessageResponder boxes;
    module_->SharedIniWriteString(QStringLiteral("MastWrite"), QStringLiteral("Key"), QStringLiteral("one"));
    // Group and key match case-insensitively, so the second write updates the first row instead of
    // adding one: one row remains, and it holds "two".
    module_->SharedIniWriteString(QStringLiteral("mastwrite"), QStringLiteral("KEY"), QStringLiteral("two"));
    QCOMPARE(scalar(QStringLiteral("CFG"), QStringLiteral("SELECT COUNT(*) FROM SharedINI WHERE VariableGroup = 'MastWrite'")).toInt(), 1);
    QCOMPARE(module_->SharedIniReadString(QStringLiteral("MastWrite"), QStringLiteral("Key"), QString()), QStringLiteral("two"));
    QVERIFY(boxes.requests().isEmpty());
    // A failure is shown, not raised.
    const QStringList sql = module_->qryInsertSharedIni.sql();
    module_->qryInsertSharedIni.setSqlText(QStringLiteral("INSERT INTO NoSuchTable VALUES (:VariableGroup, :VariableId, :VariableValue)"));
    module_->SharedIniWriteString(QStringLiteral("MastWrite"), QStringLiteral("Other"), QStringLiteral("x"));
    module_->qryInsertSharedIni.setSql(sql);
    // The failed write shows exactly one message box, whose text ends with the procedure tag, and
    // raises nothing to the caller.
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.texts().front().endsWith(QLatin1String(" / Procedure : TdtmMastCfg.SharedIniWriteString")));
  }

  // The juvenile ages are read when the module is created; 18 by default.
  void juvenileAges_data() {
    // The three values are the suspect (S), victim (V) and general (General) ages, in that order.
    QTest::addColumn<QStringList>("stored");  // S, V, General; empty: no row
    QTest::addColumn<QList<int>>("ages");
    QTest::newRow("demo suite") << QStringList{"18", "18", "18"} << QList<int>{18, 18, 18};
    QTest::newRow("site values") << QStringList{"17", "16", "21"} << QList<int>{17, 16, 21};
    QTest::newRow("no rows") << QStringList{"", "", ""} << QList<int>{18, 18, 18};
    QTest::newRow("not numbers") << QStringList{"x", "17", "ten"} << QList<int>{18, 17, 18};
  }
  void juvenileAges() {
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, ages);
    const QStringList keys{QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("General")};
    // Only non-empty values are inserted, each with "Juv" plus 19 digits as its 22-character
    // fourth column.
    exec(QStringLiteral("CFG"), QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'JuvenileAges'"));
    for (int i = 0; i < 3; ++i)
      if (!stored[i].isEmpty())
        exec(QStringLiteral("CFG"), QStringLiteral("INSERT INTO SharedINI VALUES ('JuvenileAges', '%1', '%2', 'Juv%3')")
                                        .arg(keys[i], stored[i], QString::number(i).rightJustified(19, u'0')));
    // A fresh instance is needed because the ages are read at construction, which module_ has
    // already passed. Each value that does not parse falls back to 18 on its own.
    TdtmMastCfg other;
    QCOMPARE(other.JuvenileSuspectAge(), ages[0]);
    QCOMPARE(other.JuvenileVictimAge(), ages[1]);
    QCOMPARE(other.JuvenileAge(), ages[2]);
    // Building the second instance replaced the global, so it is pointed back at module_.
    dtmMastCfg = module_.get();
  }

  // The employee table's CALLNOTRIM is the trimmed CALLNO of each row,
  // and a change to the row is written without it.
  void employeeCallNumberTrimmed_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("trimmed");
    QTest::newRow("blanks around") << QVariant(QStringLiteral(" 12  ")) << QVariant(QStringLiteral("12"));
    QTest::newRow("no blanks") << QVariant(QStringLiteral("A7")) << QVariant(QStringLiteral("A7"));
    // A call number of only blanks trims to an empty value, which the test expects to compare as
    // null, like this row's expectation.
    QTest::newRow("only blanks") << QVariant(QStringLiteral("   ")) << QVariant(QString());
    QTest::newRow("no call number") << QVariant() << QVariant();
  }
  void employeeCallNumberTrimmed() {
    QFETCH(QVariant, stored);
    QFETCH(QVariant, trimmed);
    hv::db::Connection c;
    c.setConnectionString(suite_->empmastConnectionString());
    // The value is bound as a parameter, so an invalid QVariant writes NULL into CALLNO.
    c.execute(QStringLiteral("UPDATE EMPMAST SET CALLNO = :c WHERE PERNO = '1001'"), {{QStringLiteral("c"), stored}});
    TEmpMastTable &t = module_->tblEmpMast;
    // The table is reopened so that it reads the row just changed through the other connection.
    t.close();
    t.open();
    QVERIFY(t.recordCount() > 1);
    bool found = false;
    for (t.first(); !t.eof(); t.next()) {
      const QString callNo = t.fieldByName(QStringLiteral("CALLNO")).asString();
      // Each row is checked, not only employee 1001: CALLNOTRIM must always equal CALLNO trimmed.
      QCOMPARE(t.fieldByName(QStringLiteral("CALLNOTRIM")).asString(), callNo.trimmed());
      if (t.fieldByName(QStringLiteral("PERNO")).asString() != QLatin1String("1001")) continue;
      found = true;
      QCOMPARE(t.fieldByName(QStringLiteral("CALLNOTRIM")).isNull(), trimmed.isNull());
      QCOMPARE(t.fieldByName(QStringLiteral("CALLNOTRIM")).asString(), trimmed.toString());
      QVERIFY(t.fieldByName(QStringLiteral("CALLNOTRIM")).readOnly());
      // An edit of the row posts without the calculated field.
      t.edit();
      t.fieldByName(QStringLiteral("OFFICE_NO")).setAsString(QStringLiteral("B-12"));
      t.post();
      // A changed call number: the calculated field follows it.
      t.edit();
      // " 4C " has four characters, within the five-character CALLNO column checked in
      // catalogueHasRows. After the post, the calculated field reads "4C".
      t.fieldByName(QStringLiteral("CALLNO")).setAsString(QStringLiteral(" 4C "));
      t.post();
      QCOMPARE(t.fieldByName(QStringLiteral("CALLNOTRIM")).asString(), QStringLiteral("4C"));
      // Only employee 1001 is edited, so the loop stops after that row.
      break;
    }
    QVERIFY(found);
    QCOMPARE(scalar(QStringLiteral("EMPMAST"), QStringLiteral("SELECT OFFICE_NO FROM EMPMAST WHERE PERNO = '1001'")).toString(),
             QStringLiteral("B-12"));
    t.close();
  }

  void employeeDivision() {
    // An employee with no division and an unknown employee both give an empty string, not an
    // error.
    QCOMPARE(module_->GetEmployeeDivision(QStringLiteral("1001")), QStringLiteral("DETENTION"));
    QCOMPARE(module_->GetEmployeeDivision(QStringLiteral("9001")), QString());  // no division
    QCOMPARE(module_->GetEmployeeDivision(QStringLiteral("NOBODY")), QString());
  }

  void primaryAgencyLogo() {
    // Taken as a reference, so the later comparison can check that the same image object is
    // returned.
    const QImage &logo = module_->GetLogoAsJpeg();
    QVERIFY(!logo.isNull());
    QCOMPARE(logo.size(), QSize(96, 96));
    // After the logo is loaded, the logo table is not left open.
    QVERIFY(!module_->tblCFGLOGO.active());
    IPrimaryAgencyInfoProvider *provider = module_.get();
    // Called through the provider interface, the method returns the very same image object, not
    // another copy.
    QCOMPARE(&provider->GetLogoAsJpeg(), &logo);
  }

  void areaNames() {
    // The names come from the global MastCfgAreaNames() of the demo suite, which has the dispatch
    // database configured.
    QCOMPARE(MastCfgAreaNames().AreaCode, QStringLiteral("740"));
    QCOMPARE(MastCfgAreaNames().GeoPrimaryName, QStringLiteral("COUNTY"));
    QCOMPARE(MastCfgAreaNames().GeoFireSubName[1], QStringLiteral("STATION"));
    QCOMPARE(MastCfgAreaNames().ZoneName, QStringLiteral("BEAT"));
  }

  // A site without the dispatch system (no CAD row in ConnectLib) starts
  // with the default area names.
  void siteWithoutDispatch() {
    // Without the CAD row, a new instance starts with ZONE, DIST and GRID. The area code is still
    // 740, and the agency facts still work.
    exec(QStringLiteral("CFG"), QStringLiteral("DELETE FROM ConnectLib WHERE ProgramID = 'CAD'"));
    {
      TdtmMastCfg other;
      QCOMPARE(MastCfgAreaNames().ZoneName, QStringLiteral("ZONE"));
      QCOMPARE(MastCfgAreaNames().DistrictName, QStringLiteral("DIST"));
      QCOMPARE(MastCfgAreaNames().GridName, QStringLiteral("GRID"));
      QCOMPARE(MastCfgAreaNames().AreaCode, QStringLiteral("740"));
      QCOMPARE(GetAgencyInfo(QStringLiteral("ABBREV")), QStringLiteral("HCSO"));
    }
    // The inner instance has replaced the global, so it is pointed back at module_.
    dtmMastCfg = module_.get();
    // Restores the CAD row by copying the CFG row, with "CFG.db" replaced by "CAD.db" in its
    // connection string.
    exec(QStringLiteral("CFG"), QStringLiteral("INSERT INTO ConnectLib SELECT 'CAD', REPLACE(ConnString, 'CFG.db', 'CAD.db'), "
                                               "HelpFile, LogFile, UseInitial FROM ConnectLib WHERE ProgramID = 'CFG'"));
    // A configured dispatch database that does not answer stops the start.
    hv::test::ownSql([&] { exec(QStringLiteral("CAD"), QStringLiteral("DROP VIEW vwnv_CfgGeoAreaNames")); });
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, TdtmMastCfg other);
    // Points the global back at module_ before the view the start needs is recreated.
    dtmMastCfg = module_.get();
    hv::test::ownSql([&] {
      exec(QStringLiteral("CAD"), QStringLiteral("CREATE VIEW vwnv_CfgGeoAreaNames AS SELECT * FROM CfgGeoAreaNames"));
    });
  }

  // A configuration file given to the constructor signs the connections in
  // with its SQL Server account.
  void configurationFileAccount() {
    // The temporary directory and the file in it are removed when the test returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Reports.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The [SQL] section supplies a user name and password, written with CRLF line ends.
    f.write("[SQL]\r\nUsername=jailreports\r\nPassword=s3cret\r\n");
    f.close();
    {
      TdtmMastCfg other(nullptr, file);
      // The overlay blanks Integrated Security and adds the file's user and password to the
      // connection strings.
      QCOMPARE(other.NvConfigInfo.ConnectionStringOverlay(),
               QStringLiteral("Integrated Security=;User ID=jailreports;Password=s3cret"));
      QCOMPARE(GetAgencyInfo(QStringLiteral("ABBREV")), QStringLiteral("HCSO"));
    }
    dtmMastCfg = module_.get();
  }

  // A mobile terminal reads the agency of its own configuration file.
  void mobileTerminalAgency() {
    // A copy of the suite's ini, with a [USER_DATA] section naming APD, is written into this
    // folder. The instance built next reports itself as mobile.
    const QString folder = suite_->root() + QStringLiteral("/NOLVANE.APP/Halvern");
    QDir().mkpath(folder);
    QFile in(suite_->iniFile());
    QVERIFY(in.open(QIODevice::ReadOnly));
    QFile out(folder + QStringLiteral("/Rivelle.ini"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(in.readAll() + "\n[USER_DATA]\nAgency=APD\n");
    out.close();
    {
      TdtmMastCfg mobile;
      QVERIFY(mobile.NvConfigInfo.IsMobile());
      QCOMPARE(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("Ashby Police Department"));
      // Numbers then come for the file's agency: "APD" plus the two year digits is five
      // characters.
      QCOMPARE(mobile.GetNextNumber(QStringLiteral("KRN"), QString()).left(5), QStringLiteral("APD") + yy());
    }
    // The file is removed so that later instances are not mobile; the global is then reset to
    // module_.
    QFile::remove(folder + QStringLiteral("/Rivelle.ini"));
    dtmMastCfg = module_.get();
  }

  // Court types need a code and a name.
  void courtTypeChecks_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // A name of only a blank counts as blank, giving the combined message.
    QTest::newRow("both blank") << "" << " " << "Court Code and Court Name cannot be blank";
    QTest::newRow("code blank") << "" << "Drug court" << "Court Code cannot be blank";
    QTest::newRow("name blank") << "DRG" << "" << "Court Name cannot be blank";
    QTest::newRow("complete") << "DRG" << "Drug court" << "";
  }
  void courtTypeChecks() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    hv::ui::ScopedMessageResponder boxes;
    TNvMSQuery &q = module_->qryCfgCourt;
    q.close();
    q.open();
    const int before = q.recordCount();
    q.append();
    // Appending fills UniqueKey with a 22-character value before any field is set.
    QCOMPARE(q.fieldByName(QStringLiteral("UniqueKey")).asString().size(), 22);
    q.fieldByName(QStringLiteral("CourtCode")).setAsString(code);
    q.fieldByName(QStringLiteral("CourtDesc")).setAsString(name);
    if (message.isEmpty()) {
      q.post();
      QVERIFY(boxes.requests().isEmpty());
      q.close();
      q.open();
      QCOMPARE(q.recordCount(), before + 1);
      return;
    }
    // An incomplete row raises EAbort from post and shows exactly one information box with the
    // message. The cancel then drops the appended row.
    QVERIFY_THROWS_EXCEPTION(hv::sys::EAbort, q.post());
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Information);
    q.cancel();
  }

  void propertyTypeStampsItsChange() {
    TdtmAccess access;
    // DEMO_FA signs in, and employee 9001 is the value that appears in ModifiedBy.
    access.SetUserName(QStringLiteral("DEMO_FA"), true);
    TNvMSQuery &q = module_->qryProperty;
    q.close();
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("Cash money"));
    q.post();
    // The post stamps LastModified with the current time, within a minute of now, and ModifiedBy
    // with the signed-in employee.
    QVERIFY(q.fieldByName(QStringLiteral("LastModified")).asDateTime().secsTo(QDateTime::currentDateTime()) < 60);
    QCOMPARE(q.fieldByName(QStringLiteral("ModifiedBy")).asString(), QStringLiteral("9001"));
  }

  // Every dataset of the module opens on the demo suite (the statements
  // that write and the number service are run by the tests above).
  void everyDatasetOpens_data() {
    QTest::addColumn<QString>("name");
    // Matches statements that start, after optional blanks, with INSERT, UPDATE or DELETE, in any
    // case. It is compiled once because it is static.
    static const QRegularExpression writes(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"), QRegularExpression::CaseInsensitiveOption);
    // Each child dataset becomes a data row named after the object, except the number procedure
    // and the writing statements.
    for (hv::db::DataSet *ds : module_->findChildren<hv::db::DataSet *>())
      if (ds->objectName() != QLatin1String("scsp_GetNextNum") && !writes.match(ds->sqlText()).hasMatch())
        QTest::newRow(qPrintable(ds->objectName())) << ds->objectName();
  }
  void everyDatasetOpens() {
    QFETCH(QString, name);
    // The helper opens the named dataset of the module and reports whether it opened.
    QVERIFY(hv::test::dataSetOpens(module_.get(), name));
  }
  void catalogueHasRows() {
    // The module must own at least 60 datasets.
    QVERIFY(module_->findChildren<hv::db::DataSet *>().size() >= 60);
    // The static_cast gives every element of the braced list the same type, TNvMSTable *, which
    // the range-for needs to deduce one initializer_list type.
    for (TNvMSTable *t : {&module_->tblCFGAGNCY, static_cast<TNvMSTable *>(&module_->tblEmpMast), &module_->tblCFGRACE, &module_->tblCADGEO,
                          &module_->tblCfgChoices, &module_->tblCFGDIVISIONS,
                          &module_->tblCfgSolvabilityQuestions, &module_->tblCFG_EMPMAST_ID_TYPE}) {
      t->open();
      // Each of these tables must hold at least one row; the table's name is printed on failure.
      QVERIFY2(!t->isEmpty(), qPrintable(t->objectName()));
      t->close();
    }
    module_->tblCFGAGNCY.open();
    QCOMPARE(module_->tblCFGAGNCY.fieldByName(QStringLiteral("ORG_ABBREV")).asString(), QStringLiteral("APD"));  // "PRIMARY" first
    // Moving to the last agency makes the logo list follow that row.
    module_->tblCFGAGNCY.last();
    QCOMPARE(module_->qryCFGLOGOList.recordCount(), 1);  // the logos of the agency moved to
    module_->tblCFGAGNCY.close();
    QCOMPARE(module_->tblEMPMAST_TableName, QStringLiteral("EMPMAST"));
    module_->qryEmpMastColumns.open();
    // Column metadata for EMPMAST must list CALLNO with a maximum length of 5.
    QVERIFY(module_->qryEmpMastColumns.locate(QStringLiteral("COLUMN_NAME"), QStringLiteral("CALLNO"), {}));
    QCOMPARE(module_->qryEmpMastColumns.fieldByName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).asInteger(), 5);
    module_->qryEmpMastColumns.close();
  }
};

// Runs the private slots in their declaration order. Later tests rely on the state earlier ones
// leave, such as the counters and HCSO restored as primary. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestMastCfg)
#include "test_mastcfg.moc"
