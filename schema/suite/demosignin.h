#pragma once
// Passwords of the demo officers who sign in to the demo suite (DEMO_FA,
// DEMO_LA, DEMO_XX, DEMO_NOJUV; their employee rows, users and rights are in
// the schema's demo files). No password is written into the sources: each
// comes from the environment variable HALVERN_DEMO_PASSWORD_<USER NAME>
// (HALVERN_DEMO_PASSWORD_DEMO_FA, ...) or, without one, is made at random;
// the suite keeps only its hash. Passwords are typed in capitals, so they
// are stored that way.
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv::schema {

class SqliteFile;

struct DemoSignInPassword {
  QString userName;
  QString password;
  bool fromEnvironment = false;
};

// The user names of the demo sign-in officers.
QStringList demoSignInUserNames();
// The environment variable that chooses a user's password.
QString demoPasswordVariable(const QString &userName);

// Sets the password of every demo sign-in officer in `empmast` (its Users
// rows must exist) and returns them, so that the suite's maker can tell
// them. SuiteError for a chosen password that is empty or longer than the
// 15 characters the sign-in takes.
QVector<DemoSignInPassword> setDemoSignInPasswords(SqliteFile &empmast);

// The demo officers' sign-in, kept for the one who made the suite in a
// file of the configuration folder that only its owner may read (0600):
// a line per officer with the user name and the password made at random
// (or the variable that chose it, which is not written down).
void writeDemoOfficers(const QString &file, const QVector<DemoSignInPassword> &passwords);
// The lines of that file ("DEMO_FA     K7Q2..."); SuiteError when it
// cannot be read.
QStringList readDemoOfficers(const QString &file);

}  // namespace hv::schema
