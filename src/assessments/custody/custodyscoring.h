#pragma once
// The custody classification's scoring: the ten scored items with their
// columns and point codes, the subtotals and total, the custody level the
// thresholds give, the level that applies after an override decision, the
// completeness and change tests, and the booking's security housing flags
// that follow a level. Pure rules; the classification window binds them to
// its row.
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

namespace hv::db {
class DataSet;
}

namespace hv::custody {

inline const QString kMinimum = QStringLiteral("MINIMUM");
inline const QString kMedium = QStringLiteral("MEDIUM");
inline const QString kMaximum = QStringLiteral("MAXIMUM");
inline const QString kNotCalculatedYet = QStringLiteral("Not Calculated Yet");

// One scored item.
struct CustodyItem {
  QString letter;          // "A" .. "J" as printed
  QString caption;         // the initial classification's caption
  QString reclassCaption;  // a reclassification's caption
  QString answerColumn;    // ANSWERQUESTIONn
  QString pointsColumn;    // POINTSQUESTIONn
  QString code;            // point code of an initial classification
  int subtotal;            // 1 (items A-E) or 2 (items F-J)
};

inline constexpr int kItemCount = 10;
// Items A to J in screen order.
const std::array<CustodyItem, kItemCount> &CustodyItems();

// The code whose answers the item offers: a reclassification reads its
// points under the code with "a" appended ("A" -> "Aa", "EE" -> "EEa").
QString PointCode(const CustodyItem &item, bool reclassification);

// Thresholds of the shared settings "CustodyAssesment" (each 0 unless set).
struct Thresholds {
  int highCustodyScore = 0;       // HighCustodyScore
  int totalCustodyScoreMax = 0;   // TotalCustodyScoreMax
  int totalCustodyScoreMed1 = 0;  // HighCustodyScoreMed1
  int totalCustodyScoreMed2 = 0;  // HighCustodyScoreMed2
  int totalCustodyScoreMin1 = 0;  // HighCustodyScoreMin1
  // Read through the shared settings module (all 0 without it).
  static Thresholds Read();
};

struct Sums {
  int subtotal1 = 0;  // items A-E
  int subtotal2 = 0;  // items F-J
  int total = 0;
};
// The sums of the ten items' points, in CustodyItems() order.
Sums Sum(const std::array<int, kItemCount> &points);
// The points of the row's ten points columns (a null column reads 0).
std::array<int, kItemCount> PointsOf(const hv::db::DataSet &row);

// The scored level of a subtotal 1 and a total: MAXIMUM when subtotal 1
// reaches the high score or the total the maximum total; else MEDIUM
// within the medium band; else MINIMUM up to the minimum bound (never
// for 0); nothing when the total falls in no band. Bounds are inclusive.
std::optional<QString> ScoredLevel(int subtotal1, int total, const Thresholds &t);

// The level that applies after the override decision: the recommended
// level of an approved override, the final level of a disapproved one,
// else the scored level; "Not Calculated Yet" while the classification
// was never scored.
QString FinalCustodyResult(bool overrideChecked, const QString &supervisorApproval, const QString &recommendedLevel,
                           const QString &finalCustodyLevel, const QString &custodyResult);

// The values of a classification that decide whether saving offers to
// update the booking's security housing flags.
struct Decision {
  bool overrideRecommended = false;
  QString supervisorApproval, recommendedLevel, finalCustodyLevel, custodyResult;
  static Decision Of(const hv::db::DataSet &row);
  bool operator==(const Decision &) const = default;
};
bool CustodyDecisionChanged(bool approveRight, bool newRecord, const Decision &prior, const Decision &now);

// The booking's observation flags as a level: out of step when the flag of
// the level is not set (a result other than the three levels never is).
bool ObservationOutOfStep(const QString &result, bool low, bool close, bool high);
// The booking's LOWOBSERVATION, CLOSEOBSERVATION and HIGHOBSERVATION for
// a level, in that order.
QVector<QPair<QString, QVariant>> ObservationFlags(const QString &result);
// The booking's current classification from its flags, in mixed case
// ("Maximum", "Medium", "Minimum"; the last set flag of HIGH, CLOSE, LOW
// in that order wins); empty when none is set.
QString CurrentClassificationFromFlags(bool high, bool close, bool low);

// The description of a classification type and of an approval letter.
QString ClassificationTypeText(const QString &type);
QString ApprovalStatusText(const QString &approval);

}  // namespace hv::custody
