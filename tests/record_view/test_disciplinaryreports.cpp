// The disciplinary reports of an event, through the event window's
// "Disciplinary Forms" and the real list and editor: the demo event's
// report, the checklist's site questions, Cancel on an unchanged report,
// the delete question, the officer who may only look, the checklist's
// independent answers, the number of a new report and the printouts
// handed to the paper forms holder.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/preview.h"
#include "platform/report/reporterror.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/shortcutcheck.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_view/fmDetails.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "support/otherworkstation.h"
#include "support/printerdialog.h"
#include "support/sessioncheckpause.h"
#include "support/uitest.h"

using hv::test::clickMenu;
using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

const QString kDelete = QStringLiteral("Delete selected record? Are you sure?");

// Clicks a top-level item of a window's menu bar.

}  // namespace

class TestDisciplinaryReports : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  QString eventKey_;
  TfrmKRDISPLN::TPrintRoutine printWithData_, printBlank_;

  QString eventNo() {
    return s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", eventKey_}}).toString();
  }
  // A stored report of the event under test.
  QString addReport(const QString &number, int integer, const QVariantMap &columns = {}) {
    const QString key = QStringLiteral("TESTDISPLN%1").arg(integer).leftJustified(22, u'0');
    QVariantMap v{{QStringLiteral("DISPLNNO"), number},        {QStringLiteral("DISPLNINT"), integer},
                  {QStringLiteral("EVENTNO"), eventNo()},      {QStringLiteral("BOOKNO"), s->book()},
                  {QStringLiteral("MNINO"), s->person()},      {QStringLiteral("INCIDENT_DATE"), "2026-12-01 00:00:00"},
                  {QStringLiteral("INCIDENT_TIME"), "1899-12-30 08:00:00"}, {QStringLiteral("UNIQUEKEY"), key}};
    for (auto it = columns.begin(); it != columns.end(); ++it) v[it.key()] = it.value();
    QStringList names, binds;
    hv::db::ParamValues params;
    for (auto it = v.begin(); it != v.end(); ++it) {
      names << u'[' + it.key() + u']';
      binds << u':' + QString(it.key()).remove(u'_');
      params.append({QString(it.key()).remove(u'_'), it.value()});
    }
    s->execute(QStringLiteral("INSERT INTO KRDISPLN (%1) VALUES (%2)").arg(names.join(u','), binds.join(u',')), params);
    return key;
  }
  QVariant reportValue(const QString &number, const QString &column) {
    return s->scalar(QStringLiteral("SELECT [%1] FROM KRDISPLN WHERE BOOKNO = :b AND DISPLNNO = :n").arg(column),
                     {{"b", s->book()}, {"n", number}});
  }
  int reports() {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPLN WHERE BOOKNO = :b AND EVENTNO = :e"),
                     {{"b", s->book()}, {"e", eventNo()}})
        .toInt();
  }
  void prepare(const QString &login = QStringLiteral("DEMO_FA"), Mode mode = Mode::Current) {
    s = std::make_unique<EventSuite>(login, mode);
    eventKey_ = s->addEvent();
    s->selectEvent(eventKey_);
  }
  // Opens the event, its disciplinary reports, and runs `act` on the list.
  void withList(const std::function<void(TfrmKRDISPLN &)> &act) {
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      hv::test::whenModal(
          [&](QWidget *d) {
            auto *list = qobject_cast<TfrmKRDISPLN *>(d);
            if (list) act(*list);
            if (d->isVisible()) d->close();
          },
          &w);
      QTest::mouseClick(f.bbDisciplinaryForms, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
  }
  // Opens the list's current report with "View/Edit" and runs `act` on
  // the editor (which closes it, or the window is closed after).
  static void withEditor(TfrmKRDISPLN &list, const std::function<void(TfrmKRDISPLNedit &)> &act,
                         QPushButton *TfrmKRDISPLN::*button = &TfrmKRDISPLN::btnEdit) {
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *editor = qobject_cast<TfrmKRDISPLNedit *>(d);
          if (editor) act(*editor);
          if (d->isVisible()) d->close();
        },
        &list);
    QTest::mouseClick(list.*button, Qt::LeftButton);
  }
  template <class T>
  static T *field(QWidget &w, const char *column) {
    return w.findChild<T *>(QStringLiteral("dbe") + QLatin1String(column));
  }

 private slots:
  void initTestCase() {
    printWithData_ = TfrmKRDISPLN::PrintWithData();
    printBlank_ = TfrmKRDISPLN::PrintBlank();
  }
  void cleanup() {
    s.reset();
    TfrmKRDISPLN::PrintWithData() = printWithData_;
    TfrmKRDISPLN::PrintBlank() = printBlank_;
  }

  // The demo suite's event of several persons carries one disciplinary
  // report and two warnings; both lists show them.
  void demoEvent() {
    QString book, key;
    {
      EventSuite probe;
      book = probe.scalar(QStringLiteral("SELECT BOOKNO FROM KRDISPLN WHERE DISPLNNO = 'DSP0001' LIMIT 1")).toString();
      key = probe.scalar(QStringLiteral("SELECT LINKEVENT_UNIQUEKEY FROM KRDISPLN WHERE BOOKNO = :b"), {{"b", book}})
                .toString();
    }
    QVERIFY(!book.isEmpty());
    s = std::make_unique<EventSuite>(QStringLiteral("DEMO_FA"), Mode::Current, book);
    s->selectEvent(key);
    int rows = -1;
    QString ticketsCaption;
    s->openEvent([&](TfraEvents &f, TfrmDetails &w) {
      ticketsCaption = f.bbViewOrPrintTickets->text();
      hv::test::whenModal(
          [&](QWidget *d) {
            if (auto *list = qobject_cast<TfrmKRDISPLN *>(d)) {
              rows = list->dgrdDispln->model()->rowCount();
              hv::test::saveScreenshot(list, QStringLiteral("disciplinary-reports"));
              withEditor(*list, [&](TfrmKRDISPLNedit &ed) {
                hv::test::saveScreenshot(&ed, QStringLiteral("disciplinary-report"));
                clickMenu(ed.mmMain, ed.EXIT1);
              });
            }
            d->close();
          },
          &w);
      QTest::mouseClick(f.bbDisciplinaryForms, Qt::LeftButton);
      QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
    });
    QCOMPARE(rows, 1);
    QCOMPARE(ticketsCaption, QStringLiteral("[2] Infraction Warnings"));
  }

  // Questions 3 and 6 are the site's texts after "n." and eight blanks;
  // empty settings leave the number and the blanks.
  void questionLabels_data() {
    QTest::addColumn<QString>("question3");
    QTest::addColumn<QString>("question6");
    QTest::addRow("empty settings") << "" << "";
    QTest::addRow("site texts") << "Was the hearing held within five working days?"
                                << "Did the investigation start within 24 hours?";
  }
  void questionLabels() {
    QFETCH(QString, question3);
    QFETCH(QString, question6);
    prepare();
    dtmSharedINI->WriteStringValue(QStringLiteral("JailIncident"), QStringLiteral("DisciplinaryCheckListQuestion3"),
                                   question3);
    dtmSharedINI->WriteStringValue(QStringLiteral("JailIncident"), QStringLiteral("DisciplinaryCheckListQuestion6"),
                                   question6);
    addReport(QStringLiteral("DSP0001"), 1);
    QString label3, label6, label1;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        label1 = ed.lblQuestions.value(0)->text();
        label3 = ed.lblQuestions.value(2)->text();
        label6 = ed.lblQuestions.value(5)->text();
        clickMenu(ed.mmMain, ed.EXIT1);
      });
    });
    QCOMPARE(label3, QStringLiteral("3.        ") + question3);
    QCOMPARE(label6, QStringLiteral("6.        ") + question6);
    QCOMPARE(label1, QStringLiteral("1.        Is any member of the disciplinary committee a witness to, or was "
                                    "involved in the disciplinary action?"));
  }

  // "Cancel" writes its audit row only when something was changed, and
  // the change is not stored.
  void cancel_data() {
    QTest::addColumn<bool>("changed");
    QTest::addRow("unchanged") << false;
    QTest::addRow("changed") << true;
  }
  void cancel() {
    QFETCH(bool, changed);
    prepare();
    addReport(QStringLiteral("DSP0001"), 1, {{"AGENCY", "COUNTY"}});
    bool closed = false;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        if (changed) QTest::keyClicks(field<hv::ui::DBEdit>(ed, "AGENCY"), QStringLiteral("X"));
        clickMenu(ed.mmMain, ed.EXIT1);
        closed = !ed.isVisible();
      });
    });
    QVERIFY(closed);
    QVERIFY(!dtmJAILCFG->tblCFGINCHG.active());  // the editor's charges table closed with it
    QCOMPARE(s->audits(QStringLiteral("Cancel (Disciplinary Report)")), changed ? 1 : 0);
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("AGENCY")).toString(), QStringLiteral("COUNTY"));
  }

  // Deleting asks first; only Yes deletes, with its audit row.
  void deleteAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::addRow("yes") << int(hv::ui::mrYes) << 0;
    QTest::addRow("no") << int(hv::ui::mrNo) << 1;
  }
  void deleteAsks() {
    QFETCH(int, answer);
    QFETCH(int, left);
    prepare();
    addReport(QStringLiteral("DSP0001"), 1);
    ScopedMessageResponder boxes({answer});
    withList([&](TfrmKRDISPLN &list) { QTest::mouseClick(list.btnDelete, Qt::LeftButton); });
    QCOMPARE(boxes.texts(), QStringList{kDelete});
    QCOMPARE(reports(), left);
    QCOMPARE(s->audits(QStringLiteral("Delete Disciplinary Record")), 1 - left);
  }

  // Without the discipline rights the list adds, deletes and prints
  // nothing and the editor shows the report only: typing changes nothing
  // and no save is offered.
  void readOnlyOfficer_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("rights");
    QTest::addRow("full rights") << "DEMO_FA" << int(Mode::Current) << true;
    QTest::addRow("limited officer") << "DEMO_LA" << int(Mode::Current) << false;
    QTest::addRow("opened read-only") << "DEMO_FA" << int(Mode::ViewOnly) << false;
  }
  void readOnlyOfficer() {
    QFETCH(QString, login);
    QFETCH(int, mode);
    QFETCH(bool, rights);
    prepare(login, Mode(mode));
    addReport(QStringLiteral("DSP0001"), 1, {{"STMT_OF_FACTS", "As written."}});
    bool addEnabled = !rights, readOnly = rights, saveEnabled = !rights;
    QStringList keys;
    withList([&](TfrmKRDISPLN &list) {
      addEnabled = list.btnAdd->isEnabled() && list.btnDelete->isEnabled() && list.bbPrintReport->isEnabled() &&
                   list.bbPrintBlankForm->isEnabled();
      keys << hv::ui::ambiguousShortcuts(&list);
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        keys << hv::ui::ambiguousShortcuts(&ed);
        readOnly = ed.ReadOnly();
        saveEnabled = ed.SAVESOFAR1->isEnabled() && ed.SaveAndExit1->isEnabled();
        auto *memo = field<hv::ui::DBMemo>(ed, "STMT_OF_FACTS");
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral(" Changed."));
        QTest::mouseClick(field<QCheckBox>(ed, "SIGNED_COPY"), Qt::LeftButton);
        clickMenu(ed.mmMain, ed.SaveAndExit1);
        if (ed.isVisible()) clickMenu(ed.mmMain, ed.EXIT1);
      });
    });
    QVERIFY2(keys.isEmpty(), qPrintable(keys.join(u',')));
    QCOMPARE(addEnabled, rights);
    QCOMPARE(readOnly, !rights);
    QCOMPARE(saveEnabled, rights);
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("STMT_OF_FACTS")).toString(),
             rights ? QStringLiteral("As written. Changed.") : QStringLiteral("As written."));
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("SIGNED_COPY")).toInt(), rights ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("Save and Exit (Disciplinary Report)")), rights ? 1 : 0);
  }

  // The answers of a checklist question are boxes of their own: ticking
  // one leaves the others as they are; a tick is taken back by a second
  // click.
  void answersIndependent_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("clear");
    QTest::addRow("yes, then no") << QStringList{"HEARING_WITHIN5", "HEARING_WITHIN5_NO"}
                                  << QStringList{"HEARING_WITHIN5", "HEARING_WITHIN5_NO"} << QStringList{};
    QTest::addRow("yes, no and n/a") << QStringList{"INMATE_PRESENT", "INMATE_PRESENT_NO", "INMATE_PRESENT_NA"}
                                     << QStringList{"INMATE_PRESENT", "INMATE_PRESENT_NO", "INMATE_PRESENT_NA"}
                                     << QStringList{};
    QTest::addRow("ticked and unticked") << QStringList{"24HRS_EXPIRED_NO", "24HRS_EXPIRED", "24HRS_EXPIRED_NO"}
                                         << QStringList{"24HRS_EXPIRED"} << QStringList{"24HRS_EXPIRED_NO"};
    QTest::addRow("two questions") << QStringList{"SIGNED_COPY", "REFUSAL_WITNESSED_NO"}
                                   << QStringList{"SIGNED_COPY", "REFUSAL_WITNESSED_NO"}
                                   << QStringList{"SIGNED_COPY_NO", "REFUSAL_WITNESSED"};
  }
  void answersIndependent() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, clear);
    prepare();
    addReport(QStringLiteral("DSP0001"), 1);
    QStringList shownTicked;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        for (const QString &c : clicks) {
          QCheckBox *box = field<QCheckBox>(ed, c.toLatin1().constData());
          ed.findChild<QScrollArea *>()->ensureWidgetVisible(box);
          QTest::mouseClick(box, Qt::LeftButton);
        }
        for (const QString &c : ticked + clear)
          if (field<QCheckBox>(ed, c.toLatin1().constData())->isChecked()) shownTicked << c;
        clickMenu(ed.mmMain, ed.SaveAndExit1);
      });
    });
    QCOMPARE(shownTicked, ticked);
    for (const QString &c : ticked) QCOMPARE(reportValue(QStringLiteral("DSP0001"), c).toInt(), 1);
    for (const QString &c : clear) QCOMPARE(reportValue(QStringLiteral("DSP0001"), c).toInt(), 0);
  }

  // A new report takes the booking's next "DSP" number when it is added,
  // with its audit row; the editor shows it.
  void newReportNumbered_data() {
    QTest::addColumn<QStringList>("stored");  // numbers of the booking's other event
    QTest::addColumn<QString>("expected");
    QTest::addRow("first of the booking") << QStringList{} << "DSP0001";
    QTest::addRow("after another event's report") << QStringList{"DSP0001", "DSP0002"} << "DSP0003";
  }
  void newReportNumbered() {
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    prepare();
    for (int i = 0; i < stored.size(); ++i)
      addReport(stored[i], i + 1, {{"EVENTNO", "EVN9999"}});
    QString caption, shown;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(
          list,
          [&](TfrmKRDISPLNedit &ed) {
            caption = ed.windowTitle();
            shown = field<hv::ui::DBEdit>(ed, "DISPLNNO")->text();
            clickMenu(ed.mmMain, ed.EXIT1);
          },
          &TfrmKRDISPLN::btnAdd);
    });
    QCOMPARE(shown, expected);
    QVERIFY2(caption.startsWith(QStringLiteral("Disciplinary Report # [") + expected + QStringLiteral("] / Inmate: [")),
             qPrintable(caption));
    QCOMPARE(reports(), 1);
    QCOMPARE(reportValue(expected, QStringLiteral("DISPLNINT")).toInt(), stored.size() + 1);
    QCOMPARE(reportValue(expected, QStringLiteral("LINKEVENT_UNIQUEKEY")).toString(), eventKey_);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Add Disciplinary Record' AND "
                                      "KEY3 = :n AND KEY1 = :b"),
                       {{"n", expected}, {"b", s->book()}})
                 .toInt(),
             1);
  }

  // An Incident Date typed and the report saved or printed at once, by the
  // menu bar's "Save and Exit" (a click that leaves the picker where it
  // is) or by Shift+F1: the date is stored, and printed; the report lets
  // its lock go with the window, and the event window then closes without
  // a word. A date no datetime column holds is told once, nothing is
  // stored, printed or written to the audit log, and the editor stays.
  void typedDateSavedOrPrinted_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    for (const char *way : {"Save and Exit", "Shift+F1"})
      for (const char *typed : {"12/5/2026", "1/1/1700"}) QTest::addRow("%s, %s", way, typed) << way << typed;
  }
  void typedDateSavedOrPrinted() {
    QFETCH(QString, way);
    QFETCH(QString, typed);
    const bool refused = typed == QLatin1String("1/1/1700");
    const bool print = way == QLatin1String("Shift+F1");
    prepare();
    addReport(QStringLiteral("DSP0001"), 1);
    QStringList printed;
    TfrmKRDISPLN::PrintWithData() = [&printed](const QString &, const QString &) {
      printed << dtmKarrow->qryKRDispln.fieldByName(QStringLiteral("INCIDENT_DATE")).asDateTime().toString(Qt::ISODate);
      return true;
    };
    ScopedMessageResponder boxes;
    bool openAfter = false;
    QString shown;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        auto *date = field<hv::ui::DBDateTimePicker>(ed, "INCIDENT_DATE");
        QApplication::setActiveWindow(&ed);
        date->lineEdit()->setFocus();
        date->lineEdit()->selectAll();
        QTest::keyClicks(date->lineEdit(), typed);
        if (print)
          QTest::keyClick(date->lineEdit(), Qt::Key_F1, Qt::ShiftModifier);
        else
          clickMenu(ed.mmMain, ed.SaveAndExit1);
        QApplication::processEvents();
        openAfter = ed.isVisible();
        shown = date->lineEdit()->text();
        if (ed.isVisible()) clickMenu(ed.mmMain, ed.EXIT1);
      });
    });
    const QString refusal =
        QStringLiteral("'1/1/1700' is not a valid date: dates before 1/1/1753 or after 12/31/9999 cannot be stored.");
    QCOMPARE(boxes.texts(), refused ? QStringList{refusal} : QStringList{});
    QCOMPARE(openAfter, refused || print);
    const QDateTime stored = reportValue(QStringLiteral("DSP0001"), QStringLiteral("INCIDENT_DATE")).toDateTime();
    QCOMPARE(stored, refused ? QDateTime(QDate(2026, 12, 1), QTime(0, 0)) : QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
    QCOMPARE(printed, refused || !print ? QStringList{} : QStringList{QStringLiteral("2026-12-05T00:00:00")});
    // After the print the editor goes on with the date as stored.
    if (print && !refused) QCOMPARE(shown, QStringLiteral("12/5/2026"));
    QCOMPARE(s->audits(QStringLiteral("Save and Exit (Disciplinary Report)")), !refused && !print ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("Print Completed Form (Disciplinary Report)")), !refused && print ? 1 : 0);
    QVERIFY(!dtmKarrow->qryKRDispln.pendingEdit());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // The list and the editor print through the paper forms holder with the
  // site's question texts, the report of the list's current row; the
  // editor's filled-in form shows the officer's changes stored first.
  void printing() {
    prepare();
    dtmSharedINI->WriteStringValue(QStringLiteral("JailIncident"), QStringLiteral("DisciplinaryCheckListQuestion3"),
                                   QStringLiteral("Q3 text"));
    dtmSharedINI->WriteStringValue(QStringLiteral("JailIncident"), QStringLiteral("DisciplinaryCheckListQuestion6"),
                                   QStringLiteral("Q6 text"));
    addReport(QStringLiteral("DSP0001"), 1);
    addReport(QStringLiteral("DSP0002"), 2, {{"AGENCY", "OLD"}});
    QStringList calls;
    auto watch = [&calls](const char *kind) {
      return [&calls, kind](const QString &q3, const QString &q6) {
        TdtmKarrow &dm = *dtmKarrow;
        calls << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(QLatin1String(kind), q3, q6, dm.qryKRDispln.fieldByName(QStringLiteral("DISPLNNO")).asString(),
                          dm.qryKRDispln.fieldByName(QStringLiteral("AGENCY")).asString());
        [&] { QCOMPARE(int(dm.qryKRDispln.state()), int(hv::db::DataSetState::Browse)); }();
        return true;
      };
    };
    TfrmKRDISPLN::PrintWithData() = watch("data");
    TfrmKRDISPLN::PrintBlank() = watch("blank");
    withList([&](TfrmKRDISPLN &list) {
      const QRect second = list.dgrdDispln->visualRect(list.dgrdDispln->model()->index(1, 0));
      QTest::mouseClick(list.dgrdDispln->viewport(), Qt::LeftButton, {}, second.center());
      QTest::mouseClick(list.bbPrintReport, Qt::LeftButton);
      QTest::mouseClick(list.bbPrintBlankForm, Qt::LeftButton);
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        auto *agency = field<hv::ui::DBEdit>(ed, "AGENCY");
        agency->selectAll();
        QTest::keyClicks(agency, QStringLiteral("NEW"));
        QApplication::setActiveWindow(&ed);
        QTest::keyClick(agency, Qt::Key_F1, Qt::ShiftModifier);
        clickMenu(ed.mmMain, ed.EXIT1);
      });
    });
    QCOMPARE(calls, (QStringList{"data|Q3 text|Q6 text|DSP0002|OLD", "blank|Q3 text|Q6 text|DSP0002|OLD",
                                 "data|Q3 text|Q6 text|DSP0002|NEW"}));
    QCOMPARE(reportValue(QStringLiteral("DSP0002"), QStringLiteral("AGENCY")).toString(), QStringLiteral("NEW"));
    QCOMPARE(s->audits(QStringLiteral("Print Disciplinary Report")), 1);
    QCOMPARE(s->audits(QStringLiteral("Print Blank Disciplinary Report")), 1);
    QCOMPARE(s->audits(QStringLiteral("Print Completed Form (Disciplinary Report)")), 1);
    QCOMPARE(s->audits(QStringLiteral("Cancel (Disciplinary Report)")), 0);
  }

  // The editor holds its report from its opening to its way out, also
  // while the completed form prints: another workstation cannot take the
  // report meanwhile (its change would be shown as stored after the print,
  // under the officer's typing). After the print the officer goes on with
  // the report as stored, in edit, and his save stores his values; the
  // lock goes with the editor.
  void reportHeldWhileItsFormPrints_data() {
    QTest::addColumn<bool>("typed");  // the officer typed before he printed
    QTest::newRow("typed, then printed") << true;
    QTest::newRow("printed untouched") << false;
  }
  void reportHeldWhileItsFormPrints() {
    QFETCH(bool, typed);
    prepare();
    const QString key = addReport(QStringLiteral("DSP0001"), 1, {{"AGENCY", "OLD"}});
    const QString connection = s->rv().karrow().suite().connectionString(QStringLiteral("JAIL"));
    bool printed = false, heldWhilePrinting = false, editingAfter = false;
    TfrmKRDISPLN::PrintWithData() = [&](const QString &, const QString &) {
      printed = true;
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(connection, QStringLiteral("KRDISPLN"), key);
      heldWhilePrinting = !other.edit();
      if (!heldWhilePrinting) {
        other.cancel();
        other.change(QStringLiteral("AGENCY"), QStringLiteral("ELSEWHERE"));
      }
      return true;
    };
    ScopedMessageResponder boxes;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        QApplication::setActiveWindow(&ed);
        auto *agency = field<hv::ui::DBEdit>(ed, "AGENCY");
        if (typed) {
          agency->setFocus();
          agency->selectAll();
          QTest::keyClicks(agency, QStringLiteral("MINE"));
        }
        QTest::keyClick(&ed, Qt::Key_F1, Qt::ShiftModifier);
        QApplication::processEvents();
        editingAfter = dtmKarrow->qryKRDispln.state() == hv::db::DataSetState::Edit;
        auto *comments = field<hv::ui::DBEdit>(ed, "ADDITIONAL_CMTS");
        comments->setFocus();
        comments->selectAll();
        QTest::keyClicks(comments, QStringLiteral("AFTER THE PRINT"));
        clickMenu(ed.mmMain, ed.SaveAndExit1);
      });
    });
    QVERIFY(printed);
    QVERIFY(heldWhilePrinting);
    QVERIFY(editingAfter);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("AGENCY")).toString(),
             typed ? QStringLiteral("MINE") : QStringLiteral("OLD"));
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("ADDITIONAL_CMTS")).toString(),
             QStringLiteral("AFTER THE PRINT"));
    QVERIFY(!dtmKarrow->qryKRDispln.pendingEdit());
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // The list's Print Report and the editor's Print Completed Form on a
  // report another workstation deleted after the list read it: told once
  // that it was deleted, nothing printed, no audit row; the list no longer
  // shows it (the editor closes, as it does when an edit finds it gone).
  void printOfAReportDeletedElsewhere_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("mode");
    QTest::newRow("list, Print Report") << "list" << int(Mode::Current);
    QTest::newRow("editor opened read-only, Print Completed Form") << "editor" << int(Mode::ViewOnly);
  }
  void printOfAReportDeletedElsewhere() {
    QFETCH(QString, where);
    QFETCH(int, mode);
    prepare(QStringLiteral("DEMO_FA"), Mode(mode));
    const QString key = addReport(QStringLiteral("DSP0001"), 1);
    int printed = 0;
    TfrmKRDISPLN::PrintWithData() = [&printed](const QString &, const QString &) {
      ++printed;
      return true;
    };
    const auto deleteElsewhere = [&] {
      s->execute(QStringLiteral("DELETE FROM KRDISPLN WHERE UNIQUEKEY = :k"), {{"k", key}});
    };
    ScopedMessageResponder boxes;
    int listedAfter = -1;
    bool editorLeft = false;
    withList([&](TfrmKRDISPLN &list) {
      if (where == QLatin1String("list")) {
        deleteElsewhere();
        QVERIFY(list.bbPrintReport->isEnabled());
        QTest::mouseClick(list.bbPrintReport, Qt::LeftButton);
      } else {
        withEditor(list, [&](TfrmKRDISPLNedit &ed) {
          deleteElsewhere();
          QApplication::setActiveWindow(&ed);
          QVERIFY(ed.PRINTCOMPLETEDFORM1->isEnabled());
          QTest::keyClick(&ed, Qt::Key_F1, Qt::ShiftModifier);
          QTRY_VERIFY(!ed.isVisible());
          editorLeft = true;
        });
      }
      QApplication::processEvents();
      listedAfter = list.dgrdDispln->model()->rowCount();
    });
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("This disciplinary report no longer exists: another user has deleted it.")});
    QCOMPARE(printed, 0);
    QCOMPARE(listedAfter, 0);
    QCOMPARE(editorLeft, where == QLatin1String("editor"));
    for (const char *note : {"Print Disciplinary Report", "Print Completed Form (Disciplinary Report)",
                             "View Disciplinary Record"})
      QCOMPARE(s->audits(QLatin1String(note)), 0);
  }

  // A print's audit row says it printed, from the list and from the
  // editor, filled in and blank: one row once the form was previewed, none
  // when the printer's dialog is cancelled or the preview fails (the
  // failure told once). The completed form stores the officer's change
  // first, with the save's own row, whatever the print then does.
  void printsAuditedOnlyWhenPrinted_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("note");
    const QList<std::pair<const char *, const char *>> buttons{
        {"list, Print Report", "Print Disciplinary Report"},
        {"list, Print Blank Form", "Print Blank Disciplinary Report"},
        {"editor, Print Completed Form", "Print Completed Form (Disciplinary Report)"},
        {"editor, Print Blank Form", "Print Blank Form (Disciplinary Report)"}};
    for (const auto &[button, note] : buttons)
      for (const char *how : {"preview", "cancel", "fail"})
        QTest::addRow("%s, %s", button, how) << button << how << note;
  }
  void printsAuditedOnlyWhenPrinted() {
    QFETCH(QString, button);
    QFETCH(QString, how);
    QFETCH(QString, note);
    prepare();
    addReport(QStringLiteral("DSP0001"), 1, {{"AGENCY", "OLD"}});
    const bool blank = button.endsWith(QLatin1String("Blank Form"));
    const bool completed = button.endsWith(QLatin1String("Completed Form"));
    // The real forms holder prints; the report double previews, or stands
    // at the printer.
    hv::report::Report &form =
        blank ? TfrmJailForms::instance().rptDispRptBlank : TfrmJailForms::instance().rptDispReptWithData;
    int previews = 0;
    hv::report::PreviewWindow::setInterceptor([&previews, how](hv::report::PreviewWindow &) {
      if (how == QLatin1String("fail")) throw hv::report::ReportError(QStringLiteral("preview refused by the test"));
      ++previews;
    });
    auto restore = qScopeGuard([&form] {
      hv::report::PreviewWindow::setInterceptor({});
      form.printOptions().deviceType = QStringLiteral("Screen");
    });
    if (how == QLatin1String("cancel")) form.printOptions().deviceType = QStringLiteral("Printer");
    bool dialogShown = false;
    const auto cancelThePrinter = [&dialogShown, how](QWidget *over) {
      if (how == QLatin1String("cancel")) hv::test::cancelNextPrinterDialog(dialogShown, over);
    };
    ScopedMessageResponder boxes;
    withList([&](TfrmKRDISPLN &list) {
      if (button.startsWith(QLatin1String("list"))) {
        cancelThePrinter(&list);
        QTest::mouseClick(blank ? list.bbPrintBlankForm : list.bbPrintReport, Qt::LeftButton);
        return;
      }
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        QApplication::setActiveWindow(&ed);
        if (completed) {
          auto *agency = field<hv::ui::DBEdit>(ed, "AGENCY");
          agency->setFocus();
          agency->selectAll();
          QTest::keyClicks(agency, QStringLiteral("NEW"));
        }
        cancelThePrinter(&ed);
        if (completed) {
          QTest::keyClick(field<hv::ui::DBEdit>(ed, "AGENCY"), Qt::Key_F1, Qt::ShiftModifier);
        } else {
          auto *menu = ed.findChild<QMenu *>(QStringLiteral("PRINT1"));
          QVERIFY(menu);
          clickMenu(ed.mmMain, menu->menuAction());
          QTRY_VERIFY(menu->isVisible());
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ed.PRINTBLANKFORM1).center());
        }
        QApplication::processEvents();
        clickMenu(ed.mmMain, ed.EXIT1);
      });
    });
    QCOMPARE(previews, how == QLatin1String("preview") ? 1 : 0);
    QCOMPARE(dialogShown, how == QLatin1String("cancel"));
    QCOMPARE(s->audits(note), how == QLatin1String("preview") ? 1 : 0);
    const QString told = hv::test::toldOnlyThePrintFailure(boxes.texts(), how == QLatin1String("fail"),
                                                           QStringLiteral("preview refused by the test"));
    QVERIFY2(told.isEmpty(), qPrintable(told));
    // The completed form was stored before it printed, and says so in a
    // row of its own.
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("AGENCY")).toString(),
             completed ? QStringLiteral("NEW") : QStringLiteral("OLD"));
    QCOMPARE(s->audits(QStringLiteral("Save So Far (Disciplinary Report)")), completed ? 1 : 0);
    QCOMPARE(s->audits(QStringLiteral("Cancel (Disciplinary Report)")), 0);
  }

  // The report is held in edit from the editor's opening, and Save So Far
  // keeps it so. A rule picked with Charges replaces the rule shown: when
  // another program stored another rule around the report's lock after
  // the save, the pick is refused once, the editor shows the rule as
  // stored, and nothing stores the officer's pick over it. Untouched
  // elsewhere (or picked twice), the last pick is stored.
  void rulePickAfterSaveSoFarRestsOnTheRuleShown_data() {
    QTest::addColumn<QString>("elsewhere");  // the other program's rule number; empty: none
    QTest::addColumn<int>("picks");          // the officer's picks with Charges
    QTest::addColumn<QString>("stored");     // the rule number stored after Save and Exit
    QTest::newRow("rule changed elsewhere") << "109" << 1 << "109";
    QTest::newRow("untouched elsewhere") << "" << 1 << "103";
    QTest::newRow("picked twice") << "" << 2 << "103";
  }
  void rulePickAfterSaveSoFarRestsOnTheRuleShown() {
    QFETCH(QString, elsewhere);
    QFETCH(int, picks);
    QFETCH(QString, stored);
    prepare();
    const QString key = addReport(QStringLiteral("DSP0001"), 1, {{"RULE_NUM", "101"}, {"RULE_CHARGE", "Fighting"}});
    QStringList told;
    QString shownNumber, shownCharge;
    withList([&](TfrmKRDISPLN &list) {
      withEditor(list, [&](TfrmKRDISPLNedit &ed) {
        QApplication::setActiveWindow(&ed);
        auto *agency = field<hv::ui::DBEdit>(ed, "AGENCY");
        agency->setFocus();
        agency->selectAll();
        QTest::keyClicks(agency, QStringLiteral("MINE"));
        {
          ScopedMessageResponder none;
          clickMenu(ed.mmMain, ed.SAVESOFAR1);
          QApplication::processEvents();
          QCOMPARE(none.texts(), QStringList());
        }
        QCOMPARE(dtmKarrow->qryKRDispln.state(), hv::db::DataSetState::Edit);
        if (!elsewhere.isEmpty())
          s->execute(QStringLiteral("UPDATE KRDISPLN SET RULE_NUM = :n, RULE_CHARGE = 'Set elsewhere' WHERE UNIQUEKEY = :k"),
                     {{"n", elsewhere}, {"k", key}});
        ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
        for (int pick = 0; pick < picks; ++pick) {
          const QString code = pick + 1 == picks ? QStringLiteral("103") : QStringLiteral("102");
          hv::test::whenModal([&](QWidget *d) {
            auto *charges = qobject_cast<hv::ui::LookupDialog *>(d);
            if (!charges) return;
            QVERIFY(charges->dataSet()->locate(QStringLiteral("CHARGECODE"), code));
            charges->okButton()->click();
          }, &ed);
          QTest::mouseClick(ed.BitBtn1, Qt::LeftButton);
          QApplication::processEvents();
        }
        shownNumber = field<hv::ui::DBEdit>(ed, "RULE_NUM")->text();
        shownCharge = field<hv::ui::DBEdit>(ed, "RULE_CHARGE")->text();
        clickMenu(ed.mmMain, ed.SaveAndExit1);
        QApplication::processEvents();
        told = answers.texts();
      });
    });
    QCOMPARE(told, elsewhere.isEmpty() ? QStringList() : QStringList{hv::db::rowChangedMessage()});
    QCOMPARE(shownNumber, stored);
    QCOMPARE(shownCharge, elsewhere.isEmpty() ? QStringLiteral("Possession of contraband") : QStringLiteral("Set elsewhere"));
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("RULE_NUM")).toString(), stored);
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("RULE_CHARGE")).toString(), shownCharge);
    // The officer's other change stays his and is stored.
    QCOMPARE(reportValue(QStringLiteral("DSP0001"), QStringLiteral("AGENCY")).toString(), QStringLiteral("MINE"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }
};

QTEST_MAIN(TestDisciplinaryReports)
#include "test_disciplinaryreports.moc"
