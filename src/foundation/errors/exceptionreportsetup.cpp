#include "foundation/errors/exceptionreportsetup.h"

#include "foundation/config/inifile.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/dberror.h"
#include "platform/sys/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <typeindex>
#include <vector>

namespace {

constexpr int kDefaultMethod = 4;

// --- unit state ---------------------------------------------------------------

struct SetupState {
  std::mutex mutex;
  QStringList names, values;
  std::unique_ptr<TNvCustomErrorInfo> info;
  QString agencyName;
  QString programBaseName;
  std::vector<std::type_index> ignoredTypes;
  QStringList ignoredNames;
  std::function<QString()> configFolder;
  TErrorReportingDefaults defaults;
};

SetupState &state() {
  static SetupState s;
  return s;
}

int fieldMaxLength(const QString &name) {
  for (const auto &f : NvCustomErrorFields)
    if (name == QLatin1String(f.Name)) return f.MaxLength;
  return 0;
}

// Names in the lists compare without regard to case, as the suite's other
// programs compare them.
qsizetype indexOfName(const QStringList &names, const QString &name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

// --- TNvCustomErrorInfo ---------------------------------------------------------

TNvCustomErrorInfo::TNvCustomErrorInfo(QStringList *AFieldNames, QStringList *AFieldValues)
    : FOwnFieldLists(false), FFieldNames(AFieldNames), FFieldValues(AFieldValues) {}

TNvCustomErrorInfo::TNvCustomErrorInfo() : FOwnFieldLists(true), FFieldNames(new QStringList), FFieldValues(new QStringList) {}

TNvCustomErrorInfo::~TNvCustomErrorInfo() {
  if (FOwnFieldLists) {
    delete FFieldNames;
    delete FFieldValues;
  }
}

QString TNvCustomErrorInfo::GetFieldValue(const QString &AFieldName) const {
  const qsizetype i = indexOfName(*FFieldNames, AFieldName);
  return i >= 0 && i < FFieldValues->size() ? FFieldValues->at(i) : QString();
}

void TNvCustomErrorInfo::SetFieldValue(const QString &AFieldName, const QString &AFieldValue, int AMaxLength) {
  QString value = AFieldValue.trimmed();
  if (AMaxLength > 0) value = value.left(AMaxLength);
  qsizetype i = indexOfName(*FFieldNames, AFieldName);
  if (i < 0) {
    FFieldNames->append(AFieldName);
    i = FFieldNames->size() - 1;
  }
  // A values list shorter than the names list is filled up to the name's
  // position, so the value lands at its name.
  while (FFieldValues->size() <= i) FFieldValues->append(QString());
  (*FFieldValues)[i] = value;
}

#define HV_CUSTOM_FIELD(Prop)                                                                           \
  QString TNvCustomErrorInfo::Prop() const { return GetFieldValue(QStringLiteral("NV" #Prop)); }        \
  void TNvCustomErrorInfo::Set##Prop(const QString &v) {                                                \
    SetFieldValue(QStringLiteral("NV" #Prop), v, fieldMaxLength(QStringLiteral("NV" #Prop)));          \
  }
HV_CUSTOM_FIELD(PerNo)
HV_CUSTOM_FIELD(UserName)
HV_CUSTOM_FIELD(FullName)
HV_CUSTOM_FIELD(AgencyName)
HV_CUSTOM_FIELD(AgencyAbbrev)
HV_CUSTOM_FIELD(State)
#undef HV_CUSTOM_FIELD

// --- defaults -----------------------------------------------------------------------

void SetErrorReportingDefaults(const TErrorReportingDefaults &ADefaults) {
  std::lock_guard<std::mutex> l(state().mutex);
  state().defaults = ADefaults;
}

TErrorReportingDefaults ErrorReportingDefaults() {
  std::lock_guard<std::mutex> l(state().mutex);
  return state().defaults;
}

// --- ignore list ----------------------------------------------------------------------

void IgnoreExceptionClass(const std::type_info &AClass) {
  std::lock_guard<std::mutex> l(state().mutex);
  auto &types = state().ignoredTypes;
  if (std::find(types.begin(), types.end(), std::type_index(AClass)) == types.end()) types.emplace_back(AClass);
}

void IgnoreExceptionClassName(const QString &AClassName) {
  std::lock_guard<std::mutex> l(state().mutex);
  if (!state().ignoredNames.contains(AClassName)) state().ignoredNames.append(AClassName);
}

bool IsIgnoredException(const hv::sys::ExceptionInfo &AInfo) {
  std::lock_guard<std::mutex> l(state().mutex);
  if (AInfo.type) {
    const auto &types = state().ignoredTypes;
    if (std::find(types.begin(), types.end(), std::type_index(*AInfo.type)) != types.end()) return true;
  }
  // Names are compared with the C++ type, so a descendant never passes for its parent.
  const QString fullName = AInfo.typeName.isEmpty() ? AInfo.className : AInfo.typeName;
  const QString shortName = fullName.section(QStringLiteral("::"), -1);
  for (const QString &n : state().ignoredNames) {
    if (n.contains(QLatin1String("::")) ? n == fullName : n == shortName) return true;
  }
  return false;
}

// --- options and sending ------------------------------------------------------------

void ApplyStandardReportOptions(hv::sys::ReportOptions &o) {
  o.showSendDialog = true;
  o.addDateInFileName = true;
  o.sendScreenshot = true;
  o.screenshotActiveWindowOnly = true;
  o.sendEntireLog = true;
  o.sendReportChecked = true;
  o.attachScreenshotChecked = true;
  o.showDetailsButton = true;
  o.showInTopMostMode = true;
  o.showSendReportOption = true;
  o.showAttachScreenshotOption = true;
  o.contents = hv::sys::allReportFields();
  o.noDuplicateErrors = true;
  o.appendReproduceText = true;
  o.saveModulesAndProcesses = true;
  o.saveAssemblerAndCpu = true;
  o.saveLogFile = false;
  o.errorsNumberToShowTerminateButton = 2;
  o.autoCloseDialogSecs = 30;
  o.freezeActivate = true;
  o.freezeTimeoutSecs = 60;
}

void ApplyErrorReportingIni(const QString &AIniFile, hv::sys::ReportOptions &AOptions) {
  using hv::sys::MailSendMode;
  using hv::sys::WebSendMode;
  const TErrorReportingDefaults defaults = ErrorReportingDefaults();
  hv::sys::SendSettings &s = AOptions.sending;
  if (AIniFile.isEmpty() || !QFileInfo(AIniFile).isFile()) {
    s.mail = MailSendMode::None;
    s.web = WebSendMode::Http;
    s.url = defaults.ReportURL;
    s.webPort = 80;
    AOptions.zipPassword = QString::fromLatin1(DefaultErrorReportZipPassword);
    return;
  }
  const hv::config::IniFile file(AIniFile);
  const QString section = QStringLiteral("ErrorReporting");
  const auto readString = [&file, &section](const char *key, const QString &def) {
    return file.readString(section, QString::fromLatin1(key), def);
  };
  const auto readInteger = [&file, &section](const char *key, int def) {
    return file.readInteger(section, QString::fromLatin1(key), def);
  };
  AOptions.zipPassword = readString("ZipPassword", QString::fromLatin1(DefaultErrorReportZipPassword));
  const int method = readInteger("Method", kDefaultMethod);
  const auto readMail = [&] {
    s.web = WebSendMode::None;
    s.emailAddress = readString("EmailDestAddress", defaults.EmailDestAddress);
    s.emailSubject = readString("Subject", QStringLiteral("Technical support from: ") + ExceptionReportProgramBaseName());
    s.emailMessage = readString(
        "Message", QStringLiteral("An untrapped exception occured, see attached log and screenshot for more details."));
  };
  const auto readWeb = [&](WebSendMode mode, int defaultPort) {
    s.mail = MailSendMode::None;
    s.web = mode;
    s.url = readString("URL", defaults.ReportURL);
    s.webUser = readString("WebUser", QString());
    s.webPassword = readString("WebPassword", QString());
    s.webPort = readInteger("WebPort", defaultPort);
  };
  switch (method) {
    case 0:
      s.mail = MailSendMode::None;
      s.web = WebSendMode::None;
      break;
    case 1:
      s.mail = MailSendMode::MailProgram;
      readMail();
      break;
    case 2:
      s.mail = MailSendMode::SmtpServer;
      readMail();
      s.smtpPort = 25;  // mail servers take mail from other servers on this port
      s.smtpFrom = readString("SMTPFrom", defaults.SMTPFrom);
      break;
    case 3:
      s.mail = MailSendMode::SmtpClient;
      readMail();
      s.smtpFrom = readString("SMTPFrom", defaults.SMTPFrom);
      s.smtpHost = readString("SMTPHost", defaults.SMTPHost);
      s.smtpPort = readInteger("SMTPPort", 25);
      s.smtpUser = readString("SMTPUserID", QString());
      s.smtpPassword = readString("SMTPPassword", QString());
      break;
    case 4:
      readWeb(WebSendMode::Http, 80);
      break;
    case 5:
      readWeb(WebSendMode::Https, 443);
      break;
    case 6:
      readWeb(WebSendMode::Ftp, 21);
      break;
    default:
      break;  // the sending stays as it was
  }
}

QString ErrorReportingIniFileName() {
  std::function<QString()> finder;
  {
    std::lock_guard<std::mutex> l(state().mutex);
    finder = state().configFolder;
  }
  if (!finder) return {};
  QString folder;
  try {
    folder = finder();
  } catch (...) {
    // Without the configuration folder there is no settings file: the
    // report goes out with the defaults.
    return {};
  }
  if (folder.isEmpty()) return {};
  const QString found = hv::sys::findEntryNoCase(folder, QStringLiteral("ErrorReporting.ini"));
  return found.isEmpty() ? QDir(folder).filePath(QStringLiteral("ErrorReporting.ini")) : found;
}

void ConfigureExceptionReport(const hv::sys::ExceptionInfo &AInfo, hv::sys::ReportOptions &AOptions, bool &AHandle) {
  if (IsIgnoredException(AInfo)) {
    AHandle = false;
    return;
  }
  AHandle = true;
  ApplyStandardReportOptions(AOptions);
  ApplyErrorReportingIni(ErrorReportingIniFileName(), AOptions);
}

void AddCustomErrorFields(QStringList &ACustomData) {
  ACustomData.clear();
  std::lock_guard<std::mutex> l(state().mutex);
  const QStringList &names = state().names;
  const QStringList &values = state().values;
  for (const auto &f : NvCustomErrorFields) {
    const qsizetype i = indexOfName(names, QLatin1String(f.Name));
    if (i < 0 || i >= values.size()) continue;
    ACustomData << QStringLiteral("%1=%2").arg(QLatin1String(f.Name), values.at(i).left(f.MaxLength).trimmed());
  }
}

// --- state filled at sign-in ----------------------------------------------------------

void SetExceptionReportUserName(const QString &AUserName) {
  std::lock_guard<std::mutex> l(state().mutex);
  if (state().info) state().info->SetUserName(AUserName);
}

void SetExceptionReportAgencyName(const QString &AAgencyName) {
  std::lock_guard<std::mutex> l(state().mutex);
  state().agencyName = AAgencyName;
}

QString ExceptionReportAgencyName() {
  std::lock_guard<std::mutex> l(state().mutex);
  return state().agencyName;
}

void SetExceptionReportCustomFields(const QStringList &ANames, const QStringList &AValues) {
  std::lock_guard<std::mutex> l(state().mutex);
  state().names = ANames;
  state().values = AValues;
}

QStringList ExceptionReportFieldNames() {
  std::lock_guard<std::mutex> l(state().mutex);
  return state().names;
}

QStringList ExceptionReportFieldValues() {
  std::lock_guard<std::mutex> l(state().mutex);
  return state().values;
}

QString ExceptionReportProgramBaseName() {
  std::lock_guard<std::mutex> l(state().mutex);
  return state().programBaseName;
}

// --- initialization -----------------------------------------------------------------

QString SuiteConfigurationFolder() { return QFileInfo(GetNolvaneIniFileName()).absolutePath(); }

void InitializeExceptionReportSetup(std::function<QString()> AConfigFolder) {
  {
    std::lock_guard<std::mutex> l(state().mutex);
    SetupState &s = state();
    s.names.clear();
    s.values.clear();
    s.info = std::make_unique<TNvCustomErrorInfo>(&s.names, &s.values);
    s.info->SetUserName(QStringLiteral("UNKNOWN"));
    s.info->SetAgencyName(QStringLiteral("UNKNOWN"));
    s.programBaseName = QFileInfo(hv::sys::programFilePath()).completeBaseName();
    s.configFolder = std::move(AConfigFolder);
    s.ignoredTypes.clear();
    s.ignoredNames.clear();
  }
  // Input-mask errors and refused record locks are the user's to see, not
  // reports. The input-mask error class is matched by its name.
  IgnoreExceptionClassName(QStringLiteral("EDBEditError"));
  IgnoreExceptionClass<ENvDBLockError>();
  // Database errors are listed under the class names the suite uses.
  hv::sys::setExceptionClassNamer([]() -> QString {
    try {
      throw;
    } catch (const hv::db::DbError &e) {
      return QString::fromLatin1(e.className());
    } catch (...) {
      return {};
    }
  });

  auto &reporter = hv::sys::ExceptionReporter::instance();
  hv::sys::ReportOptions o = reporter.options();
  ApplyStandardReportOptions(o);
  reporter.setOptions(o);
  reporter.setNotifyHandler(&ConfigureExceptionReport);
  reporter.setCustomDataHandler(&AddCustomErrorFields);
  reporter.installProcessHandlers();
}

void FinalizeExceptionReportSetup() {
  auto &reporter = hv::sys::ExceptionReporter::instance();
  reporter.setNotifyHandler(nullptr);
  reporter.setCustomDataHandler(nullptr);
  hv::sys::setExceptionClassNamer(nullptr);
  std::lock_guard<std::mutex> l(state().mutex);
  SetupState &s = state();
  s.info.reset();
  s.ignoredTypes.clear();
  s.ignoredNames.clear();
  s.names.clear();
  s.values.clear();
  s.agencyName.clear();
  s.programBaseName.clear();
  s.configFolder = nullptr;
}
