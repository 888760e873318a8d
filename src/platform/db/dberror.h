#pragma once
// Errors of the data platform. Every failure of a connection, a statement
// or a dataset operation is a DbError carrying the server's (or the
// embedded suite's) message.
#include <QString>

#include <stdexcept>

namespace hv::db {

// True when a write was refused because the database (or its disk, or its
// transaction log) is full: the embedded suite's SQLITE_FULL (13), SQL
// Server's 1105 ("Could not allocate space for object ...") and 9002 ("The
// transaction log for database ... is full"), by number or, where the
// driver gave none, by the message.
bool isDatabaseFullError(int nativeCode, const QString &nativeCodeText, const QString &message);

// True when a statement failed because the connection to the server is
// gone (the server stopped or restarted, the network lost): ODBC's
// connection states (SQLSTATE class 08: 08S01 communication link failure,
// 08001, 08003, ...; HYT00/HYT01 time-outs) among `sqlStates` (joined by
// ";"), or FreeTDS's texts for them in the message.
bool isConnectionLostError(const QString &sqlStates, const QString &message);

// The message of a lost connection as the officer reads it: the plain
// sentence naming the database first, the driver's text after it; a text
// that holds the sentence already is kept as it is.
QString connectionLostMessage(const QString &database, const QString &driverText);
// The officer's text for a write that waited its time for a row or table
// another workstation's transaction holds (SQL Server's 1222), followed by
// the driver's own text.
QString lockTimeOutMessage(const QString &database, const QString &driverText);
// True when the server refused the sign-in itself (SQL Server's 18456 and
// its kin among `nativeCodes`, joined by ";", or its "Login failed" text):
// the user name or password of the connection, not the network.
bool isSignInRefusedError(const QString &nativeCodes, const QString &message);
// The officer's text for a refused sign-in, naming the database, followed
// by the driver's own text.
QString signInRefusedMessage(const QString &database, const QString &driverText);

// The message of a database error as the officer reads it. Every error of
// the data platform is told through it (DbError's constructor): a write
// refused for a full database is told plainly first, naming the database
// (`database`, or the one SQL Server's text names), and the database's own
// text follows; any other message is left as it is. `reading`: the error
// met a read outside any change (a window's first read, the program's
// start): then nothing was being saved, and the text says the database
// could not be read.
QString databaseErrorMessage(const QString &message, int nativeCode, const QString &nativeCodeText,
                             const QString &database = QString(), bool reading = false);

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString &message, int nativeCode = 0, const QString &nativeCodeText = QString())
      : std::runtime_error(databaseErrorMessage(message, nativeCode, nativeCodeText).toStdString()),
        message_(QString::fromStdString(std::runtime_error::what())), nativeCode_(nativeCode),
        nativeCodeText_(nativeCodeText.isEmpty() && nativeCode != 0 ? QString::number(nativeCode) : nativeCodeText) {}
  const QString &message() const { return message_; }
  int nativeCode() const { return nativeCode_; }
  // The native error number(s) as the driver gave them ("2714", or
  // several joined by ";" when the server sent more than one message).
  const QString &nativeCodeText() const { return nativeCodeText_; }
  // Name of the error class, as the exception reporter lists it.
  virtual const char *className() const { return "EDatabaseError"; }

 private:
  QString message_;
  int nativeCode_;
  QString nativeCodeText_;
};

// A write that could not get the database within the bounded wait (another
// program holds it for writing). Nothing was changed; the action may be
// tried again.
class DbBusyError : public DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "EDatabaseBusyError"; }
};

// The connection's session is gone (see isConnectionLostError): nothing of
// its open transaction was stored, the connection opens a new session for
// its next statement.
class DbConnectionLostError : public DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "EDatabaseConnectionLostError"; }
};

// The text of a row that another user deleted (or whose key changed) while
// the program showed it: an UPDATE or DELETE that found it gone, a re-read
// that found it gone.
QString rowGoneMessage();

// A dataset asked to close, refresh, re-sort, re-filter or re-open while
// a record is being edited or inserted. Such a call would throw the
// officer's pending values away (or post them behind his back), so the
// dataset refuses it and keeps the edit: the caller saves the record
// through its window's own save, or cancels it, first. A programming
// error, never a database's.
class DbPendingEditError : public DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "EPendingEditError"; }
};

// An UPDATE or DELETE of one row by its key that changed no row (another
// user deleted the row, or changed its key, meanwhile) or more than one.
class RowNotChangedError : public DbError {
 public:
  using DbError::DbError;
  const char *className() const override { return "ERowNotChangedError"; }
};

// A write of one row by its key that found the row no longer stored:
// another user deleted it (or changed its key) meanwhile (rowGoneMessage).
class RowGoneError : public RowNotChangedError {
 public:
  using RowNotChangedError::RowNotChangedError;
};

// True when the error says that an object of that name already exists
// (SQL Server error 2714, "There is already an object named ...", in
// whatever form the driver passes the number; SQLite's "... already
// exists"). Creating a record-lock table fails this way while another
// connection holds the lock.
bool isObjectAlreadyExistsError(const DbError &e);

}  // namespace hv::db
