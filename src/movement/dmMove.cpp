#include "movement/dmMove.h"

#include "foundation/db/translog.h"
#include "platform/sys/formatsettings.h"

using hv::db::FieldDef;
using hv::db::FieldType;

TdtmMove *dtmMove = nullptr;

QStringList TdtmMove::MoveListSql() {
  // The search's filter list replaces the line after "WHERE" and puts its
  // TOP clause into the first line: keep the line structure. The full name
  // is joined with CONCAT and the schedule sorts by its date, then its time,
  // so that the statement runs on the embedded suite too.
  return {
      QStringLiteral("SELECT RTrim(LTrim(CONCAT(IsNull(b.LName, ''), ' ', RTrim(LTrim(IsNull(b.FName, ''))), ' ', "
                     "RTrim(LTrim(IsNull(b.MName, '')))))) AS FULLNAME,"),
      QStringLiteral("M.MOVENO, M.MOVEINT, M.BOOKNO, M.ECSOID, M.SSN,"),
      QStringLiteral("b.LNAME, b.FNAME, b.MNAME, b.TITLE, b.RACE, b.SEX,"),
      QStringLiteral("b.DOB, m.APPROX_AGE, M.COMPLETE, M.TRANSREQ, dbo.JustTheDate(M.DATE) AS DATE, dbo.JustTheTime(M.TIME) AS TIME,"),
      QStringLiteral("dbo.JustTheDate(M.SCHMOVDATE) AS SCHMOVDATE, dbo.JustTheTime(M.SCHMOVTIME) AS SCHMOVTIME, M.DEST, M.JUDGE, "
                     "M.VEHICLE, M.COMMENTS,  "),
      QStringLiteral("M.CANCELED, M.COURT, M.FIRSTAPPEAR, M.FACICODE, M.FACILITY, M.CITY, M.STATE, M.MOVETYPE, M.MOVELINK, M.UNIQUEKEY,"),
      QStringLiteral("B.ESCAPERISK,B.SUICIDEW AS SUICIDERISK, B.MEDICATION, B.JUVENILE, B.NAMERELEAS, Emp.[Name] CreatedBy,"),
      QStringLiteral(" "),
      QStringLiteral("'InJail' ="),
      QStringLiteral("      CASE  "),
      QStringLiteral("        WHEN (B.NAMERELEAS = 1) THEN 0"),
      QStringLiteral("        WHEN (B.NAMERELEAS = 0) THEN 1"),
      QStringLiteral("      END"),
      QString(),
      QStringLiteral("FROM krmove M (READUNCOMMITTED) "),
      QStringLiteral("LEFT JOIN Karrow_KRHisto_View B (READUNCOMMITTED)"),
      QStringLiteral(" ON M.BOOKNO = B.BOOKNO"),
      QStringLiteral("LEFT JOIN [EMPMAST].dbo.[EMPMAST] Emp "),
      QStringLiteral(" ON M.[CreatedByFKey] = emp.UniqueKey"),
      QStringLiteral("WHERE"),
      QStringLiteral("  1 = 1"),
      QStringLiteral("  &UserFilter"),
      QStringLiteral("ORDER BY dbo.JustTHeDate(M.SCHMOVDATE) DESC, dbo.JustTheTime(M.SCHMOVTIME) DESC"),
  };
}

QString TdtmMove::ScheduleWindowCondition(int days) {
  const QString since = QStringLiteral("DATEADD(day, -%1, GETDATE())").arg(days);
  return QStringLiteral(" AND dbo.JustTheDate(M.SCHMOVDATE) >= dbo.JustTheDate(%1)"
                        " AND DATEADD(second, DATEDIFF(second, 0, dbo.JustTheTime(M.SCHMOVTIME)), dbo.JustTheDate(M.SCHMOVDATE)) >= %1")
      .arg(since);
}

namespace {

void defineMoveFields(hv::db::DataSet &q) {
  struct F {
    const char *name;
    FieldType type;
    int size;
    bool readOnly;
    const char *format;
  };
  static const F fields[] = {
      {"FULLNAME", FieldType::String, 52, true, ""},   {"MOVENO", FieldType::String, 15, false, ""},
      {"MOVEINT", FieldType::Integer, 0, false, ""},   {"BOOKNO", FieldType::String, 15, false, ""},
      {"ECSOID", FieldType::String, 15, false, ""},    {"SSN", FieldType::String, 11, false, ""},
      {"LNAME", FieldType::String, 20, false, ""},     {"FNAME", FieldType::String, 15, false, ""},
      {"MNAME", FieldType::String, 15, false, ""},     {"TITLE", FieldType::String, 5, false, ""},
      {"RACE", FieldType::String, 2, false, ""},       {"SEX", FieldType::String, 1, false, ""},
      {"DOB", FieldType::DateTime, 0, false, ""},      {"APPROX_AGE", FieldType::Integer, 0, false, ""},
      {"COMPLETE", FieldType::Boolean, 0, false, ""},  {"TRANSREQ", FieldType::Boolean, 0, false, ""},
      {"DATE", FieldType::DateTime, 0, true, "ddddd"}, {"TIME", FieldType::DateTime, 0, true, "t"},
      {"SCHMOVDATE", FieldType::DateTime, 0, true, "ddddd"}, {"SCHMOVTIME", FieldType::DateTime, 0, true, "t"},
      {"DEST", FieldType::String, 75, false, ""},      {"JUDGE", FieldType::String, 20, false, ""},
      {"VEHICLE", FieldType::String, 10, false, ""},   {"COMMENTS", FieldType::Memo, 0, false, ""},
      {"CANCELED", FieldType::Boolean, 0, false, ""},  {"COURT", FieldType::String, 50, false, ""},
      {"FIRSTAPPEAR", FieldType::Boolean, 0, false, ""}, {"FACICODE", FieldType::String, 10, false, ""},
      {"FACILITY", FieldType::String, 45, false, ""},  {"STATE", FieldType::String, 2, false, ""},
      {"MOVETYPE", FieldType::String, 1, false, ""},   {"MOVELINK", FieldType::String, 22, false, ""},
      {"UNIQUEKEY", FieldType::String, 22, false, ""}, {"ESCAPERISK", FieldType::Boolean, 0, true, ""},
      {"MEDICATION", FieldType::Boolean, 0, true, ""}, {"InJail", FieldType::Integer, 0, true, ""},
      {"SUICIDERISK", FieldType::Boolean, 0, false, ""}, {"JUVENILE", FieldType::Boolean, 0, false, ""},
      {"NAMERELEAS", FieldType::Boolean, 0, false, ""}, {"CITY", FieldType::String, 10, false, ""},
      {"CreatedBy", FieldType::String, 72, true, ""},
  };
  for (const F &f : fields)
    q.addFieldDef(FieldDef{QLatin1String(f.name), f.type, f.size, f.readOnly, QLatin1String(f.format), {}});
}

void defineKpFromFields(hv::db::DataSet &q) {
  struct F {
    const char *name;
    FieldType type;
    int size;
  };
  static const F fields[] = {{"BOOKNO", FieldType::String, 15},     {"ECSOID", FieldType::String, 15},
                             {"KPF_BOOKNO", FieldType::String, 15}, {"KPF_MNINO", FieldType::String, 15},
                             {"LNAME", FieldType::String, 30},      {"FNAME", FieldType::String, 30},
                             {"MNAME", FieldType::String, 30},      {"FACILITY", FieldType::String, 45},
                             {"CELLNO", FieldType::String, 45},     {"KPFROM_INM_PIC", FieldType::Blob, 0},
                             {"KPFROM_COMMENTS", FieldType::Memo, 0}, {"VIC_UPDATE", FieldType::Boolean, 0},
                             {"UNIQUEKEY", FieldType::String, 22},  {"JUVENILE", FieldType::Boolean, 0},
                             {"KeepFromType", FieldType::String, 22}};
  for (const F &f : fields) q.addFieldDef(FieldDef{QLatin1String(f.name), f.type, f.size, false, {}, {}});
}

}  // namespace

TdtmMove::TdtmMove(QObject *owner) : QObject(owner), NvConfigInfo(this), dbJail(this) {
  dtmMove = this;
  dbJail.setObjectName(QStringLiteral("dbJail"));
  dbJail.Options.Provider = QStringLiteral("SQLOLEDB.1");
  dbJail.SetNvConfigInfo(&NvConfigInfo);
  dbJail.SetProgramName(QStringLiteral("JAIL"));

  auto bind = [this](TNvMSQuery &q, const char *name) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJail);
  };
  bind(qryMove, "qryMove");
  qryMove.setSql(MoveListSql());
  qryMove.macroByName(QStringLiteral("UserFilter"));
  defineMoveFields(qryMove);

  bind(qryKpFrom, "qryKpFrom");
  qryKpFrom.setSql({QStringLiteral("Select"),
                    QStringLiteral("K.[BOOKNO], K.[ECSOID], K.[KPF_BOOKNO], K.[KPF_MNINO], K.[LNAME], "),
                    QStringLiteral("K.[FNAME], K.[MNAME], K.[FACILITY], K.[CELLNO], K.[KPFROM_INM_PIC], "),
                    QStringLiteral("K.[KPFROM_COMMENTS], K.[VIC_UPDATE], K.[UNIQUEKEY], K.KeepFromType, J.JUVENILE"),
                    QStringLiteral("From"),
                    QStringLiteral("  KRKpFrom K (READUNCOMMITTED) LEFT OUTER JOIN Karrow_KRHisto_View J (READUNCOMMITTED) ON J.BOOKNO = "
                                   "K.KPF_BOOKNO"),
                    QStringLiteral("Where "), QStringLiteral("  K.ECSOID = :ECSOID"), QStringLiteral("Order By"),
                    QStringLiteral("  K.LName, K.FName")});
  defineKpFromFields(qryKpFrom);
  qryKpFrom.afterInsert = [](hv::db::DataSet &ds) {
    AllDataSetsAfterInsert(ds);
    ds.fieldByName(QStringLiteral("VIC_UPDATE")).setAsBoolean(false);
  };

  bind(qryJailTransLog, "qryJailTransLog");
  qryJailTransLog.setSql({QStringLiteral("SELECT top 5 [KEY1], [KEY2], [KEY3], [NOTE1], [NOTE2], [NOTE3], [USER_ID], "),
                          QStringLiteral("[USER_KEY], [EVENT], [EVENT_TABLE], [EVENT_STAMP], [EVENT_DATE], "),
                          QStringLiteral("[EVENT_TIME], [UNIQUEKEY]"), QStringLiteral("FROM JAILTRANSLOG (ReadUnCommitted)")});

  bind(qryGeneric, "qryGeneric");

  bind(qrySelectedMove, "qrySelectedMove");
  qrySelectedMove.setSql({QStringLiteral("SELECT M.*, B.LNAME, B.FNAME, B.MNAME, B.JUVENILE, B.NAMERELEAS"),
                          QStringLiteral("FROM KRMOVE M (READUNCOMMITTED)"),
                          QStringLiteral("LEFT JOIN Karrow_KRHisto_View B (READUNCOMMITTED) ON M.BOOKNO = B.BOOKNO"),
                          QStringLiteral("WHERE M.UNIQUEKEY = :UNIQUEKEY")});
  bind(qryKarrow, "qryKarrow");
  qryKarrow.setSql({QStringLiteral("SELECT BOOKNO, ESCAPERISK, SUICIDEW, MEDICATION, JUVENILE, UNIQUEKEY"),
                    QStringLiteral("FROM KARROW (READUNCOMMITTED)"), QStringLiteral("WHERE BOOKNO = :BOOKNO")});
  bind(qryKRHISTO, "qryKRHISTO");
  qryKRHISTO.setSql({QStringLiteral("SELECT BOOKNO, ESCAPERISK, SUICIDEW, MEDICATION, JUVENILE, UNIQUEKEY"),
                     QStringLiteral("FROM KRHISTO (READUNCOMMITTED)"), QStringLiteral("WHERE BOOKNO = :BOOKNO")});

  // The jail database is connected when the module is created.
  dbJail.open();
}

TdtmMove::~TdtmMove() {
  if (dtmMove == this) dtmMove = nullptr;
}

void TdtmMove::AllDataSetsAfterInsert(hv::db::DataSet &dataSet) {
  dataSet.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(GenerateUniqueKey());
}

QString TdtmMove::PFieldDateDisplay(const hv::db::Field &field) {
  if (field.asString().trimmed().isEmpty()) return {};
  return hv::sys::formatDateTime(hv::sys::formatSettings().shortDateFormat, field.asDateTime());
}

QString TdtmMove::PFieldTimeDisplay(const hv::db::Field &field) {
  if (field.asString().trimmed().isEmpty()) return {};
  return hv::sys::formatDateTime(hv::sys::formatSettings().shortTimeFormat, field.asDateTime());
}
