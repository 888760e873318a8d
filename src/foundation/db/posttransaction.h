#pragma once
// Writing a record together with the rows that belong to it (its audit row,
// a mirrored row): one transaction, and an officer who loses nothing when
// it fails.
#include <functional>

#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

// Posts `dataSet` when it is being edited or inserted, then runs `more`
// (further statements on `db`), all in one transaction of `db`. Any error
// rolls the whole of it back and passes on; the record is then shown as
// stored and put back into edit (or insert) with the values the officer
// had given, and the record lock the rolled-back post had dropped is not
// left behind. `post`, when given, posts the record in place of the
// dataset's own post (a new numbered row takes its number with it).
void PostInTransaction(TNvSQLDatabase &db, TNvMSQuery &dataSet, const std::function<void()> &more = {},
                       const std::function<void()> &post = {});
