#include "record_details/incidents/fmPersonsSelec.h"

#include "platform/ui/messagebox.h"

void AddIncidentPerson(TdtmKRIncident &, QString &Key, QWidget *) {
  Key.clear();
  hv::ui::informationBox(QStringLiteral("Adding persons is not available in this version."));
}
