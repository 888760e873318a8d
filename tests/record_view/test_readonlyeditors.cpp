// An editor opened without the right to change what it shows changes
// nothing, whichever way the officer goes at it. One table of editor
// windows (each opened through the record view's own button on the demo
// suite) runs under every way of lacking that right: a limited officer, an
// officer without the editor's own right, the record view opened for
// viewing only, a released booking without the right to edit released
// bookings, and the record held by a second workstation. In each, every
// page of the window is gone through: every grid cell clicked (and its
// check box toggled with Space), every check and radio box clicked, every
// field typed into, every enabled button pressed (windows and menus it
// opens are sent away); then the window is left by Esc, its close box or
// its Close button. Every table of every database of the suite holds the
// same rows afterwards, the audit log's view and print rows aside.
//
// Beside the table, the faults found in single editors, each through the
// real window: a charge row clicked in a case the officer may not change,
// the property window's "Release All Items" box, an incident opened from a
// record view that only shows the booking, and the classification
// interviews of such a booking or held by another workstation.
#include <QTest>

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "assessmenthub/fmAssesSelection.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "foundation/forms/entrydialogs.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupdialog.h"
#include "reports/worklog/fmWorkLog.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "assessments/MedicalScreeningSharedFrame.h"
#include "assessments/fmKRInmateAssessment.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/viewonlyholds.h"
#include "record_actions/classification/assessmenthub.h"
#include "foundation/db/dbhelpers.h"
#include "movement/faTrasportation.h"
#include "platform/db/dataset.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/dmJailArrest.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "recordview_fixture.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "support/testsupport.h"
#include "support/uitest.h"

using hv::db::DataSet;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;
using recordview_test::RecordViewSuite;

namespace {

// How the officer lacks the right to change the record.
enum class Lack { Limited, NoRight, ViewMode, Released, Locked };

// An editor window of the table: the record view's tab and the action of
// its View button, the dataset whose current row the window opens and
// the table that row is stored in, and the right of its own.
struct Editor {
  QString name;
  int tab;
  std::function<QAction *(TfrmKRInmRecView &)> view;
  std::function<DataSet &()> rows;
  QString table;                                // the row's table (its lock)
  std::function<void(TdtmKarrow &)> revoke;     // takes the editor's own right away
  // An editor opened from other editor windows: each step opens the next
  // window from the one before through that window's own button (the
  // windows on the way are left untouched, by their Close).
  QList<std::function<void(QWidget *)>> path = {};
  // The key of the row it shows, where `rows` is the outer window's (the
  // booking's number bound to :b).
  QString keySql = {};
  // The first steps of `path` answer a choice dialog: the window they
  // lead to opens once the dialog has closed.
  int choices = 0;
  // Whether the officer can open it at all, where the record view's
  // command is enabled whatever he may see (empty: he can).
  std::function<bool(TdtmKarrow &)> mayOpen = {};
  // Takes the editor's own right away where it is stored, before the
  // officer signs in (a right the editor reads again when it opens).
  std::function<void()> revokeStored = {};
};

// A step that clicks a side button of the event window.
std::function<void(QWidget *)> eventButton(QPushButton *TfraEvents::*button) {
  return [button](QWidget *eventWindow) {
    auto *f = eventWindow->findChild<TfraEvents *>();
    QVERIFY(f);
    QPushButton *b = f->*button;
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->text()));
    QTest::mouseClick(b, Qt::LeftButton);
  };
}
// A step that opens the selected row of an event's list window.
template <class List>
std::function<void(QWidget *)> listButton() {
  return [](QWidget *w) {
    auto *list = qobject_cast<List *>(w);
    QVERIFY2(list, w->metaObject()->className());
    QVERIFY(list->btnEdit->isEnabled());
    QTest::mouseClick(list->btnEdit, Qt::LeftButton);
  };
}

// A step that opens the current record of the Records Selection window
// (an interview, or a custody classification) through its View Record.
void selectionView(QWidget *w) {
  auto *selection = qobject_cast<TfrmAssesSelection *>(w);
  QVERIFY2(selection, w->metaObject()->className());
  hv::ui::Action::updateAll();
  QVERIFY(selection->btnView->isEnabled());
  QTest::mouseClick(selection->btnView, Qt::LeftButton);
}
// A step that answers a choice dialog with the button of `caption`.
std::function<void(QWidget *)> choose(const QString &caption) {
  return [caption](QWidget *w) {
    QAbstractButton *b = hv::test::findButton(w, caption);
    QVERIFY2(b, qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
  };
}

// Clicks the row of `grid` that shows `text` (its first row, where `text`
// is empty and it has one).
void clickRowShowing(QAbstractItemView *grid, const QString &text) {
  QAbstractItemModel *m = grid->model();
  if (!m || m->rowCount() == 0) return;
  int row = text.isEmpty() ? 0 : -1;
  for (int r = 0; row < 0 && r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->index(r, c).data().toString().trimmed() == text) row = r;
  QVERIFY2(row >= 0, qPrintable(text + QStringLiteral(" is not in the grid")));
  const QModelIndex at = m->index(row, qMin(1, m->columnCount() - 1));
  grid->scrollTo(at);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

// Clicks the visible button of `action` in `w`.
void clickButtonOf(QWidget *w, hv::ui::Action *action) {
  hv::ui::Action::updateAll();
  for (auto *b : w->findChildren<hv::ui::ActionButton *>())
    if (b->action() == action && b->isVisible() && b->isEnabled()) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  QFAIL(qPrintable(QStringLiteral("no enabled button for ") + action->objectName()));
}

// Sends away whatever a poked window opens over it (dialogs, menus): the
// window under test stays.
class Dismisser {
 public:
  explicit Dismisser(QWidget *keep) : keep_(keep) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget *p = QApplication::activePopupWidget()) p->close();
      QWidget *m = QApplication::activeModalWidget();
      if (!m || m == keep_ || !m->isVisible()) return;
      if (auto *d = qobject_cast<QDialog *>(m))
        d->QDialog::done(hv::ui::mrCancel);
      else
        m->close();
      ++sent_;
    });
    timer_.start();
  }
  int sent() const { return sent_; }

 private:
  QPointer<QWidget> keep_;
  QTimer timer_;
  int sent_ = 0;
};

const QString kSideCase = QStringLiteral("TROSIDECASE00000000790");
// The person involved whose statement the incident rows open.
const QString kIncidentWitness = QStringLiteral("ROWITNESS");
// The key of the event's witness (the row locked for the event person
// statement).
const QString kWitnessKeySql = QStringLiteral("SELECT MIN(UNIQUEKEY) FROM KREVNPER WHERE LNAME = 'ROWITNESS'");

bool isWayOut(const QString &caption) {
  const QString c = QString(caption).remove(u'&').trimmed().toLower();
  return c == QLatin1String("close") || c == QLatin1String("cancel") || c == QLatin1String("exit") ||
         c.startsWith(QLatin1String("save and exit")) || c.startsWith(QLatin1String("save & exit")) ||
         c == QLatin1String("ok");
}

// Sends away a window that came up where none was awaited, through its own
// way out (Cancel, Close, No), as the officer would; only a window without
// one is done with.
void sendAway(QWidget *w) {
  for (auto *b : w->findChildren<QAbstractButton *>()) {
    const QString c = QString(b->text()).remove(u'&').trimmed().toLower();
    if (b->isVisible() && b->isEnabled() &&
        (c == QLatin1String("cancel") || c == QLatin1String("close") || c == QLatin1String("no"))) {
      QTest::mouseClick(b, Qt::LeftButton);
      QApplication::processEvents();
      break;
    }
  }
  if (w->isVisible()) {
    if (auto *d = qobject_cast<QDialog *>(w))
      d->QDialog::done(hv::ui::mrCancel);
    else
      w->close();
  }
}

// Buttons that leave the program's own windows (printing, the spell
// checker, scanners, help) are not pressed: what they write is their own.
bool leavesTheWindow(const QString &caption) {
  const QString c = QString(caption).remove(u'&').toLower();
  for (const char *word : {"print", "spell", "scan", "help", "camera", "attach", "bond form"})
    if (c.contains(QLatin1String(word))) return true;
  return false;
}

// The children of `page` of type T, followed so that one deleted by an
// earlier click is passed over.
template <class T>
QList<QPointer<T>> alive(QWidget *page) {
  QList<QPointer<T>> out;
  for (T *c : page->findChildren<T *>()) out << QPointer<T>(c);
  return out;
}

}  // namespace

class TestReadOnlyEditors : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  QString demoBook, releasedBook;

  TdtmKarrow &dm() { return s->dm(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) { s->execute(sql, p); }

  // An editor of a list window of the event window, showing a row of
  // `table`.
  Editor fromEvent(const char *name, const char *table, std::function<void(TdtmKarrow &)> revoke,
                   QList<std::function<void(QWidget *)>> path) {
    return {QLatin1String(name), TfrmKRInmRecView::tiEvents, [](TfrmKRInmRecView &v) { return v.actViewEvent; },
            [this]() -> DataSet & { return dm().qryEvent; }, QLatin1String(table), std::move(revoke), std::move(path),
            QStringLiteral("SELECT MIN(UNIQUEKEY) FROM %1 WHERE BOOKNO = :b").arg(QLatin1String(table))};
  }
  static void incidentLevel(TdtmKarrow &d) { d.xsKRINSIDAccessLevel = QStringLiteral("XX"); }
  // An editor the incident form opens by `step`. The incident shown has a
  // narrative (the released booking's copy has none of its own) and a
  // person involved, `kIncidentWitness`, whose row is the one locked
  // where `table` is KRINCPER.
  Editor fromIncident(const char *name, std::function<void(QWidget *)> step, const char *table = "KRINCIDE") {
    return {QLatin1String(name), TfrmKRInmRecView::tiIncidents, [](TfrmKRInmRecView &v) { return v.actViewIncident; },
            [this]() -> DataSet & {
              DataSet &incidents = KRIncident().qryMainGridIncidents;
              const QString number = incidents.fieldByName(QStringLiteral("INCIDENTNO")).asString();
              own(QStringLiteral("INSERT INTO KRINCPER (INCIDENTNO, LNAME, FNAME, PERSONTYPE, STATEMENT, UNIQUEKEY) "
                                  "VALUES (:n, :l, 'ANNA', 'V', 'Saw it.', :k)"),
                  {{"n", number}, {"l", kIncidentWitness}, {"k", QStringLiteral("ROINCPER").leftJustified(22, u'0')}});
              if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRINC_NAR WHERE INCIDENTNO = :n"), {{"n", number}}).toInt() == 0)
                own(QStringLiteral("INSERT INTO KRINC_NAR (INCIDENTNO, ADDDATE, ADDTIME, EDITDATE, EDITTIME, REPTAKER, TYPE, "
                                   "NARRATIVE, FINISHED, UNIQUEKEY) VALUES (:n, '2026-12-01', '1899-12-30 09:00:00', "
                                   "'2026-12-01', '1899-12-30 09:00:00', 'DEMO_FA', 'I', 'As written.', 0, :k)"),
                    {{"n", number}, {"k", (QStringLiteral("ROINCNAR") + number).leftJustified(22, u'0').left(22)}});
              return incidents;
            },
            QLatin1String(table), incidentLevel, {std::move(step)},
            QLatin1String(table) == QLatin1String("KRINCPER")
                ? QStringLiteral("SELECT MIN(UNIQUEKEY) FROM KRINCPER WHERE LNAME = '%1'").arg(kIncidentWitness)
                : QString()};
  }
  // A step that turns the incident form to `page` and presses the button
  // of `action` there (on the row of its grid that shows `rowText`, or
  // its first row).
  std::function<void(QWidget *)> incidentButton(QWidget *TfrmKRIncident::*page, hv::ui::DataGrid *TfrmKRIncident::*grid,
                                                hv::ui::Action *TfrmKRIncident::*action, QString rowText = {}) {
    return [this, page, grid, action, rowText](QWidget *w) {
      auto *form = qobject_cast<TfrmKRIncident *>(w);
      QVERIFY2(form, w->metaObject()->className());
      form->pgcIncident->setCurrentWidget(form->*page);
      QApplication::processEvents();
      if (grid) clickRowShowing(form->*grid, rowText);
      hv::ui::Action::updateAll();
      hv::ui::Action *a = form->*action;
      if (!a->isEnabled()) {
        unreachable_ = QStringLiteral("the %1 page's %2 is not offered to this officer")
                           .arg(form->pgcIncident->tabText(form->pgcIncident->currentIndex()).remove(u'&'),
                                QString(a->text()).remove(u'&'));
        return;
      }
      clickButtonOf(w, a);
    };
  }
  // The booking's interviews, classifications and suicide test runs, as
  // the record view's commands open them.
  DataSet &bookingRows(DataSet &q, const char *param) {
    SetParamsAndOpen(&q, QLatin1String(param), dm().xsKRNO);
    return q;
  }
  // Takes rights of the demo officer away where they are stored: the record
  // view reads them again when the editor opens (the custody
  // classifications' rights to change and to delete, the interviews' right
  // to change).
  void revokeStoredRights(const QString &module, const QStringList &sections) {
    const hv::test::TestOwnSql ownSql;
    hv::db::Connection c;
    c.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
    for (const QString &section : sections)
      c.execute(QStringLiteral("DELETE FROM AccessV4 WHERE PerNo = '9001' AND Suite = 'JAIL' AND Module = :m AND "
                               "Section = :s"),
                {{"m", module}, {"s", section}});
  }
  void revokeCustodyRight() {
    revokeStoredRights(QStringLiteral("JAILCLASSI"), {QStringLiteral("AddEditCustRecs"), QStringLiteral("DeleteCustRecs")});
  }
  void revokeInterviewRight() { revokeStoredRights(QStringLiteral("KARROW"), {QStringLiteral("ADDEDIT_ASSESS")}); }
  // An interview of the booking in the housing or the PREA questionnaire,
  // or its Records Selection itself.
  Editor interview(const char *name, hv::ui::Action *TfrmKRInmRecView::*command, bool itsWindow) {
    Editor e{QLatin1String(name), TfrmKRInmRecView::tiClassification,
             [command](TfrmKRInmRecView &v) { return v.*command; },
             [this]() -> DataSet & { return bookingRows(dm().qryAsses, "BookNo"); }, QStringLiteral("KRASSES"),
             [](TdtmKarrow &d) { d.xsAddEditAssessmentAccess = QStringLiteral("XX"); }};
    e.revokeStored = [this] { revokeInterviewRight(); };
    if (itsWindow) e.path = {selectionView};
    return e;
  }
  Editor custody(const char *name, bool itsWindow) {
    Editor e{QLatin1String(name), TfrmKRInmRecView::tiClassification,
             [](TfrmKRInmRecView &v) { return v.actCustodyAssessment; },
             [this]() -> DataSet & { return bookingRows(dm().qryKRCUSTODYASSESS, "BookNo"); },
             QStringLiteral("KRCUSTODYASSESS"), [](TdtmKarrow &) {}};
    e.revokeStored = [this] { revokeCustodyRight(); };
    if (itsWindow) e.path = {selectionView};
    e.mayOpen = [](TdtmKarrow &d) { return d.xsViewCustodyAssess == QLatin1String("FA"); };
    return e;
  }

  // Why the officer cannot reach the editor of the row at all (a step
  // found its button disabled); the row is then skipped with it.
  QString unreachable_;

  // A dialog of the property window, reached from it by `step`. The
  // booking's groups carry their return data (a group release needs it).
  Editor fromProperty(const char *name, std::function<void(QWidget *)> step) {
    return {QLatin1String(name), TfrmKRInmRecView::tiProperty, [](TfrmKRInmRecView &v) { return v.actViewProperty; },
            [this]() -> DataSet & {
              own(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', "
                                 "RETOFFNAME = 'SGT. DEMO', RETOFFNO = '9001' WHERE BOOKNO = :b AND "
                                 "(PROPRELEASE = 0 OR PROPRELEASE IS NULL)"),
                  {{"b", dm().xsKRNO}});
              RefreshAndRelocate(&dm().qryProperty);
              return dm().qryProperty;
            },
            QStringLiteral("KRIPROP"),
            [](TdtmKarrow &d) { d.xsAddProperty = d.xsReleaseProperty = d.xsDeleteProperty = QStringLiteral("XX"); },
            {std::move(step)}};
  }
  // A step that picks an item that can be moved or released and chooses
  // `action` from the items grid's own menu.
  std::function<void(QWidget *)> itemsMenu(hv::ui::Action *TfraPropertyRec::*action) {
    return [this, action](QWidget *propertyWindow) {
      auto *f = propertyWindow->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      f->pgcProperty->setCurrentIndex(0);
      QApplication::processEvents();
      DataSet &items = dm().qryPropItems;
      int row = -1;
      for (int r = 0; row < 0 && items.active() && r < items.recordCount(); ++r) {
        const auto on = [&](const char *name) { return items.valueAt(r, items.fieldByName(QLatin1String(name)).index()).toBool(); };
        if (!on("RELEASE") && !on("KEPTBYINMATE") && !on("InInmateAccount")) row = r;
      }
      hv::ui::Action *a = f->*action;
      QPoint at;
      if (row >= 0) {
        at = f->grdItems->visualRect(f->grdItems->model()->index(row, 2)).center();
        QTest::mouseClick(f->grdItems->viewport(), Qt::LeftButton, {}, at);
      }
      hv::ui::Action::updateAll();
      if (row < 0 || !a->isEnabled()) {
        unreachable_ = QString(a->text()).remove(u'&') + QStringLiteral(" is not offered to this officer");
        return;
      }
      QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, f->grdItems->viewport()->mapToGlobal(at));
      QApplication::sendEvent(f->grdItems->viewport(), &menuEvent);
      QVERIFY(f->mnuItems->isVisible());
      QTest::mouseClick(f->mnuItems, Qt::LeftButton, {}, f->mnuItems->actionGeometry(a).center());
    };
  }

  // The current event with a person involved, the witness, who has a
  // statement.
  DataSet &eventWithWitness() {
    DataSet &events = dm().qryEvent;
    const QString source = events.fieldByName(QStringLiteral("LINK_TO_KREVNPER")).asString().trimmed();
    own(QStringLiteral("INSERT INTO KREVNPER (EVNT_UNIQUEKEY, LINKTOEVN, LNAME, FNAME, PERSONTYPE, STATEMENT, "
                       "UNIQUEKEY) VALUES (:e, :n, :l, 'ANNA', 'V', 'Saw it.', :k)"),
        {{"e", source.isEmpty() ? events.fieldByName(QStringLiteral("UNIQUEKEY")).asString() : source},
         {"n", events.fieldByName(QStringLiteral("EVENTNO")).asString()},
         {"l", kIncidentWitness},
         {"k", QStringLiteral("ROEVNPER").leftJustified(22, u'0')}});
    return events;
  }
  // A step that opens the witness's statement from the event window: its
  // Statement button, offered once "Edit Record" has the event in edit.
  // Without the right neither the button nor the persons grid (its group
  // stays disabled) is offered; the step then runs the frame's Statement
  // handler itself, which the button and the grid's double click run, so
  // that the statement window is gone through under every lack of the
  // right.
  static void openStatement(QWidget *eventWindow) {
    auto *f = eventWindow->findChild<TfraEvents *>();
    QVERIFY(f);
    if (f->bbEdtEvent->isEnabled()) QTest::mouseClick(f->bbEdtEvent, Qt::LeftButton);
    QApplication::processEvents();
    f->pgctrlEvents->setCurrentIndex(0);
    DataSet *persons = f->dgrdEVNPer->dataSet();
    QVERIFY(persons->locate(QStringLiteral("LNAME"), kIncidentWitness));
    if (f->pbIncState->isEnabled() && f->pbIncState->isVisible()) {
      clickRowShowing(f->dgrdEVNPer, kIncidentWitness);
      QTest::mouseClick(f->pbIncState, Qt::LeftButton);
    } else {
      f->pbIncStateClick();
    }
  }
  // A step that answers a choice dialog with the button of `caption`, or,
  // where the dialog does not offer it to this officer, with its Cancel
  // (the row is then skipped with that reason).
  std::function<void(QWidget *)> chooseIfOffered(const QString &caption) {
    return [this, caption](QWidget *w) {
      if (QAbstractButton *b = hv::test::findButton(w, caption)) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
      unreachable_ = caption + QStringLiteral(" is not offered to this officer");
      QAbstractButton *cancel = hv::test::findButton(w, QStringLiteral("Cancel"));
      QVERIFY(cancel);
      QTest::mouseClick(cancel, Qt::LeftButton);
    };
  }
  // A step that chooses the first questionnaire in the suicide test's
  // template chooser and opens it (OK).
  static void firstTemplate(QWidget *w) {
    auto *chooser = qobject_cast<TfrmCFGSuicTestOptions *>(w);
    QVERIFY2(chooser, w->metaObject()->className());
    QVERIFY(chooser->cbTemplate->listModel()->rowCount() > 0);
    chooser->cbTemplate->pick(0);
    QTest::mouseClick(chooser->bbOK, Qt::LeftButton);
  }

  QList<Editor> editors() {
    return {
        {QStringLiteral("case"), TfrmKRInmRecView::tiCases, [](TfrmKRInmRecView &v) { return v.actViewCases; },
         [this]() -> DataSet & {
           dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kSideCase);  // the case with a charge, where there is
           return dm().qryCases;
         },
         QStringLiteral("KRCASE"),
         [](TdtmKarrow &d) { d.xsAdd_EditCasesAccess = d.xsAdd_EditChargesAccess = QStringLiteral("XX"); }},
        {QStringLiteral("property"), TfrmKRInmRecView::tiProperty, [](TfrmKRInmRecView &v) { return v.actViewProperty; },
         [this]() -> DataSet & { return dm().qryProperty; }, QStringLiteral("KRIPROP"),
         [](TdtmKarrow &d) {
           d.xsAddProperty = d.xsReleaseProperty = d.xsDeleteProperty = QStringLiteral("XX");
         }},
        {QStringLiteral("incident form"), TfrmKRInmRecView::tiIncidents, [](TfrmKRInmRecView &v) { return v.actViewIncident; },
         [this]() -> DataSet & { return KRIncident().qryMainGridIncidents; }, QStringLiteral("KRINCIDE"),
         [](TdtmKarrow &d) { d.xsKRINSIDAccessLevel = QStringLiteral("XX"); }},
        {QStringLiteral("medical screening"), TfrmKRInmRecView::tiMedical,
         [](TfrmKRInmRecView &v) { return v.fraKRInmRecView1->fraKRGenericGrid2.view; },
         [this]() -> DataSet & { return dm().qryMedical; }, QStringLiteral("KRMEDI"),
         [](TdtmKarrow &d) { d.xsAddMedicalScreening = QStringLiteral("XX"); }},
        {QStringLiteral("victims list"), TfrmKRInmRecView::tiAllVictims,
         [](TfrmKRInmRecView &v) { return v.acViewVictimRec; },
         [this]() -> DataSet & { return dm().qryVictims; }, QStringLiteral("KRVICTIM"),
         // The list reads the victim rights again when it opens: the
         // module's level is taken away instead.
         [](TdtmKarrow &d) { d.xsKRAccessLevel = QStringLiteral("LA"); }},
        {QStringLiteral("event"), TfrmKRInmRecView::tiEvents, [](TfrmKRInmRecView &v) { return v.actViewEvent; },
         [this]() -> DataSet & { return dm().qryEvent; }, QStringLiteral("KREVENT"),
         [](TdtmKarrow &d) { d.xsKRINSIDAccessLevel = QStringLiteral("XX"); }},
        // The charge editor, from the case window's View Charge; the case
        // is the row it saves with the charge (and locks).
        {QStringLiteral("charge editor"), TfrmKRInmRecView::tiCases, [](TfrmKRInmRecView &v) { return v.actViewCases; },
         [this]() -> DataSet & {
           dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kSideCase);
           return dm().qryCases;
         },
         QStringLiteral("KRCASE"),
         [](TdtmKarrow &d) { d.xsAdd_EditCasesAccess = d.xsAdd_EditChargesAccess = QStringLiteral("XX"); },
         {[](QWidget *caseWindow) {
           auto *f = caseWindow->findChild<TfraCases *>();
           QVERIFY(f);
           clickButtonOf(caseWindow, f->actViewCharge);
         }}},
        // The property window's item form, from its View Item.
        {QStringLiteral("property item form"), TfrmKRInmRecView::tiProperty,
         [](TfrmKRInmRecView &v) { return v.actViewProperty; }, [this]() -> DataSet & { return dm().qryProperty; },
         QStringLiteral("KRIPROP"),
         [](TdtmKarrow &d) { d.xsAddProperty = d.xsReleaseProperty = d.xsDeleteProperty = QStringLiteral("XX"); },
         {[](QWidget *propertyWindow) {
           auto *f = propertyWindow->findChild<TfraPropertyRec *>();
           QVERIFY(f);
           f->pgcProperty->setCurrentIndex(0);
           QApplication::processEvents();
           if (f->grdItems->isVisible() && f->grdItems->model()->rowCount() > 0)
             QTest::mouseClick(f->grdItems->viewport(), Qt::LeftButton, {},
                               f->grdItems->visualRect(f->grdItems->model()->index(0, 1)).center());
           clickButtonOf(propertyWindow, f->actViewItem);
         }}},
        // The event's disciplinary reports, their list and a report.
        fromEvent("disciplinary reports", "KRDISPLN", incidentLevel, {eventButton(&TfraEvents::bbDisciplinaryForms)}),
        fromEvent("disciplinary report", "KRDISPLN", incidentLevel,
                  {eventButton(&TfraEvents::bbDisciplinaryForms), listButton<TfrmKRDISPLN>()}),
        // The event's minor infraction warnings, their list and a warning
        // (a warning is changed under the classification level).
        fromEvent("minor warnings", "KRTICKET", incidentLevel, {eventButton(&TfraEvents::bbViewOrPrintTickets)}),
        fromEvent("minor warning", "KRTICKET", [](TdtmKarrow &d) { d.xsKRCLASSIAccessLevel = QStringLiteral("XX"); },
                  {eventButton(&TfraEvents::bbViewOrPrintTickets), listButton<TfrmTicketSelection>()}),
        // The property window's release dialogs and its container change:
        // the chosen items released to a person and moved to another
        // container from the items grid's menu, the group released to a
        // relative through "Release All Items".
        fromProperty("property release of items", itemsMenu(&TfraPropertyRec::actReleaseSelectedItem)),
        fromProperty("property switch container", itemsMenu(&TfraPropertyRec::actSwapContainer)),
        fromProperty("property release to a relative",
                     [this](QWidget *propertyWindow) {
                       auto *f = propertyWindow->findChild<TfraPropertyRec *>();
                       QVERIFY(f);
                       f->pgcProperty->setCurrentIndex(0);
                       QApplication::processEvents();
                       hv::ui::Action::updateAll();
                       if (!f->chkReleaseAll->isEnabled()) {
                         unreachable_ = QStringLiteral("the Release All Items box is not offered to this officer");
                         return;
                       }
                       if (!f->chkReleaseAll->isChecked())
                         QTest::mouseClick(f->chkReleaseAll, Qt::LeftButton, {},
                                           QPoint(4, f->chkReleaseAll->height() / 2));
                       QApplication::processEvents();
                       hv::ui::Action::updateAll();
                       if (!f->actReleaseToRelative->isEnabled()) {
                         unreachable_ = QStringLiteral("the group cannot be released by this officer (its release box "
                                                       "was refused)");
                         return;
                       }
                       clickButtonOf(propertyWindow, f->actReleaseToRelative);
                     }),
        // The classification interviews (Options, Questionnaires) and the
        // custody classifications, their Records Selection and a record.
        interview("interview records", &TfrmKRInmRecView::actAssessment, false),
        interview("housing interview", &TfrmKRInmRecView::actAssessment, true),
        interview("PREA interview", &TfrmKRInmRecView::actDefaultClassificationInterviewPREA, true),
        // The site's own interview form (Classification Interview(s)).
        {QStringLiteral("site interview form"), TfrmKRInmRecView::tiClassification,
         [](TfrmKRInmRecView &v) { return v.ClassificationInterviews1->actions().value(0); },
         [this]() -> DataSet & { return bookingRows(dm().qryAsses, "BookNo"); }, QStringLiteral("KRASSES"),
         [](TdtmKarrow &d) { d.xsAddEditAssessmentAccess = QStringLiteral("XX"); }, {selectionView}, {}, 0,
         [](TdtmKarrow &d) { return d.xsViewAssessmentAccess == QLatin1String("FA"); },
         [this] { revokeInterviewRight(); }},
        custody("custody records", false),
        custody("custody classification", true),
        // The suicide test's earlier runs (Options, Questionnaires).
        {QStringLiteral("suicide test"), TfrmKRInmRecView::tiClassification,
         [](TfrmKRInmRecView &v) { return v.actSuicideTest; },
         [this]() -> DataSet & { return bookingRows(dm().qrySuiSummary, "BookNo"); }, QStringLiteral("KRSUISUM"),
         [](TdtmKarrow &d) { d.xsSuicideTestAccess = QStringLiteral("XX"); },
         {choose(QStringLiteral("View Previous Test Results"))}, {}, 1},
        // A new suicide test (Options, New Suicide Test, a questionnaire
        // chosen in the template chooser), where the choice is offered.
        {QStringLiteral("new suicide test"), TfrmKRInmRecView::tiClassification,
         [](TfrmKRInmRecView &v) { return v.actSuicideTest; },
         [this]() -> DataSet & { return bookingRows(dm().qrySuiSummary, "BookNo"); }, QStringLiteral("KRSUISUM"),
         [](TdtmKarrow &d) { d.xsSuicideTestAccess = QStringLiteral("XX"); },
         {chooseIfOffered(QStringLiteral("New Suicide Test")), firstTemplate}, {}, 1},
        // The statement of a person involved in an event, the witness
        // (whose row is the one locked).
        {QStringLiteral("event person statement"), TfrmKRInmRecView::tiEvents,
         [](TfrmKRInmRecView &v) { return v.actViewEvent; }, [this]() -> DataSet & { return eventWithWitness(); },
         QStringLiteral("KREVNPER"), incidentLevel, {openStatement}, kWitnessKeySql},
        // The incident form's narrative (View), a person's statement and
        // the persons dialog (Add).
        fromIncident("incident narrative", incidentButton(&TfrmKRIncident::tsNarrative, &TfrmKRIncident::dbgrdNarratives,
                                                          &TfrmKRIncident::actViewNarrative)),
        fromIncident("incident statement",
                     incidentButton(&TfrmKRIncident::tsPersons, &TfrmKRIncident::dbgrdPersonsInvolved,
                                    &TfrmKRIncident::actStatement, kIncidentWitness),
                     "KRINCPER"),
        fromIncident("incident persons dialog", incidentButton(&TfrmKRIncident::tsPersons, nullptr,
                                                               &TfrmKRIncident::actAddPersonInvolved)),
    };
  }

  // Every table of every database of the suite: its rows, as a digest
  // (the audit log without its view and print rows).
  QMap<QString, QByteArray> snapshot() { return s->tableDigests(); }
  // The stored row of `table` with the key, as text.
  QString lockedRow(const QString &table, const QString &key) {
    const hv::test::TestOwnSql ownSql;
    const auto rs = s->karrow().jail().select(QStringLiteral("SELECT * FROM %1 WHERE UNIQUEKEY = :k").arg(table),
                                              {{QStringLiteral("k"), key}});
    QStringList values;
    for (const auto &r : rs.rows)
      for (const QVariant &v : r) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return values.join(u'|');
  }
  static QStringList changed(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b) {
    QStringList out;
    for (auto it = b.begin(); it != b.end(); ++it)
      if (a.value(it.key()) != it.value()) out << it.key();
    return out;
  }

  // Copies the first row of `table` that `where` selects, with `changes`.
  void copyRow(const QString &table, const QString &where, const QVariantMap &changes) {
    const hv::test::TestOwnSql ownSql;
    own(QStringLiteral("DROP TABLE IF EXISTS temp.hv_copy"));
    own(QStringLiteral("CREATE TEMP TABLE hv_copy AS SELECT * FROM %1 WHERE %2 LIMIT 1").arg(table, where));
    for (auto it = changes.begin(); it != changes.end(); ++it)
      own(QStringLiteral("UPDATE temp.hv_copy SET %1 = :v").arg(it.key()), {{"v", it.value()}});
    own(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.hv_copy").arg(table));
    own(QStringLiteral("DROP TABLE temp.hv_copy"));
  }
  // Each event of `book` gets a disciplinary report and a warning (the
  // demo suite's, copied) where it has none.
  void giveEventsTheirLists(const QString &book) {
    static int n = 0;
    const hv::test::TestOwnSql ownSql;
    for (const auto &r : s->karrow().jail().select(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE BOOKNO = :b"),
                                                   {{QStringLiteral("b"), book}}).rows) {
      const QVariant event = r.value(0);
      ++n;
      for (const char *table : {"KRDISPLN", "KRTICKET"})
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b AND EVENTNO = :e").arg(QLatin1String(table)),
                   {{"b", book}, {"e", event}}).toInt() == 0)
          copyRow(QLatin1String(table), QStringLiteral("1 = 1"),
                  {{"BOOKNO", book},
                   {"EVENTNO", event},
                   {"UNIQUEKEY", (QLatin1String(table) + QStringLiteral("LIST") + QString::number(n)).leftJustified(22, u'0')}});
    }
  }
  // The released booking gets a record of each editor: the demo booking's.
  void giveTheReleasedBookingItsRecords() {
    static int n = 0;
    ++n;
    const QString rel = releasedBook;
    const QString b = demoBook;
    auto key = [](const char *prefix) { return (QLatin1String(prefix) + QString::number(n)).leftJustified(22, u'0'); };
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRCASE"), QStringLiteral("BOOKNO = '%1'").arg(b),
              {{"BOOKNO", rel}, {"UNIQUEKEY", key("RELCASE")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRCHARGE"), QStringLiteral("UNIQUEKEY = 'TROSIDECHARGE000000790'"),
              {{"BOOKNO", rel},
               {"CASENO", scalar(QStringLiteral("SELECT MIN(CASENO) FROM KRCASE WHERE BOOKNO = :b"), {{"b", rel}})},
               {"UNIQUEKEY", key("RELCHRG")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRIPROP"), QStringLiteral("BOOKNO = '%1'").arg(b),
              {{"BOOKNO", rel}, {"UNIQUEKEY", key("RELPROP")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRPITEMS"),
              QStringLiteral("BOOKNO = '%1' AND PROPERTYNO = '%2'")
                  .arg(b, scalar(QStringLiteral("SELECT MIN(PROPERTYNO) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", rel}})
                              .toString()),
              {{"BOOKNO", rel}, {"UNIQUEKEY", key("RELITEM")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRMEDI"), QStringLiteral("BOOKNO = '%1'").arg(b),
              {{"BOOKNO", rel}, {"UNIQUEKEY", key("RELMEDI")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BookNo = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRVICTIM"), QStringLiteral("BookNo = '%1'").arg(b),
              {{"BookNo", rel}, {"UNIQUEKEY", key("RELVICT")}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KREVENT"), QStringLiteral("BOOKNO = '%1'").arg(b),
              {{"BOOKNO", rel}, {"UNIQUEKEY", key("RELEVNT")}});
    giveEventsTheirLists(rel);
    for (const char *table : {"KRASSES", "KRCUSTODYASSESS", "KRSUISUM"})
      if (scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b").arg(QLatin1String(table)), {{"b", rel}})
              .toInt() == 0)
        copyRow(QLatin1String(table), QStringLiteral("BOOKNO = '%1'").arg(b),
                {{"BOOKNO", rel}, {"UNIQUEKEY", key(table)}});
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE BOOKNO = :b"), {{"b", rel}}).toInt() == 0)
      copyRow(QStringLiteral("KRINCIDE"), QStringLiteral("BOOKNO = '%1'").arg(b),
              {{"BOOKNO", rel},
               {"ECSOID", scalar(QStringLiteral("SELECT ECSOID FROM KRHISTO WHERE BOOKNO = :b"), {{"b", rel}})},
               {"INCIDENTNO", QStringLiteral("JINREL%1").arg(n)},
               {"UNIQUEKEY", key("RELINC")}});
  }

  // The record view as the officer lacking the right has it.
  void openView(Lack lack, const Editor &e) {
    const QString login = lack == Lack::Limited ? QStringLiteral("DEMO_LA") : QStringLiteral("DEMO_FA");
    const Mode mode = lack == Lack::ViewMode ? Mode::ViewOnly : lack == Lack::Released ? Mode::Released : Mode::Current;
    if (lack == Lack::NoRight && e.revokeStored) e.revokeStored();
    ScopedMessageResponder opening;
    view = s->open(login, mode, mode == Mode::Released ? releasedBook : demoBook);
    QVERIFY(view);
    view->NavigateTabs(e.tab);  // the tab reads its rights
    QApplication::processEvents();
    if (lack == Lack::Released) dm().xsEditReleasedInmate = QStringLiteral("XX");
    if (lack == Lack::NoRight) e.revoke(dm());
  }

  // Clicks the visible button of `action` in the record view.
  void clickViewButton(QAction *action) {
    hv::ui::Action::updateAll();
    for (auto *b : view->findChildren<hv::ui::ActionButton *>())
      if (b->action() == action && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    // No button of its own (the incidents' grid is acted on, a menu item
    // chosen).
    if (auto *a = qobject_cast<hv::ui::Action *>(action))
      a->execute();
    else
      action->trigger();
  }

  // Goes at every control of `w`, page by page.
  void poke(QWidget *w) {
    const QPointer<QWidget> window(w);
    auto pokePage = [&](QWidget *page) {
      for (const QPointer<QAbstractItemView> &grid : alive<QAbstractItemView>(page)) {
        if (!window || !window->isVisible()) return;
        if (!grid || !grid->isVisible() || !grid->isEnabled() || !grid->model() ||
            qobject_cast<QComboBox *>(grid->parent()))
          continue;
        const int rows = qMin(grid->model()->rowCount(), 3), cols = grid->model()->columnCount();
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c) {
            if (!window || !window->isVisible() || !grid || !grid->isVisible()) return;
            const QRect rect = grid->visualRect(grid->model()->index(r, c));
            if (rect.isEmpty() || !grid->viewport()->rect().contains(rect.center())) continue;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::keyClick(grid->viewport(), Qt::Key_Space);
            QApplication::processEvents();
          }
      }
      for (const QPointer<QAbstractButton> &box : alive<QAbstractButton>(page)) {
        if (!window || !window->isVisible()) return;
        if (!box || !box->isVisible() || !box->isEnabled()) continue;
        if (qobject_cast<QCheckBox *>(box) || qobject_cast<QRadioButton *>(box)) {
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
          QApplication::processEvents();
        }
      }
      for (const QPointer<QWidget> &edit : alive<QWidget>(page)) {
        if (!window || !window->isVisible()) return;
        if (!edit || !edit->isVisible() || !edit->isEnabled()) continue;
        if (qobject_cast<QLineEdit *>(edit) || qobject_cast<QPlainTextEdit *>(edit) || qobject_cast<QTextEdit *>(edit)) {
          auto *area = qobject_cast<QAbstractScrollArea *>(edit.data());
          QWidget *target = area ? area->viewport() : edit.data();
          QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, qMin(6, target->height() / 2)));
          QTest::keyClicks(edit, QStringLiteral("7"));
          QTest::keyClick(edit, Qt::Key_Tab);
          QApplication::processEvents();
        } else if (auto *combo = qobject_cast<QComboBox *>(edit.data()); combo && !combo->isEditable()) {
          QTest::keyClick(combo, Qt::Key_Down);
          QApplication::processEvents();
        }
      }
      // Saving buttons first: whatever the clicks above changed is offered
      // to them before another button reloads it.
      QList<QPointer<QAbstractButton>> buttons = alive<QAbstractButton>(page);
      std::stable_partition(buttons.begin(), buttons.end(), [](const QPointer<QAbstractButton> &b) {
        return QString(b->text()).remove(u'&').startsWith(QLatin1String("Save"));
      });
      for (const QPointer<QAbstractButton> &b : buttons) {
        if (!window || !window->isVisible()) return;
        if (!b || !b->isVisible() || !b->isEnabled() || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) ||
            qobject_cast<QTabBar *>(b->parent()) || isWayOut(b->text()) || leavesTheWindow(b->text()))
          continue;
        hv::ui::Action::updateAll();
        if (!b || !b->isEnabled()) continue;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
      }
      // Last, a double click on each grid's first row (it opens the row's
      // own editor, sent away at once).
      for (const QPointer<QAbstractItemView> &grid : alive<QAbstractItemView>(page)) {
        if (!window || !window->isVisible()) return;
        if (!grid || !grid->isVisible() || !grid->isEnabled() || !grid->model() || grid->model()->rowCount() == 0 ||
            qobject_cast<QComboBox *>(grid->parent()))
          continue;
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        QApplication::processEvents();
      }
    };
    pokePage(w);
    for (const QPointer<QTabWidget> &tabs : alive<QTabWidget>(w))
      for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (!window || !window->isVisible() || !tabs->isVisible()) break;
        if (!tabs->isTabEnabled(i)) continue;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
        if (tabs) pokePage(tabs->widget(i));
      }
  }

  // Leaves `w` by `way`; false when it stays open.
  static bool leave(QWidget *w, const QString &way) {
    hv::ui::Action::updateAll();
    if (way == QLatin1String("esc")) {
      // Esc where the window takes it (a memo keeps its own Esc).
      w->setFocus();
      QApplication::processEvents();
      QTest::keyClick(w, Qt::Key_Escape);
    } else if (way == QLatin1String("close box")) {
      w->close();
    } else {
      QAbstractButton *close = nullptr;
      for (auto *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && isWayOut(b->text()) &&
            !QString(b->text()).remove(u'&').toLower().startsWith(QLatin1String("save")))
          close = b;
      if (close) {
        QTest::mouseClick(close, Qt::LeftButton);
      } else {
        // A window whose way out is a menu command (the incident form's Exit).
        for (QAction *a : w->findChildren<QAction *>())
          if (isWayOut(a->text()) && a->isEnabled()) {
            a->trigger();
            break;
          }
      }
    }
    QApplication::processEvents();
    return !w->isVisible();
  }

 private slots:
  void init() {
    s = std::make_unique<RecordViewSuite>();
    RegisterRecordDetailFrames();
    TfrmAssesSelection::Install();  // the classification interviews and custody records
    demoBook = s->demoBooking();
    releasedBook = s->releasedBooking();
    QVERIFY(!demoBook.isEmpty());
    QVERIFY(!releasedBook.isEmpty());
    // Side paths need something to act on: a case excluded from Livescan
    // whose charge is not (a click on the charge unticks the case).
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ACTIVE, CANCEL, Seal, STATUS, ExcludeFromLivescan, "
                       "TransmitStatusKey, UNIQUEKEY) VALUES ('CASE0790', 790, :b, 1, 0, 0, 'FEL', 1, 1, :k)"),
        {{"b", demoBook}, {"k", kSideCase}});
    own(QStringLiteral("INSERT INTO KRCHARGE (BOOKNO, CASENO, CHARGENO, CHARGEINT, ExcludeFromLiveScan, PublicRecord, "
                       "UNIQUEKEY) VALUES (:b, 'CASE0790', 'CHRG0001', 1, 0, 0, 'TROSIDECHARGE000000790')"),
        {{"b", demoBook}});
    own(QStringLiteral("UPDATE KARROW SET CASESPEND = 1 WHERE BOOKNO = :b"), {{"b", demoBook}});  // as the case makes it
    giveEventsTheirLists(demoBook);
  }
  void cleanup() {
    view.reset();
    QApplication::processEvents();
    for (int k : {dfkCase, dfkProperty, dfkEvent, dfkMedicalScreening, dfkAllVictims}) RegisterDetailFrame(k, nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    RegisterShowAssessmentSelection({});
    s.reset();
  }

  // The class: every editor of the table, under every lack of the right,
  // left by every way out, changes no row of the suite.
  void noEditorChangesARowWithoutTheRight_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("lack");
    QTest::addColumn<QString>("way");
    const QList<QPair<Lack, const char *>> lacks{{Lack::Limited, "limited officer"},
                                                 {Lack::NoRight, "no right of its own"},
                                                 {Lack::ViewMode, "view mode"},
                                                 {Lack::Released, "released, no right"},
                                                 {Lack::Locked, "locked elsewhere"}};
    const auto list = editors();
    int row = 0;
    for (int e = 0; e < list.size(); ++e)
      for (const auto &lack : lacks)
        for (const char *way : {"esc", "close box", "close button"})
          if (hv::test::inTestSlice(row++))
            QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(list[e].name, QLatin1String(lack.second),
                                                                      QLatin1String(way))))
                << e << int(lack.first) << QString::fromLatin1(way);
  }
  void noEditorChangesARowWithoutTheRight() {
    QFETCH(int, editor);
    QFETCH(int, lack);
    QFETCH(QString, way);
    const Editor e = editors().at(editor);
    const Lack l = Lack(lack);
    if (l == Lack::Released) giveTheReleasedBookingItsRecords();
    openView(l, e);
    if (QTest::currentTestFailed()) return;
    DataSet &rows = e.rows();
    QVERIFY2(rows.active() && !rows.isEmpty(), qPrintable(e.name + QStringLiteral(": no record to open")));
    const QString key = e.keySql.isEmpty()
                            ? rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString()
                            : scalar(e.keySql, {{"b", l == Lack::Released ? releasedBook : demoBook}}).toString();
    QVERIFY2(!key.isEmpty(), qPrintable(e.name + QStringLiteral(": no row to lock")));
    if (l == Lack::Locked) hv::test::plantForeignRecordLock(s->karrow().jail(), e.table, key);
    auto release = qScopeGuard([&] {
      if (l == Lack::Locked) hv::test::dropForeignRecordLock(s->karrow().jail(), e.table, key);
    });
    QAction *open = e.view(*view);
    hv::ui::Action::updateAll();
    if (!open->isEnabled() || (e.mayOpen && !e.mayOpen(dm()))) QSKIP("the officer cannot open this editor at all");
    const auto before = snapshot();
    const QString lockedBefore = l == Lack::Locked ? lockedRow(e.table, key) : QString();
    ScopedMessageResponder boxes;
    bool opened = false, left = false;
    auto pokeAndLeave = [&](QWidget *w) {
      opened = true;
      Dismisser away(w);
      poke(w);
      if (!w->isVisible()) {
        left = true;  // a button of the poke closed it
        return;
      }
      left = leave(w, way);
      if (!left) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    };
    // A watch for a window this row awaited and never got ends with the
    // row: it must not take the next row's windows.
    auto rowAlive = std::make_shared<bool>(true);
    auto endRow = qScopeGuard([rowAlive] { *rowAlive = false; });
    // The windows on the way to the editor, each opening the next.
    std::function<void(QWidget *, int)> walk = [&](QWidget *w, int step) {
      if (step == int(e.path.size())) {
        pokeAndLeave(w);
        return;
      }
      // Only a window the step opens is the next (not one that comes
      // after this window is left).
      auto stepDone = std::make_shared<bool>(false);
      const bool choice = step < e.choices;
      hv::test::whenModal(
          [&walk, step, stepDone, rowAlive, choice](QWidget *next) {
            if (!*rowAlive) return;
            if (*stepDone && !choice) {
              qWarning("after the step: %s", next->metaObject()->className());
              sendAway(next);
              return;
            }
            walk(next, step + 1);
          },
          w);
      e.path.at(step)(w);
      *stepDone = true;
      QApplication::processEvents();
      if (w->isVisible()) leave(w, QStringLiteral("close button"));
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    };
    hv::test::whenModal([&, rowAlive](QWidget *w) {
      if (*rowAlive) walk(w, 0);
    });
    unreachable_.clear();
    clickViewButton(open);
    QApplication::processEvents();
    if (!opened && !unreachable_.isEmpty()) QSKIP(qPrintable(unreachable_));
    QVERIFY2(opened, qPrintable(e.name + QStringLiteral(" did not open")));
    // A way out that does nothing is the close path's own matter; here it
    // is only noted (the window was closed by the test).
    if (!left) qWarning("%s stayed open when left by %s", qPrintable(e.name), qPrintable(way));
    if (l == Lack::Locked) {
      // Only the row another workstation holds must stay here: what else a
      // window may still change (the property items, an incident's
      // persons) is its own matter; the case window, which changes nothing
      // of its case then, is tried in aLockRefusedIsToldOnce.
      QCOMPARE(lockedRow(e.table, key), lockedBefore);
      return;
    }
    const QStringList changedTables = changed(before, snapshot());
    QVERIFY2(changedTables.isEmpty(), qPrintable(QStringLiteral("changed: ") + changedTables.join(QStringLiteral(", "))));
  }

  // A charge row clicked in a case the officer may not change leaves the
  // case as stored: its "Exclude From Livescan" is not unticked, and
  // neither Save And Exit nor Esc save it.
  void chargeClickLeavesACaseTheOfficerMayNotChange_data() {
    QTest::addColumn<int>("lack");
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("limited officer, Save And Exit") << int(Lack::Limited) << false;
    QTest::newRow("limited officer, Esc") << int(Lack::Limited) << true;
    QTest::newRow("released, no right, Save And Exit") << int(Lack::Released) << false;
    QTest::newRow("view mode, Esc") << int(Lack::ViewMode) << true;
  }
  void chargeClickLeavesACaseTheOfficerMayNotChange() {
    QFETCH(int, lack);
    QFETCH(bool, byEsc);
    const Lack l = Lack(lack);
    const QString book = l == Lack::Released ? releasedBook : demoBook;
    static int n = 0;
    const QString caseNo = QStringLiteral("CASE08%1").arg(++n, 2, 10, QChar(u'0'));
    const QString caseKey = (QStringLiteral("TROCASE") + caseNo).leftJustified(22, u'0');
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ACTIVE, CANCEL, Seal, STATUS, ExcludeFromLivescan, "
                       "TransmitStatusKey, UNIQUEKEY) VALUES (:c, :i, :b, 1, 0, 0, 'FEL', 1, 1, :k)"),
        {{"c", caseNo}, {"i", 800 + n}, {"b", book}, {"k", caseKey}});
    own(QStringLiteral("INSERT INTO KRCHARGE (BOOKNO, CASENO, CHARGENO, CHARGEINT, ExcludeFromLiveScan, PublicRecord, "
                       "UNIQUEKEY) VALUES (:b, :c, 'CHRG0001', 1, 0, 0, :k)"),
        {{"b", book}, {"c", caseNo}, {"k", (QStringLiteral("TROCHG") + caseNo).leftJustified(22, u'0')}});
    openView(l, editors().at(0));
    if (QTest::currentTestFailed()) return;
    QVERIFY(dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), caseKey));
    const int saves = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Save Case Record%'")).toInt();
    bool opened = false, saveEnabled = true;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      auto *grid = w->findChild<hv::ui::DataGrid *>(QStringLiteral("dbgCharges"));
      QVERIFY(grid);
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, c)).center());
      hv::ui::Action::updateAll();
      QAbstractButton *saveAndExit = hv::test::findButton(w, QStringLiteral("Save And E&xit"));
      saveEnabled = saveAndExit && saveAndExit->isEnabled();
      if (byEsc || !saveEnabled)
        QTest::keyClick(w, Qt::Key_Escape);
      else
        QTest::mouseClick(saveAndExit, Qt::LeftButton);
      QApplication::processEvents();
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewCases);
    QVERIFY(opened);
    QVERIFY(!saveEnabled);
    QCOMPARE(scalar(QStringLiteral("SELECT ExcludeFromLivescan FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Save Case Record%'")).toInt(), saves);
    QCOMPARE(boxes.texts(), QStringList());
  }

  // "Release All Items" opens the return date, time and officer only: the
  // receiving officer, the location and the comments stay Edit Record's,
  // which this officer (release right, no booking right) lacks.
  void releaseBoxOpensOnlyTheReturnData() {
    Editor property = editors().at(1);
    property.revoke = [](TdtmKarrow &d) {
      d.xsKRAccessLevel = QStringLiteral("LA");
      d.xsReleaseProperty = d.xsAddProperty = QStringLiteral("FA");
    };
    openView(Lack::NoRight, property);
    if (QTest::currentTestFailed()) return;
    QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    own(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 0 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", demoBook}});
    RefreshAndRelocate(&dm().qryProperty);
    const QVariant recOffNo = scalar(QStringLiteral("SELECT RECOFFNO FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                                     {{"b", demoBook}});
    const QVariant comments = scalar(QStringLiteral("SELECT COMMENTS FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                                     {{"b", demoBook}});
    bool opened = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      auto *f = w->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      hv::ui::Action::updateAll();
      QVERIFY(!f->actEditRecord->isEnabled());
      QVERIFY(f->chkReleaseAll->isEnabled());
      f->chkReleaseAll->click();
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      QVERIFY(!f->dtpRetDate->editorReadOnly());
      QVERIFY(f->edtRecOffNo->editorReadOnly());
      QVERIFY(f->cboRecOffName->editorReadOnly());
      QVERIFY(!f->btnLocation->isEnabled());
      QVERIFY(f->memComments->editorReadOnly());
      QTest::keyClicks(f->edtRecOffNo, QStringLiteral("7777"));
      QTest::keyClick(f->edtRecOffNo, Qt::Key_Tab);
      f->pgcProperty->setCurrentWidget(f->tsComments);
      QTest::keyClicks(f->memComments, QStringLiteral("changed"));
      hv::ui::Action::updateAll();
      if (f->actSaveSoFar->isEnabled()) f->actSaveSoFar->execute();
      QTest::mouseClick(hv::test::findButton(w, QStringLiteral("&Cancel")), Qt::LeftButton);
      if (w->isVisible()) QTest::mouseClick(hv::test::findButton(w, QStringLiteral("&Close")), Qt::LeftButton);
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewProperty);
    QVERIFY(opened);
    QCOMPARE(scalar(QStringLiteral("SELECT RECOFFNO FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                    {{"b", demoBook}}),
             recOffNo);
    QCOMPARE(scalar(QStringLiteral("SELECT COMMENTS FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                    {{"b", demoBook}}),
             comments);
  }

  // View mode and the right to edit released bookings bind every record
  // of the booking: an incident opened from its Incidents tab is shown
  // only, whatever the officer's incident right.
  void incidentOfABookingOnlyShownIsOnlyShown_data() {
    QTest::addColumn<int>("lack");
    QTest::newRow("view mode") << int(Lack::ViewMode);
    QTest::newRow("released, no right") << int(Lack::Released);
  }
  void incidentOfABookingOnlyShownIsOnlyShown() {
    QFETCH(int, lack);
    const Lack l = Lack(lack);
    if (l == Lack::Released) giveTheReleasedBookingItsRecords();
    openView(l, editors().at(2));
    if (QTest::currentTestFailed()) return;
    QVERIFY(hasRow(KRIncident().qryMainGridIncidents));
    const QString incidentNo = KRIncident().qryMainGridIncidents.fieldByName(QStringLiteral("INCIDENTNO")).asString();
    const QVariant shortDesc =
        scalar(QStringLiteral("SELECT SHORTDESC FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", incidentNo}});
    bool opened = false, editable = true, approvable = true, personAddable = true, refused = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      auto *f = qobject_cast<TfrmKRIncident *>(w);
      QVERIFY2(f, w->metaObject()->className());
      hv::ui::Action::updateAll();
      editable = f->actEdit->isEnabled();
      approvable = f->actMarkApproved->isEnabled();
      personAddable = f->actAddPersonInvolved->isEnabled();
      try {
        KRIncident().tblIncide.edit();
      } catch (const hv::db::DbError &e) {
        refused = e.message().contains(QLatin1String("viewing only"));
      }
      f->actExit->trigger();
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewIncident);
    QVERIFY(opened);
    QVERIFY(!editable);
    QVERIFY(!approvable);
    QVERIFY(!personAddable);
    QVERIFY(refused);
    QCOMPARE(scalar(QStringLiteral("SELECT SHORTDESC FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", incidentNo}}),
             shortDesc);
  }

  // The statement of a person involved, opened from an event window
  // without the right to change the event (a limited officer, no incident
  // right, view mode, a released booking without the right, the event's
  // lock refused at Edit Record), only shows the statement: Edit is not
  // offered, what is typed is not taken, nothing is told, and Close
  // stores nothing.
  void eventStatementWithoutTheRightIsOnlyShown_data() {
    QTest::addColumn<int>("lack");
    QTest::newRow("limited officer") << int(Lack::Limited);
    QTest::newRow("no right of its own") << int(Lack::NoRight);
    QTest::newRow("view mode") << int(Lack::ViewMode);
    QTest::newRow("released, no right") << int(Lack::Released);
    QTest::newRow("event locked elsewhere") << int(Lack::Locked);
  }
  void eventStatementWithoutTheRightIsOnlyShown() {
    QFETCH(int, lack);
    const Lack l = Lack(lack);
    if (l == Lack::Released) giveTheReleasedBookingItsRecords();
    const QList<Editor> list = editors();
    const auto e = std::find_if(list.begin(), list.end(),
                                [](const Editor &x) { return x.name == QLatin1String("event person statement"); });
    QVERIFY(e != list.end());
    openView(l, *e);
    if (QTest::currentTestFailed()) return;
    DataSet &events = eventWithWitness();
    QVERIFY(hasRow(events));
    const QString eventKey = events.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    if (l == Lack::Locked) hv::test::plantForeignRecordLock(s->karrow().jail(), QStringLiteral("KREVENT"), eventKey);
    auto release = qScopeGuard([&] {
      if (l == Lack::Locked) hv::test::dropForeignRecordLock(s->karrow().jail(), QStringLiteral("KREVENT"), eventKey);
    });
    hv::ui::Action::updateAll();
    if (!view->actViewEvent->isEnabled()) QSKIP("the officer cannot open the event at all");
    const auto before = snapshot();
    ScopedMessageResponder boxes;
    bool opened = false, editOffered = true, pending = true;
    QString shown;
    QStringList toldBefore;
    hv::test::whenModal([&](QWidget *eventWindow) {
      auto *f = eventWindow->findChild<TfraEvents *>();
      QVERIFY(f);
      if (f->bbEdtEvent->isEnabled()) QTest::mouseClick(f->bbEdtEvent, Qt::LeftButton);  // the lock refused, told
      QApplication::processEvents();
      toldBefore = boxes.texts();
      boxes.clear();
      QVERIFY(f->dgrdEVNPer->dataSet()->locate(QStringLiteral("LNAME"), kIncidentWitness));
      hv::test::whenModal(
          [&](QWidget *w) {
            auto *statement = qobject_cast<TfrmEVNPerStatement *>(w);
            QVERIFY2(statement, w->metaObject()->className());
            opened = true;
            editOffered = statement->btnEdit->isEnabled();
            QTest::mouseClick(statement->btnEdit, Qt::LeftButton);
            statement->reStatement->setFocus();
            QTest::keyClicks(statement->reStatement, QStringLiteral("7"));
            QApplication::processEvents();
            shown = statement->reStatement->toPlainText();
            pending = dm().qryEvnPer.state() != hv::db::DataSetState::Browse;
            QTest::mouseClick(statement->btnSaveExit, Qt::LeftButton);
            if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
          },
          eventWindow);
      // Neither the Statement button nor the persons grid is offered to
      // this officer: the frame's handler, which both run, opens it.
      f->pbIncStateClick();
      QApplication::processEvents();
      leave(eventWindow, QStringLiteral("close button"));
      if (eventWindow->isVisible()) static_cast<QDialog *>(eventWindow)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewEvent);
    QVERIFY(opened);
    QVERIFY(!editOffered);
    QCOMPARE(shown, QStringLiteral("Saw it."));
    QVERIFY(!pending);
    QCOMPARE(boxes.texts(), QStringList());
    if (l == Lack::Locked) QCOMPARE(toldBefore.size(), 1);
    const QStringList changedTables = changed(before, snapshot());
    QVERIFY2(changedTables.isEmpty(), qPrintable(QStringLiteral("changed: ") + changedTables.join(QStringLiteral(", "))));
  }

  // An officer who may not change the case (view mode, a released booking
  // without the right, a limited officer) leaves the case window by Esc as
  // by its Close, and the window writes nothing: neither the case nor the
  // inmate's pending-cases flag.
  void caseWindowLeftByAViewerWritesNothing_data() {
    QTest::addColumn<int>("lack");
    QTest::newRow("view mode") << int(Lack::ViewMode);
    QTest::newRow("released, no right") << int(Lack::Released);
    QTest::newRow("limited officer") << int(Lack::Limited);
  }
  void caseWindowLeftByAViewerWritesNothing() {
    QFETCH(int, lack);
    const Lack l = Lack(lack);
    if (l == Lack::Released) giveTheReleasedBookingItsRecords();
    openView(l, editors().at(0));
    if (QTest::currentTestFailed()) return;
    QVERIFY(hasRow(dm().qryCases));
    // A flag the booking's open cases do not bear out: only a write of the
    // window would set it right.
    for (const char *table : {"KARROW", "KRHISTO"})
      own(QStringLiteral("UPDATE %1 SET CASESPEND = 0 WHERE BOOKNO = :b").arg(QLatin1String(table)),
          {{"b", dm().xsKRNO}});
    const auto before = snapshot();
    bool opened = false, leftByEsc = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      // Esc where the keyboard is: the window's focused control.
      QApplication::processEvents();
      QWidget *focused = QApplication::focusWidget();
      QTest::keyClick(focused && w->isAncestorOf(focused) ? focused : w, Qt::Key_Escape);
      QApplication::processEvents();
      leftByEsc = !w->isVisible();
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewCases);
    QVERIFY(opened);
    QVERIFY(leftByEsc);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(changed(before, snapshot()), QStringList());
  }

  // The charge editor, opened by View Charge or a double-click on the
  // charge, only shows the charge wherever the case window only shows it:
  // once the case's lock was refused to the case window (another
  // workstation edits the case), in view mode, for a released booking
  // without the right, for a limited officer and without the charge
  // right. Edit Charge Record and the saves are not offered, no field
  // takes input, and nothing is written, whatever the officer tries.
  void chargeEditorOnlyShowsWhereTheCaseIsOnlyShown_data() {
    QTest::addColumn<int>("lack");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("lock refused, View Charge") << int(Lack::Locked) << false;
    QTest::newRow("lock refused, double-click") << int(Lack::Locked) << true;
    QTest::newRow("view mode, View Charge") << int(Lack::ViewMode) << false;
    QTest::newRow("released, no right, View Charge") << int(Lack::Released) << false;
    QTest::newRow("released, no right, double-click") << int(Lack::Released) << true;
    QTest::newRow("limited officer, double-click") << int(Lack::Limited) << true;
    QTest::newRow("no charge right, View Charge") << int(Lack::NoRight) << false;
  }
  void chargeEditorOnlyShowsWhereTheCaseIsOnlyShown() {
    QFETCH(int, lack);
    QFETCH(bool, byDoubleClick);
    const Lack l = Lack(lack);
    if (l == Lack::Released) giveTheReleasedBookingItsRecords();
    openView(l, editors().at(0));
    if (QTest::currentTestFailed()) return;
    // A case of the booking in view with a charge.
    const QString caseNo =
        scalar(QStringLiteral("SELECT MIN(CASENO) FROM KRCHARGE WHERE BOOKNO = :b"), {{"b", dm().xsKRNO}}).toString();
    QVERIFY(!caseNo.isEmpty());
    QVERIFY(dm().qryCases.locate(QStringLiteral("CASENO"), caseNo));
    const QString caseKey = dm().qryCases.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    if (l == Lack::Locked) hv::test::plantForeignRecordLock(s->karrow().jail(), QStringLiteral("KRCASE"), caseKey);
    auto release = qScopeGuard([&] {
      if (l == Lack::Locked) hv::test::dropForeignRecordLock(s->karrow().jail(), QStringLiteral("KRCASE"), caseKey);
    });
    const auto before = snapshot();
    ScopedMessageResponder boxes;
    bool opened = false;
    QStringList takesInput;
    hv::test::whenModal([&](QWidget *w) {
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      if (l == Lack::Locked) {
        // The case's lock is refused to the case window first (told once).
        hv::ui::Action::updateAll();
        QVERIFY(f->actEditCaseRecord->isEnabled());
        clickButtonOf(w, f->actEditCaseRecord);
        QApplication::processEvents();
      }
      hv::test::whenModal(
          [&](QWidget *editor) {
            auto *c = qobject_cast<TfrmKRCharges *>(editor);
            QVERIFY2(c, editor->metaObject()->className());
            opened = true;
            QApplication::processEvents();
            hv::ui::Action::updateAll();
            for (hv::ui::Action *a : {c->actEditChargeRecord, c->actSaveSoFar, c->actSaveAndExit})
              if (a->isEnabled()) takesInput << QString(a->text()).remove(u'&');
            if (c->lblPublicRecord->isEnabled()) takesInput << c->lblPublicRecord->text();
            // No field of the charge takes input.
            for (QWidget *field : c->findChildren<QWidget *>()) {
              if (!field->isVisibleTo(c) || !field->isEnabled()) continue;
              const bool input = (qobject_cast<QLineEdit *>(field) && !qobject_cast<QLineEdit *>(field)->isReadOnly() &&
                                  !qobject_cast<QComboBox *>(field->parentWidget())) ||
                                 (qobject_cast<QPlainTextEdit *>(field) &&
                                  !qobject_cast<QPlainTextEdit *>(field)->isReadOnly()) ||
                                 qobject_cast<QCheckBox *>(field) || qobject_cast<QComboBox *>(field);
              if (input) takesInput << field->objectName();
            }
            // Whatever the officer tries.
            Dismisser away(editor);
            poke(editor);
            if (editor->isVisible()) leave(editor, QStringLiteral("esc"));
            if (editor->isVisible()) static_cast<QDialog *>(editor)->QDialog::done(hv::ui::mrCancel);
          },
          w);
      if (byDoubleClick) {
        hv::ui::DataGrid *grid = f->dbgCharges;
        QVERIFY(grid->isEnabled());
        QVERIFY(grid->model()->rowCount() > 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
      } else {
        clickButtonOf(w, f->actViewCharge);
      }
      QApplication::processEvents();
      leave(w, QStringLiteral("close button"));
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewCases);
    QVERIFY(opened);
    QVERIFY2(takesInput.isEmpty(), qPrintable(takesInput.join(QStringLiteral(", "))));
    int told = 0;
    for (const QString &t : boxes.texts())
      if (t.contains(QLatin1String("already being edited"))) ++told;
    QCOMPARE(told, l == Lack::Locked ? 1 : 0);
    QCOMPARE(changed(before, snapshot()), QStringList());
  }

  // The case window's disposition panel looks as it takes input: its
  // fields and pickers (the officer's among them, which also takes a
  // typed name) are drawn read-only, with the window's colour behind the
  // value and no list to drop, wherever they take no input (for a viewer,
  // a limited officer, and after Save So Far), and white while the case
  // is being edited.
  void caseDispositionPanelLooksAsItTakesInput_data() {
    QTest::addColumn<int>("lack");  // -1: an officer with the right
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("takesInput");
    QTest::newRow("view mode") << int(Lack::ViewMode) << "" << false;
    QTest::newRow("limited officer") << int(Lack::Limited) << "" << false;
    QTest::newRow("after Save So Far") << -1 << "save so far" << false;
    QTest::newRow("the case being edited") << -1 << "edit" << true;
  }
  void caseDispositionPanelLooksAsItTakesInput() {
    QFETCH(int, lack);
    QFETCH(QString, step);
    QFETCH(bool, takesInput);
    if (lack >= 0) {
      openView(Lack(lack), editors().at(0));
    } else {
      ScopedMessageResponder opening;
      view = s->open(QStringLiteral("DEMO_FA"), Mode::Current, demoBook);
      QVERIFY(view);
      view->NavigateTabs(TfrmKRInmRecView::tiCases);
      QApplication::processEvents();
    }
    if (QTest::currentTestFailed()) return;
    // The side case with a disposition.
    own(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, DISPONO, DISPODESC, ENTRYDATE, ENTRYTIME, OFFICERNO, "
                       "ENTRYBYOFF, DISPOCODE, DISPOCOMMENTS, NEXTDISPODAY, NEXTDISPOTIME, UNIQUEKEY) VALUES ('CASE0790', "
                       ":b, 'DISPO0001', 'HEARING SET', '2026-12-01 00:00:00', '1899-12-30 08:00:00', '9001', "
                       "'DEMO OFFICER', NULL, 'Set by the court', '2026-12-20 00:00:00', '1899-12-30 09:30:00', "
                       "'TRODISPO00000000000790')"),
        {{"b", demoBook}});
    QVERIFY(dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), kSideCase));
    QStringList wrong;
    bool opened = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      hv::ui::Action::updateAll();
      if (!step.isEmpty()) clickButtonOf(w, f->actEditCaseRecord);
      if (step == QLatin1String("save so far")) clickButtonOf(w, f->actSaveSoFar);
      f->pgctrlCaseRecordEdit->setCurrentWidget(f->tsDisposition);
      QApplication::processEvents();
      hv::ui::Action::updateAll();
      QVERIFY(hasRow(dm().qryKRDispo));
      QVERIFY2(f->pnlDispositionRecord->isEnabled() || !takesInput, "the disposition panel is off");
      const QColor face = f->palette().color(QPalette::Window);
      QWidget *panel = f->pnlDispositionRecord;
      for (QWidget *e : panel->findChildren<QWidget *>()) {
        const bool lookup = qobject_cast<hv::ui::DBLookupCombo *>(e);
        if (!e->isVisible() || !(qobject_cast<hv::ui::DBEdit *>(e) || qobject_cast<hv::ui::DBMemo *>(e) ||
                                 qobject_cast<hv::ui::DBDateTimePicker *>(e) || lookup))
          continue;
        // Fields read-only of their own (the entry date, the numbers and
        // descriptions that follow a pick) never take input.
        const bool own = (qobject_cast<hv::ui::DBEdit *>(e) && static_cast<hv::ui::DBEdit *>(e)->editorReadOnly()) ||
                         (qobject_cast<hv::ui::DBDateTimePicker *>(e) &&
                          static_cast<hv::ui::DBDateTimePicker *>(e)->editorReadOnly());
        const bool expectInput = takesInput && !own;
        // Behind its value, and behind a picker's drop arrow (not drawn on
        // a button).
        const QColor inside = hv::test::mostDrawnColour(e, 4, -24);
        if ((inside == face) == expectInput)
          wrong << QStringLiteral("%1 drawn %2").arg(e->objectName(), inside.name());
        if (lookup) {
          // A picker that takes input looks as an input field does, not
          // as a button.
          if (expectInput && inside != f->palette().color(QPalette::Base))
            wrong << QStringLiteral("%1 takes input drawn %2").arg(e->objectName(), inside.name());
          const QColor arrow = hv::test::mostDrawnColour(e, -20, -3);
          if ((arrow == face) == expectInput)
            wrong << QStringLiteral("%1's arrow drawn on %2").arg(e->objectName(), arrow.name());
        }
        if (auto *combo = qobject_cast<hv::ui::DBLookupCombo *>(e)) {
          combo->showPopup();
          const bool dropped = combo->listView()->isVisible();
          combo->hidePopup();
          QApplication::processEvents();
          if (dropped != expectInput) wrong << e->objectName() + (dropped ? QStringLiteral(" drops its list") : QStringLiteral(" drops no list"));
        }
      }
      // Leaving writes nothing the officer did not type.
      if (dm().qryCases.state() != hv::db::DataSetState::Browse) dm().qryCases.cancel();
      if (dm().qryKRDispo.state() != hv::db::DataSetState::Browse) dm().qryKRDispo.cancel();
      leave(w, QStringLiteral("close button"));
      if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewCases);
    QVERIFY(opened);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  }

  // The property window's "Returning Officer Name" looks as it behaves:
  // it takes a name (its list drops, a pick is written) exactly when the
  // return data is open (the release box ticked by an officer with the
  // release right, or through Edit Record), and looks read-only (no
  // white field, no button to drop a list) whenever it takes none.
  void returningOfficerLooksAsItTakesInput_data() {
    QTest::addColumn<int>("lack");      // -1: the officer has every right
    QTest::addColumn<bool>("addRight"); // Edit Record's right
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("takesInput");
    QTest::newRow("opened") << -1 << true << "" << false;
    QTest::newRow("Edit Record, box not ticked") << -1 << true << "edit" << false;
    QTest::newRow("Edit Record, box ticked") << -1 << true << "edit, tick" << true;
    QTest::newRow("box ticked, release right only") << -1 << false << "tick" << true;
    QTest::newRow("box ticked, then unticked") << -1 << false << "tick, untick" << false;
    QTest::newRow("view mode") << int(Lack::ViewMode) << true << "" << false;
  }
  void returningOfficerLooksAsItTakesInput() {
    QFETCH(int, lack);
    QFETCH(bool, addRight);
    QFETCH(QString, steps);
    QFETCH(bool, takesInput);
    Editor property = editors().at(1);
    property.revoke = [addRight](TdtmKarrow &d) {
      d.xsReleaseProperty = QStringLiteral("FA");
      d.xsAddProperty = addRight ? QStringLiteral("FA") : QStringLiteral("XX");
    };
    openView(lack < 0 ? Lack::NoRight : Lack(lack), property);
    if (QTest::currentTestFailed()) return;
    QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    own(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 0, RETOFFNAME = NULL, RETOFFNO = NULL WHERE BOOKNO = :b AND "
                       "PROPERTYNO = 'PROP0001'"),
        {{"b", demoBook}});
    RefreshAndRelocate(&dm().qryProperty);
    QStringList wrong;
    bool opened = false;
    ScopedMessageResponder boxes;
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      auto *f = w->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      QApplication::processEvents();
      for (const QString &step : steps.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        hv::ui::Action::updateAll();
        if (step == QLatin1String("edit")) {
          QVERIFY(f->actEditRecord->isEnabled());
          clickButtonOf(w, f->actEditRecord);
        } else {
          QVERIFY(f->chkReleaseAll->isEnabled());
          QTest::mouseClick(f->chkReleaseAll, Qt::LeftButton, {}, QPoint(4, f->chkReleaseAll->height() / 2));
        }
        QApplication::processEvents();
      }
      hv::ui::Action::updateAll();
      hv::ui::DBLookupCombo *combo = f->cboRetOffName;
      const QColor face = f->palette().color(QPalette::Window);
      const QColor field = hv::test::mostDrawnColour(combo, 4, -24), button = hv::test::mostDrawnColour(combo, -20, -3);
      if ((field == face) == takesInput) wrong << QStringLiteral("its field drawn %1").arg(field.name());
      if ((button == face) == takesInput) wrong << QStringLiteral("its arrow drawn on %1").arg(button.name());
      combo->showPopup();
      const bool dropped = combo->listView()->isVisible();
      combo->hidePopup();
      QApplication::processEvents();
      if (dropped != takesInput) wrong << (dropped ? QStringLiteral("its list drops") : QStringLiteral("no list drops"));
      // A name picked as the officer picks it.
      QVERIFY(combo->lookupTable() && combo->lookupTable()->recordCount() > 0);
      combo->pick(0);
      QApplication::processEvents();
      const bool took = !dm().qryProperty.fieldByName(QStringLiteral("RETOFFNAME")).asString().trimmed().isEmpty();
      if (took != takesInput) wrong << (took ? QStringLiteral("it took a name") : QStringLiteral("it took no name"));
      // Left without saving.
      if (dm().qryProperty.state() != hv::db::DataSetState::Browse) dm().qryProperty.cancel();
      static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(view->actViewProperty);
    QVERIFY(opened);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  }

  // A record another workstation holds is told once: the window then only
  // shows it, whatever the officer tries (its Edit again, the case's side
  // paths, the charge editor's "Exclude from Livescan", the property
  // window's release box, the medical screening's and the transportation
  // window's Edit). The case window then writes nothing at all:
  // not a charge by its grid's check box cells (clicked or by Space), nor a
  // disposition, victim or audit row, and offers no row to add or delete.
  void aLockRefusedIsToldOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("case window") << "case";
    // The case held elsewhere, its Edit Case Record never pressed: a
    // charge's box, or Delete Charge, is the first thing tried.
    QTest::newRow("case window, a charge's box first") << "case, box first";
    QTest::newRow("case window, Delete Charge first") << "case, delete first";
    QTest::newRow("charge editor") << "charge";
    QTest::newRow("property window") << "property";
    QTest::newRow("medical screening window") << "medical screening";
    QTest::newRow("transportation window") << "transportation";
  }
  void aLockRefusedIsToldOnce() {
    QFETCH(QString, window);
    const bool property = window == QLatin1String("property");
    const bool medical = window == QLatin1String("medical screening");
    const bool transport = window == QLatin1String("transportation");
    Editor e = editors().at(property ? 1 : 0);
    if (medical) e = editors().at(3);
    if (transport)
      e = {QStringLiteral("transportation"), TfrmKRInmRecView::tiTransportation,
           [](TfrmKRInmRecView &v) { return v.fraKRInmRecView1->fraKRGenericGrid1.view; },
           [this]() -> DataSet & { return dm().qryKRMove; }, QStringLiteral("KRMove"), [](TdtmKarrow &) {}};
    QVERIFY(!medical || e.name == QLatin1String("medical screening"));
    openView(Lack::Locked, e);
    if (QTest::currentTestFailed()) return;
    DataSet &rows = e.rows();
    QVERIFY(hasRow(rows));
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    if (property)
      own(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 0, RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', "
                         "RETOFFNAME = 'SGT. DEMO', RETOFFNO = '9001' WHERE UNIQUEKEY = :k"),
          {{"k", key}});
    RefreshAndRelocate(&rows);
    hv::test::plantForeignRecordLock(s->karrow().jail(), e.table, key);
    auto release = qScopeGuard([&] { hv::test::dropForeignRecordLock(s->karrow().jail(), e.table, key); });
    const QString stored = lockedRow(e.table, key);
    // The case's charges (with "Public" ticked and the rest not, so that
    // every box would change), dispositions and victims.
    const bool caseWindow = window.startsWith(QLatin1String("case"));
    if (caseWindow) {
      const hv::db::ParamValues theCase{{"c", rows.fieldByName(QStringLiteral("CASENO")).asString()},
                                        {"b", dm().xsKRNO}};
      QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE CASENO = :c AND BOOKNO = :b"), theCase)
                  .toInt() > 0);
      own(QStringLiteral("UPDATE KRCHARGE SET ExcludeFromLiveScan = 0, PublicRecord = 1, DV = 0, HC = 0 "
                         "WHERE CASENO = :c AND BOOKNO = :b"),
          theCase);
    }
    const auto before = snapshot();
    // The delete's question, where one is asked, is answered Yes.
    ScopedMessageResponder boxes(window == QLatin1String("case, delete first") ? QList<int>{hv::ui::mrYes}
                                                                                 : QList<int>{});
    bool opened = false, editOffered = true;
    // The window's title as it opened and as the officer leaves it: from
    // the refusal on, it says that the window only shows the record.
    QString titleAtOpen, titleAtLeave;
    // Pressed where the window still offers it.
    auto press = [](QWidget *w, hv::ui::Action *a) {
      hv::ui::Action::updateAll();
      if (!a->isEnabled()) return;
      clickButtonOf(w, a);
      QApplication::processEvents();
    };
    auto tick = [](QAbstractButton *box) {
      if (!box->isVisible() || !box->isEnabled()) return;
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
      QApplication::processEvents();
    };
    hv::test::whenModal([&](QWidget *w) {
      opened = true;
      titleAtOpen = w->windowTitle();
      if (medical) {
        auto *f = w->findChild<TfraMedicalScreeningShared *>();
        QVERIFY(f);
        for (int i = 0; i < 3; ++i)
          if (f->btnEdit->isEnabled()) {
            QTest::mouseClick(f->btnEdit, Qt::LeftButton);
            QApplication::processEvents();
          }
        editOffered = f->btnEdit->isEnabled();
      } else if (transport) {
        auto *f = w->findChild<TfraTrasportation *>();
        QVERIFY(f);
        for (int i = 0; i < 3; ++i) press(w, f->actEditMove);
        hv::ui::Action::updateAll();
        editOffered = f->actEditMove->isEnabled();
      } else if (property) {
        auto *f = w->findChild<TfraPropertyRec *>();
        QVERIFY(f);
        for (int i = 0; i < 3; ++i) {
          press(w, f->actEditRecord);
          tick(f->chkReleaseAll);
        }
        hv::ui::Action::updateAll();
        editOffered = f->actEditRecord->isEnabled() || f->chkReleaseAll->isEnabled();
      } else {
        auto *f = w->findChild<TfraCases *>();
        QVERIFY(f);
        if (window == QLatin1String("charge")) {
          hv::test::whenModal(
              [&](QWidget *charges) {
                auto *c = qobject_cast<TfrmKRCharges *>(charges);
                QVERIFY2(c, charges->metaObject()->className());
                press(charges, c->actEditChargeRecord);
                for (int i = 0; i < 3; ++i) {
                  if (c->dbchkExcludeFromLivescan->isChecked()) tick(c->dbchkExcludeFromLivescan);
                  tick(c->dbchkExcludeFromLivescan);  // ticked: the case's own box follows
                }
                sendAway(charges);
              },
              w);
          press(w, f->actViewCharge);
        } else {
          // Every check box cell of the first charge, clicked and by
          // Space, and the case's own boxes.
          hv::ui::DataGrid *grid = f->dbgCharges;
          QList<int> checkCells;
          const QList<hv::ui::DataColumn> columns = grid->columns();
          for (int c = 0; c < columns.size(); ++c)
            if (QStringList{"ExcludeFromLiveScan", "PublicRecord", "DV", "HC"}.contains(columns.at(c).fieldName))
              checkCells << c;
          QCOMPARE(checkCells.size(), 4);
          if (window == QLatin1String("case, delete first")) press(w, f->actDeleteCharge);
          for (int i = 0; i < 3; ++i) {
            if (window == QLatin1String("case")) press(w, f->actEditCaseRecord);
            for (int c : QList<int>{1} + checkCells) {
              QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                grid->visualRect(grid->model()->index(0, c)).center());
              QApplication::processEvents();
              QTest::keyClick(grid, Qt::Key_Space);
              QApplication::processEvents();
            }
            tick(f->dbchkFAD);
            tick(f->dbchkExcludeFromLivescan);
          }
        }
        hv::ui::Action::updateAll();
        editOffered = f->actEditCaseRecord->isEnabled();
        // Nor does it offer to add, import or delete a charge, disposition or
        // victim (the inmate has an arrest report to import from).
        if (caseWindow)
          for (hv::ui::Action *a : {f->actAddCharge, f->actDeleteCharge, f->actAddNewDisposition,
                                    f->actDeleteDisposition, f->actAddVictimFromMNI, f->actDeleteVictim,
                                    f->actImportArrestCharges})
            editOffered = editOffered || a->isEnabled();
      }
      titleAtLeave = w->windowTitle();
      leave(w, QStringLiteral("close button"));
      if (w->isVisible()) sendAway(w);
    });
    // The arrest reports, so that Import Arrest Charges has something to
    // offer.
    std::unique_ptr<TdtmJailArrest> arrestReports;
    if (caseWindow && !dtmJailArrest) arrestReports = std::make_unique<TdtmJailArrest>();
    clickViewButton(e.view(*view));
    QVERIFY(opened);
    int told = 0;
    for (const QString &t : boxes.texts())
      if (t.contains(QLatin1String("already being edited"))) ++told;
    QVERIFY2(told == 1, qPrintable(boxes.texts().join(QStringLiteral(" | "))));
    QCOMPARE(lockedRow(e.table, key), stored);
    // The case window wrote nothing at all: no charge, disposition, victim
    // or audit row.
    if (caseWindow) QCOMPARE(changed(before, snapshot()), QStringList());
    QVERIFY(!editOffered);
    const QString mark = QString::fromLatin1(kHeldElsewhereTitleMark);
    QVERIFY2(!titleAtOpen.isEmpty() && !titleAtOpen.endsWith(mark), qPrintable(titleAtOpen));
    QCOMPARE(titleAtLeave, titleAtOpen + mark);
    // The mark leaves the title its room on a 1024-pixel screen: the
    // window manager shortens a title that does not fit, and the booking
    // number, which ends the window's own title, went first.
    const int wide = recordview_test::TitleBarWidth(titleAtLeave);
    QVERIFY2(wide <= recordview_test::kTitleBarRoom, qPrintable(QStringLiteral("%1 px: %2").arg(wide).arg(titleAtLeave)));
  }

  // The interview in the housing questionnaire (0), the PREA one (1) or
  // the site's own form (2), as the record view opens it.
  Editor interviewOf(int form) {
    if (form == 2)
      for (const Editor &e : editors())
        if (e.name == QLatin1String("site interview form")) return e;
    return interview("interview", form == 1 ? &TfrmKRInmRecView::actDefaultClassificationInterviewPREA
                                            : &TfrmKRInmRecView::actAssessment,
                     true);
  }
  // Opens the current interview through the record view's command and the
  // Records Selection's View Record, runs `act` on its window, and leaves
  // both by Exit (the close box) and Close; false when no interview window
  // opened.
  bool withInterview(const Editor &e, const std::function<void(QDialog &)> &act) {
    bool opened = false;
    hv::test::whenModal([&](QWidget *selection) {
      hv::test::whenModal(
          [&](QWidget *w) {
            QVERIFY2(!qobject_cast<TfrmAssesSelection *>(w), w->metaObject()->className());
            opened = true;
            QApplication::processEvents();
            act(*static_cast<QDialog *>(w));
            w->close();
            if (w->isVisible()) static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
          },
          selection);
      selectionView(selection);
      QTest::mouseClick(static_cast<TfrmAssesSelection *>(selection)->btnClose, Qt::LeftButton);
      if (selection->isVisible()) static_cast<QDialog *>(selection)->QDialog::done(hv::ui::mrCancel);
    });
    clickViewButton(e.view(*view));
    return opened;
  }

  // View mode binds the booking's interviews too: the housing and the
  // PREA questionnaire opened from a record view that only shows the
  // booking show the interview only, its query held view-only, whatever
  // the officer's interview rights; so does an officer whose booking level
  // is not full access. (A released booking without the right to edit
  // released bookings does not open its interviews at all.)
  void interviewOfABookingOnlyShownIsOnlyShown_data() {
    QTest::addColumn<bool>("prea");
    QTest::addColumn<bool>("viewMode");
    QTest::newRow("view mode, housing") << false << true;
    QTest::newRow("view mode, PREA") << true << true;
    QTest::newRow("booking level LA, housing") << false << false;
  }
  void interviewOfABookingOnlyShownIsOnlyShown() {
    QFETCH(bool, prea);
    QFETCH(bool, viewMode);
    const Editor e = interviewOf(prea ? 1 : 0);
    openView(viewMode ? Lack::ViewMode : Lack::Locked, e);
    if (QTest::currentTestFailed()) return;
    if (!viewMode) dm().xsKRAccessLevel = QStringLiteral("LA");  // the interview rights stay full
    const QString key = e.rows().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString before = lockedRow(QStringLiteral("KRASSES"), key);
    bool pageEnabled = true, viewOnly = false, refused = false;
    ScopedMessageResponder boxes;
    QVERIFY(withInterview(e, [&](QDialog &w) {
      auto &f = static_cast<TfrmKRInmateAssessment &>(w);
      pageEnabled = f.pnlQuestions->isEnabled();
      viewOnly = dm().qryAsses.viewOnly();
      try {
        dm().qryAsses.edit();
      } catch (const hv::db::DbError &ex) {
        refused = ex.message().contains(QLatin1String("viewing only"));
      }
      QTest::keyClicks(f.Editor(QStringLiteral("AGENCY")), QStringLiteral("TYPED"));
    }));
    QVERIFY(!pageEnabled);
    QVERIFY(viewOnly);
    QVERIFY(refused);
    QCOMPARE(lockedRow(QStringLiteral("KRASSES"), key), before);
    QCOMPARE(boxes.texts(), QStringList());
  }

  // The interview is edited under its record lock from the moment it
  // opens. One that another workstation holds is told once as the window
  // opens; the form then only shows it: typing, ticking and scrolling
  // through it raise no further message and change nothing. A free one is
  // in edit (locked) while open, and let go when the window closes.
  void interviewHeldElsewhereIsToldOnce_data() {
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("form");
    QTest::newRow("held elsewhere, housing") << true << 0;
    QTest::newRow("held elsewhere, PREA") << true << 1;
    QTest::newRow("held elsewhere, site's form") << true << 2;
    QTest::newRow("free, housing") << false << 0;
    QTest::newRow("free, site's form") << false << 2;
  }
  void interviewHeldElsewhereIsToldOnce() {
    QFETCH(bool, held);
    QFETCH(int, form);
    const Editor e = interviewOf(form);
    openView(Lack::Locked, e);
    if (QTest::currentTestFailed()) return;
    const QString key = e.rows().fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    if (held) hv::test::plantForeignRecordLock(s->karrow().jail(), QStringLiteral("KRASSES"), key);
    auto release = qScopeGuard([&] {
      if (held) hv::test::dropForeignRecordLock(s->karrow().jail(), QStringLiteral("KRASSES"), key);
    });
    const QString before = lockedRow(QStringLiteral("KRASSES"), key);
    bool pageEnabled = !held, editing = held, viewOnly = !held, typedTaken = held;
    QStringList toldAtOpen, toldAfter;
    ScopedMessageResponder boxes;
    QVERIFY(withInterview(e, [&](QDialog &w) {
      toldAtOpen = boxes.texts();
      boxes.clear();
      auto *f = qobject_cast<TfrmKRInmateAssessment *>(&w);
      pageEnabled = f ? f->pnlQuestions->isEnabled() : !held;  // the site's form has no page of its own
      editing = dm().qryAsses.state() == hv::db::DataSetState::Edit;
      viewOnly = dm().qryAsses.viewOnly();
      if (!held) return;
      // The officer goes at it as at an editable interview.
      QWidget *field = f ? f->Editor(QStringLiteral("AGENCY")) : w.findChild<QLineEdit *>();
      QVERIFY(field);
      field->setFocus();
      QTest::keyClicks(field, QStringLiteral("TYPED"));
      auto *line = qobject_cast<QLineEdit *>(field);
      typedTaken = line && line->text().contains(QLatin1String("TYPED"));
      QCheckBox *box = f ? f->AnswerBox(QStringLiteral("M_MARRIED")) : w.findChild<QCheckBox *>();
      QVERIFY(box);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
      QTest::keyClick(box, Qt::Key_Space);
      if (f) QTest::keyClick(f->sbxAssesmentReport->viewport(), Qt::Key_PageDown);
      QApplication::processEvents();
      toldAfter = boxes.texts();
    }));
    QCOMPARE(lockedRow(QStringLiteral("KRASSES"), key), before);
    if (held) {
      QCOMPARE(toldAtOpen.size(), 1);
      QVERIFY2(toldAtOpen.first().contains(QLatin1String("WS-FRONTDESK")), qPrintable(toldAtOpen.first()));
      QCOMPARE(toldAfter, QStringList());
      QVERIFY(!pageEnabled);
      QVERIFY(!editing);
      QVERIFY(viewOnly);
      QVERIFY(!typedTaken);
      return;
    }
    QCOMPARE(toldAtOpen, QStringList());
    QVERIFY(pageEnabled);
    QVERIFY(editing);
    QVERIFY(!viewOnly);
    QVERIFY(dm().qryAsses.state() != hv::db::DataSetState::Edit);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
  }

  // The booking's view-only state binds every window the record view opens,
  // whatever rights those windows read: opened for viewing only, or
  // released without the right to edit released bookings (read when the
  // record view opens), no row of the suite changes.
  void shownOnly_data() {
    QTest::addColumn<int>("lack");
    QTest::newRow("view mode") << int(Lack::ViewMode);
    QTest::newRow("released, no right") << int(Lack::Released);
  }
  // The record view of a booking only shown, as the officer opens it.
  QString openShownOnly(Lack l) {
    if (l == Lack::Released) revokeStoredRights(QStringLiteral("KARROW"), {QStringLiteral("EDIT_RELEASED")});
    const QString book = l == Lack::Released ? releasedBook : demoBook;
    ScopedMessageResponder opening;
    view = s->open(QStringLiteral("DEMO_FA"), l == Lack::Released ? Mode::Released : Mode::ViewOnly, book);
    return view ? book : QString();
  }

  // The Attachments tab: neither Add URL nor Delete changes the booking's
  // attachments, and the attachment store itself, called past the
  // frame's buttons, refuses.
  void attachmentsOfABookingOnlyShownStayAsStored_data() { shownOnly_data(); }
  void attachmentsOfABookingOnlyShownStayAsStored() {
    QFETCH(int, lack);
    const QString book = openShownOnly(Lack(lack));
    QVERIFY(view);
    own(QStringLiteral("INSERT INTO KRAttachments (UniqueKey, AttachedToFKey, AddedByFKey, DateAdded, FileName, "
                       "Attachment) VALUES ('ROATTACHMENT0000000001', :b, '9001', '2026-12-01', 'visit-rules.url', "
                       "X'5B496E7465726E657453686F72746375745D')"),
        {{"b", book}});
    view->NavigateTabs(TfrmKRInmRecView::tiAttachments);
    QApplication::processEvents();
    TfraAttachments &frame = *view->fraKRInmRecView1->fraAttachments1;
    frame.actRefreshExecute();
    const int attachments = frame.RecordCount();
    QVERIFY(attachments >= 1);
    const auto before = snapshot();
    ScopedMessageResponder boxes;
    hv::ui::Action::updateAll();
    if (frame.tbAdd->isEnabled()) {
      hv::test::whenModal([](QWidget *w) {
        if (auto *d = qobject_cast<QInputDialog *>(w)) d->setTextValue(QStringLiteral("https://www.example.org/jail/rules"));
        static_cast<QDialog *>(w)->accept();
      });
      QTest::mouseClick(frame.tbAdd, Qt::LeftButton);
      QMenu *menu = frame.pmAddSourceMenu;
      QTRY_VERIFY(menu->isVisible());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(frame.actAddURL).center());
      QApplication::processEvents();
      if (menu->isVisible()) menu->close();
    }
    clickRowShowing(frame.wdgrAttachments, QStringLiteral("visit-rules.url"));
    hv::ui::Action::updateAll();
    if (frame.tbDelete->isEnabled()) QTest::mouseClick(frame.tbDelete, Qt::LeftButton);
    QApplication::processEvents();
    // The frame offers neither.
    QVERIFY(!frame.actAdd->isEnabled());
    QVERIFY(!frame.actAddURL->isEnabled());
    QVERIFY(!frame.actDelete->isEnabled());
    QVERIFY(!frame.actEditComments->isEnabled());
    // A path past the buttons meets the refusal below them.
    QString refusal;
    try {
      frame.dtmAttachments()->AddURLAttachment(QStringLiteral("https://www.example.org/jail/other"));
    } catch (const std::exception &e) {
      refusal = hv::ui::exceptionText(e);
    }
    QVERIFY2(refusal.contains(QLatin1String("open for viewing only")), qPrintable(refusal));
    QCOMPARE(changed(before, snapshot()), QStringList());
    QCOMPARE(frame.RecordCount(), attachments);
  }

  // The Work Log credits no days: Insert Date is not offered, and run all
  // the same it is refused with the reason.
  void workLogOfABookingOnlyShownCreditsNoDays_data() { shownOnly_data(); }
  void workLogOfABookingOnlyShownCreditsNoDays() {
    QFETCH(int, lack);
    QVERIFY(!openShownOnly(Lack(lack)).isEmpty());
    view->NavigateTabs(TfrmKRInmRecView::tiClassification);
    QApplication::processEvents();
    const auto before = snapshot();
    ScopedMessageResponder boxes;
    bool shown = false, offered = true;
    // Each dialog of Insert Date answered as the officer would: a day
    // after the booking, the first trusty status.
    auto answer = [](QWidget *w) {
      if (auto *date = qobject_cast<TfrmDateEntry *>(w)) {
        date->DateControl->setDate(QDate::currentDate());
        date->bbOK->click();
      } else if (auto *pick = qobject_cast<hv::ui::LookupDialog *>(w)) {
        QTest::mouseClick(pick->okButton(), Qt::LeftButton);
      } else {
        sendAway(w);
      }
    };
    hv::test::whenModal([&](QWidget *w) {
      auto *log = qobject_cast<TfrmWorkLog *>(w);
      if (!log) {
        sendAway(w);
        return;
      }
      shown = true;
      hv::ui::Action::updateAll();
      offered = log->actInsertDate->isEnabled() || log->actInsertDateRange->isEnabled() ||
                log->actDeleteSelectedDate->isEnabled() || log->actDeleteAll->isEnabled();
      hv::test::whenModal([&](QWidget *d) {
        hv::test::whenModal(answer, d);
        answer(d);
      }, log);
      if (log->bbInsert->isEnabled())
        QTest::mouseClick(log->bbInsert, Qt::LeftButton);
      else
        log->actInsertDateExecute();  // a path past the button
      QApplication::processEvents();
      static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrOk);
    });
    hv::ui::Action::updateAll();
    if (view->bbWorkLog->isVisible() && view->bbWorkLog->isEnabled())
      QTest::mouseClick(view->bbWorkLog, Qt::LeftButton);
    else
      view->actWorkLog->execute();  // the record view's menu
    QApplication::processEvents();
    QVERIFY(shown);
    QVERIFY(!offered);
    QCOMPARE(changed(before, snapshot()), QStringList());
    QVERIFY2(boxes.texts().join(u'\n').contains(QLatin1String("open for viewing only")), qPrintable(boxes.texts().join(u'\n')));
  }

  // Every action of the record view (its menus, its tabs' buttons and the
  // frames on them), run on every tab where it is offered, its questions
  // answered with their default and the windows it opens sent away,
  // changes no row of a booking only shown.
  void recordViewActionsWriteNothingWhenOnlyShown_data() { shownOnly_data(); }
  void recordViewActionsWriteNothingWhenOnlyShown() {
    QFETCH(int, lack);
    if (Lack(lack) == Lack::Released) giveTheReleasedBookingItsRecords();
    QVERIFY(!openShownOnly(Lack(lack)).isEmpty());
    const auto before = snapshot();
    ScopedMessageResponder boxes;
    Dismisser away(view.get());
    QSet<QAction *> ran;
    QStringList names;
    const QList<QWidget *> windowsBefore = QApplication::topLevelWidgets();
    for (int tab = 0; tab < TfrmKRInmRecView::TabCount; ++tab) {
      if (!view->fraKRInmRecView1->pgctrlInmateRecView->isTabVisible(tab)) continue;
      view->NavigateTabs(tab);
      QApplication::processEvents();
      for (const QPointer<hv::ui::Action> a : alive<hv::ui::Action>(view.get())) {
        if (!a || ran.contains(a) || !view || !view->isVisible()) continue;
        hv::ui::Action::updateAll();
        const QString text = QString(a->text()).remove(u'&');
        if (!a->isEnabled() || !a->isVisible() || isWayOut(text) || leavesTheWindow(text) ||
            leavesTheWindow(a->toolTip()))
          continue;
        ran.insert(a);
        names << text;
        a->execute();
        QApplication::processEvents();
        // Windows it left open beside the record view go.
        for (QWidget *w : QApplication::topLevelWidgets())
          if (w != view.get() && w->isVisible() && !windowsBefore.contains(w)) w->close();
      }
    }
    qInfo("%d actions run: %s", int(ran.size()), qPrintable(names.join(QStringLiteral(", "))));
    QVERIFY2(view->isVisible(), qPrintable(QStringLiteral("closed by ") + names.last()));
    QVERIFY(ran.size() > 20);
    QCOMPARE(changed(before, snapshot()), QStringList());
  }

 private:
  static bool hasRow(DataSet &ds) { return ds.active() && !ds.isEmpty(); }
};

QTEST_MAIN(TestReadOnlyEditors)
#include "test_readonlyeditors.moc"
