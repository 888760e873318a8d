// The Info and release fields of the record window: the age classification
// with its questions, the booking date change (refusals, a failed check-in
// update rolled back, a change with its audit row), adding the inmate to a
// new booking (a person already in jail, a cancelled pick, a person
// released before: the warrant question, the skills of earlier bookings,
// the ICE box), the release
// reasons' companion edits, and the country of citizenship opening the
// consulate notification.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_view/fmINSCountrySelection.h"
#include "recordview_fixture.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;

// Each private slot below is a Qt test; Qt calls init before every test function and before every
// data row, and cleanup after, so each test and each row works on its own suite object, reached
// through s.
class TestInfoFields : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Reads one column of the booking row straight from the database rather than from the window's
  // dataset, so assertions see what was actually stored. The column name is spliced into the SQL
  // text, so it must be a plain column name; the booking number is bound as a parameter.
  QVariant bookingValue(const QString &bookNo, const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KARROW WHERE BOOKNO = :b").arg(QLatin1String(column)), {{"b", bookNo}});
  }
  // Counts audit rows by their NOTE2 text. Tests take a count before and after the action and
  // compare the difference, so rows already in the demo data do not matter.
  int audits(const QString &note2) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }

 private slots:
  void init() { s = std::make_unique<recordview_test::RecordViewSuite>(); }
  // Link libraries are unloaded while the suite still exists; only then is the suite destroyed.
  void cleanup() {
    UnloadLinkLibraries();
    s.reset();
  }

  // years is the age given by the birth date, with 0 meaning no birth date. adultBox picks the box
  // clicked: true for Adult, false for Juvenile. answer is the reply to the one question, question
  // is its expected text, and juvenile is the stored flag expected afterwards, with ADULT always
  // its opposite.
  void ageClassification_data() {
    QTest::addColumn<int>("years");  // age by the date of birth
    QTest::addColumn<bool>("adultBox");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("juvenile");
    // Every question ends with this sentence after a blank line, so each row only names the
    // opening statement about the person.
    const QString tail = QStringLiteral("\r\n\r\nDo you still want to change the age classification?");
    // The adult's Adult box starts checked, the juvenile's Juvenile box.
    QTest::addRow("adult unchecks Adult, Yes") << 30 << true << int(hv::ui::mrYes) << "This person is an adult. " + tail << true;
    // Answering No keeps the stored classification. Here an adult stays adult, so juvenile is
    // false.
    QTest::addRow("adult unchecks Adult, No") << 30 << true << int(hv::ui::mrNo) << "This person is an adult. " + tail << false;
    // A 15-year-old is stored as juvenile. Clicking Adult and answering No leaves the person
    // juvenile, so juvenile is true.
    QTest::addRow("juvenile checks Adult, No") << 15 << true << int(hv::ui::mrNo) << "This person is not an adult. " + tail << true;
    QTest::addRow("juvenile checks Adult, Yes") << 15 << true << int(hv::ui::mrYes) << "This person is not an adult. " + tail << false;
    QTest::addRow("adult checks Juvenile, No") << 30 << false << int(hv::ui::mrNo) << "This person is not a juvenile. " + tail << false;
    // Answering Yes lets the click through against the birth date: the juvenile unchecks Juvenile
    // and is stored as adult.
    QTest::addRow("juvenile unchecks Juvenile, Yes") << 15 << false << int(hv::ui::mrYes) << "This person is a juvenile. " + tail << false;
    // With no birth date the row starts as adult (see the flags set in the test), so the question
    // says the person is not a juvenile, and Yes stores Juvenile.
    QTest::addRow("no birth date, checks Juvenile") << 0 << false << int(hv::ui::mrYes) << "This person is not a juvenile. " + tail << true;
  }
  void ageClassification() {
    QFETCH(int, years);
    QFETCH(bool, adultBox);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, juvenile);
    const QString b = s->demoBooking();
    // Going back years and then 10 more days puts the birthday safely in the past. For years = 30
    // the computed age is exactly 30 whatever today's date is.
    const QDate dob = QDate::currentDate().addYears(-years).addDays(-10);
    // The flags are set to agree with the age: juvenile only when 0 < years < 18, adult when there
    // is no birth date or the age is 18 or more. The click therefore always goes against what is
    // stored. For years = 0 the DOB parameter is a null QVariant.
    s->execute(QStringLiteral("UPDATE KARROW SET DOB = :d, JUVENILE = :j, ADULT = :a WHERE BOOKNO = :b"),
               {{"d", years ? QVariant(QDateTime(dob, QTime(0, 0))) : QVariant()},
                {"j", years && years < 18},
                {"a", !years || years >= 18},
                {"b", b}});
    // Boxes raised while the window opens are captured too. They are cleared so only the boxes
    // caused by the click are compared.
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    boxes.clear();
    boxes.addAnswer(answer);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    (adultBox ? static_cast<QCheckBox *>(f.dbchlbxAdult) : f.dbchkbxJuvenile)->click();
    // Exactly one box is expected: the question, with nothing after it.
    QCOMPARE(boxes.texts(), QStringList{question});
    QCOMPARE(bookingValue(b, "JUVENILE").toBool(), juvenile);
    QCOMPARE(bookingValue(b, "ADULT").toBool(), !juvenile);
    QCOMPARE(f.dbchkbxJuvenile->isChecked(), juvenile);
    QCOMPARE(f.dbchlbxAdult->isChecked(), !juvenile);
    w->hide();
  }

  // Another workstation changes the booking while the box's question is
  // on screen (Juvenile), or while the officer's edit of the booking is
  // pending (Federal, which posts at once): the click is refused in one
  // Warning box, nothing of it is written, the box shows what is stored.
  // What the officer had typed into the booking before the click stays as
  // typed, pending under his lock, and his own save then stores it over
  // the other workstation's values.
  void ageOrFederalRefusedWhenTheBookingChangedMeanwhile_data() {
    // federal picks the box clicked: Federal, which posts at once with no question, or Juvenile,
    // which asks first.
    QTest::addColumn<bool>("federal");
    QTest::addColumn<bool>("typedFirst");  // into Religion, before the click
    QTest::newRow("Juvenile, changed while asked") << false << false;
    QTest::newRow("Juvenile, changed while asked, the booking being edited") << false << true;
    QTest::newRow("Federal, changed while the booking is edited") << true << true;
  }
  void ageOrFederalRefusedWhenTheBookingChangedMeanwhile() {
    QFETCH(bool, federal);
    QFETCH(bool, typedFirst);
    const QString b = s->demoBooking();
    // A birth date 30 years back makes the person an adult, so clicking Juvenile raises the age
    // question.
    const QDate dob = QDate::currentDate().addYears(-30);
    // Known starting values: adult, not federal, religion NONE. RELIGION is later used to tell
    // whether the officer's typing was stored.
    s->execute(QStringLiteral("UPDATE KARROW SET DOB = :d, JUVENILE = 0, ADULT = 1, FEDERAL = 0, RELIGION = 'NONE' "
                              "WHERE BOOKNO = :b"),
               {{"d", QDateTime(dob, QTime(0, 0))}, {"b", b}});
    // The quiet opener returns a window pointer that is checked before use.
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // The window's booking dataset, kept to check its edit state and lock after the refused click.
    hv::db::DataSet &booking = s->dm().tblKarrow;
    // The other workstation's write runs inside hv::test::ownSql. It also renames the person, so
    // the test can see that this write survives. The lambda returns 0 because ownSql hands back
    // the callable's result.
    auto otherWorkstation = [&] {
      hv::test::ownSql([&] {
        s->execute(federal ? QStringLiteral("UPDATE KARROW SET LNAME = 'OTHERNAME', FEDERAL = 1 WHERE BOOKNO = :b")
                           : QStringLiteral("UPDATE KARROW SET LNAME = 'OTHERNAME', JUVENILE = 1, ADULT = 0 WHERE BOOKNO = :b"),
                   {{"b", b}});
        return 0;
      });
    };
    // A count over the whole audit table, to prove the refused click adds no audit row of any
    // kind.
    const int auditsBefore = s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    QList<hv::ui::MessageRequest> told;
    // Any box that offers Yes is the Juvenile question. The other workstation writes at that
    // moment, between the question and the window's write, and the answer is Yes. Every other box
    // is answered OK. The previous responder is put back after the click.
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r;
      if (r.buttons & hv::ui::mbYes) {
        otherWorkstation();
        return int(hv::ui::mrYes);
      }
      return int(hv::ui::mrOk);
    });
    // Typing one character at the end of Religion puts the booking into edit under the officer's
    // lock before the click.
    if (typedFirst) {
      f.dbereligion->setFocus();
      QTest::keyClick(f.dbereligion, Qt::Key_End);
      QTest::keyClicks(f.dbereligion, QStringLiteral("X"));
    }
    // Federal asks nothing, so the other workstation has to write before the click itself.
    if (federal) {
      otherWorkstation();
      f.DBChkbxFedInmate->click();
    } else {
      f.dbchkbxJuvenile->click();
    }
    hv::ui::setMessageResponder(previous);
    // The Yes questions are left out. What remains must be the single refusal.
    QStringList texts;
    for (const auto &r : told)
      if (!(r.buttons & hv::ui::mbYes)) texts << r.text;
    QCOMPARE(texts, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QCOMPARE(told.last().kind, hv::ui::MsgKind::Warning);
    QCOMPARE(bookingValue(b, "LNAME").toString(), QStringLiteral("OTHERNAME"));
    // The other workstation's values stay, and the boxes show them.
    QCOMPARE(bookingValue(b, "JUVENILE").toBool(), !federal);
    QCOMPARE(bookingValue(b, "ADULT").toBool(), federal);
    QCOMPARE(bookingValue(b, "FEDERAL").toBool(), federal);
    QCOMPARE(bookingValue(b, "RELIGION").toString(), QStringLiteral("NONE"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), auditsBefore);
    QCOMPARE(f.dbchkbxJuvenile->isChecked(), !federal);
    QCOMPARE(f.dbchlbxAdult->isChecked(), federal);
    QCOMPARE(f.DBChkbxFedInmate->isChecked(), federal);
    // What the officer typed before stays his, pending under his lock; a
    // booking he had not begun to change is left.
    auto *locking = dynamic_cast<TNvMSQuery *>(&booking);
    QVERIFY(locking);
    // Typed first: the booking is still in Edit and a lock is held. Not typed: Browse, with no
    // lock.
    QCOMPARE(booking.state(), typedFirst ? hv::db::DataSetState::Edit : hv::db::DataSetState::Browse);
    QCOMPARE(locking->HeldLockName().isEmpty(), !typedFirst);
    // "NONEX" is the stored "NONE" with the typed X appended at its end.
    QCOMPARE(f.dbereligion->text(), typedFirst ? QStringLiteral("NONEX") : QStringLiteral("NONE"));
    if (typedFirst) {
      hv::ui::ScopedMessageResponder boxes;
      // Action enablement is refreshed before the Save So Far button's state is checked.
      hv::ui::Action::updateAll();
      QVERIFY(f.bbSaveSoFarInmateRecord->isEnabled());
      QTest::mouseClick(f.bbSaveSoFarInmateRecord, Qt::LeftButton);
      // The save raises no box. It stores the typed religion and leaves the other workstation's
      // name and flags as they are.
      QCOMPARE(boxes.texts(), QStringList());
      QCOMPARE(bookingValue(b, "RELIGION").toString(), QStringLiteral("NONEX"));
      QCOMPARE(booking.state(), hv::db::DataSetState::Browse);
      QCOMPARE(bookingValue(b, "LNAME").toString(), QStringLiteral("OTHERNAME"));
      QCOMPARE(bookingValue(b, "JUVENILE").toBool(), !federal);
      QCOMPARE(bookingValue(b, "FEDERAL").toBool(), federal);
    }
    w->hide();
  }

  void ageAgreeingWithTheBirthDateIsStoredWithoutAQuestion() {
    const QString b = s->demoBooking();
    // The birth date makes the person an adult while the flags say juvenile. Clicking Adult agrees
    // with the date, so no question is asked.
    s->execute(QStringLiteral("UPDATE KARROW SET DOB = '1980-05-01 00:00:00', JUVENILE = 1, ADULT = 0 WHERE BOOKNO = :b"),
               {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    boxes.clear();
    w->fraKRInmRecView1->dbchlbxAdult->click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(bookingValue(b, "ADULT").toBool(), true);
    QCOMPARE(bookingValue(b, "JUVENILE").toBool(), false);
    // The age follows the birth date when the window opens.
    QCOMPARE(bookingValue(b, "AGE").toInt(), QDate::currentDate().year() - 1980 - (QDate::currentDate() < QDate(QDate::currentDate().year(), 5, 1) ? 1 : 0));
    w->hide();
  }

  // offsetMinutes: −60 means one hour ago, 120 means two hours ahead. message is the start of the
  // last box or of a thrown error; an empty message means only the confirmation question appears.
  // changed means one audit row and the new stamp stored everywhere.
  void bookingDateChange_data() {
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("offsetMinutes");  // the new time stamp: now + offset; 0 = left empty
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("changed");
    // The confirmation asked before any change. The check-out row is refused before it, which is
    // why that row queues no answers.
    const QString sure = QStringLiteral("Changing the Book Date/Time may affect sentencing information.\r\n\r\nAre you sure you want to continue?");
    QTest::addRow("check-out") << "UPDATE CHECKINOUT SET CheckOutTime = '2026-11-05 10:00:00' WHERE BookNo = :b"
                               << QList<int>{} << -60 << "System can't change the booking date for inmates with check outs." << false;
    QTest::addRow("answered No") << "" << QList<int>{int(hv::ui::mrNo)} << -60 << sure << false;
    // A stamp two hours ahead is refused. Only the start of the text is compared because the
    // message goes on past this prefix.
    QTest::addRow("future") << "" << QList<int>{int(hv::ui::mrYes)} << 120 << "You entered " << false;
    QTest::addRow("empty") << "" << QList<int>{int(hv::ui::mrYes)} << 0
                           << "Date and time entered is invalid.\r\nThe Book date and time was not changed." << false;
    // Two billing periods for the booking make the change refused, even after Yes.
    QTest::addRow("two jurisdiction periods")
        << "INSERT INTO JURISDICTIONHISTORY (BookNo, StartDate, StartTime, UNIQUEKEY) VALUES (:b, '2026-11-01 00:00:00', "
           "'1899-12-30 11:00:00', 'TestJurisdiction000001'), (:b, '2026-11-03 00:00:00', '1899-12-30 11:00:00', "
           "'TestJurisdiction000002')"
        << QList<int>{int(hv::ui::mrYes)} << -60 << "System can't change the booking date for inmates with multiple Jurisdiction records."
        << false;
    // With no check-in row the check-in update touches zero rows. The error names the procedure,
    // and the booking stamp stays as it was.
    QTest::addRow("no check-in row") << "DELETE FROM CHECKINOUT WHERE BookNo = :b" << QList<int>{int(hv::ui::mrYes)} << -60
                                     << "Failed to update check in date for the booking record. [RowsAffected = 0] / procedure: "
                                        "TfrmKRInmRecView.ChangeBookDate"
                                     << false;
    // A single billing period. Its StartDate is expected to follow the new book date.
    QTest::addRow("changed") << "INSERT INTO JURISDICTIONHISTORY (BookNo, StartDate, StartTime, UNIQUEKEY) VALUES (:b, "
                                "'2026-11-01 00:00:00', '1899-12-30 11:14:06', 'TestJurisdiction000001')"
                             << QList<int>{int(hv::ui::mrYes)} << -60 << "" << true;
  }
  void bookingDateChange() {
    QFETCH(QString, prepare);
    QFETCH(QList<int>, answers);
    QFETCH(int, offsetMinutes);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    const QString b = s->demoBooking();
    // The booking's billing periods are those the row stores (none unless
    // it says).
    s->execute(QStringLiteral("DELETE FROM JURISDICTIONHISTORY WHERE BookNo = :b"), {{"b", b}});
    if (!prepare.isEmpty()) s->execute(prepare, {{"b", b}});
    // Kept so a refused change can be shown to leave the stored stamp exactly as it was.
    const QVariant before = bookingValue(b, "BOOKTIMESTAMP");
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w->actChangeBookDate->isEnabled());
    // Seconds are dropped because the stamp is compared to the minute. If now is 10:37:45, an
    // offset of −60 gives 09:37:45, and wanted becomes 09:37:00.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(offsetMinutes * 60);
    const QDateTime wanted = QDateTime(stamp.date(), QTime(stamp.time().hour(), stamp.time().minute()));
    // The date prompt is replaced so no dialog appears. It always reports acceptance, handing back
    // wanted, or an invalid QDateTime when the offset is 0.
    w->GetNewBookTimeStamp = [&](QDateTime &value) {
      value = offsetMinutes ? wanted : QDateTime();
      return true;
    };
    const int auditsBefore = audits(QStringLiteral("Change Booking Number"));
    hv::ui::ScopedMessageResponder boxes(answers);
    QString error;
    // Failures can come back as exceptions. Their text is appended after the boxes, so a single
    // message column covers both kinds.
    try {
      w->ChangeBookDate();
    } catch (const std::exception &e) {
      error = QString::fromUtf8(e.what());
    }
    QStringList seen = boxes.texts();
    if (!error.isEmpty()) seen << error;
    if (message.isEmpty())
      QCOMPARE(seen.size(), 1);  // only the question
    else
      QVERIFY2(seen.last().startsWith(message), qPrintable(seen.join(u'|')));
    QCOMPARE(audits(QStringLiteral("Change Booking Number")) - auditsBefore, changed ? 1 : 0);
    if (changed) {
      // A successful change reaches every copy of the date: the stamp, the date part at midnight,
      // the time part, the check-in row with reason −1, and the jurisdiction start date.
      QCOMPARE(bookingValue(b, "BOOKTIMESTAMP").toDateTime(), wanted);
      QCOMPARE(bookingValue(b, "BOOKDATE").toDateTime(), QDateTime(wanted.date(), QTime(0, 0)));
      QCOMPARE(bookingValue(b, "BOOKTIME").toDateTime().time(), wanted.time());
      QCOMPARE(s->scalar(QStringLiteral("SELECT CheckInTime FROM CHECKINOUT WHERE BookNo = :b AND CheckInReasonCode = -1"),
                         {{"b", b}})
                   .toDateTime(),
               wanted);
      QCOMPARE(s->scalar(QStringLiteral("SELECT StartDate FROM JURISDICTIONHISTORY WHERE BookNo = :b"), {{"b", b}}).toDateTime(),
               QDateTime(wanted.date(), QTime(0, 0)));
    } else {
      QCOMPARE(bookingValue(b, "BOOKTIMESTAMP"), before);
    }
    w->hide();
  }

  void addInmate_data() {
    // picked is the person the search double returns: an empty string acts as a cancelled search,
    // and "*" is replaced by someone already booked.
    QTest::addColumn<QString>("picked");  // "" cancelled, "*" a person already booked
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("cancelled pick") << "" << QStringList();
    QTest::addRow("already in jail") << "*" << QStringList{QStringLiteral("This person is already in jail.")};
  }
  void addInmate() {
    QFETCH(QString, picked);
    QFETCH(QStringList, messages);
    // The ECSOID of the first current booking, so this person is already in jail.
    if (picked == QLatin1String("*"))
      picked = s->scalar(QStringLiteral("SELECT ECSOID FROM KARROW ORDER BY BOOKNO LIMIT 1")).toString();
    // The search is a test double installed into the suite. It takes its answer through
    // TestDouble_SetAnswer and counts its calls in TestDouble_Calls.
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(picked.toUtf8().constData());
    hv::ui::ScopedMessageResponder opening;
    // Insert mode opens a new booking that has no inmate yet.
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Insert);
    hv::ui::Action::updateAll();
    QVERIFY(w->acAddInmate->isEnabled());
    const int before = audits(QStringLiteral("Add Inmate From MNI"));
    hv::ui::ScopedMessageResponder boxes;
    w->acAddInmate->execute();
    QCOMPARE(boxes.texts(), messages);
    // Exactly one search is made per click, in both the cancelled and the refused case.
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    // Nothing added: no audit row, the booking still has no inmate.
    QCOMPARE(audits(QStringLiteral("Add Inmate From MNI")), before);
    QVERIFY(s->dm().tblKarrow.fieldByName(QStringLiteral("ECSOID")).asString().isEmpty());
    // The window is still inserting, so the officer can pick again.
    QVERIFY(s->dm().xbInsertMode);
    w->hide();
  }

  // View Inmate MNI shows the person through the index for every officer
  // who may open it; only an officer who may change the booking has the
  // booking brought in line with the index (the demo's index holds what
  // the demo booking lacks, its place of birth among them).
  void viewInmateMniChangesTheBookingOnlyWhereTheOfficerMay_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("changed");
    QTest::addRow("limited officer") << "DEMO_LA" << false;
    QTest::addRow("full access") << "DEMO_FA" << true;
  }
  void viewInmateMniChangesTheBookingOnlyWhereTheOfficerMay() {
    QFETCH(QString, login);
    QFETCH(bool, changed);
    const QString book = s->demoBooking();
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    // The whole booking row rendered as text, so any changed column shows up as a difference.
    const auto booking = [&] { return recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}); };
    auto w = s->openQuietly(login, Mode::Current, book);
    QVERIFY(w);
    const QString before = booking();
    const int viewed = audits(QStringLiteral("View Inmate MNI Record"));
    QStringList told;
    {
      // The index's flags that differ from the booking's are kept.
      hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrNo));
      recordview_test::ClickEnabled(hv::test::findButton(w.get(), QStringLiteral("View Inmate MNI")));
      // Only error reports are kept. These name a procedure (as the check-in failure above does),
      // while questions do not.
      told = boxes.texts().filter(QStringLiteral("Procedure"));
    }
    QCOMPARE(told, QStringList());
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    // The search receives the booking's MNI number held by the module.
    QCOMPARE(search.textOf("TestDouble_LastNumber"), s->dm().xsKRMNINO);
    // Every officer who can open the view adds one view audit row, whether or not the booking
    // changes.
    QCOMPARE(audits(QStringLiteral("View Inmate MNI Record")), viewed + 1);
    // The row text differs only for full access. The limited officer's booking stays byte for byte
    // as before.
    QCOMPARE(booking() != before, changed);
    w->hide();
  }

  // The booking is brought in line with the index over the values the
  // officer saw: a column the index fills that another workstation stored
  // meanwhile is told once and stays as stored.
  void viewInmateMniRestsOnTheBookingAsShown_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a name") << QStringLiteral("LNAME") << QStringLiteral("OTHERNAME");
    QTest::newRow("the state id number") << QStringLiteral("SID") << QStringLiteral("OTHERSID");
  }
  void viewInmateMniRestsOnTheBookingAsShown() {
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const QString book = s->demoBooking();
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(w);
    hv::test::ownSql([&] {
      // The other workstation's write comes after the window has read the booking, so the window
      // still shows the old value.
      s->execute(QStringLiteral("UPDATE KARROW SET %1 = :v WHERE BOOKNO = :b").arg(column), {{"v", stored}, {"b", book}});
      return 0;
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrNo));
      recordview_test::ClickEnabled(hv::test::findButton(w.get(), QStringLiteral("View Inmate MNI")));
      told = boxes.texts();
    }
    QCOMPARE(told, QStringList{QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")});
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    // The stored value is read inside ownSql too, in the same way as the write.
    QCOMPARE(hv::test::ownSql([&] { return bookingValue(book, column.toLatin1().constData()); }).toString(), stored);
    w->hide();
  }

  // A person released before is added to a new booking with Add From MNI:
  // a pending warrant is asked about first; once added, the skills of all
  // the person's earlier bookings come along (each once) and the ICE box
  // follows the country code (a state of a country other than the United
  // States).
  void addReleasedInmate_data() {
    QTest::addColumn<bool>("warrant");
    QTest::addColumn<int>("answer");  // to the warrant's question
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("added");
    // ice is the INS flag expected on the stored booking. It is only checked when the person is
    // added.
    QTest::addColumn<bool>("ice");
    QTest::addRow("no warrant, no country") << false << 0 << "" << true << false;
    QTest::addRow("warrant, continued, a state of the United States") << true << int(hv::ui::mrYes) << "OH" << true << false;
    QTest::addRow("no warrant, a state of Mexico") << false << 0 << "JA" << true << true;
    // Answering No to the warrant question stops the add, so nothing is stored and the country
    // does not matter.
    QTest::addRow("warrant, not continued") << true << int(hv::ui::mrNo) << "JA" << false << false;
  }
  void addReleasedInmate() {
    QFETCH(bool, warrant);
    QFETCH(int, answer);
    QFETCH(QString, country);
    QFETCH(bool, added);
    QFETCH(bool, ice);
    // A person with two earlier bookings and no current one: Cooking on
    // both, Carpentry on the second.
    const QString person = s->scalar(QStringLiteral("SELECT ECSOID FROM KRHISTO WHERE ECSOID NOT IN (SELECT ECSOID FROM KARROW) "
                                                    "GROUP BY ECSOID HAVING COUNT(*) >= 2 ORDER BY ECSOID LIMIT 1"))
                               .toString();
    QVERIFY(!person.isEmpty());
    const QString first = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRHISTO WHERE ECSOID = :p ORDER BY BOOKNO LIMIT 1"),
                                    {{"p", person}})
                              .toString();
    const QString second = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRHISTO WHERE ECSOID = :p ORDER BY BOOKNO LIMIT 1 OFFSET 1"),
                                     {{"p", person}})
                               .toString();
    const QString cooking = s->scalar(QStringLiteral("SELECT UniqueKey FROM CfgProgramSkills WHERE Description = 'Cooking'")).toString();
    const QString carpentry = s->scalar(QStringLiteral("SELECT UniqueKey FROM CfgProgramSkills WHERE Description = 'Carpentry'")).toString();
    // Three skill links: Cooking on both earlier bookings and Carpentry on the second. Cooking
    // appears twice, but the new booking must get it only once.
    s->execute(QStringLiteral("INSERT INTO InmateSkillsXRef (UniqueKey, SkillFKey, InmateFKey) VALUES ('PRIORSKILL000000000001', :c, :f), "
                              "('PRIORSKILL000000000002', :c, :s), ('PRIORSKILL000000000003', :p, :s)"),
               {{"c", cooking}, {"p", carpentry}, {"f", first}, {"s", second}});
    // The person's warrant flag is set in the MNI database for this row.
    s->execute(QStringLiteral("UPDATE MNI.dbo.MNI SET WARACT = :w WHERE ECSOID = :p"), {{"w", warrant}, {"p", person}});
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(person.toUtf8().constData());
    // The arrival time is taken as the booking is added.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("AllowUserEntryOfBookTime"), false);
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Insert);
    // The window is shown because the Add From MNI button is checked with isVisible, which needs a
    // shown window.
    w->show();
    hv::ui::Action::updateAll();
    // The country code is set on the new row before the add, so the ICE box is decided from it.
    if (!country.isEmpty()) s->dm().tblKarrow.fieldByName(QStringLiteral("INSCOUNTRYCODE")).setValue(country);
    const int before = audits(QStringLiteral("Add Inmate From MNI"));
    hv::ui::ScopedMessageResponder boxes;
    // An answer is queued only when the warrant question will be asked.
    if (warrant) boxes.addAnswer(answer);
    QAbstractButton *add = w->fraKRInmRecView1->bbKRAddFromMNI;
    QVERIFY(add->isVisible() && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    const QStringList asked =
        warrant ? QStringList{QStringLiteral("This inmate has pending warrants. Do you want to continue?")} : QStringList();
    QCOMPARE(boxes.texts(), asked);
    QCOMPARE(audits(QStringLiteral("Add Inmate From MNI")) - before, added ? 1 : 0);
    const hv::db::DataSet &k = s->dm().tblKarrow;
    QCOMPARE(k.fieldByName(QStringLiteral("ECSOID")).asString(), added ? person : QString());
    // When nothing is added, nothing further is checked: there is no new booking to look at.
    if (!added) return;
    const QString booking = k.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    // INS is read from the stored row by the new booking's number, which also proves the add
    // stored the booking.
    QCOMPARE(bookingValue(k.fieldByName(QStringLiteral("BOOKNO")).asString(), "INS").toBool(), ice);
    // The new booking's skill keys are sorted, joined with '|', then split back. Comparing them
    // with the sorted Cooking and Carpentry keys shows that each came once and that nothing else
    // came.
    const QStringList brought =
        s->scalar(QStringLiteral("SELECT group_concat(SkillFKey, '|') FROM (SELECT SkillFKey FROM InmateSkillsXRef "
                                 "WHERE InmateFKey = :k ORDER BY SkillFKey)"),
                  {{"k", booking}})
            .toString()
            .split(u'|');
    QStringList expected{cooking, carpentry};
    expected.sort();
    QCOMPARE(brought, expected);
    // The list on screen shows the same two skills.
    QCOMPARE(s->dm().qryInmateSkills.recordCount(), 2);
    w->hide();
  }

  void releaseReasons() {
    const QString b = s->demoBooking();
    // Starts as a bond-out release with an amount and a power number, so those two fields are
    // enabled.
    s->execute(QStringLiteral("UPDATE KARROW SET BONDOUT = 1, BONDOUTAMOUNT = 2500, POWERNO = 'P-77' WHERE BOOKNO = :b"),
               {{"b", b}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    w->NavigateTabs(TfrmKRInmRecView::tiRelease);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(f.dedBondOutAmount->isEnabled());
    QVERIFY(!f.dedCourtOrder->isEnabled());
    // Clicking Bond Out payment off disables the amount and power number and clears them: the
    // amount becomes 0 and the power number null.
    f.dbxBondOutPayment->click();
    QVERIFY(!f.dedBondOutAmount->isEnabled());
    QVERIFY(!f.dedPowerNo->isEnabled());
    QCOMPARE(s->dm().tblKarrow.fieldByName(QStringLiteral("BONDOUTAMOUNT")).asFloat(), 0.0);
    QVERIFY(s->dm().tblKarrow.fieldByName(QStringLiteral("POWERNO")).isNull());
    // The court order box enables its own field.
    f.DBChkbxCourtOrder->click();
    QVERIFY(f.dedCourtOrder->isEnabled());
    // The pending edits are discarded before closing, so nothing from this test is stored.
    s->dm().tblKarrow.cancel();
    w->hide();
  }

  // "/" typed into an empty Release Date gives today, kept in the booking
  // row and shown in the short date form.
  void slashInTheReleaseDateGivesToday() {
    const QString b = s->demoBooking();
    // An empty Release Date is the precondition: the "/" shortcut is tested on a field with no
    // date.
    s->execute(QStringLiteral("UPDATE KARROW SET RELDATE = NULL WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    w->NavigateTabs(TfrmKRInmRecView::tiRelease);
    hv::ui::ScopedMessageResponder boxes;
    hv::ui::DBEdit *date = w->fraKRInmRecView1->dedDateOfRelease;
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Slash);
    // Tab leaves the field, so the typed "/" is turned into a date and posted to the row.
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    const hv::db::Field &rel = s->dm().tblKarrow.fieldByName(QStringLiteral("RELDATE"));
    QCOMPARE(rel.asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The field shows the value in the same short form the row's field gives for display.
    QCOMPARE(date->text(), rel.displayText());
    s->dm().tblKarrow.cancel();
    w->hide();
  }

  void countryLookUpOpensTheConsulateNotification() {
    const QString b = s->demoBooking();
    // The ICE flag enables the country lookup.
    s->execute(QStringLiteral("UPDATE KARROW SET INS = 1 WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(f.lkpINSCountryCode->isEnabled());  // with the ICE box
    hv::db::DataSet &countries = dtmJAILCFG->tblINSCountryCodes;
    // The Mexico row is located so its row number can be picked in the lookup.
    QVERIFY(countries.locate(QStringLiteral("COUNTRYCODE"), QStringLiteral("MX")));
    const int row = countries.recNo();
    QStringList fields;
    QString logNoShown;
    // Runs when the notification dialog opens. It collects the country fields, checks that no two
    // controls share a shortcut, saves a screenshot, confirms that the booking still has only its
    // one existing link row, and then reports success.
    hv::test::whenModal([&](QWidget *dialog) {
      auto *d = qobject_cast<TfrmINSCountrySelection *>(dialog);
      QVERIFY(d);
      for (QLineEdit *e : d->countryFields) fields << e->text();
      QCOMPARE(hv::ui::ambiguousShortcuts(d), QStringList());
      hv::test::saveScreenshot(d, QStringLiteral("record-view-consulate-notification"));
      // Showing wrote nothing yet.
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JL_KR_XREF WHERE BOOKNO = :b"), {{"b", b}}).toInt(), 1);
      d->btnSuccesful->click();
    });
    // Yes to the consulate question is what opens the dialog.
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    f.lkpINSCountryCode->pick(row);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("MEXICO Consulate require notification, Do you want to contact them now?")});
    QCOMPARE(fields.value(0), QStringLiteral("MEXICO"));
    QCOMPARE(fields.value(1), QStringLiteral("MX"));
    QCOMPARE(f.lblICECountryDesc->text(), QStringLiteral("MEXICO"));
    QCOMPARE(s->dm().tblKarrow.fieldByName(QStringLiteral("INSCOUNTRYCODE")).asString(), QStringLiteral("MX"));
    // The log entry and its link to the booking, under one new number.
    const QString logNo = s->scalar(QStringLiteral("SELECT MAX(JAILOGNO) FROM JL_KR_XREF X WHERE BOOKNO = :b AND EXISTS "
                                                   "(SELECT 1 FROM KRLOG L WHERE L.JAILLOGNO = X.JAILOGNO AND L.LOGCODE = 'CONS')"),
                                    {{"b", b}})
                                .toString();
    QVERIFY(!logNo.isEmpty());
    QVERIFY(s->scalar(QStringLiteral("SELECT LOGENTRY FROM KRLOG WHERE JAILLOGNO = :n"), {{"n", logNo}})
                .toString()
                .contains(QStringLiteral("Notification was Successful")));
    s->dm().tblKarrow.cancel();
    w->hide();
  }

  void countryWithoutConsulateLogCode() {
    // A log code of 0 leaves the consulate notification without a log code. No dialog handler is
    // set here, and a single box is expected.
    s->execute(QStringLiteral("UPDATE CFGLOG SET ConsulateNotificationLogCode = 0"));
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET INS = 1 WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    hv::db::DataSet &countries = dtmJAILCFG->tblINSCountryCodes;
    QVERIFY(countries.locate(QStringLiteral("COUNTRYCODE"), QStringLiteral("GT")));
    hv::ui::ScopedMessageResponder boxes;
    w->fraKRInmRecView1->lkpINSCountryCode->pick(countries.recNo());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                "Country Consulate Notification Log Code not configure\r\n\r\nplease contat your Administrator")});
    // The lookup still fills in the country description.
    QCOMPARE(w->fraKRInmRecView1->lblICECountryDesc->text(), QStringLiteral("GUATEMALA"));
    s->dm().tblKarrow.cancel();
    w->hide();
  }

  // The booking's identifiers (ICE number, SID, DOC number, other ID) take
  // input only where the booking may be changed: a current booking under
  // full access, a released one with the right to edit released bookings.
  // Elsewhere what is typed reaches nothing, Save So Far stores nothing,
  // and the booking row itself refuses every write. The book date and
  // time and the jurisdiction are never typed into (they change through
  // their own buttons).
  void identifiersTakeInputOnlyWhereTheBookingMayChange_data() {
    // In only one row is editReleasedRight false: the released booking without the right.
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editReleasedRight");
    QTest::addColumn<bool>("takesInput");
    QTest::addRow("current, full access") << "DEMO_FA" << int(Mode::Current) << true << true;
    QTest::addRow("current, limited access") << "DEMO_LA" << int(Mode::Current) << true << false;
    QTest::addRow("view mode") << "DEMO_FA" << int(Mode::ViewOnly) << true << false;
    QTest::addRow("released, with the right") << "DEMO_FA" << int(Mode::Released) << true << true;
    QTest::addRow("released, without the right") << "DEMO_FA" << int(Mode::Released) << false << false;
  }
  void identifiersTakeInputOnlyWhereTheBookingMayChange() {
    QFETCH(QString, login);
    QFETCH(int, mode);
    QFETCH(bool, editReleasedRight);
    QFETCH(bool, takesInput);
    const bool released = Mode(mode) == Mode::Released;
    const QString b = released ? s->releasedBooking() : s->demoBooking();
    // The EDIT_RELEASED access level for KARROW is overwritten in the UserAccess database before
    // the window opens.
    if (!editReleasedRight)
      hv::test::ownSql([&] {
        hv::db::Connection c;
        c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
        c.execute(QStringLiteral("UPDATE AccessV4 SET Level = 'XX' WHERE Suite = 'JAIL' AND Module = 'KARROW' AND "
                                 "Section = 'EDIT_RELEASED'"));
        return 0;
      });
    // Released bookings are read from KRHISTO, current ones from KARROW.
    const QString table = released ? QStringLiteral("KRHISTO") : QStringLiteral("KARROW");
    const auto stored = [&](const char *column) {
      return s->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BOOKNO = :b").arg(QLatin1String(column), table),
                       {{"b", b}}).toString();
    };
    const QString docBefore = stored("DOCNumber"), otherBefore = stored("OTHER");
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(login, Mode(mode), b);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    hv::db::DataSet &booking = w->Booking();
    // The dataset is read-only only when input is refused outside Current mode. "Current, limited
    // access" takes no input even though its dataset is not read-only.
    QCOMPARE(booking.readOnly(), !takesInput && Mode(mode) != Mode::Current);
    // The book date, book time and jurisdiction fields are disabled or read-only in every row.
    for (hv::ui::DBEdit *e : {f.dbedtBookDate, f.dbedtBookTime, f.dbedtOtherJurisdiction})
      QVERIFY2(!e->isEnabled() || e->isReadOnly(), qPrintable(e->objectName()));
    for (hv::ui::DBEdit *e : {f.dbedtICENumber, f.dbedtSID, f.dbedtDOCNumber, f.dbedtOther1})
      QVERIFY2((e->isEnabled() && !e->isReadOnly()) == takesInput, qPrintable(e->objectName()));
    // "Z9" is appended to the DOC number and to Other. The stored values then show whether the
    // typing reached the booking.
    for (hv::ui::DBEdit *e : {f.dbedtDOCNumber, f.dbedtOther1}) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_End);
      QTest::keyClicks(e, QStringLiteral("Z9"));
    }
    hv::ui::Action::updateAll();
    // Save runs only when its action is enabled; where input is refused, this step may do nothing
    // at all.
    if (w->actSaveInmateSoFar->isEnabled()) w->actSaveInmateSoFar->trigger();
    QCOMPARE(stored("DOCNumber"), takesInput ? docBefore + QStringLiteral("Z9") : docBefore);
    QCOMPARE(stored("OTHER"), takesInput ? otherBefore + QStringLiteral("Z9") : otherBefore);
    // Each row ends with the booking back in Browse, whether it was saved or never edited.
    QCOMPARE(booking.state(), hv::db::DataSetState::Browse);
    w->hide();
  }

  void skillsMoveBothWays() {
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    TdtmKarrow &dm = s->dm();
    const QString key = dm.tblKarrow.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    auto skills = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM InmateSkillsXRef WHERE InmateFKey = :k"), {{"k", key}}).toInt();
    };
    // These are preconditions on the demo data: the inmate has skills, and at least two more are
    // available to add.
    const int had = skills(), available = dm.qryInmateAvailibleSkills.recordCount();
    QVERIFY(had > 0);
    QVERIFY(available >= 2);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // Two marked skills go to the inmate at once.
    f.grdAvailableSkills->setRowMarked(0, true);
    f.grdAvailableSkills->setRowMarked(1, true);
    QCOMPARE(f.grdAvailableSkills->selectedRows(), (QList<int>{0, 1}));
    f.btnAddSkillToInmate->click();
    QCOMPARE(skills(), had + 2);
    QCOMPARE(dm.qryInmateSkills.recordCount(), had + 2);
    QCOMPARE(dm.qryInmateAvailibleSkills.recordCount(), available - 2);
    // The current one goes back.
    dm.qryInmateSkills.first();
    f.btnRemoveSkillFromInmate->click();
    QCOMPARE(skills(), had + 1);
    QCOMPARE(boxes.texts(), QStringList());
    w->hide();
  }

  // Alt with a letter whose command is off (nothing changed yet: Save So
  // Far is off) types nothing into the field that has the focus: the
  // booking stays as it is, and a second Alt+S stores nothing.
  void altKeyOfACommandOffTypesNothing() {
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    // The window is shown and made active so the Alt key presses reach its shortcuts.
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->NavigateTabs(TfrmKRInmRecView::tiInfo);
    hv::ui::Action::updateAll();
    // Nothing has been changed yet, so Save So Far starts off.
    QVERIFY(!w->actSaveInmateSoFar->isEnabled());
    hv::ui::DBEdit *religion = w->fraKRInmRecView1->dbereligion;
    const QString before = religion->text();
    const QString stored = s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString();
    religion->setFocus();
    QTest::keyClick(religion, Qt::Key_End);
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(religion, Qt::Key_S, Qt::AltModifier);
      // Pending events are processed after each press, so the first press is fully handled before
      // the second.
      QApplication::processEvents();
    }
    QCOMPARE(religion->text(), before);
    QCOMPARE(s->dm().tblKarrow.state(), hv::db::DataSetState::Browse);
    QCOMPARE(s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString(), stored);
    QCOMPARE(boxes.texts(), QStringList());
    w->hide();
  }

  // The inmate's skills are records of the booking: a booking only shown
  // offers neither arrow, and a click that reaches one anyway stores
  // nothing and is told, the lists showing what is stored.
  void skillsOfABookingOnlyShownStayAsStored() {
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder boxes;
    // View-only mode: the booking is shown, but the test expects no change to it.
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::ViewOnly, b);
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    TdtmKarrow &dm = s->dm();
    const QString key = dm.tblKarrow.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    auto skills = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM InmateSkillsXRef WHERE InmateFKey = :k"), {{"k", key}}).toInt();
    };
    const int had = skills();
    QVERIFY(had > 0);
    QVERIFY(dm.qryInmateAvailibleSkills.recordCount() > 0);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(!f.btnAddSkillToInmate->isEnabled());
    QVERIFY(!f.btnRemoveSkillFromInmate->isEnabled());
    f.grdAvailableSkills->setRowMarked(0, true);
    // The click signal is emitted directly, reaching the handler even though the button is
    // disabled.
    emit f.btnAddSkillToInmate->clicked();
    QCOMPARE(skills(), had);
    // One box per refused click. After the remove attempt there are two.
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("open for viewing only")), qPrintable(boxes.texts().first()));
    // The officer's words: no name of the program's datasets or connections.
    QVERIFY2(!boxes.texts().first().contains(QStringLiteral("dbJAIL")) &&
                 !boxes.texts().first().contains(QStringLiteral("qry")),
             qPrintable(boxes.texts().first()));
    dm.qryInmateSkills.first();
    emit f.btnRemoveSkillFromInmate->clicked();
    QCOMPARE(skills(), had);
    QCOMPARE(dm.qryInmateSkills.recordCount(), had);
    QCOMPARE(boxes.texts().size(), 2);
    w->hide();
  }

  void embassyOfTheInmateInView() {
    const QString b = s->demoBooking();
    // The stored country code selects which consulate's details the button shows.
    s->execute(QStringLiteral("UPDATE KARROW SET INSCOUNTRYCODE = 'MX' WHERE BOOKNO = :b"), {{"b", b}});
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    hv::ui::ScopedMessageResponder boxes;
    // The box lists the country and its contact details, each on its own line.
    w->fraKRInmRecView1->BitBtn3->click();
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("Embassy contact information: \r\nMEXICO\r\nPhone: (614)555-0140\r\nEmail: "
                                        "consulmex@example.org\r\nFax: (614)555-0141\r\nContact Name : ELENA M ORTIZ\r\n")});
    w->hide();
  }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInfoFields)
#include "test_infofields.moc"
