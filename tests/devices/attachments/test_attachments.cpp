// Attachment storage on the demo suite: contents stored and read back
// exactly, the list's sizes, the owner filter, opening files and web links
// (through a recorder in place of the desktop); on a stand-in SQL Server,
// storing into a varbinary or an image column and saving in pieces.
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include "devices/attachments/dmAttachments.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"
#include "tds/tdstestserver.h"

namespace {

// Produces n bytes from a 32-bit xorshift generator with a fixed seed, so every call with the same
// n yields the same bytes and a shorter pattern is a prefix of a longer one; n = 0 gives an empty
// array. The bytes vary enough that a shifted or repeated piece would not compare equal.
QByteArray pattern(qint64 n) {
  QByteArray b(int(n), Qt::Uninitialized);
  quint32 x = 2463534242u;
  for (qint64 i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b[int(i)] = char(x);
  }
  return b;
}

// A file that cannot be opened reads as a marker text instead of as empty, so a missing file never
// matches expected contents.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A SQL Server holding one attachment row: a double of the server's side.
// Its Attachment column is varbinary(max) (type 165) or image (type 34). It
// records every statement that writes or reads the contents and applies it
// as the server does: "= 42" stores the integer's four bytes;
// .WRITE(value, offset, length) replaces `length` bytes at `offset` with
// the value, a NULL length everything from `offset` on; WRITETEXT replaces
// the whole value through its text pointer, UPDATETEXT inserts at an offset
// (deleting nothing); SUBSTRING(..., start, count) reads from 1.
class AttachmentServer : public hv::db::Backend {
 public:
  // One recorded statement: for writes the offset and length sent with it, for chunk reads the
  // SUBSTRING start and count; both stay null where the statement has none.
  struct Write {
    QString sql;
    QVariant offset, length;
  };
  // Statements in the order they arrived, as the tests compare them against their expected lists.
  QList<Write> writes;
  // The row's value before anything is written to it: one zero byte.
  QByteArray stored = QByteArray(1, '\0');
  // Read back by the sys.columns query; 165 selects the varbinary route, 34 the text-pointer
  // route.
  int typeId = 165;
  bool rowGone = false;  // another user deleted the attachment's row
  // WRITETEXT and UPDATETEXT must send exactly these bytes as :Pointer or execute throws.
  const QByteArray pointer = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");

  hv::db::Dialect dialect() const override { return hv::db::Dialect::SqlServer; }
  QString databaseName() const override { return QStringLiteral("JAIL"); }
  // Answers by substring of the SQL text, checked in this order; the text-pointer query and each
  // chunk read are also recorded in writes, so they appear in the compared statement lists. Any
  // query matching no branch returns an empty result.
  hv::db::ResultSet select(const QString &sql, const hv::db::ParamValues &params) override {
    QVariantMap p;
    for (const auto &[name, value] : params) p.insert(name, value);
    hv::db::ResultSet rs;
    auto one = [&rs](const char *column, const QString &type, const QVariant &value) {
      rs.columns.push_back(hv::db::ResultColumn{QLatin1String(column), type, {}, {}});
      rs.rows.push_back({value});
    };
    if (sql.contains(QLatin1String("sys.columns"))) {
      one("TypeId", QStringLiteral("int"), typeId);
    } else if (sql.contains(QLatin1String("TEXTPTR("))) {
      writes << Write{sql, {}, {}};
      one("", QStringLiteral("varbinary(16)"), pointer);
    } else if (sql.startsWith(QLatin1String("SELECT ISNULL(DATALENGTH(Attachment), 0) FROM"))) {
      one("", QStringLiteral("bigint"), qint64(stored.size()));
    } else if (sql.contains(QLatin1String("AttachmentChunk"))) {
      // SUBSTRING counts from 1, hence mid(start - 1): on 1,024,001 bytes, start 512001 with count
      // 512000 returns bytes 512000 to 1023999, and start 1024001 with count 1 returns only the
      // last byte.
      const qint64 start = p.value(QStringLiteral("Offset")).toLongLong(), count = p.value(QStringLiteral("Count")).toLongLong();
      writes << Write{sql, start, count};
      one("AttachmentChunk", QStringLiteral("varbinary(max)"), stored.mid(start - 1, count));
    } else if (sql.contains(QLatin1String("UniqueKey, FileName FROM"))) {
      for (const char *c : {"UniqueKey", "FileName"})
        rs.columns.push_back(hv::db::ResultColumn{QLatin1String(c), QStringLiteral("varchar(75)"),
                                                  QStringLiteral("KRAttachments"), QLatin1String(c)});
      rs.rows.push_back({QStringLiteral("SERVERKEY000000000001"), QStringLiteral("old.bin")});
    } else if (sql.contains(QLatin1String("SizeDisplay"))) {
      // The owner's list, read again after the transfer (empty here).
      for (const char *c : {"Description", "FileName", "DateAdded", "Comments", "Size", "SizeDisplay", "AddedByFKey", "UniqueKey"})
        rs.columns.push_back(hv::db::ResultColumn{QLatin1String(c), QString(), {}, {}});
    }
    return rs;
  }
  // Text-pointer writes are handled first; of the other statements only those assigning Attachment
  // are recorded and applied.
  int execute(const QString &sql, const hv::db::ParamValues &params) override {
    QVariantMap p;
    for (const auto &[name, value] : params) p.insert(name, value);
    if (sql.startsWith(QLatin1String("WRITETEXT")) || sql.startsWith(QLatin1String("UPDATETEXT"))) {
      if (p.value(QStringLiteral("Pointer")).toByteArray() != pointer) throw hv::db::DbError(QStringLiteral("bad text pointer"));
      // A copy: the program's buffer is the server's only while the statement runs.
      const QByteArray sentBytes = p.value(QStringLiteral("Bytes")).toByteArray();
      // Built from the raw data and size, so it holds its own allocation rather than sharing the
      // sent array.
      const QByteArray bytes(sentBytes.constData(), sentBytes.size());
      // The length recorded is the number of bytes sent; WRITETEXT carries no :Offset, so its
      // offset stays null.
      writes << Write{sql, p.value(QStringLiteral("Offset")), qint64(bytes.size())};
      if (sql.startsWith(QLatin1String("WRITETEXT")))
        stored = bytes;
      else
        stored.insert(p.value(QStringLiteral("Offset")).toLongLong(), bytes);
      return 1;
    }
    if (!sql.contains(QLatin1String("Set Attachment"))) return 1;  // the record lock, the file name
    // Zero rows affected, returned before the statement is recorded, so a refused piece never
    // shows up in writes.
    if (rowGone) return 0;
    writes << Write{sql, p.value(QStringLiteral("Offset")), p.value(QStringLiteral("Size"))};
    if (sql.contains(QLatin1String("Set Attachment = 42"))) {
      stored = QByteArray::fromHex("0000002A");
    } else if (sql.contains(QLatin1String(".Write("))) {
      const QByteArray value = p.value(QStringLiteral("Value")).toByteArray();
      const qint64 offset = p.value(QStringLiteral("Offset")).toLongLong();
      const QVariant length = p.value(QStringLiteral("Size"));
      // A null length keeps nothing after the value: the first piece at offset 0 replaces the four
      // placeholder bytes entirely. With 512,000 bytes stored, offset 512000 and length 1 take
      // left(512000) plus the value plus mid(512001), which is empty.
      stored = stored.left(offset) + value + (length.isNull() ? QByteArray() : stored.mid(offset + length.toLongLong()));
    } else if (sql.contains(QLatin1String("Set Attachment = :Value"))) {
      // The whole-value assignment, which the empty-file row expects after the placeholder.
      stored = p.value(QStringLiteral("Value")).toByteArray();
    }
    return 1;
  }
  // Transactions are accepted and do nothing; inTransaction always reports none open.
  void startTransaction() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return false; }
  QStringList primaryKey(const QString &) override { return {QStringLiteral("UniqueKey")}; }
  hv::db::ResultSet callProcedure(const QString &, QVector<hv::db::Param> &, QVariant *) override { return {}; }
};

class ServerConnection : public hv::db::Connection {
 public:
  // Holds the server only as a raw pointer; connecting hands it to a unique_ptr as the backend, so
  // the connection owns and deletes it, and a test may read the server only while its connection
  // lives.
  explicit ServerConnection(AttachmentServer *server) : server_(server) {
    setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL"));
  }

 protected:
  void doConnect() override { setBackend(std::unique_ptr<hv::db::Backend>(server_)); }

 private:
  AttachmentServer *server_;
};

}  // namespace

// Each test gets a fresh TdtmAttachments on the demo suite's JAIL connection, owner B2026-0001 and
// user P000123; tests on other connections build their own object.
class TestAttachments : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  // work is recreated for each test and holds input and output files; tmp lives for the whole run
  // and becomes TMPDIR.
  std::unique_ptr<QTemporaryDir> work, tmp;
  hv::db::Connection jail;
  std::unique_ptr<TdtmAttachments> dm;
  // Every URL handed to ShellOpen, in order, so tests can check what would have been launched.
  QList<QUrl> opened;
  // Every transfer shows its time in a box: answered here.
  std::unique_ptr<hv::ui::ScopedMessageResponder> boxes;

  // qFatal ends the whole run when the file cannot be created, instead of letting a test go on
  // with a missing input.
  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = work->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
  }

  // Creates a row, loads the file into it and returns its key; a failed load ends the run.
  QString store(const QString &name, const QByteArray &bytes) {
    const QString key = dm->CreateAttachmentRecord();
    if (!dm->LoadAttachmentFromFile(key, writeFile(name, bytes))) qFatal("not stored");
    return key;
  }

  // The length of the stored value as the suite's database reports it; rows.at(0) requires the row
  // to exist.
  qint64 storedLength(const QString &key) {
    return hv::test::ownSql([&] {
      return jail.select(QStringLiteral("SELECT length(Attachment) FROM KRAttachments WHERE UniqueKey = :k"), {{QStringLiteral("k"), key}})
          .rows.at(0)
          .at(0)
          .toLongLong();
    });
  }

 private slots:
  // TMPDIR is set before the suite is created and before anything asks for a temporary folder, so
  // the attachment copies land under tmp, as reportOpenedTwiceGivesTwoReadOnlyCopies expects.
  void initTestCase() {
    tmp = std::make_unique<QTemporaryDir>();
    qputenv("TMPDIR", tmp->path().toLocal8Bit());
    suite = std::make_unique<hv::test::TempSuite>();
    jail.setConnectionString(suite->jailConnectionString());
  }

  // The owner key is set last among the setup calls, after connection, table name and user are in
  // place.
  void init() {
    work = std::make_unique<QTemporaryDir>();
    dm = std::make_unique<TdtmAttachments>();
    dm->SetConnection(&jail);
    dm->SetTableName(QStringLiteral("KRAttachments"));
    dm->SetUserFKey(QStringLiteral("P000123"));
    boxes = std::make_unique<hv::ui::ScopedMessageResponder>();
    dm->SetAttachedToFKey(QStringLiteral("B2026-0001"));
    opened.clear();
    // Records the URL and reports success, so no program is started and tests see exactly what
    // would have been opened.
    dm->ShellOpen = [this](const QUrl &u) {
      opened << u;
      return true;
    };
  }

  // Destroying dm after each test deletes its temporary copies, as
  // reportOpenedTwiceGivesTwoReadOnlyCopies checks.
  void cleanup() {
    dm.reset();
    boxes.reset();
  }

  // At a site, through the real FreeTDS driver to the TDS test server
  // (tests/support/tds): into an image column the file is written through
  // its text pointer (WRITETEXT, then UPDATETEXT for each further piece);
  // into a varbinary(max) column over the placeholder, piece by piece with
  // .WRITE. Read back in pieces, byte for byte, both as stored in the suite
  // and as the officer gets it.
  void storedAndReadBackThroughSqlServer_data() {
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<qint64>("size");
    // For image rows the WRITETEXT count, for varbinary(max) rows the count of placeholder
    // statements.
    QTest::addColumn<int>("firstWrites");    // WRITETEXT, resp. the placeholder
    QTest::addColumn<int>("furtherWrites");  // UPDATETEXT, resp. .WRITE
    QTest::newRow("image, 3 bytes") << "image" << qint64(3) << 1 << 0;
    // 1,024,001 bytes go as pieces of 512,000, 512,000 and 1 byte: one WRITETEXT and two
    // UPDATETEXT.
    QTest::newRow("image, 1,024,001 bytes") << "image" << qint64(1024001) << 1 << 2;
    // An empty file sends the placeholder but no .WRITE.
    QTest::newRow("varbinary(max), 0 bytes") << "varbinary(max)" << qint64(0) << 1 << 0;
    QTest::newRow("varbinary(max), 1 byte") << "varbinary(max)" << qint64(1) << 1 << 1;
    QTest::newRow("varbinary(max), 3 bytes") << "varbinary(max)" << qint64(3) << 1 << 1;
    QTest::newRow("varbinary(max), 512,000 bytes") << "varbinary(max)" << qint64(512000) << 1 << 1;
    // The same size needs three .WRITE pieces, one more than the image route, because the
    // placeholder statement carries no contents.
    QTest::newRow("varbinary(max), 1,024,001 bytes") << "varbinary(max)" << qint64(1024001) << 1 << 3;
  }
  void storedAndReadBackThroughSqlServer() {
    QFETCH(QString, columnType);
    QFETCH(qint64, size);
    QFETCH(int, firstWrites);
    QFETCH(int, furtherWrites);
    // The TDS server works on the folder holding the suite's JAIL database, so what it stores can
    // be read back through jail.
    hv::test::TdsTestServer server(QFileInfo(suite->databaseFile(QStringLiteral("JAIL"))).absolutePath());
    HV_NEED_TDS_SERVER(server);
    server.declareColumn(QStringLiteral("KRAttachments"), QStringLiteral("Attachment"), columnType);
    hv::db::Connection onServer;
    onServer.setConnectionString(server.connectionString(QStringLiteral("JAIL")));
    dm->SetConnection(&onServer);
    // dm holds a pointer to onServer; the guard is declared after it, so dm is destroyed first on
    // every exit path, including a failed check.
    auto back = qScopeGuard([this] { dm.reset(); });
    dm->SetAttachedToFKey(QStringLiteral("B2026-0002"));  // the owner's list, read through the server
    const bool varbinary = columnType == QLatin1String("varbinary(max)");
    // The column type is read through the server, so it must follow the column declared above.
    QCOMPARE(dm->IsVarbinaryField(), varbinary);
    const QByteArray bytes = pattern(size);
    boxes->clear();
    const QString key = store(QStringLiteral("site.bin"), bytes);
    // Read through the suite directly, not through the server, so the check covers what actually
    // landed in the database.
    const QVariant stored = hv::test::ownSql([&] {
      return jail.select(QStringLiteral("SELECT Attachment FROM KRAttachments WHERE UniqueKey = :k"), {{QStringLiteral("k"), key}});
    }).rows.at(0).at(0);
    QVERIFY(!stored.isNull());
    QCOMPARE(stored.toByteArray().size(), bytes.size());
    QVERIFY(stored.toByteArray() == bytes);
    const QString out = work->filePath(QStringLiteral("back.bin"));
    // An empty value yields false and writes no file, so the contents are compared only when there
    // is something to read.
    QCOMPARE(dm->SaveAttachmentToFile(key, out), size > 0);
    if (size > 0) QVERIFY(readFile(out) == bytes);
    const QStringList requests = server.requests();
    const QString first = varbinary ? QStringLiteral("Update KRAttachments Set Attachment = 42 where UniqueKey")
                                    : QStringLiteral("WRITETEXT KRAttachments.Attachment");
    const QString further = varbinary ? QStringLiteral("Update KRAttachments Set Attachment .Write(")
                                      : QStringLiteral("UPDATETEXT KRAttachments.Attachment");
    // filter keeps requests containing the text, so these count statements of each kind among
    // everything the server received.
    QCOMPARE(requests.filter(first).size(), firstWrites);
    QCOMPARE(requests.filter(further).size(), furtherWrites);
    // The server logs each failed request with this marker; any such line fails the test and is
    // printed.
    const QStringList errors = server.log().filter(QStringLiteral("-> ERROR"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
  }

  // On SQL Server a file goes into a varbinary column by a placeholder and
  // pieces written in place: the first piece replaces the whole
  // placeholder, so a file of 1 to 3 bytes is stored as it is; an empty
  // file is stored empty. Into an image column it goes through the value's
  // text pointer: written whole with the first piece, the others inserted
  // at their offsets.
  void sqlServerRouteStoresTheFileExactly_data() {
    QTest::addColumn<int>("typeId");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("statements");
    // Each list has one entry per expected statement, in the same order.
    QTest::addColumn<QVariantList>("offsets");  // of each statement, null where it has none
    QTest::addColumn<QVariantList>("lengths");
    const QString placeholder = QStringLiteral("Update KRAttachments Set Attachment = 42 where UniqueKey = :uniqueKey");
    const QString piece =
        QStringLiteral("Update KRAttachments Set Attachment .Write(:Value,:Offset, :Size) Where UniqueKey = :uniqueKey");
    const QString empty = QStringLiteral("Update KRAttachments Set Attachment = :Value where UniqueKey = :uniqueKey");
    const QString pointer = QStringLiteral("SELECT TEXTPTR(Attachment) FROM KRAttachments WHERE UniqueKey = :UniqueKey");
    const QString whole = QStringLiteral("WRITETEXT KRAttachments.Attachment :Pointer :Bytes");
    const QString insert = QStringLiteral("UPDATETEXT KRAttachments.Attachment :Pointer :Offset 0 :Bytes");
    const QVariant none;
    QTest::newRow("varbinary, 0 bytes") << 165 << qint64(0) << QStringList{placeholder, empty} << QVariantList{none, none}
                                        << QVariantList{none, none};
    QTest::newRow("varbinary, 1 byte") << 165 << qint64(1) << QStringList{placeholder, piece} << QVariantList{none, 0}
                                       << QVariantList{none, none};
    QTest::newRow("varbinary, 3 bytes") << 165 << qint64(3) << QStringList{placeholder, piece} << QVariantList{none, 0}
                                        << QVariantList{none, none};
    QTest::newRow("varbinary, 512,001 bytes") << 165 << qint64(512001) << QStringList{placeholder, piece, piece}
                                              << QVariantList{none, 0, 512000} << QVariantList{none, none, 1};
    // Even an empty file is written through its text pointer, as WRITETEXT with zero bytes.
    QTest::newRow("image, 0 bytes") << 34 << qint64(0) << QStringList{pointer, whole} << QVariantList{none, none}
                                    << QVariantList{none, 0};
    QTest::newRow("image, 3 bytes") << 34 << qint64(3) << QStringList{pointer, whole} << QVariantList{none, none}
                                    << QVariantList{none, 3};
    // Inserts go at the running end of the value: 512,000 bytes after WRITETEXT, then 1,024,000
    // after the first UPDATETEXT.
    QTest::newRow("image, 1,024,001 bytes") << 34 << qint64(1024001) << QStringList{pointer, whole, insert, insert}
                                            << QVariantList{none, none, 512000, 1024000} << QVariantList{none, 512000, 512000, 1};
  }
  void sqlServerRouteStoresTheFileExactly() {
    QFETCH(int, typeId);
    QFETCH(qint64, size);
    QFETCH(QStringList, statements);
    QFETCH(QVariantList, offsets);
    QFETCH(QVariantList, lengths);
    // Not deleted here: connecting passes it to the connection, which owns it from then on.
    auto *server = new AttachmentServer;
    server->typeId = typeId;
    ServerConnection connection(server);
    TdtmAttachments onServer;
    onServer.SetConnection(&connection);
    onServer.SetTableName(QStringLiteral("KRAttachments"));
    onServer.SetAttachedToFKey(QStringLiteral("B2026-0001"));
    const QByteArray bytes = pattern(size);
    boxes->clear();
    // The only key the server has a row for; the load must report success.
    QVERIFY(onServer.LoadAttachmentFromFile(QStringLiteral("SERVERKEY000000000001"), writeFile(QStringLiteral("in.bin"), bytes)));
    QCOMPARE(server->stored.size(), bytes.size());
    QVERIFY(server->stored == bytes);
    QStringList sent;
    QVariantList sentOffsets, sentLengths;
    for (const auto &w : server->writes) {
      sent << w.sql;
      // Offsets and lengths are normalised to qint64 or null so that the comparisons below ignore
      // the variant's integer type.
      sentOffsets << (w.offset.isNull() ? QVariant() : QVariant(w.offset.toLongLong()));
      sentLengths << (w.length.isNull() ? QVariant() : QVariant(w.length.toLongLong()));
    }
    QCOMPARE(sent, statements);
    // After the statement lists compared equal, sent and expected entries line up by index; a null
    // offset or length must be null on both sides.
    for (int i = 0; i < offsets.size(); ++i) {
      QCOMPARE(sentOffsets[i].isNull(), offsets[i].isNull());
      QCOMPARE(sentLengths[i].isNull(), lengths[i].isNull());
      if (!offsets[i].isNull()) QCOMPARE(sentOffsets[i].toLongLong(), offsets[i].toLongLong());
      if (!lengths[i].isNull()) QCOMPARE(sentLengths[i].toLongLong(), lengths[i].toLongLong());
    }
    // Only the varbinary route is checked for the timing box.
    if (typeId != 165) return;
    // The officer is shown the time the transfer took.
    QCOMPARE(boxes->texts().size(), 1);
    QVERIFY2(boxes->texts().first().startsWith(QStringLiteral("Total Time in milliseconds: ")), qPrintable(boxes->texts().first()));
  }

  // The attachment's row deleted by another user while its file is sent in
  // pieces: the transfer stops with the reason, never shown as stored. On
  // the stand-in, and through the real driver to the TDS test server
  // (a varbinary(max) column), the row deleted in the suite before the
  // first or the second piece.
  void sqlServerRouteStopsWhenTheRowIsGone_data() {
    QTest::addColumn<bool>("throughTds");
    QTest::addColumn<int>("goneBeforePiece");  // counted from 0
    // On the in-process server a refused piece is not recorded; through the TDS server the refused
    // .WRITE still arrives and is counted.
    QTest::addColumn<int>("piecesSent");        // .WRITE statements that reached the server
    QTest::newRow("stand-in, before the first piece") << false << 0 << 0;
    QTest::newRow("TDS server, before the first piece") << true << 0 << 1;
    QTest::newRow("TDS server, before the second piece") << true << 1 << 2;
  }
  void sqlServerRouteStopsWhenTheRowIsGone() {
    QFETCH(bool, throughTds);
    QFETCH(int, goneBeforePiece);
    QFETCH(int, piecesSent);
    std::unique_ptr<hv::test::TdsTestServer> tds;
    std::unique_ptr<hv::db::Connection> connection;
    AttachmentServer *server = nullptr;
    // The in-process server holds a row under this key; through TDS a real row is created below
    // and its key replaces it.
    QString key = QStringLiteral("SERVERKEY000000000001");
    if (throughTds) {
      tds = std::make_unique<hv::test::TdsTestServer>(QFileInfo(suite->databaseFile(QStringLiteral("JAIL"))).absolutePath());
      HV_NEED_TDS_SERVER(*tds);
      tds->declareColumn(QStringLiteral("KRAttachments"), QStringLiteral("Attachment"), QStringLiteral("varbinary(max)"));
      connection = std::make_unique<hv::db::Connection>();
      connection->setConnectionString(tds->connectionString(QStringLiteral("JAIL")));
    } else {
      server = new AttachmentServer;
      connection = std::make_unique<ServerConnection>(server);
    }
    TdtmAttachments onServer;
    onServer.SetConnection(connection.get());
    onServer.SetTableName(QStringLiteral("KRAttachments"));
    onServer.SetAttachedToFKey(QStringLiteral("B2026-0001"));
    if (throughTds) key = onServer.CreateAttachmentRecord();
    boxes->clear();
    // reports counts progress calls; the test treats call n as coming just before piece n is sent,
    // which is where the row is removed.
    int reports = 0;
    QString refused;
    try {
      onServer.LoadAttachmentFromFile(key, writeFile(QStringLiteral("in.bin"), pattern(1024001)), [&](QObject *, quint8, const QString &) {
        // Acts only on the chosen call; every call still increments reports, so a progress report
        // after the refusal would show up in the count checked below.
        if (reports++ != goneBeforePiece) return;
        if (server) {
          server->rowGone = true;
          return;
        }
        hv::test::ownSql([&] {
          jail.execute(QStringLiteral("DELETE FROM KRAttachments WHERE UniqueKey = :k"), {{QStringLiteral("k"), key}});
        });
      });
    } catch (const hv::db::RowNotChangedError &e) {
      refused = e.message();
    }
    QVERIFY2(refused.contains(QStringLiteral("another user has deleted it meanwhile")), qPrintable(refused));
    // Nothing after the refused piece was sent; no time of a finished
    // transfer shown.
    QCOMPARE(reports, goneBeforePiece + 1);
    if (server) {
      // The placeholder plus the pieces stored before the row disappeared.
      QCOMPARE(server->writes.size(), 1 + piecesSent);
    } else {
      QCOMPARE(tds->requests().filter(QStringLiteral("Set Attachment .Write(")).size(), piecesSent);
      // The deleted row stays deleted: the refused transfer recreated nothing.
      QCOMPARE(hv::test::ownSql([&] {
                 return jail.select(QStringLiteral("SELECT COUNT(*) FROM KRAttachments WHERE UniqueKey = :k"), {{QStringLiteral("k"), key}});
               }).rows.at(0).at(0).toInt(),
               0);
    }
    // No "Total Time" box: the transfer was never reported as finished.
    QVERIFY(boxes->texts().isEmpty());
  }

  // On SQL Server a stored attachment is saved to a file in pieces read
  // with SUBSTRING, counted from 1; nothing is written for an empty value.
  void sqlServerRouteSavesTheFileInPieces_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QVariantList>("starts");
    QTest::addColumn<QVariantList>("counts");
    // An empty value is read with no SUBSTRING at all.
    QTest::newRow("0 bytes") << qint64(0) << QVariantList{} << QVariantList{};
    QTest::newRow("3 bytes") << qint64(3) << QVariantList{1} << QVariantList{3};
    QTest::newRow("512,000 bytes") << qint64(512000) << QVariantList{1} << QVariantList{512000};
    // Starts advance by 512,000 from 1, so the last piece starts at 1,024,001 and holds one byte.
    QTest::newRow("1,024,001 bytes") << qint64(1024001) << QVariantList{1, 512001, 1024001} << QVariantList{512000, 512000, 1};
  }
  void sqlServerRouteSavesTheFileInPieces() {
    QFETCH(qint64, size);
    QFETCH(QVariantList, starts);
    QFETCH(QVariantList, counts);
    auto *server = new AttachmentServer;
    server->stored = pattern(size);
    ServerConnection connection(server);
    TdtmAttachments onServer;
    onServer.SetConnection(&connection);
    onServer.SetTableName(QStringLiteral("KRAttachments"));
    const QString out = work->filePath(QStringLiteral("saved.bin"));
    QCOMPARE(onServer.SaveAttachmentToFile(QStringLiteral("SERVERKEY000000000001"), out), size > 0);
    QVariantList sentStarts, sentCounts;
    // Only chunk reads are recorded by the select handler, so every recorded statement must be
    // this query.
    for (const auto &w : server->writes) {
      QCOMPARE(w.sql, QStringLiteral("SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), :Offset, :Count) "
                                     "FROM KRAttachments WHERE UniqueKey = :UniqueKey"));
      sentStarts << w.offset;
      sentCounts << w.length;
    }
    QCOMPARE(sentStarts, starts);
    QCOMPARE(sentCounts, counts);
    if (size == 0) {
      // For an empty value no output file may be created, not even an empty one.
      QVERIFY(!QFile::exists(out));
      return;
    }
    QCOMPARE(readFile(out), pattern(size));
  }

  void roundTripIsExact_data() {
    QTest::addColumn<qint64>("size");
    // Sizes around the 512,000-byte piece: empty, tiny, exactly one piece, one byte over, and two
    // pieces plus one byte.
    for (qint64 n : {0, 1, 3, 512000, 512001, 1024001}) QTest::newRow(qPrintable(QString::number(n))) << n;
  }
  void roundTripIsExact() {
    QFETCH(qint64, size);
    const QByteArray bytes = pattern(size);
    QList<quint8> progress;
    const QString key = dm->CreateAttachmentRecord();
    QVERIFY(dm->LoadAttachmentFromFile(key, writeFile(QStringLiteral("in.bin"), bytes),
                                       [&](QObject *, quint8 p, const QString &msg) {
                                         QCOMPARE(msg, QStringLiteral("Processing attachment..."));
                                         progress << p;
                                       }));
    // An empty file is stored empty, never as a placeholder byte.
    QCOMPARE(storedLength(key), size);
    // One progress call per piece, ceil(size / 512000): 0 gives 0, 512000 gives 1, 512001 gives
    // (512001 + 511999) / 512000 = 2, and 1024001 gives 3.
    QCOMPARE(progress.size(), int((size + 511999) / 512000));
    const QString out = work->filePath(QStringLiteral("out.bin"));
    QCOMPARE(dm->SaveAttachmentToFile(key, out), size > 0);
    // Storing and saving each showed the time it took, saving also when
    // there was nothing to write.
    QCOMPARE(boxes->texts().size(), 2);
    for (const QString &t : boxes->texts()) QVERIFY2(t.startsWith(QStringLiteral("Total Time in milliseconds: ")), qPrintable(t));
    if (size == 0) {
      QVERIFY(!QFile::exists(out));
      return;
    }
    QCOMPARE(readFile(out), bytes);
    // The list names the file and its 64-bit size.
    QVERIFY(dm->LocateAttachment(key));
    QCOMPARE(dm->CurrentAttachment().FileName, QStringLiteral("in.bin"));
    // Size compares against a qint64, so the list reports sizes without narrowing.
    QCOMPARE(dm->CurrentAttachment().Size, size);
    QCOMPARE(dm->CurrentAttachment().AddedByFKey, QStringLiteral("P000123"));
  }

  // A created row that was never loaded saves as one zero byte and counts as contents, so saving
  // succeeds; loading into a key with no row reports false.
  void newRowWithoutContentsHoldsOneZeroByte() {
    const QString key = dm->CreateAttachmentRecord();
    const QString out = work->filePath(QStringLiteral("new.bin"));
    QVERIFY(dm->SaveAttachmentToFile(key, out));
    QCOMPARE(readFile(out), QByteArray(1, '\0'));
    QVERIFY(!dm->LoadAttachmentFromFile(QStringLiteral("NoSuchKey"), writeFile(QStringLiteral("x"), "x")));
  }

  void sizeDisplay_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("shown");
    // The number is right-aligned in fifteen characters followed by a unit; 1023 stays in bytes,
    // 1024 switches to KB and 1048576 to MB, each with two decimals.
    QTest::newRow("1023") << qint64(1023) << QStringLiteral("           1023 bytes");
    QTest::newRow("1024") << qint64(1024) << QStringLiteral("           1.00 KB");
    QTest::newRow("1048576") << qint64(1048576) << QStringLiteral("           1.00 MB");
  }
  void sizeDisplay() {
    QFETCH(qint64, size);
    QFETCH(QString, shown);
    const QString key = store(QStringLiteral("s.bin"), pattern(size));
    QVERIFY(dm->LocateAttachment(key));
    QCOMPARE(dm->qryAttachmentList->fieldByName(QStringLiteral("SizeDisplay")).asString(), shown);
    QCOMPARE(dm->qryAttachmentList->fieldByName(QStringLiteral("Size")).asLargeInt(), size);
  }

  // The owner's key spans two columns: field names and key values are both separated by semicolons
  // and pair up in order.
  void ownerWithTwoKeyColumns() {
    hv::test::ownSql([&] {
      jail.execute(QStringLiteral("CREATE TABLE CaseAttachments (UniqueKey varchar(22) PRIMARY KEY, BookNo varchar(15), "
                                  "CaseNo varchar(15), AddedByFKey varchar(22), DateAdded datetime, Description varchar(50), "
                                  "FileName varchar(75), Comments text, Attachment varbinary)"));
    });
    dm->SetTableName(QStringLiteral("CaseAttachments"));
    dm->SetAttachedToFKeyFields(QStringLiteral("BookNo;CaseNo"));
    dm->SetAttachedToFKey(QStringLiteral("A1;B'2"));
    // The owner's key values are bound, not written into the condition.
    QCOMPARE(dm->qryAttachmentList->macroByName(QStringLiteral("Where")).value,
             QStringLiteral(" 1 = 1 AND BookNo = :OwnerKey0 AND CaseNo = :OwnerKey1"));
    QCOMPARE(dm->qryAttachmentList->paramByName(QStringLiteral("OwnerKey0")).value, QVariant(QStringLiteral("A1")));
    QCOMPARE(dm->qryAttachmentList->paramByName(QStringLiteral("OwnerKey1")).value, QVariant(QStringLiteral("B'2")));
    // Two rows differing only in the quote of the second value; after switching back, only the
    // first one is listed.
    const QString mine = store(QStringLiteral("mine.txt"), "mine");
    dm->SetAttachedToFKey(QStringLiteral("A1;B2"));
    store(QStringLiteral("other.txt"), "other");
    dm->SetAttachedToFKey(QStringLiteral("A1;B'2"));
    QCOMPARE(dm->RecordCount(), 1);
    QCOMPARE(dm->AttachmentList().Count(), 1);
    QCOMPARE(dm->AttachmentList().First()->UniqueKey, mine);
    // One value for two key columns is refused with a DbError.
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm->SetAttachedToFKey(QStringLiteral("A1")));
  }

  void saveToFolderBindsItsKeys() {
    const QString a = store(QStringLiteral("a.txt"), "aaa");
    // Two attachments under the same file name, so the folder needs a numbered second name.
    const QString b = store(QStringLiteral("a.txt"), "bbb");
    store(QStringLiteral("c.txt"), "ccc");
    QTemporaryDir out;
    // Besides a and b, a key made of quotes and an OR condition matches no row, so exactly a's and
    // b's files are written; c is not requested.
    QVERIFY(dm->SaveAttachmentsToFolder(QStringList{a, b, QStringLiteral("x') OR ('1'='1")}, out.path(), true));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{QStringLiteral("a (2).txt"), QStringLiteral("a.txt")}));
    // A request whose only key matches no row saves nothing and reports false.
    QVERIFY(!dm->SaveAttachmentsToFolder(QStringList{QStringLiteral("' OR 1=1 --")}, out.path(), true));
  }

  void reportOpenedTwiceGivesTwoReadOnlyCopies() {
    const QByteArray pdf = "%PDF-1.4\n%test\n";
    const QString key = store(QStringLiteral("Report.pdf"), pdf);
    dm->OpenAttachment(key);
    dm->OpenAttachment(key);
    // Copies go to a per-user folder under TMPDIR, named with the effective user id.
    const QString folder = tmp->path() + QStringLiteral("/nolvane-") + QString::number(geteuid()) + u'/';
    // The second open of the same attachment gets a numbered name instead of overwriting the first
    // copy.
    QCOMPARE(dm->TempFiles(), (QStringList{folder + QStringLiteral("Report.pdf"), folder + QStringLiteral("Report (2).pdf")}));
    QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(dm->TempFiles()[0]), QUrl::fromLocalFile(dm->TempFiles()[1])}));
    for (const QString &f : dm->TempFiles()) {
      QCOMPARE(readFile(f), pdf);
      // Owner, group and others (the current user's column depends on its rights).
      const QFile::Permissions stored = QFile::permissions(f) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
      QCOMPARE(stored, QFile::Permissions(QFile::ReadOwner));
    }
    const QStringList copies = dm->TempFiles();
    // Destroying the object removes every copy it made.
    dm.reset();
    for (const QString &f : copies) QVERIFY(!QFile::exists(f));
  }

  void programsAreNotOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Recognised as a program by its name in the first two rows, by its contents in the last,
    // which carries a .txt name.
    QTest::newRow("script") << QStringLiteral("run.sh") << QByteArray("#!/bin/sh\necho hi\n");
    QTest::newRow("launcher") << QStringLiteral("open.desktop") << QByteArray("[Desktop Entry]\nType=Application\nExec=xterm\n");
    QTest::newRow("program named as text") << QStringLiteral("notes.txt") << QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0');
  }
  void programsAreNotOpened() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString key = store(name, bytes);
    try {
      dm->OpenAttachment(key);
      QFAIL("opened");
    } catch (const EOSError &e) {
      // The refusal is thrown rather than returned, and ShellOpen is never reached.
      QVERIFY2(e.Message().startsWith(QStringLiteral("Error opening file \"")), qPrintable(e.Message()));
    }
    QVERIFY(opened.isEmpty());
    // A copy is still written, but without any execute bit.
    QCOMPARE(QFile::permissions(dm->TempFiles().value(0)) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
  }

  void webLinks_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("page") << QStringLiteral("https://courts.example.org/docket/case.html") << QStringLiteral("case.url");
    // The file name comes from the last name in the address with its extension replaced by .url:
    // case.html gives case.url, and a host-only address uses the host, so courts.example.org gives
    // courts.example.url.
    QTest::newRow("host only") << QStringLiteral("http://courts.example.org/") << QStringLiteral("courts.example.url");
  }
  void webLinks() {
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    const QString key = dm->AddURLAttachment(url);
    QVERIFY(dm->LocateAttachment(key));
    QCOMPARE(dm->CurrentAttachment().FileName, fileName);
    QCOMPARE(dm->CurrentAttachment().Comments, url);
    const QString out = work->filePath(QStringLiteral("link.url"));
    QVERIFY(dm->SaveAttachmentToFile(key, out));
    // The saved file is an InternetShortcut section with CRLF line ends and no line end after the
    // URL.
    QCOMPARE(readFile(out), QStringLiteral("[InternetShortcut]\r\nURL=%1").arg(url).toLocal8Bit());
    dm->OpenAttachment(key);
    // A link is opened by its address directly, so no temporary copy is made.
    QCOMPARE(opened, QList<QUrl>{QUrl(url)});
    QVERIFY(dm->TempFiles().isEmpty());
  }

  // A .url file without a URL line is treated as an ordinary file: copied to the temp folder and
  // opened as a local file.
  void webLinkWithoutUrlOpensAsFile() {
    const QString key = store(QStringLiteral("empty.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    dm->OpenAttachment(key);
    QCOMPARE(dm->TempFiles().size(), 1);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dm->TempFiles()[0])});
  }

  void webLinkWithOtherSchemeIsRefused_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("smb") << QStringLiteral("smb://server/share/x.exe");
  }
  // Any scheme other than http or https is refused with this exact message, and nothing is handed
  // to ShellOpen.
  void webLinkWithOtherSchemeIsRefused() {
    QFETCH(QString, url);
    const QString key = store(QStringLiteral("link.url"), QStringLiteral("[InternetShortcut]\r\nURL=%1\r\n").arg(url).toLocal8Bit());
    try {
      dm->OpenAttachment(key);
      QFAIL("opened");
    } catch (const ENvURLOpenError &e) {
      QCOMPARE(e.Message(), QStringLiteral("Error opening URL \"%1\": Only http and https addresses are opened.").arg(url));
    }
    QVERIFY(opened.isEmpty());
  }

  // Opening a missing row throws, while saving one only reports false.
  void missingRowIsNotFound() {
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, dm->OpenAttachment(QStringLiteral("NoSuchKey")));
    QVERIFY(!dm->SaveAttachmentToFile(QStringLiteral("NoSuchKey"), work->filePath(QStringLiteral("n"))));
  }

  void routines() {
    // Backslash, slash, colon, star, question mark, angle brackets and bar are removed; the rest
    // of the name is kept in order.
    QCOMPARE(CleanFileName(QStringLiteral("a\\b/c:d*e?f<g>h|i.txt")), QStringLiteral("abcdefghi.txt"));
    const QString base = work->filePath(QStringLiteral("report.pdf"));
    // An unused name comes back unchanged; once taken, numbering starts at (2) and counts up past
    // each existing copy.
    QCOMPARE(MakeUniqueFileName(base, false), base);
    writeFile(QStringLiteral("report.pdf"), "1");
    QCOMPARE(MakeUniqueFileName(base, false), work->filePath(QStringLiteral("report (2).pdf")));
    writeFile(QStringLiteral("report (2).pdf"), "2");
    QCOMPARE(MakeUniqueFileName(base, false), work->filePath(QStringLiteral("report (3).pdf")));
    QVERIFY(GetTempFolder(true).endsWith(u'/'));
    // The temp folder is not readable by group or others.
    QCOMPARE(QFile::permissions(GetTempFolder(false)) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The suite's KRAttachments column counts as varbinary, so the demo suite takes the varbinary
    // route.
    QVERIFY(dm->IsVarbinaryField());
  }
};

// A QCoreApplication runs the tests, so no GUI is created.
QTEST_GUILESS_MAIN(TestAttachments)
#include "test_attachments.moc"
