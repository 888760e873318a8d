#pragma once
// The booking side's modules that nothing creates at start-up are made on
// first use, owned by the application and kept until shutdown:
//
//   TdtmCell &Cell() { return OnDemandModule(dtmCell); }
//
// A module made this way whose suite configuration file has gone (a suite
// that was removed, as test suites are) is made again for the suite found
// now. An instance someone else made and owns is used as it is.
#include <QCoreApplication>
#include <QFileInfo>

template <class Module>
Module &OnDemandModule(Module *&global) {
  if (global && global->parent() == QCoreApplication::instance()) {
    const QString ini = global->NvConfigInfo.NolvaneIni();
    if (!ini.isEmpty() && !QFileInfo::exists(ini)) delete global;  // its destructor clears the global
  }
  if (!global) new Module(QCoreApplication::instance());
  return *global;
}
