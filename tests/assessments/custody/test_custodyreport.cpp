// The printed custody classification: its description, title lines and
// item labels by the classification's type, the high-score note from the
// shared setting, the supervisor's approval never cut by a page break
// (with item E printed), and a print from the window's data that lands in
// the preview and leaves no signature set behind.
#include <QTest>

#include "../booking_for_assessments.h"
#include "assessments/custody/dmCustodyAssessReport.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "reports/dmSignatures.h"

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
