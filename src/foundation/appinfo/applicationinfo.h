#pragma once
// Which program is running: the application-information object (names a
// program may set in code in place of its version block) and the system
// facts the splash window and the About box show.
#include <QString>
#include <QStringList>

class TNvApplicationInfo {
 public:
  TNvApplicationInfo();

  QString ReportTypeName() const { return FReportTypeName; }
  void setReportTypeName(const QString &v) { FReportTypeName = v; }
  // Long program name; empty: the version block's file description.
  QString LongName() const { return FLongName; }
  void setLongName(const QString &v) { FLongName = v; }
  QString ShortName() const { return FShortName; }
  void setShortName(const QString &v) { FShortName = v; }
  // Long name of the program group; empty: the version block's product name.
  QString LongGroupName() const { return FLongGroupName; }
  void setLongGroupName(const QString &v) { FLongGroupName = v; }
  QString ShortGroupName() const { return FShortGroupName; }
  void setShortGroupName(const QString &v) { FShortGroupName = v; }
  QString ReportNumberPrefix() const { return FReportNumberPrefix; }
  void setReportNumberPrefix(const QString &v) { FReportNumberPrefix = v; }
  int Variation() const { return FVariation; }
  void setVariation(int v) { FVariation = v; }
  QString HelpFileName() const { return FHelpFileName; }
  void setHelpFileName(const QString &v) { FHelpFileName = v; }
  QStringList &ConfigStrings() { return FConfigStrings; }

 private:
  QString FReportTypeName, FLongName, FShortName, FLongGroupName, FShortGroupName, FReportNumberPrefix;
  int FVariation = 0;
  QString FHelpFileName;
  QStringList FConfigStrings;
};

// The one application-information object of the process.
TNvApplicationInfo &NvApplicationInfo();

// The computer's name; "unknown" when it cannot be had.
QString GetComputerNameStr();
// The file of the module (program or shared library) that holds the code
// or data at `address`; empty when there is none.
QString GetModuleFileNameStr(const void *address);
// The full path of the running program file.
QString GetApplicationFileName();
