// Adding a person of the person index to an inmate's visitors list: the
// checks and warnings, the relationship, allowing or disallowing with an
// expiration, the row written, the visitor's main phone, and the two
// dialogs, on a demo suite.
#include <QTest>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <dlfcn.h>
#include <functional>

#include "booking_data/addvisitorforms.h"
#include "booking_data/dmAddVisitor.h"
#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/settings/dmsharedini.h"
#include "karrow_fixture.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {

// Person keys and booking number shared by all tests. addPerson writes each person key as both
// ECSOID and UNIQUEKEY, and run hands the visitor key to the person index test double as its
// answer.
const QString kInmate = QStringLiteral("AVINM");
const QString kBook = QStringLiteral("AVBOOK");
const QString kVisitor = QStringLiteral("AVVIS");

// Answers the workflow's windows as they come up.
class WindowAnswers : public QObject {
 public:
  // True accepts the warnings form with OK; false cancels it, as the "history cancel" row of
  // checks needs.
  bool continueWarnings = true;
  QString relationship = QStringLiteral("FRIEND");  // empty: cancel
  QString choice = QStringLiteral("Allow Visitor");   // of the allow question
  QDate expiryDate;                                   // invalid: leave empty
  QTime expiryTime = QTime(10, 30);
  QString comment = QStringLiteral("Until the hearing");
  bool cancelExpiry = false;
  QString screenshotPrefix;
  hv::db::Connection *jail = nullptr;  // watched for an open transaction
  std::function<void()> whileChoosing;  // run while the relationship list is up

  QStringList windows;   // titles, in order
  int shownInTransaction = 0;  // dialogs shown while `jail` had one open
  QStringList panels;    // warning panels shown, top to bottom
  // Each gap is the next panel's top minus the bottom of the one above. For example, a panel at y
  // 48 below one at y 0 with height 40 gives 8, the value checks expects.
  QList<int> panelGaps;  // pixels between neighbouring panels
  QStringList shortcutProblems;
  QString choiceText;

  // The 5 ms timer also fires inside the event loop of each modal dialog, so answers arrive while
  // AddVisitor is blocked waiting on that dialog.
  WindowAnswers() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }

 private:
  // Handles the active modal widget once. The "answered" property stops later ticks from answering
  // it again while it closes. poll records the title, whether `jail` is in a transaction and any
  // ambiguous shortcuts, then answers according to the type: warnings form, relationship lookup,
  // expiration dialog, or otherwise the allow question.
  void poll() {
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->property("answered").toBool()) return;
    w->setProperty("answered", true);
    windows << w->windowTitle();
    if (jail && jail->inTransaction()) ++shownInTransaction;
    shortcutProblems << hv::ui::ambiguousShortcuts(w);
    if (auto *warn = qobject_cast<TfrmAddVisitor *>(w)) {
      QList<QFrame *> shown;
      for (QFrame *p : {warn->pnlKeepFrom, warn->pnlVictim, warn->pnlBanned, warn->pnlWasIncarcerated})
        if (p->isVisible()) shown << p;
      // The panels are listed by their on-screen position, not by the fixed order of the list
      // above.
      std::sort(shown.begin(), shown.end(), [](QFrame *a, QFrame *b) { return a->y() < b->y(); });
      for (int i = 0; i < shown.size(); ++i) {
        panels << shown[i]->objectName();
        if (i > 0) panelGaps << shown[i]->y() - (shown[i - 1]->y() + shown[i - 1]->height());
      }
      // The screenshot is taken before the click, because the click closes the form.
      if (!screenshotPrefix.isEmpty()) hv::test::saveScreenshot(w, screenshotPrefix + QStringLiteral("adding-visitor"));
      (continueWarnings ? warn->btnOk : warn->btnCancel)->click();
    } else if (auto *look = qobject_cast<hv::ui::LookupDialog *>(w)) {
      // whileChoosing runs before a relationship is picked, so anything it writes lands between
      // the workflow's checks and its insert.
      if (whileChoosing) whileChoosing();
      if (relationship.isEmpty()) {
        look->cancelButton()->click();
        return;
      }
      // locate moves the lookup's dataset to the row whose Relationship equals the wanted value,
      // and OK returns that row.
      look->dataSet()->locate(QStringLiteral("Relationship"), relationship);
      look->okButton()->click();
    } else if (auto *exp = qobject_cast<TfrmJVDisallowedExpiration *>(w)) {
      if (expiryDate.isValid()) exp->edtDisallowedExpirationDate->setDate(expiryDate);
      else exp->edtDisallowedExpirationDate->clear();
      exp->edtExpirationTime->setTime(expiryTime);
      exp->dbREDisallowedComment->setPlainText(comment);
      if (!screenshotPrefix.isEmpty())
        hv::test::saveScreenshot(w, screenshotPrefix + QStringLiteral("disallowed-visitation-expiration"));
      if (cancelExpiry) {
        exp->btnCancel->click();
        return;
      }
      // If OK leaves the dialog visible, the dialog's own checks refused the input, and Cancel
      // closes it so the workflow does not wait forever.
      exp->btnOk->click();
      if (exp->isVisible()) exp->btnCancel->click();  // refused: give up
    } else {
      // The allow or disallow question.
      const auto labels = w->findChildren<QLabel *>();
      // The last non-empty label wins, and its text is kept as the question's wording.
      for (QLabel *l : labels)
        if (!l->text().isEmpty()) choiceText = l->text();
      // Captions are compared without the & shortcut marker and surrounding spaces, so a caption
      // "&Allow Visitor " matches "Allow Visitor".
      for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->text().remove(u'&').trimmed() == choice) {
          b->click();
          return;
        }
    }
  }
  QTimer timer_;
};

}  // namespace

// init gives each test a fresh suite. It also gives the test its own connection to the person
// index database (mni), used to insert person, address, picture and phone rows directly.
class TestAddVisitor : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  hv::db::Connection mni;

  TdtmKarrow &dm() { return s->karrow(); }
  // The fixed demographics here are what insertedRow expects to find copied into the visitor row.
  // WARACT takes `warrant`.
  void addPerson(const QString &person, const QString &last, bool warrant = false) {
    mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, "
                               "SSN, B_COUNTY, CITIZEN_OF, NCIC_FPC, IDSTATE, IDNO, SID, FBI, OCA, DOB, HENRY_TOP, "
                               "WARACT, UNIQUEKEY) VALUES (:E, :L, 'DANA', 'Q', 'B', 'F', '507', '140', 'BLK', 'BRO', "
                               "'222-33-4444', 'ROSS', 'USA', 'PI7', 'OH77', 'DL77', 'SID7', 'FBI7', 'OCA7', "
                               "'1990-02-03 00:00:00', 'T1', :W, :E)"),
                {{"E", person}, {"L", last}, {"W", warrant}});
  }
  // Counts the KRVISIT rows for the test booking and the given visitor. No booking argument is
  // taken, so rows under other bookings are not counted.
  int visitorRows(const QString &visitor = kVisitor) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = :B AND VECSOID = :V"),
                     {{"B", kBook}, {"V", visitor}})
        .toInt();
  }
  // Writes a STATUS 2 row for the visitor under another booking (`book`). A null `expired` leaves
  // EXPIRED empty, and `key` must differ between rows written in one test.
  void addBan(const QString &book, bool permanent, const QVariant &expired, const QString &key) {
    s->jail().execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, STATUS, PermanentBan, EXPIRED, UNIQUEKEY) "
                                     "VALUES (:B, :V, 2, :P, :X, :K)"),
                      {{"B", book}, {"V", kVisitor}, {"P", permanent}, {"X", expired}, {"K", key}});
  }
  // Cell key 17 and cell "A-101" come back as CELLKEY and CELLASSIGN in insertedRow.
  TInmateInfo inmate() const {
    return TInmateInfo{kBook, kInmate, QStringLiteral("HOLLOWAY JAMES R"), 17, QStringLiteral("A-101")};
  }
  // The visitor is picked in the person index (its test double), as the
  // booking data module does before it calls the workflow.
  void run(const TUserInfo &user, const QString &visitor = kVisitor, const TVisitorInsertedHook &inserted = {}) {
    // Installs the person index test library in the suite and sets its answer through its exported
    // function. LinkMasterNameIndex then returns that key as the pick. A failed QVERIFY or
    // QCOMPARE returns from run before AddVisitor is called.
    const QString library = s->suite().installTestLibrary(QStringLiteral("Ravlin.so"));
    void *search = dlopen(QFile::encodeName(library).constData(), RTLD_NOW);
    QVERIFY(search);
    // The toUtf8() buffer lives until the end of this full expression, so it outlives the call
    // into the double.
    reinterpret_cast<void (*)(const char *)>(dlsym(search, "TestDouble_SetAnswer"))(visitor.toUtf8().constData());
    const QString picked = LinkMasterNameIndex(QString(), user.UserName, QStringLiteral("Jail Visitor Record"), false);
    // The link libraries that LinkMasterNameIndex loaded are unloaded before this handle drops its
    // own reference with dlclose.
    UnloadLinkLibraries();
    dlclose(search);
    QCOMPARE(picked, visitor);
    // Both datasets are opened before AddVisitor gets them; refusedCalls shows that a closed
    // person index dataset is refused.
    JailMNI().dbMNI.open();
    dm().dbJAIL.open();
    AddVisitor(inmate(), TFacilityInfo{QStringLiteral("MAIN"), QStringLiteral("Main Jail")}, user, &JailMNI().dbMNI,
               &dm().dbJAIL, picked, inserted);
  }
  // Counts the audit rows that insertHook's hook writes, found by their NOTE2 marker.
  int hookRows() {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'visitor hook row'")).toInt();
  }
  // The first flag is the victim right and the second is the right to allow or disallow; both
  // default to true.
  static TUserInfo officer(bool victimRight = true, bool allowRight = true) {
    return TUserInfo{QStringLiteral("DEMO_FA"), victimRight, allowRight};
  }

 private slots:
  // Each test starts with the inmate and the visitor in the person index, the visitor's current
  // address and picture, and an open booking for the inmate (NAMERELEAS 0).
  void init() {
    s = std::make_unique<KarrowSuite>();
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    addPerson(kInmate, QStringLiteral("HOLLOWAY"));
    addPerson(kVisitor, QStringLiteral("MERCER"));
    mni.execute(QStringLiteral("INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], "
                               "UNIQUEKEY) VALUES (:E, '40', 'SW ', 'ELM ST', 'HALVERN', 'OH', '45601', 1, "
                               "'2021-01-01 00:00:00', 'AVADD1')"),
                {{"E", kVisitor}});
    // The bytes "visitor-picture" come back from VPICTURE in insertedRow.
    mni.execute(QStringLiteral("INSERT INTO MNI_MUG (MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, UNIQUEKEY) VALUES "
                               "('AVM1', :E, '2021-01-01 00:00:00', '1899-12-30 10:00:00', :I, 'F', 'AVMUG1')"),
                {{"E", kVisitor}, {"I", QByteArray("visitor-picture")}});
    s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, NAMERELEAS, UNIQUEKEY) VALUES "
                                     "(:B, :E, 'HOLLOWAY', 'JAMES', 0, 'AVKEY1')"),
                      {{"B", kBook}, {"E", kInmate}});
  }
  // mni is closed before the suite is destroyed.
  void cleanup() {
    mni.close();
    s.reset();
  }

  // The visitor's main phone: the primary number first; none without a
  // number in the person index.
  void mainPhone_data() {
    // Each entry is split on '|': section 0 is the number, and a section 1 of "1" sets
    // PRIMARYNUMBER.
    QTest::addColumn<QStringList>("phones");  // "number|primary"
    QTest::addColumn<QString>("shown");
    QTest::newRow("primary number first") << QStringList{"555-0101|0", "555-0202|1"} << "555-0202";
    QTest::newRow("one number") << QStringList{"555-0303|0"} << "555-0303";
    QTest::newRow("no number") << QStringList() << "";
  }
  void mainPhone() {
    QFETCH(QStringList, phones);
    QFETCH(QString, shown);
    int n = 0;
    // Keys are padded with zeros to 22 characters. For example, "TESTPHONE1" (10 characters)
    // becomes "TESTPHONE1" followed by 12 zeros.
    for (const QString &p : phones)
      mni.execute(QStringLiteral("INSERT INTO MNI_PHONE (ECSOID, PHONE, PHONETYPE, PRIMARYNUMBER, UNIQUEKEY) VALUES (:E, :P, "
                                 "104000, :M, :K)"),
                  {{"E", kVisitor}, {"P", p.section(u'|', 0, 0)}, {"M", p.section(u'|', 1) == QLatin1String("1")},
                   {"K", QStringLiteral("TESTPHONE%1").arg(++n).leftJustified(22, u'0')}});
    // The main phone query is opened directly on a TdmAddVisitor with its own person index
    // database, without running the workflow.
    TNvSQLDatabase mniDb;
    mniDb.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    TdmAddVisitor visitor;
    visitor.ConnectAddVisitorQueries(&mniDb, &dm().dbJAIL);
    SetParamsAndOpen(&visitor.qryMniMainPhone, QStringLiteral("ECSOID"), kVisitor);
    // An empty query gives an empty string, which matches the "no number" row.
    QCOMPARE(visitor.qryMniMainPhone.isEmpty() ? QString() : visitor.qryMniMainPhone.fieldByName(QStringLiteral("PHONE")).asString(),
             shown);
  }

  void checks_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");      // the first message, if any
    QTest::addColumn<QStringList>("panels");   // warning panels shown
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<int>("expiresInDays");    // -1: no EXPIRED
    // status is the STATUS written (1 allowed, 2 banned; 0 when no row is expected). A banned
    // visitor's row is still written, with ALLOWED false.
    QTest::newRow("no warning") << "" << "" << QStringList{} << true << 1 << false << -1;
    QTest::newRow("warrant") << "warrant" << "VISITOR MERCER DANA Q HAS A WARRANT PENDING!!!" << QStringList{} << true << 1 << false << -1;
    QTest::newRow("himself") << "himself" << "Inmate can't visit himself." << QStringList{} << false << 0 << false << -1;
    QTest::newRow("already listed") << "listed" << "This person is already on the visitors list." << QStringList{} << false << 0 << false << -1;
    QTest::newRow("an inmate now") << "inmate"
                                   << "The person you selected is currently an inmate and cannot be added as a visitor."
                                   << QStringList{} << false << 0 << false << -1;
    QTest::newRow("keep-from, setting off") << "keepfrom" << "Visitor currently on Keep From list of Inmate. Visitation not allowed."
                                            << QStringList{} << false << 0 << false << -1;
    QTest::newRow("keep-from, setting on") << "keepfrom allowed" << "" << QStringList{"pnlKeepFrom"} << true << 1 << false << -1;
    QTest::newRow("victim without the right") << "victim noright"
                                              << "This person is or was a victim on one of the inmates cases. You do not "
                                                 "have access to add the victim!"
                                              << QStringList{} << false << 0 << false << -1;
    QTest::newRow("victim") << "victim" << "" << QStringList{"pnlVictim"} << true << 1 << false << -1;
    QTest::newRow("was in jail") << "history" << "" << QStringList{"pnlWasIncarcerated"} << true << 1 << false << -1;
    // A permanent ban sets PermanentBan with no EXPIRED. A ban ending tomorrow copies its end as
    // EXPIRED, one day ahead. A ban that ended yesterday shows no panel and leaves the visitor
    // allowed.
    QTest::newRow("permanent ban") << "ban permanent" << "" << QStringList{"pnlBanned"} << true << 2 << true << -1;
    QTest::newRow("ban ending tomorrow") << "ban tomorrow" << "" << QStringList{"pnlBanned"} << true << 2 << false << 1;
    QTest::newRow("ban ended yesterday") << "ban yesterday" << "" << QStringList{} << true << 1 << false << -1;
    // An expired ban under one booking and a permanent one under another: the permanent one still
    // bans, and its flag is copied.
    QTest::newRow("expired row before a permanent one") << "ban both" << "" << QStringList{"pnlBanned"} << true << 2 << true << -1;
    QTest::newRow("every warning") << "all" << ""
                                   << QStringList{"pnlKeepFrom", "pnlVictim", "pnlBanned", "pnlWasIncarcerated"} << true
                                   << 2 << true << -1;
    QTest::newRow("warnings cancelled") << "history cancel" << "" << QStringList{"pnlWasIncarcerated"} << false << 0 << false << -1;
  }
  void checks() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QStringList, panels);
    QFETCH(bool, inserted);
    QFETCH(int, status);
    QFETCH(bool, permanent);
    QFETCH(int, expiresInDays);
    // setup words are matched by equality or by prefix or suffix. "all" adds the keep-from row
    // with the setting on, the victim row, the past stay and a permanent ban.
    const bool all = setup == QLatin1String("all");
    QString visitor = kVisitor;
    bool victimRight = true;
    if (setup == QLatin1String("warrant")) mni.execute(QStringLiteral("UPDATE MNI SET WARACT = 1 WHERE ECSOID = :E"), {{"E", kVisitor}});
    if (setup == QLatin1String("himself")) visitor = kInmate;
    if (setup == QLatin1String("listed"))
      s->jail().execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, STATUS, UNIQUEKEY) VALUES (:B, :V, 1, 'L1')"),
                        {{"B", kBook}, {"V", kVisitor}});
    if (setup == QLatin1String("inmate"))
      s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, NAMERELEAS, UNIQUEKEY) VALUES ('AVB2', :V, 0, 'AVK2')"),
                        {{"V", kVisitor}});
    // The keep-from row is written for both keep-from rows, but the shared setting only for
    // "allowed" or "all"; without it the workflow refuses with the message.
    if (setup.startsWith(QLatin1String("keepfrom")) || all) {
      s->jail().execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_MNINO, UNIQUEKEY) VALUES (:B, :E, :V, 'KP1')"),
                        {{"B", kBook}, {"E", kInmate}, {"V", kVisitor}});
      if (setup.endsWith(QLatin1String("allowed")) || all)
        dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowKeepFromPeopleOnVisitorList"), true);
    }
    if (setup.startsWith(QLatin1String("victim")) || all) {
      s->jail().execute(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, VICECSOID, UNIQUEKEY) VALUES (:B, :E, :V, 'VC1')"),
                        {{"B", kBook}, {"E", kInmate}, {"V", kVisitor}});
      // Only "victim noright" withholds the victim right, which turns the panel into a refusal.
      victimRight = !setup.endsWith(QLatin1String("noright"));
    }
    // A released booking under another number (NAMERELEAS 1) is what marks the visitor as having
    // been in jail.
    if (setup.startsWith(QLatin1String("history")) || all)
      s->jail().execute(QStringLiteral("INSERT INTO KRHISTO (BOOKNO, ECSOID, NAMERELEAS, UNIQUEKEY) VALUES ('AVH1', :V, 1, 'AVH1')"),
                        {{"V", kVisitor}});
    // now is taken once, so the ban ends and the EXPIRED comparison use the same day.
    const QDateTime now = QDateTime::currentDateTime();
    if (setup == QLatin1String("ban permanent") || all) addBan(QStringLiteral("OTHER1"), true, QVariant(), QStringLiteral("BAN1"));
    if (setup == QLatin1String("ban tomorrow")) addBan(QStringLiteral("OTHER1"), false, now.addDays(1), QStringLiteral("BAN1"));
    if (setup == QLatin1String("ban yesterday")) addBan(QStringLiteral("OTHER1"), false, now.addDays(-1), QStringLiteral("BAN1"));
    if (setup == QLatin1String("ban both")) {
      addBan(QStringLiteral("OTHER1"), false, now.addDays(-3), QStringLiteral("BAN1"));
      addBan(QStringLiteral("OTHER2"), true, QVariant(), QStringLiteral("BAN2"));
    }
    WindowAnswers answers;
    // "history cancel" ends with "cancel", so the warnings form is cancelled and nothing is
    // written.
    answers.continueWarnings = !setup.endsWith(QLatin1String("cancel"));
    if (all) answers.screenshotPrefix = QStringLiteral("add-visitor-");
    // The count is taken after setup, so a row that setup added ("listed") is not counted as
    // inserted.
    const int before = visitorRows(visitor);
    ScopedMessageResponder boxes;
    run(officer(victimRight), visitor);
    // With no expected message, no box may be requested at all. Otherwise the first text must
    // match and the box must be a confirmation.
    if (message.isEmpty())
      QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    else {
      QCOMPARE(boxes.texts().value(0), message);
      QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Confirmation);
    }
    QCOMPARE(answers.panels, panels);
    // Every gap between visible panels must be 8 pixels; with one panel or none there are no gaps
    // to check.
    for (int gap : answers.panelGaps) QCOMPARE(gap, 8);
    QVERIFY2(answers.shortcutProblems.isEmpty(), qPrintable(answers.shortcutProblems.join(u'\n')));
    QCOMPARE(visitorRows(visitor), before + (inserted ? 1 : 0));
    if (!inserted) return;
    // A banned visitor is not asked about.
    QCOMPARE(answers.windows.contains(QStringLiteral("Karrow Visitors List")), status != 2);
    const auto rs = s->jail().select(
        QStringLiteral("SELECT STATUS, ALLOWED, PermanentBan, EXPIRED FROM KRVISIT WHERE INM_BOOKNO = :B AND VECSOID = :V"),
        {{"B", kBook}, {"V", visitor}});
    // front() is safe to use here because the row count above proved one new row for an inserted
    // case.
    const auto &r = rs.rows.front();
    QCOMPARE(r.value(0).toInt(), status);
    QCOMPARE(r.value(1).toBool(), status == 1);
    QCOMPARE(r.value(2).toBool(), permanent);
    if (expiresInDays < 0)
      QVERIFY(r.value(3).isNull());
    else
      QCOMPARE(r.value(3).toDateTime().date(), now.addDays(expiresInDays).date());
  }

  // With no warning applying, only the relationship list and the allow question come up, in that
  // order.
  void insertedRow() {
    WindowAnswers answers;
    answers.relationship = QStringLiteral("SIBLING");
    ScopedMessageResponder boxes;
    run(officer());
    QCOMPARE(answers.windows, (QStringList{"Select Relationship To Inmate", "Karrow Visitors List"}));
    QCOMPARE(answers.choiceText, QStringLiteral("Allow or disallow visitor MERCER DANA Q to visit inmate: HOLLOWAY JAMES R?"));
    const auto rs = s->jail().select(
        QStringLiteral("SELECT INM_ECSOID, CELLKEY, CELLASSIGN, FNAME, MNAME, LNAME, PLACEOFBIRTH, CITIZENSHIP, RACE, SEX, "
                       "HEIGHT, WEIGHT, HAIR, EYES, SSN, DRIVERLICENSENO, SID, FBI_ID, OCA_ID, PRINTS, STATE_ID, HENRY, "
                       "AGE, PHYSICALADDRESS, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, FACILITY, FACICODE, RELATIONSHIP, "
                       "USERNAME, ACTIVE, COMPLETED, VIC_UPDATE, VPICTURE, LEN(UNIQUEKEY), DOB FROM KRVISIT WHERE "
                       "INM_BOOKNO = :B AND VECSOID = :V"),
        {{"B", kBook}, {"V", kVisitor}});
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    const QDate today = QDate::currentDate();
    // Age in whole years from the 1990-02-03 birth date. For example, on 2024-01-10 it is 2024 -
    // 1990 - 1 = 33; from 2024-02-03 it is 34.
    const int age = today.year() - 1990 - (today < QDate(today.year(), 2, 3) ? 1 : 0);
    // The values follow the SELECT's column order, 0 to 36. The person index fields map over as
    // NCIC_FPC to PRINTS, IDSTATE to STATE_ID and IDNO to DRIVERLICENSENO, and HENRY_TOP "T1"
    // comes back as "T1/".
    const QStringList expected{kInmate, "17", "A-101", "DANA", "Q", "MERCER", "ROSS", "USA", "B", "F", "507", "140",
                               "BLK", "BRO", "222-33-4444", "DL77", "SID7", "FBI7", "OCA7", "PI7", "OH77", "T1/",
                               QString::number(age), "40 SW ELM ST HALVERN OH 45601", "40", "SW ", "ELM ST", "HALVERN",
                               "OH", "45601", "Main Jail", "MAIN", "SIBLING", "DEMO_FA", "0", "0", "0"};
    // A mismatch reports the column index with the value found.
    for (int i = 0; i < expected.size(); ++i)
      QVERIFY2(r.value(i).toString() == expected[i], qPrintable(QString::number(i) + u' ' + r.value(i).toString()));
    QCOMPARE(r.value(37).toByteArray(), QByteArray("visitor-picture"));
    // Columns 37 to 39 are the picture, the length of the new 22-character key, and the date of
    // birth.
    QCOMPARE(r.value(38).toInt(), 22);
    QCOMPARE(r.value(39).toDateTime().date(), QDate(1990, 2, 3));
  }

  // Cancelling the relationship list ends the workflow before the allow question: no row is
  // written and the insert hook is never called.
  void relationshipCancelled() {
    WindowAnswers answers;
    answers.relationship.clear();
    ScopedMessageResponder boxes;
    int hookCalls = 0;
    run(officer(), kVisitor, [&](const QString &, const QString &) { ++hookCalls; });
    QCOMPARE(visitorRows(), 0);
    QVERIFY(!answers.windows.contains(QStringLiteral("Karrow Visitors List")));
    QCOMPARE(hookCalls, 0);
  }

  // What the caller writes in the insert hook (the audit row) commits with
  // the visitor row; when it fails, neither is left. No dialog is shown
  // while the jail connection holds a transaction.
  void insertHook_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("boxAnswers");
    QTest::addColumn<bool>("hookFails");
    QTest::addRow("allowed, hook writes") << "Allow Visitor" << QList<int>{} << false;
    QTest::addRow("allowed, hook fails") << "Allow Visitor" << QList<int>{} << true;
    QTest::addRow("disallowed with expiration, hook fails") << "Disallow Visitor" << QList<int>{hv::ui::mrYes} << true;
  }
  // The hook runs while the jail connection holds the transaction of the visitor insert. Its own
  // audit insert commits with the visitor row, or both roll back when the hook throws.
  void insertHook() {
    QFETCH(QString, choice);
    QFETCH(QList<int>, boxAnswers);
    QFETCH(bool, hookFails);
    WindowAnswers answers;
    answers.choice = choice;
    answers.expiryDate = QDate::currentDate().addDays(2);
    answers.jail = &dm().dbJAIL;
    ScopedMessageResponder boxes(boxAnswers);
    QStringList seen;  // visitor, key, whether a transaction was open
    QString message;
    try {
      run(officer(), kVisitor, [&](const QString &visitor, const QString &key) {
        seen << visitor << key << (dm().dbJAIL.inTransaction() ? QStringLiteral("open") : QStringLiteral("none"));
        dm().dbJAIL.execute(QStringLiteral("INSERT INTO JAILTRANSLOG (KEY1, KEY3, NOTE2, UNIQUEKEY) VALUES "
                                           "(:B, :V, 'visitor hook row', 'AVHOOKROW0000000000001')"),
                            {{"B", kBook}, {"V", visitor}});
        // Throwing after the audit insert checks that the audit row is rolled back as well;
        // hookRows must then be 0.
        if (hookFails) throw std::runtime_error("audit refused");
      });
    } catch (const std::exception &e) {
      message = QString::fromUtf8(e.what());
    }
    // The windows are the relationship list and the allow question, plus the expiration dialog
    // when disallowing. The Yes box is answered by the responder and is not among the windows.
    const int dialogs = choice == QLatin1String("Disallow Visitor") ? 3 : 2;
    QCOMPARE(answers.windows.size(), dialogs);
    QCOMPARE(answers.shownInTransaction, 0);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.value(0), kVisitor);
    // The hook gets the new row's 22-character key, which must equal the UNIQUEKEY written when
    // nothing fails.
    QCOMPARE(seen.value(1).size(), 22);
    QCOMPARE(seen.value(2), QStringLiteral("open"));
    // The transaction is closed after both success and failure.
    QVERIFY(!dm().dbJAIL.inTransaction());
    QCOMPARE(message, hookFails ? QStringLiteral("audit refused") : QString());
    QCOMPARE(visitorRows(), hookFails ? 0 : 1);
    QCOMPARE(hookRows(), hookFails ? 0 : 1);
    if (!hookFails)
      QCOMPARE(s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRVISIT WHERE INM_BOOKNO = :B AND VECSOID = :V"),
                         {{"B", kBook}, {"V", kVisitor}})
                   .toString(),
               seen.value(1));
  }

  void allowOrDisallow_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("boxAnswers");
    QTest::addColumn<bool>("cancelExpiry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("expiry");  // the expiration written
    const QString noRight = QStringLiteral(
        "You do not have access to allow or disallow visitors, therefore this visitor will be marked as Disallowed. If "
        "this visitor should be allowed to visit, please contact your supervisor.");
    const QString ask = QStringLiteral("Do you want to set an expiration time for disallowed visitation privileges ? ");
    QTest::newRow("allow") << true << "Allow Visitor" << QList<int>{} << false << "" << 1 << false;
    // boxAnswers answers the expiration question. No skips the dialog; Yes shows it, and
    // cancelling it still writes a disallowed row without an expiration. Without the allow right
    // there is no question; the message box appears and the row is disallowed.
    QTest::newRow("disallow, no expiration") << true << "Disallow Visitor" << QList<int>{hv::ui::mrNo} << false << ask << 0 << false;
    QTest::newRow("disallow with expiration") << true << "Disallow Visitor" << QList<int>{hv::ui::mrYes} << false << ask << 0 << true;
    QTest::newRow("disallow, expiration cancelled") << true << "Disallow Visitor" << QList<int>{hv::ui::mrYes} << true << ask << 0 << false;
    QTest::newRow("without the right") << false << "" << QList<int>{} << false << noRight << 0 << false;
  }
  void allowOrDisallow() {
    QFETCH(bool, right);
    QFETCH(QString, choice);
    QFETCH(QList<int>, boxAnswers);
    QFETCH(bool, cancelExpiry);
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(bool, expiry);
    WindowAnswers answers;
    answers.choice = choice;
    answers.cancelExpiry = cancelExpiry;
    answers.expiryDate = QDate::currentDate().addDays(3);
    // Screenshots are saved only for the row that writes an expiration.
    answers.screenshotPrefix = expiry ? QStringLiteral("add-visitor-") : QString();
    ScopedMessageResponder boxes(boxAnswers);
    run(officer(true, right));
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(answers.windows.contains(QStringLiteral("Karrow Visitors List")), right);
    // value(0) on an empty list gives a default int, so rows without answers do not expect the
    // expiration dialog.
    QCOMPARE(answers.windows.contains(QStringLiteral("Disallowed Visitation Expiration")),
             boxAnswers.value(0) == hv::ui::mrYes);
    QVERIFY2(answers.shortcutProblems.isEmpty(), qPrintable(answers.shortcutProblems.join(u'\n')));
    const auto rs = s->jail().select(
        QStringLiteral("SELECT STATUS, ALLOWED, DisAllowedExpirationDate, DisAllowedComment, DisAllowedBy FROM KRVISIT "
                       "WHERE INM_BOOKNO = :B AND VECSOID = :V"),
        {{"B", kBook}, {"V", kVisitor}});
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    QCOMPARE(r.value(0).toInt(), status);
    QCOMPARE(r.value(1).toBool(), status == 1);
    if (expiry) {
      // The date is three days ahead and the time is the 10:30 that WindowAnswers sets.
      QCOMPARE(r.value(2).toDateTime(), QDateTime(QDate::currentDate().addDays(3), QTime(10, 30)));
      QCOMPARE(r.value(3).toString(), QStringLiteral("Until the hearing"));
      QCOMPARE(r.value(4).toString(), QStringLiteral("DEMO_FA"));
    } else {
      // Without an expiration, the date, comment and disallowed-by columns stay null.
      for (int i = 2; i < 5; ++i) QVERIFY(r.value(i).isNull());
    }
  }

  void expirationChecks_data() {
    // 9999 is the marker that clears the date edit instead of setting a date.
    QTest::addColumn<int>("days");  // from today; 9999: empty
    QTest::addColumn<bool>("timeEmpty");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty date") << 9999 << false << "Expiration Date and Time must be entered.";
    QTest::newRow("empty time") << 1 << true << "Expiration Date and Time must be entered.";
    QTest::newRow("today") << 0 << false << "Expiration Date must be set to a date in the future.";
    QTest::newRow("yesterday") << -1 << false << "Expiration Date must be set to a date in the future.";
    QTest::newRow("tomorrow") << 1 << false << "";
  }
  // Calls the OK handler directly. A refusal shows the one message and leaves ModalResult at 0; a
  // valid entry sets mrOk.
  void expirationChecks() {
    QFETCH(int, days);
    QFETCH(bool, timeEmpty);
    QFETCH(QString, message);
    TfrmJVDisallowedExpiration dialog;
    QVERIFY2(hv::ui::ambiguousShortcuts(&dialog).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&dialog).join(u'\n')));
    if (days == 9999) dialog.edtDisallowedExpirationDate->clear();
    else dialog.edtDisallowedExpirationDate->setDate(QDate::currentDate().addDays(days));
    if (timeEmpty) dialog.edtExpirationTime->clear();
    else dialog.edtExpirationTime->setTime(QTime(9, 0));
    ScopedMessageResponder boxes;
    dialog.btnOkClick();
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(dialog.ModalResult(), message.isEmpty() ? int(hv::ui::mrOk) : 0);
  }

  // p's ExpirationTime carries only a time on the 1899-12-30 date. OK copies the edited date and
  // comment back and keeps the time; Cancel sets cancelled and leaves p as the first round left
  // it.
  void expirationDialogRoundTrip() {
    TDisallowProperties p{QDateTime(QDate::currentDate(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(8, 15)),
                          QStringLiteral("first")};
    bool cancelled = true;
    hv::test::whenModal([](QWidget *w) {
      auto *d = qobject_cast<TfrmJVDisallowedExpiration *>(w);
      QVERIFY(d);
      QCOMPARE(d->windowTitle(), QStringLiteral("Disallowed Visitation Expiration"));
      QCOMPARE(d->edtDisallowedExpirationDate->date(), QDate::currentDate());
      QCOMPARE(d->edtExpirationTime->time(), QTime(8, 15));
      QCOMPARE(d->dbREDisallowedComment->toPlainText(), QStringLiteral("first"));
      d->edtDisallowedExpirationDate->setDate(QDate::currentDate().addDays(2));
      d->dbREDisallowedComment->setPlainText(QStringLiteral("second"));
      d->btnOk->click();
    });
    ShowDisallowedExpirationDialog(p, cancelled);
    QVERIFY(!cancelled);
    QCOMPARE(p.ExpirationDate.date(), QDate::currentDate().addDays(2));
    QCOMPARE(p.ExpirationTime.time(), QTime(8, 15));
    QCOMPARE(p.Comments, QStringLiteral("second"));
    // Only the date and comment are edited in the first round, so the time check shows it is kept
    // from p.
    hv::test::whenModal([](QWidget *w) { qobject_cast<TfrmJVDisallowedExpiration *>(w)->btnCancel->click(); });
    ShowDisallowedExpirationDialog(p, cancelled);
    QVERIFY(cancelled);
    QCOMPARE(p.Comments, QStringLiteral("second"));
  }

  // Another officer adds the same person to the list while this one
  // answers the questions: looked at again when the row is written, the
  // person is on the list once, with one audit row.
  void addedMeanwhileByAnotherOfficer_data() {
    QTest::addColumn<bool>("meanwhile");
    QTest::newRow("added meanwhile") << true;
    QTest::newRow("nobody else") << false;
  }
  void addedMeanwhileByAnotherOfficer() {
    QFETCH(bool, meanwhile);
    WindowAnswers answers;
    // The other officer uses a separate connection, so the insert is seen by the workflow's
    // connection only as already written data.
    hv::db::Connection other;  // the other officer's record view
    other.setConnectionString(s->suite().jailConnectionString());
    if (meanwhile)
      answers.whileChoosing = [&] {
        other.execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, INM_ECSOID, VECSOID, STATUS, ALLOWED, UNIQUEKEY) "
                                     "VALUES (:B, :E, :V, 1, 1, 'AVOTHEROFFICER00000001')"),
                      {{"B", kBook}, {"E", kInmate}, {"V", kVisitor}});
      };
    ScopedMessageResponder boxes;
    int audits = 0;
    run(officer(), kVisitor, [&](const QString &, const QString &) { ++audits; });
    QCOMPARE(visitorRows(), 1);
    QCOMPARE(audits, meanwhile ? 0 : 1);
    QCOMPARE(boxes.texts().contains(QStringLiteral("This person is already on the visitors list.")), meanwhile);
    // The row left is the other officer's, found by its key, and only when that officer added it.
    QCOMPARE(s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRVISIT WHERE INM_BOOKNO = :B AND VECSOID = :V"),
                       {{"B", kBook}, {"V", kVisitor}})
                     .toString() == QLatin1String("AVOTHEROFFICER00000001"),
             meanwhile);
    // The embedded suite refuses a second row of the person on the list.
    bool refused = false;
    // The second insert must throw; the row count afterwards shows nothing was added by it.
    try {
      other.execute(QStringLiteral("INSERT INTO KRVISIT (INM_BOOKNO, VECSOID, STATUS, UNIQUEKEY) VALUES (:B, :V, 1, "
                                   "'AVSECONDROW00000000001')"),
                    {{"B", kBook}, {"V", kVisitor}});
    } catch (const std::exception &) {
      refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(visitorRows(), 1);
  }

  void refusedCalls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("no booking") << "booking" << "Invalid arguments";
    QTest::newRow("no visitor") << "visitor" << "Invalid arguments";
    QTest::newRow("no connection") << "connection" << "Invalid arguments";
    QTest::newRow("closed connection") << "closed" << "Invalid database connection.";
    QTest::newRow("unknown person") << "unknown" << "Problems finding Visitor MNI.";
  }
  // Each bad call must throw the given text before anything is written. "unknown" passes the key
  // NOBODY, which no person has, and "booking" clears only the booking number.
  void refusedCalls() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    TInmateInfo in = inmate();
    if (kind == QLatin1String("booking")) in.BookingNumber.clear();
    // Both are opened first, so the "closed" row closes the person index dataset on its own.
    JailMNI().dbMNI.open();
    dm().dbJAIL.open();
    if (kind == QLatin1String("closed")) JailMNI().dbMNI.close();
    QString message;
    try {
      // The facility is empty in every row, since the refusal comes before it is used.
      AddVisitor(in, TFacilityInfo{}, officer(), kind == QLatin1String("connection") ? nullptr : &JailMNI().dbMNI,
                 &dm().dbJAIL,
                 kind == QLatin1String("visitor") ? QString() : kind == QLatin1String("unknown") ? QStringLiteral("NOBODY") : kVisitor);
    } catch (const std::exception &e) {
      message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, error);
    QCOMPARE(visitorRows(), 0);
  }

  // All four panels are shown at once, the most crowded case, and no two shortcuts in the form may
  // clash.
  void warningDialogShortcuts() {
    TfrmAddVisitor dialog;
    dialog.ShowWarnings(true, true, true, true);
    QVERIFY2(hv::ui::ambiguousShortcuts(&dialog).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(&dialog).join(u'\n')));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Adding Visitor"));
  }
};

// Runs the test class under a Qt application, which the dialogs and message boxes need.
QTEST_MAIN(TestAddVisitor)
#include "test_addvisitor.moc"
