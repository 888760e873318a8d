// The Identifications menu's arm-band labels on a demo booking opened as
// the record window opens it: one item per label printer, the skip and
// count entries with their refusals, where the first label prints on a
// partly used sheet, the page checks, the printer's page and columns, and
// the audit row of a print.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "booking_data/dmKarrow.h"
#include "foundation/db/translog.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "labels_fixture.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "reports/labels/dmInmateIDLabelsForDeskjet.h"
#include "reports/labels/identificationsmenu.h"
#include "reports/labels/labelentrydialog.h"
#include "support/uitest.h"

using namespace labels_test;

namespace {

// Used as the printer's UniqueKey, which printerItem() looks up in the menu's key/action pairs.
const QString kSheet = QStringLiteral("3Dyq{54BSPimnvbkKzCQEk");  // demo "Sheet labels 3 across"
// The NOTE2 value that audits() and lastAudit() match for arm-band prints.
const QString kNote = QStringLiteral("Inmate Reports, Identifications, Inmate Tag Arm");
const QString kInvalid = QStringLiteral("Please Enter A Valid Number");
const QString kOnlyNine = QStringLiteral("You can only skip 9 labels.");
const QString kAborted = QStringLiteral("Printing process aborted by user.");
// Millimetres per inch; document coordinates and page sizes are compared in millimetres.
constexpr double kInch = 25.4;

// Answers the entry dialogs from a list: a text, or a null string for
// Cancel; records the prompts asked.
struct Entries {
  // Consumed from the front, one per dialog shown.
  QStringList answers;
  // Every prompt is recorded, including the one that gets cancelled.
  QStringList prompts;
  void install(TInmateIdentificationsMenu &m) {
    // The dialog's explanatory text, the second argument, is ignored.
    m.AskEntry = [this](const QString &prompt, const QString &, QString &value) {
      prompts << prompt;
      // Running out of answers also counts as Cancel.
      if (answers.isEmpty()) return false;
      const QString a = answers.takeFirst();
      // Only a null QString cancels; an empty but non-null "" is returned as an empty entry.
      if (a.isNull()) return false;
      value = a;
      return true;
    };
  }
};

}  // namespace

class TestArmBandLabels : public QObject {
  Q_OBJECT
  std::unique_ptr<LabelSuite> s;
  std::unique_ptr<QWidget> window;
  Booking b;

  // A fresh menu reads the printers when it is built, so tests add or delete CFGLABELPRINTERS rows
  // before or after calling this, depending on what they check.
  std::unique_ptr<TInmateIdentificationsMenu> menu() { return std::make_unique<TInmateIdentificationsMenu>(window.get()); }
  // Returns the action paired with the printer key, or nullptr if the menu has no such printer.
  QAction *printerItem(TInmateIdentificationsMenu &m, const QString &key) {
    for (const auto &e : m.FDynamicMenus)
      if (e.first == key) return e.second;
    return nullptr;
  }
  void addPrinter(const QString &key, const QString &description, double height, int columns = 1, bool portrait = true,
                  const QString &positions = QString(), double width = 8.5, double margin = 0.5) {
    // MarginTop and MarginBottom both take margin, MarginLeft is 0.1, and MarginRight and
    // RowSpacing are 0. A null positions string is stored as SQL NULL.
    s->execute(QStringLiteral("INSERT INTO CFGLABELPRINTERS (Description, PageWidth, PageHeight, MarginTop, MarginBottom, "
                              "MarginLeft, MarginRight, ColumnCount, RowSpacing, Portrait, ColumnPositions, UniqueKey) VALUES "
                              "(:d, :w, :h, :m, :m, 0.1, 0, :c, 0, :p, :pos, :k)"),
               {{"d", description}, {"w", width}, {"h", height}, {"m", margin}, {"c", columns}, {"p", portrait ? 1 : 0},
                {"pos", positions.isNull() ? QVariant() : QVariant(positions)}, {"k", key}});
  }
  // Top of each label's booking number on page 0, with its left edge.
  static QList<QPointF> labelsOn(const hv::report::Document &doc, const QString &bookNo, int page = 0) {
    QList<QPointF> out;
    // A label is located by its booking number text, so one point per printed label.
    for (const auto &p : textsOf(doc, page, bookNo)) out << p.rect.topLeft();
    return out;
  }

 private slots:
  void init() {
    // Each test gets its own suite and booking. The booking is opened before the window and menu
    // exist.
    s = std::make_unique<LabelSuite>();
    b = s->currentBooking();
    QVERIFY(!b.bookNo.isEmpty());
    s->view(b);
    window = std::make_unique<QWidget>();
  }
  void cleanup() {
    window.reset();
    // Checked before the suite is released, so a print that leaves the global deskjet labels
    // module allocated fails the test.
    QVERIFY(!dtmInmateIDLabelsForDeskJet);  // freed after every print
    s.reset();
  }

  void oneItemPerPrinter_data() {
    QTest::addColumn<bool>("keepPrinters");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("no printers") << false << QStringList();
    QTest::newRow("two printers") << true << QStringList{QStringLiteral("Booking desk wristband printer"), QStringLiteral("Sheet labels 3 across")};
  }
  void oneItemPerPrinter() {
    QFETCH(bool, keepPrinters);
    QFETCH(QStringList, captions);
    // Deleting before menu() is called means the menu is built with no printers at all.
    if (!keepPrinters) s->execute(QStringLiteral("DELETE FROM CFGLABELPRINTERS"));
    auto m = menu();
    // With no printers, the Arm Band submenu's own action is hidden.
    QCOMPARE(m->miInmateTagArm->menuAction()->isVisible(), !captions.isEmpty());
    const QList<QAction *> items = m->miInmateTagArm->actions();
    QCOMPARE(items.size(), captions.size());
    QCOMPARE(m->FDynamicMenus.size(), captions.size());
    for (int i = 0; i < items.size(); ++i) {
      // Object names and data() carry each item's position, and FDynamicMenus lists the same
      // actions in the same order.
      QCOMPARE(items[i]->objectName(), QStringLiteral("ArmBandPrinter%1").arg(i));
      QCOMPARE(items[i]->text(), captions[i]);
      QCOMPARE(items[i]->data().toInt(), i);
      QCOMPARE(m->FDynamicMenus[i].second.data(), items[i]);
      QCOMPARE(m->FDynamicMenus[i].first,
               s->scalar(QStringLiteral("SELECT UniqueKey FROM CFGLABELPRINTERS WHERE Description = :d"), {{"d", captions[i]}}).toString());
    }
    // The rest of the submenu.
    QCOMPARE(m->IDs1->title(), QStringLiteral("Identifications"));
    QStringList top;
    // Accelerator ampersands are stripped so only the visible captions are compared.
    for (QAction *a : m->IDs1->actions()) top << a->text().remove(u'&');
    QCOMPARE(top, (QStringList{"ID Card", "Arm Band", "Card Count", "Property Tag"}));
    QStringList cards;
    for (QAction *a : m->miIDCard->actions()) cards << a->text().remove(u'&');
    QCOMPARE(cards, (QStringList{"For Card Printer", "For Deskjet/Laser Printer"}));
  }

  void printerDeletedAfterTheMenuWasBuilt() {
    auto m = menu();
    QAction *item = printerItem(*m, kSheet);
    QVERIFY(item);
    // The menu item still exists, but its printer row is gone by the time it is triggered.
    s->execute(QStringLiteral("DELETE FROM CFGLABELPRINTERS WHERE UniqueKey = :k"), {{"k", kSheet}});
    Entries entries;
    entries.install(*m);
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    // The action is triggered here, whereas most tests call InmateTagArm1Click directly with the
    // action.
    item->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                "The associated configuration was not found.  Please ensure the jail configuration has not been changed.")});
    // The configuration is looked up before any entry is asked for, so no prompt appears.
    QVERIFY(entries.prompts.isEmpty());
    QVERIFY(previews.documents.isEmpty());
    QCOMPARE(s->audits(kNote), 0);
  }

  // Entries as typed, one after another (a null string cancels), with the
  // boxes they give, the prompts asked, and what prints.
  void entries_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<int>("skipped");  // -1: nothing prints
    QTest::addColumn<int>("printed");
    // A default QString is null, which Entries treats as Cancel, unlike "".
    const QString cancel;
    // 12 is refused with the nine-label limit and asked again; 9 is accepted, and the empty count
    // prints one label, so three prompts in all.
    QTest::newRow("12 then 9") << QStringList{"12", "9", ""} << QStringList{kOnlyNine} << 3 << 9 << 1;
    // 10 is the smallest refused skip; 0 skipped and 2 printed follow.
    QTest::newRow("10 is one too many") << QStringList{"10", "0", "2"} << QStringList{kOnlyNine} << 3 << 0 << 2;
    QTest::newRow("empty skip is 0, empty count 1") << QStringList{"", ""} << QStringList() << 2 << 0 << 1;
    QTest::newRow("x") << QStringList{"x", "1", "1"} << QStringList{kInvalid} << 3 << 1 << 1;
    // Text that starts with a digit is still refused as a whole.
    QTest::newRow("1x (a digit first)") << QStringList{"1x", "1", "1"} << QStringList{kInvalid} << 3 << 1 << 1;
    QTest::newRow("-1") << QStringList{"-1", "0", "1"} << QStringList{kInvalid} << 3 << 0 << 1;
    QTest::newRow("count 2x") << QStringList{"0", "2x", "3"} << QStringList{kInvalid} << 3 << 0 << 3;
    // A count of 0 is invalid, unlike a skip of 0.
    QTest::newRow("count 0") << QStringList{"0", "0", "1"} << QStringList{kInvalid} << 3 << 0 << 1;
    // Surrounding blanks are tolerated in both the skip and the count.
    QTest::newRow("blanks around") << QStringList{" 2 ", " 4 "} << QStringList() << 2 << 2 << 4;
    // Cancelling the skip ends the print after one prompt, with the aborted box.
    QTest::newRow("skip cancelled") << QStringList{cancel} << QStringList{kAborted} << 1 << -1 << 0;
    QTest::newRow("skip refused, then cancelled") << QStringList{"12", cancel} << QStringList{kOnlyNine, kAborted} << 2 << -1 << 0;
    QTest::newRow("count cancelled") << QStringList{"1", cancel} << QStringList{kAborted} << 2 << -1 << 0;
  }
  void entries() {
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(int, prompts);
    QFETCH(int, skipped);
    QFETCH(int, printed);
    auto m = menu();
    Entries entries{answers, {}};
    entries.install(*m);
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    // The sheet printer's action is passed as the sender, the way the menu item would call it.
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(boxes.texts(), messages);
    for (int i = 0; i < boxes.requests().size(); ++i)
      QCOMPARE(boxes.requests()[i].kind, messages[i] == kInvalid ? hv::ui::MsgKind::Error : hv::ui::MsgKind::Information);
    QCOMPARE(entries.prompts.size(), prompts);
    QCOMPARE(entries.prompts.first(), QStringLiteral("Labels to skip:"));
    // The count prompt is last only when the skip was accepted.
    if (prompts > 1 && skipped >= 0) QCOMPARE(entries.prompts.last(), QStringLiteral("Number Of Labels:"));
    if (skipped < 0) {
      QVERIFY(previews.documents.isEmpty());
      QCOMPARE(s->audits(kNote), 0);
      return;
    }
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    const QList<QPointF> labels = labelsOn(doc, b.bookNo);
    QCOMPARE(labels.size(), printed);
    // The first label starts below the skipped ones: skipped + 0.5 inches
    // from the top of the sheet (the top margin without any).
    const double firstTop = skipped > 0 ? (skipped + 0.5) * kInch : 0.5 * kInch;
    const double bookNoOffset = labels.first().y() - firstTop;
    // The booking number must sit within the first half inch of its label.
    QVERIFY2(bookNoOffset > 0 && bookNoOffset < kInch / 2, qPrintable(QString::number(labels.first().y())));
    // Labels follow one inch apart down the column.
    for (int i = 1; i < labels.size(); ++i) QCOMPARE(labels[i].y() - labels[i - 1].y(), kInch);
    QCOMPARE(s->audits(kNote), 1);
  }

  void twoLabelsSkippedStartTwoAndAHalfInchesDown() {
    auto m = menu();
    Entries entries{{"2", "3"}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    // The picture is saved only when HALVERN_SCREENSHOT_DIR is set.
    previews.screenshot = QStringLiteral("label-sheet");
    hv::ui::ScopedMessageResponder boxes;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    // The name sits 0.8 mm below the label's top.
    const QString name = QStringLiteral("%1, %2 %3").arg(b.last, b.first, b.middle).trimmed();
    const auto names = textsOf(doc, 0, name);
    QCOMPARE(names.size(), 3);
    // With 2 skipped, the first name's top is 2.5 × 25.4 + 0.8 = 64.3 mm, and each later label
    // adds 25.4 mm.
    QCOMPARE(names[0].rect.top(), 2.5 * kInch + 0.8);
    QCOMPARE(names[1].rect.top(), 3.5 * kInch + 0.8);
    QCOMPARE(names[2].rect.top(), 4.5 * kInch + 0.8);
    // First column of the sheet: 4826 thousandths of a millimetre, plus
    // the name's place on the label.
    QCOMPARE(names[0].rect.left(), 4.826 + 19.5);
    QCOMPARE(doc.pageSize(), QSizeF(8.5 * kInch, 11 * kInch));
    // One caption per label, three labels printed.
    QCOMPARE(doc.pageText(0).count(QStringLiteral("MNI No:")), 3);
  }

  void labelsRunDownTheColumnsAtTheirPositions() {
    auto m = menu();
    Entries entries{{"0", "12"}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(previews.documents.size(), 1);
    const QList<QPointF> labels = labelsOn(*previews.documents.first(), b.bookNo);
    QCOMPARE(labels.size(), 12);
    // 11 in less two margins of 0.5 in holds 10 one-inch labels.
    for (int i = 0; i < 10; ++i) QCOMPARE(labels[i].x(), 4.826 + 33);
    // The eleventh label starts the second column, at 74.676 mm, back at the first label's height.
    QCOMPARE(labels[10].x(), 74.676 + 33);
    QCOMPARE(labels[10].y(), labels[0].y());
    QCOMPARE(labels[11].x(), 74.676 + 33);
  }

  void landscapePrinter() {
    // The printer is stored 1 in wide and 11 in high, in landscape, with no top or bottom margin.
    addPrinter(QStringLiteral("TestWristband000000001"), QStringLiteral("Wristbands"), 11, 1, false, QString(), 1, 0);
    auto m = menu();
    Entries entries{{"", "2"}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    m->InmateTagArm1Click(printerItem(*m, QStringLiteral("TestWristband000000001")));
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    // Landscape swaps the stored sizes, giving an 11 × 1 in page.
    QCOMPARE(doc.pageSize(), QSizeF(11 * kInch, 1 * kInch));
    // One band a page, 0.1 in from the left edge.
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(labelsOn(doc, b.bookNo, 1).size(), 1);
    // The 0.1 in MarginLeft from addPrinter plus the booking number's 33 mm place on the label.
    QCOMPARE(labelsOn(doc, b.bookNo, 1).first().x(), 0.1 * kInch + 33);
  }

  void pageTooShort_data() {
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("message");
    QTest::newRow("no height, nothing skipped")
        << 0.0 << "0" << "The configured height of the page is too short for the size of the document to print.";
    // Nine skipped one-inch labels below the 0.5 in top margin already reach 9.5 in, past the 9 in
    // page.
    QTest::newRow("9 skipped on a 9 inch page")
        << 9.0 << "9"
        << "The number of labels to skip is invalid with this printer setup.  Either increase the height of the page or "
           "reduce the number of labels to skip.";
  }
  void pageTooShort() {
    QFETCH(double, height);
    QFETCH(QString, skip);
    QFETCH(QString, message);
    addPrinter(QStringLiteral("TestShortPrinter000001"), QStringLiteral("Short printer"), height);
    auto m = menu();
    Entries entries{{skip, "1"}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    m->InmateTagArm1Click(printerItem(*m, QStringLiteral("TestShortPrinter000001")));
    QCOMPARE(boxes.texts(), QStringList{message});
    // Both refusals are information boxes, and nothing is printed or audited.
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Information);
    QVERIFY(previews.documents.isEmpty());
    QCOMPARE(s->audits(kNote), 0);
  }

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
    // The "neither" row expects the booking's MNI number next to "MNI No:".
    if (value.isEmpty()) value = b.mniNo;
    // Both numbers are stored on the booking, so only the two settings decide which one prints.
    s->execute(QStringLiteral("UPDATE KARROW SET INSNUMBER = 'ICE-4471', InmatePhonePinNumber = '80417' WHERE BOOKNO = :b"),
               {{"b", b.bookNo}});
    // Reopened so the booking row in use carries the new values.
    s->view(b);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("ShowICENumberOnWristBand"), ice);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Karrow"), QStringLiteral("ShowPhonePinOnWristBand"), pin);
    auto m = menu();
    Entries entries{{"", ""}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    QCOMPARE(textRightOf(doc, 0, caption), value);
    // The number starts past the caption, however long the caption is.
    const auto c = textsOf(doc, 0, caption).first();
    const auto v = textsOf(doc, 0, value).first();
    // (a tenth of the caption's width after it)
    const double captionWidth = QFontMetricsF(hv::report::unitFont(c.font)).horizontalAdvance(caption) / hv::report::kUnitsPerMm;
    QVERIFY2(qAbs(v.rect.left() - c.rect.left() - 1.1 * captionWidth) < 0.3,
             qPrintable(QStringLiteral("%1 %2 %3").arg(v.rect.left()).arg(c.rect.left()).arg(captionWidth)));
    // Only the chosen caption is printed; the other two must be absent.
    for (const QString &other : {QStringLiteral("MNI No:"), QStringLiteral("ICE No:"), QStringLiteral("Phone PIN:")})
      if (other != caption) QVERIFY(textsOf(doc, 0, other).isEmpty());
  }

  void printWritesOneAuditRow() {
    auto m = menu();
    Entries entries{{"", ""}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(s->audits(kNote), 1);
    QCOMPARE(s->lastAudit(kNote),
             (QStringList{b.bookNo, b.mniNo, QString(), QStringLiteral("KARROW"), QString::number(int(etPrint)), QStringLiteral("DEMO_FA")}));
  }

  void releasedBookingPrintsFromHistory() {
    const Booking r = s->releasedBooking();
    QVERIFY(!r.bookNo.isEmpty());
    // Opening the released booking makes the print read from the history query.
    s->view(r);
    auto m = menu();
    Entries entries{{"", ""}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(previews.documents.size(), 1);
    QCOMPARE(labelsOn(*previews.documents.first(), r.bookNo).size(), 1);
    // The audit row is keyed by the released booking's number.
    QCOMPARE(s->lastAudit(kNote).value(0), r.bookNo);
  }

  void noBookingOpen_data() {
    QTest::addColumn<bool>("noRow");
    QTest::newRow("no booking source") << false;
    QTest::newRow("no booking row") << true;
  }
  void noBookingOpen() {
    QFETCH(bool, noRow);
    // view() has already set both pointers; each row clears just one.
    if (noRow)
      s->karrow().xsJailTableInUse = nullptr;
    else
      s->karrow().xsJailDataSourceInUse = nullptr;
    auto m = menu();
    Entries entries{{"", ""}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    // The warning names the handler's procedure after the message.
    QCOMPARE(boxes.texts().first(), QStringLiteral("No booking is open. / Procedure : TfrmKRInmRecView.InmateTagArm1Click"));
    QVERIFY(previews.documents.isEmpty());
    QCOMPARE(s->audits(kNote), 0);
  }

  void badColumnPositionsAreReported() {
    // The second column position is not a number, which the print reports as a warning instead of
    // printing.
    addPrinter(QStringLiteral("TestBadColumns00000001"), QStringLiteral("Bad columns"), 11, 2, true, QStringLiteral("4826,abc"));
    auto m = menu();
    Entries entries{{"", ""}, {}};
    entries.install(*m);
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    m->InmateTagArm1Click(printerItem(*m, QStringLiteral("TestBadColumns00000001")));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    // Only the procedure suffix is fixed; the rest of the text comes from the error raised.
    QVERIFY(boxes.texts().first().endsWith(QLatin1String(" / Procedure : TfrmKRInmRecView.InmateTagArm1Click")));
    QVERIFY(previews.documents.isEmpty());
    QCOMPARE(s->audits(kNote), 0);
  }

  // The real entry dialog, typed into and confirmed with Enter.
  void typedIntoTheEntryDialog() {
    auto m = menu();
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    QStringList asked;
    bool entryHadFocus = false;
    QStringList ambiguous{QStringLiteral("not checked")};
    // Called for each modal window; anything that is not a label entry dialog is ignored.
    hv::test::whenModal([&](QWidget *w) {
      auto *d = qobject_cast<TLabelEntryDialog *>(w);
      if (!d) return;
      asked << d->PromptLabel()->text() << d->TextLabel()->text();
      // Waits up to 3000 ms for the entry field to get focus.
      entryHadFocus = QTest::qWaitFor([d] { return d->Entry()->hasFocus(); }, 3000);
      ambiguous = hv::ui::ambiguousShortcuts(d);
      hv::test::saveScreenshot(d, QStringLiteral("label-skip-entry"));
      // The handler for the count dialog is registered before Return confirms the skip, because
      // the count dialog opens as soon as the first one closes.
      hv::test::whenModal(
          [&](QWidget *w2) {
            auto *d2 = qobject_cast<TLabelEntryDialog *>(w2);
            if (!d2) return;
            asked << d2->PromptLabel()->text();
            // A count of 2 is typed into the second dialog and confirmed.
            QTest::keyClicks(d2->Entry(), QStringLiteral("2"));
            QTest::keyClick(d2->Entry(), Qt::Key_Return);
          },
          d);
      // One label is skipped in the first dialog.
      QTest::keyClicks(d->Entry(), QStringLiteral("1"));
      QTest::keyClick(d->Entry(), Qt::Key_Return);
    });
    m->InmateTagArm1Click(printerItem(*m, kSheet));
    QCOMPARE(asked, (QStringList{"Labels to skip:",
                                 "Please enter amount of labels to skip before printing starts.(If none is specified, printing "
                                 "will start on first label on page.)",
                                 "Number Of Labels:"}));
    QVERIFY(entryHadFocus);
    QCOMPARE(ambiguous, QStringList());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    QCOMPARE(labelsOn(*previews.documents.first(), b.bookNo).size(), 2);
  }

  void menuKeysHaveOneOwner() {
    auto m = menu();
    // The submenu is hung under a menu bar in the window so that shortcuts are checked across the
    // whole window, not just the submenu.
    QMenuBar bar(window.get());
    QMenu *file = bar.addMenu(QStringLiteral("File"));
    file->addMenu(m->IDs1);
    QCOMPARE(hv::ui::ambiguousShortcuts(window.get()), QStringList());
  }
};

QTEST_MAIN(TestArmBandLabels)
#include "test_armbandlabels.moc"
