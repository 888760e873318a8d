// The Housing page's Suspend and Set Complete act on the watch as the
// list showed it: a watch another workstation completed meanwhile is
// neither suspended (nor logged as suspended) nor completed a second time
// over the other workstation's end and officer.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/action.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "record_actions/watches/watchlog.h"
#include "recordview_fixture.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

namespace {
const QString kWatch = QStringLiteral("TESTWATCHKEY0000000092");
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");
// The other workstation's completion.
const QDateTime kEndedElsewhere(QDate(2026, 12, 14), QTime(13, 55, 35));
const QString kOtherOfficer = QStringLiteral("7777");
}  // namespace

class TestWatchesAsStored : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      s->execute(sql, p);
      return 0;
    });
  }
  QVariant watchValue(const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRWatchLog WHERE UniqueKey = :k").arg(QLatin1String(column)),
                  {{"k", kWatch}});
  }
  int officerLogRows() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KRLOG WHERE WatchLogFKey = :k"), {{"k", kWatch}}).toInt();
  }
  static QWidget *buttonOf(QWidget *window, hv::ui::Action *a) {
    for (auto *b : window->findChildren<hv::ui::ActionButton *>())
      if (b->action() == a) return b;
    return nullptr;
  }

  // Presses Suspend or Set Complete (`target`), the reason for a
  // suspension given when asked; what the boxes told.
  static QStringList press(QWidget *target, bool suspend) {
    if (suspend)
      hv::test::whenModal([](QWidget *window) {
        auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(window);
        QVERIFY(memo);
        memo->mmReason->setPlainText(QStringLiteral("Taken to court"));
        QTest::mouseClick(memo->btnOk, Qt::LeftButton);
      });
    hv::ui::ScopedMessageResponder boxes;
    recordview_test::ClickEnabled(target);
    return boxes.texts();
  }

  // The demo booking with one watch, open and not suspended, in the
  // record view on its Housing page, the watch current.
  std::unique_ptr<TfrmKRInmRecView> openOnTheWatch() {
    const QString book = s->demoBooking();
    const QString person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    own(QStringLiteral("DELETE FROM KRWatchLog WHERE BookNo = :b"), {{"b", book}});
    own(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchTypeFKey, WatchStart, Suspend, Complete, UniqueKey) "
                       "VALUES (:b, :e, '3IkVo1IKpHJqqnLDKn|db1', '2026-12-14 13:00:15', 0, 0, :k)"),
        {{"b", book}, {"e", person}, {"k", kWatch}});
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    if (!w) return w;
    recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiClassification);
    if (!s->dm().qryKRWatchLog.locate(QStringLiteral("UniqueKey"), kWatch)) return nullptr;
    hv::ui::Action::updateAll();
    return w;
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
  }
  void cleanup() {
    s.reset();
    server.reset();
  }

  void suspendOrCompleteRestsOnTheWatchAsShown_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("completedElsewhere");
    for (const char *b : {"Suspend", "Set Complete"}) {
      QTest::addRow("%s", b) << QString::fromLatin1(b) << false;
      QTest::addRow("%s on a watch completed elsewhere", b) << QString::fromLatin1(b) << true;
    }
    // The same through the FreeTDS driver.
    QTest::addRow("Suspend, SQL Server") << "Suspend" << false;
    QTest::addRow("Suspend on a watch completed elsewhere, SQL Server") << "Suspend" << true;
  }
  void suspendOrCompleteRestsOnTheWatchAsShown() {
    QFETCH(QString, button);
    QFETCH(bool, completedElsewhere);
    auto w = openOnTheWatch();
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QWidget *target = buttonOf(w.get(), button == QLatin1String("Suspend") ? w->actSuspendWatch : w->actWatchComplete);
    QVERIFY(target);
    QVERIFY(target->isEnabled());
    if (completedElsewhere) {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(
          hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")),
          QStringLiteral("KRWatchLog"), kWatch);
      other.change(QStringLiteral("WatchEnd"), kEndedElsewhere);
      other.change(QStringLiteral("WatchEndPerNo"), kOtherOfficer);
      other.change(QStringLiteral("Complete"), true);
    }
    const int logBefore = officerLogRows();
    const QStringList told = press(target, button == QLatin1String("Suspend"));
    QCOMPARE(dm.qryKRWatchLog.state(), hv::db::DataSetState::Browse);
    if (completedElsewhere) {
      QCOMPARE(told, QStringList{kChangedElsewhere});
      QCOMPARE(watchValue("Suspend").toInt(), 0);
      QCOMPARE(watchValue("Complete").toInt(), 1);
      QCOMPARE(watchValue("WatchEnd").toDateTime(), kEndedElsewhere);
      QCOMPARE(watchValue("WatchEndPerNo").toString(), kOtherOfficer);
      QCOMPARE(officerLogRows(), logBefore);
      // The list shows the watch as stored.
      QVERIFY(dm.qryKRWatchLog.locate(QStringLiteral("UniqueKey"), kWatch));
      QVERIFY(dm.qryKRWatchLog.fieldByName(QStringLiteral("Complete")).asBoolean());
    } else if (button == QLatin1String("Suspend")) {
      QCOMPARE(told, QStringList());
      QCOMPARE(watchValue("Suspend").toInt(), 1);
      QCOMPARE(officerLogRows(), logBefore + 1);
    } else {
      QCOMPARE(told, QStringList());
      QCOMPARE(watchValue("Complete").toInt(), 1);
      QVERIFY(watchValue("WatchEnd").toDateTime() > kEndedElsewhere);
    }
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A watch the officer added himself is as the list shows it, whatever
  // the driver gives back for the moment it started (SQL Server's 3.33 ms
  // steps): his Suspend or Set Complete right after acts without a word.
  void ownNewWatchSuspendedOrCompleted_data() {
    QTest::addColumn<QString>("button");
    for (const char *db : {"", ", SQL Server"})
      for (const char *b : {"Suspend", "Set Complete"}) QTest::addRow("%s%s", b, db) << QString::fromLatin1(b);
  }
  void ownNewWatchSuspendedOrCompleted() {
    QFETCH(QString, button);
    auto w = openOnTheWatch();
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QWidget *add = buttonOf(w.get(), w->actAddWatch);
    QVERIFY(add);
    hv::test::whenModal([](QWidget *window) {
      auto *types = qobject_cast<TfrmWatchType *>(window);
      QVERIFY(types);
      types->cbWatchType->pick(0);
      QTest::mouseClick(types->btnSave, Qt::LeftButton);
    });
    recordview_test::ClickEnabled(add);
    const QString key = dm.qryKRWatchLog.fieldByName(QStringLiteral("UniqueKey")).asString();
    QVERIFY(key != kWatch);
    const bool suspend = button == QLatin1String("Suspend");
    QCOMPARE(press(buttonOf(w.get(), suspend ? w->actSuspendWatch : w->actWatchComplete), suspend), QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM KRWatchLog WHERE UniqueKey = :k").arg(suspend ? "Suspend" : "Complete"),
                    {{"k", key}})
                 .toInt(),
             1);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // Suspend rests on the watch as the list shows it, every column of it
  // (its type, start, end, whether complete or suspended): another
  // workstation's change of any of them while the reason is asked
  // suspends nothing and logs nothing, told once. So too when the list was
  // read before the watch was suspended elsewhere and, while the reason
  // is asked, resumed and restarted there: the flag the list shows is
  // stored again, but not the watch the officer saw.
  void suspendRestsOnEveryColumnShown_data() {
    QTest::addColumn<bool>("suspendedBefore");  // elsewhere, after the list was read
    QTest::addColumn<QString>("column");        // changed elsewhere while the reason is asked
    QTest::addColumn<QVariant>("value");
    QTest::addRow("start moved while asked") << false << "WatchStart"
                                             << QVariant(QDateTime(QDate(2026, 12, 14), QTime(12, 30, 0)));
    QTest::addRow("type changed while asked") << false << "WatchTypeFKey" << QVariant(QStringLiteral("3MAzanmGhsL5eYSPun8R9a"));
    QTest::addRow("suspended before, resumed and restarted while asked")
        << true << "WatchStart" << QVariant(QDateTime(QDate(2026, 12, 14), QTime(12, 30, 0)));
    QTest::addRow("start moved while asked, SQL Server")
        << false << "WatchStart" << QVariant(QDateTime(QDate(2026, 12, 14), QTime(12, 30, 0)));
  }
  void suspendRestsOnEveryColumnShown() {
    QFETCH(bool, suspendedBefore);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    auto w = openOnTheWatch();
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QWidget *target = buttonOf(w.get(), w->actSuspendWatch);
    QVERIFY(target && target->isEnabled());
    const QString jail = hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL"));
    const auto elsewhere = [&](const QString &col, const QVariant &v) {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(jail, QStringLiteral("KRWatchLog"), kWatch);
      other.change(col, v);
    };
    if (suspendedBefore) elsewhere(QStringLiteral("Suspend"), true);
    const int logBefore = officerLogRows();
    hv::test::whenModal([&](QWidget *window) {
      auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(window);
      QVERIFY(memo);
      if (suspendedBefore) elsewhere(QStringLiteral("Suspend"), false);
      elsewhere(column, value);
      memo->mmReason->setPlainText(QStringLiteral("Taken to court"));
      QTest::mouseClick(memo->btnOk, Qt::LeftButton);
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes;
      recordview_test::ClickEnabled(target);
      told = boxes.texts();
    }
    QCOMPARE(dm.qryKRWatchLog.state(), hv::db::DataSetState::Browse);
    QCOMPARE(told, QStringList{kChangedElsewhere});
    QCOMPARE(watchValue("Suspend").toInt(), 0);
    if (value.typeId() == QMetaType::QDateTime)
      QCOMPARE(watchValue(column.toLatin1().constData()).toDateTime(), value.toDateTime());
    else
      QCOMPARE(watchValue(column.toLatin1().constData()).toString(), value.toString());
    QCOMPARE(officerLogRows(), logBefore);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // Another workstation suspends the watch (or changes its state) while the
  // reason is being typed: Suspend, given its reason, is refused once,
  // nothing is written (no officer log row) and the other workstation's
  // values stay.
  void suspendChangedWhileTheReasonIsAsked_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("suspended elsewhere") << QStringLiteral("Suspend") << QVariant(1)
        << QStringLiteral("Another user has changed this record meanwhile: it already holds what you chose. Nothing was saved.");
    QTest::newRow("completed elsewhere") << QStringLiteral("Complete") << QVariant(1) << kChangedElsewhere;
  }
  void suspendChangedWhileTheReasonIsAsked() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    auto w = openOnTheWatch();
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.qryKRWatchLog.locate(QStringLiteral("UniqueKey"), kWatch));
    hv::ui::Action::updateAll();
    QWidget *target = buttonOf(w.get(), w->actSuspendWatch);
    QVERIFY(target && target->isEnabled());
    const int logBefore = officerLogRows();
    hv::test::whenModal([&](QWidget *window) {
      auto *memo = qobject_cast<TfrmSuspendWatchLogMemo *>(window);
      QVERIFY(memo);
      own(QStringLiteral("UPDATE KRWatchLog SET %1 = :v WHERE UniqueKey = :k").arg(column), {{"v", value}, {"k", kWatch}});
      memo->mmReason->setPlainText(QStringLiteral("Taken to court"));
      QTest::mouseClick(memo->btnOk, Qt::LeftButton);
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes;
      recordview_test::ClickEnabled(target);
      told = boxes.texts();
    }
    QCOMPARE(told, QStringList{message});
    QCOMPARE(watchValue(column.toLatin1().constData()).toInt(), 1);
    QCOMPARE(watchValue("Suspend").toInt(), column == QLatin1String("Suspend") ? 1 : 0);
    QCOMPARE(officerLogRows(), logBefore);
    QCOMPARE(dm.qryKRWatchLog.state(), hv::db::DataSetState::Browse);
  }
};

QTEST_MAIN(TestWatchesAsStored)
#include "test_watchesasstored.moc"
