#pragma once
// Writing a record together with the rows that belong to it (its audit row,
// a mirrored row): one transaction, and an officer who loses nothing when
// it fails.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

// A record in edit or insert as the officer left it, taken before its
// post. When the transaction that posted it rolls back, the dataset still
// shows the row as posted (or a new row that was never stored): Restore
// shows the records as stored again and puts this one back into edit (or
// a new record) with the values taken.
class TPendingRecord {
 public:
  TPendingRecord() = default;
  explicit TPendingRecord(hv::db::DataSet &dataSet);
  // The dataset was in edit or insert when taken.
  bool pending() const { return pending_; }
  bool inserting() const { return inserting_; }
  void Restore(hv::db::DataSet &dataSet) const;

 private:
  bool pending_ = false;
  bool inserting_ = false;
  QString key_;
  QVector<QPair<QString, QVariant>> values_;  // the writable fields
};

// Posts `dataSet` when it is being edited or inserted, then runs `more`
// (further statements on `db`), all in one transaction of `db`. Any error
// rolls the whole of it back and passes on; the record is then shown as
// stored and put back into edit (or insert) with the values the officer
// had given, and the record lock the rolled-back post had dropped is not
// left behind. A post refused because another user changed the row since
// it was read (hv::db::RowChangedError) leaves the record in edit under its
// lock, read again as stored with the officer's changed values over it: the
// next save, made once he was told, rests on the row as stored.
void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more = {});
// The same with the post made by `post` instead of the dataset's own (a
// new row that takes its number as it is stored, for instance).
void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &post,
                       const std::function<void()> &more);
// The same for an officer who goes on editing the record (storing it before
// a print, say): once committed, the record is put back into edit under the
// lock it held throughout, which no other workstation can take in between.
// When the record cannot be edited again (another workstation deleted it),
// its lock is let go and it stays as stored.
void PostInTransactionAndEdit(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more = {});

// The officer's edit of the current row of `ds`, refused because another
// user changed the row since it was read (hv::db::RowChangedError), goes on
// over the row as stored: the row is read again, under the lock the edit
// holds (its caller keeps it through: SetKeepLock), and the values he
// changed are put back over it, but for those of `givenUp`, which show what
// is stored. The columns he left show what is stored now, and the next
// save, made once he was told, rests on the row as it is stored. Nothing is
// told here: the refusal is. Answers how many of his values were put back.
int RestOnStoredRow(hv::db::DataSet &ds, const QStringList &givenUp = {});

// Gives up the record `dataSet` holds in edit or insert, the one way every
// editor's Cancel (and a window's way out that drops a pending record)
// takes. A stored record given up gets its cancel row, written by
// `cancelRow` first: when the row cannot be written (a full disk) this
// raises and nothing is cancelled, the officer's values and lock stay. A
// record being added was never stored: giving it up changes nothing, so it
// writes no row (its number names no record; the next one stored takes
// it). Nor does an edit held view-only since it began (hv::db::editHeld:
// nothing of it could be stored), nor the edit of a record another
// workstation deleted meanwhile (nothing is left to cancel a change of).
// Returns whether a stored record was given up (false also when nothing
// was pending).
bool CancelWithItsRow(hv::db::DataSet &dataSet, const std::function<void()> &cancelRow);
