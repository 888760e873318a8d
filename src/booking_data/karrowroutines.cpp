#include "booking_data/karrowroutines.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <mutex>
#include <stdexcept>

#include "foundation/text/personnamesql.h"
#include "platform/db/connection.h"
#include "platform/db/sqlitefunctions.h"

using hv::db::ProcedureCall;

namespace {

QVariant arg(const ProcedureCall &call, const char *name) { return call.param(QLatin1String(name)); }

// ---- Stored procedures -------------------------------------------------------

void spnvDeleteKeepFromRecord(ProcedureCall &call) {
  call.connection->execute(
      QStringLiteral(
          "INSERT INTO KeepFromHistory (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY,"
          " CELLNO, KPFROM_INM_PIC, KPFROM_COMMENTS, VIC_UPDATE, KeepFromType, AddedByPerno, AddedOn,"
          " DeletedByPerno, Comment, DeleteDate, UNIQUEKEY)"
          " SELECT BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, CELLNO, KPFROM_INM_PIC,"
          " KPFROM_COMMENTS, VIC_UPDATE, KeepFromType, AddedByPerno, AddedOn, :DeletedByPerno, :Comment,"
          " :DeleteDate, UNIQUEKEY FROM KRKPFROM WHERE UNIQUEKEY = :KeepFromKey"),
      {{QStringLiteral("DeletedByPerno"), arg(call, "@DeletedByPerno")},
       {QStringLiteral("Comment"), arg(call, "@Comment")},
       {QStringLiteral("DeleteDate"), arg(call, "@DeleteDate")},
       {QStringLiteral("KeepFromKey"), arg(call, "@KeepFromKey")}});
  call.returnValue = 0;
}

void spnvDeleteCheckInOutRecord(ProcedureCall &call) {
  call.connection->execute(
      QStringLiteral("DELETE FROM CheckInOut WHERE UniqueKey = :Key AND BookNo = :BookNo"),
      {{QStringLiteral("Key"), arg(call, "@CheckInOutUniqueKey")}, {QStringLiteral("BookNo"), arg(call, "@BookNo")}});
  call.returnValue = 0;
}

void spnvProgramUnassignJMS(ProcedureCall &call) {
  hv::db::Connection *c = call.connection;
  const hv::db::ParamValues values{{QStringLiteral("Key"), arg(call, "@Uniquekey")},
                                   {QStringLiteral("Inmate"), arg(call, "@InmateFkey")},
                                   {QStringLiteral("RemovedBy"), arg(call, "@RemovedBy")},
                                   {QStringLiteral("RemovedOn"), arg(call, "@RemovedDateTime")},
                                   {QStringLiteral("Reason"), arg(call, "@RemovalReason")}};
  c->startTransaction();
  try {
    c->execute(QStringLiteral("UPDATE InmateProgramAssignments SET RemovedOn = :RemovedOn, RemovedByFKey = :RemovedBy,"
                              " RemovalReason = :Reason WHERE InmateFKey = :Inmate AND RemovedOn IS NULL"),
               values);
    c->execute(QStringLiteral("INSERT INTO ProgramUnassignLog (UniqueKey, InmateFKey, RemovedBy, RemovedDateTime,"
                              " RemovalReason) VALUES (:Key, :Inmate, :RemovedBy, :RemovedOn, :Reason)"),
               values);
    c->commit();
  } catch (...) {
    c->rollback();
    throw;
  }
  call.returnValue = 0;
}

// ---- SQL functions ---------------------------------------------------------------

QString textOf(sqlite3_value *v) {
  const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// The date part of a stored date ('YYYY-MM-DD ...'); invalid for NULL or
// another text.
QDate dateOf(sqlite3_value *v) {
  if (sqlite3_value_type(v) == SQLITE_NULL) return {};
  return QDate::fromString(textOf(v).left(10), QStringLiteral("yyyy-MM-dd"));
}

int yearsBetween(const QDate &from, const QDate &to) {
  int years = to.year() - from.year();
  if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day())) --years;
  return years;
}

void fnIsJuvenile2(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const QDate dob = dateOf(argv[0]);
  QDate on = dateOf(argv[1]);
  if (!on.isValid()) on = dateOf(argv[2]);
  if (!on.isValid()) on = QDate::currentDate();
  sqlite3_result_int(ctx, dob.isValid() && yearsBetween(dob, on) < kJuvenileAgeLimit ? 1 : 0);
}

void fnMedScreeningDue(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
  QDate asOf = dateOf(argv[1]);
  if (!asOf.isValid()) asOf = QDate::currentDate();
  sqlite3 *db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT MAX(RPTDATE) FROM KRMEDI WHERE BOOKNO = ?1", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
  }
  const QByteArray bookNo = textOf(argv[0]).toUtf8();
  sqlite3_bind_text(st, 1, bookNo.constData(), int(bookNo.size()), SQLITE_TRANSIENT);
  QDate newest;
  if (sqlite3_step(st) == SQLITE_ROW) newest = dateOf(sqlite3_column_value(st, 0));
  sqlite3_finalize(st);
  sqlite3_result_int(ctx, !newest.isValid() || newest.addYears(1) < asOf ? 1 : 0);
}

// One text column of the first row of `sql` (one integer parameter, or
// two); NULL without a row.
void lookupText(sqlite3_context *ctx, const char *sql, sqlite3_value **argv, int argc,
                QString (*format)(sqlite3_stmt *)) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3 *db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
  }
  for (int i = 0; i < argc; ++i) sqlite3_bind_int64(st, i + 1, sqlite3_value_int64(argv[i]));
  if (sqlite3_step(st) == SQLITE_ROW) {
    const QByteArray text = format(st).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_result_null(ctx);
  }
  sqlite3_finalize(st);
}

QString columnText(sqlite3_stmt *st, int i) {
  const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
  return p ? QString::fromUtf8(p).trimmed() : QString();
}

// "A-101": the pod (the dorm when the cell has no pod) and the cell number.
QString cellShortText(sqlite3_stmt *st) {
  QStringList parts;
  const QString pod = columnText(st, 0).isEmpty() ? columnText(st, 1) : columnText(st, 0);
  if (!pod.isEmpty()) parts << pod;
  if (!columnText(st, 2).isEmpty()) parts << columnText(st, 2);
  return parts.join(u'-');
}

// "Halvern County Main Jail | Phase 1 | Tower EAST | Floor 1 | Pod A | Cell
// 101 ": the parts the cell has, ending in a blank so that a bed text
// ("| Bed 1") or "| No Bed Assigned" follows.
QString cellLongText(sqlite3_stmt *st) {
  static const char *const labels[] = {nullptr, "Phase ", "Tower ", "Floor ", "Pod ", "Cell "};
  QStringList parts;
  for (int i = 0; i < 6; ++i) {
    const QString v = columnText(st, i);
    if (!v.isEmpty()) parts << (labels[i] ? QLatin1String(labels[i]) + v : v);
  }
  return parts.join(QStringLiteral(" | ")) + u' ';
}

// "| Bed 1": the bed's description, or its number.
QString bedLongText(sqlite3_stmt *st) {
  const QString desc = columnText(st, 0);
  return QStringLiteral("| ") + (desc.isEmpty() ? QStringLiteral("Bed ") + columnText(st, 1) : desc);
}

void fnGetCellDescription(sqlite3_context *ctx, int, sqlite3_value **argv) {
  lookupText(ctx, "SELECT POD, DORMCODE, CELLNO FROM CFGCELL WHERE CELLKEY = ?1", argv, 1, cellShortText);
}

void fnGetCellLongDesc(sqlite3_context *ctx, int, sqlite3_value **argv) {
  lookupText(ctx, "SELECT FACILITY, PHASE, TOWER, FLOOR, POD, CELLNO FROM CFGCELL WHERE CELLKEY = ?1", argv, 1,
             cellLongText);
}

void fnGetBedLongDesc(sqlite3_context *ctx, int, sqlite3_value **argv) {
  lookupText(ctx, "SELECT BEDDESC, BEDNO FROM CFGBED WHERE CELLKEY = ?1 AND BEDNO = ?2", argv, 2, bedLongText);
}

void registerFunctions(sqlite3 *db) {
  if (sqlite3_create_function_v2(db, "fnnv_IsJuvenile2", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnIsJuvenile2,
                                 nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_MedScreeningDue", 2, SQLITE_UTF8, nullptr, fnMedScreeningDue, nullptr,
                                 nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_GetCellDescription", 1, SQLITE_UTF8, nullptr, fnGetCellDescription, nullptr,
                                 nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_GetCellLongDesc", 1, SQLITE_UTF8, nullptr, fnGetCellLongDesc, nullptr,
                                 nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_GetBedLongDesc", 2, SQLITE_UTF8, nullptr, fnGetBedLongDesc, nullptr,
                                 nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("Could not register the booking functions: ") + sqlite3_errmsg(db));
}

}  // namespace

void RegisterKarrowSuiteRoutines() {
  static std::once_flag once;
  std::call_once(once, [] {
    hv::db::registerProcedure(QStringLiteral("spnv_DeleteKeepFromRecord"), spnvDeleteKeepFromRecord);
    hv::db::registerProcedure(QStringLiteral("spnv_DeleteCheckInOutRecord"), spnvDeleteCheckInOutRecord);
    hv::db::registerProcedure(QStringLiteral("spnv_ProgramUnassignJMS"), spnvProgramUnassignJMS);
    hv::db::setFunctionDatabases(QStringLiteral("fnnv_IsJuvenile2"), {QStringLiteral("CFG")});
    for (const char *f : {"fnnv_MedScreeningDue", "fnnv_GetCellDescription", "fnnv_GetCellLongDesc", "fnnv_GetBedLongDesc"})
      hv::db::setFunctionDatabases(QLatin1String(f), {QStringLiteral("JAIL")});
    hv::db::registerExtraSqliteFunctions(registerFunctions);
    // The person index's name function, which booking statements call.
    RegisterPersonNameSuiteRoutine();
  });
}
