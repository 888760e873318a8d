// A 100 MB attachment stored into the embedded suite and read back to a
// file, beside a plain copy of the same file in the same run; then the
// peak memory the attachment added.
//   bench_attachments [megabytes] [rounds]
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
#include "platform/ui/messagebox.h"
#include "benchsuite.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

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
  // Each transfer tells its time in a box: answered here, unseen.
  hv::ui::ScopedMessageResponder transferTimes;
  const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
  const qint64 size = megabytes * 1024 * 1024;
  const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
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

  // Rounds, each: the plain copy, the synced copy, the store and the read
  // back; the log is copied into the database file between rounds, as it
  // is behind an officer's work. The figures are the rounds' medians.
  std::vector<double> copies, syncedCopies, stores, reads, checkpoints;
  const qint64 before = peakMemoryKb();
  qint64 added = 0;
  bool same = true;
  QElapsedTimer t;
  for (int round = 0; round < rounds; ++round) {
    const QString copy = dir.filePath(QStringLiteral("copy.pdf")), synced = dir.filePath(QStringLiteral("synced.pdf")),
                  back = dir.filePath(QStringLiteral("back.pdf"));
    QFile::remove(copy);
    QFile::remove(synced);
    QFile::remove(back);
    t.start();
    if (!QFile::copy(source, copy)) return 1;
    copies.push_back(ms(t));
    // The same copy made durable (synced before it counts as done), as the
    // store's commit is.
    t.start();
    if (!QFile::copy(source, synced)) return 1;
    {
      const int fd = ::open(QFile::encodeName(synced).constData(), O_RDONLY);
      if (fd < 0 || ::fsync(fd) != 0) return 1;
      ::close(fd);
    }
    syncedCopies.push_back(ms(t));

    const qint64 roundBefore = peakMemoryKb();
    t.start();
    const QString key = dm.CreateAttachmentRecord();
    if (!dm.LoadAttachmentFromFile(key, source)) return 1;
    stores.push_back(ms(t));
    t.start();
    if (!dm.SaveAttachmentToFile(key, back)) return 1;
    reads.push_back(ms(t));
    added = qMax(added, peakMemoryKb() - qMax(before, roundBefore));
    // The log copied into the database file behind the commit.
    t.start();
    hv::db::waitForBackgroundCheckpoints();
    checkpoints.push_back(ms(t));

    QFile a(source), b(back);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    same = same && a.size() == b.size();
    while (same && !a.atEnd()) same = a.read(1 << 20) == b.read(1 << 20);
    // The next round adds another attachment, as officers do.
  }
  const double copyMs = hv::bench::median(copies), syncedCopyMs = hv::bench::median(syncedCopies),
               storeMs = hv::bench::median(stores), readMs = hv::bench::median(reads);
  std::vector<double> ratios;
  for (size_t i = 0; i < stores.size(); ++i) ratios.push_back((stores[i] + reads[i]) / copies[i]);

  QTextStream out(stdout);
  auto each = [](const std::vector<double> &v) {
    QStringList l;
    for (double x : v) l << QString::number(x, 'f', 0);
    return l.join(QStringLiteral(" "));
  };
  out << QStringLiteral("attachment size:                 %1 MB, %2 rounds").arg(megabytes).arg(rounds) << Qt::endl;
  out << QStringLiteral("plain file copy:                 %1 ms   (%2)").arg(copyMs, 8, 'f', 1).arg(each(copies)) << Qt::endl;
  out << QStringLiteral("synced file copy:                %1 ms   (%2)").arg(syncedCopyMs, 8, 'f', 1).arg(each(syncedCopies)) << Qt::endl;
  out << QStringLiteral("store into the embedded suite:   %1 ms   (%2)").arg(storeMs, 8, 'f', 1).arg(each(stores)) << Qt::endl;
  out << QStringLiteral("read back to a file:             %1 ms   (%2)").arg(readMs, 8, 'f', 1).arg(each(reads)) << Qt::endl;
  out << QStringLiteral("store + read back / copy:        %1   (median of the rounds' ratios %2)")
             .arg((storeMs + readMs) / copyMs, 8, 'f', 2)
             .arg(hv::bench::median(ratios), 0, 'f', 2)
      << Qt::endl;
  out << QStringLiteral("store + read back / synced copy: %1").arg((storeMs + readMs) / syncedCopyMs, 8, 'f', 2) << Qt::endl;
  out << QStringLiteral("background checkpoint done after: %1 ms").arg(hv::bench::median(checkpoints), 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("peak memory added:               %1 MB").arg(added / 1024.0, 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("read back equals the file:       %1").arg(same ? QStringLiteral("yes") : QStringLiteral("NO")) << Qt::endl;
  return same ? 0 : 1;
}
