#include "schema/suite/demosignin.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include <sqlite3.h>

#include "platform/sys/passwordhash.h"
#include "schema/suite/sqlitefile.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

namespace {

constexpr int kMaxPasswordLength = 15;
constexpr int kRandomPasswordLength = 10;

// Capitals and digits that cannot be mistaken for one another.
QString randomPassword() {
  static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
  static const QString digits = QStringLiteral("23456789");
  const QString all = letters + digits;
  auto *rng = QRandomGenerator::system();
  for (;;) {
    QString p;
    for (int i = 0; i < kRandomPasswordLength; ++i) p += all.at(int(rng->bounded(quint32(all.size()))));
    bool letter = false, digit = false;
    for (QChar c : p) (c.isDigit() ? digit : letter) = true;
    if (letter && digit) return p;
  }
}

void storePassword(SqliteFile &empmast, const QString &userName, const QString &hash) {
  sqlite3 *db = empmast.handle();
  sqlite3_stmt *st = nullptr;
  const char *sql = "UPDATE Users SET EncryptedPassword = ?1, PwdLastChanged = datetime('now', 'localtime'), "
                    "PwdChangeNow = 0 WHERE UserName = ?2";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    throw SuiteError(QStringLiteral("%1: %2").arg(empmast.path(), QString::fromUtf8(sqlite3_errmsg(db))));
  }
  const QByteArray h = hash.toUtf8(), u = userName.toUtf8();
  sqlite3_bind_text(st, 1, h.constData(), int(h.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw SuiteError(QStringLiteral("%1: %2").arg(empmast.path(), QString::fromUtf8(sqlite3_errmsg(db))));
  if (sqlite3_changes(db) != 1) throw SuiteError(QStringLiteral("The demo user %1 is missing from Users.").arg(userName));
}

}  // namespace

QStringList demoSignInUserNames() {
  return {QStringLiteral("DEMO_FA"), QStringLiteral("DEMO_LA"), QStringLiteral("DEMO_XX"), QStringLiteral("DEMO_NOJUV")};
}

QString demoPasswordVariable(const QString &userName) {
  return QStringLiteral("HALVERN_DEMO_PASSWORD_") + userName.toUpper();
}

QVector<DemoSignInPassword> setDemoSignInPasswords(SqliteFile &empmast) {
  QVector<DemoSignInPassword> result;
  for (const QString &user : demoSignInUserNames()) {
    DemoSignInPassword p;
    p.userName = user;
    const QString variable = demoPasswordVariable(user);
    if (qEnvironmentVariableIsSet(qPrintable(variable))) {
      p.password = qEnvironmentVariable(qPrintable(variable)).trimmed().toUpper();
      if (p.password.isEmpty() || p.password.size() > kMaxPasswordLength)
        throw SuiteError(QStringLiteral("%1 must hold 1 to %2 characters.").arg(variable).arg(kMaxPasswordLength));
      p.fromEnvironment = true;
    } else {
      p.password = randomPassword();
    }
    storePassword(empmast, user, hv::sys::hashPassword(p.password));
    result << p;
  }
  return result;
}

}  // namespace hv::schema
