// Two workstations on one disciplinary report or one minor infraction
// warning of an event, through the real windows (the event window's
// buttons, the lists' View/Edit and the editors) with a second connection
// to the jail database as the other workstation:
// - a row the other workstation holds is told once (the lock's message)
//   and the editor stays view-only: nothing typed is taken, nothing saved;
// - an editor takes the row's lock when the officer starts editing and
//   reads the row again under it, so it shows what the other workstation
//   stored meanwhile, not what the list loaded;
// - while the editor edits, the other workstation cannot, and the lock is
//   gone once the editor is left (Save and Exit, Cancel, the close box);
//   a failed save keeps it with the window;
// - a row the other workstation deleted is told once as it is opened (the
//   warning: at its Edit), and no editor stays on it; the list and the
//   event window's warnings count follow at once; one deleted while the
//   officer edits it refuses his save once, and the editor then offers no
//   save and leaves without a cancel row;
// - the lists' Delete of a row held elsewhere, or deleted meanwhile,
//   changes nothing;
// - on SQL Server (the TDS test server), the lock tables of two sessions.
#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/db/nvdatasets.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_view/fmDetails.h"
#include "support/failingwrites.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using hv::test::clickMenu;
using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using hv::test::OtherWorkstation;

namespace {

const QString kLockRefused = QStringLiteral("The record is already being edited.");

// The two editors: the disciplinary report (its row edited from the
// moment it opens, as the officer types) and the minor infraction warning
// (edited from its Edit button on).
enum class Kind { Report, Warning };

const char *kindName(Kind k) { return k == Kind::Report ? "disciplinary report" : "minor warning"; }

}  // namespace

class TestEventListLocks : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;
  std::unique_ptr<EventSuite> s;
  std::unique_ptr<hv::test::SessionCheckPause> pause_;
  std::unique_ptr<OtherWorkstation> other_;
  QString eventKey_;
  TfrmKRDISPLN::TPrintRoutine printWithData_;
  TfraEvents *frame_ = nullptr;  // the event window's frame, while its list is open

  QString eventNo() {
    return s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey_}}).toString();
  }
  static QString table(Kind k) { return k == Kind::Report ? QStringLiteral("KRDISPLN") : QStringLiteral("KRTICKET"); }
  // What the officer is told of a row another workstation deleted.
  static QString goneText(Kind k) {
    return k == Kind::Report
               ? QStringLiteral("This disciplinary report no longer exists: another user has deleted it.")
               : QStringLiteral("This minor infraction warning no longer exists: another user has deleted it.");
  }
  // The text column the tests type into and the other workstation changes.
  static QString column(Kind k) { return k == Kind::Report ? QStringLiteral("AGENCY") : QStringLiteral("LOCATION"); }
  // A second text column, changed by the other workstation alone.
  static QString otherColumn(Kind k) {
    return k == Kind::Report ? QStringLiteral("ADDITIONAL_CMTS") : QStringLiteral("CELLNO");
  }
  QString jailConnection() {
    return server ? server->connectionString(QStringLiteral("JAIL"))
                  : s->rv().karrow().suite().connectionString(QStringLiteral("JAIL"));
  }

  // The event's one row of the kind, stored with "DAYROOM" in the typed
  // column; its key.
  QString addRow(Kind k) {
    const QString key = (QStringLiteral("LOCKTEST") + QLatin1String(k == Kind::Report ? "DSP" : "TCK")).leftJustified(22, u'0');
    if (k == Kind::Report)
      s->execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INCIDENT_DATE, "
                                "INCIDENT_TIME, AGENCY, ADDITIONAL_CMTS, UNIQUEKEY) VALUES ('DSP0001', 1, :e, :b, :p, "
                                "'2026-12-01 00:00:00', '1899-12-30 08:00:00', 'DAYROOM', 'AS LOADED', :k)"),
                 {{"e", eventNo()}, {"b", s->book()}, {"p", s->person()}, {"k", key}});
    else
      s->execute(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, LNAME, FNAME, [DATE], "
                                "[TIME], LOCATION, CELLNO, UNIQUEKEY) VALUES ('TCK001', 1, :b, :p, :e, 'Doe', 'John', "
                                "'2026-12-01 00:00:00', '1899-12-30 08:00:00', 'DAYROOM', 'AS LOADED', :k)"),
                 {{"e", eventNo()}, {"b", s->book()}, {"p", s->person()}, {"k", key}});
    return key;
  }
  QString stored(Kind k, const QString &col) {
    return s->scalar(QStringLiteral("SELECT [%1] FROM %2 WHERE BOOKNO = :b").arg(col, table(k)), {{"b", s->book()}})
        .toString();
  }
  int rows(Kind k) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b").arg(table(k)), {{"b", s->book()}}).toInt();
  }
  // Audit rows of the row's table (views and prints aside).
  int changeAudits(Kind k) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT_TABLE = :t AND EVENT NOT IN (17, 18, "
                                    "19)"),
                     {{"t", table(k)}})
        .toInt();
  }
  int lockTables() {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt();
  }
  void prepare(bool sqlServer) {
    if (sqlServer) {
      EVENTS_ON_SQL_SERVER(s, server);
    } else {
      s = std::make_unique<EventSuite>();
    }
    eventKey_ = s->addEvent();
    s->selectEvent(eventKey_);
  }
  // The officer's suite with the event's one row of the kind, and the
  // other workstation on that row (none when the suite could not be made:
  // the test ends).
  OtherWorkstation *twoWorkstations(Kind k, bool sqlServer = false) {
    prepare(sqlServer);
    if (QTest::currentTestFailed() || !s || (sqlServer && (!server || !server->ready())))
      return nullptr;
    const QString key = addRow(k);
    pause_ = std::make_unique<hv::test::SessionCheckPause>();  // a second workstation on purpose
    other_ = std::make_unique<OtherWorkstation>(jailConnection(), table(k), key);
    return other_.get();
  }

  // Opens the event's list of the kind and runs `act` on it.
  void withList(Kind k, const std::function<void(QDialog &)> &act) {
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      frame_ = &f;
      hv::test::whenModal(
          [&](QWidget *d) {
            if (qobject_cast<TfrmKRDISPLN *>(d) || qobject_cast<TfrmTicketSelection *>(d)) act(*static_cast<QDialog *>(d));
            if (d->isVisible()) d->close();
          },
          &w);
      QTest::mouseClick(k == Kind::Report ? f.bbDisciplinaryForms : f.bbViewOrPrintTickets, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
  }
  // The other workstation editing (and so holding) the row of `k`; none
  // when the test cannot go on.
  OtherWorkstation *heldElsewhere(Kind k) {
    OtherWorkstation *o = twoWorkstations(k);
    if (o && !o->edit()) {
      QTest::qFail("the other workstation could not edit the row", __FILE__, __LINE__);
      return nullptr;
    }
    return o;
  }
  // A row "<kind>, <what>" of a table with the columns kind and a text.
  static void kindRow(Kind k, const char *what) {
    QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kindName(k)), QLatin1String(what))))
        << int(k) << QString::fromLatin1(what);
  }
  static QPushButton *listButton(QDialog &list, const char *name) {
    return list.findChild<QPushButton *>(QLatin1String(name));
  }
  // From the list: View/Edit, then `act` on the editor (closed after by
  // its close box when `act` left it up). When no editor opens, nothing
  // waits for one past the click.
  static void withEditor(QDialog &list, const std::function<void(QDialog &)> &act) {
    auto waiting = std::make_shared<bool>(true);
    hv::test::whenModal(
        [&, waiting](QWidget *d) {
          if (!*waiting) return;
          if (qobject_cast<TfrmKRDISPLNedit *>(d) || qobject_cast<TfrmMinorWarning *>(d)) act(*static_cast<QDialog *>(d));
          if (d->isVisible()) d->close();
        },
        &list);
    QTest::mouseClick(listButton(list, "btnEdit"), Qt::LeftButton);
    *waiting = false;
  }
  // The officer starts editing: the warning's Edit (the report is edited
  // as it opens).
  static void startEditing(QDialog &ed) {
    hv::ui::Action::updateAll();
    if (auto *w = qobject_cast<TfrmMinorWarning *>(&ed)) {
      if (w->btnEdit->isEnabled()) QTest::mouseClick(w->btnEdit, Qt::LeftButton);
      hv::ui::Action::updateAll();
    }
  }
  static hv::ui::DBEdit *typedField(QDialog &ed, Kind k) {
    return k == Kind::Report ? ed.findChild<hv::ui::DBEdit *>(QStringLiteral("dbeAGENCY"))
                             : static_cast<TfrmMinorWarning &>(ed).dbeLocation;
  }
  static void type(QDialog &ed, Kind k, const QString &text) {
    hv::ui::DBEdit *e = typedField(ed, k);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, text);
    hv::ui::Action::updateAll();
  }
  // Leaves the editor by `way`: "save and exit", "cancel", "close box".
  static void leave(QDialog &ed, Kind k, const QString &way) {
    hv::ui::Action::updateAll();
    if (way == QLatin1String("close box")) {
      ed.close();
    } else if (k == Kind::Report) {
      auto &r = static_cast<TfrmKRDISPLNedit &>(ed);
      clickMenu(r.mmMain, way == QLatin1String("save and exit") ? r.SaveAndExit1 : r.EXIT1);
    } else {
      auto &w = static_cast<TfrmMinorWarning &>(ed);
      QPushButton *b = way == QLatin1String("save and exit") ? static_cast<QPushButton *>(w.btnSaveAndExit)
                                                             : static_cast<QPushButton *>(w.btnClose);
      if (b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
    }
    QApplication::processEvents();
  }
  static void kinds() {
    QTest::addColumn<int>("kind");
    for (Kind k : {Kind::Report, Kind::Warning}) QTest::newRow(kindName(k)) << int(k);
  }

 private slots:
  void initTestCase() {
    hv::test::installFailingWrites();
    printWithData_ = TfrmKRDISPLN::PrintWithData();
    TfrmKRDISPLN::PrintWithData() = [](const QString &, const QString &) { return true; };
  }
  void cleanupTestCase() { TfrmKRDISPLN::PrintWithData() = printWithData_; }
  void cleanup() {
    hv::test::stopFailingWrites();
    other_.reset();
    s.reset();
    server.reset();
    pause_.reset();
  }

  // The row is held by the other workstation: opening it to edit tells
  // the lock once, the editor stays view-only (what is typed is not taken,
  // no save is offered) and, however it is left, nothing is written.
  void refusedWhileHeldElsewhere_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("way");
    // (Save and Exit is not offered: asserted below.)
    for (Kind k : {Kind::Report, Kind::Warning})
      for (const char *way : {"cancel", "close box"}) kindRow(k, way);
  }
  void refusedWhileHeldElsewhere() {
    QFETCH(int, kind);
    QFETCH(QString, way);
    const Kind k = Kind(kind);
    OtherWorkstation *o = heldElsewhere(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    const int audits = changeAudits(k);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    bool viewOnly = false, saveOffered = true, left = false;
    QString shown;
    withList(k, [&](QDialog &list) {
      withEditor(list, [&](QDialog &ed) {
        startEditing(ed);
        type(ed, k, QStringLiteral("X"));
        shown = typedField(ed, k)->text();
        hv::db::DataSet &q = k == Kind::Report ? s->dm().qryKRDispln : s->dm().qryKRTickets;
        viewOnly = q.viewOnly();
        saveOffered = k == Kind::Report ? static_cast<TfrmKRDISPLNedit &>(ed).SaveAndExit1->isEnabled()
                                        : static_cast<TfrmMinorWarning &>(ed).btnSaveAndExit->isEnabled();
        leave(ed, k, way);
        left = !ed.isVisible();
      });
    });
    const QStringList refusals = boxes.texts().filter(kLockRefused);
    QVERIFY2(refusals.size() == 1, qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(boxes.texts().size(), 1);  // nothing else asked or told
    QVERIFY(viewOnly);
    QVERIFY(!saveOffered);
    QVERIFY(left);
    QCOMPARE(shown, QStringLiteral("DAYROOM"));
    QCOMPARE(stored(k, column(k)), QStringLiteral("DAYROOM"));
    QCOMPARE(changeAudits(k), audits);
    // The other workstation still holds its row.
    QCOMPARE(lockTables(), 1);
    other.cancel();
    QCOMPARE(lockTables(), 0);
  }

  // Held by the other workstation, the editor's fields look read-only as
  // they do in the rest of the program: the standard window colour behind
  // their values, the disciplinary report's paper included, and an officer
  // picker drops no list.
  void heldElsewhereLooksReadOnly_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    const QList<QPair<Kind, const char *>> fields = {
        {Kind::Report, "dbeAGENCY"},       {Kind::Report, "dbeSTMT_OF_FACTS"}, {Kind::Report, "dbedtReportedBy"},
        {Kind::Report, "dbeCHAIRPERSON_NAME"}, {Kind::Warning, "dbeLOCATION"}, {Kind::Warning, "dbmRemarks"},
        {Kind::Warning, "dbeLNAME"}};
    for (const auto &[k, field] : fields) kindRow(k, field);
  }
  void heldElsewhereLooksReadOnly() {
    QFETCH(int, kind);
    QFETCH(QString, field);
    const Kind k = Kind(kind);
    OtherWorkstation *o = heldElsewhere(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    const QColor readOnly = QApplication::palette().color(QPalette::Window);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    bool found = false, dropped = true;
    int share = -1;
    withList(k, [&](QDialog &list) {
      withEditor(list, [&](QDialog &ed) {
        startEditing(ed);
        auto *w = ed.findChild<QWidget *>(field);
        if (!w) return;
        found = true;
        if (auto *area = ed.findChild<QScrollArea *>()) area->ensureWidgetVisible(w);
        QApplication::processEvents();
        // The share of the field's inside (its frame left out) drawn in the
        // read-only colour: its value's letters take only a little of it.
        const QImage drawn = w->grab().toImage();
        const qreal scale = drawn.width() / qreal(w->width());
        const QRect inside = QRect(QPoint(0, 0), w->size()).adjusted(4, 4, -4, -4);
        int same = 0, all = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
          for (int x = inside.left(); x <= inside.right(); ++x, ++all)
            if (drawn.pixelColor(int(x * scale), int(y * scale)) == readOnly) ++same;
        share = all ? 100 * same / all : -1;
        if (auto *picker = qobject_cast<hv::ui::DBLookupCombo *>(w)) {
          QTest::mouseClick(picker, Qt::LeftButton);
          dropped = picker->listView()->isVisible();
          picker->hidePopup();
        } else {
          dropped = false;
        }
      });
    });
    QVERIFY(found);
    QVERIFY2(share > 60, qPrintable(QString::number(share)));
    QVERIFY(!dropped);
    QCOMPARE(boxes.texts().filter(kLockRefused).size(), 1);
    other.cancel();
  }

  // The other workstation deleted the row after the list was loaded,
  // before View/Edit or, for the warning, while its editor was open:
  // opening it, or the warning's Edit, is refused once with what
  // happened; no editor is left showing the deleted row (none opens, or
  // it closes by itself); the list at once no longer shows the row, and
  // the event window's warnings count follows. Nothing is written, left
  // locked, and no view of it is recorded.
  // Deleted while its editor is open and the editor then closed without
  // starting to edit, the row is told once as the list reads itself again.
  void rowDeletedMeanwhile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<bool>("startEdit");  // in the editor, the officer starts editing
    QTest::addColumn<bool>("mayChange");  // the officer's list rights
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("viewNote");
    const QString report = goneText(Kind::Report);
    const QString warning = goneText(Kind::Warning);
    QTest::newRow("disciplinary report, before View/Edit")
        << int(Kind::Report) << false << false << true << report << "View Disciplinary Record";
    QTest::newRow("disciplinary report, viewing only, before View/Edit")
        << int(Kind::Report) << false << false << false << report << "View Disciplinary Record";
    QTest::newRow("disciplinary report, viewing only, in its editor, closed")
        << int(Kind::Report) << true << false << false << report << "View Disciplinary Record";
    QTest::newRow("minor warning, before View/Edit")
        << int(Kind::Warning) << false << false << true << warning << "View/Edit Ticket Record";
    QTest::newRow("minor warning, in its editor, then Edit")
        << int(Kind::Warning) << true << true << true << warning << "View/Edit Ticket Record";
    QTest::newRow("minor warning, in its editor, closed without Edit")
        << int(Kind::Warning) << true << false << true << warning << "View/Edit Ticket Record";
  }
  void rowDeletedMeanwhile() {
    QFETCH(int, kind);
    QFETCH(bool, inEditor);
    QFETCH(bool, startEdit);
    QFETCH(bool, mayChange);
    QFETCH(QString, told);
    QFETCH(QString, viewNote);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    if (!mayChange) s->dm().xsKRINSIDAccessLevel = QStringLiteral("RO");
    const int audits = changeAudits(k);
    ScopedMessageResponder boxes({hv::ui::mrNo});
    bool editorOpened = false, editorClosedItself = false, addOffered = !mayChange;
    int listedBefore = -1, listedAfter = -1;
    QString captionBefore, captionAfter;
    withList(k, [&](QDialog &list) {
      auto *grid = list.findChild<hv::ui::DataGrid *>();
      QVERIFY(grid);
      listedBefore = grid->model()->rowCount();
      addOffered = listButton(list, "btnAdd")->isEnabled();
      captionBefore = frame_->bbViewOrPrintTickets->text();
      if (!inEditor) other.remove();
      withEditor(list, [&](QDialog &ed) {
        editorOpened = true;
        if (inEditor) other.remove();
        if (startEdit) startEditing(ed);
        QApplication::processEvents();
        editorClosedItself = !ed.isVisible();
      });
      // Read while the list is still open.
      listedAfter = grid->model()->rowCount();
      captionAfter = frame_->bbViewOrPrintTickets->text();
    });
    QCOMPARE(addOffered, mayChange);
    QCOMPARE(boxes.texts(), QStringList{told});
    QCOMPARE(editorOpened, inEditor);
    QCOMPARE(editorClosedItself, startEdit);
    QCOMPARE(listedBefore, 1);
    QCOMPARE(listedAfter, 0);
    if (k == Kind::Warning) {
      QCOMPARE(captionBefore, QStringLiteral("[1] Infraction Warnings"));
      QCOMPARE(captionAfter, QStringLiteral("[0] Infraction Warnings"));
    }
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", viewNote}}).toInt(), 0);
    QCOMPARE(rows(k), 0);
    QCOMPARE(changeAudits(k), audits);
    QCOMPARE(lockTables(), 0);
  }

  // Another workstation deleted the event the window shows: "Add A New
  // Record" of its disciplinary reports or warnings, as the first action
  // after the deletion or with the warning's editor open, stores nothing
  // under the deleted event's number (which the booking's next event may
  // take): told once, no row, no audit row; the event window then turns
  // view-only and the list offers Add no more.
  void addUnderAnEventDeletedElsewhere_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inEditor");  // deleted while the new warning's editor is open
    QTest::addColumn<bool>("sqlServer");
    const QString gone = QStringLiteral("This event no longer exists: another user has deleted it.");
    QTest::addColumn<QString>("told");
    for (bool sqlServer : {false, true}) {
      const char *suite = sqlServer ? ", SQL Server" : "";
      QTest::addRow("disciplinary report, first action%s", suite)
          << int(Kind::Report) << false << sqlServer << gone + QStringLiteral(" Nothing was saved.");
      QTest::addRow("minor warning, first action%s", suite) << int(Kind::Warning) << false << sqlServer << gone;
      QTest::addRow("minor warning, while its editor is open%s", suite)
          << int(Kind::Warning) << true << sqlServer << gone + QStringLiteral(" Nothing was saved.");
    }
  }
  void addUnderAnEventDeletedElsewhere() {
    QFETCH(int, kind);
    QFETCH(bool, inEditor);
    QFETCH(bool, sqlServer);
    QFETCH(QString, told);
    const Kind k = Kind(kind);
    prepare(sqlServer);
    if (QTest::currentTestFailed() || !s || (sqlServer && (!server || !server->ready()))) return;
    const QString number = eventNo();
    pause_ = std::make_unique<hv::test::SessionCheckPause>();  // a second workstation on purpose
    OtherWorkstation other(jailConnection(), QStringLiteral("KREVENT"), eventKey_);
    const int audits = changeAudits(k);
    ScopedMessageResponder boxes({hv::ui::mrNo});
    bool editorOpened = false, addOfferedAfter = true;
    QString title;
    withList(k, [&](QDialog &list) {
      QVERIFY(listButton(list, "btnAdd")->isEnabled());
      if (!inEditor) other.remove();
      auto waiting = std::make_shared<bool>(true);
      hv::test::whenModal(
          [&, waiting](QWidget *d) {
            if (!*waiting) return;
            if (!qobject_cast<TfrmKRDISPLNedit *>(d) && !qobject_cast<TfrmMinorWarning *>(d)) return;
            editorOpened = true;
            auto &ed = *static_cast<QDialog *>(d);
            if (inEditor) {
              type(ed, k, QStringLiteral("BUNK 4"));
              other.remove();
              leave(ed, k, QStringLiteral("save and exit"));
            }
            if (d->isVisible()) d->close();
            if (d->isVisible()) leave(ed, k, QStringLiteral("cancel"));
          },
          &list);
      QTest::mouseClick(listButton(list, "btnAdd"), Qt::LeftButton);
      *waiting = false;
      hv::test::runEventLoop(50);
      addOfferedAfter = listButton(list, "btnAdd")->isEnabled();
      title = frame_->window()->windowTitle();
    });
    QCOMPARE(boxes.texts(), QStringList{told});
    QCOMPARE(editorOpened, inEditor);
    QCOMPARE(rows(k), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EVENTNO = :e").arg(table(k)), {{"e", number}}).toInt(),
             0);
    QCOMPARE(changeAudits(k), audits);
    QVERIFY(!addOfferedAfter);
    QVERIFY2(title.endsWith(QStringLiteral(" - view only: deleted")), qPrintable(title));
    if (!sqlServer) QCOMPARE(lockTables(), 0);
  }

  // The other workstation changed the row after the list was loaded (the
  // warning: after its window opened): the editor, once the officer edits,
  // shows the row as stored, and the officer's save keeps the other's
  // change.
  void editsTheRowAsStored_data() { kinds(); }
  void editsTheRowAsStored() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QString shown, shownOther;
    withList(k, [&](QDialog &list) {
      if (k == Kind::Report) {
        other.change(column(k), QStringLiteral("YARD"));
        other.change(otherColumn(k), QStringLiteral("CHANGED ELSEWHERE"));
      }
      withEditor(list, [&](QDialog &ed) {
        if (k == Kind::Warning) {
          other.change(column(k), QStringLiteral("YARD"));
          other.change(otherColumn(k), QStringLiteral("CHANGED ELSEWHERE"));
        }
        startEditing(ed);
        shown = typedField(ed, k)->text();
        auto *second = ed.findChild<hv::ui::DBEdit *>(QStringLiteral("dbe") + otherColumn(k));
        QVERIFY(second);
        shownOther = second->text();
        type(ed, k, QStringLiteral("X"));
        leave(ed, k, QStringLiteral("save and exit"));
      });
    });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(shown, QStringLiteral("YARD"));
    QCOMPARE(shownOther, QStringLiteral("CHANGED ELSEWHERE"));
    QCOMPARE(stored(k, column(k)), QStringLiteral("YARDX"));
    QCOMPARE(stored(k, otherColumn(k)), QStringLiteral("CHANGED ELSEWHERE"));
    QCOMPARE(lockTables(), 0);
  }

  // While the officer edits, the other workstation cannot edit the row
  // (a minimized window keeps it too); once the editor is left, whichever
  // way, the lock is gone and the other workstation can. Typed or not.
  void lockHeldWhileEditingAndGoneAfter_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("typed");
    for (Kind k : {Kind::Report, Kind::Warning})
      for (const char *way : {"save and exit", "cancel", "close box"})
        for (bool typed : {true, false})
          QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(QLatin1String(kindName(k)), QLatin1String(way),
                                            typed ? QStringLiteral("typed") : QStringLiteral("untouched"))))
              << int(k) << QString::fromLatin1(way) << typed;
  }
  void lockHeldWhileEditingAndGoneAfter() {
    QFETCH(int, kind);
    QFETCH(QString, way);
    QFETCH(bool, typed);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    ScopedMessageResponder boxes({hv::ui::mrNo});  // the warning's question on leaving: discard
    bool otherCouldEdit = true, left = false;
    withList(k, [&](QDialog &list) {
      withEditor(list, [&](QDialog &ed) {
        startEditing(ed);
        if (typed) type(ed, k, QStringLiteral("X"));
        // The officer minimizes the window a while: it keeps the row.
        ed.showMinimized();
        QApplication::processEvents();
        ed.showNormal();
        QApplication::processEvents();
        otherCouldEdit = other.edit();
        if (otherCouldEdit) other.cancel();
        leave(ed, k, way);
        left = !ed.isVisible();
      });
    });
    QVERIFY2(!otherCouldEdit, "two workstations edit the same row");
    QVERIFY(left);
    QCOMPARE(lockTables(), 0);
    QVERIFY(other.edit());
    other.cancel();
    const bool saved = typed && way == QLatin1String("save and exit");
    QCOMPARE(stored(k, column(k)), saved ? QStringLiteral("DAYROOMX") : QStringLiteral("DAYROOM"));
  }

  // A save that fails (the jail database refuses the write) keeps the
  // officer's value on screen and the row locked by the window: the other
  // workstation still cannot edit it; a second save stores it.
  void failedSaveKeepsTheLock_data() { kinds(); }
  void failedSaveKeepsTheLock() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    ScopedMessageResponder boxes;
    bool otherCouldEdit = true;
    QString shown;
    withList(k, [&](QDialog &list) {
      withEditor(list, [&](QDialog &ed) {
        startEditing(ed);
        type(ed, k, QStringLiteral("X"));
        hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
        if (k == Kind::Report) {
          auto &r = static_cast<TfrmKRDISPLNedit &>(ed);
          clickMenu(r.mmMain, r.SAVESOFAR1);
        } else {
          QTest::mouseClick(static_cast<TfrmMinorWarning &>(ed).btnSaveSoFar, Qt::LeftButton);
        }
        hv::test::stopFailingWrites();
        shown = typedField(ed, k)->text();
        otherCouldEdit = other.edit();
        if (otherCouldEdit) other.cancel();
        leave(ed, k, QStringLiteral("save and exit"));
      });
    });
    QCOMPARE(boxes.texts().size(), 1);  // the failed save
    QCOMPARE(shown, QStringLiteral("DAYROOMX"));
    QVERIFY2(!otherCouldEdit, "the failed save let the row go");
    QCOMPARE(stored(k, column(k)), QStringLiteral("DAYROOMX"));
    QCOMPARE(lockTables(), 0);
  }

  // The other workstation deletes the row while the officer edits it (its
  // program takes no record lock): the officer's save is refused once, and
  // from then on the editor only shows his values: its title says why, no
  // save is offered (the command, its menu or key: nothing more is told),
  // and its way out asks nothing and writes no cancel row for a record
  // that no longer exists. The list then reads itself again, without
  // telling it a second time.
  void saveOfARowDeletedWhileEditing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("save");  // save so far, save and exit, print completed form
    QTest::addColumn<QString>("way");   // cancel, close box
    const QList<std::tuple<Kind, const char *, const char *>> rows = {
        {Kind::Report, "save so far", "cancel"},
        {Kind::Report, "save and exit", "close box"},
        {Kind::Report, "print completed form", "cancel"},
        {Kind::Warning, "save so far", "cancel"},
        {Kind::Warning, "save and exit", "close box"}};
    for (const auto &[k, save, way] : rows)
      QTest::newRow(qPrintable(QStringLiteral("%1, %2, then %3")
                                   .arg(QLatin1String(kindName(k)), QLatin1String(save), QLatin1String(way))))
          << int(k) << QString::fromLatin1(save) << QString::fromLatin1(way);
  }
  void saveOfARowDeletedWhileEditing() {
    QFETCH(int, kind);
    QFETCH(QString, save);
    QFETCH(QString, way);
    const Kind k = Kind(kind);
    if (!twoWorkstations(k)) return;
    const QString key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM %1 WHERE BOOKNO = :b").arg(table(k)),
                                  {{"b", s->book()}})
                            .toString();
    int audits = -1;  // once the officer has begun editing (the warning's Edit writes its row)
    bool printed = false;
    TfrmKRDISPLN::PrintWithData() = [&printed](const QString &, const QString &) { return printed = true; };
    const auto printing = qScopeGuard(
        [] { TfrmKRDISPLN::PrintWithData() = [](const QString &, const QString &) { return true; }; });
    // Saving, or pressing it again: Save So Far, Save and Exit, Print
    // Completed Form (which stores the report first).
    const auto press = [&](QDialog &ed, const QString &which) {
      hv::ui::Action::updateAll();
      if (k == Kind::Report) {
        auto &r = static_cast<TfrmKRDISPLNedit &>(ed);
        if (which == QLatin1String("print completed form")) {
          r.activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(&r));
          QTest::keyClick(&r, Qt::Key_F1, Qt::ShiftModifier);
        } else {
          clickMenu(r.mmMain, which == QLatin1String("save so far") ? r.SAVESOFAR1 : r.SaveAndExit1);
        }
      } else {
        auto &w = static_cast<TfrmMinorWarning &>(ed);
        QTest::mouseClick(which == QLatin1String("save so far") ? static_cast<QPushButton *>(w.btnSaveSoFar)
                                                                : static_cast<QPushButton *>(w.btnSaveAndExit),
                          Qt::LeftButton);
      }
      QApplication::processEvents();
    };
    QStringList toldAtSave, toldAfter;
    bool stayed = false, saveOffered = true, left = false;
    QString shown, title;
    QStringList toldByTheList;
    int listedAfter = -1;
    {
      ScopedMessageResponder around;
      withList(k, [&](QDialog &list) {
        withEditor(list, [&](QDialog &ed) {
          startEditing(ed);
          type(ed, k, QStringLiteral("X"));
          audits = changeAudits(k);
          s->execute(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :k").arg(table(k)), {{"k", key}});
          {
            ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
            press(ed, save);
            toldAtSave = boxes.texts();
          }
          stayed = ed.isVisible();
          if (!stayed) return;
          hv::ui::Action::updateAll();
          saveOffered = k == Kind::Report ? static_cast<TfrmKRDISPLNedit &>(ed).SAVESOFAR1->isEnabled() ||
                                                static_cast<TfrmKRDISPLNedit &>(ed).SaveAndExit1->isEnabled()
                                          : static_cast<TfrmMinorWarning &>(ed).btnSaveSoFar->isEnabled() ||
                                                static_cast<TfrmMinorWarning &>(ed).btnSaveAndExit->isEnabled();
          shown = typedField(ed, k)->text();
          title = ed.windowTitle();
          ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
          press(ed, QStringLiteral("save so far"));
          press(ed, QStringLiteral("save and exit"));
          leave(ed, k, way);
          left = !ed.isVisible();
          toldAfter = boxes.texts();
          if (left) return;
          // Still up: out by Cancel, dropping the officer's values.
          ScopedMessageResponder discard({hv::ui::mrNo, hv::ui::mrNo});
          leave(ed, k, QStringLiteral("cancel"));
        });
        listedAfter = list.findChild<hv::ui::DataGrid *>()->model()->rowCount();
      });
      toldByTheList = around.texts();
    }
    // The refusal in its own words, naming no handler.
    QCOMPARE(toldAtSave, QStringList{QStringLiteral("The record was not found: another user has deleted it meanwhile. "
                                                    "This change was not saved.")});
    QVERIFY(stayed);
    QVERIFY(!saveOffered);
    QCOMPARE(shown, QStringLiteral("DAYROOMX"));
    QVERIFY2(title.endsWith(QStringLiteral(" - view only: deleted")), qPrintable(title));
    QCOMPARE(toldAfter, QStringList());
    QVERIFY(left);
    QVERIFY(!printed);
    QCOMPARE(listedAfter, 0);
    // Nothing else was told: not the list's own news of the row gone.
    QCOMPARE(toldByTheList, QStringList());
    // No save, no cancel row: nothing of a record that no longer exists.
    QCOMPARE(changeAudits(k), audits);
    QCOMPARE(rows(k), 0);
    QCOMPARE(lockTables(), 0);
  }

  // The lists' Delete of a row the other workstation holds, or has
  // deleted meanwhile: refused with a message, nothing deleted, no audit
  // row. A row deleted meanwhile is told as View/Edit tells it, once, and
  // the list reads itself again (the row no longer shown).
  void deleteActsOnTheRowAsStored_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deletedMeanwhile");
    for (Kind k : {Kind::Report, Kind::Warning})
      for (bool gone : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kindName(k)),
                                                              gone ? QStringLiteral("deleted meanwhile")
                                                                   : QStringLiteral("held elsewhere"))))
            << int(k) << gone;
  }
  void deleteActsOnTheRowAsStored() {
    QFETCH(int, kind);
    QFETCH(bool, deletedMeanwhile);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k);
    if (!o) return;
    OtherWorkstation &other = *o;
    const int audits = changeAudits(k);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    int listedAfter = -1;
    withList(k, [&](QDialog &list) {
      if (deletedMeanwhile)
        other.remove();
      else
        QVERIFY(other.edit());
      QTest::mouseClick(listButton(list, "btnDelete"), Qt::LeftButton);
      listedAfter = list.findChild<hv::ui::DataGrid *>()->model()->rowCount();
    });
    QVERIFY2(!boxes.texts().isEmpty(), "the delete was not refused");
    if (deletedMeanwhile) {
      // The disciplinary report's question comes first.
      QStringList told = boxes.texts();
      if (k == Kind::Report) QCOMPARE(told.takeFirst(), QStringLiteral("Delete selected record? Are you sure?"));
      QCOMPARE(told, QStringList{goneText(k)});
      QCOMPARE(listedAfter, 0);
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = 2 AND EVENT_TABLE = :t"),
                         {{"t", table(k)}})
                   .toInt(),
               0);
    } else {
      QVERIFY2(!boxes.texts().filter(kLockRefused).isEmpty(), qPrintable(boxes.texts().join(u'|')));
      QCOMPARE(rows(k), 1);
      other.cancel();
    }
    QCOMPARE(changeAudits(k), audits);
    QCOMPARE(lockTables(), 0);
  }

  // At a site: the other workstation's session holds the row's lock table
  // on the server; the editor is refused once and stays view-only; once
  // that session lets go, the editor's own lock is taken on its session
  // and gone when it is left.
  void sqlServerSessions_data() { kinds(); }
  void sqlServerSessions() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    OtherWorkstation *o = twoWorkstations(k, true);
    if (!o) return;
    OtherWorkstation &other = *o;
    QVERIFY(other.edit());
    {
      ScopedMessageResponder boxes;
      bool viewOnly = false;
      withList(k, [&](QDialog &list) {
        withEditor(list, [&](QDialog &ed) {
          startEditing(ed);
          type(ed, k, QStringLiteral("X"));
          viewOnly = (k == Kind::Report ? s->dm().qryKRDispln : s->dm().qryKRTickets).viewOnly();
          leave(ed, k, QStringLiteral("close box"));
        });
      });
      QCOMPARE(boxes.texts().filter(kLockRefused).size(), 1);
      QVERIFY(viewOnly);
      QCOMPARE(stored(k, column(k)), QStringLiteral("DAYROOM"));
    }
    other.cancel();
    QCOMPARE(lockTables(), 0);
    ScopedMessageResponder boxes;
    bool otherCouldEdit = true;
    withList(k, [&](QDialog &list) {
      withEditor(list, [&](QDialog &ed) {
        startEditing(ed);
        type(ed, k, QStringLiteral("X"));
        QCOMPARE(lockTables(), 1);
        otherCouldEdit = other.edit();
        if (otherCouldEdit) other.cancel();
        leave(ed, k, QStringLiteral("save and exit"));
      });
    });
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!otherCouldEdit);
    QCOMPARE(stored(k, column(k)), QStringLiteral("DAYROOMX"));
    QCOMPARE(lockTables(), 0);
    const QStringList errors = server->log().filter(QStringLiteral("-> ERROR"));
    // The refusals of the lock tables are the only errors the server gave.
    for (const QString &e : errors) QVERIFY2(e.contains(QLatin1String("2714")), qPrintable(e));
  }
};

QTEST_MAIN(TestEventListLocks)
#include "test_eventlistlocks.moc"
