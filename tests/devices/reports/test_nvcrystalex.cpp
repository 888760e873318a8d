/*
 * Tests TNvCrystalEx, which loads a report library from the suite's library folder, and
 * CrystalParameterText, which turns parameter names and values into the text passed to that
 * library. A test double installed as Lumbrae.so, in several variants, records each call in its
 * TestDouble_Log. The tests compare that log, the files written and the thrown
 * ECrystalLibraryError texts with what each method should send. One ProgramInSuite lives for the
 * whole test case. Load failures are checked both for the single message box shown at construction
 * and for the error that every later call raises.
 */
#include <QTest>

#include "devices/reports/nvcrystalex.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testdouble.h"

using hv::test::LoadedDouble;

namespace {
// Runs f and returns the ECrystalLibraryError text, or "(no error)" if f returns normally; any
// other exception passes through and fails the test.
QString expectError(const std::function<void()> &f) {
  try {
    f();
  } catch (const ECrystalLibraryError &e) {
    return QString::fromStdString(e.what());
  }
  return QStringLiteral("(no error)");
}
// Collects what the library reports through the callback, one "type/message/critical" string per
// call.
struct Heard {
  QStringList calls;
};
// Matches the function TReportCallback carries, with context being the Heard passed beside it;
// ("Crystal", "Failed", 1) adds "Crystal/Failed/1".
void onReport(void *context, const char *type, const char *message, int critical) {
  static_cast<Heard *>(context)->calls << QStringLiteral("%1/%2/%3").arg(type, message).arg(critical);
}
}  // namespace

class TestNvCrystalEx : public QObject {
  Q_OBJECT
  hv::test::TempSuite suite_{hv::test::TempSuite::Empty};
  // Kept for the whole test case, so every slot runs with the program placed in the suite.
  std::unique_ptr<hv::test::ProgramInSuite> place_;

  QString lib() const { return suite_.layout().libDir(); }
  // Reads the double's log through a fresh LoadedDouble opened on path.
  QString logOf(const QString &path) const { return LoadedDouble(path).textOf("TestDouble_Log"); }

 private slots:
  void initTestCase() { place_ = std::make_unique<hv::test::ProgramInSuite>(suite_); }
  void cleanupTestCase() { place_.reset(); }

  // Each row holds the names string, the values (one value, or a list matched to the names by
  // position) and the expected lines, each ending in CR LF.
  void parameterTexts_data() {
    QTest::addColumn<QString>("names");
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("one name") << QStringLiteral("UniqueKey") << QVariant(QStringLiteral("3UFqWRuBb3EVXqAXEwvP83"))
                              << QStringLiteral("UniqueKey=3UFqWRuBb3EVXqAXEwvP83\r\n");
    QTest::newRow("two names") << QStringLiteral("BookNo;CaseNo")
                               << QVariant(QVariantList{QStringLiteral("B1"), QStringLiteral("C7")})
                               << QStringLiteral("BookNo=B1\r\nCaseNo=C7\r\n");
    // A blank separates names just as a semicolon does.
    QTest::newRow("blank separates") << QStringLiteral("BookNo CaseNo")
                                     << QVariant(QVariantList{QStringLiteral("B1"), QStringLiteral("C7")})
                                     << QStringLiteral("BookNo=B1\r\nCaseNo=C7\r\n");
    // Quotes keep a semicolon and a blank inside one name.
    QTest::newRow("quoted name") << QStringLiteral("\"Book No;1\";CaseNo")
                                 << QVariant(QVariantList{QStringLiteral("B1"), QStringLiteral("C7")})
                                 << QStringLiteral("Book No;1=B1\r\nCaseNo=C7\r\n");
    // No names gives empty text even when a value is given.
    QTest::newRow("empty names") << QString() << QVariant(QStringLiteral("x")) << QString();
    // A non-text value is written in its text form: 12 becomes "Count=12".
    QTest::newRow("number value") << QStringLiteral("Count") << QVariant(12) << QStringLiteral("Count=12\r\n");
    QTest::newRow("empty value") << QStringLiteral("CaseNo") << QVariant(QString()) << QStringLiteral("CaseNo=\r\n");
  }
  void parameterTexts() {
    QFETCH(QString, names);
    QFETCH(QVariant, values);
    QFETCH(QString, text);
    QCOMPARE(CrystalParameterText(names, values), text);
  }

  void defaultLibraryShowsExportsAndCallsBack() {
    const QString path = suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    TNvCrystalEx cr;
    // The no-argument constructor loads the default library, reported as a full path in the
    // library folder.
    QVERIFY(cr.DLLLoaded());
    QCOMPARE(cr.DLLFileName(), lib() + QStringLiteral("/Lumbrae.so"));
    // For nullptr and an empty second argument the double logs noproc and nocontext; the parameter
    // text keeps its own CR LF before the log's newline.
    cr.PassParamsAndOpen(nullptr, {}, QStringLiteral("/r/Bond.rpt"), QStringLiteral("UniqueKey"), QStringLiteral("K1"));
    QCOMPARE(logOf(path), QStringLiteral("PassParametersAndShow|0|noproc|nocontext|/r/Bond.rpt|UniqueKey=K1\r\n\n"));
    Heard heard;
    // ShowReport hands the callback to the library, which reports once that the report was shown.
    cr.ShowReport(QStringLiteral("/r/Bond.rpt"), TReportCallback{&onReport, &heard});
    QCOMPARE(heard.calls, QStringList{QStringLiteral("Crystal/Report shown/0")});
    // A registered callback stays with the library and fires later, here when the double is told
    // to fire it.
    cr.RegisterReportCallback(TReportCallback{&onReport, &heard});
    LoadedDouble(path).fn<void (*)(const char *, const char *, int)>("TestDouble_FireReportCallback")("Crystal", "Failed", 1);
    QCOMPARE(heard.calls.last(), QStringLiteral("Crystal/Failed/1"));
    cr.DeleteReport(QStringLiteral("/r/Bond.rpt"));
    QVERIFY(logOf(path).endsWith(QStringLiteral("DeleteReport|/r/Bond.rpt\n")));
    QVERIFY(cr.EditParameters(QStringLiteral("/r/Bond.rpt")));
    QCOMPARE(cr.GetReportDescription(QStringLiteral("/r/Bond.rpt")), QStringLiteral("Description of /r/Bond.rpt"));
    // The last logged field, 512, is the size the wrapper passes with the report name.
    QVERIFY(logOf(path).endsWith(QStringLiteral("GetReportDescription|/r/Bond.rpt|512\n")));
    cr.SetShowSummary(false);
    cr.SetSelectPrinter(true);
    QVERIFY(logOf(path).endsWith(QStringLiteral("SetShowSummary|0\nSetSelectPrinter|1\n")));
  }

  void exportWritesItsFile() {
    suite_.installTestLibrary(QStringLiteral("Lumbrae.so"));
    QTemporaryDir dir;
    // A .dll name is accepted and resolves to the .so in the library folder, since only Lumbrae.so
    // was installed.
    TNvCrystalEx cr(QStringLiteral("Lumbrae.dll"));
    const QString file = dir.filePath(QStringLiteral("signed.pdf"));
    // RichText reaches the library as 9, which shows in the export file the double writes.
    cr.PassParamsAndExport(nullptr, {}, QStringLiteral("/r/Bond.rpt"), file, RichText, QStringLiteral("A;B"),
                           QVariantList{QStringLiteral("1"), QStringLiteral("2")});
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("TEST DOUBLE EXPORT\n/r/Bond.rpt\n9\nA=1\r\nB=2\r\n"));
  }

  void optionalExportsMissing() {
    // The minimal variant lacks the optional exports but still loads.
    const QString path = suite_.installTestLibrary(QStringLiteral("Lumbrae.so"), QStringLiteral("minimal"));
    TNvCrystalEx cr;
    QVERIFY(cr.DLLLoaded());
    // Clears the log so that only the two setter calls below could write to it.
    LoadedDouble(path).fn<void (*)()>("TestDouble_ClearLog")();
    cr.SetShowSummary(false);  // nothing to call: nothing happens
    cr.SetSelectPrinter(false);
    QCOMPARE(logOf(path), QString());
    const QString file = cr.DLLFileName();
    // A missing optional export is found only when called; the error names the export, not the
    // wrapper method.
    QCOMPARE(expectError([&] { cr.GetReportDescription(QStringLiteral("x")); }),
             QStringLiteral("Procedure GetReportDescription not found in ") + file + u'.');
    QCOMPARE(expectError([&] { cr.PassParamsAndPrint(nullptr, {}, QStringLiteral("x"), QString(), QVariant()); }),
             QStringLiteral("Procedure PassParametersAndPrint not found in ") + file + u'.');
    QCOMPARE(expectError([&] { cr.SetConnectionString(QStringLiteral("x")); }),
             QStringLiteral("Procedure SetConnectionString not found in ") + file + u'.');
    QCOMPARE(expectError([&] { cr.SetConnectionStringAllowDBOverride(QStringLiteral("x")); }),
             QStringLiteral("Procedure SetConnectionStringAllowDBOverride not found in ") + file + u'.');
    QFile::remove(path);
  }

  void requiredExportMissing() {
    const QString path = suite_.installTestLibrary(QStringLiteral("Lumbrae.so"), QStringLiteral("no-required-export"));
    // A missing required export makes the constructor itself throw, and the library is unloaded
    // again.
    QCOMPARE(expectError([&] { TNvCrystalEx cr; }),
             QStringLiteral("Procedure ShowReport not found in ") + lib() + QStringLiteral("/Lumbrae.so."));
    QVERIFY(!LoadedDouble::loaded(path));
    QFile::remove(path);
  }

  void afterAFailedLoadEveryCallRaises_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // %1 is filled with the library folder, and %OUTSIDE% with a temporary folder made in the
    // test.
    QTest::newRow("missing") << QStringLiteral("Lumbrae.dll") << QStringLiteral("%1/Lumbrae.so");
    QTest::newRow("path outside the library folder") << QStringLiteral("%OUTSIDE%/Lumbrae.dll")
                                                     << QStringLiteral("%OUTSIDE%/Lumbrae.dll");
  }
  void afterAFailedLoadEveryCallRaises() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    if (shown.contains(QLatin1String("%1"))) shown = shown.arg(lib());
    // An existing copy outside the library folder is never loaded.
    QTemporaryDir outside;
    // A real, loadable copy outside the library folder makes a failed load show the path was
    // refused, not merely absent.
    QVERIFY(QFile::copy(suite_.installTestLibrary(QStringLiteral("Lumbrae.so")), outside.filePath(QStringLiteral("Lumbrae.dll"))));
    name.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    shown.replace(QStringLiteral("%OUTSIDE%"), outside.path());
    // Removes the copy in the library folder so neither row can find one there.
    QFile::remove(lib() + QStringLiteral("/Lumbrae.so"));
    // Captures message boxes instead of showing them.
    hv::ui::ScopedMessageResponder boxes;
    TNvCrystalEx cr(name);
    QVERIFY(!cr.DLLLoaded());
    // The constructor reports the failure once, as an error box, instead of throwing.
    QCOMPARE(boxes.texts(), QStringList{shown + QStringLiteral(" Could not be loaded.")});
    QCOMPARE(boxes.requests().at(0).kind, hv::ui::MsgKind::Error);
    const QString error = shown + QStringLiteral(" Could not be loaded.");
    // After a failed load every call, setters included, throws the same text.
    QCOMPARE(expectError([&] { cr.SetShowSummary(false); }), error);
    QCOMPARE(expectError([&] { cr.SetSelectPrinter(false); }), error);
    QCOMPARE(expectError([&] { cr.PassParamsAndOpen(nullptr, {}, QStringLiteral("x"), QString(), QVariant()); }), error);
    QCOMPARE(expectError([&] { cr.CancelViewer(); }), error);
    QCOMPARE(expectError([&] { cr.DeleteReport(QStringLiteral("x")); }), error);
    // Still one box: the later calls throw without showing any more.
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(!LoadedDouble::loaded(outside.filePath(QStringLiteral("Lumbrae.dll"))));
  }
};

QTEST_MAIN(TestNvCrystalEx)
#include "test_nvcrystalex.moc"
