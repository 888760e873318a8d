#pragma once
// An in-memory SQLite database with the suite's SQL functions, for tests.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace hv::test {

class SqliteMemoryDb {
 public:
  SqliteMemoryDb();  // std::runtime_error when SQLite cannot open it
  ~SqliteMemoryDb();
  SqliteMemoryDb(const SqliteMemoryDb &) = delete;
  SqliteMemoryDb &operator=(const SqliteMemoryDb &) = delete;

  sqlite3 *handle() const { return db_; }
  // Runs statements; the error text, empty on success.
  QString exec(const QString &sql);
  struct Rows {
    QStringList columns;
    QVector<QVariantList> rows;  // a NULL is an invalid QVariant
    QString error;               // empty on success
  };
  Rows query(const QString &sql);
  // First column of the first row ("<NULL>" for NULL, "<ERROR> message" on error).
  QString scalar(const QString &sql);

 private:
  sqlite3 *db_ = nullptr;
};

}  // namespace hv::test
