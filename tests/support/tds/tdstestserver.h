#pragma once
// The TDS test server for one test: started on a free loopback port in a
// process of its own (halvern-tdsserver) over a suite's database folder,
// stopped with the fixture. The program reaches it through the FreeTDS
// ODBC driver with an ordinary connection string.
//
//   hv::test::TempSuite suite;
//   hv::test::TdsTestServer server(folder of suite.databaseFile("JAIL"));
//   conn.setConnectionString(server.connectionString("JAIL"));
//   server.serveSuite(suite);  // the program's own connections too
#include <QProcess>
#include <QString>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace hv::test {

class TempSuite;

class TdsTestServer {
 public:
  // `dataFolder`: the folder of the suite's <DATABASE>.db files.
  explicit TdsTestServer(const QString &dataFolder);
  ~TdsTestServer();
  TdsTestServer(const TdsTestServer &) = delete;
  TdsTestServer &operator=(const TdsTestServer &) = delete;

  // Whether the server runs and the FreeTDS ODBC driver is installed;
  // why not otherwise.
  bool ready() const { return port_ > 0 && whyNot_.isEmpty(); }
  QString whyNot() const { return whyNot_; }
  int port() const { return port_; }

  // Ends the server as a crash or a network gone would end it for its
  // clients: every session ends at once, without a word to its client
  // (each session's process ends with the server).
  void stop();
  // Starts the stopped server again on its port, as a site's restarted
  // server: its tempdb made anew (no session's ##LOCK tables), the
  // clients' old sessions gone. False when it cannot (whyNot()).
  bool restart();

  // The suite's OLE DB form, as a site's configuration holds it (the
  // program maps it to the FreeTDS driver).
  QString connectionString(const QString &database) const;
  // Points the suite's configuration at this server, as a site's holds
  // it: the configuration file's connection and every program's
  // connection string (CFG's ConnectLib), in the OLE DB form. Returns why
  // not when it cannot.
  QString serveSuite(const TempSuite &suite) const;
  // A step for a fixture that prepares its new suite before its data
  // modules are made: starts a server over the suite into `server` and
  // points the suite at it; `*failure` says why not (empty when served).
  static std::function<void(const TempSuite &)> serving(std::unique_ptr<TdsTestServer> &server, QString *failure);
  // The same step for the rows of a test's table that run on SQL Server
  // (sqlServerRow()); no step (the embedded suite) for the other rows.
  static std::function<void(const TempSuite &)> servingSqlServerRows(std::unique_ptr<TdsTestServer> &server,
                                                                     QString *failure);
  // The server's type of a column where the site's differs from the
  // suite's declaration ("image" for a column the suite declares varbinary).
  void declareColumn(const QString &table, const QString &column, const QString &type);
  // The requests the server received since the start or clearLog(), one a
  // line: "<session> BATCH <text>", "<session> RPC <name> [<params>]",
  // "<session> TM BEGIN", "<session> -> ERROR <n> ...", ...
  QStringList log() const;
  // The requests alone, without the session number and the server's
  // answers ("BATCH SET LOCK_TIMEOUT 3000", "TM COMMIT", ...).
  QStringList requests() const;
  void clearLog();
  // What a site's server would have refused, as the log's answers: each
  // "-> ERROR <n> ..." line whose number is not among `expected` (a lock
  // another workstation holds: 2714).
  QStringList errorsBut(const QList<int> &expected = {}) const;
  // The sessions whose last transaction request left a transaction open
  // (BEGIN opens, COMMIT and ROLLBACK close, "... and BEGIN" opens again).
  QStringList sessionsInTransaction() const;
  // The next transaction request `request` ("BEGIN" or "COMMIT") fails
  // with SQL Server's error `number` and `message`; a failed COMMIT ends
  // the transaction as the server does (rolled back). "LOGIN": the next
  // sign-in is refused so.
  void failNext(const QString &request, int number, const QString &message);
  // The next COMMIT is stored, and then its session ends before it is
  // answered, as a network gone at that moment would end it: the client
  // cannot know whether it was stored.
  void loseAnswerToNextCommit() { failNext(QStringLiteral("COMMIT"), 0, QStringLiteral("answer lost")); }

 private:
  bool start(const QStringList &extraArguments);
  QString dataFolder_;
  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
  QString whyNot_;
};

// Whether the current row of a test's table runs on SQL Server: its name
// is "SQL Server" or ends with ", SQL Server".
bool sqlServerRow();
// The connection string of `database` for the current row: the server's
// when there is one, the embedded suite's file otherwise (another
// workstation reaches the rows, and their locks, as the program does).
QString connectionStringFor(const TdsTestServer *server, const TempSuite &suite, const QString &database);

}  // namespace hv::test

// Ends the test when the TDS test server cannot run: skipped on a machine
// without the FreeTDS driver, failed in CI (CI set), whose set-up installs
// and registers the driver, so that the SQL Server paths are never left
// untried there without a word.
#define HV_NEED_TDS_SERVER(server)                                                  \
  do {                                                                              \
    if (!(server).ready()) {                                                        \
      if (qEnvironmentVariableIsSet("CI")) QFAIL(qPrintable((server).whyNot()));    \
      QSKIP(qPrintable((server).whyNot()));                                         \
    }                                                                               \
  } while (0)

// On a test's SQL Server rows (`server` set): the server refused nothing
// but errors numbered in the list that follows (2714: a lock another
// workstation holds), and every transaction the driver began on any
// session was ended.
#define HV_SERVER_LEFT_NOTHING_OPEN(server, ...)                                  \
  do {                                                                            \
    if (server) {                                                                 \
      QCOMPARE((server)->errorsBut({__VA_ARGS__}).join(u'\n'), QString());      \
      QCOMPARE((server)->sessionsInTransaction(), QStringList());                 \
    }                                                                             \
  } while (0)
