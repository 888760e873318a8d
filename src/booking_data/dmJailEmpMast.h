#pragma once
// The employee look-up of the booking side: the signed-in officer's
// employee key, which fills the "created by" and "reserved by" keys of
// movement rows and bed reservations and the removed-by key of a booking,
// and the list of employees the officer look-ups of the case screens use.
// Made on first use (JailEmpMast()) and kept until shutdown.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvmssearchquery.h"
#include "foundation/db/nvsqldatabase.h"

class TdtmJailEmpMast : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJailEmpMast(QObject *owner = nullptr);
  ~TdtmJailEmpMast() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbMNI;  // the employee database (program id "EMPMAST")
  // One employee row by person number (parameter PerNo).
  TNvMSQuery qryEmpMast_Select;
  // Every employee, by name; orders by the index definitions PERNO,
  // LNAME, FNAME, MNAME.
  TNvMSSearchQuery tblEmpMast;

  // The employee key (EMPMAST.UniqueKey) of the booking side's signed-in
  // officer; empty when the officer has no employee row or the database
  // cannot answer (after a warning). Every caller passes that officer's
  // person number; the look-up uses the signed-in officer's.
  QString GetEmployeeUniqueKey(const QString &PerNo);
};

extern TdtmJailEmpMast *dtmJailEmpMast;
// The global instance, made (owned by the application) when there is none.
TdtmJailEmpMast &JailEmpMast();
