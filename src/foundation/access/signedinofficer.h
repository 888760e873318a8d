#pragma once
// The officer working under a login name: his person number and employee
// name, read once and kept until the next sign-in or sign-out of the access
// module. Windows ask for him as often as they redraw their commands (the
// record-view actions' update handlers), which must send nothing to the
// databases.
#include <QString>

class TdtmAccess;

struct TSignedInOfficer {
  QString perNo;
  QString name;
};

TSignedInOfficer SignedInOfficer(TdtmAccess &access, const QString &loginName);
