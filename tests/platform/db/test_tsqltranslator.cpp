/*
 * Checks translateTSql, which turns T-SQL text into SQLite text under a TranslateContext naming
 * the main database. Data rows pair each input with the exact expected output and the list of
 * other databases it names. Procedure-call forms are checked for the procedure name, return
 * parameter and arguments instead of SQL. Refused inputs must throw a DbError with a hint, and
 * functions must belong to the database they are called in. Some translations are then run on an
 * in-memory SQLite fixture to check the rows they return.
 */
#include <QTest>

#include "platform/db/dberror.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/tsqltranslator.h"
#include "sqlite_fixture.h"

using namespace hv::db;

namespace {


// Table-name part shared by every lock row; it appears unchanged in both input and expected
// output, so the dots, pipes and braces inside the brackets must not be taken as name separators
// or syntax.
const QString kLockTable = QStringLiteral("##LOCK-JAIL.KRMOVE.3|{0aZz9Qx|{AbCdEfGhIj");

// Three-part bracketed input name; lockNameOut below is its expected form: dbo dropped, each
// remaining part double-quoted, and tempdb kept as a schema because it is not the context's
// database.
QString lockName() { return QStringLiteral("[tempdb].[dbo].[") + kLockTable + u']'; }
QString lockNameOut() { return QStringLiteral("\"tempdb\".\"") + kLockTable + u'"'; }

// Joins the pieces with '\n' and no trailing newline, e.g. {"a", "b"} gives "a\nb", so expected
// texts compare line for line with the input layout.
QString lines(std::initializer_list<const char *> l) {
  QStringList r;
  for (const char *s : l) r << QString::fromUtf8(s);
  return r.join(u'\n');
}

// The movement list as the movement window sends it: the result limit in
// its first line, the facility and time window in the macro line, and the
// name and sort written without "+".
QString movementListTSql() {
  // TOP 1000 here must come out as LIMIT 1000 appended to the last line, after the ORDER BY.
  return lines({
      "SELECT TOP 1000  RTrim(LTrim(CONCAT(IsNull(b.LName, ''), ' ', RTrim(LTrim(IsNull(b.FName, ''))), ' ', "
      "RTrim(LTrim(IsNull(b.MName, '')))))) AS FULLNAME,",
      "M.MOVENO, M.MOVEINT, M.BOOKNO, M.ECSOID, M.SSN,",
      "b.LNAME, b.FNAME, b.MNAME, b.TITLE, b.RACE, b.SEX,",
      "b.DOB, m.APPROX_AGE, M.COMPLETE, M.TRANSREQ, dbo.JustTheDate(M.DATE) AS DATE, dbo.JustTheTime(M.TIME) AS TIME,",
      "dbo.JustTheDate(M.SCHMOVDATE) AS SCHMOVDATE, dbo.JustTheTime(M.SCHMOVTIME) AS SCHMOVTIME, M.DEST, M.JUDGE, "
      "M.VEHICLE, M.COMMENTS,  ",
      "M.CANCELED, M.COURT, M.FIRSTAPPEAR, M.FACICODE, M.FACILITY, M.CITY, M.STATE, M.MOVETYPE, M.MOVELINK, M.UNIQUEKEY,",
      "B.ESCAPERISK,B.SUICIDEW AS SUICIDERISK, B.MEDICATION, B.JUVENILE, B.NAMERELEAS, Emp.[Name] CreatedBy,",
      " ",
      "'InJail' =",
      "      CASE  ",
      "        WHEN (B.NAMERELEAS = 1) THEN 0",
      "        WHEN (B.NAMERELEAS = 0) THEN 1",
      "      END",
      "",
      "FROM krmove M (READUNCOMMITTED) ",
      "LEFT JOIN Karrow_KRHisto_View B (READUNCOMMITTED)",
      " ON M.BOOKNO = B.BOOKNO",
      "LEFT JOIN [EMPMAST].dbo.[EMPMAST] Emp ",
      " ON M.[CreatedByFKey] = emp.UniqueKey",
      "WHERE",
      "  1 = 1",
      "   AND M.FaciCode = 'JAIL1' AND DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime(M.SCHMOVTIME)), "
      "dbo.JustTheDate(M.SCHMOVDATE)) >= DATEADD(day, -1, GETDATE())",
      "ORDER BY dbo.JustTheDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC",
  });
}

// Expected text: hints and TOP gone, IsNull as IFNULL, brackets as double quotes, date parts
// quoted as strings, the quoted 'InJail' = CASE alias moved to END AS "InJail", JustTheDate of a
// column as datetime(..., 'start of day'), and JustTheTime kept in the select list but written as
// time() in ORDER BY.
QString movementListSqlite() {
  return lines({
      "SELECT RTrim(LTrim(CONCAT(IFNULL(b.LName, ''), ' ', RTrim(LTrim(IFNULL(b.FName, ''))), ' ', "
      "RTrim(LTrim(IFNULL(b.MName, '')))))) AS FULLNAME,",
      "M.MOVENO, M.MOVEINT, M.BOOKNO, M.ECSOID, M.SSN,",
      "b.LNAME, b.FNAME, b.MNAME, b.TITLE, b.RACE, b.SEX,",
      "b.DOB, m.APPROX_AGE, M.COMPLETE, M.TRANSREQ, datetime(M.DATE, 'start of day') AS DATE, JustTheTime(M.TIME) AS TIME,",
      "datetime(M.SCHMOVDATE, 'start of day') AS SCHMOVDATE, JustTheTime(M.SCHMOVTIME) AS SCHMOVTIME, M.DEST, M.JUDGE, "
      "M.VEHICLE, M.COMMENTS,  ",
      "M.CANCELED, M.COURT, M.FIRSTAPPEAR, M.FACICODE, M.FACILITY, M.CITY, M.STATE, M.MOVETYPE, M.MOVELINK, M.UNIQUEKEY,",
      "B.ESCAPERISK,B.SUICIDEW AS SUICIDERISK, B.MEDICATION, B.JUVENILE, B.NAMERELEAS, Emp.\"Name\" CreatedBy,",
      " ",
      "CASE  ",
      "        WHEN (B.NAMERELEAS = 1) THEN 0",
      "        WHEN (B.NAMERELEAS = 0) THEN 1",
      "      END AS \"InJail\"",
      "",
      "FROM krmove M ",
      "LEFT JOIN Karrow_KRHisto_View B",
      " ON M.BOOKNO = B.BOOKNO",
      "LEFT JOIN \"EMPMAST\".\"EMPMAST\" Emp ",
      " ON M.\"CreatedByFKey\" = emp.UniqueKey",
      "WHERE",
      "  1 = 1",
      "   AND M.FaciCode = 'JAIL1' AND DATEADD('second', DATEDIFF('second', 0, JustTheTime(M.SCHMOVTIME)), "
      "datetime(M.SCHMOVDATE, 'start of day')) >= DATEADD('day', -1, GETDATE())",
      "ORDER BY datetime(M.SCHMOVDATE, 'start of day') DESC, time(M.SCHMOVTIME) DESC LIMIT 1000",
  });
}

// Appended straight after the table name and identical in input and output, so the column list,
// DateTime type included, passes untranslated.
const char *const kLockColumns =
    "(  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),"
    "  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),  TimeLocked   DateTime)";
// Column order matters to lockTableRoundTrip, which reads UserName as column index 4 (DatabaseName
// 0 through UserName 4); the quoted key keeps its pipes and braces.
const char *const kLockValues =
    "  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('JAIL', "
    "'KRMOVE', '3|{0aZz9Qx|{AbCdEfGhIj', 'WS-07', 'jsmith', 'halvern', '2026-03-04 05:06:07')";

// Main database JAIL: names qualified with it, in any letter case, lose the database part and are
// not reported in databases.
TranslateContext jail() { return TranslateContext{QStringLiteral("JAIL")}; }

}  // namespace

class TestTSqlTranslator : public QObject {
  Q_OBJECT
  // The stand-in's own cases, not the program's SQL: kept out of the texts
  // captured for the T-SQL check while this test runs.
  const SqlCapturePause notProgramSql_;

 private slots:
  // The databases column lists each other database the text names, once and in the spelling first
  // seen; rows naming only JAIL expect an empty list.
  void translates_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QStringList>("databases");
    const QStringList none;

    // [EMPMAST].dbo.[EMPMAST] is the one other database in the movement list.
    QTest::newRow("movement list") << movementListTSql() << movementListSqlite() << QStringList{"EMPMAST"};
    // Bracketed columns become quoted, bare ones stay as written; the hints inside the join are
    // removed together with the blank before them, and :ECSOID stays a bind name.
    QTest::newRow("keep-from list")
        << lines({"Select", "K.[BOOKNO], K.[ECSOID], K.[KPF_BOOKNO], K.[KPF_MNINO], K.[LNAME], ",
                  "K.[FNAME], K.[MNAME], K.[FACILITY], K.[CELLNO], K.[KPFROM_INM_PIC], ",
                  "K.[KPFROM_COMMENTS], K.[VIC_UPDATE], K.[UNIQUEKEY], K.KeepFromType, J.JUVENILE", "From",
                  "  KRKpFrom K (READUNCOMMITTED) LEFT OUTER JOIN Karrow_KRHisto_View J (READUNCOMMITTED) ON J.BOOKNO = "
                  "K.KPF_BOOKNO",
                  "Where ", "  K.ECSOID = :ECSOID", "Order By", "  K.LName, K.FName"})
        << lines({"Select", "K.\"BOOKNO\", K.\"ECSOID\", K.\"KPF_BOOKNO\", K.\"KPF_MNINO\", K.\"LNAME\", ",
                  "K.\"FNAME\", K.\"MNAME\", K.\"FACILITY\", K.\"CELLNO\", K.\"KPFROM_INM_PIC\", ",
                  "K.\"KPFROM_COMMENTS\", K.\"VIC_UPDATE\", K.\"UNIQUEKEY\", K.KeepFromType, J.JUVENILE", "From",
                  "  KRKpFrom K LEFT OUTER JOIN Karrow_KRHisto_View J ON J.BOOKNO = K.KPF_BOOKNO", "Where ",
                  "  K.ECSOID = :ECSOID", "Order By", "  K.LName, K.FName"})
        << none;
    // Lower-case "top" and mixed-case "(ReadUnCommitted)" must both be recognised.
    const QString auditTSql = lines({"SELECT top 5 [KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], ",
                                     "[USER_KEY], [EVENT], [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], ",
                                     "[EVENT_TIME], [UNIQUEKEY]", "FROM JAILTRANSLOG (ReadUnCommitted)"});
    const QString auditSqlite =
        lines({"SELECT \"KEY1\", \"KEY2\", \"KEY3\", \"NOTE1\", \"NOTE2\", \"NOTE3\", \"USER_ID\", ",
               "\"USER_KEY\", \"EVENT\", \"EVENT_TABLE\", \"EVENT_STAMP\", \"EVENT_DATE\", ", "\"EVENT_TIME\", \"UNIQUEKEY\"",
               "FROM JAILTRANSLOG"});
    // The limit is appended to the end with one leading blank.
    QTest::newRow("audit log") << auditTSql << auditSqlite + " LIMIT 5" << none;
    // With a trailing newline the limit goes after the last text, not after the newline: "WHERE 1
    // = 2 LIMIT 5\n".
    QTest::newRow("audit log, empty copy") << auditTSql + "\nWHERE 1 = 2\n" << auditSqlite + "\nWHERE 1 = 2 LIMIT 5\n"
                                           << none;
    QTest::newRow("configuration look-up")
        << "SELECT ConnString, UseInitial FROM ConnectLib (readuncommitted) WHERE ProgramID = 'JAIL'"
        << "SELECT ConnString, UseInitial FROM ConnectLib WHERE ProgramID = 'JAIL'" << none;
    QTest::newRow("program list") << "SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID"
                                  << "SELECT ProgramID FROM ConnectLib ORDER BY ProgramID" << none;
    // Each lock row reports tempdb, since the name keeps that database as a schema.
    QTest::newRow("lock create") << "CREATE TABLE " + lockName() + kLockColumns
                                 << "CREATE TABLE " + lockNameOut() + kLockColumns << QStringList{"tempdb"};
    QTest::newRow("lock insert") << "INSERT INTO " + lockName() + kLockValues
                                 << "INSERT INTO " + lockNameOut() + kLockValues << QStringList{"tempdb"};
    QTest::newRow("lock holder") << "SELECT * FROM " + lockName() << "SELECT * FROM " + lockNameOut()
                                 << QStringList{"tempdb"};
    QTest::newRow("lock drop") << "DROP TABLE " + lockName() << "DROP TABLE " + lockNameOut() << QStringList{"tempdb"};
    // No brackets, hints or dbo here; a doubled quote inside a literal must survive untouched.
    QTest::newRow("row lock scan") << "SELECT UniqueKey FROM KRMOVE WHERE UniqueKey = 'a''b'"
                                   << "SELECT UniqueKey FROM KRMOVE WHERE UniqueKey = 'a''b'" << none;

    // WITH (NOLOCK) goes with its leading blank; TOP 1 becomes LIMIT 1 after the WHERE.
    QTest::newRow("WITH (NOLOCK) and TOP 1")
        << "SELECT TOP 1 [Name] FROM EmpMast WITH (NOLOCK) WHERE PerNo = :PerNo"
        << "SELECT \"Name\" FROM EmpMast WHERE PerNo = :PerNo LIMIT 1" << none;
    // A dbo. prefix with no database is simply dropped and the name stays unquoted, unlike
    // JAIL.dbo.KRVISIT below, which comes out quoted.
    QTest::newRow("dbo table") << "SELECT TOP 1 PerNo FROM dbo.Users WHERE UserName = :UserName"
                               << "SELECT PerNo FROM Users WHERE UserName = :UserName LIMIT 1" << none;
    // ISNULL becomes IFNULL even when its first argument is a whole sub-query.
    QTest::newRow("ISNULL of a sub-query")
        << "SELECT ISNULL((SELECT Office_No FROM EmpMast JOIN Users ON Users.PerNo = EmpMast.PerNo WHERE UserName = "
           ":UserName), '')"
        << "SELECT IFNULL((SELECT Office_No FROM EmpMast JOIN Users ON Users.PerNo = EmpMast.PerNo WHERE UserName = "
           ":UserName), '')"
        << none;
    // A function qualified by a database is called by its bare name, and that database is not
    // added to databases.
    QTest::newRow("key function of another database")
        << lines({"INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey)", "VALUES ",
                  " (:VariableGroup, :VariableId, :VariableValue, zadavov.dbo.fnnv_GetUniqueID(NEWID()))"})
        << lines({"INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey)", "VALUES ",
                  " (:VariableGroup, :VariableId, :VariableValue, fnnv_GetUniqueID(NEWID()))"})
        << none;
    // Newline-separated UPDATE then SELECT become two statements: a ';' is put before the newline,
    // @@ROWCOUNT becomes changes(), and dbo. is stripped from the function while the blank before
    // its "(" stays.
    QTest::newRow("two statements, row count")
        << "UPDATE Users SET EncryptedPassword = dbo.fnnv_EncryptPassword (:Password), PwdLastChanged = GETDATE(), "
           "PwdChangeNow = 0 WHERE UserName = :UserName\nSELECT @@ROWCOUNT AS Successful"
        << "UPDATE Users SET EncryptedPassword = fnnv_EncryptPassword (:Password), PwdLastChanged = GETDATE(), "
           "PwdChangeNow = 0 WHERE UserName = :UserName;\nSELECT changes() AS Successful"
        << none;
    // SCOPE_IDENTITY() and @@IDENTITY both map to last_insert_rowid().
    QTest::newRow("identity") << "INSERT INTO t (a) VALUES (1)\nSELECT SCOPE_IDENTITY() AS id, @@IDENTITY AS id2"
                              << "INSERT INTO t (a) VALUES (1);\nSELECT last_insert_rowid() AS id, last_insert_rowid() AS id2"
                              << none;
    // A select that is the source of INSERT INTO gets no ';' before it, unlike the
    // newline-separated SELECT above.
    QTest::newRow("insert select stays one")
        << "INSERT INTO InmateSkillsXRef select SCADMIN.dbo.fnnv_GetUniqueID(NewId()), SkillFKey FROM CfgSkills"
        << "INSERT INTO InmateSkillsXRef select fnnv_GetUniqueID(NewId()), SkillFKey FROM CfgSkills" << none;
    // T-SQL's DELETE without FROM gains the FROM SQLite needs.
    QTest::newRow("DELETE without FROM") << "DELETE KRMove WHERE MOVELINK = :MOVELINK"
                                         << "DELETE FROM KRMove WHERE MOVELINK = :MOVELINK" << none;
    // DELETE in a trigger header must not gain FROM, and the trigger body's own ';' stays.
    QTest::newRow("trigger on DELETE") << "CREATE TRIGGER T1 BEFORE DELETE ON KARROW BEGIN SELECT 1; END"
                                       << "CREATE TRIGGER T1 BEFORE DELETE ON KARROW BEGIN SELECT 1; END" << none;
    // The date part of DATEDIFF becomes the string 'day'; each JustTheDate of a column becomes
    // datetime(..., 'start of day').
    QTest::newRow("confinement days")
        << "SELECT BOOKNO, (DATEDIFF(day,dbo.JustTheDate(BOOKDATE),dbo.JustTheDate(RELDATE)) + 1) as ConfinmentDays "
           "FROM KRHisto (READUNCOMMITTED) WHERE ECSOID = :ECSOID"
        << "SELECT BOOKNO, (DATEDIFF('day',datetime(BOOKDATE, 'start of day'),datetime(RELDATE, 'start of day')) + 1) as ConfinmentDays "
           "FROM KRHisto WHERE ECSOID = :ECSOID"
        << none;
    // "IssuedOnDisp = CASE ... END" is moved to "CASE ... END AS "IssuedOnDisp""; the type in
    // CONVERT becomes one string with its inner blank removed, while the blank between CONVERT and
    // "(" stays.
    QTest::newRow("issued property")
        << "SELECT ip.UniqueKey, dateadd(mi, datediff(mi, 0, ip.IssuedOn), 0) as IssuedOn, IssuedOnDisp = CASE WHEN "
           "IssuedOn IS NULL THEN 'Unknown' ELSE CONVERT (VARCHAR (10), IssuedOn, 101) END, ib.Name AS IssuedByName "
           "FROM KRIssuedProp ip    LEFT OUTER JOIN CfgIssueProp p (readuncommitted) ON ip.CfgIssuePropFKey = "
           "p.UniqueKey"
        << "SELECT ip.UniqueKey, dateadd('mi', datediff('mi', 0, ip.IssuedOn), 0) as IssuedOn, CASE WHEN "
           "IssuedOn IS NULL THEN 'Unknown' ELSE CONVERT ('VARCHAR(10)', IssuedOn, 101) END AS \"IssuedOnDisp\", ib.Name "
           "AS IssuedByName FROM KRIssuedProp ip    LEFT OUTER JOIN CfgIssueProp p ON ip.CfgIssuePropFKey = p.UniqueKey"
        << none;
    // CAST(x AS T) becomes CONVERT('T', x) with the arguments swapped; the source spacing before
    // "(" is kept in each case.
    QTest::newRow("CAST")
        << "SELECT CASE WHEN CH.BondChargeAmount < 0 THEN '' ELSE CAST (CH.BondChargeAmount AS VarChar (15)) END AS "
           "BondAmount, cast(Null as DateTime) as DeleteDate FROM KRCHARGE CH (READUNCOMMITTED)"
        << "SELECT CASE WHEN CH.BondChargeAmount < 0 THEN '' ELSE CONVERT ('VarChar(15)', CH.BondChargeAmount) END AS "
           "BondAmount, CONVERT('DateTime', Null) as DeleteDate FROM KRCHARGE CH"
        << none;
    // An alias with no blank after "=" is still moved; "> =" is joined into ">=", and
    // 'Available'END keeps its spacing.
    QTest::newRow("cell status alias, operator with a blank")
        << "SELECT c.UniqueKey, cl.LevelName,Status =CASE WHEN (MaintenanceHold = 1) THEN 'Maintenance Hold' WHEN "
           "(ONCELL > = ALLOW) AND (ALLOWMANY = 0) THEN 'Full' ELSE 'Available'END FROM CFGCELL c"
        << "SELECT c.UniqueKey, cl.LevelName,CASE WHEN (MaintenanceHold = 1) THEN 'Maintenance Hold' WHEN "
           "(ONCELL >= ALLOW) AND (ALLOWMANY = 0) THEN 'Full' ELSE 'Available'END AS \"Status\" FROM CFGCELL c"
        << none;
    // Only "name = expression" items of a select list are aliases: [Full Name] = a becomes a AS
    // "Full Name", an existing AS stays, and WHERE e = 1 is left.
    QTest::newRow("aliases") << "SELECT [Full Name] = a, Other = b + 1, c AS d FROM t WHERE e = 1"
                             << "SELECT a AS \"Full Name\", b + 1 AS \"Other\", c AS d FROM t WHERE e = 1" << none;
    // Assignments in SET and comparisons in WHERE, including a nested SELECT's WHERE, are not
    // aliases and must stay as written.
    QTest::newRow("= outside select lists")
        << "UPDATE t SET a = 1, b = 'x' WHERE c = (SELECT MAX(c) FROM u WHERE d = 2)"
        << "UPDATE t SET a = 1, b = 'x' WHERE c = (SELECT MAX(c) FROM u WHERE d = 2)" << none;
    // The schema part is matched in any case (Dbo); the database is reported as written.
    QTest::newRow("other database") << "SELECT Org , Org_Abbrev, UniqueKey FROM Cfg.Dbo.CfgAgncy ORDER BY Org"
                                    << "SELECT Org , Org_Abbrev, UniqueKey FROM \"Cfg\".\"CfgAgncy\" ORDER BY Org"
                                    << QStringList{"Cfg"};
    // An empty schema, as in ARREST..Arrest, is handled like DB.dbo.T.
    QTest::newRow("DB..T") << "SELECT ARRESTNO FROM ARREST..Arrest WHERE ARRESTNO = :ARRESTNO"
                           << "SELECT ARRESTNO FROM \"ARREST\".\"Arrest\" WHERE ARRESTNO = :ARRESTNO"
                           << QStringList{"ARREST"};
    // The context's own database is dropped and the table name comes out quoted; nothing is
    // reported.
    QTest::newRow("own database") << "SELECT Count(VECSOID) AS EXPR FROM JAIL.dbo.KRVISIT (READUNCOMMITTED) WHERE "
                                     "VECSOID = :VECSOID and INM_BOOKNO = :INM_BOOKNO"
                                  << "SELECT Count(VECSOID) AS EXPR FROM \"KRVISIT\" WHERE VECSOID = :VECSOID and "
                                     "INM_BOOKNO = :INM_BOOKNO"
                                  << none;
    // [Jail] matches the context's JAIL regardless of letter case.
    QTest::newRow("own database, brackets") << "INSERT INTO [Jail].[dbo].[InmateSkillsXRef] VALUES (:UniqueKey, :SkillKey)"
                                            << "INSERT INTO \"InmateSkillsXRef\" VALUES (:UniqueKey, :SkillKey)" << none;
    // JAIL.dbo.JustTheDate becomes datetime(...) and JustTheTime in ORDER BY becomes time(...);
    // the limit lands after the last Desc.
    QTest::newRow("functions with a database")
        << "Select top 1 ECSOID From MNI_Mug (READUNCOMMITTED) Where ECSOID = :ECSOID AND IMAGE_TYPE = 'F' Order By "
           "JAIL.dbo.JustTheDate(Date) Desc, JAIL.dbo.JustTheTime(Time) Desc"
        << "Select ECSOID From MNI_Mug Where ECSOID = :ECSOID AND IMAGE_TYPE = 'F' Order By datetime(Date, 'start of day') Desc, "
           "time(Time) Desc LIMIT 1"
        << none;
    // Cfg and cfg are one database, so databases holds it once with the first spelling; the tab
    // after CASE is kept, and CAST(1 as bit) becomes CONVERT('bit', 1).
    QTest::newRow("databases once, EXISTS, CAST bit")
        << "SELECT CASE\tWHEN (EXISTS(SELECT 1 FROM Cfg..CfgState C1 LEFT JOIN cfg..CfgState C2 ON C1.CountryFKey = "
           "C2.UniqueKey WHERE C1.Code = :Code AND C2.Code <> 'US') ) THEN CAST(1 as bit) ELSE CAST(0 as bit) END as "
           "IsICE"
        << "SELECT CASE\tWHEN (EXISTS(SELECT 1 FROM \"Cfg\".\"CfgState\" C1 LEFT JOIN \"cfg\".\"CfgState\" C2 ON "
           "C1.CountryFKey = C2.UniqueKey WHERE C1.Code = :Code AND C2.Code <> 'US') ) THEN CONVERT('bit', 1) ELSE "
           "CONVERT('bit', 0) END as IsICE"
        << QStringList{"Cfg"};
    // "= ANY (sub-query)" becomes "IN (sub-query)"; the upper-case DBO schema is still dropped.
    QTest::newRow("sub-query filter")
        << "SELECT M.MOVENO FROM KRMOVE M WHERE 1 = 1 AND (M.ECSOID = ANY (SELECT ECSOID FROM MNI.DBO.MNI_AKA WHERE "
           "((LNAME LIKE 'DOE%'))))"
        << "SELECT M.MOVENO FROM KRMOVE M WHERE 1 = 1 AND (M.ECSOID IN (SELECT ECSOID FROM \"MNI\".\"MNI_AKA\" WHERE "
           "((LNAME LIKE 'DOE%'))))"
        << QStringList{"MNI"};
    // LIKE on a column of B, which the query LEFT JOINs, is rewritten as "(col LIKE pattern AND
    // col = col)", for NOT LIKE and lower-case like too; the new parentheses are added even when
    // the comparison already has its own.
    QTest::newRow("like on a joined column")
        << "SELECT M.MOVENO FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO WHERE 1 = 1 AND "
           "((B.LName LIKE 'DOE%') OR (B.[FName] NOT LIKE 'J%')) AND B.MName like 'A%'\nORDER BY M.MOVENO"
        << "SELECT M.MOVENO FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO WHERE 1 = 1 AND "
           "(((B.LName LIKE 'DOE%' AND B.LName = B.LName)) OR ((B.\"FName\" NOT LIKE 'J%' AND B.\"FName\" = "
           "B.\"FName\"))) AND (B.MName like 'A%' AND B.MName = B.MName)\nORDER BY M.MOVENO"
        << none;
    // A bound pattern gets the same rewrite as a literal one.
    QTest::newRow("like a bound pattern")
        << "SELECT M.MOVENO FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO WHERE 1 = 1 AND "
           "((B.LName LIKE :SearchText1))"
        << "SELECT M.MOVENO FROM KRMOVE M LEFT JOIN Karrow_KRHisto_View B ON M.BOOKNO = B.BOOKNO WHERE 1 = 1 AND "
           "(((B.LName LIKE :SearchText1 AND B.LName = B.LName)))"
        << none;
    // Every LIKE here stays as written: B names the FROM table rather than a joined one, and the
    // row also covers an unqualified column, expressions, ESCAPE, COLLATE and a ? pattern.
    QTest::newRow("like left alone")
        << "SELECT a FROM t B WHERE LName LIKE 'DOE%' AND CONCAT(B.a, B.b) LIKE 'x%' AND B.c LIKE :p ESCAPE '!' AND "
           "B.d LIKE 'x!%%' ESCAPE '!' AND B.e + 1 LIKE '1%' AND B.f LIKE 'a' COLLATE NOCASE AND B.g LIKE ?"
        << "SELECT a FROM t B WHERE LName LIKE 'DOE%' AND CONCAT(B.a, B.b) LIKE 'x%' AND B.c LIKE :p ESCAPE '!' AND "
           "B.d LIKE 'x!%%' ESCAPE '!' AND B.e + 1 LIKE '1%' AND B.f LIKE 'a' COLLATE NOCASE AND B.g LIKE ?"
        << none;
    // SOUNDEX passes through unchanged.
    QTest::newRow("soundex filter") << "SELECT B.LName FROM Karrow_KRHisto_View B WHERE (SOUNDEX(B.LName) = SOUNDEX('DOE'))"
                                    << "SELECT B.LName FROM Karrow_KRHisto_View B WHERE (SOUNDEX(B.LName) = SOUNDEX('DOE'))"
                                    << none;
    // Hints are removed inside a derived UNION ALL table as well as outside it.
    QTest::newRow("derived UNION ALL")
        << "SELECT w.UniqueKey, b.LName FROM KRWatchLog w (readuncommitted) JOIN (SELECT BookNo, LName FROM Karrow "
           "(readuncommitted) UNION ALL SELECT BookNo, LName FROM KRhisto (readuncommitted)) AS b ON w.BookNo = b.BookNo"
        << "SELECT w.UniqueKey, b.LName FROM KRWatchLog w JOIN (SELECT BookNo, LName FROM Karrow UNION ALL SELECT "
           "BookNo, LName FROM KRhisto) AS b ON w.BookNo = b.BookNo"
        << none;
    // JustTheDate of a column becomes datetime(..., 'start of day'), but of a bind name or
    // GETDATE() only dbo. goes; JustTheTime becomes time() only in an ORDER BY of a plain column,
    // the sub-query's included, and keeps its name elsewhere or around an expression.
    QTest::newRow("day and time of a column")
        << "SELECT dbo.JustTheDate(M.D), dbo.JustTheTime(M.T), dbo.JustTheDate(:p), dbo.JustTheDate(GETDATE()) FROM t M "
           "WHERE dbo.JustTheTime([T]) > '1900-01-01 08:00:00' AND M.K IN (SELECT K FROM u ORDER BY dbo.JustTheTime(u.T)) "
           "ORDER BY dbo.JustTheDate(M.D) DESC, dbo.JustTheTime(M.T), dbo.JustTheTime(DATEADD(hour, 1, M.T))"
        << "SELECT datetime(M.D, 'start of day'), JustTheTime(M.T), JustTheDate(:p), JustTheDate(GETDATE()) FROM t M "
           "WHERE JustTheTime(\"T\") > '1900-01-01 08:00:00' AND M.K IN (SELECT K FROM u ORDER BY time(u.T)) "
           "ORDER BY datetime(M.D, 'start of day') DESC, time(M.T), JustTheTime(DATEADD('hour', 1, M.T))"
        << none;
    // A bare (NOLOCK) goes with its leading blank, leaving the two blanks that followed it.
    QTest::newRow("NOLOCK, work log")
        << "SELECT COUNT(*) AS Counted FROM WorkLog (NOLOCK)  WHERE BookNo = 'B1' AND dbo.JustTheDate(WorkLogDate) "
           "BETWEEN '2026-03-01 00:00:00' AND '2026-03-04 00:00:00'"
        << "SELECT COUNT(*) AS Counted FROM WorkLog  WHERE BookNo = 'B1' AND datetime(WorkLogDate, 'start of day') "
           "BETWEEN '2026-03-01 00:00:00' AND '2026-03-04 00:00:00'"
        << none;
    // A function of another database is called bare, and that database is not reported; hints
    // after table aliases are removed.
    QTest::newRow("function of the name index")
        << "SELECT x.BookNo, MNI.dbo.fnnv_MakeFullName (j.fname, j.mname, j.lname, j.title) AS InmateName FROM KRLog "
           "l (READUNCOMMITTED) JOIN JL_KR_XRef x (READUNCOMMITTED) ON x.JaiLogNo = l.JailLogNo"
        << "SELECT x.BookNo, fnnv_MakeFullName (j.fname, j.mname, j.lname, j.title) AS InmateName FROM KRLog "
           "l JOIN JL_KR_XRef x ON x.JaiLogNo = l.JailLogNo"
        << none;
    // A &UserFilter macro is kept verbatim for later substitution.
    QTest::newRow("macro kept") << "SELECT a FROM t (READUNCOMMITTED)\nWHERE\n  1 = 1\n  &UserFilter"
                                << "SELECT a FROM t\nWHERE\n  1 = 1\n  &UserFilter" << none;
    // A hint after a &TableName macro is still removed.
    QTest::newRow("hint after a macro") << "SELECT a FROM &TableName (READUNCOMMITTED) WHERE b = 1"
                                        << "SELECT a FROM &TableName WHERE b = 1" << none;
    // The sub-query's limit goes inside its parentheses, after its ORDER BY.
    QTest::newRow("TOP in a sub-query") << "SELECT a FROM t WHERE k = (SELECT TOP 1 k FROM u ORDER BY d DESC)"
                                        << "SELECT a FROM t WHERE k = (SELECT k FROM u ORDER BY d DESC LIMIT 1)" << none;
    // A TOP member of a UNION is wrapped as SELECT * FROM (... LIMIT n), so in SQLite the limit
    // applies to that member only rather than to the whole compound.
    QTest::newRow("TOP in a first UNION member") << "SELECT TOP 2 a FROM t UNION SELECT b FROM u ORDER BY 1"
                                                 << "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION SELECT b FROM u ORDER BY 1"
                                                 << none;
    // TOP (3) in parentheses is accepted; the trailing ORDER BY stays outside the wrapped last
    // member.
    QTest::newRow("TOP in a last UNION member")
        << "SELECT a FROM t UNION ALL SELECT TOP (3) b FROM u ORDER BY 1"
        << "SELECT a FROM t UNION ALL SELECT * FROM (SELECT b FROM u LIMIT 3) ORDER BY 1" << none;
    // The limit is placed before a trailing ';', and a bind name may be the count.
    QTest::newRow("DISTINCT TOP (:n)") << "SELECT DISTINCT TOP (:n) a FROM t;"
                                       << "SELECT DISTINCT a FROM t LIMIT :n;" << none;
    // Text inside string literals and both comment styles must not be translated at all.
    QTest::newRow("literals and comments untouched")
        << "SELECT 'dbo.x (NOLOCK) [y] TOP 5 N''z''' AS t -- TOP 5 [x] (NOLOCK)\n/* ISNULL( a + ' ' */ FROM t"
        << "SELECT 'dbo.x (NOLOCK) [y] TOP 5 N''z''' AS t -- TOP 5 [x] (NOLOCK)\n/* ISNULL( a + ' ' */ FROM t" << none;
    // N and n prefixes are dropped from strings, non-ASCII text is kept, and "!<" becomes ">=".
    QTest::newRow("national strings") << "SELECT a FROM t WHERE b = N'José' AND c = n'x' AND d !< 3"
                                      << "SELECT a FROM t WHERE b = 'José' AND c = 'x' AND d >= 3" << none;
    // WITH hint lists, including nested parentheses such as INDEX(ix_t), and bare (ROWLOCK) are
    // all removed.
    QTest::newRow("other hints") << "SELECT a FROM t WITH (UPDLOCK, HOLDLOCK, INDEX(ix_t)) JOIN u (ROWLOCK) ON t.k = u.k"
                                 << "SELECT a FROM t JOIN u ON t.k = u.k" << none;
    // An unbracketed EMPMAST.dbo.EMPMAST still comes out quoted and reported.
    QTest::newRow("DB.dbo.T")
        << "Select K.[BOOKNO], E.NAME From KRKpFrom K LEFT OUTER JOIN EMPMAST.dbo.EMPMAST E ON K.AddedByPerno = E.Perno"
        << "Select K.\"BOOKNO\", E.NAME From KRKpFrom K LEFT OUTER JOIN \"EMPMAST\".\"EMPMAST\" E ON K.AddedByPerno = E.Perno"
        << QStringList{"EMPMAST"};
    // CONVERT's type becomes a string literal; the style argument 108 stays.
    QTest::newRow("CONVERT types") << "SELECT CONVERT(datetime, :d) AS a, CONVERT(varchar(8), GETDATE(), 108) AS b"
                                   << "SELECT CONVERT('datetime', :d) AS a, CONVERT('varchar(8)', GETDATE(), 108) AS b"
                                   << none;
  }
  void translates() {
    QFETCH(QString, tsql);
    QFETCH(QString, sqlite);
    QFETCH(QStringList, databases);
    // Every row translates under the JAIL context.
    const Translation t = translateTSql(tsql, jail());
    QVERIFY(!t.isProcedureCall);
    QCOMPARE(t.sql, sqlite);
    QCOMPARE(t.databases, databases);
    QCOMPARE(translateTSql(tsql, jail()).sql, sqlite);  // the cached answer
  }

  // The same text gives different output per context, so a cached answer for one context must not
  // be reused for another.
  void contextDecidesTheMainDatabase() {
    const QString tsql = QStringLiteral("SELECT * FROM JAIL.dbo.KRMOVE");
    QCOMPARE(translateTSql(tsql, jail()).sql, QStringLiteral("SELECT * FROM \"KRMOVE\""));
    const Translation fromCfg = translateTSql(tsql, TranslateContext{QStringLiteral("CFG")});
    QCOMPARE(fromCfg.sql, QStringLiteral("SELECT * FROM \"JAIL\".\"KRMOVE\""));
    QCOMPARE(fromCfg.databases, QStringList{"JAIL"});
  }

  // In the args column an empty name means a positional argument; "out" marks an output argument.
  void procedureCalls_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("returnParam");
    QTest::addColumn<QStringList>("args");  // name|value|out
    QTest::addColumn<QStringList>("databases");
    // ODBC call escape: the ";1" group number is dropped from the procedure name, and the bind
    // before "=" is the return parameter; no argument is marked output in this form.
    QTest::newRow("next number")
        << "{:RETURN_VALUE = CALL nvsp_GetNextNumber;1(:NumberType, :Agency, :ServerKey, :NextNumber)}"
        << "nvsp_GetNextNumber" << ":RETURN_VALUE"
        << QStringList{"|:NumberType|", "|:Agency|", "|:ServerKey|", "|:NextNumber|"} << QStringList{};
    QTest::newRow("login") << "{:RETURN_VALUE = CALL nvsp_Login (:UserName, :Password, :PasswordExpired, :ErrorMessage, "
                              ":PrimaryLogin, :ModuleName, :ModuleVersion, :LoginSessionKey)}"
                           << "nvsp_Login" << ":RETURN_VALUE"
                           << QStringList{"|:UserName|",     "|:Password|",   "|:PasswordExpired|", "|:ErrorMessage|",
                                          "|:PrimaryLogin|", "|:ModuleName|", "|:ModuleVersion|",   "|:LoginSessionKey|"}
                           << QStringList{};
    // Lower-case call with no return value gives an empty returnParam; dbo. is stripped from the
    // name.
    QTest::newRow("no return value") << "{call dbo.nvsp_Logout;1(:LoginSessionKey)}" << "nvsp_Logout" << ""
                                     << QStringList{"|:LoginSessionKey|"} << QStringList{};
    // ? placeholders work for the return value and arguments; unlike a function's database, a
    // procedure's bracketed database is reported.
    QTest::newRow("placeholders, other database") << "{? = call [EMPMAST].[dbo].[nvsp_Logout];1 (?)}" << "nvsp_Logout"
                                                  << "?" << QStringList{"|?|"} << QStringList{"EMPMAST"};
    // EXEC with named arguments records each @name, drops the N prefix of a string value, and
    // OUTPUT sets the output flag.
    QTest::newRow("EXEC with names")
        << "EXEC dbo.nvsp_WriteLoginHistory @UserName = :UserName, @Success = 1, @ModuleName = N'Halvern', "
           "@LoginSessionKey = :LoginSessionKey OUTPUT"
        << "nvsp_WriteLoginHistory" << ""
        << QStringList{"@UserName|:UserName|", "@Success|1|", "@ModuleName|'Halvern'|",
                       "@LoginSessionKey|:LoginSessionKey|out"}
        << QStringList{};
    // EXECUTE @rc = takes @rc as the return parameter; OUT also marks output, '' stays as an empty
    // literal, and the trailing ';' is ignored.
    QTest::newRow("EXECUTE positional") << "EXECUTE @rc = nvsp_GetNextNumber;1 'JIN', '', :ServerKey, :NextNumber OUT;"
                                        << "nvsp_GetNextNumber" << "@rc"
                                        << QStringList{"|'JIN'|", "|''|", "|:ServerKey|", "|:NextNumber|out"}
                                        << QStringList{};
    // With no arguments the list is empty.
    QTest::newRow("no arguments") << "EXEC nvsp_Refresh" << "nvsp_Refresh" << "" << QStringList{} << QStringList{};
  }
  void procedureCalls() {
    QFETCH(QString, tsql);
    QFETCH(QString, procedure);
    QFETCH(QString, returnParam);
    QFETCH(QStringList, args);
    QFETCH(QStringList, databases);
    const Translation t = translateTSql(tsql, jail());
    QVERIFY(t.isProcedureCall);
    // A procedure call produces no SQL text; callers use procedure, returnParam and args instead.
    QVERIFY(t.sql.isEmpty());
    QCOMPARE(t.procedure, procedure);
    QCOMPARE(t.returnParam, returnParam);
    QStringList got;
    // Flattens each argument to name|valueSql|out so the whole list compares in one QCOMPARE.
    for (const ProcedureArg &a : t.args) got << a.name + u'|' + a.valueSql + u'|' + (a.output ? "out" : "");
    QCOMPARE(got, args);
    QCOMPARE(t.databases, databases);
  }

  // hint is text the DbError message must contain, naming what to write instead or what is wrong.
  void refused_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("hint");
    // + joining text is refused rather than translated.
    QTest::newRow("text +") << "SELECT IsNull(LName, '') + ' ' + FName FROM t" << "CONCAT";
    // Date arithmetic with + or - on GETDATE(), JustTheDate/JustTheTime or a CONVERT to datetime
    // is refused, with DATEADD named.
    QTest::newRow("GETDATE() - n") << "SELECT a FROM t WHERE d >= GETDATE() - 1" << "DATEADD";
    QTest::newRow("date + time") << "SELECT a FROM t ORDER BY dbo.JustTHeDate(M.SCHMOVDATE)+dbo.JustTheTime(M.SCHMOVTIME) DESC"
                                 << "DATEADD";
    QTest::newRow("CONVERT(datetime) + n") << "SELECT CONVERT(datetime, d) + 1 FROM t" << "DATEADD";
    QTest::newRow("TOP PERCENT") << "SELECT TOP 10 PERCENT a FROM t" << "PERCENT";
    QTest::newRow("unclosed call escape") << "{call nvsp_Logout(:k)" << "brace";
  }
  // Translation returning normally fails the row; only DbError is caught here, and its message
  // must contain the hint.
  void refused() {
    QFETCH(QString, tsql);
    QFETCH(QString, hint);
    try {
      translateTSql(tsql, jail());
      QFAIL("translated");
    } catch (const DbError &e) {
      QVERIFY2(e.message().contains(hint), qPrintable(e.message()));
    }
  }

  // A function of the suite's own is found in the database that owns it
  // only, as on SQL Server (error 4121 elsewhere).
  void functionsOfTheirDatabase_data() {
    // database is the context's main database; refusedName is the function name as the error must
    // quote it.
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("refusedName");  // empty: runs
    QTest::newRow("jail's date on JAIL") << "JAIL" << "SELECT a FROM t ORDER BY dbo.JustTheDate(d)" << "";
    // JustTheDate belongs to JAIL, so with only dbo. it is refused when the main database is
    // ARREST.
    QTest::newRow("jail's date on ARREST") << "ARREST" << "SELECT a FROM t ORDER BY dbo.JustTheDate(d)"
                                           << "dbo.JustTheDate";
    // Brackets are removed in the reported name: [dbo].[JustTheTime] is reported as
    // dbo.JustTheTime.
    QTest::newRow("jail's time on ARREST, bracketed") << "ARREST" << "SELECT [dbo].[JustTheTime](d) FROM t"
                                                      << "dbo.JustTheTime";
    // Naming JAIL explicitly makes its function usable from another main database.
    QTest::newRow("jail's date named from MNI") << "MNI" << "SELECT JAIL.dbo.JustTheDate(d) FROM t" << "";
    // Qualifying with a database that does not own the function is refused even under JAIL, and
    // the database appears in the reported name.
    QTest::newRow("jail's date named in CFG") << "JAIL" << "SELECT CFG.dbo.JustTheDate(d) FROM t"
                                              << "CFG.dbo.JustTheDate";
    QTest::newRow("unique id of ZaDavov from CFG") << "CFG" << "SELECT zadavov.dbo.fnnv_GetUniqueID(NEWID())" << "";
    // fnnv_GetUniqueID is reached through zadavov above but refused as CFG's own.
    QTest::newRow("unique id of CFG itself") << "CFG" << "SELECT dbo.fnnv_GetUniqueID(NEWID())"
                                             << "dbo.fnnv_GetUniqueID";
    QTest::newRow("built-in function anywhere") << "ARREST" << "SELECT GETDATE(), LEN(a) FROM t" << "";
  }
  // Success requires an empty refusedName; a DbError requires a non-empty one and the quoted
  // "user-defined function or aggregate" phrase.
  void functionsOfTheirDatabase() {
    QFETCH(QString, database);
    QFETCH(QString, tsql);
    QFETCH(QString, refusedName);
    try {
      translateTSql(tsql, TranslateContext{database});
      QVERIFY2(refusedName.isEmpty(), "translated");
    } catch (const DbError &e) {
      QVERIFY2(!refusedName.isEmpty(), qPrintable(e.message()));
      QVERIFY2(e.message().contains(QStringLiteral("user-defined function or aggregate \"%1\"").arg(refusedName)),
               qPrintable(e.message()));
    }
  }

  // The movement list runs on the embedded suite and gives the columns the
  // movement window binds, InJail among them.
  void movementListRuns() {
    // EMPMAST is attached as a second in-memory database so "EMPMAST"."EMPMAST" resolves as
    // schema.table. The six moves cover two hours back, one hour ahead, half an hour back with a
    // booking absent from the view, three days back, another facility, and no schedule; exec
    // returns an empty string on success.
    hv::test::SqliteMemoryDb db;
    QCOMPARE(db.exec(QStringLiteral(
                 "ATTACH ':memory:' AS EMPMAST;"
                 "CREATE TABLE EMPMAST.EMPMAST (PERNO TEXT, Name TEXT, UniqueKey TEXT);"
                 "INSERT INTO EMPMAST.EMPMAST VALUES ('P1', 'SGT ROE', 'EMP1');"
                 "CREATE TABLE Karrow_KRHisto_View (BOOKNO TEXT, LNAME TEXT, FNAME TEXT, MNAME TEXT, TITLE TEXT, RACE TEXT,"
                 " SEX TEXT, DOB TEXT, ESCAPERISK INT, SUICIDEW INT, MEDICATION INT, JUVENILE INT, NAMERELEAS INT);"
                 "INSERT INTO Karrow_KRHisto_View (BOOKNO, LNAME, FNAME, MNAME, NAMERELEAS) VALUES"
                 " ('B1', 'DOE', 'JOHN', 'Q', 0), ('B2', 'ROE', 'RICHARD', NULL, 1);"
                 "CREATE TABLE KRMOVE (MOVENO TEXT, MOVEINT INT, BOOKNO TEXT, ECSOID TEXT, SSN TEXT, APPROX_AGE INT,"
                 " DATE TEXT, TIME TEXT, SCHMOVDATE TEXT, SCHMOVTIME TEXT, DEST TEXT, JUDGE TEXT, VEHICLE TEXT,"
                 " COMMENTS TEXT, COMPLETE INT, TRANSREQ INT, CANCELED INT, COURT TEXT, FIRSTAPPEAR INT, FACICODE TEXT,"
                 " FACILITY TEXT, CITY TEXT, STATE TEXT, MOVETYPE TEXT, MOVELINK TEXT, CreatedByFKey TEXT, UNIQUEKEY TEXT);"
                 "INSERT INTO KRMOVE (MOVENO, BOOKNO, SCHMOVDATE, SCHMOVTIME, FACICODE, CreatedByFKey, UNIQUEKEY) VALUES"
                 " ('MOV0001', 'B1', JustTheDate(DATEADD('hour', -2, GETDATE())), JustTheTime(DATEADD('hour', -2, GETDATE())),"
                 "  'JAIL1', 'EMP1', 'K1'),"
                 " ('MOV0002', 'B2', JustTheDate(DATEADD('hour', 1, GETDATE())), JustTheTime(DATEADD('hour', 1, GETDATE())),"
                 "  'JAIL1', 'NOBODY', 'K2'),"
                 " ('MOV0003', 'B9', JustTheDate(DATEADD('minute', -30, GETDATE())),"
                 "  JustTheTime(DATEADD('minute', -30, GETDATE())), 'JAIL1', NULL, 'K3'),"
                 " ('MOV0004', 'B1', JustTheDate(DATEADD('day', -3, GETDATE())), '1900-01-01 12:00:00', 'JAIL1', NULL, 'K4'),"
                 " ('MOV0005', 'B1', JustTheDate(GETDATE()), '1900-01-01 00:00:00', 'OTHER', NULL, 'K5'),"
                 " ('MOV0006', 'B1', NULL, NULL, 'JAIL1', NULL, 'K6');")),
             QString());
    // The movement list is translated with the JAIL context and run as it comes out.
    const Translation t = translateTSql(movementListTSql(), jail());
    const auto rows = db.query(t.sql);
    QVERIFY2(rows.error.isEmpty(), qPrintable(rows.error));
    // The columns are looked up by their alias names, so the moved alias must come out exactly as
    // InJail.
    for (const char *column : {"FULLNAME", "DATE", "TIME", "SCHMOVDATE", "SCHMOVTIME", "SUICIDERISK", "CreatedBy", "InJail"})
      QVERIFY2(rows.columns.contains(QLatin1String(column)), column);
    // Columns are located by name rather than position.
    const int key = int(rows.columns.indexOf(QStringLiteral("UNIQUEKEY")));
    const int inJail = int(rows.columns.indexOf(QStringLiteral("InJail")));
    const int name = int(rows.columns.indexOf(QStringLiteral("FULLNAME")));
    const int createdBy = int(rows.columns.indexOf(QStringLiteral("CreatedBy")));
    QStringList keys;
    for (const auto &r : rows.rows) keys << r[key].toString();
    // Newest first: K2 (one hour ahead), K3 (half an hour back), K1 (two hours back); K4 is
    // outside the one-day window, K5 has another facility code, and K6's NULL schedule fails the
    // comparison.
    QCOMPARE(keys, (QStringList{"K2", "K3", "K1"}));  // newest scheduled first; old, unscheduled and other facility gone
    // NAMERELEAS = 1 matches the first WHEN, giving 0.
    QCOMPARE(rows.rows[0][inJail], QVariant(qint64(0)));  // released booking
    // The NULL middle name becomes '' through IFNULL, and the trailing blank it leaves is trimmed
    // away.
    QCOMPARE(rows.rows[0][name].toString(), QStringLiteral("ROE RICHARD"));
    // No booking B9 means the LEFT JOIN gives NULL, no WHEN matches, and CASE yields NULL, an
    // invalid QVariant; the name is blanks trimmed to empty.
    QVERIFY(!rows.rows[1][inJail].isValid());  // booking missing
    QCOMPARE(rows.rows[1][name].toString(), QString());
    // NAMERELEAS = 0 gives 1; all three name parts are present.
    QCOMPARE(rows.rows[2][inJail], QVariant(qint64(1)));
    QCOMPARE(rows.rows[2][name].toString(), QStringLiteral("DOE JOHN Q"));
    // K1's CreatedByFKey EMP1 joins to the attached EMPMAST row.
    QCOMPARE(rows.rows[2][createdBy].toString(), QStringLiteral("SGT ROE"));
    // K2's key has no EMPMAST row, so CreatedBy is NULL.
    QVERIFY(!rows.rows[0][createdBy].isValid());
  }

  // A record lock table lives in the tempdb schema; a second lock of the
  // same row fails while the first is held.
  void lockTableRoundTrip() {
    // tempdb is attached so the translated "tempdb"."..." name resolves; run translates under JAIL
    // and returns the error text, empty on success.
    hv::test::SqliteMemoryDb db;
    QCOMPARE(db.exec(QStringLiteral("ATTACH ':memory:' AS tempdb")), QString());
    auto run = [&](const QString &tsql) { return db.exec(translateTSql(tsql, jail()).sql); };
    QCOMPARE(run("CREATE TABLE " + lockName() + kLockColumns), QString());
    QCOMPARE(run("INSERT INTO " + lockName() + kLockValues), QString());
    // Creating the same table again fails, which is how a second lock of the same row is refused
    // while the first is held.
    QVERIFY(!run("CREATE TABLE " + lockName() + kLockColumns).isEmpty());
    // Whoever holds the lock is read back through the translated SELECT *.
    const auto holder = db.query(translateTSql("SELECT * FROM " + lockName(), jail()).sql);
    QVERIFY2(holder.error.isEmpty(), qPrintable(holder.error));
    QCOMPARE(holder.rows.size(), 1);
    // Index 4 is UserName in kLockColumns order.
    QCOMPARE(holder.rows[0][4].toString(), QStringLiteral("jsmith"));
    // Dropping the table releases the lock, so the next create succeeds.
    QCOMPARE(run("DROP TABLE " + lockName()), QString());
    QCOMPARE(run("CREATE TABLE " + lockName() + kLockColumns), QString());
  }

  // changes() reports the rows changed by the most recent statement on the connection, so the two
  // parts must run in order on the same db. The split is at the first ';', which is the one the
  // translator inserted; one of the two rows matches, so the scalar is "1".
  void separatedStatementsRun() {
    hv::test::SqliteMemoryDb db;
    QCOMPARE(db.exec(QStringLiteral("CREATE TABLE Users (UserName VARCHAR(15), PwdChangeNow BIT, PwdLastChanged DATETIME);"
                                    "INSERT INTO Users VALUES ('jsmith', 1, NULL), ('adoe', 1, NULL);")),
             QString());
    const Translation t = translateTSql(
        QStringLiteral("UPDATE Users SET PwdLastChanged = GETDATE(), PwdChangeNow = 0 WHERE UserName = 'jsmith'\n"
                       "SELECT @@ROWCOUNT AS Successful"),
        jail());
    const int split = int(t.sql.indexOf(u';'));
    QCOMPARE(db.exec(t.sql.left(split)), QString());
    QCOMPARE(db.scalar(t.sql.mid(split + 1)), QStringLiteral("1"));
  }
};

// Generates main for a test with no GUI; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTSqlTranslator)
#include "test_tsqltranslator.moc"
