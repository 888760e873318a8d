#pragma once
// The suite's fingerprint libraries. This program holds no fingerprint
// logic of its own:
// - the fingerprint interface library (file name in the shared setting
//   FingerPrintInterface/FingerPrintDLLName) submits an inmate's prints to
//   the state agency; it is loaded once and kept loaded until the setting
//   names another library;
// - the capture and cross-match library ("Fenmoor.dll" by default, the
//   record view's setting Karrow/CaptureFingerPrintsDll) captures prints at
//   booking and matches them before release; it is loaded for each call.
// Both load from the suite's library folder only. Texts go to the
// libraries as zero-terminated UTF-16; the window is a native window id.
#include <QString>

#include <cstdint>
#include <stdexcept>

// Raised by the capture and match routines for a library that loaded but
// could not be used ("Error loading <path>").
class EFingerPrintError : public std::runtime_error {
 public:
  explicit EFingerPrintError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Sends the booking's prints through the interface library: true when its
// ProcessFingerPrint was called (with the numbers trimmed). A missing
// setting gives its "Invalid configuration" warning and false; a library
// that cannot be loaded (also a name with a folder part) or lacks its entry
// point gives false with the messages of the failure.
bool CallFingerPrintInterface(const QString &BookNo, const QString &MNINo);

// Captures (Capture true) and matches the inmate's prints: the library's
// own result (nonzero: captured and matched), passed on unchanged. DllPath
// is the configured library, a plain file name in the library folder (a
// path into the library folder is taken as its file name; any other path is
// refused). A library that cannot be loaded gives 0 and a line in the error
// log; one that lacks its entry point raises "Error loading <path>".
int DllCaptureAndMatchAllPrints(const QString &DllPath, const QString &MNINo, const QString &BookNo,
                                const QString &PerNo, std::uint16_t MinToCapture, int MinPercentage, bool Capture);
// Matches the inmate's prints (nonzero low byte: they match); otherwise as
// DllCaptureAndMatchAllPrints.
int DllMatchAllPrints(const QString &DllPath, const QString &MNINo, const QString &BookNo, const QString &PerNo,
                      int MinPercentage);

// Program end (and tests): unloads the interface library and forgets its name.
void UnloadFingerPrintInterface();
