#pragma once
// The program's set-up of the exception reporter: which exception classes
// are not reported, the options of every report, where reports are sent
// (ErrorReporting.ini beside Nolvane.ini), and the custom fields that name
// the signed-in officer and agency.
#include "platform/sys/exceptionreporter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <typeinfo>

// Custom fields of a report, in report order, with their maximum lengths.
struct TNvCustomErrorField {
  const char *Name;
  int MaxLength;
};
inline constexpr TNvCustomErrorField NvCustomErrorFields[] = {
    {"NVPerNo", 15},      {"NVUserName", 20},    {"NVFullName", 50},
    {"NVAgencyName", 50}, {"NVAgencyAbbrev", 4}, {"NVState", 2},
};

// Custom report fields held by position in two lists: name i belongs to
// value i. Works on lists it is given (not owned) or on two of its own.
class TNvCustomErrorInfo {
 public:
  TNvCustomErrorInfo(QStringList *AFieldNames, QStringList *AFieldValues);
  TNvCustomErrorInfo();
  ~TNvCustomErrorInfo();
  TNvCustomErrorInfo(const TNvCustomErrorInfo &) = delete;
  TNvCustomErrorInfo &operator=(const TNvCustomErrorInfo &) = delete;

  // The value at the name's position; empty when the name is absent or the
  // values list is shorter.
  QString GetFieldValue(const QString &AFieldName) const;
  // Trims the value and, with AMaxLength > 0, cuts it to that length; an
  // existing name gets the value at its position, a new name is appended.
  void SetFieldValue(const QString &AFieldName, const QString &AFieldValue, int AMaxLength);

  QString PerNo() const;
  void SetPerNo(const QString &v);
  QString UserName() const;
  void SetUserName(const QString &v);
  QString FullName() const;
  void SetFullName(const QString &v);
  QString AgencyName() const;
  void SetAgencyName(const QString &v);
  QString AgencyAbbrev() const;
  void SetAgencyAbbrev(const QString &v);
  QString State() const;
  void SetState(const QString &v);

  const QStringList &FieldNames() const { return *FFieldNames; }
  const QStringList &FieldValues() const { return *FFieldValues; }

 private:
  bool FOwnFieldLists;
  QStringList *FFieldNames;
  QStringList *FFieldValues;
};

// The zip password of reports when ErrorReporting.ini names none.
inline constexpr char DefaultErrorReportZipPassword[] = "{3C1A7F20-95DE-4B6A-A0C2-E7B31D58F069}";

// Where reports go when ErrorReporting.ini does not say: the site's report
// address, support mailbox, sender and mail host. All empty unless the
// deployment sets them; a report with no destination is kept in the log
// folder.
struct TErrorReportingDefaults {
  QString ReportURL;
  QString EmailDestAddress;
  QString SMTPFrom;
  QString SMTPHost;
};
void SetErrorReportingDefaults(const TErrorReportingDefaults &ADefaults);
TErrorReportingDefaults ErrorReportingDefaults();

// Installs the set-up (once, before any window exists): the custom fields
// start as "NVUserName=UNKNOWN" and "NVAgencyName=UNKNOWN", the input-mask
// error and the record-lock error are not reported, and the reporter calls
// ConfigureExceptionReport and AddCustomErrorFields. AConfigFolder answers
// the folder of Nolvane.ini (it may throw when the file cannot be found);
// ErrorReporting.ini is looked for there at every report.
QString SuiteConfigurationFolder();  // the folder of GetNolvaneIniFileName()
void InitializeExceptionReportSetup(std::function<QString()> AConfigFolder = SuiteConfigurationFolder);
void FinalizeExceptionReportSetup();

// Exception classes that are not reported: by type (exact class, not its
// descendants) or by the C++ class name ("EDBEditError" matches that class
// in any namespace; a name with "::" must match in full).
void IgnoreExceptionClass(const std::type_info &AClass);
template <class E>
void IgnoreExceptionClass() {
  IgnoreExceptionClass(typeid(E));
}
void IgnoreExceptionClassName(const QString &AClassName);
bool IsIgnoredException(const hv::sys::ExceptionInfo &AInfo);

// The reporter's exception notification: declines ignored classes, else
// sets the report's options and its sending from ErrorReporting.ini.
void ConfigureExceptionReport(const hv::sys::ExceptionInfo &AInfo, hv::sys::ReportOptions &AOptions, bool &AHandle);
// The reporter's custom-data request: the six custom fields as "name=value".
void AddCustomErrorFields(QStringList &ACustomData);

// The report options every report gets (sending aside).
void ApplyStandardReportOptions(hv::sys::ReportOptions &AOptions);
// Sets the sending part of AOptions (and the zip password) from the
// settings file AIniFile; a file that does not exist means web sending to
// the default report address.
void ApplyErrorReportingIni(const QString &AIniFile, hv::sys::ReportOptions &AOptions);
// ErrorReporting.ini in the configuration folder (empty when the folder
// cannot be found).
QString ErrorReportingIniFileName();

// State the access data module fills after a sign-in.
void SetExceptionReportUserName(const QString &AUserName);
void SetExceptionReportAgencyName(const QString &AAgencyName);
QString ExceptionReportAgencyName();
void SetExceptionReportCustomFields(const QStringList &ANames, const QStringList &AValues);
QStringList ExceptionReportFieldNames();
QStringList ExceptionReportFieldValues();
// The running program's file name without folder and extension.
QString ExceptionReportProgramBaseName();
