#pragma once
// The bridge to an outside report library ("Tesmor.dll" by default; the
// inmate record view uses "Pallwick.dll" and "Pallmere.dll"): a library that
// reaches the databases and renders one family of reports by itself, in its
// own preview or on the printer. The bridge loads it from the suite's
// library folder when it is enabled, binds its entry points, hands it the
// report number, the user name and a parameter object, and unloads it when
// it is disabled. Main thread only; each call waits for the library.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>

#include "devices/reports/jailreportparams.h"

class QWidget;
namespace hv::sys {
class OutsideLibrary;
}

// Raised for a library that cannot be loaded or lacks an entry point.
class EReportLibraryError : public std::runtime_error {
 public:
  explicit EReportLibraryError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class TnvReportOutput {
 public:
  TnvReportOutput();
  ~TnvReportOutput();  // disables (unloads) first
  TnvReportOutput(const TnvReportOutput &) = delete;
  TnvReportOutput &operator=(const TnvReportOutput &) = delete;

  // The library: a file name of the library folder ("Pallmere.dll"), or a
  // path into that folder. A bare name always means the library folder.
  QString LibraryFileName() const { return libraryFileName_; }
  void SetLibraryFileName(const QString &value);
  QString ReportNumber;
  QString UserName;
  bool IsCopy = false;
  TReportParams *Params = nullptr;  // not owned
  bool UsePreviewer = true;

  bool Enabled() const { return enabled_; }
  // True loads the library and calls its Initialize (hourglass meanwhile),
  // False calls Uninitialize and unloads it; the same value does nothing.
  // A failed load leaves the bridge disabled and raises.
  void SetEnabled(bool value);

  int ParamCount() const;
  bool ParamsEditable() const;

  void Preview();
  // WasPrinted is true unless the library says the report was not printed.
  void PreviewEx(bool &WasPrinted);
  void Print();
  void SaveToPDF(const QString &AFileName);
  void Design();
  void SetLabels();
  void SetReportID(const QString &sReportID);
  // The library's preview control, found by its native window id.
  QWidget *CreatePreviewer();
  void FreePreviewer();
  void ResetPreview();
  // The library's parameter names as "Name=" lines (empty names skipped).
  void GetParamNames(QStringList &AParamNames);
  QVariant GetParamValue(const QString &AParamName);
  void SetParamValue(const QString &AParamName, const QVariant &AParamValue);

  // The path of the library as loaded or tried (for messages).
  QString LibraryPath() const;

 private:
  struct Exports;
  void LoadReportLibrary();
  void UnloadReportLibrary();
  [[noreturn]] void notFound(const char *exportName) const;
  QByteArray paramsText() const;

  QString libraryFileName_;
  bool enabled_ = false;
  std::unique_ptr<hv::sys::OutsideLibrary> library_;
  std::unique_ptr<Exports> x_;
};
