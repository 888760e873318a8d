#include "schema/suite/sqlitefile.h"

#include <QRegularExpression>

#include <QFileInfo>

#include <sqlite3.h>

#include "platform/db/sqlitefunctions.h"
#include "schema/suite/suiteerror.h"

namespace hv::schema {

SqliteFile::SqliteFile(const QString &path, Mode mode) : path_(path) {
  if (mode == Create && QFileInfo::exists(path))
    throw SuiteError(QStringLiteral("The database file %1 already exists.").arg(path));
  const int flags = mode == Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SuiteError(QStringLiteral("Cannot open the database file %1: %2").arg(path, msg));
  }
  sqlite3_extended_result_codes(db_, 1);
  try {
    hv::db::registerSuiteFunctions(db_);
  } catch (const std::exception &e) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SuiteError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())));
  }
}

SqliteFile::~SqliteFile() {
  if (db_) sqlite3_close_v2(db_);
}

void SqliteFile::fail(const QString &context) const {
  QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
  msg = QStringLiteral("%1: %2").arg(context.isEmpty() ? QFileInfo(path_).fileName() : context, msg);
  throw SuiteError(msg);
}

void SqliteFile::exec(const QString &sql, const QString &context) {
  char *err = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
    sqlite3_free(err);
    throw SuiteError(QStringLiteral("%1: %2").arg(context.isEmpty() ? QFileInfo(path_).fileName() : context, msg));
  }
}

void SqliteFile::execSchemaStatement(const QString &statement, const QString &context) {
  static const QRegularExpression like(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s+LIKE\\s+(\\w+)\\s*;?$"),
                                       QRegularExpression::CaseInsensitiveOption);
  // The statement without the comment lines that lead it.
  QStringList lines;
  for (const QString &line : statement.split(u'\n'))
    if (!line.trimmed().startsWith(QLatin1String("--"))) lines << line;
  const auto m = like.match(lines.join(u' ').trimmed());
  if (!m.hasMatch()) {
    exec(statement, context);
    return;
  }
  const auto ddl = select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE")
                              .arg(m.captured(2)));
  if (ddl.isEmpty())
    throw SuiteError(QStringLiteral("%1: table %2 not found for %3").arg(context, m.captured(2), m.captured(1)));
  const QString source = ddl.front().value(0);
  exec(QStringLiteral("CREATE TABLE ") + m.captured(1) + u' ' + source.mid(source.indexOf(u'(')), context);
}

QStringList SqliteFile::statements(const QString &sql, const QString &context) {
  // sqlite3_complete() tells where a statement ends, also with semicolons
  // inside literals, quoted names and comments.
  QStringList result;
  const QByteArray all = sql.toUtf8();
  QByteArray current;
  int start = 0;
  for (int i = 0; i < all.size(); ++i) {
    if (all[i] != ';') continue;
    current = all.mid(start, i - start + 1);
    if (sqlite3_complete(current.constData())) {
      result << QString::fromUtf8(current).trimmed();
      start = i + 1;
    }
  }
  const QString rest = QString::fromUtf8(all.mid(start));
  // Whatever follows the last statement may only be blanks and comments.
  QString stripped;
  for (const QString &line : rest.split(u'\n'))
    if (!line.trimmed().startsWith(QLatin1String("--"))) stripped += line.trimmed();
  if (!stripped.isEmpty())
    throw SuiteError(QStringLiteral("%1: statement without a closing semicolon: %2")
                         .arg(context.isEmpty() ? path_ : context, rest.trimmed().left(80)));
  return result;
}

QVector<QStringList> SqliteFile::select(const QString &sql) {
  sqlite3_stmt *st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) fail(sql.left(60));
  QVector<QStringList> rows;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    QStringList row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
      row << (t ? QString::fromUtf8(t) : QString());
    }
    rows << row;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) fail(sql.left(60));
  return rows;
}

bool SqliteFile::hasFunction(const QString &name) {
  // Preparing a call fails with "no such function" when it is missing.
  sqlite3_stmt *st = nullptr;
  const QByteArray sql = QStringLiteral("SELECT %1(NULL)").arg(name).toUtf8();
  const bool ok = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK;
  sqlite3_finalize(st);
  return ok;
}

void SqliteFile::beginBulk() {
  exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; "
                      "PRAGMA temp_store=MEMORY; BEGIN"));
}

void SqliteFile::finish() {
  if (!sqlite3_get_autocommit(db_)) exec(QStringLiteral("COMMIT"));
  exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"));
}

Insert::Insert(SqliteFile &file, const char *table, std::initializer_list<const char *> columns)
    : file_(file), columns_(int(columns.size())), table_(QString::fromUtf8(table)) {
  std::string sql = "INSERT INTO ";
  sql += table;
  sql += " (";
  std::string values;
  bool first = true;
  for (const char *c : columns) {
    if (!first) {
      sql += ", ";
      values += ", ";
    }
    first = false;
    sql += '[';
    sql += c;
    sql += ']';
    values += '?';
  }
  sql += ") VALUES (" + values + ")";
  if (sqlite3_prepare_v3(file.handle(), sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_, nullptr) !=
      SQLITE_OK)
    throw SuiteError(QStringLiteral("%1: %2").arg(table_, QString::fromUtf8(sqlite3_errmsg(file.handle()))));
}

Insert::~Insert() { sqlite3_finalize(st_); }

Insert &Insert::text(std::string_view value) {
  sqlite3_bind_text(st_, next_++, value.data(), int(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Insert &Insert::text(const QString &value) {
  if (value.isNull()) return null();
  return text(std::string_view(value.toStdString()));
}

Insert &Insert::textOrNull(std::string_view value) { return value.empty() ? null() : text(value); }

Insert &Insert::integer(long long value) {
  sqlite3_bind_int64(st_, next_++, value);
  return *this;
}

Insert &Insert::real(double value) {
  sqlite3_bind_double(st_, next_++, value);
  return *this;
}

Insert &Insert::null() {
  sqlite3_bind_null(st_, next_++);
  return *this;
}

Insert &Insert::bit(int value) { return value < 0 ? null() : integer(value ? 1 : 0); }

void Insert::row() {
  if (next_ != columns_ + 1)
    throw SuiteError(QStringLiteral("%1: %2 values for %3 columns").arg(table_).arg(next_ - 1).arg(columns_));
  const int rc = sqlite3_step(st_);
  sqlite3_reset(st_);
  next_ = 1;
  if (rc != SQLITE_DONE)
    throw SuiteError(QStringLiteral("%1: %2").arg(table_, QString::fromUtf8(sqlite3_errmsg(file_.handle()))));
}

}  // namespace hv::schema
