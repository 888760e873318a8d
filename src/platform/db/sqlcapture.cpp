/*
 * Filters and records each T-SQL text that captureTSql is handed. A text is dropped while a pause
 * lives on the calling thread. Otherwise it goes to the installed tap, unless the thread is in a
 * tests' own scope. When the capture folder is set, it is then appended under the mutex to the
 * process's own JSON-lines file, once per key. The scope classes change thread-local counters, the
 * source or the tap, and restore them on destruction, so nested scopes must end in reverse order
 * of creation.
 */
#include "platform/db/sqlcapture.h"
#include "platform/db/sqlcapturetap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace hv::db {

namespace {

// The folder, read once; empty when capturing is off.
const QString &captureFolder() {
  // Read on first use only; a later change of the variable has no effect for the rest of the
  // process.
  static const QString folder = qEnvironmentVariable("HALVERN_SQL_CAPTURE");
  return folder;
}

QMutex mutex;
std::function<QString()> &originFunction() {
  static std::function<QString()> f;
  return f;
}

// Counters, not flags, so that scopes nest; they are per thread, so a scope on one thread leaves
// every other thread's texts alone.
thread_local int pauses = 0;
thread_local int testsOwn = 0;
std::function<void(const QString &)> &tapFunction() {
  static std::function<void(const QString &)> f;
  return f;
}
thread_local QString source;

// The program's name; in a test program that runs one of several tests,
// the test's (HALVERN_TEST_NAME, see tests/support/testprogram.h).
QString programName() {
  const QString test = qEnvironmentVariable("HALVERN_TEST_NAME");
  if (!test.isEmpty()) return test;
  // When the link cannot be read, the name falls back to "program".
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return self.isEmpty() ? QStringLiteral("program") : QFileInfo(self).fileName();
}

}  // namespace

void captureTSql(const QString &tsql, Dialect madeFor) {
  if (pauses > 0) return;
  if (testsOwn == 0)
    if (const auto &tap = tapFunction()) tap(tsql);
  if (captureFolder().isEmpty()) return;
  QMutexLocker lock(&mutex);
  // Computed once, under the lock, at the first text that reaches the folder.
  static const QString program = programName();
  QString origin = program;
  if (const auto &f = originFunction()) {
    const QString where = f();
    if (!where.isEmpty()) origin += u' ' + where;
  }
  if (!source.isEmpty()) origin += QStringLiteral(" [%1]").arg(source);
  static QSet<QString> written;
  const QString dialect = madeFor == Dialect::SqlServer ? QStringLiteral("sqlserver") : QStringLiteral("embedded");
  // The same text is written again only when its origin, dialect or tests mark differs; the set of
  // keys lasts for the whole process.
  const QString key = origin + QChar(0x1F) + dialect + QChar(0x1F) + QString::number(testsOwn > 0) + QChar(0x1F) + tsql;
  if (written.contains(key)) return;
  written.insert(key);
  QDir().mkpath(captureFolder());
  QFile file(QDir(captureFolder()).filePath(QStringLiteral("%1-%2.jsonl").arg(program).arg(QCoreApplication::applicationPid())));
  // The key is already stored, so a text whose file cannot be opened is never tried again.
  if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return;
  QJsonObject line{{QStringLiteral("sql"), tsql}, {QStringLiteral("origin"), origin}, {QStringLiteral("dialect"), dialect}};
  if (testsOwn > 0) line.insert(QStringLiteral("tests"), true);
  file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void setSqlCaptureOrigin(std::function<QString()> origin) {
  QMutexLocker lock(&mutex);
  originFunction() = std::move(origin);
}

// The tap in place is kept and is put back by the destructor, so an inner tap hides the outer one
// only while it lives.
SqlCaptureTap::SqlCaptureTap(std::function<void(const QString &)> tap) : previous_(std::move(tapFunction())) {
  tapFunction() = std::move(tap);
}
SqlCaptureTap::~SqlCaptureTap() { tapFunction() = std::move(previous_); }

SqlCapturePause::SqlCapturePause() { ++pauses; }
SqlCaptureTestsOwn::SqlCaptureTestsOwn() { ++testsOwn; }
SqlCaptureTestsOwn::~SqlCaptureTestsOwn() { --testsOwn; }
SqlCapturePause::~SqlCapturePause() { --pauses; }

SqlCaptureSource::SqlCaptureSource(const QString &name) : previous_(source) { source = name; }
SqlCaptureSource::~SqlCaptureSource() { source = previous_; }

}  // namespace hv::db
