#pragma once
// The arrest data module: read access to the suite's arrest-report database
// (ARREST) for the booking side: the arrest reports that name a person, the
// charges, persons and victims of one report, and the bond decisions
// recorded on it. Created at start-up into dtmJailArrest, right before the
// booking data module, and kept for the whole run; nothing is opened at
// creation.
#include <QObject>
#include <QStringList>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/datasource.h"

class TdtmJailArrest : public QObject {
  Q_OBJECT
 public:
  explicit TdtmJailArrest(QObject *owner = nullptr);
  ~TdtmJailArrest() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbArrest;
  // The arrest reports that name one person (parameter ECSOID); its
  // KARROWNO may be edited (the booking number an import writes back).
  TNvMSQuery qryArrest;
  // Charges, persons and victims of the current report (parameter ArrestNo).
  TNvMSQuery qryArr_Afss, qryArr_Per, qryArr_Per_Victims;
  // Bond columns of one report, for the three bond tests.
  TNvMSQuery qryBondInfo;
  // Arrest types offered for display.
  TNvMSQuery tblCfgArrType;
  hv::db::DataSource dtsArrest, dtsArr_Afss, dtsArr_Per_Victims, dtsBondInfo;

  // The connection was already open when the module was created.
  bool xbBuiltWithDBConnected = false;

  // Whether the report records "no bond" on either side. A database that
  // cannot answer raises its error (the three tests alike).
  bool HasNoBond(const QString &sArrestNo);
  // Whether any judge-side bond option is set (the amount is not looked at).
  bool HasJudgeBondInfo(const QString &sArrestNo);
  // Whether any arresting-officer-side bond option is set.
  bool HasLEOBondInfo(const QString &sArrestNo);

  // Keeps the charges, persons and victims on the current report.
  void qryArrestAfterScroll(hv::db::DataSet &dataSet);

  // The bond columns each test reads, in the order it reads them.
  static QStringList NoBondColumns();
  static QStringList JudgeBondColumns();
  static QStringList LEOBondColumns();

 private:
  void DataModuleCreate();
  // True when the report has any of the columns set; False for an unknown
  // report and when the database cannot answer.
  bool AnyBondColumnSet(const QString &sArrestNo, const QStringList &columns);
};

extern TdtmJailArrest *dtmJailArrest;
