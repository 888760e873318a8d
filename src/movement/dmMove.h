#pragma once
// The movement data module: the movement list of a facility, the audit-log
// dataset of the movement program, the keep-from list behind View Record
// and the scratch query of the grouped report.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"

class TdtmMove : public QObject {
  Q_OBJECT
 public:
  explicit TdtmMove(QObject *owner = nullptr);
  ~TdtmMove() override;

  // The officer's level of the right to view juveniles (JAIL, ALL_APPS,
  // VIEWJUV), set at sign-in; "XX" hides juvenile rows' details.
  QString xsKRViewJuvenileInfoAccessLevel;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryMove;
  TNvMSQuery qryKpFrom;
  TNvMSQuery qryJailTransLog;
  TNvMSQuery qryGeneric;
  TNvMSQuery qrySelectedMove;
  TNvMSQuery qryKarrow;
  TNvMSQuery qryKRHISTO;

  // After-insert handler: a new row gets its unique key.
  static void AllDataSetsAfterInsert(hv::db::DataSet &dataSet);
  // Text handlers for date and time fields: empty for an empty value,
  // otherwise the short date (or short time) of the current formats.
  static QString PFieldDateDisplay(const hv::db::Field &field);
  static QString PFieldTimeDisplay(const hv::db::Field &field);

  // The movement list's statement as the resource holds it.
  static QStringList MoveListSql();
  // The condition on the scheduled date and time of the last `days` days
  // (scheduled date plus time no earlier than now less that many days),
  // written so that both database kinds run it and the schedule index
  // serves it.
  static QString ScheduleWindowCondition(int days);
};

extern TdtmMove *dtmMove;
