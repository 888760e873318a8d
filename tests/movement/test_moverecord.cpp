// The move record window with its transportation frame, and View Record
// of the main window, through the real windows on a demo suite: enabling
// by rights, juvenile masking, saving, the record lock, adding a movement,
// the audit row and the refresh afterwards, and the calling-module entry.
#include <QTest>

#include "support/testsql.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/forms/jailwindows.h"
#include "movement/dmMove.h"
#include "movement/faTrasportation.h"
#include "movement/fmHalvernRecord.h"
#include "movement/fmKPFROM.h"
#include "movement/fmMoveMainMenu.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;

namespace {

// Booking number and person number of the adult inmate that initTestCase books; every movement,
// keep-from row and expected audit key for the adult uses these two values.
const QString kAdultBook = QStringLiteral("RVBOOK1"), kAdult = QStringLiteral("RVMNI1");
// The juvenile's pair: the booking is stored with JUVENILE = 1 and ADULT = 0, which is what drives
// the masking and the View Record rights in the tests below.
const QString kJuvenileBook = QStringLiteral("RVBOOK2"), kJuvenile = QStringLiteral("RVMNI2");
// Text of the question asked when the scheduled date lies before today; saves checks that it
// appears exactly in the rows that answer it.
const QString kPastDate = QStringLiteral("Move date is in the past, are you sure you want to continue?");

// Runs a select through ownSql and returns the first column of the first row, or an invalid
// QVariant when nothing matches. An invalid value gives 0 from toInt and an empty string from
// toString, so a missing movement reads as 0 or "".
QVariant scalar(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &p = {}) {
  const auto rs = hv::test::ownSql([&] { return c.select(sql, p); });
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

// Text form used for every date and time column written by the seeds. Time-of-day columns carry
// the date 1900-01-01, so 09:30 is written as "1900-01-01 09:30:00".
QString stamp(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

// Drives the record window, its transportation frame and the main window's View Record over one
// demo suite built once in initTestCase. The test functions share the seeded rows, and adultMove1
// and adultMove2 keep whatever an earlier function stored, so some functions reset the columns
// they rely on before they start.
class TestMoveRecord : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  // Destroyed in cleanupTestCase after modules; the suite itself is released only when the test
  // object is destroyed.
  std::unique_ptr<hv::test::ProgramInSuite> program;
  std::unique_ptr<QObject> modules;
  // A separate connection to the jail database. It seeds rows, plays the other workstation's
  // writes and reads back what was stored, outside the windows' datasets.
  hv::db::Connection jail;
  // Id and description of the facility with the lowest id, read once. Every seeded booking and
  // movement is placed there, and addTransportationRecord expects it in FACICODE.
  QString facility, facilityDesc;
  // Unique keys of the three seeded movements, as addMove builds them.
  QString adultMove1, adultMove2, juvenileMove;

  // Opens the main window as `user` at `level`. Closing the facility table first makes opening the
  // window ask for a facility; the 10 ms poll then finds the visible LookupDialog, picks record 0
  // and accepts it. The poll stops itself, so it answers only once.
  std::unique_ptr<TfrmHalvernMainMenu> openMain(const QString &user, const QString &level = QStringLiteral("FA")) {
    if (dtmJAILCFG->tblCFGFACI.active()) dtmJAILCFG->tblCFGFACI.close();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
      auto *dialog = qobject_cast<hv::ui::LookupDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll.stop();
      dtmJAILCFG->tblCFGFACI.setRecNo(0);
      dialog->accept();
    });
    // Started before the window is built, so the poll is already running in whatever modal loop
    // the construction opens.
    poll.start();
    auto w = std::make_unique<TfrmHalvernMainMenu>(QStringList{user, level});
    w->show();
    QTest::qWaitForWindowExposed(w.get());
    // Button 4 of the time-window group lists all movements, so movements seeded 30 to 50 days
    // ahead are in the list for selectMove.
    w->rgLastXTimeItems->button(4)->click();  // all movements
    return w;
  }
  // Moves the main list's current row to the movement. A failed locate records the failure and
  // returns only from this helper, so the caller keeps running.
  void selectMove(const QString &key) { QVERIFY(dtmMove->qryMove.locate(QStringLiteral("UNIQUEKEY"), key)); }

  // Inserts a pending outgoing movement due daysAhead days from today at 09:30 and returns its
  // key. For book RVBOOK1 and number 2 the key is "RVMOVERVBOOK12" and MOVENO is "MOV0002": the
  // number is padded to four digits. The entry date is today at 08:00, and COMMENTS starts as
  // 'first comments'.
  QString addMove(const QString &book, const QString &mni, int number, int daysAhead, const QString &dest) {
    const QString key = QStringLiteral("RVMOVE%1%2").arg(book).arg(number);
    const QDateTime when = QDateTime(QDate::currentDate().addDays(daysAhead), QTime(9, 30));
    jail.execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, ECSOID, [DATE], [TIME], SCHMOVDATE, SCHMOVTIME, DEST, "
                                "COMMENTS, FACICODE, FACILITY, MOVETYPE, COMPLETE, CANCELED, UNIQUEKEY) VALUES (:NO, :N, :B, :E, "
                                ":D, :T, :SD, :ST, :DEST, 'first comments', :F, :FD, 'O', 0, 0, :K)"),
                 {{"NO", QStringLiteral("MOV%1").arg(number, 4, 10, QChar(u'0'))},
                  {"N", number},
                  {"B", book},
                  {"E", mni},
                  {"D", stamp(QDateTime(QDate::currentDate(), QTime(0, 0)))},
                  {"T", stamp(QDateTime(QDate(1900, 1, 1), QTime(8, 0)))},
                  {"SD", stamp(QDateTime(when.date(), QTime(0, 0)))},
                  {"ST", stamp(QDateTime(QDate(1900, 1, 1), when.time()))},
                  {"DEST", dest},
                  {"F", facility},
                  {"FD", facilityDesc},
                  {"K", key}});
    return key;
  }
  // Inserts a booking; JUVENILE and ADULT are always opposite. The unique key is "KEY" followed by
  // the booking number, e.g. "KEYRVBOOK1".
  void addBooking(const QString &book, const QString &mni, bool juvenile, const QString &last) {
    jail.execute(QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, FACILITY, CELLNO, JUVENILE, "
                                "ADULT, NAMERELEAS, ESCAPERISK, SUICIDEW, MEDICATION, UNIQUEKEY) VALUES (:B, :E, :L, 'ANN', 'Q', "
                                ":F, :FD, 'A-1', :J, :A, 0, 1, 0, 1, :K)"),
                 {{"B", book}, {"E", mni}, {"L", last}, {"F", facility}, {"FD", facilityDesc}, {"J", int(juvenile)},
                  {"A", int(!juvenile)}, {"K", QStringLiteral("KEY") + book}});
  }
  // Inserts a keep-from entry on book/mni's list naming otherBook/other. LNAME holds the named
  // person's last name, which is what the grid and the detail dialog show.
  void addKeepFrom(const QString &key, const QString &book, const QString &mni, const QString &otherBook, const QString &other,
                   const QString &last) {
    jail.execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, CELLNO, "
                                "KPFROM_COMMENTS, UNIQUEKEY) VALUES (:B, :E, :OB, :O, :L, 'ANN', 'Q', :FD, 'A-1', 'keep apart', :K)"),
                 {{"B", book}, {"E", mni}, {"OB", otherBook}, {"O", other}, {"L", last}, {"FD", facilityDesc}, {"K", key}});
  }
  // A record window on a movement, shown (not modally) for `user`.
  std::unique_ptr<TfrmHalvernRecord> recordWindow(const QString &key, const QString &user = QStringLiteral("DEMO_FA"),
                                                  const QString &book = kAdultBook, const QString &mni = kAdult) {
    // Builds the request the window is initialized from: the movement key, the inmate's booking
    // and person numbers, and the user whose rights decide what the frame enables.
    auto w = std::make_unique<TfrmHalvernRecord>();
    TMoveRecordRequest r;
    r.UniqueKey = key;
    r.BookNo = book;
    r.MNINo = mni;
    r.MoveNo = QStringLiteral("MOV0002");
    r.UserName = user;
    w->Initialize(r);
    w->show();
    QTest::qWaitForWindowExposed(w.get());
    return w;
  }
  // The transportation frame inside the record window, where the edit actions, the data controls
  // and the movement's dataset live.
  TfraTrasportation &frame(TfrmHalvernRecord &w) { return *w.fraTrasportation1; }
  // Clicks the button that bears `caption`. Action::updateAll runs first so the actions recompute
  // their enabled state from the current dataset state; a disabled button fails the check instead
  // of being clicked without effect.
  void click(QWidget *w, const QString &caption) {
    QAbstractButton *b = hv::test::findButton(w, caption);
    QVERIFY2(b, qPrintable(caption));
    hv::ui::Action::updateAll();
    QVERIFY2(b->isEnabled(), qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Sets the scheduled date in the frame's dataset, which must already be in edit. A negative
  // count such as -1 puts it in the past and makes the save ask the kPastDate question; 2 or 3
  // days ahead asks nothing.
  void scheduleDaysAhead(TfraTrasportation &f, int days) {
    f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("SCHMOVDATE"))
        .setValue(QDateTime(QDate::currentDate().addDays(days), QTime(0, 0)));
  }
  // Reads one column of the stored movement; the column name is pasted into the SQL text. A
  // deleted movement gives an empty string.
  QString stored(const QString &column, const QString &key) {
    return scalar(jail, QStringLiteral("SELECT %1 FROM KRMOVE WHERE UNIQUEKEY = :K").arg(column), {{"K", key}}).toString();
  }
  // Counts tables in tempdb whose names begin with "##LOCK-". The tests expect 0 once a window is
  // gone, so no record lock is left behind.
  int lockTables() {
    hv::db::Connection temp;
    temp.setConnectionString(suite->connectionString(QStringLiteral("tempdb")));
    return scalar(temp, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE '##LOCK-%'")).toInt();
  }

 private slots:
  // Builds the demo suite and the movement data modules, then seeds two bookings, three movements
  // and a keep-from pair. The order matters: the facility must be read before the inserts that use
  // it.
  void initTestCase() {
    hv::schema::DemoSize size = hv::test::TempSuite::defaultDemoSize();
    // A null time for `now`, as in the marking tests, where it places the demo around the present.
    size.now = QDateTime();
    suite = std::make_unique<hv::test::TempSuite>(hv::test::TempSuite::Demo, size);
    program = std::make_unique<hv::test::ProgramInSuite>(*suite);
    modules = std::make_unique<QObject>();
    CreateMovementDataModules(modules.get());
    jail.setConnectionString(suite->jailConnectionString());
    // Takes the facility with the lowest id. front() needs at least one facility row in the demo
    // data.
    const auto f = jail.select(QStringLiteral("SELECT TOP 1 FACILITYID, FACILITYDESC FROM CFGFACI ORDER BY FACILITYID"));
    facility = f.rows.front().value(0).toString();
    facilityDesc = f.rows.front().value(1).toString();
    addBooking(kAdultBook, kAdult, false, QStringLiteral("ADULTMAN"));
    addBooking(kJuvenileBook, kJuvenile, true, QStringLiteral("YOUNGSTER"));
    // Numbers 1 and 2 give the adult MOV0001 and MOV0002. The caption "Transportation Record #
    // [MOV0001]" and the next number MOV0003 in addTransportationRecord follow from them.
    adultMove1 = addMove(kAdultBook, kAdult, 1, 30, QStringLiteral("COURT"));
    adultMove2 = addMove(kAdultBook, kAdult, 2, 31, QStringLiteral("COURT"));
    juvenileMove = addMove(kJuvenileBook, kJuvenile, 1, 32, QStringLiteral("COURT"));
    // The adult's list names the juvenile; the juvenile's names the adult.
    addKeepFrom(QStringLiteral("RVKPF1"), kAdultBook, kAdult, kJuvenileBook, kJuvenile, QStringLiteral("YOUNGSTER"));
    // Each inmate's list names the other, so each record window shows exactly one keep-from row.
    addKeepFrom(QStringLiteral("RVKPF2"), kJuvenileBook, kJuvenile, kAdultBook, kAdult, QStringLiteral("ADULTMAN"));
  }
  // The data modules go before the program; the suite is released afterwards, with the test
  // object.
  void cleanupTestCase() {
    modules.reset();
    program.reset();
  }

  // One row per case of the rights and the row's juvenile flag. Only a juvenile row viewed by a
  // user without the juvenile right disables View Record.
  void viewRecordEnabling_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("juvenileRow");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("juvenile, right to see") << "DEMO_FA" << true << true;
    QTest::newRow("juvenile, no right") << "DEMO_NOJUV" << true << false;
    QTest::newRow("adult, no juvenile right") << "DEMO_NOJUV" << false << true;
  }
  void viewRecordEnabling() {
    QFETCH(QString, user);
    QFETCH(bool, juvenileRow);
    QFETCH(bool, enabled);
    auto w = openMain(user);
    selectMove(juvenileRow ? juvenileMove : adultMove1);
    // update() recomputes the action's enabled state for the row just selected; without it
    // isEnabled would reflect the previous row.
    w->actViewRecord->update();
    QCOMPARE(w->actViewRecord->isEnabled(), enabled);
  }

  // The last column is the expected value of "run level other than FA, or inmate flagged released"
  // after InitializeMoveRecordSecurity. For example, "view-only" expects true, while "released
  // inmate still editable" expects false although it passes released = true.
  void editingByRights_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("callerIsKarrow");
    QTest::addColumn<bool>("canEdit");
    QTest::addColumn<bool>("keepFromViewOnly");
    QTest::newRow("edit right") << "DEMO_FA" << false << false << false << true << false;
    QTest::newRow("released inmate still editable") << "DEMO_FA" << false << true << false << true << false;
    QTest::newRow("view-only") << "DEMO_FA" << true << false << false << false << true;
    QTest::newRow("limited officer") << "DEMO_LA" << false << false << false << false << true;
    // DEMO_NOJUV holds the movement rights but not the booking side's.
    QTest::newRow("booking side without its run right") << "DEMO_NOJUV" << false << false << true << false << false;
  }
  // Security is applied directly to the frame with the row's flags rather than through the
  // window's request. Whatever the rights, Save So Far and the info group stay disabled, because
  // no edit has begun.
  void editingByRights() {
    QFETCH(QString, user);
    QFETCH(bool, viewOnly);
    QFETCH(bool, released);
    QFETCH(bool, callerIsKarrow);
    QFETCH(bool, canEdit);
    QFETCH(bool, keepFromViewOnly);
    auto w = recordWindow(adultMove1, user);
    frame(*w).InitializeMoveRecordSecurity(user, released, viewOnly, callerIsKarrow);
    hv::ui::Action::updateAll();
    QCOMPARE(frame(*w).actEditMove->isEnabled(), canEdit);
    QCOMPARE(frame(*w).FHalvernRunAccessLevel != QLatin1String("FA") || frame(*w).FInmateIsRelease, keepFromViewOnly);
    QVERIFY(!frame(*w).actSaveSoFar->isEnabled());
    QVERIFY(!frame(*w).gbInfo->isEnabled());
  }

  // With `masked` true, every cell of the juvenile's entry must hide its value.
  void juvenileOnTheListIsMasked_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("masked");
    QTest::newRow("no juvenile right") << "DEMO_NOJUV" << true;
    QTest::newRow("juvenile right") << "DEMO_FA" << false;
  }
  // A masked cell shows "[JUVENILE]", except FACILITY, which shows empty. The same text is
  // returned for EditRole, so copying the row gives nothing more, and RawValueRole returns no
  // value at all.
  void juvenileOnTheListIsMasked() {
    QFETCH(QString, user);
    QFETCH(bool, masked);
    // An adult inmate whose list names a juvenile.
    auto w = recordWindow(adultMove1, user);
    TfraTrasportation &f = frame(*w);
    hv::ui::DataSetModel *m = f.dgrdKeepFrom->dataModel();
    // The single row seeded as RVKPF1 on the adult's list.
    QCOMPARE(m->rowCount(), 1);
    for (int c = 0; c < m->columnCount(); ++c) {
      const QString field = m->column(c).fieldName;
      const QString expected = !masked ? f.qryInmateKeepFromList.fieldByName(field).asString()
                                       : field == QLatin1String("FACILITY") ? QString() : QStringLiteral("[JUVENILE]");
      // What the grid shows and what a copy of the row takes.
      QCOMPARE(m->data(m->index(0, c), Qt::DisplayRole).toString(), expected);
      QCOMPARE(m->data(m->index(0, c), Qt::EditRole).toString(), expected);
      if (masked) QVERIFY(!m->data(m->index(0, c), hv::ui::DataSetModel::RawValueRole).isValid());
    }
    hv::ui::Action::updateAll();
    QCOMPARE(f.actViewKeepFromDetail->isEnabled(), !masked);
    QCOMPARE(f.mmoKeepFromComments->isVisibleTo(w.get()), !masked);
    // The juvenile's own list names the adult: hidden as well, the pair
    // holds a juvenile.
    auto j = recordWindow(juvenileMove, user, kJuvenileBook, kJuvenile);
    hv::ui::DataSetModel *jm = frame(*j).dgrdKeepFrom->dataModel();
    QCOMPARE(jm->data(jm->index(0, jm->columnOfField(QStringLiteral("LNAME")))).toString(),
             masked ? QStringLiteral("[JUVENILE]") : QStringLiteral("ADULTMAN"));
    hv::ui::Action::updateAll();
    QCOMPARE(frame(*j).actViewKeepFromDetail->isEnabled(), !masked);
  }

  // Full access opens the keep-from dialog editable; the limited run level opens it read-only,
  // with the picture change disabled.
  void keepFromDetailsOpenFromTheList_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("editable");
    QTest::newRow("runs the module with full access") << "DEMO_FA" << true;
    QTest::newRow("limited run level: view-only") << "DEMO_LA" << false;
  }
  // The modal handler reads the dialog's name, read-only state and picture action, then closes it.
  // The starting values make the comparisons fail when no dialog opens: shown stays empty, and
  // readOnly and pictureEnabled are both true.
  void keepFromDetailsOpenFromTheList() {
    QFETCH(QString, user);
    QFETCH(bool, editable);
    auto w = recordWindow(adultMove1, user);
    TfraTrasportation &f = frame(*w);
    QString shown;
    bool readOnly = true, pictureEnabled = true;
    hv::test::whenModal([&](QWidget *m) {
      auto *d = qobject_cast<TfrmKPFROM *>(m);
      if (!d) return;
      hv::ui::Action::updateAll();
      shown = d->edtLastName->text();
      readOnly = d->redKeepFromComments->isReadOnly();
      pictureEnabled = d->actChangeKeepFromMNIPicture->isEnabled();
      QTest::mouseClick(d->bbClose, Qt::LeftButton);
    }, w.get());
    // A double click on the entry, as the button does.
    const QRect cell = f.dgrdKeepFrom->visualRect(f.dgrdKeepFrom->model()->index(0, 2));
    QTest::mouseClick(f.dgrdKeepFrom->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f.dgrdKeepFrom->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(shown, QStringLiteral("YOUNGSTER"));
    QCOMPARE(readOnly, !editable);
    QCOMPARE(pictureEnabled, editable);
  }

  // The flags are exclusive in the edit: ticking one box clears the other box and its field. The
  // cancel at the end drops the edit, but the UPDATE before it leaves adultMove1 stored as
  // cancelled for the functions that follow.
  void completedAndCanceledExcludeEachOther() {
    jail.execute(QStringLiteral("UPDATE KRMOVE SET CANCELED = 1, COMPLETE = 0 WHERE UNIQUEKEY = :K"), {{"K", adultMove1}});
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.dbChkCanceled->isChecked());
    QTest::mouseClick(f.dbchkCompleted, Qt::LeftButton);
    QVERIFY(f.dbchkCompleted->isChecked());
    QVERIFY(!f.dbChkCanceled->isChecked());
    QVERIFY(!f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("CANCELED")).asBoolean());
    QTest::mouseClick(f.dbChkCanceled, Qt::LeftButton);
    QVERIFY(f.dbChkCanceled->isChecked());
    QVERIFY(!f.dbchkCompleted->isChecked());
    QVERIFY(!f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("COMPLETE")).asBoolean());
    f.qrySelectedInmateMoveRecord.cancel();
  }

  // After Save So Far the window stays open for more changes. Another
  // workstation then changes a field a control takes along (the flag the
  // other one clears, the city and state a court brings) or the field a
  // list sets itself (the vehicle, chosen with the keys in the open
  // list): the control's edit rests on them as shown, so it is refused
  // once, nothing is
  // stored over the other workstation's values, and the window shows
  // them.
  void controlAfterSaveSoFarRestsOnTheMovementAsShown_data() {
    // Name of the control the officer uses: a check box, the court list or the vehicle list.
    QTest::addColumn<QString>("control");
    // A SET clause pasted into the other workstation's UPDATE.
    QTest::addColumn<QString>("elsewhere");  // the other workstation's UPDATE
    QTest::addColumn<QString>("column");     // the column it changed
    QTest::addColumn<QString>("theirs");     // its value
    QTest::newRow("Completed over a cancel") << "Completed" << "CANCELED = 1" << "CANCELED" << "1";
    QTest::newRow("Canceled over a completion") << "Canceled" << "COMPLETE = 1" << "COMPLETE" << "1";
    QTest::newRow("court over its city") << "Court" << "CITY = 'ELSEWHERE'" << "CITY" << "ELSEWHERE";
    // For the vehicle, `theirs` is also what the list must show once the keyed choice is refused.
    QTest::newRow("vehicle keyed over another") << "Vehicle" << "VEHICLE = 'VAN 2'" << "VEHICLE" << "VAN 2";
  }
  // The officer saves once, the other workstation then writes, and the officer's next control edit
  // must be refused with the row-changed message. The stored value stays the other workstation's,
  // the window shows it, and no audit row is added.
  void controlAfterSaveSoFarRestsOnTheMovementAsShown() {
    QFETCH(QString, control);
    QFETCH(QString, elsewhere);
    QFETCH(QString, column);
    QFETCH(QString, theirs);
    // Resets the flags, court, city and state, so every data row starts from the same stored
    // movement, whatever earlier functions left there.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 0, CANCELED = 0, COURT = NULL, CITY = NULL, STATE = NULL "
                                "WHERE UNIQUEKEY = :K"),
                 {{"K", adultMove1}});
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    // Three days ahead, so the first save asks no past-date question and the responder can require
    // silence.
    scheduleDaysAhead(f, 3);
    {
      ScopedMessageResponder none;
      click(w.get(), QStringLiteral("Save So Far"));
      QCOMPARE(none.texts(), QStringList{});
    }
    // After Save So Far the frame is either out of edit or its dataset is back in Browse, so the
    // next control change starts a new edit.
    QVERIFY(!f.Editing() || f.qrySelectedInmateMoveRecord.state() == hv::db::DataSetState::Browse);
    jail.execute(QStringLiteral("UPDATE KRMOVE SET %1 WHERE UNIQUEKEY = :K").arg(elsewhere), {{"K", adultMove1}});
    // Audit rows other than View Move Record (event 19); their count must not grow when the edit
    // is refused.
    const QString audit = QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT <> 19");
    const int auditBefore = scalar(jail, audit).toInt();
    ScopedMessageResponder boxes;
    if (control == QLatin1String("Court")) {
      QVERIFY(f.cboCourt->isEnabled());
      // Picks the second court, whose choice brings its city and state along.
      f.cboCourt->pick(1);
    } else if (control == QLatin1String("Vehicle")) {
      // Chosen with the keys in the open list: Down to another vehicle,
      // Enter.
      QVERIFY(f.cboVehicle->isEnabled());
      f.cboVehicle->setFocus();
      // Alt+Down opens the drop-down list. Down then moves at least once, and further while the
      // row still shows the other workstation's vehicle, so the choice always differs from
      // `theirs`.
      QTest::keyClick(f.cboVehicle, Qt::Key_Down, Qt::AltModifier);
      QTRY_VERIFY(f.cboVehicle->listView()->isVisible());
      QTableView *list = f.cboVehicle->listView();
      const auto at = [&] { return f.cboVehicle->listModel()->displayText(list->currentIndex().row(), 0); };
      QTest::keyClick(list, Qt::Key_Down);
      while (at() == theirs) QTest::keyClick(list, Qt::Key_Down);
      QVERIFY(!at().isEmpty());
      // Return takes the highlighted vehicle. The 100 ms event loop lets the resulting edit post
      // before the checks.
      QTest::keyClick(list, Qt::Key_Return);
      hv::test::runEventLoop(100);
      QVERIFY(!list->isVisible());
      // The keyed choice leaves no edit open, and the combo shows the stored "VAN 2" rather than
      // the row picked.
      QCOMPARE(f.qrySelectedInmateMoveRecord.state(), hv::db::DataSetState::Browse);
      QCOMPARE(f.cboVehicle->currentText(), theirs);
    } else {
      QCheckBox *box = control == QLatin1String("Completed") ? f.dbchkCompleted : f.dbChkCanceled;
      QVERIFY(box->isEnabled());
      QTest::mouseClick(box, Qt::LeftButton);
    }
    // A check box or court change can leave the dataset in edit; Save So Far then posts it, which
    // is where the refusal comes.
    if (f.qrySelectedInmateMoveRecord.state() != hv::db::DataSetState::Browse) click(w.get(), QStringLiteral("Save So Far"));
    QCOMPARE(boxes.texts(), QStringList{hv::db::rowChangedMessage()});
    QCOMPARE(stored(column, adultMove1), theirs);
    // Boolean fields read as "true" through asString, so a stored "1" is compared with "TRUE"
    // after toUpper; text columns compare as they are.
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(column).asString().toUpper(),
             theirs == QLatin1String("1") ? QStringLiteral("TRUE") : theirs);
    if (control == QLatin1String("Completed")) QVERIFY(f.dbChkCanceled->isChecked() && !f.dbchkCompleted->isChecked());
    if (control == QLatin1String("Canceled")) QVERIFY(f.dbchkCompleted->isChecked() && !f.dbChkCanceled->isChecked());
    if (control == QLatin1String("Court")) QCOMPARE(f.edtCity->text(), theirs);
    QCOMPARE(scalar(jail, audit).toInt(), auditBefore);
    // The window is destroyed first, so the lock count checks what remains once it is gone.
    w.reset();
    QCOMPARE(lockTables(), 0);
  }

  // Each row is a button, a schedule offset, and the answer to the past-date question (0 when none
  // is expected). It also says whether a trigger refuses the write and what must be stored and
  // visible afterwards.
  void saves_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<int>("answer");   // to the past-date question, 0: none asked
    QTest::addColumn<bool>("refuse");  // the database refuses the write
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("windowOpen");
    QTest::newRow("so far, past, No") << "Save So Far" << -1 << int(hv::ui::mrNo) << false << false << true;
    QTest::newRow("so far, past, Yes") << "Save So Far" << -1 << int(hv::ui::mrYes) << false << true << true;
    QTest::newRow("so far, future") << "Save So Far" << 3 << 0 << false << true << true;
    QTest::newRow("and exit, past, No") << "Save And Exit" << -1 << int(hv::ui::mrNo) << false << false << true;
    QTest::newRow("and exit, past, Yes") << "Save And Exit" << -1 << int(hv::ui::mrYes) << false << true << false;
    // The refused rows schedule three days ahead, so only the database refusal keeps the comments
    // from being saved.
    QTest::newRow("and exit, failed post") << "Save And Exit" << 3 << 0 << true << false << true;
    QTest::newRow("so far, failed post") << "Save So Far" << 3 << 0 << true << false << true;
  }
  // Appends " and more" to the comments and saves with the row's button. "and exit" closes the
  // window only when the save succeeds; a No to the question or a refused write keeps the window
  // open with the edit intact.
  void saves() {
    QFETCH(QString, button);
    QFETCH(int, daysAhead);
    QFETCH(int, answer);
    QFETCH(bool, refuse);
    QFETCH(bool, saved);
    QFETCH(bool, windowOpen);
    // Rows before this one may have stored "first comments and more"; the reset gives every row
    // the same starting text.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET COMMENTS = 'first comments' WHERE UNIQUEKEY = :K"), {{"K", adultMove2}});
    if (refuse)
      hv::test::ownSql([&] { return jail.execute(QStringLiteral("CREATE TRIGGER refuse_move BEFORE UPDATE ON KRMOVE BEGIN SELECT RAISE(ABORT, 'write refused'); END")); });
    // Dropped with IF EXISTS, so the guard also runs harmlessly in rows that created no trigger.
    auto dropTrigger = qScopeGuard([this] { hv::test::ownSql([&] { return jail.execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_move")); }); });
    auto w = recordWindow(adultMove2);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.gbInfo->isEnabled());
    // While an edit is open the frame's close button acts as Cancel.
    QCOMPARE(f.fraMoveRecordCancelButton->ButtonType(), TButtonType::btCancel);
    f.pgcMovement->setCurrentWidget(f.tsComments);
    f.mmoComments->setFocus();
    // Ctrl+End puts the caret after the existing text, so the typed words make "first comments and
    // more".
    QTest::keyClick(f.mmoComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.mmoComments, QStringLiteral(" and more"));
    scheduleDaysAhead(f, daysAhead);
    // The responder answers the single question with the row's answer, or expects none for a
    // future date.
    ScopedMessageResponder boxes(answer ? QList<int>{answer} : QList<int>{});
    click(w.get(), button);
    // The question appears only for the -1 day rows, exactly those with a non-zero answer.
    QCOMPARE(boxes.texts().contains(kPastDate), answer != 0);
    QCOMPARE(stored(QStringLiteral("COMMENTS"), adultMove2),
             saved ? QStringLiteral("first comments and more") : QStringLiteral("first comments"));
    QCOMPARE(w->isVisible(), windowOpen);
    if (refuse) QVERIFY(boxes.texts().join(u'|').contains(QStringLiteral("write refused")));
    // An unsaved edit survives the No or the refusal with the officer's text, so it can be saved
    // again. Cancel discards it before the next row.
    if (windowOpen && !saved) {
      // The officer's edit is still there, in edit.
      QVERIFY(f.Editing());
      QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("COMMENTS")).asString(),
               QStringLiteral("first comments and more"));
      f.qrySelectedInmateMoveRecord.cancel();
    }
    if (saved && windowOpen) QVERIFY(!f.Editing());
    w.reset();
    QCOMPARE(lockTables(), 0);
  }

  // A save refused because another workstation deleted or changed the
  // movement while it was in edit is news for the officer: told once, in
  // its own words and in a Warning box, naming no handler.
  void saveRefusedToldInItsOwnWords_data() {
    // Two buttons times two changes elsewhere give four rows; addRow fills the button's name into
    // the row title.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("expected");
    const QString gone =
        QStringLiteral("The record was not found: another user has deleted it meanwhile. This change was not saved.");
    const QString changed = QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
    for (const char *button : {"Save So Far", "Save And Exit"}) {
      QTest::addRow("%s, deleted elsewhere", button) << button << "DELETE FROM KRMOVE WHERE UNIQUEKEY = :K" << gone;
      QTest::addRow("%s, changed elsewhere", button)
          << button << "UPDATE KRMOVE SET COMMENTS = 'changed elsewhere' WHERE UNIQUEKEY = :K" << changed;
    }
  }
  // Uses its own movement, number 7 due in five days, so deleting it touches no shared row. The
  // guard deletes it again whether or not the row still exists.
  void saveRefusedToldInItsOwnWords() {
    QFETCH(QString, button);
    QFETCH(QString, elsewhere);
    QFETCH(QString, expected);
    const QString key = addMove(kAdultBook, kAdult, 7, 5, QStringLiteral("REFUSED SAVE"));
    const auto removed = qScopeGuard([&] { jail.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = :K"), {{"K", key}}); });
    auto w = recordWindow(key);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.Editing());
    f.pgcMovement->setCurrentWidget(f.tsComments);
    f.mmoComments->setFocus();
    QTest::keyClick(f.mmoComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.mmoComments, QStringLiteral(" and more"));
    // Another workstation, past this one's lock.
    jail.execute(elsewhere, {{"K", key}});
    ScopedMessageResponder boxes;
    click(w.get(), button);
    // Exactly one message, with the text of the refusal itself, shown as a Warning.
    QCOMPARE(boxes.texts(), QStringList{expected});
    QCOMPARE(boxes.requests().first().kind, hv::ui::MsgKind::Warning);
    // Whether the row was deleted or changed, the officer's "first comments and more" is never
    // stored.
    QVERIFY(stored(QStringLiteral("COMMENTS"), key) != QStringLiteral("first comments and more"));
    if (f.Editing()) f.qrySelectedInmateMoveRecord.cancel();
    w.reset();
    QCOMPARE(lockTables(), 0);
  }

  // Picks the second court and compares against the court table positioned on the same record
  // number.
  void courtPickCopiesCityAndState() {
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    hv::db::DataSet &courts = dtmJAILCFG->tblCFGCOURT;
    QVERIFY(courts.recordCount() > 1);
    f.cboCourt->pick(1);
    // setRecNo(1) positions the court table on the entry that pick(1) chose, so its fields can be
    // read for comparison.
    courts.setRecNo(1);
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("COURT")).asString(),
             courts.fieldByName(QStringLiteral("COURT")).asString());
    QCOMPARE(f.qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("CITY")).asString(),
             courts.fieldByName(QStringLiteral("CITY")).asString());
    // The state is checked through its edit field rather than through the dataset.
    QCOMPARE(f.edtState->text(), courts.fieldByName(QStringLiteral("STATE")).asString());
    f.qrySelectedInmateMoveRecord.cancel();
  }

  // Emptying the court (Delete or Backspace in its list) takes along the
  // city and state its choice brought: no court's city stays without it.
  void courtEmptiedTakesItsCityAndState_data() {
    // The key pressed in the court list, stored as an int for the data table.
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
  }
  // A court is picked first so the city is non-empty before the key clears the court. The cancel
  // at the end writes nothing.
  void courtEmptiedTakesItsCityAndState() {
    QFETCH(int, key);
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    click(w.get(), QStringLiteral("Edit Transportation"));
    f.cboCourt->pick(1);
    hv::db::DataSet &m = f.qrySelectedInmateMoveRecord;
    QVERIFY(!m.fieldByName(QStringLiteral("CITY")).asString().isEmpty());
    f.cboCourt->setFocus();
    QTest::keyClick(f.cboCourt, Qt::Key(key));
    QVERIFY(m.fieldByName(QStringLiteral("COURT")).asString().isEmpty());
    QVERIFY2(m.fieldByName(QStringLiteral("CITY")).asString().isEmpty(), qPrintable(m.fieldByName(QStringLiteral("CITY")).asString()));
    QVERIFY2(m.fieldByName(QStringLiteral("STATE")).asString().isEmpty(), qPrintable(m.fieldByName(QStringLiteral("STATE")).asString()));
    QVERIFY(f.edtCity->text().isEmpty());
    QVERIFY(f.edtState->text().isEmpty());
    m.cancel();
  }

  // A second connection opens the movement and puts it in edit, which holds its record lock. Edit
  // Transportation must then fail with one message that names the action procedure, and leave the
  // frame out of edit.
  void lockHeldElsewhere() {
    hv::db::Connection other;
    other.setConnectionString(suite->jailConnectionString());
    TNvMSQuery holder;
    holder.setConnection(&other);
    holder.setSqlText(QStringLiteral("SELECT M.COMMENTS, M.UNIQUEKEY FROM KRMOVE M WHERE M.UNIQUEKEY = '%1'").arg(adultMove1));
    holder.open();
    holder.edit();
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    ScopedMessageResponder boxes;
    click(w.get(), QStringLiteral("Edit Transportation"));
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY2(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfraTrasportation.actEditMoveExecute")),
             qPrintable(boxes.texts().first()));
    QVERIFY(!f.Editing());
    QVERIFY(!f.gbInfo->isEnabled());
    // Cancelling the holder's edit releases the lock for the functions that follow.
    holder.cancel();
  }

  // Adds a movement through the frame. A No to the question adds nothing; a Yes opens the new
  // movement in edit with the next number for the booking. Its first save stores the fields
  // checked below.
  void addTransportationRecord() {
    // Officer name on the booking side's module, set before the window is built.
    dtmKarrow->xsKRUserName = QStringLiteral("DEMO_FA");  // the booking side's officer
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    QString number, key;
    {
      ScopedMessageResponder boxes({hv::ui::mrNo});
      QVERIFY(!f.AddTransportationRecord(kAdultBook, kAdult, facility, facilityDesc, number, key));
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Add new MOVE record?")});
    }
    const int before = scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :B"), {{"B", kAdultBook}}).toInt();
    // The adult's two seeded movements; rows added by earlier functions for this booking have been
    // deleted again.
    QCOMPARE(before, 2);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    // Set one second back, because the stored entry time has whole seconds only.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(f.AddTransportationRecord(kAdultBook, kAdult, facility, facilityDesc, number, key));
    // The next number after MOV0001 and MOV0002.
    QCOMPARE(number, QStringLiteral("MOV0003"));
    QVERIFY(f.Editing());
    hv::ui::Action::updateAll();
    QVERIFY(f.actSaveSoFar->isEnabled());
    scheduleDaysAhead(f, 2);
    click(w.get(), QStringLiteral("Save So Far"));
    const auto rs = jail.select(QStringLiteral("SELECT MOVENO, MOVEINT, COMPLETE, CANCELED, MOVETYPE, ECSOID, FACICODE, CreatedByFKey, "
                                               "[DATE], [TIME], TRANSREQ FROM KRMOVE WHERE UNIQUEKEY = :K"),
                                {{"K", key}});
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    QCOMPARE(r[0].toString(), QStringLiteral("MOV0003"));
    QCOMPARE(r[1].toInt(), 3);
    QCOMPARE(r[2].toInt(), 0);
    QCOMPARE(r[3].toInt(), 0);
    QCOMPARE(r[4].toString(), QStringLiteral("O"));
    QCOMPARE(r[5].toString(), kAdult);
    QCOMPARE(r[6].toString(), facility);
    // CreatedByFKey must be the employee master's unique key for the personnel number of the
    // DEMO_FA login.
    QCOMPARE(r[7].toString(), scalar(jail, QStringLiteral("SELECT UniqueKey FROM EMPMAST.dbo.EMPMAST WHERE PERNO = :P"),
                                     {{"P", dtmAccess->GetLoginPERNO(QStringLiteral("DEMO_FA"))}})
                                  .toString());
    QCOMPARE(QDateTime::fromString(r[8].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(), QDate::currentDate());
    // The entry time must fall between one second before the call and one second after the checks.
    const QDateTime entered = QDateTime::fromString(r[9].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY2(entered >= start && entered <= QDateTime::currentDateTime().addSecs(1), qPrintable(r[9].toString()));
    // Transportation required: stored as not required, never left empty.
    QVERIFY(!r[10].isNull());
    QCOMPARE(r[10].toInt(), 0);
    QVERIFY(!boxes.texts().contains(kPastDate));
  }

  // The officer's own save leaves a new movement as the window shows it
  // (its moment of entry is stored to the second): his next Edit
  // Transportation begins without a word, and its save stores his comments.
  void newMovementEditedAgainAfterItsSave() {
    // After the officer's own first save, a second Edit Transportation must start without any
    // message. The new movement has no comments, so the typed text is the whole stored value.
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    QString number, key;
    {
      ScopedMessageResponder boxes({hv::ui::mrYes});
      QVERIFY(f.AddTransportationRecord(kAdultBook, kAdult, facility, facilityDesc, number, key));
    }
    scheduleDaysAhead(f, 2);
    ScopedMessageResponder boxes;
    click(w.get(), QStringLiteral("Save So Far"));
    click(w.get(), QStringLiteral("Edit Transportation"));
    QVERIFY(f.Editing());
    f.pgcMovement->setCurrentWidget(f.tsComments);
    f.mmoComments->setFocus();
    QTest::keyClicks(f.mmoComments, QStringLiteral("edited again"));
    click(w.get(), QStringLiteral("Save So Far"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(stored(QStringLiteral("COMMENTS"), key), QStringLiteral("edited again"));
    QCOMPARE(lockTables(), 0);
  }

  // The number shown when the movement is added is only provisional. If another workstation stores
  // that number first, the save takes the next free one. For example, with a highest MOVEINT of 4
  // the window shows MOV0005; the other workstation takes 5, the officer's row is stored as 6 /
  // MOV0006, and only one row holds 5.
  void newMovementNumberTakenWhenWritten() {
    auto w = recordWindow(adultMove1);
    TfraTrasportation &f = frame(*w);
    QString number, key;
    ScopedMessageResponder boxes({hv::ui::mrYes});
    // The expected number is the highest MOVEINT for the booking plus one, read before the add.
    const int next = scalar(jail, QStringLiteral("SELECT MAX(MOVEINT) FROM KRMOVE WHERE BOOKNO = :B"), {{"B", kAdultBook}}).toInt() + 1;
    QVERIFY(f.AddTransportationRecord(kAdultBook, kAdult, facility, facilityDesc, number, key));
    QCOMPARE(number, QStringLiteral("MOV%1").arg(next, 4, 10, QChar(u'0')));
    // Another workstation takes that number meanwhile.
    addMove(kAdultBook, kAdult, next, 40, QStringLiteral("ELSEWHERE"));
    scheduleDaysAhead(f, 2);
    click(w.get(), QStringLiteral("Save So Far"));
    QCOMPARE(stored(QStringLiteral("MOVEINT"), key).toInt(), next + 1);
    QCOMPARE(stored(QStringLiteral("MOVENO"), key), QStringLiteral("MOV%1").arg(next + 1, 4, 10, QChar(u'0')));
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :B AND MOVEINT = :N"),
                    {{"B", kAdultBook}, {"N", next}})
                 .toInt(),
             1);
  }

  // The list is emptied by closing it, appending " AND 1 = 0" to its UserFilter macro and
  // reopening it.
  void viewRecordOnEmptyList() {
    auto w = openMain(QStringLiteral("DEMO_FA"));
    const int views = scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 19")).toInt();
    dtmMove->qryMove.close();
    dtmMove->qryMove.macroByName(QStringLiteral("UserFilter")).value = QStringLiteral(" AND 1 = 0");
    dtmMove->qryMove.open();
    ScopedMessageResponder boxes;
    // Executing the action on an empty list gives one message and writes no event 19 audit row;
    // the refresh timer stays running.
    w->actViewRecord->execute();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There is no record to view.")});
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 19")).toInt(), views);
    QVERIFY(w->MoveRefresh.isActive());
  }

  // An officer who holds the full rights, started by the launching module
  // at the limited level, views the movement and its keep-from entry from
  // the list and changes neither.
  void levelGivenBoundsTheMoveRecord_data() {
    // The access level passed to the main window as the launching module would pass it; the user
    // holds the full rights in both rows.
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("editable");
    QTest::newRow("full level") << "FA" << true;
    QTest::newRow("limited level given") << "LA" << false;
  }
  // The starting values of the flags are the opposite of those expected, so a record window or
  // keep-from dialog that never opens fails the comparisons.
  void levelGivenBoundsTheMoveRecord() {
    QFETCH(QString, level);
    QFETCH(bool, editable);
    auto w = openMain(QStringLiteral("DEMO_FA"), level);
    selectMove(adultMove1);
    bool opened = false, canEdit = !editable, keepFromOpened = false, keepFromReadOnly = editable, pictureEnabled = !editable;
    hv::test::whenModal([&](QWidget *m) {
      auto *rw = qobject_cast<TfrmHalvernRecord *>(m);
      if (!rw) return;
      opened = true;
      TfraTrasportation &f = *rw->fraTrasportation1;
      hv::ui::Action::updateAll();
      canEdit = f.actEditMove->isEnabled();
      // Registered before View Keep From is clicked, so the nested handler meets the keep-from
      // dialog that the click opens over the record window.
      hv::test::whenModal([&](QWidget *d) {
        auto *kp = qobject_cast<TfrmKPFROM *>(d);
        if (kp) {
          keepFromOpened = true;
          hv::ui::Action::updateAll();
          keepFromReadOnly = kp->redKeepFromComments->isReadOnly();
          pictureEnabled = kp->actChangeKeepFromMNIPicture->isEnabled();
          QTest::mouseClick(kp->bbClose, Qt::LeftButton);
        }
      }, rw);
      QTest::mouseClick(hv::test::findButton(rw, QStringLiteral("View Keep From")), Qt::LeftButton);
      // Closes the record window once the keep-from dialog has been closed.
      QTest::mouseClick(f.fraMoveRecordCancelButton->bbButton, Qt::LeftButton);
    });
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnViewRecord")), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(keepFromOpened);
    QCOMPARE(canEdit, editable);
    QCOMPARE(keepFromReadOnly, !editable);
    QCOMPARE(pictureEnabled, editable);
  }

  // Opens the record with Enter in the list. While the window is open, it checks the window's
  // placement and contents and changes the movement elsewhere. After it closes, it checks that the
  // list re-read the movement and that exactly one View Move Record audit row was written.
  void viewRecordWritesItsRowAndRefreshes() {
    auto w = openMain(QStringLiteral("DEMO_FA"));
    // Clears earlier event 19 rows, so the single row expected is this view's.
    jail.execute(QStringLiteral("DELETE FROM JAILTRANSLOG WHERE EVENT = 19"));
    selectMove(adultMove1);
    QString caption;
    bool frameNamesMovement = false, kpFromOpen = false, onScreen = false;
    hv::test::whenModal([&](QWidget *m) {
      auto *rw = qobject_cast<TfrmHalvernRecord *>(m);
      if (!rw) return;
      caption = rw->windowTitle();
      // The whole window, its Close button included, lies on the screen.
      const QRect available = rw->screen()->availableGeometry();
      QWidget *closeButton = rw->fraTrasportation1->fraMoveRecordCancelButton->bbButton;
      onScreen = available.contains(rw->frameGeometry()) &&
                 available.contains(QRect(closeButton->mapToGlobal(QPoint(0, 0)), closeButton->size()));
      frameNamesMovement = rw->fraTrasportation1->qrySelectedInmateMoveRecord.fieldByName(QStringLiteral("UNIQUEKEY")).asString() ==
                           adultMove1;
      // The keep-from query is open while the record window shows; it must be closed again
      // afterwards.
      kpFromOpen = dtmMove->qryKpFrom.active();
      // Changed elsewhere while the window is open.
      jail.execute(QStringLiteral("UPDATE KRMOVE SET DEST = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :K"), {{"K", adultMove1}});
      QTest::mouseClick(rw->fraTrasportation1->fraMoveRecordCancelButton->bbButton, Qt::LeftButton);
    });
    // Enter in the list opens the record, as the button does.
    w->dbgHALVERN->setFocus();
    QTest::keyClick(w->dbgHALVERN, Qt::Key_Return);
    QCOMPARE(caption, QStringLiteral("Transportation Record # [MOV0001]"));
    QVERIFY(onScreen);
    QVERIFY(frameNamesMovement);
    QVERIFY(kpFromOpen);
    QVERIFY(!dtmMove->qryKpFrom.active());
    QVERIFY(w->MoveRefresh.isActive());
    QCOMPARE(dtmMove->qryMove.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), adultMove1);
    QCOMPARE(dtmMove->qryMove.fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("CHANGED ELSEWHERE"));
    // Keys are booking, person and movement number; the notes name the module and the action.
    const auto rs = jail.select(QStringLiteral("SELECT KEY1, KEY2, KEY3, NOTE1, NOTE2, EVENT_TABLE, USER_ID FROM JAILTRANSLOG WHERE EVENT = 19"));
    QCOMPARE(int(rs.rows.size()), 1);
    const auto &r = rs.rows.front();
    QCOMPARE(r[0].toString(), kAdultBook);
    QCOMPARE(r[1].toString(), kAdult);
    QCOMPARE(r[2].toString(), QStringLiteral("MOV0001"));
    QCOMPARE(r[3].toString(), QStringLiteral("Halvern Module"));
    QCOMPARE(r[4].toString(), QStringLiteral("View Move Record"));
    QCOMPARE(r[5].toString(), QStringLiteral("KRMOVE"));
    QCOMPARE(r[6].toString(), QStringLiteral("DEMO_FA"));
    // The seeded booking is not released, so the window's released flag stays false.
    QCOMPARE(w->InmateIsRelease, false);  // the booking is not released
  }

  // Another workstation changes a flag and a text of the movement while
  // its window is open: the officer's edit rests on what the window
  // showed him. He means to tick the box he saw clear and to add to the
  // comments he read; the edit is refused once, the window shows the
  // movement as stored, and nothing is written.
  void editRestsOnTheMovementAsShown() {
    // Sets TRANSREQ to 0 and the comments to their seeded text, as the window will first read
    // them.
    jail.execute(QStringLiteral("UPDATE KRMOVE SET TRANSREQ = 0, COMMENTS = 'first comments' WHERE UNIQUEKEY = :K"),
                 {{"K", adultMove2}});
    auto w = openMain(QStringLiteral("DEMO_FA"));
    selectMove(adultMove2);
    const QString audit = QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT <> 19");
    const int auditBefore = scalar(jail, audit).toInt();
    QStringList told;
    // `editing` starts true and is read back from the frame after the attempt; the checks require
    // it false.
    bool opened = false, editing = true, transReqShown = false;
    QString commentsShown;
    hv::test::whenModal([&](QWidget *m) {
      auto *rw = qobject_cast<TfrmHalvernRecord *>(m);
      if (!rw) return;
      opened = true;
      TfraTrasportation &f = frame(*rw);
      // The other workstation writes after the window has read the movement but before Edit
      // Transportation.
      jail.execute(QStringLiteral("UPDATE KRMOVE SET TRANSREQ = 1, COMMENTS = 'changed elsewhere' WHERE UNIQUEKEY = :K"),
                   {{"K", adultMove2}});
      {
        ScopedMessageResponder boxes;
        click(rw, QStringLiteral("Edit Transportation"));
        // The refusal may come at Edit Transportation or at Save So Far; only in the second case
        // does the officer get to tick and type.
        if (f.Editing()) {
          QTest::mouseClick(f.chkTransReq, Qt::LeftButton);
          f.pgcMovement->setCurrentWidget(f.tsComments);
          f.mmoComments->setFocus();
          QTest::keyClick(f.mmoComments, Qt::Key_End, Qt::ControlModifier);
          QTest::keyClicks(f.mmoComments, QStringLiteral(" and more"));
          click(rw, QStringLiteral("Save So Far"));
        }
        told = boxes.texts();
      }
      editing = f.Editing();
      transReqShown = f.chkTransReq->isChecked();
      commentsShown = f.mmoComments->toPlainText();
      // Any edit left open is cancelled before the window is closed.
      if (editing) f.qrySelectedInmateMoveRecord.cancel();
      QTest::mouseClick(f.fraMoveRecordCancelButton->bbButton, Qt::LeftButton);
    });
    w->actViewRecord->execute();
    QVERIFY(opened);
    QCOMPARE(stored(QStringLiteral("TRANSREQ"), adultMove2).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("COMMENTS"), adultMove2), QStringLiteral("changed elsewhere"));
    QCOMPARE(told, QStringList{hv::db::rowChangedMessage()});
    QVERIFY(!editing);
    QVERIFY(transReqShown);
    QCOMPARE(commentsShown, QStringLiteral("changed elsewhere"));
    QCOMPARE(scalar(jail, audit).toInt(), auditBefore);
    QCOMPARE(lockTables(), 0);
  }

  // A movement another workstation deleted before it is opened: told by
  // the window that cannot read it, no window, and no "View Move Record"
  // row for a view that did not happen.
  void viewRecordOfAMovementGoneWritesNoRow() {
    // Adds movement 9, due fifty days ahead, and calls the refresh handler directly so the list
    // holds it before it is selected.
    auto w = openMain(QStringLiteral("DEMO_FA"));
    const QString gone = addMove(kAdultBook, kAdult, 9, 50, QStringLiteral("GONE SOON"));
    w->MoveRefreshTimer();
    selectMove(gone);
    // Clears the view rows, so the count afterwards must stay 0.
    jail.execute(QStringLiteral("DELETE FROM JAILTRANSLOG WHERE EVENT = 19"));
    // Another workstation deletes the movement before it is opened.
    jail.execute(QStringLiteral("DELETE FROM KRMOVE WHERE UNIQUEKEY = :K"), {{"K", gone}});
    ScopedMessageResponder boxes;
    // Exactly one message, ending with the name of the frame's read procedure. The list is then
    // refreshed without the deleted movement, and the keep-from query stays closed.
    w->actViewRecord->execute();
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY2(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfraTrasportation.InitializeMoveRecordForViewing")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 19")).toInt(), 0);
    QVERIFY(!dtmMove->qryMove.locate(QStringLiteral("UNIQUEKEY"), gone));  // the list was refreshed
    QVERIFY(w->MoveRefresh.isActive());
    QVERIFY(!dtmMove->qryKpFrom.active());
  }

  // The arguments are booking number, user name and calling module; each row empties or alters one
  // of them.
  void halvernExecuteRefusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no user name") << QStringList{kAdultBook, "", "KARROW"} << "Halvern: UserName has empty value...";
    QTest::newRow("no caller") << QStringList{kAdultBook, "DEMO_FA", ""}
                               << "HALVERN MODULE: Unable to validate access. Caller \r\nprogram not sent.";
    QTest::newRow("no right") << QStringList{kAdultBook, "demo_xx", "KARROW"}
                              << "You have insufficient rights to access this module. Contact your System Administrator.";
    QTest::newRow("unknown caller") << QStringList{kAdultBook, "DEMO_FA", "KARROWX"} << "Caller Module not authorized.";
  }
  // The window is opened as DEMO_LA. Its level, user and selected booking are recorded first, so
  // that each refused call can be shown to leave them as they were and to open no record window.
  void halvernExecuteRefusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    auto w = openMain(QStringLiteral("DEMO_LA"));
    const QString level = w->xsKRMoveAccessLevel, user = w->xsHVUsername, book = w->xsSelectedMoveKRNO;
    ScopedMessageResponder boxes;
    QVERIFY(!w->HalvernExecute(args));
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(!frmHalvernRecord);
    // A refused call changes nothing of the window's state.
    QCOMPARE(w->xsKRMoveAccessLevel, level);
    QCOMPARE(w->xsHVUsername, user);
    QCOMPARE(w->xsSelectedMoveKRNO, book);
  }
};

// The standard QTest entry point runs every private slot of the class in declaration order; the
// shared seeded rows depend on that order.
QTEST_MAIN(TestMoveRecord)
#include "test_moverecord.moc"
