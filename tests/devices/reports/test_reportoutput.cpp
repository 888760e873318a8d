/*
 * Tests TnvReportOutput and TJailReportParams. TnvReportOutput loads a report library, chosen by
 * file name, from the suite's library folder. It calls Initialize on enabling and Uninitialize on
 * disabling or destruction, and forwards preview, save, design and parameter calls to the library.
 * TJailReportParams renders jail report settings as name=value lines. The Tesmor.so test double
 * comes in the minimal, no-preview3 and no-required-export variants and logs each export called,
 * so tests compare the end of the log with the arguments each method sends. A missing optional
 * export falls back to an older export, a message box or an EReportLibraryError naming the export.
 * Library names resolve only inside the library folder, never from the working folder or an
 * outside path.
 */
#include <QTest>

#include "devices/reports/reportoutput.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

using hv::test::LoadedDouble;

namespace {
// Reads the double's log through a fresh LoadedDouble opened on path.
QString logOf(const QString &path) { return LoadedDouble(path).textOf("TestDouble_Log"); }
// Returns the EReportLibraryError text thrown by f, or "(no error)" if none is thrown.
QString expectError(const std::function<void()> &f) {
  try {
    f();
  } catch (const EReportLibraryError &e) {
    return QString::fromStdString(e.what());
  }
  return QStringLiteral("(no error)");
}
}  // namespace

class TestReportOutput : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};
  std::unique_ptr<hv::test::ProgramInSuite> place_;

  QString lib() const { return suite_.layout().libDir(); }
  // Installs Tesmor.so, from the given variant subfolder if one is named, and returns its
  // installed path.
  QString install(const QString &subdir = QString()) {
    return suite_.installTestLibrary(QStringLiteral("Tesmor.so"), subdir);
  }

 private slots:
  void initTestCase() { place_ = std::make_unique<hv::test::ProgramInSuite>(suite_); }
  void cleanupTestCase() { place_.reset(); }

  void jailParamsAsNameValueLines_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("sign");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QString>("caseNumber");
    QTest::addColumn<QString>("text");
    // Defaults: dates 0, ReportType 0 for active inmates, the booleans as the words False and
    // True, and CaseNumber written even when empty.
    QTest::newRow("defaults") << false << false << false << QString()
                              << QStringLiteral("BeginDate=0\r\nEndDate=0\r\nReportType=0\r\nUseSignature=False\r\n"
                                                "CaseNumber=\r\nHasViewSealedAccess=False\r\n");
    QTest::newRow("released, signed, sealed") << true << true << true << QStringLiteral("CR-2026-0042")
                                              << QStringLiteral("BeginDate=0\r\nEndDate=0\r\nReportType=1\r\n"
                                                                "UseSignature=True\r\nCaseNumber=CR-2026-0042\r\n"
                                                                "HasViewSealedAccess=True\r\n");
    // A CR LF inside a value becomes two blanks so each parameter stays on one line: "A\r\nB"
    // gives "A  B".
    QTest::newRow("line break in a value") << false << false << true << QStringLiteral("A\r\nB")
                                           << QStringLiteral("BeginDate=0\r\nEndDate=0\r\nReportType=0\r\n"
                                                             "UseSignature=False\r\nCaseNumber=A  B\r\n"
                                                             "HasViewSealedAccess=True\r\n");
  }
  void jailParamsAsNameValueLines() {
    QFETCH(bool, released);
    QFETCH(bool, sign);
    QFETCH(bool, sealed);
    QFETCH(QString, caseNumber);
    QFETCH(QString, text);
    TJailReportParams p;
    // jrInactiveInmates is written as ReportType=1 and jrActiveInmates as 0.
    p.ReportType = released ? jrInactiveInmates : jrActiveInmates;
    p.UseSignature = sign;
    p.HasViewSealedAccess = sealed;
    p.CaseNumber = caseNumber;
    QCOMPARE(p.ToLibraryText(), text);
  }

  void defaultsAndLibraryFolder() {
    TnvReportOutput out;
    // A new output is disabled, keeps the bare default name, previews by default and holds no
    // Params.
    QVERIFY(!out.Enabled());
    QCOMPARE(out.LibraryFileName(), QStringLiteral("Tesmor.dll"));
    QVERIFY(out.UsePreviewer);
    QVERIFY(!out.IsCopy);
    QVERIFY(!out.Params);
    out.SetLibraryFileName(QStringLiteral("Pallmere.dll"));
    // A bare name is placed in the library folder, and LibraryPath then swaps .dll for .so.
    QCOMPARE(out.LibraryFileName(), lib() + QStringLiteral("/Pallmere.dll"));
    QCOMPARE(out.LibraryPath(), lib() + QStringLiteral("/Pallmere.so"));
    out.SetEnabled(false);  // never loaded: nothing happens
  }

  void previewPassesNumberUserAndParams() {
    const QString path = install();
    TnvReportOutput out;
    out.SetLibraryFileName(QStringLiteral("Tesmor.dll"));
    out.SetEnabled(true);
    // Enabling twice loads and initializes only once: the log holds a single Initialize.
    out.SetEnabled(true);  // loads once
    QCOMPARE(logOf(path), QStringLiteral("Initialize\n"));
    TJailReportParams params;
    params.ReportType = jrInactiveInmates;
    out.Params = &params;
    out.UserName = QStringLiteral("DEMO_FA");
    out.ReportNumber = QStringLiteral("HCSO26KRN500001");
    // Preview calls PreviewReport2 with the report number, the user, 0, the params text and 1 for
    // UsePreviewer.
    out.Preview();
    const QString paramsText = params.ToLibraryText();
    QVERIFY(logOf(path).endsWith(QStringLiteral("PreviewReport2|HCSO26KRN500001|DEMO_FA|0|") + paramsText + "|1\n"));
    bool printed = true;
    // The double tells PreviewEx whether the report was printed; 0 makes printed false.
    LoadedDouble(path).fn<void (*)(int)>("TestDouble_SetWasPrinted")(0);
    out.PreviewEx(printed);
    QVERIFY(!printed);
    // PreviewEx calls PreviewReport3, which logs one more field than PreviewReport2.
    QVERIFY(logOf(path).endsWith(QStringLiteral("PreviewReport3|HCSO26KRN500001|DEMO_FA|0|") + paramsText + "|1|1\n"));
    out.SetEnabled(false);
    // Disabling unloads the library.
    QVERIFY(!LoadedDouble::loaded(path));
  }

  void disablingAndDestroyingUninitialize() {
    const QString path = install();
    LoadedDouble hold(path, true);  // keeps the log while the bridge unloads
    hold.fn<void (*)()>("TestDouble_ClearLog")();
    {
      TnvReportOutput out;
      out.SetEnabled(true);
      out.SetEnabled(false);
      QCOMPARE(hold.textOf("TestDouble_Log"), QStringLiteral("Initialize\nUninitialize\n"));
      out.SetEnabled(true);
    }  // destroyed while enabled
    // The destructor uninitializes an enabled output just as SetEnabled(false) does.
    QCOMPARE(hold.textOf("TestDouble_Log"), QStringLiteral("Initialize\nUninitialize\nInitialize\nUninitialize\n"));
  }

  void missingInitializeIsNotUninitialized() {
    const QString path = install(QStringLiteral("no-required-export"));
    LoadedDouble hold(path, true);
    TnvReportOutput out;
    // Without Initialize, enabling throws and Uninitialize is never called, so the log stays
    // empty.
    QCOMPARE(expectError([&] { out.SetEnabled(true); }),
             QStringLiteral("Procedure Initialize not found in Tesmor.so."));
    QCOMPARE(hold.textOf("TestDouble_Log"), QString());
    QFile::remove(path);
  }

  void saveToPdfWritesTheFile() {
    const QString path = install();
    QTemporaryDir dir;
    TnvReportOutput out;
    out.SetEnabled(true);
    const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
    out.ReportNumber = QStringLiteral("B1");
    // With no user or Params set, the user field is logged empty and the params as (null).
    out.SaveToPDF(pdf);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QVERIFY(logOf(path).contains(QStringLiteral("SaveReportToPDF|") + pdf + QStringLiteral("|B1||0|(null)")));
  }

  void fallBacksOfALibraryWithoutOptionalExports() {
    const QString path = install(QStringLiteral("minimal"));
    TnvReportOutput out;
    out.SetEnabled(true);
    out.ReportNumber = QStringLiteral("B2");
    // The minimal variant has only PreviewReport, which Preview falls back to.
    out.Preview();
    QVERIFY(logOf(path).endsWith(QStringLiteral("PreviewReport|B2||0|(null)\n")));
    bool printed = false;
    // PreviewEx falls back to the same call and sets printed to true.
    out.PreviewEx(printed);
    QVERIFY(printed);
    QVERIFY(logOf(path).endsWith(QStringLiteral("PreviewReport|B2||0|(null)\n")));
    // ParamsEditable is false here, where the parameter exports are missing.
    QVERIFY(!out.ParamsEditable());
    const QString tried = QStringLiteral("Tesmor.so");
    // Each remaining optional export raises an error naming the export and the bare .so name.
    QCOMPARE(expectError([&] { out.SaveToPDF(QStringLiteral("x.pdf")); }),
             QStringLiteral("Procedure SaveReportToPDF not found in ") + tried + u'.');
    QCOMPARE(expectError([&] { (void)out.ParamCount(); }),
             QStringLiteral("Procedure GetParamCount not found in ") + tried + u'.');
    QStringList names;
    QCOMPARE(expectError([&] { out.GetParamNames(names); }),
             QStringLiteral("Procedure GetParamNames not found in ") + tried + u'.');
    QCOMPARE(expectError([&] { out.GetParamValue(QStringLiteral("A")); }),
             QStringLiteral("Procedure GetParamValue not found in ") + tried + u'.');
    QCOMPARE(expectError([&] { out.SetParamValue(QStringLiteral("A"), 1); }),
             QStringLiteral("Procedure SetParamValue not found in ") + tried + u'.');
    hv::ui::ScopedMessageResponder boxes;
    // Design and SetLabels show information boxes instead of throwing.
    out.Design();
    out.SetLabels();
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("This report does not support designing."),
                                         QStringLiteral("DLLSetLabels was not assigned.")}));
    QCOMPARE(boxes.requests().at(0).kind, hv::ui::MsgKind::Information);
    out.SetEnabled(false);
    QFile::remove(path);
  }

  void previewExWithoutPreview3UsesPreview2() {
    const QString path = install(QStringLiteral("no-preview3"));
    TnvReportOutput out;
    out.SetEnabled(true);
    // UsePreviewer false shows as 0 in the last logged field.
    out.UsePreviewer = false;
    bool printed = false;
    // Without PreviewReport3, PreviewEx uses PreviewReport2 and sets printed to true.
    out.PreviewEx(printed);
    QVERIFY(printed);
    QVERIFY(logOf(path).endsWith(QStringLiteral("PreviewReport2|||0|(null)|0\n")));
    out.SetEnabled(false);
    QFile::remove(path);
  }

  void missingLibraryOrRequiredExport() {
    QFile::remove(lib() + QStringLiteral("/Tesmor.so"));
    TnvReportOutput out;
    // The error shows only the bare .so name, and the output stays disabled.
    QCOMPARE(expectError([&] { out.SetEnabled(true); }), QStringLiteral("Tesmor.so could not be loaded."));
    QVERIFY(!out.Enabled());
    // An existing copy outside the library folder is never loaded.
    QTemporaryDir outside;
    const QString copy = outside.filePath(QStringLiteral("Tesmor.dll"));
    // A loadable copy outside the library folder, under the .dll name.
    QVERIFY(QFile::copy(install(), copy));
    QFile::remove(lib() + QStringLiteral("/Tesmor.so"));
    out.SetLibraryFileName(copy);
    // LibraryFileName keeps a full path as given, but loading it is refused.
    QCOMPARE(out.LibraryFileName(), copy);
    QCOMPARE(expectError([&] { out.SetEnabled(true); }), QStringLiteral("Tesmor.so could not be loaded."));
    QVERIFY(!LoadedDouble::loaded(copy));
    const QString path = install(QStringLiteral("no-required-export"));
    // A path inside the library folder is loaded, so the missing Initialize is what fails.
    out.SetLibraryFileName(lib() + QStringLiteral("/Tesmor.dll"));  // a path into the library folder
    QCOMPARE(expectError([&] { out.SetEnabled(true); }),
             QStringLiteral("Procedure Initialize not found in Tesmor.so."));
    QVERIFY(!out.Enabled());
    // After that failure the library is unloaded again.
    QVERIFY(!LoadedDouble::loaded(path));
    QFile::remove(path);
  }

  void bareNameNeverFromTheWorkingFolder() {
    // A copy in the working folder (and one by the .dll name) is never
    // taken for a bare name: only the library folder counts.
    QTemporaryDir work;
    QVERIFY(QFile::copy(install(), work.filePath(QStringLiteral("Tesmor.so"))));
    QVERIFY(QFile::copy(work.filePath(QStringLiteral("Tesmor.so")), work.filePath(QStringLiteral("Tesmor.dll"))));
    QFile::remove(lib() + QStringLiteral("/Tesmor.so"));
    const QString previous = QDir::currentPath();
    // Makes the folder with the copies the current one, so a bare name could only be found there.
    QDir::setCurrent(work.path());
    TnvReportOutput out;
    out.SetLibraryFileName(QStringLiteral("Tesmor.dll"));
    QCOMPARE(out.LibraryFileName(), lib() + QStringLiteral("/Tesmor.dll"));
    const QString error = expectError([&] { out.SetEnabled(true); });
    // Restored before any comparison, since a failing QCOMPARE returns from the test at once.
    QDir::setCurrent(previous);
    QCOMPARE(error, QStringLiteral("Tesmor.so could not be loaded."));
    QVERIFY(!out.Enabled());
    QVERIFY(!LoadedDouble::loaded(work.filePath(QStringLiteral("Tesmor.so"))));
  }

  void parameterNames_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("expected");
    // count is what the double reports, and names is its newline-separated text.
    QTest::newRow("none") << 0 << QString() << QStringList();
    // The empty name among three is dropped, and each kept name gets "=" appended.
    QTest::newRow("three, one empty") << 3 << QStringLiteral("BookNo\n\nFacility")
                                      << QStringList({QStringLiteral("BookNo="), QStringLiteral("Facility=")});
    QStringList many, expected;
    // Sixty names, Parameter01 to Parameter60, all come back.
    for (int i = 1; i <= 60; ++i) {
      many << QStringLiteral("Parameter%1").arg(i, 2, 10, QChar(u'0'));
      expected << many.last() + u'=';
    }
    QTest::newRow("sixty") << 60 << many.join(u'\n') << expected;
    // A name longer than 25 characters is cut to 25, so the 30-character text keeps A to Y.
    QTest::newRow("cut at 25") << 1 << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")
                               << QStringList({QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY=")});
  }
  void parameterNames() {
    QFETCH(int, count);
    QFETCH(QString, names);
    QFETCH(QStringList, expected);
    const QString path = install();
    TnvReportOutput out;
    out.SetEnabled(true);
    LoadedDouble(path).fn<void (*)(int, const char *)>("TestDouble_SetParams")(count, names.toUtf8().constData());
    // The starting line shows that GetParamNames replaces the list instead of adding to it.
    QStringList list{QStringLiteral("old line")};
    out.GetParamNames(list);
    QCOMPARE(list, expected);
    // The wrapper passes the count and 25 to the GetParamNames export.
    QVERIFY(logOf(path).contains(QStringLiteral("GetParamNames|%1|25\n").arg(count)));
    QVERIFY(out.ParamsEditable());
  }

  void parameterValues() {
    const QString path = install();
    TnvReportOutput out;
    out.SetEnabled(true);
    // The value comes back as text, with its non-ASCII character intact.
    QCOMPARE(out.GetParamValue(QStringLiteral("BookNo")), QVariant(QStringLiteral("Val \u00e9 BookNo")));
    QVERIFY(logOf(path).endsWith(QStringLiteral("GetParamValue|BookNo|255\n")));
    // A null QVariant is sent as empty text, and 12 as "12".
    out.SetParamValue(QStringLiteral("BookNo"), QVariant());
    QVERIFY(logOf(path).endsWith(QStringLiteral("SetParamValue|BookNo|\n")));
    out.SetParamValue(QStringLiteral("Count"), 12);
    QVERIFY(logOf(path).endsWith(QStringLiteral("SetParamValue|Count|12\n")));
    // SetReportID passes the ID on to its export unchanged.
    out.SetReportID(QStringLiteral("RPT7"));
    QVERIFY(logOf(path).endsWith(QStringLiteral("SetReportID|RPT7\n")));
  }
};

QTEST_MAIN(TestReportOutput)
#include "test_reportoutput.moc"
