// The test aid that records the T-SQL texts the program sends
// (HALVERN_SQL_CAPTURE): each text once per sender, naming the program, the
// test function and the dataset; nothing while a pause lives.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlcapture.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/db/sqlitebackend.h"
#include "support/testsql.h"

using namespace hv::db;

class TestSqlCapture : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QTemporaryDir captured;
  std::unique_ptr<Connection> conn;

  // Every line written so far: (text, origin).
  QList<QPair<QString, QString>> lines() {
    QList<QPair<QString, QString>> out;
    const QStringList files = QDir(captured.path()).entryList({QStringLiteral("*.jsonl")}, QDir::Files);
    for (const QString &name : files) {
      QFile f(QDir(captured.path()).filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        out << qMakePair(o.value(QStringLiteral("sql")).toString(), o.value(QStringLiteral("origin")).toString());
      }
    }
    return out;
  }
  // Whether the lines of `sql` are marked as a test's own.
  QList<bool> marks(const QString &sql) {
    QList<bool> out;
    const QStringList files = QDir(captured.path()).entryList({QStringLiteral("*.jsonl")}, QDir::Files);
    for (const QString &name : files) {
      QFile f(QDir(captured.path()).filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("sql")).toString() == sql) out << o.value(QStringLiteral("tests")).toBool();
      }
    }
    return out;
  }
  int timesWritten(const QString &sql) {
    int n = 0;
    for (const auto &l : lines()) n += l.first == sql;
    return n;
  }
  QString originOf(const QString &sql) {
    for (const auto &l : lines())
      if (l.first == sql) return l.second;
    return {};
  }

 private slots:
  void initTestCase() {
    // Read once, at the first text: this test's texts go to a folder of its own.
    qputenv("HALVERN_SQL_CAPTURE", captured.path().toLocal8Bit());
    createSqliteDatabase(dir.filePath(QStringLiteral("JAIL.db")));
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("JAIL.db")));
    SqlCapturePause setUp;
    conn->execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)"));
  }

  void textWrittenOnceWithItsSender() {
    const QString sql = QStringLiteral("SELECT COUNT(*) AS Moves FROM dbo.KRMOVE WHERE MOVENO = :No");
    conn->select(sql, {qMakePair(QStringLiteral("No"), QVariant(QStringLiteral("M1")))});
    conn->select(sql, {qMakePair(QStringLiteral("No"), QVariant(QStringLiteral("M2")))});
    QCOMPARE(timesWritten(sql), 1);
    QCOMPARE(originOf(sql), QStringLiteral("platform_db_test_sqlcapture textWrittenOnceWithItsSender"));
  }

  void datasetNamed() {
    DataSet q;
    q.setObjectName(QStringLiteral("qryProbe"));
    q.setConnection(conn.get());
    const QString sql = QStringLiteral("SELECT M.MOVENO FROM KRMOVE M");
    q.setSqlText(sql);
    q.open();
    QCOMPARE(originOf(sql), QStringLiteral("platform_db_test_sqlcapture datasetNamed [qryProbe]"));
  }

  void nothingWhilePaused() {
    const QString sql = QStringLiteral("SELECT MOVENO AS Paused FROM KRMOVE");
    {
      SqlCapturePause pause;
      conn->select(sql);
    }
    QCOMPARE(timesWritten(sql), 0);
    QCOMPARE(timesWritten(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), UNIQUEKEY varchar(22) PRIMARY KEY)")), 0);
  }

  // A test's own statements (its set-up, its checks) are written marked,
  // so that the check sets them apart from the program's and counts them;
  // a tap, which checks what the program sent, does not hear them. The
  // program's texts around them are written unmarked.
  void testsOwnTextsWrittenMarked() {
    const QString own = QStringLiteral("SELECT COUNT(*) AS OwnCheck FROM KRMOVE");
    const QString program = QStringLiteral("SELECT COUNT(*) AS ProgramsOwn FROM KRMOVE");
    QStringList tapped;
    const SqlCaptureTap tap([&tapped](const QString &sql) { tapped << sql; });
    hv::test::ownSql([&] { return conn->select(own); });
    {
      const hv::test::TestOwnSql check;
      conn->select(own + QStringLiteral(" WHERE 1 = 1"));
    }
    conn->select(program);
    QCOMPARE(marks(own), QList<bool>{true});
    QCOMPARE(marks(own + QStringLiteral(" WHERE 1 = 1")), QList<bool>{true});
    QCOMPARE(marks(program), QList<bool>{false});
    QCOMPARE(tapped, QStringList{program});
  }
};

QTEST_GUILESS_MAIN(TestSqlCapture)
#include "test_sqlcapture.moc"
