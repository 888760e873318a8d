// Every text of the seven movement report layouts keeps clear of its
// neighbours, on the screen (the preview) and in a PDF file alike: a label
// never runs into its value. The faces the layouts name print with the
// standard widths on every device.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTest>

#include "movement/reports/fmHalvernReports.h"
#include "platform/report/devices.h"
#include "platform/report/pdffile.h"
#include "platform/ui/messagebox.h"
#include "reports_fixture.h"
#include "support/reportdevices.h"

using hv::test::addBooking;
using hv::test::addMove;
using hv::test::Move;
using Cmd = TMoveReportCommand;
using namespace hv::report;

Q_DECLARE_METATYPE(TMoveReportCommand)

namespace {

const QString kFacility = QStringLiteral("MAIN");
const QDate kFrom(2024, 3, 12), kTo(2024, 3, 14);
const QTime kFromTime(8, 0), kToTime(17, 0);
// The least room between two texts of one line, in millimetres.
constexpr double kGapMm = 0.5;

}  // namespace

class TestReportTextSpacing : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::ReportSuite> suite;
  std::unique_ptr<TMoveReportCommands> commands;

 private slots:
  void initTestCase() {
    suite = std::make_unique<hv::test::ReportSuite>();
    commands = std::make_unique<TMoveReportCommands>(suite->environment(kFacility));
    // A booking with values as long as their columns take in every field
    // a layout prints: they wrap within their places.
    addBooking(*suite, QStringLiteral("KARROW"), QStringLiteral("HCSO26KRN000212"), QStringLiteral("WASHINGTON-MONTGOME"),
               QStringLiteral("MAXIMILIANWWWWW"), false);
    Move m{QStringLiteral("HCSO26KRN000212"), QStringLiteral("MOV0001"), QStringLiteral("2024-03-13"),
           QStringLiteral("10:00:00"), QStringLiteral("FIRST APPEARANCE COURTROOM 4B")};
    m.court = QStringLiteral("HALVERN COUNTY MUNICIPAL COURT OF COMMON PLEAS DIV");
    m.judge = QStringLiteral("HON. WILHELMINA MACD");
    m.vehicle = QStringLiteral("VAN 12 WCH");
    m.city = QStringLiteral("WESTHALVRN");
    m.state = QStringLiteral("WW");
    m.firstAppear = QStringLiteral("1");
    m.comments = QStringLiteral("Escort two officers.");
    addMove(*suite, m);
    Move unscheduled{QStringLiteral("HCSO26KRN000212"), QStringLiteral("MOV0002"), {}, {},
                     QStringLiteral("MEDICAL CLINIC EXAMINATION ROOM")};
    // Requested on a date of two-digit month and day, in the evening: the
    // widest date and time the request column shows.
    unscheduled.entryDate = QStringLiteral("2026-11-29 00:00:00");
    unscheduled.entryTime = QStringLiteral("1899-12-30 18:54:00");
    addMove(*suite, unscheduled);
  }
  void cleanupTestCase() {
    commands.reset();
    suite.reset();
  }

  // The names the layouts use print in faces with the standard fonts'
  // widths (Helvetica, Times, Courier: thousandths of the size).
  void facesPrintWithTheStandardWidths_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("Arial bold") << "Arial" << true << "Booking No:" << 5944;
    QTest::newRow("Arial") << "Arial" << false << "Move Number" << 6279;
    QTest::newRow("Arial, destination") << "Arial" << false << "Destination" << 5002;
    QTest::newRow("Times New Roman") << "Times New Roman" << false << "Court" << 2278;
    QTest::newRow("Courier New") << "Courier New" << false << "MOV0001" << 4200;
  }
  void facesPrintWithTheStandardWidths() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(int, width);
    Report r;  // the engine sets the faces up
    QFont f(family);
    f.setBold(bold);
    f.setPixelSize(1000);
    f.setHintingPreference(QFont::PreferNoHinting);
    QVERIFY2(!QFontInfo(f).family().contains(QLatin1String("DejaVu")), qPrintable(QFontInfo(f).family()));
    QVERIFY2(qAbs(QFontMetricsF(f).horizontalAdvance(text) - width) < 3,
             qPrintable(QStringLiteral("%1: %2").arg(QFontInfo(f).family()).arg(QFontMetricsF(f).horizontalAdvance(text))));
  }

  void noTextTouchesItsNeighbour_data() {
    QTest::addColumn<int>("command");  // -1: all movements of the inmate
    QTest::addColumn<QString>("layout");
    QTest::newRow("by date") << int(Cmd::ActiveDateTime) << "Inmate Movements";
    QTest::newRow("by destination") << int(Cmd::ActiveDestinationDateTime) << "Inmate Movements by Destination";
    QTest::newRow("first appearances by court") << int(Cmd::FirstAppearActiveByCourt) << "First Appearances by Court";
    QTest::newRow("first appearances by destination")
        << int(Cmd::FirstAppearActiveByDestination) << "First Appearances by Destination";
    QTest::newRow("unscheduled") << int(Cmd::ActiveUnscheduled) << "Unscheduled Inmate Moves";
    QTest::newRow("inmate") << -1 << "Movements of an Inmate";
    QTest::newRow("grouped") << int(Cmd::ActiveAllDestinations) << "Inmate Movements by Movement";
  }
  void noTextTouchesItsNeighbour() {
    QFETCH(int, command);
    QFETCH(QString, layout);
    hv::ui::ScopedMessageResponder answers;
    hv::test::PreviewCatcher catcher;
    if (command < 0) {
      commands->PrintAll(TSelectedMove{QStringLiteral("HCSO26KRN000212"), QStringLiteral("MNI"), QStringLiteral("MOV0001"),
                                       {}, {}, {}, {}});
    } else {
      const Cmd c = Cmd(command);
      if (c != Cmd::ActiveUnscheduled)
        hv::test::answerRangeDialog(kFrom, kFromTime, kTo, kToTime,
                                    c == Cmd::ActiveDestinationDateTime ? QStringLiteral("FIRST APPEARANCE") : QString());
      commands->Execute(c);
    }
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(u'\n')));
    QCOMPARE(catcher.printed.size(), 1);
    const Document &doc = *catcher.printed.front().doc;
    QCOMPARE(catcher.printed.front().name, layout);
    QVERIFY(doc.text().contains(QStringLiteral("HCSO26KRN000212")));

    // The preview and the printer: the screen's fonts.
    const hv::test::ReportDevices devices;
    const QStringList onScreen = touchingTexts(doc, devices.screen(), kGapMm);
    QVERIFY2(onScreen.isEmpty(), qPrintable(onScreen.join(u'\n')));
    // A PDF file.
    const QStringList inPdf = touchingTexts(doc, devices.pdf(), kGapMm);
    QVERIFY2(inPdf.isEmpty(), qPrintable(inPdf.join(u'\n')));
  }
};

QTEST_MAIN(TestReportTextSpacing)
#include "test_reporttextspacing.moc"
