#include "platform/sys/systemfacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMap>
#include <QNetworkInterface>
#include <QStorageInfo>
#include <QSysInfo>

#include <algorithm>

namespace hv::sys {

namespace {

QByteArray readSmallFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();  // files of /proc report size 0: read to the end
}

qint64 meminfoKb(const QByteArray &text, const char *key) {
  for (const QByteArray &line : text.split('\n')) {
    if (!line.startsWith(key)) continue;
    const QByteArray rest = line.mid(int(qstrlen(key))).trimmed();
    return rest.left(rest.indexOf(' ')).toLongLong();
  }
  return 0;
}

QString hexIpv4(const QByteArray &hex) {
  bool ok = false;
  const quint32 v = hex.toUInt(&ok, 16);  // little-endian in /proc/net/route
  if (!ok) return {};
  return QStringLiteral("%1.%2.%3.%4").arg(v & 0xff).arg((v >> 8) & 0xff).arg((v >> 16) & 0xff).arg(v >> 24);
}

}  // namespace

MemoryFacts memoryFacts() {
  const QByteArray info = readSmallFile(QStringLiteral("/proc/meminfo"));
  return {meminfoKb(info, "MemTotal:") / 1024, meminfoKb(info, "MemAvailable:") / 1024};
}

DiskFacts diskFacts(const QString &path) {
  QStorageInfo s(path);
  if (!s.isValid()) return {};
  return {s.bytesTotal() / (1024 * 1024), s.bytesAvailable() / (1024 * 1024)};
}

QString systemUpTime() {
  const QByteArray text = readSmallFile(QStringLiteral("/proc/uptime"));
  bool ok = false;
  const qint64 secs = qint64(text.left(text.indexOf(' ')).toDouble(&ok));
  if (!ok) return {};
  return QStringLiteral("%1 days, %2:%3:%4")
      .arg(secs / 86400)
      .arg((secs / 3600) % 24, 2, 10, QLatin1Char('0'))
      .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString processorDescription() {
  const QByteArray text = readSmallFile(QStringLiteral("/proc/cpuinfo"));
  QString model;
  int count = 0;
  for (const QByteArray &line : text.split('\n')) {
    if (line.startsWith("processor")) ++count;
    if (model.isEmpty() && line.startsWith("model name")) model = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
  }
  if (model.isEmpty()) model = QSysInfo::currentCpuArchitecture();
  return count > 1 ? QStringLiteral("%1 x %2").arg(count).arg(model) : model;
}

QString osType() { return QSysInfo::prettyProductName(); }
QString osBuild() { return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(); }
QString osUpdate() {
  const QString debian = QString::fromUtf8(readSmallFile(QStringLiteral("/etc/debian_version"))).trimmed();
  return debian.isEmpty() ? QSysInfo::productVersion() : debian;
}
QString osLanguage() { return QLocale::system().name(); }

NetworkFacts networkFacts() {
  NetworkFacts f;
  for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry &e : iface.addressEntries()) {
      if (e.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      f.ip = e.ip().toString();
      f.submask = e.netmask().toString();
      break;
    }
    if (!f.ip.isEmpty()) break;
  }
  for (const QByteArray &line : readSmallFile(QStringLiteral("/proc/net/route")).split('\n')) {
    const QList<QByteArray> cols = line.simplified().split(' ');
    if (cols.size() > 2 && cols[1] == "00000000") {
      f.gateway = hexIpv4(cols[2]);
      break;
    }
  }
  QStringList dns;
  for (const QByteArray &line : readSmallFile(QStringLiteral("/etc/resolv.conf")).split('\n')) {
    const QList<QByteArray> cols = line.simplified().split(' ');
    if (cols.size() > 1 && cols[0] == "nameserver") dns << QString::fromLatin1(cols[1]);
  }
  f.dns1 = dns.value(0);
  f.dns2 = dns.value(1);
  // A lease kept by one of the usual DHCP clients means the address came by DHCP.
  bool lease = false;
  const QStringList leaseDirs = {QStringLiteral("/var/lib/dhcp"), QStringLiteral("/var/lib/dhclient"),
                                 QStringLiteral("/var/lib/NetworkManager"), QStringLiteral("/run/systemd/netif/leases")};
  for (const QString &dir : leaseDirs) {
    const auto entries = QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    lease = lease || std::any_of(entries.begin(), entries.end(), [](const QFileInfo &fi) {
              return fi.size() > 0 && (fi.fileName().contains(QLatin1String("lease")) ||
                                       fi.absolutePath().endsWith(QLatin1String("leases")));
            });
  }
  f.dhcp = lease ? QStringLiteral("Yes") : QStringLiteral("No");
  return f;
}

QStringList loadedModules() {
  struct Span {
    quint64 start = ~quint64(0), end = 0;
  };
  QMap<QString, Span> spans;
  QStringList order;
  for (const QByteArray &line : readSmallFile(QStringLiteral("/proc/self/maps")).split('\n')) {
    const QList<QByteArray> cols = line.simplified().split(' ');
    if (cols.size() < 6 || !cols[5].startsWith('/')) continue;
    const QString path = QString::fromLocal8Bit(cols[5]);
    const QList<QByteArray> range = cols[0].split('-');
    if (range.size() != 2) continue;
    if (!spans.contains(path)) order << path;
    Span &s = spans[path];
    s.start = qMin(s.start, range[0].toULongLong(nullptr, 16));
    s.end = qMax(s.end, range[1].toULongLong(nullptr, 16));
  }
  QStringList out;
  for (const QString &path : order) {
    const Span &s = spans[path];
    out << QStringLiteral("%1-%2 %3 %4")
               .arg(s.start, 12, 16, QLatin1Char('0'))
               .arg(s.end, 12, 16, QLatin1Char('0'))
               .arg(s.end - s.start, 10)
               .arg(path);
  }
  return out;
}

QStringList runningProcesses() {
  QList<QPair<qint64, QString>> list;
  const auto entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &e : entries) {
    bool ok = false;
    const qint64 pid = e.toLongLong(&ok);
    if (!ok) continue;
    const QString name = QString::fromLocal8Bit(readSmallFile(QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
    if (!name.isEmpty()) list.append({pid, name});
  }
  std::sort(list.begin(), list.end());
  QStringList out;
  for (const auto &p : list) out << QStringLiteral("%1 %2").arg(p.first, 7).arg(p.second);
  return out;
}

}  // namespace hv::sys
