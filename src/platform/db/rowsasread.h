#pragma once
// The rows a change takes along (an event's persons, incident, copies and
// the reports filed under it, deleted with the event), read when the
// change is decided and written later only as they were read: an UPDATE
// or DELETE a dataset generates rests on the row as read, and so does a
// row taken along.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace hv::db {

class DataSet;

class RowsAsRead {
 public:
  explicit RowsAsRead(Connection &db);
  ~RowsAsRead();
  RowsAsRead(const RowsAsRead &) = delete;
  RowsAsRead &operator=(const RowsAsRead &) = delete;
  RowsAsRead(RowsAsRead &&) noexcept;

  // Reads, with every column, the rows of `table` that `where` reaches
  // (values bound from `params`).
  void read(const QString &table, const QString &where, const ParamValues &params);
  // The same for rows a list on the screen shows (`shown`, rows of
  // `table` with its key columns): the change rests on what the officer
  // saw, so each shown row the read reaches must still hold the values
  // shown (binary values aside), and a shown row must still be stored.
  // One changed or deleted elsewhere since it was shown raises
  // RowChangedError or RowNotChangedError here, before anything is asked
  // or written. Rows the list does not show are taken as read.
  void readShown(const QString &table, const QString &where, const ParamValues &params, const DataSet &shown);
  // The values of `column` in the rows read of `table`, in the order read.
  QVariantList values(const QString &table, const QString &column) const;

  // Deletes every row read, in the order read, inside the caller's
  // transaction: each by its key and its values as read (a dataset's own
  // DELETE). A row changed or deleted elsewhere since it was read raises
  // RowChangedError or RowNotChangedError, and so does a row stored
  // elsewhere meanwhile where a WHERE read reaches (it would be left
  // behind); the caller's rollback takes back what went before.
  void deleteAll();

 private:
  struct Part {
    QString table, where;
    ParamValues params;
    std::unique_ptr<DataSet> rows;
  };
  Connection *db_;
  std::vector<Part> parts_;
};

}  // namespace hv::db
