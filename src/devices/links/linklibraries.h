#pragma once
// The suite's link libraries: the person search of the master name index
// ("Ravlin.dll") and the business search of the master business index
// ("Ravmont.dll"). Each shows its own search and link screen and hands back
// the number of the chosen record. Loaded from the suite's library folder
// on first use and kept loaded unless the caller asks otherwise.
#include <QString>

#include "platform/sys/outsidelibrary.h"

// Raised when a link library is missing or cannot be loaded: a site's
// set-up the officer is told plainly, with what to ask the administrator.
class ELinkLibraryError : public hv::sys::OutsideLibraryError {
 public:
  explicit ELinkLibraryError(const QString &message) : OutsideLibraryError(message) {}
};

// The chosen (or shown) person's number, empty when the officer chose
// nothing. An empty MNINo lets the officer search and pick; a filled one
// opens that person. A second call while one is running returns "" at once.
QString LinkMasterNameIndex(const QString &MNINo, const QString &UserName, const QString &Description,
                            bool UnloadAfter);
// The same for businesses; TypeKey restricts the business type.
QString LinkMasterBusinessIndex(const QString &BusinessNo, const QString &UserName, const QString &Description,
                                const QString &TypeKey, bool UnloadAfter);

// Unloads both libraries (program end, tests).
void UnloadLinkLibraries();
