#include "tds/tdstestserver.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QSqlDatabase>

namespace hv::test {

namespace {
bool freeTdsInstalled() {
  QFile ini(QStringLiteral("/etc/odbcinst.ini"));
  return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[FreeTDS]");
}
}  // namespace

TdsTestServer::TdsTestServer(const QString &dataFolder) {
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
  process_.start(QStringLiteral(HALVERN_TDSSERVER_PATH), {dataFolder, dir_.filePath(QStringLiteral("requests.log"))});
  if (!process_.waitForStarted(10000)) {
    whyNot_ = QStringLiteral("halvern-tdsserver did not start: ") + process_.errorString();
    return;
  }
  while (process_.state() == QProcess::Running && !process_.canReadLine()) process_.waitForReadyRead(10000);
  const QByteArray line = process_.readLine().trimmed();
  if (!line.startsWith("PORT ")) {
    whyNot_ = QStringLiteral("halvern-tdsserver gave no port: ") + QString::fromUtf8(line);
    return;
  }
  port_ = line.mid(5).toInt();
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

void TdsTestServer::clearLog() { QFile::resize(dir_.filePath(QStringLiteral("requests.log")), 0); }

}  // namespace hv::test
