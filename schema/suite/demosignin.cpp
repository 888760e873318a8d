/*
 * Gives the four demo sign-in users passwords and stores their hashes in the Users table of
 * empmast. Each password comes from a HALVERN_DEMO_PASSWORD_<USER> environment variable or is
 * generated at random. writeDemoOfficers then records the result in an owner-only file, and
 * readDemoOfficers reads it back. setDemoSignInPasswords must run first, because its returned list
 * is what the file is written from.
 */
#include "schema/suite/demosignin.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Draws uniformly from 32 symbols.
    for (int i = 0; i < kRandomPasswordLength; ++i) p += all.at(int(rng->bounded(quint32(all.size()))));
    bool letter = false, digit = false;
    for (QChar c : p) (c.isDigit() ? digit : letter) = true;
    // A draw made only of letters or only of digits is thrown away and redrawn.
    if (letter && digit) return p;
  }
}

void storePassword(SqliteFile &empmast, const QString &userName, const QString &hash) {
  sqlite3 *db = empmast.handle();
  sqlite3_stmt *st = nullptr;
  const char *sql = "UPDATE Users SET EncryptedPassword = ?1, PwdLastChanged = datetime('now', 'localtime'), "
                    "PwdChangeNow = 0 WHERE UserName = ?2";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    // Finalizing here releases anything the failed prepare may have left.
    sqlite3_finalize(st);
    throw SuiteError(QStringLiteral("%1: %2").arg(empmast.path(), QString::fromUtf8(sqlite3_errmsg(db))));
  }
  const QByteArray h = hash.toUtf8(), u = userName.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the text, because h and u are local buffers.
  sqlite3_bind_text(st, 1, h.constData(), int(h.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw SuiteError(QStringLiteral("%1: %2").arg(empmast.path(), QString::fromUtf8(sqlite3_errmsg(db))));
  // Any count other than 1 throws, including a user name that matches more than one row.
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
    // A variable that is set but blank is rejected, not replaced with a random password. Users
    // handled earlier in the loop have already been updated when this throws.
    if (qEnvironmentVariableIsSet(qPrintable(variable))) {
      // Surrounding spaces are dropped and the value is upper-cased, so "  abc " is stored as ABC.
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

namespace hv::schema {

void writeDemoOfficers(const QString &file, const QVector<DemoSignInPassword> &passwords) {
  QString text;
  for (const DemoSignInPassword &p : passwords)
    text += p.userName.leftJustified(12) +
            (p.fromEnvironment ? QStringLiteral("(the password %1 chose)").arg(demoPasswordVariable(p.userName)) : p.password) +
            u'\n';
  // Made for the owner alone before anything is written into it.
  const QByteArray path = QFile::encodeName(file);
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw SuiteError(QStringLiteral("Cannot write %1").arg(file));
  const QByteArray bytes = text.toUtf8();
  // fchmod is needed because the 0600 given to open is reduced by the umask and does not apply to
  // a file that already exists. A short write also counts as a failure.
  const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
  ::close(fd);
  if (!ok) throw SuiteError(QStringLiteral("Cannot write %1").arg(file));
}

QStringList readDemoOfficers(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw SuiteError(QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
  QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
  // Removes blank lines, including the empty piece after the final newline.
  lines.removeAll(QString());
  return lines;
}

}  // namespace hv::schema
