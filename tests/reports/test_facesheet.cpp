// The face sheet holder on demo bookings: the header statement with the
// person's current address and birth place, the computed texts, the SSN
// setting, the signatures, and a holder freed after its print.
#include <QTest>

#include <QBuffer>
#include <QImage>

#include "booking_data/dmKarrow.h"
#include "foundation/settings/dmsharedini.h"
#include "inmatedetails_fixture.h"
#include "platform/report/document.h"
#include "platform/ui/messagebox.h"
#include "reports/dmSignatures.h"
#include "reports/facesheet/dmKRInmateDetailsFaceSheet.h"
#include "reports/inmatedetails/inmatedetails.h"

using namespace inmate_test;

// Drives the face sheet holder the way the record view does. It is created through the global
// dtmKRInmateDetailsFaceSheet, printed into a caught preview and freed in cleanup.
class TestFaceSheet : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  // `bookNo` is the booking being printed. `person` is its xsKRMNINO, the ECSOID under which
  // person index rows are written.
  QString bookNo, person;

  // The record view's steps for the face sheet: the holder, the header
  // statement on the scratch query, the header pipeline, the print.
  QString print(bool released = false, const std::function<void(TdtmKRInmateDetailsFaceSheet &)> &before = {}) {
    TdtmKarrow &k = s->karrow();
    // Created anew on each call and freed by freeHolder, which cleanup always runs.
    dtmKRInmateDetailsFaceSheet = new TdtmKRInmateDetailsFaceSheet();
    // A released booking reads its header from KRHISTO and a current one from KARROW, both through
    // the booking module's scratch query.
    TdtmKRInmateDetailsFaceSheet::OpenHeader(k.qryGeneric, released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW"),
                                             k.xsFacilityID, bookNo);
    dtmKRInmateDetailsFaceSheet->ppKarrow.setDataSet(&k.qryGeneric);
    // Runs after the holder is set up and before the print, so a test can add rows, such as a
    // signature, that the print will read.
    if (before) before(*dtmKRInmateDetailsFaceSheet);
    dtmKRInmateDetailsFaceSheet->rptKarrow.print();
    // Always returns an empty string; results are read from the caught preview or the holder.
    return {};
  }
  void freeHolder() {
    // The tests expect the global to read null after this delete.
    delete dtmKRInmateDetailsFaceSheet;
    // Closes the scratch query so the next print reopens it on fresh data.
    s->karrow().qryGeneric.close();
  }
  void setCurrentAddress(const QVariant &house, const QVariant &quad, const QVariant &street, const QVariant &suite,
                         const QVariant &city, const QVariant &state, const QVariant &zip) {
    // Removes every address of the person first. This leaves exactly one current address and keeps
    // the fixed UNIQUEKEY from clashing when a test writes again.
    s->execMni(QStringLiteral("DELETE FROM MNI_ADD WHERE ECSOID = :E"), {{"E", person}});
    s->execMni(QStringLiteral("INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, CURRENTADD, "
                              "UNIQUEKEY) VALUES (:E, :H, :Q, :S, :U, :C, :T, :Z, 1, 'ADDRESS-KEY-0000000001')"),
               {{"E", person}, {"H", house}, {"Q", quad}, {"S", street}, {"U", suite}, {"C", city}, {"T", state}, {"Z", zip}});
  }
  static QString lineWith(const QString &text, const QString &part) {
    for (const QString &line : text.split(u'\n'))
      if (line.contains(part)) return line.simplified();
    return {};
  }

 private slots:
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    // The person number comes from the opened booking, so it must be read after openBooking.
    person = s->karrow().xsKRMNINO;
  }
  void cleanup() {
    freeHolder();
    s.reset();
  }

  void printsTheBookingWithItsPersonIndexData_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("current booking") << false;
    QTest::newRow("released booking") << true;
  }
  void printsTheBookingWithItsPersonIndexData() {
    QFETCH(bool, released);
    // The released row swaps in a released booking and its person before any rows are written.
    if (released) {
      bookNo = s->demoBooking(true);
      s->openBooking(bookNo, true);
      person = s->karrow().xsKRMNINO;
    }
    // The suite is "4 " with a trailing blank. The printed line trims it: "12" "N" "MAIN ST" then
    // "APT. 4".
    setCurrentAddress("12", "N", "MAIN ST", "4 ", "ASHBY", "OH", "45722");
    s->execMni(QStringLiteral("UPDATE MNI SET B_CITY = 'MARLOW', B_STATE = 'KY', B_COUNTY = 'HALVERN' WHERE ECSOID = :E"),
               {{"E", person}});
    PreviewCatcher catcher;
    if (!released) catcher.screenshot = QStringLiteral("face-sheet");
    print(released);
    QCOMPARE(int(catcher.docs.size()), 1);
    QCOMPARE(catcher.docs[0]->pageCount(), 1);
    const QString text = catcher.pageText();
    QCOMPARE(lineWith(text, QStringLiteral("Address ")), QStringLiteral("Address : 12 N MAIN ST APT. 4"));
    QVERIFY2(lineWith(text, QStringLiteral("City, State Zip:")).contains(QStringLiteral("ASHBY, OH 45722")),
             qPrintable(text));
    QVERIFY2(lineWith(text, QStringLiteral("Place of Birth:")).contains(QStringLiteral("MARLOW, KY")), qPrintable(text));
    QVERIFY2(lineWith(text, QStringLiteral("County:")).contains(QStringLiteral("HALVERN")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("BOOKING INFORMATION")));
    QVERIFY(text.contains(bookNo));
    QVERIFY(text.contains(person));
    // The two bar codes: rows of bars.
    int bars = 0;
    // Counts narrow rectangles (under 2 wide) with a top between 40 and 55. More than 40 of them
    // can only come from the bars of the bar codes.
    for (const auto &p : catcher.docs[0]->pages[0].items)
      if (p.kind == hv::report::Primitive::Kind::Rect && p.rect.top() > 40 && p.rect.top() < 55 && p.rect.width() < 2) ++bars;
    QVERIFY2(bars > 40, qPrintable(QString::number(bars)));
  }

  void addressLines_data() {
    QTest::addColumn<QVariantList>("address");  // house, quad, street, suite, city, state, zip
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cityLine");
    QTest::newRow("all parts") << QVariantList{"12", "N", "MAIN ST", "4 ", "ASHBY", "OH", "45722"}
                               << "12 N MAIN ST APT. 4" << "ASHBY, OH 45722";
    // Null quadrant and suite leave no gaps: "800 OAK AVE". The padded city " TULLY " prints
    // trimmed.
    QTest::newRow("no quadrant, no suite") << QVariantList{"800", QVariant(), "OAK AVE", QVariant(), " TULLY ", "OH", "45761"}
                                           << "800 OAK AVE" << "TULLY, OH 45761";
    // With city, state and zip all null, only the separators remain: a comma followed by two
    // blanks.
    QTest::newRow("empty city, state and zip") << QVariantList{"5", QVariant(), "ELM ST", QVariant(), QVariant(), QVariant(),
                                                               QVariant()}
                                               << "5 ELM ST" << ",  ";
  }
  void addressLines() {
    QFETCH(QVariantList, address);
    QFETCH(QString, line);
    QFETCH(QString, cityLine);
    setCurrentAddress(address[0], address[1], address[2], address[3], address[4], address[5], address[6]);
    PreviewCatcher catcher;
    print();
    // The computed texts are read from the holder after the print, so the holder must still be
    // alive here.
    QCOMPARE(dtmKRInmateDetailsFaceSheet->AddressText(), line);
    QCOMPARE(dtmKRInmateDetailsFaceSheet->CityStateZipText(), cityLine);
  }

  // The address comes from the person index: without a current address
  // the lines are empty even though the booking row has one.
  void noCurrentAddressInThePersonIndex() {
    // The booking row has a street of its own, which shows that the sheet does not take its
    // address from KARROW.
    QVERIFY(!s->scalar(QStringLiteral("SELECT STREET FROM KARROW WHERE BOOKNO = :B"), {{"B", bookNo}}).toString().isEmpty());
    s->execMni(QStringLiteral("UPDATE MNI_ADD SET CURRENTADD = 0 WHERE ECSOID = :E"), {{"E", person}});
    PreviewCatcher catcher;
    print();
    QCOMPARE(dtmKRInmateDetailsFaceSheet->AddressText(), QString());
    QCOMPARE(dtmKRInmateDetailsFaceSheet->CityStateZipText(), QStringLiteral(",  "));
    // The label prints with nothing after it; simplified() drops the padding.
    QCOMPARE(lineWith(catcher.pageText(), QStringLiteral("Address ")), QStringLiteral("Address :"));
  }

  void cellNotAssigned() {
    s->exec(QStringLiteral("UPDATE KARROW SET CELLNO = NULL WHERE BOOKNO = :B"), {{"B", bookNo}});
    PreviewCatcher catcher;
    print();
    QVERIFY2(lineWith(catcher.pageText(), QStringLiteral("Cell Assigned:")).endsWith(QStringLiteral("Cell not assigned.")),
             qPrintable(catcher.pageText()));
  }

  void ssnSetting_data() {
    // An empty setting writes nothing, so the sheet falls back on its default, which shows the
    // SSN.
    QTest::addColumn<QString>("setting");  // empty: no setting
    QTest::addColumn<bool>("shown");
    QTest::newRow("no setting") << QString() << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
  }
  void ssnSetting() {
    QFETCH(QString, setting);
    QFETCH(bool, shown);
    if (!setting.isEmpty())
      dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("ShowSSNOnFaceSheet"),
                                      setting == QLatin1String("True"));
    const QString ssn = s->scalar(QStringLiteral("SELECT SSN FROM KARROW WHERE BOOKNO = :B"), {{"B", bookNo}}).toString();
    PreviewCatcher catcher;
    print();
    const QString text = catcher.pageText();
    QCOMPARE(text.contains(QStringLiteral("SSN    :")), shown);
    // The demo booking may have no SSN, in which case only the label is checked.
    if (!ssn.isEmpty()) QCOMPARE(text.contains(ssn), shown);
    hv::report::Report &r = dtmKRInmateDetailsFaceSheet->rptKarrow;
    // Without the SSN the date of birth takes its place.
    QCOMPARE(r.findItem(QStringLiteral("ppLabelDOB"))->geometry().left() ==
                 r.findItem(QStringLiteral("ppLabelSSN"))->geometry().left(),
             !shown);
    QCOMPARE(r.findItem(QStringLiteral("ppDBTDOB"))->geometry().left() ==
                 r.findItem(QStringLiteral("ppDBTSSN"))->geometry().left(),
             !shown);
    QVERIFY(text.contains(QStringLiteral("DOB:")));
  }

  void obtsLabel_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("label");
    QTest::newRow("no setting") << QString() << "OBTS:";
    // The site's IDOther1 string replaces "OBTS", with the colon added after it.
    QTest::newRow("site's own name") << "Tracking No" << "Tracking No:";
  }
  void obtsLabel() {
    QFETCH(QString, setting);
    QFETCH(QString, label);
    if (!setting.isEmpty())
      dtmSharedINI->WriteStringValue(QStringLiteral("JailUserStrings"), QStringLiteral("IDOther1"), setting);
    PreviewCatcher catcher;
    print();
    QVERIFY2(lineWith(catcher.pageText(), label).startsWith(label), qPrintable(catcher.pageText()));
  }

  void witnessSignatureHiddenByDefault() {
    PreviewCatcher catcher;
    print();
    // The booking module does not show witness signatures by default, so the sheet has no witness
    // block.
    QVERIFY(!s->karrow().ShowWitnessSignatures());
    const QString text = catcher.pageText();
    QVERIFY(text.contains(QStringLiteral("Defendant Signature")));
    QVERIFY(text.contains(QStringLiteral("Officer Signature")));
    QVERIFY(!text.contains(QStringLiteral("Witness Signature")));
  }

  void capturedDefendantSignatureReplacesTheFrame_data() {
    QTest::addColumn<bool>("signed_");
    QTest::newRow("not signed") << false;
    QTest::newRow("signed") << true;
  }
  void capturedDefendantSignatureReplacesTheFrame() {
    QFETCH(bool, signed_);
    PreviewCatcher catcher;
    print(false, [signed_](TdtmKRInmateDetailsFaceSheet &h) {
      if (!signed_) return;
      // A blank monochrome pad image, saved as a BMP and added as the inmate signature row before
      // the print.
      QImage pad(422, 74, QImage::Format_Mono);
      pad.fill(1);
      QByteArray bmp;
      QBuffer buffer(&bmp);
      buffer.open(QIODevice::WriteOnly);
      pad.save(&buffer, "BMP");
      h.dsBookInmateSig.addRow({QStringLiteral("SIG-KEY"), QStringLiteral("ATT-KEY"), 1, 1, bmp});
    });
    // The empty signature frame is drawn only while no signature row exists.
    QCOMPARE(dtmKRInmateDetailsFaceSheet->rptKarrow.findItem(QStringLiteral("ShapeBookInmateSig"))->isVisible(), !signed_);
  }

  void customReportText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    // The plain row prints as written; the rich text row prints with its tags removed.
    QTest::newRow("plain text") << "Property not claimed within 30 days is destroyed." << "Property not claimed within 30 days is destroyed.";
    QTest::newRow("rich text") << "<p>Keep this sheet with the <b>booking file</b>.</p>" << "Keep this sheet with the booking file.";
  }
  void customReportText() {
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // Adds one custom text for the face sheet at position 1; the sheet prints it.
    s->execCfg(QStringLiteral("INSERT INTO CFGCustomReportText (OwnerModule, ReportName, Pos, ReportText, UniqueKey) "
                              "VALUES ('Jail', 'Face Sheet', 1, :T, '28Aph|OiqBzaNmjNDn70{P')"),
               {{"T", text}});
    PreviewCatcher catcher;
    print();
    QVERIFY2(catcher.pageText().contains(printed), qPrintable(catcher.pageText()));
  }

  // A text that cannot be read is reported with its handler; the sheet
  // still prints.
  void aFailingTextIsReportedAndTheSheetPrints() {
    // Dropping the table makes each custom text read fail while the sheet is printing.
    s->execCfg(QStringLiteral("DROP TABLE CFGCustomReportText"));
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder answers;
    print();
    QCOMPARE(int(catcher.docs.size()), 1);
    QVERIFY(!answers.texts().isEmpty());
    for (const QString &t : answers.texts())
      QVERIFY2(t.endsWith(QStringLiteral(" / procedure: TdtmKRInmateDetailsFaceSheet.ppCustomReportTextPrint")), qPrintable(t));
    // Even with that failure, the sheet still prints its booking.
    QVERIFY(catcher.pageText().contains(bookNo));
  }

  // A holder freed after its print takes its signature sets out of the
  // signature store.
  void aFreedHolderLeavesTheSignatureStore() {
    // `live` reports how many signature sets the store currently holds.
    const auto live = registeredSignatureSets;
    const int before = live();
    PreviewCatcher catcher;
    print();
    // The face sheet's print registers three signature sets.
    QCOMPARE(live(), before + 3);
    freeHolder();
    QVERIFY(dtmKRInmateDetailsFaceSheet == nullptr);
    QCOMPARE(live(), before);
    // A refresh of the store brings back none of the freed sets.
    Signatures().ClearSignatures();  // refreshes the registered sets: none of the freed ones
    QCOMPARE(live(), before);
  }
};

QTEST_MAIN(TestFaceSheet)
#include "test_facesheet.moc"
