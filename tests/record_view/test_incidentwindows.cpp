// The incident, disciplinary and warning windows on a screen of 1024 x 768
// (the offscreen platform is given one): each opens through its real
// button, lies with its frame within the screen's available area, shows
// every control inside itself at its minimum size or more, and opens at
// the same size the second time. The warning editor is wide enough for
// its caption.
#include <QTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>

#include "booking_data/dmKarrow.h"
#include "events_fixture.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_details/dmKRIncident.h"
#include "record_details/events/faEvents.h"
#include "record_details/events/fmKRDISPLN.h"
#include "record_details/events/fmKRDISPLNedit.h"
#include "record_details/events/fmMinorWarning.h"
#include "record_details/events/fmTicketSelection.h"
#include "record_details/incidents/fmIncStatement.h"
#include "record_details/incidents/fmKRIncNarrative.h"
#include "record_details/incidents/fmKRIncident.h"
#include "record_details/incidents/fmPersonsSelec.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/recordentrypoints.h"
#include "support/screenfit.h"
#include "support/uitest.h"

using hv::test::clickMenu;
using events_test::EventSuite;
using hv::ui::ScopedMessageResponder;

namespace {

// The incident number each run of incidentWindows hands to events_test::openIncidentForm, so both
// openings show the same record.
const QString kOpen = QStringLiteral("JIN26000001");

// Walks the parents of `c` up to, but not including, `window`; a QScrollArea anywhere on that path
// means the control scrolls. A parentless control ends the walk with false.
bool insideScrollArea(const QWidget *c, const QWidget *window) {
  for (const QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QScrollArea *>(p)) return true;
  return false;
}

// What keeps `w` from being used whole on its screen: the window beyond
// the available area, a control outside the window or below its minimum
// size (controls of a scrolling page count by the page).
QStringList faults(QWidget *w) {
  // Lets queued layout and resize events run first, so the geometry read below is what the window
  // now shows.
  QApplication::processEvents();
  QStringList out;
  const QRect available = w->screen()->availableGeometry();
  // The frame geometry counts the title bar and borders, so a window 1024 wide whose frame is 1030
  // wide at x 0 fails here.
  if (!available.contains(w->frameGeometry()))
    out << QStringLiteral("window %1x%2+%3+%4 beyond the screen")
               .arg(w->frameGeometry().width())
               .arg(w->frameGeometry().height())
               .arg(w->frameGeometry().x())
               .arg(w->frameGeometry().y());
  // findChildren is recursive, so nested controls in group boxes and tab pages are checked too.
  for (QWidget *c : w->findChildren<QWidget *>()) {
    // Hidden controls, such as those of other tab pages, popup windows and controls on a scrolling
    // page are skipped, since the latter may lie beyond the viewport.
    if (!c->isVisible() || c->isWindow() || insideScrollArea(c, w)) continue;
    // The inner widgets of tab bars and combo boxes are placed by their parent and are not
    // checked.
    if (qobject_cast<QTabBar *>(c->parentWidget()) || qobject_cast<QComboBox *>(c->parentWidget())) continue;
    const QString name = c->objectName().isEmpty() ? QLatin1String(c->metaObject()->className()) : c->objectName();
    // Maps the control's origin into window coordinates, so a deeply nested control is compared
    // with the window's own rectangle.
    const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
    if (!w->rect().contains(r))
      out << QStringLiteral("%1 at %2,%3 %4x%5 outside the window").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    // Only buttons, line edits, combo boxes and group boxes are held to their minimum size hint;
    // labels and other controls are not.
    if (qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
        qobject_cast<QGroupBox *>(c)) {
      const QSize m = c->minimumSizeHint();
      // Either dimension short is a fault: a 70x23 button with a hint of 75x23 is reported.
      if (c->width() < m.width() || c->height() < m.height())
        out << QStringLiteral("%1 %2x%3 < %4x%5").arg(name).arg(c->width()).arg(c->height()).arg(m.width()).arg(m.height());
    }
  }
  return out;
}

}  // namespace

class TestIncidentWindows : public QObject {
  Q_OBJECT
  std::unique_ptr<EventSuite> s;
  // One size per call of look; the tests compare the first with the last to check that the second
  // opening matches the first.
  QList<QSize> sizes;
  // Faults gather across every window looked at and are reported together at the end of a test,
  // rather than stopping at the first.
  QStringList problems;
  // Counts calls of withEvent so each inserted report gets its own keys: the first makes DSP901,
  // DISPLNINT 901 and TESTDISPLN1 padded with zeros to 22 characters.
  int reports_ = 0;

  void look(QWidget *w, const QString &what) {
    sizes << w->size();
    for (const QString &f : faults(w)) problems << what + QStringLiteral(": ") + f;
  }
  // The incident form over the demo booking's open incident.
  std::unique_ptr<TfrmKRIncident> openIncident() { return events_test::openIncidentForm(*s, kOpen); }
  // Runs `look` on the modal window that `button` of `parent` opens, then
  // closes that window.
  void lookAtModal(QWidget *parent, QAbstractButton *button, const QString &what) {
    // Stays false if the click opened no modal window, which makes the check below fail instead of
    // passing silently.
    bool seen = false;
    hv::test::whenModal(
        [&](QWidget *w) {
          seen = true;
          look(w, what);
          // Ends the dialog's modal run with the cancel result, so the click below can return.
          static_cast<QDialog *>(w)->done(hv::ui::mrCancel);
        },
        parent);
    // The click comes after the handler is registered because the modal run it starts blocks
    // inside the click.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(seen, qPrintable(what));
  }
  // Opens the event window over a new event and runs `act` on it.
  void withEvent(const std::function<void(TfraEvents &, TfrmDetails &)> &act) {
    // A new event for each call, selected before the event window opens over it.
    const QString key = s->addEvent();
    s->selectEvent(key);
    const QString eventNo =
        s->scalar(QStringLiteral("SELECT EVENTNO FROM KREVENT WHERE UNIQUEKEY = :k"), {{"k", key}}).toString();
    const int n = ++reports_;
    s->execute(QStringLiteral("INSERT INTO KRDISPLN (DISPLNNO, DISPLNINT, EVENTNO, BOOKNO, MNINO, INCIDENT_DATE, "
                              "INCIDENT_TIME, UNIQUEKEY) VALUES (:n, :i, :e, :b, :p, '2026-12-01 00:00:00', "
                              "'1899-12-30 08:00:00', :k)"),
               {{"n", QStringLiteral("DSP%1").arg(900 + n)},
                {"i", 900 + n},
                {"e", eventNo},
                {"b", s->book()},
                {"p", s->person()},
                {"k", QStringLiteral("TESTDISPLN%1").arg(n).leftJustified(22, u'0')}});
    // A ticket on the same event gives the warnings list a row for its Edit button to open.
    s->execute(QStringLiteral("INSERT INTO KRTICKET (TICKETNO, TICKETINT, BOOKNO, ECSOID, EVENTNO, LNAME, FNAME, [DATE], "
                              "[TIME], LOCATION, UNIQUEKEY) VALUES ('TCK001', 1, :b, :p, :e, 'Doe', 'John', "
                              "'2026-12-01 00:00:00', '1899-12-30 08:00:00', 'DAYROOM', :k)"),
               {{"e", eventNo}, {"b", s->book()}, {"p", s->person()}, {"k", QStringLiteral("TESTTICKET%1").arg(n).leftJustified(22, u'0')}});
    s->openEvent(act);
  }

 private slots:
  void init() {
    s = std::make_unique<EventSuite>();
    // Registered in each init and cleared again in cleanup by passing nullptr.
    RegisterIncidentScreens();
    sizes.clear();
    problems.clear();
  }
  void cleanup() {
    TdtmKRIncident::RegisterIncidentForm(nullptr);
    RegisterViewIncidentFromEvent(nullptr);
    s.reset();
  }

  // Every size check here assumes this screen; a different one would make the other results
  // meaningless.
  void theScreenIs1024By768() { QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768)); }

  // The incident form with each of its pages, and the windows it opens.
  void incidentWindows_data() {
    QTest::addColumn<QString>("window");
    for (const char *w : {"incident form", "statement editor", "narrative editor", "charge dialog", "persons dialog"})
      QTest::newRow(w) << QString::fromLatin1(w);
  }
  void incidentWindows() {
    QFETCH(QString, window);
    ScopedMessageResponder boxes;
    // Two openings of the same window; the sizes of the first and the last are compared at the
    // end.
    for (int opening = 0; opening < 2; ++opening) {
      auto form = openIncident();
      if (window == QLatin1String("incident form")) {
        // Each page is made current in turn, because faults skips the controls of pages that are
        // not visible.
        for (int page = 0; page < form->pgcIncident->count(); ++page) {
          form->pgcIncident->setCurrentIndex(page);
          look(form.get(), form->pgcIncident->tabText(page));
        }
      } else if (window == QLatin1String("statement editor")) {
        form->pgcIncident->setCurrentWidget(form->tsPersons);
        lookAtModal(form.get(), form->btnStatement, window);
      } else if (window == QLatin1String("narrative editor")) {
        form->pgcIncident->setCurrentWidget(form->tsNarrative);
        lookAtModal(form.get(), form->btnViewNarrative, window);
      } else if (window == QLatin1String("charge dialog")) {
        // The charge and persons dialogs are opened after the form's Edit menu action, the
        // statement and narrative editors without it.
        clickMenu(form->mnuMain, form->actEdit);
        form->pgcIncident->setCurrentWidget(form->tsCharges);
        lookAtModal(form.get(), form->btnEditCharge, window);
      } else {
        clickMenu(form->mnuMain, form->actEdit);
        form->pgcIncident->setCurrentWidget(form->tsPersons);
        lookAtModal(form.get(), form->btnAddPerson, window);
      }
      // Discards any edit left open by the Edit action, so the next opening starts in browse
      // state.
      if (KRIncident().tblIncide.state() != hv::db::DataSetState::Browse) KRIncident().tblIncide.cancel();
      form->hide();
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The incident form case adds one size per page per opening, so this is at least two rather
    // than exactly two.
    QVERIFY(sizes.size() >= 2);
    QCOMPARE(sizes.first(), sizes.last());
  }

  // The disciplinary reports and the warnings of an event, lists and
  // editors.
  void eventWindows_data() {
    QTest::addColumn<QString>("window");
    for (const char *w : {"disciplinary reports", "disciplinary report", "warnings", "warning"})
      QTest::newRow(w) << QString::fromLatin1(w);
  }
  void eventWindows() {
    QFETCH(QString, window);
    ScopedMessageResponder boxes;
    const bool discipline = window.startsWith(QLatin1String("disciplinary"));
    // Editors are the windows named in the singular: "disciplinary report" and "warning".
    const bool editor = !window.endsWith(u's');
    // Set only in the warning case, where the editor's width is compared with its caption.
    int caption = 0, width = 0;
    for (int opening = 0; opening < 2; ++opening) {
      withEvent([&](TfraEvents &f, TfrmDetails &w) {
        hv::test::whenModal(
            [&](QWidget *d) {
              // A list window is checked directly; for an editor, the list is only the way to its
              // Edit button.
              if (!editor) {
                look(d, window);
              } else if (auto *list = qobject_cast<TfrmKRDISPLN *>(d)) {
                lookAtModal(list, list->btnEdit, window);
              } else if (auto *warnings = qobject_cast<TfrmTicketSelection *>(d)) {
                hv::test::whenModal(
                    [&](QWidget *e) {
                      look(e, window);
                      // The title bar's font is the window's, bold (or a
                      // little larger), beside its buttons.
                      QFont bold = e->font();
                      bold.setBold(true);
                      // 100 pixels are allowed for the title bar's buttons: a title 300 pixels
                      // wide needs an editor at least 400 wide.
                      caption = QFontMetrics(bold).horizontalAdvance(e->windowTitle()) + 100;
                      width = e->width();
                      e->close();
                    },
                    warnings);
                QTest::mouseClick(warnings->btnEdit, Qt::LeftButton);
              }
              // Closes the list if it is still open, so its modal run ends and the click on the
              // event's button returns.
              if (d->isVisible()) d->close();
            },
            &w);
        QTest::mouseClick(discipline ? f.bbDisciplinaryForms : f.bbViewOrPrintTickets, Qt::LeftButton);
        // Closes the event window after the list has been closed, before the next opening.
        QTest::mouseClick(f.bbEXIT, Qt::LeftButton);
      });
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Each opening looks at exactly one window, so two openings give exactly two sizes.
    QCOMPARE(sizes.size(), 2);
    QCOMPARE(sizes.first(), sizes.last());
    if (window == QLatin1String("warning")) QVERIFY2(width >= caption, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(caption)));
  }
};

// Runs the test class through execOnSmallScreen rather than QTEST_MAIN; theScreenIs1024By768
// checks the screen it sets up.
int main(int argc, char **argv) { return hv::test::execOnSmallScreen<TestIncidentWindows>(argc, argv); }

#include "test_incidentwindows.moc"
