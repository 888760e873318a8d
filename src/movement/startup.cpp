#include "movement/startup.h"

#include <QFileInfo>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/config/nvconfiginfo.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "foundation/spelling/spellcheck.h"
#include "movement/dmMove.h"
#include "record_details/dmJailArrest.h"

void CreateMovementDataModules(QObject *owner, const std::function<void(const QString &)> &step) {
  auto say = [&step](const char *text) {
    if (step) step(QLatin1String(text));
  };
  // The modules' connections look their connection strings up one after
  // another.
  const TNvConfigLookupScope lookups;
  say("Server Connection Connected");
  say("Server Access Granted");
  new TdtmAccess(owner);
  say("Shared Initialization");
  new TdtmSharedINI(owner);
  new TdtmSpellCheck(QFileInfo(GetNolvaneIniFileName()).absolutePath(), owner);
  say("Connected To Configuration Tables");
  new TdtmMastCfg(owner);
  say("Connected To Jail Cfg. Tables");
  new TdtmJAILCFG(owner);
  say("Connected To Inmate Tables");
  new TdtmJailArrest(owner);
  auto *karrow = new TdtmKarrow(owner);
  // The jail database opens now: a release another run of the program left
  // half-committed is put right before anything reads the person index.
  if (!karrow->dbJAIL.connected()) karrow->dbJAIL.open();
  say("Move Tables");
  new TdtmMove(owner);
  say("Creating GUI");
}
