// Every way out of an editor window meets one decision. Each row of the
// table opens an editor through its real button on the demo booking,
// types a change and leaves by one way (its own button, Cancel, Esc, the
// close box); the stored value, the audit rows and the questions asked
// are then exactly what the window told the officer: saved with its row,
// asked, or discarded with its cancel row, never dropped without a word
// and never stored later under another row. A window joins the table with
// a driver in `drivers()` and its rows in `leavingDecidesOnce_data()`.
//
// Also here: a save that fails on a full disk (the data and the record
// locks alike) keeps the officer's values on screen and the record locked
// by the window that edits it.
#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QComboBox>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

#include "assessmenthub/fmAssesSelection.h"
#include "assessments/MedicalScreeningSharedFrame.h"
#include "assessments/fmKRInmateAssessment.h"
#include "assessments/custody/fmInitialCustody.h"
#include "assessments/suicide/fmSuiQuestions.h"
#include "record_actions/classification/assessmenthub.h"
#include "booking_data/dmKarrow.h"
#include "movement/faTrasportation.h"
#include "movement/fmKPFROM.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datetimepicker.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_details/cases/fmKRVictimsList.h"
#include "record_details/events/faEvents.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/fmEVNPerStatement.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_details/incidents/fmIncStatement.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_details/personsearch.h"
#include "record_details/property/PropertyDialogParts.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "record_details/property/PropertyReleaseDialog.h"
#include "record_details/property/PropertySwitchContainerDialog.h"
#include "record_details/property/faPropertyRec.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "foundation/forms/jailwindows.h"
#include "record_view/medicalscreeningdetail.h"
#include "record_view/recordentrypoints.h"
#include "userforms/dmUserDefForms.h"
#include "userforms/fmClassificationInterview.h"
#include "record_view/recorddetailframes.h"
#include "events_fixture.h"
#include "recordview_fixture.h"
#include "support/failingwrites.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

const QString kMark = QStringLiteral("WAYOUT");

// What one run of a window left behind.
struct Run {
  bool opened = false;
  bool closed = false;         // the window was gone at the end
  int stored = 0;              // rows holding the typed mark
  QMap<QString, int> audits;   // new audit rows by note, of the notes the driver watches
  QStringList asked;           // the questions and messages shown
  // Right after the Esc of "esc, then button": whether the window stayed,
  // the change was still pending (`pending`) and how many rows held it
  // (`storedNow`); both are given by the driver.
  bool keptByEsc = false;
  bool pendingAfterEsc = false;
  int storedAfterEsc = -1;
  std::function<bool()> pending;
  std::function<int()> storedNow;
};

// Leaves `window` by `way`: "button" (the window's own saving way out),
// "cancel" (its Cancel or Close), "esc" (Esc in the field typed into),
// "close box" (the window manager's close box and Alt+F4), or "esc, then
// button" (Esc in the field typed into, where Esc is no way out, then the
// window's own button; what Esc left is noted in `run`).
// The window's own ways are clicked by `button` and `cancel` (its buttons
// or the items of its menu bar).
void leaveBy(QWidget *window, QWidget *typedInto, const QString &way, const std::function<void()> &button,
             const std::function<void()> &cancel, Run *run = nullptr) {
  if (way == QLatin1String("button")) {
    button();
  } else if (way == QLatin1String("cancel")) {
    cancel();
  } else if (way == QLatin1String("esc")) {
    QTest::keyClick(typedInto, Qt::Key_Escape);
  } else if (way == QLatin1String("esc, then button")) {
    QVERIFY2(run && run->pending && run->storedNow, "the driver tells nothing of what Esc left");
    QTest::keyClick(typedInto, Qt::Key_Escape);
    QApplication::processEvents();
    run->keptByEsc = window->isVisible();
    run->pendingAfterEsc = run->pending();
    run->storedAfterEsc = run->storedNow();
    if (window->isVisible()) button();
  } else {
    window->close();
  }
  QApplication::processEvents();
}

void leave(QWidget *window, QWidget *typedInto, const QString &way, QAbstractButton *button, QAbstractButton *cancel,
           Run *run = nullptr) {
  auto click = [](QAbstractButton *b) {
    return [b] {
      QVERIFY(b && b->isEnabled());
      QTest::mouseClick(b, Qt::LeftButton);
    };
  };
  leaveBy(window, typedInto, way, click(button), click(cancel), run);
}

// Whether the current row of `ds` is being edited with `field` holding
// the typed mark.
bool markPending(const hv::db::DataSet &ds, const char *field) {
  return (ds.state() == hv::db::DataSetState::Edit || ds.state() == hv::db::DataSetState::Insert) &&
         ds.fieldByName(QLatin1String(field)).asString().contains(kMark);
}

// In an opened `window`: its `edit` button clicked, the mark typed into
// `field`, and the window left by `way`, every question answered `answer`.
void editAndLeave(QWidget *window, QAbstractButton *edit, QWidget *field, const QString &way, int answer,
                  QAbstractButton *button, QAbstractButton *cancel, Run &run) {
  run.opened = true;
  QTest::mouseClick(edit, Qt::LeftButton);
  field->setFocus();
  QTest::keyClicks(field, kMark);
  ScopedMessageResponder answers({answer, answer});
  leave(window, field, way, button, cancel, &run);
  run.asked = answers.texts();
}

// Clicks a top-level item of a window's menu bar.
std::function<void()> menuItem(QMenuBar *bar, QAction *action) {
  return [bar, action] {
    QVERIFY(action->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  };
}

// The audit rows of each of `notes` in the jail log of `s`.
QMap<QString, int> auditCounts(recordview_test::RecordViewSuite &s, const QStringList &notes) {
  QMap<QString, int> counts;
  for (const QString &n : notes)
    counts[n] = s.scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", n}}).toInt();
  return counts;
}

// The audit rows written of each note of `before` since it was counted.
QMap<QString, int> auditsSince(recordview_test::RecordViewSuite &s, const QMap<QString, int> &before) {
  QMap<QString, int> now = auditCounts(s, before.keys());
  for (auto it = now.begin(); it != now.end(); ++it) it.value() -= before.value(it.key());
  return now;
}

// When an `Editor` opens over `parent`: `inEditor` types and leaves,
// and `run` records that it opened and whether it closed.
template <class Editor>
void whenEditorOpens(QWidget *parent, Run &run, const std::function<void(Editor &)> &inEditor) {
  hv::test::whenModal(
      [&run, inEditor](QWidget *d) {
        auto *editor = qobject_cast<Editor *>(d);
        if (!editor) return;
        run.opened = true;
        hv::ui::Action::updateAll();
        inEditor(*editor);
        run.closed = !editor->isVisible();
        if (editor->isVisible()) editor->done(hv::ui::mrAbort);
      },
      parent);
}

using Driver = std::function<Run(const QString &way, int answer)>;

// A record of a tab of the record window on the demo booking, opened
// through `open` (the tab's View) in the record-details window, where
// `inWindow` types and leaves; `stored` counts the rows holding the change
// and `notes` are the audit notes watched.
Run fromTab(int kind, const std::function<void()> &registerFrame, const QStringList &notes,
            const std::function<void(TfrmKRInmRecView &)> &open, const std::function<void(QWidget *, Run &)> &inWindow,
            const QString &stored) {
  Run run;
  recordview_test::RecordViewSuite s;
  ScopedMessageResponder opening;
  auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
  if (!view) return run;
  registerFrame();
  view->NavigateTabs(kind);
  const QMap<QString, int> before = auditCounts(s, notes);
  run.storedNow = [&] {
    return s.scalar(stored, {{"b", s.dm().xsKRNO}, {"m", QStringLiteral("%") + kMark + u'%'}}).toInt();
  };
  hv::test::whenModal([&](QWidget *w) {
    inWindow(w, run);
    run.closed = !w->isVisible();
    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->done(hv::ui::mrAbort);
  });
  open(*view);
  run.stored = run.storedNow();
  run.audits = auditsSince(s, before);
  RegisterDetailFrame(kind, nullptr);
  view->hide();
  return run;
}

// The medical screening: Edit Medical Record, a doctor's name typed.
Run medicalScreening(const QString &way, int answer) {
  return fromTab(
      dfkMedicalScreening, RegisterMedicalScreeningDetail,
      {QStringLiteral("Save And Exit Medical Screening"), QStringLiteral("Save So Far Medical Screening")},
      [](TfrmKRInmRecView &view) {
        TfraKRInmRecView &rv = *view.fraKRInmRecView1;
        rv.fraKRGenericGrid2.view->update();
        rv.fraKRGenericGrid2.view->execute();
      },
      [&](QWidget *w, Run &run) {
        auto *f = w->findChild<TfraMedicalScreeningShared *>();
        if (!f) return;
        editAndLeave(w, f->btnEdit, f->dbedtInmateDocName, way, answer, f->btnSaveAndExit, f->btnClose, run);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME LIKE :m"));
}

// The transportation record: Edit Transportation, a city typed (nothing
// of it is audited).
Run transportation(const QString &way, int answer) {
  return fromTab(
      dfkMovement, [] {}, {},
      [](TfrmKRInmRecView &view) {
        TfraKRInmRecView &rv = *view.fraKRInmRecView1;
        rv.fraKRGenericGrid1.view->update();
        rv.fraKRGenericGrid1.view->execute();
      },
      [&](QWidget *w, Run &run) {
        auto *f = w->findChild<TfraTrasportation *>();
        if (!f) return;
        editAndLeave(w, hv::test::findButton(w, QStringLiteral("Edit Transportation")), f->edtCity, way, answer,
                     hv::test::findButton(w, QStringLiteral("Save And Exit")), f->fraMoveRecordCancelButton->bbButton,
                     run);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b AND CITY LIKE :m"));
}

// Keep From Details: the Classification tab's keep-from list, View Record
// on its first entry, the mark typed at the end of the comments. Its
// Close stores them on the entry and on the other inmate's entry about
// this one (nothing of it is audited).
Run keepFrom(const QString &way, int answer) {
  return fromTab(
      TfrmKRInmRecView::tiClassification, [] {}, {},
      [](TfrmKRInmRecView &view) {
        view.actViewKeepFromRec->update();
        [&] { QVERIFY2(view.actViewKeepFromRec->isEnabled(), "no keep-from entry on the booking"); }();
        view.actViewKeepFromRec->execute();
      },
      [&](QWidget *w, Run &run) {
        auto *d = qobject_cast<TfrmKPFROM *>(w);
        if (!d) return;
        run.opened = true;
        run.pending = [d] { return markPending(*d->dsKeepFromSelectedRecord, "KPFROM_COMMENTS"); };
        hv::ui::Action::updateAll();
        d->redKeepFromComments->setFocus();
        QTest::keyClick(d->redKeepFromComments, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d->redKeepFromComments, kMark);
        ScopedMessageResponder answers({answer, answer});
        leave(w, d->redKeepFromComments, way, d->bbClose, nullptr, &run);
        run.asked = answers.texts();
      },
      QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE (BOOKNO = :b OR KPF_BOOKNO = :b) AND KPFROM_COMMENTS LIKE :m"));
}

// The victims list: the All Victims tab's View Record, Edit on its
// first victim, a message typed.
Run victimsList(const QString &way, int answer) {
  return fromTab(
      dfkAllVictims, RegisterCaseDetailFrames,
      {QStringLiteral("Edit Victim Record"), QStringLiteral("Save Victim Record"),
       QStringLiteral("Cancel Victim Record")},
      [](TfrmKRInmRecView &view) {
        view.NavigateTabs(TfrmKRInmRecView::tiAllVictims);
        view.acViewVictimRec->update();
        [&] { QVERIFY2(view.acViewVictimRec->isEnabled(), "no victim on the booking"); }();
        view.acViewVictimRec->execute();
      },
      [&](QWidget *w, Run &run) {
        auto *list = qobject_cast<TfrmKRVictimsList *>(w);
        if (!list) return;
        run.pending = [] { return markPending(dtmKarrow->qryVictims, "MESSAGE"); };
        editAndLeave(w, list->btnEdit, list->dbmemMessage, way, answer, list->btnClose, nullptr, run);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :b AND MESSAGE LIKE :m"));
}

// The property window of the demo booking's group (the Property tab's
// View), where `inWindow` works on the frame.
Run fromPropertyWindow(const QStringList &notes, const std::function<void(QWidget *, TfraPropertyRec &, Run &)> &inWindow,
                       const QString &stored) {
  return fromTab(
      dfkProperty, RegisterPropertyDetailFrame, notes,
      [](TfrmKRInmRecView &view) {
        view.actViewProperty->update();
        view.actViewProperty->execute();
      },
      [&](QWidget *w, Run &run) {
        if (auto *f = w->findChild<TfraPropertyRec *>()) inWindow(w, *f, run);
      },
      stored);
}

// The property window: Edit Record, the receiving officer's number typed.
// Cancel (its button or Esc) of a stored group stays in the window, shown
// as stored: its Close leaves then. The close box leaves at once.
Run propertyWindow(const QString &way, int answer) {
  return fromPropertyWindow(
      {QStringLiteral("Cancel Property Record")},
      [&](QWidget *w, TfraPropertyRec &frame, Run &run) {
        TfraPropertyRec *f = &frame;
        run.opened = true;
        hv::ui::Action::updateAll();
        QTest::mouseClick(hv::test::findButton(f, QStringLiteral("&Edit Record")), Qt::LeftButton);
        f->edtRecOffNo->setFocus();
        QTest::keyClick(f->edtRecOffNo, Qt::Key_End);
        QTest::keyClicks(f->edtRecOffNo, kMark);
        hv::ui::Action::updateAll();
        ScopedMessageResponder answers({answer, answer});
        leave(w, f->edtRecOffNo, way, hv::test::findButton(f, QStringLiteral("Save And E&xit")),
              hv::test::findButton(f, QStringLiteral("&Cancel")));
        run.asked = answers.texts();
        hv::ui::Action::updateAll();
        if (way != QLatin1String("close box") && w->isVisible() &&
            dtmKarrow->qryProperty.state() == hv::db::DataSetState::Browse)
          if (QAbstractButton *close = hv::test::findButton(f, QStringLiteral("&Close")))
            QTest::mouseClick(close, Qt::LeftButton);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b AND RECOFFNO LIKE :m"));
}

// The first item of the property window's group that is neither
// released nor money, made current.
void chooseMovableItem() {
  hv::db::DataSet &items = dtmKarrow->qryPropItems;
  const int released = items.fieldByName(QStringLiteral("RELEASE")).index();
  const int cash = items.fieldByName(QStringLiteral("CASH")).index();
  int row = 0;
  while (row < items.recordCount() && (items.valueAt(row, released).toBool() || items.valueAt(row, cash).toBool()))
    ++row;
  QVERIFY2(row < items.recordCount(), "no item in the property window that may be moved");
  items.setRecNo(row);
}

// A dialog the property window opens on its chosen item by `open`, where
// `inDialog` types and leaves; the property window's Close after.
template <class Dialog>
Run fromPropertyItem(const QStringList &notes, int answer, const std::function<void(TfraPropertyRec &)> &open,
                     const std::function<void(Dialog &)> &inDialog, const QString &stored) {
  return fromPropertyWindow(
      notes,
      [&](QWidget *w, TfraPropertyRec &f, Run &run) {
        chooseMovableItem();
        if (QTest::currentTestFailed()) return;
        ScopedMessageResponder answers({answer, answer});
        hv::test::whenModal(
            [&](QWidget *d) {
              auto *dialog = qobject_cast<Dialog *>(d);
              if (!dialog) return;
              run.opened = true;
              inDialog(*dialog);
              QVERIFY2(!dialog->isVisible(), "the dialog stayed open");
              if (dialog->isVisible()) dialog->done(hv::ui::mrAbort);
            },
            w);
        hv::ui::Action::updateAll();
        open(f);
        run.asked = answers.texts();
        hv::ui::Action::updateAll();
        if (QAbstractButton *close = hv::test::findButton(&f, QStringLiteral("&Close")))
          QTest::mouseClick(close, Qt::LeftButton);
      },
      stored);
}

// The property item form: the property window's "&View Item" on an item
// not released, the description typed.
Run propertyItem(const QString &way, int answer) {
  return fromPropertyItem<TfrmPropertyAddEdit>(
      {QStringLiteral("View Property Items Record")}, answer,
      [](TfraPropertyRec &f) { QTest::mouseClick(hv::test::findButton(&f, QStringLiteral("&View Item")), Qt::LeftButton); },
      [&](TfrmPropertyAddEdit &form) {
        form.txtDescription->setFocus();
        QTest::keyClick(form.txtDescription, Qt::Key_End);
        QTest::keyClicks(form.txtDescription, kMark);
        leave(&form, form.txtDescription, way, form.btnSaveAndClose, form.btnCancel);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRPItems WHERE BOOKNO = :b AND DESCRIPTION LIKE :m"));
}

// The release dialog: the item chosen in the grid, the items menu's
// "Release Selected Items To" (Yes to its question), a name typed.
Run propertyRelease(const QString &way, int answer) {
  return fromPropertyItem<TfrmPropertyRelease>(
      {QStringLiteral("Release Property Items Record")}, answer,
      [](TfraPropertyRec &f) {
        f.grdItems->unmarkAllRows();
        f.grdItems->setRowMarked(dtmKarrow->qryPropItems.recNo(), true);
        hv::ui::Action::updateAll();
        QVERIFY(f.actReleaseSelectedItem->isEnabled());
        f.actReleaseSelectedItem->execute();
      },
      [&](TfrmPropertyRelease &dialog) {
        dialog.txtReleaseTo->setFocus();
        QTest::keyClicks(dialog.txtReleaseTo, kMark);
        leave(&dialog, dialog.txtReleaseTo, way, dialog.btnRelease, dialog.btnCancel);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRPItems WHERE BOOKNO = :b AND RELEASE = 1 AND RELEASENAME LIKE :m"));
}

// The switch-container dialog: a stored item chosen in the grid, the items
// menu's "Change Item Container", another container searched for.
Run switchContainer(const QString &way, int answer) {
  return fromPropertyItem<TfrmPropertySwitchContainer>(
      {QStringLiteral("Change Property Item Container")}, answer,
      [](TfraPropertyRec &f) {
        hv::db::DataSet &items = dtmKarrow->qryPropItems;
        QVERIFY(items.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0007")));
        f.grdItems->unmarkAllRows();
        f.grdItems->setRowMarked(items.recNo(), true);
        hv::ui::Action::updateAll();
        QVERIFY(f.actSwapContainer->isEnabled());
        f.actSwapContainer->execute();
      },
      [&](TfrmPropertySwitchContainer &dialog) {
        dialog.picker->txtSearch->setFocus();
        QTest::keyClicks(dialog.picker->txtSearch, QStringLiteral("Bag A-3"));
        leave(&dialog, dialog.picker->txtSearch, way, dialog.btnSwitch, dialog.btnCancel);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRPItems WHERE BOOKNO = :b AND PROPITEMNO = 'PROPITEM0007' "
                     "AND LOCATION = 'Bag A-3'"));
}

// The interviews of the record window's Classification tab.
enum class Interview { Housing, Prea, Site, SiteDate };

// An interview: the record window's default classification interview
// ("Escaped" ticked), its PREA version (the same) or the site's own form
// (the first of its "Classification Interview(s)" menu; the next of kin's
// name typed), each opened by the records' View on a new interview of the
// booking and left by `way`: "button" is the menu's Exit, "cancel" the
// Close button the site's form has. SiteDate is the site's form with the
// assessment date typed into its picker and not left.
Run interview(Interview kind, const QString &way, int answer) {
  Run run;
  recordview_test::RecordViewSuite s;
  TfrmAssesSelection::Install();
  const auto uninstall = qScopeGuard([] {
    RegisterShowAssessmentSelection({});
    // Its connections are those of the suite that goes now.
    delete dtmUserDefForms;
  });
  ScopedMessageResponder opening;
  auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
  if (!view) return run;
  const QString key = QStringLiteral("WAYOUTASSES00000000001");
  s.execute(QStringLiteral("INSERT INTO KRASSES (BOOKNO, ECSOID, ASSESSDATE, ASSESSTIME, UNIQUEKEY) VALUES (:b, :e, "
                           "'2026-12-01 00:00:00', '1899-12-30 08:00:00', :k)"),
            {{"b", s.dm().xsKRNO}, {"e", s.dm().xsKRMNINO}, {"k", key}});
  const QStringList notes{QStringLiteral("View Assessment Record")};
  const QMap<QString, int> before = auditCounts(s, notes);
  hv::db::DataSet &asses = s.dm().qryAsses;
  const bool byDate = kind == Interview::SiteDate;
  const bool site = kind == Interview::Site || byDate;
  const QString typedDate = QStringLiteral("11/2/2026");
  QPointer<hv::ui::DBDateTimePicker> datePicker;
  run.storedNow = [&] {
    return s.scalar(byDate ? QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE UNIQUEKEY = :k AND ASSESSDATE LIKE "
                                            "'2026-11-02%'")
                    : site ? QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE UNIQUEKEY = :k AND NOK_NAME LIKE :m")
                           : QStringLiteral("SELECT COUNT(*) FROM KRASSES WHERE UNIQUEKEY = :k AND ESCAPED = 1"),
                    {{"k", key}, {"m", QStringLiteral("%") + kMark + u'%'}})
        .toInt();
  };
  run.pending = [&] {
    // The date still shown as typed, the interview still in edit.
    if (byDate)
      return asses.state() == hv::db::DataSetState::Edit && datePicker && datePicker->lineEdit()->text() == typedDate;
    if (site) return markPending(asses, "NOK_NAME");
    return asses.state() == hv::db::DataSetState::Edit && asses.fieldByName(QStringLiteral("ESCAPED")).asBoolean();
  };
  ScopedMessageResponder answers({answer, answer});
  hv::test::whenModal([&](QWidget *w) {
    auto *hub = qobject_cast<TfrmAssesSelection *>(w);
    if (!hub) return;
    const auto leaveHub = qScopeGuard([hub] {
      if (hub->isVisible()) hub->done(hv::ui::mrCancel);
    });
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *form = qobject_cast<QDialog *>(d);
          if (!form) return;
          run.opened = true;
          if (auto *fixed = qobject_cast<TfrmKRInmateAssessment *>(d)) {
            hv::assessments::TAnswerBox *box = fixed->AnswerBox(QStringLiteral("ESCAPED"));
            QVERIFY(box);
            box->setFocus();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            leaveBy(form, box, way, menuItem(fixed->MainMenu, fixed->actExit), [] { QFAIL("no Cancel"); }, &run);
          } else {
            QVERIFY(qobject_cast<TfrmClassificationInterview *>(d));
            auto *name = form->findChild<hv::ui::DBEdit *>(QStringLiteral("edtNokName"));
            auto *bar = form->findChild<QMenuBar *>();
            auto *exit = form->findChild<QAction *>(QStringLiteral("Exit1"));
            QVERIFY(name && bar && exit);
            QWidget *typedInto = name;
            if (byDate) {
              // Typed and not left: the picker still holds the text.
              datePicker = form->findChild<hv::ui::DBDateTimePicker *>(QStringLiteral("dtpAssessDate"));
              QVERIFY(datePicker);
              typedInto = datePicker->lineEdit();
              typedInto->setFocus();
              datePicker->lineEdit()->selectAll();
              QTest::keyClicks(typedInto, typedDate);
              QCOMPARE(datePicker->lineEdit()->text(), typedDate);
            } else {
              name->setFocus();
              QTest::keyClicks(name, kMark);
            }
            // The form's own Close button, as the site designed it.
            QAbstractButton *close = hv::test::findButton(form, QStringLiteral("Close"));
            leaveBy(
                form, typedInto, way, menuItem(bar, exit),
                [close] {
                  QVERIFY(close && close->isEnabled());
                  QTest::mouseClick(close, Qt::LeftButton);
                },
                &run);
          }
          run.closed = !form->isVisible();
          if (form->isVisible()) form->done(hv::ui::mrAbort);
        },
        hub);
    hv::ui::Action::updateAll();
    QVERIFY(asses.locate(QStringLiteral("UNIQUEKEY"), key));
    hv::ui::Action::updateAll();
    QTest::mouseClick(hub->btnView, Qt::LeftButton);
  });
  view->NavigateTabs(TfrmKRInmRecView::tiClassification);
  hv::ui::Action::updateAll();
  if (site) {
    QMenu *forms = view->ClassificationInterviews1;
    [forms] { QVERIFY2(forms && !forms->actions().isEmpty(), "the site has no interview form"); }();
    if (forms && !forms->actions().isEmpty()) forms->actions().first()->trigger();
  } else {
    hv::ui::Action *open = kind == Interview::Prea ? view->actDefaultClassificationInterviewPREA : view->actAssessment;
    [open] { QVERIFY2(open->isEnabled(), "the interview command is disabled"); }();
    open->execute();
  }
  run.asked = answers.texts();
  run.stored = run.storedNow();
  run.audits = auditsSince(s, before);
  view->hide();
  return run;
}

// The custody classification: the record window's Custody Assessment,
// the records' View on a classification of the booking, "Sentenced"
// ticked.
Run custody(const QString &way, int answer) {
  Run run;
  recordview_test::RecordViewSuite s;
  TfrmAssesSelection::Install();
  const auto uninstall = qScopeGuard([] { RegisterShowAssessmentSelection({}); });
  const QString key = QStringLiteral("WAYOUTCUSTODY000000001");
  s.execute(QStringLiteral("INSERT INTO KRCUSTODYASSESS (UNIQUEKEY, CUSTASSESSDATETIME, BOOKNO, MNINO, "
                           "CLASSIFICATIONTYPE, SENTENCED) VALUES (:k, '2026-12-01 09:00:00', :b, :e, 'I', 0)"),
            {{"k", key}, {"b", s.demoBooking()},
             {"e", s.scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", s.demoBooking()}})}});
  ScopedMessageResponder opening;
  auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
  if (!view) return run;
  const QMap<QString, int> before = auditCounts(
      s, {QStringLiteral("Save and Exit (Custody Classification)"), QStringLiteral("Cancel (Custody Classification)")});
  // What the officer left behind: measured when the window is left, or,
  // for a window kept open, before the test leaves it.
  auto measure = [&] {
    run.stored = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRCUSTODYASSESS WHERE UNIQUEKEY = :k AND SENTENCED = 1"),
                          {{"k", key}})
                     .toInt();
    run.audits = auditsSince(s, before);
  };
  ScopedMessageResponder answers({answer, answer});
  bool keptOpen = false;
  hv::test::whenModal(
      [&](QWidget *w) {
        auto *hub = qobject_cast<TfrmAssesSelection *>(w);
        if (!hub) return;
        const auto leaveHub = qScopeGuard([hub] {
          if (hub->isVisible()) hub->done(hv::ui::mrCancel);
        });
        whenEditorOpens<TfrmInitialCustody>(hub, run, [&](TfrmInitialCustody &form) {
          auto *sentenced = form.findChild<QAbstractButton *>(QStringLiteral("dbchkSENTENCED"));
          QVERIFY(sentenced);
          sentenced->setFocus();
          QTest::mouseClick(sentenced, Qt::LeftButton, {}, QPoint(8, sentenced->height() / 2));
          hv::ui::Action::updateAll();
          leave(&form, sentenced, way, form.bbSaveAndExit, form.bbCancel);
          run.asked = answers.texts();
          if (!form.isVisible()) return;
          // Kept open by a No: the test leaves by Cancel and Yes.
          keptOpen = true;
          measure();
          QVERIFY2(s.dm().qryKRCUSTODYASSESS.fieldByName(QStringLiteral("SENTENCED")).asBoolean(),
                   "the change is gone from the window kept open");
          ScopedMessageResponder leaving({hv::ui::mrYes});
          QTest::mouseClick(form.bbCancel, Qt::LeftButton);
        });
        hv::ui::Action::updateAll();
        QVERIFY(s.dm().qryKRCUSTODYASSESS.locate(QStringLiteral("UNIQUEKEY"), key));
        hv::ui::Action::updateAll();
        QTest::mouseClick(hub->btnView, Qt::LeftButton);
      },
      view.get());
  view->actCustodyAssessment->execute();
  if (keptOpen)
    run.closed = false;
  else
    measure();
  view->hide();
  return run;
}

// The suicide test window of the demo booking, opened by the record
// window's Suicide Test: "New Suicide Test" and the first template, or,
// with `browse`, "View Previous Test Results". `prepare` readies the
// booking, `inWindow` types and leaves; `measure` notes what the officer
// left behind when the window is left, or, for a window kept open by a
// No, before the test leaves it by Exit and Yes.
Run fromSuicideTest(bool browse, int answer, const std::function<void(recordview_test::RecordViewSuite &)> &prepare,
                    const std::function<void(TfrmSuiQuestions &)> &inWindow,
                    const std::function<void(recordview_test::RecordViewSuite &, Run &)> &measure) {
  Run run;
  recordview_test::RecordViewSuite s;
  ScopedMessageResponder opening;
  auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
  if (!view) return run;
  s.dm().xsSuicideTestAccess = QStringLiteral("FA");
  prepare(s);
  ScopedMessageResponder answers({answer, answer});
  bool keptOpen = false;
  auto onWindow = [&](TfrmSuiQuestions &form) {
    inWindow(form);
    run.asked = answers.texts();
    if (!form.isVisible()) return;
    keptOpen = true;
    measure(s, run);
    ScopedMessageResponder leaving({hv::ui::mrYes});
    QTest::mouseClick(form.bbExit, Qt::LeftButton);
  };
  hv::test::whenModal(
      [&](QWidget *choice) {
        if (browse) {
          whenEditorOpens<TfrmSuiQuestions>(choice, run, onWindow);
        } else {
          hv::test::whenModal(
              [&](QWidget *d) {
                auto *options = qobject_cast<TfrmCFGSuicTestOptions *>(d);
                if (!options) return;
                whenEditorOpens<TfrmSuiQuestions>(options, run, onWindow);
                options->cbTemplate->pick(0);
                QTest::mouseClick(options->bbOK, Qt::LeftButton);
                if (options->isVisible()) options->done(hv::ui::mrAbort);
              },
              choice);
        }
        QAbstractButton *pick = hv::test::findButton(
            choice, browse ? QStringLiteral("View Previous Test Results") : QStringLiteral("New Suicide Test"));
        QVERIFY(pick);
        QTest::mouseClick(pick, Qt::LeftButton);
        if (auto *dialog = qobject_cast<QDialog *>(choice); dialog && dialog->isVisible()) dialog->done(hv::ui::mrAbort);
      },
      view.get());
  view->actSuicideTest->update();
  view->actSuicideTest->execute();
  if (keptOpen)
    run.closed = false;
  else
    measure(s, run);
  view->hide();
  return run;
}

const QStringList kSuicideNotes{QStringLiteral("Start (Suicide Test)"), QStringLiteral("Finish (Suicide Test)")};

// An older unfinished run of the demo booking, the first row of its test
// history.
const QString kOlderRun = QStringLiteral("WAYOUTOLDERSUICIDERUN1");
void addOlderRun(recordview_test::RecordViewSuite &s) {
  s.execute(QStringLiteral("INSERT INTO KRSUISUM (BOOKNO, ECSOID, SUIC_ID, SURVEYDATE, SURVEYTIMESTART, HIGH_RISK, "
                           "UNIQUEKEY) SELECT BOOKNO, ECSOID, 3, '2026-01-05 00:00:00', '1899-12-30 08:00:00', 0, :k "
                           "FROM KARROW WHERE BOOKNO = :b"),
            {{"b", s.demoBooking()}, {"k", kOlderRun}});
}

// The suicide test: a new test, Start, Yes to the first question and a
// comment typed; with `olderClicked`, an older unfinished run is then
// clicked in the test history. `stored` counts the answer stored with its
// comment and the runs finished.
Run suicideTest(bool olderClicked, const QString &way, int answer) {
  QMap<QString, int> before;
  int finishedBefore = 0;
  auto finished = [](recordview_test::RecordViewSuite &s) {
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE BOOKNO = :b AND SURVEYTIMEEND IS NOT NULL"),
                    {{"b", s.demoBooking()}})
        .toInt();
  };
  return fromSuicideTest(
      false, answer,
      [&](recordview_test::RecordViewSuite &s) {
        if (olderClicked) addOlderRun(s);
        before = auditCounts(s, kSuicideNotes);
        finishedBefore = finished(s);
      },
      [&](TfrmSuiQuestions &form) {
        QTest::mouseClick(form.bbStart, Qt::LeftButton);
        QTest::mouseClick(form.rbYes, Qt::LeftButton);
        form.dbmmoComments->setFocus();
        QTest::keyClicks(form.dbmmoComments, kMark);
        if (olderClicked) {
          hv::db::DataSet &history = dtmKarrow->qrySuiSummary;
          QVERIFY(history.locate(QStringLiteral("UNIQUEKEY"), kOlderRun));
          QAbstractItemView *grid = form.dbgrdHistory;
          const QRect cell = grid->visualRect(grid->model()->index(history.recNo(), 0));
          QVERIFY(history.locate(QStringLiteral("UNIQUEKEY"), form.RunKey()));
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
          QCOMPARE(history.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), kOlderRun);
        }
        form.rbYes->setFocus();
        hv::ui::Action::updateAll();
        leave(&form, form.rbYes, way, form.bbExit, nullptr);
        if (form.isVisible())
          QVERIFY2(form.rbYes->isChecked() && form.dbmmoComments->toPlainText().contains(kMark),
                   "the answer is gone from the window kept open");
      },
      [&](recordview_test::RecordViewSuite &s, Run &run) {
        run.stored = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuRRes WHERE BOOKNO = :b AND ANSWER = 1 AND "
                                             "COMMENTS LIKE :m"),
                              {{"b", s.demoBooking()}, {"m", QStringLiteral("%") + kMark + u'%'}})
                         .toInt() +
                     finished(s) - finishedBefore;
        run.audits = auditsSince(s, before);
      });
}

// The suicide test on an older unfinished run of the booking, the first
// row of the test history: a comment typed (the comments take none
// before Start) and the window left before any Start. `stored` is 1 when
// the older run was stamped finished by an officer.
Run suicideOlderRun(bool browse, const QString &way, int answer) {
  const QString &key = kOlderRun;
  QMap<QString, int> before;
  return fromSuicideTest(
      browse, answer,
      [&](recordview_test::RecordViewSuite &s) {
        addOlderRun(s);
        before = auditCounts(s, kSuicideNotes);
      },
      [&](TfrmSuiQuestions &form) {
        QCOMPARE(dtmKarrow->qrySuiSummary.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
        form.dbmmoComments->setFocus();
        QTest::keyClicks(form.dbmmoComments, kMark);
        QVERIFY2(!form.dbmmoComments->toPlainText().contains(kMark), "the comments took a comment before Start");
        hv::ui::Action::updateAll();
        leave(&form, form.dbmmoComments, way, form.bbExit, nullptr);
      },
      [&](recordview_test::RecordViewSuite &s, Run &run) {
        run.stored = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuiSum WHERE UNIQUEKEY = :k AND SURVEYTIMEEND IS "
                                             "NOT NULL AND CompletedByNo IS NOT NULL"),
                              {{"k", key}})
                         .toInt() +
                     s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRSuRRes WHERE BOOKNO = :b AND COMMENTS LIKE :m"),
                              {{"b", s.demoBooking()}, {"m", QStringLiteral("%") + kMark + u'%'}})
                         .toInt();
        run.audits = auditsSince(s, before);
      });
}

// The event person statement: Edit Record on the event, the person's
// Statement, Edit, a line typed; after the editor the event window is
// left by its Cancel.
Run eventPersonStatement(const QString &way, int answer) {
  Run run;
  events_test::EventSuite s;
  const QString key = s.addEvent();
  s.addPerson(key, QStringLiteral("I"), QStringLiteral("MNI-DOE"), QStringLiteral("DOE"), QStringLiteral("JOHN"),
              {{"LINKTOEVN", "EVN0001"}});
  s.selectEvent(key);
  const QStringList notes{QStringLiteral("Update Event Person Statement"), QStringLiteral("Save and Exit"),
                          QStringLiteral("Save And Exit")};
  QMap<QString, int> before;
  for (const QString &n : notes) before[n] = s.audits(n);
  ScopedMessageResponder answers({answer, answer, answer, answer});
  s.openEvent([&](TfraEvents &f, TfrmDetails &w) {
    QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
    hv::db::DataSet *ds = f.dgrdEVNPer->dataSet();
    QVERIFY(ds->locate(QStringLiteral("PERECSOID"), QStringLiteral("MNI-DOE")));
    const QRect cell = f.dgrdEVNPer->visualRect(f.dgrdEVNPer->model()->index(ds->recNo(), 3));
    QTest::mouseClick(f.dgrdEVNPer->viewport(), Qt::LeftButton, {}, cell.center());
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *editor = qobject_cast<TfrmEVNPerStatement *>(d);
          if (!editor) return;
          run.opened = true;
          QTest::mouseClick(editor->btnEdit, Qt::LeftButton);
          QTest::keyClicks(editor->reStatement, kMark);
          leave(editor, editor->reStatement, way, editor->btnSaveExit, nullptr);
          run.closed = !editor->isVisible();
          if (editor->isVisible()) editor->done(hv::ui::mrAbort);
        },
        &w);
    QTest::mouseClick(f.pbIncState, Qt::LeftButton);
    QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
  });
  run.asked = answers.texts();
  run.stored = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KREVNPER WHERE STATEMENT LIKE :m"),
                        {{"m", QStringLiteral("%") + kMark + u'%'}})
                   .toInt();
  for (const QString &n : notes) run.audits[n] = s.audits(n) - before[n];
  return run;
}

// The event window: Edit Record, "Use of Force Involved" ticked.
Run eventWindow(const QString &way, int answer) {
  Run run;
  events_test::EventSuite s;
  const QString key = s.addEvent();
  s.selectEvent(key);
  const QStringList notes{QStringLiteral("Save and Exit"), QStringLiteral("Save So Far")};
  QMap<QString, int> before;
  for (const QString &n : notes) before[n] = s.audits(n);
  s.openEvent([&](TfraEvents &f, TfrmDetails &w) {
    run.opened = true;
    QTest::mouseClick(f.bbEdtEvent, Qt::LeftButton);
    f.chkUseOfForce->setFocus();
    QTest::mouseClick(f.chkUseOfForce, Qt::LeftButton);
    ScopedMessageResponder answers({answer, answer});
    leave(&w, f.chkUseOfForce, way, f.bbSaveAndExit, f.bbEXIT);
    run.asked = answers.texts();
    run.closed = !w.isVisible();
  });
  run.stored =
      s.scalar(QStringLiteral("SELECT COUNT(*) FROM KREVENT WHERE UNIQUEKEY = :k AND USEOFFORCE = 1"), {{"k", key}}).toInt();
  for (const QString &n : notes) run.audits[n] = s.audits(n) - before[n];
  return run;
}

// An editor opened from a list of the event window: the event's
// `listButton` opens the list `List`, whose `openButton` opens the editor
// `Editor`, where `inEditor` types and leaves; the list is closed and the
// event window left by its Cancel afterwards. `stored` counts the rows of
// the booking (:b) holding the mark (:m); `prepare` adds what the event
// needs before it is opened.
template <class List, class Editor>
Run fromEventList(QPushButton *TfraEvents::*listButton, QPushButton *List::*openButton, const QStringList &notes,
                  int answer, const std::function<void(Editor &, Run &)> &inEditor, const QString &stored,
                  const std::function<void(events_test::EventSuite &, const QString &)> &prepare = {}) {
  Run run;
  events_test::EventSuite s;
  const QString key = s.addEvent();
  s.selectEvent(key);
  if (prepare) prepare(s, key);
  QMap<QString, int> before;
  for (const QString &n : notes) before[n] = s.audits(n);
  run.storedNow = [&] { return s.scalar(stored, {{"b", s.book()}, {"m", QStringLiteral("%") + kMark + u'%'}}).toInt(); };
  ScopedMessageResponder answers({answer, answer});
  s.openEvent([&](TfraEvents &f, TfrmDetails &w) {
    hv::test::whenModal(
        [&](QWidget *d) {
          if (auto *list = qobject_cast<List *>(d)) {
            hv::test::whenModal(
                [&](QWidget *e) {
                  auto *ed = qobject_cast<Editor *>(e);
                  if (!ed) return;
                  run.opened = true;
                  inEditor(*ed, run);
                  run.closed = !ed->isVisible();
                  if (ed->isVisible()) ed->done(hv::ui::mrAbort);
                },
                list);
            QTest::mouseClick(list->*openButton, Qt::LeftButton);
          }
          if (auto *dialog = qobject_cast<QDialog *>(d); dialog && dialog->isVisible()) dialog->done(hv::ui::mrAbort);
        },
        &w);
    QTest::mouseClick(f.*listButton, Qt::LeftButton);
    QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
  });
  run.asked = answers.texts();
  run.stored = run.storedNow();
  for (const QString &n : notes) run.audits[n] = s.audits(n) - before[n];
  return run;
}

// A new minor infraction warning: the event window's warnings list, Add,
// a location typed.
Run newWarning(const QString &way, int answer) {
  return fromEventList<TfrmTicketSelection, TfrmMinorWarning>(
      &TfraEvents::bbViewOrPrintTickets, &TfrmTicketSelection::btnAdd,
      {QStringLiteral("Save and Exit (Minor Infraction Warning)"),
       QStringLiteral("Close/Save changes (Minor Infraction Warning)"),
       QStringLiteral("Cancel (Minor Infraction Warning)"), QStringLiteral("Add Ticket Record")},
      answer,
      [&](TfrmMinorWarning &ed, Run &) {
        ed.dbeLocation->setFocus();
        ed.dbeLocation->selectAll();
        QTest::keyClicks(ed.dbeLocation, kMark);
        hv::ui::Action::updateAll();
        leave(&ed, ed.dbeLocation, way, ed.btnSaveAndExit, ed.btnClose);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRTICKET WHERE BOOKNO = :b AND LOCATION LIKE :m"));
}

// The open demo incident's form, shown as the incident module shows it,
// where `inForm` works and leaves; `stored` counts the rows of the incident
// (:n) holding the mark (:m).
Run fromIncident(const QStringList &notes, const std::function<void(TfrmKRIncident &, Run &)> &inForm,
                 const QString &stored) {
  Run run;
  events_test::EventSuite s;
  RegisterIncidentScreens();
  const QString incidentNo = QStringLiteral("JIN26000001");
  s.rv().signIn(QStringLiteral("DEMO_FA"));
  TdtmKRIncident &inc = KRIncident();
  inc.xsUserName = QStringLiteral("DEMO_FA");
  inc.xsAccessLevel = QStringLiteral("FA");
  inc.xsIncidentNo = incidentNo;
  inc.xbViewOnly = false;
  inc.xsFacilityCode = s.dm().xsFacilityID;
  SetParamsAndOpen(&inc.tblIncide, QStringLiteral("INCIDENTNO"), incidentNo);
  QMap<QString, int> before;
  for (const QString &n : notes) before[n] = s.audits(n);
  run.storedNow = [&] {
    return s.scalar(stored, {{"n", incidentNo}, {"m", QStringLiteral("%") + kMark + u'%'}}).toInt();
  };
  {
    TfrmKRIncident form(inc);
    form.show();
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    inForm(form, run);
  }
  run.stored = run.storedNow();
  for (const QString &n : notes) run.audits[n] = s.audits(n) - before[n];
  TdtmKRIncident::RegisterIncidentForm(nullptr);
  RegisterViewIncidentFromEvent(nullptr);
  return run;
}

// Clicks the form's Exit (the way out the form keeps, in its menu).
void exitIncident(TfrmKRIncident &form) {
  hv::ui::Action::updateAll();
  if (form.isVisible()) menuItem(form.mnuMain, form.actExit)();
}

// An editor of the open demo incident: the form's `page`, its `openButton`
// opens `Editor`, where `inEditor` types and leaves; the form's Exit after.
template <class Editor>
Run fromIncidentPage(QWidget *TfrmKRIncident::*page, hv::ui::ActionButton *TfrmKRIncident::*openButton,
                     const QStringList &notes, int answer, const std::function<void(Editor &)> &inEditor,
                     const QString &stored) {
  return fromIncident(
      notes,
      [&](TfrmKRIncident &form, Run &run) {
        form.pgcIncident->setCurrentWidget(form.*page);
        ScopedMessageResponder answers({answer, answer});
        whenEditorOpens<Editor>(&form, run, inEditor);
        QTest::mouseClick(form.*openButton, Qt::LeftButton);
        exitIncident(form);
        run.asked = answers.texts();
      },
      stored);
}

// The incident statement: the open demo incident's form, its Persons
// page, Statement, Edit, a line typed.
Run incidentStatement(const QString &way, int answer) {
  return fromIncidentPage<TfrmIncStatement>(
      &TfrmKRIncident::tsPersons, &TfrmKRIncident::btnStatement, {QStringLiteral("Edit Statement Person Involved")},
      answer,
      [&](TfrmIncStatement &editor) {
        QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
        QTest::keyClick(editor.reStatement, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor.reStatement, kMark);
        leave(&editor, editor.reStatement, way, editor.btnClose, nullptr);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND STATEMENT LIKE :m"));
}

// The incident persons dialog: the open demo incident's form, its
// Persons page, Add, the kind `kind` chosen ("Inmate", "Officer" or
// "Visitor"); its Ok searches, where a person of that kind who is not
// on the incident is picked: an inmate other than the incident's own,
// officer 9004, the first visitor.
Run incidentPersons(const QString &kind, const QString &way, int answer) {
  const QString stored =
      kind == QLatin1String("Officer")
          ? QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERECSOID = '9004' AND :m <> ''")
      : kind == QLatin1String("Visitor")
          ? QStringLiteral("SELECT COUNT(*) FROM KRINCPER WHERE INCIDENTNO = :n AND PERSONTYPE = 'V' AND :m <> ''")
          // The demo incident holds one inmate, its own.
          : QStringLiteral("SELECT COUNT(*) - 1 FROM KRINCPER WHERE INCIDENTNO = :n AND PERSONTYPE = 'I' AND :m <> ''");
  return fromIncidentPage<TfrmPersonsSelection>(
      &TfrmKRIncident::tsPersons, &TfrmKRIncident::btnAddPerson,
      {QStringLiteral("Add Persons Involved"), QStringLiteral("Cancel Add Persons Involved")}, answer,
      [&](TfrmPersonsSelection &dialog) {
        QRadioButton *choice = kind == QLatin1String("Officer")   ? dialog.rbOfficer
                               : kind == QLatin1String("Visitor") ? dialog.rbVisitor
                                                                  : dialog.rbInmate;
        QTest::mouseClick(choice, Qt::LeftButton);
        choice->setFocus();
        hv::test::whenModal(
            [&kind](QWidget *w) {
              auto *search = qobject_cast<TwwPersonSearchDlg *>(w);
              if (!search) return;
              if (kind == QLatin1String("Officer")) {
                search->cboSearchBy->setCurrentIndex(search->cboSearchBy->findData(QStringLiteral("PERNO")));
                QTest::keyClicks(search->edtSearch, QStringLiteral("9004"));
              } else if (kind == QLatin1String("Inmate")) {
                hv::db::DataSet *list = search->grid->dataSet();
                const QString own = KRIncident().tblIncide.fieldByName(QStringLiteral("ECSOID")).asString();
                list->first();
                while (!list->eof() && list->fieldByName(QStringLiteral("ECSOID")).asString() == own) list->next();
                if (list->eof()) {
                  QTest::mouseClick(search->btnCancel, Qt::LeftButton);
                  QFAIL("no other inmate to pick");
                }
              }
              QTest::mouseClick(search->btnOK, Qt::LeftButton);
            },
            &dialog);
        leave(&dialog, choice, way, dialog.btnOk, dialog.btnCancel);
      },
      stored);
}

// The incident form: Edit, the short description typed.
Run incidentForm(const QString &way, int answer) {
  return fromIncident(
      {QStringLiteral("Approve Incident Report"), QStringLiteral("Unapprove Incident Report")},
      [&](TfrmKRIncident &form, Run &run) {
        run.opened = true;
        menuItem(form.mnuMain, form.actEdit)();
        form.edtShortDesc->setFocus();
        QTest::keyClick(form.edtShortDesc, Qt::Key_End);
        QTest::keyClicks(form.edtShortDesc, kMark);
        hv::ui::Action::updateAll();
        ScopedMessageResponder answers({answer, answer});
        run.pending = [&form] { return markPending(form.dm().tblIncide, "SHORTDESC"); };
        leaveBy(&form, form.edtShortDesc, way, menuItem(form.mnuMain, form.actExit), [] { QFAIL("no Cancel"); }, &run);
        run.asked = answers.texts();
        run.closed = !form.isVisible();
      },
      QStringLiteral("SELECT COUNT(*) FROM KRINCIDE WHERE INCIDENTNO = :n AND SHORTDESC LIKE :m"));
}

// The incident narrative: the form's Narrative page, the first
// narrative's View, Edit Narrative, a line typed.
Run incidentNarrative(const QString &way, int answer) {
  return fromIncidentPage<TfrmKRIncNarrative>(
      &TfrmKRIncident::tsNarrative, &TfrmKRIncident::btnViewNarrative,
      {QStringLiteral("Save/Done Narrative"), QStringLiteral("Save So Far Narrative")}, answer,
      [&](TfrmKRIncNarrative &editor) {
        QTest::mouseClick(editor.btnEdit, Qt::LeftButton);
        editor.reNarrative->setFocus();
        QTest::keyClick(editor.reNarrative, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor.reNarrative, kMark);
        hv::ui::Action::updateAll();
        leave(&editor, editor.reNarrative, way, editor.btnSaveDone, editor.btnClose);
      },
      QStringLiteral("SELECT COUNT(*) FROM krinc_nar WHERE incidentno = :n AND narrative LIKE :m"));
}

// The disciplinary report editor: the event's "&Disciplinary Forms", the
// stored report's View/Edit, the agency typed.
Run disciplinaryReport(const QString &way, int answer) {
  return fromEventList<TfrmKRDISPLN, TfrmKRDISPLNedit>(
      &TfraEvents::bbDisciplinaryForms, &TfrmKRDISPLN::btnEdit,
      {QStringLiteral("Save and Exit (Disciplinary Report)"), QStringLiteral("Save So Far (Disciplinary Report)"),
       QStringLiteral("Cancel (Disciplinary Report)")},
      answer,
      [&](TfrmKRDISPLNedit &ed, Run &run) {
        auto *agency = ed.findChild<QWidget *>(QStringLiteral("dbeAGENCY"));
        QVERIFY(agency);
        agency->setFocus();
        QTest::keyClicks(agency, kMark);
        run.pending = [] { return markPending(dtmKarrow->qryKRDispln, "AGENCY"); };
        leaveBy(&ed, agency, way, menuItem(ed.mmMain, ed.SaveAndExit1), menuItem(ed.mmMain, ed.EXIT1), &run);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRDISPLN WHERE BOOKNO = :b AND AGENCY LIKE :m"),
      [](events_test::EventSuite &s, const QString &key) {
        s.execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INCIDENT_DATE, "
                                 "INCIDENT_TIME, AGENCY, UNIQUEKEY) SELECT 'DSP0001', 1, EVENTNO, :b, :p, "
                                 "'2026-12-01 00:00:00', '1899-12-30 08:00:00', 'COUNTY', 'WAYOUTDISPLN0000000001' "
                                 "FROM KREVENT WHERE UNIQUEKEY = :k"),
                  {{"b", s.book()}, {"p", s.person()}, {"k", key}});
      });
}

// An open case of the demo booking without charges, offense number
// "OFF-1"; its key.
QString addOpenCase(recordview_test::RecordViewSuite &s) {
  const QString book = s.demoBooking();
  const QString person = s.scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
  const QString caseKey = QStringLiteral("WAYOUTCASEKEY000000092");
  s.execute(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, "
                           "COURTCASENUM, OBTS, TransmitStatusKey, BONDLEO, BONDLEOAMOUNT, BONDJUD, "
                           "BONDJUDGEAMOUNT, OFFENSENO, UNIQUEKEY) VALUES ('CASE0092', 92, :b, :e, 1, 0, 0, 'FEL', "
                           "'CC-2', 'OBTS2', 1, 0, 0, 0, 0, 'OFF-1', :k)"),
            {{"b", book}, {"e", person}, {"k", caseKey}});
  return caseKey;
}

// A charge of the case of addOpenCase, counts 1.
void addCharge(recordview_test::RecordViewSuite &s) {
  s.execute(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, CASENO, BOOKNO, ECSOID, FSN, FSDESC, COUNTS, "
                           "BONDCHARGEAMOUNT, PublicRecord, UNIQUEKEY) SELECT 'CHRG0001', 1, CASENO, BOOKNO, ECSOID, "
                           "'810.02', 'BURGLARY', 1, 0, 1, 'WAYOUTCHARGE0000000001' FROM KRCASE WHERE CASENO = "
                           "'CASE0092'"));
}


// The case added by addOpenCase, opened by the Cases tab's View Record,
// where `inWindow` works and leaves. `stored` counts the rows
// of the booking (:b) holding the mark (:m).
Run fromCaseWindow(const QStringList &notes, const std::function<void(QWidget *, TfraCases &, Run &)> &inWindow,
                   const QString &stored, bool withCharge = false,
                   const std::function<void(recordview_test::RecordViewSuite &)> &moreRows = {}) {
  Run run;
  recordview_test::RecordViewSuite s;
  RegisterCaseDetailFrames();
  const auto unregister = qScopeGuard([] {
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
  });
  const QString book = s.demoBooking();
  const QString caseKey = addOpenCase(s);
  if (withCharge) addCharge(s);
  if (moreRows) moreRows(s);
  ScopedMessageResponder opening;
  auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
  if (!view) return run;
  view->NavigateTabs(dfkCase);
  const QMap<QString, int> before = auditCounts(s, notes);
  run.storedNow = [&] { return s.scalar(stored, {{"b", book}}).toInt(); };
  hv::test::whenModal([&](QWidget *w) {
    const auto leaveWindow = qScopeGuard([w] {
      if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->done(hv::ui::mrAbort);
    });
    auto *f = w->findChild<TfraCases *>();
    if (!f) return;
    hv::ui::Action::updateAll();
    inWindow(w, *f, run);
  });
  [&] { QVERIFY(s.dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), caseKey)); }();
  hv::ui::Action::updateAll();
  QTest::mouseClick(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, Qt::LeftButton);
  QApplication::processEvents();
  run.stored = run.storedNow();
  run.audits = auditsSince(s, before);
  view->hide();
  return run;
}

// The case window: Edit Case Record, the offense number typed. Its Close
// button reads "&Cancel" while the case is edited.
Run caseWindow(const QString &way, int answer) {
  return fromCaseWindow(
      {QStringLiteral("Save Case Record - Case Record Window"), QStringLiteral("Cancel Case Record - Case Record Window")},
      [&](QWidget *w, TfraCases &f, Run &run) {
        run.opened = true;
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
        f.dbedtOffenseNo->setFocus();
        QTest::keyClick(f.dbedtOffenseNo, Qt::Key_End);
        QTest::keyClicks(f.dbedtOffenseNo, kMark);
        hv::ui::Action::updateAll();
        ScopedMessageResponder answers({answer, answer});
        leave(w, f.dbedtOffenseNo, way, f.btnSaveAndExit, f.fraJailCloseCancelBtn->bbButton);
        run.asked = answers.texts();
        run.closed = !w->isVisible();
      },
      QStringLiteral("SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :b AND OFFENSENO LIKE '%") + kMark +
          QStringLiteral("%'"));
}

// A memo editor of the case window: Edit Case Record, the page `page`
// (its index), a line typed into `memo` (the column `field` of the
// current row of `rows`, stored in `table`); `notes` are the audit notes
// watched and `moreRows` adds the rows the page shows.
Run caseMemo(int page, hv::ui::DBMemo *TfraCases::*memo, const char *field, const QString &way, int answer,
             const char *table = "KRCASE", hv::db::DataSet &(*rows)() = [] () -> hv::db::DataSet & {
               return dtmKarrow->qryCases;
             },
             const QStringList &notes = {QStringLiteral("Save Case Record - Case Record Window"),
                                         QStringLiteral("Cancel Case Record - Case Record Window")},
             const std::function<void(recordview_test::RecordViewSuite &)> &moreRows = {}) {
  return fromCaseWindow(
      notes,
      [&](QWidget *w, TfraCases &f, Run &run) {
        run.opened = true;
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
        f.pgctrlCaseRecordEdit->setCurrentIndex(page);
        // Focus moves (and the frame hears of it) in the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        hv::ui::DBMemo *m = f.*memo;
        m->setFocus();
        QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(m, kMark);
        hv::ui::Action::updateAll();
        QVERIFY2(QApplication::focusWidget() == m, "the memo has no focus");
        run.pending = [field, rows] { return markPending(rows(), field); };
        ScopedMessageResponder answers({answer, answer});
        leave(w, m, way, f.btnSaveAndExit, f.fraJailCloseCancelBtn->bbButton, &run);
        run.asked = answers.texts();
        run.closed = !w->isVisible();
      },
      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b AND %2 LIKE '%")
              .arg(QLatin1String(table), QLatin1String(field)) +
          kMark + QStringLiteral("%'"),
      false, moreRows);
}

void addDisposition(recordview_test::RecordViewSuite &s);

// The case window's disposition: Edit Case Record, the Disposition page,
// the mark typed into its description (a field, not a memo).
Run caseDisposition(const QString &way, int answer) {
  return fromCaseWindow(
      {QStringLiteral("Save Case Record - Case Record Window"), QStringLiteral("Cancel Case Record - Case Record Window"),
       QStringLiteral("Save Disposition: HEARING SET") + kMark + QStringLiteral(" - Case Record Window"),
       QStringLiteral("Cancel Disposition Record - Case Record Window")},
      [&](QWidget *w, TfraCases &f, Run &run) {
        run.opened = true;
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
        f.pgctrlCaseRecordEdit->setCurrentIndex(3);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        f.dbedtDispoDesc->setFocus();
        QTest::keyClick(f.dbedtDispoDesc, Qt::Key_End);
        QTest::keyClicks(f.dbedtDispoDesc, kMark);
        hv::ui::Action::updateAll();
        ScopedMessageResponder answers({answer, answer});
        leave(w, f.dbedtDispoDesc, way, f.btnSaveAndExit, f.fraJailCloseCancelBtn->bbButton, &run);
        run.asked = answers.texts();
        run.closed = !w->isVisible();
      },
      QStringLiteral("SELECT COUNT(*) FROM KRDISPO WHERE BOOKNO = :b AND DISPODESC LIKE '%") + kMark +
          QStringLiteral("%'"),
      false, addDisposition);
}

// A disposition of the case of addOpenCase, with its officer and the
// movement its first save made.
void addDisposition(recordview_test::RecordViewSuite &s) {
  s.execute(QStringLiteral("INSERT INTO KRDISPO (CASENO, BOOKNO, MNINO, DISPONO, DISPODESC, ENTRYDATE, ENTRYTIME, "
                           "OFFICERNO, ENTRYBYOFF, DISPOCOMMENTS, NEXTDISPODAY, NEXTDISPOTIME, UNIQUEKEY) SELECT CASENO, "
                           "BOOKNO, ECSOID, 'DISPO0001', 'HEARING SET', '2026-12-01 00:00:00', '1899-12-30 08:00:00', "
                           "'9001', 'DEMO OFFICER', 'Set by the court', '2026-12-20 00:00:00', '1899-12-30 09:30:00', "
                           "'WAYOUTDISPO00000000001' FROM KRCASE WHERE CASENO = 'CASE0092'"));
  s.execute(QStringLiteral("INSERT INTO KRMOVE (BOOKNO, MOVENO, DEST, MOVETYPE, MOVELINK, FK_DISPO, UNIQUEKEY) SELECT "
                           "BOOKNO, 'MOV0092', 'Disposition Move', 'D', UNIQUEKEY, UNIQUEKEY, 'WAYOUTDISPOMOVE0000001' "
                           "FROM KRDISPO WHERE UNIQUEKEY = 'WAYOUTDISPO00000000001'"));
}

// A victim of the case of addOpenCase: a grown person of the demo suite's
// victims.
void addVictim(recordview_test::RecordViewSuite &s) {
  s.execute(QStringLiteral("INSERT INTO KRVICTIM (BOOKNO, ECSOID, CASENO, VICECSOID, RELATIONSHIP, NOTIFYOFREL, "
                           "ENTRYDATE, ENTRYTIME, VIC_UPDATE, UNIQUEKEY) SELECT k.BOOKNO, k.ECSOID, k.CASENO, "
                           "(SELECT VICECSOID FROM KRVICTIM WHERE RELATIONSHIP = 'NEIGHBOR' LIMIT 1), 'NEIGHBOR', 1, "
                           "'2026-12-01 00:00:00', '1899-12-30 10:00:00', 1, 'WAYOUTVICTIM0000000001' FROM KRCASE k "
                           "WHERE k.CASENO = 'CASE0092'"));
}

// The charge editor: the case window's "&View Charge" on the case's
// charge, "&Edit Charge Record", the counts typed from 1 to 17; the case
// window's Close after.
Run chargeEditor(const QString &way, int answer) {
  return fromCaseWindow(
      {QStringLiteral("Save Charge Record CHRG0001"), QStringLiteral("Cancel Charge Record CHRG0001")},
      [&](QWidget *w, TfraCases &f, Run &run) {
        ScopedMessageResponder answers({answer, answer});
        whenEditorOpens<TfrmKRCharges>(w, run, [&way](TfrmKRCharges &editor) {
          QTest::mouseClick(hv::test::findButton(&editor, QStringLiteral("&Edit Charge Record")), Qt::LeftButton);
          editor.dbedtCounts->setFocus();
          QTest::keyClick(editor.dbedtCounts, Qt::Key_End);
          QTest::keyClicks(editor.dbedtCounts, QStringLiteral("7"));
          hv::ui::Action::updateAll();
          leave(&editor, editor.dbedtCounts, way, hv::test::findButton(&editor, QStringLiteral("Save And E&xit")),
                editor.btnCancel);
        });
        [&] { QVERIFY(dtmKarrow->qryCharges.locate(QStringLiteral("CHARGENO"), QStringLiteral("CHRG0001"))); }();
        hv::ui::Action::updateAll();
        QTest::mouseClick(hv::test::findButton(&f, QStringLiteral("&View Charge")), Qt::LeftButton);
        run.asked = answers.texts();
        hv::ui::Action::updateAll();
        QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      },
      QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b AND CHARGENO = 'CHRG0001' AND COUNTS = 17"),
      true);
}

const QMap<QString, Driver> &drivers() {
  static const QMap<QString, Driver> map{
      {QStringLiteral("medical screening"), medicalScreening},
      {QStringLiteral("transportation"), transportation},
      {QStringLiteral("keep from"), keepFrom},
      {QStringLiteral("case"), caseWindow},
      {QStringLiteral("case comments"),
       [](const QString &way, int answer) {
         return caseMemo(5, &TfraCases::dbmemComments, "COMMENTS", way, answer);
       }},
      {QStringLiteral("case bond conditions"),
       [](const QString &way, int answer) {
         return caseMemo(1, &TfraCases::dbmemBondCondComments, "BONDCONDCOMMENTS", way, answer);
       }},
      {QStringLiteral("case disposition comments"),
       [](const QString &way, int answer) {
         return caseMemo(3, &TfraCases::dbmemDispoComments, "DISPOCOMMENTS", way, answer, "KRDISPO",
                         [] () -> hv::db::DataSet & { return dtmKarrow->qryKRDispo; },
                         {QStringLiteral("Save Case Record - Case Record Window"),
                          QStringLiteral("Cancel Case Record - Case Record Window"),
                          QStringLiteral("Save Disposition: HEARING SET - Case Record Window"),
                          QStringLiteral("Cancel Disposition Record - Case Record Window")},
                         addDisposition);
       }},
      {QStringLiteral("case disposition"), caseDisposition},
      {QStringLiteral("case victim message"),
       [](const QString &way, int answer) {
         return caseMemo(4, &TfraCases::dbmemVictimMessage, "MESSAGE", way, answer, "KRVICTIM",
                         [] () -> hv::db::DataSet & { return dtmKarrow->qryVictims; },
                         {QStringLiteral("Save Case Record - Case Record Window"),
                          QStringLiteral("Cancel Case Record - Case Record Window"),
                          QStringLiteral("Save Victim Record - Case Record Window"),
                          QStringLiteral("Cancel Victim Record - Case Record Window")},
                         addVictim);
       }},
      {QStringLiteral("charge editor"), chargeEditor},
      {QStringLiteral("victims list"), victimsList},
      {QStringLiteral("property window"), propertyWindow},
      {QStringLiteral("event"), eventWindow},
      {QStringLiteral("event person statement"), eventPersonStatement},
      {QStringLiteral("new warning"), newWarning},
      {QStringLiteral("incident statement"), incidentStatement},
      {QStringLiteral("incident persons"),
       [](const QString &way, int answer) { return incidentPersons(QStringLiteral("Officer"), way, answer); }},
      {QStringLiteral("incident persons (inmate)"),
       [](const QString &way, int answer) { return incidentPersons(QStringLiteral("Inmate"), way, answer); }},
      {QStringLiteral("incident persons (visitor)"),
       [](const QString &way, int answer) { return incidentPersons(QStringLiteral("Visitor"), way, answer); }},
      {QStringLiteral("disciplinary report"), disciplinaryReport},
      {QStringLiteral("incident form"), incidentForm},
      {QStringLiteral("incident narrative"), incidentNarrative},
      {QStringLiteral("property item"), propertyItem},
      {QStringLiteral("release"), propertyRelease},
      {QStringLiteral("switch container"), switchContainer},
      {QStringLiteral("housing interview"),
       [](const QString &way, int answer) { return interview(Interview::Housing, way, answer); }},
      {QStringLiteral("custody"), custody},
      {QStringLiteral("suicide test"), [](const QString &way, int answer) { return suicideTest(false, way, answer); }},
      {QStringLiteral("suicide test, older run clicked"),
       [](const QString &way, int answer) { return suicideTest(true, way, answer); }},
      {QStringLiteral("suicide test, older run"),
       [](const QString &way, int answer) { return suicideOlderRun(false, way, answer); }},
      {QStringLiteral("suicide test, browsing an older run"),
       [](const QString &way, int answer) { return suicideOlderRun(true, way, answer); }},
      {QStringLiteral("PREA interview"),
       [](const QString &way, int answer) { return interview(Interview::Prea, way, answer); }},
      {QStringLiteral("site interview form"),
       [](const QString &way, int answer) { return interview(Interview::Site, way, answer); }},
      {QStringLiteral("site interview form, date"),
       [](const QString &way, int answer) { return interview(Interview::SiteDate, way, answer); }},
  };
  return map;
}

const QString kSaveQuestion = QStringLiteral("Would you like to save your changes?");

}  // namespace

class TestWaysOut : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }

  void leavingDecidesOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");         // to every question the window asks
    QTest::addColumn<int>("stored");         // rows holding the typed change
    QTest::addColumn<QStringList>("rows");   // "note=count" of the watched audit notes
    QTest::addColumn<QStringList>("asked");  // the questions, in order
    QTest::addColumn<bool>("closes");        // the window is gone afterwards
    const int yes = hv::ui::mrYes, no = hv::ui::mrNo;
    const QStringList none;
    auto add = [](const char *window, const char *way, int answer, int stored, const QStringList &rows,
                  const QStringList &asked) {
      QTest::addRow("%s, %s%s", window, way, answer == hv::ui::mrYes ? ", yes" : answer == hv::ui::mrNo ? ", no" : "")
          << QString::fromLatin1(window) << QString::fromLatin1(way) << answer << stored << rows << asked << true;
    };
    // A way out whose question the officer answers No: the window stays,
    // with the change still on screen, nothing stored and no row.
    auto stays = [](const char *window, const char *way, const QStringList &rows, const QStringList &asked) {
      QTest::addRow("%s, %s, no", window, way) << QString::fromLatin1(window) << QString::fromLatin1(way)
                                               << int(hv::ui::mrNo) << 0 << rows << asked << false;
    };
    // The medical screening saves by Save And Exit with its row; Close,
    // Esc and the close box ask, and store by the same save, with its row,
    // or drop.
    const QStringList medicalSaved{"Save And Exit Medical Screening=1", "Save So Far Medical Screening=0"};
    const QStringList medicalNoRow{"Save And Exit Medical Screening=0", "Save So Far Medical Screening=0"};
    add("medical screening", "button", 0, 1, medicalSaved, none);
    // The transportation record's Cancel, Esc and the close box drop the
    // edit.
    for (const char *way : {"cancel", "esc", "close box"}) add("transportation", way, 0, 0, {}, none);
    // Keep From Details has one way out, Close: it and the close box store
    // the comments on the entry and on the other inmate's entry about this
    // one. Esc is no way out of it (it has no Cancel): the comments stay
    // pending until Close.
    for (const char *way : {"button", "close box", "esc, then button"}) add("keep from", way, 0, 2, {}, none);
    for (const char *way : {"cancel", "esc", "close box"}) {
      add("medical screening", way, no, 0, medicalNoRow, {kSaveQuestion});
      add("medical screening", way, yes, 1, medicalSaved, {kSaveQuestion});
    }
    // The case window saves by Save And Exit, and by Esc, which presses
    // it, with its row; its Cancel (the Close button while the case is
    // edited) and the close box (a cancelled window) discard the edit with
    // the cancel row.
    const QStringList caseSaved{"Save Case Record - Case Record Window=1", "Cancel Case Record - Case Record Window=0"};
    const QStringList caseCancelled{"Save Case Record - Case Record Window=0",
                                    "Cancel Case Record - Case Record Window=1"};
    for (const char *way : {"button", "esc"}) add("case", way, 0, 1, caseSaved, none);
    for (const char *way : {"cancel", "close box"}) add("case", way, 0, 0, caseCancelled, none);
    // The charge editor saves by Save And Exit with its row; its Cancel,
    // Esc (Cancel's key) and the close box cancel the charge edit with the
    // cancel row.
    add("charge editor", "button", 0, 1, {"Save Charge Record CHRG0001=1", "Cancel Charge Record CHRG0001=0"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("charge editor", way, 0, 0, {"Save Charge Record CHRG0001=0", "Cancel Charge Record CHRG0001=1"}, none);
    // Esc in a memo editor of the case (its comments, the bond
    // conditions) is no way out: the window stays with the text pending;
    // Save And Exit then saves it with its row, and the close box cancels
    // it with the cancel row.
    for (const char *window : {"case comments", "case bond conditions"}) {
      add(window, "esc, then button", 0, 1, caseSaved, none);
      add(window, "close box", 0, 0, caseCancelled, none);
    }
    // So is Esc in the disposition's comments and the victim's message:
    // the window stays with the text pending; Save And Exit then saves the
    // disposition or victim with its row and lets the case go (in edit
    // since Edit Case Record, nothing of it changed: no case save row),
    // and the close box cancels both with their cancel rows.
    add("case disposition comments", "esc, then button", 0, 1,
        {"Save Case Record - Case Record Window=0", "Save Disposition: HEARING SET - Case Record Window=1",
         "Cancel Case Record - Case Record Window=0", "Cancel Disposition Record - Case Record Window=0"},
        none);
    add("case disposition comments", "close box", 0, 0,
        {"Save Case Record - Case Record Window=0", "Save Disposition: HEARING SET - Case Record Window=0",
         "Cancel Case Record - Case Record Window=1", "Cancel Disposition Record - Case Record Window=1"},
        none);
    // Esc in the disposition's other fields is the window's Esc: Save And
    // Exit, with the disposition's row (the untouched case writes none).
    for (const char *way : {"button", "esc"})
      add("case disposition", way, 0, 1,
          {"Save Case Record - Case Record Window=0", "Save Disposition: HEARING SETWAYOUT - Case Record Window=1",
           "Cancel Case Record - Case Record Window=0", "Cancel Disposition Record - Case Record Window=0"},
          none);
    add("case victim message", "esc, then button", 0, 1,
        {"Save Case Record - Case Record Window=0", "Save Victim Record - Case Record Window=1",
         "Cancel Case Record - Case Record Window=0", "Cancel Victim Record - Case Record Window=0"},
        none);
    add("case victim message", "close box", 0, 0,
        {"Save Case Record - Case Record Window=0", "Save Victim Record - Case Record Window=0",
         "Cancel Case Record - Case Record Window=1", "Cancel Victim Record - Case Record Window=1"},
        none);
    // The victims list has one way out, Close: it and the close box
    // store the victim being edited, with its save row after Edit's row.
    // Esc is no way out of it (it has no Cancel button): the victim stays
    // pending until Close.
    for (const char *way : {"button", "close box", "esc, then button"})
      add("victims list", way, 0, 1, {"Edit Victim Record=1", "Save Victim Record=1", "Cancel Victim Record=0"}, none);
    // The incident persons dialog adds the person picked by its Ok, with
    // its add row in the same transaction; its Cancel, Esc
    // (Cancel's key) and the close box add nobody, with the cancel row.
    // An inmate is first asked for as the primary inmate (the demo
    // incident is made from no event); either answer adds him.
    const QStringList added{"Add Persons Involved=1", "Cancel Add Persons Involved=0"};
    const QStringList notAdded{"Add Persons Involved=0", "Cancel Add Persons Involved=1"};
    add("incident persons", "button", 0, 1, added, none);
    add("incident persons (visitor)", "button", 0, 1, added, none);
    for (int answer : {yes, no})
      add("incident persons (inmate)", "button", answer, 1, added,
          {"Is this the primary inmate for this Incident Report?"});
    for (const char *window : {"incident persons", "incident persons (inmate)", "incident persons (visitor)"})
      for (const char *way : {"cancel", "esc", "close box"}) add(window, way, 0, 0, notAdded, none);
    // The property window saves by Save And Exit; Cancel, Esc and the
    // close box drop the edit with "Cancel Property Record" (the close box
    // closes the window with it; after Cancel and Esc its Close does).
    add("property window", "button", 0, 1, {"Cancel Property Record=0"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("property window", way, 0, 0, {"Cancel Property Record=1"}, none);
    // The event window saves by Save And Exit with its row; its Cancel,
    // Esc and the close box drop the change, as the Cancel button says.
    add("event", "button", 0, 1, {"Save and Exit=1", "Save So Far=0"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("event", way, 0, 0, {"Save and Exit=0", "Save So Far=0"}, none);
    // A new warning saves by Save And Exit with its row; its Cancel, Esc
    // and the close box ask, and save with their row or discard with the
    // cancel row. The list's add row is written only for a warning stored.
    const QString unsaved =
        QStringLiteral("Their are unsaved changes on this Infraction. Do you want to \r\nsave them now?");
    add("new warning", "button", 0, 1,
        {"Save and Exit (Minor Infraction Warning)=1", "Close/Save changes (Minor Infraction Warning)=0",
         "Cancel (Minor Infraction Warning)=0", "Add Ticket Record=1"},
        none);
    for (const char *way : {"cancel", "esc", "close box"}) {
      add("new warning", way, yes, 1,
          {"Save and Exit (Minor Infraction Warning)=0", "Close/Save changes (Minor Infraction Warning)=1",
           "Cancel (Minor Infraction Warning)=0", "Add Ticket Record=1"},
          {unsaved});
      add("new warning", way, no, 0,
          {"Save and Exit (Minor Infraction Warning)=0", "Close/Save changes (Minor Infraction Warning)=0",
           "Cancel (Minor Infraction Warning)=1", "Add Ticket Record=0"},
          {unsaved});
    }
    // The statement editor's only way out is Save & Exit: Esc and the
    // close box save the statement as it does, with its own row, and the
    // event window's Cancel afterwards drops nothing of it.
    for (const char *way : {"button", "esc", "close box"}) {
      add("event person statement", way, no, 1,
          {"Update Event Person Statement=1", "Save and Exit=0", "Save And Exit=0"}, none);
      add("incident statement", way, no, 1, {"Edit Statement Person Involved=1"}, none);
    }
    // The disciplinary report saves by its menu's "Save and Exit" with its
    // row; its "Cancel" and the close box drop the change with the cancel
    // row. Esc is no way out of it (its menu has no Cancel button): the
    // change stays pending until "Save and Exit".
    for (const char *way : {"button", "esc, then button"})
      add("disciplinary report", way, 0, 1,
          {"Save and Exit (Disciplinary Report)=1", "Save So Far (Disciplinary Report)=0",
           "Cancel (Disciplinary Report)=0"},
          none);
    for (const char *way : {"cancel", "close box"})
      add("disciplinary report", way, 0, 0,
          {"Save and Exit (Disciplinary Report)=0", "Save So Far (Disciplinary Report)=0",
           "Cancel (Disciplinary Report)=1"},
          none);
    // The incident form has one way out, Exit ("Save & Exit" while
    // edited): it and the close box post the report, with no audit row.
    // Esc is no way out of it: the change stays pending until Exit.
    for (const char *way : {"button", "close box", "esc, then button"})
      add("incident form", way, 0, 1, {"Approve Incident Report=0", "Unapprove Incident Report=0"}, none);
    // The narrative saves by Save / Done with its row; its Close, Esc and
    // the close box save it too, stamped, without a row.
    add("incident narrative", "button", 0, 1, {"Save/Done Narrative=1", "Save So Far Narrative=0"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("incident narrative", way, 0, 1, {"Save/Done Narrative=0", "Save So Far Narrative=0"}, none);
    // The property item form stores the edited item by Save and Close;
    // its Cancel, Esc and the close box leave it as stored. The property
    // window writes its view row after the form in every case.
    add("property item", "button", 0, 1, {"View Property Items Record=1"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("property item", way, 0, 0, {"View Property Items Record=1"}, none);
    // The release dialog releases the chosen item by "Release Property",
    // with its row, after the window's question; its Cancel, Esc and the
    // close box release nothing.
    const QStringList release{"Are you sure you want to release this item record?"};
    add("release", "button", hv::ui::mrYes, 1, {"Release Property Items Record=1"}, release);
    for (const char *way : {"cancel", "esc", "close box"})
      add("release", way, hv::ui::mrYes, 0, {"Release Property Items Record=0"}, release);
    // The switch-container dialog moves the chosen item by "Switch
    // Container", with its row; its Cancel, Esc and the close box move
    // nothing.
    add("switch container", "button", 0, 1, {"Change Property Item Container=1"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
      add("switch container", way, 0, 0, {"Change Property Item Container=0"}, none);
    // The custody classification saves by Save and Exit with its row; its
    // Cancel, Esc (Cancel's key) and the close box ask, and Yes discards
    // the change with the cancel row.
    const QString exitUnsaved =
        QStringLiteral("Are you sure you want to exit without saving? Any changes you made will not be saved.");
    add("custody", "button", 0, 1,
        {"Save and Exit (Custody Classification)=1", "Cancel (Custody Classification)=0"}, none);
    for (const char *way : {"cancel", "esc", "close box"})
    {
      add("custody", way, yes, 0, {"Save and Exit (Custody Classification)=0", "Cancel (Custody Classification)=1"},
          {exitUnsaved});
      stays("custody", way, {"Save and Exit (Custody Classification)=0", "Cancel (Custody Classification)=0"},
            {exitUnsaved});
    }
    // The suicide test has one way out, Exit (its Cancel button, so Esc
    // too): it and the close box ask while a run is open, and Yes finishes
    // the run with the answer given, with the finish's row.
    const QString notComplete =
        QStringLiteral("Test is not complete. If you exit, only answered question will be saved. Exit anyway?");
    for (const char *way : {"button", "esc", "close box"}) {
      add("suicide test", way, yes, 2, {"Start (Suicide Test)=1", "Finish (Suicide Test)=1"}, {notComplete});
      stays("suicide test", way, {"Start (Suicide Test)=1", "Finish (Suicide Test)=0"}, {notComplete});
    }
    // With an older unfinished run clicked in the history while a run is
    // under way, the question and Yes are still about the run under way:
    // it is finished with its answer, the older run stays as stored.
    for (const char *way : {"button", "esc", "close box"}) {
      add("suicide test, older run clicked", way, yes, 2, {"Start (Suicide Test)=1", "Finish (Suicide Test)=1"},
          {notComplete});
      stays("suicide test, older run clicked", way, {"Start (Suicide Test)=1", "Finish (Suicide Test)=0"},
            {notComplete});
    }
    // Opened on an older unfinished run, before any Start, Exit, Esc and
    // the close box ask as well, and Yes stamps that run finished now by
    // the officer, with the finish's row; No keeps the window. The
    // comments take nothing before Start. A window opened to look at
    // earlier results only leaves the run as it was stored.
    for (const char *way : {"button", "esc", "close box"}) {
      add("suicide test, older run", way, yes, 1, {"Start (Suicide Test)=0", "Finish (Suicide Test)=1"},
          {notComplete});
      stays("suicide test, older run", way, {"Start (Suicide Test)=0", "Finish (Suicide Test)=0"}, {notComplete});
      add("suicide test, browsing an older run", way, 0, 0, {"Start (Suicide Test)=0", "Finish (Suicide Test)=0"},
          none);
    }
    // The interviews, the site's own form among them, have one way out,
    // Exit: it and the close box store the answer, with no row of their
    // own. Esc is no way out of them: the answer stays pending until Exit.
    for (const char *window : {"housing interview", "PREA interview", "site interview form"})
      for (const char *way : {"button", "close box", "esc, then button"})
        add(window, way, 0, 1, {"View Assessment Record=1"}, none);
    // The site's form here has a Close button of its own, bound to Exit.
    add("site interview form", "cancel", 0, 1, {"View Assessment Record=1"}, none);
    // A date typed into the site's form and not left is the officer's
    // answer as well: every way out stores it.
    for (const char *way : {"button", "cancel", "close box", "esc, then button"})
      add("site interview form, date", way, 0, 1, {"View Assessment Record=1"}, none);
  }
  void leavingDecidesOnce() {
    QFETCH(QString, window);
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(int, stored);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, asked);
    QFETCH(bool, closes);
    QVERIFY(drivers().contains(window));
    const Run run = drivers().value(window)(way, answer);
    if (QTest::currentTestFailed()) return;
    QVERIFY(run.opened);
    QVERIFY2(run.closed == closes, closes ? "the window stayed open" : "the window closed");
    if (way == QLatin1String("esc, then button")) {
      QVERIFY2(run.keptByEsc, "Esc left the window");
      QVERIFY2(run.pendingAfterEsc, "Esc did away with the pending change");
      QCOMPARE(run.storedAfterEsc, 0);
    }
    QCOMPARE(run.stored, stored);
    for (const QString &r : rows) {
      const QString note = r.section(u'=', 0, 0);
      QCOMPARE(QStringLiteral("%1=%2").arg(note).arg(run.audits.value(note)), r);
    }
    QCOMPARE(run.asked, asked);
  }

  // Save So Far in the case window on a full disk (the jail database and
  // the record locks' database alike): the officer's typed value stays on
  // screen, in edit, under the lock the window holds; once the disk takes
  // writes again Save So Far stores it once, with its row, and closing
  // the window lets the lock go.
  void saveSoFarOnAFullDiskKeepsValuesAndLock() {
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    auto locks = [&] { return caseLocks(s, caseKey); };
    auto saves = [&] { return caseRows(s, QStringLiteral("Save Case Record - Case Record Window")); };
    const int savesBefore = saves();
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &fra) {
      TfraCases *f = &fra;
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      QCOMPARE(locks(), 1);
      f->dbedtOffenseNo->setFocus();
      f->dbedtOffenseNo->selectAll();
      QTest::keyClicks(f->dbedtOffenseNo, QStringLiteral("DISK-FULL-7"));
      QTest::keyClick(f->dbedtOffenseNo, Qt::Key_Tab);
      hv::ui::Action::updateAll();
      ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrOk});
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")), Qt::LeftButton);
      const int refused = hv::test::failedWrites();
      hv::test::stopFailingWrites();
      QVERIFY(refused > 0);
      QCOMPARE(answers.texts().size(), 1);
      QVERIFY2(answers.texts().first().contains(QStringLiteral("full")), qPrintable(answers.texts().first()));
      // The officer's value on screen, in edit, under the window's lock.
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      QCOMPARE(dm.qryCases.fieldByName(QStringLiteral("OFFENSENO")).asString(), QStringLiteral("DISK-FULL-7"));
      QCOMPARE(f->dbedtOffenseNo->text(), QStringLiteral("DISK-FULL-7"));
      QVERIFY(!dm.qryCases.HeldLockName().isEmpty());
      QCOMPARE(locks(), 1);
      QCOMPARE(s.scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
               QStringLiteral("OFF-1"));
      QCOMPARE(saves(), savesBefore);
      // The disk takes writes again.
      answers.clear();
      hv::ui::Action::updateAll();
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")), Qt::LeftButton);
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(s.scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
               QStringLiteral("DISK-FULL-7"));
      QCOMPARE(saves(), savesBefore + 1);
      hv::ui::Action::updateAll();
      QTest::mouseClick(f->fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
    });
    QCOMPARE(locks(), 0);
    QCOMPARE(saves(), savesBefore + 1);
  }

  // A new disposition still pending when the case window goes without its
  // way out deciding it (Save And Exit refused for want of the officer,
  // then the window closed from outside, as the window sweep closes a
  // window its way out kept): the window decides it as it hides, as its
  // Cancel does (dropped; never stored, so without a cancel row), before the lists close or
  // read it again; no dataset's refusal reaches the officer, nothing of it
  // is stored and no lock stays.
  void pendingDispositionDecidedWhenTheWindowGoes() {
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    const QString cancelNote = QStringLiteral("Cancel Disposition Record - Case Record Window");
    const int dispositionsBefore = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO")).toInt();
    ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk, hv::ui::mrOk});
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      f.pgctrlCaseRecordEdit->setCurrentIndex(3);
      hv::ui::Action::updateAll();
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnAddNewDisposition")), Qt::LeftButton);
      QCOMPARE(dm.qryKRDispo.state(), hv::db::DataSetState::Insert);
      f.dbedtDispoDesc->setFocus();
      QTest::keyClicks(f.dbedtDispoDesc, QStringLiteral("HEARING PENDING"));
      hv::ui::Action::updateAll();
      QTest::mouseClick(f.btnSaveAndExit, Qt::LeftButton);
      QVERIFY(w->isVisible());  // the officer is missing: the window stays
      QCOMPARE(dm.qryKRDispo.state(), hv::db::DataSetState::Insert);
      static_cast<QDialog *>(w)->QDialog::done(hv::ui::mrCancel);
      QApplication::processEvents();
    });
    for (const QString &t : boxes.texts())
      QVERIFY2(!t.contains(QStringLiteral("refused")), qPrintable(t));
    QVERIFY(!dm.qryKRDispo.pendingEdit());
    QCOMPARE(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KRDISPO")).toInt(), dispositionsBefore);
    QCOMPARE(caseRows(s, cancelNote), 0);
    QCOMPARE(caseLocks(s, caseKey), 0);
  }


 private:
  // The case window opened on the case of addOpenCase; `inWindow` works in
  // it and leaves it.
  void inCaseWindow(recordview_test::RecordViewSuite &s, const QString &caseKey,
                    const std::function<void(QWidget *, TfraCases &)> &inWindow) {
    RegisterCaseDetailFrames();
    const auto unregister = qScopeGuard([] {
      RegisterDetailFrame(dfkCase, nullptr);
      RegisterDetailFrame(dfkAllVictims, nullptr);
    });
    ScopedMessageResponder opening;
    auto view = s.open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
    view->NavigateTabs(dfkCase);
    QVERIFY(s.dm().qryCases.locate(QStringLiteral("UNIQUEKEY"), caseKey));
    bool shown = false;
    hv::test::whenModal([&](QWidget *w) {
      const auto leaveWindow = qScopeGuard([w] {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->done(hv::ui::mrAbort);
      });
      auto *f = w->findChild<TfraCases *>();
      QVERIFY(f);
      shown = true;
      hv::ui::Action::updateAll();
      inWindow(w, *f);
    });
    hv::ui::Action::updateAll();
    QTest::mouseClick(view->fraKRInmRecView1->fraCasesGenericGrid.buttons->bbViewRecord, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(shown);
    view->hide();
  }

  static QString jailOf(recordview_test::RecordViewSuite &s) {
    return s.karrow().suite().connectionString(QStringLiteral("JAIL"));
  }
  static int caseLocks(recordview_test::RecordViewSuite &s, const QString &caseKey) {
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                    {{"n", QStringLiteral("##LOCK-%KRCASE.") + caseKey}})
        .toInt();
  }
  // Leaves the case window by its Close/Cancel button ("cancel"), Esc in
  // `box` ("esc") or the close box.
  static void leaveCaseWindow(QWidget *w, TfraCases &f, QWidget *box, const QString &way) {
    if (way == QLatin1String("cancel"))
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
    else if (way == QLatin1String("esc"))
      QTest::keyClick(box, Qt::Key_Escape);
    else
      w->close();
    QApplication::processEvents();
  }
  static int caseRows(recordview_test::RecordViewSuite &s, const QString &note) {
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}}).toInt();
  }

 private slots:
  // Cancel whose cancel row cannot be written (a full disk): nothing is
  // thrown away without a word. The officer's values stay in edit under
  // the window's lock, with the message; once there is space again Cancel
  // cancels, with its one row, and lets go of the case.
  void cancelOnAFullDiskKeepsValuesAndLock() {
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    const QString cancelNote = QStringLiteral("Cancel Case Record - Case Record Window");
    const int cancelsBefore = caseRows(s, cancelNote);
    bool closed = false;
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      f.dbedtOffenseNo->setFocus();
      f.dbedtOffenseNo->selectAll();
      QTest::keyClicks(f.dbedtOffenseNo, QStringLiteral("CANCEL-FULL-3"));
      QTest::keyClick(f.dbedtOffenseNo, Qt::Key_Tab);
      hv::ui::Action::updateAll();
      QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Cancel"));
      ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrOk});
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      const int refused = hv::test::failedWrites();
      hv::test::stopFailingWrites();
      QVERIFY(refused > 0);
      QCOMPARE(answers.texts().size(), 1);
      // Told plainly, first, which database is full and that nothing was saved.
      QVERIFY2(answers.texts().first().startsWith(QStringLiteral(
                   "The database JAIL is full: nothing was saved. Ask the site's administrator to free space, then try "
                   "again.")),
               qPrintable(answers.texts().first()));
      QVERIFY(w->isVisible());
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      QCOMPARE(f.dbedtOffenseNo->text(), QStringLiteral("CANCEL-FULL-3"));
      QVERIFY(!dm.qryCases.HeldLockName().isEmpty());
      QCOMPARE(caseLocks(s, caseKey), 1);
      QCOMPARE(caseRows(s, cancelNote), cancelsBefore);
      // Space again: Cancel cancels.
      answers.clear();
      hv::ui::Action::updateAll();
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      QCOMPARE(answers.texts(), QStringList());
      closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(caseRows(s, cancelNote), cancelsBefore + 1);
    QCOMPARE(s.scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
             QStringLiteral("OFF-1"));
    QCOMPARE(caseLocks(s, caseKey), 0);
    QVERIFY(hv::test::OtherWorkstation(jailOf(s), QStringLiteral("KRCASE"), caseKey).couldEdit());
  }

  // A full lock database (the data's own still takes writes): the saved
  // case lets go of its lock, which cannot be dropped. It stays this
  // program's: another workstation is refused, the same window edits the
  // case again, and once there is space the program's next lock or
  // unlock drops it; the other workstation edits then.
  void fullLockDatabaseLeavesTheLockToTheWindow() {
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    const QString saveNote = QStringLiteral("Save Case Record - Case Record Window");
    const int savesBefore = caseRows(s, saveNote);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jailOf(s), QStringLiteral("KRCASE"), caseKey);
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      auto *edit = w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord"));
      auto *saveSoFar = w->findChild<QWidget *>(QStringLiteral("btnSaveSoFar"));
      ScopedMessageResponder answers;
      for (const QString &value : {QStringLiteral("LOCKFULL-1"), QStringLiteral("LOCKFULL-2")}) {
        // The second time on the full disk: the window's own lock, held again.
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
        QCOMPARE(answers.texts(), QStringList());
        if (value.endsWith(u'1')) hv::test::failWritesTo(QStringLiteral("tempdb.db"));
        f.dbedtOffenseNo->setFocus();
        f.dbedtOffenseNo->selectAll();
        QTest::keyClicks(f.dbedtOffenseNo, value);
        QTest::keyClick(f.dbedtOffenseNo, Qt::Key_Tab);
        hv::ui::Action::updateAll();
        QTest::mouseClick(saveSoFar, Qt::LeftButton);
        hv::ui::Action::updateAll();
        QCOMPARE(answers.texts(), QStringList());
        QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
        QCOMPARE(s.scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
                 value);
        QCOMPARE(caseLocks(s, caseKey), 1);
        QVERIFY(!other.couldEdit());
      }
      QVERIFY(hv::test::failedWrites() > 0);
      hv::test::stopFailingWrites();
      QCOMPARE(caseRows(s, saveNote), savesBefore + 2);
      // Space again: the next edit (a lock and its drop) lets go of it.
      QTest::mouseClick(edit, Qt::LeftButton);
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      QVERIFY(!other.couldEdit());
      hv::ui::Action::updateAll();
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      QCOMPARE(answers.texts(), QStringList());
    });
    QCOMPARE(caseLocks(s, caseKey), 0);
    QVERIFY(other.couldEdit());
  }

  // After Save So Far (with nothing changed the edit and its lock are let
  // go), the first key typed into the arrest date or time, or into an
  // officer's name, puts the case into edit again, as a memo or a check
  // box does: the lock is taken, the
  // saves come on and the Close button turns into Cancel before any way
  // out is pressed. Each way out then does what the window showed: Cancel
  // and the close box throw the typed value away with the cancel row, Esc
  // saves it. Held by another workstation, the key is refused with the
  // holder's message and the value shows again; Close then leaves with
  // nothing stored.
  void typingAfterSaveSoFarShowsTheEdit_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");         // "cancel", "esc" or "close box"
    QTest::addColumn<bool>("heldElsewhere");  // another workstation edits the case
    QTest::addColumn<QString>("stored");      // in the column afterwards (part of its text)
    QTest::addColumn<QString>("audit");       // the one row the leaving writes (none when empty)
    const QString save = QStringLiteral("Save Case Record - Case Record Window");
    const QString cancel = QStringLiteral("Cancel Case Record - Case Record Window");
    QTest::newRow("time, Cancel") << "dbdtArrTime" << "7:15 PM" << "cancel" << false << "" << cancel;
    QTest::newRow("time, Esc") << "dbdtArrTime" << "7:17 PM" << "esc" << false << "19:17" << save;
    QTest::newRow("time, close box") << "dbdtArrTime" << "7:16 PM" << "close box" << false << "" << cancel;
    QTest::newRow("date, Cancel") << "dbdtArrDate" << "11/17/2026" << "cancel" << false << "" << cancel;
    QTest::newRow("date, Esc") << "dbdtArrDate" << "11/18/2026" << "esc" << false << "2026-11-18" << save;
    QTest::newRow("date, close box") << "dbdtArrDate" << "11/19/2026" << "close box" << false << "" << cancel;
    QTest::newRow("officer, Cancel") << "dblcArrOffName" << "OFFICER NOT LISTED" << "cancel" << false << "" << cancel;
    QTest::newRow("officer, Esc") << "dblcArrOffName" << "OFFICER NOT LISTED" << "esc" << false << "OFFICER NOT LISTED"
                                  << save;
    QTest::newRow("time held elsewhere, Close") << "dbdtArrTime" << "7:18 PM" << "cancel" << true << "" << "";
    QTest::newRow("date held elsewhere, Close") << "dbdtArrDate" << "1" << "cancel" << true << "" << "";
  }
  void typingAfterSaveSoFarShowsTheEdit() {
    QFETCH(QString, picker);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(bool, heldElsewhere);
    QFETCH(QString, stored);
    QFETCH(QString, audit);
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    const QString column = picker == QLatin1String("dbdtArrTime")   ? QStringLiteral("ARR_TIME")
                           : picker == QLatin1String("dbdtArrDate") ? QStringLiteral("ARR_DATE")
                                                                    : QStringLiteral("ARROFFNAME");
    const auto columnText = [&] {
      return s.scalar(QStringLiteral("SELECT %1 FROM KRCASE WHERE UNIQUEKEY = :k").arg(column), {{"k", caseKey}})
          .toString();
    };
    QCOMPARE(columnText(), QString());
    const QString saveNote = QStringLiteral("Save Case Record - Case Record Window");
    const QString cancelNote = QStringLiteral("Cancel Case Record - Case Record Window");
    int savesBefore = 0;
    int cancelsBefore = caseRows(s, cancelNote);
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    std::optional<hv::test::OtherWorkstation> other;
    bool closed = false;
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      auto *pickerControl = w->findChild<hv::ui::DBDateTimePicker *>(picker);
      auto *comboControl = w->findChild<hv::ui::DBLookupCombo *>(picker);
      QVERIFY(pickerControl || comboControl);
      ScopedMessageResponder answers;
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnEditCaseRecord")), Qt::LeftButton);
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      hv::ui::Action::updateAll();
      // Save So Far, nothing changed.
      QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("btnSaveSoFar")), Qt::LeftButton);
      hv::ui::Action::updateAll();
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
      QCOMPARE(caseLocks(s, caseKey), 0);
      QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Close"));
      savesBefore = caseRows(s, saveNote);
      cancelsBefore = caseRows(s, cancelNote);
      if (heldElsewhere) {
        other.emplace(jailOf(s), QStringLiteral("KRCASE"), caseKey);
        QVERIFY(other->edit());
      }
      // A box the program shows takes the focus from the control the
      // officer types into.
      hv::ui::MessageResponder answering;
      answering = hv::ui::setMessageResponder([&answering](const hv::ui::MessageRequest &r) {
        if (QWidget *typing = QApplication::focusWidget()) typing->clearFocus();
        return answering(r);
      });
      const auto answered = qScopeGuard([&answering] { hv::ui::setMessageResponder(answering); });
      QLineEdit *box = pickerControl ? pickerControl->lineEdit() : comboControl->lineEdit();
      QApplication::setActiveWindow(w);
      QTest::mouseClick(box, Qt::LeftButton);
      box->setFocus();
      QVERIFY(box->hasFocus());
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, typed);
      hv::ui::Action::updateAll();
      if (heldElsewhere) {
        // Refused at the first key, with the holder's message; the value
        // shows again and the case stays as it was.
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("locked"), Qt::CaseInsensitive),
                 qPrintable(answers.texts().first()));
        QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
        QVERIFY(box->text() != typed);
        QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Close"));
        answers.clear();
      } else {
        // The window shows the edit before the officer picks a way out.
        QCOMPARE(answers.texts(), QStringList());
        QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
        QCOMPARE(caseLocks(s, caseKey), 1);
        QVERIFY(f.actSaveSoFar->isEnabled());
        QVERIFY(f.btnSaveAndExit->isEnabled());
        QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Cancel"));
        QCOMPARE(box->text(), typed);  // still waiting to be taken
      }
      leaveCaseWindow(w, f, box, way);
      QCOMPARE(answers.texts(), QStringList());
      closed = !w->isVisible();
    });
    QVERIFY(closed);
    if (stored.isEmpty())
      QCOMPARE(columnText(), QString());
    else
      QVERIFY2(columnText().contains(stored), qPrintable(columnText()));
    QCOMPARE(caseRows(s, saveNote) + caseRows(s, cancelNote), savesBefore + cancelsBefore + (audit.isEmpty() ? 0 : 1));
    if (!audit.isEmpty()) QCOMPARE(caseRows(s, audit), (audit == saveNote ? savesBefore : cancelsBefore) + 1);
    QCOMPARE(caseLocks(s, caseKey), heldElsewhere ? 1 : 0);
  }

  // A case with a charge and no case level: Close is held on the case
  // level (told once, the case record page shown). A date then typed
  // into the arrest date and not left begins the case's edit at its first
  // key, and the window says so: its Close reads Cancel. Every way out
  // then meets that decision: the Cancel button and the close box drop
  // the edit with the one cancel row, nothing stored; Esc (Save And
  // Exit) takes the date and is held on the case level again, the window
  // staying with the date shown.
  void typedDateAfterACaseLevelHold_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("cancelRows");
    QTest::newRow("Cancel") << "cancel" << true << 1;
    QTest::newRow("close box") << "close box" << true << 1;
    QTest::newRow("Esc") << "esc" << false << 1;
  }
  void typedDateAfterACaseLevelHold() {
    QFETCH(QString, way);
    QFETCH(bool, closes);
    QFETCH(int, cancelRows);
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    addCharge(s);
    s.execute(QStringLiteral("UPDATE KRCASE SET STATUS = NULL WHERE UNIQUEKEY = :k"), {{"k", caseKey}});
    TdtmKarrow &dm = s.dm();
    const QString cancelNote = QStringLiteral("Cancel Case Record - Case Record Window");
    const int cancelsBefore = caseRows(s, cancelNote);
    const QString typed = QStringLiteral("11/6/2026");
    bool closed = false;
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      ScopedMessageResponder answers;
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      QCOMPARE(answers.texts(),
               QStringList{QStringLiteral(
                   "If you have added charges, Case Level is required. Please enter info under CASE RECORD tab.")});
      answers.clear();
      QVERIFY(w->isVisible());
      QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Close"));
      QLineEdit *box = f.dbdtArrDate->lineEdit();
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, typed);
      hv::ui::Action::updateAll();
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
      QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Cancel"));
      QCOMPARE(box->text(), typed);  // not taken yet
      leaveCaseWindow(w, f, box, way);
      closed = !w->isVisible();
      if (!closed) {
        // Held on the case level once more, the date taken and shown.
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Edit);
        QCOMPARE(dm.qryCases.fieldByName(QStringLiteral("ARR_DATE")).asDateTime().date(), QDate(2026, 11, 6));
        QCOMPARE(box->text(), typed);
        // Left by Cancel (the case level still missing, nothing else
        // leaves): no row but its cancel row.
        QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
        QVERIFY(!w->isVisible());
      } else {
        QCOMPARE(answers.texts(), QStringList());
      }
    });
    QCOMPARE(closed, closes);
    QCOMPARE(s.scalar(QStringLiteral("SELECT ARR_DATE FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
             QString());
    QCOMPARE(caseRows(s, cancelNote), cancelsBefore + cancelRows);
    QCOMPARE(caseRows(s, QStringLiteral("Save Case Record - Case Record Window")), 0);
  }

  // Close on a case that was only viewed saves nothing and takes no lock:
  // another workstation editing the case keeps the viewer from nothing.
  void closeOnAViewedCaseTakesNoLock() {
    recordview_test::RecordViewSuite s;
    const QString caseKey = addOpenCase(s);
    TdtmKarrow &dm = s.dm();
    hv::test::SessionCheckPause pause;  // a second workstation on purpose
    hv::test::OtherWorkstation other(jailOf(s), QStringLiteral("KRCASE"), caseKey);
    QVERIFY(other.edit());
    const int rowsBefore = s.scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    bool closed = false;
    inCaseWindow(s, caseKey, [&](QWidget *w, TfraCases &f) {
      QCOMPARE(dm.qryCases.state(), hv::db::DataSetState::Browse);
      QCOMPARE(f.fraJailCloseCancelBtn->bbButton->text(), QStringLiteral("&Close"));
      ScopedMessageResponder answers;
      QTest::mouseClick(f.fraJailCloseCancelBtn->bbButton, Qt::LeftButton);
      QCOMPARE(answers.texts(), QStringList());
      closed = !w->isVisible();
    });
    QVERIFY(closed);
    // The view's own row only.
    QCOMPARE(s.scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), rowsBefore + 1);
    QCOMPARE(caseRows(s, QStringLiteral("View Case Record")), 1);
    QCOMPARE(s.scalar(QStringLiteral("SELECT OFFENSENO FROM KRCASE WHERE UNIQUEKEY = :k"), {{"k", caseKey}}).toString(),
             QStringLiteral("OFF-1"));
    QCOMPARE(caseLocks(s, caseKey), 1);  // the other workstation's
  }
};

QTEST_MAIN(TestWaysOut)
#include "test_waysout.moc"
