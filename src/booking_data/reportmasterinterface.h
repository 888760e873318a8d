#pragma once
// What a report needs of its host: the jail database connection and the
// facility the officer works in.
#include <QString>

class TNvSQLDatabase;

struct TFacilityInformation {
  QString FacilityName;
  QString FacilityId;
};

// Borrowed from its owner (no reference counting): a holder must not
// outlive the object that implements it.
class IReportMaster {
 public:
  virtual TNvSQLDatabase *GetDatabaseConnection() = 0;
  virtual TFacilityInformation GetFacility() = 0;

 protected:
  ~IReportMaster() = default;
};
