#include "assessments/custody/custodyscoring.h"

#include "foundation/settings/dmsharedini.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace hv::custody {

namespace {
const QString kGroup = QStringLiteral("CustodyAssesment");

QString text(const hv::db::DataSet &row, const char *field) {
  const hv::db::Field *f = row.findField(QLatin1String(field));
  return f ? f->asString() : QString();
}
}  // namespace

const std::array<CustodyItem, kItemCount> &CustodyItems() {
  static const std::array<CustodyItem, kItemCount> items{{
      {QStringLiteral("A"), QStringLiteral("A. Severity of Current Offense. (Score the most severe current or detainer charge)"),
       {}, QStringLiteral("ANSWERQUESTION1"), QStringLiteral("POINTSQUESTION1"), QStringLiteral("A"), 1},
      {QStringLiteral("B"),
       QStringLiteral("B. Severity of Prior Criminal Convictions.   (Score the most severe prior conviction in the past 7 years)"),
       {}, QStringLiteral("ANSWERQUESTION2"), QStringLiteral("POINTSQUESTION2"), QStringLiteral("B"), 1},
      {QStringLiteral("C"), QStringLiteral("C. History of Escape Attempts to Escape."), {},
       QStringLiteral("ANSWERQUESTION3"), QStringLiteral("POINTSQUESTION3"), QStringLiteral("C"), 1},
      {QStringLiteral("D"),
       QStringLiteral("D. History of Institutional Violence (Score the most serious documented incident in the past 10 years)"),
       {}, QStringLiteral("ANSWERQUESTION4"), QStringLiteral("POINTSQUESTION4"), QStringLiteral("D"), 1},
      {QStringLiteral("E"), QStringLiteral("E. Inmate Sexual Assault Risk Assessment"), {},
       QStringLiteral("ANSWERQUESTION55"), QStringLiteral("POINTSQUESTION55"), QStringLiteral("EE"), 1},
      {QStringLiteral("F"), QStringLiteral("F.  Prior Felony Convictions - Adult or Juvenile - (In the past 10 years)"), {},
       QStringLiteral("ANSWERQUESTION5"), QStringLiteral("POINTSQUESTION5"), QStringLiteral("E"), 2},
      {QStringLiteral("G"), QStringLiteral("G.  Drug / Alcohol History (in the past 5 years)"),
       QStringLiteral("G. Number of Disciplinary Reports (in the past 12 months):"), QStringLiteral("ANSWERQUESTION6"),
       QStringLiteral("POINTSQUESTION6"), QStringLiteral("F"), 2},
      {QStringLiteral("H"), QStringLiteral("H. Age"),
       QStringLiteral("H. Most Severe Disciplinary Report (in the past 12 months)."), QStringLiteral("ANSWERQUESTION7"),
       QStringLiteral("POINTSQUESTION7"), QStringLiteral("G"), 2},
      {QStringLiteral("I"), QStringLiteral("I.  Education"), QStringLiteral("I. Age"), QStringLiteral("ANSWERQUESTION8"),
       QStringLiteral("POINTSQUESTION8"), QStringLiteral("H"), 2},
      {QStringLiteral("J"), QStringLiteral("J. Employment"), QStringLiteral("J. Program Participation / Work Performance"),
       QStringLiteral("ANSWERQUESTION9"), QStringLiteral("POINTSQUESTION9"), QStringLiteral("I"), 2},
  }};
  return items;
}

QString PointCode(const CustodyItem &item, bool reclassification) {
  return reclassification ? item.code + u'a' : item.code;
}

Thresholds Thresholds::Read() {
  Thresholds t;
  if (!dtmSharedINI) return t;
  auto read = [](const char *key) { return dtmSharedINI->GetIntegerValue(kGroup, QLatin1String(key), 0); };
  t.highCustodyScore = read("HighCustodyScore");
  t.totalCustodyScoreMax = read("TotalCustodyScoreMax");
  t.totalCustodyScoreMed1 = read("HighCustodyScoreMed1");
  t.totalCustodyScoreMed2 = read("HighCustodyScoreMed2");
  t.totalCustodyScoreMin1 = read("HighCustodyScoreMin1");
  return t;
}

Sums Sum(const std::array<int, kItemCount> &points) {
  Sums s;
  for (int i = 0; i < kItemCount; ++i) (CustodyItems()[size_t(i)].subtotal == 1 ? s.subtotal1 : s.subtotal2) += points[size_t(i)];
  s.total = s.subtotal1 + s.subtotal2;
  return s;
}

std::array<int, kItemCount> PointsOf(const hv::db::DataSet &row) {
  std::array<int, kItemCount> points{};
  for (int i = 0; i < kItemCount; ++i) {
    const hv::db::Field *f = row.findField(CustodyItems()[size_t(i)].pointsColumn);
    points[size_t(i)] = f && !f->isNull() ? f->asInteger() : 0;
  }
  return points;
}

std::optional<QString> ScoredLevel(int subtotal1, int total, const Thresholds &t) {
  if (subtotal1 >= t.highCustodyScore || total >= t.totalCustodyScoreMax) return kMaximum;
  if (total >= t.totalCustodyScoreMed1 && total <= t.totalCustodyScoreMed2) return kMedium;
  if (total <= t.totalCustodyScoreMin1 && total != 0) return kMinimum;
  return std::nullopt;
}

QString FinalCustodyResult(bool overrideChecked, const QString &supervisorApproval, const QString &recommendedLevel,
                           const QString &finalCustodyLevel, const QString &custodyResult) {
  if (custodyResult.trimmed().isEmpty()) return kNotCalculatedYet;
  const QString approval = supervisorApproval.trimmed();
  if (overrideChecked && approval == QLatin1String("A")) return recommendedLevel;
  if (overrideChecked && approval == QLatin1String("D")) return finalCustodyLevel;
  return custodyResult;
}

Decision Decision::Of(const hv::db::DataSet &row) {
  Decision d;
  const hv::db::Field *o = row.findField(QStringLiteral("OVERRIDERECOMMENDED"));
  d.overrideRecommended = o && !o->isNull() && o->asBoolean();
  d.supervisorApproval = text(row, "SUPERVISORAPPROVAL");
  d.recommendedLevel = text(row, "RECOMMENDEDLEVEL");
  d.finalCustodyLevel = text(row, "FINALCUSTODYLEVEL");
  d.custodyResult = text(row, "CUSTODYRESULT");
  return d;
}

bool CustodyDecisionChanged(bool approveRight, bool newRecord, const Decision &prior, const Decision &now) {
  if (!approveRight) return false;
  if (newRecord) return true;
  return !(prior == now);
}

bool ObservationOutOfStep(const QString &result, bool low, bool close, bool high) {
  if (result == kMinimum) return !low;
  if (result == kMedium) return !close;
  if (result == kMaximum) return !high;
  return false;
}

QVector<QPair<QString, QVariant>> ObservationFlags(const QString &result) {
  return {{QStringLiteral("LOWOBSERVATION"), result == kMinimum},
          {QStringLiteral("CLOSEOBSERVATION"), result == kMedium},
          {QStringLiteral("HIGHOBSERVATION"), result == kMaximum}};
}

QString CurrentClassificationFromFlags(bool high, bool close, bool low) {
  QString level;
  if (high) level = QStringLiteral("Maximum");
  if (close) level = QStringLiteral("Medium");
  if (low) level = QStringLiteral("Minimum");
  return level;
}

QString ClassificationTypeText(const QString &type) {
  const QString t = type.trimmed();
  if (t == QLatin1String("R")) return QStringLiteral("Reclass");
  if (t == QLatin1String("I")) return QStringLiteral("Initial");
  if (t == QLatin1String("IM")) return QStringLiteral("Modified Initial");
  return {};
}

QString ApprovalStatusText(const QString &approval) {
  const QString a = approval.trimmed();
  if (a == QLatin1String("P")) return QStringLiteral("Pending");
  if (a == QLatin1String("A")) return QStringLiteral("Approved");
  if (a == QLatin1String("D")) return QStringLiteral("Disapproved");
  if (a == QLatin1String("F")) return QStringLiteral("Finished");
  return {};
}

}  // namespace hv::custody
