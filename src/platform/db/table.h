#pragma once
// A dataset over one whole table, optionally ordered.
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

namespace hv::db {

class Table : public DataSet {
  Q_OBJECT
 public:
  using DataSet::DataSet;
  QString tableName() const { return table_; }
  void setTableName(const QString &t) { table_ = t; rebuild(); }
  QString orderFields() const { return order_; }
  void setOrderFields(const QString &o) { order_ = o; rebuild(); }

 private:
  void rebuild() {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(table_);
    if (!order_.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + order_;
    setSqlText(sql);
  }
  QString table_, order_;
};

// A stored procedure: its parameters ("@name", with output flags), run by
// execProc() or opened for the rows it returns.
class StoredProc : public DataSet {
  Q_OBJECT
 public:
  using DataSet::DataSet;
  QString storedProcName() const { return proc_; }
  void setStoredProcName(const QString &p) { proc_ = p; }
  // Adds (or finds) a parameter; names keep their "@".
  Param &param(const QString &name, bool output = false) {
    if (Param *p = findParam(name)) return *p;
    params().push_back(Param{name, {}, output});
    return params().back();
  }
  // Adds an output (input-output) parameter of the procedure with its
  // declared type and size (see Param).
  Param &outputParam(const QString &name, QMetaType::Type type, int size = 0) {
    Param &p = param(name, true);
    p.output = true;
    p.type = type;
    p.size = size;
    return p;
  }
  void execProc() {
    if (!connection()) throw DbError(QStringLiteral("%1: Connection is not defined").arg(name()));
    connection()->callProcedure(proc_, params(), &returnValue_);
  }
  QVariant returnValue() const { return returnValue_; }

 protected:
  ResultSet fetch() override {
    if (!connection()) throw DbError(QStringLiteral("%1: Connection is not defined").arg(name()));
    return connection()->callProcedure(proc_, params(), &returnValue_);
  }

 private:
  QString proc_;
  QVariant returnValue_;
};

}  // namespace hv::db
