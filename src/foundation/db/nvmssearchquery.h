#pragma once
// The index-ordered query: a suite query whose sort order is chosen by
// naming one of its index definitions. The definitions can be read from
// the database's index metadata (SQL Server's catalogue views, or the
// embedded suite's index pragmas) for the table the query reads.
#include <QList>
#include <QString>

#include "foundation/db/nvdatasets.h"

// One index: its columns in order, separated by ";".
struct TIndexDef {
  QString Name;
  QString Fields;
  bool CaseInsensitive = false;
  bool Descending = false;
};

class TNvMSSearchQuery : public TNvCustomMSQuery {
 public:
  explicit TNvMSSearchQuery(QObject *owner = nullptr);

  QString IndexName() const { return indexName_; }
  // Orders the query by the named index (an empty name removes the
  // order); the query stays open or closed as it was.
  void SetIndexName(const QString &value);
  const QList<TIndexDef> &IndexDefs() const { return indexDefs_; }
  void SetIndexDefs(const QList<TIndexDef> &defs);
  QString TableName() const { return tableName_; }
  // Closes the query and reads the table's index definitions; the SQL
  // becomes "SELECT *" / "FROM <table>" unless it already reads that
  // table first.
  void SetTableName(const QString &value);
  bool AutoLoadIndexDefs = true;

  // Completes the query's settings (called at creation): reads the index
  // definitions when AutoLoadIndexDefs is on.
  virtual void Loaded();
  // Reads the index definitions of TableName from the database (nothing
  // without a connection or a table name).
  void LoadIndexDefs();
  // The table the record locks name: the first table of the SQL text.
  QString PSGetTableName() const;

  // The first table named in the FROM clause of a statement ("dbo.X" as
  // written, brackets removed); empty when there is none.
  static QString FirstTableName(const QString &sql);

 private:
  QList<TIndexDef> ReadIndexDefs();
  void ApplyIndexOrder();

  QString indexName_;
  QString tableName_;
  QList<TIndexDef> indexDefs_;
  bool loading_ = true;
};
