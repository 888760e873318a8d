#pragma once
// The incident data module, as far as the booking record's Incidents tab
// needs it: the incident list (qryMainGridIncidents) with its two macros,
// KarrowFilter and UserFilter, written on the line after "WHERE". Made on
// first use (KRIncident()) and kept until shutdown; the incident screens
// add to it when they are built.
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "platform/db/datasource.h"

class TdtmKRIncident : public QObject {
  Q_OBJECT
 public:
  explicit TdtmKRIncident(QObject *owner = nullptr);
  ~TdtmKRIncident() override;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  // Incidents newest first; HasDispln is 1 when the incident's event has a
  // disciplinary report.
  TNvMSQuery qryMainGridIncidents;
  hv::db::DataSource dtsMainGridIncidents;

  static QStringList MainGridIncidentsSql();
};

extern TdtmKRIncident *dtmKRIncident;
// The global instance, made (owned by the application) when there is none.
TdtmKRIncident &KRIncident();
