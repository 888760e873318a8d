#pragma once
// Parameter objects handed to an outside report library. A library reads
// the published properties by name: the object travels as a UTF-8 text of
// "Name=Value" lines (CR LF after each line).
#include <QString>
#include <QStringList>

class TReportParams {
 public:
  virtual ~TReportParams() = default;
  // The published properties as "Name=Value" lines, in their order.
  virtual QStringList PublishedValues() const { return {}; }
  // The text a library receives: the lines, each followed by CR LF.
  QString ToLibraryText() const;
};

enum TJailReportsType { jrActiveInmates = 0, jrInactiveInmates = 1 };

// The booking module's report parameters. Dates are day numbers (days since
// 30 December 1899, the time as the fraction), 0 when not set; the report
// type goes as its number, Booleans as "True" or "False".
class TJailReportParams : public TReportParams {
 public:
  double BeginDate = 0;
  double EndDate = 0;
  TJailReportsType ReportType = jrActiveInmates;
  bool UseSignature = false;
  QString CaseNumber;
  bool HasViewSealedAccess = false;

  QStringList PublishedValues() const override;
};
