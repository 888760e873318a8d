// The card-count card and the property tag of the Identifications menu:
// the booking read again from its table (current or released), the card's
// and tag's paper, "N/A" for a booking not released, the audit row, the
// scratch query closed afterwards, the container kept, and an error raised
// again naming the handler.
#include <QDate>
#include <QTest>
#include <QWidget>

#include "booking_data/dmKarrow.h"
#include "foundation/db/translog.h"
#include "labels_fixture.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "reports/labels/fmKarrowReports.h"
#include "reports/labels/identificationsmenu.h"

using namespace labels_test;

namespace {
const QString kCardNote = QStringLiteral("Inmate Reports, Identifications, Card Count");
const QString kTagNote = QStringLiteral("Inmate Reports, Identifications, Property Tag");
}  // namespace

class TestCardCount : public QObject {
  Q_OBJECT
  std::unique_ptr<LabelSuite> s;
  std::unique_ptr<QWidget> window;

  QString nameOf(const Booking &x) { return QStringLiteral("%1, %2 %3").arg(x.last, x.first, x.middle).trimmed(); }
  Booking open(bool released) {
    const Booking b = released ? s->releasedBooking() : s->currentBooking();
    s->view(b);
    return b;
  }

 private slots:
  void init() {
    s = std::make_unique<LabelSuite>();
    window = std::make_unique<QWidget>();
  }
  void cleanup() {
    delete frmKarrowReports;
    window.reset();
    s.reset();
  }

  void cardCount_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("current booking") << false;
    QTest::newRow("released booking") << true;
  }
  void cardCount() {
    QFETCH(bool, released);
    const Booking b = open(released);
    QVERIFY(!b.bookNo.isEmpty());
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    previews.screenshot = released ? QString() : QStringLiteral("card-count");
    hv::ui::ScopedMessageResponder boxes;
    m.CardCount1->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    QCOMPARE(doc.pageSize(), QSizeF(144.78, 76.2));
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    for (const QString &part : {nameOf(b), b.bookNo, b.mniNo, QStringLiteral("Booking No:"), QStringLiteral("MNI No:"),
                                QStringLiteral("Escape Risk"), QStringLiteral("Suicidal"), QStringLiteral("Sex Offender"),
                                QStringLiteral("Violent"), QStringLiteral("Trusty"), QStringLiteral("Charge(s):"),
                                QStringLiteral("Property Bag No:"), QStringLiteral("Ptr Disposition:"), QStringLiteral("DOI:")})
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
    // The release date, or "N/A" for a booking not released.
    const QDateTime released_on = s->scalar(QStringLiteral("SELECT RELDATE FROM %1 WHERE BOOKNO = :b")
                                                .arg(released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW")),
                                            {{"b", b.bookNo}})
                                      .toDateTime();
    QCOMPARE(textRightOf(doc, 0, QStringLiteral("DOR:")), released ? released_on.date().toString(QStringLiteral("M/d/yyyy")) : QStringLiteral("N/A"));
    QCOMPARE(s->audits(kCardNote), 1);
    QCOMPARE(s->lastAudit(kCardNote),
             (QStringList{b.bookNo, b.mniNo, QString(), QStringLiteral("KARROW"), QString::number(int(etPrint)), QStringLiteral("DEMO_FA")}));
    QVERIFY(!s->karrow().qryGeneric.active());
    QVERIFY(frmKarrowReports);  // kept for the next print
  }

  // "DOA:" is the arrest date of the booking's first case, as its Cases
  // tab lists them when it opens. The print reads the cases itself: on a
  // freshly opened record view (no tab opened, the cases not read) and
  // after the Cases tab was opened and moved to another case, the card is
  // the same.
  void arrestDateOfTheCaseInView() {
    const Booking b = s->booking(
        QStringLiteral("KARROW"),
        QStringLiteral("(SELECT COUNT(DISTINCT c.ARR_DATE) FROM KRCASE c WHERE c.BOOKNO = KARROW.BOOKNO) > 1 AND "
                       "(SELECT c.ARR_DATE FROM KRCASE c WHERE c.BOOKNO = KARROW.BOOKNO ORDER BY c.CaseInt LIMIT 1) "
                       "IS NOT NULL"));
    QVERIFY(!b.bookNo.isEmpty());
    s->view(b);
    TdtmKarrow &k = s->karrow();
    QVERIFY(!k.qryCases.active());
    const QDate arrested = s->scalar(QStringLiteral("SELECT ARR_DATE FROM KRCASE WHERE BOOKNO = :b ORDER BY CaseInt LIMIT 1"),
                                     {{"b", b.bookNo}})
                               .toDateTime()
                               .date();
    const QString expected = arrested.toString(QStringLiteral("M/d/yyyy"));
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    hv::ui::ScopedMessageResponder boxes;
    m.CardCount1->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    QCOMPARE(textRightOf(*previews.documents.first(), 0, QStringLiteral("DOA:")), expected);
    QVERIFY(!k.qryCases.active());
    // The Cases tab opened, standing on the booking's last case.
    k.qryCases.paramByName(QStringLiteral("BookNo")).value = b.bookNo;
    k.qryCases.open();
    k.qryCases.last();
    QVERIFY(k.qryCases.fieldByName(QStringLiteral("ARR_DATE")).asDateTime().date() != arrested);
    m.CardCount1->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 2);
    QCOMPARE(textRightOf(*previews.documents.at(1), 0, QStringLiteral("DOA:")), expected);
    QCOMPARE(previews.documents.at(1)->pageText(0), previews.documents.first()->pageText(0));
    k.qryCases.close();
  }

  void propertyTag() {
    const Booking b = open(false);
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    previews.screenshot = QStringLiteral("property-tag");
    hv::ui::ScopedMessageResponder boxes;
    m.PropertyTag1->trigger();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.documents.size(), 1);
    const hv::report::Document &doc = *previews.documents.first();
    QCOMPARE(doc.pageSize(), QSizeF(81.28, 48.26));
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    QVERIFY(text.contains(nameOf(b)));
    QCOMPARE(textsOf(doc, 0, b.bookNo).size(), 1);
    const QDate booked =
        s->scalar(QStringLiteral("SELECT BOOKDATE FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}}).toDateTime().date();
    QCOMPARE(textsOf(doc, 0, booked.toString(QStringLiteral("M/d/yyyy"))).size(), 1);
    QCOMPARE(s->audits(kTagNote), 1);
    QCOMPARE(s->audits(kCardNote), 0);
    QVERIFY(!s->karrow().qryGeneric.active());
    // A second print uses the same container.
    TfrmKarrowReports *container = frmKarrowReports;
    m.PropertyTag1Click();
    QCOMPARE(frmKarrowReports, container);
    QCOMPARE(previews.documents.size(), 2);
  }

  void errorIsRaisedAgainNamingTheHandler_data() {
    QTest::addColumn<bool>("cardCount");
    QTest::newRow("card count") << true;
    QTest::newRow("property tag") << false;
  }
  void errorIsRaisedAgainNamingTheHandler() {
    QFETCH(bool, cardCount);
    open(false);
    s->karrow().xsJailDataSourceInUse = nullptr;  // nothing to read the booking from
    TInmateIdentificationsMenu m(window.get());
    PreviewCatcher previews;
    QString raised;
    try {
      cardCount ? m.CardCount1Click() : m.PropertyTag1Click();
    } catch (const std::exception &e) {
      raised = hv::ui::exceptionText(e);
    }
    QVERIFY(raised.endsWith(cardCount ? QStringLiteral(" / procedure: TfrmKRInmRecView.CardCount1Click")
                                      : QStringLiteral(" / procedure: TfrmKRInmRecView.PropertyTag1Click")));
    QVERIFY(previews.documents.isEmpty());
    QCOMPARE(s->audits(cardCount ? kCardNote : kTagNote), 0);
    QVERIFY(!s->karrow().qryGeneric.active());
    // From the menu the error reaches the application's handler.
    QStringList handled;
    const auto previous = hv::ui::setApplicationExceptionHandler(
        [&](const std::exception_ptr &e) { handled << hv::ui::exceptionText(e); });
    (cardCount ? m.CardCount1 : m.PropertyTag1)->trigger();
    hv::ui::setApplicationExceptionHandler(previous);
    QCOMPARE(handled, QStringList{raised});
  }
};

QTEST_MAIN(TestCardCount)
#include "test_cardcount.moc"
