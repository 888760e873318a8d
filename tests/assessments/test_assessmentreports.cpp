// The printed interviews and the medical screening report on the demo
// suite: the filled-in interview and the blank sheet of both versions (with
// their audit rows and footers, one page each looked at and written to
// PDF), and the
// medical report's texts for missing values, its empty message, a booking
// of another facility, one group per screening, and each question printed
// on one page with its answer.
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

#include "assessments/assessmentreports.h"
#include "assessments/dmKRInmateDetailsMedScreening.h"
#include "assessments/fmKRInmateAssessment.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "inmatedetails_fixture.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/messagebox.h"
#include "reports/fmSignatureReporting.h"
#include "support/otherworkstation.h"
#include "support/printerdialog.h"
#include "support/testprogram.h"
#include "support/uitest.h"

using inmate_test::InmateSuite;
using inmate_test::PreviewCatcher;

// Test class for the printed assessment interviews and the medical screening report; each test
// function gets a fresh InmateSuite from init and loses it in cleanup, so no test sees rows or
// dataset states left by another.
class TestAssessmentReports : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  // Booking number of the oldest assessment, chosen in init; printed pages, audit rows and
  // signature attachments are all compared against it.
  QString bookNo;
  // Shorthand for the suite's booking data module; only valid between init and cleanup, because
  // cleanup resets s.
  TdtmKarrow &dm() { return s->karrow(); }

  // Writes the document's pages to a PDF file and checks it reads as one.
  void writesPdf(hv::report::Report &r, const QString &name) {
    // The temporary directory and the PDF inside it are deleted when this function returns, so the
    // file is opened and checked before then.
    QTemporaryDir dir;
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    // Switching the device to PDF with the print dialog off lets print() write the file without
    // any user step.
    r.printOptions().deviceType = QStringLiteral("PDF");
    r.printOptions().fileName = file;
    r.printOptions().showPrintDialog = false;
    QVERIFY(r.print());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with the "%PDF" header, so reading five bytes is enough to tell that a
    // real PDF was written.
    QVERIFY(f.read(5).startsWith("%PDF"));
    // Putting the device back to Screen makes any later print through the same report object
    // preview again instead of writing a file.
    r.printOptions().deviceType = QStringLiteral("Screen");
  }

 private slots:
  // Runs before every test: it picks the booking, opens it, sets the inmate name, grants "FA" for
  // both editing and printing assessments, and opens qryAsses last so forms created by a test find
  // that booking's assessments.
  void init() {
    s = std::make_unique<InmateSuite>();
    // Ordering by ASSESSTIME and taking one row picks the same booking on every run.
    bookNo = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRASSES ORDER BY ASSESSTIME LIMIT 1")).toString();
    s->openBooking(bookNo, false);
    dm().xsInmateFullName = QStringLiteral("DOE, JOHN");
    dm().xsAddEditAssessmentAccess = QStringLiteral("FA");
    dm().xsPrintAssessmentAccess = QStringLiteral("FA");
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
  }
  // Dropping the suite after each test keeps one test's edits and locks from reaching the next.
  void cleanup() { s.reset(); }

  // Four rows, the cross product of version and sheet; note is the NOTE2 text the print's audit
  // row must carry, which depends only on blank and not on the version.
  void interviews_data() {
    QTest::addColumn<bool>("prea");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("note");
    for (bool prea : {false, true})
      for (bool blank : {false, true})
        QTest::addRow("%s %s", prea ? "PREA" : "housing", blank ? "blank" : "filled in")
            << prea << blank
            << (blank ? QStringLiteral("Print Blank Inmate Assessment Report")
                      : QStringLiteral("Print Inmate Assessment Report"));
  }
  void interviews() {
    QFETCH(bool, prea);
    QFETCH(bool, blank);
    QFETCH(QString, note);
    // The PREA row is the one answering "No" to the first PREA question.
    if (prea) QVERIFY(dm().qryAsses.locate(QStringLiteral("HomosexualNo"), true));
    // The PREA form is a subclass picked at runtime, and the unique_ptr owns whichever one is
    // created.
    std::unique_ptr<TfrmKRInmateAssessment> f(prea ? new TfrmKRInmateAssessment_PREA : new TfrmKRInmateAssessment);
    f->show();
    // The catcher collects each previewed document; the screenshot name becomes, for example,
    // "interview-prea-blank" or "interview-filled".
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("interview-") + (prea ? QStringLiteral("prea-") : QString()) +
                         (blank ? QStringLiteral("blank") : QStringLiteral("filled"));
    (blank ? f->BlankInmateAssessmentReport1 : f->mnuPrintAsseesRpt)->trigger();
    // Exactly one preview must open; a second document would mean the action printed twice.
    QCOMPARE(int(catcher.docs.size()), 1);
    const QString page = catcher.pageText();
    QVERIFY2(page.contains(prea ? QStringLiteral("CLASSIFICATION INTERVIEW (PREA Version)")
                                : QStringLiteral("CLASSIFICATION INTERVIEW")),
             qPrintable(page.left(300)));
    // The header is filled in on both; answers only on the filled-in one.
    QVERIFY2(page.contains(bookNo), qPrintable(page.left(600)));
    // "[X]" only appears where a stored answer is ticked, so for example a blank row expects false
    // and a filled-in row expects true.
    QCOMPARE(page.contains(QStringLiteral("[X]")), !blank);
    if (!blank) QVERIFY2(page.contains(QStringLiteral("[X] Married")), qPrintable(page.left(1500)));
    // Every sheet but the blank PREA one has the page, date and user footer.
    const bool footer = !(prea && blank);
    QCOMPARE(page.contains(QStringLiteral("Printed On:")), footer);
    QCOMPARE(page.contains(QStringLiteral("User Name:")), footer);
    // Exactly one audit row with event 17, this sheet's note and this booking number must exist
    // after a single print.
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRASSES' AND NOTE2 = :N "
                                     "AND EVENT = 17 AND KEY1 = :B"),
                      {{"N", note}, {"B", bookNo}}),
             1);
    // The report object the triggered action used; it is written to PDF under the same name as the
    // screenshot.
    hv::report::Report &r = blank ? f->Reports().rptAssessBlank : f->Reports().rptInmateEval;
    writesPdf(r, catcher.screenshot);
    f->close();
  }

  // Printing stores what the officer typed (the interview is posted
  // first; the print's audit row follows the print), and the interview never leaves its
  // lock: while the preview is open another workstation cannot take it,
  // and afterwards the row is in edit again, locked by this workstation,
  // until the window closes.
  void printingKeepsTheInterviewLocked() {
    // The lock for an assessment row shows up as a tempdb table whose name ends in "KRASSES."
    // followed by this key.
    const QString key = dm().qryAsses.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // Counts matching lock tables: 1 means this row is locked, and 0 means it is free.
    auto locks = [&] {
      return s->count(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                      {{"n", QStringLiteral("##LOCK-%KRASSES.") + key}});
    };
    TfrmKRInmateAssessment f;
    f.show();
    // Processing events lets the work queued by showing the form finish before the lock is
    // counted.
    QApplication::processEvents();
    QCOMPARE(locks(), 1);
    auto *agency = qobject_cast<QLineEdit *>(f.Editor(QStringLiteral("AGENCY")));
    QVERIFY(agency);
    // Selecting all the text first makes the typed characters replace the field's contents instead
    // of adding to them.
    agency->selectAll();
    QTest::keyClicks(agency, QStringLiteral("PRINTED AGENCY"));
    PreviewCatcher catcher;
    int locksWhileOpen = -1;
    bool otherCouldEdit = true;
    QString storedWhileOpen;
    // Runs while the preview is open, so it records the lock count, the stored AGENCY value and
    // whether a second connection could take the row at that moment.
    catcher.whileOpen = [&] {
      locksWhileOpen = locks();
      storedWhileOpen =
          s->scalar(QStringLiteral("SELECT AGENCY FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}}).toString();
      // A separate connection to the same database that tries to put the same KRASSES row into
      // edit.
      hv::test::OtherWorkstation other(s->jail().connectionString(), QStringLiteral("KRASSES"), key);
      otherCouldEdit = other.couldEdit();
    };
    f.mnuPrintAsseesRpt->trigger();
    QCOMPARE(int(catcher.docs.size()), 1);
    QCOMPARE(storedWhileOpen, QStringLiteral("PRINTED AGENCY"));
    QCOMPARE(locksWhileOpen, 1);
    QVERIFY(!otherCouldEdit);
    QCOMPARE(s->scalar(QStringLiteral("SELECT AGENCY FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}}).toString(),
             QStringLiteral("PRINTED AGENCY"));
    // After the preview closes, the dataset is back in Edit, so the officer can go on typing in
    // the same interview.
    QCOMPARE(dm().qryAsses.state(), hv::db::DataSetState::Edit);
    QCOMPARE(locks(), 1);
    // Closing the window is what ends editing and releases the lock, which the next two checks
    // confirm.
    f.close();
    QCOMPARE(dm().qryAsses.state(), hv::db::DataSetState::Browse);
    QCOMPARE(locks(), 0);
  }

  // An interview's print row says it printed, filled in and blank: one row
  // once the sheet was previewed, none when the printer's dialog is
  // cancelled or the preview fails (the failure told once). What the
  // officer typed is stored before the print, whatever the print does.
  void printAuditedOnlyWhenPrinted_data() {
    // Six rows: the filled-in and the blank sheet, each previewed, cancelled at the printer
    // dialog, or failing in the preview.
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("how");
    for (bool blank : {false, true})
      for (const char *how : {"preview", "cancel", "fail"})
        QTest::addRow("%s, %s", blank ? "blank" : "filled in", how) << blank << how;
  }
  void printAuditedOnlyWhenPrinted() {
    QFETCH(bool, blank);
    QFETCH(QString, how);
    const QString note = blank ? QStringLiteral("Print Blank Inmate Assessment Report")
                               : QStringLiteral("Print Inmate Assessment Report");
    const QString key = dm().qryAsses.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // Unlike the check in interviews, this count is not limited to event 17, so any audit row with
    // this note and booking counts.
    const auto rows = [&] {
      return s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRASSES' AND NOTE2 = :N "
                                     "AND KEY1 = :B"),
                      {{"N", note}, {"B", bookNo}});
    };
    const int before = rows();
    TfrmKRInmateAssessment f;
    f.show();
    QApplication::processEvents();
    auto *agency = qobject_cast<QLineEdit *>(f.Editor(QStringLiteral("AGENCY")));
    QVERIFY(agency);
    agency->selectAll();
    QTest::keyClicks(agency, QStringLiteral("TYPED AGENCY"));
    hv::report::Report &sheet = blank ? f.Reports().rptAssessBlank : f.Reports().rptInmateEval;
    PreviewCatcher catcher;
    // In the "fail" case every preview window throws a ReportError as it opens, so the preview
    // fails partway through the print.
    if (how == QLatin1String("fail"))
      hv::report::PreviewWindow::setInterceptor(
          [](hv::report::PreviewWindow &) { throw hv::report::ReportError(QStringLiteral("preview refused by the test")); });
    // The guard puts the device back to Screen however the test exits, undoing the Printer setting
    // of the cancel case.
    auto restore = qScopeGuard([&sheet] { sheet.printOptions().deviceType = QStringLiteral("Screen"); });
    bool dialogShown = false;
    if (how == QLatin1String("cancel")) {
      // Printing to the Printer device makes the print dialog appear; the helper records that it
      // appeared in dialogShown and cancels it.
      sheet.printOptions().deviceType = QStringLiteral("Printer");
      hv::test::cancelNextPrinterDialog(dialogShown, &f);
    }
    // Collects the text of every message box shown during the print so the test can check what the
    // officer was told.
    hv::ui::ScopedMessageResponder boxes;
    (blank ? f.BlankInmateAssessmentReport1 : f.mnuPrintAsseesRpt)->trigger();
    QApplication::processEvents();
    QCOMPARE(int(catcher.docs.size()), how == QLatin1String("preview") ? 1 : 0);
    QCOMPARE(dialogShown, how == QLatin1String("cancel"));
    // Only a completed preview adds an audit row: for example, "preview" expects before + 1, while
    // "cancel" and "fail" expect before.
    QCOMPARE(rows(), before + (how == QLatin1String("preview") ? 1 : 0));
    // The helper returns an empty string when the messages match what was expected, and otherwise
    // a description that becomes the failure message.
    const QString told = hv::test::toldOnlyThePrintFailure(boxes.texts(), how == QLatin1String("fail"),
                                                           QStringLiteral("preview refused by the test"));
    QVERIFY2(told.isEmpty(), qPrintable(told));
    // The stored AGENCY is checked only on filled-in runs.
    if (!blank)
      QCOMPARE(s->scalar(QStringLiteral("SELECT AGENCY FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}}).toString(),
               QStringLiteral("TYPED AGENCY"));
    f.close();
  }

  // A stored "Yes" to the diploma question prints the ESE answers empty, as
  // the interview shows them; after a "No" they print as stored.
  void eseFollowsTheDiploma_data() {
    // diploma is stored in HSDIP_GED, and HSDIP_GEDNO gets 1 - diploma, so exactly one of the two
    // diploma answers is set.
    QTest::addColumn<int>("diploma");
    QTest::addColumn<QString>("printed");
    QTest::newRow("diploma") << 1 << "If No, ESE? [ ] Yes [ ] No";
    QTest::newRow("no diploma") << 0 << "If No, ESE? [X] Yes [ ] No";
  }
  void eseFollowsTheDiploma() {
    QFETCH(int, diploma);
    QFETCH(QString, printed);
    // Every row stores ESE as Yes, so any difference in the printed line comes only from the
    // diploma answer: 1 prints both boxes empty, and 0 prints "[X] Yes".
    s->exec(QStringLiteral("UPDATE KRASSES SET HSDIP_GED = :d, HSDIP_GEDNO = :n, ESE = 1, ESENO = 0 WHERE BOOKNO = :b"),
               {{"d", diploma}, {"n", 1 - diploma}, {"b", bookNo}});
    // The dataset is reopened so that the form shown next reads the values just written.
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    TfrmKRInmateAssessment f;
    f.show();
    PreviewCatcher catcher;
    f.mnuPrintAsseesRpt->trigger();
    QCOMPARE(int(catcher.docs.size()), 1);
    // Collapsing the whitespace lets the expected line match however the page spaced it; on
    // failure, the message shows 120 characters around "ESE".
    const QString page = catcher.pageText().simplified();
    QVERIFY2(page.contains(printed), qPrintable(page.mid(page.indexOf(QStringLiteral("ESE")) - 40, 120)));
    f.close();
  }

  // With signatures captured, the filled-in interview of a current booking
  // goes to the signature window (report key "13") with the pads below it;
  // the blank sheet never does.
  void interviewSignatureStep() {
    // Turning on signature capture in the shared settings routes the filled-in print through the
    // signature step.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), true);
    TfrmKRInmateAssessment f;
    f.show();
    PreviewCatcher catcher;
    int pads = -1;
    // When the signature form opens as a modal window, the handler counts its pads, saves a
    // screenshot and cancels it; any other modal window is ignored.
    hv::test::whenModal([&pads](QWidget *w) {
      auto *form = qobject_cast<TfrmSignatureReporting *>(w);
      if (!form) return;
      pads = int(form->frames().size());
      hv::test::saveScreenshot(form, QStringLiteral("interview-signature-window"));
      form->btnCancel->click();
    });
    f.mnuPrintAsseesRpt->trigger();
    QCOMPARE(pads, 2);
    // Cancelling the signature window ends the print, so no preview opens.
    QCOMPARE(int(catcher.docs.size()), 0);
    QCOMPARE(Signatures().AttachedToFKey(), bookNo);
    // The blank sheet skips the signature step and opens its preview straight away.
    f.BlankInmateAssessmentReport1->trigger();
    QCOMPARE(int(catcher.docs.size()), 1);
    f.close();
  }

  // Clears the vital signs and medication fields of one screening, then prints only that screening
  // and checks the texts shown in place of the missing values.
  void medicalTexts() {
    const QString medicalNo = QStringLiteral("MED0002");
    s->exec(QStringLiteral("UPDATE KRMEDI SET RESPIRATION = NULL, PULSE = NULL, TEMPERATURE = NULL, BLOODPRESSURE = NULL, "
                           "MEDICATIONUSED = NULL, MEDICATIONINFO = NULL WHERE BOOKNO = :B AND MEDICALNO = :M"),
            {{"B", bookNo}, {"M", medicalNo}});
    TdtmKRInmateDetailsMedScreening holder;
    holder.xsKRUserName = QStringLiteral("DEMO_FA");
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder boxes;
    // The facility id is passed with surrounding spaces, and the print must still succeed without
    // any message.
    QVERIFY(holder.MedScreenPrint(false, false, medicalNo, bookNo, QStringLiteral("  ") + dm().xsFacilityID + u' '));
    QCOMPARE(boxes.texts(), QStringList{});
    QString text;
    // Joins the text of every page of the single document so that each caption can be found
    // whatever page it fell on.
    for (int i = 0; i < catcher.docs.front()->pageCount(); ++i) text += catcher.pageText(0, i);
    for (const char *caption : {"Respiration: N/A", "Pulse: N/A", "Temperature: N/A", "Blood Pressure: N/A"})
      QVERIFY2(text.contains(QLatin1String(caption)), caption);
    QVERIFY(text.contains(QStringLiteral("There are no medications being taken at this time.")));
    QVERIFY(text.contains(QStringLiteral("No comments available.")));
    // One "Medical Number:" heading means only the requested screening was printed.
    QCOMPARE(text.count(QStringLiteral("Medical Number:")), 1);
    // The medical query is left closed once the print returns.
    QVERIFY(!holder.qryMedical.active());
  }

  // A question prints with its answer: wherever the page ends (the first
  // answer grown line by line moves the break through the screening), no
  // page ends on a question's heading or caption, and each caption's
  // answer prints on the caption's page.
  void medicalQuestionsKeepTheirAnswers() {
    const QString medicalNo = QStringLiteral("MED0002");
    // Each caption is paired with the column that holds its answer; every column gets the text
    // "<column> answer", so an answer can be told apart from its caption on the page.
    const std::pair<const char *, const char *> captioned[] = {
        {"If Abnormal:", "ABNORMALDESC"},
        {"Visible Signs (Major Injury):", "VISIBLESIGNS_MAJOREXPLAIN"},
        {"Visible Signs (Minor Injury):", "VISIBLESIGNS_MINOREXPLAIN"},
        {"Withdrawing Signs:", "APPEARSTOBEWITHDRAWING_EXPLAIN"},
        {"Assault Risk Signs:", "ASSAULTRISK_EXPLAIN"},
        {"Suicide Risk Signs:", "SUICIDERISK_EXPLAIN"},
        {"Hopelessness - Additional Info:", "HOPELESSNESS_EXPLAIN"},
        {"Female - Additional Info:", "FEMALE_ADDITIONALINFO"},
        {"Placement Remarks:", "PLACEMENT_REMARKS"}};
    QStringList sets;
    // For example, the first pair gives "ABNORMALDESC = 'ABNORMALDESC answer'".
    for (const auto &[caption, column] : captioned) sets << QStringLiteral("%1 = '%1 answer'").arg(QLatin1String(column));
    s->exec(QStringLiteral("UPDATE KRMEDI SET %1 WHERE BOOKNO = :B AND MEDICALNO = :M").arg(sets.join(QStringLiteral(", "))),
            {{"B", bookNo}, {"M", medicalNo}});
    // Texts that must never be the last line above a page's footer: the report title, the section
    // headings, the questions and the captions.
    QSet<QString> headings = {QStringLiteral("Medical Screening"), QStringLiteral("Consciousness - Additional Info:")};
    for (const char *h : {"State of Consciousness:", "Behavior Observations:", "Major Injury:", "Minor Injury:",
                          "Withdrawing", "Risk of Assault", "Risk of Suicide", "Conditions/Injuries", "Suicide",
                          "Female Information", "Alcohol", "Drugs", "Tobacco Use", "Currently Taking Medication(s)",
                          "Allergic to Medication(s), food, plants, other", "Specific Diet",
                          "Do you currently have a productive cough?", "Have you had weight loss without dieting?",
                          "Have you had unusual tiredness or fatigue?",
                          "Is your mobility restricted in any way due to deformity, cast, injury, etc.",
                          "Have you been exposed to AIDS, hepatitis, TB, VD, or other communicable diseases?",
                          "Any Medical or Psychiatric Problems?", "Comments:", "Placement Recommendation"})
      headings << QLatin1String(h);
    for (const auto &[caption, column] : captioned) headings << QLatin1String(caption);
    QSet<QString> lastLines;
    // Sixty-five prints, each with one more line in the first answer, so the page break moves step
    // by step through the screening; a grown value of 0 stores NULL.
    for (int grown = 0; grown <= 64; ++grown) {
      QStringList consciousness;
      for (int i = 1; i <= grown; ++i) consciousness << QStringLiteral("Consciousness line %1").arg(i);
      s->exec(QStringLiteral("UPDATE KRMEDI SET CONSCIOUSNESS_EXPLAIN = :C WHERE BOOKNO = :B AND MEDICALNO = :M"),
              {{"C", grown ? QVariant(consciousness.join(u'\n')) : QVariant()}, {"B", bookNo}, {"M", medicalNo}});
      TdtmKRInmateDetailsMedScreening holder;
      PreviewCatcher catcher;
      QVERIFY(holder.MedScreenPrint(false, false, medicalNo, bookNo, dm().xsFacilityID));
      const hv::report::Document &doc = *catcher.docs.front();
      // At least two pages are needed so that each print has a break to check.
      QVERIFY(doc.pageCount() >= 2);
      for (int p = 0; p < doc.pageCount(); ++p) {
        QStringList lines = doc.pageText(p).split(u'\n');
        // The page footer's two lines.
        QVERIFY(lines.takeLast().startsWith(QStringLiteral("User Name:")));
        QVERIFY(lines.takeLast().contains(QStringLiteral("Printed On:")));
        const QString where = QStringLiteral("%1 lines, page %2:\n").arg(grown).arg(p + 1) + lines.join(u'\n');
        QVERIFY2(!headings.contains(lines.last()), qPrintable(where));
        // Only pages before the last one end at a break, so the final page's last line is not
        // collected.
        if (p + 1 < doc.pageCount()) lastLines << lines.last();
        const QString page = lines.join(u'\n');
        // Whenever a caption appears on a page, its answer must appear on that same page.
        for (const auto &[caption, column] : captioned)
          if (page.contains(QLatin1String(caption)))
            QVERIFY2(page.contains(QLatin1String(column) + QStringLiteral(" answer")), qPrintable(where));
      }
    }
    // The break went through the whole screening.
    QVERIFY2(lastLines.size() >= 8, qPrintable(QStringList(lastLines.values()).join(u'\n')));
  }

  // Adds a third screening, MED0003, to the booking and prints every screening on one report.
  void medicalEveryScreening() {
    s->exec(QStringLiteral("INSERT INTO KRMEDI (MEDICALNO, MEDICALINT, BOOKNO, ECSOID, UNIQUEKEY) VALUES ('MED0003', 3, "
                           ":B, :E, 'TESTMEDICALSCREEN0003K')"),
            {{"B", bookNo}, {"E", dm().xsKRMNINO}});
    TdtmKRInmateDetailsMedScreening holder;
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("medical-screening-all");
    // With an empty medical number and the second flag set, all of the booking's screenings are
    // printed into one document.
    QVERIFY(holder.MedScreenPrint(false, true, QString(), bookNo, dm().xsFacilityID));
    QString text;
    for (int i = 0; i < catcher.docs.front()->pageCount(); ++i) text += catcher.pageText(0, i);
    // Three headings for three screenings, and the index checks below require them to print in the
    // order MED0001, MED0002, MED0003.
    QCOMPARE(text.count(QStringLiteral("Medical Number:")), 3);
    QVERIFY(text.indexOf(QStringLiteral("MED0001")) < text.indexOf(QStringLiteral("MED0002")));
    QVERIFY(text.indexOf(QStringLiteral("MED0002")) < text.indexOf(QStringLiteral("MED0003")));
    // Printed again, to a PDF file.
    hv::report::Report &r = holder.rptMedical;
    QTemporaryDir dir;
    r.printOptions().deviceType = QStringLiteral("PDF");
    r.printOptions().fileName = dir.filePath(QStringLiteral("medical.pdf"));
    r.printOptions().showPrintDialog = false;
    // The PDF options set on holder.rptMedical above apply to this second call, which writes the
    // file instead of opening a preview.
    QVERIFY(holder.MedScreenPrint(false, true, QString(), bookNo, dm().xsFacilityID));
    QFile pdf(r.printOptions().fileName);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5).startsWith("%PDF"));
  }

  // Each row sets up a booking that cannot be printed and gives the single message expected; a
  // "%1" is replaced with the booking number before comparing.
  void medicalNothingToPrint_data() {
    QTest::addColumn<QString>("booking");  // where the booking is by the time of the print
    QTest::addColumn<QString>("told");
    QTest::newRow("no screening") << "current, no screening"
                                  << "This inmate does not have any medical information available.";
    QTest::newRow("booking of another facility")
        << "current, another facility" << "The medical screening report was not printed: booking %1 is not a booking of facility ZZZ.";
    QTest::newRow("released meanwhile")
        << "released" << "The medical screening report was not printed: this inmate has been released by another user meanwhile.";
    QTest::newRow("deleted meanwhile")
        << "deleted" << "The medical screening report was not printed: this booking no longer exists: another user has deleted it.";
  }
  void medicalNothingToPrint() {
    QFETCH(QString, booking);
    QFETCH(QString, told);
    if (booking == QLatin1String("current, no screening"))
      s->exec(QStringLiteral("DELETE FROM KRMEDI WHERE BOOKNO = :B"), {{"B", bookNo}});
    // A released booking is copied into KRHISTO and then removed from KARROW; a deleted booking is
    // only removed from KARROW.
    if (booking == QLatin1String("released"))
      s->exec(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE BOOKNO = :B"), {{"B", bookNo}});
    if (booking == QLatin1String("released") || booking == QLatin1String("deleted"))
      s->exec(QStringLiteral("DELETE FROM KARROW WHERE BOOKNO = :B"), {{"B", bookNo}});
    TdtmKRInmateDetailsMedScreening holder;
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder boxes;
    // The print must refuse: it returns false, and for the other-facility row the facility passed
    // is "ZZZ" instead of the booking's own.
    QVERIFY(!holder.MedScreenPrint(false, true, QString(), bookNo,
                                   booking == QLatin1String("current, another facility") ? QStringLiteral("ZZZ")
                                                                                        : dm().xsFacilityID));
    QCOMPARE(int(catcher.docs.size()), 0);
    // Exactly one message box is shown, carrying the row's text.
    QCOMPARE(boxes.texts(), QStringList{told.contains(QLatin1String("%1")) ? told.arg(bookNo) : told});
  }

  // Checks only the text of the statement: with both flags false it reads with the READUNCOMMITTED
  // hint and takes a :MEDICALNO parameter, and with both flags true it reads from KRHISTO under
  // the alias j.
  void medicalStatementIsTSql() {
    const QString one = TdtmKRInmateDetailsMedScreening::MedicalSql(false, false);
    QVERIFY(one.contains(QStringLiteral("(READUNCOMMITTED)")));
    QVERIFY(one.contains(QStringLiteral(":MEDICALNO")));
    QVERIFY(TdtmKRInmateDetailsMedScreening::MedicalSql(true, true).contains(QStringLiteral("FROM KRHISTO j")));
  }
};

// Generates main(), which runs every private slot as a test, with init and cleanup around each one
// and the _data slots supplying the rows.
QTEST_MAIN(TestAssessmentReports)
#include "test_assessmentreports.moc"
