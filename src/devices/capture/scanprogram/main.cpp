// halvern-scan: makes one scan for the scanning window, in a process of
// its own (see runScan). Arguments: the scanner's SANE name, then the
// settings as name=value. Writes the result to its standard output.
#include "devices/capture/sanescanner.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const int code = hv::capture::runScan(app.arguments().mid(1), [](const QByteArray &result) {
    const char *data = result.constData();
    qsizetype left = result.size();
    while (left > 0) {
      const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
      if (n <= 0) break;
      data += n;
      left -= n;
    }
  });
  // The window has the result already and does not wait for the driver's
  // clean-up: it ends a scanning program that does not finish.
  return code;
}
