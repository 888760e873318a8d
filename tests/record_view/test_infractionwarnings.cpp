// The minor infraction warnings of an event, through the event window's
// warnings button and the real list and editor: the numbers of new
// warnings, the question when the editor closes with changes, the delete
// without a question, a new warning that is discarded, the officer who may only
// look, and the two printed forms with the signature step.
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_view/fmDetails.h"
#include "reports/dmSignatures.h"
#include "reports/fmSignatureReporting.h"
#include "reports/fraSignature.h"
#include "reports/signaturepad.h"
#include "support/failingwrites.h"
#include "support/uitest.h"

using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

// The question the editor shows when it is closed with pending changes; closeWhileEditing compares
// the box text against it word for word, so the \r\n break inside it is part of what must match.
const QString kUnsaved =
    QStringLiteral("Their are unsaved changes on this Infraction. Do you want to \r\nsave them now?");

// Catches the report previews (their text); the first page of each form
// goes to docs/screenshots when HALVERN_SCREENSHOT_DIR is set.
class Previews {
 public:
  // While a Previews object lives, each preview window the program opens is handed to this
  // interceptor instead of being shown; tests make one before printing and read texts afterwards.
  Previews() {
    hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
      auto doc = w.viewer().document();
      // A preview without a document still adds an empty entry, so texts.size() stays equal to the
      // number of previews opened and printing can count them.
      texts << (doc ? doc->text() : QString());
      const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
      if (!dir.isEmpty() && doc) {
        // The screenshot is taken only when the variable names a folder and the preview has a
        // document; the number in the file name is texts.size() after the append, so the first
        // preview is saved as minor-infraction-1.png and the second as minor-infraction-2.png.
        QDir().mkpath(dir + QStringLiteral("/reports"));
        hv::report::ImageDevice::renderPage(*doc, 0, 110)
            .save(dir + QStringLiteral("/reports/minor-infraction-%1.png").arg(texts.size()));
      }
    });
  }
  // The interceptor lambda holds this, so it is cleared here; otherwise a later preview would call
  // into a destroyed object and later tests would never see a real preview window.
  ~Previews() { hv::report::PreviewWindow::setInterceptor({}); }
  // One entry per intercepted preview, in the order the previews were opened; printing relies on
  // the filled form coming before the blank one.
  QStringList texts;
};

// Signs on a frame's on-screen pad with the mouse and accepts.
void signAndAccept(hv::reports::TfraSignatureBase *frame) {
  // The cast is unchecked: every frame handed to signAndAccept must really be a
  // TfraSignatureTopaz1By5, as signedOnScreenPad assumes for each frame of its signing window.
  auto *pad = static_cast<hv::reports::TfraSignatureTopaz1By5 *>(frame)->pad()->widget();
  // pbEditing is clicked before anything is drawn, then the stroke goes to the pad, and pbAccept
  // comes last.
  QTest::mouseClick(frame->pbEditing, Qt::LeftButton);
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(15, 20));
  // A zigzag of 29 moves after the press at (15, 20): x is 15 + (i*9 % 300) and y is 20 + (i%6)*9,
  // so i = 1 gives (24, 29), i = 5 gives (60, 65) and i = 6 drops back to (69, 20); i*9 stays
  // below 300, so x only grows, up to 276.
  for (int i = 1; i < 30; ++i) {
    const QPointF p(15 + i * 9 % 300, 20 + (i % 6) * 9);
    // Each move is built by hand with LeftButton held in its buttons, so the pad receives a drag
    // rather than a hover; the global position is mapped from the pad's own coordinates.
    QMouseEvent e(QEvent::MouseMove, p, pad->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pad, &e);
  }
  // The release lands at the last move's x, 15 + 261 = 276, and y 20, ending the stroke before
  // Accept.
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(15 + 29 * 9 % 300, 20));
  QTest::mouseClick(frame->pbAccept, Qt::LeftButton);
}

// Chooses an item of the editor's "Print" menu with the mouse.
void clickPrintItem(TfrmMinorWarning &ed, QAction *item) {
  // The Print menu is taken as the first action of the editor's menu bar; QList::value gives a
  // null pointer when the bar has no actions.
  QAction *print = ed.mmMain->actions().value(0);
  QTest::mouseClick(ed.mmMain, Qt::LeftButton, {}, ed.mmMain->actionGeometry(print).center());
  QMenu *menu = print->menu();
  // A menu popup opens through the event loop, so QTRY_VERIFY keeps processing events until it is
  // visible before the item's geometry is used.
  QTRY_VERIFY(menu->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

}  // namespace

// Every test calls prepare() for a fresh EventSuite with one selected event, then works through
// withList and withEditor, which handle the ticket list and the warning editor as modal windows;
// cleanup() drops the suite after each test.
class TestInfractionWarnings : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  // Key of the event prepare() made; eventNo() and tickets() fall back to it.
  QString eventKey_;
  // Filled by the recording signature step that init() installs, one "caption|key|report
  // name|owner key" entry per call, and cleared before each test.
  QStringList signed_;
  // The editor's signature step as the program set it, saved once in initTestCase; cleanup() puts
  // it back after every test, and signedOnScreenPad puts it in place to run the real signing
  // window.
  TfrmMinorWarning::TSignatureStep step_;

  // Looks up EVENTNO by UNIQUEKEY; an empty key means the event prepare() made, so eventNo() alone
  // gives that event's number.
  QString eventNo(const QString &key = QString()) {
    return s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"),
                     {{"k", key.isEmpty() ? eventKey_ : key}})
        .toString();
  }
  // Stores a warning straight into KRTICKET without the editor. TICKETNO is "TCK" plus n
  // zero-padded to three digits (n = 2 gives TCK002), TICKETINT is n, and UNIQUEKEY is TESTTICKET,
  // the event number and n, padded on the right with '0' to 22 characters;
  // editedWarningChangedElsewhere rebuilds this key and must stay in step with it.
  void addTicket(const QString &event, int n, const QString &location = QStringLiteral("DAYROOM")) {
    s->execute(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, LNAME, FNAME, [DATE], "
                              "[TIME], LOCATION, UNIQUEKEY) VALUES (:n, :i, :b, :p, :e, 'Doe', 'John', "
                              "'2026-12-01 00:00:00', '1899-12-30 08:00:00', :l, :k)"),
               {{"n", QStringLiteral("TCK%1").arg(n, 3, 10, QLatin1Char('0'))},
                {"i", n},
                {"b", s->book()},
                {"p", s->person()},
                {"e", event},
                {"l", location},
                {"k", QStringLiteral("TESTTICKET%1%2").arg(event).arg(n).leftJustified(22, u'0')}});
  }
  // Reads the stored warnings of the current booking and prepare()'s event as
  // "TICKETNO|TICKETINT|LOCATION", sorted by TICKETNO, so tests compare what reached the database
  // rather than what a grid shows.
  QStringList tickets() {
    QStringList out;
    const auto rs = s->rv().karrow().jail().select(
        QStringLiteral("SELECT TICKETNO, TICKETINT, LOCATION FROM KRTICKET WHERE BOOKNO = :b AND EVENTNO = :e ORDER BY "
                       "TICKETNO"),
        {{"b", s->book()}, {"e", eventNo()}});
    for (const auto &r : rs.rows) out << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
    return out;
  }
  // Replaces any earlier suite with a new one for the given login and booking mode, adds one event
  // and selects it; every test calls this before opening a window.
  void prepare(const QString &login = QStringLiteral("DEMO_FA"), Mode mode = Mode::Current) {
    s = std::make_unique<EventSuite>(login, mode);
    eventKey_ = s->addEvent();
    s->selectEvent(eventKey_);
  }
  // The modal handler is armed before the warnings button is clicked, because the list opens
  // modally inside that click; it runs act on the list and closes whatever is still visible so the
  // click returns.
  void withList(const std::function<void(TfrmTicketSelection &)> &act, QString *caption = nullptr) {
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      hv::test::whenModal(
          [&](QWidget *d) {
            if (auto *list = qobject_cast<TfrmTicketSelection *>(d)) act(*list);
            if (d->isVisible()) d->close();
          },
          &w);
      QTest::mouseClick(f.bbViewOrPrintTickets, Qt::LeftButton);
      // Read after the list has closed, so the caption counts every warning saved while it was
      // open, for example "[3] Infraction Warnings" after two stored warnings and one new one.
      if (caption) *caption = f.bbViewOrPrintTickets->text();
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
  }
  // The same pattern one level down: the editor opens modally from a list button, passed as a
  // pointer to member so one helper serves btnAdd and btnEdit alike.
  static void withEditor(TfrmTicketSelection &list, QPushButton *TfrmTicketSelection::*button,
                         const std::function<void(TfrmMinorWarning &)> &act) {
    hv::test::whenModal(
        [&](QWidget *d) {
          if (auto *editor = qobject_cast<TfrmMinorWarning *>(d)) act(*editor);
          if (d->isVisible()) d->close();
        },
        &list);
    QTest::mouseClick(list.*button, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    // Installed once for the run; only tests that call failWritesTo make writes fail, and they
    // stop it again themselves.
    hv::test::installFailingWrites();
    // SignatureStep() returns an assignable reference, so saving it here and assigning to it later
    // changes the step for every editor opened afterwards.
    step_ = TfrmMinorWarning::SignatureStep();
  }
  void init() {
    signed_.clear();
    // Instead of the signing window, each signature request is recorded with its caption, key,
    // report name and the owner key Signatures() holds at that moment; a null report is recorded
    // with an empty name.
    TfrmMinorWarning::SignatureStep() = [this](const QString &caption, const QString &key, hv::report::Report *r) {
      signed_ << caption + u'|' + key + u'|' + (r ? r->name() : QString()) + u'|' + Signatures().AttachedToFKey();
    };
  }
  void cleanup() {
    // The suite goes first, then the program's own signature step is put back for the next init().
    s.reset();
    TfrmMinorWarning::SignatureStep() = step_;
  }

  // A new warning takes the next "TCK" number of its booking and event
  // when it is saved; numbering starts again for every event.
  void newWarningNumbered_data() {
    QTest::addColumn<QList<int>>("here");       // warnings stored for this event
    QTest::addColumn<QList<int>>("elsewhere");  // for another event of the booking
    QTest::addColumn<QString>("expected");
    QTest::addRow("first of the event") << QList<int>{} << QList<int>{} << "TCK001";
    // Two warnings under another event of the same booking leave this event's numbering at TCK001.
    QTest::addRow("another event has one") << QList<int>{} << QList<int>{1, 2} << "TCK001";
    // TCK001 and TCK002 already under this event, so the new one is TCK003.
    QTest::addRow("after two") << QList<int>{1, 2} << QList<int>{} << "TCK003";
  }
  void newWarningNumbered() {
    QFETCH(QList<int>, here);
    QFETCH(QList<int>, elsewhere);
    QFETCH(QString, expected);
    prepare();
    for (int n : here) addTicket(eventNo(), n);
    // A second event of the same booking holds the other warnings; selectEvent is called again so
    // the list opened below belongs to the prepared event.
    const QString other = eventNo(s->addEvent());
    for (int n : elsewhere) addTicket(other, n);
    s->selectEvent(eventKey_);
    QString shown, caption;
    QStringList keys;
    withList(
        [&](TfrmTicketSelection &list) {
          // ambiguousShortcuts lists clashing accelerators; both windows are checked while open,
          // and any clash fails the test with its names.
          keys << hv::ui::ambiguousShortcuts(&list);
          withEditor(list, &TfrmTicketSelection::btnAdd, [&](TfrmMinorWarning &ed) {
            keys << hv::ui::ambiguousShortcuts(&ed);
            shown = ed.dbeTicketNo->text();
            QTest::keyClicks(ed.dbeLocation, QStringLiteral("GYM"));
            QTest::mouseClick(ed.btnSaveAndExit, Qt::LeftButton);
          });
        },
        &caption);
    QVERIFY2(keys.isEmpty(), qPrintable(keys.join(u',')));
    QCOMPARE(shown, expected);
    // TICKETINT is the count of the event's earlier warnings plus one: with two stored the new row
    // is "TCK003|3|GYM".
    QVERIFY(tickets().contains(expected + u'|' + QString::number(here.size() + 1) + QStringLiteral("|GYM")));
    QCOMPARE(caption, QStringLiteral("[%1] Infraction Warnings").arg(here.size() + 1));
    QCOMPARE(s->audits(QStringLiteral("Add Ticket Record")), 1);
    QCOMPARE(s->audits(QStringLiteral("Save and Exit (Minor Infraction Warning)")), 1);
  }

  // A new warning whose save fails as it is committed (a full disk) stays
  // new with what the officer typed: nothing stored, one message; saved
  // again it is stored once, with its number.
  void newWarningFailedCommitStaysNew() {
    prepare();
    ScopedMessageResponder boxes;
    QStringList afterFailure;
    QString state, location;
    int refused = 0;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, &TfrmTicketSelection::btnAdd, [&](TfrmMinorWarning &ed) {
        QTest::keyClicks(ed.dbeLocation, QStringLiteral("GYM"));
        // updateAll re-evaluates the actions so the save buttons reflect the typed change before
        // they are clicked.
        hv::ui::Action::updateAll();
        // Writes to JAIL.db fail only around the Save So Far click; stopFailingWrites follows at
        // once so the later Save and Exit is written normally.
        hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
        QTest::mouseClick(ed.btnSaveSoFar, Qt::LeftButton);
        // A count above zero shows the save really met a refused write.
        refused = hv::test::failedWrites();
        hv::test::stopFailingWrites();
        afterFailure = tickets();
        hv::db::DataSet &q = s->dm().qryKRTickets;
        // The dataset must still be inserting, with the typed location in its buffer, so the
        // second save stores the row exactly once.
        state = q.state() == hv::db::DataSetState::Insert ? QStringLiteral("insert") : QStringLiteral("other");
        location = q.fieldByName(QStringLiteral("LOCATION")).asString();
        hv::ui::Action::updateAll();
        QTest::mouseClick(ed.btnSaveAndExit, Qt::LeftButton);
      });
    });
    QVERIFY(refused > 0);
    QCOMPARE(afterFailure, QStringList{});
    QCOMPARE(state, QStringLiteral("insert"));
    QCOMPARE(location, QStringLiteral("GYM"));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().front().endsWith(QLatin1String(" / procedure: TfrmMinorWarning.actSaveSoFarExecute")),
             qPrintable(boxes.texts().front()));
    QCOMPARE(tickets(), QStringList{QStringLiteral("TCK001|1|GYM")});
    QCOMPARE(s->audits(QStringLiteral("Add Ticket Record")), 1);
  }

  // A warning in edit whose location and name another program changes
  // while the officer types a new location and a remark: Save So Far is
  // refused once; the editor stays in edit under the warning's lock with
  // the officer's location and remark; Save So Far then stores them over
  // the warning as stored (the other's name kept), with one audit row.
  void editedWarningChangedElsewhere() {
    prepare();
    addTicket(eventNo(), 1);
    // The key as addTicket builds it for n = 1.
    const QString key = QStringLiteral("TESTTICKET%1%2").arg(eventNo()).arg(1).leftJustified(22, u'0');
    // Reads one stored column of the warning; the column name is pasted into the text, so only the
    // fixed names below are passed.
    const auto stored = [&](const char *column) {
      return s->scalar(QStringLiteral("SELECT %1 FROM KRTICKET WHERE UNIQUEKEY = :k").arg(QLatin1String(column)), {{"k", key}})
          .toString();
    };
    // Counts lock tables in tempdb whose name matches "##LOCK-", anything, then "KRTICKET." and
    // the key: the record locks held on this warning.
    const auto locks = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                       {{"n", QStringLiteral("##LOCK-%KRTICKET.") + key}})
          .toInt();
    };
    const QString saveSoFar = QStringLiteral("Save So Far (Minor Infraction Warning)");
    ScopedMessageResponder boxes;
    QStringList toldFirst;
    QString locationShown, remarkShown, storedBetween;
    bool editing = false, offered = false;
    int locksBetween = -1, auditsBetween = -1;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, &TfrmTicketSelection::btnEdit, [&](TfrmMinorWarning &ed) {
        // The existing warning is put into edit before typing; selectAll then makes GYM replace
        // the stored location rather than add to it.
        QTest::mouseClick(ed.btnEdit, Qt::LeftButton);
        ed.dbeLocation->selectAll();
        QTest::keyClicks(ed.dbeLocation, QStringLiteral("GYM"));
        ed.dbmRemarks->setFocus();
        QTest::keyClicks(ed.dbmRemarks, QStringLiteral("SAID SO"));
        // Another program's change through the suite's connection, made after the officer typed,
        // so the stored row no longer matches the one the editor read.
        s->execute(QStringLiteral("UPDATE KRTICKET SET LOCATION = 'YARD', LNAME = 'Roe' WHERE UNIQUEKEY = :k"), {{"k", key}});
        hv::ui::Action::updateAll();
        QTest::mouseClick(ed.btnSaveSoFar, Qt::LeftButton);
        // Kept so the final comparison shows the second save told nothing new.
        toldFirst = boxes.texts();
        hv::ui::Action::updateAll();
        editing = s->dm().qryKRTickets.state() == hv::db::DataSetState::Edit;
        offered = ed.btnSaveSoFar->isEnabled();
        locationShown = ed.dbeLocation->text();
        remarkShown = ed.dbmRemarks->toPlainText();
        storedBetween = stored("LOCATION") + u'|' + stored("COMMENTS");
        locksBetween = locks();
        auditsBetween = s->audits(saveSoFar);
        // The second Save So Far now rests on the row as stored: it writes the shown location and
        // remark and leaves the other program's last name.
        QTest::mouseClick(ed.btnSaveSoFar, Qt::LeftButton);
        hv::ui::Action::updateAll();
        // Left: nothing is pending any more (a question would be answered No).
        ScopedMessageResponder leaving({hv::ui::mrNo});
        QTest::mouseClick(ed.btnClose, Qt::LeftButton);
      });
    });
    QCOMPARE(toldFirst.size(), 1);
    QVERIFY2(toldFirst.first().startsWith(hv::db::rowChangedMessage()), qPrintable(toldFirst.first()));
    QVERIFY(editing);
    QVERIFY(offered);
    QCOMPARE(locationShown, QStringLiteral("GYM"));
    QVERIFY2(remarkShown.contains(QStringLiteral("SAID SO")), qPrintable(remarkShown));
    // "YARD|" is the other program's location with an empty COMMENTS column: the refused save
    // wrote nothing.
    QCOMPARE(storedBetween, QStringLiteral("YARD|"));
    // Exactly one lock between the saves, the editor's own; after the close the count is back to
    // 0.
    QCOMPARE(locksBetween, 1);
    QCOMPARE(auditsBetween, 0);
    // Told once in all; the second Save So Far stored what was shown.
    QCOMPARE(boxes.texts(), toldFirst);
    QCOMPARE(stored("LOCATION"), QStringLiteral("GYM"));
    QCOMPARE(stored("LNAME"), QStringLiteral("Roe"));
    QVERIFY(stored("COMMENTS").contains(QStringLiteral("SAID SO")));
    QCOMPARE(s->audits(saveSoFar), 1);
    QCOMPARE(locks(), 0);
  }

  // Closing with changes asks (its own spelling); Yes stores them, No
  // drops them; a new warning dropped so leaves no row and no "Add
  // Ticket Record" row.
  void closeWhileEditing_data() {
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("addAudits");
    QTest::addColumn<QString>("auditNote");
    // Edited and answered Yes: GYM stored, no add audit row, the close audited as a save.
    QTest::addRow("edited, yes") << false << int(hv::ui::mrYes) << QStringList{"TCK001|1|GYM"} << 0
                                 << "Close/Save changes (Minor Infraction Warning)";
    QTest::addRow("edited, no") << false << int(hv::ui::mrNo) << QStringList{"TCK001|1|DAYROOM"} << 0
                                << "Cancel (Minor Infraction Warning)";
    // A new warning answered Yes is stored as TCK001 with its one add audit row.
    QTest::addRow("new, yes") << true << int(hv::ui::mrYes) << QStringList{"TCK001|1|GYM"} << 1
                              << "Close/Save changes (Minor Infraction Warning)";
    // A new warning answered No leaves no row and no add audit row.
    QTest::addRow("new, no: discarded") << true << int(hv::ui::mrNo) << QStringList{} << 0
                                        << "Cancel (Minor Infraction Warning)";
  }
  void closeWhileEditing() {
    QFETCH(bool, isNew);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    QFETCH(int, addAudits);
    QFETCH(QString, auditNote);
    prepare();
    // Edited rows start from one warning at DAYROOM opened with btnEdit; new rows store nothing
    // and open the editor with btnAdd.
    if (!isNew) addTicket(eventNo(), 1);
    ScopedMessageResponder boxes({answer});
    QString closeCaption;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, isNew ? &TfrmTicketSelection::btnAdd : &TfrmTicketSelection::btnEdit, [&](TfrmMinorWarning &ed) {
        // Only an existing warning needs the editor's Edit; a new one opens already inserting.
        if (!isNew) QTest::mouseClick(ed.btnEdit, Qt::LeftButton);
        // selectAll so GYM replaces DAYROOM instead of being appended to it.
        ed.dbeLocation->selectAll();
        QTest::keyClicks(ed.dbeLocation, QStringLiteral("GYM"));
        hv::ui::Action::updateAll();
        // Read before the click, while changes are pending; the close button is then captioned
        // "&Cancel".
        closeCaption = ed.btnClose->text();
        QTest::mouseClick(ed.btnClose, Qt::LeftButton);
      });
    });
    QCOMPARE(closeCaption, QStringLiteral("&Cancel"));
    // Exactly one box, the kUnsaved question, whichever answer the row gives.
    QCOMPARE(boxes.texts(), QStringList{kUnsaved});
    QCOMPARE(tickets(), expected);
    QCOMPARE(s->audits(QStringLiteral("Add Ticket Record")), addAudits);
    QCOMPARE(s->audits(auditNote), 1);
  }

  // Deleting a warning asks nothing: the warning goes at once, with its
  // audit row.
  void deleteAsksNothing() {
    prepare();
    addTicket(eventNo(), 1);
    // Two warnings; Down on the focused grid moves from TCK001 to TCK002, so the second one is
    // deleted.
    addTicket(eventNo(), 2, QStringLiteral("GYM"));
    ScopedMessageResponder boxes;
    withList([&](TfrmTicketSelection &list) {
      list.dgrdTickets->setFocus();
      QTest::keyClick(list.dgrdTickets, Qt::Key_Down);
      QTest::mouseClick(list.btnDelete, Qt::LeftButton);
    });
    // No box at all: the delete did not ask.
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(tickets(), QStringList{QStringLiteral("TCK001|1|DAYROOM")});
    QCOMPARE(s->audits(QStringLiteral("Delete Ticket Record")), 1);
    // The delete's audit row carries the deleted warning's number in KEY3.
    QCOMPARE(s->scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Delete Ticket Record'")).toString(),
             QStringLiteral("TCK002"));
  }

  // The editor edits only with the classification right on a booking that
  // is neither released nor opened read-only.
  void editingRight_data() {
    QTest::addColumn<QString>("classification");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("edits");
    QTest::addRow("classification FA") << "FA" << int(Mode::Current) << true;
    // LA on a current booking does not edit.
    QTest::addRow("classification LA") << "LA" << int(Mode::Current) << false;
    // A released booking does not edit even with FA.
    QTest::addRow("released booking") << "FA" << int(Mode::Released) << false;
  }
  void editingRight() {
    QFETCH(QString, classification);
    QFETCH(int, mode);
    QFETCH(bool, edits);
    prepare(QStringLiteral("DEMO_FA"), Mode(mode));
    // Set on the data module after the suite is made and before the editor opens, so the editor
    // reads it.
    s->dm().xsKRCLASSIAccessLevel = classification;
    addTicket(eventNo(), 1);
    // Both flags start opposite to the expected result, so a handler that never ran fails the
    // comparisons.
    bool editEnabled = !edits, panelEnabled = !edits;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, &TfrmTicketSelection::btnEdit, [&](TfrmMinorWarning &ed) {
        hv::ui::Action::updateAll();
        editEnabled = ed.btnEdit->isEnabled();
        // Clicked even when Edit is disabled; a disabled button ignores the click, so the panel
        // stays disabled and no Edit audit row is written.
        QTest::mouseClick(ed.btnEdit, Qt::LeftButton);
        panelEnabled = ed.pnlWarning->isEnabled();
        QTest::mouseClick(ed.btnClose, Qt::LeftButton);
      });
    });
    QCOMPARE(editEnabled, edits);
    QCOMPARE(panelEnabled, edits);
    QCOMPARE(s->audits(QStringLiteral("Edit (Minor Infraction Warning)")), edits ? 1 : 0);
  }

  // "Report" of a current booking with signatures captured goes to the
  // signature step (key "14", the booking as owner); otherwise, and for a
  // released booking, the warning prints directly. "Blank Form" prints
  // the form for hand entry.
  void printing_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("signs");
    QTest::addRow("current, capture on") << false << true << true;
    QTest::addRow("current, capture off") << false << false << false;
    QTest::addRow("released, capture on") << true << true << false;
  }
  void printing() {
    QFETCH(bool, released);
    QFETCH(bool, capture);
    QFETCH(bool, signs);
    prepare(QStringLiteral("DEMO_FA"), released ? Mode::Released : Mode::Current);
    // CaptureSignatures in the shared settings decides whether Report goes to the signature step.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), capture);
    // A warning with every field the printed form shows, so the filled form can be checked text by
    // text.
    s->execute(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, FACILITY, LNAME, "
                              "FNAME, MNAME, CELLNO, [DATE], [TIME], LOCATION, COMMENTS, UNIQUEKEY) VALUES ('TCK001', 1, "
                              ":b, :p, :e, 'North Annex', 'Doe', 'John', 'Q', 'B-12', '2026-12-01 00:00:00', "
                              "'1899-12-30 08:05:00', 'DAYROOM', 'Shouting at the officer.', 'TESTTICKETPRINT0000000')"),
               {{"b", s->book()}, {"p", s->person()}, {"e", eventNo()}});
    Previews previews;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, &TfrmTicketSelection::btnEdit, [&](TfrmMinorWarning &ed) {
        // Report first, then Blank Form; when signatures are captured the report goes to the
        // recorder instead of a preview.
        clickPrintItem(ed, ed.Report1);
        clickPrintItem(ed, ed.BlankForm1);
        QTest::mouseClick(ed.btnClose, Qt::LeftButton);
      });
    });
    // One recorded request when signing: caption, key 14, the report rptMinorInfraction, and the
    // booking number as owner.
    QCOMPARE(signed_, signs ? QStringList{QStringLiteral("Jail Signature Reports|14|rptMinorInfraction|") + s->book()}
                            : QStringList{});
    // Only the blank form is previewed when signing; otherwise the filled form and then the blank
    // one.
    QCOMPARE(previews.texts.size(), signs ? 1 : 2);
    const QString blank = previews.texts.last();
    QVERIFY(blank.contains(QStringLiteral("PRINT ALL INFORMATION")));
    QVERIFY(blank.contains(QStringLiteral("MINOR INFRACTION WARNING")));
    QVERIFY(!blank.contains(QStringLiteral("TCK001")));
    if (!signs) {
      const QString filled = previews.texts.first();
      for (const char *text : {"MINOR INFRACTION WARNING", "INSTITUTION:", "North Annex", "Doe, John Q", "B-12",
                               "VIOLATION NUMBER:", "TCK001", "LOCATION OF VIOLATION:", "DAYROOM",
                               "Shouting at the officer.", "INMATE'S SIGNATURE",
                               "ISSUING OFFICER'S SIGNATURE AND I.D. #", "Failure to sign this warning"})
        QVERIFY2(filled.contains(QLatin1String(text)), text);
    }
  }

  // Print Report of a warning another workstation deleted while its window
  // showed it: told once that it was deleted, nothing printed, and the
  // window closes; the list no longer shows it.
  void printOfAWarningDeletedElsewhere() {
    prepare();
    // Capture off so Report would preview directly, making any caught preview a sign that the
    // deleted warning was printed.
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), false);
    addTicket(eventNo(), 1);
    Previews previews;
    ScopedMessageResponder boxes;
    int listedAfter = -1;
    bool left = false;
    withList([&](TfrmTicketSelection &list) {
      withEditor(list, &TfrmTicketSelection::btnEdit, [&](TfrmMinorWarning &ed) {
        // The row goes away while the editor shows it.
        s->execute(QStringLiteral("DELETE FROM KRTICKET WHERE BOOKNO = :b"), {{"b", s->book()}});
        clickPrintItem(ed, ed.Report1);
        // The editor closes on its own after telling; QTRY_VERIFY waits for it.
        QTRY_VERIFY(!ed.isVisible());
        left = true;
      });
      // Lets the list refresh before its rows are counted.
      QApplication::processEvents();
      listedAfter = list.dgrdTickets->model()->rowCount();
    });
    QVERIFY(left);
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("This minor infraction warning no longer exists: another user has deleted it.")});
    QCOMPARE(previews.texts, QStringList());
    QCOMPARE(listedAfter, 0);
  }

  // As an officer does it: a new warning from the event window, saved,
  // then its report signed by the inmate and the officer on the on-screen
  // pads and stored as the booking's attachment.
  void signedOnScreenPad() {
    // The real step for this test only, so the signing window opens; cleanup() restores it again.
    TfrmMinorWarning::SignatureStep() = step_;
    prepare();
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), true);
    // One stored warning, so the new one takes TCK002.
    addTicket(eventNo(), 1);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    int frames = 0;
    bool saved = false;
    withList([&](TfrmTicketSelection &list) {
      hv::test::saveScreenshot(&list, QStringLiteral("infraction-warnings"));
      withEditor(list, &TfrmTicketSelection::btnAdd, [&](TfrmMinorWarning &ed) {
        QTest::keyClicks(ed.dbeLocation, QStringLiteral("SALLY PORT"));
        QTest::keyClicks(ed.dbmRemarks, QStringLiteral("Refused to return to his cell when told."));
        hv::test::saveScreenshot(&ed, QStringLiteral("infraction-warning"));
        QTest::mouseClick(ed.btnSaveSoFar, Qt::LeftButton);
        // Armed after the save and before Report, whose click opens the signing window as a modal.
        hv::test::whenModal(
            [&](QWidget *w) {
              auto *form = qobject_cast<TfrmSignatureReporting *>(w);
              if (form) {
                // Each frame is signed on its own pad and accepted before Save is clicked.
                frames = int(form->frames().size());
                for (hv::reports::TfraSignatureBase *f : form->frames()) signAndAccept(f);
                hv::test::saveScreenshot(form, QStringLiteral("infraction-warning-signing"));
                QTest::mouseClick(form->btnSave, Qt::LeftButton);
                saved = true;
              }
              // Anything still open is rejected so the Report click returns.
              if (w->isVisible()) static_cast<QDialog *>(w)->reject();
            },
            &ed);
        clickPrintItem(ed, ed.Report1);
        QTest::mouseClick(ed.btnClose, Qt::LeftButton);
      });
    });
    QVERIFY(saved);
    QCOMPARE(frames, 2);
    // The earlier warning and the new one, numbered 2 at SALLY PORT.
    QCOMPARE(tickets(), (QStringList{"TCK001|1|DAYROOM", "TCK002|2|SALLY PORT"}));
    // One attachment whose file name marks a signed warning, owned by the booking.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRAttachments WHERE AttachedToFKey = :b AND FileName LIKE "
                                      "'Minor Infraction Warning Signed %'"),
                       {{"b", s->book()}})
                 .toInt(),
             1);
    // Two signature rows tie into the booking's attachments, one per frame signed.
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRSignatures S JOIN KRAttachments A ON A.UniqueKey = "
                                      "S.AttachmentFKey WHERE A.AttachedToFKey = :b"),
                       {{"b", s->book()}})
                 .toInt(),
             2);
  }
};

// Makes the application object and runs each private slot as a test, with init and cleanup around
// every one.
QTEST_MAIN(TestInfractionWarnings)
#include "test_infractionwarnings.moc"
