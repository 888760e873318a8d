#pragma once
// A COMMIT whose answer was lost with the connection, and a connection
// string that asks for Windows authentication: what the officer is told.
#include <QString>

#include "platform/db/dberror.h"

namespace hv::db {

// The connection was lost while its COMMIT was on the way: the server may
// have stored the transaction or not, and the program cannot know. What
// the change rests on is read again on the new session and shown as
// stored; the officer is told that it may have been saved.
class DbCommitAnswerLostError : public DbConnectionLostError {
 public:
  using DbConnectionLostError::DbConnectionLostError;
  const char *className() const override { return "EDatabaseCommitAnswerLostError"; }
};

// The message of a COMMIT whose answer was lost with the connection: the
// plain sentence naming the database first ("... it may have been saved
// ..."), the driver's text after it; `lostMessage` is the lost
// connection's message.
QString commitAnswerLostMessage(const QString &database, const QString &lostMessage);

// True when a connection string of SQL Server asks for Windows
// authentication (`Integrated Security=SSPI` or `true`/`yes`,
// `Trusted_Connection=yes` or `true`) and gives no SQL Server sign-in of
// its own (`User ID`): this program signs in through FreeTDS with a user
// name and password only.
bool asksForWindowsAuthentication(const QString &connectionString);
// The officer's text for such a connection, naming the database.
QString windowsAuthenticationMessage(const QString &database);

}  // namespace hv::db
