#pragma once
// A write that rests on other rows (the record it is stored under still
// there, the rows a delete takes along, a person already on a list, who
// is in a cell, a level as loaded) decides on them again where it writes:
// inside its transaction, under the record lock of the record those rows
// hang on, which every writer of them takes too, and only once every
// question and picker of the action has been answered. What the window
// read before the questions is what the officer answered: rows changed
// since refuse the write, told once, with nothing written and no audit row.
// (An UPDATE that rests on the row's own values compares them under the
// row's lock: EditAsShown in toggleflag.h, hv::ui::stillAsShown.)
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

// The record lock of the row `key` of `table` (the record a write's rows
// hang on: the event, the case), held for as long as this lives: taken
// before the write's transaction starts, let go once it has ended. Another
// workstation's holder refuses it with ENvDBLockError (nothing taken). An
// empty key takes nothing.
class TParentRecordLock {
 public:
  TParentRecordLock(hv::db::Connection &db, const QString &table, const QString &key);
  ~TParentRecordLock();
  TParentRecordLock(const TParentRecordLock &) = delete;
  TParentRecordLock &operator=(const TParentRecordLock &) = delete;

 private:
  hv::db::Connection &db_;
  QStringList names_;
};

// Whether the row `key` of `table` is stored, read through `db` (inside the
// write's transaction, under the row's record lock).
bool StoredNow(hv::db::Connection &db, const QString &table, const QString &key);

// The first column of the rows `sql` selects, sorted: the keys of what a
// change rests on (the rows a delete takes along), read before the
// questions and again inside the write's transaction to compare.
QStringList StoredKeys(hv::db::Connection &db, const QString &sql, const hv::db::ParamValues &params);
