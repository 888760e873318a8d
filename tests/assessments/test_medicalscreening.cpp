// The medical screening frame in a host window over the booking data
// module's screening query, on a demo booking with two screenings: the
// audit rows of Edit from each page, the confidential pages without the
// medical right, Save And Exit (an update row, the row stored, the host
// closed with 3), a new screening stored with its number, and printing the
// single screening with its audit row and the booking's street address.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "assessments/MedicalScreeningSharedFrame.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "inmatedetails_fixture.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "support/testprogram.h"
#include "widelookups.h"

using inmate_test::InmateSuite;
using inmate_test::PreviewCatcher;

// Each test slot gets a fresh InmateSuite from init, and cleanup drops both host and suite, so no
// screening, audit row or window carries over from one test to the next; `frame` and `host` are
// usable only after openFrame (or the equivalent steps in newScreeningStoredWithNumber) have run.
class TestMedicalScreening : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  // The booking that holds screening MED0002, found in init; every query, update and frame in a
  // test is scoped to it.
  QString bookNo;
  // Owns the dialog and, through Qt parenting, the layout and frame built inside it.
  std::unique_ptr<QDialog> host;
  // Non-owning; it points into `host` and stays null until a frame is created.
  TfraMedicalScreeningShared *frame = nullptr;

  TdtmKarrow &dm() { return s->karrow(); }
  // Reopens the screening query for the booking, builds the frame over it, applies the record
  // security and shows the host; `access` stands for the medical right and `released` for a
  // released booking, both as the tests use them.
  void openFrame(bool access, bool released = false) {
    // Reopening with BookNo puts the query's current row on a screening of this booking, which the
    // tests then read MEDICALNO from.
    SetParamsAndOpen(&dm().qryMedical, QStringLiteral("BookNo"), bookNo);
    host = std::make_unique<QDialog>();
    auto *v = new QVBoxLayout(host.get());
    frame = TfraMedicalScreeningShared::CreateWithSettings(host.get(), access, &dm().qryMedical, &dm(), &dm(), released,
                                                           false, dm().xsFacilityID, QString());
    v->addWidget(frame);
    // Security runs after the frame is created and before the host is shown, so every test
    // observes the enabled and hidden states it leaves.
    frame->InitializeMedicalRecordSecurity();
    // A fixed size keeps the layout and the saved screenshots the same from run to run.
    host->resize(1000, 700);
    host->show();
  }
  // NOTE2 and EVENT of the screening's audit rows, oldest first.
  QStringList auditRows(const QString &medicalNo) {
    QStringList rows;
    // Counting first and then fetching one row per OFFSET in rowid order gives one "NOTE2 / EVENT"
    // string per audit row, oldest first; with two rows the loop asks for OFFSET 0 and then OFFSET
    // 1.
    const int n = s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRMedi' AND KEY3 = :M"),
                           {{"M", medicalNo}});
    for (int i = 0; i < n; ++i)
      rows << s->scalar(QStringLiteral("SELECT NOTE2 || ' / ' || EVENT FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRMedi' "
                                       "AND KEY3 = :M ORDER BY rowid LIMIT 1 OFFSET %1").arg(i),
                        {{"M", medicalNo}})
                  .toString();
    return rows;
  }

 private slots:
  void init() {
    s = std::make_unique<InmateSuite>();
    // ORDER BY with LIMIT 1 keeps the choice fixed if more than one booking holds MED0002.
    bookNo = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRMEDI WHERE MEDICALNO = 'MED0002' ORDER BY BOOKNO LIMIT 1"))
                 .toString();
    QVERIFY(!bookNo.isEmpty());
    s->openBooking(bookNo, false);
  }
  void cleanup() {
    // The host, and with it the frame, goes before the suite that owns the data module the frame
    // was given.
    host.reset();
    s.reset();
  }

  void editWritesItsRows_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("rows");
    // Page 3 is Comments: Edit from it writes a row naming the tab, then the generic edit row,
    // both with event 1.
    QTest::newRow("comments") << 3 << QStringList{"Edit Medical Screening (Comments Tab) / 1", "Edit Medical Screening / 1"};
    QTest::newRow("general") << 0 << QStringList{"Edit Medical Screening (General Tab) / 1", "Edit Medical Screening / 1"};
    // Edit from the Medical page (1) writes only the generic row.
    QTest::newRow("medical") << 1 << QStringList{"Edit Medical Screening / 1"};
  }
  void editWritesItsRows() {
    QFETCH(int, page);
    QFETCH(QStringList, rows);
    openFrame(true);
    const QString medicalNo = dm().qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    // Before Edit the row is only browsed, so the General group stays read-only.
    QVERIFY(!frame->grpGeneral->isEnabled());
    // The page is chosen before Edit is pressed because the audit rows it writes depend on the
    // current page.
    frame->pgcMedical->setCurrentIndex(page);
    QVERIFY(frame->btnEdit->isEnabled());
    QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
    QCOMPARE(dm().qryMedical.state(), hv::db::DataSetState::Edit);
    QVERIFY(frame->grpComments->isEnabled());
    QCOMPARE(auditRows(medicalNo), rows);
    // Edit disables itself once the query is in edit state, while Save So Far becomes available.
    QVERIFY(!frame->btnEdit->isEnabled());
    QVERIFY(frame->btnSaveSoFar->isEnabled());
  }

  void noAccessHidesConfidentialPages() {
    // Without the medical right, each of the three notices shows and the four confidential groups
    // are hidden.
    openFrame(false);
    for (QLabel *l : {frame->lblNoAccess1, frame->lblNoAccess2, frame->lblNoAccess3}) {
      QVERIFY(!l->isHidden());
      QCOMPARE(l->text(), QStringLiteral("No Access To Confidential Information"));
    }
    for (QGroupBox *g : {frame->grpMedical, frame->grpContinued, frame->grpMedicalContinued, frame->grpComments})
      QVERIFY(g->isHidden());
    QVERIFY(!frame->grpGeneral->isHidden());
    // Printing is hidden as well, and Edit stays disabled, while the General group remains
    // visible.
    QVERIFY(frame->btnPrint->isHidden());
    QVERIFY(!frame->btnEdit->isEnabled());
  }

  void releasedBookingCannotBeEdited() {
    // A released booking blocks both Edit and Save So Far even with the medical right.
    openFrame(true, true);
    QVERIFY(!frame->btnEdit->isEnabled());
    QVERIFY(!frame->btnSaveSoFar->isEnabled());
  }

  // Save And Exit stores the change with an update row (not a print row)
  // and closes the host with 3.
  void saveAndExitWritesUpdate() {
    openFrame(true);
    const QString medicalNo = dm().qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    // The Comments page holds dbmComments; the typed text is then looked for in the MEDICATIONINFO
    // column.
    frame->pgcMedical->setCurrentIndex(3);
    QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
    QTest::keyClicks(frame->dbmComments, QStringLiteral("Seen by the nurse"));
    QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
    QCOMPARE(host->result(), 3);
    QCOMPARE(dm().qryMedical.state(), hv::db::DataSetState::Browse);
    QVERIFY(s->scalar(QStringLiteral("SELECT MEDICATIONINFO FROM KRMEDI WHERE BOOKNO = :B AND MEDICALNO = :M"),
                      {{"B", bookNo}, {"M", medicalNo}})
                .toString()
                .contains(QStringLiteral("Seen by the nurse")));
    // Only the last row is checked, since the Edit rows written earlier come before it.
    QCOMPARE(auditRows(medicalNo).last(), QStringLiteral("Save And Exit Medical Screening / 1"));
  }

  // Every look-up of the screening into a narrower column (a relationship
  // of up to 30 characters into the next of kin's and the emergency
  // contact's of 20) stores the pick cut to its column: Save And Exit
  // saves, nothing is refused.
  void lookupsIntoNarrowerColumnsAreCut() {
    // A relationship that fills its list's column (30).
    assessments_test::widenRow(s->suite().connectionString(QStringLiteral("JAIL")), QStringLiteral("CFGRELATIONSHIP"),
                               QStringLiteral("RELATIONSHIP"), 30);
    openFrame(true);
    const QString medicalNo = dm().qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    // The General page is shown before Edit so its look-ups can be picked while the row is
    // editable.
    frame->pgcMedical->setCurrentIndex(0);
    QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
    // Captures every message box raised from here on, so an empty text list shows that nothing was
    // refused.
    hv::ui::ScopedMessageResponder boxes;
    // Returns, for each column filled by a look-up, the value the test expects stored after
    // cutting.
    const QHash<QString, QString> expected = assessments_test::pickWidestValues(frame);
    QVERIFY2(expected.contains(QStringLiteral("NEXTOFKINRELATIONSHIP")) &&
                 expected.contains(QStringLiteral("EMERGENCYCONTACTRELATIONSHIP")),
             qPrintable(QStringList(expected.keys()).join(u',')));
    QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(host->result(), 3);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM KRMEDI WHERE BOOKNO = :B AND MEDICALNO = :M").arg(it.key()),
                         {{"B", bookNo}, {"M", medicalNo}})
                   .toString(),
               it.value());
  }

  // A screening just added is editable at once and takes its number when
  // it is stored.
  void newScreeningStoredWithNumber() {
    SetParamsAndOpen(&dm().qryMedical, QStringLiteral("BookNo"), bookNo);
    // Answers Yes to the box that adding a screening raises, so AddMedScreeningRec goes ahead.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(dm().AddMedScreeningRec());
    // The row is identified by UNIQUEKEY because MEDICALNO is given only when it is stored.
    const QString key = dm().qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    host = std::make_unique<QDialog>();
    auto *v = new QVBoxLayout(host.get());
    frame = TfraMedicalScreeningShared::CreateWithSettings(host.get(), true, &dm().qryMedical, &dm(), &dm(), false, false,
                                                           dm().xsFacilityID, QString());
    v->addWidget(frame);
    frame->InitializeMedicalRecordSecurity();
    host->show();
    QVERIFY(frame->grpGeneral->isEnabled());
    QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("DR. ADAMS"));
    QTest::mouseClick(frame->btnSaveSoFar, Qt::LeftButton);
    QCOMPARE(s->scalar(QStringLiteral("SELECT MEDICALNO FROM KRMEDI WHERE UNIQUEKEY = :K"), {{"K", key}}).toString(),
             QStringLiteral("MED0003"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMATEDOCNAME FROM KRMEDI WHERE UNIQUEKEY = :K"), {{"K", key}}).toString(),
             QStringLiteral("DR. ADAMS"));
    QCOMPARE(auditRows(QStringLiteral("MED0003")), QStringList{"Save So Far Medical Screening / 1"});
  }

  // Close with changes asks; No drops them and writes nothing.
  void closeAsksAndCancels() {
    openFrame(true);
    const QString medicalNo = dm().qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
    QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("X"));
    const int rows = auditRows(medicalNo).size();
    // Answers No to the save question, dropping the typed "X".
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
    QTest::mouseClick(frame->btnClose, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{"Would you like to save your changes?"});
    QCOMPARE(dm().qryMedical.state(), hv::db::DataSetState::Browse);
    // Declining to save still closes the host with mrCancel and returns the query to browse.
    QCOMPARE(host->result(), int(hv::ui::mrCancel));
    // The row count is taken after Edit's rows were written, so an equal count means closing wrote
    // nothing more.
    QCOMPARE(auditRows(medicalNo).size(), rows);
  }

  void printWritesPrintRow() {
    openFrame(true);
    const QString medicalNo = dm().qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("medical-screening-report");
    QTest::mouseClick(frame->btnPrint, Qt::LeftButton);
    QCOMPARE(int(catcher.docs.size()), 1);
    QVERIFY(catcher.pageText().contains(QStringLiteral("Medical Report")));
    // A print writes a single row with event 17, and neither an edit row nor an update row.
    QCOMPARE(auditRows(medicalNo), QStringList{"Inmate Reports, Medical Screening / 17"});
  }

  // The report prints the booking's whole street address.
  void printsTheStreetAddress_data() {
    QTest::addColumn<QVariant>("houseNo");
    QTest::addColumn<QVariant>("street");
    QTest::addColumn<QString>("line");
    // A null QVariant writes NULL to HOUSENO, so "street only" leaves out the number and its
    // space.
    QTest::newRow("house and street") << QVariant("16") << QVariant("WILLOW CT") << "Address: 16 WILLOW CT";
    QTest::newRow("street only") << QVariant() << QVariant("WILLOW CT") << "Address: WILLOW CT";
    // With no house number and an empty street, the report falls back to "N/A".
    QTest::newRow("none") << QVariant() << QVariant("") << "Address: N/A";
  }
  void printsTheStreetAddress() {
    QFETCH(QVariant, houseNo);
    QFETCH(QVariant, street);
    QFETCH(QString, line);
    s->exec(QStringLiteral("UPDATE KARROW SET HOUSENO = :H, STREET = :S WHERE BOOKNO = :B"),
            {{"H", houseNo}, {"S", street}, {"B", bookNo}});
    openFrame(true);
    PreviewCatcher catcher;
    QTest::mouseClick(frame->btnPrint, Qt::LeftButton);
    QCOMPARE(int(catcher.docs.size()), 1);
    const QString page = catcher.pageText();
    // Requiring " Telephone Number:" straight after the address proves the line ends there;
    // "Address: WILLOW CT" would otherwise also match the longer "16 WILLOW CT" case.
    QVERIFY2(page.contains(line + QStringLiteral(" Telephone Number:")), qPrintable(page.left(800)));
  }

  void screenshots() {
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("HALVERN_SCREENSHOT_DIR is not set.");
    openFrame(true);
    // The names follow the page indexes used above: 0 general, 1 medical, 2 continued, 3 comments.
    const char *names[] = {"general", "medical", "continued", "comments"};
    for (int i = 0; i < 4; ++i) {
      frame->pgcMedical->setCurrentIndex(i);
      // The short wait lets the newly selected page paint before the host is grabbed.
      QTest::qWait(50);
      host->grab().save(dir + QStringLiteral("/medical-screening-") + QLatin1String(names[i]) + QStringLiteral(".png"));
    }
  }
};

QTEST_MAIN(TestMedicalScreening)
#include "test_medicalscreening.moc"
