// A new booking started from the booking data module and filled from a
// person picked in the person index, and the hand-over of a booking to the
// commissary vendors' libraries, on a demo suite.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "karrow_fixture.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {

// Exercises the start of a new booking through AddInmateRecord and its filling by
// AppendInmateFromMNI from the person the person-search library returns. It also covers smaller
// booking routines and the hand-over of a booking to commissary vendor libraries. Each slot builds
// a fresh suite and master configuration module in init and sets the module's login and facility.
// The book helper runs the whole path: it answers the search library, installs a box responder and
// an ArrivalAnswers poller, starts the booking and, only on success, appends the person
// LinkMasterNameIndex picked. Shared ini settings choose whether the arrival time and the federal
// question are asked and whether visits are allowed by default.
const QString kPerson = QStringLiteral("NBMNI1");

// A test double loaded by the test too, so that its recorded state stays
// while the program loads and frees it.
struct Double {
  // Null when dlopen fails.
  void *handle = nullptr;
  explicit Double(const QString &path) { handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW); }
  // UnloadLinkLibraries runs before the test drops its own handle; a null handle is not closed.
  ~Double() {
    UnloadLinkLibraries();
    if (handle) dlclose(handle);
  }
  // Casts the named symbol to the function pointer type F; the caller must give the signature the
  // library exports, such as void(const char *) for TestDouble_SetAnswer.
  template <typename F>
  F fn(const char *name) const { return reinterpret_cast<F>(dlsym(handle, name)); }
};

// Answers every arrival entry with the next value (an invalid one leaves
// the picker empty); cancels when none is left.
class ArrivalAnswers : public QObject {
 public:
  // A 5 ms timer polls for the modal entry dialog. The dialog runs its own event loop inside the
  // module's call, and the timer still fires there while nothing else in the test can act. The
  // poller lives as long as the Booking holding it.
  explicit ArrivalAnswers(QList<QDateTime> values) : values_(std::move(values)) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }
  // shown counts dialogs handled; captions keeps 'title|instructions' for each.
  int shown = 0;
  QStringList captions;

 private:
  // The 'answered' property marks a dialog already handled, so the same dialog is not clicked
  // again if the timer fires before it closes.
  void poll() {
    auto *w = qobject_cast<TfrmTimeStampEntry *>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || w->property("answered").toBool()) return;
    w->setProperty("answered", true);
    ++shown;
    captions << w->windowTitle() + QStringLiteral("|") + w->lbInstructions->text();
    // No value left means Cancel, so an empty list cancels the first dialog; the 'cancelled' row
    // relies on that.
    if (values_.isEmpty()) {
      w->bbCancel->click();
      return;
    }
    const QDateTime v = values_.takeFirst();
    // An invalid value (the test's 99999 entry) clears the picker, giving the empty entry the
    // module must refuse.
    if (v.isValid())
      w->DateTimeControl->setDateTime(v);
    else
      w->DateTimeControl->clear();
    // Only the first dialog is saved as a screenshot.
    if (shown == 1) hv::test::saveScreenshot(w, QStringLiteral("new-booking-arrival"));
    w->bbOK->click();
  }
  QList<QDateTime> values_;
  QTimer timer_;
};

// Truncates now to the whole minute before adding, because the arrival is entered to the minute.
// At 10:42:37, minutesFromNow(-5) is 10:37:00 today.
QDateTime minutesFromNow(int minutes) {
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(60LL * minutes);
}

}  // namespace

class TestNewBooking : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // Master configuration module created next to the suite for each slot, and released before it in
  // cleanup.
  std::unique_ptr<TdtmMastCfg> mastCfg;
  hv::db::Connection mni;

  TdtmKarrow &dm() { return s->karrow(); }
  int count(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p).toInt(); }
  // Boolean under the shared ini's Booking section, written before book runs so the module reads
  // it during the booking.
  void setting(const char *key, bool on) {
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QLatin1String(key), on);
  }
  // Seeds one person with every column the booking copies, plus one current address and one
  // occupation; withBirthDate false leaves DOB null. The flags are suicide 1, sex offender 0,
  // predator 1, violent 0, in custody (KARROW) 0 and jail history 1.
  void addPerson(const QString &person, bool withBirthDate) {
    mni.execute(QStringLiteral(
                    "INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, TITLE, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, SSN, "
                    "B_COUNTY, CITIZEN_OF, NCIC_FPC, IDSTATE, IDNO, SID, FBI, OCA, DOB, HENRY_BOT, I_SUICIDE, "
                    "I_CONSXOF, I_REGSXPR, I_VIOLENT, KARROW, JAILHIST, UNIQUEKEY) VALUES (:E, 'BRANNOCK', 'ELLIS', "
                    "'J', 'JR', 'W', 'M', '511', '182', 'BRO', 'BLU', '123-45-6789', 'ROSS', 'USA', 'PI12', 'OH1234', "
                    "'RS123456', 'SID9', 'FBI9', 'OCA9', :D, 'X', 1, 0, 1, 0, 0, 1, :E)"),
                {{QStringLiteral("E"), person},
                 {QStringLiteral("D"), withBirthDate ? QVariant(QDateTime(QDate(1980, 5, 17), QTime(0, 0))) : QVariant()}});
    mni.execute(QStringLiteral("INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, "
                               "[DATE], UNIQUEKEY) VALUES (:E, '12', 'NE', 'MILL RD', 'HALVERN', 'OH', '45601', 1, "
                               "'2020-01-01 00:00:00', :K)"),
                {{QStringLiteral("E"), person}, {QStringLiteral("K"), person + QStringLiteral("A")}});
    mni.execute(QStringLiteral("INSERT INTO MNI_OCCU (ECSOID, [DATE], TITLE, BUSINESS, UNIQUEKEY) VALUES (:E, "
                               "'2020-01-01 00:00:00', 'WELDER', 'ACME STEEL', :K)"),
                {{QStringLiteral("E"), person}, {QStringLiteral("K"), person + QStringLiteral("O")}});
  }
  // The new booking as the record view drives it: the start, then the
  // person picked in the person index.
  struct Booking {
    // Booking owns the responder and the poller so both stay installed while checks read them
    // after book returns. result is false when AddInmateRecord returned false or the append
    // failed.
    bool result = false;
    std::unique_ptr<ScopedMessageResponder> boxes;
    std::unique_ptr<ArrivalAnswers> arrivals;
  };
  // The search library's Double lives only inside book; it is destroyed, unloading the link
  // libraries, on return, after LinkMasterNameIndex has taken the answer.
  Booking book(const QString &person, QList<QDateTime> arrivals, QList<int> answers) {
    Booking b;
    Double search(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(person.toUtf8().constData());
    b.boxes = std::make_unique<ScopedMessageResponder>(answers);
    b.arrivals = std::make_unique<ArrivalAnswers>(arrivals);
    // A failed start returns without asking the index, leaving result false.
    if (!dm().AddInmateRecord()) return b;
    // The search library hands back the person set above, and that number is appended.
    const QString picked = LinkMasterNameIndex(QString(), dm().xsKRUserName, QStringLiteral("Jail Booking Record"), false);
    b.result = dm().AppendInmateFromMNI(picked);
    return b;
  }
  // Polls every 200 ms while the seconds are 56 or more, so the test's minutesFromNow and the
  // module's own clock read fall in the same minute.
  void waitOffMinuteEdge() {
    // The arrival is entered to the minute: keep clear of a minute change.
    while (QTime::currentTime().second() >= 56) QTest::qWait(200);
  }

 private slots:
  // The login and facility set here are what the new booking's FACICODE and LASTUPDUSERNAME are
  // checked against.
  void init() {
    s = std::make_unique<KarrowSuite>();
    mastCfg = std::make_unique<TdtmMastCfg>();
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().xsFacilityID = QStringLiteral("MAIN");
    dm().xsFacilityDesc = QStringLiteral("Main Jail");
  }
  void cleanup() {
    mni.close();
    mastCfg.reset();
    s.reset();
  }

  // 'table' renames KARROW away so the start fails with the procedure named; 'numbers' deletes the
  // KRN next-number row so no booking number can be made.
  void declinedOrUnnumbered_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("broken");  // what the suite lacks
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("declined") << int(hv::ui::mrNo) << "" << true << "";
    QTest::newRow("booking table missing") << int(hv::ui::mrYes) << "table" << false << " On : TdtmKarrow.AddInmateRecord";
    QTest::newRow("numbering error") << int(hv::ui::mrYes) << "numbers" << false
                                     << "Unable to generate a number for this record, please ensure system Date and "
                                        "Time is correct and retry.If this error persists, contact your system "
                                        "administrator";
  }
  void declinedOrUnnumbered() {
    QFETCH(int, answer);
    QFETCH(QString, broken);
    QFETCH(bool, result);
    QFETCH(QString, message);
    // The next-number row lives in the configuration database, reached through a connection of its
    // own.
    if (broken == QLatin1String("numbers")) {
      hv::db::Connection cfg;
      cfg.setConnectionString(s->suite().cfgConnectionString());
      cfg.execute(QStringLiteral("DELETE FROM CfgNextNumber WHERE TYPE = 'KRN'"));
    }
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM KARROW"));
    // Renamed only for the call and renamed back right after, so the count and later slots see
    // KARROW again.
    if (broken == QLatin1String("table")) hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("ALTER TABLE KARROW RENAME TO KARROW_AWAY")); });
    // The first answer goes to the 'Add a new' question, the OK to any error box that follows.
    ScopedMessageResponder boxes({answer, hv::ui::mrOk});
    QCOMPARE(dm().AddInmateRecord(), result);
    QCOMPARE(boxes.texts().first(), QStringLiteral("Add a new Jail Booking Record?"));
    if (message.isEmpty())
      QCOMPARE(boxes.requests().size(), 1);
    else
      QVERIFY2(boxes.texts().last().endsWith(message), qPrintable(boxes.texts().last()));
    // Whatever the outcome, the booking table is not left inserting.
    QVERIFY(dm().tblKarrow.state() != hv::db::DataSetState::Insert);
    if (broken == QLatin1String("table")) hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("ALTER TABLE KARROW_AWAY RENAME TO KARROW")); });
    // No row is added in any case, the declined one included.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW")), before);
  }

  // A started booking sits in Insert mode, not yet posted. Its number, facility, checked-in flag,
  // officer 9001 and 22-character unique key are already filled.
  void startLeavesTheRowInInsertMode() {
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(dm().AddInmateRecord());
    QCOMPARE(dm().tblKarrow.state(), hv::db::DataSetState::Insert);
    QVERIFY(dm().xbInsertMode);
    QVERIFY(!dm().xsKRNO.isEmpty());
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString(), dm().xsKRNO);
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("FACICODE")).asString(), QStringLiteral("MAIN"));
    QVERIFY(dm().tblKarrow.fieldByName(QStringLiteral("CHECKEDIN")).asBoolean());
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("BOOKEDBYNO")).asString(), QStringLiteral("9001"));
    QCOMPARE(dm().tblKarrow.fieldByName(QStringLiteral("UNIQUEKEY")).asString().size(), 22);
  }

  // Entries are minutes from now, and answers follow the opening Yes that book always gives.
  void arrivalTime_data() {
    QTest::addColumn<bool>("entryOn");
    QTest::addColumn<QList<int>>("entries");   // minutes from now; 99999: empty
    QTest::addColumn<QList<int>>("answers");   // to the boxes after the first question
    QTest::addColumn<QStringList>("messages");  // parts of the boxes shown, in order
    QTest::addColumn<bool>("booked");
    QTest::addColumn<int>("arrival");           // minutes from now
    const int day2 = -2 * 24 * 60;
    // Exactly two days back is taken without a question. One minute more asks: Yes keeps it, while
    // No shows the entry again, and the -10 entered then is stored.
    QTest::newRow("exactly 2 days") << true << QList<int>{day2} << QList<int>{} << QStringList{} << true << day2;
    QTest::newRow("2 days + 1 minute, Yes")
        << true << QList<int>{day2 - 1} << QList<int>{hv::ui::mrYes} << QStringList{"more then 2 \r\ndays past"}
        << true << day2 - 1;
    QTest::newRow("2 days + 1 minute, No")
        << true << QList<int>{day2 - 1, -10} << QList<int>{hv::ui::mrNo} << QStringList{"more then 2 \r\ndays past"}
        << true << -10;
    // An hour ahead is refused with a box and the entry shown again; the second value, 5 minutes
    // back, is stored.
    QTest::newRow("future") << true << QList<int>{60, -5} << QList<int>{hv::ui::mrOk}
                            << QStringList{"The booking Date and Time may not be set in the future."} << true << -5;
    QTest::newRow("zero") << true << QList<int>{99999, -5} << QList<int>{hv::ui::mrOk}
                          << QStringList{"You must enter a valid Date and Time."} << true << -5;
    // No values: the poller cancels the first entry and nothing is booked.
    QTest::newRow("cancelled") << true << QList<int>{} << QList<int>{} << QStringList{} << false << 0;
    // With the setting off no entry is shown and the stamp is the current time.
    QTest::newRow("setting off") << false << QList<int>{} << QList<int>{} << QStringList{} << true << 0;
  }
  void arrivalTime() {
    QFETCH(bool, entryOn);
    QFETCH(QList<int>, entries);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, booked);
    QFETCH(int, arrival);
    setting("AllowUserEntryOfBookTime", entryOn);
    addPerson(kPerson, true);
    waitOffMinuteEdge();
    QList<QDateTime> values;
    for (int m : entries) values << (m == 99999 ? QDateTime() : minutesFromNow(m));
    const Booking booked_ = book(kPerson, values, QList<int>{hv::ui::mrYes} + answers);
    const bool result = booked_.result;
    ScopedMessageResponder *boxes = booked_.boxes.get();
    ArrivalAnswers *arrivals = booked_.arrivals.get();
    QCOMPARE(result, booked);
    // With entry on, there is one dialog per value, or one when the list is empty and it gets
    // cancelled: qMax(1, size).
    QCOMPARE(arrivals->shown, entryOn ? qMax(1, int(entries.size())) : 0);
    if (entryOn) QCOMPARE(arrivals->captions.first(), QStringLiteral("New Booking|Set Arrival Time of Inmate."));
    // The first text is the 'Add a new' question, so only the boxes after it are matched against
    // messages, in order.
    const QStringList shown = boxes->texts().mid(1);
    QCOMPARE(shown.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) QVERIFY2(shown[i].contains(messages[i]), qPrintable(shown[i]));
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :B"), {{"B", dm().xsKRNO}});
    QCOMPARE(rows, booked ? 1 : 0);
    // A check-in row exists exactly when the booking does.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CheckInOut WHERE BookNo = :B"), {{"B", dm().xsKRNO}}), rows);
    if (!booked) return;
    const QDateTime stamp = s->scalar(QStringLiteral("SELECT BOOKTIMESTAMP FROM KARROW WHERE BOOKNO = :B"),
                                      {{"B", dm().xsKRNO}}).toDateTime();
    // With entry on the stamp equals the entered minute; off, it is within two minutes of now.
    if (entryOn)
      QCOMPARE(stamp, minutesFromNow(arrival));
    else
      QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 120);
    // BOOKDATE is the stamp's day at midnight; the check-in time is the stamp itself.
    QCOMPARE(s->scalar(QStringLiteral("SELECT BOOKDATE FROM KARROW WHERE BOOKNO = :B"), {{"B", dm().xsKRNO}}).toDateTime(),
             QDateTime(stamp.date(), QTime(0, 0)));
    QCOMPARE(s->scalar(QStringLiteral("SELECT CheckInTime FROM CheckInOut WHERE BookNo = :B"), {{"B", dm().xsKRNO}})
                 .toDateTime(),
             stamp);
  }

  void personWithoutBirthDate_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("booked");
    QTest::newRow("No") << int(hv::ui::mrNo) << false;
    QTest::newRow("Yes") << int(hv::ui::mrYes) << true;
  }
  // The second box warns that the date of birth is missing. No stops the booking; Yes books it
  // with DOB, AGE, ADULT and JUVENILE all null.
  void personWithoutBirthDate() {
    QFETCH(int, answer);
    QFETCH(bool, booked);
    setting("AllowUserEntryOfBookTime", false);
    addPerson(kPerson, false);
    const Booking booked_ = book(kPerson, {}, {hv::ui::mrYes, answer});
    const bool result = booked_.result;
    ScopedMessageResponder *boxes = booked_.boxes.get();
    ArrivalAnswers *arrivals = booked_.arrivals.get();
    QCOMPARE(result, booked);
    QVERIFY(boxes->texts().value(1).startsWith(QStringLiteral("This person does not have a date of birth.")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :B"), {{"B", dm().xsKRNO}}), booked ? 1 : 0);
    if (!booked) return;
    const auto rs = s->jail().select(QStringLiteral("SELECT DOB, AGE, ADULT, JUVENILE FROM KARROW WHERE BOOKNO = :B"),
                                     {{"B", dm().xsKRNO}});
    for (int i = 0; i < 4; ++i) QVERIFY2(rs.rows.front().value(i).isNull(), qPrintable(QString::number(i)));
  }

  void copiedColumnsFederalAndRestriction_data() {
    QTest::addColumn<bool>("askFederal");
    QTest::addColumn<int>("federalAnswer");
    QTest::addColumn<bool>("allowVisit");
    QTest::newRow("not asked, visits restricted") << false << 0 << false;
    QTest::newRow("federal Yes, visits allowed") << true << int(hv::ui::mrYes) << true;
    QTest::newRow("federal No, visits restricted") << true << int(hv::ui::mrNo) << false;
  }
  void copiedColumnsFederalAndRestriction() {
    QFETCH(bool, askFederal);
    QFETCH(int, federalAnswer);
    QFETCH(bool, allowVisit);
    setting("AllowUserEntryOfBookTime", false);
    setting("AtBookingAskIfInmateIsFederal", askFederal);
    setting("DefaultInmateAllowVisit", allowVisit);
    addPerson(kPerson, true);
    // The opening Yes, then the federal answer only when that question is asked.
    QList<int> answers{hv::ui::mrYes};
    if (askFederal) answers << federalAnswer;
    const Booking booked_ = book(kPerson, {}, answers);
    const bool result = booked_.result;
    ScopedMessageResponder *boxes = booked_.boxes.get();
    ArrivalAnswers *arrivals = booked_.arrivals.get();
    QVERIFY2(result, qPrintable(boxes->texts().join(u'|')));
    // The federal question defaults to No.
    if (askFederal) {
      const hv::ui::MessageRequest &q = boxes->requests().at(1);
      QCOMPARE(q.text, QStringLiteral("Is this a Federal Inmate?"));
      QCOMPARE(q.caption, QStringLiteral("Confirm"));
      QCOMPARE(q.defaultButton, hv::ui::mbNo);
    }
    QCOMPARE(boxes->requests().size(), askFederal ? 2 : 1);
    const auto rs = s->jail().select(
        QStringLiteral("SELECT ECSOID, FNAME, MNAME, LNAME, TITLE, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, SSN, FEDERAL, "
                       "PLACEOFBIRTH, CITIZENSHIP, PRINTS, STATE_ID, DRIVERLICENSENO, SID, FBI_ID, OCA_ID, HENRY, "
                       "PHYSICALADDRESS, HOUSENO, QUAD, STREET, CITY, STATE, ZIP, EMPLOYER, OCCUPATION, SUICIDEW, "
                       "SEXOFFENDER, SexualPredator, VIOLENT, NAMERELEAS, ALLOWVISIT, ADULT, JUVENILE, AGE, "
                       "LASTUPDUSERNAME FROM KARROW WHERE BOOKNO = :B"),
        {{"B", dm().xsKRNO}});
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    // In SELECT order. HEIGHT stays the text 511, and HENRY becomes /X from HENRY_BOT X. The
    // physical address is house number, quadrant, street, city, state and zip joined by spaces.
    // The four warning flags follow the person's values, with NAMERELEAS false, ADULT true and
    // JUVENILE false.
    const QVariantList expected{kPerson, "ELLIS", "J", "BRANNOCK", "JR", "W", "M", "511", 182, "BRO", "BLU",
                                "123-45-6789", askFederal && federalAnswer == hv::ui::mrYes, "ROSS", "USA", "PI12",
                                "OH1234", "RS123456", "SID9", "FBI9", "OCA9", "/X", "12 NE MILL RD HALVERN OH 45601",
                                "12", "NE", "MILL RD", "HALVERN", "OH", "45601", "ACME STEEL", "WELDER", true, false,
                                true, false, false, allowVisit, true, false};
    for (int i = 0; i < expected.size(); ++i) {
      const QVariant &want = expected[i];
      // Booleans compare by truth value and the rest as text, so 182 matches whatever numeric type
      // WEIGHT comes back as.
      if (want.typeId() == QMetaType::Bool)
        QVERIFY2(r.value(i).toBool() == want.toBool(), qPrintable(QString::number(i)));
      else
        QVERIFY2(r.value(i).toString() == want.toString(), qPrintable(QString::number(i) + u' ' + r.value(i).toString()));
    }
    const QDate today = QDate::currentDate();
    // AGE is whole years since 17 May 1980: on 1 March 2026 it is 2026 - 1980 - 1 = 45, and from
    // 17 May 2026 on it is 46.
    QCOMPARE(r.value(39).toInt(), today.year() - 1980 - (today < QDate(today.year(), 5, 17) ? 1 : 0));
    QCOMPARE(r.value(40).toString(), QStringLiteral("DEMO_FA"));
    // The restriction row of a booking without visits.
    const auto restriction = s->jail().select(
        QStringLiteral("SELECT Status, EnteredByPerNo, ExpireDate, Comment FROM KRVisitRestrictionLog WHERE BookNo = :B"),
        {{"B", dm().xsKRNO}});
    // A booking without visits gets exactly one restriction row: status 0, entered by 9001, no
    // expiry and the default comment.
    QCOMPARE(int(restriction.rows.size()), allowVisit ? 0 : 1);
    if (!allowVisit) {
      QCOMPARE(restriction.rows.front().value(0).toInt(), 0);
      QCOMPARE(restriction.rows.front().value(1).toString(), QStringLiteral("9001"));
      QVERIFY(restriction.rows.front().value(2).isNull());
      QCOMPARE(restriction.rows.front().value(3).toString(), QStringLiteral("Default record added for restricted visitation."));
    }
    // The check-in row and the person in custody.
    const auto checkIn = s->jail().select(
        QStringLiteral("SELECT CheckInReasonCode, CheckInOfficerNumber, LEN(CheckInOutId), LEN(UniqueKey) FROM "
                       "CheckInOut WHERE BookNo = :B"),
        {{"B", dm().xsKRNO}});
    QCOMPARE(int(checkIn.rows.size()), 1);
    // Check-in reason -1, officer 9001 and a 22-character id.
    QCOMPARE(checkIn.rows.front().value(0).toInt(), -1);
    QCOMPARE(checkIn.rows.front().value(1).toString(), QStringLiteral("9001"));
    QCOMPARE(checkIn.rows.front().value(2).toInt(), 22);
    const auto person = mni.select(QStringLiteral("SELECT KARROW, JAILHIST FROM MNI WHERE ECSOID = :E"), {{"E", kPerson}});
    // The person is marked in custody in the index, and JAILHIST, seeded as 1, reads back false.
    QVERIFY(person.rows.front().value(0).toBool());
    QVERIFY(!person.rows.front().value(1).toBool());
  }

  // The booking officer's long name (first, middle and last, as the
  // employee row holds them) longer than the booking's column is stored
  // cut to it, and the booking is made.
  void bookingOfficerNameCutToTheColumn() {
    setting("AllowUserEntryOfBookTime", false);
    setting("AtBookingAskIfInmateIsFederal", false);
    const QString first = QStringLiteral("F").repeated(20), middle = QStringLiteral("M").repeated(20),
                  last = QStringLiteral("L").repeated(25);
    // Officer 9001's names are rewritten in the employee database through a connection of its own.
    hv::test::ownSql([&] {
      hv::db::Connection employees;
      employees.setConnectionString(s->suite().connectionString(QStringLiteral("EMPMAST")));
      return employees.execute(QStringLiteral("UPDATE EMPMAST SET FNAME = :f, MNAME = :m, LNAME = :l WHERE PERNO = '9001'"),
                               {{QStringLiteral("f"), first}, {QStringLiteral("m"), middle}, {QStringLiteral("l"), last}});
    });
    addPerson(kPerson, true);
    const Booking booked = book(kPerson, {}, {hv::ui::mrYes});
    QVERIFY2(booked.result, qPrintable(booked.boxes->texts().join(u'|')));
    // 67 characters; the column holds 60.
    QCOMPARE(s->scalar(QStringLiteral("SELECT BOOKBY FROM KARROW WHERE BOOKNO = :B"), {{"B", dm().xsKRNO}}).toString(),
             (first + u' ' + middle + u' ' + last).left(60));
  }

  void failureWritesNothing_data() {
    QTest::addColumn<QString>("table");  // the table that refuses the row
    QTest::newRow("booking row refused") << "KARROW";
    QTest::newRow("check-in row refused") << "CheckInOut";
  }
  // A trigger refuses every insert into one table. The booking and everything written with it must
  // then be undone together, and the person must not be marked in custody.
  void failureWritesNothing() {
    QFETCH(QString, table);
    setting("AllowUserEntryOfBookTime", false);
    // Visits off, so a restriction row would be written too and its absence can be checked.
    setting("DefaultInmateAllowVisit", false);
    addPerson(kPerson, true);
    hv::test::ownSql([&] { return s->jail().execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON ") + table +
                      QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'row refused'); END")); });
    const Booking booked_ = book(kPerson, {}, {hv::ui::mrYes});
    const bool result = booked_.result;
    ScopedMessageResponder *boxes = booked_.boxes.get();
    ArrivalAnswers *arrivals = booked_.arrivals.get();
    QVERIFY(!result);
    QVERIFY(boxes->texts().last().contains(QStringLiteral("row refused")));
    // The box ends with the append routine's name.
    QVERIFY(boxes->texts().last().endsWith(QStringLiteral(" On TdtmKarrow.AppendInmateFromMNI")));
    const hv::db::ParamValues b{{"B", dm().xsKRNO}};
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :B"), b), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVisitRestrictionLog WHERE BookNo = :B"), b), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CheckInOut WHERE BookNo = :B"), b), 0);
    // The booking table is left out of Browse after the failure, so the unposted record is not
    // dropped.
    QVERIFY(dm().tblKarrow.state() != hv::db::DataSetState::Browse);
    const auto person = mni.select(QStringLiteral("SELECT KARROW FROM MNI WHERE ECSOID = :E"), {{"E", kPerson}});
    // The person's custody flag stays unset.
    QVERIFY(!person.rows.front().value(0).toBool());
  }

  // A trigger refuses every update of MNI, so marking the person in custody fails. The box names
  // SetInJail and the call returns false, yet the booking row stays written.
  void failedCustodyFlagKeepsTheBooking() {
    setting("AllowUserEntryOfBookTime", false);
    addPerson(kPerson, true);
    hv::test::ownSql([&] { return mni.execute(QStringLiteral("CREATE TRIGGER refuse_flag BEFORE UPDATE ON MNI BEGIN SELECT RAISE(ABORT, 'flag refused'); END")); });
    const Booking booked_ = book(kPerson, {}, {hv::ui::mrYes});
    const bool result = booked_.result;
    ScopedMessageResponder *boxes = booked_.boxes.get();
    ArrivalAnswers *arrivals = booked_.arrivals.get();
    QVERIFY(!result);
    QVERIFY(boxes->texts().last().endsWith(QStringLiteral(" / Procedure : TdtmKarrow.SetInJail")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = :B"), {{"B", dm().xsKRNO}}), 1);
  }

  void smallLookUps() {
    ScopedMessageResponder boxes;
    s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, CELLNO, CHECKEDIN, "
                                     "NAMERELEAS, UNIQUEKEY) VALUES ('NB1', 'P1', 'LAST', 'FIRST', 'MID', 'MAIN', 'C-5', 1, "
                                     "0, 'NBK1')"));
    QVERIFY(dm().ExistOnInmatesList(QStringLiteral("P1")));
    // A quote-bearing string finds nothing, so the person number is matched as a value.
    QVERIFY(!dm().ExistOnInmatesList(QStringLiteral("P1' OR '1'='1")));
    // One current booking alone does not count as an earlier stay.
    QVERIFY(!dm().ExistInJailBefore(QStringLiteral("P1")));
    QCOMPARE(dm().GetInmateCellNo(QStringLiteral("NB1"), QStringLiteral("MAIN")), QStringLiteral("C-5"));
    // Last, first and middle name joined by spaces.
    QCOMPARE(dm().GetInmateFullName(QStringLiteral("NB1")), QStringLiteral("LAST FIRST MID"));
    dm().SetInmateCasePendingFlag(true, QStringLiteral("P1"), QStringLiteral("NB1"));
    dm().SetInmateCheckedINorOUTStatusFlag(false, QStringLiteral("P1"), QStringLiteral("NB1"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE BOOKNO = 'NB1' AND CASESPEND = 1 AND CHECKEDIN = 0")), 1);
    // NB1 was checked out just above, so the module's count for the tab caption must equal the
    // rows at MAIN that are checked in and not released.
    const int inJail = count(QStringLiteral("SELECT COUNT(*) FROM KARROW WHERE FACICODE = 'MAIN' AND CHECKEDIN = 1 AND "
                                            "NAMERELEAS = 0"));
    dm().UpdateTabsInmatesCountCaption(0);
    QCOMPARE(dm().xiInmatesOnJail, inJail);
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
  }

  void officerLogHousing() {
    // A booking number with a quote is a value, never SQL.
    const auto cell = s->jail().select(QStringLiteral(
        "SELECT TOP 1 b.CELLKEY, b.FACILITYID, c.DORMCODE, c.DORMDESC FROM CFGCELL b JOIN CFGDORMS c ON c.DORMCODE = "
        "b.DORMCODE AND c.FACILITYID = b.FACILITYID ORDER BY b.CELLKEY"));
    QVERIFY(!cell.rows.empty());
    const auto &c = cell.rows.front();
    // In SQL 'HB''1' is the booking number HB'1.
    s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, CELLKEY, FACICODE, UNIQUEKEY) VALUES "
                                     "('HB''1', 'P9', :C, :F, 'HBKEY1')"),
                      {{"C", c.value(0)}, {"F", c.value(1)}});
    dm().xsKRNO = QStringLiteral("HB'1");
    dm().qryOfficerLog.close();
    dm().qryOfficerLog.paramByName(QStringLiteral("JailLogNo")).value = QStringLiteral("NONE");
    dm().qryOfficerLog.open();
    // The log record is appended but never posted; cancel drops it after the check.
    dm().qryOfficerLog.append();
    // Fills the dorm fields from the booking's cell and facility.
    dm().FillOfficerLogHousing();
    QCOMPARE(dm().qryOfficerLog.fieldByName(QStringLiteral("DOORMSCODE")).asString(), c.value(2).toString());
    QCOMPARE(dm().qryOfficerLog.fieldByName(QStringLiteral("DOORMSDESC")).asString(), c.value(3).toString());
    dm().qryOfficerLog.cancel();
  }

  void bookingRowRoutines() {
    ScopedMessageResponder boxes;
    s->jail().execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, UNIQUEKEY) VALUES ('RB1', 'RP1', 'OLD', "
                                     "'RBKEY1')"));
    // Saving posts the row with the day and login of the change.
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = QStringLiteral("RB1");
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("RBKEY1");
    dm().tblKarrow.open();
    dm().tblKarrow.edit();
    dm().tblKarrow.fieldByName(QStringLiteral("LNAME")).setAsString(QStringLiteral("NEW"));
    QVERIFY(dm().SaveInmateRecord());
    const auto row = s->jail().select(QStringLiteral("SELECT LNAME, LASTUPDUSERNAME, LASTUPDDATE FROM KARROW WHERE BOOKNO = 'RB1'"));
    QCOMPARE(row.rows.front().value(0).toString(), QStringLiteral("NEW"));
    QCOMPARE(row.rows.front().value(1).toString(), QStringLiteral("DEMO_FA"));
    // LASTUPDDATE holds today at midnight.
    QCOMPARE(row.rows.front().value(2).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The newest custody classification, none before.
    QCOMPARE(dm().GetLastReclassDate(QStringLiteral("RB1")), QString());
    s->jail().execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (CUSTASSESSDATETIME, BOOKNO, UNIQUEKEY) VALUES "
                                     "('2026-01-02 08:00:00', 'RB1', 'CA1'), ('2026-03-04 09:30:00', 'RB1', 'CA2')"));
    // The 9:30 assessment on 4 March 2026 is the newest, and its text starts with the
    // month/day/year date.
    QVERIFY(dm().GetLastReclassDate(QStringLiteral("RB1")).startsWith(QStringLiteral("3/4/2026")));
    // The person's custody flags, and a person the index does not hold.
    addPerson(kPerson, true);
    // Taking the person out of custody clears KARROW and leaves JAILHIST set.
    QVERIFY(dm().SetInJailOnMNI(false, kPerson));
    const auto flags = mni.select(QStringLiteral("SELECT KARROW, JAILHIST FROM MNI WHERE ECSOID = :E"), {{"E", kPerson}});
    QVERIFY(!flags.rows.front().value(0).toBool());
    QVERIFY(flags.rows.front().value(1).toBool());
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    // A person missing from the index still returns true, but shows one box.
    QVERIFY(dm().SetInJailOnMNI(true, QStringLiteral("NOBODY")));
    QCOMPARE(boxes.texts(), QStringList{"The Master Name Index Record cannot be located to update jail status."});
    // Off the work programs.
    s->jail().execute(QStringLiteral("INSERT INTO InmateProgramAssignments (InmateFKey, AssignedOn, UniqueKey) VALUES "
                                     "('RBKEY1', '2026-01-01 00:00:00', 'PA1')"));
    // Stamps RemovedOn on the assignment keyed by the booking's unique key and logs the reason
    // given.
    dm().CallProgramUnassignJMS(QStringLiteral("Released"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM InmateProgramAssignments WHERE UniqueKey = 'PA1' AND RemovedOn IS "
                                  "NOT NULL")),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ProgramUnassignLog WHERE InmateFKey = 'RBKEY1' AND RemovalReason = "
                                  "'Released'")),
             1);
  }

  void demoVendorsNeedNoLibrary() {
    // The demo suite's one hand-over vendor names no library and is inactive.
    ScopedMessageResponder boxes;
    dm().SynchInmateInfoForCommissaryVendor(QStringLiteral("ANY"), QStringLiteral("ANY"), false);
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
  }

  // ---- Commissary vendors ---------------------------------------------------
  void vendorHandOver_data() {
    QTest::addColumn<QString>("keySetting");  // empty: not stored
    QTest::addColumn<QString>("library");     // of the first vendor
    QTest::addColumn<QString>("message");     // the box shown, if any
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("key");
    const QString err = QStringLiteral(" - GenerateVendorTextFile. A vendor text file will not be generated.");
    // With no setting stored, the person number PV1 is handed over, as with MNINO.
    QTest::newRow("default key") << "" << "HalvernVendor.dll" << "" << 1 << "PV1";
    QTest::newRow("MNINO") << "MNINO" << "HalvernVendor.dll" << "" << 1 << "PV1";
    // Lower-case mnino and any other value hand over the booking number BV1, so the match is
    // case-sensitive.
    QTest::newRow("mnino") << "mnino" << "HalvernVendor.dll" << "" << 1 << "BV1";
    QTest::newRow("other") << "BOOKNO" << "HalvernVendor.dll" << "" << 1 << "BV1";
    // HalvernSample.dll is served, but the double records no call and no box is shown.
    QTest::newRow("no export") << "" << "HalvernSample.dll" << "" << 0 << "";
    // A library that cannot be loaded, an empty name or a name with a directory part each give one
    // error box. Then the second vendor, T2, is served through the double, which makes one call.
    QTest::newRow("missing library, next vendor") << "" << "Missing.dll" << "Error loading Missing.dll" + err << 1 << "PV1";
    QTest::newRow("no library name") << "" << "" << "Error loading " + err << 1 << "PV1";
    QTest::newRow("path refused") << "" << "../testlibs/HalvernVendor.dll" << "Error loading ../testlibs/HalvernVendor.dll" + err << 1 << "PV1";
    QTest::newRow("absolute path refused") << "" << "/tmp/HalvernVendor.dll" << "Error loading /tmp/HalvernVendor.dll" + err << 1 << "PV1";
  }
  void vendorHandOver() {
    QFETCH(QString, keySetting);
    QFETCH(QString, library);
    QFETCH(QString, message);
    QFETCH(int, calls);
    QFETCH(QString, key);
    if (!keySetting.isEmpty())
      dtmSharedINI->WriteStringValue(QStringLiteral("Commissary"), QStringLiteral("SendXKeyToVendorFile"), keySetting);
    Double vendor(s->suite().installTestLibrary(QStringLiteral("HalvernVendor.so")));
    s->suite().installTestLibrary(QStringLiteral("HalvernSample.so"));
    // Clears the double's call count and last call before the run.
    vendor.fn<void (*)()>("TestDouble_Reset")();
    // The suite's own vendors are made inactive so that only the rows below count.
    s->jail().execute(QStringLiteral("UPDATE CFGVENDOR SET ACTIVE = 0"));
    // The first vendor as the row says; a second one, served after it, only
    // where the first names a library that is not the double.
    const bool second = library != QLatin1String("HalvernVendor.dll") && library != QLatin1String("HalvernSample.dll");
    s->jail().execute(QStringLiteral("INSERT INTO CFGVENDOR (VENDORNO, INTERFACETYPE, INTERFACE_DLL, ACTIVE, FILEPATH, "
                                     "UNIQUEKEY) VALUES ('T1', 'Synch', :L, 1, '/srv/out', 'VENDORKEY1')"),
                      {{"L", library.isEmpty() ? QVariant() : QVariant(library)}});
    if (second)
      s->jail().execute(QStringLiteral("INSERT INTO CFGVENDOR (VENDORNO, INTERFACETYPE, INTERFACE_DLL, ACTIVE, FILEPATH, "
                                       "UNIQUEKEY) VALUES ('T2', 'Synch', 'HalvernVendor.dll', 1, '/srv/out', 'VENDORKEY2')"));
    // A vendor of another kind and an inactive one are not served.
    s->jail().execute(QStringLiteral("INSERT INTO CFGVENDOR (VENDORNO, INTERFACETYPE, INTERFACE_DLL, ACTIVE, UNIQUEKEY) "
                                     "VALUES ('T3', 'File', 'HalvernVendor.dll', 1, 'VENDORKEY3'), ('T4', 'Synch', "
                                     "'HalvernVendor.dll', 0, 'VENDORKEY4')"));
    // DOB 1900-01-01, BOOKDATE 1 March 2026, BOOKTIME 18:00 on the 1899-12-30 base day, FEDERAL 1,
    // TRUSTY 0. The accented name checks that text crosses as UTF-8.
    s->jail().execute(QStringLiteral(
        "INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, BED, CELLKEY, SEX, RACE, EYES, HAIR, "
        "HEIGHT, WEIGHT, PHYSICALADDRESS, CITY, STATE, ZIP, PHONENO, SSN, DOB, BOOKDATE, BOOKTIME, FEDERAL, TRUSTY, "
        "UNIQUEKEY) VALUES ('BV1', 'PV1', 'NÚÑEZ', 'ANA', 'M', 'MAIN', 'B2', 17, 'F', 'W', 'BRO', 'BLK', '504', 130, "
        "'1 MAIN ST', 'HALVERN', 'OH', '45601', '555-0100', '111-22-3333', '1900-01-01 00:00:00', "
        "'2026-03-01 00:00:00', '1899-12-30 18:00:00', 1, 0, 'BVKEY1')"));
    ScopedMessageResponder boxes;
    dm().SynchInmateInfoForCommissaryVendor(QStringLiteral("BV1"), QStringLiteral("PV1"), true);
    if (message.isEmpty())
      QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    else
      QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(vendor.fn<int (*)()>("TestDouble_Calls")(), calls);
    if (calls == 0) return;
    // The double records the last call's arguments joined by '|'.
    const QStringList args = QString::fromUtf8(vendor.fn<const char *(*)()>("TestDouble_LastCall")()).split(u'|');
    // Dates go over as day counts from 1899-12-30 with six decimals. 1900-01-01 is 2, BOOKDATE is
    // the days to 2026-03-01, and BOOKTIME 18:00 is 0.75 of a day.
    const QStringList expected{"/srv/out", key, "PV1", "NÚÑEZ", "ANA", "M", "MAIN", "B2", "F", "W", "BRO", "BLK", "504",
                               "130", "1 MAIN ST", "HALVERN", "OH", "45601", "555-0100", "111-22-3333", "17",
                               "2.000000" /* 1 January 1900 */, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1))) + ".000000",
                               "0.750000", "0.000000", "0.000000", "1", "0", "1"};
    // 29 fields: the file path, the chosen key, the person number, then the booking's columns.
    QCOMPARE(args.size(), 29);
    QCOMPARE(args, expected);
  }
};

QTEST_MAIN(TestNewBooking)
#include "test_newbooking.moc"
