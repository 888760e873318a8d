#pragma once
// Where a detail screen writes its audit rows: the module name of its
// rows and the audit-log dataset.
#include <QString>

#include "platform/db/dataset.h"

// Borrowed from its owner (no reference counting): a holder must not
// outlive the object that implements it.
class ITransLogData {
 public:
  virtual QString GetLogModuleName() = 0;
  virtual hv::db::DataSet *GetLogTable() = 0;

 protected:
  ~ITransLogData() = default;
};
