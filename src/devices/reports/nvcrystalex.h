#pragma once
// The bridge to the suite's Crystal Reports library ("Lumbrae.dll"): it runs
// report files, prints and exports them with a parameter text of
// "name=value" lines (CR LF after each). The library is loaded from the
// suite's library folder when the bridge is made. Main thread only.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <stdexcept>

class QWidget;
namespace hv::sys {
class OutsideLibrary;
}

class ECrystalLibraryError : public std::runtime_error {
 public:
  explicit ECrystalLibraryError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The export formats, passed to the library as their number.
enum TNvCrExportType : std::uint8_t {
  AdobeAcrobatPDF = 0,
  CrystalReportRPT = 1,
  HTML32 = 2,
  HTML40 = 3,
  MSExcel = 4,
  MSWord = 5,
  ODBCTable = 6,
  Records = 7,
  ReportDefinition = 8,
  RichText = 9,
  SeparatedValues = 10,
  TabSeparatedText = 11,
  TextFormat = 12,
  XML1 = 13
};

// A notification without arguments: a C function and its context.
struct TCallback {
  void (*Proc)(void *Context) = nullptr;
  void *Context = nullptr;
};
// Called by the library while a report runs: report type, message (UTF-8)
// and whether it is critical (0 or 1).
struct TReportCallback {
  void (*Proc)(void *Context, const char *ReportType, const char *Message, int Critical) = nullptr;
  void *Context = nullptr;
};

// The parameter text for names separated by ";" (blanks separate too; a
// name in double quotes may hold both): one name takes the whole names text
// and the one value; several take the list's values in order.
QString CrystalParameterText(const QString &AParamNames, const QVariant &AParamValues);

class TNvCrystalEx {
 public:
  // An empty name means "Lumbrae.dll". A library that cannot be loaded shows
  // "<file> Could not be loaded." and leaves the bridge without a library;
  // a missing required entry point raises.
  explicit TNvCrystalEx(const QString &ADLLFileName = QString());
  ~TNvCrystalEx();
  TNvCrystalEx(const TNvCrystalEx &) = delete;
  TNvCrystalEx &operator=(const TNvCrystalEx &) = delete;

  bool DLLLoaded() const;
  // The path of the library as loaded or tried.
  QString DLLFileName() const { return dllFileName_; }

  // Without a library every operation raises "<file> Could not be loaded.".
  void PassParamsAndOpen(QWidget *Parent, TCallback AProc, const QString &sReportName, const QString &AParamNames,
                         const QVariant &AParamValues);
  void PassParamsAndExport(QWidget *Parent, TCallback AProc, const QString &sCrystalFilename,
                           const QString &sExportFileName, TNvCrExportType ExportType, const QString &AParamNames,
                           const QVariant &AParamValues);
  void PassParamsAndPrint(QWidget *Parent, TCallback AProc, const QString &sCrystalFilename,
                          const QString &AParamNames, const QVariant &AParamValues);
  void GetParametersAndShow(QWidget *Parent, TCallback AProc, const QString &SName);
  void ShowReport(const QString &sName, TReportCallback AProc);
  void DeleteReport(const QString &sName);
  bool EditParameters(const QString &sName);
  // These two do nothing for a library without them.
  void SetShowSummary(bool bShowSummary);
  void SetSelectPrinter(bool bSelectPrinter);
  void SetSubRptParams(bool bSetSubRptParams);
  void SetConnectionString(const QString &AConnectionString);
  void SetConnectionStringAllowDBOverride(const QString &AConnectionString);
  void CancelReport();
  void CancelViewer();
  void ResizeViewer();
  void RegisterReportCallback(TReportCallback AProc);
  QString GetReportDescription(const QString &AReportFileName);

 private:
  struct Exports;
  void requireLibrary() const;
  [[noreturn]] void notFound(const char *exportName) const;

  QString dllFileName_;
  std::unique_ptr<hv::sys::OutsideLibrary> library_;
  std::unique_ptr<Exports> x_;
};
