#pragma once
// Billing periods of a booking held for another jurisdiction
// (JURISDICTIONHISTORY), the agency list they are chosen from, and the
// routine that ends a booking's open period (also at release).
#include <QObject>
#include <QString>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/datasource.h"

class TdtmJurisdictionHistory : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJurisdictionHistory(QObject *owner = nullptr);
  ~TdtmJurisdictionHistory() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJAIL;
  TNvMSQuery qryJurisdictionHistory_Select, qryJurisdictionHistory_Insert, qryJurisdictionHistory_Update;
  hv::db::DataSource dsJurisdictionHistory_Select;
};

extern TdtmJurisdictionHistory *dtmJurisdictionHistory;

// The agency list of the master configuration. Made on first use
// (JailCfg2()) and kept until shutdown.
class TdtmJailCfg2 : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJailCfg2(QObject *owner = nullptr);
  ~TdtmJailCfg2() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbCFG;
  TNvMSQuery qryCfgAgncy_Select;
  hv::db::DataSource dsCfgAgncy;
};

extern TdtmJailCfg2 *dtmJailCfg2;
TdtmJailCfg2 &JailCfg2();

// Ends the booking's open billing period: at the booking's release date
// and time (read from the booking's history row once it is released),
// else now. With a connection the update joins the caller's transaction
// and its failure reaches the caller; alone a failure is a warning
// (" / procedure: TfrmChangeJurisdiction.CloseBillingRecord").
void CloseBillingRecord(const QString &bookNo, hv::db::Connection *aConnection = nullptr);
