#include "foundation/access/signinroutines.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

#include "platform/sys/passwordhash.h"
#include "foundation/db/translog.h"
#include "platform/db/connection.h"
#include "platform/db/sqlitefunctions.h"
#include "platform/db/uniquekey.h"
#include "platform/sys/sysinfo.h"

namespace hv::access {

namespace {

using hv::db::Connection;
using hv::db::Param;
using hv::db::ProcedureCall;

// Sizes of the routines' text parameters.
constexpr int kUserNameSize = 15;
constexpr int kModuleSize = 128;
constexpr int kMessageSize = 300;

// A parameter by its name ("@UserName") or, in a call that passes its
// values by position ("@1", "@2", ...), by its place in the routine's list.
Param *findArg(ProcedureCall &call, const QString &name, int position) {
  if (!call.params) return nullptr;
  for (Param &p : *call.params)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  const QString positional = QStringLiteral("@%1").arg(position + 1);
  for (Param &p : *call.params)
    if (p.name == positional) return &p;
  return nullptr;
}

QVariant argValue(ProcedureCall &call, const QString &name, int position) {
  const Param *p = findArg(call, name, position);
  return p ? p->value : QVariant();
}

QString textArg(ProcedureCall &call, const QString &name, int position, int size) {
  return argValue(call, name, position).toString().left(size);
}

bool boolArg(ProcedureCall &call, const QString &name, int position) {
  const QVariant v = argValue(call, name, position);
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toInt() != 0);
  }
  return v.toBool();
}

void setOutput(ProcedureCall &call, const QString &name, int position, const QVariant &value) {
  if (Param *p = findArg(call, name, position))
    p->value = value;
  else
    call.setParam(name, value);
}

QString notExistMessage(const QString &userName) {
  return QStringLiteral("User '%1' does not exist.").arg(userName.trimmed().toUpper());
}

// Opens a session and returns its key.
QString openSession(Connection *c, const QString &userName, const QString &module, const QString &version) {
  const QString key = GenerateUniqueKey();
  c->execute(QStringLiteral("INSERT INTO LoginSessions (LoginSessionKey, UserName, ModuleName, ModuleVersion, ComputerName, "
                            "LoginTime) VALUES (:Key, :UserName, :ModuleName, :ModuleVersion, :ComputerName, GETDATE())"),
             {{QStringLiteral("Key"), key},
              {QStringLiteral("UserName"), userName},
              {QStringLiteral("ModuleName"), module},
              {QStringLiteral("ModuleVersion"), version},
              {QStringLiteral("ComputerName"), hv::sys::computerName()}});
  return key;
}

struct HistoryRow {
  QString userName;
  bool success = false;
  bool passwordChecked = false;
  bool primaryLogin = false;
  QString module, version, message, sessionKey;
};

void writeHistory(Connection *c, const HistoryRow &r) {
  c->execute(QStringLiteral("INSERT INTO LoginHistory (UserName, LoginTime, Success, PasswordChecked, PrimaryLogin, ModuleName, "
                            "ModuleVersion, ComputerName, Message, LoginSessionKey, UniqueKey) VALUES (:UserName, GETDATE(), "
                            ":Success, :PasswordChecked, :PrimaryLogin, :ModuleName, :ModuleVersion, :ComputerName, :Message, "
                            ":LoginSessionKey, :UniqueKey)"),
             {{QStringLiteral("UserName"), r.userName},
              {QStringLiteral("Success"), r.success ? 1 : 0},
              {QStringLiteral("PasswordChecked"), r.passwordChecked ? 1 : 0},
              {QStringLiteral("PrimaryLogin"), r.primaryLogin ? 1 : 0},
              {QStringLiteral("ModuleName"), r.module},
              {QStringLiteral("ModuleVersion"), r.version},
              {QStringLiteral("ComputerName"), hv::sys::computerName()},
              {QStringLiteral("Message"), r.message.left(kMessageSize)},
              {QStringLiteral("LoginSessionKey"), r.sessionKey.isEmpty() ? QVariant() : QVariant(r.sessionKey)},
              {QStringLiteral("UniqueKey"), GenerateUniqueKey()}});
}

struct StoredUser {
  bool exists = false;
  QString userName;
  QString hash;
  bool changeNow = false;
};

StoredUser readUser(Connection *c, const QString &userName) {
  StoredUser u;
  const auto rs = c->select(QStringLiteral("SELECT UserName, EncryptedPassword, PwdChangeNow FROM Users WHERE UserName = :UserName"),
                            {{QStringLiteral("UserName"), userName}});
  if (rs.rows.empty()) return u;
  const auto &row = rs.rows.front();
  u.exists = true;
  u.userName = row.value(0).toString();
  u.hash = row.value(1).toString();
  u.changeNow = row.value(2).toInt() != 0;
  return u;
}

void nvspLogin(ProcedureCall &call) {
  const QString userName = textArg(call, QStringLiteral("@UserName"), 0, kUserNameSize).trimmed();
  const QString password = textArg(call, QStringLiteral("@Password"), 1, kMaxPasswordLength);
  const bool primary = boolArg(call, QStringLiteral("@PrimaryLogin"), 4);
  const QString module = textArg(call, QStringLiteral("@ModuleName"), 5, kModuleSize);
  const QString version = textArg(call, QStringLiteral("@ModuleVersion"), 6, kModuleSize);
  Connection *c = call.connection;

  HistoryRow h{userName, false, true, primary, module, version, {}, {}};
  const StoredUser u = readUser(c, userName);
  if (!u.exists)
    h.message = notExistMessage(userName);
  else if (u.hash.trimmed().isEmpty())
    h.message = QStringLiteral("User '%1' has no password. Contact your System Administrator.").arg(userName.toUpper());
  else if (!hv::sys::verifyPassword(password.toUpper(), u.hash))
    h.message = QStringLiteral("The password is incorrect.");
  else
    h.success = true;

  // Every attempt, refused ones too, is kept: the history commits on its
  // own even when a transaction open at the time rolls back.
  hv::db::AutonomousWrites own(c);
  c->startTransaction();
  try {
    if (h.success && primary) h.sessionKey = openSession(c, u.userName, module, version);
    writeHistory(c, h);
    c->commit();
  } catch (...) {
    c->rollback();
    throw;
  }
  setOutput(call, QStringLiteral("@PasswordExpired"), 2, h.success && u.changeNow);
  setOutput(call, QStringLiteral("@ErrorMessage"), 3, h.message);
  setOutput(call, QStringLiteral("@LoginSessionKey"), 7, h.sessionKey);
  call.returnValue = h.success ? 1 : 0;
}

void nvspLogout(ProcedureCall &call) {
  const QString key = textArg(call, QStringLiteral("@LoginSessionKey"), 0, hv::db::kUniqueKeyLength);
  hv::db::AutonomousWrites own(call.connection);
  call.connection->execute(
      QStringLiteral("UPDATE LoginSessions SET LogoutTime = GETDATE() WHERE LoginSessionKey = :Key AND LogoutTime IS NULL"),
      {{QStringLiteral("Key"), key}});
  call.returnValue = 0;
}

void nvspWriteLoginHistory(ProcedureCall &call) {
  HistoryRow h;
  h.userName = textArg(call, QStringLiteral("@UserName"), 0, kUserNameSize).trimmed();
  h.success = boolArg(call, QStringLiteral("@Success"), 1);
  h.primaryLogin = boolArg(call, QStringLiteral("@PrimaryLogin"), 2);
  h.module = textArg(call, QStringLiteral("@ModuleName"), 3, kModuleSize);
  h.version = textArg(call, QStringLiteral("@ModuleVersion"), 4, kModuleSize);
  h.passwordChecked = false;
  Connection *c = call.connection;
  const StoredUser u = readUser(c, h.userName);
  if (!u.exists) {
    h.success = false;
    h.message = notExistMessage(h.userName);
  }
  hv::db::AutonomousWrites own(c);
  c->startTransaction();
  try {
    if (h.success && h.primaryLogin) h.sessionKey = openSession(c, u.userName, h.module, h.version);
    writeHistory(c, h);
    c->commit();
  } catch (...) {
    c->rollback();
    throw;
  }
  setOutput(call, QStringLiteral("@LoginSessionKey"), 5, h.sessionKey);
  call.returnValue = h.success ? 0 : 1;
}

void nvspCheckPasswordStrength(ProcedureCall &call) {
  const QString userName = textArg(call, QStringLiteral("@UserName"), 0, kUserNameSize).trimmed();
  // Not cut: a longer password must be refused, not shortened.
  const QString password = argValue(call, QStringLiteral("@Password"), 1).toString();
  QString problem = PasswordStrengthProblem(userName, password);
  if (problem.isEmpty()) {
    const StoredUser u = readUser(call.connection, userName);
    if (!u.exists)
      problem = notExistMessage(userName);
    else if (!u.hash.isEmpty() && hv::sys::verifyPassword(password.toUpper(), u.hash))
      problem = QStringLiteral("The new password must be different from the current password.");
  }
  setOutput(call, QStringLiteral("@ErrorMessage"), 2, problem);
  call.returnValue = problem.isEmpty();
}

// ---- SQL functions -------------------------------------------------------

QString textOf(sqlite3_value *v) {
  const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void fnCheckPassword(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  sqlite3 *db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT EncryptedPassword FROM Users WHERE UserName = ?1", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    return;
  }
  const QByteArray user = textOf(argv[0]).left(kUserNameSize).trimmed().toUtf8();
  sqlite3_bind_text(st, 1, user.constData(), int(user.size()), SQLITE_TRANSIENT);
  QString hash;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    if (p) hash = QString::fromUtf8(p);
  }
  sqlite3_finalize(st);
  try {
    sqlite3_result_int(ctx, !hash.isEmpty() && hv::sys::verifyPassword(textOf(argv[1]).toUpper(), hash) ? 1 : 0);
  } catch (const std::exception &e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

void fnEncryptPassword(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  try {
    const QByteArray h = hv::sys::hashPassword(textOf(argv[0]).toUpper()).toUtf8();
    sqlite3_result_text(ctx, h.constData(), int(h.size()), SQLITE_TRANSIENT);
  } catch (const std::exception &e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

void registerFunctions(sqlite3 *db) {
  if (sqlite3_create_function_v2(db, "fnnv_CheckPassword", 2, SQLITE_UTF8, nullptr, fnCheckPassword, nullptr, nullptr,
                                 nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "fnnv_EncryptPassword", 1, SQLITE_UTF8, nullptr, fnEncryptPassword, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("Could not register the password functions: ") + sqlite3_errmsg(db));
}

}  // namespace

QString PasswordStrengthProblem(const QString &userName, const QString &password) {
  if (password.size() < kMinPasswordLength)
    return QStringLiteral("The password must be at least %1 characters long.").arg(kMinPasswordLength);
  if (password.size() > kMaxPasswordLength)
    return QStringLiteral("The password cannot be longer than %1 characters.").arg(kMaxPasswordLength);
  static const QRegularExpression letter(QStringLiteral("[A-Za-z]")), digit(QStringLiteral("[0-9]"));
  if (!password.contains(letter) || !password.contains(digit))
    return QStringLiteral("The password must contain both letters and digits.");
  const QString user = userName.trimmed();
  if (!user.isEmpty() && password.contains(user, Qt::CaseInsensitive))
    return QStringLiteral("The password cannot contain the user name.");
  return {};
}

void RegisterSignInRoutines() {
  static std::once_flag once;
  std::call_once(once, [] {
    hv::db::registerProcedure(QStringLiteral("nvsp_Login"), nvspLogin);
    hv::db::registerProcedure(QStringLiteral("nvsp_Logout"), nvspLogout);
    hv::db::registerProcedure(QStringLiteral("nvsp_WriteLoginHistory"), nvspWriteLoginHistory);
    hv::db::registerProcedure(QStringLiteral("nvsp_CheckPasswordStrength"), nvspCheckPasswordStrength);
    // The sign-in functions live in the employee master, with the users.
    for (const char *f : {"fnnv_CheckPassword", "fnnv_EncryptPassword"})
      hv::db::setFunctionDatabases(QLatin1String(f), {QStringLiteral("EMPMAST")});
    hv::db::registerExtraSqliteFunctions(registerFunctions);
  });
}

}  // namespace hv::access
