#pragma once
// A write of one row that found the row stored but no longer holding the
// values it was decided on.
#include <QString>

#include "platform/db/dberror.h"

namespace hv::db {

// An UPDATE or DELETE of one row by its key that found the row stored but
// changed since it was read (another user changed it meanwhile): nothing
// was written. A RowNotChangedError, so that whoever answers a write that
// reached no row answers this one too.
class RowChangedError : public RowNotChangedError {
 public:
  using RowNotChangedError::RowNotChangedError;
  const char *className() const override { return "ERowChangedError"; }
};

// The text of a row that another user changed while the program showed it.
QString rowChangedMessage();

}  // namespace hv::db
