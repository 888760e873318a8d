// The custody classification's rules: the level the thresholds give a
// subtotal and a total, the level after an override decision, the point
// codes of an initial classification and of a reclassification, the
// change test and the booking's security housing flags.
#include <QTest>

#include "assessments/custody/custodyscoring.h"

using namespace hv::custody;

namespace {
// The site's thresholds that levels() scores against. Going by the rows below, a subtotal of items
// A to E at or above 12 is MAXIMUM whatever the total. Otherwise a total of 25 or more is MAXIMUM,
// 10 to 24 is MEDIUM and 1 to 7 is MINIMUM.
Thresholds site() {
  Thresholds t;
  t.highCustodyScore = 12;
  t.totalCustodyScoreMax = 25;
  t.totalCustodyScoreMed1 = 10;
  t.totalCustodyScoreMed2 = 24;
  t.totalCustodyScoreMin1 = 7;
  return t;
}
}  // namespace

class TestCustodyScoring : public QObject {
  Q_OBJECT
 private slots:
  void levels_data() {
    // Points in item order; the first five entries (A to E) make subtotal1 and the other five make
    // subtotal2.
    QTest::addColumn<QList<int>>("points");  // A B C D E F G H I J
    QTest::addColumn<QString>("level");
    QTest::newRow("A-E summing to 12") << QList<int>{4, 3, 2, 2, 1, 0, 0, 0, 0, 0} << kMaximum;
    // Subtotal1 of 11 stays under the high score of 12, so the total of 11 falls in the medium
    // band instead.
    QTest::newRow("A-E 11, total 11") << QList<int>{4, 3, 2, 1, 1, 0, 0, 0, 0, 0} << kMedium;
    QTest::newRow("total 25") << QList<int>{2, 2, 2, 2, 2, 3, 3, 3, 3, 3} << kMaximum;
    QTest::newRow("total 24") << QList<int>{2, 2, 2, 2, 2, 3, 3, 3, 3, 2} << kMedium;
    QTest::newRow("total 10") << QList<int>{2, 2, 0, 0, 0, 2, 2, 2, 0, 0} << kMedium;
    QTest::newRow("total 7") << QList<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0} << kMinimum;
    QTest::newRow("total 1") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1} << kMinimum;
    // Totals of 8 and 9 lie between Min1 (7) and Med1 (10), so ScoredLevel gives no value and
    // value_or turns that into an empty string.
    QTest::newRow("total 8: no band") << QList<int>{2, 2, 2, 2, 0, 0, 0, 0, 0, 0} << QString();
    QTest::newRow("total 9: no band") << QList<int>{2, 2, 2, 2, 0, 1, 0, 0, 0, 0} << QString();
    // A total of 0 also gets no level: the minimum band starts at 1, not 0.
    QTest::newRow("total 0: no band") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QString();
  }
  void levels() {
    QFETCH(QList<int>, points);
    QFETCH(QString, level);
    // Copies into the fixed-size array that Sum takes, so every row must carry exactly kItemCount
    // points.
    std::array<int, kItemCount> p{};
    for (int i = 0; i < kItemCount; ++i) p[size_t(i)] = points[i];
    const Sums s = Sum(p);
    QCOMPARE(s.subtotal1, points[0] + points[1] + points[2] + points[3] + points[4]);
    QCOMPARE(s.total, s.subtotal1 + s.subtotal2);
    QCOMPARE(ScoredLevel(s.subtotal1, s.total, site()).value_or(QString()), level);
  }

  // A default Thresholds scores every total as MAXIMUM, from 0 up to 40.
  void withoutThresholdsEveryTotalIsMaximum() {
    for (int total : {0, 3, 40}) QCOMPARE(ScoredLevel(0, total, Thresholds{}).value_or(QString()), kMaximum);
  }

  void finalResult_data() {
    QTest::addColumn<bool>("override");
    QTest::addColumn<QString>("approval");
    QTest::addColumn<QString>("recommended");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("scored");
    QTest::addColumn<QString>("result");
    // The rows below check these rules. Without the override box the scored level stands. An
    // approval takes the recommended level, even an empty one. A disapproval takes the final
    // level, and a pending approval keeps the scored one. An empty scored level always reads "Not
    // Calculated Yet".
    QTest::newRow("no override") << false << "F" << "" << "" << "MEDIUM" << "MEDIUM";
    QTest::newRow("approved") << true << "A" << "MAXIMUM" << "" << "MEDIUM" << "MAXIMUM";
    QTest::newRow("approved, no recommendation") << true << "A" << "" << "" << "MEDIUM" << "";
    QTest::newRow("disapproved") << true << "D" << "MAXIMUM" << "MINIMUM" << "MEDIUM" << "MINIMUM";
    QTest::newRow("pending") << true << "P" << "MAXIMUM" << "" << "MEDIUM" << "MEDIUM";
    QTest::newRow("never scored") << false << "" << "" << "" << "" << "Not Calculated Yet";
    QTest::newRow("never scored, approved") << true << "A" << "MAXIMUM" << "" << "" << "Not Calculated Yet";
    // An approval code of A is ignored when the override box is unticked.
    QTest::newRow("box unchecked, approval A") << false << "A" << "MAXIMUM" << "" << "MINIMUM" << "MINIMUM";
  }
  void finalResult() {
    QFETCH(bool, override);
    QFETCH(QString, approval);
    QFETCH(QString, recommended);
    QFETCH(QString, final);
    QFETCH(QString, scored);
    QFETCH(QString, result);
    QCOMPARE(FinalCustodyResult(override, approval, recommended, final, scored), result);
  }

  void pointCodes_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("reclass");
    QTest::addColumn<QString>("column");
    QTest::newRow("A") << 0 << "A" << "Aa" << "POINTSQUESTION1";
    QTest::newRow("D") << 3 << "D" << "Da" << "POINTSQUESTION4";
    QTest::newRow("E") << 4 << "EE" << "EEa" << "POINTSQUESTION55";
    QTest::newRow("F") << 5 << "E" << "Ea" << "POINTSQUESTION5";
    QTest::newRow("G") << 6 << "F" << "Fa" << "POINTSQUESTION6";
    QTest::newRow("J") << 9 << "I" << "Ia" << "POINTSQUESTION9";
  }
  void pointCodes() {
    QFETCH(int, item);
    QFETCH(QString, initial);
    QFETCH(QString, reclass);
    QFETCH(QString, column);
    const CustodyItem &i = CustodyItems()[size_t(item)];
    QCOMPARE(PointCode(i, false), initial);
    QCOMPARE(PointCode(i, true), reclass);
    QCOMPARE(i.pointsColumn, column);
  }

  void decisionChange() {
    Decision prior;
    prior.custodyResult = kMedium;
    Decision same = prior;
    // With the approve right, equal decisions count as changed only when the second flag is true.
    // A different custody result counts as changed on its own.
    QVERIFY(!CustodyDecisionChanged(true, false, prior, same));
    QVERIFY(CustodyDecisionChanged(true, true, prior, same));
    Decision other = prior;
    other.custodyResult = kMaximum;
    QVERIFY(CustodyDecisionChanged(true, false, prior, other));
    // Without the approve right nobody is asked.
    QVERIFY(!CustodyDecisionChanged(false, true, prior, other));
  }

  void observationFlags_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("low");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("outOfStep");
    // The flags are out of step when none is set, or when the one set does not match the result's
    // level. A result not yet calculated is never out of step.
    QTest::newRow("minimum, low set") << kMinimum << true << false << false << false;
    QTest::newRow("minimum, high set") << kMinimum << false << false << true << true;
    QTest::newRow("medium, close set") << kMedium << false << true << false << false;
    QTest::newRow("maximum, none set") << kMaximum << false << false << false << true;
    QTest::newRow("not calculated") << kNotCalculatedYet << false << false << false << false;
  }
  void observationFlags() {
    QFETCH(QString, result);
    QFETCH(bool, low);
    QFETCH(bool, close);
    QFETCH(bool, high);
    QFETCH(bool, outOfStep);
    QCOMPARE(ObservationOutOfStep(result, low, close, high), outOfStep);
  }

  void currentClassification() {
    QCOMPARE(CurrentClassificationFromFlags(true, false, false), QStringLiteral("Maximum"));
    QCOMPARE(CurrentClassificationFromFlags(false, true, false), QStringLiteral("Medium"));
    // HIGH and LOW observation both set: the last one tested wins.
    QCOMPARE(CurrentClassificationFromFlags(true, false, true), QStringLiteral("Minimum"));
    // With no flag set, the current classification is an empty string.
    QCOMPARE(CurrentClassificationFromFlags(false, false, false), QString());
  }
};

QTEST_MAIN(TestCustodyScoring)
#include "test_custodyscoring.moc"
