// The movement list of one facility read through the program's dataset,
// beside the same translated statement run through the raw SQLite C API.
//
//   bench_movelist [--suite DIR] [--movements N] [--facilities N] [--runs N] [--case NAME] [--plan] [--sql]
//
// Without --suite a suite of the given size is generated once into
// build/bench-suite-<N> and reused.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "foundation/db/nvdatasets.h"
#include "movement/dmMove.h"
#include "platform/db/connection.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqlitebackend.h"
#include "platform/db/sqlitefunctions.h"
#include "platform/db/tsqltranslator.h"
#include "schema/suite/suitebuilder.h"

namespace {

QTextStream out(stdout);

// One untimed call warms the caches first. Rows are taken from the last timed call. The median is
// the upper middle, e.g. 15 runs gives index 7 of the sorted times.
double medianMs(int runs, const std::function<int()> &fn, int *rows) {
  std::vector<double> times;
  fn();  // warm the caches
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    *rows = fn();
    times.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Replaces the first six characters of the first line, the statement's leading SELECT, with SELECT
// TOP n, then puts the case's filter where &UserFilter stands.
QString statementFor(const QString &userFilter, const QString &top) {
  QStringList sql = TdtmMove::MoveListSql();
  sql[0].replace(0, 6, QStringLiteral("SELECT TOP ") + top);
  QString text = sql.join(u'\n');
  text.replace(QStringLiteral("&UserFilter"), userFilter);
  return text;
}

sqlite3 *rawHandle(const QString &jailFile, const QString &folder) {
  static sqlite3 *db = nullptr;
  if (!db) {
    sqlite3_open_v2(jailFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    hv::db::registerSuiteFunctions(db);
    for (const QString &p : hv::db::sqlitePerformancePragmas()) sqlite3_exec(db, p.toUtf8().constData(), nullptr, nullptr, nullptr);
    for (const char *name : {"EMPMAST", "tempdb"}) {
      const QString attach = QStringLiteral("ATTACH DATABASE '%1/%2.db' AS \"%2\"").arg(folder, QLatin1String(name));
      sqlite3_exec(db, attach.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
  }
  return db;
}

// The query plan SQLite chooses, one line per step.
QString rawPlan(const QString &jailFile, const QString &folder, const QString &tsql) {
  sqlite3 *db = rawHandle(jailFile, folder);
  const QByteArray sql = "EXPLAIN QUERY PLAN " +
                         hv::db::translateTSql(tsql, hv::db::TranslateContext{QStringLiteral("JAIL")}).sql.toUtf8();
  sqlite3_stmt *st = nullptr;
  QString plan;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(db));
  while (sqlite3_step(st) == SQLITE_ROW)
    plan += QStringLiteral("    ") + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + u'\n';
  sqlite3_finalize(st);
  return plan;
}

// Translates the T-SQL on every call, so the raw timing includes translation, and reads each text
// and integer column so fetching the values is counted too.
int rawRun(const QString &jailFile, const QString &folder, const QString &tsql) {
  sqlite3 *db = rawHandle(jailFile, folder);
  const QByteArray sql = hv::db::translateTSql(tsql, hv::db::TranslateContext{QStringLiteral("JAIL")}).sql.toUtf8();
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
    out << "raw prepare failed: " << sqlite3_errmsg(db) << Qt::endl;
    return 0;
  }
  int rows = 0;
  // GETDATE() once for the statement, as the program's backend takes it.
  const hv::db::StatementClock clock;
  const int n = sqlite3_column_count(st);
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_TEXT: bytes += size_t(sqlite3_column_bytes(st, c)); break;
        case SQLITE_INTEGER: bytes += size_t(sqlite3_column_int64(st, c) & 1); break;
        default: break;
      }
    }
    ++rows;
  }
  sqlite3_finalize(st);
  // bytes & 0 is always zero, so only the row count is returned.
  return rows + int(bytes & 0);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QString suiteDir;
  hv::schema::DemoSize size;
  size.movements = 1000000;
  size.facilities = 10;
  int runs = 15;
  QString onlyCase;
  // --plan is a bare flag and may stand anywhere among the arguments.
  const bool showPlans = app.arguments().contains(QStringLiteral("--plan"));
  const QStringList args = app.arguments();
  // Only options followed by a value are read; an option given last is ignored.
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--suite")) suiteDir = args[i + 1];
    if (args[i] == QLatin1String("--movements")) size.movements = args[i + 1].toInt();
    if (args[i] == QLatin1String("--facilities")) size.facilities = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
    if (args[i] == QLatin1String("--case")) onlyCase = args[i + 1];
  }
  // The default folder carries the movement count, so an existing suite of that size is reused.
  if (suiteDir.isEmpty()) suiteDir = QDir::current().filePath(QStringLiteral("bench-suite-%1").arg(size.movements));
  hv::schema::SuiteBuilder builder(suiteDir);
  if (!builder.exists()) {
    out << "Generating a suite of " << size.movements << " movements in " << size.facilities << " facilities..." << Qt::endl;
    QElapsedTimer t;
    t.start();
    builder.build(&size);
    out << "  done in " << t.elapsed() / 1000.0 << " s" << Qt::endl;
  }
  const QString folder = builder.layout().configDir();
  const QString jailFile = builder.layout().databaseFile(QStringLiteral("JAIL"));

  hv::db::Connection conn;
  conn.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  // The lowest facility id and the last name on the lowest booking number give each case a value
  // known to exist.
  const QString facility =
      conn.select(QStringLiteral("SELECT TOP 1 FACILITYID FROM CFGFACI ORDER BY FACILITYID")).rows.front().value(0).toString();
  const QString lastName =
      conn.select(QStringLiteral("SELECT TOP 1 LNAME FROM KARROW ORDER BY BOOKNO")).rows.front().value(0).toString();

  struct Case {
    const char *name;
    QString filter;
  };
  // Every case starts with the facility filter, e.g. " AND M.FaciCode = 'F1'".
  const QString faci = QStringLiteral(" AND M.FaciCode = '%1'").arg(facility);
  // The last-name case matches names by prefix; the entry-time case covers 9:00 to 9:30:59.999 in
  // SQLite's form.
  const Case cases[] = {
      {"all, TOP 1000", faci},
      {"24-hour window", faci + TdtmMove::ScheduleWindowCondition(1)},
      {"last-name search", faci + QStringLiteral(" AND ((B.LName LIKE '%1%'))").arg(lastName)},
      {"entry-time search", faci + QStringLiteral(" AND ((%1))").arg(hv::db::timeOfDayBetween(
                                        hv::db::Dialect::Sqlite, QStringLiteral("Time"), QTime(9, 0), QTime(9, 30, 59, 999)))},
  };
  out << "Movement list of facility " << facility << ", median of " << runs << " runs" << Qt::endl;
  // A negative width left-aligns, so case names take a 20-character column and the numbers align
  // right.
  out << QStringLiteral("%1 %2 %3 %4 %5").arg(QStringLiteral("case"), -20).arg(QStringLiteral("rows"), 6)
             .arg(QStringLiteral("dataset ms"), 12).arg(QStringLiteral("raw ms"), 10).arg(QStringLiteral("ratio"), 7)
      << Qt::endl;
  for (const Case &c : cases) {
    // --case matches by prefix, so "--case last" runs only the last-name search.
    if (!onlyCase.isEmpty() && !QLatin1String(c.name).startsWith(onlyCase)) continue;
    const QString sql = statementFor(c.filter, QStringLiteral("1000"));
    TNvMSQuery q;
    q.setConnection(&conn);
    q.setSqlText(sql);
    int rowsDs = 0, rowsRaw = 0;
    // The dataset is closed and reopened on each call, so every timing includes a full read of the
    // rows.
    const double ds = medianMs(runs, [&] {
      q.close();
      q.open();
      return q.recordCount();
    }, &rowsDs);
    const double raw = medianMs(runs, [&] { return rawRun(jailFile, folder, sql); }, &rowsRaw);
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QLatin1String(c.name), -20)
               .arg(rowsDs, 6)
               .arg(ds, 12, 'f', 2)
               .arg(raw, 10, 'f', 2)
               .arg(raw > 0 ? ds / raw : 0.0, 7, 'f', 2)
        << (rowsDs == rowsRaw ? "" : "  (row counts differ!)") << Qt::endl;
    if (showPlans) out << rawPlan(jailFile, folder, sql);
    if (args.contains(QStringLiteral("--sql")))
      out << hv::db::translateTSql(sql, hv::db::TranslateContext{QStringLiteral("JAIL")}).sql << Qt::endl;
  }
  return 0;
}
