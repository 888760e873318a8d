#pragma once
// Whether a change of a dataset's record may begin now, asked without
// reading anything (the controls ask it whenever they show a value).
#include "platform/db/dataset.h"

namespace hv::db {

// Whether no change of `ds`'s record may begin now: the dataset held
// view-only (DataSet::ViewOnlyHold), or a WriteHold that refuses an UPDATE
// of the table it writes (the booking held for viewing only).
bool changeHeld(const DataSet &ds);

}  // namespace hv::db
