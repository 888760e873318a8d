// The issued-property report of the booking in use (current or released):
// the items grouped by the minute they were issued, returned items, the
// audit row, the signature step and a holder freed after its print.
#include <QPushButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/settings/dmsharedini.h"
#include "inmatedetails_fixture.h"
#include "platform/report/document.h"
#include "platform/ui/messagebox.h"
#include "reports/dmSignatures.h"
#include "reports/fmSignatureReporting.h"
#include "reports/issuedprop/dmKRInmateDetailsIssuedPropertyReport.h"
#include "support/uitest.h"

using namespace inmate_test;

namespace {
// Keys of the configured jumpsuit, towel and blanket items and of the jumpsuit's size L, stored as
// item and size foreign keys.
const QString kJumpsuit = QStringLiteral("2yobn3BBXCgAbzlu8Y0Nqc");
const QString kTowel = QStringLiteral("11FqoPyo{5Oef7AqxBGa9I");
const QString kBlanket = QStringLiteral("M3ep4GdrjHn0aD|VwRcCrb");
const QString kSizeL = QStringLiteral("1lWXQoxfj8JKy1VHO8csAs");
}  // namespace

class TestIssuedPropertyReport : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  QString bookNo;

  // Writes one row with quantity 1 issued by '9001'; a returned row also gets '9001' as receiver,
  // and receivedOn may stay null, so an item can be returned without a received date.
  void issue(const QString &key, const QString &item, const QVariant &size, const QDateTime &on, bool returned,
             const QVariant &receivedOn = {}) {
    s->exec(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, CfgIssuePropFKey, CfgIssuePropSizeFKey, Returned, Quantity, "
                           "IssuedOn, IssuedByPerNo, ReceivedOn, ReceivedByPerNo, UniqueKey) VALUES (:B, :I, :S, :R, 1, "
                           ":T, '9001', :O, :P, :K)"),
            {{"B", bookNo}, {"I", item}, {"S", size}, {"R", returned ? 1 : 0}, {"T", on}, {"O", receivedOn},
             {"P", returned ? QVariant(QStringLiteral("9001")) : QVariant()}, {"K", key}});
  }
  // Builds the global report holder, runs the report, then frees it;
  // aFreedHolderLeavesTheSignatureStore shows that the global is null afterwards.
  void generate() {
    dtmKRInmateDetailsIssuedPropertyReport = new TdtmKRInmateDetailsIssuedPropertyReport();
    dtmKRInmateDetailsIssuedPropertyReport->GenerateKRInmateDetailsIssuedPropertyReport();
    delete dtmKRInmateDetailsIssuedPropertyReport;
  }
  // Counts the audit entries for this report, keyed by booking number and the module's xsKRMNINO.
  int audit() {
    return s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRISSUEDPROP' AND NOTE2 = "
                                   "'Inmate Reports, Issued Property' AND EVENT = 17 AND KEY1 = :B AND KEY2 = :E"),
                    {{"B", bookNo}, {"E", s->karrow().xsKRMNINO}});
  }
  // Opens a current or released demo booking and removes its issued rows, so each test controls
  // every printed item.
  void open(bool released) {
    bookNo = s->demoBooking(released);
    s->openBooking(bookNo, released);
    s->exec(QStringLiteral("DELETE FROM KRISSUEDPROP WHERE BookNo = :B"), {{"B", bookNo}});
  }
  // Returns, with whitespace collapsed, each line of text containing part, in page order.
  static QStringList linesWith(const QString &text, const QString &part) {
    QStringList out;
    for (const QString &line : text.split(u'\n'))
      if (line.contains(part)) out << line.simplified();
    return out;
  }

 private slots:
  // Tests call open themselves, since the booking kind differs between them.
  void init() { s = std::make_unique<InmateSuite>(); }
  void cleanup() { s.reset(); }

  void itemsIssuedTogetherPrintInOneGroup_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("current booking") << false;
    QTest::newRow("released booking") << true;
  }
  void itemsIssuedTogetherPrintInOneGroup() {
    QFETCH(bool, released);
    open(released);
    const QDate day(2024, 3, 1);
    issue(QStringLiteral("ISSUED-1-000000000000A"), kJumpsuit, kSizeL, QDateTime(day, QTime(10, 15, 20)), false);
    // The blanket is returned without a received date; the towel below is returned with one, on
    // 3/4/2024 at 9:00.
    issue(QStringLiteral("ISSUED-2-000000000000A"), kBlanket, {}, QDateTime(day, QTime(10, 15, 50)), true);
    issue(QStringLiteral("ISSUED-3-000000000000A"), kTowel, {}, QDateTime(day, QTime(11, 40, 0)), true,
          QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    PreviewCatcher catcher;
    // Only the current-booking row saves a screenshot.
    if (!released) catcher.screenshot = QStringLiteral("issued-property");
    hv::ui::ScopedMessageResponder answers;
    generate();
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(int(catcher.docs.size()), 1);
    const QString text = catcher.pageText();
    // 10:15:20 and 10:15:50 are one group, 11:40 another.
    QCOMPARE(linesWith(text, QStringLiteral("Issued On:")).size(), 2);
    QVERIFY2(text.contains(QStringLiteral("Issued Property Report")), qPrintable(text));
    // The returned blanket was received on an unknown day; the jumpsuit is
    // still out; the towel came back on 3/4/2024.
    QVERIFY2(linesWith(text, QStringLiteral("Blanket")).value(0).contains(QStringLiteral("Unknown")), qPrintable(text));
    QVERIFY2(!linesWith(text, QStringLiteral("Jumpsuit")).value(0).contains(QStringLiteral("Unknown")), qPrintable(text));
    QVERIFY2(linesWith(text, QStringLiteral("Jumpsuit")).value(0).contains(QStringLiteral("[ ]")), qPrintable(text));
    QVERIFY2(linesWith(text, QStringLiteral("Towel")).value(0).contains(QStringLiteral("03/04/2024")), qPrintable(text));
    QVERIFY(text.contains(bookNo));
    QVERIFY(text.contains(QStringLiteral("Inmate Signature")));
    QVERIFY(!text.contains(QStringLiteral("Witness Signature")));
    // Each generation writes exactly one audit entry.
    QCOMPARE(audit(), 1);
    // The report closes both shared module queries after it has used them.
    QVERIFY(!s->karrow().qryGeneric.active());
    QVERIFY(!s->karrow().qryGeneric2.active());
  }

  void noIssuedProperty() {
    open(false);
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    generate();
    // With no rows there is a message, no preview and no audit entry.
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("No issued property was found for this inmate.")});
    QCOMPARE(int(catcher.docs.size()), 0);
    QCOMPARE(audit(), 0);
  }

  void aFailureIsShownAndTheQueriesClosed() {
    open(false);
    // Without the table the report's query fails; the failure is shown once as a warning, and the
    // shared queries still end up closed.
    s->exec(QStringLiteral("DROP TABLE KRISSUEDPROP"));
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    generate();
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY(answers.texts().first().endsWith(QStringLiteral(
        " / procedure: TdtmKRInmateDetailsIssuedPropertyReport.GenerateKRInmateDetailsIssuedPropertyReport")));
    QCOMPARE(answers.requests().first().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(int(catcher.docs.size()), 0);
    QVERIFY(!s->karrow().qryGeneric.active());
    QVERIFY(!s->karrow().qryGeneric2.active());
  }

  // With signatures captured for the report, a current booking goes to the
  // signature window; a released one prints.
  void signatureStep_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("signing");
    QTest::newRow("current booking") << false << true;
    QTest::newRow("released booking") << true << false;
  }
  void signatureStep() {
    QFETCH(bool, released);
    QFETCH(bool, signing);
    open(released);
    issue(QStringLiteral("ISSUED-1-000000000000B"), kTowel, {}, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), false);
    // Turns on signature capture, which sends a current booking to the signature window.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), true);
    PreviewCatcher catcher;
    bool windowShown = false;
    // Cancels the signature window when it opens and ignores other modal windows; the wait is
    // longer when the window is expected.
    hv::test::whenModal(
        [&windowShown](QWidget *w) {
          auto *form = qobject_cast<TfrmSignatureReporting *>(w);
          if (!form) return;
          windowShown = true;
          form->btnCancel->click();
        },
        nullptr, signing ? 5000 : 300);
    generate();
    QCOMPARE(windowShown, signing);
    QCOMPARE(int(catcher.docs.size()), signing ? 0 : 1);
    // The signature set is attached to this booking.
    if (signing) QCOMPARE(Signatures().AttachedToFKey(), bookNo);
    // The audit entry is written on both paths.
    QCOMPARE(audit(), 1);
  }

  // A holder freed after its print takes its signature sets out of the
  // signature store.
  void aFreedHolderLeavesTheSignatureStore() {
    open(false);
    issue(QStringLiteral("ISSUED-1-000000000000C"), kTowel, {}, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), false);
    const auto live = registeredSignatureSets;
    const int before = live();
    PreviewCatcher catcher;
    dtmKRInmateDetailsIssuedPropertyReport = new TdtmKRInmateDetailsIssuedPropertyReport();
    // Building the holder registers three signature sets.
    QCOMPARE(live(), before + 3);
    dtmKRInmateDetailsIssuedPropertyReport->GenerateKRInmateDetailsIssuedPropertyReport();
    delete dtmKRInmateDetailsIssuedPropertyReport;
    // Deleting the holder also clears the global pointer.
    QVERIFY(dtmKRInmateDetailsIssuedPropertyReport == nullptr);
    QCOMPARE(live(), before);
    // Clearing the store afterwards changes nothing, so no freed set was left in it.
    Signatures().ClearSignatures();
    QCOMPARE(live(), before);
  }
};

QTEST_MAIN(TestIssuedPropertyReport)
#include "test_issuedpropertyreport.moc"
