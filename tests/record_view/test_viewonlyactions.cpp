// A booking the officer may only read (opened for viewing only, or a
// released booking without the right to edit released bookings) offers
// none of the record view's own commands that change it: Release Inmate
// and every tab's Add, Edit and Delete Record are disabled, on every tab,
// in the menus, buttons and shortcuts that show them. A current booking
// opened by an officer with every right still offers them.
// The inmate's skills move only for an officer who may change the booking,
// and closing a booking whose weekender flag and release time are stored
// as its cases have them writes nothing.
#include <QAbstractButton>
#include <QGroupBox>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "movement/faTrasportation.h"
#include "platform/db/connection.h"
#include "platform/db/sqlcapturetap.h"
#include "foundation/forms/jailwindows.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "record_view/fmKRInmRecView.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;
using recordview_test::RecordViewSuite;

namespace {

// The commands that change the booking or one of its records.
bool changesRecords(const QString &caption) {
  const QString c = QString(caption).remove(u'&');
  return c == QLatin1String("Release Inmate") || c == QLatin1String("Add Record") ||
         c == QLatin1String("Edit Record") || c == QLatin1String("Delete Record");
}

enum class Lack { None, ViewMode, Released };

}  // namespace

class TestViewOnlyActions : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;

  void revokeEditReleased() { recordview_test::RevokeEditReleased(*s); }

  // The booking opened by DEMO_FA, lacking `l`.
  std::unique_ptr<TfrmKRInmRecView> openLacking(Lack l) {
    if (l == Lack::Released) revokeEditReleased();
    const Mode mode = l == Lack::ViewMode ? Mode::ViewOnly : l == Lack::Released ? Mode::Released : Mode::Current;
    return s->open(QStringLiteral("DEMO_FA"), mode);
  }

  // The record view's commands that change records and are offered now
  // (after an update pass), with the tab they were seen on.
  static QStringList offered(TfrmKRInmRecView &view, const QString &tab) {
    hv::ui::Action::updateAll();
    QStringList out;
    // Every command of the window: its buttons, menu items and shortcuts
    // show its state.
    for (hv::ui::Action *a : view.findChildren<hv::ui::Action *>())
      if (a->isEnabled() && a->isVisible() && changesRecords(a->text()))
        out << QStringLiteral("%1: %2 %3").arg(tab, QString(a->text()).remove(u'&'), a->objectName());
    // And the buttons of its own (the Release tab's Release Inmate).
    for (QAbstractButton *b : view.findChildren<QAbstractButton *>())
      if (b->isEnabled() && b->isVisibleTo(&view) && changesRecords(b->text()))
        out << QStringLiteral("%1: button %2 %3").arg(tab, QString(b->text()).remove(u'&'), b->objectName());
    return out;
  }

 private slots:
  void init() {
    s = std::make_unique<RecordViewSuite>();
    RegisterRecordDetailFrames();
  }
  void cleanup() {
    QApplication::processEvents();
    s.reset();
  }

  void noChangingCommandIsOffered_data() {
    QTest::addColumn<int>("lack");
    QTest::newRow("view mode") << int(Lack::ViewMode);
    QTest::newRow("released, no right") << int(Lack::Released);
    QTest::newRow("current, every right") << int(Lack::None);
  }
  void noChangingCommandIsOffered() {
    QFETCH(int, lack);
    const Lack l = Lack(lack);
    hv::ui::ScopedMessageResponder boxes;
    auto view = openLacking(l);
    QVERIFY(view);
    QTabWidget *tabs = view->fraKRInmRecView1->pgctrlInmateRecView;
    QStringList seen;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i)) continue;
      view->NavigateTabs(i);
      QApplication::processEvents();
      seen << offered(*view, tabs->tabText(i).remove(u'&'));
    }
    seen.removeDuplicates();
    if (l == Lack::None)
      QVERIFY2(!seen.isEmpty(), "an officer with every right is offered the commands on a current booking");
    else
      QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QStringLiteral("; "))));
  }

  // The Transportation Record, opened from the tab's View Record button,
  // offers Edit Transportation only where the booking may change.
  void transportationRecordOffersEditOnlyWhereTheBookingMayChange_data() { noChangingCommandIsOffered_data(); }
  void transportationRecordOffersEditOnlyWhereTheBookingMayChange() {
    QFETCH(int, lack);
    const Lack l = Lack(lack);
    hv::ui::ScopedMessageResponder boxes;
    auto view = openLacking(l);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiTransportation);
    QApplication::processEvents();
    QVERIFY2(!s->dm().qryKRMove.isEmpty(), "the booking has a move to view");
    bool opened = false, editOffered = false, editButtonEnabled = false;
    hv::test::whenModal([&](QWidget *window) {
      auto *frame = window->findChild<TfraTrasportation *>();
      opened = frame != nullptr;
      if (frame) {
        hv::ui::Action::updateAll();
        editOffered = frame->actEditMove->isEnabled();
        if (auto *b = frame->findChild<QAbstractButton *>(QStringLiteral("btnEditMove")))
          editButtonEnabled = b->isEnabled();
      }
      static_cast<TfrmDetails *>(window)->done(hv::ui::mrCancel);
    });
    QTest::mouseClick(view->fraKRInmRecView1->fraKRGenericGrid1.buttons->bbViewRecord, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(editOffered, l == Lack::None);
    QCOMPARE(editButtonEnabled, l == Lack::None);
  }

  // A box of a booking only shown looks read-only: the window's colour
  // behind its value, not the white of a box that takes input.
  void releaseBoxesOfABookingOnlyShownLookReadOnly() {
    hv::ui::ScopedMessageResponder boxes;
    auto view = openLacking(Lack::Released);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiRelease);
    view->show();
    QApplication::processEvents();
    QStringList white;
    for (QWidget *box : view->fraKRInmRecView1->grpKRReleaseInfo->findChildren<QWidget *>()) {
      if (!qobject_cast<hv::ui::DBEdit *>(box) && !qobject_cast<hv::ui::DBCheckBox *>(box)) continue;
      const QColor base = box->palette().color(box->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
      if (base == QColor(Qt::white))
        white << QStringLiteral("%1 (enabled %2)").arg(box->objectName()).arg(box->isEnabled());
    }
    QVERIFY2(white.isEmpty(), qPrintable(white.join(QStringLiteral(", "))));
  }

  void skillsMoveOnlyForAnOfficerWhoMayChangeTheBooking_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("moves");
    QTest::newRow("limited access") << "DEMO_LA" << false;
    QTest::newRow("full access") << "DEMO_FA" << true;
  }
  void skillsMoveOnlyForAnOfficerWhoMayChangeTheBooking() {
    QFETCH(QString, login);
    QFETCH(bool, moves);
    hv::ui::ScopedMessageResponder boxes;
    auto view = s->open(login, Mode::Current);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiClassification);
    TfraKRInmRecView &f = *view->fraKRInmRecView1;
    f.pgcClassification->setCurrentWidget(f.tsSkills);
    QApplication::processEvents();
    TdtmKarrow &dm = s->dm();
    const QString key = dm.tblKarrow.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const auto skills = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM InmateSkillsXRef WHERE InmateFKey = :k"), {{"k", key}}).toInt();
    };
    const int had = skills();
    // The skill given is logged with it.
    const auto skillRows = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 LIKE 'Add Inmate "
                                      "Skill %' AND EVENT_TABLE = 'InmateSkillsXRef'"),
                       {{"b", dm.tblKarrow.fieldByName(QStringLiteral("BOOKNO")).asString()}})
          .toInt();
    };
    const int logged = skillRows();
    QVERIFY(dm.qryInmateAvailibleSkills.recordCount() > 0);
    QCOMPARE(f.btnAddSkillToInmate->isEnabled(), moves);
    QCOMPARE(f.btnRemoveSkillFromInmate->isEnabled(), moves);
    f.grdAvailableSkills->setRowMarked(0, true);
    QTest::mouseClick(f.btnAddSkillToInmate, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(skills(), moves ? had + 1 : had);
    QCOMPARE(skillRows(), moves ? logged + 1 : logged);
    view->hide();
  }

  void closingWritesTheWeekenderFlagOnlyWhenItChanged_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("stale");
    QTest::newRow("limited access, as stored") << "DEMO_LA" << false;
    QTest::newRow("full access, as stored") << "DEMO_FA" << false;
    QTest::newRow("full access, not borne out") << "DEMO_FA" << true;
  }
  void closingWritesTheWeekenderFlagOnlyWhenItChanged() {
    QFETCH(QString, login);
    QFETCH(bool, stale);
    const QString book = s->demoBooking();
    // The flag as the booking's cases have it: none is a weekender case.
    s->execute(QStringLiteral("UPDATE KRCASE SET CasePartTimeFlag = 0 WHERE BOOKNO = :b"), {{"b", book}});
    s->execute(QStringLiteral("UPDATE KARROW SET WEEKENER = :w WHERE BOOKNO = :b"), {{"w", stale}, {"b", book}});
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
    auto view = s->open(login, Mode::Current, book);
    QVERIFY(view);
    // The release time as the cases have it, as the booking was opened.
    const QVariant releaseTime =
        s->scalar(QStringLiteral("SELECT InmateReleaseTime FROM KARROW WHERE BOOKNO = :b"), {{"b", book}});
    QStringList sent;
    {
      hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql.simplified(); });
      QTest::mouseClick(view->fraKRInmRecView1->fraJailButton->bbButton, Qt::LeftButton);
      QApplication::processEvents();
    }
    QVERIFY(!view->isVisible());
    QStringList updates;
    for (const QString &sql : sent)
      if (sql.startsWith(QLatin1String("UPDATE Karrow"), Qt::CaseInsensitive)) updates << sql;
    QCOMPARE(updates.size(), stale ? 1 : 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT WEEKENER FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt(), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT InmateReleaseTime FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}),
             releaseTime);
  }
};

QTEST_MAIN(TestViewOnlyActions)
#include "test_viewonlyactions.moc"
