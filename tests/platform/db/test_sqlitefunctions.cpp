/*
 * Checks the T-SQL functions the translator provides on the embedded SQLite suite. Each data row
 * holds a T-SQL text and the value it must yield, with "<NULL>" and "<ERROR> message" as the
 * expected forms for a null and a failure. values() passes the text through translateTSql and
 * reads back the first value. The other slots check behaviour that fixed rows cannot pin down: a
 * time-of-day condition, the clock, fresh GUIDs and distinct unique keys. Every slot opens its own
 * in-memory database, so no state passes between rows.
 */
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "platform/db/sqldialect.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/tsqltranslator.h"
#include "platform/db/uniquekey.h"
#include "sqlite_fixture.h"

using namespace hv::db;

namespace {

// Runs a T-SQL query through the translator on the embedded suite.
QString eval(hv::test::SqliteMemoryDb &db, const QString &tsql) {
  // Only the translated text is run; the context names the JAIL database.
  return db.scalar(translateTSql(tsql, TranslateContext{QStringLiteral("JAIL")}).sql);
}
}  // namespace

class TestSqliteFunctions : public QObject {
  Q_OBJECT
  // The stand-in's own cases, not the program's SQL: kept out of the texts
  // captured for the T-SQL check while this test runs.
  const SqlCapturePause notProgramSql_;

 private slots:
  void values_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");
    // The T-SQL text doubles as the row name, so each row's text must be unique within this table.
    auto row = [](const char *tsql, const char *expected) { QTest::newRow(tsql) << QString::fromUtf8(tsql) << QString::fromUtf8(expected); };
    // Date and time parts
    row("SELECT dbo.JustTheDate('2026-03-04 05:06:07')", "2026-03-04 00:00:00");
    // JustTheTime moves the time of day onto 1900-01-01, whatever date it was stored with.
    row("SELECT dbo.JustTheTime('2026-03-04 05:06:07')", "1900-01-01 05:06:07");
    row("SELECT dbo.JustTheDate('20260304 23:59:59')", "2026-03-04 00:00:00");
    row("SELECT dbo.JustTheDate('2026-03-04')", "2026-03-04 00:00:00");
    // A month-first text with PM reads as 17:06:07.
    row("SELECT dbo.JustTheTime('3/4/2026 5:06:07 PM')", "1900-01-01 17:06:07");
    // Fractions of a second are dropped, not rounded.
    row("SELECT dbo.JustTheTime('2026-03-04T05:06:07.250')", "1900-01-01 05:06:07");
    row("SELECT dbo.JustTheTime('1899-12-30 05:06:07')", "1900-01-01 05:06:07");
    row("SELECT dbo.JustTheTime('1900-01-01 05:06:07')", "1900-01-01 05:06:07");
    row("SELECT dbo.JustTheDate(NULL)", "<NULL>");
    row("SELECT dbo.JustTheTime('2026-03-04 05:06')", "1900-01-01 05:06:00");
    // Year 0999 is kept as given rather than refused.
    row("SELECT dbo.JustTheDate('0999-12-31 23:59:59')", "0999-12-31 00:00:00");
    // .999 is cut off, not rounded up into the next day.
    row("SELECT dbo.JustTheTime('2026-03-04 23:59:59.999')", "1900-01-01 23:59:59");
    // The stored form, read from its bytes, with the calendar's limits.
    row("SELECT dbo.JustTheTime('2024-02-29 08:00:00')", "1900-01-01 08:00:00");
    // 2000 is a leap year because it divides by 400; 1900, below, does not, so its 02-29 fails.
    row("SELECT dbo.JustTheTime('2000-02-29 23:59:59')", "1900-01-01 23:59:59");
    row("SELECT dbo.JustTheTime('2026-12-31T00:00:00')", "1900-01-01 00:00:00");
    row("SELECT dbo.JustTheTime('2026/03/04 05:06:07')", "1900-01-01 05:06:07");
    const char *const conversionFailed = "<ERROR> Conversion failed when converting date and/or time from character string.";
    // Each bad text breaks one calendar or clock limit: a leap day in a common year, day 31 of a
    // 30-day month, month or day zero, hour 24, minute or second 60, or a non-digit.
    for (const char *bad : {"2023-02-29 08:00:00", "1900-02-29 08:00:00", "2026-04-31 08:00:00", "2026-00-10 08:00:00",
                            "2026-03-00 08:00:00", "2026-03-04 24:00:00", "2026-03-04 08:60:00", "2026-03-04 08:15:60",
                            "2026-03-04 08:1x:00"})
      row(qPrintable(QStringLiteral("SELECT dbo.JustTheTime('%1')").arg(QLatin1String(bad))), conversionFailed);
    row("SELECT dbo.JustTheDate('2026-13-04 05:06:07')",
        "<ERROR> Conversion failed when converting date and/or time from character string.");
    row("SELECT CONVERT(time, '1899-12-30 08:15:59')", "1900-01-01 08:15:59");
    // CONVERT(time) gives the same 1900-01-01 form and also drops the .997.
    row("SELECT CONVERT(time, '2026-03-04 08:15:59.997')", "1900-01-01 08:15:59");
    row("SELECT CONVERT(time, '2026-03-04T23:59:59')", "1900-01-01 23:59:59");
    row("SELECT CONVERT(time, '3/4/2026 5:06:07 PM')", "1900-01-01 17:06:07");
    row("SELECT CONVERT(time, '2026-02-30 08:15:00')",
        "<ERROR> Conversion failed when converting date and/or time from character string.");
    row("SELECT CONVERT(time, '2026-03-04 24:15:00')",
        "<ERROR> Conversion failed when converting date and/or time from character string.");
    // 8*3600 + 15*60 = 29700. Because the date moves to 1900-01-01, day 0, only the time of day
    // counts.
    row("SELECT DATEDIFF(second, 0, dbo.JustTheTime('1899-12-30 08:15:00'))", "29700");
    // 2026*10000 + 3*100 + 4 = 20260304.
    row("SELECT YEAR('2026-03-04 05:06:07') * 10000 + MONTH('2026-03-04 05:06:07') * 100 + DAY('2026-03-04')", "20260304");
    // Day 0 is 1900-01-01.
    row("SELECT YEAR(0)", "1900");
    // STR: right-aligned, rounded, asterisks when the whole part does not fit
    row("SELECT STR(1023, 15)", "           1023");
    row("SELECT STR(1024/1024.00, 15, 2)", "           1.00");
    row("SELECT STR(1536/1024.00, 15, 2)", "           1.50");
    row("SELECT STR(2.675, 6, 1)", "   2.7");
    // With no width or decimals given, the width is 10 and the number is rounded to a whole.
    row("SELECT STR(123.456)", "       123");
    // 123.46 needs six places and the width is 5, so one decimal is dropped, giving 123.5.
    row("SELECT STR(123.456, 5, 2)", "123.5");
    // The whole part needs six places, more than the width of 3, so the width is filled with
    // asterisks.
    row("SELECT STR(123456, 3)", "***");
    row("SELECT STR(-1.5, 6, 1)", "  -1.5");
    row("SELECT STR(NULL, 6)", "<NULL>");
    // SOUNDEX and DIFFERENCE
    row("SELECT SOUNDEX('Robert')", "R163");
    row("SELECT SOUNDEX('Rupert')", "R163");
    row("SELECT SOUNDEX('Rubin')", "R150");
    // The h between s and c does not separate them, so their shared digit is written once: A261,
    // not A226.
    row("SELECT SOUNDEX('Ashcraft')", "A261");
    row("SELECT SOUNDEX('Tymczak')", "T522");
    // f has the same digit as the leading P, so it is skipped.
    row("SELECT SOUNDEX('Pfister')", "P236");
    row("SELECT SOUNDEX('Smith')", "S530");
    row("SELECT SOUNDEX('smythe')", "S530");
    row("SELECT SOUNDEX('Lee')", "L000");
    // The space ends the coding, so the D of Damme adds nothing and zeros pad the code.
    row("SELECT SOUNDEX('Van Damme')", "V500");
    row("SELECT SOUNDEX(NULL)", "<NULL>");
    row("SELECT DIFFERENCE('Smithers', 'Smythers')", "4");
    row("SELECT DIFFERENCE('Green', 'Greene')", "4");
    // Anothers gives A536 and Brothers B636. They agree in their last two characters, hence 2.
    row("SELECT DIFFERENCE('Anothers', 'Brothers')", "2");
    // Unique keys
    row("SELECT zadavov.dbo.fnnv_GetUniqueID('{00000000-0000-0000-0000-000000000000}')", "0000000000000000000000");
    row("SELECT zadavov.dbo.fnnv_GetUniqueID('{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}')", "3|||||||||||||||||||||");
    row("SELECT fnnv_GetUniqueID('ffffffff-ffff-ffff-ffff-ffffffffffff')", "3|||||||||||||||||||||");
    row("SELECT fnnv_GetUniqueID('{0123456789ABCDEF0123456789ABCDEF}')", "018qLdYQlDxm4ZHMU9gytl");
    row("SELECT fnnv_GetUniqueID('{6F9619FF-8B86-D011-B42D-00C04FC964FF}')", "1lbXd|YuRG4RGj0C1FoMJ|");
    // Whatever GUID NEWID makes, the key is 22 characters long.
    row("SELECT LEN(fnnv_GetUniqueID(NEWID()))", "22");
    // DATEADD
    row("SELECT DATEADD(day, 1, '2026-02-28 10:00:00')", "2026-03-01 10:00:00");
    // Adding a month to the 31st clamps to the last day of February. The leap day plus a year
    // clamps the same way.
    row("SELECT DATEADD(month, 1, '2026-01-31 08:00:00')", "2026-02-28 08:00:00");
    row("SELECT DATEADD(yy, 1, '2024-02-29 00:00:00')", "2025-02-28 00:00:00");
    row("SELECT DATEADD(mi, 90, '2026-03-04 23:00:00')", "2026-03-05 00:30:00");
    row("SELECT DATEADD(hh, -1, '2026-03-01 00:30:00')", "2026-02-28 23:30:00");
    // The fractional count is truncated to 1 day.
    row("SELECT DATEADD(day, 1.9, '2026-03-04 00:00:00')", "2026-03-05 00:00:00");
    row("SELECT DATEADD(week, 2, '2026-03-04 00:00:00')", "2026-03-18 00:00:00");
    // The minutes counted from day 0, added back to 0, drop the seconds.
    row("SELECT dateadd(mi, datediff(mi, 0, '2026-03-04 05:06:59'), 0)", "2026-03-04 05:06:00");
    // The whole day count, added to day 0, gives midnight of that date.
    row("SELECT DATEADD(day, 0, DATEDIFF(day, 0, '2026-03-04 05:06:59'))", "2026-03-04 00:00:00");
    row("SELECT DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime('2026-01-01 08:15:42')), "
        "dbo.JustTheDate('2026-03-04 00:00:00'))",
        "2026-03-04 08:15:42");
    row("SELECT DATEADD(day, NULL, '2026-03-04 00:00:00')", "<NULL>");
    // Adding 9000 years goes past the datetime range and reports an overflow.
    row("SELECT DATEADD(year, 9000, '2026-03-04 00:00:00')", "<ERROR> Adding a value to a 'datetime' column caused an overflow.");
    row("SELECT DATEADD(fortnight, 1, '2026-03-04 00:00:00')", "<ERROR> 'fortnight' is not a recognized dateadd option.");
    // DATEDIFF counts boundaries
    row("SELECT DATEDIFF(year, '2025-12-31 23:59:59', '2026-01-01 00:00:00')", "1");
    row("SELECT DATEDIFF(quarter, '2026-03-31 00:00:00', '2026-04-01 00:00:00')", "1");
    row("SELECT DATEDIFF(month, '2026-01-31 00:00:00', '2026-02-01 00:00:00')", "1");
    row("SELECT DATEDIFF(day, '2026-03-04 23:59:00', '2026-03-05 00:01:00')", "1");
    row("SELECT DATEDIFF(day, '2026-03-05 00:00:00', '2026-03-04 23:59:59')", "-1");
    // 2026-03-07 is a Saturday and 03-08 a Sunday. The week boundary falls before Sunday.
    row("SELECT DATEDIFF(week, '2026-03-07 00:00:00', '2026-03-08 00:00:00')", "1");
    // Sunday to the following Saturday crosses no boundary.
    row("SELECT DATEDIFF(week, '2026-03-08 00:00:00', '2026-03-14 23:00:00')", "0");
    row("SELECT DATEDIFF(hour, '2026-03-04 05:59:59', '2026-03-04 06:00:00')", "1");
    row("SELECT DATEDIFF(minute, '2026-03-04 05:06:59', '2026-03-04 05:07:00')", "1");
    row("SELECT DATEDIFF(minute, '2026-03-04 05:07:00', '2026-03-04 05:06:01')", "-1");
    row("SELECT DATEDIFF(second, 0, '1900-01-01 08:15:00')", "29700");
    // Adding 1 makes the day count inclusive: from the 1st to the 4th is 3, plus 1 gives 4.
    row("SELECT DATEDIFF(day, dbo.JustTheDate('2026-03-01 10:00:00'), dbo.JustTheDate('2026-03-04 09:00:00')) + 1", "4");
    // CONVERT and CAST
    row("SELECT CONVERT(varchar(10), '2026-03-04 05:06:07', 101)", "03/04/2026");
    row("SELECT CONVERT(varchar(8), '2026-03-04 05:06:07', 108)", "05:06:07");
    row("SELECT CONVERT(varchar(8), '2026-03-04 05:06:07', 112)", "20260304");
    row("SELECT CONVERT(varchar(19), '2026-03-04 05:06:07', 120)", "2026-03-04 05:06:07");
    // The varchar(10) length cuts style 120 down to the date alone.
    row("SELECT CONVERT(varchar(10), '2026-03-04 05:06:07', 120)", "2026-03-04");
    // Style 100 pads the one-digit day and hour with spaces and uses a 12-hour clock.
    row("SELECT CONVERT(varchar, '2026-03-04 17:06:07', 100)", "Mar  4 2026  5:06PM");
    row("SELECT CONVERT(varchar(30), '2026-03-04 05:06:07', 113)", "04 Mar 2026 05:06:07:000");
    row("SELECT CONVERT(varchar(10), '2026-03-04 05:06:07', 103)", "04/03/2026");
    row("SELECT CONVERT(varchar(12), '2026-03-04 05:06:07', 1)", "03/04/26");
    // Text that is not a date passes through unchanged when the target is varchar.
    row("SELECT CONVERT(varchar(20), 'not a date', 101)", "not a date");
    // With no style given, the text is read month first. Style 103, on the next row, reads day
    // first.
    row("SELECT CONVERT(datetime, '03/04/2026')", "2026-03-04 00:00:00");
    row("SELECT CONVERT(datetime, '04/03/2026', 103)", "2026-03-04 00:00:00");
    row("SELECT CONVERT(datetime, '20260304 05:06:07')", "2026-03-04 05:06:07");
    row("SELECT CONVERT(datetime, 'Mar  4 2026  5:06PM')", "2026-03-04 17:06:00");
    // smalldatetime rounds to the minute: 45 seconds rounds up, carrying into the next day.
    row("SELECT CONVERT(smalldatetime, '2026-03-04 23:59:45')", "2026-03-05 00:00:00");
    row("SELECT CONVERT(datetime, NULL)", "<NULL>");
    row("SELECT CONVERT(datetime, 'Smith')",
        "<ERROR> Conversion failed when converting date and/or time from character string.");
    row("SELECT CONVERT(int, ' 12 ')", "12");
    // Converting to int truncates 12.9 to 12.
    row("SELECT CONVERT(int, 12.9)", "12");
    row("SELECT CAST('12' AS int) + 1", "13");
    // Any non-zero number gives bit 1.
    row("SELECT CAST(5 AS bit)", "1");
    row("SELECT CAST('false' AS bit)", "0");
    row("SELECT CAST(12.5 AS varchar(15))", "12.5");
    row("SELECT CAST('abcdef' AS varchar(3))", "abc");
    // char(4) pads 'ab' with two spaces, which CONCAT keeps.
    row("SELECT CONCAT(CAST('ab' AS char(4)), '|')", "ab  |");
    // decimal(10, 0) rounds 2.5 up to 3.
    row("SELECT CAST(2.5 AS decimal(10, 0))", "3");
    row("SELECT CAST(NULL AS datetime)", "<NULL>");
    // Text
    row("SELECT CHARINDEX('b', 'ABC')", "2");
    row("SELECT CHARINDEX('x', 'abc')", "0");
    // The search starts at position 3, so the first 'a' it finds is the one at 4.
    row("SELECT CHARINDEX('a', 'banana', 3)", "4");
    // LEN ignores trailing spaces; DATALENGTH, below, counts them.
    row("SELECT LEN('ab  ')", "2");
    row("SELECT LEN('')", "0");
    row("SELECT DATALENGTH('ab  ')", "4");
    row("SELECT DATALENGTH(x'FFD8FF')", "3");
    row("SELECT DATALENGTH(NULL)", "<NULL>");
    row("SELECT SUBSTRING('abcdef', 2, 3)", "bcd");
    // A start of 0 with length 2 covers positions 0 and 1, and only position 1 exists, giving 'a'.
    // A start of -1 with length 4 likewise gives 'ab'.
    row("SELECT SUBSTRING('abc', 0, 2)", "a");
    row("SELECT SUBSTRING('abcdef', -1, 4)", "ab");
    // CONCAT skips NULL arguments and writes numbers as text.
    row("SELECT CONCAT('a', NULL, 1, 'b')", "a1b");
    row("SELECT CONCAT('Jos', N'é', ' ', -12, '|')", "José -12|");
    row("SELECT CONCAT('x', 1.5, 'y')", "x1.5y");
    row("SELECT CONCAT(NULL, NULL)", "");
    row("SELECT CONCAT('', 'ab', '')", "ab");
    row("SELECT ISNULL(NULL, 'x')", "x");
    row("SELECT N'José'", "José");
    // Catalogue
    row("SELECT COLUMNPROPERTY(OBJECT_ID('USERS'), 'UserName', 'PRECISION') AS LENGTH", "15");
    row("SELECT COLUMNPROPERTY(OBJECT_ID('dbo.Users'), 'PerNo', 'AllowsNull')", "1");
    row("SELECT COLUMNPROPERTY(OBJECT_ID('NOSUCH'), 'x', 'PRECISION')", "<NULL>");
  }
  void values() {
    QFETCH(QString, tsql);
    QFETCH(QString, expected);
    hv::test::SqliteMemoryDb db;
    // exec returns an empty string on success. Users exists only for the catalogue rows.
    QCOMPARE(db.exec(QStringLiteral("CREATE TABLE Users (UserName VARCHAR(15) NOT NULL, PerNo VARCHAR(10))")), QString());
    QCOMPARE(eval(db, tsql), expected);
  }

  // The time-of-day condition finds a time whatever date it is stored on:
  // 1899-12-30, 1900-01-01 or the full date of entry; both bounds count.
  void timeOfDayBetweenMatchesEveryStoredForm() {
    hv::test::SqliteMemoryDb db;
    QCOMPARE(db.exec(QStringLiteral(
                 "CREATE TABLE T (K TEXT, V TEXT);"
                 "INSERT INTO T VALUES ('zero-date', '1899-12-30 08:15:00'), ('base-date', '1900-01-01 08:15:59'),"
                 " ('full-date', '2026-03-04 08:15:30'), ('full-date-ms', '2026-03-04 08:15:59.997'),"
                 " ('before', '1899-12-30 08:14:59'), ('after', '2026-03-04 08:16:00'),"
                 " ('other-day-before', '2026-03-05 08:14:59.999'), ('none', NULL)")),
             QString());
    // Both bounds are inclusive. So 08:15:59.997 ('full-date-ms') matches, while 08:14:59.999 on
    // another day and the NULL row do not.
    const QString condition = timeOfDayBetween(Dialect::Sqlite, QStringLiteral("V"), QTime(8, 15), QTime(8, 15, 59, 999));
    const auto rows = db.query(translateTSql(QStringLiteral("SELECT K FROM T WHERE ") + condition + " ORDER BY K",
                                             TranslateContext{QStringLiteral("JAIL")})
                                   .sql);
    QCOMPARE(rows.error, QString());
    QStringList keys;
    for (const auto &r : rows.rows) keys << r[0].toString();
    // The keys come back in the alphabetical order that ORDER BY K gives.
    QCOMPARE(keys, (QStringList{"base-date", "full-date", "full-date-ms", "zero-date"}));
    // SQL Server compares the time of day with time literals to the millisecond.
    QCOMPARE(timeOfDayBetween(Dialect::SqlServer, QStringLiteral("M.TIME"), QTime(8, 15), QTime(8, 15, 59, 999)),
             QStringLiteral("CONVERT(time, M.TIME) BETWEEN '08:15:00.000' AND '08:15:59.999'"));
  }

  void getDateIsNow() {
    hv::test::SqliteMemoryDb db;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = fromStorageText(eval(db, QStringLiteral("SELECT GETDATE()")));
    QVERIFY(now.isValid());
    // The stored text has no milliseconds, so the lower bound is cut down to its whole second. The
    // extra second of slack covers a clock tick between the two reads.
    QVERIFY(now >= before.addMSecs(-before.time().msec()));
    QVERIFY(now <= QDateTime::currentDateTime());
  }

  void newIdsAreGuids() {
    hv::test::SqliteMemoryDb db;
    const QString a = eval(db, QStringLiteral("SELECT NEWID()")), b = eval(db, QStringLiteral("SELECT NEWID()"));
    // Requires the upper-case, braced, dashed form.
    static const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QVERIFY2(guid.match(a).hasMatch(), qPrintable(a));
    QVERIFY(a != b);
  }

  void keysAreDistinct() {
    QSet<QString> keys;
    // Ten thousand keys from fresh GUIDs must all have the key length, a first character from 0 to
    // 3, only characters from the alphabet, and no duplicates.
    for (int i = 0; i < 10000; ++i) {
      const QString k = uniqueKeyFromGuidText(newGuidText());
      QCOMPARE(k.size(), kUniqueKeyLength);
      QVERIFY(k[0] >= u'0' && k[0] <= u'3');
      for (QChar c : k) QVERIFY(QByteArray(kUniqueKeyAlphabet).contains(char(c.unicode())));
      keys.insert(k);
    }
    QCOMPARE(keys.size(), 10000);
    // A text that is not a complete GUID gives an empty key.
    QCOMPARE(uniqueKeyFromGuidText(QStringLiteral("{1234}")), QString());
  }
};

QTEST_GUILESS_MAIN(TestSqliteFunctions)
#include "test_sqlitefunctions.moc"
