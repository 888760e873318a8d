#include "devices/fingerprint/fingerprintlibraries.h"

#include <memory>

#include "foundation/config/nolvaneini.h"
#include "foundation/jail/errorlog.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/ownerwindow.h"

namespace {

using ProcessFingerPrintFn = void (*)(const char16_t *BookNo, const char16_t *MNINo);
using CaptureAndMatchAllPrintsFn = int (*)(const char16_t *MNINo, const char16_t *BookNo, const char16_t *PerNo,
                                           std::uint16_t MinToCapture, std::int32_t MinPercentage,
                                           std::int32_t Capture, std::uintptr_t Window);
using MatchAllPrintsFn = int (*)(const char16_t *MNINo, const char16_t *BookNo, const char16_t *PerNo,
                                 std::int32_t MinPercentage, std::uintptr_t Window);

const char16_t *wide(const QString &s) { return reinterpret_cast<const char16_t *>(s.utf16()); }

struct InterfaceState {
  QString libraryName;
  hv::sys::OutsideLibrary library;
  ProcessFingerPrintFn processFingerPrint = nullptr;
};

InterfaceState &interfaceState() {
  static InterfaceState s;
  return s;
}

// The shared settings module of the program, or one of our own for the read.
QString sharedSetting(const QString &group, const QString &key) {
  if (dtmSharedINI) return dtmSharedINI->GetStringValue(group, key, QString());
  TdtmSharedINI own;
  return own.GetStringValue(group, key, QString());
}

// Loads the capture library; nullptr (and a line in the error log) when it
// does not load.
std::unique_ptr<hv::sys::OutsideLibrary> loadCaptureLibrary(const QString &dllPath) {
  auto library = std::make_unique<hv::sys::OutsideLibrary>();
  const QString name = hv::sys::libraryNameInFolder(dllPath, hv::config::GetLibraryFolder());
  if (name.isEmpty()) {
    WriteErrorLog(QStringLiteral("N/A"),
                  QStringLiteral("Error loading %1: not a library of the library folder / Procedure : DllCaptureAndMatchAllPrints")
                      .arg(dllPath),
                  0);
    return nullptr;
  }
  if (!library->load(hv::config::GetLibraryFolder(), name)) {
    WriteErrorLog(QStringLiteral("N/A"),
                  QStringLiteral("Error loading %1: %2 / Procedure : DllCaptureAndMatchAllPrints")
                      .arg(library->path(), library->errorText()),
                  0);
    return nullptr;
  }
  return library;
}

template <typename Fn, typename Call>
int callCaptureLibrary(const QString &dllPath, const char *exportName, Call call) {
  std::unique_ptr<hv::sys::OutsideLibrary> library = loadCaptureLibrary(dllPath);
  if (!library) return 0;
  const QString path = library->path();
  try {
    auto fn = library->function<Fn>(exportName);
    if (!fn) throw EFingerPrintError(library->errorText());
    const int result = call(fn);
    library->unload();
    return result;
  } catch (const std::exception &) {
    library->unload();
    throw EFingerPrintError(QStringLiteral("Error loading ") + path);
  }
}

}  // namespace

bool CallFingerPrintInterface(const QString &BookNo, const QString &MNINo) {
  InterfaceState &s = interfaceState();
  const QString name = sharedSetting(QStringLiteral("FingerPrintInterface"), QStringLiteral("FingerPrintDLLName"));
  const QString agency = sharedSetting(QStringLiteral("FingerPrintInterface"), QStringLiteral("DestinationAgency"));
  if (name.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Invalid configuration, System does not know which Fingerprint Dll to load.\r\n"
                                      "Please contact your system administrator."));
    return false;
  }
  if (agency.isEmpty()) {
    hv::ui::warningBox(QStringLiteral("Invalid configuration, System does not know the destination agency. \r\n"
                                      "Usually the destination agency is the State agency we are submitting to.\r\n"
                                      "Please contact your system administrator."));
    return false;
  }
  if (s.library.isLoaded() && name != s.libraryName) {
    s.library.unload();
    s.processFingerPrint = nullptr;
  }
  s.libraryName = name;
  if (!s.library.isLoaded() && s.library.load(hv::config::GetLibraryFolder(), name)) {
    s.processFingerPrint = s.library.function<ProcessFingerPrintFn>("ProcessFingerPrint");
    if (!s.processFingerPrint) {
      hv::ui::showMessage(s.library.errorText() +
                          QStringLiteral("GetProcAddress() failed to find Address of procedure ProcessFingerPrint in ") +
                          name);
      hv::ui::warningBox(QStringLiteral("Karrow.Exe and the FingerPrint DLL may not be compatible versions.\r\n"
                                        "Contact your manager of Information Systems, or \r\nNolvane technical support."));
    }
  }
  if (s.library.isLoaded() && s.processFingerPrint) {
    const QString book = BookNo.trimmed();
    const QString mni = MNINo.trimmed();
    s.processFingerPrint(wide(book), wide(mni));
    return true;
  }
  // A library that did not load, or lacks its entry point: the path tried is
  // named in both cases.
  const QString tried = s.library.path();
  s.library.unload();
  s.processFingerPrint = nullptr;
  hv::ui::showMessage(QStringLiteral("Dll ") + tried + QStringLiteral("Could not be found"));
  return false;
}

int DllCaptureAndMatchAllPrints(const QString &DllPath, const QString &MNINo, const QString &BookNo,
                                const QString &PerNo, std::uint16_t MinToCapture, int MinPercentage, bool Capture) {
  return callCaptureLibrary<CaptureAndMatchAllPrintsFn>(DllPath, "CaptureAndMatchAllPrints", [&](auto fn) {
    return fn(wide(MNINo), wide(BookNo), wide(PerNo), MinToCapture, MinPercentage, Capture ? 1 : 0,
              hv::ui::ownerWindowId());
  });
}

int DllMatchAllPrints(const QString &DllPath, const QString &MNINo, const QString &BookNo, const QString &PerNo,
                      int MinPercentage) {
  return callCaptureLibrary<MatchAllPrintsFn>(DllPath, "MatchAllPrints", [&](auto fn) {
    return fn(wide(MNINo), wide(BookNo), wide(PerNo), MinPercentage, hv::ui::ownerWindowId());
  });
}

void UnloadFingerPrintInterface() {
  InterfaceState &s = interfaceState();
  s.library.unload();
  s.processFingerPrint = nullptr;
  s.libraryName.clear();
}
