#pragma once
// Outside libraries of the suite: shared libraries that the suite's other
// programs ship for this platform, loaded by file name from the suite's
// library folder only.
//
// The suite names them as it always has ("Ravlin.dll"); on this platform the
// file is the same name with ".so" in place of ".dll" ("Ravlin.so"). A name
// that comes from the database or from settings must be a plain file name:
// no folder part, no "..". A library is never looked for in the working
// folder or along the loader's search path. Entry points are plain C
// functions; single-byte texts are UTF-8, wide texts UTF-16.
#include <QString>

#include <stdexcept>

namespace hv::sys {

// "Ravlin.dll" -> "Ravlin.so" (the extension compared without regard to
// case); a name without ".dll" is left as it is.
QString platformLibraryName(const QString &suiteName);

// True for a plain file name: not empty, no '/', no '\\', not "." or "..",
// no ".." part, no ':' (a drive letter).
bool isPlainLibraryName(const QString &name);

// The file name to load from `folder` for a configured library: the name
// itself when it is plain, the file name of a path whose folder is `folder`
// (as a program that composes the full path passes it); empty for any other
// path, which is never loaded.
QString libraryNameInFolder(const QString &nameOrPath, const QString &folder);

// What the program says of a library it cannot use (missing, not a
// library, without an entry point it needs): "<file name> could not be
// loaded." with the platform's file name ("Ravlin.so") and never the
// folder, so that no message shows where the machine keeps its files.
QString notLoadedText(const QString &nameOrPath);

// A library of the site's set-up that cannot be used on this workstation:
// an error of the site's configuration, neither the program's nor the
// officer's. Its text says so plainly, with what to ask the system
// administrator, and the handler that met it is not named.
class OutsideLibraryError : public std::runtime_error {
 public:
  explicit OutsideLibraryError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// notLoadedText() followed by what to ask the administrator: "Ravlin.so
// could not be loaded. Ask your system administrator to install it in the
// suite's library folder."
QString notLoadedAdviceText(const QString &nameOrPath);

// One loaded outside library. Unloaded when destroyed.
class OutsideLibrary {
 public:
  OutsideLibrary() = default;
  ~OutsideLibrary();
  OutsideLibrary(const OutsideLibrary &) = delete;
  OutsideLibrary &operator=(const OutsideLibrary &) = delete;

  // Loads `suiteName` (a plain file name, ".dll" mapped to ".so") from
  // `folder`. Any library loaded before is unloaded first. False, with
  // errorText(), when the name is not plain, the folder is empty or the
  // library cannot be loaded; path() is the path tried (or the name).
  bool load(const QString &folder, const QString &suiteName);
  void unload();
  bool isLoaded() const { return handle_ != nullptr; }

  // The path tried by the last load ("<folder>/<name>.so").
  QString path() const { return path_; }
  // The loader's text for the last failure (dlerror() or our own).
  QString errorText() const { return error_; }

  // An exported symbol, or nullptr (errorText() then says why).
  void *symbol(const char *name);
  template <typename F>
  F function(const char *name) { return reinterpret_cast<F>(symbol(name)); }

 private:
  void *handle_ = nullptr;
  QString path_;
  QString error_;
};

// `folder` + "/" + the platform form of `suiteName` (the folder's own
// trailing delimiter kept once).
QString libraryPathIn(const QString &folder, const QString &suiteName);

}  // namespace hv::sys
