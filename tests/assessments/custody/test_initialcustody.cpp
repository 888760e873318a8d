// The custody classification window on the demo suite, driven as an
// officer drives it: answers scored as they are chosen, the saving checks,
// the override and its approval, the reclassification's items, the rights
// that hold the approval panel, a classification only viewed (its stored
// level and subtotal mark), a disapproved override unticked, the
// booking's security housing flags after a save (also after Save So Far,
// and untouched when the save fails; an edit of the booking the officer
// has pending stays his either way), leaving an unchanged classification,
// the date's format and the window on a 1024 x 768 screen.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "../booking_for_assessments.h"
#include "assessments/custody/fmInitialCustody.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "support/failingwrites.h"
#include "support/foreignlock.h"
#include "support/screenfit.h"
#include "support/uitest.h"

using hv::db::DataSet;
using hv::db::DataSetState;
using namespace hv::ui;

class TestInitialCustody : public assessments_test::AssessmentTest {
  Q_OBJECT

  std::unique_ptr<ScopedMessageResponder> quiet;
  DataSet &custody() { return dm().qryKRCUSTODYASSESS; }
  int stored() { return scalar(QStringLiteral("SELECT COUNT(*) FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", b.bookNo}}).toInt(); }

  // A new classification of the booking, as the assessment records add it.
  void addRow(const QString &type) {
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
    custody().append();
    custody().fieldByName(QStringLiteral("CUSTASSESSDATETIME")).setValue(QDateTime::currentDateTime());
    custody().fieldByName(QStringLiteral("BOOKNO")).setValue(b.bookNo);
    custody().fieldByName(QStringLiteral("MNINO")).setValue(b.ecsoid);
    custody().fieldByName(QStringLiteral("CLASSIFICATIONTYPE")).setValue(type);
    dm().xbCustodyReClass = type == QLatin1String("R");
    dm().xbNewAssessmentModify = type == QLatin1String("IM");
    dm().xbNewAssessment = type == QLatin1String("I");
  }

  std::unique_ptr<TfrmInitialCustody> open(bool newRecord) {
    auto w = std::make_unique<TfrmInitialCustody>(newRecord);
    w->setModal(true);
    w->show();
    QApplication::processEvents();
    Action::updateAll();
    return w;
  }

  // Chooses, for each item, the answer of the given points.
  void answer(TfrmInitialCustody &w, const QList<int> &points) {
    for (int i = 0; i < hv::custody::kItemCount; ++i) {
      DBLookupCombo *c = w.cbItems[size_t(i)];
      DataSet *list = c->lookupTable();
      int row = -1;
      for (int r = 0; r < list->recordCount() && row < 0; ++r)
        if (list->valueAt(r, list->fieldByName(QStringLiteral("POINTS")).index()).toInt() == points[i]) row = r;
      QVERIFY2(row >= 0, qPrintable(QStringLiteral("item %1 has no answer of %2 points").arg(i).arg(points[i])));
      c->pick(row);
    }
  }
  void chooseOfficer(TfrmInitialCustody &w) { w.cbOfficer->pick(0); }

  // The booking's security housing flags, stored and as the booking shows them.
  void setObservation(int low, int close, int high) {
    own(QStringLiteral("UPDATE KARROW SET LOWOBSERVATION = :l, CLOSEOBSERVATION = :c, HIGHOBSERVATION = :h WHERE BOOKNO = :b"),
        {{"l", low}, {"c", close}, {"h", high}, {"b", b.bookNo}});
    RefreshAndRelocate(dm().xsJailTableInUse);
  }
  QString storedObservation() {
    return scalar(QStringLiteral("SELECT CAST(LOWOBSERVATION AS TEXT) || '/' || CAST(CLOSEOBSERVATION AS TEXT) || '/' || "
                                 "CAST(HIGHOBSERVATION AS TEXT) FROM KARROW WHERE BOOKNO = :b"),
                  {{"b", b.bookNo}})
        .toString();
  }
  QString shownObservation() {
    DataSet &k = *dm().xsJailTableInUse;
    auto f = [&k](const char *n) { return QString::number(k.fieldByName(QLatin1String(n)).asBoolean() ? 1 : 0); };
    return f("LOWOBSERVATION") + u'/' + f("CLOSEOBSERVATION") + u'/' + f("HIGHOBSERVATION");
  }
  // A classification scored MINIMUM with an override to MAXIMUM
  // recommended for `reason`, not yet approved or disapproved.
  void recommendMaximum(TfrmInitialCustody &w, const QString &reason) {
    answer(w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(w);
    clickOverride(w);
    w.dbmmoOverrideExplain->setFocus();
    QTest::keyClicks(w.dbmmoOverrideExplain, reason);
    w.cbRecommendedLevel->setCurrentIndex(w.cbRecommendedLevel->findText(QStringLiteral("MAXIMUM")));
    emit w.cbRecommendedLevel->activated(w.cbRecommendedLevel->currentIndex());
  }
  // An approved override to MAXIMUM of a classification scored MINIMUM.
  void approveMaximum(TfrmInitialCustody &w) {
    recommendMaximum(w, QStringLiteral("Gang affiliation confirmed"));
    QTest::mouseClick(w.rbApproved, Qt::LeftButton, {}, QPoint(8, w.rbApproved->height() / 2));
    w.cbSupervisor->pick(0);
    Action::updateAll();
  }

  // The record-lock tables held now, by table ("KARROW,KRCUSTODYASSESS").
  QString lockedTables() {
    QStringList tables;
    const QString names =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(name, char(10)) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'"))
            .toString();
    for (const QString &n : names.split(u'\n', Qt::SkipEmptyParts)) tables << n.section(u'.', 1, 1);
    tables.sort();
    return tables.join(u',');
  }
  QString storedDocNumber() {
    return scalar(QStringLiteral("SELECT DOCNumber FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}}).toString();
  }
  // The officer's change of the booking, typed in the record view and not
  // saved: the booking in edit under its lock.
  void typeDocNumber(const QString &doc) {
    DataSet &booking = *dm().xsJailTableInUse;
    booking.edit();
    booking.fieldByName(QStringLiteral("DOCNumber")).setValue(doc);
  }

  // Save and Exit once more after a failed save, Yes to the housing
  // update: the window closes and the update is told.
  void saveAgainUpdatingTheHousing(TfrmInitialCustody &w, ScopedMessageResponder &answers) {
    answers.clear();
    answers.addAnswer(mrYes);
    Action::updateAll();
    QTest::mouseClick(w.bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(answers.texts().contains(QStringLiteral("Update completed.")));
  }

  // The security housing question of a classification whose result is
  // MAXIMUM.
  static QString maximumQuestion() {
    return QStringLiteral(
        "Would you like to update the Security Housing level in Karrow to correspond with this assessment result "
        "[MAXIMUM]?");
  }
  // A new classification's Save and Exit refused after the officer said
  // Yes to the housing question: the window stays; the question, then one
  // box saying `why`; nothing stored (no classification beyond `before`,
  // the booking's flags `observation` as low/close/high, no save or
  // housing audit row); his classification still new, with his approval.
  void refusedAfterTheHousingQuestion(const TfrmInitialCustody &w, const ScopedMessageResponder &answers, const QString &why,
                                      int before, const QString &observation, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    QVERIFY(w.isVisible());
    QCOMPARE(answers.texts().size(), 2);
    QCOMPARE(answers.texts().first(), maximumQuestion());
    QVERIFY2(answers.texts().last().contains(why, cs), qPrintable(answers.texts().last()));
    QCOMPARE(storedObservation(), observation);
    QCOMPARE(stored(), before);
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 0);
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), 0);
    QCOMPARE(custody().state(), DataSetState::Insert);
    QCOMPARE(custody().fieldByName(QStringLiteral("SUPERVISORAPPROVAL")).asString(), QStringLiteral("A"));
  }

  // The new row scored MINIMUM without an override, stored by Save and
  // Exit (no housing question: the booking's flags are set low first);
  // the custody query stands on it.
  void storeScoredClassification() {
    auto first = open(true);
    answer(*first, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*first);
    ScopedMessageResponder none;
    QTest::mouseClick(first->bbSaveAndExit, Qt::LeftButton);
    QVERIFY2(!first->isVisible(), qPrintable(none.texts().join(u'|')));
  }

  void clickOverride(TfrmInitialCustody &w) {
    w.pgctrlCustodyAssess->setCurrentIndex(2);
    // On the box itself, left of its caption.
    QTest::mouseClick(w.dbchkOverride, Qt::LeftButton, {}, QPoint(8, w.dbchkOverride->height() / 2));
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    // No box of an unexpected question waits for a click.
    quiet = std::make_unique<ScopedMessageResponder>();
    openBooking();
  }
  void cleanup() {
    s.reset();
    quiet.reset();
  }

  void scoresAsAnswered_data() {
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("subtotal1");
    QTest::addColumn<int>("total");
    // Demo points: A 0/2/4/7, B 0/1/3, C 0/1/5, D 0/2/7, E 0/1/3,
    // F 0/1/3, G 0/1/2, H 0/1/2, I 0/1, J 0/1/2.
    QTest::newRow("A-E summing to 12") << QList<int>{7, 3, 0, 2, 0, 0, 0, 0, 0, 0} << "MAXIMUM" << "MAXIMUM" << 12 << 12;
    QTest::newRow("total 10") << QList<int>{4, 1, 1, 2, 0, 1, 1, 0, 0, 0} << "MEDIUM" << "MEDIUM" << 8 << 10;
    QTest::newRow("total 7") << QList<int>{2, 1, 1, 2, 1, 0, 0, 0, 0, 0} << "MINIMUM" << "MINIMUM" << 7 << 7;
    QTest::newRow("total 8") << QList<int>{4, 1, 1, 2, 0, 0, 0, 0, 0, 0} << "" << "Not Calculated Yet" << 8 << 8;
    QTest::newRow("total 0") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << "" << "Not Calculated Yet" << 0 << 0;
  }
  void scoresAsAnswered() {
    QFETCH(QList<int>, points);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, subtotal1);
    QFETCH(int, total);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    // An earlier level of other answers never stays behind.
    answer(*w, {7, 3, 5, 7, 3, 0, 0, 0, 0, 0});
    QCOMPARE(custody().fieldByName(QStringLiteral("CUSTODYRESULT")).asString(), QStringLiteral("MAXIMUM"));
    answer(*w, points);
    QCOMPARE(custody().fieldByName(QStringLiteral("SUBTOTAL1")).asInteger(), subtotal1);
    QCOMPARE(custody().fieldByName(QStringLiteral("COMPTOTAL")).asInteger(), total);
    QCOMPARE(custody().fieldByName(QStringLiteral("CUSTODYRESULT")).asString(), stored);
    Action::updateAll();
    QCOMPARE(w->lblCustodyLevel->text(), shown);
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  void itemPointsFollowTheirCodes_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("itemG");
    QTest::addColumn<QString>("codeF");
    QTest::newRow("initial") << "I" << "Initial Custody Classification For Inmate: [DEMO, INMATE] Book No # ["
                             << "G.  Drug / Alcohol History (in the past 5 years)" << "E";
    QTest::newRow("modified initial") << "IM"
                                      << "Modified Initial Custody Classification For Inmate: [DEMO, INMATE] Book No # ["
                                      << "G.  Drug / Alcohol History (in the past 5 years)" << "E";
    QTest::newRow("reclassification") << "R" << "Custody Reclassification For Inmate: [DEMO, INMATE] Book No # ["
                                      << "G. Number of Disciplinary Reports (in the past 12 months):" << "Ea";
  }
  void itemPointsFollowTheirCodes() {
    QFETCH(QString, type);
    QFETCH(QString, caption);
    QFETCH(QString, itemG);
    QFETCH(QString, codeF);
    addRow(type);
    auto w = open(true);
    QVERIFY2(w->windowTitle().startsWith(caption), qPrintable(w->windowTitle()));
    QCOMPARE(w->lblItems[6]->text(), itemG);
    DataSet *f = w->cbItems[5]->lookupTable();
    QVERIFY(f->recordCount() > 0);
    for (f->first(); !f->eof(); f->next()) QCOMPARE(f->fieldByName(QStringLiteral("QUESTION")).asString(), codeF);
    QCOMPARE(w->dbedtCurrentClassification->isVisibleTo(w.get()), type == QLatin1String("R"));
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  // The legal-status boxes that take no input (DOC, FED) look so: the
  // window's colour behind their box, not the white of the four that do.
  void readOnlyLegalStatusBoxesLookReadOnly() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    const auto base = [&](const char *name) {
      auto *box = w->findChild<QWidget *>(QLatin1String(name));
      return box ? box->palette().color(QPalette::Active, QPalette::Base) : QColor();
    };
    const QColor input = base("dbchkPRETRIAL");
    QVERIFY(input.isValid());
    for (const char *name : {"dbchkDOC", "dbchkFEDERAL"}) {
      QVERIFY2(base(name).isValid(), name);
      QVERIFY2(base(name) != input, name);
      QCOMPARE(base(name), w->palette().color(QPalette::Active, QPalette::Window));
    }
    for (const char *name : {"dbchkPAROLEVIOLATOR", "dbchkSENTENCED", "dbchkPROBATIONVIOLATOR"})
      QCOMPARE(base(name), input);
  }

  void overrideWithoutOfficerIsRefused() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    clickOverride(*w);
    QVERIFY(w->dbchkOverride->isChecked());
    QCOMPARE(custody().fieldByName(QStringLiteral("SUPERVISORAPPROVAL")).asString(), QStringLiteral("P"));
    // The officer is taken out again.
    w->pgctrlCustodyAssess->setCurrentWidget(w->tsAssessment);
    w->cbOfficer->setFocus();
    QTest::keyClick(w->cbOfficer, Qt::Key_Delete);
    QVERIFY(custody().fieldByName(QStringLiteral("ASSESSOFFICERNAME")).isNull());
    const int before = stored();
    ScopedMessageResponder answers;
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("You must enter an Officer for this assessment!")});
    QCOMPARE(w->pgctrlCustodyAssess->currentWidget(), w->tsAssessment);
    QVERIFY(w->isVisible());
    QCOMPARE(stored(), before);
    answers.addAnswer(mrYes);
    w->close();
  }

  // An answer, once chosen, is changed from its item's list, never
  // emptied: Delete and Backspace in the list leave the answer with its
  // points, and the classification is stored as answered and scored.
  void anAnswerIsNeverEmptied_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
  }
  void anAnswerIsNeverEmptied() {
    QFETCH(int, key);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    w->pgctrlCustodyAssess->setCurrentWidget(w->tsAssessment);
    DBLookupCombo *itemD = w->cbItems[3];
    const QString chosen = itemD->currentText();
    QVERIFY(!chosen.isEmpty());
    const QString answerD = custody().fieldByName(QStringLiteral("ANSWERQUESTION4")).asString();
    itemD->setFocus();
    QTest::keyClick(itemD, Qt::Key(key));
    QCOMPARE(itemD->currentText(), chosen);
    QCOMPARE(custody().fieldByName(QStringLiteral("ANSWERQUESTION4")).asString(), answerD);
    Action::updateAll();
    ScopedMessageResponder answers({mrNo});  // no change of the housing flags
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(ANSWERQUESTION4, '<null>') || '/' || POINTSQUESTION4 || '/' || COMPTOTAL || "
                                   "'/' || CUSTODYRESULT FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY "
                                   "CUSTASSESSDATETIME DESC LIMIT 1"),
                    {{"b", b.bookNo}})
                 .toString(),
             answerD + QStringLiteral("/2/7/MINIMUM"));
  }

  void savingWithoutOverrideFinishes() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    QVERIFY(!custody().fieldByName(QStringLiteral("ASSESSOFFICERNO")).asString().isEmpty());
    const int before = stored();
    ScopedMessageResponder answers({mrNo});  // no change of the housing flags
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(stored(), before + 1);
    QCOMPARE(scalar(QStringLiteral("SELECT SUPERVISORAPPROVAL FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY "
                                   "CUSTASSESSDATETIME DESC LIMIT 1"),
                    {{"b", b.bookNo}})
                 .toString(),
             QStringLiteral("F"));
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTODYRESULT FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY "
                                   "CUSTASSESSDATETIME DESC LIMIT 1"),
                    {{"b", b.bookNo}})
                 .toString(),
             QStringLiteral("MINIMUM"));
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 1);
  }

  // The housing-unit picker left by its close box keeps the unit the
  // classification holds; its Cancel button (and Esc) empties it.
  void housingUnitPickerWaysOut_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("stored");
    QTest::newRow("close box") << "close" << "KEPT*UNIT";
    QTest::newRow("Cancel") << "cancel" << "";
    QTest::newRow("Esc") << "esc" << "";
  }
  void housingUnitPickerWaysOut() {
    QFETCH(QString, way);
    QFETCH(QString, stored);
    addRow(QStringLiteral("I"));
    custody().fieldByName(QStringLiteral("HOUSINGUNIT")).setValue(QStringLiteral("KEPT*UNIT"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    bool seen = false;
    hv::test::whenModal([&](QWidget *picker) {
      seen = picker->windowTitle() == QLatin1String("Housing Unit Selection");
      if (way == QLatin1String("close"))
        picker->close();
      else if (way == QLatin1String("esc"))
        QTest::keyClick(picker, Qt::Key_Escape);
      else
        QTest::mouseClick(hv::test::findButton(picker, QStringLiteral("&Cancel")), Qt::LeftButton);
    });
    QTest::mouseClick(w->bbHousingUnit, Qt::LeftButton);
    QVERIFY(seen);
    ScopedMessageResponder answers({mrNo});  // no change of the housing flags
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(HOUSINGUNIT, '') FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY "
                                   "CUSTASSESSDATETIME DESC LIMIT 1"),
                    {{"b", b.bookNo}})
                 .toString(),
             stored);
  }

  void approvedOverrideSetsTheLevel() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    clickOverride(*w);
    QVERIFY(w->gbApproval->isEnabled());
    // The scored level is not offered as the recommendation.
    QCOMPARE(w->cbRecommendedLevel->findText(QStringLiteral("MINIMUM")), -1);
    w->dbmmoOverrideExplain->setPlainText(QStringLiteral("Gang affiliation confirmed"));
    w->cbRecommendedLevel->setCurrentIndex(w->cbRecommendedLevel->findText(QStringLiteral("MAXIMUM")));
    emit w->cbRecommendedLevel->activated(w->cbRecommendedLevel->currentIndex());
    QTest::mouseClick(w->rbApproved, Qt::LeftButton, {}, QPoint(8, w->rbApproved->height() / 2));
    QCOMPARE(custody().fieldByName(QStringLiteral("SUPERVISORAPPROVAL")).asString(), QStringLiteral("A"));
    ScopedMessageResponder answers;
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                  "You have selected to Approve the override of custody level.  You must select "
                                  "Supervisor Name!")});
    w->cbSupervisor->pick(0);
    Action::updateAll();
    QCOMPARE(w->lblCustodyLevel->text(), QStringLiteral("MAXIMUM"));
    answers.clear();
    answers.addAnswer(mrYes);  // bring the housing flags in line
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts().first(),
             maximumQuestion());
    QVERIFY(answers.texts().contains(QStringLiteral("Update completed.")));
    const auto flags = [this](const char *f) {
      return scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(f)), {{"b", b.bookNo}}).toInt();
    };
    QCOMPARE(flags("HIGHOBSERVATION"), 1);
    QCOMPARE(flags("CLOSEOBSERVATION"), 0);
    QCOMPARE(flags("LOWOBSERVATION"), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT SUPERVISORAPPROVAL FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY "
                                   "CUSTASSESSDATETIME DESC LIMIT 1"),
                    {{"b", b.bookNo}})
                 .toString(),
             QStringLiteral("A"));
  }

  void approvalPanelNeedsTheApproveRight() {
    dm().xsApproveDisapproveOverride = QStringLiteral("XX");
    addRow(QStringLiteral("I"));
    auto w = open(true);
    QVERIFY(!w->gbApproval->isEnabled());
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    clickOverride(*w);
    QVERIFY(w->dbchkOverride->isChecked());
    QVERIFY(!w->gbApproval->isEnabled());
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  // A classification opened in view mode shows its level and subtotal
  // mark as scored from the stored points, writes nothing, and keeps the
  // level it was saved with when the total falls in no band.
  void viewedClassificationWritesNothing_data() {
    QTest::addColumn<QVariantList>("points");  // items A to D
    QTest::addColumn<QString>("storedLevel");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("marked");
    QTest::newRow("no answers, saved MEDIUM") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << "MEDIUM"
                                              << "MEDIUM" << false;
    QTest::newRow("total 8 in no band, saved MEDIUM") << QVariantList{4, 1, 1, 2} << "MEDIUM" << "MEDIUM" << false;
    QTest::newRow("A-D at the high score") << QVariantList{7, 3, 0, 2} << "MAXIMUM" << "MAXIMUM" << true;
  }
  void viewedClassificationWritesNothing() {
    QFETCH(QVariantList, points);
    QFETCH(QString, storedLevel);
    QFETCH(QString, shown);
    QFETCH(bool, marked);
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
    addRow(QStringLiteral("I"));
    custody().fieldByName(QStringLiteral("CUSTODYRESULT")).setValue(storedLevel);
    for (int i = 0; i < 4; ++i)
      custody().fieldByName(QStringLiteral("POINTSQUESTION%1").arg(i + 1)).setValue(points[i]);
    custody().post();
    const QString key = custody().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    dm().xbViewMode = true;
    dm().xbNewAssessment = true;
    auto w = open(false);
    QCOMPARE(custody().state(), DataSetState::Browse);
    QVERIFY(!w->actSaveAndExit->isEnabled());
    QVERIFY(!w->actSaveSoFar->isEnabled());
    QVERIFY(!w->pnlItems->isEnabled());
    QCOMPARE(w->lblCustodyLevel->text(), shown);
    QCOMPARE(w->dbedtSubtotal1->palette().color(QPalette::Base) == QColor(Qt::red), marked);
    ScopedMessageResponder answers;
    w->close();
    QVERIFY(answers.texts().isEmpty());
    QVERIFY(!w->isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTODYRESULT FROM KRCUSTODYASSESS WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             storedLevel);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
  }

  // A classification another workstation holds: its lock is told once,
  // then the window is whole and only shows the row; pages, keys and
  // clicks raise nothing more and change nothing.
  void lockedClassificationOpensWholeForViewing() {
    SetParamsAndOpen(&custody(), QStringLiteral("BookNo"), b.bookNo);
    addRow(QStringLiteral("I"));
    custody().fieldByName(QStringLiteral("CUSTODYRESULT")).setValue(QStringLiteral("MEDIUM"));
    custody().fieldByName(QStringLiteral("COMMENTS")).setValue(QStringLiteral("as stored"));
    custody().post();
    const QString key = custody().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    hv::test::plantForeignRecordLock(s->jail(), QStringLiteral("KRCUSTODYASSESS"), key);
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    ScopedMessageResponder boxes;
    auto w = open(false);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QLatin1String("WS-FRONTDESK")), qPrintable(boxes.texts().first()));
    // Whole: the inmate in the caption, the answer lists filled, nothing
    // to type into.
    QVERIFY2(w->windowTitle().contains(QLatin1String("DEMO, INMATE")), qPrintable(w->windowTitle()));
    QVERIFY(w->cbItems[0]->count() > 0);
    QVERIFY(!w->pnlItems->isEnabled());
    QVERIFY(!w->gbComments->isEnabled());
    QVERIFY(!w->actSaveAndExit->isEnabled());
    QCOMPARE(custody().state(), DataSetState::Browse);
    for (int page = 0; page < w->pgctrlCustodyAssess->count(); ++page) {
      w->pgctrlCustodyAssess->setCurrentIndex(page);
      QApplication::processEvents();
    }
    QTest::keyClicks(w->dbmmoComments, QStringLiteral("typed"));
    QTest::keyClick(w->dbmmoComments, Qt::Key_Return);
    QTest::mouseClick(w->dbchkOverride, Qt::LeftButton, {}, QPoint(8, w->dbchkOverride->height() / 2));
    try {
      custody().edit();
      QFAIL("the held classification went into edit");
    } catch (const hv::db::DbError &e) {
      QVERIFY2(e.message().contains(QLatin1String("viewing only")), qPrintable(e.message()));
    }
    w->close();
    QVERIFY(!w->isVisible());
    // The lock is told once; the window's own answers (the summary needs
    // every answer) are its own.
    QCOMPARE(boxes.texts().filter(QStringLiteral("lock could not be granted")).size(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COMMENTS FROM KRCUSTODYASSESS WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("as stored"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
    hv::test::dropForeignRecordLock(s->jail(), QStringLiteral("KRCUSTODYASSESS"), key);
  }

  // A decision first stored with Save So Far is still offered the
  // security housing update when the window is left with Save and Exit.
  void saveSoFarKeepsTheHousingQuestion() {
    setObservation(0, 0, 0);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    ScopedMessageResponder answers;
    QTest::mouseClick(w->bbSaveSoFar, Qt::LeftButton);
    QVERIFY(answers.texts().isEmpty());
    QCOMPARE(audits(QStringLiteral("Save So Far (Custody Classification)")), 1);
    Action::updateAll();
    answers.addAnswer(mrYes);
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts(),
             (QStringList{maximumQuestion(),
                          QStringLiteral("Update completed.")}));
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
  }

  // When the save fails, the booking's security housing flags stay as
  // they were, stored and shown, nobody reads "Update completed.", and the
  // officer's classification stays on screen to be saved again.
  void failedSaveChangesNoHousingFlags_data() {
    QTest::addColumn<QString>("refused");
    QTest::newRow("classification refused") << "INSERT ON KRCUSTODYASSESS";
    QTest::newRow("booking refused") << "UPDATE ON KARROW";
  }
  void failedSaveChangesNoHousingFlags() {
    QFETCH(QString, refused);
    setObservation(0, 0, 0);
    const int before = stored();
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    own(QStringLiteral("CREATE TRIGGER test_refuse BEFORE ") + refused +
        QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ScopedMessageResponder answers({mrYes});
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    own(QStringLiteral("DROP TRIGGER test_refuse"));
    refusedAfterTheHousingQuestion(*w, answers, QStringLiteral("disk full"), before, QStringLiteral("0/0/0"));
    if (QTest::currentTestFailed()) return;
    QVERIFY(!answers.texts().contains(QStringLiteral("Update completed.")));
    QCOMPARE(shownObservation(), QStringLiteral("0/0/0"));
    // The officer's values are still there; a second try stores them all.
    QCOMPARE(custody().fieldByName(QStringLiteral("OVERRIDE_EXPLAIN")).asString(), QStringLiteral("Gang affiliation confirmed"));
    saveAgainUpdatingTheHousing(*w, answers);
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(stored(), before + 1);
  }

  // On a released booking, Yes to the security housing question brings
  // the flags of the booking as released (its history row) in line; the
  // question and the write both rest on that row as stored, also when
  // another workstation changed it after the window read it.
  void housingUpdateOfAReleasedBooking_data() {
    QTest::addColumn<bool>("changedSince");
    QTest::newRow("as read") << false;
    QTest::newRow("history row changed since it was read") << true;
  }
  void housingUpdateOfAReleasedBooking() {
    QFETCH(bool, changedSince);
    TdtmKarrow &k = dm();
    const QString released = scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KRHISTO")).toString();
    QVERIFY(!released.isEmpty());
    b.bookNo = released;
    b.ecsoid = scalar(QStringLiteral("SELECT ECSOID FROM KRHISTO WHERE BOOKNO = :b"), {{"b", released}}).toString();
    b.key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRHISTO WHERE BOOKNO = :b"), {{"b", released}}).toString();
    own(QStringLiteral("UPDATE KRHISTO SET LOWOBSERVATION = 0, CLOSEOBSERVATION = 0, HIGHOBSERVATION = 0 WHERE BOOKNO = :b"),
        {{"b", released}});
    k.xsKRNO = b.bookNo;
    k.xsKRMNINO = b.ecsoid;
    k.xbIsRelease = true;
    k.qryKRHisto.close();
    k.qryKRHisto.paramByName(QStringLiteral("BOOKNO")).value = b.bookNo;
    k.qryKRHisto.paramByName(QStringLiteral("UNIQUEKEY")).value = b.key;
    k.qryKRHisto.open();
    k.xsJailTableInUse = &k.qryKRHisto;
    k.xsJailDataSourceInUse = &k.dtsJailHistory;
    if (changedSince)
      own(QStringLiteral("UPDATE KRHISTO SET CLOSEOBSERVATION = 1 WHERE BOOKNO = :b"), {{"b", released}});
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    ScopedMessageResponder answers({mrYes});
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY2(!w->isVisible(), qPrintable(answers.texts().join(u'|')));
    QCOMPARE(answers.texts().value(1), QStringLiteral("Update completed."));
    QCOMPARE(scalar(QStringLiteral("SELECT CAST(LOWOBSERVATION AS TEXT) || '/' || CAST(CLOSEOBSERVATION AS TEXT) || '/' || "
                                   "CAST(HIGHOBSERVATION AS TEXT) FROM KRHISTO WHERE BOOKNO = :b"),
                    {{"b", released}})
                 .toString(),
             QStringLiteral("0/0/1"));
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), 1);
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 1);
    QCOMPARE(lockedTables(), QString());
  }

  // Yes to bringing the booking's security housing in line stores the
  // flags with their audit row, and nothing else of the booking: a change
  // the officer typed in the booking and has not saved stays his, unsaved
  // and in edit under its lock, and shows the new flags; his own save of
  // it later stores his change alone.
  void housingUpdateKeepsThePendingBookingEdit_data() {
    QTest::addColumn<QString>("pendingDoc");  // empty: the booking is not being edited
    QTest::newRow("booking not in edit") << "";
    QTest::newRow("booking edit pending") << "DOCPENDING1";
  }
  void housingUpdateKeepsThePendingBookingEdit() {
    QFETCH(QString, pendingDoc);
    DataSet &booking = *dm().xsJailTableInUse;
    setObservation(0, 0, 0);
    const QString doc = storedDocNumber();
    if (!pendingDoc.isEmpty()) typeDocNumber(pendingDoc);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    ScopedMessageResponder answers({mrYes});
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts().value(1), QStringLiteral("Update completed."));
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(shownObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(storedDocNumber(), doc);
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), 1);
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 1);
    if (pendingDoc.isEmpty()) {
      QCOMPARE(booking.state(), DataSetState::Browse);
      QCOMPARE(lockedTables(), QString());
      return;
    }
    QCOMPARE(booking.state(), DataSetState::Edit);
    QCOMPARE(booking.fieldByName(QStringLiteral("DOCNumber")).asString(), pendingDoc);
    QCOMPARE(lockedTables(), QStringLiteral("KARROW"));
    booking.post();
    QCOMPARE(storedDocNumber(), pendingDoc);
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(lockedTables(), QString());
  }

  // Another workstation changed the booking's security housing flags
  // after the record view loaded them: the question follows the flags as
  // stored, not as the record view still shows them.
  void housingQuestionFollowsTheStoredFlags_data() {
    QTest::addColumn<QString>("loaded");  // low/close/high as the record view loaded them
    QTest::addColumn<QString>("stored");  // as another workstation stored them since
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("after");   // stored once the classification is saved
    QTest::addColumn<int>("housingRows");
    QTest::newRow("changed elsewhere to the result's level") << "0/0/0" << "0/0/1" << false << "0/0/1" << 0;
    QTest::newRow("changed elsewhere away from it") << "0/0/1" << "0/1/0" << true << "0/0/1" << 1;
  }
  void housingQuestionFollowsTheStoredFlags() {
    QFETCH(QString, loaded);
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    QFETCH(QString, after);
    QFETCH(int, housingRows);
    const auto flags = [](const QString &f) { return f.split(u'/'); };
    setObservation(flags(loaded)[0].toInt(), flags(loaded)[1].toInt(), flags(loaded)[2].toInt());
    own(QStringLiteral("UPDATE KARROW SET LOWOBSERVATION = :l, CLOSEOBSERVATION = :c, HIGHOBSERVATION = :h WHERE BOOKNO = :b"),
        {{"l", flags(stored)[0].toInt()}, {"c", flags(stored)[1].toInt()}, {"h", flags(stored)[2].toInt()}, {"b", b.bookNo}});
    QCOMPARE(shownObservation(), loaded);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    ScopedMessageResponder answers({mrYes});
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    const QString question = maximumQuestion();
    QCOMPARE(answers.texts().contains(question), asked);
    QCOMPARE(answers.texts().contains(QStringLiteral("Update completed.")), asked);
    QCOMPARE(storedObservation(), after);
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), housingRows);
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 1);
    QCOMPARE(lockedTables(), QString());
  }

  // Another workstation sets the booking's security housing level while
  // the officer is asked to bring it in line: his Yes rested on the level
  // he was asked about, so the save is refused, told once, and nothing of
  // it is stored (no flags, no classification, no audit row); his values
  // stay on screen, and the next Save and Exit asks again about the level
  // as it is now. Set elsewhere to the very level he chose, it is no
  // conflict: the classification is stored at once, the level left as
  // stored (no row of its own), nothing refused.
  void housingSetElsewhereWhileAskedIsKept_data() {
    QTest::addColumn<QString>("elsewhere");  // low/close/high stored by the other workstation
    QTest::addColumn<bool>("refused");
    QTest::newRow("set to MEDIUM") << "0/1/0" << true;
    QTest::newRow("set to the result's level") << "0/0/1" << false;
  }
  void housingSetElsewhereWhileAskedIsKept() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    setObservation(0, 0, 0);
    const int before = stored();
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    const QStringList flags = elsewhere.split(u'/');
    const QString question = maximumQuestion();
    bool struck = false;
    const BoxListener asked([&](const QString &text) {
      if (text != question || struck) return;
      struck = true;
      own(QStringLiteral("UPDATE KARROW SET LOWOBSERVATION = :l, CLOSEOBSERVATION = :c, HIGHOBSERVATION = :h WHERE "
                         "BOOKNO = :b"),
          {{"l", flags[0].toInt()}, {"c", flags[1].toInt()}, {"h", flags[2].toInt()}, {"b", b.bookNo}});
    });
    ScopedMessageResponder answers({mrYes, mrOk});
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(struck);
    if (!refused) {
      QVERIFY2(!w->isVisible(), qPrintable(answers.texts().join(u'|')));
      QCOMPARE(answers.texts(), (QStringList{question, QStringLiteral("Update completed.")}));
      QCOMPARE(storedObservation(), elsewhere);
      QCOMPARE(stored(), before + 1);
      QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")), 1);
      QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), 0);
      QCOMPARE(lockedTables(), QString());
      return;
    }
    refusedAfterTheHousingQuestion(*w, answers, QStringLiteral("changed the Security Housing level"), before, elsewhere);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(answers.requests().last().kind, MsgKind::Warning);
    // Saved again: asked again only while the level is out of step.
    answers.clear();
    answers.addAnswer(mrYes);
    Action::updateAll();
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY2(!w->isVisible(), qPrintable(answers.texts().join(u'|')));
    QVERIFY(answers.texts().contains(question));
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(stored(), before + 1);
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), 1);
  }

  // A save refused because another workstation changed the classification
  // meanwhile shows the row as stored with the officer's own answers over
  // it: the subtotals and the total shown are those of the answers shown
  // (the other's answer of an item he did not touch with his).
  void refusedSaveShowsTheTotalsOfTheAnswersShown() {
    setObservation(1, 0, 0);
    addRow(QStringLiteral("I"));
    storeScoredClassification();
    if (QTest::currentTestFailed()) return;
    dm().xbNewAssessment = false;
    const QString key = custody().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    auto w = open(false);
    QCOMPARE(custody().state(), DataSetState::Edit);
    // The officer: item C to its answer of 0 points (was 1).
    answer(*w, {2, 1, 0, 2, 1, 0, 0, 0, 0, 0});
    QCOMPARE(custody().fieldByName(QStringLiteral("COMPTOTAL")).asInteger(), 6);
    // Meanwhile another workstation: item J to its answer of 2 points,
    // with its totals.
    DataSet *j = w->cbItems[9]->lookupTable();
    QString twoPoints;
    for (int r = 0; r < j->recordCount() && twoPoints.isEmpty(); ++r)
      if (j->valueAt(r, j->fieldByName(QStringLiteral("POINTS")).index()).toInt() == 2)
        twoPoints = j->valueAt(r, j->fieldByName(QStringLiteral("ANSWER")).index()).toString();
    QVERIFY(!twoPoints.isEmpty());
    own(QStringLiteral("UPDATE KRCUSTODYASSESS SET ANSWERQUESTION9 = :a, POINTSQUESTION9 = 2, SUBTOTAL2 = 2, "
                       "COMPTOTAL = 9 WHERE UNIQUEKEY = :k"),
        {{"a", twoPoints}, {"k", key}});
    ScopedMessageResponder answers({mrYes, mrOk});
    QTest::mouseClick(w->bbSaveSoFar, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(answers.texts().size() == 1 && answers.texts().front().contains(QStringLiteral("changed by another user")),
             qPrintable(answers.texts().join(u'|')));
    QVERIFY(w->isVisible());
    QCOMPARE(custody().state(), DataSetState::Edit);
    QCOMPARE(custody().fieldByName(QStringLiteral("ANSWERQUESTION9")).asString(), twoPoints);
    QCOMPARE(custody().fieldByName(QStringLiteral("POINTSQUESTION3")).asInteger(), 0);
    // A-E: 2+1+0+2+1; F-J: 0+0+0+0+2.
    QCOMPARE(custody().fieldByName(QStringLiteral("SUBTOTAL1")).asInteger(), 6);
    QCOMPARE(custody().fieldByName(QStringLiteral("SUBTOTAL2")).asInteger(), 2);
    QCOMPARE(custody().fieldByName(QStringLiteral("COMPTOTAL")).asInteger(), 8);
    QApplication::processEvents();
    QCOMPARE(w->dbedtSubtotal2->text().trimmed(), QStringLiteral("2"));
    QCOMPARE(w->dbedtCompTotal->text().trimmed(), QStringLiteral("8"));
    ScopedMessageResponder closing({mrYes, mrYes, mrYes});
    w->close();
  }

  // The same save on a full disk (or a failing jail database) stores
  // nothing and takes nothing away: the classification and the booking's
  // pending change stay on screen, in edit, and only the locks the windows
  // still hold stay; once the disk has room, Save and Exit stores the
  // classification and the flags, and the booking's change is still the
  // officer's to save.
  void failedHousingUpdateKeepsThePendingBookingEdit_data() {
    QTest::addColumn<QString>("pendingDoc");
    QTest::addColumn<QStringList>("full");
    const QStringList disk{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")};
    QTest::newRow("edit pending, disk full") << "DOCPENDING2" << disk;
    QTest::newRow("edit pending, jail database failing") << "DOCPENDING2" << QStringList{QStringLiteral("JAIL.db")};
    QTest::newRow("not in edit, disk full") << "" << disk;
    QTest::newRow("not in edit, jail database failing") << "" << QStringList{QStringLiteral("JAIL.db")};
  }
  void failedHousingUpdateKeepsThePendingBookingEdit() {
    QFETCH(QString, pendingDoc);
    QFETCH(QStringList, full);
    DataSet &booking = *dm().xsJailTableInUse;
    setObservation(0, 0, 0);
    const QString doc = storedDocNumber();
    const int before = stored();
    if (!pendingDoc.isEmpty()) typeDocNumber(pendingDoc);
    const QString lockedBefore = lockedTables();
    addRow(QStringLiteral("I"));
    auto w = open(true);
    approveMaximum(*w);
    ScopedMessageResponder answers({mrYes});
    hv::test::failWritesTo(full);
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    refusedAfterTheHousingQuestion(*w, answers, QStringLiteral("full"), before, QStringLiteral("0/0/0"), Qt::CaseInsensitive);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(shownObservation(), QStringLiteral("0/0/0"));
    QCOMPARE(storedDocNumber(), doc);
    QCOMPARE(booking.state(), pendingDoc.isEmpty() ? DataSetState::Browse : DataSetState::Edit);
    if (!pendingDoc.isEmpty()) QCOMPARE(booking.fieldByName(QStringLiteral("DOCNumber")).asString(), pendingDoc);
    // The new classification holds no lock; the booking's is held only
    // while it is being edited.
    QCOMPARE(lockedTables(), lockedBefore);
    saveAgainUpdatingTheHousing(*w, answers);
    QCOMPARE(stored(), before + 1);
    QCOMPARE(storedObservation(), QStringLiteral("0/0/1"));
    QCOMPARE(storedDocNumber(), doc);
    QCOMPARE(lockedTables(), lockedBefore);
    if (!pendingDoc.isEmpty()) {
      QCOMPARE(booking.fieldByName(QStringLiteral("DOCNumber")).asString(), pendingDoc);
      booking.cancel();
      QCOMPARE(lockedTables(), QString());
    }
  }

  // Ticking the override makes its reason, recommended level and
  // population required: aqua, the drop-down lists as well as the memo;
  // unticked they take the button face again.
  void requiredOverrideFieldsAreAqua() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    clickOverride(*w);
    QApplication::processEvents();
    auto aqua = [](QWidget *c) {
      const QImage image = c->grab().toImage();
      // The face inside the frame, left of the arrow and the text.
      const QColor at = image.pixelColor(4, image.height() / 2);
      return at.red() < 130 && at.green() > 200 && at.blue() > 200;
    };
    for (QWidget *c : std::initializer_list<QWidget *>{w->dbmmoOverrideExplain, w->cbRecommendedLevel,
                                                       w->cbRecommendedPopulation})
      QVERIFY2(aqua(c), qPrintable(c->objectName()));
    clickOverride(*w);
    QApplication::processEvents();
    for (QWidget *c : std::initializer_list<QWidget *>{w->dbmmoOverrideExplain, w->cbRecommendedLevel,
                                                       w->cbRecommendedPopulation})
      QVERIFY2(!aqua(c), qPrintable(c->objectName()));
    ScopedMessageResponder answers({mrYes});
    QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
  }

  // The supervisor disapproves the override with an explanation, a final
  // level and his name; unticking the override then takes the override,
  // its approval choice and the supervisor's decision away, and the
  // classification saves as finished at its scored level.
  void disapprovedOverrideUnticked() {
    setObservation(1, 0, 0);
    addRow(QStringLiteral("I"));
    auto w = open(true);
    recommendMaximum(*w, QStringLiteral("Escape threat"));
    QVERIFY(!w->dbmmoApprovalExplain->isEnabled());
    QTest::mouseClick(w->rbDisapproved, Qt::LeftButton, {}, QPoint(8, w->rbDisapproved->height() / 2));
    QCOMPARE(custody().fieldByName(QStringLiteral("SUPERVISORAPPROVAL")).asString(), QStringLiteral("D"));
    QCOMPARE(w->lblStatus->text(), QStringLiteral("Disapproved"));
    for (QWidget *c : std::initializer_list<QWidget *>{w->dbmmoApprovalExplain, w->cbFinalLevel, w->cbFinalPopulation,
                                                       w->cbSupervisor})
      QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    ScopedMessageResponder answers;
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("You have selected to Disapprove the override of custody "
                                                         "level.  You must enter a reason for the disapproval AND a "
                                                         "Final Custody Level!")});
    QCOMPARE(w->focusWidget(), w->dbmmoApprovalExplain);
    QTest::keyClicks(w->dbmmoApprovalExplain, QStringLiteral("Threat not confirmed"));
    w->cbFinalLevel->setCurrentIndex(w->cbFinalLevel->findText(QStringLiteral("MEDIUM")));
    emit w->cbFinalLevel->activated(w->cbFinalLevel->currentIndex());
    answers.clear();
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("You have selected to Disapprove the override of custody "
                                                         "level.  You must select a Supervisor Name!")});
    w->cbSupervisor->pick(0);
    w->cbFinalPopulation->setCurrentIndex(w->cbFinalPopulation->count() - 1);
    emit w->cbFinalPopulation->activated(w->cbFinalPopulation->currentIndex());
    QVERIFY(!custody().fieldByName(QStringLiteral("FINALRECOMMENDEDPOPULATIONCODE")).asString().isEmpty());
    Action::updateAll();
    QCOMPARE(w->lblCustodyLevel->text(), QStringLiteral("MEDIUM"));
    // Unticked: the override, its reason and level, and the approval
    // choice go; the scored level applies again.
    clickOverride(*w);
    QVERIFY(!w->dbchkOverride->isChecked());
    for (const char *f : {"RECOMMENDEDLEVEL", "RECOMMENDEDPOPULATIONCODE", "RECOMMENDEDPOPULATIONDESC", "OVERRIDE_EXPLAIN",
                          "SUPERVISORAPPROVAL"})
      QVERIFY2(custody().fieldByName(QLatin1String(f)).isNull(), f);
    QCOMPARE(w->rgApproval->checkedId(), -1);
    QVERIFY(!w->gbApproval->isEnabled());
    QVERIFY(!w->dbmmoOverrideExplain->isEnabled());
    Action::updateAll();
    QCOMPARE(w->lblCustodyLevel->text(), QStringLiteral("MINIMUM"));
    answers.clear();
    QTest::mouseClick(w->bbSaveAndExit, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(answers.texts().isEmpty());  // the booking is already at MINIMUM
    const auto last = [this](const char *column) {
      return scalar(QStringLiteral("SELECT %1 FROM KRCUSTODYASSESS WHERE BOOKNO = :b ORDER BY CUSTASSESSDATETIME DESC LIMIT 1")
                        .arg(QLatin1String(column)),
                    {{"b", b.bookNo}});
    };
    QCOMPARE(last("SUPERVISORAPPROVAL").toString(), QStringLiteral("F"));
    QCOMPARE(last("OVERRIDERECOMMENDED").toInt(), 0);
    QVERIFY(last("RECOMMENDEDLEVEL").isNull());
    QCOMPARE(last("CUSTODYRESULT").toString(), QStringLiteral("MINIMUM"));
    // The supervisor's disapproval went with the override.
    for (const char *f : {"APPROVALEXPLAIN", "FINALCUSTODYLEVEL", "FINALRECOMMENDEDPOPULATIONCODE",
                          "FINALRECOMMENDEDPOPULATIONDESC", "SUPERVISORNAME", "SUPERVISORNO"})
      QVERIFY2(last(f).isNull() || last(f).toString().isEmpty(), f);
  }

  // The classification's date and time read as month, day, two-digit year,
  // hours and minutes with AM or PM.
  void dateTimeFormat() {
    addRow(QStringLiteral("I"));
    custody().fieldByName(QStringLiteral("CUSTASSESSDATETIME")).setValue(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 30)));
    auto w = open(true);
    QCOMPARE(w->dbedtDateTime->text(), QStringLiteral("12/01/26  02:05 PM"));
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  // On a 1024 x 768 screen every control of every page lies inside the
  // window at a usable size; the window opens within the screen and at
  // the same size each time.
  void fitsA1024x768Screen() {
    QSize first;
    for (int opening = 0; opening < 2; ++opening) {
      addRow(QStringLiteral("I"));
      auto w = open(true);
      if (opening == 0)
        first = w->size();
      else
        QCOMPARE(w->size(), first);
      answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
      chooseOfficer(*w);
      clickOverride(*w);
      QTest::mouseClick(w->rbDisapproved, Qt::LeftButton, {}, QPoint(8, w->rbDisapproved->height() / 2));
      ScopedMessageResponder answers;
      const QStringList off = hv::test::unreachableOnSmallScreen(w.get(), QSize(1024, 764));
      QVERIFY2(off.isEmpty(), qPrintable(off.join(u'\n')));
      QVERIFY(answers.texts().isEmpty());
      answers.addAnswer(mrYes);
      w->close();
    }
  }

  // At 1024 x 768 the Summary page shows whole, the supervisor's approval
  // panel in sight beside the factors, with nothing to scroll to.
  void summaryShowsTheApprovalInSight() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    clickOverride(*w);
    w->resize(hv::test::sizeOnScreen(QSize(1024, 764)));
    w->pgctrlCustodyAssess->setCurrentIndex(2);
    QApplication::processEvents();
    auto *scroll = qobject_cast<QScrollArea *>(w->pgctrlCustodyAssess->currentWidget());
    QVERIFY(scroll);
    QWidget *view = scroll->viewport();
    const QRect panel(w->gbApproval->mapTo(view, QPoint(0, 0)), w->gbApproval->size());
    QVERIFY2(view->rect().contains(panel), qPrintable(QStringLiteral("panel at %1,%2 %3x%4 in %5x%6")
                                                          .arg(panel.x())
                                                          .arg(panel.y())
                                                          .arg(panel.width())
                                                          .arg(panel.height())
                                                          .arg(view->width())
                                                          .arg(view->height())));
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  void cancelAsksAndKeepsNothing() {
    const int before = stored();
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    ScopedMessageResponder answers({mrNo});
    QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    QVERIFY(w->isVisible());
    answers.addAnswer(mrYes);
    QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts().size(), 2);
    QCOMPARE(answers.texts().first(),
             QStringLiteral("Are you sure you want to exit without saving? Any changes you made will not be saved."));
    QCOMPARE(stored(), before);
  }

  // Leaving a stored classification the officer has not changed asks
  // nothing, writes no audit row and lets go of the row's lock, by each
  // way out; a change is asked about as before.
  void leavingUnchangedAsksNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("change");
    for (const char *way : {"cancel", "esc", "close box"}) QTest::newRow(way) << way << false;
    QTest::newRow("cancel, comments typed") << "cancel" << true;
  }
  void leavingUnchangedAsksNothing() {
    QFETCH(QString, way);
    QFETCH(bool, change);
    setObservation(1, 0, 0);
    addRow(QStringLiteral("I"));
    storeScoredClassification();
    if (QTest::currentTestFailed()) return;
    dm().xbNewAssessment = false;
    auto w = open(false);
    QCOMPARE(custody().state(), DataSetState::Edit);
    QCOMPARE(lockedTables(), QStringLiteral("KRCUSTODYASSESS"));
    for (int i = 0; i < 3; ++i) {
      Action::updateAll();
      QApplication::processEvents();
    }
    if (change) {
      w->pgctrlCustodyAssess->setCurrentIndex(3);
      w->dbmmoComments->setFocus();
      QTest::keyClicks(w->dbmmoComments, QStringLiteral("typed"));
    }
    ScopedMessageResponder answers({mrYes});
    if (way == QLatin1String("cancel")) {
      QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    } else if (way == QLatin1String("esc")) {
      w->bbCancel->setFocus();
      QTest::keyClick(w.get(), Qt::Key_Escape);
    } else {
      w->close();
    }
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts(),
             change ? QStringList{QStringLiteral(
                          "Are you sure you want to exit without saving? Any changes you made will not be saved.")}
                    : QStringList());
    QCOMPARE(audits(QStringLiteral("Cancel (Custody Classification)")), change ? 1 : 0);
    QCOMPARE(custody().state(), DataSetState::Browse);
    QCOMPARE(lockedTables(), QString());
  }

  // A save over an edit in which nothing changed stores nothing of the
  // classification and writes no audit row saying it was saved: Save So
  // Far goes on editing it under its lock, Save and Exit lets it go. A
  // decision stored by an earlier Save So Far is still offered the
  // security housing update; Yes stores the booking's flags with their own
  // row. Typed comments are a change, saved with their row.
  void saveWithNothingChangedWritesNothing_data() {
    QTest::addColumn<bool>("decisionSavedFirst");  // an approved override to MAXIMUM, then Save So Far
    QTest::addColumn<bool>("typeComments");
    QTest::addColumn<bool>("andExit");
    QTest::addColumn<int>("housingAnswer");  // 0: no question expected
    QTest::addColumn<int>("saveRows");
    QTest::addColumn<QString>("flags");  // low/close/high stored afterwards
    QTest::newRow("Save So Far, nothing changed") << false << false << false << 0 << 0 << "1/0/0";
    QTest::newRow("Save and Exit, nothing changed") << false << false << true << 0 << 0 << "1/0/0";
    QTest::newRow("Save So Far again after Save So Far") << true << false << false << 0 << 0 << "1/0/0";
    QTest::newRow("Save and Exit after Save So Far, housing No") << true << false << true << int(mrNo) << 0 << "1/0/0";
    QTest::newRow("Save and Exit after Save So Far, housing Yes") << true << false << true << int(mrYes) << 0 << "0/0/1";
    QTest::newRow("Save So Far, comments typed") << false << true << false << 0 << 1 << "1/0/0";
    QTest::newRow("Save and Exit, comments typed") << false << true << true << 0 << 1 << "1/0/0";
  }
  void saveWithNothingChangedWritesNothing() {
    QFETCH(bool, decisionSavedFirst);
    QFETCH(bool, typeComments);
    QFETCH(bool, andExit);
    QFETCH(int, housingAnswer);
    QFETCH(int, saveRows);
    QFETCH(QString, flags);
    setObservation(1, 0, 0);
    addRow(QStringLiteral("I"));
    storeScoredClassification();
    if (QTest::currentTestFailed()) return;
    dm().xbNewAssessment = false;
    const QString key = custody().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const auto storedRow = [&] {
      const auto r = hv::test::ownSql([&] {
        return s->jail().select(QStringLiteral("SELECT * FROM KRCUSTODYASSESS WHERE UNIQUEKEY = :k"), {{"k", key}});
      });
      QStringList values;
      for (const QVariant &v : r.rows.at(0)) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      return values.join(u'|');
    };
    auto w = open(false);
    QCOMPARE(custody().state(), DataSetState::Edit);
    if (decisionSavedFirst) {
      approveMaximum(*w);
      ScopedMessageResponder saving;
      QTest::mouseClick(w->bbSaveSoFar, Qt::LeftButton);
      QCOMPARE(saving.texts(), QStringList());
      QCOMPARE(audits(QStringLiteral("Save So Far (Custody Classification)")), 1);
      QCOMPARE(scalar(QStringLiteral("SELECT RECOMMENDEDLEVEL || '/' || SUPERVISORAPPROVAL FROM KRCUSTODYASSESS "
                                     "WHERE UNIQUEKEY = :k"),
                      {{"k", key}})
                   .toString(),
               QStringLiteral("MAXIMUM/A"));
    }
    for (int i = 0; i < 3; ++i) {
      Action::updateAll();
      QApplication::processEvents();
    }
    if (typeComments) {
      // The caret stays in the comments: what they hold typed is saved.
      w->pgctrlCustodyAssess->setCurrentIndex(3);
      w->dbmmoComments->setFocus();
      QTest::keyClicks(w->dbmmoComments, QStringLiteral("typed"));
    }
    const QString rowBefore = storedRow();
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    const QString note = andExit ? QStringLiteral("Save and Exit (Custody Classification)")
                                 : QStringLiteral("Save So Far (Custody Classification)");
    const int noteBefore = audits(note);
    ScopedMessageResponder answers;
    if (housingAnswer) answers.addAnswer(housingAnswer);
    Action::updateAll();
    QTest::mouseClick(andExit ? w->bbSaveAndExit : w->bbSaveSoFar, Qt::LeftButton);
    QStringList told;
    if (housingAnswer)
      told << maximumQuestion();
    if (housingAnswer == int(mrYes)) told << QStringLiteral("Update completed.");
    QCOMPARE(answers.texts(), told);
    QCOMPARE(audits(note) - noteBefore, saveRows);
    const int housingRows = housingAnswer == int(mrYes) ? 1 : 0;
    QCOMPARE(audits(QStringLiteral("Security Housing Level: MAXIMUM (Custody Classification)")), housingRows);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt() - logBefore, saveRows + housingRows);
    QCOMPARE(storedObservation(), flags);
    if (saveRows == 0) QCOMPARE(storedRow(), rowBefore);
    else QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KRCUSTODYASSESS WHERE UNIQUEKEY = :k"), {{"k", key}})
                     .toString()
                     .contains(QStringLiteral("typed")));
    QCOMPARE(w->isVisible(), !andExit);
    if (andExit) {
      QCOMPARE(custody().state(), DataSetState::Browse);
      QCOMPARE(lockedTables(), QString());
      return;
    }
    // Save So Far goes on editing the classification under its lock; left
    // untouched now, it closes without a question.
    QCOMPARE(custody().state(), DataSetState::Edit);
    QCOMPARE(lockedTables(), QStringLiteral("KRCUSTODYASSESS"));
    answers.clear();
    QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(lockedTables(), QString());
  }

  // Leaving a changed classification without saving on a full disk (or a
  // failing jail database): the officer answers the question, the window
  // closes with nothing stored and no lock left, and the one thing that
  // failed, the cancel's audit row, is told in one message.
  void cancelOnAFullDiskTellsOnce_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("full");
    QTest::addColumn<bool>("newOne");
    const QStringList disk{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")};
    const QStringList jail{QStringLiteral("JAIL.db")};
    for (const char *way : {"cancel", "esc", "close box"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, disk full").arg(QLatin1String(way)))) << way << disk << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, jail database failing").arg(QLatin1String(way))))
          << way << jail << false;
    }
    QTest::newRow("cancel, new classification, disk full") << "cancel" << disk << true;
  }
  void cancelOnAFullDiskTellsOnce() {
    QFETCH(QString, way);
    QFETCH(QStringList, full);
    QFETCH(bool, newOne);
    setObservation(1, 0, 0);
    addRow(QStringLiteral("I"));
    if (!newOne) {
      storeScoredClassification();
      if (QTest::currentTestFailed()) return;
      dm().xbNewAssessment = false;
    }
    const int before = stored();
    auto w = open(newOne);
    if (newOne) answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    w->pgctrlCustodyAssess->setCurrentIndex(3);
    w->dbmmoComments->setFocus();
    QTest::keyClicks(w->dbmmoComments, QStringLiteral("typed"));
    ScopedMessageResponder answers({mrYes});
    hv::test::failWritesTo(full);
    if (way == QLatin1String("cancel")) {
      QTest::mouseClick(w->bbCancel, Qt::LeftButton);
    } else if (way == QLatin1String("esc")) {
      w->bbCancel->setFocus();
      QTest::keyClick(w.get(), Qt::Key_Escape);
    } else {
      w->close();
    }
    const int refused = hv::test::failedWrites();
    hv::test::stopFailingWrites();
    QVERIFY(refused > 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(answers.texts(),
             (QStringList{
                 QStringLiteral("Are you sure you want to exit without saving? Any changes you made will not be saved."),
                 QStringLiteral("Error updating transaction log, please contact your system administrator.")}));
    QCOMPARE(audits(QStringLiteral("Cancel (Custody Classification)")), 0);
    QCOMPARE(stored(), before);
    QCOMPARE(custody().state(), DataSetState::Browse);
    if (newOne) {
      QCOMPARE(lockedTables(), QString());
      return;
    }
    QVERIFY(!custody().fieldByName(QStringLiteral("COMMENTS")).asString().contains(QStringLiteral("typed")));
    // No lock of it is left in the way: once the disk has room the
    // classification opens for editing again, and leaving it untouched
    // lets its lock go.
    w.reset();
    auto again = open(false);
    QCOMPARE(custody().state(), DataSetState::Edit);
    QCOMPARE(lockedTables(), QStringLiteral("KRCUSTODYASSESS"));
    ScopedMessageResponder none;
    QTest::mouseClick(again->bbCancel, Qt::LeftButton);
    QVERIFY(!again->isVisible());
    QCOMPARE(none.texts(), QStringList());
    QCOMPARE(lockedTables(), QString());
  }

  void screenshot() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    answer(*w, {2, 1, 1, 2, 1, 0, 0, 0, 0, 0});
    chooseOfficer(*w);
    w->dbmmoCurrentCharges->setPlainText(QStringLiteral("Burglary of a dwelling"));
    hv::test::saveScreenshot(w.get(), QStringLiteral("custody-pre-assessment"));
    w->pgctrlCustodyAssess->setCurrentIndex(1);
    hv::test::saveScreenshot(w.get(), QStringLiteral("custody-assessment"));
    clickOverride(*w);
    w->dbmmoOverrideExplain->setPlainText(QStringLiteral("Known gang affiliation"));
    w->cbRecommendedLevel->setCurrentIndex(w->cbRecommendedLevel->findText(QStringLiteral("MEDIUM")));
    emit w->cbRecommendedLevel->activated(w->cbRecommendedLevel->currentIndex());
    Action::updateAll();
    hv::test::saveScreenshot(w.get(), QStringLiteral("custody-summary"));
    w->pgctrlCustodyAssess->setCurrentIndex(3);
    w->dbmmoComments->setPlainText(QStringLiteral("Cooperative at intake."));
    hv::test::saveScreenshot(w.get(), QStringLiteral("custody-comments"));
    QVERIFY(w->isVisible());
    ScopedMessageResponder answers({mrYes});
    w->close();
  }

  void summaryNeedsEveryAnswer() {
    addRow(QStringLiteral("I"));
    auto w = open(true);
    ScopedMessageResponder answers;
    w->pgctrlCustodyAssess->setCurrentIndex(2);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                  "All questions on the Assessment tab must be answered before viewing summary.")});
    QVERIFY(w->pgctrlCustodyAssess->currentIndex() != 2);
    answers.addAnswer(mrYes);
    w->close();
  }
};

QTEST_MAIN(TestInitialCustody)
#include "test_initialcustody.moc"
