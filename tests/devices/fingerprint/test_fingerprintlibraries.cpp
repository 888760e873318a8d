/*
 * Tests the loading of fingerprint libraries from the suite's library folder, with doubles that
 * record the arguments they receive. CallFingerPrintInterface takes the library name and the
 * destination agency from the FingerPrintInterface group of the shared settings, and it keeps the
 * loaded library for later calls until the name changes or UnloadFingerPrintInterface runs.
 * DllCaptureAndMatchAllPrints and DllMatchAllPrints load their library for a single call and free
 * it afterwards. LoadedDouble reads back what a double recorded through its exports. Faults in the
 * settings become warning boxes, a capture library that will not load gives 0 and an error-log
 * entry, and a missing capture export throws EFingerPrintError.
 */
#include <QTest>

#include <memory>

#include "devices/fingerprint/fingerprintlibraries.h"
#include "foundation/jail/errorlog.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

using hv::test::LoadedDouble;

namespace {
const QString kGroup = QStringLiteral("FingerPrintInterface");
// The text is appended to the path with no space in between, e.g. "Dll
// <libDir>/NoSuchPrints.soCould not be found".
const QString kNotFound = QStringLiteral("Could not be found");
}  // namespace

class TestFingerPrintLibraries : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  std::unique_ptr<TdtmSharedINI> settings_;
  QTemporaryDir logDir_;

  // The full path of a file in the suite's library folder.
  QString libPath(const QString &file) const { return suite_.layout().libDir() + u'/' + file; }
  // Both keys are written every time. An empty argument stores an empty value, which the warning
  // rows use.
  void configure(const QString &name, const QString &agency) {
    settings_->WriteStringValue(kGroup, QStringLiteral("FingerPrintDLLName"), name);
    settings_->WriteStringValue(kGroup, QStringLiteral("DestinationAgency"), agency);
  }
  // Returns an empty string when the log file does not exist.
  QString errorLog() const {
    QFile f(ErrorLogFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

 private slots:
  // The program placement, the settings and the log file are set once for the whole class. The
  // per-test cleanup only unloads the library.
  void initTestCase() {
    place_ = std::make_unique<hv::test::ProgramInSuite>(suite_);
    settings_ = std::make_unique<TdtmSharedINI>();
    SetErrorLogFileName(logDir_.filePath(QStringLiteral("Halvern_Error.log")));
  }
  void cleanupTestCase() {
    settings_.reset();
    place_.reset();
  }
  // Unloading after each test means a library kept loaded, and the call count it holds, never
  // reaches the next test.
  void cleanup() { UnloadFingerPrintInterface(); }

  void numbersArriveTrimmed() {
    const QString path = suite_.installTestLibrary(QStringLiteral("FingerPrintInterface.so"));
    configure(QStringLiteral("FingerPrintInterface.dll"), QStringLiteral("OHBCI"));
    hv::ui::ScopedMessageResponder boxes;
    // Surrounding blanks are trimmed: " B123 " arrives as "B123", and "  MNI77\t" arrives as
    // "MNI77".
    QVERIFY(CallFingerPrintInterface(QStringLiteral(" B123 "), QStringLiteral("  MNI77\t")));
    LoadedDouble lib(path);
    QVERIFY(lib.isLoaded());  // kept loaded for later calls
    QCOMPARE(lib.intOf("TestDouble_Calls"), 1);
    QCOMPARE(lib.wideOf("TestDouble_BookNo"), QStringLiteral("B123"));
    QCOMPARE(lib.wideOf("TestDouble_MNINo"), QStringLiteral("MNI77"));
    QVERIFY(CallFingerPrintInterface(QStringLiteral("B124"), QStringLiteral("MNI77")));
    // A count of 2 shows that the second call used the copy loaded by the first call.
    QCOMPARE(lib.intOf("TestDouble_Calls"), 2);  // the same loaded copy
    QVERIFY(boxes.requests().isEmpty());
  }

  void aChangedNameUnloadsTheFirstLibrary() {
    const QString first = suite_.installTestLibrary(QStringLiteral("FingerPrintInterface.so"));
    const QString second = libPath(QStringLiteral("StateFingerPrints.so"));
    // QFile::copy fails if the target exists, so any leftover copy from an earlier run is removed
    // first.
    QFile::remove(second);
    QVERIFY(QFile::copy(first, second));
    configure(QStringLiteral("FingerPrintInterface.dll"), QStringLiteral("OHBCI"));
    QVERIFY(CallFingerPrintInterface(QStringLiteral("B1"), QStringLiteral("M1")));
    QVERIFY(LoadedDouble::loaded(first));
    // Switching the configured name unloads the first library. The second copy, loaded fresh,
    // starts its own count at 1.
    configure(QStringLiteral("StateFingerPrints.dll"), QStringLiteral("OHBCI"));
    QVERIFY(CallFingerPrintInterface(QStringLiteral("B1"), QStringLiteral("M1")));
    QVERIFY(!LoadedDouble::loaded(first));
    LoadedDouble lib(second);
    QVERIFY(lib.isLoaded());
    QCOMPARE(lib.intOf("TestDouble_Calls"), 1);
  }

  void configurationWarnings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("warning");
    // Each missing setting raises one warning box of its own, and the library is never loaded.
    QTest::newRow("no library") << QString() << QStringLiteral("OHBCI")
                                << QStringLiteral("Invalid configuration, System does not know which Fingerprint Dll to "
                                                  "load.\r\nPlease contact your system administrator.");
    QTest::newRow("no agency") << QStringLiteral("FingerPrintInterface.dll") << QString()
                               << QStringLiteral("Invalid configuration, System does not know the destination agency. "
                                                 "\r\nUsually the destination agency is the State agency we are "
                                                 "submitting to.\r\nPlease contact your system administrator.");
  }
  void configurationWarnings() {
    QFETCH(QString, name);
    QFETCH(QString, agency);
    QFETCH(QString, warning);
    const QString path = suite_.installTestLibrary(QStringLiteral("FingerPrintInterface.so"));
    configure(name, agency);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!CallFingerPrintInterface(QStringLiteral("B1"), QStringLiteral("M1")));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().at(0).kind, hv::ui::MsgKind::Warning);
    QCOMPARE(boxes.requests().at(0).text, warning);
    QVERIFY(!LoadedDouble::loaded(path));
  }

  void libraryThatDoesNotLoadIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // The missing file is reported under its .so name. A path outside the library folder, or a
    // relative path, is shown exactly as configured.
    QTest::newRow("missing file") << QStringLiteral("NoSuchPrints.dll") << QStringLiteral("/NoSuchPrints.so");
    QTest::newRow("path as a setting") << QStringLiteral("%OUTSIDE%/FingerPrintInterface.dll")
                                       << QStringLiteral("%OUTSIDE%/FingerPrintInterface.dll");
    QTest::newRow("relative path") << QStringLiteral("../Lib/FingerPrintInterface.dll")
                                   << QStringLiteral("../Lib/FingerPrintInterface.dll");
  }
  void libraryThatDoesNotLoadIsReported() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString path = suite_.installTestLibrary(QStringLiteral("FingerPrintInterface.so"));
    // A copy outside the library folder is never loaded.
    QTemporaryDir outside;
    const QString copy = outside.filePath(QStringLiteral("FingerPrintInterface.dll"));
    QVERIFY(QFile::copy(path, copy));
    name.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    shown.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    configure(name, QStringLiteral("OHBCI"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!CallFingerPrintInterface(QStringLiteral("B1"), QStringLiteral("M1")));
    QCOMPARE(boxes.requests().size(), 1);
    const QString text = boxes.requests().at(0).text;
    QVERIFY2(text.startsWith(QStringLiteral("Dll ")) && text.endsWith(shown + kNotFound), qPrintable(text));
    // Only the missing-file row gives a full path to check: the library folder, a "/" delimiter
    // and the .so name.
    if (name.startsWith(QStringLiteral("NoSuch")))  // the folder and the name are joined with a delimiter
      QCOMPARE(text, QStringLiteral("Dll ") + libPath(QStringLiteral("NoSuchPrints.so")) + kNotFound);
    QVERIFY(!LoadedDouble::loaded(path));
    QVERIFY(!LoadedDouble::loaded(copy));
  }

  void missingInterfaceExport() {
    const QString path =
        suite_.installTestLibrary(QStringLiteral("FingerPrintInterface.so"), QStringLiteral("no-fingerprint-export"));
    configure(QStringLiteral("FingerPrintInterface.dll"), QStringLiteral("OHBCI"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!CallFingerPrintInterface(QStringLiteral("B1"), QStringLiteral("M1")));
    // Three boxes appear in order: the failed lookup, the version-compatibility notice, and the
    // not-found message with the full path.
    QCOMPARE(boxes.requests().size(), 3);
    QVERIFY(boxes.requests().at(0).text.endsWith(
        QStringLiteral("GetProcAddress() failed to find Address of procedure ProcessFingerPrint in FingerPrintInterface.dll")));
    QCOMPARE(boxes.requests().at(1).text,
             QStringLiteral("Karrow.Exe and the FingerPrint DLL may not be compatible versions.\r\nContact your "
                            "manager of Information Systems, or \r\nNolvane technical support."));
    QCOMPARE(boxes.requests().at(2).text, QStringLiteral("Dll ") + path + kNotFound);
    QVERIFY(!LoadedDouble::loaded(path));
    // The variant is removed so that it is not left in the library folder.
    QFile::remove(path);
  }

  void captureResultsComeBackUnchanged_data() {
    QTest::addColumn<int>("answer");
    // Whatever the double answers is returned unchanged, including 0.
    QTest::newRow("0x100") << 0x100;
    QTest::newRow("0x101") << 0x101;
    QTest::newRow("0") << 0;
  }
  void captureResultsComeBackUnchanged() {
    QFETCH(int, answer);
    const QString path = suite_.installTestLibrary(QStringLiteral("Fenmoor.so"));
    // Holding the double loaded allows its answer to be set before the call and its records to be
    // read after the call has freed its own load.
    LoadedDouble lib(path, true);
    lib.fn<void (*)(int)>("TestDouble_SetAnswer")(answer);
    // The arguments are the library name, MNI, booking, PerNo, the minimum to capture (10), the
    // minimum percentage (70) and the capture flag. A true flag is recorded as TestDouble_Capture
    // = 1.
    QCOMPARE(DllCaptureAndMatchAllPrints(QStringLiteral("Fenmoor.dll"), QStringLiteral("MNI1"), QStringLiteral("B1"),
                                         QStringLiteral("P9"), 10, 70, true),
             answer);
    QCOMPARE(lib.wideOf("TestDouble_MNINo"), QStringLiteral("MNI1"));
    QCOMPARE(lib.wideOf("TestDouble_BookNo"), QStringLiteral("B1"));
    QCOMPARE(lib.wideOf("TestDouble_PerNo"), QStringLiteral("P9"));
    QCOMPARE(lib.intOf("TestDouble_MinToCapture"), 10);
    QCOMPARE(lib.intOf("TestDouble_MinPercentage"), 70);
    QCOMPARE(lib.intOf("TestDouble_Capture"), 1);
    // A full path inside the library folder also works. The count reaches 2 because lib keeps the
    // same copy, and its records, loaded across both calls.
    QCOMPARE(DllMatchAllPrints(libPath(QStringLiteral("Fenmoor.dll")), QStringLiteral("MNI2"), QStringLiteral("B2"),
                               QStringLiteral("P8"), 65),
             answer);
    QCOMPARE(lib.wideOf("TestDouble_MNINo"), QStringLiteral("MNI2"));
    QCOMPARE(lib.intOf("TestDouble_MinPercentage"), 65);
    QCOMPARE(lib.intOf("TestDouble_Calls"), 2);
  }

  void captureLibraryIsFreedAfterEachCall() {
    const QString path = suite_.installTestLibrary(QStringLiteral("Fenmoor.so"));
    // Nothing else holds the library, so the per-call free leaves it unloaded. The double's answer
    // was not set here, and the call gives 0.
    QCOMPARE(DllCaptureAndMatchAllPrints(QStringLiteral("Fenmoor.dll"), QStringLiteral("M"), QStringLiteral("B"),
                                         QStringLiteral("P"), 10, 70, false),
             0);
    QVERIFY(!LoadedDouble::loaded(path));
  }

  void missingCaptureLibraryGivesZero_data() {
    QTest::addColumn<QString>("dllPath");
    QTest::newRow("missing") << QStringLiteral("NoSuchCapture.dll");
    QTest::newRow("path outside the library folder") << QStringLiteral("%OUTSIDE%/Fenmoor.dll");
    QTest::newRow("relative path") << QStringLiteral("../Fenmoor.dll");
  }
  void missingCaptureLibraryGivesZero() {
    QFETCH(QString, dllPath);
    const QString path = suite_.installTestLibrary(QStringLiteral("Fenmoor.so"));
    QTemporaryDir outside;
    QVERIFY(QFile::copy(path, outside.filePath(QStringLiteral("Fenmoor.dll"))));
    dllPath.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    // Deleting the log makes the count below cover only these two calls.
    QFile::remove(ErrorLogFileName());
    hv::ui::ScopedMessageResponder boxes;
    QCOMPARE(DllCaptureAndMatchAllPrints(dllPath, QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("P"), 10, 70,
                                         true),
             0);
    QCOMPARE(DllMatchAllPrints(dllPath, QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("P"), 70), 0);
    QVERIFY(boxes.requests().isEmpty());
    const QString log = errorLog();
    // Each of the two calls writes one "Error loading " entry, and neither raises a message box.
    QVERIFY2(log.count(QStringLiteral("Error loading ")) == 2, qPrintable(log));
  }

  void missingCaptureExport() {
    const QString path = suite_.installTestLibrary(QStringLiteral("Fenmoor.so"), QStringLiteral("no-fingerprint-export"));
    // Round 0 runs the capture function and round 1 runs the match function. Both must throw and
    // leave the library unloaded.
    for (int round = 0; round < 2; ++round) {
      try {
        if (round == 0)
          DllCaptureAndMatchAllPrints(QStringLiteral("Fenmoor.dll"), QStringLiteral("M"), QStringLiteral("B"),
                                      QStringLiteral("P"), 10, 70, true);
        else
          DllMatchAllPrints(QStringLiteral("Fenmoor.dll"), QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("P"), 70);
        QFAIL("no error");
      } catch (const EFingerPrintError &e) {
        // The exception names the full path of the library that was loaded.
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Error loading ") + path);
      }
      QVERIFY(!LoadedDouble::loaded(path));
    }
    QFile::remove(path);
  }
};

QTEST_MAIN(TestFingerPrintLibraries)
#include "test_fingerprintlibraries.moc"
