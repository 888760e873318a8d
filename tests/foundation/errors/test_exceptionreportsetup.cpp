/*
 * Tests the exception-report set-up. It covers the custom fields written into each report, the
 * exception classes left unreported, the standard report options, and the ErrorReporting.ini file
 * that chooses how a report is sent. It also runs whole reports end to end, mailed through a local
 * SMTP server or kept as zip files. initTestCase sets the log folder once. Before each test, init
 * points the set-up at a temporary configuration folder, clears the deployment defaults, and
 * deletes the settings file and any kept report; cleanup finalizes the set-up afterwards.
 * sendingOf turns the options into one comparable line, and logOf or logOfFile read the log entry
 * back out of a report archive with its password.
 */
#include <QTemporaryFile>
#include <QTest>

#include "foundation/db/nvdatasets.h"
#include "foundation/errors/exceptionreportsetup.h"
#include "platform/sys/localservers_fixture.h"
#include "platform/sys/reportarchive.h"

#include <stdexcept>

using namespace hv::sys;

// Stand-ins of the suite's exception classes: the set-up matches them by name.
namespace hvtest {
// Passes fixed argument values and the current time to ENvDBLockError; only the message text
// varies between uses.
class ELockErrorDescendant : public ENvDBLockError {
 public:
  explicit ELockErrorDescendant(const char *text)
      : ENvDBLockError(QString::fromUtf8(text), QStringLiteral("JAIL"), QStringLiteral("KRMOVE"), QStringLiteral("K1"),
                       QStringLiteral("WS12"), QStringLiteral("jdoe"), QStringLiteral("Halvern"), QDateTime::currentDateTime()) {}
};
// Not derived from the lock error or from the classes ignored by type; the ignoreList row for it
// expects no report.
class EDBEditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Registered at run time with IgnoreExceptionClass in ignoreList.
class EIgnoredByType : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Its ignoreList row expects a report, so ignoring by type covers the registered class only and
// not its descendants.
class EDescendantOfIgnored : public EIgnoredByType {
 public:
  using EIgnoredByType::EIgnoredByType;
};
}  // namespace hvtest

// Registers ExceptionInfo as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(hv::sys::ExceptionInfo)

namespace {

QStringList gMessages;
// Message handler that stores every Qt log message, so passwordsOfTheFileAreNeverShown can search
// them for secrets.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &msg) { gMessages << msg; }

template <class E>
ExceptionInfo infoOf() {
  try {
    // describeCurrentException is called inside the catch, where the thrown exception is still the
    // current one; E must be constructible from a const char*.
    throw E("test");
  } catch (...) {
    return describeCurrentException();
  }
}

// A record-lock error as the datasets raise it.
ExceptionInfo lockErrorInfo() {
  try {
    // Constructing the base class from the descendant object slices it, so the thrown object's
    // dynamic type is ENvDBLockError itself, unlike infoOf<ELockErrorDescendant>.
    throw ENvDBLockError(hvtest::ELockErrorDescendant("Record locked by another user."));
  } catch (...) {
    return describeCurrentException();
  }
}

QString modeName(MailSendMode m) {
  // Indexed by the enumerator's numeric value, so the names assume the enumerators are numbered 0
  // to 3 in this order.
  static const char *names[] = {"None", "MailProgram", "SmtpServer", "SmtpClient"};
  return QString::fromLatin1(names[int(m)]);
}
QString modeName(WebSendMode m) {
  static const char *names[] = {"None", "Http", "Https", "Ftp"};
  return QString::fromLatin1(names[int(m)]);
}

// What the options say about sending, in one line.
QString sendingOf(const ReportOptions &o) {
  // Writes only the fields that matter for the chosen modes, so expected strings list just those.
  // SmtpServer adds from and port; SmtpClient adds from, host, port, user and password; any web
  // mode adds url, port, user and password.
  const SendSettings &s = o.sending;
  QString out = QStringLiteral("mail=%1 web=%2").arg(modeName(s.mail), modeName(s.web));
  if (s.mail != MailSendMode::None)
    out += QStringLiteral(" to=%1 subject=%2 message=%3").arg(s.emailAddress, s.emailSubject, s.emailMessage);
  if (s.mail == MailSendMode::SmtpServer || s.mail == MailSendMode::SmtpClient) out += QStringLiteral(" from=%1").arg(s.smtpFrom);
  if (s.mail == MailSendMode::SmtpServer) out += QStringLiteral(" port=%1").arg(s.smtpPort);
  if (s.mail == MailSendMode::SmtpClient)
    out += QStringLiteral(" host=%1 port=%2 user=%3 password=%4").arg(s.smtpHost).arg(s.smtpPort).arg(s.smtpUser, s.smtpPassword);
  if (s.web != WebSendMode::None)
    out += QStringLiteral(" url=%1 port=%2 user=%3 password=%4").arg(s.url).arg(s.webPort).arg(s.webUser, s.webPassword);
  // The zip password is always appended, so every expected line ends with zip=.
  return out + QStringLiteral(" zip=") + o.zipPassword;
}

QString writeIni(const QString &folder, const QString &text) {
  // Overwrites ErrorReporting.ini in the folder and returns its path even when the file could not
  // be opened.
  const QString path = QDir(folder).filePath(QStringLiteral("ErrorReporting.ini"));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
  return path;
}

// The default zip password as a QString; a report uses it when the file names no ZipPassword.
const QString kGuid = QString::fromLatin1(DefaultErrorReportZipPassword);

}  // namespace

class TestExceptionReportSetup : public QObject {
  Q_OBJECT
  QTemporaryDir configDir_;
  QTemporaryDir logDir_;
  QString base_;

  // Throws and reports from inside the catch, returning the outcome with its sent, handled, errors
  // and savedPath fields.
  [[gnu::noinline]] ReportOutcome reportThrown(const char *text) {
    try {
      throw std::runtime_error(text);
    } catch (...) {
      return ExceptionReporter::instance().reportCurrentException();
    }
  }
  // Writes the archive bytes to a temporary file because readReportArchive reads from a path;
  // returns an empty string when that file cannot be opened.
  static QString logOf(const QByteArray &zip, const QString &password) {
    QTemporaryFile f;
    if (!f.open()) return {};
    f.write(zip);
    f.close();
    return logOfFile(f.fileName(), password);
  }
  static QString logOfFile(const QString &path, const QString &password) {
    // Returns the first entry whose name ends in .log, or an empty string when there is none.
    for (const auto &e : readReportArchive(path, password))
      if (e.first.endsWith(QLatin1String(".log"))) return QString::fromUtf8(e.second);
    return {};
  }
  // Reports that could not be sent are kept as zip files in the log folder; these are what the
  // tests count.
  QStringList keptReports() const { return QDir(logDir_.path()).entryList({QStringLiteral("*.zip")}, QDir::Files); }

 private slots:
  void initTestCase() {
    // The program file name without its last suffix, which the mail subject and
    // ExceptionReportProgramBaseName are expected to carry.
    base_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    ExceptionReporter::instance().setLogFolder(logDir_.path());
  }
  void init() {
    // Each test gets a fresh set-up that finds its configuration in the temporary folder;
    // reportWithoutDestinationIsKept replaces this finder for one row.
    InitializeExceptionReportSetup([this] { return configDir_.path(); });
    SetErrorReportingDefaults({});
    QFile::remove(QDir(configDir_.path()).filePath(QStringLiteral("ErrorReporting.ini")));
    for (const QString &f : keptReports()) QFile::remove(QDir(logDir_.path()).filePath(f));
  }
  void cleanup() { FinalizeExceptionReportSetup(); }

  // --- custom fields -------------------------------------------------------------

  void fieldsStartUnknown() {
    // The expected result shows that the list's earlier content is replaced rather than appended
    // to.
    QStringList lines{QStringLiteral("stale")};
    AddCustomErrorFields(lines);
    QCOMPARE(lines, (QStringList{QStringLiteral("NVUserName=UNKNOWN"), QStringLiteral("NVAgencyName=UNKNOWN")}));
    QCOMPARE(ExceptionReportFieldNames(), (QStringList{QStringLiteral("NVUserName"), QStringLiteral("NVAgencyName")}));
    QCOMPARE(ExceptionReportProgramBaseName(), base_);
  }

  void reportFieldsAreCutThenTrimmed_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    // 49 A's, a blank and 10 B's make 60 characters; cutting to 50 leaves the A's plus a trailing
    // blank, and trimming removes the blank.
    const QString fullName60 = QStringLiteral("%1 %2").arg(QString(49, QLatin1Char('A')), QString(10, QLatin1Char('B')));
    const QStringList all{QStringLiteral("NVPerNo"),      QStringLiteral("NVUserName"),     QStringLiteral("NVFullName"),
                          QStringLiteral("NVAgencyName"), QStringLiteral("NVAgencyAbbrev"), QStringLiteral("NVState")};
    QTest::newRow("all six after sign-in")
        << all
        << QStringList{QStringLiteral("00412"), QStringLiteral("JSMITH"), QStringLiteral("John Q Smith"),
                       QStringLiteral("Harlan County Sheriff"), QStringLiteral("HCSO"), QStringLiteral("KY")}
        << QStringList{QStringLiteral("NVPerNo=00412"), QStringLiteral("NVUserName=JSMITH"), QStringLiteral("NVFullName=John Q Smith"),
                       QStringLiteral("NVAgencyName=Harlan County Sheriff"), QStringLiteral("NVAgencyAbbrev=HCSO"),
                       QStringLiteral("NVState=KY")};
    QTest::newRow("60-character name, blank at 50")
        << QStringList{QStringLiteral("NVFullName")} << QStringList{fullName60}
        << QStringList{QStringLiteral("NVFullName=") + QString(49, QLatin1Char('A'))};
    // Kentucky cut to 2 gives Ke, and " HCSOX" cut to 4 gives " HCS", trimmed to HCS. This shows
    // the cut comes before the trim, and that the output follows the fixed field order rather than
    // the input order.
    QTest::newRow("too long values cut")
        << QStringList{QStringLiteral("NVState"), QStringLiteral("NVAgencyAbbrev")}
        << QStringList{QStringLiteral("Kentucky"), QStringLiteral(" HCSOX")}
        << QStringList{QStringLiteral("NVAgencyAbbrev=HCS"), QStringLiteral("NVState=Ke")};
    // Names without a value are left out of the output.
    QTest::newRow("values list shorter than names")
        << all << QStringList{QStringLiteral("00412"), QStringLiteral("JSMITH")}
        << QStringList{QStringLiteral("NVPerNo=00412"), QStringLiteral("NVUserName=JSMITH")};
    QTest::newRow("unknown names left out")
        << QStringList{QStringLiteral("NVBadge"), QStringLiteral("NVUserName")} << QStringList{QStringLiteral("77"), QStringLiteral("MJONES")}
        << QStringList{QStringLiteral("NVUserName=MJONES")};
  }
  void reportFieldsAreCutThenTrimmed() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    SetExceptionReportCustomFields(names, values);
    QStringList lines;
    AddCustomErrorFields(lines);
    QCOMPARE(lines, expected);
  }

  void customErrorInfoSetsByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("stored");
    QTest::newRow("trimmed") << QStringLiteral("NVUserName") << QStringLiteral("  JSMITH ") << 20 << QStringLiteral("JSMITH");
    // "  KY x" trims to "KY x" and is then cut to two characters, KY; a maximum of 0 means no
    // limit.
    QTest::newRow("trimmed then cut") << QStringLiteral("NVState") << QStringLiteral("  KY x") << 2 << QStringLiteral("KY");
    QTest::newRow("no limit") << QStringLiteral("Other") << QString(80, QLatin1Char('x')) << 0 << QString(80, QLatin1Char('x'));
  }
  void customErrorInfoSetsByName() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, max);
    QFETCH(QString, stored);
    // The object works on these lists, which start with one name. Setting a value must keep both
    // lists the same size and hold the name exactly once, whether the name was already there or
    // not.
    QStringList names{QStringLiteral("NVUserName")}, values{QStringLiteral("UNKNOWN")};
    TNvCustomErrorInfo info(&names, &values);
    info.SetFieldValue(name, value, max);
    QCOMPARE(info.GetFieldValue(name), stored);
    QCOMPARE(names.size(), values.size());
    QCOMPARE(names.count(name), 1);
  }

  void customErrorInfoProperties() {
    // FullName is cut to 50 characters and AgencyAbbrev to 4. FieldNames lists the names in the
    // order they were first set.
    TNvCustomErrorInfo info;  // lists of its own
    info.SetFullName(QString(60, QLatin1Char('N')));
    info.SetAgencyAbbrev(QStringLiteral("HCSOX"));
    info.SetPerNo(QStringLiteral("00412"));
    QCOMPARE(info.FullName().size(), 50);
    QCOMPARE(info.AgencyAbbrev(), QStringLiteral("HCSO"));
    QCOMPARE(info.FieldNames(), (QStringList{QStringLiteral("NVFullName"), QStringLiteral("NVAgencyAbbrev"), QStringLiteral("NVPerNo")}));
    QVERIFY(info.State().isEmpty());
    // A values list shorter than the names list.
    QStringList names{QStringLiteral("NVPerNo"), QStringLiteral("NVState")}, values{QStringLiteral("1")};
    TNvCustomErrorInfo shortList(&names, &values);
    // A name without a matching value reads as empty, and setting it extends the values list up to
    // that name's index.
    QVERIFY(shortList.State().isEmpty());
    shortList.SetState(QStringLiteral("KY"));
    QCOMPARE(values, (QStringList{QStringLiteral("1"), QStringLiteral("KY")}));
  }

  void signInRefillsTheFields() {
    SetExceptionReportUserName(QStringLiteral("JSMITH"));
    SetExceptionReportAgencyName(QStringLiteral("Harlan County Sheriff"));
    QCOMPARE(ExceptionReportAgencyName(), QStringLiteral("Harlan County Sheriff"));
    QStringList lines;
    AddCustomErrorFields(lines);
    QVERIFY(lines.contains(QStringLiteral("NVUserName=JSMITH")));
  }

  // --- ignore list ---------------------------------------------------------------

  void ignoreList_data() {
    QTest::addColumn<ExceptionInfo>("info");
    QTest::addColumn<bool>("reported");
    // The record-lock error itself is ignored but its descendant is reported; classes ignored by
    // type behave the same way.
    QTest::newRow("record-lock error") << lockErrorInfo() << false;
    QTest::newRow("descendant of the record-lock error") << infoOf<hvtest::ELockErrorDescendant>() << true;
    QTest::newRow("input-mask error") << infoOf<hvtest::EDBEditError>() << false;
    QTest::newRow("class ignored by type") << infoOf<hvtest::EIgnoredByType>() << false;
    QTest::newRow("descendant of a class ignored by type") << infoOf<hvtest::EDescendantOfIgnored>() << true;
    QTest::newRow("any other error") << infoOf<std::runtime_error>() << true;
  }
  void ignoreList() {
    QFETCH(ExceptionInfo, info);
    QFETCH(bool, reported);
    IgnoreExceptionClass<hvtest::EIgnoredByType>();
    // A second registration of the same class must not change any row's result.
    IgnoreExceptionClass<hvtest::EIgnoredByType>();  // once is enough
    ReportOptions o;
    // handle starts at the opposite of the expected value, so each row shows that
    // ConfigureExceptionReport writes it in both directions.
    bool handle = !reported;
    ConfigureExceptionReport(info, o, handle);
    QCOMPARE(handle, reported);
  }

  void databaseErrorsHaveTheSuiteClassNames() {
    // Database errors are reported under the suite's class name, while typeName keeps the C++
    // name; other standard errors keep their qualified C++ name.
    QCOMPARE(infoOf<hv::db::DbError>().className, QStringLiteral("EDatabaseError"));
    QCOMPARE(infoOf<hv::db::DbError>().typeName, QStringLiteral("hv::db::DbError"));
    QCOMPARE(lockErrorInfo().className, QStringLiteral("ENvDBLockError"));
    QCOMPARE(infoOf<std::logic_error>().className, QStringLiteral("std::logic_error"));
  }

  void qualifiedNamesMatchInFull() {
    // The comparison uses the whole qualified name: the same last part in another namespace is not
    // ignored.
    IgnoreExceptionClassName(QStringLiteral("other::ENvDBLockError2"));
    ExceptionInfo info;
    info.className = QStringLiteral("hvtest::ENvDBLockError2");
    QVERIFY(!IsIgnoredException(info));
    info.className = QStringLiteral("other::ENvDBLockError2");
    QVERIFY(IsIgnoredException(info));
  }

  void reportedErrorGetsTheStandardOptions() {
    ReportOptions o;
    // These options start at values other than the standard ones, so each check below proves the
    // value was overwritten: 0 becomes 30, 5 becomes 60, and saveLogFile true becomes false.
    o.autoCloseDialogSecs = 0;
    o.freezeTimeoutSecs = 5;
    o.contents.reset();
    o.saveLogFile = true;
    bool handle = false;
    ConfigureExceptionReport(infoOf<std::runtime_error>(), o, handle);
    QVERIFY(handle);
    QCOMPARE(o.autoCloseDialogSecs, 30);
    QCOMPARE(o.freezeTimeoutSecs, 60);
    QVERIFY(o.freezeActivate);
    QCOMPARE(o.errorsNumberToShowTerminateButton, 2);
    QVERIFY(o.contents.all());
    QVERIFY(!o.saveLogFile);
    QVERIFY(o.showSendDialog && o.sendScreenshot && o.screenshotActiveWindowOnly && o.sendEntireLog && o.noDuplicateErrors);
  }

  // --- ErrorReporting.ini ------------------------------------------------------------

  void methodTable_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("expected");
    const QString subject = QStringLiteral("Technical support from: ") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString message = QStringLiteral("An untrapped exception occured, see attached log and screenshot for more details.");
    // With no file, reports go by plain web on port 80 with an empty URL and the default zip
    // password.
    QTest::newRow("no settings file") << QString() << QStringLiteral("mail=None web=Http url= port=80 user= password= zip=") + kGuid;
    QTest::newRow("no Method key: web") << QStringLiteral("[ErrorReporting]\nURL=http://reports.example/Scripts/EurekaDispatcher.exe\n")
                                        << QStringLiteral("mail=None web=Http url=http://reports.example/Scripts/EurekaDispatcher.exe port=80 user= password= zip=") + kGuid;
    // Method maps 0 to nothing, 1 to the mail program, 2 to the recipient's server, 3 to an SMTP
    // server, and 4, 5 and 6 to web, secure web and FTP. Ports default to 25, 80, 443 and 21 when
    // unset or unreadable.
    QTest::newRow("0 sends nothing") << QStringLiteral("[ErrorReporting]\nMethod=0\n") << QStringLiteral("mail=None web=None zip=") + kGuid;
    QTest::newRow("1 mail program")
        << QStringLiteral("[ErrorReporting]\nMethod=1\nEmailDestAddress=help@county.example\n")
        << QStringLiteral("mail=MailProgram web=None to=help@county.example subject=%1 message=%2 zip=%3").arg(subject, message, kGuid);
    // The section and key names are written in lower case here and are still read.
    QTest::newRow("2 recipient's server")
        << QStringLiteral("[errorreporting]\nmethod=2\nemaildestaddress=help@county.example\nSMTPFrom=jail@county.example\nSubject=Crash\n")
        << QStringLiteral("mail=SmtpServer web=None to=help@county.example subject=Crash message=%1 from=jail@county.example port=25 zip=%2")
               .arg(message, kGuid);
    QTest::newRow("3 SMTP server")
        << QStringLiteral("[ErrorReporting]\nMethod=3\nEmailDestAddress=a@b.example\nSMTPHost=mail.county.example\nSMTPPort=587\n"
                          "SMTPUserID=reports\nSMTPPassword=pw1\nMessage=See log\nZipPassword=site-pw\n")
        << QStringLiteral("mail=SmtpClient web=None to=a@b.example subject=%1 message=See log from= host=mail.county.example port=587 "
                          "user=reports password=pw1 zip=site-pw")
               .arg(subject);
    QTest::newRow("3 unreadable port")
        << QStringLiteral("[ErrorReporting]\nMethod=3\nSMTPPort=twenty-five\n")
        << QStringLiteral("mail=SmtpClient web=None to= subject=%1 message=%2 from= host= port=25 user= password= zip=%3").arg(subject, message, kGuid);
    QTest::newRow("4 web") << QStringLiteral("[ErrorReporting]\nMethod=4\nURL=reports.example\nWebUser=u\nWebPassword=p\nWebPort=8080\n")
                           << QStringLiteral("mail=None web=Http url=reports.example port=8080 user=u password=p zip=") + kGuid;
    QTest::newRow("5 secure web") << QStringLiteral("[ErrorReporting]\nMethod=5\nURL=reports.example\n")
                                  << QStringLiteral("mail=None web=Https url=reports.example port=443 user= password= zip=") + kGuid;
    QTest::newRow("6 FTP") << QStringLiteral("[ErrorReporting]\nMethod=6\nURL=ftp.example/in\nWebPort=x\n")
                           << QStringLiteral("mail=None web=Ftp url=ftp.example/in port=21 user= password= zip=") + kGuid;
    // An unreadable Method value, and keys found only in another section, give the same result as
    // having no Method key.
    QTest::newRow("unreadable method") << QStringLiteral("[ErrorReporting]\nMethod=web\n")
                                       << QStringLiteral("mail=None web=Http url= port=80 user= password= zip=") + kGuid;
    QTest::newRow("keys of another section") << QStringLiteral("[Other]\nMethod=0\n[ErrorReporting]\n")
                                             << QStringLiteral("mail=None web=Http url= port=80 user= password= zip=") + kGuid;
  }
  void methodTable() {
    QFETCH(QString, ini);
    QFETCH(QString, expected);
    // A null ini string stands for the no-settings-file row: the path names a file that is never
    // written.
    const QString path = ini.isNull() ? QDir(configDir_.path()).filePath(QStringLiteral("missing.ini")) : writeIni(configDir_.path(), ini);
    ReportOptions o;
    ApplyErrorReportingIni(path, o);
    QCOMPARE(sendingOf(o), expected);
  }

  // The deployment defaults apply with no file at all and stay in force for keys the file leaves
  // out, while keys the file names override them.
  void deploymentDefaultsYieldToTheFile() {
    SetErrorReportingDefaults({QStringLiteral("http://reports.site.example/Scripts/EurekaDispatcher.exe"),
                               QStringLiteral("support@site.example"), QStringLiteral("noreply@site.example"),
                               QStringLiteral("mail.site.example")});
    ReportOptions o;
    ApplyErrorReportingIni(QString(), o);
    QCOMPARE(o.sending.url, QStringLiteral("http://reports.site.example/Scripts/EurekaDispatcher.exe"));
    ApplyErrorReportingIni(writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=3\nSMTPHost=mail.county.example\n")), o);
    QCOMPARE(o.sending.emailAddress, QStringLiteral("support@site.example"));
    QCOMPARE(o.sending.smtpFrom, QStringLiteral("noreply@site.example"));
    QCOMPARE(o.sending.smtpHost, QStringLiteral("mail.county.example"));
  }

  void otherMethodLeavesTheSendingAsItWas() {
    ReportOptions o;
    ApplyErrorReportingIni(writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=3\nSMTPPort=587\n")), o);
    QCOMPARE(o.sending.smtpPort, 587);
    // Switching to method 2 resets the port to 25 even though it was 587 before.
    ApplyErrorReportingIni(writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=2\nEmailDestAddress=x@y.example\n")), o);
    QCOMPARE(o.sending.smtpPort, 25);  // direct delivery always uses the mail port
    const QString before = sendingOf(o);
    // Method 7 is outside the table, so the sending stays exactly as it was despite the new
    // address in the file.
    ApplyErrorReportingIni(writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=7\nEmailDestAddress=other@y.example\n")), o);
    QCOMPARE(sendingOf(o), before);
  }

  void fileIsFoundWithoutRegardToCase() {
    QFile f(QDir(configDir_.path()).filePath(QStringLiteral("ERRORREPORTING.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[ErrorReporting]\nMethod=0\n");
    f.close();
    // The lookup must return the file's actual upper-case spelling, and ConfigureExceptionReport
    // must then read it: Method=0 turns web sending off.
    QCOMPARE(ErrorReportingIniFileName(), f.fileName());
    ReportOptions o;
    bool handle = false;
    ConfigureExceptionReport(infoOf<std::runtime_error>(), o, handle);
    QCOMPARE(o.sending.web, WebSendMode::None);
    // init removes only the mixed-case name, so on a case-sensitive file system this file would
    // otherwise outlive the test.
    f.remove();
  }

  // --- reports end to end --------------------------------------------------------------

  void reportGoesByMailAsTheFileSays() {
    // The SMTP server's port goes into the file, so the report is mailed to this process and its
    // attachment can be unpacked with the file's zip password.
    hv::test::LocalSmtpServer smtp;
    writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=3\nEmailDestAddress=support@county.example\n"
                                               "SMTPFrom=jail@county.example\nSMTPHost=127.0.0.1\nSMTPPort=%1\nZipPassword=site-zip\n")
                                    .arg(smtp.port()));
    SetExceptionReportCustomFields({QStringLiteral("NVUserName"), QStringLiteral("NVAgencyAbbrev")},
                                   {QStringLiteral("JSMITH"), QStringLiteral("HCSO")});
    const ReportOutcome out = reportThrown("Movement could not be marked completed");
    QVERIFY2(out.sent, qPrintable(out.errors.join(QLatin1Char('\n'))));
    QCOMPARE(smtp.messages.size(), 1);
    QVERIFY(smtp.messages.first().contains(("Subject: Technical support from: " + base_).toUtf8()));
    const QString log = logOf(hv::test::mailAttachment(smtp.messages.first()), QStringLiteral("site-zip"));
    QVERIFY(log.contains(QLatin1String("NVUserName=JSMITH")));
    QVERIFY(log.contains(QLatin1String("NVAgencyAbbrev=HCSO")));
    QVERIFY(log.contains(QLatin1String("Movement could not be marked completed")));
    // A report that was sent leaves no kept zip behind.
    QVERIFY(keptReports().isEmpty());
  }

  void reportWithoutDestinationIsKept_data() {
    QTest::addColumn<bool>("folderFound");
    QTest::newRow("no settings file") << true;
    QTest::newRow("configuration folder not found") << false;
  }
  void reportWithoutDestinationIsKept() {
    QFETCH(bool, folderFound);
    if (!folderFound)
      InitializeExceptionReportSetup([]() -> QString { throw std::runtime_error("NOLVANE.INI not found."); });
    const ReportOutcome out = reportThrown("Facility list empty");
    QVERIFY(!out.sent);
    QCOMPARE(keptReports().size(), 1);
    // With no destination and no settings file, the kept archive opens with the default zip
    // password and holds the UNKNOWN field values.
    const QString log = logOfFile(out.savedPath, kGuid);
    QVERIFY(log.contains(QLatin1String("NVUserName=UNKNOWN")));
    QVERIFY(log.contains(QLatin1String("Facility list empty")));
  }

  void ignoredErrorMakesNoReport() {
    hv::test::LocalSmtpServer smtp;
    writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=3\nEmailDestAddress=s@c.example\nSMTPHost=127.0.0.1\nSMTPPort=%1\n")
                                    .arg(smtp.port()));
    ReportOutcome out;
    try {
      throw ENvDBLockError(hvtest::ELockErrorDescendant("Record locked by another user."));
    } catch (...) {
      // QTest fails the test if this warning is not emitted, so the ignored error must still be
      // logged by class name and text.
      QTest::ignoreMessage(QtWarningMsg, "ENvDBLockError: Record locked by another user.");
      out = ExceptionReporter::instance().reportCurrentException();
    }
    QVERIFY(!out.handled);
    // Gives any asynchronous mail time to arrive before checking that none did.
    QTest::qWait(50);
    QVERIFY(smtp.messages.isEmpty());
    QVERIFY(keptReports().isEmpty());
  }

  void passwordsOfTheFileAreNeverShown() {
    hv::test::LocalSmtpServer smtp;  // offers no encryption: the password may not go
    const QString secret = QStringLiteral("Ini-Smtp-Secret-55");
    const QString zipSecret = QStringLiteral("Ini-Zip-Secret-66");
    writeIni(configDir_.path(), QStringLiteral("[ErrorReporting]\nMethod=3\nEmailDestAddress=s@c.example\nSMTPHost=127.0.0.1\n"
                                               "SMTPPort=%1\nSMTPUserID=reports\nSMTPPassword=%2\nZipPassword=%3\n")
                                    .arg(smtp.port())
                                    .arg(secret, zipSecret));
    gMessages.clear();
    // The previous handler is restored right after the report, so only messages emitted while
    // reporting are searched.
    const auto previous = qInstallMessageHandler(captureMessages);
    const ReportOutcome out = reportThrown("Print failed");
    qInstallMessageHandler(previous);
    // The report is not sent over the unencrypted server and is kept instead, encrypted with the
    // zip password from the file.
    QVERIFY(!out.sent);
    const QString log = logOfFile(out.savedPath, zipSecret);
    QVERIFY(log.contains(QLatin1String("Print failed")));
    // Neither secret may appear in any log message, any reported error text, or the report's own
    // log.
    const QString everything = gMessages.join(QLatin1Char('\n')) + out.errors.join(QLatin1Char('\n')) + log;
    QVERIFY(!everything.contains(secret));
    QVERIFY(!everything.contains(zipSecret));
  }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; no widgets are shown in these tests.
QTEST_GUILESS_MAIN(TestExceptionReportSetup)
#include "test_exceptionreportsetup.moc"
