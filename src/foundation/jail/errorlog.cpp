#include "foundation/jail/errorlog.h"

#include "platform/sys/sysinfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {

QMutex &logMutex() {
  static QMutex m;
  return m;
}

QString &configuredName() {
  static QString n;
  return n;
}

QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" / "));
  s.replace(u'\n', QLatin1String(" / "));
  s.replace(u'\r', QLatin1String(" / "));
  s.replace(u'\t', u' ');
  return s;
}

bool appendLine(const QString &path, const QByteArray &line) {
  if (path.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
  return f.write(line) == line.size();
}

}  // namespace

void SetErrorLogFileName(const QString &fileName) {
  QMutexLocker lock(&logMutex());
  configuredName() = fileName;
}

QString ErrorLogFileName() {
  {
    QMutexLocker lock(&logMutex());
    if (!configuredName().isEmpty()) return configuredName();
  }
  const QFileInfo program(hv::sys::programFilePath());
  return program.absolutePath() + u'/' + program.completeBaseName() + QStringLiteral("_Error.log");
}

void WriteErrorLog(const QString &context, const QString &message, int code) {
  try {
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' +
                         hv::sys::userName() + u'\t' + oneLine(context) + u'\t' + QString::number(code) + u'\t' +
                         oneLine(message) + u'\n';
    const QByteArray bytes = line.toUtf8();
    const QString path = ErrorLogFileName();
    QMutexLocker lock(&logMutex());
    if (appendLine(path, bytes)) return;
    // The program's folder is often read-only on a workstation.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' +
                             QFileInfo(path).fileName();
    appendLine(fallback, bytes);
  } catch (...) {
  }
}
