/*
 * Keeps one global sentencing module, which the constructor registers and SentencingNew() creates
 * on demand. Its eight queries all run on its own dbJAIL connection. UpdateWeekenderStatus counts
 * the booking's started, incomplete part-time cases and writes the weekender flag only when it
 * differs from the stored one. It then reopens the case list and calls UpdateInmateReleaseTime,
 * which takes the release time from the latest case end time and also writes only on a difference.
 * The constructor also reads the test clock from an optional ini file in the suite configuration
 * folder.
 */
#include "booking_data/dmSentencingNew.h"
#include "booking_data/ondemandmodule.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

#include "foundation/config/inifile.h"
#include "foundation/db/dbhelpers.h"
#include "platform/sys/formatsettings.h"
#include "platform/sys/sysinfo.h"

using hv::db::DataSet;

// The single instance the routines work on. The constructor sets it and the destructor clears it
// only while it still points at the object being destroyed.
TdtmSentencingNew *dtmSentencingNew = nullptr;

TdtmSentencingNew::TdtmSentencingNew(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJAIL(this) {
  // Registration comes first, so a later construction replaces the global.
  dtmSentencingNew = this;
  setObjectName(QStringLiteral("dtmSentencingNew"));
  // dbJAIL is set up under the suite's JAIL settings read through NvConfigInfo, and every query
  // defined below is bound to it.
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  // Names a query, binds it to dbJAIL and gives it its SQL. Callers fill the named parameters
  // (:BookNo and the like) before each open or execute.
  auto define = [this](TNvMSQuery &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJAIL);
    q.setSql(sql);
  };
  // MAX yields NULL when no case of the booking has an end time, so the release time derived from
  // it is NULL too.
  define(qryKRCase_MaxCaseEndTime, "qryKRCase_MaxCaseEndTime",
         SqlLines({"SELECT MAX (CaseEndTime) AS MaxCaseEndtime", "FROM KRCase (ReadUncommitted)",
                   "WHERE BookNo = :BookNo"}));
  // Any active, uncancelled case with no end time counts here, and a count of one or more keeps
  // the release time empty.
  define(qryKRCase_CountUnsentencedCases, "qryKRCase_CountUnsentencedCases",
         SqlLines({"SELECT COUNT(BookNo) AS NumberOfUnsentencedCases", "FROM KRCase (ReadUncommitted)",
                   "WHERE BookNo = :BookNo AND CaseEndTime IS NULL AND Cancel = 0 AND Active = 1"}));
  // UpdateInmateReleaseTime only asks whether this list is empty.
  define(qryKRCase_SelectAll, "qryKRCase_SelectAll",
         SqlLines({"SELECT BookNo, CaseNo, CaseInt, ECSOID, Active, Cancel, CaseGroup, CaseOrder, CaseStartTime,",
                   "  CaseEndTime, CaseTimeServed, CaseLength, CaseTimeWorked, CaseTimePerWeek, CaseCreditForTimeServed,",
                   "  CaseTimeCredited, CaseTimeRemaining, CasePartTimeFlag, CaseCompleteFlag, CaseDOCFlag,",
                   "  CaseGCGainTimeFlag, CaseExtraGainTimeFlag, CaseScheduleIn, CaseScheduleOut, UniqueKey",
                   "FROM KRCase", "WHERE BookNo = :BookNo", "ORDER BY CaseGroup, CaseOrder"}));
  define(qryKarrow_UpdateInmateReleaseTime, "qryKarrow_UpdateInmateReleaseTime",
         SqlLines({"UPDATE Karrow", "SET InmateReleaseTime = :InmateReleaseTime", "WHERE BookNo = :BookNo"}));
  // A part-time case counts only once it has started (CaseStartTime at or before :CurrentTime) and
  // only while it is not complete.
  define(qryKRCase_PartTimeCaseCount, "qryKRCase_PartTimeCaseCount",
         SqlLines({"SELECT COUNT (BOOKNO) AS PartTimeCaseCount", "FROM KRCase (ReadUncommitted)",
                   "WHERE BookNo = :BookNo AND CasePartTimeFlag = 1 AND CaseStartTime <= :CurrentTime AND "
                   "CaseCompleteFlag = 0"}));
  define(qryKarrow_UpdateWeekenderFlag, "qryKarrow_UpdateWeekenderFlag",
         SqlLines({"UPDATE Karrow", "SET WeekEnEr = :WeekenderStatus", "WHERE BookNo = :BookNo"}));
  define(qryCheckInOut_CheckIn, "qryCheckInOut_CheckIn",
         SqlLines({"INSERT INTO CheckInOut (BookNo, CheckInOutId, CheckInTime, CheckInReasonCode, CheckInOfficerName,",
                   "  CheckInOfficerNumber, UniqueKey)",
                   "VALUES (:BookNo, :CheckInOutId, :CheckInTime, :CheckInReasonCode, :CheckInOfficerName,",
                   "  :CheckInOfficerNumber, :UniqueKey)"}));
  // Closes every row of the booking that still has no CheckOutTime, not one row chosen by its id.
  define(qryCheckInOut_CheckOut, "qryCheckInOut_CheckOut",
         SqlLines({"UPDATE CheckInOut", "SET CheckOutTime = :CheckOutTime, CheckOutReasonCode = :CheckOutReasonCode,",
                   "  CheckOutOfficerName = :CheckOutOfficerName, CheckOutOfficerNumber = :CheckOutOfficerNumber",
                   "WHERE BookNo = :BookNo AND CheckOutTime IS NULL"}));

  // With no ini path configured, the test clock is the default. Otherwise SentencingTest.Ini is
  // looked up in the ini's folder.
  const QString ini = NvConfigInfo.NolvaneIni();
  TestTime = ReadTestTime(ini.isEmpty() ? QString() : QFileInfo(ini).absolutePath());
}

TdtmSentencingNew::~TdtmSentencingNew() {
  // Destroying an older instance leaves a newer registered one in place.
  if (dtmSentencingNew == this) dtmSentencingNew = nullptr;
}

TdtmSentencingNew &SentencingNew() { return OnDemandModule(dtmSentencingNew); }

QDateTime TdtmSentencingNew::DefaultTestTime() { return QDateTime(QDate(1973, 9, 26), QTime(7, 11)); }

QDateTime TdtmSentencingNew::ReadTestTime(const QString &configFolder) {
  // Every failure gives the default rather than an error: no folder, no file found, a file that
  // does not load, a blank value, a parse that throws or an invalid result.
  if (configFolder.isEmpty()) return DefaultTestTime();
  const QString file = hv::sys::findEntryNoCase(configFolder, QStringLiteral("SentencingTest.Ini"));
  if (file.isEmpty()) return DefaultTestTime();
  hv::config::IniFile ini;
  if (!ini.load(file)) return DefaultTestTime();
  const QString text = ini.readString(QStringLiteral("Section1"), QStringLiteral("TestTime"));
  if (text.trimmed().isEmpty()) return DefaultTestTime();
  try {
    // strToDateTime may throw on text it cannot read, and the catch below turns that into the
    // default as well.
    const QDateTime value = hv::sys::strToDateTime(text);
    return value.isValid() ? value : DefaultTestTime();
  } catch (const std::exception &) {
    return DefaultTestTime();
  }
}

namespace {

// The booking's stored `column`; none when no current booking has the
// number (nothing to write then).
std::optional<QVariant> storedBookingValue(TdtmSentencingNew &m, const char *column, const QString &BookNo) {
  const auto rs = m.dbJAIL.select(
      QStringLiteral("SELECT %1 FROM Karrow (ReadUncommitted) WHERE BookNo = :BookNo").arg(QLatin1String(column)),
      {{QStringLiteral("BookNo"), BookNo}});
  // Only exactly one row counts as found. No row, or several, gives none, and the callers then
  // write nothing.
  if (rs.rows.size() != 1) return std::nullopt;
  return rs.rows[0][0];
}

// An invalid QVariant and a SQL NULL count the same.
bool empty(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool sameMoment(const QVariant &stored, const QVariant &computed) {
  // Two empties match, while one empty and one set value never do. Example: a stored NULL with a
  // computed NULL is true, so nothing is written. A stored NULL with a computed end time is false.
  if (empty(stored) || empty(computed)) return empty(stored) && empty(computed);
  const QDateTime a = stored.toDateTime(), b = computed.toDateTime();
  // Both values are compared as date-times when both convert. Otherwise they are compared by their
  // text.
  return a.isValid() && b.isValid() ? a == b : stored.toString() == computed.toString();
}

}  // namespace

// The weekender flag and the expected release time follow the booking's
// cases: each is written only when it differs from the one stored, so that
// opening and closing a booking nobody changed writes nothing.
void TdtmSentencingNew::UpdateWeekenderStatus(const QString &BookNo) {
  // Works on the global instance, not necessarily on this, as OpenCaseList and
  // UpdateInmateReleaseTime do too.
  TdtmSentencingNew &m = SentencingNew();
  // The query is closed before its parameters change and reopened so that it runs with them.
  m.qryKRCase_PartTimeCaseCount.close();
  m.qryKRCase_PartTimeCaseCount.paramByName(QStringLiteral("BookNo")).value = BookNo;
  // The count depends on the current time, so a part-time case starting later does not yet make
  // the booking a weekender.
  m.qryKRCase_PartTimeCaseCount.paramByName(QStringLiteral("CurrentTime")).value = QDateTime::currentDateTime();
  m.qryKRCase_PartTimeCaseCount.open();
  // Example: one started, incomplete part-time case gives a count of 1, so weekender is true. A
  // count of 0 gives false.
  const bool weekender = m.qryKRCase_PartTimeCaseCount.fieldByName(QStringLiteral("PartTimeCaseCount")).asInteger() >= 1;
  const std::optional<QVariant> stored = storedBookingValue(m, "WeekEnEr", BookNo);
  // Nothing is written when the booking is not found or the stored flag already equals the
  // computed one. A stored NULL is always replaced, even by false.
  if (stored && (empty(*stored) || stored->toBool() != weekender)) {
    m.qryKarrow_UpdateWeekenderFlag.paramByName(QStringLiteral("WeekenderStatus")).value = weekender;
    m.qryKarrow_UpdateWeekenderFlag.paramByName(QStringLiteral("BookNo")).value = BookNo;
    ExecSQL(&m.qryKarrow_UpdateWeekenderFlag);
  }
  m.qryKRCase_PartTimeCaseCount.close();
  // The case list is reopened for this booking before UpdateInmateReleaseTime, which tests whether
  // it is empty.
  m.OpenCaseList(BookNo);
  m.UpdateInmateReleaseTime(BookNo);
}

void TdtmSentencingNew::OpenCaseList(const QString &BookNo) {
  TdtmSentencingNew &m = SentencingNew();
  m.qryKRCase_SelectAll.close();
  m.qryKRCase_SelectAll.paramByName(QStringLiteral("BookNo")).value = BookNo;
  m.qryKRCase_SelectAll.open();
}

void TdtmSentencingNew::UpdateInmateReleaseTime(const QString &BookNo) {
  TdtmSentencingNew &m = SentencingNew();
  SetParamsAndOpen(&m.qryKRCase_MaxCaseEndTime, QStringLiteral("BookNo"), BookNo);
  SetParamsAndOpen(&m.qryKRCase_CountUnsentencedCases, QStringLiteral("BookNo"), BookNo);
  // Both aggregates are read first, and both queries are closed before any write.
  const QVariant newest = m.qryKRCase_MaxCaseEndTime.fieldByName(QStringLiteral("MaxCaseEndtime")).value();
  const int unsentenced =
      m.qryKRCase_CountUnsentencedCases.fieldByName(QStringLiteral("NumberOfUnsentencedCases")).asInteger();
  m.qryKRCase_MaxCaseEndTime.close();
  m.qryKRCase_CountUnsentencedCases.close();
  // Reuses the case list when it is already open, as UpdateWeekenderStatus leaves it. Otherwise it
  // is opened here.
  if (!m.qryKRCase_SelectAll.active()) m.OpenCaseList(BookNo);
  // Example: two cases, one with no end time, give unsentenced = 1, so the target is NULL. When
  // every case has ended and the latest ends at E, the target is E. With no cases the list is
  // empty and the target is NULL.
  const bool open = unsentenced >= 1 || m.qryKRCase_SelectAll.isEmpty();
  const std::optional<QVariant> stored = storedBookingValue(m, "InmateReleaseTime", BookNo);
  // Returns without writing when the booking is not found or the stored release time already
  // matches the target.
  if (!stored || sameMoment(*stored, open ? QVariant() : newest)) return;
  m.qryKarrow_UpdateInmateReleaseTime.paramByName(QStringLiteral("InmateReleaseTime")).value =
      open ? QVariant() : newest;
  m.qryKarrow_UpdateInmateReleaseTime.paramByName(QStringLiteral("BookNo")).value = BookNo;
  ExecSQL(&m.qryKarrow_UpdateInmateReleaseTime);
}
