// The printed custody classification: its description, title lines and
// item labels by the classification's type, the high-score note from the
// shared setting, the supervisor's approval never cut by a page break
// (with item E printed), pages that end only between the form's parts,
// the approval's heading ruled below its letters, and a print from the window's data that lands in
// the preview and leaves no signature set behind.
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTest>

#include "../booking_for_assessments.h"
#include "assessments/custody/dmCustodyAssessReport.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/devices.h"
#include "platform/report/pdffile.h"
#include "platform/report/preview.h"
#include "reports/dmSignatures.h"
#include "support/reportdevices.h"

using hv::report::PreviewWindow;

class TestCustodyReport : public assessments_test::AssessmentTest {
  Q_OBJECT

  hv::db::DataSet &custody() { return dm().qryKRCUSTODYASSESS; }

  void storeClassification(const QVariant &type) {
    own(QStringLiteral("DELETE FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", b.bookNo}});
    own(QStringLiteral("INSERT INTO KRCUSTODYASSESS (CUSTASSESSDATETIME, BOOKNO, MNINO, POINTSQUESTION1, SUBTOTAL1, "
                       "SUBTOTAL2, COMPTOTAL, CUSTODYRESULT, CLASSIFICATIONTYPE, CURRENTCLASSIFICATION, "
                       "SUPERVISORAPPROVAL, HOUSINGUNIT, UNIQUEKEY) VALUES ('2026-12-01 10:30:00', :b, :m, 7, 7, 3, 10, "
                       "'MEDIUM', :t, 'Medium', 'F', 'MAIN*A*EAST*A*1*101*Bed 1', 'custodyreportxxxxxxxxx')"),
        {{"b", b.bookNo}, {"m", b.ecsoid}, {"t", type}});
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
  }

 private slots:
  void init() { openBooking(); }
  void cleanup() {
    PreviewWindow::setInterceptor(nullptr);
    FreeCustodyAssessReport();
    s.reset();
  }

  void titlesByType_data() {
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("itemG");
    QTest::newRow("initial") << QVariant("I") << "INITIAL CUSTODY CLASSIFICATION" << "Admission Date:"
                             << "G.  Drug/Alcohol History (in the past 5 years)";
    QTest::newRow("modified initial") << QVariant("IM") << "MODIFIED INITIAL CUSTODY CLASSIFICATION"
                                      << "Admission Date:" << "G.  Drug/Alcohol History (in the past 5 years)";
    QTest::newRow("reclassification") << QVariant("R") << "RECLASSIFICATION" << "Current Classification: Medium"
                                      << "G.  Number of Disciplinary Reports (in the Past 12 months)";
    QTest::newRow("no type") << QVariant() << "RECLASSIFICATION" << "Current Classification: Medium"
                             << "G.  Number of Disciplinary Reports (in the Past 12 months)";
  }
  void titlesByType() {
    QFETCH(QVariant, type);
    QFETCH(QString, description);
    QFETCH(QString, middle);
    QFETCH(QString, itemG);
    storeClassification(type);
    TdtmCustodyAssessReport &rep = CustodyAssessReport();
    rep.Prepare(custody());
    auto doc = rep.rptCustodyAssess.generate();
    QString text;
    for (int p = 0; p < doc.pageCount(); ++p) text += doc.pageText(p);
    QVERIFY2(text.split(u'\n').contains(description), qPrintable(text));
    QVERIFY2(text.contains(middle), qPrintable(text));
    QVERIFY2(text.contains(itemG), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("(If score is 12 or higher. inmate should be assigned to Maximun Custody.)")));
    QVERIFY(text.contains(QStringLiteral("MAIN*A*EAST*A*1*101*Bed 1")));
    QVERIFY(text.contains(QStringLiteral("CUSTODY EVALUATION")));
    const QString shots = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (type.toString() == QLatin1String("IM") && !shots.isEmpty())
      for (int p = 0; p < doc.pageCount(); ++p)
        hv::report::ImageDevice::renderPage(doc, p, 96)
            .save(shots + QStringLiteral("/reports/custody-assessment-%1.png").arg(p + 1));
  }

  // The supervisor's approval, the comments and the signatures print
  // together: a page that cannot hold them all breaks before them.
  void approvalIsNeverCut_data() {
    QTest::addColumn<int>("lines");
    for (int lines : {0, 20, 24, 28, 32, 36, 40, 44}) QTest::addRow("%d lines of rationale", lines) << lines;
  }
  void approvalIsNeverCut() {
    QFETCH(int, lines);
    storeClassification(QStringLiteral("I"));
    QStringList rationale;
    for (int i = 1; i <= lines; ++i) rationale << QStringLiteral("Rationale line %1").arg(i);
    own(QStringLiteral("UPDATE KRCUSTODYASSESS SET OVERRIDE_EXPLAIN = :r, POINTSQUESTION55 = 3 WHERE BOOKNO = :b"),
        {{"r", rationale.join(u'\n')}, {"b", b.bookNo}});
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
    TdtmCustodyAssessReport &rep = CustodyAssessReport();
    rep.Prepare(custody());
    auto doc = rep.rptCustodyAssess.generate();
    int heading = -1;
    for (int p = 0; p < doc.pageCount(); ++p)
      if (doc.pageText(p).contains(QStringLiteral("SUPERVISOR APPROVAL OF OVER-RIDE"))) heading = p;
    QVERIFY(heading >= 0);
    const QString page = doc.pageText(heading);
    for (const char *part : {"Final Custody Level:", "Explanation:", "Final Population:", "Supervisor:", "COMMENTS",
                             "Supervisor Signature"})
      QVERIFY2(page.contains(QLatin1String(part)), part);
    // Item E prints with its points.
    QString all;
    for (int p = 0; p < doc.pageCount(); ++p) all += doc.pageText(p);
    QVERIFY2(all.contains(QStringLiteral("E.  Inmate Sexual Assault Risk Assessment 3")), qPrintable(all.left(2000)));
    if (lines) QVERIFY(all.contains(QStringLiteral("Rationale line %1").arg(lines)));
  }

  // A page ends only between the parts of the form: the twenty override
  // factors print on one page, and every heading on the page of its first
  // line, wherever the current charges and the rationale put the break
  // (from the factors on page 1 to a rationale longer than a page).
  void pagesEndBetweenSections_data() {
    QTest::addColumn<int>("charges");
    QTest::addColumn<int>("rationale");
    // Page 1 ends after section II up to 12 lines of charges, after
    // section I from 16 on; the rationale moves the break on page 2 from
    // before the approval (20 lines) to before the recommendation (40) and
    // into its own lines (60, longer than the rest of the page).
    for (int charges : {0, 12, 16, 40}) QTest::addRow("%d lines of charges", charges) << charges << 0;
    for (int rationale : {20, 40, 60}) QTest::addRow("%d lines of rationale", rationale) << 0 << rationale;
    QTest::addRow("a long rationale after long charges") << 30 << 70;
  }
  void pagesEndBetweenSections() {
    QFETCH(int, charges);
    QFETCH(int, rationale);
    storeClassification(QStringLiteral("I"));
    auto lines = [](const char *what, int n) {
      QStringList text;
      for (int i = 1; i <= n; ++i) text << QStringLiteral("%1 line %2").arg(QLatin1String(what)).arg(i);
      return n ? QVariant(text.join(u'\n')) : QVariant();
    };
    own(QStringLiteral("UPDATE KRCUSTODYASSESS SET SERIOUSCURRENTCHARGES = :c, OVERRIDE_EXPLAIN = :r, "
                       "OVERRIDERECOMMENDED = 1, COMMENTS = 'Reviewed at intake' WHERE BOOKNO = :b"),
        {{"c", lines("Charge", charges)}, {"r", lines("Rationale", rationale)}, {"b", b.bookNo}});
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
    TdtmCustodyAssessReport &rep = CustodyAssessReport();
    rep.Prepare(custody());
    auto doc = rep.rptCustodyAssess.generate();
    QStringList pages;
    for (int p = 0; p < doc.pageCount(); ++p) pages << doc.pageText(p);
    const QString all = pages.join(u'\n');
    const char *factors[] = {"Prior Good Institutional Conduct", "Isolated Prior Institutional Misconduct",
                             "Emotional Vulnerability", "Prior Record Less Severe Than Scored",
                             "Offense Not As Serious As Scored", "Escape Threat", "Current Mental Status",
                             "Serious Violence Threat", "Known Gang Affiliation", "Known Management Problem",
                             "Physical Vulnerability", "Federal Inmate", "Felony Detainer or Warrant",
                             "Offense More Severe Than Scored", "Prior Record More Severe Than Scored",
                             "High Bail Amount", "Sex Offender", "Sentence to 20 Years or More", "Sentenced to DOC",
                             "Other"};
    int pagesWithFactors = 0;
    for (const QString &page : pages) {
      int here = 0;
      for (const char *f : factors) here += page.contains(QStringLiteral("[ ] ") + QLatin1String(f)) ? 1 : 0;
      if (here == 0) continue;
      ++pagesWithFactors;
      QVERIFY2(here == int(std::size(factors)), qPrintable(page));
    }
    QCOMPARE(pagesWithFactors, 1);
    // Each heading and its first line.
    const std::pair<const char *, const char *> headings[] = {
        {"IDENTIFICATION", "Name:"},
        {"CUSTODY EVALUATION", "A.  Severity of Current Offense"},
        {"CUSTODY SCALE AND RECOMMENDATIONS", "Total Custody Score:"},
        {"Is Over-Ride of Scored Custody Level Recommended?", "Rationale:"},
        {"SUPERVISOR APPROVAL OF OVER-RIDE", "Status:"},
        {"COMMENTS", "Reviewed at intake"}};
    for (const auto &[heading, first] : headings) {
      QCOMPARE(all.count(QLatin1String(heading)), 1);
      for (const QString &page : pages) {
        const qsizetype at = page.indexOf(QLatin1String(heading));
        if (at >= 0) QVERIFY2(page.indexOf(QLatin1String(first), at) > at, qPrintable(QLatin1String(heading) + u'\n' + page));
      }
    }
    if (rationale) QVERIFY(all.contains(QStringLiteral("Rationale line %1").arg(rationale)));
    if (charges) QVERIFY(all.contains(QStringLiteral("Charge line %1").arg(charges)));
  }

  // The approval's heading is ruled below its letters: the rule spans the
  // text and lies below the letters' lowest point on the screen and in a
  // PDF file (a font's underline would run through them).
  void approvalHeadingIsRuledBelowItsLetters() {
    storeClassification(QStringLiteral("I"));
    TdtmCustodyAssessReport &rep = CustodyAssessReport();
    rep.Prepare(custody());
    auto doc = rep.rptCustodyAssess.generate();
    const QString heading = QStringLiteral("SUPERVISOR APPROVAL OF OVER-RIDE");
    bool found = false;
    for (int p = 0; p < doc.pageCount(); ++p) {
      const hv::report::Page &page = doc.pages[size_t(p)];
      const hv::report::Primitive *text = nullptr;
      for (const auto &item : page.items)
        if (item.kind == hv::report::Primitive::Kind::Text && item.text == heading) text = &item;
      if (!text) continue;
      found = true;
      QVERIFY(!text->font.underline());
      const hv::test::ReportDevices devices;
      for (const QPaintDevice *device : devices.both()) {
        QRectF box;
        for (const auto &printed : hv::report::printedTexts(page, device))
          if (printed.text == heading) box = printed.box;
        QVERIFY(!box.isNull());
        bool ruled = false;
        for (const auto &item : page.items) {
          if (item.kind != hv::report::Primitive::Kind::Line || item.rect.height() > 0.01) continue;
          if (item.rect.top() < box.top() || item.rect.top() > box.bottom() + 2) continue;
          QVERIFY2(item.rect.top() - item.penWidth / 2 >= box.bottom(), qPrintable(QString::number(item.rect.top() - box.bottom())));
          QVERIFY(item.rect.left() <= box.left() + 0.1 && item.rect.right() >= box.right() - 0.1);
          ruled = true;
        }
        QVERIFY(ruled);
      }
    }
    QVERIFY(found);
  }

  void printGoesToThePreviewAndFreesTheSignatureSets() {
    storeClassification(QStringLiteral("I"));
    const size_t before = Signatures().signatureDataSets().size();
    int shown = 0;
    PreviewWindow::setInterceptor([&](PreviewWindow &w) {
      ++shown;
      QVERIFY(w.viewer().document()->pageText(0).contains(QStringLiteral("INITIAL CUSTODY CLASSIFICATION")));
    });
    PrintCustodyAssessment();
    QCOMPARE(shown, 1);
    QVERIFY(dtmCustodyAssessReport == nullptr);
    size_t live = 0;
    for (const auto &set : Signatures().signatureDataSets())
      if (set) ++live;
    QVERIFY(live <= before);
  }
};

QTEST_MAIN(TestCustodyReport)
#include "test_custodyreport.moc"
