#include "foundation/settings/dmsharedini.h"

#include "foundation/settings/sharedinitable.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

using hv::db::DbError;

TdtmSharedINI *dtmSharedINI = nullptr;

TdtmSharedINI::TdtmSharedINI(QObject *owner) : QObject(owner), NvConfigInfo(this), dbCFG(this) {
  setObjectName(QStringLiteral("dtmSharedINI"));
  dtmSharedINI = this;
  NvConfigInfo.setObjectName(QStringLiteral("NvConfigInfo"));
  dbCFG.setObjectName(QStringLiteral("dbCFG"));
  dbCFG.Options.Provider = QStringLiteral("SQLOLEDB.1");
  dbCFG.SetNvConfigInfo(&NvConfigInfo);
  dbCFG.SetProgramName(QStringLiteral("CFG"));

  auto bind = [this](TNvMSQuery &q, const char *name, const QStringList &sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbCFG);
    q.setSql(sql);
  };
  bind(qryGetVariableValue, "qryGetVariableValue",
       {QStringLiteral("Select [VariableGroup], [VariableId], [VariableValue], [UNIQUEKEY] from SharedINI where "
                       "VariableGroup = :VariableGroup and VariableId = :VariableId")});
  qryGetVariableValue.setReadOnly(true);
  bind(qryCountVariableId, "qryCountVariableId",
       {QStringLiteral("Select Count(VariableId) as VariableCount "), QStringLiteral("from SharedINI "),
        QStringLiteral("where VariableGroup = :VariableGroup and VariableId = :VariableId")});
  qryCountVariableId.setReadOnly(true);
  bind(qryInsertVariableValue, "qryInsertVariableValue",
       {QStringLiteral("INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey)"),
        QStringLiteral("VALUES "),
        QStringLiteral(" (:VariableGroup, :VariableId, :VariableValue, zadavov.dbo.fnnv_GetUniqueID(NEWID()))")});
  bind(qryUpdateVariableValue, "qryUpdateVariableValue",
       {QStringLiteral("UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, VariableValue = "
                       ":VariableValue"),
        QStringLiteral("WHERE"), QStringLiteral(" VariableGroup = :VariableGroup "),
        QStringLiteral("AND VariableId = :VariableId")});
}

TdtmSharedINI::~TdtmSharedINI() {
  if (dtmSharedINI == this) dtmSharedINI = nullptr;
}

QString TdtmSharedINI::GetStringValue(const QString &VariableGroup, const QString &VariableId,
                                      const QString &DefaultValue) {
  try {
    return hv::settings::readSharedIniValue(qryGetVariableValue, VariableGroup, VariableId).value_or(DefaultValue);
  } catch (const hv::db::DbConnectionLostError &) {
    // The action that asked ends here and tells it once.
    throw;
  } catch (const DbError &e) {
    hv::ui::errorBox(e.message() + QStringLiteral(" / Procedure : TdtmSharedINI.GetStringValue"));
    return DefaultValue;
  }
}

bool TdtmSharedINI::GetBooleanValue(const QString &VariableGroup, const QString &VariableId, bool DefaultValue) {
  const QString value = GetStringValue(VariableGroup, VariableId, QString());
  const QString upper = value.toUpper();
  if (value == QLatin1String("0") || upper == QLatin1String("FALSE")) return false;
  if (value == QLatin1String("1") || upper == QLatin1String("TRUE")) return true;
  return DefaultValue;
}

int TdtmSharedINI::GetIntegerValue(const QString &VariableGroup, const QString &VariableId, int DefaultValue) {
  const QString value = GetStringValue(VariableGroup, VariableId, QString());
  bool ok = false;
  const int number = value.toInt(&ok);
  return ok ? number : DefaultValue;
}

bool TdtmSharedINI::RowExists(const QString &VariableGroup, const QString &VariableId) {
  qryCountVariableId.close();
  qryCountVariableId.paramByName(QStringLiteral("VariableGroup")).value = VariableGroup;
  qryCountVariableId.paramByName(QStringLiteral("VariableId")).value = VariableId;
  qryCountVariableId.open();
  const bool exists = qryCountVariableId.fieldByName(QStringLiteral("VariableCount")).asInteger() > 0;
  qryCountVariableId.close();
  return exists;
}

bool TdtmSharedINI::CheckIfExist(const QString &VariableGroup, const QString &VariableId) {
  try {
    return RowExists(VariableGroup, VariableId);
  } catch (const DbError &e) {
    hv::ui::errorBox(e.message() + QStringLiteral(" / Procedure : TdtmSharedINI.CheckIfExist"));
    return true;
  }
}

void TdtmSharedINI::WriteVariableValue(const QString &VariableGroup, const QString &VariableId,
                                       const QString &VariableValue) {
  // A check that fails stops the write: it is reported, not taken as "the
  // row exists" for an update that would change nothing.
  try {
    hv::settings::writeSharedIniValue(qryUpdateVariableValue, qryInsertVariableValue,
                                      RowExists(VariableGroup, VariableId), VariableGroup, VariableId, VariableValue);
  } catch (const DbError &e) {
    hv::ui::errorBox(e.message() + QStringLiteral(" / Procedure : TdtmSharedINI.WriteVariableValue"));
  }
}

void TdtmSharedINI::WriteStringValue(const QString &VariableGroup, const QString &VariableId,
                                     const QString &VariableValue) {
  WriteVariableValue(VariableGroup, VariableId, VariableValue);
}

void TdtmSharedINI::WriteIntegerValue(const QString &VariableGroup, const QString &VariableId, int VariableValue) {
  WriteVariableValue(VariableGroup, VariableId, QString::number(VariableValue));
}

void TdtmSharedINI::WriteBooleanValue(const QString &VariableGroup, const QString &VariableId, bool VariableValue) {
  WriteVariableValue(VariableGroup, VariableId, VariableValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void TdtmSharedINI::WriteBooleanValue(const QString &VariableGroup, const QString &VariableId, int VariableValue) {
  WriteVariableValue(VariableGroup, VariableId, QString::number(VariableValue));
}

// BookingIniProvider

namespace {
const QString kBooking = QStringLiteral("Booking");

bool readBool(const char *key, bool def) {
  return dtmSharedINI ? dtmSharedINI->GetBooleanValue(kBooking, QLatin1String(key), def) : def;
}
void writeBool(const char *key, bool value) {
  if (dtmSharedINI) dtmSharedINI->WriteBooleanValue(kBooking, QLatin1String(key), value);
}
int readInt(const char *key, int def) {
  return dtmSharedINI ? dtmSharedINI->GetIntegerValue(kBooking, QLatin1String(key), def) : def;
}
void writeInt(const char *key, int value) {
  if (dtmSharedINI) dtmSharedINI->WriteIntegerValue(kBooking, QLatin1String(key), value);
}

constexpr const char *kSkills = "BringInmateSkillsFowardOnFutureIncarceration";
constexpr const char *kSealCases = "Seal Cases";
constexpr const char *kAllowVisit = "DefaultInmateAllowVisit";
constexpr const char *kChargeCounts = "ChargeCountsMandatory";
constexpr const char *kCaseLevel = "CaseLevelMandatory";
constexpr const char *kInmateStatus = "InmateStatusMandatory";
constexpr const char *kKeepFromComment = "KeepFromDeletedCommentsMandatory";
constexpr const char *kMinimumAdp = "MinimumMinutesToBeCountedForADPReport";
constexpr const char *kJurisdiction = "InmateJurisdictionMandatory";
constexpr const char *kReleasePrint = "PrintReleaseSheet";
constexpr const char *kSexOffender = "SexualPredatorOrOffenderRegisterRequire";
constexpr const char *kVerifyObts = "VerifyOBTSPriorToRelease";
}  // namespace

bool BookingIniProvider::GetBringSkillsForward() { return readBool(kSkills, true); }
void BookingIniProvider::SetBringSkillsForward(bool Value) { writeBool(kSkills, Value); }
bool BookingIniProvider::GetAllowSealCase() { return readBool(kSealCases, false); }
void BookingIniProvider::SetAllowSealCase(bool Value) { writeBool(kSealCases, Value); }
bool BookingIniProvider::GetAllowVisitDefault(bool Default) { return readBool(kAllowVisit, Default); }
void BookingIniProvider::SetAllowVisitDefault(bool Value) { writeBool(kAllowVisit, Value); }
bool BookingIniProvider::GetChargeCountsAreMandatory() { return readBool(kChargeCounts, true); }
void BookingIniProvider::SetChargeCountsAreMandatory(bool Value) { writeBool(kChargeCounts, Value); }
bool BookingIniProvider::GetCaseLevelMandatory(bool Default) { return readBool(kCaseLevel, Default); }
void BookingIniProvider::SetCaseLevelMandatory(bool Value) { writeBool(kCaseLevel, Value); }
bool BookingIniProvider::GetInmateStatusIsRequired() { return readBool(kInmateStatus, true); }
void BookingIniProvider::SetInmateStatusIsRequired(bool Value) { writeBool(kInmateStatus, Value); }
bool BookingIniProvider::GetKeepFromDeleteCommentMandatory() { return readBool(kKeepFromComment, true); }
void BookingIniProvider::SetKeepFromDeleteCommentMandatory(bool Value) { writeBool(kKeepFromComment, Value); }
int BookingIniProvider::GetMinimumForAdp(int Default) { return readInt(kMinimumAdp, Default); }
void BookingIniProvider::SetMinimumForAdp(int Value) { writeInt(kMinimumAdp, Value); }
bool BookingIniProvider::GetJurisdictionIsRequired() { return readBool(kJurisdiction, true); }
void BookingIniProvider::SetJurisdicitonIsRequired(bool Value) { writeBool(kJurisdiction, Value); }
TReleasePrint BookingIniProvider::GetReleasePrintOption() {
  const int v = readInt(kReleasePrint, rpAlways);
  return v == rpNever || v == rpAsk ? TReleasePrint(v) : rpAlways;
}
void BookingIniProvider::SetReleasePrintOption(TReleasePrint Value) { writeInt(kReleasePrint, int(Value)); }
bool BookingIniProvider::GetSexOffenderRegistration() { return readBool(kSexOffender, true); }
void BookingIniProvider::SetSexOffenderRegistration(bool Value) { writeBool(kSexOffender, Value); }
bool BookingIniProvider::GetVerifyObts() { return readBool(kVerifyObts, true); }
void BookingIniProvider::SetVerifyObts(bool Value) { writeBool(kVerifyObts, Value); }
