#pragma once
// A suite database file opened directly for making the suite: schema
// statements run as written (no T-SQL translation), rows go in through
// prepared inserts inside one transaction.
#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hv::schema {

class SqliteFile {
 public:
  enum Mode { Create, ReadOnly };
  // Create: makes the file, which must not exist yet. ReadOnly: opens an
  // existing one. Either way with the suite's SQL functions.
  explicit SqliteFile(const QString &path, Mode mode = Create);
  ~SqliteFile();
  SqliteFile(const SqliteFile &) = delete;
  SqliteFile &operator=(const SqliteFile &) = delete;

  const QString &path() const { return path_; }
  sqlite3 *handle() const { return db_; }

  // Runs every statement of `sql`; `context` names the source in errors.
  void exec(const QString &sql, const QString &context = {});
  // Runs one statement of a schema file. Beside SQLite's own statements it
  // takes "CREATE TABLE <name> LIKE <table>": a table with the columns,
  // types, collations and keys of an existing one.
  void execSchemaStatement(const QString &statement, const QString &context = {});
  // Splits `sql` into its statements (comments dropped), in order.
  QStringList statements(const QString &sql, const QString &context = {});
  // Rows of a query, every value as text (NULL as a null QString).
  QVector<QStringList> select(const QString &sql);
  // Whether the SQL function `name` is registered on this connection.
  bool hasFunction(const QString &name);

  // Fast bulk loading: no journal while the file is being filled; WAL
  // (the suite's mode) when it is finished.
  void beginBulk();
  void finish();

 private:
  [[noreturn]] void fail(const QString &context) const;
  QString path_;
  sqlite3 *db_ = nullptr;
};

// A prepared INSERT of one table, filled column by column:
//   ins.text(a).integer(b).null().row();
class Insert {
 public:
  Insert(SqliteFile &file, const char *table, std::initializer_list<const char *> columns);
  ~Insert();
  Insert(const Insert &) = delete;
  Insert &operator=(const Insert &) = delete;

  Insert &text(std::string_view value);
  Insert &text(const char *value) { return text(std::string_view(value)); }
  Insert &text(const std::string &value) { return text(std::string_view(value)); }
  Insert &text(const QString &value);
  Insert &textOrNull(std::string_view value);  // empty -> NULL
  Insert &integer(long long value);
  Insert &real(double value);
  Insert &null();
  Insert &bit(int value);  // 0, 1, or negative for NULL
  void row();              // inserts the filled row

 private:
  SqliteFile &file_;
  sqlite3_stmt *st_ = nullptr;
  int next_ = 1;
  int columns_ = 0;
  QString table_;
};

}  // namespace hv::schema
