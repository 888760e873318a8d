#pragma once
// The columns a copy of an inmate event takes from its source event, for
// the other persons involved in it (the event frame) and for an inmate
// added to the event's incident report (the incident persons dialog). The
// copy's own booking, person, number, report date and time, key and link
// back to its source are the caller's; the place of the event, both its
// free text (LOCATION) and the listed location (FK_CFGMOVE), goes along.
#include <QStringList>

const QStringList &EventCopyColumns();
