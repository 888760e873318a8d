// A booking whose row another workstation holds (its record lock), opened
// in the record view by an officer with every right: a check box of the
// booking row, clicked, tells the lock once and changes nothing; no
// handler of the click goes on over the refused row (the age
// classification, work release, inmate worker and release reasons would
// edit the row again).
#include <QTest>

#include <QTabWidget>

#include "booking_data/dmKarrow.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmKRInmRecView.h"
#include "recordview_fixture.h"
#include "support/foreignlock.h"
#include "support/testsql.h"

using recordview_test::Mode;
using recordview_test::RecordViewSuite;

class TestLockedBooking : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;

  QString bookingRow(const QString &key) {
    return recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
  }

 private slots:
  void init() {
    s = std::make_unique<RecordViewSuite>();
  }
  void cleanup() {
    QApplication::processEvents();
    s.reset();
  }

  void boxOfAHeldBookingTellsTheLockOnce_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::newRow("Info, Adult") << int(TfrmKRInmRecView::tiInfo) << "dbchlbxAdult";
    QTest::newRow("Info, Juvenile") << int(TfrmKRInmRecView::tiInfo) << "dbchkbxJuvenile";
    QTest::newRow("Classification, Work Release?") << int(TfrmKRInmRecView::tiClassification) << "dcbxWorkRelease";
    QTest::newRow("Classification, Inmate Worker") << int(TfrmKRInmRecView::tiClassification) << "chkbxTrusty";
    QTest::newRow("Release, Bond Out Payment") << int(TfrmKRInmRecView::tiRelease) << "dbxBondOutPayment";
  }
  void boxOfAHeldBookingTellsTheLockOnce() {
    QFETCH(int, tab);
    QFETCH(QString, box);
    const QString book = s->demoBooking();
    auto view = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, book);
    QVERIFY(view);
    const QString key = s->bookingKey(book);
    QVERIFY(!key.isEmpty());
    hv::test::plantForeignRecordLock(s->karrow().jail(), QStringLiteral("KARROW"), key);
    auto release = qScopeGuard([&] { hv::test::dropForeignRecordLock(s->karrow().jail(), QStringLiteral("KARROW"), key); });
    recordview_test::TurnToTab(*view, tab);
    auto *b = view->findChild<hv::ui::DBCheckBox *>(box);
    QVERIFY2(b, qPrintable(box));
    hv::ui::Action::updateAll();
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(box + QStringLiteral(" is not offered")));
    const bool checked = b->isChecked();
    const QString stored = bookingRow(key);

    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    QApplication::processEvents();

    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("The record is already being edited.")),
             qPrintable(boxes.texts().first()));
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("WS-FRONTDESK")), qPrintable(boxes.texts().first()));
    QCOMPARE(b->isChecked(), checked);
    QCOMPARE(bookingRow(key), stored);
    QCOMPARE(view->fraKRInmRecView1->pgctrlInmateRecView->currentIndex(), tab);
  }
};

QTEST_MAIN(TestLockedBooking)
#include "test_lockedbooking.moc"
