#include <QTest>

#include "foundation/text/reportnumber.h"

class TestReportNumber : public QObject {
  Q_OBJECT
 private slots:
  void recognition_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("lower case") << "so15abc123" << "so" << 8 << "123" << "SO15ABC000123";
    QTest::newRow("already normal") << "SO15KRN000123" << "SO" << 8 << "000123" << "SO15KRN000123";
    QTest::newRow("no sequence") << "SO15ABC" << "SO" << 0 << "" << "SO15ABC000000";
    QTest::newRow("digit in type code") << "SO15AB1" << "SO" << -1 << "" << "SO15AB1";
    QTest::newRow("no prefix") << "15ABC1" << "" << -1 << "" << "15ABC1";
    QTest::newRow("prefix of five") << "ABCDE15XYZ1" << "" << -1 << "" << "ABCDE15XYZ1";
    QTest::newRow("prefix of four") << "ABCD15XYZ1" << "ABCD" << 10 << "1" << "ABCD15XYZ000001";
    QTest::newRow("one-character prefix") << "K15KRN7" << "K" << 7 << "7" << "K15KRN000007";
    QTest::newRow("no digit") << "SMITH" << "" << -1 << "" << "SMITH";
    QTest::newRow("too short after prefix") << "SO15AB" << "SO" << -1 << "" << "SO15AB";
    QTest::newRow("one-digit year") << "SO1ABCD12" << "SO" << -1 << "" << "SO1ABCD12";
    QTest::newRow("letters in sequence") << "SO15KRNa12" << "SO" << 8 << "a12" << "SO15KRNA00012";
    QTest::newRow("long sequence kept") << "SO15KRN12345678" << "SO" << 8 << "12345678" << "SO15KRN12345678";
    QTest::newRow("empty") << "" << "" << -1 << "" << "";
  }
  void recognition() {
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(int, start);
    QFETCH(QString, sequence);
    QFETCH(QString, normalized);
    QCOMPARE(GetReportNumberPrefix(text), prefix);
    QCOMPARE(ReportNumberSequenceStart(text), start);
    QCOMPARE(IsReportNumber(text), start >= 0);
    QCOMPARE(GetReportNumberSequence(text), sequence);
    QCOMPARE(NormalizeReportNumber(text), normalized);
  }

  void split() {
    QString p = "x", y = "x", t = "x", s = "x";
    QVERIFY(!SplitReportNumber(QStringLiteral("15ABC1"), p, y, t, s));
    QCOMPARE(p + y + t + s, QStringLiteral("xxxx"));
    QVERIFY(SplitReportNumber(QStringLiteral("SO15KRN000123"), p, y, t, s));
    QCOMPARE(QStringList({p, y, t, s}), QStringList({"SO", "15", "KRN", "000123"}));
    QVERIFY(SplitReportNumber(QStringLiteral("SO15KRN"), p, y, t, s));
    QCOMPARE(s, QString());
  }

  void padding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << "123" << 6 << "000123";
    QTest::newRow("capitals stay in front") << "AB12" << 6 << "AB0012";
    QTest::newRow("small letters do not") << "ab12" << 6 << "00ab12";
    QTest::newRow("already long enough") << "1234567" << 6 << "1234567";
    QTest::newRow("empty") << "" << 6 << "000000";
    QTest::newRow("only capitals") << "ABC" << 5 << "ABC00";
  }
  void padding() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    PadLeftWithZeros(text, width);
    QCOMPARE(text, expected);
  }
};

QTEST_GUILESS_MAIN(TestReportNumber)
#include "test_reportnumber.moc"
