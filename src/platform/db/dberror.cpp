#include "platform/db/dberror.h"
#include "platform/db/commitanswerlost.h"
#include "platform/db/rowchangederror.h"

#include <QRegularExpression>

#include <algorithm>

namespace hv::db {

namespace {
constexpr int kSqlServerObjectExists = 2714;
constexpr int kSqliteFull = 13;
constexpr int kSqlServerNoSpace = 1105;
constexpr int kSqlServerLogFull = 9002;

// The plain sentence that opens the message of a full database.
QString fullText(const QString &database, bool reading) {
  return QStringLiteral("The database %1is full: %2. Ask the site's administrator to free space, then try again.")
      .arg(database.isEmpty() ? QString() : database + u' ',
           reading ? QStringLiteral("it could not be read") : QStringLiteral("nothing was saved"));
}
}  // namespace

namespace {
const char *const kLostSentence =
    "The connection to the database %1was lost: nothing was saved. Check the network or ask the site's administrator, "
    "then try again.";
}  // namespace

bool isConnectionLostError(const QString &sqlStates, const QString &message) {
  for (const QString &state : sqlStates.split(u';', Qt::SkipEmptyParts)) {
    const QString s = state.trimmed().toUpper();
    if (s.startsWith(QLatin1String("08")) || s == QLatin1String("HYT00") || s == QLatin1String("HYT01")) return true;
  }
  static const char *const texts[] = {"Communication link failure",
                                      "Write to the server failed",
                                      "Read from the server failed",
                                      "Unexpected EOF from the server",
                                      "Unable to connect",
                                      "Server is unavailable or does not exist",
                                      "Adaptive Server connection failed",
                                      "Adaptive Server connection timed out"};
  for (const char *t : texts)
    if (message.contains(QLatin1String(t), Qt::CaseInsensitive)) return true;
  return false;
}

QString connectionLostMessage(const QString &database, const QString &driverText) {
  if (driverText.contains(QLatin1String("was lost: nothing was saved. Check the network"))) return driverText;
  return QString::fromLatin1(kLostSentence).arg(database.isEmpty() ? QString() : database + u' ') + QStringLiteral("\r\n\r\n") +
         driverText;
}

QString commitAnswerLostMessage(const QString &database, const QString &lostMessage) {
  static const QRegularExpression lost(QStringLiteral(
      "The connection to the database [^\\r\\n]*was lost: nothing was saved\\. Check the network or ask the site's "
      "administrator, then try again\\.(?:\\r\\n\\r\\n)?"));
  QString driverText = lostMessage;
  driverText.remove(lost);
  return QStringLiteral("The connection to the database %1was lost as the change was being saved: it may have been "
                        "saved. What is stored now is shown again: check it before you change anything again.")
             .arg(database.isEmpty() ? QString() : database + u' ') +
         QStringLiteral("\r\n\r\n") + driverText.trimmed();
}

QString lockTimeOutMessage(const QString &database, const QString &driverText) {
  if (driverText.contains(QLatin1String("is being changed by another workstation"))) return driverText;
  return QStringLiteral("The database %1is being changed by another workstation, which holds what this change needs: "
                        "nothing was changed. Please try again in a moment.")
             .arg(database.isEmpty() ? QString() : database + u' ') +
         QStringLiteral("\r\n\r\n") + driverText;
}

bool isSignInRefusedError(const QString &nativeCodes, const QString &message) {
  // 18456: login failed; 18452: an untrusted domain's login; 18470: the
  // login is disabled; 18487/18488: its password expired or must change.
  static const int refused[] = {18456, 18452, 18470, 18487, 18488};
  for (const QString &part : nativeCodes.split(u';', Qt::SkipEmptyParts)) {
    const int n = part.trimmed().toInt();
    if (std::find(std::begin(refused), std::end(refused), n) != std::end(refused)) return true;
  }
  return message.contains(QLatin1String("Login failed for user"), Qt::CaseInsensitive);
}

QString signInRefusedMessage(const QString &database, const QString &driverText) {
  return QStringLiteral("The database server refused to sign in to the database %1with the user name and password of "
                        "the connection: nothing was read or saved. Ask the site's administrator to check the "
                        "connection's sign-in.")
             .arg(database.isEmpty() ? QString() : database + u' ') +
         QStringLiteral("\r\n\r\n") + driverText;
}

bool asksForWindowsAuthentication(const QString &connectionString) {
  bool windows = false, user = false;
  for (const QString &item : connectionString.split(u';', Qt::SkipEmptyParts)) {
    const QString name = item.section(u'=', 0, 0).trimmed();
    const QString value = item.section(u'=', 1).trimmed();
    auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    auto oneOf = [&](std::initializer_list<const char *> values) {
      for (const char *v : values)
        if (value.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return true;
      return false;
    };
    if (is("Integrated Security")) windows = oneOf({"SSPI", "true", "yes"});
    else if (is("Trusted_Connection")) windows = oneOf({"yes", "true"});
    else if (is("User ID") || is("UID") || is("User")) user = !value.isEmpty();
  }
  return windows && !user;
}

QString windowsAuthenticationMessage(const QString &database) {
  return QStringLiteral("The connection to the database %1asks for Windows authentication (Integrated Security or "
                        "Trusted_Connection in its connection string), which this program does not support: nothing "
                        "was read or saved. Ask the site's administrator to give the connection a SQL Server user name "
                        "and password (User ID and Password).")
      .arg(database.isEmpty() ? QString() : database + u' ');
}

QString rowGoneMessage() {
  return QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was not saved.");
}

QString rowChangedMessage() {
  return QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
}

bool isDatabaseFullError(int nativeCode, const QString &nativeCodeText, const QString &message) {
  if (nativeCode == kSqliteFull || nativeCode == kSqlServerNoSpace || nativeCode == kSqlServerLogFull) return true;
  static const QRegularExpression number(QStringLiteral("\\d+"));
  for (auto it = number.globalMatch(nativeCodeText); it.hasNext();) {
    const int n = it.next().captured().toInt();
    if (n == kSqlServerNoSpace || n == kSqlServerLogFull) return true;
  }
  if (nativeCode != 0) return false;
  return message.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive) ||
         message.contains(QLatin1String("Could not allocate space for object"), Qt::CaseInsensitive) ||
         (message.contains(QLatin1String("The transaction log for database"), Qt::CaseInsensitive) &&
          message.contains(QLatin1String("is full"), Qt::CaseInsensitive));
}

QString databaseErrorMessage(const QString &message, int nativeCode, const QString &nativeCodeText,
                             const QString &database, bool reading) {
  if (!isDatabaseFullError(nativeCode, nativeCodeText, message)) {
    // A lost connection is told once, and first, whatever wraps it again.
    static const QRegularExpression lost(QStringLiteral(
        "The connection to the database [^\\r\\n]*was lost(?: as the change was being saved: it may have been "
        "saved\\. What is stored now is shown again: check it before you change anything again\\.|: nothing was "
        "saved\\. Check the network or ask the site's administrator, then try again\\.)(?:\\r\\n\\r\\n)?"));
    const auto m = lost.match(message);
    if (!m.hasMatch() || m.capturedStart() == 0) return message;
    QString rest = message;
    rest.remove(m.capturedStart(), m.capturedLength());
    return m.captured().trimmed() + QStringLiteral("\r\n\r\n") + rest.trimmed();
  }
  // Told once, and first, whatever wraps the error again (an audit row's
  // failure names the row before the database's text).
  static const QRegularExpression told(QStringLiteral(
      "The database [^\\r\\n]*is full: (?:nothing was saved|it could not be read)\\. Ask the site's administrator "
      "to free space, then try again\\.(?:\\r\\n\\r\\n)?"));
  if (const auto m = told.match(message); m.hasMatch()) {
    if (m.capturedStart() == 0) return message;
    QString rest = message;
    rest.remove(m.capturedStart(), m.capturedLength());
    return m.captured().trimmed() + QStringLiteral("\r\n\r\n") + rest.trimmed();
  }
  QString name = database;
  if (name.isEmpty()) {
    // SQL Server names it: "... in database 'JAIL' ...", "... for database 'JAIL' is full ...".
    static const QRegularExpression named(QStringLiteral("\\b(?:in|for) database '([^']+)'"),
                                          QRegularExpression::CaseInsensitiveOption);
    name = named.match(message).captured(1);
  }
  return fullText(name, reading) + QStringLiteral("\r\n\r\n") + message;
}

bool isObjectAlreadyExistsError(const DbError &e) {
  if (e.nativeCode() == kSqlServerObjectExists) return true;
  // The native numbers as text: "2714", " 2714 ", "2714;3701", "[2714]".
  static const QRegularExpression number(QStringLiteral("\\d+"));
  for (auto it = number.globalMatch(e.nativeCodeText()); it.hasNext();)
    if (it.next().captured().toInt() == kSqlServerObjectExists) return true;
  const QString &m = e.message();
  if (m.contains(QLatin1String("There is already an object named"), Qt::CaseInsensitive)) return true;
  // The number inside the message: "Msg 2714, Level 16", "Error 2714:",
  // "native error 2714", "(2714)".
  static const QRegularExpression inText(
      QStringLiteral("(?:\\b(?:msg|error|native(?:\\s+error)?|code|number)\\s*[:#=]?\\s*|\\()2714\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (inText.match(m).hasMatch()) return true;
  // SQLite: table "..." already exists.
  static const QRegularExpression sqlite(QStringLiteral("\\b(?:table|index|view)\\b.*\\balready exists\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  return sqlite.match(m).hasMatch();
}

}  // namespace hv::db
