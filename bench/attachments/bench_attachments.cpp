// A 100 MB attachment stored into the embedded suite and read back to a
// file, beside a plain copy of the same file in the same run; then the
// peak memory the attachment added.
//   bench_attachments [megabytes]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "devices/attachments/dmAttachments.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/walcheckpointer.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

qint64 peakMemoryKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
  const qint64 size = megabytes * 1024 * 1024;
  QTemporaryDir dir;
  qputenv("TMPDIR", dir.path().toLocal8Bit());
  const hv::db::SqlCapturePause notProgramSql;

  // The file, written a megabyte at a time.
  const QString source = dir.filePath(QStringLiteral("scan.pdf"));
  {
    QFile f(source);
    f.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 done = 0; done < size; done += block.size()) {
      for (char &c : block) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
      }
      f.write(block.constData(), qMin<qint64>(block.size(), size - done));
    }
  }

  const QString db = dir.filePath(QStringLiteral("JAIL.db"));
  hv::db::createSqliteDatabase(db);
  hv::db::Connection jail;
  jail.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1").arg(db));
  jail.execute(QStringLiteral(
      "CREATE TABLE KRAttachments (UniqueKey varchar(22) NOT NULL PRIMARY KEY, AttachedToFKey varchar(22), AddedByFKey varchar(22), "
      "DateAdded datetime, Description varchar(50), FileName varchar(75), Comments text, Attachment varbinary)"));
  TdtmAttachments dm;
  dm.SetConnection(&jail);
  dm.SetTableName(QStringLiteral("KRAttachments"));
  dm.SetAttachedToFKey(QStringLiteral("B2026-0001"));
  dm.SetUserFKey(QStringLiteral("P000123"));

  QElapsedTimer t;
  t.start();
  if (!QFile::copy(source, dir.filePath(QStringLiteral("copy.pdf")))) return 1;
  const double copyMs = ms(t);
  // The same copy made durable (synced before it counts as done), as the
  // store's commit is.
  t.start();
  if (!QFile::copy(source, dir.filePath(QStringLiteral("synced.pdf")))) return 1;
  {
    const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("synced.pdf"))).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) return 1;
    ::close(fd);
  }
  const double syncedCopyMs = ms(t);

  const qint64 before = peakMemoryKb();
  t.start();
  const QString key = dm.CreateAttachmentRecord();
  if (!dm.LoadAttachmentFromFile(key, source)) return 1;
  const double storeMs = ms(t);
  t.start();
  if (!dm.SaveAttachmentToFile(key, dir.filePath(QStringLiteral("back.pdf")))) return 1;
  const double readMs = ms(t);
  const qint64 after = peakMemoryKb();
  // The log copied into the database file behind the commit.
  t.start();
  hv::db::waitForBackgroundCheckpoints();
  const double checkpointWaitMs = ms(t);

  QFile a(source), b(dir.filePath(QStringLiteral("back.pdf")));
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  bool same = a.size() == b.size();
  while (same && !a.atEnd()) same = a.read(1 << 20) == b.read(1 << 20);

  QTextStream out(stdout);
  out << QStringLiteral("attachment size:                 %1 MB").arg(megabytes) << Qt::endl;
  out << QStringLiteral("plain file copy:                 %1 ms").arg(copyMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("synced file copy:                %1 ms").arg(syncedCopyMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("store into the embedded suite:   %1 ms").arg(storeMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("read back to a file:             %1 ms").arg(readMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("store + read back / copy:        %1").arg((storeMs + readMs) / copyMs, 8, 'f', 2) << Qt::endl;
  out << QStringLiteral("store + read back / synced copy: %1").arg((storeMs + readMs) / syncedCopyMs, 8, 'f', 2) << Qt::endl;
  out << QStringLiteral("background checkpoint done after: %1 ms").arg(checkpointWaitMs, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("peak memory added:               %1 MB").arg((after - before) / 1024.0, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("read back equals the file:       %1").arg(same ? QStringLiteral("yes") : QStringLiteral("NO")) << Qt::endl;
  return same ? 0 : 1;
}
