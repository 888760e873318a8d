// The assessment records window through its real buttons on a demo booking:
// adding an interview (the classification right, the SPN, the primary
// agency), copying, deleting with and without the confirmation, adding
// custody classifications of each type with the booking's current level,
// and a classification another workstation deletes while it is open.
#include <QTest>

#include <QMenuBar>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTimer>

#include "assessmenthub/fmAssesSelection.h"
#include "assessments/fmKRInmateAssessment.h"
#include "assessments/custody/fmInitialCustody.h"
#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "inmatedetails_fixture.h"
#include "interviewclose_fixture.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "support/failingwrites.h"
#include "support/foreignlock.h"
#include "support/testprogram.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using inmate_test::InmateSuite;

class TestAssessmentHub : public QObject {
  Q_OBJECT
  std::unique_ptr<InmateSuite> s;
  QString bookNo, ecsoid;

  TdtmKarrow &dm() { return s->karrow(); }
  int interviews() { return s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B"), {{"B", bookNo}}); }
  int custodyRows() {
    return s->count(QStringLiteral("SELECT COUNT(*) FROM KRCUSTODYASSESS WHERE BOOKNO = :B"), {{"B", bookNo}});
  }
  void grant(bool classification) {
    for (QString *r : {&dm().xsAddEditAssessmentAccess, &dm().xsViewAssessmentAccess, &dm().xsKRAccessLevel,
                       &dm().xsAddEditCustodyAssess, &dm().xsViewCustodyAssess, &dm().xsDeleteCustodyAssess,
                       &dm().xsEditReleasedInmate})
      *r = QStringLiteral("FA");
    dm().xsKRCLASSIAccessLevel = classification ? QStringLiteral("FA") : QStringLiteral("XX");
  }
  // `prea`: the interviews open in the PREA version.
  std::unique_ptr<TfrmAssesSelection> openHub(bool custody, bool prea = false) {
    dm().xbCustodyAssessment = custody;
    if (custody)
      SetParamsAndOpenMany({&dm().qryKRCUSTODYASSESS, &dm().qryAllCurrentCharges}, QStringLiteral("BookNo"), bookNo);
    else
      SetParamsAndOpen(&dm().qryAsses, QStringLiteral("BookNo"), bookNo);
    if (custody) SetParamsAndOpen(&dm().qryPriorConvictions, QStringLiteral("ECSOID"), ecsoid);
    auto w = std::make_unique<TfrmAssesSelection>(true, prea);
    w->show();
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    return w;
  }
  // The demo booking that has interviews.
  void useBookingWithInterviews() {
    bookNo = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRASSES ORDER BY ASSESSTIME LIMIT 1")).toString();
    s->openBooking(bookNo, false);
    ecsoid = dm().xsKRMNINO;
  }
  // Record locks held on the interview `key` (the lock database's tables).
  int locks(const QString &key) {
    return s->count(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                    {{"n", QStringLiteral("##LOCK-%KRASSES.") + key}});
  }
  // The window, with every right, over the interviews (or the custody
  // classifications) of a booking that has some; their rows and table.
  std::unique_ptr<TfrmAssesSelection> openOnARecord(bool custody) {
    if (custody)
      useBookingWithCustody();
    else
      useBookingWithInterviews();
    grant(true);
    return openHub(custody);
  }
  hv::db::DataSet &listedRows(bool custody) {
    return custody ? static_cast<hv::db::DataSet &>(dm().qryKRCUSTODYASSESS) : dm().qryAsses;
  }
  static QString tableOf(bool custody) { return custody ? QStringLiteral("KRCUSTODYASSESS") : QStringLiteral("KRASSES"); }
  // Another workstation deletes the row of `table` with `key`.
  void deleteElsewhere(const QString &table, const QString &key) {
    hv::db::Connection other;
    other.setConnectionString(s->suite().connectionString(QStringLiteral("JAIL")));
    hv::test::ownSql([&] {
      return other.execute(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :K").arg(table), {{"K", key}});
    });
  }
  // Closes the next window that comes up (the opened record).
  void closeNextWindow(QWidget *except) {
    hv::test::whenModal([](QWidget *w) { w->close(); }, except);
  }
  // Add New Record in the window over the booking's interviews: one
  // interview stored, no message shown; its key.
  QString addWithoutAWord() {
    auto w = openHub(false);
    const int before = interviews();
    ScopedMessageResponder answers;
    closeNextWindow(w.get());
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    [&] {
      QCOMPARE(answers.texts(), QStringList{});
      QCOMPARE(interviews(), before + 1);
    }();
    return s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRASSES WHERE BOOKNO = :B ORDER BY ASSESSDATE DESC, "
                                    "ASSESSTIME DESC LIMIT 1"),
                     {{"B", bookNo}})
        .toString();
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    s = std::make_unique<InmateSuite>();
    bookNo = s->demoBooking(false);
    s->openBooking(bookNo, false);
    ecsoid = dm().xsKRMNINO;
    dm().xsInmateFullName = QStringLiteral("DOE, JOHN");
  }
  void cleanup() { s.reset(); }

  void noClassificationRightAddsNothing() {
    grant(false);
    auto w = openHub(false);
    const int before = interviews();
    QVERIFY(w->btnAdd->isEnabled());
    ScopedMessageResponder answers;
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Rights")});
    QCOMPARE(interviews(), before);
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Add Assessment Record")), 0);
  }

  void addFillsTheNewInterview_data() {
    QTest::addColumn<bool>("primaryAgency");
    QTest::addColumn<bool>("spnRow");
    QTest::newRow("primary agency and SPN") << true << true;
    QTest::newRow("no primary agency, no SPN") << false << false;
  }
  void addFillsTheNewInterview() {
    QFETCH(bool, primaryAgency);
    QFETCH(bool, spnRow);
    grant(true);
    s->execCfg(QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 0"));
    if (primaryAgency)
      s->execCfg(QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 1, ORG = 'DEMO COUNTY SHERIFF' WHERE UNIQUEKEY = "
                                "(SELECT MIN(UNIQUEKEY) FROM CFGAGNCY)"));
    if (spnRow) {
      s->execMni(QStringLiteral("INSERT INTO mni_id (UNIQUEKEY, MNINO, TYPEFKEY, ID) VALUES "
                                "('spn0000000000000000001', :M, '2nNBcebib7YB1P4qgjsEBs', 'SPN-4711')"),
                 {{"M", ecsoid}});
      // Another type of number of the same person is no SPN.
      s->execMni(QStringLiteral("INSERT INTO mni_id (UNIQUEKEY, MNINO, TYPEFKEY, ID) VALUES "
                                "('spn0000000000000000002', :M, 'otherType0000000000000', 'DL-1')"),
                 {{"M", ecsoid}});
    }
    auto w = openHub(false);
    const int before = interviews();
    ScopedMessageResponder answers;
    closeNextWindow(w.get());
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QCOMPARE(interviews(), before + 1);
    const QString key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRASSES WHERE BOOKNO = :B ORDER BY "
                                                 "ASSESSDATE DESC, ASSESSTIME DESC LIMIT 1"),
                                  {{"B", bookNo}}).toString();
    auto stored = [&](const char *column) {
      return s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(QLatin1String(column)),
                       {{"K", key}});
    };
    QCOMPARE(stored("AGENCY").toString(),
             primaryAgency ? QStringLiteral("DEMO COUNTY SHERIFF") : QStringLiteral("PRIMARY AGENCY NOT AVAILABLE"));
    QCOMPARE(stored("SPN").toString(), spnRow ? QStringLiteral("SPN-4711") : QString());
    QCOMPARE(stored("ECSOID").toString(), ecsoid);
    QCOMPARE(stored("LNAME").toString(),
             s->scalar(QStringLiteral("SELECT LNAME FROM KARROW WHERE BOOKNO = :B"), {{"B", bookNo}}).toString());
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Add Assessment Record")), 1);
  }

  // A booking's text longer than the interview's column (a religion of 25
  // characters into RELEGION of 15) is cut to it: the new interview is
  // stored, not refused.
  void addCutsTextsToTheInterviewsColumns() {
    grant(true);
    s->exec(QStringLiteral("UPDATE KARROW SET RELIGION = 'SEVENTH-DAY ADVENTIST CH' WHERE BOOKNO = :B"), {{"B", bookNo}});
    s->openBooking(bookNo, false);
    const QString key = addWithoutAWord();
    QCOMPARE(s->scalar(QStringLiteral("SELECT RELEGION FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}}).toString(),
             QStringLiteral("SEVENTH-DAY ADV"));
  }

  // Every text Add copies into a narrower column of the new interview is
  // cut to it: each column of the booking the interview has by the same
  // name (found from the schema, each filled to its own width), the
  // primary agency's name (60 into AGENCY of 45) and the SPN (30 into 15).
  void addCutsEveryCopyToItsColumn() {
    grant(true);
    // The booking's columns the interview has too, and the widths of both.
    QHash<QString, int> interview, booking;
    auto widths = [&](const char *table, QHash<QString, int> &into) {
      hv::db::Connection c;
      c.setConnectionString(s->suite().connectionString(QStringLiteral("JAIL")));
      const auto rs = hv::test::ownSql([&] { return c.select(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))); });
      for (const auto &r : rs.rows) {
        const QString type = r.value(2).toString();
        const qsizetype open = type.indexOf(u'(');
        if (!type.startsWith(QStringLiteral("varchar"), Qt::CaseInsensitive) || open < 0) continue;
        into.insert(r.value(1).toString().toUpper(), type.mid(open + 1, type.indexOf(u')') - open - 1).toInt());
      }
    };
    widths("KRASSES", interview);
    widths("KARROW", booking);
    QStringList wider;
    for (auto it = booking.cbegin(); it != booking.cend(); ++it)
      if (interview.value(it.key()) > 0 && it.value() > interview.value(it.key()) && it.key() != QLatin1String("BOOKNO"))
        wider << it.key();
    QVERIFY(!wider.isEmpty());
    auto wide = [](const QString &name, int width) {
      QString v = name + u' ';
      while (v.size() < width) v += QChar(char16_t(u'A' + v.size() % 26));
      return v.left(width);
    };
    for (const QString &c : wider)
      s->exec(QStringLiteral("UPDATE KARROW SET %1 = :V WHERE BOOKNO = :B").arg(c), {{"V", wide(c, booking.value(c))}, {"B", bookNo}});
    const QString agency = wide(QStringLiteral("AGENCY"), 60), spn = wide(QStringLiteral("SPN"), 30);
    s->execCfg(QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 0"));
    s->execCfg(QStringLiteral("UPDATE CFGAGNCY SET \"PRIMARY\" = 1, ORG = :O WHERE UNIQUEKEY = (SELECT MIN(UNIQUEKEY) FROM "
                              "CFGAGNCY)"),
               {{"O", agency}});
    s->execMni(QStringLiteral("INSERT INTO mni_id (UNIQUEKEY, MNINO, TYPEFKEY, ID) VALUES "
                              "('spn0000000000000000001', :M, '2nNBcebib7YB1P4qgjsEBs', :I)"),
               {{"M", ecsoid}, {"I", spn}});
    s->openBooking(bookNo, false);
    const QString key = addWithoutAWord();
    auto stored = [&](const QString &column) {
      return s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(column), {{"K", key}}).toString();
    };
    QCOMPARE(stored(QStringLiteral("AGENCY")), agency.left(45));
    QCOMPARE(stored(QStringLiteral("SPN")), spn.left(15));
    // A column Add does not fill stays empty; one it fills holds the cut.
    for (const QString &c : wider) {
      const QString value = stored(c);
      QVERIFY2(value.isEmpty() || value == wide(c, booking.value(c)).left(interview.value(c)), qPrintable(c + u'=' + value));
    }
  }

  void copy_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("with the classification right") << true;
    QTest::newRow("without it") << false;
  }
  void copy() {
    QFETCH(bool, right);
    useBookingWithInterviews();
    grant(right);
    auto w = openHub(false);
    QVERIFY(!dm().qryAsses.isEmpty());
    const int before = interviews();
    ScopedMessageResponder answers;
    QTest::mouseClick(w->btnCopy, Qt::LeftButton);
    QCOMPARE(interviews(), before + (right ? 1 : 0));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Copy Assessment Record")), right ? 1 : 0);
    if (!right) QCOMPARE(answers.texts(), QStringList{QStringLiteral("No Rights")});
  }

  // Copy Record and Close each have a key of their own, pressed as the
  // officer presses it: Alt+C copies the interview and the window stays;
  // Alt+O and Esc close it and copy nothing. No key of the window has two
  // owners, over the interviews or the custody records.
  void copyAndCloseHaveKeysOfTheirOwn_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("copies");
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
  }
  void copyAndCloseHaveKeysOfTheirOwn() {
    QFETCH(int, key);
    QFETCH(int, modifier);
    QFETCH(bool, copies);
    for (bool custody : {true, false}) {
      auto w = openOnARecord(custody);
      QVERIFY2(hv::ui::ambiguousShortcuts(w.get()).isEmpty(), qPrintable(hv::ui::ambiguousShortcuts(w.get()).join(u'\n')));
    }
    auto w = openOnARecord(false);
    const int before = interviews();
    ScopedMessageResponder answers;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->dbgInterview->setFocus();
    QTest::keyClick(w->dbgInterview, Qt::Key(key), Qt::KeyboardModifiers(modifier));
    // A caption's Alt key clicks its button as the button comes up; Close
    // gives the window its result (it closes a window run modally).
    QVERIFY(QTest::qWaitFor([&] { return copies ? interviews() == before + 1 : w->ModalResult() == hv::ui::mrCancel; }));
    QCOMPARE(w->ModalResult(), int(copies ? hv::ui::mrNone : hv::ui::mrCancel));
    QCOMPARE(interviews(), before + (copies ? 1 : 0));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Copy Assessment Record")), copies ? 1 : 0);
    QCOMPARE(answers.texts(), QStringList());
  }

  void deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the row") << int(hv::ui::mrNo);
    QTest::newRow("Yes deletes it") << int(hv::ui::mrYes);
  }
  void deleteAsksFirst() {
    QFETCH(int, answer);
    useBookingWithInterviews();
    grant(true);
    auto w = openHub(false);
    const int before = interviews();
    QVERIFY(before > 0);
    ScopedMessageResponder answers({answer});
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Are you sure you want to delete the selected record?")});
    const bool yes = answer == hv::ui::mrYes;
    QCOMPARE(interviews(), before - (yes ? 1 : 0));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Delete Assessment Record")), yes ? 1 : 0);
  }

  // The officer types 77 into the interview's `column` and ticks Parole:
  // the two editors (null when the interview lacks one).
  static std::pair<hv::ui::DBEdit *, QAbstractButton *> typeAnswers(TfrmKRInmateAssessment *form, const QString &column) {
    auto *typed = qobject_cast<hv::ui::DBEdit *>(form->Editor(column));
    auto *parole = qobject_cast<QAbstractButton *>(form->Editor(QStringLiteral("PAROLE")));
    if (!typed || !parole) return {nullptr, nullptr};
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("77"));
    QTest::mouseClick(parole, Qt::LeftButton, {}, QPoint(8, parole->height() / 2));
    return {typed, parole};
  }
  // Leaves the interview by its Exit ("exit") or the close box.
  static void leaveInterview(TfrmKRInmateAssessment *form, const QString &way) {
    if (way == QLatin1String("exit"))
      QTest::mouseClick(form->MainMenu, Qt::LeftButton, {}, form->MainMenu->actionGeometry(form->actExit).center());
    else
      static_cast<QWidget *>(form)->close();
  }

  // The housing interview and its PREA version, opened by View: the
  // officer types a bond and ticks Parole, then leaves by Exit or the close
  // box (what Alt+F4 sends too) while the disk is full (the jail database,
  // and the record locks too where the officer stays). The save fails: its
  // message once, then
  // the question; No keeps the form open with the answers on screen and
  // the row locked by this workstation, so another one is refused, and
  // once the disk takes writes the same way out stores them. Yes closes
  // without saving: nothing stored, the lock let go.
  void failedSaveOnClosingKeepsTheInterview_data() {
    QTest::addColumn<bool>("prea");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("discard");
    for (bool prea : {false, true})
      for (const char *way : {"exit", "close box"})
        for (bool discard : {false, true})
          QTest::addRow("%s, %s, %s", prea ? "PREA" : "housing", way, discard ? "close without saving" : "stay")
              << prea << QString::fromLatin1(way) << discard;
  }
  void failedSaveOnClosingKeepsTheInterview() {
    QFETCH(bool, prea);
    QFETCH(QString, way);
    QFETCH(bool, discard);
    useBookingWithInterviews();
    grant(true);
    auto w = openHub(false, prea);
    TNvMSQuery &row = dm().qryAsses;
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString column = prea ? QStringLiteral("OfficerName") : QStringLiteral("BOND");
    auto stored = [&] {
      return s->scalar(QStringLiteral("SELECT COALESCE(PAROLE, 0) FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}})
                 .toBool() &&
             s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(column), {{"K", key}})
                     .toString()
                     .toDouble() == 77;
    };
    QVERIFY(!stored());
    bool opened = false;
    assessments_test::FullDiskLeave result;
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *form = qobject_cast<TfrmKRInmateAssessment *>(d);
          QVERIFY(form);
          opened = true;
          const auto leave = qScopeGuard([form] {
            if (form->isVisible()) {
              dtmKarrow->qryAsses.cancel();
              form->done(hv::ui::mrAbort);
            }
          });
          const auto [typed, parole] = typeAnswers(form, column);
          QVERIFY(typed && parole);
          QCOMPARE(row.state(), hv::db::DataSetState::Edit);
          QCOMPARE(locks(key), 1);
          auto leaveBy = [&] { leaveInterview(form, way); };
          result = assessments_test::leaveOnAFullDisk(form, discard, leaveBy, [&] {
            // The answers on screen and in the row, under this
            // workstation's lock.
            QCOMPARE(row.state(), hv::db::DataSetState::Edit);
            QCOMPARE(typed->text(), QStringLiteral("77"));
            QVERIFY(parole->isChecked());
            QCOMPARE(locks(key), 1);
            QVERIFY(!row.HeldLockName().isEmpty());
            QVERIFY(!stored());
          });
        },
        w.get());
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(opened);
    assessments_test::checkFullDiskLeave(
        result,
        (prea ? QStringLiteral("TfrmKRInmateAssessment_PREA") : QStringLiteral("TfrmKRInmateAssessment")) +
            QStringLiteral(".FormClose"),
        discard);
    QCOMPARE(stored(), !discard);
    QCOMPARE(row.state(), hv::db::DataSetState::Browse);
    QCOMPARE(locks(key), 0);
  }

  // The same interviews, while another workstation changed the interview
  // after the window read it (the bond, or the officer's name, the officer
  // types too, and the emergency contact): the officer leaves by Exit or
  // the close box. The save is refused and told once, in its own words in
  // a Warning box, then the question. Yes closes without writing; No keeps
  // the officer's answers on screen under his lock, and the same way out
  // then stores them over the interview as now stored, without a word: the
  // refused save is not tried again. The other workstation's contact
  // stays.
  void saveOnClosingFindsTheInterviewChangedElsewhere_data() { failedSaveOnClosingKeepsTheInterview_data(); }
  void saveOnClosingFindsTheInterviewChangedElsewhere() {
    QFETCH(bool, prea);
    QFETCH(QString, way);
    QFETCH(bool, discard);
    useBookingWithInterviews();
    grant(true);
    auto w = openHub(false, prea);
    TNvMSQuery &row = dm().qryAsses;
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString column = prea ? QStringLiteral("OfficerName") : QStringLiteral("BOND");
    const QString contact = QStringLiteral("Set at the other workstation");
    auto stored = [&] {
      return s->scalar(QStringLiteral("SELECT COALESCE(PAROLE, 0) FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}})
                 .toBool() &&
             s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(column), {{"K", key}})
                     .toString()
                     .toDouble() == 77;
    };
    auto storedContact = [&] {
      return s->scalar(QStringLiteral("SELECT EMERGENCY_CONTACT FROM KRASSES WHERE UNIQUEKEY = :K"), {{"K", key}})
          .toString();
    };
    QVERIFY(!stored());
    bool opened = false, stayed = false, closedAtLast = false;
    QList<hv::ui::MessageRequest> firstTry, secondTry;
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *form = qobject_cast<TfrmKRInmateAssessment *>(d);
          QVERIFY(form);
          opened = true;
          const auto leave = qScopeGuard([form] {
            if (form->isVisible()) {
              dtmKarrow->qryAsses.cancel();
              form->done(hv::ui::mrAbort);
            }
          });
          const auto [typed, parole] = typeAnswers(form, column);
          QVERIFY(typed && parole);
          QCOMPARE(row.state(), hv::db::DataSetState::Edit);
          {
            hv::db::Connection other;
            other.setConnectionString(s->suite().connectionString(QStringLiteral("JAIL")));
            hv::test::ownSql([&] {
              return other.execute(
                  QStringLiteral("UPDATE KRASSES SET %1 = '55', EMERGENCY_CONTACT = :C WHERE UNIQUEKEY = :K").arg(column),
                  {{"C", contact}, {"K", key}});
            });
          }
          auto leaveBy = [&] {
            leaveInterview(form, way);
            QApplication::processEvents();
          };
          {
            ScopedMessageResponder answers({hv::ui::mrOk, discard ? hv::ui::mrYes : hv::ui::mrNo});
            leaveBy();
            firstTry = answers.requests();
          }
          stayed = form->isVisible();
          if (!stayed) return;
          // The answers on screen and in the row, under this workstation's
          // lock; nothing stored.
          QCOMPARE(row.state(), hv::db::DataSetState::Edit);
          QCOMPARE(typed->text(), QStringLiteral("77"));
          QVERIFY(parole->isChecked());
          QCOMPARE(locks(key), 1);
          QVERIFY(!stored());
          ScopedMessageResponder answers;
          leaveBy();
          secondTry = answers.requests();
          closedAtLast = !form->isVisible();
        },
        w.get());
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(firstTry.size(), 2);
    QCOMPARE(firstTry.at(0).kind, hv::ui::MsgKind::Warning);
    QCOMPARE(firstTry.at(0).text,
             QStringLiteral("The record was changed by another user meanwhile. This change was not saved."));
    QCOMPARE(firstTry.at(1).text, QStringLiteral("The interview could not be saved. Close without saving the changes?"));
    QCOMPARE(stayed, !discard);
    if (!discard) {
      QCOMPARE(secondTry.size(), 0);
      QVERIFY(closedAtLast);
    }
    QCOMPARE(stored(), !discard);
    if (discard)
      QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM KRASSES WHERE UNIQUEKEY = :K").arg(column), {{"K", key}})
                   .toString()
                   .toDouble(),
               55.0);
    QCOMPARE(storedContact(), contact);
    QCOMPARE(row.state(), hv::db::DataSetState::Browse);
    QCOMPARE(locks(key), 0);
  }


  // Another workstation deletes the interview, or the custody
  // classification, while the list shows it: View reads it again, says it
  // is gone and shows the list as it now stands; no record window opens
  // and no view row is written.
  void viewOfARecordDeletedElsewhere_data() {
    QTest::addColumn<bool>("custody");
    QTest::addColumn<QString>("told");
    QTest::newRow("interview") << false << "This interview no longer exists: another user has deleted it.";
    QTest::newRow("custody classification")
        << true << "This custody classification no longer exists: another user has deleted it.";
  }
  void viewOfARecordDeletedElsewhere() {
    QFETCH(bool, custody);
    QFETCH(QString, told);
    auto w = openOnARecord(custody);
    hv::db::DataSet &row = listedRows(custody);
    const int listed = row.recordCount();
    QVERIFY(listed > 0);
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    deleteElsewhere(tableOf(custody), key);
    // A record window that opens all the same is closed again.
    bool opened = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&opened, &row, hub = w.get()] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || m == hub) return;
      opened = true;
      if (row.pendingEdit()) row.cancel();
      m->close();
    });
    watch.start();
    ScopedMessageResponder answers({hv::ui::mrOk});
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    watch.stop();
    QVERIFY(!opened);
    QCOMPARE(answers.texts(), QStringList{told});
    QCOMPARE(row.recordCount(), listed - 1);
    QVERIFY(!row.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("View Assessment Record")), 0);
    QCOMPARE(s->auditRows(QStringLiteral("KRCUSTODYASSESS"), QStringLiteral("View Initial Custody Assessment Record")), 0);
  }

  // Delete of an interview, or a custody classification, another
  // workstation holds (its officer may be changing it there) is refused
  // after the question, with the lock's message: the row and the list
  // stay, no delete row is written and the lock stays the other's.
  void deleteOfARecordHeldElsewhere_data() {
    QTest::addColumn<bool>("custody");
    QTest::newRow("interview") << false;
    QTest::newRow("custody classification") << true;
  }
  void deleteOfARecordHeldElsewhere() {
    QFETCH(bool, custody);
    auto w = openOnARecord(custody);
    hv::db::DataSet &row = listedRows(custody);
    const int listed = row.recordCount();
    const QString table = tableOf(custody);
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    hv::test::plantForeignRecordLock(s->jail(), table, key);
    auto release = qScopeGuard([&] { hv::test::dropForeignRecordLock(s->jail(), table, key); });
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrOk});
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    const QStringList told = answers.texts();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.first(), QStringLiteral("Are you sure you want to delete the selected record?"));
    QVERIFY2(told.last().contains(QLatin1String("WS-FRONTDESK")), qPrintable(told.last()));
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :K").arg(table), {{"K", key}}), 1);
    QCOMPARE(row.recordCount(), listed);
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Delete Assessment Record")), 0);
    QCOMPARE(s->auditRows(QStringLiteral("KRCUSTODYASSESS"), QStringLiteral("Delete Custody Assessment Record")), 0);
  }

  // Delete of an interview, or a custody classification, whose long text
  // (an explanation, a note) another workstation changed after the list
  // was read is refused as changed meanwhile: the row stays with the other
  // officer's text and no delete row is written.
  void deleteOfARecordWhoseLongTextChangedElsewhere_data() { deleteOfARecordHeldElsewhere_data(); }
  void deleteOfARecordWhoseLongTextChangedElsewhere() {
    QFETCH(bool, custody);
    auto w = openOnARecord(custody);
    hv::db::DataSet &row = listedRows(custody);
    const QString table = tableOf(custody);
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QString memo;
    for (const auto &f : row.fields())
      if (memo.isEmpty() && f->dataType() == hv::db::FieldType::Memo && !f->originColumn().isEmpty())
        memo = f->originColumn();
    QVERIFY2(!memo.isEmpty(), "the list holds a long text");
    {
      hv::db::Connection other;
      other.setConnectionString(s->suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] {
        return other.execute(QStringLiteral("UPDATE %1 SET %2 = 'Written on another workstation' WHERE UNIQUEKEY = :K")
                                 .arg(table, memo),
                             {{"K", key}});
      });
    }
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrOk});
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    const QStringList told = answers.texts();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.last().startsWith(QLatin1String("The record was changed by another user meanwhile.")),
             qPrintable(told.last()));
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :K AND %2 = 'Written on another "
                                     "workstation'")
                          .arg(table, memo),
                      {{"K", key}}),
             1);
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Delete Assessment Record")), 0);
    QCOMPARE(s->auditRows(QStringLiteral("KRCUSTODYASSESS"), QStringLiteral("Delete Custody Assessment Record")), 0);
  }

  // Copy Record copies the interview as stored, read again under its
  // lock: one another workstation changed after the list was read is
  // copied with the stored values; one it has deleted is told ("no longer
  // exists"), the list shows it gone, and nothing is copied; one it holds
  // is told by its lock, once, and nothing is copied.
  void copyTakesTheInterviewAsStored_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("changed elsewhere") << "changed";
    QTest::newRow("deleted elsewhere") << "deleted";
    QTest::newRow("held elsewhere") << "held";
  }
  void copyTakesTheInterviewAsStored() {
    QFETCH(QString, meanwhile);
    useBookingWithInterviews();
    grant(true);
    auto w = openHub(false);
    TNvMSQuery &row = dm().qryAsses;
    QVERIFY(!row.isEmpty());
    const QString key = row.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int listed = row.recordCount(), before = interviews();
    if (meanwhile == QLatin1String("changed")) {
      hv::db::Connection other;
      other.setConnectionString(s->suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] {
        return other.execute(QStringLiteral("UPDATE KRASSES SET AGENCY = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :K"),
                             {{"K", key}});
      });
    }
    if (meanwhile == QLatin1String("deleted")) deleteElsewhere(QStringLiteral("KRASSES"), key);
    if (meanwhile == QLatin1String("held")) hv::test::plantForeignRecordLock(s->jail(), QStringLiteral("KRASSES"), key);
    auto release = qScopeGuard([&] { hv::test::dropForeignRecordLock(s->jail(), QStringLiteral("KRASSES"), key); });
    ScopedMessageResponder answers({hv::ui::mrOk});
    QTest::mouseClick(w->btnCopy, Qt::LeftButton);
    const int copies = s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Copy Assessment Record"));
    QCOMPARE(locks(key), meanwhile == QLatin1String("held") ? 1 : 0);
    QVERIFY(!row.pendingEdit());
    if (meanwhile == QLatin1String("changed")) {
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(interviews(), before + 1);
      QCOMPARE(copies, 1);
      QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE BOOKNO = :B AND AGENCY = 'CHANGED ELSEWHERE'"),
                        {{"B", bookNo}}),
               2);
      return;
    }
    QCOMPARE(copies, 0);
    if (meanwhile == QLatin1String("deleted")) {
      QCOMPARE(answers.texts(), QStringList{QStringLiteral("This interview no longer exists: another user has deleted it.")});
      QCOMPARE(interviews(), before - 1);
      QCOMPARE(row.recordCount(), listed - 1);
      QVERIFY(!row.locate(QStringLiteral("UNIQUEKEY"), key));
      return;
    }
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY2(answers.texts().first().contains(QLatin1String("WS-FRONTDESK")), qPrintable(answers.texts().first()));
    QCOMPARE(interviews(), before);
  }


  // Add (on a booking without interviews) or Copy (on one with) fails as
  // it commits, the disk full: told once, nothing stored, and the list
  // shows the interviews as stored, with no new row that was never
  // written. View then opens a stored interview or says there is none,
  // never a refusal of the list; Delete deletes a stored interview with
  // its row, or says there is none and writes nothing.
  void failedAddLeavesTheListAsStored_data() {
    QTest::addColumn<bool>("copy");
    QTest::newRow("add") << false;
    QTest::newRow("copy") << true;
  }
  void failedAddLeavesTheListAsStored() {
    QFETCH(bool, copy);
    if (copy) useBookingWithInterviews();
    grant(true);
    auto w = openHub(false);
    TNvMSQuery &row = dm().qryAsses;
    const int before = interviews();
    QCOMPARE(before > 0, copy);
    QCOMPARE(row.active() ? row.recordCount() : 0, before);
    ScopedMessageResponder answers;
    hv::test::failWritesTo(QStringLiteral("JAIL.db"));
    QTest::mouseClick(copy ? w->btnCopy : w->btnAdd, Qt::LeftButton);
    hv::test::stopFailingWrites();
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY2(answers.texts().first().contains(QLatin1String("full")), qPrintable(answers.texts().first()));
    QCOMPARE(interviews(), before);
    QCOMPARE(row.state(), hv::db::DataSetState::Browse);
    QCOMPARE(row.recordCount(), before);
    QCOMPARE(w->dbgInterview->model()->rowCount(), before);
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), copy ? QStringLiteral("Copy Assessment Record")
                                                         : QStringLiteral("Add Assessment Record")),
             0);
    answers.clear();
    hv::ui::Action::updateAll();
    if (copy) closeNextWindow(w.get());
    QTest::mouseClick(w->btnView, Qt::LeftButton);
    QCOMPARE(answers.texts(), copy ? QStringList() : QStringList{QStringLiteral("No records to view")});
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("View Assessment Record")), copy ? 1 : 0);
    answers.clear();
    answers.addAnswer(hv::ui::mrYes);
    hv::ui::Action::updateAll();
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    QCOMPARE(answers.texts(), QStringList{copy ? QStringLiteral("Are you sure you want to delete the selected record?")
                                               : QStringLiteral("There are no records available to view.")});
    QCOMPARE(interviews(), before - (copy ? 1 : 0));
    QCOMPARE(s->auditRows(QStringLiteral("KARROW"), QStringLiteral("Delete Assessment Record")), copy ? 1 : 0);
  }

  void custodyModeShowsItsCommands() {
    useBookingWithCustody();
    grant(true);
    auto w = openHub(true);
    QCOMPARE(w->windowTitle(), QStringLiteral("Custody Assessment Records Selection"));
    QVERIFY(w->dbgCustody->isVisible());
    QVERIFY(!w->dbgInterview->isVisible());
    QVERIFY(!w->btnCopy->isVisible());
    QCOMPARE(w->btnAdd->text(), QStringLiteral("&Add Record"));
    // Every column whole, the date and time included, within a 1024 screen.
    QVERIFY(w->dbgCustody->model()->rowCount() > 0);
    QVERIFY2(w->dbgCustody->horizontalHeader()->length() <= w->dbgCustody->viewport()->width(),
             qPrintable(QStringLiteral("%1 px of columns in %2 px")
                            .arg(w->dbgCustody->horizontalHeader()->length())
                            .arg(w->dbgCustody->viewport()->width())));
    const int dateColumn = 3;
    const QString when = w->dbgCustody->model()->index(0, dateColumn).data().toString();
    QVERIFY(!when.isEmpty());
    QVERIFY(w->dbgCustody->columnWidth(dateColumn) > w->dbgCustody->fontMetrics().horizontalAdvance(when));
    QVERIFY(w->frameGeometry().width() <= 1024);
    hv::test::saveScreenshot(w.get(), QStringLiteral("assessment-records-custody"));
  }

  // The type the officer picks, and the booking's current level from its
  // observation flags (the last of HIGH, CLOSE, LOW that is set wins).
  void addCustody_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("current");
    QTest::newRow("Reclass") << " &Reclass " << "R" << true << false << "Maximum";
    QTest::newRow("Modified Initial") << " &Modified Initial " << "IM" << false << false << "";
    QTest::newRow("Initial, HIGH and LOW") << " &Initial " << "I" << true << true << "Minimum";
  }
  void addCustody() {
    QFETCH(QString, button);
    QFETCH(QString, type);
    QFETCH(bool, high);
    QFETCH(bool, low);
    QFETCH(QString, current);
    grant(true);
    s->exec(QStringLiteral("UPDATE KARROW SET HIGHOBSERVATION = :H, CLOSEOBSERVATION = 0, LOWOBSERVATION = :L "
                           "WHERE BOOKNO = :B"),
            {{"H", high}, {"L", low}, {"B", bookNo}});
    s->openBooking(bookNo, false);
    grant(true);
    auto w = openHub(true);
    ScopedMessageResponder answers({hv::ui::mrYes});
    QString seenType, seenCurrent, seenBook;
    bool newRecord = false;
    hv::test::whenModal(
        [&](QWidget *choice) {
          hv::test::whenModal(
              [&](QWidget *custody) {
                hv::db::DataSet &row = dm().qryKRCUSTODYASSESS;
                seenType = row.fieldByName(QStringLiteral("CLASSIFICATIONTYPE")).asString();
                seenCurrent = row.fieldByName(QStringLiteral("CURRENTCLASSIFICATION")).asString();
                seenBook = row.fieldByName(QStringLiteral("BOOKNO")).asString();
                newRecord = qobject_cast<TfrmInitialCustody *>(custody) &&
                            qobject_cast<TfrmInitialCustody *>(custody)->isNewRecord();
                custody->close();
              },
              choice);
          QAbstractButton *b = hv::test::findButton(choice, button);
          QVERIFY(b);
          QTest::mouseClick(b, Qt::LeftButton);
        },
        w.get());
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QCOMPARE(seenType, type);
    QCOMPARE(seenCurrent, current);
    QCOMPARE(seenBook, bookNo);
    QVERIFY(newRecord);
    // The flags of the kind are set only while the window is open.
    QVERIFY(!dm().xbNewAssessment && !dm().xbNewAssessmentModify && !dm().xbCustodyReClass);
  }

  void cancelAddsNoCustodyRecord() {
    grant(true);
    auto w = openHub(true);
    const int before = custodyRows();
    hv::test::whenModal(
        [](QWidget *choice) { QTest::mouseClick(hv::test::findButton(choice, QStringLiteral(" &Cancel ")), Qt::LeftButton); },
        w.get());
    QTest::mouseClick(w->btnAdd, Qt::LeftButton);
    QCOMPARE(custodyRows(), before);
    QVERIFY(dm().qryKRCUSTODYASSESS.state() == hv::db::DataSetState::Browse);
  }

  // The demo booking that has a custody classification (type "I").
  void useBookingWithCustody() {
    bookNo = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRCUSTODYASSESS LIMIT 1")).toString();
    s->openBooking(bookNo, false);
    ecsoid = dm().xsKRMNINO;
  }

  // Enter on the row, or Alt+V, opens it as an existing classification of
  // its type; viewing writes the view's audit row and nothing else.
  void enterViewsTheCustodyRecord_data() {
    QTest::addColumn<bool>("altV");
    QTest::newRow("Enter") << false;
    QTest::newRow("Alt+V") << true;
  }
  void enterViewsTheCustodyRecord() {
    useBookingWithCustody();
    grant(true);
    auto w = openHub(true);
    const QString before = s->scalar(QStringLiteral("SELECT COMPTOTAL || CUSTODYRESULT || SUPERVISORAPPROVAL FROM "
                                                    "KRCUSTODYASSESS WHERE BOOKNO = :B"),
                                     {{"B", bookNo}}).toString();
    ScopedMessageResponder answers({hv::ui::mrYes});
    bool existing = false, initial = false;
    hv::test::whenModal(
        [&](QWidget *custody) {
          auto *f = qobject_cast<TfrmInitialCustody *>(custody);
          existing = f && !f->isNewRecord();
          initial = dm().xbNewAssessment && !dm().xbCustodyReClass && !dm().xbNewAssessmentModify;
          custody->close();
        },
        w.get());
    QFETCH(bool, altV);
    w->dbgCustody->setFocus();
    if (altV)
      QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
    else
      QTest::keyClick(w->dbgCustody, Qt::Key_Return);
    QVERIFY(existing);
    QVERIFY(initial);
    QVERIFY(!dm().xbNewAssessment);
    QCOMPARE(s->auditRows(QStringLiteral("KRCUSTODYASSESS"), QStringLiteral("View Initial Custody Assessment Record")), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COMPTOTAL || CUSTODYRESULT || SUPERVISORAPPROVAL FROM KRCUSTODYASSESS "
                                      "WHERE BOOKNO = :B"),
                       {{"B", bookNo}}).toString(),
             before);
  }

  // Another workstation deletes the custody classification while the
  // officer has it open from the list: his save (Save So Far, Save and
  // Exit) is refused once, and from then on the window only shows his
  // values: its title says why, no save is offered (the button, its Alt
  // key: nothing more is told), and its way out (Cancel, Esc, the close
  // box) asks nothing and writes no cancel row for a classification that no
  // longer exists. The list then shows the classifications as stored,
  // without telling it a second time.
  void saveOfACustodyClassificationDeletedWhileOpen_data() {
    QTest::addColumn<bool>("andExit");
    QTest::addColumn<QString>("way");  // cancel, esc, close box
    QTest::newRow("Save So Far, then Cancel") << false << "cancel";
    QTest::newRow("Save and Exit, then Esc") << true << "esc";
    QTest::newRow("Save So Far, then the close box") << false << "close box";
  }
  void saveOfACustodyClassificationDeletedWhileOpen() {
    QFETCH(bool, andExit);
    QFETCH(QString, way);
    auto w = openOnARecord(true);
    hv::db::DataSet &rows = listedRows(true);
    const int listed = rows.recordCount();
    QVERIFY(listed > 0);
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const auto classificationRows = [&] {
      return s->count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = 'KRCUSTODYASSESS' AND NOTE2 "
                                     "LIKE '%(Custody Classification)'"));
    };
    const int logBefore = classificationRows();
    bool opened = false, stayed = false, saveOffered = true, left = false;
    QString commentsShown, title;
    QStringList toldAtSave, toldAfter;
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *f = qobject_cast<TfrmInitialCustody *>(d);
          QVERIFY(f);
          opened = true;
          f->activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(f));
          f->pgctrlCustodyAssess->setCurrentWidget(f->tsComments);
          f->dbmmoComments->setFocus();
          f->dbmmoComments->moveCursor(QTextCursor::End);
          QTest::keyClicks(f->dbmmoComments, QStringLiteral(" WS1"));
          deleteElsewhere(tableOf(true), key);
          {
            ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
            hv::ui::Action::updateAll();
            QTest::mouseClick(andExit ? f->bbSaveAndExit : f->bbSaveSoFar, Qt::LeftButton);
            QApplication::processEvents();
            toldAtSave = answers.texts();
          }
          stayed = f->isVisible();
          if (!stayed) return;
          hv::ui::Action::updateAll();
          saveOffered = f->bbSaveSoFar->isEnabled() || f->bbSaveAndExit->isEnabled();
          commentsShown = f->dbmmoComments->toPlainText();
          title = f->windowTitle();
          ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes});
          QTest::mouseClick(f->bbSaveSoFar, Qt::LeftButton);
          QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
          QTest::keyClick(f, Qt::Key_X, Qt::AltModifier);
          QApplication::processEvents();
          if (way == QLatin1String("cancel")) {
            QTest::mouseClick(f->bbCancel, Qt::LeftButton);
          } else if (way == QLatin1String("esc")) {
            f->bbCancel->setFocus();
            QTest::keyClick(f, Qt::Key_Escape);
          } else {
            f->close();
          }
          QApplication::processEvents();
          left = !f->isVisible();
          toldAfter = answers.texts();
          if (left) return;
          // Still up: out, dropping the officer's values.
          ScopedMessageResponder discard({hv::ui::mrYes, hv::ui::mrYes});
          f->close();
        },
        w.get());
    QStringList toldByTheList;
    {
      ScopedMessageResponder around;
      QTest::mouseClick(w->btnView, Qt::LeftButton);
      QApplication::processEvents();
      toldByTheList = around.texts();
    }
    QVERIFY(opened);
    // In its own words, as every window tells it (no handler's name).
    QCOMPARE(toldAtSave, QStringList{QStringLiteral("The record was not found: another user has deleted it meanwhile. "
                                                    "This change was not saved.")});
    QVERIFY(stayed);
    QVERIFY(!saveOffered);
    QVERIFY2(commentsShown.endsWith(QStringLiteral(" WS1")), qPrintable(commentsShown));
    QVERIFY2(title.endsWith(QStringLiteral(" - view only: deleted")), qPrintable(title));
    QCOMPARE(toldAfter, QStringList());
    QVERIFY(left);
    // Nothing else was told: not the list's own news of the row gone.
    QCOMPARE(toldByTheList, QStringList());
    // No save, no cancel row: nothing of a classification that is gone.
    QCOMPARE(classificationRows(), logBefore);
    QCOMPARE(rows.state(), hv::db::DataSetState::Browse);
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(rows.recordCount(), listed - 1);
    QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")), 0);
  }

  void deleteCustodyAsksFirst_data() { deleteAsksFirst_data(); }
  void deleteCustodyAsksFirst() {
    QFETCH(int, answer);
    useBookingWithCustody();
    grant(true);
    auto w = openHub(true);
    const int before = custodyRows();
    ScopedMessageResponder answers({answer});
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    const bool yes = answer == hv::ui::mrYes;
    QCOMPARE(custodyRows(), before - (yes ? 1 : 0));
    QCOMPARE(s->auditRows(QStringLiteral("KRCUSTODYASSESS"), QStringLiteral("Delete Custody Assessment Record")),
             yes ? 1 : 0);
  }

  void viewModeAddsNothing() {
    grant(true);
    dm().xbViewMode = true;
    auto w = openHub(false);
    QVERIFY(!w->btnAdd->isEnabled());
    QVERIFY(!w->btnCopy->isEnabled());
    QVERIFY(!w->btnDelete->isEnabled());
    QVERIFY(w->btnView->isEnabled());
    hv::test::saveScreenshot(w.get(), QStringLiteral("assessment-records-interviews"));
    dm().xbViewMode = false;
  }
};

QTEST_MAIN(TestAssessmentHub)
#include "test_assessmenthub.moc"
