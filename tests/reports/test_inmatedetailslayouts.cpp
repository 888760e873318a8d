// The inmate-details layouts printed from rows the test writes: the
// movements, visitor, classification, case-adjustment and release-sheet
// reports with their frame (agency, inmate name, title, footer with the
// officer's user name), their text rules, the keep-from list without the
// booking reports' container, the witness block and the signatures of a
// signed print in their blocks.
#include <QBuffer>
#include <QImage>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "inmatedetails_fixture.h"
#include "platform/report/document.h"
#include "platform/ui/messagebox.h"
#include "reports/bookingreports/bookingreportholders.h"
#include "reports/bookingreports/bookingsql.h"
#include "reports/dmSignatures.h"
#include "reports/labels/fmKarrowReports.h"
#include "reports/labels/bookingheaderquery.h"

using namespace inmate_test;
using hv::report::Document;
using hv::report::Primitive;
namespace bs = hv::bookingreports;

namespace {
// Builds a 22-character key from the prefix, a dash and the zero-padded number. For example,
// key("MOVE", 3): "MOVE-" is 5 characters, leaving a width of 17, so the key is "MOVE-" followed
// by 16 zeros and a 3.
QString key(const char *prefix, int n) {
  const QString p = QLatin1String(prefix) + u'-';
  return p + QStringLiteral("%1").arg(n, 22 - int(p.size()), 10, QLatin1Char('0'));
}
}  // namespace

// Prints each inmate-details layout from rows the tests write themselves. Each test builds a
// holder, opens the header and detail queries on the booking module's scratch queries, points the
// holder's pipelines at them and links detail to master. It prints into a caught preview and frees
// the holder before checking the document, which outlives it.
class TestInmateDetailsLayouts : public QObject {
  Q_OBJECT

  std::unique_ptr<InmateSuite> s;
  QString bookNo, mniNo;

  TdtmKarrow &k() { return s->karrow(); }
  // Opens the booking header statement for the given table on qryGeneric, bound to the booking
  // module's facility and the test's booking.
  void header(const QString &table = QStringLiteral("KARROW")) {
    OpenScratchQuery(k().qryGeneric, BookingHeaderSql(table),
                     {{QStringLiteral("FACICODE"), k().xsFacilityID}, {QStringLiteral("BOOKNO"), bookNo}});
  }
  // Opens a detail statement on the given query with only BOOKNO bound.
  void detail(hv::db::DataSet &q, const QString &sql) { OpenScratchQuery(q, sql, {{QStringLiteral("BOOKNO"), bookNo}}); }
  // The header pipelines use CurrentRecord, so only the open booking's row prints. Detail
  // pipelines keep AllRecords and are narrowed by their master link.
  static void point(hv::report::DataSetPipeline &p, hv::db::DataSet &q, hv::report::Range range = hv::report::Range::AllRecords) {
    p.setDataSet(&q);
    p.setRange(range);
  }
  // Prints to the (caught) preview and returns the document.
  std::shared_ptr<const Document> print(hv::report::Report &r, const QString &picture = {}) {
    // The catcher lives only for this print. An empty result means no document reached the
    // preview.
    PreviewCatcher catcher;
    catcher.screenshot = picture;
    r.print();
    if (catcher.docs.empty()) return {};
    return catcher.docs.front();
  }
  // Joins the text of every page, so multi-page reports are checked as a whole.
  static QString allText(const Document &d) {
    QStringList pages;
    for (int i = 0; i < d.pageCount(); ++i) pages << d.pageText(i);
    return pages.join(u'\n');
  }
  // The line of the text that holds `part`, blanks squeezed.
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
    mniNo = k().xsKRMNINO;
    // Clears the booking's rows in these tables, so each test sees only the rows it writes.
    // KRVISIT is keyed by INM_BOOKNO and KRKPFROM by ECSOID.
    for (const char *t : {"KRMOVE", "KRCASE", "KRCHARGE", "KRDISPO", "SENTENCEADJUSTMENTS", "SENTENCEADJCASELIST"})
      s->exec(QStringLiteral("DELETE FROM %1 WHERE BOOKNO = :B").arg(QLatin1String(t)), {{"B", bookNo}});
    s->exec(QStringLiteral("DELETE FROM KRVISIT WHERE INM_BOOKNO = :B"), {{"B", bookNo}});
    s->exec(QStringLiteral("DELETE FROM KRKPFROM WHERE ECSOID = :E"), {{"E", mniNo}});
  }
  void cleanup() {
    // Deleting frmKarrowReports is harmless when it was never created, since deleting a null
    // pointer does nothing.
    delete frmKarrowReports;
    s.reset();
  }

  // Movements: one group per movement, "No comments available." for a
  // movement without comments, and the officer's user name in the footer.
  void movements() {
    const struct {
      const char *no;
      const char *comments;
      int complete;
    } moves[] = {{"MV0000001", "Escort with two officers.", 1}, {"MV0000002", nullptr, 0}};
    int n = 0;
    for (const auto &m : moves)
      s->exec(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, SCHMOVDATE, SCHMOVTIME, DEST, COURT, COMMENTS, "
                             "COMPLETE, FIRSTAPPEAR, UNIQUEKEY) VALUES (:M, :B, :E, '2024-03-12 00:00:00', "
                             "'1899-12-30 09:30:00', 'COUNTY COURTHOUSE', 'CIRCUIT COURT 4', :C, :X, 1, :K)"),
              {{"M", QLatin1String(m.no)}, {"B", bookNo}, {"E", mniNo},
               {"C", m.comments ? QVariant(QLatin1String(m.comments)) : QVariant()}, {"X", m.complete},
               {"K", key("MOVE", ++n)}});
    // The holder is deleted right after the print. The shared document it produced stays valid for
    // the checks.
    auto *h = new TdtmKRInmateDetailsMoveReports();
    header();
    detail(k().qryGeneric2, bs::MovementsSql());
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    point(h->ppMove, k().qryGeneric2);
    // Links the movement rows to the header row by BOOKNO, which groups them under the booking.
    h->ppMove.setMaster(&h->ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    const auto doc = print(h->rptMove, QStringLiteral("inmate-details-movements"));
    delete h;
    QVERIFY(doc);
    const QString text = allText(*doc);
    QCOMPARE(doc->title, QStringLiteral("Movements Report"));
    // Two movements give two groups, so "Move Number:" appears twice.
    QCOMPARE(text.count(QStringLiteral("Move Number:")), 2);
    QVERIFY2(text.contains(QStringLiteral("Escort with two officers.")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("No comments available.")), 1);
    QVERIFY2(lineWith(text, QStringLiteral("User Name:")).contains(QStringLiteral("User Name: DEMO_FA")), qPrintable(text));
    QVERIFY(lineWith(text, QStringLiteral("Booking No:")).contains(bookNo));
    QVERIFY(text.contains(QStringLiteral("Movements Report")));
  }

  // Visitors: a booking without a cell says so; a visitor without
  // comments prints "No comments available."; the visitor's name has no
  // suffix.
  void visitors() {
    // A null cell makes the layout print its "no cell" sentence.
    s->exec(QStringLiteral("UPDATE KARROW SET CELLNO = NULL WHERE BOOKNO = :B"), {{"B", bookNo}});
    s->exec(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, INM_ECSOID, VECSOID, LNAME, FNAME, MNAME, ALLOWED, RACE, "
                           "SEX, AGE, HOUSENU, STREET, CITY, STATE, ZIP, PHONENUMBER, COMMENT, VISITNO, UNIQUEKEY) VALUES "
                           "(:B, :E, 'V9000001', 'VISITOR', 'VERA', 'V', 1, 'W', 'F', 40, '12', 'ELM ST', 'HALVERN', "
                           "'WW', '12345', '555-0101', NULL, 'VS0001', :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("VISIT", 1)}});
    auto *h = new TdtmKRInmateDetailsVisitorsReport();
    header();
    detail(k().qryGeneric2, bs::VisitorsSql(QStringLiteral("KARROW")));
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    point(h->ppVisit, k().qryGeneric2);
    // The visit rows carry the booking in INM_BOOKNO, so the link maps it to the header's BOOKNO.
    h->ppVisit.setMaster(&h->ppKarrow, QStringLiteral("INM_BOOKNO"), QStringLiteral("BOOKNO"));
    const auto doc = print(h->rptVisitors, QStringLiteral("inmate-details-visitors"));
    delete h;
    QVERIFY(doc);
    const QString text = allText(*doc);
    QCOMPARE(doc->title, QStringLiteral("Visitor Report"));
    QVERIFY2(lineWith(text, QStringLiteral("Cell No:")).contains(QStringLiteral("No Cell Number is available.")),
             qPrintable(text));
    // The name prints as last, first and middle, with no suffix after it.
    QVERIFY2(lineWith(text, QStringLiteral("Name:")).contains(QStringLiteral("VISITOR, VERA V")), qPrintable(text));
    QVERIFY(lineWith(text, QStringLiteral("Comments:")).contains(QStringLiteral("No comments available.")));
    QVERIFY(lineWith(text, QStringLiteral("User Name:")).contains(QStringLiteral("DEMO_FA")));
  }

  // Classification: the keep-from list prints from the module's own rows
  // while the booking reports' container does not exist; null comments
  // print "No comments available.".
  void classificationKeepFromWithoutTheContainer() {
    // The container is absent before and after the print, so the keep-from list must come from the
    // holder's own pipeline.
    QVERIFY(!frmKarrowReports);
    s->exec(QStringLiteral("UPDATE KARROW SET KPFROM = 1, KPFROMCOMMENTS = NULL WHERE BOOKNO = :B"), {{"B", bookNo}});
    s->exec(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, "
                           "CELLNO, KPFROM_COMMENTS, UNIQUEKEY) VALUES (:B, :E, 'KB0001', 'KM0001', 'RIVAL', 'RAY', "
                           "'R', 'MAIN JAIL', 'B*2*1', NULL, :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("KEEP", 1)}});
    auto *h = new TdtmKRInmateDetailsClassificationReport();
    header();
    // Keep-from rows belong to the person (ECSOID), not to the booking, so they are not opened
    // through detail().
    OpenScratchQuery(k().qryGeneric2, QStringLiteral("SELECT * FROM KRKPFROM WHERE ECSOID = :E"), {{QStringLiteral("E"), mniNo}});
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    point(h->ppKeepFrom, k().qryGeneric2);
    const auto doc = print(h->rptClassification, QStringLiteral("inmate-details-classification"));
    delete h;
    QVERIFY(doc);
    QVERIFY(!frmKarrowReports);
    const QString text = allText(*doc);
    QCOMPARE(doc->title, QStringLiteral("Classification Report"));
    QVERIFY2(text.contains(QStringLiteral("Keep From List:")), qPrintable(text));
    QVERIFY(lineWith(text, QStringLiteral("RIVAL")).contains(QStringLiteral("RIVAL, RAY R")));
    // Two nulls, KPFROMCOMMENTS on the booking and KPFROM_COMMENTS on the keep-from row, each
    // print "No comments available.".
    QCOMPARE(text.count(QStringLiteral("No comments available.")), 2);
    QVERIFY(text.contains(QStringLiteral("[X] Keep From")));
  }

  // Case adjustments: the durations, a kind outside the list, the
  // weekender's time per week and the comments rule.
  void caseAdjustments() {
    // Time served of 0.5 days prints as "0d 12h 0m". Time worked of 1.25 days prints in hours:
    // 1.25 × 24 = 30, so "30h 0m". The part-time flag is 0, so no time per week is shown.
    s->exec(QStringLiteral("INSERT INTO KRCASE (CASENO, BOOKNO, ECSOID, ACTIVE, CaseStartTime, CaseTimeServed, "
                           "CaseTimeWorked, CaseLength, CasePartTimeFlag, CaseTimePerWeek, UNIQUEKEY) VALUES "
                           "('CA000001', :B, :E, 1, '2024-03-01 08:00:00', 0.5, 1.25, 30, 0, 2, :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("CASE", 1)}});
    // The weekender case (flag 1) has a time per week of 2.25 days, which prints as "2d 6h 0m".
    s->exec(QStringLiteral("INSERT INTO KRCASE (CASENO, BOOKNO, ECSOID, ACTIVE, CaseTimeServed, CasePartTimeFlag, "
                           "CaseTimePerWeek, UNIQUEKEY) VALUES ('CA000002', :B, :E, 1, 1.5, 1, 2.25, :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("CASE", 2)}});
    const struct {
      int id, kind;
      double amount;
      const char *caseNo, *comments;
    } adjustments[] = {{1, 6, 1.5, "CA000001", nullptr}, {2, 3, 0.25, "CA000002", "Good conduct."}};
    int n = 0;
    for (const auto &a : adjustments) {
      s->exec(QStringLiteral("INSERT INTO SENTENCEADJUSTMENTS (AdjustmentID, BookNo, AdjustmentTime, AdjustmentKind, "
                             "AdjustmentAmount, AdjustmentComments, AdjusterName, AdjusterID, UNIQUEKEY) VALUES (:I, :B, "
                             "'2024-03-05 10:00:00', :T, :A, :C, 'SGT PEPPER', '9001', :K)"),
              {{"I", a.id}, {"B", bookNo}, {"T", a.kind}, {"A", a.amount},
               {"C", a.comments ? QVariant(QLatin1String(a.comments)) : QVariant()}, {"K", key("ADJ", ++n)}});
      s->exec(QStringLiteral("INSERT INTO SENTENCEADJCASELIST (AdjustmentID, BookNo, CaseNo, UNIQUEKEY) VALUES (:I, :B, "
                             ":C, :K)"),
              {{"I", a.id}, {"B", bookNo}, {"C", QLatin1String(a.caseNo)}, {"K", key("ADJL", n)}});
    }
    auto *h = new TdtmKRInmateDetailsCaseAdjustmentReport();
    header();
    detail(k().qryGeneric2, bs::CasesSql(QStringLiteral("KARROW")));
    detail(k().qryGeneric3, bs::AdjustmentCaseListSql());
    detail(k().qryGeneric4, bs::AdjustmentsSql());
    using hv::report::FieldLink;
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    point(h->ppCases, k().qryGeneric2);
    point(h->ppSentAdjCaseList, k().qryGeneric3);
    point(h->ppSentAdj, k().qryGeneric4);
    h->ppCases.setMaster(&h->ppKarrow, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    // The chain runs from cases to case list (by BOOKNO and CASENO) to adjustments (by BOOKNO and
    // AdjustmentId). Each adjustment therefore prints under the case it is listed for.
    h->ppSentAdjCaseList.setMaster(&h->ppCases, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                                 FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")}});
    h->ppSentAdj.setMaster(&h->ppSentAdjCaseList, {FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")},
                                                   FieldLink{QStringLiteral("AdjustmentId"), QStringLiteral("AdjustmentId")}});
    const auto doc = print(h->rptCaseAdjustments, QStringLiteral("inmate-details-case-adjustments"));
    delete h;
    QVERIFY(doc);
    const QString text = allText(*doc);
    QCOMPARE(doc->title, QStringLiteral("Case Adjustment Report"));
    QVERIFY2(lineWith(text, QStringLiteral("Actual Time Served: 0d 12h 0m")).size() > 0, qPrintable(text));
    QVERIFY2(lineWith(text, QStringLiteral("Time Worked in Jail: 30h 0m")).size() > 0, qPrintable(text));
    // The first case is no weekender: its time per week is not shown.
    QCOMPARE(text.count(QStringLiteral("Time Served Per Week:")), 1);
    QVERIFY(text.contains(QStringLiteral("Time Served Per Week: 2d 6h 0m")));
    // An adjustment of kind 6 prints its number; 1.5 days its duration.
    const QString first = lineWith(text, QStringLiteral("SGT PEPPER 9001 No comments available."));
    QVERIFY2(first.contains(QStringLiteral("1d 12h 0m 6 SGT PEPPER")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Good conduct time EARNED from case time served.")));
  }

  // Release sheet: the release paragraph the site wrote, "Closed" ticked
  // for a case neither active nor cancelled, "$0.00" for a charge without
  // a bond, the release comments rule and no witness block.
  void releaseSheet() {
    // A null release comment makes the sheet print "No comments available.".
    s->exec(QStringLiteral("UPDATE KARROW SET RELCOMMENT = NULL WHERE BOOKNO = :B"), {{"B", bookNo}});
    const struct {
      const char *no;
      int active, cancel;
    } cases[] = {{"CR000001", 0, 0}, {"CR000002", 1, 0}};
    int n = 0;
    for (const auto &c : cases)
      s->exec(QStringLiteral("INSERT INTO KRCASE (CASENO, BOOKNO, ECSOID, ACTIVE, CANCEL, COURTCASENUM, UNIQUEKEY) VALUES "
                             "(:C, :B, :E, :A, :X, 'CC-77', :K)"),
              {{"C", QLatin1String(c.no)}, {"B", bookNo}, {"E", mniNo}, {"A", c.active}, {"X", c.cancel}, {"K", key("RCASE", ++n)}});
    // The charge's null bond amount prints as "$0.00".
    s->exec(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CASENO, BOOKNO, ECSOID, COUNTS, FSN, FCICCODEV, FSDESC, "
                           "BONDCHARGEAMOUNT, UNIQUEKEY) VALUES ('CH01', 'CR000001', :B, :E, 1, '812.014', 'THEFT', "
                           "'PETIT THEFT', NULL, :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("RCHG", 1)}});
    s->exec(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, UNIQUEKEY) VALUES ('CR000001', "
                           ":B, :E, 'D1', 'TIME SERVED', :K)"),
            {{"B", bookNo}, {"E", mniNo}, {"K", key("RDSP", 1)}});
    const QString paragraph = QStringLiteral("The inmate named above has been released and received all property.");
    s->execCfg(QStringLiteral("INSERT INTO CFGCustomReportText (OwnerModule, ReportName, Pos, ReportText, UniqueKey) "
                              "VALUES ('Jail', 'Release Sheet', 1, :T, '1y7FHY0XfBqOhDNQR0Qo9O')"),
               {{"T", paragraph}});
    auto *h = new TdtmKRInmateDetailsReleaseReport();
    header();
    detail(k().qryGeneric2, bs::CasesSql(QStringLiteral("KARROW")));
    detail(k().qryGeneric3, bs::ReleaseChargesSql());
    detail(k().qryGeneric4, bs::ReleaseDispositionsSql());
    using hv::report::FieldLink;
    point(h->ppInmateInfo, k().qryGeneric, hv::report::Range::CurrentRecord);
    point(h->ppCases, k().qryGeneric2);
    point(h->ppCharges, k().qryGeneric3);
    point(h->ppKRDispo, k().qryGeneric4);
    h->ppCases.setMaster(&h->ppInmateInfo, QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO"));
    // Charges and dispositions are both details of cases, linked as siblings on CASENO and BOOKNO.
    h->ppCharges.setMaster(&h->ppCases, {FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")},
                                         FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")}});
    h->ppKRDispo.setMaster(&h->ppCases, {FieldLink{QStringLiteral("CASENO"), QStringLiteral("CASENO")},
                                         FieldLink{QStringLiteral("BOOKNO"), QStringLiteral("BOOKNO")}});
    const auto doc = print(h->rptRelease, QStringLiteral("inmate-details-release-sheet"));
    delete h;
    QVERIFY(doc);
    const QString text = allText(*doc);
    QCOMPARE(doc->title, QStringLiteral("Release Sheet"));
    // The paragraph may wrap across lines, so the whole text is squeezed before the search.
    QVERIFY2(text.simplified().contains(paragraph), qPrintable(text));
    QVERIFY(lineWith(text, QStringLiteral("Comments:")).contains(QStringLiteral("No comments available.")));
    QVERIFY2(lineWith(text, QStringLiteral("CR000001")).contains(QStringLiteral("[ ] Active [X] Closed [ ] Canceled")),
             qPrintable(text));
    QVERIFY2(lineWith(text, QStringLiteral("CR000002")).contains(QStringLiteral("[X] Active [ ] Closed [ ] Canceled")),
             qPrintable(text));
    QVERIFY2(lineWith(text, QStringLiteral("812.014")).contains(QStringLiteral("$0.00")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Disposition Description: TIME SERVED")));
    QVERIFY(text.contains(QStringLiteral("Inmate Signature")));
    QVERIFY(!text.contains(QStringLiteral("Witness Signature")));
  }

  // The witness block prints only where the booking side shows witnesses
  // (it does not by default).
  void witnessBlockHiddenByDefault() {
    QVERIFY(!k().ShowWitnessSignatures());
    auto *h = new TdtmKRInmateDetailsClassificationReport();
    header();
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    // Only the header pipeline is set, which is enough for the classification layout's signature
    // blocks to print.
    const auto doc = print(h->rptClassification);
    delete h;
    QVERIFY(doc);
    const QString text = allText(*doc);
    QVERIFY(text.contains(QStringLiteral("Inmate Signature")));
    QVERIFY(text.contains(QStringLiteral("Officer Signature")));
    QVERIFY(!text.contains(QStringLiteral("Witness Signature")));
  }

  // A signed print shows each signature in its block: the picture right
  // above its caption.
  void signaturesPrintInTheirBlocks() {
    // A white 200×50 image saved as BMP stands in for each pad bitmap.
    QImage pen(200, 50, QImage::Format_RGB32);
    pen.fill(Qt::white);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    pen.save(&buffer, "BMP");  // pads store bitmaps
    const QString attachment = key("ATTACH", 1);
    // One row per signature type (1 and 2), with the position equal to the type, both under the
    // same attachment key.
    for (int type : {1, 2})
      s->exec(QStringLiteral("INSERT INTO KRSignatures (UniqueKey, AttachmentFKey, Pos, SignatureType, SIGNATUREIMAGE) "
                             "VALUES (:K, :A, :P, :T, :I)"),
              {{"K", key("SIG", type)}, {"A", attachment}, {"P", type}, {"T", type}, {"I", bitmap}});
    auto *h = new TdtmKRInmateDetailsMoveReports();
    // The key is set and the sets refreshed before the print, so they hold the rows just written.
    Signatures().setAttachmentUniqueKey(attachment);
    Signatures().RefreshSignatureDataSets();
    header();
    point(h->ppKarrow, k().qryGeneric, hv::report::Range::CurrentRecord);
    const auto doc = print(h->rptMove);
    delete h;
    QVERIFY(doc);
    // The signature blocks are searched for on the last page.
    const auto &page = doc->pages.back();
    for (const char *caption : {"Inmate Signature", "Officer Signature"}) {
      const Primitive *text = nullptr;
      for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && p.text == QLatin1String(caption)) text = &p;
      QVERIFY2(text, caption);
      bool above = false;
      // An image counts as above its caption when its bottom lies within 4 units above the
      // caption's top (with 0.01 of slack) and it overlaps the caption horizontally.
      for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Image && p.rect.bottom() <= text->rect.top() + 0.01 &&
            p.rect.bottom() > text->rect.top() - 4 && p.rect.left() < text->rect.right() && p.rect.right() > text->rect.left())
          above = true;
      QVERIFY2(above, caption);
    }
  }
};

// Runs the layout tests as their own executable.
QTEST_MAIN(TestInmateDetailsLayouts)
#include "test_inmatedetailslayouts.moc"
