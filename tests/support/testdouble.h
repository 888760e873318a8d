#pragma once
// The test side of an outside-library double: the copy the program has
// loaded, reached through its test-only exports (TestDouble_...).
//
//   hv::test::LoadedDouble lib(suite.layout().libDir() + "/Corduff2.so");
//   QVERIFY(lib.isLoaded());
//   lib.fn<int (*)()>("TestDouble_ShowCalls")();
#include <QFile>
#include <QString>

#include <dlfcn.h>

namespace hv::test {

class LoadedDouble {
 public:
  // Takes a reference only when the program already has the file loaded;
  // with `hold`, loads it (the test's own reference keeps the double and
  // what it recorded while the program loads and unloads it).
  explicit LoadedDouble(const QString &path, bool hold = false)
      : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | (hold ? 0 : RTLD_NOLOAD))) {}
  ~LoadedDouble() {
    if (handle_) dlclose(handle_);
  }
  LoadedDouble(const LoadedDouble &) = delete;
  LoadedDouble &operator=(const LoadedDouble &) = delete;

  bool isLoaded() const { return handle_ != nullptr; }
  template <typename F>
  F fn(const char *name) const {
    return handle_ ? reinterpret_cast<F>(dlsym(handle_, name)) : nullptr;
  }
  int intOf(const char *name) const { return fn<int (*)()>(name)(); }
  QString wideOf(const char *name) const { return QString::fromUtf16(fn<const char16_t *(*)()>(name)()); }
  QString textOf(const char *name) const { return QString::fromUtf8(fn<const char *(*)()>(name)()); }

  // Whether the program holds the file loaded now.
  static bool loaded(const QString &path) { return LoadedDouble(path).isLoaded(); }

 private:
  void *handle_;
};

}  // namespace hv::test
