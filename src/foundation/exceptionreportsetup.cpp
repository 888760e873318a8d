#include "foundation/exceptionreportsetup.h"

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

// --- ErrorReporting.ini ---------------------------------------------------------

// The keys of one section; sections and keys compare without regard to case.
class IniSection {
 public:
  IniSection(const QString &file, const QString &section) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    bool inSection = false;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
      line = line.trimmed();
      if (line.startsWith(QLatin1Char('['))) {
        inSection = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
        continue;
      }
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      if (!inSection || eq <= 0 || line.startsWith(QLatin1Char(';'))) continue;
      const QString key = line.left(eq).trimmed().toLower();
      if (!values_.contains(key)) values_.insert(key, line.mid(eq + 1).trimmed());
    }
  }
  QString readString(const char *key, const QString &def) const {
    const auto it = values_.constFind(QString::fromLatin1(key).toLower());
    return it == values_.constEnd() ? def : *it;
  }
  int readInteger(const char *key, int def) const {
    const QString text = readString(key, QString()).trimmed();
    bool ok = false;
    int v = 0;
    if (text.startsWith(QLatin1Char('$')))
      v = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
      v = text.mid(2).toInt(&ok, 16);
    else
      v = text.toInt(&ok, 10);
    return ok ? v : def;
  }

 private:
  QHash<QString, QString> values_;
};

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
  const QString shortName = AInfo.className.section(QStringLiteral("::"), -1);
  for (const QString &n : state().ignoredNames) {
    if (n.contains(QLatin1String("::")) ? n == AInfo.className : n == shortName) return true;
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
  const IniSection ini(AIniFile, QStringLiteral("ErrorReporting"));
  AOptions.zipPassword = ini.readString("ZipPassword", QString::fromLatin1(DefaultErrorReportZipPassword));
  const int method = ini.readInteger("Method", kDefaultMethod);
  const auto readMail = [&] {
    s.web = WebSendMode::None;
    s.emailAddress = ini.readString("EmailDestAddress", defaults.EmailDestAddress);
    s.emailSubject = ini.readString("Subject", QStringLiteral("Technical support from: ") + ExceptionReportProgramBaseName());
    s.emailMessage = ini.readString(
        "Message", QStringLiteral("An untrapped exception occured, see attached log and screenshot for more details."));
  };
  const auto readWeb = [&](WebSendMode mode, int defaultPort) {
    s.mail = MailSendMode::None;
    s.web = mode;
    s.url = ini.readString("URL", defaults.ReportURL);
    s.webUser = ini.readString("WebUser", QString());
    s.webPassword = ini.readString("WebPassword", QString());
    s.webPort = ini.readInteger("WebPort", defaultPort);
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
      s.smtpFrom = ini.readString("SMTPFrom", defaults.SMTPFrom);
      break;
    case 3:
      s.mail = MailSendMode::SmtpClient;
      readMail();
      s.smtpFrom = ini.readString("SMTPFrom", defaults.SMTPFrom);
      s.smtpHost = ini.readString("SMTPHost", defaults.SMTPHost);
      s.smtpPort = ini.readInteger("SMTPPort", 25);
      s.smtpUser = ini.readString("SMTPUserID", QString());
      s.smtpPassword = ini.readString("SMTPPassword", QString());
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
  // reports: the classes are matched by name wherever they are defined.
  IgnoreExceptionClassName(QStringLiteral("EDBEditError"));
  IgnoreExceptionClassName(QStringLiteral("ENvDBLockError"));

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
