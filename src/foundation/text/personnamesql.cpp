#include "foundation/text/personnamesql.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "foundation/text/textroutines.h"
#include "platform/db/sqlitefunctions.h"

namespace {

QString argText(sqlite3_value *v) {
  if (sqlite3_value_type(v) == SQLITE_NULL) return {};
  return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void fnMakeFullName(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const QByteArray name = FormatPersonName(argText(argv[0]), argText(argv[1]), argText(argv[2]), argText(argv[3])).toUtf8();
  sqlite3_result_text(ctx, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

void registerFunctions(sqlite3 *db) {
  if (sqlite3_create_function_v2(db, "fnnv_MakeFullName", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnMakeFullName,
                                 nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot register fnnv_MakeFullName");
}

}  // namespace

void RegisterPersonNameSuiteRoutine() {
  static std::once_flag once;
  std::call_once(once, [] {
    hv::db::setFunctionDatabases(QStringLiteral("fnnv_MakeFullName"), {QStringLiteral("MNI")});
    hv::db::registerExtraSqliteFunctions(registerFunctions);
  });
}
