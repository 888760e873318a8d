/*
 * Holds the question lists of the housing and PREA interviews and the helpers that act on the
 * current row of an assessment data set. Each question is a group of tick columns, and
 * ExclusiveAnswer keeps only one of them set. The PREA list is built from the housing list by
 * dropping the groups named in preaLeavesOut and adding questions of its own. Other helpers fill
 * in a new row's keys and stamps, store or drop a pending edit on close or before printing, and
 * check the officer's rights and write the print audit row through TdtmKarrow.
 */
#include "assessments/assessmentrecord.h"

#include <QDateTime>

#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "foundation/db/posttransaction.h"
#include "platform/db/dataset.h"
#include "platform/db/heldedit.h"
#include "platform/db/sqldialect.h"

using hv::db::DataSet;
using hv::db::DataSetState;

namespace hv::assessments {

namespace {

// "Yes" maps to the first column and "No" to the second, so first() of a yesNo group is always its
// yes column.
TAnswerGroup yesNo(const char *question, const char *yes, const char *no) {
  return TAnswerGroup{QString::fromUtf8(question),
                      {TAnswerOption{QStringLiteral("Yes"), QLatin1String(yes)},
                       TAnswerOption{QStringLiteral("No"), QLatin1String(no)}}};
}

// Options keep the order they are given in, e.g. the escape-risk list yields Low, Medium, High
// with Low as first().
TAnswerGroup choice(const char *question, std::initializer_list<std::pair<const char *, const char *>> options) {
  TAnswerGroup g{QString::fromUtf8(question), {}};
  for (const auto &o : options) g.options.push_back(TAnswerOption{QLatin1String(o.first), QLatin1String(o.second)});
  return g;
}

// The questions of the housing interview that the PREA version leaves out.
const QStringList &preaLeavesOut() {
  // Matched only against the first (yes) column of each housing group, case-sensitively, so an
  // entry must be a yes column exactly as spelled there; "MEDPROBLEMS" drops the whole
  // medical-problems group.
  static const QStringList columns{QStringLiteral("ALCOHOLDRINK"),     QStringLiteral("ALCOHOL_DT_BLOWOUTS"),
                                   QStringLiteral("DRUGSUSE"),         QStringLiteral("MEDPROBLEMS"),
                                   QStringLiteral("MEDSTAKEN"),        QStringLiteral("HEADINJURY"),
                                   QStringLiteral("PHYSICALIMPAIRED"), QStringLiteral("MEDSMENTALHEALTH"),
                                   QStringLiteral("CARENERVES"),       QStringLiteral("SUICIDE_THOUGHT"),
                                   QStringLiteral("SUICIDE_ATTEMPTED")};
  return columns;
}

}  // namespace

// Column names in option order, e.g. the GED group gives {"GEDCLASS", "NOGED"}.
QStringList TAnswerGroup::columns() const {
  QStringList c;
  for (const TAnswerOption &o : options) c << o.column;
  return c;
}

const QList<TAnswerGroup> &HousingInterviewGroups() {
  // Built once on first call; PreaInterviewGroups keeps this order for the groups it takes over.
  static const QList<TAnswerGroup> groups{
      yesNo("Are you a resident of the county?", "CTYRESIDENT", "CTYRESIDNO"),
      choice("Marital Status:", {{"Single", "M_SINGLE"}, {"Married", "M_MARRIED"}, {"Divorced", "M_DIVORCED"}}),
      yesNo("Have you been arrested before?", "ARREST_BEFORE", "ARREST_BEFORENO"),
      yesNo("Have you ever been in prison?", "PRISON_BEFORE", "PRISON_BEFORENO"),
      yesNo("Have you ever escaped/walked away from custody?", "ESCAPED", "ESCAPEDNO"),
      yesNo("Have you ever been an informant to Law Enforcement?", "INFORMANT", "INFORMANTNO"),
      yesNo("Can you read and write?", "READ_WRITE", "READ_WRITENO"),
      yesNo("Ages 18 - 21 High School Diploma or GED?", kDiplomaYes, kDiplomaNo),
      yesNo("If No, ESE?", kEseYes, kEseNo),
      yesNo("Are you currently employed?", "EMPLOYED", "EMPLOYEDNO"),
      choice("Type of Discharge:", {{"Honorable", "DISCHARGE_HONORABLE"},
                                    {"Dishonorable", "DISCHARGE_DISHONORABLE"},
                                    {"General", "DISCHARGE_GENERAL"},
                                    {"Medical", "DISCHARGE_MEDICAL"}}),
      yesNo("GED", "GEDCLASS", "NOGED"),
      yesNo("AA", "AA", "NOAA"),
      yesNo("NA", "NA", "NONA"),
      yesNo("Do you drink alcohol?", "ALCOHOLDRINK", "ALCOHOLDRINKNO"),
      yesNo("Ever had DTs or blackouts?", "ALCOHOL_DT_BLOWOUTS", "ALCOHOL_DT_BLOWOUTSNO"),
      yesNo("Do you use drugs?", "DRUGSUSE", "DRUGSUSENO"),
      yesNo("Do you have any medical problems?", "MEDPROBLEMS", "MEDPROBLEMSNO"),
      yesNo("Are you currently taking any medications?", "MEDSTAKEN", "MEDSTAKENNO"),
      yesNo("Have you ever had a head injury or a seizure?", "HEADINJURY", "HEADINJURYNO"),
      yesNo("Do you have any physical impairments?", "PHYSICALIMPAIRED", "PHYSICALIMPAIREDNO"),
      yesNo("Are you able to work at this facility if directed to do so:", "FACWORK", "FACWORKNO"),
      yesNo("Are you currently or have you ever taken medication for mental health reasons?", "MEDSMENTALHEALTH",
            "MEDSMENTALHEALTHNO"),
      yesNo("Have you ever been under care for your nerves or emotional crisis?", "CARENERVES", "CARENERVESNO"),
      yesNo("Have you ever thought about suicide?", "SUICIDE_THOUGHT", "SUICIDE_THOUGHTNO"),
      yesNo("Have you ever attempted suicide?", "SUICIDE_ATTEMPTED", "SUICIDE_ATTEMPTEDNO"),
      yesNo("Co-Defendent", "KNOWCODEFEND_INJAIL", "KNOWCODEFEND_INJAIL_NO"),
      yesNo("Enemy", "KNOWNENEMY_INJAIL", "KNOWNENEMY_INJAIL_NO"),
      yesNo("Other", "KNOWOTHER_INJAIL", "KNOWOTHER_INJAIL_N0"),
      yesNo("Do you have any  past/present gang affiliations?", "GANGAFFIL", "GANGAFFILNO"),
      yesNo("Cooperative", "ATTITUDE_COOPERATIVE", "ATTITUDE_COOPERATIVENO"),
      yesNo("Fair", "ATTITUDE_FAIR", "ATTITUDE_FAIRNO"),
      yesNo("Agitated", "ATTITUDE_AGITATED", "ATTITUDE_AGITATEDNO"),
      yesNo("Poor", "ATTITUDE_POOR", "ATTITUDE_POORNO"),
      yesNo("Hostile", "ATTITUDE_HOSTILE", "ATTITUDE_HOSTILENO"),
      yesNo("Other", "ATTITUDE_OTHER", "ATTITUDE_OTHERNO"),
      choice("Escape Risk (Charges/History):",
             {{"Low", "ESCAPERISK_LOW"}, {"Medium", "ESCAPERISK_MEDIUM"}, {"High", "ESCAPERISK_HIGH"}}),
      choice("CASEWORKER IMPRESSION", {{"Low", "CASEWORKER_IMPRESSION_LOW"},
                                       {"Medium", "CASEWORKER_IMPRESSION_MEDIUM"},
                                       {"High", "CASEWORKER_IMPRESSION_HIGH"},
                                       {"Highest", "CASEWORKER_IMPRESSION_HIGHEST"}}),
      yesNo("Is the Detainee / Inmate small physical stature (males 5'6 or less and / or 140lbs or less) ? 115.41d",
            "SmallPhysicalStatureYes", "SmallPhysicalStatureNo"),
      choice("CLASSIFICATION", {{"Minimum", "CLASS_MINIMUM"},
                                {"Medium", "CLASS_MEDIUM"},
                                {"High", "CLASS_HIGH"},
                                {"Maximum", "CLASS_MAXIMUM"}}),
  };
  return groups;
}

const QList<TAnswerGroup> &PreaInterviewGroups() {
  // Runs once. The 40 housing groups minus the 11 left out leave 29, and with the 9 added here the
  // PREA list holds 38.
  static const QList<TAnswerGroup> groups = [] {
    QList<TAnswerGroup> g;
    // first() is always valid here because every group comes from yesNo or choice with at least
    // one option.
    for (const TAnswerGroup &group : HousingInterviewGroups())
      if (!preaLeavesOut().contains(group.options.first().column)) g.push_back(group);
    g << yesNo("Do you have any pending cases or charge in any other County?", "PendingCharges", "PendingChargesNo")
      << yesNo("Have you ever been Employed by a Law Enformcement Agency?", "LawEnforcementEmployed",
               "LawEnforcementEmployedNO")
      << yesNo("JASA", "JASAYes", "JASANo") << yesNo("Are you homosexual?", "HomosexualYes", "HomosexualNo")
      << yesNo("Do you feel threatened and/or are you in fear for your personal  safety?",
               "FeelAtRiskOfYourPersonalSafetyYes", "FeelAtRiskOfYourPersonalSafetyNo")
      << yesNo("Have you ever been sexually assaulted?", "SEXABUSEINPRISION", "SEXABUSEINPRISIONNO")
      << yesNo("Have you ever participated in sexually assaulting another person?",
               "SexuallyAssaultedAnotherPersonYes", "SexuallyAssaultedAnotherPersonNo")
      << yesNo("Have you been classified as a sexual perdator or offender?", "SEXCONVICTION", "SEXCONVICTIONNO")
      << yesNo("Based on the interview, this inmate is determined to be risk to commit sexual assault or to be at "
               "risk of being victimized.",
               "RiskOfCommitSexualAssaultOrBeingVictimizedYes", "RiskOfCommitSexualAssaultOrBeingVictimizedNo");
    return g;
  }();
  return groups;
}

// Linear, case-insensitive search over every option; the first match wins. The two "Other"
// questions use different columns, so they never collide. The returned pointer points into the
// static list, so it stays valid. Returns nullptr when no option matches.
const TAnswerGroup *GroupOfColumn(const QList<TAnswerGroup> &groups, const QString &column) {
  for (const TAnswerGroup &g : groups)
    for (const TAnswerOption &o : g.options)
      if (o.column.compare(column, Qt::CaseInsensitive) == 0) return &g;
  return nullptr;
}

// A missing field or a NULL value counts as not ticked, so a query without the column reads as
// unanswered instead of failing.
bool IsTicked(const DataSet &row, const QString &column) {
  const hv::db::Field *f = row.findField(column);
  return f && !f->isNull() && f->asBoolean();
}

// Columns that are already false are skipped, and NULL columns are written false. The row is put
// into edit only when something must be written, so a browsing row with nothing to clear stays
// browsing.
void ClearColumns(DataSet &row, const QStringList &columns) {
  for (const QString &c : columns) {
    hv::db::Field &f = row.fieldByName(c);
    if (!f.isNull() && !f.asBoolean()) continue;
    if (row.state() != DataSetState::Edit && row.state() != DataSetState::Insert) row.edit();
    f.setValue(false);
  }
}

// Only the other options are cleared; the chosen column itself is not set here. Choosing
// "m_married" clears M_SINGLE and M_DIVORCED.
void ExclusiveAnswer(DataSet &row, const TAnswerGroup &group, const QString &chosen) {
  QStringList others;
  for (const TAnswerOption &o : group.options)
    if (o.column.compare(chosen, Qt::CaseInsensitive) != 0) others << o.column;
  ClearColumns(row, others);
}

// Clears the diploma "No" answer and both ESE answers, since the ESE question follows only a "No".
// The diploma "Yes" column is left as it is.
void DiplomaAnswered(DataSet &row) {
  ClearColumns(row, {QLatin1String(kDiplomaNo), QLatin1String(kEseYes), QLatin1String(kEseNo)});
}

// The ESE answers stay locked while diploma "Yes" is ticked, which matches DiplomaAnswered
// clearing them.
bool EseLockedByDiploma(const DataSet &row) { return IsTicked(row, QLatin1String(kDiplomaYes)); }

// An empty reason means the assessment may be edited; the booking-level reasons are checked
// together with the add/edit assessment right.
QString AssessmentViewOnlyReason(const TdtmKarrow &dm) {
  return BookingViewOnlyReason(dm, {dm.xsAddEditAssessmentAccess});
}
bool CanEditAssessment(const TdtmKarrow &dm) { return AssessmentViewOnlyReason(dm).isEmpty(); }
// The print right must be exactly "FA"; any other value, including an empty one, refuses printing.
bool CanPrintAssessment(const TdtmKarrow &dm) { return dm.xsPrintAssessmentAccess == QLatin1String("FA"); }

// Does nothing unless the row is inserting, so a reopened assessment keeps its keys and stamps.
// The date is stored at midnight. The time is stored on the dialect's time-only date with
// milliseconds dropped, so 14:05:37.812 becomes 14:05:37.
void InitializeNewAssessment(DataSet &row, const QString &bookNo, const QString &mniNo) {
  if (row.state() != DataSetState::Insert) return;
  const QDateTime now = QDateTime::currentDateTime();
  row.fieldByName(QStringLiteral("BOOKNO")).setValue(bookNo);
  row.fieldByName(QStringLiteral("ECSOID")).setValue(mniNo);
  row.fieldByName(QStringLiteral("ASSESSDATE")).setValue(QDateTime(now.date(), QTime(0, 0)));
  const QTime t = now.time();
  row.fieldByName(QStringLiteral("ASSESSTIME"))
      .setValue(QDateTime(hv::db::timeOnlyDate(), QTime(t.hour(), t.minute(), t.second())));
}

// A browsing row gives Nothing. An editing row is posted only with the edit right, a pending
// change, and either an insert or a modification. Otherwise it is cancelled: an edit opened but
// left untouched gives Cancelled.
TCloseOutcome FinishAssessmentOnClose(DataSet &row, bool canEdit) {
  const DataSetState state = row.state();
  if (state != DataSetState::Edit && state != DataSetState::Insert) return TCloseOutcome::Nothing;
  // An edit held since the booking was found gone elsewhere cannot be
  // stored (the officer was told): it is dropped.
  if (canEdit && hv::db::changePending(row) && (state == DataSetState::Insert || row.modified())) {
    // Stored as every editor stores its record: a row another workstation
    // changed meanwhile is refused once and read again under the lock,
    // with the officer's answers over it, so that the next save rests on
    // the row as stored instead of being refused again.
    auto *q = dynamic_cast<TNvMSQuery *>(&row);
    // The transactional post is used only when the row is a TNvMSQuery on a TNvSQLDatabase
    // connection; any other data set falls back to a plain post.
    auto *db = q ? dynamic_cast<TNvSQLDatabase *>(q->connection()) : nullptr;
    if (q && db)
      PostInTransaction(*db, *q);
    else
      row.post();
    return TCloseOutcome::Posted;
  }
  row.cancel();
  return TCloseOutcome::Cancelled;
}

// With the edit right and a change, the row is posted and reopened for edit, so the form stays
// editable after printing. Without the right, any pending edit is cancelled. With the right and a
// change but no transactional connection, it is posted plainly and left browsing. With the right
// and no change, the row is not touched.
void StoreInterviewForPrint(DataSet &row, bool canEdit) {
  auto *q = dynamic_cast<TNvMSQuery *>(&row);
  auto *db = q ? dynamic_cast<TNvSQLDatabase *>(q->connection()) : nullptr;
  const DataSetState state = row.state();
  const bool changed =
      hv::db::changePending(row) && (state == DataSetState::Insert || (state == DataSetState::Edit && row.modified()));
  if (canEdit && changed && q && db) {
    PostInTransactionAndEdit(*db, *q);
    return;
  }
  if (!canEdit || (changed && !(q && db))) FinishAssessmentOnClose(row, canEdit);
}

// With bookNo "123" the caption ends "Book No # [123 ]", with a space before the closing bracket.
QString AssessmentCaption(const QString &fullName, const QString &bookNo) {
  return QStringLiteral("Inmate Assessment For Housing/Needs/Worker Of Inmate: [") + fullName +
         QStringLiteral("] Book No # [") + bookNo + QStringLiteral(" ]");
}

// The audit keys are the row's BOOKNO and ECSOID with an empty third key, logged against
// kAssessmentTable as a print event.
void WriteAssessmentPrintAudit(TdtmKarrow &dm, const DataSet &row, const QString &note) {
  dm.WriteKarrowTransLog(row.fieldByName(QStringLiteral("BOOKNO")).asString(),
                         row.fieldByName(QStringLiteral("ECSOID")).asString(), QString(), note,
                         QLatin1String(kAssessmentTable), etPrint);
}

}  // namespace hv::assessments
