// The incident report form on the demo suite, driven through its real
// controls: the range of occurrence that lies in the future, approval
// (unfinished narratives, also those another workstation unfinished or
// added, an approver without an employee row, what unapproving clears), a
// report another workstation approved meanwhile, the role captions of
// JailConfig.Ini and the order of the role look-ups, the incident type
// chosen from its list, the attachments page, the charges without a type
// and their audit rows, the narrative editor's author-or-supervisor rule,
// its read-only look, its required fields, the edit stamp and its officer
// list, the statement editor and its close
// box, help, the windows on a 1024 x 768 screen, and the record view's and
// the event's ways in.
#include <QTableView>
#include <QTest>
#include <QScopeGuard>

#include <QComboBox>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "booking_data/dmKarrow.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "events_fixture.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/incidents/fmIncStatement.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_details/personsearch.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "support/failingwrites.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::test::clickMenu;
using hv::test::activate;
using events_test::EventSuite;
using hv::db::DataSet;
using hv::ui::ScopedMessageResponder;

namespace {

const QString kOpen = QStringLiteral("JIN26000001");      // the demo booking's own, open
const QString kApproved = QStringLiteral("JIN26000002");  // approved, he is named in it
const QString kFuture = QStringLiteral(
    "You have entered at least one future date/time for the Range of Occurrence.  Incident dates cannot be in the "
    "future!");
const QString kUnfinished = QStringLiteral("All narratives must be marked finished before the report can be approved.");
const QString kApproveQuestion = QStringLiteral(
    "This option will mark the report Approved and close the report window.  Do you want to continue?");
const QString kApprovedNow = QStringLiteral("This report is APPROVED and can no longer be changed.");
const QString kChanged = QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
const QString kReapprove =
    QStringLiteral("This report is APPROVED, Editing will require Re-approval\nMark this report Unapproved?");
const QString kMarkUnfinished = QStringLiteral("This narrative is marked Finished.\nMark Unfinished?");
const QString kOnlyAuthor = QStringLiteral(
    "A finished narrative can only be edited by its original author or by a user with supervisor rights.");

// Records what the desktop is asked to open.
class HelpViewer : public QObject {
  Q_OBJECT
 public:
  QStringList opened;
 public slots:
  void open(const QUrl &url) { opened << url.toLocalFile(); }
};

QString storage(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

class TestIncidentForm : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;

  TdtmKRIncident &incident() { return KRIncident(); }

  // The form over `no` for `user` at `access`, shown (not modal); for
  // viewing only when `viewOnly`.
  std::unique_ptr<TfrmKRIncident> open(const QString &no, const QString &user = QStringLiteral("DEMO_FA"),
                                       const QString &access = QStringLiteral("FA"), bool viewOnly = false) {
    return events_test::openIncidentForm(*s, no, user, access, viewOnly);
  }
  // The form over `no` after Edit and a typed change to the short
  // description, its report in edit.
  std::unique_ptr<TfrmKRIncident> openTyped(const QString &no) {
    auto form = open(no);
    clickMenu(form->mnuMain, form->actEdit);
    [&] {
      QVERIFY(form->pnlGeneral->isEnabled());
      form->edtShortDesc->setFocus();
      QTest::keyClicks(form->edtShortDesc, QStringLiteral(" again"));
      QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Edit);
    }();
    return form;
  }
  QVariant value(const QString &no, const char *column) {
    return s->scalar(QStringLiteral("SELECT %1 FROM KRINCIDE WHERE INCIDENTNO = :n").arg(QLatin1String(column)),
                     {{QStringLiteral("n"), no}});
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }
  int count(const QString &sql) { return s->scalar(sql, {{QStringLiteral("n"), kOpen}}).toInt(); }
  // Another workstation on the row of `table` with `key`.
  std::unique_ptr<hv::test::OtherWorkstation> otherWorkstation(const QString &table, const QString &key) {
    return std::make_unique<hv::test::OtherWorkstation>(
        s->rv().karrow().suite().connectionString(QStringLiteral("JAIL")), table, key);
  }
  void empmast(const QString &sql) {
    hv::db::Connection c;
    c.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("EMPMAST")));
    hv::test::ownSql([&] { c.execute(sql); });
  }
  void access(const QString &sql) {
    hv::db::Connection c;
    c.setConnectionString(s->rv().karrow().suite().connectionString(QStringLiteral("UserAccess")));
    hv::test::ownSql([&] { c.execute(sql); });
  }
  // A narrative of the open incident; its key.
  QString addNarrative(const QString &author, const QVariant &type, const QVariant &officer, bool finished) {
    static int n = 0;
    const QString key = QStringLiteral("TESTNARRATIVE%1").arg(++n).leftJustified(22, u'0');
    own(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, editdate, "
                       "edittime, reptaker, officername, finished) VALUES (:k, :n, :t, 'Text', '2026-11-02 00:00:00', "
                       "'1899-12-30 16:00:00', '2026-11-02 00:00:00', '1899-12-30 16:00:00', :a, :o, :f)"),
        {{QStringLiteral("k"), key},
         {QStringLiteral("n"), kOpen},
         {QStringLiteral("t"), type},
         {QStringLiteral("a"), author},
         {QStringLiteral("o"), officer},
         {QStringLiteral("f"), finished ? 1 : 0}});
    return key;
  }
  // Opens the narrative `key` in the editor from the Narrative page's View
  // button and runs `act` on the editor.
  void viewNarrative(TfrmKRIncident &form, const QString &key, const std::function<void(TfrmKRIncNarrative &)> &act) {
    form.pgcIncident->setCurrentWidget(form.tsNarrative);
    QVERIFY(incident().qryIncNar.locate(QStringLiteral("uniquekey"), key));
    bool ran = false;
    hv::test::whenModal(
        [&](QWidget *w) {
          auto *editor = qobject_cast<TfrmKRIncNarrative *>(w);
          if (editor) {
            ran = true;
            act(*editor);
          }
          if (w->isVisible()) static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        &form);
    QTest::mouseClick(form.btnViewNarrative, Qt::LeftButton);
    QVERIFY(ran);
  }
  // Clicks `opener` on the form and runs `act` on the `Dialog` it opens.
  template <class Dialog>
  void onDialog(TfrmKRIncident &form, QAbstractButton *opener, const std::function<void(Dialog *)> &act) {
    bool ran = false;
    hv::test::whenModal(
        [&](QWidget *w) {
          auto *dialog = qobject_cast<Dialog *>(w);
          QVERIFY(dialog);
          ran = true;
          act(dialog);
        },
        &form);
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(ran);
  }

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    s = std::make_unique<EventSuite>();
    RegisterIncidentScreens();
  }
  void cleanup() {
    hv::test::stopFailingWrites();
    TdtmKRIncident::RegisterIncidentForm(nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    s.reset();
  }

  // The range of occurrence: date plus time of day, whatever date the time
  // column carries; a range in the future keeps the form open and in edit.
  void futureRangeRefused_data() {
    QTest::addColumn<QString>("fromDate");
    QTest::addColumn<QString>("fromTime");
    QTest::addColumn<QString>("toDate");
    QTest::addColumn<QString>("toTime");
    QTest::addColumn<bool>("refused");
    const QDate today = QDate::currentDate();
    const QString d0 = storage(QDateTime(today, QTime(0, 0)));
    QTest::newRow("past range") << "2026-11-02 00:00:00" << "1899-12-30 14:20:00" << "2026-11-02 00:00:00"
                                << "1899-12-30 14:35:00" << false;
    QTest::newRow("starts tomorrow") << storage(QDateTime(today.addDays(1), QTime(0, 0))) << "1899-12-30 00:00:00"
                                     << QString() << QString() << true;
    QTest::newRow("ends tomorrow") << "2026-11-02 00:00:00" << "1899-12-30 14:20:00"
                                   << storage(QDateTime(today.addDays(1), QTime(0, 0))) << "1899-12-30 09:00:00" << true;
    // A time that carries a full date (of the year 2099) counts by its time
    // of day only: just after midnight of today.
    QTest::newRow("time with a full date") << d0 << "2099-06-01 00:00:01" << d0 << "2099-06-01 00:00:01" << false;
    QTest::newRow("time on 1900-01-01") << d0 << "1900-01-01 00:00:01" << QString() << QString() << false;
  }
  void futureRangeRefused() {
    QFETCH(QString, fromDate);
    QFETCH(QString, fromTime);
    QFETCH(QString, toDate);
    QFETCH(QString, toTime);
    QFETCH(bool, refused);
    auto nullable = [](const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    own(QStringLiteral("UPDATE KRINCIDE SET INCDATE = :a, INCTIME = :b, INCDATE2 = :c, INCTIMETO = :d WHERE INCIDENTNO = :n"),
        {{QStringLiteral("a"), fromDate},
         {QStringLiteral("b"), fromTime},
         {QStringLiteral("c"), nullable(toDate)},
         {QStringLiteral("d"), nullable(toTime)},
         {QStringLiteral("n"), kOpen}});
    auto form = openTyped(kOpen);
    hv::ui::Action::updateAll();
    QCOMPARE(form->actExit->text(), QStringLiteral("Save && E&xit"));
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->actExit);
    if (refused) {
      QCOMPARE(boxes.texts(), QStringList{kFuture});
      QVERIFY(form->isVisible());
      QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Edit);
      incident().tblIncide.cancel();
    } else {
      QCOMPARE(boxes.texts(), QStringList());
      QVERIFY(!form->isVisible());
      QVERIFY(value(kOpen, "SHORTDESC").toString().endsWith(QStringLiteral(" again")));
    }
  }

  // Approval waits for every narrative to be finished; an incident
  // without narratives can be approved. Approving records the approver and
  // the date and closes the form.
  void approval_data() {
    QTest::addColumn<QString>("narratives");  // "unfinished", "finished", "none"
    QTest::addColumn<bool>("approved");
    QTest::newRow("one unfinished") << "unfinished" << false;
    QTest::newRow("all finished") << "finished" << true;
    QTest::newRow("none") << "none" << true;
  }
  void approval() {
    QFETCH(QString, narratives);
    QFETCH(bool, approved);
    if (narratives == QLatin1String("finished"))
      own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    if (narratives == QLatin1String("none"))
      own(QStringLiteral("DELETE FROM krinc_nar WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    auto form = open(kOpen);
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    QVERIFY(form->actMarkApproved->isEnabled());
    ScopedMessageResponder boxes({hv::ui::mrYes});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    if (!approved) {
      QCOMPARE(boxes.texts(), QStringList{kUnfinished});
      QVERIFY(form->isVisible());
      QCOMPARE(value(kOpen, "COMPLETED").toInt(), 0);
      return;
    }
    QCOMPARE(boxes.texts(), QStringList{kApproveQuestion});
    QVERIFY(!form->isVisible());
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    QCOMPARE(value(kOpen, "APPROVEDBYPERNO").toString(), QStringLiteral("9001"));
    QCOMPARE(value(kOpen, "APPROVEDBYALLNAME").toString(), QStringLiteral("Holbrook, Avery J"));
    QCOMPARE(value(kOpen, "APPROVEDBYLNAME").toString(), QStringLiteral("Holbrook"));
    QCOMPARE(value(kOpen, "RPTCOMPDATE").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    const QDateTime time = value(kOpen, "RPTCOMPTIME").toDateTime();
    QCOMPARE(time.date(), QDate(1899, 12, 30));
    QVERIFY(QDateTime(QDate::currentDate(), time.time()) >= before);
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 1);
  }

  // Approval reads the narratives as stored, again inside its own
  // transaction: one another workstation marked unfinished, before the
  // question or while it was asked, or one added meanwhile, refuses the
  // approval, and nothing is approved.
  void approvalRereadsNarratives_data() {
    QTest::addColumn<QString>("change");  // "unfinish", "add"
    QTest::addColumn<bool>("whileAsked");
    QTest::newRow("unfinished before the question") << "unfinish" << false;
    QTest::newRow("unfinished while asked") << "unfinish" << true;
    QTest::newRow("added while asked") << "add" << true;
  }
  void approvalRereadsNarratives() {
    QFETCH(QString, change);
    QFETCH(bool, whileAsked);
    own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    const QString key =
        s->scalar(QStringLiteral("SELECT MIN(uniquekey) FROM krinc_nar WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}})
            .toString();
    auto form = open(kOpen);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    const auto otherChanges = [&] {
      if (change == QLatin1String("add")) {
        addNarrative(QStringLiteral("DEMO_RO"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"), false);
        return;
      }
      otherWorkstation(QStringLiteral("krinc_nar"), key)->change(QStringLiteral("finished"), false);
    };
    if (!whileAsked) otherChanges();
    QStringList texts;
    const auto previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      texts << r.text;
      if (r.text == kApproveQuestion) {
        if (whileAsked) otherChanges();
        return int(hv::ui::mrYes);
      }
      return int(hv::ui::mrOk);
    });
    activate(form.get());
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    hv::ui::setMessageResponder(previous);
    QCOMPARE(texts, whileAsked ? QStringList({kApproveQuestion, kUnfinished}) : QStringList{kUnfinished});
    QVERIFY(form->isVisible());
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 0);
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 0);
    QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Browse);
    // The unfinished narrative is listed as stored.
    QCOMPARE(incident().qryIncNar.recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n")));
  }

  // A window opened before another workstation approved the report
  // changes nothing of it: Edit, adding or deleting a person, adding or
  // deleting a charge and Save & Exit read the approval again and refuse;
  // the form then shows the report as stored, approved, and only shows it.
  void approvedElsewhereRefused_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("Edit") << "edit";
    QTest::newRow("Add person") << "add person";
    QTest::newRow("Delete person") << "delete person";
    QTest::newRow("Add charge") << "add charge";
    QTest::newRow("Delete charge") << "delete charge";
    // Typing begins the edit, which reads the report again: told at the
    // first key, the typing goes.
    QTest::newRow("typing") << "type";
    QTest::newRow("Add narrative") << "add narrative";
    QTest::newRow("Delete narrative") << "delete narrative";
  }
  void approvedElsewhereRefused() {
    QFETCH(QString, act);
    const QString description = value(kOpen, "SHORTDESC").toString();
    const int persons = count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"));
    const int charges = count(QStringLiteral("SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n"));
    addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("I"), QStringLiteral("Holbrook, Avery J"), true);
    const int narratives = count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n"));
    QVERIFY(persons > 0 && charges > 0);
    auto form = open(kOpen);
    // Charges and typing want Edit, given before the report was approved.
    if (act != QLatin1String("edit") && !act.endsWith(QLatin1String("person"))) clickMenu(form->mnuMain, form->actEdit);
    {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      otherWorkstation(QStringLiteral("KRINCIDE"), value(kOpen, "UNIQUEKEY").toString())
          ->change(QStringLiteral("COMPLETED"), true);
    }
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    // No dialog may open: one that does is closed and the test fails.
    bool dialogOpened = false;
    const int watchMs = 300;
    hv::test::whenModal(
        [&](QWidget *w) {
          dialogOpened = true;
          static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        form.get(), watchMs);
    hv::ui::Action::updateAll();
    if (act == QLatin1String("edit")) {
      clickMenu(form->mnuMain, form->actEdit);
    } else if (act.endsWith(QLatin1String("person"))) {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      hv::ui::Action::updateAll();
      QTest::mouseClick(act.startsWith(QLatin1String("add")) ? form->btnAddPerson : form->btnDeletePerson, Qt::LeftButton);
    } else if (act.endsWith(QLatin1String("charge"))) {
      form->pgcIncident->setCurrentWidget(form->tsCharges);
      hv::ui::Action::updateAll();
      QTest::mouseClick(act.startsWith(QLatin1String("add")) ? form->btnAddCharge : form->btnDeleteCharge, Qt::LeftButton);
    } else if (act.endsWith(QLatin1String("narrative"))) {
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      hv::ui::Action::updateAll();
      QTest::mouseClick(act.startsWith(QLatin1String("add")) ? form->btnAddNarrative : form->btnDeleteNarrative,
                        Qt::LeftButton);
    } else {
      form->edtShortDesc->setFocus();
      for (const QChar c : QStringLiteral(" again")) {
        QTest::keyClick(form->edtShortDesc, c.toLatin1());
        QApplication::processEvents();
      }
    }
    QTest::qWait(watchMs + 100);  // the watch is over
    QCOMPARE(boxes.texts(), QStringList{kApprovedNow});
    QVERIFY(!dialogOpened);
    QVERIFY(form->isVisible());
    QCOMPARE(form->lblStatus->text(), QStringLiteral("APPROVED"));
    QVERIFY(!form->pnlGeneral->isEnabled());
    hv::ui::Action::updateAll();
    for (hv::ui::Action *a : {form->actEdit, form->actAddPersonInvolved, form->actDeletePersonInvolved,
                              form->actAddCharge, form->actDeleteCharge, form->actEditCharge, form->actAddNarrative,
                              form->actDeleteNarrative})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Browse);
    QCOMPARE(form->edtShortDesc->text(), description);
    QCOMPARE(value(kOpen, "SHORTDESC").toString(), description);
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n")), persons);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n")), charges);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n")), narratives);
    QCOMPARE(incident().qryIncNar.state(), hv::db::DataSetState::Browse);
    for (const char *note : {"Add Persons Involved", "Delete Persons Involved", "Add Inst. Charge", "Delete Inst. Charge"})
      QCOMPARE(s->audits(QLatin1String(note)), 0);
  }

  // A narrative viewed in a window opened before another workstation
  // approved the report is not changed: Edit Narrative and Mark
  // Finished/Unfinished read the approval again and refuse, the narrative
  // stays finished and read only, and the form shows the report approved.
  // Told once, the editor marks nothing either.
  void approvedElsewhereNarrativeNotEdited_data() {
    QTest::addColumn<bool>("markUnfinished");
    QTest::addColumn<bool>("thenMark");
    QTest::newRow("Edit Narrative") << false << false;
    QTest::newRow("Mark Finished/Unfinished") << true << false;
    QTest::newRow("Mark Finished after the refusal") << false << true;
  }
  void approvedElsewhereNarrativeNotEdited() {
    QFETCH(bool, markUnfinished);
    QFETCH(bool, thenMark);
    const QString key =
        addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("I"), QStringLiteral("Holbrook, Avery J"), true);
    auto form = open(kOpen);
    {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      otherWorkstation(QStringLiteral("KRINCIDE"), value(kOpen, "UNIQUEKEY").toString())
          ->change(QStringLiteral("COMPLETED"), true);
    }
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    QStringList texts;
    bool editing = true;
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
      if (markUnfinished)
        QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
      else
        QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      if (thenMark) QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
      texts = boxes.texts();
      hv::ui::Action::updateAll();
      editing = editor.pnlHeader->isEnabled() || !editor.reNarrative->editorReadOnly() ||
                incident().qryIncNar.state() != hv::db::DataSetState::Browse ||
                editor.actMarkFinished->isEnabled();
    });
    QCOMPARE(texts, QStringList{kApprovedNow});
    QVERIFY(!editing);
    QCOMPARE(form->lblStatus->text(), QStringLiteral("APPROVED"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT finished FROM krinc_nar WHERE uniquekey = :k"), {{QStringLiteral("k"), key}})
                 .toInt(),
             1);
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    QCOMPARE(s->audits(QStringLiteral("Mark Narrative Unfinished")), 0);
  }

  // A new narrative being written when another workstation approves the
  // report is not stored: Save So Far, Save / Done and closing read the
  // approval again and refuse, and the editor stays, only showing; told
  // once, it changes nothing more (no marking either). What the officer
  // typed stays on screen, read-only (no other narrative of the report
  // takes its place), and the next Close closes without writing.
  void approvedElsewhereNewNarrativeNotSaved_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("Save So Far of a new narrative") << "save so far";
    QTest::newRow("Save / Done of a new narrative") << "save done";
    QTest::newRow("Close of a new narrative") << "close";
    QTest::newRow("Mark Finished after a refused save") << "mark";
  }
  void approvedElsewhereNewNarrativeNotSaved() {
    QFETCH(QString, act);
    // Another narrative of the report, unfinished, which the editor must
    // not show in place of the officer's.
    addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("I"), QStringLiteral("Holbrook, Avery J"), false);
    const int narratives = count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n"));
    const int finished = count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n AND finished = 1"));
    const QString typed = QStringLiteral("Written after the approval");
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    form->pgcIncident->setCurrentWidget(form->tsNarrative);
    DataSet &emp = incident().tblEmpMast;
    int officer = -1;
    for (int r = 0; r < emp.recordCount(); ++r)
      if (emp.valueAt(r, emp.fieldByName(QStringLiteral("PERNO")).index()).toString() == QLatin1String("9001")) officer = r;
    QVERIFY(officer >= 0);
    QStringList texts, textsAfterClose;
    bool ran = false, readOnly = false, stays = false, markEnabled = true, closedAfter = false;
    QString shown;
    hv::test::whenModal(
        [&](QWidget *w) {
          if (auto *editor = qobject_cast<TfrmKRIncNarrative *>(w)) {
            ran = true;
            activate(editor);
            editor->dlcOfficer->pick(officer);
            editor->reNarrative->setFocus();
            QTest::keyClicks(editor->reNarrative, typed);
            {
              hv::test::SessionCheckPause pause;  // a second workstation on purpose
              otherWorkstation(QStringLiteral("KRINCIDE"), value(kOpen, "UNIQUEKEY").toString())
                  ->change(QStringLiteral("COMPLETED"), true);
            }
            ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
            if (act == QLatin1String("save done"))
              QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
            else if (act == QLatin1String("close"))
              QTest::mouseClick(editor->btnClose, Qt::LeftButton);
            else
              QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
            if (act == QLatin1String("mark")) QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
            QApplication::processEvents();
            // Typed on after the refusal: nothing is taken.
            editor->reNarrative->setFocus();
            QTest::keyClicks(editor->reNarrative, QStringLiteral("X"));
            QApplication::processEvents();
            texts = boxes.texts();
            stays = editor->isVisible();
            readOnly = !editor->pnlHeader->isEnabled() && editor->reNarrative->editorReadOnly() &&
                       editor->reNarrative->isReadOnly() && incident().qryIncNar.viewOnly();
            shown = editor->reNarrative->toPlainText();
            hv::ui::Action::updateAll();
            markEnabled = editor->actMarkFinished->isEnabled() || editor->actEditNarrative->isEnabled() ||
                          editor->actSaveSoFar->isEnabled() || editor->actSaveDone->isEnabled();
            if (stays) {
              QTest::mouseClick(editor->btnClose, Qt::LeftButton);
              QApplication::processEvents();
              closedAfter = !editor->isVisible();
            }
            textsAfterClose = boxes.texts();
          }
          if (w->isVisible()) static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        form.get());
    QTest::mouseClick(form->btnAddNarrative, Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(texts, QStringList{kApprovedNow});
    QVERIFY(stays);
    QCOMPARE(shown, typed);
    QVERIFY(readOnly);
    QVERIFY(!markEnabled);
    QVERIFY(closedAfter);
    QCOMPARE(textsAfterClose, QStringList{kApprovedNow});  // the Close after it told nothing more
    QCOMPARE(incident().qryIncNar.state(), hv::db::DataSetState::Browse);
    QVERIFY(!incident().qryIncNar.viewOnly());
    QCOMPARE(form->lblStatus->text(), QStringLiteral("APPROVED"));
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n")), narratives);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n AND finished = 1")), finished);
    for (const char *note : {"Save So Far Narrative", "Save/Done Narrative", "Mark Narrative Finished",
                             "Mark Narrative Unfinished"})
      QCOMPARE(s->audits(QLatin1String(note)), 0);
  }

  // Approving posts the report and closes it: a range of occurrence typed
  // into the future is refused first, as closing refuses it, and nothing
  // is approved.
  void approvalRefusesAFutureRange() {
    own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    auto form = openTyped(kOpen);
    incident().tblIncide.fieldByName(QStringLiteral("INCDATE2"))
        .setValue(QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
    ScopedMessageResponder boxes({hv::ui::mrYes});
    // The typed text is handed over first: the Alt key is matched again
    // a moment later.
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(boxes.texts(), QStringList{kFuture});
    QVERIFY(form->isVisible());
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 0);
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 0);
    incident().tblIncide.cancel();
  }

  // An approval whose commit fails (a full disk) approves nothing: the
  // officer is told, keeps the form with his typed change in edit under
  // the report's lock, and the report reads unapproved, so that Exit then
  // stores his change alone, not an approval without its audit row.
  void approvalThatFailsKeepsTheEdit() {
    own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    const QString before = value(kOpen, "SHORTDESC").toString();
    auto form = openTyped(kOpen);
    DataSet &inc = incident().tblIncide;
    ScopedMessageResponder boxes({hv::ui::mrYes});
    hv::test::failWritesTo(QStringLiteral("JAIL.db"), 1);
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(boxes.texts().size(), 2);
    hv::test::stopFailingWrites();
    QCOMPARE(boxes.texts().first(), kApproveQuestion);
    QVERIFY(form->isVisible());
    QCOMPARE(inc.state(), hv::db::DataSetState::Edit);
    QCOMPARE(text(inc, "SHORTDESC"), before + QStringLiteral(" again"));
    QVERIFY(!inc.fieldByName(QStringLiteral("COMPLETED")).asBoolean());
    QVERIFY(inc.fieldByName(QStringLiteral("APPROVEDBYPERNO")).asString().isEmpty());
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 1);
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 0);
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 0);
    clickMenu(form->mnuMain, form->actExit);
    QVERIFY(!form->isVisible());
    QCOMPARE(value(kOpen, "SHORTDESC").toString(), before + QStringLiteral(" again"));
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 0);
    QVERIFY(value(kOpen, "APPROVEDBYPERNO").toString().isEmpty());
  }

  // An approver without an employee row approves the report all the same,
  // without an approver's name and without a completion date.
  void approveWithoutEmployeeRow() {
    own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    empmast(QStringLiteral("DELETE FROM EMPMAST WHERE PERNO = '9001'"));
    auto form = open(kOpen);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    QCOMPARE(boxes.texts(), QStringList{kApproveQuestion});
    QVERIFY(!form->isVisible());
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    for (const char *column : {"APPROVEDBYPERNO", "APPROVEDBYLNAME", "APPROVEDBYFNAME", "APPROVEDBYMNAME",
                               "APPROVEDBYALLNAME"})
      QVERIFY2(value(kOpen, column).toString().isEmpty(), column);
    QVERIFY(value(kOpen, "RPTCOMPDATE").isNull());
    QVERIFY(value(kOpen, "RPTCOMPTIME").isNull());
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 1);
  }

  // Unapproving clears the approver, whoever does it (an officer without
  // an employee row too), and keeps the completion date and time.
  void unapproveClears_data() {
    QTest::addColumn<bool>("employeeRow");
    QTest::newRow("officer with an employee row") << true;
    QTest::newRow("officer without one") << false;
  }
  void unapproveClears() {
    QFETCH(bool, employeeRow);
    if (!employeeRow) empmast(QStringLiteral("DELETE FROM EMPMAST WHERE PERNO = '9001'"));
    QCOMPARE(value(kApproved, "COMPLETED").toInt(), 1);
    auto form = open(kApproved);
    QCOMPARE(form->lblStatus->text(), QStringLiteral("APPROVED"));
    QVERIFY(!form->actEdit->isEnabled());
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->mnuMain->actions().first());  // "&Report Status"
    QMenu *menu = form->mnuMain->actions().first()->menu();
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->actMarkApproved).center());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(value(kApproved, "COMPLETED").toInt(), 0);
    for (const char *column : {"APPROVEDBYPERNO", "APPROVEDBYLNAME", "APPROVEDBYFNAME", "APPROVEDBYMNAME",
                               "APPROVEDBYALLNAME"})
      QVERIFY2(value(kApproved, column).toString().isEmpty(), column);
    QCOMPARE(value(kApproved, "RPTCOMPDATE").toDateTime(), QDateTime(QDate(2026, 11, 21), QTime(0, 0)));
    QCOMPARE(value(kApproved, "RPTCOMPTIME").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(8, 10)));
    QCOMPARE(form->lblStatus->text(), QStringLiteral("UNAPPROVED"));
    hv::ui::Action::updateAll();
    QVERIFY(form->actEdit->isEnabled());
    QCOMPARE(s->audits(QStringLiteral("Unapprove Incident Report")), 1);
  }

  // Approving and unapproving rest on the report as the officer saw it:
  // its approval and the approver it names. Another workstation's change
  // to them meanwhile refuses the mark, told once; nothing is written, no
  // audit row, and the form shows the report as stored. Edit Narrative,
  // which unapproves the report it edits, leaves its narrative as it was.
  void approvalRestsOnTheReportAsShown_data() {
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("by");  // "Alt+M", "Edit Narrative"
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("other");
    QTest::addColumn<QStringList>("texts");
    const QStringList asked{kApproveQuestion, kChanged};
    const QStringList unapproveAsked{kReapprove, kMarkUnfinished, kChanged};
    QTest::newRow("unapprove, approver renamed") << kApproved << "Alt+M" << "APPROVEDBYLNAME" << QVariant("OWS0618")
                                                << QStringList{kChanged};
    QTest::newRow("unapprove, approver named") << kApproved << "Alt+M" << "APPROVEDBYALLNAME"
                                              << QVariant("OWS0618, Pat") << QStringList{kChanged};
    QTest::newRow("unapprove, unapproved") << kApproved << "Alt+M" << "COMPLETED" << QVariant(false)
                                          << QStringList{kChanged};
    QTest::newRow("approve, approver named") << kOpen << "Alt+M" << "APPROVEDBYLNAME" << QVariant("OWS0618") << asked;
    QTest::newRow("approve, approver number") << kOpen << "Alt+M" << "APPROVEDBYPERNO" << QVariant("0618") << asked;
    QTest::newRow("Edit Narrative, approver renamed") << kApproved << "Edit Narrative" << "APPROVEDBYLNAME"
                                                     << QVariant("OWS0618") << unapproveAsked;
  }
  void approvalRestsOnTheReportAsShown() {
    QFETCH(QString, no);
    QFETCH(QString, by);
    QFETCH(QString, column);
    QFETCH(QVariant, other);
    QFETCH(QStringList, texts);
    own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    const QString narrative = QStringLiteral("TESTNARRATIVEAPPROVED0");
    own(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, editdate, "
                       "edittime, reptaker, officername, finished) VALUES (:k, :n, 'I', 'Text', '2026-11-02 00:00:00', "
                       "'1899-12-30 16:00:00', '2026-11-02 00:00:00', '1899-12-30 16:00:00', 'DEMO_FA', "
                       "'Holbrook, Avery J', 1)"),
        {{QStringLiteral("k"), narrative}, {QStringLiteral("n"), kApproved}});
    const char *const columns[] = {"COMPLETED",       "APPROVEDBYPERNO", "APPROVEDBYLNAME",
                                   "APPROVEDBYFNAME", "APPROVEDBYMNAME", "APPROVEDBYALLNAME"};
    auto form = open(no);
    {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      otherWorkstation(QStringLiteral("KRINCIDE"), value(no, "UNIQUEKEY").toString())->change(column, other);
    }
    QVariantList stored;
    for (const char *c : columns) stored << value(no, c);
    QStringList told;
    if (by == QLatin1String("Alt+M")) {
      ScopedMessageResponder boxes({hv::ui::mrYes});
      QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
      told = boxes.texts();
    } else {
      viewNarrative(*form, narrative, [&](TfrmKRIncNarrative &editor) {
        activate(&editor);
        ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
        QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
        told = boxes.texts();
        QVERIFY(editor.reNarrative->editorReadOnly());
      });
      QCOMPARE(s->scalar(QStringLiteral("SELECT finished FROM krinc_nar WHERE uniquekey = :k"),
                         {{QStringLiteral("k"), narrative}})
                   .toInt(),
               1);
    }
    QCOMPARE(told, texts);
    QVERIFY(form->isVisible());
    for (int i = 0; i < stored.size(); ++i) QVERIFY2(value(no, columns[i]) == stored[i], columns[i]);
    QCOMPARE(value(no, qPrintable(column)), other);
    QCOMPARE(s->audits(QStringLiteral("Approve Incident Report")), 0);
    QCOMPARE(s->audits(QStringLiteral("Unapprove Incident Report")), 0);
    QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Browse);
    QCOMPARE(incident().tblIncide.fieldByName(column).value(), other);
    QCOMPARE(form->lblStatus->text(),
             value(no, "COMPLETED").toBool() ? QStringLiteral("APPROVED") : QStringLiteral("UNAPPROVED"));
    // Nothing is held: another workstation may change the report.
    hv::test::SessionCheckPause pause;
    QVERIFY(otherWorkstation(QStringLiteral("KRINCIDE"), value(no, "UNIQUEKEY").toString())->couldEdit());
  }

  // Edit Narrative on an approved report whose narrative another
  // workstation changes while the officer is asked: the narrative's mark
  // and the unapproval are one change, refused whole. Nothing is stored
  // (the report stays approved, no audit row), the officer is told once,
  // and the narrative is shown as stored, not held in edit. Answered the
  // same with nothing changed meanwhile, both are stored together.
  void editNarrativeOfApprovedReportChangedWhileAsked_data() {
    QTest::addColumn<QString>("changedWhileAsked");  // column of krinc_nar, or empty
    QTest::newRow("narrative text changed") << "narrative";
    QTest::newRow("narrative type changed") << "type";
    QTest::newRow("nothing changed") << "";
  }
  void editNarrativeOfApprovedReportChangedWhileAsked() {
    QFETCH(QString, changedWhileAsked);
    const QString narrative = QStringLiteral("TESTNARRATIVEASKED0");
    own(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, editdate, "
                       "edittime, reptaker, officername, finished) VALUES (:k, :n, 'I', 'Text', '2026-11-02 00:00:00', "
                       "'1899-12-30 16:00:00', '2026-11-02 00:00:00', '1899-12-30 16:00:00', 'DEMO_FA', "
                       "'Holbrook, Avery J', 1)"),
        {{QStringLiteral("k"), narrative}, {QStringLiteral("n"), kApproved}});
    const QVariant other = changedWhileAsked == QLatin1String("type") ? QVariant(QStringLiteral("S"))
                                                                      : QVariant(QStringLiteral("Text and more"));
    const auto stored = [&](const char *column) {
      return s->scalar(QStringLiteral("SELECT %1 FROM krinc_nar WHERE uniquekey = :k").arg(QLatin1String(column)),
                       {{QStringLiteral("k"), narrative}});
    };
    auto form = open(kApproved);
    QStringList told;
    viewNarrative(*form, narrative, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
        told << r.text;
        // The other workstation writes while the second question is on
        // screen, past the narrative's lock (a program that takes none).
        if (r.text == kMarkUnfinished && !changedWhileAsked.isEmpty())
          own(QStringLiteral("UPDATE krinc_nar SET %1 = :v, editdate = '2026-12-16 00:00:00' WHERE uniquekey = :k")
                  .arg(changedWhileAsked),
              {{QStringLiteral("v"), other}, {QStringLiteral("k"), narrative}});
        return int(hv::ui::mrYes);
      });
      const auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      QApplication::processEvents();
      if (changedWhileAsked.isEmpty()) {
        QCOMPARE(told, (QStringList{kReapprove, kMarkUnfinished}));
        QVERIFY(!editor.reNarrative->editorReadOnly());
        return;
      }
      QCOMPARE(told, (QStringList{kReapprove, kMarkUnfinished, kChanged}));
      // Shown as stored, nothing held in edit, nothing to save.
      QVERIFY(editor.reNarrative->editorReadOnly());
      QCOMPARE(incident().qryIncNar.state(), hv::db::DataSetState::Browse);
      QCOMPARE(incident().qryIncNar.fieldByName(changedWhileAsked).value(), other);
      QVERIFY(incident().qryIncNar.fieldByName(QStringLiteral("finished")).asBoolean());
      QVERIFY(!editor.actSaveDone->isEnabled());
      QVERIFY(!editor.actSaveSoFar->isEnabled());
      QVERIFY(!editor.pnlHeader->isEnabled());
    });
    if (changedWhileAsked.isEmpty()) {
      QCOMPARE(stored("finished").toInt(), 0);
      QCOMPARE(value(kApproved, "COMPLETED").toInt(), 0);
      QCOMPARE(s->audits(QStringLiteral("Unapprove Incident Report")), 1);
      return;
    }
    QCOMPARE(stored("finished").toInt(), 1);
    QCOMPARE(stored(qPrintable(changedWhileAsked)), other);
    QCOMPARE(value(kApproved, "COMPLETED").toInt(), 1);
    QVERIFY(!value(kApproved, "APPROVEDBYPERNO").toString().trimmed().isEmpty());
    QCOMPARE(s->audits(QStringLiteral("Unapprove Incident Report")), 0);
    QCOMPARE(form->lblStatus->text(), QStringLiteral("APPROVED"));
    // Nothing is held: another workstation may edit the narrative and the report.
    hv::test::SessionCheckPause pause;
    QVERIFY(otherWorkstation(QStringLiteral("krinc_nar"), narrative)->couldEdit());
    QVERIFY(otherWorkstation(QStringLiteral("KRINCIDE"), value(kApproved, "UNIQUEKEY").toString())->couldEdit());
  }

  // The role rows take their captions from [REPORTS] of JailConfig.Ini:
  // a missing key reads "Not Applicable", an empty one hides the row.
  void roleCaptions_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("captions");  // per row; empty: hidden
    const QStringList defaults(7, QStringLiteral("Not Applicable"));
    QTest::newRow("the demo site") << QByteArray()
                                   << QStringList{"Reporting Officer", "Shift Supervisor", "Security Sergeant",
                                                  "Shift Commander", "Watch Lieutenant", "", "Not Applicable"};
    QTest::newRow("no file") << QByteArray("-") << defaults;
    QTest::newRow("empty section") << QByteArray("[REPORTS]\r\n") << defaults;
    QTest::newRow("two hidden, one set")
        << QByteArray("[reports]\r\nsupervisorsignaturelabel=\r\nLieutenantSignatureLabel=\r\n"
                      "ShiftCommanderSignatureLabel=Watch Commander\r\n")
        << QStringList{"Not Applicable", "", "Not Applicable", "Watch Commander", "", "Not Applicable", "Not Applicable"};
  }
  void roleCaptions() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, captions);
    const QString path = s->rv().karrow().suite().configDir() + QStringLiteral("/JailConfig.Ini");
    if (!ini.isEmpty()) {
      QFile::remove(path);
      if (ini != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
      }
    }
    auto form = open(kOpen);
    for (int i = 0; i < 7; ++i) {
      const auto &role = form->roles[i];
      const bool shown = !captions[i].isEmpty();
      QCOMPARE(role.caption->isVisible(), shown);
      QCOMPARE(role.lookup->isVisible(), shown);
      QCOMPARE(role.numberEdit->isVisible(), shown);
      if (shown) QCOMPARE(role.caption->text(), captions[i]);
    }
  }

  // Choosing an officer for a role writes the role's names and number.
  void roleChosen() {
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    auto &lieutenant = form->roles[4];
    DataSet &emp = incident().tblEmpMast;
    int row = -1;
    for (int r = 0; r < emp.recordCount(); ++r)
      if (emp.valueAt(r, emp.fieldByName(QStringLiteral("PERNO")).index()).toString() == QLatin1String("9004")) row = r;
    QVERIFY(row >= 0);
    lieutenant.lookup->pick(row);
    QCOMPARE(lieutenant.numberEdit->text(), QStringLiteral("9004"));
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->actExit);
    QCOMPARE(value(kOpen, "LIEUTENANTPERNO").toString(), QStringLiteral("9004"));
    QCOMPARE(value(kOpen, "LIEUTENANTALLNAME").toString(), QStringLiteral("Castell, Priya S"));
    QCOMPARE(value(kOpen, "LIEUTENANTLNAME").toString(), QStringLiteral("Castell"));
    QCOMPARE(value(kOpen, "LIEUTENANTMNAME").toString(), QStringLiteral("S"));
  }

  // Choosing another incident type from the list (by its first letter)
  // stores that type's key with the incident.
  void incidentTypeChosen() {
    const QString current = s->scalar(QStringLiteral("SELECT T.Description FROM KRINCIDE I JOIN CFGIncidentTypes T ON "
                                                     "T.UniqueKey = I.FK_IncidentType WHERE I.INCIDENTNO = :n"),
                                      {{QStringLiteral("n"), kOpen}})
                                .toString();
    const QString wanted = current == QLatin1String("Contraband") ? QStringLiteral("Property damage") : QStringLiteral("Contraband");
    const QString key = s->scalar(QStringLiteral("SELECT UniqueKey FROM CfgIncidentTypes WHERE Description = :d"),
                                  {{QStringLiteral("d"), wanted}})
                            .toString();
    QVERIFY(!key.isEmpty());
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    QComboBox *types = form->cboIncidentType;
    QVERIFY(types->isEnabled());
    types->setFocus();
    QTest::keyClick(types, wanted.at(0).toLatin1());
    QCOMPARE(types->currentText(), wanted);
    QCOMPARE(text(incident().tblIncide, "FK_IncidentType"), key);
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->actExit);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(value(kOpen, "FK_IncidentType").toString(), key);
  }

  // The role look-ups list the officers by last, first and middle name.
  void roleLookupsByName() {
    empmast(QStringLiteral("INSERT INTO EMPMAST (PERNO, LNAME, FNAME, MNAME, NAME, HIDE, ISAPPARATUS, UniqueKey) VALUES "
                           "('8801', 'Aaberg', 'Zed', 'Q', 'Aaberg, Zed Q', 0, 0, 'TESTEMPLOYEE8801000000')"));
    empmast(QStringLiteral("INSERT INTO EMPMAST (PERNO, LNAME, FNAME, MNAME, NAME, HIDE, ISAPPARATUS, UniqueKey) VALUES "
                           "('8802', 'Aaberg', 'Amy', 'B', 'Aaberg, Amy B', 0, 0, 'TESTEMPLOYEE8802000000')"));
    empmast(QStringLiteral("INSERT INTO EMPMAST (PERNO, LNAME, FNAME, MNAME, NAME, HIDE, ISAPPARATUS, UniqueKey) VALUES "
                           "('8803', 'Aaberg', 'Amy', 'A', 'Aaberg, Amy A', 0, 0, 'TESTEMPLOYEE8803000000')"));
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    activate(form.get());
    hv::ui::DBLookupCombo *lookup = form->roles[2].lookup;
    QTest::mouseClick(lookup, Qt::LeftButton);
    QTRY_VERIFY(lookup->listView()->isVisible());
    QStringList shown;
    for (int r = 0; r < lookup->listModel()->rowCount(); ++r) shown << lookup->listModel()->displayText(r, 0);
    lookup->hidePopup();
    QCOMPARE(shown.mid(0, 3), (QStringList{"Aaberg, Amy A", "Aaberg, Amy B", "Aaberg, Zed Q"}));
  }

  // A charge left without a type: a new one is not kept, an existing one
  // keeps the officer's edits.
  void chargeWithoutType_data() {
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("description");
    QTest::newRow("new charge") << true << "102" << "Disobeying an order";
    QTest::newRow("existing charge") << false << "" << "Shouting at the officer";
  }
  void chargeWithoutType() {
    QFETCH(bool, isNew);
    QFETCH(QString, type);
    QFETCH(QString, description);
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    form->pgcIncident->setCurrentWidget(form->tsCharges);
    onDialog<TfrmIncCharge>(*form, isNew ? form->btnAddCharge : form->btnEditCharge, [&](TfrmIncCharge *dialog) {
      if (!isNew) {
        dialog->dlcChargeType->setFocus();
        QTest::keyClick(dialog->dlcChargeType, Qt::Key_Backspace);
        QVERIFY(dialog->dlcChargeType->currentText().isEmpty());
      }
      dialog->edtDescription->setFocus();
      dialog->edtDescription->selectAll();
      QTest::keyClicks(dialog->edtDescription, QStringLiteral("Shouting at the officer"));
      QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    const auto rs = s->rv().karrow().jail().select(
        QStringLiteral("SELECT TYPEOFCHARGE, SHORTDESCRIPTION FROM KRINCCHG WHERE INCIDENTNO = :n"), {{QStringLiteral("n"), kOpen}});
    QCOMPARE(int(rs.rows.size()), 1);
    QCOMPARE(rs.rows.front().value(0).toString().trimmed(), type);
    QCOMPARE(rs.rows.front().value(1).toString(), description);
    QCOMPARE(incident().qryIncChrg.state(), hv::db::DataSetState::Browse);
  }

  // A charge's audit row says what happened: a deletion answered No and
  // an addition cancelled write none; a charge deleted or added writes its
  // row with it.
  void chargeAuditRows_data() {
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("answer");  // the question's answer, the dialog's button
    QTest::addColumn<int>("chargesAdded");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("rows");
    QTest::newRow("delete answered No") << "delete" << int(hv::ui::mrNo) << 0 << "Delete Inst. Charge" << 0;
    QTest::newRow("delete answered Yes") << "delete" << int(hv::ui::mrYes) << -1 << "Delete Inst. Charge" << 1;
    QTest::newRow("add cancelled") << "add" << int(hv::ui::mrCancel) << 0 << "Add Inst. Charge" << 0;
    QTest::newRow("add kept") << "add" << int(hv::ui::mrOk) << 1 << "Add Inst. Charge" << 1;
  }
  void chargeAuditRows() {
    QFETCH(QString, act);
    QFETCH(int, answer);
    QFETCH(int, chargesAdded);
    QFETCH(QString, note);
    QFETCH(int, rows);
    const QString chargesSql = QStringLiteral("SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n");
    const int charges = count(chargesSql);
    QVERIFY(charges > 0);
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    form->pgcIncident->setCurrentWidget(form->tsCharges);
    hv::ui::Action::updateAll();
    if (act == QLatin1String("delete")) {
      ScopedMessageResponder boxes({answer});
      QTest::mouseClick(form->btnDeleteCharge, Qt::LeftButton);
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY(boxes.texts().first().startsWith(QStringLiteral("You are about to DELETE the charge: ")));
    } else {
      onDialog<TfrmIncCharge>(*form, form->btnAddCharge, [&](TfrmIncCharge *dialog) {
        // The list is in code order: 101, 102, 103, ...
        dialog->dlcChargeType->pick(2);
        QTest::mouseClick(answer == hv::ui::mrOk ? dialog->btnOK : dialog->btnCancel, Qt::LeftButton);
      });
      if (chargesAdded)
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n AND TYPEOFCHARGE = '103' AND "
                                      "SHORTDESCRIPTION = 'Possession of contraband'")),
                 1);
    }
    QCOMPARE(count(chargesSql), charges + chargesAdded);
    QCOMPARE(s->audits(note), rows);
    QCOMPARE(incident().qryIncChrg.state(), hv::db::DataSetState::Browse);
    QCOMPARE(incident().qryIncChrg.recordCount(), charges + chargesAdded);
  }

  // A change of the incident form and its audit row are stored together:
  // an audit row the database refuses (the log full, a trigger) stores
  // neither, and the officer is told once.
  void changeGoesBackWithARefusedAuditRow_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stored");  // what the change would alter
    QTest::newRow("delete charge") << "Delete Inst. Charge" << "SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n";
    QTest::newRow("add charge") << "Add Inst. Charge" << "SELECT COUNT(*) FROM KRINCCHG WHERE INCIDENTNO = :n";
    QTest::newRow("approve") << "Approve Incident Report" << "SELECT COMPLETED FROM KRINCIDE WHERE INCIDENTNO = :n";
    QTest::newRow("delete person") << "Delete Persons Involved"
                                   << "SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n";
  }
  void changeGoesBackWithARefusedAuditRow() {
    QFETCH(QString, note);
    QFETCH(QString, stored);
    if (note.startsWith(QLatin1String("Approve")))
      own(QStringLiteral("UPDATE krinc_nar SET finished = 1 WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}});
    if (note.startsWith(QLatin1String("Delete Persons")))
      own(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERSONTYPE, PERECSOID, LNAME, FNAME, VIC_UPDATE, UNIQUEKEY) "
                         "VALUES (:n, 'W', 'W-9', 'ZZWITNESS', 'ONE', 0, 'TestIncidentWitness000')"),
          {{QStringLiteral("n"), kOpen}});
    const int before = count(stored);
    own(QStringLiteral("CREATE TRIGGER test_refuse_row BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = '%1' BEGIN "
                       "SELECT RAISE(ABORT, 'audit row refused'); END")
            .arg(note));
    auto form = open(kOpen);
    ScopedMessageResponder boxes({hv::ui::mrYes});
    if (note.startsWith(QLatin1String("Approve"))) {
      QTest::keyClick(form.get(), Qt::Key_M, Qt::AltModifier);
    } else if (note.contains(QLatin1String("Charge"))) {
      clickMenu(form->mnuMain, form->actEdit);
      form->pgcIncident->setCurrentWidget(form->tsCharges);
      hv::ui::Action::updateAll();
      if (note.startsWith(QLatin1String("Delete")))
        QTest::mouseClick(form->btnDeleteCharge, Qt::LeftButton);
      else
        onDialog<TfrmIncCharge>(*form, form->btnAddCharge, [&](TfrmIncCharge *dialog) {
          dialog->dlcChargeType->pick(2);
          QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
    } else {
      form->pgcIncident->setCurrentWidget(form->tsPersons);
      QVERIFY(incident().qryIncPer.locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("TestIncidentWitness000")));
      hv::ui::Action::updateAll();
      form->actDeletePersonInvolved->trigger();
    }
    own(QStringLiteral("DROP TRIGGER test_refuse_row"));
    QCOMPARE(count(stored), before);
    QCOMPARE(s->audits(note), 0);
    const QStringList refusals = boxes.texts().filter(QStringLiteral("audit row refused"));
    QVERIFY2(refusals.size() == 1, qPrintable(boxes.texts().join(u'|')));
    if (form->isVisible()) clickMenu(form->mnuMain, form->actExit);
  }

  // The attachments page lists the incident's own attachments; a file
  // added there belongs to the incident and opens with the desktop.
  void attachmentAddedAndOpened() {
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsAttachments);
    QApplication::processEvents();
    TfraAttachments &frame = *form->fraAttachments;
    QCOMPARE(frame.RecordCount(), 1);  // the demo's search notes
    QList<QUrl> opened;
    frame.dtmAttachments()->ShellOpen = [&](const QUrl &u) {
      opened << u;
      return true;
    };
    hv::test::whenModal([](QWidget *w) {
      if (auto *d = qobject_cast<QInputDialog *>(w)) d->setTextValue(QStringLiteral("https://www.example.org/jail/use-of-force-policy"));
      static_cast<QDialog *>(w)->accept();
    });
    QTest::mouseClick(frame.tbAdd, Qt::LeftButton);
    QMenu *menu = frame.pmAddSourceMenu;
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(frame.actAddURL).center());
    QTRY_COMPARE(frame.RecordCount(), 2);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRAttachments WHERE AttachedToFKey = :n AND FileName = "
                                      "'use-of-force-policy.url'"),
                       {{QStringLiteral("n"), kOpen}})
                 .toInt(),
             1);
    QVERIFY(frame.dtmAttachments()->qryAttachmentList->locate(QStringLiteral("FileName"),
                                                               QStringLiteral("use-of-force-policy.url")));
    frame.wdgrAttachments->setFocus();
    QTest::keyClick(frame.wdgrAttachments, Qt::Key_Return);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/jail/use-of-force-policy"))});
  }

  // Each key of the form has one owner on every page; on the attachments
  // page the menu's Alt+E still begins the edit and Alt+R still opens
  // Report Status.
  void everyPageLeavesTheMenuItsKeys() {
    auto form = open(kOpen);
    for (int i = 0; i < form->pgcIncident->count(); ++i) {
      form->pgcIncident->setCurrentIndex(i);
      QApplication::processEvents();
      const QStringList clashes = hv::ui::ambiguousShortcuts(form.get());
      QVERIFY2(clashes.isEmpty(), qPrintable(form->pgcIncident->tabText(i) + QStringLiteral(": ") + clashes.join(u'\n')));
    }
    form->pgcIncident->setCurrentWidget(form->tsAttachments);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->fraAttachments->wdgrAttachments->setFocus();
    QVERIFY(!form->pnlGeneral->isEnabled());
    QTest::keyClick(form->fraAttachments->wdgrAttachments, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(form->pnlGeneral->isEnabled());
    QTest::keyClick(form->fraAttachments->wdgrAttachments, Qt::Key_R, Qt::AltModifier);
    QMenu *status = nullptr;
    for (QAction *a : form->mnuMain->actions())
      if (a->menu()) status = a->menu();
    QVERIFY(status);
    QTRY_VERIFY(status->isVisible());
    status->close();
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->actExit);
  }

  // Only the author or a supervisor edits a finished narrative.
  void narrativeEditRule_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("approveRight");
    QTest::addColumn<bool>("mayEdit");
    QTest::newRow("author") << "DEMO_LA" << "XX" << true;
    QTest::newRow("supervisor") << "DEMO_FA" << "FA" << true;
    QTest::newRow("another officer") << "DEMO_NOJUV" << "XX" << false;
  }
  void narrativeEditRule() {
    QFETCH(QString, user);
    QFETCH(QString, approveRight);
    QFETCH(bool, mayEdit);
    const QString key = addNarrative(QStringLiteral("DEMO_LA"), QStringLiteral("S"), QStringLiteral("Marsh, Lena"), true);
    auto form = open(kOpen, user);
    QCOMPARE(form->xsApproveReport, approveRight);
    bool editing = false;
    QStringList texts;
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      QVERIFY(editor.lblFinished->isVisible());
      ScopedMessageResponder boxes({hv::ui::mrYes});
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      texts = boxes.texts();
      editing = editor.pnlHeader->isEnabled() && !editor.reNarrative->editorReadOnly();
      if (editing) QVERIFY(editor.lblUnfinished->isVisible());
      // Marking finished follows the same rule.
      boxes.clear();
      QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
      if (mayEdit)
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This narrative is marked Unfinished.\nMark this narrative Finished?")});
      else
        QCOMPARE(boxes.texts(), QStringList{kOnlyAuthor});
    });
    QCOMPARE(editing, mayEdit);
    QCOMPARE(texts, mayEdit ? QStringList{QStringLiteral("This narrative is marked Finished.\nMark Unfinished?")}
                            : QStringList{kOnlyAuthor});
    const int finished = s->scalar(QStringLiteral("SELECT finished FROM krinc_nar WHERE uniquekey = :k"),
                                   {{QStringLiteral("k"), key}})
                             .toInt();
    // The author and the supervisor unfinished it, then finished it again.
    QCOMPARE(finished, 1);
    QCOMPARE(s->audits(QStringLiteral("Mark Narrative Finished")), mayEdit ? 1 : 0);
  }

  // Closing an edited narrative needs its type and officer.
  void narrativeRequiredFields_data() {
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QVariant>("officer");
    QTest::addColumn<QString>("message");
    QTest::newRow("no type") << QVariant() << QVariant(QStringLiteral("Holbrook, Avery J"))
                             << "Narrative type cannot be blank.";
    QTest::newRow("no officer") << QVariant(QStringLiteral("I")) << QVariant() << "Officer Name cannot be blank.";
    QTest::newRow("both") << QVariant(QStringLiteral("S")) << QVariant(QStringLiteral("Holbrook, Avery J")) << QString();
  }
  void narrativeRequiredFields() {
    QFETCH(QVariant, type);
    QFETCH(QVariant, officer);
    QFETCH(QString, message);
    const QString key = addNarrative(QStringLiteral("DEMO_FA"), type, officer, false);
    auto form = open(kOpen);
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      QVERIFY(editor.pnlHeader->isEnabled());
      ScopedMessageResponder boxes;
      QTest::keyClick(editor.reNarrative, Qt::Key_Escape);
      QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
      QCOMPARE(editor.isVisible(), !message.isEmpty());
    });
  }

  // A report shown for viewing only, or an officer without the right to
  // change it: the narrative editor offers neither Edit Narrative, Spell
  // nor Mark Finished, and its keys change nothing and raise nothing.
  void narrativeReadOnly_data() {
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<QString>("access");
    QTest::newRow("view mode") << true << "FA";
    QTest::newRow("without the right") << false << "RO";
  }
  void narrativeReadOnly() {
    QFETCH(bool, viewOnly);
    QFETCH(QString, access);
    const QString key = addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"),
                                     false);
    auto form = open(kOpen, QStringLiteral("DEMO_FA"), access, viewOnly);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      hv::ui::Action::updateAll();
      QVERIFY(!editor.btnEdit->isEnabled());
      QVERIFY(!editor.actEditNarrative->isEnabled());
      QVERIFY(!editor.btnSpell->isEnabled());
      QVERIFY(!editor.actSpell->isEnabled());
      QVERIFY(!editor.actMarkFinished->isEnabled());
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
      QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
      QVERIFY(editor.reNarrative->editorReadOnly());
      QVERIFY(editor.lblUnfinished->isVisible());
    });
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(s->scalar(QStringLiteral("SELECT finished FROM krinc_nar WHERE uniquekey = :k"), {{QStringLiteral("k"), key}})
                 .toInt(),
             0);
    QCOMPARE(s->audits(QStringLiteral("Mark Narrative Finished")), 0);
  }

  // Save So Far and closing stamp the date and time of the edit; Save /
  // Done stores the text and leaves the date and time of the last edit as
  // they were.
  void saveStampsEditTime_data() {
    QTest::addColumn<QString>("way");  // "so far", "done", "close"
    QTest::addColumn<bool>("stamps");
    QTest::addColumn<QString>("audit");
    QTest::newRow("Save So Far") << "so far" << true << "Save So Far Narrative";
    QTest::newRow("Save / Done") << "done" << false << "Save/Done Narrative";
    QTest::newRow("Close") << "close" << true << "";
  }
  void saveStampsEditTime() {
    QFETCH(QString, way);
    QFETCH(bool, stamps);
    QFETCH(QString, audit);
    const QString key = addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"),
                                     false);
    auto form = open(kOpen);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      editor.reNarrative->setFocus();
      QTest::keyClicks(editor.reNarrative, QStringLiteral(" More."));
      ScopedMessageResponder boxes;
      if (way == QLatin1String("close"))
        QTest::mouseClick(editor.btnClose, Qt::LeftButton);
      else
        QTest::keyClick(&editor, way == QLatin1String("done") ? Qt::Key_D : Qt::Key_F, Qt::ControlModifier);
      QCOMPARE(boxes.texts(), QStringList());
      QCOMPARE(editor.isVisible(), way == QLatin1String("so far"));
    });
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const auto rs = s->rv().karrow().jail().select(
        QStringLiteral("SELECT editdate, edittime, narrative FROM krinc_nar WHERE uniquekey = :k"), {{QStringLiteral("k"), key}});
    const QDateTime date = rs.rows.front().value(0).toDateTime(), time = rs.rows.front().value(1).toDateTime();
    QCOMPARE(time.date(), QDate(1899, 12, 30));
    if (stamps) {
      QCOMPARE(date, QDateTime(QDate::currentDate(), QTime(0, 0)));
      const QDateTime stamped(QDate::currentDate(), time.time());
      QVERIFY(stamped >= before && stamped <= after);
    } else {
      // As the narrative was stored before this edit.
      QCOMPARE(date, QDateTime(QDate(2026, 11, 2), QTime(0, 0)));
      QCOMPARE(time.time(), QTime(16, 0));
    }
    QVERIFY(rs.rows.front().value(2).toString().contains(QStringLiteral(" More.")));
    if (!audit.isEmpty()) QCOMPARE(s->audits(audit), 1);
  }

  // The officer list drops down in its own colours, its titles whole; the
  // empty box is painted yellow once it is left.
  void narrativeOfficerList() {
    const QString key = addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QVariant(), false);
    auto form = open(kOpen);
    QColor list, box;
    bool callNoWhole = false;
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
      QVERIFY(editor.pnlHeader->isEnabled());
      QTest::mouseClick(editor.dlcOfficer, Qt::LeftButton);
      QTRY_VERIFY(editor.dlcOfficer->listView()->isVisible());
      QTableView *view = editor.dlcOfficer->listView();
      callNoWhole = view->columnWidth(1) >= view->fontMetrics().horizontalAdvance(QStringLiteral("CALL NO")) + 8;
      const QImage shown = editor.dlcOfficer->listView()->viewport()->grab().toImage();
      list = shown.pixelColor(shown.width() - 3, shown.height() - 3);
      editor.dlcOfficer->hidePopup();
      QTRY_VERIFY(!editor.dlcOfficer->listView()->isVisible());
      editor.dlcOfficer->setFocus();
      QTest::keyClick(editor.dlcOfficer, Qt::Key_Tab);
      QVERIFY(!editor.dlcOfficer->hasFocus());
      const QImage left = editor.dlcOfficer->grab().toImage();
      box = left.pixelColor(left.width() / 3, left.height() / 2);
    });
    // Yellow: much red and green, little blue (the box's shading varies it).
    auto yellow = [](const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() < 128; };
    QVERIFY2(!yellow(list), qPrintable(list.name()));
    QVERIFY2(yellow(box), qPrintable(box.name()));
    QVERIFY(callNoWhole);  // the call number's title is not cut
  }

  // A narrative delete that fails is shown, and the narrative stays.
  void failingNarrativeDeleteShown() {
    own(QStringLiteral("CREATE TRIGGER test_keep_narratives BEFORE DELETE ON krinc_nar BEGIN SELECT RAISE(ABORT, "
                       "'narratives are kept'); END"));
    auto form = open(kOpen);
    clickMenu(form->mnuMain, form->actEdit);
    form->pgcIncident->setCurrentWidget(form->tsNarrative);
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes});
    QTest::mouseClick(form->btnDeleteNarrative, Qt::LeftButton);
    QCOMPARE(boxes.texts().size(), 3);
    QVERIFY(boxes.texts().last().contains(QStringLiteral("narratives are kept")));
    QCOMPARE(boxes.requests().last().kind, hv::ui::MsgKind::Error);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n"), {{QStringLiteral("n"), kOpen}})
                 .toInt(),
             1);
    QCOMPARE(incident().qryIncNar.recordCount(), 1);
    own(QStringLiteral("DROP TRIGGER test_keep_narratives"));
  }

  // The statement editor: read-only with "&Close" on an approved report,
  // editable on an open one; its caption names the person and incident.
  // Edit, then Save & Exit with nothing typed, stores nothing and writes no
  // audit row.
  void statementEditor_data() {
    QTest::addColumn<QString>("incidentNo");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("typed");
    QTest::newRow("approved") << kApproved << false << false;
    QTest::newRow("open") << kOpen << true << true;
    QTest::newRow("open, nothing typed") << kOpen << true << false;
  }
  void statementEditor() {
    QFETCH(QString, incidentNo);
    QFETCH(bool, editable);
    QFETCH(bool, typed);
    auto form = open(incidentNo);
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    QVERIFY(!incident().qryIncPer.isEmpty());
    onDialog<TfrmIncStatement>(*form, form->btnStatement, [&](TfrmIncStatement *editor) {
      QCOMPARE(editor->btnEdit->isEnabled(), editable);
      QCOMPARE(editor->btnClose->text(), QStringLiteral("&Close"));
      if (editable) {
        QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
        QCOMPARE(editor->btnClose->text(), QStringLiteral("Save && E&xit"));
        if (typed) QTest::keyClicks(editor->reStatement, QStringLiteral("Seen. "));
      }
      QTest::mouseClick(editor->btnClose, Qt::LeftButton);
    });
    QCOMPARE(s->audits(QStringLiteral("Edit Statement Person Involved")), typed ? 1 : 0);
  }

  // A person or narrative another workstation deleted after this list was
  // read: Statement or View tells the officer once, opens nothing on
  // another row, writes nothing (no audit row) and reads the list again.
  // A person deleted while his statement is open is told at Edit; the
  // text stays read only and nothing is stored.
  void deletedElsewhereNotOpened_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("Statement") << "statement";
    QTest::newRow("Statement open, then Edit") << "statement edit";
    QTest::newRow("View narrative") << "narrative";
    QTest::newRow("Delete person") << "delete person";
  }
  void deletedElsewhereNotOpened() {
    QFETCH(QString, act);
    const bool deleting = act == QLatin1String("delete person");
    const bool person = act.startsWith(QLatin1String("statement")) || deleting;
    const bool whileOpen = act.endsWith(QLatin1String("edit"));
    addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("I"), QStringLiteral("Holbrook, Avery J"), false);
    const QString narrative =
        addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"), false);
    auto form = open(kOpen);
    DataSet &q = person ? incident().qryIncPer : incident().qryIncNar;
    form->pgcIncident->setCurrentWidget(person ? form->tsPersons : form->tsNarrative);
    QVERIFY(q.recordCount() >= 2);
    if (person)
      q.last();
    else
      QVERIFY(q.locate(QStringLiteral("UNIQUEKEY"), narrative));
    const QString key = text(q, "UNIQUEKEY");
    const QString table = person ? QStringLiteral("KRINCPER") : QStringLiteral("krinc_nar");
    const auto statements = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND STATEMENT LIKE "
                                      "'%typed after%'"),
                       {{QStringLiteral("n"), kOpen}})
          .toInt();
    };
    const auto removeElsewhere = [&] {
      otherWorkstation(table, key)->remove();
      QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(table),
                         {{QStringLiteral("k"), key}})
                   .toInt(),
               0);
    };
    if (!whileOpen) removeElsewhere();
    hv::ui::Action::updateAll();
    ScopedMessageResponder boxes;
    bool opened = false, readOnly = false;
    QString title;
    const int watchMs = 300;
    hv::test::whenModal(
        [&](QWidget *w) {
          opened = true;
          title = w->windowTitle();
          if (auto *editor = qobject_cast<TfrmIncStatement *>(w); editor && whileOpen) {
            removeElsewhere();
            QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
            editor->reStatement->setFocus();
            QTest::keyClicks(editor->reStatement, QStringLiteral("typed after the delete"));
            readOnly = editor->reStatement->isReadOnly();
            QTest::mouseClick(editor->btnClose, Qt::LeftButton);
          }
          if (w->isVisible()) static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        form.get(), whileOpen ? 5000 : watchMs);
    if (deleting) {
      QVERIFY(form->actDeletePersonInvolved->isEnabled());
      form->actDeletePersonInvolved->trigger();
    } else {
      QTest::mouseClick(person ? form->btnStatement : form->btnViewNarrative, Qt::LeftButton);
    }
    QTest::qWait(watchMs + 100);
    const QString gone = person ? QStringLiteral("This person involved no longer exists: another user has deleted it.")
                                : QStringLiteral("This narrative no longer exists: another user has deleted it.");
    QCOMPARE(boxes.texts(), QStringList{gone});
    QCOMPARE(opened, whileOpen);
    if (whileOpen) QVERIFY2(readOnly, qPrintable(title));
    QCOMPARE(statements(), 0);
    QCOMPARE(s->audits(QStringLiteral("Edit Statement Person Involved")), 0);
    QCOMPARE(s->audits(QStringLiteral("Edit/View Narrative")), 0);
    QCOMPARE(s->audits(QStringLiteral("Delete Persons Involved")), 0);
    // The list no longer shows it.
    QCOMPARE(q.state(), hv::db::DataSetState::Browse);
    QVERIFY(!q.locate(QStringLiteral("UNIQUEKEY"), key));
  }

  // A date typed into the range's To picker, and the form left at once by
  // Exit's shortcut or the close box (neither takes the focus from the
  // picker): the date is stored with the report and its lock let go; a
  // date that cannot be stored is told once and the form stays open.
  void typedDateTakenOnTheWayOut_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Alt+X") << "Alt+X" << "11/3/2026";
    QTest::newRow("close box") << "close box" << "11/3/2026";
    QTest::newRow("Alt+X, date before 1753") << "Alt+X" << "1/1/1700";
  }
  void typedDateTakenOnTheWayOut() {
    QFETCH(QString, way);
    QFETCH(QString, typed);
    const bool refused = typed == QLatin1String("1/1/1700");
    auto form = open(kOpen);
    activate(form.get());
    clickMenu(form->mnuMain, form->actEdit);
    const QVariant before = value(kOpen, "INCDATE2");
    QLineEdit *date = form->dtpToDate->lineEdit();
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, typed);
    ScopedMessageResponder boxes;
    if (way == QLatin1String("Alt+X"))
      QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier);
    else
      form->close();
    QApplication::processEvents();
    if (refused) {
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("'1/1/1700' is not a valid date: dates before 1/1/1753 or "
                                                         "after 12/31/9999 cannot be stored.")});
      QVERIFY(form->isVisible());
      QCOMPARE(value(kOpen, "INCDATE2"), before);
      boxes.clear();
      clickMenu(form->mnuMain, form->actExit);
    }
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!form->isVisible());
    QCOMPARE(value(kOpen, "INCDATE2").toDateTime(),
             refused ? before.toDateTime() : QDateTime(QDate(2026, 11, 3), QTime(0, 0)));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // An occurrence date before 1/1/1753 is no date a datetime column
  // holds: it is refused once as the picker is left, stays on screen for
  // correcting, and the report stores the corrected date.
  void occurrenceDateADatetimeColumnHolds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("1/1/1700") << "1/1/1700" << true;
    QTest::newRow("11/1/2026") << "11/1/2026" << false;
  }
  void occurrenceDateADatetimeColumnHolds() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    auto form = open(kOpen);
    activate(form.get());
    clickMenu(form->mnuMain, form->actEdit);
    QVERIFY(form->pnlGeneral->isEnabled());
    const QVariant before = incident().tblIncide.fieldByName(QStringLiteral("INCDATE")).value();
    QLineEdit *date = form->dtpFromDate->lineEdit();
    const auto type = [&](const QString &text) {
      date->setFocus();
      date->selectAll();
      QTest::keyClicks(date, text);
      form->edtShortDesc->setFocus();
      QApplication::processEvents();
    };
    ScopedMessageResponder boxes;
    type(typed);
    if (refused) {
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("'1/1/1700' is not a valid date: dates before 1/1/1753 or "
                                                         "after 12/31/9999 cannot be stored.")});
      QCOMPARE(date->text(), form->dtpFromDate->text());
      QVERIFY(date->text() != typed);
      QCOMPARE(incident().tblIncide.fieldByName(QStringLiteral("INCDATE")).value(), before);
      boxes.clear();
      type(QStringLiteral("11/1/2026"));
    }
    QCOMPARE(boxes.texts(), QStringList());
    clickMenu(form->mnuMain, form->actExit);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!form->isVisible());
    QCOMPARE(value(kOpen, "INCDATE").toDateTime(), QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
  }

  // The persons list read again after a person another workstation
  // deleted shows its dates and times as before: the time of day in the
  // short time format, without seconds.
  void personsReadAgainKeepTheirFormats() {
    own(QStringLiteral("UPDATE KRINCPER SET ST_DATE = '2026-11-02 00:00:00', ST_TIME = '1899-12-30 14:40:00' WHERE "
                       "INCIDENTNO = :n"),
        {{QStringLiteral("n"), kOpen}});
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    DataSet &q = incident().qryIncPer;
    QVERIFY(q.recordCount() >= 2);
    hv::ui::DataGrid *grid = form->dbgrdPersonsInvolved;
    const auto cell = [&](int row, const char *field) {
      return grid->model()->index(row, grid->columnOfField(QLatin1String(field))).data().toString();
    };
    QCOMPARE(cell(0, "ST_TIME"), QStringLiteral("2:40 PM"));
    QCOMPARE(cell(0, "ST_DATE"), QStringLiteral("11/2/2026"));
    q.last();
    otherWorkstation(QStringLiteral("KRINCPER"), text(q, "UNIQUEKEY"))->remove();
    const int listed = q.recordCount();
    hv::ui::Action::updateAll();
    ScopedMessageResponder boxes;
    QTest::mouseClick(form->btnStatement, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This person involved no longer exists: another user has deleted it.")});
    QCOMPARE(q.recordCount(), listed - 1);
    QCOMPARE(cell(0, "ST_TIME"), QStringLiteral("2:40 PM"));
    QCOMPARE(cell(0, "ST_DATE"), QStringLiteral("11/2/2026"));
  }

  // A narrative another workstation deletes as its editor opens is told
  // once and no other narrative opens in its place; one deleted, or held,
  // while its editor is open is told once at Edit Narrative and only
  // shown from then on: the text takes no typing and nothing is written.
  void narrativeGoneOrHeldElsewhere_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("deleted as the editor opens") << "opening";
    QTest::newRow("deleted while open, then Edit Narrative") << "deleted";
    QTest::newRow("held while open, then Edit Narrative") << "held";
  }
  void narrativeGoneOrHeldElsewhere() {
    QFETCH(QString, act);
    const bool opening = act == QLatin1String("opening");
    addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("I"), QStringLiteral("Holbrook, Avery J"), false);
    const QString key =
        addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"), false);
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsNarrative);
    DataSet &q = incident().qryIncNar;
    QVERIFY(q.locate(QStringLiteral("uniquekey"), key));
    auto other = otherWorkstation(QStringLiteral("krinc_nar"), key);
    const auto removed = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE uniquekey = :k"), {{QStringLiteral("k"), key}})
                 .toInt() == 0;
    };
    // The editor's own reading of the narratives, as it opens.
    const DataSet::Handler wasBeforeOpen = q.beforeOpen;
    bool armed = opening;
    q.beforeOpen = [&](DataSet &) {
      if (!armed) return;
      armed = false;
      other->remove();
    };
    hv::ui::Action::updateAll();
    ScopedMessageResponder boxes;
    bool opened = false, readOnly = false;
    const int watchMs = 300;
    hv::test::whenModal(
        [&](QWidget *w) {
          auto *editor = qobject_cast<TfrmKRIncNarrative *>(w);
          opened = true;
          if (editor && !opening) {
            if (act == QLatin1String("deleted")) {
              other->remove();
              QVERIFY(removed());
            } else {
              QVERIFY(other->edit());
            }
            QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
            editor->reNarrative->setFocus();
            QTest::keyClicks(editor->reNarrative, QStringLiteral("typed after"));
            readOnly = editor->reNarrative->isReadOnly() && !editor->pnlHeader->isEnabled();
            hv::ui::Action::updateAll();
            QVERIFY(!editor->actEditNarrative->isEnabled());
            QVERIFY(!editor->actMarkFinished->isEnabled());
            QTest::mouseClick(editor->btnClose, Qt::LeftButton);
          }
          if (w->isVisible()) static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        form.get(), opening ? watchMs : 5000);
    QTest::mouseClick(form->btnViewNarrative, Qt::LeftButton);
    if (opening) QTest::qWait(watchMs + 100);
    q.beforeOpen = wasBeforeOpen;
    QCOMPARE(boxes.texts().size(), 1);
    if (act == QLatin1String("held"))
      QVERIFY2(boxes.texts().first().contains(QStringLiteral("The requested lock could not be granted.")),
               qPrintable(boxes.texts().first()));
    else
      QCOMPARE(boxes.texts().first(), QStringLiteral("This narrative no longer exists: another user has deleted it."));
    QCOMPARE(opened, !opening);
    if (!opening) QVERIFY(readOnly);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE narrative LIKE '%typed after%'")).toInt(), 0);
    QCOMPARE(s->audits(QStringLiteral("Edit/View Narrative")), opening ? 0 : 1);
    for (const char *note : {"Save So Far Narrative", "Save/Done Narrative", "Mark Narrative Unfinished"})
      QCOMPARE(s->audits(QLatin1String(note)), 0);
    QCOMPARE(q.state(), hv::db::DataSetState::Browse);
    if (act == QLatin1String("held")) {
      other->cancel();
      QVERIFY(!removed());
    } else {
      QVERIFY(removed());
      QVERIFY(!q.locate(QStringLiteral("uniquekey"), key));
    }
  }

  // Another workstation holds the report: the refusal is told once, and
  // from then on the form only shows the report (Edit and the changes it
  // allows are off, the fields take no input), however the officer goes
  // on; nothing is written.
  void lockHeldElsewhereViewOnly_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("Edit") << "edit";
    QTest::newRow("typing after Edit") << "type";
    QTest::newRow("incident type after Edit") << "type list";
  }
  void lockHeldElsewhereViewOnly() {
    QFETCH(QString, act);
    const QString description = value(kOpen, "SHORTDESC").toString();
    const QVariant type = value(kOpen, "FK_IncidentType");
    auto form = open(kOpen);
    if (act != QLatin1String("edit")) clickMenu(form->mnuMain, form->actEdit);
    auto other = otherWorkstation(QStringLiteral("KRINCIDE"), value(kOpen, "UNIQUEKEY").toString());
    QVERIFY(other->edit());
    ScopedMessageResponder boxes;
    if (act == QLatin1String("edit")) clickMenu(form->mnuMain, form->actEdit);
    if (act == QLatin1String("type list")) {
      QVERIFY(form->cboIncidentType->count() > 0);
      const int other = form->cboIncidentType->currentIndex() == 0 ? 1 : 0;
      QVERIFY(other < form->cboIncidentType->count());
      form->cboIncidentType->setCurrentIndex(other);
      emit form->cboIncidentType->activated(other);
    }
    // The officer goes on typing, twice.
    for (int round = 0; round < 2; ++round) {
      form->edtShortDesc->setFocus();
      for (const QChar c : QStringLiteral(" more")) {
        QTest::keyClick(form->edtShortDesc, c.toLatin1());
        QApplication::processEvents();
      }
      clickMenu(form->mnuMain, form->actEdit);
    }
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("The requested lock could not be granted.")),
             qPrintable(boxes.texts().first()));
    hv::ui::Action::updateAll();
    for (hv::ui::Action *a : {form->actEdit, form->actAddPersonInvolved, form->actDeletePersonInvolved,
                              form->actAddCharge, form->actDeleteCharge, form->actEditCharge, form->actAddNarrative,
                              form->actDeleteNarrative, form->actMarkApproved})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(form->edtShortDesc->isReadOnly() || !form->edtShortDesc->isEnabled());
    QVERIFY(!form->cboIncidentType->isEnabled());
    QCOMPARE(form->edtShortDesc->text(), description);
    QCOMPARE(incident().tblIncide.state(), hv::db::DataSetState::Browse);
    QVERIFY(incident().tblIncide.viewOnly());
    other->cancel();
    QCOMPARE(value(kOpen, "SHORTDESC").toString(), description);
    QCOMPARE(value(kOpen, "FK_IncidentType"), type);
  }

  // The statement is kept however its editor is closed, with its audit
  // row; the incident form's Exit then has nothing of it left to post.
  void statementKeptOnClose_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close box";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Save & Exit") << "button";
  }
  void statementKeptOnClose() {
    QFETCH(QString, how);
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    QVERIFY(!incident().qryIncPer.isEmpty());
    const QString person = text(incident().qryIncPer, "UNIQUEKEY");
    onDialog<TfrmIncStatement>(*form, form->btnStatement, [&](TfrmIncStatement *editor) {
      activate(editor);
      QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
      QTest::keyClick(editor->reStatement, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(editor->reStatement, QStringLiteral(" Seen by the nurse."));
      if (how == QLatin1String("close box"))
        editor->close();
      else if (how == QLatin1String("Esc"))
        QTest::keyClick(editor, Qt::Key_Escape);
      else
        QTest::mouseClick(editor->btnClose, Qt::LeftButton);
      QVERIFY(!editor->isVisible());
    });
    QCOMPARE(incident().qryIncPer.state(), hv::db::DataSetState::Browse);
    auto statement = [&] {
      return s->scalar(QStringLiteral("SELECT STATEMENT FROM KRINCPER WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), person}})
          .toString();
    };
    QVERIFY2(statement().endsWith(QStringLiteral(" Seen by the nurse.")), qPrintable(statement()));
    QCOMPARE(s->audits(QStringLiteral("Edit Statement Person Involved")), 1);
    ScopedMessageResponder boxes;
    clickMenu(form->mnuMain, form->actExit);
    QVERIFY(!form->isVisible());
    QCOMPARE(s->audits(QStringLiteral("Edit Statement Person Involved")), 1);
  }

  // The persons dialog left by Cancel added nobody: its cancel row is
  // written, no "Add Persons Involved" row.
  void cancelledAddWritesNoAddRow() {
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    hv::ui::Action::updateAll();
    const int persons = incident().qryIncPer.recordCount();
    ScopedMessageResponder boxes;
    onDialog<TfrmPersonsSelection>(*form, form->btnAddPerson, [&](TfrmPersonsSelection *dialog) {
      QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    QCOMPARE(s->audits(QStringLiteral("Cancel Add Persons Involved")), 1);
    QCOMPARE(s->audits(QStringLiteral("Add Persons Involved")), 0);
    QCOMPARE(
        s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n"), {{QStringLiteral("n"), kOpen}}).toInt(),
        persons);
  }

  // Adds officer `perno` from the Persons page: Add, Officer, Ok, and in
  // the search the personnel number typed and OK.
  void addOfficer(TfrmKRIncident &form, const QString &perno) {
    onDialog<TfrmPersonsSelection>(form, form.btnAddPerson, [&](TfrmPersonsSelection *dialog) {
      QTest::mouseClick(dialog->rbOfficer, Qt::LeftButton);
      hv::test::whenModal(
          [&](QWidget *w) {
            auto *search = qobject_cast<TwwPersonSearchDlg *>(w);
            if (!search) return;
            search->cboSearchBy->setCurrentIndex(search->cboSearchBy->findData(QStringLiteral("PERNO")));
            QTest::keyClicks(search->edtSearch, perno);
            QTest::mouseClick(search->btnOK, Qt::LeftButton);
          },
          dialog);
      QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
  }

  // A person added through the persons dialog is stored with exactly one
  // "Add Persons Involved" row, in one transaction: an audit row the
  // database refuses stores neither, is told once, and leaves the form
  // as it was, where the same person is then added with his row.
  void addedPersonStoredWithItsAuditRow_data() {
    QTest::addColumn<bool>("refuseAudit");
    QTest::newRow("stored") << false;
    QTest::newRow("audit row refused") << true;
  }
  void addedPersonStoredWithItsAuditRow() {
    QFETCH(bool, refuseAudit);
    auto form = open(kOpen);
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    hv::ui::Action::updateAll();
    const auto officers = [&] {
      return count(QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = '9004'"));
    };
    const auto addRows = [&] {
      return count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Add Persons Involved' AND KEY1 = :n "
                                  "AND KEY2 = '9004' AND EVENT_TABLE = 'IncPer' AND EVENT = 0"));
    };
    QCOMPARE(officers(), 0);
    const int listed = incident().qryIncPer.recordCount();
    if (refuseAudit)
      own(QStringLiteral("CREATE TRIGGER test_refuse_add_row BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 = 'Add "
                         "Persons Involved' BEGIN SELECT RAISE(ABORT, 'audit row refused'); END"));
    ScopedMessageResponder boxes;
    addOfficer(*form, QStringLiteral("9004"));
    if (refuseAudit) {
      QCOMPARE(boxes.texts().size(), 1);
      QVERIFY2(boxes.texts().first().contains(QLatin1String("Error updating transaction log")),
               qPrintable(boxes.texts().first()));
      QCOMPARE(officers(), 0);
      QCOMPARE(addRows(), 0);
      QCOMPARE(incident().qryIncPer.recordCount(), listed);
      QCOMPARE(incident().qryIncPer.state(), hv::db::DataSetState::Browse);
      // The form goes on: once the database takes the row, the same
      // person is added.
      QVERIFY(form->isVisible());
      own(QStringLiteral("DROP TRIGGER test_refuse_add_row"));
      hv::ui::Action::updateAll();
      QVERIFY(form->actAddPersonInvolved->isEnabled());
      boxes.clear();
      addOfficer(*form, QStringLiteral("9004"));
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(officers(), 1);
    QCOMPARE(addRows(), 1);
    QCOMPARE(s->audits(QStringLiteral("Add Persons Involved")), 1);
    QCOMPARE(incident().qryIncPer.recordCount(), listed + 1);
    QCOMPARE(text(incident().qryIncPer, "PERECSOID"), QStringLiteral("9004"));
  }

  void statementCaption() {
    own(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, COMPLETED, VIC_UPDATE, UNIQUEKEY) VALUES "
                       "('JIN0001', :b, :p, 0, 0, 'TestIncidentJIN0001000')"),
        {{QStringLiteral("b"), s->book()}, {QStringLiteral("p"), s->person()}});
    own(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, PERSONTYPE, PERECSOID, LNAME, FNAME, MNAME, VIC_UPDATE, UNIQUEKEY) "
                       "VALUES ('JIN0001', 'V', 'V-1', 'DOE', 'JOHN', 'A', 0, 'TestIncidentPersonDoe0')"));
    auto form = open(QStringLiteral("JIN0001"));
    form->pgcIncident->setCurrentWidget(form->tsPersons);
    QString caption;
    hv::test::whenModal(
        [&](QWidget *w) {
          caption = w->windowTitle();
          QTest::keyClick(w, Qt::Key_Escape);
        },
        form.get());
    QTest::mouseClick(form->btnStatement, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("STATEMENT FROM [ DOE, JOHN A   ON INCIDENT NUMBER [JIN0001 ]"));
  }

  // F1 in the narrative editor opens INCIDENT.HLP of the help folder with
  // the desktop's viewer, or says that it is missing.
  void narrativeHelp_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << false;
    QTest::newRow("present") << true;
  }
  void narrativeHelp() {
    QFETCH(bool, present);
    QTemporaryDir help;
    const QString file = help.path() + QStringLiteral("/INCIDENT.HLP");
    if (present) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("help");
    }
    hv::db::Connection cfg;
    cfg.setConnectionString(s->rv().karrow().suite().cfgConnectionString());
    hv::test::ownSql([&] {
      cfg.execute(QStringLiteral("UPDATE ConnectLib SET HelpFile = :h WHERE ProgramID = 'JAIL'"),
                  {{QStringLiteral("h"), help.path() + u'/'}});
    });
    HelpViewer viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    const QString key = addNarrative(QStringLiteral("DEMO_FA"), QStringLiteral("S"), QStringLiteral("Holbrook, Avery J"),
                                     false);
    auto form = open(kOpen);
    QStringList texts;
    viewNarrative(*form, key, [&](TfrmKRIncNarrative &editor) {
      activate(&editor);
      ScopedMessageResponder boxes;
      QTest::keyClick(&editor, Qt::Key_F1);
      texts = boxes.texts();
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (present) {
      QCOMPARE(texts, QStringList());
      QCOMPARE(viewer.opened, QStringList{file});
    } else {
      QCOMPARE(texts, QStringList{QStringLiteral("Help file '") + file + QStringLiteral("' not found.")});
      QVERIFY(viewer.opened.isEmpty());
    }
  }

  // The record view's "View Record" on the Incidents tab and the event's
  // "View Linked Incident Report" open the form over the incident.
  void recordViewOpensForm() {
    auto window = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    window->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    DataSet &list = KRIncident().qryMainGridIncidents;
    QVERIFY(list.locate(QStringLiteral("INCIDENTNO"), kOpen));
    // The list names the incident's type.
    const QString type = s->scalar(QStringLiteral("SELECT T.Description FROM KRINCIDE I JOIN CFGIncidentTypes T ON "
                                                  "T.UniqueKey = I.FK_IncidentType WHERE I.INCIDENTNO = :n"),
                                   {{QStringLiteral("n"), kOpen}})
                             .toString();
    QVERIFY(!type.isEmpty());
    QCOMPARE(text(list, "DESCRIPTION"), type);
    QString title, shown;
    hv::test::whenModal([&](QWidget *w) {
      title = w->windowTitle();
      auto *form = qobject_cast<TfrmKRIncident *>(w);
      QVERIFY(form);
      shown = text(form->dm().tblIncide, "INCIDENTNO");
      clickMenu(form->mnuMain, form->actExit);
    });
    window->actViewIncident->execute();
    QCOMPARE(shown, kOpen);
    QVERIFY(title.startsWith(QStringLiteral("Incident Report For Inmate: [")));
    QVERIFY(title.endsWith(QStringLiteral("Book No # [") + s->book() + QStringLiteral(" ]")));
    QCOMPARE(s->audits(QStringLiteral("View Incident Record From Karrow Linked Event")), 1);
  }

  // The Incidents tab reads its list again when the incident window
  // closes: the short description changed there and an incident stored
  // meanwhile show at once, and the list stays on the incident viewed.
  void incidentsTabReadAgainAfterTheWindow() {
    auto window = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    window->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    DataSet &list = KRIncident().qryMainGridIncidents;
    const int listed = list.recordCount();
    QVERIFY(list.locate(QStringLiteral("INCIDENTNO"), kOpen));
    const QString description = QStringLiteral("Fight in the yard");
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmKRIncident *>(w);
      QVERIFY(form);
      shown = true;
      clickMenu(form->mnuMain, form->actEdit);
      form->edtShortDesc->setFocus();
      form->edtShortDesc->selectAll();
      QTest::keyClicks(form->edtShortDesc, description);
      // An incident of the inmate stored meanwhile, newest of all.
      own(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, REPTONDATE, REPORTONTIME, SHORTDESC, "
                         "COMPLETED, VIC_UPDATE, UNIQUEKEY) VALUES ('JIN26009999', :b, :p, '2026-12-14 00:00:00', "
                         "'1899-12-30 09:00:00', 'Stored meanwhile', 0, 0, 'TestIncidentJIN26009999')"),
          {{QStringLiteral("b"), s->book()}, {QStringLiteral("p"), s->person()}});
      clickMenu(form->mnuMain, form->actExit);
    });
    window->actViewIncident->execute();
    QVERIFY(shown);
    QCOMPARE(value(kOpen, "SHORTDESC").toString().trimmed(), description);
    QCOMPARE(list.recordCount(), listed + 1);
    QCOMPARE(text(list, "INCIDENTNO"), kOpen);
    QCOMPARE(text(list, "SHORTDESC").trimmed(), description);
    QVERIFY(list.locate(QStringLiteral("INCIDENTNO"), QStringLiteral("JIN26009999")));
  }

  // "View Linked Incident Report" opens the event's incident and records
  // the view; an event without its minimal information shows nothing, and
  // nothing is recorded.
  void eventOpensForm_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("complete event") << true;
    QTest::newRow("no reporting officer's number") << false;
  }
  void eventOpensForm() {
    QFETCH(bool, complete);
    const QString eventKey = s->scalar(QStringLiteral("SELECT EVNT_UNIQUEKEY FROM KRINCIDE WHERE INCIDENTNO = 'JIN26000090'"))
                                 .toString();
    const QString book = s->scalar(QStringLiteral("SELECT BOOKNO FROM KRINCIDE WHERE INCIDENTNO = 'JIN26000090'")).toString();
    s.reset();
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current, book);
    RegisterIncidentScreens();
    if (!complete)
      own(QStringLiteral("UPDATE KREVENT SET REPOFFNO = NULL WHERE UNIQUEKEY = :k"), {{QStringLiteral("k"), eventKey}});
    s->selectEvent(eventKey);
    QString shown;
    QStringList boxTexts;
    ScopedMessageResponder boxes;
    s->openEvent([&](TfraEvents &frame, TfrmDetails &) {
      QVERIFY(frame.bbViewIncident->isEnabled());
      auto alive = std::make_shared<bool>(true);
      hv::test::whenModal(
          [&, alive](QWidget *w) {
            if (!*alive) return;
            auto *form = qobject_cast<TfrmKRIncident *>(w);
            QVERIFY(form);
            shown = text(form->dm().tblIncide, "INCIDENTNO");
            clickMenu(form->mnuMain, form->actExit);
          },
          frame.window());
      const int before = int(boxes.texts().size());
      QTest::mouseClick(frame.bbViewIncident, Qt::LeftButton);
      *alive = false;
      boxTexts = boxes.texts().mid(before);
    });
    QCOMPARE(shown, complete ? QStringLiteral("JIN26000090") : QString());
    QCOMPARE(boxTexts, complete ? QStringList{} : QStringList{QStringLiteral("Not all info has been entered.")});
    QCOMPARE(s->audits(QStringLiteral("View Incident Reports")), complete ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("View Incident Record From Karrow Linked Event")), complete ? 1 : 0);
  }

  // An officer's walk through the form (and the pictures of it in the
  // docs): the incident from the Incidents tab, a new narrative written
  // and finished, the demo's own narrative finished, the report approved.
  void officerWalkthrough() {
    auto window = s->rv().open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    window->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    QVERIFY(KRIncident().qryMainGridIncidents.locate(QStringLiteral("INCIDENTNO"), kOpen));
    ScopedMessageResponder yes;  // every question answered Yes
    bool walked = false, newEditing = false, finishedShown = false;
    QString typeShown;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmKRIncident *>(w);
      if (!form) return static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
      form->resize(1024, 740);
      const char *names[] = {"incident-form-general", "incident-form-persons", "incident-form-narrative",
                             "incident-form-charges", "incident-form-attachments"};
      for (int i = 0; i < 5; ++i) {
        form->pgcIncident->setCurrentIndex(i);
        QApplication::processEvents();
        hv::test::saveScreenshot(form, QLatin1String(names[i]));
      }
      clickMenu(form->mnuMain, form->actEdit);
      form->pgcIncident->setCurrentWidget(form->tsNarrative);
      DataSet &emp = KRIncident().tblEmpMast;
      int officer = -1;
      for (int r = 0; r < emp.recordCount(); ++r)
        if (emp.valueAt(r, emp.fieldByName(QStringLiteral("PERNO")).index()).toString() == QLatin1String("9001")) officer = r;
      hv::test::whenModal(
          [&](QWidget *e) {
            if (auto *editor = qobject_cast<TfrmKRIncNarrative *>(e)) {
              activate(editor);
              newEditing = editor->pnlHeader->isEnabled();
              typeShown = editor->cboType->currentText();
              editor->dlcOfficer->pick(officer);
              editor->reNarrative->setFocus();
              QTest::keyClicks(editor->reNarrative, QStringLiteral("The note was logged as evidence and the inmate "
                                                                   "was seen by the shift supervisor."));
              editor->resize(1024, 740);
              QApplication::processEvents();
              hv::test::saveScreenshot(editor, QStringLiteral("incident-narrative-editor"));
              QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);  // finished
              finishedShown = editor->lblFinished->isVisible();
              QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
            }
            if (e->isVisible()) static_cast<QDialog *>(e)->done(hv::ui::mrCancel);
          },
          form);
      QTest::mouseClick(form->btnAddNarrative, Qt::LeftButton);
      // The demo's unfinished narrative, finished by its author.
      KRIncident().qryIncNar.first();
      hv::test::whenModal(
          [&](QWidget *e) {
            if (auto *editor = qobject_cast<TfrmKRIncNarrative *>(e)) {
              activate(editor);
              QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
              QTest::keyClick(editor, Qt::Key_Escape);
            }
            if (e->isVisible()) static_cast<QDialog *>(e)->done(hv::ui::mrCancel);
          },
          form);
      QTest::mouseClick(form->btnViewNarrative, Qt::LeftButton);
      QApplication::processEvents();
      hv::test::saveScreenshot(form, QStringLiteral("incident-form-narratives-finished"));
      activate(form);
      QTest::keyClick(form, Qt::Key_M, Qt::AltModifier);
      walked = !form->isVisible();
      if (form->isVisible()) form->done(hv::ui::mrCancel);
    });
    window->actViewIncident->execute();
    QVERIFY(newEditing);
    QCOMPARE(typeShown, QStringLiteral("SUPPLEMENT"));
    QVERIFY(finishedShown);
    QVERIFY(walked);
    QCOMPARE(value(kOpen, "COMPLETED").toInt(), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n AND finished = 1"),
                       {{QStringLiteral("n"), kOpen}})
                 .toInt(),
             2);
  }

 private:
  static QString text(const hv::db::DataSet &ds, const char *field) {
    return ds.fieldByName(QLatin1String(field)).asString();
  }
};

QTEST_MAIN(TestIncidentForm)
#include "test_incidentform.moc"
