// Controls that change a field without being an editor of the record's own
// (a spin box, a look-up's keys) hold the editors' rules, through the real
// windows: Issued Property's View Record ("Issuable Property") takes a
// step of its quantity only over the value it shows (another
// workstation's quantity is kept, told once in a Warning box), and shows
// its quantity and item read-only where the tab's issued-property commands
// are off (view mode, a released booking without the right, an officer
// without the right to add property); a step over an item another
// workstation holds is told once in a Warning box and changes nothing.
#include <QAbstractButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "platform/db/dataset.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "recordview_fixture.h"
#include "reports/issuedprop/fmIssuedProperty.h"
#include "support/foreignlock.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;
using recordview_test::RecordViewSuite;

namespace {
const QString kItemKey = QStringLiteral("TESTISSUED000000000009");
const QString kJumpsuit = QStringLiteral("2yobn3BBXCgAbzlu8Y0Nqc");
const QString kSandals = QStringLiteral("0WBOaLtk5AAvO5SNgsXj4G");
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
}  // namespace

class TestPlainControls : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;

  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  QString stored(const char *column) {
    return hv::test::ownSql([&] {
             return s->scalar(QStringLiteral("SELECT %1 FROM KRISSUEDPROP WHERE UniqueKey = :k").arg(QLatin1String(column)),
                              {{"k", kItemKey}});
           })
        .toString();
  }
  int audits(const QString &note) {
    return hv::test::ownSql([&] {
             return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note}});
           })
        .toInt();
  }
  void revoke(const char *section) {
    const hv::test::TestOwnSql ownSql;
    hv::db::Connection access;
    access.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("UserAccess")));
    access.execute(QStringLiteral("UPDATE AccessV4 SET Level = 'XX' WHERE Suite = 'JAIL' AND Module = 'KARROW' AND "
                                  "Section = :s"),
                   {{"s", QLatin1String(section)}});
  }

 private slots:
  void init() { s = std::make_unique<RecordViewSuite>(); }
  void cleanup() { s.reset(); }

  void quantityAndItemUnderTheTabsRules_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("takesInput");
    QTest::addColumn<QString>("told");        // the one box of the first step; empty: none
    QTest::addColumn<QString>("shownAfter");  // the quantity shown after the steps
    QTest::newRow("quantity changed elsewhere") << "changed" << true << kChangedElsewhere << "7";
    QTest::newRow("item held by another workstation") << "locked" << true << "WS-FRONTDESK" << "2";
    QTest::newRow("view mode") << "view" << false << "" << "2";
    QTest::newRow("released without the right") << "released" << false << "" << "2";
    QTest::newRow("without the right to add property") << "no add right" << false << "" << "2";
  }
  void quantityAndItemUnderTheTabsRules() {
    QFETCH(QString, condition);
    QFETCH(bool, takesInput);
    QFETCH(QString, told);
    QFETCH(QString, shownAfter);
    const bool released = condition == QLatin1String("released");
    const QString book = released ? s->releasedBooking() : s->demoBooking();
    own(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, CfgIssuePropFKey, Item, Quantity, Returned, IssuedOn, UniqueKey) "
                       "VALUES (:b, :i, 'Jumpsuit', 2, 0, '2026-11-01 10:15:00', :k)"),
        {{"b", book}, {"i", kJumpsuit}, {"k", kItemKey}});
    if (released) recordview_test::RevokeEditReleased(*s);
    if (condition == QLatin1String("no add right")) revoke("ADD_PROPERTY");
    const Mode mode = released                               ? Mode::Released
                      : condition == QLatin1String("view") ? Mode::ViewOnly
                                                             : Mode::Current;
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), mode, book);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiProperty);
    QTabWidget *pages = w->fraKRInmRecView1->pgcProperty;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(dm.qryKRIssuedProp.locate(QStringLiteral("UniqueKey"), kItemKey));
    if (condition == QLatin1String("locked"))
      hv::test::plantForeignRecordLock(dm.dbJAIL, dm.qryKRIssuedProp.updatingTable(), kItemKey);
    const int updates = audits(QStringLiteral("View Issued Property Record"));
    bool reached = false;
    QList<hv::ui::MessageRequest> boxes;
    hv::test::whenModal([&](QWidget *window) {
      auto *d = qobject_cast<TfrmIssuedProperty *>(window);
      QVERIFY2(d, qPrintable(window->windowTitle()));
      reached = true;
      QCOMPARE(d->seQuantity->value(), 2);
      if (condition == QLatin1String("changed"))
        own(QStringLiteral("UPDATE KRISSUEDPROP SET Quantity = 7 WHERE UniqueKey = :k"), {{"k", kItemKey}});
      QCOMPARE(d->seQuantity->isReadOnly(), !takesInput);
      {
        hv::ui::ScopedMessageResponder answers;
        d->seQuantity->setFocus();
        QTest::keyClick(d->seQuantity, Qt::Key_Up);
        boxes = answers.requests();
        QCOMPARE(d->seQuantity->text(), shownAfter);
        // A second step rests on the value now shown (the stored one) and
        // tells nothing more: it is taken, or changes nothing.
        answers.clear();
        QTest::keyClick(d->seQuantity, Qt::Key_Up);
        if (!takesInput) {
          d->dcbPropertyType->setFocus();
          QTest::keyClick(d->dcbPropertyType, Qt::Key_Down);
          QCOMPARE(d->dcbPropertyType->lookupValue().toString(), kJumpsuit);
        }
        QCOMPARE(answers.texts(), QStringList());
        QCOMPARE(d->seQuantity->text(), condition == QLatin1String("changed") ? QStringLiteral("8") : shownAfter);
      }
      if (condition == QLatin1String("changed")) {
        // The officer picks another item and saves: the quantity he
        // stepped from the other workstation's is stored with it.
        QVERIFY(d->dcbPropertyType->lookupTable()->locate(QStringLiteral("UniqueKey"), kSandals));
        d->dcbPropertyType->pick(d->dcbPropertyType->lookupTable()->recNo());
        QVERIFY(d->btnSaveAndExit->isEnabled());
        QTest::mouseClick(d->btnSaveAndExit, Qt::LeftButton);
      } else {
        QVERIFY(!d->btnSaveAndExit->isEnabled());
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
      }
    });
    hv::ui::Action::updateAll();
    QAbstractButton *view = w->fraKRInmRecView1->fraKRGenericGrid10.buttons->bbViewRecord;
    QVERIFY(view->isVisible() && view->isEnabled());
    QTest::mouseClick(view, Qt::LeftButton);
    QVERIFY(reached);
    QStringList texts;
    for (const auto &b : boxes) {
      texts << b.text;
      QCOMPARE(int(b.kind), int(hv::ui::MsgKind::Warning));
    }
    if (told.isEmpty()) {
      QCOMPARE(texts, QStringList());
    } else {
      QCOMPARE(texts.size(), 1);
      QVERIFY2(texts.first().contains(told), qPrintable(texts.first()));
    }
    QCOMPARE(stored("Quantity"), condition == QLatin1String("changed") ? QStringLiteral("8") : QStringLiteral("2"));
    QCOMPARE(stored("CfgIssuePropFKey"), condition == QLatin1String("changed") ? kSandals : kJumpsuit);
    QCOMPARE(audits(QStringLiteral("View Issued Property Record")), updates + 1);
    // No lock of the item is left behind, and another workstation's stays.
    const int locks = hv::test::ownSql([&] {
                        return s->scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                                         {{"n", QStringLiteral("##LOCK%") + kItemKey}});
                      }).toInt();
    QCOMPARE(locks, condition == QLatin1String("locked") ? 1 : 0);
  }
};

QTEST_MAIN(TestPlainControls)
#include "test_plaincontrols.moc"
