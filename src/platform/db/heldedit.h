#pragma once
// A record in edit that a view-only hold came upon (see
// DataSet::ViewOnlyHold): the officer's values stay shown, but nothing of
// them can be stored any more.
#include "platform/db/dataset.h"

namespace hv::db {

// In edit or insert, and held view-only since: the officer's values are
// kept only to be seen. No save of them is offered, and leaving the window
// drops them without asking.
inline bool editHeld(const DataSet &ds) {
  return (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) && ds.viewOnly();
}

// A record in edit or insert that can still be stored (not editHeld).
inline bool changePending(const DataSet &ds) {
  return (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) && !ds.viewOnly();
}

}  // namespace hv::db
