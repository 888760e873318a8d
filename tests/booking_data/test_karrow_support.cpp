// The booking data module's support routines on a demo suite: days served,
// bond totals, case and visitor state, the booking row refreshed from the
// person index, the keep-from pick list, error-log rows and the work-release
// colour of the booking list.
#include <QPushButton>
#include <QTest>

#include "booking_data/dmJailMNI.h"
#include "booking_data/dmKarrow.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "platform/sys/formatsettings.h"
#include "karrow_fixture.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {
const QString kBook = QStringLiteral("TSBOOK1");
const QString kPerson = QStringLiteral("TSMNI1");
}  // namespace

// Each test function and each data row gets a fresh KarrowSuite in init, which is dropped in
// cleanup, so rows inserted by one test never reach another.
class TestKarrowSupport : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // A second connection to the person index database. init sets its connection string from the
  // suite, and cleanup closes it before the suite is reset.
  hv::db::Connection mni;

  // Every test drives the booking data module that is owned by the current suite.
  TdtmKarrow &dm() { return s->karrow(); }
  // Runs a statement on the suite's own database. It is used for KARROW, KRCASE, KRMOVE, KRVISIT
  // and the configuration tables.
  void exec(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  // Person index rows go through the mni connection rather than the suite, so they land in the MNI
  // database that the update routine reads.
  void execMni(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { mni.execute(sql, p); });
  }
  // Reads the first column of the first row as an int. Besides COUNT(*) queries, it also reads
  // single values such as BONDAMOUNT or SUICIDEW.
  int count(const QString &sql) { return s->scalar(sql).toInt(); }

  // Writes a minimal KARROW row. The last name is "L" plus the person id, the unique key is "K"
  // plus the booking number, KPFROM starts at 0 and the cell key defaults to 5. openBooking and
  // later assertions depend on these derived values.
  void addBooking(const QString &book, const QString &person, const QVariant &bookDate, const QVariant &cell = 5) {
    exec(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, BOOKDATE, CELLKEY, CELLNO, FACILITY, "
                        "KPFROM, UNIQUEKEY) VALUES (:B, :E, :L, 'FIRST', 'M', :D, :C, 'C-5', 'Main Jail', 0, :K)"),
         {{"B", book}, {"E", person}, {"L", QStringLiteral("L") + person}, {"D", bookDate}, {"C", cell},
          {"K", QStringLiteral("K") + book}});
  }
  // Points the module at kBook and kPerson and reopens tblKarrow on that booking. The booking must
  // already have been added. The table is closed first so that the new BOOKNO and UNIQUEKEY
  // parameter values take effect on open.
  void openBooking() {
    dm().xsKRNO = kBook;
    dm().xsKRMNINO = kPerson;
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("K") + kBook;
    dm().tblKarrow.open();
    // Routines that work on "the table in use" read this pointer, so it is set only after
    // tblKarrow is open.
    dm().xsJailTableInUse = &dm().tblKarrow;
  }
  // Reopens the case query on kBook. The close before setting the parameter matters for the same
  // reason as in openBooking.
  void openCases() {
    dm().qryCases.close();
    dm().qryCases.paramByName(QStringLiteral("BookNo")).value = kBook;
    dm().qryCases.open();
  }
  // Queues the answer on a zero timer, so it runs once the modal lookup dialog is spinning its own
  // event loop. It must be called before the module call that opens the dialog. The callback is
  // captured by value because this method returns long before the timer fires.
  void onDialog(std::function<void(hv::ui::LookupDialog &)> answer) {
    QTimer::singleShot(0, this, [answer] {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
      // A failing QVERIFY here only leaves the lambda, so the dialog stays open and the outer call
      // does not return normally.
      QVERIFY(dialog);
      answer(*dialog);
    });
  }

 private slots:
  void init() {
    s = std::make_unique<KarrowSuite>();
    // The suite hands out the MNI connection string, so both connections refer to the same test
    // setup.
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
  }
  void cleanup() {
    // mni is closed before the suite that provided its database is destroyed.
    mni.close();
    s.reset();
  }

  void daysServed_data() {
    QTest::addColumn<int>("bookedDaysAgo");
    // The time between booking and release is added to the booking date to form RELDATE.
    QTest::addColumn<int>("releasedDaysAfter");  // -1: not released
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("days");
    // A record in insert state counts 0 days, even though the stored booking is three days old.
    QTest::newRow("booking being added") << 3 << -1 << true << 0;
    QTest::newRow("booked today") << 0 << -1 << false << 0;
    QTest::newRow("booked yesterday") << 1 << -1 << false << 1;
    // Only the span from booking to release counts: booked 10 days ago and released 1 day later
    // gives 1, not 10.
    QTest::newRow("released the next day") << 10 << 1 << false << 1;
    QTest::newRow("released the same day") << 10 << 0 << false << 0;
  }
  void daysServed() {
    QFETCH(int, bookedDaysAgo);
    QFETCH(int, releasedDaysAfter);
    QFETCH(bool, insert);
    QFETCH(int, days);
    // Midnight booking times make each difference a whole number of days.
    const QDateTime booked(QDate::currentDate().addDays(-bookedDaysAgo), QTime(0, 0));
    addBooking(kBook, kPerson, booked);
    if (releasedDaysAfter >= 0)
      exec(QStringLiteral("UPDATE KARROW SET RELDATE = :R WHERE BOOKNO = :B"),
           {{"R", booked.addDays(releasedDaysAfter)}, {"B", kBook}});
    openBooking();
    // append puts tblKarrow into insert state, which is the case GetDaysServe is given in the
    // first row. Both date-time arguments are null.
    if (insert) dm().tblKarrow.append();
    QCOMPARE(dm().GetDaysServe(QDateTime(), QDateTime(), &dm().tblKarrow), days);
    // Discards the appended record so that nothing is posted before the list query opens.
    if (insert) dm().tblKarrow.cancel();
    // The booking list's row gives the same.
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral("AND BOOKNO = 'TSBOOK1'");
    dm().qryKarrow_MainGrid.open();
    QCOMPARE(dm().qryKarrow_MainGrid.recordCount(), 1);
    // The insert row is skipped because the list reads the saved booking, which is three days old
    // and would give 3, not 0.
    if (!insert) QCOMPARE(dm().MainGridDaysServe(), days);
  }

  // The two cases give judge totals of 100 + 10 = 110, LEO totals of 50 + 5 = 55, and amount
  // totals of 150 + 15 = 165.
  void bondTotalsAreSumsOverTheCases() {
    addBooking(kBook, kPerson, QDateTime(QDate::currentDate(), QTime(0, 0)));
    exec(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ACTIVE, CANCEL, BONDJUDGEAMOUNT, BONDLEOAMOUNT, "
                        "BONDAMOUNT, UNIQUEKEY) VALUES ('CASE0001', 1, :B, 1, 0, 100, 50, 150, 'TSC1'), ('CASE0002', 2, "
                        ":B, 1, 0, 10, 5, 15, 'TSC2')"),
         {{"B", kBook}});
    openBooking();
    openCases();
    // The totals are already in place right after the case query opens.
    QCOMPARE(dm().xdBONDAMOUNTSTOTAL, 165.0);
    // Moving back and forth five times must leave the totals unchanged. A total that grew with
    // each scroll would fail the comparisons below.
    for (int i = 0; i < 5; ++i) {
      dm().qryCases.next();
      dm().qryCases.first();
    }
    QCOMPARE(dm().xdBONJUDAMOUNTTOTAL, 110.0);
    QCOMPARE(dm().xdBONLEOAMOUNTTOTAL, 55.0);
    QCOMPARE(dm().xdBONDAMOUNTSTOTAL, 165.0);
    // A saved change: the total amount follows the two parts.
    dm().qryCases.edit();
    dm().qryCases.fieldByName(QStringLiteral("BONDJUDGEAMOUNT")).setValue(200);
    dm().qryCases.post();
    QCOMPARE(dm().xdBONDAMOUNTSTOTAL, 265.0);
    QCOMPARE(count(QStringLiteral("SELECT BONDAMOUNT FROM KRCASE WHERE UNIQUEKEY = 'TSC1'")), 250);
    // Deleting the current case leaves only the second case's 15.
    dm().qryCases.deleteRecord();
    QCOMPARE(dm().xdBONDAMOUNTSTOTAL, 15.0);
  }

  void openCloseOrCancelCase_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("answers");
    // Each column reads either 1 or 0, or "-" where the database holds null. Every case starts
    // with ACTIVE 1 and CANCEL 1.
    QTest::addColumn<QString>("after");  // ACTIVE CANCEL BONDSATISFIED FINESATISFIED FIRSTAPPEARANCEDONE
    QTest::newRow("open") << 0 << 0 << QList<int>{} << "1 0 - - -";
    QTest::newRow("close") << 1 << 0 << QList<int>{} << "0 0 - - -";
    QTest::newRow("close sentenced, Yes") << 1 << 2 << QList<int>{hv::ui::mrYes} << "0 0 - - -";
    // Answering No to the question asked for case group 2 leaves the row at its starting 1 1.
    QTest::newRow("close sentenced, No") << 1 << 2 << QList<int>{hv::ui::mrNo} << "1 1 - - -";
    QTest::newRow("dismiss") << 2 << 0 << QList<int>{} << "0 1 - - -";
    // Only the flag named by the action changes from null. The other nullable flags stay null.
    QTest::newRow("bond satisfied from null") << 3 << 0 << QList<int>{} << "1 1 1 - -";
    QTest::newRow("fine satisfied from null") << 4 << 0 << QList<int>{} << "1 1 - 1 -";
    // The single Ok dismisses the notice about pending movements checked further down.
    QTest::newRow("first appearance done") << 5 << 0 << QList<int>{hv::ui::mrOk} << "1 1 - - 1";
  }
  void openCloseOrCancelCase() {
    QFETCH(int, what);
    QFETCH(int, group);
    QFETCH(QList<int>, answers);
    QFETCH(QString, after);
    addBooking(kBook, kPerson, QDateTime(QDate::currentDate(), QTime(0, 0)));
    exec(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ACTIVE, CANCEL, CASEGROUP, UNIQUEKEY) VALUES "
                        "('CASE0001', 1, :B, 1, 1, :G, 'TSC1')"),
         {{"B", kBook}, {"G", group}});
    // An open first appearance and a cancelled one.
    exec(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, FIRSTAPPEAR, COMPLETE, CANCELED, UNIQUEKEY) VALUES "
                        "('MOV0001', 1, :B, 1, 0, 0, 'TSM1'), ('MOV0002', 2, :B, 1, 0, 1, 'TSM2')"),
         {{"B", kBook}});
    openBooking();
    openCases();
    // Message boxes shown during the call take the queued answers in order. The responder also
    // records each text that was shown.
    ScopedMessageResponder responder(answers);
    dm().OpenCloseOrCancelCase(what);
    // Any edit the action left open is cancelled, so the database read below sees only what was
    // posted.
    if (dm().qryCases.state() != hv::db::DataSetState::Browse) dm().qryCases.cancel();
    const auto rs = hv::test::ownSql([&] {
      return s->jail().select(QStringLiteral("SELECT ACTIVE, CANCEL, BONDSATISFIED, FINESATISFIED, FIRSTAPPEARANCEDONE "
                                             "FROM KRCASE WHERE UNIQUEKEY = 'TSC1'"));
    });
    QStringList got;
    // Nulls become "-" so that the whole row compares as one string.
    for (int i = 0; i < 5; ++i) got << (rs.rows.front().value(i).isNull() ? QStringLiteral("-") : rs.rows.front().value(i).toString());
    QCOMPARE(got.join(u' '), after);
    // Action 5 completes only the open first-appearance move TSM1. The cancelled move TSM2 keeps
    // COMPLETE 0 and CANCELED 1, and one log row keyed by move number MOV0001 records the
    // completion.
    if (what == 5) {
      QCOMPARE(responder.texts().value(0),
               QStringLiteral("Related First Appearance Pending Movements have been set as Completed"));
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'TSM1' AND COMPLETE = 1 AND CANCELED = 0")), 1);
      // A cancelled trip stays cancelled; the completed one has its audit row.
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY = 'TSM2' AND COMPLETE = 0 AND CANCELED = 1")), 1);
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Mark Completed Move Record' AND "
                                    "KEY3 = 'MOV0001' AND EVENT_TABLE = 'KRMOVE'")),
               1);
    } else {
      // Every other action leaves both moves incomplete.
      QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE UNIQUEKEY IN ('TSM1', 'TSM2') AND COMPLETE = 0")), 2);
    }
  }

  void aBannedVisitorIsLeftAlone_data() {
    QTest::addColumn<int>("what");
    QTest::newRow("allow") << 0;
    QTest::newRow("disallow") << 1;
  }
  void aBannedVisitorIsLeftAlone() {
    QFETCH(int, what);
    // STATUS 2 is the banned state. This row is the same for both actions.
    exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, ALLOWED, UNIQUEKEY) VALUES (1, :B, "
                        "'TSV', 2, 0, 'TSVIS1')"),
         {{"B", kBook}});
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryVisit.open();
    // One Ok answers the refusal message.
    ScopedMessageResponder responder({hv::ui::mrOk});
    dm().AllowOrDisallowVisitor(what);
    // The leading space is part of the expected text.
    QCOMPARE(responder.texts().value(0),
             QStringLiteral(" Visitor is already Banned, allow/disallow visitation is not allowed"));
    // Neither STATUS nor ALLOWED is touched for a banned visitor.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRVISIT WHERE UNIQUEKEY = 'TSVIS1' AND STATUS = 2 AND ALLOWED = 0")), 1);
  }

  void allowAndDisallow_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("answers");
    // The third number is 1 only when DisAllowedExpirationDate is not null.
    QTest::addColumn<QString>("after");  // STATUS ALLOWED, expiry set
    // From STATUS 0 and ALLOWED 0, allowing moves the row to 1 1. No question is asked and no
    // expiry date is written.
    QTest::newRow("allow a disallowed visitor without expiry") << 0 << 0 << QList<int>{} << "1 1 0";
    // From 1 1, disallowing with the single No answer gives 0 0 and leaves the expiry date null.
    QTest::newRow("disallow without an expiry") << 1 << 1 << QList<int>{hv::ui::mrNo} << "0 0 0";
  }
  void allowAndDisallow() {
    QFETCH(int, what);
    QFETCH(int, status);
    QFETCH(QList<int>, answers);
    QFETCH(QString, after);
    exec(QStringLiteral("INSERT INTO KRVISIT (VisitNo, INM_BOOKNO, VECSOID, STATUS, ALLOWED, DisAllowedBy, UNIQUEKEY) "
                        "VALUES (1, :B, 'TSV', :S, :A, 'SGT', 'TSVIS1')"),
         {{"B", kBook}, {"S", status}, {"A", status == 1}});
    dm().qryVisit.close();
    dm().qryVisit.paramByName(QStringLiteral("BOOKNO")).value = kBook;
    dm().qryVisit.open();
    ScopedMessageResponder responder(answers);
    dm().AllowOrDisallowVisitor(what);
    const auto rs = hv::test::ownSql([&] {
      return s->jail().select(QStringLiteral("SELECT STATUS, ALLOWED, CASE WHEN DisAllowedExpirationDate IS NULL THEN 0 "
                                             "ELSE 1 END FROM KRVISIT WHERE UNIQUEKEY = 'TSVIS1'"));
    });
    const auto &row = rs.rows.front();
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(row.value(0).toInt()).arg(row.value(1).toInt()).arg(row.value(2).toInt()), after);
  }

  void personIndexUpdate_data() {
    QTest::addColumn<bool>("viewMode");
    QTest::addColumn<bool>("sameAddress");
    QTest::addColumn<QList<int>>("answers");  // to the flag questions
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("suicide");
    QTest::newRow("view mode changes nothing") << true << false << QList<int>{} << false << "HAND EDITED" << 0;
    // The booking street ELM ST matches the current MNI address, so the hand-edited
    // PHYSICALADDRESS survives. Answering No keeps SUICIDEW at 0.
    QTest::newRow("equal address keeps the text") << false << true << QList<int>{hv::ui::mrNo} << true << "HAND EDITED" << 0;
    // OAK ST differs from the MNI street, so PHYSICALADDRESS is rebuilt from the MNI parts as "9 N
    // ELM ST TOWN FL 32000". Answering Yes copies the MNI suicide flag of 1.
    QTest::newRow("new address, flag taken") << false << false << QList<int>{hv::ui::mrYes} << true << "9 N ELM ST TOWN FL 32000" << 1;
  }
  void personIndexUpdate() {
    QFETCH(bool, viewMode);
    QFETCH(bool, sameAddress);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(QString, address);
    QFETCH(int, suicide);
    addBooking(kBook, kPerson, QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The other three booking flags match the MNI values, so only the suicide flag differs. Only
    // the street depends on the data row.
    exec(QStringLiteral("UPDATE KARROW SET HOUSENO = '9', QUAD = 'N', STREET = :S, CITY = 'TOWN', STATE = 'FL', ZIP = "
                        "'32000', PHYSICALADDRESS = 'HAND EDITED', SUICIDEW = 0, SEXOFFENDER = 0, SEXUALPREDATOR = 0, "
                        "VIOLENT = 0 WHERE BOOKNO = :B"),
         {{"S", sameAddress ? QStringLiteral("ELM ST") : QStringLiteral("OAK ST")}, {"B", kBook}});
    // Besides the suicide flag, the MNI record differs in last name (NEWLAST) and carries the two
    // parts that are joined into HENRY.
    execMni(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, DOB, I_SUICIDE, I_CONSXOF, I_REGSXPR, I_VIOLENT, "
                           "HENRY_TOP, HENRY_BOT, UNIQUEKEY) VALUES (:E, 'NEWLAST', 'FIRST', 'M', '1980-05-06 00:00:00', "
                           "1, 0, 0, 0, 'T1', 'B2', :E)"),
            {{"E", kPerson}});
    // CURRENTADD 1 marks the address that the booking address is compared with.
    execMni(QStringLiteral("INSERT INTO MNI_ADD (ECSOID, HOUSENU, QUAD, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], "
                           "UNIQUEKEY) VALUES (:E, '9', 'N', 'ELM ST', 'TOWN', 'FL', '32000', 1, '2020-01-01 00:00:00', "
                           "'TSADD1')"),
            {{"E", kPerson}});
    openBooking();
    ScopedMessageResponder responder(answers);
    QCOMPARE(dm().UpdateInmateRecordWithMNIData(kPerson, false, viewMode), result);
    // Posts any edit the update left pending, so the checks below read the stored booking.
    if (dm().tblKarrow.state() != hv::db::DataSetState::Browse) dm().tblKarrow.post();
    QCOMPARE(s->scalar(QStringLiteral("SELECT PHYSICALADDRESS FROM KARROW WHERE BOOKNO = 'TSBOOK1'")).toString(), address);
    QCOMPARE(count(QStringLiteral("SELECT SUICIDEW FROM KARROW WHERE BOOKNO = 'TSBOOK1'")), suicide);
    if (!viewMode) {
      QCOMPARE(s->scalar(QStringLiteral("SELECT LNAME FROM KARROW WHERE BOOKNO = 'TSBOOK1'")).toString(),
               QStringLiteral("NEWLAST"));
      // HENRY is HENRY_TOP and HENRY_BOT joined with a slash: T1 and B2 give "T1/B2".
      QCOMPARE(s->scalar(QStringLiteral("SELECT HENRY FROM KARROW WHERE BOOKNO = 'TSBOOK1'")).toString(),
               QStringLiteral("T1/B2"));
      QCOMPARE(responder.texts().value(0),
               QStringLiteral("The Inmate Suicide Risk Flag is not the same as the MNI Flag. \r\nDo you want to change "
                              "Inmate record to match MNI?\r\n\r\nMNI Flag = YES                                Jail "
                              "Flag = NO"));
    } else {
      // In view mode no question is asked, and LNAME stays "L" plus the person id as written by
      // addBooking.
      QVERIFY(responder.requests().isEmpty());
      QCOMPARE(s->scalar(QStringLiteral("SELECT LNAME FROM KARROW WHERE BOOKNO = 'TSBOOK1'")).toString(),
               QStringLiteral("LTSMNI1"));
    }
  }

  void keepFromPickListWritesThePair() {
    // The two bookings sit in different cells, 5 and 6.
    addBooking(kBook, kPerson, QDateTime(QDate::currentDate(), QTime(0, 0)), 5);
    addBooking(QStringLiteral("TSBOOK2"), QStringLiteral("TSMNI2"), QDateTime(QDate::currentDate(), QTime(0, 0)), 6);
    openBooking();
    // The queued answer picks TSBOOK2 in the lookup grid and confirms it while AppendToKPFROMList
    // waits on the dialog.
    onDialog([](hv::ui::LookupDialog &d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("Select Inmate For Keep From List"));
      QVERIFY(d.grid()->dataSet()->locate(QStringLiteral("BOOKNO"), QStringLiteral("TSBOOK2")));
      d.okButton()->click();
    });
    // No queued answers: the responder only records the message texts.
    ScopedMessageResponder responder;
    QVERIFY(dm().AppendToKPFROMList());
    // The pair is written in both directions, one KRKPFROM row per booking.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE BOOKNO = 'TSBOOK1' AND ECSOID = 'TSMNI1' AND "
                                  "KPF_BOOKNO = 'TSBOOK2' AND KPF_MNINO = 'TSMNI2'")),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE BOOKNO = 'TSBOOK2' AND ECSOID = 'TSMNI2' AND "
                                  "KPF_BOOKNO = 'TSBOOK1' AND KPF_MNINO = 'TSMNI1'")),
             1);
    // The chosen booking's KPFROM flag goes from addBooking's 0 to 1.
    QCOMPARE(count(QStringLiteral("SELECT KPFROM FROM KARROW WHERE BOOKNO = 'TSBOOK2'")), 1);
    // The same inmate again is refused.
    onDialog([](hv::ui::LookupDialog &d) {
      QVERIFY(d.grid()->dataSet()->locate(QStringLiteral("BOOKNO"), QStringLiteral("TSBOOK2")));
      d.okButton()->click();
    });
    // Picking the same inmate a second time returns false and adds no row, so the count stays at
    // two.
    QVERIFY(!dm().AppendToKPFROMList());
    QCOMPARE(responder.texts().value(0), QStringLiteral("This person is already on the Keep From List. Can't be added."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE BOOKNO IN ('TSBOOK1', 'TSBOOK2')")), 2);
  }

  void errorLogRowsAreAppended() {
    // Counted first because ErrorLog may already hold rows before this test runs.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM ErrorLog"));
    dm().ErroLoggingEntry(QStringLiteral("first"), QStringLiteral("Booking"), QStringLiteral("here"));
    dm().ErroLoggingEntry(QStringLiteral("second"), QStringLiteral("Booking"), QStringLiteral("there"));
    // A row written while a transaction of the jail connection rolls back
    // is kept.
    dm().dbJAIL.startTransaction();
    dm().ErroLoggingEntry(QStringLiteral("third"), QStringLiteral("Booking"), QStringLiteral("inside"));
    dm().dbJAIL.rollback();
    // After the rollback, only the first and second entries are counted: before + 2.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ErrorLog")), before + 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ErrorLog WHERE DESCRIPTION IN ('first', 'second') AND MODULE = "
                                  "'Booking'")),
             2);
  }

  void workReleaseColour_data() {
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("colour");
    // TSDAY is listed in CFGWORKREL with COLOR 255, so its bookings show that value. Null and
    // unlisted types give a null colour.
    QTest::newRow("a listed type") << QVariant(QStringLiteral("TSDAY")) << QVariant(255);
    QTest::newRow("no type") << QVariant() << QVariant();
    QTest::newRow("an unknown type") << QVariant(QStringLiteral("TSNONE")) << QVariant();
  }
  void workReleaseColour() {
    QFETCH(QVariant, type);
    QFETCH(QVariant, colour);
    exec(QStringLiteral("INSERT INTO CFGWORKREL (WORKRELTYPE, DESCRIPTION, COLOR, UNIQUEKEY) VALUES ('TSDAY', 'Day', "
                        "255, 'TSWR1')"));
    addBooking(kBook, kPerson, QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The type is written after the insert, so a null QVariant stores a null WORKRELTYPE.
    exec(QStringLiteral("UPDATE KARROW SET WORKRELTYPE = :T WHERE BOOKNO = :B"), {{"T", type}, {"B", kBook}});
    dm().qryKarrow_MainGrid.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral("AND BOOKNO = 'TSBOOK1'");
    dm().qryKarrow_MainGrid.open();
    const hv::db::Field &f = dm().qryKarrow_MainGrid.fieldByName(QStringLiteral("workrelcolor"));
    // Nullness is compared first, and the integer is compared only when a colour is expected.
    QCOMPARE(f.isNull(), colour.isNull());
    if (!colour.isNull()) QCOMPARE(f.asInteger(), colour.toInt());
  }

  // The booking list's calculated days served, row by row.
  void daysServeOnTheList() {
    // Expected values: booked today gives 0, booked 5 days ago gives 5, and booked 10 days ago but
    // released 7 days ago gives 10 - 7 = 3.
    const QDate today = QDate::currentDate();
    addBooking(kBook, kPerson, QDateTime(today, QTime(0, 0)));
    addBooking(QStringLiteral("TSBOOK2"), QStringLiteral("TSMNI2"), QDateTime(today.addDays(-5), QTime(0, 0)));
    addBooking(QStringLiteral("TSBOOK3"), QStringLiteral("TSMNI3"), QDateTime(today.addDays(-10), QTime(0, 0)));
    exec(QStringLiteral("UPDATE KARROW SET RELDATE = :R WHERE BOOKNO = 'TSBOOK3'"),
         {{"R", QDateTime(today.addDays(-7), QTime(0, 0))}});
    hv::db::DataSet &list = dm().qryKarrow_MainGrid;
    list.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral("AND BOOKNO LIKE 'TSBOOK%'");
    list.open();
    QCOMPARE(list.recordCount(), 3);
    const hv::db::Field &days = list.fieldByName(QStringLiteral("daysserve"));
    // daysserve is computed per row rather than read from a column, and its type is integer.
    QVERIFY(days.calculated());
    QCOMPARE(days.dataType(), hv::db::FieldType::Integer);
    // Any booking not in the map falls back to -1, which fails the comparison.
    const QMap<QString, int> expected = {{kBook, 0}, {QStringLiteral("TSBOOK2"), 5}, {QStringLiteral("TSBOOK3"), 3}};
    const int bookNo = list.fieldByName(QStringLiteral("BOOKNO")).index();
    const int daysServed = days.index();
    // The second pass runs after refresh, so the calculated values must be produced again for the
    // reloaded rows.
    for (int pass = 0; pass < 2; ++pass) {  // as opened, and refreshed
      for (int row = 0; row < list.recordCount(); ++row)
        QCOMPARE(list.valueAt(row, daysServed).toInt(), expected.value(list.valueAt(row, bookNo).toString(), -1));
      QVERIFY(list.locate(QStringLiteral("BOOKNO"), QStringLiteral("TSBOOK2")));
      // MainGridDaysServe reads the current row, which locate has moved to TSBOOK2: 5 days.
      QCOMPARE(dm().MainGridDaysServe(), 5);
      list.refresh();
    }
    list.close();
  }

  // The master configuration's tables the booking side reads, the
  // employees ordered by name without hidden ones and units.
  void turnOnMastCFGTables() {
    // The tables are checked on this separately constructed master configuration module after the
    // booking module's call.
    TdtmMastCfg mast;
    hv::db::Connection emp;
    emp.setConnectionString(s->suite().connectionString(QStringLiteral("EMPMAST")));
    hv::test::ownSql([&] {
      // Four employees share one last name: one is hidden, one is a unit, and two are shown (ZED
      // and ABLE).
      emp.execute(QStringLiteral(
          "INSERT INTO EMPMAST (PERNO, LNAME, FNAME, MNAME, HIDE, ISAPPARATUS, UNIQUEKEY) VALUES "
          "('TS901', 'AAATEST', 'HIDDEN', '', 1, 0, 'TSEMPHIDDEN00000000001'),"
          "('TS902', 'AAATEST', 'UNIT', '', 0, 1, 'TSEMPUNIT0000000000001'),"
          "('TS903', 'AAATEST', 'ZED', '', 0, 0, 'TSEMPSHOWN000000000001'),"
          "('TS904', 'AAATEST', 'ABLE', '', 0, 0, 'TSEMPSHOWN000000000002')"));
    });
    dm().TurnOnMastCFGTables();
    for (hv::db::DataSet *t : {static_cast<hv::db::DataSet *>(&mast.tblCFGLOGO),
                               static_cast<hv::db::DataSet *>(&mast.tblEmpMast),
                               static_cast<hv::db::DataSet *>(&mast.tblCFGAGNCY),
                               static_cast<hv::db::DataSet *>(&mast.tblCfgChoices)})
      QVERIFY2(t->active(), qPrintable(t->name()));
    QStringList tests;
    hv::db::DataSet &e = mast.tblEmpMast;
    // Walks the whole employee table. No row may be hidden or a unit, and within the shared last
    // name, ABLE must come before ZED.
    for (e.first(); !e.eof(); e.next()) {
      if (e.fieldByName(QStringLiteral("LNAME")).asString() == QLatin1String("AAATEST"))
        tests << e.fieldByName(QStringLiteral("FNAME")).asString();
      QVERIFY(!e.fieldByName(QStringLiteral("HIDE")).asBoolean());
      QVERIFY(!e.fieldByName(QStringLiteral("ISAPPARATUS")).asBoolean());
    }
    QCOMPARE(tests, (QStringList{"ABLE", "ZED"}));
    const auto scalarEmp = [&emp](const QString &sql) {
      return hv::test::ownSql([&] { return emp.select(sql).rows.front().value(0).toInt(); });
    };
    const int all = scalarEmp(QStringLiteral("SELECT COUNT(*) FROM EMPMAST"));
    const int shown = scalarEmp(QStringLiteral("SELECT COUNT(*) FROM EMPMAST WHERE HIDE = 0 AND ISAPPARATUS = 0"));
    // The database holds rows that the filter excludes, at least the two inserted here, so the
    // equal count below shows the filter is applied.
    QVERIFY(all > shown);
    QCOMPARE(e.recordCount(), shown);
  }

  // One line per call, appended: where, date, time, what.
  void performanceLog() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The log sits next to the test program, named after its base name with "_Performance.log". It
    // is removed before and after the test so that only these two lines are read.
    const QString path = program.absolutePath() + u'/' + program.completeBaseName() + QStringLiteral("_Performance.log");
    QFile::remove(path);
    const QDate day(2026, 12, 13);
    // Each call appends one line, so the two lines come back in call order.
    dm().WritePerformanceLog(day, QTime(9, 5), QStringLiteral("Open booking"), QStringLiteral("Start"));
    dm().WritePerformanceLog(day, QTime(9, 6), QStringLiteral("Open booking"), QStringLiteral("End"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    QFile::remove(path);
    // The expected lines join text, date, time and location with no separator, using the same
    // format helper as the log writer.
    const QString date = hv::sys::formatDateTime(QStringLiteral("ddddd"), QDateTime(day, QTime(0, 0)));
    const auto time = [](int h, int m) {
      // The time part is formatted from a fixed date, so only the hour and minute differ between
      // the two expected lines.
      return hv::sys::formatDateTime(QStringLiteral("t"), QDateTime(QDate(1899, 12, 30), QTime(h, m)));
    };
    QCOMPARE(lines, (QStringList{QStringLiteral("Start") + date + time(9, 5) + QStringLiteral("Open booking"),
                                 QStringLiteral("End") + date + time(9, 6) + QStringLiteral("Open booking")}));
  }
};

QTEST_MAIN(TestKarrowSupport)
#include "test_karrow_support.moc"
