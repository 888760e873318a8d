#include "devices/links/linklibraries.h"

#include <QFileInfo>

#include <cstdint>
#include <cstring>

#include "foundation/config/nolvaneini.h"
#include "platform/sys/outsidelibrary.h"
#include "platform/ui/ownerwindow.h"

namespace {

using SetAppHandleFn = void (*)(std::uintptr_t);
using NameLinkedFn = void (*)(const char *, const char *, const char *, char *);
using BusinessLinkedFn = void (*)(const char *, const char *, const char *, const char *, char *);

// A result buffer of 25 bytes: at most 24 characters and the terminating zero.
constexpr int kResultBufferSize = 25;

struct LinkLibrary {
  const char *fileName;
  hv::sys::OutsideLibrary library;
  bool busy = false;
};

LinkLibrary &nameIndex() {
  static LinkLibrary lib{"Ravlin.dll", {}, false};
  return lib;
}
LinkLibrary &businessIndex() {
  static LinkLibrary lib{"Ravmont.dll", {}, false};
  return lib;
}

// Loads the library once; both of its exports must be there, else it is
// unloaded again and reported as not loadable.
void ensureLoaded(LinkLibrary &lib, const char *linkExport) {
  if (lib.library.isLoaded()) return;
  const QString folder = hv::config::GetLibraryFolder();
  const QString path = hv::sys::libraryPathIn(folder, QString::fromLatin1(lib.fileName));
  // Missing or unusable, the officer reads the same: the library could not
  // be loaded (by its name, not where it was looked for), and what to ask
  // the administrator.
  if (!QFileInfo::exists(path)) throw ELinkLibraryError(hv::sys::notLoadedAdviceText(path));
  if (!lib.library.load(folder, QString::fromLatin1(lib.fileName)) || !lib.library.symbol("SetAppHandle") ||
      !lib.library.symbol(linkExport)) {
    lib.library.unload();
    throw ELinkLibraryError(hv::sys::notLoadedAdviceText(path));
  }
}

template <typename Call>
QString runLink(LinkLibrary &lib, const char *linkExport, bool unloadAfter, Call call) {
  if (lib.busy) return QString();
  lib.busy = true;
  struct Done {
    LinkLibrary &lib;
    bool unload;
    ~Done() {
      if (unload) lib.library.unload();
      lib.busy = false;
    }
  } done{lib, unloadAfter};
  ensureLoaded(lib, linkExport);
  char buffer[kResultBufferSize];
  std::memset(buffer, 0, sizeof buffer);
  lib.library.function<SetAppHandleFn>("SetAppHandle")(hv::ui::ownerWindowId());
  call(buffer);
  buffer[kResultBufferSize - 1] = '\0';
  return QString::fromUtf8(buffer);
}

}  // namespace

QString LinkMasterNameIndex(const QString &MNINo, const QString &UserName, const QString &Description,
                            bool UnloadAfter) {
  LinkLibrary &lib = nameIndex();
  return runLink(lib, "MasterNameIndex_Linked", UnloadAfter, [&](char *buffer) {
    lib.library.function<NameLinkedFn>("MasterNameIndex_Linked")(MNINo.toUtf8().constData(), UserName.toUtf8().constData(), Description.toUtf8().constData(), buffer);
  });
}

QString LinkMasterBusinessIndex(const QString &BusinessNo, const QString &UserName, const QString &Description,
                                const QString &TypeKey, bool UnloadAfter) {
  LinkLibrary &lib = businessIndex();
  return runLink(lib, "MasterBusinessIndex_LinkedByType", UnloadAfter, [&](char *buffer) {
    lib.library.function<BusinessLinkedFn>("MasterBusinessIndex_LinkedByType")(BusinessNo.toUtf8().constData(), UserName.toUtf8().constData(), Description.toUtf8().constData(),
           TypeKey.toUtf8().constData(), buffer);
  });
}

void UnloadLinkLibraries() {
  nameIndex().library.unload();
  businessIndex().library.unload();
}
