#include "devices/sentencing/sentencinglibrary.h"

#include "foundation/config/nolvaneini.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/messagebox.h"

namespace SentencingDll {
TShowSentenceForm ShowSentenceForm = nullptr;
TUnusedEntryPoint ReturnANumber = nullptr;
TUnusedEntryPoint UpdateAllCaseValues = nullptr;
TUnusedEntryPoint UpdateAllInmateValues = nullptr;
TAddAdjustment AddAdjustment = nullptr;
}  // namespace SentencingDll

namespace {

struct SentencingState {
  QString libraryName;
  bool fileFailed = false;  // the last load found no loadable file
  hv::sys::OutsideLibrary library;
  ~SentencingState() { library.unload(); }
};

SentencingState &state() {
  static SentencingState s;
  return s;
}

void clearEntryPoints() {
  SentencingDll::ShowSentenceForm = nullptr;
  SentencingDll::ReturnANumber = nullptr;
  SentencingDll::UpdateAllCaseValues = nullptr;
  SentencingDll::UpdateAllInmateValues = nullptr;
  SentencingDll::AddAdjustment = nullptr;
}

template <typename F>
bool resolve(F &target, const char *name) {
  target = reinterpret_cast<F>(GetSentencingProc(state().library, QString::fromLatin1(name)));
  return target != nullptr;
}

}  // namespace

void *GetSentencingProc(hv::sys::OutsideLibrary &library, const QString &ProcName) {
  void *address = library.symbol(ProcName.toLatin1().constData());
  if (address) return address;
  hv::ui::showMessage(library.errorText() + QStringLiteral("GetProcAddress() failed to find Address of procedure ") +
                      ProcName + QStringLiteral(" in ") + state().libraryName);
  hv::ui::messageDlg(QStringLiteral("Karrow.Exe and the Sentencing DLL may not be compatible \r\nversions.  Contact "
                                    "your manager of Information Systems, or \r\nNolvane technical support."),
                     hv::ui::MsgKind::Warning, hv::ui::mbOK);
  return nullptr;
}

bool LoadSentencingDll(const QString &DLLName) {
  SentencingState &s = state();
  if (DLLName != s.libraryName && s.library.isLoaded()) {
    s.library.unload();
    clearEntryPoints();
  }
  if (s.library.isLoaded()) return true;
  s.libraryName = DLLName;
  // The library folder only: never the working folder or the loader's own
  // search. A missing file or a name with a folder part fails silently.
  s.fileFailed = !s.library.load(hv::config::GetLibraryFolder(), DLLName);
  if (s.fileFailed) return false;
  using namespace SentencingDll;
  const bool all = resolve(ShowSentenceForm, "ShowSentenceForm") && resolve(ReturnANumber, "ReturnANumber") &&
                   resolve(UpdateAllCaseValues, "UpdateAllCaseValues") &&
                   resolve(UpdateAllInmateValues, "UpdateAllInmateValues") && resolve(AddAdjustment, "AddAdjustment");
  if (all) return true;
  s.library.unload();
  clearEntryPoints();
  return false;
}

bool OpenSentencingLibrary(const QString &DLLName) {
  if (LoadSentencingDll(DLLName)) return true;
  if (state().fileFailed) hv::ui::warningBox(hv::sys::notLoadedText(DLLName));
  return false;
}

void UnloadSentencingDll() {
  state().library.unload();
  state().libraryName.clear();
  clearEntryPoints();
}
