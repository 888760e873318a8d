// Checkpoints of the embedded suite's write-ahead log: a commit that grows
// the log past the background threshold returns before the log is copied
// into the database file; the copy follows on a connection of its own, and
// a program that ends (or dies) right after the commit loses nothing.
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/walcheckpointer.h"

using namespace hv::db;

namespace {

constexpr qint64 kBig = 24 * 1024 * 1024;  // more than the background threshold of 4 KB pages

QByteArray pattern(qint64 size) {
  QByteArray b(int(size), Qt::Uninitialized);
  quint32 x = 2463534242u;
  for (char &c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  return b;
}

QString connStr(const QString &file) { return QStringLiteral("Provider=SQLite;Data Source=%1").arg(file); }

// Writes the value in one transaction through the program's incremental
// blob path and commits.
void store(Connection &c, const QString &key, const QByteArray &value) {
  c.execute(QStringLiteral("INSERT INTO A (K, V) VALUES (:k, 0x00)"), {{QStringLiteral("k"), key}});
  c.startTransaction();
  auto blob = c.openBlob(BlobLocation{QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("K"), key}, true, value.size());
  for (qint64 at = 0; at < value.size(); at += 512000)
    blob->write(value.constData() + at, qMin<qint64>(512000, value.size() - at), at);
  blob.reset();
  c.commit();
}

// The value as a fresh connection of another program reads it.
QByteArray readBack(const QString &file, const QString &key) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, "SELECT V FROM A WHERE K = ?", -1, &st, nullptr);
  const QByteArray k = key.toUtf8();
  sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
  QByteArray out;
  if (sqlite3_step(st) == SQLITE_ROW)
    out = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return out;
}

// Child process: stores the big value and ends at once, without closing
// anything (as a program that is killed right after the commit).
int storeAndDie(const QString &file) {
  Connection c;
  c.setConnectionString(connStr(file));
  store(c, QStringLiteral("died"), pattern(kBig));
  std::_Exit(0);
}

}  // namespace

class TestWalCheckpoint : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

  QString fresh(const char *name) {
    const QString file = dir.filePath(QLatin1String(name));
    createSqliteDatabase(file);
    Connection c;
    c.setConnectionString(connStr(file));
    hv::test::ownSql([&] { c.execute(QStringLiteral("CREATE TABLE A (K varchar(22) PRIMARY KEY, V varbinary)")); });
    return file;
  }

 private slots:
  // The commit of a large value leaves the copy to the background; once it
  // ran, the database file holds the value.
  void largeCommitCheckpointsInTheBackground() {
    const QString file = fresh("big.db");
    const QByteArray value = pattern(kBig);
    QVERIFY(waitForBackgroundCheckpoints());
    const int before = backgroundCheckpointsRun();
    Connection c;
    c.setConnectionString(connStr(file));
    store(c, QStringLiteral("big"), value);
    QVERIFY(readBack(file, QStringLiteral("big")) == value);
    QVERIFY(waitForBackgroundCheckpoints());
    QCOMPARE(backgroundCheckpointsRun(), before + 1);
    QVERIFY(QFileInfo(file).size() >= kBig);
    QVERIFY(readBack(file, QStringLiteral("big")) == value);
  }

  // Small commits keep the usual checkpoint inside the commit.
  void smallCommitsStayInline() {
    const QString file = fresh("small.db");
    QVERIFY(waitForBackgroundCheckpoints());
    const int before = backgroundCheckpointsRun();
    Connection c;
    c.setConnectionString(connStr(file));
    for (int i = 0; i < 20; ++i) store(c, QStringLiteral("k%1").arg(i), pattern(400 * 1024));
    QVERIFY(waitForBackgroundCheckpoints());
    QCOMPARE(backgroundCheckpointsRun(), before);
    // Past 1,000 log pages the commits checkpointed on their own.
    QVERIFY(QFileInfo(file).size() >= 4 * 1024 * 1024);
  }

  // A program that dies right after its commit returned: the value is
  // there for the next program.
  void commitIsDurableWhenItReturns() {
    const QString file = fresh("died.db");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--store-and-die"), file});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(readBack(file, QStringLiteral("died")) == pattern(kBig));
  }
};

HALVERN_TEST_MAIN(argc, argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 3 && QByteArray(argv[1]) == "--store-and-die") return storeAndDie(QString::fromLocal8Bit(argv[2]));
  TestWalCheckpoint t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_walcheckpoint.moc"
