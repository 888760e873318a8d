#pragma once
// Another workstation on the jail database: a program of its own (a
// connection of its own), over one row of a table, whose edit takes the
// row's record lock as any program of the suite does.
#include <QTest>

#include "foundation/db/nvdatasets.h"
#include "platform/db/connection.h"

namespace hv::test {

class OtherWorkstation {
 public:
  OtherWorkstation(const QString &connectionString, const QString &table, const QString &key) {
    conn_.setConnectionString(connectionString);
    q_.setConnection(&conn_);
    q_.setSqlText(QStringLiteral("SELECT * FROM %1 WHERE UNIQUEKEY = :KEY").arg(table));
    q_.paramByName(QStringLiteral("KEY")).value = key;
    q_.open();
  }
  ~OtherWorkstation() {
    try {
      q_.cancel();
      q_.close();
    } catch (...) {
    }
  }
  // Puts the row into edit (its lock); false when another holder has it.
  bool edit() {
    try {
      q_.edit();
      return true;
    } catch (const ENvDBLockError &) {
      return false;
    }
  }
  // Edits the row and stores `value` in `column`.
  void change(const QString &column, const QVariant &value) {
    QVERIFY(edit());
    q_.fieldByName(column).setValue(value);
    q_.post();
  }
  // Edits the row and lets go of it at once: whether it could.
  bool couldEdit() {
    if (!edit()) return false;
    q_.cancel();
    return true;
  }
  void cancel() { q_.cancel(); }
  // Deletes the row (under its lock).
  void remove() { q_.deleteRecord(); }

 private:
  hv::db::Connection conn_;
  TNvMSQuery q_;
};

}  // namespace hv::test
