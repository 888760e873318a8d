#pragma once
// Call stacks for error reports: captured with backtrace() and named with
// the dynamic symbol table (programs link with -rdynamic), so no debugger
// or addr2line is needed at the workstation. Every frame also names its
// module and the offset in it, which is what a developer feeds to addr2line.
#include <QString>
#include <QStringList>

#include <typeinfo>

namespace hv::sys {

// Frames of the calling thread, innermost first, without this routine's own.
QStringList captureStack(int skip = 0);
// Names the given return addresses, one text a frame.
QStringList symbolise(void *const *frames, int count);
// "module+0xoffset" of one address; `module` gets the module's file name.
QString describeAddress(const void *address, QString *module = nullptr);

// The stack recorded where the exception now being handled on this thread
// was thrown. Empty when that exception was not thrown on this thread or
// when the recorded throw was of another exception.
struct ThrowSite {
  QStringList stack;
  quintptr address = 0;  // first frame outside the runtime's throw routine
  QString module;
};
ThrowSite currentThrowSite();

// Readable name of a C++ type ("hv::db::DbError").
QString demangledName(const std::type_info &type);
// Type of the exception being handled (inside a catch block), or null.
const std::type_info *currentExceptionType();

}  // namespace hv::sys
