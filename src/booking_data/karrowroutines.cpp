#include "booking_data/karrowroutines.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <mutex>
#include <stdexcept>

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

void registerFunctions(sqlite3 *db) {
  if (sqlite3_create_function_v2(db, "fnnv_IsJuvenile2", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnIsJuvenile2,
                                 nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_MedScreeningDue", 2, SQLITE_UTF8, nullptr, fnMedScreeningDue, nullptr,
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
    hv::db::registerExtraSqliteFunctions(registerFunctions);
  });
}
