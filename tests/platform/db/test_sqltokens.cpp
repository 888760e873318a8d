/*
 * Checks the SQL text helpers on fixed strings. tokenize splits a statement into kinds of token,
 * and joinTokens puts them back into the exact text. The clause helpers find and rewrite ORDER BY
 * and WHERE at the outer level only. The dialect helpers format date and time literals and convert
 * values to and from storage.
 */
#include <QTest>

#include "platform/db/sqldialect.h"
#include "platform/db/sqltokens.h"

using namespace hv::db;

class TestSqlTokens : public QObject {
  Q_OBJECT
 private slots:
  void tokenKinds() {
    // Only :p counts as a parameter: :x sits in a line comment and :y in a block comment, and the
    // bare ? adds nothing to the list.
    const auto t = tokenize(QStringLiteral("SELECT [a b], 'it''s' -- c :x\n, :p, &M, ?, N'x' FROM t /* :y */"));
    QStringList params, macros, strings;
    for (const Token &k : t) {
      if (k.kind == TokenKind::Param) params << k.name();
      if (k.kind == TokenKind::Macro) macros << k.name();
      if (k.kind == TokenKind::String) strings << k.text;
    }
    QCOMPARE(params, QStringList{"p"});
    QCOMPARE(macros, QStringList{"M"});
    // String tokens keep their quotes, the doubled quote and the N prefix.
    QCOMPARE(strings, (QStringList{"'it''s'", "N'x'"}));
    // The tokens rejoin into the exact input, including comments and line breaks.
    QCOMPARE(joinTokens(t), QStringLiteral("SELECT [a b], 'it''s' -- c :x\n, :p, &M, ?, N'x' FROM t /* :y */"));
  }

  void clauses_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("withWhere");
    // Without a WHERE, the condition goes on its own line before ORDER BY.
    QTest::newRow("plain") << "SELECT a FROM t ORDER BY a desc" << "a desc"
                           << "SELECT a FROM t\nWHERE 1 = 2\nORDER BY a desc";
    // An existing condition is parenthesised and ANDed, and the word WHERE inside the string
    // literal is ignored.
    QTest::newRow("where") << "SELECT a FROM t WHERE x = 'WHERE' ORDER BY a" << "a"
                           << "SELECT a FROM t WHERE (x = 'WHERE') AND (1 = 2)\nORDER BY a";
    // The ORDER BY belongs to the subquery, so no outer clause is found, and the text gains a
    // trailing newline.
    QTest::newRow("subquery") << "SELECT a FROM t WHERE b IN (SELECT b FROM u WHERE c = 1 ORDER BY c)" << ""
                              << "SELECT a FROM t WHERE (b IN (SELECT b FROM u WHERE c = 1 ORDER BY c)) AND (1 = 2)\n";
    QTest::newRow("none") << "SELECT a FROM t" << "" << "SELECT a FROM t\nWHERE 1 = 2\n";
  }
  void clauses() {
    QFETCH(QString, sql);
    QFETCH(QString, orderBy);
    QFETCH(QString, withWhere);
    QCOMPARE(orderByClause(sql), orderBy);
    QCOMPARE(addWhereCondition(sql, QStringLiteral("1 = 2")), withWhere);
  }

  void replaceOrder() {
    QCOMPARE(replaceOrderBy(QStringLiteral("SELECT a FROM t ORDER BY a"), QStringLiteral("b DESC")),
             QStringLiteral("SELECT a FROM t ORDER BY b DESC"));
    QCOMPARE(replaceOrderBy(QStringLiteral("SELECT a FROM t"), QStringLiteral("b")),
             QStringLiteral("SELECT a FROM t\nORDER BY b"));
    // An empty order removes the clause.
    QCOMPARE(replaceOrderBy(QStringLiteral("SELECT a FROM t ORDER BY a"), QString()), QStringLiteral("SELECT a FROM t"));
  }

  void paramNames() {
    // The name inside quotes is skipped, and :a repeats :A regardless of case, so it is left out.
    QCOMPARE(parameterNames(QStringLiteral("WHERE a = :A and b = ':x' and c = :B or d = :a")), (QStringList{"A", "B"}));
  }

  void dialectLiterals() {
    const QDateTime dt(QDate(2026, 3, 4), QTime(5, 6, 7));
    // SQL Server takes yyyymmdd without dashes, while SQLite takes the ISO form.
    QCOMPARE(dateTimeLiteral(Dialect::SqlServer, dt), QStringLiteral("'20260304 05:06:07'"));
    QCOMPARE(dateTimeLiteral(Dialect::Sqlite, dt), QStringLiteral("'2026-03-04 05:06:07'"));
    // Time-only values as the suite's programs store them: on 1899-12-30.
    QCOMPARE(timeLiteral(Dialect::Sqlite, QTime(23, 59, 59)), QStringLiteral("'1899-12-30 23:59:59'"));
    QCOMPARE(timeLiteral(Dialect::SqlServer, QTime(8, 5)), QStringLiteral("'18991230 08:05:00'"));
    // A time is stored as a date-time on 1899-12-30, while dates and strings pass unchanged.
    QCOMPARE(storedParameterValue(QVariant(QTime(8, 5))), QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 5))));
    QCOMPARE(storedParameterValue(QVariant(QDate(2026, 3, 4))), QVariant(QDate(2026, 3, 4)));
    QCOMPARE(storedParameterValue(QVariant(QStringLiteral("x"))), QVariant(QStringLiteral("x")));
    QCOMPARE(fromStorageText(QStringLiteral("2026-03-04 05:06:07")), dt);
    // Text that is only a date reads as midnight, and text that is not a date gives an invalid
    // value.
    QCOMPARE(fromStorageText(QStringLiteral("2026-03-04")), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    QVERIFY(!fromStorageText(QStringLiteral("Smith")).isValid());
  }
};

QTEST_GUILESS_MAIN(TestSqlTokens)
#include "test_sqltokens.moc"
