// Display formats of report items and Code 128 symbols.
#include <QTest>

#include "platform/sys/formatsettings.h"
#include "platform/report/barcode.h"
#include "platform/report/format.h"

using namespace hv::report;

// Qt Test runs each private slot as a test, and a slot named with a "_data" suffix supplies the
// rows that the same-named test is run once for.
class TestFormat : public QObject {
  Q_OBJECT
 private slots:
  // A pattern may hold up to three sections split by ';', for positive, negative and zero values;
  // without a negative section, the row expects a minus sign in front of the positive pattern, as
  // in -3.0 with "#,0.00" giving "-3.00".
  void numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("currency") << 1234.5 << "$#,0.00;-$#,0.00" << "$1,234.50";
    QTest::newRow("negative section") << -1234.5 << "$#,0.00;-$#,0.00" << "-$1,234.50";
    QTest::newRow("negative without section") << -3.0 << "#,0.00" << "-3.00";
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'none'" << "none";
    QTest::newRow("optional decimals") << 2.5 << "0.##" << "2.5";
    QTest::newRow("rounding") << 2.675 << "0.0" << "2.7";
    QTest::newRow("big") << 1234567.0 << "#,0" << "1,234,567";
    // Text in single quotes is printed as it stands, so "'row '0" on 7 gives "row 7".
    QTest::newRow("literal text") << 7.0 << "'row '0" << "row 7";
    // -0.001 rounds to 0.00 at two decimals, and the row expects no minus sign once the rounded
    // value is zero.
    QTest::newRow("negative rounded to zero") << -0.001 << "0.00" << "0.00";
  }
  // QFETCH reads the current row's column by name, so each name and type must match the addColumn
  // calls in numbers_data.
  void numbers() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(formatNumber(value, pattern), text);
  }

  // With an empty format, the rows expect the text to follow the value: a midnight time gives only
  // the date, the date 1900-01-01 gives only the time, and anything else gives both, with seconds.
  void dates_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const QDateTime dt(QDate(2024, 1, 5), QTime(17, 1, 30));
    QTest::newRow("short date") << QVariant(dt) << "ddddd" << "1/5/2024";
    QTest::newRow("short time") << QVariant(dt) << "t" << "5:01 PM";
    QTest::newRow("date and time") << QVariant(dt) << "ddddd t" << "1/5/2024 5:01 PM";
    QTest::newRow("delphi pattern") << QVariant(dt) << "hh:nn AM/PM" << "05:01 PM";
    // "mm" reads as month at the start and as minutes right after "hh", following the row's name.
    QTest::newRow("month after hour is minutes") << QVariant(dt) << "mm/dd/yyyy hh:mm" << "01/05/2024 17:01";
    QTest::newRow("qt pattern") << QVariant(dt) << "M/d/yyyy" << "1/5/2024";
    QTest::newRow("default date") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0))) << "" << "1/5/2024";
    QTest::newRow("default time") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(8, 0))) << "" << "8:00:00 AM";
    QTest::newRow("default both") << QVariant(dt) << "" << "1/5/2024 5:01:30 PM";
    // A null value gives empty text whatever the format, and a boolean gives "True".
    QTest::newRow("null") << QVariant() << "ddddd" << "";
    QTest::newRow("boolean") << QVariant(true) << "" << "True";
  }
  void dates() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(formatValue(value, format), text);
  }

  // formatSettings returns a reference to settings shared by the whole program, so the test keeps
  // a copy and writes it back for the tests that follow.
  void programFormatsApply() {
    auto &fs = hv::sys::formatSettings();
    const auto saved = fs;
    fs.shortDateFormat = "dd.mm.yyyy";
    QCOMPARE(formatValue(QDateTime(QDate(2024, 1, 5), QTime(0, 0)), "ddddd"), QStringLiteral("05.01.2024"));
    fs = saved;
  }

  // The rows expect truth to accept 1, "Y" and " true " with spaces, and to reject null and "0".
  // Sameness ignores trailing spaces and case, compares 3 with 3.0 as numbers, and counts null as
  // equal to the empty string.
  void truthAndSameness() {
    QVERIFY(isTrueValue(1));
    QVERIFY(isTrueValue("Y"));
    QVERIFY(isTrueValue(" true "));
    QVERIFY(!isTrueValue(QVariant()));
    QVERIFY(!isTrueValue("0"));
    QVERIFY(sameValue("B001  ", "b001"));
    QVERIFY(sameValue(3, 3.0));
    QVERIFY(sameValue(QVariant(), ""));
    QVERIFY(!sameValue("B001", "B002"));
  }

  // "123456" packs digit pairs into code set C, giving 3 symbols; an odd count such as "12345"
  // stays in code set B, one symbol per character.
  void code128_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("symbols");  // data symbols
    QTest::newRow("code set B") << "B2024-17" << 8;
    QTest::newRow("code set C") << "123456" << 3;
    QTest::newRow("odd digits use B") << "12345" << 5;
  }
  void code128() {
    QFETCH(QString, text);
    QFETCH(int, symbols);
    const QVector<int> w = code128Widths(text);
    // Start, data, check: 6 elements of 11 modules; stop: 7 of 13.
    QCOMPARE(w.size(), (symbols + 2) * 6 + 7);
    // The widths are counted in modules, so their sum is the symbol length; for 3 data symbols it
    // is (3 + 2) x 11 + 13 = 68.
    int modules = 0;
    for (int x : w) modules += x;
    QCOMPARE(modules, (symbols + 2) * 11 + 13);
  }
  void code128CheckSymbol() {
    // Start C (105) + 1*12 + 2*34 + 3*56 = 353; 353 mod 103 = 44 ("132131").
    const QVector<int> w = code128Widths("123456");
    // The first six widths are the start symbol.
    QCOMPARE(w.mid(0, 6), (QVector<int>{2, 1, 1, 2, 3, 2}));
    // Offset 24 skips 4 symbols of 6 elements (start plus three data), which lands on the check
    // symbol.
    QCOMPARE(w.mid(24, 6), (QVector<int>{1, 3, 2, 1, 3, 1}));
  }
};

QTEST_MAIN(TestFormat)
#include "test_format.moc"
