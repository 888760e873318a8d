#include <QTest>

#include "platform/sys/formatsettings.h"

using namespace hv::sys;

class TestFormatSettings : public QObject {
  Q_OBJECT
 private slots:
  void format_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short date") << "M/d/yyyy" << "3/4/2015";
    QTest::newRow("iso date") << "yyyy-mm-dd" << "2015-03-04";
    QTest::newRow("day first") << "dd.mm.yy" << "04.03.15";
    QTest::newRow("names") << "ddd dddd mmm mmmm" << "Wed Wednesday Mar March";
    QTest::newRow("minutes after hour") << "hh:mm:ss" << "14:05:09";
    QTest::newRow("12-hour clock") << "h:nn AMPM" << "2:05 PM";
    QTest::newRow("am/pm as written") << "h:nn am/pm" << "2:05 pm";
    QTest::newRow("a/p") << "hh:nn A/P" << "02:05 P";
    QTest::newRow("milliseconds") << "ss.zzz" << "09.007";
    QTest::newRow("literal") << "yyyy \"year\" 'mm'" << "2015 year mm";
    QTest::newRow("short date token") << "ddddd" << "3/4/2015";
    QTest::newRow("long date token") << "dddddd" << "Wednesday, March 4, 2015";
    QTest::newRow("c") << "c" << "3/4/2015 2:05:09 PM";
    QTest::newRow("t and tt") << "t|tt" << "2:05 PM|2:05:09 PM";
  }
  void format() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QDateTime v(QDate(2015, 3, 4), QTime(14, 5, 9, 7));
    QCOMPARE(formatDateTime(format, v, FormatSettings()), expected);
  }

  void currency_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("currencyFormat");
    QTest::addColumn<int>("negCurrFormat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("symbol first") << 1234.5 << 0 << 0 << "$1,234.50";
    QTest::newRow("symbol after, blank") << 12.0 << 3 << 0 << "12.00 $";
    QTest::newRow("negative in brackets") << -1234567.891 << 0 << 0 << "($1,234,567.89)";
    QTest::newRow("leading minus") << -5.0 << 0 << 1 << "-$5.00";
    QTest::newRow("trailing minus") << -5.0 << 0 << 3 << "$5.00-";
    QTest::newRow("rounds to zero") << -0.001 << 0 << 1 << "$0.00";
  }
  void currency() {
    QFETCH(double, value);
    QFETCH(int, currencyFormat);
    QFETCH(int, negCurrFormat);
    QFETCH(QString, expected);
    FormatSettings fs;
    fs.currencyFormat = currencyFormat;
    fs.negCurrFormat = negCurrFormat;
    QCOMPARE(formatCurrency(value, fs), expected);
  }

  void separators() {
    FormatSettings fs;
    fs.dateSeparator = u'-';
    fs.timeSeparator = u'.';
    QCOMPARE(formatDateTime(QStringLiteral("m/d/yyyy h:nn"), QDateTime(QDate(2015, 3, 4), QTime(9, 5)), fs),
             QStringLiteral("3-4-2015 9.05"));
  }

  void parse_data() {
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDate d(2015, 3, 4);
    QTest::newRow("m/d/yyyy") << "M/d/yyyy" << "3/4/2015" << QDateTime(d, QTime(0, 0));
    QTest::newRow("with time pm") << "M/d/yyyy" << "3/4/2015 2:05 PM" << QDateTime(d, QTime(14, 5));
    QTest::newRow("12 am") << "M/d/yyyy" << "3/4/2015 12:00:30 am" << QDateTime(d, QTime(0, 0, 30));
    QTest::newRow("24-hour time") << "M/d/yyyy" << "03/04/2015 23:59:59.5" << QDateTime(d, QTime(23, 59, 59, 5));
    QTest::newRow("day first") << "dd/mm/yyyy" << "04/03/2015" << QDateTime(d, QTime(0, 0));
    QTest::newRow("year first") << "yyyy-mm-dd" << "2015-03-04 14:05:00" << QDateTime(d, QTime(14, 5));
    QTest::newRow("four-digit year first in any format") << "M/d/yyyy" << "2015-03-04" << QDateTime(d, QTime(0, 0));
    QTest::newRow("time alone") << "M/d/yyyy" << "14:05" << QDateTime(QDate(1899, 12, 30), QTime(14, 5));
  }
  void parse() {
    QFETCH(QString, shortDate);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    FormatSettings fs;
    fs.shortDateFormat = shortDate;
    QCOMPARE(strToDateTime(text, fs), expected);
  }

  void twoDigitYears() {
    const int year = QDate::currentDate().year();
    const QDateTime v = strToDateTime(QStringLiteral("1/2/%1").arg(year % 100, 2, 10, QChar(u'0')), FormatSettings());
    QCOMPARE(v.date().year(), year);
    const int old = (year - 60) % 100;
    QCOMPARE(strToDateTime(QStringLiteral("1/2/%1").arg(old, 2, 10, QChar(u'0')), FormatSettings()).date().year(),
             year - 60 + 100);
  }

  void rejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "yesterday";
    QTest::newRow("no such day") << "2/30/2015";
    QTest::newRow("bad time") << "3/4/2015 25:00";
    QTest::newRow("13 pm") << "3/4/2015 13:00 PM";
    QTest::newRow("trailing junk") << "3/4/2015x";
    QTest::newRow("empty") << "";
  }
  void rejects() {
    QFETCH(QString, text);
    try {
      strToDateTime(text, FormatSettings());
      QFAIL("accepted");
    } catch (const ConvertError &e) {
      QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid date and time").arg(text));
    }
  }
};

QTEST_GUILESS_MAIN(TestFormatSettings)
#include "test_formatsettings.moc"
