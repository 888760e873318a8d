// The file layer in front of the embedded suite's write-ahead logs: what
// connections through it and plain connections (another program) read is
// always what was committed, whatever mix of small and large transactions,
// rollbacks, log restarts and other processes came before.
#include <QProcess>
#include <cstdio>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

#include <unistd.h>

#include <csignal>

#include "support/killchild.h"
#include <map>

#include "platform/db/sqlitelogfiles.h"

using namespace hv::db;

namespace {

constexpr qint64 kChunk = 512000;

// A value that differs by seed and size.
QByteArray valueFor(quint32 seed, qint64 size) {
  QByteArray b(int(size), Qt::Uninitialized);
  quint32 x = seed * 2654435761u + 1;
  for (char &c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  return b;
}

class Db {
 public:
  // Through the layer, or (`layer` false) SQLite's own files, as another
  // program opens them.
  Db(const QString &file, bool layer, int cachePages = 64) {
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   layer ? suiteFileLayerName() : nullptr);
    if (rc != SQLITE_OK) qFatal("cannot open %s", qPrintable(file));
    sqlite3_busy_timeout(h_, 10000);
    exec("PRAGMA journal_mode=WAL");
    // A small page cache: large transactions spill pages into the log
    // before they commit, and read them back.
    exec(QStringLiteral("PRAGMA cache_size=%1").arg(cachePages).toUtf8());
    exec("CREATE TABLE IF NOT EXISTS A (K text PRIMARY KEY, V blob)");
  }
  ~Db() { sqlite3_close_v2(h_); }
  Db(const Db &) = delete;
  Db &operator=(const Db &) = delete;

  void exec(const QByteArray &sql) {
    char *err = nullptr;
    if (sqlite3_exec(h_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
      const QByteArray message = err ? QByteArray(err) : QByteArray("?");
      sqlite3_free(err);
      throw std::runtime_error((sql + ": " + message).toStdString());
    }
  }

  // Small values bound whole; large ones sized once and written in place
  // by chunks, as attachments are.
  void put(const QString &key, const QByteArray &value) {
    const QByteArray k = key.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h_, "INSERT OR REPLACE INTO A (K, V) VALUES (?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const bool inPlace = value.size() > 1024 * 1024;
    if (inPlace) sqlite3_bind_zeroblob64(st, 2, sqlite3_uint64(value.size()));
    else sqlite3_bind_blob(st, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h_));
    if (!inPlace) return;
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(h_, "main", "A", "V", sqlite3_last_insert_rowid(h_), 1, &blob) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(h_));
    for (qint64 at = 0; at < value.size(); at += kChunk)
      sqlite3_blob_write(blob, value.constData() + at, int(qMin(kChunk, value.size() - at)), int(at));
    sqlite3_blob_close(blob);
  }

  // The first half of a large value written in place, then the process
  // ends at once.
  [[noreturn]] void putHalfAndDie(const QString &key, const QByteArray &value) {
    const QByteArray k = key.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h_, "INSERT OR REPLACE INTO A (K, V) VALUES (?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_zeroblob64(st, 2, sqlite3_uint64(value.size()));
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_blob *blob = nullptr;
    sqlite3_blob_open(h_, "main", "A", "V", sqlite3_last_insert_rowid(h_), 1, &blob);
    for (qint64 at = 0; at < value.size() / 2; at += kChunk)
      sqlite3_blob_write(blob, value.constData() + at, int(qMin(kChunk, value.size() - at)), int(at));
    std::_Exit(0);
  }

  void remove(const QString &key) {
    const QByteArray k = key.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h_, "DELETE FROM A WHERE K = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }

  std::map<QString, QByteArray> all() {
    std::map<QString, QByteArray> out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h_, "SELECT K, V FROM A ORDER BY K", -1, &st, nullptr);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      out[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))] =
          QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h_));
    return out;
  }

  // Runs `sql`; false (the transaction as SQLite left it) when it fails.
  bool tryExec(const QByteArray &sql) { return sqlite3_exec(h_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }

  qint64 scalar(const QByteArray &sql) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(h_));
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
  }

  QString integrity() {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h_, "PRAGMA integrity_check", -1, &st, nullptr);
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW) out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3 *h_ = nullptr;
};

// Which keys differ, for a readable failure.
QString differences(const std::map<QString, QByteArray> &seen, const std::map<QString, QByteArray> &expected) {
  QStringList out;
  for (const auto &[k, v] : expected) {
    auto it = seen.find(k);
    if (it == seen.end()) out << k + QStringLiteral(" missing");
    else if (it->second != v) out << k + QStringLiteral(" differs (%1 bytes, expected %2)").arg(it->second.size()).arg(v.size());
  }
  for (const auto &[k, v] : seen)
    if (!expected.count(k)) out << k + QStringLiteral(" should not be there");
  return out.join(QStringLiteral("; "));
}

#define COMPARE_CONTENT(db, model)                                      \
  do {                                                                  \
    const auto seen_ = (db).all();                                      \
    if (seen_ != (model)) QFAIL(qPrintable(differences(seen_, (model)))); \
  } while (0)

// The database file and its log as a crash leaves them: copied while the
// writer is open, to be opened by a program that finds no shared index and
// recovers from the log file alone.
QString crashCopy(const QString &file, const QString &to) {
  for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(to + QLatin1String(suffix));
  QFile::copy(file, to);
  if (QFile::exists(file + QStringLiteral("-wal"))) QFile::copy(file + QStringLiteral("-wal"), to + QStringLiteral("-wal"));
  return to;
}

QByteArray rowsOf(const QByteArray &tag, qint64 t, int count, int size) {
  return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + QByteArray::number(count) +
         ") INSERT INTO B (TAG, T, V) SELECT '" + tag + "', " + QByteArray::number(t) + ", randomblob(" +
         QByteArray::number(size) + ") FROM n";
}

// One transaction as the platform runs them, inside savepoints: 1.5 MB of
// rows; a savepoint; 2 MB more, which a small page cache spills to the log
// and rewrites there; a rollback to the savepoint; one small row; commit.
// `commit` false leaves it open before the COMMIT. It takes the write lock
// as it begins, as the platform's transactions do: a transaction that reads
// first and writes later is refused at once (not after a wait) when another
// program committed in between.
void savepointTransaction(Db &db, const QByteArray &tag, qint64 t, bool commit = true) {
  db.exec("CREATE TABLE IF NOT EXISTS B (TAG text, T int, V blob)");
  db.exec("CREATE TABLE IF NOT EXISTS M (TAG text, T int)");
  db.exec("BEGIN IMMEDIATE");
  db.exec("SAVEPOINT outer_part");
  db.exec(rowsOf(tag, t, 1500, 1000));
  db.exec("SAVEPOINT inner_part");
  db.exec(rowsOf(tag, -t, 2000, 1000));
  db.exec("ROLLBACK TO inner_part");
  db.exec("RELEASE inner_part");
  db.exec("INSERT INTO M (TAG, T) VALUES ('" + tag + "', " + QByteArray::number(t) + ")");
  db.exec("RELEASE outer_part");
  if (commit) db.exec("COMMIT");
}

// Child process: `--child FILE savepoints TAG` runs savepoint transactions
// until it is killed, printing each number once its COMMIT returned.
// `--child FILE put KEY SEED SIZE` (after restarting the
// log) or `--child FILE expect KEY SEED SIZE`.
int child(const QStringList &args) {
  Db db(args.value(0), true, args.value(1) == QLatin1String("savepoints") ? 10 : 64);
  const QString what = args.value(1), key = args.value(2);
  if (what == QLatin1String("savepoints")) {
    // The log keeps every commit until the end: none is safe in the
    // database file before the crash.
    db.exec("PRAGMA wal_autocheckpoint=0");
    for (qint64 t = 1;; ++t) {
      savepointTransaction(db, key.toUtf8(), t);
      const QByteArray line = QByteArray::number(t) + '\n';
      if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size()) return 5;
      ::usleep(20000);  // the other program's turn
    }
  }
  const QByteArray value = valueFor(args.value(3).toUInt(), args.value(4).toLongLong());
  if (what == QLatin1String("die-midway")) {
    // Sized and half written, then the program ends without a word: the
    // transaction never committed.
    db.exec("BEGIN");
    db.put(QStringLiteral("other"), valueFor(1, 4096));
    db.putHalfAndDie(key, value);
  }
  if (what == QLatin1String("put")) {
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    db.exec("BEGIN");
    db.put(key, value);
    db.exec("COMMIT");
    return 0;
  }
  const auto all = db.all();
  auto it = all.find(key);
  return it != all.end() && it->second == value ? 0 : 3;
}

}  // namespace

class TestSqliteLogFiles : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

 private slots:
  // Two writers through the layer and a plain reader on one file: random
  // transactions of every size (0 bytes to 2.5 MB, larger than the page
  // cache and than the layer's blocks), a fifth of them rolled back, log
  // checkpoints and restarts between them. After every transaction each
  // connection reads exactly what was committed.
  void randomTransactionsReadBackExactly() {
    const QString file = dir.filePath(QStringLiteral("random.db"));
    Db a(file, true), b(file, true), plain(file, false);
    std::map<QString, QByteArray> model;
    QRandomGenerator rng(20261213);
    const qint64 sizes[] = {0, 1, 4095, 4096, 4097, 70000, 300000, 2500000};
    quint32 seed = 0;
    for (int t = 0; t < 120; ++t) {
      Db &writer = rng.bounded(2) ? a : b;
      Db &other = &writer == &a ? b : a;
      std::map<QString, QByteArray> next = model;
      writer.exec("BEGIN");
      const int ops = 1 + int(rng.bounded(4));
      for (int i = 0; i < ops; ++i) {
        const QString key = QStringLiteral("k%1").arg(rng.bounded(12));
        if (rng.bounded(5) == 0) {
          writer.remove(key);
          next.erase(key);
        } else {
          const QByteArray value = valueFor(++seed, sizes[rng.bounded(int(std::size(sizes)))]);
          writer.put(key, value);
          next[key] = value;
        }
      }
      if (rng.bounded(5) == 0) {
        writer.exec("ROLLBACK");
      } else {
        writer.exec("COMMIT");
        model = next;
      }
      COMPARE_CONTENT(other, model);
      COMPARE_CONTENT(writer, model);
      if (t % 10 == 9) COMPARE_CONTENT(plain, model);
      if (t % 25 == 24) plain.exec("PRAGMA wal_checkpoint(TRUNCATE)");  // the log starts again from its beginning
      else if (t % 7 == 6) a.exec("PRAGMA wal_checkpoint(PASSIVE)");
    }
    COMPARE_CONTENT(plain, model);
    QCOMPARE(plain.integrity(), QStringLiteral("ok"));
  }

  // A reader inside its transaction keeps its snapshot while another
  // connection commits a large value, and sees the value once it ends.
  void aSnapshotStaysWhileOthersCommit() {
    const QString file = dir.filePath(QStringLiteral("snapshot.db"));
    Db reader(file, true), writer(file, true);
    writer.exec("BEGIN");
    writer.put(QStringLiteral("x"), valueFor(1, 3000000));
    writer.exec("COMMIT");
    const std::map<QString, QByteArray> first{{QStringLiteral("x"), valueFor(1, 3000000)}};
    reader.exec("BEGIN");
    COMPARE_CONTENT(reader, first);
    writer.exec("BEGIN");
    writer.put(QStringLiteral("x"), valueFor(2, 3000000));
    writer.put(QStringLiteral("y"), valueFor(3, 5000));
    writer.exec("COMMIT");
    COMPARE_CONTENT(reader, first);
    reader.exec("COMMIT");
    const std::map<QString, QByteArray> second{{QStringLiteral("x"), valueFor(2, 3000000)},
                                               {QStringLiteral("y"), valueFor(3, 5000)}};
    COMPARE_CONTENT(reader, second);
  }

  // A commit is in the file when it returns, whatever the connection's
  // sync setting: a program opening the file afterwards reads it while the
  // writer is still open.
  void commitsReachTheFileWhateverTheSyncSetting_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<qint64>("size");
    QTest::newRow("FULL, small") << QByteArray("FULL") << qint64(100);
    QTest::newRow("FULL, large") << QByteArray("FULL") << qint64(6000000);
    QTest::newRow("NORMAL, small") << QByteArray("NORMAL") << qint64(100);
    QTest::newRow("NORMAL, large") << QByteArray("NORMAL") << qint64(6000000);
    QTest::newRow("OFF, small") << QByteArray("OFF") << qint64(100);
    QTest::newRow("OFF, large") << QByteArray("OFF") << qint64(6000000);
  }
  void commitsReachTheFileWhateverTheSyncSetting() {
    QFETCH(QByteArray, setting);
    QFETCH(qint64, size);
    const QString file = dir.filePath(QStringLiteral("sync-%1-%2.db").arg(QString::fromLatin1(setting)).arg(size));
    Db writer(file, true);
    writer.exec("PRAGMA synchronous=" + setting);
    writer.exec("BEGIN");
    writer.put(QStringLiteral("v"), valueFor(7, size));
    writer.exec("COMMIT");
    Db later(file, false);
    COMPARE_CONTENT(later, (std::map<QString, QByteArray>{{QStringLiteral("v"), valueFor(7, size)}}));
  }

  // A large transaction rolled back leaves nothing; the next one commits
  // over the same stretch of the log.
  void aLargeRollbackLeavesNothing() {
    const QString file = dir.filePath(QStringLiteral("rollback.db"));
    Db writer(file, true);
    writer.exec("BEGIN");
    writer.put(QStringLiteral("gone"), valueFor(11, 20000000));
    writer.exec("ROLLBACK");
    {
      Db plain(file, false);
      COMPARE_CONTENT(plain, (std::map<QString, QByteArray>{}));
    }
    writer.exec("BEGIN");
    writer.put(QStringLiteral("kept"), valueFor(12, 5000000));
    writer.exec("COMMIT");
    Db plain(file, false);
    COMPARE_CONTENT(plain, (std::map<QString, QByteArray>{{QStringLiteral("kept"), valueFor(12, 5000000)}}));
    QCOMPARE(plain.integrity(), QStringLiteral("ok"));
  }

  // A transaction whose pages spilled to the log were rolled back to a
  // savepoint and that then commits is in the log file when COMMIT
  // returns, whatever the sync setting, and the next one chains on to it
  // (SQLite 3.40 on its own files leaves such a commit's frames without
  // their checksums, and a crash loses it).
  void aCommitAfterARollbackToASavepointOutlivesACrash_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::newRow("FULL") << QByteArray("FULL");
    QTest::newRow("NORMAL") << QByteArray("NORMAL");
    QTest::newRow("OFF") << QByteArray("OFF");
  }
  void aCommitAfterARollbackToASavepointOutlivesACrash() {
    QFETCH(QByteArray, setting);
    const QString file = dir.filePath(QStringLiteral("savepoint-%1.db").arg(QString::fromLatin1(setting)));
    Db writer(file, true, 10);
    writer.exec("PRAGMA synchronous=" + setting);
    savepointTransaction(writer, "w", 1);
    savepointTransaction(writer, "w", 2);
    Db plain(crashCopy(file, file + QStringLiteral(".crash")), false);
    QCOMPARE(plain.scalar("SELECT count(*) FROM M WHERE TAG = 'w'"), qint64(2));
    QCOMPARE(plain.scalar("SELECT count(*) FROM B WHERE T = 1"), qint64(1500));
    QCOMPARE(plain.scalar("SELECT count(*) FROM B WHERE T = 2"), qint64(1500));
    QCOMPARE(plain.scalar("SELECT count(*) FROM B WHERE T < 0"), qint64(0));
    QCOMPARE(plain.integrity(), QStringLiteral("ok"));
  }

  // Two programs run such transactions on one file and are killed (kill
  // -9) at moments nobody chose; every transaction either of them saw
  // commit is there afterwards, whole, and nothing rolled back is.
  void killedWritersWithSavepointRollbacksLoseNoCommit() {
    const QString file = dir.filePath(QStringLiteral("killed-savepoints.db"));
    QRandomGenerator rng(20261214);
    {
      // The file exists, in its log mode, with its tables, before the
      // writers start, as a suite's database does: two programs creating a
      // database at one moment is not what this is about.
      Db setup(file, true);
      setup.exec("CREATE TABLE IF NOT EXISTS B (TAG text, T int, V blob)");
      setup.exec("CREATE TABLE IF NOT EXISTS M (TAG text, T int)");
    }
    for (int round = 0; round < 3; ++round) {
      const QByteArray tags[] = {"a" + QByteArray::number(round), "b" + QByteArray::number(round)};
      QProcess writers[2];
      for (int i = 0; i < 2; ++i)
        writers[i].start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--child"), file, QStringLiteral("savepoints"), QString::fromLatin1(tags[i])});
      auto stop = qScopeGuard([&] {
        for (QProcess &w : writers) {
          hv::test::killAtOnce(w);
          w.waitForFinished(10000);
        }
      });
      for (QProcess &w : writers)
        QVERIFY2(w.waitForReadyRead(60000), w.readAllStandardError().constData());
      QTest::qWait(200 + int(rng.bounded(1500)));
      stop.dismiss();
      for (QProcess &w : writers) hv::test::killAtOnce(w);
      for (int i = 0; i < 2; ++i) {
        QVERIFY(writers[i].waitForFinished(10000));
        const QList<QByteArray> lines = writers[i].readAllStandardOutput().trimmed().split('\n');
        const qint64 seen = lines.last().toLongLong();
        QVERIFY(seen >= 1);
        Db plain(file, false);
        QVERIFY2(plain.scalar("SELECT max(T) FROM M WHERE TAG = '" + tags[i] + "'") >= seen,
                 qPrintable(QStringLiteral("%1 committed %2, found %3")
                                .arg(QString::fromLatin1(tags[i]))
                                .arg(seen)
                                .arg(plain.scalar("SELECT max(T) FROM M WHERE TAG = '" + tags[i] + "'"))));
        QCOMPARE(plain.scalar("SELECT count(*) FROM (SELECT T FROM B WHERE TAG = '" + tags[i] +
                              "' AND T > 0 GROUP BY T HAVING count(*) <> 1500)"),
                 qint64(0));
        QCOMPARE(plain.scalar("SELECT count(DISTINCT T) FROM B WHERE TAG = '" + tags[i] + "' AND T > 0"),
                 plain.scalar("SELECT count(*) FROM M WHERE TAG = '" + tags[i] + "'"));
      }
      Db plain(file, false);
      QCOMPARE(plain.scalar("SELECT count(*) FROM B WHERE T < 0"), qint64(0));
      QCOMPARE(plain.integrity(), QStringLiteral("ok"));
    }
  }

  // A commit whose log bytes cannot all be written (a full disk) fails,
  // whatever the sync setting, and a crash then finds the state before it;
  // one that succeeds is in the file. Each write of the COMMIT in turn is
  // made to fail, for a small commit, one whose pages were rewritten in the
  // log (SQLite fills in checksums after the last frame) and one after a
  // rollback to a savepoint.
  void aCommitWhoseLogCannotBeWrittenFails_data() {
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("kind");
    for (const char *setting : {"FULL", "NORMAL", "OFF"})
      for (const char *kind : {"small", "rewritten pages", "savepoint rolled back"})
        QTest::addRow("%s, %s", setting, kind) << QByteArray(setting) << QString::fromLatin1(kind);
  }
  void aCommitWhoseLogCannotBeWrittenFails() {
    QFETCH(QByteArray, setting);
    QFETCH(QString, kind);
    auto noFault = qScopeGuard([] { setFileWriteFaultForTesting({}); });
    for (int failAt = 1;; ++failAt) {
      const QString file = dir.filePath(QStringLiteral("fault.db"));
      for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
      int writes = 0;
      bool committed = false;
      {
        Db writer(file, true, 10);
        writer.exec("PRAGMA synchronous=" + setting);
        writer.exec("CREATE TABLE B (TAG text, T int, V blob)");
        writer.exec("CREATE TABLE M (TAG text, T int)");
        writer.exec("INSERT INTO M VALUES ('before', 0)");
        if (kind == QLatin1String("small")) {
          writer.exec("BEGIN");
          writer.exec("INSERT INTO M VALUES ('w', 1)");
        } else if (kind == QLatin1String("rewritten pages")) {
          writer.exec("BEGIN");
          writer.exec(rowsOf("w", 1, 1500, 1000));
          writer.exec("UPDATE B SET V = randomblob(1000) WHERE rowid % 7 = 0");
          writer.exec("INSERT INTO M VALUES ('w', 1)");
        } else {
          savepointTransaction(writer, "w", 1, false);
        }
        setFileWriteFaultForTesting([&](const char *path, long long, int) {
          return QByteArray(path).endsWith("-wal") && ++writes >= failAt;
        });
        committed = writer.tryExec("COMMIT");
        setFileWriteFaultForTesting({});
        if (!committed) writer.tryExec("ROLLBACK");
        Db plain(crashCopy(file, file + QStringLiteral(".crash")), false);
        QVERIFY2(plain.scalar("SELECT count(*) FROM M WHERE TAG = 'w'") == (committed ? 1 : 0),
                 qPrintable(QStringLiteral("write %1 failing: COMMIT %2, the file %3 it")
                                .arg(failAt)
                                .arg(committed ? QStringLiteral("succeeded") : QStringLiteral("failed"))
                                .arg(committed ? QStringLiteral("lacks") : QStringLiteral("has"))));
        QCOMPARE(plain.scalar("SELECT count(*) FROM M WHERE TAG = 'before'"), qint64(1));
        QCOMPARE(plain.integrity(), QStringLiteral("ok"));
      }
      if (writes < failAt) {
        QVERIFY(committed);  // every write of the commit has failed once
        break;
      }
    }
  }

  // A program that dies in the middle of a large transaction (its log full
  // of pages of zeros and half the value) leaves what was committed before,
  // intact, for the next program.
  void aProgramDyingMidwayLeavesTheCommittedState() {
    const QString file = dir.filePath(QStringLiteral("died.db"));
    std::map<QString, QByteArray> model;
    {
      Db first(file, true);
      first.exec("BEGIN");
      first.put(QStringLiteral("kept"), valueFor(21, 3000000));
      first.exec("COMMIT");
      model[QStringLiteral("kept")] = valueFor(21, 3000000);
    }
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), file, QStringLiteral("die-midway"), QStringLiteral("kept"), QStringLiteral("22"),
             QStringLiteral("30000000")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 15000000);  // half the value reached the log
    Db plain(file, false);
    COMPARE_CONTENT(plain, model);
    QCOMPARE(plain.integrity(), QStringLiteral("ok"));
    Db next(file, true);
    next.exec("BEGIN");
    next.put(QStringLiteral("next"), valueFor(23, 2000000));
    next.exec("COMMIT");
    model[QStringLiteral("next")] = valueFor(23, 2000000);
    COMPARE_CONTENT(plain, model);
    COMPARE_CONTENT(next, model);
  }

  // Another program restarts the log and writes over the stretch this
  // connection read before: what this connection reads next is the other
  // program's, and what it writes next the other program reads.
  void anotherProgramReusesTheLog() {
    const QString file = dir.filePath(QStringLiteral("shared.db"));
    Db mine(file, true);
    std::map<QString, QByteArray> model;
    auto runChild = [&](const QStringList &args) {
      QProcess p;
      p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child"), file} + args);
      if (!p.waitForFinished(60000)) return -1;
      return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    };
    for (quint32 round = 0; round < 3; ++round) {
      const QByteArray value = valueFor(100 + round, 3000000 + round * 4096);
      mine.exec("BEGIN");
      mine.put(QStringLiteral("mine"), value);
      mine.exec("COMMIT");
      model[QStringLiteral("mine")] = value;
      COMPARE_CONTENT(mine, model);
      QCOMPARE(runChild({QStringLiteral("expect"), QStringLiteral("mine"), QString::number(100 + round),
                         QString::number(3000000 + round * 4096)}),
               0);
      QCOMPARE(runChild({QStringLiteral("put"), QStringLiteral("theirs"), QString::number(200 + round),
                         QString::number(2000000 + round * 100)}),
               0);
      model[QStringLiteral("theirs")] = valueFor(200 + round, 2000000 + round * 100);
      COMPARE_CONTENT(mine, model);
    }
    QCOMPARE(mine.integrity(), QStringLiteral("ok"));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--child") {
    QStringList args;
    for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    try {
      return child(args);
    } catch (const std::exception &e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 4;
    }
  }
  TestSqliteLogFiles t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_sqlitelogfiles.moc"
