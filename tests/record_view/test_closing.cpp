// Saving and closing the record window: the mandatory jurisdiction and
// inmate status, a save the database refuses (nothing else happens), the
// close button while the booking is being edited.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "booking_data/dmKarrow.h"
#include "foundation/forms/jailwindows.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;
Q_DECLARE_METATYPE(Mode)

class TestClosing : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  int audits(const QString &note2) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }

 private slots:
  void init() { s = std::make_unique<recordview_test::RecordViewSuite>(); }
  void cleanup() { s.reset(); }

  void mandatoryFields_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("jurisdiction");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("jurisdictionMandatory");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("tab");
    const QString j = QStringLiteral("Inmate Jurisdiction is required."), st = QStringLiteral("Inmate Status is required.");
    QTest::addRow("both entered") << "DEMO_FA" << Mode::Current << true << true << true << QStringList() << true << 0;
    QTest::addRow("neither") << "DEMO_FA" << Mode::Current << false << false << true << QStringList{j, st} << false << 3;
    QTest::addRow("no jurisdiction") << "DEMO_FA" << Mode::Current << false << true << true << QStringList{j} << false << 0;
    QTest::addRow("no status") << "DEMO_FA" << Mode::Current << true << false << true << QStringList{st} << false << 3;
    QTest::addRow("jurisdiction not mandatory") << "DEMO_FA" << Mode::Current << false << false << false << QStringList{st}
                                                << false << 3;
    QTest::addRow("released") << "DEMO_FA" << Mode::Released << false << false << true << QStringList() << true << 0;
    QTest::addRow("view only") << "DEMO_FA" << Mode::ViewOnly << false << false << true << QStringList() << true << 0;
    QTest::addRow("classification not FA") << "DEMO_LA" << Mode::Current << false << false << true << QStringList() << true << 0;
  }
  void mandatoryFields() {
    QFETCH(QString, login);
    QFETCH(Mode, mode);
    QFETCH(bool, jurisdiction);
    QFETCH(bool, status);
    QFETCH(bool, jurisdictionMandatory);
    QFETCH(QStringList, warnings);
    QFETCH(bool, closes);
    QFETCH(int, tab);
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET JURISDICTION = :j, INMATESTATUS = :s WHERE BOOKNO = :b"),
               {{"j", jurisdiction ? QVariant(QStringLiteral("Ashby Police Department")) : QVariant()},
                {"s", status ? QVariant(QStringLiteral("PT")) : QVariant()},
                {"b", b}});
    dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("InmateJurisdictionMandatory"), jurisdictionMandatory);
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(login, mode, mode == Mode::Released ? QString() : b);
    hv::ui::ScopedMessageResponder boxes;
    w->close();
    QCOMPARE(boxes.texts(), warnings);
    QCOMPARE(w->isVisible(), !closes);
    if (!closes) {
      QCOMPARE(w->ActiveTab(), tab);
      if (tab == TfrmKRInmRecView::tiClassification) QCOMPARE(w->fraKRInmRecView1->pgcClassification->currentIndex(), 1);
      w->hide();
    }
  }

  // Every current demo booking has what the record view asks for before
  // it closes (a jurisdiction and an inmate status of the status list);
  // every twentieth of them, the first and the last, opened in the record
  // view, close with the Close button without a question.
  void everyDemoBookingIsComplete() {
    const auto rows = hv::test::ownSql([&] {
      return s->dm().dbJAIL.select(QStringLiteral(
          "SELECT k.BOOKNO, k.JURISDICTION, s.INMATESTATUS FROM KARROW k LEFT JOIN CFGINMATESTATUS s "
          "ON s.INMATESTATUS = k.INMATESTATUS ORDER BY k.BOOKNO"));
    });
    QStringList books, incomplete;
    for (const auto &r : rows.rows) {
      books << r.value(0).toString();
      if (r.value(1).toString().trimmed().isEmpty() || r.value(2).toString().trimmed().isEmpty())
        incomplete << r.value(0).toString();
    }
    QVERIFY(books.size() > 100);
    QCOMPARE(incomplete, QStringList());
    QStringList sample;
    for (int i = 0; i < books.size(); i += 20) sample << books[i];
    if (sample.last() != books.last()) sample << books.last();
    for (const QString &b : std::as_const(sample)) {
      hv::ui::ScopedMessageResponder opening;
      auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
      QVERIFY2(w, qPrintable(b));
      QAbstractButton *button = w->fraKRInmRecView1->fraJailButton->bbButton;
      hv::ui::Action::updateAll();
      QCOMPARE(button->text(), QStringLiteral("&Close"));
      w->hide();
      hv::ui::ScopedMessageResponder boxes;
      bool closed = false;
      hv::test::whenModal([&](QWidget *) {
        QTest::mouseClick(button, Qt::LeftButton);
        closed = !w->isVisible();
        if (!closed) {
          // Refused: let it go so that the next booking is tried.
          for (const char *key : {"InmateJurisdictionMandatory", "InmateStatusMandatory"})
            dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QLatin1String(key), false);
          QTest::mouseClick(button, Qt::LeftButton);
          for (const char *key : {"InmateJurisdictionMandatory", "InmateStatusMandatory"})
            dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QLatin1String(key), true);
        }
      });
      w->exec();
      QVERIFY2(boxes.texts().isEmpty(), qPrintable(b + QStringLiteral(": ") + boxes.texts().join(u' ')));
      QVERIFY2(closed, qPrintable(b));
    }
  }

  // Save So Far refused by the database, the booking row's write or its
  // audit row's: told once; the booking is not stored, nor an audit row;
  // Save And Exit is refused too and the window stays with the officer's
  // change in edit. Once the database takes it, Save So Far stores both.
  void aRefusedSaveChangesNothingElse_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("told");
    QTest::newRow("booking row refused")
        << "BEFORE UPDATE OF RELIGION ON KARROW BEGIN SELECT RAISE(ABORT, 'booking row refused'); END"
        << "booking row refused";
    QTest::newRow("audit row refused")
        << "BEFORE INSERT ON JAILTRANSLOG BEGIN SELECT RAISE(ABORT, 'audit row refused'); END"
        << "Error updating transaction log";
  }
  void aRefusedSaveChangesNothingElse() {
    QFETCH(QString, trigger);
    QFETCH(QString, told);
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    s->execute(QStringLiteral("CREATE TRIGGER test_refuse_booking ") + trigger);
    TdtmKarrow &dm = s->dm();
    dm.tblKarrow.edit();
    dm.tblKarrow.fieldByName(QStringLiteral("RELIGION")).setValue(QStringLiteral("TESTFAITH"));
    hv::ui::Action::updateAll();
    QVERIFY(w->actSaveInmateSoFar->isEnabled());
    const int soFar = audits(QStringLiteral("Save So Far")), andExit = audits(QStringLiteral("Save and Exit"));
    hv::ui::ScopedMessageResponder boxes;
    w->actSaveInmateSoFar->execute();
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(told), qPrintable(boxes.texts().first()));
    w->actSaveAndExit->execute();
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IFNULL(RELIGION, '') FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString() ==
                 QStringLiteral("TESTFAITH"),
             false);
    QCOMPARE(audits(QStringLiteral("Save So Far")), soFar);
    QCOMPARE(audits(QStringLiteral("Save and Exit")), andExit);
    // The window stays open with the officer's change.
    QVERIFY(w->isVisible());
    QCOMPARE(dm.tblKarrow.fieldByName(QStringLiteral("RELIGION")).asString(), QStringLiteral("TESTFAITH"));
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Edit);
    s->execute(QStringLiteral("DROP TRIGGER test_refuse_booking"));
    // Once the database takes it, Save So Far stores it with its audit row.
    boxes.clear();
    w->actSaveInmateSoFar->execute();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("Save So Far")), soFar + 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString(),
             QStringLiteral("TESTFAITH"));
    w->hide();
  }

  void closeButtonWhileEditing() {
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    TdtmKarrow &dm = s->dm();
    dm.tblKarrow.edit();
    dm.tblKarrow.fieldByName(QStringLiteral("RELIGION")).setValue(QStringLiteral("DROPPED"));
    const int before = audits(QStringLiteral("Close Booking Record"));
    hv::ui::Action::updateAll();
    QCOMPARE(w->fraKRInmRecView1->fraJailButton->ButtonType(), TButtonType::btCancel);
    hv::ui::ScopedMessageResponder boxes;
    w->actInmateRecordCancel->execute();
    QCOMPARE(audits(QStringLiteral("Close Booking Record")), before + 1);
    QVERIFY(!w->isVisible());
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Browse);
    QVERIFY(s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString() !=
            QLatin1String("DROPPED"));
  }

  // A click on the close button of the window running modally, or its
  // close box, as the officer meets them: the close action runs first (its audit row for an
  // unsaved edit, the edit dropped), then the window closes through its
  // close query once; a refused close warns once per click.
  void closeButtonClicked_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("status");
    QTest::addColumn<int>("closeRows");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<bool>("closes");
    // The window manager's close box (and Alt+F4) leaves as the button does.
    for (const bool closeBox : {false, true}) {
      const char *way = closeBox ? "close box" : "button";
      QTest::addRow("%s, unsaved edit", way) << closeBox << true << true << 1 << QStringList() << true;
      QTest::addRow("%s, nothing pending", way) << closeBox << false << true << 0 << QStringList() << true;
      QTest::addRow("%s, unsaved edit, status missing", way)
          << closeBox << true << false << 1 << QStringList{QStringLiteral("Inmate Status is required.")} << false;
    }
  }
  void closeButtonClicked() {
    QFETCH(bool, closeBox);
    QFETCH(bool, editing);
    QFETCH(bool, status);
    QFETCH(int, closeRows);
    QFETCH(QStringList, warnings);
    QFETCH(bool, closes);
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET JURISDICTION = 'Ashby Police Department', INMATESTATUS = :s WHERE BOOKNO = :b"),
               {{"s", status ? QVariant(QStringLiteral("PT")) : QVariant()}, {"b", b}});
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    TdtmKarrow &dm = s->dm();
    if (editing) {
      dm.tblKarrow.edit();
      dm.tblKarrow.fieldByName(QStringLiteral("RELIGION")).setValue(QStringLiteral("DROPPED"));
    }
    hv::ui::Action::updateAll();
    QAbstractButton *button = w->fraKRInmRecView1->fraJailButton->bbButton;
    QCOMPARE(button->text(), editing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    const int before = audits(QStringLiteral("Close Booking Record"));
    hv::ui::ScopedMessageResponder boxes;
    QStringList shown;
    bool visible = false;
    int rows = -1;
    w->hide();
    const auto leave = [&] {
      if (closeBox)
        w->close();
      else
        QTest::mouseClick(button, Qt::LeftButton);
    };
    hv::test::whenModal([&](QWidget *) {
      leave();
      shown = boxes.texts();
      visible = w->isVisible();
      rows = audits(QStringLiteral("Close Booking Record")) - before;
      // A refused close: once the status is not required, the next try closes.
      if (visible) {
        dtmSharedINI->WriteBooleanValue(QStringLiteral("Booking"), QStringLiteral("InmateStatusMandatory"), false);
        leave();
      }
    });
    w->exec();
    QCOMPARE(shown, warnings);
    QCOMPARE(visible, !closes);
    QCOMPARE(rows, closeRows);
    QVERIFY(dm.tblKarrow.state() == hv::db::DataSetState::Browse);
    QVERIFY(s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString() !=
            QLatin1String("DROPPED"));
  }

  void saveAndExitCloses() {
    const QString b = s->demoBooking();
    hv::ui::ScopedMessageResponder opening;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    TdtmKarrow &dm = s->dm();
    dm.tblKarrow.edit();
    dm.tblKarrow.fieldByName(QStringLiteral("RELIGION")).setValue(QStringLiteral("KEPT"));
    hv::ui::ScopedMessageResponder boxes;
    w->actSaveAndExit->execute();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!w->isVisible());
    QCOMPARE(audits(QStringLiteral("Save and Exit")), 1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT RELIGION FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString(),
             QStringLiteral("KEPT"));
  }

  // Close or Cancel stores nothing of the booking: after nothing at all
  // (no row either), after a box ticked and cleared again, after a typed
  // value. The booking's unset flags stay unset; an edit given up writes
  // its one "Close Booking Record" row.
  void leavingStoresNothingOfTheBooking_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("touch");  // a box ticked and cleared, or a field typed
    QTest::addColumn<int>("closeRows");
    QTest::newRow("nothing touched") << int(TfrmKRInmRecView::tiInfo) << "" << 0;
    QTest::newRow("custody box ticked and cleared") << int(TfrmKRInmRecView::tiClassification) << "DBCHKbxGeneralPopu"
                                                    << 1;
    QTest::newRow("release reason ticked and cleared") << int(TfrmKRInmRecView::tiRelease) << "dbchkbxTimeServed" << 1;
    QTest::newRow("religion typed") << int(TfrmKRInmRecView::tiInfo) << "dbereligion" << 1;
  }
  void leavingStoresNothingOfTheBooking() {
    QFETCH(int, tab);
    QFETCH(QString, touch);
    QFETCH(int, closeRows);
    const QString b = s->demoBooking();
    s->execute(QStringLiteral("UPDATE KARROW SET GENERALPOPULATION = NULL, SPECIALSEGREGATION = NULL, RELTIMESERVED = "
                              "NULL, HOLD = NULL, DONOTREL = NULL WHERE BOOKNO = :b"),
               {{"b", b}});
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QVERIFY(w);
    recordview_test::TurnToTab(*w, tab);
    const QString bookingRow = QStringLiteral("SELECT * FROM KARROW WHERE BOOKNO = :b");
    const QString stored = recordview_test::RowsText(*s, bookingRow, {{"b", b}});
    const int before = audits(QStringLiteral("Close Booking Record"));
    if (auto *box = w->findChild<hv::ui::DBCheckBox *>(touch)) {
      QVERIFY2(box->isVisible() && box->isEnabled(), qPrintable(touch));
      for (int i = 0; i < 2; ++i) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
      QVERIFY(!box->isChecked());
    } else if (auto *field = w->findChild<QLineEdit *>(touch)) {
      recordview_test::TypeInto(field, field->text() + QStringLiteral("X"));
    }
    hv::ui::Action::updateAll();
    QAbstractButton *button = w->fraKRInmRecView1->fraJailButton->bbButton;
    QCOMPARE(button->text(), closeRows ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    hv::ui::ScopedMessageResponder boxes;
    w->hide();
    bool closed = false;
    hv::test::whenModal([&](QWidget *) {
      QTest::mouseClick(button, Qt::LeftButton);
      closed = !w->isVisible();
    });
    w->exec();
    QVERIFY(closed);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(recordview_test::RowsText(*s, bookingRow, {{"b", b}}), stored);
    QCOMPARE(audits(QStringLiteral("Close Booking Record")), before + closeRows);
  }

  // A released booking, for an officer who may change released bookings:
  // a custody box clicked puts the booking's history row into edit. The
  // close button then reads Cancel, and Cancel or the close box drops the
  // change with its one "Close Booking Record" row, as on a current
  // booking; Esc is no way out of the record window: it leaves the change
  // pending, nothing stored, until the button decides.
  void leavingAReleasedBookingDropsItsChange_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("button") << "button";
    QTest::newRow("close box") << "close box";
    QTest::newRow("esc, then button") << "esc";
  }
  void leavingAReleasedBookingDropsItsChange() {
    QFETCH(QString, way);
    const QString b = s->releasedBooking();
    s->execute(QStringLiteral("UPDATE KRHISTO SET GENERALPOPULATION = 0, SPECIALSEGREGATION = 0 WHERE BOOKNO = :b"),
               {{"b", b}});
    auto w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Released, b);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QVERIFY(dm.xbIsRelease);
    recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiClassification);
    const QString historyRow = QStringLiteral("SELECT * FROM KRHISTO WHERE BOOKNO = :b");
    const QString stored = recordview_test::RowsText(*s, historyRow, {{"b", b}});
    const int before = audits(QStringLiteral("Close Booking Record"));
    auto *box = w->findChild<hv::ui::DBCheckBox *>(QStringLiteral("DBCHKbxGeneralPopu"));
    QVERIFY(box && box->isVisible() && box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(dm.qryKRHisto.state() == hv::db::DataSetState::Edit);
    hv::ui::Action::updateAll();
    QAbstractButton *button = w->fraKRInmRecView1->fraJailButton->bbButton;
    QCOMPARE(button->text(), QStringLiteral("&Cancel"));
    hv::ui::ScopedMessageResponder boxes;
    w->hide();
    bool closed = false, keptByEsc = false, pendingAfterEsc = false;
    QString storedAfterEsc;
    int rowsAfterEsc = -1;
    hv::test::whenModal([&](QWidget *) {
      if (way == QLatin1String("esc")) {
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        keptByEsc = w->isVisible();
        pendingAfterEsc = dm.qryKRHisto.state() == hv::db::DataSetState::Edit &&
                          dm.qryKRHisto.fieldByName(QStringLiteral("GENERALPOPULATION")).asBoolean();
        storedAfterEsc = recordview_test::RowsText(*s, historyRow, {{"b", b}});
        rowsAfterEsc = audits(QStringLiteral("Close Booking Record")) - before;
      }
      if (way == QLatin1String("close box"))
        w->close();
      else if (w->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
      closed = !w->isVisible();
    });
    w->exec();
    if (way == QLatin1String("esc")) {
      QVERIFY(keptByEsc);
      QVERIFY(pendingAfterEsc);
      QCOMPARE(storedAfterEsc, stored);
      QCOMPARE(rowsAfterEsc, 0);
    }
    QVERIFY(closed);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(dm.qryKRHisto.state() == hv::db::DataSetState::Browse);
    QCOMPARE(recordview_test::RowsText(*s, historyRow, {{"b", b}}), stored);
    QCOMPARE(audits(QStringLiteral("Close Booking Record")), before + 1);
  }
};

QTEST_MAIN(TestClosing)
#include "test_closing.moc"
