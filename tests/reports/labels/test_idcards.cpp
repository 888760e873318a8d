// ID cards from the Identifications menu and the four card holders: the
// template chooses the card (only "LANDSCAPE" exactly is the horizontal
// one), the printer kind its paper; the template's colour (stored with red
// in the low byte), title and margins in inches; each kind's message when
// no booking matches; every unreleased booking of the facility in name
// order; the identification number the site's settings choose.
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "booking_data/dmKarrow.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "labels_fixture.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "reports/labels/dmInmateTag.h"
#include "reports/labels/identificationsmenu.h"
#include "support/uitest.h"

using namespace labels_test;

namespace {

// Millimetres per inch. Template margins are stored in inches and the document is measured in
// millimetres, so a 0.2 inch left margin is expected at 0.2 × 25.4 = 5.08.
constexpr double kInch = 25.4;
// 0x0080C0FF as the configuration stores it: red FF, green C0, blue 80.
constexpr int kOrange = 0x0080C0FF;
// kOrange read back with red taken from the low byte. The title strip's brush must equal this
// colour.
const QColor kOrangeRgb(0xFF, 0xC0, 0x80);

// Chooses the template with that title in the template dialog once it is
// up (a null title cancels).
void chooseTemplate(const QString &title) {
  // The handler acts on the next modal widget that is shown, so it must be armed before the menu
  // action that opens the template lookup.
  hv::test::whenModal([title](QWidget *w) {
    auto *d = qobject_cast<hv::ui::LookupDialog *>(w);
    QVERIFY(d);
    // Only a null QString cancels. An empty but non-null title would still be typed and Return
    // pressed.
    if (title.isNull()) {
      d->reject();
      return;
    }
    // Types the title into the lookup's search edit and presses Return to accept it.
    QTest::keyClicks(d->searchEdit(), title);
    QTest::keyClick(d->searchEdit(), Qt::Key_Return);
  });
}

// Deletes the holders the menu may leave behind. Deleting a null pointer does nothing, so holders
// that were never made are harmless here.
void freeHolders() {
  delete dtmInmateTagHorzForIDCardPrinter;
  delete dtmInmateTagVertForIDCardPrinter;
  delete dtmInmateTagHorzForDeskjet;
  delete dtmInmateTagVertForDeskjet;
}

}  // namespace

// Each test gets a fresh LabelSuite that shows its current booking, a parent window for the menu
// and three test templates. Cleanup frees the card holders before it drops the window and the
// suite.
class TestIdCards : public QObject {
  Q_OBJECT
  std::unique_ptr<LabelSuite> s;
  // Parent widget for every menu under test.
  std::unique_ptr<QWidget> window;
  // The booking the suite shows. Its number, name, MNI number and facility are what the cards are
  // checked against.
  Booking b;

  // The card's name as last, first and middle. The trim drops the trailing space when there is no
  // middle name: last A, first B and an empty middle give "A, B".
  QString nameOf(const Booking &x) { return QStringLiteral("%1, %2 %3").arg(x.last, x.first, x.middle).trimmed(); }

 private slots:
  void init() {
    s = std::make_unique<LabelSuite>();
    b = s->currentBooking();
    // Stops at once when the suite has no current booking, since every later check reads b.
    QVERIFY(!b.bookNo.isEmpty());
    s->view(b);
    window = std::make_unique<QWidget>();
    // The three templates share one colour and the margins top 0.1, bottom 0.15, left 0.2 and
    // right 0.25 inch, so a swapped margin would show. They differ only in layout, and the third
    // layout is in lower case.
    s->execute(QStringLiteral(
        "INSERT INTO CFGINMATEIDTEMPLATES (TITLE, IDLAYOUT, ColorValue, MarginTop, MarginBottom, MarginLeft, MarginRight, "
        "UNIQUEKEY) VALUES ('TEST HORIZONTAL', 'LANDSCAPE', :c, 0.1, 0.15, 0.2, 0.25, 'TestTemplate0000000001'), "
        "('TEST VERTICAL', 'PORTRAIT', :c, 0.1, 0.15, 0.2, 0.25, 'TestTemplate0000000002'), "
        "('TEST LOWER CASE', 'landscape', :c, 0.1, 0.15, 0.2, 0.25, 'TestTemplate0000000003')"),
               {{"c", kOrange}});
  }
  // Frees the holders first, so the next init starts with none left from this test.
  void cleanup() {
    freeHolders();
    window.reset();
    s.reset();
  }

  // Paper is in millimetres. The card printer's 85.725 × 53.975 is 3.375 × 2.125 inches, swapped
  // for the vertical card. The other printer gets letter, 11 × 8.5 inches = 279.4 × 215.9, or its
  // upright form.
  void cardFromTemplate_data() {
    QTest::addColumn<bool>("cardPrinter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("card printer, horizontal") << true << "TEST HORIZONTAL" << QSizeF(85.725, 53.975) << true << "id-card-horizontal";
    QTest::newRow("card printer, vertical") << true << "TEST VERTICAL" << QSizeF(53.975, 85.725) << false << "id-card-vertical";
    QTest::newRow("card printer, \"landscape\" in lower case")
        << true << "TEST LOWER CASE" << QSizeF(53.975, 85.725) << false << "";
    QTest::newRow("letter, horizontal") << false << "TEST HORIZONTAL" << QSizeF(279.4, 215.9) << true << "";
    QTest::newRow("letter, vertical") << false << "TEST VERTICAL" << QSizeF(215.9, 279.4) << false << "";
  }
  void cardFromTemplate() {
    QFETCH(bool, cardPrinter);
    QFETCH(QString, title);
    QFETCH(QSizeF, paper);
    QFETCH(bool, horizontal);
    QFETCH(QString, screenshot);
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    previews.screenshot = screenshot;
    hv::ui::ScopedMessageResponder boxes;
    // The lookup handler is armed before the action for the chosen printer kind is triggered. The
    // card must then come out with no message box, as one preview of one page.
    chooseTemplate(title);
    (cardPrinter ? m.ForIDCardPrinter2 : m.ForDeskjetLaserPrinter2)->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    QCOMPARE(doc.pageSize(), paper);
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    for (const QString &part : {title, nameOf(b), b.bookNo, b.mniNo, QStringLiteral("Book No:"), QStringLiteral("MNI No:"),
                                QStringLiteral("Book Date:"), QStringLiteral("Book Time:"), GetAgencyInfo(QStringLiteral("NAME")).trimmed()})
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
    // The title strip in the template's colour, at the template's top and
    // left margins (inches).
    const hv::report::Primitive *strip = firstFilledShape(doc, 0);
    // Left margin 0.2 in = 5.08 mm; top margin 0.1 in = 2.54 mm.
    QVERIFY(strip);
    QCOMPARE(strip->brushColor, kOrangeRgb);
    QCOMPARE(strip->rect.left(), 0.2 * kInch);
    QCOMPARE(strip->rect.top(), 0.1 * kInch);
    // The holder of that kind is kept for the next card; no other is made.
    TdtmInmateTag *kept = cardPrinter ? (horizontal ? static_cast<TdtmInmateTag *>(dtmInmateTagHorzForIDCardPrinter)
                                                    : dtmInmateTagVertForIDCardPrinter)
                                      : (horizontal ? static_cast<TdtmInmateTag *>(dtmInmateTagHorzForDeskjet)
                                                    : dtmInmateTagVertForDeskjet);
    // The test expects the holder to carry the viewed booking's facility and the session's user
    // name, DEMO_FA.
    QVERIFY(kept);
    QCOMPARE(kept->xsFacilityID, b.facility);
    QCOMPARE(kept->xsKRUserName, QStringLiteral("DEMO_FA"));
    // Counts the non-null holder pointers. Exactly one shows that the action built the holder of
    // its own kind and no other.
    const int made = (dtmInmateTagHorzForIDCardPrinter ? 1 : 0) + (dtmInmateTagVertForIDCardPrinter ? 1 : 0) +
                     (dtmInmateTagHorzForDeskjet ? 1 : 0) + (dtmInmateTagVertForDeskjet ? 1 : 0);
    QCOMPARE(made, 1);
    // The horizontal card has its barcodes beside the picture; the vertical
    // one has its picture below them.
    QCOMPARE(kept->rptIDTag.name(), horizontal ? QStringLiteral("rptIDTagHorz") : QStringLiteral("rptIDTagVert"));
  }

  // Cancelling the template lookup prints nothing and tells nothing. It makes no card-printer
  // holder and leaves the templates table open.
  void templateDialogCancelled() {
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    chooseTemplate(QString());
    m.ForIDCardPrinter2Click();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(previews.documents.isEmpty());
    QVERIFY(!dtmInmateTagHorzForIDCardPrinter && !dtmInmateTagVertForIDCardPrinter);
    QVERIFY(dtmJAILCFG->tblCFGInmatesIDTemplates.active());
  }

  // A released booking is viewed, and its card is still expected to print with its own book
  // number.
  void releasedBookingPrintsFromHistory() {
    const Booking r = s->releasedBooking();
    QVERIFY(!r.bookNo.isEmpty());
    s->view(r);
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    chooseTemplate(QStringLiteral("TEST VERTICAL"));
    m.ForDeskjetLaserPrinter2Click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    QVERIFY(previews.documents.first()->pageText(0).contains(r.bookNo));
  }

  // Kinds 0 to 3 pick the holder in the switch below. Only the vertical card-printer holder words
  // its empty-result message differently.
  void noBookingOfTheFacility_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("horizontal, card printer") << 0 << "There are no inmates to print.";
    QTest::newRow("horizontal, letter") << 1 << "There are no inmates to print.";
    QTest::newRow("vertical, card printer") << 2 << "There are no records.";
    QTest::newRow("vertical, letter") << 3 << "There are no inmates to print.";
  }
  void noBookingOfTheFacility() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    std::unique_ptr<TdtmInmateTag> holder;
    switch (kind) {
      case 0: holder = std::make_unique<TdtmInmateTagHorzForIDCardPrinter>(); break;
      case 1: holder = std::make_unique<TdtmInmateTagHorzForDeskjet>(); break;
      case 2: holder = std::make_unique<TdtmInmateTagVertForIDCardPrinter>(); break;
      default: holder = std::make_unique<TdtmInmateTagVertForDeskjet>(); break;
    }
    holder->xsFacilityID = QStringLiteral("NONE");  // the booking is in another facility
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    // Asks for the viewed booking by number. Because the holder's facility matches no booking, it
    // must inform once, preview nothing and leave its query closed.
    holder->PrintTags(QStringLiteral("KARROW"), b.bookNo, QStringLiteral("T"), Qt::white, {}, false);
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Information);
    QVERIFY(previews.documents.isEmpty());
    QVERIFY(!holder->qryGeneric.active());
  }

  void noBookingThroughTheMenu() {
    // Changing the facility on the booking module gives the same empty result through the menu's
    // vertical card-printer path.
    s->karrow().xsFacilityID = QStringLiteral("NONE");
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    chooseTemplate(QStringLiteral("TEST VERTICAL"));
    m.ForIDCardPrinter2Click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no records.")});
    QVERIFY(previews.documents.isEmpty());
  }

  void everyUnreleasedBookingInNameOrder() {
    TdtmInmateTagVertForIDCardPrinter holder;
    holder.xsFacilityID = b.facility;
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    // "All" with no book number asks for every card of the facility. Each unreleased booking gets
    // its own page, ordered by last name and then first name.
    holder.InmateTagVertical(QStringLiteral("KARROW"), QString(), QStringLiteral("All"), Qt::white, {}, true);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    const int expected = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE FACICODE = :f AND IFNULL(NAMERELEAS, 0) = 0"),
                                   {{"f", b.facility}})
                             .toInt();
    // At least two bookings are needed for the page count and the order to mean anything.
    QVERIFY(expected > 1);
    const hv::report::Document &doc = *previews.documents.first();
    QCOMPARE(doc.pageCount(), expected);  // one card a page
    const QStringList first = s->row(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE FACICODE = :f AND IFNULL(NAMERELEAS, 0) = 0 "
                                                    "ORDER BY LNAME, FNAME LIMIT 1"),
                                     {{"f", b.facility}});
    QVERIFY(doc.pageText(0).contains(first.value(0)));
  }

  // Each row sets two shared settings, and when both are on the ICE number is shown. An empty
  // value stands for the booking's MNI number, which the test fills in from b.
  void identificationNumberBySettings_data() {
    QTest::addColumn<bool>("ice");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::newRow("neither") << false << false << "MNI No:" << "";
    QTest::newRow("ICE number") << true << false << "ICE No:" << "ICE-4471";
    QTest::newRow("phone PIN") << false << true << "Phone PIN:" << "80417";
    QTest::newRow("both: the ICE number") << true << true << "ICE No:" << "ICE-4471";
  }
  void identificationNumberBySettings() {
    QFETCH(bool, ice);
    QFETCH(bool, pin);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    if (value.isEmpty()) value = b.mniNo;
    // Both numbers are stored for the booking, so only the settings decide which one is shown.
    s->execute(QStringLiteral("UPDATE KARROW SET INSNUMBER = 'ICE-4471', InmatePhonePinNumber = '80417' WHERE BOOKNO = :b"),
               {{"b", b.bookNo}});
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("ShowICENumberOnIDCards"), ice);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("ShowPhonePinOnIDCards"), pin);
    TdtmInmateTagHorzForDeskjet holder;
    holder.xsFacilityID = b.facility;
    PreviewCatcher previews;
    holder.InmateTagHorizontal(QStringLiteral("KARROW"), b.bookNo, QStringLiteral("T"), Qt::white, {}, false);
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    const auto captions = textsOf(doc, 0, caption);
    const auto values = textsOf(doc, 0, value);
    QCOMPARE(captions.size(), 1);
    QCOMPARE(values.size(), 1);
    // The number starts a tenth of the caption's width after the caption.
    QVERIFY(values.first().rect.left() > captions.first().rect.left());
    QCOMPARE(values.first().rect.top(), captions.first().rect.top());
    // Exactly one caption appears; the other two must be absent.
    for (const QString &other : {QStringLiteral("MNI No:"), QStringLiteral("ICE No:"), QStringLiteral("Phone PIN:")})
      if (other != caption) QVERIFY(textsOf(doc, 0, other).isEmpty());
  }

  // NOTE1 is expected to be the module's name and USER_KEY the user's personnel number from the
  // users table. The keys, event, table and NOTE2 come from the call.
  void moduleAuditRow() {
    TdtmInmateTagHorzForIDCardPrinter holder;
    holder.xsKRUserName = QStringLiteral("DEMO_FA");
    hv::ui::ScopedMessageResponder boxes;
    holder.WriteReportsTransLog(b.bookNo, b.mniNo, etPrint, QStringLiteral("KARROW"), QStringLiteral("Test ID Card"),
                                QStringLiteral("K3"));
    QCOMPARE(boxes.texts(), QStringList());
    const QString perNo = s->scalar(QStringLiteral("SELECT PERNO FROM EMPMAST..USERS WHERE USERNAME = 'DEMO_FA'")).toString();
    QVERIFY(!perNo.isEmpty());
    QCOMPARE(s->row(QStringLiteral("SELECT KEY1, KEY2, KEY3, EVENT, EVENT_TABLE, NOTE1, NOTE2, USER_ID, USER_KEY FROM JAILTRANSLOG "
                                   "WHERE NOTE2 = 'Test ID Card'")),
             (QStringList{b.bookNo, b.mniNo, "K3", QString::number(int(etPrint)), "KARROW", "Karrow Module", "Test ID Card",
                          "DEMO_FA", perNo}));
  }

  void onlyTheBookingTablesAreRead() {
    TdtmInmateTagVertForDeskjet holder;
    holder.xsFacilityID = b.facility;
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    // The table argument is a booking table name followed by more SQL. It must not be read: one
    // warning that names the procedure is shown, and nothing is previewed.
    holder.InmateTagVertical(QStringLiteral("KARROW WHERE 1 = 1 --"), b.bookNo, QStringLiteral("T"), Qt::white, {}, false);
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    QVERIFY(boxes.texts().first().endsWith(QLatin1String(" / procedure: TdtmInmateTagVertForDeskjet.InmateTagVertical")));
    QVERIFY(previews.documents.isEmpty());
  }

  void failureFreesTheHoldersOfThatKind() {
    TInmateIdentificationsMenu m(window.get());
    // A card was printed before: its holder is kept.
    {
      PreviewCatcher previews;
      // The first print uses its own catcher, scoped to this block, and leaves the vertical
      // card-printer holder kept.
      chooseTemplate(QStringLiteral("TEST VERTICAL"));
      m.ForIDCardPrinter2Click();
      QVERIFY(dtmInmateTagVertForIDCardPrinter);
    }
    s->karrow().xsJailDataSourceInUse = nullptr;  // no booking to read
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    chooseTemplate(QStringLiteral("TEST HORIZONTAL"));
    m.ForIDCardPrinter2Click();
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    // The warning names the menu's procedure, not the holder's, and both card-printer holders are
    // freed, including the one kept from before.
    QVERIFY(boxes.texts().first().endsWith(QLatin1String(" / Procedure : TfrmKRInmRecView.ForIDCardPrinter2Click")));
    QVERIFY(!dtmInmateTagVertForIDCardPrinter && !dtmInmateTagHorzForIDCardPrinter);
    QVERIFY(!dtmJAILCFG->tblCFGInmatesIDTemplates.active());
    QVERIFY(previews.documents.isEmpty());
  }
};

QTEST_MAIN(TestIdCards)
#include "test_idcards.moc"
