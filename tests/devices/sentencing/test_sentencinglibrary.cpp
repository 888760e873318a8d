/*
 * Drives LoadSentencingDll and the SentencingDll entry-point pointers against a test library
 * installed into a temporary suite's library folder, and checks the day-number conversions used
 * for time stamps. Each load test makes a ProgramInSuite for the suite, installs the double under
 * a .so name and asks for it by the matching .dll name. A ScopedMessageResponder captures the
 * message boxes raised during a load, so tests can count and read them. The cleanup slot unloads
 * after every test, so each test starts with nothing loaded.
 */
#include <QTest>

#include "devices/sentencing/sentencinglibrary.h"
#include "platform/sys/daynumber.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

using hv::test::LoadedDouble;

// The suite is a member, so one temporary library folder serves every test function, and each test
// installs the library it needs.
class TestSentencingLibrary : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};

  // Builds a path inside the suite's library folder, used to place a second copy of the double
  // under another name.
  QString libPath(const QString &file) const { return suite_.layout().libDir() + u'/' + file; }

 private slots:
  // Qt Test runs this after each test function, so a library loaded by one test can never satisfy
  // the next test's load.
  void cleanup() { UnloadSentencingDll(); }

  // A second load of the same name must keep the library already open: the mark 7 set between the
  // two calls is still there afterwards. All five entry points must be resolved, and no box may be
  // shown.
  void oneNameLoadsOnce() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Corduff2.so"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    LoadedDouble lib(path);
    QVERIFY(lib.isLoaded());
    lib.fn<void (*)(int)>("TestDouble_SetMark")(7);
    QVERIFY(LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    QCOMPARE(lib.intOf("TestDouble_Mark"), 7);  // not loaded again
    QVERIFY(SentencingDll::ShowSentenceForm && SentencingDll::AddAdjustment && SentencingDll::ReturnANumber &&
            SentencingDll::UpdateAllCaseValues && SentencingDll::UpdateAllInmateValues);
    QVERIFY(boxes.requests().isEmpty());
  }

  // Both files hold the same double, so only the name differs; asking for the second name must
  // leave the first unloaded and the second loaded.
  void aNewNameUnloadsTheFirst() {
    hv::test::ProgramInSuite place(suite_);
    const QString first = suite_.installTestLibrary(QStringLiteral("Corduff2.so"));
    const QString second = libPath(QStringLiteral("Sentence2.so"));
    // QFile::copy does not overwrite, so a leftover copy from an earlier run is removed first.
    QFile::remove(second);
    QVERIFY(QFile::copy(first, second));
    QVERIFY(LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    QVERIFY(LoadedDouble::loaded(first));
    QVERIFY(LoadSentencingDll(QStringLiteral("Sentence2.dll")));
    QVERIFY(!LoadedDouble::loaded(first));
    QVERIFY(LoadedDouble::loaded(second));
  }

  // The "no-case-values" variant lacks UpdateAllCaseValues. The load must fail with exactly two
  // boxes: first the error naming the procedure and the library, then the compatibility warning.
  // Nothing may stay loaded and no pointer may stay set.
  void missingEntryPointGivesOnePairOfMessages() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Corduff2.so"), QStringLiteral("no-case-values"));
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    // The double also lacks AddAdjustment: a later look-up would show a
    // second pair.
    QCOMPARE(boxes.requests().size(), 2);
    const QString first = boxes.requests().at(0).text;
    QVERIFY2(first.endsWith(QStringLiteral("GetProcAddress() failed to find Address of procedure UpdateAllCaseValues in "
                                           "Corduff2.dll")),
             qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("UpdateAllCaseValues")));
    QCOMPARE(boxes.requests().at(1).kind, hv::ui::MsgKind::Warning);
    QCOMPARE(boxes.requests().at(1).text,
             QStringLiteral("Karrow.Exe and the Sentencing DLL may not be compatible \r\nversions.  Contact your manager "
                            "of Information Systems, or \r\nNolvane technical support."));
    // A failed load must not leave the library open.
    QVERIFY(!LoadedDouble::loaded(path));
    QVERIFY(!SentencingDll::ShowSentenceForm);
    // The same name tries the whole load again.
    boxes.clear();
    QVERIFY(!LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    QCOMPARE(boxes.requests().size(), 2);
    QFile::remove(path);
  }

  // Every row names something that must be rejected without any box. %OUTSIDE% is replaced at run
  // time by a temporary folder that holds a real copy of the library.
  void missingFileOrPathFailsSilently_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("NoSuchSentencing.dll");
    QTest::newRow("path outside the library folder") << QStringLiteral("%OUTSIDE%/Corduff2.dll");
    QTest::newRow("relative path") << QStringLiteral("../Lib/Corduff2.dll");
    QTest::newRow("windows path") << QStringLiteral("C:\\Nolvane\\Corduff2.dll");
    QTest::newRow("empty") << QString();
  }
  void missingFileOrPathFailsSilently() {
    QFETCH(QString, name);
    hv::test::ProgramInSuite place(suite_);
    const QString installed = suite_.installTestLibrary(QStringLiteral("Corduff2.so"));
    // A copy of the library outside the library folder is never loaded.
    QTemporaryDir outside;
    QVERIFY(QFile::copy(installed, outside.filePath(QStringLiteral("Corduff2.dll"))));
    // Only the row for a path outside the library folder contains the placeholder; the other names
    // pass through unchanged.
    name.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(!LoadSentencingDll(name));
    QVERIFY(boxes.requests().isEmpty());
    // Neither the installed copy nor the outside copy may be left loaded after the rejected call.
    QVERIFY(!LoadedDouble::loaded(installed));
    QVERIFY(!LoadedDouble::loaded(outside.filePath(QStringLiteral("Corduff2.dll"))));
  }

  // Calls two entry points through the resolved pointers and reads back what the double stored.
  // This checks that wide strings, integers and the day-number time stamp arrive unchanged, and
  // that each entry point counts its own calls.
  void entryPointsTakeTheirArguments() {
    hv::test::ProgramInSuite place(suite_);
    const QString path = suite_.installTestLibrary(QStringLiteral("Corduff2.so"));
    QVERIFY(LoadSentencingDll(QStringLiteral("Corduff2.dll")));
    LoadedDouble lib(path);

    SentencingDll::AddAdjustment(0, u"HCSO26KRN500001", u"", u"DEMO_FA");
    QCOMPARE(lib.intOf("TestDouble_AdjustCalls"), 1);
    QCOMPARE(lib.intOf("TestDouble_Kind"), 0);
    QCOMPARE(lib.wideOf("TestDouble_BookNo"), QStringLiteral("HCSO26KRN500001"));
    QCOMPARE(lib.wideOf("TestDouble_Reserved"), QString());
    QCOMPARE(lib.wideOf("TestDouble_UserName"), QStringLiteral("DEMO_FA"));

    // Booking number, person number, name, time stamp, user, view-only, released.
    const QDateTime stamp(QDate(2026, 3, 4), QTime(18, 0));
    // The name carries a non-ASCII letter (U+00C9), to check it survives the wide-string path.
    SentencingDll::ShowSentenceForm(u"HCSO26KRN500002", u"MNI0042", u"DOE, JOHN \u00c9MILE",
                                    hv::sys::dayNumberFromDateTime(stamp), u"DEMO_LA", 1, 0);
    QCOMPARE(lib.intOf("TestDouble_ShowCalls"), 1);
    QCOMPARE(lib.wideOf("TestDouble_BookNo"), QStringLiteral("HCSO26KRN500002"));
    QCOMPARE(lib.wideOf("TestDouble_MNINo"), QStringLiteral("MNI0042"));
    QCOMPARE(lib.wideOf("TestDouble_FullName"), QStringLiteral("DOE, JOHN \u00c9MILE"));
    // The .75 is 18 of 24 hours added to the whole day count.
    QCOMPARE(lib.fn<double (*)()>("TestDouble_TimeStamp")(), 46085.75);  // 4 March 2026, 6 p.m.
    QCOMPARE(lib.wideOf("TestDouble_UserName"), QStringLiteral("DEMO_LA"));
    QCOMPARE(lib.intOf("TestDouble_ViewOnly"), 1);
    QCOMPARE(lib.intOf("TestDouble_Released"), 0);
  }

  // Rows pin the scale: one unit per day from midnight of 30 Dec 1899, with the time of day as a
  // fraction. Before day zero the fraction counts away from zero, so 29 Dec at 06:00 is one day
  // and a quarter, -1.25, not -0.75.
  void dayNumbers_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<double>("day");
    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon of the next day") << QDateTime(QDate(1899, 12, 31), QTime(12, 0)) << 1.5;
    QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 36526.0;
  }
  // Both directions are checked, so every row must round-trip exactly.
  void dayNumbers() {
    QFETCH(QDateTime, value);
    QFETCH(double, day);
    QCOMPARE(hv::sys::dayNumberFromDateTime(value), day);
    QCOMPARE(hv::sys::dateTimeFromDayNumber(day), value);
  }
};

// Supplies main and the application object; the moc include provides the Q_OBJECT code for a class
// declared in a .cpp.
QTEST_MAIN(TestSentencingLibrary)
#include "test_sentencinglibrary.moc"
