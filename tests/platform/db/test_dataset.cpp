// Datasets over the embedded suite: fetching, navigation, fields, macros,
// parameters and the generated INSERT, UPDATE and DELETE.
#include <QTest>

#include <functional>

#include "platform/db/connection.h"
#include "support/testsql.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/table.h"

using namespace hv::db;

Q_DECLARE_METATYPE(hv::db::FieldType)

namespace {
// A SQL Server as its driver describes the columns: sizes from the
// column metadata, "(max)" for the unlimited kinds. Records what it runs.
class SizedServer : public Backend {
 public:
  QStringList executed;
  Dialect dialect() const override { return Dialect::SqlServer; }
  QString databaseName() const override { return QStringLiteral("JAIL"); }
  ResultSet select(const QString &, const ParamValues &) override {
    ResultSet rs;
    const QList<QPair<const char *, const char *>> cols{{"FileName", "varchar(75)"}, {"Comments", "varchar(max)"},
                                                      {"Thumb", "varbinary(4)"}, {"Attachment", "image"},
                                                      {"UNIQUEKEY", "varchar(22)"}};
    for (const auto &c : cols)
      rs.columns.push_back(ResultColumn{QLatin1String(c.first), QLatin1String(c.second), QStringLiteral("AttachmentHead"),
                                        QLatin1String(c.first)});
    return rs;
  }
  int execute(const QString &sql, const ParamValues &) override {
    executed << sql;
    return 1;
  }
  void startTransaction() override {}
  void commit() override {}
  void rollback() override {}
  bool inTransaction() const override { return false; }
  QStringList primaryKey(const QString &) override { return {QStringLiteral("UNIQUEKEY")}; }
  ResultSet callProcedure(const QString &, QVector<Param> &, QVariant *) override { return {}; }
};

class SizedServerConnection : public Connection {
 public:
  SizedServer *server = nullptr;
  SizedServerConnection() { setConnectionString(QStringLiteral("Data Source=server;Initial Catalog=JAIL")); }

 protected:
  void doConnect() override {
    auto b = std::make_unique<SizedServer>();
    server = b.get();
    setBackend(std::move(b));
  }
};
}  // namespace

class TestDataSet : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  std::unique_ptr<Connection> conn;

  QString file(const char *n) { return dir.filePath(QLatin1String(n)); }
  int count(const QString &where) {
    return conn->select(QStringLiteral("SELECT count(*) FROM KRMOVE WHERE ") + where).rows.front().value(0).toInt();
  }

 private slots:
  void init() {
    conn.reset();
    for (const QString &f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    createSqliteDatabase(file("JAIL.db"));
    createSqliteDatabase(file("EMPMAST.db"));
    conn = std::make_unique<Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file("JAIL.db"));
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), MOVEINT int, SCHMOVDATE datetime, COMPLETE bit,"
                                   " COMMENTS text, \"UPDATE\" bit DEFAULT 0, CreatedByFKey varchar(22), UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    conn->execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('MOV0001', 1, '2026-12-01 00:00:00', 1, 'first', 0, 'E1', 'K1'),"
                                 " ('MOV0002', 2, NULL, NULL, NULL, 0, 'E9', 'K2'), ('MOV0003', 3, '2026-12-03 00:00:00', 0, 'x', 0, NULL, 'K3')"));
    Connection emp;
    emp.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file("EMPMAST.db"));
    hv::test::ownSql([&] {
      emp.execute(QStringLiteral("CREATE TABLE EMPMAST (Name varchar(72), UniqueKey varchar(22))"));
    });
    emp.execute(QStringLiteral("INSERT INTO EMPMAST VALUES ('Officer One', 'E1')"));
  }

  // A text or binary value longer than its column's declared size is
  // refused before anything is sent, naming the field, as SQL Server
  // refuses the statement; blanks beyond the size are cut as the server
  // cuts them. Unlimited columns and NULL pass.
  void valuesAreCheckedAgainstTheirColumnSize_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("edit");  // an existing row rather than a new one
    QTest::addColumn<QString>("refusal");  // empty: stored
    QTest::addColumn<QVariant>("stored");
    const QString five = QStringLiteral("ABCDE");
    QTest::newRow("text exactly at the size") << "NAME" << QVariant(five) << false << QString() << QVariant(five);
    QTest::newRow("text one over") << "NAME" << QVariant(five + u'F') << false
                                   << "The value of field \"NAME\" is 6 characters long; its column holds at most 5 characters. "
                                      "Nothing was saved."
                                   << QVariant();
    QTest::newRow("text one over, editing") << "NAME" << QVariant(five + u'F') << true
                                            << "The value of field \"NAME\" is 6 characters long; its column holds at most 5 "
                                               "characters. Nothing was saved."
                                            << QVariant(QStringLiteral("old"));
    QTest::newRow("124 characters in 75") << "FILENAME" << QVariant(QString(124, u'n')) << false
                                          << "The value of field \"FILENAME\" is 124 characters long; its column holds at most "
                                             "75 characters. Nothing was saved."
                                          << QVariant();
    QTest::newRow("fixed char one over") << "CODE" << QVariant(QStringLiteral("ABCD")) << false
                                         << "The value of field \"CODE\" is 4 characters long; its column holds at most 3 "
                                            "characters. Nothing was saved."
                                         << QVariant();
    QTest::newRow("blanks beyond the size") << "NAME" << QVariant(QStringLiteral("AB      ")) << false << QString()
                                            << QVariant(QStringLiteral("AB   "));
    QTest::newRow("binary at the size") << "PIC" << QVariant(QByteArray(4, '\x01')) << false << QString()
                                        << QVariant(QByteArray(4, '\x01'));
    QTest::newRow("binary one over") << "PIC" << QVariant(QByteArray(5, '\x01')) << false
                                     << "The value of field \"PIC\" is 5 bytes long; its column holds at most 4 bytes. "
                                        "Nothing was saved."
                                     << QVariant();
    QTest::newRow("binary without a size") << "BLOB" << QVariant(QByteArray(100000, 'b')) << false << QString()
                                           << QVariant(QByteArray(100000, 'b'));
    QTest::newRow("image") << "IMG" << QVariant(QByteArray(70000, 'i')) << false << QString()
                           << QVariant(QByteArray(70000, 'i'));
    QTest::newRow("text column") << "NOTE" << QVariant(QString(10000, u't')) << false << QString()
                                 << QVariant(QString(10000, u't'));
    QTest::newRow("NULL") << "NAME" << QVariant() << false << QString() << QVariant();
  }

  void valuesAreCheckedAgainstTheirColumnSize() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, edit);
    QFETCH(QString, refusal);
    QFETCH(QVariant, stored);
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE SIZED (NAME varchar(5), CODE char(3), FILENAME varchar(75), PIC varbinary(4),"
                                   " BLOB varbinary, IMG image, NOTE text, UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    conn->execute(QStringLiteral("INSERT INTO SIZED (NAME, UNIQUEKEY) VALUES ('old', 'OLD')"));
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT NAME, CODE, FILENAME, PIC, BLOB, IMG, NOTE, UNIQUEKEY FROM SIZED"));
    q.open();
    const QString key = edit ? QStringLiteral("OLD") : QStringLiteral("NEW");
    if (edit) {
      q.edit();
    } else {
      q.append();
      q.fieldByName(QStringLiteral("UNIQUEKEY")).setValue(key);
    }
    q.fieldByName(field).setValue(value);
    try {
      q.post();
      QVERIFY2(refusal.isEmpty(), "stored although too long");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), refusal);
      q.cancel();
    }
    const auto rs = conn->select(QStringLiteral("SELECT %1 FROM SIZED WHERE UNIQUEKEY = :k").arg(field), {{QStringLiteral("k"), key}});
    if (refusal.isEmpty() || edit) {
      QCOMPARE(rs.rows.size(), size_t(1));
      QCOMPARE(rs.rows.front().value(0), stored);
    } else {
      QCOMPARE(rs.rows.size(), size_t(0));
    }
  }

  // On SQL Server the sizes come from the driver's column metadata;
  // "(max)" and image columns have no limit. Nothing is sent when a value
  // does not fit.
  void sqlServerColumnSizesAreChecked() {
    SizedServerConnection server;
    DataSet q;
    q.setConnection(&server);
    q.setSqlText(QStringLiteral("SELECT FileName, Comments, Thumb, Attachment, UNIQUEKEY FROM AttachmentHead"));
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("UNIQUEKEY")).setValue(QStringLiteral("K"));
    q.fieldByName(QStringLiteral("Comments")).setValue(QString(9000, u'c'));
    q.fieldByName(QStringLiteral("Attachment")).setValue(QByteArray(9000, 'a'));
    q.fieldByName(QStringLiteral("FileName")).setValue(QString(124, u'f'));
    QVERIFY_THROWS_EXCEPTION(DbError, q.post());
    QVERIFY(server.server->executed.isEmpty());
    q.fieldByName(QStringLiteral("FileName")).setValue(QString(75, u'f'));
    q.fieldByName(QStringLiteral("Thumb")).setValue(QByteArray(5, 't'));
    try {
      q.post();
      QFAIL("a 5-byte value stored in a 4-byte column");
    } catch (const DbError &e) {
      QVERIFY(e.message().startsWith(QStringLiteral("The value of field \"Thumb\" is 5 bytes long")));
    }
    QVERIFY(server.server->executed.isEmpty());
    q.fieldByName(QStringLiteral("Thumb")).setValue(QByteArray(4, 't'));
    q.post();
    QCOMPARE(server.server->executed.size(), 1);
    QVERIFY(server.server->executed.front().startsWith(QStringLiteral("INSERT INTO AttachmentHead")));
  }

  void fetchTypesAndNavigation() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT M.MOVENO, M.MOVEINT, M.SCHMOVDATE, M.COMPLETE, M.COMMENTS, M.UNIQUEKEY FROM KRMOVE M ORDER BY M.MOVENO"));
    q.open();
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.bof());
    QVERIFY(!q.eof());
    QCOMPARE(q.fieldByName(QStringLiteral("moveint")).dataType(), FieldType::Integer);
    QCOMPARE(q.fieldByName(QStringLiteral("SCHMOVDATE")).dataType(), FieldType::DateTime);
    QCOMPARE(q.fieldByName(QStringLiteral("COMPLETE")).dataType(), FieldType::Boolean);
    QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).dataType(), FieldType::Memo);
    QCOMPARE(q.fieldByName(QStringLiteral("MOVENO")).size(), 15);
    QCOMPARE(q.fieldByName(QStringLiteral("SCHMOVDATE")).asDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    QCOMPARE(q.fieldByName(QStringLiteral("COMPLETE")).asBoolean(), true);
    int seen = 0;
    for (q.first(); !q.eof(); q.next()) ++seen;
    QCOMPARE(seen, 3);
    QCOMPARE(q.recNo(), 2);
    QVERIFY(q.fieldByName(QStringLiteral("COMPLETE")).asBoolean() == false);
    q.prior();
    QVERIFY(q.fieldByName(QStringLiteral("COMPLETE")).isNull());
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("k3"), LocateCaseInsensitive));
    QCOMPARE(q.recNo(), 2);
    QVERIFY(!q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("k3")));
    QVERIFY(q.locate(QStringLiteral("MOVENO;MOVEINT"), QVariantList{QStringLiteral("MOV0001"), 1}));
    QCOMPARE(q.recNo(), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("NOPE")));
  }

  // Each value reads in its field's type as the suite stored it, whatever
  // the column or expression gave: texts (empty is not NULL), numbers,
  // flags, the stored date-time forms and binary values.
  void valuesReadInTheirFieldsType_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QVariant>("expected");
    const QDateTime morning(QDate(2026, 12, 1), QTime(8, 30, 15));
    QTest::newRow("text") << "'Jail North'" << FieldType::String << QVariant(QStringLiteral("Jail North"));
    QTest::newRow("text beyond ASCII") << "'Mu\u00f1oz \u00c5s'" << FieldType::String
                                       << QVariant(QStringLiteral("Mu\u00f1oz \u00c5s"));
    QTest::newRow("number as text") << "12" << FieldType::String << QVariant(QStringLiteral("12"));
    QTest::newRow("memo") << "'a\nb'" << FieldType::Memo << QVariant(QStringLiteral("a\nb"));
    QTest::newRow("NULL text") << "NULL" << FieldType::String << QVariant();
    QTest::newRow("integer") << "-7" << FieldType::Integer << QVariant(-7);
    QTest::newRow("integer from text") << "' 42 '" << FieldType::Integer << QVariant(42);
    QTest::newRow("large integer") << "5000000000" << FieldType::LargeInt << QVariant(qint64(5000000000));
    QTest::newRow("float") << "1.25" << FieldType::Float << QVariant(1.25);
    QTest::newRow("float from integer") << "3" << FieldType::Float << QVariant(3.0);
    QTest::newRow("flag set") << "1" << FieldType::Boolean << QVariant(true);
    QTest::newRow("flag clear") << "0" << FieldType::Boolean << QVariant(false);
    QTest::newRow("flag from text") << "'T'" << FieldType::Boolean << QVariant(true);
    QTest::newRow("NULL flag") << "NULL" << FieldType::Boolean << QVariant();
    QTest::newRow("date-time") << "'2026-12-01 08:30:15'" << FieldType::DateTime << QVariant(morning);
    QTest::newRow("date alone") << "'2026-12-01'" << FieldType::DateTime << QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    QTest::newRow("with T and milliseconds") << "'2026-12-01T08:30:15.5'" << FieldType::DateTime
                                             << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15, 500)));
    QTest::newRow("minutes only") << "'2026-12-01 08:30'" << FieldType::DateTime
                                  << QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    QTest::newRow("no date") << "'yesterday'" << FieldType::DateTime << QVariant();
    QTest::newRow("impossible day") << "'2026-02-30 08:00:00'" << FieldType::DateTime << QVariant();
    QTest::newRow("binary") << ":BIN" << FieldType::Blob << QVariant(QByteArray("\x00\xff\x10", 3));
  }
  void valuesReadInTheirFieldsType() {
    QFETCH(QString, expression);
    QFETCH(FieldType, type);
    QFETCH(QVariant, expected);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT %1 AS V, MOVENO FROM KRMOVE ORDER BY MOVENO").arg(expression));
    q.addFieldDef(FieldDef{QStringLiteral("V"), type, 0, true, {}, {}});
    // A binary value is bound: T-SQL has no blob literal both backends read.
    if (expression == QLatin1String(":BIN")) q.paramByName(QStringLiteral("BIN")).value = expected;
    q.open();
    QCOMPARE(q.recordCount(), 3);
    for (int row = 0; row < q.recordCount(); ++row) {
      const QVariant v = q.valueAt(row, 0);
      QCOMPARE(v.isValid(), expected.isValid());
      if (!expected.isValid()) continue;
      QCOMPARE(v.typeId(), expected.typeId());
      QCOMPARE(v, expected);
    }
    q.last();
    QCOMPARE(q.fieldByName(QStringLiteral("V")).value(), expected);
    QCOMPARE(q.fieldByName(QStringLiteral("MOVENO")).asString(), QStringLiteral("MOV0003"));
  }

  // A date-time's text: the short date, then the long time unless it is
  // midnight; a value on the suite's day zero is a time-only value at any
  // time, midnight included; on SQL Server's base date only a time of day
  // makes it one.
  void dateTimeTexts_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("day zero, midnight") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << "12:00:00 AM";
    QTest::newRow("day zero, a time") << QDateTime(QDate(1899, 12, 30), QTime(8, 15)) << "8:15:00 AM";
    QTest::newRow("base date, midnight") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << "1/1/1900";
    QTest::newRow("base date, a time") << QDateTime(QDate(1900, 1, 1), QTime(20, 0)) << "8:00:00 PM";
    QTest::newRow("a date") << QDateTime(QDate(2026, 12, 1), QTime(0, 0)) << "12/1/2026";
    QTest::newRow("a date and time") << QDateTime(QDate(2026, 12, 1), QTime(8, 30)) << "12/1/2026 8:30:00 AM";
  }
  void dateTimeTexts() {
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT :V AS V"));
    q.addFieldDef(FieldDef{QStringLiteral("V"), FieldType::DateTime, 0, true, {}, {}});
    q.paramByName(QStringLiteral("V")).value = value;
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("V")).asString(), text);
    QCOMPARE(q.fieldByName(QStringLiteral("V")).displayText(), text);
  }

  // An empty text is an empty text, not NULL; an empty binary value reads
  // as empty; an expression's type comes from its values.
  void emptyValuesAndExpressionTypes() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT '' AS E, :B AS B, MOVEINT * 2 AS D, MOVENO, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.paramByName(QStringLiteral("B")).value = QByteArray("");
    q.open();
    QVERIFY(!q.fieldByName(QStringLiteral("E")).isNull());
    QVERIFY(!q.fieldByName(QStringLiteral("E")).value().toString().isNull());
    QCOMPARE(q.fieldByName(QStringLiteral("E")).asString(), QString());
    QVERIFY(q.fieldByName(QStringLiteral("B")).asBytes().isEmpty());
    QCOMPARE(q.fieldByName(QStringLiteral("D")).dataType(), FieldType::Integer);
    QCOMPARE(q.fieldByName(QStringLiteral("D")).asInteger(), 2);
    q.next();
    QCOMPARE(q.fieldByName(QStringLiteral("D")).asInteger(), 4);
  }

  // Only the select a dataset asks to be packed comes back packed, once:
  // the same text again, or through another connection, gets plain values.
  void onlyTheAskedSelectIsPacked() {
    const QString sql = QStringLiteral("SELECT MOVENO, MOVEINT FROM KRMOVE ORDER BY MOVENO");
    Connection other;
    other.setConnectionString(conn->connectionString());
    {
      const PackedSelect packed(conn.get(), sql);
      const ResultSet elsewhere = other.select(sql);
      QVERIFY(!packedRow(elsewhere.rows.front()));
      QCOMPARE(elsewhere.rows.front().value(0).toString(), QStringLiteral("MOV0001"));
      const ResultSet asked = conn->select(sql);
      QCOMPARE(asked.rows.size(), size_t(3));
      const PackedRow *row = packedRow(asked.rows.back());
      QVERIFY(row);
      QCOMPARE(row->store->value(row->row, 0).toString(), QStringLiteral("MOV0003"));
      QCOMPARE(row->store->value(row->row, 1), QVariant(qint64(3)));
      const ResultSet again = conn->select(sql);
      QVERIFY(!packedRow(again.rows.front()));
    }
    QVERIFY(!packedRow(conn->select(sql).rows.front()));
  }

  void macrosParamsAndThreePartNames() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSql({QStringLiteral("SELECT M.MOVENO, Emp.Name CreatedBy FROM KRMOVE M"),
              QStringLiteral("LEFT JOIN EMPMAST.dbo.EMPMAST Emp ON M.CreatedByFKey = Emp.UniqueKey"), QStringLiteral("WHERE"),
              QStringLiteral("  1 = 1"), QStringLiteral("  &UserFilter"), QStringLiteral("ORDER BY M.MOVENO")});
    QCOMPARE(q.params().size(), 0);
    q.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral("AND M.MOVEINT >= :FROMINT");
    q.open();  // a parameter the macro brings is a parameter of the statement
    QCOMPARE(q.recordCount(), 0);
    q.close();
    q.paramByName(QStringLiteral("FROMINT")).value = 3;
    q.open();
    QCOMPARE(q.recordCount(), 1);
    q.close();
    q.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral("AND M.MOVEINT >= 2");
    q.open();
    QCOMPARE(q.recordCount(), 2);
    q.close();
    q.macroByName(QStringLiteral("UserFilter")).value.clear();
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("CreatedBy")).asString(), QStringLiteral("Officer One"));
    q.next();
    QVERIFY(q.fieldByName(QStringLiteral("CreatedBy")).isNull());
  }

  // A statement's parameters are those of the text last set, as it stood
  // when set (a macro given a value afterwards brings its own once the
  // statement is opened); a value carries over to the next statement only
  // when that one names it too.
  void parametersFollowEachStatementSet() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE MOVEINT = :A"));
    q.paramByName(QStringLiteral("A")).value = 2;
    q.setSqlText(QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE MOVEINT >= :B"));
    q.setSqlText(QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE MOVEINT = :A OR MOVEINT = :B"));
    QCOMPARE(q.params().size(), 2);
    QVERIFY(!q.paramByName(QStringLiteral("A")).value.isValid());
    q.paramByName(QStringLiteral("A")).value = 3;
    q.setSqlText(QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE MOVEINT = :a ORDER BY MOVENO"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("MOVENO")).asString(), QStringLiteral("MOV0003"));
    q.close();
    q.setSql({QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE 1 = 1"), QStringLiteral("&Filter")});
    q.macroByName(QStringLiteral("Filter")).value = QStringLiteral("AND MOVEINT = :C");
    QVERIFY(!q.findParam(QStringLiteral("C")));
    QVERIFY(!q.findParam(QStringLiteral("A")));
    q.open();
    QVERIFY(q.findParam(QStringLiteral("C")));
  }

  void generatedUpdateWritesChangedColumnsOnly() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT M.MOVENO, M.COMPLETE, M.[UPDATE], M.COMMENTS AS NOTE, M.MOVEINT + 1 AS NEXTINT, M.UNIQUEKEY "
                                "FROM KRMOVE M ORDER BY M.MOVENO"));
    q.open();
    QCOMPARE(q.updatingTable(), QStringLiteral("KRMOVE"));
    QCOMPARE(q.keyColumns(), QStringList{QStringLiteral("UNIQUEKEY")});
    QCOMPARE(q.fieldByName(QStringLiteral("NOTE")).originColumn(), QStringLiteral("COMMENTS"));
    QVERIFY(q.fieldByName(QStringLiteral("NEXTINT")).originColumn().isEmpty());
    // Another writer changes the comments meanwhile: only COMPLETE is written.
    q.setRecNo(1);
    conn->execute(QStringLiteral("UPDATE KRMOVE SET COMMENTS = 'theirs' WHERE UNIQUEKEY = 'K2'"));
    q.edit();
    q.fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(true);
    q.fieldByName(QStringLiteral("UPDATE")).setAsBoolean(true);
    q.post();
    QCOMPARE(count(QStringLiteral("UNIQUEKEY = 'K2' AND COMPLETE = 1 AND \"UPDATE\" = 1 AND COMMENTS = 'theirs'")), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("theirs"));
    QCOMPARE(q.state(), DataSetState::Browse);
  }

  // Columns this program stored by a statement of its own show on the
  // current row at once; a record being edited keeps the officer's other
  // changes, and its post writes those alone. A new record refuses.
  void takeStoredValuesKeepsThePendingEdit_data() {
    QTest::addColumn<QString>("typed");  // the comments typed and pending; empty: not in edit
    QTest::addColumn<QString>("stored");  // KRMOVE row K2 after the record's own post
    QTest::newRow("not in edit") << "" << "MOV0002|1|";
    QTest::newRow("comments pending") << "typed" << "MOV0002|1|typed";
  }
  void takeStoredValuesKeepsThePendingEdit() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMPLETE, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    q.setRecNo(1);
    if (!typed.isEmpty()) {
      q.edit();
      q.fieldByName(QStringLiteral("COMMENTS")).setAsString(typed);
    }
    conn->execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 1 WHERE UNIQUEKEY = 'K2'"));
    q.takeStoredValues({{QStringLiteral("COMPLETE"), true}});
    QCOMPARE(q.state(), typed.isEmpty() ? DataSetState::Browse : DataSetState::Edit);
    QCOMPARE(q.fieldByName(QStringLiteral("COMPLETE")).asBoolean(), true);
    QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), typed);
    QCOMPARE(q.modified(), !typed.isEmpty());
    q.post();
    QCOMPARE(conn->select(QStringLiteral("SELECT CONCAT(MOVENO, '|', COMPLETE, '|', ISNULL(COMMENTS, '')) FROM KRMOVE "
                                         "WHERE UNIQUEKEY = 'K2'"))
                 .rows.front()
                 .value(0)
                 .toString(),
             stored);
    q.append();
    QVERIFY_THROWS_EXCEPTION(DbError, q.takeStoredValues({{QStringLiteral("COMPLETE"), true}}));
    q.cancel();
  }

  void insertAppendCancelDelete() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"));
    int inserted = 0;
    q.afterInsert = [&](DataSet &ds) {
      ++inserted;
      ds.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("NEW%1").arg(inserted));
    };
    q.open();
    q.append();
    QCOMPARE(q.state(), DataSetState::Insert);
    QCOMPARE(q.recordCount(), 4);
    q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0004"));
    q.post();
    QCOMPARE(count(QStringLiteral("UNIQUEKEY = 'NEW1' AND MOVENO = 'MOV0004'")), 1);
    q.insert();
    q.cancel();
    QCOMPARE(q.recordCount(), 4);
    QCOMPARE(count(QStringLiteral("UNIQUEKEY = 'NEW2'")), 0);
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K1")));
    q.deleteRecord();
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(count(QStringLiteral("UNIQUEKEY = 'K1'")), 0);
  }

  // An edit needs a row: on a dataset with none (nothing read, or the only
  // row read again after another user deleted it) it is refused with the
  // officer's text and starts nothing; insert and append still start a
  // new row there.
  void editOfAnEmptyDataSetStartsNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("nothing read") << "1 = 2";
    QTest::newRow("the only row gone") << "UNIQUEKEY = 'K2'";
  }
  void editOfAnEmptyDataSetStartsNothing() {
    QFETCH(QString, where);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE WHERE ") + where);
    q.open();
    if (!q.isEmpty()) {
      conn->execute(QStringLiteral("DELETE FROM KRMOVE WHERE ") + where);
      q.refresh();
    }
    QVERIFY(q.isEmpty());
    const int rows = count(QStringLiteral("1 = 1"));
    int inserted = 0;
    q.afterInsert = [&](DataSet &) { ++inserted; };
    try {
      q.edit();
      QFAIL("an edit of no row started one");
    } catch (const DbError &e) {
      QCOMPARE(e.message(), QStringLiteral("There are no records to edit."));
    }
    QCOMPARE(q.state(), DataSetState::Browse);
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(inserted, 0);
    QCOMPARE(count(QStringLiteral("1 = 1")), rows);
    q.append();
    QCOMPARE(q.state(), DataSetState::Insert);
    QCOMPARE(inserted, 1);
    q.cancel();
    q.insert();
    QCOMPARE(q.state(), DataSetState::Insert);
    q.cancel();
    QCOMPARE(q.recordCount(), 0);
  }

  // A row another connection deleted meanwhile is neither updated nor
  // deleted: the dataset raises and keeps it; a statement meant for one
  // row by its key that would reach several is refused.
  // A row another user deleted meanwhile, met when it is re-read for an
  // edit: told as a write that found it gone, a RowNotChangedError that
  // the caller answers by reading its list again; nothing is edited.
  void editOfRowDeletedMeanwhile() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K2")));
    Connection other;
    other.setConnectionString(conn->connectionString());
    other.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K2'"));
    try {
      q.edit();
      QFAIL("edited a row that is gone");
    } catch (const RowNotChangedError &e) {
      QCOMPARE(e.message(), QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was not saved."));
    }
    QCOMPARE(q.state(), DataSetState::Browse);
  }

  void writesMustChangeOneRow_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("update") << "update";
    QTest::newRow("delete") << "delete";
  }
  void writesMustChangeOneRow() {
    QFETCH(QString, write);
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K2")));
    if (write == QLatin1String("update")) {
      q.edit();
      q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    }
    Connection other;
    other.setConnectionString(conn->connectionString());
    other.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K2'"));
    if (write == QLatin1String("update")) {
      QVERIFY_THROWS_EXCEPTION(RowNotChangedError, q.post());
      QCOMPARE(q.state(), DataSetState::Edit);
      q.cancel();
    } else {
      QVERIFY_THROWS_EXCEPTION(RowNotChangedError, q.deleteRecord());
    }
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(count(QStringLiteral("1 = 1")), 2);
    QVERIFY_THROWS_EXCEPTION(RowNotChangedError,
                             conn->executeOneRow(QStringLiteral("UPDATE KRMOVE SET COMMENTS = 'both' WHERE MOVEINT > 0")));
    conn->executeOneRow(QStringLiteral("UPDATE KRMOVE SET COMMENTS = 'one' WHERE UNIQUEKEY = 'K1'"));
    QCOMPARE(count(QStringLiteral("COMMENTS = 'one'")), 1);
  }

  // A generated UPDATE rests on the values of the columns it changes as
  // they were read, a generated DELETE on the whole row as fetched (long
  // texts aside): a row another connection changed meanwhile is refused,
  // told as changed, and keeps the other change; one deleted meanwhile is
  // told as deleted; a change of a column the write does not rest on
  // stays with the write.
  void writesRestOnTheRowAsRead_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("write");      // "update COLUMN=value", "delete", "post then delete"
    QTest::addColumn<QString>("elsewhere");  // what the other connection does after the read
    QTest::addColumn<QString>("outcome");    // saved, changed, gone
    QTest::addColumn<QString>("check");      // a condition on the row that must hold afterwards
    QTest::addColumn<QString>("list");       // the list's statement; empty: every column of KRMOVE
    QTest::newRow("the changed column, changed elsewhere")
        << "K1" << "update MOVENO=MOV9" << "UPDATE KRMOVE SET MOVENO = 'OTHER' WHERE UNIQUEKEY = 'K1'" << "changed"
        << "MOVENO = 'OTHER'" << "";
    QTest::newRow("another column changed elsewhere")
        << "K1" << "update MOVENO=MOV9" << "UPDATE KRMOVE SET CreatedByFKey = 'E7', COMMENTS = 'o' WHERE UNIQUEKEY = 'K1'"
        << "saved" << "MOVENO = 'MOV9' AND CreatedByFKey = 'E7'" << "";
    QTest::newRow("a null as read, still null")
        << "K3" << "update CreatedByFKey=E5" << "" << "saved" << "CreatedByFKey = 'E5'" << "";
    QTest::newRow("a null as read, set elsewhere")
        << "K3" << "update CreatedByFKey=E5" << "UPDATE KRMOVE SET CreatedByFKey = 'E7' WHERE UNIQUEKEY = 'K3'"
        << "changed" << "CreatedByFKey = 'E7'" << "";
    QTest::newRow("update of a row deleted elsewhere")
        << "K1" << "update MOVENO=MOV9" << "DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K1'" << "gone" << "1 = 1" << "";
    QTest::newRow("delete of an unchanged row") << "K1" << "delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K1') = 0" << "";
    QTest::newRow("delete of a row with nulls") << "K2" << "delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K2') = 0" << "";
    QTest::newRow("delete of a row whose long text changed elsewhere")
        << "K1" << "delete" << "UPDATE KRMOVE SET COMMENTS = 'other' WHERE UNIQUEKEY = 'K1'" << "changed"
        << "COMMENTS = 'other'" << "";
    QTest::newRow("a long text changed here and elsewhere")
        << "K1" << "update COMMENTS=mine" << "UPDATE KRMOVE SET COMMENTS = 'other' WHERE UNIQUEKEY = 'K1'" << "changed"
        << "COMMENTS = 'other'" << "";
    QTest::newRow("a long text changed here only")
        << "K1" << "update COMMENTS=mine" << "" << "saved" << "COMMENTS = 'mine'" << "";
    QTest::newRow("delete of a row deleted elsewhere")
        << "K1" << "delete" << "DELETE FROM KRMOVE WHERE UNIQUEKEY = 'K1'" << "gone" << "1 = 1" << "";
    QTest::newRow("delete of a row this dataset posted") << "K1" << "post then delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K1') = 0" << "";
    // A list that shows computed values beside the table's own columns:
    // the delete rests on the table's columns, not on the computed ones.
    const QString withExpressions = QStringLiteral(
        "SELECT M.*, CASE WHEN M.COMPLETE = 1 THEN 'Done' ELSE '' END AS DONE_TEXT, E.Name AS CREATEDBY "
        "FROM KRMOVE M LEFT JOIN EMPMAST..EMPMAST E ON E.UniqueKey = M.CreatedByFKey ORDER BY M.MOVENO");
    QTest::newRow("delete from a list with computed columns")
        << "K1" << "delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K1') = 0"
        << withExpressions;
    QTest::newRow("delete from a list with computed columns, the date changed elsewhere")
        << "K1" << "delete" << "UPDATE KRMOVE SET SCHMOVDATE = '2026-12-02 00:00:00' WHERE UNIQUEKEY = 'K1'"
        << "changed" << "SCHMOVDATE = '2026-12-02 00:00:00'" << withExpressions;
    QTest::newRow("delete of a row whose date changed elsewhere")
        << "K1" << "delete" << "UPDATE KRMOVE SET SCHMOVDATE = '2026-12-02 00:00:00' WHERE UNIQUEKEY = 'K1'"
        << "changed" << "SCHMOVDATE = '2026-12-02 00:00:00'" << "";
    QTest::newRow("delete of a row whose flag changed elsewhere")
        << "K1" << "delete" << "UPDATE KRMOVE SET COMPLETE = 0 WHERE UNIQUEKEY = 'K1'" << "changed" << "COMPLETE = 0"
        << "";
    QTest::newRow("delete of a row whose null was set elsewhere")
        << "K2" << "delete" << "UPDATE KRMOVE SET COMPLETE = 1 WHERE UNIQUEKEY = 'K2'" << "changed" << "COMPLETE = 1"
        << "";
    // Values the list holds in their typed form after its own post,
    // beside values stored in other forms than the program writes.
    QTest::newRow("delete of a posted row whose date is stored without its time")
        << "K4" << "post then delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K4') = 0"
        << "";
    QTest::newRow("delete of a posted row whose time is stored with milliseconds")
        << "K5" << "post then delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K5') = 0"
        << "";
    // A row this list inserted holds only what it wrote; the table's
    // default fills the rest.
    QTest::newRow("delete of a row this dataset inserted")
        << "K9" << "insert then delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K9') = 0"
        << "";
    QTest::newRow("delete of a row this dataset inserted, its number changed elsewhere")
        << "K9" << "insert then delete" << "UPDATE KRMOVE SET MOVENO = 'OTHER' WHERE UNIQUEKEY = 'K9'" << "changed"
        << "MOVENO = 'OTHER'" << "";
    // It is read back as stored after its INSERT: a column it did not
    // write (one the table's default filled) changed elsewhere refuses the
    // delete as well. A row the list's statement does not reach rests on
    // the columns written.
    QTest::newRow("delete of a row this dataset inserted, a column it did not write changed elsewhere")
        << "K9" << "insert then delete" << "UPDATE KRMOVE SET MOVEINT = 7 WHERE UNIQUEKEY = 'K9'" << "changed"
        << "MOVEINT = 7" << "";
    QTest::newRow("delete of a row this dataset inserted, its default changed elsewhere")
        << "K9" << "insert then delete" << "UPDATE KRMOVE SET \"UPDATE\" = 1 WHERE UNIQUEKEY = 'K9'" << "changed"
        << "\"UPDATE\" = 1" << "";
    QTest::newRow("delete of a row this dataset inserted outside its list")
        << "K9" << "insert then delete" << "" << "saved" << "(SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'K9') = 0"
        << "SELECT * FROM KRMOVE WHERE MOVENO <> 'MOV0009' ORDER BY MOVENO";
    QTest::newRow("delete of a posted row, its date changed elsewhere")
        << "K4" << "post then delete" << "UPDATE KRMOVE SET SCHMOVDATE = '2026-12-05' WHERE UNIQUEKEY = 'K4'"
        << "changed" << "SCHMOVDATE = '2026-12-05'" << "";
  }

  void writesRestOnTheRowAsRead() {
    QFETCH(QString, key);
    QFETCH(QString, write);
    QFETCH(QString, elsewhere);
    QFETCH(QString, outcome);
    QFETCH(QString, check);
    QFETCH(QString, list);
    conn->execute(QStringLiteral("INSERT INTO KRMOVE VALUES ('MOV0004', 4, '2026-12-04', 0, NULL, 0, NULL, 'K4'),"
                                 " ('MOV0005', 5, '2026-12-05 10:15:30.250', 1, NULL, 0, 'E1', 'K5')"));
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(list.isEmpty() ? QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO") : list);
    q.open();
    if (write == QLatin1String("insert then delete")) {
      q.append();
      q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0009"));
      q.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(key);
      q.post();
    }
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), key));
    if (write == QLatin1String("post then delete") && key != QLatin1String("K1")) {
      // Only the number changes: the date stays as stored.
      q.edit();
      q.fieldByName(QStringLiteral("MOVEINT")).setValue(12);
      q.post();
    } else if (write == QLatin1String("post then delete")) {
      q.edit();
      q.fieldByName(QStringLiteral("SCHMOVDATE")).setValue(QDateTime(QDate(2027, 1, 2), QTime(8, 30, 5)));
      q.fieldByName(QStringLiteral("MOVEINT")).setValue(12);
      q.fieldByName(QStringLiteral("COMPLETE")).setValue(false);
      q.post();
    }
    if (write.startsWith(QLatin1String("update "))) {
      q.edit();
      const QString assignment = write.mid(7);
      q.fieldByName(assignment.section(u'=', 0, 0)).setAsString(assignment.section(u'=', 1));
    }
    const int before = q.recordCount();
    if (!elsewhere.isEmpty()) {
      Connection other;
      other.setConnectionString(conn->connectionString());
      other.execute(elsewhere);
    }
    QString told;
    bool changedError = false;
    try {
      if (q.state() == DataSetState::Edit)
        q.post();
      else
        q.deleteRecord();
    } catch (const RowChangedError &e) {
      told = e.message();
      changedError = true;
    } catch (const RowNotChangedError &e) {
      told = e.message();
    }
    if (outcome == QLatin1String("saved")) {
      QCOMPARE(told, QString());
    } else if (outcome == QLatin1String("changed")) {
      QVERIFY(changedError);
      QCOMPARE(told, QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
    } else {
      QVERIFY(!changedError);
      QCOMPARE(told, QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was "
                                    "not saved."));
    }
    if (outcome != QLatin1String("saved")) {
      // Nothing of the refused write is stored; the edit (or the row) stays.
      QCOMPARE(q.recordCount(), before);
      if (write.startsWith(QLatin1String("update "))) QCOMPARE(q.state(), DataSetState::Edit);
    }
    QVERIFY2(count(check) >= 1, qPrintable(check));
  }

  void failedPostKeepsTheEdit() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("K2"));  // duplicate key
    QVERIFY_THROWS_EXCEPTION(DbError, q.post());
    QCOMPARE(q.state(), DataSetState::Edit);
    q.cancel();
    QCOMPARE(q.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), QStringLiteral("K1"));
  }

  // A record being edited or inserted is never dropped nor posted unseen:
  // every call that would close, re-read, re-sort or re-filter the rows
  // raises its own error naming the dataset and the call, and the edit
  // stays with the officer's value; nothing is written. After a cancel
  // (or a post) the same call works.
  void pendingEditRefusesSilentDrops_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("inserting");
    for (const char *call : {"close", "refresh", "setSql", "setConnection", "setFilter", "setFiltered", "setActive"})
      for (bool inserting : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(call), inserting ? "insert" : "edit")))
            << QString::fromLatin1(call) << inserting;
  }
  void pendingEditRefusesSilentDrops() {
    QFETCH(QString, call);
    QFETCH(bool, inserting);
    DataSet q;
    q.setObjectName(QStringLiteral("qryMoves"));
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    if (call == QLatin1String("setFiltered")) q.setFilter(QStringLiteral("MOVENO <> 'MOV0009'"));
    q.open();
    if (inserting) {
      q.append();
      q.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("K9"));
    } else {
      q.edit();
    }
    q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    const int rows = q.recordCount();
    Connection other;
    other.setConnectionString(conn->connectionString());
    const auto run = [&] {
      if (call == QLatin1String("close")) q.close();
      if (call == QLatin1String("refresh")) q.refresh();
      if (call == QLatin1String("setSql")) q.setSqlText(QStringLiteral("SELECT * FROM KRMOVE"));
      if (call == QLatin1String("setConnection")) q.setConnection(&other);
      if (call == QLatin1String("setFilter")) {
        q.setFiltered(true);
        q.setFilter(QStringLiteral("MOVENO = 'MOV0001'"));
      }
      if (call == QLatin1String("setFiltered")) q.setFiltered(true);
      if (call == QLatin1String("setActive")) q.setActive(false);
    };
    QString message;
    try {
      run();
    } catch (const DbPendingEditError &e) {
      message = e.message();
      QCOMPARE(QString::fromLatin1(e.className()), QStringLiteral("EPendingEditError"));
    }
    const QString named = call == QLatin1String("setActive") ? QStringLiteral("close") : call;
    QVERIFY2(message.startsWith(QStringLiteral("qryMoves.") + named + u':'), qPrintable(message));
    QVERIFY2(message.contains(inserting ? QStringLiteral("being added") : QStringLiteral("being edited")),
             qPrintable(message));
    QCOMPARE(q.state(), inserting ? DataSetState::Insert : DataSetState::Edit);
    QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
    QCOMPARE(q.recordCount(), rows);
    QCOMPARE(q.connection(), conn.get());
    QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), 0);
    // Cancelled, the call goes through.
    q.cancel();
    run();
    QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), 0);
  }

  // Moving away from a record being edited or inserted never posts it
  // unseen. Without a row-change decision the move raises its own error
  // naming the dataset and the call, the edit stays with the officer's
  // value and nothing is written; a decision runs first and saves, cancels
  // or keeps the row (raising); a record still pending after it is refused
  // the same way. A move to the row already current is no move.
  void pendingEditRefusesSilentMoves_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QString>("decision");  // none, post, cancel, keep, nothing
    for (const char *call : {"setRecNo", "next", "prior", "first", "last", "locate", "insert", "append"})
      for (bool inserting : {false, true})
        for (const char *decision : {"none", "post", "cancel", "keep", "nothing"})
          QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(QLatin1String(call), inserting ? "insert" : "edit", QLatin1String(decision))))
              << QString::fromLatin1(call) << inserting << QString::fromLatin1(decision);
  }
  void pendingEditRefusesSilentMoves() {
    QFETCH(QString, call);
    QFETCH(bool, inserting);
    QFETCH(QString, decision);
    DataSet q;
    q.setObjectName(QStringLiteral("qryMoves"));
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    q.setRecNo(1);  // MOV0002, between two others
    if (inserting) {
      q.insert();
      q.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("K9"));
      q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0009"));
    } else {
      q.edit();
    }
    q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    int decided = 0;
    struct Kept {};
    if (decision != QLatin1String("none"))
      q.onBeforeRowChange = [&](DataSet &ds) {
        ++decided;
        QCOMPARE(ds.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
        if (decision == QLatin1String("post")) ds.post();
        if (decision == QLatin1String("cancel")) ds.cancel();
        if (decision == QLatin1String("keep")) throw Kept{};
      };
    // Where each call goes from MOV0002 (or the new row before it).
    const QHash<QString, QString> target{{QStringLiteral("setRecNo"), QStringLiteral("MOV0003")},
                                         {QStringLiteral("next"), QStringLiteral("MOV0002")},
                                         {QStringLiteral("prior"), QStringLiteral("MOV0001")},
                                         {QStringLiteral("first"), QStringLiteral("MOV0001")},
                                         {QStringLiteral("last"), QStringLiteral("MOV0003")},
                                         {QStringLiteral("locate"), QStringLiteral("MOV0003")}};
    const auto run = [&] {
      if (call == QLatin1String("setRecNo")) q.setRecNo(q.recordCount() - 1);
      if (call == QLatin1String("next")) q.next();
      if (call == QLatin1String("prior")) q.prior();
      if (call == QLatin1String("first")) q.first();
      if (call == QLatin1String("last")) q.last();
      if (call == QLatin1String("locate")) QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K3")));
      if (call == QLatin1String("insert")) q.insert();
      if (call == QLatin1String("append")) q.append();
    };
    if (call == QLatin1String("next") && !inserting) {
      // Edit MOV0001 instead, so that next() goes to MOV0002.
      q.cancel();
      q.first();
      q.edit();
      q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    }
    const int startRow = q.recNo(), rows = q.recordCount();
    QString message;
    bool kept = false;
    try {
      run();
    } catch (const DbPendingEditError &e) {
      message = e.message();
    } catch (const Kept &) {
      kept = true;
    }
    const bool refused = decision == QLatin1String("none") || decision == QLatin1String("nothing");
    QCOMPARE(decided, decision == QLatin1String("none") ? 0 : 1);
    if (refused || decision == QLatin1String("keep")) {
      if (refused) {
        QVERIFY2(message.startsWith(QStringLiteral("qryMoves.") + call + u':'), qPrintable(message));
        QVERIFY2(message.contains(inserting ? QStringLiteral("being added") : QStringLiteral("being edited")),
                 qPrintable(message));
      } else {
        QVERIFY(kept);
      }
      QCOMPARE(q.state(), inserting ? DataSetState::Insert : DataSetState::Edit);
      QCOMPARE(q.recNo(), startRow);
      QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
      QCOMPARE(q.recordCount(), rows);
      QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), 0);
      q.cancel();
      return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), decision == QLatin1String("post") ? 1 : 0);
    if (call == QLatin1String("insert") || call == QLatin1String("append")) {
      QCOMPARE(q.state(), DataSetState::Insert);
      q.cancel();
      return;
    }
    QCOMPARE(q.state(), DataSetState::Browse);
    // Posted, a new row stays where it was inserted; cancelled, it is gone
    // and the rows after it moved up: either way the move reaches the row
    // it was meant for.
    QCOMPARE(q.fieldByName(QStringLiteral("MOVENO")).asString(), target.value(call));
  }

  // A move to the row already current keeps the edit as it is.
  void moveToTheCurrentRowKeepsTheEdit() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    q.setRecNo(0);
    q.first();
    QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K1")));
    q.prior();
    QCOMPARE(q.state(), DataSetState::Edit);
    QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
    QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), 0);
    q.cancel();
  }

  void readOnlyAndBrowseWritesAreRefused() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO FROM KRMOVE"));
    q.open();
    QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("x")));
    q.setReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
  }

  // A view-only hold refuses every write with its reason, lets the rows be
  // read, refreshed and moved through, and nests; the dataset takes writes
  // again when the last hold ends. A pending edit held afterwards is not
  // posted, and may be cancelled.
  void viewOnlyHoldRefusesEveryWrite() {
    DataSet q;
    q.setObjectName(QStringLiteral("qryMoves"));
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    const int rows = count(QStringLiteral("1 = 1"));
    {
      DataSet::ViewOnlyHold outer(q, QStringLiteral("the booking was opened read-only"));
      {
        DataSet::ViewOnlyHold inner(q, QStringLiteral("another workstation holds it"));
        QVERIFY(q.viewOnly());
        QVERIFY(q.readOnly());
        for (const auto &write : std::initializer_list<std::function<void()>>{
                 [&] { q.edit(); }, [&] { q.insert(); }, [&] { q.append(); }, [&] { q.deleteRecord(); }}) {
          try {
            write();
            QFAIL("a held dataset took a write");
          } catch (const DbError &e) {
            // Told in the officer's words, naming no dataset of the program.
            QVERIFY2(e.message().startsWith(QStringLiteral("This record is open for viewing only: ")),
                     qPrintable(e.message()));
          }
        }
        q.next();
        q.refresh();
        QCOMPARE(q.state(), DataSetState::Browse);
      }
      QVERIFY(q.viewOnly());  // the outer hold stays
      QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
    }
    QVERIFY(!q.viewOnly());
    QVERIFY(!q.readOnly());
    q.edit();
    q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    {
      DataSet::ViewOnlyHold late(q, QStringLiteral("the officer has no right to change it"));
      QVERIFY_THROWS_EXCEPTION(DbError, q.post());
      QCOMPARE(q.state(), DataSetState::Edit);
      q.cancel();
    }
    QCOMPARE(count(QStringLiteral("COMMENTS = 'typed'")), 0);
    QCOMPARE(count(QStringLiteral("1 = 1")), rows);
  }

  void tablesAndDeadDatabases() {
    Table t;
    t.setConnection(conn.get());
    t.setTableName(QStringLiteral("KRMOVE"));
    t.setOrderFields(QStringLiteral("MOVEINT DESC"));
    t.open();
    QCOMPARE(t.fieldByName(QStringLiteral("MOVENO")).asString(), QStringLiteral("MOV0003"));
    Connection dead;
    dead.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file("NOPE.db"));
    DataSet q;
    q.setConnection(&dead);
    q.setSqlText(QStringLiteral("SELECT 1"));
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    QVERIFY(!q.active());
  }

  void displayRowShowsAnotherRowWithoutMoving() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, COMPLETE, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    q.open();
    Field &no = q.fieldByName(QStringLiteral("MOVENO"));
    // A text handler that reads another field of "the current record".
    no.onGetText = [&q](const Field &f) {
      return f.asString() + (q.fieldByName(QStringLiteral("COMPLETE")).asBoolean() ? QStringLiteral(" done") : QString());
    };
    int scrolls = 0;
    connect(&q, &DataSet::currentChanged, this, [&scrolls] { ++scrolls; });
    q.setRecNo(1);
    scrolls = 0;
    {
      DataSet::DisplayRow shown(q, 0);
      QCOMPARE(no.displayText(), QStringLiteral("MOV0001 done"));
      {
        DataSet::DisplayRow inner(q, 2);
        QCOMPARE(no.displayText(), QStringLiteral("MOV0003"));
      }
      QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("first"));
    }
    QCOMPARE(q.recNo(), 1);
    QCOMPARE(scrolls, 0);
    QCOMPARE(no.displayText(), QStringLiteral("MOV0002"));
    // An edit in progress is what its own row shows; writes go to the
    // current record whatever row is shown.
    q.edit();
    q.fieldByName(QStringLiteral("COMMENTS")).setAsString(QStringLiteral("typed"));
    {
      DataSet::DisplayRow shown(q, 0);
      q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0002B"));
      QCOMPARE(no.asString(), QStringLiteral("MOV0001"));
    }
    {
      DataSet::DisplayRow shown(q, 1);
      QCOMPARE(q.fieldByName(QStringLiteral("COMMENTS")).asString(), QStringLiteral("typed"));
      QCOMPARE(no.asString(), QStringLiteral("MOV0002B"));
    }
    q.cancel();
  }

  // A calculated field: the handler's value for every row, before the
  // filter, on insert, after a change in edit state, after post and cancel;
  // never written to the table, never set outside the handler.
  void calculatedFields() {
    DataSet q;
    q.setConnection(conn.get());
    q.setSqlText(QStringLiteral("SELECT MOVENO, MOVEINT, COMMENTS, UNIQUEKEY FROM KRMOVE ORDER BY MOVENO"));
    FieldDef twice{QStringLiteral("Twice"), FieldType::Integer, 0, true, {}, QStringLiteral("Twice")};
    twice.calculated = true;
    q.addFieldDef(twice);
    QStringList states;
    q.onCalcFields = [&](DataSet &ds) {
      states << (ds.state() == DataSetState::Insert ? QStringLiteral("insert")
                 : ds.state() == DataSetState::Edit ? QStringLiteral("edit")
                                                    : QStringLiteral("browse"));
      const Field &n = ds.fieldByName(QStringLiteral("MOVEINT"));
      if (!n.isNull()) ds.fieldByName(QStringLiteral("Twice")).setAsInteger(2 * n.asInteger());
    };
    q.open();
    QCOMPARE(q.fieldCount(), 5);
    QVERIFY(q.fieldByName(QStringLiteral("Twice")).calculated());
    QCOMPARE(states.size(), 3);
    QList<int> values;
    for (int row = 0; row < q.recordCount(); ++row) values << q.valueAt(row, 4).toInt();
    QCOMPARE(values, (QList<int>{2, 4, 6}));
    // A filter may test it.
    q.setFilter(QStringLiteral("Twice > 3"));
    q.setFiltered(true);
    QCOMPARE(q.recordCount(), 2);
    q.setFiltered(false);
    // Set anywhere but in the handler: refused.
    q.first();
    QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("Twice")).setAsInteger(9));
    // A change in edit state calculates the pending row again; post keeps
    // the value and writes only the table's column.
    q.edit();
    q.fieldByName(QStringLiteral("MOVEINT")).setAsInteger(21);
    QCOMPARE(q.fieldByName(QStringLiteral("Twice")).asInteger(), 42);
    QCOMPARE(states.last(), QStringLiteral("edit"));
    q.post();
    QCOMPARE(q.fieldByName(QStringLiteral("Twice")).asInteger(), 42);
    QCOMPARE(count(QStringLiteral("MOVEINT = 21 AND UNIQUEKEY = 'K1'")), 1);
    // Cancel puts back the stored row's value.
    q.edit();
    q.fieldByName(QStringLiteral("MOVEINT")).setAsInteger(5);
    QCOMPARE(q.fieldByName(QStringLiteral("Twice")).asInteger(), 10);
    q.cancel();
    QCOMPARE(q.fieldByName(QStringLiteral("Twice")).asInteger(), 42);
    // A new row starts null and is calculated in insert state.
    q.append();
    QCOMPARE(states.last(), QStringLiteral("insert"));
    QVERIFY(q.fieldByName(QStringLiteral("Twice")).isNull());
    q.fieldByName(QStringLiteral("MOVENO")).setAsString(QStringLiteral("MOV0004"));
    q.fieldByName(QStringLiteral("MOVEINT")).setAsInteger(4);
    q.fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("K4"));
    q.post();
    QCOMPARE(q.fieldByName(QStringLiteral("Twice")).asInteger(), 8);
    QCOMPARE(count(QStringLiteral("MOVEINT = 4 AND UNIQUEKEY = 'K4'")), 1);
    // Setting a column of the table from the handler is refused.
    DataSet bad;
    bad.setConnection(conn.get());
    bad.setSqlText(QStringLiteral("SELECT MOVENO, MOVEINT, UNIQUEKEY FROM KRMOVE"));
    bad.addFieldDef(twice);
    bad.onCalcFields = [](DataSet &ds) { ds.fieldByName(QStringLiteral("MOVEINT")).setAsInteger(0); };
    QVERIFY_THROWS_EXCEPTION(DbError, bad.open());
  }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
