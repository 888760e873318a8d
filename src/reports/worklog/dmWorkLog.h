#pragma once
// The work log of a booking (WorkLog: one row per day of work credit of a
// trusty inmate): the work-log window's list, and the days of a date range
// for the days-worked report.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/datasource.h"

// The work-log window's data: the booking's credited days by date. Owned
// by the window.
class TdtmWorkLog : public QObject {
  Q_OBJECT
 public:
  explicit TdtmWorkLog(QObject *owner = nullptr);
  ~TdtmWorkLog() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;
  TNvMSQuery qryWorkLog_Select;
  hv::db::DataSource dsWorkLog_Select;
};

extern TdtmWorkLog *dtmWorkLog;

// The days-worked report's data: the credited days of a booking in a date
// range.
class TdtmInmateWrkLog : public QObject {
  Q_OBJECT
 public:
  explicit TdtmInmateWrkLog(QObject *owner = nullptr);
  ~TdtmInmateWrkLog() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbWrkLog;
  TNvMSQuery qryWorkLog;
  hv::db::DataSource dsWorkLog;
};

extern TdtmInmateWrkLog *dtmInmateWrkLog;
