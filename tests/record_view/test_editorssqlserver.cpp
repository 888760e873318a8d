// The record editors' saves at a site, every suite connection reaching SQL
// Server through the real FreeTDS ODBC driver (the TDS test server,
// tests/support/tds), each beside the same path on the embedded suite,
// through the real windows and their buttons: an event edited and saved,
// an officer added to an event, ... Each time the rows and audit rows
// stored are the same on both, the server refused nothing, every
// transaction the driver began was ended, no record lock is left once the
// window is closed and, while the window holds its row's lock, another
// workstation cannot take it.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "assessmenthub/fmAssesSelection.h"
#include "assessments/MedicalScreeningSharedFrame.h"
#include "assessments/custody/custodyscoring.h"
#include "assessments/custody/fmInitialCustody.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "support/otherworkstation.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_details/personsearch.h"
#include "record_details/property/PropertyDialogParts.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "record_details/property/PropertySwitchContainerDialog.h"
#include "record_details/property/faPropertyRec.h"
#include "support/testsql.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "record_view/medicalscreeningdetail.h"
#include "record_actions/classification/assessmenthub.h"
#include "record_view/fmDetails.h"
#include "support/failingwrites.h"
#include "support/sessioncheckpause.h"
#include "support/uitest.h"
#include "platform/db/rowchangederror.h"
#include "tds/tdstestserver.h"

using hv::test::clickMenu;
using hv::test::activate;
using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using hv::test::OtherWorkstation;


class TestEditorsSqlServer : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<EventSuite> s;
  std::unique_ptr<hv::test::SessionCheckPause> pause_;
  std::unique_ptr<OtherWorkstation> other_;

  static constexpr const char *kEmbedded = "embedded suite";
  static void click(QWidget *w) { recordview_test::ClickEnabled(w); }
  static void suites() {
    QTest::addColumn<bool>("sqlServer");  // the row's name says it; init makes the suite
    QTest::newRow(kEmbedded) << false;
    QTest::newRow("SQL Server") << true;
  }
  // Each of `paths` on both (rows "<path>, <database>"), in a column "path".
  static void suites(const QStringList &paths) {
    QTest::addColumn<QString>("path");
    for (const QString &p : paths)
      for (const char *db : {kEmbedded, "SQL Server"})
        QTest::addRow("%s, %s", qPrintable(p), db) << p;
  }

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  int lockTables() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt();
  }
  // The audit rows with `note`, oldest first: "<table>|<event>|<key1>|<key2>" each.
  QStringList audits(const QString &note) {
    const QString rows =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(EVENT_TABLE || '|' || EVENT || '|' || IFNULL(KEY1, '') || '|' || "
                              "IFNULL(KEY2, ''), ',') FROM (SELECT * FROM JAILTRANSLOG WHERE NOTE2 = :n ORDER BY ROWID)"),
               {{"n", note}})
            .toString();
    return rows.isEmpty() ? QStringList() : rows.split(u',');
  }
  // The other workstation on the row of `table` with `key`.
  OtherWorkstation &otherWorkstation(const QString &table, const QString &key) {
    pause_ = std::make_unique<hv::test::SessionCheckPause>();  // a second workstation on purpose
    other_ = std::make_unique<OtherWorkstation>(
        server ? server->connectionString(QStringLiteral("JAIL"))
               : s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")),
        table, key);
    return *other_;
  }
  // The next commit of the jail database fails, as a full transaction log
  // or disk makes it fail: the server's error 9002, or the embedded
  // suite's full disk.
  void failNextCommit() {
    if (server)
      server->failNext(QStringLiteral("COMMIT"), 9002,
                       QStringLiteral("The transaction log for database 'JAIL' is full due to 'LOG_BACKUP'."));
    else
      hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
  }
  // What a save that failed as it committed left behind: the messages
  // told meanwhile, whether the window is still up, the dataset's state,
  // the audit rows with `note` and the lock tables. The messages are then
  // forgotten, for the save done again.
  struct FailedSave {
    QStringList told;
    bool open = false;
    hv::db::DataSetState state = hv::db::DataSetState::Inactive;
    int audits = -1, locks = -1;
  };
  FailedSave saveFailing(const std::function<void()> &save, const QWidget *window, const hv::db::DataSet &ds,
                         const QString &note, ScopedMessageResponder &boxes) {
    const qsizetype asked = boxes.texts().size();
    failNextCommit();
    save();
    hv::test::stopFailingWrites();
    FailedSave f;
    f.told = boxes.texts().mid(asked);
    f.open = window->isVisible();
    f.state = ds.state();
    f.audits = int(audits(note).size());
    f.locks = lockTables();
    boxes.clear();
    return f;
  }
  // The officer was told the failure once, last, and kept the window with
  // the record in `state`; no audit row, `locks` lock tables (the record's
  // own lock when it was stored before).
  static void keptAfterFailure(const FailedSave &f, hv::db::DataSetState state, int locks) {
    QVERIFY2(!f.told.isEmpty() && f.told.last().contains(QLatin1String("full")) &&
                 f.told.filter(QStringLiteral("full")).size() == 1,
             qPrintable(f.told.join(u'|')));
    QVERIFY(f.open);
    QCOMPARE(f.state, state);
    QCOMPARE(f.audits, 0);
    QCOMPARE(f.locks, locks);
  }
  // What a site's server would have refused, and what the path left
  // behind: only the other workstation's refused lock tables (2714) and a
  // commit the test made fail (9002) among the server's errors, at least one commit (none when
  // `committed` is false: a path that refused its change), every transaction the driver
  // began on any session ended, nothing open, no lock table.
  void nothingRefusedNothingLeftOpen(bool committed = true) {
    if (server) {
      const QStringList errors = server->errorsBut({2714, 9002});
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QCOMPARE(!server->requests().filter(QStringLiteral("TM COMMIT")).isEmpty(), committed);
      const QStringList open = server->sessionsInTransaction();
      QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("sessions left in a transaction: ") + open.join(u' ')));
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(lockTables(), 0);
  }

  // On the TDS server: the transaction of the first request matching
  // `change`, on that request's session, from its BEGIN to its end: the
  // session's requests in it and the request that ended it ("TM COMMIT"
  // or "TM ROLLBACK", with the next BEGIN). Empty when none is found.
  struct ServerTransaction {
    QStringList requests;
    QString end;
  };
  ServerTransaction transactionOf(const QRegularExpression &change) {
    ServerTransaction t;
    const QStringList log = server->log();
    qsizetype first = -1;
    for (qsizetype i = 0; i < log.size() && first < 0; ++i)
      if (change.match(log[i]).hasMatch()) first = i;
    if (first < 0) return t;
    const QString session = log[first].section(u' ', 0, 0);
    const auto onSession = [&](qsizetype i) { return log[i].section(u' ', 0, 0) == session; };
    const auto isTransactionRequest = [&](qsizetype i) {
      return onSession(i) && log[i].section(u' ', 1).startsWith(QLatin1String("TM "));
    };
    qsizetype begin = first;
    while (begin >= 0 && !isTransactionRequest(begin)) --begin;
    if (begin < 0 || !log[begin].contains(QLatin1String("BEGIN"))) return t;
    qsizetype end = first;
    while (end < log.size() && !isTransactionRequest(end)) ++end;
    if (end == log.size()) return t;
    for (qsizetype i = begin + 1; i < end; ++i)
      if (onSession(i)) t.requests << log[i];
    t.end = log[end].section(u' ', 1);
    return t;
  }
  // The audit rows sent in `t`.
  static QStringList auditsSent(const ServerTransaction &t) {
    return t.requests.filter(QStringLiteral("JAILTRANSLOG"), Qt::CaseInsensitive)
        .filter(QStringLiteral("INSERT"), Qt::CaseInsensitive);
  }
  static QRegularExpression statementOn(const char *verb, const char *table) {
    return QRegularExpression(QStringLiteral(R"(%1\s+(FROM\s+|INTO\s+)?\[?(dbo\]?\.\[?)?%2\b)")
                                  .arg(QLatin1String(verb), QLatin1String(table)),
                              QRegularExpression::CaseInsensitiveOption);
  }

  // Property locations 1, 2, 3 with room for 5, 2, 1 groups, holding 1,
  // 1, 0; new groups go to location 2.
  void placePropertyLocations() {
    s->execute(QStringLiteral("UPDATE CFGPROPL SET AVAILABLE = 1, ONLOC = CASE WHEN LOCKEY = 3 THEN 0 ELSE 1 END, "
                              "ALLOW = CASE LOCKEY WHEN 1 THEN 5 WHEN 2 THEN 2 ELSE 1 END, "
                              "DEFAULTLOCATION = CASE WHEN LOCKEY = 2 THEN 1 ELSE 0 END"));
  }
  // What locations 1, 2, 3 hold: "1:n,2:n,3:n".
  QString propertyLocationCounts() {
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(LOCKEY || ':' || ONLOC) FROM (SELECT * FROM CFGPROPL WHERE "
                                 "LOCKEY IN (1, 2, 3) ORDER BY LOCKEY)"))
        .toString();
  }
  // The record window of `book` on its Property tab, on the group
  // `propertyNo` when given. With `refused` the location table refuses
  // every count from then on (until refuseLocationCounts(false)). The
  // server's log starts here.
  std::unique_ptr<TfrmKRInmRecView> openPropertyTab(const QString &book, const QString &propertyNo, bool refused) {
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, book);
    if (!view) return view;
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    if (!propertyNo.isEmpty() && !s->dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), propertyNo)) return {};
    if (refused) refuseLocationCounts(true);
    if (server) server->clearLog();
    return view;
  }
  void refuseLocationCounts(bool on) {
    s->execute(on ? QStringLiteral("CREATE TRIGGER RefuseLocationCount BEFORE UPDATE ON CFGPROPL "
                                   "BEGIN SELECT RAISE(ABORT, 'The location count was refused'); END")
                  : QStringLiteral("DROP TRIGGER RefuseLocationCount"));
  }

  // The server's only error (but the other workstation's refused lock
  // tables) is the location count refused, once, when `refused`; every
  // transaction ended, nothing open, no lock table.
  void countRefusedNothingLeftOpen(bool refused) {
    if (server) {
      const QStringList errors = server->errorsBut({2714});
      QCOMPARE(errors.size(), refused ? 1 : 0);
      if (refused) QVERIFY2(errors.first().contains(QLatin1String("The location count was refused")), qPrintable(errors.first()));
      const QStringList open = server->sessionsInTransaction();
      QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("sessions left in a transaction: ") + open.join(u' ')));
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(lockTables(), 0);
  }

  // The record window `view`: Suicide Test, New Suicide Test, the first
  // template and OK; `inWindow` on the test window (made the active
  // window), which is then closed if still up.
  template <class View>
  void inNewSuicideTest(View &view, const std::function<void(TfrmSuiQuestions &)> &inWindow) {
    hv::test::whenModal(
        [&](QWidget *choice) {
          hv::test::whenModal(
              [&](QWidget *d) {
                auto *options = qobject_cast<TfrmCFGSuicTestOptions *>(d);
                if (!options) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
                hv::test::whenModal(
                    [&](QWidget *q) {
                      auto *form = qobject_cast<TfrmSuiQuestions *>(q);
                      if (!form) return static_cast<QDialog *>(q)->done(hv::ui::mrCancel);
                      activate(form);
                      inWindow(*form);
                      if (form->isVisible()) form->done(hv::ui::mrAbort);
                    },
                    options);
                options->cbTemplate->pick(0);
                QTest::mouseClick(options->bbOK, Qt::LeftButton);
                if (options->isVisible()) options->done(hv::ui::mrAbort);
              },
              choice);
          QAbstractButton *pick = hv::test::findButton(choice, QStringLiteral("New Suicide Test"));
          QVERIFY(pick);
          QTest::mouseClick(pick, Qt::LeftButton);
          if (auto *dialog = qobject_cast<QDialog *>(choice); dialog && dialog->isVisible())
            dialog->done(hv::ui::mrAbort);
        },
        &view);
    view.actSuicideTest->update();
    view.actSuicideTest->execute();
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    if (QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String(kEmbedded))) {
      s = std::make_unique<EventSuite>();
      return;
    }
    EVENTS_ON_SQL_SERVER(s, server);
  }
  void cleanup() {
    hv::test::stopFailingWrites();
    TdtmKRIncident::RegisterIncidentForm(nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    RegisterDetailFrame(dfkProperty, nullptr);
    RegisterDetailFrame(dfkMedicalScreening, nullptr);
    RegisterShowAssessmentSelection({});
    other_.reset();
    pause_.reset();
    s.reset();
    server.reset();
  }

  // The event window: Edit Record, the event's type (Discipline) ticked, a
  // comment typed, Save And Exit. While
  // the event is in edit its row is locked (another workstation is
  // refused); the comment is stored with the "Edit Incidents" and "Save
  // and Exit" rows, and the lock is gone with the window.
  // With "commit refused" the first Save And Exit fails as it commits:
  // told once, the window stays with the event in edit under its lock and
  // what the officer gave, nothing stored; Save And Exit again stores it.
  void eventSavedAndExited_data() { suites({QStringLiteral("saved"), QStringLiteral("commit refused")}); }
  void eventSavedAndExited() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("commit refused");
    FailedSave afterFailure;
    QString storedAfterFailure;
    const QString key = s->addEvent();
    s->selectEvent(key);
    OtherWorkstation &other = otherWorkstation(QStringLiteral("KREVENT"), key);
    if (server) server->clearLog();
    ScopedMessageResponder boxes;
    bool otherRefused = false;
    int locks = -1;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      locks = lockTables();
      otherRefused = !other.edit();
      if (!otherRefused) other.cancel();
      // Its type: a discipline event.
      QTest::mouseClick(f.chkDiscipline, Qt::LeftButton, {}, QPoint(8, f.chkDiscipline->height() / 2));
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClick(f.dmmComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f.dmmComments, QStringLiteral(" Ice on the floor"));
      if (refused) {
        afterFailure = saveFailing([&] { QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton); }, &w, s->dm().qryEvent,
                                   QStringLiteral("Save and Exit"), boxes);
        storedAfterFailure = scalar(QStringLiteral("SELECT DISCIPLINE || '|' || IFNULL(COMMENTS, '') FROM KREVENT WHERE "
                                                   "UNIQUEKEY = :k"),
                                    {{"k", key}})
                                 .toString();
      }
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    if (refused) {
      keptAfterFailure(afterFailure, hv::db::DataSetState::Edit, 1);
      QCOMPARE(afterFailure.told.size(), 1);
      QCOMPARE(storedAfterFailure.section(u'|', 0, 0), QStringLiteral("0"));
      QVERIFY(!storedAfterFailure.contains(QLatin1String("Ice on the floor")));
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(locks, 1);
    QVERIFY(otherRefused);
    QCOMPARE(scalar(QStringLiteral("SELECT INCIDENT || DISCIPLINE || USEOFFORCE FROM KREVENT WHERE UNIQUEKEY = :k"),
                    {{"k", key}})
                 .toString(),
             QStringLiteral("010"));
    QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}})
                .toString()
                .endsWith(QLatin1String(" Ice on the floor")));
    const QString row = QStringLiteral("|%1|%2|%3").arg(int(etUpdate)).arg(s->book(), s->person());
    QCOMPARE(audits(QStringLiteral("Edit Incidents")), QStringList{QStringLiteral("KRINCIDE") + row});
    QCOMPARE(audits(QStringLiteral("Save and Exit")), QStringList{QStringLiteral("KREVENT") + row});
    nothingRefusedNothingLeftOpen();
    // The other workstation can have it now.
    QVERIFY(other.edit());
    other.cancel();
  }

  // The connection lost as Save And Exit's COMMIT was on the way (the
  // server stored the comment and its audit rows, the answer never came):
  // the officer is told once that it may have been saved, never that
  // nothing was; the window stays with the event read again as stored,
  // no longer in edit, so that nothing is saved or audited a second time;
  // its lock on the lost session went with it, and closing the window
  // writes nothing.
  void eventSaveWhoseAnswerWasLost_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("SQL Server") << true;
  }
  void eventSaveWhoseAnswerWasLost() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QStringList told;
    hv::db::DataSetState after = hv::db::DataSetState::Inactive;
    QString shown;
    bool open = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClick(f.dmmComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f.dmmComments, QStringLiteral(" Ice on the floor"));
      server->loseAnswerToNextCommit();
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
      told = boxes.texts();
      boxes.clear();
      open = w.isVisible();
      after = s->dm().qryEvent.state();
      shown = s->dm().qryEvent.fieldByName(QStringLiteral("COMMENTS")).asString();
    });
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().startsWith(QStringLiteral("The connection to the database JAIL was lost as the change was being saved: "
                                                    "it may have been saved.")),
             qPrintable(told.front()));
    QVERIFY(open);
    QCOMPARE(after, hv::db::DataSetState::Browse);
    QVERIFY2(shown.endsWith(QLatin1String(" Ice on the floor")), qPrintable(shown));
    QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}})
                .toString()
                .endsWith(QLatin1String(" Ice on the floor")));
    QCOMPARE(audits(QStringLiteral("Save and Exit")).size(), 1);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(lockTables(), 0);
  }

  // The event window's Edit Record on an event another workstation holds
  // as the program asks for its lock, and lets go of before the program
  // reads who holds it: the row is free by then, so the edit takes it
  // after all (no message, the event in edit under the program's own
  // lock, the other workstation refused now); Save And Exit stores the
  // comment and lets the lock go.
  void eventLockLetGoBeforeItsHolderWasRead_data() { suites(); }
  void eventLockLetGoBeforeItsHolderWasRead() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    OtherWorkstation &other = otherWorkstation(QStringLiteral("KREVENT"), key);
    QVERIFY(other.edit());
    if (server) server->clearLog();
    bool letGo = false;
    // The other workstation lets go as the program reads the holder of
    // the lock it was refused.
    const hv::db::SqlCaptureTap tap([&](const QString &tsql) {
      if (letGo || !tsql.startsWith(QLatin1String("SELECT * FROM [tempdb].[dbo].[##LOCK-"), Qt::CaseInsensitive)) return;
      letGo = true;
      hv::test::ownSql([&] { other.cancel(); });
    });
    ScopedMessageResponder boxes;
    QStringList toldOnEdit;
    bool editing = false, otherRefused = false;
    int locks = -1;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      toldOnEdit = boxes.texts();
      editing = s->dm().qryEvent.state() == hv::db::DataSetState::Edit;
      locks = lockTables();
      otherRefused = !other.edit();
      if (!otherRefused) other.cancel();
      if (!editing) return static_cast<QDialog *>(f.window())->done(hv::ui::mrCancel);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClick(f.dmmComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f.dmmComments, QStringLiteral(" Taken once let go"));
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QVERIFY(letGo);
    QCOMPARE(toldOnEdit, QStringList());
    QVERIFY(editing);
    QCOMPARE(locks, 1);
    QVERIFY(otherRefused);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}})
                .toString()
                .endsWith(QLatin1String(" Taken once let go")));
    if (server) {
      // The holder read found the table gone (208); nothing else refused.
      const QStringList errors = server->errorsBut({2714, 208});
      QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
      QVERIFY(server->sessionsInTransaction().isEmpty());
    }
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(lockTables(), 0);
    QVERIFY(other.edit());
    other.cancel();
  }

  // The server stops while the officer edits an event (a crash, a
  // restart, the network gone): Save So Far and Save And Exit tell once
  // that nothing was saved and keep the window with the event in edit and
  // the officer's text; once the server is back, Save And Exit stores it
  // with its audit row, without the program being restarted, and no lock
  // is left.
  void eventSavedAfterTheServerCameBack_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Save So Far, SQL Server") << QStringLiteral("Save So Far");
    QTest::newRow("Save And Exit, SQL Server") << QStringLiteral("Save And Exit");
  }
  void eventSavedAfterTheServerCameBack() {
    QFETCH(QString, way);
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    QStringList toldWhileDown;
    bool inEditWhileDown = false, stillUp = false;
    QString textWhileDown;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClick(f.dmmComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f.dmmComments, QStringLiteral(" Typed while the server was down"));
      server->stop();
      QTest::mouseClick(way == QLatin1String("Save So Far") ? f.bbSaveEvent : f.bbSaveAndExit, Qt::LeftButton);
      toldWhileDown = boxes.texts();
      boxes.clear();
      stillUp = w.isVisible();
      inEditWhileDown = s->dm().qryEvent.state() == hv::db::DataSetState::Edit;
      textWhileDown = f.dmmComments->toPlainText();
      QVERIFY(server->restart());
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QCOMPARE(toldWhileDown.size(), 1);
    // The first of the suite's databases the save reaches names itself.
    static const QRegularExpression lost(
        QStringLiteral("^The connection to the database [A-Z_]+ was lost: nothing was saved\\. Check the network or "
                       "ask the site's administrator, then try again\\."));
    QVERIFY2(lost.match(toldWhileDown.first()).hasMatch(), qPrintable(toldWhileDown.first()));
    QVERIFY(stillUp);
    QVERIFY(inEditWhileDown);
    QVERIFY(textWhileDown.endsWith(QLatin1String(" Typed while the server was down")));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}})
                .toString()
                .endsWith(QLatin1String(" Typed while the server was down")));
    const QString row = QStringLiteral("KREVENT|%1|%2|%3").arg(int(etUpdate)).arg(s->book(), s->person());
    QCOMPARE(audits(QStringLiteral("Save and Exit")), QStringList{row});
    QCOMPARE(audits(QStringLiteral("Save So Far")), QStringList());
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(lockTables(), 0);
  }

  // The server restarts between two saves of an event (a crash, a
  // restart, the network gone and back) while the officer goes on typing:
  // the next Save So Far stores the event with its audit row, telling
  // nothing; the window's Edit Record on the event opened again writes its
  // "Edit Incidents" row. With "audit row refused" a Save So Far before the
  // restart cannot write its audit row (the log table refuses it): the
  // event is not stored either, the officer is told once and keeps his
  // text, the event in edit and its lock; the next save stores both.
  void eventAuditedAfterTheServerRestarted_data() {
    QTest::addColumn<bool>("logRefused");
    QTest::newRow("audit row written, SQL Server") << false;
    QTest::newRow("audit row refused, SQL Server") << true;
  }
  void eventAuditedAfterTheServerRestarted() {
    QFETCH(bool, logRefused);
    const QString key = s->addEvent();
    s->selectEvent(key);
    ScopedMessageResponder boxes;
    auto comments = [&] {
      return scalar(QStringLiteral("SELECT IFNULL(COMMENTS, '') FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}})
          .toString();
    };
    auto type = [](TfraEvents &f, const QString &text) {
      f.pgctrlEvents->setCurrentIndex(2);
      f.dmmComments->setFocus();
      QTest::keyClick(f.dmmComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f.dmmComments, text);
    };
    QStringList toldAfterRestart, toldOnRefusal;
    QString storedOnRefusal, shownOnRefusal;
    int auditsOnRefusal = -1, locksOnRefusal = -1;
    bool inEditOnRefusal = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      type(f, QStringLiteral(" Before the restart"));
      QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      if (logRefused) {
        type(f, QStringLiteral(" Refused"));
        s->execute(QStringLiteral("CREATE TRIGGER RefuseAudit BEFORE INSERT ON JAILTRANSLOG "
                                  "BEGIN SELECT RAISE(ABORT, 'The log refused the row'); END"));
        QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
        s->execute(QStringLiteral("DROP TRIGGER RefuseAudit"));
        toldOnRefusal = boxes.texts();
        boxes.clear();
        storedOnRefusal = comments();
        shownOnRefusal = f.dmmComments->toPlainText();
        inEditOnRefusal = s->dm().qryEvent.state() == hv::db::DataSetState::Edit;
        auditsOnRefusal = int(audits(QStringLiteral("Save So Far")).size());
        locksOnRefusal = lockTables();
      }
      server->stop();
      QVERIFY(server->restart());
      type(f, QStringLiteral(" After the restart"));
      QTest::mouseClick(f.bbSaveEvent, Qt::LeftButton);
      toldAfterRestart = boxes.texts();
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    const QString row = QStringLiteral("KREVENT|%1|%2|%3").arg(int(etUpdate)).arg(s->book(), s->person());
    const QString typed = logRefused ? QStringLiteral(" Before the restart Refused After the restart")
                                     : QStringLiteral(" Before the restart After the restart");
    if (logRefused) {
      QCOMPARE(toldOnRefusal.size(), 1);
      QVERIFY2(toldOnRefusal.first().startsWith(QLatin1String("Error updating transaction log")),
               qPrintable(toldOnRefusal.first()));
      QVERIFY2(storedOnRefusal.endsWith(QLatin1String(" Before the restart")), qPrintable(storedOnRefusal));
      QVERIFY(shownOnRefusal.endsWith(QLatin1String(" Before the restart Refused")));
      QVERIFY(inEditOnRefusal);
      QCOMPARE(auditsOnRefusal, 1);
      QCOMPARE(locksOnRefusal, 1);
    }
    QCOMPARE(toldAfterRestart, QStringList());
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY2(comments().endsWith(typed), qPrintable(comments()));
    QCOMPARE(audits(QStringLiteral("Save So Far")), (QStringList{row, row}));
    QCOMPARE(audits(QStringLiteral("Save and Exit")), QStringList());  // nothing changed since
    QCOMPARE(audits(QStringLiteral("Edit Incidents")).size(), 1);
    // An audit row of its own, after the restart.
    s->openEvent([&](TfraEvents &f, TfrmDetails &) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("Edit Incidents")).size(), 2);
    QVERIFY(!s->dm().dbJAIL.inTransaction());
    QCOMPARE(lockTables(), 0);
  }

  // The event window: Edit Record, Add Person (an officer from the
  // officers' search), Save And Exit. The officer's person row and his
  // copy of the event are stored, and the event's lock is gone.
  void eventOfficerAdded_data() { suites(); }
  void eventOfficerAdded() {
    const QString key = s->addEvent();
    s->selectEvent(key);
    if (server) server->clearLog();
    ScopedMessageResponder boxes;
    QString caption;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
      caption = events_test::addPersonThroughDialog(f, &w, QStringLiteral("O"), QStringLiteral("PERNO"),
                                                    QStringLiteral("9002"));
      QTest::mouseClick(f.bbSaveAndExit, Qt::LeftButton);
    });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(caption, QStringLiteral("Search for Officers"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(PERSONTYPE || '|' || LNAME || '|' || EVNT_GENERATED) FROM KREVNPER "
                                   "WHERE EVNT_UNIQUEKEY = :k AND PERECSOID = '9002'"),
                    {{"k", key}})
                 .toString(),
             QStringLiteral("O|Marsh|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE LINK_TO_KREVNPER = :k AND ECSOID = '9002'"),
                    {{"k", key}})
                 .toInt(),
             1);
    QCOMPARE(audits(QStringLiteral("View Event Persons Involved")).size(), 1);
    nothingRefusedNothingLeftOpen();
  }

  // A new incident: the event window's Add Incident Report (Yes); then
  // from the Incidents tab's View Record, the form's Edit, a narrative
  // written and marked finished in the narrative editor, then its Close, an officer
  // added through the persons dialog and his search, and Mark Approved
  // (Yes), which closes the form. While the form edits the report, its
  // row is locked.
  // With "commit refused" the first Mark Approved fails as it commits:
  // told why, the form stays up with the report as it was before (stored
  // by Add Person, so not in edit and not locked), shown and stored not
  // approved, no audit row; Mark Approved again approves it.
  void incidentWrittenAndApproved_data() { suites({QStringLiteral("approved"), QStringLiteral("commit refused")}); }
  void incidentWrittenAndApproved() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("commit refused");
    FailedSave afterFailure;
    QString storedAfterFailure;
    RegisterIncidentScreens();
    const QString eventKey = s->addEvent({{"COMMENTS", "Fight"}});
    s->selectEvent(eventKey);
    ScopedMessageResponder boxes;  // every question answered Yes
    bool shown = false;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      // The new report opens; the officer leaves it by Exit.
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *form = qobject_cast<TfrmKRIncident *>(d);
            if (!form) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            shown = true;
            clickMenu(form->mnuMain, form->actExit);
          },
          &w);
      QTest::mouseClick(f.bbAddIncident, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QVERIFY(shown);
    QCOMPARE(boxes.texts().join(u'|'), QStringLiteral("Add New Incident Report To Global Incidents?"));
    const QString number =
        scalar(QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE EVNT_UNIQUEKEY = :k"), {{"k", eventKey}}).toString();
    QVERIFY(!number.isEmpty());
    const QString key =
        scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}}).toString();
    OtherWorkstation &other = otherWorkstation(QStringLiteral("KRINCIDE"), key);
    auto window = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(window);
    window->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    QVERIFY(KRIncident().qryMainGridIncidents.locate(QStringLiteral("INCIDENTNO"), number));
    if (server) server->clearLog();
    const QString text = QStringLiteral("The inmate struck another in the day room.");
    bool approved = false, otherRefused = false, narrated = false, searched = false;
    int locks = -1;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmKRIncident *>(w);
      if (!form) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(form);
      clickMenu(form->mnuMain, form->actEdit);
      form->edtShortDesc->setFocus();
      QTest::keyClicks(form->edtShortDesc, QStringLiteral("Fight"));
      locks = lockTables();
      otherRefused = !other.edit();
      if (!otherRefused) other.cancel();
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      hv::db::DataSet &emp = KRIncident().tblEmpMast;
      int officer = -1;
      for (int r = 0; r < emp.recordCount(); ++r)
        if (emp.valueAt(r, emp.fieldByName(QStringLiteral("PERNO")).index()).toString() == QLatin1String("9001"))
          officer = r;
      hv::test::whenModal(
          [&](QWidget *e) {
            if (auto *editor = qobject_cast<TfrmKRIncNarrative *>(e)) {
              activate(editor);
              editor->dlcOfficer->pick(officer);
              editor->reNarrative->setFocus();
              QTest::keyClicks(editor->reNarrative, text);
              QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);  // finished (and saved)
              QTest::keyClick(editor, Qt::Key_X, Qt::AltModifier);  // Close
              narrated = !editor->isVisible();
            }
            if (e->isVisible()) static_cast<QDialog *>(e)->done(hv::ui::mrCancel);
          },
          form);
      QTest::mouseClick(form->btnAddNarrative, Qt::LeftButton);
      form->pgcIncident->setCurrentIndex(1);
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *dialog = qobject_cast<TfrmPersonsSelection *>(d);
            if (!dialog) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            QTest::mouseClick(dialog->rbOfficer, Qt::LeftButton);
            hv::test::whenModal(
                [&](QWidget *sw) {
                  auto *search = qobject_cast<TwwPersonSearchDlg *>(sw);
                  if (!search) return;
                  search->cboSearchBy->setCurrentIndex(search->cboSearchBy->findData(QStringLiteral("PERNO")));
                  QTest::keyClicks(search->edtSearch, QStringLiteral("9002"));
                  searched = search->grid->dataSet() &&
                             search->grid->dataSet()->fieldByName(QStringLiteral("PERNO")).asString().trimmed() ==
                                 QLatin1String("9002");
                  QTest::mouseClick(searched ? search->btnOK : search->btnCancel, Qt::LeftButton);
                },
                d);
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
          },
          form);
      QTest::mouseClick(form->btnAddPerson, Qt::LeftButton);
      activate(form);
      if (refused) {
        afterFailure = saveFailing([&] { QTest::keyClick(form, Qt::Key_M, Qt::AltModifier); }, form,
                                   KRIncident().tblIncide, QStringLiteral("Approve Incident Report"), boxes);
        storedAfterFailure =
            scalar(QStringLiteral("SELECT IFNULL(COMPLETED, 0) FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}})
                .toString() +
            u'|' + form->lblStatus->text() + u'|' +
            QString::number(int(KRIncident().tblIncide.fieldByName(QStringLiteral("COMPLETED")).asBoolean()));
        activate(form);
      }
      QTest::keyClick(form, Qt::Key_M, Qt::AltModifier);
      approved = !form->isVisible();
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    window->actViewIncident->execute();
    window->close();
    window.reset();
    QVERIFY2(narrated, qPrintable(boxes.texts().join(u'|')));
    QVERIFY(searched);
    QVERIFY2(approved, qPrintable(boxes.texts().join(u'|')));
    const QString approveQuestion = QStringLiteral(
        "This option will mark the report Approved and close the report window.  Do you want to continue?");
    if (refused) {
      keptAfterFailure(afterFailure, hv::db::DataSetState::Browse, 0);
      QCOMPARE(afterFailure.told.size(), 2);
      QCOMPARE(afterFailure.told.front(), approveQuestion);
      QCOMPARE(storedAfterFailure, QStringLiteral("0|UNAPPROVED|0"));
      QCOMPARE(boxes.texts(), QStringList{approveQuestion});
    } else {
      QCOMPARE(boxes.texts().mid(1),
               (QStringList{QStringLiteral("This narrative is marked Unfinished.\nMark this narrative Finished?"),
                            approveQuestion}));
    }
    QCOMPARE(locks, 1);
    QVERIFY(otherRefused);
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETED || '|' || APPROVEDBYPERNO || '|' || SHORTDESC FROM KRINCIDE WHERE "
                                   "INCIDENTNO = :n"),
                    {{"n", number}})
                 .toString(),
             QStringLiteral("1|9001|Fight"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(finished || '|' || officername || '|' || narrative) FROM krinc_nar "
                                   "WHERE incidentno = :n"),
                    {{"n", number}})
                 .toString()
                 .section(u'|', 0, 1),
             QStringLiteral("1|Holbrook, Avery J"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(PERSONTYPE || '|' || LNAME) FROM KRINCPER WHERE INCIDENTNO = :n "
                                   "AND PERECSOID = '9002'"),
                    {{"n", number}})
                 .toString(),
             QStringLiteral("O|Marsh"));
    const QString narrative =
        scalar(QStringLiteral("SELECT uniquekey FROM krinc_nar WHERE incidentno = :n"), {{"n", number}}).toString();
    QCOMPARE(audits(QStringLiteral("Mark Narrative Finished")),
             QStringList{QStringLiteral("KRINC_NAR|%1|%2|%3").arg(int(etFinish)).arg(number, narrative)});
    QCOMPARE(audits(QStringLiteral("Add Persons Involved")).size(), 1);
    QCOMPARE(audits(QStringLiteral("Approve Incident Report")).size(), 1);
    nothingRefusedNothingLeftOpen();
  }

  // A report read by the form before other workstations changed it.
  // "approved elsewhere": after Edit, another workstation approves it;
  // the charge Delete reads the approval again under the report's lock
  // and refuses, and the form shows the report approved. "narrative
  // unfinished": the demo's one narrative is finished when the form reads
  // it, another workstation unfinishes it while Mark Approved asks; the
  // approval reads it again in its own transaction and refuses. Nothing of
  // the report changes, no lock or transaction is left.
  void incidentChangedElsewhere_data() {
    suites({QStringLiteral("approved elsewhere"), QStringLiteral("narrative unfinished")});
  }
  void incidentChangedElsewhere() {
    QFETCH(QString, path);
    const QString number = QStringLiteral("JIN26000001");
    const QString unfinished = QStringLiteral("All narratives must be marked finished before the report can be approved.");
    const QString question = QStringLiteral(
        "This option will mark the report Approved and close the report window.  Do you want to continue?");
    const auto charges = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n"), {{"n", number}}).toInt();
    };
    const int chargesBefore = charges();
    const QString narrative =
        scalar(QStringLiteral("SELECT uniquekey FROM krinc_nar WHERE incidentno = :n"), {{"n", number}}).toString();
    const bool approvedElsewhere = path == QLatin1String("approved elsewhere");
    if (!approvedElsewhere) otherWorkstation(QStringLiteral("krinc_nar"), narrative).change(QStringLiteral("finished"), true);
    auto form = events_test::openIncidentForm(*s, number);
    TdtmKRIncident &inc = KRIncident();
    activate(form.get());
    QStringList told;
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.text == question) other_->change(QStringLiteral("finished"), false);
      return int(hv::ui::mrYes);
    });
    if (approvedElsewhere) {
      clickMenu(form->mnuMain, form->actEdit);
      otherWorkstation(QStringLiteral("KRINCIDE"),
                       scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}}).toString())
          .change(QStringLiteral("COMPLETED"), true);
      if (server) server->clearLog();
      form->pgcIncident->setCurrentWidget(form->tsCharges);
      hv::ui::Action::updateAll();
      QTest::mouseClick(form->btnDeleteCharge, Qt::LeftButton);
    } else {
      if (server) server->clearLog();
      QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    }
    hv::ui::setMessageResponder(previous);
    QCOMPARE(told, approvedElsewhere ? QStringList{QStringLiteral("This report is APPROVED and can no longer be changed.")}
                                     : QStringList({question, unfinished}));
    QVERIFY(form->isVisible());
    QCOMPARE(form->lblStatus->text(), approvedElsewhere ? QStringLiteral("APPROVED") : QStringLiteral("UNAPPROVED"));
    QCOMPARE(inc.tblIncide.state(), hv::db::DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COMPLETED FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", number}}).toInt(),
             approvedElsewhere ? 1 : 0);
    QCOMPARE(charges(), chargesBefore);
    QCOMPARE(audits(QStringLiteral("Delete Inst. Charge")).size(), 0);
    QCOMPARE(audits(QStringLiteral("Approve Incident Report")).size(), 0);
    form.reset();
    nothingRefusedNothingLeftOpen(false);
  }

  // The property window from the Property tab's View on a group: Add
  // Items, in the item form a type, a description and a container, Save
  // and Close; then the new item marked in the items grid and, from its
  // pop-up menu, Change Item Container: in the dialog another container,
  // Switch Container. The item is stored with the group's next number (no
  // audit row for the add) and then in the new container with the move's
  // audit row, the containers follow, and while the dialog is up the
  // group's items are locked.
  // With "commit refused" the item form's first Save and Close and the
  // first move fail as they commit: each is told once and changes nothing
  // (the form stays up with what the officer gave, the item stays where it
  // was, its lock let go); done again, each is stored once.
  void propertyItemAddedAndMoved_data() { suites({QStringLiteral("saved"), QStringLiteral("commit refused")}); }
  void propertyItemAddedAndMoved() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("commit refused");
    struct {
      QStringList toldAdding, toldMoving;
      bool formUp = false;
      QString description;
      int items = -1, available = -1, audits = -1, locks = -1;
      QString where;
    } afterFailure;
    RegisterPropertyDetailFrame();
    const QString book = s->book();
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, book);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QVERIFY(s->dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    const auto containerName = [&](int id) {
      return scalar(QStringLiteral("SELECT CONTAINER FROM CFGPROPC WHERE LOCKEY = 1 AND CONTAINERID = :c"), {{"c", id}})
          .toString();
    };
    const QString from = containerName(3), to = containerName(2);
    QVERIFY(!from.isEmpty() && !to.isEmpty());
    if (server) server->clearLog();
    ScopedMessageResponder boxes;
    bool added = false, switched = false, otherRefused = false;
    int locks = -1;
    QString itemKey;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraPropertyRec *>();
      if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(w);
      hv::ui::Action::updateAll();
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *form = qobject_cast<TfrmPropertyAddEdit *>(d);
            if (!form) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            form->cboItemType->setCurrentIndex(form->cboItemType->findText(QStringLiteral("JEWELRY")));
            QTest::keyClicks(form->txtDescription, QStringLiteral("necklace"));
            form->picker->SelectContainer(3);
            if (refused) {
              failNextCommit();
              QTest::mouseClick(form->btnSaveAndClose, Qt::LeftButton);
              hv::test::stopFailingWrites();
              afterFailure.toldAdding = boxes.texts();
              afterFailure.formUp = form->isVisible();
              afterFailure.description = form->txtDescription->text();
              afterFailure.items =
                  scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND DESCRIPTION = 'NECKLACE'"),
                         {{"b", book}})
                      .toInt();
              afterFailure.available =
                  scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 1 AND CONTAINERID = 3")).toInt();
              boxes.clear();
            }
            QTest::mouseClick(form->btnSaveAndClose, Qt::LeftButton);
            added = !form->isVisible();
          },
          w);
      click(hv::test::findButton(f, QStringLiteral("&Add Items")));
      itemKey = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRPITEMS WHERE BOOKNO = :b AND DESCRIPTION = 'NECKLACE'"),
                       {{"b", book}})
                    .toString();
      OtherWorkstation &other = otherWorkstation(QStringLiteral("KRPITEMS"), itemKey);
      hv::db::DataSet &items = s->dm().qryPropItems;
      QVERIFY(items.locate(QStringLiteral("UNIQUEKEY"), itemKey));
      f->grdItems->unmarkAllRows();
      f->grdItems->setRowMarked(items.recNo(), true);
      hv::ui::Action::updateAll();
      // The items grid's pop-up menu, Change Item Container, and in the
      // dialog the other container.
      auto move = [&] {
        hv::test::whenModal(
            [&](QWidget *d) {
              auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d);
              if (!c) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
              locks = lockTables();
              otherRefused = !other.edit();
              if (!otherRefused) other.cancel();
              c->picker->SelectContainer(2);
              QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
              switched = !c->isVisible();
            },
            w);
        QWidget *viewport = f->grdItems->viewport();
        const QPoint at(20, 10);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menuEvent);
        QVERIFY(f->mnuItems->isVisible());
        QVERIFY(f->actSwapContainer->isEnabled());
        QTest::mouseClick(f->mnuItems, Qt::LeftButton, {}, f->mnuItems->actionGeometry(f->actSwapContainer).center());
      };
      if (refused) {
        failNextCommit();
        move();
        hv::test::stopFailingWrites();
        afterFailure.toldMoving = boxes.texts();
        afterFailure.where = scalar(QStringLiteral("SELECT CONTAINERID || '|' || LOCATION FROM KRPITEMS WHERE UNIQUEKEY = "
                                                   ":k"),
                                    {{"k", itemKey}})
                                 .toString();
        afterFailure.audits = int(audits(QStringLiteral("Change Property Item Container")).size());
        afterFailure.locks = lockTables();
        boxes.clear();
        f->grdItems->unmarkAllRows();
        QVERIFY(items.locate(QStringLiteral("UNIQUEKEY"), itemKey));
        f->grdItems->setRowMarked(items.recNo(), true);
        hv::ui::Action::updateAll();
      }
      move();
      click(hv::test::findButton(w, QStringLiteral("&Close")));
      if (w->isVisible()) w->close();
    });
    click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    view->close();
    view.reset();
    QVERIFY2(added, qPrintable(boxes.texts().join(u'|')));
    QVERIFY2(switched, qPrintable(boxes.texts().join(u'|')));
    if (refused) {
      QVERIFY2(afterFailure.toldAdding.size() == 1 && afterFailure.toldAdding.front().contains(QLatin1String("full")),
               qPrintable(afterFailure.toldAdding.join(u'|')));
      QVERIFY(afterFailure.formUp);
      QCOMPARE(afterFailure.description, QStringLiteral("NECKLACE"));
      QCOMPARE(afterFailure.items, 0);
      QCOMPARE(afterFailure.available, 1);
      QVERIFY2(afterFailure.toldMoving.size() == 1 && afterFailure.toldMoving.front().contains(QLatin1String("full")),
               qPrintable(afterFailure.toldMoving.join(u'|')));
      QCOMPARE(afterFailure.where, QStringLiteral("3|%1").arg(from));
      QCOMPARE(afterFailure.audits, 0);
      QCOMPARE(afterFailure.locks, 0);
    }
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(locks > 0);
    QVERIFY(otherRefused);
    const QString itemNo =
        scalar(QStringLiteral("SELECT PROPITEMNO FROM KRPITEMS WHERE UNIQUEKEY = :k"), {{"k", itemKey}}).toString();
    QCOMPARE(scalar(QStringLiteral("SELECT PROPERTYNO || '|' || DESCRIPTION || '|' || LOCKEY || '|' || CONTAINERID || '|' || "
                                   "LOCATION || '|' || IFNULL(RELEASE, 0) FROM KRPITEMS WHERE UNIQUEKEY = :k"),
                    {{"k", itemKey}})
                 .toString(),
             QStringLiteral("PROP0001|NECKLACE|1|2|%1|0").arg(to));
    // The group's next item number.
    QCOMPARE(itemNo, QStringLiteral("PROPITEM0008"));
    // The container it left is free again, the one it went to in use.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONTAINERID || ':' || AVAILABLE) FROM (SELECT * FROM CFGPROPC "
                                   "WHERE LOCKEY = 1 AND CONTAINERID IN (2, 3) ORDER BY CONTAINERID)"))
                 .toString(),
             QStringLiteral("2:0,3:1"));
    QCOMPARE(audits(QStringLiteral("Change Property Item Container")),
             QStringList{QStringLiteral("KRPITEMS|%1|%2|PROP0001").arg(int(etUpdate)).arg(book)});
    nothingRefusedNothingLeftOpen();
  }

  // The property window from the Property tab's View on a group, its
  // location moved by another workstation while the window is up: Edit
  // Record is refused with one message, nothing stays in edit or locked;
  // pressed again it edits the group as now shown (every column, dates
  // and times included, read the same both times through the driver), and
  // Save And Exit with a comment typed stores the comment beside the
  // other's location.
  void propertyEditRestsOnTheGroupAsShown_data() { suites(); }
  void propertyEditRestsOnTheGroupAsShown() {
    RegisterPropertyDetailFrame();
    auto view = openPropertyTab(s->book(), QStringLiteral("PROP0001"), false);
    QVERIFY(view);
    const QString key = s->dm().qryProperty.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QStringList refused, saved;
    bool shownAsStored = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraPropertyRec *>();
      if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(w);
      otherWorkstation(QStringLiteral("KRIPROP"), key).change(QStringLiteral("LOCATION"), QStringLiteral("Hall closet"));
      other_.reset();
      {
        ScopedMessageResponder boxes;
        click(hv::test::findButton(w, QStringLiteral("&Edit Record")));
        refused = boxes.texts();
      }
      shownAsStored = f->edtLocation->text() == QLatin1String("Hall closet") &&
                      s->dm().qryProperty.state() == hv::db::DataSetState::Browse && lockTables() == 0;
      ScopedMessageResponder boxes;
      click(hv::test::findButton(w, QStringLiteral("&Edit Record")));
      f->pgcProperty->setCurrentWidget(f->tsComments);
      QTest::mouseClick(f->memComments->viewport(), Qt::LeftButton);
      QTest::keyClick(f->memComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(f->memComments, QStringLiteral(" Checked twice."));
      click(hv::test::findButton(w, QStringLiteral("Save And E&xit")));
      saved = boxes.texts();
      if (w->isVisible()) w->close();
    });
    click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    view->close();
    view.reset();
    QCOMPARE(refused, QStringList{hv::db::rowChangedMessage()});
    QVERIFY(shownAsStored);
    QCOMPARE(saved, QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT LOCATION FROM KRIPROP WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("Hall closet"));
    QVERIFY(scalar(QStringLiteral("SELECT COMMENTS FROM KRIPROP WHERE UNIQUEKEY = :k"), {{"k", key}})
                .toString()
                .endsWith(QStringLiteral(" Checked twice.")));
    nothingRefusedNothingLeftOpen();
  }

  // The property window from the Property tab's View on a group: the
  // cell phone marked, Change Item Container, and in the dialog Bag A-3,
  // which another workstation fills with another booking's property while
  // the dialog is up (through a connection of its own). The move is
  // refused with one message: the phone stays where it was, no audit row,
  // the other booking's property alone in its container, nothing left
  // open.
  void propertyContainerFilledElsewhere_data() { suites(); }
  void propertyContainerFilledElsewhere() {
    RegisterPropertyDetailFrame();
    const QString book = s->book();
    const QString otherBook =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE BOOKNO <> :b"), {{"b", book}}).toString();
    QVERIFY(!otherBook.isEmpty());
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, book);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QVERIFY(s->dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    QCOMPARE(scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 1 AND CONTAINERID = 3")).toInt(), 1);
    if (server) server->clearLog();
    pause_ = std::make_unique<hv::test::SessionCheckPause>();  // a second workstation on purpose
    hv::db::Connection other;
    other.setConnectionString(server ? server->connectionString(QStringLiteral("JAIL"))
                                     : s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")));
    ScopedMessageResponder boxes;
    bool asked = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraPropertyRec *>();
      if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(w);
      hv::db::DataSet &items = s->dm().qryPropItems;
      QVERIFY(items.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0007")));
      f->grdItems->unmarkAllRows();
      f->grdItems->setRowMarked(items.recNo(), true);
      hv::ui::Action::updateAll();
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d);
            if (!c) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            asked = true;
            hv::test::ownSql([&] {
              other.execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, GROUPID, "
                                           "QTY, DESCRIPTION, LOCATION, CASH, RELEASE, KEPTBYINMATE, CONTAINERID, LOCKEY, "
                                           "UNIQUEKEY) SELECT 'PROPITEM0001', 1, 'PROP0001', :b, '20003', 1, 'GOLD CHAIN', "
                                           "CONTAINER, 0, 0, 0, CONTAINERID, LOCKEY, 'TESTOTHERBOOKINGITEM01' FROM CFGPROPC "
                                           "WHERE LOCKEY = 1 AND CONTAINERID = 3"),
                            {{QStringLiteral("b"), otherBook}});
              return other.execute(
                  QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = 0 WHERE LOCKEY = 1 AND CONTAINERID = 3"));
            });
            c->picker->SelectContainer(3);
            QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
          },
          w);
      QVERIFY(f->actSwapContainer->isEnabled());
      f->actSwapContainer->execute();
      click(hv::test::findButton(w, QStringLiteral("&Close")));
      if (w->isVisible()) w->close();
    });
    click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    view->close();
    view.reset();
    QVERIFY(asked);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().endsWith(QStringLiteral(
                 "Record can't be altered.\r\nContainer Bag A-3 now holds another inmate's property. Nothing was saved.")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(scalar(QStringLiteral("SELECT CONTAINERID FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                                   "PROPITEMNO = 'PROPITEM0007'"),
                    {{"b", book}})
                 .toInt(),
             1);
    QCOMPARE(audits(QStringLiteral("Change Property Item Container")), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(BOOKNO) FROM KRPITEMS WHERE LOCKEY = 1 AND CONTAINERID = 3 AND "
                                   "IFNULL(RELEASE, 0) = 0"))
                 .toString(),
             otherBook);
    nothingRefusedNothingLeftOpen(false);
  }

  // The property window from the Property tab's View on a group: Edit
  // Record, in the location box's dialog "Property safe", Yes to the
  // question. The group is stored at its new location with both
  // locations' counts (the one it left gives one back) and the move's
  // audit row, all in one transaction of the group's session, committed
  // once. With "count refused" the location table refuses the count: the
  // officer is told once, the transaction rolls back whole (the group at
  // its old location, the counts as they were, no audit row) and the
  // group stays in edit at the location stored.
  void propertyGroupMovedWithItsCounts_data() { suites({QStringLiteral("moved"), QStringLiteral("count refused")}); }
  void propertyGroupMovedWithItsCounts() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("count refused");
    RegisterPropertyDetailFrame();
    const QString book = s->book();
    placePropertyLocations();
    const auto counts = [&] { return propertyLocationCounts(); };
    const auto where = [&] {
      return scalar(QStringLiteral("SELECT LOCKEY FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                    {{"b", book}})
          .toInt();
    };
    QCOMPARE(where(), 1);
    QCOMPARE(counts(), QStringLiteral("1:1,2:1,3:0"));
    auto view = openPropertyTab(book, QStringLiteral("PROP0001"), refused);
    QVERIFY(view);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    bool chosen = false;
    hv::db::DataSetState after = hv::db::DataSetState::Inactive;
    int lockeyShown = -1;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraPropertyRec *>();
      if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(w);
      hv::ui::Action::updateAll();
      click(hv::test::findButton(w, QStringLiteral("&Edit Record")));
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *locations = qobject_cast<hv::ui::LookupDialog *>(d);
            if (!locations) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            QTest::keyClicks(locations->searchEdit(), QStringLiteral("Property safe"));
            QTest::mouseClick(locations->okButton(), Qt::LeftButton);
            chosen = true;
          },
          w);
      QTest::mouseClick(f->btnLocation, Qt::LeftButton);
      QApplication::processEvents();
      after = s->dm().qryProperty.state();
      lockeyShown = s->dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger();
      if (refused) {
        ScopedMessageResponder giveUp({hv::ui::mrYes});
        click(hv::test::findButton(w, QStringLiteral("&Cancel")));
      }
      hv::ui::Action::updateAll();
      click(hv::test::findButton(w, QStringLiteral("&Close")));
      if (w->isVisible()) w->close();
    });
    click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    if (refused) refuseLocationCounts(false);
    view->close();
    view.reset();
    QVERIFY(chosen);
    const QStringList told = boxes.texts();
    // The question, then (refused) the one message.
    QCOMPARE(told.size(), refused ? 2 : 1);
    QVERIFY2(told.first().contains(QLatin1String("Are you sure you want to change the Location?")),
             qPrintable(told.join(u'|')));
    if (refused) QVERIFY2(told.last().contains(QLatin1String("The location count was refused")), qPrintable(told.last()));
    QCOMPARE(after, refused ? hv::db::DataSetState::Edit : hv::db::DataSetState::Browse);
    QCOMPARE(lockeyShown, refused ? 1 : 3);
    QCOMPARE(where(), refused ? 1 : 3);
    QCOMPARE(counts(), refused ? QStringLiteral("1:1,2:1,3:0") : QStringLiteral("1:0,2:1,3:1"));
    QCOMPARE(audits(QStringLiteral("Property Location Changed")),
             refused ? QStringList() : QStringList{QStringLiteral("KRPITEMS|%1|%2|PROP0001").arg(int(etAdd)).arg(book)});
    if (server) {
      // The group's update and the counts in one transaction of one
      // session, ended once: committed, or rolled back at the refusal.
      const ServerTransaction t = transactionOf(statementOn("UPDATE", "KRIPROP"));
      QVERIFY2(!t.end.isEmpty(), qPrintable(server->log().join(u'\n')));
      // (The driver asks for the next transaction with the end: "... and BEGIN".)
      QVERIFY2(t.end.startsWith(refused ? QLatin1String("TM ROLLBACK") : QLatin1String("TM COMMIT")), qPrintable(t.end));
      const QStringList counted = t.requests.filter(statementOn("UPDATE", "CFGPROPL"));
      // Refused: the first count (the location left) fails, and nothing
      // after it is sent.
      QVERIFY2(counted.filter(QStringLiteral("SET ONLOC =")).size() == (refused ? 1 : 2), qPrintable(counted.join(u'\n')));
      QCOMPARE(auditsSent(t).size(), refused ? 0 : 1);
      // Nothing of the counts outside that transaction.
      QCOMPARE(server->log().filter(statementOn("UPDATE", "CFGPROPL")).size(), counted.size());
    }
    countRefusedNothingLeftOpen(refused);
  }

  // A property group's location count goes with the group's own row:
  // - "added": the Property tab's Add Record, Yes, in the new group's
  //   window the receiving officer typed, Save So Far, then Close. The
  //   group is stored at the default location (2) and counted there, in
  //   the one transaction that stores it, committed.
  // - "add refused": the location table refuses the count: the officer is
  //   told once, the transaction rolls back whole (no group stored, the
  //   counts as they were) and the window keeps the new group with what
  //   the officer gave; Cancel (Yes) gives it up.
  // - "deleted": a group without items at location 2, the tab's Delete
  //   Record, Yes: the group is gone, taken off its location, with the
  //   delete's audit row, all in one transaction.
  // - "delete refused": the count is refused: told once, rolled back
  //   whole, the group stored and shown as it was, no audit row.
  void propertyGroupCountedWithItsGroup_data() {
    suites({QStringLiteral("added"), QStringLiteral("add refused"), QStringLiteral("deleted"),
            QStringLiteral("delete refused")});
  }
  void propertyGroupCountedWithItsGroup() {
    QFETCH(QString, path);
    const bool refused = path.endsWith(QLatin1String("refused"));
    const bool adding = path.startsWith(QLatin1String("add"));
    RegisterPropertyDetailFrame();
    const QString book = s->book();
    placePropertyLocations();
    const QString gone = QStringLiteral("PROP0009");
    if (!adding)
      s->execute(QStringLiteral("INSERT INTO KRIPROP (PROPERTYNO, PROPERTYINT, BOOKNO, ECSOID, RECDATE, RECTIME, "
                                "RECOFFNO, RECOFFNAME, PROPRELEASE, LOCATION, LOCATIONCODE, LOCKEY, VIC_UPDATE, "
                                "UNIQUEKEY) SELECT :n, 9, BOOKNO, ECSOID, RECDATE, RECTIME, RECOFFNO, RECOFFNAME, 0, "
                                ":l, 'SH2', 2, 0, 'PROPGROUPWITHNOITEMS09' FROM KRIPROP WHERE BOOKNO = :b AND "
                                "PROPERTYNO = 'PROP0001'"),
                 {{"n", gone}, {"l", scalar(QStringLiteral("SELECT LOCATION FROM CFGPROPL WHERE LOCKEY = 2"))}, {"b", book}});
    const auto counts = [&] { return propertyLocationCounts(); };
    const auto groups = [&] {
      return scalar(QStringLiteral("SELECT GROUP_CONCAT(PROPERTYNO || ':' || LOCKEY) FROM (SELECT * FROM KRIPROP "
                                   "WHERE BOOKNO = :b ORDER BY PROPERTYNO)"),
                    {{"b", book}})
          .toString();
    };
    const QString groupsBefore = groups();
    const QString person =
        scalar(QStringLiteral("SELECT ECSOID FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"), {{"b", book}})
            .toString();
    QCOMPARE(counts(), QStringLiteral("1:1,2:1,3:0"));
    const QString officer = scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!officer.isEmpty());
    auto view = openPropertyTab(book, adding ? QString() : gone, refused);
    QVERIFY(view);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    // In the new group's window, after Save So Far: its state, the
    // officer's number and name and the location shown.
    bool opened = false;
    hv::db::DataSetState after = hv::db::DataSetState::Inactive;
    QString numberKept, nameShown;
    int lockeyShown = -1;
    if (adding) {
      hv::test::whenModal([&](QWidget *w) {
        auto *f = w->findChild<TfraPropertyRec *>();
        if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        opened = true;
        activate(w);
        recordview_test::TypeInto(f->cboRecOffName->lineEdit(), officer);
        click(hv::test::findButton(w, QStringLiteral("&Save So Far")));
        after = s->dm().qryProperty.state();
        numberKept = s->dm().qryProperty.fieldByName(QStringLiteral("RECOFFNO")).asString().trimmed();
        nameShown = f->cboRecOffName->lineEdit()->text();
        lockeyShown = s->dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger();
        ScopedMessageResponder leaving({hv::ui::mrYes});
        click(hv::test::findButton(w, refused ? QStringLiteral("&Cancel") : QStringLiteral("&Close")));
        if (w->isVisible()) w->close();
      });
      click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbAddRecord);
    } else {
      click(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbDeleteRecord);
    }
    if (refused) refuseLocationCounts(false);
    const bool stillShown = s->dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), gone);
    view->close();
    view.reset();
    const QString added = scalar(QStringLiteral("SELECT MAX(PROPERTYNO) FROM KRIPROP WHERE BOOKNO = :b AND "
                                                "PROPERTYNO <> 'PROP0009'"),
                                 {{"b", book}})
                              .toString();
    const QStringList told = boxes.texts();
    // The question, then (refused) the one message.
    QCOMPARE(told.size(), refused ? 2 : 1);
    QVERIFY2(told.first().contains(adding ? QLatin1String("Add new PROPERTY record?")
                                          : QLatin1String("Are you sure you want to delete the selected Property")),
             qPrintable(told.join(u'|')));
    if (refused) QVERIFY2(told.last().contains(QLatin1String("The location count was refused")), qPrintable(told.last()));
    if (adding) {
      QVERIFY(opened);
      QCOMPARE(after, refused ? hv::db::DataSetState::Insert : hv::db::DataSetState::Browse);
      QCOMPARE(numberKept, QStringLiteral("9002"));
      QCOMPARE(nameShown, officer);
      QCOMPARE(lockeyShown, 2);
      QCOMPARE(groups(), refused ? groupsBefore : groupsBefore + QStringLiteral(",%1:2").arg(added));
      QCOMPARE(counts(), refused ? QStringLiteral("1:1,2:1,3:0") : QStringLiteral("1:1,2:2,3:0"));
      QCOMPARE(audits(QStringLiteral("Add Property Record")).size(), refused ? 0 : 1);
    } else {
      QCOMPARE(stillShown, refused);
      QCOMPARE(groups(), refused ? groupsBefore : QString(groupsBefore).remove(QStringLiteral(",PROP0009:2")));
      QCOMPARE(counts(), refused ? QStringLiteral("1:1,2:1,3:0") : QStringLiteral("1:1,2:0,3:0"));
      QCOMPARE(audits(QStringLiteral("Delete Property Record")),
               refused ? QStringList()
                       : QStringList{QStringLiteral("KRIPROP|%1|%2|%3").arg(int(etDelete)).arg(book, person)});
    }
    if (server) {
      // The group's row and the count in one transaction of one session,
      // ended once: committed, or rolled back at the refusal.
      const ServerTransaction t = transactionOf(statementOn("UPDATE", "CFGPROPL"));
      QVERIFY2(!t.end.isEmpty(), qPrintable(server->log().join(u'\n')));
      QVERIFY2(t.end.startsWith(refused ? QLatin1String("TM ROLLBACK") : QLatin1String("TM COMMIT")), qPrintable(t.end));
      const QStringList counted = t.requests.filter(statementOn("UPDATE", "CFGPROPL")).filter(QStringLiteral("SET ONLOC"));
      QVERIFY2(counted.size() == 1, qPrintable(t.requests.join(u'\n')));
      // The group's row: a new one is stored before it is counted; a
      // group is deleted after its count (refused: never).
      const QStringList row = t.requests.filter(statementOn(adding ? "INSERT" : "DELETE", "KRIPROP"));
      QVERIFY2(row.size() == (adding || !refused ? 1 : 0), qPrintable(t.requests.join(u'\n')));
      if (!adding) {
        const QStringList audited = auditsSent(t).filter(QStringLiteral("Delete Property Record"));
        QVERIFY2(audited.size() == (refused ? 0 : 1), qPrintable(t.requests.join(u'\n')));
      } else if (!refused) {
        // The add's audit row is written by the save that stores the
        // group, in its transaction, and nowhere else.
        const QStringList audited = auditsSent(t).filter(QStringLiteral("Add Property Record"));
        QVERIFY2(audited.size() == 1, qPrintable(t.requests.join(u'\n')));
        QCOMPARE(server->log().filter(QStringLiteral("Add Property Record")).size(), 1);
      }
      // Nothing of the counts outside that transaction.
      QCOMPARE(server->log().filter(statementOn("UPDATE", "CFGPROPL")).filter(QStringLiteral("SET ONLOC")).size(), 1);
    }
    countRefusedNothingLeftOpen(refused);
  }

  // The custody classification of an initial assessment, from the record
  // window's Custody Assessment:
  // - "new": the records' Add, " &Initial ", every item answered, the
  //   assessing officer chosen, Save and Exit, and Yes to bringing the
  //   booking's security housing in line with the result: the new
  //   classification and the booking's flags are stored together;
  // - "stored": the records' View on the booking's initial
  //   classification, "Sentenced" ticked, Save and Exit; the form holds the
  //   row's lock while it is open.
  // - "..., commit refused": the first Save and Exit fails as it commits:
  //   the officer reads why, stays in the form in edit (the stored row
  //   under its lock) with nothing stored, no audit row and the booking's
  //   flags as they were; Save and Exit again stores it once.
  void custodyClassificationSaved_data() {
    suites({QStringLiteral("new"), QStringLiteral("stored"), QStringLiteral("new, commit refused"),
            QStringLiteral("stored, commit refused")});
  }
  void custodyClassificationSaved() {
    QFETCH(QString, path);
    const bool isNew = path.startsWith(QLatin1String("new"));
    const bool refused = path.endsWith(QLatin1String("commit refused"));
    FailedSave afterFailure;
    int rowsAfterFailure = -1;
    QString flagsAfterFailure;
    TfrmAssesSelection::Install();
    const QString book = s->book();
    QString key = QStringLiteral("SQLSERVERCUSTODY000001");
    if (isNew) {
      // The booking is held under high observation; the assessment scores minimum.
      s->execute(QStringLiteral("UPDATE KARROW SET HIGHOBSERVATION = 1, CLOSEOBSERVATION = 0, LOWOBSERVATION = 0 WHERE "
                                "BOOKNO = :b"),
                 {{"b", book}});
    } else {
      s->execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, MNINO, "
                                "CLASSIFICATIONTYPE, SENTENCED) VALUES (:k, '2026-12-01 09:00:00', :b, :e, 'I', 0)"),
                 {{"k", key}, {"b", book}, {"e", s->person()}});
    }
    const QStringList before =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(UNIQUEKEY) FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", book}})
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    OtherWorkstation *other = isNew ? nullptr : &otherWorkstation(QStringLiteral("KRCUSTODYASSESS"), key);
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(view);
    if (server) server->clearLog();
    ScopedMessageResponder boxes;  // every question answered Yes
    bool saved = false, otherRefused = false;
    int locks = -1;
    const QList<int> points{2, 1, 1, 2, 1, 0, 0, 0, 0, 0};
    hv::test::whenModal(
        [&](QWidget *w) {
          auto *hub = qobject_cast<TfrmAssesSelection *>(w);
          if (!hub) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
          auto inForm = [&](QWidget *d) {
            auto *form = qobject_cast<TfrmInitialCustody *>(d);
            if (!form) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            hv::ui::Action::updateAll();
            locks = lockTables();
            if (other) {
              otherRefused = !other->edit();
              if (!otherRefused) other->cancel();
            }
            if (isNew) {
              for (int i = 0; i < hv::custody::kItemCount; ++i) {
                hv::ui::DBLookupCombo *c = form->cbItems[size_t(i)];
                hv::db::DataSet *list = c->lookupTable();
                int row = -1;
                for (int r = 0; r < list->recordCount() && row < 0; ++r)
                  if (list->valueAt(r, list->fieldByName(QStringLiteral("POINTS")).index()).toInt() == points[i]) row = r;
                QVERIFY(row >= 0);
                c->pick(row);
              }
              form->cbOfficer->pick(0);
            } else {
              auto *sentenced = form->findChild<QAbstractButton *>(QStringLiteral("dbchkSENTENCED"));
              QVERIFY(sentenced);
              sentenced->setFocus();
              QTest::mouseClick(sentenced, Qt::LeftButton, {}, QPoint(8, sentenced->height() / 2));
            }
            hv::ui::Action::updateAll();
            if (refused) {
              afterFailure = saveFailing([&] { QTest::mouseClick(form->bbSaveAndExit, Qt::LeftButton); }, form,
                                         s->dm().qryKRCUSTODYASSESS,
                                         QStringLiteral("Save and Exit (Custody Classification)"), boxes);
              rowsAfterFailure =
                  scalar(QStringLiteral("SELECT COUNT(*) FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
              flagsAfterFailure = scalar(QStringLiteral("SELECT LOWOBSERVATION || CLOSEOBSERVATION || HIGHOBSERVATION "
                                                        "FROM KARROW WHERE BOOKNO = :b"),
                                         {{"b", book}})
                                      .toString();
              hv::ui::Action::updateAll();
            }
            QTest::mouseClick(form->bbSaveAndExit, Qt::LeftButton);
            saved = !form->isVisible();
            if (form->isVisible()) form->done(hv::ui::mrAbort);
          };
          if (isNew) {
            hv::test::whenModal(
                [&](QWidget *choice) {
                  hv::test::whenModal(inForm, choice);
                  QAbstractButton *initial = hv::test::findButton(choice, QStringLiteral(" &Initial "));
                  QVERIFY(initial);
                  QTest::mouseClick(initial, Qt::LeftButton);
                },
                hub);
            hv::ui::Action::updateAll();
            QTest::mouseClick(hub->btnAdd, Qt::LeftButton);
          } else {
            hv::test::whenModal(inForm, hub);
            hv::ui::Action::updateAll();
            QVERIFY(s->dm().qryKRCUSTODYASSESS.locate(QStringLiteral("UNIQUEKEY"), key));
            hv::ui::Action::updateAll();
            QTest::mouseClick(hub->btnView, Qt::LeftButton);
          }
          if (hub->isVisible()) QTest::mouseClick(hub->btnClose, Qt::LeftButton);
          if (hub->isVisible()) hub->done(hv::ui::mrCancel);
        },
        view.get());
    view->actCustodyAssessment->execute();
    view->close();
    view.reset();
    QVERIFY2(saved, qPrintable(boxes.texts().join(u'|')));
    if (refused) {
      keptAfterFailure(afterFailure, isNew ? hv::db::DataSetState::Insert : hv::db::DataSetState::Edit, isNew ? 0 : 1);
      QCOMPARE(rowsAfterFailure, before.size());
      if (isNew) QCOMPARE(flagsAfterFailure, QStringLiteral("001"));
    }
    if (isNew) {
      QCOMPARE(boxes.texts(),
               (QStringList{QStringLiteral("Would you like to update the Security Housing level in Karrow to correspond "
                                           "with this assessment result [MINIMUM]?"),
                            QStringLiteral("Update completed.")}));
      const QStringList now =
          scalar(QStringLiteral("SELECT GROUP_CONCAT(UNIQUEKEY) FROM KRCUSTODYASSESS WHERE BOOKNO = :b"), {{"b", book}})
              .toString()
              .split(u',', Qt::SkipEmptyParts);
      QCOMPARE(now.size(), before.size() + 1);
      for (const QString &k : now)
        if (!before.contains(k)) key = k;
      QCOMPARE(key.size(), 22);
      QCOMPARE(scalar(QStringLiteral("SELECT CLASSIFICATIONTYPE || '|' || CUSTODYRESULT || '|' || MNINO FROM "
                                     "KRCUSTODYASSESS WHERE UNIQUEKEY = :k"),
                      {{"k", key}})
                   .toString(),
               QStringLiteral("I|MINIMUM|%1").arg(s->person()));
      // The booking's flags: low observation alone.
      QCOMPARE(scalar(QStringLiteral("SELECT LOWOBSERVATION || CLOSEOBSERVATION || HIGHOBSERVATION FROM KARROW WHERE "
                                     "BOOKNO = :b"),
                      {{"b", book}})
                   .toString(),
               QStringLiteral("100"));
      QCOMPARE(audits(QStringLiteral("Security Housing Level: MINIMUM (Custody Classification)")),
               QStringList{QStringLiteral("KARROW|%1|%2|%3").arg(int(etUpdate)).arg(book, s->person())});
    } else {
      QCOMPARE(boxes.texts(), QStringList());
      QCOMPARE(locks, 1);
      QVERIFY(otherRefused);
      QCOMPARE(scalar(QStringLiteral("SELECT SENTENCED || '|' || CLASSIFICATIONTYPE FROM KRCUSTODYASSESS WHERE UNIQUEKEY = "
                                     ":k"),
                      {{"k", key}})
                   .toString(),
               QStringLiteral("1|I"));
    }
    QCOMPARE(audits(QStringLiteral("Save and Exit (Custody Classification)")),
             QStringList{QStringLiteral("KRCUSTODYASSESS|%1|%2|%3").arg(int(etUpdate)).arg(book, s->person())});
    nothingRefusedNothingLeftOpen();
    if (other) {
      QVERIFY(other->edit());
      other->cancel();
    }
  }

  // The medical screening, from the Medical Screening tab:
  // - "new": Add (Yes), the inmate's doctor typed, Save And Exit: stored
  //   with the booking's next screening number;
  // - "stored": View, Edit Medical Record, the doctor typed, Save And
  //   Exit; while in edit the screening's row is locked;
  // - "new, commit refused", "stored, commit refused": the first Save And
  //   Exit fails as it commits; the officer reads why once and stays in the
  //   window with the doctor he typed, in edit (the stored screening under
  //   its lock), nothing stored and no audit row; Save And Exit again
  //   stores it once;
  // - "..., by Close": the same, left by Close and Yes to "Would you like
  //   to save your changes?": the same save with its row;
  // - "new, Save So Far": Add (Yes), the doctor typed, Save So Far, then
  //   Close: the "Add Medical Screening Record" row is there as the save
  //   stored the screening (in its transaction on the server), and stays
  //   the only one once the window is closed.
  void medicalScreeningSaved_data() {
    suites({QStringLiteral("new"), QStringLiteral("stored"), QStringLiteral("new, commit refused"),
            QStringLiteral("stored, commit refused"), QStringLiteral("stored, by Close"),
            QStringLiteral("stored, commit refused, by Close"), QStringLiteral("new, Save So Far")});
  }
  void medicalScreeningSaved() {
    QFETCH(QString, path);
    const bool isNew = path.startsWith(QLatin1String("new"));
    const bool refused = path.contains(QLatin1String("commit refused"));
    const bool byClose = path.endsWith(QLatin1String("by Close"));
    const bool soFar = path.endsWith(QLatin1String("Save So Far"));
    int addedWhileOpen = -1;
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(view);
    RegisterMedicalScreeningDetail();
    view->NavigateTabs(dfkMedicalScreening);
    TdtmKarrow &dm = s->dm();
    const QString book = s->book();
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int rows = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    const int lastNo = scalar(QStringLiteral("SELECT MAX(MEDICALINT) FROM KRMEDI WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    OtherWorkstation *other = isNew ? nullptr : &otherWorkstation(QStringLiteral("KRMEDI"), key);
    if (server) server->clearLog();
    ScopedMessageResponder boxes;  // every question answered Yes
    bool saved = false, otherRefused = false;
    int locks = -1;
    FailedSave afterFailure;
    QString shownAfterFailure;
    int storedAfterFailure = -1;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraMedicalScreeningShared *>();
      if (!f) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      activate(w);
      if (!isNew) {
        click(f->btnEdit);
        locks = lockTables();
        otherRefused = !other->edit();
        if (!otherRefused) other->cancel();
      }
      f->dbedtInmateDocName->setFocus();
      QTest::keyClick(f->dbedtInmateDocName, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->dbedtInmateDocName, QStringLiteral("DR. BELL"));
      QWidget *saveBy = byClose ? static_cast<QWidget *>(f->btnClose) : f->btnSaveAndExit;
      if (soFar) {
        click(f->btnSaveSoFar);
        addedWhileOpen = audits(QStringLiteral("Add Medical Screening Record")).size();
        saveBy = f->btnClose;
      }
      if (refused) {
        afterFailure = saveFailing([&] { click(saveBy); }, w, dm.qryMedical,
                                   QStringLiteral("Save And Exit Medical Screening"), boxes);
        shownAfterFailure = f->dbedtInmateDocName->text();
        storedAfterFailure = scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME = "
                                                   "'DR. BELL'"),
                                    {{"b", book}})
                                 .toInt();
      }
      click(saveBy);
      saved = !w->isVisible();
      if (w->isVisible()) static_cast<QDialog *>(w)->done(hv::ui::mrAbort);
    });
    TfraKRInmRecView &rv = *view->fraKRInmRecView1;
    hv::ui::Action *open = isNew ? rv.fraKRGenericGrid2.add : rv.fraKRGenericGrid2.view;
    open->update();
    QVERIFY(open->execute());
    view->close();
    view.reset();
    if (refused) {
      keptAfterFailure(afterFailure, isNew ? hv::db::DataSetState::Insert : hv::db::DataSetState::Edit, isNew ? 0 : 1);
      QCOMPARE(afterFailure.told.size(), byClose ? 2 : 1);  // after the question, when asked
      QCOMPARE(shownAfterFailure, QStringLiteral("DR. BELL"));
      QCOMPARE(storedAfterFailure, 0);
    }
    QVERIFY2(saved, qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b"), {{"b", book}}).toInt(),
             rows + (isNew ? 1 : 0));
    if (isNew) {
      key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRMEDI WHERE BOOKNO = :b AND MEDICALINT = :n"),
                   {{"b", book}, {"n", lastNo + 1}})
                .toString();
      QCOMPARE(scalar(QStringLiteral("SELECT MEDICALNO || '|' || LENGTH(UNIQUEKEY) FROM KRMEDI WHERE UNIQUEKEY = :k"),
                      {{"k", key}})
                   .toString(),
               QStringLiteral("MED%1|22").arg(lastNo + 1, 4, 10, QLatin1Char('0')));
      QCOMPARE(audits(QStringLiteral("Add Medical Screening Record")).size(), 1);
      if (soFar) {
        QCOMPARE(addedWhileOpen, 1);
        if (server) {
          const ServerTransaction t = transactionOf(statementOn("INSERT", "KRMEDI"));
          QVERIFY2(t.end.startsWith(QLatin1String("TM COMMIT")), qPrintable(server->log().join(u'\n')));
          QVERIFY2(auditsSent(t).filter(QStringLiteral("Add Medical Screening Record")).size() == 1,
                   qPrintable(t.requests.join(u'\n')));
        }
      }
    } else {
      QCOMPARE(boxes.texts(), byClose ? QStringList{QStringLiteral("Would you like to save your changes?")} : QStringList());
      QCOMPARE(locks, 1);
      QVERIFY(otherRefused);
      QCOMPARE(audits(QStringLiteral("Edit Medical Screening")).size(), 1);
    }
    QCOMPARE(scalar(QStringLiteral("SELECT INMATEDOCNAME FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("DR. BELL"));
    QCOMPARE(audits(soFar ? QStringLiteral("Save So Far Medical Screening") : QStringLiteral("Save And Exit Medical Screening"))
                 .size(),
             1);
    nothingRefusedNothingLeftOpen();
    if (other) {
      QVERIFY(other->edit());
      other->cancel();
    }
  }

  // The suicide test: the record window's Suicide Test, New Suicide Test,
  // the first template and OK; in the test window Start, Yes to the first
  // question with a comment, Finish (the remaining questions left: Yes),
  // then Exit. The run is stored finished with its answer, with the
  // Start and Finish rows. With "commit refused" the first Finish fails as
  // it commits: the officer reads why once, the run is still under way in
  // the window with his answer and comment, nothing of the finish is
  // stored; Finish again finishes it once.
  // With "start refused" the first Start fails as it commits: told once,
  // no run is stored nor under way (Start offered again, no answer taken);
  // Start again starts it.
  void suicideTestFinished_data() {
    suites({QStringLiteral("finished"), QStringLiteral("commit refused"), QStringLiteral("start refused")});
  }
  void suicideTestFinished() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("commit refused");
    const bool startRefused = path == QLatin1String("start refused");
    struct {
      QStringList told;
      bool startOffered = false, answersTaken = true;
      int runs = -1, audits = -1;
    } afterStartFailure;
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(view);
    s->dm().xsSuicideTestAccess = QStringLiteral("FA");
    const QString book = s->book();
    const int runs = scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    if (server) server->clearLog();
    ScopedMessageResponder boxes;  // every question answered Yes
    QString runKey;
    bool finished = false;
    struct {
      QStringList told;
      bool running = false;
      QString shown;
      int finished = -1, audits = -1;
    } afterFailure;
    inNewSuicideTest(*view, [&](TfrmSuiQuestions &f) {
      TfrmSuiQuestions *form = &f;
      if (startRefused) {
        failNextCommit();
        QTest::mouseClick(form->bbStart, Qt::LeftButton);
        hv::test::stopFailingWrites();
        afterStartFailure.told = boxes.texts();
        afterStartFailure.startOffered = form->bbStart->isEnabled() && !form->Running();
        afterStartFailure.answersTaken = form->rbYes->isEnabled() || form->bbFinish->isEnabled();
        afterStartFailure.runs =
            scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE BOOKNO = :b"), {{"b", book}})
                .toInt();
        afterStartFailure.audits = int(audits(QStringLiteral("Start (Suicide Test)")).size());
        boxes.clear();
      }
      QTest::mouseClick(form->bbStart, Qt::LeftButton);
      runKey = form->RunKey();
      QTest::mouseClick(form->rbYes, Qt::LeftButton);
      form->dbmmoComments->setFocus();
      QTest::keyClicks(form->dbmmoComments, QStringLiteral("Says he has no plan"));
      if (refused) {
        failNextCommit();
        QTest::mouseClick(form->bbFinish, Qt::LeftButton);
        hv::test::stopFailingWrites();
        afterFailure.told = boxes.texts();
        afterFailure.running = form->Running() && form->bbFinish->isEnabled();
        afterFailure.shown = QStringLiteral("%1|%2").arg(int(form->rbYes->isChecked()))
                                 .arg(form->dbmmoComments->toPlainText());
        afterFailure.finished =
            scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE UNIQUEKEY = :k AND "
                                  "SURVEYTIMEEND IS NOT NULL"),
                   {{"k", runKey}})
                .toInt();
        afterFailure.audits = int(audits(QStringLiteral("Finish (Suicide Test)")).size());
        boxes.clear();
      }
      QTest::mouseClick(form->bbFinish, Qt::LeftButton);
      if (form->isVisible()) QTest::mouseClick(form->bbExit, Qt::LeftButton);
      finished = !form->isVisible();
    });
    view->close();
    view.reset();
    QVERIFY2(finished, qPrintable(boxes.texts().join(u'|')));
    QVERIFY(!runKey.isEmpty());
    if (startRefused) {
      QVERIFY2(afterStartFailure.told.size() == 1 && afterStartFailure.told.front().contains(QLatin1String("full")),
               qPrintable(afterStartFailure.told.join(u'|')));
      QVERIFY(afterStartFailure.startOffered);
      QVERIFY(!afterStartFailure.answersTaken);
      QCOMPARE(afterStartFailure.runs, runs);
      QCOMPARE(afterStartFailure.audits, 0);
    }
    if (refused) {
      // The remaining questions' question, then the failure.
      QVERIFY2(afterFailure.told.size() == 2, qPrintable(afterFailure.told.join(u'|')));
      QVERIFY2(afterFailure.told.last().contains(QLatin1String("full")), qPrintable(afterFailure.told.last()));
      QVERIFY(afterFailure.running);
      QCOMPARE(afterFailure.shown, QStringLiteral("1|Says he has no plan"));
      QCOMPARE(afterFailure.finished, 0);
      QCOMPARE(afterFailure.audits, 0);
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE BOOKNO = :b"), {{"b", book}}).toInt(), runs + 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE UNIQUEKEY = :k AND SURVEYTIMEEND IS NOT NULL"),
                    {{"k", runKey}})
                 .toInt(),
             1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuRRes WHERE BOOKNO = :b AND ANSWER = 1 AND COMMENTS = 'Says he "
                                   "has no plan'"),
                    {{"b", book}})
                 .toInt(),
             1);
    QCOMPARE(audits(QStringLiteral("Start (Suicide Test)")).size(), 1);
    QCOMPARE(audits(QStringLiteral("Finish (Suicide Test)")).size(), 1);
    nothingRefusedNothingLeftOpen();
  }

  // The suicide test's Next and Previous on a full disk: Start, Yes to the
  // first question with a comment, Next; No to the second with a comment,
  // Previous; then Finish (Yes to the remaining questions) and Exit.
  // With "next refused" the disk is full at the first Next: the officer
  // reads why once and stays on question 1 with his answer and comment,
  // nothing of it stored, no second answer row, no "Next" row; once there
  // is room Next stores the answer and goes to question 2, with one
  // "Next" row keyed by question 2. "previous refused" is the same for
  // Previous on question 2, "previous refused, unchanged" with nothing
  // given on question 2.
  void suicideTestQuestionMoves_data() {
    suites({QStringLiteral("moved"), QStringLiteral("next refused"), QStringLiteral("previous refused"),
            QStringLiteral("previous refused, unchanged")});
  }
  void suicideTestQuestionMoves() {
    QFETCH(QString, path);
    const bool secondAnswered = path != QLatin1String("previous refused, unchanged");
    const QString secondStored = secondAnswered ? QStringLiteral(":0:Calm") : QStringLiteral(":-:");
    auto view = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(view);
    s->dm().xsSuicideTestAccess = QStringLiteral("FA");
    if (server) server->clearLog();
    ScopedMessageResponder boxes;  // every question answered Yes
    QString runKey;
    // Per move: "<question shown>|<Yes>|<No>|<comments>" in the window.
    QStringList shown;
    struct Refused {
      QStringList told;
      QString shown, stored;
      int rows = -1, audits = -1;
    } refused;
    auto storedAnswers = [&] {
      return scalar(QStringLiteral("SELECT GROUP_CONCAT(v, ',') FROM (SELECT QUESTION || ':' || IFNULL(ANSWER, '-') || "
                                   "':' || IFNULL(COMMENTS, '') AS v FROM KRSuRRes WHERE SUISUM_FKEY = :k ORDER BY "
                                   "QUESTION)"),
                    {{"k", runKey}})
          .toString();
    };
    auto moveAudits = [&](const QString &note) {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}}).toInt();
    };
    inNewSuicideTest(*view, [&](TfrmSuiQuestions &form) {
      auto look = [&] {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(form.lblQuestionNumber->text())
            .arg(int(form.rbYes->isChecked()))
            .arg(int(form.rbNo->isChecked()))
            .arg(form.dbmmoComments->toPlainText());
      };
      // `move` on a full disk when the row's path says so.
      auto click = [&](QPushButton *move, const char *refusedPath, const QString &note) {
        if (path.startsWith(QLatin1String(refusedPath))) {
          if (server)
            failNextCommit();
          else
            hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
          QTest::mouseClick(move, Qt::LeftButton);
          hv::test::stopFailingWrites();
          refused.told = boxes.texts();
          refused.shown = look();
          refused.stored = storedAnswers();
          refused.rows = scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuRRes WHERE SUISUM_FKEY = :k"), {{"k", runKey}})
                             .toInt();
          refused.audits = moveAudits(note);
          boxes.clear();
        }
        QTest::mouseClick(move, Qt::LeftButton);
        shown << look();
      };
      QTest::mouseClick(form.bbStart, Qt::LeftButton);
      runKey = form.RunKey();
      QTest::mouseClick(form.rbYes, Qt::LeftButton);
      form.dbmmoComments->setFocus();
      QTest::keyClicks(form.dbmmoComments, QStringLiteral("Says he has no plan"));
      click(form.bbNext, "next refused", QStringLiteral("Next (Suicide Test Question)"));
      if (secondAnswered) {
        QTest::mouseClick(form.rbNo, Qt::LeftButton);
        form.dbmmoComments->setFocus();
        QTest::keyClicks(form.dbmmoComments, QStringLiteral("Calm"));
      }
      click(form.bbPrevious, "previous refused", QStringLiteral("Previous (Suicide Test Question)"));
      QTest::mouseClick(form.bbFinish, Qt::LeftButton);
      if (form.isVisible()) QTest::mouseClick(form.bbExit, Qt::LeftButton);
    });
    view->close();
    view.reset();
    QVERIFY(!runKey.isEmpty());
    QCOMPARE(shown, (QStringList{QStringLiteral("2|0|0|"), QStringLiteral("1|1|0|Says he has no plan")}));
    // The first two questions' ids, as the template lists them.
    QStringList ids;
    for (const QString &row : storedAnswers().split(u',')) ids << row.section(u':', 0, 0);
    QCOMPARE(ids.size(), 2);
    if (path == QLatin1String("next refused")) {
      QVERIFY2(refused.told.size() == 1 && refused.told.front().contains(QLatin1String("full")),
               qPrintable(refused.told.join(u'|')));
      QCOMPARE(refused.shown, QStringLiteral("1|1|0|Says he has no plan"));
      QCOMPARE(refused.stored, ids[0] + QStringLiteral(":-:"));
      QCOMPARE(refused.rows, 1);
      QCOMPARE(refused.audits, 0);
    } else if (path.startsWith(QLatin1String("previous refused"))) {
      QVERIFY2(refused.told.size() == 1 && refused.told.front().contains(QLatin1String("full")),
               qPrintable(refused.told.join(u'|')));
      QCOMPARE(refused.shown, secondAnswered ? QStringLiteral("2|0|1|Calm") : QStringLiteral("2|0|0|"));
      QCOMPARE(refused.stored, ids[0] + QStringLiteral(":1:Says he has no plan,") + ids[1] + QStringLiteral(":-:"));
      QCOMPARE(refused.audits, 0);
    }
    QCOMPARE(storedAnswers(), ids[0] + QStringLiteral(":1:Says he has no plan,") + ids[1] + secondStored);
    // One row per move made, keyed by the question reached.
    for (const auto &[note, id] : {std::pair{QStringLiteral("Next (Suicide Test Question)"), ids[1]},
                                   std::pair{QStringLiteral("Previous (Suicide Test Question)"), ids[0]}})
      QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(EVENT_TABLE || '|' || KEY1 || '|' || KEY2 || '|' || KEY3, ',') "
                                     "FROM JAILTRANSLOG WHERE NOTE2 = :n"),
                      {{"n", note}})
                   .toString(),
               QStringLiteral("KRSURRES|%1|%2|%3").arg(s->book(), s->person(), id));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE UNIQUEKEY = :k AND SURVEYTIMEEND IS NOT NULL"),
                    {{"k", runKey}})
                 .toInt(),
             1);
    nothingRefusedNothingLeftOpen();
  }

  // The minor infraction warning: the event window's Infraction Warnings,
  // the list's Add, in the warning the place typed, Save So Far (the
  // warning stored with its number, and held in edit under its lock: the
  // other workstation is refused), more typed, Save and Exit.
  // With "commit refused" the first Save So Far fails as it commits: told
  // once, the new warning stays new in its window with the place typed,
  // nothing stored, no audit row; Save So Far again stores it.
  void minorWarningAddedAndSaved_data() { suites({QStringLiteral("saved"), QStringLiteral("commit refused")}); }
  void minorWarningAddedAndSaved() {
    QFETCH(QString, path);
    const bool refused = path == QLatin1String("commit refused");
    FailedSave afterFailure;
    QString shownAfterFailure;
    int storedAfterFailure = -1;
    const QString eventKey = s->addEvent();
    s->selectEvent(eventKey);
    const QString eventNo =
        scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey}}).toString();
    if (server) server->clearLog();
    ScopedMessageResponder boxes;
    bool saved = false, otherRefused = false;
    int locks = -1;
    QString key, number;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *list = qobject_cast<TfrmTicketSelection *>(d);
            if (!list) return static_cast<QDialog *>(d)->done(hv::ui::mrCancel);
            hv::test::whenModal(
                [&](QWidget *e) {
                  auto *ed = qobject_cast<TfrmMinorWarning *>(e);
                  if (!ed) return static_cast<QDialog *>(e)->done(hv::ui::mrCancel);
                  activate(ed);
                  hv::ui::Action::updateAll();
                  number = ed->dbeTicketNo->text();
                  ed->dbeLocation->setFocus();
                  QTest::keyClicks(ed->dbeLocation, QStringLiteral("GYM"));
                  hv::ui::Action::updateAll();
                  if (refused) {
                    afterFailure = saveFailing([&] { QTest::mouseClick(ed->btnSaveSoFar, Qt::LeftButton); }, ed,
                                               s->dm().qryKRTickets, QStringLiteral("Add Ticket Record"), boxes);
                    shownAfterFailure = ed->dbeLocation->text();
                    storedAfterFailure = scalar(QStringLiteral("SELECT COUNT(*) FROM KRTICKET WHERE EVENTNO = :e AND "
                                                               "BOOKNO = :b"),
                                                {{"e", eventNo}, {"b", s->book()}})
                                             .toInt();
                    hv::ui::Action::updateAll();
                  }
                  QTest::mouseClick(ed->btnSaveSoFar, Qt::LeftButton);
                  key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRTICKET WHERE EVENTNO = :e AND BOOKNO = :b"),
                               {{"e", eventNo}, {"b", s->book()}})
                            .toString();
                  locks = lockTables();
                  if (!key.isEmpty()) {
                    OtherWorkstation &other = otherWorkstation(QStringLiteral("KRTICKET"), key);
                    otherRefused = !other.edit();
                    if (!otherRefused) other.cancel();
                  }
                  hv::ui::Action::updateAll();
                  ed->dbeLocation->setFocus();
                  QTest::keyClick(ed->dbeLocation, Qt::Key_End);
                  QTest::keyClicks(ed->dbeLocation, QStringLiteral(" EAST"));
                  hv::ui::Action::updateAll();
                  QTest::mouseClick(ed->btnSaveAndExit, Qt::LeftButton);
                  saved = !ed->isVisible();
                  if (ed->isVisible()) ed->done(hv::ui::mrAbort);
                },
                list);
            QTest::mouseClick(list->btnAdd, Qt::LeftButton);
            if (list->isVisible()) QTest::mouseClick(list->btnClose, Qt::LeftButton);
            if (list->isVisible()) list->done(hv::ui::mrCancel);
          },
          &w);
      QTest::mouseClick(f.bbViewOrPrintTickets, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    if (refused) {
      keptAfterFailure(afterFailure, hv::db::DataSetState::Insert, 0);
      QCOMPARE(afterFailure.told.size(), 1);
      QCOMPARE(shownAfterFailure, QStringLiteral("GYM"));
      QCOMPARE(storedAfterFailure, 0);
    }
    QVERIFY2(saved, qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!key.isEmpty());
    QCOMPARE(locks, 1);
    QVERIFY(otherRefused);
    QCOMPARE(scalar(QStringLiteral("SELECT TICKETNO || '|' || TICKETINT || '|' || LOCATION || '|' || ECSOID FROM KRTICKET "
                                   "WHERE UNIQUEKEY = :k"),
                    {{"k", key}})
                 .toString(),
             QStringLiteral("%1|1|GYM EAST|%2").arg(number, s->person()));
    QCOMPARE(audits(QStringLiteral("Add Ticket Record")).size(), 1);
    QCOMPARE(audits(QStringLiteral("Save and Exit (Minor Infraction Warning)")).size(), 1);
    nothingRefusedNothingLeftOpen();
    QVERIFY(other_->edit());
    other_->cancel();
  }
};

QTEST_MAIN(TestEditorsSqlServer)
#include "test_editorssqlserver.moc"
