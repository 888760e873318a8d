#include "booking_data/dmJurisdictionHistory.h"

#include <QApplication>
#include <QDateTime>

#include "booking_data/ondemandmodule.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jail/errorlog.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

using hv::db::Connection;
using hv::db::DataSet;

TdtmJurisdictionHistory *dtmJurisdictionHistory = nullptr;
TdtmJailCfg2 *dtmJailCfg2 = nullptr;

TdtmJurisdictionHistory::TdtmJurisdictionHistory(QObject *owner)
    : QObject(owner), NvConfigInfo(this), dbJAIL(this), dsJurisdictionHistory_Select(this) {
  setObjectName(QStringLiteral("dtmJurisdictionHistory"));
  SetupSuiteConnection(dbJAIL, QStringLiteral("dbJAIL"), &NvConfigInfo, QStringLiteral("JAIL"));
  auto define = [this](TNvMSQuery &q, const char *name, std::initializer_list<const char *> sql) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dbJAIL);
    q.setSql(SqlLines(sql));
  };
  define(qryJurisdictionHistory_Select, "qryJurisdictionHistory_Select",
         {"Select * From JurisdictionHistory Where BookNo = :BookNo Order By StartDate, StartTime"});
  define(qryJurisdictionHistory_Insert, "qryJurisdictionHistory_Insert",
         {"INSERT INTO JURISDICTIONHISTORY (BookNo, MNINo, StartDate, StartTime, JurisdictionCode, Jurisdiction, Comments,",
          "  UniqueKey)",
          "VALUES (:BookingNumber, :MNINumber, :StartDate, :StartTime, :JurisdictionCode, :Jurisdiction, :Comments,",
          "  :UniqueKey)"});
  define(qryJurisdictionHistory_Update, "qryJurisdictionHistory_Update",
         {"UPDATE JURISDICTIONHISTORY SET EndDate = :EndDate, EndTime = :EndTime",
          "WHERE BOOKNO = :BookingNumber AND EndDate IS NULL"});
  dsJurisdictionHistory_Select.setDataSet(&qryJurisdictionHistory_Select);
}

TdtmJurisdictionHistory::~TdtmJurisdictionHistory() {
  if (dtmJurisdictionHistory == this) dtmJurisdictionHistory = nullptr;
}

TdtmJailCfg2::TdtmJailCfg2(QObject *owner) : QObject(owner), NvConfigInfo(this), dbCFG(this), dsCfgAgncy(this) {
  dtmJailCfg2 = this;
  setObjectName(QStringLiteral("dtmJailCfg2"));
  SetupSuiteConnection(dbCFG, QStringLiteral("dbCFG"), &NvConfigInfo, QStringLiteral("CFG"));
  qryCfgAgncy_Select.setObjectName(QStringLiteral("qryCfgAgncy_Select"));
  qryCfgAgncy_Select.setConnection(&dbCFG);
  qryCfgAgncy_Select.setSql(SqlLines({"SELECT Org , Org_Abbrev, UniqueKey FROM Cfg.Dbo.CfgAgncy ORDER BY Org"}));
  dsCfgAgncy.setDataSet(&qryCfgAgncy_Select);
}

TdtmJailCfg2::~TdtmJailCfg2() {
  if (dtmJailCfg2 == this) dtmJailCfg2 = nullptr;
}

TdtmJailCfg2 &JailCfg2() { return OnDemandModule(dtmJailCfg2); }

namespace {

// The release date and time of the booking: from its history row once it
// is released, else from its current row; invalid when it has none.
std::pair<QVariant, QVariant> releaseOf(const QString &bookNo, Connection &connection) {
  for (const char *table : {"KRHISTO", "KARROW"}) {
    const auto rs = connection.select(
        QStringLiteral("SELECT RELDATE, RELTIME FROM %1 WHERE BOOKNO = :BookNo").arg(QLatin1String(table)),
        {{QStringLiteral("BookNo"), bookNo}});
    if (!rs.rows.empty() && !rs.rows.front().value(0).isNull() && rs.rows.front().value(0).isValid())
      return {rs.rows.front().value(0), rs.rows.front().value(1)};
  }
  return {};
}

}  // namespace

void CloseBillingRecord(const QString &bookNo, Connection *aConnection) {
  if (!dtmJurisdictionHistory) dtmJurisdictionHistory = new TdtmJurisdictionHistory(nullptr);
  TdtmJurisdictionHistory *module = dtmJurisdictionHistory;
  auto freeModule = [module] {
    delete module;
    dtmJurisdictionHistory = nullptr;
  };
  try {
    TNvMSQuery &q = module->qryJurisdictionHistory_Update;
    ConnectionSwitch use(q, aConnection);
    Connection &connection = aConnection ? *aConnection : static_cast<Connection &>(module->dbJAIL);
    const auto [relDate, relTime] = releaseOf(bookNo, connection);
    const QDateTime now = QDateTime::currentDateTime();
    q.paramByName(QStringLiteral("BookingNumber")).value = bookNo;
    if (relDate.isValid() && !relDate.isNull()) {
      q.paramByName(QStringLiteral("EndDate")).value = relDate;
      q.paramByName(QStringLiteral("EndTime")).value = relTime;
    } else {
      q.paramByName(QStringLiteral("EndDate")).value = QDateTime(now.date(), QTime(0, 0));
      q.paramByName(QStringLiteral("EndTime")).value = QDateTime(QDate(1899, 12, 30), now.time());
    }
    ExecSQL(&q);
  } catch (const std::exception &e) {
    freeModule();
    if (aConnection) throw;
    const QString message = hv::ui::exceptionText(e) + QStringLiteral(" / procedure: TfrmChangeJurisdiction.CloseBillingRecord");
    WriteErrorLog(QStringLiteral("N/A"), message, 0);
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(message);
    return;
  }
  freeModule();
}
