// The housing and needs interview and its PREA version, through the real
// windows on a demo booking with one interview of each kind: the exclusive
// answer groups (each group of the interview as the classification office
// lists them), Space on a ticked box, the diploma/GED rule over the ESE
// question (and an ESE answer hidden by a stored diploma "Yes"), the
// caption, a viewer who writes nothing, the PREA predator question, the
// medical answers the PREA screen keeps, and both windows on a 1024 x 768
// screen.
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "assessments/assessmentrecord.h"
#include "assessments/fmKRInmateAssessment.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "inmatedetails_fixture.h"
#include "platform/ui/messagebox.h"
#include "support/screenfit.h"
#include "support/testprogram.h"
#include "support/uitest.h"
#include "widelookups.h"

using inmate_test::InmateSuite;

namespace {

// The answer groups of the housing interview: each row one question's
// options, in the office's order.
const QList<QStringList> kHousingGroups{
    {"CTYRESIDENT", "CTYRESIDNO"},
    {"M_SINGLE", "M_MARRIED", "M_DIVORCED"},
    {"ARREST_BEFORE", "ARREST_BEFORENO"},
    {"PRISON_BEFORE", "PRISON_BEFORENO"},
    {"ESCAPED", "ESCAPEDNO"},
    {"INFORMANT", "INFORMANTNO"},
    {"READ_WRITE", "READ_WRITENO"},
    {"HSDIP_GED", "HSDIP_GEDNO"},
    {"ESE", "ESENO"},
    {"EMPLOYED", "EMPLOYEDNO"},
    {"DISCHARGE_HONORABLE", "DISCHARGE_DISHONORABLE", "DISCHARGE_GENERAL", "DISCHARGE_MEDICAL"},
    {"GEDCLASS", "NOGED"},
    {"AA", "NOAA"},
    {"NA", "NONA"},
    {"ALCOHOLDRINK", "ALCOHOLDRINKNO"},
    {"ALCOHOL_DT_BLOWOUTS", "ALCOHOL_DT_BLOWOUTSNO"},
    {"DRUGSUSE", "DRUGSUSENO"},
    {"MEDPROBLEMS", "MEDPROBLEMSNO"},
    {"MEDSTAKEN", "MEDSTAKENNO"},
    {"HEADINJURY", "HEADINJURYNO"},
    {"PHYSICALIMPAIRED", "PHYSICALIMPAIREDNO"},
    {"FACWORK", "FACWORKNO"},
    {"MEDSMENTALHEALTH", "MEDSMENTALHEALTHNO"},
    {"CARENERVES", "CARENERVESNO"},
    {"SUICIDE_THOUGHT", "SUICIDE_THOUGHTNO"},
    {"SUICIDE_ATTEMPTED", "SUICIDE_ATTEMPTEDNO"},
    {"KNOWCODEFEND_INJAIL", "KNOWCODEFEND_INJAIL_NO"},
    {"KNOWNENEMY_INJAIL", "KNOWNENEMY_INJAIL_NO"},
    {"KNOWOTHER_INJAIL", "KNOWOTHER_INJAIL_N0"},
    {"GANGAFFIL", "GANGAFFILNO"},
    {"ATTITUDE_COOPERATIVE", "ATTITUDE_COOPERATIVENO"},
    {"ATTITUDE_FAIR", "ATTITUDE_FAIRNO"},
    {"ATTITUDE_AGITATED", "ATTITUDE_AGITATEDNO"},
    {"ATTITUDE_POOR", "ATTITUDE_POORNO"},
    {"ATTITUDE_HOSTILE", "ATTITUDE_HOSTILENO"},
    {"ATTITUDE_OTHER", "ATTITUDE_OTHERNO"},
    {"ESCAPERISK_LOW", "ESCAPERISK_MEDIUM", "ESCAPERISK_HIGH"},
    {"CASEWORKER_IMPRESSION_LOW", "CASEWORKER_IMPRESSION_MEDIUM", "CASEWORKER_IMPRESSION_HIGH",
     "CASEWORKER_IMPRESSION_HIGHEST"},
    {"SmallPhysicalStatureYes", "SmallPhysicalStatureNo"},
    {"CLASS_MINIMUM", "CLASS_MEDIUM", "CLASS_HIGH", "CLASS_MAXIMUM"},
};

QPoint boxCentre(QCheckBox *b) { return QPoint(8, b->height() / 2); }

}  // namespace

class TestInterview : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  QString bookNo, housingKey, preaKey;

  TdtmKarrow &dm() { return s->karrow(); }
  // Opens the booking's interviews with the officer's rights, on the row of
  // `key`.
  void openRow(const QString &key, bool canEdit = true) {
    dm().xsAddEditAssessmentAccess = canEdit ? QStringLiteral("FA") : QStringLiteral("XX");
    dm().xsPrintAssessmentAccess = QStringLiteral("FA");
    SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    QVERIFY(dm().qryAsses.locate(QStringLiteral("UNIQUEKEY"), key));
  }
  QVariant stored(const QString &column, const QString &key) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(column), {{"K", key}});
  }
  void click(TfrmKRInmateAssessment &f, const QString &column) {
    hv::assessments::TAnswerBox *b = f.AnswerBox(column);
    QVERIFY2(b, qPrintable(column));
    QTest::mouseClick(b, Qt::LeftButton, {}, boxCentre(b));
  }
  bool ticked(const QString &column) { return hv::assessments::IsTicked(dm().qryAsses, column); }

 private slots:
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRASSES ORDER BY ASSESSTIME LIMIT 1")).toString();
    QVERIFY(!bookNo.isEmpty());
    housingKey = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRASSES WHERE BOOKNO = :B ORDER BY ASSESSTIME LIMIT 1"),
                           {{"B", bookNo}}).toString();
    preaKey = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRASSES WHERE BOOKNO = :B AND HomosexualNo = 1"),
                        {{"B", bookNo}}).toString();
    s->openBooking(bookNo, false);
    dm().xsInmateFullName = QStringLiteral("DOE, JOHN");
  }
  void cleanup() { s.reset(); }

  void caption() {
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Inmate Assessment For Housing/Needs/Worker Of Inmate: [DOE, JOHN] Book No # [") +
                                  bookNo + QStringLiteral(" ]"));
    TfrmKRInmateAssessment_PREA p;
    QCOMPARE(p.windowTitle(), f.windowTitle());
  }

  // Ticking each option leaves it the only one ticked in its group, on the
  // screen and in the row.
  void everyGroupExclusive_data() {
    QTest::addColumn<QStringList>("options");
    for (const QStringList &g : kHousingGroups) QTest::newRow(qPrintable(g.first())) << g;
  }
  void everyGroupExclusive() {
    QFETCH(QStringList, options);
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    f.show();
    QCOMPARE(f.Questionnaire().groups->size(), kHousingGroups.size());
    for (const QString &chosen : options) {
      // Every option ticked in the row first: the click must clear the others.
      for (const QString &c : options) {
        if (dm().qryAsses.state() == hv::db::DataSetState::Browse) dm().qryAsses.edit();
        dm().qryAsses.fieldByName(c).setValue(c != chosen);
      }
      click(f, chosen);
      for (const QString &c : options) {
        QCOMPARE(ticked(c), c == chosen);
        QCOMPARE(f.AnswerBox(c)->isChecked(), c == chosen);
      }
    }
  }

  void marriedClearsSingle() {
    openRow(housingKey);
    {
      TfrmKRInmateAssessment f;
      f.show();
      click(f, QStringLiteral("M_SINGLE"));
      click(f, QStringLiteral("M_MARRIED"));
      QVERIFY(!f.AnswerBox(QStringLiteral("M_SINGLE"))->isChecked());
      f.close();
    }
    QCOMPARE(stored(QStringLiteral("M_MARRIED"), housingKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("M_SINGLE"), housingKey).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("M_DIVORCED"), housingKey).toInt(), 0);
  }

  // A click that unticks a box leaves the group as it is; Space on a ticked
  // box clears the others too, so the group ends empty.
  void spaceEmptiesGroup() {
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    f.show();
    click(f, QStringLiteral("ESCAPERISK_HIGH"));
    QVERIFY(ticked(QStringLiteral("ESCAPERISK_HIGH")));
    dm().qryAsses.fieldByName(QStringLiteral("ESCAPERISK_LOW")).setValue(true);
    click(f, QStringLiteral("ESCAPERISK_HIGH"));  // unticks: LOW stays
    QVERIFY(ticked(QStringLiteral("ESCAPERISK_LOW")));
    click(f, QStringLiteral("ESCAPERISK_HIGH"));  // ticks again: LOW cleared
    QVERIFY(!ticked(QStringLiteral("ESCAPERISK_LOW")));
    dm().qryAsses.fieldByName(QStringLiteral("ESCAPERISK_MEDIUM")).setValue(true);
    hv::assessments::TAnswerBox *high = f.AnswerBox(QStringLiteral("ESCAPERISK_HIGH"));
    high->setFocus();
    QTest::keyClick(high, Qt::Key_Space);
    for (const char *c : {"ESCAPERISK_LOW", "ESCAPERISK_MEDIUM", "ESCAPERISK_HIGH"}) QVERIFY2(!ticked(QLatin1String(c)), c);
  }

  void diplomaClearsAndDisablesEse() {
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    f.show();
    QVERIFY(f.AnswerBox(QStringLiteral("ESE"))->isEnabled());  // the demo row answers the diploma "No"
    click(f, QStringLiteral("HSDIP_GEDNO"));
    click(f, QStringLiteral("ESE"));
    QVERIFY(ticked(QStringLiteral("ESE")));
    click(f, QStringLiteral("HSDIP_GED"));
    QVERIFY(!ticked(QStringLiteral("HSDIP_GEDNO")));
    QVERIFY(!ticked(QStringLiteral("ESE")));
    QVERIFY(!ticked(QStringLiteral("ESENO")));
    for (const char *c : {"ESE", "ESENO"}) {
      QVERIFY(!f.AnswerBox(QLatin1String(c))->isEnabled());
      QVERIFY(!f.AnswerBox(QLatin1String(c))->isChecked());
    }
    // "No" enables them again without ticking either.
    click(f, QStringLiteral("HSDIP_GEDNO"));
    QVERIFY(!ticked(QStringLiteral("HSDIP_GED")));
    for (const char *c : {"ESE", "ESENO"}) {
      QVERIFY(f.AnswerBox(QLatin1String(c))->isEnabled());
      QVERIFY(!f.AnswerBox(QLatin1String(c))->isChecked());
    }
  }

  // A saved "Yes" to the diploma shows the ESE question disabled and empty,
  // without changing the row: an officer who changes nothing writes nothing,
  // and a viewer never writes.
  void loadedDiplomaChangesNothing_data() {
    QTest::addColumn<bool>("canEdit");
    QTest::newRow("add/edit right") << true;
    QTest::newRow("viewer") << false;
  }
  void loadedDiplomaChangesNothing() {
    QFETCH(bool, canEdit);
    s->exec(QStringLiteral("UPDATE KRASSES SET HSDIP_GED = 1, HSDIP_GEDNO = 0, ESE = 1, ESENO = 0 WHERE UNIQUEKEY = :K"),
            {{"K", housingKey}});
    const int audits = s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG"));
    openRow(housingKey, canEdit);
    {
      TfrmKRInmateAssessment f;
      f.show();
      QCOMPARE(f.pnlQuestions->isEnabled(), canEdit);
      QVERIFY(!f.AnswerBox(QStringLiteral("ESE"))->isEnabled());
      QVERIFY(!f.AnswerBox(QStringLiteral("ESE"))->isChecked());
      if (!canEdit) {
        // The viewer's click changes nothing (the row answers "Married").
        QTest::mouseClick(f.AnswerBox(QStringLiteral("M_MARRIED")), Qt::LeftButton, {}, boxCentre(f.AnswerBox(QStringLiteral("M_MARRIED"))));
        QVERIFY(f.AnswerBox(QStringLiteral("M_MARRIED"))->isChecked());
      }
      f.close();
    }
    QCOMPARE(dm().qryAsses.state(), hv::db::DataSetState::Browse);
    QCOMPARE(stored(QStringLiteral("ESE"), housingKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("M_MARRIED"), housingKey).toInt(), 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")), audits);
  }

  // A saved "Yes" to the diploma with "Yes" to ESE: the officer who then
  // answers the diploma "No" finds the ESE question empty, and the row
  // stores what the screen shows.
  void diplomaNoAfterStoredYesStoresWhatIsShown_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("click") << false;
    QTest::newRow("space bar") << true;
  }
  void diplomaNoAfterStoredYesStoresWhatIsShown() {
    QFETCH(bool, keyboard);
    s->exec(QStringLiteral("UPDATE KRASSES SET HSDIP_GED = 1, HSDIP_GEDNO = 0, ESE = 1, ESENO = 0 WHERE UNIQUEKEY = :K"),
            {{"K", housingKey}});
    openRow(housingKey);
    {
      TfrmKRInmateAssessment f;
      f.show();
      hv::assessments::TAnswerBox *no = f.AnswerBox(QStringLiteral("HSDIP_GEDNO"));
      if (keyboard) {
        no->setFocus();
        QTest::keyClick(no, Qt::Key_Space);
      } else {
        click(f, QStringLiteral("HSDIP_GEDNO"));
      }
      QVERIFY(no->isChecked());
      for (const char *c : {"ESE", "ESENO"}) {
        QVERIFY(f.AnswerBox(QLatin1String(c))->isEnabled());
        QVERIFY2(!f.AnswerBox(QLatin1String(c))->isChecked(), c);
        QVERIFY2(!ticked(QLatin1String(c)), c);
      }
      f.close();
    }
    QCOMPARE(stored(QStringLiteral("HSDIP_GED"), housingKey).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("HSDIP_GEDNO"), housingKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("ESE"), housingKey).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("ESENO"), housingKey).toInt(), 0);
  }

  // On a 1024 x 768 screen every control of each interview lies inside the
  // window or its scrolled page at a usable size; the window opens within
  // the screen and at the same size each time.
  void fitsA1024x768Screen_data() {
    QTest::addColumn<bool>("prea");
    QTest::newRow("housing and needs") << false;
    QTest::newRow("PREA") << true;
  }
  void fitsA1024x768Screen() {
    QFETCH(bool, prea);
    openRow(prea ? preaKey : housingKey);
    QSize first;
    for (int opening = 0; opening < 2; ++opening) {
      std::unique_ptr<TfrmKRInmateAssessment> f(prea ? new TfrmKRInmateAssessment_PREA : new TfrmKRInmateAssessment);
      f->show();
      if (opening == 0)
        first = f->size();
      else
        QCOMPARE(f->size(), first);
      const QStringList off = hv::test::unreachableOnSmallScreen(f.get(), QSize(prea ? 880 : 800, 768));
      QVERIFY2(off.isEmpty(), qPrintable(off.join(u'\n')));
      f->close();
    }
  }

  // A new interview opened in insert state gets the booking, the person,
  // today's date and the time, and is stored when it closes.
  void newInterviewIsFilledAndStored() {
    openRow(housingKey);
    dm().qryAsses.append();
    const int before = s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B"), {{"B", bookNo}});
    {
      TfrmKRInmateAssessment f;
      QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("BOOKNO")).asString(), bookNo);
      QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("ECSOID")).asString(), dm().xsKRMNINO);
      QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("ASSESSDATE")).asDateTime().date(), QDate::currentDate());
      f.show();
      click(f, QStringLiteral("CLASS_HIGH"));
      f.close();
    }
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B"), {{"B", bookNo}}), before + 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B AND CLASS_HIGH = 1"), {{"B", bookNo}}),
             1);
  }

  // The predator/offender "Yes" clears only its own "No"; the medical answers
  // given on the housing interview stay in the row.
  void preaPredatorAndMedicalKept() {
    s->exec(QStringLiteral("UPDATE KRASSES SET MEDPROBLEMS = 1, MEDSTAKEN_LIST = 'Insulin' WHERE UNIQUEKEY = :K"),
            {{"K", preaKey}});
    openRow(preaKey);
    {
      TfrmKRInmateAssessment_PREA f;
      f.show();
      QVERIFY(!f.AnswerBox(QStringLiteral("MEDPROBLEMS")));  // not on this screen
      QVERIFY(f.AnswerBox(QStringLiteral("SEXCONVICTIONNO"))->isChecked());
      click(f, QStringLiteral("SEXCONVICTION"));
      QVERIFY(!f.AnswerBox(QStringLiteral("SEXCONVICTIONNO"))->isChecked());
      QVERIFY(f.AnswerBox(QStringLiteral("FeelAtRiskOfYourPersonalSafetyNo"))->isChecked());
      // Languages are independent boxes.
      for (const char *c : {"dbcxEnglishSpeaker", "dbcxSpanishSpeaker", "dbcxOtherLanguage"}) {
        auto *b = f.findChild<QCheckBox *>(QLatin1String(c));
        QVERIFY(b);
        if (!b->isChecked()) QTest::mouseClick(b, Qt::LeftButton, {}, boxCentre(b));
      }
      f.close();
    }
    QCOMPARE(stored(QStringLiteral("SEXCONVICTION"), preaKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SEXCONVICTIONNO"), preaKey).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("FeelAtRiskOfYourPersonalSafetyNo"), preaKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("MEDPROBLEMS"), preaKey).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("MEDSTAKEN_LIST"), preaKey).toString(), QStringLiteral("Insulin"));
    for (const char *c : {"EnglishSpeaker", "SpanishSpeaker", "OtherLanguage"})
      QCOMPARE(stored(QLatin1String(c), preaKey).toInt(), 1);
  }

  // Choosing the interviewer from the employee list writes the name and
  // the personnel number; emptying the choice empties the number.
  void interviewerFromEmployeeList() {
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    f.show();
    hv::db::DataSet &employees = dtmMastCfg->tblEmpMast;
    QVERIFY(employees.active() && employees.recordCount() > 1);
    const int row = 1;
    const QString name = employees.valueAt(row, employees.fieldByName(QStringLiteral("NAME")).index()).toString();
    const QString perNo = employees.valueAt(row, employees.fieldByName(QStringLiteral("PERNO")).index()).toString();
    f.dbedtInterviewedBy->pick(row);
    QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("INTERVIEWEDBY")).asString(), name);
    QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("INTERVIEWEDBY_OFFICERID")).asString(), perNo);
    f.dbedtInterviewedBy->clearValue();
    f.dbedtInterviewedByCloseUp();
    QVERIFY(dm().qryAsses.fieldByName(QStringLiteral("INTERVIEWEDBY_OFFICERID")).isNull());
    f.close();
    QCOMPARE(stored(QStringLiteral("INTERVIEWEDBY"), housingKey).toString(), QString());
  }

  // Every look-up of the interview into a narrower column (the
  // interviewer's name, up to 72 characters in the employee list, into
  // INTERVIEWEDBY of 25) stores the pick cut to its column when the window
  // is left with Exit; nothing is refused and the answers are kept.
  void lookupsIntoNarrowerColumnsAreCut_data() {
    QTest::addColumn<bool>("prea");
    QTest::newRow("housing") << false;
    QTest::newRow("PREA") << true;
  }
  void lookupsIntoNarrowerColumnsAreCut() {
    QFETCH(bool, prea);
    const QString key = prea ? preaKey : housingKey;
    // An employee whose name fills the employee list's column (72).
    assessments_test::widenRow(s->suite().empmastConnectionString(), QStringLiteral("EMPMAST"), QStringLiteral("NAME"), 72);
    openRow(key);
    std::unique_ptr<TfrmKRInmateAssessment> f;
    if (prea)
      f = std::make_unique<TfrmKRInmateAssessment_PREA>();
    else
      f = std::make_unique<TfrmKRInmateAssessment>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    hv::ui::ScopedMessageResponder boxes;
    click(*f, QStringLiteral("CLASS_HIGH"));
    const QHash<QString, QString> expected = assessments_test::pickWidestValues(f.get());
    QVERIFY2(expected.contains(QStringLiteral("INTERVIEWEDBY")), qPrintable(QStringList(expected.keys()).join(u',')));
    QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("INTERVIEWEDBY")).asString(), expected.value("INTERVIEWEDBY"));
    // The box still shows the employee picked.
    QVERIFY(f->dbedtInterviewedBy->currentText().startsWith(expected.value("INTERVIEWEDBY")));
    f->actExit->trigger();
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!f->isVisible());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) QCOMPARE(stored(it.key(), key).toString(), it.value());
    QCOMPARE(stored(QStringLiteral("CLASS_HIGH"), key).toInt(), 1);
  }

  // A memo over a column of limited size (the PREA interview's pending
  // charges, 90 characters) takes no more than the column holds: what is
  // typed beyond it never reaches the record, and Exit stores the rest.
  void aMemoTakesNoMoreThanItsColumn() {
    openRow(preaKey);
    TfrmKRInmateAssessment_PREA f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    hv::ui::DBMemo *memo = nullptr;
    for (hv::ui::DBMemo *m : f.findChildren<hv::ui::DBMemo *>())
      if (m->link().fieldName().compare(QStringLiteral("PENDING_CHARGES"), Qt::CaseInsensitive) == 0) memo = m;
    QVERIFY(memo);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    QString typed;
    for (int i = 0; typed.size() < 120; ++i) typed += QStringLiteral("CASE %1 IN MARLOW COUNTY; ").arg(i);
    QTest::keyClicks(memo, typed);
    QCOMPARE(memo->toPlainText(), typed.left(90));
    QCOMPARE(dm().qryAsses.fieldByName(QStringLiteral("PENDING_CHARGES")).asString(), typed.left(90));
    hv::ui::ScopedMessageResponder boxes;
    f.actExit->trigger();
    QApplication::processEvents();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!f.isVisible());
    QCOMPARE(stored(QStringLiteral("PENDING_CHARGES"), preaKey).toString(), typed.left(90));
  }

  // Tab reaches the boxes in screen order and Space answers them.
  void keyboardAnswers() {
    openRow(housingKey);
    TfrmKRInmateAssessment f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The demo row leaves the escape question unanswered.
    f.AnswerBox(QStringLiteral("ESCAPED"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(ticked(QStringLiteral("ESCAPED")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.AnswerBox(QStringLiteral("ESCAPEDNO")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(ticked(QStringLiteral("ESCAPEDNO")));
    QVERIFY(!ticked(QStringLiteral("ESCAPED")));
  }

  // The top of each interview and a section further down, for the docs.
  void screenshots() {
    if (qEnvironmentVariableIsEmpty("HALVERN_SCREENSHOT_DIR")) QSKIP("HALVERN_SCREENSHOT_DIR is not set.");
    for (bool prea : {false, true}) {
      openRow(prea ? preaKey : housingKey);
      std::unique_ptr<TfrmKRInmateAssessment> f(prea ? new TfrmKRInmateAssessment_PREA : new TfrmKRInmateAssessment);
      f->show();
      QVERIFY(QTest::qWaitForWindowExposed(f.get()));
      const QString name = prea ? QStringLiteral("interview-prea") : QStringLiteral("interview");
      hv::test::saveScreenshot(f.get(), name + QStringLiteral("-top"));
      const QString middle = prea ? QStringLiteral("HomosexualYes") : QStringLiteral("MEDPROBLEMS");
      f->sbxAssesmentReport->ensureWidgetVisible(f->AnswerBox(middle), 0, 320);
      QTest::qWait(50);
      hv::test::saveScreenshot(f.get(), name + (prea ? QStringLiteral("-sexual-safety") : QStringLiteral("-medical")));
      f->close();
    }
  }
};

QTEST_MAIN(TestInterview)
#include "test_interview.moc"
