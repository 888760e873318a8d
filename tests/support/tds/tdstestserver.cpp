#include "tds/tdstestserver.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QSqlDatabase>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlcapture.h"
#include "support/suite_fixture.h"

namespace hv::test {

namespace {
bool freeTdsInstalled() {
  QFile ini(QStringLiteral("/etc/odbcinst.ini"));
  return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[FreeTDS]");
}
}  // namespace

TdsTestServer::TdsTestServer(const QString &dataFolder) : dataFolder_(dataFolder) {
  if (!freeTdsInstalled() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
    whyNot_ = QStringLiteral("the FreeTDS ODBC driver or Qt's ODBC plugin is not installed (Debian packages tdsodbc, "
                             "libqt6sql6-odbc; scripts/deps/base.txt)");
    return;
  }
  // The server's own statements are not the program's: kept out of the
  // T-SQL check's capture.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("HALVERN_SQL_CAPTURE"));
  process_.setProcessEnvironment(env);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  start({});
}

bool TdsTestServer::start(const QStringList &extraArguments) {
  process_.start(QStringLiteral(HALVERN_TDSSERVER_PATH),
                 QStringList{dataFolder_, dir_.filePath(QStringLiteral("requests.log"))} + extraArguments);
  if (!process_.waitForStarted(10000)) {
    whyNot_ = QStringLiteral("halvern-tdsserver did not start: ") + process_.errorString();
    return false;
  }
  // The port comes at once; a server that says nothing within half a
  // minute is given up.
  for (int i = 0; i < 30 && process_.state() == QProcess::Running && !process_.canReadLine(); ++i) process_.waitForReadyRead(1000);
  const QByteArray line = process_.readLine().trimmed();
  if (!line.startsWith("PORT ")) {
    whyNot_ = QStringLiteral("halvern-tdsserver gave no port: ") + QString::fromUtf8(line);
    return false;
  }
  port_ = line.mid(5).toInt();
  return true;
}

void TdsTestServer::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}

bool TdsTestServer::restart() {
  stop();
  if (port_ <= 0) return false;
  return start({QString::number(port_), QStringLiteral("--new-tempdb")});
}

TdsTestServer::~TdsTestServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(10000);
  }
}

QString TdsTestServer::connectionString(const QString &database) const {
  return QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=%2;User ID=halvern;Password=test;"
                        "Application Name=Halvern tests")
      .arg(port_)
      .arg(database);
}

QString TdsTestServer::serveSuite(const TempSuite &suite) const {
  QFile ini(suite.iniFile());
  if (!ini.open(QIODevice::ReadOnly)) return ini.errorString();
  QString text = QString::fromUtf8(ini.readAll());
  ini.close();
  text.replace(QRegularExpression(QStringLiteral("(?m)^ConnStr=.*$")),
               QStringLiteral("ConnStr=") + connectionString(QStringLiteral("CFG")));
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return ini.errorString();
  ini.write(text.toUtf8());
  ini.close();
  try {
    hv::db::SqlCapturePause pause;
    hv::db::Connection cfg;
    cfg.setConnectionString(suite.cfgConnectionString());
    const auto rs = cfg.select(QStringLiteral("SELECT ProgramID, ConnString FROM ConnectLib"));
    for (const auto &row : rs.rows) {
      const QString file = hv::db::connectionStringValue(row.value(1).toString(), QStringLiteral("Data Source"));
      cfg.execute(QStringLiteral("UPDATE ConnectLib SET ConnString = :S WHERE ProgramID = :P"),
                  {{QStringLiteral("S"), connectionString(QFileInfo(file).baseName())}, {QStringLiteral("P"), row.value(0)}});
    }
  } catch (const hv::db::DbError &e) {
    return e.message();
  }
  return {};
}

std::function<void(const TempSuite &)> TdsTestServer::serving(std::unique_ptr<TdsTestServer> &server, QString *failure) {
  return [&server, failure](const TempSuite &suite) {
    server = std::make_unique<TdsTestServer>(QFileInfo(suite.databaseFile(QStringLiteral("JAIL"))).absolutePath());
    *failure = server->ready() ? server->serveSuite(suite) : server->whyNot();
  };
}

std::function<void(const TempSuite &)> TdsTestServer::servingSqlServerRows(std::unique_ptr<TdsTestServer> &server,
                                                                          QString *failure) {
  if (!sqlServerRow()) return {};
  return serving(server, failure);
}

bool sqlServerRow() {
  const QLatin1String tag(QTest::currentDataTag());
  return tag == QLatin1String("SQL Server") || tag.endsWith(QLatin1String(", SQL Server"));
}

QString connectionStringFor(const TdsTestServer *server, const TempSuite &suite, const QString &database) {
  return server ? server->connectionString(database) : suite.connectionString(database);
}

QStringList TdsTestServer::errorsBut(const QList<int> &expected) const {
  QStringList out;
  static const QRegularExpression error(QStringLiteral("-> ERROR (\\d+)"));
  for (const QString &line : log()) {
    const auto m = error.match(line);
    if (m.hasMatch() && !expected.contains(m.captured(1).toInt())) out << line;
  }
  return out;
}

QStringList TdsTestServer::sessionsInTransaction() const {
  QMap<QString, bool> open;
  for (const QString &line : log()) {
    const QString session = line.section(u' ', 0, 0);
    const QString request = line.section(u' ', 1);
    if (request.startsWith(QLatin1String("TM BEGIN")))
      open[session] = true;
    else if (request.startsWith(QLatin1String("TM COMMIT")) || request.startsWith(QLatin1String("TM ROLLBACK")))
      open[session] = request.endsWith(QLatin1String("and BEGIN"));
  }
  QStringList out;
  for (auto it = open.cbegin(); it != open.cend(); ++it)
    if (it.value()) out << it.key();
  return out;
}

QStringList TdsTestServer::log() const {
  QFile f(dir_.filePath(QStringLiteral("requests.log")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TdsTestServer::requests() const {
  QStringList out;
  for (const QString &line : log()) {
    const QString request = line.section(u' ', 1);
    if (!request.startsWith(QLatin1String("->"))) out << request;
  }
  return out;
}

void TdsTestServer::failNext(const QString &request, int number, const QString &message) {
  QFile f(dir_.filePath(QStringLiteral("requests.log.fail")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(QStringLiteral("%1 %2 %3").arg(request.toUpper()).arg(number).arg(message).toUtf8());
}

void TdsTestServer::declareColumn(const QString &table, const QString &column, const QString &type) {
  QFile f(dir_.filePath(QStringLiteral("requests.log.columns")));
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(QStringLiteral("%1.%2 %3\n").arg(table, column, type).toUtf8());
}

void TdsTestServer::clearLog() { QFile::resize(dir_.filePath(QStringLiteral("requests.log")), 0); }

}  // namespace hv::test
